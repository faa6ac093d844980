// The host's access tree: what the frame shows of the commands. A toolbar, a
// menu bar and a menu are containers (CATCmdContainer.h); their entries are
// starters bound to a command header by identifier (CATCmdStarter.h),
// separators (CATCmdSeparator.h) and further containers. The nodes are chained:
// a container's first entry is its child, each entry's follower its next.
//
// A node owns its child and its next: setting one takes over the caller's
// reference, and releasing the top of a tree releases the whole tree. The host
// keeps the tree an add-in gives it until the host ends.
#pragma once

#include "CATBaseUnknown.h"
#include "CATString.h"

class CATCmdAccess : public CATBaseUnknown {
  CATDeclareClass;

 public:
  const CATString& GetName() const { return _name; }
  // The host's persistence value (1 for the add-ins' trees).
  int GetPersistence() const { return _persistence; }

  // Each replaces (and releases) the node held before.
  void SetChild(CATCmdAccess* child);
  void SetNext(CATCmdAccess* next);
  CATCmdAccess* GetChild() const { return _child; }
  CATCmdAccess* GetNext() const { return _next; }

 protected:
  CATCmdAccess(const CATString& name, int persistence);
  ~CATCmdAccess() override;

 private:
  CATCmdAccess(const CATCmdAccess&) = delete;
  CATCmdAccess& operator=(const CATCmdAccess&) = delete;

  CATString _name;
  int _persistence;
  CATCmdAccess* _child = nullptr;
  CATCmdAccess* _next = nullptr;
};
