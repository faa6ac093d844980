// The command of the creation of a product dataset from the hosted web client: one run of its rules
// (RQ3CAACmdRun.h, the rules in its source) with its worker, RQ3CAACmdCreateCATProductDatasetFactory.
#pragma once

#include "RQ3CAACmdRun.h"

RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdCreateCATProductDatasetMain);
