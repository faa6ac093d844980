// The base of every command worker (the classes whose names end in "Factory"):
// what one process of a command needs. A command object constructs a worker,
// lets it run one process and destroys it:
//
//   MyFactory worker;                 // members filled, the model session made (initClassVariables)
//   worker.initiateProcess();         // dynamic messages cleared, host options into the session
//   ... the process of the derived worker ...
//   worker.releaseProcess();          // model session deleted, process state released
//
// The model session lives for one operation: it is the operation's
// RQ3CAAVekSession, made (or found) when the worker is constructed, and shared
// by every worker of the operation (a save's worker and the workers its steps
// make). Each worker's releaseProcess ends its own hold on it; the session is
// deleted once, when the last worker holding it ends (by releaseProcess or by
// its destructor) after one of them ended its process. A worker destroyed
// without releaseProcess, while none ended its process, leaves the session as
// it is. Its switch manager is the session's.
//
// Besides, the worker chooses the staging directory of a document, greys and
// gives back CATIA's command headers per window while the companion's Save
// Manager is open, locks the CATIA screen, renames CATIA's windows after their
// files, runs the installation's scripts and writes the files the companion
// reads ("catia_options.txt", "OpenCatProducts", "CADFilesInSession.txt" in the
// temporary directory).
//
// The configuration manager and the companion client are the running
// command's (not owned). Failures are reported with codes 4001 (a file that
// cannot be opened) and 4003 (a failed call) and returned; none throws. Host
// user-interface thread only.
#pragma once

#include "CATAutomationTypes.h"
#include "CATListOfCATUnicodeString.h"
#include "CATString.h"
#include "CATUnicodeString.h"
#include "RQ3CAAToolsCommon.h"
#include "WinTypes.h"

class CATDocument;
class CATIProduct;
class EMHOperation;
class ENVManager;
class RQ3CAACache;
class RQ3CAAToolsSwitchMgt;
class RQ3CAAVekDocument;
class RQ3CAAVekSession;
class RQ3CAAVekWorkSpace;
class SOCKManager;
class TYPMapCATUnicodeStringPVoid;

class RQ3CAACmdFactory {
 public:
  // Context of the journal records and error reports: "RQ3CAACmdFactory::".
  static const CATUnicodeString _CteCLASS_NAME;

  RQ3CAACmdFactory();
  ~RQ3CAACmdFactory();

  // The configuration manager and its companion client, the model session
  // (made when there is none) and its switch manager. E_FAIL, reported 4003
  // with the call, without session or switch manager; the result goes to the journal.
  HRESULT initClassVariables();

  // The common start of a process: the message dialogs' dynamic messages
  // cleared, the host options read (initCatiaOptions; a failure is reported
  // 4003 "initCatiaOptions" and returned), "results" deleted for the
  // state-details process and "backupList" when the process state manages it.
  HRESULT initiateProcess();
  // The end of a process: the worker lets go of the model session, which is
  // deleted when no other worker holds it, then the process state released
  // (PROCManager::releaseProcess). 0.
  HRESULT releaseProcess();
  // The model-session half of releaseProcess alone, for a worker that lives on
  // after its process without the model (a dialog's): the process state stays.
  void releaseModelSession();

  // The staging directory of the document, stored in the model session: the
  // files directory, or the catalog directory for a catalog or a catalog
  // component (as the session's side-file cache knows it) while the command
  // manages catalog staging; the catalog directory must exist (message 11161)
  // and be writable (dynamic message 11223 with line 11163 and the directory).
  // E_FAIL without document (nothing stored) or for an unusable catalog
  // directory (stored all the same).
  HRESULT setProcessStagingPath(CATDocument* document);

  // The screen lock and the command headers below use no worker state: a
  // command calls them also before its worker exists and after it is gone.

  // The host's screen lock; their results.
  static HRESULT lockCATIAScreen();
  static HRESULT unlockCATIAScreen();

  // Greys every available header in the current window of the current layout,
  // except "MarketSolutions", "ReframeOnHSO", "Mav2ReturnToCATIA",
  // "CATAfrReframeOnPSOHdr", "UnstackWorkbench" and, with keepOwnHeader, the
  // command's own header; the identifiers it greyed are kept in the map under
  // the window's base name (class name "CATValListCATUnicodeString"). A window
  // with an entry is not greyed again. The last header lookup's result (0 when none).
  static HRESULT unavailableCatiaCommands(TYPMapCATUnicodeStringPVoid& greyed, const CATString& ownHeader,
                                          unsigned char keepOwnHeader);
  // Gives back the headers greyed in each window of the current layout that
  // has an editor, and erases (and frees) their entries. E_FAIL without layout.
  static HRESULT availableCatiaCommands(TYPMapCATUnicodeStringPVoid* greyed);

  // Names every window that shows a document after the document's file; during
  // Save As a catalog's specification tree is redrawn too (a failure is
  // reported 4003 "redrawCatalogDocumentSpecTree"). E_FAIL without layout.
  HRESULT refreshCATIAWindow();

