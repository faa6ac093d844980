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
// The most characters of one line of a debug log file (UTILAbstractDebugLogFile).
const size_t kLineLength = 1023;
const char kParamSeparator[] = "__param__";
const size_t kParamSeparatorLength = sizeof kParamSeparator - 1;

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Where a parameter's value ends inside a longer text (a JSON string, an address).
bool endsValue(char c) { return c == ']' || c == '"' || c == '&' || c == '\r' || c == '\n'; }

// "token", "tokens", "active_token", "accessToken", ... (case ignored).
bool isTokenName(const char* name, size_t length) {
  auto endsWith = [&](const char* tail) {
    const size_t n = std::strlen(tail);
    if (length < n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(name[length - n + i])) != tail[i]) return false;
    return true;
  };
  return endsWith("token") || endsWith("tokens");
}

// A value keeps its first characters (at most 4, at most half of it, ASCII only).
void maskBytes(char* value, size_t length) {
  size_t keep = length / 2;
  if (keep > 4) keep = 4;
  for (size_t i = 0; i < length; ++i) {
    if (i < keep && static_cast<unsigned char>(value[i]) < 0x80) continue;
    keep = 0;  // nothing kept past a byte of a longer character
    value[i] = '*';
  }
}

// One pass over the text, left to right, writing the masks into a copy: every
// position is looked at a bounded number of times, whatever the text holds (a
// page message of many "=" or quotes included). Decisions are read from the
// text as given; masked ranges never overlap.
//
// Whatever the structure around it, what follows a key of a token name is
// masked: a string, a bare word (JSON's null, true and false aside), every
// string and word of an array or object, and, where the text chains a ":"
// after that value (a member without its value, `"token": "token":"..."`),
// the value after it too. A key is a quoted name followed by ":" or directly
// by a string, or a bare or single-quoted name followed by ":".
class Masker {
 public:
  explicit Masker(const std::string& text) : _t(text), _out(text), _n(text.size()) {}

  std::string run() {
    size_t i = 0;
    while (i < _n) {
      const char c = _t[i];
      size_t next = i;
      if (_depth > 0) {
        i = container(i);
        continue;
      }
      if (c == '"' && member(i, next)) {
        restartAt(next);
        i = next;
        continue;
      }
      if (c == '=' && parameter(i, next)) {
        restartAt(next);
        i = next;
        continue;
      }
      if (c == ':' && bareKey(i, next)) {
        restartAt(next);
        i = next;
        continue;
      }
      if (isNameChar(c)) {
        // A name directly after "__param__" starts there, not with the underscores.
        if (i + 1 - _runStart >= kParamSeparatorLength &&
            _t.compare(i + 1 - kParamSeparatorLength, kParamSeparatorLength, kParamSeparator) == 0)
          _nameStart = i + 1;
      } else {
        restartAt(i + 1);
      }
      ++i;
    }
    return _out;
  }

 private:
  void restartAt(size_t i) { _runStart = _nameStart = i; }

  void mask(size_t begin, size_t end) {
    if (end > begin) maskBytes(&_out[begin], end - begin);
  }

  // Each blank-separated word of [begin, end).
  void maskWords(size_t begin, size_t end) {
    size_t i = begin;
    while (i < end) {
      while (i < end && _t[i] == ' ') ++i;
      size_t j = i;
      while (j < end && _t[j] != ' ') ++j;
      mask(i, j);
      i = j;
    }
  }

  // The closing quote of a JSON string whose content starts at `begin`, or the
  // text's end. An escaped string (inside another JSON string) ends at the next \" instead.
  size_t stringEnd(size_t begin, bool escaped) const {
    for (size_t k = begin; k < _n; ++k) {
      if (_t[k] != '\\') {
        if (!escaped && _t[k] == '"') return k;
        continue;
      }
      if (escaped && k + 1 < _n && _t[k + 1] == '"') return k;
      if (!escaped) ++k;
    }
    return _n;
  }

  size_t skipBlanks(size_t i) const {
    while (i < _n && isBlank(_t[i])) ++i;
    return i;
  }

  // A quote at k of the kind asked for: \" inside an escaped string, else ".
  bool quoteAt(size_t k, bool escaped) const {
    return escaped ? k + 1 < _n && _t[k] == '\\' && _t[k + 1] == '"' : k < _n && _t[k] == '"';
  }

  // Where a bare word ends: at a blank, a quote, a backslash, or a character of JSON's structure.
  static bool endsWord(char c) { return isBlank(c) || std::strchr(",:;[]{}\"'\\", c) != nullptr; }

  bool isLiteral(size_t begin, size_t end) const {
    for (const char* literal : {"null", "true", "false"})
      if (end - begin == std::strlen(literal) && _t.compare(begin, end - begin, literal) == 0) return true;
    return false;
  }

  // The value of a token key at k (blanks skipped): masked; where to go on.
  size_t value(size_t k, bool escaped) {
    for (;;) {
      k = skipBlanks(k);
      size_t end;
      if (quoteAt(k, escaped)) {
        const size_t begin = k + (escaped ? 2 : 1);
        end = stringEnd(begin, escaped);
        mask(begin, end);
        if (end >= _n) return _n;
        // On from the closing quote: in a text that is not quite JSON it may open the next member.
        const size_t after = skipBlanks(end + (escaped ? 2 : 1));
        if (after < _n && _t[after] == ':') {
          k = after + 1;
          continue;
        }
        return end;
      }
      if (k >= _n) return _n;
      const char c = _t[k];
      if (!escaped && c == '\'') {
        end = k + 1;
        while (end < _n && _t[end] != '\'') ++end;
        mask(k + 1, end);
        return end;
      }
      if (c == '[' || c == '{') {
        // Every string and word of it, up to its closing bracket.
        _depth = 1;
        _escapedContainer = escaped;
        return k + 1;
      }
      if (c == ':') {  // "token":: and the like
        ++k;
        continue;
      }
      end = k;
      while (end < _n && !endsWord(_t[end])) ++end;
      if (!isLiteral(k, end)) mask(k, end);
      const size_t after = skipBlanks(end);
      if (end > k && after < _n && _t[after] == ':') {
        k = after + 1;
        continue;
      }
      return end;
    }
  }

