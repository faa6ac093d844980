/*
 * Runs scripts as registered C++ functions and converts values between variants, safe arrays and
 * the model's own types. ExecuteScript requires the program file to exist, looks up the function
 * that registerScript stored for it, and logs the run with its result. The registered bodies, the
 * log and the screen lock share one process-wide state, which clearScripts empties. The array
 * conversions rest on the single-variant ones, and both follow the usual ownership of variants:
 * whoever receives one clears it.
 */
#include "CATScriptUtilities.h"

#include <map>
#include <tuple>

#include "CATBaseDispatch.h"
#include "CATLib.h"
#include "CATModelStandIn.h"
#include "ModelImpl.h"
#include "ModelSpec.h"
#include "WinPath.h"

namespace catmodel {
namespace impl {

struct ScriptState {
  // By folder, program file and function; the folder "" and function "" for
  // a program file registered for any.
  std::map<std::tuple<std::string, std::string, std::string>, ScriptBody> bodies;
  std::vector<ScriptCall> runs;
  bool screenLocked = false;
  std::vector<std::string> lockCalls;
};

// Allocated at the first call and never deleted, so it can still be used while other static
// objects are being destroyed.
ScriptState& scripts() {
  static ScriptState* s = new ScriptState;
  return *s;
}

namespace {

// A folder as the file system finds it: "/" for "\\", no separator at its end.
std::string folderKey(const std::string& folder) {
  // The size test in the loop below keeps a lone "/" whole. Stripped to nothing, it would become
  // the empty key, which stands for scripts registered for any folder.
  std::string key = win::hostPath(folder);
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

// The exact folder, file and function come first, then the entry registered for the file name
// alone. A script registered with a folder is therefore not found for another function. The
// pointer leads into the map and is good only until that entry is replaced or cleared.
const catmodel::ScriptBody* findBody(const std::string& folder, const std::string& program,
                                     const std::string& function) {
  const auto& bodies = scripts().bodies;
  auto it = bodies.find(std::make_tuple(folderKey(folder), program, function));
  if (it == bodies.end()) it = bodies.find(std::make_tuple(std::string(), program, std::string()));
  return it == bodies.end() ? nullptr : &it->second;
}

// Text for the run log only. Types without a case here, objects and arrays among them, are logged
// as an empty string, so the argument keeps its position.
std::string argumentText(const CATVariant& v) {
  switch (v.vt) {
    case VT_BSTR:
      return utf8(fromBSTR(v.bstrVal));
    case VT_I4:
      return std::to_string(v.lVal);
    case VT_I2:
      return std::to_string(v.iVal);
    case VT_R8:
      return numberText(v.dblVal);
    case VT_BOOL:
      return v.boolVal ? "true" : "false";
    default:
      return std::string();
  }
}

}  // namespace

}  // namespace impl
}  // namespace catmodel

using namespace catmodel::impl;

// Fails when the library is not a directory or the program file cannot be accessed, and such a run
// is logged too. A file that exists but has no registered body counts as a script that does
// nothing: S_OK with an empty result.
HRESULT CATScriptUtilities::ExecuteScript(const CATUnicodeString& library, CATScriptLibraryType libraryType,
                                          const CATUnicodeString& program, CATVariant& result,
                                          const CATUnicodeString& function, CATVariant* arguments,
                                          unsigned int argumentCount, CATBoolean allowUI) {
  catmodel::ScriptCall call;
  call.library = utf8(library);
  call.program = utf8(program);
  call.function = utf8(function);
  call.libraryType = libraryType;
  call.allowUI = allowUI != FALSE;
  for (unsigned int i = 0; arguments && i < argumentCount; ++i)
    call.arguments.push_back(argumentText(arguments[i]));
  // Frees what result held before, so the caller must pass a properly initialised variant.
  VariantClear(&result);
  CATUnicodeString file;
  CATMakePath(library, program, file);
  // Recorded when it starts: the script may run others meanwhile.
  const size_t index = scripts().runs.size();
  scripts().runs.push_back(call);
  HRESULT hr;
  if (libraryType != catScriptLibraryTypeDirectory || CATFileAccess(file.CastToCharPtr(), 0) != 0) {
    hr = E_FAIL;
  } else {
    const catmodel::ScriptBody* found = findBody(call.library, utf8(fileNameOf(program)), call.function);
    // A copy: the script may register scripts itself.
    catmodel::ScriptBody body = found ? *found : catmodel::ScriptBody();
    hr = body ? body(call, result) : S_OK;
  }
  // The run is reached by index because nested runs can grow the vector and move its elements. The
  // bounds test covers a body that called clearScripts, after which the entry is gone.
  if (index < scripts().runs.size()) scripts().runs[index].result = hr;
  return hr;
}

// A flag, not a counter: after two locks a single unlock frees the screen, while lockCalls shows
// all three calls.
HRESULT CATScriptUtilities::LockScreen() {
  scripts().screenLocked = true;
  scripts().lockCalls.push_back("lock");
  return S_OK;
}

HRESULT CATScriptUtilities::UnlockScreen(CATBoolean) {
  scripts().screenLocked = false;
  scripts().lockCalls.push_back("unlock");
  return S_OK;
}

CATBoolean CATScriptUtilities::IsScreenLocked() { return scripts().screenLocked ? TRUE : FALSE; }

// VariantInit does not free earlier content, so the caller clears a used variant before passing it
// in. The new string belongs to the variant and goes with VariantClear.
HRESULT CATScriptUtilities::BuildVariant(const CATUnicodeString& value, CATVariant& variant) {
  VariantInit(&variant);
  variant.vt = VT_BSTR;
  variant.bstrVal = newBSTR(value);
  return variant.bstrVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT CATScriptUtilities::BuildVariant(CATLONG value, CATVariant& variant) {
  VariantInit(&variant);
  variant.vt = VT_I4;
  variant.lVal = value;
  return S_OK;
}

HRESULT CATScriptUtilities::BuildVariant(CATBaseDispatch* object, CATVariant& variant) {
  VariantInit(&variant);
  variant.vt = VT_DISPATCH;
  variant.pdispVal = dispatchOf(object);
  return S_OK;
}

// An empty variant and a null pointer both convert to a null object with S_OK, so callers must
// test the object as well as the result. An object that is returned carries the count taken by
// QueryInterface, which the caller releases.
HRESULT CATScriptUtilities::ConvertVariant(const CATVariant& variant, CATBaseUnknown*& object) {
  object = nullptr;
  if (variant.vt == VT_EMPTY || variant.vt == VT_NULL) return S_OK;
  if (variant.vt != VT_DISPATCH && variant.vt != VT_UNKNOWN) return E_FAIL;
  IUnknown* unknown = variant.vt == VT_DISPATCH ? variant.pdispVal : variant.punkVal;
  if (!unknown) return S_OK;
  // The model's dispatch answers the object's own interfaces.
  void* base = nullptr;
  if (FAILED(unknown->QueryInterface(IID_CATBaseUnknown, &base)) || !base) return E_FAIL;
  object = static_cast<CATBaseUnknown*>(base);
  return S_OK;
}

HRESULT CATScriptUtilities::ConvertVariant(const CATVariant& variant, CATUnicodeString& value) {
  if (variant.vt != VT_BSTR) return E_FAIL;
  value = fromBSTR(variant.bstrVal);
  return S_OK;
}

// Only the two integer types are accepted, the short one being widened. A VT_R8 holding 3.0 is
// refused, and value then keeps what it had.
HRESULT CATScriptUtilities::ConvertVariant(const CATVariant& variant, CATLONG& value) {
  if (variant.vt == VT_I4)
    value = variant.lVal;
  else if (variant.vt == VT_I2)
    value = variant.iVal;
  else
    return E_FAIL;
  return S_OK;
}

// A count of 0 asks for an empty array, not null. SafeArrayPutElement copies each element, so the
// caller still owns and clears its values; the const_cast only satisfies the signature.
CATSafeArrayVariant* CATScriptUtilities::BuildSafeArrayVariant(const CATVariant* values, CATLONG count) {
  if (count < 0 || (count > 0 && !values)) return nullptr;
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(count));
  for (CATLONG i = 0; array && i < count; ++i) {
    if (FAILED(SafeArrayPutElement(array, &i, const_cast<CATVariant*>(values + i)))) {
      SafeArrayDestroy(array);
      return nullptr;
    }
  }
  return array;
}

namespace {

// A new array of count VT_VARIANT elements, each filled by fill(i, element).
template <class Fill>
CATSafeArrayVariant* buildArray(CATLONG count, Fill fill) {
  if (count < 0) return nullptr;
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(count));
  for (CATLONG i = 0; array && i < count; ++i) {
    CATVariant element;
    fill(i, element);
    const HRESULT hr = SafeArrayPutElement(array, &i, &element);
    // The array has made its own copy, so the temporary is cleared whether or not the put
    // succeeded; otherwise its string or object would leak.
    VariantClear(&element);
    if (FAILED(hr)) {
      SafeArrayDestroy(array);
      return nullptr;
    }
  }
  return array;
}

}  // namespace

