// One CAD document of a save or a load (product, part, drawing, process,
// analysis, catalog, design table, foreign file, shape representation): its
// files and forms, design tables and publications, items, component
// occurrences, geometry data, stackings, and its relations with documents,
// forms and items.
#pragma once

#include "CATUnicodeString.h"
#include "EnumDocumentType.h"
#include "VekComponent.h"

class TYPMapCATUnicodeStringPVoid;
class TYPVectorPVekDocument;
class TYPVectorPVekFile;
class TYPVectorPVekForm;
class TYPVectorPVekItem;
class TYPVectorPVekLink;
class VekAbsoluteOccurrence;
class VekFile;
class VekForm;
class VekGeoDatas;
class VekItem;
class VekLink;
class VekStacking;

class VekDocument : public VekComponent {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "VekDocument::"

  VekDocument();
  // "DocumentType" -1.
  explicit VekDocument(CATUnicodeString uid);
  VekDocument(CATUnicodeString uid, EnumDocumentType type);
  ~VekDocument();

  EnumDocumentType getType();
  void setType(EnumDocumentType type);
  unsigned char isAForeignFile();
  long setCalculGeometricStatus(unsigned char status);
  long getCalculGeometricStatus(unsigned char& status);
  long setComputeGeo(unsigned char compute);
  long getComputeGeo(unsigned char& compute);

  // The session's file of that name, or a new registered one; filed under
  // REF with the reference name, and the file files this document.
  VekFile* createFile(CATUnicodeString referenceName, CATUnicodeString fileName);
  void linkFile(CATUnicodeString referenceName, VekFile* file);
  void linkDocument(CATUnicodeString referenceName, VekDocument* document);
  void linkForm(VekForm* form);
  // Own key maps of REF under the reference name.
  TYPMapCATUnicodeStringPVoid* getLinkedFiles(CATUnicodeString referenceName);
  TYPMapCATUnicodeStringPVoid* getLinkedDocuments(CATUnicodeString referenceName);
  TYPMapCATUnicodeStringPVoid* getLinkedForms(CATUnicodeString referenceName);
  // New vectors of everything filed under REF that is of that kind.
  TYPVectorPVekFile* getAllLinkedFiles();
  TYPVectorPVekDocument* getAllLinkedDocuments();
  TYPVectorPVekForm* getAllLinkedForms();

  VekForm* addCATIADocAttributesForm();
  TYPMapCATUnicodeStringPVoid* getLinkedCATIADocAttributesForms();
  // The publication form of that name, created when absent.
  VekForm* addPublication(CATUnicodeString name);
  VekForm* getLinkedPublication(CATUnicodeString name);
  TYPMapCATUnicodeStringPVoid* getLinkedPublications();

  // A new design-table document (not registered) filed under "catdesigntable".
  VekDocument* addDesignTable(CATUnicodeString name, CATUnicodeString fileName);
  void addDesignTable(VekDocument* designTable);
  // New vector by ascending "indiceDesignTable" (one per index).
  TYPVectorPVekDocument* getLinkedDesignTables();
  // The document's own vector of its "catdesigntable" links (the same links as
  // getGRMDocumentLinksWhereUsedAsPrimary of that name), not to be deleted;
  // null when there are none.
  TYPVectorPVekLink* getDesignTableLinks();

  void linkItem(CATUnicodeString linkName, VekItem* item);
  TYPMapCATUnicodeStringPVoid* getLinkedItems(CATUnicodeString linkName);
  TYPMapCATUnicodeStringPVoid* getAllLinkedItems();

  void linkComponentAbsoluteOccurrence(VekAbsoluteOccurrence* occurrence);
  TYPMapCATUnicodeStringPVoid* getLinkedComponentAbsoluteOccurrences();
  void linkBody(VekGeoDatas* body);
  TYPMapCATUnicodeStringPVoid* getLinkedBodys();
  void linkStacking(VekStacking* stacking);

  // A new document (not registered) joined by a new relation link
  // "CATIA_alternateShapeRep_Link_type" carrying "ShapeRepName".
  VekDocument* addAlternateShapeRepresentation(CATUnicodeString shapeRepName, CATUnicodeString documentId);
  void linkAlternateShapeRepresentation(CATUnicodeString shapeRepName, VekDocument* document);
  TYPVectorPVekLink* getLinkedAlternateShapeRepresentations();
  TYPVectorPVekLink* getLinkedSecondaries();

  // Relation links, document first (see VekComponent).
  VekLink* addGRMDocumentLink(CATUnicodeString relation, VekDocument* document);
  VekLink* addGRMItemLink(CATUnicodeString relation, VekItem* item);
  void addGRMFormLink(CATUnicodeString relation, VekForm* form);
  TYPVectorPVekLink* getGRMDocumentLinks(CATUnicodeString relation);
  TYPVectorPVekLink* getGRMFormLinks(CATUnicodeString relation);
  TYPVectorPVekLink* getGRMItemLinks(CATUnicodeString relation);
  TYPMapCATUnicodeStringPVoid* getAllGRMDocumentLinks();
  TYPMapCATUnicodeStringPVoid* getAllGRMFormLinks();
  TYPMapCATUnicodeStringPVoid* getAllGRMItemLinks();
  VekLink* getGRMDocumentLinksWhereUsedAsPrimary(CATUnicodeString relation, VekDocument* document);
  TYPVectorPVekLink* getGRMDocumentLinksWhereUsedAsPrimary(VekDocument* document);
  TYPVectorPVekLink* getGRMDocumentLinksWhereUsedAsPrimary(CATUnicodeString relation);
  VekLink* getGRMFormLinksWhereUsedAsPrimary(CATUnicodeString relation, VekForm* form);
  TYPVectorPVekLink* getGRMFormLinksWhereUsedAsPrimary(VekForm* form);
  TYPVectorPVekLink* getGRMFormLinksWhereUsedAsPrimary(CATUnicodeString relation);
  VekLink* getGRMItemLinksWhereUsedAsPrimary(CATUnicodeString relation, VekItem* item);
  TYPVectorPVekLink* getGRMItemLinksWhereUsedAsPrimary(VekItem* item);
  TYPVectorPVekLink* getGRMItemLinksWhereUsedAsPrimary(CATUnicodeString relation);
  VekLink* getGRMDocumentLinksWhereUsedAsSecondary(CATUnicodeString relation, VekDocument* document);
  TYPVectorPVekLink* getGRMDocumentLinksWhereUsedAsSecondary(VekDocument* document);
  TYPVectorPVekLink* getGRMDocumentLinksWhereUsedAsSecondary(CATUnicodeString relation);
  VekLink* getGRMFormLinksWhereUsedAsSecondary(CATUnicodeString relation, VekForm* form);
  TYPVectorPVekLink* getGRMFormLinksWhereUsedAsSecondary(VekForm* form);
  TYPVectorPVekLink* getGRMFormLinksWhereUsedAsSecondary(CATUnicodeString relation);
  VekLink* getGRMItemLinksWhereUsedAsSecondary(CATUnicodeString relation, VekItem* item);
  TYPVectorPVekLink* getGRMItemLinksWhereUsedAsSecondary(VekItem* item);
  TYPVectorPVekLink* getGRMItemLinksWhereUsedAsSecondary(CATUnicodeString relation);

  // The secondaries of getGRMLinksWhereUsedAsPrimary(relation, items); -1 when
  // the document has no link of that name.
  int getPointedItemsByLink(CATUnicodeString relation, TYPVectorPVekItem*& items);
};
