// The per-document decisions of the builds: attributes and where they come
// from, ghost links, the Save Manager marks, modified elements, reference
// products, DLName imports, foreign files, secondary parts, missing linked
// documents, the linked-document question and the work modes put back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATIProduct.h"
#include "RQ3CAACache.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3CAAVekTestPeers.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "WinError.h"

namespace {

// The fixture adds string helpers to the shared test world, so CATIA lists can be compared as
// plain values. A typical test builds a model with SessionBuilder, picks the running command by
// number, then calls the work space directly or through its test peer. Order counts: the model has
// to be built before its documents and products are looked up, and the command chosen before the
// call, because the same call answers differently under another command.
class RQ3CAAVekWorkSpaceChecksTest : public RQ3CAAVekTestWorld {
 protected:
  // Attribute lists are flat and count from 1: names at odd positions, values at the next even
  // one. The bound i + 1 <= Size() drops a last entry that has no partner, so three entries give
  // one pair and a single entry gives none. Lists of odd length therefore have to be compared
  // entry by entry instead.
  static std::vector<std::string> pairs(const CATListValCATUnicodeString& list) {
    std::vector<std::string> out;
    for (int i = 1; i + 1 <= list.Size(); i += 2) out.push_back(text(list[i]) + "=" + text(list[i + 1]));
    return out;
  }
  // Looks for the whole "name=value" text. Position and repeats play no part, so a check on exact
  // content or order has to use pairs().
  static bool holds(const CATListValCATUnicodeString& list, const std::string& pair) {
    for (const std::string& p : pairs(list))
      if (p == pair) return true;
    return false;
  }
  // Reads the description of the instance itself, which is where the secondary-part mark is looked
  // for.
  static std::string descriptionOf(CATIProduct* instance) {
    RQ3CAAToolsCommon tools;
    CATUnicodeString description;
    tools.getProductInstanceDescription(instance, description);
    return text(description);
  }
};

// The new value is "C" in each case, so a C in an expected list marks what the call wrote. The
// call returns 0 whether it overwrites, keeps or appends.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, APairIsSetInPlaceOrAppended) {
  struct Case {
    const char* what;
    std::vector<std::string> list;
    const char* name;
    bool overwrite;
    std::vector<std::string> expected;
  };
  // The lone entry is the edge case. A name without a value is no pair, so nothing is overwritten
  // and the new pair is appended: one entry becomes three, with the old one still in front.
  const Case cases[] = {
      {"overwritten in place",
       {"PartNumber", "A", "Owner", "B"},
       "PartNumber",
       true,
       {"PartNumber", "C", "Owner", "B"}},
      {"kept without overwrite",
       {"PartNumber", "A", "Owner", "B"},
       "PartNumber",
       false,
       {"PartNumber", "A", "Owner", "B"}},
      {"a new name goes last",
       {"PartNumber", "A", "Owner", "B"},
       "Revision",
       true,
       {"PartNumber", "A", "Owner", "B", "Revision", "C"}},
      {"every pair of the name",
       {"PartNumber", "A", "PartNumber", "B"},
       "PartNumber",
       true,
       {"PartNumber", "C", "PartNumber", "C"}},
      // A value that reads like the name is not a name.
      {"values are not names",
       {"Owner", "PartNumber"},
       "PartNumber",
       true,
       {"Owner", "PartNumber", "PartNumber", "C"}},
      {"a lone entry", {"PartNumber"}, "PartNumber", true, {"PartNumber", "PartNumber", "C"}},
  };
  RQ3CAAVekWorkSpace* ws = workSpace();
  for (const Case& c : cases) {
    CATListValCATUnicodeString l = list(c.list);
    EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::replacePropertyValue(ws, l, c.name, "C", c.overwrite), 0) << c.what;
    // Entries are compared raw here. Through pairs() the three-entry result of the last case would
    // read as "PartNumber=PartNumber" and its "C" would be lost.
    std::vector<std::string> got;
    for (int i = 1; i <= l.Size(); ++i) got.push_back(text(l[i]));
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

// Two sources are told apart by keeping two output lists: what the side file gives lands in pdm,
// what CATIA gives in catia. The journal's "PERFX read" lines confirm which source was used.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, AttributesComeFromTheSideFileOrFromCATIA) {
  catmodel::SessionBuilder b(cad());
  // Side file and document carry the same time here, which makes the part count as unmodified.
  auto& loaded = b.part("Loaded.CATPart").definition("Loaded part").lastWritten(kDelivered);
  loaded.sideFile(deliveredAt(kDelivered));
  auto& changed = b.part("Changed.CATPart").definition("Changed part").lastWritten(kDelivered);
  // The side file is 60 older than the last write of the document, so the document was written
  // after its delivery and counts as modified.
  changed.sideFile(deliveredAt(kDelivered - 60));
  auto& catalog = b.document("Screws.catalog");
  b.build();
  saveCommand(5);
  RQ3CAAVekWorkSpace* ws = workSpace();
  // The builds have the side files read when they bind a document.
  RQ3CAACache* cache = nullptr;
  session()->get_CacheManager(cache);
  for (const auto* d : {&loaded, &changed}) cache->addDocument(d->storageName().c_str(), b.document(*d));
  struct Read {
    long rc;
    CATListValCATUnicodeString pdm, catia;
  };
  // Starts from a fresh Read on each call, so both lists are empty beforehand and nothing from an
  // earlier read can satisfy a later check.
  auto read = [&](CATDocument* document, const std::string& path, int type) {
    Read r;
    r.rc = ws->manageProperties(document, nullptr, path.c_str(), type, r.pdm, r.catia);
    return r;
  };

