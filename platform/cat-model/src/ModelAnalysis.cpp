// Analysis documents (their linked-document features), the electrical
// attributes of products, and the interfaces a product answers only when its
// reference has the data (mass properties, electrical attributes).
#include "CATFrmEditor.h"
#include "CATIAlias.h"
#include "CATIElecAttrAccess.h"
#include "CATIInertia.h"
#include "CATIPrtPart.h"
#include "CATModify.h"
#include "ModelImpl.h"

using namespace catmodel::impl;

// ---- Analysis ------------------------------------------------------------------------------

CATImplementClass(CATModelAnalysisManager, Implementation, CATBaseUnknown, CATNull);
CATImplementClass(CATProductListPPR, Implementation, CATBaseUnknown, CATProductListPPR);

// The manager handed out is this same object with one more count, which the caller releases.
HRESULT CATModelAnalysisManager::GetDocumentManager(CATISamDocumentManager*& manager) {
  manager = nullptr;
  HRESULT hr;
  if (Faulted("GetDocumentManager", hr)) return hr;
  if (!_document) return E_FAIL;
  manager = this;
  AddRef();
  return S_OK;
}

// The list is newly allocated and becomes the caller's to delete. An analysis without links gives
// an empty list and S_OK, whereas a manager without a document gives E_FAIL.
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

// Resolves a link to its document, and succeeds only when findLoaded finds the target. A success
// also changes state: it binds the link to the document and announces this through linksChanged,
// yet does not mark the analysis modified. The document is returned without an added count.
HRESULT CATModelAnalysisManager::GetDocument(CATBaseUnknown* linked, CATDocument*& document) {
  document = nullptr;
  HRESULT hr;
  if (Faulted("GetDocument", hr)) return hr;
  if (!_document || !linked) return E_FAIL;
  // The caller may hold any interface of the feature, so the implementation object is fetched
  // first; the list below compares feature pointers.
  auto* f = dynamic_cast<CATModelFeature*>(linked->GetImpl());
  const std::vector<CATModelFeature*>& links = Access::data(_document).analysisLinks;
  if (!f || std::find(links.begin(), links.end(), f) == links.end()) return E_FAIL;
  Attribute* a = f->attributes().find("LinkedDocument");
  if (!a) return E_FAIL;
  CATDocument* target = findLoaded(a->link.target);
  if (!target) return E_FAIL;
  a->link.bound = target;
  linksChanged(_document);
  document = target;
  return S_OK;
}

// ---- Products: what only some answer ---------------------------------------------------

namespace {

// The part feature of the part the product stands for (its reference's document).
CATModelFeature* partFeatureOf(const CATAsmProduct* product) {
  // Null unless the product's reference is the root of a CATPart document. The comparison with the
  // root keeps out references that merely live in some document. The methods below use this as
  // their test for "is a part".
  ReferenceData* r = product->currentReference();
  if (!r || !r->document) return nullptr;
  DocumentData& d = Access::data(r->document);
  return d.type == "CATPart" && rootOf(r->document) == r->self ? d.feature : nullptr;
}

}  // namespace

