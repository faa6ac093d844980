// The editor of a document opened interactively (CATIIniInteractiveSession::Open).
// Windows, layouts, the current editor and the selection extend this class in
// their own area.
#pragma once

#include "CATModelObject.h"

class CATDocument;

class CATFrmEditor : public CATModelObject {
  CATDeclareClass;

 public:
  // The edited document; null once it has left the session.
  CATDocument* GetDocument() const;

  ~CATFrmEditor() override;

 private:
  friend struct catmodel::impl::Access;
  explicit CATFrmEditor(CATDocument* document);
  CATDocument* _document;  // the session's
};