  // A part the save finds loaded and unmodified: its side file only.
  Read r = read(b.document(loaded), at("Loaded.CATPart"), DOCUMENT_TYPE_CATPART);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(pairs(r.pdm), std::vector<std::string>{"PartNumber=Loaded"});
  EXPECT_EQ(r.catia.Size(), 0);
  EXPECT_EQ(count(xmlJournal(), "PERFX read " + at("Loaded.CATPart") + " from dat file"), 1);
  // ... also when its CATIA document is missing.
  r = read(nullptr, at("Loaded.CATPart"), DOCUMENT_TYPE_CATPART);
  EXPECT_EQ(pairs(r.pdm), std::vector<std::string>{"PartNumber=Loaded"});
  EXPECT_EQ(count(systemLog(),
                  record("RQ3CAAVekWorkSpace::manageProperties", 2001, "Null input : ip_cat_document")),
            1);
  // A modified part: CATIA as well.
  r = read(b.document(changed), at("Changed.CATPart"), DOCUMENT_TYPE_CATPART);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(pairs(r.pdm), std::vector<std::string>{"PartNumber=Changed"});
  EXPECT_TRUE(holds(r.catia, "Definition=Changed part"));
  EXPECT_EQ(count(xmlJournal(), "PERFX read " + at("Changed.CATPart") + " from CATIA"), 1);
  // Another command reads CATIA for the unmodified part too.
  saveCommand(6);
  r = read(b.document(loaded), at("Loaded.CATPart"), DOCUMENT_TYPE_CATPART);
  EXPECT_TRUE(holds(r.catia, "Definition=Loaded part"));
  // Without its document a product gives nothing; a catalog only its side file.
  r = read(nullptr, at("Changed.CATPart"), DOCUMENT_TYPE_CATPRODUCT);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.pdm.Size() + r.catia.Size(), 0);
  r = read(b.document(catalog), at("Screws.catalog"), DOCUMENT_TYPE_CATALOG);
  EXPECT_EQ(pairs(r.pdm), std::vector<std::string>{"PartNumber=Screws"});
  EXPECT_EQ(r.catia.Size(), 0);
  // Types without attributes.
  r = read(b.document(catalog), at("Screws.catalog"), DOCUMENT_TYPE_DESIGNTABLE);
  EXPECT_EQ(r.pdm.Size() + r.catia.Size(), 0);
}

