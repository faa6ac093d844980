// Features, their typed attributes and links, containers (root, applicative,
// compound), feature catalogs and the extensions of products.
#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <string_view>

#include "CATAppliContServices.h"
#include "CATOsmSUHandler.h"
#include "ModelImpl.h"

using namespace catmodel::impl;

namespace catmodel {
namespace impl {

// A late type and its base give one meta-class, made at the first request and kept until the
// process ends, so the returned pointer can be stored and compared. The same name under two bases
// gives two meta-classes, which the CATModelFeature constructor relies on.
const CATMetaClass* lateTypeMeta(const std::string& lateType, const CATMetaClass* base) {
  struct Entry {
    std::string name;
    const CATMetaClass* base;
    std::unique_ptr<CATMetaClass> meta;
  };
  // A deque, because push_back leaves earlier entries where they are: each meta-class is built on
  // the c_str() of its entry's name, and a vector would move those strings when it grows.
  static auto* entries = new std::deque<Entry>;
  for (const Entry& e : *entries)
    if (e.base == base && e.name == lateType) return e.meta.get();
  // The entry is stored before its meta-class is made, so that the name handed over is the stored
  // copy and not the argument, which may be a temporary, as with "MechanicalFeature" in the
  // feature constructor.
  entries->push_back(Entry{lateType, base, nullptr});
  Entry& e = entries->back();
  e.meta.reset(new CATMetaClass(e.name.c_str(), base, Implementation, e.name.c_str(),
                                CATIdentifierFromName(e.name.c_str())));
  return e.meta.get();
}

// ---- Attributes ---------------------------------------------------------------------

Attribute* AttributeSet::find(const CATUnicodeString& name) {
  // The pointer returned leads into items, so it is good only until an attribute is added or the
  // set is emptied. Keys therefore hold the name and search again.
  for (Attribute& a : items)
    if (a.name == name) return &a;
  return nullptr;
}

// Names stay unique in a set: adding a name already there resets that attribute to an empty one of
// the new kind, and its value, link and element kind are lost. The reference returned lasts until
// the next add.
Attribute& AttributeSet::add(const CATUnicodeString& name, int kind) {
  if (Attribute* a = find(name)) {
    *a = Attribute();
    a->name = name;
    a->kind = kind;
    return *a;
  }
  items.emplace_back();
  items.back().name = name;
  items.back().kind = kind;
  return items.back();
}

// A document is represented by its feature if it has one, then by its root product, and otherwise
// by itself. The result is counted for the caller, who must release it.
CATILinkableObject* linkedObjectOf(CATDocument* document) {
  if (!document) return nullptr;
  DocumentData& d = Access::data(document);
  CATILinkableObject* object = nullptr;
  if (d.feature)
    object = d.feature;
  else if (CATAsmProduct* root = rootOf(document))
    object = root;
  else
    object = document;
  object->AddRef();
  return object;
}

// Unbound links are visited too, unlike in anyLink. fn gets the stored link itself and may change
// it, but must not add or remove attributes, since the sets are walked in place.
void forEachLink(CATDocument* document, const std::function<void(SpecLink&)>& fn) {
  if (!document) return;
  auto visit = [&](AttributeSet& set) {
    for (Attribute& a : set.items)
      if (a.kind == tk_external) fn(a.link);
  };
  for (CATModelFeature* f : allFeatures(document)) visit(f->attributes());
  for (CATModelSheet* s : Access::data(document).sheets)
    for (CATModelView* v : s->views()) fn(v->link());
  for (CATAsmProduct* r : Access::data(document).references)
    if (r->ref()) visit(r->ref()->attributes);
}

// The counter can be behind the ids already present, so taken ones are skipped. With the counter
// at 3 and "f3" and "f4" in use, the result is "f5" and the counter is left at 6.
std::string newFeatureId(CATDocument* document) {
  DocumentData& d = Access::data(document);
  for (;;) {
    std::string id = "f" + std::to_string(d.nextFeatureId++);
    if (!featureById(document, id)) return id;
  }
}

namespace {

// The first feature of allFeatures' order that `match` takes, without a list of them.
template <class Match>
CATModelFeature* firstFeature(CATDocument* document, Match match) {
  // The order is the document's own feature, the root container, the applicative containers, then
  // the analysis links. The document's lists are walked in place, so match must not add or remove
  // containers or features.
  if (!document) return nullptr;
  DocumentData& d = Access::data(document);
  if (d.feature && match(d.feature)) return d.feature;
  if (d.container)
    for (CATModelFeature* f : d.container->features())
      if (match(f)) return f;
  for (CATModelContainer* c : d.appContainers)
    for (CATModelFeature* f : c->features())
      if (match(f)) return f;
  for (CATModelFeature* f : d.analysisLinks)
    if (match(f)) return f;
  return nullptr;
}

}  // namespace

// Returns a copy of the list, without counts, so a caller may change the document's lists while
// going through it, as long as the features themselves stay alive.
std::vector<CATModelFeature*> allFeatures(CATDocument* document) {
  std::vector<CATModelFeature*> out;
  // Answering false each time keeps the search going to the end, so every feature is collected and
  // the null result is ignored.
  firstFeature(document, [&](CATModelFeature* f) {
    out.push_back(f);
    return false;
  });
  return out;
}

namespace {

// Each path the document links to (its views' shown documents, its bound links' documents, its analysis
// links), in that order, until `visit` (a path) or `visitBound` (a bound link's document) answers true.
// Only `used`: a view opened without its shown document counts once its link is resolved.
template <class Visit, class VisitBound>
bool anyLink(CATDocument* document, Visit visit, VisitBound visitBound, bool used = false) {
  DocumentData& d = Access::data(document);
  // With `used` set, a view opened deferred is passed over until its link is bound. Without it,
  // the view counts as soon as it names a shown document.
  for (CATModelSheet* s : d.sheets)
    for (CATModelView* v : s->views())
      if (!v->shown().IsNull() && (!used || !v->_deferred || v->link().bound) && visit(v->shown()))
        return true;
  // A link that has only a target path and no bound document is passed over here.
  auto bound = [&](AttributeSet& set) {
    for (Attribute& a : set.items)
      if (a.kind == tk_external && a.link.bound && visitBound(a.link.bound)) return true;
    return false;
  };
  // The search serves as an "any" test: which feature matched does not matter, only that
  // visitBound answered true and the walk must stop.
  if (firstFeature(document, [&](CATModelFeature* f) { return bound(f->attributes()); })) return true;
  for (CATAsmProduct* r : d.references)
    if (r->ref() && bound(r->ref()->attributes)) return true;
  // firstFeature has already gone through these features for bound links, so one analysis link can
  // be reported twice, once as a document and once as a path. Callers have to accept duplicates.
  for (CATModelFeature* f : d.analysisLinks)
    if (Attribute* a = f->attributes().find("LinkedDocument"); a && visit(a->link.target)) return true;
  return false;
}

// Bound documents are turned into their storage names, so that one test on paths serves both sorts
// of link.
template <class Visit>
bool anyLinkedPath(CATDocument* document, Visit visit) {
  return anyLink(document, visit, [&](CATDocument* bound) { return visit(bound->StorageName()); });
}

}  // namespace

// Paths are appended to what the caller passed in and may repeat. The final true leaves out
// deferred views whose link is not resolved yet.
void linkedPaths(CATDocument* document, std::vector<CATUnicodeString>& paths) {
  const auto add = [&](const CATUnicodeString& path) {
    paths.push_back(path);
    return false;
  };
  anyLink(
      document, add, [&](CATDocument* bound) { return add(bound->StorageName()); }, true);
}

// Stops at the first match. Deferred views count here even while unresolved, because `used` keeps
// its default of false.
bool linksTo(CATDocument* document, const CATUnicodeString& name) {
  return anyLinkedPath(document, [&](const CATUnicodeString& path) { return path == name; });
}

// Bound documents are given as pointers instead of names, without a count being added. Both lists
// are appended to, and the order between a path and a document is not kept.
void linkedNames(CATDocument* document, std::vector<CATUnicodeString>& names,
                 std::vector<CATDocument*>& bound) {
  anyLink(
      document,
      [&](const CATUnicodeString& path) {
        names.push_back(path);
        return false;
      },
      [&](CATDocument* linked) {
        bound.push_back(linked);
        return false;
      });
}

// Returns null for an unknown id or a null document, and adds no count to a feature it finds.
// newFeatureId uses that null to tell that an id is free.
CATModelFeature* featureById(CATDocument* document, const std::string& id) {
  return firstFeature(document, [&](CATModelFeature* f) { return f->id() == id; });
}

// The name is the key of an applicative container within its document:
// CATCreateApplicativeContainer refuses a name that is found here.
CATModelContainer* appContainer(CATDocument* document, const CATUnicodeString& name) {
  if (!document) return nullptr;
  for (CATModelContainer* c : Access::data(document).appContainers)
    if (c->name() == name) return c;
  return nullptr;
}

// Looks in the root container only and keeps its order, so the front of the list is what
// GetMainBody takes as the main body.
std::vector<CATModelFeature*> bodiesOf(CATDocument* document) {
  std::vector<CATModelFeature*> out;
  if (!document || !Access::data(document).container) return out;
  for (CATModelFeature* f : Access::data(document).container->features())
    if (f->role() == FeatureRole::Body) out.push_back(f);
  return out;
}

// A null record stands for the reference itself; otherwise the result is the occurrence of that
// one instance. A reference whose document is gone gives null.
CATAsmProduct* baseProduct(ReferenceData* reference, InstanceRecord* record) {
  if (!reference || !reference->document) return nullptr;
  if (!record) return reference->self;
  // The record is matched by address among the reference's instances, which also yields the shared
  // pointer needed for the path. A record no longer listed falls through to null.
  for (const auto& r : reference->instances)
    if (r.get() == record) return CATAsmProduct::occurrence(reference->self, {r});
  return nullptr;
}

// ---- Catalogs ------------------------------------------------------------------------

namespace {

// Built at the first call, so a catalog can be defined from another file's static initialiser
// whatever the order of initialisation, and it is not destroyed at exit.
std::vector<StartupDefinition>& catalogs() {
  static auto* c = new std::vector<StartupDefinition>;
  return *c;
}

// "`LateType`@`Catalog`", the parts seen in the id itself.
bool splitExtensionId(const char* id, std::string_view& lateType, std::string_view& catalog) {
  // A null id is read as empty text and refused below. The two views point into the id's own
  // characters, so the id must outlive them.
  const std::string_view text = id ? id : "";
  const size_t cut = text.find("`@`");
  // For `A`@`B`, 7 characters long, the cut is at 2: the late type is the 1 character from
  // position 1, and the catalog the 7 - 2 - 4 = 1 character from position 5.
  if (text.size() < 5 || text.front() != '`' || text.back() != '`' || cut == std::string::npos) return false;
  lateType = text.substr(1, cut - 1);
  catalog = text.substr(cut + 3, text.size() - cut - 4);
  return !lateType.empty() && !catalog.empty();
}

// Copies the parts, for a caller that keeps them after the id is gone. On a refused id both
// strings are left as they were.
bool parseExtensionId(const char* id, std::string& lateType, std::string& catalog) {
  std::string_view type, from;
  if (!splitExtensionId(id, type, from)) return false;
  lateType = type;
  catalog = from;
  return true;
}

}  // namespace

// The pointer leads into a vector: a later defineStartup that adds an entry, or forgetCatalogs,
// makes it stale. Use it at once, as Instanciate does.
const StartupDefinition* findStartup(const std::string& catalog, const std::string& lateType) {
  for (const StartupDefinition& s : catalogs())
    if (s.catalog == catalog && s.lateType == lateType) return &s;
  return nullptr;
}

// Instanciate fails after this until the startups are defined again. AddExtension is not affected,
// since it searches for an instantiated feature and not for a definition.
void forgetCatalogs() { catalogs().clear(); }

}  // namespace impl

// Catalog and late type together are the key. Defining the pair again replaces its client and
// attributes in place, even when the client differs, so findStartup has one entry to find.
void defineStartup(const std::string& catalog, const std::string& clientId, const std::string& lateType,
                   const std::vector<std::pair<std::string, int>>& attributes) {
  std::vector<StartupDefinition>& all = impl::catalogs();
  for (StartupDefinition& s : all)
    if (s.catalog == catalog && s.lateType == lateType) {
      s.client = clientId;
      s.attributes = attributes;
      return;
    }
  all.push_back(StartupDefinition{catalog, clientId, lateType, attributes});
}

}  // namespace catmodel

