// The byte operations of the tool object that the link scanner rests on.
#include <cstdint>
#include <cstdio>

#include "JNLManager.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsLinksScan.h"
#include "RQ3CAAToolsString.h"
#include "UTILFile.h"
#include "WinCRT.h"

// Reads the whole file into a new string that the caller must delete. Missing, empty, oversized
// and unreadable files all give nullptr.
RQ3CAAToolsString* RQ3CAAToolsCommon::readBinaryFile(CATUnicodeString path) {
  if (!UTILFile::existingFile(path)) return nullptr;
  long size = 0;
  if (FAILED(UTILFile::getFileSize(path, size)) || size == 0) return nullptr;

  const char* name = path.CastToCharPtr();
  FILE* file = win_fopen(name, "rb");
  if (!file) return nullptr;
  RQ3CAAToolsString* data = nullptr;
  long long end = -1;
  if (fseeko(file, 0, SEEK_END) == 0) end = ftello(file);
  // The string takes its length as an int, so a file above INT32_MAX bytes is refused before the
  // cast could overflow.
  if (end < 1 || end > INT32_MAX || fseeko(file, 0, SEEK_SET) != 0) {
    JNLManager::getInstance()->writeMsg(
        "Error while reading (ftell is failed) [%s]. readBinaryFile return NULL.", name);
  } else {
    const size_t length = static_cast<size_t>(end);
    char* buffer = new char[length + 1];
    // The extra byte ends the buffer with a zero and is not counted in the length.
    buffer[length] = 0;
    if (std::fread(buffer, 1, length, file) != length) {
      JNLManager::getInstance()->writeMsg(
          "Error while reading [%s] (fread is failed). readBinaryFile return NULL.", name);
      delete[] buffer;
    } else {
      data = new RQ3CAAToolsString(static_cast<int>(length), buffer);
    }
  }
  std::fclose(file);
  return data;
}

// Null data gives 0, which a caller cannot tell from a zero that was read.
int RQ3CAAToolsCommon::getInt(RQ3CAAToolsString* data, unsigned int position, unsigned int byteCount,
                              unsigned int littleEndian, unsigned int stride) {
  if (!data) return 0;
  return rq3links::Bytes(*data).getInt(position, byteCount, littleEndian != 0, stride);
}

// Null data gives the same 0 as data that is not little-endian.
unsigned int RQ3CAAToolsCommon::isLittleEndian(RQ3CAAToolsString* data, int position) {
  if (!data) return 0;
  return rq3links::Bytes(*data).isLittleEndian(position) ? 1 : 0;
}

// The result just tells whether there was a text; the number itself goes to value, which may be
// null.
int RQ3CAAToolsCommon::stringToInt(RQ3CAAToolsString* text, int* value) {
  if (!text) return -1;
  if (value) *value = rq3links::Bytes::leadingNumber(*text);
  return 0;
}
