// One entry of the error catalogue: its message text (with "%1", "%2", ...
// where the report's arguments go) and its severity.
#pragma once

#include "CATUnicodeString.h"

class EMHMapElement {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "EMHMapElement::"

  static constexpr int _CteSEVERITY_INFORMATION = 0;
  static constexpr int _CteSEVERITY_WARNING = 1;
  static constexpr int _CteSEVERITY_ERROR = 2;

  // Severity text "IF", "WG", anything else an error ("ER"); an empty text leaves
  // the severity unset (outside 0 to 2).
  EMHMapElement(const CATUnicodeString& severity, const CATUnicodeString& message);
  ~EMHMapElement();

  // "IF", "WG" or "ER"; 3004 with an empty text for an unset severity.
  int getSeverity(CATUnicodeString& text) const;
  // "Information", "Warning" or "Error"; 3004 and the number for another severity.
  int printSeverity(CATUnicodeString& text) const;
  // The severity word, " : " and the message; the result of printSeverity.
  int print(CATUnicodeString& text) const;

  int get_severity() const { return _severity; }
  const CATUnicodeString& get_message() const { return _message; }

 private:
  void init(const CATUnicodeString& severity, const CATUnicodeString& message);
  void setSeverity(const CATUnicodeString& severity);

  CATUnicodeString _message;
  int _severity;
};
