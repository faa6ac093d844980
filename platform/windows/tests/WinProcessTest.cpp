/*
 * Starts real child processes through the Win32 calls and checks exit codes, waiting, argument
 * splitting, error codes and the record kept of each start. The fixture writes small shell scripts
 * into a temporary folder, and the children leave files there that show what reached them. The
 * later tests read win::processes, which records starts, opened documents and held exits. That
 * record outlives a single test, so those tests reset it before they count anything. A successful
 * start hands over a process and a thread handle, and both have to be closed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "RQ3TestSupport.h"
#include "WinBase.h"
#include "WinCodePage.h"
#include "WinProcessRecord.h"
#include "WinUser.h"
#include "shellapi.h"

namespace {

// Tests that only need an exit code use runToEnd; those that look at a running child or at a
// failure call start and handle the result themselves.
class WinProcessTest : public rq3test::TempDirTest {
 protected:
  // Starts a command line; the handles are closed by the test.
  bool start(const std::string& line, PROCESS_INFORMATION& pi, const std::string& cwd = std::string()) {
    // CreateProcessW takes a writable command line, so it gets the string's own buffer and not a
    // constant.
    std::u16string wide = win::utf8ToUtf16(line);
    std::u16string dir = win::utf8ToUtf16(cwd);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // With no application name given, the program is the first word of the command line. An empty
    // cwd is passed as null, which lets the child inherit the folder of the test.
    return CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE,
                          CREATE_NO_WINDOW | CREATE_DEFAULT_ERROR_MODE, nullptr,
                          cwd.empty() ? nullptr : dir.c_str(), &si, &pi) != FALSE;
  }

  // Uses EXPECT and not ASSERT, because the fatal checks of GoogleTest only compile in functions
  // that return void.
  DWORD runToEnd(const std::string& line, const std::string& cwd = std::string()) {
    PROCESS_INFORMATION pi{};
    EXPECT_TRUE(start(line, pi, cwd)) << line << " error " << GetLastError();
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    // No child here ends with this code, so a call that left it untouched shows up in the caller's
    // comparison.
    DWORD code = 12345;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
  }

  void script(const std::string& name, const std::string& body) {
    // The shebang line and the execute permission together let the system run the text file as a
    // program.
    rq3test::writeFile(path(name), "#!/bin/sh\n" + body);
    ::chmod(path(name).c_str(), 0755);
  }
};

// A child that has ended keeps its /proc entry until its parent reaps it, so an empty read means
// it is both ended and reaped.
bool zombieOrAlive(DWORD pid) {
  std::string stat = rq3test::readFile("/proc/" + std::to_string(pid) + "/stat");
  return !stat.empty();
}

}  // namespace

TEST_F(WinProcessTest, ExitCodeAndWaiting) {
  // The quotes keep "exit 3" one argument; split in two, sh would run a bare "exit" and end with
  // 0.
  EXPECT_EQ(runToEnd("sh -c \"exit 3\""), 3u);
  EXPECT_EQ(runToEnd("true"), 0u);

  PROCESS_INFORMATION pi{};
  // 0.3 seconds is long enough for the 20 ms wait to time out and far below the 5 seconds allowed
  // afterwards.
  ASSERT_TRUE(start("sleep 0.3", pi));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20), static_cast<DWORD>(WAIT_TIMEOUT));
  // The thread handle is signalled by the end of the child too, and the exit code is then final.
  EXPECT_EQ(WaitForSingleObject(pi.hThread, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(CloseHandle(pi.hThread));
  EXPECT_TRUE(CloseHandle(pi.hProcess));
  // Closing the same handle twice must be noticed, not ignored.
  EXPECT_FALSE(CloseHandle(pi.hProcess));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(WinProcessTest, ExecutableScriptNamedBatRuns) {
  script("start.bat", "echo started > \"$1\"\nexit 7\n");
  // Both words are quoted because the output name contains a space; the script must receive it
  // whole as $1.
  std::string line = "\"" + path("start.bat") + "\" \"" + path("out file.txt") + "\"";
  EXPECT_EQ(runToEnd(line), 7u);
  EXPECT_EQ(rq3test::readFile(path("out file.txt")), "started\n");
}

TEST_F(WinProcessTest, BackslashPathsAndCurrentDirectory) {
  script("sub/tool", "pwd > here.txt\n");
  std::string line = path("sub/tool");
  for (char& c : line)
    if (c == '/') c = '\\';
  // The program path is given with backslashes only, and the script writes to a relative name, so
  // here.txt appears in dir() only if the folder was passed on.
  EXPECT_EQ(runToEnd(line, dir()), 0u);
  EXPECT_EQ(rq3test::readFile(path("here.txt")), dir() + "\n");
}

TEST_F(WinProcessTest, NoShellInterpretsTheCommandLine) {
  // Every word reaches the program as it is; nothing of it is run.
  script("args", "for a in \"$@\"; do echo \"[$a]\"; done > args.txt\n");
  // Only spaces outside quotes split: "a;touch semicolon" gives two words, while the quoted
  // "x|touch pipe" stays one.
  EXPECT_EQ(runToEnd(path("args") + " a;touch semicolon $(touch subst) `touch tick` \"x|touch pipe\"", dir()),
            0u);
  EXPECT_EQ(rq3test::readFile(path("args.txt")),
            "[a;touch]\n[semicolon]\n[$(touch]\n[subst)]\n[`touch]\n[tick`]\n[x|touch pipe]\n");
  // These are the files touch would have made in dir() had a shell run any part of the line.
  for (const char* f : {"semicolon", "subst", "tick", "pipe"})
    EXPECT_FALSE(rq3test::fileExists(path(f))) << f;

  // A program name made of shell text is looked for as a file, and not found.
  PROCESS_INFORMATION pi{};
  // The program looked for is the first word, "touch;touch", semicolon included.
  EXPECT_FALSE(start("touch;touch " + path("pwned"), pi, dir()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(rq3test::fileExists(path("pwned")));
}

// Four causes, four codes: a missing file in an existing folder, a missing folder, a file without
// execute permission, and an empty command line.
TEST_F(WinProcessTest, FailuresSetTheLastError) {
  PROCESS_INFORMATION pi{};
  EXPECT_FALSE(start(path("missing.exe"), pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(start(path("no/dir/x.exe"), pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  rq3test::writeFile(path("plain.txt"), "not a program");
  EXPECT_FALSE(start(path("plain.txt"), pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(start("", pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(WinProcessTest, ClosedRunningChildLeavesNoZombie) {
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(start("sleep 0.1", pi));
  // The id has to be kept, since the process is followed through /proc once its handles are
  // closed.
  DWORD pid = pi.dwProcessId;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls because no handle is left to wait on; the child needs 0.1 seconds, and the 10 second
  // limit keeps a failure from hanging the test.
  while (zombieOrAlive(pid) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(zombieOrAlive(pid));
}

TEST_F(WinProcessTest, EveryStartIsRecordedWithItsArguments) {
  win::processes::reset();
  script("tool", "exit 0\n");
  // The last word is c\"d on the command line; the escaped quote becomes part of the argument,
  // giving c"d.
  const std::string line = "\"" + path("tool") + "\" \"a b\" c\\\"d";
  std::u16string wide = win::utf8ToUtf16(line);
  std::u16string cwd = win::utf8ToUtf16(dir());
  STARTUPINFOW si{};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(nullptr, wide.data(), nullptr, nullptr, TRUE,
                             DETACHED_PROCESS | CREATE_NO_WINDOW, nullptr, cwd.c_str(), &si, &pi));
  WaitForSingleObject(pi.hProcess, INFINITE);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  PROCESS_INFORMATION none{};
  // A start that fails is recorded as well, so the list holds two entries, the second with its
  // error code.
  EXPECT_FALSE(start(path("missing.exe") + " x", none));

  const auto starts = win::processes::started();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].commandLine, line);
  EXPECT_EQ(starts[0].arguments, (std::vector<std::string>{path("tool"), "a b", "c\"d"}));
  EXPECT_TRUE(starts[0].inheritHandles);
  EXPECT_EQ(starts[0].creationFlags, static_cast<DWORD>(DETACHED_PROCESS | CREATE_NO_WINDOW));
  EXPECT_EQ(starts[0].currentDirectory, dir());
  EXPECT_TRUE(starts[0].started);
  // Closing the handles does not change the id in pi, so it can still be compared here.
  EXPECT_EQ(starts[0].processId, pi.dwProcessId);
  EXPECT_FALSE(starts[1].started);
  EXPECT_EQ(starts[1].error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(starts[1].arguments, (std::vector<std::string>{path("missing.exe"), "x"}));
  win::processes::reset();
  EXPECT_TRUE(win::processes::started().empty());
}

// The shell hands a document to its program as one argument: a file address is
// found by the file it names, its escapes decoded and its fragment left out;
// nothing runs as a process.
TEST_F(WinProcessTest, TheShellOpensADocumentAsOneArgumentAndRecordsIt) {
  win::processes::reset();
  std::filesystem::create_directories(path("R&D #1"));
  rq3test::writeFile(path("R&D #1/index.html"), "<html/>");
  struct Case {
    const char* what;
    const char* operation;
    std::string document;
    intptr_t result;  // 0: any success
  };
  // "%20" and "%23" decode to a space and "#", which names the real folder. With a bare "#", the
  // rest "1/index.html" is a fragment, leaving "R&D " as the file, which does not exist.
  const Case cases[] = {
      {"a path", "open", path("R&D #1/index.html"), 0},
      {"a file address, escaped", nullptr, "file:///" + path("R&D%20%231/index.html"), 0},
      {"a file address whose # was not escaped", "open", "file:///" + path("R&D%20#1/index.html"),
       SE_ERR_FNF},
      {"a file that is not there", "open", path("missing.html"), SE_ERR_FNF},
      {"another address", "open", "https://example.com/a?b&c", 0},
      {"another operation", "print", path("R&D #1/index.html"), SE_ERR_NOASSOC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A missing operation is passed on as null and not as an empty string, so the default
    // operation is tested too.
    const std::u16string operation = c.operation ? win::utf8ToUtf16(c.operation) : std::u16string();
    const std::u16string document = win::utf8ToUtf16(c.document);
    const intptr_t rc =
        reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, c.operation ? operation.c_str() : nullptr,
                                                 document.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success by a value above 32; smaller values are error codes.
    if (c.result == 0)
      EXPECT_GT(rc, 32);
    else
      EXPECT_EQ(rc, c.result);
    const auto opened = win::processes::opened();
    ASSERT_FALSE(opened.empty());
    // The record keeps the document as it was passed, escapes included, and failed attempts are
    // recorded too.
    EXPECT_EQ(opened.back().arguments, std::vector<std::string>{c.document});
    EXPECT_EQ(opened.back().opened, c.result == 0);
    EXPECT_EQ(opened.back().show, SW_SHOWNORMAL);
  }
  // The parameters are split like a command line and follow the document, whose own space does not
  // split it.
  const std::u16string parameters = u"\"a b\" c";
  const std::u16string document = win::utf8ToUtf16(path("R&D #1/index.html"));
  ShellExecuteW(nullptr, u"open", document.c_str(), parameters.c_str(), nullptr, SW_SHOW);
  EXPECT_EQ(win::processes::opened().back().arguments,
            (std::vector<std::string>{path("R&D #1/index.html"), "a b", "c"}));
  EXPECT_TRUE(win::processes::started().empty());
  win::processes::reset();
  EXPECT_TRUE(win::processes::opened().empty());
}

namespace {

// Writes to stderr because that is the stream a GoogleTest death test matches its pattern against.
void tellExit(UINT code) { std::fprintf(stderr, "ending with %u\n", code); }

}  // namespace

// The process's own end: held, it is only recorded; otherwise the observer is
// told and the process ends with the code, whatever else runs.
TEST_F(WinProcessTest, ExitProcessEndsTheProcessUnlessExitsAreHeld) {
  win::processes::reset();
  win::processes::holdExits(true);
  // While exits are held this call returns, so a second one can follow and both codes are kept in
  // order.
  ExitProcess(3);
  ExitProcess(0);
  EXPECT_EQ(win::processes::exits(), (std::vector<UINT>{3, 0}));
  win::processes::reset();
  EXPECT_TRUE(win::processes::exits().empty());
  // Must come before the death test: with exits still held, ExitProcess would return there and the
  // child would not end with 7.
  win::processes::holdExits(false);
  // The block runs in a child process, so the observer, the thread and the exit do not touch this
  // one. The thread sleeps 30 seconds to show that the exit does not wait for it.
  EXPECT_EXIT(
      {
        win::processes::setExitObserver(&tellExit);
        std::thread([] { std::this_thread::sleep_for(std::chrono::seconds(30)); }).detach();
        ExitProcess(7);
      },
      ::testing::ExitedWithCode(7), "ending with 7");
  EXPECT_TRUE(win::processes::exits().empty());
}
