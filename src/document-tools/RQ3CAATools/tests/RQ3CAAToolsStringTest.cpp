// The byte string, its searches and the growable vector.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsString.h"
#include "RQ3CAAToolsVector.h"
#include "links/RQ3CAAToolsBoyerMoore.h"

namespace {

// As an upper bound or a backward start it means the end of the text; as a forward start it lies
// past the end and finds nothing.
const unsigned int kAll = 0xFFFFFFFFu;

// Passes the length explicitly, so zero bytes inside the text are kept instead of ending it.
RQ3CAAToolsString bytes(const std::string& s) {
  return RQ3CAAToolsString(s.data(), static_cast<int>(s.size()));
}

std::string text(const RQ3CAAToolsString& s) {
  std::string out;
  for (unsigned int i = 0; i < s.size(); ++i) out += s[i];
  return out;
}

// Takes ownership of a string returned on the heap, so the pointer must not be used after the
// call.
std::string owned(RQ3CAAToolsString* s) {
  std::string out = text(*s);
  delete s;
  return out;
}

// The searches by their definition, for comparison.
int bruteForward(const std::string& t, const std::string& x, uint64_t from, uint64_t to, uint64_t stride) {
  // A stride is the number of bytes skipped between two compared ones, so stride 2 gives step 3.
  // The 64-bit type keeps the sums below from wrapping when a bound is 0xFFFFFFFF.
  const uint64_t step = stride + 1, m = x.size();
  if (t.empty() || m == 0) return -1;
  const uint64_t last = to >= t.size() ? t.size() - 1 : to;
  // The span counts the skipped bytes after the last compared one. With m = 3, step 3 and p = 9 it
  // ends at 9 + 9 - 1 = 17, so a last position of 16 ends the search.
  for (uint64_t p = from; p + m * step - 1 <= last; p += step) {
    bool all = true;
    for (uint64_t j = 0; j < m && all; ++j) all = t[p + j * step] == x[j];
    if (all) return static_cast<int>(p);
  }
  return -1;
}

int bruteBackward(const std::string& t, const std::string& x, uint64_t from, uint64_t lowest,
                  uint64_t stride) {
  // Signed, because the window's start can fall below zero on the way down.
  const int64_t step = static_cast<int64_t>(stride) + 1, m = static_cast<int64_t>(x.size());
  // The trailing skipped bytes count here too: "A..B..C" has 7 bytes but ABC at stride 2 needs 9,
  // so the result is -1 although the compared positions 0, 3 and 6 exist.
  if (t.empty() || m == 0 || m * step > static_cast<int64_t>(t.size())) return -1;
  for (int64_t e = from >= t.size() ? static_cast<int64_t>(t.size()) - 1 : static_cast<int64_t>(from);;
       e -= step) {
    // e is the window's last compared byte and w its first. The lower bound applies to w, so a
    // match may not begin below it.
    const int64_t w = e - (m - 1) * step;
    if (w < 0 || w < static_cast<int64_t>(lowest)) return -1;
    bool all = true;
    for (int64_t j = 0; j < m && all; ++j)
      all = t[static_cast<size_t>(w + j * step)] == x[static_cast<size_t>(j)];
    if (all) return static_cast<int>(w);
  }
}

int boyerMooreForward(const std::string& t, const std::string& x, unsigned int from, unsigned int to,
                      unsigned int stride) {
  // The search gets raw pointers into these vectors, so they must stay alive until it returns.
  const std::vector<uint64_t> gs = rq3links::goodSuffixTable(x), bc = rq3links::badCharacterTable(x);
  return bytes(t).indexOf(bytes(x), gs.data(), bc.data(), from, to, stride);
}

int boyerMooreBackward(const std::string& t, const std::string& x, unsigned int from, unsigned int lowest,
                       unsigned int stride) {
  // The backward search needs its own tables, built from the pattern's front; the forward ones
  // would give wrong shifts.
  const std::vector<uint64_t> gs = rq3links::backwardGoodSuffixTable(x),
                              bc = rq3links::backwardBadCharacterTable(x);
  return bytes(t).lastIndexOf(bytes(x), gs.data(), bc.data(), from, lowest, stride);
}

}  // namespace

