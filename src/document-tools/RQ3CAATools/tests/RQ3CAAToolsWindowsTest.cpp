// The windows of a session built with the model's builder and opened in the
// host's frame: the active document, the windows' documents and names,
// activation, and the search of a file through the structures the windows
// show (with the documents' locks left as they were).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATDocument.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATHostStandIn.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "CATSessionServices.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "ToolsTestWorld.h"
#include "WinError.h"

namespace {

//   windows, in order: Top.CATProduct, Bracket.CATPart, Top.CATProduct again, Steel.CATMaterial
//   Top.CATProduct
//     Sub.1 (Sub.CATProduct)   > Bolt.1 (Bolt.CATPart)
//     Bolt.2 (Bolt.CATPart)
//     Bracket.1 (Bracket.CATPart)
//     Shape.1 (component "SHAPE-01", default representation SHAPE.STP)
class RQ3CAAToolsWindowsTest : public ToolsTestWorld {
 protected:
  // The session is described completely and built before a window is opened, because the windows
  // are opened from the files of the built documents. Host and message texts are in place before
  // that. The windows and documents are then kept in members for the tests to compare by pointer.
  void SetUp() override {
    ToolsTestWorld::SetUp();
    // These two texts are the ones the test of the active document looks for in the dialog shown
    // to the user.
    installation()
        .message("RQ3CAAIHMMessageDialog", "11137", "No document is active.")
        .message("RQ3CAAIHMMessageDialog", "11507", "Open a document first.")
        .build();
    cathost::HostBuilder().build();
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart");
    auto& sub = b.product("Sub.CATProduct");
    // The same Bolt reference is placed inside Sub and directly under Top. Sub is added first, so
    // a search that goes down before it goes on reaches Sub.1/Bolt.1 ahead of Bolt.2.
    sub.instance(bolt);
    auto& top = b.product("Top.CATProduct");
    top.instance(sub, "Sub.1");
    top.instance(bolt, "Bolt.2");
    top.instance(b.part("Bracket.CATPart"));
    // This child is a component with a part number and a shape file instead of a CATIA document of
    // its own, so it can be found by those two values but not by a document name.
    top.component("SHAPE-01", "Shape.1")
        .shapeRep("Default", cad() + "/SHAPE.STP", "STP")
        .defaultRep("Default");
    b.document("Steel.CATMaterial", "CATMaterial");
    b.file("SHAPE.STP", "ISO-10303-21;\n");
    b.build();
    for (const char* name : {"Top.CATProduct", "Bracket.CATPart"})
      windows_.push_back(catframe::openDocumentWindow(cad() + "/" + name));
    // The duplicate gives a second window on Top.CATProduct. It lets the tests tell the first
    // window of a name from a later one, and a list of windows from a list of distinct documents.
    windows_.push_back(windows_[0]->DuplicateWindow());
    windows_.push_back(catframe::openDocumentWindow(cad() + "/Steel.CATMaterial"));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the entries
    // of windows_ without checking them.
    for (CATFrmWindow* w : windows_) ASSERT_NE(w, nullptr);
    top_ = catmodel::findDocument(cad() + "/Top.CATProduct");
    bracket_ = catmodel::findDocument(cad() + "/Bracket.CATPart");
    bolt_ = catmodel::findDocument(cad() + "/Bolt.CATPart");
  }
  // Undone in the reverse order of SetUp: the host goes before the base world it was built on.
  void TearDown() override {
    cathost::removeHost();
    ToolsTestWorld::TearDown();
  }
  // An empty path gives the root product itself, which at("") uses below.
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  static CATFrmWindow* current() { return CATFrmLayout::GetCurrentLayout()->GetCurrentWindow(); }
  // CATIA lists count from 1 and include Size(), hence the loop bounds. The result is a plain
  // vector that can be compared in one step.
  static std::vector<std::string> texts(const CATListValCATUnicodeString& list) {
    std::vector<std::string> out;
    for (int i = 1; i <= list.Size(); ++i) out.push_back(text(list[i]));
    return out;
  }

