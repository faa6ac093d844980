// The documents a drawing shows: the parts and products of its views and of
// its external links, each given a work space of its own and joined to the
// drawing by "COR_CATIAV5_DWGLINK"; the side file's links that the drawing no
// longer shows are kept when their files are missing. One search per kind of
// command: the save, the import, the spreadsheet creation.
#include "APICATDocument.h"
#include "APIDraftingInterfaces.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATILinkableObject.h"
#include "CATIProduct.h"
#include "CATISheet.h"
#include "CATIView.h"
#include "CATListValCATBaseUnknown_var.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekAssemblyBuild.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekLinkSearch.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPCATISheet.h"
#include "UTILFile.h"
#include "VekConstants.h"

namespace {

const CATUnicodeString kShortFileName("ShortFileName");
const CATUnicodeString kFullPathName("fullPathName");
const CATUnicodeString kModifiedChildren("modified_children");

const int kUnsupportedLinkedObject = 11157;
const int kSceneViewList = 11224;
const int kSceneViewDocument = 11510;
const int kSceneViewRefused = 11511;
// Values of getModifiedStatus compared with that of the linked work space in linkDrawingDocument.
// A new one is not followed further when linked documents are not saved; a modified one can set
// the drawing's action status.
const int kNew = 3;
const int kModified = 1;

// The document a view is generated from (the host's: not counted); null when
// the view shows nothing loaded.
CATDocument* documentOfView(CATIView* view) {
  // The object and the interface obtained from it are both released here, on each path that
  // obtained them. The document is taken from the interface before that release.
  CATBaseUnknown* shown = view->GetLinkedObject();
  if (!shown) return nullptr;
  CATDocument* document = nullptr;
  CATILinkableObject* linkable = nullptr;
  if (SUCCEEDED(shown->QueryInterface(IID_CATILinkableObject, reinterpret_cast<void**>(&linkable))) &&
      linkable) {
    document = linkable->GetDocument();
    linkable->Release();
  }
  shown->Release();
  return document;
}

// Each view of each sheet, in order: f(sheet, view) (null view when a view
// does not answer CATIView, reported under the context).
template <class F>
void forEachView(TYPVectorPCATISheet* sheets, const EMHOperation& trace, F f) {
  // A null list of sheets gives no call at all, and a null sheet is passed over. The loop over
  // sheets counts from 0, while the one over views counts from 1 as the CATIA lists do.
  for (int s = 0; sheets && s < sheets->size(); ++s) {
    CATISheet* sheet = (*sheets)[s];
    if (!sheet) continue;
    CATListValCATBaseUnknown_var* views = sheet->GetViewList();
    const int count = views ? views->Size() : 0;
    // An extra call opens each sheet, with a null view and the last argument true, even if the
    // sheet has no views. A callback must test that argument before it uses the view.
    f(sheet, nullptr, count, true);
    for (int v = 1; v <= count; ++v) {
      CATIView* view = nullptr;
      // A view without the interface is reported and skipped; the callback does not hear of it,
      // though the count passed still includes it.
      if (FAILED((*views)[v]->QueryInterface(IID_CATIView, reinterpret_cast<void**>(&view))) || !view) {
        trace.fail(rq3vek::kNullObject, "sp_view");
        continue;
      }
      f(sheet, view, count, false);
      // The view is released as soon as the callback returns, so a callback must not keep the
      // pointer.
      view->Release();
    }
    // The list of views is deleted here once its sheet is done, and must not be used afterwards.
    delete views;
  }
}

// A drawing links parts and products only: any other document is told (11157).
bool isUnsupportedLink(const CATUnicodeString& name) {
  // Goes by the extension of the name. The message box appears at each call with another kind of
  // file, so two such views show it twice.
  if (UTILFile::isACATPart(name) || UTILFile::isACATProduct(name)) return false;
  rq3vek::journal()->writeMsg("CATDrawing is linked to an unsupported catia object");
  RQ3CAAIHMMessageDialog::showError(0, kUnsupportedLinkedObject);
  return true;
}

// The drawing's model document and item; false (reported under the context)
// when the work space lacks one.
bool drawingOf(RQ3CAAVekWorkSpace* ws, const EMHOperation& trace, RQ3CAAVekDocument*& drawing,
               RQ3CAAVekItem*& item) {
  // Both results are cleared first, so that a failure does not leave a value from before the call.
  // When only the item is missing, the drawing is already set although the result is false;
  // callers must go by the result.
  drawing = nullptr;
  item = nullptr;
  if (ws->getWorkSpaceDefaultDocument(drawing) < 0 || !drawing) {
    trace.fail(rq3vek::kFailedCall, "getWorkSpaceDefaultDocument");
    return false;
  }
  if (ws->getWorkSpaceItem(item) < 0 || !item) {
    trace.fail(rq3vek::kFailedCall, "getWorkSpaceItem");
    return false;
  }
  return true;
}

}  // namespace

