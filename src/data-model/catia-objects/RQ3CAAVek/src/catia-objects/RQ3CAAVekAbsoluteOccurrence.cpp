// The CATIA-side occurrence: life, plain accessors, links, the three fills,
// the default item and the dumps. Statuses and queries are in
// RQ3CAAVekAbsoluteOccurrenceStatus.cpp, masks, order and instance properties
// in RQ3CAAVekAbsoluteOccurrenceMasks.cpp.
#include "RQ3CAAVekAbsoluteOccurrence.h"

#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "EnumLinkType.h"
#include "EnumLoadedFor.h"
#include "EnumModifiedFlag.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAVekAbsoluteView.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOccurrenceNames.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekRelativeOccurrence.h"
#include "RQ3CAAVekScene.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPRQ3CAAVekAbsoluteView.h"
#include "TYPVectorPRQ3CAAVekScene.h"
#include "UTILFile.h"
#include "UTILString.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "WinFormat.h"

using namespace rq3vek::occurrence;

const CATUnicodeString RQ3CAAVekAbsoluteOccurrence::_CteCLASS_NAME("RQ3CAAVekAbsoluteOccurrence::");

namespace {

// Separators of the texts built below: "!" joins instance names into paths and UIDs, "/" divides a
// component path. A "/" that belongs to a name is stored as "%=%", so that it can't be taken for a
// divider.
const CATUnicodeString kBang("!");
const CATUnicodeString kSlash("/");
const CATUnicodeString kEscapedSlash("%=%");
const CATUnicodeString kLineEnd("\r\n");

// Null when no session instance is handed back: the local starts as null, and the callers test it
// before use.
RQ3CAAVekSession* modelSession() {
  RQ3CAAVekSession* session = nullptr;
  RQ3CAAVekSession::getCATIASessionInstance(session);
  return session;
}

// The format in what must take the pointer's text first and the count second, as an unsigned long.
// Nothing is written outside debug mode, so a reference count must not be changed in here.
void journalCount(const char* what, CATIProduct* product, ULONG count) {
  if (rq3vek::debugMode())
    rq3vek::journal()->writeMsg(what, win::pointerText(product).c_str(), static_cast<unsigned long>(count));
}

}  // namespace

RQ3CAAVekAbsoluteOccurrence::RQ3CAAVekAbsoluteOccurrence() : _pi_catiproduct(nullptr) {
  set_ClassName(_CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME);
}

RQ3CAAVekAbsoluteOccurrence::~RQ3CAAVekAbsoluteOccurrence() {
  // The reference taken in set_CATIAProduct is given back here. After Release the pointer serves
  // the journal only as a text, since the product may already be gone.
  if (_pi_catiproduct) {
    const ULONG count = _pi_catiproduct->Release();
    journalCount("Release of %s, ref_count=%lu", _pi_catiproduct, count);
    _pi_catiproduct = nullptr;
  }
  // The occurrence owns its scenes and destroys them with itself. They are collected through the
  // links, which belong to the base class and are still there while this body runs, and copied to
  // base pointers because that is the list destroyEach is given.
  TYPVectorPRQ3CAAVekScene scenes;
  getScenesContexts(scenes);
  std::vector<VekComponent*> owned;
  for (int i = 0; i < scenes.size(); ++i) owned.push_back(scenes[i]);
  rq3vek::destroyEach(owned);
}

// ---------------------------------------------------------------- plain accessors

#define RQ3VEK_TEXT(getter, setter, name)                                      \
  HRESULT RQ3CAAVekAbsoluteOccurrence::getter(CATUnicodeString& value) {       \
    value = getStringProperty(name);                                           \
    return S_OK;                                                               \
  }                                                                            \
  HRESULT RQ3CAAVekAbsoluteOccurrence::setter(const CATUnicodeString& value) { \
    addStringProperty(name, value);                                            \
    return S_OK;                                                               \
  }

// The pairs made here return S_OK whatever the property holds, so a caller can't learn from the
// status that a flag was not set.
#define RQ3VEK_FLAG(getter, setter, name)                             \
  HRESULT RQ3CAAVekAbsoluteOccurrence::getter(unsigned char& value) { \
    value = getBooleanProperty(name);                                 \
    return S_OK;                                                      \
  }                                                                   \
  HRESULT RQ3CAAVekAbsoluteOccurrence::setter(unsigned char value) {  \
    addBooleanProperty(name, value);                                  \
    return S_OK;                                                      \
  }

// Same shape for integers. Modified status and action status are not made with it, because their
// getters take a pointer that may be null.
#define RQ3VEK_NUMBER(getter, setter, name)                 \
  HRESULT RQ3CAAVekAbsoluteOccurrence::getter(int& value) { \
    value = getIntegerProperty(name);                       \
    return S_OK;                                            \
  }                                                         \
  HRESULT RQ3CAAVekAbsoluteOccurrence::setter(int value) {  \
    addIntegerProperty(name, value);                        \
    return S_OK;                                            \
  }

