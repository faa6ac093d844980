// Product masks of work spaces: the companion's status stored per process,
// written onto the CATIA products (the work space's, its occurrences' and its
// secondary parts'), the document settled afterwards, and the masks of
// unmodified products kept across a plain save and put back (the mask library
// registered as the host would load it).
#include <gtest/gtest.h>

#include <string>

#include "CATDictionary.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "MSKEMaskManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "UTILFile.h"
#include "WinError.h"

namespace {

//   Top.CATProduct
//     Bolt.1   Bolt.CATPart (loaded, not modified)
//     Nut.1    Nut.CATPart (modified)
//     Clip.1   Clip.CATPart (a secondary part of Top, no side file)
class RQ3CAAVekMaskTest : public RQ3CAAVekTestWorld {
 protected:
  void SetUp() override {
    RQ3CAAVekTestWorld::SetUp();
    RQ3CAAMaskImplRegistration();
    catmodel::defineStartup("MSKCatalog.CATfct", "MSK", "MSKExtensionLT", {{"mask", tk_integer}});
    ENVManagerTestPeer::text(ENVManager::_ENVCteCATIA_MANAGE_STATUS_ON_ROOT.CastToCharPtr(), "FALSE");
    catmodel::SessionBuilder b(cad());
    auto& top = b.product("Top.CATProduct").lastWritten(kDelivered);
    auto& bolt = b.part("Bolt.CATPart").lastWritten(kDelivered);
    bolt.sideFile(deliveredAt(kDelivered));
    auto& nut = b.part("Nut.CATPart").lastWritten(kDelivered);
    nut.sideFile(deliveredAt(kDelivered - 60));
    top.instance(bolt);
    top.instance(nut);
    top.instance(b.part("Clip.CATPart").lastWritten(kDelivered)).description("SecondaryPart");
    b.open(top).build();
    _top = b.document(top);
    RQ3CAACache* cache = nullptr;
    session()->get_CacheManager(cache);
    for (const auto* d : {&bolt, &nut}) cache->addDocument(d->storageName().c_str(), b.document(*d));
  }
  void TearDown() override {
    for (const char* c : {"MSKEFeatExtAccess", "MSKEMaskManager", "MSKEProductMask"})
      CATDictionaryRemoveClass(c);
    RQ3CAAVekTestWorld::TearDown();
  }
  CATIProduct* product(const std::string& path) const {
    CATIProduct* p = catmodel::findProduct(_top, path);
    EXPECT_NE(p, nullptr) << path;
    return p;
  }
  static int maskOf(CATIProduct* p) {
    int value = -99;
    RQ3CAAToolsMask::getMask(p, value);
    return value;
  }
  static ULONG references(CATBaseUnknown* object) {
    object->AddRef();
    return object->Release();
  }
  // A work space of the session with the given stored mask (-1: none).
  static RQ3CAAVekWorkSpace* workSpace(int mask = -1, bool modified = false) {
    auto* ws = new RQ3CAAVekWorkSpace;
    ws->set_UID(("ws-" + std::to_string(session()->getWorkSpaceCount())).c_str());
    session()->addWorkSpace(ws);
    if (mask >= 0) {
      ws->addIntegerProperty("Mask", mask);
      ws->addBooleanProperty("MaskModified", modified);
    }
    return ws;
  }
  // The current work space, whose document is Top.
  RQ3CAAVekDocument* currentWorkSpaceOnTop() const {
    RQ3CAAVekWorkSpace* ws = workSpace();
    ws->setCurrentWorkspace(1);
    auto* document = new RQ3CAAVekDocument;
    document->set_UID(text(_top->StorageName()).c_str());
    document->setCATIADocument(_top);
    session()->addSessionDocument(document);
    ws->setWorkSpaceDefaultDocument(document);
    return document;
  }
  // Clip as a secondary-part document of Top's document, with its own mask.
  RQ3CAAVekDocument* clipOf(RQ3CAAVekDocument* top, int mask) const {
    RQ3CAAVekDocument* clip = nullptr;
    top->addSecondaryPart(clip);
    clip->set_UID(at("Clip.CATPart").c_str());
    clip->addStringProperty("fullPathName", at("Clip.CATPart").c_str());
    clip->addIntegerProperty("Mask", mask);
    session()->addSessionDocument(clip);
    return clip;
  }
  // An occurrence of the work space held on the product, with a stored mask.
  static RQ3CAAVekAbsoluteOccurrence* occurrence(RQ3CAAVekWorkSpace* ws, CATIProduct* p, int mask,
                                                 bool modified) {
    auto* o = new RQ3CAAVekAbsoluteOccurrence;
    o->set_UID(RQ3CAAVekAbsoluteOccurrence::buildUID(p));
    o->set_CATIAProduct(p);
    o->addIntegerProperty("Mask", mask);
    o->addBooleanProperty("MaskModified", modified);
    ws->addWorkSpaceAbsolute(o);
    return o;
  }
  bool unsaved() const {
    RQ3CAAToolsCommon tools;
    unsigned char toBeSaved = 2;
    tools.isDocumentToBeSaved(_top, toBeSaved);
    return toBeSaved != 0;
  }
  int fileDate() const {
    return UTILFile::getLastModificationDateOnFile(_top->StorageName().CastToCharPtr());
  }
  CATDocument* _top = nullptr;
};

TEST_F(RQ3CAAVekMaskTest, TheReturnedMaskIsStoredAsTheProcessSays) {
  struct Case {
    const char* what;
    int command;
    int current;  // -1: none
    int returned;
    int stored;
    bool modified;
  };
  const Case cases[] = {
      // The update status keeps the model's secondary-part bit, and writes only a change.
      {"update status, secondary bit kept", 34, 2, 5, 7, true},
      {"update status, no change", 34, 7, 7, 7, false},
      {"update status, bit dropped", 34, 0, 7, 5, true},
      {"update status, no mask yet", 34, -1, 2, 0, false},
      {"update status, first mask", 34, -1, 4, 4, true},
      // A life cycle and the save store the companion's value as it is.
      {"check-in", 63, 2, 5, 5, true},
      {"save", 5, 2, 5, 5, true},
      {"save, same value", 5, 5, 5, 5, true},
  };
  for (const Case& c : cases) {
    c.command == 5 ? saveCommand(5) : command(c.command);
    RQ3CAAVekWorkSpace* ws = workSpace(c.current, false);
    EXPECT_EQ(ws->computeAndUpdateMaskProperty(c.returned), 0) << c.what;
    EXPECT_EQ(ws->getIntegerProperty("Mask"), c.stored) << c.what;
    EXPECT_EQ(ws->getBooleanProperty("MaskModified"), c.modified) << c.what;
  }
}

TEST_F(RQ3CAAVekMaskTest, TheWorkSpacesMaskIsWrittenOntoItsProduct) {
  CATIProduct* bolt = product("Bolt.1");
  // The save writes the stored mask; a mask the model does not know is no failure.
  saveCommand(5);
  EXPECT_EQ(workSpace()->applyMaskForWorkspace(bolt, -1), 0);
  EXPECT_EQ(maskOf(bolt), 0);
  EXPECT_EQ(workSpace(3)->applyMaskForWorkspace(bolt, 6), 0);
  EXPECT_EQ(maskOf(bolt), 3);

  // The update status writes only a changed mask, with the product's current
  // secondary-part bit unless that is unknown.
  command(34);
  EXPECT_EQ(workSpace(5, false)->applyMaskForWorkspace(bolt, 2), 0);
  EXPECT_EQ(maskOf(bolt), 3);
  EXPECT_EQ(workSpace(5, true)->applyMaskForWorkspace(bolt, 2), 0);
  EXPECT_EQ(maskOf(bolt), 7);
  // The same value again: nothing to change (the mask manager says so, no failure).
  EXPECT_GE(workSpace(7, true)->applyMaskForWorkspace(bolt, -1), 0);
  EXPECT_EQ(maskOf(bolt), 7);
  EXPECT_EQ(workSpace(7, true)->applyMaskForWorkspace(bolt, 0), 0);
  EXPECT_EQ(maskOf(bolt), 5);
  // A refused value is the failure.
  EXPECT_EQ(workSpace(12, true)->applyMaskForWorkspace(bolt, -1), E_INVALIDARG);
  EXPECT_EQ(count(systemLog(), record("RQ3CAAVekWorkSpace::applyMaskForWorkspace", 2003,
                                      "Failed call : RQ3CAAToolsMask::setMask")),
            1);

  // Other commands write nothing.
  saveCommand(9);
  EXPECT_EQ(workSpace(1, true)->applyMaskForWorkspace(bolt, -1), 0);
  EXPECT_EQ(maskOf(bolt), 5);
  // Without a product nor a root.
  EXPECT_EQ(workSpace(1, true)->applyMaskForWorkspace(nullptr, -1), E_FAIL);
  EXPECT_EQ(
      count(systemLog(), record("RQ3CAAVekWorkSpace::applyMaskForWorkspace", 2002, "Null object : pi_prod")),
      1);
}

TEST_F(RQ3CAAVekMaskTest, MasksOfUnmodifiedProductsAreKeptOnceAndPutBack) {
  CATIProduct* bolt = product("Bolt.1");
  CATIProduct* nut = product("Nut.1");
  const ULONG boltBefore = references(bolt), nutBefore = references(nut);
  RQ3CAAVekSession* s = session();
  // Once per value, one reference each.
  s->addPairMaskProduct(3, bolt);
  s->addPairMaskProduct(3, bolt);
  s->addPairMaskProduct(6, bolt);
  s->addPairMaskProduct(3, nut);
  EXPECT_EQ(references(bolt), boltBefore + 2);
  EXPECT_EQ(references(nut), nutBefore + 1);

  // Without a current work space nothing is put back.
  EXPECT_EQ(s->restoreMasksForProducts(), 0);
  EXPECT_EQ(count(systemLog(),
                  record("RQ3CAAVekSession::restoreMasksForProducts", 2002, "Null object : p_active_catdoc")),
            1);
  EXPECT_EQ(maskOf(bolt), 0);

  RQ3CAAVekDocument* top = currentWorkSpaceOnTop();
  RQ3CAAToolsCommon tools;
  unsigned char unsavedBefore = 2;
  tools.isDocumentToBeSaved(_top, unsavedBefore);
  EXPECT_EQ(s->restoreMasksForProducts(), 0);
  // Smallest value first: the last one a product is listed under stays.
  EXPECT_EQ(maskOf(bolt), 6);
  EXPECT_EQ(maskOf(nut), 3);
  unsigned char unsavedAfter = 2;
  tools.isDocumentToBeSaved(_top, unsavedAfter);
  // The masks left the saved document unsaved: its file date is recorded.
  ASSERT_FALSE(unsavedBefore);
  ASSERT_TRUE(unsavedAfter);
  EXPECT_EQ(top->getIntegerProperty("Date_On_Disk"),
            UTILFile::getLastModificationDateOnFile(_top->StorageName().CastToCharPtr()));

  session()->release();
  EXPECT_EQ(references(bolt), boltBefore);
  EXPECT_EQ(references(nut), nutBefore);
}

TEST_F(RQ3CAAVekMaskTest, PuttingMasksBackStopsAtTheFirstRefusedProduct) {
  CATIProduct* bolt = product("Bolt.1");
  CATIProduct* nut = product("Nut.1");
  RQ3CAAVekSession* s = session();
  s->addPairMaskProduct(3, bolt);
  s->addPairMaskProduct(3, nut);
  RQ3CAAVekDocument* top = currentWorkSpaceOnTop();
  catmodel::refuseInterface(bolt, "CATISpecObject");
  EXPECT_EQ(s->restoreMasksForProducts(), 0);
  EXPECT_EQ(maskOf(nut), 0);
  EXPECT_EQ(count(systemLog(), record("RQ3CAAVekSession::restoreMasksForProducts", 2003,
                                      "Failed call : RQ3CAAToolsMask::setMask")),
            1);
  EXPECT_EQ(top->getIntegerProperty("Date_On_Disk"), -1);
  catmodel::clearFaults(bolt);
}

TEST_F(RQ3CAAVekMaskTest, AnUnmodifiedChildLeavesTheKeptMasks) {
  CATIProduct* bolt = product("Bolt.1");
  CATIProduct* nut = product("Nut.1");
  const ULONG boltBefore = references(bolt), nutBefore = references(nut);
  RQ3CAAVekSession* s = session();
  for (int value : {3, 6}) {
    s->addPairMaskProduct(value, bolt);
    s->addPairMaskProduct(value, nut);
  }
  // Bolt is loaded and not modified: out of every list, its references given back.
  EXPECT_EQ(s->removeNotModifiedChildren(bolt, at("Bolt.CATPart").c_str()), 0);
  EXPECT_EQ(references(bolt), boltBefore);
  // Nut is modified: it stays.
  EXPECT_EQ(s->removeNotModifiedChildren(nut, at("Nut.CATPart").c_str()), 0);
  EXPECT_EQ(references(nut), nutBefore + 2);
  currentWorkSpaceOnTop();
  s->restoreMasksForProducts();
  EXPECT_EQ(maskOf(bolt), 0);
  EXPECT_EQ(maskOf(nut), 6);
}

TEST_F(RQ3CAAVekMaskTest, TheSecondaryPartMasksAreWrittenWithTheParentsBit) {
  CATIProduct* root = product("");
  CATIProduct* clip = product("Clip.1");
  struct Case {
    const char* what;
    int command;
    int wsMask;  // -1: none
    bool wsModified;
    int current;
    int written;  // -1: left alone
  };
  const Case cases[] = {
      // The save writes them, with the bit of the product's current mask, else of the work space's.
      {"save, current bit", 5, -1, false, 2, 3},
      {"save, the work space's bit", 5, 2, false, -1, 3},
      {"save, no bit", 5, 0, false, -1, 1},
      // The update status writes them when the work space's mask changed.
      {"update status, changed", 34, 6, true, -1, 3},
      {"update status, unchanged", 34, 6, false, -1, -1},
      {"another command", 9, 2, true, 2, -1},
  };
  for (const Case& c : cases) {
    c.command == 5 || c.command == 9 ? saveCommand(c.command) : command(c.command);
    RQ3CAAVekWorkSpace* ws = workSpace(c.wsMask, c.wsModified);
    auto* top = new RQ3CAAVekDocument;
    top->set_UID(("top-" + std::to_string(session()->getDocumentCount())).c_str());
    session()->addSessionDocument(top);
    ws->setWorkSpaceDefaultDocument(top);
    RQ3CAAVekDocument* secondary = clipOf(top, 1);
    RQ3CAAToolsMask::setMask(clip, 8, 1);
    EXPECT_EQ(ws->applyMaskForSecondaries(root, c.current), 0) << c.what;
    EXPECT_EQ(maskOf(clip), c.written < 0 ? 8 : c.written) << c.what;
    // Each is settled once written.
    EXPECT_EQ(secondary->getBooleanProperty("MaskModified"), 0) << c.what;
  }
  // Without a default document nothing is written.
  EXPECT_EQ(workSpace()->applyMaskForSecondaries(root, -1), E_FAIL);
  EXPECT_EQ(count(systemLog(), record("RQ3CAAVekWorkSpace::applyMaskForSecondaries", 2003,
                                      "Failed call : getWorkSpaceDefaultDocument")),
            1);
}

TEST_F(RQ3CAAVekMaskTest, AllMasksOfAnAssemblyAndTheDocumentSettledAfterwards) {
  CATIProduct* root = product("");
  CATIProduct* bolt = product("Bolt.1");
  CATIProduct* nut = product("Nut.1");
  ENVManagerTestPeer::text(ENVManager::_ENVCteCATIA_MANAGE_STATUS_ON_ROOT.CastToCharPtr(), "TRUE");
  const int delivered = fileDate();
  ASSERT_FALSE(unsaved());
  // The update status: what changed is written, the document saved again
  // with its file date kept.
  command(34);
  RQ3CAAVekDocument* top = currentWorkSpaceOnTop();
  auto* ws = static_cast<RQ3CAAVekWorkSpace*>(session()->getCurrentWorkSpace());
  ASSERT_EQ(ws->set_ActiveProduct(root), 0);
  ws->addIntegerProperty("Mask", 1);
  ws->addBooleanProperty("MaskModified", 1);
  RQ3CAAVekAbsoluteOccurrence* onBolt = occurrence(ws, bolt, 4, true);
  RQ3CAAVekAbsoluteOccurrence* onNut = occurrence(ws, nut, 5, false);
  EXPECT_GE(ws->applyMasksForAllAssembly(), 0);
  EXPECT_EQ(maskOf(root), 1);
  EXPECT_EQ(maskOf(bolt), 4);
  EXPECT_EQ(maskOf(nut), 0);
  for (VekComponent* c : std::vector<VekComponent*>{ws, onBolt, onNut})
    EXPECT_EQ(c->getBooleanProperty("MaskModified"), 0);
  EXPECT_FALSE(unsaved());
  EXPECT_EQ(fileDate(), delivered);
  EXPECT_EQ(top->getIntegerProperty("Date_On_Disk"), -1);

  // The save writes every mask and leaves the document to the save, with
  // the date the file had.
  saveCommand(5);
  onNut->addBooleanProperty("MaskModified", 0);
  EXPECT_GE(ws->applyMasksForAllAssembly(), 0);
  EXPECT_EQ(maskOf(nut), 5);
  EXPECT_TRUE(unsaved());
  EXPECT_EQ(fileDate(), delivered);
  EXPECT_EQ(top->getIntegerProperty("Date_On_Disk"), delivered);
}

TEST_F(RQ3CAAVekMaskTest, AllMasksOfAnAssemblyNeedItsDocuments) {
  saveCommand(5);
  RQ3CAAVekWorkSpace* bare = workSpace(1, true);
  EXPECT_EQ(bare->applyMasksForAllAssembly(), E_FAIL);
  auto* document = new RQ3CAAVekDocument;
  document->set_UID("unbound");
  session()->addSessionDocument(document);
  bare->setWorkSpaceDefaultDocument(document);
  EXPECT_EQ(bare->applyMasksForAllAssembly(), E_FAIL);
  for (const char* missing : {"p_vek_doc", "p_cat_doc"})
    EXPECT_EQ(count(systemLog(), record("RQ3CAAVekWorkSpace::applyMasksForAllAssembly", 2002,
                                        std::string("Null object : ") + missing)),
              1)
        << missing;
}

TEST_F(RQ3CAAVekMaskTest, TheMasksOfADocumentsInstancesAfterAnAnswer) {
  CATIProduct* root = product("");
  CATIProduct* bolt = product("Bolt.1");
  ENVManagerTestPeer::text(ENVManager::_ENVCteCATIA_MANAGE_STATUS_ON_ROOT.CastToCharPtr(), "TRUE");
  const int delivered = fileDate();
  command(34);
  // The work spaces that stand for Top and for Bolt, by their documents' storage names.
  auto standingFor = [](const CATUnicodeString& storageName, int mask) {
    auto* ws = new RQ3CAAVekWorkSpace;
    ws->set_UID(storageName);
    session()->addWorkSpace(ws);
    ws->addIntegerProperty("Mask", mask);
    ws->addBooleanProperty("MaskModified", 1);
    return ws;
  };
  standingFor(_top->StorageName(), 1);
  RQ3CAAVekWorkSpace* onBolt = standingFor(at("Bolt.CATPart").c_str(), 4);
  EXPECT_GE(session()->updateMasksForInstancesOfDocumentsToTreat(_top), 0);
  EXPECT_EQ(maskOf(root), 1);
  EXPECT_EQ(maskOf(bolt), 4);
  EXPECT_EQ(maskOf(product("Nut.1")), 0);
  // The document had no change: saved again, its file date kept.
  EXPECT_FALSE(unsaved());
  EXPECT_EQ(fileDate(), delivered);

  // A document with changes of its own is left to its user.
  _top->SetDirty();
  onBolt->addIntegerProperty("Mask", 5);
  onBolt->addBooleanProperty("MaskModified", 1);
  EXPECT_GE(session()->updateMasksForInstancesOfDocumentsToTreat(_top), 0);
  EXPECT_EQ(maskOf(bolt), 5);
  EXPECT_TRUE(unsaved());
  EXPECT_EQ(fileDate(), delivered);
  EXPECT_EQ(session()->updateMasksForInstancesOfDocumentsToTreat(nullptr), E_FAIL);
}

}  // namespace
