/*
 * Holds one catalogue entry, a severity and a message, and renders it as in "Error : Missing %1".
 * The severity text becomes a number on construction, and the code and word forms are derived from
 * that number.
 */
#include "EMHMapElement.h"

#include "EMHManager.h"

const CATUnicodeString EMHMapElement::_CteCLASS_NAME("EMHMapElement::");

namespace {
const int kSeverityUnset = -1;
}

EMHMapElement::EMHMapElement(const CATUnicodeString& severity, const CATUnicodeString& message)
    : _severity(kSeverityUnset) {
  init(severity, message);
}

EMHMapElement::~EMHMapElement() = default;

void EMHMapElement::init(const CATUnicodeString& severity, const CATUnicodeString& message) {
  _message = message;
  setSeverity(severity);
}

// Letter case does not matter, and a text other than IF or WG, such as "XX", becomes an error. A
// null text leaves the value as it was, which is -1 after construction.
void EMHMapElement::setSeverity(const CATUnicodeString& severity) {
  if (severity.IsNull()) return;
  CATUnicodeString upper = severity;
  upper.ToUpper();
  if (upper == "IF")
    _severity = _CteSEVERITY_INFORMATION;
  else if (upper == "WG")
    _severity = _CteSEVERITY_WARNING;
  else
    _severity = _CteSEVERITY_ERROR;
}

int EMHMapElement::getSeverity(CATUnicodeString& text) const {
  switch (_severity) {
    case _CteSEVERITY_INFORMATION:
      text = "IF";
      return 0;
    case _CteSEVERITY_WARNING:
      text = "WG";
      return 0;
    case _CteSEVERITY_ERROR:
      text = "ER";
      return 0;
    default:
      text = CATUnicodeString();
      return EMHManager::_CteERR_BAD_SEVERITY;
  }
}

int EMHMapElement::printSeverity(CATUnicodeString& text) const {
  switch (_severity) {
    case _CteSEVERITY_INFORMATION:
      text = "Information";
      return 0;
    case _CteSEVERITY_WARNING:
      text = "Warning";
      return 0;
    case _CteSEVERITY_ERROR:
      text = "Error";
      return 0;
    default:
      text.BuildFromNum(_severity);
      return EMHManager::_CteERR_BAD_SEVERITY;
  }
}

// The text is filled even when the result is non-zero: an unset severity gives "-1 : " and the
// message.
int EMHMapElement::print(CATUnicodeString& text) const {
  CATUnicodeString severity;
  int rc = printSeverity(severity);
  text = severity + " : " + _message;
  return rc;
}
