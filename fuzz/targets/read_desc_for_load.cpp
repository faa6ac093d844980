// Arbitrary bytes as a load description: the reader fills its table from
// them, and the lookups walk it. Whatever the counts in the text say, the
// reader stops at the end of the file and keeps at most one map per element
// that the file holds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "RQ3CAAToolsDesc.h"

namespace {

const std::string& folder() {
  static const std::string made = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/rq3-fuzz-desc-XXXXXX";
    if (!mkdtemp(&pattern[0])) std::abort();
    return pattern;
  }();
  // The folder goes when the process ends.
  static const struct Removal {
    ~Removal() {
      std::remove((made + "/desc.xml").c_str());
      rmdir(made.c_str());
    }
  } removal;
  return made;
}

void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "read_desc_for_load: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = folder() + "/desc.xml";
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  RQ3CAAToolsDesc* desc = RQ3CAAToolsDesc::createInstance();
  const HRESULT rc = RQ3CAAToolsDesc::readDescForLoad(file.c_str());
  check(rc == S_OK || rc == E_FAIL, "the reader's result");
  RQ3CAAToolsVector<TYPMapCATUnicodeStringPVoid*> table;
  RQ3CAAToolsDesc::getDescTab(table);
  // An element map needs its element's lines: at least "<Item_Info>" and its closing line.
  size_t lines = 1;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  check(static_cast<size_t>(table.size()) <= lines, "no more maps than lines");

  int index = -7;
  desc->searchRelativeOccurrenceInDesc("O1", "R1", index);
  check(index >= -1 && index < table.size(), "a relative occurrence inside the table");
  for (int parent = -1; parent <= table.size() && parent < 4; ++parent) {
    desc->searchOccurrenceInDesc("O1", parent, index);
    check(index >= 0 && (index == 0 || index < table.size()), "an occurrence inside the table");
  }
  RQ3CAAToolsDesc::removeInstance();
  return 0;
}
