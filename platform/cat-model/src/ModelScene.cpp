// Scenes of an assembly, reached through automation (the root product's
// "ScenesCollection"), and the COM side of automation collections: the
// enumerator and the dispatch that stands for a model object in a variant.
#include <algorithm>

#include "CATIABase.h"
#include "ModelImpl.h"

using namespace catmodel::impl;

// Default answer for an object without named items: a null item and a failure.
HRESULT CATIABase::GetItem(const CATBSTR&, CATBaseDispatch*& item) {
  item = nullptr;
  return E_FAIL;
}

namespace catmodel {
namespace impl {

namespace {

// A COM dispatch over a model object: its own interfaces answer QueryInterface.
class DispatchBridge : public IDispatch {
 public:
  // Holds a counted reference on the object until the bridge is destroyed. The bridge itself
  // starts with a count of 1, which belongs to whoever created it.
  explicit DispatchBridge(CATBaseUnknown* object) : _object(object) { _object->AddRef(); }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // These two are answered by the bridge, since the model object is not itself asked for a
    // dispatch. Other interface requests go on to the object.
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    return _object->QueryInterface(iid, out);
  }
  ULONG AddRef() override { return ++_count; }
  ULONG Release() override {
    // The count is copied first because the member is gone once the bridge has deleted itself.
    ULONG n = --_count;
    if (n == 0) delete this;
    return n;
  }
  // This method and the three after it offer no late binding: a client must query for a typed
  // interface rather than call by name.
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return E_NOTIMPL;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

 protected:
  // Protected, so the bridge is destroyed through Release and cannot be placed on the stack.
  ~DispatchBridge() override { _object->Release(); }

 private:
  CATBaseUnknown* _object;
  ULONG _count = 1;
};

// Walks a fixed copy of the list made at construction, with a counted reference on each item, so
// later changes to the collection do not disturb a running loop.
class VariantEnumerator : public IEnumVARIANT {
 public:
  explicit VariantEnumerator(const std::vector<CATBaseUnknown*>& items, size_t position = 0)
      : _items(items), _position(position) {
    for (CATBaseUnknown* i : _items) i->AddRef();
  }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IEnumVARIANT) return E_NOINTERFACE;
    *out = static_cast<IEnumVARIANT*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++_count; }
  ULONG Release() override {
    ULONG n = --_count;
    if (n == 0) delete this;
    return n;
  }
  HRESULT Next(ULONG count, VARIANT* values, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    // A caller that asks for one value may omit fetched, since S_OK or S_FALSE already tells
    // whether it came. For more than one the number is needed.
    if (!values || (count > 1 && !fetched)) return E_POINTER;
    ULONG got = 0;
    // With five items and position 3, a request for four fills two values, moves the position to 5
    // and returns S_FALSE.
    while (got < count && _position < _items.size()) {
      VariantInit(&values[got]);
      values[got].vt = VT_DISPATCH;
      // The new bridge's first reference passes to the variant, and the caller releases it by
      // clearing the variant.
      values[got].pdispVal = dispatchOf(_items[_position++]);
      ++got;
    }
    if (fetched) *fetched = got;
    return got == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const size_t left = _items.size() - _position;
    // Stops at the end of the list: with five items and position 4, Skip(3) moves to 5 and returns
    // S_FALSE.
    _position += std::min<size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    _position = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumVARIANT** copy) override {
    // The copy continues from the current position and takes its own references, so the two can be
    // advanced and released independently.
    if (!copy) return E_POINTER;
    *copy = new VariantEnumerator(_items, _position);
    return S_OK;
  }

 protected:
  ~VariantEnumerator() override {
    for (CATBaseUnknown* i : _items) i->Release();
  }

 private:
  std::vector<CATBaseUnknown*> _items;  // counted
  // Stays between 0 and the number of items, which keeps the subtraction in Skip from wrapping
  // around.
  size_t _position;
  ULONG _count = 1;
};

}  // namespace

// Each call makes a new bridge, so two dispatches for one object are different pointers. A null
// object gives a null dispatch.
IDispatch* dispatchOf(CATBaseUnknown* object) { return object ? new DispatchBridge(object) : nullptr; }

IUnknown* enumeratorOf(const std::vector<CATBaseUnknown*>& items) {
  return static_cast<IEnumVARIANT*>(new VariantEnumerator(items));
}

}  // namespace impl
}  // namespace catmodel

// ---- Products collection enumerator, scenes collection of a product -------------------------

HRESULT CATModelProducts::get__NewEnum(IUnknown*& enumerator) {
  enumerator = nullptr;
  HRESULT hr;
  if (Faulted("get__NewEnum", hr)) return hr;
  std::vector<CATBaseUnknown*> items;
  // The children are existing objects, so nothing is released here after the enumerator has taken
  // its references, unlike the scenes created in CATModelScenes::get__NewEnum.
  for (CATAsmProduct* c : _product->childObjects()) items.push_back(static_cast<CATIAProduct*>(c));
  enumerator = enumeratorOf(items);
  return S_OK;
}

