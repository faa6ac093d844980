// The save worker after the Save Manager: phases 2 and 3, and the batch save.
#include "APIDraftingInterfaces.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATListOfCATFrmWindow.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "EnumResultStatus.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdSaveFactory.h"
#include "RQ3CAACmdSaveMessages.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "SOCKManager.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "VekDMToXML.h"
#include "VekXMLToDM.h"

namespace {

// Reported when an object the step depends on is null; a call that was made and came back failing
// is reported with kCallFailed instead.
const int kNullObject = 4102;
using rq3save::cancelledByUser;
using rq3save::kCallFailed;
using rq3save::kMsgAnswerNotRead;
using rq3save::kMsgCompanionGone;
using rq3save::kMsgExchangeFileNotWritten;
using rq3save::progress;

JNLManager* journal() { return JNLManager::getInstance(); }

// The three interactive saves run their own phases 2 and 3; the import and
// the background save keep phase 2 through phase 3.
bool isInteractiveSave(PROCManager* process) {
  return process->isCommandSave() || process->isCommandSaveAs() || process->isCommandSaveSelected();
}

// The registry's objects as the CATIA-side classes they are; null for another class.
template <class T>
T* registered(void* object, const CATUnicodeString& className) {
  // The registries hand out void pointers, so the cast is right only for objects stored as
  // VekComponent. The class name is checked before the downcast to T, and a null object gives null
  // without being asked its class.
  auto* component = static_cast<VekComponent*>(object);
  return component && component->instanceOf(className) ? static_cast<T*>(component) : nullptr;
}

// The ordered visible work spaces, reported (4103) when they cannot be had.
HRESULT orderedWorkSpaces(const EMHOperation& trace, RQ3CAAVekSession* session,
                          TYPVectorPRQ3CAAVekWorkSpace*& ordered) {
  // The vector is null on every failure and belongs to the caller on success. The callers
  // therefore test the pointer, not the code, and delete the vector on each way out.
  ordered = nullptr;
  const long rc = session->getOrderedWorkSpaces(ordered, 1);
  if (rc >= 0 && ordered) return 0;
  trace.fail(kCallFailed, "getOrderedWorkSpaces");
  delete ordered;
  ordered = nullptr;
  // A call that succeeds but hands over no vector still has to read as a failure, so its code is
  // replaced: 0 with a null vector becomes E_FAIL.
  return rc < 0 ? static_cast<HRESULT>(rc) : E_FAIL;
}

// An answer of the PDM side the phase cannot act on: the user is told that
// nothing was saved into the PDM, and the phase stops (no check-in follows).
HRESULT answerNotRead(EMHOperation& trace, const char* file, const char* why) {
  journal()->writeMsg("The answer of the PDM side in %s %s: the save stops, nothing is saved into the PDM.",
                      file, why);
  RQ3CAAIHMMessageDialog::showError(1, kMsgAnswerNotRead, file);
  return trace.end(E_FAIL);
}

// A side file the check-in hands over that could not be written whole (a
// full or unwritable temporary folder): told as for the description, and
// the phase stops before the check-in.
bool sideFileNotWritten(RQ3CAACmdSaveUtility* utility) {
  // The utility keeps the list, and the callers ask after each writing step, so the first file
  // lost stops the phase. The list counts from 1: lost[1] is its first name, and the only one
  // shown to the user.
  const CATListValCATUnicodeString& lost = utility->sideFilesNotWritten();
  if (lost.Size() == 0) return false;
  journal()->writeMsg("%s cannot be written whole: the save stops before the check-in.",
                      lost[1].CastToCharPtr());
  RQ3CAAIHMMessageDialog::showError(1, kMsgExchangeFileNotWritten, lost[1].CastToCharPtr());
  return true;
}

// Gives two answers from one file name: the return value says drawing, the reference says product.
// product is set in both cases, so a caller may test it once the drawing case is ruled out; a part
// gives false twice.
bool isDrawing(RQ3CAAVekWorkSpace* ws, bool& product) {
  CATUnicodeString fileName;
  ws->getFileName(fileName);
  product = UTILFile::isACATProduct(fileName, "") != 0;
  return UTILFile::isACATDrawing(fileName, "") != 0;
}

}  // namespace

