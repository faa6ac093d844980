// The add-in of the load toolbar as the host starts it: the headers it makes, in
// order, and the toolbar it gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCmdContainer.h"
#include "CATDictionary.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "RQ3HostTest.h"
#include "TLBCorLoadAddin.h"

namespace {

// Both tests begin with the load add-in already started by the host, so its headers exist before a
// test body runs.
class TLBCorLoadAddinTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The title is the only message in this catalogue. Any count other than one add-in ends the
    // test before its body.
    ASSERT_EQ(startAddInsOf("RQ3CAAToolbarCorLoadAddin", RQ3CAAToolbarCorLoadAddinRegistration,
                            "RQ3CAAToolbarHeader", "RQ3CAAToolbarHeader.CorLoad = \"PDM Load\";\n"),
              1);
  }
};

TEST_F(TLBCorLoadAddinTest, TheHostGetsItsHeadersAndItsToolbar) {
  std::vector<std::string> headers = addInHeaderLines("TLBCorLoadAddin");
  // The order is part of the check. The first ten headers are those on the toolbar; the other
  // eight have no entry there, and the last three are also marked as not shown. Several use the
  // one library RQ3CAACmdCATScript and are told apart by their last word.
  EXPECT_EQ(
      headers,
      (std::vector<std::string>{
          "Mav2Load RQ3CAACmdLoad RQ3CAACmdLoadMain",
          "Mav2Load_merge RQ3CAACmdCATScript Load_merge",
          "Mav2Load_merge_SelectedLevel RQ3CAACmdCATScript Load_merge_SelectedLevel",
          "Mav2Load_merge_Target RQ3CAACmdCATScript Load_merge_Target",
          "Mav2Insert RQ3CAACmdCATScript Insert",
          "Mav2Replace RQ3CAACmdCATScript Replace",
          "Mav2ReplaceByRevision RQ3CAACmdCATScript RQ3CAAToolbarCmdReplaceByRevision",
          "Mav2Refresh RQ3CAACmdCATScript Refresh",
          "Mav2Read_linked_documents RQ3CAACmdCATScript Read_linked_documents",
          "Mav2SynchronizeActiveShapes RQ3CAACmdSynchronizeActiveShapes RQ3CAACmdSynchronizeActiveShapesMain",
          "Mav2FinalLoad RQ3CAACmdLoad RQ3CAACmdFinalLoadMain",
          "Mav2FinalLoadMerge RQ3CAACmdCATScript FinalLoadMerge",
          "Mav2FinalInsert RQ3CAACmdCATScript FinalInsert",
          "Mav2FinalReplace RQ3CAACmdCATScript FinalReplace",
          "Mav2CatiaOptions RQ3CAACmdCatiaOptions RQ3CAACmdCatiaOptionsMain",
          "Mav2LoadAllDocumentsInCatalog RQ3CAACmdLoadAllDocumentsInCatalog "
          "RQ3CAACmdLoadAllDocumentsInCatalogMain (not shown)",
          "Mav2RefreshDocumentInCatalog RQ3CAACmdRefreshDocumentInCatalog "
          "RQ3CAACmdRefreshDocumentInCatalogMain (not shown)",
          "Mav2QVAddComponent RQ3CAACmdCATScript QVAddComponent (not shown)",
      }));

  CATCmdContainer* toolbar = cathost::addInToolbars("TLBCorLoadAddin");
  ASSERT_NE(toolbar, nullptr);
  // The entries come in the order of the list in CreateToolbars; a plain sort by name would put
  // command10 right after command1.
  EXPECT_EQ(catframe::describeAccess(toolbar),
            (std::vector<std::string>{"CorLoadAddin", "  command1 Mav2Load", "  command2 Mav2Load_merge",
                                      "  command3 Mav2Load_merge_SelectedLevel",
                                      "  command4 Mav2Load_merge_Target", "  command5 Mav2Insert",
                                      "  command6 Mav2Replace", "  command7 Mav2ReplaceByRevision",
                                      "  command8 Mav2Refresh", "  command9 Mav2Read_linked_documents",
                                      "  command10 Mav2SynchronizeActiveShapes"}));
  EXPECT_EQ(toolbar->GetTitle(), "PDM Load");
  // The anchor is the name given by the add-in, and it is there although the toolbar it names was
  // not made in this test.
  EXPECT_EQ(toolbar->GetAnchorName(), CATString("CorAddCATShapeAddin"));
  EXPECT_TRUE(toolbar->IsToolbar());
  EXPECT_EQ(toolbar->GetToolbarVisibility(), 1);
  EXPECT_EQ(toolbar->GetDockPosition(), 0);
}

// No command library is loaded at the host's start; one that is not installed
// makes its header start nothing, and the host says why.
TEST_F(TLBCorLoadAddinTest, AHeaderWhoseLibraryIsMissingStartsNothing) {
  // Checked before the click, to show that making the header and the toolbar did not load the
  // library.
  EXPECT_FALSE(CATIsLibraryLoaded("RQ3CAACmdLoad"));
  // True although nothing can run: the header exists and the click reached it. The failure shows
  // only in the recorded start.
  EXPECT_TRUE(catframe::userStarts("Mav2Load"));
  // Asserted before the element is read, since an empty list would make the index below invalid.
  ASSERT_EQ(catframe::headerStarts().size(), 1u);
  EXPECT_EQ(catframe::headerStarts()[0].id, "Mav2Load");
  // The attempt is recorded with its reason, so a missing library can be told from a click that
  // did nothing.
  EXPECT_EQ(catframe::headerStarts()[0].outcome, "library not installed");
}

}  // namespace
