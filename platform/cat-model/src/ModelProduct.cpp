// Products: references and the instances reached along paths below them.
#include <algorithm>
#include <cstddef>
#include <functional>

#include "CATErrorMacros.h"
#include "CATPrsWorkModeServices.h"
#include "ModelImpl.h"

using namespace catmodel::impl;

namespace catmodel {
namespace impl {

namespace {

// Inlined where a path is walked: each step of nearly every call on a product asks them.
inline CATAsmProduct* rootIn(CATDocument* document) {
  // The root is the first entry of references, and it counts as one only while hasRoot is set. A
  // document that still lists references but has hasRoot false therefore answers null, and so does
  // a null document.
  if (!document) return nullptr;
  DocumentData& d = Access::data(document);
  return d.hasRoot && !d.references.empty() ? d.references.front() : nullptr;
}

// A component's reference, searched among its document's by id. Kept out of
// the walk, which then holds fewer registers for the steps most paths take.
[[gnu::noinline]] ReferenceData* componentReference(const InstanceRecord& record) {
  // A component's reference lives in the same document as its father, so the search covers the
  // father's document and ignores record.target. Null comes back when the father has no document
  // or no reference there carries the id.
  CATDocument* document = record.father ? record.father->document : nullptr;
  if (!document) return nullptr;
  for (CATAsmProduct* r : Access::data(document).references)
    if (r->ref()->id == record.targetRef) return r->ref();
  return nullptr;
}

inline ReferenceData* referenceIn(const InstanceRecord& record) {
  // A component is answered whatever its mode. Other records need mode 1 or higher as well as a
  // target: with mode 0 and a target still set, the answer is null, and callers fall back on the
  // data copied onto the record.
  if (record.isComponent()) return componentReference(record);
  if (record.mode < 1 || !record.target) return nullptr;
  CATAsmProduct* root = rootIn(record.target);
  return root ? root->ref() : nullptr;
}

}  // namespace

CATAsmProduct* rootOf(CATDocument* document) { return rootIn(document); }

ReferenceData* referenceOf(const InstanceRecord& record) { return referenceIn(record); }

CATAsmProduct* referenceObject(const ReferenceData* data) { return data ? data->self : nullptr; }

// Components are the same when their fathers share a document and the ids agree. For the rest,
// equal target pointers settle it at once. Otherwise storage names are compared, so a record whose
// target is stored as X matches one without a target whose targetPath is X.
bool sameReference(const InstanceRecord& a, const InstanceRecord& b) {
  if (a.isComponent() != b.isComponent()) return false;
  if (a.isComponent())
    return a.father && b.father && a.father->document == b.father->document && a.targetRef == b.targetRef;
  if (a.target && a.target == b.target) return true;
  const CATUnicodeString pa = a.target ? a.target->StorageName() : a.targetPath;
  const CATUnicodeString pb = b.target ? b.target->StorageName() : b.targetPath;
  return pa == pb;
}

// Whether anything in the first document refers to the second, by pointer or by storage name.
// Shape files, their caches, instance targets and visualisation files all count, so a link to a
// document that is not bound yet is found through its path. linksTo has the last word when none of
// these match.
bool pointsTo(CATDocument* document, CATDocument* other) {
  if (!document || !other) return false;
  const CATUnicodeString& name = Access::data(other).storage;
  for (CATAsmProduct* reference : Access::data(document).references) {
    ReferenceData* r = reference->ref();
    if (!r) continue;
    for (const Rep& rep : r->reps)
      if (rep.path == name || rep.cache == name) return true;
    for (const auto& rec : r->instances) {
      if (!rec->isComponent() && (rec->target == other || rec->targetPath == name)) return true;
      if (rec->cgrPath == name) return true;
    }
  }
  return linksTo(document, name);
}

}  // namespace impl
}  // namespace catmodel

namespace {

// Finds the product behind an interface pointer, or null when the object is null or its
// implementation is not a product. Callers go on to use private members of the result, so each of
// them must test for null first.
CATAsmProduct* productOf(CATBaseUnknown* object) {
  CATBaseUnknown* impl = object ? object->GetImpl() : nullptr;
  if (!impl) return nullptr;
  // The cast depends only on the object's dynamic type, which its table names:
  // the last one's answer is kept, as navigation asks it at every step.
  struct LastCast {
    const void* table = nullptr;
    std::ptrdiff_t offset = 0;
    bool found = false;
  };
  thread_local LastCast last;
  const void* table = *reinterpret_cast<const void* const*>(impl);
  char* at = reinterpret_cast<char*>(impl);
  // Objects of one dynamic type share a table and place the product base at the same distance. If
  // the cast moved the pointer by 16 bytes, the next object with that table is answered by adding
  // 16. A failed cast is kept as well, through found, so repeated questions about a foreign type
  // stay cheap.
  if (table != last.table) {
    CATAsmProduct* product = dynamic_cast<CATAsmProduct*>(impl);
    last = LastCast{table, product ? reinterpret_cast<char*>(product) - at : 0, product != nullptr};
    return product;
  }
  return last.found ? reinterpret_cast<CATAsmProduct*>(at + last.offset) : nullptr;
}

// A part's root product has a shape of its own, the master, which is the part document itself and
// does not appear in reps. The shape methods ask this to decide whether to add that name or path.
bool isPartRoot(const ReferenceData* r) {
  if (!r || !r->document) return false;
  DocumentData& d = Access::data(r->document);
  return d.type == "CATPart" && rootOf(r->document) == r->self;
}

// Whether the records from `start` on form a path that starts at reference `from`.
bool pathFrom(ReferenceData* from, const std::vector<InstanceRecord*>& path, size_t start) {
  // Each record must belong to the reference reached through the one before it. The last record's
  // own reference is not looked up, so a path may end on an instance that is not loaded. A start
  // at or past the end gives false, so an empty path never fits.
  ReferenceData* current = from;
  for (size_t i = start; i < path.size(); ++i) {
    if (!current || path[i]->father != current) return false;
    if (i + 1 < path.size()) current = referenceOf(*path[i]);
  }
  return start < path.size();
}

// Multiplies the placements from the outermost inwards, starting at identity. For records A, B, C,
// a start of 0 gives A*B*C and a start of 1 gives B*C, which is C's position as seen from the
// reference holding B. The order matters, as these products do not commute.
CATMathTransformation compose(const std::vector<InstanceRecord*>& records, size_t from) {
  CATMathTransformation t;
  for (size_t i = from; i < records.size(); ++i) t = t * CATMathTransformation(records[i]->placement);
  return t;
}

// Bounds the recursion of FindInstance and GetAllChildren, which would otherwise not end on a
// reference that contains itself through its instances. Depth starts at 0 and 64 is still walked,
// so instances are reached down to 65 levels.
const int kMaxDepth = 64;

}  // namespace

