/*
 * Keeps the registry of a session's model components: an outer map from class name to an inner map
 * from UID to component. Access by class name goes through findClassMap, which remembers recently
 * used inner maps, while an index built on demand finds documents by full path. Both shortcuts
 * depend on the registry, so they are dropped before inner maps are deleted. The queries walk
 * these maps and follow document links to items, documents and work spaces. A session also carries
 * its own property set, created at the first write, and one session can be installed as the shared
 * instance.
 */
#include "VekSession.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "JNLManager.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPMapIntPVoid.h"
#include "TYPVectorPVekComponent.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekItem.h"
#include "TYPVectorPVekLink.h"
#include "TYPVectorPVekWorkSpace.h"
#include "UTILString.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekModelMaps.h"
#include "VekPropertySet.h"
#include "VekWorkSpace.h"

const CATUnicodeString VekSession::_CteCLASS_NAME("VekSession::");

// Shared session, created by getInstance when none is installed; ~VekSession clears the pointer if
// it is the installed one that dies.
VekSession* VekSession::_p_session_singleton = nullptr;
// Goes with the singleton: when null, removeInstance releases and deletes the session itself.
void (*VekSession::_p_destroy_session)(VekSession*) = nullptr;

namespace {

// Tag argument for the find calls on the model maps; entries are inserted with kComponentTag or
// kMapTag.
const CATUnicodeString kNoTag;
const CATUnicodeString kComponentTag("VekComponent");
const CATUnicodeString kMapTag("TYPMapCATUnicodeStringPVoid");
const CATUnicodeString kRegistryName("MAP_LIST_OF_COMPONENTS");
const CATUnicodeString kClassMapName("p_sub_map");
const CATUnicodeString kSortMapName("temp_map_for_sort");
const CATUnicodeString kFullPathName("fullPathName");

// The sessions alive, told of the path changes of components. Never
// destroyed: a component or session that a static object holds may be
// destroyed at the process's end after every other static.
std::vector<VekSession*>& liveSessions() {
  // Built at the first call, so a session constructed during another source file's static
  // initialisation already finds the list.
  static std::vector<VekSession*>* const sessions = new std::vector<VekSession*>();
  return *sessions;
}

// The default document of an item: the first it files under ITM_DOC "LINKNAME_CHILD".
VekDocument* defaultDocument(VekItem* item) {
  if (!item) return nullptr;
  TYPMapCATUnicodeStringPVoid* documents = item->getLinkedDocuments(_CteLINKNAME_CHILD);
  // A missing map and an empty one both end in null, so callers need a single test.
  if (!documents) return nullptr;
  TYPMapCATUnicodeStringPVoidIterator it = documents->beginIterator();
  return it.end() ? nullptr : static_cast<VekDocument*>(it.getObject());
}

bool isCADType(int type) {
  // The range test relies on the order of the enum: the values from DOCUMENT_TYPE_CATPRODUCT to
  // DOCUMENT_TYPE_CATANALYSIS must stay contiguous. A type added between them counts as CAD, and
  // one added outside needs its own test, as the catalog has.
  return (type >= DOCUMENT_TYPE_CATPRODUCT && type <= DOCUMENT_TYPE_CATANALYSIS) ||
         type == DOCUMENT_TYPE_CATALOG;
}

}  // namespace

// ---------------------------------------------------------------------------
// Documents by path
// ---------------------------------------------------------------------------

// Built from the document map at its first use, then kept: a registration
// adds the document, a path written moves it, a destroyed one leaves; a
// removal from the registry, or a document map whose size it does not know,
// has it built again at the next use.
struct VekSession::PathIndex {
  bool built = false;
  // Counts map entries, including null ones that add() skips, so it is compared with the map's
  // size and not with pathOf.size().
  int documents = 0;  // the size of the document map it holds
  std::unordered_map<std::string, std::vector<VekComponent*>> byPath;
  // Remembers the path under which each component was filed. Once a path has been rewritten the
  // component no longer reports the old one, and its bucket could not be found without this.
  std::unordered_map<const VekComponent*, std::string> pathOf;

