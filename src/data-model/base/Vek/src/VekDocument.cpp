/*
 * Models a document as a node in a component graph. Scalar attributes are kept as named
 * properties, while neighbours are filed under a link type and then a link name through the
 * inherited addComponent and getComponents. Files, documents and forms share the REF link type, so
 * only the link name or a class check tells them apart. Relations that can carry properties of
 * their own go through the GRM methods, which work with VekLink objects. createFile goes through
 * VekSession, so documents that name the same file share one VekFile.
 */
#include "VekDocument.h"

#include <algorithm>
#include <vector>

#include "EnumLinkType.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPMapIntPVoid.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekFile.h"
#include "TYPVectorPVekForm.h"
#include "TYPVectorPVekItem.h"
#include "TYPVectorPVekLink.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekFile.h"
#include "VekForm.h"
#include "VekGeoDatas.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekModelMaps.h"
#include "VekSession.h"
#include "VekStacking.h"

const CATUnicodeString VekDocument::_CteCLASS_NAME("VekDocument::");

namespace {

const CATUnicodeString kNoTag;
const CATUnicodeString kComponentTag("VekComponent");

// Every component filed under any name of a link-name map that is of the kind.
template <class Vector, class T>
Vector* allOfKind(TYPMapCATUnicodeStringPVoid* names, const CATUnicodeString& className) {
  // Allocated before the null check, so callers get an empty vector rather than null. They own it
  // and must delete it.
  auto* result = new Vector();
  if (!names) return result;
  // The map has two levels: the outer one leads from a link name to an inner map, whose values are
  // the components. A component filed under two names is therefore returned twice.
  for (TYPMapCATUnicodeStringPVoidIterator name = names->beginIterator(); !name.end(); name.next()) {
    auto* keys = static_cast<TYPMapCATUnicodeStringPVoid*>(name.getObject());
    if (!keys) continue;
    for (TYPMapCATUnicodeStringPVoidIterator it = keys->beginIterator(); !it.end(); it.next()) {
      auto* component = static_cast<VekComponent*>(it.getObject());
      // The class test must come before the cast, because files, documents and forms can sit side
      // by side under REF.
      if (component && component->isAKindOf(className)) result->push_back(static_cast<T*>(component));
    }
  }
  return result;
}

}  // namespace

VekDocument::VekDocument() { set_ClassName(_CteVekDOCUMENT_CLASSNAME); }

// Leaves the type at DOCUMENT_TYPE_NONE; a caller that knows the type can use the other
// constructor or call setType later.
VekDocument::VekDocument(CATUnicodeString uid) {
  set_ClassName(_CteVekDOCUMENT_CLASSNAME);
  set_UID(uid);
  setType(DOCUMENT_TYPE_NONE);
}

VekDocument::VekDocument(CATUnicodeString uid, EnumDocumentType type) {
  set_ClassName(_CteVekDOCUMENT_CLASSNAME);
  set_UID(uid);
  setType(type);
}

VekDocument::~VekDocument() {}

// The type lives in an integer property, not in a field, and the cast does no range check.
EnumDocumentType VekDocument::getType() {
  return static_cast<EnumDocumentType>(getIntegerProperty(_CteVekPROP_DOCUMENT_TYPE));
}

void VekDocument::setType(EnumDocumentType type) { addIntegerProperty(_CteVekPROP_DOCUMENT_TYPE, type); }

// Only an exact match with _CteVekFOREIGN_FILE gives 1; any other text gives 0.
unsigned char VekDocument::isAForeignFile() {
  return getStringProperty(_CteVekPROP_IS_A_FOREIGN_FILE) == _CteVekFOREIGN_FILE ? 1 : 0;
}

long VekDocument::setCalculGeometricStatus(unsigned char status) {
  addBooleanProperty(_CteVekPROP_CALCUL_FLAG, status);
  return 0;
}

// The flag comes back through the reference parameter. The return value is 0 on every path and
// says nothing about the flag.
long VekDocument::getCalculGeometricStatus(unsigned char& status) {
  status = getBooleanProperty(_CteVekPROP_CALCUL_FLAG);
  return 0;
}

long VekDocument::setComputeGeo(unsigned char compute) {
  addBooleanProperty(_CteVekPROP_COMPUTE_GEO, compute);
  return 0;
}

long VekDocument::getComputeGeo(unsigned char& compute) {
  compute = getBooleanProperty(_CteVekPROP_COMPUTE_GEO);
  return 0;
}

