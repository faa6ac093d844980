/*
 * Checks the Windows file, file time, code page and C runtime calls against a POSIX file system.
 * Tests that need files make them in the temporary folder of TempDirTest, act on them through
 * calls such as CreateFileW or win_fopen, then compare with what stat or the plain test helpers
 * see. The calls under test thus do not vouch for themselves. Failures are checked by their
 * Windows error or errno as well as by the return value, and often by the file being left as it
 * was. The later tests concern streams: text ones translate line ends, while binary ones pass
 * bytes through.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "RQ3TestSupport.h"
#include "WinBase.h"
#include "WinCRT.h"
#include "WinCodePage.h"
#include "WinNetwk.h"

namespace {

class WinFileTest : public rq3test::TempDirTest {
 protected:
  // Takes a whole path, not a name inside the test folder. The caller closes the handle it gets.
  HANDLE open(const std::string& name, DWORD access, DWORD disposition = OPEN_EXISTING, DWORD flags = 0) {
    std::u16string wide = win::utf8ToUtf16(name);
    return CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition, flags,
                       nullptr);
  }
};

// The day of the week stays 0, since the conversion to file time does not read it; only the
// conversion back fills it in.
SYSTEMTIME utc(WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD s, WORD ms = 0) {
  SYSTEMTIME st{};
  st.wYear = y;
  st.wMonth = mo;
  st.wDay = d;
  st.wHour = h;
  st.wMinute = mi;
  st.wSecond = s;
  st.wMilliseconds = ms;
  return st;
}

// Joins the halves into one count of 100-nanosecond steps since 1601. The high half is widened
// first, because shifting a 32-bit value by 32 is undefined.
unsigned long long ticks(const FILETIME& ft) {
  return (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

}  // namespace

TEST(WinFileTimeTest, SystemTimeConversions) {
  FILETIME ft;
  SYSTEMTIME epoch = utc(1970, 1, 1, 0, 0, 0);
  ASSERT_TRUE(SystemTimeToFileTime(&epoch, &ft));
  // From 1601 to 1970 there are 134774 days, or 11644473600 seconds; times ten million steps a
  // second this gives the expected number.
  EXPECT_EQ(ticks(ft), 116444736000000000ULL);

  SYSTEMTIME first = utc(1601, 1, 1, 0, 0, 0);
  ASSERT_TRUE(SystemTimeToFileTime(&first, &ft));
  EXPECT_EQ(ticks(ft), 0ULL);

  // Round trip, day of week filled in (5 March 2021 was a Friday), leap days.
  for (SYSTEMTIME in :
       {utc(2021, 3, 5, 9, 7, 0, 250), utc(2020, 2, 29, 23, 59, 59), utc(2000, 2, 29, 12, 0, 0),
        utc(2100, 12, 31, 0, 0, 1), utc(30827, 12, 31, 23, 59, 59, 999)}) {
    // The inputs include both sides of the century rule, as 2000 is a leap year and 2100 is not,
    // and the last year a SYSTEMTIME allows, 30827.
    ASSERT_TRUE(SystemTimeToFileTime(&in, &ft)) << in.wYear;
    SYSTEMTIME out;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &out));
    EXPECT_EQ(out.wYear, in.wYear);
    EXPECT_EQ(out.wMonth, in.wMonth);
    EXPECT_EQ(out.wDay, in.wDay);
    EXPECT_EQ(out.wHour, in.wHour);
    EXPECT_EQ(out.wMinute, in.wMinute);
    EXPECT_EQ(out.wSecond, in.wSecond);
    EXPECT_EQ(out.wMilliseconds, in.wMilliseconds);
  }
  SYSTEMTIME friday = utc(2021, 3, 5, 9, 7, 0);
  SystemTimeToFileTime(&friday, &ft);
  SYSTEMTIME out;
  FileTimeToSystemTime(&ft, &out);
  // Sunday counts as 0, so Friday is 5, although the input carried 0.
  EXPECT_EQ(out.wDayOfWeek, 5);

  // Days a month does not have and fields out of range fail like Windows.
  for (SYSTEMTIME bad : {utc(2021, 2, 31, 10, 0, 0), utc(2021, 2, 29, 0, 0, 0), utc(2100, 2, 29, 0, 0, 0),
                         utc(2021, 4, 31, 0, 0, 0), utc(2021, 1, 0, 0, 0, 0), utc(2021, 13, 1, 0, 0, 0),
                         utc(1600, 12, 31, 0, 0, 0), utc(2021, 1, 1, 24, 0, 0), utc(2021, 1, 1, 0, 60, 0),
                         utc(2021, 1, 1, 0, 0, 60), utc(2021, 1, 1, 0, 0, 0, 1000)}) {
    // Clearing the error first makes sure the code read below was set by this call and not left by
    // the previous round.
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft)) << bad.wYear << "-" << bad.wMonth << "-" << bad.wDay;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // With the top bit set, the 64-bit value is negative when read as signed, and such times are
  // refused.
  FILETIME huge{0, 0x80000000u};
  EXPECT_FALSE(FileTimeToSystemTime(&huge, &out));
}

TEST_F(WinFileTest, LastWriteTimeRoundTripsThroughTheFile) {
  rq3test::writeFile(path("a.txt"), "x");
  SYSTEMTIME when = utc(2021, 3, 5, 9, 7, 0, 500);
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&when, &ft));

  HANDLE w = open(path("a.txt"), GENERIC_WRITE);
  ASSERT_NE(w, INVALID_HANDLE_VALUE);
  // The null pointers leave the creation and access times alone; only the last write time is set.
  EXPECT_TRUE(SetFileTime(w, nullptr, nullptr, &ft));
  CloseHandle(w);

  struct stat st;
  ASSERT_EQ(::stat(path("a.txt").c_str(), &st), 0);
  // 1614935220 is 5 March 2021, 09:07:00 UTC in Unix seconds, and the 500 milliseconds must
  // survive as nanoseconds.
  EXPECT_EQ(st.st_mtim.tv_sec, 1614935220);
  EXPECT_EQ(st.st_mtim.tv_nsec, 500000000);

  HANDLE r = open(path("a.txt"), GENERIC_READ);
  ASSERT_NE(r, INVALID_HANDLE_VALUE);
  FILETIME got{};
  ASSERT_TRUE(GetFileTime(r, nullptr, nullptr, &got));
  EXPECT_EQ(ticks(got), ticks(ft));
  // Setting needs a handle opened for writing.
  EXPECT_FALSE(SetFileTime(r, nullptr, nullptr, &ft));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(r);
}

TEST_F(WinFileTest, OpenFailuresGiveWindowsErrors) {
  // A missing last part of the path and a missing folder on the way to it give different errors,
  // so callers can tell them apart.
  EXPECT_EQ(open(path("missing.txt"), GENERIC_READ), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(open(path("no\\such\\dir.txt"), GENERIC_READ), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(open(dir(), GENERIC_READ), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // A folder opens only with the backup semantics flag; the same call without it was denied just
  // above.
  HANDLE d = open(dir(), GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  EXPECT_NE(d, INVALID_HANDLE_VALUE);
  CloseHandle(d);

  // Backslashes reach the file system as slashes; new files are made on request.
  std::string windowsName = path("new.txt");
  for (char& c : windowsName)
    if (c == '/') c = '\\';
  HANDLE n = open(windowsName, GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(n, INVALID_HANDLE_VALUE);
  CloseHandle(n);
  // Looking the file up by its name with slashes proves that no file with backslashes in its name
  // was made.
  EXPECT_TRUE(rq3test::fileExists(path("new.txt")));
  EXPECT_EQ(open(windowsName, GENERIC_WRITE, CREATE_NEW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
}

TEST_F(WinFileTest, MoveFileExReplacesATargetOnlyWhenAsked) {
  rq3test::writeFile(path("new"), "whole");
  rq3test::writeFile(path("old"), "before");
  EXPECT_FALSE(MoveFileExA(path("new").c_str(), path("old").c_str(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(rq3test::readFile(path("old")), "before");

  ASSERT_TRUE(MoveFileExA(path("new").c_str(), path("old").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(rq3test::readFile(path("old")), "whole");
  EXPECT_FALSE(rq3test::fileExists(path("new")));

  // The move above took "new" away, so the source is missing now, and the replace flag does not
  // hide that.
  EXPECT_FALSE(MoveFileExA(path("new").c_str(), path("other").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ASSERT_EQ(::mkdir(path("folder").c_str(), 0755), 0);
  // The flag replaces files, not folders. The source must still be there with its text after the
  // refusal.
  EXPECT_FALSE(MoveFileExA(path("old").c_str(), path("folder").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(rq3test::readFile(path("old")), "whole");
}

TEST(WinCodePageApiTest, AnsiIsWindows1252AndSizesAreReported) {
  const char* text = "\x80 caf\xE9";
  // A length of -1 means the text ends at its zero, which is then counted: six characters and the
  // terminator make 7. A null buffer of size 0 only asks for the size needed.
  int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  ASSERT_EQ(n, 7);  // terminator included
  std::u16string wide(static_cast<size_t>(n), u'\0');
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n), n);
  EXPECT_EQ(wide, std::u16string(u"\u20AC caf\u00E9") + u'\0');
  WCHAR small[3];
  // A buffer that is too small returns 0, not a partial count, so a caller must read the last
  // error to learn why.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, small, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  char utf8[16] = {};
  // With an explicit length of 1 no terminator is added: the result is exactly the three bytes of
  // the euro sign.
  ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", 1, utf8, sizeof utf8, nullptr, nullptr), 3);
  EXPECT_EQ(std::string(utf8, 3), "\xE2\x82\xAC");
  BOOL usedDefault = FALSE;
  char ansi[4] = {};
  // A character that Windows-1252 lacks becomes a question mark, and the flag is the only sign
  // that something was lost.
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u4E2D", 2, ansi, sizeof ansi, nullptr, &usedDefault), 2);
  EXPECT_EQ(std::string(ansi, 2), "a?");
  EXPECT_TRUE(usedDefault);
}

TEST(WinCodePageTest, OnlyWellFormedUtf8DecodesToCharacters) {
  struct Case {
    const char* utf8;
    std::u16string wide;
  };
  // Each byte that is not part of a valid sequence gives one U+FFFD of its own, so a malformed
  // three-byte group gives three and decoding resumes at the next byte. The first literal with a
  // bad sequence is split before "b" because that letter would otherwise be read as part of the
  // hex escape.
  const Case cases[] = {
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", u"caf\u00E9 \u20AC \U0001F600"},
      {"a\xC0\xAF"
       "b",
       u"a\uFFFD\uFFFDb"},                                // an overlong "/"
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // the same in three bytes
      {"\xED\xA0\x80x", u"\uFFFD\uFFFD\uFFFDx"},          // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"\xE2\x82", u"\uFFFD\uFFFD"},  // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(win::utf8ToUtf16(c.utf8), c.wide);
  }
}

TEST(WinNetworkTest, NoDriveIsMapped) {
  WCHAR remote[1024];
  DWORD length = 1024;
  // The error is the return value itself, unlike the file calls above, which leave it to
  // GetLastError.
  EXPECT_EQ(WNetGetConnectionW(u"Z:", remote, &length), static_cast<DWORD>(ERROR_NOT_CONNECTED));
}

namespace {

// A text-mode write that the disk refuses fails, and the stream stays sound:
// the text is not copied past its end into the stream's buffer. A refusal met
// only by the close's flush fails the close.
TEST_F(WinFileTest, ATextWriteThatTheDiskRefusesFailsCleanly) {
  FILE* f = win_fopen(path("full.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  // Two mebibytes against a limit of 1024 bytes: far more than a stream would normally hold back,
  // so the refusal is met while writing.
  const std::string text(2 << 20, 'c');
  FILE* small = win_fopen(path("small.txt").c_str(), "w");
  ASSERT_NE(small, nullptr);
  {
    rq3test::ScopedFileSizeLimit full(1 << 10);
    std::fputs(text.c_str(), f);
    std::fputs("\nmore\n", f);
    EXPECT_NE(std::fflush(f), 0);
    EXPECT_NE(std::ferror(f), 0);
    // 2000 bytes are over the limit too, but few enough to wait in the buffer, so here the close
    // is where the failure shows. The stream is gone even when fclose fails and must not be closed
    // again.
    std::fputs(std::string(2000, 's').c_str(), small);
    EXPECT_NE(std::fclose(small), 0);
  }
  std::fclose(f);
  // The limit is lifted before f is closed, so this also shows that refused text is not written
  // late.
  EXPECT_LE(rq3test::readFile(path("full.txt")).size(), size_t(1) << 10);
}

}  // namespace

namespace {

// A folder whose disk is full: no file of it opens for writing, whatever the
// mode, while reading, what was open already and the folders beside it go on.
TEST_F(WinFileTest, AFolderWithTheDiskFullMarkerOpensNoFileForWriting) {
  std::filesystem::create_directories(path("full"));
  std::filesystem::create_directories(path("room"));
  rq3test::writeFile(path("full/old.txt"), "kept");
  // Opened before the marker exists, because the marker is looked at when a file is opened and not
  // at each write.
  FILE* open = win_fopen(path("full/open.txt").c_str(), "w");
  ASSERT_NE(open, nullptr);
  rq3test::writeFile(path("full") + "/" + win::kDiskFullMarker, "");
  // "r+" counts as writing although it creates nothing. The "w" modes must be refused before they
  // cut the file, which is why its text is read back after the loop.
  for (const char* mode : {"w", "wb", "a", "ab", "r+", "w+b"}) {
    errno = 0;
    EXPECT_EQ(win_fopen(path("full/old.txt").c_str(), mode), nullptr) << mode;
    EXPECT_EQ(errno, ENOSPC) << mode;
  }
  EXPECT_EQ(rq3test::readFile(path("full/old.txt")), "kept");
  FILE* read = win_fopen(path("full/old.txt").c_str(), "r");
  ASSERT_NE(read, nullptr);
  std::fclose(read);
  EXPECT_GT(std::fputs("still written", open), 0);
  EXPECT_EQ(std::fclose(open), 0);
  FILE* beside = win_fopen(path("room/new.txt").c_str(), "w");
  ASSERT_NE(beside, nullptr);
  std::fclose(beside);
}

}  // namespace

// A binary stream's descriptor takes bytes as they are, after what the stream
// wrote; a text stream translates its line ends itself and has none here.
TEST_F(WinFileTest, ABinaryStreamsDescriptorWritesBytesAsTheyAre) {
  FILE* binary = win_fopen(path("binary.bin").c_str(), "wb");
  ASSERT_NE(binary, nullptr);
  // Must come before any other use of the stream. Without a buffer, "head" reaches the file at
  // once and so stands ahead of the bytes sent through the descriptor.
  std::setvbuf(binary, nullptr, _IONBF, 0);
  std::fputs("head\n", binary);
  const int fd = _fileno(binary);
  ASSERT_GE(fd, 0);
  // The bytes mix a lone line feed with a carriage return pair, so either kind of translation
  // would show, and the long tail checks that a large write is done whole.
  const std::string bytes = "line\nand\r\nmore" + std::string(70000, 'x');
  EXPECT_EQ(_write(fd, bytes.data(), static_cast<unsigned int>(bytes.size())),
            static_cast<int>(bytes.size()));
  EXPECT_EQ(_write(fd, "", 0), 0);
  std::fclose(binary);
  EXPECT_EQ(rq3test::readFile(path("binary.bin")), "head\n" + bytes);

  FILE* text = win_fopen(path("text.txt").c_str(), "w");
  ASSERT_NE(text, nullptr);
  // errno is cleared first so that EBADF can only come from the call below.
  errno = 0;
  EXPECT_EQ(_fileno(text), -1);
  EXPECT_EQ(errno, EBADF);
  std::fclose(text);
  EXPECT_EQ(_write(-1, "x", 1), -1);
  EXPECT_EQ(_fileno(nullptr), -1);
}

namespace {

// The whole text a text-mode read gives, and its length as the stream tells it.
std::string textOf(FILE* in, long& length) {
  // Reads from the current position, so a stream already partly read gives only the rest, while
  // length covers the whole text. The stream is left at its end; a caller that wants to read on
  // must seek first.
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
  std::fseek(in, 0, SEEK_END);
  length = std::ftell(in);
  return text;
}

}  // namespace

// Each text read gives its own file's text, whatever was read before it or
// beside it: a large file, then small ones, one open beside another, one
// closed while another stays open.
TEST_F(WinFileTest, EachTextReadGivesItsOwnFile) {
  const std::string large = std::string(300000, 'L') + "\r\nend\r\n";
  rq3test::writeFile(path("large.txt"), large);
  // Reading as text turns each carriage return and line feed pair into a line feed, keeps a lone
  // carriage return and stops at the 0x1A byte, so "after" never appears. What remains is 6
  // characters.
  rq3test::writeFile(path("small.txt"),
                     "a\r\nb\rc\r\n\x1a"
                     "after");
  rq3test::writeFile(path("empty.txt"), "");
  const std::string largeText = std::string(300000, 'L') + "\nend\n";
  const struct {
    const char* name;
    std::string text;
  } files[] = {{"large.txt", largeText}, {"small.txt", "a\nb\rc\n"}, {"empty.txt", ""}};
  // The orders put a small file after the large one and before it, read one file twice running,
  // and return to the large one, so text left over from an earlier read would show.
  const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {0, 0, 1}, {1, 0, 2, 0}};
  for (const auto& order : orders) {
    for (int f : order) {
      FILE* in = win_fopen(path(files[f].name).c_str(), "r");
      ASSERT_NE(in, nullptr) << files[f].name;
      long length = -1;
      EXPECT_EQ(textOf(in, length), files[f].text) << files[f].name;
      EXPECT_EQ(length, static_cast<long>(files[f].text.size())) << files[f].name;
      std::fclose(in);
    }
  }
  // Side by side, the first closed while the second is still read.
  FILE* first = win_fopen(path("large.txt").c_str(), "r");
  FILE* second = win_fopen(path("small.txt").c_str(), "r");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Taking one character now moves only this stream, so its later read must start at the line
  // feed.
  EXPECT_EQ(std::fgetc(second), 'a');
  long length = -1;
  EXPECT_EQ(textOf(first, length), largeText);
  std::fclose(first);
  // Opens the same file as second, after first was closed, so that two streams on one file must
  // each keep a position of their own.
  FILE* third = win_fopen(path("small.txt").c_str(), "r");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(textOf(second, length), "\nb\rc\n");
  // Only five characters were left to read, yet the length is still that of the whole text.
  EXPECT_EQ(length, 6);
  // Offsets count translated characters: in "a\nb" position 2 is the b, whereas in the file's own
  // bytes it would be the line feed.
  std::fseek(second, 2, SEEK_SET);
  EXPECT_EQ(std::fgetc(second), 'b');
  // Moving second about has not moved third, which still reads from the start.
  EXPECT_EQ(textOf(third, length), "a\nb\rc\n");
  std::fclose(second);
  std::fclose(third);
}
