// The Properties dialog: the editors of the editor manager's factories, a page
// for each one that keeps objects of the selection, and what OK, Apply, Cancel
// and the close box ask of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATDictionary.h"
#include "CATDlgDialog.h"
#include "CATEditor.h"
#include "CATEditorFactory.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "CATSO.h"
#include "RQ3HostTest.h"

// Opens the Properties dialog on a selection and checks what it asks of its editors, and when. The
// dialog finds factories in the dictionary, creates an editor from each and lets it extract
// objects from the selection; an editor that keeps some gets a page, the other is released at
// once. The test editors write each call to the shared steps list and count themselves in
// liveEditors, so the tests see both the order of calls and any editor left alive.
std::vector<std::string> steps;
int liveEditors = 0;

// An editor that keeps every selected object (keeps) or none, and says what it is asked.
class TestEditor : public CATEditor {
  CATDeclareClass;

 public:
  TestEditor(const std::string& name, bool keeps) : _name(name), _keeps(keeps) { ++liveEditors; }
  ~TestEditor() override { --liveEditors; }
  // What is appended to objects decides whether the editor gets a page: an empty list means none.
  // The same objects are counted again when values are shown, committed or cancelled.
  void ExtractFromSelection(CATListValCATBaseUnknown_var& objects, const CATSO* selection) override {
    steps.push_back(_name + " extract " + std::to_string(selection->GetSize()));
    if (_keeps)
      for (int i = 0; i < selection->GetSize(); ++i) objects.Append(CATBaseUnknown_var((*selection)[i]));
  }
  void BuildEditor(CATDialog* page) override {
    // Records the name of the page frame, which the dialog chooses and the editor only receives.
    steps.push_back(_name + " build in " + page->GetName().str());
  }
  void SetPropertyValue(CATListValCATBaseUnknown_var& objects, ModeReadWrite mode) override {
    steps.push_back(_name + " show " + std::to_string(objects.Size()) + (mode == ReadWrite ? " rw" : " ro"));
  }
  void CommitModification(CATListValCATBaseUnknown_var& objects) override {
    steps.push_back(_name + " commit " + std::to_string(objects.Size()));
  }
  void CancelModification(CATListValCATBaseUnknown_var& objects) override {
    steps.push_back(_name + " cancel " + std::to_string(objects.Size()));
  }
  void CloseWindowFromEditor() override { steps.push_back(_name + " close"); }
  CATUnicodeString GetEditorTitle() override { return CATUnicodeString((_name + " title").c_str()); }
  int GetEditorSize() override { return 1; }

 private:
  std::string _name;
  bool _keeps;
};

CATImplementClass(TestEditor, Implementation, CATEditor, CATNull);

// Each factory has an interface of its own, as the editors' libraries do.
class ITestNotesEdtFactory : public virtual CATIGenericFactory {
  CATDeclareInterface;
};
CATImplementInterface(ITestNotesEdtFactory, CATIGenericFactory);
class ITestNothingEdtFactory : public virtual CATIGenericFactory {
  CATDeclareInterface;
};
CATImplementInterface(ITestNothingEdtFactory, CATIGenericFactory);

// The factories of "TestNotesEdt" (keeps the selection) and "TestNothingEdt" (keeps nothing).
class TestEditorFactory : public CATEditorFactory,
                          public ITestNotesEdtFactory,
                          public ITestNothingEdtFactory {
  CATDeclareClass;

 public:
  // One class serves both factories, and the arguments tell them apart. Only the pointer to the
  // name is kept, so the text must outlive the factory, as a string literal does.
  TestEditorFactory(const char* editor, bool keeps) : _editor(editor), _keeps(keeps) {}
  CATBoolean IsFactoryOf(const CATString& name) override { return name == CATString(_editor) ? 1 : 0; }
  HRESULT CreateObject(const char* interfaceName, void** object) override {
    // Refusing the framework "Test" makes creation fail here, before any editor exists.
    if (FAILED(IsAuthorized("Test"))) return E_FAIL;
    auto* editor = new TestEditor(_editor, _keeps);
    const HRESULT hr = editor->QueryInterface(interfaceName, object);
    // Drops the reference from new. When QueryInterface succeeds the count goes 1, 2, 1 and the
    // caller owns the editor; when it fails, the count falls to 0 and the editor is destroyed.
    editor->Release();
    return hr;
  }

 private:
  const char* _editor;
  bool _keeps;
};
// Makes the factory an extension of CATEditorManager, the class under which SetUp registers it.
CATImplementClass(TestEditorFactory, CodeExtension, CATEditorFactory, CATEditorManager);

