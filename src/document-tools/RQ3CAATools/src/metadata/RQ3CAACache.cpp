#include "RQ3CAACache.h"

#include "RQ3CAAConstants.h"

unsigned char RQ3CAACache::cgrFileNameContainsLastModificationDateField(CATUnicodeString fileName) {
  const CATUnicodeString& pattern = _CteCGR_DATE_SUFFIX;
  const int size = pattern.GetLengthInChar();
  const int length = fileName.GetLengthInChar();
  if (length <= size) return 0;
  for (int i = 0; i < size; ++i) {
    const char16_t wanted = pattern.GetChar(i);
    const char16_t c = fileName.GetChar(length - size + i);
    if (wanted == u'd' ? !((c >= u'0' && c <= u'9') || c == u'd') : c != wanted) return 0;
  }
  return 1;
}
