// The builds of an assembly work space. The structure walk and the
// pre-analysis they drive are not part of this library yet: until they are,
// these builds refuse (E_NOTIMPL) and the session's doors report the failure,
// so no assembly work space is ever taken for built.
#include "CATDocument.h"
#include "CATIProduct.h"
#include "RQ3CAAVekTrace.h"
#include "RQ3CAAVekWorkSpace.h"

namespace {

long notBuilt(const CATUnicodeString& prefix, const char* operation) {
  rq3vek::Trace trace(prefix, operation);
  rq3vek::journal()->writeMsg("The build of this kind of work space is not available");
  return trace.end(static_cast<long>(E_NOTIMPL));
}

}  // namespace

long RQ3CAAVekWorkSpace::createAssemblyWorkSpace(CATIProduct*, unsigned char) {
  return notBuilt(_CteCLASS_NAME, "createAssemblyWorkSpace");
}

long RQ3CAAVekWorkSpace::createAssemblyWorkspaceStructure() {
  return notBuilt(_CteCLASS_NAME, "createAssemblyWorkspaceStructure");
}
