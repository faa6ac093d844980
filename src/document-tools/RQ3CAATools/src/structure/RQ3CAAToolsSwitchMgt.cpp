/*
 * Changes the work mode of CATPart products and remembers the mode each part had before, so that
 * it can be put back. The four switch methods go through switchTo, which compares the current mode
 * with the target and calls setWorkMode; after a real change, that passes the part to add.
 * Registration fills two stores that must agree: a map from file name to product, and one of three
 * name lists chosen by the earlier mode. restore and restoreAll pick the target from the list,
 * fetch the product from the map and use the switch methods again.
 */
#include "RQ3CAAToolsSwitchMgt.h"

#include "CATDocument.h"
#include "CATILinkableObject.h"
#include "CATIProduct.h"
#include "JNLManager.h"
#include "RQ3CAAToolsOperation.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "UTILFile.h"
#include "WinError.h"

namespace {

const CATUnicodeString kClassName("RQ3CAAToolsSwitchMgt::");
const CATUnicodeString kProductClass("CATIProduct");

JNLManager* journal() { return JNLManager::getInstance(); }

// The file name of the document of the product's reference; empty for a
// product without reference (visualisation mode).
void fileNameOfReference(CATIProduct* product, CATUnicodeString& fileName) {
  fileName = "";
  CATIProduct_var reference = product->GetReferenceProduct();
  if (reference == NULL_var) return;
  CATILinkableObject_var linkable = reference;
  if (linkable == NULL_var) return;
  CATDocument* document = linkable->GetDocument();
  if (!document) return;
  CATUnicodeString directory;
  if (FAILED(UTILFile::splitPathAndFileName(document->StorageName(), directory, fileName))) {
    journal()->writeMsg("UTILFile::splitPathAndFileName has failed");
    fileName = "";
  }
}

// Locate gives a position counted from 1, so 0 means that the name is absent.
bool listed(const CATListValCATUnicodeString& list, const CATUnicodeString& name) {
  return list.Locate(name) > 0;
}

// A mode that cannot be read becomes WORK_MODE_NONE. In switchTo this still allows a switch to
// BREP or design, but none to visualisation or default.
EnumWorkMode currentMode(CATIProduct* product) {
  EnumWorkMode mode = WORK_MODE_NONE;
  if (FAILED(RQ3CAAToolsWorkModeServices::getWorkMode(product, mode))) mode = WORK_MODE_NONE;
  return mode;
}

}  // namespace

RQ3CAAToolsSwitchMgt::RQ3CAAToolsSwitchMgt(unsigned char switchBack)
    : _p_map(new TYPMapCATUnicodeStringPVoid("MAP_CATIPRODUCT")), _switch_back(switchBack), _enabled(1) {}

// release clears the map through _p_map, so it has to run before the delete.
RQ3CAAToolsSwitchMgt::~RQ3CAAToolsSwitchMgt() {
  release();
  delete _p_map;
  _p_map = nullptr;
}

// The map holds untyped pointers: the cast is valid because add and updateDocumentName both insert
// a CATIProduct* under kProductClass. An empty name or an unknown file gives null.
CATIProduct* RQ3CAAToolsSwitchMgt::registered(const CATUnicodeString& fileName) {
  if (fileName.IsNull()) return nullptr;
  return static_cast<CATIProduct*>(_p_map->find(fileName, kProductClass));
}

// S_OK does not prove a new entry: a file that is not a part, or one already in the map, also ends
// with S_OK. Only a null product fails.
HRESULT RQ3CAAToolsSwitchMgt::add(CATUnicodeString fileName, CATIProduct* product,
                                  EnumWorkMode modeToRestore) {
  EMHOperation trace(kClassName, "add", EMHOperation::kNoResult);
  if (!product) return trace.end(E_FAIL);
  const CATUnicodeString extension = UTILFile::getExtension(fileName);
  // Only parts are restored; a file keeps the product and the mode it was first registered with.
  if (!UTILFile::isACATPart(fileName, extension) || !_p_map->insert(fileName, product, kProductClass))
    return trace.end(S_OK);
  if (product->IsReference())
    journal()->writeMsg("WARNING : the product added to the switcher is a reference product");
  journal()->writeMsg("Document %s has been added, its original work mode is %d", fileName.CastToCharPtr(),
                      static_cast<int>(modeToRestore));
  CATListValCATUnicodeString* list = nullptr;
  switch (modeToRestore) {
    case WORK_MODE_VISU:
      list = &_visu_list;
      break;
    case WORK_MODE_DEFAULT:
      list = &_default_list;
      break;
    // Both modes share one list and are restored with switchBREP, so which of the two the part had
    // is not kept.
    case WORK_MODE_BREP:
    case WORK_MODE_DESIGN:
      list = &_design_list;
      break;
    default:
      break;
  }
  if (list && !listed(*list, fileName)) list->Append(fileName);
  return trace.end(S_OK);
}

