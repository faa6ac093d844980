// Catalog documents: chapters and their descriptions, the root container's
// chapter factory, and their lines of the document format:
//
//   chapter      <name>                                          (the first is the root chapter)
//   description  <chapter> <name> <object|chapter|keywords> <document storage name, empty: this catalog>
//   <object or chapter name>
#include "CATICatalogChapter.h"
#include "CATICatalogDescription.h"
#include "ModelImpl.h"

using namespace catmodel::impl;

// Chapters own their descriptions, and a description finds its catalog through its chapter. It
// stores the names of its target document and object, not pointers, and resolves them on each
// call, so the result depends on which documents are loaded and what they contain at that moment.
CATImplementClass(CATModelChapter, Implementation, CATBaseUnknown, CATNull);
CATImplementClass(CATModelDescription, Implementation, CATBaseUnknown, CATNull);

// ---- Chapters ------------------------------------------------------------------------------

CATModelChapter::~CATModelChapter() {
  // Gives up the chapter's own hold on each description created by add. One that is still held
  // elsewhere lives on.
  for (CATModelDescription* d : _descriptions) d->Release();
}

// ListDescriptions hands out counted handles, so descriptions can outlive the document. Clearing
// the pointer makes later calls fail with E_FAIL instead of reaching a dead document.
void CATModelChapter::detach() {
  _document = nullptr;
  for (CATModelDescription* d : _descriptions) d->detach();
}

CATUnicodeString CATModelChapter::GetChapterName() { return _name; }

HRESULT CATModelChapter::ListDescriptions(CATListValCATBaseUnknown_var*& descriptions) {
  // The result is cleared before anything can fail, so a failed call leaves null. On success the
  // caller receives a newly allocated list that the chapter does not keep.
  descriptions = nullptr;
  HRESULT hr;
  if (Faulted("ListDescriptions", hr)) return hr;
  if (!_document) return E_FAIL;
  descriptions = new CATListValCATBaseUnknown_var;
  for (CATModelDescription* d : _descriptions)
    descriptions->Append(CATBaseUnknown_var(static_cast<CATICatalogDescription*>(d)));
  return S_OK;
}

// GetChapter finds chapters by name, so a description holding the old name no longer leads to this
// chapter.
void CATModelChapter::SetAlias(const CATUnicodeString& name) {
  _name = name;
  markDirty(_document);
}

// Does not mark the document as changed, since readCatalogLine uses it while loading.
CATModelDescription* CATModelChapter::add(const CATUnicodeString& name, int kind,
                                          const CATUnicodeString& target, const CATUnicodeString& object) {
  auto* d = new CATModelDescription(this, name, kind, target, object);
  _descriptions.push_back(d);
  return d;
}

// ---- Descriptions --------------------------------------------------------------------------

CATDocument* CATModelDescription::targetDocument() const {
  // An empty target means the catalog itself. Null comes back after a detach or when findLoaded
  // has no match, and callers must check for it.
  CATDocument* catalog = _chapter ? _chapter->document() : nullptr;
  if (!catalog) return nullptr;
  return _target.IsNull() ? catalog : findLoaded(_target);
}

HRESULT CATModelDescription::GetObject(CATBaseUnknown*& object) {
  object = nullptr;
  HRESULT hr;
  if (Faulted("GetObject", hr)) return hr;
  // GetChapter has already added the caller's reference, so this branch returns without the AddRef
  // at the end.
  if (_kind == Chapter) {
    CATICatalogChapter* chapter = nullptr;
    if (FAILED(GetChapter(chapter)) || !chapter) return E_FAIL;
    object = chapter;
    return S_OK;
  }
  CATDocument* document = _kind == Object ? targetDocument() : nullptr;
  if (!document) return E_FAIL;
  CATAsmProduct* root = rootOf(document);
  CATIProduct* product = nullptr;
  if (root) product = root;
  CATILinkableObject* itself = document;
  // With no object name the target is the whole document: its root product if it has one,
  // otherwise the document object. A name is compared with the root's part number first and only
  // then searched among the features, so the product wins when both match.
  if (_object.IsNull()) {
    object = product ? static_cast<CATBaseUnknown*>(product) : static_cast<CATBaseUnknown*>(itself);
  } else if (root && root->ref() && root->ref()->partNumber == _object) {
    object = product;
  } else {
    object = catmodel::findFeature(document, utf8(_object));
  }
  if (!object) return E_FAIL;
  object->AddRef();
  return S_OK;
}

CATBoolean CATModelDescription::IsChapterDescription() { return _kind == Chapter ? TRUE : FALSE; }

