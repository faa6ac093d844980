// A command that runs a host script of the installation, chosen by its command
// name (the script table of getCATScriptFromCommandId). Its activation only
// posts a time-out of 1 ms on the main application and ends the command; the
// script runs later from the host's event loop (execute), with no command
// object involved, between a lock and an unlock of the CATIA screen. One
// script of this class runs at a time in the process: a time-out that fires
// while one runs is dropped, until that run ends. A script command that
// arrives while a command run is alive (a save waiting for its Save Manager,
// from a header or the companion's inbound field alike) is refused: nothing
// runs and nothing of that run is touched, and the user is told (message
// 11562; not while a script runs, whose own run it is). A run that a script
// began and left alive is ended when the script returns.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdBaseCommand.h"

class RQ3CAACmdBaseCommandCATScript : public RQ3CAACmdBaseCommand {
  CATDeclareClass;

 public:
  // Sub-folders of the installation directory.
  static const CATUnicodeString CteCATSCRIPT_DIR_NAME;        // "/CATScript"
  static const CATUnicodeString CteCATSCRIPT_BATCH_DIR_NAME;  // "/CATScript_batch"

  // No parent, name "RQ3CAACmdBaseCommandCATScript".
  RQ3CAACmdBaseCommandCATScript();
  RQ3CAACmdBaseCommandCATScript(CATCommand* parent, const CATString& name);
  // A fresh default base; nothing is copied.
  RQ3CAACmdBaseCommandCATScript(const RQ3CAACmdBaseCommandCATScript& other);
  // Changes nothing.
  RQ3CAACmdBaseCommandCATScript& operator=(const RQ3CAACmdBaseCommandCATScript& other);
  ~RQ3CAACmdBaseCommandCATScript() override;

  // Posts the time-out with a copy of the command name (not while a run is
  // alive), then ends the command.
  CATStatusChangeRC Activate(CATCommand* fromClient, CATNotification* notification) override;

  // The activation of a command of another library that runs one script of
  // the table by its name ("Load", "FinalLoad", "PurgeStagingDir"): the
  // time-out of 1 ms posted with executeChecked as its handler (not while a
  // run is alive), the command's delayed destruction requested.
  static CATStatusChangeRC postScript(CATCommand& command, const char* name);
  // The time-out of postScript: nothing without the temporary directories
  // (message 11181); otherwise as execute.
  static void executeChecked(CATCommand* client, int milliseconds, void* data);

  // The time-out: runs the script of the name (data, a CATString the callback
  // deletes) unless one runs or a run is alive; a failed run is cleaned up by
  // releaseOnFail.
  static void execute(CATCommand* client, int milliseconds, void* data);
  // The installation directory with its separator followed by the name's
  // sub-folder, and the script file; 0. E_FAIL, both empty, for a name without
  // script or when the installation directory is not valid (message 11158).
  static HRESULT getCATScriptFromCommandId(const CATString& name, CATUnicodeString& folder,
                                           CATUnicodeString& file);
  // Runs the script file of the folder (entry "CATMain", no arguments) with
  // the CATIA screen locked, and cleans up a failed run with releaseOnFail;
  // the screen is unlocked in every case. A script that returns without
  // error but with a run alive that it began (initCommand without
  // releaseCommand) and no command object holds has that run ended as
  // releaseOnFail ends it, and the journal says so. The script's result.
  static HRESULT runLockedScript(const CATUnicodeString& folder, const CATUnicodeString& file);
  // The clean-up after a failed command: closes the progress window with
  // "CLOSE_WITH_ERROR", or without one gives back the companion lock of the
  // running command (its own lock identifier; nothing without one); closes the
  // journal, removes the description-file reader's tools and the dummy-part
  // classifier, and releases the run. Nothing while a command object holds the
  // alive run: that run is not the failed command's. Always 0.
  static HRESULT releaseOnFail();

  // A script of this class is running.
  static unsigned char isRunning() { return _is_running; }

 private:
  static unsigned char _is_running;
};
