/*
 * Checks how an editor and a toolbar report changes through the event loop, including texts
 * written to the native edit window from another thread. Listener turns each notification into a
 * line of the shared log, so tests can show that nothing is heard before the loop runs and then
 * compare the order. The fixture makes the listener the document's father and subscribes it to the
 * editor's text changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CATDlgDocument.h"
#include "CATDlgEditor.h"
#include "CATDlgToolBar.h"
#include "CATEventLoop.h"
#include "WinDesktop.h"
#include "WinUser.h"

namespace {

std::vector<std::string> heard;

// A father that listens to what its editor and toolbar send.
class Listener : public CATCommand {
 public:
  Listener() : CATCommand(nullptr, "Listener") {}
  void OnSelection(CATCommand* sender, CATNotification*, CATCommandClientData) {
    // Reads the text during the notification, which is what ties each log line to the text that
    // caused it.
    heard.push_back("selection " + static_cast<CATDlgEditor*>(sender)->GetText().ConvertToUTF8());
  }
  void OnVisibility(CATCommand* sender, CATNotification*, CATCommandClientData) {
    heard.push_back(std::string("visibility ") + sender->GetName().CastToCharPtr() + " " +
                    std::to_string(static_cast<CATDialog*>(sender)->GetVisibility()));
  }
};

class CATDlgEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::desktop::reset();
    catloop::bindToCurrentThread();
    heard.clear();
    document = new CATDlgDocument(nullptr, "CATIA");
    document->SetFather(&listener);
    toolbar = new CATDlgToolBar(document, "PITToolbar", 0x200000);
    editor = new CATDlgEditor(toolbar, "NEWPITEdit");
    listener.AddAnalyseNotificationCB(editor, editor->GetEditSelectionChangeNotification(),
                                      (CATCommandMethod)&Listener::OnSelection, nullptr);
  }
  void TearDown() override {
    // The document goes while the listener, a fixture member, is still alive, and before the loop
    // its dialogs post to is reset.
    document->Release();
    catloop::reset();
    win::desktop::reset();
  }

  Listener listener;
  CATDlgDocument* document = nullptr;
  CATDlgToolBar* toolbar = nullptr;
  CATDlgEditor* editor = nullptr;
};

TEST_F(CATDlgEditorTest, TextsSetFromOutsideAreSelectionChangesFromTheLoop) {
  EXPECT_EQ(GetParent(editor->GetWindowHandle()), toolbar->GetWindowHandle());
  EXPECT_EQ(toolbar->GetVisibility(), static_cast<CATULong>(CATDlgShow));
  EXPECT_EQ(toolbar->GetStyle(), 0x200000u);
  char cls[16];
  GetClassNameA(editor->GetWindowHandle(), cls, sizeof cls);
  EXPECT_STREQ(cls, "Edit");

  editor->SetText("");  // the program's own text: nothing told
  EXPECT_TRUE(heard.empty()) << "from the loop only";
  catloop::runUntilIdle();
  // Exactly one line with an empty text: SetText adds none of its own.
  EXPECT_EQ(heard, std::vector<std::string>{"selection "}) << "once realised";

  heard.clear();
  // Texts that all arrive before the loop turns: each is read as it was set.
  std::thread companion([&] {
    // By the time the loop runs, the window holds only the last text, yet each notification must
    // read its own. The repeated text counts as a change too, so three writes give three lines.
    SetWindowTextW(editor->GetWindowHandle(), u"Mav2Load from the PDM");
    SetWindowTextW(editor->GetWindowHandle(), u"Msg2DCH 1");
    SetWindowTextW(editor->GetWindowHandle(), u"Msg2DCH 1");
  });
  // All three writes are finished before the checks, so the result doesn't depend on thread
  // timing.
  companion.join();
  EXPECT_TRUE(heard.empty());
  catloop::runUntilIdle();
  EXPECT_EQ(heard, (std::vector<std::string>{"selection Mav2Load from the PDM", "selection Msg2DCH 1",
                                             "selection Msg2DCH 1"}));
  EXPECT_EQ(editor->GetText().ConvertToUTF8(), "Msg2DCH 1") << "the text stays after it was read";

  heard.clear();
  // The accented letters go in as UTF-16 and must come out of the log as UTF-8.
  SetWindowTextW(editor->GetWindowHandle(), u"Mav2Save \u00e9t\u00e9");
  catloop::runUntilIdle();
  EXPECT_EQ(heard, std::vector<std::string>{"selection Mav2Save \u00e9t\u00e9"});
}

TEST_F(CATDlgEditorTest, VisibilityChangesAreToldOnceAskedFor) {
  catloop::runUntilIdle();
  heard.clear();
  toolbar->SetVisibility(CATDlgHide);  // nobody asked for the notification yet
  toolbar->SetVisibility(CATDlgShow);
  catloop::runUntilIdle();
  EXPECT_TRUE(heard.empty());

  // Calling GetVisibilityNotification is what switches the sending on; the earlier hide and show
  // aren't reported afterwards.
  listener.AddAnalyseNotificationCB(editor, editor->GetVisibilityNotification(),
                                    (CATCommandMethod)&Listener::OnVisibility, nullptr);
  editor->SetVisibility(CATDlgShow);  // no change
  // The window is hidden at once and only the notification waits for the loop. The 4 in the log is
  // what GetVisibility returns for the hidden editor.
  editor->SetVisibility(CATDlgHide);
  EXPECT_TRUE(heard.empty()) << "from the loop";
  EXPECT_FALSE(IsWindowVisible(editor->GetWindowHandle()));
  catloop::runUntilIdle();
  EXPECT_EQ(heard, std::vector<std::string>{"visibility NEWPITEdit 4"});

  // A dialog that goes before the loop runs sends nothing.
  heard.clear();
  editor->SetVisibility(CATDlgShow);
  // Deleted directly while its notification is queued. The editor leaves the toolbar, so the
  // release in TearDown doesn't meet it again.
  delete editor;
  catloop::runUntilIdle();
  EXPECT_TRUE(heard.empty());
}

}  // namespace
