// One unit of work of a save or a load: a document with its item, its file,
// its occurrence tree and the documents that tree brings in. The current
// work space is the one the user acts on; the others are passive.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "VekComponent.h"

class TYPMapCATUnicodeStringPVoid;
class TYPVectorCATUnicodeString;
class TYPVectorPVekAbsoluteOccurrence;
class TYPVectorPVekDocument;
class VekAbsoluteOccurrence;
class VekDocument;
class VekFile;
class VekItem;
class VekWorkSpaceIndex;

class VekWorkSpace : public VekComponent {
 public:
  VekWorkSpace();
  ~VekWorkSpace();

  unsigned char isCurrentWorkspace() const;
  void setCurrentWorkspace(unsigned char current);

  // Keyed by the occurrence's UID and "Parent_Comp".
  void linkAbsoluteOccurrence(VekAbsoluteOccurrence* occurrence);
  void linkDocument(VekDocument* document);

  // Own key map of every occurrence filed, or null.
  TYPMapCATUnicodeStringPVoid* getLinkedAbsoluteOccurrences();
  // The first occurrence of that map, in its order, whose UID is the text.
  VekAbsoluteOccurrence* getAbsoluteOccurrence(CATUnicodeString uid);
  // New vector of the occurrences without parent occurrence, by ascending
  // "IndiceOfAbsolute"; null without occurrences.
  TYPVectorPVekAbsoluteOccurrence* getFirstLevelAbsoluteOccurrences();
  VekDocument* getLinkedDocument();
  VekItem* getItem();
  // The document's file under the reference name of the document's type.
  VekFile* getFile();
  CATUnicodeString getDocFileLinkType();
  CATUnicodeString getItemDocLinkType();

  // The own vector of "Configuration" (null when absent). 0.
  long getConfiguration(TYPVectorCATUnicodeString*& configuration);
  // Appends the texts to "Configuration". 0.
  long setConfiguration(const CATListValCATUnicodeString& configuration);

  // New map "p_result" (UID -> document): the work space's document, the
  // default documents of its occurrences' items and the design tables of both.
  TYPMapCATUnicodeStringPVoid* getWorkspaceDocuments();
  // New vector of the work-space documents that file something under REF
  // with that reference name. 0.
  int getWorkSpaceDocumentsPointingFormsByLink(CATUnicodeString referenceName,
                                               TYPVectorPVekDocument*& documents);
  // New vector of the work-space documents that are the primary of an item
  // link of that relation, each UID once. 0.
  int getWorkSpacePointedItemsByLink(CATUnicodeString relation, TYPVectorPVekDocument*& documents);

  // The occurrence tree on standard output.
  void describeComponents();
  void describeSubLevels(VekAbsoluteOccurrence* occurrence, int level);

 private:
  unsigned char _current;
  // Lookup by UID for getAbsoluteOccurrence, rebuilt when links or UIDs changed.
  VekWorkSpaceIndex* _p_uid_index;
};