  // Runs the script file of the installation's sub-folder (entry "CATMain",
  // these arguments, user interface allowed): its result; E_FAIL, nothing run,
  // when the file is missing; 0, nothing run, without installation directory.
  HRESULT startCATScriptSubProcess(const CATUnicodeString& subFolder, const CATUnicodeString& fileName,
                                   CATVariant* arguments, int argumentCount);

  // The files the current command manages, in order: "catia_options.txt",
  // "CADFilesInSession.txt", "OpenCatProducts"; the first failure is reported
  // (4003 with the writer's name) and returned, the files after it are not written.
  HRESULT writeCommunicationFilesForCorvane();

 protected:
  // A request to the companion: its client and the lock identifier of the run.
  typedef HRESULT (*CompanionRequest)(SOCKManager& companion, long lock);
  // The request between the journal lines "<text>" and "<text>100%": its
  // result; E_FAIL, nothing sent or journalled, without companion client.
  HRESULT askCompanion(const char* text, CompanionRequest request, long lock);
  // initiateProcess, then askCompanion unless it failed (reported under op's
  // context with code and "initiateProcess", *failFlag set when given);
  // releaseProcess in both cases. The first failure, else 0.
  HRESULT initiateAndAsk(const EMHOperation& op, int code, const char* text, CompanionRequest request,
                         long lock, unsigned char* failFlag = nullptr);

  // The model session's document of a design table. For one it does not hold
  // yet the document stays null, and the table is added to the model
  // session's side-file cache (without CATIA document), which `cache` is set
  // to; without cache E_FAIL, reported under op (code, "get_CacheManager").
  HRESULT findDesignTableDocument(const EMHOperation& op, int code, const CATUnicodeString& fileName,
                                  RQ3CAAVekDocument*& document, RQ3CAACache*& cache);
  // A design table the model session does not hold yet: a new item marked
  // "IsDesignTable" with the file's identity (the attributes of its side file
  // in the cache; part number: the file name without directory and
  // extension), its default document in the file's folder and that
  // document's default file, the three registered in the model session. A
  // failed step is reported under op (code and the step's name,
  // "getAttributeList" for the side file) and returned, document null.
  HRESULT createDesignTableDocument(const EMHOperation& op, int code, const CATUnicodeString& fileName,
                                    RQ3CAACache& cache, RQ3CAAVekDocument*& document);

  // The work space of one described element in the model session: with a
  // document and a product, a foreign file's; with a product only, a dummy
  // part's (name: its path; the foreign flag given); with a document only, a
  // document's that is no product (the catalog mark and paths given). The
  // call's result; failure or no work space: reported under op (code and the
  // call's name), E_FAIL.
  HRESULT createElementWorkSpace(const EMHOperation& op, int code, CATDocument* document,
                                 CATIProduct* product, const CATUnicodeString& name, bool foreign,
                                 unsigned char catalog, CATListValCATUnicodeString& catalogPath,
                                 RQ3CAAVekWorkSpace*& ws);

  // The document of the path in the CATIA session; when it is not there
  // (journal "Document is not found in session") the product is switched to
  // design mode for a second look, then back to visualisation. Null when it
  // is not found either way.
  CATDocument* documentInSessionOrDesignMode(CATIProduct* product, const CATUnicodeString& path);

  // The companion client of the run: the configuration manager's, else (a run
  // that took no lock of its own, such as the companion's state-details
  // update) the client of the configured port; null without either.
  SOCKManager* companionClient();

  // Copies the host settings of the process into the model session (cache,
  // upper case, publishing, analysis storage) and reads the part-number input
  // and DXF export settings. E_FAIL without session.
  HRESULT initCatiaOptions();
  // "catia_options.txt", from the session's options: 0, E_FAIL when it cannot
  // be opened or without session, or with the host cache active the result of
  // reading the release cache directories.
  HRESULT writeCatiaOptionsFile();
  // "OpenCatProducts": 0; E_FAIL (4001) when it cannot be opened; the failure
  // of listing the product documents (4003), the file then holding its first line.
  HRESULT writeOpenCatProductsFile();

  RQ3CAAToolsSwitchMgt* _p_switch_manager;  // the session's
  RQ3CAAToolsCommon _tools;
  RQ3CAAVekSession* _p_session;  // shared by the operation's workers (see above)
  SOCKManager* _p_socket;        // the configuration manager's
  ENVManager* _p_environment;    // not owned

 private:
  RQ3CAACmdFactory(const RQ3CAACmdFactory&) = delete;
  RQ3CAACmdFactory& operator=(const RQ3CAACmdFactory&) = delete;

  void holdSession(RQ3CAAVekSession* session);
  // Lets go of the session; deletes it when this was the last hold and a
  // worker has ended its process.
  void dropSession();

  static RQ3CAAVekSession* _p_shared_session;
  static int _session_holders;
  static unsigned char _session_ended;
};
