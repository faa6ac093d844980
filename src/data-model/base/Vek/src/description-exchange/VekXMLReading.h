// What the reader's parts share: the element map's values and their
// conversions, and the reader's journal and error records.
#pragma once

#include <string>

#include "CATUnicodeString.h"
#include "TYPMapCATUnicodeStringPVoid.h"

namespace vekread {

// The value text under the tag, or null.
CATUnicodeString* entry(TYPMapCATUnicodeStringPVoid* map, const CATUnicodeString& tag);
// The value text under the tag; empty when absent.
CATUnicodeString valueOf(TYPMapCATUnicodeStringPVoid* map, const CATUnicodeString& tag);
inline bool has(TYPMapCATUnicodeStringPVoid* map, const CATUnicodeString& tag) {
  return entry(map, tag) != nullptr;
}
// The text's leading integer, as atoi reads it (0 without one; held to the
// range of an int).
int integerOf(const CATUnicodeString& text);
inline int integerOf(TYPMapCATUnicodeStringPVoid* map, const CATUnicodeString& tag) {
  return integerOf(valueOf(map, tag));
}
// True when the leading integer is 1.
inline bool flagOf(const CATUnicodeString& text) { return integerOf(text) == 1; }
// The position a list tag recorded; 0 when there is none.
long long positionOf(TYPMapCATUnicodeStringPVoid* map, const CATUnicodeString& tag);
// Deletes every value text and empties the map.
void clearValues(TYPMapCATUnicodeStringPVoid* map);
// Compare ignoring case (CATUnicodeString::Compare not 0).
inline bool sameIgnoringCase(const CATUnicodeString& a, const CATUnicodeString& b) {
  return a.Compare(b) != 0;
}

// A tag the element's update applies, or one equal to it but for letter case.
bool isAppliedTag(const CATUnicodeString& key);

// Journal lines, and the begin and end records of "VekXMLToDM::" + operation.
void journal(const char* format, const CATUnicodeString& value = CATUnicodeString());
void journal(const char* format, const CATUnicodeString& first, const CATUnicodeString& second);
void begin(const char* operation);
long end(const char* operation, long rc);
// Errors with the context "VekXMLToDM::" + operation.
void failure(const char* operation, int code, const CATUnicodeString& argument);

}  // namespace vekread
