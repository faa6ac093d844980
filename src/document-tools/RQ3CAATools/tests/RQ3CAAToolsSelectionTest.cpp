// The current selection of a window opened on an assembly built with the
// model's builder: the products and design tables it designates, the
// selection tests, a selection set of a part's root, and the tree and view
// following the selection.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CATCSO.h"
#include "CATDialogStandIn.h"
#include "CATDocument.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATHostStandIn.h"
#include "CATIProduct.h"
#include "CATISpecObject.h"
#include "CATListOfPointers.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "CATSO.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "ToolsTestWorld.h"
#include "WinError.h"

namespace {

//   Top.CATProduct (in a window, current)
//     Sub.1 (Sub.CATProduct)  > Bolt.1 (Bolt.CATPart: body PartBody, design table Sizes)
//     Bolt.2 (Bolt.CATPart)
//     Bracket.1 (Bracket.CATPart)
//   Housing.cgr loaded for itself.
class RQ3CAAToolsSelectionTest : public ToolsTestWorld {
 protected:
  // The steps build on each other: build() creates the documents that document() and
  // openDocumentWindow() look up, and the opened window supplies the current editor whose
  // selection the tests use. A failed ASSERT here keeps the test body from running with a null
  // window or selection.
  void SetUp() override {
    ToolsTestWorld::SetUp();
    installation()
        .message("RQ3CAAIHMMessageDialog", "11133", "Select one product")
        .message("RQ3CAAIHMMessageDialog", "11134", "Select only one product")
        .build();
    cathost::HostBuilder().build();
    catmodel::SessionBuilder b(cad());
    // The reference is kept because the same part is instanced twice, once under Sub and once
    // under Top. Tests use this to tell two products of one file from two files.
    auto& bolt = b.part("Bolt.CATPart").designTable("Sizes", cad() + "/sizes.xls");
    bolt.body("PartBody");
    auto& sub = b.product("Sub.CATProduct");
    sub.instance(bolt);
    auto& top = b.product("Top.CATProduct");
    top.instance(sub, "Sub.1");
    top.instance(bolt, "Bolt.2");
    top.instance(b.part("Bracket.CATPart"));
    auto& housing = b.cgr("Housing.cgr");
    b.open(top).open(housing).build();
    top_ = b.document(top);
    housing_ = b.document(housing);
    bolt_ = b.document(bolt);
    window_ = catframe::openDocumentWindow(cad() + "/Top.CATProduct");
    ASSERT_NE(window_, nullptr);
    cso_ = CATFrmEditor::GetCurrentEditor()->GetCSO();
    ASSERT_NE(cso_, nullptr);
  }
  void TearDown() override {
    cathost::removeHost();
    ToolsTestWorld::TearDown();
  }
  // The result is compared or passed on without a Release, unlike the products the tools hand out.
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  // Adds a path to the current selection (the selection counts it).
  void select(CATPathElement* path) {
    ASSERT_NE(path, nullptr);
    // The helper uses up the caller's reference, so a path from pathTo or from new can be passed
    // in directly and must not be released again by the caller.
    cso_->AddElement(path);
    path->Release();
  }
  // The feature, when given, is something inside the part, such as the body PartBody or the design
  // table Sizes; the path then goes on past the instance.
  void select(const std::string& instancePath, const std::string& feature = "") {
    select(catmodel::pathTo(top_, instancePath, feature));
  }
  // A visualisation-only component: the path ends on the cgr document's root.
  void selectCgrOf(const std::string& instancePath) {
    CATPathElement* path = catmodel::pathTo(top_, instancePath);
    path->AddChildElement(housing_);
    select(path);
  }
  // Gives the texts of the notification dialogs in the order they were shown, so a test can check
  // both how many appeared and which came last.
  static std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (const auto& n : catdialog::notifies()) out.push_back(n.message);
    return out;
  }
  static void releaseAll(CATListPtrCATBaseUnknown& list) {
    // These lists count from 1. Each entry holds a reference that has to be given back before
    // RemoveAll drops the pointers; the emptied list can then serve for the next call.
    for (int i = 1; i <= list.Size(); ++i) list[i]->Release();
    list.RemoveAll();
  }
  static std::vector<std::string> texts(const CATListValCATUnicodeString& list) {
    std::vector<std::string> out;
    for (int i = 1; i <= list.Size(); ++i) out.push_back(text(list[i]));
    return out;
  }