// ---- CATModelAttrAccess ----------------------------------------------------------------

CATImplementClass(CATModelAttrKey, Implementation, CATBaseUnknown, CATNull);

// A key holds a name and the set it was made from. It is resolved anew at each use, so it survives
// growth of the set, and it gives null when used on another object or once the attribute is gone.
Attribute* CATModelAttrAccess::attributeOf(CATISpecAttrKey* key) {
  auto* k = key ? dynamic_cast<CATModelAttrKey*>(key) : nullptr;
  AttributeSet* set = attributeSet();
  if (!k || !set || k->owner() != set) return nullptr;
  return set->find(k->GetName());
}

// The caller owns the new key. A null result covers a missing attribute, a null name and an object
// that has no attribute set at present.
CATISpecAttrKey* CATModelAttrAccess::GetAttrKey(const char* name) {
  HRESULT hr;
  if (attributeFault("GetAttrKey", hr)) return nullptr;
  AttributeSet* set = attributeSet();
  if (!set || !name) return nullptr;
  const CATUnicodeString n(name);
  if (!set->find(n)) return nullptr;
  return new CATModelAttrKey(n, set);
}

// An object without attributes gives an empty list, while null means that there is no set or that
// the call was faulted. The list belongs to the caller.
CATListValCATBaseUnknown_var* CATModelAttrAccess::ListAttrKeys() {
  HRESULT hr;
  if (attributeFault("ListAttrKeys", hr)) return nullptr;
  AttributeSet* set = attributeSet();
  if (!set) return nullptr;
  auto* keys = new CATListValCATBaseUnknown_var;
  for (const Attribute& a : set->items) {
    auto* key = new CATModelAttrKey(a.name, set);
    keys->Append(CATBaseUnknown_var(static_cast<CATISpecAttrKey*>(key)));
    // The list's handle has its own count, so the one from new is dropped here. Otherwise the keys
    // would outlive the list.
    key->Release();
  }
  return keys;
}

CATAttrKind CATModelAttrAccess::GetType(CATISpecAttrKey* key) {
  Attribute* a = attributeOf(key);
  return a ? a->kind : 0;
}

// A list whose element kind was left at 0 is reported as a list of spec objects, the same default
// that addAttribute applies. Anything that is not a list gives 0.
CATAttrKind CATModelAttrAccess::GetListType(CATISpecAttrKey* key) {
  Attribute* a = attributeOf(key);
  if (!a || a->kind != tk_list) return 0;
  return a->element ? a->element : tk_specobject;
}

// The flag, not the value, tells whether something was stored: an integer set to 0 answers 1 here,
// though GetInteger returns 0 both for it and for an unset one.
int CATModelAttrAccess::TestAttributeValue(CATISpecAttrKey* key) {
  Attribute* a = attributeOf(key);
  return a && a->set ? 1 : 0;
}

int CATModelAttrAccess::GetListSize(CATISpecAttrKey* key) {
  Attribute* a = attributeOf(key);
  if (!a) return 0;
  // Each element kind has its own vector, so only the one matching the list is counted; lists of
  // spec objects take the default branch. An attribute that is not a list counts as 1 when set and
  // 0 when not.
  if (a->kind == tk_list) switch (a->isValueList() ? a->element : tk_specobject) {
      case tk_string:
        return static_cast<int>(a->texts.size());
      case tk_double:
        return static_cast<int>(a->reals.size());
      case tk_integer:
        return static_cast<int>(a->integers.size());
      default:
        return static_cast<int>(a->specs.size());
    }
  return a->set ? 1 : 0;
}

// The index starts at 1. A single spec object is stored as the first and only entry, so it is read
// with index 1 just like the head of a list. The object returned is counted for the caller.
CATISpecObject* CATModelAttrAccess::GetSpecObject(CATISpecAttrKey* key, int index) {
  HRESULT hr;
  if (attributeFault("GetSpecObject", hr)) return nullptr;
  Attribute* a = attributeOf(key);
  if (!a || !a->set || (a->kind != tk_specobject && a->kind != tk_list)) return nullptr;
  if (index < 1 || index > static_cast<int>(a->specs.size())) return nullptr;
  CATISpecObject* s = a->specs[static_cast<size_t>(index - 1)].get();
  if (s) s->AddRef();
  return s;
}

