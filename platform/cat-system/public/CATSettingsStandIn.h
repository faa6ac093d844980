// The test's side of the host setting repositories (CATSettingRepository.h):
// the settings folder, repositories built with their settings, and what the
// system read, wrote and saved.
//
//   catsettings::setFolder(path("settings"));
//   catsettings::Builder("CATIAV5Cache")
//       .text("LocalCacheDir", "C:\\cache")
//       .unsignedInts("NbReleaseDir", {2})
//       .texts("ReleaseCachePath", {"D:\\r1", "D:\\r2"})
//       .build();
//   ... the system runs ...
//   EXPECT_EQ(catsettings::current("VisuCustomize", "TreeGraphOnly").numbers, std::vector<long long>{0});
//
// The file of a repository: a first line "CATSettings 1", then one setting a
// line: type, name and values separated by tabs (texts escaped with \\, \t, \n
// and \r); "!unreadable<TAB>name" marks a setting that cannot be read and
// "!readonly" a repository that refuses writes.
#pragma once

#include <string>
#include <vector>

namespace catsettings {

// The folder of the repository files; forgets every loaded repository. Without
// a folder no repository exists.
void setFolder(const std::string& folder);
const std::string& folder();
// The file of a repository in the folder.
std::string filePath(const std::string& repository);

class Builder {
 public:
  explicit Builder(const std::string& repository);
  Builder& chars(const std::string& name, const std::vector<int>& values);
  Builder& shorts(const std::string& name, const std::vector<int>& values);
  Builder& ints(const std::string& name, const std::vector<int>& values);
  Builder& unsignedInts(const std::string& name, const std::vector<unsigned int>& values);
  Builder& texts(const std::string& name, const std::vector<std::string>& values);
  Builder& intValue(const std::string& name, int value) { return ints(name, {value}); }
  Builder& shortValue(const std::string& name, int value) { return shorts(name, {value}); }
  Builder& text(const std::string& name, const std::string& value) { return texts(name, {value}); }
  // The setting is present, but reading it fails.
  Builder& unreadable(const std::string& name);
  // Every write to the repository fails.
  Builder& readOnly();
  // Writes the file (replacing one of the same name) and forgets a loaded copy,
  // so that the next GetRepository reads this one.
  void build();

 private:
  struct Line {
    std::string type;
    std::string name;
    std::vector<std::string> values;  // as written in the file
  };
  std::string _repository;
  std::vector<Line> _lines;
  std::vector<std::string> _unreadable;
  bool _readOnly = false;
  Builder& add(const std::string& type, const std::string& name, std::vector<std::string> values);
};

// Deletes a repository's file and forgets its loaded copy.
void removeRepository(const std::string& repository);
// Forgets every loaded repository: the next GetRepository reads the files again.
// The objects handed out stay valid until reset().
void reload();
// Forgets everything, deletes every repository object and clears the folder.
void reset();

struct Setting {
  bool present = false;
  std::string type;
  std::vector<long long> numbers;  // numeric types
  std::vector<std::string> texts;  // "CATString"
};
// A setting as the system sees it now: the loaded repository (unsaved writes
// included), or the file when it is not loaded.
Setting current(const std::string& repository, const std::string& name);
// A setting as its file holds it.
Setting saved(const std::string& repository, const std::string& name);
// How many times SaveRepository ran for the repository since it was loaded.
int saveCount(const std::string& repository);

}  // namespace catsettings
