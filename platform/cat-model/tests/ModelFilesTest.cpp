// Documents and their files: open, save, save-as and remove really write and
// read the stand-in's document files.
#include <sys/stat.h>

#include "CATIADocument.h"
#include "CATICkeParm.h"
#include "CATIMovable.h"
#include "CATIParmPublisher.h"
#include "CATIPrdProperties.h"
#include "CATISpecObject.h"
#include "ModelTest.h"
#include "RQ3TestSupport.h"
#include "WinCRT.h"

namespace {

class ModelFilesTest : public ModelTest {
 protected:
  // A small assembly: Top holds Bolt twice (one moved, described, hidden,
  // flexible) and a component represented by a cgr file; Bolt has properties
  // and a design table.
  CATDocument* buildAssembly(catmodel::SessionBuilder& b) {
    auto& bolt = b.part("parts/Bolt.CATPart")
                     .property("Revision", "B")
                     .property("Released", true)
                     .designTable("DesignTable.1", "C:\\tables\\bolts.xls");
    auto& top = b.product("Top.CATProduct");
    top.instance(bolt).translated(10, 20, 30).description("TAVO_ID_42\nnote").hidden().flexible();
    top.instance(bolt).activeShape("Default");
    top.component("Housing").shapeRep("Default", b.cgr("Housing.cgr")).defaultRep("Default");
    b.build();
    return b.document(top);
  }

