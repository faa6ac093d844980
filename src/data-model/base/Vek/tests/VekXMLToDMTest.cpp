// Reading the companion's answer back: a model written by the writer, the
// answer the companion gives to it (a golden file each), read into the same
// session and checked property by property on the objects the handles name.
#include <filesystem>
#include <string>
#include <vector>

#include "CompanionDescription.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekPliesGroup.h"
#include "RQ3CAAVekPly.h"
#include "RQ3CAAVekSequence.h"
#include "RQ3CAAVekStacking.h"
#include "RQ3CAAVekWorkSpace.h"
#include "RQ3Support.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekFile.h"
#include "TYPVectorPVekLink.h"
#include "VekDescTestWorld.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekLink.h"
#include "VekXMLToDM.h"

namespace {

class VekXMLToDMTest : public VekDescTestWorld {
 protected:
  static std::string handle(const void* component) { return win::pointerText(component); }

  // Top holds Bolt.1 and Bolt.2 of the part P-1.
  struct Assembly {
    VekDescWorkSpace* top = nullptr;
    VekItem* topItem = nullptr;
    RQ3CAAVekDocument* topDocument = nullptr;
    VekItem* boltItem = nullptr;
    RQ3CAAVekDocument* boltDocument = nullptr;
    VekAbsoluteOccurrence* bolt1 = nullptr;
    RQ3CAAVekAbsoluteOccurrence* bolt2 = nullptr;
  };
  Assembly assembly() {
    Assembly a;
    a.topItem = item("TOP", "TOP", "REV-TOP");
    a.topDocument = document(a.topItem, "C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT, "DST-TOP");
    a.top = workSpace(a.topItem, a.topDocument, 1, true);
    a.top->addIntegerProperty("Modified_Flag", 1);
    a.boltItem = item("BOLT", "P-1", "REV-BOLT");
    a.boltDocument = document(a.boltItem, "C:\\cad\\Bolt.CATPart", DOCUMENT_TYPE_CATPART, "DST-BOLT");
    a.bolt1 = occurrence(a.top, "Bolt.1", a.boltItem, 1);
    a.bolt1->addIntegerProperty("Modified_Flag", 1);
    matrix(a.bolt1->getLinkedRelativeOccurrence(), "RelativeMatrix",
           {1, 0, 0, 0, 1, 0, 0, 0, 1, 10.5, 0, 0, 7, 7, 7, 1});
    a.bolt2 = catiaOccurrence(a.top, "Bolt.2", a.boltItem, 2);
    a.bolt2->addIntegerProperty("Modified_Flag", 1);
    return a;
  }

  // The answer where the reader finds it, after its comparison with the golden file.
  void answer(const std::string& text, const std::string& golden = std::string()) {
    if (!golden.empty()) expectGolden(text, golden);
    rq3test::writeFile(descPath(), text);
  }
  void read() {
    VekXMLToDM reader(descPath().c_str());
    reader.execute(session());
  }
  void readOptions() {
    VekXMLToDM reader(descPath().c_str());
    reader.readOptions(session());
  }
  // The read of save phase 3.
  static void phase3() { PROCManager::getInstance()->setAsPhasePhase3(); }

  static std::string text(VekComponent* component, const char* name) {
    return component->getStringProperty(name).ConvertToUTF8();
  }
  int journalled(const std::string& line) const { return count(xmlJournal(), line); }

  // The text with the first occurrence of `from` replaced.
  static std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  }
  // An item of the CATIA side, whose documents count as primary.
  VekItem* catiaItem(const std::string& uid, const std::string& partNumber) {
    auto* made = new RQ3CAAVekItem;
    made->set_UID(uid.c_str());
    made->addStringProperty("Part_Number", partNumber.c_str());
    session()->addSessionItem(made);
    return made;
  }
};

TEST_F(VekXMLToDMTest, TheAnswerOfASaveComesBackOnTheObjectsOfItsHandles) {
  Assembly a = assembly();
  save(1);
  const std::string longValue(2000, 'n');
  companion::DescriptionAnswer reply(written());
  reply.value(handle(a.top), "Item_ID", "ITM-TOP")
      .value(handle(a.top), "ItemRev_ID", "A")
      .value(handle(a.top), "File_Name", "TOP_A.CATProduct")
      .value(handle(a.top), "Old_File_Name", "Top.CATProduct")
      .value(handle(a.top), "File_Version", "A.1")
      .value(handle(a.top), "DST_UID", "DST-TOP-2")
      .value(handle(a.top), "Update_Flag", "2")
      .value(handle(a.top), "Check_Action", "1")
      .value(handle(a.top), "Synchronize_Flag", "1")
      .value(handle(a.top), "Nomenclature", longValue)
      // Both occurrences of the part: the document keeps the first flag, the
      // item its part number from before the answer.
      .value(handle(a.bolt1), "Update_Flag", "3")
      .value(handle(a.bolt1), "Part_Number", "P-2")
      .value(handle(a.bolt1), "Occ_UID", "OCC-1")
      .value(handle(a.bolt1), "Occ_CreatedFlag", "1")
      .value(handle(a.bolt1), "Inst_Description", "first bolt")
      .value(handle(a.bolt1), "Matrix", "1 0 0 0 1 0 0 0 1 20.5 0 -3")
      .value(handle(a.bolt2), "Update_Flag", "5")
      .value(handle(a.bolt2), "Part_Number", "P-2")
      .value(handle(a.bolt2), "Occ_UID", "OCC-2")
      .value(handle(a.bolt2), "Date_Last_Modification", "1709635327");
  answer(reply.text(), "answer-save.xml");
  phase3();
  read();

  VekFile* topFile = a.top->getFile();
  const struct {
    VekComponent* object;
    const char* name;
    std::string value;
  } texts[] = {
      {a.topItem, "Item_ID", "ITM-TOP"},
      {a.topItem, "ItemRev_ID", "A"},
      {a.topItem, "Nomenclature", longValue},
      {a.topDocument, "ShortFileName", "TOP_A.CATProduct"},
      {a.topDocument, "Doc_Old_File_Name", "Top.CATProduct"},
      {a.topDocument, "DST_UID", "DST-TOP-2"},
      {topFile, "File_Name", "TOP_A.CATProduct"},
      {topFile, "Old_File_Name", "Top.CATProduct"},
      {topFile, "File_Version", "A.1"},
      {a.boltItem, "Part_Number", "P-2"},
      {a.boltItem, "Old_Part_Number", "P-1"},
      {a.bolt1, "Occ_UID", "OCC-1"},
      {a.bolt1, "Inst_Description", "first bolt"},
      {a.bolt2, "Occ_UID", "OCC-2"},
      {a.boltDocument, "Date_Last_Modification", "1709635327"},
  };
  for (const auto& t : texts) EXPECT_EQ(text(t.object, t.name), t.value) << t.name;
  EXPECT_EQ(a.topDocument->getIntegerProperty("Update_Flag"), 2);
  EXPECT_EQ(a.topDocument->getIntegerProperty("Check_Action"), 1);
  EXPECT_EQ(a.topDocument->getIntegerProperty("Synchronize_Flag"), 1);
  EXPECT_EQ(a.boltDocument->getIntegerProperty("Update_Flag"), 3);
  EXPECT_TRUE(a.boltDocument->getBooleanProperty("Already_treated"));
  EXPECT_TRUE(a.bolt1->getBooleanProperty("Occ_CreatedFlag"));
  EXPECT_FALSE(a.bolt2->getBooleanProperty("Occ_CreatedFlag"));
  // The matrix takes the twelve numbers and keeps its last four.
  const double* placed = a.bolt1->getLinkedRelativeOccurrence()->getMatrixProperty("RelativeMatrix");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(std::vector<double>(placed, placed + 16),
            (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1, 20.5, 0, -3, 7, 7, 7, 1}));
  // The active work space stages into the files directory.
  EXPECT_EQ(session()->getStagingPath(), ENVManager::getInstance()->getFilesDirectory());
  EXPECT_EQ(journalled("ERROR : p_abs is NULL"), 0);
}

