// What the configuration readers share: reading a text line and handling the
// owned values of a configuration map by their class name.
#pragma once

#include <cstdio>

#include "CATUnicodeString.h"

class TYPMapCATUnicodeStringPVoid;

namespace rq3config {

extern const char* const kTextClass;  // "CATUnicodeString"
extern const char* const kListClass;  // "TYPVectorCATUnicodeString"

// The next line (at most 511 bytes, line end removed); false at the end of the file.
bool nextLine(FILE* stream, CATUnicodeString& line);

// Deletes a value of the map by the class name it was stored with.
void deleteValue(void* value, const CATUnicodeString& className);
// Removes the key's entry, whatever its kind, and deletes its value.
void removeValue(TYPMapCATUnicodeStringPVoid& map, const CATUnicodeString& key);
// Deletes every value of the map and empties it.
void clearValues(TYPMapCATUnicodeStringPVoid& map);

}  // namespace rq3config
