// A catalog work space in the description file, for each request against a
// golden file; the element count of the state-details update for any
// selection; the attributes of a catalog component on import; and the
// catalog browser's list of documents.
#include <string>
#include <vector>

#include "CATListOfCATUnicodeString.h"
#include "RQ3Support.h"
#include "VekDescTestWorld.h"
#include "VekLink.h"
#include "WinError.h"
#include "WinPath.h"

namespace {

const char kCompCatalogLink[] = "CATIA_comp_catalog_link_type";

class VekDMToXMLCatalogTest : public VekDescTestWorld {
 protected:
  // The catalog Fasteners links the product Screw (Shank placed twice, Head
  // with a secondary part and holding Pin), the design table Sizes that Screw uses, and the
  // model Washer. Bolt, a part with a secondary part, has a work space of its
  // own; Nut's work space belongs to the drawing that links it.
  void model() {
    VekItem* catalog = item("CAT-1", "CAT-1", "REV-CAT");
    _catalog = document(catalog, "C:\\cat\\Fasteners.catalog", DOCUMENT_TYPE_CATALOG, "DST-CAT");
    named(workSpace(catalog, _catalog, 1, true), "Fasteners.catalog");

    VekItem* screw = item("SCREW", "SCREW-1", "REV-SCREW");
    screw->addBooleanProperty("CatalogComp", 1);
    RQ3CAAVekDocument* screwDocument = document(screw, "C:\\cat\\Screw.CATProduct", DOCUMENT_TYPE_CATPRODUCT);
    _screw = named(workSpace(screw, screwDocument, 2), "Screw.CATProduct");
    _screw->addIntegerProperty("Modified_Flag", 1);
    _catalog->addGRMItemLink(kCompCatalogLink, screw);
    VekItem* shank = item("SHANK", "SHANK-1");
    document(shank, "C:\\cat\\Shank.CATPart", DOCUMENT_TYPE_CATPART);
    VekItem* head = item("HEAD", "HEAD-1");
    secondaryPart(document(head, "C:\\cat\\Head.CATPart", DOCUMENT_TYPE_CATPART), "HeadSP");
    placed(_screw, "Shank.1", shank, 1, "Shank.CATPart");
    placed(_screw, "Shank.2", shank, 2, "Shank.CATPart");
    _head = placed(_screw, "Head.1", head, 3, "Head.CATPart");
    VekItem* pin = item("PIN", "PIN-1");
    document(pin, "C:\\cat\\Pin.CATPart", DOCUMENT_TYPE_CATPART);
    placed(_head, "Pin.1", pin, 1, "Pin.CATPart");

    VekItem* sizes = item("SIZES", "Sizes", "REV-SIZES");
    _sizes = document(sizes, "C:\\cat\\Sizes.xls", DOCUMENT_TYPE_DESIGNTABLE, "DST-SIZES");
    _sizes->setDesignTableVisibility(1);
    _sizes->addIntegerProperty("Modified_Flag", 1);
    pairs(_sizes, "Mapping_Attribut", {"PartNumber", "Sizes"});
    _catalog->addGRMItemLink(kCompCatalogLink, sizes);
    VekLink* use = screwDocument->addGRMDocumentLink("catdesigntable", _sizes);
    use->addIntegerProperty("Sheet", 1);
    use->addIntegerProperty("Cfg", 2);

    VekItem* washer = _washerItem = item("WASHER", "WASHER-1", "REV-WASHER");
    washer->addStringProperty("Nomenclature", "washer M6");
    _washer = document(washer, "C:\\cat\\Washer.model", DOCUMENT_TYPE_MODEL, "DST-WASHER");
    _washer->addStringProperty("Dat_File_Version", "1");
    _washer->setNamedRefUID("NR-WASHER");
    _washer->addIntegerProperty("Modified_Flag", 0);
    _washer->addIntegerProperty("MAJ", 1);
    pairs(_washer, "Mapping_Attribut", {"PartNumber", "WASHER-1", "Finish", "zinc"});
    pairs(_washer, "OEM_Mapping_Attribut", {"ACME_dlname", "FASTENERS", "ACME_weight", "2g"});
    _catalog->addGRMItemLink(kCompCatalogLink, washer);

    VekItem* bolt = item("BOLT", "BOLT-1", "REV-BOLT");
    RQ3CAAVekDocument* boltDocument = document(bolt, "C:\\cat\\Bolt.CATPart", DOCUMENT_TYPE_CATPART);
    secondaryPart(boltDocument, "BoltSP");
    named(workSpace(bolt, boltDocument, 3), "Bolt.CATPart");
    VekItem* nut = item("NUT", "NUT-1");
    named(workSpace(nut, document(nut, "C:\\cat\\Nut.CATPart", DOCUMENT_TYPE_CATPART), 4), "Nut.CATPart");
    VekItem* drawing = item("DWG", "DWG-1");
    document(drawing, "C:\\cat\\Nut.CATDrawing", DOCUMENT_TYPE_CATDRAWING)
        ->addGRMItemLink("COR_CATIAV5_DWGLINK", nut);
    setting(ENVManager::_ENVCteOEM_PREFIX, "ACME");
  }

