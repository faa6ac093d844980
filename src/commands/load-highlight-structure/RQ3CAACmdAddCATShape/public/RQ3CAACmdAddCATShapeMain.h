// The add-CATShape command (identifier 32): for the one product selected in
// the active CATProduct document, the companion ("AddCATShapeCommand") puts a
// CATShape file into the files directory and names it on line 2 of
// "results"; the file gets the next numbered name beside the product's other
// CATShape files ("<base>_<n>.CATShape") and becomes a shape representation
// of the product, active on the selected instance. The companion is unlocked
// at the end of every run; the command answers the start-up's result, not
// the worker's.
#pragma once

#include "RQ3CAACmdRun.h"

RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdAddCATShapeMain);
