/*
 * Checks dialogs against a simulated desktop: tests build a tree under a CATDlgDocument, play the
 * user through the catdialog functions, and compare what the dialogs report with what the Win32
 * calls see. The desktop and the dialog records are shared by the tests, so the fixture resets
 * both before and after each one. Releasing the document deletes the dialogs below it, which is
 * why many tests release nothing else.
 */
#include <gtest/gtest.h>

#include "CATDialogStandIn.h"
#include "CATDlgDialog.h"
#include "CATDlgDocument.h"
#include "CATDlgFile.h"
#include "CATDlgNotify.h"
#include "WinDesktop.h"
#include "WinUser.h"

namespace {

// A command that listens to a file dialog's OK and Cancel.
class FileListener : public CATCommand {
 public:
  explicit FileListener(CATDlgFile* dialog) : CATCommand(nullptr, "FileListener") {
    AddAnalyseNotificationCB(dialog, dialog->GetDiaOKNotification(), (CATCommandMethod)&FileListener::onOk,
                             nullptr);
    AddAnalyseNotificationCB(dialog, dialog->GetDiaCANCELNotification(),
                             (CATCommandMethod)&FileListener::onCancel, nullptr);
  }
  void onOk(CATCommand* sender, CATNotification*, CATCommandClientData) {
    CATUnicodeString path;
    // The cast holds because this listener subscribes only to the CATDlgFile given to its
    // constructor.
    static_cast<CATDlgFile*>(sender)->GetSelection(path);
    chosen.push_back(path.ConvertToUTF8());
  }
  void onCancel(CATCommand*, CATNotification*, CATCommandClientData) { chosen.push_back("cancelled"); }
  std::vector<std::string> chosen;
};

class CATDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::desktop::reset();
    catdialog::reset();
  }
  void TearDown() override {
    win::desktop::reset();
    catdialog::reset();
  }
};

TEST_F(CATDialogTest, DialogsMirrorTheirTreeInNativeWindows) {
  auto* doc = new CATDlgDocument(nullptr, "CATIA");
  HWND top = doc->GetWindowHandle();
  ASSERT_NE(top, nullptr);
  HWND bar = doc->GetStatusBar()->GetWindowHandle();
  // The status bar is a true child window, unlike the box below, which is only owned.
  EXPECT_EQ(GetParent(bar), top);
  char cls[64];
  GetClassNameA(top, cls, sizeof cls);
  EXPECT_STREQ(cls, "CATDlgDocument");
  EXPECT_FALSE(IsWindowVisible(top));  // windows are hidden until shown

  auto* box = new CATDlgNotify(doc, "", CATDlgNfyInformation);
  HWND boxWindow = box->GetWindowHandle();
  // GA_ROOT climbs the parent chain but not the owner chain, so an owned window is its own root;
  // the link to the document shows only through GW_OWNER.
  EXPECT_EQ(GetAncestor(boxWindow, GA_ROOT), boxWindow);  // an owned top-level window
  EXPECT_EQ(GetWindow(boxWindow, GW_OWNER), top);

  doc->Release();  // deletes the status bar and the box with it
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(bar));
  EXPECT_FALSE(IsWindow(boxWindow));
}

TEST_F(CATDialogTest, RectangleFlagChoosesScreenOrFatherCoordinates) {
  auto* doc = new CATDlgDocument(nullptr, "CATIA");
  doc->SetRectDimensionsEx(DRECT{100, 50, 1600, 900}, 1);
  CATDialog* pane = new CATDialog(doc, "Pane");
  pane->SetRectDimensionsEx(DRECT{10, 20, 300, 200}, 0);

  DRECT r;
  pane->GetRectDimensionsEx(&r, 1);
  // Flag 1 adds the father's origin: 100 + 10 = 110 across and 50 + 20 = 70 down. The size is the
  // same in both systems.
  EXPECT_EQ(r.x, 110);
  EXPECT_EQ(r.y, 70);
  EXPECT_EQ(r.dx, 300);
  pane->GetRectDimensionsEx(&r, 0);
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 20);

  // A screen position is converted back to the father's coordinates: 500 - 100 = 400 and 400 - 50
  // = 350.
  pane->SetRectPositionEx(DPOS{500, 400}, 1);
  pane->GetRectDimensionsEx(&r, 0);
  EXPECT_EQ(r.x, 400);
  EXPECT_EQ(r.y, 350);
  EXPECT_EQ(r.dy, 200);  // the size stays

  // A box owned by the document: flag 0 is relative to the document, flag 1 to the screen.
  auto* box = new CATDlgNotify(doc, "", CATDlgNfyWarning);
  box->SetRectDimensionsEx(DRECT{0, 0, 200, 100}, 0);
  box->GetRectDimensionsEx(&r, 1);
  // An offset of 0,0 from the document lands on the document's own screen origin, 100,50.
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 50);

  // Only the difference is compared, so repaints caused by the earlier moves don't matter.
  int before = win::desktop::repaintCount(pane->GetWindowHandle());
  pane->Refresh();
  EXPECT_EQ(win::desktop::repaintCount(pane->GetWindowHandle()), before + 1);
  doc->Release();
}

