// The PDM identity of documents and product components: the side-file name
// rule, identifiers through the session's cache, the assembly configuration,
// load types, secondary parts and their primary documents, foreign files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATDocument.h"
#include "CATHostStandIn.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "RQ3CAACache.h"
#include "RQ3CAAToolsCommon.h"
#include "ToolsTestWorld.h"
#include "WinError.h"

namespace {

// Builds a side file in the tagged layout: a version block first, then pairs of a tag line and a
// value line. The tests also write the older-looking plain layout, such as "P1\nA\n", where the
// meaning of a value depends on its line number.
std::string tagged(const std::string& body) { return "<DatFileVersion>\n1\n</DatFileVersion>\n" + body; }
// Derives all three identifiers from one string so that an expected result can be read off the
// input: "IR-1" gives item IR-1, dataset DS-IR-1 and named reference NR-IR-1. A mix-up between the
// three fields would show at once.
std::string identity(const std::string& itemRev) {
  return tagged("<ItemRevUID>\n" + itemRev + "\n<DatasetUID>\nDS-" + itemRev + "\n<NamedRefUID>\nNR-" +
                itemRev + "\n");
}

class RQ3CAAToolsIdentityTest : public ToolsTestWorld {
 protected:
  // Joins with a forward slash, so the expected file names below carry one too. The secondary part
  // fixture hides this method with its own at(), which takes a product path, and has to qualify
  // the call to reach this one.
  std::string at(const std::string& name) const { return cad() + "/" + name; }
  // The directory comes with its closing separator, which is why callers append "LFC\\..." or a
  // bare file name directly.
  std::string files() const { return text(ENVManager::getInstance()->getFilesDirectory()); }

  // What getCorvaneInformations says of a product: "item|dataset|named|file|exists rc".
  std::string pdm(CATIProduct* product, RQ3CAACache* withCache) {
    // Every output starts with a junk value, "x" or 9. An expected "||||absent" therefore proves
    // that the lookup cleared its outputs, not merely that it left them alone.
    CATUnicodeString item = "x", dataset = "x", named = "x", file = "x";
    unsigned char exists = 9;
    HRESULT rc = tools.getCorvaneInformations(product, withCache, item, dataset, named, file, exists);
    // The suffix is added only for a negative result code, so a lookup that succeeds without
    // finding anything reads "||||absent", and one that fails reads "||||absent failed".
    return text(item) + "|" + text(dataset) + "|" + text(named) + "|" + text(file) + "|" +
           (exists ? "exists" : "absent") + (FAILED(rc) ? " failed" : "");
  }

