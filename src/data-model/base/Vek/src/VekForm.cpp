/*
 * Builds typed forms that documents and items file under their type, and leads back to documents
 * through parent links or GRM relations. Each form gets a generated UUID, so forms of the same
 * type or name stay distinct. Set the type before linking, because both linkForm methods read it
 * as the link name.
 */
#include "VekForm.h"

#include "EnumLinkType.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "UTILString.h"
#include "VekConstants.h"
#include "VekDocument.h"

VekForm::VekForm() {
  set_ClassName(_CteVekFORM_CLASSNAME);
  set_UID(UTILString::genUuid());
}

VekForm::VekForm(CATUnicodeString formType) {
  set_ClassName(_CteVekFORM_CLASSNAME);
  set_UID(UTILString::genUuid());
  setFormType(formType);
}

VekForm::VekForm(CATUnicodeString formType, CATUnicodeString name) {
  set_ClassName(_CteVekFORM_CLASSNAME);
  set_UID(UTILString::genUuid());
  setFormType(formType);
  // VekDocument::getLinkedPublication compares this property to find a publication by name.
  addStringProperty(_CteVekPROP_FORM_NAME, name);
}

VekForm::~VekForm() {}

CATUnicodeString VekForm::getFormType() { return getStringProperty(_CteVekPROP_FORM_TYPE); }

void VekForm::setFormType(CATUnicodeString formType) { addStringProperty(_CteVekPROP_FORM_TYPE, formType); }

// Records only the way back to the document. VekDocument::linkForm makes the forward link, and
// addPublication calls both.
void VekForm::linkDocument(VekDocument* document) { addParentComponent(document, FRM_DOC); }

VekDocument* VekForm::getLinkedDocument() {
  TYPMapCATUnicodeStringPVoid* documents = getParentComponents(FRM_DOC);
  if (!documents) return nullptr;
  TYPMapCATUnicodeStringPVoidIterator it = documents->beginIterator();
  // With several parent documents, only the first one in the map is returned.
  return it.end() ? nullptr : static_cast<VekDocument*>(it.getObject());
}

void VekForm::addGRMDocumentLink(CATUnicodeString relation, VekDocument* document) {
  addGRMLink(relation, document);
}

TYPVectorPVekLink* VekForm::getGRMDocumentLinks(CATUnicodeString relation) {
  // The form's class comes first because the form is this end of the link.
  return getGRMLinks(relation, _CteVekFORM_CLASSNAME, _CteVekDOCUMENT_CLASSNAME);
}

TYPMapCATUnicodeStringPVoid* VekForm::getAllGRMDocumentLinks() {
  return getAllGRMLinks(_CteVekFORM_CLASSNAME, _CteVekDOCUMENT_CLASSNAME);
}

// The form is the primary end here; in the WhereUsedAsSecondary methods the roles are swapped.
VekLink* VekForm::getGRMDocumentLinksWhereUsedAsPrimary(CATUnicodeString relation, VekDocument* document) {
  return getGRMLinksWhereUsedAsPrimary(relation, document);
}

TYPVectorPVekLink* VekForm::getGRMDocumentLinksWhereUsedAsPrimary(VekDocument* document) {
  return getGRMLinksWhereUsedAsPrimary(document);
}

TYPVectorPVekLink* VekForm::getGRMDocumentLinksWhereUsedAsPrimary(CATUnicodeString relation) {
  return getGRMLinksWhereUsedAsPrimary(relation, _CteVekDOCUMENT_CLASSNAME);
}

VekLink* VekForm::getGRMDocumentLinksWhereUsedAsSecondary(CATUnicodeString relation, VekDocument* document) {
  return getGRMLinksWhereUsedAsSecondary(relation, document);
}

TYPVectorPVekLink* VekForm::getGRMDocumentLinksWhereUsedAsSecondary(VekDocument* document) {
  return getGRMLinksWhereUsedAsSecondary(document);
}

TYPVectorPVekLink* VekForm::getGRMDocumentLinksWhereUsedAsSecondary(CATUnicodeString relation) {
  return getGRMLinksWhereUsedAsSecondary(relation, _CteVekDOCUMENT_CLASSNAME);
}
