// The sheet of a design table: what the table holds of its file (the cells of
// one sheet), kept until it is reloaded. A table file is a text file (rows of
// cells separated by tabs) or a workbook of several sheets (".xls", ".xlsx",
// ".xlsm"), whose active sheet is reached through CATICkeOleSheet. Row 1 holds
// the column headings; configuration c is row c + 1.
#pragma once

#include "CATBaseUnknown.h"
#include "CATBoolean.h"
#include "CATCke.h"
#include "CATUnicodeString.h"

extern const IID IID_CATICkeSheet;

class CATICkeSheet : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // A workbook of several sheets (CATICkeOleSheet answers then).
  virtual CATBoolean IsMultiSheet() = 0;
  // Whether the sheet must be reloaded: fileChanged when the file is not what
  // the sheet was read from (changed or gone), sheetChanged when the active
  // sheet is not the one it holds. TRUE when either is.
  virtual CATBoolean NeedsReload(CATBoolean& fileChanged, CATBoolean& sheetChanged) = 0;
  // Reads the active sheet from the file again (both arguments 0). False when
  // the file cannot be read or has no such sheet; the sheet keeps what it held.
  virtual CATCke::Boolean Reload(int option, int flag) = 0;
  // Points the table at another file (its path from then on, also for
  // CATIADesignTable::get_FilePath); the sheet keeps what it holds until
  // Reload reads the new file. The document becomes modified.
  virtual HRESULT SetFilePath(const CATUnicodeString& path) = 0;
};
CATDeclareHandler(CATICkeSheet, CATBaseUnknown);
