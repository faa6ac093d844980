// Drawings: the drawing root, sheets with their formats and views, their
// automation objects, and the automation collection of the session's documents.
#include "CATDocumentServices.h"
#include "CATFrmEditor.h"
#include "CATIADocuments.h"
#include "CATPrintImage.h"
#include "CATSession.h"
#include "ModelImpl.h"

using namespace catmodel::impl;

namespace {

// put_PaperSize indexes this with the paper size itself, so the order must follow catPaperA0 to
// catPaperA4.
const char* const kPaperFormats[] = {"A0 ISO", "A1 ISO", "A2 ISO", "A3 ISO", "A4 ISO"};

HRESULT asParent(CATDocument* document, CATBaseDispatch*& parent) {
  parent = nullptr;
  if (!document) return E_FAIL;
  parent = static_cast<CATIADocument*>(document);
  parent->AddRef();
  return S_OK;
}

// Accepts null and checks both the session and the type. The sheets collection asks this at each
// call, so it stops answering once its drawing is no longer in the session.
bool isDrawing(CATDocument* document) {
  return document && Access::data(document).inSession && std::string(document->IsA()) == "CATDrawing";
}

}  // namespace

// ---- Views -------------------------------------------------------------------------------

CATImplementClass(CATModelView, Implementation, CATBaseUnknown, CATNull);

CATModelView::CATModelView(CATModelSheet* sheet, const CATUnicodeString& name) : _sheet(sheet), _name(name) {
  // Must stay the first attribute: link() takes the front item as the link to the shown document.
  Attribute& a = _attributes.add("ShownDocument", tk_external);
  a.set = true;
}

SpecLink& CATModelView::link() { return _attributes.items.front().link; }

CATDocument* CATModelView::document() const { return _sheet ? _sheet->document() : nullptr; }

CATBaseUnknown* CATModelView::GetLinkedObject() {
  if (Faulted("GetLinkedObject") || !document() || shown().IsNull()) return nullptr;
  // Only a resolved link gives the object: an unloaded shown document is no object.
  CATDocument* target = link().bound ? link().bound : findLoaded(shown());
  return target ? linkedObjectOf(target) : nullptr;
}

// Only a view that shows a document is a generative one. The view itself is the answer, with a
// reference for the caller.
HRESULT CATModelView::GetGenView(CATIDftGenView*& genView) {
  genView = nullptr;
  HRESULT hr;
  if (Faulted("GetGenView", hr)) return hr;
  if (!document() || shown().IsNull()) return E_FAIL;
  genView = this;
  AddRef();
  return S_OK;
}

HRESULT CATModelView::GetSpec(CATISpecObject*& spec) {
  spec = nullptr;
  HRESULT hr;
  if (Faulted("GetSpec", hr)) return hr;
  if (!document()) return E_FAIL;
  spec = this;
  AddRef();
  return S_OK;
}

// Records an event for each outcome, failures included. A fault leaves its own code in hr; a view
// without a document reaches the second branch with hr still successful and gets E_FAIL there.
HRESULT CATModelView::Update() {
  HRESULT hr = S_OK;
  const std::string name = utf8(_name);
  if (!Faulted("Update", hr) && document()) {
    _upToDate = true;
    markDirty(document());
  } else if (SUCCEEDED(hr)) {
    hr = E_FAIL;
  }
  record(catmodel::Event{"updateView", name, "", "", hr});
  return hr;
}

// Turns the result into a count-like code: 0 for success and 1 for failure.
int CATModelView::Update(CATISpecObject*) { return SUCCEEDED(Update()) ? 0 : 1; }

// A view that has lost its sheet or document ignores the new name.
void CATModelView::SetAlias(const CATUnicodeString& name) {
  if (!document()) return;
  _name = name;
  markDirty(document());
}

HRESULT CATModelView::get_Name(CATBSTR& name) {
  name = newBSTR(_name);
  return S_OK;
}

HRESULT CATModelView::get_Parent(CATBaseDispatch*& parent) {
  parent = nullptr;
  // The sheet is checked as well as its document, because a detached view has no parent to give.
  if (!_sheet || !document()) return E_FAIL;
  parent = static_cast<CATIADrawingSheet*>(_sheet);
  parent->AddRef();
  return S_OK;
}

