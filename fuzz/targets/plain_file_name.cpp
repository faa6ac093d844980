// The rule for a name the PDM side, a side file or the installation gives and
// the save joins to a folder (UTILFile::isPlainFileName): a name it accepts
// names a file of that folder itself, whatever its letter case or extension.
//
// Input: the name's bytes, read as UTF-8.
#include <string>

#include "FuzzWorld.h"
#include "UTILFile.h"

namespace {

CATUnicodeString asciiCase(const CATUnicodeString& name, bool upper) {
  std::u16string text = name.GetText16();
  for (char16_t& c : text) {
    if (upper && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (!upper && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  CATUnicodeString out;
  out.SetText16(text);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::Input in(data, size);
  const std::string bytes = in.rest();
  CATUnicodeString name;
  name.BuildFromUTF8(bytes);
  const bool plain = UTILFile::isPlainFileName(name);

  // Letter case never changes the answer (device names are refused in any case).
  RQ3_FUZZ_CHECK(UTILFile::isPlainFileName(asciiCase(name, true)) == plain, bytes);
  RQ3_FUZZ_CHECK(UTILFile::isPlainFileName(asciiCase(name, false)) == plain, bytes);
  // A name with a folder in front of it or after it is never plain.
  for (const char* separator : {"\\", "/"}) {
    RQ3_FUZZ_CHECK(!UTILFile::isPlainFileName(CATUnicodeString("..") + separator + name), bytes);
    RQ3_FUZZ_CHECK(!UTILFile::isPlainFileName(name + separator + "x"), bytes);
  }
  if (!plain) return 0;

  // Joined to a folder, a plain name is the last part of the path, whole, and nothing else.
  const CATUnicodeString folder("C:\\work\\files");
  CATUnicodeString directory, file;
  UTILFile::splitPathAndFileName(folder + "\\" + name, directory, file);
  RQ3_FUZZ_CHECK(directory == folder && file == name, bytes);
  // The file layer opens the 8-bit form: it is the name judged.
  RQ3_FUZZ_CHECK(CATUnicodeString(name.CastToCharPtr()) == name, bytes);
  const std::u16string text = name.GetText16();
  RQ3_FUZZ_CHECK(!text.empty() && text.back() != u'.' && text.back() != u' ', bytes);
  for (char16_t c : text)
    RQ3_FUZZ_CHECK(c >= 0x20 && std::u16string(u"\\/<>:\"|?*").find(c) == std::u16string::npos, bytes);
  // An extension never makes a plain name something else than a file.
  RQ3_FUZZ_CHECK(UTILFile::isPlainFileName(name + ".pdf"), bytes);
  return 0;
}