// The answer's lines are those the text-mode read gives: CR LF or LF ends a
// line, a lone CR stays in its line, a Ctrl-Z ends the text, and a last line
// needs no line end; a line is read whole however long.
TEST_F(VekXMLToDMTest, TheAnswerIsReadAsItsTextModeReadGivesIt) {
  Assembly a = assembly();
  save(1);
  companion::DescriptionAnswer reply(written());
  reply.value(handle(a.bolt1), "Inst_Description", "first bolt")
      .value(handle(a.bolt1), "Occ_UID", "OCC-1")
      .value(handle(a.bolt2), "Occ_UID", "OCC-2");
  const std::string whole = reply.text();
  std::string lineFeeds;
  for (char c : whole)
    if (c != '\r') lineFeeds += c;
  const std::string longValue(300000, 'v');
  const struct {
    const char* name;
    std::string text;
    std::string description;
    std::string secondUid;
    bool read;
  } cases[] = {
      {"as written", whole, "first bolt", "OCC-2", true},
      {"line feeds only", lineFeeds, "first bolt", "OCC-2", true},
      {"no line end after the last line", whole.substr(0, whole.size() - 2), "first bolt", "OCC-2", true},
      {"a lone CR in a value", replaced(whole, "first bolt\r\n", "first\rbolt\r\n"), "first\rbolt", "OCC-2",
       true},
      {"a Ctrl-Z inside the last element",
       replaced(whole, "OCC-2\r\n",
                "\x1a"
                "OCC-2\r\n"),
       "first bolt", "", false},
      {"a value longer than any block", replaced(whole, "first bolt\r\n", longValue + "\r\n"), longValue,
       "OCC-2", true},
  };
  for (const auto& c : cases) {
    for (VekAbsoluteOccurrence* bolt : {a.bolt1, static_cast<VekAbsoluteOccurrence*>(a.bolt2)}) {
      bolt->addStringProperty("Inst_Description", "");
      bolt->addStringProperty("Occ_UID", "");
    }
    answer(c.text);
    phase3();
    VekXMLToDM reader(descPath().c_str());
    reader.execute(session());
    EXPECT_EQ(reader.isRead(), c.read) << c.name;
    EXPECT_EQ(text(a.bolt1, "Inst_Description"), c.description) << c.name;
    EXPECT_EQ(text(a.bolt1, "Occ_UID"), "OCC-1") << c.name;
    EXPECT_EQ(text(a.bolt2, "Occ_UID"), c.secondUid) << c.name;
  }
}

// Each tag of an element is read for itself: of a tag met twice the first
// value counts, a value of several lines is read whole, and tags the reader
// has not met before, however many, stand beside the known ones.
TEST_F(VekXMLToDMTest, EachTagOfAnElementIsReadWhateverTheOthers) {
  Assembly a = assembly();
  save(1);
  companion::DescriptionAnswer reply(written());
  for (VekComponent* bolt : {static_cast<VekComponent*>(a.bolt1), static_cast<VekComponent*>(a.bolt2)}) {
    for (int i = 0; i < 700; ++i) reply.value(handle(bolt), "Extra_" + std::to_string(i), "x");
    reply.value(handle(bolt), "Inst_Description", "described")
        .block(handle(bolt), "Mapping_Inst",
               {"<NBElements>", "2", "</NBElements>", "<Attribut>", "key", "</Attribut>", "<Attribut>",
                bolt == a.bolt1 ? "one" : "two", "</Attribut>"})
        .value(handle(bolt), "Occ_UID", bolt == a.bolt1 ? "OCC-1" : "OCC-2");
  }
  std::string text = reply.text();
  text = replaced(text, "<Occ_UID>\r\nOCC-1\r\n</Occ_UID>\r\n",
                  "<Occ_UID>\r\nOCC-1\r\n</Occ_UID>\r\n<Occ_UID>\r\nOCC-LATE\r\n</Occ_UID>\r\n");
  text = replaced(text, "described\r\n", "first line\r\n\r\nlast line\r\n");
  answer(text);
  phase3();
  read();
  EXPECT_EQ(this->text(a.bolt1, "Occ_UID"), "OCC-1");
  EXPECT_EQ(this->text(a.bolt2, "Occ_UID"), "OCC-2");
  EXPECT_EQ(this->text(a.bolt1, "Inst_Description"), "first line\n\nlast line");
  EXPECT_EQ(this->text(a.bolt2, "Inst_Description"), "described");
  const struct {
    VekAbsoluteOccurrence* bolt;
    const char* value;
  } mappings[] = {{a.bolt1, "one"}, {a.bolt2, "two"}};
  for (const auto& m : mappings) {
    TYPVectorCATUnicodeString* pairs =
        m.bolt->getLinkedRelativeOccurrence()->getDynamicProperty("Mapping_Inst_Cor");
    ASSERT_NE(pairs, nullptr) << m.value;
    ASSERT_EQ(pairs->size(), 2) << m.value;
    EXPECT_EQ((*pairs)[0], "key") << m.value;
    EXPECT_EQ((*pairs)[1], m.value) << m.value;
  }
}

// A mapping block's pairs come from the lines read with its element, wherever
// the block stands among the element's tags: of two blocks of one tag the
// first counts, and a count beyond the block's pairs applies those there are.
TEST_F(VekXMLToDMTest, AMappingBlockIsAppliedWhereverItStandsInItsElement) {
  Assembly a = assembly();
  save(1);
  auto pairs = [](const std::vector<std::string>& words, int count) {
    std::vector<std::string> lines = {"<NBElements>", std::to_string(count), "</NBElements>"};
    for (const std::string& word : words) lines.insert(lines.end(), {"<Attribut>", word, "</Attribut>"});
    return lines;
  };
  companion::DescriptionAnswer reply(written());
  reply.block(handle(a.top), "Mapping_Attribut", pairs({"Material", "Steel"}, 2))
      .value(handle(a.top), "File_Name", "TOP_A.CATProduct")
      .block(handle(a.bolt1), "Mapping_Inst", pairs({"key", "one", "other", "two"}, 4))
      .value(handle(a.bolt1), "Inst_Description", "after the block")
      .value(handle(a.bolt2), "Inst_Description", "before the block")
      .block(handle(a.bolt2), "Mapping_Inst", pairs({"key", "three"}, 6));
  // A second block of the tag after bolt 1's first.
  const std::string text = replaced(reply.text(), "<Inst_Description>\r\nafter the block",
                                    "<Mapping_Inst>\r\n<NBElements>\r\n2\r\n</NBElements>\r\n<Attribut>\r\n"
                                    "late\r\n</Attribut>\r\n<Attribut>\r\nlate\r\n</Attribut>\r\n"
                                    "</Mapping_Inst>\r\n<Inst_Description>\r\nafter the block");
  answer(text);
  phase3();
  read();

  EXPECT_EQ(this->text(a.top->getFile(), "File_Name"), "TOP_A.CATProduct");
  EXPECT_EQ(this->text(a.bolt1, "Inst_Description"), "after the block");
  EXPECT_EQ(this->text(a.bolt2, "Inst_Description"), "before the block");
  const struct {
    VekComponent* object;
    const char* property;
    std::vector<std::string> pairs;
  } mappings[] = {
      {a.topDocument, "Mapping_Attribut", {"Material", "Steel"}},
      {a.bolt1->getLinkedRelativeOccurrence(), "Mapping_Inst_Cor", {"key", "one", "other", "two"}},
      {a.bolt2->getLinkedRelativeOccurrence(), "Mapping_Inst_Cor", {"key", "three"}},
  };
  for (const auto& m : mappings) {
    TYPVectorCATUnicodeString* read = m.object->getDynamicProperty(m.property);
    ASSERT_NE(read, nullptr) << m.pairs[1];
    std::vector<std::string> found;
    for (int i = 0; i < read->size(); ++i) found.push_back((*read)[i].ConvertToUTF8());
    EXPECT_EQ(found, m.pairs);
  }
  EXPECT_EQ(journalled("Mapping Attribut: [Material] = [Steel]"), 1);
}

