// A document file compared with its side file: whether the engineer changed it
// since the PDM side delivered it.
#pragma once

enum EnumModifiedFlag {
  MODIFIED_FLAG_NOT_MODIFIED = 0,  // loaded and not modified
  MODIFIED_FLAG_MODIFIED = 1,
  MODIFIED_FLAG_NEW = 3  // no side file, or no delivery date in it (2 is not used)
};