// ---- Phase 2 ------------------------------------------------------------------------------

HRESULT RQ3CAACmdSaveFactory::saveProcessPhase2() {
  // Phase 2 completes the session's work spaces and items, writes the session to desc.xml, then
  // sends the companion its request. The order matters: whatever a step adds to the session after
  // writeDescription is not in the file the companion works from.
  EMHOperation trace(_CteCLASS_NAME, "saveProcessPhase2");
  PROCManager* process = PROCManager::getInstance();
  RQ3CAACmdSaveUtility* utility = RQ3CAACmdSaveUtility::getInstance();
  if (!_p_session || !utility) return trace.fail(kNullObject, "p_save_utility", E_FAIL);
  const CATUnicodeString path = _p_environment->getTempDirectory() + _CteDESC_XML;
  if (isInteractiveSave(process)) process->setAsPhasePhase2();

  if (process->manageDescPhase2Deserialization()) {
    journal()->writeMsg("deserialization phase 2...");
    // Only the options are taken from the file here, through readOptions; phase 3 runs the full
    // execute on the same path. An unreadable file stops the phase before anything is written over
    // it.
    VekXMLToDM reader(path.CastToCharPtr());
    reader.readOptions(_p_session);
    if (!reader.isRead()) return answerNotRead(trace, "desc.xml", "cannot be read");
    journal()->writeMsg("deserialization phase 2 done");
  }
  const bool publications = _p_environment->isManagePublicationsOnSave() != 0;

  TYPMapCATUnicodeStringPVoid* workspaces = _p_session->getWorkSpaces();
  if (!workspaces) return trace.fail(kNullObject, "p_list_of_wsp", E_FAIL);
  // The walk ends at the first null from nextObject. An object of another class is passed over by
  // registered() and does not end the walk.
  for (void* object = workspaces->beginObject(); object; object = workspaces->nextObject())
    if (auto* ws = registered<RQ3CAAVekWorkSpace>(object, _CteRQ3CAAVekWORKSPACE_CLASSNAME))
      utility->manageWorkspaceOnPhase2(ws);
  TYPMapCATUnicodeStringPVoid* items = _p_session->getItems();
  if (!items) return trace.fail(kNullObject, "p_list_of_items", 0);
  for (void* object = items->beginObject(); object; object = items->nextObject())
    if (auto* item = registered<RQ3CAAVekItem>(object, _CteRQ3CAAVekITEM_CLASSNAME))
      utility->manageItemOnPhase2(item);

  // Owned by this method from here on: it is deleted when the description fails, and otherwise
  // after askForCheckIn, which only borrows it.
  TYPVectorPRQ3CAAVekWorkSpace* ordered = nullptr;
  HRESULT rc = orderedWorkSpaces(trace, _p_session, ordered);
  if (!ordered) return trace.end(rc);
  // Composites and external files are not grounds for stopping: a failure of either is recorded
  // and the description is written all the same.
  if (_p_environment->isCompositeManaged() && FAILED(utility->getCompositesData(ordered)))
    trace.fail(kCallFailed, "RQ3CAACmdSaveUtility::getCompositesData");
  if (!process->isCommandBRR() && FAILED(utility->searchAndAddExternalFiles()))
    journal()->writeMsg("WARNING : searchAndAddExternalFiles is failed.");

  journal()->writeMsg("create desc phase 2...");
  if (!writeDescription(trace, "phase 2")) {
    delete ordered;
    return trace.end(E_FAIL);
  }
  journal()->writeMsg("create desc  phase 2...100%%");
  rc = askForCheckIn(trace, ordered, publications);
  delete ordered;
  if (FAILED(rc)) return trace.end(rc);
  dumpModel("trace debug end of phase 2", "end_phase_2");
  return trace.end(rc);
}