// Each line makes one getter and one setter over the same property, so the two can't drift apart.
// Accessors that change the text, test a pointer or have no matching setter here are written out
// below.
RQ3VEK_TEXT(getInstanceName, setInstanceName, kInstanceName)
RQ3VEK_TEXT(getOccurrenceID, setOccurrenceID, kOccUid)
RQ3VEK_TEXT(getParentOccID, setParentOccID, kParentUid)
RQ3VEK_TEXT(getPathOccID, setPathOccID, kPathOccUid)
RQ3VEK_TEXT(getPathInstanceName, setPathInstanceName, kPathInstanceName)
RQ3VEK_TEXT(getParentComponentName, setParentComponentName, kParentComp)
RQ3VEK_TEXT(getAbsoluteFileName, setAbsoluteFileName, kAbsoluteFileName)
RQ3VEK_TEXT(getAbsoluteFullFileName, setAbsoluteFullFileName, kAbsoluteFullFileName)
RQ3VEK_TEXT(getCATIAOrder, setCATIAOrder, kCATIAOrder)
RQ3VEK_FLAG(getAsNeedUpdateInstanceProperties, setAsNeedUpdateInstanceProperties, kOccCreatedFlag)
RQ3VEK_FLAG(isAComponent, setAsComponent, kIsComponent)
RQ3VEK_NUMBER(getAbsoluteIndice, setAbsoluteIndice, kIndiceOfAbsolute)
RQ3VEK_NUMBER(getMatrixAction, setMatrixAction, kMatrixAction)
RQ3VEK_NUMBER(getCATIAOrderChildIndex, setCATIAOrderChildIndex, kCATIAOrderChildIndex)

#undef RQ3VEK_TEXT
#undef RQ3VEK_FLAG
#undef RQ3VEK_NUMBER

HRESULT RQ3CAAVekAbsoluteOccurrence::getInstanceDescription(CATUnicodeString& description) {
  description = getStringProperty(kInstDescription);
  return S_OK;
}

