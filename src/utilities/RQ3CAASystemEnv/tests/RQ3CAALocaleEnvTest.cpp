/*
 * Checks the separator under the "C" locale and under one that writes a comma, skipping the second
 * check where no such locale can be activated.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "RQ3CAALocaleEnv.h"
#include "RQ3TestSupport.h"

namespace {

// Puts the numeric locale back at the end of a test.
class RQ3CAALocaleEnvTest : public ::testing::Test {
 protected:
  // A null locale only queries the current name; it is copied because a later setlocale call may
  // overwrite the returned text.
  void SetUp() override { _saved = std::setlocale(LC_NUMERIC, nullptr); }
  void TearDown() override { std::setlocale(LC_NUMERIC, _saved.c_str()); }

 private:
  std::string _saved;
};

TEST_F(RQ3CAALocaleEnvTest, DefaultLocaleWritesAPoint) {
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(RQ3CAALocaleEnv::getDecimalSeparatorSymbol(), '.');
}

TEST_F(RQ3CAALocaleEnvTest, ACommaLocaleWritesAComma) {
  rq3test::ScopedCommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale that writes 1,1 can be had here";
  EXPECT_EQ(RQ3CAALocaleEnv::getDecimalSeparatorSymbol(), ',');
}

}  // namespace