// Writes the whole session to desc.xml in the temporary directory, the same path that phase 2
// reads its options from and phase 3 reads the answer from. The caller must stop on false, because
// the request that follows makes the companion read this file.
bool RQ3CAACmdSaveFactory::writeDescription(const EMHOperation& trace, const char* phase) {
  const CATUnicodeString path = _p_environment->getTempDirectory() + _CteDESC_XML;
  VekDMToXML writer(path.CastToCharPtr());
  writer.execute(_p_session);
  if (writer.isWritten()) return true;
  // The companion would check in from a description of part of the save.
  trace.fail(kCallFailed, "VekDMToXML::execute");
  journal()->writeMsg("desc.xml of %s cannot be written whole: the save stops.", phase);
  RQ3CAAIHMMessageDialog::showError(1, kMsgExchangeFileNotWritten, _CteDESC_XML.CastToCharPtr());
  return false;
}

// Sends the request first, prepares the CATIA side while the companion works, and only then takes
// the reply. The background save takes no reply here and skips the multi-model, publication and
// mask steps, so saveGeometryData is all it does after the request.
HRESULT RQ3CAACmdSaveFactory::askForCheckIn(EMHOperation& trace, TYPVectorPRQ3CAAVekWorkSpace* ordered,
                                            bool publications) {
  PROCManager* process = PROCManager::getInstance();
  RQ3CAACmdSaveUtility* utility = RQ3CAACmdSaveUtility::getInstance();
  const bool import = process->isCommandImport(), brr = process->isCommandBRR();
  // The name serves the journal and the error message only. Import is tested before the background
  // save both here and at the calls below, so the name logged is that of the request sent.
  const char* request = import ? "importAllAssembly" : brr ? "command brrSaveAssembly" : "saveAssembly";
  journal()->writeMsg("run %s...", request);
  if (!_p_socket) return trace.fail(kNullObject, "p_socket", E_FAIL);
  if (import)
    _p_socket->importAllAssembly();
  else if (brr)
    _p_socket->brrSaveAssembly();  // answered at once
  else
    _p_socket->saveAssembly();
  // While the companion works: what it will need of CATIA at the check-in.
  if (!brr) {
    // A failure here or in the publications is recorded and the save goes on; a failure of
    // saveGeometryData further down ends it.
    if (FAILED(utility->manageMMLAssy(ordered)))
      trace.fail(kCallFailed, "RQ3CAACmdSaveUtility::manageMMLAssy");
    if (publications && FAILED(utility->getPublicationsForWorkspaces(ordered)))
      trace.fail(kCallFailed, "RQ3CAACmdSaveUtility::getPublicationsForWorkspaces");
  }
  const HRESULT rc = utility->saveGeometryData(ordered);
  if (FAILED(rc)) return trace.fail(kCallFailed, "RQ3CAACmdSaveUtility::saveGeometryData", rc);
  if (!brr && !replyCame(trace, request)) return E_FAIL;
  journal()->writeMsg("run %s...100%%", request);
  // Only once the companion has answered: a save that stops before leaves the
  // products with their masks, as the user had them.
  if (!brr) utility->removeMasksForWorkspaces(ordered);
  return rc;
}

// Only the arrival of a reply counts: its text is dropped, and the result of the work is read from
// the results status and desc.xml in phase 3. The socket is used without a test, so callers check
// _p_socket beforehand.
bool RQ3CAACmdSaveFactory::replyCame(const EMHOperation& trace, const char* request) {
  CATUnicodeString reply;
  if (SUCCEEDED(_p_socket->getAnswerFromServer(reply))) return true;
  trace.fail(kCallFailed, "SOCKManager::getAnswerFromServer");
  journal()->writeMsg(
      "The companion closed the connection or went away instead of answering %s: the save stops.", request);
  RQ3CAAIHMMessageDialog::showError(0, kMsgCompanionGone);
  return false;
}

void RQ3CAACmdSaveFactory::dumpModel(const char* phase, const char* suffix) {
  // Tested first because printing the whole session is costly and serves debugging only.
  if (!RQ3CAADebugOptions::getDebugCatiaProcessOutputValue()) return;
  journal()->writeMsg("%s", phase);
  // The printed model goes in as an argument, not as the format, so a percent sign in a name or
  // property is not taken for a conversion.
  journal()->writeMsg("%s", _p_session->printAll(0).CastToCharPtr());
  _p_session->printXml(suffix);
}

// ---- Phase 3 ------------------------------------------------------------------------------

