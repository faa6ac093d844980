// What the save writes into CATIA besides the documents, from the PDM side's
// answer: reference properties, user properties and knowledge parameters of
// the saved parts, the instance descriptions, and the parameters of drawings,
// processes and analyses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CATIPrdProperties.h"
#include "SaveWritesTestWorld.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"

namespace {

using savewrites::SaveWritesTestWorld;

std::string text(const CATUnicodeString& value) { return value.CastToCharPtr(); }

// Top.CATProduct holding Bolt.1 of Bolt.CATPart; the bolt's part keeps a
// length parameter (in metres) and its product two user properties of an
// earlier check-in.
class SaveWritesTest : public SaveWritesTestWorld {
 protected:
  std::vector<std::pair<std::string, std::string>> settings() const override {
    std::vector<std::pair<std::string, std::string>> out{
        {"CATIA_create_catia_properties_for_mapping", "TRUE"}};
    if (!oemPrefix().empty()) out.push_back({"CATIA_oem_prefix", oemPrefix()});
    return out;
  }
  // Empty: the configuration names none.
  virtual std::string oemPrefix() const { return "ACME"; }

  void SetUp() override {
    SaveWritesTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart");
    bolt.partFeature().parameterSet("Parameters.1").publish("Length", "Length", "0.02");
    bolt.property("QOF_DatasetUid", "DS-OLD").property("QOF_ItemRevName", "BOLT/A");
    auto& top = b.product("Top.CATProduct");
    top.instance(bolt, "Bolt.1");
    b.open(top).build();
    _bolt = b.document(bolt);
    _ws = assemblyWorkSpace(b.document(top));
    ASSERT_NE(_ws, nullptr);
    _occurrence = occurrence(_ws, "Bolt.1");
    ASSERT_NE(_occurrence, nullptr);
  }
  // The parameters of the bolt's document: "<publisher>|<name>|<type>|<value>".
  std::vector<std::string> boltParameters() const {
    std::vector<std::string> out;
    for (const catmodel::ParameterRecord& r : catmodel::parameters(_bolt))
      out.push_back(r.publisher + "|" + r.name + "|" + r.type + "|" + r.shown);
    return out;
  }
  long updateBolt(unsigned char& needUpdate) {
    needUpdate = 0;
    return utility().updateReferenceProperties(rootOf(_bolt), "CATPart", documentOf(_occurrence), needUpdate);
  }