  // A JSON member of a token name at the quote `i`: "token":"value",
  // "tokens":["a","b"], also written with escaped quotes inside another JSON
  // string. True, with where to go on, when the quote was taken as one.
  bool member(size_t i, size_t& next) {
    // Escaped by an odd run of backslashes only: after two, the quote is a real one.
    size_t backslashes = 0;
    while (backslashes < i && _t[i - backslashes - 1] == '\\') ++backslashes;
    const bool escaped = backslashes % 2 == 1;
    size_t k = i + 1;
    while (k < _n && isNameChar(_t[k])) ++k;
    const size_t nameEnd = k;
    if (!quoteAt(k, escaped) || nameEnd == i + 1 || !isTokenName(&_t[i + 1], nameEnd - i - 1)) return false;
    k = skipBlanks(nameEnd + (escaped ? 2 : 1));
    if (k < _n && _t[k] == ':')
      next = value(k + 1, escaped);
    else if (quoteAt(k, escaped))  // the ":" left out
      next = value(k, escaped);
    else
      next = nameEnd;
    return true;
  }

  // A ":" after a token name written bare or in single quotes (token: value,
  // 'token': value), or in quotes the member did not take as a key.
  bool bareKey(size_t i, size_t& next) {
    size_t k = i;
    while (k > 0 && isBlank(_t[k - 1])) --k;
    bool escaped = false;
    if (k > 0 && (_t[k - 1] == '\'' || _t[k - 1] == '"')) {
      --k;
      escaped = _t[k] == '"' && k > 0 && _t[k - 1] == '\\';
      if (escaped) --k;
    }
    const size_t nameEnd = k;
    while (k > 0 && isNameChar(_t[k - 1])) --k;
    if (k == nameEnd || !isTokenName(&_t[k], nameEnd - k)) return false;
    next = value(i + 1, escaped);
    return true;
  }

  // Inside the array or object of a token key at `i`: every string and word is
  // masked, brackets counted; where to go on.
  size_t container(size_t i) {
    const char c = _t[i];
    if (_escapedContainer && c == '"' && !(i > 0 && _t[i - 1] == '\\')) {
      // The JSON string that held the escaped array ends here, and the array with it.
      _depth = 0;
      return i;
    }
    if (quoteAt(i, _escapedContainer)) {
      const size_t begin = i + (_escapedContainer ? 2 : 1);
      const size_t end = stringEnd(begin, _escapedContainer);
      mask(begin, end);
      return end < _n ? end + (_escapedContainer ? 2 : 1) : _n;
    }
    if (c == '[' || c == '{') ++_depth;
    if (c == ']' || c == '}') --_depth;
    if (!endsWord(c)) {
      size_t end = i;
      while (end < _n && !endsWord(_t[end])) ++end;
      if (!isLiteral(i, end)) mask(i, end);
      return end;
    }
    if (_depth == 0) restartAt(i + 1);
    return i + 1;
  }

  // A parameter of a token name at the "=" `i`: "tokens=t1 t2" up to the next
  // "__param__" (or the end of the value: "]", a quote and the backslash
  // escaping it, "&" or a line end).
  bool parameter(size_t i, size_t& next) {
    if (_nameStart >= i || !isTokenName(&_t[_nameStart], i - _nameStart)) return false;
    size_t end = i + 1;
    while (end < _n && !endsValue(_t[end]) &&
           !(_t[end] == '_' && _t.compare(end, kParamSeparatorLength, kParamSeparator) == 0))
      ++end;  // a bracket inside the value is the value's, not the array's
    // Inside an escaped JSON string the quote that ends the value keeps its
    // backslash: the log's JSON stays readable, and masks the same when masked again.
    size_t backslashes = 0;
    if (end < _n && _t[end] == '"')
      while (end - backslashes > i + 1 && _t[end - backslashes - 1] == '\\') ++backslashes;
    maskWords(i + 1, end - (backslashes % 2));
    next = end;
    return true;
  }

  const std::string& _t;
  std::string _out;
  const size_t _n;
  size_t _runStart = 0;            // the run of name characters that ends at the cursor
  size_t _nameStart = 0;           // where a parameter name of that run starts
  int _depth = 0;                  // inside the array or object of a token key: its nesting
  bool _escapedContainer = false;  // that array is written inside a JSON string
};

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
  // Only what a line can hold is formatted and masked (a page message may be
  // long): a cut only shortens the values, so the line is masked as much. One
  // character more than a line holds tells writeMsg that it was cut.
  char text[kLineLength + 2];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  if (std::vsnprintf(text, sizeof text, format, args) < 0) text[0] = '\0';
#pragma GCC diagnostic pop
  std::string line = std::string(prefix ? prefix : "") + text;
  if (line.size() > kLineLength + 1) line.resize(kLineLength + 1);
  writeMsg("%s", maskTokens(line).c_str());
}

std::string SOCKDebugLogFile::maskValue(const std::string& value) {
  std::string masked = value;
  if (!masked.empty()) maskBytes(&masked[0], masked.size());
  return masked;
}

std::string SOCKDebugLogFile::maskTokens(const std::string& text) { return Masker(text).run(); }