HRESULT RQ3CAACmdSaveFactory::saveProcessPhase3() {
  // Phase 3 reads the companion's answer, saves the CATIA documents, writes the side files and
  // only then asks for the check-in. Each step is a condition for the next, so that the check-in
  // never starts from a description, document or side file already known to be missing.
  EMHOperation trace(_CteCLASS_NAME, "saveProcessPhase3");
  PROCManager* process = PROCManager::getInstance();
  RQ3CAACmdSaveUtility* utility = RQ3CAACmdSaveUtility::getInstance();
  if (!_p_session || !utility) return trace.fail(kNullObject, "p_save_utility", E_FAIL);
  const CATUnicodeString path = _p_environment->getTempDirectory() + _CteDESC_XML;
  // saveProcessPhase2 sets no phase for the import and the background save, so they are marked as
  // phase 2 only here.
  if (isInteractiveSave(process))
    process->setAsPhasePhase3();
  else
    process->setAsPhasePhase2();

  // The status is read before desc.xml: after a cancel or without a status, the description is not
  // opened at all. These exits release the session and return a failure, which startSaveProcess
  // passes on as its outcome.
  const EnumResultStatus status = _tools.getResultStatus();
  if (status == RESULT_STATUS_CANCELLED) {
    // An import that was cancelled ends without this message.
    if (!process->isCommandImport()) RQ3CAAIHMMessageDialog::showInformation(0, 11102);
    _p_session->release();
    return trace.end(E_FAIL);
  }
  // Nothing of an answer whose status or description cannot be read is acted
  // on: no document is written for it, nothing is checked in.
  if (status != RESULT_STATUS_OK) {
    _p_session->release();
    return answerNotRead(trace, "results", "has no status");
  }
  journal()->writeMsg("deserialization phase 3...");
  bool read = false;
  int named = 0;
  {
    // The inner block ends the reader's life before any document is saved; the two results needed
    // afterwards are copied out first.
    VekXMLToDM reader(path.CastToCharPtr());
    reader.execute(_p_session);
    read = reader.isRead();
    named = reader.documentsNamed();
  }
  // A file that reads well can still be no answer: with read true and named 0 the phase stops, as
  // there would be nothing to save or check in.
  if (!read || named == 0) {
    _p_session->release();
    return answerNotRead(trace, "desc.xml", read ? "names no document of the save" : "cannot be read");
  }
  journal()->writeMsg("deserialization phase 3...100%%");

  // Lines left under 11216 from earlier would be taken for failures of this save, since the test
  // after saveCATIAFiles looks only at whether there are any.
  RQ3CAAIHMMessageDialog::removeDynamicMessage(11216);
  RQ3CAAIHMMessageDialog::updateCATIAStatusBarMessage("phase3_updating_in_catia");
  journal()->writeMsg("saving CATIA files");
  utility->saveCATIAFiles();
  journal()->writeMsg("saving CATIA files...100%%");
  // The two messages weigh differently: lines under 11209 are shown and the save continues, while
  // a single line under 11216 ends the phase before the side files are written.
  if (RQ3CAAIHMMessageDialog::hasDynamicMessageLines(11209))
    RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11209, false);
  if (RQ3CAAIHMMessageDialog::hasDynamicMessageLines(11216)) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11216, 11189);
    RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11216, false);
    return trace.end(E_FAIL);
  }
  HRESULT rc = writeSideFiles(trace);
  if (FAILED(rc)) return trace.end(rc);

  // These two requests are sent without waiting for a reply, and rc stays at the 0 left by
  // writeSideFiles. The interactive saves go through checkIn, which does wait.
  if (process->isCommandImport() || process->isCommandBRR()) {
    const bool import = process->isCommandImport();
    journal()->writeMsg(import ? "run importAllFiles..." : "run command brrSaveFiles...");
    if (_p_socket) import ? _p_socket->importAllFiles() : _p_socket->brrSaveFiles();
    journal()->writeMsg(import ? "run importAllFiles...100%%" : "run command brrSaveFiles...100%%");
  } else {
    rc = checkIn(trace);
    // checkIn may already have closed the trace on a failure; its code is then returned as it is,
    // without a second end and without the model dump.
    if (trace.ended()) return rc;
  }
  dumpModel("trace debug end of phase 3", "end_phase_3");
  return trace.end(rc);
}

