// The add-in of the import toolbar as the host starts it: the headers it makes, in
// order, and the toolbar it gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCmdContainer.h"
#include "CATDictionary.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "RQ3HostTest.h"
#include "TLBCorImportAddin.h"

namespace {

// Starts the import add-in alone, without the load add-in that its anchor names.
class TLBCorImportAddinTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The catalogue holds just the toolbar's title, under the key that CreateToolbars passes. The
    // result must be 1, the one add-in of this library.
    ASSERT_EQ(startAddInsOf("RQ3CAAToolbarCorImportAddin", RQ3CAAToolbarCorImportAddinRegistration,
                            "RQ3CAAToolbarHeader", "RQ3CAAToolbarHeader.CorImport = \"PDM Import\";\n"),
              1);
  }
};

TEST_F(TLBCorImportAddinTest, TheHostGetsItsHeadersAndItsToolbar) {
  std::vector<std::string> headers = addInHeaderLines("TLBCorImportAddin");
  // Two of the three headers share the library RQ3CAACmdCATScript and differ in the last word, the
  // name to start in it.
  EXPECT_EQ(headers,
            (std::vector<std::string>{
                "Mav2CreateAllSpreadSheets RQ3CAACmdCATScript CreateAllSpreadSheets",
                "Mav2EditImportSpreadsheet RQ3CAACmdEditImportSpreadsheet RQ3CAACmdEditImportSpreadsheetMain",
                "Mav2ImportAllAssemblies RQ3CAACmdCATScript ImportAllAssemblies",
            }));

  CATCmdContainer* toolbar = cathost::addInToolbars("TLBCorImportAddin");
  ASSERT_NE(toolbar, nullptr);
  // The expected order is command1, command3, command2, so sorting the entries by name would fail
  // here.
  EXPECT_EQ(catframe::describeAccess(toolbar),
            (std::vector<std::string>{"CorImportAddin", "  command1 Mav2CreateAllSpreadSheets",
                                      "  command3 Mav2EditImportSpreadsheet",
                                      "  command2 Mav2ImportAllAssemblies"}));
  EXPECT_EQ(toolbar->GetTitle(), "PDM Import");
  // The anchor is kept as a name, so it can be checked although no such toolbar was made in this
  // test.
  EXPECT_EQ(toolbar->GetAnchorName(), CATString("CorLoadAddin"));
  EXPECT_TRUE(toolbar->IsToolbar());
  EXPECT_EQ(toolbar->GetToolbarVisibility(), 1);
  EXPECT_EQ(toolbar->GetDockPosition(), 0);
}

}  // namespace
