// The geometry data of a body and the scene override of an occurrence: texts
// kept in properties, stored and handed back unchanged.
#include "EnumLinkType.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekGeoDatas.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOccurrenceNames.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekScene.h"
#include "VekConstants.h"

using namespace rq3vek::occurrence;

const CATUnicodeString RQ3CAAVekGeoDatas::_CteCLASS_NAME("RQ3CAAVekGeoDatas::");
const CATUnicodeString RQ3CAAVekScene::_CteCLASS_NAME("RQ3CAAVekScene::");

namespace {

// clang-format off
const CATUnicodeString kIsMainBody("is_main_body");
// Each constant is the key shared by one getter and setter pair below; changing its text makes
// values stored under the old key unreachable through them.
const CATUnicodeString kMass("mass");
const CATUnicodeString kVolume("volume");
const CATUnicodeString kDensity("density");
const CATUnicodeString kMaterial("material");
const CATUnicodeString kWetArea("wetArea");
const CATUnicodeString kCenterX("centerX");
const CATUnicodeString kCenterY("centerY");
const CATUnicodeString kCenterZ("centerZ");
// Six terms are enough for the inertia matrix: it is symmetric, so XY also stands for YX, ZX for
// XZ and ZY for YZ.
const CATUnicodeString kInertiaXX("inertiaXX");
const CATUnicodeString kInertiaXY("inertiaXY");
const CATUnicodeString kInertiaYY("inertiaYY");
const CATUnicodeString kInertiaZX("inertiaZX");
const CATUnicodeString kInertiaZY("inertiaZY");
const CATUnicodeString kInertiaZZ("inertiaZZ");
// clang-format on

}  // namespace

// ---------------------------------------------------------------- body

RQ3CAAVekGeoDatas::RQ3CAAVekGeoDatas() { set_ClassName(_CteRQ3CAAVekGEODATAS_CLASSNAME); }

RQ3CAAVekGeoDatas::~RQ3CAAVekGeoDatas() {}

// Gives the body its name and UID. The document is only a precondition: null is refused before
// anything is stored, and no link to it is made here.
HRESULT RQ3CAAVekGeoDatas::setFrameWorkParameters(RQ3CAAVekDocument* document, CATUnicodeString name) {
  EMHOperation trace(_CteCLASS_NAME, "SetFrameWorkParameters geodatas");
  if (!document) return trace.fail(rq3vek::kNullArgument, "ip_document ", static_cast<HRESULT>(E_FAIL));
  setNameBody(name);
  rq3vek::journal()->writeMsg("set signature as %s", name.CastToCharPtr());
  set_UID(name);
  // Reads the name back from its property; an empty one is merely logged, and the body keeps an
  // empty UID with the call still ending in S_OK.
  if (getStringProperty(_CteVekPROP_DISPLAY_NAME).IsNull()) rq3vek::journal()->writeMsg("body is empty");
  return trace.end(S_OK);
}

// Makes a getter and setter over the same property for the class passed as cls. Values stay text
// with no parsing or unit check, and both methods return S_OK, so a caller cannot tell from the
// code whether a value was ever set.
#define RQ3VEK_TEXT(cls, getter, setter, name)   \
  HRESULT cls::getter(CATUnicodeString& value) { \
    value = getStringProperty(name);             \
    return S_OK;                                 \
  }                                              \
  HRESULT cls::setter(CATUnicodeString value) {  \
    addStringProperty(name, value);              \
    return S_OK;                                 \
  }