TEST(RQ3CAAToolsStringTest, KeepsZeroBytesAndReadsZeroPastItsEnd) {
  const std::string withZeros("a\0b\0", 4);
  RQ3CAAToolsString s = bytes(withZeros);
  RQ3CAAToolsString copy(s);
  RQ3CAAToolsString assigned;
  assigned = s;
  RQ3CAAToolsString& self = assigned;
  // Self-assignment through a reference: the string must not free its buffer before copying from
  // it.
  assigned = self;
  for (const RQ3CAAToolsString* each : {&s, &copy, &assigned}) EXPECT_EQ(text(*each), withZeros);
  EXPECT_EQ(s[4], 0);
  EXPECT_EQ(s[kAll], 0);
  EXPECT_TRUE(s == copy);
  // Gives 0 although the lengths are 4 and 1, because both strings read as "a" followed by a zero
  // byte and the bytes behind that do not count.
  EXPECT_EQ(s.compare(bytes("a")), 0);
  EXPECT_TRUE(RQ3CAAToolsString() == bytes(""));

  char* raw = s.get_string();
  // The returned buffer holds the 4 bytes plus a terminating zero, hence the 5, and the caller
  // must release it with delete[].
  EXPECT_EQ(std::string(raw, 5), withZeros + std::string(1, '\0'));
  delete[] raw;

  // The adopting constructor holds exactly the buffer it takes over.
  char* buffer = new char[3]{'x', 'y', 'z'};
  RQ3CAAToolsString adopted(3, buffer);
  EXPECT_EQ(text(adopted), "xyz");
  // The buffer has no terminator, so this zero has to come from the bounds check, not from memory.
  EXPECT_EQ(adopted[3], 0);
}

TEST(RQ3CAAToolsStringTest, SearchesOnTheirBoundaries) {
  // 18 bytes, with A at 0 and 9, B at 3 and 12, C at 6 and 15.
  const RQ3CAAToolsString t = bytes("A..B..C..A..B..C..");
  const RQ3CAAToolsString abc = bytes("ABC");
  // Stride 2: the pattern's bytes stand three apart, and only positions from, from + 3, ... are tried.
  EXPECT_EQ(t.indexOf(abc, 0, kAll, 2), 0);
  // Starting at 1 tries 1, 4, 7 and so on, which are dots, so neither match is seen.
  EXPECT_EQ(t.indexOf(abc, 1, kAll, 2), -1);
  EXPECT_EQ(t.indexOf(abc, 3, kAll, 2), 9);
  // The whole span, stride bytes after the last compared one included, must fit the range.
  EXPECT_EQ(t.indexOf(abc, 9, 16, 2), -1);
  // The match at 9 spans 9 bytes, so its last position is 17 and an upper bound of 16 is one too
  // small.
  EXPECT_EQ(t.indexOf(abc, 9, 17, 2), 9);
  EXPECT_EQ(t.indexOf(abc, 9, 1000, 2), 9);
  EXPECT_EQ(t.indexOf(abc, kAll, kAll, 2), -1);
  EXPECT_EQ(t.indexOf(RQ3CAAToolsString(), 0, kAll, 0), -1);
  EXPECT_EQ(RQ3CAAToolsString().indexOf(abc, 0, kAll, 0), -1);

  // A text shorter than the pattern's span gives -1 in every search.
  const RQ3CAAToolsString shortText = bytes("A..B..C");
  EXPECT_EQ(shortText.indexOf(abc, 0, kAll, 2), -1);
  EXPECT_EQ(boyerMooreForward("A..B..C", "ABC", 0, kAll, 2), -1);
  EXPECT_EQ(boyerMooreBackward("A..B..C", "ABC", kAll, 0, 2), -1);
  EXPECT_EQ(bytes("AB").lastIndexOf(abc, kAll), -1);

  const RQ3CAAToolsString abab = bytes("abXab");
  EXPECT_EQ(abab.lastIndexOf(bytes("ab"), kAll), 3);
  // The start limits the pattern's last byte. The match at 3 ends at 4 and is therefore out of
  // reach, which leaves the one at 0.
  EXPECT_EQ(abab.lastIndexOf(bytes("ab"), 3), 0);
  EXPECT_EQ(abab.lastIndexOf(bytes("ab"), 0), -1);  // from < m - 1
  EXPECT_EQ(abab.lastIndexOf(bytes("ab"), 5), -1);  // from >= size
}