namespace rq3vek {

// A drawing's search for the save: the drawing, the documents it links and
// the answer to the linked-documents question.
struct DrawingLinkSearch {
  // Shared by the steps of searchForDWGLinkedDoc. The links are collected first, then the question
  // fills answer, and only then are the linked documents processed one by one, with firstLinked
  // changing on the way.
  RQ3CAAVekDocument* drawing = nullptr;
  RQ3CAAVekItem* drawingItem = nullptr;
  CATUnicodeString fileName;
  CATListValCATUnicodeString links;
  // Filled by addMissingRecordedLinks and read by askDrawingLinkQuestion, so that one missing file
  // is not reported twice.
  CATListValCATUnicodeString reported;  // links reported missing already
  CATUnicodeString activeSheetDocument;
  CATUnicodeString sceneDocument;  // a linked document a scene view shows
  bool inSceneView = false;
  unsigned char answer = 0;
  int ownStatus = 0;
  // True until isOfActiveSheet has been called once, whatever that call returns.
  bool firstLinked = true;
};

}  // namespace rq3vek

// Collects the storage names of the documents shown in the views, sheet by sheet, then those
// reached by external links, each name once. On the way it picks the document that stands for the
// active sheet.
long RQ3CAAVekWorkSpace::getMMLDrawingLink(CATListValCATUnicodeString& links,
                                           CATUnicodeString& activeSheetDocument) {
  EMHOperation trace(_CteCLASS_NAME, "getMMLDrawingLink");
  activeSheetDocument = CATUnicodeString();
  auto* linked = rq3vek::exactly<RQ3CAAVekDocument>(getLinkedDocument(), _CteRQ3CAAVekDOCUMENT_CLASSNAME);
  // The name of the active sheet comes from the linked document of the work space; without one it
  // is empty.
  const CATUnicodeString activeSheet = linked ? linked->getDWActiveSheet() : CATUnicodeString();
  long rc = 0;
  bool activeMet = false;
  auto add = [&](CATDocument* document) {
    const CATUnicodeString name = document->StorageName();
    rq3vek::journal()->writeMsg("view =%s\n", name.CastToCharPtr());
    // The flag stays set once the active sheet is reached, so the first document met from there on
    // is taken. If the active sheet shows nothing, that is a document of a later sheet or of an
    // external link.
    if (activeMet && activeSheetDocument.IsNull()) activeSheetDocument = name;
    if (!links.Locate(name)) links.Append(name);
  };
  forEachView(_p_active_sheets, trace, [&](CATISheet* sheet, CATIView* view, int count, bool start) {
    if (start) {
      CATUnicodeString name;
      rc = APIDraftingInterfaces::getSheetName(sheet, name);
      if (FAILED(rc)) trace.fail(rq3vek::kFailedCall, "APIDraftingInterfaces::getSheetName");
      if (!activeMet && name == activeSheet) activeMet = true;
      rq3vek::journal()->writeMsg("number of views %d", count);
      return;
    }
    CATDocument* document = documentOfView(view);
    if (!document) {
      rq3vek::journal()->writeMsg("Can not retrieve linked document because there is no linked document");
      return;
    }
    add(document);
  });
  // External links come after the views, so the documents of the views keep the first places in
  // the list. The order matters later: without an active sheet's document, the first linked one
  // stands for it.
  CATDocument* drawing = nullptr;
  if (linked && SUCCEEDED(linked->getCATIADocument(drawing)) && drawing) {
    CATListPtrCATDocument external;
    rc = APICATDocument::getPointedDocumentsByExternalLinkForDWG(drawing, external);
    for (int i = 1; i <= external.Size(); ++i)
      if (external[i]) add(external[i]);
  }
  return trace.end(rc);
}

