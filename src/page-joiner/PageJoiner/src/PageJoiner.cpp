#include "PageJoiner.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "WinBase.h"
#include "WinCodePage.h"
#include "ole2.h"

namespace {

const CLSID CLSID_PDFCreatorQueue = {
    0x66A9CAB1, 0x404A, 0x4918, {0x8D, 0xE2, 0x29, 0xC2, 0x6B, 0x9B, 0x27, 0x1E}};
const IID IID_PDFCreatorQueue = {
    0x3803F46C, 0xF5AA, 0x4B86, {0x8B, 0x9C, 0x6E, 0xFF, 0xAC, 0x9C, 0xDC, 0xFA}};
const CLSID CLSID_PDFCreatorInput = {
    0x69189C58, 0x70C4, 0x4DF2, {0xB9, 0x4D, 0x5D, 0x78, 0x6E, 0x9A, 0xD5, 0x13}};
const IID IID_PDFCreatorInput = {
    0xA1F6647E, 0x8C19, 0x4A3E, {0x89, 0xDF, 0x7F, 0xDF, 0xAD, 0x2A, 0x0C, 0x30}};

// Members of the job queue
const DISPID kQueueInitialize = 0x60020000;
const DISPID kQueueWaitForJobs = 0x60020002;
const DISPID kQueueNextJob = 0x60020004;
const DISPID kQueueMergeAllJobs = 0x60020007;
const DISPID kQueueReleaseCom = 0x6002000a;
// of the input object
const DISPID kInputAddFile = 0x60020003;
// and of the merged job
const DISPID kJobSetProfile = 0x60020002;
const DISPID kJobSetSetting = 0x60020006;
const DISPID kJobConvertTo = 0x60020004;

// What the wait is given besides the number of jobs.
const LONG kWaitArgument = 10;

enum class OutputKind { Pdf, Jpeg, Tiff };

// The merged job's settings for a JPEG and a TIFF, in the order they are set.
struct JobSetting {
  const WCHAR* name;
  const WCHAR* value;
};
const JobSetting kJpegSettings[] = {
    {u"JpegSettings.Color", u"Color24Bit"}, {u"JpegSettings.Dpi", u"300"}, {u"JpegSettings.Quality", u"100"}};
const JobSetting kTiffSettings[] = {{u"OutputFormat", u"Tif"}};

bool endsWith(const std::u16string& text, const std::u16string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

OutputKind outputKind(const std::u16string& path) {
  if (endsWith(path, u".pdf")) return OutputKind::Pdf;
  if (endsWith(path, u".jpg")) return OutputKind::Jpeg;
  return OutputKind::Tiff;
}

// The count of input files: decimal digits only, and exactly as many as the
// arguments that follow (so a count never leads past the command line). On a
// bad count *why says what is wrong with it.
bool readCount(const WCHAR* text, int available, int* count, std::string* why) {
  const std::string shown = text ? win::utf16ToUtf8(text) : std::string();
  if (!text || !*text) {
    *why = "the number of input files is empty";
    return false;
  }
  long long n = 0;
  bool tooMany = false;
  for (const WCHAR* c = text; *c; ++c) {
    if (*c < u'0' || *c > u'9') {
      *why = "the number of input files is not a decimal number: \"" + shown + "\"";
      return false;
    }
    if (!tooMany) n = n * 10 + (*c - u'0');
    if (n > available) tooMany = true;
  }
  if (tooMany || n != available) {
    *why = "the number of input files is " + shown + ", but " + std::to_string(available) +
           (available == 1 ? " input file follows it" : " input files follow it");
    return false;
  }
  *count = static_cast<int>(n);
  return true;
}

// The system's text of a failure code with its number.
std::string codeText(HRESULT hr) {
  char number[16];
  std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(hr));
  WCHAR buffer[512];
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      static_cast<DWORD>(hr), 0, buffer, 512, nullptr);
  std::u16string text(buffer, length);
  while (!text.empty() &&
         (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ' || text.back() == u'.'))
    text.pop_back();
  if (text.empty()) return std::string("error ") + number;
  return win::utf16ToUtf8(text) + " (" + number + ")";
}

std::string quoted(const WCHAR* path) { return "\"" + win::utf16ToUtf8(path ? path : u"") + "\""; }

// The tool's one line on the error stream.
void tell(const std::string& what) { std::fprintf(stderr, "PageJoiner: %s\n", what.c_str()); }

// An object of the product: created for any class context, run, then asked for its
// interface. *object stays null, with no error, when the object lacks the interface.
HRESULT createObject(REFCLSID clsid, REFIID iid, IDispatch** object) {
  *object = nullptr;
  IUnknown* unknown = nullptr;
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unknown));
  if (SUCCEEDED(hr) && !unknown) hr = E_POINTER;
  if (SUCCEEDED(hr)) hr = OleRun(unknown);
  if (SUCCEEDED(hr)) hr = unknown->QueryInterface(iid, reinterpret_cast<void**>(object));
  if (unknown) unknown->Release();
  if (FAILED(hr)) *object = nullptr;
  return hr == E_NOINTERFACE ? S_OK : hr;
}

