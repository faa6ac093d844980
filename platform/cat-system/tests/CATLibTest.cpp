/*
 * Checks the library's file, path, environment, logical name and UUID functions. The file tests
 * work in a temporary directory: they prepare and inspect files by their POSIX paths but give the
 * library the same paths with backslashes, so they exercise its path translation too. The
 * remaining tests need no directory; the name table outlives a single call, so its test clears it
 * before and after.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "CATDLName.h"
#include "CATLib.h"
#include "CATUuid.h"
#include "RQ3TestSupport.h"
#include "WinBase.h"
#include "WinError.h"

namespace {

class CATLibTest : public rq3test::TempDirTest {
 protected:
  // The Windows spelling of a path of the test directory.
  std::string win(const std::string& name) const {
    // Only the separators change and no drive is added: "/tmp/x" becomes "\tmp\x".
    std::string p = path(name);
    for (char& c : p)
      if (c == '/') c = '\\';
    return p;
  }
  // Keeps the order in which the library gives the entries. A folder that cannot be opened yields
  // one marker, which tells it apart from an empty folder, where "." and ".." are still listed.
  std::vector<std::string> list(const std::string& name) {
    std::vector<std::string> names;
    CATDirectory d;
    if (CATOpenDirectory(win(name).c_str(), &d) != CATLibSuccess) return {"<cannot open>"};
    CATDirectoryEntry e;
    int end = 0;
    while (CATReadDirectory(&d, &e, &end) == CATLibSuccess && !end) names.push_back(e.name);
    EXPECT_EQ(CATCloseDirectory(&d), CATLibSuccess);
    return names;
  }
};

}  // namespace

TEST_F(CATLibTest, DirectoryWalkYieldsDotEntriesThenSortedNames) {
  // Created before A.txt, so the expected listing cannot come from creation order.
  rq3test::writeFile(path("d/b.txt"), "bb");
  rq3test::writeFile(path("d/A.txt"), "a");
  ASSERT_EQ(CATCreateDirectory(win("d/sub").c_str()), CATLibSuccess);
  EXPECT_EQ(list("d"), (std::vector<std::string>{".", "..", "A.txt", "b.txt", "sub"}));
  EXPECT_EQ(list("missing"), std::vector<std::string>{"<cannot open>"});

  CATFileInfo info;
  ASSERT_EQ(CATGetFileInfo(win("d/b.txt").c_str(), &info), CATLibSuccess);
  EXPECT_FALSE(info.mode & CATFileModeDirectory);
  EXPECT_EQ(info.size, 2);
  ASSERT_EQ(CATGetFileInfo(win("d/sub").c_str(), &info), CATLibSuccess);
  EXPECT_TRUE(info.mode & CATFileModeDirectory);
  EXPECT_EQ(CATGetFileInfo(win("d/none").c_str(), &info), CATLibError);

  EXPECT_EQ(CATFileAccess(win("d/b.txt").c_str(), 0), 0);
  EXPECT_EQ(CATFileAccess(win("d/B.txt").c_str(), 0), -1);  // names keep their case
  // A missing file and a missing folder tell apart in the error, read once or twice.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(CATFileAccess(win("nowhere/b.txt").c_str(), 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(CATFileAccess(win("d/none").c_str(), 0), -1);
  // The failed access just above has left its own error; a value set afterwards must replace it.
  SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(CATCreateDirectory(win("d/sub").c_str()), CATLibError);
  EXPECT_EQ(CATDeleteDirectory(win("d").c_str()), CATLibError);  // not empty
  // A folder is refused here, so sub is still there for the next call to delete.
  EXPECT_EQ(CATDeleteFile(win("d/sub").c_str()), CATLibError);
  EXPECT_EQ(CATDeleteDirectory(win("d/sub").c_str()), CATLibSuccess);
  EXPECT_EQ(CATDeleteFile(win("d/b.txt").c_str()), CATLibSuccess);
  EXPECT_EQ(list("d"), (std::vector<std::string>{".", "..", "A.txt"}));
}

TEST_F(CATLibTest, LinksAreReportedAndDeletedThemselves) {
  rq3test::writeFile(path("target/keep.txt"), "k");
  ASSERT_EQ(::symlink(path("target").c_str(), path("dirlink").c_str()), 0);
  ASSERT_EQ(::symlink(path("target/keep.txt").c_str(), path("filelink").c_str()), 0);
  ASSERT_EQ(::symlink(path("gone").c_str(), path("dangling").c_str()), 0);

  CATFileInfo info;
  // For a link to a folder both hold: isLink describes the link itself, the directory flag what it
  // points to.
  ASSERT_EQ(CATGetFileInfo(win("dirlink").c_str(), &info), CATLibSuccess);
  EXPECT_TRUE(info.isLink);
  EXPECT_TRUE(info.mode & CATFileModeDirectory);
  ASSERT_EQ(CATGetFileInfo(win("dangling").c_str(), &info), CATLibSuccess);
  EXPECT_TRUE(info.isLink);
  // The link exists, so the call succeeds, but with its target gone it is neither folder nor
  // regular file.
  EXPECT_EQ(info.mode & (CATFileModeDirectory | CATFileModeRegular), 0u);

  // Each link is deleted by the call that fits its target, the dangling one as a file. The target
  // and its content must remain.
  EXPECT_EQ(CATDeleteDirectory(win("dirlink").c_str()), CATLibSuccess);
  EXPECT_EQ(CATDeleteFile(win("filelink").c_str()), CATLibSuccess);
  EXPECT_EQ(CATDeleteFile(win("dangling").c_str()), CATLibSuccess);
  EXPECT_EQ(rq3test::readFile(path("target/keep.txt")), "k");
  EXPECT_EQ(list(""), (std::vector<std::string>{".", "..", "target"}));
}

TEST_F(CATLibTest, RenameCopyAndOpen) {
  rq3test::writeFile(path("a.txt"), "one");
  rq3test::writeFile(path("b.txt"), "two");
  // An existing target makes the rename fail, where POSIX rename would replace it. a.txt must
  // still be there for the next rename.
  EXPECT_EQ(CATRenameFile(win("a.txt").c_str(), win("b.txt").c_str()), CATLibError);
  EXPECT_EQ(CATRenameFile(win("a.txt").c_str(), win("c.txt").c_str()), CATLibSuccess);

  // Gives c.txt a time far in the past, so that the check after the copy can tell a preserved
  // modification time from the time of copying.
  struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path("c.txt").c_str(), old, 0), 0);
  EXPECT_EQ(CATFCopy(win("c.txt").c_str(), win("b.txt").c_str(), 0), CATLibSuccess);
  EXPECT_EQ(rq3test::readFile(path("b.txt")), "one");
  struct stat st;
  ::stat(path("b.txt").c_str(), &st);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(CATFCopy(win("none.txt").c_str(), win("d.txt").c_str(), 0), CATLibError);
  // A file copied onto itself (here through a linked folder) is refused, not emptied.
  ASSERT_EQ(::symlink(dir().c_str(), path("same").c_str()), 0);
  EXPECT_EQ(CATFCopy(win("b.txt").c_str(), win("same/b.txt").c_str(), 0), CATLibError);
  EXPECT_EQ(rq3test::readFile(path("b.txt")), "one");
  // The copy does not create missing target folders.
  EXPECT_EQ(CATFCopy(win("c.txt").c_str(), win("no/dir/d.txt").c_str(), 0), CATLibError);

  unsigned int fd = 0;
  ASSERT_EQ(CATFOpen(win("new.txt").c_str(), "w", &fd), CATLibSuccess);
  EXPECT_EQ(CATFClose(fd), CATLibSuccess);
  // The descriptor is closed already. Open nothing between the two calls, or its number could be
  // in use again and the second close would succeed.
  EXPECT_EQ(CATFClose(fd), CATLibError);
  EXPECT_TRUE(rq3test::fileExists(path("new.txt")));
  EXPECT_EQ(CATFOpen(win("no/dir/x.txt").c_str(), "w", &fd), CATLibError);

  // The call is given no buffer size, so the array must have room for the whole path of the test
  // directory.
  char longName[512];
  ASSERT_EQ(CATGetLongName(win("new.txt").c_str(), longName), CATLibSuccess);
  EXPECT_EQ(std::string(longName), win("new.txt"));
  EXPECT_EQ(CATGetLongName(win("none.txt").c_str(), longName), CATLibError);
}

TEST_F(CATLibTest, ACopyThatFailsHalfWayLeavesTheTargetAsItWas) {
  // 1 MiB is sixteen times the limit set below, so the copy fails after part of the data could be
  // written.
  const std::string big(1 << 20, 'n');
  rq3test::writeFile(path("big.txt"), big);
  rq3test::writeFile(path("target.txt"), "old");
  ASSERT_EQ(::chmod(path("target.txt").c_str(), 0640), 0);
  {
    // The disk fills up after 64 KiB.
    rq3test::ScopedFileSizeLimit full(64 * 1024);
    EXPECT_EQ(CATFCopy(win("big.txt").c_str(), win("target.txt").c_str(), 0), CATLibError);
    EXPECT_EQ(CATFCopy(win("big.txt").c_str(), win("fresh.txt").c_str(), 0), CATLibError);
  }
  EXPECT_EQ(rq3test::readFile(path("target.txt")), "old");
  EXPECT_FALSE(rq3test::fileExists(path("fresh.txt")));
  // Listing the whole folder also catches a partial file left under some other name.
  EXPECT_EQ(list(""), (std::vector<std::string>{".", "..", "big.txt", "target.txt"}))
      << "nothing left beside";

  // Once there is room the copy replaces the target whole, keeping its permissions.
  EXPECT_EQ(CATFCopy(win("big.txt").c_str(), win("target.txt").c_str(), 0), CATLibSuccess);
  EXPECT_EQ(rq3test::readFile(path("target.txt")), big);
  struct stat st;
  ASSERT_EQ(::stat(path("target.txt").c_str(), &st), 0);
  // The mask drops the file type and keeps the permission and special bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(CATLibTest, FindPathLooksAlongTheFoldersOfAList) {
  rq3test::writeFile(path("one/x.txt"), "1");
  rq3test::writeFile(path("two/x.txt"), "2");
  rq3test::writeFile(path("two/y.txt"), "2");
  ::mkdir(path("one/sub").c_str(), 0755);
  // The caller owns the returned path and frees it; free accepts the null of a failed search.
  auto find = [](const std::string& name, const std::string& list) {
    char* found = CATFindPath(name.c_str(), list.c_str());
    std::string text = found ? found : "<none>";
    std::free(found);
    return text;
  };
  // The missing first folder must be passed over, and the backslash ending the last one must not
  // be doubled in the result. x.txt is in both one and two, so the first folder in the list wins.
  const std::string list = win("none") + ";" + win("one") + ";" + win("two") + "\\";
  EXPECT_EQ(find("x.txt", list), win("one") + "\\x.txt");
  EXPECT_EQ(find("y.txt", list), win("two") + "\\y.txt");
  EXPECT_EQ(find("z.txt", list), "<none>");
  EXPECT_EQ(find("sub", list), "<none>");  // a folder is not a file
  EXPECT_EQ(find("x.txt", ""), "<none>");
  EXPECT_EQ(CATFindPath(nullptr, list.c_str()), nullptr);
}

TEST(CATPathTest, SplitAndMake) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
  };
  // The separator before the name is dropped, except at a root: "C:\b.txt" keeps "C:\" as its
  // folder. A path ending in a separator has an empty name, one without any has an empty folder,
  // and both kinds of slash split.
  const Case cases[] = {{"C:\\a\\b.txt", "C:\\a", "b.txt"},
                        {"C:\\b.txt", "C:\\", "b.txt"},
                        {"name", "", "name"},
                        {"a\\b\\", "a\\b", ""},
                        {"\\x", "\\", "x"},
                        {"/tmp/x/y", "/tmp/x", "y"},
                        {"server\\share\\dir", "server\\share", "dir"}};
  for (const Case& c : cases) {
    CATUnicodeString d, n;
    EXPECT_EQ(CATSplitPath(c.path, d, n), CATLibSuccess);
    EXPECT_EQ(d, c.dir) << c.path;
    EXPECT_EQ(n, c.name) << c.path;
  }
  // A separator is added only where one is missing, and none after an empty folder, which would
  // turn the relative "b" into a path from the root.
  CATUnicodeString p;
  CATMakePath("C:\\a", "b", p);
  EXPECT_EQ(p, "C:\\a\\b");
  CATMakePath("C:\\a\\", "b", p);
  EXPECT_EQ(p, "C:\\a\\b");
  CATMakePath("", "b", p);
  EXPECT_EQ(p, "b");
}

TEST(CATEnvTest, ValuesComeInTheCurrentCodePage) {
  rq3test::ScopedEnv env("RQ3_CATLIB_VALUE", "caf\xC3\xA9 \xE2\x82\xAC");  // UTF-8
  char* value = nullptr;
  ASSERT_EQ(CATGetEnvValue("RQ3_CATLIB_VALUE", &value), CATLibSuccess);
  // The two UTF-8 bytes C3 A9 become the single byte E9 and the three bytes E2 82 AC become 80, as
  // in Windows-1252. The caller frees the value.
  EXPECT_STREQ(value, "caf\xE9 \x80");
  std::free(value);
  CATUnicodeString wide;
  ASSERT_EQ(CATGetEnvValue(CATUnicodeString("RQ3_CATLIB_VALUE"), wide), CATLibSuccess);
  EXPECT_EQ(wide, CATUnicodeString("caf\xE9 \x80"));

  env.unset("RQ3_CATLIB_VALUE");
  EXPECT_EQ(CATGetEnvValue("RQ3_CATLIB_VALUE", &value), CATLibError);
  // The pointer still held the freed value from above, so null here shows that a failure resets
  // it.
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(CATGetEnvValue("RQ3_CATLIB_VALUE", wide), CATLibError);
  EXPECT_TRUE(wide.IsNull());

  char login[512];
  ASSERT_EQ(CATGetLoginName(login, sizeof login), CATLibSuccess);
  EXPECT_GT(std::string(login).size(), 0u);
  // One byte has room for the terminator alone: the call fails instead of cutting the name short.
  EXPECT_EQ(CATGetLoginName(login, 1), CATLibError);
}

TEST(CATDLNameTest, TableIsSetByTheTest) {
  CATDLNameTable::Clear();
  CATListValCATUnicodeString names;
  EXPECT_EQ(CATGetDLNameList(names), CATLibSuccess);
  EXPECT_EQ(names.Size(), 0);
  CATDLNameTable::Set("PROJ", "${RQ3_ROOT}\\proj");
  CATDLNameTable::Set("LIB", "D:\\lib", "lib");
  CATUnicodeString p;
  ASSERT_EQ(CATGetDLName("PROJ", p), CATLibSuccess);
  // The text comes back as it was set, with the variable not expanded.
  EXPECT_EQ(p, "${RQ3_ROOT}\\proj");
  EXPECT_EQ(CATGetDLName("proj", p), CATLibError);
  ASSERT_EQ(CATGetDLNameList(names), CATLibSuccess);
  ASSERT_EQ(names.Size(), 2);
  // The list counts from 1 and keeps the order of the Set calls; sorted names would put LIB first.
  EXPECT_EQ(names[1], "PROJ");
  EXPECT_EQ(names[2], "LIB");
  CATListValCATUnicodeString libs;
  // PROJ was set without a third argument, so the filter leaves LIB alone.
  CATGetDLNameList(libs, "lib");
  EXPECT_EQ(libs.Size(), 1);
  CATDLNameTable::Remove("PROJ");
  EXPECT_EQ(CATGetDLName("PROJ", p), CATLibError);
  CATDLNameTable::Clear();
}

TEST(CATUuidTest, RandomBytesAndTextForm) {
  CATUuid a, b;
  // Two default-constructed ids must differ.
  EXPECT_NE(a, b);
  const unsigned char zero[16] = {};
  char text[CATUuid::UUID_TEXT_SIZE];
  CATUuid(zero).UUID_to_chaine(text);
  EXPECT_STREQ(text, "0_0_0_0");
  // The text has four groups of four bytes, each read high byte first and written in hexadecimal
  // without leading zeros: 0, 0, 0, 1 gives "1", where the opposite byte order would give
  // "1000000".
  const unsigned char bytes[16] = {0xff, 0xff, 0xff, 0xff, 0, 0, 0, 1, 0x12, 0x34, 0x56, 0x78, 0, 0, 0, 0};
  CATUuid(bytes).UUID_to_chaine(text);
  EXPECT_STREQ(text, "ffffffff_1_12345678_0");
}
