// Base of every model object that takes part in relations: a UID, a property
// set (created by the first add) and two stores of links.
//
// Typed links: type (EnumLinkType) -> link name -> key -> target. The key is
// the target's UID when linked, except for occurrence children (WSP_ABS,
// ABS_ABS), keyed by the child's UID followed by its "Parent_Comp". An entry is
// never replaced; entries go only with release. Links are one-sided: each end
// that navigates registers its own entry.
//
// Relation links: VekLink objects (type 19) filed by relation name, in
// registration order, on both of their ends.
//
// The component owns its stores and its properties, never the components it
// links to nor the VekLink objects. Maps and vectors returned as "own" belong
// to the component; those returned as "new" belong to the caller, who destroys
// the container, never its elements.
#pragma once

#include <cstdint>
#include <vector>

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "VekObject.h"
#include "VekPropertySet.h"

class TYPMapCATUnicodeStringPVoid;
class TYPVectorCATUnicodeString;
class TYPVectorInt;
class TYPVectorPVekLink;
class VekLink;

class VekComponent : public VekObject {
 public:
  VekComponent();
  ~VekComponent();
  VekComponent(const VekComponent&) = delete;
  VekComponent& operator=(const VekComponent&) = delete;

  CATUnicodeString get_UID() const { return _uid; }
  void set_UID(CATUnicodeString uid);

  unsigned char isAbsolute() const;
  unsigned char isWorkSpace() const;

  // Properties (see VekPropertySet).
  void addStringProperty(const CATUnicodeString& name, const CATUnicodeString& value);
  void addIntegerProperty(const CATUnicodeString& name, int value);
  void addBooleanProperty(const CATUnicodeString& name, unsigned char value);
  void addMatrixProperty(const CATUnicodeString& name, const double matrix[16]);
  void addDynamicProperty(const CATUnicodeString& name, const CATUnicodeString& key,
                          const CATUnicodeString& value, unsigned char overwrite);
  void addStringArrayProperty(const CATUnicodeString& name, const CATUnicodeString& element);
  void addStringListProperty(const CATUnicodeString& name, CATListValCATUnicodeString list);
  CATUnicodeString getStringProperty(const CATUnicodeString& name);
  int getIntegerProperty(const CATUnicodeString& name);
  unsigned char getBooleanProperty(const CATUnicodeString& name);
  double* getMatrixProperty(const CATUnicodeString& name);
  TYPVectorCATUnicodeString* getDynamicProperty(const CATUnicodeString& name);
  TYPVectorCATUnicodeString* getStringArrayProperty(const CATUnicodeString& name);
  CATListValCATUnicodeString* getStringListProperty(const CATUnicodeString& name);
  // The properties for reading (null before the first is added).
  const VekPropertySet* getPropertySet() const { return _p_property_set; }
  // Fetches ahead what reading the properties touches (VekPropertySet::prefetch,
  // stages 1 to 3); stage 0 fetches the whole component, its links with it.
  void prefetchProperties(int stage) const {
    if (stage == 0) {
      const char* self = reinterpret_cast<const char*>(this);
      for (size_t at = 0; at < sizeof *this; at += 64) __builtin_prefetch(self + at);
    } else if (_p_property_set) {
      _p_property_set->prefetch(stage);
    }
  }
  int getPropertiesCount();
  CATUnicodeString getPropertyNameByIndex(int index);
  int getPropertyTypeByIndex(int index);
  CATUnicodeString getStringPropertyByIndex(int index);
  int getIntegerPropertyByIndex(int index);
  unsigned char getBooleanPropertyByIndex(int index);
  double* getMatrixPropertyByIndex(int index);

  // Own key maps of "LINKNAME_CHILD" / "LINKNAME_PARENT" of the type, or null.
  TYPMapCATUnicodeStringPVoid* getChildrenComponents(int type);
  TYPMapCATUnicodeStringPVoid* getParentComponents(int type);
  // Entries of those maps; -1 when the map does not exist.
  int getChildrenCount(int type);
  int getParentsCount(int type);
  // The first target in the key map of (type, link name), or null: what a
  // walk of that map starts with, read without making the map.
  VekComponent* getFirstComponent(int type, const CATUnicodeString& name);

  // Files an existing link under its relation name (no duplicate check).
  void addGRMLink(VekLink* link);
  // Empties the vector and appends every relation link of this component. 0.
  long getAllLinks(TYPVectorPVekLink& links);

  // Removes every link and property; the class name and the UID stay.
  void release();
  // The one function told of each write or removal of any component's
  // "fullPathName" (gone: the component is being destroyed), so that an index
  // by path can follow; null for none.
  using PathListener = void (*)(VekComponent* component, bool gone);
  static void set_PathListener(PathListener listener) { _p_path_listener = listener; }

