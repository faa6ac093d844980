/*
 * Stores an object's class name and answers kind queries by comparing names, with a fixed table
 * that pairs each base name with one other name accepted for it.
 */
#include "VekObject.h"

#include "VekConstants.h"

namespace {

// Holds the constants' addresses, so their texts are read at each query and not while this table
// is initialised.
struct KindPair {
  const CATUnicodeString* base;
  const CATUnicodeString* catiaSide;
};

// In the order in which the names are tested.
const KindPair kKindPairs[] = {
    {&_CteVekABSOLUTEOCCURRENCE_CLASSNAME, &_CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME},
    {&_CteVekDOCUMENT_CLASSNAME, &_CteRQ3CAAVekDOCUMENT_CLASSNAME},
    {&_CteVekABSOLUTEVIEW_CLASSNAME, &_CteRQ3CAAVekABSOLUTEVIEW_CLASSNAME},
    {&_CteVekFILE_CLASSNAME, &_CteRQ3CAAVekFILE_CLASSNAME},
    {&_CteVekFORM_CLASSNAME, &_CteRQ3CAAVekFORM_CLASSNAME},
    {&_CteVekITEM_CLASSNAME, &_CteRQ3CAAVekITEM_CLASSNAME},
    {&_CteVekSESSION_CLASSNAME, &_CteRQ3CAAVekSESSION_CLASSNAME},
    {&_CteVekWORKSPACE_CLASSNAME, &_CteRQ3CAAVekWORKSPACE_CLASSNAME},
    {&_CteVekRELATIVEOCCURRENCE_CLASSNAME, &_CteRQ3CAAVekRELATIVEOCCURRENCE_CLASSNAME},
    {&_CteVekSCENE_CLASSNAME, &_CteRQ3CAAVekSCENE_CLASSNAME},
    {&_CteVekGEODATAS_CLASSNAME, &_CteRQ3CAAVekGEODATAS_CLASSNAME},
};

}  // namespace

void VekObject::set_ClassName(CATUnicodeString className) { _class_name = className; }

unsigned char VekObject::isAKindOf(const CATUnicodeString& className) const {
  if (className == _class_name) return 1;
  // The first pair whose base matches decides the answer. The test runs one way: asking for a base
  // name accepts its paired name, not the reverse.
  for (const KindPair& pair : kKindPairs)
    if (className == *pair.base) return _class_name == *pair.catiaSide ? 1 : 0;
  return 0;
}
