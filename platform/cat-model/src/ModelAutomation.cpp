// The automation side of the model: the members every automation object has,
// a part's customer factories, a part document's part, and the host's
// automation capture with the texts it records.
#include <cstdio>

#include "CATAutomationCapture.h"
#include "CATAutomationDispatch.h"
#include "CATDictionary.h"
#include "CATIAFactory.h"
#include "ModelImpl.h"
#include "ModelSpec.h"

using namespace catmodel::impl;

// ---- What every automation object has -------------------------------------------------

namespace {

// Kept inside a function so that it is initialised before its first use, even when the getter is
// set by another file's static initialiser.
CATAutomationApplicationGetter& applicationGetter() {
  static CATAutomationApplicationGetter getter = nullptr;
  return getter;
}

}  // namespace

void CATSetAutomationApplication(CATAutomationApplicationGetter getter) { applicationGetter() = getter; }

// Until a getter has been set, this fails and leaves application null.
HRESULT CATIABase::get_Application(CATIAApplication*& application) {
  application = nullptr;
  return applicationGetter() ? applicationGetter()(application) : E_FAIL;
}

HRESULT CATIABase::put_Name(const CATBSTR&) { return E_NOTIMPL; }

// ---- A part's customer factories, a part document's part --------------------------------

HRESULT CATModelFeature::GetCustomerFactory(const CATBSTR& alias, CATIAFactory*& factory) {
  factory = nullptr;
  HRESULT hr;
  if (Faulted("GetCustomerFactory", hr)) return hr;
  if (!_document || _role != FeatureRole::Part) return E_FAIL;
  // The alias leads to an interface name, that to its meta class, and the meta class to the
  // identifier queried on this part. An alias that leads to no known interface ends in E_FAIL.
  const std::string name = CATDictionaryFindAlias(utf8(fromBSTR(alias)).c_str());
  const CATMetaClass* iface = CATMetaClass::FindInterface(name.c_str());
  if (!iface) return E_FAIL;
  // The dictionary makes the extension of the part's late type once and keeps it with the part.
  void* p = nullptr;
  if (FAILED(QueryInterface(iface->GetClassId(), &p)) || !p) return E_FAIL;
  // The query returns an untyped pointer to the interface asked for. ToBase must turn it into a
  // CATBaseUnknown first, since dynamic_cast cannot start from void*.
  CATBaseUnknown* object = iface->ToBase(p);
  factory = dynamic_cast<CATIAFactory*>(object);
  // The count taken by the query passes to the caller together with the factory. An extension that
  // is not a factory is released below instead, or it would stay counted for good.
  if (factory) return S_OK;
  object->Release();
  return E_FAIL;
}

// Answers only for a CATPart document that is in the session and has its part feature. The part
// comes with a count for the caller to release.
HRESULT CATDocument::get_Part(CATIAPart*& part) {
  part = nullptr;
  HRESULT hr;
  if (Faulted("get_Part", hr)) return hr;
  if (!_d->inSession || _d->type != "CATPart" || !_d->feature) return E_FAIL;
  part = static_cast<CATIAPart*>(_d->feature);
  part->AddRef();
  return S_OK;
}

// ---- The automation capture ------------------------------------------------------------

namespace {

struct CaptureState {
  std::vector<CATAutomationCall> calls;
  std::function<void(const CATAutomationCall&)> hook;
};

CaptureState& capture() {
  static CaptureState* state = new CaptureState;
  return *state;
}

// The cast gives %X the unsigned value it expects: E_FAIL prints as 0x80004005. The text takes ten
// characters and a terminator, within the sixteen reserved.
std::string hex(HRESULT rc) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned int>(rc));
  return text;
}

}  // namespace

// The result is shown only for a call captured after it ran. A method Add with the arguments "a"
// and 3 reads Add("a", 3) beforehand and Add("a", 3) = 0x00000000 once it has succeeded.
std::string CATAutomationCall::line() const {
  std::string out = methodName + "(";
  for (size_t i = 0; i < arguments.size(); ++i) out += (i ? ", " : "") + arguments[i];
  out += ")";
  if (after) out += " = " + hex(result);
  return out;
}

void CATAutomationCapture(const CATAutomationCall& call) {
  // Stored before the hook runs, so a hook that reads automationCalls finds the current call as
  // the last one.
  capture().calls.push_back(call);
  // A copy: the hook may set another one.
  const std::function<void(const CATAutomationCall&)> hook = capture().hook;
  if (hook) hook(call);
}

