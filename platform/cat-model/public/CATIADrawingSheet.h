// The automation view of a drawing sheet: paper size, scale and orientation.
#pragma once

#include "CATIABase.h"

extern const IID IID_CATIADrawingSheet;

// Paper sizes; a known ISO size also gives the sheet its drawing format
// ("A0 ISO" .. "A4 ISO").
enum CatPaperSize {
  catPaperA0 = 0,
  catPaperA1 = 1,
  catPaperA2 = 2,
  catPaperA3 = 3,
  catPaperA4 = 4,
  catPaperUser = 13
};
enum CatPaperOrientation { catPaperPortrait = 0, catPaperLandscape = 1, catPaperBestFit = 2 };

class CATIADrawingSheet : public virtual CATIABase {
  CATDeclareInterface;

 public:
  virtual HRESULT get_PaperSize(CatPaperSize& size) = 0;
  virtual HRESULT put_PaperSize(CatPaperSize size) = 0;
  virtual HRESULT get_Scale(double& scale) = 0;
  virtual HRESULT put_Scale(double scale) = 0;
  virtual HRESULT get_Orientation(CatPaperOrientation& orientation) = 0;
  virtual HRESULT put_Orientation(CatPaperOrientation orientation) = 0;
};
CATDeclareHandler(CATIADrawingSheet, CATBaseUnknown);
