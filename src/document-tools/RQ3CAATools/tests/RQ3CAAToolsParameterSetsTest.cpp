// The parameter sets of parts, products, analyses and processes: where they
// are found, made once when missing, filled from attribute lists, and read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CATICkeParameterSet.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "KnowledgeTestWorld.h"
#include "RQ3CAAToolsCADDOCProperties.h"

namespace {

// Put before a method's name to form the context errors() counts by, as in
// "RQ3CAAToolsCADDOCProperties::setProcessParameters".
const std::string kContext = "RQ3CAAToolsCADDOCProperties::";

class RQ3CAAToolsParameterSetsTest : public KnowledgeTestWorld {
 protected:
  RQ3CAAToolsCADDOCProperties* properties() { return RQ3CAAToolsCADDOCProperties::getInstance(); }
  // Writes three parallel lists through the named feature, which may be the part feature or a
  // body, since the set is looked up from whichever one is handed over. "Bolt.1" is fixed here
  // because it is the name the process log gives for a parameter that could not be set.
  HRESULT writePart(CATDocument* document, const std::string& through, const std::vector<std::string>& names,
                    const std::vector<std::string>& values, const std::vector<std::string>& types,
                    unsigned char* needUpdate = nullptr) {
    // Starts at a value that is neither 0 nor 1, so a caller asking for the flag can tell an
    // answer from a variable the method left alone.
    unsigned char update = 9;
    const HRESULT rc = properties()->setMechanicalPartParameters(
        "Bolt.1", feature(document, through), texts(names), texts(values), texts(types), update);
    if (needUpdate) *needUpdate = update;
    return rc;
  }
  typedef std::function<HRESULT(CATListValCATUnicodeString, CATListValCATUnicodeString,
                                CATListValCATUnicodeString)>
      Writer;
  // One document kind for the table-driven tests: the document to inspect, the call that writes to
  // it, and the names expected from redrawn() after two writes, the first of which has to make the
  // set. The writer hides that each kind has its own entry point and owner argument.
  struct Kind {
    CATDocument* document;
    Writer write;
    std::vector<std::string> redrawn;  // when the set is made and filled
  };
  // A part, a product, an analysis and a process document, built and open,
  // each with its writer; missing sets and parameters are created.
  std::vector<Kind> everyKind(catmodel::SessionBuilder& b) {
    auto& part = b.part("Bolt.CATPart");
    auto& product = b.product("Top.CATProduct");
    auto& analysis = b.document("Case.CATAnalysis");
    auto& process = b.document("Line.CATProcess");
    process.process("Assemble");
    b.open(part).open(product).open(analysis).open(process).build();
    // Creation has to be on before a writer runs, because none of the four documents is given a
    // parameter set here.
    createMissing(true);
    CATDocument* partDocument = b.document(part);
    CATDocument* analysisDocument = b.document(analysis);
    CATDocument* processDocument = b.document(process);
    // An empty path yields the root product itself. The product writer takes this object and not
    // the document, unlike the analysis and process writers.
    CATISpecObject_var reference = CATBaseUnknown_var(catmodel::findProduct(b.document(product), ""));
    return {
        {partDocument,
         [this, partDocument](auto names, auto values, auto types) {
           // Required by the signature but dropped here; the update flag has its own check in the
           // reading test.
           unsigned char needUpdate;
           return properties()->setMechanicalPartParameters("Bolt.1", feature(partDocument, "Bolt"), names,
                                                            values, types, needUpdate);
         },
         {"Parameters.1"}},
        {b.document(product),
         [this, reference](auto names, auto values, auto types) {
           return properties()->setReferenceProductParameters("Top", reference, names, values, types);
         },
         {"Parameters.1"}},
        {analysisDocument,
         [analysisDocument](auto names, auto values, auto types) {
           return RQ3CAAToolsCADDOCProperties::setAnalysisParameters(analysisDocument, names, values, types);
         },
         {"Analysis Manager", "Parameters.1", "Parameters.1"}},
        {processDocument,
         [processDocument](auto names, auto values, auto types) {
           return RQ3CAAToolsCADDOCProperties::setProcessParameters(processDocument, names, values, types);
         },
         {"Assemble", "Parameters.1", "Parameters.1"}},
    };
  }
  // The objects redrawn, from the n-th request on.
  std::vector<std::string> redrawn(size_t from = 0) {
    std::vector<std::string> out;
    const std::vector<catmodel::Event> events = catmodel::events("redraw");
    for (size_t i = from; i < events.size(); ++i) out.push_back(events[i].document);
    return out;
  }
};

// Four parts keep "Parameters.1" in different places: directly below the part feature, in the
// "_FtrList" list, in the "UserParameters" attribute and in the "_AttrForLiterals" list. Each
// write starts from "PartBody", so the search has to get from a body to the part's own set.
TEST_F(RQ3CAAToolsParameterSetsTest, APartsSetIsFoundWhereThePartKeepsIt) {
  catmodel::SessionBuilder b(cad());
  auto& literals = b.part("Literals.CATPart");
  literals.partFeature().parameterSet("Parameters.1").publish("ItemID", "String", "A");
  auto& ftrList = b.part("FtrList.CATPart");
  auto& listed = ftrList.parameterSet("Parameters.1");
  listed.publish("ItemID", "String", "A");
  ftrList.partFeature().list("_FtrList", {&listed});
  auto& user = b.part("User.CATPart");
  auto& held = user.parameterSet("Parameters.1");
  held.publish("ItemID", "String", "A");
  user.partFeature().attribute("UserParameters", held);
  auto& external = b.part("External.CATPart");
  // This set stands first in the list and has an ItemID of its own. A search that took the first
  // entry would turn its "E" into "B"; the expected records keep "E" here and change only
  // "Parameters.1".
  auto& outside = external.parameterSet("ExternalParameterSet");
  outside.publish("ItemID", "String", "E");
  auto& inside = external.parameterSet("Parameters.1");
  inside.publish("ItemID", "String", "A");
  external.partFeature().list("_AttrForLiterals", {&outside, &inside});
  for (auto* part : {&literals, &ftrList, &user, &external}) part->body("PartBody");
  b.build();
  // With creation off, a set that is not found cannot be replaced by a new one, so a changed value
  // proves the existing set was reached.
  createMissing(false);

  for (auto* part : {&literals, &ftrList, &user}) {
    SCOPED_TRACE(part->fileName());
    EXPECT_EQ(writePart(b.document(*part), "PartBody", {"ItemID"}, {"B"}, {"s"}), S_OK);
    EXPECT_EQ(parameters(b.document(*part)), (std::vector<std::string>{"Parameters.1|ItemID|String|B"}));
  }
  EXPECT_EQ(writePart(b.document(external), "PartBody", {"ItemID"}, {"B"}, {"s"}), S_OK);
  EXPECT_EQ(
      parameters(b.document(external)),
      (std::vector<std::string>{"ExternalParameterSet|ItemID|String|E", "Parameters.1|ItemID|String|B"}));
  // Changing values in a set that already exists asks for no redraw; the test of newly made sets
  // expects some.
  EXPECT_EQ(redrawn(), std::vector<std::string>{});
}

// The first write makes the set with ItemID and Count. The second finds it again, changes ItemID
// from "A" to "B", leaves the unmentioned Count at 3 and appends Mass. A second set or a repeated
// ItemID would show up as an extra record.
TEST_F(RQ3CAAToolsParameterSetsTest, TheSetOfEachDocumentKindIsMadeOnceAndFilled) {
  catmodel::SessionBuilder b(cad());
  const std::vector<Kind> kinds = everyKind(b);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(text(kind.document->DisplayName()));
    // Earlier kinds have already added redraw requests, so only those after this point belong to
    // the current kind.
    const size_t earlier = catmodel::events("redraw").size();
    EXPECT_EQ(kind.write(texts({"ItemID", "Count"}), texts({"A", "3"}), texts({"s", "i"})), S_OK);
    EXPECT_EQ(kind.write(texts({"ItemID", "Mass"}), texts({"B", "2.5"}), texts({"s", "d"})), S_OK);
    EXPECT_EQ(parameters(kind.document),
              (std::vector<std::string>{"Parameters.1|ItemID|String|B", "Parameters.1|Count|Integer|3",
                                        "Parameters.1|Mass|Real|2.5"}));
    // Compared after both writes, so the expected names cover the making of the set and the later
    // addition together, in order.
    EXPECT_EQ(redrawn(earlier), kind.redrawn);
    EXPECT_TRUE(kind.document->IsDirty());
  }
}

