/*
 * Checks UTILTime's file time comparison and conversions, and the UTILMath identifier taken from
 * the clock. Fixed times are compared with exact results, while clock values must lie between two
 * readings of std::time.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "RQ3TestSupport.h"
#include "UTILMath.h"
#include "UTILTime.h"
#include "WinError.h"

namespace {

class UTILTimeTest : public rq3test::TempDirTest {};

}  // namespace

TEST_F(UTILTimeTest, CompareFileTimeToTheSecondInUtc) {
  rq3test::writeFile(path("a.txt"), "a");
  const time_t tenOClock = 1614938400;  // 5 March 2021 10:00:00 UTC
  // Both access and modification time get a fraction of 0.9 seconds. Equality with 1614938400
  // below shows that the fraction is dropped, since rounding would give 1614938401.
  struct timespec times[2] = {{tenOClock, 900000000}, {tenOClock, 900000000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path("a.txt").c_str(), times, 0), 0);
  EXPECT_EQ(UTILTime::compareFileTime(path("a.txt").c_str(), "1614938400"), 0);
  EXPECT_EQ(UTILTime::compareFileTime(path("a.txt").c_str(), "1614938401"), -1);
  // A file that is newer and one that is older both give -1, so the sign tells only that the times
  // differ, not their order.
  EXPECT_EQ(UTILTime::compareFileTime(path("a.txt").c_str(), "1614938399"), -1);
  EXPECT_EQ(UTILTime::compareFileTime(path("missing.txt").c_str(), "1614938400"), ERROR_FILE_NOT_FOUND);
}

TEST(UTILTimeConversionTest, FileTimesAndText) {
  FILETIME ft;
  UTILTime::TimetToFileTime(0, &ft);
  unsigned long long ticks = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  // FILETIME counts 100 ns ticks from 1601, and 1970 lies 11644473600 seconds later: times
  // 10000000 this is the number here.
  EXPECT_EQ(ticks, 116444736000000000ULL);
  UTILTime::TimetToFileTime(1614935220, &ft);
  ticks = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  EXPECT_EQ(ticks, (1614935220ULL + 11644473600ULL) * 10000000ULL);

  // The zone is fixed so that the text does not depend on the machine; tzset makes the C library
  // read TZ again.
  rq3test::ScopedEnv tz("TZ", "UTC");
  tzset();
  EXPECT_EQ(UTILTime::dateLongToCATUnicodeString(1614935220), "2021 03 05 09:07:00");
}

TEST(UTILTimeConversionTest, TimestampAndIdentifierAreTheCurrentSecond) {
  LONG seconds = 0;
  time_t before = std::time(nullptr);
  EXPECT_EQ(UTILTime::getTimestamp(seconds), S_OK);
  time_t after = std::time(nullptr);
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
  long wide = 0;
  EXPECT_EQ(UTILTime::getTimestamp(wide), S_OK);
  EXPECT_GE(wide, before);
  EXPECT_LE(wide, std::time(nullptr));

  CATUnicodeString id;
  EXPECT_EQ(UTILMath::generateRandomNumber(id), S_OK);
  long value = 0;
  ASSERT_EQ(id.ConvertToNum(&value, "%ld"), 1);
  EXPECT_GE(value, before);
  EXPECT_LE(value, std::time(nullptr));
}
