// The add-CATShape worker: the process, the selection, the numbered name and
// the new shape representation.
#include "RQ3CAACmdAddCATShapeFactory.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "APIApplicationFrame.h"
#include "AddCATShapeOperation.h"
#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATIProductInSession.h"
#include "CATLib.h"
#include "CATListOfCATUnicodeString.h"
#include "CATListOfPointers.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "QVManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsExportAsReference.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3CAAVekSession.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILFile.h"

using namespace rq3catshape;

// Takes one selected product through checks, a request to the companion and the adding of the
// delivered CATShape file. startAddCATShapeProcess runs checkSelection, which hands back a counted
// product, then askAndAdd, which reads the answer and accepts only a plain name of an existing
// file; the file then gets its numbered name and becomes the active shape. Failures that end the
// work travel back as HRESULT, while others are only noted and the run goes on. The process, the
// progress bar and the model session are tidied up at the one exit.
const CATUnicodeString RQ3CAACmdAddCATShapeFactory::_CteCLASS_NAME("RQ3CAACmdAddCATShapeFactory::");

namespace {

const char kShapeExtension[] = "CATShape";

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The text reads as a number; its value.
bool readsAsNumber(const std::string& text, long& value) {
  int number = 0;
  // Empty text is refused before the conversion, and value is left untouched on refusal, so
  // callers must look at the result first.
  if (text.empty() || CATUnicodeString(text.c_str()).ConvertToNum(&number) != 1) return false;
  value = number;
  return true;
}

// Both messages are collected under the same list number, then shown together as one dialog.
void showList(int list, int first, int second) {
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, list, first);
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, list, second);
  RQ3CAAIHMMessageDialog::showDynamicInformationMessage(list, false);
}

}  // namespace

RQ3CAACmdAddCATShapeFactory::RQ3CAACmdAddCATShapeFactory() { initClassVariables(); }

RQ3CAACmdAddCATShapeFactory::~RQ3CAACmdAddCATShapeFactory() = default;

// There is no early return: each branch falls through to the clean-up below, which has to run even
// when the process could not be set.
HRESULT RQ3CAACmdAddCATShapeFactory::startAddCATShapeProcess(int commandId) {
  EMHOperation op(_CteCLASS_NAME, "startAddCATShapeProcess");
  HRESULT rc = 0;
  unsigned char webClientActive = 0;
  QVManager* web = QVManager::getInstance();
  if (PROCManager::getInstance()->setProcessFromCommand(commandId) < 0) {
    rc = op.fail(kErrCallFailed, "PROCManager::setProcessFromCommand", E_FAIL);
  } else {
    // Without a QVManager the flag keeps its 0 and the command goes on as if no web window were
    // active.
    if (web && FAILED(web->isActiveWindow(webClientActive))) op.fail(kErrCallFailed, "isActiveWindow");
    if (webClientActive) {
      RQ3CAAIHMMessageDialog::showError(0, kMsgWrongSelection);
      rc = E_FAIL;
    } else {
      if (FAILED(initiateProcess())) op.fail(kErrCallFailed, "initiateProcess");
      unsigned char valid = 1;
      CATIProduct* product = nullptr;
      rc = checkSelection(valid, product);
      if (FAILED(rc)) {
        op.fail(kErrCallFailed, "checkSelection");
        // The return code alone decides whether the run stops; valid only steers this journal
        // line.
        if (!valid) journal()->writeMsg("selection is invalid for this command");
      } else {
        rc = askAndAdd(product);
      }
      // The count taken in checkSelection ends here, before the model session is released. After a
      // refusal the pointer is null.
      if (product) product->Release();
    }
  }
  PROCManager::getInstance()->releaseProcess();
  if (SOCKManagerForProgressBar::isInstantiated())
    SOCKManagerForProgressBar::getInstance()->setProgressBarEnable(true);
  releaseModelSession();
  op.end(rc);
  journal()->close();
  return rc;
}

