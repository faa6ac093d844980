// The per-document decisions of a work space's builds: ghost links, the Save
// Manager marks, the modified elements, reference products, foreign files,
// secondary parts, missing linked documents, the linked-document question
// and the work modes put back after a build.
#include "CATIProduct.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekLinkSearch.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "VekConstants.h"

namespace {

// Answers, for one document or product at a time, the questions that a build or a save has to
// settle. The answers come from tables held by the work space, from the session's flags and from
// the running command. Some calls also leave a trace that later calls depend on: the set of
// modified elements, the list of secondary parts already handled, the answer about linked
// documents and the stop request. The last method puts the work modes back once a build is over.
const int kGhostLinkList = 11204;
const int kGhostLink = 11105;
const int kForeignShapeConflict = 11170;
const int kLinkedDocumentsQuestion = 11111;
const int kFailedModelChange = 2007;
const int kYes = 3;
const int kSilent = -2;

}  // namespace

// ---------------------------------------------------------------- ghost links

long RQ3CAAVekWorkSpace::checkProductConformity(CATIProduct* instance, unsigned char& conform) {
  // Compares the number of children of the instance with that of its reference; different numbers
  // mean ghost links. An instance with 5 children whose reference has 4 gives conform 0 and
  // E_FAIL, and its name is added to the message list.
  EMHOperation trace(_CteCLASS_NAME, "checkProductConformity");
  conform = 1;
  // A null instance is handled like an instance without a reference: not conform, E_FAIL.
  CATIProduct_var reference = instance ? instance->GetReferenceProduct() : CATIProduct_var();
  if (reference == NULL_var) {
    conform = 0;
    rq3vek::journal()->writeMsg("product is not valid");
    return trace.end(static_cast<long>(E_FAIL));
  }
  int instanceChildren = 0, referenceChildren = 0;
  _p_tools->getNumberOfChildren(instance, instanceChildren);
  _p_tools->getNumberOfChildren(reference, referenceChildren);
  if (instanceChildren == referenceChildren) return trace.end(0L);

  // The instance still shows children its reference no longer has.
  CATUnicodeString name;
  _p_tools->getPrdInstanceNameWithoutNewLines(instance, name);
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kGhostLinkList, kGhostLink);
  RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(kGhostLinkList, name, true);
  conform = 0;
  return trace.end(static_cast<long>(E_FAIL));
}

// ---------------------------------------------------------------- the Save Manager

long RQ3CAAVekWorkSpace::addParentToSaveManager(VekComponent* parent) {
  EMHOperation trace(_CteCLASS_NAME, "addParentToSaveManager");
  long rc = 0;
  // Acts on two kinds of component only; any other parent is left alone and the result is 0.
  if (auto* workSpace = rq3vek::exactly<RQ3CAAVekWorkSpace>(parent, _CteRQ3CAAVekWORKSPACE_CLASSNAME)) {
    // Only a mark of 0 is raised to 2, so a mark already set is kept and the session is not told
    // again.
    if (workSpace->getIntegerProperty(_CteVekPROP_MAJ) == 0) {
      workSpace->addIntegerProperty(_CteVekPROP_MAJ, 2);
      rq3vek::journal()->writeMsg("SET SAVE MANAGET TO TRUE WSP %d", 2);
      if (_p_session) _p_session->setSaveManagerEnabled(1);
    }
  } else if (auto* occurrence = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(
                 parent, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME)) {
    // An occurrence already treated through another one (-1) is saved by that one.
    int status = -1;
    // The status starts at -1, so an occurrence whose status is not written is left alone too.
    rc = occurrence->getModifiedStatus(&status);
    if (rc >= 0 && status != -1) occurrence->setActionStatus(1);
  }
  return trace.end(rc);
}

// ---------------------------------------------------------------- modified elements

long RQ3CAAVekWorkSpace::addToModifiedElementsSet(CATUnicodeString fileName) {
  // An empty name could never match a document later, so it is refused with E_FAIL.
  if (fileName.IsNull()) {
    EMHOperation(_CteCLASS_NAME, "addToModifiedElementsSet", EMHOperation::kUntraced)
        .fail(rq3vek::kNullArgument, "i_file_name");
    return E_FAIL;
  }
  // A process that analyses the structure walks every branch anyway.
  if (_p_modified_elements && !PROCManager::getInstance()->manageStructureAnalysis())
    _p_modified_elements->insert(fileName);
  return 0;
}

long RQ3CAAVekWorkSpace::hasNoChildrenModified(CATUnicodeString fileName, unsigned char& none) {
  // Also 1 when there is no set: nothing recorded means nothing modified.
  none = !_p_modified_elements || !_p_modified_elements->count(fileName) ? 1 : 0;
  return 0;
}

// ---------------------------------------------------------------- reference products

