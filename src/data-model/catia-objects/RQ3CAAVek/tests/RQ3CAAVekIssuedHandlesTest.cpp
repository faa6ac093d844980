// The table of issued handles: exact texts of any length, a new entry
// replacing one, a null component taking the text out, and the same answers
// as a plain map through growth and removals in the middle of probe runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "RQ3CAAVekIssuedHandles.h"

namespace {

VekComponent* component(uintptr_t n) { return reinterpret_cast<VekComponent*>(n * 16); }

TEST(RQ3CAAVekIssuedHandlesTest, TextsAreComparedExactlyWhateverTheirLength) {
  struct Case {
    const char* what;
    std::string text;
    std::string other;  // never entered: must not find the entry
  };
  const Case cases[] = {
      {"empty", "", std::string(1, '\0')},
      {"a handle", "00005649BEC4D540", "00005649bec4d540"},
      {"a shorter one", "0x1000", "0x10000"},
      {"a zero inside", std::string("ab\0cd", 5), "ab"},
      {"sixteen bytes", "0123456789ABCDEF", "0123456789ABCDE"},
      {"seventeen bytes", "0123456789ABCDEF0", "0123456789ABCDEF"},
      {"a long text", std::string(40, 'x'), std::string(39, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RQ3CAAVekIssuedHandles table;
    table.put(c.text, component(1));
    EXPECT_EQ(table.find(c.text), component(1));
    EXPECT_EQ(table.find(c.other), nullptr);
    table.put(c.text, component(2));  // the latest one stands
    EXPECT_EQ(table.find(c.text), component(2));
    EXPECT_EQ(table.size(), 1u);
    table.prefetch(c.text);
    table.put(c.text, nullptr);
    EXPECT_EQ(table.find(c.text), nullptr);
    EXPECT_EQ(table.size(), 0u);
    table.put(c.text, component(3));
    table.clear();
    EXPECT_EQ(table.find(c.text), nullptr);
  }
}

TEST(RQ3CAAVekIssuedHandlesTest, AnswersAsAMapThroughGrowthAndRemovals) {
  // Handle-like texts close together (as a model's addresses are), entered,
  // replaced and taken out in a fixed pseudo-random order.
  auto text = [](uint64_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string t(16, '0');
    uint64_t value = 0x00005649BEC40000ULL + n * 0x48;
    for (size_t i = 16; i-- > 0; value >>= 4) t[i] = digits[value & 15];
    return t;
  };
  RQ3CAAVekIssuedHandles table;
  std::map<std::string, VekComponent*> expected;
  uint64_t state = 12345;
  for (int step = 0; step < 60000; ++step) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const uint64_t n = (state >> 33) % 5000;
    const bool remove = (state >> 20) % 4 == 0;
    VekComponent* value = remove ? nullptr : component(step + 1);
    table.put(text(n), value);
    if (value)
      expected[text(n)] = value;
    else
      expected.erase(text(n));
  }
  EXPECT_EQ(table.size(), expected.size());
  for (uint64_t n = 0; n < 5000; ++n) {
    const auto found = expected.find(text(n));
    EXPECT_EQ(table.find(text(n)), found == expected.end() ? nullptr : found->second) << text(n);
  }
}

}  // namespace
