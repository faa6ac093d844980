// Shape representations on save (phase 3): the files of a part's or
// product's alternate representations and of a component's representations
// put into the staging folder under the names of the PDM side's answer and
// attached again, the recorded default representation of a product made the
// default again, a foreign file's representation pointed at its new place,
// and the CATShape documents of the session saved in place first.
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIProduct.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdSaveMessages.h"
#include "RQ3CAACmdSaveTargets.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAACmdSaveWrites.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPVekLink.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "VekLink.h"

using namespace rq3writes;

namespace {

// This test and the next compare the whole extension without its dot: "CATPart" passes here,
// ".CATPart" would not.
bool isPart(const CATUnicodeString& extension) { return extension == "CATPart"; }
bool isProduct(const CATUnicodeString& extension) { return extension == "CATProduct"; }

// The default representation a product context recorded in phase 2: its
// occurrence's records, or its work space's. False when there is no record list.
bool defaultShapes(VekComponent* parent, TYPVectorCATUnicodeString*& shapes) {
  // Cleared first, so that a parent of neither class, like a null one, ends as false. The class
  // has to be tested before each cast below, because static_cast checks nothing at run time.
  shapes = nullptr;
  if (!parent) return false;
  if (parent->instanceOf(_CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME))
    static_cast<RQ3CAAVekAbsoluteOccurrence*>(parent)->getDefaultShapes(shapes);
  else if (parent->instanceOf(_CteRQ3CAAVekWORKSPACE_CLASSNAME))
    static_cast<RQ3CAAVekWorkSpace*>(parent)->getDefaultShapes(shapes);
  return shapes != nullptr;
}

// The move of one relation: the first relation to a file moves it, the later
// ones copy it (the file is where the first one put it).
unsigned char firstMoveOf(VekComponent* secondary) {
  if (!secondary || secondary->getBooleanProperty("SRFileAlreadyRenamed")) return 0;
  // The mark sits on the representation document and not in the list of relations, so it outlasts
  // one call of saveShapeRepresentations. If a part and later a component both refer to the same
  // file, the first gets 1 and the second 0.
  secondary->addBooleanProperty("SRFileAlreadyRenamed", 1);
  return 1;
}

// One relation of a product or part to a representation document.
struct ShapeRelation {
  // The names are copies, so they stay valid after the list of links is deleted. newPath stays
  // null when nothing is to be moved, and the loops test it for that. The secondary is only
  // pointed at and is not released here.
  CATUnicodeString shapeName, newName, source, newPath;
  VekComponent* secondary = nullptr;
};

// Reads everything one replacement needs from a link. The link must not be null; the caller
// filters that out before it calls.
ShapeRelation relationOf(VekLink* link, const CATUnicodeString& staging, bool import) {
  ShapeRelation r;
  r.shapeName = link->getStringProperty("ShapeRepName");
  r.newName = link->getStringProperty("ShortFileName");
  r.secondary = link->get_Secondary();
  // On an import the source is the full path of the file, otherwise only its short name. Without a
  // secondary the source stays empty.
  if (r.secondary)
    r.source = import ? r.secondary->getStringProperty("fullPathName")
                      : r.secondary->getStringProperty("ShortFileName");
  // Without a new name nothing moves; a refused one moves nothing either.
  if (!r.newName.IsNull()) r.newPath = rq3save::targetIn(staging, r.newName, r.source);
  return r;
}

}  // namespace

