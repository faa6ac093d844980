// What the operations of the document tools share: their frame (EMHOperation,
// with RQ3CAAToolsCommon::_CteCLASS_NAME or the tool class's "Class::" as the
// prefix), the journal and the interface queries.
#pragma once

#include "CATDocument.h"
#include "CATILinkableObject.h"
#include "CATIProduct.h"
#include "CATUnicodeString.h"
#include "CATUuid.h"
#include "EMHOperation.h"
#include "JNLManager.h"
#include "RQ3CAAToolsCommon.h"
#include "WinTypes.h"

namespace rq3tools {

inline JNLManager* journal() { return JNLManager::getInstance(); }

// Whether the journal writes, so that a build's records ask the same look-ups
// again: only then are their answers kept (no journal yet: none).
inline bool keepsLookUps() {
  const int level = *JNLManager::levelOfInstance();
  return level >= 0 && level != JNLManager::_CteLEVEL_NO;
}

// The object's interface through QueryInterface (so that an object refusing it
// answers none), counted by the handle.
template <class I>
CATVarHandle<I> query(CATBaseUnknown* object) {
  CATVarHandle<I> handle;
  if (object) handle = CATBaseUnknown_var(object);
  return handle;
}

// A product's reference as a linkable object, counted while it lives; null
// without reference or link. Asked directly: a handle made from the
// reference's would ask for the class identifier and count it once more.
class LinkedReference {
 public:
  explicit LinkedReference(CATIProduct* product) {
    CATIProduct_var reference = product->GetReferenceProduct();
    if (!reference) return;
    _hasReference = true;
    void* link = nullptr;
    if (SUCCEEDED(reference->QueryInterface(IID_CATILinkableObject, &link)))
      _link = static_cast<CATILinkableObject*>(link);
  }
  ~LinkedReference() {
    if (_link) _link->Release();
  }
  LinkedReference(const LinkedReference&) = delete;
  LinkedReference& operator=(const LinkedReference&) = delete;
  CATILinkableObject* operator->() const { return _link; }
  bool operator!() const { return !_link; }
  bool hasReference() const { return _hasReference; }

 private:
  CATILinkableObject* _link = nullptr;
  bool _hasReference = false;
};

// The document's identity for the check of its side file, which only the
// journal shows: read where the journal writes, or where it cannot be read
// (that failure is logged at every level); else left empty, with S_OK.
inline HRESULT identityForSideFileCheck(RQ3CAAToolsCommon& tools, CATDocument* document,
                                        CATUnicodeString& identity) {
  identity = CATUnicodeString();
  CATUuid descriptor;
  if (!EMHOperation::journalWrites() && (!document || SUCCEEDED(document->GetDocumentDescriptor(descriptor))))
    return S_OK;
  return tools.getDocUUID(document, identity);
}

}  // namespace rq3tools
