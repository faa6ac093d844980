#include <gtest/gtest.h>

#include <string>

#include "RQ3CAADebugOptions.h"

namespace {

// The seven switches as a string of 0/1 in table order: DEBUG_MODE,
// PRESERVE_EXPORT_TMP, CATIA_PROCESS_OUTPUT, PRESERVE_COM_FILES,
// CATIA_INDEPENDENT_OUTPUT, CATIA_MEMORY_OUTPUT, QV_HOSTED_DEBUG_APP.
std::string switches() {
  std::string s;
  for (unsigned char v :
       {RQ3CAADebugOptions::getDebugModeValue(), RQ3CAADebugOptions::getDebugPreverseExportTmpValue(),
        RQ3CAADebugOptions::getDebugCatiaProcessOutputValue(),
        RQ3CAADebugOptions::getDebugPreserveComFilesValue(),
        RQ3CAADebugOptions::getDebugCatiaIndependentOutputValue(),
        RQ3CAADebugOptions::getDebugCatiaMemoryOutputValue(),
        RQ3CAADebugOptions::getDebugQVHostedCtxMenuValue()})
    s += static_cast<char>('0' + v);
  return s;
}

class RQ3CAADebugOptionsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=false");
    RQ3CAADebugOptions::removeInstance();
  }
};

struct ParseCase {
  const char* before;  // text applied first
  const char* text;
  const char* expected;
};

TEST_F(RQ3CAADebugOptionsTest, ParsesTheCompanionText) {
  const ParseCase cases[] = {
      {"",
       "DEBUG_MODE=true PRESERVE_EXPORT_TMP=true CATIA_PROCESS_OUTPUT=true PRESERVE_COM_FILES=true "
       "CATIA_INDEPENDENT_OUTPUT=true CATIA_MEMORY_OUTPUT=true QV_HOSTED_DEBUG_APP=true",
       "1111111"},
      // An empty text clears the six, the web-client switch stays.
      {"QV_HOSTED_DEBUG_APP=true DEBUG_MODE=true", "", "0000001"},
      // Two blanks in a row are an empty token.
      {"", "DEBUG_MODE=true  CATIA_MEMORY_OUTPUT=true", "1000010"},
      // DEBUG_MODE=false stops the parse and turns the web-client switch off.
      {"QV_HOSTED_DEBUG_APP=true", "CATIA_PROCESS_OUTPUT=true DEBUG_MODE=false PRESERVE_COM_FILES=true",
       "0010000"},
      // Earlier tokens keep their values, DEBUG_MODE included.
      {"", "DEBUG_MODE=true DEBUG_MODE=false", "1000000"},
      {"QV_HOSTED_DEBUG_APP=true",
       "CATIA_MEMORY_OUTPUT=true DEBUG_MODE=true DEBUG_MODE=false DEBUG_MODE=true", "1000010"},
      // Only exactly "true" is true; parsing goes on.
      {"", "DEBUG_MODE=True CATIA_MEMORY_OUTPUT=true", "0000010"},
      {"", "DEBUG_MODE=TRUE PRESERVE_EXPORT_TMP= CATIA_PROCESS_OUTPUT=1", "0000000"},
      // Names match exactly; unknown names, tokens without "=" and empty names change nothing.
      {"", "debug_mode=true PRESERVE_COM_FILES =true UNKNOWN=true PRESERVE_COM_FILES =true", "0000000"},
      {"", "PRESERVE_COM_FILES =true CATIA_INDEPENDENT_OUTPUT=true", "0000100"},
      // A value is split at the first "=" only.
      {"", "DEBUG_MODE=true=x PRESERVE_COM_FILES=true", "0001000"},
      // A later message that omits a switch turns it off; the web-client one persists.
      {"DEBUG_MODE=true QV_HOSTED_DEBUG_APP=true", "CATIA_MEMORY_OUTPUT=true", "0000011"},
      {"QV_HOSTED_DEBUG_APP=true", "QV_HOSTED_DEBUG_APP=false", "0000000"},
      {"", "DEBUG_MODE=true ", "1000000"},
  };
  for (const ParseCase& c : cases) {
    RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=false");
    RQ3CAADebugOptions::setDebugSettingsValue(c.before);
    EXPECT_EQ(RQ3CAADebugOptions::setDebugSettingsValue(c.text), 0);
    EXPECT_EQ(switches(), c.expected) << "before \"" << c.before << "\", text \"" << c.text << "\"";
  }
}

TEST_F(RQ3CAADebugOptionsTest, SingletonCreationResetsSixAndRemovalKeepsValues) {
  RQ3CAADebugOptions::removeInstance();
  RQ3CAADebugOptions::setDebugSettingsValue(
      "DEBUG_MODE=true CATIA_MEMORY_OUTPUT=true QV_HOSTED_DEBUG_APP=true");
  RQ3CAADebugOptions* p = RQ3CAADebugOptions::createInstance();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(RQ3CAADebugOptions::getInstance(), p);
  EXPECT_EQ(switches(), "0000001");

  RQ3CAADebugOptions::setDebugSettingsValue("PRESERVE_COM_FILES=true");
  EXPECT_EQ(RQ3CAADebugOptions::createInstance(), p);  // an existing singleton is not reset
  EXPECT_EQ(switches(), "0001001");
  EXPECT_EQ(RQ3CAADebugOptions::removeInstance(), 0);
  EXPECT_EQ(switches(), "0001001");
  EXPECT_EQ(RQ3CAADebugOptions::removeInstance(), 0);
}

TEST_F(RQ3CAADebugOptionsTest, DeclaredToTheObjectModel) {
  RQ3CAADebugOptions* p = RQ3CAADebugOptions::getInstance();
  EXPECT_STREQ(RQ3CAADebugOptions::ClassName(), "RQ3CAADebugOptions");
  EXPECT_STREQ(p->IsA(), "RQ3CAADebugOptions");
  EXPECT_TRUE(p->IsAKindOf("CATBaseUnknown"));
  EXPECT_EQ(RQ3CAADebugOptions::CreateItself(), nullptr);
}

}  // namespace
