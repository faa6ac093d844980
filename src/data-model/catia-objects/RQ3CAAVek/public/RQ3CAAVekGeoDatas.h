// The geometry data of one body of a part document: its display name, whether
// it is the part's main body, and its mass properties as texts, stored and
// handed back unchanged (no number is read or written here). The names are
// lower case ("mass", "wetArea", ...), unlike the document's own "MASS".
//
// Made by its document (RQ3CAAVekDocument::createBody) during the save's
// geometry-data step; the document destroys it with itself. Not registered in
// the model session. No virtual functions.
#pragma once

#include "CATUnicodeString.h"
#include "VekGeoDatas.h"
#include "WinTypes.h"

class RQ3CAAVekDocument;

class RQ3CAAVekGeoDatas : public VekGeoDatas {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAVekGeoDatas::"

  RQ3CAAVekGeoDatas();
  ~RQ3CAAVekGeoDatas();

  // UID and "display_name" the body's name; the document is only checked
  // (error 2001 and E_FAIL without one).
  HRESULT setFrameWorkParameters(RQ3CAAVekDocument* document, CATUnicodeString name);

  // Getters 0 with the stored text ("" when missing); setters 0.
  HRESULT getNameBody(CATUnicodeString& name);
  HRESULT setNameBody(CATUnicodeString name);
  HRESULT getIsMainBody(unsigned char& main);
  HRESULT setIsMainBody(unsigned char main);
  HRESULT getMass(CATUnicodeString& value);
  HRESULT setMass(CATUnicodeString value);
  HRESULT getVolume(CATUnicodeString& value);
  HRESULT setVolume(CATUnicodeString value);
  HRESULT getDensity(CATUnicodeString& value);
  HRESULT setDensity(CATUnicodeString value);
  HRESULT getMaterialOfBody(CATUnicodeString& value);
  HRESULT setMaterialOfBody(CATUnicodeString value);
  HRESULT getWetArea(CATUnicodeString& value);
  HRESULT setWetArea(CATUnicodeString value);
  HRESULT getCenterX(CATUnicodeString& value);
  HRESULT setCenterX(CATUnicodeString value);
  HRESULT getCenterY(CATUnicodeString& value);
  HRESULT setCenterY(CATUnicodeString value);
  HRESULT getCenterZ(CATUnicodeString& value);
  HRESULT setCenterZ(CATUnicodeString value);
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
};