// The description is taken by value, so the replacement of line breaks works on a copy.
// fillAbsolute relies on this: after this call it still looks for the occurrence identifier in its
// own text, and that search stops at a line feed.
HRESULT RQ3CAAVekAbsoluteOccurrence::setInstanceDescription(CATUnicodeString description) {
  UTILString::replaceNewLineForMappings(description);
  addStringProperty(kInstDescription, description);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::getComponentName(CATUnicodeString& name) {
  name = getStringProperty(kComponentName);
  return S_OK;
}

// The name is stored escaped: "A/B" becomes "A%=%B", and getComponentName returns it in that form.
// A caller that needs the slash back has to reverse the replacement.
HRESULT RQ3CAAVekAbsoluteOccurrence::setComponentName(CATUnicodeString name) {
  name.ReplaceAll(kSlash, kEscapedSlash);
  addStringProperty(kComponentName, name);
  return S_OK;
}

// A null pointer is accepted: nothing is read and the result is still S_OK.
HRESULT RQ3CAAVekAbsoluteOccurrence::getModifiedStatus(int* status) {
  if (status) *status = getIntegerProperty(kModifiedFlag);
  return S_OK;
}

// The property holds more than the cache's status: -1 marks an occurrence already treated, and a
// value above 0 asks for a reading from CATIA. Writing it therefore also changes the answers of
// isAlreadyTreated and mustReadFromCATIA.
HRESULT RQ3CAAVekAbsoluteOccurrence::setModifiedStatus(int status) {
  addIntegerProperty(kModifiedFlag, status);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::getActionStatus(int* status) {
  if (status) *status = getIntegerProperty(kMaj);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::isAForeignFile(unsigned char& foreign) {
  foreign = getBooleanProperty(kIsForeignFile);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::isAPseudoForeignFile(unsigned char& pseudo) {
  pseudo = getBooleanProperty(kIsPseudoForeignFile);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::isAnIgnoreNode(unsigned char& ignore) {
  ignore = getBooleanProperty(kIsAnIgnoreNode);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::isABrokenIcon(unsigned char& broken) {
  broken = getBooleanProperty(kIsBrokenIcon);
  return S_OK;
}

// Both 0 and the -1 of an already treated occurrence answer no.
HRESULT RQ3CAAVekAbsoluteOccurrence::mustReadFromCATIA(unsigned char& read) {
  read = getIntegerProperty(kModifiedFlag) > 0 ? 1 : 0;
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::isAlreadyTreated(unsigned char& treated) {
  treated = getIntegerProperty(kModifiedFlag) == -1 ? 1 : 0;
  return S_OK;
}

// Overwrites the modified status, since both share one property. A later setModifiedStatus removes
// the mark again, as the broken icon branch of fillAbsolute does.
HRESULT RQ3CAAVekAbsoluteOccurrence::setAsAlreadyTreated() {
  addIntegerProperty(kModifiedFlag, -1);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::setAsCacheComponent() {
  addStringProperty(kType, kCacheComponentType);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::addActiveShape(CATUnicodeString fileName, CATUnicodeString shapeName) {
  addDynamicProperty(kActivateShapes, fileName, shapeName, 0);
  return S_OK;
}

// An empty list is turned into null, so callers have a single case to test. getDefaultShapes makes
// no such change and may hand out an empty list.
HRESULT RQ3CAAVekAbsoluteOccurrence::getActiveShapes(TYPVectorCATUnicodeString*& shapes) {
  shapes = getDynamicProperty(kActivateShapes);
  if (shapes && shapes->size() == 0) shapes = nullptr;
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::addDefaultShape(CATUnicodeString fileName, CATUnicodeString shapeName) {
  addDynamicProperty(kDefaultShapeForCache, fileName, shapeName, 0);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::getDefaultShapes(TYPVectorCATUnicodeString*& shapes) {
  shapes = getDynamicProperty(kDefaultShapeForCache);
  return S_OK;
}

// Takes its own reference on the new product and gives back the one on the old. The early return
// for the same product matters: without it, the Release could drop the last reference just before
// the pointer is used again.
HRESULT RQ3CAAVekAbsoluteOccurrence::set_CATIAProduct(CATIProduct* product) {
  if (product == _pi_catiproduct) return S_OK;
  if (_pi_catiproduct) _pi_catiproduct->Release();
  _pi_catiproduct = product;
  // AddRef is called while the arguments are evaluated, so it happens in every mode, although the
  // record is written only in debug mode. Moving it behind the debug test would lose the
  // reference.
  if (product) journalCount("AddRef of %s, ref_count=%lu", product, product->AddRef());
  return S_OK;
}

// The pointer is lent without an AddRef. It holds as long as this occurrence keeps the product,
// and a caller that needs it longer must take its own reference.
HRESULT RQ3CAAVekAbsoluteOccurrence::get_CATIAProduct(CATIProduct*& product) {
  product = _pi_catiproduct;
  return S_OK;
}

// ---------------------------------------------------------------- links

HRESULT RQ3CAAVekAbsoluteOccurrence::setAbsoluteItem(RQ3CAAVekItem* item) {
  // Links one side. The item learns of the occurrence through its own addAbsoluteOccurrence, which
  // createDefaultItem calls right after this.
  linkItem(item);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::getAbsoluteItem(RQ3CAAVekItem*& item) {
  item = rq3vek::exactly<RQ3CAAVekItem>(getLinkedItem(), _CteRQ3CAAVekITEM_CLASSNAME);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::addParentAbsolute(RQ3CAAVekAbsoluteOccurrence* parent) {
  // Sets the child's side alone. fillAbsolute pairs it with addChildAbsolute on the parent, and
  // both are needed to walk the tree in either direction.
  linkParentAbsoluteOccurrence(parent);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::getParentAbsolute(RQ3CAAVekAbsoluteOccurrence*& parent) {
  parent = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(getLinkedParentAbsoluteOccurrence(),
                                                        _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::addChildAbsolute(RQ3CAAVekAbsoluteOccurrence* child) {
  linkChildAbsoluteOccurrence(child);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::getChildrenAbsolutes(TYPVectorPRQ3CAAVekAbsoluteOccurrence*& children) {
  EMHOperation trace(_CteCLASS_NAME, "GetChildrenAbsolutes");
  // A new vector is made at each call, even when there is no child, and is not kept here: the
  // caller deletes it. The occurrences in it are the linked ones, not copies. Linked components of
  // another class are left out.
  children = new TYPVectorPRQ3CAAVekAbsoluteOccurrence();
  if (TYPMapCATUnicodeStringPVoid* linked = getLinkedChildAbsoluteOccurrences())
    for (TYPMapCATUnicodeStringPVoidIterator it = linked->beginIterator(); !it.end(); it.next())
      if (auto* child = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(
              static_cast<VekComponent*>(it.getObject()), _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME))
        children->push_back(child);
  if (children->size() == 0) rq3vek::journal()->writeMsg("absolute has no child");
  return trace.end(S_OK);
}

HRESULT RQ3CAAVekAbsoluteOccurrence::setWorkSpace(RQ3CAAVekWorkSpace* workSpace) {
  linkWorkSpace(workSpace);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::getWorkSpace(RQ3CAAVekWorkSpace*& workSpace) {
  workSpace = rq3vek::exactly<RQ3CAAVekWorkSpace>(getLinkedWorkSpace(), _CteRQ3CAAVekWORKSPACE_CLASSNAME);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::setRelativeOccurrence(RQ3CAAVekRelativeOccurrence* relative) {
  linkRelativeOccurrence(relative);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::getRelativeOccurrence(RQ3CAAVekRelativeOccurrence*& relative) {
  relative = rq3vek::exactly<RQ3CAAVekRelativeOccurrence>(getLinkedRelativeOccurrence(),
                                                          _CteRQ3CAAVekRELATIVEOCCURRENCE_CLASSNAME);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::addAbsoluteContext(RQ3CAAVekAbsoluteView* view) {
  linkAbsoluteView(view);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::getAbsoluteContexts(TYPVectorPRQ3CAAVekAbsoluteView*& views) {
  // The caller gets a vector of its own, empty when nothing is linked, and deletes it as
  // printAbsView does. The views themselves stay with the model.
  views = new TYPVectorPRQ3CAAVekAbsoluteView();
  TYPMapCATUnicodeStringPVoid* linked = getLinkedAbsoluteViews();
  if (!linked) return S_OK;
  for (TYPMapCATUnicodeStringPVoidIterator it = linked->beginIterator(); !it.end(); it.next())
    if (auto* view = rq3vek::exactly<RQ3CAAVekAbsoluteView>(static_cast<VekComponent*>(it.getObject()),
                                                            _CteRQ3CAAVekABSOLUTEVIEW_CLASSNAME))
      views->push_back(view);
  // The map is a container made for this call, so it goes once its entries are copied. The early
  // return above has none to delete.
  delete linked;
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::addScene(RQ3CAAVekScene* scene) {
  linkScene(scene);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::getScenesContexts(TYPVectorPRQ3CAAVekScene& scenes) {
  // The caller's vector is emptied first, so the result does not add to what it held before.
  scenes.clear();
  std::vector<VekComponent*> linked;
  rq3vek::collectTargets(getLinkedScenes(), linked);
  for (VekComponent* component : linked)
    if (auto* scene = rq3vek::exactly<RQ3CAAVekScene>(component, _CteRQ3CAAVekSCENE_CLASSNAME))
      scenes.push_back(scene);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::addComponentShape(CATUnicodeString shapeRepName,
                                                       CATUnicodeString documentUid, VekDocument*& document) {
  document = addComponentShapeRepresentation(shapeRepName, documentUid);
  return S_OK;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::linkComponentShape(CATUnicodeString shapeRepName,
                                                        VekDocument* document) {
  linkComponentShapeRepresentation(shapeRepName, document);
  return S_OK;
}

// ---------------------------------------------------------------- fills

HRESULT RQ3CAAVekAbsoluteOccurrence::readInstanceName(CATIProduct* product, const char* operation,
                                                      CATUnicodeString& name) {
  // One read gives both: the name without its line breaks (as
  // getPrdInstanceNameWithoutNewLines makes it) and the name it is compared with.
  name = CATUnicodeString();
  // The name is already empty at this point, so a caller that ignores the status, as the fills do,
  // sees a missing product or a failed read as an empty name.
  if (!product) return E_FAIL;
  CATUnicodeString raw;
  const HRESULT rc = product->GetPrdInstanceName(raw);
  if (SUCCEEDED(rc)) {
    name = raw;
    name.ReplaceAll(kLineEnd, CATUnicodeString());
  }
  // "Part\r\n1" gives the name "Part1" and an error record with the raw text. The status stays
  // that of the read, so a name with line breaks is reported but does not stop the fill.
  if (raw != name)
    EMHOperation(_CteCLASS_NAME, operation, EMHOperation::kUntraced).fail(rq3vek::kNameWithLineBreaks, raw);
  return rc;
}

// Joins the instance names from the topmost father down to the product. An unreadable name of the
// product itself gives an empty UID. Component paths play no part here, unlike in
// setInstancePathsAndUID.
CATUnicodeString RQ3CAAVekAbsoluteOccurrence::buildUID(CATIProduct* product) {
  CATUnicodeString uid;
  if (!product) return uid;
  RQ3CAAToolsCommon tools;
  if (FAILED(tools.getPrdInstanceNameWithoutNewLines(product, uid))) return CATUnicodeString();
  // Each father is put in front of what is there: for C under B under A the text grows from "C" to
  // "B!C" to "A!B!C". A father whose name can't be read is left out and the climb goes on.
  for (CATIProduct_var father = product->GetFatherProduct(); !!father; father = father->GetFatherProduct()) {
    CATUnicodeString name;
    if (SUCCEEDED(tools.getPrdInstanceNameWithoutNewLines(father, name))) uid = name + kBang + uid;
  }
  return uid;
}

HRESULT RQ3CAAVekAbsoluteOccurrence::setFrameWorkParametersForAbsolute(
    VekComponent* parent, CATIProduct* product, int index, RQ3CAACache* cache,
    const CATUnicodeString& fileName, const CATUnicodeString& fullFileName, unsigned char foreign,
    const CATUnicodeString& parentComponentPath, int structureLevel, RQ3CAAVekDocument* sessionDocument) {
  // The two nulls make fillAbsolute look up the instance and read its description itself.
  return fillAbsolute(parent, product, index, cache, fileName, fullFileName, foreign, parentComponentPath,
                      structureLevel, sessionDocument, nullptr, nullptr);
}

HRESULT RQ3CAAVekAbsoluteOccurrence::setFrameWorkParametersForAbsolute(
    VekComponent* parent, CATIProduct* product, int index, RQ3CAACache* cache,
    const CATUnicodeString& fileName, const CATUnicodeString& fullFileName, unsigned char foreign,
    const CATUnicodeString& parentComponentPath, int structureLevel, RQ3CAAVekDocument* sessionDocument,
    CATIProduct* instance, const CATUnicodeString& instanceDescription) {
  // For a caller that already holds the instance and its description: both lookups are spared. The
  // description is passed by address and used during the call only. A null instance is still
  // looked up, while the description given is kept.
  return fillAbsolute(parent, product, index, cache, fileName, fullFileName, foreign, parentComponentPath,
                      structureLevel, sessionDocument, instance, &instanceDescription);
}

// Fills the occurrence in a fixed order: product, names and identifiers, links to the parent, file
// data, then the statuses, which depend on what comes before. A failure returned midway undoes
// nothing, so the values and links set up to that point remain. Failures that are recorded without
// a return leave the fill going on.
HRESULT RQ3CAAVekAbsoluteOccurrence::fillAbsolute(VekComponent* parent, CATIProduct* product, int index,
                                                  RQ3CAACache* cache, const CATUnicodeString& fileName,
                                                  const CATUnicodeString& fullFileName, unsigned char foreign,
                                                  const CATUnicodeString& parentComponentPath,
                                                  int structureLevel, RQ3CAAVekDocument* sessionDocument,
                                                  CATIProduct* known,
                                                  const CATUnicodeString* knownDescription) {
  EMHOperation trace(_CteCLASS_NAME, "setFrameWorkParametersForAbsolute");
  // For the failures that end the fill: one error record with the name of the failed call, then
  // the end record with the status returned.
  auto stop = [&trace](HRESULT rc, const char* failed) {
    trace.fail(rq3vek::kFailedCall, failed);
    return trace.end(rc);
  };
  if (!product || !parent)
    return trace.fail(rq3vek::kNullArgument, "ipi_catiproduct or ip_parent_component",
                      static_cast<HRESULT>(E_FAIL));
  // Done before the parent is checked, so the product is held even when the call fails on a parent
  // of the wrong class.
  set_CATIAProduct(product);
  // At most one of the two is set. The work space means an occurrence at the top, with no path
  // above it. An occurrence as parent supplies the paths and the UID that this one extends.
  auto* parentWorkSpace = rq3vek::exactly<RQ3CAAVekWorkSpace>(parent, _CteRQ3CAAVekWORKSPACE_CLASSNAME);
  auto* parentOccurrence =
      rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(parent, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME);
  if (!parentWorkSpace && !parentOccurrence)
    return trace.fail(rq3vek::kWrongParent, CATUnicodeString(), static_cast<HRESULT>(E_FAIL));

  CATUnicodeString instanceName;
  readInstanceName(product, "setFrameWorkParametersForAbsolute", instanceName);
  setInstanceName(instanceName);

  RQ3CAAToolsCommon tools;
  CATIProduct* instance = known;
  HRESULT rc = S_OK;
  // A known instance belongs to the caller, while a looked-up one comes with a reference to give
  // back. The extra AddRef makes both cases alike, so one Release fits both.
  if (instance)
    instance->AddRef();
  else
    rc = tools.getInstanceInFirstProductParent(product, instance);
  if (FAILED(rc) || !instance) return stop(FAILED(rc) ? rc : E_FAIL, "getInstanceInFirstProductParent");
  // Gives the reference back at each of the returns below. It is declared after the null test
  // because its destructor calls Release without one.
  struct Releaser {
    CATIProduct* p;
    ~Releaser() { p->Release(); }
  } releaser{instance};

  CATUnicodeString description;  // also the one the identifier is read from
  bool read = false;
  // When the process does not manage descriptions, none is stored, but the identifier is still
  // needed. read then stays false and the extraction below fetches the text itself.
  if (PROCManager::getInstance()->manageInstanceDescriptionInVek()) {
    if (knownDescription)
      description = *knownDescription;
    else
      rc = tools.getProductInstanceDescription(instance, description);
    if (FAILED(rc)) return stop(rc, "getProductInstanceDescription");
    read = true;
    setInstanceDescription(description);
  }

  // The identifier comes from the caller's description, from the one just read, or from a fresh
  // read, in that order, so the instance is not asked twice for the same text. No identifier in
  // the text is no failure: occUid is then empty.
  CATUnicodeString occUid;
  if (knownDescription)
    occUid = occurrenceIdIn(*knownDescription);
  else
    rc = extractOccUIDFromInstanceDescription(instance, occUid, read ? &description : nullptr);
  if (FAILED(rc)) return stop(rc, "RQ3CAAVekAbsoluteOccurrence::extractOccUIDFromInstanceDescription");
  setOccurrenceID(occUid);
  setParentOccID(parent->get_UID());

  // The identifiers are joined without a separator: "A1" under a parent path "R7" gives "R7A1". An
  // occurrence without identifier stores no path, so its children start again from an empty one.
  if (!occUid.IsNull())
    setPathOccID(parentOccurrence ? parentOccurrence->getStringProperty(kPathOccUid) + occUid : occUid);

  // Without an instance name there is neither path nor UID to build, and the fill goes on with
  // both left as they were.
  if (!instanceName.IsNull()) setInstancePathsAndUID(parentOccurrence, instanceName, parentComponentPath);

  // Links both directions. Under a work space nothing is linked here. A stop further down leaves
  // the parent already knowing this occurrence.
  if (parentOccurrence) {
    addParentAbsolute(parentOccurrence);
    parentOccurrence->addChildAbsolute(this);
  }

  setAbsoluteIndice(index);
  setParentComponentName(parentComponentPath);
  setAsComponent(0);
  setMatrixAction(1);

  // A foreign file loaded as CGR, whether for LFC, for consultation or plainly, is marked as a
  // cache component. Any other foreign file gets the foreign flag. The two marks exclude each
  // other here.
  if (foreign) {
    EnumLoadedFor loadedFor = LOADED_FOR_NONE;
    const unsigned char read = tools.isLoadedForLFCOrConsultOrAsCGR(fullFileName, nullptr, loadedFor);
    if (read && (loadedFor == LOADED_FOR_LFC_CGR || loadedFor == LOADED_FOR_CONSULT_CGR ||
                 loadedFor == LOADED_FOR_CGR))
      setAsCacheComponent();
    else if (FAILED(setAsForeignFile(1)))
      trace.fail(rq3vek::kFailedCall, "setAsForeignFile");
  }

  setAbsoluteFullFileName(fullFileName);
  setAbsoluteFileName(fileName);

  PROCManager* process = PROCManager::getInstance();
  // The mask has just been read from the product, so it is stored as not modified. Processes
  // without CATIA icons store neither property.
  if (process->manageCATIAIcons()) {
    int mask = 0;
    rc = RQ3CAAToolsMask::getMask(product, mask);
    if (FAILED(rc)) return stop(rc, "RQ3CAAToolsMask::getMask");
    addIntegerProperty(kMask, mask);
    addBooleanProperty(kMaskModified, 0);
  }

  // The cache is tested this late because nothing above needs it. The skipped occurrences and the
  // status asked of it below are looked up by the full file name.
  if (!cache) return stop(E_FAIL, "getModifiedStatus");
  EnumModifiedFlag status = MODIFIED_FLAG_NEW;
  rc = cache->getModifiedStatus(fullFileName, status);
  if (FAILED(rc)) return stop(rc, "getModifiedStatus");
  CATListValCATUnicodeString skipped;
  rc = cache->getSkippedOccList(fullFileName, skipped);
  if (FAILED(rc)) return stop(rc, "getSkippedOcc");
  // The session's document tells now whether the occurrence is one already
  // treated, so that its status is written once: nothing below changes the
  // document's broken icon, and the first reading holds.
  unsigned char broken = 0;
  bool treated = false;
  if (sessionDocument) {
    sessionDocument->isABrokenIcon(broken);
    // The document's path matters only for a broken one.
    CATUnicodeString documentPath;
    if (broken) sessionDocument->getFullPathName(documentPath);
    // Three cases: a sound document gives treated; a broken one whose file is missing gives
    // treated too; a broken one whose file exists does not, and the cache's status applies.
    // Without a session document, treated stays false as well, which is what lets the block below
    // use the pointer untested.
    treated = !broken || !UTILFile::existingFile(documentPath);
  }
  setSkippedOccList(skipped);
  if (treated)
    setAsAlreadyTreated();
  else
    setModifiedStatus(status);

  // A failure here is only recorded. The flag starts at 0, and it counts solely for an unmodified
  // file in a save process.
  unsigned char resolved = 0;
  if (FAILED(isUnresolvedContextResolved(parent, fullFileName, cache, resolved)))
    trace.fail(rq3vek::kFailedCall, "RQ3CAAVekAbsoluteOccurrence::isUnresolvedContextResolved");

  // Gets the cache's own status, not the stored property, which may by now be the -1 of a treated
  // occurrence.
  setActionStatusOnFill(status, fileName, fullFileName, resolved);

  if (treated) {
    int level = 0;
    if (FAILED(sessionDocument->getDocumentStructureLevel(&level)))
      return stop(E_FAIL, "getDocumentStructureLevel");
    // The document's level can rise but not sink: a level of 1 met at structure level 3 becomes 3,
    // and a level of 3 met at 1 stays. Foreign files leave it alone.
    if (level < structureLevel && !foreign &&
        FAILED(sessionDocument->setDocumentStructureLevel(structureLevel)))
      return stop(E_FAIL, "setDocumentStructureLevel");
    // Must come after the statuses above, since it replaces them: with the file missing, the -1
    // and the computed action both become 0, so the occurrence is neither read from CATIA nor
    // taken as already treated.
    if (broken) {
      if (FAILED(setAsBrokenIcon(1))) return stop(E_FAIL, "setAsBrokenIcon");
      if (FAILED(setActionStatus(0))) return stop(E_FAIL, "setActionStatus");
      if (FAILED(setModifiedStatus(0))) return stop(E_FAIL, "setModifiedStatus");
    }
  }

  if (foreign) {
    // The foreign file's own segment goes; without a "/" nothing stays.
    const int at = parentComponentPath.SearchSubString(kSlash, -1, CATUnicodeString::CATSearchModeBackward);
    // "Assy/Sub/Geo" has its last slash at 8 and leaves "Assy/Sub". A slash at 0 leaves nothing
    // either. The change comes this late because the UID was built from the full path, and only
    // the stored parent name is shortened.
    if (FAILED(setParentComponentName(at > 0 ? parentComponentPath.SubString(0, at) : CATUnicodeString())))
      trace.fail(rq3vek::kFailedCall, "setParentComponentName");
  }
  return trace.end(S_OK);
}

// Keeps two texts: the path holds instance names alone and is what the children extend; the UID
// also takes in the component paths. The caller guarantees a name that isn't empty.
void RQ3CAAVekAbsoluteOccurrence::setInstancePathsAndUID(RQ3CAAVekAbsoluteOccurrence* parentOccurrence,
                                                         const CATUnicodeString& instanceName,
                                                         const CATUnicodeString& parentComponentPath) {
  CATUnicodeString uid;
  // The parent is the work space, or an occurrence.
  if (!parentOccurrence) {
    // For "Part.1" directly under the work space the path is "Part.1". The UID is the same, or
    // "Comp!Part.1" when the component path is "Comp".
    addStringProperty(kPathInstanceWithSep, instanceName);
    uid = parentComponentPath.IsNull() ? instanceName : parentComponentPath + kBang + instanceName;
  } else {
    const CATUnicodeString above = parentOccurrence->getStringProperty(kPathInstanceWithSep);
    const CATUnicodeString parentUid = parentOccurrence->get_UID();
    // "!name" ends both paths: joined once. Without a component path the
    // parent's path is most often its UID (the same text): then one text is both.
    const CATUnicodeString bangName = kBang + instanceName;
    // With path and UID both "A.1" above, "B.1" gets "A.1!B.1" for both. The texts differ once a
    // component path has entered a UID above, and then each has to be extended on its own.
    if (parentComponentPath.IsNull() && !above.IsNull() && above == parentUid) {
      uid = above + bangName;
      addStringProperty(kPathInstanceWithSep, uid);
    } else {
      // With "A.1" above and the component path "Comp", "B.1" gets the path "A.1!B.1" and the UID
      // "A.1!Comp!B.1". A parent without a path makes the name start a new one, while the UID
      // still begins with the parent's.
      addStringProperty(kPathInstanceWithSep, above.IsNull() ? instanceName : above + bangName);
      uid = parentComponentPath.IsNull() ? parentUid + bangName
                                         : parentUid + kBang + parentComponentPath + bangName;
    }
  }
  set_UID(uid);
  rq3vek::journal()->writeMsg("full UID %s\n", uid.CastToCharPtr());
}

// Chooses the action 0, 1 or 2, and the first test that fits wins, so the order counts: a dummy
// part gets 0 even in a process that treats every occurrence as new.
void RQ3CAAVekAbsoluteOccurrence::setActionStatusOnFill(int status, const CATUnicodeString& fileName,
                                                        const CATUnicodeString& fullFileName,
                                                        unsigned char resolved) {
  PROCManager* process = PROCManager::getInstance();
  if (isADummyPartInstance(fullFileName)) {
    setActionStatus(0);
  } else if (process->manageAbsoluteMAJAsNew()) {
    setActionStatus(1);
  } else if (process->isProcessSaveSelectedFirstLevel()) {
    // In a first-level save, a product file that is already known is marked as skipped and gets 0.
    // A new product, or a file that is no product, gets 1, whether modified or not.
    if (UTILFile::isACATProduct(fileName) && status != MODIFIED_FLAG_NEW) {
      setAsSkippedBySaveSelectecLevel();
      setActionStatus(0);
    } else {
      setActionStatus(1);
    }
  } else if (status != MODIFIED_FLAG_NOT_MODIFIED) {
    setActionStatus(1);
  } else {
    // Reached for unmodified files alone. 2 needs both a save process and a resolved context; an
    // unmodified file in any other case gets 0.
    setActionStatus(process->isProcessSave() && resolved ? 2 : 0);
  }
}

HRESULT RQ3CAAVekAbsoluteOccurrence::setFrameWorkParametersForComponent(VekComponent* parent,
                                                                        CATIProduct* product,
                                                                        CATUnicodeString uidPrefix,
                                                                        CATUnicodeString componentName,
                                                                        int index) {
  EMHOperation trace(_CteCLASS_NAME, "SetFrameWorkParametersForComponent");
  if (!product) return trace.fail(rq3vek::kNullArgument, "ipi_catiproduct", static_cast<HRESULT>(E_FAIL));
  set_CATIAProduct(product);
  CATUnicodeString name;
  readInstanceName(product, "SetFrameWorkParametersForComponent", name);
  // The name is escaped before it joins the UID: the prefix "Doc" and the name "a/b" give
  // "Doc/a%=%b", in which the one slash is the divider. The escaped name goes into the UID and the
  // journal, not into the instance name property.
  name.ReplaceAll(kSlash, kEscapedSlash);
  rq3vek::journal()->writeMsg("InstanceName = [%s]", name.CastToCharPtr());
  set_UID(uidPrefix + kSlash + name);
  if (FAILED(setComponentName(componentName))) trace.fail(rq3vek::kFailedCall, "setComponentName");
  setAsComponent(1);
  if (FAILED(setAbsoluteIndice(index))) trace.fail(rq3vek::kFailedCall, "setAbsoluteIndice");

  // The document the component lives in.
  RQ3CAAVekDocument* holder = nullptr;
  // An occurrence as parent gives its own document, a work space the one linked to it.
  if (auto* occurrence =
          rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(parent, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME))
    occurrence->getAbsoluteDocument(holder);
  else if (auto* workSpace = rq3vek::exactly<RQ3CAAVekWorkSpace>(parent, _CteRQ3CAAVekWORKSPACE_CLASSNAME))
    holder =
        rq3vek::exactly<RQ3CAAVekDocument>(workSpace->getLinkedDocument(), _CteRQ3CAAVekDOCUMENT_CLASSNAME);
  // Registered last, when the UID, the name and the component flag are set. Without a holder the
  // component is registered nowhere, and the call still succeeds.
  if (holder) holder->addCATIAComponent(this);
  return trace.end(S_OK);
}

HRESULT RQ3CAAVekAbsoluteOccurrence::setFrameWorkParametersForIgnoreNode(CATIProduct* product,
                                                                         CATUnicodeString fileName,
                                                                         CATUnicodeString fullFileName) {
  EMHOperation trace(_CteCLASS_NAME, "setFrameWorkParametersForIgnoreNode");
  if (!product) return trace.fail(rq3vek::kNullArgument, "ipi_catiproduct", static_cast<HRESULT>(E_FAIL));
  set_CATIAProduct(product);
  CATUnicodeString name;
  readInstanceName(product, "setFrameWorkParametersForIgnoreNode", name);
  // Stricter than fillAbsolute: an ignored node without a readable name is refused, and the name
  // properties stay unset. The product is already held at this point.
  if (name.IsNull()) return trace.fail(rq3vek::kNullObject, "instance_name", static_cast<HRESULT>(E_FAIL));
  setInstanceName(name);
  RQ3CAAVekSession* session = modelSession();
  if (!session) return trace.fail(rq3vek::kNullObject, "p_session", static_cast<HRESULT>(E_FAIL));
  unsigned char enabled = 0;
  // The session's setting is copied into the node at the time of the fill, so a later change in
  // the session does not reach it.
  session->getSaveManagerEnabled(enabled);
  addBooleanProperty(kSaveManagerEnabling, enabled);
  setAsComponent(0);
  setAbsoluteFullFileName(fullFileName);
  setAbsoluteFileName(fileName);
  return trace.end(S_OK);
}

// read is a description the caller already has, and then the instance is not touched. Otherwise
// the instance must offer CATIPrdProperties. A text without the marker gives an empty identifier
// and S_OK, with a message in the journal.
HRESULT RQ3CAAVekAbsoluteOccurrence::extractOccUIDFromInstanceDescription(CATIProduct* instance,
                                                                          CATUnicodeString& occUid,
                                                                          const CATUnicodeString* read) {
  EMHOperation trace(_CteCLASS_NAME, "extractOccUIDFromInstanceDescription", EMHOperation::kQuiet);
  occUid = CATUnicodeString();
  CATUnicodeString description;
  HRESULT rc = S_OK;
  if (read) {
    description = *read;
  } else {
    CATIPrdProperties_var properties = CATBaseUnknown_var(instance);
    if (!properties)
      return trace.fail(rq3vek::kNullObject, "pi_prd_prop", static_cast<HRESULT>(E_NOINTERFACE));
    rc = properties->GetDescriptionInst(description);
    if (FAILED(rc)) return trace.fail(rq3vek::kFailedCall, "GetDescriptionInst", rc);
  }
  rq3vek::journal()->writeMsg("Instance description is %s", description.CastToCharPtr());
  if (description.SearchSubString(kTavoId) < 0)
    rq3vek::journal()->writeMsg("%s not found in instance description", kTavoId.CastToCharPtr());
  occUid = occurrenceIdIn(description);
  // The frame's prefix and name, not its context: no join for the message.
  if (rq3vek::journal()->writesMessages())
    rq3vek::journal()->writeMsg("%s%s returned o_occ_uid = %s\n", trace.prefix().CastToCharPtr(),
                                trace.name(), occUid.CastToCharPtr());
  return trace.end(rc);
}

// The identifier is what follows the marker up to the end of its line, or up to the end of the
// text when no line feed follows. No marker gives an empty text.
CATUnicodeString RQ3CAAVekAbsoluteOccurrence::occurrenceIdIn(const CATUnicodeString& description) {
  const int at = description.SearchSubString(kTavoId);
  if (at < 0) return CATUnicodeString();
  const CATUnicodeString prefix = description.SubString(0, at + kTavoId.GetLengthInChar());
  CATUnicodeString rest = description;
  // Everything up to and including the marker is cut off. If the marker were "T=", the text "note
  // T=42\r\nend" would leave "42\r\nend".
  rest.ReplaceAll(prefix, CATUnicodeString());
  const int lineEnd = rest.SearchSubString("\n");
  if (lineEnd < 0) return rest;
  // The line's own carriage return goes with its line feed; a line feed
  // alone ends the identifier as it stands.
  const int carriageReturn = rest.SearchSubString("\r");
  // In "42\r\nend" the line feed is at 3 and the carriage return at 2, so two characters stay:
  // "42". In "42\nend" the line feed at 2 is itself the length. A carriage return in a later line
  // does not count.
  return rest.SubString(0, carriageReturn >= 0 && carriageReturn < lineEnd ? lineEnd - 1 : lineEnd);
}

HRESULT RQ3CAAVekAbsoluteOccurrence::createDefaultItem(const CATUnicodeString& fileName,
                                                       const CATUnicodeString& uidHint,
                                                       const CATListValCATUnicodeString& cacheAttributes,
                                                       RQ3CAAVekItem*& item, unsigned char error,
                                                       const CATListValCATUnicodeString& pdmAttributes) {
  EMHOperation trace(_CteCLASS_NAME, "CreateDefaultItem");
  // The new item is handed out before it is filled, so after a failure the caller still receives
  // it, linked to nothing by this method.
  item = new RQ3CAAVekItem();
  HRESULT rc = item->setFrameWorkParameters(fileName, uidHint, cacheAttributes, error, pdmAttributes);
  if (FAILED(rc)) return trace.fail(rq3vek::kFailedCall, "setFrameWorkParameters", rc);
  RQ3CAAVekSession* session = modelSession();
  unsigned char sequence = 0;
  RQ3CAACache* cache = nullptr;
  if (session) {
    session->getCatalogLinksSequence(sequence);
    session->get_CacheManager(cache);
  }
  // Either sign is enough: the session is following catalog links, or the cache knows the file as
  // a catalog component. Without a session neither can be seen, and the item is not marked.
  if (sequence || (cache && cache->isCatalogComp(fileName))) item->addBooleanProperty(kCatalogComp, 1);
  // Both sides are linked, occurrence to item and item to occurrence. A failure of the second is
  // returned with the first link already in place.
  setAbsoluteItem(item);
  rc = item->addAbsoluteOccurrence(this);
  if (FAILED(rc)) trace.fail(rq3vek::kFailedCall, "addAbsoluteOccurrence");
  return trace.end(rc);
}

// ---------------------------------------------------------------- dumps

namespace {

// One dump per element, in the caller's style.
CATUnicodeString dumpElement(const CATUnicodeString& dump, int style) {
  // Style 0 puts each element on its own line and style 1 leaves the text as it is. For other
  // styles the element's dump is replaced by a fixed text.
  if (style == 0) return dump + "\n";
  if (style == 1) return dump;
  return "unknown style";
}

}  // namespace

// The frame comes first, then the base class's dump for styles 0 and 1, then the relative
// occurrence, the views and the scenes. Parents, children and the item are not followed from here.
CATUnicodeString RQ3CAAVekAbsoluteOccurrence::print(int style) {
  CATUnicodeString text =
      rq3vek::dumpFrame(style, _CteCLASS_NAME, _CteCLASS_NAME + get_UID(), get_ClassName() + get_UID());
  if (style == 0 || style == 1) text += VekComponent::print(style);
  return text + printRelOcc(style) + printAbsView(style) + printScene(style);
}

CATUnicodeString RQ3CAAVekAbsoluteOccurrence::printRelOcc(int style) {
  RQ3CAAVekRelativeOccurrence* relative = nullptr;
  getRelativeOccurrence(relative);
  return relative ? dumpElement(relative->print(style), style) : CATUnicodeString();
}

CATUnicodeString RQ3CAAVekAbsoluteOccurrence::printAbsView(int style) {
  CATUnicodeString text;
  TYPVectorPRQ3CAAVekAbsoluteView* views = nullptr;
  getAbsoluteContexts(views);
  for (int i = 0; views && i < views->size(); ++i) text += dumpElement((*views)[i]->print(style), style);
  // The vector was made for this call by getAbsoluteContexts. Deleting it leaves the views alone.
  delete views;
  return text;
}

CATUnicodeString RQ3CAAVekAbsoluteOccurrence::printScene(int style) {
  CATUnicodeString text;
  TYPVectorPRQ3CAAVekScene scenes;
  getScenesContexts(scenes);
  for (int i = 0; i < scenes.size(); ++i) text += dumpElement(scenes[i]->print(style), style);
  return text;
}
