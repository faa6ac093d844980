/*
 * Runs PageJoinerMain inside the test process against a product installed for the test. In
 * Recording mode the product logs creations, calls and releases as text, and a test compares the
 * whole list, so order and repetition count as much as content. In Ghostscript mode real prints
 * are turned into files whose first bytes or page count are checked. A test installs the product,
 * sets the answers or failures it wants, and then goes through run(), which also checks that no
 * object or COM apartment is left over.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ComClassRegistry.h"
#include "PDFPrinterProduct.h"
#include "PageJoiner.h"
#include "RQ3TestSupport.h"
#include "WinCodePage.h"
#include "oaidl.h"

namespace {

using pdfprinter::Mode;
using pdfprinter::Object;
using Calls = std::vector<std::string>;

class PageJoinerTest : public rq3test::TempDirTest {
 protected:
  // Scoped installs in a test body have ended by now, so this usually runs with no product
  // installed. It comes before the base class clears up.
  void TearDown() override {
    pdfprinter::uninstall();
    TempDirTest::TearDown();
  }

  // Runs the program in this process with these arguments after the program name;
  // *errors, when given, receives what it wrote on its error stream.
  int run(const std::vector<std::string>& args, std::string* errors = nullptr) {
    std::vector<std::u16string> wide = {u"PageJoiner.exe"};
    for (const std::string& a : args) wide.push_back(win::utf8ToUtf16(a));
    // The pointers are taken only once all the strings are in place: growing the vector moves the
    // strings, and a short string keeps its characters inside itself, so earlier pointers would
    // dangle.
    std::vector<WCHAR*> argv;
    for (std::u16string& w : wide) argv.push_back(w.data());
    // The closing null is not counted in argc, which is taken from the number of strings.
    argv.push_back(nullptr);
    // The error stream is captured even when the caller does not ask for it, and must be fetched
    // again before the next run can capture.
    testing::internal::CaptureStderr();
    const int code = PageJoinerMain(int(wide.size()), argv.data());
    const std::string written = testing::internal::GetCapturedStderr();
    if (errors) *errors = written;
    // Whatever the path, every object is released and the apartment left.
    EXPECT_EQ(pdfprinter::liveObjects(), 0);
    // Zero means that the CoInitialize at the start of PageJoinerMain was matched by a
    // CoUninitialize on the way out.
    EXPECT_EQ(com::apartmentDepth(), 0);
    return code;
  }

  // Writes a one-page print into the test folder and returns its path, for the tests that need
  // real files.
  std::string print(const std::string& name) {
    rq3test::writeFile(path(name), pdfprinter::onePagePrint(name));
    return path(name);
  }
};

// The calls of a run over the inputs a.ps and b.ps up to the wait, which answers true.
Calls inputsAndWait() {
  // The queue is created before the arguments are looked at, so it comes first. Each input object
  // is released before the next one is created. The wait is logged in the member's own order, the
  // 2 jobs and then 10, although invoke() hands the arguments over reversed.
  return {
      "create queue",
      "queue 0x60020000()",
      "create input",
      "input 0x60020003(\"C:\\prints\\a.ps\")",
      "release input",
      "create input",
      "input 0x60020003(\"C:\\prints\\b.ps\")",
      "release input",
      "queue 0x60020002(2, 10)",
  };
}

// Takes the first list by value, so a shared list such as convert or merge can be extended without
// being changed.
Calls plus(Calls calls, const Calls& more) {
  calls.insert(calls.end(), more.begin(), more.end());
  return calls;
}

TEST_F(PageJoinerTest, OutputKindFollowsTheEndingInExactCase) {
  // Merging must come before taking the job, since the next job in the queue is then the merged
  // one. The word "get" marks a property read as opposed to a method call.
  const Calls merge = {"queue 0x60020007()", "queue get 0x60020004()"};
  // output() clears the variant holding the job before produce() makes the release call, and the
  // queue's own reference goes last, in leave().
  const Calls end = {"release job", "queue 0x6002000a()", "release queue"};
  struct Case {
    std::string output;
    Calls jobCalls;
  };
  // Only ".pdf" and ".jpg" are told apart, so ".tif" and both upper-case endings take the TIFF
  // branch. The bare name "pdf" does too: at three characters it is shorter than ".pdf", so
  // endsWith() says no. The JPEG settings must appear in the order of their table.
  const Case cases[] = {
      {"C:\\out\\Drawing.pdf", {"job 0x60020002(\"DefaultGuid\")"}},
      {"C:\\out\\Drawing.jpg",
       {"job 0x60020002(\"JpegGuid\")", "job 0x60020006(\"JpegSettings.Color\", \"Color24Bit\")",
        "job 0x60020006(\"JpegSettings.Dpi\", \"300\")",
        "job 0x60020006(\"JpegSettings.Quality\", \"100\")"}},
      {"C:\\out\\Drawing.tif",
       {"job 0x60020002(\"DefaultGuid\")", "job 0x60020006(\"OutputFormat\", \"Tif\")"}},
      {"C:\\out\\Drawing.PDF",
       {"job 0x60020002(\"DefaultGuid\")", "job 0x60020006(\"OutputFormat\", \"Tif\")"}},
      {"C:\\out\\Drawing.JPG",
       {"job 0x60020002(\"DefaultGuid\")", "job 0x60020006(\"OutputFormat\", \"Tif\")"}},
      {"pdf", {"job 0x60020002(\"DefaultGuid\")", "job 0x60020006(\"OutputFormat\", \"Tif\")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    // Installed anew for each case, so the recorded calls start empty and can be compared as a
    // whole.
    pdfprinter::ScopedInstall product(Mode::Recording);
    EXPECT_EQ(run({c.output, "2", "C:\\prints\\a.ps", "C:\\prints\\b.ps"}), 0);
    Calls expected = plus(plus(inputsAndWait(), merge), c.jobCalls);
    // The conversion comes after the profile and all settings, and gets the output path unchanged.
    expected.push_back("job 0x60020004(\"" + c.output + "\")");
    EXPECT_EQ(pdfprinter::calls(), plus(expected, end));
  }
}

TEST_F(PageJoinerTest, JobsThatDoNotArriveWriteNothing) {
  pdfprinter::ScopedInstall product(Mode::Recording);
  // With a false answer produce() skips output(), so the release call follows the wait directly
  // and no merge is logged.
  pdfprinter::answerWait(false);
  std::string errors;
  EXPECT_EQ(run({"C:\\out\\Drawing.pdf", "2", "C:\\prints\\a.ps", "C:\\prints\\b.ps"}, &errors), 0);
  EXPECT_EQ(pdfprinter::calls(), plus(inputsAndWait(), {"queue 0x6002000a()", "release queue"}));
  // The exit code stays 0, and the user learns why there is no file.
  EXPECT_EQ(errors,
            "PageJoiner: the jobs did not arrive in the PDF printer product's queue: nothing was written to "
            "\"C:\\out\\Drawing.pdf\"\n");
}

TEST_F(PageJoinerTest, NoInputFilesWaitsForNoJob) {
  {
    pdfprinter::ScopedInstall product(Mode::Recording);
    pdfprinter::answerWait(false);
    // With a count of 0 and nothing after it, 0 equals the number of inputs that follow, so the
    // command line is accepted and no input object is created.
    EXPECT_EQ(run({"C:\\out\\Drawing.pdf", "0"}), 0);
    EXPECT_EQ(pdfprinter::calls(), (Calls{"create queue", "queue 0x60020000()", "queue 0x60020002(0, 10)",
                                          "queue 0x6002000a()", "release queue"}));
  }
  // When the queue says the (no) jobs are there, the output step runs, and the
  // product has no job to give.
  pdfprinter::ScopedInstall product(Mode::Recording);
  // The missing job becomes E_NOINTERFACE in output(), and process() then makes the release call.
  // No "release job" is logged, as there was no job to release.
  EXPECT_EQ(run({"C:\\out\\Drawing.pdf", "0"}), -1);
  EXPECT_EQ(pdfprinter::calls(),
            (Calls{"create queue", "queue 0x60020000()", "queue 0x60020002(0, 10)", "queue 0x60020007()",
                   "queue get 0x60020004()", "queue 0x6002000a()", "release queue"}));
}

TEST_F(PageJoinerTest, AFailingCallReleasesTheProductAndExitsMinusOne) {
  struct Case {
    Object object;
    DISPID id;
    Calls upToTheFailure;
    std::string message;  // the product's description follows it
  };
  // The calls up to and including the only TIFF setting. A ".tif" output is used so that one run
  // passes through the profile, a setting and the conversion.
  const Calls convert =
      plus(inputsAndWait(), {"queue 0x60020007()", "queue get 0x60020004()",
                             "job 0x60020002(\"DefaultGuid\")", "job 0x60020006(\"OutputFormat\", \"Tif\")"});
  // One case for each step, in the order of the run, except the release call, which is tried on
  // its own below. A failure is set by object and id together because ids repeat: 0x60020002 is
  // the wait on the queue but the profile on the job, and 0x60020004 is the next job on the queue
  // but the conversion on the job.
  const Case cases[] = {
      {Object::JobQueue,
       0x60020000,
       {"create queue", "queue 0x60020000()"},
       "the job queue could not be initialised"},
      {Object::Input,
       0x60020003,
       {"create queue", "queue 0x60020000()", "create input", "input 0x60020003(\"C:\\prints\\a.ps\")",
        "release input"},
       "the input file \"C:\\prints\\a.ps\" could not be queued"},
      {Object::JobQueue, 0x60020002, inputsAndWait(), "the wait for the jobs failed"},
      {Object::JobQueue, 0x60020007, plus(inputsAndWait(), {"queue 0x60020007()"}),
       "the jobs could not be merged"},
      {Object::JobQueue, 0x60020004, plus(inputsAndWait(), {"queue 0x60020007()", "queue get 0x60020004()"}),
       "the merged job could not be taken from the queue"},
      {Object::Job, 0x60020002,
       plus(inputsAndWait(), {"queue 0x60020007()", "queue get 0x60020004()",
                              "job 0x60020002(\"DefaultGuid\")", "release job"}),
       "the profile \"DefaultGuid\" could not be set"},
      {Object::Job, 0x60020006, plus(convert, {"release job"}),
       "the setting \"OutputFormat\" could not be set to \"Tif\""},
      {Object::Job, 0x60020004, plus(convert, {"job 0x60020004(\"C:\\out\\Drawing.tif\")", "release job"}),
       "the jobs could not be converted into \"C:\\out\\Drawing.tif\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    pdfprinter::ScopedInstall product(Mode::Recording);
    pdfprinter::failCall(c.object, c.id);
    std::string errors;
    EXPECT_EQ(run({"C:\\out\\Drawing.tif", "2", "C:\\prints\\a.ps", "C:\\prints\\b.ps"}, &errors), -1);
    // The failing call itself is logged, and nothing further is tried except the release call,
    // which process() makes after any earlier failure. Objects taken on the way, an input or the
    // job, are released before it.
    EXPECT_EQ(pdfprinter::calls(), plus(c.upToTheFailure, {"queue 0x6002000a()", "release queue"}));
    // One line: the step, then the product's own account of the failure.
    const std::string object = c.object == Object::JobQueue ? "queue"
                               : c.object == Object::Input  ? "input"
                                                            : "job";
    char id[16];
    // The injected description writes the id with lower-case hex digits, unlike codeText(), which
    // uses upper case.
    std::snprintf(id, sizeof id, "0x%08x", static_cast<unsigned>(c.id));
    EXPECT_EQ(errors, "PageJoiner: " + c.message + ": injected failure of " + object + " " + id + "\n");
  }

  // The release call failing itself is not made twice; without the product's
  // description the code's text says why.
  pdfprinter::ScopedInstall product(Mode::Recording);
  // The wait answers false so that the run goes straight from the wait to the release call. Its
  // failure sets _releaseFailed, which keeps process() from calling it again, so 0x6002000a
  // appears once in the list.
  pdfprinter::failCall(Object::JobQueue, 0x6002000a, E_FAIL);
  pdfprinter::answerWait(false);
  std::string errors;
  EXPECT_EQ(run({"C:\\out\\Drawing.tif", "2", "C:\\prints\\a.ps", "C:\\prints\\b.ps"}, &errors), -1);
  EXPECT_EQ(pdfprinter::calls(), plus(inputsAndWait(), {"queue 0x6002000a()", "release queue"}));
  EXPECT_EQ(errors,
            "PageJoiner: the PDF printer product's resources could not be released: Unspecified error "
            "(0x80004005)\n");
}

TEST_F(PageJoinerTest, MissingObjects) {
  // A good command line, so that what goes wrong below comes from the product's objects alone.
  const std::vector<std::string> line = {"C:\\out\\Drawing.pdf", "1", "C:\\prints\\a.ps"};
  std::string errors;
  {
    // The queue cannot be made: nothing else happens.
    pdfprinter::ScopedInstall product(Mode::Recording);
    pdfprinter::failCreation(Object::JobQueue, E_FAIL);
    EXPECT_EQ(run(line, &errors), -1);
    // The failed creation is not logged, and without a queue there is nothing to release either.
    EXPECT_EQ(pdfprinter::calls(), Calls{});
    EXPECT_EQ(errors,
              "PageJoiner: the PDF printer product's job queue cannot be created: Unspecified error "
              "(0x80004005)\n");
  }
  {
    // A queue without its interface is no queue, and no error until it is needed.
    pdfprinter::ScopedInstall product(Mode::Recording);
    // createObject() turns the refused interface into success with a null pointer. PageJoinerMain
    // checks the arguments first and only then reports the null queue. The release in the list is
    // that of the reference from the creation.
    pdfprinter::refuseInterface(Object::JobQueue);
    EXPECT_EQ(run(line, &errors), -1);
    EXPECT_EQ(pdfprinter::calls(), (Calls{"create queue", "release queue"}));
    EXPECT_EQ(errors, "PageJoiner: the PDF printer product's job queue lacks its interface\n");
  }
  {
    pdfprinter::ScopedInstall product(Mode::Recording);
    pdfprinter::refuseInterface(Object::Input);
    EXPECT_EQ(run(line, &errors), -1);
    // The queue was already initialised when the input failed, so the release call is still due.
    // The input object was created and is released again, but gets no call.
    EXPECT_EQ(pdfprinter::calls(), (Calls{"create queue", "queue 0x60020000()", "create input",
                                          "release input", "queue 0x6002000a()", "release queue"}));
    EXPECT_EQ(errors, "PageJoiner: the PDF printer product's input object lacks its interface\n");
  }
  {
    pdfprinter::ScopedInstall product(Mode::Recording);
    pdfprinter::failCreation(Object::Input, E_OUTOFMEMORY);
    EXPECT_EQ(run(line, &errors), -1);
    // Here the input object never came into being, so neither its creation nor its release is
    // logged.
    EXPECT_EQ(pdfprinter::calls(),
              (Calls{"create queue", "queue 0x60020000()", "queue 0x6002000a()", "release queue"}));
    EXPECT_EQ(
        errors,
        "PageJoiner: the PDF printer product's input object cannot be created: Not enough memory resources "
        "are available to complete this operation (0x8007000E)\n");
  }
  // The product not installed at all.
  EXPECT_EQ(run(line, &errors), -1);
  EXPECT_EQ(errors,
            "PageJoiner: the PDF printer product's job queue cannot be created: Class not registered "
            "(0x80040154)\n");
}

TEST_F(PageJoinerTest, BadCommandLinesMakeNoCallOnTheQueue) {
  // Signs, blanks and letters fail on the first character that is not a digit, wherever it stands.
  // The other counts are well formed but differ from the number of inputs: for 4294967297 with one
  // input, the sum stops at 4, which is already more than 1.
  const std::vector<std::vector<std::string>> lines = {
      {},
      {"C:\\out\\Drawing.pdf"},
      {"C:\\out\\Drawing.pdf", "2", "C:\\prints\\a.ps"},                      // fewer inputs than counted
      {"C:\\out\\Drawing.pdf", "1", "C:\\prints\\a.ps", "C:\\prints\\b.ps"},  // more
      {"C:\\out\\Drawing.pdf", "x"},
      {"C:\\out\\Drawing.pdf", ""},
      {"C:\\out\\Drawing.pdf", "-1"},
      {"C:\\out\\Drawing.pdf", "+1", "C:\\prints\\a.ps"},
      {"C:\\out\\Drawing.pdf", " 1", "C:\\prints\\a.ps"},
      {"C:\\out\\Drawing.pdf", "1x", "C:\\prints\\a.ps"},
      {"C:\\out\\Drawing.pdf", "4294967297", "C:\\prints\\a.ps"},  // 1 after a 32-bit wrap
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line.size() > 1 ? line[1] : "(short)");
    pdfprinter::ScopedInstall product(Mode::Recording);
    EXPECT_EQ(run(line), -1);
    // The queue is created before the arguments are checked, so these two entries remain, but it
    // is not even initialised.
    EXPECT_EQ(pdfprinter::calls(), (Calls{"create queue", "release queue"}));
  }
  // Leading zeros are still the number.
  pdfprinter::ScopedInstall product(Mode::Recording);
  // "01" adds up to 0 * 10 + 1 = 1, which matches the one input. The false answer ends the run
  // with 0 without needing an output step.
  pdfprinter::answerWait(false);
  EXPECT_EQ(run({"C:\\out\\Drawing.pdf", "01", "C:\\prints\\a.ps"}), 0);
}

TEST_F(PageJoinerTest, MergesRealPrints) {
  pdfprinter::ScopedInstall product(Mode::Ghostscript);
  const std::string a = print("Drawing.ps"), b = print("Drawing_2.ps"), c = print("Drawing_3.ps");
  // A failed run stops the test here, as the checks below read the file it should have written.
  ASSERT_EQ(run({path("Drawing.pdf"), "3", a, b, c}), 0);
  EXPECT_EQ(rq3test::readFile(path("Drawing.pdf")).substr(0, 5), "%PDF-");
  EXPECT_EQ(pdfprinter::pageCount(path("Drawing.pdf")), 3);

  ASSERT_EQ(run({path("Drawing.tif"), "3", a, b, c}), 0);
  const std::string tiff = rq3test::readFile(path("Drawing.tif")).substr(0, 4);
  // A TIFF starts with II or MM for its byte order and then the number 42 in that order; both are
  // valid. The length is given because the zero byte would otherwise end the text early.
  EXPECT_TRUE(tiff == std::string("II*\0", 4) || tiff == std::string("MM\0*", 4));

  ASSERT_EQ(run({path("Drawing_2.jpg"), "1", b}), 0);
  // A JPEG starts with the bytes FF D8, and the next marker again begins with FF.
  EXPECT_EQ(rq3test::readFile(path("Drawing_2.jpg")).substr(0, 3), "\xFF\xD8\xFF");

  // Windows separators in the paths reach the files too.
  std::string windowsStyle = path("Drawing_3.ps");
  // This names the print already written as Drawing_3.ps, with every slash turned round, so the
  // run succeeds only if the separators are converted before the file is opened.
  for (char& ch : windowsStyle)
    if (ch == '/') ch = '\\';
  ASSERT_EQ(run({path("Sheet 3.pdf"), "1", windowsStyle}), 0);
  EXPECT_EQ(pdfprinter::pageCount(path("Sheet 3.pdf")), 1);
}

TEST_F(PageJoinerTest, AnUnreadableInputOrAReadOnlyFolderIsNamed) {
  // Root can read and write whatever the mode bits say, so neither failure below would occur.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  pdfprinter::ScopedInstall product(Mode::Ghostscript);
  const std::string sheet = print("Drawing.ps");
  std::string errors;

  // Mode 0200 leaves the owner only the right to write, so the file exists but cannot be read.
  ASSERT_EQ(::chmod(sheet.c_str(), 0200), 0);
  EXPECT_EQ(run({path("Drawing.pdf"), "1", sheet}, &errors), -1);
  EXPECT_EQ(errors, "PageJoiner: the input file \"" + sheet +
                        "\" could not be queued: cannot read the print file " + sheet + "\n");
  // The print must be readable again, or the second half would fail at the input and never reach
  // the conversion.
  ASSERT_EQ(::chmod(sheet.c_str(), 0600), 0);

  rq3test::writeFile(path("out/keep"), "");
  // Mode 0555 still lets the folder be listed and entered, but no file can be created in it.
  ASSERT_EQ(::chmod(path("out").c_str(), 0555), 0);
  const std::string target = path("out/Drawing.pdf");
  EXPECT_EQ(run({target, "1", sheet}, &errors), -1);
  EXPECT_EQ(errors, "PageJoiner: the jobs could not be converted into \"" + target +
                        "\": cannot write beside " + target + ": Permission denied\n");
  EXPECT_FALSE(rq3test::fileExists(target));
  // Gives back the right to write, which removing the folder's contents needs. The checks since
  // the folder was locked are EXPECTs, so this line is reached even when one of them fails.
  ASSERT_EQ(::chmod(path("out").c_str(), 0755), 0);
}

TEST_F(PageJoinerTest, AFailingConversionWritesNothingAndExitsMinusOne) {
  pdfprinter::ScopedInstall product(Mode::Ghostscript);
  // The file can be read, so it is queued without complaint; the unknown operator only shows when
  // the pages are converted. The good first print must not lead to a partial output file.
  rq3test::writeFile(path("broken.ps"), "%!PS\nnosuchoperator_here\nshowpage\n");
  EXPECT_EQ(run({path("Drawing.pdf"), "2", print("Drawing.ps"), path("broken.ps")}), -1);
  EXPECT_FALSE(rq3test::fileExists(path("Drawing.pdf")));
  // A missing print fails when it is queued.
  EXPECT_EQ(run({path("Drawing.pdf"), "1", path("missing.ps")}), -1);
  EXPECT_FALSE(rq3test::fileExists(path("Drawing.pdf")));
}

}  // namespace
