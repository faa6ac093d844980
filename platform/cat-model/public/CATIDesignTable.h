// A design table: knowledge parameters driven from a table file. Its file path
// is read through its automation view (CATIADesignTable); sheets, configurations
// and cells come with the knowledge parameters.
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATIDesignTable;

class CATIDesignTable : public virtual CATBaseUnknown {
  CATDeclareInterface;
};
CATDeclareHandler(CATIDesignTable, CATBaseUnknown);
