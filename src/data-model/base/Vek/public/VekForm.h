// A form attached to a document (document attributes, publications); its UID
// is a new unique identifier.
#pragma once

#include "CATUnicodeString.h"
#include "VekComponent.h"

// Forward declarations are enough here because the class only passes pointers to these types; code
// that reads a returned vector, map or link must include the full definition.
class TYPMapCATUnicodeStringPVoid;
class TYPVectorPVekLink;
class VekDocument;
class VekLink;

// The model has no virtual destructor, so a form must be deleted as a VekForm; deleting it through
// a base pointer would skip ~VekForm.
class VekForm : public VekComponent {
 public:
  VekForm();
  explicit VekForm(CATUnicodeString formType);
  VekForm(CATUnicodeString formType, CATUnicodeString name);
  ~VekForm();

  CATUnicodeString getFormType();
  void setFormType(CATUnicodeString formType);
  void linkDocument(VekDocument* document);
  VekDocument* getLinkedDocument();

  // Relation links with documents, form first.
  void addGRMDocumentLink(CATUnicodeString relation, VekDocument* document);
  // The links in the vector are filed on both ends and destroyed once by the model's teardown, so
  // callers must not delete them.
  TYPVectorPVekLink* getGRMDocumentLinks(CATUnicodeString relation);
  TYPMapCATUnicodeStringPVoid* getAllGRMDocumentLinks();
  // Relation and document together select a single link; the overloads taking just one of them
  // return a vector.
  VekLink* getGRMDocumentLinksWhereUsedAsPrimary(CATUnicodeString relation, VekDocument* document);
  TYPVectorPVekLink* getGRMDocumentLinksWhereUsedAsPrimary(VekDocument* document);
  TYPVectorPVekLink* getGRMDocumentLinksWhereUsedAsPrimary(CATUnicodeString relation);
  VekLink* getGRMDocumentLinksWhereUsedAsSecondary(CATUnicodeString relation, VekDocument* document);
  TYPVectorPVekLink* getGRMDocumentLinksWhereUsedAsSecondary(VekDocument* document);
  TYPVectorPVekLink* getGRMDocumentLinksWhereUsedAsSecondary(CATUnicodeString relation);
};
