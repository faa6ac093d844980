// The host's late-bound calls of a dual interface, as its script engine makes
// them: a script's arguments (VARIANTs, in the order of the call) converted to
// a method's parameters, the method called, and what it left in its out
// parameters written back into the script's variants. Beside it, the texts of
// arguments and the report that the TIE of a dual interface gives the host's
// automation capture around each call (CATAutomationCapture.h).
//
//   CATVariant args[2];                      // getProcessLogFileName(5, name)
//   CATScriptUtilities::BuildVariant(CATLONG(5), args[0]);
//   VariantInit(&args[1]);
//   HRESULT rc = CATAutomationInvoke(factory, &RQ3IACAACATScriptFactory::getProcessLogFileName, args, 2);
//   // args[1] now holds the name (VT_BSTR); VariantClear both
//
// Parameter types and what a script passes for them:
//   const CATBSTR&                 VT_BSTR (empty: a null text)
//   CATBSTR&                       in and out: VT_BSTR; written back as VT_BSTR
//   double, CATLONG, short         VT_R8, VT_I4, VT_I2 or VT_BOOL, converted (toward zero)
//   CAT_VARIANT_BOOL               the same as short (one type here): non-zero is true
//   double&, CATLONG&, short&      the same in, written back as VT_R8, VT_I4, VT_I2
//   const CATSafeArrayVariant&     an array (VT_ARRAY); empty: an array without elements
//   CATSafeArrayVariant*&          out: written back as VT_ARRAY | VT_VARIANT, VT_EMPTY for none
//   I* (an automation interface)   VT_DISPATCH or VT_UNKNOWN of an object answering I, or empty (null)
//   I*&                            out: written back as VT_DISPATCH
// An argument of another kind, or an object that does not answer the
// interface, gives DISP_E_TYPEMISMATCH before the method runs; a wrong count
// DISP_E_BADPARAMCOUNT.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "CATAutomationCapture.h"
#include "CATAutomationTypes.h"
#include "CATBaseDispatch.h"
#include "CATScriptUtilities.h"

