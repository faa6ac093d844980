// Reader of the key-tag files of the installation: an XML declaration line, a
// root tag on line 2, then one definition per key ("<key>value</key>", or the
// values on the lines up to "</key>"), up to the closing root tag.
//
// In the variable file "klix_var_env.xml" every value is expanded ("%NAME%"
// references to environment variables; the characters [ ] < > | ? " * & are
// refused) and a key takes exactly one value; in any other file a key with no
// value or several values is stored as a text list.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class TYPMapCATUnicodeStringPVoid;

class RQ3CAAConfigFile {
 public:
  // Reads the file into the map (values are new objects tagged "CATUnicodeString"
  // or "TYPVectorCATUnicodeString", owned by the map's owner); keys of `skipKeys`
  // are read but not stored. `missing` names an undefined variable or a key
  // without a terminated or valid definition, `forbidden` a key whose value held
  // a forbidden character. 0, E_FAIL, or the failure of an expansion.
  static HRESULT read(const CATUnicodeString& path, const CATListValCATUnicodeString& skipKeys,
                      TYPMapCATUnicodeStringPVoid& map, CATUnicodeString& missing,
                      CATUnicodeString& forbidden);

 private:
  static HRESULT addValue(TYPMapCATUnicodeStringPVoid& map, const CATUnicodeString& key,
                          const CATListValCATUnicodeString& values, bool listAllowed);
  static HRESULT manageKlixVarEnvValue(const CATUnicodeString& key, CATUnicodeString& value,
                                       CATUnicodeString& missing);
};
