// The create-all-spreadsheets worker.
#include "RQ3CAACmdCreateAllSpreadSheetsFactory.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CATDocument.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATIProduct.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "QVManager.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPMapCATUnicodeStringPVoidIterator.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "TYPVectorPVekLink.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "UTILLog.h"
#include "VekDMToXML.h"
#include "VekLink.h"

// Gathers the documents open in the CATIA windows, builds a work space in the session for each and
// lets the run go on only while what they use lies in the import directory.
// startCreateSpreadSheetsProcess frames the run and always releases the process. In between,
// manageSpreadSheet orders the documents and hands them one by one to analyzeWorkspace, which
// checks the session's work spaces through areAllDocumentsInImportDir and isDocumentInImportDir.
// The session collects the results, so "desc.xml" can be written only after the last document, and
// the companion is asked only after the file is written.
const CATUnicodeString RQ3CAACmdCreateAllSpreadSheetsFactory::_CteCLASS_NAME(
    "RQ3CAACmdCreateAllSpreadSheetsFactory::");

namespace {

const int kErrNullObject = 4302;
const int kErrCallFailed = 4303;
// This and kModelProblems travel as HRESULT values but are positive, so FAILED() is false for
// them. Callers have to compare them by value.
const int kOutsideImport = 11156;
const int kModelProblems = 11204;
const int kMsgProblemsFound = 11106;
const int kMsgUnsupportedType = 11104;

JNLManager* journal() { return JNLManager::getInstance(); }

// Without a progress bar there is nothing to cancel from, so the answer is false.
bool cancelledByUser() {
  return SOCKManagerForProgressBar::isInstantiated() &&
         SOCKManagerForProgressBar::getInstance()->isProcessCanceledByUser();
}

// The path as one text: "/" written "\", "." and ".." folded, no trailing
// separator; a path that is not absolute is taken below the current folder.
std::string normalPath(const CATUnicodeString& path) {
  // A null text becomes an empty one, and an empty one stays empty: it is not placed below the
  // current folder. For example "C:/imp/./a/../b/" comes out as "C:\imp\b".
  std::string text = path.CastToCharPtr() ? path.CastToCharPtr() : "";
  for (char& c : text)
    if (c == '/') c = '\\';
  const bool unc = text.compare(0, 2, "\\\\") == 0;
  const bool drive = text.size() >= 2 && text[1] == ':';
  const bool rooted = unc || drive || (!text.empty() && text[0] == '\\');
  if (!rooted && !text.empty()) {
    std::error_code error;
    // The error_code form does not throw; on failure it yields an empty path, and the text is then
    // rooted at "\".
    std::string here = std::filesystem::current_path(error).string();
    for (char& c : here)
      if (c == '/') c = '\\';
    text = here + "\\" + text;
  }
  // The root ("C:", "\\server\share" or "") and the folders below it.
  std::string root;
  size_t at = 0;
  // Server and share together form the root, so ".." cannot climb out of the share:
  // "\\srv\data\..\x" gives "\\srv\data\x". With no separator after the share, the whole text is
  // the root.
  if (unc) {
    const size_t server = text.find('\\', 2);
    const size_t share = server == std::string::npos ? std::string::npos : text.find('\\', server + 1);
    at = share == std::string::npos ? text.size() : share;
    root = text.substr(0, at);
  } else if (text.size() >= 2 && text[1] == ':') {
    root = text.substr(0, 2);
    at = 2;
  }
  std::vector<std::string> parts;
  while (at < text.size()) {
    size_t next = text.find('\\', at);
    if (next == std::string::npos) next = text.size();
    const std::string part = text.substr(at, next - at);
    if (part == "..") {
      // A ".." with no folder left to remove is dropped, which keeps the result at or below the
      // root.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    // For the last part, next is the text's size, so this steps past the end and stops the loop.
    at = next + 1;
  }
  std::string out = root;
  for (const std::string& part : parts) out += "\\" + part;
  return out;
}

// Only the letters a to z are folded, independent of the locale; accented letters must match
// exactly.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The file with its logical folder names and mapped drive resolved.
CATUnicodeString physical(const CATUnicodeString& path, ENVManager* environment) {
  // The logical folder name goes first, because what it resolves to may itself lie on a mapped
  // drive. A step that fails or returns nothing leaves the path as it was, so the caller gets a
  // path in every case.
  CATUnicodeString resolved = path;
  if (environment && environment->getCATIAIsUsingDLName()) {
    CATUnicodeString out;
    if (FAILED(UTILDLName::getPhysicalPathFromDLName(path, out)))
      journal()->writeMsg("ERROR : getPhysicalPathFromDLName is failed.");
    else if (!out.IsNull())
      resolved = out;
  }
  CATUnicodeString share;
  if (SUCCEEDED(UTILFile::getRealPathFromMappedDrive(resolved, share)) && !share.IsNull()) resolved = share;
  return resolved;
}

bool isDrawing(const CATUnicodeString& name) { return UTILFile::isACATDrawing(name); }

}  // namespace

RQ3CAACmdCreateAllSpreadSheetsFactory::RQ3CAACmdCreateAllSpreadSheetsFactory() = default;

RQ3CAACmdCreateAllSpreadSheetsFactory::~RQ3CAACmdCreateAllSpreadSheetsFactory() = default;

HRESULT RQ3CAACmdCreateAllSpreadSheetsFactory::initClassVariables() { return S_OK; }

HRESULT RQ3CAACmdCreateAllSpreadSheetsFactory::startCreateSpreadSheetsProcess(int commandId) {
  EMHOperation op(_CteCLASS_NAME, "startCreateSpreadSheetsProcess");
  PROCManager* process = PROCManager::getInstance();
  // When the command identifier is refused, nothing is run, but the release below still takes
  // place and the failure is returned.
  HRESULT rc = process->setProcessFromCommand(commandId);
  if (FAILED(rc)) {
    op.fail(kErrCallFailed, "PROCManager::setProcessFromCommand");
  } else {
    // A failure here or in initiateProcess is reported without ending the run; the result comes
    // from manageSpreadSheet alone.
    if (!_p_environment || FAILED(_p_environment->getGhostLinksCheckOption()))
      op.fail(kErrCallFailed, "ENVManager::getGhostLinksCheckVarEnv");
    if (FAILED(initiateProcess())) op.fail(kErrCallFailed, "initiateProcess");
    rc = manageSpreadSheet();
    // Not reached for kModelProblems: it is positive and passes to the caller as it stands.
    if (FAILED(rc)) op.fail(kErrCallFailed, "manageSpreadSheet");
  }
  releaseProcess();
  // The bar is enabled again on success and failure alike.
  if (SOCKManagerForProgressBar::isInstantiated())
    SOCKManagerForProgressBar::getInstance()->setProgressBarEnable(true);
  return op.end(rc);
}

HRESULT RQ3CAACmdCreateAllSpreadSheetsFactory::manageSpreadSheet() {
  EMHOperation op(_CteCLASS_NAME, "manageSpreadSheet");
  RQ3CAACmdSaveUtility* utility = RQ3CAACmdSaveUtility::getInstance();
  // Each return below goes through finish, which destroys the save utility's single instance; a
  // plain return would leave it alive for the next run.
  auto finish = [&](HRESULT rc) {
    RQ3CAACmdSaveUtility::kill();
    return op.end(rc);
  };
  // Writes the result file as soon as a cancel is seen, then leaves the return value to the
  // caller. It is asked again before each window, before each document and before the request, so
  // a long run reacts between steps.
  auto userCancel = [&]() {
    if (!cancelledByUser()) return false;
    RQ3CAAToolsCommon::createResultFile(":user_cancel");
    return true;
  };
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!utility || !layout || !_p_session) {
    op.fail(kErrCallFailed, "CATFrmLayout::GetCurrentLayout");
    return finish(E_FAIL);
  }
  if (userCancel()) return finish(S_OK);
  if (SOCKManagerForProgressBar::isInstantiated())
    SOCKManagerForProgressBar::getInstance()->sendMessageToProgressBar(0, 300, 0, "1");

