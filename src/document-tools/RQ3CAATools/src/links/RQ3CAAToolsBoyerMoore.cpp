/*
 * Computes the shift tables that let a Boyer-Moore search move its pattern by several bytes after
 * a mismatch. Pattern builds all four from the same bytes when it is constructed, and its find and
 * findLast pass them on with each search. The backward pair comes from running the forward
 * builders on the reversed pattern, so a change to a forward builder alters both directions.
 */
#include "RQ3CAAToolsBoyerMoore.h"

#include <algorithm>

namespace rq3links {

std::vector<uint64_t> badCharacterTable(const std::string& pattern) {
  const size_t m = pattern.size();
  std::vector<uint64_t> table(256, m);
  // Later positions overwrite earlier ones, so the last occurrence counts: in "abca", a ends at 0,
  // b at 2 and c at 1.
  for (size_t i = 0; i < m; ++i) table[static_cast<unsigned char>(pattern[i])] = m - 1 - i;
  return table;
}

std::vector<uint64_t> goodSuffixTable(const std::string& x) {
  const int m = static_cast<int>(x.size());
  std::vector<uint64_t> shifts(x.size(), x.size());
  if (m == 0) return shifts;
  // suffix[i]: the length of the longest suffix of x that ends at i.
  std::vector<int> suffix(x.size());
  suffix[m - 1] = m;
  int g = m - 1;
  int f = m - 1;
  for (int i = m - 2; i >= 0; --i) {
    // Inside the stretch already matched, a shorter known length is reused instead of comparing
    // bytes again.
    if (i > g && suffix[i + m - 1 - f] < i - g) {
      suffix[i] = suffix[i + m - 1 - f];
    } else {
      if (i < g) g = i;
      f = i;
      while (g >= 0 && x[g] == x[g + m - 1 - f]) --g;
      suffix[i] = f - g;
    }
  }
  int j = 0;
  for (int i = m - 1; i >= 0; --i)
    if (suffix[i] == i + 1)
      for (; j < m - 1 - i; ++j)
        if (shifts[j] == static_cast<uint64_t>(m)) shifts[j] = m - 1 - i;
  // Must run last and with rising i: the shifts get smaller, so the smallest one that fits an
  // entry is the one that stays.
  for (int i = 0; i <= m - 2; ++i) shifts[m - 1 - suffix[i]] = m - 1 - i;
  return shifts;
}

std::vector<uint64_t> backwardBadCharacterTable(const std::string& pattern) {
  return badCharacterTable(std::string(pattern.rbegin(), pattern.rend()));
}

std::vector<uint64_t> backwardGoodSuffixTable(const std::string& pattern) {
  std::vector<uint64_t> reversed = goodSuffixTable(std::string(pattern.rbegin(), pattern.rend()));
  std::reverse(reversed.begin(), reversed.end());
  return reversed;
}

Pattern::Pattern(const std::string& bytes)
    : _text(bytes.data(), static_cast<int>(bytes.size())),
      _goodSuffix(goodSuffixTable(bytes)),
      _badCharacter(badCharacterTable(bytes)),
      _backGoodSuffix(backwardGoodSuffixTable(bytes)),
      _backBadCharacter(backwardBadCharacterTable(bytes)) {}

}  // namespace rq3links
