// What every test of the project shares: a fresh temporary directory per test,
// on top of the support library (RQ3Support.h: scoped environment variables,
// file helpers, the comma locale).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "RQ3Support.h"

namespace rq3test {

// Base fixture: dir() is a new directory made in SetUp and removed in TearDown;
// TEMP and TMP point into it.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::string& dir() const { return _dir; }
  // dir() + "/" + name
  std::string path(const std::string& name) const { return _dir + "/" + name; }
  ScopedEnv& env() { return _env; }

 private:
  std::string _dir;
  ScopedEnv _env;
};

}  // namespace rq3test
