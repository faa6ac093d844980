// An entry of the access tree (CATCmdAccess.h) that starts a command: it is
// bound to a command header by the header's identifier, which the host looks
// up when the user clicks the entry (CATAfrGetCommandHeader).
#pragma once

#include "CATCmdAccess.h"

class CATCmdStarter : public CATCmdAccess {
  CATDeclareClass;

 public:
  explicit CATCmdStarter(const CATString& name, int persistence = 1);
  ~CATCmdStarter() override;

  void SetCommand(const CATString& headerId) { _header = headerId; }
  const CATString& GetCommand() const { return _header; }

 private:
  CATString _header;
};
