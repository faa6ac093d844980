// Queries on a work space's documents, occurrences and products, the parent
// that holds an instance's item, and the flattening links of a product work
// space and of a product occurrence.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATIProduct.h"
#include "RQ3CAACache.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekTestPeers.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "VekDocument.h"
#include "WinError.h"

namespace {

// The helpers create work spaces and documents by hand and register them with the session, where
// the queries look for them. The workSpace(uid) declared here hides the one without arguments in
// the base class, so these tests have to name each work space.
class RQ3CAAVekWorkSpaceQueriesTest : public RQ3CAAVekTestWorld {
 protected:
  static RQ3CAAVekWorkSpace* workSpace(const char* uid) {
    auto* ws = new RQ3CAAVekWorkSpace;
    ws->set_UID(uid);
    session()->addWorkSpace(ws);
    return ws;
  }
  static RQ3CAAVekDocument* document(const std::string& uid, EnumDocumentType type) {
    auto* d = new RQ3CAAVekDocument;
    d->set_UID(uid.c_str());
    d->setType(type);
    session()->addSessionDocument(d);
    return d;
  }
  // Takes over the vector: it is deleted here and must not be used afterwards. The identifiers are
  // sorted, so the order the query returned is not checked, and a null vector reads as an empty
  // one.
  static std::vector<std::string> uids(TYPVectorPRQ3CAAVekDocument* v) {
    std::vector<std::string> out;
    for (int i = 0; v && i < v->size(); ++i) out.push_back(text((*v)[i]->get_UID()));
    delete v;
    std::sort(out.begin(), out.end());
    return out;
  }
  // Release returns the count that is left, so an AddRef followed by a Release reads the count
  // without changing it.
  static ULONG references(CATBaseUnknown* object) {
    object->AddRef();
    return object->Release();
  }
};

// Starting from the default document, the query follows its links and gives each CATIA-side
// document found. The second query leaves out Table.xls, which has no CATIA type.
TEST_F(RQ3CAAVekWorkSpaceQueriesTest, TheWorkSpacesDocumentsAllOrTyped) {
  RQ3CAAVekWorkSpace* ws = workSpace("ws");
  RQ3CAAVekDocument* own = document("Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT);
  ws->setWorkSpaceDefaultDocument(own);
  own->addGRMDocumentLink("catdesigntable", document("Table.xls", DOCUMENT_TYPE_NONE));
  // A document of the model base is not one of the CATIA side's.
  auto* base = new VekDocument("Base.xls");
  session()->addDocument(base);
  // Linked under the same relation as Table.xls, so the class of the object is the only reason it
  // is left out.
  own->addGRMDocumentLink("catdesigntable", base);

  TYPVectorPRQ3CAAVekDocument* documents = nullptr;
  EXPECT_EQ(ws->getAllWorkSpaceDocuments(documents), 0);
  EXPECT_EQ(uids(documents), (std::vector<std::string>{"Table.xls", "Top.CATProduct"}));
  EXPECT_EQ(ws->getCATIAWorkSpaceDocuments(documents), 0);
  EXPECT_EQ(uids(documents), std::vector<std::string>{"Top.CATProduct"});
  // Without documents: empty vectors.
  EXPECT_EQ(workSpace("empty")->getAllWorkSpaceDocuments(documents), 0);
  // Asserted first, because uids() would give the same empty result for a null vector.
  ASSERT_NE(documents, nullptr);
  EXPECT_EQ(uids(documents), std::vector<std::string>{});
}

// The first level consists of the occurrences without a parent, sorted by their index and not by
// the order in which they were added. The caller deletes the vector, including an empty one.
TEST_F(RQ3CAAVekWorkSpaceQueriesTest, TheFirstLevelOccurrencesInTheirOrder) {
  RQ3CAAVekWorkSpace* ws = workSpace("ws");
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* firstLevel = nullptr;
  EXPECT_EQ(ws->getFirstLevelAbsoluteOccurrences(firstLevel), 0);
  ASSERT_NE(firstLevel, nullptr);  // none: an empty vector
  EXPECT_EQ(firstLevel->size(), 0);
  delete firstLevel;
  auto occurrence = [ws](const char* uid, int index) {
    auto* o = new RQ3CAAVekAbsoluteOccurrence;
    o->set_UID(uid);
    o->setAbsoluteIndice(index);
    ws->addWorkSpaceAbsolute(o);
    return o;
  };
  // Index 2 is added before index 1, so the expected "Sub.1, Nut.1" shows the sorting.
  occurrence("Nut.1", 2);
  RQ3CAAVekAbsoluteOccurrence* sub = occurrence("Sub.1", 1);
  RQ3CAAVekAbsoluteOccurrence* bolt = occurrence("Sub.1!Bolt.1", 3);
  // The link is set from both ends. Sub.1!Bolt.1 then has a parent and stays out of the first
  // level despite its index 3.
  bolt->addParentAbsolute(sub);
  sub->addChildAbsolute(bolt);
  EXPECT_EQ(ws->getFirstLevelAbsoluteOccurrences(firstLevel), 0);
  std::vector<std::string> found;
  for (int i = 0; firstLevel && i < firstLevel->size(); ++i)
    found.push_back(text((*firstLevel)[i]->get_UID()));
  delete firstLevel;
  EXPECT_EQ(found, (std::vector<std::string>{"Sub.1", "Nut.1"}));
}

// The parent item is the nearest one above an instance that stands for an item of its own.
// Components and secondary parts are passed over: Pin.1 skips Frame, and Nut.1 skips Sub while Sub
// is listed as a secondary part, so both end at Top.
TEST_F(RQ3CAAVekWorkSpaceQueriesTest, TheProductOfAFileAndTheParentThatHoldsAnItem) {
  //   Top.CATProduct
  //     Bolt.1     Bolt.CATPart
  //     Frame.1    component: Pin.1 (Pin.CATPart)
  //     Sub.1      Sub.CATProduct (a secondary part here): Nut.1 (Nut.CATPart)
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  top.instance(b.part("Bolt.CATPart"));
  top.component("Frame").instance(b.part("Pin.CATPart"));
  auto& sub = b.product("Sub.CATProduct");
  sub.instance(b.part("Nut.CATPart"));
  top.instance(sub);
  b.open(top).build();
  saveCommand(5);
  CATIProduct* root = catmodel::findProduct(b.document(top), "");
  RQ3CAAVekWorkSpace* ws = workSpace("pending");
  // The active product has to be set before the work space can find a product by its file name.
  ASSERT_EQ(ws->set_ActiveProduct(root), 0);
  CATIProduct* product = nullptr;
  EXPECT_EQ(ws->getCATIProduct("Top.CATProduct", product), 0);
  EXPECT_EQ(product, root);
  EXPECT_EQ(ws->getCATIProduct("Other.CATPart", product), 0);
  EXPECT_EQ(product, nullptr);

  RQ3CAAVekWorkSpaceTestPeer::listSecondaryPart(ws, b.document(sub)->StorageName());
  // Taken before the loop, so the comparison after it shows whether each reference handed out was
  // given back.
  const ULONG rootBefore = references(root);
  struct Case {
    const char* instance;
    bool toRoot;
  };
  // A part under the root, or under a component or a secondary part: the root.
  for (const Case& c :
       {Case{"Bolt.1", true}, Case{"Frame.1/Pin.1", true}, Case{"Sub.1/Nut.1", true}, Case{"", false}}) {
    CATIProduct* instance = catmodel::findProduct(b.document(top), c.instance);
    ASSERT_NE(instance, nullptr) << c.instance;
    // Preset to the root, so the case of the root itself proves that the output is set to null
    // when there is no parent.
    CATIProduct* parent = root;
    EXPECT_EQ(ws->getInstanceOfParentItem(instance, parent), 0) << c.instance;
    EXPECT_EQ(parent != nullptr, c.toRoot) << c.instance;
    if (!parent) continue;
    EXPECT_TRUE(parent->IsReference() || parent->GetFatherProduct() == NULL_var) << c.instance;
    CATUnicodeString partNumber = parent->GetPartNumber();
    EXPECT_EQ(text(partNumber), "Top") << c.instance;
    // The parent comes back with a reference that belongs to the caller. Leaving out this call
    // would make the count after the loop too high.
    parent->Release();
  }
  EXPECT_EQ(references(root), rootBefore);
  // Sub is the parent item of Nut once it is no secondary part.
  RQ3CAAVekWorkSpace* plain = workSpace("plain");
  CATIProduct* parent = nullptr;
  plain->getInstanceOfParentItem(catmodel::findProduct(b.document(top), "Sub.1/Nut.1"), parent);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(text(parent->GetPartNumber()), "Sub");
  parent->Release();
  EXPECT_EQ(plain->getInstanceOfParentItem(nullptr, parent), E_FAIL);
  EXPECT_EQ(parent, nullptr);
}

// Prepares a product with linked documents, seen either as a work space or as an occurrence in
// one. The results are read from _own, its document, so productWorkSpace has to run before
// productOccurrence and missing().
class RQ3CAAVekFlatteningLinksTest : public RQ3CAAVekWorkSpaceQueriesTest {
 protected:
  // A product work space whose side file lists the linked documents; an
  // electrical one is flattened into the loaded product "Flat.CATProduct",
  // which its host links point to.
  RQ3CAAVekWorkSpace* productWorkSpace(const std::vector<std::string>& linked, bool electrical = false) {
    catmodel::SessionBuilder b(cad());
    std::string side = "<DatFileVersion>\n1\n</DatFileVersion>\n<LinkedDocs>\n";
    for (const std::string& l : linked) side += l + "\n";
    side += "</LinkedDocs>\n";
    auto& harness = b.product("Harness.CATProduct");
    harness.sideFile(side);
    // Built without being linked, so that a side file naming Flat.CATPart points to a file that
    // exists, while Gone.CATPart is not built at all.
    b.part("Flat.CATPart");
    if (electrical) {
      const char kElec[] = "CATElecBehaviourCont";
      auto& flat = b.product("Flat.CATProduct");
      // The attribute, the electrical container and a carrier linked to the flat product together
      // make up the host's side of a flattening link. The flat product is also opened, so its
      // document can be found.
      harness.root().attributes().attribute("_Elec_Type", "Harness");
      harness.container(kElec, kElec);
      auto& carrier = harness.feature("CATElecLinkCarrier", "Link.1.carrier", kElec);
      harness.feature("CATSpecXMan", "Link.1", kElec).result(carrier);
      carrier.link("_Elec_Fmbd_Link", flat);
      b.open(flat);
    }
    b.open(harness).build();
    RQ3CAAVekWorkSpace* ws = workSpace(at("Harness.CATProduct").c_str());
    RQ3CAAVekDocument* own = document(at("Harness.CATProduct"), DOCUMENT_TYPE_CATPRODUCT);
    own->setCATIADocument(b.document(harness));
    ws->setWorkSpaceDefaultDocument(own);
    // The search takes the product's file from this property; tests overwrite it to make the work
    // space stand for another file.
    ws->addStringProperty("fullPathName", at("Harness.CATProduct").c_str());
    RQ3CAACache* cache = nullptr;
    session()->get_CacheManager(cache);
    cache->addDocument(at("Harness.CATProduct").c_str(), b.document(harness));
    // Replaced with each call, so missing() speaks of the product built last.
    _own = own;
    return ws;
  }
  // An occurrence of the work space whose item's document is the product's.
  RQ3CAAVekAbsoluteOccurrence* productOccurrence(RQ3CAAVekWorkSpace* ws) const {
    auto* occurrence = new RQ3CAAVekAbsoluteOccurrence;
    occurrence->set_UID("Harness.1");
    ws->addWorkSpaceAbsolute(occurrence);
    // The chain is occurrence, item, default document. It ends at the same document as the work
    // space, so missing() also serves for a search started from the occurrence.
    auto* item = new RQ3CAAVekItem;
    item->set_UID("Harness");
    session()->addSessionItem(item);
    item->setItemDefaultDocument(_own);
    occurrence->setAbsoluteItem(item);
    occurrence->setAbsoluteFullFileName(at("Harness.CATProduct").c_str());
    return occurrence;
  }
  // The property holds a flat list: each linked file is followed by the type of its link,
  // "EHFLink".
  std::vector<std::string> missing() const {
    std::vector<std::string> out = texts(_own->getDynamicProperty("ListOfMissingLinkedDoc"));
    return out;
  }
  static void searchOnSave(bool on) {
    ENVManagerTestPeer::text("CATIA_search_flattening_links_on_save", on ? "TRUE" : "FALSE");
  }
  RQ3CAAVekDocument* _own = nullptr;
};

// With the host search off, the side file is the only source. Both links are recorded, the
// existing Flat.CATPart too, while the message to the user is due to Gone.CATPart alone.
TEST_F(RQ3CAAVekFlatteningLinksTest, TheSideFilesLinksWithoutTheHostsOnes) {
  saveCommand(5);
  searchOnSave(false);
  RQ3CAAVekWorkSpace* ws = productWorkSpace({"Flat.CATPart", "Gone.CATPart"});
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::searchForFlatteningLinks(ws, ws), 0);
  // Every link of the side file is kept; one is missing.
  EXPECT_EQ(missing(), (std::vector<std::string>{"Flat.CATPart", "EHFLink", "Gone.CATPart", "EHFLink"}));
  EXPECT_EQ(dynamicList(11201),
            std::vector<std::string>{"Linked documents of " + at("Harness.CATProduct") + " are missing."});
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::flatteningLinks(ws)->size(), 0);
}

