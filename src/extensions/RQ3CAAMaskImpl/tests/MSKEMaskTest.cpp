// The masks as the document tools reach them: the session's mask manager, the
// product's mask extension and the mask feature, on builder-made structures.
#include <gtest/gtest.h>

#include <string>

#include "CATAppliContServices.h"
#include "CATDictionary.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIContainer.h"
#include "CATIOsmExtendable.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecObject.h"
#include "CATModelStandIn.h"
#include "CATSessionServices.h"
#include "MSKEFeatExtAccess.h"
#include "MSKEMaskManager.h"
#include "MSKEProductMask.h"
#include "MSKIFeatExtAccess.h"
#include "MSKIProductMask.h"
#include "RQ3HostTest.h"
#include "WinError.h"

namespace {

//   Top.CATProduct
//     Bolt.1     Bolt.CATPart
//     Nut.1      Nut.CATPart
//     Sub.1      Sub.CATProduct: Bolt.1
class MSKEMaskTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    rq3test::HostTest::SetUp();
    CATRegisterLibrary("RQ3CAAMaskImpl", RQ3CAAMaskImplRegistration);
    ASSERT_TRUE(CATLoadRegisteredLibrary("RQ3CAAMaskImpl"));
    defineCatalog();
    catmodel::SessionBuilder b(dir());
    auto& bolt = b.part("Bolt.CATPart");
    auto& sub = b.product("Sub.CATProduct");
    sub.instance(bolt);
    auto& top = b.product("Top.CATProduct");
    top.instance(bolt);
    top.instance(b.part("Nut.CATPart"));
    top.instance(sub);
    b.build();
    top_ = b.document(top);
    sub_ = b.document(sub);
  }
  static void defineCatalog(bool withMaskAttribute = true) {
    std::vector<std::pair<std::string, int>> attributes;
    if (withMaskAttribute) attributes.push_back({"mask", tk_integer});
    catmodel::defineStartup("MSKCatalog.CATfct", "MSK", "MSKExtensionLT", attributes);
  }
  static MSKIMaskManager_var manager() { return CATBaseUnknown_var(GetPtrSession()); }
  // What the document tools pass: the product's CATISpecObject.
  CATISpecObject_var spec(const std::string& path) {
    return CATBaseUnknown_var(catmodel::findProduct(top_, path));
  }
  int mask(const std::string& path) {
    int value = -99;
    EXPECT_EQ(manager()->getMask(spec(path), &value), S_OK) << path;
    return value;
  }
  // The features of the document's mask container; -1 when it has none.
  static int containerMembers(CATDocument* document) {
    CATIContainer* container = nullptr;
    if (FAILED(CATGetApplicativeContainer(reinterpret_cast<void**>(&container), document, IID_CATIContainer,
                                          "MSKContainer")) ||
        !container)
      return -1;
    CATListValCATBaseUnknown_var* members = nullptr;
    container->ListMembersHere("CATISpecObject", members);
    const int n = members ? members->Size() : 0;
    delete members;
    container->Release();
    return n;
  }
  static size_t redraws() { return catmodel::events("redraw").size(); }
  // The mask feature of a product, as its attribute access.
  MSKIFeatExtAccess_var feature(const std::string& path) {
    CATIOsmExtendable_var extendable = CATBaseUnknown_var(catmodel::findProduct(top_, path));
    MSKIFeatExtAccess* found = nullptr;
    if (!extendable ||
        FAILED(extendable->QueryExtension(MSKEProductMask::_CteEXTENSION_ID, IID_MSKIFeatExtAccess,
                                          reinterpret_cast<void**>(&found))))
      return MSKIFeatExtAccess_var();
    MSKIFeatExtAccess_var access = found;
    found->Release();
    return access;
  }

  CATDocument* top_ = nullptr;
  CATDocument* sub_ = nullptr;
};

TEST_F(MSKEMaskTest, TheSessionAnswersTheMaskManager) {
  MSKIMaskManager_var first = manager();
  ASSERT_NE(first.get(), nullptr);
  EXPECT_STREQ(first->GetMetaObject()->GetClassName(), "MSKEMaskManager");
  EXPECT_EQ(manager().get(), first.get());
  MSKIProductMask_var product = CATBaseUnknown_var(catmodel::findProduct(top_, "Bolt.1"));
  ASSERT_NE(product.get(), nullptr);
  EXPECT_STREQ(product->GetMetaObject()->GetClassName(), "MSKEProductMask");
}

