// The host's message catalogues: texts by key, read from catalogue files.
//
// A catalogue named N is the file "N.CATNls" in the first folder of the
// environment variable "CATMsgCatalogPath" (folders separated by ";") that
// holds it. The file is UTF-8 text made of definitions
//
//     Key = "Text";
//
// a key being any run of characters other than blanks and "="; the text is
// between double quotes, where \" \\ \n and \t stand for a quote, a backslash,
// a line end and a tab; the ";" may be left out. Lines starting with "//" and
// empty lines are skipped; a key defined twice keeps its last text. A text may
// hold the host parameters /p1, /p2 ... that BuildMessage fills in.
#pragma once

#include "CATString.h"
#include "CATUnicodeString.h"

class CATMsgCatalog {
 public:
  // The text of key in the catalogue, with /p1 .. /pN replaced by the N
  // parameters; defaultText (parameters filled in the same way) when the
  // catalogue or the key cannot be found. The files are read at every call, so a
  // change shows at once.
  static CATUnicodeString BuildMessage(const CATString& catalog, const CATString& key,
                                       const CATUnicodeString* parameters = nullptr, int parameterCount = 0,
                                       const CATUnicodeString& defaultText = CATUnicodeString());
};
