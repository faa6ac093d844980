#include "RQ3CAAToolsCommon.h"

CATImplementClass(RQ3CAAToolsCommon, Implementation, CATBaseUnknown, CATnull)

RQ3CAAToolsCommon::RQ3CAAToolsCommon() {}

RQ3CAAToolsCommon::~RQ3CAAToolsCommon() {}
