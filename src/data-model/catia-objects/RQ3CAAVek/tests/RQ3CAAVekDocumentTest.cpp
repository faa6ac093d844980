// The CATIA-side document: its fill from the host document and the side-file
// cache for each document type, the mapping lists, broken icons and design
// tables, the local save into the staging directory, and the plain rules of
// its mask, OEM lookup, design-table values and dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDocumentServices.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekTestWorld.h"
#include "UTILFile.h"
#include "WinError.h"
#include "WinPath.h"

namespace {

// The delivery time as text, in the form the side file holds it. The tests give the same
// kDelivered to the file on disk, so the recorded date and the file's own time agree and the
// document counts as unchanged.
const std::string kDate = std::to_string(kDelivered);

// Builds a tagged side file of version 1, with each value on the line after its tag. Whatever is
// passed in more goes at the end and so has to bring its own tag line, as in
// "<CatiaUUID>\nabc-123\n".
std::string sideFile(const std::string& more = "") {
  return "<DatFileVersion>\n1\n</DatFileVersion>\n<LocalLastModDate>\n" + kDate +
         "\n<StructLastModDate>\n2024-03-01\n</StructLastModDate>\n" + more;
}

class RQ3CAAVekDocumentTest : public RQ3CAAVekTestWorld {
 protected:
  // The save command is only the starting point: a test that needs other behaviour sets its own
  // command before it fills anything.
  void SetUp() override {
    RQ3CAAVekTestWorld::SetUp();
    saveCommand(5);
  }

  // Asked of the session at each call rather than kept, because several tests remove the session
  // instance between their cases.
  static RQ3CAACache* cache() {
    RQ3CAACache* c = nullptr;
    session()->get_CacheManager(c);
    return c;
  }

  // A registered document filled as the builders fill one: the path is added
  // to the side-file cache first.
  struct Filled {
    // Handed to the session by fill(), so the tests don't delete it.
    RQ3CAAVekDocument* document;
    HRESULT rc;
    // What the fill wrote back. The path differs from the one passed in once a local save has
    // moved the document, and newDirectory stays empty unless that happened.
    std::string path, newDirectory;
  };
  // Identity and mapping are flat lists of name, value, name, value. Passing a document fills that
  // one again without registering it a second time; without one, a new document is created and
  // registered even if the fill fails, so a test can inspect what a refused fill left behind.
  static Filled fill(const std::string& path, CATDocument* host,
                     const std::vector<std::string>& identity = {},
                     const std::vector<std::string>& mapping = {}, unsigned char broken = 0, int level = 2,
                     RQ3CAAVekDocument* document = nullptr) {
    const bool made = !document;
    if (made) document = new RQ3CAAVekDocument;
    cache()->addDocument(path.c_str(), host);
    // Both strings are output as well: the fill may replace fullPath, which is why the result is
    // built from it and not from the path argument.
    CATUnicodeString fullPath(path.c_str()), newDirectory;
    HRESULT rc = document->setFrameWorkParameters(level, fullPath, host, list(identity), list(mapping),
                                                  broken, newDirectory);
    // Registered once it has its UID.
    if (made) session()->addSessionDocument(document);
    return {document, rc, text(fullPath), text(newDirectory)};
  }

