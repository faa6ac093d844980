// Design tables in the description file: the element of a design table for
// each request, against a golden file, and the blocks that list the design
// tables a document uses.
#include <string>

#include "VekDescTestWorld.h"
#include "VekLink.h"

// What the tests reach of the writer beyond its entry points.
struct VekDMToXMLTestPeer {
  static void writeDesignTableNames(VekDMToXML& writer, VekDocument* document) {
    writer.writeDescDesignTableName("DT_Names", document);
  }
};

namespace {

class VekDMToXMLDesignTableTest : public VekDescTestWorld {
 protected:
  // Top (a product) holds Part.1; the part uses the design table Sizes, sheet
  // 2 and configuration 5; the product uses Sizes with a column map and
  // Holes, an invisible design table, without one.
  void model() {
    VekItem* top = item("TOP-1", "TOP-1", "REV-TOP");
    _top = document(top, "C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT, "DST-TOP");
    _ws = workSpace(top, _top, 1, true);
    _ws->addIntegerProperty("Modified_Flag", 1);
    VekItem* part = item("PART-9", "PART-9", "REV-PART");
    _part = document(part, "C:\\cad\\Part.CATPart", DOCUMENT_TYPE_CATPART, "DST-PART");
    _placed = occurrence(_ws, "Part.1", part, 1);
    _placed->addIntegerProperty("Modified_Flag", 1);

    _sizes = designTable("SIZES", "Sizes", "C:\\cad\\Sizes.xls");
    _sizes->addStringProperty("Dat_File_Version", "1");
    _sizes->setNamedRefUID("NR-SIZES");
    _sizes->setDocumentVersion("A.1");
    _sizes->setLastModifiedDate("1709635327");
    _sizes->addIntegerProperty("Modified_Flag", 1);
    _sizes->addIntegerProperty("MAJ", 1);
    _sizes->addIntegerProperty("Check_Action", 0);
    for (const char* sheet : {"2", "", "1"}) _sizes->addStringArrayProperty("Sheet", sheet);
    for (const char* cfg : {"5", "3", "1"}) _sizes->addStringArrayProperty("Cfg", cfg);
    for (const char* sum : {"9e107d9d372bb6826bd81d3542a419d6", "ERROR", "e4d909c290d0fb1ca068ffaddf22cbd0"})
      _sizes->addStringArrayProperty("CheckSum", sum);
    pairs(_sizes, "Mapping_Attribut", {"PartNumber", "P1", "Color", "red", "filename", ""});
    pairs(_sizes, "OEM_Mapping_Attribut", {"ACME_filePath", "C:\\cad", "ACME_material", "Steel"});
    auto* external = new RQ3CAAVekDocument;
    external->set_UID("C:\\cad\\Sizes.pdf");
    external->addStringProperty("Doc_Old_File_Name", "Sizes.pdf");
    session()->addSessionDocument(external);
    _sizes->addExternalFileDocument(external);
    RQ3CAAVekDocument* holes = designTable("HOLES", "Holes", "C:\\cad\\Holes.txt");
    holes->setDesignTableVisibility(0);

    use(_part, _sizes, 2, 5, "");
    _mapped = use(_top, _sizes, 1, 3, "A\nUID-A!!!B\nUID-B!!!C\n!!!");
    use(_top, holes, 1, 1, "");
    setting(ENVManager::_ENVCteOEM_PREFIX, "ACME");
  }

  RQ3CAAVekDocument* designTable(const std::string& uid, const std::string& partNumber,
                                 const std::string& path) {
    RQ3CAAVekDocument* table =
        document(item(uid, partNumber, "REV-" + uid), path, DOCUMENT_TYPE_DESIGNTABLE, "DST-" + uid);
    table->setDesignTableVisibility(1);
    return table;
  }

  static VekLink* use(VekDocument* user, VekDocument* table, int sheet, int cfg, const char* map) {
    VekLink* link = user->addGRMDocumentLink("catdesigntable", table);
    link->addIntegerProperty("Sheet", sheet);
    link->addIntegerProperty("Cfg", cfg);
    if (*map) link->addStringProperty("DTMap", map);
    return link;
  }

  // The element of the design table in the text, joined by "|".
  static std::string tableElement(const std::string& text, int occurrence = 1) {
    return block(text, "DesignTable", occurrence);
  }
  // The first element of that document type, as written.
  static std::string element(const std::string& text, const std::string& tag) {
    std::string::size_type start = text.find("<" + tag + ">\r\n");
    std::string::size_type end = text.find("</" + tag + ">\r\n", start);
    return start == std::string::npos || end == std::string::npos ? "" : text.substr(start, end - start);
  }

  RQ3CAAVekDocument* _top = nullptr;
  RQ3CAAVekDocument* _part = nullptr;
  RQ3CAAVekDocument* _sizes = nullptr;
  VekDescWorkSpace* _ws = nullptr;
  VekAbsoluteOccurrence* _placed = nullptr;
  VekLink* _mapped = nullptr;
};

TEST_F(VekDMToXMLDesignTableTest, EachRequestWritesTheDesignTableItsWay) {
  model();
  const std::vector<std::string> texts = expectGoldenPerRequest({
      {5, 1, "design-table-save-phase1.xml"},
      {5, 2, "design-table-save-phase2.xml"},
      {9, 0, "design-table-import.xml"},
      {13, 0, "design-table-brr.xml"},
      {12, -1, "design-table-spreadsheet.xml"},
      {36, -1, "design-table-state-details.xml"},
      {63, -1, "design-table-lifecycle.xml"},
  });
  for (const std::string& text : texts)
    EXPECT_EQ(count(text, "<DesignTable>\r\n<Item_Info>"), 1) << "Holes is not visible";
}

TEST_F(VekDMToXMLDesignTableTest, ADesignTableWithoutPdmVersionNamesItsDatasetVersion) {
  model();
  _sizes->addStringProperty("Dat_File_Version", "0");
  save(1);
  std::string element = tableElement(written());
  EXPECT_NE(element.find("<DST_Version>|A.1|</DST_Version>|<Date_Last_Modification>|1709635327|"),
            std::string::npos);
  EXPECT_EQ(element.find("NamedRef_UID"), std::string::npos);
  EXPECT_EQ(element.find("ItemRev_UID"), std::string::npos);
  command(63);
  element = tableElement(written());
  EXPECT_NE(element.find("<DST_Version>"), std::string::npos);
  EXPECT_EQ(element.find("Date_Last_Modification"), std::string::npos);
}

// The state details name the design table only when the CATIA tree shows
// the PDM statuses.
TEST_F(VekDMToXMLDesignTableTest, TheStateDetailsNameTheTableWhenTheTreeShowsStatuses) {
  model();
  command(36);
  setting(ENVManager::_ENVCteCATIA_MANAGE_STATUS_IN_CATIA_TREE, "FALSE");
  EXPECT_EQ(tableElement(written()).find("POINTER_ADDRESS"), std::string::npos);
  setting(ENVManager::_ENVCteCATIA_MANAGE_STATUS_IN_CATIA_TREE, "TRUE");
  EXPECT_NE(tableElement(written()).find("POINTER_ADDRESS"), std::string::npos);
}

TEST_F(VekDMToXMLDesignTableTest, AUsingDocumentListsItsDesignTables) {
  model();
  save(1);
  std::string text = written();
  // The part: its one use; a part has no column maps.
  std::string part = element(text, "CATPart");
  EXPECT_EQ(block(part, "DT_Files"),
            "<DT_Files>|<NBElements>|1|</NBElements>|<Attribut>|Sizes.xls|</Attribut>|</DT_Files>");
  EXPECT_EQ(block(part, "DT_Sheets"),
            "<DT_Sheets>|<NBElements>|1|</NBElements>|<Attribut>|2|</Attribut>|</DT_Sheets>");
  EXPECT_EQ(block(part, "DT_Cfgs"),
            "<DT_Cfgs>|<NBElements>|1|</NBElements>|<Attribut>|5|</Attribut>|</DT_Cfgs>");
  EXPECT_EQ(block(part, "DT_Maps"), "");
  // The product: the map's parts, each entry with its dataset UID on the next line; an empty map.
  EXPECT_EQ(
      block(element(text, "CATProduct"), "DT_Maps"),
      "<DT_Maps>|<NBElements>|2|</NBElements>"
      "|<DT_Map>|<NBElements>|3|</NBElements>|<Attribut>|A|UID-A|</Attribut>|<Attribut>|B|UID-B|</Attribut>"
      "|<Attribut>|C||</Attribut>|</DT_Map>"
      "|<DT_Map>|<NBElements>|0|</NBElements>|</DT_Map>|</DT_Maps>");

  // Maps all empty: no "DT_Maps"; a component "COMP": no design-table block at all.
  _mapped->addStringProperty("DTMap", "!!!");
  _placed->addStringProperty("Type", "COMP");
  text = written();
  EXPECT_EQ(block(text, "DT_Maps"), "");
  EXPECT_NE(element(text, "CATProduct").find("<DT_Files>"), std::string::npos);
  EXPECT_EQ(element(text, "CATPart").find("DT_"), std::string::npos);
}

// Met twice with the marking flag (the session flattens its work spaces), the
// design table's second element carries neither its flag nor its attributes.
TEST_F(VekDMToXMLDesignTableTest, ADesignTableWrittenAgainIsMarkedAsWritten) {
  model();
  session()->addBooleanProperty("HasFlatteningWorkspace", 1);
  save(1);
  std::string first = tableElement(written());
  EXPECT_NE(first.find("<Modified_Flag>|1|"), std::string::npos);
  EXPECT_NE(first.find("<Mapping_Attribut>"), std::string::npos);
  std::string again = tableElement(written());
  EXPECT_NE(again.find("<Modified_Flag>|-1|"), std::string::npos);
  EXPECT_EQ(again.find("Mapping_Attribut"), std::string::npos);
}

TEST_F(VekDMToXMLDesignTableTest, TheNamesOfTheDesignTablesOfADocument) {
  model();
  VekDocument* product = _top;
  int index = 0;
  for (const char* name : {"Lengths", "Angles"}) {
    RQ3CAAVekDocument* table = designTable(name, name, std::string("C:\\cad\\") + name + ".xls");
    table->addIntegerProperty("indiceDesignTable", index++);
    table->addStringProperty("DesignTableName", name);
    product->addDesignTable(table);
  }
  {
    VekDMToXML writer(descPath().c_str());
    VekDMToXMLTestPeer::writeDesignTableNames(writer, product);
    VekDMToXMLTestPeer::writeDesignTableNames(writer, _part);
  }
  EXPECT_EQ(
      block(bytes(descPath()), "DT_Names"),
      "<DT_Names>|<NBElements>|2|</NBElements>|<Attribut>|Lengths|</Attribut>|<Attribut>|Angles|</Attribut>"
      "|</DT_Names>");
  EXPECT_EQ(count(bytes(descPath()), "<DT_Names>"), 1) << "a document without design tables writes none";
}

}  // namespace
