// The save over the host's PDM exchange: chosen by the configuration; while
// the host's PDM-exchange services are the substitutes that do nothing, it
// writes nothing and stops the save before the check-in with its message;
// the secondary parts and analysis files it prepares give their rename pairs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CATIProduct.h"
#include "CATListPtrRQ3CAACATIxPDMItem.h"
#include "SaveWritesTestWorld.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "VekConstants.h"
#include "VekLink.h"
#include "WinPath.h"

namespace {

using savewrites::SaveWritesTestWorld;

const char* const kPDMExchangeMissing =
    "The PDM exchange of CATIA is not installed: nothing was saved into the PDM.";

std::vector<std::string> strings(const CATListValCATUnicodeString& list) {
  std::vector<std::string> out;
  for (int i = 1; i <= list.Size(); ++i) out.push_back(list[i].CastToCharPtr());
  return out;
}

class SavePX1Test : public SaveWritesTestWorld {
 protected:
  std::vector<std::pair<std::string, std::string>> settings() const override {
    return {{"is_PX1_available", "TRUE"}};
  }
  void prepareInstallation(rq3test::Installation& install) override {
    SaveWritesTestWorld::prepareInstallation(install);
    install.message(savetest::kDialogs, "11557", kPDMExchangeMissing)
        .message(savetest::kDialogs, "11216", "These documents could not be saved into the staging folder:");
  }
  void SetUp() override {
    SaveWritesTestWorld::SetUp();
    // The documents are named as CATIA on Windows names them, the last
    // separator a backslash.
    catmodel::SessionBuilder b(dir());
    auto& bolt = b.part("cad\\Bolt.CATPart");
    auto& washer = b.part("cad\\Washer.CATPart");
    auto& top = b.product("cad\\Top.CATProduct");
    top.instance(bolt, "Bolt.1");
    top.instance(washer, "Washer.1");
    b.open(top).build();
    _top = b.document(top);
    _ws = assemblyWorkSpace(_top);
    ASSERT_NE(_ws, nullptr);
  }
  RQ3CAACmdSaveUtilityPX1* px1() const { return dynamic_cast<RQ3CAACmdSaveUtilityPX1*>(&utility()); }