HRESULT CATAsmProduct::GetItem(const CATBSTR& name, CATBaseDispatch*& item) {
  item = nullptr;
  HRESULT hr;
  if (Faulted("GetItem", hr)) return hr;
  ReferenceData* r = currentReference();
  if (!r || fromBSTR(name) != "ScenesCollection") return E_FAIL;
  // The scenes are the root product's: other products have none.
  CATDocument* holder = rootOf(r->document) == r->self ? r->document : nullptr;
  // A product that is not the root still gets a collection, with a null document: its count is 0
  // and its enumeration is empty, without an error.
  item = new CATModelScenes(holder, static_cast<CATIAProduct*>(this));
  return S_OK;
}

// Joins the instance names along the path, for example "Arm.1/Bolt.2". It is empty for a reference
// or an unresolved path. entryOf compares it with the path stored in a scene, so separator and
// order must stay the same in both.
CATUnicodeString CATAsmProduct::pathText() const {
  std::vector<InstanceRecord*> records;
  CATUnicodeString out;
  if (_ref || !resolve(records)) return out;
  for (size_t i = 0; i < records.size(); ++i) {
    if (i) out.Append("/");
    out.Append(records[i]->name);
  }
  return out;
}

// ---- Scenes ---------------------------------------------------------------------------

namespace {

// A counted reference keeps the document object but not its place in the session, so the scene
// classes ask this before they read scene data.
bool alive(CATDocument* document) { return document && Access::data(document).inSession; }

}  // namespace

CATImplementClass(CATModelScenes, Implementation, CATBaseUnknown, CATNull);

CATModelScenes::CATModelScenes(CATDocument* document, CATBaseUnknown* parent)
    : _document(document), _parent(parent) {
  if (_document) _document->AddRef();
  _parent->AddRef();
}

CATModelScenes::~CATModelScenes() {
  if (_document) _document->Release();
  _parent->Release();
}

HRESULT CATModelScenes::get_Name(CATBSTR& name) {
  name = newBSTR("Scenes");
  return S_OK;
}

HRESULT CATModelScenes::get_Parent(CATBaseDispatch*& parent) {
  // The parent is kept as a plain base pointer, so it is cast back to a product first; a parent of
  // another class yields null and fails.
  parent = static_cast<CATIAProduct*>(dynamic_cast<CATAsmProduct*>(_parent));
  if (!parent) return E_FAIL;
  parent->AddRef();
  return S_OK;
}

HRESULT CATModelScenes::get_Count(CATLONG& count) {
  count = 0;
  HRESULT hr;
  if (Faulted("get_Count", hr)) return hr;
  // A closed or absent document reports 0 scenes with S_OK.
  if (alive(_document)) count = static_cast<CATLONG>(Access::data(_document).scenes.size());
  return S_OK;
}

HRESULT CATModelScenes::get__NewEnum(IUnknown*& enumerator) {
  enumerator = nullptr;
  HRESULT hr;
  if (Faulted("get__NewEnum", hr)) return hr;
  std::vector<CATBaseUnknown*> items;
  if (alive(_document))
    for (size_t i = 0; i < Access::data(_document).scenes.size(); ++i)
      items.push_back(static_cast<CATIAScene*>(new CATModelScene(_document, i)));
  enumerator = enumeratorOf(items);
  // The scene objects were created above with a reference of their own. It is given back only
  // after the enumerator has counted them; releasing earlier would destroy them.
  for (CATBaseUnknown* i : items) i->Release();
  return S_OK;
}

CATImplementClass(CATModelScene, Implementation, CATBaseUnknown, CATNull);

// The document must not be null here, as it is counted without a test.
CATModelScene::CATModelScene(CATDocument* document, size_t index) : _document(document), _index(index) {
  _document->AddRef();
}

CATModelScene::~CATModelScene() { _document->Release(); }

// Looks the scene up by index on each use. The result points into the document's vector, so it
// must not be kept across a change to the scenes. Null means the document has left the session or
// the index is past the end.
SceneData* CATModelScene::scene() const {
  if (!alive(_document)) return nullptr;
  std::vector<SceneData>& scenes = Access::data(_document).scenes;
  return _index < scenes.size() ? &scenes[_index] : nullptr;
}

// Finds the scene's entry for an instance by its path text. The product must be an instance under
// the same root as the scene's document; a reference has no entry.
SceneProduct* CATModelScene::entryOf(CATIAProduct* product, CATAsmProduct** asProduct) const {
  SceneData* s = scene();
  auto* p = product ? dynamic_cast<CATAsmProduct*>(product) : nullptr;
  // Filled in before the checks, so the caller gets the converted product even when no entry is
  // found.
  if (asProduct) *asProduct = p;
  // Testing s first also ensures that the document is in session before rootOf is asked about it.
  if (!s || !p || p->isReference() || p->root() != rootOf(_document)) return nullptr;
  const CATUnicodeString path = p->pathText();
  for (SceneProduct& e : s->products)
    if (e.path == path) return &e;
  return nullptr;
}

