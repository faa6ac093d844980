// The shape search's worker: the checks of the document and the selection,
// the part's STL export and the request.
#include "RQ3CAACmdShapeSearchFactory.h"

#include <cstring>

#include "CATCSO.h"
#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATIEditor.h"
#include "CATIIniInteractiveSession.h"
#include "CATIProduct.h"
#include "CATPathElement.h"
#include "CATSession.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "ShapeSearchOperation.h"
#include "UTILFile.h"

using namespace rq3shape;

// Turns the one selected part into an STL file and a search request. startShapeSearchProcess takes
// the steps in a fixed order, document, selection, export, request, and the first that fails
// leaves the result at E_FAIL. isValidSelection puts the part's file into _file_name, which
// createSTLFile and exportEditor read, so the selection has to be checked before the export. The
// export may bring another window forward or open one, and undoes that before it returns.
const CATUnicodeString RQ3CAACmdShapeSearchFactory::_CteCLASS_NAME("RQ3CAACmdShapeSearchFactory::");
const CATUnicodeString RQ3CAACmdShapeSearchFactory::_CteSTL_FILE_NAME("shape_search_tmp.stl");

namespace {

const char* const kAcceptedTypes[] = {"CATPart", "CATProduct", "CATProcess", "CATAnalysis"};

// The user cancelled in the progress window: the result file says so.
bool cancelledByUser() {
  // Without a progress window nobody can have cancelled, so the instance is asked for only when it
  // already exists.
  if (!SOCKManagerForProgressBar::isInstantiated() ||
      !SOCKManagerForProgressBar::getInstance()->isProcessCanceledByUser())
    return false;
  RQ3CAAToolsCommon::createResultFile(_CteRESULT_USER_CANCEL);
  return true;
}

CATDocument* documentOf(CATFrmWindow* window) {
  CATFrmEditor* editor = window ? window->GetEditor() : nullptr;
  return editor ? editor->GetDocument() : nullptr;
}

// The current window again, when another one was brought forward.
void makeCurrent(CATFrmWindow* window) {
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (layout && window && layout->GetCurrentWindow() != window) layout->SetCurrentWindow(window);
}

}  // namespace

RQ3CAACmdShapeSearchFactory::RQ3CAACmdShapeSearchFactory() = default;

RQ3CAACmdShapeSearchFactory::~RQ3CAACmdShapeSearchFactory() = default;

HRESULT RQ3CAACmdShapeSearchFactory::startShapeSearchProcess(long lockId) {
  EMHOperation op(_CteCLASS_NAME, "startShapeSearchProcess");
  // Stays E_FAIL until the request has gone out; execute() reads a failure as the order to close
  // the progress window and unlock.
  HRESULT rc = E_FAIL;
  if (PROCManager::getInstance()->setProcessFromCommand(kCommandId) < 0) {
    op.fail(kErrCallFailed, "PROCManager::setProcessFromCommand");
  } else if (FAILED(initiateProcess())) {
    op.fail(kErrCallFailed, "RQ3CAACmdFactory::initiateProcess");
  } else if (isValidActiveDocument() && isValidSelection() && !cancelledByUser() &&
             SUCCEEDED(createSTLFile())) {
    const CATUnicodeString stl = _p_environment->getTempDirectory() + _CteSTL_FILE_NAME;
    // Asked a second time because the user may cancel while the export runs; the fresh STL is then
    // deleted and no request follows.
    if (cancelledByUser()) {
      UTILFile::deleteFile(stl);
    } else if (!_p_socket) {
      op.fail(kErrNullObject, "p_socket");
    } else {
      journal()->writeMsg("run shapeSearchCommand...");
      _p_socket->shapeSearchCommand(lockId);
      rc = S_OK;
    }
  }
  releaseProcess();
  return op.end(rc);
}

unsigned char RQ3CAACmdShapeSearchFactory::isValidActiveDocument() {
  EMHOperation op(_CteCLASS_NAME, "isValidActiveDocument");
  CATDocument* document = nullptr;
  _tools.getActiveCATDocument(document, 0);
  if (document)
    for (const char* type : kAcceptedTypes)
      if (std::strcmp(document->IsA(), type) == 0) return op.end(1);
  RQ3CAAIHMMessageDialog::showError(0, kMsgWrongDocument);
  return op.end(0);
}

