// The part of the Windows Runtime C++ templates that browser code uses:
// ComPtr, a counted pointer of a COM interface, and Callback, which makes a
// completion or event handler object of a lambda.
//
//   env->CreateCoreWebView2Controller(hwnd,
//       Microsoft::WRL::Callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
//           [this](HRESULT hr, ICoreWebView2Controller* c) -> HRESULT { ...; return S_OK; }).Get());
#pragma once

#include <functional>
#include <utility>

#include "Unknwn.h"

namespace Microsoft {
namespace WRL {

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(T* p) : _p(p) {
    if (_p) _p->AddRef();
  }
  ComPtr(const ComPtr& o) : ComPtr(o._p) {}
  ComPtr(ComPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
  ~ComPtr() { Reset(); }
  ComPtr& operator=(const ComPtr& o) {
    ComPtr(o).Swap(*this);
    return *this;
  }
  ComPtr& operator=(ComPtr&& o) noexcept {
    ComPtr(std::move(o)).Swap(*this);
    return *this;
  }
  ComPtr& operator=(T* p) {
    ComPtr(p).Swap(*this);
    return *this;
  }
  T* Get() const { return _p; }
  T* operator->() const { return _p; }
  explicit operator bool() const { return _p != nullptr; }
  // For an out-parameter: releases what is held first.
  T** ReleaseAndGetAddressOf() {
    Reset();
    return &_p;
  }
  T** GetAddressOf() { return &_p; }
  T** operator&() { return ReleaseAndGetAddressOf(); }
  // Takes over a reference (no AddRef); Detach gives it up.
  void Attach(T* p) {
    Reset();
    _p = p;
  }
  T* Detach() {
    T* p = _p;
    _p = nullptr;
    return p;
  }
  ULONG Reset() {
    ULONG n = 0;
    if (_p) {
      T* p = _p;
      _p = nullptr;
      n = p->Release();
    }
    return n;
  }
  HRESULT CopyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = _p;
    if (_p) _p->AddRef();
    return S_OK;
  }
  void Swap(ComPtr& o) { std::swap(_p, o._p); }

 private:
  T* _p = nullptr;
};

namespace Details {

template <class I, class Method>
class CallbackObject;

// A handler interface has one Invoke; the object forwards it to the function.
template <class I, class... Args>
class CallbackObject<I, HRESULT (I::*)(Args...)> : public I {
 public:
  explicit CallbackObject(std::function<HRESULT(Args...)> f) : _f(std::move(f)) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown) return E_NOINTERFACE;
    *out = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++_count; }
  ULONG Release() override {
    ULONG n = --_count;
    if (n == 0) delete this;
    return n;
  }
  HRESULT Invoke(Args... args) override { return _f(args...); }

 private:
  ULONG _count = 1;
  std::function<HRESULT(Args...)> _f;
};

}  // namespace Details

template <class I, class F>
ComPtr<I> Callback(F f) {
  ComPtr<I> out;
  out.Attach(new Details::CallbackObject<I, decltype(&I::Invoke)>(std::move(f)));
  return out;
}

}  // namespace WRL
}  // namespace Microsoft
