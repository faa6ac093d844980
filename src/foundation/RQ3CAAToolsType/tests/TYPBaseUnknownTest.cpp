/*
 * Tests the registry of live instances behind TYPBaseUnknown by reading the lines it writes to the
 * memory log. Each listing starts with two numbers, the instances alive now and the total ever
 * registered, and the tests compare them before and after maps are created or deleted. The memory
 * option decides whether new objects are counted and whether a listing is written at all, so the
 * order of setMemoryOption, construction and listing matters.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "TYPBaseUnknown.h"
#include "TYPLogFixture.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPMapIntPVoid.h"

namespace {

// Starts the lines that the registry writes itself; lines from the instances start with their
// class name.
const std::string kContext = "TYPBaseUnknown::printExistingInstancesInfo";

std::string pointer(const void* p) {
  char text[32];
  // Uses %p as the log does, so the texts match whatever form the platform gives to addresses.
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

bool startsWith(const std::string& s, const std::string& prefix) {
  // A text shorter than the prefix simply compares unequal, as compare cuts the range to what is
  // there.
  return s.compare(0, prefix.size(), prefix) == 0;
}

class TYPBaseUnknownTest : public TYPLogTest {
 protected:
  // Lists the registry and answers the lines it wrote.
  std::vector<std::string> listing() {
    // Remembers how many lines existed, so only those added by this listing are returned.
    std::size_t before = memoryLines().size();
    TYPBaseUnknown::printExistingInstancesInfo();
    std::vector<std::string> all = memoryLines();
    return std::vector<std::string>(all.begin() + static_cast<long>(before), all.end());
  }
  // The counts of the listing's first line.
  static void counts(const std::vector<std::string>& lines, int& existing, unsigned& from) {
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(2, std::sscanf(lines[0].c_str(),
                             "TYPBaseUnknown::printExistingInstancesInfo : EXISTING : %d / FROM : %u",
                             &existing, &from))
        << lines[0];
  }
  static bool contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
};

TEST_F(TYPBaseUnknownTest, WithTheMemoryOptionOffNothingIsCountedOrListed) {
  openLogs();
  int existing = 0;
  unsigned from = 0;
  counts(listing(), existing, from);

  // The map, its pair and the holder all live and die while the option is off, so neither number
  // may move.
  setMemoryOption(false);
  {
    TYPMapCATUnicodeStringPVoid map("m");
    int p = 1;
    map.insert("K", &p, CATUnicodeString("int"));
    EXPECT_TRUE(listing().empty());
  }
  setMemoryOption(true);
  int existingAfter = 0;
  unsigned fromAfter = 0;
  counts(listing(), existingAfter, fromAfter);
  EXPECT_EQ(existing, existingAfter);
  EXPECT_EQ(from, fromAfter);
}

TEST_F(TYPBaseUnknownTest, InstancesAreNumberedAndListedWhileTheyLive) {
  openLogs();
  int existing = -1;
  unsigned from = 0;
  counts(listing(), existing, from);
  // The variable started at -1, so a 0 shows that the line was really read.
  EXPECT_EQ(0, existing);

  TYPMapIntPVoid* first = new TYPMapIntPVoid("first");
  TYPMapIntPVoid* second = new TYPMapIntPVoid("second");
  std::vector<std::string> both = listing();
  // Identifiers continue from the total so far: if 4 were registered before, the first map is 5
  // and the second 6.
  EXPECT_TRUE(contains(both, "TYPMapIntPVoid : identifier -> " + std::to_string(from + 1) + " / address -> " +
                                 pointer(first)));
  EXPECT_TRUE(contains(both, "TYPMapIntPVoid : identifier -> " + std::to_string(from + 2) + " / address -> " +
                                 pointer(second)));

  delete first;
  std::vector<std::string> expected = {
      kContext + " : EXISTING : 1 / FROM : " + std::to_string(from + 2),
      kContext + " : BEGIN INSTANCES",
      kContext + " : [1] address -> " + pointer(second),
      "TYPMapIntPVoid : identifier -> " + std::to_string(from + 2) + " / address -> " + pointer(second),
      "TYPMapIntPVoid : _key -> second",
      "TYPMapIntPVoid : _hash_key -> " + std::to_string(second->get_hash_key()),
      "TYPMapIntPVoid : _p_hash_map Size() -> 0",
      kContext + " : END INSTANCES",
  };
  EXPECT_EQ(expected, listing());
  delete second;
}

TEST_F(TYPBaseUnknownTest, AnInstanceDestroyedWhileTheOptionIsOffLeavesTheRegistry) {
  openLogs();
  TYPMapCATUnicodeStringPVoid* map = new TYPMapCATUnicodeStringPVoid("m");
  int existing = 0;
  unsigned from = 0;
  counts(listing(), existing, from);
  EXPECT_EQ(1, existing);

  // The map was registered while the option was on, so its deletion must still remove it from the
  // registry with the option off. Otherwise the next listing would reach a dead object.
  setMemoryOption(false);
  delete map;
  setMemoryOption(true);
  std::vector<std::string> lines = listing();
  counts(lines, existing, from);
  EXPECT_EQ(0, existing);
  EXPECT_EQ((std::vector<std::string>{kContext + " : EXISTING : 0 / FROM : " + std::to_string(from),
                                      kContext + " : BEGIN INSTANCES", kContext + " : END INSTANCES"}),
            lines);
}

TEST_F(TYPBaseUnknownTest, PairsAndTheirHoldersDescribeThemselves) {
  openLogs();
  int object = 0;
  TYPMapIntPVoid ints("numbers");
  ints.insert(7, &object, CATUnicodeString("int"));
  TYPMapCATUnicodeStringPVoid texts("texts");
  texts.insert("K", &object, CATUnicodeString("char"));
  std::vector<std::string> lines = listing();

  // Only the starts of lines are compared, since identifiers and most addresses differ between
  // runs. The int map writes a blank inside the brackets and the text map does not.
  const std::vector<std::string> prefixes = {
      "TYPMapIntPVoid : _p_hash_map[ 1] -> ",
      "TYPPairIntPVoid : identifier ->  ",
      "TYPPairIntPVoid : _key ->  7",
      "TYPPairIntPVoid : _object ->   ",
      "TYPPVoid : _class_name -> int",
      "TYPPVoid : _object -> " + pointer(&object),
      "TYPMapCATUnicodeStringPVoid : _p_hash_map[1] -> ",
      "TYPPairCATUnicodeStringPVoid : identifier -> ",
      "TYPPairCATUnicodeStringPVoid : _key -> K",
      "TYPPVoid : _class_name -> char",
  };
  for (const auto& prefix : prefixes) {
    bool found = false;
    for (const auto& line : lines) found = found || startsWith(line, prefix);
    EXPECT_TRUE(found) << prefix;
  }
  int existing = 0;
  unsigned from = 0;
  counts(lines, existing, from);
  EXPECT_EQ(6, existing);  // two maps, two pairs, two holders
}

TEST_F(TYPBaseUnknownTest, TheRegistryHashAndCompareFunctions) {
  EXPECT_EQ(4294967295u, TYPBaseUnknown::getHashKey(nullptr));
  TYPMapIntPVoid a("a"), b("b");
  // Built before the option is switched on, these maps have empty identifiers, so they share one
  // hash and compare as equal although they are different objects.
  EXPECT_EQ(5381u, TYPBaseUnknown::getHashKey(&a));
  EXPECT_EQ(-2, TYPBaseUnknown::compareInstances(nullptr, &a));
  EXPECT_EQ(-2, TYPBaseUnknown::compareInstances(&a, nullptr));
  EXPECT_EQ(0, TYPBaseUnknown::compareInstances(&a, &a));
  // Empty identifiers are identical.
  EXPECT_EQ(0, TYPBaseUnknown::compareInstances(&a, &b));

  // Maps built from here on get identifiers, so c and d differ and the earlier one sorts first.
  setMemoryOption(true);
  TYPMapIntPVoid c("c"), d("d");
  EXPECT_EQ(-1, TYPBaseUnknown::compareInstances(&c, &d));
  EXPECT_NE(5381u, TYPBaseUnknown::getHashKey(&c));
}

// Checks the class names and the base class known to the meta-class system, and that
// TYPBaseUnknown cannot be created through it.
TEST_F(TYPBaseUnknownTest, TheMapsAreDeclaredToTheMetaClassSystem) {
  TYPMapIntPVoid ints("m");
  TYPMapCATUnicodeStringPVoid texts("m");
  EXPECT_STREQ("TYPMapIntPVoid", ints.IsA());
  EXPECT_STREQ("TYPMapCATUnicodeStringPVoid", texts.IsA());
  EXPECT_STREQ("TYPBaseUnknown", TYPBaseUnknown::ClassName());
  EXPECT_EQ(nullptr, TYPBaseUnknown::CreateItself());
  EXPECT_TRUE(ints.IsAKindOf("CATBaseUnknown"));
}

}  // namespace
