// Items: their identity and UID from the side file and the PDM attributes,
// their occurrences, and the catalog staging check; views of occurrences in
// the contexts of their ancestors' items, relative occurrences and the dumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekAbsoluteView.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekRelativeOccurrence.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "RQ3TestSupport.h"
#include "TYPVectorPRQ3CAAVekAbsoluteView.h"
#include "WinError.h"
#include "WinPath.h"

namespace {

// Builds small models out of items, work spaces and occurrences, then checks what they answer:
// property look-ups, searches by status, views, dumps and the records left in the system log. The
// static builders hand out raw pointers and tie an occurrence to its work space, parent and item
// by calls on both sides, so a test builds from the outside in: item, work space, parent
// occurrence, child occurrence. Tests of refusals count log records at the end, so one more
// refused call in such a test changes the expected counts.
class RQ3CAAVekItemViewTest : public RQ3CAAVekTestWorld {
 protected:
  static std::string textOf(VekComponent* c, const char* name) { return text(c->getStringProperty(name)); }
  // A registered item of that UID.
  static RQ3CAAVekItem* item(const char* uid) {
    auto* i = new RQ3CAAVekItem;
    i->set_UID(uid);
    session()->addSessionItem(i);
    return i;
  }
  // A work space of the session with its item.
  static RQ3CAAVekWorkSpace* workSpace(RQ3CAAVekItem* i) {
    auto* ws = new RQ3CAAVekWorkSpace;
    // The UID derives from the item's, "Top" giving "ws-Top"; two work spaces made for one item
    // would therefore share a UID.
    ws->set_UID(("ws-" + text(i->get_UID())).c_str());
    session()->addWorkSpace(ws);
    ws->setWorkSpaceItem(i);
    return ws;
  }
  // An occurrence of the work space, under a parent occurrence when given.
  static RQ3CAAVekAbsoluteOccurrence* occurrence(RQ3CAAVekWorkSpace* ws, const char* name, RQ3CAAVekItem* of,
                                                 RQ3CAAVekAbsoluteOccurrence* parent = nullptr) {
    auto* o = new RQ3CAAVekAbsoluteOccurrence;
    // A child's UID is its path: "C" below "A!B" becomes "A!B!C", while a root occurrence has its
    // bare name. The concatenated string is a temporary that lives until the call ends, so the
    // pointer must not be kept beyond it.
    o->set_UID(parent ? (text(parent->get_UID()) + "!" + name).c_str() : name);
    o->setInstanceName(name);
    if (parent) {
      // Both directions are set by hand, so that the parents can be reached from the child and the
      // children from the parent.
      o->addParentAbsolute(parent);
      parent->addChildAbsolute(o);
    }
    o->setWorkSpace(ws);
    ws->addWorkSpaceAbsolute(o);
    // An occurrence may stay without an item; the view test needs one like that to provoke a
    // refusal.
    if (of) {
      o->setAbsoluteItem(of);
      of->addAbsoluteOccurrence(o);
    }
    return o;
  }
  std::vector<std::string> lines(int list) {
    const std::string file = dir() + "/list.txt";
    // Every list goes through the same file name, so the previous list is removed first; a list
    // that writes nothing could otherwise be read back as the one before it.
    std::remove(file.c_str());
    RQ3CAAIHMMessageDialog::writeDynamicMessageInFile(list, file.c_str());
    std::vector<std::string> out;
    std::string text = rq3test::readFile(file), line;
    for (char c : text) {
      // Dropping the carriage returns makes "a\r\nb" the two lines "a" and "b".
      if (c == '\r') continue;
      if (c == '\n') {
        out.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    // A last line without a line feed still counts, but a closing line feed adds no empty line.
    // Empty text therefore gives an empty vector, which the check for a size of 0 relies on.
    if (!line.empty()) out.push_back(line);
    return out;
  }
};

// Each case gives the sources of the UID and the one expected to win. A PDM part number is taken
// in the first two cases; the hint goes before the side file's part number; the file's base name
// comes last, "bracket" from bracket.CATPart. With the error flag the UID is still P-100, but the
// four properties read "ERROR", even the revision UID that the side file supplies.
TEST_F(RQ3CAAVekItemViewTest, TheUidComesFromThePartNumberTheHintOrTheFile) {
  struct Case {
    const char* what;
    std::vector<std::string> cache, pdm;
    const char* hint;
    const char* file;
    unsigned char error;
    HRESULT rc;
    const char* uid;
    const char* partNumber;
    const char* itemId;
    const char* revision;
    const char* revUid;
  };
  // Names and values alternate, so a pair split or shifted changes all that follow. The names
  // differ from the properties they fill: "Definition" is read back as Item_ID, "Revision" as
  // ItemRev_ID and "QOF_ItemRevName" as ItemRev_Name.
  const std::vector<std::string> pdm = {"PartNumber",      "P-100",   "Definition",   "I-1", "Revision", "A",
                                        "QOF_ItemRevName", "Bracket", "Nomenclature", "N-7", "Other",    "x"};
  // A drawing's UID gets its extension as a suffix, P-100_CATDrawing, which keeps it apart from
  // the part of the same number. In the file name case "PartNumber" stands without a value, so it
  // gives no part number.
  const Case cases[] = {
      {"a part",
       {"ItemRevUID", "IR-1"},
       pdm,
       "",
       "C:\\dir\\bracket.CATPart",
       0,
       S_OK,
       "P-100",
       "P-100",
       "I-1",
       "A",
       "IR-1"},
      {"a drawing",
       {},
       pdm,
       "",
       "C:\\dir\\bracket.CATDrawing",
       0,
       S_OK,
       "P-100_CATDrawing",
       "P-100",
       "I-1",
       "A",
       ""},
      {"the hint",
       {"PartNumber", "C-1"},
       {"Definition", "I-2"},
       "H-1",
       "C:\\dir\\b.CATPart",
       0,
       S_OK,
       "H-1",
       "",
       "I-2",
       "",
       ""},
      // Without PDM pairs the side file's serve both walks.
      {"the side file",
       {"PartNumber", "C-1", "ItemRevUID", "IR-2"},
       {},
       "",
       "C:\\dir\\b.CATPart",
       0,
       S_OK,
       "C-1",
       "C-1",
       "",
       "",
       "IR-2"},
      {"the file name",
       {},
       {"PartNumber"},
       "",
       "C:\\dir\\bracket.CATPart",
       0,
       S_OK,
       "bracket",
       "",
       "",
       "",
       ""},
      {"an error",
       {"ItemRevUID", "IR-3"},
       pdm,
       "",
       "C:\\dir\\bracket.CATPart",
       1,
       S_OK,
       "P-100",
       "ERROR",
       "ERROR",
       "ERROR",
       "ERROR"},
      {"nothing at all", {}, {}, "", "", 0, E_FAIL, "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh item for each case keeps properties of the previous one from standing in for values
    // that the current one should leave empty.
    RQ3CAAVekItem i;
    EXPECT_EQ(i.setFrameWorkParameters(c.file, c.hint, list(c.cache), c.error, list(c.pdm)), c.rc);
    EXPECT_EQ(text(i.get_UID()), c.uid);
    EXPECT_EQ(textOf(&i, "Part_Number"), c.partNumber);
    EXPECT_EQ(textOf(&i, "Item_ID"), c.itemId);
    EXPECT_EQ(textOf(&i, "ItemRev_ID"), c.revision);
    EXPECT_EQ(textOf(&i, "ItemRev_UID"), c.revUid);
  }
  // The counts cover all the cases of the table together. The log is read before the item below is
  // filled, so that call has no part in them.
  const std::string log = systemLog();
  EXPECT_EQ(count(log, record("setFrameWorkParameters", 2001, "Null input : i_part_number")), 1);
  EXPECT_EQ(count(log, record("setFrameWorkParameters", 2002, "Null object : uid_value")), 1);
  RQ3CAAVekItem named;
  named.setFrameWorkParameters("x.CATPart", "", list({}), 0, list(pdm));
  EXPECT_EQ(textOf(&named, "ItemRev_Name"), "Bracket");
  EXPECT_EQ(textOf(&named, "Nomenclature"), "N-7");
}

TEST_F(RQ3CAAVekItemViewTest, TheOccurrencesOfAnItemByStatus) {
  RQ3CAAVekItem* bolt = item("Bolt");
  RQ3CAAVekWorkSpace* ws = workSpace(item("Top"));
  // The address 1 is a marker that is never followed: only a call that writes its result, even
  // when it finds nothing, turns it into null.
  RQ3CAAVekAbsoluteOccurrence* found = reinterpret_cast<RQ3CAAVekAbsoluteOccurrence*>(1);
  EXPECT_EQ(bolt->getOneAbsoluteOccurrence(found), S_OK);
  EXPECT_EQ(found, nullptr);
  RQ3CAAVekAbsoluteOccurrence* broken = occurrence(ws, "Bolt.1", bolt);
  // Both marks are set before either search, so the test shows that the pair excludes the
  // occurrence, not which of the two does.
  broken->addBooleanProperty("IsBrokenIcon", 1);
  broken->setAsAlreadyTreated();
  bolt->getOneAbsoluteOccurrence(found);
  EXPECT_EQ(found, nullptr);
  // With no usable occurrence this search fails, whereas getOneAbsoluteOccurrence answered S_OK
  // with a null result on the empty item. A caller of the latter has to test the pointer.
  EXPECT_EQ(bolt->getFirstCreatedAbsoluteOccurrence(found), E_FAIL);
  EXPECT_EQ(found, nullptr);
  // Added second, yet both searches return it: they pass over the excluded first entry instead of
  // stopping there.
  RQ3CAAVekAbsoluteOccurrence* sound = occurrence(ws, "Bolt.2", bolt);
  sound->setModifiedStatus(0);
  bolt->getOneAbsoluteOccurrence(found);
  EXPECT_EQ(found, sound);
  EXPECT_EQ(bolt->getFirstCreatedAbsoluteOccurrence(found), S_OK);
  EXPECT_EQ(found, sound);
}

TEST_F(RQ3CAAVekItemViewTest, ACatalogDocumentThatWouldOverwriteACatalogFileIsListed) {
  installation()
      .message(kDialogs, "11519", "A file of that name is in the catalog directory.")
      .message(kDialogs, "11520", "It will be overwritten.")
      .message(kDialogs, "11102", "The save is cancelled.")
      .build();
  // The path ends with a separator: file names are appended to it directly, and its last character
  // is cut off where a plain directory is wanted.
  const std::string catalogs = text(ENVManager::getInstance()->getCatalogPath());
  rq3test::writeFile(win::hostPath(catalogs + "Bolt.CATPart"), "");
  rq3test::writeFile(win::hostPath(catalogs + "Nut.CATPart"), "");
  // The item and its default document share one UID. The file name and the directory are set
  // separately, as the conflict depends on both.
  auto itemWith = [](const char* uid, const char* file, const std::string& directory) {
    RQ3CAAVekItem* i = item(uid);
    RQ3CAAVekDocument* d = new RQ3CAAVekDocument;
    d->set_UID(uid);
    d->setType(DOCUMENT_TYPE_CATPART);
    d->setFileName(file);
    d->setPathName(directory.c_str());
    session()->addSessionDocument(d);
    i->setItemDefaultDocument(d);
    return i;
  };
  RQ3CAAVekItem* bolt = itemWith("Bolt", "Bolt.CATPart", cad());
  RQ3CAAVekItem* nut = itemWith("Nut", "Nut.CATPart", cad());
  // This document lies in the catalog directory itself, so the Nut.CATPart found there is its own
  // file and not one it would overwrite.
  RQ3CAAVekItem* inCatalog = itemWith("Here", "Nut.CATPart", catalogs.substr(0, catalogs.size() - 1));

  // Another rename rule: nothing to say.
  ENVManagerTestPeer::text("CATIA_rename_catalog_comp_filename", "111");
  EXPECT_EQ(bolt->checkCatalogStagingConflict("WARNING"), S_OK);
  EXPECT_FALSE(RQ3CAAIHMMessageDialog::hasDynamicMessage(11227));

  ENVManagerTestPeer::text("CATIA_rename_catalog_comp_filename", "000");
  // The level is given in small letters here and in capitals elsewhere; both spellings are
  // accepted.
  EXPECT_EQ(inCatalog->checkCatalogStagingConflict("warning"), S_OK);
  EXPECT_FALSE(RQ3CAAIHMMessageDialog::hasDynamicMessage(11227));
  EXPECT_EQ(bolt->checkCatalogStagingConflict("warning"), S_OK);
  EXPECT_EQ(lines(11227),
            (std::vector<std::string>{"A file of that name is in the catalog directory.",
                                      "It will be overwritten.", "Save them into the staging directory?"}));
  // The result is S_OK even at level "ERROR", so a conflict shows in the message lists and not in
  // the return code.
  EXPECT_EQ(nut->checkCatalogStagingConflict("ERROR"), S_OK);
  // Bolt's path is still here from its warning check: the list gathers files over several items
  // until it is read.
  EXPECT_EQ(lines(11228), (std::vector<std::string>{"A file of that name is in the catalog directory.",
                                                    catalogs + "Bolt.CATPart", catalogs + "Nut.CATPart"}));
  // Reading a list empties it: the second item added nothing to 11227.
  EXPECT_EQ(lines(11227).size(), 0u);

  // Without a default document.
  EXPECT_EQ(item("Lone")->checkCatalogStagingConflict("WARNING"), S_OK);
  // A missing default document does not fail the call; it leaves one record in the log.
  EXPECT_EQ(
      count(systemLog(), record("RQ3CAAVekItem::checkCatalogStagingConflict", 2008, "No document : p_doc")),
      1);
}

TEST_F(RQ3CAAVekItemViewTest, ViewsOfAnOccurrenceInTheContextsOfItsAncestorsItems) {
  //  work space (item W) > A (item IA) > B (item IB) > C (item IC)
  RQ3CAAVekItem* w = item("W");
  RQ3CAAVekItem* ia = item("IA");
  RQ3CAAVekItem* ib = item("IB");
  RQ3CAAVekItem* ic = item("IC");
  RQ3CAAVekWorkSpace* ws = workSpace(w);
  RQ3CAAVekAbsoluteOccurrence* a = occurrence(ws, "A", ia);
  RQ3CAAVekAbsoluteOccurrence* b = occurrence(ws, "B", ib, a);
  RQ3CAAVekAbsoluteOccurrence* c = occurrence(ws, "C", ic, b);

  // The signature runs upwards from the occurrence by instance names and ends with the context
  // item's UID. In the context of IA, occurrence A is replaced by its item, giving C+++B+++IA; in
  // that of W, the work space's item, A stays and W follows.
  struct Case {
    RQ3CAAVekItem* context;
    const char* signature;
  };
  for (const Case& k : {Case{ia, "C+++B+++IA"}, Case{w, "C+++B+++A+++W"}}) {
    RQ3CAAVekAbsoluteView* view = nullptr;
    EXPECT_EQ(k.context->createAbsoluteView(c, view), S_OK);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(text(view->get_UID()), k.signature);
    RQ3CAAVekItem* context = nullptr;
    view->getContextItem(context);
    EXPECT_EQ(context, k.context);
  }
  // The vector is allocated by the call and deleted here by the caller. Its two entries are the
  // views made in the loop, so creating a view also enters it with the occurrence.
  TYPVectorPRQ3CAAVekAbsoluteView* views = nullptr;
  c->getAbsoluteContexts(views);
  EXPECT_EQ(views->size(), 2);
  delete views;
  // IA holds just the view made in its own context; the other one was entered with W.
  TYPVectorPRQ3CAAVekAbsoluteView inContext;
  ia->getAbsoluteViews(inContext);
  ASSERT_EQ(inContext.size(), 1);

  // Position and states in the context.
  RQ3CAAVekAbsoluteView* view = inContext[0];
  double* matrix = reinterpret_cast<double*>(1);
  view->getAbsoluteMatrix(matrix);
  EXPECT_EQ(matrix, nullptr);
  // The first nine values are the identity and the position 5, 6, 7 stands at indexes 9 to 11; the
  // four values left are zero.
  double position[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
  view->setAbsoluteMatrix(position);
  // Changing the caller's array after the call and still reading 5 shows that the view keeps its
  // own copy.
  position[9] = 0;
  view->getAbsoluteMatrix(matrix);
  ASSERT_NE(matrix, nullptr);
  EXPECT_DOUBLE_EQ(matrix[9], 5);
  // Starting from 1 proves that the getter writes the default 0 rather than leaving the flag as it
  // was.
  unsigned char flag = 1;
  view->getHide(flag);
  EXPECT_EQ(flag, 0);
  view->setHide(1);
  view->getHide(flag);
  EXPECT_EQ(flag, 1);

  // No view in the context of its own item, nor for an occurrence without item.
  RQ3CAAVekAbsoluteView own;
  EXPECT_EQ(own.setFrameWorkParameters(c, ic), E_FAIL);
  EXPECT_EQ(text(own.get_UID()), "");
  RQ3CAAVekAbsoluteOccurrence* orphan = occurrence(ws, "D", nullptr, c);
  EXPECT_EQ(own.setFrameWorkParameters(orphan, ia), E_FAIL);
  EXPECT_EQ(own.setFrameWorkParameters(nullptr, ia), E_FAIL);
  RQ3CAAVekAbsoluteView* refused = nullptr;
  EXPECT_EQ(ic->createAbsoluteView(c, refused), E_FAIL);
  const std::string log = systemLog();
  // The two records come from the direct call with IC and from IC's createAbsoluteView. The
  // occurrence without an item accounts for the getAbsoluteItem record, and the null occurrence
  // for neither.
  EXPECT_EQ(count(log, record("RQ3CAAVekAbsoluteView::SetFrameWorkParameters", 2006, "Own context : ")), 2);
  EXPECT_EQ(count(log, record("RQ3CAAVekAbsoluteView::SetFrameWorkParameters", 2003,
                              "Failed call : getAbsoluteItem")),
            1);
  EXPECT_EQ(
      count(log, record("RQ3CAAVekItem::CreateAbsoluteView", 2003, "Failed call : setFrameWorkParameters")),
      1);
  EXPECT_EQ(text(view->print(7)), "unknown style");
}

TEST_F(RQ3CAAVekItemViewTest, ARelativeOccurrenceIsNamedByItsSecondText) {
  RQ3CAAVekRelativeOccurrence relative;
  EXPECT_EQ(relative.setFrameWorkParameters("A", "B"), S_OK);
  EXPECT_EQ(text(relative.get_UID()), "B");
  EXPECT_EQ(text(relative.get_ClassName()), "RQ3CAAVekRELATIVEOCCURRENCE_CLASSNAME");
  // A search from the end limited to position 0 is a test for how the text begins.
  EXPECT_EQ(text(relative.print(0)).rfind("RQ3CAAVekRelativeOccurrence::____\n", 0), 0u);
  const std::string xml = text(relative.print(1));
  EXPECT_NE(xml.find("<Class Id=\"RQ3CAAVekRelativeOccurrence::B\" Name=\"RQ3CAAVekRelativeOccurrence::B\">"),
            std::string::npos);
  // The two literals join into one: the class name and the UID "B" follow each other with no
  // separator.
  EXPECT_NE(xml.find("From=\"RQ3CAAVekRELATIVEOCCURRENCE_CLASSNAME"
                     "B\""),
            std::string::npos);
}

TEST_F(RQ3CAAVekItemViewTest, TheOccurrenceDumpAppendsItsRelativeOccurrenceViewsAndScenes) {
  RQ3CAAVekItem* top = item("Top");
  RQ3CAAVekItem* bolt = item("Bolt");
  RQ3CAAVekWorkSpace* ws = workSpace(top);
  RQ3CAAVekAbsoluteOccurrence* o = occurrence(ws, "Bolt.1", bolt);
  RQ3CAAVekRelativeOccurrence* relative = nullptr;
  // Creating the relative occurrence does not name the absolute one it belongs to; the call to
  // setRelativeOccurrence below makes that tie.
  top->createRelativeOccurrence("occ", "Bolt.1", bolt, relative);
  o->setRelativeOccurrence(relative);
  RQ3CAAVekAbsoluteView* view = nullptr;
  top->createAbsoluteView(o, view);
  const std::string dump = text(o->print(0));
  EXPECT_EQ(dump.rfind("RQ3CAAVekAbsoluteOccurrence::____\n", 0), 0u);
  EXPECT_EQ(count(dump, "RQ3CAAVekRelativeOccurrence::____\n"), 1);
  EXPECT_EQ(count(dump, "RQ3CAAVekAbsoluteView::____\n"), 1);
  // The text appears three times because the occurrence, its relative occurrence and its one view
  // each answer for the unknown style. There are no scenes here to add a fourth.
  EXPECT_EQ(text(o->print(3)), "unknown styleunknown styleunknown style");
}

}  // namespace
