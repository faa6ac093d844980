// The process-wide registry of the data model: components filed by the base
// class name of their kind, then by their UID at registration; session-wide
// properties; work-space creation and the ordered queries of the description
// writer. The session indexes components without owning them.
//
// One session is installed at a time. getInstance creates a plain one when
// none is; the CATIA side derives its own session class and installs an
// instance with setInstance (giving the function that destroys it as its
// exact class, since the model has no virtual destructor). Destroying the
// installed session clears the installed pointer.
#pragma once

#include <cstdint>

#include "CATUnicodeString.h"
#include "EnumDocumentType.h"
#include "VekObject.h"
#include "WinTypes.h"

class TYPMapCATUnicodeStringPVoid;
class TYPVectorCATUnicodeString;
class TYPVectorInt;
class TYPVectorPVekComponent;
class TYPVectorPVekDocument;
class TYPVectorPVekItem;
class TYPVectorPVekWorkSpace;
class VekComponent;
class VekDocument;
class VekFile;
class VekItem;
class VekPropertySet;
class VekWorkSpace;

class VekSession : public VekObject {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "VekSession::"

  // The installed session (null until one is installed or created).
  static VekSession* _p_session_singleton;

  // The installed session; a plain one is created and installed when none is.
  static VekSession* getInstance();
  // Destroys the installed session as its exact class (a plain one is released
  // first), then clears the pointer.
  static void removeInstance();

  VekSession();
  ~VekSession();
  VekSession(const VekSession&) = delete;
  VekSession& operator=(const VekSession&) = delete;

  // Destroys the registry's maps (never a component) and the properties.
  void release();

  // Registration under the kind's base class name; an entry is never replaced.
  void addDocument(VekDocument* document);
  void addFile(VekFile* file);
  void addItem(VekItem* item);
  void addWorkSpace(VekWorkSpace* workSpace);

  VekDocument* getDocument(const CATUnicodeString& uid);
  VekFile* getFile(const CATUnicodeString& uid);
  VekItem* getItem(const CATUnicodeString& uid);
  VekWorkSpace* getWorkSpace(const CATUnicodeString& uid);
  VekComponent* getComponent(const CATUnicodeString& className, const CATUnicodeString& uid);
  // The first component of that UID in any class map (registry order).
  VekComponent* getComponent(const CATUnicodeString& uid);

  // The registry's own UID maps, or null.
  TYPMapCATUnicodeStringPVoid* getDocuments();
  TYPMapCATUnicodeStringPVoid* getFiles();
  TYPMapCATUnicodeStringPVoid* getItems();
  TYPMapCATUnicodeStringPVoid* getWorkSpaces();

  int getDocumentCount();
  int getFileCount();
  int getItemCount();
  int getWorkSpaceCount();

  // Queries; new containers belong to the caller (never their elements).
  TYPVectorPVekDocument* getAllVekDocuments();
  VekDocument* getDocumentByOldName(CATUnicodeString oldName);
  VekDocument* getDocumentByStringProperty(const CATUnicodeString& name, const CATUnicodeString& value);
  // A registered document whose "fullPathName" is path and that is an
  // instance of className (any class when empty), the first met when several
  // are; null when none. An index answers it, kept as documents are registered
  // and their paths change, so that a build asking for every document it
  // meets does not read every registered one each time.
  VekDocument* getDocumentByFullPath(const CATUnicodeString& path, const CATUnicodeString& className);
  // Items whose "MAJ" is 2; null when no item is registered.
  TYPVectorPVekItem* getItemsWithMajExisting();
  VekWorkSpace* getCurrentWorkSpace();
  TYPVectorPVekWorkSpace* getPassiveWorkSpaces();
  // The passive work spaces by ascending "WorkspaceIndex" (one per index). 0.
  long getOrderedPassiveWorkSpaces(TYPVectorPVekWorkSpace*& result);
  // What a work space or an occurrence reaches through the relation from its
  // document: work spaces of CAD documents, other documents themselves.
  TYPVectorPVekComponent* getLinkedComponents(VekComponent* component, const CATUnicodeString& relation);
  // A visible work space and, depth first, what it reaches through its file
  // type's relation, each with the document it is written under.
  long getOrderedLinkedComponents(VekWorkSpace* workSpace, VekDocument* document,
                                  TYPVectorPVekComponent& components, TYPVectorPVekDocument& documents);
  // The registered work space "first+++second+++third", created when absent.
  VekWorkSpace* createWorkSpace(EnumDocumentType type, CATUnicodeString first, CATUnicodeString second,
                                CATUnicodeString third);

