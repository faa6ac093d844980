#include "RQ3CAAVekModel.h"

#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekWorkSpace.h"
#include "UTILString.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekForm.h"
#include "VekItem.h"
#include "VekWorkSpace.h"

namespace rq3vek {

namespace {

template <class T>
bool destroyAs(VekComponent* component, const CATUnicodeString& className) {
  if (!component->instanceOf(className)) return false;
  delete static_cast<T*>(component);
  return true;
}

}  // namespace

bool destroy(VekComponent* component) {
  if (!component) return false;
  return destroyAs<RQ3CAAVekDocument>(component, _CteRQ3CAAVekDOCUMENT_CLASSNAME) ||
         destroyAs<VekDocument>(component, _CteVekDOCUMENT_CLASSNAME) ||
         destroyAs<RQ3CAAVekFile>(component, _CteRQ3CAAVekFILE_CLASSNAME) ||
         destroyAs<VekFile>(component, _CteVekFILE_CLASSNAME) ||
         destroyAs<RQ3CAAVekForm>(component, _CteRQ3CAAVekFORM_CLASSNAME) ||
         destroyAs<VekForm>(component, _CteVekFORM_CLASSNAME) ||
         destroyAs<VekItem>(component, _CteVekITEM_CLASSNAME) ||
         destroyAs<RQ3CAAVekWorkSpace>(component, _CteRQ3CAAVekWORKSPACE_CLASSNAME) ||
         destroyAs<VekWorkSpace>(component, _CteVekWORKSPACE_CLASSNAME) ||
         destroyAs<VekAbsoluteOccurrence>(component, _CteVekABSOLUTEOCCURRENCE_CLASSNAME);
}

CATUnicodeString print(VekComponent* component, int style) {
  if (!component) return CATUnicodeString();
  if (auto* document = exactly<RQ3CAAVekDocument>(component, _CteRQ3CAAVekDOCUMENT_CLASSNAME))
    return document->print(style);
  if (auto* file = exactly<RQ3CAAVekFile>(component, _CteRQ3CAAVekFILE_CLASSNAME)) return file->print(style);
  if (auto* form = exactly<RQ3CAAVekForm>(component, _CteRQ3CAAVekFORM_CLASSNAME)) return form->print(style);
  if (auto* workSpace = exactly<RQ3CAAVekWorkSpace>(component, _CteRQ3CAAVekWORKSPACE_CLASSNAME))
    return workSpace->print(style);
  return component->print(style);
}

CATUnicodeString dumpFrame(int style, const CATUnicodeString& context, const CATUnicodeString& id,
                           const CATUnicodeString& from) {
  if (style == 0) return context + "____\n";
  if (style != 1) return "unknown style";
  CATUnicodeString text;
  text += "\t\t<Class Id=\"" + id + "\" Name=\"" + id + "\">\n";
  text += "\t\t\t<ModelChildren>\n";
  text += "\t\t\t</ModelChildren>\n";
  text += "\t\t</Class>\n";
  text += "\t\t<Generalization From=\"" + from + "\" Id=\"" + UTILString::genUuid() + "\" Name=\"\" To=\"" +
          id + "\" />\n";
  return text;
}

}  // namespace rq3vek