// Serves two kinds of owner: a document with its alternate representations, or, with component
// set, an occurrence with its own. The links are first turned into relations, then the files are
// replaced one by one. A product also needs parent, whose records name the default representation
// to set again at the end; a part does not use parent.
long RQ3CAACmdSaveUtility::saveShapeRepresentations(CATIProduct* product, VekComponent* owner,
                                                    unsigned char component, VekComponent* parent,
                                                    CATUnicodeString extension) {
  EMHOperation op(_CteCLASS_NAME, "saveShapeRepresentations", EMHOperation::kReturnRecord);
  if (!product) return op.fail(kNullArgument, "ipi_catiproduct", E_FAIL);
  if (!owner || !_p_session || !_p_tools) return op.fail(kNullArgument, "ip_owner", E_FAIL);
  const CATUnicodeString staging = _p_session->getStagingPath();
  TYPVectorPVekLink* links = nullptr;
  if (component) {
    // This test guards the cast on the next line: with component set, the owner has to be an
    // absolute occurrence.
    if (!owner->isAbsolute()) return op.fail(kNullArgument, "ip_owner", E_FAIL);
    auto* occurrence = static_cast<VekAbsoluteOccurrence*>(owner);
    links = occurrence->getLinkedComponentShapeRepresentations();
    // A foreign file handled on save keeps its description; so does an ignore node.
    const bool foreignHandled = owner->getBooleanProperty("IsForeignFile") && _p_environment &&
                                _p_environment->manageForeignFilesOnSave();
    // Happens before the links are looked at, so the description of a component without
    // representations is cleaned as well.
    if (!owner->getBooleanProperty("IsAnIgnoreNode") && !foreignHandled)
      _p_tools->cleanDescriptionForRelativeOccUnderComponent(product);
  } else if (owner->instanceOf(_CteRQ3CAAVekDOCUMENT_CLASSNAME)) {
    links = static_cast<RQ3CAAVekDocument*>(owner)->getLinkedAlternateShapeRepresentations();
  }
  // Having no representations is the normal case for many owners and ends with 0. An owner that is
  // not a document, passed without component, arrives here too, since its list stays null.
  if (!links || links->size() == 0) {
    if (RQ3CAADebugOptions::getDebugModeValue())
      journal()->writeMsg("getLinkedAlternateShapeRepresentations retourne vide.");
    delete links;
    return op.end(0L);
  }
  const bool import = PROCManager::getInstance()->isCommandImport();
  std::vector<ShapeRelation> relations;
  // The relations are complete before the list is deleted, so the loops below no longer need it.
  for (int i = 0; i < links->size(); ++i)
    if ((*links)[i]) relations.push_back(relationOf((*links)[i], staging, import));
  delete links;

  long rc = 0;
  if (isProduct(extension)) {
    TYPVectorCATUnicodeString* shapes = nullptr;
    // For a product with relations but no record list the method stops here, before any file is
    // replaced.
    if (!defaultShapes(parent, shapes)) return op.fail(kCallFailed, "getDefaultShapes", E_FAIL);
    // The records are kept under the component's name, or under the fixed word "CATProduct" for
    // the product itself.
    const CATUnicodeString key =
        component ? owner->getStringProperty("ComponentName") : CATUnicodeString("CATProduct");
    CATUnicodeString defaultName;
    // The list is flat, a key followed by its representation name. With CATProduct, RepA, Bolt,
    // RepB and the key Bolt, position 0 does not match, position 2 does, and RepB is taken. The
    // bound i + 1 keeps a last key without a name from being read past the end.
    for (int i = 0; i + 1 < shapes->size() && defaultName.IsNull(); i += 2)
      if ((*shapes)[i] == key) defaultName = (*shapes)[i + 1];
    // Without a recorded default nothing is replaced either: the method ends with 0 and the files
    // stay where they are.
    if (defaultName.IsNull()) {
      journal()->writeMsg("Default shape name %s not found", key.CastToCharPtr());
      return op.end(0L);
    }
    for (const ShapeRelation& r : relations) {
      const unsigned char move = firstMoveOf(r.secondary);
      if (!r.newPath.IsNull())
        _p_tools->replaceShapeRepresentation(product, r.shapeName, r.source, r.newPath, move);
    }
    journal()->writeMsg("Activating default shape %s", defaultName.CastToCharPtr());
    // Comes after the loop, when the representations have been attached again under their new
    // paths, so the default is chosen among them in their final state.
    rc = product->SetDefaultRep(defaultName);
    if (FAILED(rc)) return op.fail(kCallFailed, "SetDefaultRep", E_FAIL);
    return op.end(rc);
  }
  if (isPart(extension))
    for (const ShapeRelation& r : relations) {
      // A representation already at its target is left alone. The test stands before firstMoveOf,
      // so such a relation does not use up the one move of the file.
      if (r.source == r.newPath) continue;
      const unsigned char move = firstMoveOf(r.secondary);
      if (!r.newPath.IsNull())
        rc = _p_tools->replaceShapeRepresentation(product, r.shapeName, r.source, r.newPath, move);
    }
  return op.end(rc);
}

