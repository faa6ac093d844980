// The side-file cache of a model session, and the name rule of CATIA's cgr
// cache files.
#pragma once

#include "CATUnicodeString.h"

class RQ3CAACache {
 public:
  // A cgr file of CATIA's cache may carry the document's date between its name
  // and the extension: true when the name is longer than 24 characters and ends
  // with ".dddd-dd-dd-dd.dd.dd.cgr", each d a decimal digit (or "d"), case counting.
  static unsigned char cgrFileNameContainsLastModificationDateField(CATUnicodeString fileName);
};
