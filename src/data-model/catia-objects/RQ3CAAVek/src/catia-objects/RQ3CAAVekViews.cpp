// The CATIA-side view of an occurrence in a context item, and the relative
// occurrence of an instance under its parent item.
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekAbsoluteView.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOccurrenceNames.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekRelativeOccurrence.h"
#include "VekConstants.h"

using namespace rq3vek::occurrence;

const CATUnicodeString RQ3CAAVekAbsoluteView::_CteCLASS_NAME("RQ3CAAVekAbsoluteView::");
// The trailing "::" is part of the text, because the dump puts the UID directly behind it and the
// traces put the method name beside it as a separate argument.
const CATUnicodeString RQ3CAAVekRelativeOccurrence::_CteCLASS_NAME("RQ3CAAVekRelativeOccurrence::");

namespace {

// The dump of a CATIA-side class: the frame, then the base component dump.
CATUnicodeString dump(VekComponent* component, const CATUnicodeString& context, int style) {
  // For a view with UID "A" the third argument is "RQ3CAAVekAbsoluteView::A" and the fourth is the
  // class name set in the constructor followed by "A". The component is dereferenced unchecked;
  // both callers pass this.
  CATUnicodeString text = rq3vek::dumpFrame(style, context, context + component->get_UID(),
                                            component->get_ClassName() + component->get_UID());
  // Any style other than 0 and 1 returns the frame alone.
  if (style == 0 || style == 1) text += component->print(style);
  return text;
}

}  // namespace

// ---------------------------------------------------------------- view

RQ3CAAVekAbsoluteView::RQ3CAAVekAbsoluteView() { set_ClassName(_CteRQ3CAAVekABSOLUTEVIEW_CLASSNAME); }

RQ3CAAVekAbsoluteView::~RQ3CAAVekAbsoluteView() {}

// Gives the view its identity: the occurrence builds a signature for the context item, and that
// text becomes the UID. Neither the item link nor the matrix nor a flag is set here; those have
// their own setters.
HRESULT RQ3CAAVekAbsoluteView::setFrameWorkParameters(RQ3CAAVekAbsoluteOccurrence* occurrence,
                                                      RQ3CAAVekItem* contextItem) {
  EMHOperation trace(_CteCLASS_NAME, "SetFrameWorkParameters");
  // Both pointers are dereferenced below, so this test has to stay first.
  if (!occurrence || !contextItem)
    return trace.fail(rq3vek::kNullArgument, "ip_absocc or ip_item_context", static_cast<HRESULT>(E_FAIL));
  // Starts as null because the result of getAbsoluteItem is not looked at: the pointer alone tells
  // whether an item was found, and it must be tested before its UID is read.
  RQ3CAAVekItem* own = nullptr;
  occurrence->getAbsoluteItem(own);
  if (!own) return trace.fail(rq3vek::kFailedCall, "getAbsoluteItem", static_cast<HRESULT>(E_FAIL));
  // An occurrence has no view in the context of its own item.
  if (own->get_UID() == contextItem->get_UID())
    return trace.fail(rq3vek::kOwnContext, CATUnicodeString(), static_cast<HRESULT>(E_FAIL));
  CATUnicodeString signature;
  // Only a negative code counts as failure. With rc 1, for example, the signature is still taken
  // as the UID.
  const long rc = occurrence->buildAbsoluteViewSignature(contextItem, signature);
  if (rc < 0) return trace.fail(rq3vek::kFailedCall, "buildAbsoluteViewSignature", static_cast<HRESULT>(rc));
  // The conversion to a char pointer is needed, since %s cannot take a CATUnicodeString object.
  rq3vek::journal()->writeMsg("set signature as %s", signature.CastToCharPtr());
  // Comes after every check, so a refused call leaves the UID the view had before.
  set_UID(signature);
  return trace.end(S_OK);
}

// The code is S_OK whatever the property call yields; a caller has to look at the pointer, not at
// the result.
HRESULT RQ3CAAVekAbsoluteView::getAbsoluteMatrix(double*& matrix) {
  matrix = getMatrixProperty(kAbsoluteMatrix);
  return S_OK;
}

// A null matrix is passed over with S_OK and the stored one stays, so this call cannot be used to
// clear it.
HRESULT RQ3CAAVekAbsoluteView::setAbsoluteMatrix(double* matrix) {
  if (matrix) addMatrixProperty(kAbsoluteMatrix, matrix);
  return S_OK;
}

