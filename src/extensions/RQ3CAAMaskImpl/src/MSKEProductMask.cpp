/*
 * Keeps the integer mask of a product in an extension feature that lives in a container of the
 * product's document. Reading and removing work only on what is already there, while setMask has
 * createExtension supply the container, its startup instance and the extension when the feature
 * can't be reached. maskFeature is the common way to the feature, whose value is then read or
 * written through MSKIFeatExtAccess. Interface pointers are counted by hand, so each function
 * releases what it queried. The tree node is redrawn only after an S_OK, the code that tells a
 * real change from S_FALSE.
 */
#include "MSKEProductMask.h"

#include "CATAppliContServices.h"
#include "CATIContainer.h"
#include "CATILinkableObject.h"
#include "CATIOsmExtendable.h"
#include "CATIOsmExtension.h"
#include "CATIRedrawEvent.h"
#include "CATISpecObject.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATOsmSUHandler.h"
#include "MSKIFeatExtAccess.h"
#include "WinError.h"

// Attached as a data extension to the type ASMPRODUCT, so GetImpl() in the methods below is the
// product itself, and the product's other interfaces are queried from it.
CATImplementClass(MSKEProductMask, DataExtension, CATBaseUnknown, ASMPRODUCT);

// Repeats the values of _CteSTARTUP and _CteCATALOG between backquotes, joined by "@"; a change to
// either name must be made here too.
const char* const MSKEProductMask::_CteEXTENSION_ID = "`MSKExtensionLT`@`MSKCatalog.CATfct`";
const char* const MSKEProductMask::_CteCONTAINER = "MSKContainer";
const char* const MSKEProductMask::_CteCONTAINER_TYPE = "CATFeatCont";
const char* const MSKEProductMask::_CteSTARTUP = "MSKExtensionLT";
const char* const MSKEProductMask::_CteCATALOG = "MSKCatalog.CATfct";
const char* const MSKEProductMask::_CteCLIENT_ID = "MSK";

namespace {

// Success means a non-null pointer that the caller must release; on failure out is null, so
// callers need to test only the code.
template <class I>
HRESULT query(CATBaseUnknown* object, const IID& iid, I*& out) {
  out = nullptr;
  if (!object) return E_FAIL;
  HRESULT rc = object->QueryInterface(iid, reinterpret_cast<void**>(&out));
  if (FAILED(rc)) {
    out = nullptr;
    return rc;
  }
  return out ? rc : E_FAIL;
}

// The mask feature of the product as its attribute access (counted).
HRESULT maskFeature(CATIOsmExtendable* extendable, MSKIFeatExtAccess*& access) {
  access = nullptr;
  CATIOsmExtension* extension = nullptr;
  HRESULT rc = extendable->QueryExtension(MSKEProductMask::_CteEXTENSION_ID, IID_CATIOsmExtension,
                                          reinterpret_cast<void**>(&extension));
  if (FAILED(rc) || !extension) return FAILED(rc) ? rc : E_FAIL;
  rc = query(extension, IID_MSKIFeatExtAccess, access);
  // The access pointer holds its own reference, so the extension can go whether or not the query
  // worked.
  extension->Release();
  return rc;
}

// The container holds the startup instance: a mask feature that extends nothing.
bool holdsStartup(CATIContainer* container) {
  CATListValCATBaseUnknown_var* members = nullptr;
  if (FAILED(container->ListMembersHere("CATISpecObject", members)) || !members) return false;
  bool found = false;
  for (int i = 1; i <= members->Size() && !found; ++i) {
    CATISpecObject_var feature = (*members)[i];
    CATIOsmExtension_var extension = (*members)[i];
    // The type alone doesn't tell the startup from the masks, so a member that answers
    // CATIOsmExtension is passed over.
    found = !!feature && !extension && feature->GetType() == MSKEProductMask::_CteSTARTUP;
  }
  delete members;
  return found;
}

}  // namespace

MSKEProductMask::MSKEProductMask() {}

MSKEProductMask::~MSKEProductMask() {}

void MSKEProductMask::redraw() {
  CATIRedrawEvent* event = nullptr;
  if (SUCCEEDED(query(GetImpl(), IID_CATIRedrawEvent, event))) {
    event->Redraw();
    event->Release();
  }
}