  // The texts of a part's user properties, the file opened in a new session.
  std::vector<std::string> reopenedUserProperties(const std::string& file) {
    catmodel::reset();
    CATSession* session = nullptr;
    CATDocument* reopened = nullptr;
    if (FAILED(Create_Session("again", session)) ||
        FAILED(CATDocumentServices::OpenDocument(file.c_str(), reopened)) || !reopened)
      return {};
    auto* props = query<CATIPrdProperties>(catmodel::findProduct(reopened, ""));
    CATIParmPublisher* publisher = nullptr;
    std::vector<std::string> texts;
    if (props && SUCCEEDED(props->GetUserProperties(publisher, 0)) && publisher) {
      CATListValCATISpecObject_var parameters;
      publisher->GetDirectChildren("CATICkeParm", parameters);
      for (int i = 1; i <= parameters.Size(); ++i) {
        CATICkeParm_var parameter = parameters[i];
        texts.push_back(parameter->Show().ConvertToUTF8());
      }
      publisher->Release();
    }
    if (props) props->Release();
    return texts;
  }
};

TEST_F(ModelFilesTest, OpeningAndSavingUnderAKeptIdentifierWritesTheSameBytes) {
  catmodel::SessionBuilder b(dir());
  CATDocument* top = buildAssembly(b);
  ASSERT_NE(top, nullptr);
  const std::string original = rq3test::readFile(path("Top.CATProduct"));
  EXPECT_EQ(original.rfind("CATModelDocument\t1\r\ntype\tCATProduct\r\n", 0), 0u) << original;

  ASSERT_EQ(CATDocumentServices::SaveAs(*top, path("Copy.CATProduct").c_str(), "", TRUE), S_OK);
  EXPECT_EQ(rq3test::readFile(path("Copy.CATProduct")), original);
  EXPECT_EQ(text(top->StorageName()), path("Copy.CATProduct"));
  ASSERT_EQ(CATDocumentServices::Save(*top), S_OK);
  EXPECT_EQ(rq3test::readFile(path("Copy.CATProduct")), original);
}

TEST_F(ModelFilesTest, ChangesSurviveASaveAsAndAReopenInANewSession) {
  catmodel::SessionBuilder b(dir());
  CATDocument* top = buildAssembly(b);
  CATUuid before;
  ASSERT_EQ(top->GetDocumentDescriptor(before), S_OK);
  CATIProduct* bolt2 = catmodel::findProduct(top, "Bolt.2");
  ASSERT_EQ(bolt2->SetPrdInstanceName("Bolt.7"), S_OK);
  EXPECT_TRUE(top->IsDirty());
  ASSERT_EQ(CATDocumentServices::SaveAs(*top, path("Saved.CATProduct").c_str()), S_OK);
  EXPECT_FALSE(top->IsDirty());
  CATUuid after;
  top->GetDocumentDescriptor(after);
  EXPECT_NE(before, after);  // a save-as gives a new identity unless kept

  catmodel::reset();
  CATSession* session = nullptr;
  ASSERT_EQ(Create_Session("again", session), S_OK);
  CATDocument* reopened = nullptr;
  ASSERT_EQ(CATDocumentServices::OpenDocument(path("Saved.CATProduct").c_str(), reopened), S_OK);
  CATUuid read;
  reopened->GetDocumentDescriptor(read);
  EXPECT_EQ(read, after);
  EXPECT_STREQ(reopened->IsA(), "CATProduct");
  // The part came with the product, and everything the instances held is back.
  EXPECT_EQ(catmodel::documentsInSession(),
            (std::vector<std::string>{path("Saved.CATProduct"), path("parts/Bolt.CATPart"),
                                      dir() + "/Housing.cgr"}));
  CATIProduct* bolt1 = catmodel::findProduct(reopened, "Bolt.1");
  ASSERT_NE(bolt1, nullptr);
  EXPECT_NE(catmodel::findProduct(reopened, "Bolt.7"), nullptr);
  EXPECT_EQ(catmodel::findProduct(reopened, "Bolt.2"), nullptr);
  auto* props = query<CATIPrdProperties>(bolt1);
  CATUnicodeString description;
  props->GetDescriptionInst(description);
  EXPECT_EQ(text(description), "TAVO_ID_42\nnote");
  props->Release();
  auto* movable = query<CATIMovable>(bolt1);
  CATMathTransformation position;
  ASSERT_EQ(movable->GetAbsPosition(position), S_OK);
  EXPECT_EQ(position.GetCoefficient(9), 10);
  EXPECT_EQ(position.GetCoefficient(11), 30);
  movable->Release();
  EXPECT_EQ(text(bolt1->GetReferenceProduct()->GetPartNumber()), "Bolt");
}

TEST_F(ModelFilesTest, AnArrangementsFeatureTypeSurvivesTheFile) {
  catmodel::SessionBuilder b(dir());
  auto& run = b.product("Run.CATProduct");
  run.root().featureType("ArrRun", "ArrSegment");
  auto& top = b.product("Top.CATProduct");
  top.instance(run, "Run.1");
  top.instance(b.part("Nut.CATPart"), "Nut.1");
  b.open(top).build();
  ASSERT_EQ(CATDocumentServices::SaveAs(*b.document(run), path("Copy.CATProduct").c_str()), S_OK);
  catmodel::reset();
  CATSession* session = nullptr;
  ASSERT_EQ(Create_Session("again", session), S_OK);
  CATDocument* copy = nullptr;
  ASSERT_EQ(CATDocumentServices::OpenDocument(path("Copy.CATProduct").c_str(), copy), S_OK);
  CATDocument* reopened = nullptr;
  ASSERT_EQ(CATDocumentServices::OpenDocument(path("Top.CATProduct").c_str(), reopened), S_OK);
  struct Case {
    CATIProduct* product;
    const char* type;
    const char* superType;
  };
  for (const Case& c : {Case{catmodel::findProduct(reopened, "Run.1"), "ArrRun", "ArrSegment"},
                        Case{catmodel::findProduct(copy, ""), "ArrRun", "ArrSegment"},
                        Case{catmodel::findProduct(reopened, "Nut.1"), "ASMPRODUCT", ""}}) {
    SCOPED_TRACE(c.type);
    ASSERT_NE(c.product, nullptr);
    auto* feature = query<CATISpecObject>(c.product);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(text(feature->GetType()), c.type);
    EXPECT_EQ(text(feature->GetSuperType()), c.superType);
    feature->Release();
  }
}

TEST_F(ModelFilesTest, TextsWithCtrlZSurviveTheFile) {
  // Ctrl-Z ends a text-mode read on Windows: it must not cut the file short.
  catmodel::SessionBuilder b(dir());
  auto& part = b.part("Bolt.CATPart")
                   .property("Code",
                             "A\x1a"
                             "B")
                   .property("After", "kept");
  b.build();
  const std::vector<std::string> texts = reopenedUserProperties(part.storageName());
  EXPECT_NE(rq3test::readFile(path("Bolt.CATPart")).find("A%1AB"), std::string::npos);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0],
            "A\x1a"
            "B");
}

