// The preselected set of an editor (CATFrmEditor::GetPSO): the objects the
// mouse passes over before the user selects. Changes are recorded like those
// of the CSO.
#pragma once

#include "CATSO.h"

class CATFrmEditor;

class CATPSO : public CATSO {
  CATDeclareClass;

 public:
  explicit CATPSO(CATFrmEditor* editor = nullptr);
  ~CATPSO() override;

 protected:
  void changed(const char* kind, CATPathElement* path, int flag) override;

 private:
  [[maybe_unused]] CATFrmEditor* _editor;  // the owner
};
