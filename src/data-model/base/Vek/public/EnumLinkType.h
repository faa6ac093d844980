// The typed links of the data model: the first-level key of a component's
// typed-link store. 19 names the relation links (VekLink), which live in their
// own store. 23 is not used; 27 is the CATIA side's link from an item to its
// default work space and has no name (VekUtilities::getLinkTypeName gives "27").
#pragma once

enum EnumLinkType {
  WSP_ABS = 1,
  WSP_DOC = 2,
  ABS_WSP = 3,
  ABS_ITM = 4,
  ABS_REL = 5,
  ABS_ABV = 6,
  REL_ITM = 7,
  ITM_ABV = 8,
  ITM_REL = 9,
  ITM_ABS = 10,
  ITM_DOC = 11,
  ITM_FRM = 12,
  FRM_DOC = 13,
  FIL_DOC = 14,
  DOC_ITM = 15,
  REF = 16,
  ABS_ABS = 17,
  ABV_ITM = 18,
  GRM_LINK = 19,
  DOC_ABS = 20,
  WSP_ADDIN_DOC = 21,
  WSP_ITEM = 22,
  ITM_ADDIN_DOC = 24,
  ITM_SCENE = 25,
  ABS_SCENE = 26,
  DOC_GEODATAS = 28,
  DOC_STACKING = 29,
  STACKING_PLIES_GROUP = 30,
  PLIES_GROUP_SEQUENCE = 31,
  SEQUENCE_PLY = 32
};