// The import leaves the two identities as string properties on the session. They fill a definition
// or revision that is missing or empty, and a value already given wins over them.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, ADrawingOfAnImportTakesTheImportIdentities) {
  catmodel::SessionBuilder b(cad());
  auto& plan = b.document("Plan.CATDrawing");
  b.build();
  session()->addStringProperty("importDrawingItemID", "ITEM-7");
  session()->addStringProperty("importDrawingItemRevID", "REV-C");
  RQ3CAAVekWorkSpace* ws = workSpace();
  // Command 9 is the import. It has to be running before manageProperties is called, because the
  // identities are added under that command and not under 5.
  saveCommand(9);
  CATListValCATUnicodeString pdm, catia;
  EXPECT_EQ(ws->manageProperties(b.document(plan), nullptr, at("Plan.CATDrawing").c_str(),
                                 DOCUMENT_TYPE_CATDRAWING, pdm, catia),
            0);
  // The side file gives only the part number, so the definition and then the revision are appended
  // behind it.
  EXPECT_EQ(pairs(pdm), (std::vector<std::string>{"PartNumber=Plan", "Definition=ITEM-7", "Revision=REV-C"}));

  struct Case {
    const char* what;
    std::vector<std::string> in, out;
  };
  // An empty value is filled where it stands, so the list keeps its four entries. Missing names
  // are appended with the definition first: two entries become six. When both are given, their
  // order in the list does not matter and nothing is touched.
  const Case cases[] = {
      {"an empty definition is filled, a revision kept",
       {"Definition", "", "Revision", "B"},
       {"Definition", "ITEM-7", "Revision", "B"}},
      {"both missing", {"PartNumber", "P"}, {"PartNumber", "P", "Definition", "ITEM-7", "Revision", "REV-C"}},
      {"both given", {"Revision", "A", "Definition", "D"}, {"Revision", "A", "Definition", "D"}},
  };
  for (const Case& c : cases) {
    CATListValCATUnicodeString attributes = list(c.in);
    EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::importIdentities(ws, attributes), 0) << c.what;
    std::vector<std::string> got;
    for (int i = 1; i <= attributes.Size(); ++i) got.push_back(text(attributes[i]));
    EXPECT_EQ(got, c.out) << c.what;
  }
  // Outside the import nothing changes.
  saveCommand(5);
  CATListValCATUnicodeString attributes = list({"Definition", ""});
  RQ3CAAVekWorkSpaceTestPeer::importIdentities(ws, attributes);
  EXPECT_EQ(attributes.Size(), 2);
  // A count of one also shows that none of the calls made under the import took the early exit.
  EXPECT_EQ(count(xmlJournal(), "Not in import process. Skip function"), 1);
}

// Command 36 reads the state details. Unlike the save, it takes an instance as well as a document,
// and the part number of that product overrides the one from the side file.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, StateDetailsPutThePartNumberIntoThePDMAttributes) {
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  // The part number differs from the file name on purpose of telling them apart: a result of
  // "Bolt" would come from the file, "BOLT-9" from the product. The instance is then found as
  // "BOLT-9.1".
  auto& boltSpec = b.part("Bolt.CATPart").partNumber("BOLT-9");
  boltSpec.root().attributes().parameterSet("Parameters.1").publish("Mass", "Real", "2.5");
  top.instance(boltSpec);
  auto& plan = b.document("Plan.CATDrawing");
  b.build();
  command(36);
  RQ3CAAVekWorkSpace* ws = workSpace();
  CATIProduct* bolt = catmodel::findProduct(b.document(top), "BOLT-9.1");
  ASSERT_NE(bolt, nullptr);
  // Both lists start with a pair that belongs to nobody, which shows that the call empties them
  // before it fills them.
  CATListValCATUnicodeString pdm = list({"stale", "pair"}), catia = list({"stale", "pair"});
  CATDocument* boltDocument = b.document(boltSpec);
  EXPECT_EQ(
      ws->manageProperties(boltDocument, bolt, at("Bolt.CATPart").c_str(), DOCUMENT_TYPE_NONE, pdm, catia),
      0);
  // The side file's part number gives way to the product's, which both lists end with.
  EXPECT_EQ(pairs(pdm), (std::vector<std::string>{"PartNumber=BOLT-9", "PartNumber=BOLT-9"}));
  // Stops the test on a shorter list, since the next line indexes the last two entries.
  ASSERT_GE(catia.Size(), 2);
  EXPECT_EQ(text(catia[catia.Size() - 1]) + "=" + text(catia[catia.Size()]), "PartNumber=BOLT-9");
  // A published parameter comes back under its own name behind the prefix "CATIARefParam.", so
  // Mass with value 2.5 reads "CATIARefParam.Mass=2.5".
  EXPECT_TRUE(holds(catia, "CATIARefParam.Mass=2.5"));
  EXPECT_FALSE(holds(catia, "stale=pair"));

  // A drawing has the part number the state-details update gives.
  session()->addStringProperty("updateStateDetailsPN", "PLAN-2");
  pdm.RemoveAll();
  ws->manageProperties(b.document(plan), nullptr, at("Plan.CATDrawing").c_str(), DOCUMENT_TYPE_CATDRAWING,
                       pdm, catia);
  EXPECT_EQ(pairs(pdm), std::vector<std::string>{"PartNumber=PLAN-2"});
  // A part without its product cannot be read.
  host();
  // The queued answer is meant for the one message that the failing call shows.
  catdialog::queueNotifyAnswer(1);
  EXPECT_EQ(ws->manageProperties(b.document(top), nullptr, at("Bolt.CATPart").c_str(), DOCUMENT_TYPE_CATPART,
                                 pdm, catia),
            E_FAIL);
  EXPECT_EQ(shown("No product to read."), 1);
}

