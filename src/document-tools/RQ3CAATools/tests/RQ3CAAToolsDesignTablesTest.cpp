// Finding the design tables of each kind of document, one table by its file,
// their names, the design-table file types, and the products of an assembly
// with the table files of their documents.
#include <gtest/gtest.h>

#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATPrsWorkModeServices.h"
#include "DesignTableTestWorld.h"
#include "RQ3CAAToolsSwitchMgt.h"

namespace {

// Builds documents whose tables are known by name and path, then asks the tools for them. The
// paths come from file(), which only composes a text and creates nothing on disk.
class RQ3CAAToolsDesignTablesTest : public DesignTableTestWorld {
 protected:
  std::string file(const char* name) { return cad() + "/" + name; }
};

// A process document gives the tables of its processes one after the other. A catalog gives none
// even though one was added to it, so its row expects an empty list.
TEST_F(RQ3CAAToolsDesignTablesTest, EachKindOfDocumentGivesItsTablesInOrder) {
  catmodel::SessionBuilder b(cad());
  auto& part = b.part("Bolt.CATPart");
  part.designTable("P1", file("p1.txt")).designTable("P2", file("p2.xls"));
  auto& product = b.product("Top.CATProduct");
  product.designTable("T1", file("t1.txt"));
  auto& empty = b.product("Empty.CATProduct");
  auto& drawing = b.document("Plan.CATDrawing");
  drawing.designTable("D1", file("d1.txt"));
  auto& analysis = b.document("Mesh.CATAnalysis");
  analysis.designTable("A1", file("a1.txt"));
  auto& process = b.document("Line.CATProcess");
  process.process("Drill").designTable("R1", file("r1.txt"));
  process.process("Saw").designTable("R2", file("r2.txt"));
  auto& catalog = b.document("Parts.catalog");
  catalog.designTable("C1", file("c1.txt"));
  b.build();

  const std::vector<std::pair<const catmodel::DocumentSpec*, std::vector<std::string>>> cases{
      {&part, {"P1", "P2"}}, {&product, {"T1"}},       {&empty, {}},   {&drawing, {"D1"}},
      {&analysis, {"A1"}},   {&process, {"R1", "R2"}}, {&catalog, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(tablesOf(b.document(*c.first)), c.second) << c.first->fileName();
  // The two zero counts come from the empty product and the catalog.
  EXPECT_EQ(count(xmlJournal(), " Nb DesignTable in CATIA structure = 0"), 2);
  EXPECT_EQ(count(systemLog(), "design_table_list"), 0);
  CATListValCATISpecObject_var none;
  // A null document still returns S_OK; only the log entry counted below tells it apart from a
  // document without tables.
  EXPECT_EQ(tools.getDesignTableList(nullptr, nullptr, 0, none), S_OK);
  EXPECT_EQ(
      count(systemLog(), record("RQ3CAAToolsCommon::getDesignTableList", 9002, "Null object : ip_document")),
      1);
}

// Only a search that fails is an error, not a document without tables.
TEST_F(RQ3CAAToolsDesignTablesTest, ADocumentWithoutTablesIsNoError) {
  catmodel::SessionBuilder b(cad());
  auto& part = b.part("Bolt.CATPart");
  auto& process = b.document("Line.CATProcess");
  process.process("Drill");
  auto& idle = b.document("Idle.CATProcess");
  b.build();
  const std::string listError =
      record("RQ3CAAToolsCommon::getDesignTableList", 9002, "Null object : design_table_list");
  // A part without tables and a process document whose one process has none must both end with an
  // empty list and no logged error.
  for (const catmodel::DocumentSpec* spec : {&part, &process})
    EXPECT_EQ(tablesOf(b.document(*spec)), std::vector<std::string>{}) << spec->fileName();
  EXPECT_EQ(count(systemLog(), listError), 0);
  EXPECT_EQ(count(xmlJournal(), " Nb DesignTable in CATIA structure = 0"), 2);
  // A process document without processes cannot be searched.
  EXPECT_EQ(tablesOf(b.document(idle)), std::vector<std::string>{});
  EXPECT_EQ(count(systemLog(), record("RQ3CAAToolsCommon::getDesignTableInProcessDocument", 9002,
                                      "Null object : p_process_list")),
            1);
  // The failed search logs twice: the process search names the missing process list, then the
  // caller reports the list of tables it did not get.
  EXPECT_EQ(count(systemLog(), listError), 1);
}

// Runs once without a switcher and once with one; the tables found and the mode changes must be
// the same.
TEST_F(RQ3CAAToolsDesignTablesTest, AVisualisationPartIsSearchedInDesignModeAndSwitchedBack) {
  catmodel::SessionBuilder b(cad());
  auto& part = b.part("Bolt.CATPart");
  part.designTable("P1", file("p1.txt"));
  for (bool withSwitcher : {false, true}) {
    // Building again gives each pass a new document. The same three events are expected both
    // times, which needs the record of events to start anew here.
    b.build();
    CATIProduct* root = catmodel::findProduct(b.document(part), "");
    ASSERT_EQ(CATPrsWorkModeServices::SetWorkMode(root, 0), S_OK);
    RQ3CAAToolsSwitchMgt switcher(1);
    EXPECT_EQ(tablesOf(b.document(part), withSwitcher ? &switcher : nullptr), std::vector<std::string>{"P1"});
    std::vector<std::string> modes;
    for (const catmodel::Event& e : catmodel::events("setWorkMode")) modes.push_back(e.format);
    // The first "0" is the test's own call above, "3" is the switch to design mode for the search
    // and the last "0" restores visualisation mode.
    EXPECT_EQ(modes, (std::vector<std::string>{"0", "3", "0"})) << withSwitcher;
    int mode = -1;
    EXPECT_EQ(CATPrsWorkModeServices::GetWorkMode(root, mode), S_OK);
    EXPECT_EQ(mode, 0);
  }
}

TEST_F(RQ3CAAToolsDesignTablesTest, OneTableByItsFileIgnoringCase) {
  catmodel::SessionBuilder b(cad());
  auto& product = b.product("Top.CATProduct");
  product.designTable("T1", file("Sizes.txt")).designTable("T2", file("Other.xlsx"));
  b.build();
  CATDocument* top = b.document(product);

  CATIDesignTable* found = nullptr;
  // The table was added as Other.xlsx and is asked for as other.XLSX.
  EXPECT_TRUE(tools.getDesignTable(top, unicode(file("other.XLSX")), nullptr, 0, found));
  ASSERT_NE(found, nullptr);
  CATUnicodeString name = "stale";
  EXPECT_EQ(tools.getDesignTableName(found, name), S_OK);
  EXPECT_EQ(text(name), "T2");
  name = "stale";
  EXPECT_EQ(tools.getDesignTableNameProperty(found, name), S_OK);
  EXPECT_EQ(text(name), "T2");
  // The table comes back with a reference that the caller has to release.
  found->Release();
  // A made-up non-null pointer, which is not followed: it shows that a search without a result
  // resets the output to null.
  found = reinterpret_cast<CATIDesignTable*>(1);
  EXPECT_FALSE(tools.getDesignTable(top, unicode(file("Missing.txt")), nullptr, 0, found));
  EXPECT_EQ(found, nullptr);

  CATIDesignTable_var t1 = table(top, "T1");
  // The error of the failing call is passed on unchanged and the name is emptied, so the old text
  // "stale" does not survive. A null table gives E_FAIL instead.
  catmodel::failCall(t1, "GetKnowledgeName", E_ACCESSDENIED);
  name = "stale";
  EXPECT_EQ(tools.getDesignTableName(t1, name), E_ACCESSDENIED);
  EXPECT_TRUE(name.IsNull());
  EXPECT_EQ(tools.getDesignTableName(nullptr, name), E_FAIL);
}

// The extensions are xls, xlsx, xlsm and txt, compared with letter case, unlike the file paths in
// the search above. A non-empty second argument decides in place of the name: a.CATPart with "txt"
// is a table, a.txt with "CATPart" is not.
TEST_F(RQ3CAAToolsDesignTablesTest, DesignTableFileTypesAreFourExactExtensions) {
  const struct {
    const char* name;
    const char* extension;
    bool table;
  } cases[] = {
      {"part.xls", "", true},     {"part.XLS", "", false},    {"C:\\t\\plan.txt", "", true},
      {"a.xlsx", "", true},       {"a.xlsm", "", true},       {"a.csv", "", false},
      {"noextension", "", false}, {"a.CATPart", "txt", true}, {"a.txt", "CATPart", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tools.isACatdesigntable(c.name, c.extension) != 0, c.table) << c.name << " " << c.extension;
}

// Bolt is reached three times, twice under Top and once through Sub, yet its file and its table
// are listed once. The component Frame adds no entry to the files.
TEST_F(RQ3CAAToolsDesignTablesTest, AnAssemblyListsEachProductFileOnceWithItsTables) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart");
  bolt.designTable("B1", file("bolt.txt"));
  auto& nut = b.part("Nut.CATPart");
  auto& sub = b.product("Sub.CATProduct");
  sub.instance(bolt);
  sub.designTable("S1", file("sub.txt"));
  auto& top = b.product("Top.CATProduct");
  top.designTable("Own", file("top.txt"));
  top.instance(bolt);
  top.instance(bolt);
  top.instance(sub);
  top.instance(nut);
  top.component("Frame");
  b.build();

  CATListValCATUnicodeString tables, files;
  CATListPtrCATIProduct products;
  // The third argument asks for the tables: with 1 they are listed, with 0 the list comes back
  // empty while products and files are still filled.
  EXPECT_EQ(tools.getAllProductsAndDesignTablesNames(b.document(top), nullptr, 1, tables, products, files),
            S_OK);
  EXPECT_EQ(strings(files), (std::vector<std::string>{top.storageName(), bolt.storageName(),
                                                      sub.storageName(), nut.storageName()}));
  ASSERT_EQ(products.Size(), 4);
  // The list counts from 1 and follows the order of the files: Top first, Nut last.
  EXPECT_EQ(text(products[1]->GetPartNumber()), "Top");
  EXPECT_EQ(text(products[4]->GetPartNumber()), "Nut");
  // The products are returned with a reference each, so they have to be released before RemoveAll
  // drops the pointers.
  for (int i = 1; i <= products.Size(); ++i) products[i]->Release();
  // The root document's own tables are not listed.
  EXPECT_EQ(strings(tables), (std::vector<std::string>{file("bolt.txt"), file("sub.txt")}));

  products.RemoveAll();
  // tables and files still hold the earlier results. The counts of 0 and 4 show that the call
  // empties both before filling them.
  EXPECT_EQ(tools.getAllProductsAndDesignTablesNames(b.document(top), nullptr, 0, tables, products, files),
            S_OK);
  EXPECT_EQ(tables.Size(), 0);
  EXPECT_EQ(files.Size(), 4);
  for (int i = 1; i <= products.Size(); ++i) products[i]->Release();

  // Another kind of document: its own tables only.
  products.RemoveAll();
  EXPECT_EQ(tools.getAllProductsAndDesignTablesNames(b.document(bolt), nullptr, 1, tables, products, files),
            S_OK);
  EXPECT_EQ(strings(tables), std::vector<std::string>{file("bolt.txt")});
  EXPECT_EQ(products.Size(), 0);
  EXPECT_EQ(files.Size(), 0);
  // A null document is accepted with S_OK, and the table left from the previous call is cleared.
  EXPECT_EQ(tools.getAllProductsAndDesignTablesNames(nullptr, nullptr, 1, tables, products, files), S_OK);
  EXPECT_EQ(tables.Size(), 0);
}

}  // namespace