CATImplementClass(CATAsmProduct, Implementation, CATBaseUnknown, ASMPRODUCT);

// A product that owns a ReferenceData is a reference. The ones made in makeBelow have none and are
// known by their root and path, so a test of _ref tells the two kinds apart all through this
// class.
CATAsmProduct::CATAsmProduct(CATDocument* document) : _ref(new ReferenceData) {
  _ref->document = document;
  _ref->self = this;
}

CATAsmProduct::~CATAsmProduct() { detach(); }

void CATAsmProduct::detach() {
  // Moving the counter first makes the answers kept by childObject and FindInstance out of date
  // before the objects they point to are let go.
  ++bindingChanges();
  if (_ref) {
    decltype(_paths) paths;
    // The map is emptied by the swap before anything is released, so code reached from a Release
    // finds no half-cleared entries in _paths. An occurrence that a caller still holds survives,
    // but with its root, path and parent cleared it no longer resolves.
    paths.swap(_paths);
    for (auto& p : paths) {
      p.second->_root = nullptr;
      p.second->_path.clear();
      p.second->_records.clear();
      p.second->_up = nullptr;
      p.second->Release();
    }
    _ref->instances.clear();
    // linksChanged needs the document, so it is called before the pointer is cleared below. Once
    // document is null, resolve and ownerDocument treat this product as gone.
    linksChanged(_ref->document);
    if (_ref->publisher) {
      _ref->publisher->detach();
      _ref->publisher->Release();
      _ref->publisher = nullptr;
    }
    _ref->document = nullptr;
  } else {
    _root = nullptr;
    _path.clear();
    _records.clear();
    _up = nullptr;
  }
}

// Goes down one record at a time from the root, making the objects in between as needed. An empty
// path gives the root itself, and a null on the way ends the walk with null.
CATAsmProduct* CATAsmProduct::occurrence(CATAsmProduct* root,
                                         const std::vector<std::shared_ptr<InstanceRecord>>& path) {
  CATAsmProduct* p = root;
  for (size_t i = 0; p && i < path.size(); ++i) p = p->below(path[i]);
  return p;
}

// The same record below the same object gives the same product again, so callers may compare
// products by pointer.
CATAsmProduct* CATAsmProduct::below(const std::shared_ptr<InstanceRecord>& record) {
  if (CATAsmProduct* p = madeBelow(record->id)) return p;
  return makeBelow(record.get(), record);
}

// All occurrences are kept in the root's map, whatever their depth, under the parent object and
// the record id. An occurrence therefore looks in its root's map, and one that was cut from its
// root finds nothing.
CATAsmProduct* CATAsmProduct::madeBelow(uint64_t id) {
  CATAsmProduct* root = _ref ? this : _root;
  if (!root) return nullptr;
  // Paths whose records are gone are dropped first (only a record gone since
  // the last look can have made one stale). Dropping one touches no record.
  if (root->_pathsCheckedAt != goneRecords()) {
    root->_pathsCheckedAt = goneRecords();
    for (auto it = root->_paths.begin(); it != root->_paths.end();) {
      bool stale = false;
      // One expired record anywhere along the path makes it stale. Paths below a stale one begin
      // with the same records, so they go in the same sweep and no key is left holding the address
      // of a dropped parent.
      for (const auto& w : it->second->_path) stale = stale || w.expired();
      if (stale) {
        it->second->_root = nullptr;
        it->second->_path.clear();
        it->second->_records.clear();
        it->second->_up = nullptr;
        it->second->Release();
        it = root->_paths.erase(it);
      } else {
        ++it;
      }
    }
  }
  auto it = root->_paths.find(PathKey{this, id});
  return it == root->_paths.end() ? nullptr : it->second;
}

// Expects madeBelow to have been asked first: the assignment into the map would replace an
// existing entry without releasing it. The map takes over the count the new object starts with,
// and the sweep in madeBelow or detach gives it back.
CATAsmProduct* CATAsmProduct::makeBelow(InstanceRecord* record, const std::weak_ptr<InstanceRecord>& held) {
  CATAsmProduct* root = _ref ? this : _root;
  if (!root) return nullptr;
  auto* p = new CATAsmProduct;
  p->_root = root;
  p->_up = this;
  // _path and _records run in parallel, one entry per level. The weak pointers tell whether a
  // record is still alive and the raw ones are what the walks read, so a change to one list must
  // be made to the other.
  p->_path.reserve(_path.size() + 1);
  p->_path.assign(_path.begin(), _path.end());
  p->_path.push_back(held);
  p->_records.reserve(_path.size() + 1);
  p->_records.assign(_records.begin(), _records.end());
  p->_records.push_back(record);
  root->_paths[PathKey{this, record->id}] = p;
  return p;
}

// Fills the list with the records from the root down to this instance. A reference succeeds with
// an empty list, which compose turns into identity. After a failure the list may hold the first
// few records, so it must not be used then.
bool CATAsmProduct::resolve(std::vector<InstanceRecord*>& records) const {
  records.clear();
  if (_ref) return _ref->document != nullptr;
  if (!_root || !_root->_ref || !_root->_ref->document || _path.empty()) return false;
  records.reserve(_path.size());
  ReferenceData* current = _root->_ref.get();
  for (size_t i = 0; i < _path.size(); ++i) {
    std::shared_ptr<InstanceRecord> r = _path[i].lock();
    // A living record is not enough. After ReplaceProduct on an instance, the records below it may
    // still exist in the old reference, but their father is no longer the reference reached here,
    // and the path must fail.
    if (!r || r->father != current) return false;
    records.push_back(r.get());
    if (i + 1 < _path.size()) {
      current = referenceOf(*r);
      if (!current) return false;
    }
  }
  return true;
}

// A reference that resolves leaves last null, so callers have to test _ref before they read it.
bool CATAsmProduct::resolves(InstanceRecord*& last) const {
  last = nullptr;
  if (_ref) return _ref->document != nullptr;
  last = resolvedLast();
  return last != nullptr;
}

void CATAsmProduct::resolveAgain() const {
  // The outcome is stored with both counters so that its age can be judged later. A failed walk is
  // stored too, as null, together with a null reference.
  _resolved = walkRecords();
  _resolvedReference = _resolved ? referenceIn(*_resolved) : nullptr;
  _resolvedGone = goneRecords();
  _resolvedBindings = bindingChanges();
}