namespace catautomation {

// ---- Texts of arguments, as the capture records them
// The text in double quotes ("" for a null one).
std::string text(const CATBSTR& value);
// Numbers as decimal text; short and CAT_VARIANT_BOOL are one type here.
std::string text(double value);
std::string text(int32_t value);
std::string text(int16_t value);
// "{" the elements' texts separated by ", " "}"; "null" for no array.
std::string text(const CATSafeArrayVariant& array);
std::string text(CATSafeArrayVariant* const& array);
// "null", or the object's type (IsA) followed by its automation name.
std::string objectText(CATBaseUnknown* object);
template <class T, std::enable_if_t<std::is_base_of<CATBaseUnknown, T>::value, int> = 0>
std::string text(T* object) {
  return objectText(object);
}

// ---- One argument of a script as a parameter of type P
template <class P, class = void>
struct Argument;

template <class N>
struct NumberArgument {
  N value = 0;
  bool in(const CATVariant& v) {
    double d = 0;
    switch (v.vt) {
      case VT_EMPTY:
        d = 0;
        break;
      case VT_R8:
        d = v.dblVal;
        break;
      case VT_I4:
        d = v.lVal;
        break;
      case VT_I2:
        d = v.iVal;
        break;
      case VT_BOOL:
        d = v.boolVal;
        break;
      default:
        return false;
    }
    if (std::is_floating_point<N>::value) {
      value = static_cast<N>(d);
    } else {
      // Toward zero, kept inside the type.
      d = std::trunc(d);
      if (!(d >= static_cast<double>(std::numeric_limits<N>::min()))) d = std::numeric_limits<N>::min();
      if (d > static_cast<double>(std::numeric_limits<N>::max())) d = std::numeric_limits<N>::max();
      value = static_cast<N>(d);
    }
    return true;
  }
  void write(CATVariant& v) const {
    VariantClear(&v);
    if (std::is_floating_point<N>::value) {
      v.vt = VT_R8;
      v.dblVal = static_cast<double>(value);
    } else if (sizeof(N) == 4) {
      v.vt = VT_I4;
      v.lVal = static_cast<LONG>(value);
    } else {
      v.vt = VT_I2;
      v.iVal = static_cast<SHORT>(value);
    }
  }
};

template <class N>
struct Argument<N, std::enable_if_t<std::is_arithmetic<N>::value>> : NumberArgument<N> {
  N get() { return this->value; }
  void out(CATVariant&) {}
};

template <class N>
struct Argument<N&, std::enable_if_t<std::is_arithmetic<N>::value>> : NumberArgument<N> {
  N& get() { return this->value; }
  void out(CATVariant& v) { this->write(v); }
};

template <>
struct Argument<const CATBSTR&> {
  CATBSTR value = nullptr;  // the variant's own
  bool in(const CATVariant& v) {
    if (v.vt == VT_BSTR) value = v.bstrVal;
    return v.vt == VT_BSTR || v.vt == VT_EMPTY;
  }
  const CATBSTR& get() { return value; }
  void out(CATVariant&) {}
};

// In and out: the method gets a copy, frees it when it puts another text in
// its place, and what it leaves is the script's.
template <>
struct Argument<CATBSTR&> {
  CATBSTR value = nullptr;
  ~Argument() { SysFreeString(value); }
  bool in(const CATVariant& v) {
    if (v.vt == VT_BSTR && v.bstrVal) value = SysAllocStringLen(v.bstrVal, SysStringLen(v.bstrVal));
    return v.vt == VT_BSTR || v.vt == VT_EMPTY;
  }
  CATBSTR& get() { return value; }
  void out(CATVariant& v) {
    VariantClear(&v);
    v.vt = VT_BSTR;
    v.bstrVal = value;
    value = nullptr;
  }
};

template <>
struct Argument<const CATSafeArrayVariant&> {
  CATSafeArrayVariant* value = nullptr;  // the variant's own
  CATSafeArrayVariant* empty = nullptr;  // ours, for a script that passed none
  ~Argument() {
    if (empty) SafeArrayDestroy(empty);
  }
  bool in(const CATVariant& v) {
    if ((v.vt & VT_ARRAY) && v.parray) {
      value = v.parray;
      return true;
    }
    if (v.vt != VT_EMPTY) return false;
    value = empty = SafeArrayCreateVector(VT_VARIANT, 0, 0);
    return value != nullptr;
  }
  const CATSafeArrayVariant& get() { return *value; }
  void out(CATVariant&) {}
};

template <>
struct Argument<CATSafeArrayVariant*&> {
  CATSafeArrayVariant* value = nullptr;
  ~Argument() {
    if (value) SafeArrayDestroy(value);
  }
  bool in(const CATVariant&) { return true; }
  CATSafeArrayVariant*& get() { return value; }
  void out(CATVariant& v) {
    VariantClear(&v);
    VARTYPE type = VT_VARIANT;
    if (value && SUCCEEDED(SafeArrayGetVartype(value, &type))) {
      v.vt = static_cast<VARTYPE>(VT_ARRAY | type);
      v.parray = value;
      value = nullptr;
    }
  }
};

template <class I>
struct Argument<I*, std::enable_if_t<std::is_base_of<CATBaseUnknown, I>::value>> {
  I* value = nullptr;  // counted while the call runs
  ~Argument() {
    if (value) value->Release();
  }
  bool in(const CATVariant& v) {
    CATBaseUnknown* object = nullptr;
    if (FAILED(CATScriptUtilities::ConvertVariant(v, object))) return false;
    if (!object) return true;
    void* p = nullptr;
    const bool answers = SUCCEEDED(object->QueryInterface(I::ClassId(), &p)) && p;
    object->Release();
    value = static_cast<I*>(p);
    return answers;
  }
  I* get() { return value; }
  void out(CATVariant&) {}
};

template <class I>
struct Argument<I*&, std::enable_if_t<std::is_base_of<CATBaseDispatch, I>::value>> {
  I* value = nullptr;  // what the method gave, counted
  ~Argument() {
    if (value) value->Release();
  }
  bool in(const CATVariant&) { return true; }
  I*& get() { return value; }
  void out(CATVariant& v) {
    VariantClear(&v);
    CATScriptUtilities::BuildVariant(static_cast<CATBaseDispatch*>(value), v);
  }
};

template <class Object, class Class, class... P, size_t... N>
HRESULT invokeWith(Object* object, HRESULT (Class::*method)(P...), CATVariant* arguments,
                   std::index_sequence<N...>) {
  std::tuple<Argument<P>...> converted;
  const bool accepted = (true && ... && std::get<N>(converted).in(arguments[N]));
  if (!accepted) return DISP_E_TYPEMISMATCH;
  const HRESULT rc = (object->*method)(std::get<N>(converted).get()...);
  (std::get<N>(converted).out(arguments[N]), ...);
  return rc;
}

}  // namespace catautomation

// Calls the method of the object with the script's arguments (see above).
template <class Object, class Class, class... P>
HRESULT CATAutomationInvoke(Object* object, HRESULT (Class::*method)(P...), CATVariant* arguments,
                            unsigned int count) {
  if (!object) return E_POINTER;
  if (count != sizeof...(P) || (count > 0 && !arguments)) return DISP_E_BADPARAMCOUNT;
  return catautomation::invokeWith(object, method, arguments, std::index_sequence_for<P...>{});
}

// What the TIE of a dual interface does around an implementation's method:
// tells the capture of the call, runs it, and tells of it again with what the
// arguments hold then and the result.
template <class Run, class... A>
HRESULT CATAutomationCaptured(const char* interfaceName, int number, const char* methodName, Run&& run,
                              const A&... arguments) {
  CATAutomationCall call;
  call.interfaceName = interfaceName;
  call.method = number;
  call.methodName = methodName;
  call.arguments = {catautomation::text(arguments)...};
  CATAutomationCapture(call);
  const HRESULT rc = run();
  call.after = true;
  call.arguments = {catautomation::text(arguments)...};
  call.result = rc;
  CATAutomationCapture(call);
  return rc;
}
