// The elements of the other requests, each against a golden file: import,
// background load-update-save, spreadsheet, check-in, state details with
// their secondary parts, status update, and the plain document list.
#include <string>

#include "RQ3Support.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPVekItem.h"
#include "VekDescTestWorld.h"
#include "VekDocument.h"
#include "WinError.h"

namespace {

class VekDMToXMLCommandsTest : public VekDescTestWorld {
 protected:
  // Top holds Part.1, a part with a secondary part; the documents carry the
  // three attribute lists the requests choose from.
  void model() {
    _top = item("TOP-1", "TOP-1", "REV-TOP");
    _topDocument = document(_top, "C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT, "DST-TOP");
    _topDocument->addStringProperty("Dat_File_Version", "1");
    _topDocument->setNamedRefUID("NR-TOP");
    _topDocument->setDocumentUUID("UUID-TOP");
    _topDocument->setBVRDate("2024-03-05");
    _topDocument->addMappingAttribute("PartNumber", "TOP-1");
    _topDocument->addCATIAMappingAttribute("s_Revision", "B");
    _topDocument->addOEMMappingAttribute("ACME_filePath", "C:\\cad", 0);
    _ws = workSpace(_top, _topDocument, 1, true);
    _ws->addIntegerProperty("Modified_Flag", 1);
    _ws->addIntegerProperty("MAJ", 2);
    _ws->addIntegerProperty("Check_Action", 1);

    _part = item("PART-9", "PART-9", "REV-PART");
    _part->addStringProperty("Old_Model_Name", "Bracket");
    _partDocument = document(_part, "C:\\cad\\Part.CATPart", DOCUMENT_TYPE_CATPART, "DST-PART");
    _partDocument->addStringProperty("Dat_File_Version", "0");
    _partDocument->setDocumentVersion("A.2");
    _partDocument->setLastModifiedDate("1709635327");
    _partDocument->setBVRDate("2024-01-02");
    _partDocument->addMappingAttribute("PartNumber", "PART-9");
    _partDocument->addCATIAMappingAttribute("s_Revision", "A");
    _partDocument->addOEMMappingAttribute("ACME_material", "Steel", 0);
    auto* secondary = new RQ3CAAVekDocument;
    secondary->set_UID("C:\\cad\\SP1.CATPart");
    secondary->addStringProperty("spfilenametodisplay", "sub\\SP1.CATPart");
    secondary->addStringProperty("Part_Number", "SP-1");
    secondary->setDocumentUID("DST-SP1");
    secondary->setNamedRefUID("NR-SP1");
    secondary->addBooleanProperty("Modified_Flag", 1);
    secondary->addIntegerProperty("Mask", 2);
    _partDocument->addGRMDocumentLink("CATIA_secondary_Link_type", secondary);

    VekAbsoluteOccurrence* placed = occurrence(_ws, "Part.1", _part, 1);
    placed->addStringProperty("Occ_UID", "OCC-1");
    placed->addStringProperty("Inst_Description", "left bracket");
    placed->addIntegerProperty("Modified_Flag", 1);
    placed->addIntegerProperty("MAJ", 1);
    placed->addIntegerProperty("Check_Action", 0);
    placed->addIntegerProperty("Matrix_Action", 1);
    matrix(placed->getLinkedRelativeOccurrence(), "RelativeMatrix", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 25, 0});
  }

