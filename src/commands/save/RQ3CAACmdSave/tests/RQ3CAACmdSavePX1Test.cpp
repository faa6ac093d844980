// The save over the host's PDM exchange: chosen by the configuration; while
// the host's PDM-exchange services are the substitutes that do nothing, it
// writes nothing and stops the save before the check-in with its message;
// the secondary parts and analysis files it prepares give their rename pairs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CATFrameStandIn.h"
#include "CATFrmWindow.h"
#include "CATIProduct.h"
#include "CATListPtrRQ3CAACATIxPDMItem.h"
#include "RQ3CAAVekItem.h"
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

// The documents of an assembly prepared for the host's session save, on the
// PDM side's answer: Top.CATProduct is new (never saved) and keeps its name,
// Bolt.CATPart was saved before and is named BOLT-001_A.CATPart.
class SavePX1DocumentsTest : public SaveWritesTestWorld {
 protected:
  std::vector<std::pair<std::string, std::string>> settings() const override {
    return {{"is_PX1_available", "TRUE"}, {"CATIA_create_catia_properties_for_mapping", "TRUE"}};
  }
  virtual const char* answer() const { return "xpdm-documents.xml"; }
  void SetUp() override {
    SaveWritesTestWorld::SetUp();
    // The part named as CATIA on Windows names it, the last separator a backslash.
    catmodel::SessionBuilder b(dir());
    auto& bolt = b.part("cad\\Bolt.CATPart");
    auto& top = b.product("Top.CATProduct").unsaved();
    top.instance(bolt, "Bolt.1");
    b.open(top).build();
    _top = b.document(top);
    _bolt = b.document(bolt);
    _ws = assemblyWorkSpace(_top);
    ASSERT_NE(_ws, nullptr);
    readAnswer(answer(), {{"top", _ws}, {"bolt", occurrence(_ws, "Bolt.1")}});
    _spaces.push_back(_ws);
  }
  RQ3CAACmdSaveUtilityPX1* px1() const { return dynamic_cast<RQ3CAACmdSaveUtilityPX1*>(&utility()); }
  // "<publisher>|<name>|<type>|<value>" of each parameter of the document.
  static std::vector<std::string> parametersOf(CATDocument* document) {
    std::vector<std::string> out;
    for (const catmodel::ParameterRecord& r : catmodel::parameters(document))
      out.push_back(r.publisher + "|" + r.name + "|" + r.type + "|" + r.shown);
    return out;
  }

  CATDocument* _top = nullptr;
  CATDocument* _bolt = nullptr;
  RQ3CAAVekWorkSpace* _ws = nullptr;
  TYPVectorPRQ3CAAVekWorkSpace _spaces;
};

// The answer's user attributes become parameters of the product and of the
// part (their reference properties go to their PDM items, which the
// substitute services do not give: refused, reported, the preparation goes
// on); the new product, whose PDM name is its CATIA name, is written into
// staging by the variant itself; the part, written before, is left to the
// session save.
TEST_F(SavePX1DocumentsTest, TheDocumentsArePreparedAndANewOneKeepingItsNameIsWrittenIntoStaging) {
  EXPECT_EQ(px1()->manageAllWorkSpaces(&_spaces), S_OK) << systemLog();
  const struct {
    CATDocument* document;
    std::string parameter;
  } written[] = {{_top, "Top\\Properties|Top\\Properties\\Customer|String|ACME Corp"},
                 {_bolt, "cad\\Bolt\\Properties|cad\\Bolt\\Properties\\Material|String|Steel"}};
  for (const auto& w : written) EXPECT_EQ(parametersOf(w.document), std::vector<std::string>{w.parameter});
  EXPECT_EQ(count(systemLog(), "RQ3CAACmdSaveUtility::updateReferenceProperties: 4103"), 2);
  EXPECT_TRUE(rq3test::fileExists(staging() + "Top.CATProduct"));
  EXPECT_FALSE(rq3test::fileExists(staging() + "BOLT-001_A.CATPart"));
  EXPECT_EQ(count(xmlJournal(), "Save As of file Top.CATProduct"), 1);
  EXPECT_EQ(count(xmlJournal(), "Treating modified document: "), 2);
  EXPECT_EQ(px1()->manageAllWorkSpaces(nullptr), E_FAIL);
}