  static VekDescWorkSpace* named(VekDescWorkSpace* workSpace, const char* fileName) {
    workSpace->addStringProperty("ShortFileName", fileName);
    return workSpace;
  }

  VekAbsoluteOccurrence* placed(VekComponent* parent, const char* instance, VekItem* part, int index,
                                const char* fileName) {
    VekAbsoluteOccurrence* occurrence = this->occurrence(parent, instance, part, index);
    occurrence->addStringProperty("AbsoluteFileName", fileName);
    occurrence->addIntegerProperty("Modified_Flag", 1);
    return occurrence;
  }

  void secondaryPart(RQ3CAAVekDocument* primary, const std::string& name) {
    auto* secondary = new RQ3CAAVekDocument;
    secondary->set_UID(("C:\\cat\\" + name + ".CATPart").c_str());
    secondary->addStringProperty("spfilenametodisplay", (name + ".CATPart").c_str());
    secondary->addStringProperty("Part_Number", name.c_str());
    secondary->setDocumentUID(("DST-" + name).c_str());
    session()->addSessionDocument(secondary);
    primary->addGRMDocumentLink("CATIA_secondary_Link_type", secondary);
  }

  // The status window's selection of the state-details update.
  static void select(const std::vector<std::string>& fileNames) {
    std::string content = "<Context>\nctx\n</Context>\n";
    for (const std::string& name : fileNames)
      content += "<selection>\n<partnumber>\nP\n</partnumber>\n<filename>\n" + name +
                 "\n</filename>\n</selection>\n";
    rq3test::writeFile(win::hostPath(ENVManager::getInstance()->getTempDirectory().ConvertToUTF8()) +
                           "documentsOfStatusWindow.xml",
                       content);
  }