// An unset attribute, one of another kind and a key that does not resolve all read as an empty
// string. The three getters below follow the same pattern with 0, 0.0 and FALSE.
CATUnicodeString CATModelAttrAccess::GetString(CATISpecAttrKey* key) {
  Attribute* a = attributeOf(key);
  return a && a->set && a->kind == tk_string ? a->text : CATUnicodeString();
}

int CATModelAttrAccess::GetInteger(CATISpecAttrKey* key) {
  Attribute* a = attributeOf(key);
  return a && a->set && a->kind == tk_integer ? a->integer : 0;
}

double CATModelAttrAccess::GetDouble(CATISpecAttrKey* key) {
  Attribute* a = attributeOf(key);
  return a && a->set && a->kind == tk_double ? a->real : 0.0;
}

CATBoolean CATModelAttrAccess::GetBoolean(CATISpecAttrKey* key) {
  Attribute* a = attributeOf(key);
  return a && a->set && a->kind == tk_boolean && a->boolean ? TRUE : FALSE;
}

// Common path of the single-value setters: the kind must match exactly, with no conversion, before
// put may change anything. put runs before this returns, so it can capture the caller's locals by
// reference.
HRESULT CATModelAttrAccess::set(CATISpecAttrKey* key, int kind, const char* operation,
                                const std::function<void(Attribute&)>& put) {
  HRESULT hr;
  // Tested before the key is resolved, so a faulted call reports its own code even with a bad key
  // and leaves the attribute and the document's dirty state untouched.
  if (attributeFault(operation, hr)) return hr;
  Attribute* a = attributeOf(key);
  if (!a || a->kind != kind) return E_FAIL;
  put(*a);
  markDirty(attributeDocument());
  return S_OK;
}

HRESULT CATModelAttrAccess::SetString(CATISpecAttrKey* key, const CATUnicodeString& value) {
  return set(key, tk_string, "SetString", [&](Attribute& a) {
    a.text = value;
    a.set = true;
  });
}

HRESULT CATModelAttrAccess::SetInteger(CATISpecAttrKey* key, int value) {
  return set(key, tk_integer, "SetInteger", [&](Attribute& a) {
    a.integer = value;
    a.set = true;
  });
}

HRESULT CATModelAttrAccess::SetDouble(CATISpecAttrKey* key, double value) {
  return set(key, tk_double, "SetDouble", [&](Attribute& a) {
    a.real = value;
    a.set = true;
  });
}

HRESULT CATModelAttrAccess::SetBoolean(CATISpecAttrKey* key, CATBoolean value) {
  return set(key, tk_boolean, "SetBoolean", [&](Attribute& a) {
    // Any nonzero value is stored as true, so GetBoolean returns TRUE and not the number that was
    // passed.
    a.boolean = value != 0;
    a.set = true;
  });
}

// The attribute's kind decides the effect: on a list of spec objects the value is appended, on a
// single one it replaces the old value, and a list of plain values refuses it. An unresolved key
// goes on to set, which returns E_FAIL.
HRESULT CATModelAttrAccess::SetSpecObject(CATISpecAttrKey* key, CATISpecObject* value) {
  Attribute* a = attributeOf(key);
  if (a && a->isValueList()) return E_FAIL;
  if (a && a->kind == tk_list) {
    // A list grows at its end.
    return set(key, tk_list, "SetSpecObject", [&](Attribute& x) {
      if (value) x.specs.push_back(CATISpecObject_var(value));
      // A null value adds nothing to the list but still succeeds, and the list stays set if it
      // already had entries.
      x.set = !x.specs.empty();
    });
  }
  return set(key, tk_specobject, "SetSpecObject", [&](Attribute& x) {
    // At most one entry is kept here, which is why GetSpecObject finds it at index 1. A null value
    // clears the attribute and marks it unset.
    x.specs.clear();
    if (value) x.specs.push_back(CATISpecObject_var(value));
    x.set = value != nullptr;
  });
}

// The element kind must be the one asked for: a list of integers is not served as a list of
// doubles, and a single value is not taken as a list of one.
Attribute* CATModelAttrAccess::valueList(CATISpecAttrKey* key, int element) {
  Attribute* a = attributeOf(key);
  return a && a->kind == tk_list && a->element == element ? a : nullptr;
}

// The counterpart of set for lists of plain values, with the same order of fault, key, change and
// dirty mark.
HRESULT CATModelAttrAccess::setList(CATISpecAttrKey* key, int element, const char* operation,
                                    const std::function<void(Attribute&)>& put) {
  HRESULT hr;
  if (attributeFault(operation, hr)) return hr;
  Attribute* a = valueList(key, element);
  if (!a) return E_FAIL;
  put(*a);
  // The flag follows the content, so storing an empty list succeeds and leaves the attribute
  // unset. Testing all three vectors spares a case for each element kind.
  a->set = !a->texts.empty() || !a->reals.empty() || !a->integers.empty();
  markDirty(attributeDocument());
  return S_OK;
}

// Values are appended without clearing the caller's list, so reading into a used list adds to it.
// GetDoubleList and GetIntegerList do the same.
HRESULT CATModelAttrAccess::GetStringList(CATISpecAttrKey* key, CATListValCATUnicodeString& values) {
  HRESULT hr;
  if (attributeFault("GetStringList", hr)) return hr;
  Attribute* a = valueList(key, tk_string);
  if (!a) return E_FAIL;
  for (const CATUnicodeString& t : a->texts) values.Append(t);
  return S_OK;
}

HRESULT CATModelAttrAccess::GetDoubleList(CATISpecAttrKey* key, CATRawColldouble& values) {
  HRESULT hr;
  if (attributeFault("GetDoubleList", hr)) return hr;
  Attribute* a = valueList(key, tk_double);
  if (!a) return E_FAIL;
  for (double v : a->reals) values.Append(v);
  return S_OK;
}

HRESULT CATModelAttrAccess::GetIntegerList(CATISpecAttrKey* key, CATRawCollint& values) {
  HRESULT hr;
  if (attributeFault("GetIntegerList", hr)) return hr;
  Attribute* a = valueList(key, tk_integer);
  if (!a) return E_FAIL;
  for (int v : a->integers) values.Append(v);
  return S_OK;
}

// Replaces the whole content, unlike SetSpecObject on a list, which grows it by one.
HRESULT CATModelAttrAccess::SetStringList(CATISpecAttrKey* key, const CATListValCATUnicodeString& values) {
  return setList(key, tk_string, "SetStringList", [&](Attribute& a) { a.texts = values.values(); });
}

HRESULT CATModelAttrAccess::SetDoubleList(CATISpecAttrKey* key, const CATRawColldouble& values) {
  return setList(key, tk_double, "SetDoubleList", [&](Attribute& a) { a.reals = values.values(); });
}

HRESULT CATModelAttrAccess::SetIntegerList(CATISpecAttrKey* key, const CATRawCollint& values) {
  return setList(key, tk_integer, "SetIntegerList", [&](Attribute& a) { a.integers = values.values(); });
}

// Asking for a name that exists returns a key to the attribute as it is: its kind and value stay,
// and the kind asked for is not compared. A caller that depends on the kind should check it with
// GetType.
CATISpecAttrKey* CATModelAttrAccess::addAttribute(const CATUnicodeString& name, int kind, int elementKind) {
  HRESULT hr;
  if (attributeFault("AddAttribute", hr)) return nullptr;
  AttributeSet* set = attributeSet();
  if (!set || name.IsNull()) return nullptr;
  if (!set->find(name)) {
    static const int kinds[] = {tk_double, tk_boolean,    tk_string, tk_external,
                                tk_list,   tk_specobject, tk_integer};
    // Only the kinds listed can be created; any other gives null before the set is touched.
    if (std::find(std::begin(kinds), std::end(kinds), kind) == std::end(kinds)) return nullptr;
    int element = 0;
    if (kind == tk_list) {
      // An element kind of 0 means a list of spec objects. The value is resolved here so that
      // valueList can later compare it directly.
      element = elementKind ? elementKind : tk_specobject;
      if (element != tk_specobject && element != tk_string && element != tk_double && element != tk_integer)
        return nullptr;
    }
    // add returns the new attribute, whose element kind stays 0 for anything that is not a list.
    set->add(name, kind).element = element;
    markDirty(attributeDocument());
  }
  return new CATModelAttrKey(name, set);
}

