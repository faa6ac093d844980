// The model session: installed once per operation, its options, its registry,
// the handles issued to the description file, the document to work on, and
// its dumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "RQ3CAACache.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "TYPVectorPVekDocument.h"
#include "WinError.h"
#include "WinPath.h"

namespace {

// Runs the model session through its public operations: installing and replacing it, releasing it,
// finding documents, files and issued handles, choosing the active document, ordering work spaces
// and writing dumps. The member pointer types let one table drive the boolean options through the
// same calls; setEveryOption turns options on and optionsSet lists those that read as on, so tests
// compare whole states as lists of names. Sessions come from the fixture's session(), and its
// TearDown removes the installed one, so no session outlives its test.
typedef long (RQ3CAAVekSession::*FlagGetter)(unsigned char&);
typedef long (RQ3CAAVekSession::*FlagSetter)(unsigned char);

// One row of the table. The name labels a failing getter and is also what optionsSet reports, so
// it must stay unique for the list comparisons to mean anything.
struct Option {
  const char* name;
  FlagGetter get;
  FlagSetter set;
};

// Every boolean option with a getter and a setter of the same shape.
const std::vector<Option>& options() {
  // Built on the first call and shared afterwards. The order of the rows is the order of the names
  // in optionsSet's answer.
  static const std::vector<Option> all = {
      {"Cache", &RQ3CAAVekSession::getCacheActivated, &RQ3CAAVekSession::setCacheActivated},
      {"CheckTimeStamp", &RQ3CAAVekSession::getCheckTimeStamp, &RQ3CAAVekSession::setCheckTimeStamp},
      {"GMTTimeStamp", &RQ3CAAVekSession::getGMTTimeStamp, &RQ3CAAVekSession::setGMTTimeStamp},
      {"Catia_Upper_Case", &RQ3CAAVekSession::getCATIAUpperCaseValue,
       &RQ3CAAVekSession::setCATIAUpperCaseValue},
      {"Save_All_Sheets_In_One_File", &RQ3CAAVekSession::getSaveAllSheetsInOneFileValue,
       &RQ3CAAVekSession::setSaveAllSheetsInOneFileValue},
      {"Put_Current_Image_At_Beginning", &RQ3CAAVekSession::getPutCurrentImageAtBeginning,
       &RQ3CAAVekSession::setPutCurrentImageAtBeginning},
      {"Computation_Clear_Mode", &RQ3CAAVekSession::getComputationClearing,
       &RQ3CAAVekSession::setComputationClearing},
      {"MgtFlexibility", &RQ3CAAVekSession::getAsManageFlexibility,
       &RQ3CAAVekSession::setAsManageFlexibility},
      {"MgtHideShow", &RQ3CAAVekSession::getAsManageHideShow, &RQ3CAAVekSession::setAsManageHideShow},
      {"MgtCacheOnSave", &RQ3CAAVekSession::getHasToManageCache, &RQ3CAAVekSession::setHasToManageCache},
      {"SaveManagerEnabled", &RQ3CAAVekSession::getSaveManagerEnabled,
       &RQ3CAAVekSession::setSaveManagerEnabled},
      {"IsDrawLinksSequence", &RQ3CAAVekSession::getDrawLinksSequence,
       &RQ3CAAVekSession::setDrawLinksSequence},
      {"IsCatalogLinksSequence", &RQ3CAAVekSession::getCatalogLinksSequence,
       &RQ3CAAVekSession::setCatalogLinksSequence},
      {"IsFlatteningLinksSequence", &RQ3CAAVekSession::getFlatteningLinksSequence,
       &RQ3CAAVekSession::setFlatteningLinksSequence},
      {"IsMMLSequence", &RQ3CAAVekSession::getMMLSequence, &RQ3CAAVekSession::setMMLSequence},
      {"IsMMLLinksSequenceForPB", &RQ3CAAVekSession::getMMLLinksSequenceForPB,
       &RQ3CAAVekSession::setMMLLinksSequenceForPB},
      {"SaveAssemblyCommand", &RQ3CAAVekSession::getSaveAssemblyCommand,
       &RQ3CAAVekSession::setSaveAssemblyCommand},
  };
  return all;
}

// The helpers take the session as an argument instead of calling session() themselves, because a
// test may hold one session after another and must say which one it means.
class RQ3CAAVekSessionTest : public RQ3CAAVekTestWorld {
 protected:
  // Every option as read now, by name; the pointer-taking and the odd getters too.
  static std::vector<std::string> optionsSet(RQ3CAAVekSession* s) {
    std::vector<std::string> set;
    for (const Option& o : options()) {
      // Starts at 2, a value no option is set to, so a getter that returned 0 without writing
      // would make its option show up as set and break the comparison.
      unsigned char value = 2;
      EXPECT_EQ((s->*o.get)(value), 0) << o.name;
      if (value) set.push_back(o.name);
    }
    unsigned char value = 2;
    s->getSaveLinkQuestion(&value);
    if (value) set.push_back("SaveLinksQuestion");
    s->getSaveLinkAnswer(&value);
    if (value) set.push_back("SaveLinksAnswer");
    if (s->hasFlatteningWorkspace()) set.push_back("HasFlatteningWorkspace");
    s->getManagePreAnalysisForForeignFile(value);
    if (value) set.push_back("managePreAnalysisForForeignFile");
    // These are read by property name. setIsDesignTablesManagedOnImport(1) accounts for two of
    // them: it marks the question as asked and the answer as yes.
    for (const char* name : {"Read_ActiveShapes", "IsDesignTableManagedAsked", "IsDesignTableManaged"})
      if (s->getBooleanProperty(name)) set.push_back(name);
    return set;
  }
  // Leaves managePreAnalysisForForeignFile out, as a new session already has it on. The staging
  // path is a string, so optionsSet does not show it and a test has to read it separately.
  static void setEveryOption(RQ3CAAVekSession* s) {
    for (const Option& o : options()) (s->*o.set)(1);
    s->setSaveLinkQuestion(1);
    s->setSaveLinkAnswer(1);
    s->setHasFlatteningWorkspace(1);
    s->setAsReadActiveShapes(1);
    s->setIsDesignTablesManagedOnImport(1);
    s->setStagingPath("C:\\stage\\");
  }
};

TEST_F(RQ3CAAVekSessionTest, OneSessionPerOperationInstalledAsTheModelsSession) {
  RQ3CAAVekSession* first = session();
  ASSERT_NE(first, nullptr);
  // A second request while a session is installed hands back the same object, so the helpers may
  // call session() as often as they like.
  EXPECT_EQ(session(), first);
  EXPECT_EQ(VekSession::getInstance(), first);
  EXPECT_EQ(text(first->get_ClassName()), "RQ3CAAVekSESSION_CLASSNAME");
  EXPECT_TRUE(first->isAKindOf("VekSESSION_CLASSNAME"));
  // A new session manages the foreign files' pre-analysis and nothing else.
  EXPECT_EQ(optionsSet(first), std::vector<std::string>{"managePreAnalysisForForeignFile"});

  // The pointers start null so that a getter that writes nothing fails the checks below.
  RQ3CAACache* cache = nullptr;
  RQ3CAAToolsSwitchMgt* switcher = nullptr;
  RQ3CAAToolsIgnoreNodes* ignoreNodes = nullptr;
  ENVManager* configuration = nullptr;
  first->get_CacheManager(cache);
  first->get_SwitchManager(switcher);
  first->getIgnoreNodesManager(ignoreNodes);
  first->get_EnvManager(configuration);
  EXPECT_NE(cache, nullptr);
  EXPECT_NE(switcher, nullptr);
  EXPECT_NE(ignoreNodes, nullptr);
  EXPECT_EQ(configuration, ENVManager::getInstance());

  // The worker deletes it at its end; the next operation starts afresh.
  setEveryOption(first);
  delete first;
  // The destructor has to clear the singleton itself; otherwise the next session() could hand back
  // the deleted object.
  EXPECT_EQ(VekSession::_p_session_singleton, nullptr);
  RQ3CAAVekSession* next = session();
  EXPECT_EQ(VekSession::getInstance(), next);
  // The first session had its options turned on before it was deleted, so this list shows that
  // nothing of them carries over into the next one.
  EXPECT_EQ(optionsSet(next), std::vector<std::string>{"managePreAnalysisForForeignFile"});
}

TEST_F(RQ3CAAVekSessionTest, APlainSessionMadeBeforeIsReplaced) {
  // With no session installed, the base class makes one of its own kind. Asking for the CATIA
  // session must then replace it, not return it.
  VekSession* plain = VekSession::getInstance();
  ASSERT_TRUE(plain->instanceOf("VekSESSION_CLASSNAME"));
  RQ3CAAVekSession* catia = session();
  EXPECT_EQ(VekSession::getInstance(), catia);
  EXPECT_TRUE(catia->instanceOf("RQ3CAAVekSESSION_CLASSNAME"));
}

TEST_F(RQ3CAAVekSessionTest, ReleaseEmptiesTheModelAndEveryOptionButKeepsTheManagers) {
  RQ3CAAVekSession* s = session();
  setEveryOption(s);
  // The session takes ownership of what is added: release() destroys the document and the file, so
  // the test does not delete them.
  s->addSessionDocument(new RQ3CAAVekDocument);
  s->addSessionFile(new RQ3CAAVekFile);
  s->set_is_there_drawing(1);
  RQ3CAACache* cache = nullptr;
  s->get_CacheManager(cache);

  EXPECT_EQ(s->release(), 0);
  // A released session is not the same as a new one: a new one has the pre-analysis option on, a
  // released one has it off.
  EXPECT_TRUE(optionsSet(s).empty());  // the pre-analysis option included
  EXPECT_EQ(text(s->getStringProperty("StagingPath")), "");
  EXPECT_EQ(s->getDocumentCount(), 0);
  EXPECT_EQ(s->getFileCount(), 0);
  RQ3CAACache* after = nullptr;
  s->get_CacheManager(after);
  // The same pointer before and after shows that release() kept the cache manager, so callers
  // holding it can go on using it.
  EXPECT_EQ(after, cache);
  // The session is filled again after a release.
  s->addSessionDocument(new RQ3CAAVekDocument);
  EXPECT_EQ(s->getDocumentCount(), 1);
}

TEST_F(RQ3CAAVekSessionTest, FlexibilityIsManagedWhateverIsStoredInTheBRRAndTheImport) {
  struct Case {
    int command;
    bool managed;
  };
  for (const Case& c : {Case{5, false}, Case{6, false}, Case{9, true}, Case{13, true}}) {
    // Nothing is set on the session in this loop, and it is the same session each time, so the
    // answer follows the command running when the getter is called: 0 for 5 and 6, 1 for 9 and 13.
    PROCManager::getInstance()->setCommand(c.command);
    unsigned char manage = 2;
    session()->getAsManageFlexibility(manage);
    EXPECT_EQ(manage, c.managed ? 1 : 0) << c.command;
  }
  PROCManager::getInstance()->setCommand(5);
  // Command 5 answered 0 in the loop above; once 1 is stored in the session, the same command
  // answers 1.
  session()->setAsManageFlexibility(1);
  unsigned char manage = 0;
  session()->getAsManageFlexibility(manage);
  EXPECT_EQ(manage, 1);
}

TEST_F(RQ3CAAVekSessionTest, CacheOptionAlsoAllowsTheWorkModeSwitches) {
  // Without the permission a switch does nothing (1); with it, a null product fails.
  session()->setCacheActivated(0);
  // The permission is held outside the session, which is why the fixture sets it back to 1 in both
  // SetUp and TearDown. It is tested before the product, so a null product is enough to tell the
  // two states apart.
  EXPECT_EQ(RQ3CAAToolsWorkModeServices::setWorkMode(nullptr, WORK_MODE_DEFAULT), S_FALSE);
  session()->setCacheActivated(1);
  EXPECT_TRUE(FAILED(RQ3CAAToolsWorkModeServices::setWorkMode(nullptr, WORK_MODE_DEFAULT)));
}

TEST_F(RQ3CAAVekSessionTest, RegistryOfDocumentsAndFiles) {
  RQ3CAAVekSession* s = session();
  auto* part = new RQ3CAAVekDocument;
  part->set_UID("C:\\cad\\Bolt.CATPart");
  part->setType(DOCUMENT_TYPE_CATPART);
  part->setFullPathName("C:\\cad\\Bolt.CATPart");
  s->addSessionDocument(part);
  unsigned char assembly = 2;
  s->getSaveAssemblyCommand(assembly);
  EXPECT_EQ(assembly, 0);  // a part leaves it alone

  auto* product = new RQ3CAAVekDocument;
  // The UID differs from the full path here, unlike the part's, so the lookups below can tell a
  // match by UID from a match by path.
  product->set_UID("Top.CATProduct");
  product->setType(DOCUMENT_TYPE_CATPRODUCT);
  product->setFullPathName("C:\\cad\\Top.CATProduct");
  s->addSessionDocument(product);
  s->getSaveAssemblyCommand(assembly);
  // The product was given its type before it was added; once it is registered, the session reads
  // as saving an assembly.
  EXPECT_EQ(assembly, 1);
  // A second document of a known UID is not registered.
  auto* again = new RQ3CAAVekDocument;
  again->set_UID("Top.CATProduct");
  s->addSessionDocument(again);
  EXPECT_EQ(s->getDocumentCount(), 2);
  // The session refused this document, so it still belongs to the test. The registered ones must
  // not be deleted here.
  delete again;

  struct Lookup {
    const char* key;
    RQ3CAAVekDocument* found;
    const char* journal;
  };
  const Lookup lookups[] = {
      {"Top.CATProduct", product, "Document found in Vek session (using uid) : Top.CATProduct"},
      {"C:\\cad\\Top.CATProduct", product, "Document found in Vek session : C:\\cad\\Top.CATProduct"},
      {"C:\\cad\\Nut.CATPart", nullptr, "Document not found in Vek session : C:\\cad\\Nut.CATPart"},
  };
  for (const Lookup& l : lookups) {
    // Starts at a document that no row expects, so the null of the last row has to be written by
    // the call. The call returns 0 even when nothing is found: callers must test the pointer, not
    // the return code.
    RQ3CAAVekDocument* found = part;
    EXPECT_EQ(s->getSessionDocument(l.key, found), 0) << l.key;
    EXPECT_EQ(found, l.found) << l.key;
    EXPECT_EQ(count(xmlJournal(), l.journal), 1) << l.key;
  }

  auto* file = new RQ3CAAVekFile;
  file->setFrameWorkParameters("C:\\cad\\Bolt.CATPart", nullptr, 0, 0);
  s->addSessionFile(file);
  RQ3CAAVekFile* foundFile = nullptr;
  s->getSessionFile("C:\\cad\\Bolt.CATPart", foundFile);
  EXPECT_EQ(foundFile, file);
  // Files are matched by their whole path. The short name finds nothing and overwrites the earlier
  // result with null.
  s->getSessionFile("Bolt.CATPart", foundFile);
  EXPECT_EQ(foundFile, nullptr);

  TYPVectorPVekDocument* all = nullptr;
  EXPECT_EQ(s->getAllDocuments(all), 0);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->size(), 2);
  // The caller owns the returned list but not the documents in it, which stay with the session.
  delete all;
}