// With the host search on, a side-file link is recorded only if its file is missing, so
// Flat.CATPart drops out of the list.
TEST_F(RQ3CAAVekFlatteningLinksTest, OnlyMissingLinksWhenTheHostIsSearched) {
  saveCommand(6);
  searchOnSave(true);
  RQ3CAAVekWorkSpace* ws = productWorkSpace({"Flat.CATPart", "Gone.CATPart"});
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::searchForFlatteningLinks(ws, ws), 0);
  EXPECT_EQ(missing(), (std::vector<std::string>{"Gone.CATPart", "EHFLink"}));
  EXPECT_EQ(dynamicList(11201).size(), 1u);
}

// An electrical product: the documents its host links point to are recorded
// for the flattening work spaces, a side-file link the host gives is not
// missing, and the linked-document question is asked once.
TEST_F(RQ3CAAVekFlatteningLinksTest, TheHostsLinksOfAnElectricalProductAreRecordedAndAskedFor) {
  host();
  saveCommand(5);
  searchOnSave(true);
  catdialog::reset();
  catdialog::queueNotifyAnswer(3);
  RQ3CAAVekWorkSpace* ws = productWorkSpace({"Flat.CATProduct", "Gone.CATPart"}, true);
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::searchForFlatteningLinks(ws, ws), 0);
  EXPECT_EQ(count(xmlJournal(), "Document [" + at("Harness.CATProduct") +
                                    "] is an electrical CATProduct, search for flattening links"),
            1);
  // The pointed product is the host's: not missing.
  EXPECT_EQ(missing(), (std::vector<std::string>{"Gone.CATPart", "EHFLink"}));
  EXPECT_EQ(dynamicList(11201).size(), 1u);
  TYPMapCATUnicodeStringPVoid* links = RQ3CAAVekWorkSpaceTestPeer::flatteningLinks(ws);
  // The outer map goes from the product's path to an inner map, which goes from the path of each
  // pointed file to its document. Values are stored as void pointers, so these casts have to match
  // what was put in.
  auto* pointed =
      static_cast<TYPMapCATUnicodeStringPVoid*>(links->find(at("Harness.CATProduct").c_str(), ""));
  ASSERT_NE(pointed, nullptr);
  EXPECT_EQ(pointed->size(), 1);
  auto* flat = static_cast<CATDocument*>(pointed->find(at("Flat.CATProduct").c_str(), ""));
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(text(flat->StorageName()), at("Flat.CATProduct"));
  EXPECT_EQ(shown("Save the linked documents too?"), 1);
  unsigned char answer = 0;
  session()->getSaveLinkAnswer(&answer);
  EXPECT_EQ(answer, 1);

  // Searched again: the document replaces the one recorded, nothing is asked again.
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::searchForFlatteningLinks(ws, ws), 0);
  EXPECT_EQ(links->size(), 1);
  EXPECT_EQ(pointed->size(), 1);
  EXPECT_EQ(shown("Save the linked documents too?"), 1);
}

