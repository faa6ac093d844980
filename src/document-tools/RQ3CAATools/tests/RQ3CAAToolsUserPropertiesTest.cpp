// User properties of a product's reference written by the PDM side: updated by
// exact name, created when the configuration asks for it, removed, and their
// access changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CATIProduct.h"
#include "KnowledgeTestWorld.h"
#include "PROCManager.h"
#include "RQ3CAAToolsCommon.h"

namespace {

// Errors are looked up by class-qualified method name, so the tests append the method under test
// to this prefix.
const std::string kContext = "RQ3CAAToolsCommon::";

//   Bolt.CATPart with user properties Material, Revision, Count, QOF_ItemRevName, QOF_DatasetUid;
//   Top.CATProduct: Bolt.1, Nut.1 (Nut.CATPart without user properties)
class RQ3CAAToolsUserPropertiesTest : public KnowledgeTestWorld {
 protected:
  // The base set-up runs first because the builder needs the folder that cad() names. Bolt.CATPart
  // carries the five properties in the order the tests expect them back, while Nut.CATPart has
  // none, which gives a reference where a property list has to be started. The root document is
  // asked for once build() has run.
  void SetUp() override {
    KnowledgeTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart");
    bolt.property("Material", "Steel")
        .property("Revision", "A")
        .property("Count", 3)
        .property("QOF_ItemRevName", "r")
        .property("QOF_DatasetUid", "d");
    auto& top = b.product("Top.CATProduct");
    top.instance(bolt);
    top.instance(b.part("Nut.CATPart"));
    b.open(top).build();
    top_ = b.document(top);
  }
  // Resolves an instance path such as "Bolt.1" from the root product. The tools are handed the
  // instance, while properties() reads the result from the part's own document, so the two
  // together show that the reference was written.
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  CATDocument* part(const std::string& file) { return catmodel::findDocument((cad() + "/" + file).c_str()); }
  // "<short name>|<type>|<shown>[|a<access>]" of each user property of the part.
  std::vector<std::string> properties(const std::string& file) {
    // The parameter list also holds lines that are not user properties. A line counts when it
    // contains \Properties\, which is 12 characters long, so cut + 12 starts right behind it and
    // leaves for example "Material|String|Steel". List order is kept, and the tests rely on it.
    std::vector<std::string> out;
    for (const std::string& line : parameters(part(file))) {
      const size_t cut = line.find("\\Properties\\");
      if (cut != std::string::npos) out.push_back(line.substr(cut + 12));
    }
    return out;
  }
  // The three vectors are parallel: entry i of each gives the name, the value and the type code of
  // one property. The tests use the codes s, i, b and d, which come back as String, Integer,
  // Boolean and Real.
  HRESULT write(CATIProduct* product, const std::vector<std::string>& names,
                const std::vector<std::string>& values, const std::vector<std::string>& types) {
    return tools.setUserProperties(product, texts(names), texts(values), texts(types));
  }

