// What ties a CATIA-side document to other model objects: the named relations
// to items, documents and forms, design tables, secondary parts and their
// masks, shape representations, component occurrences, the default item, the
// catalog tests and the pointing document; and what it owns beside its forms:
// its bodies and its composites tree.
#include <algorithm>
#include <vector>

#include "CATIProduct.h"
#include "CATListValCATBaseUnknown_var.h"
#include "EnumLinkType.h"
#include "PROCManager.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekDocumentNames.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekGeoDatas.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOccurrenceNames.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekStacking.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekGeoDatas.h"
#include "TYPVectorPRQ3CAAVekStacking.h"
#include "TYPVectorPVekComponent.h"
#include "TYPVectorPVekLink.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "VekGeoDatas.h"
#include "VekLink.h"
#include "VekStacking.h"

using namespace rq3vek::document;

namespace {

// clang-format off
const CATUnicodeString kFlatteningRelation("CATIA_flattening_link_type");
// This name and the next each serve items, documents and forms alike. What keeps the three apart
// is the add and read function chosen in the relation list below, not the name.
const CATUnicodeString kMMLRelation("COR_CATIAV5_MML");
const CATUnicodeString kMMLAssyRelation("COR_CATIAV5_MMLASSY");
const CATUnicodeString kExternalFilesRelation("LINKNAME_EXTERNALFILES");
// The name is used as it stands, its angle-bracketed words unreplaced.
const CATUnicodeString kAuxiliaryRelation("CATIA_<dataSetType>_<auxiliaryDataSetType>_aux_Link_on_dataset");
// Matched against a bare file name with no directory, whereas the full path property is matched
// against the whole path.
const CATUnicodeString kNewFileName("New_File_name");
// clang-format on

constexpr int kNotConfiguredBit = 2;

}  // namespace

// Remembers a component that the document's own links do not hold, so that the document does not
// lose sight of it. The caller links the component first and passes as filed whatever the lookup
// under its key then returns: the same pointer means that it is held already, another pointer or
// null means that it has to be kept here. Passing null as filed therefore always records it.
void RQ3CAAVekDocument::keepUnfiled(VekComponent* made, VekComponent* filed) {
  if (!made || made == filed) return;
  // A component already recorded is not added again, so the list holds no pointer twice. The list
  // is created only when the first component needs it, hence the null test inside the loop
  // condition.
  for (int i = 0; _p_unfiled && i < _p_unfiled->size(); ++i)
    if ((*_p_unfiled)[i] == made) return;
  if (!_p_unfiled) _p_unfiled = new TYPVectorPVekComponent();
  _p_unfiled->push_back(made);
}

// ---------------------------------------------------------------- bodies

HRESULT RQ3CAAVekDocument::createBody(CATUnicodeString name, RQ3CAAVekGeoDatas*& body) {
  EMHOperation trace(_CteCLASS_NAME, "createBody");
  // The output is set before the parameters are, so after a failure the caller still receives the
  // body along with the error code. That body is recorded on the document as unfiled.
  body = new RQ3CAAVekGeoDatas();
  HRESULT rc = body->setFrameWorkParameters(this, name);
  if (FAILED(rc)) {
    trace.fail(rq3vek::kFailedCall, "setFrameWorkParameters");
    keepUnfiled(body, nullptr);
    return trace.end(rc);
  }
  // The code returned is not tested because addBody has no failing path. It must come after
  // setFrameWorkParameters has succeeded, as the failure branch above never links the body.
  addBody(body);
  return trace.end(S_OK);
}

// Links first, then looks the body up again by its UID, which serves both as relation name and as
// key. If the lookup gives back a different object, for instance one filed earlier under the same
// UID, this body goes to the unfiled list. Swapping the two steps would record a new body as
// unfiled although it is then linked.
HRESULT RQ3CAAVekDocument::addBody(VekGeoDatas* body) {
  linkBody(body);
  if (body) keepUnfiled(body, getComponent(DOC_GEODATAS, body->get_UID(), body->get_UID()));
  return S_OK;
}

