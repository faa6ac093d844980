// The base of the stand-in's model objects (documents, products, containers,
// features, automation objects). Besides the host's behaviour it lets a test
// make an object refuse an interface, or fail or throw in one of its operations
// (CATModelStandIn.h: catmodel::refuseInterface, failCall, throwOnCall).
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

namespace catmodel {
namespace impl {
struct Access;
}  // namespace impl
}  // namespace catmodel

class CATModelObject : public virtual CATBaseUnknown {
  CATDeclareClass;

 public:
  using CATBaseUnknown::QueryInterface;
  // The host's answer, except for the interfaces the object was told to refuse.
  HRESULT QueryInterface(const IID& iid, void** out) override;

  // ---- Faults (test side) ----
  void RefuseInterface(const char* interfaceName);
  // The operation (named as in its interface, "SetWorkMode") returns result
  // (an operation answering an int returns 0).
  void FailCall(const char* operation, HRESULT result);
  // The operation throws a CATError with this message.
  void ThrowOnCall(const char* operation, const CATUnicodeString& message);
  void ClearFaults();

 protected:
  CATModelObject();
  ~CATModelObject() override;
  // At the start of an operation: throws the configured error, or returns true
  // with the configured failure in result. An object without faults answers inlined.
  bool Faulted(const char* operation, HRESULT& result) const {
    return _faults && faultedAt(operation, result);
  }
  bool Faulted(const char* operation) const {
    HRESULT ignored;
    return Faulted(operation, ignored);
  }
  // True while the object was told to refuse some interface (asked by every query).
  bool RefusesInterfaces() const { return _refuses; }

 private:
  struct Faults;
  bool faultedAt(const char* operation, HRESULT& result) const;
  Faults* _faults = nullptr;
  bool _refuses = false;  // some interface refused: _faults holds which
};
