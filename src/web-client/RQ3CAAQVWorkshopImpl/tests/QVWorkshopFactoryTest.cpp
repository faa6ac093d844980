/*
 * Follows the host's path to the workshop: load the registered library, find the factory in the
 * dictionary, ask it for workshops and use them. The library must be loaded before the lookup,
 * since its registration function adds the entries. Objects obtained on the way carry a reference
 * that the test releases.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CATCmdWorkshop.h"
#include "CATDictionary.h"
#include "CATHostStandIn.h"
#include "CATIWorkshop.h"
#include "QVDebugLogFile.h"
#include "QVIWorkshopFactory.h"
#include "QVWorkshop.h"
#include "QVWorkshopFactory.h"
#include "RQ3HostTest.h"
#include "WinError.h"

namespace {

class QVWorkshopFactoryTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    rq3test::HostTest::SetUp();
    // Made first so that the traces of the workshops find a log and do not print the warning about
    // a missing one.
    QVDebugLogFile::createInstance();
    CATRegisterLibrary("RQ3CAAQVWorkshopImpl", RQ3CAAQVWorkshopImplRegistration);
    // Registering only names the function; loading runs it and fills the dictionary.
    ASSERT_TRUE(CATLoadRegisteredLibrary("RQ3CAAQVWorkshopImpl"));
  }
  void TearDown() override {
    QVDebugLogFile::destroyInstance();
    rq3test::HostTest::TearDown();
  }
  // The factory as the frame finds it: the code extension of the application frame.
  static CATBaseUnknown* frameFactory() {
    // Calls the creation function found in the entry, so the result is a new factory that the
    // caller must release, or null when nothing is registered.
    const CATDictionaryEntry* entry = CATDictionaryFind("CATApplicationFrame", "QVIWorkshopFactory");
    return entry && entry->create ? entry->create() : nullptr;
  }
};

TEST_F(QVWorkshopFactoryTest, TheFrameFindsTheFactoryThroughItsInterface) {
  const CATMetaClass* iface = CATMetaClass::FindInterface("QVIWorkshopFactory");
  ASSERT_NE(iface, nullptr);
  EXPECT_TRUE(iface->IsAKindOf("CATIGenericFactory"));
  EXPECT_EQ(iface->GetClassId(), IID_QVIWorkshopFactory);
  // The identifier is compared with a literal copy, byte for byte, so a change to its definition
  // cannot go unnoticed.
  const IID expected = {0xC8153D7B, 0xE47D, 0x496C, {0x8D, 0x80, 0x1E, 0x5F, 0xE8, 0xFF, 0x8B, 0x58}};
  EXPECT_EQ(std::memcmp(&IID_QVIWorkshopFactory, &expected, sizeof expected), 0);

  CATBaseUnknown* made = frameFactory();
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->GetMetaObject()->GetClassName(), "QVWorkshopFactory");
  // The dictionary returns a plain CATBaseUnknown, so the factory interface has to be found by a
  // cast at run time.
  auto* factory = dynamic_cast<CATIGenericFactory*>(made);
  ASSERT_NE(factory, nullptr);
  // Only the exact name.
  EXPECT_TRUE(factory->IsFactoryOf("QVWorkshop"));
  // Other case, a trailing space, a shortened name and an empty one: none of them may match.
  for (const char* other : {"qvworkshop", "QVWorkshop ", "QVWork", ""})
    EXPECT_FALSE(factory->IsFactoryOf(other));
  made->Release();
}

TEST_F(QVWorkshopFactoryTest, TheFactoryMakesANewEmptyWorkshopForEachRequest) {
  CATBaseUnknown* made = frameFactory();
  auto* factory = dynamic_cast<CATIGenericFactory*>(made);
  ASSERT_NE(factory, nullptr);

  CATIWorkshop* first = nullptr;
  CATIWorkshop* second = nullptr;
  // Two requests in a row must give two objects; a factory that kept and shared its workshop would
  // fail the comparison below.
  ASSERT_EQ(factory->CreateObject("CATIWorkshop", reinterpret_cast<void**>(&first)), S_OK);
  ASSERT_EQ(factory->CreateObject("CATIWorkshop", reinterpret_cast<void**>(&second)), S_OK);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  // The caller holds the only reference.
  EXPECT_EQ(first->GetRefCount(), 1u);
  EXPECT_STREQ(first->IsA(), "QVWorkshop");

  first->CreateCommands();
  CATCmdWorkshop* workshop = first->CreateWorkshop();
  ASSERT_NE(workshop, nullptr);
  EXPECT_EQ(workshop->GetName(), CATString("QVWorkshop"));
  EXPECT_EQ(workshop->GetPersistence(), 1);
  // CreateWorkshop handed over a new object, separate from first, so it needs its own release.
  workshop->Release();
  EXPECT_STREQ(first->GetWorkbenchInterface(), "");
  EXPECT_STREQ(first->GetAddinInterface(), "");

  // Starts as a non-null value so that the null expected afterwards proves that CreateObject
  // clears the result when the interface is not supported.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateObject("CATIUIActivate", &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  first->Release();
  second->Release();
  made->Release();
}

}  // namespace
