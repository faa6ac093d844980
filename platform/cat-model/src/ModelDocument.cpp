// Documents and the objects they hold: root container, part feature, user
// properties and the small automation objects (design tables: ModelDesignTable.cpp).
#include "CATDocEnvManager.h"
#include "CATDocumentServices.h"
#include "CATFrmEditor.h"
#include "CATIADrawingDocument.h"
#include "CATIAPartDocument.h"
#include "CATIDftDocumentServices.h"
#include "CATIDocEnvironment.h"
#include "CATIDocId.h"
#include "CATISamAccess.h"
#include "CATScriptUtilities.h"
#include "CATSession.h"
#include "ModelImpl.h"
#include "WinCodePage.h"

using namespace catmodel::impl;

// The caller owns the returned string and must free it.
CATBSTR newBSTR(const CATUnicodeString& text) {
  CATBSTR out = nullptr;
  text.ConvertToBSTR(&out);
  return out;
}

CATUnicodeString fromBSTR(const CATBSTR text) {
  CATUnicodeString s;
  s.BuildFromBSTR(text);
  return s;
}

// ---- CATDocument ------------------------------------------------------------------

const CATMetaClass* CATDocument::MetaObject() {
  // Built at the first call and shared from then on, with the model object's meta class as its
  // parent.
  static const CATMetaClass meta("CATDocument", CATModelObject::MetaObject(), Implementation, "CATNull",
                                 CATIdentifierFromName("CATDocument"));
  return &meta;
}
const char* CATDocument::ClassName() { return "CATDocument"; }
const IID& CATDocument::ClassId() { return MetaObject()->GetClassId(); }
CATBaseUnknown* CATDocument::CreateItself() { return nullptr; }

const CATMetaClass* CATDocument::GetMetaObject() const {
  // All document types share this one C++ class, so the meta class is found by the type name; a
  // document without a type answers with CATDocument's own.
  return _d->type.empty() ? MetaObject() : lateTypeMeta(_d->type, MetaObject());
}

