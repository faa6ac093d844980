// Masks set, read and removed through the document tools, down to the mask
// extensions of the products (the mask library is registered as the host
// would load it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDictionary.h"
#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "CATModelStandIn.h"
#include "MSKEMaskManager.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsMask.h"
#include "ToolsTestWorld.h"
#include "WinError.h"

namespace {

//   Top.CATProduct
//     Bolt.1       Bolt.CATPart
//     Dummy.1      Dummy.CATPart: emptied on disk once loaded and declared a dummy part
//     Broken.1     Broken.CATPart: an empty file that cannot be loaded
//     Sub.1        Sub.CATProduct: Nut.1 (Nut.CATPart), Frame.1 (component): Pin.1 (Pin.CATPart)
class RQ3CAAToolsMaskTest : public ToolsTestWorld {
 protected:
  // The mask classes and the MSKExtensionLT startup are set up before any document is built, so
  // the tests start with everything the mask manager works with in place.
  void SetUp() override {
    ToolsTestWorld::SetUp();
    RQ3CAAMaskImplRegistration();
    catmodel::defineStartup("MSKCatalog.CATfct", "MSK", "MSKExtensionLT", {{"mask", tk_integer}});
    // Every test starts with the status unmanaged on the root. A test that needs a mask on a root
    // product must switch it on itself.
    statusOnRoot(false);
    catmodel::SessionBuilder b(cad());
    auto& top = b.product("Top.CATProduct");
    top.instance(b.part("Bolt.CATPart"));
    top.instance(b.part("Dummy.CATPart"));
    auto& sub = b.product("Sub.CATProduct");
    sub.instance(b.part("Nut.CATPart"));
    sub.component("Frame").instance(b.part("Pin.CATPart"));
    top.instance(sub);
    top.instance(b.part("Broken.CATPart"));
    // This content is laid down before build(), so the file is already empty when Top is opened,
    // and Broken.1 ends up without a reference product.
    b.file("Broken.CATPart", "");
    b.open(top).build();
    top_ = b.document(top);
    // Keep this write after build(). Emptied any earlier, Dummy.CATPart would be in the same state
    // as Broken.CATPart and could not be loaded either.
    rq3test::writeFile(cad() + "/Dummy.CATPart", "");
    rq3test::writeFile(cad() + "/Dummy.CATPart.dat", "<LoadType>\nDummyPart\n");
  }
  // The dictionary outlives the fixture, so the classes registered in SetUp are taken out again
  // here. A test may already have removed one of them itself.
  void TearDown() override {
    RQ3CAAToolsDummyPart::kill();
    for (const char* c : {"MSKEFeatExtAccess", "MSKEMaskManager", "MSKEProductMask"})
      CATDictionaryRemoveClass(c);
    ToolsTestWorld::TearDown();
  }
  // The setting can be changed in the middle of a test: the next call to the tools follows the new
  // value.
  static void statusOnRoot(bool managed) {
    ENVManagerTestPeer::text(ENVManager::_ENVCteCATIA_MANAGE_STATUS_ON_ROOT.CastToCharPtr(),
                             managed ? "TRUE" : "FALSE");
  }
  // An empty path gives the root. A path that is not found fails the test but does not stop it, so
  // null is still handed to the caller.
  CATIProduct* at(const std::string& path) {
    CATIProduct* product = catmodel::findProduct(top_, path);
    EXPECT_NE(product, nullptr) << path;
    return product;
  }
  int mask(const std::string& path) {
    // The start value lies outside 0 to 10, so a getMask that succeeds without writing its result
    // cannot pass for a real mask.
    int value = -99;
    EXPECT_EQ(RQ3CAAToolsMask::getMask(at(path), &value), S_OK) << path;
    return value;
  }
  std::string errorRecord(const char* operation, int code, const std::string& text) {
    return record(std::string("RQ3CAAToolsMask::") + operation, code, text);
  }
  // Paths given to at() start from this document. It belongs to the current session and must be
  // set again once the session is reset.
  CATDocument* top_ = nullptr;
};

TEST_F(RQ3CAAToolsMaskTest, EveryValueFromZeroToTenIsKept) {
  EXPECT_EQ(mask("Bolt.1"), 0);
  for (int value = 1; value <= 10; ++value) {
    EXPECT_EQ(RQ3CAAToolsMask::setMask(at("Bolt.1"), value, 0), S_OK) << value;
    EXPECT_EQ(mask("Bolt.1"), value);
  }
  // Setting what is there already changes nothing.
  EXPECT_EQ(RQ3CAAToolsMask::setMask(at("Bolt.1"), 10, 0), S_FALSE);
  // 0 removes the mask instead of storing 0.
  EXPECT_EQ(RQ3CAAToolsMask::setMask(at("Bolt.1"), 0, 0), S_OK);
  EXPECT_EQ(mask("Bolt.1"), 0);
  EXPECT_EQ(count(xmlJournal(), "Call MSKIMaskManager::removeAllMasks"), 1);
  // Ten calls come from the loop and one from the repeated 10, which still reaches the manager and
  // gets S_FALSE. The final 0 is missing here because it goes to removeAllMasks.
  EXPECT_EQ(count(xmlJournal(), "Call MSKIMaskManager::setMask"), 11);
  // The value 10 is passed to setMask twice but read back once, and the journal holds this text
  // once.
  EXPECT_EQ(count(xmlJournal(), "mask value = 10"), 1);
}

TEST_F(RQ3CAAToolsMaskTest, ValuesOutsideZeroToTenAreRefused) {
  ASSERT_EQ(RQ3CAAToolsMask::setMask(at("Bolt.1"), 6, 0), S_OK);
  // The list takes the neighbours on both sides of the range, a larger power of two and the
  // smallest int. That last one is written as a subtraction because 2147483648 does not fit an int
  // literal.
  for (int value : {11, -1, 16, -2147483647 - 1}) {
    EXPECT_EQ(RQ3CAAToolsMask::setMask(at("Bolt.1"), value, 1), E_INVALIDARG) << value;
    EXPECT_EQ(mask("Bolt.1"), 6) << value;
  }
  EXPECT_EQ(count(xmlJournal(), "invalid value for parameter i_mask_value"), 4);
  int byReference = -99;  // the reference form reads the same
  EXPECT_EQ(RQ3CAAToolsMask::getMask(at("Bolt.1"), byReference), S_OK);
  EXPECT_EQ(byReference, 6);
}

TEST_F(RQ3CAAToolsMaskTest, TheRootIsLeftAloneUnlessTheStatusIsManagedThere) {
  // S_OK does not prove that a mask was stored: on an unmanaged root both setting and removing are
  // skipped with success, and only the journal tells.
  for (int value : {3, 0}) {
    EXPECT_EQ(RQ3CAAToolsMask::setMask(at(""), value, 0), S_OK) << value;
    EXPECT_EQ(mask(""), 0);
  }
  EXPECT_EQ(count(xmlJournal(), "Mask not managed on root product"), 2);
  statusOnRoot(true);
  EXPECT_EQ(RQ3CAAToolsMask::setMask(at(""), 3, 0), S_OK);
  EXPECT_EQ(mask(""), 3);
  // A mask on the root is its own and does not show on its children.
  EXPECT_EQ(mask("Bolt.1"), 0);
}

TEST_F(RQ3CAAToolsMaskTest, ADummyPartKeepsItsDummyBit) {
  const struct {
    // All the cases fit one rule. A value that already contains 4 is stored unchanged, so 5 stays
    // 5. Otherwise only its 2 is kept and 4 is added: 3 gives 2 + 4 = 6, 10 gives 6, and 1, 8 and
    // 0 give 4.
    int asked, stored;
  } cases[] = {{1, 4}, {3, 6}, {8, 4}, {0, 4}, {4, 4}, {6, 6}, {2, 6}, {10, 6}, {5, 5}};
  for (const auto& c : cases) {
    // S_OK would be too strict here. After 8 has stored 4, asking for 0 stores 4 again, and
    // setting a value that is already there answers S_FALSE.
    EXPECT_TRUE(SUCCEEDED(RQ3CAAToolsMask::setMask(at("Dummy.1"), c.asked, 1))) << c.asked;
    EXPECT_EQ(mask("Dummy.1"), c.stored) << c.asked;
  }
  // Without the flag, or on another product, the value is stored as given.
  EXPECT_EQ(RQ3CAAToolsMask::setMask(at("Dummy.1"), 1, 0), S_OK);
  EXPECT_EQ(mask("Dummy.1"), 1);
  EXPECT_EQ(RQ3CAAToolsMask::setMask(at("Bolt.1"), 1, 1), S_OK);
  EXPECT_EQ(mask("Bolt.1"), 1);
  EXPECT_EQ(RQ3CAAToolsMask::setMask(at("Bolt.1"), 0, 1), S_OK);
  EXPECT_EQ(mask("Bolt.1"), 0);
}

TEST_F(RQ3CAAToolsMaskTest, RemovingClearsTheReferenceAndEverythingBelowIt) {
  // The masks of the sub-assembly's reference and of the products below it
  // live in its document, whichever path reaches them.
  CATIProduct_var subReference = at("Sub.1")->GetReferenceProduct();
  ASSERT_TRUE(!!subReference);
  // A reference product is the root of its own document, so with the status unmanaged the masks
  // set on references below would be skipped.
  statusOnRoot(true);
  ASSERT_EQ(RQ3CAAToolsMask::setMask(subReference, 2, 0), S_OK);
  ASSERT_EQ(RQ3CAAToolsMask::setMask(at("Sub.1/Nut.1"), 1, 0), S_OK);
  ASSERT_EQ(RQ3CAAToolsMask::setMask(at("Sub.1/Frame.1"), 8, 0), S_OK);
  ASSERT_EQ(RQ3CAAToolsMask::setMask(at("Sub.1/Frame.1/Pin.1"), 3, 0), S_OK);
  // Bolt.1 lies outside Sub, so its mask must survive the removal.
  ASSERT_EQ(RQ3CAAToolsMask::setMask(at("Bolt.1"), 1, 0), S_OK);

  EXPECT_EQ(RQ3CAAToolsMask::removeAllMasks(at("Sub.1")), S_OK);
  EXPECT_EQ(mask("Sub.1/Nut.1"), 0);
  EXPECT_EQ(mask("Sub.1/Frame.1"), 0);
  EXPECT_EQ(mask("Sub.1/Frame.1/Pin.1"), 0);
  int value = -1;
  EXPECT_EQ(RQ3CAAToolsMask::getMask(subReference, &value), S_OK);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(mask("Bolt.1"), 1);

  // A reference without children: only its own mask.
  CATIProduct_var boltReference = at("Bolt.1")->GetReferenceProduct();
  // The reference and the instance Bolt.1 hold separate masks, here 4 and 1. Removal through the
  // instance clears the 4 and leaves the 1.
  ASSERT_EQ(RQ3CAAToolsMask::setMask(boltReference, 4, 0), S_OK);
  EXPECT_EQ(RQ3CAAToolsMask::removeAllMasks(at("Bolt.1")), S_OK);
  EXPECT_EQ(RQ3CAAToolsMask::getMask(boltReference, &value), S_OK);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(mask("Bolt.1"), 1);
  // Nothing left to remove: the manager's answer.
  EXPECT_EQ(RQ3CAAToolsMask::removeAllMasks(at("Bolt.1")), S_FALSE);
}

TEST_F(RQ3CAAToolsMaskTest, WhatIsMissingIsReported) {
  int value = -1;
  // A product without reference (its file cannot be loaded).
  EXPECT_EQ(RQ3CAAToolsMask::removeAllMasks(at("Broken.1")), E_FAIL);
  EXPECT_EQ(count(systemLog(), errorRecord("removeAllMasks", 9003, "Failed call : GetReferenceProduct")), 1);
  EXPECT_EQ(RQ3CAAToolsMask::removeAllMasks(nullptr), E_FAIL);

  // From here on Bolt.1 no longer answers for this interface, so both operations stop before they
  // reach the mask manager.
  catmodel::refuseInterface(at("Bolt.1"), "CATISpecObject");
  EXPECT_EQ(RQ3CAAToolsMask::getMask(at("Bolt.1"), &value), E_FAIL);
  // The output is set to 0 even though the call failed; it held -1 before. A caller must check the
  // result to tell a failure from a product without a mask.
  EXPECT_EQ(value, 0);
  EXPECT_EQ(RQ3CAAToolsMask::setMask(at("Bolt.1"), 1, 0), E_FAIL);
  EXPECT_EQ(count(systemLog(), errorRecord("getMask", 9002, "Null object : pi_spec_object")), 1);
  EXPECT_EQ(count(systemLog(), errorRecord("setMask", 9002, "Null object : pi_spec_object")), 1);
  EXPECT_EQ(RQ3CAAToolsMask::getMask(nullptr, &value), E_FAIL);

  // A product without mask extension: the manager's call fails.
  CATDictionaryRemoveClass("MSKEProductMask");
  // Nut.1 is used because Bolt.1 would already stop at the refused interface and never reach the
  // manager's call.
  EXPECT_EQ(RQ3CAAToolsMask::setMask(at("Sub.1/Nut.1"), 1, 0), E_FAIL);
  EXPECT_EQ(count(systemLog(), errorRecord("setMask", 9003, "Failed call : MSKIMaskManager::setMask")), 1);
  EXPECT_EQ(RQ3CAAToolsMask::getMask(at("Sub.1/Nut.1"), &value), E_FAIL);
  EXPECT_EQ(count(systemLog(), errorRecord("getMask", 9003, "Failed call : MSKIMaskManager::getMask")), 1);
  // A mask of 0 takes the removal branch, so the record names removeAllMasks as the failed call
  // although the operation is still setMask.
  EXPECT_EQ(RQ3CAAToolsMask::setMask(at("Sub.1/Nut.1"), 0, 0), E_FAIL);
  EXPECT_EQ(count(systemLog(), errorRecord("setMask", 9003, "Failed call : MSKIMaskManager::removeAllMasks")),
            1);

  // No session at all.
  catmodel::reset();
  EXPECT_EQ(RQ3CAAToolsMask::getMask(nullptr, &value), E_FAIL);
  EXPECT_EQ(RQ3CAAToolsMask::removeAllMasks(nullptr), E_FAIL);
  // The earlier calls with a null product had a session and left no such record, so the count
  // covers just the two calls after the reset.
  EXPECT_EQ(count(systemLog(), "Null object : p_session"), 2);
}

TEST_F(RQ3CAAToolsMaskTest, WithoutAMaskManagerNothingHappens) {
  CATDictionaryRemoveClass("MSKEMaskManager");
  int value = -1;
  EXPECT_EQ(RQ3CAAToolsMask::getMask(at("Bolt.1"), &value), E_FAIL);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(RQ3CAAToolsMask::setMask(at("Sub.1/Frame.1"), 2, 0), E_FAIL);
  EXPECT_EQ(RQ3CAAToolsMask::removeAllMasks(at("Sub.1")), E_FAIL);
  // One record for each of the three operations: all of them look up the manager and give up
  // without it.
  EXPECT_EQ(count(systemLog(), "Null object : pi_mask_manager"), 3);
}

TEST_F(RQ3CAAToolsMaskTest, ABuildKeepsTheManagerOfItsSessionOnly) {
  {
    // The scope has to close before the session is reset, because the manager it keeps belongs to
    // that session.
    RQ3CAAToolsDummyPart::FileTestsKept build;
    EXPECT_EQ(RQ3CAAToolsMask::setMask(at("Bolt.1"), 3, 0), S_OK);
    EXPECT_EQ(mask("Bolt.1"), 3);
    EXPECT_EQ(mask("Sub.1/Nut.1"), 0);
    EXPECT_EQ(RQ3CAAToolsMask::setMask(at("Bolt.1"), 0, 0), S_OK);
    EXPECT_EQ(mask("Bolt.1"), 0);
  }
  // A new session between two builds: the next build asks it for its own manager.
  catmodel::reset();
  // The reset also drops the startup, so it is defined again before the new documents are built.
  catmodel::defineStartup("MSKCatalog.CATfct", "MSK", "MSKExtensionLT", {{"mask", tk_integer}});
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Other.CATProduct");
  top.instance(b.part("Washer.CATPart"));
  b.open(top).build();
  top_ = b.document(top);
  {
    RQ3CAAToolsDummyPart::FileTestsKept build;
    EXPECT_EQ(mask("Washer.1"), 0);
    EXPECT_EQ(RQ3CAAToolsMask::setMask(at("Washer.1"), 8, 0), S_OK);
    EXPECT_EQ(mask("Washer.1"), 8);
  }
  // Had the second build worked without a manager, a null object record would show here.
  EXPECT_EQ(count(systemLog(), "Null object"), 0);
}

}  // namespace