  static std::string pathIn(VekComponent* component) {
    // Lookups convert with the same ConvertToUTF8 call and compare bytes exactly, so a difference
    // in case or separators is a different path.
    return component->getStringProperty(kFullPathName).ConvertToUTF8();
  }
  void clear() {
    built = false;
    documents = 0;
    byPath.clear();
    pathOf.clear();
  }
  void add(VekComponent* component) {
    // A second add would list the component twice in its bucket. After a path change, remove()
    // must therefore come first, or the old path stays.
    if (!component || pathOf.count(component)) return;
    std::string path = pathIn(component);
    // The bucket key copies the path, so this must precede the move into pathOf.
    byPath[path].push_back(component);
    pathOf.emplace(component, std::move(path));
  }
  // Out of the index; true when it was in.
  bool remove(const VekComponent* component) {
    auto found = pathOf.find(component);
    if (found == pathOf.end()) return false;
    // Searches by the remembered path, not by the component's present property. This also means a
    // component being destroyed is used only as a pointer value and is not read.
    auto bucket = byPath.find(found->second);
    if (bucket != byPath.end()) {
      auto& held = bucket->second;
      held.erase(std::remove(held.begin(), held.end(), component), held.end());
      // Drops an emptied bucket, so paths no longer in use do not pile up.
      if (held.empty()) byPath.erase(bucket);
    }
    pathOf.erase(found);
    return true;
  }
};

// ---------------------------------------------------------------------------
// Instance management
// ---------------------------------------------------------------------------

VekSession* VekSession::getInstance() {
  if (!_p_session_singleton) setInstance(new VekSession());
  return _p_session_singleton;
}

// Only swaps the pointers: a session installed before is not destroyed here, and its destroy
// function is forgotten. Passing a null session also clears the destroy function.
void VekSession::setInstance(VekSession* session, void (*destroy)(VekSession*)) {
  _p_session_singleton = session;
  _p_destroy_session = session ? destroy : nullptr;
}

void VekSession::removeInstance() {
  VekSession* session = _p_session_singleton;
  if (!session) return;
  void (*destroy)(VekSession*) = _p_destroy_session;
  // A derived session's destructor runs its own teardown before the base's
  // release, which would otherwise drop the registry it needs.
  if (destroy) {
    destroy(session);
  } else {
    // The destructor calls release() again; that second pass finds null pointers and has nothing
    // left to free.
    session->release();
    delete session;
  }
  // ~VekSession already resets these for the installed session; repeating it covers a destroy
  // function that does not run that destructor.
  _p_session_singleton = nullptr;
  _p_destroy_session = nullptr;
}

VekSession::VekSession() : _p_components_map(nullptr), _p_property_set(nullptr), _p_path_index(nullptr) {
  set_ClassName(_CteVekSESSION_CLASSNAME);
  // Registers every session, not just the shared one, so pathWritten can update the index of each.
  liveSessions().push_back(this);
  // The listener is one static function that serves all live sessions, so each construction
  // installs the same pointer again.
  VekComponent::set_PathListener(&VekSession::pathWritten);
}

VekSession::~VekSession() {
  // Runs while the path index still exists, because release() empties the index on its way through
  // forgetClassMaps.
  release();
  delete _p_path_index;
  _p_path_index = nullptr;
  auto& live = liveSessions();
  // From here on pathWritten no longer visits this session, whose index is already gone.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // A destroyed session must not stay installed.
  if (_p_session_singleton == this) {
    _p_session_singleton = nullptr;
    _p_destroy_session = nullptr;
  }
}

// Returns an index that matches the document map, rebuilding it if it was cleared or the map's
// size differs. With no documents registered the result is an empty index, not null.
VekSession::PathIndex* VekSession::builtPathIndex() {
  if (!_p_path_index) _p_path_index = new PathIndex;
  TYPMapCATUnicodeStringPVoid* documents = getDocuments();
  const int size = documents ? documents->size() : 0;
  // Size alone would miss a removal followed by a registration, say 8 documents to 7 and back to
  // 8. That is why the removal functions also clear the built flag.
  if (_p_path_index->built && _p_path_index->documents == size) return _p_path_index;
  _p_path_index->clear();
  if (documents)
    for (TYPMapCATUnicodeStringPVoidIterator it = documents->beginIterator(); !it.end(); it.next())
      _p_path_index->add(static_cast<VekComponent*>(it.getObject()));
  _p_path_index->built = true;
  _p_path_index->documents = size;
  return _p_path_index;
}

// Refiles a component whose path was written, or drops one that is being destroyed. The listener
// has to be called after the new path is stored, since add() reads it back from the component.
void VekSession::pathWritten(VekComponent* component, bool gone) {
  for (VekSession* session : liveSessions()) {
    PathIndex* index = session->_p_path_index;
    // An index not yet built needs no update, as building reads the current paths. When remove()
    // returns false the component was not indexed in this session, for example an item, and must
    // not be added now.
    if (!index || !index->built || !index->remove(component)) continue;
    // A destroyed document leaves; a registered one that is no longer in the
    // map is found again when the index is rebuilt.
    if (!gone) index->add(component);
  }
}

