// What an opened entry is and the calls that act on it through its handle:
// its identity whatever name reached it, the listing of an opened folder, the
// open of an entry relative to an opened folder, the deletion by handle, and
// the test's hook before every open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "RQ3TestSupport.h"
#include "WinBase.h"
#include "WinCodePage.h"
#include "WinFileHook.h"
#include "winternl.h"

namespace {

namespace fs = std::filesystem;

const DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
const DWORD kWalk = DELETE | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES;

struct Info {
  bool opened = false;
  DWORD attributes = 0;
  DWORD volume = 0;
  unsigned long long index = 0;
  DWORD links = 0;
};

Info infoOf(HANDLE entry) {
  Info out;
  BY_HANDLE_FILE_INFORMATION info;
  if (entry == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(entry, &info)) return out;
  out.opened = true;
  out.attributes = info.dwFileAttributes;
  out.volume = info.dwVolumeSerialNumber;
  out.index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  out.links = info.nNumberOfLinks;
  return out;
}

class WinFileByHandleTest : public rq3test::TempDirTest {
 protected:
  HANDLE open(const std::string& name, DWORD access = kWalk, DWORD flags = FILE_FLAG_BACKUP_SEMANTICS) {
    return CreateFileW(win::utf8ToUtf16(path(name)).c_str(), access, kShare, nullptr, OPEN_EXISTING, flags,
                       nullptr);
  }
  Info info(const std::string& name, DWORD flags = FILE_FLAG_BACKUP_SEMANTICS) {
    HANDLE entry = open(name, 0, flags);
    const Info out = infoOf(entry);
    if (entry != INVALID_HANDLE_VALUE) CloseHandle(entry);
    return out;
  }
  static NTSTATUS openIn(HANDLE folder, const std::u16string& name, HANDLE& entry, ULONG options) {
    UNICODE_STRING text;
    text.Length = text.MaximumLength = static_cast<USHORT>(name.size() * sizeof(WCHAR));
    text.Buffer = const_cast<WCHAR*>(name.data());
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK io;
    return NtOpenFile(&entry, kWalk, &attributes, &io, kShare, options);
  }
  static bool deleteOpened(HANDLE entry) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
  }
};

// One file, whatever name reaches it, is one identity; a link opened itself
// is one of its own; two files are two.
TEST_F(WinFileByHandleTest, AnEntryIsOneIdentityWhateverNameReachesIt) {
  rq3test::writeFile(path("real/PRT-100234_A.CATPart"), "a");
  rq3test::writeFile(path("real/other.CATPart"), "b");
  ASSERT_EQ(::link(path("real/PRT-100234_A.CATPart").c_str(), path("real/PRT-10~1.CAT").c_str()), 0);
  fs::create_directory_symlink(path("real"), path("alias"));
  fs::create_symlink(path("real/PRT-100234_A.CATPart"), path("filelink"));

  const Info file = info("real/PRT-100234_A.CATPart");
  ASSERT_TRUE(file.opened);
  EXPECT_EQ(file.attributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(file.links, 2u);
  for (const char* name : {"real/PRT-10~1.CAT", "alias/PRT-100234_A.CATPart", "filelink"}) {
    const Info same = info(name);
    EXPECT_EQ(same.volume, file.volume) << name;
    EXPECT_EQ(same.index, file.index) << name;
  }
  EXPECT_NE(info("real/other.CATPart").index, file.index);
  EXPECT_EQ(info("alias").index, info("real").index);
  EXPECT_EQ(info("real").attributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));

  // Opened itself, a link is a reparse point of its own, a folder when it leads to one.
  const struct {
    const char* name;
    DWORD attributes;
  } links[] = {{"alias", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY},
               {"filelink", FILE_ATTRIBUTE_REPARSE_POINT}};
  for (const auto& l : links) {
    const Info link = info(l.name, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
    ASSERT_TRUE(link.opened) << l.name;
    EXPECT_EQ(link.attributes, l.attributes) << l.name;
    EXPECT_NE(link.index, info(l.name).index) << l.name;
  }
  // Opened itself, a link is no file to make or write.
  const std::u16string link = win::utf8ToUtf16(path("filelink"));
  for (const auto& [disposition, error] :
       {std::pair<DWORD, DWORD>{CREATE_NEW, ERROR_FILE_EXISTS}, {CREATE_ALWAYS, ERROR_ACCESS_DENIED}}) {
    EXPECT_EQ(CreateFileW(link.c_str(), GENERIC_WRITE, kShare, nullptr, disposition,
                          FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), error);
  }
  EXPECT_EQ(rq3test::readFile(path("real/PRT-100234_A.CATPart")), "a");
  EXPECT_FALSE(info("missing").opened);
  EXPECT_FALSE(GetFileInformationByHandle(INVALID_HANDLE_VALUE, nullptr));
}

// An opened folder lists its entries by handle, with their own attributes,
// as many as fit each time, until no more are left; a restart starts again.
TEST_F(WinFileByHandleTest, AnOpenedFolderListsItsEntriesByHandle) {
  rq3test::writeFile(path("tree/a.txt"), "abc");
  fs::create_directories(path("tree/sub"));
  fs::create_directory_symlink("sub", path("tree/to-sub"));
  HANDLE folder = open("tree");
  ASSERT_NE(folder, INVALID_HANDLE_VALUE);
  // Renamed after its open: the listing is still the folder's.
  fs::rename(path("tree"), path("moved"));

  const auto list = [&](DWORD size) {
    std::vector<std::pair<std::string, DWORD>> out;
    alignas(8) BYTE buffer[4096];
    FILE_INFO_BY_HANDLE_CLASS what = FileFullDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(folder, what, buffer, size)) {
      what = FileFullDirectoryInfo;
      for (size_t at = 0;;) {
        const auto* entry = reinterpret_cast<const FILE_FULL_DIR_INFO*>(buffer + at);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(entry) % 8, 0u);
        out.emplace_back(win::utf16ToUtf8(std::u16string(entry->FileName, entry->FileNameLength / 2)),
                         entry->FileAttributes);
        if (!entry->NextEntryOffset) break;
        at += entry->NextEntryOffset;
      }
    }
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<std::pair<std::string, DWORD>> expected = {
      {".", FILE_ATTRIBUTE_DIRECTORY},
      {"..", FILE_ATTRIBUTE_DIRECTORY},
      {"a.txt", FILE_ATTRIBUTE_NORMAL},
      {"sub", FILE_ATTRIBUTE_DIRECTORY},
      {"to-sub", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY}};
  EXPECT_EQ(list(sizeof(BYTE[4096])), expected);
  EXPECT_EQ(list(80), expected);  // one entry a call

  BYTE tiny[8];
  EXPECT_FALSE(GetFileInformationByHandleEx(folder, FileFullDirectoryRestartInfo, tiny, sizeof tiny));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_FALSE(GetFileInformationByHandleEx(folder, FileDispositionInfo, tiny, sizeof tiny));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  CloseHandle(folder);

  // Listing needs the right to; a file is no folder.
  HANDLE asked = open("moved", FILE_READ_ATTRIBUTES);
  alignas(8) BYTE buffer[512];
  EXPECT_FALSE(GetFileInformationByHandleEx(asked, FileFullDirectoryRestartInfo, buffer, sizeof buffer));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(asked);
  HANDLE file = open("moved/a.txt");
  EXPECT_FALSE(GetFileInformationByHandleEx(file, FileFullDirectoryRestartInfo, buffer, sizeof buffer));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  CloseHandle(file);
}

