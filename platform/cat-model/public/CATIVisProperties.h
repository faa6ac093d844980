// Graphic properties of a product instance. Only the show property is held.
#pragma once

#include "CATBaseUnknown.h"
#include "CATVisPropertiesValues.h"

// Property kinds and geometry types of the host (numbers as the host has them).
typedef int CATVisPropertyType;
typedef int CATVisGeomType;
#define CATVPShow 7
#define CATVPGlobalType 0

extern const IID IID_CATIVisProperties;

class CATIVisProperties : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // S_OK when the geometry type carries graphic properties (the global type does).
  virtual HRESULT IsGeomTypeDefined(CATVisGeomType geomType) = 0;
  // Reads a property into values; only CATVPShow on the global type is known.
  virtual HRESULT GetPropertiesAtt(CATVisPropertiesValues& values, CATVisPropertyType kind,
                                   CATVisGeomType geomType) = 0;
};
CATDeclareHandler(CATIVisProperties, CATBaseUnknown);
