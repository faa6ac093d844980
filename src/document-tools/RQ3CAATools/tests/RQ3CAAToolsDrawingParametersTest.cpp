// Drawing parameters: listed set after set, written (and created in the
// drawing's current set), removed, and their access changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATIDftDocumentServices.h"
#include "CATIDrawing.h"
#include "CATListOfPointers.h"
#include "KnowledgeTestWorld.h"
#include "PROCManager.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolsCommon.h"

namespace {

// Class prefix for the operation names in error records; the tests append the method and count the
// matching records.
const std::string kContext = "RQ3CAAToolsCommon::";

//   Plan.CATDrawing: set "Sheet data" (Drawing\Title, OEM_Old), set "Parameters" (Title, Scale)
//   Blank.CATDrawing: no parameter set
class RQ3CAAToolsDrawingParametersTest : public KnowledgeTestWorld {
 protected:
  // Two parameters answer to the short name "Title": "Drawing\\Title" in the first set and "Title"
  // in the second. The order of the sets therefore decides which one the tests below expect to
  // change.
  void SetUp() override {
    KnowledgeTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& plan = b.document("Plan.CATDrawing");
    plan.sheet("Sheet.1");
    auto& first = plan.drawingRoot().parameterSet("Sheet data");
    first.publish("Drawing\\Title", "String", "Old");
    first.publish("OEM_Old", "String", "o");
    auto& second = plan.drawingRoot().parameterSet("Parameters");
    second.publish("Title", "String", "Other");
    second.publish("Scale", "Real", "1");
    b.document("Blank.CATDrawing").sheet("Sheet.1");
    b.part("Bolt.CATPart");
    b.build();
    plan_ = catmodel::findDocument(b.document("Plan.CATDrawing").storageName());
    blank_ = catmodel::findDocument(b.document("Blank.CATDrawing").storageName());
    part_ = catmodel::findDocument(b.part("Bolt.CATPart").storageName());
  }
  // The caller owns the returned drawing and has to release it, as listed() does. The pointer
  // stays null when the document delivers no drawing.
  static CATIDrawing* drawingOf(CATDocument* document) {
    CATIDrawing* drawing = nullptr;
    document->GetDrawing(IID_CATIDrawing, reinterpret_cast<void**>(&drawing));
    return drawing;
  }
  // Gives one "set|parameter" text per parameter. The two output lists run in parallel: sets[i] is
  // the set that holds parameters[i], so a set with two parameters appears twice.
  static std::vector<std::string> listed(CATDocument* document) {
    RQ3CAAToolsCommon tools;
    CATIDrawing* drawing = drawingOf(document);
    CATListPtrCATBaseUnknown parameters, sets;
    EXPECT_EQ(tools.getDrawingParametersAndParameterSets(drawing, parameters, sets), S_OK);
    std::vector<std::string> out;
    for (int i = 1; i <= parameters.Size(); ++i) {
      out.push_back(text(CATISpecObject_var(CATBaseUnknown_var(sets[i]))->GetName()) + "|" +
                    text(dynamic_cast<CATICkeParm*>(parameters[i])->Name()));
      // Each entry of both lists carries its own reference, also when a set is repeated, so both
      // are released on every pass, after their names have been read.
      parameters[i]->Release();
      sets[i]->Release();
    }
    drawing->Release();
    return out;
  }
  HRESULT write(CATDocument* document, const std::vector<std::string>& names,
                const std::vector<std::string>& values, const std::vector<std::string>& types) {
    return tools.setDrawingParameters(document, texts(names), texts(values), texts(types));
  }