// Returns the first document filed under exactly this path that is an instance of className; a
// null className accepts the first one. Within a bucket the order is that of filing, so a document
// whose path was rewritten comes last.
VekDocument* VekSession::getDocumentByFullPath(const CATUnicodeString& path,
                                               const CATUnicodeString& className) {
  PathIndex* index = builtPathIndex();
  auto bucket = index->byPath.find(path.ConvertToUTF8());
  if (bucket == index->byPath.end()) return nullptr;
  for (VekComponent* component : bucket->second)
    if (className.IsNull() || component->instanceOf(className)) return static_cast<VekDocument*>(component);
  return nullptr;
}

// Must run before inner maps are deleted: the cached map pointers would otherwise outlive their
// maps. The index is cleared too and is rebuilt at the next path lookup.
void VekSession::forgetClassMaps() {
  // The maps may go: what the index holds is read again from the registry.
  if (_p_path_index) _p_path_index->clear();
  for (ClassMapCache& cached : _class_maps) cached = ClassMapCache();
}

// Finds the inner map of a class, trying the small cache before the registry. The pointer belongs
// to the registry and stays valid until the class is removed or the registry is emptied.
TYPMapCATUnicodeStringPVoid* VekSession::findClassMap(const CATUnicodeString& className) {
  for (const ClassMapCache& cached : _class_maps)
    if (cached.map && cached.className == className) return cached.map;
  if (!_p_components_map) return nullptr;
  auto* map = static_cast<TYPMapCATUnicodeStringPVoid*>(_p_components_map->find(className, kNoTag));
  if (map) {
    // Fills the four slots in turn, so starting from an empty cache the fifth class replaces the
    // first. Only hits are stored: a cached miss would hide a map that addComponent creates later.
    _class_maps[_next_class_map] = ClassMapCache{className, map};
    _next_class_map = (_next_class_map + 1) % 4;
  }
  return map;
}

// Deletes the inner maps and empties the outer one, which stays allocated. No delete is issued
// here for the components themselves.
void VekSession::destroyClassMaps() {
  forgetClassMaps();
  if (!_p_components_map) return;
  for (TYPMapCATUnicodeStringPVoidIterator it = _p_components_map->beginIterator(); !it.end(); it.next())
    delete static_cast<TYPMapCATUnicodeStringPVoid*>(it.getObject());
  // The entries still point at the deleted maps at this point, so they are cleared before anyone
  // can look one up.
  _p_components_map->clear();
}

// Frees the registry and the property set. It can be called repeatedly, and the session stays
// usable, since addComponent and propertySet() create both again on demand.
void VekSession::release() {
  destroyClassMaps();
  delete _p_components_map;
  _p_components_map = nullptr;
  delete _p_property_set;
  _p_property_set = nullptr;
}

// ---------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------

void VekSession::addComponent(VekComponent* component, const CATUnicodeString& className) {
  if (!component) return;
  if (!_p_components_map)
    _p_components_map = new TYPMapCATUnicodeStringPVoid(kRegistryName, VekModelMaps::kRegistryBuckets);
  TYPMapCATUnicodeStringPVoid* components = findClassMap(className);
  if (!components) {
    components = new TYPMapCATUnicodeStringPVoid(kClassMapName, VekModelMaps::kRegistryBuckets);
    // Until the insertion succeeds nothing else refers to the new map, so a refusal has to delete
    // it here.
    if (!_p_components_map->insert(className, components, kMapTag)) {
      delete components;
      return;
    }
  }
  // The map keeps an entry already filed under the UID (every entry has this tag).
  if (!components->insert(component->get_UID(), component, kComponentTag)) return;
  // Extends the index only if it was in step before this insertion. With 7 entries indexed and a
  // map now holding 8, the document is added and the count becomes 8; with 5 indexed, the sizes
  // stay different and builtPathIndex rebuilds at the next lookup.
  if (_p_path_index && _p_path_index->built && className == _CteVekDOCUMENT_CLASSNAME &&
      _p_path_index->documents + 1 == components->size()) {
    _p_path_index->add(component);
    _p_path_index->documents = components->size();
  }
}

void VekSession::addDocument(VekDocument* document) { addComponent(document, _CteVekDOCUMENT_CLASSNAME); }
void VekSession::addFile(VekFile* file) { addComponent(file, _CteVekFILE_CLASSNAME); }
void VekSession::addItem(VekItem* item) { addComponent(item, _CteVekITEM_CLASSNAME); }
void VekSession::addWorkSpace(VekWorkSpace* workSpace) {
  addComponent(workSpace, _CteVekWORKSPACE_CLASSNAME);
}