// Merges the documents the drawing shows now with the recorded ones whose files are missing, then
// either records them all as outside links or asks the user and gives each its work space.
// Failures are reported through the trace, while the value returned to the caller is 0, except
// when the scene view refusal ends the search.
long RQ3CAAVekWorkSpace::searchForDWGLinkedDoc() {
  EMHOperation trace(_CteCLASS_NAME, "searchForDWGLinkedDoc");
  PROCManager* process = PROCManager::getInstance();
  if (!_p_session || !_p_tools) return trace.end(0L);
  const bool keepOnly = process->manageLinksAsNotToDelete();
  // In this mode the session is told that the question has been put and answered with yes, so
  // askDrawingLinkQuestion is not needed and the loop below returns before it.
  if (keepOnly) {
    _p_session->setSaveLinkQuestion(1);
    _p_session->setSaveLinkAnswer(1);
  }
  rq3vek::DrawingLinkSearch d;
  d.fileName = getStringProperty(kShortFileName);
  const CATUnicodeString fullPath = getStringProperty(kFullPathName);
  if (!drawingOf(this, trace, d.drawing, d.drawingItem)) return trace.end(0L);

  // The documents the drawing shows now.
  if (getMMLDrawingLink(d.links, d.activeSheetDocument) < 0)
    return trace.fail(rq3vek::kFailedCall, "RQ3CAACMDWorkSpace::getMMLDrawingLink", 0L);
  rq3vek::journal()->writeMsg("Found %d DWGLink out of getMMLDrawingLink()\n", d.links.Size());

  // The side file's links it no longer shows: kept when their files are missing.
  CATListValCATUnicodeString recorded;
  // Without a cache manager the read counts as failed, and the search stops before any link is
  // recorded.
  HRESULT read = _p_cache_manager
                     ? _p_cache_manager->getLinkedDoc(fullPath, _p_session->getStagingPath(), recorded)
                     : static_cast<HRESULT>(E_FAIL);
  if (FAILED(read)) return trace.fail(rq3vek::kFailedCall, "RQ3CAACache::getLinkedDoc", 0L);
  rq3vek::journal()->writeMsg("Found %d DWGLink out of RQ3CAACache::getLinkedDoc()\n", recorded.Size());
  // Must be known before the recorded links are merged, as addMissingRecordedLinks adds none of
  // them in a scene view. The question therefore concerns just the documents shown now.
  d.inSceneView = _p_tools->isDrawingLinkedDocumentInSceneView(d.links, d.sceneDocument) != 0;
  addMissingRecordedLinks(d, recorded, keepOnly);
  rq3vek::journal()->writeMsg("Found %d links on Drawing", d.links.Size());
  rq3vek::tellLinkCount(d.links.Size());

  // Save-selected and background save: every link stays outside the save.
  if (keepOnly) {
    // The full names are recorded here, and no document is opened. A cancel by the user is checked
    // before each link, so links already recorded stay.
    for (int i = 1; i <= d.links.Size(); ++i) {
      if (rq3vek::cancelledByUser()) return trace.end(0L);
      if (rq3vek::linkStepsTold(true)) rq3vek::tellLinkStep();
      rq3vek::recordOutsideLink(d.drawing, d.links[i], rq3vek::kDrawingLinkWord);
    }
    return trace.end(0L);
  }

  // The helper ends the trace when the user cancels, when there are no links and when the scene
  // view forbids the save. An open trace is the sign to go on with the answer it stored.
  const long asked = askDrawingLinkQuestion(trace, d);
  if (trace.ended()) return asked;
  // Read before the loop, because linkDrawingDocument may change the action status of the drawing
  // and compares against the state before the links.
  getModifiedStatus(&d.ownStatus);
  for (int i = 1; i <= d.links.Size(); ++i) {
    const CATUnicodeString& link = d.links[i];
    rq3vek::journal()->writeMsg("Processing document [%d] = %s ", i, link.CastToCharPtr());
    if (rq3vek::cancelledByUser()) return trace.end(0L);
    if (rq3vek::linkStepsTold(true)) rq3vek::tellLinkStep();
    linkDrawingDocument(trace, d, link);
  }
  return trace.end(0L);
}

