// Selection sets: the editors' current selection (CSO) and highlighted set
// (HSO), and sets made by commands; what changed is recorded for the tests.
#include <algorithm>

#include "CATCSO.h"
#include "CATHSO.h"
#include "CATPSO.h"
#include "CATPathElement.h"
#include "ModelImpl.h"

namespace catmodel {
namespace impl {

namespace {

// The vector is never deleted, so a set that changes while the program is ending can still be
// recorded.
std::vector<catmodel::SelectionEvent>& selectionRecords() {
  static auto* r = new std::vector<catmodel::SelectionEvent>;
  return *r;
}

// Tries the most telling name first: a document's display name, then the name of a feature that
// answers CATISpecObject, and last the class name. Null gives an empty string.
std::string elementName(CATBaseUnknown* element) {
  if (!element) return std::string();
  if (auto* d = dynamic_cast<CATDocument*>(element->GetImpl())) return utf8(d->DisplayName());
  void* answer = nullptr;
  if (SUCCEEDED(element->QueryInterface(IID_CATISpecObject, &answer)) && answer) {
    auto* spec = static_cast<CATISpecObject*>(answer);
    std::string name = utf8(spec->GetName());
    // QueryInterface gave a count with the interface; the name is already copied out.
    spec->Release();
    return name;
  }
  return element->IsA();
}

}  // namespace

// The path is turned into text at once, so the record stays readable after the path or its
// elements are gone.
void recordSelection(const char* set, const char* kind, CATPathElement* path, int flag) {
  selectionRecords().push_back(catmodel::SelectionEvent{set, kind, catmodel::describe(path), flag});
}

void clearSelectionRecords() { selectionRecords().clear(); }

std::string describeElement(CATBaseUnknown* element) { return elementName(element); }

}  // namespace impl

// Joins the element names from the first to the last, as in "Product1/Part1/Pad.1"; a null path
// gives an empty string.
std::string describe(CATPathElement* path) {
  std::string out;
  if (!path) return out;
  for (int i = 0; i < path->GetSize(); ++i) {
    if (i) out += "/";
    out += impl::describeElement((*path)[i]);
  }
  return out;
}

std::vector<SelectionEvent> selectionEvents() { return impl::selectionRecords(); }

}  // namespace catmodel

// ---- CATSO -----------------------------------------------------------------------------

CATImplementClass(CATSO, Implementation, CATBaseUnknown, CATNull);

CATSO::CATSO() = default;

CATSO::~CATSO() {
  for (CATPathElement* p : _paths) p->Release();
}

// Two paths are the same when they are one object, or when they have the same length and their
// elements are equal pairwise. Anything that is not a path gives -1, as does a path not in the
// set.
int CATSO::find(CATBaseUnknown* path) const {
  auto* p = path ? dynamic_cast<CATPathElement*>(path) : nullptr;
  if (!p) return -1;
  for (size_t i = 0; i < _paths.size(); ++i) {
    CATPathElement* q = _paths[i];
    if (q == p) return static_cast<int>(i);
    if (q->GetSize() != p->GetSize()) continue;
    bool same = true;
    for (int k = 0; k < p->GetSize() && same; ++k) same = (*q)[k]->IsEqual((*p)[k]) != 0;
    if (same) return static_cast<int>(i);
  }
  return -1;
}

HRESULT CATSO::AddElement(CATBaseUnknown* path, int flag) {
  auto* p = path ? dynamic_cast<CATPathElement*>(path) : nullptr;
  if (!p) return E_FAIL;
  // An equal path already in the set is kept instead of this one; no count is taken and no change
  // is recorded.
  if (find(p) >= 0) return S_FALSE;
  p->AddRef();
  _paths.push_back(p);
  changed("add", p, flag);
  return S_OK;
}

HRESULT CATSO::RemoveElement(CATBaseUnknown* path, int flag) {
  int i = find(path);
  if (i < 0) return E_FAIL;
  CATPathElement* p = _paths[static_cast<size_t>(i)];
  _paths.erase(_paths.begin() + i);
  // Keeps NextElement on the same path after the shift: with _next at 2, removing index 0 moves it
  // to 1. Removing a path at or after _next leaves it alone.
  if (_next > static_cast<size_t>(i)) --_next;
  changed("remove", p, flag);
  // Released only after changed() has described the path, since the set's count may be the last
  // one.
  p->Release();
  return S_OK;
}

void CATSO::Empty(int flag) {
  std::vector<CATPathElement*> old;
  // The set is already empty when the change is recorded and the paths are released, so neither
  // step meets a half-cleared list. The change is recorded even if there was nothing to remove.
  old.swap(_paths);
  _next = 0;
  changed("empty", nullptr, flag);
  for (CATPathElement* p : old) p->Release();
}

// The pointer is not counted for the caller; an index out of range gives null.
CATPathElement* CATSO::operator[](int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return _paths[static_cast<size_t>(index)];
}

int CATSO::IsPresent(CATBaseUnknown* path) const { return find(path) >= 0 ? 1 : 0; }

CATBaseUnknown* CATSO::NextElement() {
  // At the end the position stays where it is, so a path added later is the next one returned.
  if (_next >= _paths.size()) return nullptr;
  return _paths[_next++];
}

// ---- CSO, HSO --------------------------------------------------------------------------

CATImplementClass(CATCSO, Implementation, CATSO, CATNull);

CATCSO::CATCSO(CATFrmEditor* editor) : _editor(editor) {}

CATCSO::~CATCSO() = default;

HRESULT CATCSO::AddSO(CATSO* set, int flag) {
  if (!set) return E_FAIL;
  // A copy first: the set may be this one.
  std::vector<CATPathElement*> paths;
  for (int i = 0; i < set->GetSize(); ++i) paths.push_back((*set)[i]);
  // Paths already present are passed over without an error, and the result is S_OK either way.
  for (CATPathElement* path : paths) AddElement(path, flag);
  return S_OK;
}

// CATSO calls this for each change; the sets differ only in the name they record under.
void CATCSO::changed(const char* kind, CATPathElement* path, int flag) {
  catmodel::impl::recordSelection("CSO", kind, path, flag);
}

CATImplementClass(CATHSO, Implementation, CATSO, CATNull);

CATHSO::CATHSO(CATFrmEditor* editor) : _editor(editor) {}

CATHSO::~CATHSO() = default;

void CATHSO::changed(const char* kind, CATPathElement* path, int flag) {
  catmodel::impl::recordSelection("HSO", kind, path, flag);
}

CATImplementClass(CATPSO, Implementation, CATSO, CATNull);

CATPSO::CATPSO(CATFrmEditor* editor) : _editor(editor) {}

CATPSO::~CATPSO() = default;

void CATPSO::changed(const char* kind, CATPathElement* path, int flag) {
  catmodel::impl::recordSelection("PSO", kind, path, flag);
}

// Made on the first call and kept by the editor, so later calls return the same set; no count is
// added for the caller.
CATPSO* CATFrmEditor::GetPSO() {
  if (!_pso) _pso = new CATPSO(this);
  return _pso;
}

CATCSO* CATFrmEditor::GetCSO() {
  if (!_cso) _cso = new CATCSO(this);
  return _cso;
}

CATHSO* CATFrmEditor::GetHSO() {
  if (!_hso) _hso = new CATHSO(this);
  return _hso;
}
