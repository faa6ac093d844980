// The workbook side of a design table's sheet (tables of several sheets only).
// Sheets are numbered from 1 in the workbook's order.
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATICkeOleSheet;

class CATICkeOleSheet : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual int GetActiveSheet() = 0;
  // Makes sheet n the active one (any n from 1; the sheet holds the old cells
  // until it is reloaded). The host's spreadsheet application then saves the
  // workbook with that sheet active: the file is written again when the
  // workbook has such a sheet. E_INVALIDARG below 1.
  virtual HRESULT SetActiveSheet(int sheet) = 0;
};
CATDeclareHandler(CATICkeOleSheet, CATBaseUnknown);