// The answer depends on the sign of the status: 1, 2, 3 and 5 ask for CATIA, while 0 and -1 do
// not.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, ReadFromCATIAWhenModifiedOrNew) {
  RQ3CAAVekWorkSpace* ws = workSpace();
  for (const auto& c :
       std::vector<std::pair<int, unsigned char>>{{-1, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 1}, {5, 1}}) {
    ws->setModifiedStatus(c.first);
    // Seeded with 7, which is neither answer, so a call that leaves the output unwritten fails the
    // check.
    unsigned char fromCATIA = 7;
    EXPECT_EQ(ws->mustReadFromCATIA(fromCATIA), 0);
    EXPECT_EQ(fromCATIA, c.second) << c.first;
  }
}

// An instance of a part and one of a sub-assembly both conform. The one in visualisation has no
// reference to check and is refused with E_FAIL and a zero flag.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, AnInstanceWithoutItsReferenceIsNotConform) {
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  top.instance(b.part("Bolt.CATPart"));
  top.instance(b.part("Shown.CATPart")).visualisation();
  auto& sub = b.product("Sub.CATProduct");
  sub.instance(b.part("Nut.CATPart"));
  top.instance(sub);
  b.open(top).build();
  RQ3CAAVekWorkSpace* ws = workSpace();
  unsigned char conform = 7;
  for (const char* path : {"Bolt.1", "Sub.1"}) {
    EXPECT_EQ(ws->checkProductConformity(catmodel::findProduct(b.document(top), path), conform), 0) << path;
    EXPECT_EQ(conform, 1) << path;
  }
  EXPECT_EQ(ws->checkProductConformity(catmodel::findProduct(b.document(top), "Shown.1"), conform), E_FAIL);
  EXPECT_EQ(conform, 0);
  EXPECT_EQ(ws->checkProductConformity(nullptr, conform), E_FAIL);
  // One line is for the instance in visualisation and one for the null product.
  EXPECT_EQ(count(xmlJournal(), "product is not valid"), 2);
  // Number 11204 is the list for ghost links, so a missing reference must not add an entry there.
  EXPECT_TRUE(dynamicList(11204).empty());
}

// A ghost link means that the parent still records children which the sub-assembly itself has
// lost. The check refuses such an instance and also collects its name for the user.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, AGhostLinkIsReportedUnlessTheSkipFileSaysSo) {
  //   Top.CATProduct
  //     Sub.1     Sub.CATProduct, which lost two of the children Top still records
  //     Frame.1   Frame.CATProduct, which lost one
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  auto& sub = b.product("Sub.CATProduct");
  sub.instance(b.part("Nut.CATPart"));
  // Two lost children here and one in Frame, yet the report names each instance once: it lists
  // instances, not lost children.
  top.instance(sub).ghostChildren(2);
  top.instance(b.product("Frame.CATProduct")).ghostChildren(1);
  b.open(top).build();
  // One work space serves both checks. The heading is written with the first ghost link and not
  // repeated for the second.
  RQ3CAAVekWorkSpace* ws = workSpace();
  unsigned char conform = 7;
  for (const char* path : {"Sub.1", "Frame.1"}) {
    EXPECT_EQ(ws->checkProductConformity(catmodel::findProduct(b.document(top), path), conform), E_FAIL)
        << path;
    EXPECT_EQ(conform, 0) << path;
  }
  // The message once, then each instance's name.
  EXPECT_EQ(dynamicList(11204), (std::vector<std::string>{"Ghost links found below:", "Sub.1", "Frame.1"}));

  // The skip file of the temporary directory turns the check off for the walk.
  ENVManager* env = ENVManager::getInstance();
  EXPECT_TRUE(env->needToCheckGhostLinks());
  // The file name is put straight behind the directory text, so that text has to end with its own
  // separator.
  std::string marker = text(env->getTempDirectory()) + "klix_skip_ghost_links_check.xml";
  // Backslashes are turned into slashes so that the path can be used to write the file from the
  // test.
  for (char& c : marker)
    if (c == '\\') c = '/';
  // The content is empty because the presence of the file is enough to switch the check off.
  rq3test::writeFile(marker, "");
  // The option has to be read again after the file is written; needToCheckGhostLinks then gives
  // the new answer.
  env->getGhostLinksCheckOption();
  EXPECT_FALSE(env->needToCheckGhostLinks());
}

