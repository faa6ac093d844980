// A new top-level drawing made for a document the load must show but that is
// not on disk yet.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "CATDocument.h"
#include "CATHostStandIn.h"
#include "CATIADrawingDocument.h"
#include "CATIADrawingSheet.h"
#include "CATIADrawingSheets.h"
#include "CATModelStandIn.h"
#include "RQ3CAAToolsCommon.h"
#include "ToolsTestWorld.h"
#include "WinError.h"

namespace {

// Checks that createTopLevelDynamicSeed either makes, names and saves a drawing, or fails with a
// null document and nothing on disk. The session holds one part, and no setup step creates the
// file named by target(), so onDisk() tells whether the call itself saved something. SetUp leaves
// the host out: a test that needs the application builds it first, and the last test depends on
// its absence. TearDown removes the host in either case, before the base fixture is torn down.
class RQ3CAAToolsSeedTest : public ToolsTestWorld {
 protected:
  void SetUp() override {
    ToolsTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    b.part("Bolt.CATPart");
    b.build();
  }
  void TearDown() override {
    cathost::removeHost();
    ToolsTestWorld::TearDown();
  }
  std::string target() const { return cad() + "/Layout.CATDrawing"; }
  bool onDisk() const {
    struct stat st;
    return stat(target().c_str(), &st) == 0;
  }

  RQ3CAAToolsCommon tools;
};

TEST_F(RQ3CAAToolsSeedTest, OnlyADrawingIsMade) {
  cathost::HostBuilder().build();
  const auto before = catmodel::documentsInSession();
  // The pointer starts as a non-null value, so the null check below passes only if the refusal
  // itself resets the output.
  CATDocument* document = reinterpret_cast<CATDocument*>(1);
  EXPECT_EQ(tools.createTopLevelDynamicSeed(DOCUMENT_TYPE_CATPART, target().c_str(), document), E_FAIL);
  EXPECT_EQ(document, nullptr);
  EXPECT_EQ(catmodel::documentsInSession(), before);
  EXPECT_FALSE(onDisk());
  EXPECT_NE(xmlJournal().find("Not valid type of seed document"), std::string::npos);
}

TEST_F(RQ3CAAToolsSeedTest, NewDrawingWithOneSheetSavedUnderThePath) {
  cathost::HostBuilder().build();
  CATDocument* document = nullptr;
  ASSERT_EQ(tools.createTopLevelDynamicSeed(DOCUMENT_TYPE_CATDRAWING, target().c_str(), document), S_OK);
  ASSERT_NE(document, nullptr);
  EXPECT_STREQ(document->IsA(), "CATDrawing");
  EXPECT_EQ(text(document->StorageName()), target());
  EXPECT_TRUE(onDisk());
  CATIADrawingDocument* drawing = nullptr;
  ASSERT_EQ(document->QueryInterface(IID_CATIADrawingDocument, reinterpret_cast<void**>(&drawing)), S_OK);
  CATIADrawingSheets* sheets = nullptr;
  ASSERT_EQ(drawing->get_Sheets(sheets), S_OK);
  CATLONG count = 0;
  sheets->get_Count(count);
  EXPECT_EQ(count, 1);
  // Item takes its index as a variant. Numbering starts at 1, so with a count of 1 this asks for
  // the only sheet.
  CATVariant first;
  VariantInit(&first);
  first.vt = VT_I4;
  first.lVal = 1;
  CATIADrawingSheet* sheet = nullptr;
  ASSERT_EQ(sheets->Item(first, sheet), S_OK);
  CATBSTR name = nullptr;
  sheet->get_Name(name);
  CATUnicodeString sheetName;
  // The string returned by get_Name is freed on the next line, so the text has to be in sheetName
  // before that.
  sheetName.BuildFromWChar(name);
  SysFreeString(name);
  EXPECT_EQ(text(sheetName), "Sheet.1");
  double scale = 0;
  sheet->get_Scale(scale);
  EXPECT_EQ(scale, 1.0);
  sheet->Release();
  sheets->Release();
  drawing->Release();
}

// No host is built in this test. The type and path are the ones that succeed above, so the missing
// application alone explains the failure.
TEST_F(RQ3CAAToolsSeedTest, WithoutTheApplicationNothingIsMade) {
  CATDocument* document = nullptr;
  EXPECT_EQ(tools.createTopLevelDynamicSeed(DOCUMENT_TYPE_CATDRAWING, target().c_str(), document), E_FAIL);
  EXPECT_EQ(document, nullptr);
  EXPECT_FALSE(onDisk());
  EXPECT_NE(systemLog().find(
                record("RQ3CAAToolsCommon::createTopLevelDynamicSeed", 9009, "Cannot create : " + target())),
            std::string::npos)
      << systemLog();
}

}  // namespace
