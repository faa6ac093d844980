/*
 * Checks a watch on one folder by changing real files in a temporary directory and then asking the
 * watch whether something changed. The fixture makes the folder with one file in it before each
 * test, and win() spells its path with backslashes for the watch, while the standard file calls
 * take the path as it is. A question uses up its answer, so the order of changes and questions
 * matters in each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "RQ3TestSupport.h"
#include "UTILFolderWatch.h"

namespace {

class UTILFolderWatchTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    rq3test::TempDirTest::SetUp();
    std::filesystem::create_directories(path("folder"));
    // Made before any watch starts, so that writing it again later changes its content and not the
    // names in the folder.
    rq3test::writeFile(path("folder/kept"), "x");
  }
  // The Windows spelling of a folder of the test directory.
  CATUnicodeString win(const std::string& name) const {
    std::string p = path(name);
    for (char& c : p)
      if (c == '/') c = '\\';
    return CATUnicodeString(p.c_str());
  }
};

}  // namespace

TEST_F(UTILFolderWatchTest, TellsEachChangeOfANameOnceAndNothingElse) {
  UTILFolderWatch watch;
  ASSERT_TRUE(watch.watch(win("folder")));
  EXPECT_TRUE(watch.watching());
  EXPECT_EQ(watch.folder(), win("folder"));
  EXPECT_FALSE(watch.changedSinceAsked());

  // What changes no name of the folder.
  rq3test::writeFile(path("folder/kept"), "new content");
  rq3test::writeFile(path("beside"), "x");
  // A new subfolder does not count as a change, and neither does a file made inside it.
  std::filesystem::create_directories(path("folder/sub"));
  rq3test::writeFile(path("folder/sub/below"), "x");
  EXPECT_FALSE(watch.changedSinceAsked());

  // A file made, renamed, removed: each told at the next question, once.
  for (const char* change : {"made", "renamed", "removed"}) {
    // The steps build on each other: the rename needs the marker made before it, and the removal
    // needs the renamed file.
    SCOPED_TRACE(change);
    if (std::string(change) == "made") rq3test::writeFile(path("folder/marker"), "");
    if (std::string(change) == "renamed")
      std::rename(path("folder/marker").c_str(), path("folder/other").c_str());
    if (std::string(change) == "removed") std::remove(path("folder/other").c_str());
    EXPECT_TRUE(watch.changedSinceAsked());
    EXPECT_FALSE(watch.changedSinceAsked());
  }
}

TEST_F(UTILFolderWatchTest, AFolderThatGoesEndsTheWatch) {
  UTILFolderWatch watch;
  ASSERT_TRUE(watch.watch(win("folder")));
  std::filesystem::remove_all(path("folder"));
  // The question that reports the loss also ends the watch, so folder() is null afterwards.
  EXPECT_TRUE(watch.changedSinceAsked());
  EXPECT_FALSE(watch.watching());
  EXPECT_TRUE(watch.folder().IsNull());
  // Without a watch every question may have a change to find.
  EXPECT_TRUE(watch.changedSinceAsked());

  // No such folder: nothing watched; a folder made again is watched anew.
  EXPECT_FALSE(watch.watch(win("folder")));
  EXPECT_FALSE(watch.watching());
  EXPECT_FALSE(watch.watch(CATUnicodeString()));
  std::filesystem::create_directories(path("folder"));
  ASSERT_TRUE(watch.watch(win("folder")));
  // A new watch starts with nothing to tell, although the folder was removed and made again before
  // it.
  EXPECT_FALSE(watch.changedSinceAsked());
  rq3test::writeFile(path("folder/marker"), "");
  EXPECT_TRUE(watch.changedSinceAsked());
}

TEST_F(UTILFolderWatchTest, AWatchOfAnotherFolderEndsTheFirst) {
  std::filesystem::create_directories(path("second"));
  UTILFolderWatch watch;
  ASSERT_TRUE(watch.watch(win("folder")));
  ASSERT_TRUE(watch.watch(win("second")));
  rq3test::writeFile(path("folder/marker"), "");
  // The marker went into the first folder, which is no longer watched.
  EXPECT_FALSE(watch.changedSinceAsked());
  rq3test::writeFile(path("second/marker"), "");
  EXPECT_TRUE(watch.changedSinceAsked());
  watch.stop();
  EXPECT_FALSE(watch.watching());
  EXPECT_TRUE(watch.changedSinceAsked());
}