// Returns the registry's own map, not a copy, or null when the class has none. Callers must not
// delete it.
TYPMapCATUnicodeStringPVoid* VekSession::getComponents(const CATUnicodeString& className) {
  return findClassMap(className);
}

VekComponent* VekSession::getComponent(const CATUnicodeString& className, const CATUnicodeString& uid) {
  TYPMapCATUnicodeStringPVoid* components = getComponents(className);
  return components ? static_cast<VekComponent*>(components->find(uid, kNoTag)) : nullptr;
}

// Tries the class maps in the registry's iteration order and returns the first match. UIDs are
// unique only within a class, so use the overload with a class name when two classes may share
// one.
VekComponent* VekSession::getComponent(const CATUnicodeString& uid) {
  if (!_p_components_map) return nullptr;
  for (TYPMapCATUnicodeStringPVoidIterator it = _p_components_map->beginIterator(); !it.end(); it.next()) {
    auto* components = static_cast<TYPMapCATUnicodeStringPVoid*>(it.getObject());
    if (!components) continue;
    if (void* found = components->find(uid, kNoTag)) return static_cast<VekComponent*>(found);
  }
  return nullptr;
}

// The cast is unchecked, here and in the three getters below: it relies on components being
// registered under the class name that matches their real type.
VekDocument* VekSession::getDocument(const CATUnicodeString& uid) {
  return static_cast<VekDocument*>(getComponent(_CteVekDOCUMENT_CLASSNAME, uid));
}
VekFile* VekSession::getFile(const CATUnicodeString& uid) {
  return static_cast<VekFile*>(getComponent(_CteVekFILE_CLASSNAME, uid));
}
VekItem* VekSession::getItem(const CATUnicodeString& uid) {
  return static_cast<VekItem*>(getComponent(_CteVekITEM_CLASSNAME, uid));
}
VekWorkSpace* VekSession::getWorkSpace(const CATUnicodeString& uid) {
  return static_cast<VekWorkSpace*>(getComponent(_CteVekWORKSPACE_CLASSNAME, uid));
}

TYPMapCATUnicodeStringPVoid* VekSession::getDocuments() { return getComponents(_CteVekDOCUMENT_CLASSNAME); }
TYPMapCATUnicodeStringPVoid* VekSession::getFiles() { return getComponents(_CteVekFILE_CLASSNAME); }
TYPMapCATUnicodeStringPVoid* VekSession::getItems() { return getComponents(_CteVekITEM_CLASSNAME); }
TYPMapCATUnicodeStringPVoid* VekSession::getWorkSpaces() { return getComponents(_CteVekWORKSPACE_CLASSNAME); }

// A class without a map counts as 0, the same as one whose map is empty.
int VekSession::countOf(const CATUnicodeString& className) {
  TYPMapCATUnicodeStringPVoid* components = getComponents(className);
  return components ? components->size() : 0;
}

int VekSession::getDocumentCount() { return countOf(_CteVekDOCUMENT_CLASSNAME); }
int VekSession::getFileCount() { return countOf(_CteVekFILE_CLASSNAME); }
int VekSession::getItemCount() { return countOf(_CteVekITEM_CLASSNAME); }
int VekSession::getWorkSpaceCount() { return countOf(_CteVekWORKSPACE_CLASSNAME); }

unsigned char VekSession::hasComponent(const CATUnicodeString& className, const CATUnicodeString& uid) {
  return getComponent(className, uid) ? 1 : 0;
}

unsigned char VekSession::hasComponent(const CATUnicodeString& uid) { return getComponent(uid) ? 1 : 0; }

// Tells whether the class has a map, not whether it has entries: removeComponent leaves the map in
// place after taking out its last component.
unsigned char VekSession::hasComponents(const CATUnicodeString& className) {
  return getComponents(className) ? 1 : 0;
}

void VekSession::removeComponent(const CATUnicodeString& className, const CATUnicodeString& uid) {
  // The index is cleared whatever the class, even if nothing is then removed; the only cost is a
  // rebuild at the next path lookup.
  if (_p_path_index) _p_path_index->clear();
  TYPMapCATUnicodeStringPVoid* components = getComponents(className);
  if (components && components->find(uid, kNoTag)) components->erase(uid);
}

// Removes the UID from the first class map that holds it and stops there, so the same UID under
// another class stays registered.
void VekSession::removeComponent(const CATUnicodeString& uid) {
  if (_p_path_index) _p_path_index->clear();
  if (!_p_components_map) return;
  for (TYPMapCATUnicodeStringPVoidIterator it = _p_components_map->beginIterator(); !it.end(); it.next()) {
    auto* components = static_cast<TYPMapCATUnicodeStringPVoid*>(it.getObject());
    if (components && components->find(uid, kNoTag)) {
      components->erase(uid);
      return;
    }
  }
}

