/*
 * Gives the host a workshop with nothing in it: the command step only traces, and the two
 * interface names are empty. Its methods write their name to the web client's log, so the order of
 * the host's calls can be read there.
 */
#include "QVWorkshop.h"

#include <new>

#include "CATCmdWorkshop.h"
#include "QVDebugLogFile.h"

CATImplementClass(QVWorkshop, Implementation, CATBaseUnknown, CATNull);

namespace {

const char kWorkshopName[] = "QVWorkshop";

// getInstance makes a log when there is none, so tracing also works before createInstance, at the
// price of a console warning.
void trace(const char* operation) { QVDebugLogFile::getInstance()->writeMsg("%s", operation); }

}  // namespace

QVWorkshop::QVWorkshop() { trace("QVWorkshop::QVWorkshop"); }

QVWorkshop::~QVWorkshop() { trace("QVWorkshop::~QVWorkshop"); }

void QVWorkshop::CreateCommands() { trace("QVWorkshop::CreateCommands"); }

CATCmdWorkshop* QVWorkshop::CreateWorkshop() {
  trace("QVWorkshop::CreateWorkshop");
  // Gives null instead of throwing when memory runs out. The caller owns the new workshop and
  // releases it.
  return new (std::nothrow) CATCmdWorkshop(kWorkshopName, 1);
}

CATClassId QVWorkshop::GetWorkbenchInterface() {
  trace("QVWorkshop::GetWorkbenchInterface");
  return "";
}

CATClassId QVWorkshop::GetAddinInterface() {
  trace("QVWorkshop::GetAddinInterface");
  return "";
}

// Makes a new workshop on each call and hands its first reference to the caller; null means that
// memory ran out.
CATBaseUnknown* CreateTIECATIWorkshopQVWorkshop() {
  QVWorkshop* workshop = new (std::nothrow) QVWorkshop;
  return workshop ? static_cast<CATIWorkshop*>(workshop) : nullptr;
}
