// PDM attributes as parameters: one parameter created or updated from an
// attribute triple, lists of values, units, and the process's object.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CATCkeGlobalFunctions.h"
#include "CATICkeMagnitude.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "KnowledgeTestWorld.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCADDOCPropertiesDflt.h"
#include "RQ3CAAToolsCADDOCPropertiesPX1.h"

namespace {

const std::string kContext = "RQ3CAAToolsCADDOCProperties::";

// The protected unit conversions.
struct Units : RQ3CAAToolsCADDOCProperties {
  using RQ3CAAToolsCADDOCProperties::getParamValueInCurrentUnit;
  using RQ3CAAToolsCADDOCProperties::getParamValueInStorageUnit;
};

//   Bracket.CATPart, part feature publishing "Parameters.1" with the parameters of each update case.
class RQ3CAAToolsParametersTest : public KnowledgeTestWorld {
 protected:
  // Width holds a single value while Depth, also a Length, has a list, so the dimensioned cases
  // can be tested both ways. The stored numbers are in metres: 0.01 shows as 10mm. The second part
  // exists only to lend a factory that does not belong to the set's document.
  void SetUp() override {
    KnowledgeTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& part = b.part("Bracket.CATPart");
    auto& set = part.partFeature().parameterSet("Parameters.1");
    set.publish("Name", "String", "a");
    set.publish("Count", "Integer", "1");
    set.publish("Flag", "Boolean", "false");
    set.publish("Ratio", "Real", "1");
    set.publish("Width", "Length", "0.01");
    set.publish("Label", "String", "A").listOfValues({"A", "B"});
    set.publish("Steps", "Integer", "1").listOfValues({"1", "2"});
    set.publish("Depth", "Length", "0.01").listOfValues({"0.01", "0.02"});
    auto& other = b.part("Other.CATPart");
    b.open(part).open(other).build();
    document_ = b.document(part);
    other_ = b.document(other);
    set_ = publisherOf(document_, "Parameters.1");
  }
  // The record of the parameter of that name in the set.
  std::string shown(const std::string& name) {
    // The prefix "Parameters.1|" has 13 characters; the name and a closing bar follow, hence 14
    // plus the name's length. For "Name" that compares 18 characters. The closing bar keeps "New1"
    // from matching "New10", and substr(13) drops the set's name from the record.
    for (const std::string& line : parameters(document_))
      if (line.compare(0, 14 + name.size(), "Parameters.1|" + name + "|") == 0) return line.substr(13);
    return "<none>";
  }
  // Makes the parameter with the document's own factory and publishes it in set_, the pairing the
  // publisher accepts. The flags default to off, so the type cases see a plain parameter without a
  // flag mark.
  HRESULT create(const std::string& name, const std::string& value, const std::string& type,
                 unsigned char readOnly = 0, unsigned char userMode = 0) {
    return RQ3CAAToolsCADDOCProperties::createParameter(factoryOf(document_), set_, unicode(name),
                                                        unicode(value), unicode(type), readOnly, userMode, 1);
  }
  // Looks the parameter up by name on each call. The type may be a one-letter code or a type name,
  // and the two are read differently.
  HRESULT update(const std::string& name, const std::string& value, const std::string& type) {
    return RQ3CAAToolsCADDOCProperties::updateParameter(parameter(set_, name), unicode(name), unicode(value),
                                                        unicode(type));
  }