  long setCalculGeometricStatus(unsigned char status);
  long getCalculGeometricStatus(unsigned char& status);
  void setGeoDescDocuments(CATUnicodeString documentName);
  TYPVectorCATUnicodeString* getGeoDescDocuments();

  // Session properties (see VekPropertySet).
  void addStringProperty(const CATUnicodeString& name, const CATUnicodeString& value);
  void addIntegerProperty(const CATUnicodeString& name, int value);
  void addBooleanProperty(const CATUnicodeString& name, unsigned char value);
  void addMatrixProperty(const CATUnicodeString& name, const double matrix[16]);
  // Never overwrites a pair already there.
  void addDynamicProperty(const CATUnicodeString& name, const CATUnicodeString& key,
                          const CATUnicodeString& value);
  void addStringArrayProperty(const CATUnicodeString& name, const CATUnicodeString& element);
  void addIntegerArrayProperty(const CATUnicodeString& name, int element);
  void addBooleanArrayProperty(const CATUnicodeString& name, unsigned char element);
  CATUnicodeString getStringProperty(const CATUnicodeString& name);
  int getIntegerProperty(const CATUnicodeString& name);
  unsigned char getBooleanProperty(const CATUnicodeString& name);
  double* getMatrixProperty(const CATUnicodeString& name);
  TYPVectorCATUnicodeString* getDynamicProperty(const CATUnicodeString& name);
  TYPVectorCATUnicodeString* getStringArrayProperty(const CATUnicodeString& name);
  TYPVectorInt* getIntegerArrayProperty(const CATUnicodeString& name);
  TYPVectorInt* getBooleanArrayProperty(const CATUnicodeString& name);
  int getPropertiesCount();
  CATUnicodeString getPropertyNameByIndex(int index);
  int getPropertyTypeByIndex(int index);
  CATUnicodeString getStringPropertyByIndex(int index);
  int getIntegerPropertyByIndex(int index);
  unsigned char getBooleanPropertyByIndex(int index);
  double* getMatrixPropertyByIndex(int index);

  CATUnicodeString print(int style);

  // h = h * 31 + c over the bytes (signed), from 0; 0 for null or empty.
  static uint32_t hashCode(const char* text);

 protected:
  // Installs the session; one installed before is left alone. A session of a
  // derived class gives the function that destroys it; without one,
  // removeInstance destroys it as a plain VekSession.
  static void setInstance(VekSession* session, void (*destroy)(VekSession*) = nullptr);

  void addComponent(VekComponent* component, const CATUnicodeString& className);
  TYPMapCATUnicodeStringPVoid* getComponents(const CATUnicodeString& className);
  unsigned char hasComponent(const CATUnicodeString& className, const CATUnicodeString& uid);
  unsigned char hasComponent(const CATUnicodeString& uid);
  unsigned char hasComponents(const CATUnicodeString& className);
  void removeComponent(const CATUnicodeString& className, const CATUnicodeString& uid);
  void removeComponent(const CATUnicodeString& uid);
  void removeComponents(const CATUnicodeString& className);
  void removeAllComponents();

  unsigned char clearStringArrayProperty(const CATUnicodeString& name);

 private:
  TYPMapCATUnicodeStringPVoid* _p_components_map;
  VekPropertySet* _p_property_set;

  // The class maps found last, by exact class name: lookups name a few kinds.
  struct ClassMapCache {
    CATUnicodeString className;
    TYPMapCATUnicodeStringPVoid* map = nullptr;
  };
  ClassMapCache _class_maps[4];
  int _next_class_map = 0;
  TYPMapCATUnicodeStringPVoid* findClassMap(const CATUnicodeString& className);
  void forgetClassMaps();

  static void (*_p_destroy_session)(VekSession*);

  // The registered documents by "fullPathName", built at its first use.
  struct PathIndex;
  PathIndex* _p_path_index;
  PathIndex* builtPathIndex();
  static void pathWritten(VekComponent* component, bool gone);

  VekPropertySet* propertySet();
  int countOf(const CATUnicodeString& className);
  void destroyClassMaps();
};
