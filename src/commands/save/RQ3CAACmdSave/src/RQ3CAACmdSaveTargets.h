// Where the save puts a file under a name it was given (the PDM side's
// answer, a side file, the installation): only under a plain file name of the
// folder itself (UTILFile::isPlainFileName), never over a folder, and not over
// the file of another document of the session. A file refused so is not
// written: the journal says why and the save's list of the documents not
// saved (11216) names it, so that the third phase ends before the check-in.
#pragma once

#include <unordered_set>

#include "CATDocument.h"
#include "CATUnicodeString.h"
#include "TYPHash.h"

namespace rq3save {

// While one lives, acceptName keeps the names it found plain: a document's
// name is asked for in every pass, and the answer rests on the name alone.
// Refused names are judged (and reported) each time, as without it.
class AcceptedNames {
 public:
  AcceptedNames() {
    if (!_current) _current = this;
  }
  ~AcceptedNames() {
    if (_current == this) _current = nullptr;
  }
  AcceptedNames(const AcceptedNames&) = delete;
  AcceptedNames& operator=(const AcceptedNames&) = delete;

 private:
  friend bool acceptName(const CATUnicodeString& name, const CATUnicodeString& of);
  static inline AcceptedNames* _current = nullptr;
  std::unordered_set<CATUnicodeString, TYPTextHash> _plain;
};

// True when the name is a plain file name; otherwise it is refused: journalled,
// and listed under `of` (the document or file as the user knows it) with the name.
bool acceptName(const CATUnicodeString& name, const CATUnicodeString& of);

// The folder (with its separator) followed by the name; empty when the name is
// refused (see acceptName) or a folder stands at that path (journalled, and the
// path listed). `taken`, when given, tells whether anything is at the path
// now, as the same look found it.
CATUnicodeString targetIn(const CATUnicodeString& folder, const CATUnicodeString& name,
                          const CATUnicodeString& of, bool* taken = nullptr);

// The document's storage name, as a physical path when the host uses logical
// folder names (known: the document's type is one the host stores so).
CATUnicodeString physicalPath(CATDocument* document, bool known);

// Another document of the session open on the file, however its path is
// written: the same file by identity where both files exist (another name of
// it: a link, an 8.3 short name), else the same text with either separator
// and in any case; null when none.
CATDocument* openOn(const CATUnicodeString& path, CATDocument* self);

}  // namespace rq3save
