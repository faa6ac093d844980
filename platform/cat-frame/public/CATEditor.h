// The host's base of the Properties editors (CATIEditProperties.h): it gives
// the host's defaults, a repaint after each commit and no undo of its own; the
// subclass does the rest.
#pragma once

#include "CATIEditProperties.h"

class CATEditor : public virtual CATIEditProperties {
  CATDeclareClass;

 public:
  CATEditor();
  ~CATEditor() override;

  // TRUE.
  CATBoolean OKToRepaintOnCommit() override;
  // Null.
  CATBaseUnknown* GetUndoFromEditor() override;
};
