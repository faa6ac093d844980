/*
 * Models an item that connects documents, forms, occurrences, views and scenes, each filed under
 * its own ITM link type. Relative occurrences are attached as children and absolute occurrences as
 * parents, while the others are plain components under a link name. createDocument is the one
 * method here that goes through VekSession and links both ends; the link methods set the item's
 * side only.
 */
#include "VekItem.h"

#include "EnumLinkType.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPVekForm.h"
#include "VekAbsoluteOccurrence.h"
#include "VekAbsoluteView.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekForm.h"
#include "VekRelativeOccurrence.h"
#include "VekScene.h"
#include "VekSession.h"

VekItem::VekItem() { set_ClassName(_CteVekITEM_CLASSNAME); }

VekItem::VekItem(CATUnicodeString uid) {
  set_ClassName(_CteVekITEM_CLASSNAME);
  set_UID(uid);
}

VekItem::~VekItem() {}

VekDocument* VekItem::createDocument(CATUnicodeString linkName, EnumDocumentType type,
                                     CATUnicodeString documentId) {
  VekSession* session = VekSession::getInstance();
  // Documents are shared by id through the session. The type is used only when a document is
  // created, so one that already exists keeps its own type.
  VekDocument* document = session->getDocument(documentId);
  if (!document) {
    document = new VekDocument(documentId, type);
    session->addDocument(document);
  }
  // The item and the document each store their own side, so both calls are needed for the link to
  // be found from either end.
  linkDocument(linkName, document);
  document->linkItem(linkName, this);
  return document;
}

void VekItem::linkDocument(CATUnicodeString linkName, VekDocument* document) {
  addComponent(document, ITM_DOC, linkName);
}

// Filed under the form's type, which getLinkedForms later takes as its argument. A null form is
// ignored.
void VekItem::linkForm(VekForm* form) {
  if (form) addComponent(form, ITM_FRM, form->getFormType());
}

void VekItem::linkRelativeOccurrence(VekRelativeOccurrence* relativeOccurrence) {
  addChildrenComponent(relativeOccurrence, ITM_REL);
}

// The occurrence becomes a parent of the item, so it is read back with the parent getters and not
// with getComponents.
void VekItem::linkAbsOcc(VekAbsoluteOccurrence* occurrence) { addParentComponent(occurrence, ITM_ABS); }

// The view's UID becomes the link name, so it must be set before linking.
void VekItem::linkAbsoluteView(VekAbsoluteView* view) {
  if (view) addComponent(view, ITM_ABV, view->get_UID());
}

void VekItem::linkScene(VekScene* scene) {
  if (scene) addComponent(scene, ITM_SCENE, scene->get_UID());
}

TYPMapCATUnicodeStringPVoid* VekItem::getLinkedDocuments(CATUnicodeString linkName) {
  return getComponents(ITM_DOC, linkName);
}

// Gives the outer map from link name to inner map; pass a link name to getLinkedDocuments to get
// the documents themselves.
TYPMapCATUnicodeStringPVoid* VekItem::getAllLinkedDocuments() { return getComponents(ITM_DOC); }

TYPMapCATUnicodeStringPVoid* VekItem::getLinkedForms(CATUnicodeString formType) {
  return getComponents(ITM_FRM, formType);
}

// Flattens both map levels into a new vector that the caller deletes; it is empty, not null, when
// there are no forms.
TYPVectorPVekForm* VekItem::getAllLinkedForms() {
  auto* result = new TYPVectorPVekForm();
  TYPMapCATUnicodeStringPVoid* names = getComponents(ITM_FRM);
  if (!names) return result;
  for (TYPMapCATUnicodeStringPVoidIterator name = names->beginIterator(); !name.end(); name.next()) {
    auto* keys = static_cast<TYPMapCATUnicodeStringPVoid*>(name.getObject());
    if (!keys) continue;
    // No class test is made before the cast, since linkForm files only VekForm objects under
    // ITM_FRM.
    for (TYPMapCATUnicodeStringPVoidIterator it = keys->beginIterator(); !it.end(); it.next())
      result->push_back(static_cast<VekForm*>(it.getObject()));
  }
  return result;
}