// ---------------------------------------------------------------------------
// Files, references and forms
// ---------------------------------------------------------------------------

VekFile* VekDocument::createFile(CATUnicodeString referenceName, CATUnicodeString fileName) {
  VekSession* session = VekSession::getInstance();
  // The file name is the file's identity. If two documents both ask for "a.CATPart", the first
  // call creates and registers the VekFile and the second one reuses it.
  VekFile* file = session->getFile(fileName);
  if (!file) {
    file = new VekFile(fileName);
    session->addFile(file);
  }
  // Both directions are needed: this call files the file under the document, and the next one
  // records the document as a parent, which VekFile::getLinkedDocument relies on.
  linkFile(referenceName, file);
  file->linkDocument(this);
  return file;
}

// Links one way only. A direct caller that needs the way back must also call
// VekFile::linkDocument, as createFile does.
void VekDocument::linkFile(CATUnicodeString referenceName, VekFile* file) {
  addComponent(file, REF, referenceName);
}

void VekDocument::linkDocument(CATUnicodeString referenceName, VekDocument* document) {
  addComponent(document, REF, referenceName);
}

// The form's type serves as its link name, so it has to be set before linking. A later setFormType
// changes the property but does not refile the form. A null form is ignored.
void VekDocument::linkForm(VekForm* form) {
  if (form) addComponent(form, REF, form->getFormType());
}

// Selects by link name alone, exactly as getLinkedDocuments and getLinkedForms do. If a file and a
// document were linked under one name, the map holds both, so check the class before casting a
// value.
TYPMapCATUnicodeStringPVoid* VekDocument::getLinkedFiles(CATUnicodeString referenceName) {
  return getComponents(REF, referenceName);
}

TYPMapCATUnicodeStringPVoid* VekDocument::getLinkedDocuments(CATUnicodeString referenceName) {
  return getComponents(REF, referenceName);
}

TYPMapCATUnicodeStringPVoid* VekDocument::getLinkedForms(CATUnicodeString referenceName) {
  return getComponents(REF, referenceName);
}

// Searches all REF link names and keeps only files; the caller deletes the returned vector.
TYPVectorPVekFile* VekDocument::getAllLinkedFiles() {
  return allOfKind<TYPVectorPVekFile, VekFile>(getComponents(REF), _CteVekFILE_CLASSNAME);
}

TYPVectorPVekDocument* VekDocument::getAllLinkedDocuments() {
  return allOfKind<TYPVectorPVekDocument, VekDocument>(getComponents(REF), _CteVekDOCUMENT_CLASSNAME);
}

TYPVectorPVekForm* VekDocument::getAllLinkedForms() {
  return allOfKind<TYPVectorPVekForm, VekForm>(getComponents(REF), _CteVekFORM_CLASSNAME);
}

// Makes a new form on every call without looking for an earlier one, unlike addPublication.
VekForm* VekDocument::addCATIADocAttributesForm() {
  auto* form = new VekForm(_CteREF_CATIA_DOC_ATTRIBUTES);
  linkForm(form);
  form->linkDocument(this);
  return form;
}

TYPMapCATUnicodeStringPVoid* VekDocument::getLinkedCATIADocAttributesForms() {
  return getComponents(REF, _CteREF_CATIA_DOC_ATTRIBUTES);
}

// Scans the publications and compares the name property, since a form's UID is a generated UUID
// and cannot be derived from its name. Returns null when there is no match.
VekForm* VekDocument::getLinkedPublication(CATUnicodeString name) {
  TYPMapCATUnicodeStringPVoid* forms = getLinkedPublications();
  if (!forms) return nullptr;
  for (TYPMapCATUnicodeStringPVoidIterator it = forms->beginIterator(); !it.end(); it.next()) {
    auto* form = static_cast<VekForm*>(it.getObject());
    if (form && form->getStringProperty(_CteVekPROP_FORM_NAME) == name) return form;
  }
  return nullptr;
}

// Asking twice for the same name returns the same form, so a publication name is not duplicated
// through this method.
VekForm* VekDocument::addPublication(CATUnicodeString name) {
  if (VekForm* existing = getLinkedPublication(name)) return existing;
  auto* form = new VekForm(_CteREF_CATPUBLICATION, name);
  linkForm(form);
  form->linkDocument(this);
  return form;
}

// Finds what addPublication made because linkForm files a form under its type, here
// _CteREF_CATPUBLICATION.
TYPMapCATUnicodeStringPVoid* VekDocument::getLinkedPublications() {
  return getComponents(REF, _CteREF_CATPUBLICATION);
}

