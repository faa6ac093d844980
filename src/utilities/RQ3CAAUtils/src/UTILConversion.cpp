/*
 * Converts booleans, integers and doubles to the host's strings and back. A failed numeric
 * conversion is traced and gives an empty string or zero, so callers cannot tell unreadable text
 * from a real 0.
 */
#include "UTILConversion.h"

#include <cstdio>

#include "UTILTrace.h"

namespace {

// The text goes in as an argument, so a percent sign in it is not read as a format.
void trace(const char* context, const char* text) { utiltrace::trace(context, "%s\n", text); }

}  // namespace

CATUnicodeString UTILConversion::booleanToString(bool value) {
  return CATUnicodeString(value ? "TRUE" : "FALSE");
}

bool UTILConversion::stringToBoolean(const CATUnicodeString& text) {
  return text.Compare(CATUnicodeString("TRUE")) != 0;
}

CATUnicodeString UTILConversion::intToString(int value) {
  CATUnicodeString out;
  // The reset below guarantees an empty result whatever the failed call left in the string.
  if (!out.BuildFromNum(value, "%d")) {
    out = CATUnicodeString();
    trace("UTILConversion::intToString", "Unable to convert");
  }
  return out;
}

CATUnicodeString UTILConversion::doubleToString(double value) {
  CATUnicodeString out;
  // "%g" keeps six significant digits: 1234567.0 becomes "1.23457e+06", so reading the text back
  // may not restore the value.
  if (!out.BuildFromNum(value, "%g")) {
    out = CATUnicodeString();
    trace("UTILConversion::doubleToString", "Unable to convert");
  }
  return out;
}

int UTILConversion::stringToInt(const CATUnicodeString& text) {
  int value = 0;
  if (text.ConvertToNum(&value, "%d") != 1) {
    trace("UTILConversion::stringToInt", "Unable to convert");
    return 0;
  }
  return value;
}

double UTILConversion::stringToDouble(const CATUnicodeString& text) {
  double value = 0.0;
  if (text.ConvertToNum(&value, "%le") != 1) {
    trace("UTILConversion::stringToDouble", "Unable to convert");
    return 0.0;
  }
  return value;
}
