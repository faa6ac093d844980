/*
 * Runs real programs through UTILThreads and checks what comes back. The fixture writes small
 * shell scripts into a temporary folder; createProcess takes one command line for them, runProgram
 * a program path and a list of arguments. Return codes, exit codes and the files the scripts leave
 * behind show whether each word arrived intact. The command line builder is tested apart, by
 * splitting its output again under the Windows rules.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include "RQ3TestSupport.h"
#include "UTILThreads.h"
#include "WinCommandLine.h"

namespace {

class UTILThreadsTest : public rq3test::TempDirTest {
 protected:
  // The file needs its execute bits, since it is started as a program and not handed to a shell by
  // name.
  void script(const std::string& name, const std::string& body) {
    rq3test::writeFile(path(name), "#!/bin/sh\n" + body);
    ::chmod(path(name).c_str(), 0755);
  }
  // Double quotes keep a path with blanks or shell characters together as one word of the command
  // line.
  static CATUnicodeString quoted(const std::string& p) { return CATUnicodeString(("\"" + p + "\"").c_str()); }
};

}  // namespace

TEST_F(UTILThreadsTest, WaitsAndReportsTheExitCode) {
  script("exit4.bat", "exit 4\n");
  int code = -1;
  // Starting code at -1 means the 4 checked next can only have been written by this call.
  EXPECT_EQ(UTILThreads::createProcess(quoted(path("exit4.bat")), false, true, &code), S_OK);
  EXPECT_EQ(code, 4);
  // A bare name is accepted here and found on the search path; runProgram refuses the same name
  // further down.
  EXPECT_EQ(UTILThreads::createProcess("true", false, true, &code), S_OK);
  EXPECT_EQ(code, 0);
  // The exit code is optional: a null pointer still gives S_OK.
  EXPECT_EQ(UTILThreads::createProcess("true", false, true, nullptr), S_OK);
}

TEST_F(UTILThreadsTest, DetachedProcessIsNotWaitedFor) {
  auto start = std::chrono::steady_clock::now();
  int code = -1;
  // The sleep lasts 3 seconds and the limit below is 2, so a call that waited for the program
  // would fail the time check.
  EXPECT_EQ(UTILThreads::createProcess("sleep 3", true, true, &code), S_OK);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(code, 259);  // still active
}

TEST_F(UTILThreadsTest, FileNamesNeverBecomeCommands) {
  // A program in a folder whose name holds shell syntax is just that file.
  script("a;touch pwned1 $(touch pwned2)/run.bat", "echo \"$1\" > \"$(dirname \"$0\")/../seen.txt\"\n");
  std::string program = path("a;touch pwned1 $(touch pwned2)/run.bat");
  // The script's own folder holds blanks, a semicolon and a command substitution, and so does its
  // argument in part. The script writes $1 to seen.txt one level above its folder, which is the
  // root of the temporary folder.
  EXPECT_EQ(UTILThreads::createProcess(quoted(program) + " \"x;touch pwned3\"", false, true, nullptr), S_OK);
  // The whole quoted text arrived as a single $1; the final newline comes from echo.
  EXPECT_EQ(rq3test::readFile(path("seen.txt")), "x;touch pwned3\n");
  // A command line that a shell would run as two commands names no program here.
  EXPECT_EQ(UTILThreads::createProcess(CATUnicodeString(("true;touch " + path("pwned4")).c_str()), false,
                                       true, nullptr),
            E_FAIL);
  for (const char* f : {"pwned1", "pwned2", "pwned3", "pwned4"})
    EXPECT_FALSE(rq3test::fileExists(path(f))) << f;
}

TEST_F(UTILThreadsTest, Failures) {
  int code = 7;
  EXPECT_EQ(UTILThreads::createProcess("", false, true, &code), E_INVALIDARG);
  // The 7 is gone: the exit code is reset to 0 even when an empty command line is refused.
  EXPECT_EQ(code, 0);
  // A named program that does not exist gives E_FAIL, which keeps it apart from the E_INVALIDARG
  // of an empty line.
  EXPECT_EQ(UTILThreads::createProcess(quoted(path("missing.bat")), false, true, &code), E_FAIL);
}

TEST(UTILThreadsCommandLine, EveryArgumentComesBackWholeFromTheWindowsSplit) {
  const std::vector<std::vector<std::string>> cases = {
      {"C:\\KlixV5\\bin\\win_b64\\displayLogFile.bat", "C:\\temp\\backupList"},
      {"C:\\Program Files\\Klix\\show.bat", "C:\\My Documents\\catia check.log"},
      {"tool", "a&b|c<d>e^f;g", "%TEMP%", "$(x) `y`"},
      {"tool", "", "x"},                                                   // an empty argument stays one
      {"tool", "say \"hi\"", "\"", "\\\"", "trail\\", "trail\\ two\\\\"},  // quotes and backslashes
      {"tool", "C:\\dir\\", "\\\\server\\share\\x y"},
      {"tool", "tab\there", "new\nline"},
  };
  // Each list is joined into one line and split again. Comparing whole vectors catches a lost,
  // added or merged argument as well as a changed one.
  for (const auto& c : cases) {
    CATListValCATUnicodeString arguments;
    for (const std::string& a : c) arguments.Append(a.c_str());
    const CATUnicodeString line = UTILThreads::commandLineOf(arguments);
    std::vector<std::string> back;
    for (const std::u16string& a : win::splitCommandLine(line.GetText16())) {
      CATUnicodeString text;
      text.SetText16(a);
      back.push_back(text.CastToCharPtr());
    }
    EXPECT_EQ(back, c) << line.CastToCharPtr();
  }
  // The round trip would also pass if every argument were quoted, so the exact text is checked for
  // words that need no quoting.
  CATListValCATUnicodeString plain;
  plain.Append("tool");
  plain.Append("simple");
  EXPECT_EQ(std::string(UTILThreads::commandLineOf(plain).CastToCharPtr()), "tool simple");  // nothing added
}

TEST_F(UTILThreadsTest, RunProgramRunsThatFileWithThoseArgumentsOnly) {
  // A program in a folder with blanks; the arguments hold blanks, quotes and shell syntax.
  script("In stall/bin/PageJoiner.exe",
         "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/seen.txt\"\nexit 3\n");
  CATListValCATUnicodeString arguments;
  // The first word is the program itself and becomes $0, so the script's loop prints only the four
  // words after it, one per line.
  const std::vector<std::string> words = {path("In stall/bin/PageJoiner.exe"), "out \"x\" y.pdf", "2",
                                          "a;touch pwned b", "$(touch pwned2)"};
  for (const std::string& w : words) arguments.Append(w.c_str());
  int code = -1;
  // The program is named twice: once as the file to run and once as the first entry of the
  // argument list.
  EXPECT_EQ(UTILThreads::runProgram(words[0].c_str(), arguments, 10000, &code), S_OK);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(rq3test::readFile(path("In stall/bin/seen.txt")),
            "out \"x\" y.pdf\n2\na;touch pwned b\n$(touch pwned2)\n");
  EXPECT_FALSE(rq3test::fileExists(path("pwned")));
  EXPECT_FALSE(rq3test::fileExists(path("pwned2")));
}

TEST_F(UTILThreadsTest, RunProgramNeverLooksOnTheSearchPathAndEndsAProgramThatDoesNotEnd) {
  CATListValCATUnicodeString arguments;
  arguments.Append("true");
  int code = -1;
  EXPECT_EQ(UTILThreads::runProgram("true", arguments, 1000, &code), E_FAIL);  // a bare name is no file here
  EXPECT_EQ(UTILThreads::runProgram("", arguments, 1000, &code), E_INVALIDARG);

  script("hangs.bat", "sleep 30\n");
  CATListValCATUnicodeString hangs;
  hangs.Append(path("hangs.bat").c_str());
  const auto start = std::chrono::steady_clock::now();
  // The limit of 300 runs out long before the 30 second sleep, which gives E_ABORT; the 5 second
  // bound below shows that the call did not sit out the script.
  EXPECT_EQ(UTILThreads::runProgram(path("hangs.bat").c_str(), hangs, 300, &code), E_ABORT);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // This is the Windows code for a process still active, as the script never reached an exit code
  // of its own.
  EXPECT_EQ(code, 259);
}