unsigned char RQ3CAACmdShapeSearchFactory::isValidSelection() {
  EMHOperation op(_CteCLASS_NAME, "isValidSelection");
  // Cleared first because an empty name is the sign, further down, that no part was found; a name
  // from an earlier call would pass as valid.
  _file_name = "";
  CATCSO* cso = nullptr;
  _tools.getCSO(cso);
  const int paths = cso ? cso->GetSize() : 0;
  if (paths == 1) {
    // A null path starts the index at -1, so the walk is skipped and the name stays empty. With
    // four elements the index runs 3, 2, 1, 0.
    CATPathElement* path = (*cso)[0];
    // From the leaf towards the root: the first product or part root names the part.
    for (int i = path ? path->GetSize() - 1 : -1; i >= 0; --i) {
      CATBaseUnknown* object = (*path)[i];
      if (!object) continue;
      if (std::strcmp(object->IsA(), "ASMPRODUCT") == 0) {
        CATIProduct* product = nullptr;
        if (SUCCEEDED(object->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&product))) &&
            product) {
          CATDocument* document = nullptr;
          CATUnicodeString file;
          // Three tests in a row: not a component, a file name known, and that file a CATPart. An
          // assembly passes the first two and fails the last, which leaves the name empty.
          if (!_tools.isComponent(product) &&
              SUCCEEDED(_tools.getDocumentFileName(product, document, file)) &&
              UTILFile::isACATPart(file, ""))
            _file_name = file;
          product->Release();
        }
        // Ends the walk even when the product was refused, so a selected sub-assembly is never
        // replaced by a product above it.
        break;
      }
      if (std::strcmp(object->IsA(), "MechanicalPart") == 0) {
        _tools.getDocumentNameFromMechanicalPartRoot(object, _file_name);
        break;
      }
    }
  }
  const bool dummy = !_file_name.IsNull() && RQ3CAAToolsDummyPart::getInstance()->isADummyPart(_file_name);
  if (!_file_name.IsNull() && !dummy) return op.end(1);
  // The walk runs for exactly one path, so with two or more the name is empty and this case must
  // come before the "no part" one.
  if (paths >= 2) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListSelection, kMsgSeveralSelected);
  } else if (dummy) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListSelection, kMsgDummyPart);
  } else {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListSelection, kMsgNoPart);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListSelection, kMsgSelectAPart);
  }
  // Shows the collected lines as one message; without a part, 20068 and 20011 appear together.
  RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kListSelection, false);
  return op.end(0);
}

HRESULT RQ3CAACmdShapeSearchFactory::createSTLFile() {
  EMHOperation op(_CteCLASS_NAME, "createSTLFile");
  CATSession* host = CATSession::GetPtrSession();
  if (!host) return op.fail(kErrCallFailed, "GetPtrSession", E_FAIL);
  CATIIniInteractiveSession* session = nullptr;
  host->QueryInterface(IID_CATIIniInteractiveSession, reinterpret_cast<void**>(&session));
  if (!session) return op.fail(kErrNullObject, "pi_interactive_session", E_FAIL);

  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  // Remembered before exportEditor runs, since that call can change the current window.
  CATFrmWindow* former = layout ? layout->GetCurrentWindow() : nullptr;
  unsigned char opened = 0;
  CATFrmEditor* editor = exportEditor(session, former, opened);
  if (!editor) {
    // The interface obtained by QueryInterface holds a reference, which this early return must
    // give back as the normal end does.
    session->Release();
    return op.end(E_FAIL);
  }
  const CATUnicodeString stl = _p_environment->getTempDirectory() + _CteSTL_FILE_NAME;
  // Removes what an earlier run left, so that a failed SaveAs cannot leave an old part's shape
  // under the name the search uses.
  UTILFile::deleteFile(stl);
  HRESULT rc = session->SaveAs(editor, stl.CastToCharPtr(), "stl");
  if (FAILED(rc)) op.fail(kErrCallFailed, "CATIIniInteractiveSession::SaveAs");
  // Closes only an editor opened for this export, never one the user had. A failed close is
  // reported but does not change the result, which SaveAs alone decides.
  if (opened && FAILED(session->Close(editor))) op.fail(kErrCallFailed, "CATIIniInteractiveSession::Close");
  makeCurrent(former);
  session->Release();
  return op.end(FAILED(rc) ? E_FAIL : S_OK);
}

CATFrmEditor* RQ3CAACmdShapeSearchFactory::exportEditor(CATIIniInteractiveSession* session,
                                                        CATFrmWindow* former, unsigned char& opened) {
  EMHOperation op(_CteCLASS_NAME, "createSTLFile", EMHOperation::kUntraced);
  opened = 0;
  CATDocument* shown = documentOf(former);
  // The current window already shows the part, so its editor serves and no window has to change.
  if (shown && UTILFile::filesAreEqual(shown->StorageName(), _file_name)) {
    if (!former->GetEditor()) op.fail(kErrNullObject, "pi_editor");
    return former->GetEditor();
  }
  CATUnicodeString folder, name;
  UTILFile::splitPathAndFileName(_file_name, folder, name);
  // The window is looked for by file name alone, without the folder.
  if (SUCCEEDED(RQ3CAAToolsCommon::activateWindowInCATIA(name))) {
    CATFrmEditor* current = CATFrmEditor::GetCurrentEditor();
    CATFrmEditor* editor = nullptr;
    if (!current) {
      op.fail(kErrCallFailed, "CATFrmEditor::GetCurrentEditor");
    } else if (CATDocument* document = current->GetDocument()) {
      CATIEditor* documentEditor = nullptr;
      if (SUCCEEDED(document->QueryInterface(IID_CATIEditor, reinterpret_cast<void**>(&documentEditor))) &&
          documentEditor) {
        editor = documentEditor->GetEditor();
        documentEditor->Release();
      }
    }
    if (current && !editor) op.fail(kErrNullObject, "pi_editor");
    // createSTLFile returns at once on a null editor, without restoring the window, so it has to
    // be restored here.
    if (!editor) makeCurrent(former);
    return editor;
  }
  journal()->writeMsg("Cannot activate window %s", name.CastToCharPtr());
  CATFrmEditor* editor = nullptr;
  if (FAILED(session->Open(_file_name.CastToCharPtr(), FALSE, &editor)) || !editor) {
    journal()->writeMsg("Cannot open document %s in its own window", _file_name.CastToCharPtr());
    makeCurrent(former);
    return nullptr;
  }
  // Set only once the open has succeeded; it is what makes createSTLFile close the editor again.
  opened = 1;
  return editor;
}
