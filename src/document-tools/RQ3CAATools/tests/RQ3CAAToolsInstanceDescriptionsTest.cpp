// Instance descriptions: the integration's key line rewritten by the save for
// each key and with or without the update flag, descriptions cleaned of the
// integration's lines, the secondary-part mark, the one-line escapes, and
// where a description is read and written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "KnowledgeTestWorld.h"
#include "RQ3CAAToolsCommon.h"

namespace {

// Errors are logged under the full method name, so the tests add the bare name to this prefix when
// they count them.
const std::string kContext = "RQ3CAAToolsCommon::";

//   Top.CATProduct: Bolt.1, Sub.1 (Sub.CATProduct: Bolt.1 "inner"), Frame.1 (component): Pin.1
class RQ3CAAToolsInstanceDescriptionsTest : public KnowledgeTestWorld {
 protected:
  // Bolt is used twice, once in Top and once in Sub, and both instances are called Bolt.1. Only
  // the one in Sub starts with a description, so a lookup that lands in the wrong document shows
  // up in the text.
  void SetUp() override {
    KnowledgeTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart");
    auto& sub = b.product("Sub.CATProduct");
    sub.instance(bolt).description("inner");
    auto& top = b.product("Top.CATProduct");
    top.instance(bolt);
    top.instance(sub);
    top.component("Frame").instance(b.part("Pin.CATPart"));
    b.open(top).build();
    top_ = b.document(top);
    sub_ = b.document(sub);
  }
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  // Reads the description straight from the product's own interface, past the tools, so that a
  // test does not check the tools against themselves. put() writes in the same direct way.
  static std::string own(CATIProduct* product) {
    CATUnicodeString description;
    CATIPrdProperties_var(CATBaseUnknown_var(product))->GetDescriptionInst(description);
    return text(description);
  }
  static void put(CATIProduct* product, const std::string& description) {
    CATIPrdProperties_var(CATBaseUnknown_var(product))->SetDescriptionInst(unicode(description));
  }
  // Passes a single property through the general method, which takes names and values as two
  // parallel lists.
  HRESULT save(CATIProduct* product, const std::string& value, unsigned char updateFlag) {
    return tools.setInstanceProperties(product, texts({"DescriptionInst"}), texts({value}), updateFlag);
  }