// The status lives in the integer property MAJ. A parent work space goes from 0 to 2 and an
// occurrence from 0 to 1, and only such a change switches the Save Manager on. A status already
// set stays as it is.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, AParentIsMarkedForTheSaveManagerOnce) {
  RQ3CAAVekWorkSpace* ws = workSpace();
  struct Case {
    const char* what;
    int maj;  // -1: none
    int after;
    bool saveManager;
  };
  const Case cases[] = {
      {"nothing to do", 0, 2, true}, {"save-as", 1, 1, false}, {"no status", -1, -1, false}};
  // Each case takes a new parent, so a MAJ set for one case cannot reach the next. With maj at -1
  // the property is not added, and reading it still gives -1 afterwards.
  for (const Case& c : cases) {
    RQ3CAAVekWorkSpace* parent = workSpace();
    if (c.maj >= 0) parent->addIntegerProperty("MAJ", c.maj);
    // Switched off before each call, so an enabled Save Manager afterwards can only come from that
    // call.
    session()->setSaveManagerEnabled(0);
    EXPECT_EQ(ws->addParentToSaveManager(parent), 0) << c.what;
    EXPECT_EQ(parent->getIntegerProperty("MAJ"), c.after) << c.what;
    // Seeded with 2, so the comparison with true or false fails if the getter writes nothing.
    unsigned char enabled = 2;
    session()->getSaveManagerEnabled(enabled);
    EXPECT_EQ(enabled, c.saveManager) << c.what;
  }
  // An occurrence with a modified status is saved, and switches the Save
  // Manager on; one already treated through another occurrence (-1) is not.
  struct OccurrenceCase {
    int modified;
    int after;
    bool saveManager;
  };
  // Status 0 is accepted like 5, so being unmodified does not keep an occurrence out; only -1
  // does. In that case MAJ stays 0 and the Save Manager stays off.
  for (const OccurrenceCase& c :
       {OccurrenceCase{0, 1, true}, OccurrenceCase{5, 1, true}, OccurrenceCase{-1, 0, false}}) {
    auto* occurrence = new RQ3CAAVekAbsoluteOccurrence;
    // The occurrences join the same work space, so each needs an identifier of its own.
    occurrence->set_UID(("occurrence " + std::to_string(c.modified)).c_str());
    ws->addWorkSpaceAbsolute(occurrence);
    occurrence->setModifiedStatus(c.modified);
    occurrence->addIntegerProperty("MAJ", 0);
    session()->setSaveManagerEnabled(0);
    EXPECT_EQ(ws->addParentToSaveManager(occurrence), 0) << c.modified;
    EXPECT_EQ(occurrence->getIntegerProperty("MAJ"), c.after) << c.modified;
    unsigned char enabled = 2;
    session()->getSaveManagerEnabled(enabled);
    EXPECT_EQ(enabled, c.saveManager) << c.modified;
  }
  // Anything else is left alone.
  VekComponent other;
  other.addIntegerProperty("MAJ", 0);
  EXPECT_EQ(ws->addParentToSaveManager(&other), 0);
  EXPECT_EQ(other.getIntegerProperty("MAJ"), 0);
  // Null is accepted quietly with 0, so a caller can pass the parent of a top element without
  // testing it first.
  EXPECT_EQ(ws->addParentToSaveManager(nullptr), 0);
}

// Under command 5 the work space keeps the names of modified elements, and hasNoChildrenModified
// looks a name up among them.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, ModifiedElementsAreRecordedOnceWhereTheStructureIsNotAnalysed) {
  saveCommand(5);
  RQ3CAAVekWorkSpace* ws = workSpace();
  EXPECT_EQ(ws->addToModifiedElementsSet("Bolt.CATPart"), 0);
  EXPECT_EQ(ws->addToModifiedElementsSet("Bolt.CATPart"), 0);
  unsigned char none = 2;
  // The sense is negative: 0 means that the name was recorded, 1 that it was not.
  ws->hasNoChildrenModified("Bolt.CATPart", none);
  EXPECT_EQ(none, 0);
  ws->hasNoChildrenModified("Nut.CATPart", none);
  EXPECT_EQ(none, 1);
  // An empty name is refused with E_FAIL and logged as a null input, so it never becomes an entry.
  EXPECT_EQ(ws->addToModifiedElementsSet(""), E_FAIL);
  EXPECT_EQ(count(systemLog(),
                  record("RQ3CAAVekWorkSpace::addToModifiedElementsSet", 2001, "Null input : i_file_name")),
            1);
  // The save-as analyses the structure: nothing is recorded.
  saveCommand(6);
  // A new work space, taken after the command has changed, so the entries made under the save
  // above do not take part.
  RQ3CAAVekWorkSpace* analysed = workSpace();
  analysed->addToModifiedElementsSet("Bolt.CATPart");
  analysed->hasNoChildrenModified("Bolt.CATPart", none);
  EXPECT_EQ(none, 1);
}