// WORK_MODE_NONE as modeToRestore means "read it from the product", and an empty fileName means
// "take it from the reference". S_OK is also returned when the switcher is disabled without force
// and when the product is null, although nothing is switched then.
HRESULT RQ3CAAToolsSwitchMgt::setWorkMode(CATIProduct* product, EnumWorkMode mode, EnumWorkMode modeToRestore,
                                          CATUnicodeString fileName, unsigned char force) {
  EMHOperation trace(kClassName, "setWorkMode", EMHOperation::kNoResult);
  if (!force && !_enabled) {
    journal()->writeMsg("Switch desabled");
    return trace.end(S_OK);
  }
  if (!product) {
    journal()->writeMsg("ipi_catiproduct is NULL");
    return trace.end(S_OK);
  }
  if (fileName.IsNull()) fileNameOfReference(product, fileName);
  // The mode must be read before the switch, since afterwards the product reports the new one. If
  // the read fails the switch still goes ahead, but the part is not registered and cannot be
  // restored.
  if (modeToRestore == WORK_MODE_NONE &&
      FAILED(RQ3CAAToolsWorkModeServices::getWorkMode(product, modeToRestore))) {
    journal()->writeMsg("RQ3CAAToolsWorkModeServices::getWorkMode has failed");
    modeToRestore = WORK_MODE_NONE;
  }
  HRESULT rc = RQ3CAAToolsWorkModeServices::setWorkMode(product, mode);
  if (FAILED(rc)) {
    journal()->writeMsg("RQ3CAAToolsWorkModeServices::setWorkMode has failed");
    return trace.end(rc);
  }
  // A refused switch (1, cache off) registers nothing.
  if (rc == S_OK && modeToRestore != WORK_MODE_NONE) {
    // A part in visualisation mode has its reference only now.
    if (fileName.IsNull()) fileNameOfReference(product, fileName);
    if (!fileName.IsNull() && FAILED(add(fileName, product, modeToRestore)))
      journal()->writeMsg("Cannot add document %s to switcher", fileName.CastToCharPtr());
  }
  return trace.end(rc);
}

// Without a product, the one registered under fileName is used. Once the checks have passed the
// result is S_OK, whether or not a switch was needed; a failure inside setWorkMode shows only in
// the journal.
HRESULT RQ3CAAToolsSwitchMgt::switchTo(const char* operation, EnumWorkMode target, CATUnicodeString fileName,
                                       CATIProduct* product, unsigned char force) {
  const bool visu = target == WORK_MODE_VISU;  // switchVisu puts its result in the end record
  EMHOperation trace(kClassName, operation, visu ? 0 : EMHOperation::kNoResult);
  if (visu) {
    journal()->writeMsg("_b_switch_back = %d", static_cast<int>(_switch_back));
    // Any value other than 1 ends the request before the product is looked up. A restore to
    // default from BREP or design then changes nothing either, because it has to pass through
    // visualisation.
    if (_switch_back != 1) return trace.end(S_OK);
  }
  if (!product) product = registered(fileName);
  if (!product) {
    journal()->writeMsg("Filename %s not found", fileName.CastToCharPtr());
    return trace.end(E_FAIL);
  }
  if (!UTILFile::isACATPart(fileName, UTILFile::getExtension(fileName))) {
    journal()->writeMsg("It is not a part");
    return trace.end(E_FAIL);
  }
  const EnumWorkMode current = currentMode(product);
  bool needed = false;
  switch (target) {
    case WORK_MODE_VISU:
      needed = current == WORK_MODE_DEFAULT || current == WORK_MODE_BREP || current == WORK_MODE_DESIGN;
      break;
    case WORK_MODE_DEFAULT:
      needed = current == WORK_MODE_VISU;
      break;
    case WORK_MODE_BREP:
      // Design already covers a request for BREP, so a part in design is left there.
      needed = current != WORK_MODE_BREP && current != WORK_MODE_DESIGN;
      break;
    default:
      needed = current != WORK_MODE_DESIGN;
      break;
  }
  // The current mode is offered as the one to restore, but the first registration wins. A part
  // taken from default to design is listed under default; a later switchVisu offers design, and
  // add ignores it.
  if (needed) setWorkMode(product, target, current, fileName, force);
  return trace.end(S_OK);
}

