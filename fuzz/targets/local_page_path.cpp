// The addresses a web page asks for: the local page file an address under
// "/QVHostedKlix/" stands for must stay inside the local page folder, however
// the path is written; and the origin of an address.
#include <vector>

#include "EdgeViewPaths.h"
#include "FuzzWorld.h"

namespace {

const std::u16string kFolder = u"C:\\Klix\\QVHostedKlix\\";

// How Windows resolves the path below the folder: separators "\" and "/",
// trailing dots and blanks dropped from each segment, "." the same folder,
// ".." one up. False when it climbs above the folder or leaves it another way.
bool staysInside(const std::u16string& relative) {
  if (relative.empty()) return true;
  if (relative[0] == u'\\' || relative[0] == u'/') return false;
  if (relative.find(u':') != std::u16string::npos) return false;  // a drive or a stream
  int depth = 0;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t stop = relative.find_first_of(u"\\/", start);
    if (stop == std::u16string::npos) stop = relative.size();
    std::u16string segment = relative.substr(start, stop - start);
    while (!segment.empty() && (segment.back() == u'.' || segment.back() == u' ')) segment.pop_back();
    const std::u16string original = relative.substr(start, stop - start);
    if (!original.empty() && segment.empty()) {
      // Made of dots and blanks only: ".", "..", "...", ". ." all name a folder at or above this one.
      if (original.find(u"..") != std::u16string::npos) --depth;
    } else if (!segment.empty()) {
      ++depth;
    }
    if (depth < 0) return false;
    start = stop + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::Input in(data, size);
  const int form = in.pick(3);
  const std::string bytes = in.rest();
  CATUnicodeString address;
  if (form == 0) {
    address.BuildFromUTF8(bytes);
  } else if (form == 1) {
    address = CATUnicodeString(rq3fuzz::cString(bytes).c_str());
  } else {
    // The usual beginning, then the fuzzed path.
    address.BuildFromUTF8("https://qv.example/QVHostedKlix/" + bytes);
  }
  CATUnicodeString folder;
  folder.SetText16(kFolder);
  CATUnicodeString path("stale");
  const edgeview::LocalPage page = edgeview::localPagePath(address, folder, path);
  if (page == edgeview::LocalPage::File) {
    const std::u16string file = path.GetText16();
    RQ3_FUZZ_CHECK(file.compare(0, kFolder.size(), kFolder) == 0, path.ConvertToUTF8());
    const std::u16string relative = file.substr(kFolder.size());
    RQ3_FUZZ_CHECK(staysInside(relative), address.ConvertToUTF8() + " -> " + path.ConvertToUTF8());
    RQ3_FUZZ_CHECK(relative.find(u'%') == std::u16string::npos, path.ConvertToUTF8());
  } else {
    RQ3_FUZZ_CHECK(path.IsNull(), address.ConvertToUTF8());
  }
  const std::string origin = edgeview::originOf(address.ConvertToUTF8());
  if (!origin.empty()) {
    // An origin is its own origin.
    RQ3_FUZZ_CHECK(edgeview::originOf(origin) == origin, address.ConvertToUTF8() + " -> " + origin);
  }
  return 0;
}
