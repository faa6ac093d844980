// The built program run as the save starts it: a process of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PDFPrinterProduct.h"
#include "RQ3TestSupport.h"

namespace {

// Ends with a line break because the whole output is compared, not just its lines.
const char kUsage[] = "usage: PageJoiner <output file> <number of input files> <input file>...\n";

// Starts the built program in the test's own folder and compares its exit code, its output and the
// files it leaves. Each run is a fresh process, so nothing carries over between runs except files.
class PageJoinerProcessTest : public rq3test::TempDirTest {
 protected:
  // The exit code of the program run with these arguments; *said, when given,
  // receives what it wrote.
  int runProgram(const std::vector<std::string>& args, std::string* said = nullptr) {
    std::vector<std::string> words = {RQ3_PROGRAM_PATH};
    words.insert(words.end(), args.begin(), args.end());
    const std::string output = path("PageJoiner output.txt");
    const int pid = rq3test::startProgram(words, path(""), output);
    // A process exits with 0 to 255, so -1000 cannot be mistaken for an exit code.
    if (pid < 0) return -1000;
    const int code = rq3test::waitForProgram(pid, 50);
    if (said) *said = rq3test::readFile(output);
    return code;
  }

  // Writes a one-page print into the test folder and returns its full path, ready to be used as an
  // argument.
  std::string print(const std::string& name) {
    rq3test::writeFile(path(name), pdfprinter::onePagePrint(name));
    return path(name);
  }
};

TEST_F(PageJoinerProcessTest, MergesThreeSheetsIntoOnePdf) {
  // The spaces and the Ü must survive the command line and the conversion from UTF-8 to UTF-16.
  std::vector<std::string> args = {path("Out folder/Drawing Ü.pdf"), "3"};
  for (const char* sheet : {"Sheet 1.ps", "Sheet_2.ps", "Sheet_3.ps"}) args.push_back(print(sheet));
  // Writing this file makes the output folder, which the conversion does not do itself.
  rq3test::writeFile(path("Out folder/keep"), "");
  std::string said;
  EXPECT_EQ(runProgram(args, &said), 0);
  EXPECT_EQ(pdfprinter::pageCount(path("Out folder/Drawing Ü.pdf")), 3);
  EXPECT_EQ(said, "");  // a run that went through says nothing
}

TEST_F(PageJoinerProcessTest, ExitsMinusOneOnABadCommandLine) {
  EXPECT_EQ(runProgram({path("Drawing.pdf"), "0x1"}), 255);  // -1 as Linux reports it
  EXPECT_EQ(runProgram({path("Drawing.pdf")}), 255);
  // The count matches here, so the run gets past the command line and fails when the missing print
  // is queued.
  EXPECT_EQ(runProgram({path("Drawing.pdf"), "1", path("missing.ps")}), 255);
  EXPECT_FALSE(rq3test::fileExists(path("Drawing.pdf")));
}

TEST_F(PageJoinerProcessTest, SaysWhyInOneLineOnItsErrorStream) {
  const std::string a = print("a.ps"), b = print("b.ps");
  const std::string missing = path("missing.ps");
  const std::string noFolder = path("no folder/Drawing.pdf");
  const std::string tooFew =
      "PageJoiner: too few arguments: the output file and the number of input files are needed\n" +
      std::string(kUsage);
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  // The cases follow the order of the checks: too few arguments, a bad count, a failing input, a
  // failing conversion. 4294967297 is 2^32 + 1 and would pass as 1 in 32 bits. With one input
  // following, readCount stops adding at the first digit, since 4 > 1, and the message shows the
  // text as it was typed.
  const Case cases[] = {
      {{}, tooFew},
      {{path("Drawing.pdf")}, tooFew},
      {{path("Drawing.pdf"), "0x1"},
       "PageJoiner: the number of input files is not a decimal number: \"0x1\"\n"},
      {{path("Drawing.pdf"), ""}, "PageJoiner: the number of input files is empty\n"},
      {{path("Drawing.pdf"), "2", a},
       "PageJoiner: the number of input files is 2, but 1 input file follows it\n"},
      {{path("Drawing.pdf"), "1", a, b},
       "PageJoiner: the number of input files is 1, but 2 input files follow it\n"},
      {{path("Drawing.pdf"), "4294967297", a},
       "PageJoiner: the number of input files is 4294967297, but 1 input file follows it\n"},
      {{path("Drawing.pdf"), "2", a, missing},
       "PageJoiner: the input file \"" + missing + "\" could not be queued: cannot read the print file " +
           missing + "\n"},
      {{noFolder, "1", a},
       "PageJoiner: the jobs could not be converted into \"" + noFolder + "\": cannot write beside " +
           noFolder + ": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    std::string said;
    // Exact equality on the output also proves that nothing else was printed before or after the
    // line.
    EXPECT_EQ(runProgram(c.args, &said), 255);
    EXPECT_EQ(said, c.said);
  }
  // Checked after all cases, as none of them may leave an output file behind, not even the one
  // whose first input was good.
  EXPECT_FALSE(rq3test::fileExists(path("Drawing.pdf")));
  EXPECT_FALSE(rq3test::fileExists(noFolder));
}

}  // namespace
