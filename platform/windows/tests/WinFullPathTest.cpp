// Full path names as Windows makes them from the text, and the final path of
// an opened entry with every link on the way followed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RQ3TestSupport.h"
#include "WinBase.h"
#include "WinCodePage.h"
#include "WinPath.h"

namespace {

namespace fs = std::filesystem;

// The Windows spelling of a Linux path.
std::string windows(std::string path) {
  // Turns the slashes in the by-value copy, so the caller's path keeps its Linux form.
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// Goes from UTF-8 to UTF-16 for the call and back again, so the expected names can be written as
// plain strings.
std::string fullPath(const std::string& name) {
  const std::u16string wide = win::utf8ToUtf16(name);
  char16_t buffer[1024];
  const DWORD length = GetFullPathNameW(wide.c_str(), 1024, buffer, nullptr);
  // A result of 1024 or more is the size that would be needed, not a length written, so the buffer
  // must not be read then.
  return length == 0 || length >= 1024 ? "(failed)" : win::utf16ToUtf8(std::u16string(buffer, length));
}

// Leaves the last error of a failed open in place, which the test of missing entries reads after
// this returns.
std::string finalPath(const std::string& name) {
  const std::u16string wide = win::utf8ToUtf16(name);
  // Access 0 asks only for the entry itself, and Windows opens a folder only with
  // FILE_FLAG_BACKUP_SEMANTICS.
  HANDLE entry = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (entry == INVALID_HANDLE_VALUE) return "(not opened)";
  char16_t buffer[1024];
  const DWORD length = GetFinalPathNameByHandleW(entry, buffer, 1024, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  // Closed before the length is judged, so the failing result leaks no handle either.
  CloseHandle(entry);
  return length == 0 || length >= 1024 ? "(failed)" : win::utf16ToUtf8(std::u16string(buffer, length));
}

// Both tests need real folders: one for a known working folder, the other for links.
class WinFullPathTest : public rq3test::TempDirTest {};

// Either separator becomes "/"; a byte of the upper half of the code page
// anywhere (also past the first words) converts the whole path to UTF-8.
TEST(WinHostPathTest, SeparatorsTurnAndTheCodePageBecomesUtf8) {
  // 36 characters long, so after "C:" and one more backslash the byte 0xE9 below stands at offset
  // 39.
  const std::string longTail = "\\deep\\folder\\name\\longer\\than\\a\\word";
  // The expected bytes fix the code page: 0xE9 becomes U+00E9 (C3 A9), and 0x80 becomes the euro
  // sign U+20AC (E2 82 AC), as in Windows-1252.
  const struct {
    const char* path;
    std::string host;
  } cases[] = {
      {nullptr, ""},
      {"", ""},
      {"plain", "plain"},
      {"C:\\tmp\\a.CATPart", "C:/tmp/a.CATPart"},
      {"\\\\server\\share\\", "//server/share/"},
      {"/tmp/mixed\\seps/x", "/tmp/mixed/seps/x"},
      {"\\", "/"},
      {"C:\\Caf\xe9\\b", "C:/Caf\xc3\xa9/b"},
      {"\x80", "\xe2\x82\xac"},
  };
  for (const auto& c : cases) EXPECT_EQ(win::hostPath(c.path), c.host) << (c.path ? c.path : "(null)");
  const std::string ascii = "C:" + longTail + "\\end.txt";
  EXPECT_EQ(win::hostPath(ascii.c_str()), "C:/deep/folder/name/longer/than/a/word/end.txt");
  const std::string high = "C:" + longTail + "\\\xe9nd.txt";
  EXPECT_EQ(win::hostPath(high.c_str()), "C:/deep/folder/name/longer/than/a/word/\xc3\xa9nd.txt");
}

}  // namespace

TEST_F(WinFullPathTest, NamesAreMadeFullByTheWindowsRules) {
  fs::create_directories(path("a/work"));
  rq3test::ScopedWorkingFolder here(path("a/work"));
  // Read back after the change of folder, because the system may report the folder with links
  // resolved, unlike path().
  const std::string work = windows(fs::current_path().string());
  // Cuts the last name off, so "...\a\work" gives "...\a", the result expected for "..".
  const std::string a = work.substr(0, work.rfind('\\'));
  // Dots and spaces at the end of a name fall away ("x.\y. ." gives "\x\y"), but "..." followed by
  // more stays a name. ".." stops at the root: "C:temp\..\.." ends at "C:\", and on a share
  // "\\server\share" is the root. A rooted name gets no drive, and text after "\\?\" is left as it
  // is.
  const struct {
    const char* name;
    std::string full;
  } cases[] = {
      {"home", work + "\\home"},
      {"./profile", work + "\\profile"},
      {"staging\\..\\home", work + "\\home"},
      {"home\\", work + "\\home\\"},
      {"home//x\\\\y", work + "\\home\\x\\y"},
      {".", work},
      {"..", a},
      {"x.\\y. .", work + "\\x\\y"},
      {"...\\z", work + "\\...\\z"},
      {"\\x\\..\\..\\y", "\\y"},
      {"/", "\\"},
      {"C:\\Users\\designer\\temp\\..", "C:\\Users\\designer"},
      {"c:/users//DESIGNER/", "c:\\users\\DESIGNER\\"},
      {"C:", "C:\\"},
      {"C:temp\\..\\..", "C:\\"},
      {"\\\\server\\share\\a\\..\\..\\b", "\\\\server\\share\\b"},
      {"\\\\server\\share", "\\\\server\\share"},
      {"\\\\server\\share\\", "\\\\server\\share\\"},
      {"\\\\.\\C:\\a\\..\\b", "\\\\.\\C:\\b"},
      {"\\\\?\\C:\\a\\..\\b", "\\\\?\\C:\\a\\..\\b"},
  };
  for (const auto& c : cases) EXPECT_EQ(fullPath(c.name), c.full) << c.name;

  // The last name is pointed at; a buffer too small is told the size it needs.
  char16_t buffer[8];
  // The same pointer goes through three calls: it must be set for "file.txt" and be null again for
  // "dir\", which ends in a separator and so has no last name.
  LPWSTR last = nullptr;
  const std::u16string full = win::utf8ToUtf16(work + "\\file.txt");
  // The size needed counts the terminating null, while the success below returns the length
  // without it.
  EXPECT_EQ(GetFullPathNameW(u"file.txt", 8, buffer, &last), full.size() + 1);
  char16_t enough[1024];
  ASSERT_EQ(GetFullPathNameW(u"file.txt", 1024, enough, &last), full.size());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(std::u16string(last), u"file.txt");
  // "\dir\" has 5 characters and "\file.txt" has 9, hence 4 fewer.
  EXPECT_EQ(GetFullPathNameW(u"dir\\", 1024, enough, &last), full.size() - 4);
  EXPECT_EQ(last, nullptr);
  EXPECT_EQ(GetFullPathNameW(u"", 1024, enough, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST_F(WinFullPathTest, TheFinalPathFollowsEveryLinkOnTheWay) {
  fs::create_directories(path("real/sub"));
  fs::create_directory_symlink(path("real"), path("link"));
  // This link's target is itself relative and itself a link, so two steps are needed: "relative"
  // to "link" to "real".
  fs::create_directory_symlink("link", path("relative"));
  // The temporary folder may itself lie behind a link, so the expected path is made canonical
  // before the "\\?\" prefix is added.
  const std::string real = "\\\\?\\" + windows(fs::canonical(path("real")).string());
  EXPECT_EQ(finalPath(path("real/sub")), real + "\\sub");
  EXPECT_EQ(finalPath(path("link/sub")), real + "\\sub");
  EXPECT_EQ(finalPath(path("relative")), real);
  // The link resolves but the name behind it does not exist, so the open already fails and no
  // final path is asked for.
  EXPECT_EQ(finalPath(path("link/missing")), "(not opened)");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // Only the normalized DOS form is offered; a closed handle is no entry.
  HANDLE entry = CreateFileW(win::utf8ToUtf16(path("real")).c_str(), 0, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(entry, INVALID_HANDLE_VALUE);
  char16_t buffer[1024];
  EXPECT_EQ(GetFinalPathNameByHandleW(entry, buffer, 1024, 2), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // Too small a buffer is told the size it needs.
  EXPECT_EQ(GetFinalPathNameByHandleW(entry, buffer, 4, 0), win::utf8ToUtf16(real).size() + 1);
  CloseHandle(entry);
  // The variable still holds the old handle value, which must be refused after the close.
  EXPECT_EQ(GetFinalPathNameByHandleW(entry, buffer, 1024, 0), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}
