// Finds or makes the current document's applicative container "PVDEProvider"
// and initialises it (PVDEInitAppliContOnProduct.h).
#pragma once

#include "PVDIProvider.h"

class PVDEInitApplicativeContainer : public PVDIProvider {
  CATDeclareClass;

 public:
  PVDEInitApplicativeContainer();
  ~PVDEInitApplicativeContainer() override;

  // E_FAIL without a current document, when the container can be neither
  // found nor made, or when it does not answer CATInit.
  HRESULT initContainer();

 private:
  PVDEInitApplicativeContainer(const PVDEInitApplicativeContainer&) = delete;
  PVDEInitApplicativeContainer& operator=(const PVDEInitApplicativeContainer&) = delete;
};
