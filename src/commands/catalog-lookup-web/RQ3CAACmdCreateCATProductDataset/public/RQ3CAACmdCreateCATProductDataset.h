// The command of the creation of a product dataset from the hosted web client, made by name: the host's
// dictionary gets "fctCreateRQ3CAACmdCreateCATProductDatasetMain", which makes the command 43, which no
// header of the system names: it is made by its class name and asks the host to activate it. The library
// registers it from its registration function, which the host runs when it loads
// "RQ3CAACmdCreateCATProductDataset":
//
//   RQ3CAACmdCreateCATProductDatasetTable().install();
//   fctCreateRQ3CAACmdCreateCATProductDatasetMain(nullptr);  // made by name, activated by the host
#pragma once

#include "RQ3CAACmdCreateCATProductDatasetMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdCreateCATProductDataset_COMMANDS(X) \
  X(RQ3CAACmdCreateCATProductDatasetMain, RQ3CAACmdCreateCATProductDatasetMain, "", 43)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdCreateCATProductDataset, RQ3CAACmdCreateCATProductDataset_COMMANDS);
