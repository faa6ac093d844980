/*
 * Writes the current time in seconds as text and reseeds std::rand.
 */
#include "UTILMath.h"

#include <cstdlib>
#include <ctime>

HRESULT UTILMath::generateRandomNumber(CATUnicodeString& out) {
  long now = static_cast<long>(std::time(nullptr));
  std::srand(static_cast<unsigned int>(now));
  out.BuildFromNum(now, "%ld");
  return S_OK;
}
