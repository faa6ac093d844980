// The synchronize-active-shapes command (identifier 33): the active shape
// representations of a product from the PDM brought in line with what the
// PDM side prescribes. "desc.xml" of the active product's work space goes to
// the companion ("SynchronizeActiveShapesCommand"), which completes it with
// "ActivateShapes" pairs (key, shape name) on the work space and its
// occurrences: key "CATProduct" or "CATPart" names the product itself, any
// other key the instance name of one of its components. Products whose
// active representation differs from their default one are first put back on
// the default. The progress window stays disabled; the companion is unlocked
// at the end of every run; the command answers the start-up's result.
#pragma once

#include "RQ3CAACmdRun.h"

RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdSynchronizeActiveShapesMain);
