// Catalog components and design tables on save: the files they name written
// where the save puts them, and the catalog's descriptions and the product's
// design tables pointed at the new files.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "CATFrmEditor.h"
#include "CATFrmWindow.h"
#include "CATICatalogChapter.h"
#include "CATICatalogDescription.h"
#include "CATIDesignTable.h"
#include "ENVManagerTestPeer.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "SaveWritesTestWorld.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekLink.h"
#include "VekLink.h"
#include "WinPath.h"

namespace {

using savewrites::SaveWritesTestWorld;

std::string text(const CATUnicodeString& value) { return value.CastToCharPtr(); }

// The file the document's design table of that name reads.
std::string tableFileOf(CATDocument* document, const std::string& name) {
  CATIDesignTable* table = dynamic_cast<CATIDesignTable*>(catmodel::findDesignTable(document, name));
  RQ3CAAToolsCommon tools;
  CATUnicodeString path;
  if (table) tools.getDesignTableFullFilename(table, path);
  return text(path);
}

// A catalog Parts.catalog whose root chapter describes the PDF datasheet.pdf, the
// part Bolt.CATPart and the chapter More, which describes the sheet data
// sheet.dat and the root chapter again; the product Top.CATProduct with
// Bolt.1 and the design tables Sizes (sizes.txt, driving the bolt) and Other
// (other.txt, which the model does not know).
class SaveCatalogsTest : public SaveWritesTestWorld {
 protected:
  void SetUp() override {
    SaveWritesTestWorld::SetUp();
    _catalogFolder = tempFile("catalog");
    ASSERT_EQ(UTILFile::createDirectories(_catalogFolder.c_str()), S_OK);
    ENVManagerTestPeer::text("Klix_catalog_dir", _catalogFolder);

    catmodel::SessionBuilder b(cad());
    b.file("datasheet.pdf", "the datasheet").file("sheet.dat", "the sheet");
    b.tableFile("sizes.txt", {{"Size", "PartNumber"}, {"M8", "BOLT-1"}});
    b.tableFile("other.txt", {{"Size"}, {"M6"}});
    auto& bolt = b.part("Bolt.CATPart");
    auto& catalog = b.document("Parts.catalog", "catalog");
    auto& root = catalog.chapter("Root");
    auto& more = catalog.chapter("More");
    root.describes("Datasheet", windows("datasheet.pdf"))
        .describes("Bolt", bolt)
        .describesChapter("More", more);
    more.describes("Sheet", windows("sheet.dat")).describesChapter("Root", root);
    auto& top = b.product("Top.CATProduct");
    top.instance(bolt, "Bolt.1");
    top.designTable("Sizes", windows("sizes.txt")).designTable("Other", windows("other.txt"));
    b.open(top).open(catalog).build();
    _catalog = b.document(catalog);
    _boltStorage = bolt.storageName();
    _top = b.document(top);

    _ws = assemblyWorkSpace(_top);
    ASSERT_NE(_ws, nullptr);
    _ws->getWorkSpaceDefaultDocument(_topModel);
    _bolt = occurrence(_ws, "Bolt.1");
    // The catalog's work space and its components, as the catalog's save builds them.
    _datasheet = fileDocument("datasheet.pdf", DOCUMENT_TYPE_NONE);
    _sheet = fileDocument("sheet.dat", DOCUMENT_TYPE_NONE);
    RQ3CAAVekDocument* catalogModel = modelDocument(_catalog, "CATALOG-UID", "Parts", DOCUMENT_TYPE_CATALOG);
    for (RQ3CAAVekDocument* component : {_datasheet, _sheet}) {
      RQ3CAAVekItem* item = nullptr;
      component->getDefaultItem(item);
      catalogModel->addCatalogItem(item);
    }
    _catalogSpace = workSpace(catalogModel, 2);
    _catalogSpace->setWorkSpaceType(DOCUMENT_TYPE_CATALOG);
    // The design table the product uses, driving the bolt.
    _sizes = fileDocument("sizes.txt", DOCUMENT_TYPE_DESIGNTABLE);
    VekLink* use = _topModel->addGRMDocumentLink(_CteREF_CATDESIGNTABLE, _sizes);
    ASSERT_NE(use, nullptr);
    use->addStringProperty(_CteDT_MAP, "Bolt.CATPart!!!");

    readAnswer("catalog-and-design-tables.xml",
               {{"datasheet", _datasheet}, {"sheet", _sheet}, {"sizes", _sizes}, {"bolt", _bolt}});
  }

