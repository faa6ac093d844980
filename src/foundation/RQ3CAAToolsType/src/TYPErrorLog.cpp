/*
 * Sends container errors to the error debug log. The class constant already ends in "::", so
 * "TYPMapCATUnicodeStringPVoid::" and "erase" give "TYPMapCATUnicodeStringPVoid::erase".
 */
#include "TYPErrorLog.h"

#include <stdexcept>
#include <string>

#include "ErrorTypeDebugLogFile.h"

void TYPWriteError(const CATUnicodeString& classConstant, const char* operation, const char* message) {
  CATUnicodeString context = classConstant + operation;
  ErrorTypeDebugLogFile::getInstance()->writeMsg("%s : %s", context.CastToCharPtr(), message);
}

void TYPIndexOutOfRange(const CATUnicodeString& classConstant, const char* operation) {
  static const char message[] = "Error - Index out of range";
  // Logged before the throw, so the line is written even if a caller swallows the exception.
  TYPWriteError(classConstant, operation, message);
  throw std::out_of_range(std::string(classConstant.CastToCharPtr()) + operation + " : " + message);
}