// ---------------------------------------------------------------------------
// Design tables
// ---------------------------------------------------------------------------

VekDocument* VekDocument::addDesignTable(CATUnicodeString name, CATUnicodeString fileName) {
  // The file name doubles as the UID. This document is not registered with the session, whereas
  // its file is, through createFile.
  auto* designTable = new VekDocument(fileName);
  TYPVectorPVekDocument* existing = getLinkedDesignTables();
  // The count is taken before the new table is linked, which gives the next zero-based position:
  // with two tables present the new one gets index 2. Linking first would count the table itself.
  // The vector is never null, so size needs no check.
  designTable->addIntegerProperty(_CteVekPROP_INDICE_DESIGN_TABLE, existing->size());
  delete existing;
  designTable->addStringProperty(_CteVekPROP_OLD_DESIGN_TABLE_NAME, fileName);
  designTable->addStringProperty(_CteVekPROP_DESIGN_TABLE_NAME, name);
  // Hangs the file on the design table, not on this document, though under the same link name that
  // this document uses for the table.
  designTable->createFile(_CteREF_CATDESIGNTABLE, fileName);
  addDesignTable(designTable);
  return designTable;
}

// Assigns no index. getLinkedDesignTables sorts by _CteVekPROP_INDICE_DESIGN_TABLE, so a table
// passed in directly should already carry one.
void VekDocument::addDesignTable(VekDocument* designTable) {
  addComponent(designTable, REF, _CteREF_CATDESIGNTABLE);
}

// Returns relation links, not the REF entries made by addDesignTable; getLinkedDesignTables reads
// those.
TYPVectorPVekLink* VekDocument::getDesignTableLinks() { return getGRMLinks(_CteREF_CATDESIGNTABLE); }

// Returns the tables in index order, whatever order the map yields them in. The vector is new,
// empty when there are no tables, and the caller deletes it.
TYPVectorPVekDocument* VekDocument::getLinkedDesignTables() {
  auto* result = new TYPVectorPVekDocument();
  TYPMapCATUnicodeStringPVoid* tables = getComponents(REF, _CteREF_CATDESIGNTABLE);
  if (!tables) return result;
  TYPMapIntPVoid sorted("p_list_dt", VekModelMaps::kLinkBuckets);
  std::vector<int> indices;
  for (TYPMapCATUnicodeStringPVoidIterator it = tables->beginIterator(); !it.end(); it.next()) {
    auto* table = static_cast<VekComponent*>(it.getObject());
    // A design table keeps its own file under this same link name, so when this runs on such a
    // document the file has to be skipped.
    if (!table || !table->isAKindOf(_CteVekDOCUMENT_CLASSNAME)) continue;
    int index = table->getIntegerProperty(_CteVekPROP_INDICE_DESIGN_TABLE);
    // An index is recorded only when the insert succeeds, so the final loop looks up only indices
    // the map accepted.
    if (sorted.insert(index, table, kComponentTag)) indices.push_back(index);
  }
  // The order comes from this sort; the map just serves the lookups. Indices gathered as 2, 0, 1
  // become 0, 1, 2.
  std::sort(indices.begin(), indices.end());
  for (int index : indices) result->push_back(static_cast<VekDocument*>(sorted.find(index, kNoTag)));
  return result;
}

// ---------------------------------------------------------------------------
// Items, occurrences, bodies, stackings
// ---------------------------------------------------------------------------

void VekDocument::linkItem(CATUnicodeString linkName, VekItem* item) {
  // Sets the document's side only. VekItem::createDocument uses the same link name for both
  // directions, so one name finds either end.
  addComponent(item, DOC_ITM, linkName);
}

TYPMapCATUnicodeStringPVoid* VekDocument::getLinkedItems(CATUnicodeString linkName) {
  return getComponents(DOC_ITM, linkName);
}

// Without a link name the result is the outer map: its values are inner maps, not items, and need
// a second loop as in allOfKind.
TYPMapCATUnicodeStringPVoid* VekDocument::getAllLinkedItems() { return getComponents(DOC_ITM); }

void VekDocument::linkComponentAbsoluteOccurrence(VekAbsoluteOccurrence* occurrence) {
  // The fixed link name puts all these occurrences in one inner map, which the getter below can
  // return directly.
  addComponent(occurrence, DOC_ABS, _CteLINKNAME_COMPONENT);
}

TYPMapCATUnicodeStringPVoid* VekDocument::getLinkedComponentAbsoluteOccurrences() {
  return getComponents(DOC_ABS, _CteLINKNAME_COMPONENT);
}

