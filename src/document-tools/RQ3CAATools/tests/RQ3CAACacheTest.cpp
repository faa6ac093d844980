// The side-file cache of a model session: both layouts read into it with
// every getter answering, the modified status of each document, linked
// documents of each kind, renamed entries, and the attribute list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATDocument.h"
#include "CATHostStandIn.h"
#include "CATModelStandIn.h"
#include "RQ3CAACache.h"
#include "ToolsTestWorld.h"
#include "WinError.h"

namespace {

// 2024-03-05 10:42:07 UTC: when the PDM side delivered the documents.
const long long kDelivered = 1709635327;
// The delivery time as side files write it, "1709635327". The same text serves as the stored value
// and as the expected answer, so a getter has to give the digits back unchanged.
const std::string kDate = std::to_string(kDelivered);

// Puts the version element with the value 1 in front of the body. Without it the cache refuses a
// tagged file, as one of the refusal cases below shows.
std::string tagged(const std::string& body) { return "<DatFileVersion>\n1\n</DatFileVersion>\n" + body; }
// An empty date still leaves the tag followed by an empty line, which is how the undated documents
// below differ from those without a side file.
std::string deliveredAt(const std::string& date) { return tagged("<LocalLastModDate>\n" + date + "\n"); }

class RQ3CAACacheTest : public ToolsTestWorld {
 protected:
  // The cache keeps entries by the text of the name, so a test writes, adds and asks with this one
  // spelling. Paths the cache completes itself come back with a backslash after the directory
  // instead.
  std::string at(const std::string& name) const { return cad() + "/" + name; }
  // Tests append a file name straight to this text, so it has to end with its separator. To write
  // there they pass the result through win::hostPath first.
  std::string staging() const { return text(ENVManager::getInstance()->getStagingDirectory()); }
  // The list type counts from 1, so the loop runs from 1 up to and including Size(), unlike the
  // vector it fills.
  static std::vector<std::string> texts(const CATListValCATUnicodeString& list) {
    std::vector<std::string> out;
    for (int i = 1; i <= list.Size(); ++i) out.push_back(text(list[i]));
    return out;
  }
  typedef HRESULT (RQ3CAACache::*ListGetter)(const CATUnicodeString&, CATListValCATUnicodeString&);
  // The list goes in with an entry already in it. A getter that appended without clearing would
  // give "stale" back as the first value and fail the comparison, also where an empty list is
  // expected.
  std::vector<std::string> list(ListGetter getter, const std::string& file) {
    CATListValCATUnicodeString values;
    values.Append("stale");
    EXPECT_EQ((cache.*getter)(file.c_str(), values), S_OK);
    return texts(values);
  }
  typedef HRESULT (RQ3CAACache::*FileGetter)(const CATUnicodeString&, const CATUnicodeString&,
                                             CATListValCATUnicodeString&);
  // As list(), for the getters that complete names with a directory. The directory is passed as
  // given, with or without a closing separator, so that both forms can be tried.
  std::vector<std::string> files(FileGetter getter, const std::string& file, const std::string& directory) {
    CATListValCATUnicodeString values;
    values.Append("stale");
    EXPECT_EQ((cache.*getter)(file.c_str(), directory.c_str(), values), S_OK);
    return texts(values);
  }
  typedef HRESULT (RQ3CAACache::*TextGetter)(const CATUnicodeString&, CATUnicodeString&);
  // The text is filled beforehand, so a missing value has to be written as an empty text and not
  // just left alone. The call must answer S_OK in that case too.
  std::string value(TextGetter getter, const std::string& file) {
    CATUnicodeString out = "stale";
    EXPECT_EQ((cache.*getter)(file.c_str(), out), S_OK);
    return text(out);
  }
  // Asks for one tag by its text, angle brackets included. An unknown tag or file is no error: the
  // call still answers S_OK and the text comes back empty.
  std::string line(const std::string& file, const std::string& tag) {
    CATUnicodeString out = "stale";
    EXPECT_EQ(cache.getDataAtLine(file.c_str(), tag.c_str(), out), S_OK);
    return text(out);
  }
  // Uses the overload without the recorded document. The flag starts as not modified, so an answer
  // of new or modified shows that the getter wrote it.
  int status(const std::string& file) {
    EnumModifiedFlag flag = MODIFIED_FLAG_NOT_MODIFIED;
    EXPECT_EQ(cache.getModifiedStatus(file.c_str(), flag), S_OK);
    return flag;
  }
  // Here the getter must append: "kept" has to stay in front of the attributes, the reverse of
  // what list() demands. The result is flat, each name followed by its value.
  std::vector<std::string> attributes(const std::string& file) {
    CATListValCATUnicodeString out;
    out.Append("kept");
    EXPECT_EQ(cache.getAttributeList(file.c_str(), out), S_OK);
    return texts(out);
  }

