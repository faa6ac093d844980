/*
 * Builds the process-wide world on demand and hands out fuzz inputs piece by piece. folder()
 * creates the temporary folder on first use, and path() and installation() go through it, so TEMP
 * and TMP point there before the installation is built. Input keeps one cursor that its readers
 * only move forward, so a used-up input yields zeros and empty strings.
 */
#include "FuzzWorld.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "CATDialogStandIn.h"
#include "WinDesktop.h"

namespace rq3fuzz {

namespace {

struct Folder {
  std::string path;
  Folder() {
    std::string base = std::filesystem::temp_directory_path().string() + "/rq3fuzz-XXXXXX";
    // mkdtemp replaces the X's inside base itself, hence the writable buffer; on failure path
    // stays empty and the run stops before anything uses it.
    if (char* made = ::mkdtemp(base.data())) path = made;
    if (path.empty()) {
      std::fprintf(stderr, "rq3fuzz: no temporary folder\n");
      std::abort();
    }
    ::setenv("TEMP", path.c_str(), 1);
    ::setenv("TMP", path.c_str(), 1);
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

Folder& theFolder() {
  static Folder f;
  return f;
}

}  // namespace

const std::string& folder() { return theFolder().path; }

std::string path(const std::string& name) { return folder() + "/" + name; }

rq3test::Installation& installation() {
  static std::unique_ptr<rq3test::Installation> install;
  if (!install) {
    install = std::make_unique<rq3test::Installation>(path("install"));
    install->build();
  }
  return *install;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::path p(path);
  std::error_code ignored;
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int Input::pick(int n) {
  if (_at >= _size) return 0;
  // Through unsigned char the byte 0xFF counts as 255, so 255 % 4 gives 3; a signed char could
  // give a negative case.
  return static_cast<unsigned char>(_data[_at++]) % n;
}

std::string Input::take(size_t n) {
  // With 10 bytes and the cursor at 8, take(5) returns the last 2.
  const size_t count = _at + n <= _size ? n : _size - _at;
  std::string out(_data + _at, count);
  _at += count;
  return out;
}

std::string Input::until(char separator) {
  size_t end = _at;
  while (end < _size && _data[end] != separator) ++end;
  std::string out(_data + _at, end - _at);
  // Steps over the separator: from "ab;cd" split at ";" the first call gives ab and leaves the
  // cursor on c.
  _at = end < _size ? end + 1 : end;
  return out;
}

std::string Input::rest() { return take(_size - (_at < _size ? _at : _size)); }

std::string cString(const std::string& bytes) { return std::string(bytes.c_str()); }

void forgetHostRecords() {
  catdialog::reset();
  win::desktop::reset();
}

void fail(const char* file, int line, const char* condition, const std::string& detail) {
  std::fprintf(stderr, "%s:%d: the property does not hold: %s\n  %s\n", file, line, condition,
               detail.substr(0, 2000).c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace rq3fuzz
