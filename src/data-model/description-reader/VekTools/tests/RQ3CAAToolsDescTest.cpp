// The description-file reader: line primitives, load descriptions, lookups.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "CATModelStandIn.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDesc.h"
#include "RQ3CoreServicesTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "WinCRT.h"

namespace {

// Lines joined with CR LF, as the companion writes them.
std::string lines(const std::vector<std::string>& all) {
  std::string out;
  // The last line gets its line end too, so a test that wants a cut file drops whole lines from
  // the vector first.
  for (const std::string& line : all) out += line + "\r\n";
  return out;
}

// The element of a load description with the children given as (tag, value).
std::vector<std::string> element(const std::string& type,
                                 const std::vector<std::pair<std::string, std::string>>& children,
                                 const std::vector<std::string>& extra = {}) {
  // The extra lines go in unchanged before the closing Item_Info tag, which is how a secondaries
  // block becomes a child of the element.
  std::vector<std::string> out{"<" + type + ">", "<Item_Info>"};
  for (const auto& c : children) {
    out.push_back("<" + c.first + ">");
    out.push_back(c.second);
    out.push_back("</" + c.first + ">");
  }
  out.insert(out.end(), extra.begin(), extra.end());
  out.push_back("</Item_Info>");
  out.push_back("</" + type + ">");
  return out;
}

// The count is given apart from the elements, so a test can promise more or fewer than the file
// holds. The Options block is needed because the reader skips forward to its closing line before
// it takes the first element.
std::vector<std::string> description(int count, const std::vector<std::vector<std::string>>& elements) {
  std::vector<std::string> out{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
                               "<DESCFILE>",
                               "<NBElements>",
                               std::to_string(count),
                               "</NBElements>",
                               "<Options>",
                               "<Mode>",
                               "load",
                               "</Mode>",
                               "</Options>"};
  for (const auto& e : elements) out.insert(out.end(), e.begin(), e.end());
  out.push_back("</DESCFILE>");
  return out;
}

// A secondaries block of n secondaries of nine lines; secondary i keeps "s<i>a" and "s<i>b".
std::vector<std::string> secondaries(int n, int written) {
  std::vector<std::string> out{"<secondaries>", "<NBElements>", std::to_string(n), "</NBElements>"};
  for (int i = 0; i < written; ++i) {
    const std::string s = "s" + std::to_string(i);
    out.insert(out.end(), {"<Secondary>", s + "a", "x", "x", "x", "x", "x", s + "b", "</Secondary>"});
  }
  out.push_back("</secondaries>");
  return out;
}

// The core services of a command, an installation with the reader's error
// messages, documents below cad().
class RQ3CAAToolsDescTest : public rq3test::CoreServicesTest {
 protected:
  void SetUp() override {
    rq3test::CoreServicesTest::SetUp();
    _install = std::make_unique<rq3test::Installation>(dir());
    // These two codes are the ones the reader reports: 2202 when the file cannot be opened, 2204
    // when the path name of a component fails. The texts are set up before the services start, and
    // DescriptionsThatCannotBeRead compares the first one in full.
    _install->errorCode(2202, "ER", "Cannot open : %1").errorCode(2204, "ER", "Failed call : %1").build();
    startServices();
    mkdir(cad().c_str(), 0755);
  }
  void TearDown() override {
    // The instance and its table are static and would outlive the test, so they are removed here
    // to give the next test an empty start. The rest is taken down in the reverse order of SetUp.
    RQ3CAAToolsDesc::removeInstance();
    _install.reset();
    rq3test::CoreServicesTest::TearDown();
  }
  std::string cad() const { return dir() + "/cad"; }
  // An error record as the system log shows it.
  static std::string record(const std::string& operation, int code, const std::string& text) {
    return operation + ": " + std::to_string(code) + " - Error : " + text;
  }
  std::string write(const std::string& name, const std::string& bytes) {
    rq3test::writeFile(path(name), bytes);
    return path(name);
  }
  // The element maps of the table as (key=value ...) texts, in file order.
  static std::vector<std::string> table() {
    // The vector holds the reader's own maps, so nothing is deleted here.
    RQ3CAAToolsVector<TYPMapCATUnicodeStringPVoid*> tab;
    RQ3CAAToolsDesc::getDescTab(tab);
    std::vector<std::string> out;
    for (int i = 0; i < tab.size(); ++i) {
      std::string text;
      // The keys come out in this fixed order, not in the order of the file, and an absent key
      // leaves no trace. Expected texts must follow the same order, with secondaries last.
      for (const char* key : {"Parent_ItemRev_UID", "File_Name", "ItemRev_UID", "Occ_UID", "Mask",
                              "Load_Flag", "secondaries"}) {
        auto* value = static_cast<CATUnicodeString*>(tab[i]->find(key, ""));
        if (value) text += std::string(text.empty() ? "" : " ") + key + "=" + value->ConvertToUTF8();
      }
      out.push_back(text);
    }
    return out;
  }
  // Reads the file with one primitive call from the file's start.
  template <class F>
  long long onFile(const std::string& bytes, F call) {
    FILE* f = win_fopen(write("lines.txt", bytes).c_str(), "r");
    EXPECT_NE(f, nullptr);
    // Starts at -1, which is no file position, so a primitive that sets none shows up in the
    // result.
    long long position = -1;
    call(f, position);
    std::fclose(f);
    return position;
  }