  static std::string property(RQ3CAAVekDocument* d, const char* name) {
    return text(d->getStringProperty(name));
  }
  // Reads a list property in its flat form, names and values alternating, so a comparison checks
  // the order of the pairs as well as their content.
  static std::vector<std::string> pairs(RQ3CAAVekDocument* d, const char* name) {
    return texts(d->getDynamicProperty(name));
  }
};

// The same expectations run over six document types, so a rule that holds for parts only would
// show here. Identity names are translated on the way in: QOF_DatasetUid is read back as DST_UID,
// QOF_DatasetLastVersion as DST_Version and NamedRefUID as NamedRef_UID.
TEST_F(RQ3CAAVekDocumentTest, EachDocumentTypeFilledFromTheHostAndTheSideFile) {
  struct Case {
    const char* file;
    const char* type;  // builder type ("" from the extension)
    int documentType;
    const char* extension;
  };
  const Case cases[] = {
      {"Bolt.CATPart", "", DOCUMENT_TYPE_CATPART, "CATPart"},
      {"Top.CATProduct", "", DOCUMENT_TYPE_CATPRODUCT, "CATProduct"},
      {"Plan.CATDrawing", "", DOCUMENT_TYPE_CATDRAWING, "CATDrawing"},
      {"Line.CATProcess", "CATProcess", DOCUMENT_TYPE_CATPROCESS, "CATProcess"},
      {"Mesh.CATAnalysis", "CATAnalysis", DOCUMENT_TYPE_CATANALYSIS, "CATAnalysis"},
      {"Parts.catalog", "catalog", DOCUMENT_TYPE_CATALOG, "catalog"},
  };
  catmodel::SessionBuilder b(cad());
  // The write time equals the date inside the side file. That equality is what the later check of
  // LinkedDocsFromDATFile depends on.
  for (const Case& c : cases) b.document(c.file, c.type).lastWritten(kDelivered).sideFile(sideFile());
  b.build();
  for (const Case& c : cases) {
    CATDocument* host = catmodel::findDocument(at(c.file));
    ASSERT_NE(host, nullptr) << c.file;
    const Filled f = fill(
        at(c.file), host,
        {"QOF_DatasetUid", "DS-7", "QOF_DatasetLastVersion", "4", "NamedRefUID", "NR-2", "QOF_Other", "x"},
        {"Definition", "Bolt rev A"});
    RQ3CAAVekDocument* d = f.document;
    EXPECT_EQ(f.rc, S_OK) << c.file;
    EXPECT_EQ(f.path, at(c.file)) << c.file;  // not saved elsewhere
    EXPECT_EQ(f.newDirectory, "") << c.file;
    EXPECT_EQ(text(d->get_UID()), at(c.file)) << c.file;
    EXPECT_EQ(property(d, "PathName"), cad()) << c.file;
    EXPECT_EQ(property(d, "ShortFileName"), c.file) << c.file;
    EXPECT_EQ(property(d, "fullPathName"), at(c.file)) << c.file;
    EXPECT_EQ(property(d, "FileExtension"), c.extension) << c.file;
    EXPECT_EQ(d->getType(), c.documentType) << c.file;
    EXPECT_EQ(property(d, "Dat_File_Version"), "1") << c.file;
    EXPECT_EQ(property(d, "Date_Last_Modification"), kDate) << c.file;
    EXPECT_EQ(property(d, "BVR_Date"), "2024-03-01") << c.file;
    EXPECT_EQ(property(d, "DST_UID"), "DS-7") << c.file;
    EXPECT_EQ(property(d, "DST_Version"), "4") << c.file;
    EXPECT_EQ(property(d, "NamedRef_UID"), "NR-2") << c.file;
    CATUuid uuid;
    host->GetDocumentDescriptor(uuid);
    // This side file has no UUID tag, so without the host document the value would be "0_0_0_0".
    // Anything else must come from the host's descriptor.
    EXPECT_NE(property(d, "catia_uuid"), "0_0_0_0") << c.file;
    // Loaded and unchanged since the PDM side delivered it.
    EXPECT_TRUE(d->getBooleanProperty("LinkedDocsFromDATFile")) << c.file;
    EXPECT_EQ(d->getIntegerProperty("Level"), 2) << c.file;
    EXPECT_FALSE(d->getBooleanProperty("IsBrokenIcon")) << c.file;
    // The name up to its first dot: "Bolt.CATPart" gives "Bolt", the value expected for both the
    // file name and the part number when the caller supplies neither.
    const std::string strip = std::string(c.file).substr(0, std::string(c.file).find('.'));
    // The pairs given come first and keep their place; the two forced ones are appended after
    // them.
    EXPECT_EQ(pairs(d, "Mapping_Attribut"),
              (std::vector<std::string>{"Definition", "Bolt rev A", "filename", strip, "PartNumber", strip}))
        << c.file;
    CATDocument* bound = nullptr;
    d->getCATIADocument(bound);
    EXPECT_EQ(bound, host) << c.file;
  }
}

// Each fill produces two lists, one for the PDM side and one for CATIA, which differ only in the
// instance description. A given file name is overwritten where it stands: "old" becomes "Bolt" and
// stays first. A part number is taken from the mapping if there, else from the identity, else from
// the file name, so P100 wins over P9.
TEST_F(RQ3CAAVekDocumentTest, MappingListsForceTheFileNameAndThePartNumber) {
  struct Case {
    const char* what;
    // Four flat pair lists: the first two go into the fill, pdm is expected in Mapping_Attribut
    // and catia in CATIA_Mapping_Attribut.
    std::vector<std::string> identity, mapping, pdm, catia;
  };
  const Case cases[] = {
      {"neither given",
       {},
       {"Definition", "D"},
       {"Definition", "D", "filename", "Bolt", "PartNumber", "Bolt"},
       {"Definition", "D", "filename", "Bolt", "PartNumber", "Bolt"}},
      {"file name overwritten, part number of the identity",
       {"PartNumber", "P100_A"},
       {"filename", "old", "Revision", "A"},
       {"filename", "Bolt", "Revision", "A", "PartNumber", "P100_A"},
       {"filename", "Bolt", "Revision", "A", "PartNumber", "P100_A"}},
      {"part number given",
       {"PartNumber", "P9"},
       {"PartNumber", "P100"},
       {"PartNumber", "P100", "filename", "Bolt"},
       {"PartNumber", "P100", "filename", "Bolt"}},
      {"the instance description is CATIA's only",
       {},
       {"DescriptionInst", "line@=@two"},
       {"filename", "Bolt", "PartNumber", "Bolt"},
       {"DescriptionInst", "line@=@two", "filename", "Bolt", "PartNumber", "Bolt"}},
      {"a name twice keeps its first value",
       {},
       {"Material", "Steel", "Material", "Brass"},
       {"Material", "Steel", "filename", "Bolt", "PartNumber", "Bolt"},
       {"Material", "Steel", "filename", "Bolt", "PartNumber", "Bolt"}},
  };
  for (const Case& c : cases) {
    // No host document is needed, since the lists follow from the path and the two arguments
    // alone.
    const Filled f = fill(at("Bolt.CATPart"), nullptr, c.identity, c.mapping);
    EXPECT_EQ(pairs(f.document, "Mapping_Attribut"), c.pdm) << c.what;
    EXPECT_EQ(pairs(f.document, "CATIA_Mapping_Attribut"), c.catia) << c.what;
    // Every case uses the same path and therefore the same UID, so the session goes before the
    // next document is registered under it.
    VekSession::removeInstance();
  }
}

// One document goes through three fills: as a broken icon, for real without an identity, and for
// real with one. The middle fill separates clearing the error marker from overwriting it.
TEST_F(RQ3CAAVekDocumentTest, BrokenIconsHaveNoTypeAndAnErrorIdentityUntilFilledForReal) {
  const std::vector<std::string> identity = {"QOF_DatasetUid", "DS-1"};
  // The identity carries a valid DS-1, yet the broken flag wins and DST_UID becomes "ERROR".
  const Filled broken = fill(at("Gone.CATPart"), nullptr, identity, {}, 1);
  RQ3CAAVekDocument* d = broken.document;
  EXPECT_EQ(broken.rc, S_OK);
  EXPECT_EQ(d->getType(), DOCUMENT_TYPE_NONE);
  EXPECT_EQ(property(d, "DST_UID"), "ERROR");
  EXPECT_TRUE(d->getBooleanProperty("IsBrokenIcon"));

  // Filled again for real: the "ERROR" identity goes, the identity given comes.
  fill(at("Gone.CATPart"), nullptr, {}, {}, 0, 2, d);
  // Empty, although the fill brought no identity: the marker has to be removed actively, or a
  // document that was once broken would keep "ERROR" as its dataset.
  EXPECT_EQ(property(d, "DST_UID"), "");
  EXPECT_EQ(d->getType(), DOCUMENT_TYPE_CATPART);
  EXPECT_FALSE(d->getBooleanProperty("IsBrokenIcon"));
  fill(at("Gone.CATPart"), nullptr, identity, {}, 0, 2, d);
  EXPECT_EQ(property(d, "DST_UID"), "DS-1");
}

TEST_F(RQ3CAAVekDocumentTest, DatesWithoutSideFileAndInTheStateDetails) {
  catmodel::SessionBuilder b(cad());
  b.part("Fresh.CATPart").lastWritten(kDelivered);
  // A positional side file (version 0) knows the database's date.
  b.part("Listed.CATPart")
      .lastWritten(kDelivered)
      .sideFile("P100\nA\nBracket rev A\nDS-1\n3\nconsult\nCATPart\n" + kDate + "\n2024/03/05\n");
  b.build();
  // Never added to the cache: the file's own time.
  auto* fresh = new RQ3CAAVekDocument;
  CATUnicodeString path(at("Fresh.CATPart").c_str()), newDirectory;
  // Called directly because fill() would first add the path to the cache, and this case is about a
  // document the cache has never seen.
  EXPECT_EQ(fresh->setFrameWorkParameters(0, path, nullptr, list({}), list({}), 0, newDirectory), S_OK);
  session()->addSessionDocument(fresh);
  EXPECT_EQ(property(fresh, "Date_Last_Modification"), kDate);
  EXPECT_EQ(property(fresh, "Dat_File_Version"), "");

  command(36);
  const Filled listed = fill(at("Listed.CATPart"), nullptr);
  EXPECT_EQ(property(listed.document, "Dat_File_Version"), "0");
  // Both the file's own time and the line before the last in the side file are kDate, so this
  // value can only come from the database date on the last line.
  EXPECT_EQ(property(listed.document, "Date_Last_Modification"), "2024/03/05");
}

// The status depends on the side file and on the command. A table without a side file is new (3)
// and has to be saved; a delivered, unchanged one has status 0 and is skipped by a save, while a
// save as still sets MAJ to 1 and enables the save manager.
TEST_F(RQ3CAAVekDocumentTest, DesignTablesTakeTheirStatusFromTheCache) {
  struct Case {
    const char* what;
    int command;
    // Whether a side file lies next to the table, which is what tells a delivered table from a new
    // one.
    bool delivered;
    int modified, maj;
    bool saveManager;
  };
  const Case cases[] = {
      {"new", 5, false, 3, 1, true},
      {"unchanged in a save", 5, true, 0, 0, false},
      {"unchanged in a save as", 6, true, 0, 1, true},
  };
  for (const Case& c : cases) {
    saveCommand(c.command);
    const std::string table = at("sizes.xls");
    rq3test::writeFile(table, "a\tb\n");
    const __int64 delivered = kDelivered;
    // Writing the table gave it the current time. Setting it back to the delivery time makes it
    // match the side file, without which the delivered cases would not count as unchanged.
    UTILFile::setLastModificationDateOnFile(table.c_str(), delivered);
    // All cases share one table path, so the side file is either written or removed explicitly and
    // no case depends on what an earlier one left.
    if (c.delivered)
      rq3test::writeFile(table + ".dat", sideFile());
    else
      std::remove((table + ".dat").c_str());
    auto* d = new RQ3CAAVekDocument;
    // Set before the fill, which keeps it: the type of a design table is given by the caller here,
    // as the later check of getType() confirms.
    d->setType(DOCUMENT_TYPE_DESIGNTABLE);
    const Filled f = fill(table, nullptr, {}, {}, 0, 1, d);
    session()->addSessionDocument(d);
    EXPECT_EQ(f.rc, S_OK) << c.what;
    EXPECT_EQ(d->getType(), DOCUMENT_TYPE_DESIGNTABLE) << c.what;
    EXPECT_EQ(d->getIntegerProperty("Modified_Flag"), c.modified) << c.what;
    EXPECT_EQ(d->getIntegerProperty("MAJ"), c.maj) << c.what;
    unsigned char enabled = 2;
    session()->getSaveManagerEnabled(enabled);
    EXPECT_EQ(enabled != 0, c.saveManager) << c.what;
    VekSession::removeInstance();
  }
}

// The side file is the fallback source of the UUID. If it is missing or has no UUID tag, the
// document still gets a value, "0_0_0_0", so readers of the property never find it unset in these
// cases.
TEST_F(RQ3CAAVekDocumentTest, TheHostUUIDFromTheSideFileWhenThereIsNoHostDocument) {
  struct Case {
    const char* what;
    std::string side;
    const char* uuid;
  };
  const Case cases[] = {
      {"tagged", sideFile("<CatiaUUID>\nabc-123\n"), "abc-123"},
      {"without the tag", sideFile(), "0_0_0_0"},
      {"no side file", "", "0_0_0_0"},
  };
  for (const Case& c : cases) {
    const std::string path = at("Shape.CATPart");
    // The path is the same for each case, so the previous side file is deleted first; an empty
    // side text then means that there is no file at all, not an empty one.
    std::remove((path + ".dat").c_str());
    if (!c.side.empty()) rq3test::writeFile(path + ".dat", c.side);
    RQ3CAAVekDocument d;
    d.setFullPathName(path.c_str());
    d.getDocUUID(nullptr);
    EXPECT_EQ(property(&d, "catia_uuid"), c.uuid) << c.what;
  }
  // Without a full path name there is no side file to look for. The failure goes to the system
  // log, and the property still gets its zero value.
  RQ3CAAVekDocument unnamed;
  unnamed.getDocUUID(nullptr);
  EXPECT_EQ(property(&unnamed, "catia_uuid"), "0_0_0_0");
  EXPECT_EQ(
      count(systemLog(), record("RQ3CAAVekDocument::getDocUUID", 2003, "Failed call : getFullPathName")), 1);
}

// ---------------------------------------------------------------- the local save

class RQ3CAAVekLocalSaveTest : public RQ3CAAVekDocumentTest {
 protected:
  void SetUp() override {
    RQ3CAAVekDocumentTest::SetUp();
    host();
  }
  // Counts the boxes shown so far by a part of their text, so unrelated messages don't matter. The
  // count is cumulative within a test: a second check that still gives 1 means that no further
  // question was asked.
  static int questions() {
    int n = 0;
    for (const auto& box : catdialog::notifies())
      if (box.message.find("Save them into the staging directory?") != std::string::npos) ++n;
    return n;
  }
  // staging() ends with a separator, so that a file name can be appended to it. The document's
  // PathName and the new directory are held without one, hence the last character is dropped.
  static std::string stagingDir() {
    std::string s = staging();
    return s.substr(0, s.size() - 1);
  }
};

// The local save moves the host document, the path properties and the cache entry together, while
// the UID keeps the original path. Code that looks a document up by UID therefore still finds it
// after the move.
TEST_F(RQ3CAAVekLocalSaveTest, ModifiedPartsGoToTheStagingDirectoryAfterOneQuestion) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart").modified();
  auto& plan = b.document("Plan.CATDrawing").modified();
  auto& clean = b.part("Clean.CATPart");
  b.build();
  CATDocument* boltDocument = b.document(bolt);
  // Answer 3 accepts the save and answer 4, used in the refusal test, declines it. One answer is
  // enough for all three fills, because the session remembers that it has asked.
  catdialog::queueNotifyAnswer(3);
  const Filled first = fill(at("Bolt.CATPart"), boltDocument);
  EXPECT_EQ(first.rc, S_OK);
  EXPECT_EQ(questions(), 1);
  EXPECT_EQ(first.path, staging() + "Bolt.CATPart");
  EXPECT_EQ(first.newDirectory, stagingDir());
  EXPECT_EQ(text(boltDocument->StorageName()), first.path);
  EXPECT_TRUE(rq3test::fileExists(win::hostPath(first.path)));
  RQ3CAAVekDocument* d = first.document;
  EXPECT_EQ(property(d, "fullPathName"), first.path);
  EXPECT_EQ(property(d, "PathName"), stagingDir());
  // The UID and the short name stay those of the fill.
  EXPECT_EQ(text(d->get_UID()), at("Bolt.CATPart"));
  // The cache follows the document to its new name.
  EXPECT_TRUE(cache()->isInCache(first.path.c_str()));
  // The old name has to leave the cache as well; otherwise one document would be cached under two
  // paths.
  EXPECT_FALSE(cache()->isInCache(at("Bolt.CATPart").c_str()));
  EXPECT_TRUE(session()->getBooleanProperty("SaveLocalAsked"));

