// Stateless helpers of the data model: names of link types and of the file
// references of document types, file extensions, mapped attributes.
#pragma once

#include "CATUnicodeString.h"
#include "EnumDocumentType.h"

class VekDocument;

class VekUtilities {
 public:
  // The link type's name ("WSP_ABS", "GRM_LINK", ...); its decimal value when
  // the type has no name.
  static CATUnicodeString getLinkTypeName(int type);
  // The reference name under which a document of the type files its own file
  // ("catproduct", ...); "unknown" for the other types.
  static CATUnicodeString getDocFilRefNameFromDocumentType(EnumDocumentType type);
  // The text after the last "."; empty without one.
  static CATUnicodeString getFileExtension(const CATUnicodeString& fileName);
  // The value that follows the attribute's name in the document's dynamic
  // property "CATIA_Mapping_Attribut"; empty when there is none.
  static CATUnicodeString getPropertyValueMappingAttributes(VekDocument* document,
                                                            CATUnicodeString attributeName);
};
