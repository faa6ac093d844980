// Static helpers that read attributes and knowledge parameters of features:
// the composites data of a part (material, surfacic mass, direction, alias,
// components of a type) and the mass properties of a ply as texts. No journal,
// no error records.
#pragma once

#include "CATISpecObject.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class APICATISpecObject {
 public:
  APICATISpecObject();
  ~APICATISpecObject();

  // The feature held by the attribute "CompMaterialSpec", "MaterialName" or
  // "MaterialWeightperSurfunit" of the feature (counted: the caller releases
  // it); null without attribute access, key or value.
  static CATISpecObject* getCompMaterialSpec(CATISpecObject* feature);
  static CATISpecObject* getMaterialNameSpecObject(CATISpecObject* feature);
  static CATISpecObject* getSurfacicMassSpecObject(CATISpecObject* feature);
  // The value of a knowledge parameter as text / as a real (empty, 0.0 when the
  // feature is no parameter or has no value).
  static CATUnicodeString getMaterialName(CATISpecObject* parameter);
  static double getSurfacicMass(CATISpecObject* parameter);
  // The real value of the parameter held by the attribute "Direction"; 0.0 when none.
  static double getDirection(CATISpecObject* feature);
  // The text attribute "MMAlias"; the feature's name when it is empty; empty
  // without the attribute.
  static CATUnicodeString getMMAlias(CATISpecObject* feature);
  // A new list (the caller deletes it) of the feature's components whose type
  // equals type ignoring case; every component for an empty type.
  static CATListValCATISpecObject_var* getListComponents(CATISpecObject* feature, CATUnicodeString type);
  // The mass properties as texts ("%.15Le", always with a point as decimal
  // separator): mass in grams, centre of gravity in millimetres, wet area in
  // mm2, inertia in g.mm2. Texts stay empty on failure, whose code is returned.
  static HRESULT getInertia(CATISpecObject* feature, CATUnicodeString& mass, CATUnicodeString& cogX,
                            CATUnicodeString& cogY, CATUnicodeString& cogZ, CATUnicodeString& wetArea,
                            CATUnicodeString& inertiaXX, CATUnicodeString& inertiaYY,
                            CATUnicodeString& inertiaZZ, CATUnicodeString& inertiaXY,
                            CATUnicodeString& inertiaZX, CATUnicodeString& inertiaZY);
};
