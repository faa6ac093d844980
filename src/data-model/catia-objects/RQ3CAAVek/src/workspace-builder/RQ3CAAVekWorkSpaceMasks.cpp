// The work space's product masks: the status the companion returns, stored
// as "Mask" with "MaskModified" until it is written onto the CATIA products,
// and the document settled afterwards so that a mask alone does not make it
// look changed.
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIProduct.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "UTILFile.h"

namespace {

const CATUnicodeString kMask("Mask");
const CATUnicodeString kMaskModified("MaskModified");
const CATUnicodeString kDateOnDisk("Date_On_Disk");
// The secondary-part bit of a mask value.
const int kSecondaryPartBit = 2;

// Takes every bit from value except the secondary-part bit, which comes from source. For example,
// value 5 with source 2 gives 7, and value 7 with source 0 gives 5.
int withSecondaryBitOf(int value, int source) {
  return (value & ~kSecondaryPartBit) | (source & kSecondaryPartBit);
}

}  // namespace

// Stores a returned mask as pending; nothing is written onto a product here. Outside the non-save
// mode, or in a life cycle process, the mask is stored as it comes and always marked modified.
// Otherwise it is first merged with the stored one and marked only if it differs.
long RQ3CAAVekWorkSpace::computeAndUpdateMaskProperty(int mask) {
  EMHOperation trace(_CteCLASS_NAME, "computeAndUpdateMaskProperty");
  PROCManager* process = PROCManager::getInstance();
  if (!process->manageSavableStatusForNonSave() || process->isProcessLifeCycleFactory()) {
    addIntegerProperty(kMask, mask);
    addBooleanProperty(kMaskModified, 1);
    return trace.end(0L);
  }
  int current = getIntegerProperty(kMask);
  // A negative mask has all its high bits set and would spoil the merge below, so it is replaced
  // by 0. That reset is not a change to be written, hence the cleared flag.
  if (current < 0) {
    addIntegerProperty(kMask, 0);
    addBooleanProperty(kMaskModified, 0);
    current = 0;
  }
  // The secondary-part bit is the model's, not the companion's.
  const int value = withSecondaryBitOf(mask, current);
  rq3vek::journal()->writeMsg("new_mask=%d", value);
  // With 2 stored, a mask of 4 becomes 6 and is marked for writing, while a mask of 0 becomes 2
  // again and changes nothing. In the equal case MaskModified is not touched, so an earlier change
  // still waiting to be written stays pending.
  if (value != current) {
    addIntegerProperty(kMask, value);
    addBooleanProperty(kMaskModified, 1);
  }
  return trace.end(0L);
}

// Writes the stored mask onto the given product, or onto the active one if null. In the non-save
// mode only a mask marked modified is written; otherwise only the save and save-as commands write.
// MaskModified is not cleared here, because applyMaskForSecondaries still has to read it.
long RQ3CAAVekWorkSpace::applyMaskForWorkspace(CATIProduct* product, int currentMask) {
  EMHOperation trace(_CteCLASS_NAME, "applyMaskForWorkspace");
  if (!product) product = _p_active_product;
  if (!product) return trace.fail(rq3vek::kNullObject, "pi_prod", static_cast<long>(E_FAIL));
  PROCManager* process = PROCManager::getInstance();
  long rc = 0;
  if (process->manageSavableStatusForNonSave()) {
    if (!getBooleanProperty(kMaskModified)) return trace.end(0L);
    int value = getIntegerProperty(kMask);
    // A currentMask of -1 means that none was supplied, and the stored secondary-part bit stands.
    // Otherwise the supplied one wins: stored 5 with current 2 is written as 7.
    if (currentMask != -1) value = withSecondaryBitOf(value, currentMask);
    rc = RQ3CAAToolsMask::setMask(product, value, 1);
  } else if (process->isCommandSave() || process->isCommandSaveAs()) {
    rc = RQ3CAAToolsMask::setMask(product, getIntegerProperty(kMask), 1);
    // A mask the model does not know (-1) is refused as invalid: nothing to write.
    if (rc == E_INVALIDARG) rc = 0;
  }
  if (rc < 0) trace.fail(rq3vek::kFailedCall, "RQ3CAAToolsMask::setMask");
  return trace.end(rc);
}

long RQ3CAAVekWorkSpace::applyMaskForSecondaries(CATIProduct* product, int currentMask) {
  EMHOperation trace(_CteCLASS_NAME, "applyMaskForSecondaries");
  if (!product) product = _p_active_product;
  RQ3CAAVekDocument* document = nullptr;
  long rc = getWorkSpaceDefaultDocument(document);
  if (rc < 0) return trace.fail(rq3vek::kFailedCall, "getWorkSpaceDefaultDocument", rc);
  // A missing document is traced but passed on with 0, not an error code, unlike in
  // applyMasksForAllAssembly.
  if (!document) return trace.fail(rq3vek::kNullObject, "p_vek_doc", 0L);
  PROCManager* process = PROCManager::getInstance();
  unsigned char write = 0;
  if (process->manageSavableStatusForNonSave())
    write = getBooleanProperty(kMaskModified);
  else if (process->isCommandSave() || process->isCommandSaveAs())
    write = 1;
  else
    return trace.end(0L);
  // Only the secondary-part bit is handed on: a current mask of 7 gives 2, and -1 with 5 stored
  // gives 0. The call below is made even when write is 0, so the document receives the flag and
  // not just the bit.
  const int bit = (currentMask == -1 ? getIntegerProperty(kMask) : currentMask) & kSecondaryPartBit;
  rc = document->applyMaskForSecondaries(product, bit, write);
  if (rc < 0) trace.fail(rq3vek::kFailedCall, "RQ3CAAVekDocument::applyMaskForSecondares");
  return trace.end(rc);
}

