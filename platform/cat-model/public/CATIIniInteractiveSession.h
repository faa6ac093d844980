// The interactive side of the session: documents opened in an editor (a window
// of their own). Closing and saving through the editor come with the windows.
#pragma once

#include "CATBaseUnknown.h"
#include "CATBoolean.h"

class CATFrmEditor;
extern const IID IID_CATIIniInteractiveSession;

class CATIIniInteractiveSession : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Opens (or finds) the document and gives a new editor of it (the session's,
  // not counted). E_FAIL and null when the file cannot be opened.
  virtual HRESULT Open(const char* path, CATBoolean readOnly, CATFrmEditor** editor) = 0;
  // Closes an editor of the session (CATFrmEditor::Close: its windows go, the
  // document leaves unless something keeps it); E_FAIL for a null, closed or
  // unknown editor.
  virtual HRESULT Close(CATFrmEditor* editor) = 0;
  // Saves the editor's document as CATDocumentServices::SaveAs does: with a
  // format ("stl", "wrl", ...) an export file at path, the document unchanged.
  // E_FAIL for a null, closed or unknown editor.
  virtual HRESULT SaveAs(CATFrmEditor* editor, const char* path, const char* format) = 0;
};
CATDeclareHandler(CATIIniInteractiveSession, CATBaseUnknown);