// Handles the work space's own document first, then its secondary parts, then its components one
// by one. The work space is the parent throughout, so the default representations come from its
// records, for the components under their own names. Failures are reported and the next step still
// runs.
long RQ3CAACmdSaveUtility::manageWorkSpace(RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document,
                                           CATIProduct* referenceProduct, CATUnicodeString extension) {
  EMHOperation op(_CteCLASS_NAME, "manageWorkSpace", EMHOperation::kReturnRecord);
  // Tested before the arguments: for any other extension the result is 0 even when one of the
  // pointers is null.
  if (!isPart(extension) && !isProduct(extension)) return op.end(0L);
  if (!workspace || !document || !referenceProduct)
    return op.fail(kNullArgument, "ip_wsp OR ip_document OR ipi_reference_product", E_FAIL);
  long rc = saveShapeRepresentations(referenceProduct, document, 0, workspace, extension);
  if (rc < 0) op.fail(kCallFailed, "saveShapeRepresentations");
  rc = saveSecondaryParts(workspace, document);
  if (rc < 0) op.fail(kCallFailed, "RQ3CAACmdSaveUtility::saveSecondaryParts");
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* components = nullptr;
  document->getCATIAComponents(components);
  // A null list counts as an empty one, and both end the method with 0.
  if (!components || components->size() == 0) {
    journal()->writeMsg("No components linked to current workspace");
    delete components;
    return op.end(0L);
  }
  for (int i = 0; i < components->size(); ++i) {
    RQ3CAAVekAbsoluteOccurrence* occurrence = (*components)[i];
    if (!occurrence) {
      op.fail(kNullObject, "p_component");
      continue;
    }
    journal()->writeMsg("Manage workspace component = %s", occurrence->get_UID().CastToCharPtr());
    CATIProduct* product = nullptr;
    occurrence->get_CATIAProduct(product);
    if (!product) {
      op.fail(kNullObject, "pi_component_catiproduct");
      continue;
    }
    // The extension is that of the document holding the component. Under a product this leads to
    // the product branch, which looks for the default under the component's name; under a part no
    // default record is needed.
    rc = saveShapeRepresentations(product, occurrence, 1, workspace, extension);
    if (rc < 0) op.fail(kCallFailed, "saveShapeRepresentations");
  }
  delete components;
  return op.end(rc);
}