// The body's UID is its link name, so it must be set before this call; the VekGeoDatas constructor
// keeps that order.
void VekDocument::linkBody(VekGeoDatas* body) {
  if (body) addComponent(body, DOC_GEODATAS, body->get_UID());
}

// Keyed by body UID, with each value being a further map that holds the body.
TYPMapCATUnicodeStringPVoid* VekDocument::getLinkedBodys() { return getComponents(DOC_GEODATAS); }

void VekDocument::linkStacking(VekStacking* stacking) {
  addComponent(stacking, DOC_STACKING, _CteLINKNAME_DOC_STACKING);
}

// ---------------------------------------------------------------------------
// Shape representations and relation links
// ---------------------------------------------------------------------------

VekDocument* VekDocument::addAlternateShapeRepresentation(CATUnicodeString shapeRepName,
                                                          CATUnicodeString documentId) {
  auto* document = new VekDocument(documentId);
  linkAlternateShapeRepresentation(shapeRepName, document);
  return document;
}

void VekDocument::linkAlternateShapeRepresentation(CATUnicodeString shapeRepName, VekDocument* document) {
  if (!document) return;
  // The name is stored on the link rather than on the document, so the same document can carry a
  // different name in each link. If no link comes back, there is nothing to name.
  if (VekLink* link = addGRMLink(_CteCATIA_alternateShapeRep_Link_type, document))
    link->addStringProperty(_CteVekPROP_SHAPE_REP_NAME, shapeRepName);
}

TYPVectorPVekLink* VekDocument::getLinkedAlternateShapeRepresentations() {
  return getGRMDocumentLinks(_CteCATIA_alternateShapeRep_Link_type);
}

TYPVectorPVekLink* VekDocument::getLinkedSecondaries() {
  return getGRMDocumentLinks(_CteCATIA_secondary_Link_type);
}

VekLink* VekDocument::addGRMDocumentLink(CATUnicodeString relation, VekDocument* document) {
  return addGRMLink(relation, document);
}

VekLink* VekDocument::addGRMItemLink(CATUnicodeString relation, VekItem* item) {
  return addGRMLink(relation, item);
}

// The new link is dropped here, so callers cannot add properties to it as they can with the
// document and item variants.
void VekDocument::addGRMFormLink(CATUnicodeString relation, VekForm* form) { addGRMLink(relation, form); }

TYPVectorPVekLink* VekDocument::getGRMDocumentLinks(CATUnicodeString relation) {
  // The first class name is that of this end of the link and the second that of the other end.
  return getGRMLinks(relation, _CteVekDOCUMENT_CLASSNAME, _CteVekDOCUMENT_CLASSNAME);
}

TYPVectorPVekLink* VekDocument::getGRMFormLinks(CATUnicodeString relation) {
  return getGRMLinks(relation, _CteVekDOCUMENT_CLASSNAME, _CteVekFORM_CLASSNAME);
}

TYPVectorPVekLink* VekDocument::getGRMItemLinks(CATUnicodeString relation) {
  return getGRMLinks(relation, _CteVekDOCUMENT_CLASSNAME, _CteVekITEM_CLASSNAME);
}

TYPMapCATUnicodeStringPVoid* VekDocument::getAllGRMDocumentLinks() {
  return getAllGRMLinks(_CteVekDOCUMENT_CLASSNAME, _CteVekDOCUMENT_CLASSNAME);
}

TYPMapCATUnicodeStringPVoid* VekDocument::getAllGRMFormLinks() {
  return getAllGRMLinks(_CteVekDOCUMENT_CLASSNAME, _CteVekFORM_CLASSNAME);
}

TYPMapCATUnicodeStringPVoid* VekDocument::getAllGRMItemLinks() {
  return getAllGRMLinks(_CteVekDOCUMENT_CLASSNAME, _CteVekITEM_CLASSNAME);
}