TEST_F(CATDialogTest, NotifyWindowsAnswerFromTheQueue) {
  auto* doc = new CATDlgDocument(nullptr, "CATIA");
  catdialog::queueNotifyAnswer(CATDlgNotifyYes);
  auto* box = new CATDlgNotify(doc, "", CATDlgNfyQuestion | CATDlgNfyYesNo);
  // The literal 3 pins the numeric value of CATDlgNotifyYes, which callers may compare as a plain
  // int. The call takes the answer off the queue, so the next box finds none and returns 0.
  EXPECT_EQ(box->DisplayBlocked("Save the modified documents?", "Save"), 3);
  EXPECT_EQ(box->DisplayBlocked("Again?", "Save"), 0);  // the user gave no further answer
  box->Release();

  // The records outlive the box: it was released above, yet both of its displays are still listed,
  // oldest first.
  auto shown = catdialog::notifies();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].owner, doc->GetWindowHandle());
  // Pins the style constants to their bits, 25 and 23, instead of repeating their names.
  EXPECT_EQ(shown[0].style, (CATDlgStyle(1) << 25) | (CATDlgStyle(1) << 23));
  EXPECT_EQ(shown[0].message, "Save the modified documents?");
  EXPECT_EQ(shown[0].title, "Save");
  EXPECT_EQ(shown[0].answer, 3);
  doc->Release();
}

// A program that has unanswered boxes confirmed gets each box's default button,
// marked as such; a queued answer still comes first, and a reset forgets it.
TEST_F(CATDialogTest, NotifyWindowsWithoutAnAnswerTakeTheirDefaultWhenAskedTo) {
  auto* doc = new CATDlgDocument(nullptr, "CATIA");
  catdialog::answerNotifiesByDefault(true);
  catdialog::queueNotifyAnswer(CATDlgNotifyNo);
  const struct {
    CATDlgStyle style;
    int answer;
    bool byDefault;
  } cases[] = {
      {CATDlgNfyQuestion | CATDlgNfyYesNo, CATDlgNotifyNo, false},  // the queued answer
      {CATDlgNfyQuestion | CATDlgNfyYesNo, CATDlgNotifyYes, true},
      {CATDlgNfyQuestion | CATDlgNfyYesNoCancel, CATDlgNotifyYes, true},
      {CATDlgNfyQuestion | CATDlgNfyOKCancel, CATDlgNotifyOK, true},
      {CATDlgNfyError, CATDlgNotifyOK, true},
  };
  for (const auto& c : cases) {
    auto* box = new CATDlgNotify(doc, "", c.style);
    EXPECT_EQ(box->DisplayBlocked("The process is stopped.", "Save"), c.answer) << c.style;
    box->Release();
    // back() is the record of the box just displayed, as new records go to the end.
    EXPECT_EQ(catdialog::notifies().back().byDefault, c.byDefault) << c.style;
  }
  // The reset also switches default answers off, so the error box that got OK in the loop now gets
  // CATDlgNotifyNone. The document made before the reset still serves as a father.
  catdialog::reset();
  auto* box = new CATDlgNotify(doc, "", CATDlgNfyError);
  EXPECT_EQ(box->DisplayBlocked("The process is stopped.", "Save"), CATDlgNotifyNone);
  box->Release();
  EXPECT_FALSE(catdialog::notifies().back().byDefault);
  doc->Release();
}