// Defines a getter and setter pair over one boolean property. The expansion ends with a function
// body, so its uses take no semicolon, and each pair still needs its declarations in the class.
#define RQ3VEK_FLAG(getter, setter, name)                       \
  HRESULT RQ3CAAVekAbsoluteView::getter(unsigned char& value) { \
    value = getBooleanProperty(name);                           \
    return S_OK;                                                \
  }                                                             \
  HRESULT RQ3CAAVekAbsoluteView::setter(unsigned char value) {  \
    addBooleanProperty(name, value);                            \
    return S_OK;                                                \
  }

RQ3VEK_FLAG(getHide, setHide, kIsHideInContext)
RQ3VEK_FLAG(getVisible, setVisible, kIsVisibleInContext)
RQ3VEK_FLAG(getHasParentComponent, setHasParentComponent, kHasParentComponent)

#undef RQ3VEK_FLAG

HRESULT RQ3CAAVekAbsoluteView::getParentContextUid(CATUnicodeString& uid) {
  uid = getStringProperty(kParentContextUid);
  return S_OK;
}

// Unlike the matrix setter, this one has no test: an empty text is passed on to the property as
// well.
HRESULT RQ3CAAVekAbsoluteView::setParentContextUid(CATUnicodeString uid) {
  addStringProperty(kParentContextUid, uid);
  return S_OK;
}

// Reads the link that setContextItem makes, not the item given to setFrameWorkParameters. The code
// is S_OK in every case, so test the item.
HRESULT RQ3CAAVekAbsoluteView::getContextItem(RQ3CAAVekItem*& item) {
  item = rq3vek::exactly<RQ3CAAVekItem>(getLinkedItem(), _CteRQ3CAAVekITEM_CLASSNAME);
  return S_OK;
}

// Leaves the UID alone. The UID was derived from the context item given to setFrameWorkParameters,
// so a caller that links another item here also has to renew the signature.
HRESULT RQ3CAAVekAbsoluteView::setContextItem(RQ3CAAVekItem* item) {
  linkItem(item);
  return S_OK;
}

CATUnicodeString RQ3CAAVekAbsoluteView::print(int style) { return dump(this, _CteCLASS_NAME, style); }

// ---------------------------------------------------------------- relative occurrence

RQ3CAAVekRelativeOccurrence::RQ3CAAVekRelativeOccurrence() {
  set_ClassName(_CteRQ3CAAVekRELATIVEOCCURRENCE_CLASSNAME);
}

RQ3CAAVekRelativeOccurrence::~RQ3CAAVekRelativeOccurrence() {}

// The first text is ignored and the second becomes the UID as it stands. Nothing is checked or
// built here, so uniqueness is up to the caller.
HRESULT RQ3CAAVekRelativeOccurrence::setFrameWorkParameters(CATUnicodeString /*first*/,
                                                            CATUnicodeString uid) {
  EMHOperation trace(_CteCLASS_NAME, "SetFrameWorkParameters");
  set_UID(uid);
  return trace.end(S_OK);
}

HRESULT RQ3CAAVekRelativeOccurrence::getItem(RQ3CAAVekItem*& item) {
  item = rq3vek::exactly<RQ3CAAVekItem>(getLinkedItem(), _CteRQ3CAAVekITEM_CLASSNAME);
  return S_OK;
}

// Uses the same single item link as the view does for its context item; here it holds the item of
// the instance.
HRESULT RQ3CAAVekRelativeOccurrence::setItem(RQ3CAAVekItem* item) {
  linkItem(item);
  return S_OK;
}

HRESULT RQ3CAAVekRelativeOccurrence::getRelativeMatrix(double*& matrix) {
  matrix = getMatrixProperty(kRelativeMatrix);
  return S_OK;
}

// As with the view's matrix, null changes nothing and still returns S_OK.
HRESULT RQ3CAAVekRelativeOccurrence::setRelativeMatrix(double* matrix) {
  if (matrix) addMatrixProperty(kRelativeMatrix, matrix);
  return S_OK;
}

CATUnicodeString RQ3CAAVekRelativeOccurrence::print(int style) { return dump(this, _CteCLASS_NAME, style); }