HRESULT RQ3CAAToolsSwitchMgt::switchVisu(CATUnicodeString fileName, CATIProduct* product,
                                         unsigned char force) {
  return switchTo("switchVisu", WORK_MODE_VISU, fileName, product, force);
}

HRESULT RQ3CAAToolsSwitchMgt::switchDefault(CATUnicodeString fileName, CATIProduct* product,
                                            unsigned char force) {
  return switchTo("switchDefault", WORK_MODE_DEFAULT, fileName, product, force);
}

HRESULT RQ3CAAToolsSwitchMgt::switchBREP(CATUnicodeString fileName, CATIProduct* product,
                                         unsigned char force) {
  return switchTo("switchBREP", WORK_MODE_BREP, fileName, product, force);
}

HRESULT RQ3CAAToolsSwitchMgt::switchDesign(CATUnicodeString fileName, CATIProduct* product,
                                           unsigned char force) {
  return switchTo("switchDesign", WORK_MODE_DESIGN, fileName, product, force);
}

// S_FALSE means that no switch was asked for: the name is in no list, its product is not in the
// map, or the part is already in default mode. The lists are left as they are, so a part can be
// restored again. The switches are not forced, so a disabled switcher leaves the mode alone.
HRESULT RQ3CAAToolsSwitchMgt::restore(CATUnicodeString fileName) {
  journal()->writeMsg("restoring %s", fileName.CastToCharPtr());
  HRESULT rc = S_FALSE;
  const bool design = listed(_design_list, fileName);
  const bool visu = !design && listed(_visu_list, fileName);
  const bool byDefault = !design && !visu && listed(_default_list, fileName);
  if (!design && !visu && !byDefault) return rc;
  CATIProduct* product = registered(fileName);
  if (!product) {
    journal()->writeMsg("Unable to get %s product in session", fileName.CastToCharPtr());
    return rc;
  }
  if (design) return switchBREP(fileName, product, 0);
  if (visu) return switchVisu(fileName, product, 0);
  // Back to default goes through visualisation: switchDefault only switches from there.
  if (currentMode(product) != WORK_MODE_DEFAULT) {
    switchVisu(fileName, product, 0);
    rc = switchDefault(fileName, product, 0);
  }
  return rc;
}

// Returns the result of the last switch asked for, or S_FALSE if there was none.
HRESULT RQ3CAAToolsSwitchMgt::restoreAll(unsigned char skipModeRead) {
  EMHOperation trace(kClassName, "restoreAll", EMHOperation::kNoResult);
  HRESULT rc = S_FALSE;
  // The lists do not grow while they are walked: a switch may reach add, but a name whose product
  // was found is already in the map, so add stops there.
  for (int i = 1; i <= _design_list.Size(); ++i) {
    const CATUnicodeString name = _design_list[i];
    journal()->writeMsg("restoring %s in design", name.CastToCharPtr());
    if (CATIProduct* product = registered(name))
      rc = switchBREP(name, product, 0);
    else
      journal()->writeMsg("Unable to get %s product in session", name.CastToCharPtr());
  }
  for (int i = 1; i <= _visu_list.Size(); ++i) {
    const CATUnicodeString name = _visu_list[i];
    journal()->writeMsg("restoring %s in visu", name.CastToCharPtr());
    if (CATIProduct* product = registered(name))
      rc = switchVisu(name, product, 0);
    else
      journal()->writeMsg("Unable to get %s product in session", name.CastToCharPtr());
  }
  for (int i = 1; i <= _default_list.Size(); ++i) {
    const CATUnicodeString name = _default_list[i];
    journal()->writeMsg("restoring %s in default/visu", name.CastToCharPtr());
    CATIProduct* product = registered(name);
    if (!product) {
      journal()->writeMsg("Unable to get %s product in session", name.CastToCharPtr());
      continue;
    }
    // skipModeRead saves only this check. A part already in default mode is then taken to
    // visualisation and back, and switchTo still reads the mode for each step.
    if (skipModeRead || currentMode(product) != WORK_MODE_DEFAULT) {
      switchVisu(name, product, 0);
      rc = switchDefault(name, product, 0);
    }
  }
  return trace.end(rc);
}