// The lists come from the PDM's side: a name without value or type is left
// out and named in the journal, the others are written.
TEST_F(RQ3CAAToolsParameterSetsTest, ANameWithoutValueOrTypeIsLeftOutAndTheRestWritten) {
  catmodel::SessionBuilder b(cad());
  for (const Kind& kind : everyKind(b)) {
    SCOPED_TRACE(text(kind.document->DisplayName()));
    // Gives both parameters a first value, so the uneven lists below meet existing parameters and
    // a changed value shows that the entry was processed.
    EXPECT_EQ(kind.write(texts({"ItemID", "Count"}), texts({"A", "3"}), texts({"s", "i"})), S_OK);
    const std::string skipped = "No value or type for the attribute ";
    // The journal is shared by the four kinds, so both counts are taken before the call and only
    // the increase is compared.
    const int before = count(xmlJournal(), skipped);
    const int owner = count(xmlJournal(), skipped + "Owner: not written");
    // Four names meet three values and two types. ItemID and Count are complete and become "B" and
    // 4; Mass has the value 2.5 but no type, and Owner has neither. That makes two skipped
    // entries, yet the call still succeeds.
    EXPECT_EQ(
        kind.write(texts({"ItemID", "Count", "Mass", "Owner"}), texts({"B", "4", "2.5"}), texts({"s", "i"})),
        S_OK);
    EXPECT_EQ(parameters(kind.document),
              (std::vector<std::string>{"Parameters.1|ItemID|String|B", "Parameters.1|Count|Integer|4"}));
    EXPECT_EQ(count(xmlJournal(), skipped) - before, 2);
    EXPECT_EQ(count(xmlJournal(), skipped + "Owner: not written") - owner, 1);
  }
}