  // Asked once per session: the drawing goes without a question.
  const Filled second = fill(at("Plan.CATDrawing"), b.document(plan));
  EXPECT_EQ(second.rc, S_OK);
  EXPECT_EQ(questions(), 1);
  EXPECT_EQ(second.path, staging() + "Plan.CATDrawing");
  // Nothing to save: it stays where it is.
  const Filled third = fill(at("Clean.CATPart"), b.document(clean));
  EXPECT_EQ(third.path, at("Clean.CATPart"));
  // One for the part and one for the drawing. The unmodified part must not add a third.
  EXPECT_EQ(catmodel::events("saveAs").size(), 2u);
}

// A refusal ends the fill early and stops the whole process. Nothing is written, the path stays
// the original one, and the session does not record the question as answered.
TEST_F(RQ3CAAVekLocalSaveTest, ARefusedLocalSaveStopsTheProcess) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart").modified();
  b.build();
  catdialog::queueNotifyAnswer(4);
  const Filled f = fill(at("Bolt.CATPart"), b.document(bolt), {}, {"Definition", "D"});
  EXPECT_EQ(f.rc, E_FAIL);
  EXPECT_TRUE(PROCManager::getInstance()->get_stop_process());
  EXPECT_EQ(f.path, at("Bolt.CATPart"));
  EXPECT_TRUE(catmodel::events("saveAs").empty());
  RQ3CAAVekDocument* d = f.document;
  // Level -1 and the absent mapping list show that the fill returned before it set either, even
  // though a level and a mapping were passed in.
  EXPECT_EQ(d->getIntegerProperty("Level"), -1);
  EXPECT_EQ(d->getDynamicProperty("Mapping_Attribut"), nullptr);
  EXPECT_FALSE(session()->getBooleanProperty("SaveLocalAsked"));
  // The refusal waits in the list for the process's end.
  const std::string listed = dir() + "/list.txt";
  EXPECT_EQ(RQ3CAAIHMMessageDialog::writeDynamicMessageInFile(11203, listed.c_str()), S_OK);
  EXPECT_NE(rq3test::readFile(listed).find("Modified documents lie outside the staging directory."),
            std::string::npos);
}