void VekSession::removeComponents(const CATUnicodeString& className) {
  TYPMapCATUnicodeStringPVoid* components = getComponents(className);
  if (!components) return;
  // Comes after the map has been fetched and before it is deleted, so that no cache slot keeps
  // pointing at it.
  forgetClassMaps();
  // The outer entry goes before the map it refers to, so the registry does not hold a deleted map.
  _p_components_map->erase(className);
  delete components;
}

// Empties the registry but keeps the session's properties, unlike release().
void VekSession::removeAllComponents() { destroyClassMaps(); }

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

TYPVectorPVekDocument* VekSession::getAllVekDocuments() {
  auto* result = new TYPVectorPVekDocument();
  if (TYPMapCATUnicodeStringPVoid* documents = getDocuments())
    for (TYPMapCATUnicodeStringPVoidIterator it = documents->beginIterator(); !it.end(); it.next())
      result->push_back(static_cast<VekDocument*>(it.getObject()));
  return result;
}

VekDocument* VekSession::getDocumentByOldName(CATUnicodeString oldName) {
  return getDocumentByStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME, oldName);
}

// Scans the documents one by one and returns the first match in map order. Unlike the path lookup
// it has no index, so its cost grows with the number of documents.
VekDocument* VekSession::getDocumentByStringProperty(const CATUnicodeString& name,
                                                     const CATUnicodeString& value) {
  TYPMapCATUnicodeStringPVoid* documents = getDocuments();
  if (!documents) return nullptr;
  for (TYPMapCATUnicodeStringPVoidIterator it = documents->beginIterator(); !it.end(); it.next()) {
    auto* document = static_cast<VekDocument*>(it.getObject());
    if (document && document->getStringProperty(name) == value) return document;
  }
  return nullptr;
}

TYPVectorPVekItem* VekSession::getItemsWithMajExisting() {
  TYPMapCATUnicodeStringPVoid* items = getItems();
  // Null means there is no item map, while an empty vector means that no item matched; callers
  // must handle both. The vector is the caller's to delete.
  if (!items) return nullptr;
  auto* result = new TYPVectorPVekItem();
  for (TYPMapCATUnicodeStringPVoidIterator it = items->beginIterator(); !it.end(); it.next()) {
    auto* item = static_cast<VekItem*>(it.getObject());
    if (item && item->getIntegerProperty(_CteVekPROP_MAJ) == 2) result->push_back(item);
  }
  return result;
}

// Returns the first work space that reports itself as current, in map order, or null if none does.
VekWorkSpace* VekSession::getCurrentWorkSpace() {
  TYPMapCATUnicodeStringPVoid* workSpaces = getWorkSpaces();
  if (!workSpaces) return nullptr;
  for (TYPMapCATUnicodeStringPVoidIterator it = workSpaces->beginIterator(); !it.end(); it.next()) {
    auto* workSpace = static_cast<VekWorkSpace*>(it.getObject());
    if (workSpace && workSpace->isCurrentWorkspace()) return workSpace;
  }
  return nullptr;
}

// Complements getCurrentWorkSpace by collecting every work space that is not current, in map
// order. The caller deletes the vector, which may be empty but is not null.
TYPVectorPVekWorkSpace* VekSession::getPassiveWorkSpaces() {
  auto* result = new TYPVectorPVekWorkSpace();
  if (TYPMapCATUnicodeStringPVoid* workSpaces = getWorkSpaces()) {
    for (TYPMapCATUnicodeStringPVoidIterator it = workSpaces->beginIterator(); !it.end(); it.next()) {
      auto* workSpace = static_cast<VekWorkSpace*>(it.getObject());
      if (workSpace && !workSpace->isCurrentWorkspace()) result->push_back(workSpace);
    }
  }
  return result;
}