HRESULT CATModelScene::get_Name(CATBSTR& name) {
  SceneData* s = scene();
  // The name is set in both cases: a lost scene gives an empty string together with E_FAIL.
  name = newBSTR(s ? s->name : CATUnicodeString());
  return s ? S_OK : E_FAIL;
}

HRESULT CATModelScene::get_Parent(CATBaseDispatch*& parent) {
  parent = nullptr;
  if (!alive(_document)) return E_FAIL;
  parent = static_cast<CATIADocument*>(_document);
  parent->AddRef();
  return S_OK;
}

HRESULT CATModelScene::get_Type(CatSceneType& type) {
  HRESULT hr;
  if (Faulted("get_Type", hr)) return hr;
  SceneData* s = scene();
  if (!s) return E_FAIL;
  type = static_cast<CatSceneType>(s->type);
  return S_OK;
}

HRESULT CATModelScene::ExistsInScene(CATIAProduct* product, CAT_VARIANT_BOOL& exists) {
  exists = VARIANT_FALSE;
  HRESULT hr;
  if (Faulted("ExistsInScene", hr)) return hr;
  // A missing scene or null product is an error, whereas a product that is simply not in the scene
  // gives S_OK with VARIANT_FALSE.
  if (!scene() || !product) return E_FAIL;
  exists = entryOf(product, nullptr) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT CATModelScene::GetSceneProductData(CATIAProduct* product, CATIASceneProductData*& data) {
  data = nullptr;
  HRESULT hr;
  if (Faulted("GetSceneProductData", hr)) return hr;
  CATAsmProduct* p = nullptr;
  SceneProduct* e = entryOf(product, &p);
  if (!e) return E_FAIL;
  // p cannot be null here, because entryOf finds no entry without a converted product.
  InstanceRecord* record = p->lastRecord();
  data = new CATModelSceneProductData(*e, record ? record->placement : nullptr);
  return S_OK;
}

CATImplementClass(CATModelSceneProductData, Implementation, CATBaseUnknown, CATNull);

// Works on its own copy of the entry, so filling in the placement does not alter the scene, and
// later scene changes do not reach this object. With neither a position nor a placement, the
// entry's numbers stay as they were.
CATModelSceneProductData::CATModelSceneProductData(const SceneProduct& entry, const double* placement)
    : _entry(entry) {
  // Without a position of its own the product stands where its instance is placed.
  if (!_entry.hasPosition && placement) std::copy(placement, placement + 12, _entry.position);
}

HRESULT CATModelSceneProductData::get_Name(CATBSTR& name) {
  name = newBSTR(_entry.path);
  return S_OK;
}

HRESULT CATModelSceneProductData::get_Parent(CATBaseDispatch*& parent) {
  parent = nullptr;
  return E_FAIL;
}

HRESULT CATModelSceneProductData::GetPosition(CATSafeArrayVariant& components) {
  HRESULT hr;
  if (Faulted("GetPosition", hr)) return hr;
  // The caller supplies the array, which needs room for 12 numbers from whatever lower bound it
  // has. Bounds 1 to 12 are filled at 1 through 12; bounds 0 to 10 hold just 11 and fail.
  LONG low = 0, high = -1;
  VARTYPE type = VT_EMPTY;
  if (FAILED(SafeArrayGetLBound(&components, 1, &low)) || FAILED(SafeArrayGetUBound(&components, 1, &high)) ||
      FAILED(SafeArrayGetVartype(&components, &type)) || high - low + 1 < 12)
    return E_FAIL;
  for (LONG i = 0; i < 12; ++i) {
    LONG index = low + i;
    double value = _entry.position[i];
    // An array of variants gets each number wrapped as VT_R8, and an array of doubles gets it
    // directly. Another element type fails in the first pass, before anything is written.
    if (type == VT_VARIANT) {
      VARIANT v;
      VariantInit(&v);
      v.vt = VT_R8;
      v.dblVal = value;
      if (FAILED(SafeArrayPutElement(&components, &index, &v))) return E_FAIL;
    } else if (type == VT_R8) {
      if (FAILED(SafeArrayPutElement(&components, &index, &value))) return E_FAIL;
    } else {
      return E_FAIL;
    }
  }
  return S_OK;
}

HRESULT CATModelSceneProductData::get_Hidden(CAT_VARIANT_BOOL& hidden) {
  HRESULT hr;
  if (Faulted("get_Hidden", hr)) return hr;
  hidden = _entry.hidden ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