// The options block may stand before or after the element count; a file
// without options is read all the same. Every option becomes a session
// boolean: true for the value 1 only.
TEST_F(VekXMLToDMTest, TheOptionsStandBeforeOrAfterTheCount) {
  Assembly a = assembly();
  save(1);
  companion::DescriptionAnswer reply(written());
  reply.option("MgtHideShow", "1").option("SaveDesignTables", "2").value(handle(a.bolt1), "Occ_UID", "OCC-1");
  const std::string before = reply.text();
  const size_t from = before.find("<Options>\r\n");
  const size_t to = before.find("</Options>\r\n") + 12;
  const std::string options = before.substr(from, to - from);
  std::string after = before;
  after.erase(from, to - from);
  std::string none = after;
  after = replaced(after, "</NBElements>\r\n", "</NBElements>\r\n" + options);
  const struct {
    const char* what;
    std::string text;
    bool options;
  } cases[] = {{"before the count", before, true}, {"after the count", after, true}, {"none", none, false}};
  for (const auto& c : cases) {
    session()->addBooleanProperty("MgtHideShow", 0);
    session()->addBooleanProperty("SaveDesignTables", 1);
    session()->addBooleanProperty("CATIAEnvironment", 1);
    a.bolt1->addStringProperty("Occ_UID", "");
    answer(c.text);
    read();
    EXPECT_EQ(session()->getBooleanProperty("MgtHideShow"), c.options) << c.what;
    EXPECT_EQ(session()->getBooleanProperty("SaveDesignTables"), !c.options) << c.what;
    EXPECT_EQ(session()->getBooleanProperty("CATIAEnvironment"), !c.options) << c.what;
    EXPECT_EQ(text(a.bolt1, "Occ_UID"), "OCC-1") << c.what;
  }
}

// A handle is only ever looked up among those the session issued: a number it
// did not issue, an empty one, or those of the session before (whose objects
// may even stand at the same addresses now) apply nothing and make nothing.
TEST_F(VekXMLToDMTest, AHandleTheSessionDidNotIssueAppliesNothing) {
  const struct {
    const char* what;
    const char* handle;  // every element's; null: the session's before
  } cases[] = {
      {"a number never issued", "00000000DEADBEEF"}, {"an empty handle", ""}, {"another session's", nullptr}};
  for (const auto& c : cases) {
    renewSession();
    Assembly a = assembly();
    save(1);
    companion::DescriptionAnswer reply(written());
    std::vector<std::string> handles = reply.handles();
    for (const std::string& h : handles) reply.value(h, "Part_Number", "P-9").value(h, "Occ_UID", "OCC-9");
    std::string answered = reply.text();
    if (c.handle) {
      for (const std::string& h : handles)
        answered = replaced(answered, "<POINTER_ADDRESS>\r\n" + h + "\r\n",
                            std::string("<POINTER_ADDRESS>\r\n") + c.handle + "\r\n");
    } else {
      renewSession();
      a = assembly();
    }
    answer(answered);
    const int before = journalled("ERROR : p_abs is NULL. The desc file is not correctly filled.");
    const int workSpaces = session()->getWorkSpaceCount();
    phase3();
    read();
    EXPECT_EQ(journalled("ERROR : p_abs is NULL. The desc file is not correctly filled.") - before, 3)
        << c.what;
    EXPECT_EQ(session()->getWorkSpaceCount(), workSpaces) << c.what;
    EXPECT_EQ(text(a.boltItem, "Part_Number"), "P-1") << c.what;
    EXPECT_EQ(text(a.topItem, "Part_Number"), "TOP") << c.what;
    EXPECT_EQ(text(a.bolt1, "Occ_UID"), "") << c.what;
  }
}

// Whatever the count says, the read ends with the file or at "</DESCFILE>",
// keeping what it read.
TEST_F(VekXMLToDMTest, ATruncatedAnswerKeepsWhatWasRead) {
  Assembly a = assembly();
  save(1);
  companion::DescriptionAnswer reply(written());
  reply.value(handle(a.top), "Item_ID", "ITM-TOP")
      .value(handle(a.bolt1), "Occ_UID", "OCC-1")
      .value(handle(a.bolt2), "Occ_UID", "OCC-2");
  const std::string whole = reply.text();
  const struct {
    const char* what;
    std::string text;
    const char* bolt2;
    std::string message;
  } cases[] = {
      {"a count above the elements",
       replaced(whole, "<NBElements>\r\n3\r\n", "<NBElements>\r\n2000000000\r\n"), "OCC-2",
       "3 of 2000000000 elements read"},
      {"cut inside an element", whole.substr(0, whole.find("OCC-1\r\n") + 7), "", "2 of 3 elements read"},
  };
  for (const auto& c : cases) {
    a.topItem->addStringProperty("Item_ID", "");
    a.bolt1->addStringProperty("Occ_UID", "");
    a.bolt2->addStringProperty("Occ_UID", "");
    answer(c.text);
    read();
    EXPECT_EQ(text(a.topItem, "Item_ID"), "ITM-TOP") << c.what;
    EXPECT_EQ(text(a.bolt1, "Occ_UID"), "OCC-1") << c.what;
    EXPECT_EQ(text(a.bolt2, "Occ_UID"), c.bolt2) << c.what;
    EXPECT_EQ(journalled("Unexpected end of desc.xml file " + descPath() + ": " + c.message), 1) << c.what;
  }
}