TEST_F(ModelFilesTest, EscapedCharactersAnywhereInALongTextSurviveTheFile) {
  // Escapes at the edges of eight-byte runs, beside characters that are close
  // to them ("#$&" and space) or far above them (UTF-8 bytes); texts longer
  // than most lines, with an escape at their end or none.
  const struct {
    std::string value;
    std::string written;
  } cases[] = {
      {"abcdefg%ijklmnop", "abcdefg%25ijklmnop"},
      {"abcdefgh\tjklmnopq\r", "abcdefgh%09jklmnopq%0D"},
      {"\n1234567890123456\x1a", "%0A1234567890123456%1A"},
      {"# $&' no escape in 24 chars", "# $&' no escape in 24 chars"},
      {"\xc3\xa9t\xc3\xa9 %% \xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9 %25%25 \xc3\xa9t\xc3\xa9"},
      {std::string(500, 'a') + "\n", std::string(500, 'a') + "%0A"},
      {std::string(600, 'b'), std::string(600, 'b')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written.substr(0, 40));
    catmodel::reset();
    catmodel::SessionBuilder b(dir());
    auto& part = b.part("Bolt.CATPart").property("Code", c.value);
    b.build();
    ASSERT_EQ(CATDocumentServices::SaveAs(*b.document(part), path("Saved.CATPart").c_str(), "", TRUE), S_OK);
    EXPECT_NE(rq3test::readFile(path("Saved.CATPart")).find(c.written), std::string::npos);
    EXPECT_EQ(reopenedUserProperties(path("Saved.CATPart")), std::vector<std::string>{c.value});
  }
}

TEST_F(ModelFilesTest, InstanceNamesBeyondASCIISurviveTheFile) {
  // A code-page letter, a character the code page lacks (its 8-bit form is
  // "?"), a real "?" and a plain name; then the same inside and at the ends
  // of the eight-byte runs of longer names.
  const std::vector<std::string> names = {
      "Bolt \xc3\xa9"
      "crou.1",
      "Bolt \xe6\xbc\xa2.2",
      "Bolt?.3",
      "Bolt.4",
      "A long bolt name?.5",
      "Longbolt\xc3\xa9"
      "crou.6",
      "Sixteen letters \xe6\xbc\xa2.7",
      "?A long plain name.8",
      "A long plain name of ASCII only.9"};
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  auto& top = b.product("Top.CATProduct");
  for (const std::string& name : names) top.instance(bolt).name(name);
  b.build();
  ASSERT_EQ(CATDocumentServices::SaveAs(*b.document(top), path("Saved.CATProduct").c_str(), "", TRUE), S_OK);
  const std::string written = rq3test::readFile(path("Saved.CATProduct"));
  for (const std::string& name : names)
    EXPECT_NE(written.find("instance\t" + name + "\t"), std::string::npos) << name;
  catmodel::reset();
  CATSession* session = nullptr;
  ASSERT_EQ(Create_Session("again", session), S_OK);
  CATDocument* reopened = nullptr;
  ASSERT_EQ(CATDocumentServices::OpenDocument(path("Saved.CATProduct").c_str(), reopened), S_OK);
  for (const std::string& name : names) EXPECT_NE(catmodel::findProduct(reopened, name), nullptr) << name;
}

