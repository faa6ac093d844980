/*
 * Exercises a process-wide store that keeps script objects under an integer and a string, checking
 * both the pointers handed back and the reference counts. Each test starts with a session of two
 * open parts, which serve as the objects to store. A backup adds a reference, and a recover
 * empties the entry and passes that reference to the caller, who must release it. Because the
 * store is shared between tests, teardown destroys and recreates it before the model goes away.
 */
#include <gtest/gtest.h>

#include "CATDocument.h"
#include "CATIABase.h"
#include "CATModelStandIn.h"
#include "ENVCATIASession.h"
#include "RQ3HostTest.h"
#include "WinError.h"

namespace {

class ENVCATIASessionTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    rq3test::HostTest::SetUp();
    catmodel::SessionBuilder b(dir());
    auto& bolt = b.part("Bolt.CATPart");
    auto& plate = b.part("Plate.CATPart");
    b.open(bolt).open(plate);
    b.build();
    _bolt = b.document(bolt);
    _plate = b.document(plate);
  }
  void TearDown() override {
    // Nothing a test stored may outlive the model.
    ENVCATIASession::destroyInstance();
    // Leaves a fresh, empty store for the next test, since getInstance prints an error when it
    // finds none.
    ENVCATIASession::createInstance();
    rq3test::HostTest::TearDown();
  }
  // The references held on an object.
  static int references(CATBaseUnknown* object) {
    // Release returns the count left after undoing the AddRef, so a count of 2 goes to 3 and back,
    // and 2 is returned.
    object->AddRef();
    return static_cast<int>(object->Release());
  }
  CATIABase* bolt() const { return _bolt; }
  CATIABase* plate() const { return _plate; }

 private:
  CATDocument* _bolt = nullptr;
  CATDocument* _plate = nullptr;
};

TEST_F(ENVCATIASessionTest, TheStoreExistsOnceTheLibraryIsLoaded) {
  ENVCATIASession* session = ENVCATIASession::getInstance();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(ENVCATIASession::createInstance(), session);
  EXPECT_STREQ(session->IsA(), "ENVCATIASession");
}

TEST_F(ENVCATIASessionTest, AnObjectIsKeptUntilTakenBackOnce) {
  ENVCATIASession* session = ENVCATIASession::getInstance();
  const int before = references(bolt());
  ASSERT_EQ(session->backupCATScriptObject(12, "A", bolt()), S_OK);
  EXPECT_EQ(references(bolt()), before + 1) << "the store holds its own reference";

  CATIABase* object = nullptr;
  ASSERT_EQ(session->recoverCATScriptObject(12, "A", object), S_OK);
  EXPECT_EQ(object, bolt());
  EXPECT_EQ(references(bolt()), before + 1) << "the store's reference is handed over";
  object->Release();
  EXPECT_EQ(references(bolt()), before);

  // A missing entry still gives S_OK, so callers must test the pointer. Here object still holds
  // the old bolt address, so the null shows that the call cleared it.
  ASSERT_EQ(session->recoverCATScriptObject(12, "A", object), S_OK);
  EXPECT_EQ(object, nullptr) << "taken back already";
}

TEST_F(ENVCATIASessionTest, ASecondBackupUnderTheSameKeyReplacesAndReleasesTheFirst) {
  ENVCATIASession* session = ENVCATIASession::getInstance();
  const int boltBefore = references(bolt());
  const int plateBefore = references(plate());
  ASSERT_EQ(session->backupCATScriptObject(3, "part", bolt()), S_OK);
  ASSERT_EQ(session->backupCATScriptObject(3, "part", plate()), S_OK);
  EXPECT_EQ(references(bolt()), boltBefore);
  EXPECT_EQ(references(plate()), plateBefore + 1);
  CATIABase* object = nullptr;
  ASSERT_EQ(session->recoverCATScriptObject(3, "part", object), S_OK);
  EXPECT_EQ(object, plate());
  object->Release();
}

TEST_F(ENVCATIASessionTest, IdentifierAndNameNeverMixIntoOneKey) {
  ENVCATIASession* session = ENVCATIASession::getInstance();
  // Joined without a separator, 1 with "2A" and 12 with "A" would both read "12A". The -1 entry
  // checks that the sign counts too.
  ASSERT_EQ(session->backupCATScriptObject(1, "2A", bolt()), S_OK);
  ASSERT_EQ(session->backupCATScriptObject(12, "A", plate()), S_OK);
  ASSERT_EQ(session->backupCATScriptObject(-1, "2A", plate()), S_OK);
  CATIABase* object = nullptr;
  ASSERT_EQ(session->recoverCATScriptObject(1, "2A", object), S_OK);
  EXPECT_EQ(object, bolt());
  object->Release();
  ASSERT_EQ(session->recoverCATScriptObject(12, "A", object), S_OK);
  EXPECT_EQ(object, plate());
  object->Release();
  ASSERT_EQ(session->recoverCATScriptObject(-1, "2A", object), S_OK);
  EXPECT_EQ(object, plate());
  object->Release();
}

TEST_F(ENVCATIASessionTest, RemovingTheStoreReleasesWhatItHeld) {
  const int before = references(bolt());
  ENVCATIASession* session = ENVCATIASession::getInstance();
  ASSERT_EQ(session->backupCATScriptObject(5, "kept", bolt()), S_OK);
  // A null object is refused with E_FAIL.
  EXPECT_EQ(session->backupCATScriptObject(5, "none", nullptr), E_FAIL);
  EXPECT_EQ(ENVCATIASession::destroyInstance(), S_OK);
  EXPECT_EQ(references(bolt()), before) << "released, not deleted";

  // Asked for after its removal: reported, and made again with an empty store.
  testing::internal::CaptureStdout();
  session = ENVCATIASession::getInstance();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error : ENVCATIASession was not created\n");
  ASSERT_NE(session, nullptr);
  // Starts non-null so that the null check below proves recover wrote to it.
  CATIABase* object = bolt();
  EXPECT_EQ(session->recoverCATScriptObject(5, "kept", object), S_OK);
  EXPECT_EQ(object, nullptr);
  // This entry is left in the store, and TearDown releases it.
  EXPECT_EQ(session->backupCATScriptObject(5, "kept", bolt()), S_OK);
}

}  // namespace
