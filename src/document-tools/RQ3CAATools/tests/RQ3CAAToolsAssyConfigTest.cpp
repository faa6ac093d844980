// The PDM identity of an assembly configuration read from a product's user properties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "RQ3CAAToolsAssyConfig.h"
#include "ToolsTestWorld.h"

namespace {

//   Top.CATProduct
//     Full.1     all four properties
//     File.1     only "KlixAssyConfigFileName"
//     Root.1     "KlixAssyConfigDatasetUID" with an empty value
//     Case.1     the names in other letter case
//     Plain.1    other properties only
class RQ3CAAToolsAssyConfigTest : public ToolsTestWorld {
 protected:
  // Builds the tree drawn above and keeps the opened document in top_ for the helpers. Root.1
  // separates a property that is present but empty from one that is absent, and Case.1 tests
  // whether names are matched exactly.
  void SetUp() override {
    ToolsTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& top = b.product("Top.CATProduct");
    top.instance(b.part("Full.CATPart")
                     .property("KlixAssyConfigItemRevUID", "IR1")
                     .property("KlixAssyConfigDatasetUID", "DS1")
                     .property("KlixAssyConfigNamedRefUID", "NR1")
                     .property("KlixAssyConfigFileName", "Full.CATPart"));
    top.instance(b.part("File.CATPart").property("KlixAssyConfigFileName", "f.CATPart"));
    top.instance(b.part("Root.CATPart").property("KlixAssyConfigDatasetUID", ""));
    top.instance(b.part("Case.CATPart")
                     .property("klixassyconfigdatasetuid", "DS2")
                     .property("KLIXASSYCONFIGFILENAME", "g.CATPart"));
    top.instance(b.part("Plain.CATPart").property("Material", "Steel"));
    b.open(top).build();
    top_ = b.document(top);
  }
  // "answer|item|dataset|named|file"
  std::string identity(const std::string& path) {
    // The outputs start as "x", so an output the call leaves alone shows up in the text. The
    // expected "0||||" therefore also proves that all four are emptied when nothing is found, even
    // for a null product.
    CATUnicodeString item = "x", dataset = "x", named = "x", file = "x";
    const unsigned char answer = RQ3CAAToolsAssyConfig::hasKlixAssyConfigProperty(
        path == "<null>" ? nullptr : catmodel::findProduct(top_, path), item, dataset, named, file);
    // The unsigned char is promoted to int here, so the answer appears as the digit 0 or 1 and not
    // as a raw character.
    return std::to_string(answer) + "|" + text(item) + "|" + text(dataset) + "|" + text(named) + "|" +
           text(file);
  }
  int root(const std::string& path) {
    return RQ3CAAToolsAssyConfig::isAssyConfigRootProduct(
        path == "<null>" ? nullptr : catmodel::findProduct(top_, path));
  }
  CATDocument* top_ = nullptr;
};

// The dataset property alone makes a root: Root.1 counts with an empty value, while File.1 has a
// file name and does not. For the identity one property is enough, so File.1 answers 1 with three
// empty fields.
TEST_F(RQ3CAAToolsAssyConfigTest, TheFourPropertiesAndTheRootOfAConfiguration) {
  const struct {
    const char* path;
    const char* identity;
    int root;
  } cases[] = {
      {"Full.1", "1|IR1|DS1|NR1|Full.CATPart", 1},
      {"File.1", "1||||f.CATPart", 0},
      {"Root.1", "1||||", 1},
      {"Case.1", "0||||", 0},
      {"Plain.1", "0||||", 0},
      {"", "0||||", 0},
      {"<null>", "0||||", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(identity(c.path), c.identity) << c.path;
    EXPECT_EQ(root(c.path), c.root) << c.path;
  }
  // Outside debug mode only the root test writes to the journal.
  EXPECT_EQ(count(xmlJournal(), "Function hasKlixAssyConfigProperty returns"), 0);
  // The seven rows call the root test once each: Full.1 and Root.1 give 1, the other five give 0.
  // The null product is logged as well.
  EXPECT_EQ(count(xmlJournal(), "Function isAssyConfigRootProduct returns 1"), 2);
  EXPECT_EQ(count(xmlJournal(), "Function isAssyConfigRootProduct returns 0"), 5);
  // Debug mode is switched on only after the counts above, so the single journal line expected
  // below comes from this one extra call.
  RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=true");
  identity("File.1");
  EXPECT_EQ(count(xmlJournal(),
                  "Function hasKlixAssyConfigProperty returns 1, o_itemrev_uid=[], "
                  "o_dataset_uid=[], o_named_ref_uid=[], o_file_name=[f.CATPart]"),
            1);
}

}  // namespace
