/*
 * Reads configuration lines and frees map values; since the map holds void pointers, the class
 * name stored beside each value decides which destructor runs.
 */
#include "RQ3CAAConfigValues.h"

#include "CATListOfCATUnicodeString.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILFile.h"

namespace rq3config {

const char* const kTextClass = "CATUnicodeString";
const char* const kListClass = "TYPVectorCATUnicodeString";

bool nextLine(FILE* stream, CATUnicodeString& line) {
  char buffer[512];
  UTILFile::readLine(buffer, stream);
  // An empty buffer may be just a blank line, so feof must confirm the end; a last line without a
  // line end is still returned.
  if (buffer[0] == '\0' && feof(stream)) return false;
  line = buffer;
  return true;
}

void deleteValue(void* value, const CATUnicodeString& className) {
  if (className == kTextClass)
    delete static_cast<CATUnicodeString*>(value);
  else if (className == kListClass)
    delete static_cast<TYPVectorCATUnicodeString*>(value);
}

void removeValue(TYPMapCATUnicodeStringPVoid& map, const CATUnicodeString& key) {
  for (auto it = map.beginIterator(); !it.end(); it.next()) {
    if (it.getKey() == key) {
      deleteValue(it.getObject(), it.getObjectClassName());
      map.erase(key);
      // Returning here keeps the iterator from being used after the erase.
      return;
    }
  }
}

void clearValues(TYPMapCATUnicodeStringPVoid& map) {
  for (auto it = map.beginIterator(); !it.end(); it.next())
    deleteValue(it.getObject(), it.getObjectClassName());
  map.clear();
}

}  // namespace rq3config
