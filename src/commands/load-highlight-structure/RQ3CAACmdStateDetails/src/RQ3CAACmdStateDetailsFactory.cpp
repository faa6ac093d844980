// The state-details worker's run and the description of one element.
#include "RQ3CAACmdStateDetailsFactory.h"

#include "CATDocument.h"
#include "CATIProduct.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "QVManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "SOCKManager.h"
#include "StateDetailsOperation.h"
#include "UTILFile.h"
#include "VekDMToXML.h"
#include "VekXMLToDM.h"

using namespace rq3states;

// The worker wraps an analysis in a fixed exchange with the companion. It turns the save manager
// off, lets the display's or the update's analysis describe elements, writes the session to
// desc.xml, sends the command, and may read the file back to update the icons' masks. The analysis
// reports through shared state: describing an element turns the save manager on again, and a run
// that ends with it off, or with the stop flag set, sends no states. The other methods describe
// one element or design table and detect secondary parts.
const CATUnicodeString RQ3CAACmdStateDetailsFactory::_CteCLASS_NAME("RQ3CAACmdStateDetailsFactory::");

RQ3CAACmdStateDetailsFactory::RQ3CAACmdStateDetailsFactory() = default;

RQ3CAACmdStateDetailsFactory::~RQ3CAACmdStateDetailsFactory() = default;

HRESULT RQ3CAACmdStateDetailsFactory::initClassVariables() { return S_OK; }

HRESULT RQ3CAACmdStateDetailsFactory::startStateDetailsFactory(long processId) {
  EMHOperation op(_CteCLASS_NAME, "startStateDetailsFactory");
  PROCManager* process = PROCManager::getInstance();
  // Read once at the start; it later decides which form of the command is sent and whether a
  // failure needs a cancel answer.
  const int command = process->get_command();
  process->setProcessStateDetailsFactory();
  // Only recorded: the test of _p_session below stops the run if there is no session.
  if (FAILED(initiateProcess())) op.fail(kErrCallFailed, "startProcess");

  // The body is a lambda so that each early return still reaches the cancel answer and
  // releaseProcess below.
  auto run = [&]() -> HRESULT {
    if (QVManager* web = QVManager::getInstance()) {
      unsigned char active = 0;
      // If the state of the web client cannot be read, the run goes on as if it were not active.
      if (FAILED(web->isActiveWindow(active))) {
        op.fail(kErrCallFailed, "isActiveWindow");
      } else if (active) {
        RQ3CAAIHMMessageDialog::showError(0, kMsgRefusedInWebClient);
        return E_FAIL;
      }
    }
    // Off until the analysis has something to show; the test after the analysis relies on this
    // starting value.
    if (!_p_session || FAILED(_p_session->setSaveManagerEnabled(0))) {
      op.fail(kErrCallFailed, "RQ3CAAVekSession::setSaveManagerEnabled");
      return E_FAIL;
    }
    CATDocument* active = nullptr;
    if (FAILED(_tools.getActiveCATDocument(active, 1)) || !active) {
      op.fail(kErrCallFailed, "getActiveCATDocument");
      return E_FAIL;
    }
    const bool update = process->isProcessStateDetailsUpdate();
    HRESULT rc = update ? updateStateDetailsProcess(active) : stateDetailsProcess(active);
    if (FAILED(rc)) {
      // Shows the messages that the analysis gathered under kListInvalid.
      RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kListInvalid, false);
      RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
      op.fail(kErrCallFailed, update ? "updateStateDetailsProcess" : "stateDetailsProcess");
      return rc;
    }
    unsigned char enabled = 0;
    _p_session->getSaveManagerEnabled(enabled);
    // An analysis can return S_OK and still have nothing to send: the stop flag was set, or no
    // element turned the save manager on. Both end here without a dialog.
    if (process->get_stop_process() || !enabled) return E_FAIL;

    journal()->writeMsg("create desc phase 1...");
    {
      // The block ends the writer's life before the companion is called.
      VekDMToXML writer((_p_environment->getTempDirectory() + "desc.xml").CastToCharPtr());
      writer.execute(_p_session);
      if (!writer.isWritten()) {
        op.fail(kErrCallFailed, "VekDMToXML::execute");
        return E_FAIL;
      }
    }
    journal()->writeMsg("create desc phase 1...100%%");
    journal()->writeMsg("run stateDetailsCommand...");
    SOCKManager* client = companionClient();
    if (!client) {
      op.fail(kErrNullObject, "p_socket");
      return E_FAIL;
    }
    // The update and the parent chain highlight send the run's identifier. The display first
    // writes the list of the CAD files in session, then sends the command without an identifier.
    if (update || command == kHighlightParentChain) {
      client->stateDetailsCommand(processId);
    } else {
      if (FAILED(_tools.writeCADFilesInSessionFileForStateDetails())) {
        op.fail(kErrCallFailed, "writeCADFilesInSessionFileForStateDetails");
        return E_FAIL;
      }
      client->stateDetailsCommand();
    }
    // The result is looked at only after the command has been sent; a cancel ends the run before
    // the session or the icons are touched.
    if (_tools.getResultStatus() == RESULT_STATUS_CANCELLED) {
      RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
      return E_FAIL;
    }
    journal()->writeMsg("run stateDetailsCommand...100%%");
    if (process->manageCATIAIcons()) {
      journal()->writeMsg("deserialization ...");
      // Reads back the same desc.xml that was written above. This has to come before the masks are
      // updated, as they are updated from the session.
      VekXMLToDM reader((_p_environment->getTempDirectory() + "desc.xml").CastToCharPtr());
      reader.execute(_p_session);
      journal()->writeMsg("deserialization done");
      _p_session->updateMasksForInstancesOfDocumentsToTreat(active);
    }
    // Part of the result: a missing switch manager or a failed restore makes the run fail although
    // the command has already been sent.
    if (!_p_switch_manager || FAILED(_p_switch_manager->restoreAll(0))) {
      op.fail(kErrCallFailed, "RQ3CAAToolsSwitchMgt::restoreAll");
      return E_FAIL;
    }
    return rc;
  };

  const HRESULT rc = run();
  if (FAILED(rc) && command == kUpdate) {
    // The status window waits for an answer until it gets one.
    journal()->writeMsg("Call stateDetailsCommand to stop the process.");
    // The result file is written before the command goes out, so the cancel mark is in place when
    // the companion is called.
    RQ3CAAToolsCommon::createResultFile(":cancel");
    if (SOCKManager* client = companionClient()) client->stateDetailsCommand(processId);
  }
  // Reached after success and failure alike, and after the cancel answer.
  releaseProcess();
  return op.end(rc);
}