void RQ3CAAVekWorkSpace::addMissingRecordedLinks(rq3vek::DrawingLinkSearch& d,
                                                 const CATListValCATUnicodeString& recorded, bool keepOnly) {
  for (int i = 1; i <= recorded.Size(); ++i) {
    const CATUnicodeString& link = recorded[i];
    // A link still shown is already in the list; adding it again would process the same document
    // twice.
    if (d.links.Locate(link)) continue;
    // A network or device location is not looked up on disk: it is recorded as an outside link
    // straight away and does not enter the list. The full name is kept in the keep-only mode, the
    // bare file name otherwise.
    if (rq3vek::isRemoteLink(link)) {
      rq3vek::recordOutsideLink(d.drawing, keepOnly ? link : rq3vek::fileNameOf(link),
                                rq3vek::kDrawingLinkWord);
      continue;
    }
    // A recorded link whose file exists is dropped, since the drawing no longer shows it. One
    // whose file is missing stays, so that the drawing does not lose it just because it could not
    // be loaded.
    if (d.inSceneView || !isFileOfLinkedDocMissing(link)) continue;
    d.links.Append(link);
    d.reported.Append(link);
    _p_session->addBooleanProperty(rq3vek::kCheckedMMLAssy, 1);
    rq3vek::reportMissingLinks(d.fileName, false);
  }
}

// Asks whether linked documents are to be saved, but only if at least one of them could be.
// Returns with the trace open when the search can go on, and d.answer then holds the decision.
long RQ3CAAVekWorkSpace::askDrawingLinkQuestion(EMHOperation& trace, rq3vek::DrawingLinkSearch& d) {
  // Whether there is anything to ask about.
  bool ask = false;
  // A link is worth a question in a scene view, without a directory, or with an existing file. If
  // both links of a drawing point to missing files, ask stays false, the missing files are
  // reported and the answer already in the session is used.
  for (int i = 1; i <= d.links.Size(); ++i) {
    if (rq3vek::cancelledByUser()) return trace.end(0L);
    const CATUnicodeString& link = d.links[i];
    if (d.inSceneView || rq3vek::directoryOf(link).IsNull() || !isFileOfLinkedDocMissing(link))
      ask = true;
    else if (!d.reported.Locate(link))
      rq3vek::reportMissingLinks(d.fileName, false);
  }
  if (d.links.Size() == 0) return trace.end(0L);
  if (ask) {
    if (manageLinkedDocumentQuestion(d.answer, 1) < 0)
      return trace.fail(rq3vek::kFailedCall, "RQ3CAAVekWorkSpace::manageLinkedDocumentQuestion", 0L);
  } else {
    _p_session->getSaveLinkAnswer(&d.answer);
  }
  // A scene view is an obstacle only when linked documents are to be saved. With a negative answer
  // the search goes on; with a positive one the user is told which document is concerned and the
  // search fails.
  if (!d.answer || !d.inSceneView) return 0;
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, kSceneViewList, kSceneViewDocument,
                                                     d.sceneDocument.CastToCharPtr());
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kSceneViewList, kSceneViewRefused);
  RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kSceneViewList, false);
  return trace.fail(rq3vek::kFailedCall, "RQ3CAACMDWorkSpace::isLinkedDocumentInSceneView",
                    static_cast<long>(E_FAIL));
}

