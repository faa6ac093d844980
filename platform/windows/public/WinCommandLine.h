// How a Windows program's command line becomes its arguments.
#pragma once

#include <string>
#include <vector>

namespace win {

// Splits a command line by the rules of CommandLineToArgvW:
// - arguments are separated by blanks and tabs; a double-quoted part may hold them;
// - the first argument (the program) ends at the next blank, or, when it starts
//   with a double quote, at the next double quote; backslashes are plain there;
// - in the other arguments, 2n backslashes before a double quote give n
//   backslashes and the quote opens or closes a quoted part; 2n+1 backslashes
//   before a double quote give n backslashes and a literal quote; backslashes not
//   followed by a double quote are kept as they are;
// - inside a quoted part, two double quotes in a row give one literal quote and
//   the part goes on.
// Leading blanks are skipped; an empty or blank line gives no argument.
std::vector<std::u16string> splitCommandLine(const std::u16string& commandLine);

}  // namespace win
