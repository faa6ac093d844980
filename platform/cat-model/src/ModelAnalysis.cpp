// Analysis documents (their linked-document features), the electrical
// attributes of products, and the interfaces a product answers only when its
// reference has the data (mass properties, electrical attributes).
#include <cstring>

#include "CATFrmEditor.h"
#include "CATModify.h"
#include "ModelImpl.h"

using namespace catmodel::impl;

// ---- Analysis ------------------------------------------------------------------------------

CATImplementClass(CATModelAnalysisManager, Implementation, CATBaseUnknown, CATNull);
CATImplementClass(CATProductListPPR, Implementation, CATBaseUnknown, CATProductListPPR);

HRESULT CATModelAnalysisManager::GetDocumentManager(CATISamDocumentManager*& manager) {
  manager = nullptr;
  HRESULT hr;
  if (Faulted("GetDocumentManager", hr)) return hr;
  if (!_document) return E_FAIL;
  manager = this;
  AddRef();
  return S_OK;
}

HRESULT CATModelAnalysisManager::GetDocumentList(CATListValCATBaseUnknown_var*& linked) {
  linked = nullptr;
  HRESULT hr;
  if (Faulted("GetDocumentList", hr)) return hr;
  if (!_document) return E_FAIL;
  linked = new CATListValCATBaseUnknown_var;
  for (CATModelFeature* f : Access::data(_document).analysisLinks)
    linked->Append(CATBaseUnknown_var(static_cast<CATISpecObject*>(f)));
  return S_OK;
}

HRESULT CATModelAnalysisManager::GetDocument(CATBaseUnknown* linked, CATDocument*& document) {
  document = nullptr;
  HRESULT hr;
  if (Faulted("GetDocument", hr)) return hr;
  if (!_document || !linked) return E_FAIL;
  auto* f = dynamic_cast<CATModelFeature*>(linked->GetImpl());
  const std::vector<CATModelFeature*>& links = Access::data(_document).analysisLinks;
  if (!f || std::find(links.begin(), links.end(), f) == links.end()) return E_FAIL;
  Attribute* a = f->attributes().find("LinkedDocument");
  if (!a) return E_FAIL;
  CATDocument* target = findLoaded(a->link.target);
  if (!target) return E_FAIL;
  a->link.bound = target;
  document = target;
  return S_OK;
}

// ---- Products: what only some answer ---------------------------------------------------

namespace {

// The part feature of the part the product stands for (its reference's document).
CATModelFeature* partFeatureOf(const CATAsmProduct* product) {
  ReferenceData* r = product->currentReference();
  if (!r || !r->document) return nullptr;
  DocumentData& d = Access::data(r->document);
  return d.type == "CATPart" && rootOf(r->document) == r->self ? d.feature : nullptr;
}

}  // namespace

HRESULT CATAsmProduct::QueryInterface(const IID& iid, void** out) {
  if (const CATMetaClass* iface = CATMetaClass::FindInterface(iid)) {
    const char* name = iface->GetClassName();
    bool refused = false;
    if (std::strcmp(name, "CATIPrtPart") == 0) {
      // The part feature's own (a test refuses it there): navigating from it walks the part.
      if (CATModelFeature* f = partFeatureOf(this)) return f->QueryInterface(iid, out);
      refused = true;
    } else if (std::strcmp(name, "CATIInertia") == 0) {
      CATModelFeature* f = partFeatureOf(this);
      refused = !f || !f->hasInertia();
    } else if (std::strcmp(name, "CATIElecAttrAccess") == 0) {
      ReferenceData* r = currentReference();
      refused = !r || !r->electrical;
    } else if (std::strcmp(name, "CATIAlias") == 0) {
      refused = !isReference() || rootOf(ownerDocument()) != this;
    }
    if (refused) {
      if (out) *out = nullptr;
      return E_NOINTERFACE;
    }
  }
  return CATModelObject::QueryInterface(iid, out);
}

CATUnicodeString CATAsmProduct::GetAlias() {
  CATDocument* document = ownerDocument();
  return document ? fileNameOf(document->StorageName()) : CATUnicodeString();
}

void CATAsmProduct::Dispatch(CATNotification& notification) {
  if (Faulted("Dispatch")) return;
  ReferenceData* r = currentReference();
  auto* modify = dynamic_cast<CATModify*>(&notification);
  record(catmodel::Event{"modify", utf8(_ref ? (r ? r->partNumber : CATUnicodeString()) : instanceName()),
                         utf8(pathText()), modify ? modify->GetKind() : notification.IsA(),
                         r ? S_OK : E_FAIL});
}

void CATAsmProduct::Redraw() {
  if (Faulted("Redraw")) return;
  ReferenceData* r = currentReference();
  record(catmodel::Event{"redraw", utf8(_ref ? (r ? r->partNumber : CATUnicodeString()) : instanceName()),
                         utf8(pathText()), "", r ? S_OK : E_FAIL});
  if (r)
    if (catmodel::EditorFrame* frame = catmodel::editorFrame())
      frame->redrawRequested(static_cast<CATIProduct*>(this));
}

HRESULT CATAsmProduct::GetInertia(double* density, double* mass, double* centre, double* matrix, double* axes,
                                  double* moments, double* volume, double* wetArea) {
  HRESULT hr;
  if (Faulted("GetInertia", hr)) return hr;
  CATModelFeature* f = partFeatureOf(this);
  if (!f) return E_FAIL;
  return f->GetInertia(density, mass, centre, matrix, axes, moments, volume, wetArea);
}

int CATAsmProduct::IsUpToDate() {
  CATModelFeature* f = partFeatureOf(this);
  return f ? f->IsUpToDate() : 1;
}

HRESULT CATAsmProduct::ListAttributeNames(CATListValCATUnicodeString& names) {
  HRESULT hr;
  if (Faulted("ListAttributeNames", hr)) return hr;
  ReferenceData* r = currentReference();
  if (!r || !r->electrical) return E_FAIL;
  for (const auto& e : r->elec) names.Append(e.first);
  return S_OK;
}

HRESULT CATAsmProduct::GetValue(const CATUnicodeString& name, CATICkeParm_var& value) {
  value = CATICkeParm_var();
  HRESULT hr;
  if (Faulted("GetValue", hr)) return hr;
  ReferenceData* r = currentReference();
  if (!r || !r->electrical) return E_FAIL;
  for (const auto& e : r->elec)
    if (e.first == name) {
      if (!e.second) return E_FAIL;
      value = e.second;
      return S_OK;
    }
  return E_FAIL;
}
