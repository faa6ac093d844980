// What the fuzz targets share. A target runs many inputs in one process: its
// world (a folder, an installation, singletons) is made once, on first use,
// and each input leaves it as it found it, so that inputs do not depend on one
// another and a finding replays alone.
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
//     rq3fuzz::Input in(data, size);
//     const int which = in.pick(3);             // the first byte chooses a case
//     rq3fuzz::writeFile(rq3fuzz::path("x"), in.rest());
//     ...
//     RQ3_FUZZ_CHECK(result.size() <= 511, result);
//     return 0;
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "RQ3Installation.h"

namespace rq3fuzz {

// The process's own folder, removed when the process ends; TEMP and TMP
// point into it.
const std::string& folder();
// folder() + "/" + name.
std::string path(const std::string& name);

// An installation under folder(), built on first use (KLIXV5_DIR, TEMP, TMP and
// the message catalogues set); a target changes a file of it with writeFile.
rq3test::Installation& installation();

// Writes the bytes as given; creates missing folders.
void writeFile(const std::string& path, const std::string& bytes);

// The input, read from its start.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : _data(reinterpret_cast<const char*>(data)), _size(size) {}
  // The next byte modulo n (0 when the input is used up); n > 0.
  int pick(int n);
  // The next n bytes at most.
  std::string take(size_t n);
  // Up to the next byte equal to `separator` (dropped), or the rest.
  std::string until(char separator);
  // What is left.
  std::string rest();
  bool empty() const { return _at >= _size; }

 private:
  const char* _data;
  size_t _size;
  size_t _at = 0;
};

// The text a C string of the bytes holds: up to the first zero byte.
std::string cString(const std::string& bytes);

// Forgets what the host's stand-ins recorded (message boxes and notifications
// shown, windows), so that a long run does not grow.
void forgetHostRecords();

// Stops the run: the property did not hold. Same in libFuzzer and the replay.
[[noreturn]] void fail(const char* file, int line, const char* condition, const std::string& detail);

}  // namespace rq3fuzz

#define RQ3_FUZZ_CHECK(condition, detail)                                      \
  do {                                                                         \
    if (!(condition)) rq3fuzz::fail(__FILE__, __LINE__, #condition, (detail)); \
  } while (0)
