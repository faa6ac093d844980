// The line reader every text file of the companion and the installation goes
// through: lines of at most 511 bytes, their line ends removed, a longer line in
// pieces. Also the search of a line in a file.
#include <cstdio>
#include <cstring>

#include "FuzzWorld.h"
#include "UTILFile.h"
#include "WinCRT.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::Input in(data, size);
  const bool text = in.pick(2) == 1;
  const std::string bytes = in.rest();
  const std::string file = rq3fuzz::path("lines.txt");
  rq3fuzz::writeFile(file, bytes);

  FILE* stream = win_fopen(file.c_str(), text ? "r" : "rb");
  RQ3_FUZZ_CHECK(stream != nullptr, file);
  std::string last;
  size_t calls = 0;
  while (true) {
    char buffer[512];
    std::memset(buffer, 'x', sizeof buffer);
    UTILFile::readLine(buffer, stream);
    ++calls;
    const size_t length = strnlen(buffer, sizeof buffer);
    RQ3_FUZZ_CHECK(length <= 511, "a line longer than the buffer");
    // Every call but the one at the end of the file consumes something: the loop ends.
    RQ3_FUZZ_CHECK(calls <= bytes.size() + 2, "the reader does not advance");
    if (length > 0) last.assign(buffer, length);
    if (std::feof(stream)) break;
  }
  std::fclose(stream);
  // In text mode the search reads the file as the loop did, and finds its last line.
  if (text && !last.empty()) RQ3_FUZZ_CHECK(UTILFile::existingLineInFile(file.c_str(), last.c_str()), last);
  return 0;
}