// Returns the object at the far end of the link, counted for the caller. Mode 0 may load the
// target from its file; in any other mode only a document that is already bound or loaded is
// found.
CATILinkableObject* CATModelAttrAccess::GetExternalObject(CATISpecAttrKey* key, int mode) {
  HRESULT hr;
  if (attributeFault("GetExternalObject", hr)) return nullptr;
  Attribute* a = attributeOf(key);
  if (!a || a->kind != tk_external) return nullptr;
  SpecLink& link = a->link;
  CATDocument* target = link.bound ? link.bound : findLoaded(link.target);
  // Kept so that linksChanged is called below only when the binding differs, since reading a link
  // that is already bound alters nothing.
  const CATDocument* wasBound = link.bound;
  CATDocument* holder = attributeDocument();
  if (!target && mode == 0 && !link.target.IsNull() && fileExists(physicalPath(link.target))) {
    std::string reason;
    target = loadFile(link.target, false, reason);
    if (target) {
      // Bound before sync, because sync must already see the target as used by this link.
      link.bound = target;
      sync();  // loads what the target uses; the bound link keeps it
      // Looked up again by path instead of reusing the earlier pointer, since sync may change
      // which documents are loaded.
      target = findLoaded(link.target);
    }
  }
  link.bound = target;
  if (link.bound != wasBound) linksChanged(holder);
  return target ? linkedObjectOf(target) : nullptr;
}

// An object without a document cannot be linked and is refused before the key is looked at. The
// link keeps both the storage name and the loaded document, so GetExternalObject can answer at
// once.
HRESULT CATModelAttrAccess::SetExternalObject(CATISpecAttrKey* key, CATILinkableObject* object) {
  CATDocument* document = object ? object->GetDocument() : nullptr;
  if (!document) return E_FAIL;
  return set(key, tk_external, "SetExternalObject", [&](Attribute& a) {
    const CATUnicodeString path = document->StorageName();
    bool replaced = false;
    // The stored text of the old target is overwritten in place and other texts stay. With stored
    // {A, B} and target A, linking to C gives {C, B}; a link without a target yet gets its path
    // appended.
    for (CATUnicodeString& text : a.link.stored)
      if (!a.link.target.IsNull() && text == a.link.target) {
        text = path;
        replaced = true;
      }
    if (!replaced) a.link.stored.push_back(path);
    // Assigned only after the loop, which needs the old target to recognise its text.
    a.link.target = path;
    a.link.bound = document;
    a.set = true;
    linksChanged(attributeDocument());
  });
}

// The stored texts are written one after another, each closed by a zero octet: "ab" and "c" give
// the five octets 97, 98, 0, 99, 0. On failure the storage is left empty.
HRESULT CATModelAttrAccess::GetExternalLinkStorage(CATISpecAttrKey* key, SEQUENCE(octet) & storage) {
  storage.length(0);
  HRESULT hr;
  if (attributeFault("GetExternalLinkStorage", hr)) return hr;
  Attribute* a = attributeOf(key);
  if (!a || a->kind != tk_external) return E_FAIL;
  for (const CATUnicodeString& text : a->link.stored) {
    const char* bytes = text.CastToCharPtr();
    for (const char* p = bytes; *p; ++p) storage.append(static_cast<unsigned char>(*p));
    storage.append(0);
  }
  return S_OK;
}

// ---- Materials ---------------------------------------------------------------------

// Named, not anonymous: the meta-class functions are used only through the objects.
namespace catmodel {
namespace spec {

// A small handle given out by GetAppliedMaterial. It keeps its own count on the material feature,
// so that one can be replaced on its owner while the handle is still in use.
class CATModelPositionedMaterial : public CATModelObject, public CATIPositionedMaterial {
  CATDeclareClass;

 public:
  explicit CATModelPositionedMaterial(CATModelFeature* material) : _material(material) {
    _material->AddRef();
  }
  ~CATModelPositionedMaterial() override { _material->Release(); }
  HRESULT GetMaterialFeature(CATIMaterialFeature*& feature) override {
    feature = nullptr;
    HRESULT hr;
    if (Faulted("GetMaterialFeature", hr)) return hr;
    // A material that was replaced, or whose owner was detached, has lost its document. A handle
    // obtained earlier then fails here instead of giving out the dead feature.
    if (!_material->GetDocument()) return E_FAIL;
    feature = _material;
    feature->AddRef();
    return S_OK;
  }

 private:
  CATModelFeature* _material;
};
CATImplementClass(CATModelPositionedMaterial, Implementation, CATBaseUnknown, CATNull);

// A null name accepts any object. The test goes through QueryInterface, so a feature's or
// container's own refusals count as well, and the object's count is the same afterwards as before.
bool answersName(CATBaseUnknown* object, const char* interfaceName) {
  if (!interfaceName) return true;
  void* answer = nullptr;
  if (FAILED(object->QueryInterface(interfaceName, &answer)) || !answer) return false;
  // The answer is a pointer of the interface's type: the object carries the count.
  object->Release();
  return true;
}

}  // namespace spec
}  // namespace catmodel

using namespace catmodel::spec;

// ---- CATModelFeature ---------------------------------------------------------------

const CATMetaClass* CATModelFeature::MetaObject() {
  static const CATMetaClass meta("CATModelFeature", CATModelObject::MetaObject(), Implementation, "CATNull",
                                 CATIdentifierFromName("CATModelFeature"));
  return &meta;
}
const char* CATModelFeature::ClassName() { return "CATModelFeature"; }
const IID& CATModelFeature::ClassId() { return MetaObject()->GetClassId(); }
// A feature cannot be made from its class alone, since the constructor needs a document, a late
// type and a name.
CATBaseUnknown* CATModelFeature::CreateItself() { return nullptr; }
// A mechanical feature is also of the kind "MechanicalFeature", which the
// dictionary asks after its late type.
const CATMetaClass* CATModelFeature::GetMetaObject() const { return _mechanical ? _mechanicalMeta : _meta; }

// Both meta-classes are fetched at once: the late type directly under CATModelFeature, and the
// late type under "MechanicalFeature" under CATModelFeature. GetMetaObject picks one at each call
// by _mechanical.
CATModelFeature::CATModelFeature(CATDocument* document, const std::string& lateType,
                                 const CATUnicodeString& name, FeatureRole role)
    : _document(document),
      _lateType(lateType),
      _name(name),
      _role(role),
      _meta(lateTypeMeta(lateType, MetaObject())),
      _mechanicalMeta(lateTypeMeta(lateType, lateTypeMeta("MechanicalFeature", MetaObject()))) {
  _mechanical = role == FeatureRole::Part || role == FeatureRole::Body;
}

CATModelFeature::~CATModelFeature() { detach(); }

// Cuts the feature off from its document and neighbours without freeing it, since a caller may
// still hold a count. Methods then see a null document and fail. It can run more than once, as the
// destructor calls it again.
void CATModelFeature::detach() {
  _document = nullptr;
  _publishedBy = nullptr;
  dropPublished();
  _father = nullptr;
  _result = nullptr;
  _components.clear();
  _container = nullptr;
  _baseRef = nullptr;
  _baseRecord.reset();
  // Attributes may hold features of the document: dropping them breaks cycles.
  std::vector<Attribute> attributes;
  // The attributes are moved out first, because releasing the objects they hold can lead back to
  // this feature, which then shows an empty set and not one being cleared.
  attributes.swap(_attributes.items);
  attributes.clear();
  if (_material) {
    CATModelFeature* m = _material;
    // The member is cleared before the material is let go, for the same reason. The material is
    // detached as well as released, since a positioned material may keep it alive.
    _material = nullptr;
    m->detach();
    m->Release();
  }
}

// Filters interfaces by the feature's role before the general lookup. True only means no
// objection: CATModelObject::QueryInterface still decides, and names not listed here go straight
// to it.
bool CATModelFeature::answers(const CATMetaClass* iface) const {
  const std::string name = iface->GetClassName();
  const bool part = _role == FeatureRole::Part;
  if (name == "CATIPartRequest" || name == "CATIDescendants" || name == "CATIAPart" || name == "CATIPrtPart")
    return part;
  // Every feature is an automation object to a script (its Name is the feature's).
  if (name == "CATIMechanicalFeature") return _mechanical;
  if (name == "CATIMechanicalTool") return _role == FeatureRole::Body;
  if (name == "CATIInertia") return _hasInertia;
  if (name == "CATIMaterialSupport") return part || _role == FeatureRole::Body;
  if (name == "CATIMaterialFeature") return _role == FeatureRole::Material;
  if (name == "CATIOsmExtension") return isExtension();
  if (name == "CATICkeParameterSet" || name == "CATICkeNaming") return _role == FeatureRole::ParameterSet;
  return true;
}