HRESULT RQ3CAACmdSaveFactory::writeSideFiles(const EMHOperation& trace) {
  RQ3CAACmdSaveUtility* utility = RQ3CAACmdSaveUtility::getInstance();
  // Not used by name below. It lives until the method returns, so its construction and destruction
  // enclose the writing of all the side files, early exits included.
  const rq3saveout::WorkSpaceDocuments sideFiles;
  journal()->writeMsg("create multilink_desc");
  // This call's result is not looked at; a file that was not written whole shows up through
  // sideFileNotWritten, which is why the check follows at once. The same goes for createCacheDesc.
  utility->createMultiLinkDesc();
  if (sideFileNotWritten(utility)) return E_FAIL;
  journal()->writeMsg("create multilink_desc...100%%");
  journal()->writeMsg("create cache_desc");
  utility->createCacheDesc();
  if (sideFileNotWritten(utility)) return E_FAIL;
  journal()->writeMsg("create cache_desc...100%%");
  RQ3CAAIHMMessageDialog::updateCATIAStatusBarMessage("phase3_save_files_in_Cor");
  // The three remaining writers share one signature, so a table of member pointers runs them in
  // order with the same checks. A new writer of that signature needs only a row here.
  const struct {
    HRESULT (RQ3CAACmdSaveUtility::*write)();
    const char* name;
  } files[] = {{&RQ3CAACmdSaveUtility::createGeoDesc, "createGeoDesc"},
               {&RQ3CAACmdSaveUtility::createGeoDataDesc, "createGeoDataDesc"},
               {&RQ3CAACmdSaveUtility::createCompositesDesc, "createCompositesDesc"}};
  for (const auto& file : files) {
    journal()->writeMsg("create %s", file.name);
    const HRESULT rc = (utility->*file.write)();
    // Asked before rc: when a writer both loses a file and returns a failure, the user is still
    // told which file it was. A failure without a lost file goes to the trace only.
    if (sideFileNotWritten(utility)) return E_FAIL;
    if (FAILED(rc)) {
      trace.fail(kCallFailed, file.name);
      return rc;
    }
    journal()->writeMsg("create %s...100%%", file.name);
  }
  return 0;
}

// The request goes out first, the status is applied in CATIA while the companion works, and the
// reply is taken afterwards. File dates and the drawing check come after the reply. A catalog
// component goes through request and reply alone.
HRESULT RQ3CAACmdSaveFactory::checkIn(EMHOperation& trace) {
  journal()->writeMsg("run saveFiles...");
  if (!_p_socket) return trace.fail(kNullObject, "p_socket", E_FAIL);
  _p_socket->saveFiles();
  // A catalog component keeps its files as they are: no status, no dates.
  bool catalogComp = false;
  // The class is confirmed before the work space is asked for its item. With no current work
  // space, another class or no item, catalogComp stays false and the save takes the ordinary path.
  if (auto* current = static_cast<RQ3CAAVekWorkSpace*>(_p_session->getCurrentWorkSpace())) {
    RQ3CAAVekItem* item = nullptr;
    if (current->instanceOf(_CteRQ3CAAVekWORKSPACE_CLASSNAME) && current->getWorkSpaceItem(item) >= 0 && item)
      catalogComp = item->isCatalogComp();
  }
  // Stays null through applyStatus, which ignores the argument; setFileDates fills it.
  // checkDrawing therefore runs only if a drawing was met there.
  RQ3CAAVekWorkSpace* drawingWs = nullptr;
  HRESULT rc = 0;
  if (!catalogComp) {
    rc = applyStatus(trace, drawingWs);
    if (trace.ended()) return rc;
  }
  if (!replyCame(trace, "saveFiles")) return trace.end(E_FAIL);
  _p_socket->connectClientToServer();
  journal()->writeMsg("run saveFiles...100%%");
  if (catalogComp) return rc;
  rc = setFileDates(trace, drawingWs);
  if (trace.ended()) return rc;
  if (drawingWs) rc = checkDrawing(trace, drawingWs);
  return rc;
}