  RQ3CAAToolsCommon tools;
  // The root from which at() and select() resolve instance paths such as "Sub.1/Bolt.1".
  CATDocument* top_ = nullptr;
  CATDocument* housing_ = nullptr;
  // Gives access to the part without going through an instance: for a feature path that has no
  // product in it, and for the root part of a selection set.
  CATDocument* bolt_ = nullptr;
  CATFrmWindow* window_ = nullptr;
  CATCSO* cso_ = nullptr;
};

TEST_F(RQ3CAAToolsSelectionTest, SingleSelectedObjectGivesItsProduct) {
  struct Case {
    const char* what;
    std::function<void()> select;
    std::string product;  // instance path; "-" none
  };
  const std::vector<Case> cases = {
      {"an instance", [this] { select("Bolt.2"); }, "Bolt.2"},
      {"a body of a part two levels down", [this] { select("Sub.1/Bolt.1", "PartBody"); }, "Sub.1/Bolt.1"},
      {"a cgr component", [this] { selectCgrOf("Bracket.1"); }, "Bracket.1"},
      {"a feature on a path without product",
       [this] { select(new CATPathElement(catmodel::findFeature(bolt_, "PartBody"))); }, "-"},
  };
  for (const Case& c : cases) {
    // Each case must start from an empty selection. Otherwise the second case would have two
    // elements and fail as a multiple selection.
    cso_->Empty();
    c.select();
    CATIProduct* product = nullptr;
    const HRESULT rc = tools.getSelectedElement(product);
    if (c.product == "-") {
      EXPECT_EQ(rc, E_FAIL) << c.what;
      EXPECT_EQ(product, nullptr) << c.what;
      // This is the first look at the dialogs in this test, so a list of exactly one message also
      // shows that the three successful cases before it opened none.
      EXPECT_EQ(shown(), std::vector<std::string>{"Select one product"}) << c.what;
    } else {
      EXPECT_EQ(rc, S_OK) << c.what;
      EXPECT_EQ(product, at(c.product)) << c.what;
      // getSelectedElement returns a counted reference, so it is released once compared.
      if (product) product->Release();
      CATBaseUnknown* object = nullptr;
      EXPECT_EQ(tools.getSelectedObjectFromPathElement(object), S_OK);
      EXPECT_NE(object, nullptr) << c.what;
    }
  }
}

TEST_F(RQ3CAAToolsSelectionTest, TheCurrentSelectionSetByReferenceOrPointer) {
  CATCSO* byReference = nullptr;
  EXPECT_EQ(tools.getCSO(byReference), S_OK);
  EXPECT_EQ(byReference, cso_);
  CATCSO* byPointer = nullptr;
  EXPECT_EQ(tools.getCSO(&byPointer), S_OK);
  EXPECT_EQ(byPointer, cso_);
  // A null address gets E_INVALIDARG, not the E_FAIL that the other selection calls use. The cast
  // names the pointer form of getCSO explicitly.
  EXPECT_EQ(tools.getCSO(static_cast<CATCSO**>(nullptr)), E_INVALIDARG);
}

