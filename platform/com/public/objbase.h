// COM start-up and object creation. Classes come from the stand-in's own class
// registry (ComClassRegistry.h), where a product's installation puts them.
#pragma once

#include "Unknwn.h"
#include "WinTypes.h"

enum CLSCTX : DWORD {
  CLSCTX_INPROC_SERVER = 0x1,
  CLSCTX_INPROC_HANDLER = 0x2,
  CLSCTX_LOCAL_SERVER = 0x4,
  CLSCTX_REMOTE_SERVER = 0x10,
};
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0)

// Enters the calling thread's apartment: S_OK the first time, S_FALSE when the
// thread is already in it. Each successful call is matched by CoUninitialize.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();

// A new object of a registered class, asked for iid. CO_E_NOTINITIALIZED outside
// an apartment, REGDB_E_CLASSNOTREG for a class not registered in any of the
// contexts asked for, CLASS_E_NOAGGREGATION with an outer object.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* out);

// The task allocator: memory that one side allocates and the other frees
// (strings returned by COM getters). CoTaskMemFree accepts null.
LPVOID CoTaskMemAlloc(size_t size);
void CoTaskMemFree(LPVOID memory);
