// The side file beside each document: where it is looked for, how it is read,
// the foreign-file test built on it, and cgr cache files mapped back to their
// documents.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "RQ3CAACache.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "ToolsTestWorld.h"
#include "WinError.h"
#include "metadata/RQ3CAASideFileFormat.h"

namespace {

// The tests of readDatTools go through read(), which flattens the returned list into one string,
// so a single expectation covers the order of the lines, the blank ones and the result code. A
// document's own side file is written below cad(), while staged() gives a path in the files
// directory, which readDatTools uses as a fallback. Each test writes its files first and then
// reads by the document's name, without the ".dat" ending.
class RQ3CAAToolsSideFileTest : public ToolsTestWorld {
 protected:
  void SetUp() override {
    ToolsTestWorld::SetUp();
    // Asked for after the base set-up, which prepares the settings. staged() appends a bare name
    // to this text, so the closing backslash is needed to get a file inside the directory.
    files_ = text(ENVManager::getInstance()->getFilesDirectory());  // ends with a backslash
    ASSERT_FALSE(files_.empty());
  }
  // The lines read joined by "|", or "rc <result>" when none could be read.
  std::string read(const std::string& name, const std::string& identity = "") {
    // The list starts with an entry that belongs to no file. It has to be gone after a successful
    // read, which shows that readDatTools replaces the list, and after a failed one, where a
    // leftover entry adds " with lines" to the answer.
    CATListValCATUnicodeString lines;
    lines.Append("stale");
    HRESULT rc = tools.readDatTools(unicode(name), unicode(identity), lines);
    if (FAILED(rc)) return "rc " + std::to_string(rc) + (lines.Size() ? " with lines" : "");
    std::string joined;
    // The list counts from 1. A blank line leaves two bars in a row and a blank last line leaves a
    // closing bar, so "A\n\nB\n" would read "A||B|".
    for (int i = 1; i <= lines.Size(); ++i) joined += (i > 1 ? "|" : "") + text(lines[i]);
    return joined;
  }
  // A file of the files (staging) directory.
  std::string staged(const std::string& name) const { return win::hostPath(files_ + name); }
  RQ3CAAToolsCommon tools;
  std::string files_;
};

// Compared as a whole string, so it stands for two things at once: the read failed with E_FAIL and
// the list came back empty. The form "rc ... with lines" would not match.
const std::string kFail = "rc " + std::to_string(E_FAIL);
// The three list entries that readDatTools adds behind the lines of a file that names no version.
// Behind a file ending with a line break they follow its blank last entry, which is why the
// expectations have "||" in front of this text.
const std::string kVersion0 = "<DatFileVersion>|0|</DatFileVersion>";

TEST_F(RQ3CAAToolsSideFileTest, EveryLineInFileOrderWithTheVersionAppended) {
  // Four lines ending in CR LF give five entries, because the last line break leaves a blank one:
  // ABC123, A, blank, Rev A, blank. The version block makes them eight, and no CR may remain in an
  // entry.
  rq3test::writeFile(cad() + "/Bracket.CATPart.dat", "ABC123\r\nA\r\n\r\nRev A\r\n");
  EXPECT_EQ(read(cad() + "/Bracket.CATPart"), "ABC123|A||Rev A||" + kVersion0);
  // Without a line break at the end there is no blank last entry, and a file that already names
  // its version gets nothing appended, so the list ends with Qx.
  rq3test::writeFile(cad() + "/Bolt.CATPart.dat", "<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\nQx");
  EXPECT_EQ(read(cad() + "/Bolt.CATPart"), "<DatFileVersion>|1|</DatFileVersion>|<ItemRevUID>|Qx");
  // A positional file may say its version itself.
  rq3test::writeFile(cad() + "/Nut.CATPart.dat", "N1\n<DatFileVersion>\n0\n</DatFileVersion>\n");
  EXPECT_EQ(read(cad() + "/Nut.CATPart"), "N1|" + kVersion0 + "|");
  // A line of any length arrives whole.
  rq3test::writeFile(cad() + "/Long.CATPart.dat", std::string(600, 'x') + "\n");
  EXPECT_EQ(read(cad() + "/Long.CATPart"), std::string(600, 'x') + "||" + kVersion0);
  // The failure must also leave a journal record, and that record names the side file that was
  // looked for rather than the document.
  EXPECT_EQ(read(cad() + "/Missing.CATPart"), kFail);
  EXPECT_EQ(count(xmlJournal(), " file : " + cad() + "/Missing.CATPart.dat does not exists  "), 1);
}

TEST_F(RQ3CAAToolsSideFileTest, WhileFileTestsAreKeptASideFileIsReadOnce) {
  const std::string bracket = cad() + "/Bracket.CATPart";
  rq3test::writeFile(bracket + ".dat", "ABC123\n");
  {
    // This guard belongs to the dummy part class but also governs readDatTools: while it lives,
    // the lines of a side file already read are answered from memory.
    RQ3CAAToolsDummyPart::FileTestsKept kept;
    EXPECT_EQ(read(bracket), "ABC123||" + kVersion0);
    // The new content has another layout, so a second look at the disk would show up in the next
    // answer. It must not, and the version block must not be appended a second time to the kept
    // lines either.
    rq3test::writeFile(bracket + ".dat", "<DatFileVersion>\n1\n</DatFileVersion>\n");
    // The lines as read are kept: the version is appended once to them.
    EXPECT_EQ(read(bracket), "ABC123||" + kVersion0);
    // A side file not found is no answer to keep, and one gone is looked for.
    EXPECT_EQ(read(cad() + "/Late.CATPart"), kFail);
    // The failed read just before must not be remembered, otherwise a side file that arrives while
    // the guard lives would stay unseen.
    rq3test::writeFile(cad() + "/Late.CATPart.dat", "LATE\n");
    EXPECT_EQ(read(cad() + "/Late.CATPart"), "LATE||" + kVersion0);
    // Kept lines are given only as long as the file still exists. Once it is removed the read
    // fails, although its lines were known a moment ago.
    std::remove((bracket + ".dat").c_str());
    EXPECT_EQ(read(bracket), kFail);
    // Written again inside the guard but read only after it ends, so the last expectation shows
    // that the end of the guard brings the current content of the disk.
    rq3test::writeFile(bracket + ".dat", "<DatFileVersion>\n1\n</DatFileVersion>\n");
  }
  EXPECT_EQ(read(bracket), "<DatFileVersion>|1|</DatFileVersion>|");
}

TEST_F(RQ3CAAToolsSideFileTest, ADocumentWithoutDirectoryHasItsSideFileInTheStagingDirectory) {
  // The document is asked for by its bare name, and only that form of a CATPart name leads to the
  // staging directory. The steps below switch off one condition of this fallback at a time and
  // restore it before the next.
  rq3test::writeFile(staged("New.CATPart.dat"), "STAGED\n");
  EXPECT_EQ(read("New.CATPart"), "STAGED||" + kVersion0);
  // Not while part numbers are typed in, nor during an import or a spreadsheet creation.
  ENVManagerTestPeer::partNumbersTypedIn(true);
  EXPECT_EQ(read("New.CATPart"), kFail);
  ENVManagerTestPeer::partNumbersTypedIn(false);
  for (int command : {9, 12}) {
    PROCManager::getInstance()->setCommand(command);
    EXPECT_EQ(read("New.CATPart"), kFail) << command;
  }
  // A command other than 9 and 12 brings the fallback back, which shows that the two failures came
  // from the command and not from a lost file.
  PROCManager::getInstance()->setCommand(5);
  EXPECT_EQ(read("New.CATPart"), "STAGED||" + kVersion0);
  // Nor when the staging directory holds a file of the document's name.
  rq3test::writeFile(staged("New.CATPart"), "");
  EXPECT_EQ(read("New.CATPart"), kFail);
  // A document in a directory is never looked for there.
  rq3test::writeFile(staged("Other.CATPart.dat"), "STAGED\n");
  EXPECT_EQ(read(cad() + "/Other.CATPart"), kFail);
  // The side file beside the document comes first.
  rq3test::writeFile(cad() + "/Other.CATPart.dat", "BESIDE\n");
  EXPECT_EQ(read(cad() + "/Other.CATPart"), "BESIDE||" + kVersion0);
}

TEST_F(RQ3CAAToolsSideFileTest, AFileOfUnknownTypeHasItsSideFileInTheFilesDirectory) {
  // An .stp file differs from a CATPart here: even when it is asked for with a directory, the
  // fallback applies. For cad()/Housing.stp the directory is dropped and Housing.stp.dat is taken
  // from the files directory, unless a side file lies beside the document.
  rq3test::writeFile(staged("Housing.stp.dat"), "FOREIGN\n");
  EXPECT_EQ(read("Housing.stp"), "FOREIGN||" + kVersion0);
  EXPECT_EQ(read(cad() + "/Housing.stp"), "FOREIGN||" + kVersion0);  // by its name part
  rq3test::writeFile(cad() + "/Housing.stp.dat", "BESIDE\n");
  EXPECT_EQ(read(cad() + "/Housing.stp"), "BESIDE||" + kVersion0);
}

TEST_F(RQ3CAAToolsSideFileTest, ADLNameIsReadThroughItsFolder) {
  ENVManagerTestPeer::flag("CATIA_IS_USING_DLNAME", true);
  catmodel::SessionBuilder b(cad());
  b.dlName("PROJ", "proj");
  // The part and its side file are put in the folder "proj" that stands behind the DLName "PROJ".
  // Both the storage name and the short form with the DLName in front must be turned into that
  // folder before ".dat" is looked for.
  auto& bracket = b.part("Bracket.CATPart").inDLName("PROJ").sideFile("IN PROJ\n");
  b.build();
  EXPECT_EQ(read(bracket.storageName()), "IN PROJ||" + kVersion0);
  EXPECT_EQ(read("PROJ\\Bracket.CATPart"), "IN PROJ||" + kVersion0);
}

TEST_F(RQ3CAAToolsSideFileTest, InDebugModeTheDocumentIdentityOfLayoutTwoIsChecked) {
  const std::string file = cad() + "/Bracket.CATPart";
  rq3test::writeFile(file + ".dat", "<DatFileVersion>\n2\n</DatFileVersion>\n<CatiaUUID>\n1a_2b_3c\n");
  const std::string differ =
      "The file " + file + ".dat does not match with the document " + file + " in session";
  const std::string impossible =
      "Impossible to verify the conformity of the .dat relative to the document " + file;

  // The identity passed in differs from the one in the file, yet outside debug mode the lines come
  // back as usual and nothing is journalled.
  EXPECT_EQ(read(file, "ffff_0_0_1"), "<DatFileVersion>|2|</DatFileVersion>|<CatiaUUID>|1a_2b_3c|");
  EXPECT_EQ(count(xmlJournal(), differ), 0);  // not in debug mode

  // From here on the identity is compared. The counts below run over the whole journal, so each
  // one includes the records of the earlier reads in this test.
  RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=true");
  read(file, "1a_2b_3c");
  EXPECT_EQ(count(xmlJournal(), differ), 0);
  read(file, "ffff_0_0_1");
  EXPECT_EQ(count(xmlJournal(), differ), 1);
  EXPECT_EQ(count(xmlJournal(), "CATIA UUID are different - from document : ffff_0_0_1 / from .dat 1a_2b_3c"),
            1);
  EXPECT_EQ(count(xmlJournal(), "It seems to be a truncate issue"), 0);
  // The file holds 1a_2b_3c, which is the beginning of the identity 1a_2b_3c_4d. Such a difference
  // gets the additional truncation hint, while ffff_0_0_1 above did not.
  EXPECT_NE(read(file, "1a_2b_3c_4d"), kFail);  // the check never fails the read
  EXPECT_EQ(count(xmlJournal(), "It seems to be a truncate issue"), 1);
  read(file, "");
  read(file, "0_0_0_0");
  EXPECT_EQ(count(xmlJournal(), impossible), 2);
  // For an .stp document the check reports that it cannot be made, although both sides carry an
  // identity: 1a in the file and ff from the caller.
  rq3test::writeFile(cad() + "/Table.stp.dat", "<DatFileVersion>\n2\n</DatFileVersion>\n<CatiaUUID>\n1a\n");
  read(cad() + "/Table.stp", "ff");
  EXPECT_EQ(count(xmlJournal(), "relative to the document " + cad() + "/Table.stp"), 1);
}

// Tests of isAForeignFile. component() builds a new session for each case and returns the instance
// Housing.1, whose answer depends on the side file, the extension, the children and one property.
// A null sideFile writes none. The product is used after the builder is gone, so the session must
// keep the document alive on its own.
class RQ3CAAToolsForeignFileTest : public RQ3CAAToolsSideFileTest {
 protected:
  // A product holding one component whose only representation is the file.
  CATIProduct* component(const std::string& file, const char* sideFile, bool withChild = false,
                         bool assyConfig = false) {
    catmodel::SessionBuilder b(cad());
    auto& top = b.product("Top.CATProduct");
    auto& c = top.component("Housing");
    c.shapeRep("Default", cad() + "/" + file, "model");
    if (withChild) c.instance(b.part("Screw.CATPart"));
    if (assyConfig) c.property("KlixAssyConfigDatasetUID", "D1");
    if (sideFile) rq3test::writeFile(cad() + "/" + file + ".dat", sideFile);
    b.build();
    return catmodel::findProduct(b.document(top), "Housing.1");
  }
  bool foreign(CATIProduct* p) { return tools.isAForeignFile(p) != 0; }
};

TEST_F(RQ3CAAToolsForeignFileTest, TheSideFileOfTheOnlyRepresentationDecides) {
  // In the positional layout the first line is the item and must not be blank. In the tagged
  // layout the tag <ItemRevUID> is enough, since the case with a blank value behind it still
  // counts. When the version is unknown or not named, no layout is recognised and the tag has no
  // effect.
  const struct {
    const char* what;
    const char* sideFile;
    bool foreign;
  } cases[] = {
      {"positional with an item", "ITEM1\nA\n", true},
      {"positional without item", "\nA\n", false},
      {"tagged with an item revision", "<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\n\n", true},
      {"tagged without", "<DatFileVersion>\n1\n</DatFileVersion>\n<DatasetUID>\nD\n", false},
      // no layout read: whatever item revision it seems to name is none
      {"of an unknown version", "<DatFileVersion>\n9\n</DatFileVersion>\n<ItemRevUID>\nR\n", false},
      {"tagged but without its version", "<ItemRevUID>\nR\n", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // With this setting on, an .stp file without a side file would count as foreign. Turning it on
    // therefore proves that the negative cases are decided by their side file, and not by the
    // setting.
    ENVManagerTestPeer::text("CATIA_manage_foreignfiles_on_save",
                             "TRUE");  // not consulted: a side file exists
    EXPECT_EQ(foreign(component("Housing.stp", c.sideFile)), c.foreign);
  }
  EXPECT_FALSE(foreign(nullptr));
}

TEST_F(RQ3CAAToolsForeignFileTest, WithoutSideFileOnlyManagedForeignFilesCount) {
  // With no side file and the setting not yet turned on, the answer is false, and the failed read
  // is journalled under the document's path.
  EXPECT_FALSE(foreign(component("Housing.stp", nullptr)));
  EXPECT_EQ(count(xmlJournal(), "readDatTools returns failed for :  " + cad() + "/Housing.stp "), 1);
  ENVManagerTestPeer::text("CATIA_manage_foreignfiles_on_save", "TRUE");
  // The extension is compared without regard to case, and a file without one does not count. A
  // child rules the component out. The KlixAssyConfigDatasetUID property rules out a cgr file but
  // not an .stp file.
  const struct {
    const char* file;
    bool withChild, assyConfig, foreign;
  } cases[] = {{"Housing.stp", false, false, true}, {"Housing.STP", false, false, true},
               {"Housing.cgr", false, false, true}, {"Housing.CGR", false, true, false},
               {"Housing.stp", true, false, false}, {"Housing", false, false, false},
               {"Housing.stp", false, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.withChild ? " with a child" : "") +
                 (c.assyConfig ? " configured" : ""));
    EXPECT_EQ(foreign(component(c.file, nullptr, c.withChild, c.assyConfig)), c.foreign);
  }
}

TEST_F(RQ3CAAToolsForeignFileTest, OnlyAProductWithExactlyOneRepresentation) {
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  top.component("Two").shapeRep("A", cad() + "/a.stp", "model").shapeRep("B", cad() + "/b.stp", "model");
  top.component("None");
  b.build();
  // Each of these side files would make its file foreign if it were the only representation, so
  // the answer for Two.1 comes from the number of representations alone.
  rq3test::writeFile(cad() + "/a.stp.dat", "ITEM\n");
  rq3test::writeFile(cad() + "/b.stp.dat", "ITEM\n");
  EXPECT_FALSE(foreign(catmodel::findProduct(b.document(top), "Two.1")));
  EXPECT_FALSE(foreign(catmodel::findProduct(b.document(top), "None.1")));
}

TEST(RQ3CAACacheNames, TheDateFieldOfCgrCacheFiles) {
  // The field with its ending is ".dddd-dd-dd-dd.dd.dd.cgr", which is 1 + 19 + 4 = 24 characters,
  // and at least one character must stand before it. Separators and the lower-case ending must
  // match exactly, and the letter d is accepted in the place of a digit.
  const struct {
    const char* name;
    bool dated;
  } cases[] = {{"bracket.CATPart.2024-03-05-10.42.07.cgr", true},
               {"bracket.CATPart.cgr", false},
               {"bracket.CATPart.2024-03-05-10.42.07.CGR", false},
               {".2024-03-05-10.42.07.cgr", false},  // 24 characters: no name before the date
               {"x.2024-03-05-10.42.07.cgr", true},
               {"x.dddd-dd-dd-dd.dd.dd.cgr", true},
               {"x.2024-03-05-10:42:07.cgr", false},
               {"x.2024-3-05-10.42.07.cgr", false},
               {"", false}};
  for (const auto& c : cases)
    EXPECT_EQ(RQ3CAACache::cgrFileNameContainsLastModificationDateField(c.name) != 0, c.dated) << c.name;
}

TEST_F(RQ3CAAToolsSideFileTest, CacheFilesMapBackToTheirDocuments) {
  ENVManagerTestPeer::text("LocalCacheDirectoryPath", "C:\\Users\\me\\CATCache");
  // One directory ends with a backslash and the other does not. Both forms must match the same
  // kind of cache path.
  ENVManagerTestPeer::list("ReleaseCacheDirectoriesPath", {"\\\\srv\\rel28\\", "R:\\rel27"});
  // Expected in front of a document found under CATDLNAMES, so that cgr\CATDLNAMES\PROJ\x comes
  // back as this prefix followed by PROJ\x.
  const char* const marker = "\x01\x02\\";
  // The folder below "cgr" tells where the document lies. "#" and a hexadecimal number is a drive
  // counted from A: #0 is A, #2 is C, and #19 is 25, hence Z. A plain name there is a server,
  // followed by its share. The date field and the cgr ending are dropped. A cache directory must
  // match up to a separator, so CATCacheOld is not CATCache.
  const struct {
    const char* cache;
    std::string document;
  } cases[] = {
      {"C:\\Users\\me\\CATCache\\cgr\\#2\\work\\bracket.CATPart.2024-03-05-10.42.07.cgr",
       "C:\\work\\bracket.CATPart"},
      {"C:\\Users\\me\\CATCache\\cgr\\#3\\a\\b\\Bolt.model.cgr", "D:\\a\\b\\Bolt.model"},
      {"C:\\Users\\me\\CATCache\\cgr\\#19\\x\\Shape.CATShape.CGR", "Z:\\x\\Shape.CATShape"},
      {"\\\\?\\C:\\Users\\me\\CATCache\\cgr\\#0\\deep\\Piece.jt.cgr", "A:\\deep\\Piece.jt"},
      {"C:\\Users\\me\\CATCache\\cgr\\server\\share\\bracket.CATPart.cgr",
       "\\\\server\\share\\bracket.CATPart"},
      {"C:\\Users\\me\\CATCache\\cgr\\CATDLNAMES\\PROJ\\bracket.CATPart.cgr",
       std::string(marker) + "PROJ\\bracket.CATPart"},
      {"\\\\srv\\rel28\\cgr\\#2\\lib\\Std.CATPart.cgr", "C:\\lib\\Std.CATPart"},
      {"R:\\rel27\\cgr\\#3\\lib\\Old.CATPart.cgr", "D:\\lib\\Old.CATPart"},
      {"bracket.CATPart.2024-03-05-10.42.07.cgr", "bracket.CATPart"},  // no directory: the base name
      // Left as they are:
      {"C:\\elsewhere\\cgr\\#2\\work\\bracket.CATPart.cgr", ""},          // outside every cache
      {"C:\\Users\\me\\CATCache\\cgr\\#2\\bracket.CATPart.cgr", ""},      // a drive without folder
      {"C:\\Users\\me\\CATCache\\cgr\\#zz\\w\\bracket.CATPart.cgr", ""},  // not a drive number
      {"C:\\Users\\me\\CATCache\\cgr\\#2\\work\\Top.CATProduct.cgr", ""},
      {"C:\\Users\\me\\CATCache\\cgr\\#2\\work\\bracket.CATPart.2024-03-05-10.42.07.CGR", ""},
      {"C:\\Users\\me\\CATCache\\cgr\\#2\\work\\bracket.CATPart", ""},
      {"C:\\Users\\me\\CATCacheOld\\cgr\\#2\\work\\bracket.CATPart.cgr", ""},
  };
  for (const auto& c : cases) {
    // The preset text shows that the output is written in both outcomes. A name that cannot be
    // mapped is no error: the result is still S_OK and the name itself comes back, which is what
    // an empty document in the table stands for.
    CATUnicodeString out = "stale";
    EXPECT_EQ(RQ3CAAToolsCommon::extractFileNameFromCacheFileName(c.cache, out), S_OK) << c.cache;
    EXPECT_EQ(text(out), c.document.empty() ? std::string(c.cache) : c.document) << c.cache;
  }
}

TEST_F(RQ3CAAToolsSideFileTest, ALocalCacheDirectoryEndingWithASeparator) {
  ENVManagerTestPeer::text("LocalCacheDirectoryPath", "C:\\CATCache\\");
  CATUnicodeString out;
  RQ3CAAToolsCommon::extractFileNameFromCacheFileName("C:\\CATCache\\cgr\\#2\\w\\a.CATPart.cgr", out);
  EXPECT_EQ(text(out), "C:\\w\\a.CATPart");
  ENVManagerTestPeer::text("LocalCacheDirectoryPath", "");
  // An empty setting must not act as a prefix. Joined with "\cgr\" it would match the beginning of
  // this path and turn it into C:\w\a.CATPart.
  RQ3CAAToolsCommon::extractFileNameFromCacheFileName("\\cgr\\#2\\w\\a.CATPart.cgr", out);
  EXPECT_EQ(text(out), "\\cgr\\#2\\w\\a.CATPart.cgr");  // no local cache configured
}

// A line is text or not whatever its form: a character outside the 8-bit code
// page is text, a control character is not, in the 8-bit and the 16-bit form.
TEST(RQ3CAASideFileFormatTest, ControlCharactersMakeAFileUnreadableInEitherFormOfItsText) {
  const auto wide = [](const std::u16string& units) {
    CATUnicodeString line;
    line.SetText16(units);
    return line;
  };
  // The long lines put the bad character where reading eight bytes at a time could lose it: at
  // position 1, at 8, the end of the first word, at 11 in the second word, and at 17, behind the
  // last full word. The text with a zero needs its length given, or it would end at the zero.
  // "\x1F" is a separate literal because the letters after it would be read as further hexadecimal
  // digits.
  const struct {
    const char* what;
    CATUnicodeString line;
    bool readable;
  } cases[] = {
      {"8-bit text", CATUnicodeString("A-1"), true},
      {"16-bit text outside the code page", wide(u"A\u4E00\u20AC"), true},
      {"8-bit text with a tab", CATUnicodeString("A\t1"), true},
      {"8-bit control", CATUnicodeString("A\x1B"), false},
      {"8-bit delete", CATUnicodeString("A\x7F"), false},
      {"8-bit zero", CATUnicodeString("A\0B", 3), false},
      {"16-bit control", wide(u"\u4E00\u0001"), false},
      {"16-bit delete", wide(u"\u4E00\u007F"), false},
      // Long lines, read eight bytes at a time.
      {"long 8-bit text with code-page letters", CATUnicodeString("Ab\xE9\xFF\x80\xA0 0123456789-xyz~"),
       true},
      {"long 8-bit text with a tab in each word", CATUnicodeString("A\tBCDEFGH\tIJKLMNO\tP"), true},
      {"control first of a long line",
       CATUnicodeString("\x1F"
                        "ABCDEFGHIJKLMNOP"),
       false},
      {"control last of a long line's first word", CATUnicodeString("ABCDEFG\x01IJKLMNOP"), false},
      {"delete in a long line's second word", CATUnicodeString("ABCDEFGHIJ\x7FLMNOPQ"), false},
      {"control after a long line's last word", CATUnicodeString("ABCDEFGHIJKLMNOP\x02"), false},
      {"16-bit control in a long line", wide(u"\u4E00BCDEFGHIJKLMNOP\u001E"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CATListValCATUnicodeString lines;
    for (const char* value : {"P1", "", "R", "DS", "1", "", "CATPart", "1700000000", "<DatFileVersion>", "0",
                              "</DatFileVersion>"})
      lines.Append(value);
    // The second of eleven lines that otherwise form a valid positional file with its version
    // block. As nothing else changes between the cases, the layout found depends on this line
    // alone.
    lines[2] = c.line;
    CATUnicodeString why;
    const rq3sidefile::Layout layout = rq3sidefile::layoutOf(lines, &why);
    EXPECT_EQ(layout == rq3sidefile::Layout::Positional, c.readable) << why.CastToCharPtr();
    // The reason stays empty when a layout is recognised, so a caller can tell from it as well
    // that nothing was wrong.
    EXPECT_EQ(why, c.readable ? "" : "it holds bytes that are not text");
  }
}

}  // namespace