  RQ3CAAToolsCommon tools;
  CATDocument* top_ = nullptr;
};

TEST_F(RQ3CAAToolsUserPropertiesTest, PropertiesAreUpdatedByExactNameAndCreatedWhenConfigured) {
  createMissing(false);
  // "material" differs from "Material" in case alone. With creation off it matches nothing and is
  // passed over, and the call still returns S_OK.
  EXPECT_EQ(write(at("Bolt.1"), {"Material", "Count", "material"}, {"Aluminium", "7", "x"}, {"s", "i", "s"}),
            S_OK);
  // The whole list is compared, so a property created by mistake or a changed order fails here as
  // well as a wrong value.
  EXPECT_EQ(properties("Bolt.CATPart"),
            (std::vector<std::string>{"Material|String|Aluminium", "Revision|String|A", "Count|Integer|7",
                                      "QOF_ItemRevName|String|r", "QOF_DatasetUid|String|d"}));

  // Created: a name in another letter case is another name; read-only when configured.
  createMissing(true);
  // Of the three names written next, Released alone is listed, so it is the one expected with the
  // access suffix a1.
  ENVManagerTestPeer::list("CATIA_set_readonly_properties_on_create", {"Released"});
  EXPECT_EQ(write(at("Bolt.1"), {"material", "Released", "Mass"}, {"x", "1", "0.5"}, {"s", "b", "d"}), S_OK);
  const std::vector<std::string> created{"material|String|x", "Released|Boolean|true|a1", "Mass|Real|0.5"};
  std::vector<std::string> got = properties("Bolt.CATPart");
  // New properties are appended behind the five existing ones, in the order written, so the last
  // three entries are the created ones. The Boolean given as "1" reads back as true.
  EXPECT_EQ(std::vector<std::string>(got.end() - 3, got.end()), created);

  // A reference without user properties gets its publisher.
  EXPECT_EQ(write(at("Nut.1"), {"Material"}, {"Brass"}, {"s"}), S_OK);
  EXPECT_EQ(properties("Nut.CATPart"), std::vector<std::string>{"Material|String|Brass"});
  // Empty lists are valid input and succeed without writing a property.
  EXPECT_EQ(write(at("Nut.1"), {}, {}, {}), S_OK);
}

TEST_F(RQ3CAAToolsUserPropertiesTest, AnOemNameIsNotCreatedWhileTheCommandLeavesThemAlone) {
  createMissing(true);
  // The command is set on the shared PROCManager instance and is not an argument of write(), so
  // the same call can give another result after setCommand.
  PROCManager::getInstance()->setCommand(1);
  EXPECT_EQ(write(at("Bolt.1"), {"OEM_Colour", "Material"}, {"red", "Iron"}, {"s", "s"}), S_OK);
  // Creation is switched on, yet the count stays at five: OEM_Colour was skipped without turning
  // the call into a failure.
  EXPECT_EQ(properties("Bolt.CATPart").size(), 5u);
  PROCManager::getInstance()->setCommand(5);
  // The same name is now created under command 5, which shows that the command, not the name
  // alone, decided the first result.
  EXPECT_EQ(write(at("Bolt.1"), {"OEM_Colour"}, {"red"}, {"s"}), S_OK);
  EXPECT_EQ(properties("Bolt.CATPart").back(), "OEM_Colour|String|red");
}

TEST_F(RQ3CAAToolsUserPropertiesTest, WritingReportsWhatIsMissing) {
  struct Case {
    const char* argument;
    int code;
    // A function rather than a pointer, so that a case's fault is set when its turn comes and not
    // while the table is being built.
    std::function<CATIProduct*()> product;
  };
  const std::vector<Case> cases = {
      {"ipi_catiproduct", 9001, [] { return nullptr; }},
      {"pi_cati_prd_properties", 9002,
       [&] {
         catmodel::refuseInterface(at("Bolt.1"), "CATIPrdProperties");
         return at("Bolt.1");
       }},
      {"pi_catiparmpublisher", 9002,
       [&] {
         // This case takes Nut.1 because Bolt.1 still refuses its interface from the case before,
         // and the call would stop there before reaching GetUserProperties.
         catmodel::failCall(at("Nut.1"), "GetUserProperties");
         return at("Nut.1");
       }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write(c.product(), {"Material"}, {"x"}, {"s"}), E_FAIL) << c.argument;
    // Exactly one record is expected, carrying the name of the object that was missing: 9001 for
    // the null argument, 9002 for the two objects that could not be obtained from the product.
    EXPECT_EQ(errors(kContext + "setUserProperties", c.code, c.argument), 1) << c.argument;
  }
}

TEST_F(RQ3CAAToolsUserPropertiesTest, PropertiesAreRemovedByShortName) {
  EXPECT_EQ(tools.RemoveProperty(at("Bolt.1"), "Count"), S_OK);
  // Names are compared with their case, so "count" finds nothing, and a property that is not there
  // still gives S_OK.
  EXPECT_EQ(tools.RemoveProperty(at("Bolt.1"), "count"), S_OK);
  EXPECT_EQ(tools.removeQOFProperties(at("Bolt.1")), S_OK);
  EXPECT_EQ(properties("Bolt.CATPart"),
            (std::vector<std::string>{"Material|String|Steel", "Revision|String|A"}));
  EXPECT_EQ(count(xmlJournal(), "parameter removed [Count]"), 1);
  // The search text stops after QOF_, so it matches the lines of both removed properties,
  // QOF_ItemRevName and QOF_DatasetUid.
  EXPECT_EQ(count(xmlJournal(), "QOF parameter removed [QOF_"), 2);

  RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=true");
  // Count was removed above, so this call takes the path of a name that is not found.
  EXPECT_EQ(tools.RemoveProperty(at("Bolt.1"), "Count"), S_OK);
  EXPECT_EQ(count(xmlJournal(), "parameter to remove not found [Count]"), 1);
  // Missing objects are reported, never a failure of the call.
  EXPECT_EQ(tools.RemoveProperty(nullptr, "Count"), S_OK);
  EXPECT_EQ(errors(kContext + "RemoveProperty", 9001, "pi_cati_prd_properties"), 1);
  // The fault stops the method before it has a list to go through. It reports 9002 and returns
  // S_OK, unlike setUserProperties, which returns E_FAIL for the same fault.
  catmodel::failCall(at("Bolt.1"), "GetUserProperties");
  EXPECT_EQ(tools.removeQOFProperties(at("Bolt.1")), S_OK);
  EXPECT_EQ(errors(kContext + "removeQOFProperties", 9002, "pi_catiparmpublisher"), 1);
}

TEST_F(RQ3CAAToolsUserPropertiesTest, TheAccessOfTheFirstPropertyHoldingTheNameChanges) {
  struct Case {
    const char* name;
    int mode;
    const char* changed;  // the first property listed whose record changes
  };
  // The name is a part of the property name: "Rev" finds Revision. Mode 0 shows as a1, mode 2 as
  // a4 and mode 1 as no suffix. The order matters, since the third case starts from the a4 that
  // the second left on Material and takes it away again.
  for (const Case& c : {Case{"Rev", 0, "Revision|String|A|a1"}, Case{"Mat", 2, "Material|String|Steel|a4"},
                        Case{"Mat", 1, "Material|String|Steel"}}) {
    EXPECT_EQ(tools.changePropertyAccess(at("Bolt.1"), c.name, c.mode), S_OK) << c.name;
    bool found = false;
    for (const std::string& p : properties("Bolt.CATPart")) found = found || p == c.changed;
    EXPECT_TRUE(found) << c.changed;
  }
  // Only the first one: "QOF_" matches two.
  EXPECT_EQ(tools.changePropertyAccess(at("Bolt.1"), "QOF_", 0), S_OK);
  // Indexes 3 and 4 are the two QOF_ properties in list order. The first gets a1 and the second
  // keeps its record without a suffix.
  EXPECT_EQ(properties("Bolt.CATPart")[3], "QOF_ItemRevName|String|r|a1");
  EXPECT_EQ(properties("Bolt.CATPart")[4], "QOF_DatasetUid|String|d");
  // An unknown mode is reported for each property holding the name.
  EXPECT_EQ(tools.changePropertyAccess(at("Bolt.1"), "QOF_", 7), S_OK);
  EXPECT_EQ(errors(kContext + "changePropertyAccess", 9004, "user_access_mode is unknown"), 2);

  // A null product is reported but gives S_OK, whereas the two faults below, met on a valid
  // product, give E_FAIL.
  EXPECT_EQ(tools.changePropertyAccess(nullptr, "Rev", 0), S_OK);
  EXPECT_EQ(errors(kContext + "changePropertyAccess", 9001, "ipi_product"), 1);
  catmodel::failCall(at("Bolt.1"), "get_UserRefProperties");
  EXPECT_EQ(tools.changePropertyAccess(at("Bolt.1"), "Rev", 0), E_FAIL);
  EXPECT_EQ(count(xmlJournal(), "pi_catia_parameters = null"), 1);
  // This refusal comes last because get_UserRefProperties is called on the CATIAProduct interface:
  // refused earlier, it would have hidden the fault tested above.
  catmodel::refuseInterface(at("Bolt.1"), "CATIAProduct");
  EXPECT_EQ(tools.changePropertyAccess(at("Bolt.1"), "Rev", 0), E_FAIL);
  EXPECT_EQ(errors(kContext + "changePropertyAccess", 9001, "pi_catia_prod"), 1);
}

}  // namespace