TEST_F(RQ3CAAToolsParameterSetsTest, ALockedParameterIsLeftAndNamedInTheProcessLog) {
  catmodel::SessionBuilder b(cad());
  auto& part = b.part("Bolt.CATPart");
  auto& set = part.partFeature().parameterSet("Parameters.1");
  // Only this parameter is locked. Revision comes after it in the lists, so its change to "2"
  // shows that the refusal does not stop the loop, and the call as a whole still returns S_OK.
  set.publish("ItemID", "String", "A").locked();
  set.publish("Revision", "String", "1");
  b.build();
  createMissing(true);
  EXPECT_EQ(writePart(b.document(part), "Bolt", {"ItemID", "Revision"}, {"B", "2"}, {"s", "s"}), S_OK);
  EXPECT_EQ(parameters(b.document(part)), (std::vector<std::string>{"Parameters.1|ItemID|String|A|locked",
                                                                    "Parameters.1|Revision|String|2"}));
  const std::string log = processLog();
  EXPECT_EQ(count(log, "Error:"), 1);
  EXPECT_EQ(count(log, "unable to set the value to the "), 1);
  // The message joins the parameter's name with the instance name that writePart() passes as first
  // argument, not with the document's file name.
  EXPECT_NE(log.find("unable to set the value to the ItemID parameter of Bolt.1"), std::string::npos);
}

TEST_F(RQ3CAAToolsParameterSetsTest, WithCreationOffAndNoSetNothingIsWritten) {
  catmodel::SessionBuilder b(cad());
  auto& part = b.part("Bolt.CATPart");
  b.build();
  createMissing(false);
  // The effects are what count here: no parameter, no modified document and no entry in the
  // process log. A missing set with creation off is thus not reported to the user as an error.
  writePart(b.document(part), "Bolt", {"ItemID"}, {"A"}, {"s"});
  EXPECT_TRUE(parameters(b.document(part)).empty());
  EXPECT_FALSE(b.document(part)->IsDirty());
  EXPECT_EQ(processLog(), "");
}