  RQ3CAAToolsCommon tools;
  // Index 0 is Top, 1 Bracket, 2 the duplicate of Top and 3 Steel. The tests address the windows
  // by these positions.
  std::vector<CATFrmWindow*> windows_;
  CATDocument* top_ = nullptr;
  CATDocument* bracket_ = nullptr;
  CATDocument* bolt_ = nullptr;
};

TEST_F(RQ3CAAToolsWindowsTest, ActivatesTheFirstWindowOfAFileNameIgnoringCase) {
  // The material window is made active first, so that finding windows_[0] current afterwards
  // proves a real change.
  catframe::userActivates(windows_[3]);
  EXPECT_EQ(RQ3CAAToolsCommon::activateWindowInCATIA("top.catproduct"), S_OK);
  EXPECT_EQ(current(), windows_[0]);
  EXPECT_EQ(RQ3CAAToolsCommon::activateWindowInCATIA("Bracket.CATPart"), S_OK);
  EXPECT_EQ(current(), windows_[1]);
  // The name is compared with the bare file name: the full path of a document that is open still
  // finds no window.
  EXPECT_EQ(RQ3CAAToolsCommon::activateWindowInCATIA((cad() + "/Top.CATProduct").c_str()), E_FAIL);
  EXPECT_EQ(RQ3CAAToolsCommon::activateWindowInCATIA("Other.CATPart"), E_FAIL);
  // The two failed calls left the window activated before them in place.
  EXPECT_EQ(current(), windows_[1]);

  CATUnicodeString name;
  CATDocument* document = nullptr;
  EXPECT_EQ(RQ3CAAToolsCommon::getDocumentAndNameFromWindow(windows_[2], name, document), S_OK);
  EXPECT_EQ(text(name), "Top.CATProduct");
  EXPECT_EQ(document, top_);
  // A null window fails and also clears the output, which still held top_ from the call above.
  EXPECT_EQ(RQ3CAAToolsCommon::getDocumentFromWindow(nullptr, document), E_FAIL);
  EXPECT_EQ(document, nullptr);
}

TEST_F(RQ3CAAToolsWindowsTest, RootDocumentsOfTheWindows) {
  CATListValCATUnicodeString names;
  EXPECT_EQ(tools.getAllRootDocNameFromWindows(names), S_OK);
  // One name per window in window order, so Top.CATProduct appears twice and the material is
  // included.
  EXPECT_EQ(texts(names), (std::vector<std::string>{"Top.CATProduct", "Bracket.CATPart", "Top.CATProduct",
                                                    "Steel.CATMaterial"}));
  CATListPtrCATDocument documents;
  // With 0 as last argument a document shown in two windows is listed once. With 1 it is listed
  // per window, so top_ comes back a second time.
  EXPECT_EQ(tools.getAllRootDocuments("", documents, 0), S_OK);
  EXPECT_EQ(documents.values(), (std::vector<CATDocument*>{top_, bracket_}));
  EXPECT_EQ(tools.getAllRootDocuments("", documents, 1), S_OK);
  // The list was filled by the previous call and holds three entries here, not five, so the method
  // empties it before it starts.
  EXPECT_EQ(documents.values(), (std::vector<CATDocument*>{top_, bracket_, top_}));
  // A name given as first argument narrows the list to that document, and its case does not
  // matter.
  EXPECT_EQ(tools.getAllRootDocuments("BRACKET.catpart", documents, 1), S_OK);
  EXPECT_EQ(documents.values(), std::vector<CATDocument*>{bracket_});
  // A material is no managed document.
  tools.getAllRootDocuments("Steel.CATMaterial", documents, 0);
  EXPECT_EQ(documents.Size(), 0);
  EXPECT_EQ(tools.isADocumentWindowOpened(), 1);
}

TEST_F(RQ3CAAToolsWindowsTest, DesktopAndActiveDocument) {
  // Starts at 1 so that the expected 0 must have been written by the call.
  unsigned char desk = 1;
  EXPECT_EQ(tools.desktopIsActiveWindow(desk), S_OK);
  EXPECT_EQ(desk, 0);
  // The desk window is opened on the editor of the Top window. The active document is therefore
  // still top_ although no document window is current.
  CATDeskWindow* deskWindow = catframe::openDeskWindow(windows_[0]->GetEditor());
  ASSERT_NE(deskWindow, nullptr);
  ASSERT_EQ(current(), deskWindow) << current()->IsA();
  EXPECT_STREQ(deskWindow->IsA(), "CATDeskWindow");
  EXPECT_EQ(tools.desktopIsActiveWindow(desk), S_OK);
  EXPECT_EQ(desk, 1);

  CATDocument* document = nullptr;
  EXPECT_EQ(tools.getActiveCATDocument(document, 1), S_OK);
  EXPECT_EQ(document, top_);
  // Asking for a message with 1 has no effect as long as a document is found.
  EXPECT_TRUE(catdialog::notifies().empty());
  CATDocument* viaPointer = nullptr;
  EXPECT_EQ(tools.getActiveCATDocument(&viaPointer, 1), S_OK);
  EXPECT_EQ(viaPointer, top_);
  // The overload taking a pointer to the result refuses a null one with E_INVALIDARG.
  EXPECT_EQ(tools.getActiveCATDocument(static_cast<CATDocument**>(nullptr), 1), E_INVALIDARG);

  // The user closes every window: no current editor any more.
  for (CATFrmWindow* w : catframe::windows()) catframe::userCloses(w);
  ASSERT_EQ(CATFrmEditor::GetCurrentEditor(), nullptr);
  // The output held top_ and is cleared on failure. With 0 the failure stays silent, and the same
  // call with 1 shows the dialog.
  EXPECT_EQ(tools.getActiveCATDocument(document, 0), E_FAIL);
  EXPECT_EQ(document, nullptr);
  EXPECT_TRUE(catdialog::notifies().empty());
  EXPECT_EQ(tools.getActiveCATDocument(document, 1), E_FAIL);
  auto shown = catdialog::notifies();
  // One notification carries both message texts. The fatal check protects the access to shown[0]
  // below.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].message.find("No document is active."), std::string::npos) << shown[0].message;
  EXPECT_NE(shown[0].message.find("Open a document first."), std::string::npos) << shown[0].message;
  // The flag was 1 from the desk window, and having no window left counts as no desktop.
  EXPECT_EQ(tools.desktopIsActiveWindow(desk), S_OK);
  EXPECT_EQ(desk, 0);
  EXPECT_EQ(tools.isADocumentWindowOpened(), 0);

  // An editor without document: 0, and the user told only when asked.
  CATFrmEditor* editor = new CATFrmEditor;
  CATFrmEditor::SetCurrentEditor(editor);
  // An editor without a document gives S_OK with a null document, while a missing editor gives
  // E_FAIL, so the return code alone does not tell a caller that it has a document.
  EXPECT_EQ(tools.getActiveCATDocument(document, 0), S_OK);
  // The notifications add up over the test: still one after the silent call, two after the call
  // that asks for the message.
  EXPECT_EQ(catdialog::notifies().size(), 1u);
  EXPECT_EQ(tools.getActiveCATDocument(document, 1), S_OK);
  EXPECT_EQ(document, nullptr);
  EXPECT_EQ(catdialog::notifies().size(), 2u);
  // The editor is taken out of its role as current editor before it is closed, so no closed editor
  // stays current.
  CATFrmEditor::SetCurrentEditor(nullptr);
  editor->Close();
}

TEST_F(RQ3CAAToolsWindowsTest, SearchThroughTheWindowsLeavesTheLocksAsTheyWere) {
  // Another part of the system holds a lock on the assembly.
  ASSERT_EQ(CATLockDocument(*top_), S_OK);
  RQ3CAAToolsSwitchMgt switcher(1);
  CATDocument* document = nullptr;
  CATDocument* root = nullptr;
  CATIProduct* product = nullptr;
  unsigned char found = 0;
  // With a null root the windows are searched, and root comes back as the document of the window
  // in which the file was found.
  EXPECT_EQ(tools.analyzeWindowsInSession("Bolt.CATPart", "", &switcher, document, found, root, product),
            S_OK);
  EXPECT_EQ(found, 1);
  // Depth first: the instance in the first child's structure wins over a later direct child.
  EXPECT_EQ(product, at("Sub.1/Bolt.1"));
  EXPECT_EQ(root, top_);
  EXPECT_EQ(document, bolt_);
  // The count is 1, not 0: locks the search takes are given back, and the lock held by the other
  // part of the system is not released with them.
  EXPECT_EQ(catmodel::lockCount(top_), 1);
  EXPECT_EQ(catmodel::lockCount(bracket_), 0);

  // Only the root document given is searched; it stays the argument.
  root = bracket_;
  EXPECT_EQ(tools.analyzeWindowsInSession("Bolt.CATPart", "", &switcher, document, found, root, product),
            S_OK);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(root, bracket_);
  // The root product of a window is found without descending.
  EXPECT_EQ(tools.analyzeWindowsInSession("bracket.CATPart", "", &switcher, document, found, root, product),
            S_OK);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(product, catmodel::findProduct(bracket_, ""));
  EXPECT_EQ(document, bracket_);

  // A missing switcher is refused with E_FAIL and a record, and the lock count checked below is
  // unchanged on this path too.
  EXPECT_EQ(tools.analyzeWindowsInSession("Bolt.CATPart", "", nullptr, document, found, root, product),
            E_FAIL);
  EXPECT_NE(systemLog().find(
                record("RQ3CAAToolsCommon::analyzeWindowsInSession", 9002, "Null object : ip_switcher")),
            std::string::npos);
  EXPECT_EQ(catmodel::lockCount(top_), 1);
  EXPECT_EQ(CATUnLockDocument(*top_), S_OK);
}

TEST_F(RQ3CAAToolsWindowsTest, ForeignFileComponentsMatchPartNumberAndShapeFileExactly) {
  RQ3CAAToolsSwitchMgt switcher(1);
  CATIProduct* product = nullptr;
  unsigned char found = 0;
  EXPECT_EQ(tools.getForeignFileInSession(at(""), "SHAPE.STP", "SHAPE-01", &switcher, product, found), S_OK);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(product, at("Shape.1"));
  // The method hands out a counted reference, which the caller has to release. The comparison with
  // at("Shape.1") is done before that.
  if (product) product->Release();
  // Each pair is wrong in the case of one value and right in the other, so both must match
  // exactly. Document names, by contrast, are matched without regard to case.
  for (const auto& miss : std::vector<std::pair<const char*, const char*>>{{"shape.stp", "SHAPE-01"},
                                                                           {"SHAPE.STP", "shape-01"}}) {
    tools.getForeignFileInSession(at(""), miss.first, miss.second, &switcher, product, found);
    EXPECT_EQ(found, 0) << miss.first << " " << miss.second;
    // A miss sets the pointer to null, so the product released above is not left in it.
    EXPECT_EQ(product, nullptr);
  }
  CATDocument* document = nullptr;
  CATDocument* root = nullptr;
  // The part number that was empty in the searches for documents is needed here: together with the
  // file name it identifies the component through the windows.
  EXPECT_EQ(tools.analyzeWindowsInSession("SHAPE.STP", "SHAPE-01", &switcher, document, found, root, product),
            S_OK);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(product, at("Shape.1"));
  EXPECT_EQ(root, top_);
}

}  // namespace
