/*
 * Leads from a work space to the objects linked under it: its occurrences, its document, its item
 * and its file. Lookups by UID go through an index that is built on demand and refilled once the
 * links or UIDs have changed. The document queries first gather the documents of the work space
 * and its occurrences in a temporary map, then filter it. Lists and maps created here with new are
 * handed over to the caller, who deletes them.
 */
#include "VekWorkSpace.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "EnumLinkType.h"
#include "TYPHash.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPVekAbsoluteOccurrence.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekLink.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekUtilities.h"

// The occurrences of the WSP_ABS map by UID, the first in map order for each
// UID. Valid while neither the work space's links nor any UID changed since it
// was built, so that a lookup answers what a walk of the map would.
class VekWorkSpaceIndex {
 public:
  // Compared by address, so a work space that answers with another map gets a new index.
  TYPMapCATUnicodeStringPVoid* map = nullptr;
  unsigned long linksVersion = 0;
  unsigned long uidsVersion = 0;
  // Tells an index not yet filled from one whose versions happen to equal the zeros above.
  bool built = false;
  std::unordered_map<CATUnicodeString, VekAbsoluteOccurrence*, TYPTextHash> byUID;
};

namespace {

const CATUnicodeString kNoTag;
const CATUnicodeString kComponentTag("VekComponent");
const int kDocumentsBuckets = 100;

VekDocument* defaultDocument(VekItem* item) {
  return item ? static_cast<VekDocument*>(item->getFirstComponent(ITM_DOC, _CteLINKNAME_CHILD)) : nullptr;
}

// Files the design tables of a document (the secondaries of its
// "catdesigntable" links) in the map; an entry present stays.
void addDesignTables(TYPMapCATUnicodeStringPVoid& documents, VekDocument* document) {
  if (!document) return;
  // The vector is deleted below once it has been read; the links and tables it points to are left
  // alone.
  TYPVectorPVekLink* links = document->getGRMDocumentLinksWhereUsedAsPrimary(_CteREF_CATDESIGNTABLE);
  if (!links) return;
  for (int i = 0; i < links->size(); ++i) {
    VekComponent* table = (*links)[i]->get_Secondary();
    if (table && !documents.find(table->get_UID(), kNoTag))
      documents.insert(table->get_UID(), table, kComponentTag);
  }
  delete links;
}

}  // namespace

VekWorkSpace::VekWorkSpace() : _current(0), _p_uid_index(nullptr) {
  set_ClassName(_CteVekWORKSPACE_CLASSNAME);
}

// The index is created by the first lookup, so the pointer may still be null here, which delete
// accepts.
VekWorkSpace::~VekWorkSpace() { delete _p_uid_index; }

unsigned char VekWorkSpace::isCurrentWorkspace() const { return _current; }

void VekWorkSpace::setCurrentWorkspace(unsigned char current) { _current = current; }

void VekWorkSpace::linkAbsoluteOccurrence(VekAbsoluteOccurrence* occurrence) {
  addAbsolute(occurrence, WSP_ABS, _CteLINKNAME_CHILD);
}

void VekWorkSpace::linkDocument(VekDocument* document) { addChildrenComponent(document, WSP_DOC); }

TYPMapCATUnicodeStringPVoid* VekWorkSpace::getLinkedAbsoluteOccurrences() {
  return getChildrenComponents(WSP_ABS);
}

// Gives null when the work space has no occurrence map or no occurrence has the UID.
VekAbsoluteOccurrence* VekWorkSpace::getAbsoluteOccurrence(CATUnicodeString uid) {
  TYPMapCATUnicodeStringPVoid* occurrences = getLinkedAbsoluteOccurrences();
  if (!occurrences) return nullptr;
  if (!_p_uid_index) _p_uid_index = new VekWorkSpaceIndex();
  VekWorkSpaceIndex& index = *_p_uid_index;
  // One difference is enough for a refill. The UID version matters besides the link version,
  // because a renamed occurrence stays linked but would be found under its old key.
  if (!index.built || index.map != occurrences || index.linksVersion != get_LinksVersion() ||
      index.uidsVersion != get_UIDsVersion()) {
    index.byUID.clear();
    index.byUID.reserve(static_cast<size_t>(occurrences->size()));
    for (TYPMapCATUnicodeStringPVoidIterator it = occurrences->beginIterator(); !it.end(); it.next()) {
      auto* occurrence = static_cast<VekAbsoluteOccurrence*>(it.getObject());
      // emplace leaves an existing entry as it is, which makes the first occurrence in map order
      // win when two share a UID.
      if (occurrence) index.byUID.emplace(occurrence->get_UID(), occurrence);
    }
    index.map = occurrences;
    index.linksVersion = get_LinksVersion();
    index.uidsVersion = get_UIDsVersion();
    index.built = true;
  }
  auto found = index.byUID.find(uid);
  return found == index.byUID.end() ? nullptr : found->second;
}

