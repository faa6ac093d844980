// Mass properties of a part, a body or a feature, in SI units (kilograms,
// metres). Answered by objects whose mass properties are known: a part's
// product (instance or reference), its part feature, a body or a feature with
// its own data.
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATIInertia;

class CATIInertia : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // centre: 3 numbers; matrix: the 3x3 inertia matrix, 9 numbers row by row;
  // axes (9) and moments (3): the principal axes and moments. Pointers may be
  // null for values the caller does not want.
  virtual HRESULT GetInertia(double* density, double* mass, double* centre, double* matrix, double* axes,
                             double* moments, double* volume, double* wetArea) = 0;
};
CATDeclareHandler(CATIInertia, CATBaseUnknown);
