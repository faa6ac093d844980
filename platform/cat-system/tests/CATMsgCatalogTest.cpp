/*
 * Tests how message texts are looked up by catalogue name and key. Set-up lists three temporary
 * folders in CATMsgCatalogPath, a test writes its catalogue files into some of them, and
 * BuildMessage then searches the folders in the listed order. A failed lookup answers the caller's
 * default text.
 */
#include <gtest/gtest.h>

#include "CATMsgCatalog.h"
#include "RQ3TestSupport.h"

namespace {

class CATMsgCatalogTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // No test puts a file into "empty", so a successful lookup first has to pass over a folder
    // without the catalogue.
    env().set("CATMsgCatalogPath", path("empty") + ";" + path("first") + ";" + path("second"));
  }
};

TEST_F(CATMsgCatalogTest, TextsComeFromTheFirstFolderThatHoldsTheCatalogue) {
  // The second 11102 comes after a malformed line, so reading must go on past that line.
  rq3test::writeFile(path("first/RQ3CAAIHMMessageDialog.CATNls"),
                     "// Boxes\r\n"
                     "11102 = \"The save was cancelled.\";\r\n"
                     "11158   =   \"Variable /p1 is missing in \\\"/p2\\\"\"\r\n"
                     "CATFrmCmdHeader.ReframeOnHSO.Title = \"Reframe on\\tselection\";\n"
                     "broken line without text\n"
                     "11102 = \"Save cancelled by the user\xc2\xa0!\";\n");
  rq3test::writeFile(path("second/RQ3CAAIHMMessageDialog.CATNls"),
                     "11999 = \"hidden by the first folder\";\n");

  CATUnicodeString t =
      CATMsgCatalog::BuildMessage("RQ3CAAIHMMessageDialog", "11102", nullptr, 0, "default message");
  EXPECT_EQ(t.ConvertToUTF8(), "Save cancelled by the user\xc2\xa0!");  // the last definition holds
  EXPECT_EQ(CATMsgCatalog::BuildMessage("RQ3CAAIHMMessageDialog", "CATFrmCmdHeader.ReframeOnHSO.Title"),
            "Reframe on\tselection");
  // 11999 stands only in the second folder's file. The first file found ends the search even when
  // it lacks the key; files of one name are not merged.
  EXPECT_EQ(CATMsgCatalog::BuildMessage("RQ3CAAIHMMessageDialog", "11999", nullptr, 0, "default message"),
            "default message");
  EXPECT_EQ(CATMsgCatalog::BuildMessage("NoSuchCatalogue", "11102", nullptr, 0, "missing"), "missing");
}

TEST_F(CATMsgCatalogTest, HostParametersAreFilledIn) {
  rq3test::writeFile(path("second/Params.CATNls"), "k = \"/p1 then /p10, /p2 and %1\";\n");
  CATUnicodeString p[10];
  // p[0] becomes "v1" and p[9] "v10": /pN takes entry N - 1, while %1 is no placeholder.
  for (int i = 0; i < 10; ++i) p[i].BuildFromNum(i + 1, "v%d");
  EXPECT_EQ(CATMsgCatalog::BuildMessage("Params", "k", p, 10), "v1 then v10, v2 and %1");
  // Without parameters the text is left as it stands.
  EXPECT_EQ(CATMsgCatalog::BuildMessage("Params", "k"), "/p1 then /p10, /p2 and %1");
}

TEST_F(CATMsgCatalogTest, WithoutTheVariableEveryKeyGivesItsDefault) {
  env().unset("CATMsgCatalogPath");
  EXPECT_EQ(CATMsgCatalog::BuildMessage("RQ3CAAIHMMessageStatus", "phase1_saving_assembly", nullptr, 0,
                                        "CATIA status bar message code not found"),
            "CATIA status bar message code not found");
}

}  // namespace
