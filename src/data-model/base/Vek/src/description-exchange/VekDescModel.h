// What the writer's parts share: the lookups of an element's model objects,
// the process state's choice of element, and the journal and error reports.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "CATUnicodeString.h"
#include "EnumDocumentType.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "VekComponent.h"
#include "VekPropertySet.h"

class RQ3CAAVekSession;
class VekAbsoluteOccurrence;
class VekComponent;
class VekDocument;
class VekFile;
class VekItem;
class VekSession;
class VekWorkSpace;

namespace vekdesc {

template <class T>
T* first(TYPMapCATUnicodeStringPVoid* map) {
  if (!map) return nullptr;
  TYPMapCATUnicodeStringPVoidIterator it = map->beginIterator();
  return it.end() ? nullptr : static_cast<T*>(it.getObject());
}

// The item's document: its first child under ITM_DOC.
VekDocument* itemDocument(VekItem* item);
// The document's default item: its first parent item under DOC_ITM.
VekItem* defaultItem(VekDocument* document);
// The item's first occurrence whose "Modified_Flag" is not -1.
VekComponent* firstCreatedOccurrence(VekItem* item);
// The document's file under the reference name of its type.
VekFile* documentFile(VekDocument* document);
// The CATIA-side session behind the model session, or null for a plain one.
RQ3CAAVekSession* catiaSession(VekSession* session);

// What an occurrence's element reads and sets of the model, fetched ahead a
// stage at a time (kPrefetchStages, each fetching what the one before made
// known): the occurrence's own properties and links, then those of its
// relative occurrence, its item, the item's document and the document's file.
const int kPrefetchStages = 7;
void prefetchElement(VekAbsoluteOccurrence* occurrence, int stage);

// The occurrences of a map in ascending "IndiceOfAbsolute" (the order among
// equal indices is the map's); the first-level occurrences of a work space.
std::vector<VekAbsoluteOccurrence*> byIndex(TYPMapCATUnicodeStringPVoid* children);
std::vector<VekAbsoluteOccurrence*> firstLevel(VekWorkSpace* workSpace);
// The walks leave out an occurrence with its subtree: an ignore node, or a
// broken icon in the state details.
bool leftOut(VekAbsoluteOccurrence* occurrence);

// The element the running command writes for a model object.
enum class Element {
  None,
  SavePhase1,
  SavePhase2,
  SpreadSheet,
  Import,
  StateDetails,
  LifeCycle,
  BRR,
  Synchronize
};
Element chooseElement();
// The state-details process kinds (12 and 13).
bool isStateDetails();

// The properties the element fields read, their names resolved once for the
// program (a resolved name lives as long as it), and their readers: the
// answers of the component's own readers, a text borrowed from its property.
struct FieldNames {
  FieldNames();
  const VekPropertyName* brokenIcon;
  const VekPropertyName* modifiedFlag;
  const VekPropertyName* alreadyWritten;
  const VekPropertyName* instanceName;
  const VekPropertyName* occUid;
  const VekPropertyName* instDescription;
  const VekPropertyName* partNumber;
  const VekPropertyName* parentComp;
  const VekPropertyName* matrixAction;
  const VekPropertyName* dstUid;
  const VekPropertyName* itemRevUid;
  const VekPropertyName* dstVersion;
  const VekPropertyName* dateLastModification;
  const VekPropertyName* namedRefUid;
  const VekPropertyName* oldModelName;
  const VekPropertyName* bvrDate;
  const VekPropertyName* nomenclature;
  const VekPropertyName* fileName;
  const VekPropertyName* fullPathName;
  const VekPropertyName* oldFileName;
  const VekPropertyName* fileVersion;
  const VekPropertyName* checkAction;
  const VekPropertyName* maj;
  const VekPropertyName* catiaUuid;
  const VekPropertyName* mask;
  const VekPropertyName* type;
  const VekPropertyName* dummyPart;
  const VekPropertyName* catalogComp;
  const VekPropertyName* fileType;
  const VekPropertyName* compCatalog;
  const VekPropertyName* datFileVersion;
  const VekPropertyName* documentType;
};
inline const FieldNames& fieldNames() {
  static const FieldNames names;
  return names;
}

inline const CATUnicodeString& textOf(VekComponent* component, const VekPropertyName* name) {
  static const CATUnicodeString none;
  const VekPropertySet* set = component->getPropertySet();
  const CATUnicodeString* text = set ? set->findString(name) : nullptr;
  return text ? *text : none;
}
inline int integerOf(VekComponent* component, const VekPropertyName* name) {
  const VekPropertySet* set = component->getPropertySet();
  return set ? set->findInteger(name) : -1;
}
inline unsigned char flagOf(VekComponent* component, const VekPropertyName* name) {
  const VekPropertySet* set = component->getPropertySet();
  return set ? set->findBoolean(name) : 0;
}

// VekDocument::getType through the resolved name.
EnumDocumentType typeOf(VekDocument* document);

// Journal and error records with the context "VekDMToXML::" + operation.
void note(const char* operation, const char* message);
void error(const char* operation, int code, const CATUnicodeString& argument);

// The handle of an object (win::pointerText's text, which has this length),
// written into the buffer without a string of its own.
const size_t kHandleLength = 2 * sizeof(void*);
void handleText(const void* object, char* text);

// The text as one value line: line breaks as "@=@", tabs as "#=#"; length
// is its strlen.
const char* oneLine(const CATUnicodeString& value, std::string& storage, size_t& length);

}  // namespace vekdesc
