// The scripting object's methods of the CATIA session: the documents it holds,
// the selection, CATIA's windows and the handles the companion needs, the web
// client, the catalog browser and the documents a catalog points to, and the
// script objects one script keeps for a later one.
#include <algorithm>

#include "APIDialog.h"
#include "CATDocument.h"
#include "CATIABase.h"
#include "CATIADocument.h"
#include "CATICatalogChapter.h"
#include "CATICatalogChapterFactory.h"
#include "CATIContainer.h"
#include "CATILinkableObject.h"
#include "CATIProduct.h"
#include "CATInit.h"
#include "CatalogBrowserManager.h"
#include "ENVCATIASession.h"
#include "JNLManager.h"
#include "PITManager.h"
#include "QVManager.h"
#include "RQ3CAACATScriptOperation.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAUtilsOSWindows.h"
#include "RQ3ECAACATScriptFactory.h"
#include "WinFormat.h"
#include "WinUser.h"

using Op = RQ3CAACATScriptOperation;

namespace {

// A window handle as the companion reads it back: "%p" of the platform.
CATUnicodeString handleText(const void* handle) { return CATUnicodeString(win::pointerText(handle).c_str()); }

// The document's automation object (counted); null after the report 10008 with the name.
CATIADocument* automationOf(const Op& op, CATDocument* document, const char* name) {
  void* p = nullptr;
  // A null document, a failed query and a query without a pointer end in the same report. On
  // success the caller owns the count, which the methods below pass on to the script.
  if (!document || FAILED(document->QueryInterface(IID_CATIADocument, &p)) || !p) {
    op.fail(Op::kNullObject, name);
    return nullptr;
  }
  return static_cast<CATIADocument*>(p);
}

// The documents as the script's array and count; the code of the last
// document's query for its automation object, `rc` when there is none.
HRESULT documentsOut(const CATListPtrCATDocument& documents, CATSafeArrayVariant*& oDocuments, short& oCount,
                     HRESULT rc) {
  // With no documents the code passed in is returned and the outputs keep the null and 0 their
  // callers set beforehand.
  if (documents.Size() == 0) return rc;
  Op::setDocuments(oDocuments, documents);
  // The count is a short, so it is capped: 40000 documents would be announced as 32767, while the
  // array is built from the full list.
  oCount = static_cast<short>(std::min(documents.Size(), 32767));
  void* p = nullptr;
  CATDocument* last = documents[documents.Size()];
  rc = last ? last->QueryInterface(IID_CATIADocument, &p) : E_FAIL;
  // The query serves just to get a code, so the pointer is given back at once; the array was
  // filled separately.
  if (p) static_cast<CATIADocument*>(p)->Release();
  return rc;
}

// The document a selected object stands for: itself, a product's reference
// document, or the document the object belongs to.
CATDocument* documentOfSelection(RQ3CAAToolsCommon& tools, CATBaseUnknown* object) {
  // The order matters: a document is taken as it is before its interfaces are asked for, and a
  // product is resolved before the linkable interface is tried. The document is handed back
  // without a count for the caller, who must not release it.
  if (CATDocument* document = dynamic_cast<CATDocument*>(object)) return document;
  CATDocument* document = nullptr;
  void* p = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_CATIProduct, &p)) && p) {
    CATIProduct* product = static_cast<CATIProduct*>(p);
    if (FAILED(tools.getCATDocument(product, document))) document = nullptr;
    product->Release();
    // A product ends the search here even if its document could not be found, so it does not fall
    // through to the document it is stored in.
    return document;
  }
  p = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_CATILinkableObject, &p)) && p) {
    CATILinkableObject* linkable = static_cast<CATILinkableObject*>(p);
    document = linkable->GetDocument();
    // The interface pointers from the queries are counted and given back on both branches; the
    // document is kept only as a plain pointer.
    linkable->Release();
  }
  return document;
}

}  // namespace

