// The Boyer-Moore tables of a constant search pattern, built once. A forward
// search uses the pattern's tables, a backward search those of the reversed
// pattern; a strided search uses the tables of the plain pattern (the shifts
// are multiplied by the step).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RQ3CAAToolsString.h"

namespace rq3links {

// Forward bad-character table: entry c = m - 1 - the last position of c in the
// pattern (over all m positions), m for a byte not in it.
std::vector<uint64_t> badCharacterTable(const std::string& pattern);
// Forward good-suffix table: entry j is the shift when pattern[j+1 .. m-1]
// matched and pattern[j] did not (suffix lengths first, then the shifts).
std::vector<uint64_t> goodSuffixTable(const std::string& pattern);
// The tables of the reversed pattern, indexed as the backward search reads
// them: bad-character c = the first position of c (m when absent);
// good-suffix j = the forward entry of the reversed pattern at m - 1 - j.
std::vector<uint64_t> backwardBadCharacterTable(const std::string& pattern);
std::vector<uint64_t> backwardGoodSuffixTable(const std::string& pattern);

// A constant pattern with its four tables.
class Pattern {
 public:
  explicit Pattern(const std::string& bytes);
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  const RQ3CAAToolsString& text() const { return _text; }
  unsigned int size() const { return _text.size(); }

  // Forward: the first match from `from` whose last byte is at or before `to`.
  int find(const RQ3CAAToolsString& data, unsigned int from, unsigned int to, unsigned int stride) const {
    return data.indexOf(_text, _goodSuffix.data(), _badCharacter.data(), from, to, stride);
  }
  // Backward: the right-most match ending at or before `from` and starting at or after `lowest`.
  int findLast(const RQ3CAAToolsString& data, unsigned int from, unsigned int lowest,
               unsigned int stride) const {
    return data.lastIndexOf(_text, _backGoodSuffix.data(), _backBadCharacter.data(), from, lowest, stride);
  }

 private:
  RQ3CAAToolsString _text;
  std::vector<uint64_t> _goodSuffix, _badCharacter, _backGoodSuffix, _backBadCharacter;
};

}  // namespace rq3links
