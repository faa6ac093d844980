// The command of the creation of a part dataset from the hosted web client, made by name: the host's
// dictionary gets "fctCreateRQ3CAACmdCreateCATPartDatasetMain", which makes the command 42, which no header
// of the system names: it is made by its class name and asks the host to activate it. The library registers
// it from its registration function, which the host runs when it loads "RQ3CAACmdCreateCATPartDataset":
//
//   RQ3CAACmdCreateCATPartDatasetTable().install();
//   fctCreateRQ3CAACmdCreateCATPartDatasetMain(nullptr);  // made by name, activated by the host
#pragma once

#include "RQ3CAACmdCreateCATPartDatasetMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdCreateCATPartDataset_COMMANDS(X) \
  X(RQ3CAACmdCreateCATPartDatasetMain, RQ3CAACmdCreateCATPartDatasetMain, "", 42)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdCreateCATPartDataset, RQ3CAACmdCreateCATPartDataset_COMMANDS);
