#include <gtest/gtest.h>

#include "UTILPlaceholders.h"

TEST(UTILPlaceholdersTest, FillsEachNumberOnceLongestFirst) {
  std::vector<CATUnicodeString> args;
  for (int i = 1; i <= 10; ++i) {
    CATUnicodeString a;
    a.BuildFromNum(i, "a%d");
    args.push_back(a);
  }
  std::vector<bool> used;
  EXPECT_EQ(UTILPlaceholders::fill("%1-%10-%11", args, &used), "a1-a10-a11");  // %11 is %1 then "1"
  EXPECT_TRUE(used[0]);
  EXPECT_TRUE(used[9]);
  EXPECT_FALSE(used[1]);
  // An inserted argument is not read again; %0 and a lone % stay.
  EXPECT_EQ(UTILPlaceholders::fill("%1 %0 %", {"%2", "x"}), "%2 %0 %");
}