CATSafeArrayVariant* CATScriptUtilities::BuildSafeArrayVariant(const CATUnicodeString* values,
                                                               CATLONG count) {
  if (count > 0 && !values) return nullptr;
  return buildArray(count, [&](CATLONG i, CATVariant& element) { BuildVariant(values[i], element); });
}

CATSafeArrayVariant* CATScriptUtilities::BuildSafeArrayVariant(CATBaseDispatch* const* objects,
                                                               CATLONG count) {
  if (count > 0 && !objects) return nullptr;
  return buildArray(count, [&](CATLONG i, CATVariant& element) { BuildVariant(objects[i], element); });
}

// With null values this only reports the count, so a caller can size its buffer and call again. An
// empty element becomes an empty string; any other non-string ends the conversion. For {"a", 5,
// "b"} the first value is written, the other two stay untouched and the result is E_FAIL.
HRESULT CATScriptUtilities::ConvertSafeArrayVariant(const CATSafeArrayVariant* array,
                                                    CATUnicodeString* values, CATLONG& count) {
  if (FAILED(ConvertSafeArrayVariant(array, static_cast<CATVariant*>(nullptr), count))) return E_FAIL;
  if (!values) return S_OK;
  std::vector<CATVariant> elements(static_cast<size_t>(count));
  HRESULT hr = ConvertSafeArrayVariant(array, elements.data(), count);
  for (CATLONG i = 0; i < count; ++i) {
    CATVariant& element = elements[static_cast<size_t>(i)];
    if (SUCCEEDED(hr) && element.vt == VT_BSTR)
      values[i].BuildFromBSTR(element.bstrVal);
    else if (SUCCEEDED(hr) && element.vt == VT_EMPTY)
      values[i] = CATUnicodeString();
    else
      hr = E_FAIL;
    // Clearing goes on after a failure, since every element fetched owns its string or object.
    VariantClear(&element);
  }
  return hr;
}