HRESULT RQ3CAACmdAddCATShapeFactory::askAndAdd(CATIProduct* product) {
  // Opened under the caller's name, so what fails here is journalled as part of
  // startAddCATShapeProcess.
  EMHOperation op(_CteCLASS_NAME, "startAddCATShapeProcess", EMHOperation::kUntraced);
  journal()->writeMsg("run addCATShapeCommand...");
  if (_p_socket) _p_socket->addCATShapeCommand();
  EnumResultStatus status;
  TYPVectorCATUnicodeString lines;
  if (FAILED(_tools.getResultInfo(status, lines))) {
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    return op.fail(kErrCallFailed, "getResultInfo", E_FAIL);
  }
  const CATUnicodeString name = lines.size() > 0 ? lines[0] : CATUnicodeString();
  if (status == 1 || name.IsNull()) {
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    return E_FAIL;
  }
  journal()->writeMsg("result_status=%d, catshape_file_name=%s", static_cast<int>(status),
                      name.CastToCharPtr());
  // Joined to the files directory below: a name with a folder, "..", a drive
  // or a share would rename or delete a file elsewhere.
  if (!UTILFile::isPlainFileName(name) ||
      !UTILFile::existingFile(_p_environment->getFilesDirectory() + name)) {
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    return E_FAIL;
  }
  journal()->writeMsg("%s", "run addCATShapeCommand...100%");
  // Only the bare name is passed on; the files directory is joined to it again when the file is
  // renamed.
  const HRESULT rc = addCATShapeShapeRepresentation(product, name);
  if (FAILED(rc)) {
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    op.fail(kErrCallFailed, "addCATShapeShapeRepresentation");
  }
  return rc;
}

// On success product carries one count that the caller must release. On each failure it stays
// null, so the caller has nothing to release.
HRESULT RQ3CAACmdAddCATShapeFactory::checkSelection(unsigned char& valid, CATIProduct*& product) {
  EMHOperation op(_CteCLASS_NAME, "checkSelection");
  valid = 1;
  product = nullptr;
  CATDocument* document = nullptr;
  _tools.getActiveCATDocument(document, 1);
  if (!document) {
    valid = 0;
    return op.fail(kErrCallFailed, "getActiveCATDocument", E_FAIL);
  }
  // It is the active document that must be a CATProduct; the selected product itself may well be a
  // CATPart inside it.
  if (!UTILFile::isACATProduct(document->StorageName())) {
    showList(kListNotUsable, kMsgNotAProduct, kMsgStopped);
    valid = 0;
    return op.end(E_FAIL);
  }
  CATListPtrCATBaseUnknown selected;
  _tools.getSelectedProducts(selected);
  const int count = selected.Size();
  // The list counts from 1. The object is kept only when it is the single one, and the loop below
  // then starts at 2 so as not to release it.
  CATBaseUnknown* object = count == 1 ? selected[1] : nullptr;
  // All but the one kept; with several selected, none is kept.
  for (int i = object ? 2 : 1; i <= count; ++i)
    if (selected[i]) selected[i]->Release();
  if (count != 1) {
    RQ3CAAIHMMessageDialog::showInformation(0, count == 0 ? kMsgNothingSelected : kMsgSeveralSelected);
    valid = 0;
    return op.end(E_FAIL);
  }
  CATIProduct* selection = nullptr;
  HRESULT rc =
      object ? object->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&selection)) : E_FAIL;
  // QueryInterface gave selection a count of its own, so the one from the list can go whether or
  // not the query succeeded.
  if (object) object->Release();
  if (FAILED(rc) || !selection) {
    op.fail(kErrCallFailed, "QueryInterface");
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgWrongSelection);
    valid = 0;
    return op.end(E_FAIL);
  }
  rc = checkProduct(selection, valid);
  if (FAILED(rc)) {
    selection->Release();
    return op.end(rc);
  }
  product = selection;
  return op.end(0);
}