// The two kinds of getter treat an empty selection differently. Those that return a single object
// fail and show a dialog, while those that fill a list succeed and leave it empty.
TEST_F(RQ3CAAToolsSelectionTest, NothingOrSeveralSelected) {
  CATIProduct* product = nullptr;
  CATBaseUnknown* object = nullptr;
  EXPECT_EQ(tools.getSelectedElement(product), E_FAIL);
  EXPECT_EQ(tools.getSelectedObjectFromPathElement(object), E_FAIL);
  // Two failing calls give two dialogs: each getter reports for itself, even when the text is the
  // same.
  EXPECT_EQ(shown(), (std::vector<std::string>{"Select one product", "Select one product"}));
  CATListPtrCATBaseUnknown products;
  CATListValCATUnicodeString names, tables;
  EXPECT_EQ(tools.getSelectedProducts(products), S_OK);
  EXPECT_EQ(tools.getSelectedProductsAndDesignTables(products, tables), S_OK);
  EXPECT_EQ(tools.getAllDocNameFromSelection(names), S_OK);
  // The sizes are added so that one check covers the three lists: the sum is 0 only if all of them
  // are empty.
  EXPECT_EQ(products.Size() + tables.Size() + names.Size(), 0);
  EXPECT_EQ(tools.isSelectedInCatia("Bolt.CATPart"), 0);

  select("Bolt.2");
  select("Bracket.1");
  // With two elements the call still fails, but the message changes from "Select one product" to
  // "Select only one product".
  EXPECT_EQ(tools.getSelectedElement(product), E_FAIL);
  EXPECT_EQ(shown().back(), "Select only one product");
  EXPECT_EQ(tools.getSelectedProducts(products), S_OK);
  ASSERT_EQ(products.Size(), 2);
  // The products come in the order they were selected. The casts bring both sides to the base
  // pointer type the list holds.
  EXPECT_EQ(products[1], static_cast<CATBaseUnknown*>(at("Bolt.2")));
  EXPECT_EQ(products[2], static_cast<CATBaseUnknown*>(at("Bracket.1")));
  releaseAll(products);
}

// Five paths are selected but they lead to two instances, Sub.1/Bolt.1 and Bolt.2, both of
// Bolt.CATPart with the one table file sizes.xls. The expected results are therefore two products,
// one table and one file name: products are distinct by instance, names and tables by file.
TEST_F(RQ3CAAToolsSelectionTest, ProductsFileNamesAndDesignTablesListedOnce) {
  select("Sub.1/Bolt.1");
  select("Sub.1/Bolt.1", "PartBody");  // the same product again
  select("Bolt.2");                    // another instance of the same file
  select("Sub.1/Bolt.1", "Sizes");
  select("Bolt.2", "Sizes");
  CATListPtrCATBaseUnknown products;
  EXPECT_EQ(tools.getSelectedProducts(products), S_OK);
  EXPECT_EQ(products.Size(), 2);
  releaseAll(products);
  CATListValCATUnicodeString tables;
  EXPECT_EQ(tools.getSelectedProductsAndDesignTables(products, tables), S_OK);
  // Asking for tables as well does not change the product list: the two paths ending on Sizes add
  // no third product.
  EXPECT_EQ(products.Size(), 2);
  EXPECT_EQ(texts(tables), std::vector<std::string>{cad() + "/sizes.xls"});
  releaseAll(products);
  CATListValCATUnicodeString names;
  EXPECT_EQ(tools.getAllDocNameFromSelection(names), S_OK);
  EXPECT_EQ(texts(names), std::vector<std::string>{"Bolt.CATPart"});
  // File names are compared exactly.
  EXPECT_EQ(tools.isSelectedInCatia("Bolt.CATPart"), 1);
  EXPECT_EQ(tools.isSelectedInCatia("bolt.catpart"), 0);
  EXPECT_EQ(tools.isSelectedInCatia("Bracket.CATPart"), 0);
}

// The question has a side effect: the selection is emptied whether the answer is 1 or 0. A caller
// that still needs the selection must read it first, which is why the test selects again before
// the second call.
TEST_F(RQ3CAAToolsSelectionTest, DocumentSelectedTestEmptiesTheSelection) {
  select("");
  EXPECT_EQ(tools.isCatiaDocumentSelected(), 1);
  EXPECT_EQ(cso_->GetSize(), 0);
  select("Bolt.2");
  EXPECT_EQ(tools.isCatiaDocumentSelected(), 0);
  EXPECT_EQ(cso_->GetSize(), 0);
  // A size of 0 could also come from removing elements one by one. The last recorded event shows
  // that the selection was emptied as a whole.
  auto events = catmodel::selectionEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, "empty");
  EXPECT_EQ(events.back().flag, 1);
}