VekRelativeOccurrence* VekItem::getLinkedRelativeOccurrence(CATUnicodeString occurrenceId) {
  return static_cast<VekRelativeOccurrence*>(getChildrenComponent(ITM_REL, occurrenceId));
}

VekRelativeOccurrence* VekItem::getLinkedRelativeOccurrence(CATUnicodeString key1, CATUnicodeString key2) {
  return static_cast<VekRelativeOccurrence*>(getChildrenComponent(ITM_REL, key1, key2));
}

TYPMapCATUnicodeStringPVoid* VekItem::getAllLinkedRelOccs() { return getComponents(ITM_REL); }

// Returns just the parent at position 0; getAllLinkedAbsOccs gives the whole set.
VekAbsoluteOccurrence* VekItem::getLinkedAbsOcc() {
  return static_cast<VekAbsoluteOccurrence*>(getParentComponent(ITM_ABS, 0));
}

TYPMapCATUnicodeStringPVoid* VekItem::getAllLinkedAbsOccs() { return getParentComponents(ITM_ABS); }

VekAbsoluteView* VekItem::getLinkedAbsoluteViews(CATUnicodeString signature) {
  // The signature is passed as both link name and key, in keeping with linkAbsoluteView, which
  // files a view under its UID.
  return static_cast<VekAbsoluteView*>(getComponent(ITM_ABV, signature, signature));
}

TYPMapCATUnicodeStringPVoid* VekItem::getAllLinkedAbsoluteViews() { return getComponents(ITM_ABV); }

TYPMapCATUnicodeStringPVoid* VekItem::getAllLinkedScenes() { return getComponents(ITM_SCENE); }

void VekItem::addGRMDocumentLink(CATUnicodeString relation, VekDocument* document) {
  addGRMLink(relation, document);
}

TYPVectorPVekLink* VekItem::getGRMDocumentLinks(CATUnicodeString relation) {
  // This end of the link is the item, so its class name comes first.
  return getGRMLinks(relation, _CteVekITEM_CLASSNAME, _CteVekDOCUMENT_CLASSNAME);
}

TYPMapCATUnicodeStringPVoid* VekItem::getAllGRMDocumentLinks() {
  return getAllGRMLinks(_CteVekITEM_CLASSNAME, _CteVekDOCUMENT_CLASSNAME);
}

// The item is the primary end here and the document the secondary one. A relation with a document
// gives one link; either alone gives a vector.
VekLink* VekItem::getGRMDocumentLinksWhereUsedAsPrimary(CATUnicodeString relation, VekDocument* document) {
  return getGRMLinksWhereUsedAsPrimary(relation, document);
}

TYPVectorPVekLink* VekItem::getGRMDocumentLinksWhereUsedAsPrimary(VekDocument* document) {
  return getGRMLinksWhereUsedAsPrimary(document);
}

TYPVectorPVekLink* VekItem::getGRMDocumentLinksWhereUsedAsPrimary(CATUnicodeString relation) {
  return getGRMLinksWhereUsedAsPrimary(relation, _CteVekDOCUMENT_CLASSNAME);
}

// Here the item is the secondary end, and the document passed in is the primary one.
VekLink* VekItem::getGRMDocumentLinksWhereUsedAsSecondary(CATUnicodeString relation, VekDocument* document) {
  return getGRMLinksWhereUsedAsSecondary(relation, document);
}

TYPVectorPVekLink* VekItem::getGRMDocumentLinksWhereUsedAsSecondary(VekDocument* document) {
  return getGRMLinksWhereUsedAsSecondary(document);
}

TYPVectorPVekLink* VekItem::getGRMDocumentLinksWhereUsedAsSecondary(CATUnicodeString relation) {
  return getGRMLinksWhereUsedAsSecondary(relation, _CteVekDOCUMENT_CLASSNAME);
}

// Answers with a flag, so the caller has no link vector to handle when only existence matters.
unsigned char VekItem::hasGRMDocumentLinkWhereUsedAsSecondary(CATUnicodeString relation) {
  return hasGRMLinkWhereUsedAsSecondary(relation, _CteVekDOCUMENT_CLASSNAME);
}