// Puts the refusals in order and changes the session in one case: a part in visualisation mode is
// switched before the remaining checks. A call that fails without settling the question is only
// noted.
HRESULT RQ3CAACmdAddCATShapeFactory::checkProduct(CATIProduct* product, unsigned char& valid) {
  EMHOperation op(_CteCLASS_NAME, "checkSelection", EMHOperation::kUntraced);
  CATDocument* document = nullptr;
  CATUnicodeString fileName;
  if (FAILED(_tools.getDocumentFileName(product, document, fileName))) {
    op.fail(kErrCallFailed, "getDocumentFileName");
    valid = 0;
    return E_FAIL;
  }
  unsigned char reference = 0;
  if (RQ3CAAToolsExportAsReference().isAnExportAsReference(fileName, reference) < 0)
    op.fail(kErrCallFailed, "isAnExportAsReference");
  if (reference) {
    showList(kListNotUsable, kMsgExportAsReference, kMsgStopped);
    return E_FAIL;
  }
  EnumWorkMode mode = WORK_MODE_NONE;
  // Only a CATPart whose mode could be read and is WORK_MODE_VISU is switched. A failed switch
  // ends the command, while a failed activation afterwards is merely journalled.
  if (UTILFile::isACATPart(fileName) && SUCCEEDED(RQ3CAAToolsWorkModeServices::getWorkMode(product, mode)) &&
      mode == WORK_MODE_VISU) {
    if (!_p_switch_manager || FAILED(_p_switch_manager->switchDefault(fileName, product, 1))) {
      op.fail(kErrCallFailed, "switchDefault");
      valid = 0;
      return E_FAIL;
    }
    // Fetched anew, because the document found at the top was looked up before the switch.
    document = nullptr;
    if (SUCCEEDED(_tools.getCATDocument(product, document)) && document &&
        FAILED(APIApplicationFrame::activateInstance(document, product)))
      op.fail(kErrCallFailed, "APIApplicationFrame::activateInstance");
  }
  CATIProduct* parent = nullptr;
  // The parent serves only the test for foreign components; without one that test is skipped and
  // the product is not refused for it.
  if (FAILED(_tools.getParent(product, parent)) || !parent) {
    op.fail(kErrCallFailed, "getParent");
  } else {
    CATDocument* own = nullptr;
    // The file is tested for being foreign only once the product is known to be a component. Both
    // answers are taken before the parent is released.
    const bool foreignComponent = _tools.isAComponent(product, parent, own) && _tools.isAForeignFile(product);
    parent->Release();
    if (foreignComponent) {
      RQ3CAAIHMMessageDialog::showInformation(0, kMsgWrongSelection);
      valid = 0;
      return E_FAIL;
    }
  }
  if (RQ3CAAToolsDummyPart::getInstance()->isADummyPart(fileName)) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, kListDummyPart, kMsgDummyPart,
                                                       fileName.CastToCharPtr());
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListDummyPart, kMsgWrongSelection);
    RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kListDummyPart, false);
    valid = 0;
    return E_FAIL;
  }
  return 0;
}

// Scans the files directory for the highest number in use and adds one. The delivered file already
// lies there and counts as well: delivered as part_4.CATShape for the base "part", with no higher
// number present, it leads to part_5.CATShape.
HRESULT RQ3CAACmdAddCATShapeFactory::createCATShapeFileName(CATIProduct* product, CATUnicodeString& newName) {
  EMHOperation op(_CteCLASS_NAME, "createCATShapeFileName");
  // Emptied first, so a failure never leaves an older name with the caller.
  newName = "";
  CATDocument* document = nullptr;
  CATUnicodeString path, folder, file, baseName;
  if (FAILED(_tools.getDocumentFileName(product, document, path)))
    return op.fail(kErrCallFailed, "getDocumentFileName", E_FAIL);
  if (FAILED(UTILFile::splitPathAndFileName(path, folder, file)))
    return op.fail(kErrCallFailed, "splitPathAndFileName", E_FAIL);
  if (FAILED(UTILFile::getFileNameWithoutExtension(file, baseName)))
    return op.fail(kErrCallFailed, "getFileNameWithoutExtension", E_FAIL);
  // Lower case serves the comparison only; the new name is built from baseName with its own case.
  const std::string base = lower(baseName.CastToCharPtr());
  const CATUnicodeString directory = _p_environment->getFilesDirectory();
  CATDirectory listing;
  if (CATOpenDirectory(directory.CastToCharPtr(), &listing) != CATLibSuccess)
    return op.fail(kErrCallFailed, "CATOpenDirectory", E_FAIL);
  long highest = 0;
  CATDirectoryEntry entry;
  int end = 0;
  // From here to CATCloseDirectory the loop only continues and never returns, so the listing is
  // closed however the names look.
  while (CATReadDirectory(&listing, &entry, &end) == CATLibSuccess && !end) {
    const std::string name = entry.name;
    if (name == "." || name == "..") continue;
    const size_t dot = name.rfind('.'), underscore = name.rfind('_');
    // The number is expected between the last underscore and the last dot: in "part_7.CATShape"
    // these are at 4 and 6, which leaves "7". In "a.b_c" the underscore follows the dot, so the
    // entry is passed over.
    if (dot == std::string::npos || underscore == std::string::npos || underscore > dot) continue;
    journal()->writeMsg("WIN OS");
    if (lower(name.substr(dot + 1)) != lower(kShapeExtension)) continue;
    const std::string before = lower(name.substr(0, underscore));
    long number = 0;
    // The plain case, base and number only. A name such as "part_x.CATShape" gets this far but
    // does not read as a number and leaves highest alone.
    if (before == base) {
      if (readsAsNumber(name.substr(underscore + 1, dot - underscore - 1), number))
        highest = std::max(highest, number);
    } else if (!base.empty()) {
      // Here the number stands between the base and the last underscore. For the base "part" and
      // "part_3_old.CATShape", before is "part_3", from is 5 and underscore is 6, so "3" is read.
      // When the base ends right at the last underscore, as in "mypart_3", from is 7 and
      // underscore 6, and the check below drops the name. An empty base is kept out because find
      // would match it everywhere.
      const size_t at = before.find(base);
      const size_t from = at == std::string::npos ? std::string::npos : at + base.size() + 1;
      if (from != std::string::npos && from <= underscore &&
          readsAsNumber(name.substr(from, underscore - from), number))
        highest = std::max(highest, number);
    }
  }
  if (CATCloseDirectory(&listing) != CATLibSuccess)
    return op.fail(kErrCallFailed, "CATCloseDirectory", E_FAIL);
  // With highest at 7 the base "part" gives part_8.CATShape; with no numbered file it is still 0
  // and gives part_1.CATShape.
  newName = baseName + "_" + CATUnicodeString(std::to_string(highest + 1).c_str()) + "." + kShapeExtension;
  journal()->writeMsg("o_new_file_name = %s", newName.CastToCharPtr());
  return op.end(0);
}

