/*
 * Builds a command header that hands its identity to the host's base class and starts out
 * available, in general and in two availability contexts. Clones go through the private copy
 * constructor, so they carry the current state instead of these starting values.
 */
#include "RQ3CAAToolbarHeader.h"

#include <new>

CATImplementClass(RQ3CAAToolbarHeader, Implementation, CATCommandHeader, CATNull);

namespace {

const char kResourceFile[] = "RQ3CAAToolbarHeader";
const char kFramework[] = "External";
const int kAvailable = 1;
const int kContexts[] = {16, 8};

}  // namespace

RQ3CAAToolbarHeader::RQ3CAAToolbarHeader(const CATString& headerId, const CATString& library,
                                         const CATString& className, void* argument)
    : CATCommandHeader(headerId, library, className, argument, kAvailable) {
  for (int context : kContexts) SetAvailabilityInContext(context, kAvailable);
}

RQ3CAAToolbarHeader::RQ3CAAToolbarHeader(const RQ3CAAToolbarHeader& other) : CATCommandHeader(other) {}

RQ3CAAToolbarHeader::~RQ3CAAToolbarHeader() = default;

// Null when memory runs out.
CATCommandHeader* RQ3CAAToolbarHeader::Clone() { return new (std::nothrow) RQ3CAAToolbarHeader(*this); }

CATString RQ3CAAToolbarHeader::GetResourceFile(int level) {
  if (level == 0) return CATString(kResourceFile);
  // Level 1 here is the host's level 0.
  return CATCommandHeader::GetResourceFile(level - 1);
}

CATString RQ3CAAToolbarHeader::GetFW() { return CATString(kFramework); }
