// A JSON checker (RFC 8259): PostWebMessageAsJson refuses what is not JSON.
#include <cctype>

#include "WebViewImpl.h"

namespace webview {
namespace impl {

namespace {

// Recursive descent with one cursor, _i: a method that accepts its input leaves _i just past it.
// After a false the cursor may stand anywhere, because the failure is passed up and ends the whole
// check. The text is held by reference and must outlive the checker.
class Checker {
 public:
  explicit Checker(const std::string& t) : _t(t) {}
  bool document() {
    space();
    if (!value(0)) return false;
    space();
    // Leftover text fails: in "1 2" the value ends at 1, space() moves to 2, and the size is 3.
    return _i == _t.size();
  }

 private:
  bool value(int depth) {
    // Caps the recursion, and with it the stack used: the outermost value has depth 0, and one at
    // depth 513 is refused.
    if (depth > 512 || _i >= _t.size()) return false;
    char c = _t[_i];
    if (c == '{') return object(depth);
    if (c == '[') return array(depth);
    if (c == '"') return string();
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return number();
    return word("true") || word("false") || word("null");
  }
  bool object(int depth) {
    ++_i;
    space();
    if (peek('}')) return ++_i, true;
    while (true) {
      space();
      if (!string()) return false;
      space();
      if (!peek(':')) return false;
      ++_i;
      space();
      if (!value(depth + 1)) return false;
      space();
      if (peek('}')) return ++_i, true;
      if (!peek(',')) return false;
      ++_i;
    }
  }
  bool array(int depth) {
    ++_i;
    space();
    if (peek(']')) return ++_i, true;
    while (true) {
      space();
      if (!value(depth + 1)) return false;
      space();
      if (peek(']')) return ++_i, true;
      if (!peek(',')) return false;
      ++_i;
    }
  }
  bool string() {
    if (!peek('"')) return false;
    ++_i;
    while (_i < _t.size()) {
      unsigned char c = static_cast<unsigned char>(_t[_i]);
      if (c == '"') return ++_i, true;
      // The unsigned copy matters: as negative chars, bytes from 0x80 up would count as control
      // characters.
      if (c < 0x20) return false;
      if (c == '\\') {
        if (++_i >= _t.size()) return false;
        char e = _t[_i];
        // The loop stops on the fourth hex digit; the increment below steps past it.
        if (e == 'u') {
          for (int k = 0; k < 4; ++k)
            if (++_i >= _t.size() || !std::isxdigit(static_cast<unsigned char>(_t[_i]))) return false;
        } else if (std::string("\"\\/bfnrt").find(e) == std::string::npos) {
          return false;
        }
      }
      ++_i;
    }
    return false;
  }
  bool number() {
    size_t start = _i;
    if (peek('-')) ++_i;
    // A leading zero ends the integer part: for "01" the cursor stops at 1 and the caller refuses
    // the rest.
    if (peek('0')) {
      ++_i;
    } else if (!digits()) {
      return false;
    }
    if (peek('.')) {
      ++_i;
      if (!digits()) return false;
    }
    if (peek('e') || peek('E')) {
      ++_i;
      if (peek('+') || peek('-')) ++_i;
      if (!digits()) return false;
    }
    return _i > start;
  }
  bool digits() {
    size_t start = _i;
    while (_i < _t.size() && std::isdigit(static_cast<unsigned char>(_t[_i]))) ++_i;
    return _i > start;
  }
  bool word(const char* w) {
    std::string s(w);
    // compare cuts its range at the end of the text, so "tru" simply differs from "true".
    if (_t.compare(_i, s.size(), s) != 0) return false;
    _i += s.size();
    return true;
  }
  void space() {
    while (_i < _t.size() && (_t[_i] == ' ' || _t[_i] == '\t' || _t[_i] == '\n' || _t[_i] == '\r')) ++_i;
  }
  bool peek(char c) const { return _i < _t.size() && _t[_i] == c; }

  const std::string& _t;
  size_t _i = 0;
};

}  // namespace

bool isJson(const std::string& text) { return Checker(text).document(); }

}  // namespace impl
}  // namespace webview
