/*
 * Drives the customer script hooks through the host session and checks which script they run, with
 * which arguments, and what result reaches the caller. The fixture loads the extension library,
 * opens a session and points KLIXV5_DIR at a folder of the test. A script takes part in two
 * halves: a file in custom_CATScript decides whether the hook counts as installed, while
 * catmodel::registerScript supplies the behaviour run under that file name. The calls recorded in
 * catmodel::scriptsRun() then show the library, function and arguments used.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CATDictionary.h"
#include "CATModelStandIn.h"
#include "CATScriptUtilities.h"
#include "CATSessionServices.h"
#include "RQ3ECAAEntryPoints.h"
#include "RQ3HostTest.h"
#include "WinError.h"

namespace {

class RQ3ECAAEntryPointsTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    rq3test::HostTest::SetUp();
    // Loading goes by the registered name, so the registration has to come first.
    CATRegisterLibrary("RQ3CAAEntryPointsImpl", RQ3CAAEntryPointsImplRegistration);
    ASSERT_TRUE(CATLoadRegisteredLibrary("RQ3CAAEntryPointsImpl"));
    CATSession* session = nullptr;
    ASSERT_EQ(Create_Session("test session", session), S_OK);
    env().set("KLIXV5_DIR", path("KlixV5"));
  }
  // The hooks as callers reach them: through the host session.
  static RQ3ICAAEntryPoints_var hooks() { return CATBaseUnknown_var(GetPtrSession()); }
  void installScript() {
    // The content plays no part here: the file's presence makes the hook installed.
    rq3test::writeFile(path("KlixV5/custom_CATScript/EntryPointBeforeLocalSave.CATScript"), "'");
  }
};

TEST_F(RQ3ECAAEntryPointsTest, TheSessionAnswersTheHooksThroughItsExtension) {
  RQ3ICAAEntryPoints_var first = hooks();
  ASSERT_NE(first.get(), nullptr);
  EXPECT_STREQ(first->GetMetaObject()->GetClassName(), "RQ3ECAAEntryPoints");
  // One extension per session, living as long as the session.
  EXPECT_EQ(hooks().get(), first.get());
}

TEST_F(RQ3ECAAEntryPointsTest, BeforeLocalSaveRunsTheCustomerScriptWithBothFiles) {
  installScript();
  catmodel::registerScript("EntryPointBeforeLocalSave.CATScript",
                           [](const catmodel::ScriptCall& call, CATVariant& result) {
                             rq3test::writeFile(call.arguments.at(1), "made by the customer");
                             // The text handed back must not reach the caller: the hook still
                             // answers S_OK, the execution's result.
                             CATScriptUtilities::BuildVariant(CATUnicodeString("ignored"), result);
                             return S_OK;
                           });
  const std::string target = path("staging/Cover.CATShape");
  EXPECT_EQ(hooks()->entryPointBeforeLocalSave("C:\\work\\Cover.CATShape", target.c_str()), S_OK);
  ASSERT_EQ(catmodel::scriptsRun().size(), 1u);
  const catmodel::ScriptCall call = catmodel::scriptsRun()[0];
  EXPECT_EQ(call.library, path("KlixV5") + "/custom_CATScript");
  EXPECT_EQ(call.libraryType, 1);
  EXPECT_EQ(call.program, "EntryPointBeforeLocalSave.CATScript");
  EXPECT_EQ(call.function, "CATMain");
  EXPECT_EQ(call.arguments, (std::vector<std::string>{"C:\\work\\Cover.CATShape", target}));
  EXPECT_EQ(rq3test::readFile(target), "made by the customer");
}

TEST_F(RQ3ECAAEntryPointsTest, AFailingScriptGivesItsFailure) {
  installScript();
  catmodel::registerScript("EntryPointBeforeLocalSave.CATScript",
                           [](const catmodel::ScriptCall&, CATVariant&) { return HRESULT(E_ACCESSDENIED); });
  // The script's own code comes through unchanged, which keeps it apart from the E_FAIL of a hook
  // that is not installed.
  EXPECT_EQ(hooks()->entryPointBeforeLocalSave("a", "b"), E_ACCESSDENIED);
}

TEST_F(RQ3ECAAEntryPointsTest, WithoutTheHookInstalledNothingRuns) {
  // No script in the folder.
  rq3test::writeFile(path("KlixV5/custom_CATScript/Other.CATScript"), "'");
  // custom_CATScript exists here, so E_FAIL comes from the missing file name alone.
  EXPECT_EQ(hooks()->entryPointBeforeLocalSave("a", "b"), E_FAIL);
  // No installation variable.
  installScript();
  // With the script now in place, the unset variable is the one remaining cause of E_FAIL.
  env().unset("KLIXV5_DIR");
  EXPECT_EQ(hooks()->entryPointBeforeLocalSave("a", "b"), E_FAIL);
  EXPECT_TRUE(catmodel::scriptsRun().empty());
}

TEST_F(RQ3ECAAEntryPointsTest, AnInstallationFolderEndingWithASeparatorIsUsedAsItIs) {
  installScript();
  env().set("KLIXV5_DIR", path("KlixV5") + "/");
  EXPECT_EQ(hooks()->entryPointBeforeLocalSave("a", "b"), S_OK);
  ASSERT_EQ(catmodel::scriptsRun().size(), 1u);
  // The hook appends "/custom_CATScript" whatever the variable ends with: "KlixV5/" gives
  // "KlixV5//custom_CATScript".
  EXPECT_EQ(catmodel::scriptsRun()[0].library, path("KlixV5") + "//custom_CATScript");
}

TEST_F(RQ3ECAAEntryPointsTest, TheCATIAOrderHookAnswersWithTheScriptsTextOrLeavesTheOrder) {
  const char* script = "EntryPointValuateCATIAOrderInstanceProperty.CATScript";
  struct Case {
    const char* what;
    bool installed;
    HRESULT scriptResult;  // S_OK: the function answers " 7-b "
    HRESULT expected;
    const char* order;
  };
  const Case cases[] = {
      {"answered", true, S_OK, S_OK, " 7-b "},
      {"the function raises an error", true, E_FAIL, S_OK, "12"},
      {"no such script", false, S_OK, E_FAIL, "12"},
  };
  for (const Case& c : cases) {
    // Each case starts from a reset model, so registration, loading and session are made again as
    // in SetUp; otherwise the second case would count the first one's run as well.
    catmodel::reset();
    CATRegisterLibrary("RQ3CAAEntryPointsImpl", RQ3CAAEntryPointsImplRegistration);
    ASSERT_TRUE(CATLoadRegisteredLibrary("RQ3CAAEntryPointsImpl"));
    CATSession* session = nullptr;
    ASSERT_EQ(Create_Session("test session", session), S_OK);
    const std::string file = path("KlixV5/custom_CATScript/") + script;
    if (c.installed) rq3test::writeFile(file, "'");
    const HRESULT answer = c.scriptResult;
    std::string proposed;
    catmodel::registerScript(script,
                             [&proposed, answer](const catmodel::ScriptCall& call, CATVariant& result) {
                               proposed = call.arguments.at(0);
                               if (FAILED(answer)) return answer;
                               CATScriptUtilities::BuildVariant(CATUnicodeString(" 7-b "), result);
                               return S_OK;
                             });
    // The order enters as "12" in each case: an answer replaces it with " 7-b ", blanks included,
    // and an error leaves "12" although the hook returns S_OK.
    CATUnicodeString order("12");
    EXPECT_EQ(hooks()->entryPointValuateCATIAOrderInstanceProperty("3", order), c.expected) << c.what;
    EXPECT_EQ(order.ConvertToUTF8(), c.order) << c.what;
    if (c.installed) {
      ASSERT_EQ(catmodel::scriptsRun().size(), 1u) << c.what;
      EXPECT_EQ(catmodel::scriptsRun()[0].function, "valuateCATIAOrderInstanceProperty");
      EXPECT_EQ(proposed, "3");
    } else {
      EXPECT_TRUE(catmodel::scriptsRun().empty()) << c.what;
    }
    // The test folder outlives the pass: a file left by the second case would make the hook look
    // installed in the third.
    std::remove(file.c_str());
  }
}

}  // namespace