// What resolve checks, without the list.
InstanceRecord* CATAsmProduct::walkRecords() const {
  // Reads _root without a test, so it must be called on an occurrence that still has its root.
  if (!_root->_ref || !_root->_ref->document || _path.empty()) return nullptr;
  const uint64_t gone = goneRecords();
  // The loop below dereferences raw pointers, so this check has to come first. It is repeated only
  // after some record has gone since the last success. _aliveAt moves on success alone, so a path
  // with an expired record is checked again at each call.
  if (_aliveAt != gone) {
    for (const auto& w : _path)
      if (w.expired()) return nullptr;
    _aliveAt = gone;
  }
  ReferenceData* current = _root->_ref.get();
  InstanceRecord* last = nullptr;
  for (size_t i = 0; i < _path.size(); ++i) {
    InstanceRecord* r = _records[i];
    if (r->father != current) return nullptr;
    last = r;
    if (i + 1 < _path.size()) {
      current = referenceIn(*r);
      if (!current) return nullptr;
    }
  }
  return last;
}

// For an instance this is the document that holds the instance, through its father, and not the
// one the instance points to. An instance of a part in an assembly answers with the assembly's
// document.
CATDocument* CATAsmProduct::ownerDocument() const {
  if (_ref) return _ref->document;
  InstanceRecord* r = lastRecord();
  return r ? r->father->document : nullptr;
}

CATUnicodeString CATAsmProduct::instanceName() const {
  if (_ref) return _ref->name.IsNull() ? _ref->partNumber : _ref->name;
  InstanceRecord* r = lastRecord();
  return r ? r->name : CATUnicodeString();
}

std::vector<CATAsmProduct*> CATAsmProduct::childObjects() const {
  std::vector<CATAsmProduct*> children;
  ReferenceData* r = currentReference();
  if (!r) return children;
  auto* self = const_cast<CATAsmProduct*>(this);
  // The list is copied so that the loop does not depend on the reference's own vector, and the
  // shared pointers keep the records alive while their products are made.
  std::vector<std::shared_ptr<InstanceRecord>> instances = r->instances;
  children.reserve(instances.size());
  for (const auto& instance : instances) children.push_back(self->below(instance));
  return children;
}

CATAsmProduct* CATAsmProduct::childObject(size_t index) const {
  // A walk by position asks each child more than once: the objects found hold
  // while no record went and none was bound anew (an instance added or removed
  // moves the binding counter), and the root keeps them.
  if (_childrenGone != goneRecords() || _childrenBindings != bindingChanges()) {
    _children.clear();
    _childrenGone = goneRecords();
    _childrenBindings = bindingChanges();
  } else if (index < _children.size() && _children[index]) {
    return _children[index];
  }
  ReferenceData* r = currentReference();
  if (!r || index >= r->instances.size()) return nullptr;
  CATAsmProduct* child = const_cast<CATAsmProduct*>(this)->below(r->instances[index]);
  if (child) {
    // Sized for all instances at once, so a walk from first to last grows the list a single time.
    // The pointers kept here carry no count of their own; the root's map holds them.
    if (_children.size() <= index) _children.resize(r->instances.size());
    _children[index] = child;
  }
  return child;
}

// Adds an instance of the target's root product to the current reference, so it shows up in every
// place that reference is used. The record belongs to the reference's list; the pointer returned
// is for immediate use and carries no ownership.
InstanceRecord* CATAsmProduct::addInstance(CATDocument* target) {
  ReferenceData* r = currentReference();
  CATAsmProduct* targetRoot = rootOf(target);
  if (!r || !targetRoot) return nullptr;
  const CATUnicodeString number = targetRoot->ref()->partNumber;
  CATUnicodeString name;
  // Takes the lowest free number among the siblings: with Bolt.1 and Bolt.3 present, the new
  // instance is Bolt.2. The search ends because the list of siblings is finite.
  for (int k = 1;; ++k) {
    CATUnicodeString n;
    n.BuildFromNum(k);
    name = number + "." + n;
    bool used = false;
    for (const auto& i : r->instances) used = used || i->name == name;
    if (!used) break;
  }
  auto record = std::make_shared<InstanceRecord>();
  record->id = newRecordId();
  record->father = r;
  record->name = name;
  record->targetPath = target->StorageName();
  record->target = target;
  // This copy lets GetPartNumber answer when the record has no reachable reference.
  record->partNumber = number;
  r->instances.push_back(record);
  ++bindingChanges();
  markDirty(r->document);
  linksChanged(r->document);
  return record.get();
}

// ---- Shape representations -----------------------------------------------------------

bool CATAsmProduct::shapeNames(std::vector<CATUnicodeString>& names) const {
  names.clear();
  if (ReferenceData* r = currentReference()) {
    if (isPartRoot(r)) names.push_back(r->masterName);
    for (const Rep& rep : r->reps) names.push_back(rep.name);
    return true;
  }
  InstanceRecord* record = lastRecord();
  if (!record || record->isComponent() || record->mode >= 1) return false;
  names.push_back(CATUnicodeString());
  for (const Rep& rep : record->visuReps) names.push_back(rep.name);
  return true;
}

// Path receives the file a representation stands for, and loadedPath the file to look for in the
// session, which is the cache when there is one. The two agree for a part's master and for a
// visualisation file.
bool CATAsmProduct::shapePath(const CATUnicodeString& name, CATUnicodeString& path,
                              CATUnicodeString* loadedPath) const {
  CATUnicodeString loaded;
  bool found = false;
  if (ReferenceData* r = currentReference()) {
    // The master name is tried first, so a representation with the same name is not reached. In
    // the loops below, found makes the first match win.
    if (isPartRoot(r) && name == r->masterName) {
      path = loaded = r->document->StorageName();
      found = true;
    }
    for (const Rep& rep : r->reps)
      if (!found && rep.name == name) {
        path = rep.path;
        loaded = rep.cache.IsNull() ? rep.path : rep.cache;
        found = true;
      }
  } else if (InstanceRecord* record = lastRecord()) {
    if (!record->isComponent() && record->mode < 1) {
      // The empty name stands for the visualisation file, as shapeNames lists it. Without such a
      // file the search goes on through the copied representations.
      if (name.IsNull()) {
        path = loaded = record->cgrPath;
        found = !path.IsNull();
      }
      for (const Rep& rep : record->visuReps)
        if (!found && rep.name == name) {
          path = rep.path;
          loaded = rep.cache.IsNull() ? rep.path : rep.cache;
          found = true;
        }
    }
  }
  if (found && loadedPath) *loadedPath = loaded;
  return found;
}

// Chooses in a fixed order: the part document for a part's root, then the representation named as
// default, then the first one. An instance below mode 1 that is no component gives its
// visualisation file. The result is empty when none of these exists.
CATUnicodeString CATAsmProduct::masterPath() const {
  if (ReferenceData* r = currentReference()) {
    if (isPartRoot(r)) return r->document->StorageName();
    for (const Rep& rep : r->reps)
      if (rep.name == r->defaultRep) return rep.path;
    return r->reps.empty() ? CATUnicodeString() : r->reps.front().path;
  }
  InstanceRecord* record = lastRecord();
  if (record && !record->isComponent() && record->mode < 1) return record->cgrPath;
  return CATUnicodeString();
}