TEST_F(ModelFilesTest, PlacementNumbersAreWrittenInTheirShortestForm) {
  // Whole numbers up to 99999 are plain integers, 100000 has the shorter
  // exponent form, -0 keeps its sign; the rest as the shortest form gives it.
  const double coefficients[12] = {0, -0.0, 1, -1, 99999, 100000, 0.5, -20000, 1e-7, 12.25, 1e15, -3};
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  auto& top = b.product("Top.CATProduct");
  top.instance(bolt).at(CATMathTransformation(coefficients));
  b.build();
  ASSERT_EQ(CATDocumentServices::SaveAs(*b.document(top), path("Saved.CATProduct").c_str(), "", TRUE), S_OK);
  const std::string line = "placement\t0\t-0\t1\t-1\t99999\t1e+05\t0.5\t-20000\t1e-07\t12.25\t1e+15\t-3\r\n";
  EXPECT_NE(rq3test::readFile(path("Saved.CATProduct")).find(line), std::string::npos)
      << rq3test::readFile(path("Saved.CATProduct"));
}

TEST_F(ModelFilesTest, HostBytesFollowTheRecordsAndAreLeftAlone) {
  // Bytes of a CATIA file, line breaks and Ctrl-Z included, after the records.
  const std::string bytes(
      "\x00\x01AppliCont\n\r\x1a"
      "CATDocumentProperty\xff",
      27);
  catmodel::SessionBuilder b(dir());
  auto& part = b.part("Bolt.CATPart").property("Revision", "B").hostBytes(bytes);
  b.build();
  const std::string file = rq3test::readFile(path("Bolt.CATPart"));
  ASSERT_GE(file.size(), bytes.size() + 11);
  EXPECT_EQ(file.substr(file.size() - bytes.size() - 11), "hostBytes\r\n" + bytes);
  EXPECT_EQ(file.rfind("CATModelDocument\t1\r\ntype\tCATPart\r\n", 0), 0u);
  // The document reads as without them, and a save drops them.
  CATDocument* document = b.document(part);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(text(catmodel::findProduct(document, "")->GetPartNumber()), "Bolt");
  ASSERT_EQ(CATDocumentServices::SaveAs(*document, path("Copy.CATPart").c_str(), "", TRUE), S_OK);
  EXPECT_EQ(rq3test::readFile(path("Copy.CATPart")).find("hostBytes"), std::string::npos);
}

TEST_F(ModelFilesTest, SaveAndSaveAsRefuseWhatTheyCannotDo) {
  catmodel::SessionBuilder b(dir());
  auto& drawing = b.document("Drawing1.CATDrawing").unsaved();
  auto& part = b.part("Bracket.CATPart");
  b.open(drawing).open(part).build();
  CATDocument* fresh = b.document(drawing);
  CATDocument* bracket = b.document(part);
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->IsSaved());
  EXPECT_EQ(text(fresh->StorageName()), "Drawing1.CATDrawing");
  EXPECT_EQ(CATDocumentServices::Save(*fresh), E_FAIL);  // never had a file
  // Not onto another loaded document, not into a missing folder.
  EXPECT_EQ(CATDocumentServices::SaveAs(*fresh, bracket->StorageName()), E_FAIL);
  EXPECT_EQ(CATDocumentServices::SaveAs(*fresh, path("missing/D.CATDrawing").c_str()), E_FAIL);
  EXPECT_EQ(text(fresh->StorageName()), "Drawing1.CATDrawing");
  ASSERT_EQ(CATDocumentServices::SaveAs(*fresh, path("D.CATDrawing").c_str()), S_OK);
  EXPECT_TRUE(fresh->IsSaved());
  EXPECT_FALSE(rq3test::fileExists(path("D.CATDrawing.rq3-writing")));

  // An export writes a file of that format and leaves the document as it was.
  ASSERT_EQ(CATDocumentServices::SaveAs(*bracket, path("Bracket.wrl").c_str(), "wrl"), S_OK);
  EXPECT_EQ(text(bracket->StorageName()), path("Bracket.CATPart"));
  CATDocument* wrl = nullptr;
  ASSERT_EQ(CATDocumentServices::OpenDocument(path("Bracket.wrl").c_str(), wrl), S_OK);
  EXPECT_STREQ(wrl->IsA(), "wrl");

  auto saves = catmodel::events("saveAs");
  ASSERT_EQ(saves.size(), 4u);
  EXPECT_EQ(saves[0].result, E_FAIL);
  EXPECT_EQ(saves[3].format, "wrl");
  EXPECT_EQ(saves[3].path, path("Bracket.wrl"));
}