// Empties the caller's vector, then fills it with the linked components whose class is exactly the
// CATIA-side body; linked components of another class are passed over without a report.
HRESULT RQ3CAAVekDocument::getAllBodys(TYPVectorPRQ3CAAVekGeoDatas& bodies) {
  bodies.clear();
  std::vector<VekComponent*> linked;
  rq3vek::collectTargets(getLinkedBodys(), linked);
  for (VekComponent* component : linked)
    if (auto* body = rq3vek::exactly<RQ3CAAVekGeoDatas>(component, _CteRQ3CAAVekGEODATAS_CLASSNAME))
      bodies.push_back(body);
  return S_OK;
}

// ---------------------------------------------------------------- composites

HRESULT RQ3CAAVekDocument::createStacking(CATUnicodeString name, RQ3CAAVekStacking*& stacking) {
  EMHOperation trace(_CteCLASS_NAME, "createStacking");
  stacking = nullptr;
  stacking = new RQ3CAAVekStacking();
  HRESULT rc = stacking->setFrameWorkParameters(this, name);
  if (FAILED(rc)) {
    trace.fail(rq3vek::kFailedCall, "setFrameWorkParameters");
    // There is no link yet at this point, so null is passed as the filed component and the
    // stacking is recorded unconditionally.
    keepUnfiled(stacking, nullptr);
    return trace.end(rc);
  }
  linkStacking(stacking);
  // Unlike bodies, which use their UID twice, stackings are looked up under the fixed relation
  // name with the UID as key. The lookup has to follow linkStacking to see the new entry.
  keepUnfiled(stacking, getComponent(DOC_STACKING, _CteLINKNAME_DOC_STACKING, stacking->get_UID()));
  return trace.end(S_OK);
}

HRESULT RQ3CAAVekDocument::addStacking(VekStacking* stacking) {
  linkStacking(stacking);
  if (stacking)
    keepUnfiled(stacking, getComponent(DOC_STACKING, _CteLINKNAME_DOC_STACKING, stacking->get_UID()));
  return S_OK;
}

// A document without stackings gives an empty vector and S_OK, so callers test the size and not
// the return code.
HRESULT RQ3CAAVekDocument::getAllStackings(TYPVectorPRQ3CAAVekStacking& stackings) {
  stackings.clear();
  TYPMapCATUnicodeStringPVoid* linked = getComponents(DOC_STACKING, _CteLINKNAME_DOC_STACKING);
  if (!linked) return S_OK;
  for (TYPMapCATUnicodeStringPVoidIterator it = linked->beginIterator(); !it.end(); it.next()) {
    auto* stacking = static_cast<VekComponent*>(it.getObject());
    // The map holds untyped pointers, so the class is checked before the cast to the derived type;
    // without this test a component of another class would be read as a stacking.
    if (stacking && stacking->instanceOf(rq3vek::kStackingClassName))
      stackings.push_back(static_cast<RQ3CAAVekStacking*>(stacking));
  }
  return S_OK;
}

// Asks by component type alone, without the relation name that getAllStackings passes, and hands
// back the map itself with no class check on its entries.
TYPMapCATUnicodeStringPVoid* RQ3CAAVekDocument::getLinkedStackings() { return getComponents(DOC_STACKING); }

// ---------------------------------------------------------------- relations

#define RQ3VEK_RELATION(adder, reader, relation, Type, add, read) \
  HRESULT RQ3CAAVekDocument::adder(Type* other) {                 \
    add(relation, other);                                         \
    return S_OK;                                                  \
  }                                                               \
  HRESULT RQ3CAAVekDocument::reader(TYPVectorPVekLink*& links) {  \
    links = read(relation);                                       \
    return S_OK;                                                  \
  }

// Each use below writes an adder and a reader sharing one relation name, so what the adder links
// is what the reader asks for. Here addDrawingItem(item) becomes addGRMItemLink with the drawing
// relation, and getDrawingItems reads the item links of that relation with this document on the
// primary side. Both return S_OK in every case: the reader overwrites the caller's pointer, and
// only that pointer tells what was found.
RQ3VEK_RELATION(addDrawingItem, getDrawingItems, _CteCOR_CATIAV5_DWGLINK, RQ3CAAVekItem, addGRMItemLink,
                getGRMItemLinksWhereUsedAsPrimary)