// In the methods named WhereUsedAsPrimary this document is the primary end and the argument
// describes the secondary one. A relation together with a component gives a single link; either of
// them alone gives a vector.
VekLink* VekDocument::getGRMDocumentLinksWhereUsedAsPrimary(CATUnicodeString relation,
                                                            VekDocument* document) {
  return getGRMLinksWhereUsedAsPrimary(relation, document);
}
TYPVectorPVekLink* VekDocument::getGRMDocumentLinksWhereUsedAsPrimary(VekDocument* document) {
  return getGRMLinksWhereUsedAsPrimary(document);
}
TYPVectorPVekLink* VekDocument::getGRMDocumentLinksWhereUsedAsPrimary(CATUnicodeString relation) {
  // With only a relation given, the class name limits the links to those whose other end is a
  // document.
  return getGRMLinksWhereUsedAsPrimary(relation, _CteVekDOCUMENT_CLASSNAME);
}
VekLink* VekDocument::getGRMFormLinksWhereUsedAsPrimary(CATUnicodeString relation, VekForm* form) {
  return getGRMLinksWhereUsedAsPrimary(relation, form);
}
TYPVectorPVekLink* VekDocument::getGRMFormLinksWhereUsedAsPrimary(VekForm* form) {
  return getGRMLinksWhereUsedAsPrimary(form);
}
TYPVectorPVekLink* VekDocument::getGRMFormLinksWhereUsedAsPrimary(CATUnicodeString relation) {
  return getGRMLinksWhereUsedAsPrimary(relation, _CteVekFORM_CLASSNAME);
}
VekLink* VekDocument::getGRMItemLinksWhereUsedAsPrimary(CATUnicodeString relation, VekItem* item) {
  return getGRMLinksWhereUsedAsPrimary(relation, item);
}
TYPVectorPVekLink* VekDocument::getGRMItemLinksWhereUsedAsPrimary(VekItem* item) {
  return getGRMLinksWhereUsedAsPrimary(item);
}
TYPVectorPVekLink* VekDocument::getGRMItemLinksWhereUsedAsPrimary(CATUnicodeString relation) {
  return getGRMLinksWhereUsedAsPrimary(relation, _CteVekITEM_CLASSNAME);
}
// The mirror image of the group above: here this document is the secondary end, and the argument
// describes the primary one.
VekLink* VekDocument::getGRMDocumentLinksWhereUsedAsSecondary(CATUnicodeString relation,
                                                              VekDocument* document) {
  return getGRMLinksWhereUsedAsSecondary(relation, document);
}
TYPVectorPVekLink* VekDocument::getGRMDocumentLinksWhereUsedAsSecondary(VekDocument* document) {
  return getGRMLinksWhereUsedAsSecondary(document);
}
TYPVectorPVekLink* VekDocument::getGRMDocumentLinksWhereUsedAsSecondary(CATUnicodeString relation) {
  return getGRMLinksWhereUsedAsSecondary(relation, _CteVekDOCUMENT_CLASSNAME);
}
VekLink* VekDocument::getGRMFormLinksWhereUsedAsSecondary(CATUnicodeString relation, VekForm* form) {
  return getGRMLinksWhereUsedAsSecondary(relation, form);
}
TYPVectorPVekLink* VekDocument::getGRMFormLinksWhereUsedAsSecondary(VekForm* form) {
  return getGRMLinksWhereUsedAsSecondary(form);
}
TYPVectorPVekLink* VekDocument::getGRMFormLinksWhereUsedAsSecondary(CATUnicodeString relation) {
  return getGRMLinksWhereUsedAsSecondary(relation, _CteVekFORM_CLASSNAME);
}
VekLink* VekDocument::getGRMItemLinksWhereUsedAsSecondary(CATUnicodeString relation, VekItem* item) {
  return getGRMLinksWhereUsedAsSecondary(relation, item);
}
TYPVectorPVekLink* VekDocument::getGRMItemLinksWhereUsedAsSecondary(VekItem* item) {
  return getGRMLinksWhereUsedAsSecondary(item);
}
TYPVectorPVekLink* VekDocument::getGRMItemLinksWhereUsedAsSecondary(CATUnicodeString relation) {
  return getGRMLinksWhereUsedAsSecondary(relation, _CteVekITEM_CLASSNAME);
}

int VekDocument::getPointedItemsByLink(CATUnicodeString relation, TYPVectorPVekItem*& items) {
  // Overwrites the caller's pointer without freeing what it held. The vector is set even when -1
  // is returned, so the caller deletes it in both cases.
  items = new TYPVectorPVekItem();
  TYPVectorPVekLink* links = getGRMLinksWhereUsedAsPrimary(relation, _CteVekITEM_CLASSNAME);
  if (!links) return -1;
  // The links were selected by item class, which is what allows the secondary end to be cast to
  // VekItem.
  for (int i = 0; i < links->size(); ++i)
    items->push_back(static_cast<VekItem*>((*links)[i]->get_Secondary()));
  // The link vector is only a temporary here and can go once the secondary ends have been copied
  // out.
  delete links;
  return 0;
}
