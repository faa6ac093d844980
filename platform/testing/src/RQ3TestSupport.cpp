/*
 * Makes the folder of each test and removes it with all its content.
 */
#include "RQ3TestSupport.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace rq3test {

void TempDirTest::SetUp() {
  std::string base = std::filesystem::temp_directory_path().string() + "/rq3test-XXXXXX";
  // mkdtemp replaces the six X in place, hence the writable buffer.
  char* made = ::mkdtemp(base.data());
  // A failure leaves SetUp here with _dir empty, and TearDown then deletes nothing.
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