// Two ways in which no question appears: a command that answers it itself, and a document that
// already lies in the staging directory.
TEST_F(RQ3CAAVekLocalSaveTest, SilentCommandsAndDocumentsAlreadyInTheStagingDirectory) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart").modified();
  b.build();
  CATDocument* boltDocument = b.document(bolt);
  // The spreadsheet command answers the question itself (and saves no document);
  // outside a silent import.
  ENVManagerTestPeer::text("CATIA_silenced_import", "FALSE");
  command(12);
  const Filled silent = fill(at("Bolt.CATPart"), boltDocument);
  EXPECT_EQ(silent.rc, S_OK);
  EXPECT_EQ(questions(), 0);
  // The flag is set although no box was shown, so it means that the question is settled, not that
  // the user has seen it.
  EXPECT_TRUE(session()->getBooleanProperty("SaveLocalAsked"));
  EXPECT_EQ(silent.path, at("Bolt.CATPart"));

  // In the staging directory a document is saved where it is.
  saveCommand(5);
  // The first half left SaveLocalAsked set in the session. With that flag still there, the absence
  // of a question below would prove nothing about documents in the staging directory.
  VekSession::removeInstance();
  const std::string staged = staging() + "Bolt.CATPart";
  ASSERT_EQ(CATDocumentServices::SaveAs(*boltDocument, staged.c_str()), S_OK);
  // Marks the document modified again after the explicit SaveAs, so that the fill has something to
  // save.
  boltDocument->SetDirty();
  const Filled inPlace = fill(staged, boltDocument);
  EXPECT_EQ(inPlace.rc, S_OK);
  EXPECT_EQ(inPlace.path, staged);
  EXPECT_EQ(questions(), 0);
  // A plain save and not another saveAs: the file is rewritten under the name it already has.
  EXPECT_EQ(catmodel::events("save").size(), 1u);
}

