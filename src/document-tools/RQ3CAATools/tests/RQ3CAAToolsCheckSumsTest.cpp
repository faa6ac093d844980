// The MD5 of configuration rows, the records of a document's design tables,
// the recomputation of checksums with the table file kept as it was, and
// whether a side file carries design-table data. The digests were computed
// with md5sum.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATICkeSheet.h"
#include "CATPrsWorkModeServices.h"
#include "DesignTableTestWorld.h"
#include "RQ3TestSupport.h"
#include "UTILFile.h"

namespace {

// MD5 of the empty text. It is also the expected result for a null pointer and for a configuration
// number beyond the last row of a table.
const char kEmpty[] = "d41d8cd98f00b204e9800998ecf8427e";

// computeMD5 hands over an array that the caller must free with delete[], so the digest is copied
// out first. The input is passed as a C string and therefore ends at its first zero byte.
std::string md5(const std::string& bytes) {
  char* digest = computeMD5(bytes.c_str());
  std::string out = digest;
  delete[] digest;
  return out;
}

TEST(RQ3CAAToolsMD5Test, DigestsOfKnownTexts) {
  // MD5 appends one marker byte and an eight-byte length and fills up to a multiple of 64. 55
  // bytes need 55 + 9 = 64 and fit one block, 56 spill into a second; likewise 119 + 9 = 128 fills
  // two blocks and 120 needs a third.
  const std::string q(120, 'q');
  // The last text is written as two adjoining literals because the hex escape \xd8 would otherwise
  // take in the digits 2 and 5 too. It covers a byte above 127.
  const struct {
    std::string text;
    const char* digest;
  } cases[] = {
      {"", kEmpty},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Around the padding's block boundaries.
      {q.substr(0, 55), "c932e1b1a97de537d13e0dddd96da42b"},
      {q.substr(0, 56), "266ea7b18061f04ebe140d63ce648567"},
      {q.substr(0, 63), "7b7cb022759a9f373ef24bf92c05204f"},
      {q.substr(0, 64), "40bfc24c764552cb38083a62855664aa"},
      {q.substr(0, 65), "4f8d62f3cf50e436dfe277c67b321fbc"},
      {q.substr(0, 119), "4e20e3261348598d351ffb929cec1624"},
      {q, "c976bc0861b17fcb68af3c74b7e12f7a"},
      {"\xd8"
       "25",
       "3a50835d0984555bc9ccf9ce5c066581"},
  };
  for (const auto& c : cases) EXPECT_EQ(md5(c.text), c.digest) << c.text.size() << " bytes";
  // A null pointer is digested like an empty text and still returns an array to free.
  char* digest = computeMD5(nullptr);
  EXPECT_STREQ(digest, kEmpty);
  delete[] digest;
}

class RQ3CAAToolsCheckSumsTest : public DesignTableTestWorld {
 protected:
  // What a folder holds, sorted.
  static std::vector<std::string> folder(const std::string& path) {
    CATListValCATUnicodeString files;
    UTILFile::getAllFilesInDir(unicode(path), files);
    std::vector<std::string> out = strings(files);
    // Sorting makes the comparison independent of the order in which the directory is listed.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Seconds of the last modification, or -1 when the file cannot be examined, so a missing file
  // does not match a time the tests have set.
  static long long modified(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_mtime) : -1;
  }
  // Gives the file a known time in the past, so that a later write that does not restore it shows
  // as a changed time.
  static void setModified(const std::string& path, long long seconds) {
    struct utimbuf times;
    times.actime = times.modtime = static_cast<time_t>(seconds);
    utime(path.c_str(), &times);
  }
  // Three lists read in parallel: entry i names a sheet, a configuration on it and its checksum.
  // An empty checksum list asks for a first pass; a filled one asks for an update, in which the
  // call may also remove entries from all three.
  struct Lists {
    CATListValCATUnicodeString sheets, configurations, checksums;
  };
  // Runs calculateCheckSums; the checksums as texts, "found" first.
  std::vector<std::string> run(CATDocument* document, const std::string& file, Lists& l) {
    // The flag starts nonzero, so "not found" can only appear when the call itself has written 0.
    unsigned char found = 2;
    // The lists are passed on by reference, so what the call changes stays in them. A test that
    // runs twice with the same Lists starts its second run from the checksums of the first.
    EXPECT_EQ(tools.calculateCheckSums(document, unicode(file), nullptr, 0, l.sheets, l.configurations,
                                       l.checksums, found),
              S_OK);
    std::vector<std::string> out{found ? "found" : "not found"};
    for (const std::string& s : strings(l.checksums)) out.push_back(s);
    return out;
  }
};

//   Top.CATProduct, parameter Mass
//     Bolt.1, Bolt.2   Bolt.CATPart, parameter Length
//     Nut.1            Nut.CATPart (visualisation mode), parameter Size
//     Frame.1          component Frame, parameter Width
//   tables: Sizes (Bolt, Nut), More (Bolt, Frame), Own (Top only)
TEST_F(RQ3CAAToolsCheckSumsTest, AnAssemblysRecordsNameTheProductsEachTableDrives) {
  // Follows three tables from their files to the records: path, path without extension, sheet,
  // current configuration, checksum, driven products and table name, with one entry per table in
  // each list.
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart");
  bolt.partFeature().publish("Length", "Length", "0.01");
  auto& nut = b.part("Nut.CATPart");
  nut.partFeature().publish("Size", "String", "M4");
  auto& top = b.product("Top.CATProduct");
  top.root().attributes().publish("Mass", "Real", "1");
  top.instance(bolt);
  // The second instance of the same part must not repeat its name: Bolt.CATPart appears once in
  // the driven text of each table that drives it.
  top.instance(bolt);
  top.instance(nut).visualisation();
  auto& frame = top.component("Frame");
  frame.attributes().publish("Width", "Integer", "3");
  const std::string sizes = b.tableFile("sizes.txt", {{"Length", "Size"}, {"10mm", "M4"}, {"20mm", "M6"}});
  const std::string more = b.tableFile("more.txt", {{"Length", "Width"}, {"5mm", "7"}});
  const std::string own = b.tableFile("own.txt", {{"Mass"}, {"2.5"}});
  // Configuration 2 is the second row below the header, so the checksum of this table is taken
  // over "20mm" and "M6". The other two tables stay on configuration 1.
  top.table("Sizes", sizes).drives("Length", bolt, "Length").drives("Size", nut, "Size").configuration(2);
  top.table("More", more).drives("Length", bolt, "Length").drives("Width", "Width", "Frame\\Width");
  top.table("Own", own).drives("Mass", "Mass");
  b.build();

  CATListValCATUnicodeString files, shortNames, checksums, driven, names;
  CATRawCollint sheets, configurations;
  EXPECT_EQ(tools.getDesignTableSheet(b.document(top), nullptr, 0, files, shortNames, sheets, configurations,
                                      checksums, driven, names),
            S_OK);
  EXPECT_EQ(strings(files), (std::vector<std::string>{sizes, more, own}));
  EXPECT_EQ(strings(shortNames),
            (std::vector<std::string>{cad() + "/sizes", cad() + "/more", cad() + "/own"}));
  EXPECT_EQ(sheets.values(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(configurations.values(), (std::vector<int>{2, 1, 1}));
  // The digest covers the cells of the current row joined without a separator, and the header row
  // takes no part: 5mm and 7 are digested as "5mm7".
  EXPECT_EQ(strings(checksums), (std::vector<std::string>{md5("20mmM6"), md5("5mm7"), md5("2.5")}));
  // The expectations above use the same computeMD5 as the tools, so one digest is also compared
  // with a fixed text.
  EXPECT_EQ(md5("20mmM6"), "98fc674894650a3e1f5ae3d13e1aaf8b");
  // Each driven product is preceded by "!!!". The component Frame is named as Frame.CATProduct,
  // and a table that drives only the assembly's own parameter gives an empty text.
  EXPECT_EQ(strings(driven), (std::vector<std::string>{"!!!Bolt.CATPart!!!Nut.CATPart",
                                                       "!!!Bolt.CATPart!!!Frame.CATProduct", ""}));
  EXPECT_EQ(strings(names), (std::vector<std::string>{"Sizes", "More", "Own"}));
  // The part in visualisation mode was switched to default mode to be read.
  int mode = -1;
  CATPrsWorkModeServices::GetWorkMode(catmodel::findProduct(b.document(top), "Nut.1"), mode);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(count(xmlJournal(), " Nb design table found : 3"), 1);
}

// A missing table file drops that table's record and leaves the others. S_OK does not mean that
// each table gave a record: the result is S_OK when the first table's file is gone and E_FAIL when
// the last one's is.
TEST_F(RQ3CAAToolsCheckSumsTest, ATableWhoseFileIsGoneGivesNoRecord) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart");
  bolt.partFeature().publish("A", "Integer", "0");
  const std::string first = b.tableFile("first.txt", {{"A"}, {"1"}});
  const std::string second = b.tableFile("second.txt", {{"A"}, {"2"}});
  bolt.table("First", first).drives("A", "A");
  bolt.table("Second", second).drives("A", "A");
  b.build();
  // Reads the records afresh, checks the result code and that files and checksums are still of
  // equal length, and returns the table names.
  auto records = [&](HRESULT expected) {
    CATListValCATUnicodeString files, shortNames, checksums, driven, names;
    CATRawCollint sheets, configurations;
    EXPECT_EQ(tools.getDesignTableSheet(b.document(bolt), nullptr, 0, files, shortNames, sheets,
                                        configurations, checksums, driven, names),
              expected);
    EXPECT_EQ(files.Size(), checksums.Size());
    return strings(names);
  };
  EXPECT_EQ(records(S_OK), (std::vector<std::string>{"First", "Second"}));
  ASSERT_EQ(std::remove(first.c_str()), 0);
  EXPECT_EQ(records(S_OK), std::vector<std::string>{"Second"});
  // The first file is restored before the second is removed, so that only one file is missing at a
  // time.
  b.tableFile("first.txt", {{"A"}, {"1"}});
  ASSERT_EQ(std::remove(second.c_str()), 0);
  EXPECT_EQ(records(E_FAIL), std::vector<std::string>{"First"});
}

// plan.xlsx: sheet 1 holds configurations 1x, 2y; sheet 2 holds 3z.
class RQ3CAAToolsWorkbookCheckSumsTest : public RQ3CAAToolsCheckSumsTest {
 protected:
  // Builds one part driven by a two-sheet workbook, then records the file's time and bytes as the
  // state that every run has to leave behind.
  void SetUp() override {
    RQ3CAAToolsCheckSumsTest::SetUp();
    builder_ = std::make_unique<catmodel::SessionBuilder>(cad());
    catmodel::SessionBuilder& b = *builder_;
    auto& bolt = b.part("Bolt.CATPart");
    bolt.partFeature().publish("A", "Integer", "0");
    bolt.partFeature().publish("B", "String", "");
    plan_ = b.workbook("tables/plan.xlsx",
                       {{"One", {{"A", "B"}, {"1", "x"}, {"2", "y"}}}, {"Two", {{"A", "B"}, {"3", "z"}}}});
    bolt.table("Plan", plan_).drives("A", "A").drives("B", "B");
    b.build();
    bolt_ = b.document(bolt);
    // The time is set after build() has finished with the file and before the first run, so any
    // difference later comes from the code under test.
    setModified(plan_, 1600000000);
    bytes_ = rq3test::readFile(plan_);
  }
  // The table file is as it was, and nothing is left beside it.
  void expectUntouched() {
    EXPECT_EQ(rq3test::readFile(plan_), bytes_);
    EXPECT_EQ(modified(plan_), 1600000000);
    // The workbook has a folder to itself, so a backup left behind would appear as a second name.
    EXPECT_EQ(folder(cad() + "/tables"), std::vector<std::string>{"plan.xlsx"});
  }
  std::unique_ptr<catmodel::SessionBuilder> builder_;
  CATDocument* bolt_ = nullptr;
  std::string plan_, bytes_;
};

// With no checksums given, each entry is computed in turn. Sheet 1 configuration 2 is the row 2, y
// and gives the digest of "2y". Sheet 3 does not exist and "x" is no number; both get an empty
// checksum but keep their place, so the lists stay aligned.
TEST_F(RQ3CAAToolsWorkbookCheckSumsTest, AFirstPassGivesAChecksumForEveryEntry) {
  Lists l;
  l.sheets = texts({"1", "2", "3", "1", "x"});
  l.configurations = texts({"2", "1", "1", "1", "1"});
  EXPECT_EQ(run(bolt_, plan_, l),
            (std::vector<std::string>{"found", md5("2y"), md5("3z"), "", md5("1x"), ""}));
  EXPECT_EQ(md5("3z"), "e6cdbdf8135f776cbc6f962f20056c7f");
  expectUntouched();
  // The table shows its first sheet again.
  EXPECT_EQ(text(table(bolt_, "Plan")->GetCell(2, 1)), "1");
}

// Reading another sheet means switching the table to it, so an update pass too is checked for
// leaving the file as it was.
TEST_F(RQ3CAAToolsWorkbookCheckSumsTest, AnUpdatePassComputesOnlyTheEntriesMarkedError) {
  Lists l;
  l.sheets = texts({"1", "1", "2"});
  l.configurations = texts({"1", "2", "1"});
  // "kept" is no digest, so finding it again shows that the entry was passed over and not computed
  // to an equal value.
  l.checksums = texts({"kept", "ERROR", "ERROR"});
  EXPECT_EQ(run(bolt_, plan_, l), (std::vector<std::string>{"found", "kept", md5("2y"), md5("3z")}));
  expectUntouched();

  // A sheet that is gone takes its entry out; the entry after it is still examined.
  l.sheets = texts({"9", "2"});
  l.configurations = texts({"1", "1"});
  l.checksums = texts({"ERROR", "ERROR"});
  EXPECT_EQ(run(bolt_, plan_, l), (std::vector<std::string>{"found", md5("3z")}));
  // The entry is removed from all three lists at once, which keeps them parallel. In a first pass
  // a missing sheet keeps its entry with an empty checksum instead.
  EXPECT_EQ(strings(l.sheets), std::vector<std::string>{"2"});
  EXPECT_EQ(strings(l.configurations), std::vector<std::string>{"1"});
  expectUntouched();

  // Lists of a side file shorter than the sheets: missing checksums are
  // computed, an entry without configuration is left to compute.
  l.sheets = texts({"1", "1", "2"});
  l.configurations = texts({"1", "2", "1"});
  l.checksums = texts({"kept"});
  EXPECT_EQ(run(bolt_, plan_, l), (std::vector<std::string>{"found", "kept", md5("2y"), md5("3z")}));
  // The sheets are still 1, 1, 2 from above, now with one configuration. Entry 1 is computed as
  // "2y"; the other two have no configuration and end as "ERROR", including the third, for which
  // no checksum was given.
  l.configurations = texts({"2"});
  l.checksums = texts({"ERROR", "ERROR"});
  EXPECT_EQ(run(bolt_, plan_, l), (std::vector<std::string>{"found", md5("2y"), "ERROR", "ERROR"}));
  // Without any checksums this counts as a first pass, and entries lacking a configuration are
  // marked "ERROR" there too, not left empty.
  l.checksums.RemoveAll();
  EXPECT_EQ(run(bolt_, plan_, l), (std::vector<std::string>{"found", md5("2y"), "ERROR", "ERROR"}));
  EXPECT_EQ(strings(l.sheets), (std::vector<std::string>{"1", "1", "2"}));
  expectUntouched();
}

TEST_F(RQ3CAAToolsWorkbookCheckSumsTest, AWorkbookWithoutItsSheetsLeavesEveryEntryToCompute) {
  CATICkeSheet* sheet = nullptr;
  ASSERT_EQ(table(bolt_, "Plan")->GetSheet(sheet), S_OK);
  // The table's own sheet object is made to refuse this interface, and the refusal has to outlast
  // the Release of the pointer obtained here.
  catmodel::refuseInterface(sheet, "CATICkeOleSheet");
  sheet->Release();
  Lists l;
  l.sheets = texts({"1", "2"});
  l.configurations = texts({"1", "1"});
  // The table was found by its file, so the answer is still "found". The entries get "ERROR" and
  // not an empty text, since that mark is what makes an update pass compute them.
  EXPECT_EQ(run(bolt_, plan_, l), (std::vector<std::string>{"found", "ERROR", "ERROR"}));
  // The failure is logged once for the run, not once for each of the two entries.
  EXPECT_EQ(count(xmlJournal(), "ERROR piSheet"), 1);
  expectUntouched();
}

TEST_F(RQ3CAAToolsWorkbookCheckSumsTest, AnotherFileIsNotFoundAndChangesNothing) {
  Lists l;
  l.sheets = texts({"1"});
  l.configurations = texts({"1"});
  // A file that no table uses is not a failure: run() still expects S_OK, and no checksums are
  // added.
  EXPECT_EQ(run(bolt_, cad() + "/tables/other.xlsx", l), std::vector<std::string>{"not found"});
  EXPECT_EQ(l.sheets.Size(), 1);
  // The name is compared ignoring case.
  EXPECT_EQ(run(bolt_, cad() + "/tables/PLAN.xlsx", l), (std::vector<std::string>{"found", md5("1x")}));
  expectUntouched();
}

// A name so long that no backup can be made beside it: nothing touches the
// table, the entries are left to compute again.
TEST_F(RQ3CAAToolsCheckSumsTest, WithoutABackupTheTableIsNotTouched) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart");
  bolt.partFeature().publish("A", "Integer", "0");
  // 245 + 5 gives a name of 250 characters, just under the usual limit of 255 for a file name, so
  // there is no room for a longer backup name.
  const std::string name = std::string(245, 'w') + ".xlsx";
  const std::string plan = b.workbook("long/" + name, {{"One", {{"A"}, {"1"}}}, {"Two", {{"A"}, {"2"}}}}, 1);
  bolt.table("Long", plan).drives("A", "A");
  b.build();
  setModified(plan, 1600000000);
  const std::string bytes = rq3test::readFile(plan);

  Lists l;
  // Sheet 2 comes first, so the very first entry would already need the table to switch sheets.
  l.sheets = texts({"2", "1"});
  l.configurations = texts({"1", "1"});
  // Three runs follow: a first pass, an update with one marked entry and an update with a checksum
  // missing. Without a backup nothing is computed; existing checksums stay and the remaining
  // entries become "ERROR".
  EXPECT_EQ(run(b.document(bolt), plan, l), (std::vector<std::string>{"found", "ERROR", "ERROR"}));
  l.checksums = texts({"kept", "ERROR"});
  EXPECT_EQ(run(b.document(bolt), plan, l), (std::vector<std::string>{"found", "kept", "ERROR"}));
  l.checksums = texts({"kept"});
  EXPECT_EQ(run(b.document(bolt), plan, l), (std::vector<std::string>{"found", "kept", "ERROR"}));
  EXPECT_EQ(rq3test::readFile(plan), bytes);
  EXPECT_EQ(modified(plan), 1600000000);
  EXPECT_EQ(folder(cad() + "/long"), std::vector<std::string>{name});
  // Each of the three runs tries the copy once and logs its failure.
  EXPECT_EQ(count(systemLog(), "UTILFile::copyFile"), 3);
}

// Only sheet 1 exists in a text table. A first pass gives sheet 2 an empty checksum, while
// configuration 7, beyond the two rows, gives the digest of an empty text.
TEST_F(RQ3CAAToolsCheckSumsTest, ATextTableHasOneSheet) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart");
  bolt.partFeature().publish("A", "Integer", "0");
  const std::string plan = b.tableFile("plan.txt", {{"A"}, {"1"}, {"2"}});
  bolt.table("Plan", plan).drives("A", "A");
  b.build();
  Lists l;
  l.sheets = texts({"1", "2", "1"});
  l.configurations = texts({"2", "1", "7"});
  EXPECT_EQ(run(b.document(bolt), plan, l), (std::vector<std::string>{"found", md5("2"), "", kEmpty}));
  // In the update pass the entry for sheet 2 stays in the list as "ERROR"; unlike a missing
  // workbook sheet it is not taken out. The "x" is kept, since only the mark "ERROR" asks for
  // computing.
  l.checksums = texts({"ERROR", "ERROR", "x"});
  EXPECT_EQ(run(b.document(bolt), plan, l), (std::vector<std::string>{"found", md5("2"), "ERROR", "x"}));
  EXPECT_EQ(folder(cad()), (std::vector<std::string>{"Bolt.CATPart", "plan.txt"}));
}

