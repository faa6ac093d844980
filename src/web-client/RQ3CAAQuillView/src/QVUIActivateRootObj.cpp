/*
 * Tells the frame which workshop and default command belong to the root object, from two strings
 * fixed at construction; the base class handles the rest of the activation.
 */
#include "QVUIActivateRootObj.h"

#include <new>

#include "QVDebugLogFile.h"

CATImplementClass(QVUIActivateRootObj, DataExtension, CATExtIUIActivate, QVRootObject);

namespace {

void trace(const char* operation) { QVDebugLogFile::getInstance()->writeMsg("%s", operation); }

}  // namespace

QVUIActivateRootObj::QVUIActivateRootObj() : _workshop("QVWorkshop"), _default_command("CATAfrSelectHdr") {
  trace("QVUIActivateRootObj::QVUIActivateRootObj");
}

QVUIActivateRootObj::~QVUIActivateRootObj() { trace("QVUIActivateRootObj::~QVUIActivateRootObj"); }

CATString QVUIActivateRootObj::GetWorkshop() {
  trace("QVUIActivateRootObj::GetWorkshop");
  return _workshop;
}

CATString QVUIActivateRootObj::GetDefaultCommand() {
  trace("QVUIActivateRootObj::GetDefaultCommand");
  return _default_command;
}

CATBaseUnknown* CreateTIECATIUIActivateQVUIActivateRootObj() {
  // Each call makes a new extension. The allocation does not throw, so a lack of memory shows as a
  // null result.
  QVUIActivateRootObj* extension = new (std::nothrow) QVUIActivateRootObj;
  return extension ? static_cast<CATIUIActivate*>(extension) : nullptr;
}
