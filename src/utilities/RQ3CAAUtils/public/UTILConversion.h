// Booleans and numbers to and from text.
#pragma once

#include "CATUnicodeString.h"

class UTILConversion {
 public:
  // "TRUE" or "FALSE".
  static CATUnicodeString booleanToString(bool value);
  // True when the text equals "TRUE" ignoring case.
  static bool stringToBoolean(const CATUnicodeString& text);
  // "%d"; empty when the number cannot be formatted.
  static CATUnicodeString intToString(int value);
  // "%g"; empty when the number cannot be formatted.
  static CATUnicodeString doubleToString(double value);
  // "%d"; 0 when the text does not convert.
  static int stringToInt(const CATUnicodeString& text);
  // "%le"; 0.0 when the text does not convert.
  static double stringToDouble(const CATUnicodeString& text);
};
