// The product menu provider as it reaches the host: a window opened on a
// product document installs it through the applicative container, and each
// right click on a product appends the system's submenu, listed as a tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CATAppliContServices.h"
#include "CATDictionary.h"
#include "CATDocument.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "CATIContainer.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "PVDEInitAppliContOnProduct.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolbarContextualMenuAddin.h"
#include "RQ3HostTest.h"
#include "RQ3Installation.h"
#include "RQ3ToolbarEnvironment.h"
#include "TLBENVManager.h"

namespace {

using Lines = std::vector<std::string>;

// The tests fill this by position, so the order of the members matters: {false, false, true} means
// assyConfig alone. A member put in anywhere but at the end would shift the meaning of the cases.
struct Environment {
  bool loader = false;
  bool qvMenu = false;  // with the embedded browser
  bool assyConfig = false;
  bool showInformation = false;
  bool hosted = false;  // with the embedded browser
};

// Gives each test the two add-in libraries, and start() builds an installation, a host and an open
// assembly on top of them. Switches that are read while the window opens must be set before
// start().
class PVDProductMenuTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    CATRegisterLibrary("RQ3CAAToolbarContextualMenuAddin", RQ3CAAToolbarContextualMenuAddinRegistration);
    CATRegisterLibrary("RQ3CAAProviderImpl", RQ3CAAProviderImplRegistration);
    // Loading by name finds the registration functions recorded just above, so the two steps
    // cannot change places.
    ASSERT_TRUE(CATLoadRegisteredLibrary("RQ3CAAToolbarContextualMenuAddin"));
    ASSERT_TRUE(CATLoadRegisteredLibrary("RQ3CAAProviderImpl"));
  }
  void TearDown() override {
    cathost::removeHost();
    install_.reset();
    // The toolbar environment and the debug flag outlive the fixture's members; left as they are,
    // a test that turns one on would change the outcome of the next.
    rq3test::forgetToolbarEnvironment();
    RQ3CAADebugOptions::setDebugSettingsValue("CATIA_INDEPENDENT_OUTPUT=false");
    HostTest::TearDown();
  }
  // A new installation and host, and an assembly in a window of its own.
  void start(const Environment& e, const std::string& name = "world") {
    // A test may call start() several times, so the earlier host goes before its installation is
    // replaced.
    cathost::removeHost();
    rq3test::ToolbarSwitches switches;
    switches.loader = e.loader;
    // Both the web-client entries and the shape search need the embedded browser, so either one
    // turns it on.
    switches.edge = e.qvMenu || e.hosted;
    switches.qvMenu = e.qvMenu;
    switches.hosted = e.hosted;
    switches.assyConfig = e.assyConfig;
    switches.showInformation = e.showInformation;
    install_ = rq3test::toolbarInstallation(path(name + "/installation"), switches);
    install_->build();
    cathost::HostBuilder().build();
    catmodel::SessionBuilder b(path(name + "/data"));
    auto& top = b.product("Top.CATProduct");
    top.instance(b.part("Bolt.CATPart"));
    b.build();
    top_ = b.document(top);
    // Opening the window is what makes the host ask the root product for its workbench, and so
    // what installs the provider.
    window_ = catframe::openDocumentWindow(top_->StorageName().ConvertToUTF8());
    ASSERT_NE(window_, nullptr);
  }
  Lines rightClick(const std::string& instancePath) {
    // An empty instance path stands for the root product itself.
    CATPathElement* path = catmodel::pathTo(top_, instancePath);
    Lines menu = catframe::userOpensContextualMenu(window_->GetEditor(), {path});
    if (path) path->Release();
    return menu;
  }

  CATDocument* top_ = nullptr;
  CATFrmWindow* window_ = nullptr;
  std::unique_ptr<rq3test::Installation> install_;
};

// The expected listing, two spaces of indent for each level: the host's menu, then the separator
// and the submenu, then the entries inside it. With no entries it has three lines.
Lines productMenu(const Lines& entries) {
  Lines out = {"CATCtxMenu", "  separator4 (separator)", "  CorCtxMenuAddin"};
  for (const std::string& e : entries) out.push_back("    " + e);
  return out;
}

const Lines kLoaderEntries = {"command_display_properties Mav2DisplayProperties",
                              "command_impact_analysis Mav2ImpactAnalysis",
                              "separator_loader_env (separator)"};
const Lines kWebClientEntries = {"command_copy_qv Mav2CopyInQVHosted",
                                 "command_paste_qv Mav2PasteFromQVHosted", "separator_qv (separator)"};

