/*
 * Checks where the error and memory logs are kept, when they open and how long their singletons
 * last. createInstance decides from the memory option whether a new log opens, getInstance makes a
 * closed one, and destroyInstance must come before that choice can be made again.
 */
#include <string>

#include "TYPLogFixture.h"

namespace {

// Reads the file path that a debug log was given.
struct LogPath : UTILAbstractDebugLogFile {
  static std::string of(const UTILAbstractDebugLogFile* log) {
    // A protected member may be named through the derived class, and the resulting member pointer
    // then applies to any log object of the base, without a cast.
    return (log->*(&LogPath::p_file_path)).CastToCharPtr();
  }
};

using TypeDebugLogFileTest = TYPLogTest;

TEST_F(TypeDebugLogFileTest, TheLogsLiveInTemp) {
  EXPECT_EQ(dir() + "\\klix_error_toolstype.log", LogPath::of(ErrorTypeDebugLogFile::getInstance()));
  EXPECT_EQ(dir() + "\\klix_memory_toolstype.log", LogPath::of(MemoryTypeDebugLogFile::getInstance()));
}

TEST_F(TypeDebugLogFileTest, WithoutTempTheLogsGoToTheTempFolder) {
  env().unset("TEMP");
  EXPECT_EQ("\\temp\\\\klix_error_toolstype.log", LogPath::of(ErrorTypeDebugLogFile::getInstance()));
  EXPECT_EQ("\\temp\\\\klix_memory_toolstype.log", LogPath::of(MemoryTypeDebugLogFile::getInstance()));
}

TEST_F(TypeDebugLogFileTest, ALeftoverLogIsDeletedWhenTheLogIsCreated) {
  for (bool option : {false, true}) {
    SCOPED_TRACE(option ? "memory option on" : "memory option off");
    rq3test::writeFile(memoryLogPath(), "old run\r\n");
    rq3test::writeFile(errorLogPath(), "old run\r\n");
    setMemoryOption(option);
    MemoryTypeDebugLogFile::createInstance()->writeMsg("%s", "new run");
    ErrorTypeDebugLogFile::createInstance();
    EXPECT_EQ(option, rq3test::fileExists(memoryLogPath()));
    EXPECT_EQ(option ? "new run\r\n" : "", rq3test::readFile(memoryLogPath()));
    EXPECT_EQ(option, rq3test::fileExists(errorLogPath()));
    EXPECT_EQ("", rq3test::readFile(errorLogPath()));
    // Without this the second turn would be handed the first turn's instance, with the option
    // already decided.
    MemoryTypeDebugLogFile::destroyInstance();
    ErrorTypeDebugLogFile::destroyInstance();
  }
}

// createInstance returns an existing instance as it is, even with the option on, so it has to run
// before anything calls getInstance or the messages are dropped.
TEST_F(TypeDebugLogFileTest, ALogFirstMadeByGetInstanceStaysClosed) {
  setMemoryOption(true);
  ErrorTypeDebugLogFile* early = ErrorTypeDebugLogFile::getInstance();
  EXPECT_EQ(early, ErrorTypeDebugLogFile::createInstance());
  early->writeMsg("%s", "dropped");
  EXPECT_FALSE(rq3test::fileExists(errorLogPath()));
}

TEST_F(TypeDebugLogFileTest, CreateOpensOnlyWithTheMemoryOption) {
  ErrorTypeDebugLogFile::createInstance()->writeMsg("%s", "dropped");
  EXPECT_FALSE(rq3test::fileExists(errorLogPath()));
  ErrorTypeDebugLogFile::destroyInstance();

  setMemoryOption(true);
  ErrorTypeDebugLogFile* log = ErrorTypeDebugLogFile::createInstance();
  setMemoryOption(false);  // decided at creation
  log->writeMsg("%s : %s", "a", "b");
  EXPECT_EQ((std::vector<std::string>{"a : b"}), errorLines());
}

// Destroying answers 0 whether or not an instance exists, so it may be repeated, as the fixture's
// TearDown does after tests that destroyed the logs themselves.
TEST_F(TypeDebugLogFileTest, DestroyInstanceForgetsTheSingleton) {
  EXPECT_EQ(0, MemoryTypeDebugLogFile::destroyInstance());
  MemoryTypeDebugLogFile* first = MemoryTypeDebugLogFile::getInstance();
  EXPECT_EQ(first, MemoryTypeDebugLogFile::getInstance());
  EXPECT_EQ(0, MemoryTypeDebugLogFile::destroyInstance());
  EXPECT_EQ(0, MemoryTypeDebugLogFile::destroyInstance());
}

}  // namespace
