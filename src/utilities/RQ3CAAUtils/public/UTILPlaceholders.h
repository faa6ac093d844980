// Numbered placeholders "%1", "%2", ... in catalogue and journal texts.
#pragma once

#include <vector>

#include "CATUnicodeString.h"

class UTILPlaceholders {
 public:
  // Replaces each "%<n>" (1 <= n <= number of arguments) by argument n in one
  // pass: the longest number that names an argument wins, so "%10" is argument
  // 10 and not argument 1 followed by "0", and no inserted argument is read
  // again. When given, used[n-1] tells whether argument n found its placeholder.
  static CATUnicodeString fill(const CATUnicodeString& text, const std::vector<CATUnicodeString>& args,
                               std::vector<bool>* used = nullptr);
};