HRESULT CATModelDescription::GetChapter(CATICatalogChapter*& chapter) {
  chapter = nullptr;
  HRESULT hr;
  if (Faulted("GetChapter", hr)) return hr;
  CATDocument* document = _kind == Chapter ? targetDocument() : nullptr;
  if (!document) return E_FAIL;
  for (CATModelChapter* c : Access::data(document).chapters)
    if (c->GetChapterName() == _object) {
      chapter = c;
      chapter->AddRef();
      return S_OK;
    }
  return E_FAIL;
}

HRESULT CATModelDescription::GetDocumentName(CATUnicodeString& fileName) {
  fileName = CATUnicodeString();
  HRESULT hr;
  if (Faulted("GetDocumentName", hr)) return hr;
  if (!_chapter || !_chapter->document()) return E_FAIL;
  // Needs only the stored name, so it also works when the target is not loaded. A keywords
  // description succeeds with an empty name.
  if (_kind != Keywords) fileName = _target.IsNull() ? _chapter->document()->StorageName() : _target;
  return S_OK;
}

CATBoolean CATModelDescription::HasNoDocument() { return _kind == Keywords ? TRUE : FALSE; }

HRESULT CATModelDescription::SetObjectName(const CATUnicodeString& storageName) {
  HRESULT hr;
  if (Faulted("SetObjectName", hr)) return hr;
  // Only object descriptions can be redirected. Clearing the object name makes the description
  // point at the whole new document, because the old name belonged to the former target.
  if (_kind != Object || storageName.IsNull() || !_chapter || !_chapter->document()) return E_FAIL;
  _target = storageName;
  _object = CATUnicodeString();
  markDirty(_chapter->document());
  return S_OK;
}

// ---- The chapter factory -------------------------------------------------------------------

HRESULT CATModelContainer::GetRootChapter(CATICatalogChapter*& chapter) {
  chapter = nullptr;
  HRESULT hr;
  if (Faulted("GetRootChapter", hr)) return hr;
  if (!_document || Access::data(_document).chapters.empty()) return E_FAIL;
  // The root chapter is simply the first in the list, so the order in which chapters are read and
  // written must be kept.
  chapter = Access::data(_document).chapters.front();
  chapter->AddRef();
  return S_OK;
}

// ---- The lines ----------------------------------------------------------------------------

namespace catmodel {
namespace impl {

namespace {
// The position in this table is the kind number, for reading and writing alike, so its order must
// agree with the description kinds.
const char* const kKinds[] = {"object", "chapter", "keywords"};
}

// Returns 1 for a line it took, -1 with a reason for a malformed one, and 0 when the keyword is
// not a catalog one. The line must have at least one field.
int readCatalogLine(CATDocument* document, const std::vector<std::string>& f, std::string& reason) {
  DocumentData& d = Access::data(document);
  const std::string& key = f[0];
  const size_t n = f.size();
  if (key == "chapter") {
    if (n != 2 || f[1].empty()) {
      reason = "bad chapter";
      return -1;
    }
    d.chapters.push_back(new CATModelChapter(document, fromUtf8(f[1])));
    return 1;
  }
  if (key == "description") {
    // Field count and kind word are checked together: kind stays -1 if either is wrong, which also
    // blocks the chapter search, so one test below catches all errors. The word "chapter" gives
    // kind 1.
    int kind = -1;
    for (int k = 0; k < 3; ++k)
      if (n == 6 && f[3] == kKinds[k]) kind = k;
    CATModelChapter* chapter = nullptr;
    for (CATModelChapter* c : d.chapters)
      if (kind >= 0 && utf8(c->GetChapterName()) == f[1]) chapter = c;
    if (!chapter) {
      reason = "bad description";
      return -1;
    }
    chapter->add(fromUtf8(f[2]), kind, fromUtf8(f[4]), fromUtf8(f[5]));
    return 1;
  }
  return 0;
}

std::string writeCatalogLines(CATDocument* document) {
  std::string out;
  // All chapters are written before the first description, because the reader accepts a
  // description only if its chapter is already known.
  for (CATModelChapter* c : Access::data(document).chapters)
    out += formatLine({"chapter", utf8(c->GetChapterName())});
  for (CATModelChapter* c : Access::data(document).chapters)
    for (CATModelDescription* d : c->descriptions())
      out += formatLine({"description", utf8(c->GetChapterName()), utf8(d->name()), kKinds[d->kind()],
                         utf8(d->target()), utf8(d->objectName())});
  return out;
}

}  // namespace impl

// Returns the first match without adding a reference, unlike GetChapter, which adds one for its
// caller.
CATBaseUnknown* findChapter(CATDocument* document, const std::string& name) {
  if (!document) return nullptr;
  CATICatalogChapter* found = nullptr;
  for (CATModelChapter* c : Access::data(document).chapters)
    if (!found && utf8(c->GetChapterName()) == name) found = c;
  return found;
}

}  // namespace catmodel
