// A ply of a composites part, the leaf of its tree (document > stacking >
// plies group > sequence > ply): its direction, material, mass properties and
// the files of its 2D and 3D representations, all texts stored and handed back
// unchanged. Its UID is its name. The mass is "Mass" with a capital M, unlike
// a body's "mass".
//
// Made by its sequence (RQ3CAAVekSequence::createPly), which destroys it with
// itself. Not registered in the model session. No virtual functions.
#pragma once

#include "CATUnicodeString.h"
#include "VekPly.h"
#include "WinTypes.h"

class RQ3CAAVekSequence;

class RQ3CAAVekPly : public VekPly {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAVekPly::"

  RQ3CAAVekPly();
  ~RQ3CAAVekPly();

  // UID and "ply_name" the name; the sequence is only checked (error 2001 and
  // E_FAIL without one).
  HRESULT setFrameWorkParameters(RQ3CAAVekSequence* sequence, CATUnicodeString name);

  // Getters 0 with the stored text ("" when missing); setters 0.
  HRESULT getPlyName(CATUnicodeString& value);
  HRESULT setPlyName(CATUnicodeString value);
  HRESULT getDirection(CATUnicodeString& value);
  HRESULT setDirection(CATUnicodeString value);
  HRESULT getMaterialName(CATUnicodeString& value);
  HRESULT setMaterialName(CATUnicodeString value);
  HRESULT getMaterialMMLAlias(CATUnicodeString& value);
  HRESULT setMaterialMMLAlias(CATUnicodeString value);
  HRESULT getMass(CATUnicodeString& value);
  HRESULT setMass(CATUnicodeString value);
  HRESULT getSurfacicMass(CATUnicodeString& value);
  HRESULT setSurfacicMass(CATUnicodeString value);
  HRESULT getWetArea(CATUnicodeString& value);
  HRESULT setWetArea(CATUnicodeString value);
  HRESULT getCOGX(CATUnicodeString& value);
  HRESULT setCOGX(CATUnicodeString value);
  HRESULT getCOGY(CATUnicodeString& value);
  HRESULT setCOGY(CATUnicodeString value);
  HRESULT getCOGZ(CATUnicodeString& value);
  HRESULT setCOGZ(CATUnicodeString value);
  HRESULT getInertiaXX(CATUnicodeString& value);
  HRESULT setInertiaXX(CATUnicodeString value);
  HRESULT getInertiaXY(CATUnicodeString& value);
  HRESULT setInertiaXY(CATUnicodeString value);
  HRESULT getInertiaYY(CATUnicodeString& value);
  HRESULT setInertiaYY(CATUnicodeString value);
  HRESULT getInertiaZX(CATUnicodeString& value);
  HRESULT setInertiaZX(CATUnicodeString value);
  HRESULT getInertiaZY(CATUnicodeString& value);
  HRESULT setInertiaZY(CATUnicodeString value);
  HRESULT getInertiaZZ(CATUnicodeString& value);
  HRESULT setInertiaZZ(CATUnicodeString value);
  HRESULT get2DRepresentationFilePath(CATUnicodeString& value);
  HRESULT set2DRepresentationFilePath(CATUnicodeString value);
  HRESULT get2DRepresentationNewFileName(CATUnicodeString& value);
  HRESULT set2DRepresentationNewFileName(CATUnicodeString value);
  HRESULT get3DRepresentationFilePath(CATUnicodeString& value);
  HRESULT set3DRepresentationFilePath(CATUnicodeString value);
  HRESULT get3DRepresentationNewFileName(CATUnicodeString& value);
  HRESULT set3DRepresentationNewFileName(CATUnicodeString value);
};