// Walks the work spaces in order, applying the status masks to products and recording for each
// drawing whether it is up to date. checkDrawing compares that record with a second answer after
// the check-in. Other documents, such as parts, are left alone.
HRESULT RQ3CAACmdSaveFactory::applyStatus(EMHOperation& trace, RQ3CAAVekWorkSpace*&) {
  PROCManager* process = PROCManager::getInstance();
  if (!process->applyStatusOnSave()) return 0;
  if (process->isCommandSave()) _p_session->restoreMasksForProducts();
  TYPVectorPRQ3CAAVekWorkSpace* ordered = nullptr;
  HRESULT rc = orderedWorkSpaces(trace, _p_session, ordered);
  if (!ordered) return trace.end(rc);
  unsigned char upToDate = 1;  // the last answer, true before the first
  for (int i = 0; i < ordered->size(); ++i) {
    RQ3CAAVekWorkSpace* ws = (*ordered)[i];
    if (!ws) {
      journal()->writeMsg("Unable to retrieve workspace at indice %d", i);
      continue;
    }
    unsigned char ignored = 0;
    ws->isAnIgnoreNode(ignored);
    if (ignored) continue;
    RQ3CAAVekDocument* document = nullptr;
    // A work space without its document ends the whole step, unlike a null or ignored one, which
    // is skipped. The vector is deleted on the way out.
    if (ws->getWorkSpaceDefaultDocument(document) < 0 || !document) {
      delete ordered;
      return trace.fail(kCallFailed, "getWorkSpaceDefaultDocument", E_FAIL);
    }
    bool product = false;
    if (isDrawing(ws, product)) {
      CATDocument* drawing = nullptr;
      if (FAILED(document->getCATIADocument(drawing)) || !drawing) {
        delete ordered;
        return trace.fail(kCallFailed, "getCATIADocument", E_FAIL);
      }
      // A separate variable keeps a failed query from disturbing the carried value. If the first
      // drawing answers 0 and the query for the second fails, 0 is recorded for both.
      unsigned char answer = 0;
      if (FAILED(APIDraftingInterfaces::isDrawingUpToDate(drawing, answer)))
        trace.fail(kCallFailed, "isDrawingUpToDate");
      else
        upToDate = answer;
      ws->addBooleanProperty("isUpToDate", upToDate);
    } else if (product) {
      ws->applyMasksForAllAssembly();
    }
  }
  delete ordered;
  return rc;
}

// Saves the products again so that their files hold the status masks, then puts back the date each
// file had. It also reports the drawing it meets through drawingWs; drawings are not saved here.
HRESULT RQ3CAACmdSaveFactory::setFileDates(EMHOperation& trace, RQ3CAAVekWorkSpace*& drawingWs) {
  if (!PROCManager::getInstance()->applyStatusOnSave()) return 0;
  TYPVectorPRQ3CAAVekWorkSpace* ordered = nullptr;
  const HRESULT rc = orderedWorkSpaces(trace, _p_session, ordered);
  if (!ordered) return trace.end(rc);
  for (int i = 0; i < ordered->size(); ++i) {
    RQ3CAAVekWorkSpace* ws = (*ordered)[i];
    unsigned char ignored = 0;
    // The comma expression first lets the call fill ignored, then tests it. A null work space
    // stops the condition before the call.
    if (!ws || (ws->isAnIgnoreNode(ignored), ignored)) continue;
    RQ3CAAVekDocument* document = nullptr;
    if (ws->getWorkSpaceDefaultDocument(document) < 0 || !document) {
      delete ordered;
      return trace.fail(kCallFailed, "getWorkSpaceDefaultDocument", E_FAIL);
    }
    bool product = false;
    if (isDrawing(ws, product)) {
      // With several drawings in the list, the last one is kept for checkDrawing.
      drawingWs = ws;
      continue;
    }
    // -1 stands for nothing to do: it is given to everything but products, and a product whose
    // property holds -1 is skipped too. A product holding 1200000000 is saved and its file set
    // back to 1200000000.
    const int date = product ? document->getIntegerProperty("Date_On_Disk") : -1;
    if (date == -1) continue;
    // Saved again only for the status masks: its file keeps the date it had.
    CATDocument* catDocument = nullptr;
    document->getCATIADocument(catDocument);
    // step carries the result along the chain: no save without a document, no date without a save.
    // All failures meet at one exit, which frees the vector and stops the walk; products handled
    // earlier stay saved.
    HRESULT step = catDocument ? 0 : E_FAIL;
    if (!catDocument) trace.fail(kNullObject, "p_cat_doc");
    if (SUCCEEDED(step) && FAILED(step = CATDocumentServices::Save(*catDocument)))
      trace.fail(kCallFailed, "CATDocumentServices::Save");
    if (SUCCEEDED(step)) {
      const __int64 time = date;
      const CATUnicodeString storage = catDocument->StorageName();
      // Must follow the save, since writing the file gives it a new modification date.
      if (FAILED(step = UTILFile::setLastModificationDateOnFile(storage.CastToCharPtr(), time)))
        trace.fail(kCallFailed, "UTILFile::setLastModificationDateOnFile");
    }
    if (FAILED(step)) {
      delete ordered;
      return trace.end(E_FAIL);
    }
  }
  delete ordered;
  return rc;
}

