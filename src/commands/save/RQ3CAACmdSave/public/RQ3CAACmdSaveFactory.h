// The worker of a save: made for one save, it prepares the save's resources,
// runs phase 1 (the model of the documents to save built in the model
// session, the user's questions, "desc.xml" and "catia_options.txt" written,
// the companion asked to show its Save Manager) and releases everything at the
// end:
//
//   RQ3CAACmdSaveFactory worker;              // the model session obtained
//   if (SUCCEEDED(worker.initSaveProcessResources()) && SUCCEEDED(worker.saveProcessPhase1()))
//     ... the companion's Save Manager, then the later phases ...
//   worker.releaseSaveProcessResources();     // documents the save opened closed, model deleted
//
// The later phases that write the documents into the PDM are not part of this
// build: saveProcessPhase2 says so in the journal and fails, so a save whose
// Save Manager was closed with "go on" ends as a failed save does.
//
// Failures are reported with 4102 (a missing object, with the variable's
// name) and 4103 (a failed call, with the operation's name), context
// "RQ3CAACmdSaveFactory::". Host user-interface thread only.
#pragma once

#include "RQ3CAACmdFactory.h"

class CATDocument;
class CATIProduct;
class EMHOperation;
class RQ3CAAVekWorkSpace;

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
  // Not part of this build: journalled, E_NOTIMPL.
  HRESULT saveProcessPhase2();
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
};