  CATDocument* _top = nullptr;
  RQ3CAAVekWorkSpace* _ws = nullptr;
};

// Nothing reaches staging and nothing in CATIA changes; the save's list of
// documents not saved holds the message, which ends the save before the
// check-in.
TEST_F(SavePX1Test, WithTheSubstituteServicesTheSaveStopsBeforeTheCheckInWithItsMessage) {
  ASSERT_NE(px1(), nullptr);
  TYPVectorPRQ3CAAVekWorkSpace spaces;
  spaces.push_back(_ws);
  EXPECT_EQ(px1()->saveCATIAFilesInWorkSpaces(&spaces), E_FAIL);
  EXPECT_EQ(dynamicList(11216), std::vector<std::string>{kPDMExchangeMissing});
  EXPECT_TRUE(std::filesystem::is_empty(win::hostPath(staging())));
  EXPECT_FALSE(_top->IsDirty());
}

// The secondary parts of a product: a modified one not saved yet is renamed
// in the model and gives a rename pair; one that is already saved is left
// alone. Its part number goes to its PDM item, which the substitute services
// do not give: that failure is the result, CATIA's part number stays.
TEST_F(SavePX1Test, ASecondaryPartGivesItsRenamePairOnce) {
  session()->setStagingPath(staging().c_str());
  RQ3CAAVekDocument* topModel = nullptr;
  _ws->getWorkSpaceDefaultDocument(topModel);
  RQ3CAAVekDocument* secondary = documentOf(occurrence(_ws, "Bolt.1"));
  RQ3CAAVekDocument* saved = documentOf(occurrence(_ws, "Washer.1"));
  const struct {
    RQ3CAAVekDocument* document;
    const char* current;
    const char* newName;
    bool isSaved;
  } secondaries[] = {{secondary, "Bolt.CATPart", "BOLT_A.CATPart", false},
                     {saved, "Washer.CATPart", "WASHER_A.CATPart", true}};
  for (const auto& s : secondaries) {
    topModel->addGRMDocumentLink(_CteCATIA_secondary_Link_type, s.document);
    s.document->addBooleanProperty("Modified_Flag", 1);
    s.document->addStringProperty("New_File_name", s.newName);
    s.document->addStringProperty("Part_Number", "SP-2");
    s.document->setFileName(s.current);
    s.document->setPathName(cad().c_str());
    s.document->setAsSaved(s.isSaved ? 1 : 0);
  }

  EXPECT_EQ(px1()->saveSecondaryParts(nullptr, topModel), E_FAIL);
  EXPECT_EQ(strings(px1()->oldNames()), std::vector<std::string>{"Bolt.CATPart"});
  EXPECT_EQ(strings(px1()->newNames()), std::vector<std::string>{"BOLT_A.CATPart"});
  CATUnicodeString oldName, fileName, fullPath;
  secondary->getOriginalDocumentName(oldName);
  secondary->getFileName(fileName);
  secondary->getFullPathName(fullPath);
  EXPECT_EQ(std::string(oldName.CastToCharPtr()), "Bolt.CATPart");
  EXPECT_EQ(std::string(fileName.CastToCharPtr()), "BOLT_A.CATPart");
  EXPECT_EQ(std::string(fullPath.CastToCharPtr()), staging() + "BOLT_A.CATPart");
  unsigned char isSaved = 0;
  secondary->getAsSaved(isSaved);
  EXPECT_TRUE(isSaved);
  saved->getFileName(fileName);
  EXPECT_EQ(std::string(fileName.CastToCharPtr()), "Washer.CATPart");
  CATIProduct* bolt = nullptr;
  occurrence(_ws, "Bolt.1")->get_CATIAProduct(bolt);
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(std::string(bolt->GetReferenceProduct()->GetPartNumber().CastToCharPtr()), "cad\\Bolt");

  // A second pass finds it saved.
  EXPECT_EQ(px1()->saveSecondaryParts(nullptr, topModel), S_OK);
  EXPECT_EQ(px1()->oldNames().Size(), 1);
}

// The analysis files of the answer: a file whose name the PDM side changed
// gives a rename pair of its file name (letter case aside), results first.
TEST_F(SavePX1Test, AnalysisFilesWhoseNameChangedGiveRenamePairs) {
  const std::string old = cad() + "\\";
  _ws->addDynamicProperty("FinalAnalysisResultsFiles", (old + "Stress.cae").c_str(), "STRESS_A.cae", 0);
  _ws->addDynamicProperty("FinalAnalysisResultsFiles", (old + "Same.cae").c_str(), "SAME.CAE", 0);
  _ws->addDynamicProperty("FinalAnalysisComputeFiles", (old + "Mesh.dat").c_str(), "MESH_A.dat", 0);
  EXPECT_EQ(px1()->saveAnalysisFiles(_ws), S_OK);
  EXPECT_EQ(strings(px1()->oldNames()), (std::vector<std::string>{"Stress.cae", "Mesh.dat"}));
  EXPECT_EQ(strings(px1()->newNames()), (std::vector<std::string>{"STRESS_A.cae", "MESH_A.dat"}));
}

// The substitute services have no items in session: nothing to rename or to
// save, reported as the failure it is.
TEST_F(SavePX1Test, WithTheSubstituteServicesNoItemIsFoundToRenameOrSave) {
  CATListPtrRQ3CAACATIxPDMItem toSave, toRename;
  TYPVectorPRQ3CAAVekDocument documentsToSave, documentsToRename;
  CATListValCATUnicodeString newNames;
  EXPECT_EQ(px1()->getDocumentsInSessionToRenameOrSave(staging().c_str(), toSave, documentsToSave, toRename,
                                                       documentsToRename, newNames),
            E_FAIL);
  EXPECT_EQ(toSave.Size() + toRename.Size() + newNames.Size(), 0);
  EXPECT_EQ(count(systemLog(), "RQ3CAACmdSaveUtilityPX1::getDocumentsInSessionToRenameOrSave: 4103"), 1);
}

// Without the configuration's flag the default variant saves.
class SaveDefaultVariantTest : public SaveWritesTestWorld {};

TEST_F(SaveDefaultVariantTest, WithoutTheFlagTheDefaultVariantIsChosen) {
  EXPECT_NE(dynamic_cast<RQ3CAACmdSaveUtilityDflt*>(&utility()), nullptr);
}

}  // namespace