TEST_F(MSKEMaskTest, AProductWithoutMaskAnswersZeroAndNothingIsMade) {
  EXPECT_EQ(mask("Bolt.1"), 0);
  EXPECT_EQ(containerMembers(top_), -1);
  EXPECT_EQ(redraws(), 0u);
}

TEST_F(MSKEMaskTest, SetReadAndRemove) {
  EXPECT_EQ(manager()->setMask(spec("Bolt.1"), 3), S_OK);
  EXPECT_EQ(mask("Bolt.1"), 3);
  EXPECT_EQ(redraws(), 1u);
  // The same value again changes nothing and repaints nothing.
  EXPECT_EQ(manager()->setMask(spec("Bolt.1"), 3), S_FALSE);
  EXPECT_EQ(redraws(), 1u);
  // Values without an icon are stored like any other.
  EXPECT_EQ(manager()->setMask(spec("Bolt.1"), 7), S_OK);
  EXPECT_EQ(mask("Bolt.1"), 7);
  EXPECT_EQ(redraws(), 2u);
  // Other products keep their own.
  EXPECT_EQ(mask("Nut.1"), 0);

  EXPECT_EQ(manager()->removeAllMasks(spec("Bolt.1")), S_OK);
  EXPECT_EQ(mask("Bolt.1"), 0);
  EXPECT_EQ(redraws(), 3u);
  EXPECT_EQ(manager()->removeAllMasks(spec("Bolt.1")), S_FALSE);
  EXPECT_EQ(redraws(), 3u);
}

TEST_F(MSKEMaskTest, ZeroIsStoredLikeAnyOtherValue) {
  EXPECT_EQ(manager()->setMask(spec("Bolt.1"), 0), S_OK);
  EXPECT_EQ(mask("Bolt.1"), 0);
  EXPECT_TRUE(!!feature("Bolt.1"));
  EXPECT_EQ(manager()->setMask(spec("Bolt.1"), 0), S_FALSE);
}

TEST_F(MSKEMaskTest, TheFirstMaskOfADocumentMakesItsContainer) {
  ASSERT_EQ(manager()->setMask(spec("Bolt.1"), 1), S_OK);
  EXPECT_EQ(containerMembers(top_), 2);  // the startup instance and Bolt.1's mask
  ASSERT_EQ(manager()->setMask(spec("Nut.1"), 2), S_OK);
  EXPECT_EQ(containerMembers(top_), 3);
  // An instance inside the sub-assembly keeps its mask in the sub-assembly's document.
  ASSERT_EQ(manager()->setMask(spec("Sub.1/Bolt.1"), 8), S_OK);
  EXPECT_EQ(containerMembers(sub_), 2);
  EXPECT_EQ(containerMembers(top_), 3);
  EXPECT_EQ(mask("Sub.1/Bolt.1"), 8);
  EXPECT_EQ(mask("Bolt.1"), 1);
  EXPECT_EQ(mask("Nut.1"), 2);
  // The root reference is a product too.
  ASSERT_EQ(manager()->setMask(spec(""), 4), S_OK);
  EXPECT_EQ(mask(""), 4);
  EXPECT_EQ(mask("Bolt.1"), 1);
}

TEST_F(MSKEMaskTest, MasksAreSavedAndReadWithTheDocuments) {
  ASSERT_EQ(manager()->setMask(spec("Bolt.1"), 1), S_OK);
  ASSERT_EQ(manager()->setMask(spec("Sub.1/Bolt.1"), 10), S_OK);
  ASSERT_EQ(CATDocumentServices::Save(*top_), S_OK);
  ASSERT_EQ(CATDocumentServices::Save(*sub_), S_OK);
  const std::string topFile = top_->StorageName().ConvertToUTF8();
  catmodel::reset();
  defineCatalog();
  CATSession* session = nullptr;
  ASSERT_EQ(Create_Session("again", session), S_OK);
  ASSERT_EQ(CATDocumentServices::OpenDocument(topFile.c_str(), top_), S_OK);
  EXPECT_EQ(mask("Bolt.1"), 1);
  EXPECT_EQ(mask("Sub.1/Bolt.1"), 10);
  EXPECT_EQ(mask("Nut.1"), 0);
}