// A save-as onto a new name or over a file no document holds, with the folder
// full or not: a failed write leaves what was there, no more, no less.
TEST_F(ModelFilesTest, AFailedSaveAsLeavesTheFolderAsItWas) {
  const struct {
    const char* name;
    bool existing, full;
  } cases[] = {
      {"new", false, false}, {"over", true, false}, {"newFull", false, true}, {"overFull", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    catmodel::reset();
    const std::string folder = path(c.name);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    catmodel::SessionBuilder b(dir());
    auto& part = b.part(std::string(c.name) + "/Bracket.CATPart");
    b.build();
    CATDocument* bracket = b.document(part);
    ASSERT_NE(bracket, nullptr);
    const std::string target = folder + "/Copy.CATPart";
    if (c.existing) rq3test::writeFile(target, "earlier\n");
    if (c.full) rq3test::writeFile(folder + "/" + win::kDiskFullMarker, "");
    EXPECT_EQ(CATDocumentServices::SaveAs(*bracket, target.c_str(), "", FALSE), c.full ? E_FAIL : S_OK);
    EXPECT_FALSE(rq3test::fileExists(target + ".rq3-writing"));
    if (c.full)
      EXPECT_EQ(rq3test::fileExists(target) ? rq3test::readFile(target) : "none",
                c.existing ? "earlier\n" : "none");
    else
      EXPECT_EQ(rq3test::readFile(target).rfind("CATModelDocument\t1\r\ntype\tCATPart\r\n", 0), 0u);
  }
}

// Save after save under new names, each product's instances of the part follow
// it, those stored with the other separator too, and those of a product changed
// in between: what points to a file left behind is nothing.
TEST_F(ModelFilesTest, InstancesFollowTheirPartThroughSaveAfterSave) {
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  auto& nut = b.part("Nut.CATPart");
  auto& sub = b.product("Sub.CATProduct");
  sub.instance(bolt, "Bolt.1");
  auto& top = b.product("Top.CATProduct");
  top.instance(bolt, "Bolt.1");
  top.instance(nut, "Nut.1");
  top.instance(sub, "Sub.1");
  top.instance(bolt, "Bolt.2");
  // Side stores the part's path with a backslash: the same file, another text.
  std::string other = path("Bolt.CATPart");
  other[other.rfind('/')] = '\\';
  b.file("Side.CATProduct",
         "CATModelDocument\t1\ntype\tCATProduct\nreference\troot\tSide\ninstance\tBolt.1\t" + other + "\t\n");
  b.open(top).build();
  CATDocument* boltDocument = b.document(bolt);
  ASSERT_NE(boltDocument, nullptr);
  CATDocument* side = nullptr;
  ASSERT_EQ(CATDocumentServices::OpenDocument(path("Side.CATProduct").c_str(), side), S_OK);
  const std::vector<std::string> users{"Top.CATProduct", "Sub.CATProduct", "Side.CATProduct"};
  ASSERT_EQ(pointing(boltDocument), users);
  CATIProduct* topRoot = catmodel::findProduct(b.document(top), "");
  const struct {
    const char* name;
    bool nutSavedFirst, nutReplaced;
  } steps[] = {{"Bolt-2.CATPart", false, false},
               {"Bolt-3.CATPart", true, false},
               {"Bolt-4.CATPart", false, true},
               {"Bolt-5.CATPart", false, false}};
  std::string left = other;  // Side's text first; the other products' at each later step
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.nutSavedFirst) {
      ASSERT_EQ(CATDocumentServices::SaveAs(*b.document(nut), path("Nut-2.CATPart").c_str()), S_OK);
    }
    if (step.nutReplaced) {
      ASSERT_EQ(topRoot->ReplaceProduct(catmodel::findProduct(b.document(top), "Nut.1"),
                                        catmodel::findProduct(boltDocument, "")),
                S_OK);
    }
    ASSERT_EQ(CATDocumentServices::SaveAs(*boltDocument, path(step.name).c_str()), S_OK);
    EXPECT_EQ(pointing(boltDocument), users);
    // The file left behind, opened as a document of its own: nothing uses it.
    CATDocument* behind = nullptr;
    ASSERT_EQ(CATDocumentServices::OpenDocument(left.c_str(), behind), S_OK);
    EXPECT_EQ(pointing(behind), std::vector<std::string>());
    left = path(step.name);
  }
  // Top's stored instances of the part name the last file, the replaced one too.
  ASSERT_EQ(CATDocumentServices::SaveAs(*b.document(top), path("Top-2.CATProduct").c_str(), "", TRUE), S_OK);
  const std::string stored = rq3test::readFile(path("Top-2.CATProduct"));
  for (const char* instance : {"Bolt.1", "Nut.1", "Bolt.2"})
    EXPECT_NE(stored.find(std::string("instance\t") + instance + "\t" + path("Bolt-5.CATPart") + "\t"),
              std::string::npos)
        << instance << "\n"
        << stored;
}