// Works in two stages: the reference document is written once, then the item's occurrences are
// walked for the foreign file and the components. With foreignFilesOnly the first stage and the
// components' representations are left out, which leaves only the handling of foreign files.
long RQ3CAACmdSaveUtility::manageAbsolutesOccurrences(CATIProduct* referenceProduct, CATDocument* catDocument,
                                                      RQ3CAAVekWorkSpace* workspace, RQ3CAAVekItem* item,
                                                      unsigned char foreignFilesOnly) {
  EMHOperation op(_CteCLASS_NAME, "manageAbsolutesOccurrences", EMHOperation::kReturnRecord);
  if (!item) return op.fail(kNullArgument, "ip_item", E_FAIL);
  if (!catDocument) return op.fail(kNullArgument, "ip_catdocument", E_FAIL);
  if (!referenceProduct) return op.fail(kNullArgument, "ipi_ref_product", E_FAIL);
  journal()->writeMsg("Managing item: %s", item->get_UID().CastToCharPtr());
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
  if (FAILED(item->getAbsoluteOccurrences(occurrences)) || !occurrences || occurrences->size() == 0) {
    delete occurrences;
    return op.fail(kNullObject, "p_absocc_vector ", E_FAIL);
  }
  // The reference is written once for all the occurrences, so one of them has to supply the
  // default records, and that is the first. It may be null; defaultShapes then reports that there
  // are no records.
  RQ3CAAVekAbsoluteOccurrence* first = (*occurrences)[0];
  const bool foreignHandled = _p_environment && _p_environment->manageForeignFilesOnSave();
  // One occurrence that is not foreign is enough to go on: foreign, foreign, not foreign gives
  // false. A null entry leaves the flag at 0 and so counts as not foreign.
  bool allForeign = true;
  for (int i = 0; i < occurrences->size() && allForeign; ++i) {
    unsigned char foreign = 0;
    if ((*occurrences)[i]) (*occurrences)[i]->isAForeignFile(foreign);
    allForeign = foreign != 0;
  }
  // With the handling of foreign files switched off, an item that is foreign throughout is left
  // untouched, and this is a success, not a failure.
  if (allForeign && !foreignHandled) {
    delete occurrences;
    journal()->writeMsg("Occurrence absolue is a foreign file");
    return op.end(0L);
  }
  RQ3CAAVekDocument* document = nullptr;
  item->getItemDefaultDocument(document);
  if (!document) {
    delete occurrences;
    return op.fail(kCallFailed, "getItemDefaultDocument", E_FAIL);
  }
  CATUnicodeString extension;
  document->getFileExtension(extension);

  long rc = 0;
  if (!foreignFilesOnly) {
    unsigned char needUpdate = 0;
    rc = updateReferenceProperties(referenceProduct, extension, document, needUpdate);
    if (rc < 0) op.fail(kCallFailed, "updateReferenceProperties");
    int type = 0;
    if (workspace) workspace->getWorkSpaceType(&type);
    // The work space is told only when updateReferenceProperties asks for it and the type read
    // just above is 1 or 2. Without a work space the type stays 0.
    if (needUpdate && workspace && (type == 1 || type == 2)) workspace->setNeedUpdate(1);
    rc = saveShapeRepresentations(referenceProduct, document, 0, first, extension);
    if (rc < 0) op.fail(kCallFailed, "saveShapeRepresentations");
    rc = saveSecondaryParts(workspace, document);
    if (rc < 0) op.fail(kCallFailed, "RQ3CAACmdSaveUtility::saveSecondaryParts");
  }

  // The item's occurrences as listed above: writing its reference, its shapes
  // and its secondary parts links no occurrence to the item and takes none away.
  journal()->writeMsg("Number of linked absolute occurrence is %d", occurrences->size());
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* components = nullptr;
  document->getCATIAComponents(components);
  // The document's components are handled once per occurrence, each time
  // with the default records of that occurrence.
  for (int i = 0; i < occurrences->size(); ++i) {
    RQ3CAAVekAbsoluteOccurrence* occurrence = (*occurrences)[i];
    if (!occurrence) continue;
    // Here the document itself is asked, not the occurrence. Each occurrence has its own product,
    // so the representation is pointed at the new place once per occurrence, and the properties of
    // that product's reference are written after it.
    if (document->isAForeignFile() && foreignHandled) {
      CATIProduct* product = nullptr;
      occurrence->get_CATIAProduct(product);
      if (!product) {
        op.fail(kCallFailed, "get_CATIAProduct");
      } else {
        rc = saveForeignFile(product, document);
        if (rc < 0) op.fail(kCallFailed, "saveForeignFile");
        // A _var handler releases the interface by itself at the end of the block. NULL_var stands
        // for no reference and becomes E_FAIL, which avoids passing a null product on.
        CATIProduct_var reference = product->GetReferenceProduct();
        unsigned char needUpdate = 0;
        rc = reference == NULL_var ? E_FAIL
                                   : updateReferenceProperties(static_cast<CATIProduct*>(reference),
                                                               extension, document, needUpdate);
        if (rc < 0) op.fail(kCallFailed, "updateReferenceProperties");
      }
    }
    if (!components || components->size() == 0) {
      journal()->writeMsg("No component linked to current absolute occurrence");
      continue;
    }
    for (int c = 0; c < components->size(); ++c) {
      RQ3CAAVekAbsoluteOccurrence* part = (*components)[c];
      if (!part) continue;
      journal()->writeMsg("Manage absocc component = %s", part->get_UID().CastToCharPtr());
      CATIProduct* product = nullptr;
      // With foreignFilesOnly the product is not fetched and stays null, so the next line passes
      // over the component.
      if (!foreignFilesOnly) part->get_CATIAProduct(product);
      if (!product) continue;
      rc = saveShapeRepresentations(product, part, 1, occurrence, extension);
      if (rc < 0) op.fail(kCallFailed, "saveShapeRepresentations");
    }
  }
  delete components;
  delete occurrences;
  return op.end(rc);
}