long RQ3CAAVekWorkSpace::hasReferenceProduct(CATUnicodeString name, unsigned char& found,
                                             CATUnicodeString& value) {
  // The table holds pointers to strings. The caller gets a copy, or an empty string when the name
  // is not recorded.
  auto* recorded =
      _p_reference_products ? static_cast<CATUnicodeString*>(_p_reference_products->find(name, "")) : nullptr;
  found = recorded ? 1 : 0;
  value = recorded ? *recorded : CATUnicodeString();
  if (recorded)
    rq3vek::journal()->writeMsg("....yes (%s)", value.CastToCharPtr());
  else
    rq3vek::journal()->writeMsg("....no");
  return 0;
}

long RQ3CAAVekWorkSpace::hasReferenceCATIProduct(CATUnicodeString name, unsigned char& found,
                                                 CATIProduct*& product) {
  // The pointer is handed out as the table holds it, with no reference added here, so the caller
  // must not release it on the strength of this call.
  product = _p_reference_catiproducts ? static_cast<CATIProduct*>(_p_reference_catiproducts->find(name, ""))
                                      : nullptr;
  found = product ? 1 : 0;
  return 0;
}

// ---------------------------------------------------------------- imported files

long RQ3CAAVekWorkSpace::SPImportManagement(CATUnicodeString directory, unsigned char& inDLName) {
  // Outside an import the answer stays 0 and the directory is not looked up.
  inDLName = 0;
  if (!PROCManager::getInstance()->isCommandImport()) return 0;
  // The directory is passed by value, so cleaning it in place does not touch the caller's string.
  UTILDLName::cleanUpDLName(directory);
  CATUnicodeString physical;
  // A failed lookup is reported, but the call still returns 0 and the directory counts as outside
  // a logical one.
  if (FAILED(UTILDLName::getDLName(directory, physical))) {
    EMHOperation(_CteCLASS_NAME, "SPImportManagement", EMHOperation::kUntraced)
        .fail(kFailedModelChange, "RQ3CAAToolsCommon::getDLName");
    return 0;
  }
  inDLName = physical.IsNull() ? 0 : 1;
  return 0;
}

// ---------------------------------------------------------------- foreign files and secondary parts

long RQ3CAAVekWorkSpace::isAForeignFile(CATIProduct* product, unsigned char& isForeign,
                                        CATUnicodeString& shapePath) {
  // Looks the shape path of the default representation up in two tables. In the foreign table
  // alone it is foreign; in the other table, or in both, isForeign stays 0 and shapePath empty.
  EMHOperation trace(_CteCLASS_NAME, "isAForeignFile");
  isForeign = 0;
  shapePath = CATUnicodeString();
  if (!product) return trace.fail(rq3vek::kNullArgument, "ipi_cati_product", 0L);
  CATUnicodeString name, path;
  // No switch manager counts as a failure, because the representation's name is needed to find the
  // path.
  HRESULT rc = _p_switch_manager ? _p_switch_manager->getDefaultRepName(product, name) : E_FAIL;
  if (FAILED(rc)) return trace.fail(rq3vek::kNullArgument, "getDefaultRepName", static_cast<long>(rc));
  rc = _p_tools->getShapePathName(product, name, path);
  if (FAILED(rc))
    return trace.fail(rq3vek::kNullArgument, "RQ3CAAToolsCommon::getShapePathName", static_cast<long>(rc));
  const bool foreign = _p_foreign_shape_files && _p_foreign_shape_files->find(path);
  if (_p_other_shape_files && _p_other_shape_files->find(path)) {
    // Foreign for one product and not for another: the save cannot tell.
    if (foreign && UTILFile::existingFile(path + ".dat")) {
      PROCManager* process = PROCManager::getInstance();
      // The stop request stays set after the first conflict, so while it lasts further conflicts
      // show no new error. The call still returns 0, and the builds notice the stop through
      // PROCManager.
      if (!process->get_stop_process())
        RQ3CAAIHMMessageDialog::showError(1, kForeignShapeConflict, path.CastToCharPtr());
      process->set_stop_process(true);
    }
    return trace.end(0L);
  }
  if (foreign) {
    isForeign = 1;
    shapePath = path;
  }
  return trace.end(0L);
}

