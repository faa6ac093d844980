#include "RQ3TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rq3test {

ScopedEnv::~ScopedEnv() {
  for (auto& [name, value] : _saved) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
}

void ScopedEnv::remember(const std::string& name) {
  if (_saved.count(name)) return;
  const char* v = std::getenv(name.c_str());
  _saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
}

void ScopedEnv::set(const std::string& name, const std::string& value) {
  remember(name);
  ::setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnv::unset(const std::string& name) {
  remember(name);
  ::unsetenv(name.c_str());
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

void TempDirTest::SetUp() {
  std::string base = std::filesystem::temp_directory_path().string() + "/rq3test-XXXXXX";
  char* made = ::mkdtemp(base.data());
  ASSERT_NE(made, nullptr);
  _dir = made;
  _env.set("TEMP", _dir);
  _env.set("TMP", _dir);
}

void TempDirTest::TearDown() {
  std::error_code ec;
  if (!_dir.empty()) {
    // Make everything removable first: tests may leave read-only files behind.
    for (auto& e : std::filesystem::recursive_directory_iterator(_dir, ec))
      std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(_dir, ec);
  }
}

}  // namespace rq3test