// The walk stores a file path and a product under the name of a document. Two lookups read them
// back, one giving the path and the other the product.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, ReferenceProductsRecordedByTheWalk) {
  catmodel::SessionBuilder b(cad());
  auto& refs = b.product("References.CATProduct");
  b.build();
  CATIProduct* root = catmodel::findProduct(b.document(refs), "");
  RQ3CAAVekWorkSpace* ws = workSpace();
  RQ3CAAVekWorkSpaceTestPeer::recordReferenceProduct(ws, "Top.CATProduct", "C:\\refs\\References.CATProduct",
                                                     root);
  unsigned char found = 2;
  // The stale text shows that a hit overwrites the output; the lookup of the other name further
  // down shows that a miss empties it.
  CATUnicodeString value("stale");
  CATIProduct* product = nullptr;
  EXPECT_EQ(ws->hasReferenceProduct("Top.CATProduct", found, value), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(text(value), "C:\\refs\\References.CATProduct");
  ws->hasReferenceCATIProduct("Top.CATProduct", found, product);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(product, root);
  ws->hasReferenceProduct("Other.CATProduct", found, value);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(text(value), "");
  // The variable still holds the root from the hit above, so the null afterwards was written by
  // the miss. The pointer must not be used without looking at the found flag.
  ws->hasReferenceCATIProduct("Other.CATProduct", found, product);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(product, nullptr);
  // Both lookups hit once and missed once, yet the journal has a single yes and a single no: one
  // of the two writes these lines, the other does not.
  EXPECT_EQ(count(xmlJournal(), "....yes (C:\\refs\\References.CATProduct)"), 1);
  EXPECT_EQ(count(xmlJournal(), "....no"), 1);
}

// Two conditions have to hold together: the import command is running, and the folder named in the
// path is a DLName of the session.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, AnImportedFileInAKnownDLNameFolder) {
  catmodel::SessionBuilder b(cad());
  b.dlName("PARTS", "parts");
  b.build();
  RQ3CAAVekWorkSpace* ws = workSpace();
  const CATUnicodeString known = CATUnicodeString("\x01\x02\\") + "PARTS";
  // It shares its prefix with the known one, so the folder name alone decides between the two.
  const CATUnicodeString unknown = CATUnicodeString("\x01\x02\\") + "NOWHERE";
  unsigned char inDLName = 2;
  saveCommand(5);
  // The known folder is tried first under a save. The call succeeds but answers 0, so the folder
  // is not enough without the import.
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::spImport(ws, known, inDLName), 0);
  EXPECT_EQ(inDLName, 0);
  saveCommand(9);
  RQ3CAAVekWorkSpaceTestPeer::spImport(ws, known, inDLName);
  EXPECT_EQ(inDLName, 1);
  // The flag still holds 1 from the call before, so the 0 shows that an unknown folder resets it.
  RQ3CAAVekWorkSpaceTestPeer::spImport(ws, unknown, inDLName);
  EXPECT_EQ(inDLName, 0);
}

// The shape's path is the key. It is worked out the same way the test does it, from the default
// representation of the instance, and looked up among the shapes listed for the work space.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, AForeignFileIsAShapeThePreAnalysisFoundForeign) {
  host();
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  top.instance(b.part("Bolt.CATPart"));
  b.build();
  CATIProduct* bolt = catmodel::findProduct(b.document(top), "Bolt.1");
  RQ3CAAVekSession* s = session();
  RQ3CAAToolsSwitchMgt* switcher = nullptr;
  s->get_SwitchManager(switcher);
  CATUnicodeString name, path;
  switcher->getDefaultRepName(bolt, name);
  RQ3CAAToolsCommon().getShapePathName(bolt, name, path);
  // Without a shape path there is nothing to list, and the checks below would say nothing about
  // foreign files.
  ASSERT_FALSE(path.IsNull());

  unsigned char foreign = 2;
  CATUnicodeString shape("stale");
  // A work space with no shapes listed: the answer is no, and the stale path is emptied.
  RQ3CAAVekWorkSpace* plain = workSpace();
  EXPECT_EQ(plain->isAForeignFile(bolt, foreign, shape), 0);
  EXPECT_EQ(foreign, 0);
  EXPECT_EQ(text(shape), "");

  RQ3CAAVekWorkSpace* ws = workSpace();
  RQ3CAAVekWorkSpaceTestPeer::listShapeFile(ws, path, true);
  EXPECT_EQ(ws->isAForeignFile(bolt, foreign, shape), 0);
  EXPECT_EQ(foreign, 1);
  EXPECT_EQ(shape, path);

  // Foreign for one product and not for another: with a side file the save stops.
  RQ3CAAVekWorkSpaceTestPeer::listShapeFile(ws, path, false);
  EXPECT_EQ(ws->isAForeignFile(bolt, foreign, shape), 0);
  EXPECT_EQ(foreign, 0);
  EXPECT_FALSE(PROCManager::getInstance()->get_stop_process());
  // The side file is what turns the contradiction into a stop. It has to be written after the
  // check above, which relies on its absence.
  rq3test::writeFile(text(path) + ".dat", "<LoadType>\nCgr\n");
  catdialog::queueNotifyAnswer(1);
  ws->isAForeignFile(bolt, foreign, shape);
  EXPECT_TRUE(PROCManager::getInstance()->get_stop_process());
  EXPECT_EQ(shown("The shape " + text(path) + " is a foreign file and is not."), 1);
  // Once stopped, no second message.
  ws->isAForeignFile(bolt, foreign, shape);
  EXPECT_EQ(shown("is a foreign file and is not."), 1);

  // A null product is logged but the call still returns 0, so the return code does not tell that
  // the input was refused.
  EXPECT_EQ(ws->isAForeignFile(nullptr, foreign, shape), 0);
  EXPECT_EQ(
      count(systemLog(), record("RQ3CAAVekWorkSpace::isAForeignFile", 2001, "Null input : ipi_cati_product")),
      1);
}