TEST_F(RQ3CAAVekFlatteningLinksTest, NoMessageWhenEveryLinkedFileIsThere) {
  saveCommand(5);
  searchOnSave(false);
  RQ3CAAVekWorkSpace* ws = productWorkSpace({"Flat.CATPart"});
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::searchForFlatteningLinks(ws, ws), 0);
  // The property still names the link although its file exists; the empty message list, not this
  // one, shows that nothing is missing.
  EXPECT_EQ(missing(), (std::vector<std::string>{"Flat.CATPart", "EHFLink"}));
  EXPECT_TRUE(dynamicList(11201).empty());
}

TEST_F(RQ3CAAVekFlatteningLinksTest, AProductOccurrenceIsSearchedAsTheWorkSpaceIs) {
  saveCommand(5);
  searchOnSave(false);
  RQ3CAAVekWorkSpace* ws = productWorkSpace({"Flat.CATPart", "Gone.CATPart"});
  // Gives the work space another path than the occurrence, so the name in the message has to come
  // from the occurrence.
  ws->addStringProperty("fullPathName", at("Top.CATProduct").c_str());
  RQ3CAAVekAbsoluteOccurrence* harness = productOccurrence(ws);
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::searchForFlatteningLinks(ws, harness), 0);
  EXPECT_EQ(missing(), (std::vector<std::string>{"Flat.CATPart", "EHFLink", "Gone.CATPart", "EHFLink"}));
  EXPECT_EQ(dynamicList(11201),
            std::vector<std::string>{"Linked documents of " + at("Harness.CATProduct") + " are missing."});
  // A part occurrence gives no flattening work; one without document cannot be read.
  harness->setAbsoluteFullFileName(at("Flat.CATPart").c_str());
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::searchForFlatteningLinks(ws, harness), 0);
  // It has no item, and so no document to reach, which makes the search fail instead of returning
  // without work.
  auto* bare = new RQ3CAAVekAbsoluteOccurrence;
  bare->set_UID("Bare.1");
  ws->addWorkSpaceAbsolute(bare);
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::searchForFlatteningLinks(ws, bare), E_FAIL);
  EXPECT_EQ(count(xmlJournal(), "getAbsoluteDocument has failed"), 1);
  EXPECT_TRUE(dynamicList(11201).empty());  // nothing more reported
}

