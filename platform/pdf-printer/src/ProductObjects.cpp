/*
 * Implements the product's automation objects over one shared ProductState. Input objects append
 * print files as jobs, the queue merges them and hands out a job object, and that object turns its
 * files into an output through convert. Calls enter through Invoke in the common base, which puts
 * the arguments in order, records the call, applies planted failures and then hands over to the
 * class's perform. The queue must be initialised before it waits, merges or gives out a job, and
 * initialising discards jobs added earlier.
 */
#include "ProductObjects.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "ComClassRegistry.h"
#include "Ghostscript.h"
#include "WinCodePage.h"
#include "WinPath.h"
#include "oleauto.h"

namespace pdfprinter {

const CLSID CLSID_JobQueue = {0x66A9CAB1, 0x404A, 0x4918, {0x8D, 0xE2, 0x29, 0xC2, 0x6B, 0x9B, 0x27, 0x1E}};
const IID IID_JobQueue = {0x3803F46C, 0xF5AA, 0x4B86, {0x8B, 0x9C, 0x6E, 0xFF, 0xAC, 0x9C, 0xDC, 0xFA}};
const CLSID CLSID_Input = {0x69189C58, 0x70C4, 0x4DF2, {0xB9, 0x4D, 0x5D, 0x78, 0x6E, 0x9A, 0xD5, 0x13}};
const IID IID_Input = {0xA1F6647E, 0x8C19, 0x4A3E, {0x89, 0xDF, 0x7F, 0xDF, 0xAD, 0x2A, 0x0C, 0x30}};

ProductState& product() {
  static ProductState state;
  return state;
}

namespace {

// Identifiers repeat between classes: 0x60020002 waits on the queue but sets the profile on a job.
// Look them up together with the object kind, as failingCalls does.
enum : DISPID {
  kQueueInitialize = 0x60020000,
  kQueueWaitForJobs = 0x60020002,
  kQueueNextJob = 0x60020004,
  kQueueMergeAllJobs = 0x60020007,
  kQueueReleaseCom = 0x6002000a,
  kInputAddFile = 0x60020003,
  kJobSetProfile = 0x60020002,
  kJobConvertTo = 0x60020004,
  kJobSetSetting = 0x60020006,
};

const int kDefaultDpi = 150;
const int kDefaultJpegQuality = 75;

void record(std::string line) { product().calls.push_back(std::move(line)); }

// The length comes from the BSTR itself, so an embedded NUL does not cut the text short.
std::u16string text(const VARIANT& v) { return std::u16string(v.bstrVal, SysStringLen(v.bstrVal)); }

std::string describe(const VARIANT& v) {
  switch (v.vt) {
    case VT_BSTR:
      return "\"" + win::utf16ToUtf8(text(v)) + "\"";
    case VT_I4:
      return std::to_string(v.lVal);
    case VT_BOOL:
      return v.boolVal ? "true" : "false";
    default:
      return "<vt " + std::to_string(v.vt) + ">";
  }
}

std::string hex(DISPID id) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08x", static_cast<unsigned>(id));
  return buffer;
}

// A decimal number within [low, high], or -1.
int number(const std::u16string& value, int low, int high) {
  // Six digits at most keep n at 999999 or below, so the int cannot overflow. "300" builds up as
  // 3, 30, 300. The callers' lower bounds are 0 or more, which leaves -1 free to mean failure.
  if (value.empty() || value.size() > 6) return -1;
  int n = 0;
  for (char16_t c : value) {
    if (c < u'0' || c > u'9') return -1;
    n = n * 10 + (c - u'0');
  }
  return n >= low && n <= high ? n : -1;
}

// Reference counting, interface lookup and call handling shared by the queue, input and job
// classes. An object starts with one reference, owned by whoever created it, and deletes itself in
// Release; the constructor and destructor keep the product's live count in step.
class AutomationObject : public IDispatch {
 public:
  AutomationObject(Object kind, const char* name, const IID* own) : _kind(kind), _name(name), _own(own) {
    ++product().live;
  }

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Refusing a kind hides its own interface only; IUnknown and IDispatch still answer. A job has
    // no interface of its own and passes null.
    const bool own = _own && iid == *_own && !product().refused.count(_kind);
    if (iid != IID_IUnknown && iid != IID_IDispatch && !own) return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++_count; }
  ULONG Release() override {
    // Kept in a local because the member is gone after delete. The record line is likewise built
    // first, since it needs _name.
    const ULONG left = --_count;
    if (left == 0) {
      record("release " + _name + (com::apartmentDepth() == 0 ? " after CoUninitialize" : ""));
      delete this;
    }
    return left;
  }

  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  // The product is driven by dispatch identifier only.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }

