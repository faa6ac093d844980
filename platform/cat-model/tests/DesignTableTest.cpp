// Design tables of the model: where each document kind keeps them, their
// sheet over the table file (text tables and workbooks of several sheets, the
// reload and the saved active sheet), the parameters they drive and the
// current configuration, and all of it kept by the document's file.
#include <string>
#include <vector>

#include "CATICkeNaming.h"
#include "CATICkeOleSheet.h"
#include "CATICkeParm.h"
#include "CATICkeSheet.h"
#include "CATIContainer.h"
#include "CATIDesignTable.h"
#include "CATIParmPublisher.h"
#include "CATISpecObject.h"
#include "CATInit.h"
#include "ModelTest.h"
#include "RQ3TestSupport.h"

namespace {

// Each test describes documents and a table file to a SessionBuilder, calls build() to make them
// real, then finds the design table by name and works through its handle. The sheet obtained from
// a table shares its cells with it, so a reload through the sheet changes what GetCell answers.
// Row 1 of a sheet holds the column names, so configuration n stands for row n + 1: configuration
// 1 of the sizes table is the row starting with 10mm. The last test drops the whole model before
// it reads the table back from a saved copy.
class DesignTableTest : public ModelTest {
 protected:
  static CATIDesignTable_var table(CATDocument* document, const std::string& name) {
    return CATIDesignTable_var(CATBaseUnknown_var(catmodel::findDesignTable(document, name)));
  }
  // GetSheet hands out a counted pointer. The handle takes its own reference first, then Release
  // gives back the one from GetSheet; the other order could destroy the sheet in between. A null
  // table or a failed call gives a null handle, which the caller has to check.
  static CATICkeSheet_var sheetOf(const CATIDesignTable_var& t) {
    CATICkeSheet* sheet = nullptr;
    if (!t || FAILED(t->GetSheet(sheet))) return CATICkeSheet_var();
    CATICkeSheet_var handle(sheet);
    sheet->Release();
    return handle;
  }
  // The names of the members of the root container that answer the interface.
  static std::vector<std::string> members(CATDocument* document, const char* interfaceName) {
    std::vector<std::string> out;
    auto* container = static_cast<CATIContainer*>(document->GetRootContainer("CATIContainer"));
    // ListMembersHere allocates the list and the caller deletes it. It stays null when the call is
    // not made, and deleting null is harmless. The root container is counted too, hence its
    // Release at the end.
    CATListValCATBaseUnknown_var* list = nullptr;
    if (container && SUCCEEDED(container->ListMembersHere(interfaceName, list)) && list)
      for (int i = 1; i <= list->Size(); ++i) out.push_back(text(CATISpecObject_var((*list)[i])->GetName()));
    delete list;
    if (container) container->Release();
    return out;
  }
  // Reads exactly three columns, whatever the width of the sheet, and puts a bar before columns 2
  // and 3. An empty cell adds nothing, so a row without content reads "||".
  static std::string row(const CATIDesignTable_var& t, int r) {
    std::string out;
    for (int c = 1; c <= 3; ++c) out += (c > 1 ? "|" : "") + text(t->GetCell(r, c));
    return out;
  }
};

TEST_F(DesignTableTest, EachKindKeepsItsTablesWhereTheHostDoes) {
  catmodel::SessionBuilder b(dir());
  const std::string file = b.tableFile("t.txt", {{"L"}, {"1"}});
  auto& part = b.part("Bolt.CATPart");
  part.designTable("PartTable", file);
  auto& product = b.product("Top.CATProduct");
  product.designTable("ProductTable", file);
  auto& analysis = b.document("Mesh.CATAnalysis");
  analysis.designTable("AnalysisTable", file);
  auto& process = b.document("Line.CATProcess");
  process.process("Drill").designTable("ProcessTable", file);
  b.build();

  // Comparing the whole list also catches a second table in the container, not just a missing one.
  EXPECT_EQ(members(b.document(part), "CATIDesignTable"), std::vector<std::string>{"PartTable"});
  EXPECT_EQ(members(b.document(product), "CATIDesignTable"), std::vector<std::string>{"ProductTable"});
  // A part's table is published in the relation set of its root product.
  CATIParmPublisher_var root = CATBaseUnknown_var(catmodel::findProduct(b.document(part), ""));
  CATListValCATISpecObject_var relations, direct;
  root->GetAllChildren("CATICkeRelation", relations);
  ASSERT_EQ(relations.Size(), 1);
  EXPECT_EQ(text(relations[1]->GetType()), "DesignTable");
  // GetAllChildren goes down the tree and reaches the table, while GetDirectChildren stops one
  // level below the product. The only child there is the relation set, so the table must hang
  // under the set and not under the product itself.
  root->GetDirectChildren("CATICkeNaming", direct);
  ASSERT_EQ(direct.Size(), 1);
  EXPECT_EQ(text(direct[1]->GetName()), "Relations");
  EXPECT_EQ(std::string(direct[1]->IsA()), "RelationSet");
  // The process publishes its own in its relation set.
  CATIParmPublisher_var drill = CATBaseUnknown_var(catmodel::findFeature(b.document(process), "Drill"));
  // The publisher asked here is the feature "Drill", not a root product as for the part.
  CATListValCATISpecObject_var processTables;
  drill->GetAllChildren("CATIDesignTable", processTables);
  ASSERT_EQ(processTables.Size(), 1);
  CATUnicodeString name;
  EXPECT_EQ(CATICkeNaming_var(processTables[1])->GetKnowledgeName(name), S_OK);
  EXPECT_EQ(text(name), "ProcessTable");
  EXPECT_EQ(members(b.document(analysis), "CATIDesignTable"), std::vector<std::string>{"AnalysisTable"});
}

TEST_F(DesignTableTest, ATableDrivesParametersFromTheRowOfItsConfiguration) {
  catmodel::SessionBuilder b(dir());
  const std::string file = b.tableFile(
      "sizes.txt", {{"Length", "Diameter", "Name"}, {"10mm", "4mm", "short"}, {"25mm", "6mm", "long"}});
  auto& bolt = b.part("Bolt.CATPart");
  bolt.partFeature().publish("Length", "Length", "0.01");
  auto& top = b.product("Top.CATProduct");
  top.instance(bolt);
  // With a document given, the column drives a parameter of that document; without one, a
  // parameter of the table's own document. No parameter "Missing" is published, so this
  // association has a name but nothing behind it.
  top.table("Sizes", file).drives("Length", bolt, "Length").drives("Name", "Missing").configuration(2);
  b.build();

  CATIDesignTable_var t = table(b.document(top), "Sizes");
  CATListValCATUnicodeString names;
  EXPECT_EQ(t->GetAssociatedParameterNames(names), S_OK);
  ASSERT_EQ(names.Size(), 2);
  EXPECT_EQ(text(names[1]), "Bolt\\Length");
  // The name is listed even though no parameter answers to it; the lookup by that name further
  // down gives null.
  EXPECT_EQ(text(names[2]), "Top\\Missing");
  CATICkeParm_var length = t->GetParameterFromName(names[1]);
  ASSERT_NE(length.get(), nullptr);
  EXPECT_EQ(text(length->GetPathName()), "Bolt\\Length");
  EXPECT_EQ(t->GetParameterFromName(names[2]).get(), nullptr);
  // Columns count from 1, and "Length" is the first name in the header row.
  EXPECT_EQ(t->GetColumnFromParameter(length), 1);
  EXPECT_EQ(row(t, 1), "Length|Diameter|Name");
  EXPECT_EQ(row(t, 3), "25mm|6mm|long");
  // The file has three lines, so row 4 lies past the end: its cells read as empty and only the
  // separators remain.
  EXPECT_EQ(row(t, 4), "||");
  EXPECT_EQ(t->GetCurrentConfiguration(), 2);

  EXPECT_EQ(t->SetCurrentConfiguration(1), S_OK);
  EXPECT_EQ(text(length->Show()), "10mm");
  // There are two rows below the header, so 3 is out of range. The refused call leaves the
  // configuration at 1.
  EXPECT_EQ(t->SetCurrentConfiguration(3), E_FAIL);
  EXPECT_EQ(t->GetCurrentConfiguration(), 1);

  // Without the driven part loaded its parameter is not reached; once the
  // table's document has left, the table answers nothing.
  ASSERT_EQ(CATDocumentServices::Remove(*b.document(top)), S_OK);
  // Removing the product also unloads the part it had an instance of. The handle t still keeps the
  // table object alive, so the calls below are made on a table without its document.
  EXPECT_EQ(catmodel::findDocument(bolt.storageName()), nullptr);
  EXPECT_EQ(t->GetParameterFromName(names[1]).get(), nullptr);
  CATICkeSheet* none = nullptr;
  EXPECT_EQ(t->GetSheet(none), E_FAIL);
}

TEST_F(DesignTableTest, ATextTableReloadsWhenItsFileChanges) {
  catmodel::SessionBuilder b(dir());
  const std::string file = b.tableFile("t.txt", {{"A"}, {"1"}});
  auto& top = b.product("Top.CATProduct");
  top.designTable("T", file);
  b.build();
  CATIDesignTable_var t = table(b.document(top), "T");
  CATICkeSheet_var sheet = sheetOf(t);
  ASSERT_NE(sheet.get(), nullptr);
  EXPECT_FALSE(sheet->IsMultiSheet());
  EXPECT_EQ(CATICkeOleSheet_var(sheet).get(), nullptr);
  // Both flags start as TRUE, so reading FALSE afterwards proves that the call wrote the first
  // one.
  CATBoolean fileChanged = TRUE, sheetChanged = TRUE;
  EXPECT_FALSE(sheet->NeedsReload(fileChanged, sheetChanged));
  EXPECT_FALSE(fileChanged);

  // The new text is as long as the old one, so the size of the file alone would not show the
  // change.
  b.tableFile("t.txt", {{"A"}, {"2"}});
  EXPECT_TRUE(sheet->NeedsReload(fileChanged, sheetChanged));
  EXPECT_TRUE(fileChanged);
  EXPECT_FALSE(sheetChanged);
  EXPECT_EQ(text(t->GetCell(2, 1)), "1");  // until it is reloaded
  EXPECT_EQ(sheet->Reload(0, 0), CATCke::True);
  EXPECT_EQ(text(t->GetCell(2, 1)), "2");
  EXPECT_FALSE(sheet->NeedsReload(fileChanged, sheetChanged));

  ASSERT_EQ(std::remove(file.c_str()), 0);
  // A missing file counts as changed, yet the reload fails. The cells of the last good load stay:
  // "2", not empty.
  EXPECT_TRUE(sheet->NeedsReload(fileChanged, sheetChanged));
  EXPECT_EQ(sheet->Reload(0, 0), CATCke::False);
  EXPECT_EQ(text(t->GetCell(2, 1)), "2");
}

TEST_F(DesignTableTest, AWorkbookSavesTheSheetItActivates) {
  catmodel::SessionBuilder b(dir());
  // Both sheets have the same header and differ in one value, so cell (2, 1) tells which sheet was
  // loaded. The last argument makes the first sheet the active one.
  const std::string file =
      b.workbook("plan.xlsx", {{"First", {{"A"}, {"1"}}}, {"Second", {{"A"}, {"2"}}}}, 1);
  auto& top = b.product("Top.CATProduct");
  top.designTable("T", file);
  b.build();
  CATIDesignTable_var t = table(b.document(top), "T");
  CATICkeSheet_var sheet = sheetOf(t);
  EXPECT_TRUE(sheet->IsMultiSheet());
  CATICkeOleSheet_var ole = sheet;
  ASSERT_NE(ole.get(), nullptr);
  EXPECT_EQ(ole->GetActiveSheet(), 1);
  const std::string before = rq3test::readFile(file);

  EXPECT_EQ(ole->SetActiveSheet(2), S_OK);
  EXPECT_NE(rq3test::readFile(file), before);  // the workbook was saved
  CATBoolean fileChanged, sheetChanged;
  // Activating a sheet does not load it: the cells come from sheet 2 only after the Reload below.
  EXPECT_TRUE(sheet->NeedsReload(fileChanged, sheetChanged));
  EXPECT_TRUE(sheetChanged);
  EXPECT_EQ(sheet->Reload(0, 0), CATCke::True);
  EXPECT_EQ(text(t->GetCell(2, 1)), "2");

  // A sheet the workbook does not have: the reload fails, nothing is written.
  const std::string saved = rq3test::readFile(file);
  // A number past the last sheet is accepted here and fails only at the reload, which keeps the
  // cells of sheet 2. Zero is refused at once, as sheets count from 1.
  EXPECT_EQ(ole->SetActiveSheet(3), S_OK);
  EXPECT_EQ(rq3test::readFile(file), saved);
  EXPECT_EQ(sheet->Reload(0, 0), CATCke::False);
  EXPECT_EQ(text(t->GetCell(2, 1)), "2");
  EXPECT_EQ(ole->SetActiveSheet(0), E_INVALIDARG);

  EXPECT_EQ(ole->SetActiveSheet(1), S_OK);
  // Going back to sheet 1 gives the first file again byte for byte, so a save changes nothing but
  // the choice of sheet.
  EXPECT_EQ(rq3test::readFile(file), before);
}

TEST_F(DesignTableTest, TheDocumentFileKeepsTablesAndWhatTheyDrive) {
  catmodel::SessionBuilder b(dir());
  const std::string file = b.tableFile("t.txt", {{"W"}, {"1"}, {"2"}});
  auto& bolt = b.part("Bolt.CATPart");
  bolt.partFeature().publish("Width", "Integer", "0");
  bolt.table("Widths", file).drives("W", "Width").configuration(2);
  b.build();
  const std::string copy = dir() + "/Copy.CATPart";
  ASSERT_EQ(CATDocumentServices::SaveAs(*b.document(bolt), copy.c_str()), S_OK);
  // Dropping the model makes sure that everything checked below comes from the copy on disk. It
  // needs a new session before a document can be opened, and documents reached through the builder
  // must not be used from here on.
  catmodel::reset();
  CATSession* session = nullptr;
  ASSERT_EQ(Create_Session("again", session), S_OK);
  CATDocument* reopened = nullptr;
  ASSERT_EQ(CATDocumentServices::OpenDocument(copy.c_str(), reopened), S_OK);

  CATIDesignTable_var t = table(reopened, "Widths");
  ASSERT_NE(t.get(), nullptr);
  EXPECT_EQ(t->GetCurrentConfiguration(), 2);
  CATListValCATUnicodeString names;
  t->GetAssociatedParameterNames(names);
  ASSERT_EQ(names.Size(), 1);
  // The name read from the reopened table must lead to a live parameter, which shows that the link
  // was restored and not just its text.
  CATICkeParm_var width = t->GetParameterFromName(names[1]);
  ASSERT_NE(width.get(), nullptr);
  EXPECT_EQ(t->GetColumnFromParameter(width), 1);
  CATIParmPublisher_var root = CATBaseUnknown_var(catmodel::findProduct(reopened, ""));
  CATListValCATISpecObject_var relations;
  // The table is also published under the root product again, once and without a duplicate.
  root->GetAllChildren("CATIDesignTable", relations);
  EXPECT_EQ(relations.Size(), 1);
}

}  // namespace