HRESULT CATModelView::get_LockStatus(CAT_VARIANT_BOOL& locked) {
  HRESULT hr;
  if (Faulted("get_LockStatus", hr)) return hr;
  locked = _locked ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

CATImplementClass(CATModelFormat, Implementation, CATBaseUnknown, CATNull);

// ---- Sheets -------------------------------------------------------------------------------

CATImplementClass(CATModelSheet, Implementation, CATBaseUnknown, CATNull);

CATModelSheet::~CATModelSheet() { detach(); }

// Also called by the destructor, where a second run finds no views. Each view is detached before
// its release, since a caller may still hold it and must not reach this sheet through it.
void CATModelSheet::detach() {
  _document = nullptr;
  std::vector<CATModelView*> views;
  views.swap(_views);
  for (CATModelView* v : views) {
    v->detach();
    v->Release();
  }
}

HRESULT CATModelSheet::QueryInterface(const IID& iid, void** out) {
  // The class implements the format interface for all sheets, so a sheet without a format has to
  // refuse it here.
  if (iid == IID_CATIDftSheetFormat && _format.IsNull()) {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  return CATModelObject::QueryInterface(iid, out);
}

// A fault gives null, while a detached sheet gives an empty list, so callers must handle both. The
// caller deletes the list.
CATListValCATBaseUnknown_var* CATModelSheet::GetViewList() {
  if (Faulted("GetViewList")) return nullptr;
  auto* list = new CATListValCATBaseUnknown_var;
  if (_document)
    for (CATModelView* v : _views) list->Append(CATBaseUnknown_var(static_cast<CATIView*>(v)));
  return list;
}

void CATModelSheet::SetAlias(const CATUnicodeString& name) {
  if (!_document || Faulted("SetAlias")) return;
  _name = name;
  markDirty(_document);
}

HRESULT CATModelSheet::GetSheetOrientation(CATSheetOrientation& orientation) {
  HRESULT hr;
  if (Faulted("GetSheetOrientation", hr)) return hr;
  if (!_document) return E_FAIL;
  orientation = _orientation;
  return S_OK;
}

HRESULT CATModelSheet::GetDrawingFormat(CATIDftFormat*& format) {
  format = nullptr;
  HRESULT hr;
  if (Faulted("GetDrawingFormat", hr)) return hr;
  // A sheet without a format name fails here, in line with the refusal in QueryInterface.
  // Otherwise each call makes a new format object for the caller.
  if (!_document || _format.IsNull()) return E_FAIL;
  format = new CATModelFormat(_format);
  return S_OK;
}

HRESULT CATModelSheet::GetPrintImage(CATPrintImage*& image) {
  image = nullptr;
  HRESULT hr;
  if (Faulted("GetPrintImage", hr)) return hr;
  if (!_document) return E_FAIL;
  // Built from the sheet's present name, format and orientation; the caller owns the image.
  image = new CATPrintImage(_document->StorageName(), _name, _format, _orientation);
  return S_OK;
}

HRESULT CATModelSheet::get_Name(CATBSTR& name) {
  name = newBSTR(_name);
  return S_OK;
}

HRESULT CATModelSheet::get_Parent(CATBaseDispatch*& parent) { return asParent(_document, parent); }

HRESULT CATModelSheet::get_PaperSize(CatPaperSize& size) {
  if (!_document) return E_FAIL;
  // A negative stored size means that none was set, and reads as the user size.
  size = static_cast<CatPaperSize>(_paperSize < 0 ? catPaperUser : _paperSize);
  return S_OK;
}

HRESULT CATModelSheet::put_PaperSize(CatPaperSize size) {
  HRESULT hr;
  if (Faulted("put_PaperSize", hr)) return hr;
  if (!_document) return E_FAIL;
  _paperSize = size;
  // A standard size also sets the format name: size 3 gives "A3 ISO". Any other size keeps the
  // format the sheet had, and the range check keeps the index inside the table.
  if (size >= catPaperA0 && size <= catPaperA4) _format = kPaperFormats[size];
  markDirty(_document);
  return S_OK;
}

HRESULT CATModelSheet::get_Scale(double& scale) {
  if (!_document) return E_FAIL;
  scale = _scale;
  return S_OK;
}

HRESULT CATModelSheet::put_Scale(double scale) {
  HRESULT hr;
  if (Faulted("put_Scale", hr)) return hr;
  // Written as a negation so that a NaN is refused too; a test for scale <= 0 would let it
  // through.
  if (!_document || !(scale > 0)) return E_FAIL;
  _scale = scale;
  markDirty(_document);
  return S_OK;
}

HRESULT CATModelSheet::get_Orientation(CatPaperOrientation& orientation) {
  if (!_document) return E_FAIL;
  orientation = static_cast<CatPaperOrientation>(_orientation);
  return S_OK;
}

HRESULT CATModelSheet::put_Orientation(CatPaperOrientation orientation) {
  HRESULT hr;
  if (Faulted("put_Orientation", hr)) return hr;
  if (!_document) return E_FAIL;
  // The same stored value answers GetSheetOrientation, so a change made here shows through both
  // interfaces.
  _orientation = orientation;
  markDirty(_document);
  return S_OK;
}

// ---- The drawing root ----------------------------------------------------------------------

CATImplementClass(CATModelDrawing, Implementation, CATBaseUnknown, CATNull);

// The list follows the document's own order of sheets, and the caller deletes it. A drawing root
// without a document gives an empty list, a fault gives null.
CATListValCATBaseUnknown_var* CATModelDrawing::GetSheetList() {
  if (Faulted("GetSheetList")) return nullptr;
  auto* list = new CATListValCATBaseUnknown_var;
  if (_document)
    for (CATModelSheet* s : Access::data(_document).sheets)
      list->Append(CATBaseUnknown_var(static_cast<CATISheet*>(s)));
  return list;
}

CATISheet_var CATModelDrawing::GetCurrentSheet() {
  if (!_document || Faulted("GetCurrentSheet")) return CATISheet_var();
  CATModelSheet* s = Access::data(_document).currentSheet;
  // A drawing with no sheets has no current one, and gives an empty handle.
  return CATISheet_var(s ? static_cast<CATISheet*>(s) : nullptr);
}

HRESULT CATModelDrawing::SetCurrentSheet(const CATISheet_var& sheet) {
  HRESULT hr;
  if (Faulted("SetCurrentSheet", hr)) return hr;
  // The cast refuses sheets of another implementation, and the check below refuses those of
  // another drawing, so currentSheet stays one of this document's sheets.
  auto* s = sheet.get() ? dynamic_cast<CATModelSheet*>(sheet.get()) : nullptr;
  if (!_document || !s || s->document() != _document) return E_FAIL;
  DocumentData& d = Access::data(_document);
  // Choosing the sheet that is already current does not make the document dirty.
  if (d.currentSheet != s) {
    d.currentSheet = s;
    markDirty(_document);
  }
  return S_OK;
}

// ---- Sheets collection --------------------------------------------------------------------

CATImplementClass(CATModelSheets, Implementation, CATBaseUnknown, CATNull);

HRESULT CATModelSheets::get_Name(CATBSTR& name) {
  name = newBSTR("Sheets");
  return S_OK;
}

HRESULT CATModelSheets::get_Parent(CATBaseDispatch*& parent) {
  // A document that is not a drawing in the session is passed on as null, which asParent turns
  // into E_FAIL.
  return asParent(isDrawing(_document) ? _document : nullptr, parent);
}

HRESULT CATModelSheets::get_Count(CATLONG& count) {
  count = 0;
  if (!isDrawing(_document)) return E_FAIL;
  count = static_cast<CATLONG>(Access::data(_document).sheets.size());
  return S_OK;
}

HRESULT CATModelSheets::get__NewEnum(IUnknown*& enumerator) {
  enumerator = nullptr;
  if (!isDrawing(_document)) return E_FAIL;
  // The list is collected at the time of the call and handed to the enumerator in the document's
  // order.
  std::vector<CATBaseUnknown*> items;
  for (CATModelSheet* s : Access::data(_document).sheets) items.push_back(static_cast<CATIADrawingSheet*>(s));
  enumerator = enumeratorOf(items);
  return S_OK;
}

HRESULT CATModelSheets::Add(const CATBSTR& name, CATIADrawingSheet*& sheet) {
  sheet = nullptr;
  HRESULT hr;
  if (Faulted("Add", hr)) return hr;
  const CATUnicodeString n = fromBSTR(name);
  // A new sheet needs a name, but one that is already taken is accepted; Item by name then finds
  // the earlier sheet.
  if (!isDrawing(_document) || n.IsNull()) return E_FAIL;
  DocumentData& d = Access::data(_document);
  auto* s = new CATModelSheet(_document, n);
  // The document's list keeps the reference from new, and the AddRef below is the caller's.
  d.sheets.push_back(s);
  // The first sheet of an empty drawing becomes current; later ones leave the current sheet as it
  // is.
  if (!d.currentSheet) d.currentSheet = s;
  markDirty(_document);
  sheet = s;
  sheet->AddRef();
  return S_OK;
}

HRESULT CATModelSheets::Item(const CATVariant& index, CATIADrawingSheet*& sheet) {
  sheet = nullptr;
  if (!isDrawing(_document)) return E_FAIL;
  const std::vector<CATModelSheet*>& sheets = Access::data(_document).sheets;
  CATModelSheet* found = nullptr;
  if (index.vt == VT_I4 || index.vt == VT_I2) {
    const long n = index.vt == VT_I4 ? index.lVal : index.iVal;
    // Positions count from 1. With three sheets, 3 gives entry 2, while 0 and 4 find nothing and
    // fail.
    if (n >= 1 && n <= static_cast<long>(sheets.size())) found = sheets[static_cast<size_t>(n - 1)];
  } else if (index.vt == VT_BSTR) {
    const CATUnicodeString name = fromBSTR(index.bstrVal);
    for (CATModelSheet* s : sheets)
      if (!found && s->name() == name) found = s;
  }
  if (!found) return E_FAIL;
  sheet = found;
  sheet->AddRef();
  return S_OK;
}

// ---- The document's drafting side -----------------------------------------------------------

HRESULT CATDocument::GetDrawing(const IID& iid, void** drawing) {
  if (drawing) *drawing = nullptr;
  HRESULT hr;
  if (Faulted("GetDrawing", hr)) return hr;
  if (!drawing || !isDrawing(this)) return E_FAIL;
  // Made at the first request and kept by the document, so later calls reach the same root.
  // QueryInterface adds the caller's reference.
  if (!_d->drawing) _d->drawing = new CATModelDrawing(this);
  CATModelDrawing* root = _d->drawing;
  return root->QueryInterface(iid, drawing);
}

HRESULT CATDocument::get_Sheets(CATIADrawingSheets*& sheets) {
  sheets = nullptr;
  HRESULT hr;
  if (Faulted("get_Sheets", hr)) return hr;
  if (!isDrawing(this)) return E_FAIL;
  // A new collection at each call, owned by the caller; the sheets themselves stay in the
  // document.
  sheets = new CATModelSheets(this);
  return S_OK;
}

HRESULT CATDocument::get_Standard(CatDrawingStandard& standard) {
  if (!isDrawing(this)) return E_FAIL;
  standard = static_cast<CatDrawingStandard>(_d->standard);
  return S_OK;
}

HRESULT CATDocument::put_Standard(CatDrawingStandard standard) {
  HRESULT hr;
  if (Faulted("put_Standard", hr)) return hr;
  if (!isDrawing(this)) return E_FAIL;
  _d->standard = standard;
  markDirty(this);
  return S_OK;
}

// ---- The session's documents (automation) ------------------------------------------------------

// Named, not anonymous: the meta-class functions are used only through the objects.
namespace catmodel {
namespace documents {

// Holds no state of its own: each call reads the session's present list, so separate collections
// agree, and a position can name another document after one is opened or closed.
class CATModelDocuments : public CATModelObject, public virtual CATIADocuments {
  CATDeclareClass;

 public:
  HRESULT get_Name(CATBSTR& name) override {
    name = newBSTR("Documents");
    return S_OK;
  }
  HRESULT get_Parent(CATBaseDispatch*& parent) override {
    parent = nullptr;
    return E_FAIL;
  }
  HRESULT get_Count(CATLONG& count) override {
    count = session() ? static_cast<CATLONG>(Access::data(session()).documents.size()) : 0;
    return session() ? S_OK : E_FAIL;
  }
  HRESULT get__NewEnum(IUnknown*& enumerator) override {
    enumerator = nullptr;
    if (!session()) return E_FAIL;
    std::vector<CATBaseUnknown*> items;
    for (CATDocument* d : Access::data(session()).documents) items.push_back(static_cast<CATIADocument*>(d));
    enumerator = enumeratorOf(items);
    return S_OK;
  }
  HRESULT Add(const CATBSTR& type, CATIADocument*& document) override {
    document = nullptr;
    HRESULT hr;
    if (Faulted("Add", hr)) return hr;
    const CATUnicodeString t = fromBSTR(type);
    // The automation names are matched exactly, case included. Any other word gives null and fails
    // below before a document is made.
    const char* documentType = t == "Drawing"   ? "CATDrawing"
                               : t == "Part"    ? "CATPart"
                               : t == "Product" ? "CATProduct"
                                                : nullptr;
    CATDocument* made = nullptr;
    if (!documentType || FAILED(CATDocumentServices::New(documentType, made)) || !made) return E_FAIL;
    record(catmodel::Event{"new", utf8(made->StorageName()), "", documentType, S_OK});
    document = made;
    // This reference is the caller's, apart from those the session keeps.
    document->AddRef();
    return S_OK;
  }
  HRESULT Open(const CATBSTR& fileName, CATIADocument*& document) override {
    document = nullptr;
    HRESULT hr;
    if (Faulted("Open", hr)) return hr;
    if (!session() || !fileName) return E_FAIL;
    const CATUnicodeString name = fromBSTR(fileName);
    CATDocument* found = findLoaded(name);
    // A document a window shows already is only given; any other is opened in a window.
    if (!found || !found->GetEditor()) {
      // Reached for a document that is not loaded, and also for one that is loaded without a
      // window. The result is taken from the editor, not from the earlier search.
      CATFrmEditor* editor = nullptr;
      const std::string path = utf8(name);
      if (FAILED(session()->Open(path.c_str(), FALSE, &editor)) || !editor) return E_FAIL;
      found = editor->GetDocument();
    }
    if (!found) return E_FAIL;
    document = found;
    document->AddRef();
    return S_OK;
  }
  HRESULT Item(const CATVariant& index, CATIADocument*& document) override {
    document = nullptr;
    if (!session()) return E_FAIL;
    const std::vector<CATDocument*>& all = Access::data(session()).documents;
    CATDocument* found = nullptr;
    if (index.vt == VT_I4 || index.vt == VT_I2) {
      const long n = index.vt == VT_I4 ? index.lVal : index.iVal;
      // Both ends are checked before the cast: a zero or negative position must not become a huge
      // index.
      if (n >= 1 && n <= static_cast<long>(all.size())) found = all[static_cast<size_t>(n - 1)];
    } else if (index.vt == VT_BSTR) {
      const CATUnicodeString name = fromBSTR(index.bstrVal);
      for (CATDocument* d : all)
        if (!found && d->DisplayName() == name) found = d;
    }
    if (!found) return E_FAIL;
    document = found;
    document->AddRef();
    return S_OK;
  }
};
CATImplementClass(CATModelDocuments, Implementation, CATBaseUnknown, CATNull);

}  // namespace documents
}  // namespace catmodel

using namespace catmodel::documents;

// Gives a new collection at each call, which the caller must release, or null when there is no
// session.
CATIADocuments* CATModelDocumentsCollection() {
  if (!session()) return nullptr;
  return new CATModelDocuments;
}
