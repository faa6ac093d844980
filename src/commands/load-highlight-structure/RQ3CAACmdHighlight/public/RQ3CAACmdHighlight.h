// The highlight library's command table: the three highlight commands, made
// by name ("fctCreateRQ3CAACmdHighlightSelected", ...) and started by no
// header. The registration function, run when the host loads
// "RQ3CAACmdHighlight", puts their creation functions into the host's
// dictionary under their class names (RQ3CAACmdTable.h):
//
//   RQ3CAACmdHighlightTable().install();
#pragma once

#include "RQ3CAACmdHighlightMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdHighlight_COMMANDS(X)                                          \
  X(RQ3CAACmdHighlightSelected, RQ3CAACmdHighlightSelected, "", 52)             \
  X(RQ3CAACmdHighlightParent, RQ3CAACmdHighlightParent, "", 59)                 \
  X(RQ3CAACmdHighlightItemRevision, RQ3CAACmdHighlightItemRevision, "", 108)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdHighlight, RQ3CAACmdHighlight_COMMANDS);