  // The windows' documents, those that are not drawings before the drawings.
  std::vector<CATDocument*> documents;
  QVManager* web = QVManager::getInstance();
  CATListPtrCATFrmWindow windows = layout->GetWindowList();
  // CATIA lists count from 1, hence the bounds.
  for (int i = 1; i <= windows.Size(); ++i) {
    if (userCancel()) return finish(S_OK);
    unsigned char isWeb = 0;
    if (web && SUCCEEDED(web->isAnQVWindow(windows[i], isWeb)) && isWeb) continue;
    CATDocument* document = nullptr;
    if (FAILED(RQ3CAAToolsCommon::getDocumentFromWindow(windows[i], document)) || !document) continue;
    bool known = false;
    // Several windows can show one document; a second work space for it is avoided here.
    for (CATDocument* d : documents) known = known || d == document;
    if (known) continue;
    // Inserting at the front reverses the window order of the documents that are not drawings.
    // Windows A.CATPart, B.CATDrawing, C.CATProduct give C, A, B. The first entry becomes the
    // current work space, so a drawing is current only when nothing but drawings is open.
    if (isDrawing(document->StorageName()))
      documents.push_back(document);
    else
      documents.insert(documents.begin(), document);
  }

  HRESULT rc = S_OK;
  for (size_t i = 0; i < documents.size(); ++i) {
    if (userCancel()) return finish(S_OK);
    rc = analyzeWorkspace(documents[i], i == 0);
    // This test must stand apart from FAILED() below, which would let the positive 11156 through.
    // The caller receives E_FAIL for it, not the number.
    if (rc == kOutsideImport || PROCManager::getInstance()->get_stop_process()) return finish(E_FAIL);
    // Other failures, an unsupported file type for instance, cost only that document: they are
    // logged and rc is cleared so that they do not become the result of the run.
    if (FAILED(rc)) {
      journal()->writeMsg("Failure on analyzeWorkspace for workspace %s",
                          documents[i]->StorageName().CastToCharPtr());
      rc = S_OK;
    }
  }

