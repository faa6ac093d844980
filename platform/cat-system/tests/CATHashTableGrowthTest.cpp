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