TEST_F(RQ3CAAToolsParameterSetsTest,
       AnAnalysisWritesOnlyItsOwnParametersAndCreatesTheConfiguredOnesReadOnly) {
  catmodel::SessionBuilder b(cad());
  auto& analysis = b.document("Case.CATAnalysis");
  auto& set = analysis.analysisManager().parameterSet("Parameters.1");
  // The name carries a path to "Mesh.1", so it is not the analysis's own "Size" although it ends
  // the same way. It has to keep its 0.002, shown as 2mm, while a separate Real named "Size" is
  // made with the value 5.
  set.publish("Mesh.1\\Size", "Length", "0.002");
  set.publish("ItemID", "String", "A");
  b.build();
  createMissing(true);
  // The list applies on creation. Size is new and listed, so its record ends in "a1"; ItemID
  // exists already and is not listed, so it is simply updated.
  ENVManagerTestPeer::list("CATIA_set_readonly_properties_on_create", {"Size"});
  EXPECT_EQ(RQ3CAAToolsCADDOCProperties::setAnalysisParameters(
                b.document(analysis), texts({"Size", "ItemID"}), texts({"5", "B"}), texts({"d", "s"})),
            S_OK);
  EXPECT_EQ(parameters(b.document(analysis)),
            (std::vector<std::string>{"Parameters.1|Mesh.1\\Size|Length|2mm", "Parameters.1|ItemID|String|B",
                                      "Parameters.1|Size|Real|5|a1"}));
  const std::string journal = xmlJournal();
  EXPECT_EQ(count(journal, "\t------------- To Update"), 1);
  EXPECT_EQ(count(journal, "------ 2 = ItemID"), 1);
}