VARIANT bstrArgument(BSTR text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = text;
  return v;
}

VARIANT longArgument(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// One late-bound call; arguments in the member's order. The arguments stay the
// caller's; *result, when given, receives what the call answers. When the call
// fails, *why (when given) receives the product's own description of the
// failure, or the code's text.
HRESULT invoke(IDispatch* target, DISPID id, WORD kind, std::vector<VARIANT> args, VARIANT* result,
               std::string* why = nullptr) {
  if (!target) return E_POINTER;
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr, UINT(reversed.size()), 0};
  EXCEPINFO exception = {};
  UINT argError = 0;
  HRESULT hr =
      target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, result, &exception, &argError);
  if (FAILED(hr) && why) {
    const bool described = hr == DISP_E_EXCEPTION && exception.bstrDescription && *exception.bstrDescription;
    *why = described ? win::utf16ToUtf8(exception.bstrDescription) : codeText(hr);
  }
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  return hr;
}

// A call with one or two texts made for it alone.
HRESULT invokeWithTexts(std::string* why, IDispatch* target, DISPID id, const WCHAR* first,
                        const WCHAR* second = nullptr) {
  std::vector<BSTR> texts;
  std::vector<VARIANT> args;
  for (const WCHAR* t : {first, second}) {
    if (!t) continue;
    BSTR b = SysAllocString(t);
    if (!b) {
      for (BSTR made : texts) SysFreeString(made);
      *why = codeText(E_OUTOFMEMORY);
      return E_OUTOFMEMORY;
    }
    texts.push_back(b);
    args.push_back(bstrArgument(b));
  }
  HRESULT hr = invoke(target, id, DISPATCH_METHOD, args, nullptr, why);
  for (BSTR made : texts) SysFreeString(made);
  return hr;
}