// ---- CATIProduct: structure -----------------------------------------------------------

CATIProduct_var CATAsmProduct::GetReferenceProduct() {
  CATAsmProduct* r = referenceObject(currentReference());
  return CATIProduct_var(r ? static_cast<CATIProduct*>(r) : nullptr);
}

CATIProduct_var CATAsmProduct::GetFatherProduct() {
  // _up may still be set on a path that no longer resolves, so the path is checked before the
  // parent is handed out.
  if (!resolvedLast()) return CATIProduct_var();
  return CATIProduct_var(static_cast<CATIProduct*>(_up));
}

int CATAsmProduct::IsReference() { return _ref ? 1 : 0; }

CATIProduct_var CATAsmProduct::FindInstance(const CATIProduct_var& context) {
  CATAsmProduct* ctx = productOf(context.get());
  if (!ctx) return CATIProduct_var();
  // A build asks the same context for the same instance several times over:
  // the answer holds while no record went and none was bound anew (a context
  // that goes moves the binding counter, and its root holds the answer).
  if (_found && _foundIn == ctx && _foundGone == goneRecords() && _foundBindings == bindingChanges())
    return CATIProduct_var(static_cast<CATIProduct*>(_found));
  ReferenceData* from = ctx->currentReference();
  if (!from) return CATIProduct_var();
  if (!_ref) {
    if (!resolvedLast()) return CATIProduct_var();
    // The longest end of this path that starts at the context, below the context.
    for (size_t start = 0; start < _records.size(); ++start) {
      if (!pathFrom(from, _records, start)) continue;
      CATAsmProduct* p = ctx;
      for (size_t i = start; p && i < _records.size(); ++i) {
        // An existing product is looked for before one is made, because makeBelow overwrites the
        // map entry. The weak pointers of this path are passed on, so the new path watches the
        // same records.
        CATAsmProduct* next = p->madeBelow(_records[i]->id);
        p = next ? next : p->makeBelow(_records[i], _path[i]);
      }
      if (p) {
        // The answer is kept without a count, together with the context and the counters it holds
        // for. Results of the depth-first search further down are not kept and are worked out
        // again at each call.
        _foundIn = ctx;
        _found = p;
        _foundGone = goneRecords();
        _foundBindings = bindingChanges();
      }
      return CATIProduct_var(static_cast<CATIProduct*>(p));
    }
  } else if (!_ref->document) {
    return CATIProduct_var();
  }
  // Otherwise the first instance below the context, depth first, that ends with
  // this path (an instance) or stands for this reference.
  std::vector<std::shared_ptr<InstanceRecord>> found;
  std::vector<std::shared_ptr<InstanceRecord>> path;
  const std::vector<InstanceRecord*>& mine = _records;
  // Path works as a stack: an instance is pushed before it is tested and popped when nothing below
  // it fits. On a match the calls unwind at once with true.
  std::function<bool(ReferenceData*, int)> walk = [&](ReferenceData* r, int depth) {
    if (!r || depth > kMaxDepth) return false;
    for (const auto& instance : r->instances) {
      path.push_back(instance);
      bool match;
      if (_ref) {
        // _ref is not null here, so an instance without a reachable reference cannot match. The
        // search for a reference thus passes over instances below mode 1 that are no components.
        match = referenceOf(*instance) == _ref.get();
      } else {
        // Compares the end of the current path with this one, record by record. With B, C as this
        // path, X, B, C matches and B, X, C does not. The length test must stay in front, since
        // stepping back further than the path is long is undefined.
        match = path.size() >= mine.size() &&
                std::equal(
                    mine.begin(), mine.end(), path.end() - static_cast<long>(mine.size()),
                    [](InstanceRecord* a, const std::shared_ptr<InstanceRecord>& b) { return a == b.get(); });
      }
      if (match || walk(referenceOf(*instance), depth + 1)) {
        if (match) found = path;
        return true;
      }
      path.pop_back();
    }
    return false;
  };
  if (!walk(from, 0)) return CATIProduct_var();
  CATAsmProduct* p = ctx;
  for (size_t i = 0; p && i < found.size(); ++i) p = p->below(found[i]);
  return CATIProduct_var(static_cast<CATIProduct*>(p));
}

// The ghost children are added to the count alone. GetChildren goes by the instances of the
// reference, so its list can differ in length from this number, and callers should not index the
// list by the count.
int CATAsmProduct::GetChildrenCount() {
  ReferenceData* r = currentReference();
  int count = r ? static_cast<int>(r->instances.size()) : 0;
  // A ghost link: the father's document still counts children the reference dropped.
  if (InstanceRecord* record = lastRecord()) count += record->ghostChildren;
  return count;
}

CATListValCATBaseUnknown_var* CATAsmProduct::GetChildren(const char* interfaceName) {
  if (Faulted("GetChildren")) return nullptr;
  auto* list = new CATListValCATBaseUnknown_var;
  for (CATAsmProduct* child : childObjects()) {
    void* answer = nullptr;
    if (interfaceName && FAILED(child->QueryInterface(interfaceName, &answer))) continue;
    // A successful query added a count to the child, and it was asked just to see whether the
    // interface is there, so the count is given back. The list keeps its own hold through the
    // handle. The caller has to delete the list.
    if (answer) child->Release();
    list->Append(CATBaseUnknown_var(static_cast<CATIProduct*>(child)));
  }
  return list;
}

CATListValCATBaseUnknown_var* CATAsmProduct::GetAllChildren(const char* interfaceName) {
  if (Faulted("GetAllChildren")) return nullptr;
  auto* list = new CATListValCATBaseUnknown_var;
  std::function<void(CATAsmProduct*, int)> walk = [&](CATAsmProduct* p, int depth) {
    if (depth > kMaxDepth) return;
    for (CATAsmProduct* child : p->childObjects()) {
      void* answer = nullptr;
      bool answers = !interfaceName || SUCCEEDED(child->QueryInterface(interfaceName, &answer));
      if (answer) child->Release();
      // A child that lacks the interface is left out of the list but still descended into, so
      // matching products below it are found. Parents come before their children.
      if (answers) list->Append(CATBaseUnknown_var(static_cast<CATIProduct*>(child)));
      walk(child, depth + 1);
    }
  };
  walk(this, 0);
  return list;
}

