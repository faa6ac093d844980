// Why the PDM side delivered a document: the "<LoadType>" of its side file.
#pragma once

#include "CATUnicodeString.h"

enum EnumLoadedFor {
  LOADED_FOR_NONE = 0,  // an ordinary load
  LOADED_FOR_LFC = 1,   // "LFC": for a life-cycle action
  LOADED_FOR_CONSULT = 2,
  LOADED_FOR_LFC_CGR = 3,
  LOADED_FOR_CONSULT_CGR = 4,
  LOADED_FOR_CGR = 5
};

// The load a "<LoadType>" text names: "LFC", "consult", "LFCCgr",
// "consultCgr" or "Cgr" (case counting); LOADED_FOR_NONE for any other text.
EnumLoadedFor loadedForOfLoadType(const CATUnicodeString& loadType);
