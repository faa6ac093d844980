// The scripting object's methods of products, parameters and properties:
// counts below a product, masks, work modes, flexibility and position,
// parameters and instance properties written from a script, names.
#include <string>
#include <vector>

#include "CATDictionary.h"
#include "CATDocument.h"
#include "CATIABase.h"
#include "CATIAProduct.h"
#include "CATIMovable.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATMathTransformation.h"
#include "CATModelStandIn.h"
#include "CATScriptUtilities.h"
#include "ENVManager.h"
#include "ENVManagerTestPeer.h"
#include "MSKEMaskManager.h"
#include "RQ3CAAToolsInstanceProperty.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3Support.h"
#include "ScriptFactoryTestWorld.h"

namespace {

//   Top.CATProduct
//     A.1          A.CATPart
//     B.1          B.CATProduct: C.1, D.1, E.1 (C, D, E.CATPart)
//   Frames.CATProduct
//     Frame/1      component Frame: Pin.1 (Pin.CATPart)
//   Bracket.CATPart (the scripting object's part): bodies PartBody (Pad.1), Extra (Pocket.1)
class RQ3ECAACATScriptFactoryProductsTest : public scripttest::ScriptFactoryTestWorld {
 protected:
  // A fatal failure in the base set-up leaves only that function, so HasFatalFailure must be asked
  // before the session is touched. The documents are described and opened first, then buildSession
  // runs, and the factory is fetched after it; startServices comes last and is not reached when
  // the factory is null.
  void SetUp() override {
    ScriptFactoryTestWorld::SetUp();
    if (HasFatalFailure()) return;
    auto& top = session().product("Top.CATProduct");
    top.instance(session().part("A.CATPart"), "A.1");
    auto& b = session().product("B.CATProduct");
    // These three instances get no name of their own here; the tests reach them as C.1, D.1 and
    // E.1 and so depend on the default naming.
    for (const char* name : {"C", "D", "E"}) b.instance(session().part(std::string(name) + ".CATPart"));
    top.instance(b, "B.1");
    auto& frames = session().product("Frames.CATProduct");
    frames.component("Frame", "Frame/1").instance(session().part("Pin.CATPart"), "Pin.1");
    session().open(top).open(frames);
    auto& bracket = session().part("Bracket.CATPart");
    bracket.body("PartBody").component("Pad", "Pad.1");
    bracket.body("Extra").component("Pocket", "Pocket.1");
    session().open(bracket);
    buildSession();
    _factory = factoryOf("Bracket.CATPart");
    ASSERT_NE(_factory, nullptr);
    startServices();
  }
  // Runs after a failed SetUp too, so the factory may still be null. Its reference is given back
  // before the base takes the session down. The three classes are removed after each test of the
  // fixture, also after those that never called the mask registration.
  void TearDown() override {
    if (_factory) _factory->Release();
    for (const char* c : {"MSKEFeatExtAccess", "MSKEMaskManager", "MSKEProductMask"})
      CATDictionaryRemoveClass(c);
    ScriptFactoryTestWorld::TearDown();
  }
  // The product at the path below Top (borrowed), and its automation object (counted).
  static CATIProduct* at(const std::string& path) {
    // An empty path gives Top itself, which the counting test uses to start at the root.
    return catmodel::findProduct(document("Top.CATProduct"), path);
  }
  template <class I = CATIAProduct>
  static I* script(const std::string& path) {
    // Gives null both when no product lies at the path and when the product refuses the interface,
    // so callers check one thing only. The result of a successful call is counted and has to be
    // released by the caller.
    CATIProduct* product = at(path);
    void* p = nullptr;
    if (!product || FAILED(product->QueryInterface(I::ClassId(), &p))) return nullptr;
    return static_cast<I*>(p);
  }
  RQ3IACAACATScriptFactory* _factory = nullptr;
};

TEST_F(RQ3ECAACATScriptFactoryProductsTest, TheProductsBelowAProductAreCounted) {
  CATIABase* top = script<CATIABase>("");
  ASSERT_NE(top, nullptr);
  // The product asked about counts itself: B.1 with its three instances gives 4, and Top with A.1
  // and the four of B.1 gives 6.
  CATLONG count = 0;
  EXPECT_EQ(_factory->getNbTotalProducts(top, count), S_OK);
  // Top, A.1, B.1, C.1, D.1, E.1.
  EXPECT_EQ(count, 6);
  top->Release();
  CATIABase* b = script<CATIABase>("B.1");
  EXPECT_EQ(_factory->getNbTotalProducts(b, count), S_OK);
  EXPECT_EQ(count, 4);
  b->Release();

  // Late-bound, as a script calls it, and the capture around the call.
  void* p = nullptr;
  ASSERT_EQ(at("")->QueryInterface(IID_CATIABase, &p), S_OK);
  // The first slot is the product, the second receives the count. Both start empty, so VT_I4 in
  // the second shows that the late-bound call wrote the type as well as the value.
  CATVariant args[2] = {empty(), empty()};
  CATScriptUtilities::BuildVariant(static_cast<CATIABase*>(p), args[0]);
  static_cast<CATIABase*>(p)->Release();
  EXPECT_EQ(_factory->invoke(112, args, 2), S_OK);
  EXPECT_EQ(args[1].vt, VT_I4);
  EXPECT_EQ(args[1].lVal, 6);
  // VariantClear gives back the object reference the first variant holds; for the second, a plain
  // number, it just resets the type.
  for (CATVariant& v : args) VariantClear(&v);
  const std::vector<std::string> lines = capturedLines();
  ASSERT_EQ(lines.size(), 6u);
  // The first 30 characters end at the opening bracket and the last 17 of the next line begin at
  // the comma before the count, so the text in which the product itself is captured is left open.
  EXPECT_EQ(lines[4].substr(0, 30), "112 before getNbTotalProducts(");
  EXPECT_EQ(lines[5].substr(lines[5].size() - 17), ", 6) = 0x00000000") << lines[5];
}

TEST_F(RQ3ECAACATScriptFactoryProductsTest, AMaskWrittenWithoutReplaceKeepsTheNotConfiguredBit) {
  // The mask classes and the start-up feature with its integer attribute must exist before the
  // first mask is written, or setMask has nothing to store it in.
  RQ3CAAMaskImplRegistration();
  catmodel::defineStartup("MSKCatalog.CATfct", "MSK", "MSKExtensionLT", {{"mask", tk_integer}});
  CATIAProduct* a = script("A.1");
  ASSERT_NE(a, nullptr);
  // Without replace the result is the new value with bit 2 taken from the current mask: 6 and 1
  // give 1 + 2 = 3, where bit 4 of the 6 is lost. 0 and 3 give 1, because the bit 2 inside the new
  // value does not count, and 2 and 8 give 10. With replace the value is written as it is, so 6
  // and 1 give 1.
  const struct {
    int current, value;
    bool replace;
    int written;
  } cases[] = {{6, 1, false, 3}, {6, 1, true, 1}, {0, 3, false, 1}, {2, 8, false, 10}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.current) + " " + std::to_string(k.value));
    // The starting mask is written through the tools, past the scripting object, so a case does
    // not depend on what the one before it left behind.
    ASSERT_EQ(RQ3CAAToolsMask::setMask(at("A.1"), k.current, 0), 0);
    EXPECT_EQ(_factory->setMaskValue(a, static_cast<short>(k.value), k.replace ? 1 : 0, 0), S_OK);
    short mask = -1;
    EXPECT_EQ(_factory->getMaskValue(a, mask), S_OK);
    EXPECT_EQ(mask, k.written);
  }
  a->Release();
  // Starts at 5 to show that the failing call still sets its output, to 0.
  short mask = 5;
  EXPECT_EQ(_factory->getMaskValue(nullptr, mask), E_FAIL);
  EXPECT_EQ(mask, 0);
}