// A product of many instances, several of each part, its parts saved under
// new names in an order unlike the instances': each stored instance names its
// part's new file, whatever was moved before it.
TEST_F(ModelFilesTest, EveryInstanceOfALargeProductFollowsItsPart) {
  const int parts = 23, instances = 70;
  catmodel::SessionBuilder b(dir());
  std::vector<catmodel::DocumentSpec*> specs;
  for (int p = 0; p < parts; ++p) specs.push_back(&b.part("P" + std::to_string(p) + ".CATPart"));
  auto& top = b.product("Top.CATProduct");
  for (int i = 0; i < instances; ++i)
    top.instance(*specs[static_cast<size_t>(i % parts)], "I." + std::to_string(i));
  b.open(top).build();
  for (int step = 0; step < parts; ++step) {
    const int p = (step * 7) % parts;
    ASSERT_EQ(CATDocumentServices::SaveAs(*b.document(*specs[static_cast<size_t>(p)]),
                                          path("N" + std::to_string(p) + ".CATPart").c_str()),
              S_OK);
  }
  ASSERT_EQ(CATDocumentServices::SaveAs(*b.document(top), path("Top-2.CATProduct").c_str(), "", TRUE), S_OK);
  const std::string stored = rq3test::readFile(path("Top-2.CATProduct"));
  for (int i = 0; i < instances; ++i) {
    const std::string line =
        "instance\tI." + std::to_string(i) + "\t" + path("N" + std::to_string(i % parts) + ".CATPart") + "\t";
    EXPECT_NE(stored.find(line), std::string::npos) << line;
  }
}

TEST_F(ModelFilesTest, OpenAnswersLoadedDocumentsAndRefusesWhatIsNoDocument) {
  catmodel::SessionBuilder b(dir());
  b.part("Bracket.CATPart");
  b.file("notes.txt", "just text\n");
  b.build();
  CATDocument* doc = nullptr;
  EXPECT_EQ(CATDocumentServices::OpenDocument(path("Bracket.CATPart").c_str(), doc), S_FALSE);
  EXPECT_NE(doc, nullptr);
  EXPECT_EQ(CATDocumentServices::OpenDocument(path("notes.txt").c_str(), doc), E_FAIL);
  EXPECT_EQ(doc, nullptr);
  EXPECT_EQ(CATDocumentServices::OpenDocument(path("none.CATPart").c_str(), doc), E_FAIL);
  // The host's own lookup compares storage names exactly, but for the
  // separator: "/" and "\\" name the same folder, as on Windows.
  EXPECT_EQ(CATDocumentServices::GetDocumentInSession(path("Bracket.CATPart").c_str(), doc), S_OK);
  CATDocument* loaded = doc;
  EXPECT_EQ(CATDocumentServices::GetDocumentInSession(path("bracket.catpart").c_str(), doc), E_FAIL);
  const std::string backslashed = dir() + "\\Bracket.CATPart";
  EXPECT_EQ(CATDocumentServices::GetDocumentInSession(backslashed.c_str(), doc), S_OK);
  EXPECT_EQ(doc, loaded);
  EXPECT_EQ(CATDocumentServices::OpenDocument(backslashed.c_str(), doc), S_FALSE);  // not loaded twice
  EXPECT_EQ(doc, loaded);
  EXPECT_EQ(catmodel::documentsInSession().size(), 1u);
  EXPECT_EQ(catmodel::events("open").size(), 4u);
}

