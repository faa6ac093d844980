// Tests that read the foundation's debug logs: each test has its own TEMP, and
// ends with the logs destroyed and the debug options off.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "ErrorTypeDebugLogFile.h"
#include "MemoryTypeDebugLogFile.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3TestSupport.h"

class TYPLogTest : public rq3test::TempDirTest {
 protected:
  void TearDown() override {
    ErrorTypeDebugLogFile::destroyInstance();
    MemoryTypeDebugLogFile::destroyInstance();
    setMemoryOption(false);
    rq3test::TempDirTest::TearDown();
  }

  static void setMemoryOption(bool on) {
    RQ3CAADebugOptions::setDebugSettingsValue(on ? "CATIA_MEMORY_OUTPUT=true" : "");
  }

  // As the add-in session does at start with the memory option on.
  static void openLogs() {
    setMemoryOption(true);
    ErrorTypeDebugLogFile::createInstance();
    MemoryTypeDebugLogFile::createInstance();
  }

  std::string errorLogPath() const { return path("klix_error_toolstype.log"); }
  std::string memoryLogPath() const { return path("klix_memory_toolstype.log"); }

  // The file's lines without their CRLF ends.
  static std::vector<std::string> lines(const std::string& file) {
    std::vector<std::string> out;
    std::istringstream in(rq3test::readFile(file));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
    }
    return out;
  }
  std::vector<std::string> errorLines() const { return lines(errorLogPath()); }
  std::vector<std::string> memoryLines() const { return lines(memoryLogPath()); }
};
