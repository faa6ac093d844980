// The worker of the creation of a product dataset from the hosted web client: one start that asks the
// companion for the work, which the companion then does in its own windows.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdCreateCATProductDatasetFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdCreateCATProductDatasetFactory::"

  RQ3CAACmdCreateCATProductDatasetFactory();
  ~RQ3CAACmdCreateCATProductDatasetFactory();

  // After initiateProcess (a failure reported 7401 sets failFlag and sends
  // nothing), sends "DoCreateCATProductDatasetAction" with "client=QV" and the
  // lock identifier, journalled. The first failure, else 0.
  HRESULT startCreateCATProductDatasetFactory(long lock, unsigned char& failFlag);
};