  // The path of a file of the CATIA folder as CATIA on Windows names it.
  std::string windows(const std::string& fileName) const { return cad() + "\\" + fileName; }
  // A document of the model for a file of the CATIA folder that CATIA has not
  // loaded, with its item and file, registered under its path.
  RQ3CAAVekDocument* fileDocument(const std::string& fileName, EnumDocumentType type) const {
    auto* document = new RQ3CAAVekDocument;
    const std::string path = windows(fileName);
    document->set_UID(path.c_str());
    document->setType(type);
    document->setFullPathName(path.c_str());
    document->setPathName(cad().c_str());
    document->setFileName(fileName.c_str());
    document->setOriginalDocumentName(fileName.c_str());
    session()->addSessionDocument(document);
    RQ3CAAVekFile* file = nullptr;
    document->createDefaultFile(path.c_str(), file, 0);
    session()->addSessionFile(file);
    auto* item = new RQ3CAAVekItem;
    item->set_UID(("ITEM " + fileName).c_str());
    session()->addSessionItem(item);
    document->setDefaultItem(item);
    item->setItemDefaultDocument(document);
    return document;
  }
  static bool saved(RQ3CAAVekDocument* document) {
    unsigned char flag = 0;
    document->getAsSaved(flag);
    return flag != 0;
  }
  // "<name>|<document name>" of each description of the chapter.
  std::vector<std::string> described(const std::string& chapterName) const {
    std::vector<std::string> out;
    CATBaseUnknown* found = catmodel::findChapter(_catalog, chapterName);
    CATICatalogChapter* chapter = dynamic_cast<CATICatalogChapter*>(found);
    CATListValCATBaseUnknown_var* list = nullptr;
    if (!chapter || FAILED(chapter->ListDescriptions(list)) || !list) return out;
    for (int i = 1; i <= list->Size(); ++i) {
      CATICatalogDescription_var description = (*list)[i];
      CATUnicodeString name;
      description->GetDocumentName(name);
      out.push_back(name.CastToCharPtr());
    }
    delete list;
    return out;
  }
  std::string tableFile(const std::string& name) const { return tableFileOf(_top, name); }

  std::string _catalogFolder, _boltStorage;
  CATDocument* _catalog = nullptr;
  CATDocument* _top = nullptr;
  RQ3CAAVekWorkSpace* _ws = nullptr;
  RQ3CAAVekWorkSpace* _catalogSpace = nullptr;
  RQ3CAAVekDocument* _topModel = nullptr;
  RQ3CAAVekAbsoluteOccurrence* _bolt = nullptr;
  RQ3CAAVekDocument* _datasheet = nullptr;
  RQ3CAAVekDocument* _sheet = nullptr;
  RQ3CAAVekDocument* _sizes = nullptr;
};

// The catalog's component files go into the catalog folder under the
// answer's names, and its descriptions of them (not of the part) follow,
// in each of its chapters once.
TEST_F(SaveCatalogsTest, ACatalogComponentIsCopiedAndItsDescriptionRepointed) {
  TYPVectorPRQ3CAAVekWorkSpace spaces;
  spaces.push_back(_catalogSpace);
  EXPECT_EQ(utility().saveCompCatalogSpecificFiles(&spaces), S_OK);
  EXPECT_EQ(rq3test::readFile(_catalogFolder + "/DATASHEET_A.pdf"), "the datasheet");
  EXPECT_EQ(rq3test::readFile(_catalogFolder + "/SHEET_A.dat"), "the sheet");
  EXPECT_TRUE(saved(_datasheet));
  EXPECT_TRUE(saved(_sheet));
  // Saved already: nothing more to do.
  EXPECT_EQ(utility().saveCompCatalogSpecificFile(_datasheet), 1);

  EXPECT_EQ(utility().updateCompCatalogSpecificFileName(_catalog), S_OK);
  EXPECT_EQ(described("Root"), (std::vector<std::string>{_catalogFolder + "\\DATASHEET_A.pdf", _boltStorage,
                                                         text(_catalog->StorageName())}));
  EXPECT_EQ(described("More"),
            (std::vector<std::string>{_catalogFolder + "\\SHEET_A.dat", text(_catalog->StorageName())}));
}

// The design table's file is copied into staging under its new name and the
// table reads it from there; its driven part changed number, so its cycle
// check is off. The table the model does not know keeps its file.
TEST_F(SaveCatalogsTest, ADesignTableIsCopiedAndRepointedAndAnUnknownOneLeftAlone) {
  TYPVectorPRQ3CAAVekWorkSpace spaces;
  spaces.push_back(_ws);
  EXPECT_EQ(utility().saveCATIAFilesDesignTables(&spaces), S_OK);
  EXPECT_EQ(rq3test::readFile(win::hostPath(staging() + "SIZES_A.txt")),
            rq3test::readFile(win::hostPath(windows("sizes.txt"))));
  EXPECT_TRUE(saved(_sizes));

  EXPECT_GE(utility().updateAllDesignTableFileName(_top, _topModel), 0);
  EXPECT_EQ(tableFile("Sizes"), staging() + "SIZES_A.txt");
  EXPECT_EQ(tableFile("Other"), windows("other.txt"));
  const std::vector<catmodel::Event> cycles = catmodel::events("manageCycles");
  ASSERT_EQ(cycles.size(), 1u);
  EXPECT_EQ(cycles[0].document, "Sizes");
  EXPECT_EQ(cycles[0].format, "0");
}

// Names of the answer that lead out of their folders: neither the component
// nor the design table is written there, the catalog's description and the
// table keep their files, and both are on the list of what was not saved.
TEST_F(SaveCatalogsTest, AComponentOrADesignTableNamedOutOfItsFolderIsNotWritten) {
  _datasheet->setFileName("..\\DATASHEET_A.pdf");
  _sizes->setFileName("../SIZES_A.txt");
  TYPVectorPRQ3CAAVekWorkSpace catalogs, products;
  catalogs.push_back(_catalogSpace);
  products.push_back(_ws);
  EXPECT_EQ(utility().saveCompCatalogSpecificFiles(&catalogs), S_OK);
  EXPECT_FALSE(saved(_datasheet));
  EXPECT_TRUE(saved(_sheet));  // the other component is written
  EXPECT_EQ(utility().saveCATIAFilesDesignTables(&products), S_OK);
  EXPECT_EQ(utility().updateCompCatalogSpecificFileName(_catalog), S_OK);
  EXPECT_GE(utility().updateAllDesignTableFileName(_top, _topModel), 0);

  EXPECT_FALSE(rq3test::fileExists(tempFile("DATASHEET_A.pdf")));
  EXPECT_FALSE(rq3test::fileExists(win::hostPath(staging() + "../SIZES_A.txt")));
  EXPECT_EQ(described("Root")[0], windows("datasheet.pdf"));
  EXPECT_EQ(tableFile("Sizes"), windows("sizes.txt"));
  const std::vector<std::string> listed = dynamicList(11216);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_NE(listed[0].find("(..\\DATASHEET_A.pdf)"), std::string::npos) << listed[0];
  EXPECT_NE(listed[1].find("(../SIZES_A.txt)"), std::string::npos) << listed[1];
}

// Gear.CATPart, the saved document, uses two design tables, Teeth
// (teeth.txt) and Holes (holes.txt); its work space and the tables'
// documents made by the work-space builder, as phase 1 makes them.
class SaveTwoDesignTablesTest : public SaveWritesTestWorld {
 protected:
  void SetUp() override {
    SaveWritesTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    b.tableFile("teeth.txt", {{"Teeth"}, {"24"}});
    b.tableFile("holes.txt", {{"Holes"}, {"4"}});
    auto& gear = b.part("Gear.CATPart");
    gear.designTable("Teeth", cad() + "\\teeth.txt").designTable("Holes", cad() + "\\holes.txt");
    b.build();
    CATFrmWindow* window = open("Gear.CATPart");
    ASSERT_NE(window, nullptr);
    _gear = window->GetEditor()->GetDocument();
    RQ3CAAVekWorkSpace* ws = nullptr;
    session()->setActiveCATDocument(_gear);
    ASSERT_EQ(session()->createNonAssemblyWorkSpace(_gear, ws, 0, 0, CATListValCATUnicodeString()), 0);
    ASSERT_NE(ws, nullptr);
    _spaces.push_back(ws);
    ws->getWorkSpaceDefaultDocument(_gearModel);
    ASSERT_NE(_gearModel, nullptr);
  }
  std::string tableFile(const std::string& name) const { return tableFileOf(_gear, name); }

