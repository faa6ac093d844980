// A workshop: the set of toolbars and menus the frame shows for the UI-active
// object. Its access tree (toolbars, menus, workbenches) comes with the
// command framework; a workshop without any shows nothing of the document's.
#pragma once

#include "CATBaseUnknown.h"
#include "CATString.h"

class CATCmdWorkshop : public CATBaseUnknown {
  CATDeclareClass;

 public:
  // persistence: the host's persistence value of the workshop (1 for the add-ins' ones).
  explicit CATCmdWorkshop(const CATString& name, int persistence = 1);
  ~CATCmdWorkshop() override;

  const CATString& GetName() const { return _name; }
  int GetPersistence() const { return _persistence; }

 private:
  CATString _name;
  int _persistence;
};