  CATDocument* document_ = nullptr;
  CATDocument* other_ = nullptr;
  CATIParmPublisher_var set_;
};

TEST_F(RQ3CAAToolsParametersTest, AParameterOfEachTypeCodeIsCreatedOrRefused) {
  struct Case {
    const char* value;
    const char* type;
    HRESULT result;
    const char* record;  // as shown(): name|type|value|list...; "<none>": nothing made
  };
  // For a Boolean, "1", "TRUE", "true", "True" and an empty text give true, and the other texts
  // tried, "yes" among them, give false. In a list the first value becomes the current one and
  // repeats are dropped: "3@=@1@=@3" gives 3 with the list 3, 1. Entries that do not convert are
  // left out, and creation fails only if none remains. A list of Booleans is kept as String.
  const std::vector<Case> cases = {
      {"Steel", "s", S_OK, "String|Steel"},
      {"12", "i", S_OK, "Integer|12"},
      {"abc", "i", E_FAIL, "<none>"},
      {"2.5", "d", S_OK, "Real|2.5"},
      {"x", "d", E_FAIL, "<none>"},
      {"v", "S", S_OK, "String|v"},  // codes are compared exactly: any other is text
      {"1", "b", S_OK, "Boolean|true"},
      {"TRUE", "b", S_OK, "Boolean|true"},
      {"true", "b", S_OK, "Boolean|true"},
      {"True", "b", S_OK, "Boolean|true"},
      {"", "b", S_OK, "Boolean|true"},
      {"0", "b", S_OK, "Boolean|false"},
      {"FALSE", "b", S_OK, "Boolean|false"},
      {"false", "b", S_OK, "Boolean|false"},
      {"yes", "b", S_OK, "Boolean|false"},
      {"A@=@B@=@A", "s", S_OK, "String|A|A|B"},
      {"3@=@1@=@3", "i", S_OK, "Integer|3|3|1"},
      {"1.5@=@2", "d", S_OK, "Real|1.5|1.5|2"},
      {"TRUE@=@FALSE", "b", S_OK, "String|TRUE|TRUE|FALSE"},
      {"7@=@x", "i", S_OK, "Integer|7|7"},
      {"x@=@y", "i", E_FAIL, "<none>"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // The row number makes each name unique, and the journal checks below rely on it: New2 and
    // New4 are the single texts that are no numbers, New20 the list without a usable entry.
    // Inserting a row above them means renumbering those checks.
    const std::string name = "New" + std::to_string(i);
    SCOPED_TRACE(name + " " + cases[i].type + " [" + cases[i].value + "]");
    EXPECT_EQ(create(name, cases[i].value, cases[i].type), cases[i].result);
    const std::string got = shown(name);
    EXPECT_EQ(got, got == "<none>" ? got : name + "|" + cases[i].record);
  }
  const std::string journal = xmlJournal();
  EXPECT_NE(journal.find("Unable to create parameter [New2] with type [i]"), std::string::npos);
  EXPECT_NE(journal.find("Unable to create parameter [New4] with type [d]"), std::string::npos);
  EXPECT_NE(journal.find("Unable to split parameter [New20] with value [x@=@y]"), std::string::npos);

  // Without factory or publisher nothing is made.
  EXPECT_EQ(RQ3CAAToolsCADDOCProperties::createParameter(nullptr, set_, "N", "v", "s", 0, 0, 0), E_FAIL);
  EXPECT_EQ(
      RQ3CAAToolsCADDOCProperties::createParameter(factoryOf(document_), nullptr, "N", "v", "s", 0, 0, 0),
      E_FAIL);
  EXPECT_EQ(errors(kContext + "createParameter", 9001, "ipi_param_factory"), 1);
  EXPECT_EQ(errors(kContext + "createParameter", 9001, "ipi_param_publisher"), 1);

  // A parameter the publisher refuses (one of another document) is not reported as made.
  EXPECT_TRUE(FAILED(
      RQ3CAAToolsCADDOCProperties::createParameter(factoryOf(other_), set_, "Stranger", "v", "s", 0, 0, 0)));
  EXPECT_EQ(shown("Stranger"), "<none>");
  EXPECT_NE(xmlJournal().find("Unable to create parameter [Stranger] with type [s]"), std::string::npos);
}

TEST_F(RQ3CAAToolsParametersTest, TheFlagsOfANewParameter) {
  // Both flags are set here. The record shows the same "a1" as for read-only alone, but the
  // parameter still counts as shown to the user, as the loop below expects.
  EXPECT_EQ(create("Both", "v", "s", 1, 1), S_OK);
  EXPECT_EQ(create("User", "v", "s", 0, 1), S_OK);
  EXPECT_EQ(create("Fixed", "v", "s", 1, 0), S_OK);
  EXPECT_EQ(shown("Both"), "Both|String|v|a1");  // read-only wins
  EXPECT_EQ(shown("User"), "User|String|v|a4");
  EXPECT_EQ(shown("Fixed"), "Fixed|String|v|a1");
  // The loop also runs over the eight parameters published in SetUp(), which must not be marked as
  // shown to the user.
  for (const catmodel::ParameterRecord& r : catmodel::parameters(document_))
    EXPECT_EQ(r.shownToUser, r.name == "User" || r.name == "Both") << r.name;
}

TEST_F(RQ3CAAToolsParametersTest, UpdatesFollowTheCodeAndTheParametersOwnType) {
  struct Case {
    const char* name;
    const char* value;
    const char* type;
    HRESULT result;
    const char* record;
  };
  // The rows run in order on the same parameters, so each expected record builds on the rows
  // before. Count with code "i" turns "abc" into 0 and succeeds, although creation refuses that
  // text. Steps holds 1, 2; updating to 2 moves the entry to the front instead of doubling it.
  // Depth set to 30 shows 30mm and puts 0.03 first in its list, while the list "10@=@20" is stored
  // for Width as 0.01 and 0.02.
  const std::vector<Case> cases = {
      {"Name", "b", "s", S_OK, "Name|String|b"},
      {"Count", "abc", "i", S_OK, "Count|Integer|0"},
      // A type name is no code: the host reads the text, and a text it refuses leaves the value.
      {"Count", "7", "Integer", S_OK, "Count|Integer|7"},
      {"Count", "abc", "Integer", E_FAIL, "Count|Integer|7"},
      {"Flag", "", "b", S_OK, "Flag|Boolean|true"},
      {"Ratio", "2.5", "d", S_OK, "Ratio|Real|2.5"},
      {"Width", "12.5", "d", S_OK, "Width|Length|12.5mm"},
      // A single value joins the list, first; a list replaces it.
      {"Label", "X", "s", S_OK, "Label|String|X|X|A|B"},
      {"Label", "C@=@D@=@C", "s", S_OK, "Label|String|C|C|D"},
      {"Steps", "x@=@y", "i", E_FAIL, "Steps|Integer|1|1|2"},
      {"Steps", "2", "i", S_OK, "Steps|Integer|2|2|1"},
      // Dimensioned: the value in the current unit, the list in the storage unit.
      {"Depth", "30", "d", S_OK, "Depth|Length|30mm|0.03|0.01|0.02"},
      {"Width", "10@=@20", "d", S_OK, "Width|Length|10mm|0.01|0.02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " [" + c.value + "]");
    // A failed update must leave the record as it was, so the result and the record are checked
    // for each row, including the failing ones.
    EXPECT_EQ(update(c.name, c.value, c.type), c.result);
    EXPECT_EQ(shown(c.name), c.record);
  }
  // A null parameter counts as nothing to do and succeeds, whereas createParameter() fails without
  // its factory or publisher.
  EXPECT_EQ(RQ3CAAToolsCADDOCProperties::updateParameter(nullptr, "N", "v", "s"), S_OK);
  const std::string journal = xmlJournal();
  EXPECT_NE(journal.find("Unable to split parameter [Steps] with value [x@=@y]"), std::string::npos);
  EXPECT_NE(journal.find("Updating the Double property Width (Length)"), std::string::npos);
  EXPECT_NE(journal.find("    value applied : 12.5mm"), std::string::npos);

  // A real on a type without magnitude: the bare text, reported.
  EXPECT_EQ(update("Name", "7.5", "d"), S_OK);
  EXPECT_EQ(shown("Name"), "Name|String|7.5");
  EXPECT_EQ(errors(kContext + "updateParameter", 9002, "pi_magnitude"), 1);
}

TEST_F(RQ3CAAToolsParametersTest, RealsReadWithAPointUnderACommaLocale) {
  // Changes the locale until the end of the test, so both the parsing and the texts read back
  // below happen under it.
  rq3test::ScopedCommaLocale comma;
  // Without an active comma locale the checks below would say nothing about parsing, so the test
  // stops here.
  ASSERT_TRUE(comma.active());
  // A conversion that follows the locale would stop at the point and read 2. The record "2,5"
  // shows that the whole number was read; the comma appears because the value is formatted by the
  // locale.
  EXPECT_EQ(create("Made", "2.5", "d"), S_OK);
  EXPECT_EQ(update("Ratio", "0.75", "d"), S_OK);
  EXPECT_EQ(update("Width", "12.5", "d"), S_OK);
  EXPECT_EQ(update("Depth", "30", "d"), S_OK);
  EXPECT_EQ(shown("Made"), "Made|Real|2,5");
  EXPECT_EQ(shown("Ratio"), "Ratio|Real|0,75");
  EXPECT_EQ(shown("Width"), "Width|Length|12,5mm");
  // The current value follows the locale, but the numbers in the list of values keep their point,
  // so 0.03 is expected here and not "0,03".
  EXPECT_EQ(shown("Depth"), "Depth|Length|30mm|0.03|0.01|0.02");
}

TEST_F(RQ3CAAToolsParametersTest, ADimensionedValueInTheCurrentAndTheStorageUnit) {
  CATICkeMagnitude_var length = CATCkeGlobalFunctions::GetParmDictionary()->FindMagnitude("Length");
  CATUnicodeString current, storage;
  // The two helpers convert in opposite directions. This one takes a stored value in metres,
  // 0.0125, and gives 12.5mm; the next takes 12.5 in the current unit and gives 0.0125m. Swapping
  // them would put a length off by a factor of a thousand each way.
  EXPECT_EQ(Units::getParamValueInCurrentUnit(length, 0.0125, current), S_OK);
  EXPECT_EQ(Units::getParamValueInStorageUnit(length, 12.5, storage), S_OK);
  EXPECT_EQ(text(current), "12.5mm");
  EXPECT_EQ(text(storage), "0.0125m");
  // Without magnitude the number stays as it is.
  EXPECT_EQ(Units::getParamValueInCurrentUnit(nullptr, 0.0125, current), S_OK);
  EXPECT_EQ(Units::getParamValueInStorageUnit(nullptr, 12.5, storage), S_OK);
  EXPECT_EQ(text(current), "0.0125");
  EXPECT_EQ(text(storage), "12.5");
  // The missing magnitude is reported even though both calls succeed, and each method names the
  // argument differently.
  EXPECT_EQ(errors(kContext + "getParamValueInCurrentUnit", 9002, "pi_magnitude"), 1);
  EXPECT_EQ(errors(kContext + "getParamValueInStorageUnit", 9002, "ipi_magnitude"), 1);
  EXPECT_NE(xmlJournal().find("    value applied : 12.5 (MKS unit)"), std::string::npos);
}

TEST_F(RQ3CAAToolsParametersTest, AListAttributeIsAddedOrReplacedOnAFeature) {
  // The parameter set serves as an ordinary feature here; the attribute "LinkIds" does not exist
  // on it before the first call.
  CATISpecObject_var set = feature(document_, "Parameters.1");
  CATRawCollint ids;
  ids.Append(4);
  ids.Append(8);
  RQ3CAAToolsCADDOCProperties::setAttributeOnCATISpecObject(set, "LinkIds", ids);
  // The second list is shorter and shares no number with the first, so an append would leave 4, 8,
  // 5 and a partial overwrite 5, 8. Reading back just 5 proves the replacement.
  ids.RemoveAll();
  ids.Append(5);
  RQ3CAAToolsCADDOCProperties::setAttributeOnCATISpecObject(set, "LinkIds", ids);
  CATISpecAttrAccess_var access = set;
  CATISpecAttrKey* key = access->GetAttrKey("LinkIds");
  ASSERT_NE(key, nullptr);
  CATRawCollint read;
  EXPECT_EQ(access->GetIntegerList(key, read), S_OK);
  EXPECT_EQ(read, ids);
  // GetAttrKey() hands out a counted reference, so the key is released after its last use.
  key->Release();
  // Only the first call adds the key; the second finds it and sets the value, so the message must
  // not come twice.
  EXPECT_EQ(count(xmlJournal(), "key LinkIds successfully added"), 1);
  RQ3CAAToolsCADDOCProperties::setAttributeOnCATISpecObject(nullptr, "LinkIds", ids);
  EXPECT_EQ(errors(kContext + "setAttributeOnCATISpecObject", 9002, "ipi_spec_object"), 1);
  EXPECT_TRUE(RQ3CAAToolsCADDOCProperties::isMultipleValuesParameter("a@=@b"));
  // The separator must be complete: "@=" without its closing sign is ordinary text, so such a
  // value stays a single one.
  EXPECT_FALSE(RQ3CAAToolsCADDOCProperties::isMultipleValuesParameter("a@=b"));
}

// The object is made once per process: each case runs in a process of its own.
class RQ3CAAToolsPropertiesObjectTest : public KnowledgeTestWorld {
 protected:
  void SetUp() override {
    // In this style the child starts the test program afresh instead of continuing a copy of the
    // parent. An object made by an earlier test in the parent therefore does not exist in the
    // child, and the choice of variant can be observed there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    KnowledgeTestWorld::SetUp();
  }
  // Hands the result from the child to the parent, which matches the child's error output. The
  // flush comes first because _Exit() need not write out buffered streams; it also skips static
  // destructors and exit handlers, so nothing in the shutdown can change the exit code of 0.
  static void report(const std::string& outcome) {
    std::fprintf(stderr, "outcome: %s\n", outcome.c_str());
    std::fflush(stderr);
    std::_Exit(0);
  }
};

TEST_F(RQ3CAAToolsPropertiesObjectTest, TheVariantIsChosenOnceByTheConfiguration) {
  struct Case {
    bool px1;
    const char* outcome;
  };
  for (const Case& c : {Case{false, "Dflt, same after a change"}, Case{true, "PX1, same after a change"}}) {
    // The statement runs in the child, so neither the changed setting nor the object reaches the
    // parent or the next case. The child turns the setting round after the first getInstance() and
    // asks again: the same pointer shows that the configuration is read once, and the dynamic
    // casts tell which variant was made.
    EXPECT_EXIT(
        {
          ENVManager::getInstance()->isPX1Available() = c.px1;
          RQ3CAAToolsCADDOCProperties* first = RQ3CAAToolsCADDOCProperties::getInstance();
          ENVManager::getInstance()->isPX1Available() = !c.px1;
          const bool same = RQ3CAAToolsCADDOCProperties::getInstance() == first;
          std::string kind = dynamic_cast<RQ3CAAToolsCADDOCPropertiesPX1*>(first)    ? "PX1"
                             : dynamic_cast<RQ3CAAToolsCADDOCPropertiesDflt*>(first) ? "Dflt"
                                                                                     : "none";
          report(kind + (same ? ", same after a change" : ", another after a change"));
        },
        ::testing::ExitedWithCode(0), std::string("outcome: ") + c.outcome);
  }
}

}  // namespace
