// A view of a sheet: its type and the object it is generated from. Types are
// the host's: 0 and 12 to 15 are the views that are not generated from a part
// or product (main, background, details, ...); the stand-in's generated views
// have the type 1 unless a test says otherwise.
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATIView;

class CATIView : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual int GetViewType() = 0;
  // The object the view shows (counted: a CATILinkableObject of the shown
  // document, its root product or part feature); null when the view shows
  // nothing or the document is not loaded.
  virtual CATBaseUnknown* GetLinkedObject() = 0;
};
CATDeclareHandler(CATIView, CATBaseUnknown);
