// The work-space doors of the session: the work space that already stands for
// a starting point is given back; a new one is numbered in the order the
// builds end and registered; one the session does not register is destroyed
// with the model.
#include <gtest/gtest.h>

#include <string>

#include "CATIProduct.h"
#include "RQ3CAAVekTestPeers.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "WinError.h"

namespace {

class RQ3CAAVekEntryPointsTest : public RQ3CAAVekTestWorld {
 protected:
  // A registered work space.
  static RQ3CAAVekWorkSpace* registered(const std::string& uid, int index = -1) {
    auto* ws = new RQ3CAAVekWorkSpace;
    ws->set_UID(uid.c_str());
    if (index >= 0) ws->setWorkSpaceIndice(index);
    session()->addWorkSpace(ws);
    return ws;
  }
  static int indexOf(RQ3CAAVekWorkSpace* ws) {
    int index = -5;
    ws->getWorkSpaceIndice(&index);
    return index;
  }
  static std::string doorFailed(const std::string& door, const std::string& builder) {
    return record("RQ3CAAVekSession::" + door, 2003, "Failed call : " + builder);
  }
};

TEST_F(RQ3CAAVekEntryPointsTest, EachDoorGivesBackTheWorkSpaceThatStandsForItsStart) {
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  auto& plan = b.document("Plan.CATDrawing");
  auto& shape = b.document("Shape.model");
  b.build();
  RQ3CAAVekSession* s = session();
  CATIProduct* root = catmodel::findProduct(b.document(top), "");
  RQ3CAAVekWorkSpace* ws = nullptr;

  // The assembly door: a work space registered under the root's file name.
  RQ3CAAVekWorkSpace* assembly = registered("Top.CATProduct", 4);
  assembly->addIntegerProperty("StructureCreated", 1);
  EXPECT_EQ(s->createAssemblyWorkSpace(root, ws, 0, 0), 0);
  EXPECT_EQ(ws, assembly);
  EXPECT_FALSE(assembly->getBooleanProperty("IsCompCatalog"));
  // Asked for as a catalog component it is marked, not rebuilt.
  EXPECT_EQ(s->createAssemblyWorkSpace(root, ws, 0, 1), 0);
  EXPECT_EQ(ws, assembly);
  EXPECT_TRUE(assembly->getBooleanProperty("IsCompCatalog"));
  EXPECT_EQ(indexOf(assembly), 4);

  // The non-assembly door: a visible work space of the document's name; a
  // hidden one only for a catalog component, which marks it.
  RQ3CAAVekWorkSpace* drawing = registered("drawing", 2);
  drawing->addStringProperty("fullPathName", b.document(plan)->DisplayName());
  EXPECT_EQ(s->createNonAssemblyWorkSpace(b.document(plan), ws, 0, 0, CATListValCATUnicodeString()), 0);
  EXPECT_EQ(ws, drawing);
  drawing->setVisibility(0);
  EXPECT_EQ(s->createNonAssemblyWorkSpace(b.document(plan), ws, 0, 1, CATListValCATUnicodeString()), 0);
  EXPECT_EQ(ws, drawing);
  EXPECT_TRUE(drawing->getBooleanProperty("IsCompCatalog"));
  EXPECT_EQ(count(xmlJournal(), "Current ip_document file name Plan.CATDrawing"), 2);
  EXPECT_EQ(count(xmlJournal(), "Workspace already exist"), 2);

  // The dummy-part door: a work space registered under the path's file name.
  RQ3CAAVekWorkSpace* dummy = registered("Dummy.CATPart");
  EXPECT_EQ(s->createNonAssemblyWorkSpaceForDummyPart("C:\\parts\\Dummy.CATPart", root, 0, ws), 0);
  EXPECT_EQ(ws, dummy);

  // The foreign-file door: visible work spaces only.
  RQ3CAAVekWorkSpace* foreign = registered("foreign", 1);
  foreign->addStringProperty("fullPathName", b.document(shape)->DisplayName());
  EXPECT_EQ(s->createNonAssemblyWorkSpaceForForeignFile(b.document(shape), root, ws), 0);
  EXPECT_EQ(ws, foreign);
  EXPECT_EQ(count(xmlJournal(), "RQ3CAAVekSession::createNonAssemblyWorkSpaceForForeignFile returned rc = 0"),
            1);
  EXPECT_EQ(s->getWorkSpaceCount(), 4);
}

TEST_F(RQ3CAAVekEntryPointsTest, AFailedBuildGivesNoWorkSpace) {
  RQ3CAAVekSession* s = session();
  RQ3CAAVekWorkSpace* ws = registered("caller's");
  EXPECT_EQ(s->createAssemblyWorkSpace(nullptr, ws, 0, 0), E_FAIL);
  EXPECT_EQ(ws, nullptr);
  EXPECT_EQ(count(systemLog(), doorFailed("createAssemblyWorkSpace", "createAssemblyWorkSpace")), 1);
  EXPECT_EQ(s->createNonAssemblyWorkSpace(nullptr, ws, 0, 0, CATListValCATUnicodeString()), E_FAIL);
  EXPECT_EQ(ws, nullptr);
  EXPECT_EQ(count(systemLog(), doorFailed("createNonAssemblyWorkSpace", "createNonAssemblyWorkSpace")), 1);
  EXPECT_EQ(s->createNonAssemblyWorkSpaceForForeignFile(nullptr, nullptr, ws), E_FAIL);
  EXPECT_EQ(ws, nullptr);
  EXPECT_EQ(count(systemLog(), doorFailed("createNonAssemblyWorkSpaceForForeignFile",
                                          "createNonAssemblyWorkSpaceForForeigFile")),
            1);
  // None of them is registered; the model's release destroys them.
  EXPECT_EQ(s->getWorkSpaceCount(), 1);
}

TEST_F(RQ3CAAVekEntryPointsTest, ANewWorkSpaceIsNumberedWhenItsBuildEnds) {
  RQ3CAAVekSession* s = session();
  // The first registered gets 0; one built inside another's build is
  // registered first and so numbered before the outer one.
  auto* outer = new RQ3CAAVekWorkSpace;
  outer->set_UID("C:\\a\\Top.CATProduct");
  auto* inner = new RQ3CAAVekWorkSpace;
  inner->set_UID("C:\\a\\Plan.CATDrawing");
  for (RQ3CAAVekWorkSpace* ws : {inner, outer}) {
    RQ3CAAVekWorkSpace* given = ws;
    EXPECT_EQ(RQ3CAAVekSessionTestPeer::registerBuilt(s, given, 0), 0);
    EXPECT_EQ(given, ws);
  }
  EXPECT_EQ(indexOf(inner), 0);
  EXPECT_EQ(indexOf(outer), 1);
  EXPECT_EQ(s->getWorkSpace("C:\\a\\Top.CATProduct"), outer);

  // A build the process stopped: its result and the work space, unnumbered
  // and unregistered.
  PROCManager::getInstance()->set_stop_process(true);
  auto* stopped = new RQ3CAAVekWorkSpace;
  stopped->set_UID("C:\\a\\Stopped.CATPart");
  RQ3CAAVekWorkSpace* given = stopped;
  EXPECT_EQ(RQ3CAAVekSessionTestPeer::registerBuilt(s, given, 1), 1);
  EXPECT_EQ(given, stopped);
  EXPECT_EQ(indexOf(stopped), -1);
  EXPECT_EQ(s->getWorkSpace("C:\\a\\Stopped.CATPart"), nullptr);
  PROCManager::getInstance()->set_stop_process(false);

  // A second work space of a registered UID is numbered but not the registry's.
  auto* twin = new RQ3CAAVekWorkSpace;
  twin->set_UID("C:\\a\\Top.CATProduct");
  given = twin;
  EXPECT_EQ(RQ3CAAVekSessionTestPeer::registerBuilt(s, given, 0), 0);
  EXPECT_EQ(indexOf(twin), 2);
  EXPECT_EQ(s->getWorkSpace("C:\\a\\Top.CATProduct"), outer);
  EXPECT_EQ(s->getWorkSpaceCount(), 2);

  // A failed build: null, except where the door leaves it.
  auto* failed = new RQ3CAAVekWorkSpace;
  given = failed;
  EXPECT_EQ(RQ3CAAVekSessionTestPeer::registerBuilt(s, given, E_NOTIMPL), E_FAIL);
  EXPECT_EQ(given, nullptr);
  EXPECT_EQ(count(systemLog(), record("RQ3CAAVekSession::door", 2003, "Failed call : builder")), 1);
  auto* left = new RQ3CAAVekWorkSpace;
  given = left;
  EXPECT_EQ(RQ3CAAVekSessionTestPeer::registerBuilt(s, given, E_FAIL, true), E_FAIL);
  EXPECT_EQ(given, left);
  EXPECT_EQ(s->getWorkSpaceCount(), 2);
  // The release destroys the unregistered ones with the rest (the leak check
  // of the sanitizer build sees it), and the session can be filled again.
  s->release();
  EXPECT_EQ(s->getWorkSpaceCount(), 0);
  s->release();
}

}  // namespace