TEST_F(RQ3CAAToolsCheckSumsTest, WhetherASideFileCarriesDesignTableData) {
  // Without any table tag a versioned side file counts as carrying the data (a) and an unversioned
  // one does not (e). Naming DT_Files without DT_Cfgs does not count (b, i), nor does a missing
  // ItemRevUID tag (d) or an empty first line (g). For h.xls the DT_Cfgs tag alone is enough.
  const struct {
    const char* file;
    std::string side;  // empty: no side file
    bool carries;
  } cases[] = {
      {"a.CATPart", "<DatFileVersion>\n2\n</DatFileVersion>\n<ItemRevUID>\nR\n", true},
      {"b.CATPart", "<DatFileVersion>\n2\n</DatFileVersion>\n<ItemRevUID>\nR\n<DT_Files>\nt.xls\n", false},
      {"c.CATPart", "<DatFileVersion>\n2\n</DatFileVersion>\n<ItemRevUID>\nR\n<DT_Files>\n<DT_Cfgs>\n1\n",
       true},
      {"d.CATPart", "<DatFileVersion>\n2\n</DatFileVersion>\n<DT_Cfgs>\n1\n", false},
      {"e.CATPart", "I\nR\n", false},
      {"f.CATPart", "I\nR\n<DT_Files>\n<DT_Cfgs>\n", true},
      {"g.CATPart", "\nR\n<DT_Files>\n<DT_Cfgs>\n", false},
      {"h.xls", "I\nR\n<DT_Cfgs>\n", true},
      {"i.xls", "<DatFileVersion>\n2\n</DatFileVersion>\n<ItemRevUID>\nR\n<DT_Files>\n", false},
      {"j.CATPart", "", false},
  };
  for (const auto& c : cases) {
    const std::string file = cad() + "/" + c.file;
    rq3test::writeFile(file, "x");
    // The side file is named after the whole file name plus ".dat", as in a.CATPart.dat.
    if (!c.side.empty()) rq3test::writeFile(file + ".dat", c.side);
    EXPECT_EQ(tools.isDesignTableInfoInDatFile(unicode(file), nullptr) != 0, c.carries) << c.file;
  }
}

}  // namespace