RQ3VEK_RELATION(addProcessItem, getProcessItems, _CteCATIA_MFGLink_type, RQ3CAAVekItem, addGRMItemLink,
                getGRMItemLinksWhereUsedAsPrimary)
RQ3VEK_RELATION(addAnalysisItem, getAnalysisItems, _CteCATIA_analysis_Link_type, RQ3CAAVekItem,
                addGRMItemLink, getGRMItemLinksWhereUsedAsPrimary)
RQ3VEK_RELATION(addFlatteningItem, getFlatteningItems, kFlatteningRelation, RQ3CAAVekItem, addGRMItemLink,
                getGRMItemLinksWhereUsedAsPrimary)
RQ3VEK_RELATION(addCatalogItem, getCatalogItems, _CteCATIA_comp_catalog_link_type, RQ3CAAVekItem,
                addGRMItemLink, getGRMItemLinksWhereUsedAsPrimary)
RQ3VEK_RELATION(addMMLItem, getMMLItems, kMMLRelation, RQ3CAAVekItem, addGRMItemLink,
                getGRMItemLinksWhereUsedAsPrimary)
RQ3VEK_RELATION(addMMLAssyItem, getMMLAssyItems, kMMLAssyRelation, RQ3CAAVekItem, addGRMItemLink,
                getGRMItemLinksWhereUsedAsPrimary)
RQ3VEK_RELATION(addMMLDocument, getMMLDocuments, kMMLRelation, RQ3CAAVekDocument, addGRMDocumentLink,
                getGRMDocumentLinksWhereUsedAsPrimary)
RQ3VEK_RELATION(addMMLAssyDocument, getMMLAssyDocuments, kMMLAssyRelation, RQ3CAAVekDocument,
                addGRMDocumentLink, getGRMDocumentLinksWhereUsedAsPrimary)
RQ3VEK_RELATION(addAuxiliaryDocument, getAuxiliaryDocuments, kAuxiliaryRelation, RQ3CAAVekDocument,
                addGRMDocumentLink, getGRMDocumentLinksWhereUsedAsPrimary)
RQ3VEK_RELATION(addExternalFileDocument, getExternalFileDocuments, kExternalFilesRelation, VekDocument,
                addGRMDocumentLink, getGRMDocumentLinksWhereUsedAsPrimary)
RQ3VEK_RELATION(addMMLForm, getMMLForms, kMMLRelation, RQ3CAAVekForm, addGRMFormLink,
                getGRMFormLinksWhereUsedAsPrimary)
RQ3VEK_RELATION(addMMLAssyForm, getMMLAssyForms, kMMLAssyRelation, RQ3CAAVekForm, addGRMFormLink,
                getGRMFormLinksWhereUsedAsPrimary)

#undef RQ3VEK_RELATION

HRESULT RQ3CAAVekDocument::getPointedItems(const CATUnicodeString& word, TYPVectorPVekLink*& links) {
  if (word == "DWGLink") return getDrawingItems(links);
  if (word == "AnalysisLink") return getAnalysisItems(links);
  if (word == "MFGLink") return getProcessItems(links);
  if (word == "EHFLink") return getFlatteningItems(links);
  // A word that matches none of the four leaves links as the caller passed it and still gives
  // S_OK, so the caller has to set the pointer to null beforehand. The comparison is exact.
  return S_OK;
}

// ---------------------------------------------------------------- design tables

