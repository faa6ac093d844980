// The utility toolbar's add-in as the host starts it: its headers, its
// toolbar with the loader's entry when the loader is installed, and the stop
// of the gateway each time the host hides the toolbar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CATCmdContainer.h"
#include "CATDictionary.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "RQ3HostTest.h"
#include "RQ3Installation.h"
#include "RQ3ToolbarEnvironment.h"
#include "TLBCorUtilityAddin.h"

namespace {

// Gives each test a registered library and a clean environment. A test then starts the host itself
// through startHost, because the client file and the arguments differ from case to case.
class TLBCorUtilityAddinTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    rq3test::forgetToolbarEnvironment();
    CATRegisterLibrary("RQ3CAAToolbarCorUtilityAddin", RQ3CAAToolbarCorUtilityAddinRegistration);
    CATLoadRegisteredLibrary("RQ3CAAToolbarCorUtilityAddin");
  }
  void TearDown() override {
    cathost::removeHost();
    rq3test::forgetToolbarEnvironment();
    HostTest::TearDown();
  }
  // The host started with these arguments on an installation with this client file.
  void startHost(const std::string& clientFile, const std::vector<std::string>& arguments = {}) {
    // The client file is read once per process, so the earlier answer has to go before a new file
    // can count.
    rq3test::forgetToolbarEnvironment();
    install.reset(new rq3test::Installation(path("installation")));
    install->envFile("client_env", clientFile)
        .message("RQ3CAAToolbarHeader", "RQ3CAAToolbarHeader.CorUtility", "PDM Utilities")
        .build();
    // The arguments must be set before the start, as the gateway rule looks for "-macro" among
    // them.
    cathost::HostBuilder().arguments(arguments).build();
    ASSERT_EQ(cathost::startAddIns(), 1);
  }
  static CATCmdContainer* toolbar() { return cathost::addInToolbars("TLBCorUtilityAddin"); }
  // How many times the header that stops the gateway was started.
  static int gatewayStops() {
    int n = 0;
    // The comparison adds 1 for a start of that header and 0 for the start of another.
    for (const catframe::HeaderStart& s : catframe::headerStarts()) n += s.id == "Mav2DisconnectGateway";
    return n;
  }
  // A member rather than a local of startHost, so that the installation outlives that call and is
  // there while the test works with the host.
  std::unique_ptr<rq3test::Installation> install;
};

// The line after "<client>" is the start entry. It contains "KlixLoader.bat" here, so
// isLoaderEnvDefined answers true.
const char kLoaderClient[] = "<client>\r\nC:\\Klix\\KlixLoader.bat\r\nClient_1\r\n";
// The start entry is a web address, so the loader counts as not defined.
const char kOtherClient[] = "<client>\r\nhttps://qv\r\nClient_0\r\n";

