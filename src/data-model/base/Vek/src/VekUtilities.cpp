/*
 * Answers small questions about the model: the names of link and document types, the extension of
 * a file name and the mapped value of an attribute. The functions call one another nowhere and
 * keep no result between calls. An input without an answer gets a fallback, such as an empty
 * string, and no error is raised.
 */
#include "VekUtilities.h"

#include "EnumLinkType.h"
#include "TYPVectorCATUnicodeString.h"
#include "VekConstants.h"
#include "VekDocument.h"

CATUnicodeString VekUtilities::getLinkTypeName(int type) {
  switch (type) {
    case WSP_ABS:
      return "WSP_ABS";
    case WSP_DOC:
      return "WSP_DOC";
    case ABS_WSP:
      return "ABS_WSP";
    case ABS_ITM:
      return "ABS_ITM";
    case ABS_REL:
      return "ABS_REL";
    case ABS_ABV:
      return "ABS_ABV";
    case REL_ITM:
      return "REL_ITM";
    case ITM_ABV:
      return "ITM_ABV";
    case ITM_REL:
      return "ITM_REL";
    case ITM_ABS:
      return "ITM_ABS";
    case ITM_DOC:
      return "ITM_DOC";
    case ITM_FRM:
      return "ITM_FRM";
    case FRM_DOC:
      return "FRM_DOC";
    case FIL_DOC:
      return "FIL_DOC";
    case DOC_ITM:
      return "DOC_ITM";
    case REF:
      return "REF";
    case ABS_ABS:
      return "ABS_ABS";
    case ABV_ITM:
      return "ABV_ITM";
    case GRM_LINK:
      return "GRM_LINK";
    case DOC_ABS:
      return "DOC_ABS";
    case WSP_ADDIN_DOC:
      return "WSP_ADDIN_DOC";
    case WSP_ITEM:
      return "WSP_ITEM";
    case ITM_ADDIN_DOC:
      return "ITM_ADDIN_DOC";
    case ITM_SCENE:
      return "ITM_SCENE";
    case ABS_SCENE:
      return "ABS_SCENE";
    case DOC_GEODATAS:
      return "DOC_GEODATAS";
    case DOC_STACKING:
      return "DOC_STACKING";
    case STACKING_PLIES_GROUP:
      return "STACKING_PLIES_GROUP";
    case PLIES_GROUP_SEQUENCE:
      return "PLIES_GROUP_SEQUENCE";
    case SEQUENCE_PLY:
      return "SEQUENCE_PLY";
    default:
      break;
  }
  // A type without a case comes back as its decimal number, so an unlisted 250 reads "250".
  CATUnicodeString number;
  number.BuildFromNum(type, "%d");
  return number;
}

CATUnicodeString VekUtilities::getDocFilRefNameFromDocumentType(EnumDocumentType type) {
  // Types without a case, DOCUMENT_TYPE_MODEL among them, share the unknown reference name.
  switch (type) {
    case DOCUMENT_TYPE_CATPRODUCT:
      return _CteREF_CATPRODUCT;
    case DOCUMENT_TYPE_CATPART:
      return _CteREF_CATPART;
    case DOCUMENT_TYPE_CATDRAWING:
      return _CteREF_CATDRAWING;
    case DOCUMENT_TYPE_CATPROCESS:
      return _CteREF_CATPROCESS;
    case DOCUMENT_TYPE_CATANALYSIS:
      return _CteREF_CATANALYSIS;
    case DOCUMENT_TYPE_DESIGNTABLE:
      return _CteREF_CATDESIGNTABLE;
    case DOCUMENT_TYPE_CATALOG:
      return _CteREF_CATALOG;
    default:
      return _CteREF_UNKNOWN;
  }
}

CATUnicodeString VekUtilities::getFileExtension(const CATUnicodeString& fileName) {
  static const CATUnicodeString kDot(".");  // asked per instance by the structure build
  // The search runs from the end, so the last dot counts: "a.b.CATPart" has it at 3, and 11 - 3 -
  // 1 = 7 characters from position 4 give "CATPart". A name ending in a dot gives a length of 0.
  const int dot = fileName.SearchSubString(kDot, -1, CATUnicodeString::CATSearchModeBackward);
  if (dot < 0) return CATUnicodeString();
  return fileName.SubString(dot + 1, fileName.GetLengthInChar() - dot - 1);
}

CATUnicodeString VekUtilities::getPropertyValueMappingAttributes(VekDocument* document,
                                                                 CATUnicodeString attributeName) {
  if (!document || attributeName.IsNull()) return CATUnicodeString();
  TYPVectorCATUnicodeString* list = document->getDynamicProperty(_CteVekPROP_MAPPING_ATTRIBUT);
  if (!list) return CATUnicodeString();
  // An attribute's name is directly followed by its mapped value: in (A, x, B, y) a search for B
  // stops at index 2 and returns y. The first match decides, and a name in last place gives an
  // empty string.
  for (int i = 0; i < list->size(); ++i) {
    if ((*list)[i] != attributeName) continue;
    return i + 1 < list->size() ? (*list)[i + 1] : CATUnicodeString();
  }
  return CATUnicodeString();
}