  // The problems are looked for after all documents have been analysed, so one message can cover
  // them all, and before "desc.xml" is written.
  if (RQ3CAAIHMMessageDialog::hasDynamicMessage(kModelProblems)) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kModelProblems, kMsgProblemsFound);
    RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kModelProblems, false);
    return finish(kModelProblems);
  }
  TYPVectorPRQ3CAAVekWorkSpace* ordered = nullptr;
  // Neither a missing order nor a failed manageMMLAssy ends the run; both are only logged.
  if (FAILED(_p_session->getOrderedWorkSpaces(ordered, 1)) || !ordered) {
    journal()->writeMsg("Failure to getOrderedWorkSpaces\n");
  } else if (FAILED(utility->manageMMLAssy(ordered))) {
    journal()->writeMsg("Failure to manageMMLAssy\n");
    rc = S_OK;
  }
  // The list belongs to this method, on the failure paths too; deleting a null pointer does
  // nothing.
  delete ordered;
  journal()->writeMsg("create desc phase 1...");
  {
    // The inner block ends the writer's life before the companion is asked to work from the
    // description.
    VekDMToXML writer((_p_environment->getTempDirectory() + "desc.xml").CastToCharPtr());
    writer.execute(_p_session);
    if (!writer.isWritten()) {
      op.fail(kErrCallFailed, "VekDMToXML::execute");
      return finish(E_FAIL);
    }
  }
  journal()->writeMsg("create desc phase 1...100%%");
  // The last point at which a cancel counts: "desc.xml" exists by now, but no request has gone
  // out.
  if (userCancel()) return finish(rc);
  journal()->writeMsg("Call CreateAllSprdSheetCommand...");
  SOCKManager* client = companionClient();
  if (!client) {
    op.fail(kErrNullObject, "p_socket");
    return finish(E_FAIL);
  }
  client->createAllSpreadSheets();
  journal()->writeMsg("Call CreateAllSprdSheetCommand...100%%");
  return finish(rc);
}

