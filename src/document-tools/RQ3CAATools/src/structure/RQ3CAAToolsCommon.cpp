/*
 * Registers the tools class as a CAA implementation and defines its trace prefix.
 */
#include "RQ3CAAToolsCommon.h"

CATImplementClass(RQ3CAAToolsCommon, Implementation, CATBaseUnknown, CATnull)

    const CATUnicodeString RQ3CAAToolsCommon::_CteCLASS_NAME("RQ3CAAToolsCommon::");

RQ3CAAToolsCommon::RQ3CAAToolsCommon() {}

RQ3CAAToolsCommon::~RQ3CAAToolsCommon() {}