HRESULT RQ3CAAVekDocument::addDesignTableDocument(RQ3CAAVekDocument* designTable) {
  EMHOperation trace(_CteCLASS_NAME, "addDesignTableDocument");
  if (!designTable) return trace.fail(rq3vek::kNullArgument, "ip_dt_document", S_OK);
  // Linked before the list is read, so the list can already contain the new table; that is why the
  // loop below leaves it out when looking for the highest number.
  addDesignTable(designTable);
  TYPVectorPRQ3CAAVekDocument* tables = nullptr;
  if (FAILED(getDesignTableDocuments(tables)) || !tables)
    trace.fail(rq3vek::kFailedCall, "getDesignTableDocuments");
  // The number orders the document's design tables for the answer's names;
  // written whatever the table's type (the builder's are typed), and kept once
  // given: a part met again, or a table another document uses too, must not
  // leave two tables of one document under one number.
  if (designTable->getIntegerProperty(kIndiceDesignTable) < 0) {
    // Starting from 0 makes the first table number 1 and lets the negative values of unnumbered
    // tables drop out of the maximum. With other tables numbered 1 and 3, the new one gets 4: gaps
    // are not filled.
    int highest = 0;
    for (int i = 0; tables && i < tables->size(); ++i)
      if ((*tables)[i] != designTable)
        highest = std::max(highest, (*tables)[i]->getIntegerProperty(kIndiceDesignTable));
    designTable->addIntegerProperty(kIndiceDesignTable, highest + 1);
  }
  CATUnicodeString path;
  designTable->getFullPathName(path);
  RQ3CAAVekFile* file = nullptr;
  // The file is built from the table's own full path. A failure is reported but does not undo the
  // link or the number, and the method still ends with S_OK.
  if (FAILED(designTable->createDesignTableFile(path, file)) || !file)
    trace.fail(rq3vek::kFailedCall, "createDesignTableFile");
  delete tables;
  return trace.end(S_OK);
}

// Allocates a new vector on every call and overwrites the pointer passed in. The caller deletes
// the vector, as addDesignTableDocument does; with no linked table it is empty, not null.
HRESULT RQ3CAAVekDocument::getDesignTableDocuments(TYPVectorPRQ3CAAVekDocument*& documents) {
  documents = new TYPVectorPRQ3CAAVekDocument();
  if (TYPMapCATUnicodeStringPVoid* linked = getLinkedDocuments(_CteREF_CATDESIGNTABLE))
    for (TYPMapCATUnicodeStringPVoidIterator it = linked->beginIterator(); !it.end(); it.next())
      if (auto* table = rq3vek::exactly<RQ3CAAVekDocument>(static_cast<VekComponent*>(it.getObject()),
                                                           _CteRQ3CAAVekDOCUMENT_CLASSNAME))
        documents->push_back(table);
  return S_OK;
}

// ---------------------------------------------------------------- secondary parts

HRESULT RQ3CAAVekDocument::addSecondaryPart(RQ3CAAVekDocument*& secondary) {
  // The new document is linked before any of its properties are set here. getSPMaskProperties can
  // find it only after the caller has given it a full path or a new file name.
  secondary = new RQ3CAAVekDocument();
  addGRMDocumentLink(_CteCATIA_secondary_Link_type, secondary);
  return S_OK;
}

// Looks through the links for the secondary document that stands for a file and returns its mask
// and modified flag. Both outputs are zeroed first, so they are defined on every path, and mask
// may be null when only the flag is wanted. A list with entries but no match gives E_FAIL; a null
// or empty list is no error in itself and leaves both at 0.
HRESULT RQ3CAAVekDocument::getSPMaskProperties(TYPVectorPVekLink* links, CATUnicodeString file, int* mask,
                                               unsigned char& maskModified) {
  EMHOperation trace(_CteCLASS_NAME, "getSPMaskProperties", EMHOperation::kQuiet);
  if (mask) *mask = 0;
  maskModified = 0;
  CATUnicodeString directory, fileName;
  // Only the comparison by new name uses the split parts. A failed split does not stop the search,
  // since the full path is still compared; its code is returned at the end.
  HRESULT rc = UTILFile::splitPathAndFileName(file, directory, fileName);
  // Outside the processes that keep the savable status, a part saved under a
  // new name is found by that name.
  const bool byNewName = !PROCManager::getInstance()->manageSavableStatusForNonSave();
  bool found = false;
  for (int i = 0; links && i < links->size() && !found; ++i) {
    VekComponent* document = (*links)[i] ? (*links)[i]->get_Secondary() : nullptr;
    if (!document) {
      trace.fail(rq3vek::kNullObject, "p_sp_vek_doc");
      continue;
    }
    // Example: the file is /tmp/b.CATPart and the document still has the full path /tmp/a.CATPart,
    // with b.CATPart as its new name. The first test fails and the second matches, provided that
    // byNewName is true. The first matching link ends the loop.
    found = document->getStringProperty(kFullPathName) == file ||
            (byNewName && document->getStringProperty(kNewFileName) == fileName);
    if (!found) continue;
    if (mask) *mask = document->getIntegerProperty(kMask);
    maskModified = document->getBooleanProperty(kMaskModified);
  }
  if (links && links->size() > 0 && !found) {
    rq3vek::journal()->writeMsg("cannot find SP document");
    rc = E_FAIL;
  }
  // The context is built only for a message the journal writes.
  if (rq3vek::journal()->writesMessages())
    rq3vek::journal()->writeMsg("%s returned o_is_mask_modified = %d", trace.context().CastToCharPtr(),
                                static_cast<int>(maskModified));
  return trace.end(rc);
}