// A document file read line by line: each line's fields are checked where
// its key belongs (the document, the reference, the instance, the
// specification), and one bad or unknown line refuses the whole file.
TEST_F(ModelFilesTest, OpenRefusesAFileWithOneBadLine) {
  const std::string hex32 = "00112233445566778899aabbccddeeff";
  const struct {
    std::vector<std::string> lines;  // after "type<tab>CATPart"
    HRESULT result;
  } cases[] = {
      {{"uuid\t" + hex32, "reference\troot\tP"}, S_OK},
      {{"uuid\t" + hex32.substr(1)}, E_FAIL},
      {{"uuid\t" + hex32.substr(1) + "g"}, E_FAIL},
      {{"feature\tA", "feature\tB"}, E_FAIL},
      {{"instance\tBolt.1\t\troot"}, E_FAIL},  // outside a reference
      {{"reference\troot\tP", "description\tD", "mode\t2", "name\tN", "featureType\tT"}, S_OK},
      {{"reference\troot\tP", "mode\tx"}, E_FAIL},
      {{"reference\troot\tP", "name\tN\tM"}, E_FAIL},
      {{"reference\troot\tP", "featureType\tA\tB\tC"}, E_FAIL},
      {{"reference\troot\tP", "rep\tDefault\tcgr"}, E_FAIL},
      {{"reference\troot\tP", "param\tA\t2\tInteger\t1"}, E_FAIL},
      {{"reference\troot\tP", "pdmSource\tx"}, E_FAIL},
      {{"reference\troot\tP", "partNumber\tQ"}, E_FAIL},  // an instance's line
      {{"reference\troot\tP", "instance\tC.1\t\troot", "placement\t1\t0"}, E_FAIL},
      {{"reference\troot\tP", "instance\tC.1\t\troot", "show\tx"}, E_FAIL},
      {{"reference\troot\tP", "instance\tC.1\t\tother"}, E_FAIL},  // no such component
      {{"sheet\tS\tA4\t0\t0\t4\t1.5", "view\tV\t1\tFront\t0\t1", "standard\t2"}, S_OK},
      {{"view\tV\t1\tFront\t0\t1"}, E_FAIL},  // before any sheet
      {{"sheet\tS\tA4\t0\t2\t4\t1.5"}, E_FAIL},
      {{"standard\tx"}, E_FAIL},
      {{"scene\tS\t1", "sceneProduct\tP\t0\t1"}, E_FAIL},
      {{"frobnicate\t1"}, E_FAIL},
      {{"source\tbad%zzescape"}, E_FAIL},
  };
  catmodel::SessionBuilder b(dir());
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    std::string file = "CATModelDocument\t1\ntype\tCATPart\n";
    for (const std::string& line : cases[i].lines) file += line + "\n";
    b.file("case" + std::to_string(i) + ".CATPart", file);
  }
  b.build();
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    CATDocument* document = nullptr;
    const std::string file = path("case" + std::to_string(i) + ".CATPart");
    EXPECT_EQ(CATDocumentServices::OpenDocument(file.c_str(), document), cases[i].result)
        << cases[i].lines.back();
  }
}

TEST_F(ModelFilesTest, RemoveLeavesLockedAndUsedDocumentsAndTakesWhatOnlyTheRemovedOneUsed) {
  catmodel::SessionBuilder b(dir());
  CATDocument* top = buildAssembly(b);
  CATDocument* bolt = catmodel::findDocument(path("parts/Bolt.CATPart"));
  ASSERT_NE(bolt, nullptr);
  EXPECT_TRUE(bolt->IsPointedBy(top));
  EXPECT_FALSE(top->IsPointedBy(bolt));

  EXPECT_EQ(CATDocumentServices::Remove(*bolt, 1), S_FALSE);  // Top uses it
  EXPECT_NE(catmodel::findDocument(path("parts/Bolt.CATPart")), nullptr);

  CATLockDocument(*top);
  EXPECT_EQ(CATDocumentServices::Remove(*top), E_FAIL);
  EXPECT_EQ(CATUnLockDocument(*top), S_OK);
  EXPECT_EQ(CATDocumentServices::Remove(*top), S_OK);
  EXPECT_TRUE(catmodel::documentsInSession().empty());
  EXPECT_TRUE(rq3test::fileExists(path("Top.CATProduct")));  // the file stays
  auto removes = catmodel::events("remove");
  ASSERT_EQ(removes.size(), 3u);
  EXPECT_EQ(removes[1].result, E_FAIL);
}