// Every navigation asks a document for an interface: the identifiers are
// compared, not the interfaces' names.
HRESULT CATDocument::QueryInterface(const IID& iid, void** out) {
  // The roots, which every look-up of a document's root product asks for: the
  // document itself, as the meta classes would cast it, unless a test refuses
  // interfaces. No class below keeps its own GetImpl.
  if (out && IsEqualIID(iid, IID_CATIDocRoots) && !RefusesInterfaces() &&
      CATBaseUnknown::GetImpl() == static_cast<const CATBaseUnknown*>(this)) {
    *out = static_cast<CATIDocRoots*>(this);
    AddRef();
    return S_OK;
  }
  bool refused = false;
  // This class implements the interfaces of several document types, so a plain cast would succeed
  // for each of them. The type decides instead: a CATPart asked for the drawing interface gets
  // null and E_NOINTERFACE.
  if (IsEqualIID(iid, IID_CATIADrawingDocument) || IsEqualIID(iid, IID_CATIDftDocumentServices))
    refused = _d->type != "CATDrawing";
  else if (IsEqualIID(iid, IID_CATISamAccess))
    refused = _d->type != "CATAnalysis";
  else if (IsEqualIID(iid, IID_CATIAPartDocument))
    refused = _d->type != "CATPart";
  if (refused) {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  return CATModelObject::QueryInterface(iid, out);
}

// Answers for analysis documents alone. The output is cleared before any check, so it is null
// after a failure here.
HRESULT CATDocument::GetSpecContainer(const IID& iid, void** container) {
  if (container) *container = nullptr;
  HRESULT hr;
  if (Faulted("GetSpecContainer", hr)) return hr;
  if (!container || !_d->container || _d->type != "CATAnalysis") return E_FAIL;
  return static_cast<CATIContainer*>(_d->container)->QueryInterface(iid, container);
}

CATIContainer* CATDocument::GetCompoundContainer() {
  if (Faulted("GetCompoundContainer") || !_d->inSession) return nullptr;
  // Made at the first request and kept, so later calls give the same container. The AddRef below
  // is the caller's reference, apart from the one the document keeps.
  if (!_d->compound) _d->compound = new CATModelContainer(this, "CATCompoundContainer", 2);
  _d->compound->AddRef();
  return _d->compound;
}

CATDocument::CATDocument() : _d(new DocumentData) {}

CATDocument::~CATDocument() {
  Access::detach(this);
  delete _d;
}

// Cuts the document off from the objects it holds, which callers may keep longer than the document
// itself. Lists are swapped into locals before their objects are released, so code that runs
// during a release finds the document's list already empty.
void Access::detach(CATDocument* document) {
  DocumentData& d = *document->_d;
  // Extensions and attributes refer to the references: they go first.
  detachSpecData(document);
  std::vector<CATAsmProduct*> references;
  references.swap(d.references);
  // All products are detached before the first is released, because a release may destroy a
  // product that another still points to. The chapters below follow the same two steps.
  for (CATAsmProduct* r : references) r->detach();
  for (CATAsmProduct* r : references) r->Release();
  if (d.container) {
    d.container->detach();
    d.container->Release();
    d.container = nullptr;
  }
  if (d.feature) {
    d.feature->detach();
    d.feature->Release();
    d.feature = nullptr;
  }
  for (CATModelDesignTable* t : d.designTables) {
    t->detach();
    t->Release();
  }
  d.designTables.clear();
  std::vector<std::pair<IID, CATBaseUnknown*>> providers;
  providers.swap(d.providers);
  // Drops the interface reference that AddProvider kept.
  for (auto& p : providers) p.second->Release();
  std::vector<CATModelChapter*> chapters;
  chapters.swap(d.chapters);
  for (CATModelChapter* c : chapters) c->detach();
  for (CATModelChapter* c : chapters) c->Release();
}

const char* CATDocument::IsA() const { return _d->type.c_str(); }

CATUnicodeString CATDocument::StorageName() const { return _d->storage; }

CATUnicodeString CATDocument::DisplayName() const { return fileNameOf(_d->storage); }

// Fails for a document that has no identifier and leaves the caller's value untouched.
HRESULT CATDocument::GetDocumentDescriptor(CATUuid& uuid) const {
  HRESULT hr;
  if (Faulted("GetDocumentDescriptor", hr)) return hr;
  if (!_d->hasUuid) return E_FAIL;
  uuid = _d->uuid;
  return S_OK;
}

// ---- Document environments ---------------------------------------------------------

class CATModelDocEnvironment : public CATIDocEnvironment {
  CATDeclareClass;

 public:
  explicit CATModelDocEnvironment(const char* name) : _name(name) {}
  HRESULT GetEnvName(CATUnicodeString& name) override {
    name = _name;
    return S_OK;
  }

 private:
  CATUnicodeString _name;
};
CATImplementClass(CATModelDocEnvironment, Implementation, CATBaseUnknown, CATNull);

namespace {

// The two environments live as long as the program and are shared, so one name gives the same
// pointer at each call. An unknown name gives null.
CATModelDocEnvironment* environmentNamed(const std::string& name) {
  static CATModelDocEnvironment file("File"), dlName("DLName");
  return name == "File" ? &file : name == "DLName" ? &dlName : nullptr;
}

// The document's environment: the one it was moved to, else by its storage name.
std::string environmentOf(const DocumentData& d) {
  if (!d.environment.empty()) return d.environment;
  const std::string storage = utf8(d.storage);
  // A search backwards from position 0 can match at the start alone, so this tests for a prefix.
  return storage.rfind("\x01\x02", 0) == 0 ? "DLName" : "File";
}

}  // namespace

// The identifier of a document in the session (a stored one's is in ModelDocId.cpp).
class CATModelSessionDocId : public CATIDocId {
  CATDeclareClass;

 public:
  // Keeps a plain pointer and adds no reference: an identifier does not keep its document alive.
  explicit CATModelSessionDocId(CATDocument* document) : _document(document) {}
  HRESULT GetIdentifier(CATUnicodeString& storageName) override {
    if (!inSession()) return E_FAIL;
    storageName = _document->StorageName();
    return S_OK;
  }
  HRESULT GetType(CATUnicodeString& type) override {
    if (!inSession()) return E_FAIL;
    type = _document->IsA();
    return S_OK;
  }
  HRESULT GetStorage(CATUnicodeString& storage) override {
    if (!inSession()) return E_FAIL;
    storage = CATUnicodeString(environmentOf(Access::data(_document)).c_str());
    return S_OK;
  }
  HRESULT GetDocEnvironment(CATIDocEnvironment*& environment) override {
    environment = nullptr;
    if (!inSession()) return E_FAIL;
    environment = environmentNamed(environmentOf(Access::data(_document)));
    return environment ? S_OK : E_FAIL;
  }

 private:
  // Looks the pointer up in the session's loaded set without following it, so a document that has
  // gone gives E_FAIL instead of an access to freed memory.
  bool inSession() const { return session() && Access::data(session()).loaded.count(_document) != 0; }
  CATDocument* _document;  // checked against the session before use
};
CATImplementClass(CATModelSessionDocId, Implementation, CATBaseUnknown, CATNull);

CATIDocEnvironment* CATDocEnvManager::GetEnvironment(const CATUnicodeString& name) {
  return environmentNamed(utf8(name));
}

HRESULT CATDocument::GetDocId(CATIDocId** id) {
  if (id) *id = nullptr;
  HRESULT hr;
  if (Faulted("GetDocId", hr)) return hr;
  if (!id || !_d->inSession) return E_FAIL;
  *id = new CATModelSessionDocId(this);
  return S_OK;
}

HRESULT CATDocument::SetDocEnvironment(CATIDocEnvironment* environment) {
  HRESULT hr;
  if (Faulted("SetDocEnvironment", hr)) return hr;
  CATUnicodeString name;
  // The object passed in may be of any class; what counts is its name, which must be one of the
  // known ones.
  if (!environment || !_d->inSession || FAILED(environment->GetEnvName(name)) ||
      !environmentNamed(utf8(name)))
    return E_FAIL;
  // From now on environmentOf answers this name and no longer looks at the storage name.
  _d->environment = utf8(name);
  record(catmodel::Event{"setDocEnvironment", utf8(_d->storage), "", _d->environment, S_OK});
  return S_OK;
}

CATBoolean CATDocument::IsSaved() const { return _d->saved ? TRUE : FALSE; }

CATBoolean CATDocument::IsDirty() const { return _d->dirty ? TRUE : FALSE; }

void CATDocument::SetDirty(CATBoolean dirty) { _d->dirty = dirty != 0; }

// True when the other document points to this one. A document does not count as pointing to
// itself.
CATBoolean CATDocument::IsPointedBy(CATDocument* other) const {
  return other && other != this && pointsTo(other, const_cast<CATDocument*>(this)) ? TRUE : FALSE;
}

HRESULT CATDocument::IsPointedBy(CATListPtrCATDocument& pointing) const {
  if (!session()) return E_FAIL;
  for (CATDocument* d : pointingDocuments(const_cast<CATDocument*>(this))) pointing.Append(d);
  return S_OK;
}

CATDocument* CATDocument::GetDocument() { return this; }

// Gives a new list at each call, which the caller must delete. It is empty for a document without
// a root, and otherwise holds the first reference product.
CATListValCATBaseUnknown_var* CATDocument::GiveDocRoots() {
  auto* roots = new CATListValCATBaseUnknown_var;
  if (_d->hasRoot && !_d->references.empty()) {
    // The one handle made in its place: counted once, with no copy.
    roots->Size(1);
    (*roots)[1] = static_cast<CATBaseUnknown*>(static_cast<CATIProduct*>(_d->references.front()));
  }
  return roots;
}

void CATDocument::Init(CATBoolean) {}

// The provider must really answer the interface, which must be a registered one. Adding the same
// provider twice lists it twice.
HRESULT CATDocument::AddProvider(const IID& iid, CATBaseUnknown* provider) {
  if (!provider || !_d->inSession) return E_FAIL;
  const CATMetaClass* iface = CATMetaClass::FindInterface(iid);
  void* answered = nullptr;
  if (!iface || FAILED(provider->QueryInterface(iid, &answered)) || !answered) return E_FAIL;
  // The list keeps the interface's reference.
  _d->providers.emplace_back(iid, iface->ToBase(answered));
  return S_OK;
}

// The list is made even when nothing matches: the result is then S_FALSE with an empty list, which
// the caller must delete all the same.
HRESULT CATDocument::ListProviders(const IID& iid, CATListValCATBaseUnknown_var** providers) {
  if (!providers) return E_POINTER;
  *providers = new CATListValCATBaseUnknown_var;
  // Matches the identifier given to AddProvider exactly; a provider that answers further
  // interfaces is not listed under those.
  for (const auto& p : _d->providers)
    if (p.first == iid) (*providers)->Append(p.second);
  return (*providers)->Size() > 0 ? S_OK : S_FALSE;
}

void* CATDocument::GetRootContainer(const char* interfaceName) {
  if (!_d->container || !interfaceName) return nullptr;
  void* out = nullptr;
  if (FAILED(_d->container->QueryInterface(interfaceName, &out))) return nullptr;
  return out;
}

HRESULT CATDocument::get_Name(CATBSTR& name) {
  name = newBSTR(DisplayName());
  return S_OK;
}

HRESULT CATDocument::get_Parent(CATBaseDispatch*& parent) {
  // The application object belongs to the frame.
  parent = nullptr;
  return E_FAIL;
}

HRESULT CATDocument::get_Saved(CAT_VARIANT_BOOL& saved) {
  HRESULT hr;
  if (Faulted("get_Saved", hr)) return hr;
  // Follows the dirty flag, not the saved flag that IsSaved answers; the two are kept apart.
  saved = _d->dirty ? VARIANT_FALSE : VARIANT_TRUE;
  return S_OK;
}

HRESULT CATDocument::get_FullName(CATBSTR& fullName) {
  fullName = newBSTR(_d->storage);
  return S_OK;
}

HRESULT CATDocument::Save() { return CATDocumentServices::Save(*this); }

HRESULT CATDocument::SaveAs(const CATBSTR& fileName) {
  if (!fileName) return E_FAIL;
  return CATDocumentServices::SaveAs(*this, fromBSTR(fileName), "", FALSE);
}

HRESULT CATDocument::Close() {
  HRESULT hr;
  if (Faulted("Close", hr)) return hr;
  CATSession* s = session();
  // A locked document, or one no longer in the session, is refused before any window is closed.
  if (!s || !_d->inSession || _d->locks > 0) return E_FAIL;
  // Held while its windows go: the last of them may let the document go.
  AddRef();
  // A copy of the list, because closing an editor can change the session's own while this loop
  // runs.
  const std::vector<CATFrmEditor*> editors = Access::data(s).editors;
  for (CATFrmEditor* editor : editors)
    if (editor && !editor->IsClosed() && editor->GetDocument() == this) s->Close(editor);
  // Closing the last window may already have taken the document out of the session; it is then not
  // removed a second time.
  hr = _d->inSession ? CATDocumentServices::Remove(*this) : S_OK;
  // May destroy the document, so no member is touched after it.
  Release();
  return FAILED(hr) ? hr : S_OK;
}

// ---- Automation: products collection, shape representations ----------------------

CATImplementClass(CATModelProducts, Implementation, CATBaseUnknown, CATNull);

// The collection keeps its product alive, which lets its methods use the pointer unchecked.
CATModelProducts::CATModelProducts(CATAsmProduct* product) : _product(product) { _product->AddRef(); }

CATModelProducts::~CATModelProducts() { _product->Release(); }

HRESULT CATModelProducts::get_Name(CATBSTR& name) {
  name = newBSTR("Products");
  return S_OK;
}

HRESULT CATModelProducts::get_Parent(CATBaseDispatch*& parent) {
  parent = static_cast<CATIAProduct*>(_product);
  parent->AddRef();
  return S_OK;
}

HRESULT CATModelProducts::get_Count(CATLONG& count) {
  count = 0;
  HRESULT hr;
  if (Faulted("get_Count", hr)) return hr;
  count = _product->GetChildrenCount();
  return S_OK;
}

// Accepts a position counted from 1 or an instance name. Position 1 asks for child 0. Among equal
// names the first child wins, and other variant types find nothing.
HRESULT CATModelProducts::Item(const CATVariant& index, CATIAProduct*& product) {
  product = nullptr;
  HRESULT hr;
  if (Faulted("Item", hr)) return hr;
  CATAsmProduct* found = nullptr;
  if (index.vt == VT_I4 || index.vt == VT_I2) {
    // One child made, not all of them: a walk by position stays linear.
    const long n = index.vt == VT_I4 ? index.lVal : index.iVal;
    if (n >= 1) found = _product->childObject(static_cast<size_t>(n - 1));
  } else if (index.vt == VT_BSTR) {
    const CATUnicodeString name = fromBSTR(index.bstrVal);
    for (CATAsmProduct* c : _product->childObjects())
      if (!found && c->instanceName() == name) found = c;
  }
  if (!found) return E_FAIL;
  product = static_cast<CATIAProduct*>(found);
  product->AddRef();
  return S_OK;
}

HRESULT CATModelProducts::AddComponentsFromFiles(const CATSafeArrayVariant& files, const CATBSTR& method) {
  HRESULT hr;
  if (Faulted("AddComponentsFromFiles", hr)) return hr;
  CATLONG count = 0;
  // The first call has no buffer and gives the count; the second, below, fills the values.
  if (FAILED(CATScriptUtilities::ConvertSafeArrayVariant(&files, static_cast<CATVariant*>(nullptr), count)))
    return E_FAIL;
  std::vector<CATVariant> values(static_cast<size_t>(count));
  // Each variant must be in a valid empty state before it is filled, and before VariantClear runs
  // on it.
  for (CATVariant& v : values) VariantInit(&v);
  CATScriptUtilities::ConvertSafeArrayVariant(&files, values.data(), count);
  // An empty array counts as a failure.
  hr = count > 0 ? S_OK : E_FAIL;
  // One bad file does not stop the others: with three files and the second missing, the first and
  // third are added and the result is still E_FAIL.
  for (CATVariant& v : values) {
    CATUnicodeString path;
    CATDocument* target = nullptr;
    if (SUCCEEDED(CATScriptUtilities::ConvertVariant(v, path))) {
      // A document already in the session is used again instead of being loaded a second time.
      target = findLoaded(path);
      std::string reason;
      if (!target) target = loadFile(path, false, reason);
    }
    if (!target || !_product->addInstance(target)) hr = E_FAIL;
    VariantClear(&v);
  }
  // Runs once after all files, also when some of them failed.
  sync();
  return hr;
}

CATImplementClass(CATModelShapeRep, Implementation, CATBaseUnknown, CATNull);

CATModelShapeRep::CATModelShapeRep(const CATUnicodeString& name, CATAsmProduct* product)
    : _name(name), _product(product) {
  // Held until the destructor, so get_Parent can give the product out without a check.
  _product->AddRef();
}

CATModelShapeRep::~CATModelShapeRep() { _product->Release(); }

HRESULT CATModelShapeRep::get_Name(CATBSTR& name) {
  name = newBSTR(_name);
  return S_OK;
}

HRESULT CATModelShapeRep::get_Parent(CATBaseDispatch*& parent) {
  parent = static_cast<CATIAProduct*>(_product);
  parent->AddRef();
  return S_OK;
}