// After the read the reader tells whether it could read the file at all, and
// how many of the session's objects the answer gave a file name: a caller
// never acts on an answer it could not read or that names nothing of its own.
TEST_F(VekXMLToDMTest, TheReaderTellsWhetherTheAnswerCouldBeReadAndWhatItNamed) {
  assembly();
  save(1);
  companion::DescriptionAnswer reply(written());
  const std::vector<std::string> handles = reply.handles();
  ASSERT_EQ(handles.size(), 3u);
  for (const std::string& h : handles) reply.value(h, "File_Name", "NEW-" + h + ".CATPart");
  const std::string whole = reply.text();
  for (const std::string& h : handles) reply.value(h, "File_Name", "");
  const std::string unnamed = reply.text();
  std::string foreign = whole;
  for (const std::string& h : handles)
    foreign =
        replaced(foreign, "<POINTER_ADDRESS>\r\n" + h + "\r\n", "<POINTER_ADDRESS>\r\n00000000DEADBEEF\r\n");
  const std::string garbage("\x89PNG\r\n\x1a\n\0\xff\xfe<DESCFILE\r\n\x01\x02", 20);
  // The file as a case leaves it: "-" none, "/" a folder in its place.
  const auto place = [this](const std::string& text) {
    std::filesystem::remove_all(descPath());
    if (text == "/") {
      std::filesystem::create_directories(descPath());
    } else if (text != "-") {
      rq3test::writeFile(descPath(), text);
    }
  };

  const struct {
    const char* what;
    std::string text;  // "-": no file; "/": a folder in its place
    bool read;
    int named;
  } cases[] = {
      {"the whole answer", whole, true, 3},
      {"no element given a file name", unnamed, true, 0},
      {"the handles of another save", foreign, true, 0},
      {"cut inside the last element", whole.substr(0, whole.rfind("</Item_Info>")), false, 3},
      {"cut half way", whole.substr(0, whole.size() / 2), false, -1},
      {"a count above the elements", replaced(whole, "<NBElements>\r\n3\r\n", "<NBElements>\r\n4\r\n"), false,
       3},
      {"empty", "", false, 0},
      {"random bytes", garbage, false, 0},
      {"missing", "-", false, 0},
      {"a folder in its place", "/", false, 0},
  };
  for (const auto& c : cases) {
    place(c.text);
    phase3();
    VekXMLToDM reader(descPath().c_str());
    EXPECT_FALSE(reader.isRead()) << "before the read";
    reader.execute(session());
    EXPECT_EQ(reader.isRead(), c.read) << c.what;
    if (c.named >= 0) {
      EXPECT_EQ(reader.documentsNamed(), c.named) << c.what;
    }
  }

  // Save phase 2 reads the same file for its options.
  const struct {
    const char* what;
    std::string text;
    bool read;
  } options[] = {{"the whole answer", whole, true},
                 {"cut half way", whole.substr(0, whole.size() / 2), false},
                 {"an element without its block", replaced(whole, "<Item_Info>", "<Other_Info>"), false},
                 {"random bytes", garbage, false},
                 {"missing", "-", false},
                 {"a folder in its place", "/", false}};
  for (const auto& c : options) {
    place(c.text);
    VekXMLToDM reader(descPath().c_str());
    reader.readOptions(session());
    EXPECT_EQ(reader.isRead(), c.read) << c.what;
  }
}