// Returns 1 for each document listed as a secondary part. The first call for a listed document
// also marks its instances, so this is more than a query.
unsigned char RQ3CAAVekWorkSpace::isASecondaryPart(CATUnicodeString fileName, CATIProduct* product) {
  EMHOperation trace(_CteCLASS_NAME, "isASecondaryPart");
  if (!_p_secondary_part_documents || !_p_secondary_part_documents->find(fileName)) {
    rq3vek::journal()->writeMsg("document %s is not listed as secondary part", fileName.CastToCharPtr());
    return trace.end(static_cast<unsigned char>(0));
  }
  rq3vek::journal()->writeMsg("document %s already listed as secondary part", fileName.CastToCharPtr());
  // Without the list of handled documents there is no way to mark only once, so nothing is marked
  // and the answer is still 1.
  if (!_p_secondary_parts_handled || _p_secondary_parts_handled->find(fileName))
    return trace.end(static_cast<unsigned char>(1));
  // Recorded before the search, so a document whose marking fails is not tried again.
  _p_secondary_parts_handled->push_back(fileName);

  // The first time: every instance of the document below the parent item is
  // marked in its description.
  CATIProduct* parentItem = nullptr;
  // If no parent item is found the list of instances stays empty; the answer is 1 all the same.
  getInstanceOfParentItem(product, parentItem);
  CATListPtrCATIProduct instances;
  if (parentItem)
    _p_tools->findAllInstancesOfDocument(parentItem, fileName, _p_secondary_part_documents, instances);
  for (int i = 1; i <= instances.Size(); ++i) {
    CATIProduct* instance = instances[i];
    if (!instance) continue;
    CATIProduct* parent = nullptr;
    if (SUCCEEDED(_p_tools->getParent(instance, parent)) && parent) {
      CATIProduct_var reference = parent->GetReferenceProduct();
      if (reference != NULL_var) {
        // The mark goes on the matching instance inside the parent's reference product, not on the
        // instance found in the tree.
        CATIProduct_var counterpart = instance->FindInstance(reference);
        if (counterpart != NULL_var && FAILED(_p_tools->addSecondaryPartInInstanceDescription(counterpart)))
          trace.fail(rq3vek::kFailedCall, "addSecondaryPartInInstanceDescription");
      }
      parent->Release();
    }
    // The list holds plain pointers, so each instance is released here at the end of its turn.
    instance->Release();
  }
  if (parentItem) parentItem->Release();
  return trace.end(static_cast<unsigned char>(1));
}

unsigned char RQ3CAAVekWorkSpace::isFileOfLinkedDocMissing(const CATUnicodeString& fileName) {
  // A network or device location is out of reach: never looked at.
  if (rq3vek::isRemoteLink(fileName)) return 1;
  // The dummy-part test runs only for a file that exists; a dummy part counts as missing, since it
  // merely stands in for the document.
  return !UTILFile::existingFile(fileName) || RQ3CAAToolsDummyPart::getInstance()->isAFileDummyPart(fileName);
}

// ---------------------------------------------------------------- linked documents and work modes

long RQ3CAAVekWorkSpace::manageLinkedDocumentQuestion(unsigned char& saveLinked, unsigned char drawing) {
  EMHOperation trace(_CteCLASS_NAME, "manageLinkedDocumentQuestion");
  saveLinked = 0;
  PROCManager* process = PROCManager::getInstance();
  if (!_p_session) return trace.end(static_cast<long>(E_FAIL));
  // Recorded as both asked and answered yes, so later calls and other readers of the session see
  // the same answer without a dialog.
  if (drawing && process->getToSaveAllDrawingsInSession()) {
    saveLinked = 1;
    _p_session->setSaveLinkAnswer(1);
    _p_session->setSaveLinkQuestion(1);
    return trace.end(0L);
  }
  // Yes for this call only: the session is not changed, so the question can still be asked under
  // another command.
  if (process->isCommandImport() || process->isCommandBRR()) {
    saveLinked = 1;
    return trace.end(0L);
  }
  unsigned char asked = 0;
  long rc = _p_session->getSaveLinkQuestion(&asked);
  if (rc < 0) return trace.fail(rq3vek::kFailedCall, "RQ3CAAVekSession::getSaveLinkQuestion", rc);
  // The first call asks and records the answer. Yes (3) and silent mode (-2) give 1, and any other
  // answer gives 0; later calls read it back below.
  if (!asked) {
    const int answer = RQ3CAAIHMMessageDialog::showQuestion(0, kLinkedDocumentsQuestion);
    saveLinked = answer == kYes || answer == kSilent ? 1 : 0;
    _p_session->setSaveLinkAnswer(saveLinked);
    _p_session->setSaveLinkQuestion(1);
    return trace.end(0L);
  }
  rc = _p_session->getSaveLinkAnswer(&saveLinked);
  if (rc < 0) trace.fail(rq3vek::kFailedCall, "RQ3CAAVekSession::getSaveLinkAnswer");
  return trace.end(rc);
}

// A forced call skips both reasons for delay, which lets a build that ended in E_FAIL put the
// modes back at once.
long RQ3CAAVekWorkSpace::restoreAllWorkMode(unsigned char force) {
  EMHOperation trace(_CteCLASS_NAME, "restoreAllWorkMode");
  if (!force) {
    unsigned char inCatalogLinks = 0;
    if (_p_session) _p_session->getCatalogLinksSequence(inCatalogLinks);
    // A delay returns 0, so the caller cannot tell it from a restore that was done. During a
    // catalog link sequence each component's build comes through here without restoring.
    if (!PROCManager::getInstance()->manageRestoreAllWorkModes() || inCatalogLinks) {
      rq3vek::journal()->writeMsg("Restore all work mode is delayed");
      return trace.end(0L);
    }
  }
  // A missing switch manager gives E_FAIL, which createAssemblyWorkSpace reports even after an
  // otherwise successful build.
  return trace.end(static_cast<long>(_p_switch_manager ? _p_switch_manager->restoreAll(0) : E_FAIL));
}