// Returns S_OK, E_FAIL or kOutsideImport; the caller treats only the last as a reason to stop
// everything. A failed creation is reported at once but returned only after the check, when ws is
// found null.
HRESULT RQ3CAACmdCreateAllSpreadSheetsFactory::analyzeWorkspace(CATDocument* document, bool current) {
  EMHOperation op(_CteCLASS_NAME, "analyzeWorkspace");
  if (!document || !_p_session) return op.fail(kErrNullObject, "p_document", E_FAIL);
  const CATUnicodeString name = document->StorageName();
  const CATUnicodeString extension = UTILFile::getExtension(name);
  journal()->writeMsg("document extension = %s", extension.CastToCharPtr());

  RQ3CAAVekWorkSpace* ws = nullptr;
  bool checkOwn = false;
  if (UTILFile::isACATPart(name) || UTILFile::isACATDrawing(name) || UTILFile::isACATAnalysis(name) ||
      UTILFile::isACATProcess(name) || UTILFile::isACatalog(name)) {
    CATListValCATUnicodeString none;
    if (FAILED(_p_session->createNonAssemblyWorkSpace(document, ws, 0, 0, none)))
      op.fail(kErrCallFailed, "createNonAssemblyWorkSpace");
  } else if (UTILFile::isACATProduct(name)) {
    CATIProduct* root = nullptr;
    if (FAILED(_tools.getActiveCATIProduct(document, root)) || !root)
      return op.fail(kErrNullObject, "pi_active_catiproduct", E_FAIL);
    if (FAILED(_p_session->createAssemblyWorkSpace(root, ws, 0, 0)))
      op.fail(kErrCallFailed, "createAssemblyWorkSpace");
    // Gives back the reference obtained from getActiveCATIProduct, whether or not the work space
    // was made.
    root->Release();
    checkOwn = true;
  } else {
    RQ3CAAIHMMessageDialog::showError(1, kMsgUnsupportedType, extension.CastToCharPtr());
    return op.end(E_FAIL);
  }

  // Every work space of the session (this new one only for a product).
  if (TYPMapCATUnicodeStringPVoid* workSpaces = _p_session->getWorkSpaces()) {
    // The work spaces are gathered first, so the session's map is not being iterated while the
    // checks run.
    std::vector<RQ3CAAVekWorkSpace*> toCheck;
    for (TYPMapCATUnicodeStringPVoidIterator it = workSpaces->beginIterator(); !it.end(); it.next()) {
      // The map stores untyped pointers; the cast goes through VekWorkSpace before stepping down
      // to the derived class, so that the address is adjusted correctly.
      auto* other = static_cast<RQ3CAAVekWorkSpace*>(static_cast<VekWorkSpace*>(it.getObject()));
      if (other && (other != ws || checkOwn)) toCheck.push_back(other);
    }
    for (RQ3CAAVekWorkSpace* other : toCheck) {
      bool inside = true;
      // A check that could not be made counts as a plain failure, not as an outside document:
      // allInside has no meaning then.
      if (FAILED(areAllDocumentsInImportDir(other, inside))) {
        op.fail(kErrCallFailed, "areAllDocumentsInImportDir");
        return op.end(E_FAIL);
      }
      if (!inside) {
        RQ3CAAIHMMessageDialog::showError(0, kOutsideImport);
        return op.end(kOutsideImport);
      }
    }
  }
  // Null here means that the creation above failed; the error was reported there already.
  if (!ws) return op.fail(kErrNullObject, "p_active_wsp", E_FAIL);
  ws->setCurrentWorkspace(current ? 1 : 0);
  return op.end(S_OK);
}