// A dialog box shown becomes the active window; its close box only tells the window.
class ClosingDialog : public CATDlgDialog {
 public:
  explicit ClosingDialog(CATDialog* father) : CATDlgDialog(father, "Box") {
    // The dialog subscribes to itself, so the count rises only if the close notification is really
    // sent.
    AddAnalyseNotificationCB(this, GetWindCloseNotification(), (CATCommandMethod)&ClosingDialog::onClose,
                             nullptr);
  }
  void onClose(CATCommand*, CATNotification*, CATCommandClientData) { ++closes; }
  int closes = 0;
};

TEST_F(CATDialogTest, ADialogBoxShownIsActiveAndItsCloseBoxOnlyTellsIt) {
  auto* doc = new CATDlgDocument(nullptr, "CATIA");
  doc->SetVisibility(CATDlgShow);
  EXPECT_EQ(GetActiveWindow(), doc->GetWindowHandle());
  auto* dialog = new ClosingDialog(doc);
  dialog->SetVisibility(CATDlgShow);
  EXPECT_EQ(GetActiveWindow(), dialog->GetWindowHandle());
  catdialog::userClosesWindow(dialog);
  EXPECT_EQ(dialog->closes, 1);
  // Hiding or deleting the dialog is left to whoever handles the notification; here onClose only
  // counts, so the box stays shown.
  EXPECT_EQ(dialog->GetVisibility(), static_cast<CATULong>(CATDlgShow));
  // The index climbs the class chain from the dialog's own resource name to its base's, and past
  // the end gives an empty string. ClosingDialog names no resource of its own, so index 0 is
  // already CATDlgDialog.
  EXPECT_STREQ(dialog->GetResourceFilename(0).CastToCharPtr(), "CATDlgDialog");
  EXPECT_STREQ(dialog->GetResourceFilename(1).CastToCharPtr(), "CATDialog");
  EXPECT_STREQ(dialog->GetResourceFilename(2).CastToCharPtr(), "");
  doc->Release();
}

TEST_F(CATDialogTest, ADialogOutlivingTheDesktopIsHarmless) {
  auto* doc = new CATDlgDocument(nullptr, "CATIA");
  // Takes the native windows away while the dialog object lives on, so the calls below must cope
  // without a handle.
  win::desktop::reset();
  EXPECT_EQ(doc->GetWindowHandle(), nullptr);
  // Starts with non-zero values so that the check on dx proves the rectangle was overwritten: 3
  // becomes 0.
  DRECT r{1, 2, 3, 4};
  doc->GetRectDimensionsEx(&r, 1);
  EXPECT_EQ(r.dx, 0);
  doc->Release();
}

}  // namespace

TEST_F(CATDialogTest, TheUserChoosesAFileInTheShownFileDialog) {
  auto* doc = new CATDlgDocument(nullptr, "CATIA");
  auto* dialog = new CATDlgFile(doc, "Browse", 512);
  dialog->SetTitle("Documentation");
  dialog->SetDirectory("C:\\Klix");
  const CATUnicodeString descriptions[] = {"HTML File (index.html)"};
  const CATString patterns[] = {"index.html"};
  dialog->SetFilterStrings(descriptions, patterns, 1);
  auto* listener = new FileListener(dialog);
  // Changes the father for commands only: releasing the document below still closes the dialog,
  // while the listener needs its own release.
  dialog->SetFather(listener);

  EXPECT_TRUE(catdialog::shownFileDialogs().empty());  // hidden until shown
  // Refused, as no dialog is shown, and the listener hears nothing: the same path appears just
  // once in the final list.
  EXPECT_FALSE(catdialog::userChoosesFile("C:\\Docs\\index.html"));
  dialog->SetVisibility(CATDlgShow);
  ASSERT_EQ(catdialog::shownFileDialogs(), std::vector<CATDlgFile*>{dialog});
  EXPECT_EQ(dialog->GetFilterPatterns().size(), 1u);
  EXPECT_TRUE(catdialog::userChoosesFile("C:\\Docs\\index.html"));
  // Works straight after a choice because choosing a file doesn't hide the dialog.
  EXPECT_TRUE(catdialog::userCancelsFileDialog());
  EXPECT_EQ(listener->chosen, (std::vector<std::string>{"C:\\Docs\\index.html", "cancelled"}));
  EXPECT_EQ(catdialog::shownFileDialogs().size(), 1u);  // its maker closes it

  doc->Release();
  EXPECT_TRUE(catdialog::shownFileDialogs().empty());
  // Released after the dialog that notifies it has gone.
  listener->Release();
}
