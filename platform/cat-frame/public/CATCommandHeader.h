// Command headers: the host's entries for commands (identifier, availability),
// held in one registry by identifier. The host's own headers ("NewWindow",
// "FileSave", "FileSaveAs", ...) exist while the host runs (cathost::HostBuilder
// chooses them); a header made by an add-in registers itself. The command
// framework (titles, resources, starting the command) builds on this.
#pragma once

#include "CATBoolean.h"
#include "CATEventSubscriber.h"
#include "CATString.h"
#include "WinTypes.h"

class CATCommandHeader : public CATEventSubscriber {
  CATDeclareClass;

 public:
  // Available at first. A header whose identifier is taken already is not
  // registered (the first one stays the one the host finds).
  explicit CATCommandHeader(const CATString& id);
  ~CATCommandHeader() override;

  const CATString& GetID() const { return _id; }
  void BecomeAvailable() { _available = true; }
  void BecomeUnavailable() { _available = false; }
  virtual CATBoolean IsAvailable() const { return _available ? 1 : 0; }

 private:
  CATString _id;
  bool _available = true;
};

// The registered header of the identifier (the host's, not counted); E_FAIL
// and null when there is none.
HRESULT CATAfrGetCommandHeader(const CATString& id, CATCommandHeader*& header);
