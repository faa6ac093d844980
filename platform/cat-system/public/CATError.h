// The host's error object: what the host throws (by pointer) when a call cannot
// be carried out. Callers catch it with the macros of CATErrorMacros.h and hand
// it to Flush once they have dealt with it.
#pragma once

#include <string>

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

class CATError : public CATBaseUnknown {
  CATDeclareClass;

 public:
  // message: the text shown to the user; id: the host's identifier of the error.
  explicit CATError(const CATUnicodeString& message = CATUnicodeString(), const char* id = "");
  ~CATError() override;

  // The error's message as the user would read it.
  CATUnicodeString GetNLSMessage() const { return _message; }
  // The same text, 8-bit, valid while the error lives.
  const char* GetMessageText() const { return _message.CastToCharPtr(); }
  const char* GetId() const { return _id.c_str(); }

 private:
  CATUnicodeString _message;
  std::string _id;
};

// The caller is done with a caught error: the host forgets it (the error is released).
void Flush(CATError* error);
