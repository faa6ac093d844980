// The host's logical directory names (DLNames): names that the administrator
// maps to physical directories, possibly through "${NAME}" environment references.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"

class UTILDLName {
 public:
  // The expanded directory of the DLName; a network path when it lies on a mapped
  // drive. An unknown DLName gives 0 and an empty `physical`; a directory whose
  // references never end expanding gives E_FAIL.
  static HRESULT getDLName(const CATUnicodeString& name, CATUnicodeString& physical);
  // Removes the first DLName marker (U+0001, U+0002, "\") from the path; returns 0.
  static HRESULT cleanUpDLName(CATUnicodeString& path);
  // "DLNAME\file" (marker allowed) -> "<directory>\file"; the path as given when
  // the DLName does not resolve to a directory.
  static HRESULT getPhysicalPathFromDLName(const CATUnicodeString& path, CATUnicodeString& physical);
  // A directory as a document's path name holds it: without its DLName marker,
  // and the directory of that DLName when the name is known.
  static CATUnicodeString getPhysicalDirectory(CATUnicodeString directory);
  // The first DLName whose directory equals `dir` ignoring case; empty when none.
  static HRESULT reversePathToDLName(const CATUnicodeString& dir, CATUnicodeString& name);
};
