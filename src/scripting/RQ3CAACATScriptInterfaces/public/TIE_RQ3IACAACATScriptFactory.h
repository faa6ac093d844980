// The host's TIE of the scripting interface for an implementation class T:
// the object that the host's dictionary makes for the extended object and
// that a script holds. It is the interface, and T answers it:
//   - each of the 137 methods tells the host's automation capture of the call
//     before and after (CATAutomationCaptured, CATAutomationCapture.h), with
//     its number, and runs T's member of the same name and parameters;
//   - a method that T does not declare yet answers T::notBuilt(number, name)
//     after its out numbers, arrays and objects were cleared, so that a
//     family of methods is built by declaring and defining its members in T;
//   - the five members of CATIABase run T's get_Application, get_Parent,
//     get_Name, put_Name and GetItem (captured as number 0).
// T also declares HRESULT notBuilt(int number, const char* name).
// T derives virtually from CATBaseUnknown, so that T and the interface share
// one object; the TIE answers T's meta-object.
//
//   CATBaseUnknown* CreateTIERQ3IACAACATScriptFactoryMyImpl() {
//     return new TIERQ3IACAACATScriptFactory<MyImpl>;
//   }
#pragma once

#include <type_traits>

#include "CATAutomationDispatch.h"
#include "RQ3IACAACATScriptFactory.h"

namespace rq3tie {

// An out argument cleared before a method that is not built answers: numbers
// 0, arrays and objects null. Texts are left as they are (one may be in and out).
inline void clearOut(double& value) { value = 0; }
inline void clearOut(int32_t& value) { value = 0; }
inline void clearOut(int16_t& value) { value = 0; }
inline void clearOut(CATSafeArrayVariant*& array) { array = nullptr; }
inline void clearOut(CATBSTR&) {}
template <class I, std::enable_if_t<std::is_base_of<CATBaseUnknown, I>::value, int> = 0>
void clearOut(I*& object) {
  object = nullptr;
}
template <class A>
void clearOut(const A&) {}

// The answer of a method that T does not declare.
template <class T>
struct NotBuilt {
  T* impl;
  int number;
  const char* name;
  template <class... A>
  HRESULT operator()(A&... arguments) const {
    (clearOut(arguments), ...);
    return impl->notBuilt(number, name);
  }
};

// The capture around a run, given the method's arguments.
template <class Run>
struct Captured {
  int number;
  const char* name;
  Run run;
  template <class... A>
  HRESULT operator()(const A&... arguments) {
    return CATAutomationCaptured("RQ3IACAACATScriptFactory", number, name, run, arguments...);
  }
};
template <class Run>
Captured<Run> captured(int number, const char* name, Run run) {
  return Captured<Run>{number, name, run};
}

// Whether T declares the method.
#define TIE_RQ3IACAACATScriptFactory_HAS_(number, name, parameters, names) \
  template <class T, class = void>                                         \
  struct Has_##name : std::false_type {};                                  \
  template <class T>                                                       \
  struct Has_##name<T, std::void_t<decltype(&T::name)>> : std::true_type {};
RQ3CAACATScript_METHODS(TIE_RQ3IACAACATScriptFactory_HAS_)
#undef TIE_RQ3IACAACATScriptFactory_HAS_

}  // namespace rq3tie

#define TIE_RQ3IACAACATScriptFactory_METHOD_(number, name, parameters, names) \
  HRESULT name parameters override {                                          \
    return rq3tie::captured(number, #name, [&]() -> HRESULT {                 \
      if constexpr (rq3tie::Has_##name<T>::value)                             \
        return this->T::name names;                                           \
      else                                                                    \
        return rq3tie::NotBuilt<T>{this, number, #name} names;                \
    }) names;                                                                 \
  }

template <class T>
class TIERQ3IACAACATScriptFactory : public RQ3IACAACATScriptFactory, public T {
 public:
  TIERQ3IACAACATScriptFactory() = default;
  ~TIERQ3IACAACATScriptFactory() override = default;
  TIERQ3IACAACATScriptFactory(const TIERQ3IACAACATScriptFactory&) = delete;
  TIERQ3IACAACATScriptFactory& operator=(const TIERQ3IACAACATScriptFactory&) = delete;

  // The implementation's meta-object: the dictionary knows the extension by it.
  const CATMetaClass* GetMetaObject() const override { return T::MetaObject(); }

  // CATIABase
  HRESULT get_Application(CATIAApplication*& application) override {
    // The host's application object has no text of its own in the capture.
    return rq3tie::captured(0, "get_Application", [&] { return this->T::get_Application(application); })();
  }
  HRESULT get_Parent(CATBaseDispatch*& parent) override {
    return rq3tie::captured(0, "get_Parent", [&] { return this->T::get_Parent(parent); })(parent);
  }
  HRESULT get_Name(CATBSTR& name) override {
    return rq3tie::captured(0, "get_Name", [&] { return this->T::get_Name(name); })(name);
  }
  HRESULT put_Name(const CATBSTR& name) override {
    return rq3tie::captured(0, "put_Name", [&] { return this->T::put_Name(name); })(name);
  }
  HRESULT GetItem(const CATBSTR& name, CATBaseDispatch*& item) override {
    return rq3tie::captured(0, "GetItem", [&] { return this->T::GetItem(name, item); })(name, item);
  }

  // clang-format off
  RQ3CAACATScript_METHODS(TIE_RQ3IACAACATScriptFactory_METHOD_)
  // clang-format on
};