// Handles the documents that withModifiedShapes lists for the work space. For each one it finds
// the root product and a parent with default records, then saves the document's own
// representations and those of its components. A document without a CATIA document or a root is
// skipped and the others still run.
long RQ3CAACmdSaveUtility::saveShapeRepresentationsUnderReleasedDocuments(RQ3CAAVekWorkSpace* workspace) {
  EMHOperation op(_CteCLASS_NAME, "saveShapeRepresentationsUnderReleasedDocuments",
                  EMHOperation::kReturnRecord);
  if (!workspace || !_p_session || !_p_tools) return op.fail(kNullArgument, "ip_wsp", E_FAIL);
  TYPVectorPRQ3CAAVekDocument* documents = nullptr;
  rq3saveout::WorkSpaceDocuments::withModifiedShapes(_p_session, workspace, documents);
  // The code 0 as last argument makes this a report only: the caller gets 0, as it does when the
  // work space has no default document.
  if (!documents) return op.fail(kNullObject, "p_doc_list", 0L);
  RQ3CAAVekDocument* own = nullptr;
  workspace->getWorkSpaceDefaultDocument(own);
  if (!own) {
    delete documents;
    return op.fail(kNullObject, "p_wsp_doc", 0L);
  }
  journal()->writeMsg("nb_docs=%d", documents->size());
  long rc = 0;
  for (int d = 0; d < documents->size(); ++d) {
    RQ3CAAVekDocument* document = (*documents)[d];
    if (!document) continue;
    CATUnicodeString fileName;
    document->getFileName(fileName);
    const CATUnicodeString extension = UTILFile::getExtension(fileName);
    CATDocument* catDocument = nullptr;
    document->getCATIADocument(catDocument);
    if (!catDocument) continue;
    CATIProduct* root = nullptr;
    _p_tools->getActiveCATIProduct(catDocument, root);
    if (!root) {
      op.fail(kNullObject, "pi_reference_product");
      continue;
    }
    // Stands directly after the null test, so it holds a real pointer, and it covers the rest of
    // this turn of the loop, where root is still in use for the representations.
    const rq3save::ReleasedAtEnd release{root};
    CATUnicodeString rootName;
    _p_tools->getPrdInstanceNameWithoutNewLines(root, rootName);
    VekComponent* parent = nullptr;
    // Compared by UID and not by pointer, so another object for the same document is recognised
    // too. The work space's own document takes its records from the work space, another document
    // from the first occurrence of its default item.
    if (document->get_UID() == own->get_UID()) {
      parent = workspace;
    } else {
      RQ3CAAVekItem* item = nullptr;
      document->getDefaultItem(item);
      TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
      if (!item)
        op.fail(kNullObject, "p_default_item");
      else if (FAILED(item->getAbsoluteOccurrences(occurrences)) || !occurrences)
        op.fail(kNullObject, "p_abs_occ_list");
      else if (occurrences->size() > 0)
        parent = (*occurrences)[0];
      delete occurrences;
    }
    // Without a parent the document's own representations are passed over, but the components
    // below are still handled. For a part that works, since only the product branch of
    // saveShapeRepresentations reads the records.
    if (parent) {
      journal()->writeMsg("Save shape representations for %s", rootName.CastToCharPtr());
      rc = saveShapeRepresentations(root, document, 0, parent, extension);
      if (rc < 0) op.fail(kCallFailed, "saveShapeRepresentations");
    }
    // A product component without a context has no default record: its
    // representations report that, they are not guessed.
    TYPVectorPRQ3CAAVekAbsoluteOccurrence* components = nullptr;
    document->getCATIAComponents(components);
    for (int c = 0; components && c < components->size(); ++c) {
      RQ3CAAVekAbsoluteOccurrence* component = (*components)[c];
      CATIProduct* product = nullptr;
      if (component) component->get_CATIAProduct(product);
      if (!product) continue;
      CATUnicodeString name;
      _p_tools->getPrdInstanceNameWithoutNewLines(product, name);
      journal()->writeMsg("Save shape representations for %s", name.CastToCharPtr());
      rc = saveShapeRepresentations(product, component, 1, parent, extension);
      if (rc < 0) op.fail(kCallFailed, "saveShapeRepresentations");
    }
    delete components;
  }
  delete documents;
  return op.end(rc);
}

