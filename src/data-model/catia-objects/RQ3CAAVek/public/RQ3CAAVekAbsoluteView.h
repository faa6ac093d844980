// An absolute occurrence seen in the context of another item (an assembly
// that holds it further down): its position, hide and visibility state in
// that context and the context's parent UID, for the description file. Its
// UID is the view signature of the occurrence in the context item.
//
// Made by the context item (RQ3CAAVekItem::createAbsoluteView), which owns and
// destroys it; the occurrence only links it. No virtual functions.
#pragma once

#include "CATUnicodeString.h"
#include "VekAbsoluteView.h"
#include "WinTypes.h"

class RQ3CAAVekAbsoluteOccurrence;
class RQ3CAAVekItem;

class RQ3CAAVekAbsoluteView : public VekAbsoluteView {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAVekAbsoluteView::"

  RQ3CAAVekAbsoluteView();
  ~RQ3CAAVekAbsoluteView();

  // The UID: the occurrence's view signature in the context item. E_FAIL for
  // a null argument, an occurrence without item, or the occurrence's own item
  // as context (error 2006); the UID stays empty then.
  HRESULT setFrameWorkParameters(RQ3CAAVekAbsoluteOccurrence* occurrence, RQ3CAAVekItem* contextItem);

  // 16 doubles copied in; the getter points into the property, null when missing.
  HRESULT getAbsoluteMatrix(double*& matrix);
  HRESULT setAbsoluteMatrix(double* matrix);
  HRESULT getHide(unsigned char& hidden);
  HRESULT setHide(unsigned char hidden);
  HRESULT getVisible(unsigned char& visible);
  HRESULT setVisible(unsigned char visible);
  HRESULT getHasParentComponent(unsigned char& has);
  HRESULT setHasParentComponent(unsigned char has);
  HRESULT getParentContextUid(CATUnicodeString& uid);
  HRESULT setParentContextUid(CATUnicodeString uid);
  HRESULT getContextItem(RQ3CAAVekItem*& item);
  HRESULT setContextItem(RQ3CAAVekItem* item);

  // Style 0 text, style 1 XML-like lines; any other style "unknown style".
  CATUnicodeString print(int style);
};