HRESULT CATAsmProduct::RemoveProduct(const CATIProduct_var& child) {
  HRESULT hr;
  if (Faulted("RemoveProduct", hr)) return hr;
  ReferenceData* r = currentReference();
  CATAsmProduct* c = productOf(child.get());
  InstanceRecord* record = c ? c->lastRecord() : nullptr;
  // Only a direct child may be removed, which the father test ensures. A child reached through
  // another occurrence of the same reference passes as well, since both share the record.
  if (!r || !record || record->father != r) return E_FAIL;
  auto it = std::find_if(r->instances.begin(), r->instances.end(),
                         [&](const std::shared_ptr<InstanceRecord>& i) { return i.get() == record; });
  // The record may be freed by this erase, so it must not be read afterwards. Occurrences that ran
  // through it are then dropped by madeBelow's sweep.
  r->instances.erase(it);
  ++bindingChanges();
  markDirty(r->document);
  linksChanged(r->document);
  sync();
  return S_OK;
}

HRESULT CATAsmProduct::ReplaceProduct(const CATIProduct_var& child, const CATIProduct_var& reference) {
  HRESULT hr;
  if (Faulted("ReplaceProduct", hr)) return hr;
  ReferenceData* r = currentReference();
  CATAsmProduct* c = productOf(child.get());
  CATAsmProduct* newRef = productOf(reference.get());
  InstanceRecord* record = c ? c->lastRecord() : nullptr;
  ReferenceData* target = newRef ? newRef->currentReference() : nullptr;
  // The replacement has to be the root product of its document. A component or an instance is
  // refused, because the record is bound by document from here on.
  if (!r || !record || record->father != r || !target || !target->document ||
      rootOf(target->document) != newRef)
    return E_FAIL;
  // The record itself stays, so the child's object, instance name and placement remain in use.
  // Paths that ran below it fail the father check once the reference differs. The counter moves
  // before sync, so nothing kept for the old binding is reused there.
  record->targetPath = target->document->StorageName();
  record->targetRef.clear();
  record->target = target->document;
  record->partNumber = target->partNumber;
  ++bindingChanges();
  markDirty(r->document);
  linksChanged(r->document);
  sync();
  return S_OK;
}

// ---- CATIProduct: names -----------------------------------------------------------------

HRESULT CATAsmProduct::GetPrdInstanceName(CATUnicodeString& name) {
  HRESULT hr;
  if (Faulted("GetPrdInstanceName", hr)) return hr;
  InstanceRecord* last = nullptr;
  if (!resolves(last)) return E_FAIL;
  name = instanceName();
  return S_OK;
}

HRESULT CATAsmProduct::SetPrdInstanceName(const CATUnicodeString& name) {
  HRESULT hr;
  if (Faulted("SetPrdInstanceName", hr)) return hr;
  if (name.IsNull()) return E_FAIL;
  if (_ref) {
    if (!_ref->document) return E_FAIL;
    _ref->name = name;
    markDirty(_ref->document);
    return S_OK;
  }
  InstanceRecord* record = lastRecord();
  if (!record) return E_FAIL;
  // Setting the present name again succeeds without marking the document dirty.
  if (record->name == name) return S_OK;
  // Names are unique among the instances of one father, and a clash is refused without a change. A
  // reference's own name, handled above, has no such rule.
  for (const auto& sibling : record->father->instances)
    if (sibling.get() != record && sibling->name == name) return E_FAIL;
  record->name = name;
  markDirty(record->father->document);
  return S_OK;
}

CATUnicodeString CATAsmProduct::GetPartNumber() {
  if (ReferenceData* r = currentReference()) return r->partNumber;
  InstanceRecord* record = lastRecord();
  return record ? record->partNumber : CATUnicodeString();
}

HRESULT CATAsmProduct::SetPartNumber(const CATUnicodeString& partNumber) {
  HRESULT hr;
  if (Faulted("SetPartNumber", hr)) return hr;
  ReferenceData* r = currentReference();
  if (!r || partNumber.IsNull()) return E_FAIL;
  // Changes the reference alone. The copies on instance records are renewed in SetWorkMode, and
  // the names of existing instances stay as they are.
  r->partNumber = partNumber;
  markDirty(r->document);
  return S_OK;
}

// ---- CATIProduct: shape representations --------------------------------------------

int CATAsmProduct::AddShapeRepresentation(const CATUnicodeString& type, const CATUnicodeString& file,
                                          const CATUnicodeString& name) {
  // Returns 1 when the representation was added and 0 for every refusal: a fault, no reachable
  // reference, an empty file, or a name that is empty or taken.
  if (Faulted("AddShapeRepresentation")) return 0;
  ReferenceData* r = currentReference();
  std::vector<CATUnicodeString> names;
  if (!r || file.IsNull() || !shapeNames(names)) return 0;
  CATUnicodeString shown = name;
  if (shown.IsNull()) {
    // The host's own name: the file's, without folder and extension.
    std::string base = file.CastToCharPtr();
    // Both kinds of slash end a folder, and only the last dot counts: C:\parts\bolt.v2.cgr becomes
    // bolt.v2. A dot in first place is kept, so .cgr does not turn into an empty name.
    const size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos) base.erase(0, slash + 1);
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    shown = base.c_str();
  }
  // The names come from shapeNames, so a part's master name is taken too. A second entry of that
  // name could not be reached, as shapePath stops at the first.
  if (shown.IsNull() || std::find(names.begin(), names.end(), shown) != names.end()) return 0;
  r->reps.push_back(Rep{shown, type, file, CATUnicodeString()});
  markDirty(r->document);
  linksChanged(r->document);
  sync();
  return 1;
}

int CATAsmProduct::AddShapeRepresentation(CATILinkableObject* representation, const CATUnicodeString& name) {
  CATDocument* document = representation ? representation->GetDocument() : nullptr;
  if (!document) return 0;
  return AddShapeRepresentation(document->IsA(), document->StorageName(), name);
}

HRESULT CATAsmProduct::RemoveShapeRep(const CATUnicodeString& name) {
  HRESULT hr;
  if (Faulted("RemoveShapeRep", hr)) return hr;
  ReferenceData* r = currentReference();
  if (!r) return E_FAIL;
  // Looks through reps alone, so asking for a part's master name does not remove the part's own
  // shape.
  auto it = std::find_if(r->reps.begin(), r->reps.end(), [&](const Rep& rep) { return rep.name == name; });
  if (it == r->reps.end()) return E_FAIL;
  r->reps.erase(it);
  markDirty(r->document);
  linksChanged(r->document);
  sync();
  return S_OK;
}

HRESULT CATAsmProduct::GetShapeRep(CATILinkableObject*& representation, const CATUnicodeString& name) {
  representation = nullptr;
  HRESULT hr;
  if (Faulted("GetShapeRep", hr)) return hr;
  CATUnicodeString path, loaded;
  // The session is searched by the loaded path, so a representation with a cache is found through
  // its cache file. On success the query leaves a count that the caller must release.
  if (!shapePath(name, path, &loaded)) return E_FAIL;
  CATDocument* document = findLoaded(loaded);
  if (!document) return E_FAIL;
  return document->QueryInterface(IID_CATILinkableObject, reinterpret_cast<void**>(&representation));
}

