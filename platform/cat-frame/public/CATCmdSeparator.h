// A separator between the entries of a menu or toolbar (CATCmdAccess.h).
#pragma once

#include "CATCmdAccess.h"

class CATCmdSeparator : public CATCmdAccess {
  CATDeclareClass;

 public:
  explicit CATCmdSeparator(const CATString& name, int persistence = 1);
  ~CATCmdSeparator() override;
};