// Gives one linked document its work space and ties its item to the drawing. A missing file is
// recorded as an outside link instead, and a document that yields no work space is left out
// without stopping the others.
void RQ3CAAVekWorkSpace::linkDrawingDocument(EMHOperation& trace, rq3vek::DrawingLinkSearch& d,
                                             const CATUnicodeString& link) {
  const CATUnicodeString linkedName = rq3vek::fileNameOf(link);
  // A name without a directory cannot be looked up on disk, so it goes on to be opened.
  if (!rq3vek::directoryOf(link).IsNull() && isFileOfLinkedDocMissing(link)) {
    rq3vek::journal()->writeMsg("missing linked doc %s for non existing file %s", linkedName.CastToCharPtr(),
                                link.CastToCharPtr());
    rq3vek::recordOutsideLink(d.drawing, linkedName, rq3vek::kDrawingLinkWord);
    return;
  }
  RQ3CAAVekWorkSpace* ws = workSpaceOfDrawingLink(trace, link, d.answer);
  if (!ws) return;
  // The linked work space is visible exactly when linked documents are to be saved.
  ws->setVisibility(d.answer);
  int linkedStatus = 0;
  ws->getModifiedStatus(&linkedStatus);
  RQ3CAAVekItem* linkedItem = nullptr;
  if (ws->getWorkSpaceItem(linkedItem) < 0 || !linkedItem) {
    trace.fail(rq3vek::kFailedCall, "getWorkSpaceItem");
    return;
  }
  if (FAILED(d.drawing->addDrawingItem(linkedItem))) trace.fail(rq3vek::kFailedCall, "addDrawingItem");
  // Has to be called before the return below: the first call uses up the mark of the first link,
  // and a skipped new assembly must count as that first link too.
  const bool ofActiveSheet = isOfActiveSheet(d, linkedItem);

  if (linkedStatus == kNew && !d.answer) {
    rq3vek::journal()->writeMsg("Assembly is NEW and not linked documents are saved. Skip.");
    return;
  }
  // An unmodified drawing gets action status 2 when a linked document, or a child of it, is
  // modified. A drawing with a status of its own other than 0 is left alone, as are the structure
  // analysis processes.
  if (!PROCManager::getInstance()->manageStructureAnalysis() && d.ownStatus == 0 &&
      (linkedStatus == kModified || ws->getBooleanProperty(kModifiedChildren)))
    setActionStatus(2);
  if (!ofActiveSheet) return;
  // The drawing takes over the revision UID of the document of its active sheet, but keeps one it
  // already has. That is why the other links stop at the line above.
  CATUnicodeString own, theirs;
  if (FAILED(d.drawingItem->getItemRevUID(own)) || FAILED(linkedItem->getItemRevUID(theirs)))
    trace.fail(rq3vek::kFailedCall, "getItemRevUID");
  else if (own.IsNull())
    d.drawingItem->setItemRevUID(theirs);
}

// Opens the document and makes the kind of work space its extension calls for. The result is null
// when the document cannot be opened, has no active product, is neither a part nor a product, or
// when the creation gives nothing.
RQ3CAAVekWorkSpace* RQ3CAAVekWorkSpace::workSpaceOfDrawingLink(EMHOperation& trace,
                                                               const CATUnicodeString& link,
                                                               unsigned char answer) {
  CATDocument* document = nullptr;
  if (FAILED(CATDocumentServices::OpenDocument(link, document)) || !document) {
    rq3vek::journal()->writeMsg("Failed to open %s ", link.CastToCharPtr());
    return nullptr;
  }
  CATIProduct* root = nullptr;
  if (FAILED(_p_tools->getActiveCATIProduct(document, root)) || !root) {
    trace.fail(rq3vek::kFailedCall, "getActiveCATIProduct");
    return nullptr;
  }
  RQ3CAAVekWorkSpace* ws = nullptr;
  const CATUnicodeString storageName = document->StorageName();
  if (UTILFile::isACATPart(storageName)) {
    if (_p_session->createNonAssemblyWorkSpace(document, ws, 0, 0, CATListValCATUnicodeString()) < 0 || !ws)
      trace.fail(rq3vek::kFailedCall, "createNonAssemblyWorkSpace");
  } else if (UTILFile::isACATProduct(storageName)) {
    // When linked documents are not saved, the assembly is created with 1 as third argument, the
    // value searchForDWGLinks also uses for its light work spaces. For a part the answer makes no
    // difference here.
    if (_p_session->createAssemblyWorkSpace(root, ws, answer ? 0 : 1, 0) < 0 || !ws)
      trace.fail(rq3vek::kFailedCall, "createAssemblyWorkSpace");
  }
  // The product is released on both branches and also when no work space was made; the early
  // returns above have none to release.
  root->Release();
  return ws;
}

