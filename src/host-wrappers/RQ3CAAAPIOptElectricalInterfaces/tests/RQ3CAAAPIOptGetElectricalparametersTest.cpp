/*
 * Runs the electrical wrapper against products built in a test session, calling it through the
 * function pointer found by name. SetUp makes the session builder and fetches the pointer;
 * harness() then describes one product with parameters, specification attributes and deliberate
 * gaps. The tests compare the returned list entry by entry or as a map, and check that failing
 * calls empty it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "LibLoaderApi.h"
#include "RQ3CAAAPIOptElectricalInterfaces.h"
#include "RQ3HostTest.h"

namespace {

// The entry point as the document tools reach it: the module loaded by name,
// the function looked up by name.
RQ3CAAAPIOptGetElectricalparametersFunction entryPoint() {
  // The module is left loaded, since the returned pointer is called after this function has ended.
  HMODULE module = LoadLibraryW(u"RQ3CAAAPIOptElectricalInterfaces.dll");
  if (!module) return nullptr;
  return reinterpret_cast<RQ3CAAAPIOptGetElectricalparametersFunction>(
      GetProcAddress(module, "RQ3CAAAPIOptGetElectricalparameters"));
}

std::map<std::string, std::string> asMap(const CATListValCATUnicodeString& pairs) {
  std::map<std::string, std::string> m;
  // Walks the 1-based list two entries at a time. The bound i + 1 keeps a last key without a value
  // from being read as a pair.
  for (int i = 1; i + 1 <= pairs.Size(); i += 2) m[pairs[i].ConvertToUTF8()] = pairs[i + 1].ConvertToUTF8();
  return m;
}

class ElectricalParametersTest : public rq3test::HostTest {
 protected:
  // The base class goes first because the builder is given the test's folder. When the assertion
  // fails, the test body does not run, so the tests call function without checking it.
  void SetUp() override {
    rq3test::HostTest::SetUp();
    builder = std::make_unique<catmodel::SessionBuilder>(dir());
    function = entryPoint();
    ASSERT_NE(function, nullptr) << "the module or its function cannot be found by name";
  }

  // A harness whose attributes have every kind the wrapper renders.
  CATIProduct* harness() {
    // The five electrical() entries carry their own value. The nine electricalAttribute() entries
    // are names only, so the wrapper has to look for them among the specification attributes
    // below.
    auto& doc = builder->product("Harness.CATProduct");
    auto& root = doc.root();
    root.electrical("Elec_Length", "Length", "1.25")
        .electrical("Elec_Pins", "Integer", "3")
        .electrical("Elec_Routed", "Boolean", "true")
        .electrical("Elec_Ratio", "Real", "1.5")
        .electrical("Elec_Label", "String", "A\r\nB\tC")
        .electricalAttribute("Elec_Name")
        .electricalAttribute("Elec_Diameter")
        .electricalAttribute("Elec_Slack_Factor")
        .electricalAttribute("Elec_Active")
        .electricalAttribute("Elec_Count")
        .electricalAttribute("Elec_Unset")
        .electricalAttribute("Elec_Missing")
        .electricalAttribute("Elec_Bend_Radius")
        .electricalAttribute("Elec_Spare");
    // "Elec_Missing" gets no attribute here, while "Elec_Unset" and "Elec_Spare" exist without a
    // value. These three must not appear in the result.
    root.attributes()
        .attribute("Elec_Name", "W1\nW2\x1A")
        .attribute("Elec_Diameter", 0.004)
        .attribute("Elec_Slack_Factor", 0.25)
        .attribute("Elec_Active", true)
        .attribute("Elec_Count", 7)
        .unsetAttribute("Elec_Unset", 18)
        .parameter("Elec_Bend_Radius", "Length", "0.01")
        .unsetParameter("Elec_Spare", "Length");
    // The product can be looked up only after the session has been built.
    builder->build();
    return catmodel::findProduct(builder->document(doc), "");
  }

  // Made in SetUp, once the test's folder exists.
  std::unique_ptr<catmodel::SessionBuilder> builder;
  RQ3CAAAPIOptGetElectricalparametersFunction function = nullptr;
};

TEST_F(ElectricalParametersTest, AttributesBecomeKeyAndValuePairsInTheHostsOrder) {
  CATIProduct* product = harness();
  ASSERT_NE(product, nullptr);
  CATListValCATUnicodeString pairs;
  pairs.Append("stale");
  EXPECT_EQ(function(product, &pairs), S_OK);
  // Fourteen names are listed and three have no value, which leaves eleven pairs, or 22 entries.
  const char* const expected[] = {
      "CATIAElec_Length",   "1250mm", "CATIAElec_Pins",         "3",         "CATIAElec_Routed", "1",
      "CATIAElec_Ratio",    "1.5",    "CATIAElec_Label",        "A@=@B#=#C", "CATIAElec_Name",   "W1@=@W2_",
      "CATIAElec_Diameter", "4mm",    "CATIAElec_Slack_Factor", "0.25",      "CATIAElec_Active", "1",
      "CATIAElec_Count",    "7",      "CATIAElec_Bend_Radius",  "10mm",
  };
  // Stops the test on a wrong size, so the loop never indexes past the end of either list.
  ASSERT_EQ(pairs.Size(), static_cast<int>(sizeof expected / sizeof *expected));
  for (int i = 0; i < pairs.Size(); ++i)
    EXPECT_EQ(pairs[i + 1].ConvertToUTF8(), expected[i]) << "entry " << i + 1;
}

TEST_F(ElectricalParametersTest, NumbersKeepAPointUnderACommaLocale) {
  CATIProduct* product = harness();
  ASSERT_NE(product, nullptr);
  // Set after the harness is built and in force until the test ends, so the wrapper's call runs
  // under the comma locale.
  rq3test::ScopedCommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale that writes a comma";
  CATListValCATUnicodeString pairs;
  EXPECT_EQ(function(product, &pairs), S_OK);
  auto values = asMap(pairs);
  // The three values take different routes: a real parameter, a real attribute without a unit, and
  // a real attribute written in a unit.
  EXPECT_EQ(values["CATIAElec_Ratio"], "1.5");
  EXPECT_EQ(values["CATIAElec_Slack_Factor"], "0.25");
  EXPECT_EQ(values["CATIAElec_Diameter"], "4mm");
}

TEST_F(ElectricalParametersTest, AProductWithoutElectricalAttributesFails) {
  auto& doc = builder->product("Plain.CATProduct");
  builder->build();
  CATListValCATUnicodeString pairs;
  // An entry put in beforehand shows that the list is emptied even though the call fails.
  pairs.Append("stale");
  EXPECT_EQ(function(catmodel::findProduct(builder->document(doc), ""), &pairs), E_FAIL);
  EXPECT_EQ(pairs.Size(), 0);
  EXPECT_EQ(function(nullptr, &pairs), E_FAIL);
}

TEST_F(ElectricalParametersTest, TheSpecificationAccessIsNeededToo) {
  CATIProduct* product = harness();
  ASSERT_NE(product, nullptr);
  // The product keeps its electrical attributes, so the failure can come only from the refused
  // interface.
  catmodel::refuseInterface(product, "CATISpecAttrAccess");
  CATListValCATUnicodeString pairs;
  EXPECT_EQ(function(product, &pairs), E_FAIL);
  EXPECT_EQ(pairs.Size(), 0);
}

}  // namespace