  RQ3CAAVekDocument* _catalog = nullptr;
  RQ3CAAVekDocument* _sizes = nullptr;
  RQ3CAAVekDocument* _washer = nullptr;
  VekItem* _washerItem = nullptr;
  VekDescWorkSpace* _screw = nullptr;
  VekAbsoluteOccurrence* _head = nullptr;
};

TEST_F(VekDMToXMLCatalogTest, EachRequestWritesTheCatalogInItsOrder) {
  model();
  // Read by the state-details update, the last request.
  select({"Screw.CATProduct", "Shank.CATPart", "Sizes.xls", "Washer.model", "Bolt.CATPart"});
  expectGoldenPerRequest({
      {6, 1, "catalog-save-as-phase1.xml"},
      {6, 2, "catalog-save-as-phase2.xml"},
      {9, 0, "catalog-import.xml"},
      {13, 0, "catalog-brr.xml"},
      {12, -1, "catalog-spreadsheet.xml"},
      {36, -1, "catalog-state-details.xml"},
      {37, -1, "catalog-state-details-update.xml"},
  });
}

// The count of the state-details update follows the selection as the writing
// does: a part's secondary parts, a file placed twice, a selected design table
// written twice, a passive part without its occurrences.
TEST_F(VekDMToXMLCatalogTest, TheStateDetailsUpdateCountsWhatItWrites) {
  struct Case {
    const char* what;
    std::vector<std::string> selected;
    int elements;
  };
  const Case cases[] = {
      {"nothing selected", {}, 0},
      {"the catalog itself", {"Fasteners.catalog"}, 1},
      {"the product and a part placed twice", {"Screw.CATProduct", "Shank.CATPart"}, 2},
      {"a part with its secondary part", {"Head.CATPart"}, 2},
      {"the passive part with its secondary part", {"Bolt.CATPart"}, 2},
      {"the design table, in the catalog and on its own", {"Sizes.xls"}, 2},
      {"a part of a drawing's", {"Nut.CATPart"}, 0},
      {"everything",
       {"Fasteners.catalog", "Screw.CATProduct", "Shank.CATPart", "Head.CATPart", "Sizes.xls", "Washer.model",
        "Bolt.CATPart", "Nut.CATPart", "Pin.CATPart"},
       11},
  };
  model();
  command(37);
  for (const Case& c : cases) {
    select(c.selected);
    std::string text = written();
    EXPECT_EQ(block(text, "NBElements"), "<NBElements>|" + std::to_string(c.elements) + "|</NBElements>")
        << c.what;
    EXPECT_EQ(count(text, "<Item_Info>"), c.elements) << c.what;
  }
  // An ignore node hides its subtree from the count as from the file.
  _head->addBooleanProperty("IsAnIgnoreNode", 1);
  select({"Head.CATPart", "Pin.CATPart"});
  std::string text = written();
  EXPECT_EQ(block(text, "NBElements"), "<NBElements>|0|</NBElements>");
  EXPECT_EQ(errorRecords(2104), 0);
}

// Reached twice, the design table through the catalog and on its own, the
// model Washer through the catalog and a catalog inside it, their second
// elements carry neither their flag nor their attributes.
TEST_F(VekDMToXMLCatalogTest, TheCatalogMarksWhatItWrote) {
  model();
  VekItem* inner = item("SUB", "SUB-1");
  RQ3CAAVekDocument* innerCatalog = document(inner, "C:\\cat\\Small.catalog", DOCUMENT_TYPE_CATALOG);
  named(workSpace(inner, innerCatalog, 5), "Small.catalog");
  _catalog->addGRMItemLink(kCompCatalogLink, inner);
  innerCatalog->addGRMItemLink(kCompCatalogLink, _washerItem);
  save(1, 6);
  _sizes->addBooleanProperty("IsAlreadyWritten", 1);  // from an earlier file: cleared first
  std::string text = written();
  EXPECT_NE(block(text, "DesignTable", 1).find("<Modified_Flag>|1|</Modified_Flag>|<Mapping_Attribut>"),
            std::string::npos);
  EXPECT_NE(block(text, "DesignTable", 2).find("<Modified_Flag>|-1|</Modified_Flag>|</Item_Info>"),
            std::string::npos);
  EXPECT_NE(block(text, "CATModel", 1).find("<Parent_Part_Number>|CAT-1|"), std::string::npos);
  EXPECT_NE(block(text, "CATModel", 1).find("<Modified_Flag>|0|</Modified_Flag>|<Mapping_Attribut>"),
            std::string::npos);
  EXPECT_NE(block(text, "CATModel", 2).find("<Parent_Part_Number>|SUB-1|"), std::string::npos);
  EXPECT_NE(block(text, "CATModel", 2).find("<Modified_Flag>|-1|</Modified_Flag>|</Item_Info>"),
            std::string::npos);
  EXPECT_EQ(errorRecords(2104), 0);
}

// On import, a catalog component's element carries its document's attributes
// followed by its OEM ones; an OEM description longer than 255 characters is
// cut without cutting an escape in two.
TEST_F(VekDMToXMLCatalogTest, ACatalogComponentOnImportCarriesItsOemAttributesToo) {
  struct Case {
    const char* what;
    int escapeAt;  // where "@=@" (or "#=#", negative) starts in the 300 characters; 0: no OEM list
    bool broken;
    const char* block;  // the value of the OEM description, or the journal line
  };
  const std::string context = "VekDMToXML::writeDynamicAttributesForImportCatalog: ";
  const Case cases[] = {
      {"an escape at 253 is dropped whole", 253, false, "253"},
      {"an escape far before the limit", 200, false, "255"},
      {"a tab escape at 254", -254, false, "254"},
      {"no OEM list", 0, false, "no dynamic attribute for mapping"},
      {"a broken icon", 253, true, "does not manage dynamic attributes on broken icon"},
  };
  setting(ENVManager::_ENVCteOEM_PREFIX, "ACME");
  save(0, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renewSession();
    VekItem* clip = item("CLIP", "CLIP-1");
    clip->addBooleanProperty("CatalogComp", 1);
    RQ3CAAVekDocument* document = this->document(clip, "C:\\cat\\Clip.CATPart", DOCUMENT_TYPE_CATPART);
    VekDescWorkSpace* ws = workSpace(clip, document, 1, true);
    ws->addIntegerProperty("Modified_Flag", 1);
    ws->addBooleanProperty("IsBrokenIcon", c.broken);
    pairs(document, "Mapping_Attribut", {"PartNumber", "CLIP-1"});
    std::string description(300, 'x');
    if (c.escapeAt)
      description.replace(c.escapeAt > 0 ? c.escapeAt : -c.escapeAt, 3, c.escapeAt > 0 ? "@=@" : "#=#");
    if (c.escapeAt) pairs(document, "OEM_Mapping_Attribut", {"ACME_description", description});
    const std::string before = xmlJournal();
    std::string attributes = block(written(), "Mapping_Attribut");
    if (c.escapeAt && !c.broken) {
      const std::string head =
          "<Mapping_Attribut>|<NBElements>|4|</NBElements>|<Attribut>|partNumber|</Attribut>"
          "|<Attribut>|CLIP-1|</Attribut>|<Attribut>|ACME_description|</Attribut>|<Attribut>|";
      ASSERT_EQ(attributes.substr(0, head.size()), head);
      const std::string value =
          attributes.substr(head.size(), attributes.find('|', head.size()) - head.size());
      EXPECT_EQ(std::to_string(value.size()), c.block);
      EXPECT_EQ(value, description.substr(0, value.size()));
    } else {
      EXPECT_EQ(attributes, "");
      EXPECT_EQ(count(xmlJournal(), context + c.block) - count(before, context + c.block), 1);
    }
  }
}

// The catalog browser names each document whose side file it could read.
TEST_F(VekDMToXMLCatalogTest, TheCatalogBrowserListsTheDocumentsWithASideFile) {
  const std::string folder = dir() + "/cat/";
  const std::string a = folder + "A.CATPart";
  const std::string b = folder + "B.CATPart";  // no side file
  const std::string c = folder + "C.CATPart";
  rq3test::writeFile(a + ".dat", "<ItemRevUID>\nIR-A\n<DatasetUID>\nDS-A\n<NamedRefUID>\nNR-A\n");
  rq3test::writeFile(c + ".dat", "P-C\n<DatasetUID>\nDS-C\n");
  const std::string groupA =
      "<doc>|<filename>|" + a +
      "|</filename>|<revuid>|IR-A|</revuid>|<dstuid>|DS-A|</dstuid>|<namedrefuid>|NR-A|"
      "</namedrefuid>|</doc>|";
  const std::string groupC = "<doc>|<filename>|" + c + "|</filename>|<dstuid>|DS-C|</dstuid>|</doc>|";
  struct Case {
    std::vector<std::string> names;
    HRESULT result;  // the last side file's
    std::string list;
  };
  const Case cases[] = {{{a, b, c}, S_OK, groupA + groupC}, {{c, b}, E_FAIL, groupC}, {{}, S_OK, ""}};
  const std::string missing = "readDatTools returns failed for :  " + b + " ";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.list);
    CATListValCATUnicodeString names;
    for (const std::string& name : k.names) names.Append(name.c_str());
    const std::string before = xmlJournal();
    {
      VekDMToXML writer(descPath().c_str());
      EXPECT_EQ(writer.writeDocumentsForCatalogBrowser(names), k.result);
    }
    std::string joined;
    for (char ch : bytes(descPath()))
      if (ch != '\r') joined += ch == '\n' ? '|' : ch;
    EXPECT_EQ(joined, k.list);
    EXPECT_EQ(count(xmlJournal(), missing) - count(before, missing), k.names.size() > 1 ? 1 : 0);
  }
}

}  // namespace