 private:
  std::unique_ptr<rq3test::Installation> _install;
};

}  // namespace

TEST_F(RQ3CAAToolsDescTest, LinePrimitives) {
  CATUnicodeString name;
  // A closing line gives the same name as an opening one, because the slash goes with the
  // brackets.
  onFile(lines({"</CATPart>"}),
         [&](FILE* f, long long& at) { RQ3CAAToolsDesc::getNodeName(f, 0, at, name); });
  EXPECT_EQ(name.ConvertToUTF8(), "CATPart");
  // Brackets are dropped wherever they stand in the line, not just at its ends.
  onFile(lines({"<a<b>c>"}), [&](FILE* f, long long& at) { RQ3CAAToolsDesc::getNodeName(f, 0, at, name); });
  EXPECT_EQ(name.ConvertToUTF8(), "abc");

  // Lines are whole, whatever their length: a long value is not cut into lines.
  const std::string longValue(2000, 'v');
  // The value counts as found only when opening tag, value and closing tag follow each other. A
  // wrong third line gives 0 although the value has already been set to "3", a wrong first line
  // leaves the value alone, and an opening tag at the end of the file empties it.
  struct Value {
    std::vector<std::string> lines;
    unsigned char found;
    std::string value;
  } values[] = {
      {{"<NBElements>", "3", "</NBElements>"}, 1, "3"},
      {{"<NBElements>", "3", "<x>"}, 0, "3"},
      {{"<Other>", "3", "</Other>"}, 0, "untouched"},
      {{"<NBElements>"}, 0, ""},
      {{"<NBElements>", longValue, "</NBElements>"}, 1, longValue},
  };
  for (const Value& v : values) {
    CATUnicodeString value("untouched");
    // 9 is neither result of getNodeValue, so a call that did not happen cannot pass.
    unsigned char found = 9;
    onFile(lines(v.lines), [&](FILE* f, long long& at) {
      found = RQ3CAAToolsDesc::getNodeValue(f, 0, "NBElements", at, value);
    });
    EXPECT_EQ(found, v.found) << v.lines[0];
    EXPECT_EQ(value.ConvertToUTF8(), v.value) << v.lines[0];
  }

  // Positions: after the line that closes, and a start above 0 is sought first.
  const std::string text = "<a>\n<b>\n</b>\n</a>\n";
  // With single line feeds the four lines start at bytes 0, 4, 8 and 13 and the text ends at 18.
  // The first search stops after the closing line of b, at 8 + 5 = 13; the second starts there,
  // meets only the closing line of a and runs to 18.
  unsigned char found = 0;
  EXPECT_EQ(onFile(text, [&](FILE* f,
                             long long& at) { found = RQ3CAAToolsDesc::searchClosingNode(f, "b", 0, at); }),
            13);
  EXPECT_TRUE(found);
  EXPECT_EQ(onFile(text, [&](FILE* f,
                             long long& at) { found = RQ3CAAToolsDesc::searchClosingNode(f, "b", 13, at); }),
            18);
  EXPECT_FALSE(found);  // the end of the file came first
  // Byte 4 is the start of the second line, so the name is b and not a.
  onFile(text, [&](FILE* f, long long& at) { RQ3CAAToolsDesc::getNodeName(f, 4, at, name); });
  EXPECT_EQ(name.ConvertToUTF8(), "b");

  // The types are compared as plain numbers, which fixes the values of the enumeration as well as
  // the mapping. The last three rows show that case, a trailing blank and an empty tag each lead
  // to -1.
  struct Type {
    const char* tag;
    int type;
  } types[] = {{"CATProduct", 1},  {"CATPart", 2},   {"CATDrawing", 3}, {"CATProcess", 4}, {"CATAnalysis", 5},
               {"DesignTable", 7}, {"xls", 7},       {"txt", 7},        {"xlsx", 7},       {"xlsm", 7},
               {"XLSM", -1},       {"CATPart ", -1}, {"", -1}};
  for (const Type& t : types) EXPECT_EQ(RQ3CAAToolsDesc::getDocumentTypeFromBalise(t.tag), t.type) << t.tag;
}

