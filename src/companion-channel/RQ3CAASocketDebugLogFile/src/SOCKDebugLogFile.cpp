#include "SOCKDebugLogFile.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "RQ3CAAConstants.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "UTILFile.h"

SOCKDebugLogFile* SOCKDebugLogFile::_p_instance = nullptr;

namespace {

const char kFileName[] = "SocketV5.out";
const char kParamSeparator[] = "__param__";

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

bool endsWith(const std::string& text, const char* tail) {
  const size_t n = std::strlen(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// "token", "tokens", "active_token", "accessToken", ... (case ignored).
bool isTokenName(const std::string& name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return endsWith(lower, "token") || endsWith(lower, "tokens");
}

void maskRange(std::string& text, size_t begin, size_t end) {
  if (end <= begin) return;
  const std::string masked = SOCKDebugLogFile::maskValue(text.substr(begin, end - begin));
  text.replace(begin, end - begin, masked);
}

// Masks each blank-separated word of [begin, end).
void maskWords(std::string& text, size_t begin, size_t end) {
  size_t i = begin;
  while (i < end) {
    while (i < end && text[i] == ' ') ++i;
    size_t j = i;
    while (j < end && text[j] != ' ') ++j;
    maskRange(text, i, j);
    i = j;
  }
}

// The end of a JSON string whose content starts at `begin` (the position of
// its closing quote), or npos. An escaped string (inside another JSON string)
// ends at the next \" instead.
size_t stringEnd(const std::string& text, size_t begin, bool escaped) {
  if (escaped) {
    size_t k = text.find("\\\"", begin);
    return k;
  }
  for (size_t k = begin; k < text.size(); ++k) {
    if (text[k] == '\\') {
      ++k;
      continue;
    }
    if (text[k] == '"') return k;
  }
  return std::string::npos;
}

size_t skipBlanks(const std::string& text, size_t i) {
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

// JSON members of token names: "token":"value", "tokens":["a","b"], also
// written with escaped quotes inside another JSON string.
void maskJsonMembers(std::string& text) {
  size_t i = 0;
  while ((i = text.find('"', i)) != std::string::npos) {
    const bool escaped = i > 0 && text[i - 1] == '\\';
    size_t k = i + 1;
    while (k < text.size() && isNameChar(text[k])) ++k;
    const size_t nameEnd = k;
    const bool closed = escaped ? (k + 1 < text.size() && text[k] == '\\' && text[k + 1] == '"')
                                : (k < text.size() && text[k] == '"');
    if (!closed || nameEnd == i + 1 || !isTokenName(text.substr(i + 1, nameEnd - i - 1))) {
      ++i;
      continue;
    }
    k = skipBlanks(text, nameEnd + (escaped ? 2 : 1));
    if (k >= text.size() || text[k] != ':') {
      i = nameEnd;
      continue;
    }
    k = skipBlanks(text, k + 1);
    if (escaped && k + 1 < text.size() && text[k] == '\\' && text[k + 1] == '"') {
      const size_t end = stringEnd(text, k + 2, true);
      const size_t stop = end == std::string::npos ? text.size() : end;
      maskRange(text, k + 2, stop);
      i = stop;
    } else if (!escaped && k < text.size() && text[k] == '"') {
      const size_t end = stringEnd(text, k + 1, false);
      const size_t stop = end == std::string::npos ? text.size() : end;
      maskRange(text, k + 1, stop);
      i = stop + 1;
    } else if (!escaped && k < text.size() && text[k] == '[') {
      // Every string of the array.
      size_t p = k + 1;
      int depth = 1;
      while (p < text.size() && depth > 0) {
        if (text[p] == '"') {
          const size_t end = stringEnd(text, p + 1, false);
          const size_t stop = end == std::string::npos ? text.size() : end;
          maskRange(text, p + 1, stop);
          p = stop + 1;
          continue;
        }
        if (text[p] == '[') ++depth;
        if (text[p] == ']') --depth;
        ++p;
      }
      i = p;
    } else {
      i = k;
    }
  }
}

// Parameters of token names: "tokens=t1 t2" up to the next "__param__" (or the
// end of the value: "]", a quote, "&" or a line end).
void maskParameters(std::string& text) {
  size_t i = 0;
  while ((i = text.find('=', i)) != std::string::npos) {
    size_t start = i;
    while (start > 0 && isNameChar(text[start - 1])) --start;
    // A name directly after "__param__" starts there, not with the underscores.
    const size_t separator = text.rfind(kParamSeparator, i);
    if (separator != std::string::npos && separator >= start && separator < i)
      start = separator + std::strlen(kParamSeparator);
    if (start == i || !isTokenName(text.substr(start, i - start))) {
      ++i;
      continue;
    }
    size_t end = text.find(kParamSeparator, i + 1);
    if (end == std::string::npos) end = text.size();
    const size_t stop = text.find_first_of("]\"&\r\n", i + 1);
    if (stop != std::string::npos && stop < end) end = stop;
    maskWords(text, i + 1, end);
    i = end;
  }
}

}  // namespace

SOCKDebugLogFile::SOCKDebugLogFile() {
  RQ3CAAEnvConfig* config = RQ3CAAEnvConfig::getInstance();
  CATUnicodeString tmpDir;
  if (config && config->getVarEnvValue(_CteKLIX_TMP_DIR, tmpDir) >= 0 && !tmpDir.IsNull()) {
    p_file_path = tmpDir + UTILFile::getPathSeparator() + kFileName;
    // The debug mode counts only now: a log made without it stays silent.
    if (RQ3CAADebugOptions::getDebugModeValue()) initFile();
  }
}

SOCKDebugLogFile::~SOCKDebugLogFile() {
  if (_p_instance == this) _p_instance = nullptr;
}

SOCKDebugLogFile* SOCKDebugLogFile::getInstance() {
  if (_p_instance) {
    _p_instance->AddRef();
    return _p_instance;
  }
  _p_instance = new SOCKDebugLogFile;
  return _p_instance;
}

void SOCKDebugLogFile::writeMaskedMsg(const char* prefix, const char* format, va_list args) {
  if (!p_file || !format) return;
  va_list copy;
  va_copy(copy, args);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(&text[0], text.size() + 1, format, args);
#pragma GCC diagnostic pop
  writeMsg("%s", maskTokens(std::string(prefix ? prefix : "") + text).c_str());
}

std::string SOCKDebugLogFile::maskValue(const std::string& value) {
  size_t keep = value.size() / 2;
  if (keep > 4) keep = 4;
  std::string masked = value;
  for (size_t i = 0; i < masked.size(); ++i) {
    if (i < keep && static_cast<unsigned char>(masked[i]) < 0x80) continue;
    keep = 0;  // nothing kept past a byte of a longer character
    masked[i] = '*';
  }
  return masked;
}

std::string SOCKDebugLogFile::maskTokens(const std::string& text) {
  std::string masked = text;
  maskJsonMembers(masked);
  maskParameters(masked);
  return masked;
}
