// The worker of the instance-property dialog: the product instances of the
// selection, each counted once and held until the worker goes.
#pragma once

#include <vector>

#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class CATIProduct;

class RQ3CAACmdCreateInstancePropertyFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdCreateInstancePropertyFactory::"

  RQ3CAACmdCreateInstancePropertyFactory();
  // Releases the instances.
  ~RQ3CAACmdCreateInstancePropertyFactory();

  // The process of the start: the active document and, for every path of the
  // selection, the instance (in its father's context) of the path's last
  // object, each once. E_FAIL with error 11138 while the web client's window
  // is active, with 20118 for an empty selection, with 11149 when the
  // selection gives no instance, and when there is no active document. The
  // model session is let go at the end; the process stays until releaseProcess.
  HRESULT startCreateInstancePropertyProcess(int commandId);

  // The instances in the order of the selection; borrowed.
  const std::vector<CATIProduct*>& instances() const { return _instances; }

 private:
  RQ3CAACmdCreateInstancePropertyFactory(const RQ3CAACmdCreateInstancePropertyFactory&) = delete;
  RQ3CAACmdCreateInstancePropertyFactory& operator=(const RQ3CAACmdCreateInstancePropertyFactory&) = delete;

  void clearInstances();
  HRESULT collectInstances();

  std::vector<CATIProduct*> _instances;  // counted
};