// Lists the non-current work spaces by ascending index property. The result pointer is overwritten
// without freeing what it held, and the caller owns the new vector. The return value is 0 in every
// case.
long VekSession::getOrderedPassiveWorkSpaces(TYPVectorPVekWorkSpace*& result) {
  static const CATUnicodeString context = _CteCLASS_NAME + "getOrderedPassiveWorkSpaces";
  JNLManager::getInstance()->writeFunctionBegin(context.CastToCharPtr(), "");
  result = new TYPVectorPVekWorkSpace();
  if (TYPMapCATUnicodeStringPVoid* workSpaces = getWorkSpaces()) {
    // Used only to find a work space from its index; the order comes from sorting the separate
    // vector of indices.
    TYPMapIntPVoid sorted(kSortMapName, VekModelMaps::kRegistryBuckets);
    std::vector<int> indices;
    for (TYPMapCATUnicodeStringPVoidIterator it = workSpaces->beginIterator(); !it.end(); it.next()) {
      auto* workSpace = static_cast<VekWorkSpace*>(it.getObject());
      if (!workSpace || workSpace->isCurrentWorkspace()) continue;
      int index = workSpace->getIntegerProperty(_CteVekPROP_WORKSPACE_INDEX);
      // The first work space filed under an index keeps it.
      if (sorted.insert(index, workSpace, kComponentTag)) indices.push_back(index);
    }
    std::sort(indices.begin(), indices.end());
    for (int index : indices) result->push_back(static_cast<VekWorkSpace*>(sorted.find(index, kNoTag)));
  }
  JNLManager::getInstance()->writeFunctionEnd(context.CastToCharPtr(), -1);
  return 0;
}

// Starts from a work space's linked document, or from the default document of an absolute
// occurrence's item, then follows that document's links to items and on to their default
// documents. Returns null without a starting document or links, and otherwise a vector, possibly
// empty, that the caller deletes.
TYPVectorPVekComponent* VekSession::getLinkedComponents(VekComponent* component,
                                                        const CATUnicodeString& relation) {
  if (!component) return nullptr;
  VekDocument* document = nullptr;
  if (component->isWorkSpace())
    document = static_cast<VekWorkSpace*>(component)->getLinkedDocument();
  else if (component->isAbsolute())
    document = defaultDocument(static_cast<VekAbsoluteOccurrence*>(component)->getLinkedItem());
  if (!document) return nullptr;

  TYPVectorPVekLink* links = document->getGRMItemLinks(relation);
  if (!links || links->size() == 0) {
    // The link vector is this function's to free, on this early exit as well as at the end.
    delete links;
    return nullptr;
  }
  auto* result = new TYPVectorPVekComponent();
  for (int i = 0; i < links->size(); ++i) {
    VekComponent* secondary = (*links)[i]->get_Secondary();
    // The cast below is valid only for items, so a link to any other kind of component, or to
    // none, is skipped.
    if (!secondary || !secondary->isAKindOf(_CteVekITEM_CLASSNAME)) continue;
    VekDocument* linked = defaultDocument(static_cast<VekItem*>(secondary));
    if (!linked) continue;
    // A CAD document is represented by the work space registered under the document's UID, and is
    // left out when there is none. Any other document is returned as itself.
    if (isCADType(linked->getType())) {
      if (VekWorkSpace* workSpace = getWorkSpace(linked->get_UID())) result->push_back(workSpace);
    } else {
      result->push_back(linked);
    }
  }
  delete links;
  return result;
}

// Appends the work space and, depth first, what it links to. The two vectors run in parallel:
// documents[i] is the document paired with components[i] and may be null, so each push to one
// needs a push to the other. Neither is cleared first.
long VekSession::getOrderedLinkedComponents(VekWorkSpace* workSpace, VekDocument* document,
                                            TYPVectorPVekComponent& components,
                                            TYPVectorPVekDocument& documents) {
  if (!workSpace) return E_FAIL;
  // A hidden or ignored work space ends the walk here without an error, so whatever it links to is
  // left out as well.
  if (!workSpace->getBooleanProperty(_CteVekPROP_IS_VISIBLE) ||
      workSpace->getBooleanProperty(_CteVekPROP_IS_AN_IGNORE_NODE))
    return 0;
  components.push_back(workSpace);
  documents.push_back(document);

  CATUnicodeString relation;
  // Stays null except for a catalog. A drawing linked to two visible work spaces without links of
  // their own yields three components, with the given document followed by two nulls; for a
  // catalog, those two are the catalog's own document.
  VekDocument* pair = nullptr;
  switch (workSpace->getIntegerProperty(_CteVekPROP_FILE_TYPE)) {
    case DOCUMENT_TYPE_CATALOG:
      relation = _CteCATIA_comp_catalog_link_type;
      pair = workSpace->getLinkedDocument();
      break;
    case DOCUMENT_TYPE_CATDRAWING:
      relation = _CteCOR_CATIAV5_DWGLINK;
      break;
    case DOCUMENT_TYPE_CATANALYSIS:
      relation = _CteCATIA_analysis_Link_type;
      break;
    case DOCUMENT_TYPE_CATPROCESS:
      relation = _CteCATIA_MFGLink_type;
      break;
    // Other file types have no relation to follow, so the work space itself is the only entry.
    default:
      return 0;
  }

  long rc = 0;
  TYPVectorPVekComponent* linked = getLinkedComponents(workSpace, relation);
  if (!linked) return rc;
  for (int i = 0; i < linked->size(); ++i) {
    VekComponent* component = (*linked)[i];
    if (component->isWorkSpace()) {
      // The recursive call fills fresh vectors that are appended whole, which keeps each child
      // directly followed by its own descendants.
      TYPVectorPVekComponent subComponents;
      TYPVectorPVekDocument subDocuments;
      rc = getOrderedLinkedComponents(static_cast<VekWorkSpace*>(component), pair, subComponents,
                                      subDocuments);
      for (int j = 0; j < subComponents.size(); ++j) components.push_back(subComponents[j]);
      for (int j = 0; j < subDocuments.size(); ++j) documents.push_back(subDocuments[j]);
    } else if (component->isAKindOf(_CteVekDOCUMENT_CLASSNAME)) {
      auto* linkedDocument = static_cast<VekDocument*>(component);
      // Only design tables can be hidden. The test comes before both pushes, so skipping one
      // leaves the two vectors aligned.
      if (linkedDocument->getType() == DOCUMENT_TYPE_DESIGNTABLE &&
          !linkedDocument->getBooleanProperty(_CteVekPROP_IS_DESIGN_TABLE_VISIBLE))
        continue;
      components.push_back(linkedDocument);
      documents.push_back(pair);
    }
  }
  // The vector came from getLinkedComponents and is freed here; the components in it are not.
  delete linked;
  return rc;
}

