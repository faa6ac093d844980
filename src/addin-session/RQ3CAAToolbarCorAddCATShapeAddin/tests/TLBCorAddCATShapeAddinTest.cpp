// The add-in of the add-shape toolbar as the host starts it: the headers it makes, in
// order, and the toolbar it gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCmdContainer.h"
#include "CATDictionary.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "RQ3HostTest.h"
#include "TLBCorAddCATShapeAddin.h"

namespace {

// The add-in is started through the host, so its registration and creation function are exercised
// as well.
class TLBCorAddCATShapeAddinTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Exactly one add-in must start. A fatal failure here keeps the test body from running. The
    // last argument is the catalogue text, whose key must equal the one passed in CreateToolbars.
    ASSERT_EQ(
        startAddInsOf("RQ3CAAToolbarCorAddCATShapeAddin", RQ3CAAToolbarCorAddCATShapeAddinRegistration,
                      "RQ3CAAToolbarHeader", "RQ3CAAToolbarHeader.CorAddCATShape = \"PDM AddCATShape\";\n"),
        1);
  }
};

TEST_F(TLBCorAddCATShapeAddinTest, TheHostGetsItsHeadersAndItsToolbar) {
  std::vector<std::string> headers = addInHeaderLines("TLBCorAddCATShapeAddin");
  // A line holds the header's name, its command library and the name started in it.
  EXPECT_EQ(headers, (std::vector<std::string>{
                         "Mav2AddCATShape RQ3CAACmdAddCATShape RQ3CAACmdAddCATShapeMain",
                     }));

  CATCmdContainer* toolbar = cathost::addInToolbars("TLBCorAddCATShapeAddin");
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(catframe::describeAccess(toolbar),
            (std::vector<std::string>{"CorAddCATShapeAddin", "  command1 Mav2AddCATShape"}));
  EXPECT_EQ(toolbar->GetTitle(), "PDM AddCATShape");
  // The add-in passes a null anchor.
  EXPECT_TRUE(toolbar->GetAnchorName().IsNull());
  // TLBMakeToolbar has to mark the container as a toolbar; the add-in does not do so itself.
  EXPECT_TRUE(toolbar->IsToolbar());
  EXPECT_EQ(toolbar->GetToolbarVisibility(), 1);
  EXPECT_EQ(toolbar->GetDockPosition(), 0);
}

}  // namespace