TEST_F(TLBCorUtilityAddinTest, TheHostGetsItsHeadersAndItsToolbar) {
  startHost(kOtherClient);
  std::vector<std::string> headers;
  for (CATCommandHeader* h : cathost::addInHeaders("TLBCorUtilityAddin"))
    headers.push_back(catframe::describeHeader(h));
  // The list holds Mav2OpenKLIXLoader although this client file does not start the loader: the
  // file decides on the toolbar entry, not on the header.
  EXPECT_EQ(
      headers,
      (std::vector<std::string>{
          "Mav2Update_TitleBlock RQ3CAACmdCATScript Update_TitleBlock",
          "Mav2Check_In_Selection RQ3CAACmdLifeCycle RQ3CAACmdLifeCycleCI",
          "Mav2Check_Out_Selection RQ3CAACmdLifeCycle RQ3CAACmdLifeCycleCO",
          "Mav2DetailedStates RQ3CAACmdStateDetails RQ3CAACmdStateDetailsDisplay",
          "Mav2UpdateStatus RQ3CAACmdUpdateStatus RQ3CAACmdUpdateStatusMain",
          "Mav2BrowseMML RQ3CAACmdCATScript BrowseMML",
          "Mav2PurgeStagingDir RQ3CAACmdPurge RQ3CAACmdPurgeMain",
          "Mav2HighlightInCor RQ3CAACmdCATScript RQ3CAAToolbarCmdHighlightInCor",
          "Mav2Check_Out_Selection_Ctx RQ3CAACmdCATScript CTXMenuCmdCheckOut",
          "Mav2DisconnectGateway RQ3CAACmdDisconnectGateway RQ3CAACmdDisconnectGatewayMain (not shown)",
          "Mav2ShowInCorvane RQ3CAACmdShowInCorvane RQ3CAACmdShowInCorvaneMain",
          "Mav2OpenKLIXLoader RQ3CAACmdOpenKLIXLoader RQ3CAACmdOpenKLIXLoaderMain",
          "Mav2CatalogBrowser RQ3CAACmdCatalogBrowser RQ3CAACmdCatalogBrowserMain",
          "Mav2CreateInstanceProperty RQ3CAACmdCreateInstanceProperty RQ3CAACmdCreateInstancePropertyMain",
          "Mav2ShowInformation RQ3CAACmdShowInformation RQ3CAACmdShowInformationMain (not shown)",
          "Mav2UpdateShowInformationSettings RQ3CAACmdShowInformationUpdateSettings "
          "RQ3CAACmdShowInfoUpdateSettingsMain (not shown)",
          "Mav2StartQVHosted RQ3CAACmdStartQVHosted RQ3CAACmdStartQVHostedMain (not shown)",
          "Mav2CloseQVHosted RQ3CAACmdCloseQVHosted RQ3CAACmdCloseQVHostedMain (not shown)",
          "Mav2StateDetailsUpdate RQ3CAACmdStateDetails RQ3CAACmdStateDetailsUpdate (not shown)",
          "Mav2ShapeSearch RQ3CAACmdShapeSearch RQ3CAACmdShapeSearchMain (not shown)",
          "Mav2ReloadCatalogBrowser RQ3CAACmdReloadCatalogBrowser RQ3CAACmdReloadCatalogBrowserMain (not "
          "shown)",
          "Mav2ReturnToCATIA RQ3CAACmdReturnToCATIA RQ3CAACmdReturnToCATIAMain (not shown)",
          "Mav2HighlightInCatia RQ3CAACmdCATScript Mav2HighlightInCatia (not shown)",
          "Mav2HighlightItemRevision RQ3CAACmdCATScript Mav2HighlightItemRevision (not shown)",
          "Mav2HighlightSelected RQ3CAACmdCATScript Mav2HighlightSelected (not shown)",
          "Mav2MultiProcCheckOutSD RQ3CAACmdCATScript Mav2MultiProcCheckOutSD (not shown)",
          "Mav2MultiProcHighlightParentSD RQ3CAACmdCATScript Mav2MultiProcHighlightParentSD (not shown)",
          "Mav2MultiProcRefreshSD RQ3CAACmdCATScript Mav2MultiProcRefreshSD (not shown)",
          "Mav2MultiProcReplaceByRevisionSD RQ3CAACmdCATScript Mav2MultiProcReplaceByRevisionSD (not shown)",
      }));
  ASSERT_NE(toolbar(), nullptr);
  EXPECT_EQ(toolbar()->GetTitle(), "PDM Utilities");
  // The anchor is the name of the toolbar of another add-in, which this test does not start.
  EXPECT_EQ(toolbar()->GetAnchorName(), CATString("CorReplaceLoadAsCgrAddin"));
  EXPECT_TRUE(toolbar()->IsToolbar());
  EXPECT_EQ(toolbar()->GetToolbarVisibility(), 1);
  EXPECT_EQ(toolbar()->GetDockPosition(), 0);
}