// Walks the direct children of a product and sets the mask on those that are secondary parts. For
// components and secondary products it goes down a level through
// applyMaskForSecondariesUnderComponent, which calls back here. The same links travel through the
// whole descent, so nested parts too are matched against the secondary documents of the document
// where the pass began. A child that fails is reported and the walk goes on to the next.
HRESULT RQ3CAAVekDocument::applyMaskToChildren(CATIProduct* product, TYPVectorPVekLink* links,
                                               int parentMaskBits, unsigned char force,
                                               const CATUnicodeString& context) {
  // Its reports are its caller's.
  const EMHOperation op(context, "", EMHOperation::kUntraced);
  RQ3CAAToolsCommon tools;
  CATListValCATBaseUnknown_var* children = product->GetChildren("CATIProduct");
  if (!children) {
    rq3vek::journal()->writeMsg("There is no children under the product");
    return S_OK;
  }
  HRESULT rc = S_OK;
  const int count = product->GetChildrenCount();
  // CATIA lists count from 1. The loop is bounded by both the product's child count and the list's
  // size, so it never reads past the end when the two differ.
  for (int i = 1; i <= count && i <= children->Size(); ++i) {
    // The assignment asks the element for the CATIProduct interface and leaves the handler null if
    // it has none.
    CATIProduct_var child = (*children)[i];
    if (!child) {
      op.fail(rq3vek::kNullObject, "pi_child");
      continue;
    }
    CATDocument* childDocument = nullptr;
    // A component gets no mask of its own in this walk; only the children beneath it are examined,
    // with the same parent bits and force.
    if (tools.isAComponent(child, product, childDocument)) {
      rc = applyMaskForSecondariesUnderComponent(child, links, parentMaskBits, force);
      if (FAILED(rc)) op.fail(rq3vek::kFailedCall, "applyMaskForSecondariesUnderComponent");
      continue;
    }
    unsigned char secondary = 0;
    rc = tools.isElementSecondaryPart(child, 1, CATUnicodeString(), secondary);
    if (FAILED(rc)) {
      op.fail(rq3vek::kFailedCall, "isElementSecondaryPart");
      continue;
    }
    // A child that is not a secondary part is left alone together with everything beneath it,
    // since the descent further down is not reached.
    if (!secondary) continue;
    CATUnicodeString fileName;
    rc = tools.getDocumentFileName(child, childDocument, fileName);
    if (FAILED(rc)) {
      op.fail(rq3vek::kFailedCall, "RQ3CAAToolsCommon::getDocumentFileName");
      continue;
    }
    int mask = 0;
    unsigned char modified = 0;
    rc = getSPMaskProperties(links, fileName, &mask, modified);
    if (FAILED(rc)) {
      // A mask is written only if the document's flag says that it changed, or if the caller
      // forces it; otherwise the child keeps the mask it has.
      op.fail(rq3vek::kFailedCall, "getSPMaskProperties");
    } else if (modified || force) {
      // Of the parent's bits only the one of value 2 is handed down. With mask 1 and parent bits
      // 3, 3 & 2 gives 2 and the value is 3; with parent bits 1 nothing is added and the value
      // stays 1.
      const int value = mask | (parentMaskBits & kNotConfiguredBit);
      rq3vek::journal()->writeMsg("mask_value=%d", value);
      rc = RQ3CAAToolsMask::setMask(child, value, 1);
      if (FAILED(rc)) op.fail(rq3vek::kFailedCall, "RQ3CAAToolsMask::setMask");
    }
    // Decided on the file name alone, whether or not this child's own mask was looked up or
    // written, so parts below an unchanged secondary product are still visited.
    if (UTILFile::isACATProduct(fileName)) {
      rq3vek::journal()->writeMsg("It is a secondary product, we will apply mask for its SP children");
      rc = applyMaskForSecondariesUnderComponent(child, links, parentMaskBits, force);
    }
  }
  // The list returned by GetChildren belongs to the caller; deleting it also releases the
  // references its handlers hold.
  delete children;
  return rc;
}

