#include "PageJoiner.h"

#include <string>
#include <vector>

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

bool endsWith(const std::u16string& text, const std::u16string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

OutputKind outputKind(const std::u16string& path) {
  if (endsWith(path, u".pdf")) return OutputKind::Pdf;
  if (endsWith(path, u".jpg")) return OutputKind::Jpeg;
  return OutputKind::Tiff;
}

// The count of input files: decimal digits only, and no more than the arguments
// that could follow (so a count never leads past the command line).
bool readCount(const WCHAR* text, int available, int* count) {
  if (!text || !*text) return false;
  long long n = 0;
  for (const WCHAR* c = text; *c; ++c) {
    if (*c < u'0' || *c > u'9') return false;
    n = n * 10 + (*c - u'0');
    if (n > available) return false;
  }
  *count = static_cast<int>(n);
  return true;
}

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
// caller's; *result, when given, receives what the call answers.
HRESULT invoke(IDispatch* target, DISPID id, WORD kind, std::vector<VARIANT> args, VARIANT* result) {
  if (!target) return E_POINTER;
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr, UINT(reversed.size()), 0};
  EXCEPINFO exception = {};
  UINT argError = 0;
  HRESULT hr =
      target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, result, &exception, &argError);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  return hr;
}

// A call with one or two texts made for it alone.
HRESULT invokeWithTexts(IDispatch* target, DISPID id, const WCHAR* first, const WCHAR* second = nullptr) {
  std::vector<BSTR> texts;
  std::vector<VARIANT> args;
  for (const WCHAR* t : {first, second}) {
    if (!t) continue;
    BSTR b = SysAllocString(t);
    if (!b) {
      for (BSTR made : texts) SysFreeString(made);
      return E_OUTOFMEMORY;
    }
    texts.push_back(b);
    args.push_back(bstrArgument(b));
  }
  HRESULT hr = invoke(target, id, DISPATCH_METHOD, args, nullptr);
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

 private:
  HRESULT produce() {
    HRESULT hr = invoke(_queue, kQueueInitialize, DISPATCH_METHOD, {}, nullptr);
    if (FAILED(hr)) return hr;
    const OutputKind kind = outputKind(_output);

    for (int i = 0; i < _count; ++i) {
      BSTR path = SysAllocString(_inputs[i]);
      if (!path) return E_OUTOFMEMORY;
      _kept.push_back(path);
      IDispatch* input = nullptr;
      hr = createObject(CLSID_PDFCreatorInput, IID_PDFCreatorInput, &input);
      if (SUCCEEDED(hr) && !input) hr = E_NOINTERFACE;  // missing object
      if (SUCCEEDED(hr)) hr = invoke(input, kInputAddFile, DISPATCH_METHOD, {bstrArgument(path)}, nullptr);
      if (input) input->Release();
      if (FAILED(hr)) return hr;
    }

    VARIANT arrived;
    VariantInit(&arrived);
    hr = invoke(_queue, kQueueWaitForJobs, DISPATCH_METHOD,
                {longArgument(_count), longArgument(kWaitArgument)}, &arrived);
    if (FAILED(hr)) return hr;
    if (arrived.vt != VT_BOOL) {
      VariantClear(&arrived);
      return DISP_E_TYPEMISMATCH;
    }
    if (arrived.boolVal) {
      hr = output(kind);
      if (FAILED(hr)) return hr;
    }

    hr = invoke(_queue, kQueueReleaseCom, DISPATCH_METHOD, {}, nullptr);
    if (FAILED(hr)) _releaseFailed = true;
    return hr;
  }

  HRESULT output(OutputKind kind) {
    HRESULT hr = invoke(_queue, kQueueMergeAllJobs, DISPATCH_METHOD, {}, nullptr);
    if (FAILED(hr)) return hr;
    VARIANT merged;
    VariantInit(&merged);
    hr = invoke(_queue, kQueueNextJob, DISPATCH_PROPERTYGET, {}, &merged);
    if (FAILED(hr)) return hr;
    if (merged.vt != VT_DISPATCH || !merged.pdispVal) {  // missing object
      VariantClear(&merged);
      return E_NOINTERFACE;
    }
    IDispatch* job = merged.pdispVal;

    hr = invokeWithTexts(job, kJobSetProfile, kind == OutputKind::Jpeg ? u"JpegGuid" : u"DefaultGuid");
    if (SUCCEEDED(hr) && kind == OutputKind::Jpeg) {
      hr = invokeWithTexts(job, kJobSetSetting, u"JpegSettings.Color", u"Color24Bit");
      if (SUCCEEDED(hr)) hr = invokeWithTexts(job, kJobSetSetting, u"JpegSettings.Dpi", u"300");
      if (SUCCEEDED(hr)) hr = invokeWithTexts(job, kJobSetSetting, u"JpegSettings.Quality", u"100");
    } else if (SUCCEEDED(hr) && kind == OutputKind::Tiff) {
      hr = invokeWithTexts(job, kJobSetSetting, u"OutputFormat", u"Tif");
    }
    if (SUCCEEDED(hr)) {
      BSTR path = SysAllocString(_output);
      if (!path) {
        hr = E_OUTOFMEMORY;
      } else {
        _kept.push_back(path);
        hr = invoke(job, kJobConvertTo, DISPATCH_METHOD, {bstrArgument(path)}, nullptr);
      }
    }
    VariantClear(&merged);  // releases the job
    return hr;
  }

  IDispatch* _queue;
  const WCHAR* _output;
  WCHAR** _inputs;
  int _count;
  std::vector<BSTR> _kept;
  bool _releaseFailed = false;
};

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
  if (FAILED(createObject(CLSID_PDFCreatorQueue, IID_PDFCreatorQueue, &queue))) return leave(nullptr, -1);
  if (argc < 3 || !argv) return leave(queue, -1);

  const WCHAR* output = argv[1];
  int count = 0;
  if (!output || !readCount(argv[2], argc - 3, &count) || count != argc - 3) return leave(queue, -1);
  if (!queue) return leave(nullptr, -1);

  HRESULT hr;
  {
    Run run(queue, output, argv + 3, count);
    hr = run.process();
  }  // the kept texts are freed here
  return leave(queue, FAILED(hr) ? -1 : 0);
}
