// The built program run as the save starts it: a process of its own.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "PDFPrinterProduct.h"
#include "RQ3TestSupport.h"

extern char** environ;

namespace {

class PageJoinerProcessTest : public rq3test::TempDirTest {
 protected:
  // The exit status of the program run with these arguments.
  int runProgram(const std::vector<std::string>& args) {
    std::vector<std::string> words = {RQ3_PROGRAM_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1000;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1001;
    return WEXITSTATUS(status);
  }
};

TEST_F(PageJoinerProcessTest, MergesThreeSheetsIntoOnePdf) {
  std::vector<std::string> args = {path("Out folder/Drawing Ü.pdf"), "3"};
  for (const char* sheet : {"Sheet 1.ps", "Sheet_2.ps", "Sheet_3.ps"}) {
    rq3test::writeFile(path(sheet), pdfprinter::onePagePrint(sheet));
    args.push_back(path(sheet));
  }
  rq3test::writeFile(path("Out folder/keep"), "");
  EXPECT_EQ(runProgram(args), 0);
  EXPECT_EQ(pdfprinter::pageCount(path("Out folder/Drawing Ü.pdf")), 3);
}

TEST_F(PageJoinerProcessTest, ExitsMinusOneOnABadCommandLine) {
  EXPECT_EQ(runProgram({path("Drawing.pdf"), "0x1"}), 255);  // -1 as Linux reports it
  EXPECT_EQ(runProgram({path("Drawing.pdf")}), 255);
  EXPECT_EQ(runProgram({path("Drawing.pdf"), "1", path("missing.ps")}), 255);
  EXPECT_FALSE(rq3test::fileExists(path("Drawing.pdf")));
}

}  // namespace
