/*
 * Drives the simulated product as a late-bound COM client would, through CoCreateInstance and
 * Invoke with bare dispatch identifiers. The helpers pack arguments, queue print files and take
 * the merged job; the fixture opens the apartment and checks at the end that no object is still
 * alive. Two of the tests run real conversions and inspect the files, one conversion failure among
 * them, while the others use recording mode to compare the exact call list and to provoke creation
 * and interface failures.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ComClassRegistry.h"
#include "PDFPrinterProduct.h"
#include "RQ3TestSupport.h"
#include "WinCodePage.h"
#include "ole2.h"

namespace {

using pdfprinter::Mode;
using pdfprinter::Object;

// Repeated by value instead of taken from the product, so a changed identifier there makes these
// tests fail.
const CLSID kQueueClass = {0x66A9CAB1, 0x404A, 0x4918, {0x8D, 0xE2, 0x29, 0xC2, 0x6B, 0x9B, 0x27, 0x1E}};
const IID kQueueInterface = {0x3803F46C, 0xF5AA, 0x4B86, {0x8B, 0x9C, 0x6E, 0xFF, 0xAC, 0x9C, 0xDC, 0xFA}};
const CLSID kInputClass = {0x69189C58, 0x70C4, 0x4DF2, {0xB9, 0x4D, 0x5D, 0x78, 0x6E, 0x9A, 0xD5, 0x13}};
const IID kInputInterface = {0xA1F6647E, 0x8C19, 0x4A3E, {0x89, 0xDF, 0x7F, 0xDF, 0xAD, 0x2A, 0x0C, 0x30}};

// A late-bound call as a client makes it; arguments are texts or numbers.
struct Arg {
  // The constructors are implicit so that a braced list can mix kinds, as in {"3", 10}. A literal
  // 0 matches int exactly and becomes a number, not a null text.
  Arg(const char* t) : text(t) {}
  Arg(const std::string& t) : text(t) {}
  Arg(int n) : isNumber(true), number(n) {}
  std::string text;
  bool isNumber = false;
  int number = 0;
};

// The result is handed over uncleared: an object in it carries a reference that the test has to
// release.
struct Answer {
  HRESULT hr;
  VARIANT result;
  std::string description;
};

Answer call(IDispatch* target, DISPID id, std::vector<Arg> args = {}, WORD kind = DISPATCH_METHOD,
            REFIID iid = IID_NULL) {
  std::vector<VARIANT> reversed;
  // Invoke expects the last argument first, so {3, 10} is stored as 10, 3.
  for (auto a = args.rbegin(); a != args.rend(); ++a) {
    VARIANT v;
    VariantInit(&v);
    if (a->isNumber) {
      v.vt = VT_I4;
      v.lVal = a->number;
    } else {
      v.vt = VT_BSTR;
      v.bstrVal = SysAllocString(win::utf8ToUtf16(a->text).c_str());
    }
    reversed.push_back(v);
  }
  // Field order is arguments, named identifiers, argument count, named count; no named arguments
  // are sent.
  DISPPARAMS params = {reversed.data(), nullptr, UINT(reversed.size()), 0};
  Answer answer;
  VariantInit(&answer.result);
  EXCEPINFO exception = {};
  answer.hr =
      target->Invoke(id, iid, LOCALE_USER_DEFAULT, kind, &params, &answer.result, &exception, nullptr);
  if (exception.bstrDescription) answer.description = win::utf16ToUtf8(exception.bstrDescription);
  // The strings belong to the caller of Invoke. SysFreeString accepts null, so no check is needed
  // when the call raised nothing.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  // The arguments stay the caller's property, so their strings are freed here after the call.
  for (VARIANT& v : reversed) VariantClear(&v);
  return answer;
}

IDispatch* create(REFCLSID clsid, REFIID iid) {
  // Stays null when creation fails; callers check for that before using the object.
  IDispatch* object = nullptr;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, iid, reinterpret_cast<void**>(&object)), S_OK);
  return object;
}

class PDFPrinterProductTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
  }
  void TearDown() override {
    // A forgotten Release shows up here. The live count survives install, so a leaked object would
    // also fail later tests in the same process.
    EXPECT_EQ(pdfprinter::liveObjects(), 0);
    CoUninitialize();
    pdfprinter::uninstall();
    TempDirTest::TearDown();
  }

  // Installs first because that registers the classes, then initialises the queue, which the merge
  // and job calls insist on.
  void start(Mode mode) {
    pdfprinter::install(mode);
    queue = create(kQueueClass, kQueueInterface);
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(call(queue, 0x60020000).hr, S_OK);
  }

  std::string print(const std::string& name, const std::string& text) {
    rq3test::writeFile(path(name), pdfprinter::onePagePrint(text));
    return path(name);
  }

  void queueFiles(const std::vector<std::string>& files) {
    for (const std::string& f : files) {
      IDispatch* input = create(kInputClass, kInputInterface);
      ASSERT_NE(input, nullptr);
      EXPECT_EQ(call(input, 0x60020003, {f}).hr, S_OK) << f;
      // The queued file outlives its input object, since the job list belongs to the product.
      input->Release();
    }
  }

  // Merges the queue and takes the job.
  IDispatch* mergedJob() {
    // The returned job carries a reference that the test must release before TearDown counts the
    // live objects.
    EXPECT_EQ(call(queue, 0x60020007).hr, S_OK);
    Answer next = call(queue, 0x60020004, {}, DISPATCH_PROPERTYGET);
    EXPECT_EQ(next.hr, S_OK) << next.description;
    EXPECT_EQ(next.result.vt, VT_DISPATCH);
    return next.hr == S_OK ? next.result.pdispVal : nullptr;
  }

  // Called by the tests themselves, not by the framework, and needed before TearDown since the
  // queue counts as a live object. A null queue is ignored.
  void TearDownQueue() {
    if (!queue) return;
    call(queue, 0x6002000a);
    queue->Release();
    queue = nullptr;
  }

  IDispatch* queue = nullptr;
};

std::string head(const std::string& file, size_t n) { return rq3test::readFile(file).substr(0, n); }

TEST_F(PDFPrinterProductTest, MergesPrintsIntoOnePdfAndConvertsToImages) {
  start(Mode::Ghostscript);
  const std::vector<std::string> sheets = {
      print("Sheet.ps", "Sheet 1"), print("Sheet_2.ps", "Sheet 2 (detail)"), print("Sheet_3.ps", "Sheet 3")};
  queueFiles(sheets);
  Answer wait = call(queue, 0x60020002, {3, 10});
  ASSERT_EQ(wait.hr, S_OK);
  EXPECT_EQ(wait.result.vt, VT_BOOL);
  EXPECT_EQ(wait.result.boolVal, VARIANT_TRUE);
  // Three jobs are queued, so asking for four answers false without any waiting.
  EXPECT_EQ(call(queue, 0x60020002, {4, 10}).result.boolVal, VARIANT_FALSE);

  IDispatch* job = mergedJob();
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(call(job, 0x60020002, {"DefaultGuid"}).hr, S_OK);
  // The folder does not exist yet, so no temporary can be made beside the target. The same job
  // converts once the folder is there, which shows that a failure does not use it up.
  Answer converted = call(job, 0x60020004, {path("out/Drawing.pdf")});
  EXPECT_EQ(converted.hr, DISP_E_EXCEPTION) << "no such folder";
  std::filesystem::create_directory(path("out"));
  converted = call(job, 0x60020004, {path("out/Drawing.pdf")});
  ASSERT_EQ(converted.hr, S_OK) << converted.description;
  EXPECT_EQ(head(path("out/Drawing.pdf"), 5), "%PDF-");
  // Three one-page prints merged into one job give three pages.
  EXPECT_EQ(pdfprinter::pageCount(path("out/Drawing.pdf")), 3);

  // Changes the format of a job that already has a profile and has already been converted.
  EXPECT_EQ(call(job, 0x60020006, {"OutputFormat", "Tif"}).hr, S_OK);
  converted = call(job, 0x60020004, {path("out/Drawing.tif")});
  ASSERT_EQ(converted.hr, S_OK) << converted.description;
  // The length is given because the header contains a NUL, at which a plain literal would end.
  EXPECT_EQ(head(path("out/Drawing.tif"), 4), std::string("II*\0", 4));

  // A JPEG holds one page: nothing is written for three.
  EXPECT_EQ(call(job, 0x60020002, {"JpegGuid"}).hr, S_OK);
  converted = call(job, 0x60020004, {path("out/Drawing.jpg")});
  EXPECT_EQ(converted.hr, DISP_E_EXCEPTION);
  // The text comes from the page count made before conversion, not from Ghostscript's own
  // messages.
  EXPECT_NE(converted.description.find("one page"), std::string::npos) << converted.description;
  EXPECT_FALSE(rq3test::fileExists(path("out/Drawing.jpg")));
  job->Release();

  // Only the wanted files are left: no temporary beside them.
  std::vector<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(path("out")))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  // An exact listing, so a leftover ".part" file from the refused JPEG or from the two good runs
  // would fail it.
  EXPECT_EQ(left, (std::vector<std::string>{"Drawing.pdf", "Drawing.tif"}));

  // The earlier job was removed from the queue when it was taken, so this one holds a single page
  // and is accepted as a JPEG.
  queueFiles({sheets[1]});
  job = mergedJob();
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(call(job, 0x60020002, {"JpegGuid"}).hr, S_OK);
  for (const char* setting :
       {"JpegSettings.Color=Color24Bit", "JpegSettings.Dpi=300", "JpegSettings.Quality=100"}) {
    std::string s(setting);
    // Splits at the first "=": "JpegSettings.Dpi=300" becomes the name "JpegSettings.Dpi" and the
    // value "300".
    EXPECT_EQ(call(job, 0x60020006, {s.substr(0, s.find('=')), s.substr(s.find('=') + 1)}).hr, S_OK) << s;
  }
  converted = call(job, 0x60020004, {path("out/Sheet_2.jpg")});
  ASSERT_EQ(converted.hr, S_OK) << converted.description;
  EXPECT_EQ(head(path("out/Sheet_2.jpg"), 3), "\xFF\xD8\xFF");
  job->Release();
  TearDownQueue();
}

TEST_F(PDFPrinterProductTest, PathsReachGhostscriptAsFileNamesOnly) {
  start(Mode::Ghostscript);
  // "%d" is a page pattern and "|" a pipe for Ghostscript, "-" begins an option.
  const std::string folder = path("100% |echo");
  std::filesystem::create_directory(folder);
  rq3test::writeFile(folder + "/-dNOSAFER %d.ps", pdfprinter::onePagePrint("odd name"));
  queueFiles({folder + "/-dNOSAFER %d.ps"});
  IDispatch* job = mergedJob();
  ASSERT_NE(job, nullptr);
  // The percent signs have to be doubled on the way to Ghostscript and arrive as single ones in
  // the file name.
  const std::string target = folder + "/%d %s |x.pdf";
  Answer converted = call(job, 0x60020004, {target});
  ASSERT_EQ(converted.hr, S_OK) << converted.description;
  EXPECT_EQ(pdfprinter::pageCount(target), 1);
  // Two entries, the print and the PDF: no page-numbered file was made and no temporary stayed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
            2);
  job->Release();
  TearDownQueue();
}

TEST_F(PDFPrinterProductTest, FailedConversionLeavesTheEarlierOutput) {
  start(Mode::Ghostscript);
  // The unknown operator raises a PostScript error, so Ghostscript ends with a failure code.
  rq3test::writeFile(path("broken.ps"), "%!PS\nnosuchoperator_here\nshowpage\n");
  rq3test::writeFile(path("Drawing.pdf"), "earlier");
  queueFiles({path("broken.ps")});
  IDispatch* job = mergedJob();
  ASSERT_NE(job, nullptr);
  Answer converted = call(job, 0x60020004, {path("Drawing.pdf")});
  EXPECT_EQ(converted.hr, DISP_E_EXCEPTION);
  EXPECT_NE(converted.description.find("Ghostscript failed"), std::string::npos) << converted.description;
  EXPECT_EQ(rq3test::readFile(path("Drawing.pdf")), "earlier");
  // The broken print and the earlier output remain; the temporary has been unlinked.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), std::filesystem::directory_iterator()),
            2);
  job->Release();

  // A print file that is not there is refused when it is queued.
  IDispatch* input = create(kInputClass, kInputInterface);
  ASSERT_NE(input, nullptr);
  // Refused by the file check in the input object, with Ghostscript not yet involved.
  Answer added = call(input, 0x60020003, {path("missing.ps")});
  EXPECT_EQ(added.hr, DISP_E_EXCEPTION);
  EXPECT_NE(added.description.find("missing.ps"), std::string::npos);
  input->Release();
  TearDownQueue();
}

TEST_F(PDFPrinterProductTest, CallsAreCheckedAndRecorded) {
  pdfprinter::install(Mode::Recording);
  queue = create(kQueueClass, kQueueInterface);
  ASSERT_NE(queue, nullptr);
  // Before the queue is initialised only initialisation and release work.
  EXPECT_EQ(call(queue, 0x60020002, {0, 10}).hr, DISP_E_EXCEPTION);
  EXPECT_EQ(call(queue, 0x60020000).hr, S_OK);
  // A count of 0 is met by an empty queue, since 0 >= 0.
  EXPECT_EQ(call(queue, 0x60020002, {0, 10}).result.boolVal, VARIANT_TRUE);
  Answer empty = call(queue, 0x60020004, {}, DISPATCH_PROPERTYGET);
  EXPECT_EQ(empty.hr, DISP_E_EXCEPTION);
  EXPECT_NE(empty.description.find("no job"), std::string::npos);
  EXPECT_EQ(call(queue, 0x60020004).hr, DISP_E_MEMBERNOTFOUND) << "a property, not a method";
  EXPECT_EQ(call(queue, 0x60020001).hr, DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(call(queue, 0x60020002, {"3", 10}).hr, DISP_E_TYPEMISMATCH);
  EXPECT_EQ(call(queue, 0x60020002, {3}).hr, DISP_E_BADPARAMCOUNT);
  // Refused before recording, so this call has no line in the expected list below.
  EXPECT_EQ(call(queue, 0x60020000, {}, DISPATCH_METHOD, IID_IDispatch).hr, DISP_E_UNKNOWNINTERFACE);

  // Recording mode does not look at the files.
  queueFiles({"C:\\prints\\Sheet.ps", "C:\\prints\\Sheet_2.ps"});
  IDispatch* job = mergedJob();
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(call(job, 0x60020002, {"TiffGuid"}).hr, DISP_E_EXCEPTION);
  EXPECT_EQ(call(job, 0x60020006, {"OutputFormat", "Png"}).hr, DISP_E_EXCEPTION);
  EXPECT_EQ(call(job, 0x60020006, {"JpegSettings.Quality", "101"}).hr, DISP_E_EXCEPTION);
  EXPECT_EQ(call(job, 0x60020006, {"TiffSettings.Dpi", "300"}).hr, DISP_E_EXCEPTION);
  // The arguments are checked and success is returned, but nothing is converted.
  EXPECT_EQ(call(job, 0x60020004, {"C:\\out\\Drawing.pdf"}).hr, S_OK);
  job->Release();
  EXPECT_FALSE(rq3test::fileExists("C:/out/Drawing.pdf"));

  // Without a result argument the planted failure is DISP_E_EXCEPTION, as the check below shows,
  // and it carries the "injected" description.
  pdfprinter::failCall(Object::JobQueue, 0x60020007);
  pdfprinter::failCall(Object::JobQueue, 0x60020000, E_ACCESSDENIED);
  Answer failed = call(queue, 0x60020007);
  EXPECT_EQ(failed.hr, DISP_E_EXCEPTION);
  EXPECT_NE(failed.description.find("injected"), std::string::npos);
  EXPECT_EQ(call(queue, 0x60020000).hr, E_ACCESSDENIED);
  // Released directly, because TearDownQueue would add a 0x6002000a call to the recorded list.
  queue->Release();
  queue = nullptr;

  // Calls refused for a wrong member, type or count are listed too, and "get" marks the property
  // reads. Each input is released before the next is created, so their lines do not interleave.
  const std::vector<std::string> expected = {
      "create queue",
      "queue 0x60020002(0, 10)",
      "queue 0x60020000()",
      "queue 0x60020002(0, 10)",
      "queue get 0x60020004()",
      "queue 0x60020004()",
      "queue 0x60020001()",
      "queue 0x60020002(\"3\", 10)",
      "queue 0x60020002(3)",
      "create input",
      "input 0x60020003(\"C:\\prints\\Sheet.ps\")",
      "release input",
      "create input",
      "input 0x60020003(\"C:\\prints\\Sheet_2.ps\")",
      "release input",
      "queue 0x60020007()",
      "queue get 0x60020004()",
      "job 0x60020002(\"TiffGuid\")",
      "job 0x60020006(\"OutputFormat\", \"Png\")",
      "job 0x60020006(\"JpegSettings.Quality\", \"101\")",
      "job 0x60020006(\"TiffSettings.Dpi\", \"300\")",
      "job 0x60020004(\"C:\\out\\Drawing.pdf\")",
      "release job",
      "queue 0x60020007()",
      "queue 0x60020000()",
      "release queue",
  };
  EXPECT_EQ(pdfprinter::calls(), expected);
}

TEST_F(PDFPrinterProductTest, CreationFailuresAndMissingInterfaces) {
  pdfprinter::install(Mode::Recording);
  EXPECT_TRUE(com::isClassRegistered(kQueueClass));
  EXPECT_TRUE(com::isClassRegistered(kInputClass));

  IUnknown* unknown = nullptr;
  ASSERT_EQ(CoCreateInstance(kQueueClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&unknown)),
            S_OK);
  void* wrong = nullptr;
  EXPECT_EQ(unknown->QueryInterface(kInputInterface, &wrong), E_NOINTERFACE);
  // Looked up at each QueryInterface, so it also affects the queue object that already exists.
  pdfprinter::refuseInterface(Object::JobQueue);
  EXPECT_EQ(unknown->QueryInterface(kQueueInterface, &wrong), E_NOINTERFACE);
  EXPECT_EQ(wrong, nullptr);
  void* dispatch = nullptr;
  EXPECT_EQ(unknown->QueryInterface(IID_IDispatch, &dispatch), S_OK);
  // Gives back the reference just gained; otherwise the release below would not be the last one.
  static_cast<IDispatch*>(dispatch)->Release();

  pdfprinter::failCreation(Object::Input, E_OUTOFMEMORY);
  void* input = nullptr;
  // The planted failure comes before construction, so the call list has no "create input" line.
  EXPECT_EQ(CoCreateInstance(kInputClass, nullptr, CLSCTX_ALL, kInputInterface, &input), E_OUTOFMEMORY);
  EXPECT_EQ(input, nullptr);

  // The last reference going after the apartment is noted.
  CoUninitialize();
  // The apartment depth is 0 at this point, which adds "after CoUninitialize" to the release line.
  unknown->Release();
  // Entered again for the creation attempt below and to balance the CoUninitialize in TearDown.
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(pdfprinter::calls(),
            (std::vector<std::string>{"create queue", "release queue after CoUninitialize"}));

  pdfprinter::uninstall();
  EXPECT_FALSE(com::isClassRegistered(kQueueClass));
  // With the class unregistered, creation fails in the registry and does not reach the product.
  EXPECT_EQ(CoCreateInstance(kQueueClass, nullptr, CLSCTX_ALL, IID_IUnknown, &input), REGDB_E_CLASSNOTREG);
}

}  // namespace
