/*
 * Exercises folder change notifications against real folders and files below the test's temporary
 * directory. A test opens a watch, changes something on disk, and asks with a zero timeout whether
 * the handle is signaled, so a change must show at once without any sleep. Re-arming is what
 * clears a signal, and the cases check which events set it, what outlives a re-arm and what
 * happens when the folder itself goes. Refused arguments and closed handles come last.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "RQ3TestSupport.h"
#include "WinBase.h"
#include "WinCodePage.h"
#include "WinError.h"

namespace {

class WinChangeWatchTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    rq3test::TempDirTest::SetUp();
    fresh();
  }
  // The watched folder as each case starts with it: one file and one sub-folder.
  void fresh() {
    // Clears what an earlier case of the same test left, so a loop can call this before each case.
    std::filesystem::remove_all(path("watched"));
    std::filesystem::create_directories(path("watched/inner"));
    write("watched/kept.txt");
  }
  // Watches the folder alone, without its sub-folders. The caller owns the handle and closes it.
  HANDLE watch(const std::string& name, DWORD filter = FILE_NOTIFY_CHANGE_FILE_NAME) {
    return FindFirstChangeNotificationW(win::utf8ToUtf16(path(name)).c_str(), FALSE, filter);
  }
  // The temporary stream closes at the end of the statement, so the file is complete on return. An
  // existing file is overwritten under the same name.
  void write(const std::string& name, const char* text = "x") { std::ofstream(path(name)) << text; }
  // A zero timeout asks without waiting, and asking doesn't clear the signal.
  static bool signaled(HANDLE watch) { return WaitForSingleObject(watch, 0) == WAIT_OBJECT_0; }
};

TEST_F(WinChangeWatchTest, EachChangeOfAFileNameSignalsAtOnceAndStaysSignaledUntilReArmed) {
  // Each change, made below the test's folder.
  struct Case {
    const char* change;
    std::function<void(const std::string&)> make;
  };
  auto put = [](const std::string& file) { std::ofstream(file) << "x"; };
  const Case cases[] = {
      {"a file made", [&](const std::string& at) { put(at + "/watched/made.txt"); }},
      {"a file removed", [](const std::string& at) { std::remove((at + "/watched/kept.txt").c_str()); }},
      {"a file renamed inside",
       [](const std::string& at) {
         std::rename((at + "/watched/kept.txt").c_str(), (at + "/watched/other.txt").c_str());
       }},
      {"a file moved in",
       [&](const std::string& at) {
         // Made outside the watched folder first, so that the rename is the only change the watch
         // can see.
         put(at + "/outside.txt");
         std::rename((at + "/outside.txt").c_str(), (at + "/watched/in.txt").c_str());
       }},
      {"a file made by another process",
       [](const std::string& at) {
         // A failed ASSERT leaves just this lambda; the case still goes on to its signal checks.
         ASSERT_EQ(std::system(("touch '" + at + "/watched/touched.txt'").c_str()), 0);
       }},
      {"a file made by another thread",
       [&](const std::string& at) { std::thread([&] { put(at + "/watched/threaded.txt"); }).join(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    fresh();
    HANDLE h = watch("watched");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Shows that the changes fresh() made before the watch was opened don't count.
    EXPECT_FALSE(signaled(h));
    c.make(dir());
    EXPECT_TRUE(signaled(h));
    // Asked twice on purpose: the first wait must not use the signal up, which only the re-arm
    // below may do.
    EXPECT_TRUE(signaled(h));
    ASSERT_TRUE(FindNextChangeNotification(h));
    EXPECT_FALSE(signaled(h));
    EXPECT_TRUE(FindCloseChangeNotification(h));
  }
}

// Two watches on one folder with different filters show that each reacts to its own kind of name
// and neither to the other's.
TEST_F(WinChangeWatchTest, WhatTheFilterLeavesOutSignalsNothing) {
  HANDLE files = watch("watched");
  HANDLE folders = watch("watched", FILE_NOTIFY_CHANGE_DIR_NAME);
  ASSERT_NE(files, INVALID_HANDLE_VALUE);
  ASSERT_NE(folders, INVALID_HANDLE_VALUE);
  // None of these three touches a name directly in the folder: the first rewrites an existing
  // file, the second lies in a sub-folder and the third lies outside.
  write("watched/kept.txt", "new content");
  write("watched/inner/below.txt");
  write("beside.txt");
  EXPECT_FALSE(signaled(files));
  EXPECT_FALSE(signaled(folders));

  // A folder's name is the other filter's.
  std::filesystem::create_directory(path("watched/sub"));
  EXPECT_FALSE(signaled(files));
  EXPECT_TRUE(signaled(folders));
  // The folders watch is still signaled from the step before, so only the files watch can be
  // checked here.
  write("watched/made.txt");
  EXPECT_TRUE(signaled(files));
  FindCloseChangeNotification(files);
  FindCloseChangeNotification(folders);
}

// Two changes are pending, yet a single re-arm clears both; a later change must still signal.
TEST_F(WinChangeWatchTest, TheChangesBeforeTheReArmAreForgotten) {
  HANDLE h = watch("watched");
  write("watched/one.txt");
  write("watched/two.txt");
  ASSERT_TRUE(FindNextChangeNotification(h));
  EXPECT_FALSE(signaled(h));
  write("watched/three.txt");
  EXPECT_TRUE(signaled(h));
  FindCloseChangeNotification(h);
}

TEST_F(WinChangeWatchTest, AWaitWithoutLimitEndsWithTheChange) {
  HANDLE h = watch("watched");
  // The file may appear before or after the wait starts. Both orders must end it, since a signal
  // stays until the re-arm.
  std::thread maker([this] { write("watched/later.txt"); });
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  maker.join();
  FindCloseChangeNotification(h);
}

// Also while something else holds the folder, which Linux would tell the
// watch only once it is let go: a folder made again in its place is not it.
TEST_F(WinChangeWatchTest, AFolderThatGoesLeavesItsWatchSignaledForGood) {
  // Runs all four combinations of removed or renamed, with and without another descriptor open on
  // the folder.
  for (bool held : {false, true}) {
    for (bool renamed : {false, true}) {
      SCOPED_TRACE(std::string(renamed ? "renamed" : "removed") + (held ? ", held" : ""));
      // A folder left by an earlier renamed case would make the next rename fail, as it isn't
      // empty.
      std::filesystem::remove_all(path("elsewhere"));
      fresh();
      // An open descriptor keeps a removed folder's inode alive, which delays the kernel's word
      // that it is gone.
      const int holder = held ? ::open(path("watched").c_str(), O_RDONLY | O_DIRECTORY) : -1;
      HANDLE h = watch("watched");
      // Succeeds while the folder is in place, so the refusal further down can come only from its
      // going.
      ASSERT_TRUE(FindNextChangeNotification(h));
      if (renamed) {
        std::filesystem::rename(path("watched"), path("elsewhere"));
      } else {
        std::filesystem::remove_all(path("watched"));
        // Puts a new folder under the old name, so a check that merely asks whether the path
        // exists would be fooled.
        std::filesystem::create_directories(path("watched"));
      }
      EXPECT_TRUE(signaled(h));
      // The refused re-arm must leave the signal set, and the handle must still close normally.
      EXPECT_FALSE(FindNextChangeNotification(h));
      EXPECT_TRUE(signaled(h));
      EXPECT_TRUE(FindCloseChangeNotification(h));
      if (holder >= 0) ::close(holder);
    }
  }
}

TEST_F(WinChangeWatchTest, AnotherFolderBesideItGoingEndsNothing) {
  std::filesystem::create_directories(path("sibling"));
  // This name begins with the watched folder's whole name, so comparing only a prefix would take
  // its rename for the watched folder's.
  std::filesystem::create_directories(path("watchedx"));
  HANDLE h = watch("watched");
  std::filesystem::remove_all(path("sibling"));
  std::filesystem::rename(path("watchedx"), path("other"));
  EXPECT_FALSE(signaled(h));
  // A re-arm that succeeds, and a later change that signals, prove the watch is still alive.
  EXPECT_TRUE(FindNextChangeNotification(h));
  write("watched/made.txt");
  EXPECT_TRUE(signaled(h));
  FindCloseChangeNotification(h);
}

// Each refused watch must give the invalid handle together with its own error code. A missing last
// part of the path and a missing parent are told apart: "missing" gives ERROR_FILE_NOT_FOUND,
// "missing/below" gives ERROR_PATH_NOT_FOUND.
TEST_F(WinChangeWatchTest, RefusedWatchesAndHandles) {
  write("file.txt");
  struct Case {
    const char* what;
    std::string name;
    BOOL subtree;
    DWORD filter;
    DWORD error;
  };
  const Case cases[] = {
      {"no such folder", "missing", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME, ERROR_FILE_NOT_FOUND},
      {"no such parent", "missing/below", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME, ERROR_PATH_NOT_FOUND},
      {"a file", "file.txt", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME, ERROR_DIRECTORY},
      {"the sub-folders too", "watched", TRUE, FILE_NOTIFY_CHANGE_FILE_NAME, ERROR_INVALID_PARAMETER},
      {"another filter", "watched", FALSE, 0x10, ERROR_INVALID_PARAMETER},
      {"no filter", "watched", FALSE, 0, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared first, so that a code left by the case before can't pass for this one's.
    SetLastError(0);
    EXPECT_EQ(FindFirstChangeNotificationW(win::utf8ToUtf16(path(c.name)).c_str(), c.subtree, c.filter),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
  }

  HANDLE h = watch("watched");
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);  // asked while open, then closed
  ASSERT_TRUE(FindCloseChangeNotification(h));
  // After the close the same value must be refused by the wait, the re-arm and a second close
  // alike.
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
  EXPECT_FALSE(FindNextChangeNotification(h));
  EXPECT_FALSE(FindCloseChangeNotification(h));
}

}  // namespace