TEST_F(RQ3ECAACATScriptFactoryProductsTest, FlexibilityAndPositionOfAnInstance) {
  CATIAProduct* b = script("B.1");
  ASSERT_NE(b, nullptr);
  // The answer is 0 for rigid, 1 for flexible and 5 when it cannot be given. It starts at -1,
  // which is none of them.
  double result = -1;
  EXPECT_EQ(_factory->isFlexible(b, result), S_OK);
  EXPECT_EQ(result, 0);

  // C.1 moves inside B.1, which becomes flexible for it.
  CATIAProduct* c = script("B.1/C.1");
  ASSERT_NE(c, nullptr);
  // Twelve numbers as texts, the way a script passes them: nine for the axes, here unrotated, then
  // the translation at indexes 9 to 11. That is why 10.5 and -2 are looked up at 9 and 11 below.
  const CATUnicodeString moved[] = {"1", "0", "0", "0", "1", "0", "0", "0", "1", "10.5", "0", "-2"};
  CATSafeArrayVariant* position = CATScriptUtilities::BuildSafeArrayVariant(moved, 12);
  EXPECT_EQ(_factory->setInstancePosition(c, *position, result), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(_factory->isFlexible(b, result), S_OK);
  EXPECT_EQ(result, 1);
  CATIMovable* movable = script<CATIMovable>("B.1/C.1");
  CATIMovable* context = script<CATIMovable>("B.1");
  CATMathTransformation placed;
  // The position is read relative to B.1, the frame in which the script's numbers were given, and
  // not relative to Top.
  ASSERT_EQ(movable->GetPosition(placed, context), S_OK);
  double numbers[12];
  placed.GetCoefficients(numbers);
  EXPECT_EQ(numbers[9], 10.5);
  EXPECT_EQ(numbers[11], -2);
  // The same place within 1e-9 moves nothing: the document stays as saved.
  document("B.CATProduct")->SetDirty(FALSE);
  SafeArrayDestroy(position);
  // 10.5000000001 differs from 10.5 by 1e-10, which is below the tolerance of 1e-9.
  const CATUnicodeString same[] = {"1", "0", "0", "0", "1", "0", "0", "0", "1", "10.5000000001", "0", "-2"};
  position = CATScriptUtilities::BuildSafeArrayVariant(same, 12);
  EXPECT_EQ(_factory->setInstancePosition(c, *position, result), S_OK);
  EXPECT_FALSE(document("B.CATProduct")->IsDirty());
  // Fewer than twelve numbers move nothing.
  SafeArrayDestroy(position);
  position = CATScriptUtilities::BuildSafeArrayVariant(same, 11);
  EXPECT_EQ(_factory->setInstancePosition(c, *position, result), S_OK);
  // The call itself still returns S_OK; a script learns of the short array from the 5 alone.
  EXPECT_EQ(result, 5);
  SafeArrayDestroy(position);
  movable->Release();
  context->Release();
  c->Release();

  // The 0 here is the status of setRigid, while the 0 after the next call means rigid. The move
  // above had made B.1 flexible, so this shows the way back.
  EXPECT_EQ(_factory->setRigid(b, result), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(_factory->isFlexible(b, result), S_OK);
  EXPECT_EQ(result, 0);
  b->Release();
  // No flexibility interface.
  EXPECT_EQ(_factory->isFlexible(nullptr, result), S_OK);
  EXPECT_EQ(result, 5);
  EXPECT_EQ(_factory->setRigid(nullptr, result), S_OK);
  EXPECT_EQ(result, 5);
}

TEST_F(RQ3ECAACATScriptFactoryProductsTest, NamesAndWorkModes) {
  // A component's name keeps its slash as "%=%"; an instance of a document keeps it.
  CATListValCATBaseUnknown_var* children =
      catmodel::findProduct(document("Frames.CATProduct"), "")->GetChildren("CATIProduct");
  ASSERT_TRUE(children && children->Size() == 1);
  void* p = nullptr;
  // The list counts from 1, so this is its first and only element. The interface is asked for
  // before the list is deleted, and the counted reference it gives keeps the component usable
  // afterwards.
  ASSERT_EQ(static_cast<CATBaseUnknown*>((*children)[1])->QueryInterface(IID_CATIAProduct, &p), S_OK);
  delete children;
  CATIAProduct* frame = static_cast<CATIAProduct*>(p);
  ASSERT_NE(frame, nullptr);
  CATBSTR name = nullptr;
  EXPECT_EQ(_factory->getPrdInstanceName(frame, name), S_OK);
  EXPECT_EQ(text(name), "Frame%=%1");
  frame->Release();
  CATIAProduct* a = script("A.1");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(at("A.1")->SetPrdInstanceName("A/1"), S_OK);
  EXPECT_EQ(_factory->getPrdInstanceName(a, name), S_OK);
  EXPECT_EQ(text(name), "A/1");
  // On failure the output becomes an empty text, so the script cannot go on with the "A/1" of the
  // call before.
  EXPECT_EQ(_factory->getPrdInstanceName(nullptr, name), E_FAIL);
  EXPECT_EQ(text(name), "");
  SysFreeString(name);

  // Design is script code 2; an unknown code asks for no mode, as 0 does.
  short mode = -1;
  EXPECT_EQ(_factory->getWorkMode(a, mode), S_OK);
  EXPECT_EQ(mode, 2);
  // Only the two return codes are compared, so neither is fixed here. C++ may evaluate the two
  // calls in either order, which does not matter for this check.
  EXPECT_EQ(_factory->setWorkMode(a, 7), _factory->setWorkMode(a, 0));
  // A null product is no failure for the script: it gets S_OK and mode 0, and only the log tells
  // of it. The count of 1 below also shows that the valid call wrote no such line.
  EXPECT_EQ(_factory->getWorkMode(nullptr, mode), S_OK);
  EXPECT_EQ(mode, 0);
  a->Release();
  const std::string log = systemLog();
  EXPECT_EQ(
      count(log, "RQ3ECAACATScriptFactory::getWorkMode: 10006 - Error : Null input argument : ip_product"), 1)
      << log;
}

TEST_F(RQ3ECAACATScriptFactoryProductsTest, AFeatureInTheMainBodyAndARedrawnProduct) {
  const struct {
    const char* feature;
    bool inMain;
  } cases[] = {{"Pad.1", true}, {"Pocket.1", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.feature);
    // The feature is borrowed and is not released; only the interface taken from it below is.
    CATBaseUnknown* feature = catmodel::findFeature(document("Bracket.CATPart"), k.feature);
    ASSERT_NE(feature, nullptr);
    void* p = nullptr;
    ASSERT_EQ(feature->QueryInterface(IID_CATIABase, &p), S_OK);
    // Starts at 7, so that a flag left unwritten differs from both answers. True is 1 here and not
    // the -1 that Automation commonly uses.
    CAT_VARIANT_BOOL flag = 7;
    EXPECT_EQ(_factory->isInMainBody(static_cast<CATIABase*>(p), flag), S_OK);
    EXPECT_EQ(flag, k.inMain ? 1 : 0);
    static_cast<CATIABase*>(p)->Release();
  }

  CATIAProduct* a = script("A.1");
  EXPECT_EQ(_factory->requestProductRedraw(a), S_OK);
  a->Release();
  // One redraw sends exactly one event of each kind, and the redraw event names the document
  // without its extension.
  ASSERT_EQ(catmodel::events("redraw").size(), 1u);
  EXPECT_EQ(catmodel::events("redraw")[0].document, "A");
  ASSERT_EQ(catmodel::events("modify").size(), 1u);
  EXPECT_EQ(catmodel::events("modify")[0].format, "CATBaseUnknown");
}

// Parameter pairs: only those of the method's prefix are written.
TEST_F(RQ3ECAACATScriptFactoryProductsTest, ParameterPairsOfTheOtherPrefixWriteNothing) {
  ENVManagerTestPeer::text("CATIA_create_catia_properties_for_mapping", "TRUE");
  CATIAProduct* a = script("A.1");
  CATBSTR log = bstr(tempFile("Parameters.log"));
  // A flat list of name, value, name, value. The 4 passed below therefore counts texts and not
  // pairs.
  const CATUnicodeString pairs[] = {"s_CATIAPartParam_Material", "Steel", "i_CATIAPartParam_Count", "3"};
  CATSafeArrayVariant* array = CATScriptUtilities::BuildSafeArrayVariant(pairs, 4);
  double status = 7;
  // Pairs with a foreign prefix are passed over without an error: the call answers S_OK and status
  // 0, so only the parameters of the part show that nothing was written.
  EXPECT_EQ(_factory->setReferenceProductParameters(log, a, *array, status), S_OK);
  EXPECT_EQ(status, 0);
  for (const catmodel::ParameterRecord& r : catmodel::parameters(document("A.CATPart")))
    EXPECT_EQ(r.name.find("Material"), std::string::npos) << r.name;
  // Written for the part.
  CAT_VARIANT_BOOL update = 0;
  EXPECT_EQ(_factory->setMechanicalPartParameters(log, a, *array, update, status), S_OK);
  EXPECT_EQ(status, 0);
  bool written = false;
  // The name is searched for "Material" rather than compared, so any text the stored name has
  // around it does not matter.
  for (const catmodel::ParameterRecord& r : catmodel::parameters(document("A.CATPart")))
    written = written || r.name.find("Material") != std::string::npos;
  EXPECT_TRUE(written);
  // No product.
  EXPECT_EQ(_factory->setReferenceProductParameters(log, nullptr, *array, status), E_FAIL);
  EXPECT_EQ(status, 1);
  SafeArrayDestroy(array);
  SysFreeString(log);
  a->Release();
}

// The instance-property text: name, description and typed properties on the
// instance in its parent's context; a real written with the locale's comma.
TEST_F(RQ3ECAACATScriptFactoryProductsTest, InstancePropertiesInTheRelativeContext) {
  ENVManagerTestPeer::text(ENVManager::_ENVCteCATIA_CREATE_CATIA_INST_PROP_FOR_OCCMAPP, "TRUE");
  // With a decimal comma in force the text "1.5" must still be read as one and a half, and the
  // value below must come back with a point.
  rq3test::ScopedCommaLocale comma;
  CATIAProduct* c = script("B.1/C.1");
  ASSERT_NE(c, nullptr);
  // The separator is kept in a string of its own because a hex escape takes in all hex digits
  // after it: written together, "\x04C.7" would start with the single character 0x4C instead of
  // the separator and a C.
  const std::string s = "\x04";
  // Names and values alternate, each name led by its type. Five pairs go in and two properties
  // come out, Weight and Order: the unknown type x is skipped, s__InstanceName renames the
  // instance, and s__ComponentActivationState does not become a property either.
  CATBSTR text = bstr("s__InstanceName" + s + "C.7" + s + "d_Weight" + s + "1.5" + s + "x_Skipped" + s + "1" +
                      s + "s__ComponentActivationState" + s + "on" + s + "s_Order" + s + "12");
  EXPECT_EQ(_factory->updateInstancePropertiesInRelativeContext(text, c), S_OK);
  SysFreeString(text);
  c->Release();
  // Finding the instance under C.7 is itself the check that C.1 was renamed.
  CATIProduct* instance = catmodel::findProduct(document("B.CATProduct"), "C.7");
  ASSERT_NE(instance, nullptr);
  CATListValCATUnicodeString names, values;
  RQ3CAAToolsInstanceProperty::getAllKlixInstancePropertiesNamesAndValues(instance, names, values);
  // These lists count from 1 and keep the order of the text.
  ASSERT_EQ(names.Size(), 2);
  EXPECT_EQ(names[1], "Weight");
  EXPECT_EQ(values[1], "1.5");
  EXPECT_EQ(names[2], "Order");
  EXPECT_EQ(values[2], "12");
  EXPECT_EQ(_factory->updateInstancePropertiesInRelativeContext(nullptr, nullptr), E_FAIL);
}

}  // namespace
