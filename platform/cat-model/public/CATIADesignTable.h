// The automation view of a design table.
#pragma once

#include "CATIABase.h"

extern const IID IID_CATIADesignTable;

class CATIADesignTable : public virtual CATIABase {
  CATDeclareInterface;

 public:
  // The full path of the table's source file (a new BSTR the caller frees).
  virtual HRESULT get_FilePath(CATBSTR& path) = 0;
};
CATDeclareHandler(CATIADesignTable, CATBaseUnknown);
