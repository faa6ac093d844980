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

class TLBCorAddCATShapeAddinTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    rq3test::writeFile(path("texts/RQ3CAAToolbarHeader.CATNls"),
                       "RQ3CAAToolbarHeader.CorAddCATShape = \"PDM AddCATShape\";\n");
    env().set("CATMsgCatalogPath", path("texts"));
    CATRegisterLibrary("RQ3CAAToolbarCorAddCATShapeAddin", RQ3CAAToolbarCorAddCATShapeAddinRegistration);
    CATLoadRegisteredLibrary("RQ3CAAToolbarCorAddCATShapeAddin");
    cathost::HostBuilder().build();
    ASSERT_EQ(cathost::startAddIns(), 1);
  }
};

TEST_F(TLBCorAddCATShapeAddinTest, TheHostGetsItsHeadersAndItsToolbar) {
  std::vector<std::string> headers;
  for (CATCommandHeader* h : cathost::addInHeaders("TLBCorAddCATShapeAddin"))
    headers.push_back(catframe::describeHeader(h));
  EXPECT_EQ(headers, (std::vector<std::string>{
                         "Mav2AddCATShape RQ3CAACmdAddCATShape RQ3CAACmdAddCATShapeMain",
                     }));

  CATCmdContainer* toolbar = cathost::addInToolbars("TLBCorAddCATShapeAddin");
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(catframe::describeAccess(toolbar),
            (std::vector<std::string>{"CorAddCATShapeAddin", "  command1 Mav2AddCATShape"}));
  EXPECT_EQ(toolbar->GetTitle(), "PDM AddCATShape");
  EXPECT_TRUE(toolbar->GetAnchorName().IsNull());
  EXPECT_TRUE(toolbar->IsToolbar());
  EXPECT_EQ(toolbar->GetToolbarVisibility(), 1);
  EXPECT_EQ(toolbar->GetDockPosition(), 0);
}

}  // namespace
