// The numeric locale in force, as the runtime library's formatted print sees it.
#pragma once

class RQ3CAALocaleEnv {
 public:
  RQ3CAALocaleEnv();
  ~RQ3CAALocaleEnv();

  // The decimal separator: the second character of 1.1 printed with "%.1f"
  // ("." under the default locale, "," under a locale that writes 1,1).
  static char getDecimalSeparatorSymbol();
};