// Two parts from different directories share a file name, so both map to the same target in the
// staging directory. The first one saved keeps it; the second stays where it was, with its storage
// name unchanged.
TEST_F(RQ3CAAVekLocalSaveTest, AnotherDocumentsFileInTheStagingDirectoryIsNeverReplaced) {
  catmodel::SessionBuilder b(cad());
  auto& first = b.part("a/Bolt.CATPart").modified();
  auto& second = b.part("b/Bolt.CATPart").modified();
  b.build();
  CATDocument* firstDocument = b.document(first);
  CATDocument* secondDocument = b.document(second);
  catdialog::queueNotifyAnswer(3);
  const Filled saved = fill(at("a/Bolt.CATPart"), firstDocument);
  ASSERT_EQ(saved.path, staging() + "Bolt.CATPart");
  const std::string before = rq3test::readFile(win::hostPath(saved.path));

  // The second part of the same name would replace the first one's file.
  const Filled refused = fill(at("b/Bolt.CATPart"), secondDocument);
  EXPECT_EQ(refused.path, at("b/Bolt.CATPart"));
  EXPECT_EQ(text(secondDocument->StorageName()), at("b/Bolt.CATPart"));
  EXPECT_EQ(rq3test::readFile(win::hostPath(saved.path)), before);
  unsigned char changed = 0;
  // The same save called directly, to see its own return code and that the changed flag stays 0
  // when the target is refused.
  EXPECT_EQ(refused.document->saveAsModifiedDocumentInDir(secondDocument, staging().c_str(), changed),
            E_FAIL);
  EXPECT_EQ(changed, 0);
  // One entry from the fill and one from the direct call.
  EXPECT_EQ(count(systemLog(), record("RQ3CAAVekDocument::saveAsModifiedDocumentInDir", 2003,
                                      "Failed call : CATDocumentServices::SaveAs")),
            2);
}