TEST_F(RQ3CAAVekSessionTest, HandlesNameTheirComponentUntilTheRelease) {
  RQ3CAAVekSession* s = session();
  auto* a = new RQ3CAAVekDocument;
  a->set_UID("A");
  auto* b = new RQ3CAAVekDocument;
  b->set_UID("B");
  s->addSessionDocument(a);
  s->addSessionDocument(b);
  s->addIssuedHandle("0x1000", a);
  s->addIssuedHandle("0x1000", b);  // the latest one stands
  s->addIssuedHandle("0x2000", a);
  VekComponent* found = nullptr;
  s->getIssuedHandle("0x1000", found);
  EXPECT_EQ(found, b);
  s->getIssuedHandle("0x2000", found);
  EXPECT_EQ(found, a);
  // The previous lookup left a in found, so a null here shows that a miss clears the result.
  s->getIssuedHandle("0X2000", found);  // exactly the text written
  EXPECT_EQ(found, nullptr);
  s->addIssuedText(std::string("0x3000"), b);  // the writer's way in
  s->getIssuedHandle("0x3000", found);
  EXPECT_EQ(found, b);
  s->addIssuedHandle("0x2000", nullptr);  // no component: the text names nothing
  s->getIssuedHandle("0x2000", found);
  EXPECT_EQ(found, nullptr);
  s->release();
  // Release has destroyed the document; the old pointer serves only as a non-null value to be
  // overwritten and must not be dereferenced.
  found = a;
  s->getIssuedHandle("0x1000", found);
  EXPECT_EQ(found, nullptr);
}

