#include <gtest/gtest.h>

#include <vector>

#include "CATHashTable.h"

namespace {

struct Entry {
  unsigned int key;
};
unsigned int hashEntry(void* e) { return static_cast<Entry*>(e)->key; }
int compareEntry(void* a, void* b) {
  return static_cast<Entry*>(a)->key == static_cast<Entry*>(b)->key ? 0 : 1;
}

}  // namespace

TEST(CATHashTableGrowthTest, AFullTableGrowsAndKeepsEveryElementAndBucketOrder) {
  CATHashTable table(4, hashEntry, compareEntry);
  std::vector<Entry> entries(1000);
  for (unsigned int i = 0; i < entries.size(); ++i) {
    entries[i].key = i * 7;
    ASSERT_EQ(1, table.Insert(&entries[i]));
  }
  EXPECT_EQ(1000, table.Size());
  EXPECT_GE(table.NumberOfBuckets(), 500);
  Entry duplicate{21};
  EXPECT_EQ(0, table.Insert(&duplicate));
  for (Entry& e : entries) {
    EXPECT_EQ(&e, table.Locate(&e));
    EXPECT_EQ(&e, table.KeyLocate(e.key));
  }
  // A walk visits each element once, and within a bucket in insertion order.
  int bucket = 1, position = 0, seen = 0, lastBucket = 0;
  unsigned int lastKey = 0;
  while (Entry* e = static_cast<Entry*>(table.Next(&bucket, &position))) {
    if (bucket == lastBucket) {
      EXPECT_LT(lastKey, e->key);
    }
    lastBucket = bucket;
    lastKey = e->key;
    ++seen;
  }
  EXPECT_EQ(1000, seen);
}

// Small tables keep their elements beside the buckets, large ones in pages: a
// copy of either walks, finds and removes as a table of its own.
TEST(CATHashTableGrowthTest, ACopyIsATableOfItsOwnAtAnySize) {
  for (unsigned int count : {3u, 300u, 1000u}) {
    CATHashTable table(4, hashEntry, compareEntry);
    std::vector<Entry> entries(count);
    for (unsigned int i = 0; i < count; ++i) {
      entries[i].key = i * 3;
      table.Insert(&entries[i]);
    }
    // A removal leaves a free slot, which the copy must keep free too.
    ASSERT_EQ(&entries[1], table.Remove(&entries[1]));
    CATHashTable copy(table);
    CATHashTable assigned;
    assigned = table;
    for (CATHashTable* other : {&copy, &assigned}) {
      EXPECT_EQ(table.Size(), other->Size()) << count;
      int b1 = 1, p1 = 0, b2 = 1, p2 = 0;
      void* a = nullptr;
      do {
        a = table.Next(&b1, &p1);
        EXPECT_EQ(a, other->Next(&b2, &p2)) << count;
      } while (a);
      EXPECT_EQ(&entries[count - 1], other->Locate(&entries[count - 1]));
      EXPECT_EQ(nullptr, other->Locate(&entries[1]));
    }
    Entry extra{1u << 20};
    EXPECT_EQ(1, copy.Insert(&extra));
    EXPECT_EQ(&entries[0], copy.Remove(&entries[0]));
    EXPECT_EQ(nullptr, table.Locate(&extra));
    EXPECT_EQ(&entries[0], table.Locate(&entries[0]));
  }
}

// An emptied table holds nothing and fills again as a new table of its bucket
// count would, whether it kept its block (small) or gave it back (paged).
TEST(CATHashTableGrowthTest, AnEmptiedTableFillsAgainAsANewOne) {
  for (unsigned int count : {3u, 200u, 1000u}) {
    CATHashTable table(8, hashEntry, compareEntry);
    std::vector<Entry> first(count), second(count);
    for (unsigned int i = 0; i < count; ++i) {
      first[i].key = i * 5;
      second[i].key = i * 11 + 1;
      table.Insert(&first[i]);
    }
    table.Remove(&first[0]);  // a free slot, which must not come back
    table.RemoveAll();
    EXPECT_EQ(0, table.Size()) << count;
    EXPECT_EQ(table.NumberOfBuckets(), table.NumberOfEmptyBuckets()) << count;
    int b = 1, p = 0;
    EXPECT_EQ(nullptr, table.Next(&b, &p)) << count;
    EXPECT_EQ(nullptr, table.Next(nullptr)) << count;
    EXPECT_EQ(nullptr, table.Locate(&first[1])) << count;
    EXPECT_EQ(nullptr, table.KeyLocate(first[1].key)) << count;
    EXPECT_EQ(nullptr, table.Remove(&first[1])) << count;

    CATHashTable fresh(table.NumberOfBuckets(), hashEntry, compareEntry);
    for (unsigned int i = 0; i < count; ++i) {
      EXPECT_EQ(1, table.Insert(&second[i])) << count;
      fresh.Insert(&second[i]);
    }
    Entry duplicate{second[2].key};
    EXPECT_EQ(0, table.Insert(&duplicate)) << count;
    EXPECT_EQ(fresh.Size(), table.Size()) << count;
    EXPECT_EQ(fresh.NumberOfBuckets(), table.NumberOfBuckets()) << count;
    int b1 = 1, p1 = 0, b2 = 1, p2 = 0;
    void* a = nullptr;
    do {
      a = fresh.Next(&b1, &p1);
      EXPECT_EQ(a, table.Next(&b2, &p2)) << count;
    } while (a);
    for (Entry& e : second) EXPECT_EQ(&e, table.Locate(&e)) << count;
    EXPECT_EQ(nullptr, table.Locate(&first[1])) << count;
  }
}
