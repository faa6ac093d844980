// The scenes of an assembly (named variants in which products are moved or
// hidden), read through the host's automation: the scene names of a root
// product, and for every product below it and every scene whether it is hidden
// there and where it stands. The save sends that flat list to the PDM side and
// asks afterwards whether an ancestor of a product is hidden in a scene.
//
// Scene data list: "<CATProduct>", the root's file name without extension,
// then records of four texts (instance path "child!father!...!root", scene
// name, absolute position text or empty, "TRUE"/"FALSE"/empty hidden flag),
// products depth first, each with its records for all scenes, then
// "</CATProduct>". A record stopped by an error after the scene name has two
// texts only.
//
// Positions are 12 doubles: three axes (the rotation's columns), then the origin.
#pragma once

#include "CATListOfCATMathTransformation.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"

class CATIProduct;
struct IEnumVARIANT;

class RQ3CAAToolsScenes {
 public:
  // Context of the journal and error records: "RQ3CAAToolsScenes::" + operation.
  static const CATUnicodeString _CteCLASS_NAME;

  RQ3CAAToolsScenes();
  ~RQ3CAAToolsScenes();

  // The enumerator (counted for the caller, null when none) and number of the
  // scenes of a root product.
  long getAllScenesOnRoot(CATIProduct* root, IEnumVARIANT*& scenes, long& count);
  // The scene names of a root product.
  long readScenesNamesInAssy(CATIProduct* root, CATListValCATUnicodeString& names);
  // Callers pass the root's file name, the root product, no enumerator, no
  // positions and 0; the operation calls itself with an empty file name for the
  // products below (then the enumerator, the father's absolute positions, one a
  // scene, and the count are used).
  long readScenesDataInAssy(CATUnicodeString rootFileName, CATIProduct* product, IEnumVARIANT* scenes,
                            CATListPtrCATMathTransformation parentPositions, long count,
                            CATListValCATUnicodeString& data);
  // "TRUE" in hiddenByOther / hiddenByComponent when an ancestor that is not /
  // that is a component is hidden in the scene according to the data list.
  long hasParentHideInScene(CATIProduct* product, CATListValCATUnicodeString data, CATUnicodeString scene,
                            CATUnicodeString& hiddenByOther, CATUnicodeString& hiddenByComponent);
  // "TRUE" when one of the component ancestors next above the product is hidden in the scene.
  long hasParentComponentHideInScene(CATIProduct* product, CATListValCATUnicodeString data,
                                     CATUnicodeString scene, CATUnicodeString& hidden);
  // The instance path of the product and whether an ancestor is a component.
  // The walk always ends on the root's missing father, so the result is that failure.
  long getParentsWithComponents(CATIProduct* product, CATUnicodeString& path, unsigned char& hasComponent);

  // result = a . b (b expressed in the frame of a); result may be a or b. Always 0.
  long multiplyPositionMatrix(double* a, double* b, double* result);
  // The 12 numbers with "%.16G", separated by blanks, "." as decimal point in
  // any locale; text holds at least 288 bytes. Empty for a null position.
  void getMatrixString(double* position, char* text);
  CATUnicodeString replaceAll(CATUnicodeString text, const CATUnicodeString& what,
                              const CATUnicodeString& by);

 private:
  long initClassVariables();
};