// A new product the PDM side names anew is written by the session save under
// its initial name, which its PDM item takes: the substitute services give
// none, and the preparation stops there, reported.
class SavePX1RenamedProductTest : public SavePX1DocumentsTest {
 protected:
  const char* answer() const override { return "xpdm-renamed-product.xml"; }
};

TEST_F(SavePX1RenamedProductTest, ANewRenamedProductNeedsItsPDMItem) {
  EXPECT_EQ(px1()->manageAllWorkSpaces(&_spaces), E_FAIL);
  EXPECT_EQ(count(systemLog(),
                  "RQ3CAACmdSaveUtilityPX1::manageAllWorkSpaces: 4103 - Error : Call failed : "
                  "RQ3CAACATxPDMTools::getPDMItem"),
            1)
      << systemLog();
  EXPECT_EQ(count(xmlJournal(), "Set initial document file name to"), 0);
  EXPECT_EQ(count(xmlJournal(), "Save As of file"), 0);
  EXPECT_TRUE(std::filesystem::is_empty(win::hostPath(staging())));
}

// Plan.CATDrawing, in a window, shows Top.CATProduct (loaded, in no window)
// and Bolt.CATPart.
class SavePX1DrawingTest : public SaveWritesTestWorld {
 protected:
  std::vector<std::pair<std::string, std::string>> settings() const override {
    return {{"is_PX1_available", "TRUE"}};
  }
  void SetUp() override {
    SaveWritesTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart");
    auto& top = b.product("Top.CATProduct");
    top.instance(bolt, "Bolt.1");
    auto& plan = b.document("Plan.CATDrawing");
    plan.sheet("Sheet.1").view("Front view").shows(top);
    b.build();
    CATFrmWindow* window = open("Plan.CATDrawing");
    ASSERT_NE(window, nullptr);
    _topWs = assemblyWorkSpace(b.document(top));
    ASSERT_NE(_topWs, nullptr);
    _top = ownDocument(_topWs);
    _bolt = documentOf(occurrence(_topWs, "Bolt.1"));
    RQ3CAAVekWorkSpace* planWs = nullptr;
    CATDocument* drawing = window->GetEditor()->GetDocument();
    session()->setActiveCATDocument(drawing);
    ASSERT_EQ(session()->createNonAssemblyWorkSpace(drawing, planWs, 0, 0, CATListValCATUnicodeString()), 0);
    _plan = ownDocument(planWs);
    for (RQ3CAAVekDocument* shown : {_top, _bolt}) {
      RQ3CAAVekItem* item = nullptr;
      shown->getDefaultItem(item);
      ASSERT_NE(item, nullptr);
      _plan->addDrawingItem(item);
    }
  }
  static RQ3CAAVekDocument* ownDocument(RQ3CAAVekWorkSpace* ws) {
    RQ3CAAVekDocument* document = nullptr;
    if (ws) ws->getWorkSpaceDefaultDocument(document);
    return document;
  }
  RQ3CAACmdSaveUtilityPX1* px1() const { return dynamic_cast<RQ3CAACmdSaveUtilityPX1*>(&utility()); }

  RQ3CAAVekWorkSpace* _topWs = nullptr;
  RQ3CAAVekDocument* _top = nullptr;
  RQ3CAAVekDocument* _bolt = nullptr;
  RQ3CAAVekDocument* _plan = nullptr;
};

