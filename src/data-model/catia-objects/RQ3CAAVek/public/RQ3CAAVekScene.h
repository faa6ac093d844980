// One scene override of an occurrence in the context of an item: the scene's
// name, the occurrence's position in it and its hide state, all texts stored
// and handed back unchanged. Its UID is the scene's name.
//
// Made by the context item (RQ3CAAVekItem::createScene), which links it to
// itself and to the occurrence; the occurrence destroys it with itself. No
// virtual functions.
#pragma once

#include "CATUnicodeString.h"
#include "VekScene.h"
#include "WinTypes.h"

class RQ3CAAVekAbsoluteOccurrence;
class RQ3CAAVekItem;

class RQ3CAAVekScene : public VekScene {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAVekScene::"

  RQ3CAAVekScene();
  ~RQ3CAAVekScene();

  // UID and "nameOfScene" the name; neither argument is linked here (error
  // 2001 and E_FAIL when one is null).
  HRESULT setFrameWorkParameters(RQ3CAAVekAbsoluteOccurrence* occurrence, RQ3CAAVekItem* contextItem,
                                 CATUnicodeString name);
  HRESULT setContextItem(RQ3CAAVekItem* item);
  // The first context item, or null.
  HRESULT getContextItem(RQ3CAAVekItem*& item);

  HRESULT getNameScene(CATUnicodeString& name);
  HRESULT setNameScene(CATUnicodeString name);
  HRESULT getMatrixScene(CATUnicodeString& position);
  HRESULT setMatrixScene(CATUnicodeString position);
  HRESULT getHideScene(CATUnicodeString& hidden);
  HRESULT setHideScene(CATUnicodeString hidden);

  // Style 0 text, style 1 XML-like lines; any other style "unknown style".
  CATUnicodeString print(int style);
};
