// The update-status command (identifier 34): the PDM status of the documents
// of the active product (all of them, or those of the selected products)
// refreshed. Only a document whose side file (".dat") exists is known to the
// PDM and takes part: "desc.xml" is written for those, the companion
// ("UpdateStatusCommand") updates it, and the status masks it gives are
// applied to the whole assembly. The progress window stays disabled; the
// companion is unlocked at the end of every run; the command answers the
// start-up's result, not the worker's.
#pragma once

#include "RQ3CAACmdRun.h"

RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdUpdateStatusMain);