// A tag line is the name in its brackets, exactly, as the 8-bit text: a line
// with anything more or less is no tag line of the name.
TEST_F(RQ3CAAToolsDescTest, ATagLineIsTheNameInItsBracketsExactly) {
  CATUnicodeString wide;
  wide.SetText16(u"Na\u20ACme\u4E2D");  // the euro sign has a code-page byte, the other none
  // Some rows have the right length and fail on a single character. "</Occ_UID" has 9 bytes like
  // the opening line but does not end in a bracket; "<Occ_UID/>" has 10 like the closing line but
  // no slash in second place. The rows with wide take the line from the name's own 8-bit text, so
  // they hold only if the name is measured in bytes.
  const struct {
    std::string line;
    CATUnicodeString name;
    bool opening;
    bool closing;
  } cases[] = {
      {"<Occ_UID>", "Occ_UID", true, false},
      {"</Occ_UID>", "Occ_UID", false, true},
      {"<Occ_UID> ", "Occ_UID", false, false},
      {" <Occ_UID>", "Occ_UID", false, false},
      {"<Occ_UID", "Occ_UID", false, false},
      {"</Occ_UID", "Occ_UID", false, false},
      {"<Occ_UIDs>", "Occ_UID", false, false},
      {"<Occ_UI>", "Occ_UID", false, false},
      {"<occ_uid>", "Occ_UID", false, false},
      {"<Occ_UID/>", "Occ_UID", false, false},
      {"<//Occ_UID>", "Occ_UID", false, false},
      {"Occ_UID", "Occ_UID", false, false},
      {"", "Occ_UID", false, false},
      {"<>", "", true, false},
      {"</>", "", false, true},
      {"<" + std::string(wide.CastToCharPtr()) + ">", wide, true, false},
      {"</" + std::string(wide.CastToCharPtr()) + ">", wide, false, true},
  };
  for (const auto& c : cases) {
    // Each line is tried both ways, so a line accepted as the wrong kind of tag fails too.
    EXPECT_EQ(RQ3CAAToolsDesc::isTagLine(c.line, c.name, false), c.opening) << c.line;
    EXPECT_EQ(RQ3CAAToolsDesc::isTagLine(c.line, c.name, true), c.closing) << c.line;
  }
}

TEST_F(RQ3CAAToolsDescTest, ReadsALoadDescription) {
  // Occ_UID comes twice to show that the first value stays. The two secondaries end up joined in
  // one text.
  std::vector<std::string> part = element("CATPart",
                                          {{"Parent_ItemRev_UID", "R1"},
                                           {"File_Name", "p1.CATPart"},
                                           {"ItemRev_UID", "R2"},
                                           {"Occ_UID", "O2"},
                                           {"Load_Flag", "1"},
                                           {"Occ_UID", "second value"}},
                                          secondaries(2, 2));
  // Six elements lead to four maps. The drawing and the part with Other_Info get none, so the
  // later product has index 2 and the unknown element index 3. The unknown child inside the first
  // product is passed over, while the element with an unknown tag is stored.
  const std::string file = write(
      "desc.xml",
      lines(description(6, {element("CATProduct", {{"Parent_ItemRev_UID", "ERROR"},
                                                   {"File_Name", "asm.CATProduct"},
                                                   {"ItemRev_UID", "R1"},
                                                   {"Occ_UID", "O1"},
                                                   {"Mask", "0"},
                                                   {"Unknown", "ignored"}}),
                            part,
                            element("CATDrawing", {{"File_Name", "d.CATDrawing"}}),
                            {"<CATPart>", "<Other_Info>", "</Other_Info>", "</CATPart>"},
                            element("CATProduct", {{"Parent_ItemRev_UID", "R0"}, {"ItemRev_UID", "R1"}}),
                            element("Unknown", {{"Parent_ItemRev_UID", "R1"}, {"Occ_UID", "O3"}})})));
  // Created before the read, since constructing the instance would empty a table already filled.
  RQ3CAAToolsDesc* desc = RQ3CAAToolsDesc::createInstance();
  EXPECT_EQ(RQ3CAAToolsDesc::readDescForLoad(file.c_str()), S_OK);
  // No map for a drawing, nor for a part whose first child is not "Item_Info".
  EXPECT_EQ(table(), (std::vector<std::string>{
                         "Parent_ItemRev_UID=ERROR File_Name=asm.CATProduct ItemRev_UID=R1 Occ_UID=O1 Mask=0",
                         "Parent_ItemRev_UID=R1 File_Name=p1.CATPart ItemRev_UID=R2 Occ_UID=O2 Load_Flag=1 "
                         "secondaries=s0a!s0b!s1a!s1b",
                         "Parent_ItemRev_UID=R0 ItemRev_UID=R1", "Parent_ItemRev_UID=R1 Occ_UID=O3"}));
  EXPECT_NE(xmlJournal().find("number_elements=[6]"), std::string::npos);

  // A further call gives the same instance and leaves the table as it is.
  EXPECT_EQ(RQ3CAAToolsDesc::createInstance(), desc);
  // -7 is a result of neither search, so the checks prove that the index was set.
  int index = -7;
  EXPECT_TRUE(desc->searchOccurrenceInDesc("O2", 0, index));
  EXPECT_EQ(index, 1);
  // The parent's item revision begins again at element 2: O3 is not under the first occurrence.
  EXPECT_FALSE(desc->searchOccurrenceInDesc("O3", 0, index));
  // This search reports not found with index 0, while the relative search below reports it with
  // -1.
  EXPECT_EQ(index, 0);
  // The table has four entries, so parent index 9 is out of range and is refused before any entry
  // is looked at.
  EXPECT_FALSE(desc->searchOccurrenceInDesc("O2", 9, index));
  // The same O3 that was out of reach from parent index 0 is found here, because this search does
  // not stop at a repeated parent.
  EXPECT_TRUE(desc->searchRelativeOccurrenceInDesc("O3", "R1", index));
  EXPECT_EQ(index, 3);
  EXPECT_FALSE(desc->searchRelativeOccurrenceInDesc("O3", "R9", index));
  EXPECT_EQ(index, -1);

  // A new read starts from an empty table; removing the instance empties it too.
  EXPECT_EQ(RQ3CAAToolsDesc::readDescForLoad(write("zero.xml", lines(description(0, {part}))).c_str()), S_OK);
  EXPECT_EQ(table(), std::vector<std::string>());
  EXPECT_EQ(RQ3CAAToolsDesc::readDescForLoad(file.c_str()), S_OK);
  // The table was filled again just before, so the empty result below comes from the removal.
  RQ3CAAToolsDesc::removeInstance();
  EXPECT_EQ(RQ3CAAToolsDesc::getInstance(), nullptr);
  EXPECT_EQ(table(), std::vector<std::string>());
  // A new instance after the removal starts with an empty table, so the lookup fails and sets -1.
  EXPECT_FALSE(RQ3CAAToolsDesc::createInstance()->searchRelativeOccurrenceInDesc("O3", "R1", index));
  EXPECT_EQ(index, -1);
}

TEST_F(RQ3CAAToolsDescTest, ALongValueIsReadWhole) {
  // With its extension the name has 1998 characters. LinePrimitives checks such a length for
  // getNodeValue; here the value goes through getAndStoreValues, which reads the line itself.
  const std::string name = std::string(1990, 'p') + ".CATPart";
  RQ3CAAToolsDesc::createInstance();
  ASSERT_EQ(
      RQ3CAAToolsDesc::readDescForLoad(
          write("desc.xml", lines(description(1, {element("CATPart", {{"File_Name", name}})}))).c_str()),
      S_OK);
  EXPECT_EQ(table(), std::vector<std::string>{"File_Name=" + name});
}

TEST_F(RQ3CAAToolsDescTest, DescriptionsThatCannotBeRead) {
  // A file that cannot be opened is reported in the system log, the two format errors below in the
  // journal. The text p_file is a fixed argument of the message and not the path.
  EXPECT_EQ(RQ3CAAToolsDesc::readDescForLoad(path("missing.xml").c_str()), E_FAIL);
  EXPECT_NE(systemLog().find(record("RQ3CAAToolsDesc::readDescForLoad", 2202, "Cannot open : p_file")),
            std::string::npos);

  // The second line must be the DESCFILE tag, so the valid count after it is not reached.
  const std::string wrong =
      write("wrong.xml", lines({"<?xml?>", "<OTHERFILE>", "<NBElements>", "1", "</NBElements>"}));
  EXPECT_EQ(RQ3CAAToolsDesc::readDescForLoad(wrong.c_str()), E_FAIL);
  EXPECT_NE(xmlJournal().find("Error while reading desc.xml file " + wrong + ". Balise DESC_FILE not found"),
            std::string::npos);
  // The header is right here, but the next line is not the NBElements tag, which ends the read
  // before any element.
  EXPECT_EQ(RQ3CAAToolsDesc::readDescForLoad(
                write("nocount.xml", lines({"<?xml?>", "<DESCFILE>", "<Count>"})).c_str()),
            E_FAIL);
  EXPECT_NE(xmlJournal().find("Cannot read NBElements balise"), std::string::npos);
}

// In each case the read fails but keeps what it had stored, and the message tells how many
// elements were complete. An element that was cut still has its map in the table without being
// counted.
TEST_F(RQ3CAAToolsDescTest, ATruncatedDescriptionEndsAtTheEndOfTheFile) {
  const std::vector<std::string> first =
      element("CATProduct", {{"Parent_ItemRev_UID", "ERROR"}, {"ItemRev_UID", "R1"}});
  const std::vector<std::string> second =
      element("CATPart", {{"Parent_ItemRev_UID", "R1"}, {"Occ_UID", "O2"}});
  std::vector<std::string> cut = description(2, {first, second});
  // The six lines dropped are the closing lines of the file, the part and its Item_Info, and the
  // three lines of Occ_UID. The part thus ends after its parent revision, which is what its map
  // shows.
  cut.resize(cut.size() - 6);  // the file ends inside the second element
  // The block claims a billion secondaries and has one. The reader must stop at the end of the
  // file instead of following the count, and keep the one it read whole.
  std::vector<std::string> manySecondaries =
      element("CATPart", {{"Occ_UID", "O9"}}, secondaries(1000000000, 1));
  // Drops the closing lines of secondaries, Item_Info and the part. The closing DESCFILE line that
  // description adds is then taken as the first line of a second secondary, which stays incomplete
  // and is left out.
  manySecondaries.resize(manySecondaries.size() - 3);
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> table;
    std::string message;
  } cases[] = {
      {"a count above the elements",
       description(2000000000, {first}),
       {"Parent_ItemRev_UID=ERROR ItemRev_UID=R1"},
       "1 of 2000000000 elements read"},
      {"an element cut off",
       cut,
       {"Parent_ItemRev_UID=ERROR ItemRev_UID=R1", "Parent_ItemRev_UID=R1"},
       "1 of 2 elements read"},
      {"a count of secondaries above the secondaries",
       description(1, {manySecondaries}),
       {"Occ_UID=O9 secondaries=s0a!s0b"},
       "0 of 1 elements read"},
  };
  // In the first case the closing DESCFILE line is taken for a second element named DESCFILE. No
  // closing line for it follows, so the read ends with 1 of 2000000000.
  for (const Case& c : cases) {
    std::string file = write("cut.xml", lines(c.lines));
    EXPECT_EQ(RQ3CAAToolsDesc::readDescForLoad(file.c_str()), E_FAIL) << c.what;
    EXPECT_EQ(table(), c.table) << c.what;
    EXPECT_NE(xmlJournal().find("Unexpected end of desc.xml file " + file + ": " + c.message),
              std::string::npos)
        << c.what;
  }
}