// Whether a file in the staging directory may be overwritten is decided by the documents
// registered in the session, not by the file's existence. If another document has that full path,
// the save fails; if none has, the file counts as an old copy and is replaced.
TEST_F(RQ3CAAVekLocalSaveTest, TheFileOfADocumentKnownOnlyToTheModelIsKeptAnOldCopyIsReplaced) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart").modified();
  b.build();
  CATDocument* boltDocument = b.document(bolt);
  // A dataset of the operation whose file lies in the staging directory, not loaded.
  const std::string target = staging() + "Bolt.CATPart";
  // Known content, so that a later read tells whether the file was replaced. Paths in the model
  // are Windows paths and go through hostPath() to reach the real file.
  rq3test::writeFile(win::hostPath(target), "the PDM's Bolt");
  auto* known = new RQ3CAAVekDocument;
  known->set_UID(target.c_str());
  known->setFullPathName(target.c_str());
  session()->addSessionDocument(known);

  auto* d = new RQ3CAAVekDocument;
  // Its UID is the original path, which differs from that of the known document, so the two are
  // not taken for the same one.
  d->set_UID(at("Bolt.CATPart").c_str());
  session()->addSessionDocument(d);
  unsigned char changed = 0;
  EXPECT_EQ(d->saveAsModifiedDocumentInDir(boltDocument, staging().c_str(), changed), E_FAIL);
  EXPECT_EQ(rq3test::readFile(win::hostPath(target)), "the PDM's Bolt");
  EXPECT_EQ(changed, 0);
  // The file system does not tell the letter case apart.
  known->setFullPathName((staging() + "BOLT.CATPART").c_str());
  EXPECT_EQ(d->saveAsModifiedDocumentInDir(boltDocument, staging().c_str(), changed), E_FAIL);

  // An older copy of this very document is replaced.
  known->setFullPathName("C:\\elsewhere\\Bolt.CATPart");
  // Nothing on disk has changed since the two refusals, only the path of the other document, and
  // now the save goes through.
  EXPECT_EQ(d->saveAsModifiedDocumentInDir(boltDocument, staging().c_str(), changed), S_OK);
  EXPECT_EQ(changed, 1);
  EXPECT_NE(rq3test::readFile(win::hostPath(target)), "the PDM's Bolt");
  EXPECT_EQ(property(d, "fullPathName"), target);
  // Saved again there: the same storage name, nothing changes hands.
  changed = 0;
  // The document is already stored under the target name, so saving succeeds while the flag, reset
  // to 0 just before, stays untouched. It reports a change of name, not that a file was written.
  EXPECT_EQ(d->saveAsModifiedDocumentInDir(boltDocument, staging().c_str(), changed), S_OK);
  EXPECT_EQ(changed, 0);
}

