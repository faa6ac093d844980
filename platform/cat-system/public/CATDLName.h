// DLNames: logical directory names that the host's administrator maps to
// physical directories. The stand-in's table is empty at start; tests fill it
// through CATDLNameTable, playing the administrator.
#pragma once

#include "CATLib.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"

// The directory that a DLName stands for, as the administrator wrote it (it may
// hold environment references such as "${HOME}\x", which the host leaves as they
// are). Names are compared exactly. Fails for an unknown name.
CATLibStatus CATGetDLName(const CATUnicodeString& name, CATUnicodeString& path);

// Appends the names of all DLNames, in the order they were defined; with a type,
// only those of that type. An empty table gives an empty list.
CATLibStatus CATGetDLNameList(CATListValCATUnicodeString& names, const char* type = nullptr);

class CATDLNameTable {
 public:
  // Defines or redefines a DLName (a redefined one keeps its place in the order).
  static void Set(const CATUnicodeString& name, const CATUnicodeString& path, const char* type = "");
  static void Remove(const CATUnicodeString& name);
  static void Clear();
};
