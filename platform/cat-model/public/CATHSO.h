// The highlighted set of an editor (CATFrmEditor::GetHSO): the objects the
// viewer shows highlighted. Changes are recorded like those of the CSO.
#pragma once

#include "CATSO.h"

class CATFrmEditor;

class CATHSO : public CATSO {
  CATDeclareClass;

 public:
  explicit CATHSO(CATFrmEditor* editor = nullptr);
  ~CATHSO() override;

 protected:
  void changed(const char* kind, CATPathElement* path, int flag) override;

 private:
  [[maybe_unused]] CATFrmEditor* _editor;  // the owner
};