  VekItem* _top = nullptr;
  VekItem* _part = nullptr;
  VekDescWorkSpace* _ws = nullptr;
  RQ3CAAVekDocument* _topDocument = nullptr;
  RQ3CAAVekDocument* _partDocument = nullptr;
};

TEST_F(VekDMToXMLCommandsTest, EachRequestWritesItsElement) {
  model();
  setting(ENVManager::_ENVCteOEM_PREFIX, "ACME");
  expectGoldenPerRequest({
      {9, 0, "import.xml"},
      {13, 0, "brr.xml"},
      {12, -1, "spreadsheet.xml"},
      {63, -1, "lifecycle.xml"},
      {36, -1, "state-details.xml"},
  });
}

// A part placed twice gives two state-details elements, each followed by the
// element of its secondary part: the count says so.
TEST_F(VekDMToXMLCommandsTest, TheStateDetailsCountTheSecondaryElementsWritten) {
  model();
  occurrence(_ws, "Part.2", _part, 2)->addIntegerProperty("Modified_Flag", 0);
  command(36);
  std::string text = written();
  EXPECT_EQ(block(text, "NBElements"), "<NBElements>|5|</NBElements>");
  EXPECT_EQ(count(text, "<Item_Info>"), 5);
  EXPECT_EQ(count(systemLog(), "VekDMToXML::closeFile: 2104"), 0);
  // The state-details update shows no selection mark.
  command(37);
  EXPECT_EQ(count(written(), "<IsDocSelected>"), 0);
}

TEST_F(VekDMToXMLCommandsTest, TheStatusUpdateWritesOneElementPerDocument) {
  model();
  command(34);
  TYPVectorPRQ3CAAVekDocument documents;
  documents.push_back(_topDocument);
  documents.push_back(_partDocument);
  {
    VekDMToXML writer(descPath().c_str());
    EXPECT_EQ(writer.execute(session(), &documents), 0);
  }
  expectGolden(bytes(descPath()), "status-update.xml");
}

// A document without parent item stops the status update: its element is not
// begun, so every tag of the file is closed.
TEST_F(VekDMToXMLCommandsTest, AStatusUpdateThatStopsLeavesNoTagOpen) {
  model();
  command(34);
  auto* orphan = new RQ3CAAVekDocument;
  orphan->set_UID("C:\\cad\\Orphan.CATPart");
  orphan->setType(DOCUMENT_TYPE_CATPART);
  session()->addSessionDocument(orphan);
  TYPVectorPRQ3CAAVekDocument documents;
  documents.push_back(_topDocument);
  documents.push_back(orphan);
  documents.push_back(_partDocument);
  {
    VekDMToXML writer(descPath().c_str());
    EXPECT_EQ(writer.execute(session(), &documents), E_FAIL);
  }
  std::string text = bytes(descPath());
  EXPECT_EQ(count(text, "<Item_Info>"), 1);
  EXPECT_EQ(count(text, "<"), 2 * count(text, "</") + 1) << "the declaration and balanced tags";
  EXPECT_EQ(text.substr(text.size() - 13), "</DESCFILE>\r\n");
  EXPECT_EQ(count(systemLog(), "VekDMToXML::closeFile: 2104"), 1);
}

TEST_F(VekDMToXMLCommandsTest, TheDocumentListNamesEachItemsDocument) {
  model();
  VekItem* bare = item("BARE", "BARE");
  TYPVectorPVekItem items;
  items.push_back(_top);
  items.push_back(nullptr);
  items.push_back(_part);
  items.push_back(bare);
  const std::string whole = [&] {
    VekDMToXML writer(descPath().c_str());
    EXPECT_EQ(writer.execute(&items), 0);
    // In its place once written: the request that hands it over may go now.
    EXPECT_TRUE(writer.isWritten());
    return bytes(descPath());
  }();
  expectGolden(whole, "document-list.xml");

  // A list that cannot be written whole (a full disk) fails, and the list
  // that stood there stays for the companion, not a cut one.
  rq3test::writeFile(descPath(), "the last list\r\n");
  {
    rq3test::ScopedFileSizeLimit full(whole.size() / 2);
    VekDMToXML writer(descPath().c_str());
    EXPECT_EQ(writer.execute(&items), E_FAIL);
    EXPECT_FALSE(writer.isWritten());
  }
  EXPECT_EQ(bytes(descPath()), "the last list\r\n");
  EXPECT_FALSE(rq3test::fileExists(descPath() + ".partial"));
}

// The selection of the status window names documents by file name: a work
// space by its short name, a component or document by its full path's file.
TEST_F(VekDMToXMLCommandsTest, ADocumentIsSelectedInTheStatusWindowByItsExactFileName) {
  model();
  _ws->addStringProperty("ShortFileName", "Top.CATProduct");
  CATListValCATUnicodeString names;
  names.Append("Top.CATProduct");
  names.Append("Part.CATPart");
  VekDMToXML writer(descPath().c_str());
  EXPECT_TRUE(writer.isDocumentSelectedInStateDetailsUpdate(names, _ws, nullptr, _partDocument));
  EXPECT_TRUE(writer.isDocumentSelectedInStateDetailsUpdate(names, nullptr, nullptr, _partDocument));
  EXPECT_FALSE(writer.isDocumentSelectedInStateDetailsUpdate(names, nullptr, nullptr, nullptr));
  _ws->addStringProperty("ShortFileName", "top.CATProduct");
  EXPECT_FALSE(writer.isDocumentSelectedInStateDetailsUpdate(names, _ws, nullptr, _partDocument))
      << "the work space's name wins, case counts";
}

}  // namespace
