// Arbitrary bytes as a CATIA document file: the link scanner's entry with each
// filter, the drawing scan and the scans of older releases. The scanned file
// and any file its names resolve to stay inside the process's folder or are
// read only; whatever the counts in the bytes say, every scan ends and reads
// nothing outside the data (the sanitizers watch).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CATListOfCATUnicodeString.h"
#include "RQ3CAAToolsLinks.h"

namespace {

const std::string& folder() {
  static const std::string made = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/rq3-fuzz-links-XXXXXX";
    if (!mkdtemp(&pattern[0])) std::abort();
    return pattern;
  }();
  // The folder goes when the process ends.
  static const struct Removal {
    ~Removal() {
      std::remove((made + "/scanned.CATPart").c_str());
      rmdir(made.c_str());
    }
  } removal;
  return made;
}

void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "search_links: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = folder() + "/scanned.CATPart";
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  const CATUnicodeString path(file.c_str()), directory((folder() + "/").c_str());
  for (const char* type : {"MMLAssy", "MML", "MMLASSY", "MMLDrawing"}) {
    double count = -1;
    CATListValCATUnicodeString files, types, references, reserved1, reserved2;
    RQ3CAAToolsVector<unsigned char> tags;
    unsigned char incomplete = 9;
    check(RQ3CAAToolsLinks::searchLinks(path, type, directory, count, files, types, references, reserved1,
                                        reserved2, tags, incomplete) == 0,
          "searchLinks answers 0");
    check(count == files.Size() && types.Size() == files.Size() && references.Size() == files.Size() &&
              reserved1.Size() == files.Size() && reserved2.Size() == files.Size() &&
              tags.size() == files.Size(),
          "the lists are parallel");
    check(incomplete <= 1, "the completeness flag is a flag");
    for (int i = 1; i <= types.Size(); ++i) {
      const CATUnicodeString& t = types[i];
      check(t == "MML" || t == "MMLAssy_Context" || t == "MMLAssy_Ref" || t == "MMLAssy_ImportNotPub" ||
                t == "MMLDrawing",
            "a known link type");
      if (CATUnicodeString(type) == "MML") check(t == "MML", "the multi-model filter");
      if (CATUnicodeString(type) == "MMLASSY") check(t != "MML", "the assembly filter");
    }
  }

  RQ3CAAToolsString bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  RQ3CAAToolsString documentPath(file.c_str(), static_cast<int>(file.size()));
  RQ3CAAToolsLinkVector older = RQ3CAAToolsLinks::getAllLinks(&bytes, &documentPath, directory);
  (void)older;
  int version = 0, release = 0, servicePack = 0;
  check(RQ3CAAToolsLinks::getVersion(&bytes, version, release, servicePack) <= 1, "the version result");
  return 0;
}
