// A design table: knowledge parameters driven from a table file (CATICkeSheet.h
// tells its forms). Each association names a column of the table and the
// parameter it drives; each row after the headings is a configuration, and one
// configuration is current. Its file path and name are read through its
// automation view (CATIADesignTable), its knowledge name through CATICkeNaming.
#pragma once

#include "CATBaseUnknown.h"
#include "CATICkeParm.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"

class CATICkeSheet;
extern const IID IID_CATIDesignTable;

class CATIDesignTable : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The table's sheet (counted); E_FAIL once its document has left the session.
  virtual HRESULT GetSheet(CATICkeSheet*& sheet) = 0;
  // Appends the names of the associated parameters, in the table's order.
  virtual HRESULT GetAssociatedParameterNames(CATListValCATUnicodeString& names) = 0;
  // The parameter an association of that name drives; NULL_var when there is
  // none or its document is not loaded.
  virtual CATICkeParm_var GetParameterFromName(const CATUnicodeString& name) = 0;
  // The column (from 1) of the parameter's association; 0 when the parameter
  // is not associated or the sheet has no such heading.
  virtual int GetColumnFromParameter(const CATICkeParm_var& parameter) = 0;
  // The text of the sheet's cell (row and column from 1); empty outside the sheet.
  virtual CATUnicodeString GetCell(int row, int column) = 0;
  // The current configuration (from 1).
  virtual int GetCurrentConfiguration() = 0;
  // Makes the configuration current and valuates the parameters it drives from
  // its row; E_FAIL for a configuration the sheet does not hold. The document
  // becomes modified.
  virtual HRESULT SetCurrentConfiguration(int configuration) = 0;
  // Whether the table checks its associations for cycles (on by default);
  // recorded as the event "manageCycles" (document: the table's name, format
  // "0" or "1").
  virtual HRESULT ManageCycles(CATBoolean manage) = 0;
};
CATDeclareHandler(CATIDesignTable, CATBaseUnknown);