bool RQ3CAAVekWorkSpace::isOfActiveSheet(rq3vek::DrawingLinkSearch& d, RQ3CAAVekItem* linkedItem) {
  // Without an active sheet's document the first link stands for it, unmarked.
  const bool first = d.firstLinked;
  // Cleared at the first call even if the active sheet's document is known, so "first" means the
  // first link processed and not the first match.
  d.firstLinked = false;
  if (d.activeSheetDocument.IsNull()) return first;
  RQ3CAAVekDocument* linkedDocument = nullptr;
  linkedItem->getItemDefaultDocument(linkedDocument);
  CATUnicodeString linkedFileName;
  if (linkedDocument) linkedDocument->getFileName(linkedFileName);
  // Only the file names are compared, without their directories. With "/a/P1.CATPart" as the
  // active sheet's document, a linked document named "P1.CATPart" matches, and just that one gets
  // the mark.
  if (!linkedDocument || linkedFileName != rq3vek::fileNameOf(d.activeSheetDocument)) return false;
  linkedDocument->setPointedDocOfActiveSheet(1);
  return true;
}

// The search for the import: it asks no question and records no outside links. Each document of a
// view, then each external link, goes through the same function, which adds its item to the
// drawing if the PDM knows the document.
long RQ3CAAVekWorkSpace::searchForDWGLinks() {
  EMHOperation trace(_CteCLASS_NAME, "searchForDWGLinks");
  if (!_p_session || !_p_tools) return trace.end(0L);
  RQ3CAAVekDocument* drawing = nullptr;
  RQ3CAAVekItem* drawingItem = nullptr;
  if (!drawingOf(this, trace, drawing, drawingItem)) return trace.end(0L);
  // The function below writes its result here by reference, so the value returned at the end comes
  // from the last call that set it and not from the first failure.
  long rc = 0;
  // One linked document: only one known to the PDM gets a hidden, light work
  // space. From a view failures are reported, from an external link journalled.
  auto link = [&](CATDocument* document, bool external) {
    // The same failure is told in two ways, so each call gives both the name of the step for the
    // trace and a full line for the journal.
    auto fail = [&](const char* what, const char* line) {
      if (external)
        rq3vek::journal()->writeMsg("%s", line);
      else
        trace.fail(rq3vek::kFailedCall, what);
    };
    const CATUnicodeString storageName = document->StorageName();
    rq3vek::journal()->writeMsg(external ? "external link =%s\n" : "view =%s\n", storageName.CastToCharPtr());
    CATUnicodeString directory, name;
    if (FAILED(UTILFile::splitPathAndFileName(storageName, directory, name))) {
      fail("splitPathAndFileName", "splitPathAndFileName is failed.");
      return;
    }
    if (isUnsupportedLink(name)) return;
    CATIProduct* root = nullptr;
    if (FAILED(_p_tools->getActiveCATIProduct(document, root)) || !root) {
      fail("getActiveCATIProduct", "getActiveCATIProduct is failed.");
      return;
    }
    CATDocument* rootDocument = nullptr;
    CATUnicodeString fullName;
    rc = _p_tools->getDocumentFileName(root, rootDocument, fullName);
    // Assumed new until the cache says otherwise. Without a cache manager the document therefore
    // stays new and gets no work space.
    unsigned char isNew = 1;
    if (_p_cache_manager) {
      // The document is entered in the cache before its state is asked for, under the name found
      // through the root product.
      _p_cache_manager->addDocument(fullName, rootDocument);
      _p_cache_manager->isNew(fullName, isNew);
    }
    RQ3CAAVekWorkSpace* ws = nullptr;
    if (!isNew) {
      if (UTILFile::isACATPart(name)) {
        rc = _p_session->createNonAssemblyWorkSpace(document, ws, 1, 0, CATListValCATUnicodeString());
        if (rc < 0 || !ws) fail("createNonAssemblyWorkSpace", "createNonAssemblyWorkSpace is failed.");
      } else {
        rc = _p_session->createAssemblyWorkSpace(root, ws, 1, 0);
        if (rc < 0 || !ws) fail("createAssemblyWorkSpace", "createAssemblyWorkSpace is failed.");
      }
    }
    root->Release();
    // Null both for a new document and after a failed creation, which has been told already. The
    // product has been released above, so this return leaves nothing open.
    if (!ws) return;
    ws->setVisibility(0);
    RQ3CAAVekItem* linkedItem = nullptr;
    if (ws->getWorkSpaceItem(linkedItem) < 0 || !linkedItem) {
      fail("getWorkSpaceItem", "getWorkSpaceItem is failed.");
      return;
    }
    if (external) rq3vek::journal()->writeMsg("nbe_trace calls addDrawingItem 2bis");
    rc = drawing->addDrawingItem(linkedItem);
    if (FAILED(rc)) trace.fail(rq3vek::kFailedCall, "addDrawingItem");
    // The first linked document with a revision UID passes it on to a drawing that has none; later
    // ones find it set and change nothing. There is no test for the active sheet here, unlike in
    // the save.
    CATUnicodeString own, theirs;
    if (FAILED(drawingItem->getItemRevUID(own)) || FAILED(linkedItem->getItemRevUID(theirs)))
      fail("getItemRevUID", "getItemRevUID is failed.");
    else if (own.IsNull())
      drawingItem->setItemRevUID(theirs);
  };
  forEachView(_p_active_sheets, trace, [&](CATISheet*, CATIView* view, int, bool start) {
    if (start) return;
    CATDocument* document = documentOfView(view);
    if (!document) {
      rq3vek::journal()->writeMsg("view linked document is NULL");
      return;
    }
    link(document, false);
  });
  // External links come last, so a document shown in a view is the first to hand its revision UID
  // to the drawing.
  CATDocument* host = nullptr;
  if (SUCCEEDED(drawing->getCATIADocument(host)) && host) {
    CATListPtrCATDocument external;
    rc = APICATDocument::getPointedDocumentsByExternalLinkForDWG(host, external);
    for (int i = 1; i <= external.Size(); ++i)
      if (external[i]) link(external[i], true);
  }
  return trace.end(rc);
}