// The recursive step of the walk: it opens its own trace so that reports from deeper levels carry
// this method's context. A null product counts as nothing to do and succeeds, whereas
// applyMaskForSecondaries treats a null parent as an error.
HRESULT RQ3CAAVekDocument::applyMaskForSecondariesUnderComponent(CATIProduct* product,
                                                                 TYPVectorPVekLink* links, int parentMaskBits,
                                                                 unsigned char force) {
  EMHOperation trace(_CteCLASS_NAME, "applyMaskForSecondariesUnderComponent");
  if (!product) return trace.end(S_OK);
  return trace.end(applyMaskToChildren(product, links, parentMaskBits, force, trace.context()));
}

// Entry point of the mask pass. It fetches this document's secondary links once, runs the walk
// over the parent's children with them, then resets the modified flags. No links at all, or an
// empty list, ends with S_OK and touches no product.
HRESULT RQ3CAAVekDocument::applyMaskForSecondaries(CATIProduct* parent, int parentMaskBits,
                                                   unsigned char force) {
  EMHOperation trace(_CteCLASS_NAME, "applyMaskForSecondaries");
  if (!parent) return trace.fail(rq3vek::kNullArgument, "ipi_parent_product", static_cast<HRESULT>(E_FAIL));
  TYPVectorPVekLink* links = getGRMDocumentLinks(_CteCATIA_secondary_Link_type);
  if (!links) return trace.end(S_OK);
  HRESULT rc = S_OK;
  if (links->size() == 0) {
    rq3vek::journal()->writeMsg("There is no SP under the product");
  } else {
    rc = applyMaskToChildren(parent, links, parentMaskBits, force, trace.context());
    // The flags are cleared only after the whole walk, because one secondary document can match
    // several children. Clearing the flag at the first match would leave the later ones without
    // their mask unless force is set.
    for (int i = 0; i < links->size(); ++i)
      if (VekComponent* secondary = (*links)[i] ? (*links)[i]->get_Secondary() : nullptr)
        secondary->addBooleanProperty(kMaskModified, 0);
  }
  delete links;
  return trace.end(rc);
}

// ---------------------------------------------------------------- shape representations