// The body name lives in the general display name property, the one setFrameWorkParameters checks
// for emptiness.
RQ3VEK_TEXT(RQ3CAAVekGeoDatas, getNameBody, setNameBody, _CteVekPROP_DISPLAY_NAME)
RQ3VEK_TEXT(RQ3CAAVekGeoDatas, getMass, setMass, kMass)
RQ3VEK_TEXT(RQ3CAAVekGeoDatas, getVolume, setVolume, kVolume)
RQ3VEK_TEXT(RQ3CAAVekGeoDatas, getDensity, setDensity, kDensity)
RQ3VEK_TEXT(RQ3CAAVekGeoDatas, getMaterialOfBody, setMaterialOfBody, kMaterial)
RQ3VEK_TEXT(RQ3CAAVekGeoDatas, getWetArea, setWetArea, kWetArea)
RQ3VEK_TEXT(RQ3CAAVekGeoDatas, getCenterX, setCenterX, kCenterX)
RQ3VEK_TEXT(RQ3CAAVekGeoDatas, getCenterY, setCenterY, kCenterY)
RQ3VEK_TEXT(RQ3CAAVekGeoDatas, getCenterZ, setCenterZ, kCenterZ)
RQ3VEK_TEXT(RQ3CAAVekGeoDatas, getInertiaXX, setInertiaXX, kInertiaXX)
RQ3VEK_TEXT(RQ3CAAVekGeoDatas, getInertiaXY, setInertiaXY, kInertiaXY)
RQ3VEK_TEXT(RQ3CAAVekGeoDatas, getInertiaYY, setInertiaYY, kInertiaYY)
RQ3VEK_TEXT(RQ3CAAVekGeoDatas, getInertiaZX, setInertiaZX, kInertiaZX)
RQ3VEK_TEXT(RQ3CAAVekGeoDatas, getInertiaZY, setInertiaZY, kInertiaZY)
RQ3VEK_TEXT(RQ3CAAVekGeoDatas, getInertiaZZ, setInertiaZZ, kInertiaZZ)
RQ3VEK_TEXT(RQ3CAAVekScene, getNameScene, setNameScene, kNameOfScene)
RQ3VEK_TEXT(RQ3CAAVekScene, getMatrixScene, setMatrixScene, kPositionInScene)
RQ3VEK_TEXT(RQ3CAAVekScene, getHideScene, setHideScene, kIsHideInScene)

#undef RQ3VEK_TEXT

HRESULT RQ3CAAVekGeoDatas::getIsMainBody(unsigned char& main) {
  // A flag rather than text, so this pair uses the boolean property calls and stands outside the
  // macro.
  main = getBooleanProperty(kIsMainBody);
  return S_OK;
}

HRESULT RQ3CAAVekGeoDatas::setIsMainBody(unsigned char main) {
  addBooleanProperty(kIsMainBody, main);
  return S_OK;
}

// ---------------------------------------------------------------- scene

RQ3CAAVekScene::RQ3CAAVekScene() { set_ClassName(_CteRQ3CAAVekSCENE_CLASSNAME); }

RQ3CAAVekScene::~RQ3CAAVekScene() {}

// Names the scene and uses that name as its UID. Both pointers must be non-null, yet neither is
// linked here: RQ3CAAVekItem::createScene makes the links afterwards, once this call has
// succeeded.
HRESULT RQ3CAAVekScene::setFrameWorkParameters(RQ3CAAVekAbsoluteOccurrence* occurrence,
                                               RQ3CAAVekItem* contextItem, CATUnicodeString name) {
  EMHOperation trace(_CteCLASS_NAME, "SetFrameWorkParameters Scene");
  if (!occurrence || !contextItem)
    return trace.fail(rq3vek::kNullArgument, "ip_absocc or ip_item_context", static_cast<HRESULT>(E_FAIL));
  setNameScene(name);
  rq3vek::journal()->writeMsg("set signature as %s", name.CastToCharPtr());
  set_UID(name);
  // As with a body, an empty name is logged and does not make the call fail.
  if (getStringProperty(kNameOfScene).IsNull()) rq3vek::journal()->writeMsg("scene is empty");
  return trace.end(S_OK);
}

HRESULT RQ3CAAVekScene::setContextItem(RQ3CAAVekItem* item) {
  // Records the item in whose context the scene is seen; createScene passes the item that creates
  // it.
  linkItem(item);
  return S_OK;
}

HRESULT RQ3CAAVekScene::getContextItem(RQ3CAAVekItem*& item) {
  // Null when no item is linked or when the linked one is not exactly an RQ3CAAVekItem; the return
  // code is S_OK in both cases.
  item = rq3vek::exactly<RQ3CAAVekItem>(getLinkedItem(), _CteRQ3CAAVekITEM_CLASSNAME);
  return S_OK;
}

CATUnicodeString RQ3CAAVekScene::print(int style) {
  CATUnicodeString text =
      rq3vek::dumpFrame(style, _CteCLASS_NAME, _CteCLASS_NAME + get_UID(), get_ClassName() + get_UID());
  // Only styles 0 and 1 go on to the base component's dump after the frame.
  if (style == 0 || style == 1) text += VekComponent::print(style);
  return text;
}