HRESULT CATAsmProduct::GetAllShapesNames(CATListValCATUnicodeString*& names, int all) {
  names = nullptr;
  HRESULT hr;
  if (Faulted("GetAllShapesNames", hr)) return hr;
  // Asked for every instance of a build: the names pass through one room.
  thread_local std::vector<CATUnicodeString> found;
  const bool shown = shapeNames(found);
  if (shown) {
    names = new CATListValCATUnicodeString(static_cast<int>(found.size()));
    for (const CATUnicodeString& n : found) names->Append(n);
  }
  found.clear();
  return shown ? S_OK : E_FAIL;
}

HRESULT CATAsmProduct::GetDefaultShapeName(CATUnicodeString& name, int flag) {
  HRESULT hr;
  if (Faulted("GetDefaultShapeName", hr)) return hr;
  ReferenceData* r = currentReference();
  if (!r) return E_FAIL;
  // A name set through SetDefaultRep comes first, and a part's root falls back to its master.
  // Another product without a set default fails.
  if (!r->defaultRep.IsNull()) {
    name = r->defaultRep;
    return S_OK;
  }
  if (isPartRoot(r)) {
    name = r->masterName;
    return S_OK;
  }
  return E_FAIL;
}

HRESULT CATAsmProduct::SetDefaultRep(const CATUnicodeString& name) {
  HRESULT hr;
  if (Faulted("SetDefaultRep", hr)) return hr;
  ReferenceData* r = currentReference();
  if (!r) return E_FAIL;
  const bool known =
      std::any_of(r->reps.begin(), r->reps.end(), [&](const Rep& rep) { return rep.name == name; });
  if (!known && !(isPartRoot(r) && name == r->masterName)) return E_FAIL;
  r->defaultRep = name;
  markDirty(r->document);
  sync();
  return S_OK;
}

// ---- CATIProductInSession -------------------------------------------------------------

HRESULT CATAsmProduct::GetActiveShapeName(CATUnicodeString& name) {
  HRESULT hr;
  if (Faulted("GetActiveShapeName", hr)) return hr;
  InstanceRecord* last = nullptr;
  if (!resolves(last)) return E_FAIL;
  // The active shape belongs to an instance, so a reference succeeds with an empty name.
  name = _ref ? CATUnicodeString() : last->activeShape;
  return S_OK;
}

HRESULT CATAsmProduct::SetActiveShapeRep(const CATUnicodeString& name, int allInstances) {
  HRESULT hr;
  if (Faulted("SetActiveShapeRep", hr)) return hr;
  std::vector<CATUnicodeString> names;
  if (!shapeNames(names)) return E_FAIL;
  // An empty name passes this test and clears the active shape, even where shapeNames does not
  // list it.
  if (!name.IsNull() && std::find(names.begin(), names.end(), name) == names.end()) return E_FAIL;
  InstanceRecord* mine = lastRecord();
  if (!_ref && !allInstances) {
    mine->activeShape = name;
  } else if (session()) {
    for (CATDocument* d : Access::data(session()).documents)
      for (CATAsmProduct* reference : Access::data(d).references)
        if (ReferenceData* r = reference->ref())
          for (const auto& record : r->instances) {
            // For a reference, the instances that currently reach it are changed, and allInstances
            // makes no difference. For an instance, sameReference is used, which also matches by
            // path and so includes instances that are not loaded. No document is marked dirty for
            // this.
            bool same = _ref ? referenceOf(*record) == _ref.get() : sameReference(*record, *mine);
            if (same) record->activeShape = name;
          }
  }
  sync();
  return S_OK;
}

HRESULT CATAsmProduct::GetDefaultShapeRep(CATILinkableObject*& representation) {
  representation = nullptr;
  HRESULT hr;
  if (Faulted("GetDefaultShapeRep", hr)) return hr;
  ReferenceData* r = currentReference();
  if (!r) return E_FAIL;
  const CATUnicodeString name = isPartRoot(r) ? r->masterName : r->defaultRep;
  CATUnicodeString path, loaded;
  if (name.IsNull() || !shapePath(name, path, &loaded)) return E_FAIL;
  CATDocument* document = findLoaded(loaded);
  if (!document) return E_FAIL;
  return document->QueryInterface(IID_CATILinkableObject, reinterpret_cast<void**>(&representation));
}

// ---- CATIPrdProperties ----------------------------------------------------------------

HRESULT CATAsmProduct::GetDescriptionInst(CATUnicodeString& description) {
  HRESULT hr;
  if (Faulted("GetDescriptionInst", hr)) return hr;
  InstanceRecord* last = nullptr;
  if (!resolves(last)) return E_FAIL;
  description = _ref ? _ref->description : last->description;
  return S_OK;
}

HRESULT CATAsmProduct::SetDescriptionInst(const CATUnicodeString& description) {
  HRESULT hr;
  if (Faulted("SetDescriptionInst", hr)) return hr;
  InstanceRecord* last = nullptr;
  if (!resolves(last)) return E_FAIL;
  (_ref ? _ref->description : last->description) = description;
  // The description of an instance is stored with its father, so the document to mark is the one
  // that holds the instance, as ownerDocument gives it.
  markDirty(ownerDocument());
  return S_OK;
}

HRESULT CATAsmProduct::GetUserProperties(CATIParmPublisher*& publisher, int create) {
  publisher = nullptr;
  HRESULT hr;
  if (Faulted("GetUserProperties", hr)) return hr;
  ReferenceData* r = currentReference();
  if (!r) return E_FAIL;
  // One publisher is made per reference and shared by all its occurrences. The reference keeps a
  // count until detach, and the caller gets a second one to release. With create at 0, a missing
  // publisher is a failure and nothing is made.
  if (!r->publisher) {
    if (!create) return E_FAIL;
    r->publisher = new CATModelPublisher(r);
  }
  publisher = r->publisher;
  publisher->AddRef();
  return S_OK;
}

// ---- CATILinkableObject, CATIMovable, CATIBlockMovable, CATIVisProperties ---------

CATDocument* CATAsmProduct::GetDocument() { return ownerDocument(); }

HRESULT CATAsmProduct::GetAbsPosition(CATMathTransformation& position) {
  HRESULT hr;
  if (Faulted("GetAbsPosition", hr)) return hr;
  thread_local std::vector<InstanceRecord*> records;  // resolve empties it
  if (!resolve(records)) return E_FAIL;
  position = compose(records, 0);
  return S_OK;
}