  RQ3CAAToolsCommon tools;
  CATDocument* top_ = nullptr;
  CATDocument* sub_ = nullptr;
};

TEST_F(RQ3CAAToolsInstanceDescriptionsTest, TheSaveRewritesTheKeyLineByItsRules) {
  struct Case {
    const char* before;
    const char* value;
    unsigned char update;
    const char* after;
  };
  // If the first line is one of the integration's lines it is replaced, otherwise the new key goes
  // in front and the old text moves down. The prefix is added unless the value has it already: "Y"
  // and "TAVO_ID_Y" give the same line. For "Context TAVO_ID_X\nnote" the context word goes first,
  // the key line is then replaced, and "TAVO_ID_Y\nnote" remains. An identity equal but for case
  // is left as written, and a broken instance does not overwrite a secondary-part mark.
  const std::vector<Case> cases = {
      // The identity, update flag clear.
      {"", "X", 0, "TAVO_ID_X"},
      {"TAVO_ID_X", "X", 0, "TAVO_ID_X"},
      {"tavo_id_x", "X", 0, "tavo_id_x"},
      {"TAVO_ID_X", "Y", 0, "TAVO_ID_Y"},
      {"note", "Y", 0, "TAVO_ID_Y\nnote"},
      {"TAVO_ID_X\nnote\nmore", "Y", 0, "TAVO_ID_Y\nnote\nmore"},
      {"note\nmore", "Y", 0, "TAVO_ID_Y\nnote\nmore"},
      {"Context TAVO_ID_X\nnote", "Y", 0, "TAVO_ID_Y\nnote"},
      {"Context\nTAVO_ID_X\nnote", "Y", 0, "TAVO_ID_Y\nnote"},
      {"Context\r\nTAVO_ID_X\r\nnote", "Y", 0, "TAVO_ID_Y\nnote"},
      // Only the first line's context word, in its two forms, is taken off.
      {"context tavo_id_x\nnote", "Y", 0, "TAVO_ID_Y\ntavo_id_x\nnote"},
      {"context\nnote", "Y", 0, "TAVO_ID_Y\ncontext\nnote"},
      {"Contexts\nnote", "Y", 0, "TAVO_ID_Y\nContexts\nnote"},
      {"note\nContext", "Y", 0, "TAVO_ID_Y\nnote\nContext"},
      // The value comes with the one-line escapes.
      {"", "X@=@Z", 0, "TAVO_ID_X\nZ"},
      // A broken instance.
      {"", "BrokenIcon", 0, "BrokenIcon"},
      {"TAVO_ID_X\nnote", "BrokenIcon", 0, "BrokenIcon\nnote"},
      {"TAVO_ID_X", "BrokenIcon", 0, "BrokenIcon"},
      {"note", "BrokenIcon", 0, "BrokenIcon\nnote"},
      {"BrokenIcon\nnote", "BrokenIcon", 0, "BrokenIcon\nnote"},
      {"SecondaryPart\nnote", "BrokenIcon", 1, "SecondaryPart\nnote"},
      // An empty value clears the key.
      {"TAVO_ID_X", "", 0, ""},
      {"TAVO_ID_X\nnote", "", 0, "note"},
      {"BrokenIcon\nnote", "", 1, "note"},
      {"note\nmore", "", 0, "note\nmore"},
      // The update flag: the identity replaces the marks.
      {"BrokenIcon\nTAVO_ID_X", "Y", 1, "TAVO_ID_Y"},
      {"BrokenIcon", "Y", 1, "TAVO_ID_Y"},
      {"IgnoreNode\nnote", "Y", 1, "TAVO_ID_Y\nnote"},
      {"", "Y", 1, "TAVO_ID_Y"},
      {"TAVO_ID_X\nnote", "Y", 1, "TAVO_ID_Y\nnote"},
      {"note", "TAVO_ID_Y", 1, "TAVO_ID_Y\nnote"},
      {"TAVO_ID_X", "Y", 1, "TAVO_ID_Y"},
  };
  for (const Case& c : cases) {
    // Each row starts from a written description, so the rows do not depend on their order.
    put(at("Bolt.1"), c.before);
    EXPECT_EQ(save(at("Bolt.1"), c.value, c.update), S_OK) << c.before << " / " << c.value;
    EXPECT_EQ(own(at("Bolt.1")), c.after) << c.before << " / " << c.value << " / " << int(c.update);
  }
  // Both journal forms must occur, since the table has rows with and without an old description.
  // The checks ask for at least one, so rows can be added freely.
  EXPECT_GE(count(xmlJournal(), "Old instance description = ["), 1);
  EXPECT_GE(count(xmlJournal(), "Old instance description was empty"), 1);
}

TEST_F(RQ3CAAToolsInstanceDescriptionsTest, InstancePropertiesRenameIgnoreOthersAndReportWhatIsMissing) {
  // The unknown property in the middle is skipped without an error, and the one behind it is still
  // applied. The rename takes effect at once, so the instance has to be looked up as Bolt.7 from
  // here on.
  EXPECT_EQ(tools.setInstanceProperties(at("Bolt.1"), texts({"InstanceName", "Colour", "DescriptionInst"}),
                                        texts({"Bolt.7", "red", "X"}), 0),
            S_OK);
  CATUnicodeString name;
  at("Bolt.7")->GetPrdInstanceName(name);
  EXPECT_EQ(text(name), "Bolt.7");
  EXPECT_EQ(own(at("Bolt.7")), "TAVO_ID_X");
  // A name the father has already is refused by the host: its result is the result.
  EXPECT_EQ(tools.setInstanceProperties(at("Bolt.7"), texts({"InstanceName"}), texts({"Sub.1"}), 0), E_FAIL);

  // The logged codes follow the kind of failure: 9001 for a null argument, 9002 for an interface
  // or father that cannot be obtained. 9003, in the tests below, stands with a host call that
  // returned an error.
  EXPECT_EQ(save(nullptr, "X", 0), E_FAIL);
  EXPECT_EQ(errors(kContext + "setInstanceProperties", 9001, "ipi_catiproduct"), 1);
  catmodel::refuseInterface(at("Bolt.7"), "CATIPrdProperties");
  EXPECT_EQ(save(at("Bolt.7"), "Y", 0), E_FAIL);
  EXPECT_EQ(errors(kContext + "setInstanceProperties", 9002, "pi_cati_prd_properties"), 1);
  // An update needs the father; the description is written already.
  put(at(""), "note");
  // The failing result does not mean that nothing changed: the key line is rewritten before the
  // father is asked for, and it stays.
  EXPECT_EQ(save(at(""), "Y", 1), E_FAIL);
  EXPECT_EQ(errors(kContext + "setInstanceProperties", 9002, "pi_parent_product"), 1);
  EXPECT_EQ(own(at("")), "TAVO_ID_Y\nnote");
}

TEST_F(RQ3CAAToolsInstanceDescriptionsTest, AnUpdateBelowAComponentCleansTheInstanceInTheComponent) {
  // Below the component the instance in the component's reference is the same
  // instance: the update leaves it with the user's lines only.
  put(at("Frame.1/Pin.1"), "TAVO_ID_X\nVUTR_ID_v\nnote");
  // The save first puts TAVO_ID_Y in place of TAVO_ID_X, then the cleaning takes off that line and
  // the VUTR_ID line behind it. Only "note" is left, so the new identity does not remain on this
  // instance.
  EXPECT_EQ(save(at("Frame.1/Pin.1"), "Y", 1), S_OK);
  EXPECT_EQ(own(at("Frame.1/Pin.1")), "note");
  // Without the update flag, and below a reference, nothing is cleaned.
  EXPECT_EQ(save(at("Frame.1/Pin.1"), "Y", 0), S_OK);
  EXPECT_EQ(own(at("Frame.1/Pin.1")), "TAVO_ID_Y\nnote");
  put(at("Bolt.1"), "TAVO_ID_X\nVUTR_ID_v");
  EXPECT_EQ(save(at("Bolt.1"), "Y", 1), S_OK);
  // Bolt.1 hangs directly below a reference, so only the key line is replaced and the VUTR_ID line
  // survives the update.
  EXPECT_EQ(own(at("Bolt.1")), "TAVO_ID_Y\nVUTR_ID_v");
  // A cleaning that fails leaves the result as it was.
  CATIProduct* relative = nullptr;
  // Fetches the instance as seen from the component's reference, the one the update cleans, to
  // make its write fail. The pointer comes counted and is released once the failure is set up.
  tools.getInstanceOfInContext(at("Frame.1/Pin.1"), at("Frame.1")->GetReferenceProduct(), relative);
  ASSERT_NE(relative, nullptr);
  catmodel::failCall(relative, "SetDescriptionInst");
  relative->Release();
  // The save still succeeds because its main write is done. The Z line stays in the description,
  // which shows that the cleaning did not happen, and the journal records it.
  EXPECT_EQ(save(at("Frame.1/Pin.1"), "Z", 1), S_OK);
  EXPECT_EQ(own(at("Frame.1/Pin.1")), "TAVO_ID_Z\nnote");
  EXPECT_EQ(count(xmlJournal(), "Impossible to update instance description for relative occurrence"), 1);
}

TEST_F(RQ3CAAToolsInstanceDescriptionsTest, CleaningKeepsOnlyTheUsersLines) {
  struct Case {
    const char* before;
    const char* after;
  };
  // The first line goes if it is exactly one of the integration's lines, then one VUTR_ID line
  // directly behind it. In "TAVO_ID_X\na\nVUTR_ID_v" the user's line stands between, so the last
  // line stays; of two VUTR_ID lines only the first goes. Matching is by case and by whole line
  // for the marks, so "tavo_id_x" and "SecondaryPart x" count as the user's text. Blank lines
  // inside the user's text are kept, and CRLF comes back as LF in the cleaned result.
  const std::vector<Case> cases = {
      {"TAVO_ID_X\r\nVUTR_ID_v\r\na\r\nb", "a\nb"},
      {"single", "single"},
      {"TAVO_ID_X\na\nVUTR_ID_v", "a\nVUTR_ID_v"},
      {"Context TAVO_ID_X\nVUTR_ID_v\na", "a"},
      {"VUTR_ID_v\nVUTR_ID_w\na", "VUTR_ID_w\na"},
      {"BrokenIcon\n\na", "a"},
      {"IgnoreNode", ""},
      {"SecondaryPart\na", "a"},
      {"SecondaryPart x\na", "SecondaryPart x\na"},
      {"tavo_id_x\na", "tavo_id_x\na"},
      {"a\n\nb\n", "a\n\nb\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // The description is changed in place, so each row needs its own copy.
    CATUnicodeString description = unicode(c.before);
    EXPECT_EQ(tools.cleanInstanceDescription(description), S_OK);
    EXPECT_EQ(text(description), c.after) << c.before;
  }
}

TEST_F(RQ3CAAToolsInstanceDescriptionsTest, TheRelativeOccurrenceUnderAComponentIsCleaned) {
  put(at("Frame.1/Pin.1"), "TAVO_ID_X\nnote");
  EXPECT_EQ(tools.cleanDescriptionForRelativeOccUnderComponent(at("Frame.1/Pin.1")), S_OK);
  EXPECT_EQ(own(at("Frame.1/Pin.1")), "note");
  // An empty description is not written.
  put(at("Frame.1/Pin.1"), "");
  // With writing made to fail, S_OK can only mean that no write was tried for the empty
  // description.
  catmodel::failCall(at("Frame.1/Pin.1"), "SetDescriptionInst");
  EXPECT_EQ(tools.cleanDescriptionForRelativeOccUnderComponent(at("Frame.1/Pin.1")), S_OK);
  put(at("Bolt.1"), "x");
  EXPECT_EQ(tools.cleanDescriptionForRelativeOccUnderComponent(at("Frame.1/Pin.1")), S_OK);

  struct Case {
    CATIProduct* product;
    int code;
    const char* argument;
  };
  put(at("Bolt.1"), "TAVO_ID_X\nnote");
  // The failure is set up after the put, which uses the same host call. The text needs cleaning,
  // so the method has to try the write and run into it.
  catmodel::failCall(at("Bolt.1"), "SetDescriptionInst");
  // One row for each step that can fail, in the order in which the method reaches them: the
  // argument, the father, the write. The root product serves as the product without a father.
  for (const Case& c : {Case{nullptr, 9001, "ipi_catiproduct"}, Case{at(""), 9002, "pi_parent_product"},
                        Case{at("Bolt.1"), 9003, "SetDescriptionInst"}}) {
    EXPECT_EQ(tools.cleanDescriptionForRelativeOccUnderComponent(c.product), E_FAIL) << c.argument;
    EXPECT_EQ(errors(kContext + "cleanDescriptionForRelativeOccUnderComponent", c.code, c.argument), 1)
        << c.argument;
  }
}

TEST_F(RQ3CAAToolsInstanceDescriptionsTest, TheSecondaryPartMarkIsTheFirstLineOnce) {
  struct Case {
    const char* before;
    const char* after;
  };
  // Only the first line counts as the mark, so "note\nSecondaryPart" gets a second one in front.
  // The ignore mark works from any line: "a\nIgnoreNode" is left untouched.
  for (const Case& c :
       {Case{"", "SecondaryPart"}, Case{"note", "SecondaryPart\nnote"},
        Case{"SecondaryPart\nnote", "SecondaryPart\nnote"}, Case{"a\nIgnoreNode", "a\nIgnoreNode"},
        Case{"note\nSecondaryPart", "SecondaryPart\nnote\nSecondaryPart"}}) {
    put(at("Bolt.1"), c.before);
    EXPECT_EQ(tools.addSecondaryPartInInstanceDescription(at("Bolt.1")), S_OK) << c.before;
    // The second call must find the mark of the first and change nothing, or the text would start
    // with two marks.
    EXPECT_EQ(tools.addSecondaryPartInInstanceDescription(at("Bolt.1")), S_OK) << c.before;
    EXPECT_EQ(own(at("Bolt.1")), c.after) << c.before;
  }
  // One row has the ignore mark and each row makes two calls, hence two messages.
  EXPECT_EQ(count(xmlJournal(), "It is an ignore node, instance description will not be updated"), 2);

  EXPECT_EQ(tools.addSecondaryPartInInstanceDescription(nullptr), E_FAIL);
  // The description is emptied first so that the mark is missing and the method has to write.
  put(at("Bolt.1"), "");
  catmodel::failCall(at("Bolt.1"), "SetDescriptionInst");
  EXPECT_EQ(tools.addSecondaryPartInInstanceDescription(at("Bolt.1")), E_FAIL);
  // The read now fails before the write is reached. The write error is therefore still counted
  // once below, although its failure was set up first.
  catmodel::failCall(at("Bolt.1"), "GetDescriptionInst");
  EXPECT_EQ(tools.addSecondaryPartInInstanceDescription(at("Bolt.1")), E_FAIL);
  const std::string op = kContext + "addSecondaryPartInInstanceDescription";
  EXPECT_EQ(errors(op, 9001, "ipi_cati_product"), 1);
  EXPECT_EQ(errors(op, 9003, "CATIPrdProperties::SetDescriptionInst"), 1);
  EXPECT_EQ(errors(op, 9003, "CATIPrdProperties::GetDescriptionInst"), 1);
}

TEST_F(RQ3CAAToolsInstanceDescriptionsTest, DescriptionsAreWrittenWhereTheyAreRead) {
  // Below an instance, the instance in the father's document.
  EXPECT_EQ(tools.setInstanceDescription(at("Sub.1/Bolt.1"), "written"), S_OK);
  // Reads the text through Sub.CATProduct itself, which proves that the write through Top reached
  // the instance in the father's document and did not stay in Top.
  EXPECT_EQ(own(catmodel::findProduct(sub_, "Bolt.1")), "written");
  CATUnicodeString read;
  EXPECT_EQ(tools.getInstanceDescription(at("Sub.1/Bolt.1"), read), S_OK);
  EXPECT_EQ(text(read), "written");
  EXPECT_EQ(tools.setInstanceDescription(at("Bolt.1"), "first"), S_OK);
  EXPECT_EQ(own(at("Bolt.1")), "first");
  // A root has no instance to write to; a null product is refused.
  EXPECT_EQ(tools.setInstanceDescription(at(""), "x"), E_FAIL);
  EXPECT_EQ(tools.setInstanceDescription(nullptr, "x"), E_INVALIDARG);

  EXPECT_EQ(tools.getProductInstanceDescription(at("Bolt.1"), read), S_OK);
  EXPECT_EQ(text(read), "first");
  // The stale text shows that the output is cleared even when the product is null.
  read = "stale";
  EXPECT_EQ(tools.getProductInstanceDescription(nullptr, read), E_FAIL);
  EXPECT_TRUE(read.IsNull());
  catmodel::failCall(at("Bolt.1"), "GetDescriptionInst");
  EXPECT_EQ(tools.getProductInstanceDescription(at("Bolt.1"), read), E_FAIL);
  const std::string op = kContext + "getProductInstanceDescription";
  EXPECT_EQ(errors(op, 9001, "ipi_cati_product"), 1);
  EXPECT_EQ(errors(op, 9003, "CATIPrdProperties::GetDescriptionInst"), 1);
}

TEST_F(RQ3CAAToolsInstanceDescriptionsTest, AKeptFatherRootGivesTheAnswersOfTheFullLookUp) {
  // Fathers in turn, asked again, and a description written in between: the
  // kept root only spares the look-up of the father's document.
  struct Step {
    const char* path;
    const char* write;  // written before the step, when not null
  };
  // The order is deliberate: the same father twice in a row, then other fathers, then back again,
  // so the kept root is both reused and replaced. The root product, which has no father, comes in
  // between to show that it does not spoil the kept value for the steps behind it.
  const std::vector<Step> steps = {{"Sub.1/Bolt.1", nullptr},   {"Sub.1/Bolt.1", nullptr},
                                   {"Frame.1/Pin.1", nullptr},  {"Bolt.1", nullptr},
                                   {"Sub.1/Bolt.1", "changed"}, {"", nullptr},
                                   {"Frame.1/Pin.1", "pin"},    {"Sub.1/Bolt.1", nullptr}};
  // One object serves the whole loop, since it is the carry-over from step to step that is being
  // tested.
  RQ3CAAToolsFatherRoot kept;
  for (const Step& step : steps) {
    CATIProduct* product = at(step.path);
    if (step.write) {
      // Writes without the kept root, so a text remembered along with it would show up as out of
      // date in the comparison.
      ASSERT_EQ(tools.setInstanceDescription(product, unicode(step.write)), S_OK);
    }
    CATIProduct *expected = nullptr, *got = nullptr;
    bool expectedFirst = false, gotFirst = false;
    CATUnicodeString expectedText, gotText;
    // The call without the kept root is the measure for the one with it: result code, flag, text
    // and instance must all agree.
    const HRESULT expectedRc = tools.getDescribedInstance(product, expected, expectedFirst, expectedText);
    EXPECT_EQ(tools.getDescribedInstance(product, got, gotFirst, gotText, &kept), expectedRc) << step.path;
    EXPECT_EQ(gotFirst, expectedFirst) << step.path;
    EXPECT_EQ(text(gotText), text(expectedText)) << step.path;
    // Stops the test when only one of the two is null, because the block below uses both pointers
    // after checking just one.
    ASSERT_EQ(got == nullptr, expected == nullptr) << step.path;
    if (got) {
      // Compares the objects behind the pointers, since two lookups may return different interface
      // pointers to the same instance. Each lookup gives a counted pointer, so both are released.
      EXPECT_EQ(got->GetImpl(), expected->GetImpl()) << step.path;
      got->Release();
      expected->Release();
    }
  }
  CATIProduct* instance = nullptr;
  bool inFirstParent = false;
  CATUnicodeString read;
  // The text written in the fifth step is still read after three further steps with other fathers
  // in between.
  EXPECT_EQ(tools.getDescribedInstance(at("Sub.1/Bolt.1"), instance, inFirstParent, read, &kept), S_OK);
  EXPECT_TRUE(inFirstParent);
  EXPECT_EQ(text(read), "changed");
  instance->Release();
  EXPECT_EQ(tools.getDescribedInstance(nullptr, instance, inFirstParent, read, &kept), E_INVALIDARG);
}

TEST_F(RQ3CAAToolsInstanceDescriptionsTest, EscapesForOneLineAreUndone) {
  // "@=@" becomes a line break and "#=#" a tab, also at the very end of the text. This is the
  // conversion that turns the saved value "X@=@Z" into two description lines.
  CATUnicodeString value = "a@=@b#=#c@=@";
  EXPECT_EQ(RQ3CAAToolsCommon::replaceCharsForMappings(value), S_OK);
  EXPECT_EQ(text(value), "a\nb\tc\n");
  // The conversion above ran without debug mode, so no trace of the old value may be in the
  // journal yet. That also makes the counts of one below belong to the second conversion alone.
  EXPECT_EQ(count(xmlJournal(), "old value : "), 0);
  RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=true");
  value = "x#=#y";
  RQ3CAAToolsCommon::replaceCharsForMappings(value);
  EXPECT_EQ(count(xmlJournal(), "old value : x#=#y"), 1);
  EXPECT_EQ(count(xmlJournal(), "new value : x\ty"), 1);
}

}  // namespace
