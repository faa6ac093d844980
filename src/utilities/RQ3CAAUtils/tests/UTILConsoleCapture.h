// Turns the utilities' console diagnostics on and captures them for a test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "RQ3CAADebugOptions.h"

class UTILConsoleCapture {
 public:
  UTILConsoleCapture() {
    RQ3CAADebugOptions::setDebugSettingsValue("CATIA_INDEPENDENT_OUTPUT=true");
    ::testing::internal::CaptureStdout();
  }
  ~UTILConsoleCapture() {
    if (!_taken) ::testing::internal::GetCapturedStdout();
    RQ3CAADebugOptions::setDebugSettingsValue("");
  }
  // What was printed since the capture began (the capture then ends).
  std::string text() {
    _taken = true;
    return ::testing::internal::GetCapturedStdout();
  }

 private:
  bool _taken = false;
};