// The search for the spreadsheet creation. It follows the views and not the external links, and
// keeps a document only if the spreadsheet imported it and it has a window of its own; a catalog
// drawing is exempt from the first condition and an environment setting lifts the second.
long RQ3CAAVekWorkSpace::searchDWGLinksForSpreadSheet() {
  EMHOperation trace(_CteCLASS_NAME, "searchDWGLinksForSpreadSheet");
  if (!_p_session || !_p_tools) return trace.end(0L);
  RQ3CAAVekDocument* drawing = nullptr;
  if (getWorkSpaceDefaultDocument(drawing) < 0 || !drawing)
    return trace.fail(rq3vek::kFailedCall, "getWorkSpaceDefaultDocument", 0L);
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout) return trace.fail(rq3vek::kFailedCall, "GetCurrentLayout", 0L);
  // The base names of the open windows, compared further down with the bare file name of each
  // linked document.
  CATListValCATUnicodeString windows;
  CATListPtrCATFrmWindow all = layout->GetWindowList();
  for (int i = 1; i <= all.Size(); ++i)
    if (all[i]) windows.Append(all[i]->GetBaseName());
  RQ3CAAVekItem* drawingItem = nullptr;
  if (getWorkSpaceItem(drawingItem) < 0 || !drawingItem)
    return trace.fail(rq3vek::kFailedCall, "getWorkSpaceItem", 0L);
  const bool catalog = drawing->isCatalogComp();
  CATListValCATUnicodeString imported;
  if (!catalog) _p_tools->readDataFile(imported);
  // When set, the window test is skipped and a document is accepted without a window of its own.
  const bool everyWindow = _p_env_manager && _p_env_manager->manageMandatoryAttributesOnImport();

  long rc = 0;
  forEachView(_p_active_sheets, trace, [&](CATISheet*, CATIView* view, int, bool start) {
    if (start) return;
    CATDocument* document = documentOfView(view);
    if (!document) {
      rq3vek::journal()->writeMsg("view linked document is NULL");
      return;
    }
    const CATUnicodeString storageName = document->StorageName();
    rq3vek::journal()->writeMsg("view = %s\n", storageName.CastToCharPtr());
    const CATUnicodeString name = rq3vek::fileNameOf(storageName);
    if (isUnsupportedLink(name)) return;
    CATIProduct* root = nullptr;
    if (FAILED(_p_tools->getActiveCATIProduct(document, root)) || !root) {
      trace.fail(rq3vek::kFailedCall, "getActiveCATIProduct");
      return;
    }
    CATDocument* rootDocument = nullptr;
    CATUnicodeString fullName;
    // The import list is searched with this full name, the list of windows with the file name
    // alone. An imported part without a window is thus left out unless everyWindow is set.
    rc = _p_tools->getDocumentFileName(root, rootDocument, fullName);
    // Only what the spreadsheet imported, shown in a window of its own.
    if ((!catalog && !imported.Locate(fullName)) || (!everyWindow && !windows.Locate(name))) {
      // The product was obtained before the test, so it has to be released on this way out as
      // well.
      root->Release();
      return;
    }
    RQ3CAAVekWorkSpace* ws = nullptr;
    if (UTILFile::isACATPart(name)) {
      rc = _p_session->createNonAssemblyWorkSpace(document, ws, 0, 0, CATListValCATUnicodeString());
      if (rc < 0 || !ws) trace.fail(rq3vek::kFailedCall, "createNonAssemblyWorkSpace");
    } else {
      rc = _p_session->createAssemblyWorkSpace(root, ws, 0, 0);
      if (rc < 0 || !ws) trace.fail(rq3vek::kFailedCall, "createAssemblyWorkSpace");
    }
    root->Release();
    if (!ws) return;
    RQ3CAAVekItem* linkedItem = nullptr;
    if (ws->getWorkSpaceItem(linkedItem) < 0 || !linkedItem) {
      trace.fail(rq3vek::kFailedCall, "getWorkSpaceItem");
      return;
    }
    // The item gets the file name as its UID before it is added to the drawing.
    linkedItem->set_UID(name);
    rc = drawing->addDrawingItem(linkedItem);
    if (FAILED(rc)) trace.fail(rq3vek::kFailedCall, "addDrawingItem");
  });
  return trace.end(rc);
}

