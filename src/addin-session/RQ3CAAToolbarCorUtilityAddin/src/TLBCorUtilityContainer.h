// The utility toolbar's container: when the host hides it, it first starts
// "Mav2DisconnectGateway" (when the host has that header), unless the host's
// command line runs one of the batch scripts it lists.
#pragma once

#include "CATCmdContainer.h"
#include "CATListOfCATUnicodeString.h"

class TLBCorUtilityContainer : public CATCmdContainer {
 public:
  explicit TLBCorUtilityContainer(const CATString& name);
  ~TLBCorUtilityContainer() override;

  void Show() override;
  void Hide(unsigned int hide) override;

 private:
  CATListValCATUnicodeString _batch_scripts;
};
