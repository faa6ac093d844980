// The base of every command of the system: a host command (CATCommand.h) and
// the two static operations that bracket every command run. A command run
// begins with init (a fresh process state and configuration manager) and ends
// with release (the run's exchange files deleted, both singletons destroyed).
// Between them the command's own code sets its identifier, takes its lock
// identifier and loads the configuration (ENVManager::load).
//
// Runs never overlap: init refuses to begin a run while another one is alive
// and leaves that run's singletons alone; release ends the run that is alive
// and does nothing without one. A command whose init was refused runs nothing
// and does not call release.
//
// A state or dialog command holds its run for its whole life (initHeld): the
// host's loop goes on meanwhile, and whatever else runs then (a script, a
// command started from a header or by the companion) may not end that run,
// whose singletons the holder keeps pointers to. release leaves a held run
// alone; only its holder ends it (releaseHeld).
//
#pragma once

#include "CATCommand.h"
#include "WinTypes.h"

class RQ3CAACmdBaseCommand : public CATCommand {
  CATDeclareClass;

 public:
  // No parent, name "RQ3CAACmdBaseCommand".
  RQ3CAACmdBaseCommand();
  RQ3CAACmdBaseCommand(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdBaseCommand() override;

  // Each requests the command's delayed destruction.
  CATStatusChangeRC Activate(CATCommand* fromClient, CATNotification* notification) override;
  CATStatusChangeRC Desactivate(CATCommand* fromClient, CATNotification* notification) override;
  CATStatusChangeRC Cancel(CATCommand* fromClient, CATNotification* notification) override;

  // Begins a run: destroys the process state and the configuration manager, in
  // that order, and creates both anew. 0; E_FAIL, touching nothing, while a run
  // is alive.
  static HRESULT init();
  // The same, for a command object that holds the run until releaseHeld.
  static HRESULT initHeld(const void* holder);
  // Ends the run: unless keep, debug mode or the CATIA-options-only process,
  // deletes "catia_options.txt" (kept for the two catalog commands) and
  // "OpenCatProducts" of the temporary directory; then removes the progress
  // window's client, destroys the process state and the configuration
  // manager (and with it the companion client) and writes the live tracked
  // objects to the memory debug log. Nothing without a run, or for a run that
  // a command object holds. Always 0.
  static HRESULT release(unsigned char keep);
  // The same for the run that holder holds; nothing for any other. Always 0.
  static HRESULT releaseHeld(const void* holder, unsigned char keep);
  // The last request of a command run: the unlock of the lock identifier,
  // sent to the companion client of the configured port (nothing without a
  // port; the client sends nothing for -1 and -2). The client's result; 0
  // without port.
  static HRESULT unlockCompanion(long lockId);
  // A run is alive: begun by init and not yet released.
  static unsigned char isRunAlive();
  // The command object that holds the alive run; null for a run no command
  // object holds, or without run.
  static const void* runHolder();

 private:
  RQ3CAACmdBaseCommand(const RQ3CAACmdBaseCommand&) = delete;
  RQ3CAACmdBaseCommand& operator=(const RQ3CAACmdBaseCommand&) = delete;

  static HRESULT endRun(unsigned char keep);

  static unsigned char _is_run_alive;
  static const void* _p_run_holder;
};