TEST_F(RQ3CAAToolsSelectionTest, ObjectOfAKindSelected) {
  select("Sub.1/Bolt.1", "PartBody");
  // The path to PartBody runs through product instances, yet the answer is 0: the instances above
  // the selected object do not count as selected.
  EXPECT_EQ(tools.isElementSelectedInProcessDocument("CATAsmProduct"), 0);
  // The selection is not emptied first, so it now holds the body and the instance. One matching
  // element among the two is enough for a 1.
  select("Bolt.2");
  EXPECT_EQ(tools.isElementSelectedInProcessDocument("CATAsmProduct"), 1);
  EXPECT_EQ(tools.isElementSelectedInProcessDocument("CATProductListPPR"), 0);
}

TEST_F(RQ3CAAToolsSelectionTest, SelectionSetOfAPartRoot) {
  // Starting from a non-null value shows that the failing call resets the output pointer.
  CATSO* set = reinterpret_cast<CATSO*>(1);
  EXPECT_EQ(tools.createCATSOWithRootPart(NULL_var, set), E_FAIL);
  EXPECT_EQ(set, nullptr);
  CATISpecObject_var part;
  ASSERT_EQ(tools.getRootPart(bolt_, part), S_OK);
  EXPECT_EQ(tools.createCATSOWithRootPart(part, set), S_OK);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->GetSize(), 1);
  // The set holds one path and that path holds one element, the root part. Both are indexed from 0
  // here, unlike the CATListOf lists, which start at 1.
  ASSERT_EQ((*set)[0]->GetSize(), 1);
  // The path holds the implementation object, so the comparison uses GetImpl() and not the
  // interface handle.
  EXPECT_EQ((*(*set)[0])[0], part->GetImpl());
  // The created set belongs to the caller, who releases it.
  set->Release();
}

// Centring comes in two forms: a static call that finds the window itself, and one that is given
// the window and fails on null.
TEST_F(RQ3CAAToolsSelectionTest, TreeAndViewFollowTheSelection) {
  EXPECT_EQ(tools.centerGraphOnSelection(nullptr), E_FAIL);
  EXPECT_EQ(RQ3CAAToolsCommon::centerGraphOnSelection(), S_OK);
  EXPECT_EQ(tools.centerGraphOnSelection(window_), S_OK);
  auto centrings = catframe::graphCentrings();
  // Three calls were made but only two centrings recorded: the null window was refused before
  // anything was centred.
  ASSERT_EQ(centrings.size(), 2u);
  // The first entry comes from the call without a window, so it shows that this form uses the
  // current window of the current layout.
  EXPECT_EQ(centrings[0].window, CATFrmLayout::GetCurrentLayout()->GetCurrentWindow());
  EXPECT_EQ(centrings[0].mode, "OnCSO");

  // Without the command's title nothing is started.
  EXPECT_EQ(tools.reframeOn(), S_OK);
  EXPECT_TRUE(cathost::commandsStarted().empty());
  // The title is added between two otherwise equal calls. It is the text under which the command
  // is started, so the second call can start "Reframe On" where the first returned S_OK and did
  // nothing.
  installation().message("CATFrmCmdHeader", "CATFrmCmdHeader.ReframeOnHSO.Title", "Reframe On").build();
  EXPECT_EQ(tools.reframeOn(), S_OK);
  EXPECT_EQ(cathost::commandsStarted(), std::vector<std::string>{"Reframe On"});

  // Removing the host early leaves the static form without a layout to ask for a window. It then
  // fails and logs the null layout. TearDown calls removeHost() a second time.
  cathost::removeHost();
  EXPECT_EQ(RQ3CAAToolsCommon::centerGraphOnSelection(), E_FAIL);
  EXPECT_NE(
      systemLog().find(record("RQ3CAAToolsCommon::centerGraphOnSelection", 9001, "Null input : p_layout")),
      std::string::npos);
}

}  // namespace
