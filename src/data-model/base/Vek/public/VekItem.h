// A PDM item (revision): documents, forms and scenes hang off it, and it is the
// definition that occurrences instantiate.
#pragma once

#include "CATUnicodeString.h"
#include "EnumDocumentType.h"
#include "VekComponent.h"

class TYPMapCATUnicodeStringPVoid;
class TYPVectorPVekForm;
class TYPVectorPVekLink;
class VekAbsoluteOccurrence;
class VekAbsoluteView;
class VekDocument;
class VekForm;
class VekLink;
class VekRelativeOccurrence;
class VekScene;

class VekItem : public VekComponent {
 public:
  VekItem();
  explicit VekItem(CATUnicodeString uid);
  ~VekItem();

  // The session's document of that UID, or a new registered one of the type;
  // filed under ITM_DOC and DOC_ITM with the link name.
  VekDocument* createDocument(CATUnicodeString linkName, EnumDocumentType type, CATUnicodeString documentId);

  void linkDocument(CATUnicodeString linkName, VekDocument* document);
  void linkForm(VekForm* form);
  void linkRelativeOccurrence(VekRelativeOccurrence* relativeOccurrence);
  void linkAbsOcc(VekAbsoluteOccurrence* occurrence);
  void linkAbsoluteView(VekAbsoluteView* view);
  void linkScene(VekScene* scene);

  // Own maps (null when absent).
  TYPMapCATUnicodeStringPVoid* getLinkedDocuments(CATUnicodeString linkName);
  TYPMapCATUnicodeStringPVoid* getAllLinkedDocuments();
  TYPMapCATUnicodeStringPVoid* getLinkedForms(CATUnicodeString formType);
  // New vector of every form, all types.
  TYPVectorPVekForm* getAllLinkedForms();
  VekRelativeOccurrence* getLinkedRelativeOccurrence(CATUnicodeString occurrenceId);
  VekRelativeOccurrence* getLinkedRelativeOccurrence(CATUnicodeString key1, CATUnicodeString key2);
  TYPMapCATUnicodeStringPVoid* getAllLinkedRelOccs();
  VekAbsoluteOccurrence* getLinkedAbsOcc();
  TYPMapCATUnicodeStringPVoid* getAllLinkedAbsOccs();
  // The one view filed under that signature.
  VekAbsoluteView* getLinkedAbsoluteViews(CATUnicodeString signature);
  TYPMapCATUnicodeStringPVoid* getAllLinkedAbsoluteViews();
  TYPMapCATUnicodeStringPVoid* getAllLinkedScenes();

  // Relation links with documents, item first.
  void addGRMDocumentLink(CATUnicodeString relation, VekDocument* document);
  TYPVectorPVekLink* getGRMDocumentLinks(CATUnicodeString relation);
  TYPMapCATUnicodeStringPVoid* getAllGRMDocumentLinks();
  VekLink* getGRMDocumentLinksWhereUsedAsPrimary(CATUnicodeString relation, VekDocument* document);
  TYPVectorPVekLink* getGRMDocumentLinksWhereUsedAsPrimary(VekDocument* document);
  TYPVectorPVekLink* getGRMDocumentLinksWhereUsedAsPrimary(CATUnicodeString relation);
  VekLink* getGRMDocumentLinksWhereUsedAsSecondary(CATUnicodeString relation, VekDocument* document);
  TYPVectorPVekLink* getGRMDocumentLinksWhereUsedAsSecondary(VekDocument* document);
  TYPVectorPVekLink* getGRMDocumentLinksWhereUsedAsSecondary(CATUnicodeString relation);
  unsigned char hasGRMDocumentLinkWhereUsedAsSecondary(CATUnicodeString relation);
};