HRESULT RQ3CAACmdAddCATShapeFactory::addCATShapeShapeRepresentation(CATIProduct* product,
                                                                    const CATUnicodeString& fileName) {
  EMHOperation op(_CteCLASS_NAME, "addCATShapeShapeRepresentation");
  RQ3CAAVekSession* session = nullptr;
  if (FAILED(RQ3CAAVekSession::getCATIASessionInstance(session)) || !session)
    return op.fail(kErrCallFailed, "getCATIASessionInstance", 0);
  RQ3CAAToolsIgnoreNodes* ignoreNodes = nullptr;
  session->getIgnoreNodesManager(ignoreNodes);
  if (!ignoreNodes) {
    op.fail(kErrCallFailed, "getIgnoreNodesManager");
  } else {
    unsigned char ignored = 0;
    const long rc =
        ignoreNodes->isAnIgnoreNode(product, fileName, RQ3CAAToolsIgnoreNodes::_CteKIND_INSTANCE, ignored);
    if (rc < 0) {
      journal()->writeMsg("isAnIgnoreNode is failed. Exit.");
      return op.end(static_cast<HRESULT>(rc));
    }
    // An ignored node ends with 0 after its messages, because a failure would make askAndAdd show
    // the stop message a second time. Nothing has been renamed yet at this point.
    if (ignored) {
      RQ3CAAIHMMessageDialog::showInformation(0, kMsgIgnoreNode);
      RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
      return op.end(0);
    }
  }
  CATUnicodeString newName;
  if (FAILED(createCATShapeFileName(product, newName)))
    return op.fail(kErrCallFailed, "createCATShapeFileName", E_FAIL);
  const CATUnicodeString directory = _p_environment->getFilesDirectory();
  const CATUnicodeString delivered = directory + fileName, renamed = directory + newName;
  // Renaming is tried first; copy and delete are the fallback. Once the copy exists, a failed
  // delete is only noted, since the numbered file the product needs is in place.
  if (CATRenameFile(delivered.CastToCharPtr(), renamed.CastToCharPtr()) != CATLibSuccess) {
    op.fail(kErrCallFailed, "CATRenameFile");
    // The delivered file stays where it was unless its copy is there.
    if (FAILED(UTILFile::copyFile(delivered, renamed)))
      return op.fail(kErrCallFailed, "UTILFile::copyFile", E_FAIL);
    if (FAILED(UTILFile::deleteFile(delivered))) op.fail(kErrCallFailed, "UTILFile::deleteFile");
  }
  if (!product->AddShapeRepresentation(kShapeExtension, renamed, ""))
    return op.fail(kErrCallFailed, "AddShapeRepresentation", E_FAIL);
  // The list belongs to this method, which deletes it on both paths; deleting a null pointer does
  // nothing.
  CATListValCATUnicodeString* names = nullptr;
  if (FAILED(product->GetAllShapesNames(names, 1)) || !names || names->Size() == 0) {
    delete names;
    return op.fail(kErrCallFailed, "ListShapeRep", E_FAIL);
  }
  // The last name in the list is taken to be the shape just added. It is copied out before the
  // list is deleted.
  const CATUnicodeString added = (*names)[names->Size()];
  delete names;
  CATIProductInSession* inSession = nullptr;
  if (FAILED(product->QueryInterface(IID_CATIProductInSession, reinterpret_cast<void**>(&inSession))) ||
      !inSession)
    return op.fail(kErrCallFailed, "QueryInterface", E_FAIL);
  // The result is kept so that the interface is released before a failure is returned.
  const HRESULT rc = inSession->SetActiveShapeRep(added, 0);
  inSession->Release();
  if (FAILED(rc)) return op.fail(kErrCallFailed, "SetActiveShapeRep", rc);
  return op.end(0);
}
