// The one-line tag and value reader of the XML-like configuration files: a file
// is read line by line, each line looked at for its first tag, then for the
// value that follows it up to the closing tag (possibly over several lines).
#pragma once

#include "CATUnicodeString.h"

class UTILXmlFile {
 public:
  // The first "<...>" of the line: `tag` is the text between the brackets (a
  // closing tag gives "/name"), `alone` false when anything follows the ">",
  // `end` the position of the ">". Without a tag: empty, true, -1. Returns 0.
  static int findStartBalise(const CATUnicodeString& line, CATUnicodeString& tag, bool& alone, int& end);

  // The value after position `start` (the whole line for start <= 0) up to
  // "</tag>": `closed` tells whether the closing tag was on the line; a value of
  // blanks only is empty. 0, or E_FAIL when nothing of the line lies after `start`.
  static int findValue(const CATUnicodeString& line, const CATUnicodeString& tag, CATUnicodeString& value,
                       bool& closed, int start);
};