// Returns the work space registered under the joined UID, or creates and registers one. The
// document type plays no part in either, so the same three strings give the same work space
// whatever the type.
VekWorkSpace* VekSession::createWorkSpace(EnumDocumentType, CATUnicodeString first, CATUnicodeString second,
                                          CATUnicodeString third) {
  CATUnicodeString uid = first + _CteVekPATH_SEPARATOR + second + _CteVekPATH_SEPARATOR + third;
  if (VekWorkSpace* existing = getWorkSpace(uid)) return existing;
  auto* workSpace = new VekWorkSpace();
  // The UID must be set before registration, because addComponent uses it as the key.
  workSpace->set_UID(uid);
  addWorkSpace(workSpace);
  return workSpace;
}

long VekSession::setCalculGeometricStatus(unsigned char status) {
  addBooleanProperty(_CteVekPROP_CALCUL_FLAG, status);
  return 0;
}

long VekSession::getCalculGeometricStatus(unsigned char& status) {
  // Reads 0 as long as the session has no property set.
  status = getBooleanProperty(_CteVekPROP_CALCUL_FLAG);
  return 0;
}

void VekSession::setGeoDescDocuments(CATUnicodeString documentName) {
  addStringArrayProperty(_CteVekPROP_GEO_DESC_DOCUMENTS, documentName);
}

TYPVectorCATUnicodeString* VekSession::getGeoDescDocuments() {
  return getStringArrayProperty(_CteVekPROP_GEO_DESC_DOCUMENTS);
}

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

VekPropertySet* VekSession::propertySet() {
  if (!_p_property_set) _p_property_set = new VekPropertySet();
  return _p_property_set;
}