// Looks for a file first directly in the import directory, then beside the document that points to
// it. The name is both input and result: it becomes a full path when the file is found and stays
// as it was otherwise. The return is 0 in both cases, so a caller has to look at the name; just an
// empty name gives E_FAIL.
long RQ3CAAVekWorkSpace::searchDocumentInImportDir(CATUnicodeString& name, CATUnicodeString pointingPath,
                                                   CATUnicodeString importDirectory) {
  EMHOperation trace(_CteCLASS_NAME, "searchDocumentInImportDir");
  if (name.IsNull()) return trace.end(static_cast<long>(E_FAIL));
  // The two texts are joined without a separator, so the directory has to end with one: "/imp/"
  // and "a.CATPart" give "/imp/a.CATPart".
  const CATUnicodeString direct = importDirectory + name;
  if (UTILFile::existingFile(direct)) {
    name = direct;
    rq3vek::journal()->writeMsg("The new document's full name is %s ", name.CastToCharPtr());
  } else if (!importDirectory.IsNull() && pointingPath.SearchSubString(importDirectory) >= 0) {
    // Reached when the pointing path contains the import directory. With "/imp/" as the directory
    // and "/imp/sub/d.CATDrawing" pointing to "a.CATPart", the file tried is "/imp/sub/a.CATPart",
    // which covers documents imported in subdirectories.
    const CATUnicodeString beside = rq3vek::directoryOf(pointingPath) + UTILFile::getPathSeparator() + name;
    if (UTILFile::existingFile(beside)) {
      name = beside;
      rq3vek::journal()->writeMsg("The new document's full name is %s ", name.CastToCharPtr());
    } else {
      rq3vek::journal()->writeMsg("The pointing document is not in Import directoyr.");
    }
  } else {
    rq3vek::journal()->writeMsg("The pointing document is not in Import directory.");
  }
  return trace.end(0L);
}
