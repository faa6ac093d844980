// Drawings and the assemblies they show: each drawing is opened (and locked)
// for the reading when it is not loaded, the documents its views and links
// point to are held, each is looked for in the listed assemblies, and what
// shows in none of them is reported.
#include "APICATDocument.h"
#include "APIDraftingInterfaces.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATISheet.h"
#include "CATSessionServices.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "SOCKManagerForProgressBar.h"
#include "UTILFile.h"

using rq3tools::journal;

namespace {

// Key of the dynamic message that collects the missing file names; adding, showing and removing
// must all use the same key.
const int kListMissingDocuments = 11211;
const int kMsgMissingDocuments = 11147;

// A silent process never asks the progress bar, so it cannot be cancelled this way.
bool cancelledByUser(bool silent) {
  return !silent && SOCKManagerForProgressBar::getInstance()->isProcessCanceledByUser();
}

}  // namespace

// For each drawing: open it, gather the documents it points to, match them against the assemblies,
// then undo the locks and the opening. The name of a drawing ends up in the perAssembly entry of
// an assembly that shows one of its documents. A drawing that fails to open is logged and skipped,
// and the others still run.
HRESULT RQ3CAAToolsCommon::initListOfDrawings(const CATListValCATUnicodeString& assemblies,
                                              const CATListValCATUnicodeString& drawings,
                                              const CATUnicodeString& separator, unsigned char detailSheets,
                                              CATListValCATUnicodeString& perAssembly,
                                              unsigned char* cancelled) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "initListOfDrawings");
  if (cancelled) *cancelled = 0;
  // Entry k of perAssembly belongs to assembly k, so the list must come in empty for the positions
  // to match.
  for (int k = 1; k <= assemblies.Size(); ++k) perAssembly.Append(CATUnicodeString());
  // These lists outlive the single drawing: a document and assembly pair that was already decided
  // is not searched again, and assemblies opened for one drawing stay open for the next.
  CATListValCATUnicodeString knownIn, knownOut;
  CATListPtrCATDocument opened;
  PROCManager* process = PROCManager::getInstance();
  const bool silent = process && process->isSilentImportProcess();
  HRESULT rc = S_OK;

  for (int i = 1; i <= drawings.Size(); ++i) {
    const CATUnicodeString& file = drawings[i];
    journal()->writeMsg("open drawing %s", file.CastToCharPtr());
    CATDocument* drawing = nullptr;
    rc = CATDocumentServices::OpenDocument(file, drawing);
    if (FAILED(rc) || !drawing) {
      op.fail(9003, "CATDocumentServices::OpenDocument");
      continue;
    }
    // A drawing that was loaded already is neither locked nor closed here.
    const bool openedHere = rc != S_FALSE;
    bool locked = false;
    // A failed lock is logged but the drawing is still read; the flag makes sure that only a lock
    // that was obtained is undone.
    if (openedHere) {
      locked = SUCCEEDED(CATLockDocument(*drawing));
      if (!locked) {
        journal()->writeMsg("Cannot lock document %s", file.CastToCharPtr());
        op.fail(9003, "CATLockDocument");
      }
    }
    TYPVectorPCATISheet sheets;
    CATListPtrCATDocument pointed;  // each one locked here
    rc = APIDraftingInterfaces::getDrawingSheets(drawing, detailSheets != 0, sheets);
    if (FAILED(rc)) op.fail(9003, "getDrawingSheets");
    // Cancelling is checked after each slow step. It skips the remaining steps but not the
    // unlocking, closing and releasing below.
    bool stop = cancelledByUser(silent);
    if (!stop) {
      rc = APIDraftingInterfaces::getListOfPointedDocuments(&sheets, pointed);
      if (FAILED(rc)) op.fail(9003, "getListOfPointedDocuments");
      stop = cancelledByUser(silent);
    }
    if (!stop) {
      CATListPtrCATDocument linked;
      APICATDocument::getPointedDocumentsByExternalLinkForDWG(drawing, linked);
      // Documents reached by links are added to those reached by views. Locate keeps out
      // duplicates and only a successful lock leads to Append, so each entry has one lock for the
      // one unlock below.
      for (int k = 1; k <= linked.Size(); ++k)
        if (linked[k] && pointed.Locate(linked[k]) == 0 && SUCCEEDED(CATLockDocument(*linked[k])))
          pointed.Append(linked[k]);
      manageListOfMissingAssyPerDrawing(file, pointed, assemblies, separator, knownIn, knownOut, perAssembly,
                                        opened);
    }
    // The locks were needed just while the documents were matched.
    for (int k = 1; k <= pointed.Size(); ++k)
      if (FAILED(CATUnLockDocument(*pointed[k])))
        journal()->writeMsg("Cannot unlock document %s", pointed[k]->StorageName().CastToCharPtr());
    // The drawing is unlocked before it is removed from the session, and a drawing that was loaded
    // beforehand stays open.
    if (openedHere) {
      if (locked && FAILED(CATUnLockDocument(*drawing)))
        journal()->writeMsg("Cannot unlock document %s", file.CastToCharPtr());
      journal()->writeMsg("close drawing %s", file.CastToCharPtr());
      CATDocumentServices::Remove(*drawing);
    }
    for (int k = 0; k < sheets.size(); ++k)
      if (sheets[k]) sheets[k]->Release();
    // Leaving the loop only here means the current drawing is already cleaned up, and the
    // assemblies in opened are still closed after the loop.
    if (stop) {
      if (cancelled) *cancelled = 1;
      break;
    }
  }
  // The assemblies the check opened.
  for (int k = 1; k <= opened.Size(); ++k) {
    if (!opened[k]) continue;
    if (FAILED(CATUnLockDocument(*opened[k])))
      journal()->writeMsg("Cannot unlock document %s", opened[k]->StorageName().CastToCharPtr());
    journal()->writeMsg("Close document rc=%d", static_cast<int>(CATDocumentServices::Remove(*opened[k])));
  }
  return op.end(rc);
}