// Every navigation asks a product for an interface, most of them for none of
// these four: the identifiers are compared, not the interfaces' names.
HRESULT CATAsmProduct::QueryInterface(const IID& iid, void** out) {
  // The ones every navigation step asks: the product itself, as the meta
  // classes would cast it, unless a test refuses interfaces. No class below
  // keeps its own GetImpl, so the root class's is asked without a virtual call.
  if (out && !RefusesInterfaces() && CATBaseUnknown::GetImpl() == static_cast<const CATBaseUnknown*>(this)) {
    // Each interface is a different base of this object, possibly at a different address. The cast
    // to the exact base must come before the conversion to void*, because the caller casts the
    // void* straight back to that interface.
    void* own = nullptr;
    if (IsEqualIID(iid, IID_CATIProduct))
      own = static_cast<CATIProduct*>(this);
    else if (IsEqualIID(iid, IID_CATILinkableObject))
      own = static_cast<CATILinkableObject*>(this);
    else if (IsEqualIID(iid, IID_CATIPrdProperties))
      own = static_cast<CATIPrdProperties*>(this);
    else if (IsEqualIID(iid, IID_CATIAProduct))
      own = static_cast<CATIAProduct*>(this);
    else if (IsEqualIID(iid, IID_CATIMovable))
      own = static_cast<CATIMovable*>(this);
    else if (IsEqualIID(iid, IID_CATISpecObject))
      own = static_cast<CATISpecObject*>(this);
    else if (IsEqualIID(iid, IID_CATIOsmExtendable))  // every mask read
      own = static_cast<CATIOsmExtendable*>(this);
    if (own) {
      *out = own;
      AddRef();
      return S_OK;
    }
  }
  // The identifiers as constants: every other query passes these four.
  bool refused = false;
  if (IsEqualIID(iid, IID_CATIPrtPart)) {
    // The part feature's own (a test refuses it there): navigating from it walks the part.
    if (CATModelFeature* f = partFeatureOf(this)) return f->QueryInterface(iid, out);
    refused = true;
  } else if (IsEqualIID(iid, IID_CATIInertia)) {
    // Inertia is answered only for a part whose feature has the data, so a caller can learn from
    // the query alone whether GetInertia is worth calling.
    CATModelFeature* f = partFeatureOf(this);
    refused = !f || !f->hasInertia();
  } else if (IsEqualIID(iid, IID_CATIElecAttrAccess)) {
    ReferenceData* r = currentReference();
    refused = !r || !r->electrical;
  } else if (IsEqualIID(iid, IID_CATIAlias)) {
    // Only the root reference of a document has an alias, since GetAlias derives it from the
    // document's file name. Instances and references below the root are refused.
    refused = !isReference() || rootOf(ownerDocument()) != this;
  }
  // A refusal ends here and does not reach the general lookup. The output is nulled so that a
  // caller who checks only the pointer sees the refusal too.
  if (refused) {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  return CATModelObject::QueryInterface(iid, out);
}

CATUnicodeString CATAsmProduct::GetAlias() {
  CATDocument* document = ownerDocument();
  return document ? fileNameOf(document->StorageName()) : CATUnicodeString();
}

// Records the notification instead of acting on it. With _ref set the event carries the part
// number, otherwise the instance name. A CATModify is logged by its kind, any other notification
// by its class name. A product whose reference is missing is still logged, with E_FAIL.
void CATAsmProduct::Dispatch(CATNotification& notification) {
  if (Faulted("Dispatch")) return;
  ReferenceData* r = currentReference();
  auto* modify = dynamic_cast<CATModify*>(&notification);
  record(catmodel::Event{"modify", utf8(_ref ? (r ? r->partNumber : CATUnicodeString()) : instanceName()),
                         utf8(pathText()), modify ? modify->GetKind() : notification.IsA(),
                         r ? S_OK : E_FAIL});
}

// The request is recorded in every case but a fault, while the editor frame is asked to redraw
// only when there is a frame and the reference is resolved.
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
  // Delegates to the part feature. The test is needed although QueryInterface refuses such
  // products, because code holding a CATAsmProduct can call this directly.
  CATModelFeature* f = partFeatureOf(this);
  if (!f) return E_FAIL;
  return f->GetInertia(density, mass, centre, matrix, axes, moments, volume, wetArea);
}

// A product that stands for no part has no feature to ask and reports 1, so it does not show up as
// outdated.
int CATAsmProduct::IsUpToDate() {
  CATModelFeature* f = partFeatureOf(this);
  return f ? f->IsUpToDate() : 1;
}

// Names are appended: a list that already holds entries keeps them, so a caller reusing one
// empties it first.
HRESULT CATAsmProduct::ListAttributeNames(CATListValCATUnicodeString& names) {
  HRESULT hr;
  if (Faulted("ListAttributeNames", hr)) return hr;
  ReferenceData* r = currentReference();
  if (!r || !r->electrical) return E_FAIL;
  for (const auto& e : r->elec) names.Append(e.first);
  return S_OK;
}

// An attribute that is listed but has no parameter fails just as an unknown name does. On each
// failure value is null, because it is reset before the first test.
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

// ---- Analysis: links made and removed --------------------------------------------------