// Finding a listed secondary part also has a side effect: the instances of that part in its father
// get "SecondaryPart" in their description, once per work space.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, ASecondaryPartIsMarkedInItsInstancesTheFirstTime) {
  //   Top.CATProduct
  //     Sub.1      Sub.CATProduct: Bolt.1 (Bolt.CATPart), Bolt.2 (Bolt.CATPart)
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart");
  auto& sub = b.product("Sub.CATProduct");
  sub.instance(bolt);
  sub.instance(bolt);
  auto& top = b.product("Top.CATProduct");
  top.instance(sub);
  b.open(top).build();
  // Reached through Top, so this product is the occurrence of Bolt.1 inside Sub.1.
  CATIProduct* inTop = catmodel::findProduct(b.document(top), "Sub.1/Bolt.1");
  ASSERT_NE(inTop, nullptr);
  const std::string boltPath = text(b.document(bolt)->StorageName());
  RQ3CAAVekWorkSpace* ws = workSpace();

  // Before the part is listed the answer is 0 and is noted in the journal.
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::isASecondaryPart(ws, boltPath.c_str(), inTop), 0);
  EXPECT_EQ(count(xmlJournal(), "document " + boltPath + " is not listed as secondary part"), 1);
  RQ3CAAVekWorkSpaceTestPeer::listSecondaryPart(ws, boltPath.c_str());
  // One call with Bolt.1 is enough to mark Bolt.2 too, as the loop below checks.
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::isASecondaryPart(ws, boltPath.c_str(), inTop), 1);
  // Both instances, as the sub-assembly holds them.
  for (const char* path : {"Bolt.1", "Bolt.2"}) {
    CATIProduct* inSub = catmodel::findProduct(b.document(sub), path);
    EXPECT_NE(descriptionOf(inSub).find("SecondaryPart"), std::string::npos) << path;
  }
  // The second time the descriptions are not touched again.
  RQ3CAAToolsCommon tools;
  CATIProduct* bolt1 = catmodel::findProduct(b.document(sub), "Bolt.1");
  // Replaces the mark with plain text. If the next call marked the instance again, the description
  // would differ from the copy taken here.
  tools.setInstanceProperties(bolt1, list({"DescriptionInst"}), list({"plain"}), 1);
  const std::string before = descriptionOf(bolt1);
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::isASecondaryPart(ws, boltPath.c_str(), inTop), 1);
  EXPECT_EQ(descriptionOf(bolt1), before);
  // One line for each of the two calls made after the part was listed; the call before that wrote
  // the other message.
  EXPECT_EQ(count(xmlJournal(), "document " + boltPath + " already listed as secondary part"), 2);
}

// The presence of the file does not settle the question: Dummy.CATPart exists on disk but is empty
// and its side file gives the load type DummyPart, so it is missing just like Gone.CATPart, which
// was never written.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, ALinkedDocumentIsMissingWithoutFileOrAsADummyPart) {
  RQ3CAAVekWorkSpace* ws = workSpace();
  rq3test::writeFile(at("Real.CATPart"), "data");
  rq3test::writeFile(at("Dummy.CATPart"), "");
  rq3test::writeFile(at("Dummy.CATPart.dat"), "<LoadType>\nDummyPart\n");
  saveCommand(5);
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::isFileOfLinkedDocMissing(ws, at("Real.CATPart").c_str()), 0);
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::isFileOfLinkedDocMissing(ws, at("Dummy.CATPart").c_str()), 1);
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::isFileOfLinkedDocMissing(ws, at("Gone.CATPart").c_str()), 1);
}