HRESULT CATAsmProduct::GetPosition(CATMathTransformation& position, CATIMovable* context) {
  HRESULT hr;
  if (Faulted("GetPosition", hr)) return hr;
  if (!context) return GetAbsPosition(position);
  CATAsmProduct* ctx = productOf(context);
  thread_local std::vector<InstanceRecord*> records;  // resolve empties it
  if (!ctx || !resolve(records)) return E_FAIL;
  // A product seen from itself is at identity. This stands before the test on _ref, so it holds
  // for a reference too; seen from another context, a reference has no position.
  if (ctx == this) {
    position = CATMathTransformation();
    return S_OK;
  }
  if (_ref) return E_FAIL;
  if (ctx->_ref) {
    if (ctx == _root) {
      position = compose(records, 0);
      return S_OK;
    }
    // A context that is the reference of an instance on the way. For records A, B, C and the
    // reference A stands for, B is the first record with that father, and the result is B*C.
    for (size_t i = 0; i < records.size(); ++i)
      if (records[i]->father == ctx->_ref.get()) {
        position = compose(records, i);
        return S_OK;
      }
    return E_FAIL;
  }
  // Both lists are needed at the same time, so this one is separate from records. The context must
  // share this product's root, or the two positions have no common frame.
  thread_local std::vector<InstanceRecord*> above;
  if (ctx->_root != _root || !ctx->resolve(above)) return E_FAIL;
  // The context lies above this product on the same path, so the placements below it suffice and
  // no inverse is needed.
  if (above.size() < records.size() && std::equal(above.begin(), above.end(), records.begin())) {
    position = compose(records, above.size());
    return S_OK;
  }
  // Otherwise go up from the context to the root and down again. For a context A, X and a product
  // A, B, this is the inverse of A*X, times A*B.
  position = compose(above, 0).Inverse() * compose(records, 0);
  return S_OK;
}

HRESULT CATAsmProduct::SetPosition(const CATMathTransformation& position) {
  HRESULT hr;
  if (Faulted("SetPosition", hr)) return hr;
  InstanceRecord* record = _ref ? nullptr : lastRecord();
  if (!record) return E_FAIL;
  // The placement is relative to the father and is stored on the shared record, so the instance
  // moves in every occurrence of its father. A reference has no placement and was refused above.
  position.GetCoefficients(record->placement);
  markDirty(record->father->document);
  return S_OK;
}

CATBoolean CATAsmProduct::IsFlexible() {
  if (Faulted("IsFlexible")) return FALSE;
  InstanceRecord* record = lastRecord();
  return record && record->flexible ? TRUE : FALSE;
}

namespace {

HRESULT setFlexibility(InstanceRecord* record, bool flexible) {
  // Callers pass null for a reference or a path that does not resolve. The document is marked
  // dirty only when the flag really changes.
  if (!record) return E_FAIL;
  if (record->flexible != flexible) {
    record->flexible = flexible;
    markDirty(record->father->document);
  }
  return S_OK;
}

}  // namespace

HRESULT CATAsmProduct::SetRigid() {
  HRESULT hr;
  if (Faulted("SetRigid", hr)) return hr;
  return setFlexibility(_ref ? nullptr : lastRecord(), false);
}

HRESULT CATAsmProduct::SetFlexible() {
  HRESULT hr;
  if (Faulted("SetFlexible", hr)) return hr;
  return setFlexibility(_ref ? nullptr : lastRecord(), true);
}

HRESULT CATAsmProduct::IsGeomTypeDefined(CATVisGeomType geomType) {
  HRESULT hr;
  if (Faulted("IsGeomTypeDefined", hr)) return hr;
  InstanceRecord* last = nullptr;
  return resolves(last) && geomType == CATVPGlobalType ? S_OK : E_FAIL;
}

HRESULT CATAsmProduct::GetPropertiesAtt(CATVisPropertiesValues& values, CATVisPropertyType kind,
                                        CATVisGeomType geomType) {
  HRESULT hr;
  if (Faulted("GetPropertiesAtt", hr)) return hr;
  InstanceRecord* last = nullptr;
  if (!resolves(last) || kind != CATVPShow || geomType != CATVPGlobalType) return E_FAIL;
  // A second fault point: here the call still succeeds, but the show attribute is left cleared in
  // the values, so callers must check for it and not go by the result alone.
  if (Faulted("GetShowAttr"))
    values.ClearShowAttr();
  else
    values.SetShowAttr(_ref ? CATShowAttr : last->show);
  return S_OK;
}

// ---- CATISpecObject ---------------------------------------------------------------

CATUnicodeString CATAsmProduct::GetName() { return instanceName(); }

CATUnicodeString CATAsmProduct::GetType() {
  ReferenceData* r = currentReference();
  // Asked for every instance of a build: the default text is shared, not made each time.
  static const CATUnicodeString kProductType("ASMPRODUCT");
  return r && !r->featureType.IsNull() ? r->featureType : kProductType;
}

CATUnicodeString CATAsmProduct::GetSuperType() {
  ReferenceData* r = currentReference();
  return r ? r->superType : CATUnicodeString();
}

int CATAsmProduct::Update(CATISpecObject* domain) {
  // The name is read before the fault point, so that the event carries it even when the fault
  // throws. One event is recorded on each way out of that step, with E_FAIL for a throw.
  const std::string name = utf8(instanceName());
  HRESULT hr = S_OK;
  bool failed;
  try {
    failed = Faulted("Update", hr);
  } catch (...) {
    record(catmodel::Event{"update", name, "", "", E_FAIL});
    throw;
  }
  record(catmodel::Event{"update", name, "", "", failed ? hr : S_OK});
  // A part's product brings its part feature up to date.
  if (!failed) {
    ReferenceData* r = currentReference();
    // Just the root product of a document that has a feature reaches it. Updating a component or a
    // plain assembly changes no feature.
    if (r && r->document && rootOf(r->document) == r->self && Access::data(r->document).feature)
      Access::data(r->document).feature->setUpToDate(true);
  }
  return failed ? hr : 0;
}

// ---- Automation ------------------------------------------------------------------------

HRESULT CATAsmProduct::get_Name(CATBSTR& name) {
  name = newBSTR(instanceName());
  return S_OK;
}

HRESULT CATAsmProduct::get_Parent(CATBaseDispatch*& parent) {
  parent = nullptr;
  CATIProduct_var father = GetFatherProduct();
  // An instance answers with the product above it, and a reference with its document. Either one
  // is handed out with a count for the caller.
  if (CATAsmProduct* f = productOf(father.get())) {
    parent = static_cast<CATIAProduct*>(f);
    parent->AddRef();
    return S_OK;
  }
  if (_ref && _ref->document) {
    parent = static_cast<CATIADocument*>(_ref->document);
    parent->AddRef();
    return S_OK;
  }
  return E_FAIL;
}

