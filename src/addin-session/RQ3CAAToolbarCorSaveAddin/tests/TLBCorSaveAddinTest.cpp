// The add-in of the save toolbar as the host starts it: the headers it makes, in
// order, and the toolbar it gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCmdContainer.h"
#include "CATDictionary.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "RQ3HostTest.h"
#include "TLBCorSaveAddin.h"

namespace {

class TLBCorSaveAddinTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The catalogue holds just the toolbar's title, which the test later expects as "PDM Save". If
    // the add-in does not start, the failed ASSERT stops the test before its body.
    ASSERT_EQ(startAddInsOf("RQ3CAAToolbarCorSaveAddin", RQ3CAAToolbarCorSaveAddinRegistration,
                            "RQ3CAAToolbarHeader", "RQ3CAAToolbarHeader.CorSave = \"PDM Save\";\n"),
              1);
  }
};

TEST_F(TLBCorSaveAddinTest, TheHostGetsItsHeadersAndItsToolbar) {
  std::vector<std::string> headers = addInHeaderLines("TLBCorSaveAddin");
  // The comparison is exact: a header too many, one missing or a changed order makes it fail.
  EXPECT_EQ(headers, (std::vector<std::string>{
                         "Mav2Save RQ3CAACmdSave RQ3CAACmdSaveExisting",
                         "Mav2SaveAs RQ3CAACmdSave RQ3CAACmdSaveAs",
                         "Mav2SaveSelected RQ3CAACmdSave RQ3CAACmdSaveSelected",
                     }));

  CATCmdContainer* toolbar = cathost::addInToolbars("TLBCorSaveAddin");
  ASSERT_NE(toolbar, nullptr);
  // The first line is the container itself; the entries follow one level deeper, in the order in
  // which CreateToolbars lists them.
  EXPECT_EQ(catframe::describeAccess(toolbar),
            (std::vector<std::string>{"CorSaveAddin", "  command1 Mav2Save", "  command2 Mav2SaveAs",
                                      "  command3 Mav2SaveSelected"}));
  EXPECT_EQ(toolbar->GetTitle(), "PDM Save");
  // The anchor is only a name here: the add-in that makes "CorImportAddin" is not started in this
  // test.
  EXPECT_EQ(toolbar->GetAnchorName(), CATString("CorImportAddin"));
  EXPECT_TRUE(toolbar->IsToolbar());
  EXPECT_EQ(toolbar->GetToolbarVisibility(), 1);
  EXPECT_EQ(toolbar->GetDockPosition(), 0);
}

}  // namespace
