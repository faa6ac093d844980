// The automation view of a drawing document (answered by "CATDrawing" documents).
#pragma once

#include "CATIADocument.h"

class CATIADrawingSheets;
extern const IID IID_CATIADrawingDocument;

// The drafting standard of a drawing.
enum CatDrawingStandard { catANSI = 0, catISO = 1, catJIS = 2 };

class CATIADrawingDocument : public virtual CATIADocument {
  CATDeclareInterface;

 public:
  // The sheets collection (counted).
  virtual HRESULT get_Sheets(CATIADrawingSheets*& sheets) = 0;
  virtual HRESULT get_Standard(CatDrawingStandard& standard) = 0;
  virtual HRESULT put_Standard(CatDrawingStandard standard) = 0;
};
CATDeclareHandler(CATIADrawingDocument, CATBaseUnknown);