// ---- Documents in session -----------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::getDocumentsInSession(CATSafeArrayVariant*& oDocuments,
                                                       const CATBSTR& iDocumentType, short& oCount) {
  Op op("getDocumentsInSession", Op::kJournalled | EMHOperation::kNoResult);
  // Set before the search, so the script finds no array and a count of 0 if the search fails or
  // finds nothing.
  oDocuments = nullptr;
  oCount = 0;
  RQ3CAAToolsCommon tools;
  CATListPtrCATDocument documents;
  const HRESULT rc = op.checked(tools.getDocumentsInSession(documents, Op::text(iDocumentType)),
                                "RQ3CAAToolsCommon::getDocumentsInSession(...)");
  // The report has already been made by op.checked, which hands the same code back; here it just
  // ends the method.
  if (FAILED(rc)) return rc;
  return documentsOut(documents, oDocuments, oCount, rc);
}

HRESULT RQ3ECAACATScriptFactory::getAllRootDocuments(const CATBSTR& iName, CAT_VARIANT_BOOL iFlag,
                                                     CATSafeArrayVariant*& oDocuments, short& oCount) {
  Op op("getAllRootDocuments", Op::kJournalled | EMHOperation::kNoResult);
  oDocuments = nullptr;
  oCount = 0;
  RQ3CAAToolsCommon tools;
  CATListPtrCATDocument documents;
  // Same path as getDocumentsInSession with the root documents as source. The script's boolean is
  // turned into 1 or 0 for the tool, since the true value of an automation boolean is -1.
  const HRESULT rc =
      op.checked(tools.getAllRootDocuments(Op::text(iName), documents, Op::flag(iFlag) ? 1 : 0),
                 "RQ3CAAToolsCommon::getAllRootDocuments(...)");
  if (FAILED(rc)) return rc;
  return documentsOut(documents, oDocuments, oCount, rc);
}

HRESULT RQ3ECAACATScriptFactory::getDocumentInSessionByFullName(const CATBSTR& iFullName,
                                                                CATIADocument*& oDocument) {
  Op op("getDocumentInSessionByFullName");
  oDocument = nullptr;
  RQ3CAAToolsCommon tools;
  CATListPtrCATDocument documents;
  // The full name goes to the search for root documents as its filter, and the first match is
  // taken. Lists count from 1, so that is place 1.
  const HRESULT rc = tools.getAllRootDocuments(Op::text(iFullName), documents, 0);
  if (FAILED(rc) || documents.Size() == 0 || !documents[1]) {
    JNLManager::getInstance()->writeMsg("%s : op_document is NULL.", op.context().CastToCharPtr());
    // A search that succeeds without a match has no failure code of its own, so E_FAIL tells the
    // script that the document is not there.
    return FAILED(rc) ? rc : E_FAIL;
  }
  void* p = nullptr;
  const HRESULT query = documents[1]->QueryInterface(IID_CATIADocument, &p);
  // The count from the query passes to the script together with the pointer. If the query fails,
  // oDocument stays null and the query's code is returned.
  if (SUCCEEDED(query)) oDocument = static_cast<CATIADocument*>(p);
  return query;
}

HRESULT RQ3ECAACATScriptFactory::getDocumentInSessionAndCache(const CATBSTR& iDocumentFile,
                                                              CATIADocument*& oDocument,
                                                              CAT_VARIANT_BOOL& oFound) {
  Op op("getDocumentInSessionAndCache", Op::kJournalled | EMHOperation::kNoResult);
  oDocument = nullptr;
  oFound = Op::flagOut(false);
  RQ3CAAToolsCommon tools;
  CATDocument* document = nullptr;
  unsigned char found = 0;
  const HRESULT rc = op.checked(tools.getDocumentInSessionAndCache(Op::text(iDocumentFile), document, found),
                                "RQ3CAAToolsCommon::getDocumentInSessionAndCache(...)");
  if (FAILED(rc)) return rc;
  oFound = Op::flagOut(found != 0);
  // The flag and the document are separate answers. When the tool reports a find without a
  // document, the script gets true, a null document and a success code, so it must test the object
  // before using it.
  if (found && document) {
    oDocument = automationOf(op, document, "p_doc_in_session");
    // The find itself stands: oFound remains true although no automation object could be given.
    if (!oDocument) return E_FAIL;
  }
  return rc;
}

