// The format of a sheet: its drawing format and its orientation. Answered by
// sheets that have a format.
#pragma once

#include "CATBaseUnknown.h"

class CATIDftFormat;
extern const IID IID_CATIDftSheetFormat;

// The sheet's orientation: 0 portrait, 1 landscape (any other value is kept).
typedef int CATSheetOrientation;
#define CATSheetOrientationPortrait 0
#define CATSheetOrientationLandscape 1

class CATIDftSheetFormat : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual HRESULT GetSheetOrientation(CATSheetOrientation& orientation) = 0;
  // The drawing format (counted).
  virtual HRESULT GetDrawingFormat(CATIDftFormat*& format) = 0;
};
CATDeclareHandler(CATIDftSheetFormat, CATBaseUnknown);