TEST(RQ3CAAToolsStringTest, BoyerMooreFindsWhatThePlainSearchFinds) {
  // Small alphabets make many partial matches, where wrong shifts would show.
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::string t(random() % 60, 'a'), x(1 + random() % 5, 'a');
    for (char& c : t) c = static_cast<char>('a' + random() % 3);
    for (char& c : x) c = static_cast<char>('a' + random() % 3);
    const unsigned int stride = random() % 3;
    // An empty text needs its own branch, since taking a remainder by zero is undefined.
    const unsigned int from = t.empty() ? 0 : random() % t.size();
    // One round in four searches to the end. The others draw 0 to 69 while texts have at most 59
    // bytes, so bounds past the end and below the start occur too.
    const unsigned int to = random() % 4 == 0 ? kAll : random() % 70;
    SCOPED_TRACE(t + " / " + x + " stride " + std::to_string(stride) + " from " + std::to_string(from) +
                 " to " + std::to_string(to));
    EXPECT_EQ(boyerMooreForward(t, x, from, to, stride), bruteForward(t, x, from, to, stride));
    EXPECT_EQ(bytes(t).indexOf(bytes(x), from, to, stride), bruteForward(t, x, from, to, stride));
    // The bounds swap roles: the search starts at the upper one and runs down to the lower.
    EXPECT_EQ(boyerMooreBackward(t, x, to, from, stride), bruteBackward(t, x, to, from, stride));
    // The plain backward search has no stride, and from past the end finds nothing.
    if (stride == 0 && (to < t.size() || to == kAll)) {
      EXPECT_EQ(bytes(t).lastIndexOf(bytes(x), to), bruteBackward(t, x, to, 0, 0));
    }
  }
}

TEST(RQ3CAAToolsStringTest, BoyerMooreTablesOfTheScannersPatterns) {
  // A mismatch on the last byte shifts by 1. No ending of this pattern occurs again within it, so
  // the other entries are its full length of 9.
  EXPECT_EQ(rq3links::goodSuffixTable("_CntrName"), (std::vector<uint64_t>{9, 9, 9, 9, 9, 9, 9, 9, 1}));
  std::vector<uint64_t> dassault(17, 17);
  // After the final S has matched and the E before it has not, the next S with a different byte in
  // front is at 11, so the shift is 16 - 11 = 5.
  dassault[15] = 5;
  dassault[16] = 1;
  EXPECT_EQ(rq3links::goodSuffixTable("DASSAULT-SYSTEMES"), dassault);
  std::vector<uint64_t> cnext(10, 10);
  // Mirror image of the forward table: the backward comparison begins at the first byte, so the
  // shift of 1 is in entry 0.
  cnext[0] = 1;
  EXPECT_EQ(rq3links::backwardGoodSuffixTable("CNEXTINFOS"), cnext);

  // The pattern's last byte has 0 in the forward table, absent bytes m.
  const std::vector<uint64_t> bc = rq3links::badCharacterTable("abca");
  EXPECT_EQ(bc['a'], 0u);
  // Distance from the byte's last occurrence to the pattern's end: b is at 1 and the end at 3,
  // giving 2. The backward table measures from the front, so c at 2 also gives 2.
  EXPECT_EQ(bc['b'], 2u);
  EXPECT_EQ(bc['z'], 4u);
  const std::vector<uint64_t> back = rq3links::backwardBadCharacterTable("abca");
  EXPECT_EQ(back['a'], 0u);
  EXPECT_EQ(back['c'], 2u);
  EXPECT_EQ(back['z'], 4u);
}

TEST(RQ3CAAToolsStringTest, TablesThatDoNotAdvanceCannotStallASearch) {
  // 256 entries, one per byte value, so the same array can stand in for either table.
  const std::vector<uint64_t> zeros(256, 0);
  const RQ3CAAToolsString t = bytes("xxxxxxxxab");
  EXPECT_EQ(t.indexOf(bytes("ab"), zeros.data(), zeros.data(), 0, kAll, 0), 8);
  EXPECT_EQ(t.lastIndexOf(bytes("xa"), zeros.data(), zeros.data(), kAll, 0, 0), 7);
  // Entries are read as their low 32 bits, signed: all bits set is -1, not a huge shift.
  const std::vector<uint64_t> minusOne(256, 0xFFFFFFFFFFFFFFFFull);
  EXPECT_EQ(t.indexOf(bytes("ab"), minusOne.data(), minusOne.data(), 0, kAll, 0), 8);
  // A stride keeps the tables (without one the C library searches).
  const RQ3CAAToolsString spread = bytes("x.x.x.x.x.x.x.x.a.b.");
  EXPECT_EQ(spread.indexOf(bytes("ab"), zeros.data(), zeros.data(), 0, kAll, 1), 16);
  EXPECT_EQ(spread.indexOf(bytes("ab"), minusOne.data(), minusOne.data(), 0, kAll, 1), 16);
}

