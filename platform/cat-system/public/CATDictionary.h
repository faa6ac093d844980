// The host's interface dictionary: which extension class implements which
// interface for which late type. QueryInterface consults it after the object's
// own interfaces. Libraries register their extensions from an explicit
// registration function (never from static initialisers), kept in a table from
// library name to function so that the host stand-in can "load" a library.
#pragma once

#include <string>
#include <vector>

class CATBaseUnknown;

typedef CATBaseUnknown* (*CATExtensionCreator)();

// Registers that objects whose late type (or a base's name) is lateType answer
// interfaceName through an instance of extensionClass made by create.
void CATDictionaryAdd(const char* lateType, const char* interfaceName, const char* extensionClass,
                      CATExtensionCreator create);
// Removes every entry of the extension class, and its creation function (a test
// tears its world down).
void CATDictionaryRemoveClass(const char* extensionClass);

struct CATDictionaryEntry {
  std::string lateType;
  std::string interfaceName;
  std::string extensionClass;
  CATExtensionCreator create;
};
// The entry for the late type and interface, or null.
const CATDictionaryEntry* CATDictionaryFind(const char* lateType, const char* interfaceName);
// Every entry of the late type, in the order of registration.
std::vector<CATDictionaryEntry> CATDictionaryEntriesOf(const char* lateType);
// Every entry of the interface, in the order of registration (the host finds its add-ins so).
std::vector<CATDictionaryEntry> CATDictionaryEntriesFor(const char* interfaceName);

// Interfaces known under another name: an automation factory interface is
// found by its alias (CATIAPart::GetCustomerFactory). Registering an alias again
// points it at the new interface.
void CATDictionaryAddAlias(const char* alias, const char* interfaceName);
// The interface's name for the alias; empty when the alias is unknown.
std::string CATDictionaryFindAlias(const char* alias);

// Creation functions of classes the host makes by name (the commands that
// command headers name: "fctCreate" followed by the class name). The argument
// is what the header passes (null, or a text that lives while the call runs).
typedef CATBaseUnknown* (*CATCreationFunction)(void* argument);
// Registers (or replaces) the creation function of the class.
void CATDictionaryAddCreation(const char* className, CATCreationFunction create);
// Null when the class has none.
CATCreationFunction CATDictionaryFindCreation(const char* className);

typedef void (*CATLibraryRegistration)();
void CATRegisterLibrary(const char* libraryName, CATLibraryRegistration registration);
// Runs the library's registration once; false when no such library is known.
bool CATLoadRegisteredLibrary(const char* libraryName);
bool CATIsLibraryLoaded(const char* libraryName);
// Whether the library is installed: known to the host, loaded or not.
bool CATIsLibraryRegistered(const char* libraryName);