  CATDocument* _gear = nullptr;
  TYPVectorPRQ3CAAVekWorkSpace _spaces;
  RQ3CAAVekDocument* _gearModel = nullptr;
};

// The answer names both tables' new files at their positions: each table's
// document takes its own, its file is copied under it and the part reads
// both tables from staging.
TEST_F(SaveTwoDesignTablesTest, BothDesignTablesOfAPartGetTheirNewNames) {
  // The tables' documents, as the part links them.
  std::map<std::string, VekComponent*> objects{{"gear", _spaces[0]}};
  TYPVectorPVekLink* links = _gearModel->getGRMDocumentLinksWhereUsedAsPrimary(_CteREF_CATDESIGNTABLE);
  ASSERT_NE(links, nullptr);
  ASSERT_EQ(links->size(), 2);
  for (int i = 0; i < 2; ++i) objects[i == 0 ? "teeth" : "holes"] = (*links)[i]->get_Secondary();
  delete links;
  readAnswer("two-design-tables.xml", objects);

  std::vector<std::string> names;
  TYPVectorPVekDocument* tables = _gearModel->getLinkedDesignTables();
  for (int i = 0; tables && i < tables->size(); ++i)
    names.push_back(text((*tables)[i]->getStringProperty("ShortFileName")));
  delete tables;
  EXPECT_EQ(names, (std::vector<std::string>{"TEETH_A.txt", "HOLES_A.txt"}));
  EXPECT_EQ(utility().saveCATIAFilesDesignTables(&_spaces), S_OK);
  for (const char* file : {"teeth", "holes"}) {
    std::string copy = file;
    for (char& c : copy) c = static_cast<char>(std::toupper(c));
    EXPECT_EQ(rq3test::readFile(win::hostPath(staging() + copy + "_A.txt")),
              rq3test::readFile(win::hostPath(cad() + "\\" + file + ".txt")))
        << file;
  }
  EXPECT_GE(utility().updateAllDesignTableFileName(_gear, _gearModel), 0);
  EXPECT_EQ(tableFile("Teeth"), staging() + "TEETH_A.txt");
  EXPECT_EQ(tableFile("Holes"), staging() + "HOLES_A.txt");
}

}  // namespace
