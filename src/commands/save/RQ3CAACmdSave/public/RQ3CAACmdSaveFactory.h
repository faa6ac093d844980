// The worker of a save: made for one save, it prepares the save's resources,
// runs phase 1 (the model of the documents to save built in the model
// session, the user's questions, "desc.xml" and "catia_options.txt" written,
// the companion asked to show its Save Manager), phase 2 (the user's choices
// read back, the model completed, "desc.xml" written again, the companion
// asked to prepare the check-in), phase 3 (the companion's answer read, the
// documents written into the staging folder under their new names, the side
// files, the check-in, the status in CATIA) and releases everything at the
// end:
//
//   RQ3CAACmdSaveFactory worker;              // the model session obtained
//   if (SUCCEEDED(worker.initSaveProcessResources()) && SUCCEEDED(worker.saveProcessPhase1()))
//     ... the companion's Save Manager closed with "go on" ...
//   if (SUCCEEDED(worker.saveProcessPhase2())) worker.saveProcessPhase3();
//   worker.releaseSaveProcessResources();     // documents the save opened closed, model deleted
//
// or the whole save in one call (the scripting interface): startSaveProcess.
// The replies of phases 2 and 3 are one blocking receive each; a companion
// that closes the connection or ends instead of answering fails the phase
// (message 11549), and in phase 2 the CATIA documents are then left as they
// were.
//
// Failures are reported with 4102 (a missing object, with the variable's
// name) and 4103 (a failed call, with the operation's name), context
// "RQ3CAACmdSaveFactory::". Host user-interface thread only.
#pragma once

#include <memory>

#include "CATListOfCATUnicodeString.h"
#include "RQ3CAACmdFactory.h"

class CATDocument;
class CATIProduct;
class EMHOperation;
class RQ3CAAVekWorkSpace;
class TYPVectorPRQ3CAAVekWorkSpace;

class RQ3CAACmdSaveFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdSaveFactory::"

  RQ3CAACmdSaveFactory();
  ~RQ3CAACmdSaveFactory();

  // Nothing of its own; 0.
  HRESULT initClassVariables();

  // The customer hook, the selection check, the start of the process, the
  // cache directories, the Save Manager flag, the name checks and the first
  // writing of never-saved parts and drawings into the files folder. A name
  // taken there (a file or its side file, whether a document of the session
  // holds it or not) is never written over: it stops the save as a duplicate
  // name. E_FAIL (after its message) when the save must stop.
  HRESULT initSaveProcessResources();
  // Phase 1; E_FAIL (after its message) when the save must stop. The Save
  // Manager is asked for only once "desc.xml" and "catia_options.txt" are
  // written whole; a request that does not reach the companion fails it.
  HRESULT saveProcessPhase1();
  // Phase 2; E_FAIL (reported) when the save must stop. The companion's
  // reply to the request of the phase is waited for; the product masks are
  // taken off only once it came.
  HRESULT saveProcessPhase2();
  // Phase 3: a cancel in "results" (message 11102, the model released), the
  // answer read into the model, the documents saved into the staging folder
  // (a document the host could not write there: message 11216 and E_FAIL
  // before any side file), the side files, the check-in and its reply, then
  // the status in CATIA and the file dates.
  HRESULT saveProcessPhase3();
  // The batch save's import data as session properties; the session's result.
  HRESULT setImportData(CATUnicodeString drawingItemId, CATUnicodeString drawingItemRevId,
                        CATListValCATUnicodeString designTableNames,
                        CATListValCATUnicodeString designTableIds,
                        CATListValCATUnicodeString designTableRevIds);
  // The configuration's files directory; its failure is reported (4103 "setFilesDirectory").
  HRESULT setStagingDirectory(CATUnicodeString directory);
  // The whole save without the state command: resources, phases 1 (a failure
  // is reported, the save goes on), 2 and 3 (unless the user cancelled), the
  // release. 0.
  HRESULT startSaveProcess();
  // The same save, with its outcome for the caller that must tell it on: 0
  // when every step ran and succeeded; else the first failure (of the
  // resources or a phase), E_ABORT when the user or the host stopped it
  // before its documents were checked in. 0.
  HRESULT startSaveProcess(HRESULT& oOutcome);
  // The user cancelled in the progress window (message 11102, ":user_cancel"),
  // or the host's stop reached the save (the process's stop flag).
  bool stoppedBetweenPhases();
  // Undo stacks emptied, windows renamed, the documents the save opened
  // closed, the save utility destroyed, the customer hook after the save, the
  // model session deleted. 0.
  HRESULT releaseSaveProcessResources();

  // The customer scripts of "custom_CATScript", without arguments; their results.
  HRESULT userExitBeforeSave();
  HRESULT userExitAfterSave();

 private:
  RQ3CAACmdSaveFactory(const RQ3CAACmdSaveFactory&) = delete;
  RQ3CAACmdSaveFactory& operator=(const RQ3CAACmdSaveFactory&) = delete;

  // What the configuration answers while the worker lives: each preference
  // boolean read once per save (ENVManager::PreferencesKept).
  struct KeptSettings;
  std::unique_ptr<KeptSettings> _kept;

  HRESULT checkCacheDirectories(bool& goOn);
  HRESULT checkFileNames();
  HRESULT writeNeverSavedDocuments();
  HRESULT askQuestions();
  // ---- The steps of phase 1. A step that ends it (trace.ended()) gives its result.
  // The work space of the active document (of the selection for Save Selected),
  // by the kind of document; 0 or the failure of its build.
  HRESULT buildActiveWorkSpace(EMHOperation& trace, CATDocument* active, CATIProduct*& root,
                               RQ3CAAVekWorkSpace*& ws);
  // A work space for every drawing of the session, none the current one but ws.
  void buildDrawingWorkSpaces(RQ3CAAVekWorkSpace* ws);
  // "desc.xml" and "catia_options.txt" written whole, then the Save Manager
  // asked for; always ends phase 1.
  HRESULT runSaveManager(EMHOperation& trace);
  // ---- The steps of phases 2 and 3
  // "desc.xml" written from the model, by phase 1 and again by phase 2; false
  // (reported, message 11550, the journal naming the phase) when not whole.
  bool writeDescription(const EMHOperation& trace, const char* phase);
  // The request of phase 2 and what CATIA computes while the companion works,
  // then the reply; the phase's result.
  HRESULT askForCheckIn(EMHOperation& trace, TYPVectorPRQ3CAAVekWorkSpace* ordered, bool publications);
  // The side files of phase 3; the first failure of the geometry and composites ones.
  HRESULT writeSideFiles(const EMHOperation& trace);
  // The check-in request, the status in CATIA while the companion works,
  // the reply, the file dates and the drawing check (a save of commands 5, 6, 7).
  HRESULT checkIn(EMHOperation& trace);
  HRESULT applyStatus(EMHOperation& trace, RQ3CAAVekWorkSpace*& drawingWs);
  HRESULT setFileDates(EMHOperation& trace, RQ3CAAVekWorkSpace*& drawingWs);
  HRESULT checkDrawing(EMHOperation& trace, RQ3CAAVekWorkSpace* drawingWs);
  // The reply of a kept connection; false (message 11549) when the companion
  // closed it or went away instead of answering.
  bool replyCame(const EMHOperation& trace, const char* request);
  // The journal's dump of the model at the end of a phase, with the debug flag.
  void dumpModel(const char* phase, const char* suffix);
};
