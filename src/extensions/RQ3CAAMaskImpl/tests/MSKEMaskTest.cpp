// The masks as the document tools reach them: the session's mask manager, the
// product's mask extension and the mask feature, on builder-made structures.
#include <gtest/gtest.h>

#include <string>

#include "CATAppliContServices.h"
#include "CATDictionary.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "CATIContainer.h"
#include "CATIOsmExtendable.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecObject.h"
#include "CATModelStandIn.h"
#include "CATSessionServices.h"
#include "MSKEFeatExtAccess.h"
#include "MSKEMaskManager.h"
#include "MSKEProductIcon.h"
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

// The world of the tree tests: a host with its frame, the mask icons on the
// graphic path, and Top open in a window of its own.
class MSKEProductIconTest : public MSKEMaskTest {
 protected:
  void SetUp() override {
    MSKEMaskTest::SetUp();
    icons_ = dir() + "/icons";
    for (int value : {1, 2, 3, 4, 6, 8, 10})
      rq3test::writeFile(icons_ + "/" + MSKEFeatExtAccess::iconName(value).ConvertToUTF8(), "BM");
    env().set("CATGraphicPath", icons_);
    cathost::HostBuilder().build();
    window_ = dynamic_cast<CATFrmNavigGraphicWindow*>(
        catframe::openDocumentWindow(top_->StorageName().ConvertToUTF8()));
    ASSERT_NE(window_, nullptr);
  }
  std::vector<std::string> tree() { return catframe::describeTree(window_); }
  // The mask feature's icon customisation of a product.
  CATICustoIconProduct_var icon(const std::string& path) { return CATBaseUnknown_var(feature(path)); }

  std::string icons_;
  CATFrmNavigGraphicWindow* window_ = nullptr;
};

TEST_F(MSKEProductIconTest, AStatusUpdateLaysTheMaskOverTheProductsNodes) {
  EXPECT_EQ(tree(), (std::vector<std::string>{"Top", "  Bolt.1 (Bolt)", "  Nut.1 (Nut)", "  Sub.1 (Sub)",
                                              "    Bolt.1 (Bolt)"}));
  ASSERT_EQ(manager()->setMask(spec("Bolt.1"), 6), S_OK);
  ASSERT_EQ(manager()->setMask(spec("Sub.1"), 10), S_OK);
  EXPECT_EQ(tree(),
            (std::vector<std::string>{
                "Top", "  Bolt.1 (Bolt) [I_Mav2PRDProduct] + I_Mav2MaskDummyAndNotConfigured.bmp (23 1 1)",
                "  Nut.1 (Nut)",
                "  Sub.1 (Sub) [I_Mav2PRDProduct] + I_Mav2MaskCatalogCompAndNotConfigured.bmp (23 1 1)",
                "    Bolt.1 (Bolt)"}));
  // The same status again asks for no redraw and changes nothing.
  const size_t before = redraws();
  EXPECT_EQ(manager()->setMask(spec("Bolt.1"), 6), S_FALSE);
  EXPECT_EQ(redraws(), before);
  // A value without a bitmap keeps the product icon without overlay; removal
  // gives the node back to the host.
  ASSERT_EQ(manager()->setMask(spec("Bolt.1"), 5), S_OK);
  EXPECT_EQ(tree()[1], "  Bolt.1 (Bolt) [I_Mav2PRDProduct]");
  ASSERT_EQ(manager()->removeAllMasks(spec("Sub.1")), S_OK);
  EXPECT_EQ(tree()[3], "  Sub.1 (Sub)");
}

TEST_F(MSKEProductIconTest, TheMasksOfAnOpenedAssemblyArePaintedWithItsTree) {
  ASSERT_EQ(manager()->setMask(spec("Nut.1"), 1), S_OK);
  // A second window of Top paints its own tree when it is first shown; the
  // overlay goes to the first window of the document, the first one is closed.
  auto* again = dynamic_cast<CATFrmNavigGraphicWindow*>(window_->DuplicateWindow());
  ASSERT_NE(again, nullptr);
  catframe::userCloses(window_);
  EXPECT_EQ(catframe::describeTree(again)[2],
            "  Nut.1 (Nut) [I_Mav2PRDProduct] + I_Mav2MaskLocked.bmp (23 1 1)");
}

TEST_F(MSKEProductIconTest, BothIconsAreNamedAndTheOthersLeftToTheHost) {
  ASSERT_EQ(manager()->setMask(spec("Bolt.1"), 3), S_OK);
  CATICustoIconProduct_var custo = icon("Bolt.1");
  ASSERT_TRUE(!!custo);
  EXPECT_STREQ(custo->GetMetaObject()->GetClassName(), "MSKEProductIcon");
  CATUnicodeString name;
  EXPECT_EQ(custo->GetIconName(name), S_OK);
  EXPECT_EQ(name.ConvertToUTF8(), "I_Mav2PRDProduct");
  EXPECT_EQ(custo->GetComponentIconName(name), S_OK);
  EXPECT_EQ(name.ConvertToUTF8(), "I_Mav2PRDComponent");
  EXPECT_EQ(tree()[1],
            "  Bolt.1 (Bolt) [I_Mav2PRDComponent] + I_Mav2MaskLockedAndNotConfigured.bmp (23 1 1)");
  for (auto other :
       {&CATICustoIconProduct::GetRootIconName, &CATICustoIconProduct::GetUnloadedIconName,
        &CATICustoIconProduct::GetBrokenIconName, &CATICustoIconProduct::GetHiddenIconName,
        &CATICustoIconProduct::GetVisualisationIconName, &CATICustoIconProduct::GetOverlayIconName}) {
    name = "kept";
    EXPECT_EQ(((*custo).*other)(name), S_OK);
    EXPECT_EQ(name.ConvertToUTF8(), "kept");
  }
}

TEST_F(MSKEProductIconTest, WithoutATreeOfTheRootsDocumentTheIconIsNamedButNotLaid) {
  // Sub.1/Bolt.1 belongs to Sub, which no window shows.
  ASSERT_EQ(manager()->setMask(spec("Sub.1/Bolt.1"), 1), S_OK);
  CATUnicodeString name;
  EXPECT_EQ(icon("Sub.1/Bolt.1")->GetIconName(name), E_FAIL);
  EXPECT_EQ(name.ConvertToUTF8(), "I_Mav2PRDProduct");
  EXPECT_EQ(tree()[4], "    Bolt.1 (Bolt)");
  // A window that is not a tree and 3D window gives no overlay either.
  catframe::openDeskWindow(window_->GetEditor());
  catframe::userCloses(window_);
  ASSERT_EQ(manager()->setMask(spec("Bolt.1"), 1), S_OK);
  EXPECT_EQ(icon("Bolt.1")->GetIconName(name), E_FAIL);
  EXPECT_EQ(name.ConvertToUTF8(), "I_Mav2PRDProduct");
}

}  // namespace
