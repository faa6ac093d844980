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
// own delayed destruction (a host that ends before activating it releases it
// unrun, CATCommand.h). The user's click on an entry (catframe::userStarts)
// starts only an available header. Every start is recorded with its outcome
// (catframe::headerStarts): a header whose library is not installed starts
// nothing and is recorded so.
//
// The headers an add-in makes while the host asks for its commands are the
// host's: it releases them when it ends (cathost::addInHeaders).
#pragma once

#include <map>

#include "CATBoolean.h"
#include "CATEventSubscriber.h"
#include "CATString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATCommand;

class CATCommandHeader : public CATEventSubscriber {
  CATDeclareClass;

 public:
  // Available at first. A header whose identifier is taken already is not
  // registered (the first one stays the one the host finds).
  explicit CATCommandHeader(const CATString& id);
  // A header that starts the class of the library, available (state 1) or not (0).
  CATCommandHeader(const CATString& id, const CATString& library, const CATString& className,
                   void* argument = nullptr, int state = 1);
  ~CATCommandHeader() override;

  const CATString& GetID() const { return _id; }
  const CATString& GetLibraryName() const { return _library; }
  const CATString& GetCommandClassName() const { return _className; }
  void BecomeAvailable() { _available = true; }
  void BecomeUnavailable() { _available = false; }
  virtual CATBoolean IsAvailable() const { return _available ? 1 : 0; }
  // The availability in one of the host's availability contexts (numbers of
  // the host's); a context never set answers IsAvailable.
  void SetAvailabilityInContext(int context, int state) { _contexts[context] = state; }
  int GetAvailabilityInContext(int context) const;

  // Shown in the host's lists of commands (1, the default) or not (0).
  void SetVisibility(int visible) { _visible = visible; }
  int GetVisibility() const { return _visible; }
  // The title the frame shows: the one set, else the text of
  // "<resource file>.<identifier>.Title" in the header's resource files
  // (CATMsgCatalog.h), from level 0 on, else the identifier.
  void SetTitle(const CATUnicodeString& title) { _title = title; }
  CATUnicodeString GetTitle();

  // A new header copied from this one (identifier, library, class, argument,
  // availability, visibility, title); the host clones headers for each of their
  // representations. The copy is not listed while its identifier is taken.
  virtual CATCommandHeader* Clone();
  // The resource files of the header's texts and icons by level, 0 the
  // header's own; empty past the last. The host's: "CATCommandHeader" at 0.
  virtual CATString GetResourceFile(int level);
  // The framework the resources belong to.
  virtual CATString GetFW();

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

 protected:
  CATCommandHeader(const CATCommandHeader& other);

 private:
  CATCommandHeader& operator=(const CATCommandHeader&) = delete;
  void listAndCollect();

  CATString _id;
  CATString _library;
  CATString _className;
  void* _argument = nullptr;
  bool _available = true;
  std::map<int, int> _contexts;
  int _visible = 1;
  CATUnicodeString _title;
};

// The registered header of the identifier (the host's, not counted); E_FAIL
// and null when there is none.
HRESULT CATAfrGetCommandHeader(const CATString& id, CATCommandHeader*& header);
// Starts the registered header of the identifier (StartCommand); E_FAIL when
// there is none or it made no command.
HRESULT CATAfrStartCommand(const CATString& id);