TYPVectorPVekAbsoluteOccurrence* VekWorkSpace::getFirstLevelAbsoluteOccurrences() {
  TYPMapCATUnicodeStringPVoid* occurrences = getLinkedAbsoluteOccurrences();
  if (!occurrences) return nullptr;
  std::vector<std::pair<int, VekAbsoluteOccurrence*>> firstLevel;
  std::unordered_set<VekAbsoluteOccurrence*> seen;
  for (TYPMapCATUnicodeStringPVoidIterator it = occurrences->beginIterator(); !it.end(); it.next()) {
    auto* occurrence = static_cast<VekAbsoluteOccurrence*>(it.getObject());
    // An occurrence with a parent is not on the first level, and the set drops one that the map
    // files twice.
    if (!occurrence || occurrence->getLinkedParentAbsoluteOccurrence() || !seen.insert(occurrence).second)
      continue;
    firstLevel.emplace_back(occurrence->getIntegerProperty(_CteVekPROP_INDICE_OF_ABSOLUTE), occurrence);
  }
  // A stable sort keeps map order for equal indexes: (2,A), (1,B), (2,C) becomes B, A, C.
  std::stable_sort(firstLevel.begin(), firstLevel.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // The caller deletes the vector, as describeComponents does. It is empty, not null, when a map
  // exists but holds no first-level occurrence.
  auto* result = new TYPVectorPVekAbsoluteOccurrence();
  for (const auto& entry : firstLevel) result->push_back(entry.second);
  return result;
}

VekDocument* VekWorkSpace::getLinkedDocument() {
  return static_cast<VekDocument*>(getFirstComponent(WSP_DOC, _CteLINKNAME_CHILD));
}

VekItem* VekWorkSpace::getItem() {
  return static_cast<VekItem*>(getFirstComponent(WSP_ITEM, _CteLINKNAME_CHILD));
}

VekFile* VekWorkSpace::getFile() {
  // The document's type picks the reference name under which its file is linked, so the type has
  // to be right for the file to be found.
  VekDocument* document = getLinkedDocument();
  if (!document) return nullptr;
  return static_cast<VekFile*>(
      document->getFirstComponent(REF, VekUtilities::getDocFilRefNameFromDocumentType(document->getType())));
}

CATUnicodeString VekWorkSpace::getDocFileLinkType() {
  // The property holds a document type as an integer; it goes through the same mapping as in
  // getFile.
  return VekUtilities::getDocFilRefNameFromDocumentType(
      static_cast<EnumDocumentType>(getIntegerProperty(_CteVekPROP_DOCFILE_LINK)));
}

CATUnicodeString VekWorkSpace::getItemDocLinkType() { return getStringProperty(_CteVekPROP_ITEMDOC_LINK); }

long VekWorkSpace::getConfiguration(TYPVectorCATUnicodeString*& configuration) {
  configuration = getStringArrayProperty(_CteVekPROP_CONFIGURATION);
  return 0;
}

long VekWorkSpace::setConfiguration(const CATListValCATUnicodeString& configuration) {
  // CATIA value lists count from 1, hence the loop from 1 up to and including Size().
  for (int i = 1; i <= configuration.Size(); ++i)
    addStringArrayProperty(_CteVekPROP_CONFIGURATION, configuration[i]);
  return 0;
}

TYPMapCATUnicodeStringPVoid* VekWorkSpace::getWorkspaceDocuments() {
  auto* documents = new TYPMapCATUnicodeStringPVoid("p_result", kDocumentsBuckets);
  VekDocument* own = getLinkedDocument();
  // Filed first, so the work space's own document keeps its UID against another one, unless it is
  // broken and the other is not.
  if (own) documents->insert(own->get_UID(), own, kComponentTag);

  if (TYPMapCATUnicodeStringPVoid* occurrences = getLinkedAbsoluteOccurrences()) {
    for (TYPMapCATUnicodeStringPVoidIterator it = occurrences->beginIterator(); !it.end(); it.next()) {
      auto* occurrence = static_cast<VekAbsoluteOccurrence*>(it.getObject());
      VekDocument* document = occurrence ? defaultDocument(occurrence->getLinkedItem()) : nullptr;
      if (!document) continue;
      CATUnicodeString uid = document->get_UID();
      auto* held = static_cast<VekDocument*>(documents->find(uid, kNoTag));
      if (!held) {
        documents->insert(uid, document, kComponentTag);
      } else if (held != document && held->getBooleanProperty(_CteVekPROP_IS_BROKEN_ICON) &&
                 !document->getBooleanProperty(_CteVekPROP_IS_BROKEN_ICON)) {
        // A resolved document wins over a broken one of the same UID.
        documents->erase(uid);
        documents->insert(uid, document, kComponentTag);
      }
      // Reached for a document whose UID was already held too, so its design tables are still
      // collected.
      addDesignTables(*documents, document);
    }
  }
  // Done last: the own document's tables fill the UIDs that are still free.
  addDesignTables(*documents, own);
  return documents;
}

int VekWorkSpace::getWorkSpaceDocumentsPointingFormsByLink(CATUnicodeString referenceName,
                                                           TYPVectorPVekDocument*& documents) {
  // Created before the search, so the caller gets a vector to delete even when no document
  // matches.
  documents = new TYPVectorPVekDocument();
  TYPMapCATUnicodeStringPVoid* all = getWorkspaceDocuments();
  for (TYPMapCATUnicodeStringPVoidIterator it = all->beginIterator(); !it.end(); it.next()) {
    auto* document = static_cast<VekDocument*>(it.getObject());
    TYPMapCATUnicodeStringPVoid* referenced =
        document ? document->getLinkedDocuments(referenceName) : nullptr;
    if (referenced && referenced->size() > 0) documents->push_back(document);
  }
  // The listed pointers came from this map and are used after it is gone, so deleting it must
  // leave the documents alone.
  delete all;
  return 0;
}

int VekWorkSpace::getWorkSpacePointedItemsByLink(CATUnicodeString relation,
                                                 TYPVectorPVekDocument*& documents) {
  documents = new TYPVectorPVekDocument();
  std::unordered_set<CATUnicodeString, TYPTextHash> listed;
  TYPMapCATUnicodeStringPVoid* all = getWorkspaceDocuments();
  for (TYPMapCATUnicodeStringPVoidIterator it = all->beginIterator(); !it.end(); it.next()) {
    auto* document = static_cast<VekDocument*>(it.getObject());
    if (!document) continue;
    TYPVectorPVekLink* links = document->getGRMItemLinksWhereUsedAsPrimary(relation);
    // A null vector and an empty one both mean that the document points to nothing. The answer is
    // taken before the vector is deleted.
    bool pointing = links && links->size() > 0;
    delete links;
    if (pointing && listed.insert(document->get_UID()).second) documents->push_back(document);
  }
  delete all;
  return 0;
}

void VekWorkSpace::describeComponents() {
  std::printf(" WORKSPACE\n");
  std::printf("     |    \n");
  TYPVectorPVekAbsoluteOccurrence* firstLevel = getFirstLevelAbsoluteOccurrences();
  if (!firstLevel) return;
  for (int i = 0; i < firstLevel->size(); ++i) describeSubLevels((*firstLevel)[i], 1);
  delete firstLevel;
}

// Prints the occurrence, then its children one level deeper. Level 1 has no indent and level 3 has
// two blocks of blanks.
void VekWorkSpace::describeSubLevels(VekAbsoluteOccurrence* occurrence, int level) {
  if (!occurrence) return;
  std::string line;
  for (int i = 1; i < level; ++i) line += "            ";
  line += "     |-----ABS [";
  line += occurrence->get_UID().CastToCharPtr();
  line += "]";
  std::printf("%s\n", line.c_str());
  // Children come in map order here, while the first level was sorted by index.
  TYPMapCATUnicodeStringPVoid* children = occurrence->getLinkedChildAbsoluteOccurrences();
  if (!children) return;
  for (TYPMapCATUnicodeStringPVoidIterator it = children->beginIterator(); !it.end(); it.next())
    describeSubLevels(static_cast<VekAbsoluteOccurrence*>(it.getObject()), level + 1);
}