TEST_F(TLBCorUtilityAddinTest, TheLoadersEntryEndsTheToolbarOnlyWhenTheClientFileStartsTheLoader) {
  // These entries are expected in each case; their order is that of the list in CreateToolbars, so
  // command10 stands before command7.
  const std::vector<std::string> entries{"CorUtilityAddin",
                                         "  command1 Mav2Update_TitleBlock",
                                         "  command2 Mav2Check_In_Selection",
                                         "  command3 Mav2Check_Out_Selection",
                                         "  command4 Mav2DetailedStates",
                                         "  command10 Mav2HighlightInCor",
                                         "  command7 Mav2ShowInCorvane",
                                         "  command8 Mav2UpdateStatus",
                                         "  p_command12 Mav2CatalogBrowser",
                                         "  command5 Mav2BrowseMML",
                                         "  command6 Mav2PurgeStagingDir"};
  std::vector<std::string> withLoader = entries;
  // The loader's entry is appended after the fixed ones, so it is expected last.
  withLoader.push_back("  command11 Mav2OpenKLIXLoader");
  struct Case {
    const char* client;
    std::vector<std::string> entries;
  };
  // The empty client file has no block at all and must give the same toolbar as a client with
  // another start entry.
  for (const Case& c : {Case{kOtherClient, entries}, Case{kLoaderClient, withLoader}, Case{"", entries}}) {
    SCOPED_TRACE(c.client);
    startHost(c.client);
    EXPECT_EQ(catframe::describeAccess(toolbar()), c.entries);
  }
}

// Each time the host hides the toolbar, the gateway is asked to stop, unless
// the host runs one of the batch scripts; the library of that command is not
// installed here, so each start is recorded as such.
TEST_F(TLBCorUtilityAddinTest, HidingTheToolbarStopsTheGatewayUnlessTheHostRunsABatchScript) {
  struct Case {
    std::vector<std::string> arguments;
    int stops;
  };
  // The host hides the toolbar twice in each case, so the count is 2 where the rule lets the
  // gateway stop and 0 where it does not. "-MACRO" matches in any letter case, and
  // "Export.CATScript" behind the last "\" is a batch script, which gives 0. The script name
  // itself is compared exactly, so "export.CATScript" gives 2. A "-macro" with nothing behind it
  // gives 0, while "-batch" is no "-macro" and gives 2.
  const Case cases[] = {
      {{}, 2},
      {{"-MACRO", "D:\\s\\Export.CATScript"}, 0},
      {{"-macro", "d:/s/export.CATScript"}, 2},
      {{"-macro", "/opt/s/ImportAllAssemblies.CATScript"}, 0},
      {{"-macro"}, 0},
      {{"-batch"}, 2},
  };
  for (const Case& c : cases) {
    std::string line;
    // The joined arguments only label a failure with the case it belongs to.
    for (const std::string& a : c.arguments) line += a + " ";
    SCOPED_TRACE(line);
    startHost(kOtherClient, c.arguments);
    // The container calls Hide(0) when it is made, and that must not count as hiding.
    EXPECT_EQ(gatewayStops(), 0) << "not at the start";
    // Each change of workbench hides the toolbar once. Two changes show that the stop is asked for
    // each time, not just the first.
    cathost::changeWorkbench();
    cathost::changeWorkbench();
    EXPECT_EQ(gatewayStops(), c.stops);
    for (const catframe::HeaderStart& s : catframe::headerStarts())
      EXPECT_EQ(s.outcome, "library not installed");
  }
}

// Covers the branch of Hide in which the header lookup finds nothing.
TEST_F(TLBCorUtilityAddinTest, WithoutTheHeaderHidingStartsNothing) {
  // The host is built but its add-ins are not started, so no call of CreateCommands has made
  // Mav2DisconnectGateway.
  cathost::HostBuilder().build();
  TLBCorUtilityAddin addIn;  // its toolbar, but none of its headers
  CATCmdContainer* alone = addIn.CreateToolbars();
  ASSERT_NE(alone, nullptr);
  // Without a "-macro" argument the rule says to stop the gateway, so only the absent header
  // prevents the start.
  alone->Hide(1);
  // The base class must hide the container even when no command could be started.
  EXPECT_TRUE(alone->IsHidden());
  EXPECT_TRUE(catframe::headerStarts().empty());
  // No host took this toolbar over, so the test releases it itself.
  alone->Release();
}

}  // namespace
