/*
 * Checks how the settings file of the information window is read and what follows from it, on two
 * levels. The first fixture drives IWSettings alone: through readSettingsFile, which compares path
 * and modification time before reading, and through the peer, which parses a file straight into a
 * Values. The second runs in the host world, where the listener, the dialog, the viewer's feedback
 * mode and the contextual menu must follow the same file. The settings are one instance per
 * process, so each fixture removes them at its end; since the time decides whether a file is read,
 * the tests set it by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "IWSettings.h"
#include "RQ3TestSupport.h"
#include "RQ3ToolbarEnvironment.h"
#include "TLBENVManager.h"
#include "UTILFile.h"
#include "WinCRT.h"
#include "WinError.h"

// What a read of the file gives, and the settings' own state.
struct IWSettingsTestPeer {
  using Values = IWSettings::Values;
  // Parses without the instance and without the path and time check, so the same file can be read
  // over and over. A file that can't be opened gives the Values as constructed, which looks the
  // same as an empty file.
  static Values read(const std::string& path) {
    Values values;
    FILE* stream = win_fopen(path.c_str(), "r");
    if (!stream) return values;
    IWSettings::readValues(stream, values);
    fclose(stream);
    return values;
  }
  static std::string url() { return IWSettings::getInstance()->_summary_url.CastToCharPtr(); }
  static std::string filePath() { return IWSettings::getInstance()->_file_path.CastToCharPtr(); }
  static int fileDate() { return IWSettings::getInstance()->_file_date; }
};

namespace {

class IWSettingsTest : public rq3test::TempDirTest {
 protected:
  // The instance outlives a test unless it is removed here; the next test would then start with a
  // known path and time, and the check that getInstance() is null at the start would fail. It goes
  // before the base class ends the test.
  void TearDown() override {
    IWSettings::removeInstance();
    rq3test::forgetToolbarEnvironment();
    rq3test::TempDirTest::TearDown();
  }
  std::string file() const { return path("user_settings"); }
  // The time is set after the text, since writing the file would change it again. Passing the same
  // date twice makes new text look unchanged.
  void write(const std::string& text, int date) {
    rq3test::writeFile(file(), text);
    UTILFile::setLastModificationDateOnFile(file().c_str(), date);
  }
};

TEST_F(IWSettingsTest, TheFileIsReadWhenItChanged) {
  EXPECT_EQ(IWSettings::getInstance(), nullptr) << "made by the session only";
  IWSettings* settings = IWSettings::createInstance();
  EXPECT_EQ(IWSettings::createInstance(), settings);
  EXPECT_EQ(IWSettings::CteSHOW_INFORMATION_SETTINGS_FILENAME, "user_settings");

  write("rollover_mode=1\r\nsummary_url=https://pdm/summary\r\n", 1000000);
  EXPECT_EQ(settings->readSettingsFile(file().c_str()), S_OK);
  EXPECT_TRUE(settings->isActivated());
  EXPECT_EQ(IWSettingsTestPeer::url(), "https://pdm/summary");
  EXPECT_EQ(IWSettingsTestPeer::filePath(), file());
  EXPECT_EQ(IWSettingsTestPeer::fileDate(), 1000000);

  // Unchanged (the same path and time): not read again.
  write("summary_url=https://other\r\n", 1000000);
  // S_FALSE is a success code too, so SUCCEEDED could not tell "not read" from "read"; the tests
  // compare the exact value. The different address in the file proves that the text was not looked
  // at.
  EXPECT_EQ(settings->readSettingsFile(file().c_str()), S_FALSE);
  EXPECT_EQ(IWSettingsTestPeer::url(), "https://pdm/summary");

  // A new time: read; a file without address keeps the one known.
  write("rollover_mode=0\r\n", 1000060);
  EXPECT_EQ(settings->readSettingsFile(file().c_str()), S_OK);
  EXPECT_EQ(IWSettingsTestPeer::url(), "https://pdm/summary");
  // Activated although the file says rollover_mode=0: this state means that a settings file was
  // read, not that the mouse-over mode is on.
  EXPECT_TRUE(settings->isActivated());

  // Gone: Show Information is switched off and the file forgotten.
  rq3test::writeFile(file(), "");
  std::remove(file().c_str());
  // A missing file gives the same S_FALSE as an unchanged one. What tells them apart is the state:
  // no longer activated, an empty path and the date -1.
  EXPECT_EQ(settings->readSettingsFile(file().c_str()), S_FALSE);
  EXPECT_FALSE(settings->isActivated());
  EXPECT_EQ(IWSettingsTestPeer::filePath(), "");
  EXPECT_EQ(IWSettingsTestPeer::fileDate(), -1);

  // Back with the same time as before: read again, since it was forgotten.
  write("rollover_mode=0\r\n", 1000060);
  EXPECT_EQ(settings->readSettingsFile(file().c_str()), S_OK);
  EXPECT_TRUE(settings->isActivated());

  // Switches off by call, with the file still in place.
  settings->closeShowInformation();
  EXPECT_FALSE(settings->isActivated());
  IWSettings::removeInstance();
  EXPECT_EQ(IWSettings::getInstance(), nullptr);
}

// The contextual menus show the entry as the last file read says, and no
// longer once the file is gone.
TEST_F(IWSettingsTest, TheShowInformationEntryFollowsTheFile) {
  IWSettings* settings = IWSettings::createInstance();
  write("contextuel_menu_mode=1\r\n", 1000000);
  EXPECT_EQ(settings->readSettingsFile(file().c_str()), S_OK);
  EXPECT_TRUE(TLBENVManager::isShowInformationVisible());
  write("contextuel_menu_mode=0\r\n", 1000060);
  EXPECT_EQ(settings->readSettingsFile(file().c_str()), S_OK);
  EXPECT_FALSE(TLBENVManager::isShowInformationVisible());
  // The entry is shown again first, so that the final "not visible" can come only from the
  // deletion and not from the 0 read before.
  write("contextuel_menu_mode=1\r\n", 1000120);
  EXPECT_EQ(settings->readSettingsFile(file().c_str()), S_OK);
  std::remove(file().c_str());
  EXPECT_EQ(settings->readSettingsFile(file().c_str()), S_FALSE);
  EXPECT_FALSE(TLBENVManager::isShowInformationVisible());
}

TEST_F(IWSettingsTest, LinesOfTheFile) {
  // What one text must give. The values for "nothing said" are false for the switches and -1 for
  // the delay, as the empty text in the first case shows.
  struct Case {
    const char* text;
    bool rollover;
    int delay;
    bool menu;
    const char* url;  // null: no address line
    bool geometry;
    bool tree;
  };
  const Case cases[] = {
      {"", false, -1, false, nullptr, false, false},
      {"rollover_mode=1\n", true, -1, false, nullptr, false, false},
      {"rollover_mode=1\nrollover_mode=0\n", true, -1, false, nullptr, false, false},
      {"rollover_mode=yes\nrollover_geometry=2\n", false, -1, false, nullptr, false, false},
      {"rollover_time=500\nrollover_time=\nrollover_time=800\n", false, 800, false, nullptr, false, false},
      {"rollover_time=500\nrollover_time=\n", false, 500, false, nullptr, false, false},
      {"contextuel_menu_mode=1\nrollover_geometry=1\nrollover_specification_tree=1", false, -1, true, nullptr,
       true, true},
      {"summary_url=http://a?x=1\nsummary_url=http://b?y=2\n", false, -1, false, "http://b?y=2", false,
       false},
      {"no equal sign\nROLLOVER_MODE=1\nother=1\n =1\n", false, -1, false, nullptr, false, false},
  };
  for (const Case& c : cases) {
    rq3test::writeFile(file(), c.text);
    // Each case starts from a fresh Values, so nothing carries over from the one before and no
    // file time has to be set.
    const IWSettingsTestPeer::Values v = IWSettingsTestPeer::read(file());
    EXPECT_EQ(v.rollover, c.rollover) << c.text;
    EXPECT_EQ(v.delay, c.delay) << c.text;
    EXPECT_EQ(v.contextualMenu, c.menu) << c.text;
    EXPECT_EQ(v.urlGiven, c.url != nullptr) << c.text;
    // Without an address line only urlGiven is checked; the content of url is left open.
    if (c.url) {
      EXPECT_EQ(v.url, c.url) << c.text;
    }
    EXPECT_EQ(v.geometry, c.geometry) << c.text;
    EXPECT_EQ(v.tree, c.tree) << c.text;
  }
}

// The companion may write an address of any length: it is read whole, and
// no part of it passes for a line of its own (the second address's text from
// its 500th character on reads as "rollover_mode=1").
TEST_F(IWSettingsTest, ALongAddressIsReadWhole) {
  const std::string query = "https://pdm/summary?item=";
  // The query has 25 characters, so 473 times "x" and the "&" bring the text to 499, and
  // "rollover_mode=1" starts at the 500th. Were the rest taken for a new line, it would switch the
  // mode on, which the check of v.rollover below would catch.
  const std::string pieces = query + std::string(499 - query.size() - 1, 'x') + "&rollover_mode=1";
  const struct {
    const char* what;
    std::string url;
  } cases[] = {
      {"a few thousand characters", "https://pdm/summary?item=" + std::string(3000, 'a') + "&tab=1"},
      {"cut where a key would begin", pieces},
  };
  for (const auto& c : cases) {
    // The address must come out the same before a carriage return and line feed, a line feed alone
    // and the end of the file: no line end may stay in the value.
    for (const char* end : {"\r\n", "\n", ""}) {
      rq3test::writeFile(file(), "rollover_time=500\r\nsummary_url=" + c.url + end);
      const IWSettingsTestPeer::Values v = IWSettingsTestPeer::read(file());
      EXPECT_TRUE(v.urlGiven) << c.what;
      EXPECT_EQ(v.url.ConvertToUTF8().size(), c.url.size()) << c.what;
      // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both addresses, thousands of
      // characters long, on a failure. The size check above already says how much is missing.
      EXPECT_TRUE(v.url.ConvertToUTF8() == c.url) << c.what;
      EXPECT_FALSE(v.rollover) << c.what;
      EXPECT_EQ(v.delay, 500) << c.what;
    }
  }
}

}  // namespace

#include "IWTestWorld.h"

namespace {

// The settings as the listener and the dialog see them.
class IWSettingsAppliedTest : public iwtest::World {};

TEST_F(IWSettingsAppliedTest, TheFileDrivesTheListener) {
  // The listener is on only with rollover_mode=1 and a delay of 0 or more. When it is off, its
  // delay is -1 and both switches are false, whatever the file gives: "no delay" has
  // rollover_geometry=1 and still expects false.
  const struct {
    const char* what;
    const char* text;
    bool active;
    int delay;
    bool geometry, tree;
  } cases[] = {
      {"a key twice: the first \"1\" wins, the last delay",
       "rollover_mode=1\nrollover_time=800\nrollover_mode=0\n"
       "rollover_time=300\nrollover_geometry=1\n",
       true, 300, true, false},
      {"the switches change, the listener stays on",
       "rollover_mode=1\nrollover_time=200\nrollover_specification_tree=1\n", true, 200, false, true},
      {"no delay: the mode is off", "rollover_mode=1\nrollover_geometry=1\n", false, -1, false, false},
      {"back on", "rollover_mode=1\nrollover_time=0\n", true, 0, false, false},
      {"a negative delay: off", "rollover_mode=1\nrollover_time=-5\n", false, -1, false, false},
      {"off", "rollover_mode=0\nrollover_time=500\n", false, -1, false, false},
  };
  // All cases run on the same settings and listener, so their order matters: "no delay" follows a
  // file with 200 and must end at -1, not keep the old value. settle() moves the file time on by
  // 60 at each call, so each text is read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(settle(c.text), S_OK);
    // The settings stay activated in the cases where the listener is off, since the file was read
    // each time.
    EXPECT_TRUE(settings->isActivated());
    EXPECT_EQ(IWListenerTestPeer::active(), c.active);
    EXPECT_EQ(IWListenerTestPeer::delay(), c.delay);
    EXPECT_EQ(IWListenerTestPeer::geometry(), c.geometry);
    EXPECT_EQ(IWListenerTestPeer::tree(), c.tree);
    // The graphic viewer's feedback mode follows the geometry switch alone: the second case has
    // the listener on for the tree and expects 0.
    EXPECT_EQ(graphic()->GetFeedbackMode(), c.geometry ? 1 : 0);
  }
}

TEST_F(IWSettingsAppliedTest, TheDialogGetsALongAddressWhole) {
  // Made before the file is read, so the address has to reach a dialog that already exists.
  IWDialog* dialog = makeDialog();
  ASSERT_NE(dialog, nullptr);
  const std::string url = "https://pdm/summary?item=" + std::string(1200, '7');
  ASSERT_EQ(settle("summary_url=" + url + "\r\n"), S_OK);
  EXPECT_EQ(dialog->getUrl().ConvertToUTF8(), url);
}

TEST_F(IWSettingsAppliedTest, UnchangedItIsNotReadAgainDeletedItSwitchesEverythingOff) {
  IWDialog* dialog = makeDialog();
  // makeDialog() gives null when the browser environment can't be set up; the test stops here
  // rather than use the pointer below.
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(settle("rollover_mode=1\nrollover_time=500\nrollover_geometry=1\ncontextuel_menu_mode=1\n"
                   "summary_url=http://pdm/summary\n"),
            S_OK);
  EXPECT_EQ(dialog->getUrl().ConvertToUTF8(), "http://pdm/summary");
  EXPECT_TRUE(TLBENVManager::isShowInformationVisible());

  // The same file again (its time kept): nothing is read or changed.
  const int date = UTILFile::getLastModificationDateOnFile(file().c_str());
  rq3test::writeFile(file(), "rollover_mode=0\nsummary_url=http://other\n");
  UTILFile::setLastModificationDateOnFile(file().c_str(), date);
  // The new text would switch the mode off and change the address, so both staying as they were
  // shows that it was not read.
  EXPECT_EQ(settings->readSettingsFile(file().c_str()), S_FALSE);
  EXPECT_TRUE(IWListenerTestPeer::active());
  EXPECT_EQ(dialog->getUrl().ConvertToUTF8(), "http://pdm/summary");

  std::remove(file().c_str());
  // One read of the missing file must reach every part: settings, listener, viewer and menu entry.
  // The mode, geometry and menu entry were all on before, so each check below sees a real change.
  EXPECT_EQ(settings->readSettingsFile(file().c_str()), S_FALSE);
  EXPECT_FALSE(settings->isActivated());
  EXPECT_FALSE(IWListenerTestPeer::active());
  EXPECT_EQ(graphic()->GetFeedbackMode(), 0);
  EXPECT_FALSE(TLBENVManager::isShowInformationVisible());
}

}  // namespace