TEST_F(RQ3CAAToolsDescTest, FindsTheRootOfTheLoadedProduct) {
  catmodel::SessionBuilder b(cad());
  b.product("asm.CATProduct");
  b.build();
  // The document is looked up by its full path, and that path is what the root's name is compared
  // with in the cases below.
  CATDocument* document = catmodel::findDocument(cad() + "/asm.CATProduct");
  ASSERT_NE(document, nullptr);
  RQ3CAAToolsCommon tools;
  CATIProduct* root = nullptr;
  ASSERT_EQ(tools.getActiveCATIProduct(document, root), S_OK);

  // In the second case entry 0 has the right file but a real parent, entry 1 another file and
  // entry 2 no file at all, which leaves entry 3 with the full path. In the third case the file
  // name agrees but the folder differs, and a path in the description is not shortened for the
  // comparison.
  struct Case {
    std::vector<std::vector<std::string>> elements;
    int index;
  } cases[] = {
      {{element("CATProduct", {{"Parent_ItemRev_UID", "ERROR"}, {"File_Name", "asm.CATProduct"}})}, 0},
      {{element("CATProduct", {{"Parent_ItemRev_UID", "R0"}, {"File_Name", "asm.CATProduct"}}),
        element("CATProduct", {{"Parent_ItemRev_UID", "ERROR"}, {"File_Name", "other.CATProduct"}}),
        element("CATProduct", {{"Parent_ItemRev_UID", "ERROR"}}),
        element("CATProduct", {{"Parent_ItemRev_UID", "ERROR"}, {"File_Name", cad() + "/asm.CATProduct"}})},
       3},
      {{element("CATProduct", {{"Parent_ItemRev_UID", "ERROR"}, {"File_Name", "elsewhere/asm.CATProduct"}})},
       -1},
  };
  RQ3CAAToolsDesc* desc = RQ3CAAToolsDesc::createInstance();
  for (const Case& c : cases) {
    ASSERT_EQ(
        RQ3CAAToolsDesc::readDescForLoad(
            write("desc.xml", lines(description(static_cast<int>(c.elements.size()), c.elements))).c_str()),
        S_OK);
    int index = -7;
    // S_OK is expected in the case without a match as well; only the index of -1 tells that no
    // root was found.
    EXPECT_EQ(desc->searchRootInDesc(root, index), S_OK);
    EXPECT_EQ(index, c.index);
  }
  // Gives back the reference obtained from getActiveCATIProduct once the last search with it is
  // done.
  root->Release();

  // Without a product the document name cannot be had, so the search returns the failure. The
  // index is -1 even then, as it is set before anything can fail.
  int index = -7;
  EXPECT_EQ(desc->searchRootInDesc(nullptr, index), E_FAIL);
  EXPECT_EQ(index, -1);
  EXPECT_NE(xmlJournal().find("getDocumentFileName is failed: goto RELEASE."), std::string::npos);
}
