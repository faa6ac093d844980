/*
 * Finds a printer by its device name and picks the paper form that matches a drawing format. For
 * two PDF printers the format is first translated through a table of their own form names; other
 * printers are searched for the format as given. The default form is set beforehand and stays when
 * the search finds nothing.
 */
#include "APIPrintBaseInterfaces.h"

#include "CATPrinterManager.h"

namespace {

struct FormName {
  const char* format;
  const char* form;
};

const FormName kMicrosoftForms[] = {
    {"A3 ISO", "A3 ISO"},   {"A3 JIS", "A3 ISO"},   {"A4 ISO", "A4 ISO"},   {"A4 JIS", "A4 ISO"},
    {"B4 ISO", "B4 (JIS)"}, {"B4 JIS", "B4 (JIS)"}, {"B5 ISO", "B5 (JIS)"}, {"B5 JIS", "B5 (JIS)"},
};

const FormName kPDFCreatorForms[] = {
    {"A0 ISO", "A0"},     {"A0 JIS", "A0"},     {"A1 ISO", "A1"},     {"A1 JIS", "A1"},
    {"A2 JIS", "A2 ISO"}, {"A3 JIS", "A3 ISO"}, {"A4 JIS", "A4 ISO"}, {"B4 ISO", "ISO B4"},
    {"B5 ISO", "ISO B5"}, {"C5 ISO", "C5"},     {"C5 JIS", "C5"},     {"C ANSI", "ANSI C"},
    {"D ANSI", "ANSI D"}, {"E ANSI", "ANSI E"}, {"F ANSI", "ANSI F"}, {"B4 JIS", "JIS B4"},
    {"B5 JIS", "JIS B5"},
};

// A format missing from the table comes back unchanged, so "A2 ISO" is searched under its own name
// on either printer.
template <size_t N>
CATUnicodeString translate(const FormName (&table)[N], const CATUnicodeString& format) {
  for (const FormName& entry : table)
    if (format == entry.format) return CATUnicodeString(entry.form);
  return format;
}

}  // namespace

APIPrintBaseInterfaces::APIPrintBaseInterfaces() {}

APIPrintBaseInterfaces::~APIPrintBaseInterfaces() {}

HRESULT APIPrintBaseInterfaces::getPrinter(const CATUnicodeString& device, CATPrinter& printer) {
  int count = CATPrinterManager::GetPrinterCount();
  for (int i = 0; i < count; ++i) {
    CATPrinter candidate;
    // A printer that cannot be read is skipped and the search goes on.
    if (SUCCEEDED(CATPrinterManager::GetPrinter(i, candidate)) && candidate.GetDeviceName() == device) {
      printer = candidate;
      return S_OK;
    }
  }
  printer = CATPrinter();
  return E_FAIL;
}

HRESULT APIPrintBaseInterfaces::getPrintForm(const CATUnicodeString& format, const CATPrinter& printer,
                                             CATPrintForm& form) {
  // Emptied first, so the caller's old form cannot survive if the printer gives no default.
  form = CATPrintForm();
  printer.GetDefaultForm(form);
  CATUnicodeString device = printer.GetDeviceName();
  CATUnicodeString name = format;
  if (device == "Microsoft Print to PDF")
    name = translate(kMicrosoftForms, format);
  else if (device == "PDFCreator")
    name = translate(kPDFCreatorForms, format);
  CATListValCATPrintForm forms;
  printer.GetForms(forms);
  for (int i = 1; i <= forms.Size(); ++i) {
    // Compares with the translated name: "B4 ISO" on "Microsoft Print to PDF" looks for "B4
    // (JIS)".
    if (forms[i].GetName() == name) {
      form = forms[i];
      break;
    }
  }
  return S_OK;
}