TEST(RQ3CAAToolsStringTest, SubStringReplaceAllAndCommonPrefix) {
  // Both bounds are inclusive, and a byte is taken only if its whole step fits. In "abcde" with
  // stride 1 the e at 4 would need position 5 as well, so only a and c are taken. In "abcdefg"
  // from 1 with stride 2, b covers 1 to 3 and e covers 4 to 6.
  struct Cut {
    std::string text;
    unsigned int from, to, stride;
    std::string expected;
  } cuts[] = {
      {"abcde", 0, 4, 1, "ac"},  // a last partial step takes nothing
      {"abcde", 3, 2, 0, ""},    {"abcde", 0, kAll, 0, "abcde"},
      {"abcde", 5, kAll, 0, ""}, {"abcdefg", 1, 100, 2, "be"},
  };
  for (const Cut& c : cuts)
    EXPECT_EQ(owned(bytes(c.text).subString(c.from, c.to, c.stride)), c.expected) << c.text;

  // Matches are replaced from left to right without overlap, so "aaa" becomes "ba". An empty
  // pattern changes nothing. The literal with \x01 is split because the following a would
  // otherwise be read as another hex digit.
  struct Replace {
    std::string text, pattern, replacement, expected;
  } replaces[] = {
      {"aaa", "aa", "b", "ba"},
      {"xaxbx", "x", "", "ab"},
      {"abc", "", "z", "abc"},
      {"abc", "q", "z", "abc"},
      {std::string("\x3B\x01"
                   "a\x3B\x01",
                   5),
       std::string("\x3B\x01", 2), "", "a"},
      {"ab", "ab", "longer", "longer"},
  };
  for (const Replace& r : replaces) {
    RQ3CAAToolsString s = bytes(r.text);
    s.replaceAll(bytes(r.pattern), bytes(r.replacement));
    EXPECT_EQ(text(s), r.expected) << r.text;
  }

  EXPECT_EQ(bytes("abc").indexOfFirstDifferentChar(bytes("abd")), 2);
  // When one string is the beginning of the other, the result is the shorter length.
  EXPECT_EQ(bytes("ab").indexOfFirstDifferentChar(bytes("abc")), 2);
  EXPECT_EQ(RQ3CAAToolsString().indexOfFirstDifferentChar(bytes("abc")), 0);

  RQ3CAAToolsString* joined = new RQ3CAAToolsString(bytes("ab"));
  RQ3CAAToolsString::concat(joined, bytes(std::string("\0c", 2)));
  EXPECT_EQ(owned(joined), std::string("ab\0c", 4));

  // UTF-8 comes back in the host's 8-bit form (Windows-1252 here).
  EXPECT_EQ(owned(bytes("M\xC3\xBCller").fromUTF8toUCS2()), "M\xFCller");
}

