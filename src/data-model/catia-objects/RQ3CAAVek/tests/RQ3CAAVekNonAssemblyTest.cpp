// The work spaces of single documents, dummy parts and foreign files, built
// through the session's doors from builder-made documents with side files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATIProduct.h"
#include "RQ3CAAVekNonAssemblyWorld.h"
#include "TYPVectorPRQ3CAAVekFile.h"
#include "WinError.h"

namespace {

class RQ3CAAVekNonAssemblyTest : public RQ3CAAVekNonAssemblyWorld {
 protected:
  void SetUp() override {
    RQ3CAAVekNonAssemblyWorld::SetUp();
    saveCommand(5);
  }

  static RQ3CAAVekWorkSpace* build(CATDocument* document, long& rc, unsigned char light = 0,
                                   unsigned char catalog = 0) {
    RQ3CAAVekWorkSpace* ws = nullptr;
    rc = session()->createNonAssemblyWorkSpace(document, ws, light, catalog, CATListValCATUnicodeString());
    return ws;
  }
  static std::vector<std::string> sheetFiles(RQ3CAAVekDocument* d) {
    TYPVectorPRQ3CAAVekFile* files = nullptr;
    d->getSheetFiles(files);
    std::vector<std::string> names;
    for (int i = 0; files && i < files->size(); ++i) names.push_back(textOf((*files)[i], "fullPathName"));
    delete files;
    return names;
  }
  static std::vector<std::string> sheetNames(RQ3CAAVekDocument* d) {
    TYPVectorCATUnicodeString* names = nullptr;
    d->getSheetsNames(names);
    return texts(names);
  }
  int searched(const std::string& search) { return count(xmlJournal(), search + ": no linked documents searched"); }
};

TEST_F(RQ3CAAVekNonAssemblyTest, EachKindOfDocumentGetsItsItemDocumentAndFile) {
  catmodel::SessionBuilder b(cad());
  auto& part = changed(b.part("Bracket.CATPart"));
  auto& drawing = changed(b.document("Plan.CATDrawing"));
  drawing.sheet("Front");
  drawing.sheet("Side");
  drawing.currentSheet("Side");
  auto& process = changed(b.document("Assembly.CATProcess"));
  process.process("Assembly process");
  auto& analysis = changed(b.document("Stress.CATAnalysis"));
  auto& catalog = changed(b.document("Fasteners.catalog"), "<CORSkippedOcc>\nScrew.1\nNut.2\n</CORSkippedOcc>\n");
  b.build();
  // Linked documents are saved too: every work space searches its design tables.
  session()->setSaveLinkAnswer(1);

  struct Case {
    catmodel::DocumentSpec& spec;
    int type;
    const char* item;    // the item's UID
    const char* itemId;  // the work space's item identifier
    const char* search;
  } cases[] = {
      {part, 2, "Bracket", "Bracket", "searchForMML"},
      {drawing, 3, "Plan_CATDrawing", "Plan", nullptr},
      {process, 4, "Assembly_CATProcess", "Assembly", nullptr},
      {analysis, 5, "Stress_CATAnalysis", "Stress", nullptr},
      {catalog, 8, "Fasteners_catalog", "Fasteners", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec.fileName());
    CATDocument* document = b.document(c.spec);
    const std::string path = c.spec.storageName();
    long rc = -9;
    RQ3CAAVekWorkSpace* ws = build(document, rc);
    ASSERT_EQ(rc, 0) << systemLog();
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(session()->getWorkSpace(path.c_str()), ws);
    EXPECT_EQ(numberOf(ws, "FileType"), c.type);
    EXPECT_EQ(statusOf(ws), 1);
    EXPECT_TRUE(flagOf(ws, "modified_children"));
    RQ3CAAVekItem* item = itemOf(ws);
    RQ3CAAVekDocument* own = documentOf(ws);
    RQ3CAAVekFile* file = fileOf(ws);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(text(item->get_UID()), c.item);
    EXPECT_EQ(text(own->get_UID()), path);
    CATDocument* bound = nullptr;
    own->getCATIADocument(bound);
    EXPECT_EQ(bound, document);
    EXPECT_EQ(textOf(file, "fullPathName"), path);
    // Registered in the session, found again by their UIDs.
    RQ3CAAVekItem* registered = nullptr;
    session()->getSessionItem(item->get_UID(), registered);
    EXPECT_EQ(registered, item);
    EXPECT_EQ(session()->getDocument(path.c_str()), own);
    EXPECT_EQ(textOf(ws, "VekWORKSPACE_PROPERTY_ID_ITEM"), c.itemId);
    if (c.search) {
      EXPECT_EQ(searched(c.search), 1);
    }
  }
  EXPECT_EQ(searched("searchForDesignTable"), 5);
  EXPECT_EQ(searched("checkForMMLAssy"), 1);
  EXPECT_EQ(searched("createMissingMML"), 1);
  // The save tells the progress window about each work space, the part
  // first about its multi-model links.
  EXPECT_EQ(progressSteps(6), (std::vector<std::string>{"0,304,0,1", "0,303,0,1", "0,303,0,1", "0,303,0,1",
                                                        "0,303,0,1", "0,303,0,1"}));
  unsigned char told = 0;
  session()->getMMLLinksSequenceForPB(told);
  EXPECT_TRUE(told);

  // The drawing: its sheets on its document, one file each.
  auto* plan = static_cast<RQ3CAAVekWorkSpace*>(session()->getWorkSpace(drawing.storageName().c_str()));
  ASSERT_NE(plan, nullptr);
  RQ3CAAVekDocument* planDocument = documentOf(plan);
  EXPECT_TRUE(session()->get_is_there_drawing());
  EXPECT_EQ(numberOf(planDocument, "nbSheets"), 2);
  EXPECT_EQ(text(planDocument->getDWActiveSheet()), "Side");
  EXPECT_EQ(sheetNames(planDocument), (std::vector<std::string>{"Front", "Side"}));
  EXPECT_EQ(sheetFiles(planDocument), (std::vector<std::string>{"Front", "Side"}));
  EXPECT_FALSE(planDocument->isDrawingWithSameSheetNames());
  TYPVectorPCATISheet* sheets = nullptr;
  plan->getSpecTreeSheets(sheets);
  ASSERT_NE(sheets, nullptr);
  EXPECT_EQ(sheets->size(), 2);

  // The catalog: a catalog item, with the occurrences its side file skips.
  auto* fasteners = static_cast<RQ3CAAVekWorkSpace*>(session()->getWorkSpace(catalog.storageName().c_str()));
  ASSERT_NE(fasteners, nullptr);
  EXPECT_TRUE(itemOf(fasteners)->isCatalogComp());
  TYPVectorCATUnicodeString* skipped = fasteners->getStringArrayProperty("CorSkipped");
  EXPECT_EQ(texts(skipped), (std::vector<std::string>{"Screw.1", "Nut.2"}));
}

}  // namespace