HRESULT RQ3CAAVekDocument::addAlternateShape(CATUnicodeString shapeRepName, CATUnicodeString uid,
                                             VekDocument*& shapeDocument) {
  // S_OK is returned whatever happens, so the document pointer is the only sign of the outcome.
  shapeDocument = addAlternateShapeRepresentation(shapeRepName, uid);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::linkAlternateShape(CATUnicodeString shapeRepName, VekDocument* shapeDocument) {
  linkAlternateShapeRepresentation(shapeRepName, shapeDocument);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getAlternateShapeRepresentationPointedLinks(TYPVectorPVekLink*& links) {
  // Reads the relation from the other end: this document is the secondary side, and the links lead
  // to the documents that use it as an alternate shape.
  links = getGRMDocumentLinksWhereUsedAsSecondary(_CteCATIA_alternateShapeRep_Link_type);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getComponentShapeRepresentationPointedLinks(TYPVectorPVekLink*& links) {
  // Same direction as the alternate shape reader, but the lookup is also given the absolute
  // occurrence class, since here occurrences and not documents do the pointing.
  links = getGRMLinksWhereUsedAsSecondary(_CteCATIA_componentShapeRep_Link_type,
                                          _CteVekABSOLUTEOCCURRENCE_CLASSNAME);
  return S_OK;
}

// Takes over the vector of links and deletes it, so the caller must pass one it owns and not use
// it afterwards; null is accepted and gives false. A shape counts only if it is both modified and
// has a DST_UID: one that is modified but has a null DST_UID is passed over. The search stops at
// the first that qualifies.
bool rq3vek::hasShapeRepresentationToSave(TYPVectorPVekLink* links) {
  bool found = false;
  for (int i = 0; links && i < links->size() && !found; ++i) {
    VekComponent* shape = (*links)[i] ? (*links)[i]->get_Secondary() : nullptr;
    found = shape && shape->getBooleanProperty(kModifiedFlag) && !shape->getStringProperty(kDstUid).IsNull();
  }
  delete links;
  return found;
}

HRESULT RQ3CAAVekDocument::hasAlternateShapeRepresentationToSave(unsigned char& result) {
  EMHOperation trace(_CteCLASS_NAME, "hasAlternateShapeRepresentationToSave", EMHOperation::kQuiet);
  // The vector of links is handed straight to the helper, which frees it; keeping a copy of the
  // pointer here to delete it would free it twice.
  result = rq3vek::hasShapeRepresentationToSave(getLinkedAlternateShapeRepresentations()) ? 1 : 0;
  // The context is built only for a message the journal writes.
  if (rq3vek::journal()->writesMessages())
    rq3vek::journal()->writeMsg("%s returned o_result = %d", trace.context().CastToCharPtr(),
                                static_cast<int>(result));
  return trace.end(S_OK);
}

// ---------------------------------------------------------------- components and the default item

HRESULT RQ3CAAVekDocument::addCATIAComponent(RQ3CAAVekAbsoluteOccurrence* occurrence) {
  linkComponentAbsoluteOccurrence(occurrence);
  return S_OK;
}

// Gives back a newly allocated vector that the caller deletes. It is empty, not null, when no
// component occurrence is linked, and occurrences of any other class than the CATIA-side one are
// left out.
HRESULT RQ3CAAVekDocument::getCATIAComponents(TYPVectorPRQ3CAAVekAbsoluteOccurrence*& occurrences) {
  occurrences = new TYPVectorPRQ3CAAVekAbsoluteOccurrence();
  TYPMapCATUnicodeStringPVoid* linked = getLinkedComponentAbsoluteOccurrences();
  if (!linked) {
    rq3vek::journal()->writeMsg("no catia component on absolute");
    return S_OK;
  }
  for (TYPMapCATUnicodeStringPVoidIterator it = linked->beginIterator(); !it.end(); it.next())
    if (auto* occurrence = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(
            static_cast<VekComponent*>(it.getObject()), _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME))
      occurrences->push_back(occurrence);
  return S_OK;
}

// The default item is held as a parent component under the DOC_ITM type, which is the type
// getDefaultItem has to ask for.
HRESULT RQ3CAAVekDocument::setDefaultItem(RQ3CAAVekItem* item) {
  addParentComponent(item, DOC_ITM);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getDefaultItem(RQ3CAAVekItem*& item) {
  // A parent of another item class is treated like no parent: item becomes null and the result is
  // E_FAIL. The output is assigned in both cases, so callers may test the pointer and ignore the
  // code, as isPrimaryDocument does.
  item = rq3vek::exactly<RQ3CAAVekItem>(getParentComponent(DOC_ITM, 0), _CteRQ3CAAVekITEM_CLASSNAME);
  return item ? S_OK : E_FAIL;
}

bool RQ3CAAVekDocument::isPrimaryDocument() {
  RQ3CAAVekItem* item = nullptr;
  getDefaultItem(item);
  return !getBooleanProperty(kIsBrokenIcon) && item;
}

// ---------------------------------------------------------------- catalog tests and the pointing document

RQ3CAAVekDocument* RQ3CAAVekDocument::getOneGRMPrimaryDocument() {
  const CATUnicodeString context = _CteCLASS_NAME + "getOneGRMPrimaryDocument";
  VekComponent* primary = nullptr;
  // Goes through all relations whatever their name and stops at the first link that gives a
  // primary. If several objects point to this document, the order of the map decides which one is
  // taken.
  if (TYPMapCATUnicodeStringPVoid* relations = getAllGRMLinks())
    for (TYPMapCATUnicodeStringPVoidIterator it = relations->beginIterator(); !it.end() && !primary;
         it.next()) {
      auto* links = static_cast<TYPVectorPVekLink*>(it.getObject());
      for (int i = 0; links && i < links->size() && !primary; ++i) {
        VekLink* link = (*links)[i];
        VekComponent* secondary = link ? link->get_Secondary() : nullptr;
        // Identity is judged by UID, not by address, so a link to another document object with the
        // same UID counts as well. The kind test comes first because links can lead to components
        // other than documents.
        if (secondary && secondary->isAKindOf(_CteVekDOCUMENT_CLASSNAME) && secondary->get_UID() == get_UID())
          primary = link->get_Primary();
      }
    }
  RQ3CAAVekDocument* document = nullptr;
  if (!primary) {
    document = nullptr;
  } else if (primary->isAKindOf(_CteVekDOCUMENT_CLASSNAME)) {
    // Any kind of document enters this branch, but only the exact CATIA-side class gives a result;
    // for another document class the method returns null.
    document = rq3vek::exactly<RQ3CAAVekDocument>(primary, _CteRQ3CAAVekDOCUMENT_CLASSNAME);
  } else if (auto* occurrence = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(
                 primary, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME)) {
    // An occurrence that stands for a component answers with its parent's document; any other
    // answers with the document it is itself attached to.
    if (occurrence->getBooleanProperty(rq3vek::occurrence::kIsComponent))
      document = occurrence->getComponentParentDocument();
    else
      occurrence->getAbsoluteDocument(document);
  } else if (auto* workSpace =
                 rq3vek::exactly<RQ3CAAVekWorkSpace>(primary, _CteRQ3CAAVekWORKSPACE_CLASSNAME)) {
    // For a workspace, the pointing document is taken to be the workspace's default document.
    workSpace->getWorkSpaceDefaultDocument(document);
  }
  if (document)
    rq3vek::journal()->writeMsg("%s returns document %s", context.CastToCharPtr(),
                                document->get_UID().CastToCharPtr());
  else
    rq3vek::journal()->writeMsg("%s returns NULL", context.CastToCharPtr());
  return document;
}

// Falls back on the pointing document when this one has no default item, and judges by that
// document's item instead. The fallback goes one step only: if the pointing document has no
// default item either, the answer is false.
bool RQ3CAAVekDocument::isCatalogComp() {
  RQ3CAAVekItem* item = nullptr;
  getDefaultItem(item);
  if (!item)
    if (RQ3CAAVekDocument* primary = getOneGRMPrimaryDocument()) primary->getDefaultItem(item);
  const bool catalog = item && item->isCatalogComp();
  rq3vek::journal()->writeMsg("%s returns %d for %s", (_CteCLASS_NAME + "isCatalogComp").CastToCharPtr(),
                              catalog ? 1 : 0, get_UID().CastToCharPtr());
  return catalog;
}

// Judges by this document's own default item alone. Without one the answer is false, even where
// isCatalogComp would have found an item through the pointing document.
bool RQ3CAAVekDocument::isCompCatalogSpecific() {
  RQ3CAAVekItem* item = nullptr;
  getDefaultItem(item);
  const bool specific = item && item->isCompCatalogSpecific();
  rq3vek::journal()->writeMsg("%s returns %d for %s",
                              (_CteCLASS_NAME + "isCompCatalogSpecific").CastToCharPtr(), specific ? 1 : 0,
                              get_UID().CastToCharPtr());
  return specific;
}