// Under a command that doesn't save, both save methods return S_OK and leave the modified document
// alone. Callers can call them without checking the command first, but can't take S_OK as proof
// that a file was written.
TEST_F(RQ3CAAVekLocalSaveTest, OnlyTheSavingCommandsSave) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart").modified();
  b.build();
  command(12);
  RQ3CAAVekDocument d;
  unsigned char changed = 0;
  EXPECT_EQ(d.saveAsModifiedDocumentInDir(b.document(bolt), staging().c_str(), changed), S_OK);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(d.saveModifiedDocument(b.document(bolt), session()), S_OK);
  EXPECT_TRUE(catmodel::events("saveAs").empty());
  EXPECT_TRUE(catmodel::events("save").empty());
  EXPECT_EQ(count(xmlJournal(), "No need to save modified document because current command is Save Selected"),
            1);
}

// ---------------------------------------------------------------- plain rules

TEST_F(RQ3CAAVekDocumentTest, TheMaskByProcess) {
  struct Step {
    int mask;
    int expectedMask;
    bool modified;
  };
  struct Case {
    const char* what;
    bool lifeCycle;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a save", false, {{0, 0, false}, {3, 3, true}}},
      {"a check-in", true, {{0, 0, true}, {3, 3, true}}},
  };
  for (const Case& c : cases) {
    if (c.lifeCycle) {
      PROCManager::getInstance()->setCommand(63);
      PROCManager::getInstance()->setProcessLifeCycleFactory();
    } else {
      saveCommand(5);
    }
    // One document serves all the steps of a case, so the second mask is applied on top of the
    // first.
    RQ3CAAVekDocument d;
    for (const Step& s : c.steps) {
      // Cleared before each step, so that the flag read afterwards comes from this step and not
      // from the one before.
      d.addBooleanProperty("MaskModified", 0);
      EXPECT_EQ(d.updateMaskProperty(s.mask), S_OK);
      EXPECT_EQ(d.getIntegerProperty("Mask"), s.expectedMask) << c.what << " " << s.mask;
      EXPECT_EQ(d.getBooleanProperty("MaskModified") != 0, s.modified) << c.what << " " << s.mask;
    }
  }
}

TEST_F(RQ3CAAVekDocumentTest, OEMAttributesAreFoundUnderThePrefixAndTheActionStatusOne) {
  ENVManagerTestPeer::text("CATIA_oem_prefix", "ACME");
  RQ3CAAVekDocument d;
  // The last argument decides about an existing name: 0 keeps the old value, 1 overwrites it. That
  // is why "blue" has no effect the first time and replaces "red" the second time.
  d.addOEMMappingAttribute("Mass", "bare", 0);
  d.addOEMMappingAttribute("ACME_Mass", "", 0);
  d.addOEMMappingAttribute("ACME_Color", "red", 0);
  d.addOEMMappingAttribute("ACME_Color", "blue", 0);  // kept
  CATUnicodeString value = "stale";
  EXPECT_EQ(d.getOEMMappingAttribute("Color", value), S_OK);
  EXPECT_EQ(text(value), "red");
  // The variable still holds "red" from the lookup before, so reading an empty text shows that an
  // empty attribute overwrites the caller's value.
  d.getOEMMappingAttribute("Mass", value);
  EXPECT_EQ(text(value), "");  // an empty value, and the bare name does not count
  d.addOEMMappingAttribute("ACME_Color", "blue", 1);
  d.getOEMMappingAttribute("Color", value);
  EXPECT_EQ(text(value), "blue");
  EXPECT_EQ(count(xmlJournal(), "ACME_Color attribute found, its value = [red]"), 1);

  // Starts at 2, neither of the two answers, so that a getter which wrote nothing would fail the
  // check.
  unsigned char enabled = 2;
  d.setActionStatus(2);
  session()->getSaveManagerEnabled(enabled);
  EXPECT_EQ(enabled, 0);
  d.setActionStatus(1);
  session()->getSaveManagerEnabled(enabled);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(d.getIntegerProperty("MAJ"), 1);
}