  HRESULT Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    // Rejections above the record line, for a wrong iid or named arguments, leave no trace in the
    // call list.
    Call call{id, flags, {}, result, argError, {}};
    if (params) {
      if (params->cNamedArgs) return DISP_E_NONAMEDARGS;
      if (params->cArgs && !params->rgvarg) return E_INVALIDARG;
      // DISPPARAMS stores the last argument first. With two arguments this pushes rgvarg[1], then
      // rgvarg[0], giving the order of the member's parameters.
      for (UINT i = params->cArgs; i-- > 0;) call.args.push_back(&params->rgvarg[i]);
    }
    std::string line = _name + " " + (flags == DISPATCH_PROPERTYGET ? "get " : "") + hex(id) + "(";
    for (size_t i = 0; i < call.args.size(); ++i) line += (i ? ", " : "") + describe(*call.args[i]);
    // Recorded before the call is carried out, so failing calls appear as well.
    record(line + ")");
    // Initialised, not cleared: whatever the caller left in the result is not released.
    if (result) VariantInit(result);

    HRESULT hr;
    // A planted failure skips perform, so the state stays untouched; a failing merge, for
    // instance, leaves the jobs separate.
    auto injected = product().failingCalls.find({_kind, id});
    if (injected != product().failingCalls.end()) {
      hr = injected->second;
      call.error = "injected failure of " + _name + " " + hex(id);
    } else {
      hr = perform(call);
    }
    // Only DISP_E_EXCEPTION fills the exception record. The two strings then belong to the caller,
    // who frees them.
    if (hr == DISP_E_EXCEPTION && exception) {
      std::memset(exception, 0, sizeof(*exception));
      exception->bstrSource = SysAllocString(u"PDFCreator");
      exception->bstrDescription = SysAllocString(win::utf8ToUtf16(call.error).c_str());
      exception->scode = E_FAIL;
    }
    return hr;
  }

 protected:
  // One call on its way to perform. The args point into the caller's DISPPARAMS and are valid only
  // until Invoke returns.
  struct Call {
    DISPID id;
    WORD flags;
    std::vector<const VARIANT*> args;  // in the order of the member's parameters
    VARIANT* result;
    UINT* argError;
    std::string error;
  };

  virtual ~AutomationObject() { --product().live; }
  virtual HRESULT perform(Call& call) = 0;

  // The call reaches a member of this kind (DISPATCH_METHOD or DISPATCH_PROPERTYGET)
  // with arguments of these types.
  static HRESULT member(Call& call, WORD kind, std::initializer_list<VARTYPE> types) {
    // A bit test, so a caller that passes method and property-get flags together reaches either
    // kind.
    if (!(call.flags & kind)) return DISP_E_MEMBERNOTFOUND;
    if (call.args.size() != types.size()) return DISP_E_BADPARAMCOUNT;
    size_t i = 0;
    for (VARTYPE type : types) {
      // Types must match exactly; nothing is converted. If the first of two arguments is wrong,
      // the reported position is 2 - 1 - 0 = 1, its index in rgvarg.
      if (call.args[i]->vt != type) {
        // Positions count from the last argument, as in DISPPARAMS.
        if (call.argError) *call.argError = UINT(call.args.size() - 1 - i);
        return DISP_E_TYPEMISMATCH;
      }
      ++i;
    }
    return S_OK;
  }

  static HRESULT raise(Call& call, std::string error) {
    call.error = std::move(error);
    return DISP_E_EXCEPTION;
  }

 private:
  Object _kind;
  std::string _name;
  const IID* _own;
  ULONG _count = 1;
};