namespace {

// These names tie CreateAnalysisLink, InsertDocument and linksTo together. GetDocument spells
// "LinkedDocument" out itself, so a change here must be made there as well.
const CATUnicodeString kLinkedDocument("LinkedDocument");
const CATUnicodeString kLinkType("LinkType");

// A link counts when it is bound to this very document or when its recorded path equals the
// document's storage name. The second test catches links that have not been bound yet.
bool linksTo(CATModelFeature* link, CATDocument* document) {
  Attribute* a = link->attributes().find(kLinkedDocument);
  return a && (a->link.bound == document || a->link.target == document->StorageName());
}

}  // namespace

// Removes every link to the document, not just the first, and fails without any change when there
// is none. Matching links leave the list before any is detached, so the list holds no half-removed
// feature while detach runs.
HRESULT CATModelAnalysisManager::RemoveDocument(CATDocument* document) {
  HRESULT hr;
  if (Faulted("RemoveDocument", hr)) return hr;
  if (!_document || !document) return E_FAIL;
  std::vector<CATModelFeature*>& links = Access::data(_document).analysisLinks;
  std::vector<CATModelFeature*> removed;
  for (auto it = links.begin(); it != links.end();)
    if (linksTo(*it, document)) {
      removed.push_back(*it);
      it = links.erase(it);
    } else {
      ++it;
    }
  if (removed.empty()) return E_FAIL;
  for (CATModelFeature* f : removed) {
    // Detaching comes first because Release may drop the last count and destroy the feature. That
    // count is the one the list held, taken in InsertDocument.
    f->detach();
    f->Release();
  }
  markDirty(_document);
  linksChanged(_document);
  return S_OK;
}

// Only makes the link feature. It does not join the document's links, and the document is not
// marked modified, until InsertDocument is called with it and with the same type.
HRESULT CATModelAnalysisManager::CreateAnalysisLink(const CATString& type, const CATString& linkKind,
                                                    CATISpecObject*& link) {
  link = nullptr;
  HRESULT hr;
  if (Faulted("CreateAnalysisLink", hr)) return hr;
  if (!_document || linkKind.IsNull()) return E_FAIL;
  auto* f = new CATModelFeature(_document, linkKind.CastToCharPtr(), linkKind.CastToCharPtr(),
                                FeatureRole::AnalysisLink);
  f->setId(newFeatureId(_document));
  // The reference is filled before the next add and not used afterwards, so it does not matter
  // whether adding an attribute moves the earlier ones.
  Attribute& kind = f->attributes().add(kLinkType, tk_string);
  kind.text = type.CastToCharPtr();
  kind.set = true;
  f->attributes().add(kLinkedDocument, tk_external);
  link = static_cast<CATISpecObject*>(f);
  return S_OK;
}

HRESULT CATModelAnalysisManager::InsertDocument(const CATString& type, CATDocument* document,
                                                CATISpecObject* link) {
  HRESULT hr;
  if (Faulted("InsertDocument", hr)) return hr;
  auto* f = link ? dynamic_cast<CATModelFeature*>(link->GetImpl()) : nullptr;
  // The target must be saved because the link records its storage name, and the link must have
  // been created for this same analysis.
  if (!_document || !document || !document->IsSaved() || !f || f->GetDocument() != _document) return E_FAIL;
  std::vector<CATModelFeature*>& links = Access::data(_document).analysisLinks;
  Attribute* kind = f->attributes().find(kLinkType);
  Attribute* target = f->attributes().find(kLinkedDocument);
  // The type must equal the one given to CreateAnalysisLink, and a link can be inserted only once.
  // All checks come before the first write, so a refused call leaves the link as it was.
  if (!kind || !target || kind->text != CATUnicodeString(type.CastToCharPtr()) ||
      std::find(links.begin(), links.end(), f) != links.end())
    return E_FAIL;
  // The path lets GetDocument find the target again later; the bound pointer identifies it
  // directly in this session.
  target->link.target = document->StorageName();
  target->link.stored = {document->StorageName()};
  target->link.bound = document;
  target->set = true;
  // The list takes a count of its own, so the caller can release its link afterwards.
  // RemoveDocument gives this count back.
  f->AddRef();
  links.push_back(f);
  markDirty(_document);
  linksChanged(_document);
  return S_OK;
}
