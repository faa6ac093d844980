// The current selection of an editor (CATFrmEditor::GetCSO): what the user has
// selected. The stand-in records every change (catmodel::selectionEvents).
#pragma once

#include "CATSO.h"

class CATFrmEditor;

class CATCSO : public CATSO {
  CATDeclareClass;

 public:
  explicit CATCSO(CATFrmEditor* editor = nullptr);
  ~CATCSO() override;

  // Adds every path of the set (AddElement with the flag; the set is left as it
  // is). S_OK; E_FAIL for no set.
  HRESULT AddSO(CATSO* set, int flag = 0);

 protected:
  void changed(const char* kind, CATPathElement* path, int flag) override;

 private:
  [[maybe_unused]] CATFrmEditor* _editor;  // the owner
};
