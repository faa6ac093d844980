// PDM attributes read back from analyses, drawings and processes as name and
// value pairs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KnowledgeTestWorld.h"
#include "RQ3CAAToolsCADDOCProperties.h"

namespace {

// Context prefix of the logged errors; the tests append the method name before counting entries.
const std::string kContext = "RQ3CAAToolsCADDOCProperties::";
// Four name and value pairs with empty values, expected where the document supplies none of these
// names. The constant fits only where "Definition" is already present and "Revision" is not; the
// drawing test has it the other way round and spells its list out.
const std::vector<std::string> kGuaranteedAfterDefinition = {
    "Revision", "", "QOF_ItemRevName", "", "QOF_DatasetUid", "", "QOF_DatasetLastVersion", ""};

// Joins expected lists. The left operand is taken by value, so appending changes a copy and the
// shared constant stays as it is.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class RQ3CAAToolsAttributesReadBackTest : public KnowledgeTestWorld {};

// ItemID brings a second pair, "Definition", with the same value. The parameter whose name has a
// path, "Mesh.1\Size", is missing from the result, although a drawing keeps such a parameter under
// its short name.
TEST_F(RQ3CAAToolsAttributesReadBackTest, AnAnalysisGivesItsOwnParametersMappedAndListed) {
  catmodel::SessionBuilder b(cad());
  auto& analysis = b.document("Case.CATAnalysis");
  auto& set = analysis.analysisManager().parameterSet("Parameters.1");
  set.publish("ItemID", "String", "A");
  set.publish("Mesh.1\\Size", "Length", "0.002");
  // A parameter with a list of values gives the current value first and then the remaining ones in
  // their order, joined by "@=@": A, X, B with X current becomes X@=@A@=@B.
  set.publish("Label", "String", "X").listOfValues({"A", "X", "B"});
  // Lengths come back multiplied by 1000 and without a unit: 0.01 gives 10 and 0.02 gives 20. The
  // current value is not repeated, hence 10@=@20.
  set.publish("Width", "Length", "0.01").listOfValues({"0.01", "0.02"});
  b.build();
  CATDocument* document = b.document(analysis);

  CATListValCATUnicodeString list;
  EXPECT_EQ(RQ3CAAToolsCADDOCProperties::retrieveAnalysisAttributes(document, list), S_OK);
  EXPECT_EQ(strings(list), (std::vector<std::string>{"ItemID", "A", "Definition", "A", "Label", "X@=@A@=@B",
                                                     "Width", "10@=@20"} +
                            kGuaranteedAfterDefinition));

  // What the caller listed takes part: no second "Definition". Only names
  // count: a value that reads like a name ("Label") keeps nothing out.
  list = texts({"Definition", "D", "Note", "Label"});
  // The call appends to the list it is given and does not empty it, so the caller's two pairs stay
  // in front.
  EXPECT_EQ(RQ3CAAToolsCADDOCProperties::retrieveAnalysisAttributes(document, list), S_OK);
  EXPECT_EQ(strings(list), (std::vector<std::string>{"Definition", "D", "Note", "Label", "ItemID", "A",
                                                     "Label", "X@=@A@=@B", "Width", "10@=@20"} +
                            kGuaranteedAfterDefinition));
}

// The short name is the part after the backslash, so "Drawing\Title" becomes "Title". ItemRevID
// adds "Revision" with the value B right behind it, and "Definition" is filled in empty because
// there is no ItemID.
TEST_F(RQ3CAAToolsAttributesReadBackTest, ADrawingGivesItsParametersUnderTheirShortNames) {
  catmodel::SessionBuilder b(cad());
  auto& drawing = b.document("Plan.CATDrawing");
  auto& set = drawing.drawingRoot().parameterSet("Parameters");
  set.publish("Drawing\\Title", "String", "Plan");
  // Nothing follows the backslash, so there is no short name. The parameter is dropped with its
  // value and accounts for the one SearchSubString error counted below; the parameters after it
  // are still read.
  set.publish("Drawing\\", "String", "lost");
  set.publish("ItemRevID", "String", "B");
  set.publish("Checked", "Boolean", "true");
  b.build();
  CATListValCATUnicodeString list;
  EXPECT_EQ(RQ3CAAToolsCADDOCProperties::retrieveDrawingAttributes(b.document(drawing), list), S_OK);
  EXPECT_EQ(strings(list),
            (std::vector<std::string>{"Title", "Plan", "ItemRevID", "B", "Revision", "B", "Checked", "true",
                                      "Definition", "", "QOF_ItemRevName", "", "QOF_DatasetUid", "",
                                      "QOF_DatasetLastVersion", ""}));
  EXPECT_EQ(errors(kContext + "retrieveDrawingAttributes", 9003, "SearchSubString"), 1);
}

// Names already in the list are skipped, so the ItemID "Z" of the second process is lost. The
// guaranteed pairs stand between the two processes' attributes: they are added once the first
// process has been read, not at the very end.
TEST_F(RQ3CAAToolsAttributesReadBackTest, TheFirstProcessGivesASharedNameItsValue) {
  catmodel::SessionBuilder b(cad());
  auto& process = b.document("Line.CATProcess");
  auto& first = process.process("Assemble").parameterSet("Parameters.1");
  first.publish("ItemID", "String", "A");
  first.publish("Station", "Integer", "4");
  auto& second = process.process("Paint").parameterSet("Parameters.1");
  second.publish("ItemID", "String", "Z");
  second.publish("ItemRev_Name", "String", "N");
  b.build();
  CATListValCATUnicodeString list;
  EXPECT_EQ(RQ3CAAToolsCADDOCProperties::retrieveProcessAttributes(b.document(process), list), S_OK);
  EXPECT_EQ(strings(list), (std::vector<std::string>{"ItemID", "A", "Definition", "A", "Station", "4"} +
                            kGuaranteedAfterDefinition + std::vector<std::string>{"ItemRev_Name", "N"}));
}

// A part is handed to the three readers meant for other kinds of document. Each must fail and log
// one error naming the object it could not get.
TEST_F(RQ3CAAToolsAttributesReadBackTest, ADocumentOfAnotherKindGivesNothing) {
  catmodel::SessionBuilder b(cad());
  auto& part = b.part("Bolt.CATPart");
  auto& product = b.product("Top.CATProduct");
  b.open(part).open(product).build();
  CATDocument* bolt = b.document(part);
  struct Case {
    std::function<HRESULT(CATListValCATUnicodeString&)> read;
    const char* operation;
    int code;
    const char* argument;
  };
  // The lambdas hold bolt by reference and are called further down in this same scope, while it is
  // still alive.
  const std::vector<Case> cases = {
      {[&](auto& l) { return RQ3CAAToolsCADDOCProperties::retrieveAnalysisAttributes(bolt, l); },
       "retrieveAnalysisAttributes", 9002, "pi_spec_container"},
      {[&](auto& l) { return RQ3CAAToolsCADDOCProperties::retrieveProcessAttributes(bolt, l); },
       "retrieveProcessAttributes", 9002, "pi_process_cont"},
      {[&](auto& l) { return RQ3CAAToolsCADDOCProperties::retrieveDrawingAttributes(bolt, l); },
       "retrieveDrawingAttributes", 9002, "pi_dft_doc_services"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    CATListValCATUnicodeString list = texts({"Kept", "1"});
    EXPECT_TRUE(FAILED(c.read(list)));
    // A failed read leaves the caller's pairs as they were, in contrast to getElectricalParameters
    // below, which empties the list even when it refuses the document.
    EXPECT_EQ(strings(list), (std::vector<std::string>{"Kept", "1"}));
    EXPECT_EQ(errors(kContext + c.operation, c.code, c.argument), 1);
  }
  // Electrical attributes come from parts only; the list is emptied first.
  for (CATDocument* document : {b.document(product), static_cast<CATDocument*>(nullptr)}) {
    CATListValCATUnicodeString list = texts({"stale"});
    EXPECT_EQ(RQ3CAAToolsCADDOCProperties::getElectricalParameters(document, list), E_INVALIDARG);
    EXPECT_EQ(list.Size(), 0);
  }
}

}  // namespace