void VekSession::addStringProperty(const CATUnicodeString& name, const CATUnicodeString& value) {
  propertySet()->addStringProperty(name, value);
}
void VekSession::addIntegerProperty(const CATUnicodeString& name, int value) {
  propertySet()->addIntegerProperty(name, value);
}
void VekSession::addBooleanProperty(const CATUnicodeString& name, unsigned char value) {
  propertySet()->addBooleanProperty(name, value);
}
void VekSession::addMatrixProperty(const CATUnicodeString& name, const double matrix[16]) {
  propertySet()->addMatrixProperty(name, matrix);
}
void VekSession::addDynamicProperty(const CATUnicodeString& name, const CATUnicodeString& key,
                                    const CATUnicodeString& value) {
  propertySet()->addDynamicProperty(name, key, value, 0);
}
void VekSession::addStringArrayProperty(const CATUnicodeString& name, const CATUnicodeString& element) {
  propertySet()->addStringArrayProperty(name, element);
}
void VekSession::addIntegerArrayProperty(const CATUnicodeString& name, int element) {
  propertySet()->addIntegerArrayProperty(name, element);
}
void VekSession::addBooleanArrayProperty(const CATUnicodeString& name, unsigned char element) {
  propertySet()->addBooleanArrayProperty(name, element);
}
// Without a property set the getters return a fixed default: an empty string, -1 for integers and
// types, 0 for booleans and counts, and null for pointers. For integers, -1 may thus mean that
// nothing has been stored.
CATUnicodeString VekSession::getStringProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getStringPropertyValue(name) : CATUnicodeString();
}
int VekSession::getIntegerProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getIntegerPropertyValue(name) : -1;
}
unsigned char VekSession::getBooleanProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getBooleanPropertyValue(name) : 0;
}
double* VekSession::getMatrixProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getMatrixPropertyValue(name) : nullptr;
}
TYPVectorCATUnicodeString* VekSession::getDynamicProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getDynamicPropertyValue(name) : nullptr;
}
TYPVectorCATUnicodeString* VekSession::getStringArrayProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getStringArrayProperty(name) : nullptr;
}
TYPVectorInt* VekSession::getIntegerArrayProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getIntegerArrayProperty(name) : nullptr;
}
TYPVectorInt* VekSession::getBooleanArrayProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getBooleanArrayProperty(name) : nullptr;
}
int VekSession::getPropertiesCount() { return _p_property_set ? _p_property_set->getPropertiesCount() : 0; }
CATUnicodeString VekSession::getPropertyNameByIndex(int index) {
  return _p_property_set ? _p_property_set->getPropertyNameByIndex(index) : CATUnicodeString();
}
int VekSession::getPropertyTypeByIndex(int index) {
  return _p_property_set ? _p_property_set->getPropertyTypeByIndex(index) : -1;
}
CATUnicodeString VekSession::getStringPropertyByIndex(int index) {
  return _p_property_set ? _p_property_set->getStringPropertyByIndex(index) : CATUnicodeString();
}
int VekSession::getIntegerPropertyByIndex(int index) {
  return _p_property_set ? _p_property_set->getIntegerPropertyByIndex(index) : -1;
}
unsigned char VekSession::getBooleanPropertyByIndex(int index) {
  return _p_property_set ? _p_property_set->getBooleanPropertyByIndex(index) : 0;
}
double* VekSession::getMatrixPropertyByIndex(int index) {
  return _p_property_set ? _p_property_set->getMatrixPropertyByIndex(index) : nullptr;
}
unsigned char VekSession::clearStringArrayProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->clearStringArrayProperty(name) : 0;
}

// ---------------------------------------------------------------------------
// Dump
// ---------------------------------------------------------------------------

CATUnicodeString VekSession::print(int style) {
  CATUnicodeString className = get_ClassName();
  CATUnicodeString text;
  if (style == 0) {
    text += className + "\n";
    if (_p_property_set) text += _p_property_set->print(0);
  } else if (style == 1) {
    text += "\t\t<Class Id=\"" + className + "\" Name=\"" + className + "\">\n";
    text += "\t\t\t<ModelChildren>\n";
    if (_p_property_set) text += _p_property_set->print(1);
    text += "\t\t\t</ModelChildren>\n";
    // The class element is closed before the components are written, so the Usage elements follow
    // it as siblings.
    text += "\t\t</Class>\n";
  } else {
    text += "unknown style";
  }
  if (!_p_components_map) return text;
  for (TYPMapCATUnicodeStringPVoidIterator classes = _p_components_map->beginIterator(); !classes.end();
       classes.next()) {
    auto* components = static_cast<TYPMapCATUnicodeStringPVoid*>(classes.getObject());
    if (!components) continue;
    for (TYPMapCATUnicodeStringPVoidIterator it = components->beginIterator(); !it.end(); it.next()) {
      auto* component = static_cast<VekComponent*>(it.getObject());
      if (!component) continue;
      CATUnicodeString componentClass = component->get_ClassName();
      if (style == 0) {
        text += "\t---- SESSION / " + componentClass + " ---> " + component->get_UID() + "\n";
      } else if (style == 1) {
        // The To value joins class name and UID without a separator, so class X with UID 12 gives
        // X12. A new Id is generated for each element, so two dumps of the same session differ.
        text += "\t\t<Usage From=\"" + className + "\" Id=\"" + UTILString::genUuid() +
                "\" Name=\"SESSION / " + componentClass + "\" To=\"" + componentClass + component->get_UID() +
                "\" />\n";
      } else {
        text += "unknown style";
      }
    }
  }
  return text;
}

// Polynomial hash with factor 31 over the bytes, wrapping modulo 2^32. For "ab" it computes 97 *
// 31 + 98 = 3105. A null pointer and an empty text both give 0.
uint32_t VekSession::hashCode(const char* text) {
  uint32_t h = 0;
  if (!text) return 0;
  // The cast to signed char fixes the result on platforms where plain char is unsigned. The byte
  // 0xE9 counts as -23, so on its own it hashes to 4294967273 and not to 233.
  for (const char* c = text; *c; ++c)
    h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
  return h;
}