// The answer is kept by the session, not by the work space that asked, so later work spaces find
// it there.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, TheLinkedDocumentQuestionIsAskedOncePerOperation) {
  host();
  const std::string question = "Save the linked documents too?";
  struct Case {
    const char* what;
    int answer;
    bool saved;
  };
  // Dialog answer 3 means yes and 4 means no.
  for (const Case& c : {Case{"yes", 3, true}, Case{"no", 4, false}}) {
    saveCommand(5);
    // Clears what the case before has shown, so the count of one below belongs to this case. It
    // has to come before the answer is queued.
    catdialog::reset();
    catdialog::queueNotifyAnswer(c.answer);
    RQ3CAAVekWorkSpace* ws = workSpace();
    unsigned char save = 2;
    EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::linkedDocumentQuestion(ws, save, false), 0) << c.what;
    EXPECT_EQ(save, c.saved) << c.what;
    // Another work space of the operation gets the same answer, unasked.
    EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::linkedDocumentQuestion(workSpace(), save, false), 0) << c.what;
    EXPECT_EQ(save, c.saved) << c.what;
    EXPECT_EQ(shown(question), 1) << c.what;
    // Drops the session with its remembered answer. Otherwise the "no" case would get the "yes" of
    // the first case and never ask.
    VekSession::removeInstance();
  }
  // The import and the background save take them without asking.
  catdialog::reset();
  for (int id : {9, 13}) {
    saveCommand(id);
    // Starts at 0 because 1 is the expected result here.
    unsigned char save = 0;
    RQ3CAAVekWorkSpaceTestPeer::linkedDocumentQuestion(workSpace(), save, false);
    EXPECT_EQ(save, 1) << id;
    unsigned char asked = 2;
    session()->getSaveLinkQuestion(&asked);
    EXPECT_EQ(asked, 0) << id;
  }
  // A drawing when every drawing of the session is saved: yes, and remembered.
  saveCommand(5);
  // Removes the session used by the import and the background save, so the answer below can only
  // come from the drawing rule.
  VekSession::removeInstance();
  PROCManager::getInstance()->setToSaveAllDrawingsInSession(true);
  unsigned char save = 0, answer = 0;
  // The last argument tells that the question concerns a drawing. Together with the process
  // setting it replaces the dialog.
  RQ3CAAVekWorkSpaceTestPeer::linkedDocumentQuestion(workSpace(), save, true);
  EXPECT_EQ(save, 1);
  session()->getSaveLinkAnswer(&answer);
  EXPECT_EQ(answer, 1);
  // The dialogs were last reset before the import case, so this covers the import, the background
  // save and the drawing.
  EXPECT_EQ(shown(question), 0);
}

// Restoring is put off during the update status (command 34) and during a catalog-link search,
// unless it is forced.
TEST_F(RQ3CAAVekWorkSpaceChecksTest, WorkModesArePutBackUnlessTheProcessKeepsThem) {
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  top.instance(b.part("Bolt.CATPart"));
  b.build();
  CATIProduct* bolt = catmodel::findProduct(b.document(top), "Bolt.1");
  RQ3CAAToolsSwitchMgt* switcher = nullptr;
  session()->get_SwitchManager(switcher);
  // Switches the instance to design mode and then counts the events. The switch itself is thus
  // part of the count, and a higher number later can only come from a restore.
  auto switched = [&]() {
    switcher->setWorkMode(bolt, WORK_MODE_VISU, WORK_MODE_DESIGN, "", 1);
    return catmodel::events("setWorkMode").size();
  };
  RQ3CAAVekWorkSpace* ws = workSpace();
  struct Case {
    const char* what;
    int command;
    bool catalogLinks, force, restored;
  };
  const Case cases[] = {
      {"a save", 5, false, false, true},
      {"the update status keeps them", 34, false, false, false},
      {"... unless forced", 34, false, true, true},
      {"a catalog-link search keeps them", 5, true, false, false},
  };
  for (const Case& c : cases) {
    c.command == 5 ? saveCommand(5) : command(c.command);
    session()->setCatalogLinksSequence(c.catalogLinks);
    const size_t before = switched();
    EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::restoreAllWorkMode(ws, c.force), 0) << c.what;
    // A restore sets the work mode again, so it shows as at least one more event.
    EXPECT_EQ(catmodel::events("setWorkMode").size() > before, c.restored) << c.what;
    // Puts back the modes that a case has kept, so the next case starts without a pending switch.
    switcher->restoreAll(0);
  }
  // One line for each case that kept its modes: the unforced update status and the catalog-link
  // search.
  EXPECT_EQ(count(xmlJournal(), "Restore all work mode is delayed"), 2);
}

}  // namespace
