// The command table of a command library: one row per command class that the
// library registers, from which come its creation functions ("fctCreate"
// followed by the creation name), its registration function, the stand-in
// host's entry for the library and the headers a test or the host makes.
//
// The library's public header holds the table, one row
// X(class, creation name, header identifier, command identifier) per command
// (the header identifier is "" for a command no header starts, the command
// identifier -1 for one that sets none itself), and declares what it makes:
//
//   #define RQ3CAACmdSave_COMMANDS(X) (each row but the last ends with a backslash)
//     X(RQ3CAACmdSaveExisting, RQ3CAACmdSaveExisting, "Mav2Save", 5)
//     X(RQ3CAACmdSaveAs, RQ3CAACmdSaveAs, "Mav2SaveAs", 6)
//   RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdSave, RQ3CAACmdSave_COMMANDS);
//     // CATBaseUnknown* fctCreateRQ3CAACmdSaveExisting(void*); ...
//     // void RQ3CAACmdSaveRegistration();
//     // const RQ3CAACmdTable& RQ3CAACmdSaveTable();
//
// and one of its sources, which sees the classes, defines them:
//
//   RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdSave, RQ3CAACmdSave_COMMANDS)
//
// The host installs the library by name (RQ3CAACmdSaveTable().install()); loading
// it runs the registration, which adds every row's creation function to the
// host's dictionary under its creation name. A creation function makes the
// class with the creation name as its name (RQ3CAACmdTable::create): a state
// command is made as it is (the host activates it), any other command also
// asks for its activation; a class that is no command (the highlight
// library's, which its caller runs and releases) is made as it is. The rows
// and the table live for the process.
#pragma once

#include <new>
#include <type_traits>
#include <vector>

#include "CATCommand.h"
#include "CATDictionary.h"
#include "CATStateCommand.h"
#include "CATString.h"

class CATCommandHeader;

struct RQ3CAACmdTableRow {
  const char* className;
  const char* creationName;
  const char* headerId;  // "" when no header starts the command
  int commandId;         // -1 when the command sets none itself
  CATCreationFunction create;
};

class RQ3CAACmdTable {
 public:
  RQ3CAACmdTable(const char* library, CATLibraryRegistration registration, const RQ3CAACmdTableRow* rows,
                 int count)
      : _library(library), _registration(registration), _rows(rows), _count(count) {}

  const char* library() const { return _library; }
  CATLibraryRegistration registration() const { return _registration; }
  int size() const { return _count; }
  // The i-th row, 0-based (in the order of the table).
  const RQ3CAACmdTableRow& row(int i) const { return _rows[i]; }
  // The row of the creation name, or of the header identifier; null when none has it.
  const RQ3CAACmdTableRow* findCreation(const char* creationName) const;
  const RQ3CAACmdTableRow* findHeader(const char* headerId) const;

  // The library becomes one the host can load by name (CATRegisterLibrary).
  void install() const;
  // What the registration function does: every row's creation function in the
  // host's dictionary under its creation name.
  void registerCreations() const;
  // A header (identifier, library, creation name) for every row that has an
  // identifier, in the order of the table; the caller releases them. A header
  // whose identifier is taken already is made but not registered (CATCommandHeader.h).
  std::vector<CATCommandHeader*> makeHeaders() const;

  // The command of the class, named name; null when memory runs out. A
  // command constructed from (parent, name, argument) also gets the text the
  // header was started with (a CATString*, null when none).
  template <class Command>
  static CATBaseUnknown* create(const char* name, void* argument = nullptr) {
    if constexpr (!std::is_base_of<CATCommand, Command>::value) {
      (void)name;
      (void)argument;
      return new (std::nothrow) Command;
    } else if constexpr (std::is_base_of<CATStateCommand, Command>::value) {
      (void)name;
      (void)argument;
      return new (std::nothrow) Command;
    } else {
      Command* command = nullptr;
      if constexpr (std::is_constructible<Command, CATCommand*, const CATString&, const CATString*>::value)
        command =
            new (std::nothrow) Command(nullptr, CATString(name), static_cast<const CATString*>(argument));
      else if constexpr (std::is_constructible<Command, CATCommand*, const CATString&>::value)
        command = new (std::nothrow) Command(nullptr, CATString(name));
      else
        command = new (std::nothrow) Command;
      if (command) command->RequestStatusChange(CATCommandMsgRequestActivation);
      return command;
    }
  }

 private:
  const char* _library;
  CATLibraryRegistration _registration;
  const RQ3CAACmdTableRow* _rows;
  int _count;
};

#define RQ3CAACMD_DECLARE_CREATION_(Class, Name, Header, Command) CATBaseUnknown* fctCreate##Name(void*);
#define RQ3CAACMD_DEFINE_CREATION_(Class, Name, Header, Command) \
  CATBaseUnknown* fctCreate##Name(void* argument) { return RQ3CAACmdTable::create<Class>(#Name, argument); }
#define RQ3CAACMD_ROW_(Class, Name, Header, Command) {#Class, #Name, Header, Command, &fctCreate##Name},

// The declarations of the library's creation functions, its registration
// function (LibraryRegistration) and its table (LibraryTable).
#define RQ3CAACMD_DECLARE_LIBRARY(Library, TABLE) \
  TABLE(RQ3CAACMD_DECLARE_CREATION_)              \
  void Library##Registration();                   \
  const RQ3CAACmdTable& Library##Table()

// Their definitions, in one source of the library.
#define RQ3CAACMD_DEFINE_LIBRARY(Library, TABLE)                                         \
  TABLE(RQ3CAACMD_DEFINE_CREATION_)                                                      \
  const RQ3CAACmdTable& Library##Table() {                                               \
    static const RQ3CAACmdTableRow rows[] = {TABLE(RQ3CAACMD_ROW_)};                     \
    static const RQ3CAACmdTable table(#Library, &Library##Registration, rows,            \
                                      static_cast<int>(sizeof(rows) / sizeof(rows[0]))); \
    return table;                                                                        \
  }                                                                                      \
  void Library##Registration() { Library##Table().registerCreations(); }
