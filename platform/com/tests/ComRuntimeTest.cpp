/*
 * Checks apartment counting and class creation using a small object that counts its live
 * instances. The fixture registers the class for one context before each test, then undoes the
 * registration and any apartment entries left over, because both outlast a single test.
 */
#include <gtest/gtest.h>

#include "ComClassRegistry.h"
#include "objbase.h"
#include "ole2.h"

namespace {

const CLSID kClass = {0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
const IID kInterface = {0x87654321, 0x3333, 0x4444, {8, 7, 6, 5, 4, 3, 2, 1}};

// Starts with one reference, owned by whoever created it, and deletes itself when the last is
// released. The static count lets the tests see leaked objects.
struct Counted : IUnknown {
  static int alive;
  ULONG count = 1;
  Counted() { ++alive; }
  ~Counted() override { --alive; }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != kInterface) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++count; }
  ULONG Release() override {
    // The count is saved in a local because the member is gone once the object deletes itself.
    ULONG left = --count;
    if (left == 0) delete this;
    return left;
  }
};
int Counted::alive = 0;

// The new object holds 1 reference, a successful QueryInterface makes it 2, and Release leaves the
// caller's 1. When the interface is refused, the same Release drops 1 to 0 and deletes the object.
HRESULT createCounted(REFIID iid, void** out) {
  auto* object = new Counted;
  HRESULT hr = object->QueryInterface(iid, out);
  object->Release();
  return hr;
}

class ComRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { com::registerClass(kClass, CLSCTX_LOCAL_SERVER, createCounted); }
  void TearDown() override {
    com::unregisterClass(kClass);
    while (com::apartmentDepth() > 0) CoUninitialize();
  }
};

TEST_F(ComRuntimeTest, ApartmentCountsNestedInitialisations) {
  // A non-null start value proves that the failed call itself sets the pointer to null.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &out), CO_E_NOTINITIALIZED);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  EXPECT_EQ(com::apartmentDepth(), 2);
  CoUninitialize();
  CoUninitialize();
  CoUninitialize();  // one too many is ignored
  EXPECT_EQ(com::apartmentDepth(), 0);
}

TEST_F(ComRuntimeTest, CreatesRegisteredClassesInTheirContexts) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
            S_OK);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(Counted::alive, 1);
  EXPECT_EQ(OleRun(object), S_OK);
  // Zero shows that the caller held the only reference, so the factory kept none.
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(Counted::alive, 0);

  void* out = nullptr;
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
  // An interface id serves here as a class id that nobody registered.
  EXPECT_EQ(CoCreateInstance(kInterface, nullptr, CLSCTX_ALL, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
  // This object lives on the stack and is never released to zero, so it adds one to the live count
  // below.
  Counted outer;
  EXPECT_EQ(CoCreateInstance(kClass, &outer, CLSCTX_ALL, IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
  // The factory's own answer comes through, with no object.
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IDispatch, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(Counted::alive, 1);  // only the outer one on the stack
  EXPECT_EQ(OleRun(nullptr), E_INVALIDARG);

  com::unregisterClass(kClass);
  EXPECT_FALSE(com::isClassRegistered(kClass));
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
  CoUninitialize();
}

}  // namespace
