// The add-in of the replace or load as CGR toolbar as the host starts it: its
// headers, and the terminal-node entry only with the assembly-configuration switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCmdContainer.h"
#include "CATDictionary.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "RQ3HostTest.h"
#include "RQ3Installation.h"
#include "RQ3ToolbarEnvironment.h"
#include "TLBCorReplaceLoadAsCgrAddin.h"

namespace {

class TLBCorReplaceLoadAsCgrAddinTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The library is only registered and loaded here. The host starts inside the test, because the
    // installation files must exist before the add-in asks for its switch.
    CATRegisterLibrary("RQ3CAAToolbarCorReplaceLoadAsCgrAddin",
                       RQ3CAAToolbarCorReplaceLoadAsCgrAddinRegistration);
    CATLoadRegisteredLibrary("RQ3CAAToolbarCorReplaceLoadAsCgrAddin");
  }
  void TearDown() override {
    // The switches live in static fields, so they would otherwise reach the next test of the
    // process.
    rq3test::forgetToolbarEnvironment();
    HostTest::TearDown();
  }
};

TEST_F(TLBCorReplaceLoadAsCgrAddinTest, TheTerminalNodeEntryComesFirstWhenTheSwitchIsOn) {
  struct Case {
    const char* value;
    std::vector<std::string> entries;
  };
  // "True" also shows that letter case does not matter for the switch; "FALSE" stands for a value
  // that leaves it off.
  const Case cases[] = {
      {"True",
       {"CorReplaceLoadAsCgrAddin", "  cmd_activate_terminal_node Mav2ActivateTerminalNodes",
        "  command1 Mav2ReplaceLoadAsCgr"}},
      {"FALSE", {"CorReplaceLoadAsCgrAddin", "  command1 Mav2ReplaceLoadAsCgr"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // TLBENVManager reads the files once per process. Without this call the second case would
    // still get the answer of the first, and its toolbar would keep the terminal-node entry.
    rq3test::forgetToolbarEnvironment();
    rq3test::Installation install(path(std::string("installation-") + c.value));
    install.lineVar("Klix_assyconfig_menu", c.value)
        .message("RQ3CAAToolbarHeader", "RQ3CAAToolbarHeader.CorReplaceLoadAsCgr", "PDM Replace")
        .build();
    cathost::HostBuilder().build();
    ASSERT_EQ(cathost::startAddIns(), 1);
    std::vector<std::string> headers;
    for (CATCommandHeader* h : cathost::addInHeaders("TLBCorReplaceLoadAsCgrAddin"))
      headers.push_back(catframe::describeHeader(h));
    // The headers are the same in both cases, and their order is not that of the toolbar:
    // Mav2ReplaceLoadAsCgr is made first but comes last among the entries.
    EXPECT_EQ(headers, (std::vector<std::string>{
                           "Mav2ReplaceLoadAsCgr RQ3CAACmdCATScript ReplaceLoadAsCgr",
                           "Mav2ActivateTerminalNodes RQ3CAACmdActivateTerminalNodes "
                           "RQ3CAACmdActivateTerminalNodesMain",
                       }));
    CATCmdContainer* toolbar = cathost::addInToolbars("TLBCorReplaceLoadAsCgrAddin");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(catframe::describeAccess(toolbar), c.entries);
    EXPECT_EQ(toolbar->GetTitle(), "PDM Replace");
    // CreateToolbars passes a null anchor, so the toolbar is not placed next to another one.
    EXPECT_TRUE(toolbar->GetAnchorName().IsNull());
    EXPECT_TRUE(toolbar->IsToolbar());
    // The host of this case goes before the next case builds its own.
    cathost::removeHost();
  }
}

}  // namespace
