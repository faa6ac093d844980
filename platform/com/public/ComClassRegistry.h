// The stand-in's class registry: what CoCreateInstance creates for a class
// identifier. On Windows a product's installer writes its classes into the system
// registry; here the product's stand-in registers them when it is installed.
#pragma once

#include <functional>

#include "Unknwn.h"
#include "WinTypes.h"

namespace com {

// Makes a new object and answers its interface iid in *out (one reference), or
// the failure (E_NOINTERFACE when the object has no such interface).
using ClassFactory = std::function<HRESULT(REFIID iid, void** out)>;

// Registers a class, served in the contexts given (CLSCTX_ flags), replacing an
// earlier registration of the same identifier.
void registerClass(REFCLSID clsid, DWORD contexts, ClassFactory factory);
void unregisterClass(REFCLSID clsid);
bool isClassRegistered(REFCLSID clsid);

// CoInitialize calls of the calling thread not yet matched by CoUninitialize.
int apartmentDepth();

}  // namespace com