// Reports the count and, when values is given, copies the elements, which the caller must then
// clear. The buffer needs room for the whole count and is filled from index 0 whatever the lower
// bound: an array with bounds 1 to 3 gives a count of 3 and fills values[0] to values[2].
HRESULT CATScriptUtilities::ConvertSafeArrayVariant(const CATSafeArrayVariant* array, CATVariant* values,
                                                    CATLONG& count) {
  SAFEARRAY* a = const_cast<SAFEARRAY*>(array);
  VARTYPE type;
  LONG low, high;
  if (!a || FAILED(SafeArrayGetVartype(a, &type)) || FAILED(SafeArrayGetLBound(a, 1, &low)) ||
      FAILED(SafeArrayGetUBound(a, 1, &high)))
    return E_FAIL;
  if (type != VT_VARIANT && type != VT_BSTR) return E_FAIL;
  count = high - low + 1;
  for (LONG i = low; values && i <= high; ++i) {
    CATVariant& out = values[i - low];
    VariantInit(&out);
    if (type == VT_VARIANT) {
      if (FAILED(SafeArrayGetElement(a, &i, &out))) return E_FAIL;
    } else {
      BSTR s = nullptr;
      if (FAILED(SafeArrayGetElement(a, &i, &s))) return E_FAIL;
      out.vt = VT_BSTR;
      // SafeArrayGetElement hands out a fresh copy of the string, and the variant takes it over.
      out.bstrVal = s;
    }
  }
  return S_OK;
}

namespace catmodel {

// Registering the same key again replaces the body. The folder passes through folderKey as it does
// in the lookup, so a separator at its end makes no difference.
void registerScript(const std::string& folder, const std::string& programFileName,
                    const std::string& function, ScriptBody body) {
  scripts().bodies[std::make_tuple(folderKey(folder), programFileName, function)] = std::move(body);
}

void registerScript(const std::string& programFileName, ScriptBody body) {
  scripts().bodies[std::make_tuple(std::string(), programFileName, std::string())] = std::move(body);
}

std::vector<ScriptCall> scriptsRun() { return scripts().runs; }

std::vector<std::string> screenLockCalls() { return scripts().lockCalls; }

namespace impl {
void clearScripts() {
  scripts().bodies.clear();
  scripts().runs.clear();
  scripts().screenLocked = false;
  scripts().lockCalls.clear();
}
}  // namespace impl

}  // namespace catmodel
