// Mass properties, material and VRML copy of a CATIA part for the PDM side,
// and the elements of the side file "geo_data_desc.xml" they go into.
//
// Mass-property texts (13, in this order): centre of gravity x, y, z (mm);
// inertia matrix numbers 1, 5, 9 (g.mm2); mass (g); volume (mm3); wet area
// (mm2); density (g/mm3, -1 kept); inertia matrix numbers 8, 7, 4. Each number
// is written "%.15Le" with "." as decimal point in any locale; "0" when not computed.
#pragma once

#include <cstdio>

#include "CATBaseUnknown.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"

class CATDocument;
class CATIProduct;

class RQ3CAAToolsGeometryData : public CATBaseUnknown {
  CATDeclareClass;

 public:
  // Context of the journal and error records: "RQ3CAAToolsGeometryData::" + operation.
  static const CATUnicodeString _CteCLASS_NAME;

  // The host's inertia data of the product (SI units); centre: 3 numbers, inertia: 9.
  static long getGeometryData(CATIProduct* product, double* density, double* mass, double* volume,
                              double* wetArea, double* const centre, double* const inertia);
  // The same for the main body of the part of the document.
  static long getGeometryDataForMainBody(CATDocument* document, double* density, double* mass, double* volume,
                                         double* wetArea, double* const centre, double* const inertia);
  // The part's own material, else (by density: negative, positive or 0) the
  // several-materials message, the main body's, or the bodies' common material.
  // The product is not consulted.
  static long getMaterial(CATIProduct* product, CATDocument* document, const double& density,
                          CATUnicodeString& material);
  // The part's own material, else its main body's; written only when one is read.
  static long getMaterialForMainBody(CATDocument* document, CATUnicodeString& material);

  // Appends the 13 mass-property texts; density receives the host's density when computed.
  static long saveMassProperties(unsigned char manage, unsigned char mainBodyOnly, CATIProduct* product,
                                 CATDocument* document, double* density, CATListValCATUnicodeString& values);
  static long saveMaterial(unsigned char manage, unsigned char mainBodyOnly, CATIProduct* product,
                           CATDocument* document, double* density, CATUnicodeString* material);
  // Saves the document as <directory><file name without extension>.wrl.
  static long saveAsWRL(CATDocument* document, CATUnicodeString fullFileName, CATUnicodeString directory);

  // "<file_name>", the file name, "</file_name>", one a line (XML-escaped).
  static void writeFileNameGeoBalise(FILE* file, CATUnicodeString fileName);
  // <property name="name">, <value>value</value>, </property>, one a line (XML-escaped).
  static void writeGeoBalise(FILE* file, CATUnicodeString name, CATUnicodeString value);

 protected:
  RQ3CAAToolsGeometryData();
  virtual ~RQ3CAAToolsGeometryData();
};
