// Product metadata read for the PDM side: user properties, instance
// descriptions and the source file of a design table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATIDesignTable.h"
#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "RQ3CAAToolsCommon.h"
#include "ToolsTestWorld.h"
#include "WinError.h"

namespace {

//   Top.CATProduct (design table "Sizes")
//     Bolt.1 "first"        Bolt.CATPart with user properties
//     Sub.1                 Sub.CATProduct: Bolt.1 "inner"
//     Frame.1 (component)   Pin.1 "pinned"
class RQ3CAAToolsPropertiesTest : public ToolsTestWorld {
 protected:
  void SetUp() override {
    ToolsTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart");
    // Note and Code hold characters that must be replaced when read. The literal for Code is split
    // because a hexadecimal escape takes as many hex digits as follow, and "B" is one of them.
    bolt.property("Material", "Steel")
        .property("Coated", true)
        .property("Spare", false)
        .property("Count", 3)
        .property("Note", "two\nlines\tand a tab")
        .property("Code",
                  "A\x1a"
                  "B");
    // Declared with a type but without a value: both must be missing from the lists read, and each
    // leaves one line in the journal.
    bolt.root().unsetProperty("Finish", "String").unsetProperty("Checked", "Boolean");
    auto& sub = b.product("Sub.CATProduct");
    // The same part sits below Top and below Sub with different descriptions, so a description
    // taken from the wrong instance is noticed, while the user properties must agree.
    sub.instance(bolt).description("inner");
    auto& top = b.product("Top.CATProduct");
    top.instance(bolt).description("first");
    top.instance(sub);
    // Pin.1 lies inside a component, not in a product document of its own, which gives the
    // description lookup a different kind of father to deal with.
    top.component("Frame").instance(b.part("Pin.CATPart")).description("pinned");
    top.designTable("Sizes", cad() + "/Sizes.xls");
    b.open(top).build();
    top_ = b.document(top);
    sub_ = b.document(sub);
  }
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  // The text starts as "stale", so the returned string also shows whether the method emptied it on
  // failure or when there is no description.
  std::string description(CATIProduct* product, HRESULT expected = S_OK) {
    CATUnicodeString text = "stale";
    EXPECT_EQ(tools.getInstanceDescription(product, text), expected);
    return ToolsTestWorld::text(text);
  }

  RQ3CAAToolsCommon tools;
  CATDocument* top_ = nullptr;
  CATDocument* sub_ = nullptr;
};

TEST_F(RQ3CAAToolsPropertiesTest, UserPropertiesWithAValueInPublicationOrder) {
  CATListValCATUnicodeString names, values;
  // Only one list gets an old entry, so the size check below fails if the method appends without
  // clearing first.
  names.Append("stale");
  EXPECT_EQ(tools.getUserProperties(at("Bolt.1"), names, values), S_OK);
  std::vector<std::string> got;
  ASSERT_EQ(names.Size(), values.Size());
  for (int i = 1; i <= names.Size(); ++i) got.push_back(text(names[i]) + "=" + text(values[i]));
  // A line break becomes "@=@", a tab "#=#" and the control character an underscore. Booleans read
  // as "1" and "0", and a false value is still a value, so Spare is listed.
  EXPECT_EQ(got, (std::vector<std::string>{"Material=Steel", "Coated=1", "Spare=0", "Count=3",
                                           "Note=two@=@lines#=#and a tab", "Code=A_B"}));
  EXPECT_EQ(count(xmlJournal(), "This param is not set"), 2);
  // The reference's properties, whatever instance asks.
  CATListValCATUnicodeString again, againValues;
  EXPECT_EQ(tools.getUserProperties(at("Sub.1/Bolt.1"), again, againValues), S_OK);
  EXPECT_EQ(again, names);
}

TEST_F(RQ3CAAToolsPropertiesTest, NoUserPropertiesToRead) {
  CATListValCATUnicodeString names, values;
  names.Append("stale");
  values.Append("stale");
  // A reference that never had user properties has no publisher.
  EXPECT_EQ(tools.getUserProperties(at("Sub.1"), names, values), E_FAIL);
  EXPECT_EQ(names.Size(), 0);
  EXPECT_EQ(values.Size(), 0);
  EXPECT_EQ(tools.getUserProperties(nullptr, names, values), E_FAIL);
  // Bolt.1 has properties and was readable in the test above, so the failure now comes from the
  // refused interface alone.
  catmodel::refuseInterface(at("Bolt.1"), "CATIPrdProperties");
  EXPECT_EQ(tools.getUserProperties(at("Bolt.1"), names, values), E_FAIL);
  EXPECT_EQ(names.Size(), 0);
}

TEST_F(RQ3CAAToolsPropertiesTest, TheDescriptionAsSeenInTheFirstProductParent) {
  EXPECT_EQ(description(at("Bolt.1")), "first");
  EXPECT_EQ(description(at("Sub.1/Bolt.1")), "inner");
  EXPECT_EQ(description(at("Frame.1/Pin.1")), "pinned");
  EXPECT_EQ(description(at("")), "");  // no father
  EXPECT_EQ(description(nullptr, E_INVALIDARG), "");

  // Below an instance the description is read on the instance in the father's document.
  catmodel::refuseInterface(catmodel::findProduct(sub_, "Bolt.1"), "CATIPrdProperties");
  EXPECT_EQ(description(at("Sub.1/Bolt.1"), E_FAIL), "");
  // The same part placed directly below Top is a different instance, so the refusal set on Sub's
  // Bolt.1 does not touch it.
  EXPECT_EQ(description(at("Bolt.1")), "first");
  // The error code of the host's call is passed on unchanged, not turned into a general E_FAIL.
  catmodel::failCall(at("Bolt.1"), "GetDescriptionInst", E_ACCESSDENIED);
  EXPECT_EQ(description(at("Bolt.1"), E_ACCESSDENIED), "");
}

TEST_F(RQ3CAAToolsPropertiesTest, TheDesignTablesFullFileName) {
  CATIDesignTable_var table = CATBaseUnknown_var(catmodel::findDesignTable(top_, "Sizes"));
  ASSERT_NE(table.get(), nullptr);
  CATUnicodeString name = "stale";
  EXPECT_EQ(tools.getDesignTableFullFilename(table, name), S_OK);
  EXPECT_EQ(text(name), cad() + "/Sizes.xls");

  catmodel::failCall(table, "get_FilePath", E_ACCESSDENIED);
  // The name still holds the path from the successful call, so its being null afterwards shows
  // that a failure clears it.
  EXPECT_EQ(tools.getDesignTableFullFilename(table, name), E_ACCESSDENIED);
  EXPECT_TRUE(name.IsNull());
  catmodel::refuseInterface(table, "CATIADesignTable");
  // Filled again because the failure before has already emptied it; otherwise the next check would
  // pass without the method doing anything.
  name = "stale";
  EXPECT_TRUE(FAILED(tools.getDesignTableFullFilename(table, name)));
  EXPECT_TRUE(name.IsNull());
  EXPECT_EQ(tools.getDesignTableFullFilename(nullptr, name), E_FAIL);
}

}  // namespace