// Goes from the selected object to its document, checks that this one is allowed for RLD and hands
// out its automation object.
HRESULT RQ3ECAACATScriptFactory::getSelectedDocumentForRLD(CATIADocument*& oDocument) {
  Op op("getSelectedDocumentForRLD");
  oDocument = nullptr;
  RQ3CAAToolsCommon tools;
  CATBaseUnknown* object = nullptr;
  const HRESULT rc = op.checked(tools.getSelectedObjectFromPathElement(object),
                                "RQ3CAAToolsCommon::getSelectedObjectFromPathElement(...)");
  if (FAILED(rc)) return rc;
  CATDocument* document = object ? documentOfSelection(tools, object) : nullptr;
  if (!op.derived(document, "p_selected_document")) return E_FAIL;
  // A document that is not valid for this use is no error: the script gets S_OK with a null
  // document. A selection without a document was already answered with E_FAIL above.
  if (!tools.isValidDocForRLD(document)) return S_OK;
  oDocument = automationOf(op, document, "p_doc_selected");
  return oDocument ? S_OK : E_FAIL;
}

HRESULT RQ3ECAACATScriptFactory::isToStopCommand(CATIADocument* iDocument, CAT_VARIANT_BOOL& oStop) {
  Op op("isToStopCommand");
  // Stopping is the default, so a script that ignores the return code after a failure stops rather
  // than goes on.
  oStop = Op::flagOut(true);
  CATDocument* document = Op::document(iDocument);
  if (!iDocument) return E_FAIL;
  RQ3CAAToolsCommon tools;
  CATListPtrCATDocument roots;
  if (FAILED(tools.getAllRootDocuments(CATUnicodeString(), roots, 0))) return E_FAIL;
  bool stop = true;
  // The command goes on in one case: the document is not among the roots and at least one root is
  // a drawing. With a drawing and a product as roots, a part below the product gives false, the
  // product itself gives true. Without roots the answer is true as well. Locate gives 0 for a
  // document that is not in the list.
  if (roots.Size() > 0 && !roots.Locate(document)) {
    for (int i = 1; i <= roots.Size(); ++i)
      if (roots[i] && CATUnicodeString(roots[i]->IsA()) == "CATDrawing") stop = false;
  }
  oStop = Op::flagOut(stop);
  JNLManager::getInstance()->writeMsg("o_is_to_stop_command = %d", stop ? 1 : 0);
  return S_OK;
}

// ---- Windows -----------------------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::activateWindowInCATIA(const CATBSTR& iDocumentFile) {
  // The window methods here that merely hand on a call have no operation around them, so the
  // tool's code is all a script gets.
  return RQ3CAAToolsCommon::activateWindowInCATIA(Op::text(iDocumentFile));
}

HRESULT RQ3ECAACATScriptFactory::centerGraphOnSelection() {
  return RQ3CAAToolsCommon::centerGraphOnSelection();
}