// Builds the work space for one element and turns the save manager on if that succeeds. Callers
// give a document alone, a product alone for a dummy part, or both for a foreign file.
HRESULT RQ3CAACmdStateDetailsFactory::processElement(CATDocument* document, CATIProduct* product,
                                                     CATUnicodeString name, bool foreign) {
  EMHOperation op(_CteCLASS_NAME, "processElement");
  journal()->writeMsg("processing element_new %s", name.CastToCharPtr());
  if (!_p_session) return op.fail(kErrNullObject, "p_session", E_FAIL);
  unsigned char catalog = 0;
  CATListValCATUnicodeString catalogPath;
  // Only the display asks about a catalog; for any other command the mark stays 0.
  if (UTILFile::isACatalog(name) && PROCManager::getInstance()->get_command() == kDisplay) {
    // Only the answer's catalog mark reaches the work space.
    catalog = RQ3CAAIHMMessageDialog::showQuestion(0, kMsgCatalogQuestion) != 4 ? 1 : 0;
  }
  RQ3CAAVekWorkSpace* ws = nullptr;
  const HRESULT rc =
      createElementWorkSpace(op, kErrCallFailed, document, product, name, foreign, catalog, catalogPath, ws);
  if (FAILED(rc)) return op.end(E_FAIL);
  unsigned char ear = 0;
  // Known only once the work space exists. A reference is refused, with both reasons added to the
  // list shown when the run fails.
  ws->isAnEAR(ear);
  if (ear) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListInvalid, kMsgInvalidSelection);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListInvalid, kMsgExportAsReference);
    return op.end(E_FAIL);
  }
  _p_session->setSaveManagerEnabled(1);
  return op.end(rc);
}

// Reuses the table's session document, or creates one if the lookup succeeds without finding it.
// Creation dereferences cache, so a successful lookup has to have set it.
HRESULT RQ3CAACmdStateDetailsFactory::processDesignTable(CATUnicodeString fileName) {
  EMHOperation op(_CteCLASS_NAME, "processDesignTable");
  if (!_p_session) return op.fail(kErrNullObject, "p_session", E_FAIL);
  RQ3CAAVekDocument* document = nullptr;
  RQ3CAACache* cache = nullptr;
  if (FAILED(findDesignTableDocument(op, kErrCallFailed, fileName, document, cache))) return op.end(E_FAIL);
  if (!document) {
    const HRESULT rc = createDesignTableDocument(op, kErrCallFailed, fileName, *cache, document);
    if (FAILED(rc)) return op.end(rc);
  }
  document->setDesignTableVisibility(1);
  // A failure here is only recorded; the table still counts as described.
  if (FAILED(_p_session->setSaveManagerEnabled(1))) op.fail(kErrCallFailed, "setSaveManagerEnabled");
  return op.end(S_OK);
}

// Answers whether a product is a secondary part from what the cache knows of its file. secondary
// is false on each failure, so a caller that ignores the result treats the element as ordinary.
HRESULT RQ3CAACmdStateDetailsFactory::detectSecondaryPart(CATIProduct* product, CATUnicodeString path,
                                                          CATUnicodeString fileName, CATDocument* document,
                                                          bool& secondary) {
  EMHOperation op(_CteCLASS_NAME, "detectSecondaryPart");
  secondary = false;
  RQ3CAACache* cache = nullptr;
  if (!_p_session || FAILED(_p_session->get_CacheManager(cache)) || !cache)
    return op.fail(kErrCallFailed, "get_CacheManager", E_FAIL);
  // Path C:\work and file a.CATPart give C:\work\a.CATPart; with an empty path the file name
  // stands alone.
  const CATUnicodeString full = path.IsNull() ? fileName : path + "\\" + fileName;
  // The file has to be in the cache before the two questions below are asked about it.
  if (FAILED(cache->addDocument(full, document))) return op.fail(kErrCallFailed, "addDocument", E_FAIL);
  unsigned char isNew = 0;
  if (FAILED(cache->isNew(full, isNew))) return op.fail(kErrCallFailed, "RQ3CAACache::isNew", E_FAIL);
  CATUnicodeString itemRev;
  if (FAILED(cache->getDataAtLine(full, "<ItemRevUID>", itemRev)))
    return op.fail(kErrCallFailed, "RQ3CAACache::getDataAtLine", E_FAIL);
  unsigned char isSecondary = 0;
  if (FAILED(_tools.isElementSecondaryPart(product, isNew, itemRev, isSecondary)))
    return op.fail(kErrCallFailed, "RQ3CAAToolsCommon::isElementSecondaryPart", E_FAIL);
  secondary = isSecondary != 0;
  return op.end(S_OK);
}