TEST_F(RQ3CAAToolsParameterSetsTest, MissingOwnersAreReported) {
  catmodel::SessionBuilder b(cad());
  auto& part = b.part("Bolt.CATPart");
  // A process document in which no process is defined: it passes the document check and fails
  // later, at the list of processes.
  auto& process = b.document("Empty.CATProcess");
  b.open(part).open(process).build();
  createMissing(true);
  const CATListValCATUnicodeString one = texts({"ItemID"}), value = texts({"A"}), type = texts({"s"});
  unsigned char needUpdate;
  struct Case {
    std::function<HRESULT()> write;
    const char* operation;
    int code;
    const char* argument;
  };
  // Each row breaks one precondition: a null feature, a null document, a document of the wrong
  // kind, or a process document without a process. A null document is reported with 9001, the
  // other rows with 9002, and the argument name tells how far the method got.
  const std::vector<Case> cases = {
      {[&] { return properties()->setMechanicalPartParameters("x", nullptr, one, value, type, needUpdate); },
       "setMechanicalPartParameters", 9002, "ipi_spec_obj_ref"},
      {[&] { return properties()->setReferenceProductParameters("x", nullptr, one, value, type); },
       "setReferenceProductParameters", 9002, "ipi_spec_obj_ref"},
      {[&] { return RQ3CAAToolsCADDOCProperties::setAnalysisParameters(b.document(part), one, value, type); },
       "setAnalysisParameters", 9002, "pi_spec_container"},
      {[&] { return RQ3CAAToolsCADDOCProperties::setProcessParameters(nullptr, one, value, type); },
       "setProcessParameters", 9001, "ip_catdocument"},
      {[&] { return RQ3CAAToolsCADDOCProperties::setProcessParameters(b.document(part), one, value, type); },
       "setProcessParameters", 9002, "pi_process_cont"},
      {[&] {
         return RQ3CAAToolsCADDOCProperties::setProcessParameters(b.document(process), one, value, type);
       },
       "setProcessParameters", 9002, "p_process_list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.argument);
    EXPECT_EQ(c.write(), E_FAIL);
    // The errors add up over the loop, but no two rows share operation, code and argument, so a
    // count of one belongs to the current row.
    EXPECT_EQ(errors(kContext + c.operation, c.code, c.argument), 1);
  }
  // The part served as the wrong document for two rows while creation was on, so this also checks
  // that a refused call leaves no set behind.
  EXPECT_TRUE(parameters(b.document(part)).empty());
}

TEST_F(RQ3CAAToolsParameterSetsTest, ASetIsReadAsListsAndAsPrefixedAttributes) {
  catmodel::SessionBuilder b(cad());
  auto& part = b.part("Bolt.CATPart");
  auto& set = part.partFeature().parameterSet("Parameters.1");
  set.publish("Flag", "Boolean", "true");
  // The lock must appear as "TRUE" in the list of locks, but it does not keep the parameter out of
  // either way of reading.
  set.publish("Off", "Boolean", "false").locked();
  set.publish("Label", "String", "A").listOfValues({"A", "B"});
  set.publish("Width", "Length", "0.01");
  set.publish("Emptied", "String", "kept").listOfValues({});
  // Marks the part as needing an update, which the last write in this test must report back.
  part.partFeature().outdated();
  b.build();
  // Receives an interface pointer the caller has to release, done below once the last read through
  // it is over.
  CATICkeParameterSet* found = nullptr;
  ASSERT_EQ(properties()->getParameterSet(feature(b.document(part), "Bolt"), found), S_OK);
  ASSERT_NE(found, nullptr);

  CATListValCATBaseUnknown_var* members = nullptr;
  CATListValCATUnicodeString names, values, types, locks;
  EXPECT_EQ(properties()->getListOfParameters(found, members, names, values, types, locks), S_OK);
  ASSERT_NE(members, nullptr);
  EXPECT_EQ(members->Size(), 5);
  // The method allocates the list of members and hands it over, so the caller deletes it; the four
  // string lists are plain objects filled in place.
  delete members;
  EXPECT_EQ(strings(names), (std::vector<std::string>{"Flag", "Off", "Label", "Width", "Emptied"}));
  EXPECT_EQ(strings(values), (std::vector<std::string>{"true", "false", "A", "10mm", "kept"}));
  EXPECT_EQ(strings(types), (std::vector<std::string>{"Boolean", "Boolean", "String", "Length", "String"}));
  EXPECT_EQ(strings(locks), (std::vector<std::string>{"FALSE", "TRUE", "FALSE", "FALSE", "FALSE"}));

  // Names and values alternate in this list. The pair already present must stay in front, which
  // shows that the method appends and does not start afresh.
  CATListValCATUnicodeString list = texts({"Before", "1"});
  // The same set reads differently here: Booleans become "1" and "0" where getListOfParameters()
  // gives "true" and "false", and a list of values is joined with "@=@", so Label becomes "A@=@B".
  // Each name gets the given prefix and a dot.
  EXPECT_EQ(properties()->appendAttributesWithParamsList(found, "CATIAPartParam", list), S_OK);
  // An emptied list of values leaves the parameter's own value.
  EXPECT_EQ(strings(list),
            (std::vector<std::string>{"Before", "1", "CATIAPartParam.Flag", "1", "CATIAPartParam.Off", "0",
                                      "CATIAPartParam.Label", "A@=@B", "CATIAPartParam.Width", "10mm",
                                      "CATIAPartParam.Emptied", "kept"}));
  found->Release();

  // The part needs an update, whether something was written or not.
  unsigned char needUpdate = 0;
  // Empty lists write nothing, so the flag can only come from the state of the part.
  EXPECT_EQ(writePart(b.document(part), "Bolt", {}, {}, {}, &needUpdate), S_OK);
  EXPECT_EQ(needUpdate, 1);
  EXPECT_EQ(properties()->getListOfParameters(nullptr, members, names, values, types, locks), E_FAIL);
  EXPECT_EQ(errors(kContext + "getListOfParameters", 9002, "ip_parameter_set"), 1);
}

}  // namespace
