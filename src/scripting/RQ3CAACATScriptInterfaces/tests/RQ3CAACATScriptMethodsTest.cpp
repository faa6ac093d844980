// The order of the scripting interface's methods.
#include <gtest/gtest.h>

#include <string>

#include "RQ3CAACATScriptMethods.h"

namespace {

// Checks both ends of the table and some rows between them, so that a row inserted or moved near
// the front shows up as a shifted name further on.
TEST(RQ3CAACATScriptMethodsTest, TheInterfacesOrderFromOneTo137) {
  // The count is written out, so adding a method means changing it here as well as in the table.
  EXPECT_EQ(RQ3CAACATScriptMethods::kCount, 137);
  EXPECT_STREQ(RQ3CAACATScriptMethods::nameOf(1), "getLinkInfo");
  EXPECT_STREQ(RQ3CAACATScriptMethods::nameOf(38), "EMHWriteMsg");
  EXPECT_STREQ(RQ3CAACATScriptMethods::nameOf(80), "initCommand");
  EXPECT_STREQ(RQ3CAACATScriptMethods::nameOf(81), "releaseCommand");
  EXPECT_STREQ(RQ3CAACATScriptMethods::nameOf(125), "activateInstance");
  EXPECT_STREQ(RQ3CAACATScriptMethods::nameOf(137), "addLoadedDocument");
  // One past the end must give null and not read beyond the table.
  EXPECT_EQ(RQ3CAACATScriptMethods::nameOf(138), nullptr);
}

// Goes from number to name and back. If two rows shared a name, numberOf could give only one
// number for both, and the other row would fail.
TEST(RQ3CAACATScriptMethodsTest, EachMethodHasOneNumber) {
  // Numbers start at 1, so the loop includes kCount itself.
  for (int number = 1; number <= RQ3CAACATScriptMethods::kCount; ++number)
    EXPECT_EQ(RQ3CAACATScriptMethods::numberOf(RQ3CAACATScriptMethods::nameOf(number)), number)
        << RQ3CAACATScriptMethods::nameOf(number);
}

}  // namespace