// The answer is in allInside, and S_OK says only that the check was made. Since allInside starts
// as true, even for a null work space, the return value has to be read first. Nothing stops at the
// first miss: the documents are walked to the end so that the log lists the missing files
// together.
HRESULT RQ3CAACmdCreateAllSpreadSheetsFactory::areAllDocumentsInImportDir(RQ3CAAVekWorkSpace* workspace,
                                                                          bool& allInside) {
  EMHOperation op(_CteCLASS_NAME, "areAllDocumentsInImportDir");
  allInside = true;
  if (!workspace) return op.fail(kErrNullObject, "p_workspace", E_FAIL);
  CATUnicodeString importDirectory = _p_environment->getImportPath();
  CATUnicodeString share;
  // The documents' paths are resolved the same way. Left as "Z:\imp", the directory would never be
  // a prefix of "\\srv\data\imp\a.CATPart".
  if (SUCCEEDED(UTILFile::getRealPathFromMappedDrive(importDirectory, share)) && !share.IsNull())
    importDirectory = share;

  TYPVectorPRQ3CAAVekDocument* documents = nullptr;
  if (FAILED(workspace->getAllWorkSpaceDocuments(documents)) || !documents) {
    delete documents;
    return op.fail(kErrCallFailed, "getAllWorkSpaceDocuments", E_FAIL);
  }
  std::vector<CATUnicodeString> missingDocuments, missingShapes;
  auto test = [&](const CATUnicodeString& path, std::vector<CATUnicodeString>& missing) {
    bool inside = false;
    isDocumentInImportDir(path, importDirectory, inside);
    if (!inside) missing.push_back(path);
    return inside;
  };
  // Shapes are tested by their file name, which holds no folder: each counts
  // as missing and the configured missing-shape action decides.
  auto testShapes = [&](TYPVectorPVekLink* links, const char* noLink, const char* noDocument) {
    // Takes over the list and deletes it, so callers must not touch it afterwards; a null list is
    // accepted.
    if (!links) return;
    for (int k = 0; k < links->size(); ++k) {
      VekLink* link = (*links)[k];
      if (!link) {
        journal()->writeMsg("%s", noLink);
        continue;
      }
      auto* shape = static_cast<RQ3CAAVekDocument*>(static_cast<VekDocument*>(link->get_Secondary()));
      CATUnicodeString name;
      if (!shape || FAILED(shape->getFileName(name))) {
        journal()->writeMsg("%s", noDocument);
        continue;
      }
      test(name, missingShapes);
    }
    delete links;
  };

  for (int i = 0; i < documents->size(); ++i) {
    RQ3CAAVekDocument* document = (*documents)[i];
    if (!document) {
      op.fail(kErrNullObject, "p_current_doc");
      continue;
    }
    unsigned char broken = 0;
    document->isABrokenIcon(broken);
    // A document with a broken icon is passed over altogether: it is neither tested nor listed as
    // missing.
    if (broken) continue;
    CATUnicodeString path;
    document->getFullPathName(path);
    // An outside document already settles the answer, so its secondary parts and shapes are not
    // looked at and do not appear in the log on its account.
    if (!test(path, missingDocuments)) continue;
    if (!UTILFile::isACATProduct(path) && !UTILFile::isACATPart(path)) continue;

    // Its secondary parts.
    if (TYPVectorPVekLink* links = document->getGRMDocumentLinks("CATIA_secondary_Link_type")) {
      for (int k = 0; k < links->size(); ++k) {
        VekLink* link = (*links)[k];
        if (!link) {
          journal()->writeMsg("Cannot retrieve SP document's GRM link. Loop on next SP document");
          continue;
        }
        // The list can hold links in which this document is the secondary; only those that start
        // from it lead to its own secondary parts.
        if (link->get_Primary() != document) continue;
        auto* secondary = static_cast<RQ3CAAVekDocument*>(static_cast<VekDocument*>(link->get_Secondary()));
        CATUnicodeString secondaryPath;
        if (!secondary || FAILED(secondary->getFullPathName(secondaryPath))) {
          journal()->writeMsg("Cannot retrieve SP document. Loop on next SP document");
          continue;
        }
        test(secondaryPath, missingDocuments);
      }
      delete links;
    }
    // Its alternate shapes and its components' shapes.
    testShapes(document->getLinkedAlternateShapeRepresentations(),
               "Cannot retrieve SR document's GRM link. Loop on next SR document",
               "Cannot retrieve SR document. Loop on next SR document");
    TYPVectorPRQ3CAAVekAbsoluteOccurrence* components = nullptr;
    document->getCATIAComponents(components);
    if (!components || components->size() == 0)
      journal()->writeMsg("No components linked to current workspace");
    for (int k = 0; components && k < components->size(); ++k) {
      RQ3CAAVekAbsoluteOccurrence* component = (*components)[k];
      if (!component) {
        op.fail(kErrNullObject, "p_component");
        continue;
      }
      TYPVectorPVekLink* links = component->getLinkedComponentShapeRepresentations();
      // This has to come before testShapes, which deletes the list.
      if ((!links || links->size() == 0) && RQ3CAADebugOptions::getDebugModeValue())
        journal()->writeMsg("p_list_comp_links is empty");
      testShapes(links, "Cannot retrieve SR document's GRM link. Loop on next SR document",
                 "Cannot retrieve SR document. Loop on next SR document");
    }
    delete components;
  }
  delete documents;

  // One missing document decides against the import whatever the settings say. The setting is
  // consulted only when shapes alone are missing.
  if (!missingDocuments.empty())
    allInside = false;
  else if (!missingShapes.empty())
    allInside = _p_environment->isIgnoreImportMissingShape() != 0;
  // The list is logged even when missing shapes are tolerated; the "CONTINUE" line then tells that
  // the run went on.
  if (!missingDocuments.empty() || !missingShapes.empty()) {
    // The plain lines are written only into an open log.
    UTILLog::openLogFile();
    UTILLog::writeInLogFile("List of missing files:");
    for (const CATUnicodeString& shape : missingShapes) UTILLog::writeInLogFile(shape);
    for (const CATUnicodeString& document : missingDocuments) UTILLog::writeInLogFile(document, 2);
    if (allInside) UTILLog::writeInLogFile("CONTINUE process.");
    UTILLog::closeLogFile();
  }
  return op.end(S_OK);
}