// The assembly the drawing shows gets a window and its active shapes back,
// the part is passed by. Shown again for another drawing, the window the
// save opened does not count as open before the save: it goes at the end.
TEST_F(SavePX1DrawingTest, TheAssemblyADrawingShowsIsOpenedInAWindowOfItsOwn) {
  EXPECT_EQ(px1()->openDrawingLinkedAssembly(_plan), S_OK);
  EXPECT_EQ(windowNames(), (std::vector<std::string>{"Plan.CATDrawing", "Top.CATProduct"}));
  EXPECT_FALSE(_top->getBooleanProperty("DocWindowWasOpen"));
  EXPECT_TRUE(_topWs->getBooleanProperty("ActiveShapesRestored"));
  EXPECT_EQ(count(xmlJournal(), "Drawing pointed document is not an assembly. Skip."), 1);

  EXPECT_EQ(px1()->openDrawingLinkedAssembly(_plan), S_OK);
  EXPECT_EQ(windowNames().size(), 2u);
  EXPECT_FALSE(_top->getBooleanProperty("DocWindowWasOpen"));
  EXPECT_EQ(count(xmlJournal(), "A window is already opened for document Top.CATProduct"), 1);
  px1()->saveDocumentsInSession();
  EXPECT_EQ(windowNames(), std::vector<std::string>{"Plan.CATDrawing"});
}

// The end of the session save closes only what the save opened: the
// engineer's own window of the assembly stays, also for a drawing whose
// assemblies the save never opened.
TEST_F(SavePX1DrawingTest, AnAssemblyWindowTheSaveDidNotOpenStays) {
  ASSERT_NE(open("Top.CATProduct"), nullptr);
  px1()->saveDocumentsInSession();
  EXPECT_EQ(windowNames(), (std::vector<std::string>{"Plan.CATDrawing", "Top.CATProduct"}));
  EXPECT_EQ(count(systemLog(), "closeDrawingLinkedAssembly"), 0) << systemLog();
}

// An assembly whose CATIA document is gone cannot be opened: reported, the
// drawing goes on.
TEST_F(SavePX1DrawingTest, AnAssemblyThatCannotBeOpenedIsReported) {
  _top->setCATIADocument(nullptr);
  EXPECT_EQ(px1()->openDrawingLinkedAssembly(_plan), S_OK);
  EXPECT_EQ(windowNames(), std::vector<std::string>{"Plan.CATDrawing"});
  EXPECT_EQ(count(systemLog(), "RQ3CAACmdSaveUtilityPX1::openDrawingLinkedAssembly: 4103"), 1) << systemLog();
}

// The substitute services have no items to rename or save: no session save
// happens and the failure is the result; no document counts as saved; the
// assembly opened for the drawing is closed again.
TEST_F(SavePX1DrawingTest, WithTheSubstituteServicesNoSessionSaveHappens) {
  ASSERT_EQ(px1()->openDrawingLinkedAssembly(_plan), S_OK);
  ASSERT_EQ(windowNames().size(), 2u);
  EXPECT_EQ(px1()->saveDocumentsInSession(), E_FAIL);
  EXPECT_EQ(count(systemLog(), "RQ3CAACmdSaveUtilityPX1::saveDocumentsInSession: 4103"), 1) << systemLog();

  EXPECT_EQ(count(xmlJournal(), "Number of document to rename : 0"), 1);
  for (RQ3CAAVekDocument* document : {_top, _bolt, _plan}) {
    unsigned char saved = 9;
    document->getAsSaved(saved);
    EXPECT_EQ(saved, 0);
  }
  EXPECT_EQ(windowNames(), std::vector<std::string>{"Plan.CATDrawing"});
}

// Without the configuration's flag the default variant saves.
class SaveDefaultVariantTest : public SaveWritesTestWorld {};

TEST_F(SaveDefaultVariantTest, WithoutTheFlagTheDefaultVariantIsChosen) {
  EXPECT_NE(dynamic_cast<RQ3CAACmdSaveUtilityDflt*>(&utility()), nullptr);
}

}  // namespace
