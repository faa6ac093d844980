// The state-details command: the display (36) shows in the PDM side's status
// window the states of what is selected in CATIA (or of the active document);
// the update (37), sent by the companion while that window is open, refreshes
// the states of the documents it lists. One run: the companion locked with
// the run's lock identifier, the worker (RQ3CAACmdStateDetailsFactory.h) run
// with it, and for the display the companion unlocked again; the update leaves
// the lock to the companion, which asked for it.
#pragma once

#include "CATString.h"
#include "CATUnicodeString.h"
#include "RQ3CAACmdBaseCommandCAA.h"

class RQ3CAACmdStateDetailsMain : public RQ3CAACmdBaseCommandCAA {
  CATDeclareClass;

 public:
  // "RQ3CAACmdStateDetailsMain::" until a command is made; then the made
  // command's creation name followed by "::" (the journal context of its run).
  static CATUnicodeString _CteCLASS_NAME;

  // name: the creation name, "RQ3CAACmdStateDetailsUpdate" making the update
  // and any other the display. argument: the header's text; for the update,
  // one that reads as the integer 1 asks for the design tables.
  RQ3CAACmdStateDetailsMain(CATCommand* parent, const CATString& name, const CATString* argument);
  ~RQ3CAACmdStateDetailsMain() override;

  // The run; its result (0 when TEMP or TMP is missing).
  HRESULT execute() override;

  int commandId() const { return _command_id; }
  bool managesDesignTables() const { return _design_tables; }

 private:
  int _command_id;
  bool _design_tables;
};
