// A knowledge parameter: user properties, the parameters of parameter sets,
// parameters valued in feature attributes, electrical values. A parameter is
// also a feature (CATISpecObject, CATISpecAttrAccess: its list of values
// "ListOfValues" is an attribute) and answers CATIAlias (its own name, the last
// segment of its full name).
//
// Valuation follows the parameter's type: a text is read as the type reads it
// (an integer, "true"/"false" or 1/0, a number; a magnitude's number in its
// storage unit, or followed by a unit symbol of the magnitude). It fails, and
// the value stays, for a locked parameter, one whose document has left the
// session, or a value the type cannot take. A change makes the document modified.
#pragma once

#include "CATBaseUnknown.h"
#include "CATBoolean.h"
#include "CATCke.h"
#include "CATICkeInst.h"
#include "CATICkeType.h"
#include "CATUnicodeString.h"

extern const IID IID_CATICkeParm;

class CATICkeParm : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // User access modes.
  enum { ReadOnly = 1, ReadWrite = 3, User = 4 };

  // The full name: a path with "\" separators whose last segment is the name.
  virtual CATUnicodeString Name() const = 0;
  // The path name without a reference publisher: the part number of the
  // product whose document (or component) owns the parameter, then the full
  // name ("Bolt\Length"; a full name that starts with that segment already is
  // not prefixed again). The full name alone when no product owns it.
  virtual CATUnicodeString GetPathName() const = 0;
  // The value as the host displays it ("true"/"false" for a boolean, the
  // number and the current unit for a magnitude: "12.5mm"); empty when the
  // parameter has no value.
  virtual CATUnicodeString Show() const = 0;
  // The value (a magnitude's in its storage unit); NULL_var when the parameter has none.
  virtual CATICkeInst_var Value() const = 0;
  virtual CATICkeType_var Type() const = 0;
  // 1 when the parameter has a value.
  virtual int IsSet() const = 0;

  // ---- Valuation ----
  virtual HRESULT Valuate(const CATUnicodeString& text) = 0;
  virtual HRESULT Valuate(int value) = 0;
  // A magnitude's value in its storage unit.
  virtual HRESULT Valuate(double value) = 0;
  virtual HRESULT Valuate(CATCke::Boolean value) = 0;
  // A number followed by a unit symbol of the parameter's magnitude ("12.5mm",
  // "0.01m"; a bare number is in the storage unit); other types read the text
  // as Valuate does.
  virtual HRESULT ValuateFromString(const CATUnicodeString& textWithUnit) = 0;

  // ---- Access, lock, name ----
  // ReadOnly, ReadWrite (new parameters) or User; E_FAIL for another mode.
  virtual int GetUserAccess() const = 0;
  virtual HRESULT SetUserAccess(int mode) = 0;
  // Whether the parameter is shown to the user in the host's parameter editor.
  virtual CATBoolean IsShownToUser() const = 0;
  virtual HRESULT SetShownToUser(CATBoolean shown) = 0;
  // A locked parameter cannot be valuated.
  virtual CATBoolean IsLocked() const = 0;
  virtual HRESULT SetLocked(CATBoolean locked) = 0;
  // Gives the parameter a new name: the last segment of its full name changes.
  virtual HRESULT Rename(const CATUnicodeString& name) = 0;
};
CATDeclareHandler(CATICkeParm, CATBaseUnknown);