// Writes all pending masks, first for the work space and then for each occurrence, and afterwards
// settles the document. Its saved state and file date are taken beforehand, since writing masks
// can alter the first and saving alters the second.
long RQ3CAAVekWorkSpace::applyMasksForAllAssembly() {
  EMHOperation trace(_CteCLASS_NAME, "applyMasksForAllAssembly");
  RQ3CAAVekDocument* document = nullptr;
  getWorkSpaceDefaultDocument(document);
  if (!document) return trace.fail(rq3vek::kNullObject, "p_vek_doc", static_cast<long>(E_FAIL));
  CATDocument* catDocument = nullptr;
  document->getCATIADocument(catDocument);
  if (!catDocument) return trace.fail(rq3vek::kNullObject, "p_cat_doc", static_cast<long>(E_FAIL));
  PROCManager* process = PROCManager::getInstance();
  const bool save = process->isCommandSave() || process->isCommandSaveAs();
  unsigned char unsavedBefore = 0;
  _p_tools->isDocumentToBeSaved(catDocument, unsavedBefore);
  const CATUnicodeString storageName = catDocument->StorageName();
  int dateBefore = -1;
  // The date stays -1 only for a document that already had unsaved changes outside a save command.
  // Such a document returns before the date is used.
  if (!unsavedBefore || save)
    dateBefore = UTILFile::getLastModificationDateOnFile(storageName.CastToCharPtr());

  long rc = applyMaskForWorkspace(nullptr, -1);
  if (rc < 0) trace.fail(rq3vek::kFailedCall, "applyMaskForWorkspace");
  rc = applyMaskForSecondaries(nullptr, -1);
  if (rc < 0) trace.fail(rq3vek::kFailedCall, "applyMaskForSecondaries");
  // Cleared only after both calls above, as each of them reads the flag to decide whether to
  // write.
  addBooleanProperty(kMaskModified, 0);

  TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
  // The list is this method's to delete, on the error path as well as after the loop. The
  // occurrences in it are not deleted.
  rc = getWorkSpaceAbsolutes(occurrences);
  if (rc < 0 || !occurrences) {
    delete occurrences;
    trace.fail(rq3vek::kNullObject, "p_abs_list");
    return trace.end(static_cast<long>(E_FAIL));
  }
  for (int i = 0; i < occurrences->size(); ++i) {
    RQ3CAAVekAbsoluteOccurrence* occurrence = (*occurrences)[i];
    if (!occurrence) continue;
    // A failure on one occurrence is traced and the loop goes on, so rc ends up holding the last
    // call's result and earlier failures show only in the trace.
    rc = occurrence->applyMaskForAbsOcc();
    if (rc < 0) trace.fail(rq3vek::kFailedCall, "RQ3CAAVekAbsoluteOccurrence::applyMaskForAbsOcc");
    rc = occurrence->applyMaskForSecondaries();
    if (rc < 0) trace.fail(rq3vek::kFailedCall, "RQ3CAAVekAbsoluteOccurrence::applyMaskForSecondaries");
    occurrence->addBooleanProperty(kMaskModified, 0);
  }
  delete occurrences;

  if (unsavedBefore) return trace.end(rc);
  // The document had no change of its own: the masks must not leave it
  // looking changed, nor give its file a new date.
  if (process->manageSavableStatusForNonSave()) {
    CATUnicodeString directory, fileName;
    UTILFile::splitPathAndFileName(storageName, directory, fileName);
    // A storage name with a directory is saved in place, and the old date is put back after the
    // save, which would otherwise leave a new one. A bare name has no place to save to, so the
    // document is saved under the files directory, or under the name alone without an environment
    // manager.
    if (!directory.IsNull()) {
      rc = CATDocumentServices::Save(*catDocument);
      if (rc < 0) return trace.fail(rq3vek::kFailedCall, "CATDocumentServices::Save", rc);
      rc = UTILFile::setLastModificationDateOnFile(storageName.CastToCharPtr(), dateBefore);
      if (rc < 0) trace.fail(rq3vek::kFailedCall, "UTILFile::setLastModificationDateOnFile");
    } else {
      const CATUnicodeString target =
          _p_env_manager ? _p_env_manager->getFilesDirectory() + fileName : fileName;
      rc = CATDocumentServices::SaveAs(*catDocument, target);
      if (rc < 0) trace.fail(rq3vek::kFailedCall, "CATDocumentServices::SaveAs");
    }
    return trace.end(rc);
  }
  unsigned char unsavedAfter = 0;
  // Asked a second time because the masks may have marked the document as changed. Nothing is
  // saved in this mode: the earlier file date is only recorded on the document.
  _p_tools->isDocumentToBeSaved(catDocument, unsavedAfter);
  if (unsavedAfter) document->addIntegerProperty(kDateOnDisk, dateBefore);
  return trace.end(rc);
}
