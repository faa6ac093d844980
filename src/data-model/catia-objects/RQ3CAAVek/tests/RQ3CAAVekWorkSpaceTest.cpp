// The work space: binding to a root product or a document, the path with the
// action status of each process, its flags, its sheets and its links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATFrameStandIn.h"
#include "CATIDrawing.h"
#include "CATIProduct.h"
#include "CATISheet.h"
#include "CATListValCATBaseUnknown_var.h"
#include "RQ3CAACache.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPCATISheet.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "WinError.h"

namespace {

// Each test takes a work space from the fixture, drives it through its setters and reads the
// result back through getters that fill a caller's variable. Binding a path, document or product
// sets the names, the modified status and the action status, so tests that check a status choose
// the save command before they bind. Session state is shared: the cache, the logs and the save
// manager flag are read from it or through the fixture. Ownership is checked by comparing
// reference counts around a call, and failures by return code together with the number of matching
// log records.
class RQ3CAAVekWorkSpaceTest : public RQ3CAAVekTestWorld {
 protected:
  static int maj(RQ3CAAVekWorkSpace* ws) {
    // -5 is none of the statuses expected in these tests, so a getter that left the variable
    // untouched would fail the comparison instead of passing by chance.
    int status = -5;
    ws->getActionStatus(&status);
    return status;
  }
  static bool saveManager() {
    // Starts at 2, so a call that never wrote the flag would read as enabled and fail the case
    // that expects false.
    unsigned char enabled = 2;
    session()->getSaveManagerEnabled(enabled);
    return enabled != 0;
  }
  // Release returns the count that remains, so the pair reads the current count and leaves it
  // unchanged. The object must be alive and held by someone else, or the Release would destroy it.
  static ULONG references(CATBaseUnknown* object) {
    object->AddRef();
    return object->Release();
  }
};

TEST_F(RQ3CAAVekWorkSpaceTest, ANewWorkSpaceIsVisibleWithoutIndexAndAPathNamesIt) {
  RQ3CAAVekWorkSpace* ws = workSpace();
  EXPECT_EQ(text(ws->get_ClassName()), "RQ3CAAVekWORKSPACE_CLASSNAME");
  unsigned char visible = 0;
  ws->getVisibility(visible);
  EXPECT_EQ(visible, 1);
  // Starts at 0 so that the expected -1 can only come from the getter.
  int index = 0;
  ws->getWorkSpaceIndice(&index);
  EXPECT_EQ(index, -1);
  EXPECT_FALSE(ws->isCurrentWorkspace());

  saveCommand(5);
  // One path feeds all the names read below: "C:\a\b.CATPart" gives the folder "C:\a", the file
  // "b.CATPart" and the strip name "b". The whole path also becomes the document identifier and
  // replaces the UID that the work space was registered under.
  EXPECT_EQ(ws->setFullPathName("C:\\a\\b.CATPart"), 0);
  CATUnicodeString value;
  ws->getFileName(value);
  EXPECT_EQ(text(value), "b.CATPart");
  ws->getPathName(value);
  EXPECT_EQ(text(value), "C:\\a");
  ws->getWorkSpaceStripName(value);
  EXPECT_EQ(text(value), "b");
  ws->getFullPathName(value);
  EXPECT_EQ(text(value), "C:\\a\\b.CATPart");
  ws->getWorkSpaceDocumentID(value);
  EXPECT_EQ(text(value), "C:\\a\\b.CATPart");
  EXPECT_EQ(text(ws->get_UID()), "C:\\a\\b.CATPart");
  int type = 0;
  ws->getWorkSpaceType(&type);
  EXPECT_EQ(type, DOCUMENT_TYPE_CATPART);
  // Without a side file the document is new: it is added to the save.
  int modified = 0;
  ws->getModifiedStatus(&modified);
  EXPECT_EQ(modified, 3);
  EXPECT_EQ(maj(ws), 2);
  // Giving the path also enters it in the session's cache, although no document was bound.
  RQ3CAACache* cache = nullptr;
  session()->get_CacheManager(cache);
  EXPECT_TRUE(cache->isInCache("C:\\a\\b.CATPart"));
}

TEST_F(RQ3CAAVekWorkSpaceTest, TheActionStatusOfABoundDocumentFollowsTheProcess) {
  struct Case {
    const char* what;
    int command;
    bool selection;
    int level;
    bool modified;
    int maj;
    bool saveManager;
  };
  // With command 5 the status depends on modification: 0 and no save manager when unmodified, 2
  // with it when modified. Commands 6 and 7 give a status to an unmodified document too, and for 7
  // the level decides between 3 (level 0) and 4 (level 1).
  const Case cases[] = {
      {"save, unmodified", 5, false, 0, false, 0, false},
      {"save, modified", 5, false, 0, true, 2, true},
      {"save as, unmodified", 6, false, 0, false, 1, true},
      {"save selected, all levels", 7, false, 0, false, 3, true},
      {"save selected, first level", 7, false, 1, false, 4, true},
  };
  for (const Case& c : cases) {
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart").lastWritten(kDelivered);
    // The side file's time is compared with the last write: equal times read as unmodified, while
    // a side file 60 earlier than the write makes the document modified.
    bolt.sideFile(deliveredAt(c.modified ? kDelivered - 60 : kDelivered));
    b.build();
    saveCommand(c.command, c.selection, c.level);
    RQ3CAAVekWorkSpace* ws = workSpace();
    EXPECT_EQ(ws->set_ActiveDocument(b.document(bolt)), 0) << c.what;
    int modified = -5;
    ws->getModifiedStatus(&modified);
    EXPECT_EQ(modified, c.modified ? 1 : 0) << c.what;
    EXPECT_EQ(maj(ws), c.maj) << c.what;
    EXPECT_EQ(saveManager(), c.saveManager) << c.what;
    // Each case needs a fresh session, otherwise a save manager switched on by one case could
    // still be on in the next.
    VekSession::removeInstance();
  }
}

TEST_F(RQ3CAAVekWorkSpaceTest, ABoundRootProductIsHeldAndNamesTheItem) {
  host();
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart");
  auto& top = b.product("Top.CATProduct").partNumber("TOP-1");
  top.instance(bolt);
  b.build();
  catframe::openDocumentWindow(top.filePath());
  saveCommand(5);
  CATIProduct* root = catmodel::findProduct(b.document(top), "");
  ASSERT_NE(root, nullptr);
  // Taken after the lookup, so that whatever references the lookup left are part of the baseline
  // and only the binding's own shows as the difference.
  const ULONG before = references(root);

  RQ3CAAVekWorkSpace* ws = workSpace();
  EXPECT_EQ(ws->set_ActiveProduct(root), 0);
  EXPECT_EQ(references(root), before + 1);
  CATIProduct* held = nullptr;
  // The pointer received here is not released by the test, yet the count must return to the
  // baseline at the end: the getter lends the product without adding a reference.
  ws->get_ActiveProduct(held);
  EXPECT_EQ(held, root);
  CATDocument* document = nullptr;
  ws->get_ActiveDocument(document);
  EXPECT_EQ(document, b.document(top));
  EXPECT_EQ(text(ws->get_UID()), text(b.document(top)->StorageName()));
  CATUnicodeString id;
  ws->getWorkSpaceItemID(id);
  EXPECT_EQ(text(id), "TOP-1");
  EXPECT_EQ(text(ws->getStringProperty("InstanceName")), "TOP-1");
  // The document the user works on.
  EXPECT_TRUE(ws->isCurrentWorkspace());

  // A part that the editor does not show is not current.
  RQ3CAAVekWorkSpace* other = workSpace();
  other->set_ActiveDocument(b.document(bolt));
  EXPECT_FALSE(other->isCurrentWorkspace());

  // The session's release destroys the work space, which lets the product go.
  session()->release();
  EXPECT_EQ(references(root), before);
}

TEST_F(RQ3CAAVekWorkSpaceTest, NullBindingsAreReportedAndChangeNothing) {
  RQ3CAAVekWorkSpace* ws = workSpace();
  EXPECT_EQ(ws->set_ActiveProduct(nullptr), 0);
  EXPECT_EQ(ws->set_ActiveDocument(nullptr), 0);
  // Both calls return 0 even for null, so success says nothing about the binding; the unchanged
  // UID, the empty path and the single log record per call are what show that nothing was bound.
  EXPECT_EQ(text(ws->get_UID()), "ws-1");
  EXPECT_EQ(text(ws->getStringProperty("fullPathName")), "");
  EXPECT_EQ(count(systemLog(),
                  record("RQ3CAAVekWorkSpace::set_ActiveProduct", 2001, "Null input : ipi_catiproduct")),
            1);
  EXPECT_EQ(count(systemLog(),
                  record("RQ3CAAVekWorkSpace::set_ActiveDocument", 2001, "Null input : ip_catdocument")),
            1);
}

TEST_F(RQ3CAAVekWorkSpaceTest, FlagsThatOnlyEverTurnOn) {
  RQ3CAAVekWorkSpace* ws = workSpace();
  unsigned char flag = 2;
  ws->setAsEAR(1);
  ws->setAsEAR(0);
  ws->isAnEAR(flag);
  EXPECT_EQ(flag, 1);
  // Clearing a flag that was never set leaves it at 0. The variable still holds 1 from the read
  // above, so the 0 must have been written by the getter.
  ws->setAsIgnoreNode(0);
  ws->isAnIgnoreNode(flag);
  EXPECT_EQ(flag, 0);
  ws->setAsIgnoreNode(1);
  ws->setAsIgnoreNode(0);
  ws->isAnIgnoreNode(flag);
  EXPECT_EQ(flag, 1);

  // A component catalog stays visible.
  EXPECT_EQ(ws->setVisibility(0), 0);
  ws->getVisibility(flag);
  EXPECT_EQ(flag, 0);
  ws->addBooleanProperty("IsCompCatalog", 1);
  EXPECT_EQ(ws->setVisibility(1), 0);
  // The refusal shows in the return value, 1 instead of the 0 that the same call gave before the
  // property was added.
  EXPECT_EQ(ws->setVisibility(0), 1);
  ws->getVisibility(flag);
  EXPECT_EQ(flag, 1);

  // Name/value lists keep a name's first value; an empty active list reads as none.
  TYPVectorCATUnicodeString* shapes = nullptr;
  ws->getActiveShapes(shapes);
  EXPECT_EQ(shapes, nullptr);
  ws->addActiveShape("CATPart", "Light");
  ws->addActiveShape("CATPart", "Heavy");
  ws->getActiveShapes(shapes);
  // Names and values alternate in one flat list, so a single pair gives two entries; the second
  // "CATPart" adds neither an entry nor a new value.
  EXPECT_EQ(texts(shapes), (std::vector<std::string>{"CATPart", "Light"}));
  ws->addAnalysisResultFile("r.CATAnalysisResults", "C:\\a\\r1");
  ws->addAnalysisResultFile("r.CATAnalysisResults", "C:\\a\\r2");
  EXPECT_EQ(texts(ws->getDynamicProperty("AnalysisResult")),
            (std::vector<std::string>{"r.CATAnalysisResults", "C:\\a\\r1"}));
}

TEST_F(RQ3CAAVekWorkSpaceTest, NewSheetsReleaseTheSheetsHeldBefore) {
  catmodel::SessionBuilder b(cad());
  auto& drawing = b.document("Plan.CATDrawing");
  drawing.sheet("Sheet.1");
  drawing.sheet("Sheet.2");
  b.build();
  CATIDrawing* root = nullptr;
  ASSERT_EQ(b.document(drawing)->GetDrawing(IID_CATIDrawing, reinterpret_cast<void**>(&root)), S_OK);
  CATListValCATBaseUnknown_var* list = root->GetSheetList();
  ASSERT_NE(list, nullptr);
  // The smart pointers keep the sheets alive once the list is deleted and the drawing released.
  // The list is read from 1 to Size() inclusive, while this vector counts from 0.
  std::vector<CATISheet_var> sheets;
  for (int i = 1; i <= list->Size(); ++i) sheets.push_back((*list)[i]);
  delete list;
  root->Release();
  ASSERT_EQ(sheets.size(), 2u);
  // Measured once the list is gone, so that its references do not count in the baseline.
  const ULONG before = references(sheets[0].get());

  // The vector stores bare pointers, so the reference it stands for is added by hand. The work
  // space takes over both the vector and that reference: after the first call the count is up by
  // exactly one, and the test releases nothing itself.
  auto held = [&sheets](size_t i) {
    auto* vector = new TYPVectorPCATISheet();
    sheets[i]->AddRef();
    vector->push_back(sheets[i].get());
    return vector;
  };
  RQ3CAAVekWorkSpace* ws = workSpace();
  ws->set_ActiveSheets(held(0));
  EXPECT_EQ(references(sheets[0].get()), before + 1);
  TYPVectorPCATISheet* second = held(1);
  ws->set_ActiveSheets(second);
  EXPECT_EQ(references(sheets[0].get()), before);
  TYPVectorPCATISheet* current = nullptr;
  ws->get_ActiveSheets(current);
  // Same address, not just same content: the work space keeps the vector it was given, so the
  // caller must not delete it afterwards.
  EXPECT_EQ(current, second);
}

TEST_F(RQ3CAAVekWorkSpaceTest, DefaultDocumentFileAndFurtherDocuments) {
  RQ3CAAVekWorkSpace* ws = workSpace();
  RQ3CAAVekDocument* document = nullptr;
  EXPECT_EQ(ws->getWorkSpaceDefaultDocument(document), E_FAIL);
  EXPECT_EQ(count(xmlJournal(), "no default p_document"), 1);
  RQ3CAAVekFile* file = nullptr;
  // The file is reached through the default document, so without one this fails as well and leaves
  // the pointer null. It does not write the getDefaultFile record, which is why that record is
  // counted only once further down.
  EXPECT_EQ(ws->getWorkSpaceFile(file), E_FAIL);
  EXPECT_EQ(file, nullptr);

  auto* part = new RQ3CAAVekDocument;
  part->set_UID("C:\\a\\b.CATPart");
  part->setType(DOCUMENT_TYPE_CATPART);
  session()->addSessionDocument(part);
  ws->setWorkSpaceDefaultDocument(part);
  EXPECT_EQ(ws->getWorkSpaceDefaultDocument(document), 0);
  EXPECT_EQ(document, part);
  // A document without its default file: the file step fails.
  EXPECT_EQ(ws->getWorkSpaceFile(file), E_FAIL);
  EXPECT_EQ(count(systemLog(),
                  record("RQ3CAAVekWorkSpace::getWorkSpaceFile", 2003, "Failed call : getDefaultFile")),
            1);
  RQ3CAAVekFile* made = nullptr;
  part->createDefaultFile("C:\\a\\b.CATPart", made, 0);
  session()->addSessionFile(made);
  EXPECT_EQ(ws->getWorkSpaceFile(file), 0);
  EXPECT_EQ(file, made);

  TYPVectorPRQ3CAAVekDocument* further = nullptr;
  ws->getWorkSpaceDocuments(further);
  ASSERT_NE(further, nullptr);
  // The default document set above is not among the further documents, so the list is empty, but
  // still a vector and not null.
  EXPECT_EQ(further->size(), 0);
  delete further;
  auto* table = new RQ3CAAVekDocument;
  table->set_UID("C:\\a\\sizes.xls");
  session()->addSessionDocument(table);
  ws->addWorkSpaceDocument(table);
  ws->getWorkSpaceDocuments(further);
  ASSERT_EQ(further->size(), 1);
  EXPECT_EQ((*further)[0], table);
  // Each call hands out a vector that the caller deletes; it holds only pointers, so the documents
  // themselves stay.
  delete further;
}

}  // namespace
