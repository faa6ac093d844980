/*
 * Checks how UTILEnvironment replaces %NAME% references in a text, builds directory paths from
 * such texts or from a variable's name, and answers the login name and the debug mode. The tests
 * that need variables set them through the fixture's env() and then compare the result code, the
 * rewritten text and the output argument together. The login test uses no variables and no
 * directory, so it stands outside the fixture.
 */
#include <gtest/gtest.h>

#include "RQ3CAADebugOptions.h"
#include "RQ3TestSupport.h"
#include "UTILEnvironment.h"

namespace {

class UTILEnvironmentTest : public rq3test::TempDirTest {};

}  // namespace

TEST_F(UTILEnvironmentTest, InterpretVarEnvExpandsPercentReferences) {
  env().set("RQ3_DIR", "C:\\base");
  env().set("RQ3_DIR_SLASH", "C:\\base\\");
  // A value that holds a reference itself: %RQ3_NESTED%\y has to become C:\base\nested\y, so
  // expansion must go on into the text it has just inserted.
  env().set("RQ3_NESTED", "%RQ3_DIR%\\nested");
  env().set("RQ3_UNC", "\\\\srv\\share");
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"%RQ3_DIR%\\x", "C:\\base\\x"},
      {"%RQ3_DIR_SLASH%\\x", "C:\\base\\x"},  // one separator, not two
      {"%RQ3_NESTED%\\y", "C:\\base\\nested\\y"},
      {"%RQ3_UNC%\\d", "\\\\srv\\share\\d"},
      {"50% of it", "50% of it"},
      {"no references", "no references"},
      {"", ""},
  };
  for (const Case& c : cases) {
    CATUnicodeString text(c.in), unresolved("junk");
    EXPECT_EQ(UTILEnvironment::interpretVarEnv(text, unresolved), S_OK) << c.in;
    EXPECT_EQ(text, c.out) << c.in;
    EXPECT_TRUE(unresolved.IsNull());
  }
  // The expected path is built from dir(), so this part relies on TEMP naming the test directory
  // while the fixture is active.
  std::string temp = dir();
  CATUnicodeString text("%TEMP%\\x"), unresolved;
  EXPECT_EQ(UTILEnvironment::interpretVarEnv(text, unresolved), S_OK);
  EXPECT_EQ(text, CATUnicodeString((temp + "\\x").c_str()));
}

TEST_F(UTILEnvironmentTest, InterpretVarEnvFailures) {
  env().set("RQ3_DIR", "C:\\base");
  env().unset("RQ3_UNDEFINED");
  // On this failure the text stays partly expanded: %RQ3_DIR% is replaced, the undefined reference
  // keeps its percent signs, and its bare name is reported.
  CATUnicodeString text("%RQ3_DIR%\\%RQ3_UNDEFINED%\\x"), unresolved;
  EXPECT_EQ(UTILEnvironment::interpretVarEnv(text, unresolved), E_FAIL);
  EXPECT_EQ(unresolved, "RQ3_UNDEFINED");
  EXPECT_EQ(text, "C:\\base\\%RQ3_UNDEFINED%\\x");

  // A forbidden character is another kind of failure: E_INVALIDARG instead of E_FAIL, and the text
  // is emptied rather than left half done.
  text = "C:\\a<b";
  EXPECT_EQ(UTILEnvironment::interpretVarEnv(text, unresolved), E_INVALIDARG);
  EXPECT_TRUE(text.IsNull());
  for (const char* bad : {"a[b", "a]", "a>b", "a|b", "a?", "a\"b", "a*", "a&b"}) {
    text = bad;
    EXPECT_EQ(UTILEnvironment::interpretVarEnv(text, unresolved), E_INVALIDARG) << bad;
  }
}

TEST_F(UTILEnvironmentTest, SelfReferringVariablesEndWithAnError) {
  env().set("RQ3_SELF", "%RQ3_SELF%\\a");
  // Replacing each reference here doubles their number, 1, 2, 4, 8 and so on, so the text grows
  // quickly unless expansion stops early.
  env().set("RQ3_DOUBLE", "%RQ3_DOUBLE%%RQ3_DOUBLE%");
  env().set("RQ3_PING", "x%RQ3_PONG%");
  env().set("RQ3_PONG", "%RQ3_PING%y");
  struct Case {
    const char* text;
    // Either name is accepted, because the one reported for a cycle depends on where the expansion
    // stops. A variable that names itself has just one candidate, so it is given twice.
    const char* names[2];
  };
  const Case cases[] = {{"%RQ3_SELF%", {"RQ3_SELF", "RQ3_SELF"}},
                        {"%RQ3_DOUBLE%", {"RQ3_DOUBLE", "RQ3_DOUBLE"}},
                        {"%RQ3_PING%", {"RQ3_PING", "RQ3_PONG"}}};
  for (const Case& c : cases) {
    CATUnicodeString text(c.text), unresolved;
    EXPECT_EQ(UTILEnvironment::interpretVarEnv(text, unresolved), E_FAIL) << c.text;
    EXPECT_TRUE(unresolved == c.names[0] || unresolved == c.names[1]) << unresolved.CastToCharPtr();
  }
  CATUnicodeString out("junk");
  EXPECT_EQ(UTILEnvironment::getDirPath("%RQ3_SELF%\\b", out), E_FAIL);
  EXPECT_TRUE(out.IsNull());
  out = "junk";
  // This call takes the bare variable name, without percent signs, and still has to expand the
  // references in its value.
  EXPECT_EQ(UTILEnvironment::getDirPathFromVarEnv("RQ3_SELF", out), E_FAIL);
  EXPECT_TRUE(out.IsNull());
}

TEST_F(UTILEnvironmentTest, DirPaths) {
  env().set("RQ3_DIR", "C:\\base");
  env().set("RQ3_ROOT", "%RQ3_DIR%\\root");
  env().unset("RQ3_UNDEFINED");
  CATUnicodeString out;
  EXPECT_EQ(UTILEnvironment::getDirPath("%RQ3_DIR%\\x", out), S_OK);
  EXPECT_EQ(out, "C:\\base\\x");
  // out still holds C:\base\x from the call above, so the null check shows that a failing call
  // clears an earlier result.
  EXPECT_EQ(UTILEnvironment::getDirPath("%RQ3_UNDEFINED%\\x", out), E_FAIL);
  EXPECT_TRUE(out.IsNull());
  EXPECT_EQ(UTILEnvironment::getDirPathFromVarEnv("RQ3_ROOT", out), S_OK);
  EXPECT_EQ(out, "C:\\base\\root");
  out = "junk";
  EXPECT_EQ(UTILEnvironment::getDirPathFromVarEnv("RQ3_UNDEFINED", out), E_FAIL);
  EXPECT_TRUE(out.IsNull());
}

TEST(UTILEnvironmentLoginTest, LoginNameAndDebugMode) {
  CATUnicodeString login;
  EXPECT_EQ(UTILEnvironment::getOSLoginName(login), S_OK);
  EXPECT_FALSE(login.IsNull());
  RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=true");
  EXPECT_TRUE(UTILEnvironment::isDebugModeEnable());
  // The setting outlives the call that makes it, so this second call tests the off state and also
  // keeps debug mode from reaching later tests.
  RQ3CAADebugOptions::setDebugSettingsValue("");
  EXPECT_FALSE(UTILEnvironment::isDebugModeEnable());
}
