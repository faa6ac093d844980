// The menu add-in as the host starts it: its four headers, titled with their
// short helps, and the "Corvane" menu of its menu bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCmdContainer.h"
#include "CATDictionary.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "RQ3HostTest.h"
#include "TLBCorMenuAddin.h"

namespace {

class TLBCorMenuAddinTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    // The catalogue given here has no short help for Mav2Documentation, which lets the test see a
    // header that keeps its own title. A failed ASSERT in SetUp keeps the test body from running
    // without a started add-in.
    HostTest::SetUp();
    ASSERT_EQ(startAddInsOf("RQ3CAAToolbarCorMenuAddin", RQ3CAAToolbarCorMenuAddinRegistration,
                            "RQ3CAAToolbarHeader",
                            "RQ3CAAToolbarHeader.Mav2UserSettings.ShortHelp = \"User settings\";\n"
                            "RQ3CAAToolbarHeader.Mav2Corvane.ShortHelp = \"Corvane\";\n"
                            "RQ3CAAToolbarHeader.Mav2AboutIntegration.ShortHelp = \"About\";\n"),
              1);
  }
};

TEST_F(TLBCorMenuAddinTest, TheMenuBarHoldsTheCorvaneMenuWithItsFourEntries) {
  std::vector<std::string> headers, titles;
  // Both lists come from one pass, so the title at an index belongs to the header at the same
  // index.
  for (CATCommandHeader* h : cathost::addInHeaders("TLBCorMenuAddin")) {
    headers.push_back(catframe::describeHeader(h));
    titles.push_back(h->GetTitle().ConvertToUTF8());
  }
  EXPECT_EQ(headers, (std::vector<std::string>{
                         "Mav2UserSettings RQ3CAACmdUserSettings RQ3CAACmdUserSettingsMain",
                         "Mav2Corvane RQ3CAACmdStartCorvane RQ3CAACmdStartCorvaneMain",
                         "Mav2Documentation RQ3CAACmdDocumentation RQ3CAACmdDocumentationMain",
                         "Mav2AboutIntegration RQ3CAACmdAboutIntegration RQ3CAACmdAboutIntegrationMain",
                     }));
  // A short help the catalogue lacks leaves the header's own title.
  EXPECT_EQ(titles, (std::vector<std::string>{"User settings", "Corvane", "Mav2Documentation", "About"}));

  CATCmdContainer* top = cathost::addInToolbars("TLBCorMenuAddin");
  ASSERT_NE(top, nullptr);
  // The top container only carries the menu bar, so it must not count as a toolbar.
  EXPECT_FALSE(top->IsToolbar());
  // Each level of nesting adds two spaces: the menu bar has two, the menu four and its entries
  // six. The separator stands between p_command2 and p_command3, as CreateToolbars chains it.
  EXPECT_EQ(catframe::describeAccess(top),
            (std::vector<std::string>{"CORMenuAddin", "  menu bar TLBCorMenuAddin", "    Corvane",
                                      "      p_command1 Mav2UserSettings", "      p_command2 Mav2Corvane",
                                      "      separator2 (separator)", "      p_command3 Mav2Documentation",
                                      "      p_command4 Mav2AboutIntegration"}));
}

}  // namespace