// An entry opened relative to an opened folder is that folder's, whatever
// happened to the names above it; a link is opened itself or followed as asked.
TEST_F(WinFileByHandleTest, AnEntryIsOpenedInTheFolderAlreadyOpened) {
  rq3test::writeFile(path("tree/a.txt"), "a");
  rq3test::writeFile(path("other/a.txt"), "other");
  fs::create_directory_symlink(path("other"), path("tree/link"));
  HANDLE folder = open("tree");
  ASSERT_NE(folder, INVALID_HANDLE_VALUE);
  // The folder's name now leads elsewhere: a relative open does not look it up.
  fs::rename(path("tree"), path("moved"));
  fs::create_directory_symlink(path("other"), path("tree"));

  HANDLE entry = INVALID_HANDLE_VALUE;
  ASSERT_EQ(openIn(folder, u"a.txt", entry, FILE_OPEN_REPARSE_POINT), STATUS_SUCCESS);
  EXPECT_EQ(infoOf(entry).index, info("moved/a.txt").index);
  CloseHandle(entry);
  ASSERT_EQ(openIn(folder, u"link", entry, FILE_OPEN_REPARSE_POINT), STATUS_SUCCESS);
  EXPECT_EQ(infoOf(entry).attributes,
            static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY));
  CloseHandle(entry);
  ASSERT_EQ(openIn(folder, u"link", entry, 0), STATUS_SUCCESS);
  EXPECT_EQ(infoOf(entry).index, info("other").index);
  CloseHandle(entry);

  const struct {
    std::u16string name;
    ULONG options;
    NTSTATUS status;
  } refused[] = {
      {u"", 0, STATUS_OBJECT_NAME_INVALID},
      {u".", 0, STATUS_OBJECT_NAME_INVALID},
      {u"..", 0, STATUS_OBJECT_NAME_INVALID},
      {u"link\\a.txt", 0, STATUS_OBJECT_NAME_INVALID},
      {u"link/a.txt", 0, STATUS_OBJECT_NAME_INVALID},
      {u"missing", 0, STATUS_OBJECT_NAME_NOT_FOUND},
      {u"A.TXT", 0, STATUS_OBJECT_NAME_NOT_FOUND},
      {u"a.txt", FILE_DIRECTORY_FILE, STATUS_NOT_A_DIRECTORY},
      {u"link", FILE_NON_DIRECTORY_FILE, STATUS_FILE_IS_A_DIRECTORY},
  };
  for (const auto& r : refused) {
    entry = nullptr;
    EXPECT_EQ(openIn(folder, r.name, entry, r.options), r.status) << win::utf16ToUtf8(r.name);
    EXPECT_EQ(entry, INVALID_HANDLE_VALUE);
  }
  EXPECT_EQ(RtlNtStatusToDosError(STATUS_OBJECT_NAME_NOT_FOUND), static_cast<ULONG>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(RtlNtStatusToDosError(STATUS_NOT_A_DIRECTORY), static_cast<ULONG>(ERROR_DIRECTORY));
  CloseHandle(folder);
  EXPECT_EQ(openIn(folder, u"a.txt", entry, 0), STATUS_INVALID_HANDLE);
  EXPECT_EQ(openIn(nullptr, u"a.txt", entry, 0), STATUS_INVALID_PARAMETER);
}