  CATDocument* _bolt = nullptr;
  RQ3CAAVekWorkSpace* _ws = nullptr;
  RQ3CAAVekAbsoluteOccurrence* _occurrence = nullptr;
};

// Lower-case standard names are the reference's properties; "description"
// is the reference's description too; typed names are user properties, or
// parameters behind their markers (a length in the magnitude's unit); the
// OEM's names, electrical names and untyped names are left alone; of the
// "QOF_*" properties only those the answer carries stay.
TEST_F(SaveWritesTest, TheAnswersAttributesBecomeReferencePropertiesUserPropertiesAndParameters) {
  readAnswer("reference-properties.xml", {{"bolt", _occurrence}});
  unsigned char needUpdate = 0;
  EXPECT_GE(updateBolt(needUpdate), 0);

  CATIPrdProperties* properties = nullptr;
  ASSERT_EQ(rootOf(_bolt)->QueryInterface(IID_CATIPrdProperties, reinterpret_cast<void**>(&properties)),
            S_OK);
  CATUnicodeString definition, revision, descriptionRef;
  properties->GetDefinition(definition);
  properties->GetRevision(revision);
  properties->GetDescriptionRef(descriptionRef);
  properties->Release();
  EXPECT_EQ(text(definition), "Hex bolt");
  EXPECT_EQ(text(revision), "B");
  EXPECT_EQ(text(descriptionRef), "M8 bolt");
  EXPECT_EQ(boltParameters(),
            (std::vector<std::string>{"Parameters.1|Length|Length|25mm", "Parameters.1|Count|Integer|3",
                                      "Bolt\\Properties|Bolt\\Properties\\QOF_ItemRevName|String|BOLT/B",
                                      "Bolt\\Properties|Bolt\\Properties\\Material|String|Steel"}));
}

// The occurrence's PDM identity goes into its instance's description.
TEST_F(SaveWritesTest, TheInstanceDescriptionCarriesTheOccurrenceIdentity) {
  readAnswer("reference-properties.xml", {{"bolt", _occurrence}});
  TYPVectorPRQ3CAAVekWorkSpace spaces;
  spaces.push_back(_ws);
  EXPECT_GE(utility().instancePropertiesManagement(&spaces), 0);
  CATIProduct* instance = nullptr;
  _occurrence->get_CATIAProduct(instance);
  ASSERT_NE(instance, nullptr);
  CATIPrdProperties* properties = nullptr;
  ASSERT_EQ(instance->QueryInterface(IID_CATIPrdProperties, reinterpret_cast<void**>(&properties)), S_OK);
  CATUnicodeString description;
  properties->GetDescriptionInst(description);
  properties->Release();
  EXPECT_NE(text(description).find("OCC-7"), std::string::npos) << text(description);
}

// A configuration without OEM prefix has no OEM attributes: every typed
// attribute is written, none is skipped as the OEM's.
class SaveWritesWithoutOemPrefixTest : public SaveWritesTest {
 protected:
  std::string oemPrefix() const override { return ""; }
};

TEST_F(SaveWritesWithoutOemPrefixTest, AnEmptyOemPrefixSkipsNoAttribute) {
  readAnswer("reference-properties.xml", {{"bolt", _occurrence}});
  unsigned char needUpdate = 0;
  EXPECT_GE(updateBolt(needUpdate), 0);
  const std::vector<std::string> written = boltParameters();
  for (const char* expected :
       {"Bolt\\Properties|Bolt\\Properties\\Material|String|Steel",
        "Bolt\\Properties|Bolt\\Properties\\ACME_Secret|String|hidden", "Parameters.1|Length|Length|25mm"})
    EXPECT_NE(std::find(written.begin(), written.end(), expected), written.end()) << expected;
}

// The work spaces of a drawing, a process and an analysis, each with the
// parameters of an earlier check-in, and a drawing the PDM side did not change.
class SaveDocumentParametersTest : public SaveWritesTestWorld {
 protected:
  std::vector<std::pair<std::string, std::string>> settings() const override {
    return {{"CATIA_oem_prefix", "ACME"}, {"CATIA_create_catia_properties_for_mapping", "TRUE"}};
  }
  RQ3CAAVekWorkSpace* workSpaceOf(CATDocument* document) const {
    RQ3CAAVekWorkSpace* ws = nullptr;
    session()->setActiveCATDocument(document);
    EXPECT_EQ(session()->createNonAssemblyWorkSpace(document, ws, 0, 0, CATListValCATUnicodeString()), 0);
    return ws;
  }
  static RQ3CAAVekDocument* modelOf(RQ3CAAVekWorkSpace* ws) {
    RQ3CAAVekDocument* document = nullptr;
    if (ws) ws->getWorkSpaceDefaultDocument(document);
    return document;
  }
  static std::vector<std::string> parametersOf(CATDocument* document) {
    std::vector<std::string> out;
    for (const catmodel::ParameterRecord& r : catmodel::parameters(document))
      out.push_back(r.publisher + "|" + r.name + "|" + r.shown);
    return out;
  }
};

TEST_F(SaveDocumentParametersTest, TheAnswerBecomesParametersOfDrawingsProcessesAndAnalyses) {
  catmodel::SessionBuilder b(cad());
  auto& plan = b.document("Plan.CATDrawing");
  plan.sheet("Sheet.1");
  auto& drawingSet = plan.drawingRoot().parameterSet("Parameters");
  drawingSet.publish("ItemID", "String", "I-0");
  drawingSet.publish("ItemRev_Name", "String", "stale");
  drawingSet.publish("Scale", "Real", "1");
  auto& unchanged = b.document("Old.CATDrawing");
  unchanged.sheet("Sheet.A");  // two models of one sheet name share its file
  unchanged.drawingRoot().parameterSet("Parameters").publish("ItemRev_Name", "String", "kept");
  auto& line = b.document("Line.CATProcess");
  line.process("Assemble").parameterSet("Parameters.1").publish("ItemID", "String", "I-0");
  auto& study = b.document("Case.CATAnalysis");
  study.analysisManager().parameterSet("Parameters.1").publish("ItemID", "String", "I-0");
  b.build();
  RQ3CAAVekWorkSpace* planSpace = workSpaceOf(b.document(plan));
  RQ3CAAVekWorkSpace* oldSpace = workSpaceOf(b.document(unchanged));
  RQ3CAAVekWorkSpace* lineSpace = workSpaceOf(b.document(line));
  RQ3CAAVekWorkSpace* studySpace = workSpaceOf(b.document(study));
  ASSERT_TRUE(planSpace && oldSpace && lineSpace && studySpace);
  readAnswer("document-parameters.xml",
             {{"plan", planSpace}, {"line", lineSpace}, {"case", studySpace}, {"unchanged", oldSpace}});

  EXPECT_GE(utility().updateDrawingParameters(b.document(plan), nullptr, modelOf(planSpace)), 0);
  EXPECT_GE(utility().updateDrawingParameters(b.document(unchanged), nullptr, modelOf(oldSpace)), 0);
  EXPECT_GE(utility().updateProcessAndAnalysisParameters(b.document(line), modelOf(lineSpace)), 0);
  EXPECT_GE(utility().updateProcessAndAnalysisParameters(b.document(study), modelOf(studySpace)), 0);

  const struct {
    CATDocument* document;
    std::vector<std::string> parameters;
  } cases[] = {
      // The stale "ItemRev_Name" goes; "partNumber" and the OEM's name never come.
      {b.document(plan),
       {"Parameters|ItemID|I-1", "Parameters|Scale|1", "Parameters|PartNumber|P-1", "Parameters|Station|4"}},
      {b.document(unchanged), {"Parameters|ItemRev_Name|kept"}},
      {b.document(line),
       {"Parameters.1|ItemID|I-1", "Parameters.1|PartNumber|P-1", "Parameters.1|Station|4"}},
      {b.document(study),
       {"Parameters.1|ItemID|I-1", "Parameters.1|PartNumber|P-1", "Parameters.1|Station|4"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parametersOf(c.document), c.parameters) << text(c.document->DisplayName());
}

}  // namespace