TEST_F(RQ3CAAVekFlatteningLinksTest, NothingForAPartOrAProcessWithoutFlattening) {
  searchOnSave(false);
  // The save-selected and the state details have no flattening work.
  for (int id : {7, 36}) {
    // Commands 7 and 36 leave before the side file is looked at, so the missing Gone.CATPart is
    // not recorded.
    id == 7 ? saveCommand(7) : command(36);
    RQ3CAAVekWorkSpace* ws = productWorkSpace({"Gone.CATPart"});
    EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::searchForFlatteningLinks(ws, ws), 0) << id;
    EXPECT_TRUE(missing().empty()) << id;
    // Comes after missing(), which still needs the document registered in this session. The next
    // pass then builds its product in a new one.
    VekSession::removeInstance();
  }
  EXPECT_EQ(count(xmlJournal(), "Current command does not manage flattening links"), 2);
  // A part's work space.
  saveCommand(5);
  RQ3CAAVekWorkSpace* ws = productWorkSpace({"Gone.CATPart"});
  // The document and its side file are still those of the product; the part path alone ends the
  // search, with 0 and not with an error.
  ws->addStringProperty("fullPathName", at("Flat.CATPart").c_str());
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::searchForFlatteningLinks(ws, ws), 0);
  EXPECT_TRUE(missing().empty());
  // Without its document the product cannot be read.
  RQ3CAAVekWorkSpace* bare = workSpace("bare");
  EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::searchForFlatteningLinks(bare, bare), E_FAIL);
  EXPECT_EQ(count(xmlJournal(), "getWorkSpaceDefaultDocument has failed"), 1);
  EXPECT_TRUE(dynamicList(11201).empty());
}

}  // namespace