class Run {
 public:
  Run(IDispatch* queue, const WCHAR* output, WCHAR** inputs, int count)
      : _queue(queue), _output(output), _inputs(inputs), _count(count) {}
  ~Run() {
    for (BSTR b : _kept) SysFreeString(b);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Everything from the queue's initialisation to the release of the product's
  // resources. On a failure the resources are released too, once.
  HRESULT process() {
    HRESULT hr = produce();
    if (FAILED(hr)) {
      if (!_releaseFailed) invoke(_queue, kQueueReleaseCom, DISPATCH_METHOD, {}, nullptr);
      return hr;
    }
    return S_OK;
  }

  // What failed, after a failed process().
  const std::string& failure() const { return _failure; }
  // Whether the jobs arrived, so that the output step ran.
  bool arrived() const { return _arrived; }

 private:
  HRESULT fail(HRESULT hr, const std::string& what, const std::string& why) {
    _failure = why.empty() ? what : what + ": " + why;
    return hr;
  }

  HRESULT produce() {
    std::string why;
    HRESULT hr = invoke(_queue, kQueueInitialize, DISPATCH_METHOD, {}, nullptr, &why);
    if (FAILED(hr)) return fail(hr, "the job queue could not be initialised", why);
    const OutputKind kind = outputKind(_output);

    for (int i = 0; i < _count; ++i) {
      hr = queueInput(_inputs[i]);
      if (FAILED(hr)) return hr;
    }

    VARIANT arrived;
    VariantInit(&arrived);
    hr = invoke(_queue, kQueueWaitForJobs, DISPATCH_METHOD,
                {longArgument(_count), longArgument(kWaitArgument)}, &arrived, &why);
    if (FAILED(hr)) return fail(hr, "the wait for the jobs failed", why);
    if (arrived.vt != VT_BOOL) {
      VariantClear(&arrived);
      return fail(DISP_E_TYPEMISMATCH, "the wait for the jobs answered neither true nor false", "");
    }
    _arrived = arrived.boolVal != VARIANT_FALSE;
    if (_arrived) {
      hr = output(kind);
      if (FAILED(hr)) return hr;
    }

    hr = invoke(_queue, kQueueReleaseCom, DISPATCH_METHOD, {}, nullptr, &why);
    if (FAILED(hr)) {
      _releaseFailed = true;
      return fail(hr, "the PDF printer product's resources could not be released", why);
    }
    return hr;
  }

  // One input file handed to the product as a job of its own.
  HRESULT queueInput(const WCHAR* file) {
    BSTR path = SysAllocString(file);
    if (!path)
      return fail(E_OUTOFMEMORY, "the input file " + quoted(file) + " could not be queued",
                  codeText(E_OUTOFMEMORY));
    _kept.push_back(path);
    IDispatch* input = nullptr;
    HRESULT hr = createObject(CLSID_PDFCreatorInput, IID_PDFCreatorInput, &input);
    if (FAILED(hr)) return fail(hr, "the PDF printer product's input object cannot be created", codeText(hr));
    if (!input) return fail(E_NOINTERFACE, "the PDF printer product's input object lacks its interface", "");
    std::string why;
    hr = invoke(input, kInputAddFile, DISPATCH_METHOD, {bstrArgument(path)}, nullptr, &why);
    input->Release();
    if (FAILED(hr)) return fail(hr, "the input file " + quoted(file) + " could not be queued", why);
    return hr;
  }

  HRESULT output(OutputKind kind) {
    std::string why;
    HRESULT hr = invoke(_queue, kQueueMergeAllJobs, DISPATCH_METHOD, {}, nullptr, &why);
    if (FAILED(hr)) return fail(hr, "the jobs could not be merged", why);
    VARIANT merged;
    VariantInit(&merged);
    hr = invoke(_queue, kQueueNextJob, DISPATCH_PROPERTYGET, {}, &merged, &why);
    if (FAILED(hr)) return fail(hr, "the merged job could not be taken from the queue", why);
    if (merged.vt != VT_DISPATCH || !merged.pdispVal) {  // missing object
      VariantClear(&merged);
      return fail(E_NOINTERFACE, "the job queue gave no merged job", "");
    }
    hr = convert(merged.pdispVal, kind);
    VariantClear(&merged);  // releases the job
    return hr;
  }

  // The merged job's profile and settings for the kind, then its conversion.
  HRESULT convert(IDispatch* job, OutputKind kind) {
    std::string why;
    const WCHAR* profile = kind == OutputKind::Jpeg ? u"JpegGuid" : u"DefaultGuid";
    HRESULT hr = invokeWithTexts(&why, job, kJobSetProfile, profile);
    if (FAILED(hr)) return fail(hr, "the profile " + quoted(profile) + " could not be set", why);
    const JobSetting* first = nullptr;
    const JobSetting* last = nullptr;
    if (kind == OutputKind::Jpeg) {
      first = std::begin(kJpegSettings);
      last = std::end(kJpegSettings);
    } else if (kind == OutputKind::Tiff) {
      first = std::begin(kTiffSettings);
      last = std::end(kTiffSettings);
    }
    for (const JobSetting* setting = first; setting != last; ++setting) {
      hr = invokeWithTexts(&why, job, kJobSetSetting, setting->name, setting->value);
      if (FAILED(hr))
        return fail(hr,
                    "the setting " + quoted(setting->name) + " could not be set to " + quoted(setting->value),
                    why);
    }
    const std::string target = "the jobs could not be converted into " + quoted(_output);
    BSTR path = SysAllocString(_output);
    if (!path) return fail(E_OUTOFMEMORY, target, codeText(E_OUTOFMEMORY));
    _kept.push_back(path);
    hr = invoke(job, kJobConvertTo, DISPATCH_METHOD, {bstrArgument(path)}, nullptr, &why);
    if (FAILED(hr)) return fail(hr, target, why);
    return hr;
  }

  IDispatch* _queue;
  const WCHAR* _output;
  WCHAR** _inputs;
  int _count;
  std::vector<BSTR> _kept;
  bool _releaseFailed = false;
  bool _arrived = false;
  std::string _failure;
};

const char kUsage[] = "usage: PageJoiner <output file> <number of input files> <input file>...";

}  // namespace

int PageJoinerMain(int argc, WCHAR* argv[]) {
  const bool apartment = SUCCEEDED(CoInitialize(nullptr));
  auto leave = [&](IDispatch* queue, int code) {
    // Every reference goes before COM is uninitialised.
    if (queue) queue->Release();
    if (apartment) CoUninitialize();
    return code;
  };

  IDispatch* queue = nullptr;
  HRESULT hr = createObject(CLSID_PDFCreatorQueue, IID_PDFCreatorQueue, &queue);
  if (FAILED(hr)) {
    tell("the PDF printer product's job queue cannot be created: " + codeText(hr));
    return leave(nullptr, -1);
  }
  if (argc < 3 || !argv) {
    tell("too few arguments: the output file and the number of input files are needed");
    std::fprintf(stderr, "%s\n", kUsage);
    return leave(queue, -1);
  }

  const WCHAR* output = argv[1];
  int count = 0;
  std::string why;
  if (!output) {
    tell("no output file");
    return leave(queue, -1);
  }
  if (!readCount(argv[2], argc - 3, &count, &why)) {
    tell(why);
    return leave(queue, -1);
  }
  if (!queue) {
    tell("the PDF printer product's job queue lacks its interface");
    return leave(nullptr, -1);
  }

  {
    Run run(queue, output, argv + 3, count);
    hr = run.process();
    if (FAILED(hr))
      tell(run.failure());
    else if (!run.arrived())
      tell("the jobs did not arrive in the PDF printer product's queue: nothing was written to " +
           quoted(output));
  }  // the kept texts are freed here
  return leave(queue, FAILED(hr) ? -1 : 0);
}