TEST_F(RQ3CAAVekSessionTest, TheDocumentToWorkOn) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    bool stored;
    bool editor;
    const char* expected;  // "script", "editor" or "" (none)
  };
  // The stored document wins only when the host runs in batch and one is stored; otherwise the
  // editor's is taken. The last row has a document stored but is interactive and has no editor, so
  // the call fails.
  const Case cases[] = {
      {"batch, stored", {"-batch"}, true, true, "script"},
      {"interactive, stored", {}, true, true, "editor"},
      {"batch, nothing stored", {"-batch"}, false, true, "editor"},
      {"no editor", {}, true, false, ""},
  };
  for (const Case& c : cases) {
    // Each case rebuilds the model and the host, and removes the session at its end, so a document
    // stored by one case cannot answer for the next.
    catmodel::reset();
    host(c.arguments);
    catmodel::SessionBuilder b(cad());
    auto& shown = b.part("Shown.CATPart");
    auto& script = b.part("Script.CATPart");
    b.build();
    if (c.editor) catframe::openDocumentWindow(shown.filePath());
    RQ3CAAVekSession* s = session();
    s->setActiveCATDocument(c.stored ? b.document(script) : nullptr);
    CATDocument* before = b.document(script);
    CATDocument* document = before;
    const long rc = s->getActiveCATDocument(document, 0);
    if (*c.expected == '\0') {
      EXPECT_EQ(rc, E_FAIL) << c.what;
      EXPECT_EQ(document, before) << c.what;  // left as it was
      // The text comes from the fixture's message for code 2003, "Failed call : %1", with the name
      // of the failed call filled in.
      EXPECT_EQ(count(systemLog(), record("RQ3CAAVekSession::getActiveCATDocument", 2003,
                                          "Failed call : RQ3CAAToolsCommon::getActiveCATDocument")),
                1)
          << c.what;
    } else {
      EXPECT_EQ(rc, 0) << c.what;
      EXPECT_EQ(document, b.document(std::string(c.expected) == "script" ? script : shown)) << c.what;
    }
    VekSession::removeInstance();
  }
}

