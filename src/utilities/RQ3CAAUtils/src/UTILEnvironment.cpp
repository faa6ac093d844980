/*
 * Replaces %NAME% references in texts by environment values, and answers the login name and the
 * debug setting. interpretVarEnv expands in place; getDirPath runs it on a copy of a path and
 * getDirPathFromVarEnv on the value of a variable, and both hand out an empty text when it fails.
 */
#include "UTILEnvironment.h"

#include "CATLib.h"
#include "RQ3CAADebugOptions.h"
#include "UTILFile.h"
#include "UTILTrace.h"

namespace {

const char* const kForbiddenCharacters = "[]<>|?\"*&";

// Past this many replacements, or this length (the longest value Windows
// allows a variable), the expansion is taken to refer to itself.
const int kMaxReplacements = 256;
const int kMaxLength = 32767;

}  // namespace

HRESULT UTILEnvironment::interpretVarEnv(CATUnicodeString& text, CATUnicodeString& unresolved) {
  const char* context = "UTILEnvironment::interpretVarEnv";
  unresolved = CATUnicodeString();
  // The text is checked as given, before any value is put in; a forbidden character empties it and
  // leaves unresolved empty.
  for (const char* c = kForbiddenCharacters; *c; ++c) {
    if (text.SearchSubString(CATUnicodeString(*c)) >= 0) {
      text = CATUnicodeString();
      return E_INVALIDARG;
    }
  }
  int replacements = 0;
  // The search restarts at the front after each replacement, so references inside a value are
  // expanded too: with A=%B%\x and B=C:\d, %A% becomes %B%\x, then C:\d\x. A lone % ends the loop
  // and stays in the text.
  while (true) {
    int first = text.SearchSubString("%");
    if (first < 0) break;
    int second = text.SearchSubString("%", first + 1);
    if (second < 0) break;
    CATUnicodeString name = text.SubString(first + 1, second - first - 1);
    CATUnicodeString value;
    if (CATGetEnvValue(name, value) != CATLibSuccess) {
      unresolved = name;
      return E_FAIL;
    }
    // The 257th replacement is refused; the length tested is that of the text before this value
    // goes in.
    if (++replacements > kMaxReplacements || text.GetLengthInChar() > kMaxLength) {
      utiltrace::trace(context, "Environment variable %s refers to itself\n", name.CastToCharPtr());
      unresolved = name;
      return E_FAIL;
    }
    text.ReplaceSubString(first, second - first + 1, value);
    CATUnicodeString collapsed;
    UTILFile::replaceDoubleBackSlash(text, collapsed);
    text = collapsed;
  }
  return S_OK;
}

HRESULT UTILEnvironment::getDirPath(const CATUnicodeString& path, CATUnicodeString& out) {
  CATUnicodeString text = path;
  CATUnicodeString unresolved;
  HRESULT rc = interpretVarEnv(text, unresolved);
  out = FAILED(rc) ? CATUnicodeString() : text;
  return rc;
}

HRESULT UTILEnvironment::getDirPathFromVarEnv(const CATUnicodeString& name, CATUnicodeString& out) {
  CATUnicodeString value;
  out = CATUnicodeString();
  if (CATGetEnvValue(name, value) != CATLibSuccess) return E_FAIL;
  CATUnicodeString unresolved;
  HRESULT rc = interpretVarEnv(value, unresolved);
  if (SUCCEEDED(rc)) out = value;
  return rc;
}

HRESULT UTILEnvironment::getOSLoginName(CATUnicodeString& out) {
  char buffer[512];
  out = CATUnicodeString();
  if (CATGetLoginName(buffer, sizeof buffer) != CATLibSuccess) return E_FAIL;
  out = buffer;
  return S_OK;
}

bool UTILEnvironment::isDebugModeEnable() { return RQ3CAADebugOptions::getDebugModeValue() != 0; }
