/*
 * Splits a command line into the program name and its arguments, under separate quoting rules for
 * each. A blank line gives an empty list.
 */
#include "WinCommandLine.h"

namespace win {
namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::vector<std::u16string> splitCommandLine(const std::u16string& line) {
  std::vector<std::u16string> args;
  size_t i = 0;
  const size_t n = line.size();
  while (i < n && isBlank(line[i])) ++i;
  if (i >= n) return args;

  // The program name: quotes delimit it, backslashes are plain.
  std::u16string program;
  if (line[i] == u'"') {
    ++i;
    while (i < n && line[i] != u'"') program += line[i++];
    if (i < n) ++i;  // the closing quote ends the name
  } else {
    while (i < n && !isBlank(line[i])) program += line[i++];
  }
  args.push_back(program);

  while (true) {
    while (i < n && isBlank(line[i])) ++i;
    if (i >= n) break;
    std::u16string arg;
    bool quoted = false;
    // Blanks separate arguments only outside quotes; an unclosed quote runs to the end of the
    // line, and "" alone gives an empty argument.
    while (i < n && (quoted || !isBlank(line[i]))) {
      if (line[i] == u'\\') {
        size_t backslashes = 0;
        while (i < n && line[i] == u'\\') {
          ++backslashes;
          ++i;
        }
        // Backslashes are halved only before a quote: three give one backslash and a literal
        // quote, two give one backslash and a quote that opens or closes.
        if (i < n && line[i] == u'"') {
          arg.append(backslashes / 2, u'\\');
          if (backslashes % 2 == 1) {
            arg += u'"';
            ++i;
          }
          // An even count leaves the quote to the quote handling below.
        } else {
          arg.append(backslashes, u'\\');
        }
        continue;
      }
      if (line[i] == u'"') {
        // A doubled quote inside quotes adds one quote and stays quoted.
        if (quoted && i + 1 < n && line[i + 1] == u'"') {
          arg += u'"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg += line[i++];
    }
    args.push_back(arg);
  }
  return args;
}

}  // namespace win