HRESULT MSKEProductMask::createExtension(CATIOsmExtendable* extendable) {
  CATILinkableObject* linkable = nullptr;
  if (FAILED(query(GetImpl(), IID_CATILinkableObject, linkable))) return E_FAIL;
  CATDocument* document = linkable->GetDocument();
  linkable->Release();
  if (!document) return E_FAIL;

  // The startup instance the document's extensions are made from.
  auto instantiateStartup = [](CATIContainer* container) {
    CATOsmSUHandler handler(_CteSTARTUP, _CteCLIENT_ID, _CteCATALOG);
    CATISpecObject_var startup;
    return handler.Instanciate(startup, container, CATUnicodeString());
  };
  CATIContainer* container = nullptr;
  HRESULT rc = CATGetApplicativeContainer(reinterpret_cast<void**>(&container), document, IID_CATIContainer,
                                          _CteCONTAINER);
  const bool existed = SUCCEEDED(rc) && container;
  if (!existed) {
    container = nullptr;
    rc = CATCreateApplicativeContainer(reinterpret_cast<void**>(&container), document, _CteCONTAINER_TYPE,
                                       IID_CATIContainer, "", _CteCONTAINER);
    if (FAILED(rc) || !container) return FAILED(rc) ? rc : E_FAIL;
    // The order matters: the container is completed before the startup goes into it, and
    // AddExtension below needs that startup. On failure only the reference is dropped; the
    // container stays in the document, and a later call finds it as existing.
    rc = CATOmbPerformAfterContainerCreation(container);
    if (SUCCEEDED(rc)) rc = instantiateStartup(container);
    if (FAILED(rc)) {
      container->Release();
      return rc;
    }
  }
  // For a container made just above, this result is final. Otherwise the startup is looked for
  // only after a failure, and rc keeps this first code unless the startup could be made and the
  // call repeated.
  rc = extendable->AddExtension(_CteEXTENSION_ID);
  // A container left without its startup instance by an earlier creation that
  // stopped half-way (the catalog was missing) would refuse every mask of the
  // document for good: its startup is made now.
  if (FAILED(rc) && existed && !holdsStartup(container) && SUCCEEDED(instantiateStartup(container)))
    rc = extendable->AddExtension(_CteEXTENSION_ID);
  container->Release();
  return rc;
}

HRESULT MSKEProductMask::setMask(int value) {
  CATIOsmExtendable* extendable = nullptr;
  HRESULT rc = query(GetImpl(), IID_CATIOsmExtendable, extendable);
  if (FAILED(rc)) return rc;
  MSKIFeatExtAccess* access = nullptr;
  rc = maskFeature(extendable, access);
  if (FAILED(rc)) {
    rc = createExtension(extendable);
    if (SUCCEEDED(rc)) rc = maskFeature(extendable, access);
  }
  extendable->Release();
  if (FAILED(rc)) return rc;
  rc = access->setMask(value);
  access->Release();
  // Only a change repaints the node.
  if (rc == S_OK) redraw();
  return rc;
}

HRESULT MSKEProductMask::getMask(int* value) {
  // Set before the first query, so a caller that ignores a failure code still reads 0.
  if (value) *value = 0;
  CATIOsmExtendable* extendable = nullptr;
  HRESULT rc = query(GetImpl(), IID_CATIOsmExtendable, extendable);
  if (FAILED(rc)) return rc;
  MSKIFeatExtAccess* access = nullptr;
  const HRESULT found = maskFeature(extendable, access);
  extendable->Release();
  if (FAILED(found)) return S_OK;  // no extension: no mask
  rc = access->getMask(value);
  access->Release();
  return rc;
}

HRESULT MSKEProductMask::removeAllMasks() {
  CATIOsmExtendable* extendable = nullptr;
  HRESULT rc = query(GetImpl(), IID_CATIOsmExtendable, extendable);
  if (FAILED(rc)) return rc;
  rc = extendable->RemoveExtension(_CteEXTENSION_ID);
  extendable->Release();
  if (rc == S_OK) redraw();
  return rc;
}

CATBaseUnknown* CreateTIEMSKIProductMaskMSKEProductMask() {
  return static_cast<MSKIProductMask*>(new MSKEProductMask);
}
