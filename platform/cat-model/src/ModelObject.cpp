#include <map>
#include <set>
#include <string>

#include "CATBaseDispatch.h"
#include "CATError.h"
#include "CATIABase.h"
#include "CATIACollection.h"
#include "CATIADesignTable.h"
#include "CATIADocument.h"
#include "CATIAPart.h"
#include "CATIAProduct.h"
#include "CATIAProducts.h"
#include "CATIBlockMovable.h"
#include "CATICkeParm.h"
#include "CATICkeType.h"
#include "CATIContainer.h"
#include "CATIDesignTable.h"
#include "CATIDocRoots.h"
#include "CATIIniInteractiveSession.h"
#include "CATILinkableObject.h"
#include "CATIMovable.h"
#include "CATIParmPublisher.h"
#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "CATIProductInSession.h"
#include "CATIPrtContainer.h"
#include "CATISpecObject.h"
#include "CATIVisProperties.h"
#include "CATInit.h"
#include "CATMetaClass.h"
#include "CATModelObject.h"

CATImplementInterface(CATBaseDispatch, CATBaseUnknown);
CATImplementInterface(CATIABase, CATBaseDispatch);
CATImplementInterface(CATIACollection, CATIABase);
CATImplementInterface(CATIADocument, CATIABase);
CATImplementInterface(CATIAPart, CATIABase);
CATImplementInterface(CATIADesignTable, CATIABase);
CATImplementInterface(CATIAProduct, CATIABase);
CATImplementInterface(CATIAProducts, CATIACollection);
CATImplementInterface(CATILinkableObject, CATBaseUnknown);
CATImplementInterface(CATIDocRoots, CATBaseUnknown);
CATImplementInterface(CATInit, CATBaseUnknown);
CATImplementInterface(CATIContainer, CATBaseUnknown);
CATImplementInterface(CATIPrtContainer, CATIContainer);
CATImplementInterface(CATISpecObject, CATBaseUnknown);
CATImplementInterface(CATIProduct, CATBaseUnknown);
CATImplementInterface(CATIProductInSession, CATBaseUnknown);
CATImplementInterface(CATIPrdProperties, CATBaseUnknown);
CATImplementInterface(CATIParmPublisher, CATBaseUnknown);
CATImplementInterface(CATICkeParm, CATBaseUnknown);
CATImplementInterface(CATICkeType, CATBaseUnknown);
CATImplementInterface(CATIDesignTable, CATBaseUnknown);
CATImplementInterface(CATIMovable, CATBaseUnknown);
CATImplementInterface(CATIBlockMovable, CATBaseUnknown);
CATImplementInterface(CATIVisProperties, CATBaseUnknown);
CATImplementInterface(CATIIniInteractiveSession, CATBaseUnknown);

// ---- Faults -------------------------------------------------------------------------

struct CATModelObject::Faults {
  std::set<std::string> refused;
  struct Call {
    bool throws = false;
    HRESULT result = E_FAIL;
    CATUnicodeString message;
  };
  std::map<std::string, Call> calls;
};

CATImplementClass(CATModelObject, Implementation, CATBaseUnknown, CATNull);

CATModelObject::CATModelObject() = default;

CATModelObject::~CATModelObject() { delete _faults; }

HRESULT CATModelObject::QueryInterface(const IID& iid, void** out) {
  if (_faults && !_faults->refused.empty()) {
    if (out) *out = nullptr;
    const CATMetaClass* meta = CATMetaClass::FindInterface(iid);
    // An interface refuses also through the interfaces derived from it.
    if (meta) {
      for (const CATMetaClass* m = meta; m; m = m->GetBase())
        if (_faults->refused.count(m->GetClassName())) return E_NOINTERFACE;
    }
  }
  return CATBaseUnknown::QueryInterface(iid, out);
}

void CATModelObject::RefuseInterface(const char* interfaceName) {
  if (!_faults) _faults = new Faults;
  _faults->refused.insert(interfaceName ? interfaceName : "");
}

void CATModelObject::FailCall(const char* operation, HRESULT result) {
  if (!_faults) _faults = new Faults;
  Faults::Call& c = _faults->calls[operation ? operation : ""];
  c.throws = false;
  c.result = result;
}

void CATModelObject::ThrowOnCall(const char* operation, const CATUnicodeString& message) {
  if (!_faults) _faults = new Faults;
  Faults::Call& c = _faults->calls[operation ? operation : ""];
  c.throws = true;
  c.message = message;
}

void CATModelObject::ClearFaults() {
  delete _faults;
  _faults = nullptr;
}

bool CATModelObject::Faulted(const char* operation, HRESULT& result) const {
  if (!_faults) return false;
  auto it = _faults->calls.find(operation ? operation : "");
  if (it == _faults->calls.end()) return false;
  if (it->second.throws) throw new CATError(it->second.message, operation);
  result = it->second.result;
  return true;
}

// ---- Graphic property values -------------------------------------------------------

#include "CATVisPropertiesValues.h"

HRESULT CATVisPropertiesValues::GetShowAttr(CATShowAttribut& show) const {
  if (!_hasShow) return E_FAIL;
  show = _show;
  return S_OK;
}

void CATVisPropertiesValues::SetShowAttr(CATShowAttribut show) {
  _show = show;
  _hasShow = true;
}