// Save phase 2 reads the options and of each element the identities and flags.
TEST_F(VekXMLToDMTest, PhaseTwoReadsTheIdentitiesAndFlags) {
  Assembly a = assembly();
  save(2);
  companion::DescriptionAnswer reply(written());
  reply.option("Read_ActiveShapes", "1")
      .value(handle(a.top), "Item_ID", "ITM-TOP")
      .value(handle(a.top), "ItemRev_ID", "A")
      .value(handle(a.top), "Calcul_Flag", "1")
      .value(handle(a.bolt1), "Item_ID", "ITM-BOLT")
      .value(handle(a.bolt1), "ItemRev_ID", "B")
      .value(handle(a.bolt1), "Read_ActiveShapes", "1")
      .value(handle(a.bolt1), "ComputeGeo", "1")
      .value(handle(a.bolt1), "Update_Flag", "3")
      // Phase 2 keeps the last flag of a document.
      .value(handle(a.bolt2), "Item_ID", "ITM-BOLT")
      .value(handle(a.bolt2), "ItemRev_ID", "B")
      .value(handle(a.bolt2), "Update_Flag", "4");
  answer(reply.text(), "answer-phase2.xml");
  readOptions();
  EXPECT_TRUE(session()->getBooleanProperty("Read_ActiveShapes"));
  EXPECT_EQ(text(a.topItem, "Item_ID"), "ITM-TOP");
  EXPECT_EQ(text(a.topItem, "ItemRev_ID"), "A");
  EXPECT_EQ(text(a.boltItem, "Item_ID"), "ITM-BOLT");
  EXPECT_EQ(text(a.boltItem, "ItemRev_ID"), "B");
  EXPECT_TRUE(a.bolt1->getBooleanProperty("Read_ActiveShapes"));
  EXPECT_EQ(a.boltDocument->getIntegerProperty("Update_Flag"), 4);
  unsigned char status = 0;
  session()->getCalculGeometricStatus(status);
  EXPECT_EQ(status, 1);
  a.topDocument->getCalculGeometricStatus(status);
  EXPECT_EQ(status, 1);
  a.boltDocument->getComputeGeo(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(journalled("Impossible to read and update the Item/ItemRev"), 0);
}

// Save phase 2 takes of each element only the tags it looks up: every other
// tag is read past as the whole read passes it, whatever its lines look like,
// and of a tag met twice the first value counts.
TEST_F(VekXMLToDMTest, PhaseTwoTakesItsTagsWhateverTheOthersHold) {
  Assembly a = assembly();
  save(2);
  companion::DescriptionAnswer reply(written());
  reply.value(handle(a.bolt2), "Note", "<Item_ID>")
      .block(handle(a.bolt2), "Auxiliaries",
             {"<NBElements>", "1", "</NBElements>", "<Item_ID>", "AUX", "</Item_ID>", "</Note>"})
      .value(handle(a.bolt2), "ITEM_ID", "OTHER CASE")
      .value(handle(a.bolt2), "Item_ID", "ITM-BOLT")
      .value(handle(a.bolt2), "ItemRev_ID", "B")
      .value(handle(a.bolt2), "Update_Flag", "3")
      .value(handle(a.bolt1), "Item_ID", "ITM-1")
      .value(handle(a.bolt1), "ItemRev_ID", "B1")
      .value(handle(a.top), "Item_ID", "ITM-TOP")
      .value(handle(a.top), "ItemRev_ID", "A");
  std::string text =
      replaced(reply.text(), "<ItemRev_ID>\r\nB\r\n</ItemRev_ID>\r\n",
               "<ItemRev_ID>\r\nB\r\n</ItemRev_ID>\r\n<ItemRev_ID>\r\nLATE\r\n</ItemRev_ID>\r\n");
  text = replaced(text, "<Note>\r\n<Item_ID>\r\n</Note>\r\n",
                  "<Note>\r\n<Item_ID>\r\nsecond line\r\n</Item_ID>\r\n</Note>\r\n");
  answer(text);
  VekXMLToDM reader(descPath().c_str());
  reader.readOptions(session());
  EXPECT_TRUE(reader.isRead());
  EXPECT_EQ(this->text(a.boltItem, "Item_ID"), "ITM-BOLT");
  EXPECT_EQ(this->text(a.boltItem, "ItemRev_ID"), "B");
  EXPECT_EQ(a.boltDocument->getIntegerProperty("Update_Flag"), 3);
  EXPECT_EQ(this->text(a.topItem, "Item_ID"), "ITM-TOP");
  EXPECT_EQ(this->text(a.topItem, "ItemRev_ID"), "A");
  // The item's identity is the last element's, bolt 2's.
  EXPECT_EQ(journalled("Impossible to read and update the Item/ItemRev"), 0);
}

// The reader looks ahead for the next element's handle where the last step
// between handles puts it, to fetch its table entry early: each element still
// applies to what its own handle names, whatever stands at that place.
TEST_F(VekXMLToDMTest, PhaseTwoAppliesEachElementToItsOwnHandleWhateverFollows) {
  VekItem* topItem = item("TOP", "TOP", "REV-TOP");
  VekDescWorkSpace* top =
      workSpace(topItem, document(topItem, "C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT), 1, true);
  top->addIntegerProperty("Modified_Flag", 1);
  // Elements of one length: the look-ahead lands on the next handle.
  std::vector<VekItem*> items;
  std::vector<std::string> handles;
  for (int k = 1; k <= 6; ++k) {
    const std::string n = std::to_string(k);
    items.push_back(item("ITEM-" + n, "P-" + n, "REV-" + n));
    document(items.back(), "C:\\cad\\Part" + n + ".CATPart", DOCUMENT_TYPE_CATPART);
    VekAbsoluteOccurrence* placed = occurrence(top, "Part." + n, items.back(), k);
    placed->addIntegerProperty("Modified_Flag", 1);
    handles.push_back(handle(placed));
  }
  save(2);
  const std::string desc = written();
  const std::string third = "\r\n" + handles[2] + "\r\n";
  struct Case {
    const char* what;
    std::string from;
    std::string to;
    // Item_ID of the top item, then of items 1 to 6.
    std::vector<std::string> ids;
  };
  const std::vector<Case> cases = {
      {"as written", "", "", {"", "ITM-1", "ITM-2", "ITM-3", "ITM-4", "ITM-5", "ITM-6"}},
      {"a text the session did not issue",
       third,
       "\r\n0000000000000001\r\n",
       {"", "ITM-1", "ITM-2", "", "ITM-4", "ITM-5", "ITM-6"}},
      {"a text longer than a handle",
       third,
       "\r\n" + handles[2] + "00000\r\n",
       {"", "ITM-1", "ITM-2", "", "ITM-4", "ITM-5", "ITM-6"}},
      {"the handle before again",
       third,
       "\r\n" + handles[1] + "\r\n",
       {"", "ITM-1", "ITM-3", "", "ITM-4", "ITM-5", "ITM-6"}},
      {"the work space's handle",
       third,
       "\r\n" + handle(top) + "\r\n",
       {"ITM-3", "ITM-1", "ITM-2", "", "ITM-4", "ITM-5", "ITM-6"}},
      {"a handle's open line as a value",
       "<POINTER_ADDRESS>" + third,
       "<Note>\r\n<POINTER_ADDRESS>\r\n</Note>\r\n<POINTER_ADDRESS>" + third,
       {"", "ITM-1", "ITM-2", "ITM-3", "ITM-4", "ITM-5", "ITM-6"}},
      {"another element's handle line in a value",
       "<POINTER_ADDRESS>" + third,
       "<Note>\r\n<POINTER_ADDRESS>\r\n" + handles[5] + "\r\n</Note>\r\n<POINTER_ADDRESS>" + third,
       {"", "ITM-1", "ITM-2", "ITM-3", "ITM-4", "ITM-5", "ITM-6"}},
  };
  for (const Case& c : cases) {
    for (VekItem* each : items) each->addStringProperty("Item_ID", "");
    topItem->addStringProperty("Item_ID", "");
    companion::DescriptionAnswer reply(desc);
    for (int k = 0; k < 6; ++k)
      reply.value(handles[k], "Item_ID", "ITM-" + std::to_string(k + 1)).value(handles[k], "ItemRev_ID", "A");
    answer(c.from.empty() ? reply.text() : replaced(reply.text(), c.from, c.to));
    VekXMLToDM reader(descPath().c_str());
    reader.readOptions(session());
    EXPECT_TRUE(reader.isRead()) << c.what;
    std::vector<std::string> ids = {text(topItem, "Item_ID")};
    for (VekItem* each : items) ids.push_back(text(each, "Item_ID"));
    EXPECT_EQ(ids, c.ids) << c.what;
  }
}

// The lists of an answer back into the model: auxiliary files, secondaries,
// shape representations of the document and of its components, analysis,
// design-table and external files, composite plies.
TEST_F(VekXMLToDMTest, TheListsOfTheAnswerComeBackIntoTheModel) {
  setting(ENVManager::_ENVCteCATIA_MANAGE_COMPOSITE, "TRUE");
  VekItem* topItem = item("TOP", "TOP");
  RQ3CAAVekDocument* top = document(topItem, "C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT);
  VekDescWorkSpace* ws = workSpace(topItem, top, 1, true);
  ws->addIntegerProperty("Modified_Flag", 1);
  ws->addIntegerProperty("totalComponent", 1);
  pairs(ws, "AnalysisResult", {"C:\\r\\a.CATAnalysisResults", "1", "C:\\r\\b.CATAnalysisResults", "1"});
  pairs(ws, "AnalysisComputation", {"C:\\r\\run.CATAnalysisComputations", "1"});
  // A secondary part.
  RQ3CAAVekDocument* secondary = nullptr;
  top->addSecondaryPart(secondary);
  secondary->set_UID("C:\\cad\\Sec.CATPart");
  secondary->addStringProperty("ShortFileName", "Sec.CATPart");
  secondary->addStringProperty("spfilenametodisplay", "C:\\cad\\Sec.CATPart");
  secondary->addStringProperty("Part_Number", "SEC-1");
  session()->addSessionDocument(secondary);
  // Two alternate shapes of one name, case apart.
  VekDocument* light = top->addAlternateShapeRepresentation("Light", "C:\\cad\\Top_light.cgr");
  light->addStringProperty("ShortFileName", "Top_light.cgr");
  VekDocument* light2 = top->addAlternateShapeRepresentation("LIGHT", "C:\\cad\\Top_light2.cgr");
  light2->addStringProperty("ShortFileName", "Top_light2.cgr");
  // A component with two shapes that both answer to the name.
  auto* comp = new VekAbsoluteOccurrence("", "Comp1", ws);
  comp->addStringProperty("ComponentName", "Comp1");
  comp->addBooleanProperty("HasComponentShapeRep", 1);
  top->linkComponentAbsoluteOccurrence(comp);
  comp->addComponentShapeRepresentation("Box", "Comp1_box.cgr")
      ->addStringProperty("ShortFileName", "Comp1_box.cgr");
  comp->addComponentShapeRepresentation("box", "Comp1_box2.cgr")
      ->addStringProperty("ShortFileName", "Comp1_box2.cgr");
  // Two design tables.
  top->addDesignTable("DT1", "C:\\cad\\dt1.xls");
  top->addDesignTable("DT2", "C:\\cad\\dt2.xls");
  // Three external files.
  std::vector<RQ3CAAVekDocument*> externals;
  for (const char* name : {"n1.pdf", "n2.pdf", "n3.pdf"}) {
    auto* external = new RQ3CAAVekDocument;
    external->set_UID((std::string("C:\\cad\\") + name).c_str());
    external->addStringProperty("Doc_Old_File_Name", name);
    top->addExternalFileDocument(external);
    session()->addSessionDocument(external);
    externals.push_back(external);
  }
  // A composites part placed in Top.
  VekItem* boltItem = catiaItem("BOLT", "BOLT");
  RQ3CAAVekDocument* bolt = document(boltItem, "C:\\cad\\Bolt.CATPart", DOCUMENT_TYPE_CATPART);
  VekAbsoluteOccurrence* placed = occurrence(ws, "Bolt.1", boltItem, 1);
  placed->addIntegerProperty("Modified_Flag", 1);
  RQ3CAAVekStacking* stacking = nullptr;
  bolt->createStacking("Stacking.1", stacking);
  RQ3CAAVekPliesGroup* group = nullptr;
  stacking->createPliesGroup("PliesGroup.1", group);
  RQ3CAAVekSequence* sequence = nullptr;
  group->createSequence("Sequence.1", sequence);
  RQ3CAAVekPly* ply1 = nullptr;
  RQ3CAAVekPly* ply2 = nullptr;
  sequence->createPly("Ply.1", ply1);
  sequence->createPly("Ply.2", ply2);
  ply2->set3DRepresentationNewFileName("kept.model");

  // The external files listed against the order of the session's documents:
  // each entry still finds its own.
  std::vector<std::vector<std::string>> externalEntries;
  TYPVectorPVekDocument* all = session()->getAllVekDocuments();
  for (int i = 0; i < all->size(); ++i) {
    const std::string old = text((*all)[i], "Doc_Old_File_Name");
    if (!old.empty())
      externalEntries.insert(externalEntries.begin(), {"<Attribut>", old, "A_" + old, "</Attribut>"});
  }
  delete all;
  ASSERT_EQ(externalEntries.size(), 3u);

  save(1);
  companion::DescriptionAnswer reply(written());
  auto attribut = [](const std::string& value) {
    return std::vector<std::string>{"<Attribut>", value, "</Attribut>"};
  };
  auto counted = [&](int n, const std::vector<std::vector<std::string>>& entries) {
    std::vector<std::string> lines{"<NBElements>", std::to_string(n), "</NBElements>"};
    for (const auto& entry : entries) lines.insert(lines.end(), entry.begin(), entry.end());
    return lines;
  };
  reply
      .block(handle(ws), "Auxiliaries",
             counted(1, {{"<Attribut>", "CGM", "Top_A.cgm", "PDF", "Top_A.pdf", "</Attribut>"}}))
      // The companion's order of a secondary's lines; a second one for a file no link has.
      .block(handle(ws), "secondaries",
             counted(2, {{"<secondary>", "C:\\cad\\Sec.CATPart", "SEC-2_A.CATPart", "x", "SEC-2", "x", "1",
                          "4", "</secondary>"},
                         {"<secondary>", "C:\\cad\\Other.CATPart", "O.CATPart", "x", "O", "x", "1", "8",
                          "</secondary>"}}))
      .block(handle(ws), "Shapes",
             counted(1, {{"<SR>", "", "Top_light_A.cgr", "light", "DST-LIGHT", "</SR>"}}))
      .block(handle(ws), "Components",
             {"<NBElements>", "1", "</NBElements>", "<ComponentName>", "Comp1", "</ComponentName>",
              "<Shapes>", "<NBElements>", "1", "</NBElements>", "<SR>", "", "Comp1_box_A.cgr", "BOX",
              "DST-BOX", "</SR>", "</Shapes>"})
      .block(handle(ws), "AnalysisFiles",
             {"<NBElements>",
              "2",
              "</NBElements>",
              "<AnalysisResultsFiles>",
              "<NBElements>",
              "2",
              "</NBElements>",
              "<Attribut>",
              "a_A.CATAnalysisResults",
              "</Attribut>",
              "<Attribut>",
              "b_A.CATAnalysisResults",
              "</Attribut>",
              "</OldAnalysisResultsFiles>",
              "<AnalysisComputeFiles>",
              "<NBElements>",
              "2",
              "</NBElements>",
              "<Attribut>",
              "r1.CATAnalysisComputations",
              "</Attribut>",
              "<Attribut>",
              "r2.CATAnalysisComputations",
              "</Attribut>",
              "</OldAnalysisComputeFiles>"})
      .block(handle(ws), "DesignTable_File",
             counted(3, {attribut("dt1_A.xls"), attribut("dt2_A.xls"), attribut("dt3_A.xls")}))
      .block(handle(ws), "Externals", counted(3, externalEntries))
      .block(handle(placed), "PartComposites",
             {"<Stacking>", "stacking.1", "<PliesGroup>", "PliesGroup.1", "<Sequence>", "SEQUENCE.1", "<Ply>",
              "PLY.1", "Ply1_3D.model", "Ply1_2D.dxf", "</Ply>", "<Ply>", "Ply.2", "", "Ply2_2D.dxf",
              "</Ply>", "</Sequence>", "</PliesGroup>", "</Stacking>"});
  answer(reply.text(), "answer-lists.xml");
  phase3();
  read();

  // Two auxiliary documents from the four lines of one entry.
  TYPVectorPVekLink* auxiliaries =
      top->getGRMDocumentLinks("CATIA_<dataSetType>_<auxiliaryDataSetType>_aux_Link_on_dataset");
  ASSERT_NE(auxiliaries, nullptr);
  ASSERT_EQ(auxiliaries->size(), 2);
  for (int i = 0; i < 2; ++i) {
    VekComponent* auxiliary = (*auxiliaries)[i]->get_Secondary();
    const std::string name = text(auxiliary, "ShortFileName");
    EXPECT_EQ(text(auxiliary, "TypeAuxiliary"), name == "Top_A.cgm" ? "CGM" : "PDF");
    EXPECT_EQ(session()->getDocument(name.c_str()), auxiliary);
    EXPECT_NE(static_cast<VekDocument*>(auxiliary)->getLinkedFiles("auxiliary"), nullptr);
  }
  delete auxiliaries;

  EXPECT_EQ(text(secondary, "New_File_name"), "SEC-2_A.CATPart");
  EXPECT_EQ(text(secondary, "Part_Number"), "SEC-2");
  EXPECT_TRUE(secondary->getBooleanProperty("Modified_Flag"));
  EXPECT_EQ(secondary->getIntegerProperty("Mask"), 4);

  TYPVectorPVekLink* shapes = top->getLinkedAlternateShapeRepresentations();
  ASSERT_EQ(shapes->size(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ((*shapes)[i]->getStringProperty("ShortFileName").ConvertToUTF8(), "Top_light_A.cgr");
    EXPECT_EQ(text((*shapes)[i]->get_Secondary(), "DST_UID"), "DST-LIGHT");
  }
  delete shapes;
  // Of a component only the first shape of the name.
  TYPVectorPVekLink* boxes = comp->getLinkedComponentShapeRepresentations();
  ASSERT_EQ(boxes->size(), 2);
  int renamed = 0;
  for (int i = 0; i < 2; ++i) renamed += (*boxes)[i]->getStringProperty("ShortFileName") == "Comp1_box_A.cgr";
  EXPECT_EQ(renamed, 1);
  delete boxes;

  // Result files pair with the component's; compute files that do not count alike are dropped.
  TYPVectorCATUnicodeString* results = ws->getDynamicProperty("FinalAnalysisResultsFiles");
  ASSERT_NE(results, nullptr);
  ASSERT_EQ(results->size(), 4);
  EXPECT_EQ((*results)[0].ConvertToUTF8(), "C:\\r\\a.CATAnalysisResults");
  EXPECT_EQ((*results)[1].ConvertToUTF8(), "a_A.CATAnalysisResults");
  EXPECT_EQ((*results)[3].ConvertToUTF8(), "b_A.CATAnalysisResults");
  EXPECT_EQ(ws->getDynamicProperty("FinalAnalysisComputeFiles"), nullptr);

  TYPVectorPVekDocument* tables = top->getLinkedDesignTables();
  ASSERT_EQ(tables->size(), 2);
  for (int i = 0; i < 2; ++i) {
    const std::string name = "dt" + std::to_string(i + 1) + "_A.xls";
    EXPECT_EQ(text((*tables)[i], "ShortFileName"), name);
    TYPVectorPVekFile* files = (*tables)[i]->getAllLinkedFiles();
    EXPECT_EQ(text((*files)[0], "File_Name"), name);
    delete files;
  }
  delete tables;

  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(text(externals[i], "New_File_name"), "A_n" + std::to_string(i + 1) + ".pdf");

  // Ply names match whatever their case; an empty file name changes nothing.
  CATUnicodeString value;
  ply1->get3DRepresentationNewFileName(value);
  EXPECT_EQ(value.ConvertToUTF8(), "Ply1_3D.model");
  ply1->get2DRepresentationNewFileName(value);
  EXPECT_EQ(value.ConvertToUTF8(), "Ply1_2D.dxf");
  ply2->get3DRepresentationNewFileName(value);
  EXPECT_EQ(value.ConvertToUTF8(), "kept.model");
  ply2->get2DRepresentationNewFileName(value);
  EXPECT_EQ(value.ConvertToUTF8(), "Ply2_2D.dxf");
  EXPECT_EQ(journalled("is missing in Desc"), 0);
}

// Names the answer gives that other documents carry too: external files of
// one old name (two of Top's own, one each of Bolt's and Nut's) each take the
// new name of their own element's entry, and an auxiliary file named like
// Nut's identifier becomes a document of its own, Nut left as it was.
TEST_F(VekXMLToDMTest, EntriesOfOneNameGoToTheirOwnDocuments) {
  VekItem* topItem = item("TOP", "TOP");
  RQ3CAAVekDocument* top = document(topItem, "C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT);
  VekDescWorkSpace* ws = workSpace(topItem, top, 1, true);
  ws->addIntegerProperty("Modified_Flag", 1);
  VekItem* boltItem = catiaItem("BOLT", "BOLT");
  RQ3CAAVekDocument* bolt = document(boltItem, "C:\\cad\\Bolt.CATPart", DOCUMENT_TYPE_CATPART);
  VekAbsoluteOccurrence* bolt1 = occurrence(ws, "Bolt.1", boltItem, 1);
  VekItem* nutItem = catiaItem("NUT", "NUT");
  RQ3CAAVekDocument* nut = document(nutItem, "C:\\cad\\Nut.CATPart", DOCUMENT_TYPE_CATPART);
  nut->addStringProperty("ShortFileName", "Nut.CATPart");
  VekAbsoluteOccurrence* nut1 = occurrence(ws, "Nut.1", nutItem, 2);
  for (VekAbsoluteOccurrence* o : {bolt1, nut1}) o->addIntegerProperty("Modified_Flag", 1);
  const auto external = [&](RQ3CAAVekDocument* owner, const std::string& folder, const char* name) {
    auto* made = new RQ3CAAVekDocument;
    made->set_UID(("C:\\" + folder + "\\" + name).c_str());
    made->addStringProperty("Doc_Old_File_Name", name);
    owner->addExternalFileDocument(made);
    session()->addSessionDocument(made);
    return made;
  };
  RQ3CAAVekDocument* topSpec1 = external(top, "one", "spec.pdf");
  RQ3CAAVekDocument* topSpec2 = external(top, "two", "spec.pdf");
  RQ3CAAVekDocument* boltNotes = external(bolt, "bolt", "notes.pdf");
  RQ3CAAVekDocument* nutNotes = external(nut, "nut", "notes.pdf");

  save(1);
  companion::DescriptionAnswer reply(written());
  const auto entries = [](const std::vector<std::pair<std::string, std::string>>& names) {
    std::vector<std::string> lines{"<NBElements>", std::to_string(names.size()), "</NBElements>"};
    for (const auto& n : names) lines.insert(lines.end(), {"<Attribut>", n.first, n.second, "</Attribut>"});
    return lines;
  };
  reply.block(handle(ws), "Externals", entries({{"spec.pdf", "A_spec.pdf"}, {"spec.pdf", "B_spec.pdf"}}))
      .block(
          handle(ws), "Auxiliaries",
          {"<NBElements>", "1", "</NBElements>", "<Attribut>", "PDF", "C:\\cad\\Nut.CATPart", "</Attribut>"})
      .block(handle(nut1), "Externals", entries({{"notes.pdf", "NUT_notes.pdf"}}))
      .block(handle(bolt1), "Externals", entries({{"notes.pdf", "BOLT_notes.pdf"}}));
  answer(reply.text(), "answer-same-names.xml");
  phase3();
  read();

  EXPECT_EQ(text(topSpec1, "New_File_name"), "A_spec.pdf");
  EXPECT_EQ(text(topSpec2, "New_File_name"), "B_spec.pdf");
  EXPECT_EQ(text(boltNotes, "New_File_name"), "BOLT_notes.pdf");
  EXPECT_EQ(text(nutNotes, "New_File_name"), "NUT_notes.pdf");

  EXPECT_EQ(text(nut, "ShortFileName"), "Nut.CATPart");
  EXPECT_EQ(text(nut, "TypeAuxiliary"), "");
  EXPECT_EQ(nut->getLinkedFiles("auxiliary"), nullptr);
  EXPECT_EQ(session()->getDocument("C:\\cad\\Nut.CATPart"), nut);
  TYPVectorPVekLink* auxiliaries =
      top->getGRMDocumentLinks("CATIA_<dataSetType>_<auxiliaryDataSetType>_aux_Link_on_dataset");
  ASSERT_NE(auxiliaries, nullptr);
  ASSERT_EQ(auxiliaries->size(), 1);
  VekComponent* auxiliary = (*auxiliaries)[0]->get_Secondary();
  delete auxiliaries;
  ASSERT_NE(auxiliary, nullptr);
  EXPECT_NE(auxiliary, nut);
  EXPECT_EQ(text(auxiliary, "TypeAuxiliary"), "PDF");
  EXPECT_EQ(text(auxiliary, "ShortFileName"), "C:\\cad\\Nut.CATPart");
}

// The final load: the companion writes the file from scratch, without handles,
// for an empty session; each drawing becomes a work space, and the first
// element of another kind ends the read.
TEST_F(VekXMLToDMTest, AFinalLoadMakesTheDrawingWorkSpaces) {
  PROCManager::getInstance()->setCommand(79);
  PROCManager::getInstance()->setProcessFinalLoadFactory();
  const std::string load = bytes(std::string(RQ3_TEST_DATA) + "/desc/final-load.xml");
  const struct {
    const char* what;
    std::string text;
    int workSpaces;
  } cases[] = {{"two drawings, then a part", load, 2},
               {"a part first", replaced(load, "<CATDrawing>\r\n", "<CATPart>\r\n"), 0}};
  for (const auto& c : cases) {
    renewSession();
    answer(c.text);
    const int ignored = journalled("Document of type catpart ignored");
    read();
    EXPECT_EQ(session()->getWorkSpaceCount(), c.workSpaces) << c.what;
    EXPECT_EQ(journalled("Document of type catpart ignored") - ignored, 1) << c.what;
    VekWorkSpace* sheet = session()->getWorkSpace("Plate.CATDrawing");
    if (c.workSpaces == 0) {
      EXPECT_EQ(sheet, nullptr);
      continue;
    }
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(text(sheet->getItem(), "Part_Number"), "PLATE-1");
    EXPECT_EQ(text(sheet->getItem(), "ItemRev_UID"), "REV-PLATE");
    EXPECT_EQ(text(sheet->getLinkedDocument(), "DST_UID"), "DST-PLATE");
    EXPECT_EQ(text(sheet->getFile(), "File_Name"), "Plate.CATDrawing");
    EXPECT_EQ(sheet->getLinkedDocument()->getType(), DOCUMENT_TYPE_CATDRAWING);
    ASSERT_NE(session()->getWorkSpace("Frame.CATDrawing"), nullptr);
    EXPECT_EQ(text(session()->getWorkSpace("Frame.CATDrawing")->getItem(), "Part_Number"), "FRAME-1");
    EXPECT_EQ(session()->getWorkSpace("Bracket.CATPart"), nullptr);
  }
}

// An element named by a document's handle (a document without work space of
// its own): a design table takes "Type" by the exact word and keeps no old
// part number; a catalog component takes any "Type" that begins with it.
TEST_F(VekXMLToDMTest, ADocumentElementUpdatesTheDocumentAndItsItem) {
  VekItem* partItem = item("PART", "P-1");
  RQ3CAAVekDocument* part = document(partItem, "C:\\cad\\Part.CATPart", DOCUMENT_TYPE_CATPART);
  VekItem* tableItem = item("DT", "T-1");
  RQ3CAAVekDocument* table = document(tableItem, "C:\\cad\\table.xls", DOCUMENT_TYPE_DESIGNTABLE);
  command(34);
  TYPVectorPRQ3CAAVekDocument documents;
  documents.push_back(part);
  documents.push_back(table);
  {
    VekDMToXML writer(descPath().c_str());
    writer.execute(session(), &documents);
  }
  const struct {
    const char* type;
    bool partCatalog, tableCatalog;
  } cases[] = {{"CatalogComp_v2", true, false}, {"CatalogComp", true, true}, {"Part", false, false}};
  for (const auto& c : cases) {
    companion::DescriptionAnswer reply(bytes(descPath()));
    for (const void* document : {static_cast<const void*>(part), static_cast<const void*>(table)})
      reply.value(handle(document), "Type", c.type)
          .value(handle(document), "Part_Number", "N-2")
          .value(handle(document), "File_Name", "renamed.file")
          .value(handle(document), "Update_Flag", "2");
    answer(reply.text());
    // Read outside the status update, whose answer only refreshes masks.
    save(1);
    read();
    command(34);
    EXPECT_EQ(partItem->getBooleanProperty("CatalogComp"), c.partCatalog) << c.type;
    EXPECT_EQ(tableItem->getBooleanProperty("CatalogComp"), c.tableCatalog) << c.type;
  }
  EXPECT_EQ(text(partItem, "Part_Number"), "N-2");
  EXPECT_EQ(text(partItem, "Old_Part_Number"), "");
  EXPECT_EQ(text(tableItem, "Part_Number"), "N-2");
  EXPECT_EQ(text(part, "ShortFileName"), "renamed.file");
  TYPVectorPVekFile* files = table->getAllLinkedFiles();
  ASSERT_EQ(files->size(), 1);
  EXPECT_EQ(text((*files)[0], "File_Name"), "renamed.file");
  delete files;
  EXPECT_EQ(part->getIntegerProperty("Update_Flag"), 2);
}

// The status update of a product only refreshes masks: the active work space
// takes the new mask but keeps its own secondary-part bit, a secondary
// document takes it as it is, a part passes it to every occurrence of its item
// (which keeps its not-configured bit); nothing else of the answer applies.
TEST_F(VekXMLToDMTest, TheStatusUpdateOfAProductOnlyRefreshesMasks) {
  RQ3CAAVekWorkSpace* ws = nullptr;
  session()->createEmptyWorkSpace(DOCUMENT_TYPE_CATPRODUCT, "Top", "C:\\cad\\Top.CATProduct",
                                  "C:\\cad\\Top.CATProduct", ws);
  ws->setCurrentWorkspace(1);
  ws->addIntegerProperty("Mask", 2);
  RQ3CAAVekDocument* top = nullptr;
  ws->getWorkSpaceDefaultDocument(top);
  ASSERT_NE(top, nullptr);
  top->setFileName("Top.CATProduct");
  RQ3CAAVekDocument* secondary =
      document(item("SEC", "SEC-1"), "C:\\cad\\Sec.CATPart", DOCUMENT_TYPE_CATPART);
  secondary->addBooleanProperty("IsSecondary", 1);
  VekItem* boltItem = catiaItem("BOLT", "P-1");
  RQ3CAAVekDocument* bolt = document(boltItem, "C:\\cad\\Bolt.CATPart", DOCUMENT_TYPE_CATPART);
  // The CATIA-side work space owns its occurrences.
  auto placed = [&](const char* instance, int index) {
    auto* made = new RQ3CAAVekAbsoluteOccurrence;
    made->set_UID(instance);
    made->addStringProperty("InstanceName", instance);
    return place(made, ws, instance, boltItem, index);
  };
  RQ3CAAVekAbsoluteOccurrence* bolt1 = placed("Bolt.1", 1);
  RQ3CAAVekAbsoluteOccurrence* bolt2 = placed("Bolt.2", 2);
  bolt1->addIntegerProperty("Mask", 0);
  bolt2->addIntegerProperty("Mask", 2);
  command(34);
  TYPVectorPRQ3CAAVekDocument documents;
  for (RQ3CAAVekDocument* d : {top, secondary, bolt}) documents.push_back(d);
  {
    VekDMToXML writer(descPath().c_str());
    writer.execute(session(), &documents);
  }
  companion::DescriptionAnswer reply(bytes(descPath()));
  reply.value(handle(top), "Mask", "4")
      .value(handle(secondary), "Mask", "8")
      .value(handle(bolt), "Mask", "1")
      .value(handle(bolt), "Part_Number", "P-2");
  answer(reply.text(), "answer-status.xml");
  read();
  const struct {
    VekComponent* object;
    int mask;
  } masks[] = {{ws, 6}, {secondary, 8}, {bolt1, 1}, {bolt2, 3}};
  for (const auto& m : masks) {
    EXPECT_EQ(m.object->getIntegerProperty("Mask"), m.mask) << m.object->get_UID().ConvertToUTF8();
    EXPECT_TRUE(m.object->getBooleanProperty("MaskModified")) << m.object->get_UID().ConvertToUTF8();
  }
  EXPECT_EQ(text(boltItem, "Part_Number"), "P-1");
  EXPECT_EQ(journalled("ERROR : p_abs is NULL"), 0);
}

}  // namespace
