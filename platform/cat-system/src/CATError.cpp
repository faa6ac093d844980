/*
 * Carries a message with an id, stored as empty when null; Flush releases an error.
 */
#include "CATError.h"

CATImplementClass(CATError, Implementation, CATBaseUnknown, CATNull);

CATError::CATError(const CATUnicodeString& message, const char* id) : _message(message), _id(id ? id : "") {}

CATError::~CATError() = default;

void Flush(CATError* error) {
  if (error) error->Release();
}