// Asks again whether the drawing is up to date and compares with the isUpToDate property set by
// applyStatus. A failed query is only recorded; the method then still returns 0, so the save is
// not counted as failed for it.
HRESULT RQ3CAACmdSaveFactory::checkDrawing(EMHOperation& trace, RQ3CAAVekWorkSpace* drawingWs) {
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout) return trace.fail(kCallFailed, "CATFrmLayout::GetCurrentLayout", E_FAIL);
  // Remembered because activating the linked assemblies can change the current window. Every exit
  // after that activation sets it back.
  CATFrmWindow* current = layout->GetCurrentWindow();
  if (!current) return trace.fail(kCallFailed, "GetCurrentWindow", E_FAIL);
  RQ3CAAVekDocument* drawing = nullptr;
  drawingWs->getWorkSpaceDefaultDocument(drawing);
  CATListPtrCATFrmWindow windows = layout->GetWindowList();
  unsigned char found = 0;
  RQ3CAACmdSaveUtility::getInstance()->activateLinkedAssembliesForDrawing(drawing, layout, &windows,
                                                                          windows.Size(), found);
  CATDocument* catDrawing = nullptr;
  // The result of getWorkSpaceDefaultDocument is not tested above; a drawing that was not found is
  // caught here, once the windows can be restored.
  if (!drawing || FAILED(drawing->getCATIADocument(catDrawing)) || !catDrawing) {
    layout->SetCurrentWindow(current);
    return trace.fail(kCallFailed, "p_cat_doc", E_FAIL);
  }
  unsigned char upToDate = 1;
  if (FAILED(APIDraftingInterfaces::isDrawingUpToDate(catDrawing, upToDate))) {
    trace.fail(kCallFailed, "IsDrawingUpToDate");
  } else if (!upToDate && drawingWs->getBooleanProperty("isUpToDate")) {
    // Reached only for a recorded 1 and an answer of 0 now. A recorded 0 means the drawing was
    // already out of date earlier, and gives no warning. Both texts are gathered under 11185 and
    // shown as one message.
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11185, 11185);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11185, 11186);
    RQ3CAAIHMMessageDialog::showDynamicWarningMessage(11185, false);
    journal()->writeMsg("The drawing is needs update only because of our icon status application.");
  }
  layout->SetCurrentWindow(current);
  return 0;
}

// ---- Between the phases, and the batch save ----------------------------------------------

bool RQ3CAACmdSaveFactory::stoppedBetweenPhases() {
  // A cancel by the user is looked at first and adds no line to the journal here; the stop flag of
  // the process does, as it would otherwise leave no trace of why phase 3 did not run.
  if (cancelledByUser()) return true;
  if (!PROCManager::getInstance()->get_stop_process()) return false;
  journal()->writeMsg("The save was stopped before its documents were written: nothing is checked in.");
  return true;
}

