/*
 * Replaces %1, %2 and so on by the arguments in one pass; inserted text is not scanned again.
 */
#include "UTILPlaceholders.h"

CATUnicodeString UTILPlaceholders::fill(const CATUnicodeString& text,
                                        const std::vector<CATUnicodeString>& args, std::vector<bool>* used) {
  if (used) used->assign(args.size(), false);
  const std::u16string& in = text.GetText16();
  std::u16string out;
  size_t i = 0;
  while (i < in.size()) {
    if (in[i] == u'%') {
      size_t end = i + 1;
      while (end < in.size() && in[end] >= u'0' && in[end] <= u'9' && end - i <= 9) ++end;
      size_t best = 0, bestLen = 0;
      size_t value = 0;
      // The longest number that names an argument wins: with 3 arguments, "%12" gives the first
      // argument followed by "2". A leading 0 or a number out of range leaves the "%" as written.
      for (size_t k = i + 1; k < end; ++k) {
        if (k == i + 1 && in[k] == u'0') break;
        value = value * 10 + static_cast<size_t>(in[k] - u'0');
        if (value >= 1 && value <= args.size()) {
          best = value;
          bestLen = k - i;
        }
      }
      if (best) {
        out += args[best - 1].GetText16();
        if (used) (*used)[best - 1] = true;
        i += bestLen + 1;
        continue;
      }
    }
    out += in[i++];
  }
  CATUnicodeString result;
  result.SetText16(out);
  return result;
}