// Looks for each pointed document in the assemblies, records the drawing under those that show it,
// and lists the file names found in none. knownIn and knownOut are read and extended, so later
// drawings profit from this one.
HRESULT RQ3CAAToolsCommon::manageListOfMissingAssyPerDrawing(
    const CATUnicodeString& drawingName, const CATListPtrCATDocument& pointedDocuments,
    const CATListValCATUnicodeString& assemblies, const CATUnicodeString& separator,
    CATListValCATUnicodeString& knownIn, CATListValCATUnicodeString& knownOut,
    CATListValCATUnicodeString& perAssembly, CATListPtrCATDocument& openedDocuments) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "manageListOfMissingAssyPerDrawing");
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, kListMissingDocuments, kMsgMissingDocuments,
                                                     drawingName.CastToCharPtr());
  // A warning needs both flags. Missing documents alone are not shown when the drawing has nothing
  // to do with the listed assemblies.
  bool relevant = false, missing = false;
  CATListValCATUnicodeString reported;
  auto shownIn = [&](int k) {
    if (k > perAssembly.Size()) return;
    CATUnicodeString& entry = perAssembly[k];
    // The first drawing fills the entry and later ones follow the separator: with ";" two drawings
    // give "a.CATDrawing;b.CATDrawing". SearchSubString returns a negative position when the name
    // is not there yet, so several documents of one drawing add it once.
    if (entry.IsNull())
      entry = drawingName;
    else if (entry.SearchSubString(drawingName) < 0)
      entry += separator + drawingName;
    relevant = true;
  };
  for (int d = 1; d <= pointedDocuments.Size(); ++d) {
    CATDocument* document = pointedDocuments[d];
    if (!document) continue;
    const CATUnicodeString name = document->StorageName();
    bool found = false;
    for (int k = 1; k <= assemblies.Size(); ++k) {
      const CATUnicodeString& assembly = assemblies[k];
      if (UTILFile::isACatalog(assembly)) continue;
      // The storage name followed by the assembly name is the key of both known lists, so both
      // must be built in this order everywhere.
      const CATUnicodeString pair = name + assembly;
      // A hit from the list does not end the loop, so the later assemblies are still tried for
      // this document. A hit from a new search does end it.
      if (knownIn.Locate(pair) != 0) {
        found = true;
        shownIn(k);
        continue;
      }
      if (knownOut.Locate(pair) != 0) {
        // A listed drawing makes the warning relevant even though the document was not found in
        // it.
        if (UTILFile::isACATDrawing(assembly)) relevant = true;
        continue;
      }
      CATUnicodeString fullName;
      if (isDocumentInAssembly(document, assembly, knownIn, knownOut, fullName, openedDocuments)) {
        knownIn.Append(pair);
        found = true;
        shownIn(k);
        break;
      }
      knownOut.Append(pair);
      if (UTILFile::isACATDrawing(assembly)) relevant = true;
    }
    if (found) continue;
    CATUnicodeString directory, file;
    UTILFile::splitPathAndFileName(name, directory, file);
    // Compared by file name without the folder, so files of the same name from different folders
    // are listed once.
    if (reported.Locate(file) == 0) {
      reported.Append(file);
      RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(kListMissingDocuments, file, false);
    }
    missing = true;
  }
  if (missing && relevant) RQ3CAAIHMMessageDialog::showDynamicWarningMessage(kListMissingDocuments, false);
  // Removed whether it was shown or not; the next drawing uses the same key and must start with an
  // empty list.
  RQ3CAAIHMMessageDialog::removeDynamicMessage(kListMissingDocuments);
  return op.end(S_OK);
}