// A deletion by handle removes the entry opened, never a link's target, and
// nothing that has taken its name since.
TEST_F(WinFileByHandleTest, ADeletionByHandleRemovesWhatWasOpenedAndNothingElse) {
  rq3test::writeFile(path("tree/a.txt"), "a");
  rq3test::writeFile(path("tree/full/b.txt"), "b");
  fs::create_directories(path("tree/empty"));
  rq3test::writeFile(path("keep/precious.txt"), "p");
  fs::create_directory_symlink(path("keep"), path("tree/link"));
  HANDLE folder = open("tree");
  const auto openedIn = [&](const std::u16string& name) {
    HANDLE entry = INVALID_HANDLE_VALUE;
    EXPECT_EQ(openIn(folder, name, entry, FILE_OPEN_REPARSE_POINT), STATUS_SUCCESS) << win::utf16ToUtf8(name);
    return entry;
  };
  for (const char16_t* name : {u"a.txt", u"empty", u"link"}) {
    HANDLE entry = openedIn(name);
    EXPECT_TRUE(deleteOpened(entry)) << win::utf16ToUtf8(name);
    CloseHandle(entry);
  }
  EXPECT_EQ(std::set<std::string>({"full"}), [&] {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(path("tree"))) names.insert(e.path().filename().string());
    return names;
  }());
  EXPECT_EQ(rq3test::readFile(path("keep/precious.txt")), "p");

  HANDLE full = openedIn(u"full");
  EXPECT_FALSE(deleteOpened(full));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  // Swapped for a link after its open: the link stays, and so does the folder.
  fs::rename(path("tree/full"), path("aside"));
  fs::create_directory_symlink(path("keep"), path("tree/full"));
  EXPECT_FALSE(deleteOpened(full));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(fs::is_symlink(path("tree/full")));
  CloseHandle(full);
  // Without the right to delete, and a false disposition, nothing goes.
  HANDLE asked = open("aside/b.txt", FILE_READ_ATTRIBUTES);
  EXPECT_FALSE(deleteOpened(asked));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(asked);
  HANDLE kept = open("aside/b.txt");
  FILE_DISPOSITION_INFO keep{FALSE};
  EXPECT_TRUE(SetFileInformationByHandle(kept, FileDispositionInfo, &keep, sizeof keep));
  EXPECT_TRUE(fs::exists(path("aside/b.txt")));
  // A handle of CreateFileW deletes by its own name too.
  EXPECT_TRUE(deleteOpened(kept));
  EXPECT_FALSE(fs::exists(path("aside/b.txt")));
  CloseHandle(kept);
  CloseHandle(folder);
}

// The hook runs before each open with what is about to be opened and the
// access asked, and not again for the opens it makes itself.
TEST_F(WinFileByHandleTest, TheHookRunsBeforeEachOpen) {
  rq3test::writeFile(path("tree/a.txt"), "a");
  std::vector<std::pair<std::string, DWORD>> seen;
  HANDLE folder = INVALID_HANDLE_VALUE;
  {
    win::files::ScopedOpenHook hook([&](const std::string& at, DWORD access) {
      seen.emplace_back(at, access);
      HANDLE inner = open("tree/a.txt", 0);
      CloseHandle(inner);
    });
    folder = open("tree");
    HANDLE entry = INVALID_HANDLE_VALUE;
    ASSERT_EQ(openIn(folder, u"a.txt", entry, 0), STATUS_SUCCESS);
    CloseHandle(entry);
  }
  CloseHandle(open("tree", 0));
  const std::string real = fs::canonical(path("tree")).string();
  EXPECT_EQ(seen,
            (std::vector<std::pair<std::string, DWORD>>{{path("tree"), kWalk}, {real + "/a.txt", kWalk}}));
  CloseHandle(folder);
}

}  // namespace