// A job taken from the queue. It owns a copy of the file list, so resetting the queue does not
// affect it, and it can be converted repeatedly with different settings.
class MergedJob : public AutomationObject {
 public:
  explicit MergedJob(std::vector<std::u16string> files)
      : AutomationObject(Object::Job, "job", nullptr), _files(std::move(files)) {}

 protected:
  HRESULT perform(Call& call) override {
    HRESULT hr;
    switch (call.id) {
      case kJobSetProfile: {
        if (FAILED(hr = member(call, DISPATCH_METHOD, {VT_BSTR}))) return hr;
        const std::u16string profile = text(*call.args[0]);
        if (profile == u"DefaultGuid")
          _format = Format::Pdf;
        else if (profile == u"JpegGuid")
          _format = Format::Jpeg;
        else
          return raise(call, "unknown profile " + win::utf16ToUtf8(profile));
        // Choosing a profile puts resolution and quality back to the defaults, so settings have to
        // follow it. An unknown profile returns earlier and changes nothing.
        _jpegDpi = kDefaultDpi;
        _jpegQuality = kDefaultJpegQuality;
        return S_OK;
      }
      case kJobSetSetting: {
        if (FAILED(hr = member(call, DISPATCH_METHOD, {VT_BSTR, VT_BSTR}))) return hr;
        return setting(call, text(*call.args[0]), text(*call.args[1]));
      }
      case kJobConvertTo: {
        if (FAILED(hr = member(call, DISPATCH_METHOD, {VT_BSTR}))) return hr;
        // Recording mode stops after the argument check: success is reported and no file is
        // touched.
        if (product().mode == Mode::Recording) return S_OK;
        Conversion conversion;
        conversion.format = _format;
        // JpegSettings.Dpi counts for JPEG alone; a TIFF is made at 150 even after it was set to
        // 300.
        conversion.dpi = _format == Format::Jpeg ? _jpegDpi : kDefaultDpi;
        conversion.quality = _jpegQuality;
        for (const std::u16string& f : _files) conversion.inputs.push_back(win::hostPath(f));
        conversion.output = win::hostPath(text(*call.args[0]));
        std::string error;
        if (!convert(conversion, &error)) return raise(call, error);
        return S_OK;
      }
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  // Names and values are compared exactly, including case. A value is checked before it is stored,
  // so a refused setting leaves the former one in force.
  HRESULT setting(Call& call, const std::u16string& name, const std::u16string& value) {
    const std::string shown = win::utf16ToUtf8(name) + " = " + win::utf16ToUtf8(value);
    if (name == u"OutputFormat") {
      if (value == u"Pdf")
        _format = Format::Pdf;
      else if (value == u"Jpeg")
        _format = Format::Jpeg;
      else if (value == u"Tif")
        _format = Format::Tiff;
      else
        return raise(call, "unknown output format: " + shown);
    } else if (name == u"JpegSettings.Color") {
      // The one accepted colour is checked but not stored, as nothing later depends on it.
      if (value != u"Color24Bit") return raise(call, "unknown colour: " + shown);
    } else if (name == u"JpegSettings.Dpi") {
      int dpi = number(value, 1, 2400);
      if (dpi < 0) return raise(call, "bad resolution: " + shown);
      _jpegDpi = dpi;
    } else if (name == u"JpegSettings.Quality") {
      int quality = number(value, 0, 100);
      if (quality < 0) return raise(call, "bad quality: " + shown);
      _jpegQuality = quality;
    } else {
      return raise(call, "unknown setting: " + shown);
    }
    return S_OK;
  }

  std::vector<std::u16string> _files;
  Format _format = Format::Pdf;
  int _jpegDpi = kDefaultDpi;
  int _jpegQuality = kDefaultJpegQuality;
};

// Holds no jobs itself: they live in ProductState, where input objects add them.
class JobQueue : public AutomationObject {
 public:
  JobQueue() : AutomationObject(Object::JobQueue, "queue", &IID_JobQueue) { record("create queue"); }

 protected:
  HRESULT perform(Call& call) override {
    ProductState& p = product();
    HRESULT hr;
    switch (call.id) {
      case kQueueInitialize:
        if (FAILED(hr = member(call, DISPATCH_METHOD, {}))) return hr;
        p.jobs.clear();
        p.initialised = true;
        return S_OK;
      case kQueueWaitForJobs: {
        if (FAILED(hr = member(call, DISPATCH_METHOD, {VT_I4, VT_I4}))) return hr;
        if (!p.initialised) return raise(call, "the queue is not initialised");
        const LONG count = call.args[0]->lVal;
        // Must come before the cast to size_t below, which would turn a negative count into a huge
        // one.
        if (count < 0) return raise(call, "negative job count");
        // Answers at once without waiting; the second argument is checked for its type but not
        // used. With three jobs queued, a count of 3 gives true and 4 gives false, unless
        // answerWait has fixed the answer.
        const bool arrived = p.waitAnswer ? *p.waitAnswer : p.jobs.size() >= size_t(count);
        if (call.result) {
          call.result->vt = VT_BOOL;
          call.result->boolVal = arrived ? VARIANT_TRUE : VARIANT_FALSE;
        }
        return S_OK;
      }
      case kQueueMergeAllJobs:
        if (FAILED(hr = member(call, DISPATCH_METHOD, {}))) return hr;
        if (!p.initialised) return raise(call, "the queue is not initialised");
        // Files are appended in queue order: {a}, {b}, {c} becomes {a, b, c}.
        for (size_t i = 1; i < p.jobs.size(); ++i)
          p.jobs[0].insert(p.jobs[0].end(), p.jobs[i].begin(), p.jobs[i].end());
        // The guard matters for an empty queue, where resize(1) would create a job without files.
        if (p.jobs.size() > 1) p.jobs.resize(1);
        return S_OK;
      case kQueueNextJob: {
        if (FAILED(hr = member(call, DISPATCH_PROPERTYGET, {}))) return hr;
        if (!p.initialised) return raise(call, "the queue is not initialised");
        if (p.jobs.empty()) return raise(call, "there is no job in the queue");
        // The job's first reference passes to the caller through the result. Without a result
        // nobody could release it, so it is dropped here.
        auto* job = new MergedJob(p.jobs.front());
        p.jobs.erase(p.jobs.begin());
        if (call.result) {
          call.result->vt = VT_DISPATCH;
          call.result->pdispVal = job;
        } else {
          job->Release();
        }
        return S_OK;
      }
      // Allowed without initialisation. It empties the queue but does not release the object,
      // which still needs its own Release.
      case kQueueReleaseCom:
        if (FAILED(hr = member(call, DISPATCH_METHOD, {}))) return hr;
        p.jobs.clear();
        p.initialised = false;
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }
};

class InputObject : public AutomationObject {
 public:
  InputObject() : AutomationObject(Object::Input, "input", &IID_Input) { record("create input"); }

 protected:
  HRESULT perform(Call& call) override {
    if (call.id != kInputAddFile) return DISP_E_MEMBERNOTFOUND;
    HRESULT hr;
    if (FAILED(hr = member(call, DISPATCH_METHOD, {VT_BSTR}))) return hr;
    const std::u16string path = text(*call.args[0]);
    // An unreadable file, or one that is not a regular file, is refused when it is added rather
    // than at conversion. Recording mode takes any path.
    if (product().mode == Mode::Ghostscript) {
      const std::string host = win::hostPath(path);
      struct stat info;
      if (::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(host.c_str(), R_OK) != 0)
        return raise(call, "cannot read the print file " + win::utf16ToUtf8(path));
    }
    // Each added file starts as a job of its own; joining them takes the merge call.
    product().jobs.push_back({path});
    return S_OK;
  }
};

template <class T>
HRESULT create(Object kind, REFIID iid, void** out) {
  // A planted failure returns before anything is constructed, so no "create" line is recorded and
  // *out is not written.
  auto failing = product().failingCreations.find(kind);
  if (failing != product().failingCreations.end()) return failing->second;
  T* object = new T;
  HRESULT hr = object->QueryInterface(iid, out);
  // Drops the reference from new. After a successful QueryInterface the caller's reference
  // remains; after a failed one this deletes the object.
  object->Release();
  return hr;
}

}  // namespace

HRESULT createJobQueue(REFIID iid, void** out) { return create<JobQueue>(Object::JobQueue, iid, out); }
HRESULT createInput(REFIID iid, void** out) { return create<InputObject>(Object::Input, iid, out); }

}  // namespace pdfprinter