namespace catmodel {

std::vector<CATAutomationCall> automationCalls() { return capture().calls; }

// An empty interface name matches every interface, but the method must always match exactly. The
// calls come back as copies, in the order they were captured.
std::vector<CATAutomationCall> automationCalls(const std::string& interfaceName, const std::string& method) {
  std::vector<CATAutomationCall> out;
  for (const CATAutomationCall& c : capture().calls)
    if ((interfaceName.empty() || c.interfaceName == interfaceName) && c.methodName == method)
      out.push_back(c);
  return out;
}

// An empty function turns the hook off; capturing goes on without it.
void setAutomationCaptureHook(std::function<void(const CATAutomationCall&)> hook) {
  capture().hook = std::move(hook);
}

namespace impl {
void clearAutomationCalls() {
  capture().calls.clear();
  capture().hook = nullptr;
}
}  // namespace impl

}  // namespace catmodel

// ---- Texts of arguments ----------------------------------------------------------------

namespace catautomation {

std::string text(const CATBSTR& value) { return "\"" + utf8(fromBSTR(value)) + "\""; }

std::string text(double value) { return numberText(value); }

std::string text(int32_t value) { return std::to_string(value); }

std::string text(int16_t value) { return std::to_string(value); }

std::string text(CATSafeArrayVariant* const& array) { return array ? text(*array) : std::string("null"); }

// Writes the elements between braces. An array that cannot be read, or whose elements are neither
// variants nor strings, gives "{?}", because the count query refuses it.
std::string text(const CATSafeArrayVariant& array) {
  CATLONG count = 0;
  SAFEARRAY* a = const_cast<SAFEARRAY*>(&array);
  VARTYPE type = VT_EMPTY;
  if (FAILED(SafeArrayGetVartype(a, &type)) ||
      FAILED(CATScriptUtilities::ConvertSafeArrayVariant(&array, static_cast<CATVariant*>(nullptr), count)))
    return "{?}";
  std::string out = "{";
  // Elements are addressed from the array's own lower bound, which need not be 0.
  LONG low = 0;
  SafeArrayGetLBound(a, 1, &low);
  for (LONG i = 0; i < count; ++i) {
    LONG index = low + i;
    CATVariant element;
    VariantInit(&element);
    std::string item;
    // A variant type without a branch below leaves its item empty but keeps its place: 1, an empty
    // variant and 2 read {1, , 2}.
    if (type == VT_VARIANT && SUCCEEDED(SafeArrayGetElement(a, &index, &element))) {
      if (element.vt == VT_BSTR) {
        item = text(element.bstrVal);
      } else if (element.vt == VT_DISPATCH || element.vt == VT_UNKNOWN) {
        CATBaseUnknown* object = nullptr;
        CATScriptUtilities::ConvertVariant(element, object);
        item = objectText(object);
        // ConvertVariant returned a counted object, so that count is given back once its text is
        // made.
        if (object) object->Release();
      } else if (element.vt == VT_R8) {
        item = text(element.dblVal);
      } else if (element.vt == VT_I4) {
        item = text(static_cast<int32_t>(element.lVal));
      } else if (element.vt == VT_I2 || element.vt == VT_BOOL) {
        // A boolean shares its 16 bits with iVal in the variant, so true is written as -1 here,
        // whereas argumentText of the script log writes "true".
        item = text(static_cast<int16_t>(element.iVal));
      }
    } else if (type == VT_BSTR) {
      BSTR s = nullptr;
      if (SUCCEEDED(SafeArrayGetElement(a, &index, &s))) item = text(s);
      // The string is a copy made for this call. When the read failed it is still null, which
      // SysFreeString accepts.
      SysFreeString(s);
    }
    VariantClear(&element);
    out += (i ? ", " : "") + item;
  }
  return out + "}";
}

// Gives the class name, followed by the automation name when the object answers CATIABase and
// get_Name succeeds. The caller's count on object is left alone; only the one taken by the query
// here is released.
std::string objectText(CATBaseUnknown* object) {
  if (!object) return "null";
  std::string out = object->IsA();
  void* p = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_CATIABase, &p)) && p) {
    CATIABase* base = static_cast<CATIABase*>(p);
    CATBSTR name = nullptr;
    if (SUCCEEDED(base->get_Name(name))) out += " " + utf8(fromBSTR(name));
    SysFreeString(name);
    base->Release();
  }
  return out;
}

}  // namespace catautomation