HRESULT RQ3CAACmdSaveFactory::setImportData(CATUnicodeString drawingItemId, CATUnicodeString drawingItemRevId,
                                            CATListValCATUnicodeString designTableNames,
                                            CATListValCATUnicodeString designTableIds,
                                            CATListValCATUnicodeString designTableRevIds) {
  EMHOperation trace(_CteCLASS_NAME, "setImportData");
  long rc = 0;
  // A session already held is kept, so the import data lands in the same session the phases work
  // on.
  if (!_p_session) {
    rc = RQ3CAAVekSession::getCATIASessionInstance(_p_session);
    if (rc < 0 || !_p_session)
      return trace.fail(kCallFailed, "getCATIASessionInstance", rc < 0 ? rc : E_FAIL);
  }
  // The table refers to the parameters without copying them, which holds because they outlive it
  // within this call.
  const struct {
    const char* name;
    const CATUnicodeString& value;
  } texts[] = {{"importDrawingItemID", drawingItemId}, {"importDrawingItemRevID", drawingItemRevId}};
  for (const auto& t : texts) {
    _p_session->addStringProperty(t.name, t.value);
    journal()->writeMsg("add string property %s = %s", t.name, t.value.CastToCharPtr());
  }
  // The three lists are read at the same positions: the names list gives the count.
  for (int i = 1; i <= designTableNames.Size(); ++i) {
    // Each name gets one value in all three properties, so that equal positions belong together.
    // With three names and two IDs, the third importDTID is an empty string; an ID beyond the last
    // name is dropped.
    _p_session->addStringArrayProperty("importDTName", designTableNames[i]);
    _p_session->addStringArrayProperty("importDTID", i <= designTableIds.Size() ? designTableIds[i] : "");
    _p_session->addStringArrayProperty("importDTRevID",
                                       i <= designTableRevIds.Size() ? designTableRevIds[i] : "");
  }
  return trace.end(static_cast<HRESULT>(rc));
}

HRESULT RQ3CAACmdSaveFactory::setStagingDirectory(CATUnicodeString directory) {
  EMHOperation trace(_CteCLASS_NAME, "setStagingDirectory");
  const HRESULT rc = _p_environment->setFilesDirectory(directory);
  if (FAILED(rc)) return trace.fail(kCallFailed, "setFilesDirectory", rc);
  return trace.end(rc);
}

HRESULT RQ3CAACmdSaveFactory::startSaveProcess() {
  HRESULT outcome = 0;
  // The outcome is dropped here and the value returned does not carry it. A caller that must know
  // whether the save succeeded needs the overload with oOutcome.
  return startSaveProcess(outcome);
}

HRESULT RQ3CAACmdSaveFactory::startSaveProcess(HRESULT& oOutcome) {
  EMHOperation trace(_CteCLASS_NAME, "startSaveProcess");
  // The first failure wins: what came after it ran on a save already gone wrong.
  const auto failed = [&](HRESULT rc, const char* step) {
    trace.fail(kCallFailed, step);
    // If phase 1 fails with E_FAIL and phase 2 then fails with another code, the caller sees
    // E_FAIL; the later failure is in the trace only.
    if (SUCCEEDED(oOutcome)) oOutcome = rc;
  };
  oOutcome = initSaveProcessResources();
  if (SUCCEEDED(oOutcome)) {
    // Turns any other success code of the initialisation into a plain 0.
    oOutcome = 0;
    // A failure here does not by itself keep phase 2 from running; only a cancel by the user does.
    // Phase 3, in contrast, needs a phase 2 that succeeded and no stop in between.
    const HRESULT first = saveProcessPhase1();
    if (FAILED(first)) failed(first, "saveProcessPhase1");
    if (cancelledByUser()) {
      // A cancel is reported as E_ABORT unless phase 1 had already failed, in which case its code
      // stands.
      if (SUCCEEDED(oOutcome)) oOutcome = E_ABORT;
    } else {
      progress(0, 305, 0);
      const HRESULT second = saveProcessPhase2();
      if (FAILED(second)) {
        failed(second, "saveProcessPhase2");
      } else if (stoppedBetweenPhases()) {
        if (SUCCEEDED(oOutcome)) oOutcome = E_ABORT;
      } else {
        const HRESULT third = saveProcessPhase3();
        if (FAILED(third)) failed(third, "saveProcessPhase3");
      }
    }
  }
  // Runs on every path, including a failed initialisation, so releaseSaveProcessResources must
  // cope with resources that were only partly set up.
  releaseSaveProcessResources();
  // The return value is 0 whatever happened to the save; success or failure is told through
  // oOutcome.
  return trace.end(0);
}
