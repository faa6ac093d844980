// UI activation of an object: which workshop the frame shows while the object
// is the current editor's UI-active object (CATFrmEditor::SetUIActiveObject),
// which command starts then, and making the object UI-active. The host's
// default implementation is CATExtIUIActivate.
#pragma once

#include "CATBaseUnknown.h"
#include "CATString.h"

class CATDocument;
class CATPathElement;

extern const IID IID_CATIUIActivate;

class CATIUIActivate : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The workshop's name; empty: the host's own workshop of the editor's document.
  virtual CATString GetWorkshop() = 0;
  // The header identifier of the command started with the workshop; empty for none.
  virtual CATString GetDefaultCommand() = 0;
  // Makes the path the UI-active object of the document's editor (the current
  // editor when it shows the document, else the first window's editor that
  // does); E_FAIL when no editor shows the document or the path is null.
  virtual HRESULT UIActivate(CATDocument* document, CATPathElement* path) = 0;
};
CATDeclareHandler(CATIUIActivate, CATBaseUnknown);