TEST_F(MSKEMaskTest, WhatIsNoProductIsRefused) {
  int value = -1;
  EXPECT_EQ(manager()->setMask(nullptr, 1), E_FAIL);
  EXPECT_EQ(manager()->getMask(nullptr, &value), E_FAIL);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(manager()->removeAllMasks(nullptr), E_FAIL);
  // A document has no product mask.
  CATBaseUnknown* document = top_;
  EXPECT_TRUE(FAILED(manager()->setMask(document, 1)));
  value = -1;
  EXPECT_TRUE(FAILED(manager()->getMask(document, &value)));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(FAILED(manager()->removeAllMasks(document)));
}

TEST_F(MSKEMaskTest, WithoutTheCatalogNoMaskCanBeSet) {
  // reset() forgets the catalog with the session: a world without the catalog.
  catmodel::reset();
  catmodel::SessionBuilder b(dir());
  auto& top = b.product("Top.CATProduct");
  top.instance(b.part("Bolt.CATPart"));
  top.instance(b.part("Nut.CATPart"));
  b.build();
  top_ = b.document(top);
  EXPECT_TRUE(FAILED(manager()->setMask(spec("Bolt.1"), 1)));
  EXPECT_EQ(mask("Bolt.1"), 0);
  EXPECT_EQ(redraws(), 0u);
  // The container made before the failure holds nothing; once the catalog is
  // installed, masks work in that document.
  EXPECT_EQ(containerMembers(top_), 0);
  defineCatalog();
  EXPECT_EQ(manager()->setMask(spec("Bolt.1"), 1), S_OK);
  EXPECT_EQ(mask("Bolt.1"), 1);
  EXPECT_EQ(containerMembers(top_), 2);
  // A later mask does not make a second startup instance.
  EXPECT_EQ(manager()->setMask(spec("Nut.1"), 1), S_OK);
  EXPECT_EQ(containerMembers(top_), 3);
}

TEST_F(MSKEMaskTest, AFeatureWithoutTheMaskAttributeHoldsNothing) {
  defineCatalog(false);
  EXPECT_EQ(manager()->setMask(spec("Bolt.1"), 4), S_FALSE);
  EXPECT_EQ(mask("Bolt.1"), 0);
  MSKIFeatExtAccess_var access = feature("Bolt.1");
  ASSERT_TRUE(!!access);
  CATUnicodeString path = "stale";
  EXPECT_EQ(access->getMaskIconPath(path), S_OK);
  EXPECT_TRUE(path.IsNull());
}

TEST_F(MSKEMaskTest, TheIconOfEachValueIsFoundAlongTheGraphicPath) {
  const std::string icons = dir() + "/icons";
  for (int value : {1, 2, 3, 4, 6, 8, 10})
    rq3test::writeFile(icons + "/" + MSKEFeatExtAccess::iconName(value).ConvertToUTF8(), "BM");
  env().set("CATGraphicPath", dir() + "/elsewhere;" + icons);
  const struct {
    int value;
    std::string icon;
  } cases[] = {{1, "I_Mav2MaskLocked.bmp"},
               {2, "I_Mav2MaskNotConfigured.bmp"},
               {3, "I_Mav2MaskLockedAndNotConfigured.bmp"},
               {4, "I_Mav2MaskDummy.bmp"},
               {5, ""},
               {6, "I_Mav2MaskDummyAndNotConfigured.bmp"},
               {7, ""},
               {8, "I_Mav2MaskCatalogComp.bmp"},
               {9, ""},
               {10, "I_Mav2MaskCatalogCompAndNotConfigured.bmp"},
               {11, ""},
               {0, ""},
               {-4, ""}};
  for (const auto& c : cases) {
    manager()->setMask(spec("Bolt.1"), c.value);
    MSKIFeatExtAccess_var access = feature("Bolt.1");
    ASSERT_TRUE(!!access);
    CATUnicodeString path = "stale";
    EXPECT_EQ(access->getMaskIconPath(path), S_OK) << c.value;
    EXPECT_EQ(path.ConvertToUTF8(), c.icon.empty() ? "" : icons + "\\" + c.icon) << c.value;
  }
  // Without the graphic path nothing is found.
  env().unset("CATGraphicPath");
  manager()->setMask(spec("Bolt.1"), 1);
  CATUnicodeString path = "stale";
  EXPECT_EQ(feature("Bolt.1")->getMaskIconPath(path), S_OK);
  EXPECT_TRUE(path.IsNull());
}

}  // namespace
