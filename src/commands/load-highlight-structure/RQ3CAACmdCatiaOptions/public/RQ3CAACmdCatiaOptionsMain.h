// The CATIA-options command. Its activation only posts a time-out of 1 ms on
// the main application, with the command as the time-out's client; the
// command stays alive until the time-out has run:
// - with the temporary directories and the installation directory in place
//   (messages 11181 and 11158 otherwise), the installation's batch script
//   "CATScript_batch\Catia_Options.CATScript" runs with the CATIA screen locked
//   (a failed run is cleaned up as a failed script command's);
// - then, whatever came of it, CATIA started with "-batch" ends with exit code
//   0; otherwise the command asks for its destruction.
// A command destroyed before its time-out (the host cancelled it) takes the
// time-out with it.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdBaseCommand.h"

class RQ3CAACmdCatiaOptionsMain : public RQ3CAACmdBaseCommand {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdCatiaOptionsMain::"
  // The script: its folder below the installation directory and its file.
  static const CATUnicodeString _CteSCRIPT_FILE;  // "Catia_Options.CATScript", of the batch scripts' folder

  RQ3CAACmdCatiaOptionsMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdCatiaOptionsMain() override;

  // Posts the time-out; 0 (completed).
  CATStatusChangeRC Activate(CATCommand* fromClient, CATNotification* notification) override;

  // The time-out: the script, then the closing step, for the command that is the client.
  static void runOptionsScript(CATCommand* client, int milliseconds, void* data);

 private:
  RQ3CAACmdCatiaOptionsMain(const RQ3CAACmdCatiaOptionsMain&) = delete;
  RQ3CAACmdCatiaOptionsMain& operator=(const RQ3CAACmdCatiaOptionsMain&) = delete;

  // The end: CATIA ends under "-batch", else the command goes.
  void close();

  unsigned char _waiting;  // the time-out is posted and has not run
};