  // Style 0 text, style 1 XML-like; anything else "unknown style".
  CATUnicodeString print(int style);

  // Kept for the interface; nothing is saved or restored.
  void saveProperties();
  void saveLinks();
  void saveGRMLinks();
  int restoreProperties();
  int restoreLinks();
  int restoreGRMLinks();
  int getPropertiesSize();
  int getLinkSize();
  int getGRMLinkSize();

 protected:
  void addIntegerArrayProperty(const CATUnicodeString& name, int element);
  void addBooleanArrayProperty(const CATUnicodeString& name, unsigned char element);
  TYPVectorInt* getIntegerArrayProperty(const CATUnicodeString& name);
  TYPVectorInt* getBooleanArrayProperty(const CATUnicodeString& name);

  // Typed links, adding: the target goes under (type, name, key) unless the key
  // holds one already.
  void addComponent(VekComponent* target, int type, const CATUnicodeString& name);
  void addChildrenComponent(VekComponent* target, int type);
  void addParentComponent(VekComponent* target, int type);
  // Keyed by the child's UID and "Parent_Comp".
  void addAbsolute(VekComponent* child, int type, const CATUnicodeString& name);
  // Forgets every typed link of the type (the components stay), for an owner
  // that has destroyed what those links pointed to.
  void removeComponents(int type);
  // Keyed by this component's UID and "Parent_Comp".
  void addParentAbsolute(VekComponent* parent, int type, const CATUnicodeString& name);

  // Typed links, reading (own maps; null when absent).
  TYPMapCATUnicodeStringPVoid* getComponents(int type);
  TYPMapCATUnicodeStringPVoid* getComponents(int type, const CATUnicodeString& name);
  VekComponent* getComponent(int type, CATUnicodeString name, CATUnicodeString key);
  // The index-th key map (from 0) of the type's link names; the name is ignored.
  TYPMapCATUnicodeStringPVoid* getComponent(int type, CATUnicodeString name, int index);
  VekComponent* getChildrenComponent(int type, int index);
  VekComponent* getParentComponent(int type, int index);
  VekComponent* getChildrenComponent(int type, CATUnicodeString key);
  VekComponent* getParentComponent(int type, CATUnicodeString key);
  VekComponent* getChildrenComponent(int type, CATUnicodeString key1, CATUnicodeString key2);

  // A link (relation, this, secondary): the existing one when there is one
  // (except for the shape-representation and design-table relations, which
  // always get a new link), else a new link filed on both ends.
  VekLink* addGRMLink(CATUnicodeString relation, VekComponent* secondary);
  // Own relation-name map (name -> link vector) and vectors; null when absent.
  TYPMapCATUnicodeStringPVoid* getAllGRMLinks();
  TYPVectorPVekLink* getGRMLinks(CATUnicodeString relation);
  // New vector of the links of that name whose primary is a kind of class1 or
  // whose secondary is a kind of class2; null without links of that name.
  TYPVectorPVekLink* getGRMLinks(CATUnicodeString relation, CATUnicodeString class1, CATUnicodeString class2);
  // New map "p_returned_map" of such vectors for every relation name (the
  // caller destroys the map and its vectors); null without relation links.
  TYPMapCATUnicodeStringPVoid* getAllGRMLinks(CATUnicodeString class1, CATUnicodeString class2);

  // Where-used: ends are compared by UID.
  VekLink* getGRMLinksWhereUsedAsPrimary(CATUnicodeString relation, VekComponent* secondary);
  TYPVectorPVekLink* getGRMLinksWhereUsedAsPrimary(VekComponent* secondary);
  TYPVectorPVekLink* getGRMLinksWhereUsedAsPrimary(CATUnicodeString relation, CATUnicodeString className);
  TYPVectorPVekLink* getGRMLinksWhereUsedAsPrimary(CATUnicodeString relation);
  VekLink* getGRMLinksWhereUsedAsSecondary(CATUnicodeString relation, VekComponent* primary);
  TYPVectorPVekLink* getGRMLinksWhereUsedAsSecondary(VekComponent* primary);
  TYPVectorPVekLink* getGRMLinksWhereUsedAsSecondary(CATUnicodeString relation, CATUnicodeString className);
  TYPVectorPVekLink* getGRMLinksWhereUsedAsSecondary(CATUnicodeString relation);
  unsigned char hasGRMLinkWhereUsedAsSecondary(CATUnicodeString relation, CATUnicodeString className);

  // Changes with every typed link added and with release; lets a subclass know
  // that what it derived from its links is out of date.
  unsigned long get_LinksVersion() const { return _links_version; }
  // Changes with every set_UID of any component.
  static unsigned long get_UIDsVersion() { return _uids_version; }