  // The framework builds a new fixture for each test, so every test starts with an empty cache. A
  // test that needs the same name read twice makes further caches of its own.
  RQ3CAACache cache;
};

// In the positional layout the place of a line says what it is: the first nine lines carry no
// tags, and a tagged list may follow them.
TEST_F(RQ3CAACacheTest, APositionalSideFileReadIntoTheCache) {
  rq3test::writeFile(at("Bracket.CATPart.dat"),
                     "P100\nA\nBracket rev A\nDS-1\n3\nconsult\nCATPart\n" + kDate +
                         "\n2024/03/05\n<LinkedDocs>\nBolt.CATPart\n</LinkedDocs>\n");
  const std::string file = at("Bracket.CATPart");
  cache.addDocument(file.c_str(), nullptr);
  EXPECT_TRUE(cache.isInCache(file.c_str()));
  // The pairs follow the order of the lines in the file. The version is the exception: the file
  // holds no such element, and the cache answers "0" for the positional layout.
  const std::vector<std::pair<std::string, std::string>> lines = {{"<ItemId>", "P100"},
                                                                  {"<ItemRevId>", "A"},
                                                                  {"<ItemRevName>", "Bracket rev A"},
                                                                  {"<DatasetUID>", "DS-1"},
                                                                  {"<DatasetVersion>", "3"},
                                                                  {"<LoadType>", "consult"},
                                                                  {"<DatasetType>", "CATPart"},
                                                                  {"<LocalLastModDate>", kDate},
                                                                  {"<DbLastModDate>", "2024/03/05"},
                                                                  {"<DatFileVersion>", "0"},
                                                                  {"<LinkedDocs>", "Bolt.CATPart"}};
  for (const auto& l : lines) EXPECT_EQ(line(file, l.first), l.second) << l.first;
  EXPECT_EQ(value(&RQ3CAACache::getItemRevUID, file), "");
  // The positional lines have no place for this value, so the getter answers empty and leaves one
  // journal line naming the file.
  EXPECT_EQ(count(xmlJournal(), "ItemRevUID balise in cache file is NULL for file [" + file + "]"), 1);
  EXPECT_EQ(value(&RQ3CAACache::getDatasetUID, file), "DS-1");
  EXPECT_EQ(value(&RQ3CAACache::getCacheLastModifiedDate, file), kDate);
  // The part number is put together from the first two lines, "P100" and "A" joined by an
  // underscore. The load type, the dates and the linked documents do not become attributes.
  EXPECT_EQ(attributes(file),
            (std::vector<std::string>{"kept", "Definition", "P100", "Revision", "A", "QOF_ItemRevName",
                                      "Bracket rev A", "QOF_DatasetUid", "DS-1", "QOF_DatasetLastVersion",
                                      "3", "PartNumber", "P100_A"}));
  // The load type is "consult" and there are no design-table elements, so both questions are
  // answered with no.
  EXPECT_FALSE(cache.isCatalogComp(file.c_str()));
  EXPECT_FALSE(cache.isDesignTable(file.c_str()));
}

// A tagged element is either a tag with its value on the next line, without an end tag, or a list
// of lines up to its end tag. The file mixes both forms, repeats one element and puts a stray line
// between two maps.
TEST_F(RQ3CAACacheTest, ATaggedSideFileReadIntoTheCache) {
  rq3test::writeFile(
      at("Top.CATProduct.dat"),
      tagged("<CatiaUUID>\nabc\n<ItemRevUID>\nIR-1\n<ItemRevUID>\nIR-2\n<DatasetUID>\nDS-1\n"
             "<NamedRefUID>\nNR-1\n<LoadType>\nCatalogComp\n<LocalLastModDate>\n" +
             kDate +
             "\n<Configuration>\nas designed\nplant 2\n</Configuration>\n"
             "<DT_Files>\nsizes.xls\n</DT_Files>\n<DT_Sheets>\nSheet1\n</DT_Sheets>\n"
             "<DT_Cfgs>\n1\n2\n</DT_Cfgs>\n<DT_CfgCksums>\nc1\nc2\n</DT_CfgCksums>\n"
             "<DT_Maps>\n<DT_Map>\na\nb\n</DT_Map>\nstray\n<DT_Map>\nc\n</DT_Map>\n</DT_Maps>\n"
             "<StructLastModDate>\n2024-03-01\nlater\n</StructLastModDate>\n"
             "<CORSkippedOcc>\n</CORSkippedOcc>\n<ItemId>\nnot read here\n"));
  const std::string file = at("Top.CATProduct");
  cache.addDocument(file.c_str(), nullptr);
  EXPECT_EQ(value(&RQ3CAACache::getItemRevUID, file), "IR-1");  // the first element counts
  EXPECT_EQ(value(&RQ3CAACache::getDatasetUID, file), "DS-1");
  EXPECT_EQ(line(file, "<NamedRefUID>"), "NR-1");
  EXPECT_EQ(line(file, "<DatFileVersion>"), "1");
  EXPECT_EQ(line(file, "<ItemId>"), "");  // positional tags are not read from a tagged file
  // The element holds two lines, and this getter gives the first of them instead of the whole
  // list.
  EXPECT_EQ(value(&RQ3CAACache::getBVRDate, file), "2024-03-01");
  EXPECT_EQ(list(&RQ3CAACache::getConfiguration, file), (std::vector<std::string>{"as designed", "plant 2"}));
  // An element closed at once is an empty list, so the stale entry has to go although nothing
  // takes its place.
  EXPECT_EQ(list(&RQ3CAACache::getSkippedOccList, file), std::vector<std::string>{});
  EXPECT_EQ(list(&RQ3CAACache::getDesignTableSheets, file), std::vector<std::string>{"Sheet1"});
  EXPECT_EQ(list(&RQ3CAACache::getDesignTableConfigs, file), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(list(&RQ3CAACache::getDesignTableCksums, file), (std::vector<std::string>{"c1", "c2"}));
  // Each inner map becomes one entry, with "!!!" in front of each of its lines: a and b give
  // "!!!a!!!b", and c alone gives "!!!c". The line between the two maps belongs to neither and is
  // dropped.
  EXPECT_EQ(list(&RQ3CAACache::getDesignTableMaps, file), (std::vector<std::string>{"!!!a!!!b", "!!!c"}));
  // The directory comes without a closing separator, and the getter puts one in before the file
  // name.
  EXPECT_EQ(files(&RQ3CAACache::getDesignTableFiles, file, "C:\\stage"),
            std::vector<std::string>{"C:\\stage\\sizes.xls"});
  // This answer comes from the load type, which is the word CatalogComp in this file.
  EXPECT_TRUE(cache.isCatalogComp(file.c_str()));
  EXPECT_TRUE(cache.isDesignTable(file.c_str()));
  // A value held as a list is no single text.
  EXPECT_EQ(line(file, "<Configuration>"), "");
  // The journal is XML, so the angle brackets of the tag are searched for in their escaped form.
  // The tag is part of the search, so other failed lookups on the file do not count.
  EXPECT_EQ(count(xmlJournal(), "failed to get line [&lt;Configuration&gt;]"), 1);
  // Without positional values there is no item to build the part number from, so it is the file
  // name without directory and extension: "Top".
  EXPECT_EQ(attributes(file), (std::vector<std::string>{"kept", "ItemRevUID", "IR-1", "QOF_DatasetUid",
                                                        "DS-1", "NamedRefUID", "NR-1", "PartNumber", "Top"}));
}

TEST_F(RQ3CAACacheTest, ElementsMissingEmptyOrUnclosed) {
  // One side file and what its getters answer. An empty journal text means that the journal is not
  // checked for that case.
  struct Case {
    const char* what;
    std::string sideFile;
    std::string itemRevUID, journal;
    std::vector<std::string> linked;
    bool designTable;
  };
  // Two rules meet here. A list that is never closed yields nothing, not even the entries before
  // the end of the file, while the elements in front of it still count. For a design table the
  // presence of the sheets, configurations and checksums elements decides: two of them are not
  // enough, and all three may be empty.
  const Case cases[] = {
      {"no item revision", tagged(""), "", "ItemRevUID balise in cache file is empty", {}, false},
      {"an empty item revision", tagged("<ItemRevUID>\n\n"), "", "is empty", {}, false},
      {"closed at once", tagged("<LinkedDocs>\n</LinkedDocs>\n"), "", "", {}, false},
      {"one entry", tagged("<LinkedDocs>\nA.CATPart\n</LinkedDocs>\n"), "", "", {"A.CATPart"}, false},
      {"not closed", tagged("<ItemRevUID>\nIR\n<LinkedDocs>\nA.CATPart\nB.CATPart\n"), "IR", "", {}, false},
      {"two of the three design-table elements",
       tagged("<DT_Sheets>\ns\n</DT_Sheets>\n<DT_Cfgs>\n1\n</DT_Cfgs>\n"),
       "",
       "",
       {},
       false},
      {"the three, empty",
       tagged("<DT_Sheets>\n</DT_Sheets>\n<DT_Cfgs>\n</DT_Cfgs>\n<DT_CfgCksums>\n</DT_CfgCksums>\n"),
       "",
       "",
       {},
       true},
  };
  // The number goes into the file name, giving Case1 to Case7 in table order. The check after the
  // loop asks for Case4, the one with a single entry, so a case put in front of it shifts that
  // name.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = at("Case" + std::to_string(++n) + ".CATPart");
    // The side file alone is written. The document itself does not exist, and its entry is read
    // all the same.
    rq3test::writeFile(file + ".dat", c.sideFile);
    cache.addDocument(file.c_str(), nullptr);
    // The journal grows over all cases, and "is empty" also matches the line that the first case
    // left. The difference to this copy counts what the present call added.
    const std::string before = xmlJournal();
    EXPECT_EQ(value(&RQ3CAACache::getItemRevUID, file), c.itemRevUID);
    if (!c.journal.empty()) {
      EXPECT_EQ(count(xmlJournal(), c.journal) - count(before, c.journal), 1);
    }
    std::vector<std::string> linked;
    // The getter joins directory and name with a backslash, also after a directory written with
    // slashes.
    for (const std::string& l : c.linked) linked.push_back(cad() + "\\" + l);
    EXPECT_EQ(files(&RQ3CAACache::getLinkedDoc, file, cad()), linked);
    EXPECT_EQ(cache.isDesignTable(file.c_str()) != 0, c.designTable);
  }
  // One entry is a text: it answers as a single line too; two are a list.
  EXPECT_EQ(line(at("Case4.CATPart"), "<LinkedDocs>"), "A.CATPart");
}

// A side file that cannot be read as either layout is refused as a whole: no value is taken, one
// journal line gives the reason and one message names the document.
TEST_F(RQ3CAACacheTest, ASideFileOfAnotherLayoutIsNotReadAndTheEngineerIsTold) {
  // The message text has to be installed first, because the test compares the shown text with the
  // file name put in for %1.
  installation().message("RQ3CAAIHMMessageDialog", "11556", "The PDM identity of %1 cannot be read.").build();
  cathost::HostBuilder().build();
  const std::string delivered = "<LocalLastModDate>\n" + kDate + "\n";
  // Each case breaks one rule of the layouts; the last text is the reason as it ends the journal
  // line. The case with bytes that are not text gives its length, 9, which also takes in the zero
  // closing the literal. A tag right after a tag is refused for a single value, though a list
  // element may be empty.
  const struct {
    const char* what;
    std::string sideFile, why;
  } cases[] = {
      {"an unknown version", "<DatFileVersion>\n9\n</DatFileVersion>\n<ItemRevUID>\nIR-9\n" + delivered,
       "its layout version is not known"},
      {"the tagged form saying it is positional",
       "<DatFileVersion>\n0\n</DatFileVersion>\n<ItemRevUID>\nIR-0\n" + delivered,
       "it holds no positional values"},
      {"the tagged form without a version", "<ItemRevUID>\nIR-X\n</ItemRevUID>\n" + delivered,
       "it is in the tagged form without a tagged version"},
      {"bytes that are not text", std::string("P\x01\x7F\x1B\xFE\n\x02\x03", 9),
       "it holds bytes that are not text"},
      {"an empty file", "", "it holds no positional values"},
      {"no delivery time", "P1\nA\nR\nDS\n1\n\nCATPart\nyesterday\n",
       "its delivery time is not a count of seconds"},
      {"an element without its value", tagged("<ItemRevUID>\n<DatasetUID>\nDS\n"),
       "an element has a tag in place of its value"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = at("Odd" + std::to_string(++n) + ".CATPart");
    // The document exists beside its side file, so the status of new below comes from the refused
    // side file and not from a missing document.
    rq3test::writeFile(file, "x");
    rq3test::writeFile(file + ".dat", c.sideFile);
    // Clears the messages of the case before; otherwise the count of one below would hold for the
    // first case alone.
    catdialog::reset();
    cache.addDocument(file.c_str(), nullptr);
    // The name is entered although nothing was taken from its side file. This entry is what keeps
    // a second addDocument from reading the file and telling the engineer again.
    EXPECT_TRUE(cache.isInCache(file.c_str()));
    // Nothing of it is taken: the document counts as new, as one without a side file.
    EXPECT_EQ(value(&RQ3CAACache::getItemRevUID, file), "");
    EXPECT_EQ(line(file, "<ItemId>"), "");
    // A positional file that is accepted answers "0" here even without a version element, so the
    // empty text tells a refused file from one of that layout.
    EXPECT_EQ(line(file, "<DatFileVersion>"), "");
    EXPECT_EQ(status(file), MODIFIED_FLAG_NEW);
    // The line names the file, and each case has its own, so the whole journal can be counted
    // without a copy from before.
    EXPECT_EQ(count(xmlJournal(), "Unreadable side file for " + file + ": " + c.why), 1);
    const std::vector<catdialog::NotifyRecord> shown = catdialog::notifies();
    // This has to stop the test on a mismatch, since the next line reads the first message and
    // there might be none.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, "The PDM identity of " + file + " cannot be read.");
    // Told once: the cache reads a side file once.
    cache.addDocument(file.c_str(), nullptr);
    EXPECT_EQ(catdialog::notifies().size(), 1u);
  }
}

TEST_F(RQ3CAACacheTest, AShortPositionalFileReadsEmptyValuesNotItsVersionLines) {
  // Two lines are enough for the positional layout. The seven values after them are missing, not
  // wrong, and the file is accepted.
  rq3test::writeFile(at("Short.CATPart.dat"), "P7\nB\n");
  // The version element stands where the second value would be. The positional values have to end
  // in front of it, or its tag would be taken for the revision and the 0 for the name. Unlike the
  // refused file that also says 0, this one has a positional value.
  rq3test::writeFile(at("Own.CATPart.dat"), "P8\n<DatFileVersion>\n0\n</DatFileVersion>\n");
  const std::string shortFile = at("Short.CATPart"), own = at("Own.CATPart");
  cache.addDocument(shortFile.c_str(), nullptr);
  cache.addDocument(own.c_str(), nullptr);
  EXPECT_EQ(line(shortFile, "<ItemId>"), "P7");
  EXPECT_EQ(line(shortFile, "<ItemRevId>"), "B");
  // Each value past the end of the file reads as empty, and asking for it is no failure.
  for (const char* tag : {"<ItemRevName>", "<DatasetUID>", "<DatasetVersion>", "<LoadType>", "<DatasetType>",
                          "<LocalLastModDate>", "<DbLastModDate>"})
    EXPECT_EQ(line(shortFile, tag), "") << tag;
  EXPECT_EQ(line(own, "<ItemId>"), "P8");
  EXPECT_EQ(line(own, "<ItemRevId>"), "");
  EXPECT_EQ(line(own, "<ItemRevName>"), "");
  // An eighth line that is no number makes the file unreadable, as shown above, but a file that
  // ends before that line is read and merely counts as new.
  EXPECT_EQ(status(shortFile), MODIFIED_FLAG_NEW);  // no delivery date
}

TEST_F(RQ3CAACacheTest, TheModifiedStatusComparesTheFileTimeToTheSecond) {
  // The builder makes the documents with their file times and side files. Except for Later and
  // Hour the file time equals the delivery time, so any other status must come from something
  // else.
  catmodel::SessionBuilder b(cad());
  auto& open = b.part("Open.CATPart").lastWritten(kDelivered).sideFile(deliveredAt(kDate));
  auto& dirty = b.part("Dirty.CATPart").lastWritten(kDelivered).sideFile(deliveredAt(kDate)).modified();
  auto& later = b.part("Later.CATPart").lastWritten(kDelivered + 1).sideFile(deliveredAt(kDate));
  // An hour is a change like any other: the comparison allows nothing for a clock shifted by a
  // whole hour.
  auto& hour = b.part("Hour.CATPart").lastWritten(kDelivered + 3600).sideFile(deliveredAt(kDate));
  auto& undated = b.part("Undated.CATPart").lastWritten(kDelivered).sideFile(deliveredAt(""));
  auto& none = b.part("None.CATPart").lastWritten(kDelivered);
  auto& blind = b.part("Blind.CATPart").lastWritten(kDelivered).sideFile(deliveredAt(kDate));
  // The same date, now as the eighth line. The empty sixth line, the load type, has to stay, or
  // the date would move up one place.
  auto& positional = b.part("Positional.CATPart")
                         .lastWritten(kDelivered)
                         .sideFile("P1\nA\nR\nDS\n1\n\nCATPart\n" + kDate + "\nx\n");
  b.build();
  // This comes after build(), which makes the document. With the interface refused the cache
  // cannot ask whether the document changed, and equal times alone do not make it unmodified.
  catmodel::refuseInterface(b.document(blind), "CATIADocument");

  // The specification is a reference into the builder, so the builder has to outlive the table.
  // Without the document the cache gets null and has just the file time to go by.
  const struct {
    const catmodel::DocumentSpec& spec;
    bool withDocument;
    EnumModifiedFlag status;
    std::vector<const char*> journal;  // the lines for the file, in this order
  } cases[] = {
      {open, true, MODIFIED_FLAG_NOT_MODIFIED, {"Modified Status to Not Modified for "}},
      {open, false, MODIFIED_FLAG_NOT_MODIFIED, {}},
      {dirty, true, MODIFIED_FLAG_MODIFIED, {"Modified Status to Modified Case 2 for "}},
      {dirty, false, MODIFIED_FLAG_NOT_MODIFIED, {}},  // without the document only the time counts
      {later, true, MODIFIED_FLAG_MODIFIED, {"Modified Status to Modified Case 1 for "}},
      {hour, true, MODIFIED_FLAG_MODIFIED, {}},
      // The comparison is journalled also without a date; the status stays new.
      {undated,
       true,
       MODIFIED_FLAG_NEW,
       {"Modified Status to New Case 2 for ", "Modified Status to Modified Case 1 for "}},
      {none, true, MODIFIED_FLAG_NEW, {"Modified Status to New Case 1 for "}},
      {blind, true, MODIFIED_FLAG_NEW, {}},  // whether it changed cannot be told
      {positional, true, MODIFIED_FLAG_NOT_MODIFIED, {}},
  };
  for (const auto& c : cases) {
    // Two documents are tried both with and without their document under one name. A shared cache
    // would answer the second try from the entry of the first.
    RQ3CAACache fresh;
    const std::string file = c.spec.storageName();
    SCOPED_TRACE(file + (c.withDocument ? " with its document" : ""));
    CATDocument* document = c.withDocument ? b.document(c.spec) : nullptr;
    fresh.addDocument(file.c_str(), document);
    EnumModifiedFlag flag = MODIFIED_FLAG_NOT_MODIFIED;
    CATDocument* recorded = nullptr;
    fresh.getModifiedStatus(file.c_str(), flag, recorded);
    EXPECT_EQ(flag, c.status);
    EXPECT_EQ(recorded, document);
    // The value 9 is neither yes nor no, so a call that left its answer unwritten fails whatever
    // the status is.
    unsigned char isOpen = 9, isModified = 9, isNew = 9;
    fresh.isOpen(file.c_str(), isOpen);
    fresh.isModified(file.c_str(), isModified);
    fresh.isNew(file.c_str(), isNew);
    // Open means not modified here. The three questions split the status between them, so exactly
    // one of them is answered with yes.
    EXPECT_EQ(isOpen, c.status == MODIFIED_FLAG_NOT_MODIFIED);
    EXPECT_EQ(isModified, c.status == MODIFIED_FLAG_MODIFIED);
    EXPECT_EQ(isNew, c.status == MODIFIED_FLAG_NEW);
    const std::string journal = xmlJournal();
    // This local position hides the fixture's at() up to the end of the loop body.
    std::string::size_type at = 0;
    for (const char* line : c.journal) {
      // Each search starts where the last one hit, which also checks the order: for the undated
      // document the line for new has to come before the one for modified. The space after the
      // name ends it, so a longer name does not match.
      at = journal.find(line + file + " ", at);
      EXPECT_NE(at, std::string::npos) << line;
      if (at == std::string::npos) break;
    }
  }
  // The current time of a file, in the form of the delivery date.
  EXPECT_EQ(value(&RQ3CAACache::getLocalLastModifiedDate, open.storageName()), kDate);
  // The fixture's cache was given no document in this test, so the time comes from the file itself
  // and not from an entry. A file that does not exist answers "-1".
  EXPECT_EQ(value(&RQ3CAACache::getLocalLastModifiedDate, at("Missing.CATPart")), "-1");
}

// These documents have names without a directory, so there is no place beside them to look for a
// side file. One found in the staging directory makes the document modified, whatever its times.
TEST_F(RQ3CAACacheTest, ADocumentNotSavedYetFindsItsSideFileInTheStagingDirectory) {
  catmodel::SessionBuilder b(cad());
  auto& seed = b.part("Seed.CATPart").unsaved();
  auto& lonely = b.part("Lonely.CATPart").unsaved();
  auto& shadowed = b.part("Shadowed.CATPart").unsaved();
  auto& undated = b.part("Undated.CATPart").unsaved();
  b.open(seed).open(lonely).open(shadowed).open(undated).build();
  rq3test::writeFile(win::hostPath(staging() + "Seed.CATPart.dat"), deliveredAt(kDate));
  rq3test::writeFile(win::hostPath(staging() + "Shadowed.CATPart.dat"), deliveredAt(kDate));
  // Here a file of the document's own name lies in the staging directory as well. The side file
  // next to it belongs to that file, so the unsaved document does not take it and stays new with
  // an empty date.
  rq3test::writeFile(win::hostPath(staging() + "Shadowed.CATPart"), "");

  rq3test::writeFile(win::hostPath(staging() + "Undated.CATPart.dat"), deliveredAt(""));

  cache.addDocument("Seed.CATPart", b.document(seed));
  // No side file was written for this one, so it stays new.
  cache.addDocument("Lonely.CATPart", b.document(lonely));
  cache.addDocument("Shadowed.CATPart", b.document(shadowed));
  cache.addDocument("Undated.CATPart", b.document(undated));
  EXPECT_EQ(status("Seed.CATPart"), MODIFIED_FLAG_MODIFIED);
  EXPECT_EQ(count(xmlJournal(), "Modified Status to Modified for Seed.CATPart (dynamic seed)"), 1);
  // Without a delivery date the seed stays new, and the journal says both.
  EXPECT_EQ(status("Undated.CATPart"), MODIFIED_FLAG_NEW);
  const std::string journal = xmlJournal();
  const auto undatedLine = journal.find("Modified Status to New Case 2 for Undated.CATPart ");
  // The position found is the start of the next search, so the test has to stop if there is none.
  ASSERT_NE(undatedLine, std::string::npos);
  EXPECT_NE(journal.find("Modified Status to Modified for Undated.CATPart (dynamic seed)", undatedLine),
            std::string::npos);
  EXPECT_EQ(line("Seed.CATPart", "<LocalLastModDate>"), kDate);
  EXPECT_EQ(status("Lonely.CATPart"), MODIFIED_FLAG_NEW);
  EXPECT_EQ(status("Shadowed.CATPart"), MODIFIED_FLAG_NEW);
  EXPECT_EQ(line("Shadowed.CATPart", "<LocalLastModDate>"), "");
  // Not while part numbers are typed in.
  RQ3CAACache manual;
  // Another cache is needed because the fixture's has read this name already and would not look
  // again. With part numbers typed in, the same document and the same side file now give new.
  ENVManagerTestPeer::partNumbersTypedIn(true);
  manual.addDocument("Seed.CATPart", b.document(seed));
  unsigned char isNew = 0;
  manual.isNew("Seed.CATPart", isNew);
  EXPECT_TRUE(isNew);
}

TEST_F(RQ3CAACacheTest, EachNameIsReadOnceAndKeptAsWritten) {
  catmodel::SessionBuilder b(cad());
  auto& part =
      b.part("Bracket.CATPart").lastWritten(kDelivered).sideFile(deliveredAt(kDate) + "<ItemRevUID>\nIR-1\n");
  auto& other = b.part("Other.CATPart");
  b.build();
  const std::string file = part.storageName();
  cache.addDocument(file.c_str(), nullptr);
  // The side file changes on disk after it was read. The entry keeps IR-1, which shows that the
  // later calls do not read it again.
  rq3test::writeFile(file + ".dat", tagged("<ItemRevUID>\nIR-2\n"));
  cache.addDocument(file.c_str(), b.document(part));  // not read again; the document is recorded
  // The first document recorded for a name stays; this second one is passed over, while the null
  // of the first call did not count as one.
  cache.addDocument(file.c_str(), b.document(other));
  EXPECT_EQ(value(&RQ3CAACache::getItemRevUID, file), "IR-1");
  EnumModifiedFlag flag;
  CATDocument* recorded = nullptr;
  cache.getModifiedStatus(file.c_str(), flag, recorded);
  EXPECT_EQ(recorded, b.document(part));
  // Another writing of the name is another entry, read from the file as it is now.
  std::string upper = file;
  // The 7 is the length of "Bracket", and the replacement is as long, so the two names differ in
  // case and in nothing else.
  upper.replace(upper.find("Bracket"), 7, "BRACKET");
  rq3test::writeFile(upper + ".dat", tagged("<ItemRevUID>\nIR-3\n"));
  cache.addDocument(upper.c_str(), nullptr);
  EXPECT_EQ(value(&RQ3CAACache::getItemRevUID, upper), "IR-3");
  EXPECT_EQ(value(&RQ3CAACache::getItemRevUID, file), "IR-1");
  // A name never added.
  EXPECT_FALSE(cache.isInCache(at("Never.CATPart").c_str()));
  unsigned char has = 9;
  cache.fileHasCache(at("Never.CATPart").c_str(), &has);
  EXPECT_FALSE(has);
  EXPECT_EQ(status(at("Never.CATPart")), MODIFIED_FLAG_NEW);
  EXPECT_EQ(line(at("Never.CATPart"), "<ItemRevUID>"), "");
  // The failed lookup of a line is journalled with the name asked for. The status and cache
  // questions before it add no such line.
  EXPECT_EQ(count(xmlJournal(), "failed to get file name [" + at("Never.CATPart") + "]"), 1);
  // Even without an entry there is a part number, since it can be taken from the name asked for.
  EXPECT_EQ(attributes(at("Never.CATPart")), (std::vector<std::string>{"kept", "PartNumber", "Never"}));
}

// An entry is a kind word, a colon or a bar, and a name. The list mixes three kinds, a plain name
// and a kind word standing alone.
TEST_F(RQ3CAACacheTest, LinkedDocumentsOfEachKind) {
  rq3test::writeFile(
      at("Top.CATProduct.dat"),
      tagged("<LinkedDocs>\nMMLAssy:ctx.CATPart\nMMLAssy:top.CATProduct\nMML:part.CATPart\n"
             "MML|far.CATPart\nUNRESOLVED:ctx.CATProduct\nplain.CATPart\nMMLAssy\n</LinkedDocs>\n"));
  rq3test::writeFile(at("part.CATPart"), "");  // beside the cached file: found there
  const std::string file = at("Top.CATProduct");
  cache.addDocument(file.c_str(), nullptr);
  const std::string stage = "C:\\stage";
  // The kind is cut off and the directory put in front. The last entry, the bare kind word without
  // a separator, names no document and is left out.
  EXPECT_EQ(files(&RQ3CAACache::getLinkedMMLAssyDoc, file, stage),
            (std::vector<std::string>{"C:\\stage\\ctx.CATPart", "C:\\stage\\top.CATProduct"}));
  // The first name exists beside the cached file and is given from there; the second does not and
  // gets the directory asked for. The colon and the bar divide the entry alike.
  EXPECT_EQ(files(&RQ3CAACache::getLinkedMMLDoc, file, stage),
            (std::vector<std::string>{cad() + "\\part.CATPart", "C:\\stage\\far.CATPart"}));
  // This getter does not split entries: the kind word stays in the name, and the plain entry
  // appears as well. The directory ends with a separator this time, and no second one is added.
  EXPECT_EQ(files(&RQ3CAACache::getLinkedDoc, file, stage + "\\"),
            (std::vector<std::string>{"C:\\stage\\MMLAssy:ctx.CATPart", "C:\\stage\\MMLAssy:top.CATProduct",
                                      "C:\\stage\\MML:part.CATPart", "C:\\stage\\MML|far.CATPart",
                                      "C:\\stage\\UNRESOLVED:ctx.CATProduct", "C:\\stage\\plain.CATPart",
                                      "C:\\stage\\MMLAssy"}));
  // In the cached file's own directory the name is taken as asked.
  EXPECT_EQ(files(&RQ3CAACache::getLinkedMMLDoc, file, cad()),
            (std::vector<std::string>{cad() + "\\part.CATPart", cad() + "\\far.CATPart"}));
  // Unresolved names come back bare, as there is no directory to complete them with.
  EXPECT_EQ(list(&RQ3CAACache::getLinkedUnresolvedDoc, file), std::vector<std::string>{"ctx.CATProduct"});
  unsigned char unresolved = 0;
  cache.hasLinkedUnresolvedDoc(file.c_str(), unresolved);
  EXPECT_TRUE(unresolved);
  EXPECT_EQ(count(xmlJournal(), "file [" + file + "] has unresolved context"), 1);
  // The context is top.CATProduct although ctx.CATPart stands before it in the list, and the
  // unresolved ctx.CATProduct is not taken for it.
  EXPECT_EQ(value(&RQ3CAACache::getExistingMMLAssyContextDocName, file), "top.CATProduct");

  // A document without directory has its linked documents in the directory asked for.
  rq3test::writeFile(win::hostPath(staging() + "Seed.CATProduct.dat"),
                     tagged("<LinkedDocs>\nMML:part.CATPart\nmml:low.CATPart\n</LinkedDocs>\n"));
  // The side file is found in the staging directory for a name without a directory even though no
  // document is passed.
  cache.addDocument("Seed.CATProduct", nullptr);
  EXPECT_EQ(files(&RQ3CAACache::getLinkedMMLDoc, "Seed.CATProduct", stage),
            std::vector<std::string>{"C:\\stage\\part.CATPart"});  // the kind word's case counts
  // The answer still holds yes from the first file, so the call has to write its no.
  cache.hasLinkedUnresolvedDoc("Seed.CATProduct", unresolved);
  EXPECT_FALSE(unresolved);
  EXPECT_EQ(value(&RQ3CAACache::getExistingMMLAssyContextDocName, "Seed.CATProduct"), "");
}

// A share or device location the side file names is given as it stands,
// whichever getter completes it, so that the searches tell it for one: the
// staging folder never goes in front of it.
TEST_F(RQ3CAACacheTest, ShareAndDeviceLocationsAreNotCompleted) {
  // A share written with backslashes, a share written with slashes and two device forms. Each is
  // doubled here for the compiler, so the first starts with two backslashes in the file.
  const std::vector<std::string> remote = {"\\\\server\\share\\Far.CATPart", "//host/share/Far.CATPart",
                                           "\\??\\C:\\Dev.CATPart", "\\\\?\\C:\\Long.CATPart"};
  std::string linked = "<LinkedDocs>\nnear.CATPart\n", tables = "<DT_Files>\n";
  for (const std::string& r : remote) {
    // Each location is listed three times, bare and under two kinds, so that every getter meets it
    // in the form it handles.
    linked += r + "\nMML:" + r + "\nMMLAssy:" + r + "\n";
    tables += r + "\n";
  }
  rq3test::writeFile(at("Top.CATProduct.dat"), tagged(linked + "</LinkedDocs>\n" + tables + "</DT_Files>\n"));
  const std::string file = at("Top.CATProduct");
  cache.addDocument(file.c_str(), nullptr);
  const std::string stage = "C:\\stage";
  // The getter that keeps the kind word sees "MML:" in front of a location and not the location
  // itself, so it completes those entries. The bare ones stay as they are.
  std::vector<std::string> all{"C:\\stage\\near.CATPart"};
  for (const std::string& r : remote)
    all.insert(all.end(), {r, "C:\\stage\\MML:" + r, "C:\\stage\\MMLAssy:" + r});
  EXPECT_EQ(files(&RQ3CAACache::getLinkedDoc, file, stage), all);
  // With the kind cut off, the location stands at the front and is left alone. The near document
  // has no kind and is missing from this list and the next.
  EXPECT_EQ(files(&RQ3CAACache::getLinkedMMLDoc, file, stage), remote);
  EXPECT_EQ(files(&RQ3CAACache::getLinkedMMLAssyDoc, file, stage), remote);
  EXPECT_EQ(files(&RQ3CAACache::getDesignTableFiles, file, stage), remote);
}

// A file's tags are looked for again and again, in turns over many files and
// more tags than a file keeps the answers of: each asks its own file, and a
// name given by another text of the same tag is the same tag.
TEST_F(RQ3CAACacheTest, TagsAskedInTurnsOverManyFilesAnswerEachFilesValues) {
  catmodel::SessionBuilder b(cad());
  // More tags than a file keeps the answers of; the last is in no file.
  const std::vector<std::string> tags = {"<ItemRevUID>",    "<DatasetUID>",   "<NamedRefUID>", "<LoadType>",
                                         "<Configuration>", "<LinkedDocs>",   "<DT_Files>",    "<DT_Sheets>",
                                         "<DT_Cfgs>",       "<DT_CfgCksums>", "<Missing>"};
  std::vector<std::string> names;
  for (int file = 0; file < 3; ++file) {
    // Each value names its file and its tag by number: file 1 holds "1-2" under <NamedRefUID>. An
    // answer kept for the wrong file or tag therefore shows where it came from. Single entries are
    // used so that the list elements also answer as one line.
    std::string body;
    // The last tag is not in the file.
    for (size_t t = 0; t + 1 < tags.size(); ++t)
      body +=
          tags[t] + "\n" + std::to_string(file) + "-" + std::to_string(t) + "\n</" + tags[t].substr(1) + "\n";
    // Two entries make this a list. It is asked for between the single lines, so list answers and
    // text answers take turns as well.
    body += "<CORSkippedOcc>\nA\nB\n</CORSkippedOcc>\n";
    auto& part = b.part("P" + std::to_string(file) + ".CATPart").sideFile(tagged(body));
    names.push_back(part.storageName());
  }
  b.build();
  for (const std::string& name : names) cache.addDocument(name.c_str(), nullptr);
  // The first round looks everything up, and the later ones ask again after all the other tags and
  // files had their turn. With the files innermost, each step goes on to another file.
  for (int round = 0; round < 3; ++round)
    for (size_t t = 0; t < tags.size(); ++t)
      for (size_t file = 0; file < names.size(); ++file) {
        const std::string expected =
            t + 1 < tags.size() ? std::to_string(file) + "-" + std::to_string(t) : std::string();
        EXPECT_EQ(line(names[file], tags[t]), expected) << names[file] << " " << tags[t];
        EXPECT_EQ(line(names[file], std::string(tags[t])), expected);
        EXPECT_EQ(list(&RQ3CAACache::getSkippedOccList, names[file]), (std::vector<std::string>{"A", "B"}));
      }
  // The answers go with a file's new name, and stay its own.
  cache.setNewFullFileName(names[0].c_str(), "C:\\stage\\P0.CATPart");
  // Nothing was written at the new name, so the value can come from nowhere but the moved entry.
  EXPECT_EQ(line("C:\\stage\\P0.CATPart", "<ItemRevUID>"), "0-0");
  EXPECT_EQ(line(names[1], "<ItemRevUID>"), "1-0");
  EXPECT_EQ(line(names[0], "<ItemRevUID>"), "");
}

// The names are equally long and differ in their first four letters alone. A lookup that compared
// no more than the length and the ending would mix them up.
TEST_F(RQ3CAACacheTest, NamesOfOneLengthThatEndAlikeKeepTheirOwnEntries) {
  catmodel::SessionBuilder b(cad());
  const std::vector<std::string> names = {"Left_Bracket_Assembly.CATPart", "Rght_Bracket_Assembly.CATPart",
                                          "Mid0_Bracket_Assembly.CATPart"};
  std::vector<std::string> files;
  for (size_t i = 0; i < names.size(); ++i)
    files.push_back(
        b.part(names[i]).sideFile(tagged("<ItemRevUID>\nIR-" + std::to_string(i) + "\n")).storageName());
  b.build();
  for (const std::string& file : files) cache.addDocument(file.c_str(), nullptr);
  // The second round asks each name again after the others, when an answer kept from the last
  // lookup would be the wrong one.
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < files.size(); ++i)
      EXPECT_EQ(value(&RQ3CAACache::getItemRevUID, files[i]), "IR-" + std::to_string(i)) << files[i];
  // This name has the same length and ending but was never added, so it must not be answered by
  // one of its neighbours.
  EXPECT_FALSE(cache.isInCache(at("Rear_Bracket_Assembly.CATPart").c_str()));
}

// The walks pass one shared text of a name again and again: asked again once
// its file took another name, it finds nothing, as any other text of it.
TEST_F(RQ3CAACacheTest, ANameHeldAsOneTextFindsNothingOnceItsFileMoved) {
  catmodel::SessionBuilder b(cad());
  auto& part = b.part("Bracket.CATPart").sideFile(tagged("<ItemRevUID>\nIR-1\n"));
  auto& other = b.part("Other.CATPart").sideFile(tagged("<ItemRevUID>\nIR-2\n"));
  b.build();
  // The other tests make a new text for each call. Here the same objects are passed again, so that
  // anything the cache remembers about a text is put to use.
  const CATUnicodeString oldName(part.storageName().c_str()), otherName(other.storageName().c_str());
  const CATUnicodeString newName("C:\\stage\\Bracket.CATPart");
  cache.addDocument(oldName, nullptr);
  cache.addDocument(otherName, nullptr);
  CATUnicodeString uid;
  for (const CATUnicodeString* name : {&oldName, &otherName, &oldName, &otherName})
    cache.getItemRevUID(*name, uid);
  cache.setNewFullFileName(oldName, newName);
  cache.getItemRevUID(otherName, uid);
  EXPECT_EQ(std::string(uid.CastToCharPtr()), "IR-2");
  EXPECT_FALSE(cache.isInCache(oldName));
  // The text still holds IR-2 from the question before, so the empty answer has to be written.
  cache.getItemRevUID(oldName, uid);
  EXPECT_EQ(std::string(uid.CastToCharPtr()), "");
  cache.getItemRevUID(newName, uid);
  EXPECT_EQ(std::string(uid.CastToCharPtr()), "IR-1");
}

TEST_F(RQ3CAACacheTest, ASavedDocumentMovesItsEntriesToItsNewName) {
  catmodel::SessionBuilder b(cad());
  auto& part =
      b.part("Bracket.CATPart").lastWritten(kDelivered).sideFile(deliveredAt(kDate) + "<ItemRevUID>\nIR-1\n");
  auto& taken = b.part("Taken.CATPart").sideFile(tagged("<ItemRevUID>\nIR-T\n"));
  b.build();
  const std::string oldName = part.storageName(), newName = "C:\\stage\\Bracket.CATPart";
  cache.addDocument(oldName.c_str(), b.document(part));
  // Moving an entry onto its own name must leave it in place; dropping the old name after the move
  // would lose it.
  cache.setNewFullFileName(oldName.c_str(), oldName.c_str());  // the same name: nothing moves
  EXPECT_TRUE(cache.isInCache(oldName.c_str()));
  cache.setNewFullFileName(oldName.c_str(), newName.c_str());
  EXPECT_FALSE(cache.isInCache(oldName.c_str()));
  EXPECT_EQ(value(&RQ3CAACache::getItemRevUID, newName), "IR-1");
  // No file was written at the new name, so this status is the one found when the document was
  // added. It moves with the entry and is not worked out anew.
  EXPECT_EQ(status(newName), MODIFIED_FLAG_NOT_MODIFIED);
  EXPECT_EQ(status(oldName), MODIFIED_FLAG_NEW);
  EnumModifiedFlag flag;
  CATDocument* recorded = nullptr;
  cache.getModifiedStatus(newName.c_str(), flag, recorded);
  EXPECT_EQ(recorded, b.document(part));
  // A new name with entries of its own keeps them; the old ones are dropped.
  cache.addDocument(taken.storageName().c_str(), nullptr);
  // Values, status and document are settled one by one: the target keeps what it has, and gets
  // from the moved entry what it lacks. The old name is gone either way.
  cache.setNewFullFileName(newName.c_str(), taken.storageName().c_str());
  EXPECT_FALSE(cache.isInCache(newName.c_str()));
  EXPECT_EQ(value(&RQ3CAACache::getItemRevUID, taken.storageName()), "IR-T");
  cache.getModifiedStatus(taken.storageName().c_str(), flag, recorded);
  EXPECT_EQ(recorded, b.document(part));  // it had no document: the moved one is taken
  EXPECT_EQ(flag, MODIFIED_FLAG_NEW);     // it had a status: kept
  // Releasing empties the cache. Names asked for afterwards answer like names never added, and the
  // status falls back to new.
  EXPECT_EQ(cache.release(), S_OK);
  EXPECT_FALSE(cache.isInCache(taken.storageName().c_str()));
  EXPECT_EQ(status(taken.storageName()), MODIFIED_FLAG_NEW);
}

}  // namespace
