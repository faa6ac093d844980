// A paper form of a printer: its name and the orientation to print with
// (0 portrait, 1 landscape, 2 the host's automatic choice). A value.
#pragma once

#include "CATListOfValues.h"
#include "CATUnicodeString.h"

class CATPrintForm {
 public:
  CATPrintForm() = default;
  explicit CATPrintForm(const CATUnicodeString& name, int orientation = 0)
      : _name(name), _orientation(orientation) {}

  const CATUnicodeString& GetName() const { return _name; }
  void SetName(const CATUnicodeString& name) { _name = name; }
  int GetOrientation() const { return _orientation; }
  void SetOrientation(int orientation) { _orientation = orientation; }

  friend bool operator==(const CATPrintForm& a, const CATPrintForm& b) {
    return a._name == b._name && a._orientation == b._orientation;
  }
  friend bool operator!=(const CATPrintForm& a, const CATPrintForm& b) { return !(a == b); }

 private:
  CATUnicodeString _name;
  int _orientation = 0;
};

CATLISTV_DECLARE_NAMED(CATListValCATPrintForm, CATPrintForm);
