// The settings command of the information window: its start reads the
// companion's settings file again, and that is all it does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "IWSettings.h"
#include "RQ3CAACmdShowInformationUpdateSettings.h"
#include "RQ3CommandTest.h"
#include "RQ3TestSupport.h"
#include "UTILFile.h"

namespace {

// The settings instance is made after the base set-up and removed before the base tear-down, so it
// lives inside the command environment of each test.
class RQ3CAACmdShowInfoUpdateSettingsTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdShowInformationUpdateSettingsTable(); }
  void SetUp() override {
    CommandTest::SetUp();
    writePreferences();
    IWSettings::createInstance();
  }
  void TearDown() override {
    IWSettings::removeInstance();
    CommandTest::TearDown();
  }
  // The modification time is set by hand, so the file's age does not depend on how fast the test
  // runs.
  void write(const std::string& text, int time) {
    rq3test::writeFile(tempFile("user_settings"), text);
    UTILFile::setLastModificationDateOnFile(tempFile("user_settings").c_str(), time);
  }
};

TEST_F(RQ3CAACmdShowInfoUpdateSettingsTest, ItReadsTheSettingsAgain) {
  EXPECT_FALSE(IWSettings::getInstance()->isActivated());
  // The settings count as activated although rollover_mode is 0.
  write("rollover_mode=0\ncontextuel_menu_mode=1\n", 1000000);
  ASSERT_TRUE(start("Mav2UpdateShowInformationSettings"));
  EXPECT_TRUE(IWSettings::getInstance()->isActivated());
  // No lock is taken, so the companion must not hear from this command at all.
  EXPECT_TRUE(companion().requests().empty());

  // A missing file must switch the settings off again; values from the earlier read may not
  // survive.
  std::remove(tempFile("user_settings").c_str());
  ASSERT_TRUE(start("Mav2UpdateShowInformationSettings"));
  EXPECT_FALSE(IWSettings::getInstance()->isActivated());
}

}  // namespace
