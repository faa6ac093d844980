// The switcher: switches parts to the work mode an operation needs and
// remembers, for each CATPart it switched, the mode it had first, so that the
// caller can put one part or all of them back at the end of the operation.
//
// Registered products are borrowed (not counted): they must stay alive in the
// host while registered. Registrations stay until release() or destruction;
// restoring does not forget them. Host user-interface thread only.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "WinTypes.h"

class CATIProduct;
class TYPMapCATUnicodeStringPVoid;

class RQ3CAAToolsSwitchMgt {
 public:
  // switchBack: whether parts may be switched back to visualisation mode.
  explicit RQ3CAAToolsSwitchMgt(unsigned char switchBack);
  RQ3CAAToolsSwitchMgt(const RQ3CAAToolsSwitchMgt&) = delete;
  RQ3CAAToolsSwitchMgt& operator=(const RQ3CAAToolsSwitchMgt&) = delete;
  ~RQ3CAAToolsSwitchMgt();

  // Switches the product and registers it (a CATPart, under fileName, or the file
  // name of its document when empty) with modeToRestore (read from the host when
  // 0). Nothing is switched while switching is disabled, unless forced.
  HRESULT setWorkMode(CATIProduct* product, EnumWorkMode mode, EnumWorkMode modeToRestore,
                      CATUnicodeString fileName, unsigned char force);
  // Switch a part (the given product, else the one registered under fileName)
  // to one mode when its current mode calls for it; 0, or E_FAIL for an unknown
  // file or a file that is not a CATPart.
  HRESULT switchVisu(CATUnicodeString fileName, CATIProduct* product, unsigned char force);
  HRESULT switchDefault(CATUnicodeString fileName, CATIProduct* product, unsigned char force);
  HRESULT switchBREP(CATUnicodeString fileName, CATIProduct* product, unsigned char force);
  HRESULT switchDesign(CATUnicodeString fileName, CATIProduct* product, unsigned char force);

  // Puts one registered part, or all of them, back into (or towards) the mode
  // registered for it; 1 when nothing was switched.
  HRESULT restore(CATUnicodeString fileName);
  HRESULT restoreAll(unsigned char skipModeRead);

  // A registered CATPart whose mode to restore, or current mode, is
  // visualisation or default.
  HRESULT isInVisuMode(CATUnicodeString fileName, unsigned char& inVisu);
  // The product's default shape representation name, switching a
  // visualisation-mode product to default first.
  HRESULT getDefaultRepName(CATIProduct* product, CATUnicodeString& name);
  // The product registered under the file name (borrowed); E_FAIL when none.
  HRESULT getCATIProduct(CATUnicodeString fileName, CATIProduct*& product);
  // Re-registers a file under its new name; 1 when the old name is not registered.
  HRESULT updateDocumentName(CATUnicodeString oldName, CATUnicodeString newName);
  // Forgets every registration.
  HRESULT release();

  unsigned char isSwitchEnabled();
  void setSwitchEnabled(unsigned char enabled);

 private:
  HRESULT add(CATUnicodeString fileName, CATIProduct* product, EnumWorkMode modeToRestore);
  // One of the switch operations: the target mode and whether the current mode
  // calls for the switch.
  HRESULT switchTo(const char* operation, EnumWorkMode target, CATUnicodeString fileName,
                   CATIProduct* product, unsigned char force);
  CATIProduct* registered(const CATUnicodeString& fileName);

  TYPMapCATUnicodeStringPVoid* _p_map;  // "MAP_CATIPRODUCT": file name -> CATIProduct (borrowed)
  unsigned char _switch_back;
  unsigned char _enabled;
  CATListValCATUnicodeString _design_list;   // modes to restore 3 and 4
  CATListValCATUnicodeString _default_list;  // mode to restore 2
  CATListValCATUnicodeString _visu_list;     // mode to restore 1
};