TEST_F(RQ3CAAVekSessionTest, StagingPathAndTheDesignTableAnswerOfAnImport) {
  RQ3CAAVekSession* s = session();
  // Until a path is set, the getter answers with the configured files directory.
  EXPECT_EQ(text(s->getStagingPath()), staging());
  s->setStagingPath("C:\\stage\\");
  EXPECT_EQ(text(s->getStagingPath()), "C:\\stage\\");
  s->setIsDesignTablesManagedOnImport(0);
  // Answering no still counts as asked. Two flags are needed to tell "no" from "not asked yet".
  EXPECT_TRUE(s->getBooleanProperty("IsDesignTableManagedAsked"));
  EXPECT_FALSE(s->getBooleanProperty("IsDesignTableManaged"));
}

TEST_F(RQ3CAAVekSessionTest, WorkSpacesInOrderAndTheDumps) {
  RQ3CAAVekSession* s = session();
  struct Space {
    const char* uid;
    int index;
    bool visible;
  };
  // Outer and Twin share index 2 and Hidden is the only invisible one, so one set covers the
  // order, the shared index and the filter.
  const Space spaces[] = {{"Inner", 0, true}, {"Outer", 2, true}, {"Hidden", 1, false}, {"Twin", 2, true}};
  for (const Space& sp : spaces) {
    auto* ws = new RQ3CAAVekWorkSpace;
    ws->set_UID(sp.uid);
    ws->setWorkSpaceIndice(sp.index);
    ws->setVisibility(sp.visible);
    s->addWorkSpace(ws);
  }
  // Deletes the list after reading it, so each list can be passed only once. The work spaces
  // themselves stay with the session.
  auto names = [](TYPVectorPRQ3CAAVekWorkSpace* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->size(); ++i) out.push_back(text((*list)[i]->get_UID()));
    delete list;
    return out;
  };
  TYPVectorPRQ3CAAVekWorkSpace* ordered = nullptr;
  s->getOrderedWorkSpaces(ordered, 1);
  // Highest index first; of two with one index, the first met stays.
  const std::vector<std::string> visible = names(ordered);
  ASSERT_EQ(visible.size(), 2u);
  EXPECT_EQ(visible[1], "Inner");
  EXPECT_TRUE(visible[0] == "Outer" || visible[0] == "Twin") << visible[0];
  s->getOrderedWorkSpaces(ordered, 0);
  // With hidden ones included, the indices 2, 1 and 0 give one entry each; Outer and Twin still
  // count as one.
  EXPECT_EQ(names(ordered).size(), 3u);

  const std::string plain = text(s->printAll(0));
  // Heading lines are 79 characters wide: SESSION has 7 letters and takes 72 underscores, FILES
  // has 5 and takes 74. From here on this string hides the fixture's session() function.
  const std::string session = "SESSION" + std::string(72, '_') + "\nRQ3CAAVekSession::";
  EXPECT_EQ(plain.find(session), 0u) << plain.substr(0, 120);
  for (const char* heading : {"FILES", "DOCUMENTS", "ITEMS", "WORKSPACES"})
    EXPECT_NE(
        plain.find("\n" + std::string(heading) + std::string(79 - std::string(heading).size(), '_') + "\n"),
        std::string::npos)
        << heading;
  EXPECT_EQ(plain.substr(plain.size() - 79), std::string(79, '_'));
  EXPECT_NE(plain.find("RQ3CAAVekWorkSpace::____\nInner\n"), std::string::npos);
  EXPECT_EQ(plain.find("RQ3CAAVekWorkSpace::____\nHidden\n"), std::string::npos);  // only the visible ones

  const std::string xml = text(s->printAll(1));
  EXPECT_EQ(
      xml.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project Xml_structure=\"simple\">\n<Models>\n"
               "\t\t<Class Id=\"RQ3CAAVekSession::\" Name=\"RQ3CAAVekSession::\">\n"
               "\t\t\t<ModelChildren>\n\t\t\t</ModelChildren>\n\t\t</Class>\n"
               "\t\t<Generalization From=\"RQ3CAAVekSESSION_CLASSNAME\" Id=\""),
      0u)
      << xml.substr(0, 300);
  // 21 is the length of the expected ending, line breaks included, so the two must change
  // together.
  EXPECT_EQ(xml.substr(xml.size() - 21), "</Models>\n</Project>\n");
  // An unknown style is answered with a text instead of an error; 0 gives the plain dump and 1 the
  // XML one.
  EXPECT_EQ(text(s->printAll(7)), "unknown style");
  EXPECT_EQ(text(s->print(7)), "unknown style");

  EXPECT_EQ(s->printXml("end_phase_1"), 0);
  // The argument becomes the last part of the file name. The temporary directory is joined without
  // adding a separator, so it has to end with one.
  const std::string file =
      text(ENVManager::getInstance()->getTempDirectory()) + "RQ3CAAVekSession_printAll_end_phase_1.xml";
  const std::string written = rq3test::readFile(win::hostPath(file));
  EXPECT_EQ(written.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), 0u);
  EXPECT_NE(written.find("RQ3CAAVekWorkSpace::Inner"), std::string::npos);
}

}  // namespace