// A save (5) adds no OEM pairs, while the import (9) and the spreadsheet command (12) do. They
// come from the file itself, such as its path, and from the mapping, each under the configured
// prefix: Color becomes ACME_Color.
TEST_F(RQ3CAAVekDocumentTest, ImportsAndSpreadsheetsAddTheOEMPairsOfTheFileAndItsAttributes) {
  ENVManagerTestPeer::text("CATIA_oem_prefix", "ACME");
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart").lastWritten(kDelivered).sideFile(sideFile());
  b.build();
  const std::string path = at("Bolt.CATPart");
  struct Case {
    int command;
    bool oem;
  };
  for (const Case& c : {Case{5, false}, Case{9, true}, Case{12, true}}) {
    SCOPED_TRACE(c.command);
    // The import and spreadsheet commands set their process themselves.
    if (c.command == 5)
      saveCommand(5);
    else
      PROCManager::getInstance()->setCommand(c.command);
    Filled f = fill(path, b.document(bolt), {}, {"Color", "red", "PartNumber", "B-1"});
    ASSERT_EQ(f.rc, S_OK);
    const std::vector<std::string> oem = pairs(f.document, "OEM_Mapping_Attribut");
    if (!c.oem) {
      EXPECT_TRUE(oem.empty());
      session()->release();
      continue;
    }
    auto valueOf = [&oem](const std::string& name) {
      for (size_t i = 0; i + 1 < oem.size(); i += 2)
        if (oem[i] == name) return oem[i + 1];
      return std::string("<none>");
    };
    EXPECT_EQ(valueOf("ACME_filePath"), path);
    EXPECT_EQ(valueOf("ACME_partNumber"), "B-1");
    EXPECT_EQ(valueOf("ACME_Color"), "red");
    // Filled again, the pairs are replaced.
    fill(path, b.document(bolt), {}, {"Color", "blue"}, 0, 2, f.document);
    CATUnicodeString color;
    f.document->getOEMMappingAttribute("Color", color);
    EXPECT_EQ(text(color), "blue");
    EXPECT_EQ(count(xmlJournal(), "Error in createOEMAttributes"), 0);
    session()->release();
  }
}

// The setters work only while the document has no type, and they refuse even a document typed as a
// design table. The values therefore have to be set before the type.
TEST_F(RQ3CAAVekDocumentTest, DesignTableValuesBelongToDocumentsWithoutType) {
  RQ3CAAVekDocument typed;
  typed.setType(DOCUMENT_TYPE_DESIGNTABLE);
  EXPECT_EQ(typed.setDesignTableIndice(2), E_FAIL);
  EXPECT_EQ(typed.setDesignTableName("sizes"), E_FAIL);
  EXPECT_EQ(typed.setOldDesignTableFileName("old.xls"), E_FAIL);
  // The refused setters must leave no trace: one property means that none of the three values was
  // stored before the failure was returned.
  EXPECT_EQ(typed.getPropertiesCount(), 1);  // the type only
  int index = 7;
  int* where = &index;
  EXPECT_EQ(typed.getDesignTableIndice(where), E_FAIL);
  // A failed read leaves the caller's number as it was, so the return code has to be checked
  // before the number is used.
  EXPECT_EQ(index, 7);

  RQ3CAAVekDocument none;
  EXPECT_EQ(none.setDesignTableIndice(2), S_OK);
  EXPECT_EQ(none.setDesignTableName("sizes"), S_OK);
  EXPECT_EQ(none.setOldDesignTableFileName("old.xls"), S_OK);
  EXPECT_EQ(none.getDesignTableIndice(where), S_OK);
  EXPECT_EQ(index, 2);
  // The old name reads on any document.
  none.setType(DOCUMENT_TYPE_CATPART);
  CATUnicodeString name;
  EXPECT_EQ(none.getOldDesignTableFileName(name), S_OK);
  EXPECT_EQ(text(name), "old.xls");
  // The current name is refused as soon as the document has a type, although it was stored
  // earlier, while the old file name above stays readable.
  EXPECT_EQ(none.getDesignTableName(name), E_FAIL);
}

// Style 0 gives plain text, 1 gives XML, and any other number gives a fixed message. The
// document's own part comes first, and the forms it holds follow.
TEST_F(RQ3CAAVekDocumentTest, TheDumpFramesTheBaseDumpAndAppendsTheForms) {
  RQ3CAAVekDocument d;
  d.set_UID("C:\\cad\\Bolt.CATPart");
  RQ3CAAVekForm* form = nullptr;
  d.createPublicationForm("Face.1", form);
  const std::string plain = text(d.print(0));
  EXPECT_EQ(plain.find("RQ3CAAVekDocument::____\nC:\\cad\\Bolt.CATPart\n"), 0u) << plain;
  EXPECT_NE(plain.find("RQ3CAAVekForm::____\nFace.1\n"), std::string::npos) << plain;
  const std::string xml = text(d.print(1));
  const std::string id = "RQ3CAAVekDocument::C:\\cad\\Bolt.CATPart";
  EXPECT_EQ(xml.find("\t\t<Class Id=\"" + id + "\" Name=\"" + id +
                     "\">\n\t\t\t<ModelChildren>\n\t\t\t</ModelChildren>\n\t\t</Class>\n"
                     "\t\t<Generalization From=\"RQ3CAAVekDOCUMENT_CLASSNAMEC:\\cad\\Bolt.CATPart\" Id=\""),
            0u)
      << xml;
  // The Id of the Generalization element is left out of both checks: the first stops right after
  // its opening quote and this one resumes at the closing quote, so the test does not depend on
  // its value.
  EXPECT_NE(xml.find("\" Name=\"\" To=\"" + id + "\" />\n"), std::string::npos);
  // Another style: once for the document, once per form.
  EXPECT_EQ(text(d.print(3)), "unknown styleunknown style");
}

}  // namespace
