/*
 * Checks interface queries, reference counts and handles on CATBaseUnknown objects, then a hash
 * table of pointers. TestSquare implements ITestShape itself, while ITestColour reaches it through
 * TestColourExt, an extension registered in the dictionary. The first test removes that
 * registration at its end, and the second relies on this when it expects no ITestColour.
 */
#include <gtest/gtest.h>

#include "CATBaseUnknown.h"
#include "CATDictionary.h"
#include "CATHashTable.h"

class ITestShape : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual int Corners() = 0;
};
class ITestColour : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual int Colour() = 0;
};
CATImplementInterface(ITestShape, CATBaseUnknown) CATImplementInterface(ITestColour, CATBaseUnknown)
    CATDeclareHandler(ITestShape, CATBaseUnknown);

class TestSquare : public ITestShape {
  CATDeclareClass;

 public:
  int Corners() override { return 4; }
  // Shared by all squares, including those of other tests, so a test must reset it before
  // counting.
  static int destroyed;
  ~TestSquare() override { ++destroyed; }
};
int TestSquare::destroyed = 0;
CATImplementClass(TestSquare, Implementation, CATBaseUnknown, TestSquareLT)

    class TestColourExt : public ITestColour {
  CATDeclareClass;

 public:
  int Colour() override { return 7; }
};
CATImplementClass(TestColourExt, CodeExtension, CATBaseUnknown, CATNull)

    TEST(CATBaseUnknownTest, QueryFindsOwnInterfacesThenExtensions) {
  // Ties the extension to the late type name "TestSquareLT", the name that IsA returns, and
  // supplies the function that creates it.
  CATDictionaryAdd("TestSquareLT", "ITestColour", "TestColourExt",
                   []() -> CATBaseUnknown* { return new TestColourExt; });
  TestSquare::destroyed = 0;
  auto* square = new TestSquare;
  EXPECT_STREQ(square->IsA(), "TestSquareLT");
  EXPECT_TRUE(square->IsAKindOf("TestSquare"));
  EXPECT_TRUE(square->IsAKindOf("CATBaseUnknown"));

  ITestShape* shape = nullptr;
  ASSERT_EQ(square->QueryInterface(IID_ITestShape, reinterpret_cast<void**>(&shape)), S_OK);
  EXPECT_EQ(shape->Corners(), 4);
  ITestColour* colour = nullptr;
  ASSERT_EQ(shape->QueryInterface("ITestColour", reinterpret_cast<void**>(&colour)), S_OK);
  EXPECT_EQ(colour->Colour(), 7);
  // One count from new and one for each interface obtained: the reference on the extension counts
  // on the square too.
  EXPECT_EQ(square->GetRefCount(), 3u);
  // Back from the extension to the object's own interface.
  ITestShape* again = nullptr;
  ASSERT_EQ(colour->QueryInterface(IID_ITestShape, reinterpret_cast<void**>(&again)), S_OK);
  EXPECT_EQ(again, shape);
  again->Release();
  colour->Release();
  shape->Release();
  EXPECT_EQ(square->Release(), 0u);
  EXPECT_EQ(TestSquare::destroyed, 1);
  // Leaves the dictionary as it was found; HandlesCountAndQuery would otherwise get a colour.
  CATDictionaryRemoveClass("TestColourExt");
}

TEST(CATBaseUnknownTest, HandlesCountAndQuery) {
  auto* square = new TestSquare;
  {
    CATBaseUnknown_var any(square);
    ITestShape_var none;
    EXPECT_TRUE(!none);
    CATVarHandle<ITestShape> shape(any);
    ASSERT_FALSE(!shape);
    EXPECT_EQ(shape->Corners(), 4);
    EXPECT_TRUE(shape == any);
    CATVarHandle<ITestColour> colour(any);  // no dictionary entry now
    EXPECT_TRUE(!colour);
    EXPECT_TRUE(colour == NULL_var);
    // The counts belong to new, any and shape. The empty handles add none, and the end of the
    // block gives two back.
    EXPECT_EQ(square->GetRefCount(), 3u);
  }
  EXPECT_EQ(square->GetRefCount(), 1u);
  square->Release();
}

class TestItem {
 public:
  int key;
};
CATDeclareHashTable(TestItem);
static unsigned int hashItem(TestItem* i) { return static_cast<unsigned int>(i->key); }
// Follows strcmp in returning 0 for equal items.
static int compareItem(TestItem* a, TestItem* b) { return a->key == b->key ? 0 : 1; }

TEST(CATHashTableTest, RefusesEqualElementsAndWalksInTableOrder) {
  CATHashTabTestItem table(10, hashItem, compareItem);
  // Keys 1 and 11 share one of the 10 buckets; a2 equals a but is another object, so results show
  // which one is stored.
  TestItem a{1}, b{11}, c{2}, a2{1};
  EXPECT_EQ(table.Insert(&a), 1);
  EXPECT_EQ(table.Insert(&b), 1);  // same bucket, other hash
  EXPECT_EQ(table.Insert(&c), 1);
  EXPECT_EQ(table.Insert(&a2), 0);
  EXPECT_EQ(table.Insert(nullptr), 0);
  EXPECT_EQ(table.Size(), 3);
  EXPECT_EQ(table.Locate(&a2), &a);
  EXPECT_EQ(table.KeyLocate(11), &b);

  // Both are updated by Next, which carries the walk from call to call.
  int bucket = 1, pos = 0;
  EXPECT_EQ(table.Next(&bucket, &pos), &a);
  EXPECT_EQ(table.Next(&bucket, &pos), &b);
  EXPECT_EQ(table.Next(&bucket, &pos), &c);
  EXPECT_EQ(table.Next(&bucket, &pos), nullptr);
  EXPECT_EQ(table.Next(nullptr), &a);
  EXPECT_EQ(table.Next(&b), &c);
  EXPECT_EQ(table.BucketOf(&a), table.BucketOf(&b));
  // Returns the stored element, not the equal one passed in. Then b and c occupy two buckets,
  // leaving 8 empty.
  EXPECT_EQ(table.Remove(&a2), &a);
  EXPECT_EQ(table.Size(), 2);
  EXPECT_EQ(table.NumberOfEmptyBuckets(), 8);
}
