// Product masks of work spaces: the companion's status stored per process,
// written onto the CATIA products, and the masks of unmodified products kept
// across a plain save and put back (the mask library registered as the host
// would load it).
#include <gtest/gtest.h>

#include <string>

#include "CATDictionary.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "MSKEMaskManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "UTILFile.h"
#include "WinError.h"

namespace {

// 2024-03-05 10:42:07 UTC: when the PDM side delivered the documents.
const long long kDelivered = 1709635327;
std::string deliveredAt(long long date) {
  return "<DatFileVersion>\n1\n</DatFileVersion>\n<LocalLastModDate>\n" + std::to_string(date) + "\n";
}

//   Top.CATProduct
//     Bolt.1   Bolt.CATPart (loaded, not modified)
//     Nut.1    Nut.CATPart (modified)
class RQ3CAAVekMaskTest : public RQ3CAAVekTestWorld {
 protected:
  void SetUp() override {
    RQ3CAAVekTestWorld::SetUp();
    RQ3CAAMaskImplRegistration();
    catmodel::defineStartup("MSKCatalog.CATfct", "MSK", "MSKExtensionLT", {{"mask", tk_integer}});
    ENVManagerTestPeer::set(ENVManager::_ENVCteCATIA_MANAGE_STATUS_ON_ROOT.CastToCharPtr(), "FALSE");
    catmodel::SessionBuilder b(cad());
    auto& top = b.product("Top.CATProduct").lastWritten(kDelivered);
    auto& bolt = b.part("Bolt.CATPart").lastWritten(kDelivered);
    bolt.sideFile(deliveredAt(kDelivered));
    auto& nut = b.part("Nut.CATPart").lastWritten(kDelivered);
    nut.sideFile(deliveredAt(kDelivered - 60));
    top.instance(bolt);
    top.instance(nut);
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

}  // namespace
