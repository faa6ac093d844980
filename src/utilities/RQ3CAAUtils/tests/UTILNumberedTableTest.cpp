#include <gtest/gtest.h>

#include "UTILNumberedTable.h"

namespace {

#define SMALL_METHODS(X) \
  X(1, open)             \
  X(2, close)            \
  X(3, readLine)

UTIL_NUMBERED_TABLE(SmallMethods, SMALL_METHODS, 3);

// What the compiler refuses: a gap, a number out of order, a table that does not start at 1.
constexpr int kRunning[] = {1, 2, 3, 4};
constexpr int kGap[] = {1, 2, 4};
constexpr int kSwapped[] = {1, 3, 2};
constexpr int kFromTwo[] = {2, 3, 4};
static_assert(UTILNumbering::runsFromOne(kRunning), "1 to 4 in order");
static_assert(!UTILNumbering::runsFromOne(kGap), "a gap");
static_assert(!UTILNumbering::runsFromOne(kSwapped), "out of order");
static_assert(!UTILNumbering::runsFromOne(kFromTwo), "not from 1");

// Positions of a column, where 0 means the row has none.
constexpr int kColumn[] = {1, 0, 3, 2, 0, 7};
constexpr int kTwice[] = {1, 0, 3, 1};
static_assert(UTILNumbering::distinct(kColumn), "gaps and empty cells are allowed");
static_assert(!UTILNumbering::distinct(kTwice), "a position taken twice");

TEST(UTILNumberedTableTest, NamesAndNumbersOfTheRows) {
  EXPECT_EQ(SmallMethods::kCount, 3);
  EXPECT_STREQ(SmallMethods::nameOf(1), "open");
  EXPECT_STREQ(SmallMethods::nameOf(3), "readLine");
  EXPECT_EQ(SmallMethods::nameOf(0), nullptr);
  EXPECT_EQ(SmallMethods::nameOf(4), nullptr);
  EXPECT_EQ(SmallMethods::numberOf("close"), 2);
  EXPECT_EQ(SmallMethods::numberOf("Close"), 0);
  EXPECT_EQ(SmallMethods::numberOf(nullptr), 0);
}

}  // namespace
