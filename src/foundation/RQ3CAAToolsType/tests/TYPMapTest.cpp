/*
 * Exercises two pointer maps, one keyed by text and one by int, through insertion, look-up,
 * erasure, walking, copying and hashing. Both hold untyped pointers under a key and a tag, and
 * many steps run on both so that they stay in line. A map carries its own cursor, moved by
 * beginObject and nextObject, while iterator objects hold a place of their own; two helpers turn
 * either walk into a list of pairs for comparison. A test that expects error lines has to call
 * openLogs before the failing call.
 */
#include <string>
#include <utility>
#include <vector>

#include "TYPHash.h"
#include "TYPLogFixture.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPMapIntPVoid.h"

namespace {

using TYPMapTest = TYPLogTest;

struct Probe {
  bool* deleted;
  ~Probe() {
    if (deleted) *deleted = true;
  }
};

const CATUnicodeString kTagA("CATUnicodeString");
const CATUnicodeString kTagB("TYPVectorCATUnicodeString");
// Passed to find, this asks for the key alone, whatever tag the pair was stored with.
const CATUnicodeString kNoTag;

template <class Map, class Iterator, class Key>
std::vector<std::pair<Key, void*>> iteratorWalk(Map& map) {
  std::vector<std::pair<Key, void*>> out;
  for (Iterator it = map.beginIterator(); !it.end(); it.next()) out.emplace_back(it.getKey(), it.getObject());
  return out;
}

// Moves the map's own cursor, so a walk under way on the same map is lost. A null object is taken
// as the end, so a pair stored with a null object cannot be told from the end of the walk here.
template <class Map, class Key>
std::vector<std::pair<Key, void*>> cursorWalk(Map& map) {
  std::vector<std::pair<Key, void*>> out;
  for (void* o = map.beginObject(); o; o = map.nextObject()) out.emplace_back(map.getCurrentKey(), o);
  return out;
}

// insert answers nonzero when it has stored the pair and 0 when it has refused it. A refusal
// changes nothing: the object stored first stays.
TEST_F(TYPMapTest, InsertionKeepsTheFirstObjectOfAKeyAndTag) {
  int p1 = 1, p2 = 2;
  TYPMapCATUnicodeStringPVoid map("m");
  EXPECT_NE(0, map.insert("K", &p1, kTagA));
  EXPECT_EQ(0, map.insert("K", &p2, kTagA));
  EXPECT_EQ(&p1, map.find("K", kTagA));
  EXPECT_EQ(1, map.size());

  TYPMapIntPVoid ints("m");
  EXPECT_NE(0, ints.insert(7, &p1, kTagA));
  EXPECT_EQ(0, ints.insert(7, &p2, kTagA));
  EXPECT_EQ(&p1, ints.find(7, kTagA));
}

TEST_F(TYPMapTest, FindDemandsTheExactKeyAndTheTagWhenOneIsGiven) {
  int p1 = 1, p2 = 2;
  TYPMapCATUnicodeStringPVoid map("m");
  ASSERT_NE(0, map.insert("K", &p1, kTagA));
  EXPECT_EQ(nullptr, map.find("K", kTagB));
  EXPECT_EQ(&p1, map.find("K", kNoTag));
  EXPECT_EQ(&p1, map["K"]);
  EXPECT_EQ(nullptr, map.find("k", kTagA));
  EXPECT_EQ(nullptr, map["k"]);
  // A key differing only in case is another key.
  EXPECT_NE(0, map.insert("k", &p2, kTagA));
  EXPECT_EQ(&p2, map.find("k", kTagA));
  EXPECT_EQ(&p1, map.find("K", kTagA));

  TYPMapIntPVoid ints("m");
  ASSERT_NE(0, ints.insert(7, &p1, kTagA));
  EXPECT_EQ(nullptr, ints.find(7, kTagB));
  EXPECT_EQ(&p1, ints.find(7, kNoTag));
  EXPECT_EQ(&p1, ints[7]);
  EXPECT_EQ(nullptr, ints[8]);
}

// The tag takes no part in deciding whether a key is free. Since find does check the tag, a caller
// can get null for the very key that has just blocked an insert.
TEST_F(TYPMapTest, TheTableHoldsOnePairPerKeyWhateverTheTag) {
  int p1 = 1, p2 = 2;
  TYPMapCATUnicodeStringPVoid map("m");
  ASSERT_NE(0, map.insert("K", &p1, kTagA));
  EXPECT_EQ(0, map.insert("K", &p2, kTagB));
  EXPECT_EQ(nullptr, map.find("K", kTagB));
  EXPECT_EQ(1, map.size());
  // Callers that change a key's tag erase it first.
  map.erase("K");
  EXPECT_NE(0, map.insert("K", &p2, kTagB));
  EXPECT_EQ(&p2, map.find("K", kTagB));
}

// The form without the look-up answers as insert with force, held key or not;
// given the key's hash, it answers the same.
TEST_F(TYPMapTest, InsertingAnAbsentKeyAnswersAsAForcedInsert) {
  int p1 = 1, p2 = 2;
  // Two keys that differ only in letter case and hash alike: the table refuses
  // the second beside the first.
  const char* const twin = "bbaAAbbaaaAAAbbaaAbb";
  const char* const otherTwin = "bbAaabbAAAaaabbAAabb";
  ASSERT_EQ(TYPHashText(twin), TYPHashText(otherTwin));
  struct Case {
    const char* key;
    void* object;
    const CATUnicodeString& tag;
  };
  // K is held already, under the same tag and under another; otherTwin meets the hash of twin; L,
  // k and the text ending in c are held by no pair. M carries a null object, which insert without
  // force refuses, so equal answers there need insertAbsent to take a null as force does.
  const Case cases[] = {{"K", &p2, kTagA},
                        {"K", &p2, kTagB},
                        {"L", &p2, kTagA},
                        {"M", nullptr, kTagA},
                        {"k", &p2, kTagA},
                        {otherTwin, &p2, kTagA},
                        {"bbaAAbbaaaAAAbbaaAbc", &p2, kTagA}};
  for (const Case& c : cases) {
    TYPMapCATUnicodeStringPVoid forced("m", 4), absent("m", 4), hashed("m", 4);
    for (TYPMapCATUnicodeStringPVoid* map : {&forced, &absent, &hashed}) {
      ASSERT_NE(0, map->insert("K", &p1, kTagA));
      ASSERT_NE(0, map->insert(twin, &p1, kTagA));
    }
    const bool taken = forced.insert(c.key, c.object, c.tag, 1) != 0;
    EXPECT_EQ(taken, absent.insertAbsent(c.key, c.object, c.tag) != 0) << c.key;
    EXPECT_EQ(taken, hashed.insertAbsent(c.key, TYPHashText(c.key), c.object, c.tag) != 0) << c.key;
    for (TYPMapCATUnicodeStringPVoid* map : {&absent, &hashed}) {
      EXPECT_EQ(forced.size(), map->size()) << c.key;
      EXPECT_EQ(forced.find(c.key, kNoTag), map->find(c.key, kNoTag)) << c.key;
      EXPECT_EQ(&p1, map->find("K", kTagA)) << c.key;
      EXPECT_EQ((cursorWalk<TYPMapCATUnicodeStringPVoid, CATUnicodeString>(forced)),
                (cursorWalk<TYPMapCATUnicodeStringPVoid, CATUnicodeString>(*map)))
          << c.key;
    }
    // The hash given is the new pair's only: a key inserted after is hashed again.
    EXPECT_NE(0, hashed.insert("after", &p2, kTagA)) << c.key;
    EXPECT_EQ(&p2, hashed.find("after", kNoTag)) << c.key;
  }
}

// A null is refused unless the fourth argument forces it. Once it is stored, find answers null
// just as for an absent key, so the size, 1 instead of 0, is what tells the two apart.
TEST_F(TYPMapTest, ANullObjectIsStoredOnlyWhenForced) {
  int p = 1;
  TYPMapCATUnicodeStringPVoid map("m");
  EXPECT_EQ(0, map.insert("K", nullptr, kTagA));
  EXPECT_EQ(0, map.size());
  EXPECT_NE(0, map.insert("K", nullptr, kTagA, 1));
  EXPECT_EQ(1, map.size());
  EXPECT_EQ(nullptr, map.find("K", kTagA));
  // The placeholder holds the key until it is erased.
  EXPECT_EQ(0, map.insert("K", &p, kTagA));
  map.erase("K");
  EXPECT_EQ(0, map.size());
  EXPECT_NE(0, map.insert("K", &p, kTagA));
  EXPECT_EQ(&p, map.find("K", kTagA));

  TYPMapIntPVoid ints("m");
  EXPECT_EQ(0, ints.insert(1, nullptr, kTagA));
  EXPECT_EQ(0, ints.size());
}

TEST_F(TYPMapTest, EraseAndIsLastItemOfAnAbsentKeyAreReported) {
  // Errors reach the file only if the log was opened before they happen.
  openLogs();
  int p = 1;
  TYPMapCATUnicodeStringPVoid map("m");
  TYPMapIntPVoid ints("m");
  map.insert("K", &p, kTagA);
  ints.insert(1, &p, kTagA);

  map.erase("absent");
  EXPECT_EQ(1, map.size());
  // An absent key is answered as if it were last, so a caller that loops until the last item
  // stops; the error line is the only sign of the miss.
  EXPECT_EQ(1, map.isLastItem("absent"));
  ints.erase(2u);
  EXPECT_EQ(1, ints.size());
  EXPECT_EQ(1, ints.isLastItem(2u));
  EXPECT_EQ((std::vector<std::string>{
                "TYPMapCATUnicodeStringPVoid::erase : Error - Item_not_found",
                "TYPMapCATUnicodeStringPVoid::isLastItem : Error - Item_not_found",
                "TYPMapIntPVoid::erase : Error - Item_not_found",
                "TYPMapIntPVoid::isLastItem : Error - Item_not_found",
            }),
            errorLines());
}

// Five pairs in three buckets put at least two into one bucket, so the last pair has to be told
// from its neighbours in the bucket too. The expected order is read from a walk and not assumed
// from the order of insertion.
TEST_F(TYPMapTest, IsLastItemIsTrueOnlyForTheLastPairOfTheWalk) {
  int o[5] = {};
  TYPMapCATUnicodeStringPVoid map("m", 3);
  const char* keys[] = {"a", "b", "c", "d", "e"};
  for (int i = 0; i < 5; ++i) map.insert(keys[i], &o[i], kTagA);
  auto walk =
      iteratorWalk<TYPMapCATUnicodeStringPVoid, TYPMapCATUnicodeStringPVoidIterator, CATUnicodeString>(map);
  ASSERT_EQ(5u, walk.size());
  for (std::size_t i = 0; i < walk.size(); ++i)
    EXPECT_EQ(i + 1 == walk.size() ? 1 : 0, map.isLastItem(walk[i].first)) << walk[i].first.CastToCharPtr();

  TYPMapIntPVoid ints("m", 3);
  for (int i = 0; i < 5; ++i) ints.insert(i * 7, &o[i], kTagA);
  auto intWalk = iteratorWalk<TYPMapIntPVoid, TYPMapIntPVoidIterator, int>(ints);
  ASSERT_EQ(5u, intWalk.size());
  for (std::size_t i = 0; i < intWalk.size(); ++i)
    EXPECT_EQ(i + 1 == intWalk.size() ? 1 : 0, ints.isLastItem(static_cast<unsigned int>(intWalk[i].first)));
}

// Without a current pair the text map answers an empty key and the int map -1, so in the int map a
// pair with key -1 looks the same by its key as no pair at all.
TEST_F(TYPMapTest, NothingIsCurrentBeforeAWalk) {
  TYPMapCATUnicodeStringPVoid map("m");
  TYPMapIntPVoid ints("m");
  int p = 1;
  map.insert("K", &p, kTagA);
  ints.insert(3, &p, kTagA);
  EXPECT_EQ(CATUnicodeString(), map.getCurrentKey());
  EXPECT_EQ(nullptr, map.getCurrentObject());
  EXPECT_EQ(CATUnicodeString(), map.getCurrentObjectClassName());
  EXPECT_EQ(-1, ints.getCurrentKey());
  EXPECT_EQ(nullptr, ints.getCurrentObject());

  // A default iterator belongs to no map: it is at its end at once and next() leaves it there. The
  // int iterator then answers key 0, not the cursor's -1, so end() has to be asked before the key
  // means anything.
  TYPMapCATUnicodeStringPVoidIterator none;
  EXPECT_TRUE(none.end());
  EXPECT_EQ(CATUnicodeString(), none.getKey());
  EXPECT_EQ(nullptr, none.getObject());
  EXPECT_EQ(CATUnicodeString(), none.getObjectClassName());
  none.next();
  EXPECT_TRUE(none.end());
  TYPMapIntPVoidIterator noInts;
  EXPECT_EQ(0, noInts.getKey());
}

TEST_F(TYPMapTest, TheCursorAndTheIteratorVisitTheSamePairsInTheSameOrder) {
  // Few buckets, so that several pairs share one.
  int o[12] = {};
  TYPMapCATUnicodeStringPVoid map("m", 4);
  TYPMapIntPVoid ints("m", 4);
  for (int i = 0; i < 12; ++i) {
    CATUnicodeString key;
    key.BuildFromNum(i * 37, "key%d");
    ASSERT_NE(0, map.insert(key, &o[i], kTagA));
    ASSERT_NE(0, ints.insert(i * 5, &o[i], kTagB));
  }
  auto cursor = cursorWalk<TYPMapCATUnicodeStringPVoid, CATUnicodeString>(map);
  auto iterator =
      iteratorWalk<TYPMapCATUnicodeStringPVoid, TYPMapCATUnicodeStringPVoidIterator, CATUnicodeString>(map);
  // The count is checked apart from the equality, because two walks that both stopped too early
  // would still be equal.
  EXPECT_EQ(12u, cursor.size());
  EXPECT_EQ(cursor, iterator);
  auto intCursor = cursorWalk<TYPMapIntPVoid, int>(ints);
  EXPECT_EQ(12u, intCursor.size());
  EXPECT_EQ(intCursor, (iteratorWalk<TYPMapIntPVoid, TYPMapIntPVoidIterator, int>(ints)));

  // Past the end the cursor stays at the end.
  EXPECT_EQ(nullptr, map.nextObject());
  EXPECT_EQ(nullptr, map.nextObject());
  EXPECT_EQ(CATUnicodeString(), map.getCurrentKey());
  EXPECT_EQ(nullptr, ints.nextObject());
  EXPECT_EQ(-1, ints.getCurrentKey());

  TYPMapCATUnicodeStringPVoidIterator it = map.beginIterator();
  EXPECT_EQ(kTagA, it.getObjectClassName());
  TYPMapCATUnicodeStringPVoidIterator copy(it);
  it.next();
  EXPECT_EQ(iterator[0].first, copy.getKey());
  EXPECT_EQ(iterator[1].first, it.getKey());
}

TEST_F(TYPMapTest, AnEmptyMapHasNothingToWalk) {
  TYPMapCATUnicodeStringPVoid map("m");
  EXPECT_EQ(nullptr, map.beginObject());
  EXPECT_EQ(nullptr, map.nextObject());
  EXPECT_TRUE(map.beginIterator().end());
  TYPMapIntPVoid ints("m");
  EXPECT_TRUE(ints.beginIterator().end());
}

// Erasing the current pair drops the cursor instead of moving it on. L is still in the map, yet
// nextObject answers null, so a loop that erases as it goes must start again with beginObject or
// gather its keys first.
TEST_F(TYPMapTest, ErasingTheCurrentPairLeavesNoCursorBehind) {
  int p = 1, q = 2;
  TYPMapCATUnicodeStringPVoid map("m");
  map.insert("K", &p, kTagA);
  map.insert("L", &q, kTagA);
  map.beginObject();
  map.erase(map.getCurrentKey());
  EXPECT_EQ(CATUnicodeString(), map.getCurrentKey());
  EXPECT_EQ(nullptr, map.nextObject());
  map.beginObject();
  map.clear();
  EXPECT_EQ(nullptr, map.getCurrentObject());

  TYPMapIntPVoid ints("m");
  ints.insert(1, &p, kTagA);
  ints.beginObject();
  ints.erase(1u);
  EXPECT_EQ(-1, ints.getCurrentKey());
}

// Object a goes through clear and b through the destruction of the maps at the end of the block.
// Each object is held by both maps and owned by neither, so the test deletes it once, after the
// maps are gone.
TEST_F(TYPMapTest, ClearAndDestructionLeaveTheObjectsAlive) {
  bool deleted[2] = {false, false};
  Probe* a = new Probe{&deleted[0]};
  Probe* b = new Probe{&deleted[1]};
  {
    TYPMapCATUnicodeStringPVoid map("m");
    TYPMapIntPVoid ints("m");
    map.insert("a", a, kTagA);
    ints.insert(1, a, kTagA);
    map.clear();
    ints.clear();
    EXPECT_EQ(0, map.size());
    EXPECT_EQ(0, ints.size());
    map.insert("b", b, kTagA);
    ints.insert(2, b, kTagA);
  }
  EXPECT_FALSE(deleted[0]);
  EXPECT_FALSE(deleted[1]);
  delete a;
  delete b;
}

TEST_F(TYPMapTest, HashKeyOperationsTakeTheFirstPairOfTheHash) {
  int p = 1, q = 2;
  TYPMapCATUnicodeStringPVoid map("m");
  map.insert("abc", &p, kTagA);
  map.insert("xyz", &q, kTagA);
  // The hash of "abc", worked out in the hash test below. It is under 2^31, so the cast to int
  // keeps its value; an int argument selects by hash, a text by key.
  const int abc = static_cast<int>(193485963u);
  EXPECT_EQ(&p, map[abc]);
  // Of two pairs, exactly one is the last.
  EXPECT_EQ(1, map.isLastItem(abc) + map.isLastItem(CATUnicodeString("xyz")));
  map.erase(abc);
  EXPECT_EQ(nullptr, map["abc"]);
  EXPECT_EQ(&q, map["xyz"]);

  TYPMapIntPVoid ints("m");
  ints.insert(5, &p, kTagA);
  EXPECT_EQ(&p, ints[5u]);
  EXPECT_EQ(nullptr, ints[6u]);
}

// The hash of a map's own name starts at 5381 and takes in each byte as hash * 33 + byte. For
// "abc": 5381 * 33 + 97 = 177670, then * 33 + 98 = 5863208, then * 33 + 99 = 193485963. An empty
// name leaves 5381.
TEST_F(TYPMapTest, TheNameHashIsDjb2OverSignedBytes) {
  EXPECT_EQ(5381u, TYPMapCATUnicodeStringPVoid("").get_hash_key());
  EXPECT_EQ(193485963u, TYPMapCATUnicodeStringPVoid("abc").get_hash_key());
  EXPECT_EQ(193485963u, TYPMapIntPVoid("abc").get_hash_key());
  // "é" is byte 0xE9 in the code page: it adds -23.
  CATUnicodeString accented;
  accented.BuildFromUTF8("\xC3\xA9", 2);
  // Read as signed, 0xE9 is 233 - 256 = -23, which gives 177573 - 23 = 177550; read as unsigned it
  // would give 177806.
  EXPECT_EQ(5381u * 33u - 23u, TYPMapCATUnicodeStringPVoid(accented).get_hash_key());
  EXPECT_EQ(CATUnicodeString("abc"), TYPMapCATUnicodeStringPVoid("abc").get_key());
}

// The hash runs eight, then four bytes a step: every length, signed bytes and a zero byte
// must give what one byte a step gives.
TEST_F(TYPMapTest, TheHashOfLongerNamesStepByStep) {
  std::string name;
  for (int length = 0; length <= 27; ++length) {
    for (const std::string& tail : {std::string(), std::string("\xE9\x80"), std::string("a\0bc", 4)}) {
      std::string bytes = name + tail;
      CATUnicodeString text(bytes.data(), bytes.size());
      uint32_t expected = 5381;
      for (char c : bytes) {
        if (!c) break;
        // The way through signed char gives bytes from 0x80 up a negative value whether or not
        // plain char is signed, and the unsigned sum wraps modulo 2^32 with no undefined overflow.
        expected = expected * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
      }
      EXPECT_EQ(expected, TYPMapCATUnicodeStringPVoid(text).get_hash_key()) << bytes;
    }
    name += static_cast<char>('A' + length);
  }
}

TEST_F(TYPMapTest, ACopyHoldsTheSameEntriesInATableOfItsOwn) {
  int o[6] = {};
  TYPMapCATUnicodeStringPVoid map("m", 4);
  TYPMapIntPVoid ints("n", 4);
  for (int i = 0; i < 6; ++i) {
    CATUnicodeString key;
    key.BuildFromNum(i, "k%d");
    map.insert(key, &o[i], i % 2 ? kTagA : kTagB);
    ints.insert(i, &o[i], kTagA);
  }
  // Gives the source a current pair; the copy must still start without one, as the cursor is not
  // copied.
  map.beginObject();
  TYPMapCATUnicodeStringPVoid* copy = new TYPMapCATUnicodeStringPVoid(map);
  const TYPMapIntPVoid& constInts = ints;
  TYPMapIntPVoid* intCopy = new TYPMapIntPVoid(constInts);
  EXPECT_EQ(CATUnicodeString("m"), copy->get_key());
  EXPECT_EQ(map.get_hash_key(), copy->get_hash_key());
  EXPECT_NE(map.get_map(), copy->get_map());
  EXPECT_EQ(CATUnicodeString(), copy->getCurrentKey());
  EXPECT_EQ((cursorWalk<TYPMapCATUnicodeStringPVoid, CATUnicodeString>(map)),
            (cursorWalk<TYPMapCATUnicodeStringPVoid, CATUnicodeString>(*copy)));
  EXPECT_EQ(&o[1], copy->find("k1", kTagA));
  EXPECT_EQ((cursorWalk<TYPMapIntPVoid, int>(ints)), (cursorWalk<TYPMapIntPVoid, int>(*intCopy)));

  copy->clear();
  delete copy;
  delete intCopy;
  EXPECT_EQ(6, map.size());
  EXPECT_EQ(&o[4], map.find("k4", kTagB));
  EXPECT_EQ(&o[5], ints.find(5, kTagA));
}

// Pairs erased, refused and inserted again in turns, with room reserved or
// not, leave a map that answers and walks as one filled with what is left.
TEST_F(TYPMapTest, PairsComingAndGoingLeaveTheMapOfWhatIsLeft) {
  int o[64] = {};
  auto keyOf = [](int i) {
    CATUnicodeString key;
    key.BuildFromNum(i, "key%d");
    return key;
  };
  struct Case {
    int reserved;  // before the first insert, -1 for none
    int count;
    int erasedEvery;
  };
  // Room is left unreserved, or reserved for just the count, too few or too many. With {-1, 40,
  // 3}, 40 pairs go in, the 14 multiples of 3 from 0 to 39 go out and the 7 multiples of 6 come
  // back, which leaves 33.
  for (const Case c : {Case{-1, 1, 1}, Case{-1, 40, 3}, Case{40, 40, 2}, Case{5, 64, 4}, Case{100, 7, 1}}) {
    TYPMapCATUnicodeStringPVoid map("m", 4);
    if (c.reserved >= 0) map.reservePairs(c.reserved);
    for (int i = 0; i < c.count; ++i) EXPECT_NE(0, map.insert(keyOf(i), &o[i], kTagA)) << i;
    EXPECT_EQ(0, map.insertAbsent(keyOf(0), &o[1], kTagB));  // refused: its room serves again
    for (int i = 0; i < c.count; i += c.erasedEvery) map.erase(keyOf(i));
    map.reservePairs(c.count);
    // Every second erased key comes back, now with the other tag, which the map accepts only
    // because the key was erased first.
    for (int i = 0; i < c.count; i += 2 * c.erasedEvery)
      EXPECT_NE(0, map.insertAbsent(keyOf(i), &o[i], kTagB));
    TYPMapCATUnicodeStringPVoid expected("m", 4);
    for (int i = 0; i < c.count; ++i)
      if (i % c.erasedEvery) expected.insert(keyOf(i), &o[i], kTagA);
    for (int i = 0; i < c.count; i += 2 * c.erasedEvery) expected.insert(keyOf(i), &o[i], kTagB);
    EXPECT_EQ(expected.size(), map.size()) << c.count;
    TYPMapCATUnicodeStringPVoid copy(map);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(expected.find(keyOf(i), kNoTag), map.find(keyOf(i), kNoTag)) << c.count << " " << i;
      EXPECT_EQ(expected.find(keyOf(i), kNoTag), copy.find(keyOf(i), kNoTag)) << c.count << " " << i;
    }
    std::vector<void*> objects, inCopy;
    for (TYPMapCATUnicodeStringPVoidIterator it = map.beginIterator(); !it.end(); it.next())
      objects.push_back(it.getObject());
    for (TYPMapCATUnicodeStringPVoidIterator it = copy.beginIterator(); !it.end(); it.next())
      inCopy.push_back(it.getObject());
    EXPECT_EQ(objects, inCopy) << c.count;
    map.clear();
    EXPECT_EQ(0, map.size());
    EXPECT_NE(0, map.insert(keyOf(1), &o[1], kTagA));
    EXPECT_EQ(&o[1], map.find(keyOf(1), kTagA));
  }
}

// Keys 1 and 11 share one of the ten buckets and key 2 takes another. Two buckets are in use, so 8
// are left, and the second pair in the shared bucket makes 1 collision.
TEST_F(TYPMapTest, DisplayInfosCountsEmptyBucketsAndCollisions) {
  int p = 1;
  TYPMapIntPVoid ints("m", 10);
  ints.insert(1, &p, kTagA);
  ints.insert(11, &p, kTagA);
  ints.insert(2, &p, kTagA);
  testing::internal::CaptureStdout();
  ints.displayInfos();
  EXPECT_EQ("TYPMapIntPVoid::displayInfos....\nbucket max->10\nbucket left->8\nCollision->1\n",
            testing::internal::GetCapturedStdout());

  TYPMapCATUnicodeStringPVoid map("m", 5);
  testing::internal::CaptureStdout();
  map.displayInfos();
  EXPECT_EQ("TYPMapCATUnicodeStringPVoid::displayInfos....\nbucket max->5\nbucket left->5\nCollision->0\n",
            testing::internal::GetCapturedStdout());
}

}  // namespace