  RQ3CAAToolsCommon tools;
  CATDocument* plan_ = nullptr;
  CATDocument* blank_ = nullptr;
  CATDocument* part_ = nullptr;
};

TEST_F(RQ3CAAToolsDrawingParametersTest, TheParametersOfEverySetInOrder) {
  EXPECT_EQ(listed(plan_), (std::vector<std::string>{"Sheet data|Drawing\\Title", "Sheet data|OEM_Old",
                                                     "Parameters|Title", "Parameters|Scale"}));
  EXPECT_TRUE(listed(blank_).empty());
  CATListPtrCATBaseUnknown none;
  EXPECT_EQ(tools.getDrawingParameters(nullptr, none), S_OK);
  EXPECT_EQ(none.Size(), 0);
}

// Creation in a drawing without a set first makes the set "Parameters". The type letters s, b and
// i give String, Boolean and Integer, "TRUE" is stored as "true", and the name in the read-only
// list ends with access a1 instead of a4.
TEST_F(RQ3CAAToolsDrawingParametersTest, ADrawingWithoutSetGetsOneCurrentSetForWhatIsCreated) {
  createMissing(true);
  ENVManagerTestPeer::list("CATIA_set_readonly_properties_on_create", {"Released"});
  EXPECT_EQ(write(blank_, {"Title", "Released", "Count"}, {"Plan", "TRUE", "2"}, {"s", "b", "i"}), S_OK);
  EXPECT_EQ(parameters(blank_), (std::vector<std::string>{"Parameters|Title|String|Plan|a4",
                                                          "Parameters|Released|Boolean|true|a1",
                                                          "Parameters|Count|Integer|2|a4"}));
  EXPECT_EQ(write(blank_, {}, {}, {}), S_OK);
}

// The three lists are matched by position. "Extra" is third but there are only two values, and
// "Note" has a value but no type; both are skipped and the call still succeeds.
TEST_F(RQ3CAAToolsDrawingParametersTest, NamesBeyondTheirValuesOrTypesAreLeftAlone) {
  createMissing(true);
  EXPECT_EQ(write(blank_, {"Title", "Count", "Extra"}, {"Plan", "2"}, {"s", "i", "s"}), S_OK);
  EXPECT_EQ(write(blank_, {"Note"}, {"n"}, {}), S_OK);
  EXPECT_EQ(parameters(blank_),
            (std::vector<std::string>{"Parameters|Title|String|Plan|a4", "Parameters|Count|Integer|2|a4"}));
}

TEST_F(RQ3CAAToolsDrawingParametersTest,
       TheFirstParameterOfTheShortNameIsUpdatedAndOthersCreatedWhenConfigured) {
  createMissing(false);
  // "Title" matches "Drawing\\Title" by its last part, and the search stops there, so the "Title"
  // of the second set keeps "Other". "Missing" is dropped without an error because creation is
  // off.
  EXPECT_EQ(write(plan_, {"Title", "Missing"}, {"New", "m"}, {"s", "s"}), S_OK);
  EXPECT_EQ(parameters(plan_),
            (std::vector<std::string>{"Sheet data|Drawing\\Title|String|New", "Sheet data|OEM_Old|String|o",
                                      "Parameters|Title|String|Other", "Parameters|Scale|Real|1"}));

  // An OEM name is not created while the command leaves OEM properties alone;
  // an existing one is still written.
  createMissing(true);
  // Under command 1 "OEM_New" is not created, although "OEM_Old" gets its new value; under command
  // 5 "OEM_Later" is created. It goes into "Sheet data", the current set, and so is listed before
  // the parameters of the second set.
  PROCManager::getInstance()->setCommand(1);
  EXPECT_EQ(write(plan_, {"OEM_New", "OEM_Old", "Scale"}, {"n", "p", "2.5"}, {"s", "s", "d"}), S_OK);
  PROCManager::getInstance()->setCommand(5);
  EXPECT_EQ(write(plan_, {"OEM_Later"}, {"l"}, {"s"}), S_OK);
  EXPECT_EQ(parameters(plan_),
            (std::vector<std::string>{"Sheet data|Drawing\\Title|String|New", "Sheet data|OEM_Old|String|p",
                                      "Sheet data|OEM_Later|String|l|a4", "Parameters|Title|String|Other",
                                      "Parameters|Scale|Real|2.5"}));

  for (CATDocument* wrong : {part_, static_cast<CATDocument*>(nullptr)})
    EXPECT_EQ(write(wrong, {"Title"}, {"x"}, {"s"}), E_FAIL);
  EXPECT_EQ(errors(kContext + "setDrawingParameters", 9002, "pi_dft_doc_services"), 1);
  EXPECT_EQ(errors(kContext + "setDrawingParameters", 9001, "ipi_catdocument"), 1);
}

// The removal takes the first parameter with that short name, so the "Title" of the second set
// stays. An unknown name and a document that is no drawing also return S_OK; only the journal or
// the system log tells them apart.
TEST_F(RQ3CAAToolsDrawingParametersTest, AParameterIsRemovedFromItsOwnSet) {
  RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=true");
  EXPECT_EQ(tools.removeDrawingParameter(plan_, "Title"), S_OK);
  EXPECT_EQ(tools.removeDrawingParameter(plan_, "Nope"), S_OK);
  EXPECT_EQ(listed(plan_),
            (std::vector<std::string>{"Sheet data|OEM_Old", "Parameters|Title", "Parameters|Scale"}));
  const std::string journal = xmlJournal();
  EXPECT_NE(journal.find("parameter removed [Title]"), std::string::npos);
  EXPECT_NE(journal.find("parameter to remove not found [Nope]"), std::string::npos);
  EXPECT_EQ(tools.removeDrawingParameter(part_, "Title"), S_OK);
  EXPECT_EQ(errors(kContext + "removeDrawingParameter", 9001, "pi_dft_doc_services"), 1);
}

TEST_F(RQ3CAAToolsDrawingParametersTest, TheAccessOfTheFirstParameterHoldingTheName) {
  struct Case {
    int mode;
    const char* first;  // the access of the first parameter holding "Title" afterwards
  };
  // Mode 0 gives a1, mode 2 gives a4 and mode 1 leaves no access mark. Mode 1 comes last on
  // purpose of the check below, which expects no mark on any parameter.
  for (const Case& c : {Case{0, "a1"}, Case{2, "a4"}, Case{1, ""}}) {
    EXPECT_EQ(tools.changeDrawingParameterAccess(plan_, "Title", c.mode), S_OK);
    EXPECT_EQ(parameters(plan_).front(), std::string("Sheet data|Drawing\\Title|String|Old") +
                                             (*c.first ? std::string("|") + c.first : ""))
        << c.mode;
  }
  // Any other mode is reported for each parameter that holds the name, and changes none.
  EXPECT_EQ(tools.changeDrawingParameterAccess(plan_, "Title", 3), S_OK);
  // Two records, because both "Drawing\\Title" and "Title" hold the name and neither is changed,
  // so the search does not stop at the first.
  EXPECT_EQ(errors(kContext + "changeDrawingParameterAccess", 9004, "user_access_mode"), 2);
  for (const std::string& line : parameters(plan_)) EXPECT_EQ(line.find("|a"), std::string::npos) << line;

  // A null document is logged but returns S_OK, whereas a part document makes the call fail.
  EXPECT_EQ(tools.changeDrawingParameterAccess(nullptr, "Title", 0), S_OK);
  EXPECT_TRUE(FAILED(tools.changeDrawingParameterAccess(part_, "Title", 0)));
  EXPECT_EQ(errors(kContext + "changeDrawingParameterAccess", 9001, "ip_catdocument"), 1);
}

}  // namespace