// Saves the CATShape documents of the session under the names they already have. Nothing here asks
// whether a document was modified: the extension alone decides.
long RQ3CAACmdSaveUtility::saveModifiedCATShapes() {
  EMHOperation op(_CteCLASS_NAME, "saveModifiedCATShapes", EMHOperation::kReturnRecord);
  CATSession* session = CATSession::GetPtrSession();
  // Only tells whether there is a list at all; the loop takes its documents from
  // rq3save::sessionDocuments().
  const CATListPtrCATDocument* documents = session ? session->ListDocuments() : nullptr;
  if (!documents) return op.fail(kNullObject, "p_catia_doc_list", E_FAIL);
  long rc = 0;
  for (CATDocument* document : rq3save::sessionDocuments()) {
    const CATUnicodeString name = document->StorageName();
    if (!sameName(UTILFile::getExtension(name), "CATShape")) continue;
    if (SUCCEEDED(CATDocumentServices::Save(*document))) {
      journal()->writeMsg("Document %s was saved", name.CastToCharPtr());
    } else {
      op.fail(kCallFailed, "CATDocumentServices::Save");
      // A failure does not stop the loop and is not overwritten by a later success: if the second
      // of three documents fails, the first and the third are saved and the result is E_FAIL.
      rc = E_FAIL;
    }
  }
  return op.end(rc);
}

// Works out the target in the staging folder and the old full path, asks CATIA where the default
// representation points now, replaces it if that differs from the target, and makes it the active
// one.
HRESULT RQ3CAACmdSaveUtility::saveForeignFile(CATIProduct* product, RQ3CAAVekDocument* document) {
  EMHOperation op(_CteCLASS_NAME, "saveForeignFile", EMHOperation::kReturnRecord);
  if (!document || !_p_session || !_p_tools) return op.fail(kNullArgument, "ip_document", E_FAIL);
  CATUnicodeString fileName, pathName;
  document->getFileName(fileName);
  const CATUnicodeString oldName = document->getStringProperty("Doc_Old_File_Name");
  // A refused name leaves the representation on its old file.
  const CATUnicodeString newPath = fileName.IsNull()
                                       ? CATUnicodeString()
                                       : rq3save::targetIn(_p_session->getStagingPath(), fileName, oldName);
  HRESULT rc = document->getPathName(pathName);
  if (FAILED(rc)) op.fail(kCallFailed, "getPathName");
  // With the path name /data/in and the old name bolt.model this gives /data/in/bolt.model, with
  // the separator UTILFile supplies. Without a path name the old name stands alone.
  const CATUnicodeString oldPath =
      pathName.IsNull() ? oldName : pathName + UTILFile::getPathSeparator() + oldName;
  CATUnicodeString shapeName, current;
  if (product) {
    // The name has to be known first, as getShapePathName looks the path up by it. A missing
    // switch manager counts as a failed lookup.
    rc = _p_switch_manager ? _p_switch_manager->getDefaultRepName(product, shapeName) : E_FAIL;
    if (FAILED(rc)) op.fail(kCallFailed, "getDefaultRepName");
    rc = _p_tools->getShapePathName(product, shapeName, current);
    if (FAILED(rc)) op.fail(kCallFailed, "RQ3CAAToolsCommon::getShapePathName");
  }
  // Up to here nothing has been changed. Without a target or a product the method ends with the
  // result of the last lookup made above.
  if (newPath.IsNull() || !product) return op.end(rc);
  // A representation that already points at the target is not replaced again, but it is still made
  // the active one below.
  if (current != newPath) {
    rc = _p_tools->replaceShapeRepresentation(product, shapeName, oldPath, newPath, 1);
    if (FAILED(rc)) op.fail(kCallFailed, "replaceShapeRepresentation");
  }
  rc = _p_tools->setActiveShapeRepresentation(product, shapeName);
  if (FAILED(rc)) op.fail(kCallFailed, "setActiveShapeRepresentation");
  return op.end(rc);
}
