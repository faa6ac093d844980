/*
 * Formats 1.1 and reads the character after its first digit, following LC_NUMERIC.
 */
#include "RQ3CAALocaleEnv.h"

#include <cstdio>

RQ3CAALocaleEnv::RQ3CAALocaleEnv() {}

RQ3CAALocaleEnv::~RQ3CAALocaleEnv() {}

char RQ3CAALocaleEnv::getDecimalSeparatorSymbol() {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 1.1);
  return text[1];
}