// The expected submenu, written out apart from the code under test. With no switch on it has 15
// lines: eight up to separator2, six from command7 to command11, and command12. With all five on
// it has 24, as the loader and the web client add three each and the other switches one each.
Lines entries(const Environment& e) {
  Lines out;
  if (e.loader) out.insert(out.end(), kLoaderEntries.begin(), kLoaderEntries.end());
  if (e.qvMenu) out.insert(out.end(), kWebClientEntries.begin(), kWebClientEntries.end());
  for (const char* line :
       {"command1 Mav2Load_merge_SelectedLevel", "command2 Mav2Load_merge_Target",
        "command3 Mav2Read_linked_documents", "separator1 (separator)", "command4 Mav2Insert",
        "command5 Mav2Replace", "command6 Mav2ReplaceByRevision", "separator2 (separator)"})
    out.push_back(line);
  // This optional entry sits between two fixed groups, which is why the fixed lines come in two
  // loops.
  if (e.assyConfig) out.push_back("cmd_activate_terminal_nodes Mav2ActivateTerminalNodes");
  for (const char* line : {"command7 Mav2ReplaceLoadAsCgr", "separator3 (separator)",
                           "command8 Mav2Check_In_Selection", "command9 Mav2Check_Out_Selection_Ctx",
                           "command10 Mav2DetailedStates", "command11 Mav2HighlightInCor"})
    out.push_back(line);
  if (e.showInformation) out.push_back("command_show_info Mav2ShowInformation");
  out.push_back("command12 Mav2ShowInCorvane");
  if (e.hosted) out.push_back("command_shape_search Mav2ShapeSearch");
  return out;
}

TEST_F(PVDProductMenuTest, TheProductSubmenuFollowsEachSwitch) {
  // Members left out are false. After the empty case come two switches together, which fixes the
  // order of the loader's and the web client's groups, then each switch alone, then all five.
  const Environment cases[] = {
      {},
      {true, true},
      {true},
      {false, true},
      {false, false, true},
      {false, false, false, true},
      {false, false, false, false, true},
      {true, true, true, true, true},
  };
  int n = 0;
  for (const Environment& e : cases) {
    SCOPED_TRACE("case " + std::to_string(++n));
    // Each case gets a folder of its own, so no files of an earlier installation are found.
    start(e, "case" + std::to_string(n));
    EXPECT_EQ(rightClick("Bolt.1"), productMenu(entries(e)));
    // The root product has the same menu.
    EXPECT_EQ(rightClick(""), productMenu(entries(e)));
  }
}

TEST_F(PVDProductMenuTest, TheMenuIsBuiltAnewAtEachClick) {
  start({});
  EXPECT_EQ(rightClick("Bolt.1"), productMenu(entries({})));
  // Changed after the window is open and the provider installed. The second click shows the new
  // entry, so the switch is read at the click and not at installation.
  TLBENVManager::setShowInformationVisibility(true);
  EXPECT_EQ(rightClick("Bolt.1"), productMenu(entries({false, false, false, true})));
}

TEST_F(PVDProductMenuTest, TheProviderIsInstalledThroughTheDocumentsContainer) {
  RQ3CAADebugOptions::setDebugSettingsValue("CATIA_INDEPENDENT_OUTPUT=true");
  // The chain writes while the window opens, so the capture has to begin before start().
  testing::internal::CaptureStdout();
  start({});
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("PVDProvidersFactory::addContextualMenuProvider : Contextual Menu is enabled\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("PVDEInitApplicativeContainer::initContainer : ApplicativeContainer was created and "
                      "initialized\n"),
            std::string::npos)
      << said;
  CATIContainer* container = nullptr;
  // A lookup, which makes nothing: S_OK with a pointer shows that opening the window left the
  // container in the document.
  ASSERT_EQ(CATGetApplicativeContainer(reinterpret_cast<void**>(&container), top_, IID_CATIContainer,
                                       "PVDEProvider"),
            S_OK);
  ASSERT_NE(container, nullptr);
  EXPECT_STREQ(container->IsA(), "PVDEProviderLT");
  container->Release();
}

TEST_F(PVDProductMenuTest, SwitchedOffTheProductHasTheHostsMenuAlone) {
  // The provider is added or left out while the window opens; set after start(), this would come
  // too late for the listing below.
  env().set("KLIX_DISPLAY_CONTEXTUAL_MENU", "False");
  RQ3CAADebugOptions::setDebugSettingsValue("CATIA_INDEPENDENT_OUTPUT=true");
  testing::internal::CaptureStdout();
  // The loader switch is on to show that its entries do not appear either once the menu is
  // switched off.
  start({true});
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("PVDProvidersFactory::addContextualMenuProvider : Contextual Menu is disabled\n"),
            std::string::npos)
      << said;
  // The host's own line alone: even the separator is gone, since no provider was there to append
  // it.
  EXPECT_EQ(rightClick("Bolt.1"), Lines{"CATCtxMenu"});
}

TEST_F(PVDProductMenuTest, WithoutTheDebugFlagTheChainSaysNothing) {
  testing::internal::CaptureStdout();
  start({});
  // The whole output is compared, so one line from anything that runs during start() fails the
  // test.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