// The lists are asked before the product, so a part registered from visualisation gives 1 even
// while it is in design. Default mode counts as visualisation here; a file that is not a part
// gives 0 with S_OK.
HRESULT RQ3CAAToolsSwitchMgt::isInVisuMode(CATUnicodeString fileName, unsigned char& inVisu) {
  EMHOperation trace(kClassName, "isInVisuMode", EMHOperation::kNoResult);
  inVisu = 0;
  if (!UTILFile::isACATPart(fileName, UTILFile::getExtension(fileName))) return trace.end(S_OK);
  if (listed(_visu_list, fileName) || listed(_default_list, fileName)) {
    inVisu = 1;
    return trace.end(S_OK);
  }
  CATIProduct* product = registered(fileName);
  if (!product) {
    journal()->writeMsg("Filename %s not found for SwitchDefault", fileName.CastToCharPtr());
    return trace.end(E_FAIL);
  }
  const EnumWorkMode mode = currentMode(product);
  if (mode == WORK_MODE_VISU || mode == WORK_MODE_DEFAULT) inVisu = 1;
  return trace.end(S_OK);
}

HRESULT RQ3CAAToolsSwitchMgt::getDefaultRepName(CATIProduct* product, CATUnicodeString& name) {
  EMHOperation trace(kClassName, "getDefaultRepName");
  if (!product) return trace.end(E_FAIL);
  if (product->GetReferenceProduct() == NULL_var) {
    EnumWorkMode mode = WORK_MODE_NONE;
    HRESULT read = RQ3CAAToolsWorkModeServices::getWorkMode(product, mode);
    if (mode == WORK_MODE_VISU) {
      // With the switcher disabled the product stays in visualisation, and name is returned as the
      // caller passed it.
      if (!_enabled) return trace.end(read);
      // No file name is known yet; setWorkMode takes it from the reference once the part has left
      // visualisation, and registers the part for a return to that mode.
      setWorkMode(product, WORK_MODE_DEFAULT, WORK_MODE_VISU, CATUnicodeString(), 0);
    }
  }
  HRESULT rc = product->GetDefaultShapeName(name, 1);
  if (FAILED(rc)) {
    journal()->writeMsg("GetDefaultRepName failed.");
    // A shape without a readable name is no error for the caller, who gets S_OK and has to test
    // for an empty name.
    name = "";
    rc = S_OK;
  } else {
    journal()->writeMsg("o_default_shape_name : %s", name.CastToCharPtr());
  }
  return trace.end(rc);
}

HRESULT RQ3CAAToolsSwitchMgt::getCATIProduct(CATUnicodeString fileName, CATIProduct*& product) {
  product = registered(fileName);
  return product ? S_OK : E_FAIL;
}

// Moves a registration to a new file name within the same list, so the mode to restore is kept. If
// the old name is in no list, S_FALSE is returned and the map is not touched.
HRESULT RQ3CAAToolsSwitchMgt::updateDocumentName(CATUnicodeString oldName, CATUnicodeString newName) {
  CATListValCATUnicodeString* lists[] = {&_design_list, &_default_list, &_visu_list};
  CATListValCATUnicodeString* holder = nullptr;
  for (CATListValCATUnicodeString* list : lists) {
    if (listed(*list, oldName)) {
      holder = list;
      break;
    }
  }
  if (!holder) return S_FALSE;
  holder->RemoveValue(oldName);
  if (!listed(*holder, newName)) holder->Append(newName);
  // The product is fetched before the erase, because the old name is the only key to it.
  if (CATIProduct* product = registered(oldName)) {
    _p_map->erase(oldName);
    _p_map->insert(newName, product, kProductClass);
  }
  return S_OK;
}

// Forgets the registrations without restoring any mode. The destructor calls it too, so restoreAll
// has to come first if the parts are to go back.
HRESULT RQ3CAAToolsSwitchMgt::release() {
  if (_p_map) _p_map->clear();
  _design_list.RemoveAll();
  _default_list.RemoveAll();
  _visu_list.RemoveAll();
  return S_OK;
}

unsigned char RQ3CAAToolsSwitchMgt::isSwitchEnabled() { return _enabled; }

// Acts on later calls only; registered parts stay registered. A call to setWorkMode with force set
// ignores this flag.
void RQ3CAAToolsSwitchMgt::setSwitchEnabled(unsigned char enabled) { _enabled = enabled; }