 private:
  CATUnicodeString _uid;
  // The UID's hash (TYPHashText) once asked for, until the UID changes: a
  // component is the target of several links keyed by its UID.
  uint32_t _uid_hash = 0;
  bool _uid_hashed = false;
  uint32_t uidHash();
  // The hash of a key of a link to the target: its UID's, kept, when the key is its UID.
  static uint32_t keyHash(VekComponent* target, const CATUnicodeString& key);
  // The component's own set once it has had a property (null before, and
  // after release): kept inside the component, which a reader reaches first.
  VekPropertySet* _p_property_set;
  VekPropertySet _properties;
  // The typed links: every key map with its type and link name, in the order
  // the names were first linked. A key map of one entry keeps it here (keys
  // null) until a second comes or someone asks for the map; a type's map of
  // link names is made only when someone asks for the type as a whole. Once
  // made, a map is kept up to date until release. Most links are single and
  // never asked for as maps, and a map costs several times its entry.
  // Past one entry, the entries stand in a list in the order they came
  // (listed), from which the map is made, as it would have been filled, when
  // someone asks for it or for an entry by position.
  struct KeyList;
  struct KeyMap {
    int type;
    CATUnicodeString name;
    TYPMapCATUnicodeStringPVoid* keys;
    CATUnicodeString key;
    VekComponent* target;
    KeyList* listed = nullptr;
  };
  // The key maps in that order, the first few inside the component: most
  // components have no more, and a walk reads them without another fetch.
  class KeyMaps {
   public:
    size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    KeyMap& operator[](size_t i) { return i < kInline ? _first[i] : _more[i - kInline]; }
    const KeyMap& operator[](size_t i) const { return i < kInline ? _first[i] : _more[i - kInline]; }
    KeyMap& push_back(KeyMap map);
    // push_back of a new key map of one entry.
    KeyMap& add(int type, const CATUnicodeString& name, const CATUnicodeString& key, VekComponent* target);
    // The key map of that type and link name, null when none.
    KeyMap* find(int type, const CATUnicodeString& name);
    // Removes the key maps of the type; the others keep their order.
    void eraseType(int type);
    void clear();

   private:
    static const size_t kInline = 4;
    KeyMap _first[kInline];
    std::vector<KeyMap> _more;
    size_t _count = 0;
  };
  KeyMaps _key_maps;
  struct NameMap {
    int type;
    TYPMapCATUnicodeStringPVoid* names;
  };
  std::vector<NameMap> _name_maps;
  // Relation links: relation name -> link vector; null until the first.
  TYPMapCATUnicodeStringPVoid* _p_grm_names;
  // The buckets of the table by type that the dump's order follows (they
  // double past two types each, as the host's tables do); 0 before the
  // first typed link.
  unsigned int _type_buckets;
  unsigned long _links_version;
  static unsigned long _uids_version;
  static PathListener _p_path_listener;

  // Both here, taken inline by every property written.
  VekPropertySet* propertySet() {
    if (!_p_property_set) _p_property_set = firstPropertySet();
    return _p_property_set;
  }
  // The set at its first property: it takes the room its kind's sets need.
  VekPropertySet* firstPropertySet();
  // Tells the path listener when the property written is "fullPathName"
  // (most names are told apart by their length, here).
  static constexpr char kListenedPathName[] = "fullPathName";
  void propertyWritten(const CATUnicodeString& name) {
    if (_p_path_listener && name.GetLengthInChar() == static_cast<int>(sizeof kListenedPathName - 1))
      pathPropertyWritten(name);
  }
  void pathPropertyWritten(const CATUnicodeString& name);
  void insertTyped(VekComponent* target, int type, const CATUnicodeString& name, const CATUnicodeString& key);
  KeyMap* keyMap(int type, const CATUnicodeString& name);
  // The key map as a map, made from the single entry when needed.
  TYPMapCATUnicodeStringPVoid* keysOf(KeyMap& map);
  // Reading a key map without making it: the target under the key, the
  // index-th target (a list is made a map for it), the count.
  static VekComponent* targetOf(const KeyMap& map, const CATUnicodeString& key);
  VekComponent* targetAt(KeyMap& map, int index);
  static int countOf(const KeyMap& map);
  // Files a key beside the first in the list (1), or refuses it as the map
  // would (0).
  int addListed(KeyMap& map, const CATUnicodeString& key, VekComponent* target);
  static void freeKeys(KeyMap& map);
  TYPMapCATUnicodeStringPVoid* grmNameMap();
  CATUnicodeString dumpId();
};
