// An interface of an object held for the length of a method: the query's
// reference is released when the holder goes. Null when the object is null
// or does not answer the interface (nothing reported: the method says what
// that means).
//
//   Held<CATIProduct> product(iProduct);
//   if (!product) return E_FAIL;
//   product->GetPartNumber();
#pragma once

#include "CATBaseUnknown.h"

template <class I>
class Held {
 public:
  explicit Held(CATBaseUnknown* object) {
    void* p = nullptr;
    if (object && SUCCEEDED(_rc = object->QueryInterface(I::ClassId(), &p)) && p) _p = static_cast<I*>(p);
    if (!object) _rc = E_FAIL;
  }
  // Takes over a counted pointer.
  static Held adopt(I* counted) {
    Held held(nullptr);
    held._p = counted;
    held._rc = counted ? S_OK : E_FAIL;
    return held;
  }
  ~Held() {
    if (_p) _p->Release();
  }
  Held(Held&& other) noexcept : _p(other._p), _rc(other._rc) { other._p = nullptr; }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

  I* get() const { return _p; }
  I* operator->() const { return _p; }
  explicit operator bool() const { return _p != nullptr; }
  // The query's own result (E_FAIL for a null object).
  HRESULT result() const { return _rc; }

 private:
  I* _p = nullptr;
  HRESULT _rc = E_FAIL;
};
