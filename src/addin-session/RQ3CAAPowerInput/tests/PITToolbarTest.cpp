// The hidden toolbar, its field and the handler file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PITTestWorld.h"

namespace {

int created = 0;
HWND handleAtCreation = nullptr;
void onCreated(CATCallbackEvent, void*, CATNotification*, CATSubscriberData, CATCallback) {
  ++created;
  // Takes the handle at the moment of the event, which lets the test prove the order of recording
  // and announcing; a missing manager reads as null.
  handleAtCreation = PITManager::getInstance() ? PITManager::getInstance()->getWindowHandle() : nullptr;
}

class PITToolbarTest : public pittest::PITTestWorld {};

TEST_F(PITToolbarTest, TheFieldRecordsItsHandleOnceAndTheToolbarHidesAndAnnouncesItself) {
  auto* toolbar = new PITToolbar;
  // Subscribed before the loop runs, because the toolbar announces itself only once.
  toolbar->GetCallbackManager()->AddCallback(&onCreated, PITToolbar::PITCreated());
  created = 0;
  CATDialog* main = CATApplicationFrame::GetFrame()->GetApplicationDocument();
  EXPECT_EQ(toolbar->GetFather(), main);
  EXPECT_STREQ(toolbar->GetName().CastToCharPtr(), "PITToolbar");
  EXPECT_EQ(toolbar->GetStyle(), 0x200000u);
  ASSERT_EQ(toolbar->GetChildren().size(), 1u);
  CATDialog* field = toolbar->GetChildren().front();
  EXPECT_STREQ(field->GetName().CastToCharPtr(), "NEWPITEdit");
  ASSERT_NE(PITManager::getInstance(), nullptr) << "the field holds the manager";
  // Constructing the toolbar creates the field and its manager reference, but the handle comes
  // with the first selection change, which the loop delivers.
  EXPECT_EQ(PITManager::getInstance()->getWindowHandle(), nullptr) << "not recorded before the host tells";

  catloop::runUntilIdle();
  EXPECT_EQ(PITManager::getInstance()->getWindowHandle(), field->GetWindowHandle());
  EXPECT_EQ(field->GetVisibility(), static_cast<CATULong>(CATDlgHide));
  EXPECT_EQ(toolbar->GetVisibility(), static_cast<CATULong>(CATDlgHide));
  EXPECT_EQ(created, 1);
  EXPECT_EQ(handleAtCreation, field->GetWindowHandle()) << "recorded before the toolbar announced itself";
  EXPECT_EQ(rq3test::readFile(handlerFile()), "application=" + handleText(main->GetWindowHandle()) + " pit=" +
                                                  handleText(field->GetWindowHandle()) + " release=28\r\n");

  // Later selection changes are messages: nothing is recorded or announced again.
  SetWindowTextW(field->GetWindowHandle(), u"Msg2Unknown");
  catloop::runUntilIdle();
  EXPECT_EQ(created, 1);
  // The size of exactly one line with both handles filled in: a second line appended by the
  // message would make the file longer.
  EXPECT_EQ(rq3test::readFile(handlerFile()).size(), std::string("application= pit= release=28\r\n").size() +
                                                         handleText(main->GetWindowHandle()).size() +
                                                         handleText(field->GetWindowHandle()).size());

  // The field goes with the main window, and its reference with it.
  cathost::removeHost();
  // The field held the only reference, so its destruction ends the manager as well.
  EXPECT_EQ(PITManager::getInstance(), nullptr);
}

// Each session appends its line; the folders are made when missing and kept.
TEST_F(PITToolbarTest, EachSessionAppendsItsLineToTheHandlerFile) {
  makeToolbar();
  // Read before the host is removed, since the field and its window go with it.
  const HWND first = field();
  cathost::removeHost();
  cathost::HostBuilder().build();
  makeToolbar();
  ASSERT_NE(field(), first);
  const std::string text = rq3test::readFile(handlerFile());
  // The blank after the number keeps a handle such as 12 from matching the start of 123.
  EXPECT_NE(text.find(" pit=" + handleText(first) + " "), std::string::npos);
  // The second session's piece must stand at the very end: in a text of 90 characters, a piece of
  // 25 has to be found at 65. A file opened afresh instead of appended to would already fail the
  // check above.
  EXPECT_EQ(text.rfind(" pit=" + handleText(field()) + " release=28\r\n"),
            text.size() - (" pit=" + handleText(field()) + " release=28\r\n").size());
}

// Each case stops writeHandle at a different early return, and the handle must still be known in
// memory and the field hidden.
TEST_F(PITToolbarTest, AHandleThatCannotBeWrittenIsStillRecorded) {
  struct Case {
    const char* what;
    const char* unset;  // a variable left out
    bool blockFolder;   // a file stands where the folder goes
  };
  const Case cases[] = {
      {"no user profile", "USERPROFILE", false},
      {"no installation", "KLIXV5_DIR", false},
      {"the folder cannot be made", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rq3test::ScopedEnv scoped;
    if (c.unset) scoped.unset(c.unset);
    const std::string folder = path("profile/.Klix/" + installationFolder());
    // A file under the folder's name makes the creation fail and then fails the directory check
    // too, so writeHandle gives up before opening anything.
    if (c.blockFolder) rq3test::writeFile(folder, "a file");
    cathost::HostBuilder().build();
    makeToolbar();
    ASSERT_NE(PITManager::getInstance(), nullptr);
    EXPECT_EQ(PITManager::getInstance()->getWindowHandle(), field());
    EXPECT_EQ(editor()->GetVisibility(), static_cast<CATULong>(CATDlgHide));
    EXPECT_FALSE(rq3test::fileExists(handlerFile()));
    // Ends the field and with it the manager, so the next case starts without a handle and cannot
    // pass on the one recorded here.
    cathost::removeHost();
    // Clears the blocking file for whatever runs next; in the other cases there is nothing to
    // remove and the result is ignored.
    std::remove(folder.c_str());
  }
}

// An installation on a drive: the folder is named after it as on Windows.
TEST_F(PITToolbarTest, TheInstallationFolderNameHasNoDriveColonOrSeparators) {
  // Set before the toolbar is made, because the variable is read when the handle is written.
  env().set("KLIXV5_DIR", "C:\\Program Files\\Integration");
  makeToolbar();
  // The colon becomes a dash and each backslash an underscore, while the blank in the name is
  // kept.
  EXPECT_TRUE(rq3test::fileExists(path("profile/.Klix/C-_Program Files_Integration/catia_handlers.txt")));
}

}  // namespace
