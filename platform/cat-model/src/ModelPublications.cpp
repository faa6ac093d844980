// The publications of products: a reference publishes features of its
// document under names; an instance answers for its reference, and in
// visualisation mode (no reference) with the names it last saw, whose objects
// are the geometry of its cgr.
#include "ModelImpl.h"

namespace catmodel {
namespace impl {

// What a publication of a product in visualisation mode shows: geometry, no feature.
class CATModelVisuGeometry : public CATModelObject {
  CATDeclareClass;
};
CATImplementClass(CATModelVisuGeometry, Implementation, CATBaseUnknown, CATNull);

}  // namespace impl
}  // namespace catmodel

using namespace catmodel::impl;

int CATAsmProduct::ListPublications(CATListValCATUnicodeString& names) {
  if (Faulted("ListPublications")) return 0;
  int count = 0;
  if (ReferenceData* r = currentReference()) {
    for (const auto& p : r->publications) {
      names.Append(p.first);
      ++count;
    }
  } else if (InstanceRecord* record = lastRecord()) {
    for (const CATUnicodeString& p : record->publications) {
      names.Append(p);
      ++count;
    }
  }
  return count;
}

HRESULT CATAsmProduct::GetDirectObject(const CATUnicodeString& name, CATBaseUnknown*& object) {
  object = nullptr;
  HRESULT hr;
  if (Faulted("GetDirectObject", hr)) return hr;
  if (ReferenceData* r = currentReference()) {
    if (!r->document) return E_FAIL;
    for (const auto& p : r->publications) {
      if (p.first != name) continue;
      CATModelFeature* f = p.second.empty()     ? nullptr
                           : p.second == "part" ? Access::data(r->document).feature
                                                : featureById(r->document, p.second);
      if (!f) return E_FAIL;
      object = static_cast<CATISpecObject*>(f);
      object->AddRef();
      return S_OK;
    }
    return E_FAIL;
  }
  InstanceRecord* record = lastRecord();
  if (!record) return E_FAIL;
  for (const CATUnicodeString& p : record->publications)
    if (p == name) {
      object = new CATModelVisuGeometry;
      return S_OK;
    }
  return E_FAIL;
}