HRESULT RQ3CAACmdCreateAllSpreadSheetsFactory::isDocumentInImportDir(CATUnicodeString path,
                                                                     CATUnicodeString importDirectory,
                                                                     bool& inside) {
  EMHOperation op(_CteCLASS_NAME, "isDocumentInImportDir");
  journal()->writeMsg("is Document %s in Import Directory?", path.CastToCharPtr());
  // A prefix ending at a separator: a folder that merely holds the import
  // directory's name somewhere in its path is not inside it.
  const std::string file = upper(normalPath(physical(path, _p_environment)));
  // Only the path goes through physical(). The directory is merely normalized here, so a caller
  // has to resolve its mapped drive beforehand.
  const std::string folder = upper(normalPath(importDirectory));
  // With the folder "C:\IMP", "C:\IMP\A.CATPART" is inside; "C:\IMP2\A.CATPART" is not, as the
  // character after the prefix is "2". The directory itself is not inside either, being no longer
  // than the prefix, and an empty import directory contains nothing.
  inside = !folder.empty() && file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0 &&
           (file[folder.size()] == '\\' || folder.back() == '\\');
  if (!inside) journal()->writeMsg("Document %s is not in Import Directory", path.CastToCharPtr());
  // The method returns S_OK for either answer; callers read inside.
  return op.end(S_OK);
}