HRESULT RQ3ECAACATScriptFactory::isADocumentWindowOpened(CAT_VARIANT_BOOL& oOpened) {
  oOpened = Op::flagOut(true);
  RQ3CAAToolsCommon tools;
  oOpened = Op::flagOut(tools.isADocumentWindowOpened() != 0);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::desktopIsActiveWindow(CAT_VARIANT_BOOL& oActive) {
  oActive = Op::flagOut(false);
  RQ3CAAToolsCommon tools;
  unsigned char desktop = 0;
  const HRESULT rc = tools.desktopIsActiveWindow(desktop);
  // The tool's flag goes out also with a failure code; it starts at 0, so an untouched flag reads
  // as false.
  oActive = Op::flagOut(desktop != 0);
  return rc;
}

HRESULT RQ3ECAACATScriptFactory::isProductListSelected(CAT_VARIANT_BOOL& oSelected) {
  RQ3CAAToolsCommon tools;
  // The test goes by the type name of the selected element in the process document, and its result
  // is the whole answer; the return code is S_OK either way.
  oSelected = Op::flagOut(tools.isElementSelectedInProcessDocument("CATProductListPPR") != 0);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getCATIAWindowProperties(CATBSTR& oMonitor, CATLONG& oX, CATLONG& oY,
                                                          CATLONG& oWidth, CATLONG& oHeight) {
  Op op("getCATIAWindowProperties");
  oX = oY = oWidth = oHeight = 0;
  HMONITOR monitor = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  if (FAILED(APIDialog::getCATIAWindowProperties(monitor, x, y, width, height))) {
    op.fail(Op::kCallFailed, "getCATIAWindowProperties");
    // A failed call still gives the script a text in handle form, the one of a null handle,
    // together with zeros for position and size. As S_OK is returned, that null handle is what
    // tells the script about the failure.
    Op::setText(oMonitor, handleText(nullptr));
    return S_OK;
  }
  Op::setText(oMonitor, handleText(monitor));
  // The dialog service works on int, the script on CATLONG, so the values pass through locals and
  // reach the outputs only after success.
  oX = x;
  oY = y;
  oWidth = width;
  oHeight = height;
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::bringCATIAToFront() {
  HWND window = nullptr;
  if (FAILED(RQ3CAAUtilsOSWindows::getApplicationHandle(window)) || !window) return E_FAIL;
  // A minimised window is restored first, so that it is not brought to the front while it is still
  // an icon.
  if (IsIconic(window)) RQ3CAAUtilsOSWindows::restoreWindow(window);
  return RQ3CAAUtilsOSWindows::toFront(window);
}

// ---- Handles for the companion ---------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::getPowerInputHandle(CATBSTR& oHandle) {
  Op op("getPowerInputHandle");
  HWND field = nullptr;
  if (FAILED(RQ3CAAUtilsOSWindows::getPowerInputHandle(field)) || !field) {
    op.fail(Op::kCallFailed, "getPowerInputHandle");
    // A failed call may have left something in the variable. Setting it to null keeps the
    // companion from receiving a handle that is not valid.
    field = nullptr;
  }
  Op::setText(oHandle, handleText(field));
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getPowerInputKlixHandle(CATBSTR& oHandle) {
  PITManager* inbound = PITManager::getInstance();
  // Without a manager the text is that of a null handle, and S_OK is returned as in
  // getPowerInputHandle, but without a report.
  Op::setText(oHandle, handleText(inbound ? inbound->getWindowHandle() : nullptr));
  return S_OK;
}

// ---- The web client -----------------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::QVIsActiveWindow(CAT_VARIANT_BOOL& oActive) {
  oActive = Op::flagOut(false);
  // Asks for the existing client and does not create one, so a mere question has no side effect.
  // Without a client the answer is false with S_OK.
  QVManager* client = QVManager::getInstance();
  if (!client) return S_OK;
  unsigned char active = 0;
  const HRESULT rc = client->isActiveWindow(active);
  oActive = Op::flagOut(active != 0);
  return rc;
}

HRESULT RQ3ECAACATScriptFactory::QVStart() {
  Op op("QVStart", Op::kJournalled | EMHOperation::kNoResult);
  RQ3CAAToolsCommon tools;
  return op.checked(tools.startQuillView(), "startQuillView is failed");
}

HRESULT RQ3ECAACATScriptFactory::QVOpen() {
  Op op("QVOpen");
  QVManager* client = QVManager::getInstance();
  // An existing client is used again; a new one is created when there is none. This differs from
  // QVIsActiveWindow, which leaves a missing client missing.
  if (!client) client = QVManager::createInstance();
  if (!client) {
    op.fail(Op::kCallFailed, "QVManager::createInstance()");
    return E_FAIL;
  }
  return op.checked(client->openWindow(), "QVManager::openWindow()");
}

// ---- Catalogs -------------------------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::openCatalogInBrowser(const CATBSTR& iCatalogFile) {
  Op op("openCatalogInBrowser", Op::kJournalled | EMHOperation::kNoResult);
  CatalogBrowserManager* browser =
      CatalogBrowserManager::isInstantiated() ? CatalogBrowserManager::getInstance() : nullptr;
  // Reached when no browser exists yet or getInstance gave none. getInstance is asked after
  // isInstantiated has said yes, so creation stays an explicit step here.
  if (!browser) browser = CatalogBrowserManager::createInstance();
  if (!browser) {
    op.fail(Op::kCallFailed, "CatalogBrowserManager::createInstance()");
    return E_FAIL;
  }
  return browser->openCatalogFile(Op::text(iCatalogFile));
}

// Finds the root chapter of a catalog, collects the documents linked from it and returns them with
// their names as two parallel arrays. The outputs are cleared first, so each early end leaves null
// arrays and a count of 0.
HRESULT RQ3ECAACATScriptFactory::getCatalogLinkedDoc(CATIADocument* iCatalog,
                                                     CATSafeArrayVariant*& oDocuments,
                                                     CATSafeArrayVariant*& oNames, short& oCount) {
  Op op("getCatalogLinkedDoc", Op::kJournalled);
  oDocuments = nullptr;
  oNames = nullptr;
  oCount = 0;
  CATDocument* catalog = Op::document(iCatalog);
  if (!catalog) {
    JNLManager::getInstance()->writeMsg("Active document is NULL.");
    return op.end(E_FAIL);
  }
  // The later steps rely on catalog interfaces, so a document of another type is turned away here
  // with a message of its own.
  if (CATUnicodeString(catalog->IsA()) != "catalog") {
    JNLManager::getInstance()->writeMsg("Active document is not a catalgo");
    return op.end(E_FAIL);
  }
  // The root chapter, through the document's root container.
  CATInit* init = nullptr;
  HRESULT rc = catalog->QueryInterface(IID_CATInit, reinterpret_cast<void**>(&init));
  // Pattern of the following steps: a failure code is passed on, and a success without a pointer
  // becomes E_FAIL, so the script does not read S_OK for a missing object.
  if (FAILED(rc) || !init) return op.end(FAILED(rc) ? rc : E_FAIL);
  auto* container = static_cast<CATIContainer*>(init->GetRootContainer("CATIContainer"));
  // Each interface on the way is released as soon as the next one has been fetched, before the
  // result is tested. The early returns therefore have nothing left to give back.
  init->Release();
  if (!container) return op.end(E_FAIL);
  CATICatalogChapterFactory* factory = nullptr;
  rc = container->QueryInterface(IID_CATICatalogChapterFactory, reinterpret_cast<void**>(&factory));
  container->Release();
  if (FAILED(rc) || !factory) return op.end(FAILED(rc) ? rc : E_FAIL);
  CATICatalogChapter* root = nullptr;
  rc = factory->GetRootChapter(root);
  factory->Release();
  if (FAILED(rc) || !root) {
    // A pointer delivered together with a failure code is still counted and has to be released
    // here.
    if (root) root->Release();
    return op.end(FAILED(rc) ? rc : E_FAIL);
  }

  RQ3CAAToolsCommon tools;
  CATListPtrCATDocument found;
  CATListValCATUnicodeString names;
  CATListValCATICatalogChapter_var visited;
  rc = tools.getCatalogLinkedDoc(catalog, root, found, names, visited);
  // The root is needed until the search for linked documents has ended, so it is released after
  // that call and not earlier.
  root->Release();
  // The names set the length of both arrays, and they are handed out even if the search ended with
  // a failure code, so a script may see a partial result.
  if (names.Size() > 0) {
    // One place per name; a name without document gets a null one.
    CATListPtrCATDocument documents;
    // Three names with two documents give two documents and a null, so the same index fits both
    // arrays. A script must expect null places.
    for (int i = 1; i <= names.Size(); ++i) documents.Append(i <= found.Size() ? found[i] : nullptr);
    Op::setTexts(oNames, names);
    Op::setDocuments(oDocuments, documents);
    oCount = static_cast<short>(std::min(names.Size(), 32767));
  }
  return op.end(rc);
}

// ---- Script objects kept between scripts --------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::ENVCATIASessionBackupObject(CATLONG iId, const CATBSTR& iName,
                                                             CATIABase* iObject) {
  Op op("ENVCATIASessionBackupObject", Op::kJournalled | EMHOperation::kNoResult);
  const CATUnicodeString name = Op::text(iName);
  // The object and its name are both required; a missing one of either kind is reported under the
  // object's name.
  if (!iObject || name.IsNull()) {
    op.fail(Op::kNullInput, "ip_object");
    return E_FAIL;
  }
  // The id and the name go to the session store together. A later script passes the same two to
  // ENVCATIASessionRecoverObject.
  return ENVCATIASession::createInstance()->backupCATScriptObject(iId, name, iObject);
}

HRESULT RQ3ECAACATScriptFactory::ENVCATIASessionRecoverObject(CATLONG iId, const CATBSTR& iName,
                                                              CATIABase*& oObject) {
  Op op("ENVCATIASessionRecoverObject", Op::kJournalled | EMHOperation::kNoResult);
  // Cleared before the name is checked, so the script holds null if the name is empty.
  oObject = nullptr;
  if (!op.requiredText(iName, "i_object_id")) return E_FAIL;
  return ENVCATIASession::createInstance()->recoverCATScriptObject(iId, Op::text(iName), oObject);
}
