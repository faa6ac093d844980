/*
 * Splits a line of XML text by plain substring search: findStartBalise yields the tag and the
 * index of its closing bracket, which findValue can take as start. For "<a>text</a>" these are a
 * and 2, and the value is then text, with closed true.
 */
#include "UTILXmlFile.h"

#include "WinTypes.h"

int UTILXmlFile::findStartBalise(const CATUnicodeString& line, CATUnicodeString& tag, bool& alone, int& end) {
  // The result is 0 even when no tag is found; end then stays -1 and tag empty.
  tag = CATUnicodeString();
  alone = true;
  end = -1;
  int open = line.SearchSubString("<");
  if (open < 0) return 0;
  int close = line.SearchSubString(">", open + 1);
  if (close < 0) return 0;
  tag = line.SubString(open + 1, close - open - 1);
  if (close + 1 < line.GetLengthInChar()) alone = false;
  end = close;
  return 0;
}

int UTILXmlFile::findValue(const CATUnicodeString& line, const CATUnicodeString& tag, CATUnicodeString& value,
                           bool& closed, int start) {
  value = CATUnicodeString();
  closed = false;
  CATUnicodeString closing = CATUnicodeString("</") + tag + ">";
  CATUnicodeString part = start <= 0 ? line : line.SubString(start + 1, line.GetLengthInChar());
  if (part.IsNull()) return E_FAIL;
  int pos = part.SearchSubString(closing);
  if (pos >= 0) {
    closed = true;
    value = part.SubString(0, pos);
  } else {
    value = part;
  }
  // A value of spaces alone counts as empty.
  if (value.Strip(CATUnicodeString::CATStripModeBoth, ' ').IsNull()) value = CATUnicodeString();
  return 0;
}