TEST_F(ModelFilesTest, LockCountsNeverGoBelowZero) {
  catmodel::SessionBuilder b(dir());
  auto& part = b.part("Bracket.CATPart");
  b.build();
  CATDocument* d = b.document(part);
  EXPECT_EQ(CATUnLockDocument(*d), E_FAIL);  // unlocking what nobody locked
  CATLockDocument(*d);
  CATLockDocument(*d);
  EXPECT_EQ(catmodel::lockCount(d), 2);
  CATUnLockDocument(*d);
  EXPECT_EQ(CATDocumentServices::Remove(*d), E_FAIL);
  CATUnLockDocument(*d);
  EXPECT_EQ(CATUnLockDocument(*d), E_FAIL);
  EXPECT_EQ(catmodel::lockCount(d), 0);
}

TEST_F(ModelFilesTest, DocumentsOfADLNameCarryTheDLNameStorageForm) {
  catmodel::SessionBuilder b(dir());
  b.dlName("PROJ", "projects");
  auto& part = b.part("Bracket.CATPart").inDLName("PROJ");
  b.product("Top.CATProduct").instance(part);
  b.build();
  const std::string dlForm = std::string("\x01\x02\\") + "PROJ\\Bracket.CATPart";
  EXPECT_EQ(part.storageName(), dlForm);
  EXPECT_TRUE(rq3test::fileExists(dir() + "/projects/Bracket.CATPart"));
  CATDocument* d = catmodel::findDocument(dlForm);
  ASSERT_NE(d, nullptr);
  CATIProduct* instance = catmodel::findProduct(b.document(b.product("Top.CATProduct")), "Bracket.1");
  ASSERT_NE(instance, nullptr);
  EXPECT_NE(instance->GetReferenceProduct(), NULL_var);
  // Saving goes through the DLName's folder.
  d->SetDirty();
  EXPECT_EQ(CATDocumentServices::Save(*d), S_OK);
}

TEST_F(ModelFilesTest, TheAutomationDocumentTellsSavedAndFullName) {
  catmodel::SessionBuilder b(dir());
  auto& part = b.part("Bracket.CATPart").modified();
  b.build();
  auto* automation = query<CATIADocument>(b.document(part));
  ASSERT_NE(automation, nullptr);
  CAT_VARIANT_BOOL saved = VARIANT_TRUE;
  automation->get_Saved(saved);
  EXPECT_EQ(saved, VARIANT_FALSE);
  CATBSTR full = nullptr;
  automation->get_FullName(full);
  EXPECT_EQ(std::u16string(full), CATUnicodeString(path("Bracket.CATPart").c_str()).GetText16());
  SysFreeString(full);
  ASSERT_EQ(CATDocumentServices::Save(*b.document(part)), S_OK);
  automation->get_Saved(saved);
  EXPECT_EQ(saved, VARIANT_TRUE);
  automation->Release();
}

TEST_F(ModelFilesTest, ADocumentFileCanBeWrittenAtAGivenTime) {
  catmodel::SessionBuilder b(dir());
  auto& old = b.part("Old.CATPart").lastWritten(1709635327);  // 2024-03-05 10:42:07 UTC
  b.part("New.CATPart");
  b.build();
  struct stat st;
  ASSERT_EQ(stat(old.filePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1709635327);
  ASSERT_EQ(stat(path("New.CATPart").c_str(), &st), 0);
  EXPECT_GT(st.st_mtime, 1709635327);
  EXPECT_NE(b.document(old), nullptr);  // opened as any other
}

}  // namespace