TEST(RQ3CAAToolsStringTest, VectorGrowsAndShrinksByHundredSlots) {
  RQ3CAAToolsVector<int> numbers;
  EXPECT_EQ(numbers.size(), 0);
  EXPECT_EQ(numbers.capacity(), 100);
  // The 101st element forces the growth to 200; the elements on either side of that border are
  // checked below.
  for (int i = 0; i < 150; ++i) numbers.add(i);
  EXPECT_EQ(numbers.capacity(), 200);
  EXPECT_EQ(numbers[99], 99);
  EXPECT_EQ(numbers[100], 100);

  RQ3CAAToolsVector<RQ3CAAToolsString> names;
  for (int i = 0; i < 150; ++i) names.add(bytes(std::to_string(i)));
  // An index outside the vector returns 1 and changes nothing, while a successful removal returns
  // 0.
  EXPECT_EQ(names.remove(150), 1);
  EXPECT_EQ(names.remove(-1), 1);
  EXPECT_EQ(names.size(), 150);
  EXPECT_EQ(names.remove(3), 0);
  EXPECT_EQ(names.size(), 149);
  EXPECT_EQ(names.capacity(), 200);
  // Later elements move down by one, so index 3 now holds "4" and the last index, 148, holds
  // "149".
  EXPECT_EQ(text(names[3]), "4");
  EXPECT_EQ(text(names[148]), "149");
  for (int i = 0; i < 60; ++i) names.remove(0);
  EXPECT_EQ(names.capacity(), 100);  // the smallest multiple of 100 that holds 89

  RQ3CAAToolsVector<RQ3CAAToolsString> copy(names);
  RQ3CAAToolsVector<RQ3CAAToolsString>& same = copy;
  copy = same;
  EXPECT_EQ(copy.size(), 89);
  EXPECT_EQ(text(copy[0]), text(names[0]));

  RQ3CAAToolsVector<int*> pointers;
  // Sets exactly the requested capacity; it is not rounded up to 100.
  pointers.reset(3);
  EXPECT_EQ(pointers.size(), 0);
  EXPECT_EQ(pointers.capacity(), 3);
}

TEST(RQ3CAAToolsStringTest, CountsInEitherByteOrder) {
  RQ3CAAToolsCommon tools;
  // The expected order is the one that gives the smaller count, and a tie counts as big-endian.
  // The bytes 80 00 00 00 are 128 in little-endian order but 0x80000000 in the other, so the
  // comparison has to be unsigned.
  struct Order {
    std::string bytes;
    unsigned int little;
  } orders[] = {
      {std::string("\x02\x00\x00\x00", 4), 1},
      {std::string("\x00\x00\x00\x02", 4), 0},
      {std::string("\x00\x00\x00\x00", 4), 0},
      {std::string("\x80\x00\x00\x00", 4), 1},
  };
  for (const Order& o : orders) {
    RQ3CAAToolsString data = bytes(o.bytes);
    EXPECT_EQ(tools.isLittleEndian(&data, 0), o.little);
  }

  RQ3CAAToolsString data = bytes("\x34xx\x12\xFF\xFF\xFF\xFF");
  // Two bytes with two skipped between them are read from 0 and 3, giving 0x34 and 0x12. The
  // fourth argument makes the first one the low byte.
  EXPECT_EQ(tools.getInt(&data, 0, 2, 1, 2), 0x1234);
  EXPECT_EQ(tools.getInt(&data, 0, 2, 0, 2), 0x3412);
  // More than four bytes do not fit the result, so a count of 5 gives 0.
  EXPECT_EQ(tools.getInt(&data, 0, 5, 1, 2), 0);
  EXPECT_EQ(tools.getInt(&data, 4, 4, 1, 0), -1);
  // A single 0xFF stays 255; the sign appears only when four bytes fill the int, as in the line
  // above.
  EXPECT_EQ(tools.getInt(&data, 4, 1, 0, 9), 0xFF);
  // Past the end the bytes read as 0, whatever the position or stride.
  EXPECT_EQ(tools.getInt(&data, 6, 4, 1, 0), 0xFFFF);
  // Position plus step exceeds 32 bits here, so a sum that wrapped must not lead back into the
  // data.
  EXPECT_EQ(tools.getInt(&data, 0xFFFFFFF0u, 4, 1, 0x7FFFFFFF), 0);
  EXPECT_EQ(tools.isLittleEndian(&data, -5), 0u);

  // Starts at 7 so that the cases expecting 0 prove that the result was written.
  int value = 7;
  struct Number {
    // Leading blanks and a sign are accepted, and reading stops at the first other character. Text
    // without a number still returns 0 and stores 0, and a number too large is held at the largest
    // int.
    std::string text;
    int value;
  } numbers[] = {{"19", 19}, {"  -4x", -4}, {"+12/", 12}, {"", 0}, {"abc", 0}, {"99999999999", 2147483647}};
  for (const Number& n : numbers) {
    RQ3CAAToolsString s = bytes(n.text);
    EXPECT_EQ(tools.stringToInt(&s, &value), 0);
    EXPECT_EQ(value, n.value) << n.text;
  }
  EXPECT_EQ(tools.stringToInt(nullptr, &value), -1);
}
