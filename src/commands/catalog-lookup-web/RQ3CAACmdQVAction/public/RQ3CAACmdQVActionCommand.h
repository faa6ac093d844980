// The base of the page commands of the hosted web client: execute is one run
// with the identifier its class answers (RQ3CAACmdRun.h): the start-up sends
// the running report only (lock -1), a failed one is told (message 11102);
// the worker RQ3CAACmdQVActionFactory asks the companion for the page's
// action. Nothing is locked, nothing given back.
#pragma once

#include "CATString.h"
#include "CATUnicodeString.h"
#include "RQ3CAACmdBaseCommandCAA.h"
#include "WinTypes.h"

class RQ3CAACmdQVActionCommand : public RQ3CAACmdBaseCommandCAA {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdQVActionCommand::"

  RQ3CAACmdQVActionCommand(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdQVActionCommand() override;

  HRESULT execute() override;
  // The command's identifier (109, 110 or 91); a failure ends execute with it.
  virtual HRESULT getCommandIdentifier(int& id) = 0;
};
