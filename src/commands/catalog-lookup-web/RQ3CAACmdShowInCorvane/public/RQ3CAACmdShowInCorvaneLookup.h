// The worker base of the three PDM lookup commands: one run that resolves the
// active document or the selected products to PDM items
// (RQ3CAACmdShowInCorvaneUtility), writes them to the temporary directory's
// "documents.txt" and sends the command's request, which differs. A worker
// derives from it and starts the run with its own request:
//
//   HRESULT RQ3CAACmdImpactAnalysisFactory::startImpactAnalysisProcess(long lock) {
//     return lookUpAndAsk(_CteCLASS_NAME, "startImpactAnalysisProcess", kLookup, lock);
//   }
//
// Host user-interface thread only.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdShowInCorvaneLookup : public RQ3CAACmdFactory {
 public:
  RQ3CAACmdShowInCorvaneLookup();
  ~RQ3CAACmdShowInCorvaneLookup();

 protected:
  struct Lookup {
    int command;              // its identifier: the process is set from it
    int failureCode;          // the worker's reports
    int allocationCode;       // a utility that cannot be made
    const char* requestText;  // journalled before the request
    CompanionRequest request;
    bool webClientFirst;   // with the hosted web client as PDM client, its window opened first
    const char* stopText;  // journalled when the active document cannot be looked up; null for none
  };

  // A request whose sending tells nothing back: 0 once sent.
  template <void (SOCKManager::*Send)(long)>
  static HRESULT sent(SOCKManager& companion, long lock) {
    (companion.*Send)(lock);
    return 0;
  }

  // The run, journalled under prefix and operation: the process set and
  // initiated, the items resolved and written, the request sent (nothing sent
  // when no item was resolved, "documents.txt" could not be written whole or
  // the web-client window did not open), the selected products and the
  // process released. 0 once the request went; the failure otherwise.
  HRESULT lookUpAndAsk(const CATUnicodeString& prefix, const char* operation, const Lookup& lookup,
                       long lock);

 private:
  HRESULT resolveAndAsk(EMHOperation& op, const Lookup& lookup, long lock,
                        class CATListPtrCATBaseUnknown& products);
};