  RQ3CAAToolsCommon tools;
  // A fresh cache for each test, since the test framework builds a new fixture object each time.
  // Nothing read in one test can answer a lookup in another.
  RQ3CAACache cache;
};

// A name with a directory just gets ".dat" appended. A bare name is placed by its prefix first,
// then by whether a side file waits in the LFC folder, and otherwise falls to the files directory.
TEST_F(RQ3CAAToolsIdentityTest, TheSideFileNameForTheLookups) {
  ENVManagerTestPeer::text("CATIA_reference_prefix", "REF_");
  // Only this side file is created. It makes Checked.CATPart resolve to the LFC folder, while
  // New.CATPart, which has no file there, resolves to the files directory although nothing exists
  // there either.
  rq3test::writeFile(win::hostPath(files() + "LFC\\Checked.CATPart.dat"), "");
  const std::string reference = text(ENVManager::getInstance()->getReferencePath());
  const struct {
    std::string document, sideFile;
  } cases[] = {
      {"C:\\work\\Bracket.CATPart", "C:\\work\\Bracket.CATPart.dat"},  // not tested for existence
      {"REF_Bracket.CATPart", reference + "REF_Bracket.CATPart.dat"},
      {"Checked.CATPart", files() + "LFC\\Checked.CATPart.dat"},
      {"New.CATPart", files() + "New.CATPart.dat"},
  };
  for (const auto& c : cases) {
    // The stale value makes the comparison fail if the method returns S_OK without writing its
    // output.
    CATUnicodeString out = "stale";
    EXPECT_EQ(tools.getDatFileFullFileName(c.document.c_str(), out), S_OK) << c.document;
    EXPECT_EQ(text(out), c.sideFile) << c.document;
  }
}

// A session that owns its cache hands it to the lookups, which read each side
// file once through it; deleting it with the session frees everything.
TEST_F(RQ3CAAToolsIdentityTest, IdentifiersComeThroughTheSessionsCache) {
  catmodel::SessionBuilder b(cad());
  // The three parts cover the three sources of an identity: Bracket has a side file, Plain has
  // nothing, and Configured has no side file but carries the identity as properties, without a
  // named reference.
  auto& bracket = b.part("Bracket.CATPart").sideFile(identity("IR-1"));
  auto& plain = b.part("Plain.CATPart");
  auto& configured = b.part("Configured.CATPart")
                         .property("KlixAssyConfigItemRevUID", "IR-A")
                         .property("KlixAssyConfigDatasetUID", "DS-A")
                         .property("KlixAssyConfigFileName", "asm.CATProduct");
  auto& top = b.product("Top.CATProduct");
  top.instance(bracket);
  top.instance(plain);
  top.instance(configured);
  top.component("Housing").shapeRep("Default", at("Housing.stp"), "model");
  // Two representations leave no single file to stand for this component, so only the property can
  // give it an identity.
  top.component("Twice")
      .shapeRep("A", at("a.stp"), "model")
      .shapeRep("B", at("b.stp"), "model")
      .property("KlixAssyConfigNamedRefUID", "NR-T");
  b.build();
  // The Housing side file holds a first line, P5, yet the lookup through the component is expected
  // to return only the file name and the exists flag, with the three identifiers empty.
  rq3test::writeFile(at("Housing.stp.dat"), "P5\nA\n");
  CATDocument* topDocument = b.document(top);
  auto product = [&](const char* path) { return catmodel::findProduct(topDocument, path); };

  // Allocated on the heap so that it can be deleted in the middle of the test, before the
  // fixture's own cache takes over.
  auto* session = new RQ3CAACache;
  EXPECT_EQ(pdm(product("Bracket.1"), session), "IR-1|DS-IR-1|NR-IR-1|" + at("Bracket.CATPart") + "|exists");
  // The cache entry is keyed by the document's path, not by the path of the .dat file that was
  // read.
  EXPECT_TRUE(session->isInCache(at("Bracket.CATPart").c_str()));
  // The side file changes on disk to IR-2 while the session still holds IR-1. The next lookup must
  // still say IR-1, which shows that the file is not read a second time through the same cache.
  rq3test::writeFile(at("Bracket.CATPart.dat"), identity("IR-2"));
  EXPECT_EQ(pdm(product("Bracket.1"), session), "IR-1|DS-IR-1|NR-IR-1|" + at("Bracket.CATPart") + "|exists");
  // Without a cache the call fails and returns no identifiers and no file name, but the exists
  // flag is still set, because the side file is there. Callers must check the result code before
  // they trust the flag.
  EXPECT_EQ(pdm(product("Bracket.1"), nullptr), "||||exists failed");  // a side file needs a cache
  // A document without any identity is a normal answer: the call succeeds, and the file name stays
  // empty as well.
  EXPECT_EQ(pdm(product("Plain.1"), session), "||||absent");
  // The properties alone make the product exist for the PDM. The missing named reference gives an
  // empty field, and the file name is the property's text as it stands, without a directory.
  EXPECT_EQ(pdm(product("Configured.1"), session), "IR-A|DS-A||asm.CATProduct|exists");
  // A component stands for the file of its only representation; with two it has none.
  EXPECT_EQ(pdm(product("Housing.1"), session), "|||" + at("Housing.stp") + "|exists");
  // One property, the named reference, is enough for the exists flag even when there is no file
  // name.
  EXPECT_EQ(pdm(product("Twice.1"), session), "||NR-T||exists");
  EXPECT_EQ(pdm(nullptr, session), "||||absent failed");
  delete session;

  CATUnicodeString item, dataset, named;
  unsigned char exists = 9;
  // The fixture's cache has not seen Bracket yet, so this lookup goes to the disk and finds the
  // IR-2 written above. It takes a document path and needs no product.
  EXPECT_EQ(tools.getCorvaneInformationsFromDatFile(at("Bracket.CATPart").c_str(), &cache, item, dataset,
                                                    named, exists),
            S_OK);
  EXPECT_EQ(text(item) + "|" + text(dataset) + "|" + text(named), "IR-2|DS-IR-2|NR-IR-2");
  EXPECT_TRUE(exists);
  // A missing side file is no error here: the result is S_OK and only the flag tells the caller
  // that nothing was found. An empty path, tested next, is an error and is logged.
  EXPECT_EQ(tools.getCorvaneInformationsFromDatFile(at("Plain.CATPart").c_str(), &cache, item, dataset, named,
                                                    exists),
            S_OK);
  EXPECT_FALSE(exists);
  EXPECT_EQ(tools.getCorvaneInformationsFromDatFile("", &cache, item, dataset, named, exists), E_FAIL);
  EXPECT_EQ(count(systemLog(), record("RQ3CAAToolsCommon::getCorvaneInformationsFromDatFile", 9001,
                                      "Null input : RQ3CAAToolsCommon::getPhysicalPathFromDLName")),
            1);

  // The same lookup of Configured.1 already ran above with the same answer. A count of exactly one
  // shows that this line is journalled only once debug mode is on.
  RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=true");
  pdm(product("Configured.1"), &cache);
  EXPECT_EQ(count(xmlJournal(),
                  "RQ3CAAToolsCommon::getCorvaneInformations : rc=[0], o_itemrev_uid=[IR-A], "
                  "o_dataset_uid=[DS-A], o_named_ref_uid=[], o_file_name=[asm.CATProduct], "
                  "o_exist_in_cor=[TRUE]"),
            1);
}

// Tells for a document and its name whether it belongs to the PDM, and which file name to go on
// with. For a document not saved yet the answer depends on the running command, on how part
// numbers are given and on the side files waiting in the files directory.
TEST_F(RQ3CAAToolsIdentityTest, SideFilesOfDocumentsNotSavedYet) {
  catmodel::SessionBuilder b(cad());
  auto& saved = b.part("Saved.CATPart").sideFile("P1\n");
  auto& fresh = b.part("Fresh.CATPart").unsaved();
  auto& checked = b.part("Checked.CATPart").unsaved();
  b.open(saved).open(fresh).open(checked).build();
  // The two unsaved documents have side files in different places, Fresh in the files directory
  // and Checked in its LFC folder, so each row shows which of the two places was searched.
  rq3test::writeFile(win::hostPath(files() + "Fresh.CATPart.dat"), "");
  rq3test::writeFile(win::hostPath(files() + "LFC\\Checked.CATPart.dat"), "");
  // The rows for Fresh differ from "in staging" in one setting each, so each one names the
  // condition that turns the answer to false. The null document shows that a full path with a side
  // file is enough by itself.
  const struct {
    const char* what;
    CATDocument* document;
    std::string name;
    int command;
    bool manual;
    std::string used;  // empty: false
  } cases[] = {
      {"saved", b.document(saved), saved.storageName(), 5, false, saved.storageName()},
      {"no document", nullptr, saved.storageName(), 5, false, saved.storageName()},
      {"in staging", b.document(fresh), "Fresh.CATPart", 5, false, files() + "Fresh.CATPart"},
      {"typed part numbers", b.document(fresh), "Fresh.CATPart", 5, true, ""},
      {"import", b.document(fresh), "Fresh.CATPart", 9, false, ""},
      {"spreadsheet", b.document(fresh), "Fresh.CATPart", 12, false, ""},
      {"life cycle", b.document(checked), "Checked.CATPart", 63, false, files() + "LFC\\Checked.CATPart"},
      {"no life cycle", b.document(checked), "Checked.CATPart", 5, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ENVManagerTestPeer::partNumbersTypedIn(c.manual);
    // The process manager is rebuilt for each row. Otherwise the life cycle factory or the command
    // of an earlier row would still be set and could change the answer of the next one.
    PROCManager::destroyInstance();
    PROCManager::createInstance()->setCommand(c.command);
    // The LFC folder counts only during such a process. The last row repeats Checked.CATPart with
    // command 5 and no factory, and its side file is then not found.
    if (c.command == 63) PROCManager::getInstance()->setProcessLifeCycleFactory();  // a check-in
    CATUnicodeString used = "stale";
    // The return value and the name must agree: true comes with a name, false with an emptied one,
    // never with the stale text.
    EXPECT_EQ(tools.isACorElement(c.document, c.name.c_str(), used) != 0, !c.used.empty());
    EXPECT_EQ(text(used), c.used);
  }
}

TEST_F(RQ3CAAToolsIdentityTest, ItemRevisionsAndLoadTypesReadFromTheSideFile) {
  const struct {
    const char* sideFile;  // nullptr: none
    HRESULT itemRc;
    bool item;
    EnumLoadedFor loadedFor;
  } cases[] = {
      {"P1\nA\nR\nDS\n1\nLFC\n", S_OK, true, LOADED_FOR_LFC},
      {"\nA\nR\nDS\n1\nconsultCgr\n", S_OK, false, LOADED_FOR_CONSULT_CGR},
      {"P1\nA\n", S_OK, true, LOADED_FOR_NONE},  // a short file has no sixth line
      {"<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\n\n<LoadType>\nconsult\n", S_OK, true,
       LOADED_FOR_CONSULT},
      {"<DatFileVersion>\n2\n</DatFileVersion>\n<LoadType>\nLFCCgr\n", S_OK, false, LOADED_FOR_LFC_CGR},
      {"<DatFileVersion>\n1\n</DatFileVersion>\n<LoadType>\nCgr\n", S_OK, false, LOADED_FOR_CGR},
      {"<DatFileVersion>\n1\n</DatFileVersion>\n<LoadType>\nCatalogComp\n", S_OK, false, LOADED_FOR_NONE},
      {"<DatFileVersion>\n1\n</DatFileVersion>\n<LoadType>\ncgr\n", S_OK, false, LOADED_FOR_NONE},
      {"<DatFileVersion>\n1\n</DatFileVersion>\n", S_OK, false, LOADED_FOR_NONE},
      {nullptr, E_FAIL, false, LOADED_FOR_NONE},
  };
  // Numbers the files from 1, so every row gets a path of its own and no row sees another's side
  // file. The row without a side file is the tenth, hence Doc10 in the journal check after the
  // loop.
  int n = 0;
  for (const auto& c : cases) {
    const std::string file = at("Doc" + std::to_string(++n) + ".CATPart");
    SCOPED_TRACE(c.sideFile ? c.sideFile : "no side file");
    if (c.sideFile) rq3test::writeFile(file + ".dat", c.sideFile);
    unsigned char exists = 9;
    // A null cache is accepted by both of these readers, unlike getCorvaneInformations, which
    // fails without one when it has to read a side file.
    EXPECT_EQ(tools.itemRevUIDExistsInDatFile(file.c_str(), nullptr, exists), c.itemRc);
    EXPECT_EQ(exists != 0, c.item);
    // Starts from a real load type so that the rows expecting LOADED_FOR_NONE prove the output was
    // reset.
    EnumLoadedFor loadedFor = LOADED_FOR_CGR;
    EXPECT_EQ(tools.isLoadedForLFCOrConsultOrAsCGR(file.c_str(), nullptr, loadedFor) != 0,
              c.loadedFor != LOADED_FOR_NONE);
    EXPECT_EQ(loadedFor, c.loadedFor);
  }
  // Two calls were made for the missing file, but the message is expected once.
  EXPECT_EQ(count(xmlJournal(), "readDatTools returns failed for :  " + at("Doc10.CATPart") + " "), 1);
}

//   Top.CATProduct (IR-TOP)
//     Frame.1 (component)            > Sec.1 (Sec.CATPart, "SecondaryPart", no side file)
//     Mid.1 (Mid.CATProduct, empty item revision, "SecondaryPart")   > Deep.1 ("SecondaryPart")
//     Lone.1 (Lone.CATProduct, no item revision, not secondary)      > Leaf.1 ("SecondaryPart")
//     Own.1 (Own.CATPart, IR-OWN)
//     Note.1 (Note.CATPart, "note" then "SecondaryPart")
class RQ3CAAToolsSecondaryPartTest : public RQ3CAAToolsIdentityTest {
 protected:
  void SetUp() override {
    RQ3CAAToolsIdentityTest::SetUp();
    catmodel::SessionBuilder b(cad());
    // The only product on the way up with a filled item revision, so every climb that succeeds in
    // these tests ends at this document.
    auto& top = b.product("Top.CATProduct").sideFile(identity("IR-TOP"));
    top.component("Frame").instance(b.part("Sec.CATPart")).description("SecondaryPart");
    auto& mid = b.product("Mid.CATProduct").sideFile(tagged("<ItemRevUID>\n\n"));
    mid.instance(b.part("Deep.CATPart")).description("SecondaryPart");
    // The mark is the first line alone. The second line shows that further text does not disturb
    // it.
    top.instance(mid).description("SecondaryPart\nkept");
    // Lone has the same side file as Mid, with an empty item revision. Only the mark on its
    // instance is left out, and that is what ends the climb from Leaf, while the climb from Deep
    // goes on to the top.
    auto& lone = b.product("Lone.CATProduct").sideFile(tagged("<ItemRevUID>\n\n"));
    lone.instance(b.part("Leaf.CATPart")).description("SecondaryPart");
    top.instance(lone);
    top.instance(b.part("Own.CATPart").sideFile(identity("IR-OWN")));
    top.instance(b.part("Note.CATPart")).description("note\nSecondaryPart");
    b.open(top).build();
    top_ = b.document(top);
  }
  // Takes an instance path below Top.CATProduct; an empty path means the root product itself.
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  // Keeps the file text in the invalid case too, so the expected "invalid " with nothing behind it
  // proves that the stale name was cleared.
  std::string valid(CATIProduct* product) {
    CATUnicodeString file = "stale";
    return tools.isValidProduct(product, &cache, file) ? text(file) : "invalid " + text(file);
  }
  CATDocument* top_ = nullptr;
};

TEST_F(RQ3CAAToolsSecondaryPartTest, ASecondaryPartStandsForItsPrimaryDocument) {
  const std::string topFile = RQ3CAAToolsIdentityTest::at("Top.CATProduct");
  // A part with its own item revision is its own answer, so no father is looked at.
  EXPECT_EQ(valid(at("Own.1")), RQ3CAAToolsIdentityTest::at("Own.CATPart"));
  EXPECT_EQ(valid(at("Frame.1/Sec.1")), topFile);  // through the component
  EXPECT_EQ(valid(at("Mid.1/Deep.1")), topFile);   // through a secondary father
  EXPECT_EQ(valid(at("Lone.1/Leaf.1")), "invalid ");
  EXPECT_EQ(valid(at("Note.1")), "invalid ");   // the key must stand first
  EXPECT_EQ(valid(at("Frame.1")), "invalid ");  // a component without item revision
  EXPECT_EQ(valid(nullptr), "invalid ");
  CATUnicodeString file;
  // Even a part with its own item revision is refused when there is no cache to read side files
  // through.
  EXPECT_FALSE(tools.isValidProduct(at("Own.1"), nullptr, file));
  // Set last because it changes the answer for a part that was valid above. The journal count of
  // one shows that the earlier calls did not take this branch.
  PROCManager::getInstance()->setCommand(85);  // the copy into the hosted web client
  EXPECT_EQ(valid(at("Frame.1/Sec.1")), "invalid ");
  EXPECT_EQ(count(xmlJournal(), "copy in QVHosted do not manage SecondaryPart"), 1);
}

TEST_F(RQ3CAAToolsSecondaryPartTest, ThePrimaryProductIsCountedForTheCaller) {
  CATIProduct* top = nullptr;
  ASSERT_EQ(tools.getParent(at("Frame.1"), top), S_OK);
  // AddRef returns the new count. If the test's own hold on the top product makes it n, this reads
  // n + 1, and the Release brings it back to n.
  const ULONG before = top->AddRef();
  top->Release();
  CATUnicodeString file;
  CATIProduct* primary = nullptr;
  ASSERT_EQ(tools.getPrimaryDocument(at("Mid.1/Deep.1"), &cache, file, primary), S_OK);
  EXPECT_EQ(primary, top);
  EXPECT_EQ(text(file), RQ3CAAToolsIdentityTest::at("Top.CATProduct"));
  // The lookup must have added one reference for its caller: n + 1 after the call, n + 2 with this
  // AddRef, which is before + 1. The two releases that follow give back this AddRef and the
  // caller's reference; top keeps its own until its Release.
  EXPECT_EQ(primary->AddRef(), before + 1);
  primary->Release();
  primary->Release();
  top->Release();
  // On failure the output is set to null, so a caller that releases whatever it gets cannot
  // release the product of an earlier call twice.
  EXPECT_EQ(tools.getPrimaryDocument(at("Lone.1/Leaf.1"), &cache, file, primary), E_FAIL);
  EXPECT_EQ(primary, nullptr);
  EXPECT_EQ(tools.getPrimaryDocument(at(""), &cache, file, primary), E_FAIL);  // the root has no father
  EXPECT_EQ(tools.getPrimaryDocument(at("Own.1"), nullptr, file, primary), E_FAIL);
}

TEST_F(RQ3CAAToolsSecondaryPartTest, TheSecondaryPartKeyAndTheItemRevision) {
  // The key is looked at only when the flag is set or the item revision is empty. With flag 0 and
  // revision "IR" the marked part is not secondary; changing either one makes it so. The key must
  // also be the first line, which is why Note.1 fails.
  const struct {
    const char* product;
    unsigned char missing;
    const char* itemRevUID;
    bool secondary;
  } cases[] = {{"Frame.1/Sec.1", 1, "IR", true},  {"Frame.1/Sec.1", 0, "", true},
               {"Frame.1/Sec.1", 0, "IR", false}, {"Mid.1", 0, "", true},
               {"Note.1", 1, "", false},          {"Own.1", 1, "", false}};
  for (const auto& c : cases) {
    unsigned char secondary = 9;
    EXPECT_EQ(tools.isElementSecondaryPart(at(c.product), c.missing, c.itemRevUID, secondary), S_OK);
    EXPECT_EQ(secondary != 0, c.secondary) << c.product << " " << int(c.missing) << " " << c.itemRevUID;
  }
  unsigned char secondary = 9;
  // A null product is reported as a bad argument, and the output is still cleared from 9 to 0.
  EXPECT_EQ(tools.isElementSecondaryPart(nullptr, 1, "", secondary), E_INVALIDARG);
  EXPECT_FALSE(secondary);
}

// Sets up two components that differ in one point, Housing without children and Frame with one,
// and two shape side files, one with an item and one with an empty first line. The rows of the
// test combine these.
class RQ3CAAToolsPreAnalysisTest : public RQ3CAAToolsIdentityTest {
 protected:
  void SetUp() override {
    RQ3CAAToolsIdentityTest::SetUp();
    // The dialog texts must be installed before the analysis runs, since the test compares the
    // full message with the file name filled in for %1.
    installation()
        .message("RQ3CAAIHMMessageDialog", "11171", "%1 is already a PDM file")
        .message("RQ3CAAIHMMessageDialog", "11188", "%1 cannot be saved with children")
        .build();
    cathost::HostBuilder().build();
    catmodel::SessionBuilder b(cad());
    auto& top = b.product("Top.CATProduct");
    top.component("Housing").shapeRep("Default", at("Housing.stp"), "model");
    top.component("Frame").shapeRep("Default", at("Frame.stp"), "model").instance(b.part("Pin.CATPart"));
    b.build();
    top_ = b.document(top);
    rq3test::writeFile(at("pdm.stp.dat"), "ITEM\n");
    rq3test::writeFile(at("known.stp.dat"), "\nA\n");
  }
  void TearDown() override {
    // The host goes first, while the world it was built in still exists.
    cathost::removeHost();
    RQ3CAAToolsIdentityTest::TearDown();
  }
  // Each message ends with a semicolon, so an empty string means that no dialog came up and a
  // second dialog could not pass unnoticed.
  std::string shown() {
    std::string out;
    for (const auto& n : catdialog::notifies()) out += n.message + ";";
    return out;
  }
  CATDocument* top_ = nullptr;
};

TEST_F(RQ3CAAToolsPreAnalysisTest, WhichShapeFileIsAPdmFile) {
  const std::string pdmFile = at("pdm.stp");
  // The foreign flag is set only for a single file on a product without children, either when its
  // side file has an item or when it has no side file and foreign files are managed. The codes
  // differ in kind: -11171 is negative and thus a failure, while 11175 is positive and passes a
  // SUCCEEDED test. The refusal for children shows message 11188 but still returns -11171.
  const struct {
    const char* what;
    const char* product;
    std::vector<std::string> files;
    bool managed;
    HRESULT rc;
    bool foreign;
    std::string shown;
  } cases[] = {
      {"a PDM file", "Housing.1", {"pdm.stp"}, false, S_OK, true, ""},
      {"a PDM file with children",
       "Frame.1",
       {"pdm.stp"},
       false,
       -11171,
       false,
       pdmFile + " cannot be saved with children;"},
      {"two files, one of the PDM",
       "Housing.1",
       {"other.stp", "pdm.stp"},
       false,
       -11171,
       false,
       pdmFile + " is already a PDM file;"},
      {"no side file", "Housing.1", {"new.stp"}, false, 11175, false, ""},
      {"no side file, foreign files managed", "Housing.1", {"new.stp"}, true, 11175, true, ""},
      {"no side file and children", "Frame.1", {"new.stp"}, true, 11175, false, ""},
      {"a side file without item", "Housing.1", {"known.stp"}, true, S_OK, false, ""},
      {"two files of no item", "Housing.1", {"known.stp", "new.stp"}, true, E_FAIL, false, ""},
      {"none", "Housing.1", {}, true, S_OK, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the dialogs of the previous row, so that shown() holds only what this call brought
    // up.
    catdialog::reset();
    ENVManagerTestPeer::text("CATIA_manage_foreignfiles_on_save", c.managed ? "TRUE" : "FALSE");
    CATListValCATUnicodeString list;
    for (const std::string& f : c.files) list.Append(at(f).c_str());
    unsigned char foreign = 9;
    EXPECT_EQ(tools.preAnalysisForForeignFile(catmodel::findProduct(top_, c.product), &list, foreign), c.rc);
    EXPECT_EQ(foreign != 0, c.foreign);
    EXPECT_EQ(shown(), c.shown);
  }
  unsigned char foreign = 9;
  EXPECT_EQ(tools.preAnalysisForForeignFile(nullptr, nullptr, foreign), E_FAIL);
  EXPECT_FALSE(foreign);
}

TEST_F(RQ3CAAToolsIdentityTest, DocumentsForTheSelectedDocumentRequest) {
  catmodel::SessionBuilder b(cad());
  b.dlName("PROJ", "proj");
  auto& part = b.part("Bracket.CATPart");
  auto& drawing = b.document("Bracket.CATDrawing");
  // The material is open and saved like the valid documents, so only its type can refuse it. Fresh
  // is a part like Bracket, so only its unsaved state can.
  auto& material = b.document("Steel.CATMaterial", "CATMaterial");
  // Stored under a logical folder name instead of a plain directory, which must not make the
  // document invalid.
  auto& inFolder = b.part("Lib.CATPart").inDLName("PROJ");
  auto& fresh = b.part("Fresh.CATPart").unsaved();
  b.open(part).open(drawing).open(material).open(inFolder).open(fresh).build();
  EXPECT_TRUE(tools.isValidDocForRLD(b.document(part)));
  EXPECT_TRUE(tools.isValidDocForRLD(b.document(drawing)));
  EXPECT_TRUE(tools.isValidDocForRLD(b.document(inFolder)));
  EXPECT_FALSE(tools.isValidDocForRLD(b.document(material)));
  EXPECT_FALSE(tools.isValidDocForRLD(b.document(fresh)));
  EXPECT_FALSE(tools.isValidDocForRLD(nullptr));
}

}  // namespace