namespace {

// The blocks of the collections let go on this thread, a few kept.
struct KeptCollections {
  // At most 16 blocks wait per thread, and a seventeenth goes back to the heap. The destructor
  // frees the rest when the thread ends.
  static const size_t kKept = 16;
  void* blocks[kKept] = {};
  size_t count = 0;
  ~KeptCollections() {
    while (count) ::operator delete(blocks[--count]);
  }
};
thread_local KeptCollections keptCollections;

}  // namespace

// Under the address sanitizer every block is its own, so that a collection
// used after its release is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepCollections = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepCollections = false;
#else
constexpr bool kKeepCollections = true;
#endif
#else
constexpr bool kKeepCollections = true;
#endif

void* CATModelProducts::operator new(size_t size) {
  KeptCollections& kept = keptCollections;
  // The size test keeps a derived class of another size away from these blocks. The last block let
  // go is the first reused.
  if (kKeepCollections && size == sizeof(CATModelProducts) && kept.count) return kept.blocks[--kept.count];
  return ::operator new(size);
}

void CATModelProducts::operator delete(void* block, size_t size) {
  KeptCollections& kept = keptCollections;
  if (kKeepCollections && block && size == sizeof(CATModelProducts) && kept.count < KeptCollections::kKept) {
    // The block is raw memory by now, its destructor having run. It may have been allocated on
    // another thread, which does no harm, since all blocks come from the global operator new.
    kept.blocks[kept.count++] = block;
    return;
  }
  ::operator delete(block);
}

HRESULT CATAsmProduct::get_Products(CATIAProducts*& products) {
  products = nullptr;
  HRESULT hr;
  if (Faulted("get_Products", hr)) return hr;
  InstanceRecord* last = nullptr;
  if (!resolves(last)) return E_FAIL;
  products = new CATModelProducts(this);
  return S_OK;
}

HRESULT CATAsmProduct::get_DescriptionInstance(CATBSTR& description) {
  description = nullptr;
  HRESULT hr;
  if (Faulted("get_DescriptionInstance", hr)) return hr;
  CATUnicodeString text;
  // GetDescriptionInst has a fault point of its own, so a failure can come from either name. The
  // description stays null unless the inner call succeeded.
  hr = GetDescriptionInst(text);
  if (SUCCEEDED(hr)) description = newBSTR(text);
  return hr;
}

HRESULT CATAsmProduct::GetNumberOfShapes(short& count) {
  count = 0;
  HRESULT hr;
  if (Faulted("GetNumberOfShapes", hr)) return hr;
  std::vector<CATUnicodeString> names;
  if (!shapeNames(names)) return E_FAIL;
  count = static_cast<short>(names.size());
  return S_OK;
}

HRESULT CATAsmProduct::GetShapePathName(const CATBSTR& shapeName, CATBSTR& path) {
  path = nullptr;
  HRESULT hr;
  if (Faulted("GetShapePathName", hr)) return hr;
  CATUnicodeString found;
  // Null is passed for the loaded path because the answer is the representation's own file, even
  // where a cache is what gets loaded.
  if (!shapePath(fromBSTR(shapeName), found, nullptr)) return E_FAIL;
  path = newBSTR(found);
  return S_OK;
}

HRESULT CATAsmProduct::GetMasterShapeRepresentationPathName(CATBSTR& path) {
  path = nullptr;
  HRESULT hr;
  if (Faulted("GetMasterShapeRepresentationPathName", hr)) return hr;
  InstanceRecord* last = nullptr;
  // A product that resolves but has no master shape succeeds with an empty path, whereas
  // GetMasterShapeRepresentation fails for it.
  if (!resolves(last)) return E_FAIL;
  path = newBSTR(masterPath());
  return S_OK;
}

HRESULT CATAsmProduct::GetMasterShapeRepresentation(CAT_VARIANT_BOOL load, CATIABase*& representation) {
  representation = nullptr;
  HRESULT hr;
  if (Faulted("GetMasterShapeRepresentation", hr)) return hr;
  const CATUnicodeString path = masterPath();
  if (path.IsNull()) return E_FAIL;
  representation = new CATModelShapeRep(fileNameOf(path), this);
  return S_OK;
}

// ---- Work modes ------------------------------------------------------------------------

HRESULT CATPrsWorkModeServices::GetWorkMode(CATIProduct* product, int& mode) {
  CATAsmProduct* p = productOf(product);
  if (!p) return E_FAIL;
  HRESULT hr;
  if (p->Faulted("GetWorkMode", hr)) return hr;
  // A reference has a mode of its own, and an instance keeps its mode on its record, so two
  // instances of one reference can be in different modes.
  if (p->isReference()) {
    if (!p->ref()->document) return E_FAIL;
    mode = p->ref()->mode;
    return S_OK;
  }
  InstanceRecord* record = p->lastRecord();
  if (!record) return E_FAIL;
  mode = record->mode;
  return S_OK;
}

HRESULT CATPrsWorkModeServices::SetWorkMode(CATIProduct* product, int mode) {
  CATAsmProduct* p = productOf(product);
  const std::string name = p ? utf8(p->instanceName()) : std::string();
  // Every way out goes through done, so each attempt leaves one event with the mode asked for and
  // its result. It stands before the local variable called record, which would otherwise hide the
  // function of that name.
  auto done = [&](HRESULT result) {
    record(catmodel::Event{"setWorkMode", name, "", std::to_string(mode), result});
    return result;
  };
  if (!p) return done(E_FAIL);
  HRESULT hr;
  try {
    if (p->Faulted("SetWorkMode", hr)) return done(hr);
  } catch (...) {
    done(E_FAIL);
    throw;
  }
  if (mode < 0 || mode > 3) return done(E_FAIL);
  if (p->isReference()) {
    if (!p->ref()->document) return done(E_FAIL);
    p->ref()->mode = mode;
    return done(S_OK);
  }
  InstanceRecord* record = p->lastRecord();
  if (!record) return done(E_FAIL);
  const int before = record->mode;
  // The copies are taken while the old mode still reaches the reference, because the lookup may
  // give nothing after the change. They are what GetPartNumber and shapeNames use for an instance
  // below mode 1.
  if (ReferenceData* used = referenceOf(*record)) {
    record->partNumber = used->partNumber;
    record->visuReps = used->reps;
  }
  record->mode = mode;
  ++bindingChanges();
  // Leaving visualisation loads the reference's document; coming back unloads it
  // when nothing else uses it.
  sync();
  // A step from below 1 to 1 or higher must end with a reachable reference. Going from 0 to 2 with
  // no root product found puts the mode back to 0, and the counter and sync run again so that the
  // session follows. A change between loaded modes, such as 1 to 2, is not undone.
  if (!record->isComponent() && mode >= 1 && before < 1 && !referenceOf(*record)) {
    record->mode = before;
    ++bindingChanges();
    sync();
    return done(E_FAIL);
  }
  return done(S_OK);
}
