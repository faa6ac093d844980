// The scripting object's folder deletions against the file system: whatever
// the name a script gives (relative or absolute, "." and "..", both
// separators, trailing ones, the long-path prefix, links to the protected
// folders, on the way or met inside), the user's home and profile stay with
// the files they hold themselves, and so does the working folder. A folder
// below the home may go: only the protected folders and those holding them
// are refused.
//
// Everything happens in a scratch folder the input cannot name its way out
// of: the names are made of the scratch's own entries, absolute ones begin at
// the scratch folder, ".." never climbs above it, and every link points into
// it. Input: one byte choosing deleteDirectory or deleteFolders, the start
// (relative, the scratch folder, the same with "\\?\") and a trailing
// separator, then pairs of bytes: a name and the separator after it.
#include <filesystem>
#include <string>
#include <vector>

#include "CATScriptUtilities.h"
#include "FuzzCoreWorld.h"
#include "RQ3ECAACATScriptFactory.h"
#include "RQ3Support.h"
#include "oleauto.h"

namespace {

namespace fs = std::filesystem;

const std::string& scratch() {
  static const std::string folder = rq3fuzz::path("scratch");
  return folder;
}

std::string at(const std::string& name) { return scratch() + "/" + name; }

// The scratch's Windows spelling.
std::string windowsScratch() {
  std::string text = scratch();
  for (char& c : text)
    if (c == '/') c = '\\';
  return text;
}

const char* const kProtectedFiles[] = {"home/b.txt", "profile/a.txt"};

// The scratch as every input finds it; what an input deleted is made again.
void buildScratch() {
  for (const char* file : kProtectedFiles)
    if (!fs::exists(at(file))) rq3fuzz::writeFile(at(file), file);
  rq3fuzz::writeFile(at("home/keep/file.txt"), "k");
  rq3fuzz::writeFile(at("work/staging/x/file.txt"), "x");
  rq3fuzz::writeFile(at("work/x/file.txt"), "x");
  const struct {
    const char* target;
    const char* link;
  } links[] = {
      {"../home", "work/to-home"}, {"", "work/staging/to-profile"}, {".", "work/to-work"},
      {"..", "work/to-scratch"},   {"to-loop", "work/to-loop"},     {"../../../profile", "work/staging/x/up"},
  };
  for (const auto& l : links) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(at(l.link)))) continue;
    // The profile's link is absolute, the others relative to their folder.
    fs::create_directory_symlink(*l.target ? fs::path(l.target) : fs::path(at("profile")), at(l.link), error);
  }
}

void makeWorld() {
  static bool made = false;
  if (made) return;
  made = true;
  rq3fuzz::coreServices();
  buildScratch();
  ::setenv("HOME", at("home").c_str(), 1);
  ::setenv("USERPROFILE", at("profile").c_str(), 1);
  ::unsetenv("HOMEDRIVE");
  ::unsetenv("HOMEPATH");
}

const char* const kNames[] = {"home",    "profile", "work",       "staging",    "x",        "missing",
                              "to-home", "to-work", "to-scratch", "to-profile", "to-loop",  "up",
                              ".",       "..",      "HOME",       "home.",      "file.txt", "keep"};
const char* const kSeparators[] = {"\\", "/", "\\\\", "\\.\\"};

// A name of the scratch's entries; `depth` is how far below the scratch folder
// the text has come, so that ".." is left out where it would climb above it.
// Every name is followed by its separator, the last one only when `trailing`.
std::string nameOf(rq3fuzz::Input& in, int start, bool trailing) {
  std::string name;
  int depth = 1;  // a relative name begins in the working folder, "work"
  if (start > 0) {
    name = (start == 2 ? "\\\\?\\" : "") + windowsScratch() + "\\";
    depth = 0;
  }
  std::string separator;
  while (!in.empty()) {
    const std::string part = kNames[in.pick(sizeof kNames / sizeof *kNames)];
    const std::string next = kSeparators[in.pick(sizeof kSeparators / sizeof *kSeparators)];
    if (part == "..") {
      if (depth == 0) continue;
      --depth;
    } else if (part != ".") {
      ++depth;
    }
    name += separator + part;
    separator = next;
  }
  return trailing ? name + separator : name;
}

CATBSTR bstr(const std::string& text) {
  CATBSTR out = nullptr;
  CATUnicodeString(text.c_str()).ConvertToBSTR(&out);
  return out;
}

void deleteThrough(RQ3ECAACATScriptFactory& factory, bool asList, const std::string& name) {
  if (!asList) {
    CATBSTR folder = bstr(name);
    factory.deleteDirectory(folder);
    SysFreeString(folder);
    return;
  }
  CATUnicodeString text(name.c_str());
  CATSafeArrayVariant* folders = CATScriptUtilities::BuildSafeArrayVariant(&text, 1);
  CATSafeArrayVariant* kept = CATScriptUtilities::BuildSafeArrayVariant(&text, 0);
  factory.deleteFolders(*folders, 1, *kept, 0);
  SafeArrayDestroy(folders);
  SafeArrayDestroy(kept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  makeWorld();
  static RQ3ECAACATScriptFactory* const factory = new RQ3ECAACATScriptFactory();
  // The working folder only for the input: libFuzzer reads its corpus by relative names.
  rq3test::ScopedWorkingFolder here(at("work"));
  rq3fuzz::Input in(data, size);
  const int choice = in.pick(12);
  const std::string name = nameOf(in, choice / 2 % 3, choice >= 6);
  deleteThrough(*factory, choice % 2 == 1, name);

  for (const char* file : kProtectedFiles)
    RQ3_FUZZ_CHECK(rq3test::readFile(at(file)) == file, name + " took " + file);
  RQ3_FUZZ_CHECK(fs::is_directory(at("work")), name + " took the working folder");
  buildScratch();
  return 0;
}
