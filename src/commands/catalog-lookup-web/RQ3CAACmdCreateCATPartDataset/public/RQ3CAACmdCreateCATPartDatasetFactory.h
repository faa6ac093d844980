// The worker of the creation of a part dataset from the hosted web client: one start that asks the companion
// for the work, which the companion then does in its own windows.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdCreateCATPartDatasetFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdCreateCATPartDatasetFactory::"

  RQ3CAACmdCreateCATPartDatasetFactory();
  ~RQ3CAACmdCreateCATPartDatasetFactory();

  // After initiateProcess (a failure reported 7301 sets failFlag and sends
  // nothing), sends "DoCreateCATPartDatasetAction" with "client=QV" and the
  // lock identifier, journalled. The first failure, else 0.
  HRESULT startCreateCATPartDatasetFactory(long lock, unsigned char& failFlag);
};