namespace {

class PropertiesDialogTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    steps.clear();
    CATDictionaryAdd("CATEditorManager", "ITestNothingEdtFactory", "TestNothingEdtFactory",
                     []() -> CATBaseUnknown* { return new TestEditorFactory("TestNothingEdt", false); });
    CATDictionaryAdd("CATEditorManager", "ITestNotesEdtFactory", "TestNotesEdtFactory",
                     []() -> CATBaseUnknown* { return new TestEditorFactory("TestNotesEdt", true); });
    catmodel::SessionBuilder b(dir());
    b.product("Asm.CATProduct").instance(b.part("Bolt.CATPart"));
    b.build();
    cathost::HostBuilder().build();
    window = catframe::openDocumentWindow(path("Asm.CATProduct"));
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    // The host goes first, with any dialog still open, and only then are the editors counted. The
    // count is never reset, so an editor left alive would also show in later tests.
    HostTest::TearDown();
    for (const char* c : {"TestNothingEdtFactory", "TestNotesEdtFactory"}) CATDictionaryRemoveClass(c);
    EXPECT_EQ(liveEditors, 0) << "the dialog releases its editors";
  }
  // Selects Bolt.1, or nothing, and opens the dialog. The result is null when there is nothing to
  // show. The steps are cleared just before opening, so they hold only what the opening asks.
  CATDlgDialog* open(bool select = true) {
    std::vector<CATPathElement*> paths;
    if (select) paths.push_back(catmodel::pathTo(window->GetEditor()->GetDocument(), "Bolt.1"));
    catframe::userSelects(window->GetEditor(), paths);
    for (CATPathElement* p : paths) p->Release();
    steps.clear();
    return catframe::userOpensProperties(window->GetEditor());
  }
  CATFrmWindow* window = nullptr;
};

TEST_F(PropertiesDialogTest, AnEditorThatKeepsObjectsGetsAPageThatOKAndApplyCommit) {
  CATDlgDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(catdialog::reachable(dialog));
  EXPECT_EQ(catframe::propertiesPages(), std::vector<std::string>{"TestNotesEdt title"});
  // Both editors see the one selected object, but only the one that keeps it goes on to build a
  // page and show values.
  EXPECT_EQ(steps, (std::vector<std::string>{"TestNothingEdt extract 1", "TestNotesEdt extract 1",
                                             "TestNotesEdt build in TestEditor", "TestNotesEdt show 1 rw"}))
      << "the page frame is named after the editor's class";
  EXPECT_EQ(liveEditors, 1) << "an editor without page goes at once";
  steps.clear();
  // Apply commits and leaves the dialog open, so OK commits a second time and then closes the
  // editor.
  ASSERT_TRUE(catdialog::userClicksApply(dialog));
  ASSERT_TRUE(catdialog::userClicksOK(dialog));
  EXPECT_EQ(steps, (std::vector<std::string>{"TestNotesEdt commit 1", "TestNotesEdt commit 1",
                                             "TestNotesEdt close"}));
  catloop::runUntilIdle();
  // The dialog is gone only after the loop has run, not when OK returns.
  EXPECT_EQ(catdialog::find("Properties"), nullptr);
  EXPECT_TRUE(catframe::propertiesPages().empty());
}

TEST_F(PropertiesDialogTest, CancelAndTheCloseBoxCommitNothing) {
  // Both ways out are played on a fresh dialog, and the second round also shows that the dialog
  // can be opened again after it was closed.
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    CATDlgDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    steps.clear();
    if (closeBox)
      catdialog::userClosesWindow(dialog);
    else
      ASSERT_TRUE(catdialog::userClicksCancel(dialog));
    // The editor is told to cancel before it is closed, and no commit appears.
    EXPECT_EQ(steps, (std::vector<std::string>{"TestNotesEdt cancel 1", "TestNotesEdt close"}));
    catloop::runUntilIdle();
    EXPECT_EQ(catdialog::find("Properties"), nullptr);
  }
}

TEST_F(PropertiesDialogTest, NoDialogWithoutSelectionOrPage) {
  EXPECT_EQ(open(false), nullptr);
  // Without a selection no editor is even asked to extract.
  EXPECT_TRUE(steps.empty());
  catframe::refuseFramework("Test");
  // Here an object is selected, but no factory can create an editor, so there is no page and hence
  // no dialog.
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(catdialog::find("Properties"), nullptr);
}

}  // namespace
