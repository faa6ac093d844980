// A document's editor: the editor an interactive open made for it
// (CATIIniInteractiveSession::Open), whose windows show it.
#pragma once

#include "CATBaseUnknown.h"

class CATFrmEditor;
extern const IID IID_CATIEditor;

class CATIEditor : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The first editor of the session that shows the document and is not
  // closed (the session's, not counted); null when there is none.
  virtual CATFrmEditor* GetEditor() = 0;
};
CATDeclareHandler(CATIEditor, CATBaseUnknown);
