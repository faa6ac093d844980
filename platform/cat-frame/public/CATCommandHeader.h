// Command headers: the host's entries for commands (identifier, availability,
// the command they start), held in one list in the order they were made and
// found by identifier. The host's own headers ("NewWindow", "FileSave",
// "FileSaveAs", ...) exist while the host runs (cathost::HostBuilder chooses
// them); a header made by an add-in registers itself.
//
// Starting a header: the host loads the header's library the first time
// (CATLoadRegisteredLibrary) and makes the command through the creation
// function registered for the header's class name (CATDictionaryAddCreation),
// passing the header's argument. The command then lives by itself: it asks for
// its activation (CATCommand::RequestStatusChange) unless it is a state
// command, which the host activates as soon as it exists, and it ends with its
// own delayed destruction. The user's click on an entry (catframe::userStarts)
// starts only an available header.
#pragma once

#include "CATBoolean.h"
#include "CATEventSubscriber.h"
#include "CATString.h"
#include "WinTypes.h"

class CATCommand;

class CATCommandHeader : public CATEventSubscriber {
  CATDeclareClass;

 public:
  // Available at first. A header whose identifier is taken already is not
  // registered (the first one stays the one the host finds).
  explicit CATCommandHeader(const CATString& id);
  // A header that starts the class of the library.
  CATCommandHeader(const CATString& id, const CATString& library, const CATString& className,
                   void* argument = nullptr);
  ~CATCommandHeader() override;

  const CATString& GetID() const { return _id; }
  const CATString& GetLibraryName() const { return _library; }
  const CATString& GetCommandClassName() const { return _className; }
  void BecomeAvailable() { _available = true; }
  void BecomeUnavailable() { _available = false; }
  virtual CATBoolean IsAvailable() const { return _available ? 1 : 0; }

  // What the creation function receives (borrowed).
  void SetArgument(void* argument) { _argument = argument; }
  void* GetArgument() const { return _argument; }

  // See above, whatever the availability: the command made (borrowed: it
  // lives by itself), or null when the class has no creation function or
  // what it made is no command.
  virtual CATCommand* StartCommand();

  // The registered headers: how many, and the i-th (1-based; null outside).
  // The stand-in keeps one list: the argument changes nothing.
  static int GetHeaderCount(int list = 0);
  static CATCommandHeader* GetHeaderFromList(int index);

 private:
  CATString _id;
  CATString _library;
  CATString _className;
  void* _argument = nullptr;
  bool _available = true;
};

// The registered header of the identifier (the host's, not counted); E_FAIL
// and null when there is none.
HRESULT CATAfrGetCommandHeader(const CATString& id, CATCommandHeader*& header);
// Starts the registered header of the identifier (StartCommand); E_FAIL when
// there is none or it made no command.
HRESULT CATAfrStartCommand(const CATString& id);