// An id that matches no registered interface skips the role filter and is left to the base class.
// A refusal clears the out pointer, so callers may test either the result or the pointer.
HRESULT CATModelFeature::QueryInterface(const IID& iid, void** out) {
  const CATMetaClass* iface = CATMetaClass::FindInterface(iid);
  if (iface && !answers(iface)) {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  return CATModelObject::QueryInterface(iid, out);
}

HRESULT CATModelFeature::GetKnowledgeName(CATUnicodeString& name) {
  name = CATUnicodeString();
  HRESULT hr;
  if (Faulted("GetKnowledgeName", hr)) return hr;
  if (!_document) return E_FAIL;
  name = _name;
  return S_OK;
}

// Nothing is computed: the feature is only flagged as up to date, whatever the domain. The result
// is 0 on success or the fault's code.
int CATModelFeature::Update(CATISpecObject* domain) {
  HRESULT hr;
  if (Faulted("Update", hr)) return hr;
  _upToDate = true;
  return 0;
}

CATISpecObject* CATModelFeature::GetFather() {
  if (!_father || !_document) return nullptr;
  _father->AddRef();
  return _father;
}

// The caller gets a counted object, which is this feature itself when it has no father and the
// part does not apply.
CATISpecObject* CATModelFeature::GetRootFather() {
  if (!_document) return nullptr;
  CATModelFeature* top = this;
  while (top->_father) top = top->_father;
  // The part feature heads the tree of its root container's features.
  CATModelFeature* part = Access::data(_document).feature;
  CATModelContainer* root = rootContainerOf(_document);
  // A feature without a container is taken as belonging to the root one. So a fatherless body in
  // the root container answers the part, while a fatherless feature in an applicative container
  // answers itself.
  if (part && top != part && (top->_container ? top->_container : root) == root) top = part;
  top->AddRef();
  return static_cast<CATISpecObject*>(top);
}

// No components gives null and not an empty list, so callers must test the pointer. GetChildren
// differs in this.
CATListValCATISpecObject_var* CATModelFeature::GetComponents() {
  if (Faulted("GetComponents") || !_document || _components.empty()) return nullptr;
  auto* list = new CATListValCATISpecObject_var;
  for (CATModelFeature* c : _components) list->Append(CATISpecObject_var(static_cast<CATISpecObject*>(c)));
  return list;
}

CATISpecObject* CATModelFeature::GetResult() {
  if (!_result || !_document) return nullptr;
  _result->AddRef();
  return _result;
}

CATISpecAttrKey* CATModelFeature::AddAttribute(const CATUnicodeString& name, int kind, int elementKind) {
  return addAttribute(name, kind, elementKind);
}

// The part feature is kept by the document and not in a container's list, so the root container
// stands in for it, as it does for any feature that has no container.
CATModelContainer* CATModelFeature::publisherContainer() {
  if (!_document) return nullptr;
  return _role == FeatureRole::Part || !_container ? rootContainerOf(_document) : _container;
}

CATIContainer* CATModelFeature::GetFeatContainer() {
  CATModelContainer* c = publisherContainer();
  if (!c) return nullptr;
  c->AddRef();
  return c;
}

// Parameters are picked out of the published children by their class; with none among them the
// list is empty, not null.
CATListValCATBaseUnknown_var* CATModelFeature::Parameters() {
  if (Faulted("Parameters") || !_document) return nullptr;
  auto* list = new CATListValCATBaseUnknown_var;
  for (const CATISpecObject_var& child : published())
    if (auto* p = dynamic_cast<CATModelParameter*>(child.get()))
      list->Append(CATBaseUnknown_var(static_cast<CATICkeParm*>(p)));
  return list;
}

// An event is recorded even when the redraw fails, with the failure code and, for a detached
// feature, an empty document path.
void CATModelFeature::Redraw() {
  HRESULT hr = S_OK;
  if (!Faulted("Redraw", hr) && !_document) hr = E_FAIL;
  record(catmodel::Event{"redraw", utf8(_name), _document ? utf8(_document->StorageName()) : std::string(),
                         "", hr});
}

void CATModelFeature::SetAlias(const CATUnicodeString& name) {
  if (!_document) return;
  _name = name;
  markDirty(_document);
}

CATBaseUnknown* CATModelFeature::GetPart() {
  if (!_document) return nullptr;
  CATModelFeature* part = Access::data(_document).feature;
  if (!part) return nullptr;
  part->AddRef();
  return static_cast<CATISpecObject*>(part);
}

// Just one view context is known here, and a part without bodies is a failure. GetAllBodies
// accepts the same context but succeeds with nothing appended when there are no bodies.
HRESULT CATModelFeature::GetMainBody(const CATUnicodeString& viewContext, CATBaseUnknown_var& body) {
  body = nullptr;
  HRESULT hr;
  if (Faulted("GetMainBody", hr)) return hr;
  if (viewContext != "MfDefault3DView") return E_FAIL;
  std::vector<CATModelFeature*> bodies = bodiesOf(_document);
  if (bodies.empty()) return E_FAIL;
  body = static_cast<CATISpecObject*>(bodies.front());
  return S_OK;
}

HRESULT CATModelFeature::GetAllBodies(const CATUnicodeString& viewContext,
                                      CATListValCATBaseUnknown_var& bodies) {
  HRESULT hr;
  if (Faulted("GetAllBodies", hr)) return hr;
  if (viewContext != "MfDefault3DView" || !_document) return E_FAIL;
  for (CATModelFeature* b : bodiesOf(_document))
    bodies.Append(CATBaseUnknown_var(static_cast<CATISpecObject*>(b)));
  return S_OK;
}

// The components of a part are worked out from the root container: features without a father,
// parameter sets left out. With a body and a pad whose father is the body, the part has only the
// body as direct child. Other roles use their own component list.
void CATModelFeature::directDescendants(const char* interfaceName, CATListValCATISpecObject_var& children) {
  if (!_document) return;
  std::vector<CATModelFeature*> direct;
  if (_role == FeatureRole::Part) {
    if (DocumentData& d = Access::data(_document); d.container)
      for (CATModelFeature* f : d.container->features())
        if (!f->father() && f->role() != FeatureRole::ParameterSet) direct.push_back(f);
  } else {
    direct = _components;
  }
  for (CATModelFeature* f : direct)
    if (answersName(static_cast<CATISpecObject*>(f), interfaceName))
      children.Append(CATISpecObject_var(static_cast<CATISpecObject*>(f)));
}

// Walks the tree depth first, so a parent comes before its children in the result. The starting
// feature itself is not listed.
void CATModelFeature::allDescendants(const char* interfaceName, CATListValCATISpecObject_var& children) {
  if (!_document) return;
  std::function<void(CATModelFeature*, int)> walk = [&](CATModelFeature* f, int depth) {
    // Bounds the recursion, so a loop in the father links ends instead of exhausting the stack.
    // Features at depth 64 still have their children listed, but deeper ones are not expanded.
    if (depth > 64) return;
    CATListValCATISpecObject_var direct;
    // Asked without a filter, because a child that does not answer the interface may still have
    // descendants that do. The filter is applied only when appending.
    f->directDescendants(nullptr, direct);
    for (int i = 1; i <= direct.Size(); ++i) {
      auto* child = dynamic_cast<CATModelFeature*>(direct[i].get());
      if (!child) continue;
      if (answersName(static_cast<CATISpecObject*>(child), interfaceName)) children.Append(direct[i]);
      walk(child, depth + 1);
    }
  };
  walk(this, 0);
}

CATListValCATUnicodeString* CATModelFeature::GetIdentificators() {
  if (Faulted("GetIdentificators") || !_document) return nullptr;
  auto* texts = new CATListValCATUnicodeString;
  texts->Append(_name);
  return texts;
}

CATListValCATBaseUnknown_var* CATModelFeature::GetChildren() {
  if (Faulted("GetChildren") || !_document) return nullptr;
  CATListValCATISpecObject_var direct;
  directDescendants(nullptr, direct);
  auto* children = new CATListValCATBaseUnknown_var;
  for (int i = 1; i <= direct.Size(); ++i) children->Append(CATBaseUnknown_var(direct[i].get()));
  return children;
}

// Each output may be null when the caller does not need it. The arrays must have room for 3 values
// (centre, moments) or 9 (matrix, axes).
HRESULT CATModelFeature::GetInertia(double* density, double* mass, double* centre, double* matrix,
                                    double* axes, double* moments, double* volume, double* wetArea) {
  HRESULT hr;
  if (Faulted("GetInertia", hr)) return hr;
  if (!_hasInertia || !_document) return E_FAIL;
  if (density) *density = _inertia.density;
  if (mass) *mass = _inertia.mass;
  if (volume) *volume = _inertia.volume;
  if (wetArea) *wetArea = _inertia.wetArea;
  for (int i = 0; i < 3; ++i) {
    if (centre) centre[i] = _inertia.centre[i];
    // The moments are the diagonal of the 3 by 3 matrix, at indexes 0, 4 and 8.
    if (moments) moments[i] = _inertia.matrix[4 * i];
  }
  for (int i = 0; i < 9; ++i) {
    if (matrix) matrix[i] = _inertia.matrix[i];
    // The axes are the identity matrix: 1 where the index is a multiple of 4, that is at 0, 4 and
    // 8, and 0 elsewhere.
    if (axes) axes[i] = i % 4 == 0 ? 1.0 : 0.0;
  }
  return S_OK;
}

// The flag also opens the interface: until this is called, answers refuses CATIInertia for the
// feature.
void CATModelFeature::setInertia(const InertiaData& data) {
  _inertia = data;
  _hasInertia = true;
}

// A null name removes the material. The old one is detached before its count goes, so handles to
// it fail from then on. The new one is held by this feature alone: it is in no container and gets
// no id.
void CATModelFeature::setMaterial(const CATUnicodeString& name) {
  if (_material) {
    _material->detach();
    _material->Release();
    _material = nullptr;
  }
  if (!name.IsNull())
    _material = new CATModelFeature(_document, "MaterialFeature", name, FeatureRole::Material);
}

CATUnicodeString CATModelFeature::materialName() const {
  return _material ? _material->name() : CATUnicodeString();
}

// Each call makes a new handle that belongs to the caller, so two handles to the same material are
// different objects.
HRESULT CATModelFeature::GetAppliedMaterial(CATIPositionedMaterial*& material) {
  material = nullptr;
  HRESULT hr;
  if (Faulted("GetAppliedMaterial", hr)) return hr;
  if (!_material || !_document) return E_FAIL;
  material = new CATModelPositionedMaterial(_material);
  return S_OK;
}

// Keeps both sides of the link in step: the feature leaves the old father's components before
// joining the new one's. Null only unlinks, and setting the same father again moves the feature to
// the end of his list.
void CATModelFeature::setFather(CATModelFeature* father) {
  if (_father)
    _father->_components.erase(std::remove(_father->_components.begin(), _father->_components.end(), this),
                               _father->_components.end());
  _father = father;
  if (father) father->_components.push_back(this);
}

// The record is held weakly, so the extension does not keep a deleted instance alive. The separate
// flag remembers that there was one, or an extension of a dead instance would pass for one of the
// reference.
void CATModelFeature::setBase(ReferenceData* reference, const std::shared_ptr<InstanceRecord>& record) {
  _baseRef = reference;
  _baseRecord = record;
  _baseIsRecord = record != nullptr;
}

// A null record asks for an extension of the reference itself. Otherwise the same living record is
// needed, compared by address.
bool CATModelFeature::extends(const ReferenceData* reference, const InstanceRecord* record) const {
  if (_baseRef != reference) return false;
  if (!record) return !_baseIsRecord;
  return _baseIsRecord && _baseRecord.lock().get() == record;
}

// An extension of an instance dies with its record, while one of a reference lasts as long as the
// reference has its document.
bool CATModelFeature::baseAlive() const {
  return _baseRef && _baseRef->document && (!_baseIsRecord || !_baseRecord.expired());
}

HRESULT CATModelFeature::GetBaseObject(const IID& iid, void** base) {
  if (base) *base = nullptr;
  HRESULT hr;
  if (Faulted("GetBaseObject", hr)) return hr;
  if (!base || !baseAlive()) return E_FAIL;
  // The shared pointer keeps the record alive during the call. For an extension of the reference
  // it is empty, and baseProduct then answers the reference's own product.
  std::shared_ptr<InstanceRecord> record = _baseRecord.lock();
  CATAsmProduct* product = baseProduct(_baseRef, record.get());
  if (!product) return E_FAIL;
  return static_cast<CATIProduct*>(product)->QueryInterface(iid, base);
}

HRESULT CATModelFeature::get_Name(CATBSTR& name) {
  name = newBSTR(_name);
  return S_OK;
}

HRESULT CATModelFeature::get_Parent(CATBaseDispatch*& parent) {
  parent = nullptr;
  if (!_document) return E_FAIL;
  parent = static_cast<CATIADocument*>(_document);
  parent->AddRef();
  return S_OK;
}

// ---- CATModelContainer ---------------------------------------------------------------

const CATMetaClass* CATModelContainer::MetaObject() {
  static const CATMetaClass meta("CATModelContainer", CATModelObject::MetaObject(), Implementation, "CATNull",
                                 CATIdentifierFromName("CATModelContainer"));
  return &meta;
}
const char* CATModelContainer::ClassName() { return "CATModelContainer"; }
const IID& CATModelContainer::ClassId() { return MetaObject()->GetClassId(); }
CATBaseUnknown* CATModelContainer::CreateItself() { return nullptr; }

// Kind 0 is the root container, 1 an applicative one and 2 the compound one that lists the others.
// _meta is built from the member _lateType, which must therefore stay declared before it.
CATModelContainer::CATModelContainer(CATDocument* document, const char* lateType, int kind,
                                     const CATUnicodeString& name)
    : _document(document),
      _lateType(lateType ? lateType : ""),
      _kind(kind),
      _name(name),
      _meta(lateTypeMeta(_lateType, MetaObject())) {}

CATModelContainer::~CATModelContainer() { detach(); }

void CATModelContainer::Redraw() {
  // A faulted redraw leaves no event at all, unlike in CATModelFeature::Redraw, where the fault is
  // recorded. A missing document is still recorded, as a failure.
  if (Faulted("Redraw")) return;
  record(catmodel::Event{"redraw", _document ? utf8(_document->StorageName()) : std::string(), "", "",
                         _document ? S_OK : E_FAIL});
}

// All features are detached before the first is released, because they point to one another as
// fathers, components and results without counts. Releasing in the same loop could free one that a
// neighbour still points to.
void CATModelContainer::detach() {
  _document = nullptr;
  std::vector<CATModelFeature*> features;
  features.swap(_features);
  for (CATModelFeature* f : features) f->detach();
  for (CATModelFeature* f : features) f->Release();
}

HRESULT CATModelContainer::QueryInterface(const IID& iid, void** out) {
  if (const CATMetaClass* iface = CATMetaClass::FindInterface(iid)) {
    // Asked many times a save: the names compared where they lie, not copied.
    const std::string_view name = iface->GetClassName();
    // A detached container has an empty type, so the interfaces tied to a document type are
    // refused from then on.
    const std::string_view type = _document ? std::string_view(_document->IsA()) : std::string_view();
    bool refused = false;
    if (name == "CATIPrtContainer") refused = _kind != 0 || type != "CATPart";
    if (name == "CATISamAnalysisContainer") refused = _kind != 0 || type != "CATAnalysis";
    if (name == "CATISPPProcessContainer") refused = _kind != 0 || type != "CATProcess";
    if (name == "CATICkeParmFactory" || name == "CATICkeRelationFactory") refused = _kind == 2;
    if (name == "CATICatalogChapterFactory" || name == "CATIRedrawEvent")
      refused = _kind != 0 || type != "catalog";
    if (name == "CATIClientContainer") refused = _kind == 2;
    if (name == "LifeCycleObject") refused = _kind != 1;
    if (refused) {
      if (out) *out = nullptr;
      return E_NOINTERFACE;
    }
  }
  return CATModelObject::QueryInterface(iid, out);
}

HRESULT CATModelContainer::ListMembersHere(const char* interfaceName,
                                           CATListValCATBaseUnknown_var*& members) {
  members = nullptr;
  HRESULT hr;
  if (Faulted("ListMembersHere", hr)) return hr;
  if (!_document) return E_FAIL;
  std::vector<CATBaseUnknown*> all;
  DocumentData& d = Access::data(_document);
  // The compound container lists the containers themselves. The root one adds the part feature,
  // design tables and views to its own features, and an applicative one lists its features only.
  if (_kind == 2) {
    if (d.container) all.push_back(static_cast<CATIContainer*>(d.container));
    for (CATModelContainer* c : d.appContainers) all.push_back(static_cast<CATIContainer*>(c));
  } else {
    if (_kind == 0 && d.feature) all.push_back(static_cast<CATISpecObject*>(d.feature));
    for (CATModelFeature* f : _features) all.push_back(static_cast<CATISpecObject*>(f));
    if (_kind == 0)
      for (CATModelDesignTable* t : d.designTables) all.push_back(static_cast<CATIDesignTable*>(t));
    if (_kind == 0)
      for (CATModelSheet* s : d.sheets)
        for (CATModelView* v : s->views()) all.push_back(static_cast<CATIView*>(v));
  }
  // Made only once the checks have passed, so on failure the caller has no list to free.
  members = new CATListValCATBaseUnknown_var;
  for (CATBaseUnknown* m : all)
    if (answersName(m, interfaceName)) members->Append(CATBaseUnknown_var(m));
  return S_OK;
}

HRESULT CATModelContainer::Remove(CATBaseUnknown* member) {
  HRESULT hr;
  if (Faulted("Remove", hr)) return hr;
  // The handle asks the member for its spec object, so a null member or an object of another sort
  // ends as null and is refused with the features of other containers.
  CATISpecObject_var spec = CATBaseUnknown_var(member);
  auto* feature = spec == NULL_var ? nullptr : dynamic_cast<CATModelFeature*>(spec.get());
  if (!_document || !feature || std::find(_features.begin(), _features.end(), feature) == _features.end())
    return E_FAIL;
  CATDocument* document = _document;
  remove(feature);
  markDirty(document);
  return S_OK;
}

// Only features of exactly this client are listed. An interface id that is not registered gives an
// empty list and still succeeds.
HRESULT CATModelContainer::ListMembers(const IID& iid, const CATUnicodeString& clientId,
                                       CATListValCATBaseUnknown_var*& members) {
  members = nullptr;
  HRESULT hr;
  if (Faulted("ListMembers", hr)) return hr;
  if (!_document) return E_FAIL;
  const CATMetaClass* iface = CATMetaClass::FindInterface(iid);
  const std::string client = utf8(clientId);
  members = new CATListValCATBaseUnknown_var;
  for (CATModelFeature* f : _features)
    if (iface && f->client() == client && answersName(static_cast<CATISpecObject*>(f), iface->GetClassName()))
      members->Append(CATBaseUnknown_var(static_cast<CATISpecObject*>(f)));
  return S_OK;
}

// The int merely selects the overload: this one removes the whole container from its document,
// while remove with a feature removes one member. A literal 0 would choose this one.
void CATModelContainer::remove(int) {
  if (Faulted("remove") || _kind != 1 || !_document) return;
  DocumentData& d = Access::data(_document);
  auto it = std::find(d.appContainers.begin(), d.appContainers.end(), this);
  if (it == d.appContainers.end()) return;
  d.appContainers.erase(it);
  markDirty(_document);
  // Must come before detach, which clears _document.
  linksChanged(_document);
  // The document's count goes; a caller's count keeps a detached container.
  detach();
  // This may destroy the object, so nothing may follow it.
  Release();
}

CATISpecObject_var CATModelContainer::GetPart() {
  if (!_document) return CATISpecObject_var();
  CATModelFeature* f = Access::data(_document).feature;
  return CATISpecObject_var(f ? static_cast<CATISpecObject*>(f) : nullptr);
}

HRESULT CATModelContainer::GetAnalysisManager(CATISamAnalysisManager*& manager) {
  manager = nullptr;
  HRESULT hr;
  if (Faulted("GetAnalysisManager", hr)) return hr;
  if (!_document) return E_FAIL;
  DocumentData& d = Access::data(_document);
  // Made at the first request. The document keeps the count from new until detachSpecData, and the
  // caller gets one more.
  if (!d.analysisManager) d.analysisManager = new CATModelAnalysisManager(_document);
  manager = d.analysisManager;
  manager->AddRef();
  return S_OK;
}

CATListValCATBaseUnknown_var* CATModelContainer::GetProcessList() {
  if (Faulted("GetProcessList") || !_document) return nullptr;
  auto* list = new CATListValCATBaseUnknown_var;
  for (CATModelFeature* f : _features)
    if (f->role() == FeatureRole::Process) list->Append(CATBaseUnknown_var(static_cast<CATISpecObject*>(f)));
  return list;
}

// Lists the direct children of the document's first reference; a document without references gives
// an empty list.
CATListValCATBaseUnknown_var* CATModelContainer::GetAllProducts() {
  if (Faulted("GetAllProducts") || !_document) return nullptr;
  DocumentData& d = Access::data(_document);
  auto* list = new CATListValCATBaseUnknown_var;
  if (!d.references.empty())
    for (CATAsmProduct* child : d.references.front()->childObjects())
      list->Append(CATBaseUnknown_var(static_cast<CATIProduct*>(child)));
  return list;
}

// The container takes over the count the feature was created with and adds none; detach and remove
// give it back. A caller that goes on using the feature later needs a count of its own.
void CATModelContainer::add(CATModelFeature* feature) {
  feature->setContainer(this);
  _features.push_back(feature);
  linksChanged(_document);
}

void CATModelContainer::remove(CATModelFeature* feature) {
  auto it = std::find(_features.begin(), _features.end(), feature);
  if (it == _features.end()) return;
  // A copy, because each nested remove unlinks the component from this feature's own list.
  // Components go first, so none is left with a father that no longer exists.
  std::vector<CATModelFeature*> components = feature->components();
  for (CATModelFeature* c : components) remove(c);
  feature->setFather(nullptr);
  // Results are plain pointers without a count, so those leading to the feature must be cleared
  // before it can be freed.
  for (CATModelFeature* f : _features)
    if (f->result() == feature) f->setResult(nullptr);
  // Searched again, since the nested removals have erased entries and the iterator found above is
  // no longer valid.
  _features.erase(std::find(_features.begin(), _features.end(), feature));
  linksChanged(_document);
  // Detached before the count is dropped, so that a caller still holding the feature sees it
  // without a document.
  feature->detach();
  feature->Release();
}

// ---- Applicative containers -----------------------------------------------------------

HRESULT CATGetApplicativeContainer(void** container, CATDocument* document, const IID& iid,
                                   const CATUnicodeString& name) {
  if (!container) return E_POINTER;
  *container = nullptr;
  // A null document and an unknown name both end as null here and give E_FAIL; nothing is created
  // on the way.
  CATModelContainer* c = appContainer(document, name);
  if (!c) return E_FAIL;
  return static_cast<CATIContainer*>(c)->QueryInterface(iid, container);
}

// The document keeps the count from new, and the caller's comes from QueryInterface. If the
// interface is refused the container exists all the same, so a second call with that name fails
// while CATGetApplicativeContainer finds it. superType has no effect.
HRESULT CATCreateApplicativeContainer(void** container, CATDocument* document, const char* type,
                                      const IID& iid, const char* superType, const CATUnicodeString& name) {
  if (!container) return E_POINTER;
  *container = nullptr;
  if (!document || name.IsNull() || !type || !*type || !Access::data(document).inSession) return E_FAIL;
  if (appContainer(document, name)) return E_FAIL;
  auto* c = new CATModelContainer(document, type, 1, name);
  Access::data(document).appContainers.push_back(c);
  markDirty(document);
  return static_cast<CATIContainer*>(c)->QueryInterface(iid, container);
}

// Nothing is done to the container: the call only confirms that it is one of this model's.
HRESULT CATOmbPerformAfterContainerCreation(CATIContainer* container) {
  return container && dynamic_cast<CATModelContainer*>(container) ? S_OK : E_FAIL;
}

// ---- Startups ----------------------------------------------------------------------------

CATOsmSUHandler::CATOsmSUHandler(const CATUnicodeString& startupType, const CATUnicodeString& clientId,
                                 const CATUnicodeString& catalogName)
    : _type(startupType), _client(clientId), _catalog(catalogName) {}

// Catalog and type find the definition, and the client must then match it as well. All checks come
// before the feature is made, so a failure leaves the container unchanged and the result null.
HRESULT CATOsmSUHandler::Instanciate(CATISpecObject_var& result, CATIContainer* container,
                                     const CATUnicodeString& name) {
  result = nullptr;
  auto* c = container ? dynamic_cast<CATModelContainer*>(container) : nullptr;
  const StartupDefinition* def = findStartup(utf8(_catalog), utf8(_type));
  if (!c || !c->document() || !def || def->client != utf8(_client)) return E_FAIL;
  auto* f = new CATModelFeature(c->document(), def->lateType, name);
  f->setId(newFeatureId(c->document()));
  f->setCatalog(def->catalog, def->client);
  // The definition gives names and kinds only, so the attributes start unset.
  for (const auto& a : def->attributes) f->attributes().add(fromUtf8(a.first), a.second);
  // From here the container owns the feature's first count, and the result handle below takes
  // another.
  c->add(f);
  markDirty(c->document());
  result = static_cast<CATISpecObject*>(f);
  return S_OK;
}

// ---- Extensions of products -----------------------------------------------------------

bool CATAsmProduct::extensionBase(ReferenceData*& holder, std::shared_ptr<InstanceRecord>& record) const {
  holder = nullptr;
  record.reset();
  // A reference holds its own extensions and the record stays empty, which extends reads as the
  // reference itself.
  if (_ref) {
    holder = _ref->document ? _ref.get() : nullptr;
    return holder != nullptr;
  }
  if (!resolvedLast()) return false;
  // For an instance the holder is the father of its record, so the extension is kept in the
  // father's document: extending an instance of A placed in P writes to P, not to A.
  record = _path.back().lock();
  holder = record ? record->father : nullptr;
  return holder && holder->document;
}

// The feature is returned without a count. Extensions whose base is gone are passed over, so they
// no longer answer for anything.
CATModelFeature* CATAsmProduct::findExtension(const char* extensionId) const {
  // Asked at every mask read of a build: the id's parts are not copied out, and
  // are read only once an extension is there to compare them with.
  ReferenceData* holder;
  std::shared_ptr<InstanceRecord> record;
  if (!extensionBase(holder, record)) return nullptr;
  std::string_view lateType, catalog;
  bool split = false, valid = false;
  return firstFeature(holder->document, [&](CATModelFeature* f) {
    if (!f->isExtension() || !f->baseAlive()) return false;
    // The id is split once, at the first living extension. A malformed id leaves valid false, and
    // then nothing matches.
    if (!split) {
      split = true;
      valid = splitExtensionId(extensionId, lateType, catalog);
    }
    return valid && f->lateType() == lateType && f->catalog() == catalog && f->extends(holder, record.get());
  });
}

HRESULT CATAsmProduct::QueryExtension(const char* extensionId, const IID& iid, void** extension) {
  if (extension) *extension = nullptr;
  HRESULT hr;
  if (Faulted("QueryExtension", hr)) return hr;
  CATModelFeature* f = findExtension(extensionId);
  if (!f || !extension) return E_FAIL;
  return static_cast<CATISpecObject*>(f)->QueryInterface(iid, extension);
}

// Adding an extension that is already there changes nothing and returns S_FALSE, which the
// SUCCEEDED macro accepts. Callers that need to know whether one was made must compare with S_OK.
HRESULT CATAsmProduct::AddExtension(const char* extensionId) {
  HRESULT hr;
  if (Faulted("AddExtension", hr)) return hr;
  std::string lateType, catalog;
  ReferenceData* holder;
  std::shared_ptr<InstanceRecord> record;
  if (!parseExtensionId(extensionId, lateType, catalog) || !extensionBase(holder, record)) return E_FAIL;
  if (findExtension(extensionId)) return S_FALSE;
  // The extension goes where the catalog's startup was instantiated.
  CATModelFeature* startup = nullptr;
  // An instance of the same late type and catalog must already be in an applicative container of
  // the holder's document. The first one found gives the container and the client; without one the
  // call fails.
  for (CATModelContainer* c : Access::data(holder->document).appContainers)
    for (CATModelFeature* f : c->features())
      if (!startup && !f->isExtension() && f->lateType() == lateType && f->catalog() == catalog) startup = f;
  if (!startup) return E_FAIL;
  auto* f = new CATModelFeature(holder->document, lateType, CATUnicodeString());
  f->setId(newFeatureId(holder->document));
  f->setCatalog(catalog, startup->client());
  // The startup's values are not copied: the extension gets its attributes by name and kind,
  // unset.
  for (const Attribute& a : startup->attributes().items) f->attributes().add(a.name, a.kind);
  f->setBase(holder, record);
  startup->container()->add(f);
  markDirty(holder->document);
  return S_OK;
}

HRESULT CATAsmProduct::RemoveExtension(const char* extensionId) {
  HRESULT hr;
  if (Faulted("RemoveExtension", hr)) return hr;
  CATModelFeature* f = findExtension(extensionId);
  // Nothing to remove is not an error, in keeping with AddExtension.
  if (!f) return S_FALSE;
  // Read before the removal, which detaches the feature and may free it.
  CATDocument* document = f->GetDocument();
  f->container()->remove(f);
  markDirty(document);
  return S_OK;
}

// A reference's attributes are its own; an instance has its own too, kept
// with its record in its father's document.
AttributeSet* CATAsmProduct::attributeSet() {
  // The set is given only while its document is there. After that the null result makes keys
  // unresolvable, so getters return their defaults and setters fail.
  if (!_ref) {
    InstanceRecord* record = lastRecord();
    return record && record->father->document ? &record->attributes : nullptr;
  }
  return _ref->document ? &_ref->attributes : nullptr;
}

// The document that becomes dirty when an attribute changes: for an instance this is the father's
// document and not that of the part it shows.
CATDocument* CATAsmProduct::attributeDocument() {
  if (!_ref) {
    InstanceRecord* record = lastRecord();
    return record ? record->father->document : nullptr;
  }
  return _ref->document;
}

// ---- Detaching a document's specification data ---------------------------------------

namespace catmodel {
namespace impl {

// Each group is taken out of the document's data first, then detached as a whole, then released,
// so code reached from a release finds the list already empty and its neighbours already cut off.
void detachSpecData(CATDocument* document) {
  linksChanged(document);
  DocumentData& d = Access::data(document);
  std::vector<CATModelContainer*> containers;
  containers.swap(d.appContainers);
  for (CATModelContainer* c : containers) c->detach();
  for (CATModelContainer* c : containers) c->Release();
  // Detached as well as released, since a caller may still hold the container and would otherwise
  // reach the document through it.
  if (d.compound) {
    d.compound->detach();
    d.compound->Release();
    d.compound = nullptr;
  }
  std::vector<CATModelFeature*> links;
  links.swap(d.analysisLinks);
  for (CATModelFeature* f : links) f->detach();
  for (CATModelFeature* f : links) f->Release();
  if (d.analysisManager) {
    d.analysisManager->detach();
    d.analysisManager->Release();
    d.analysisManager = nullptr;
  }
  if (d.productList) {
    d.productList->detach();
    d.productList->Release();
    d.productList = nullptr;
  }
  // Cleared without a release, before the sheets go, so it cannot lead to a sheet that has been
  // freed.
  d.currentSheet = nullptr;
  std::vector<CATModelSheet*> sheets;
  sheets.swap(d.sheets);
  for (CATModelSheet* s : sheets) s->detach();
  for (CATModelSheet* s : sheets) s->Release();
  if (d.drawing) {
    d.drawing->detach();
    d.drawing->Release();
    d.drawing = nullptr;
  }
  d.scenes.clear();
  // The root container's features (bodies, ...) hold attributes that may count
  // other objects of the document: detach them before the references go.
  if (d.container) d.container->detach();
  // References and their instance records stay in place; only their attributes are emptied,
  // because those may hold counts on features and so keep each other alive.
  for (CATAsmProduct* r : d.references)
    if (r->ref()) {
      r->ref()->attributes.items.clear();
      for (const auto& record : r->ref()->instances) record->attributes.items.clear();
    }
}

}  // namespace impl
}  // namespace catmodel
