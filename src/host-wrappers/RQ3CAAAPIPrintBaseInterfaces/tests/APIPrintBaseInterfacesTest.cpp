/*
 * Checks the printer lookup and the form choice against printers installed by the tests
 * themselves. The second test runs a table of printer, format and expected form through getPrinter
 * and then getPrintForm, covering translated, unchanged and unknown formats.
 */
#include <gtest/gtest.h>

#include <string>

#include "APIPrintBaseInterfaces.h"
#include "CATModelStandIn.h"
#include "RQ3HostTest.h"

namespace {

class APIPrintBaseInterfacesTest : public rq3test::HostTest {};

TEST_F(APIPrintBaseInterfacesTest, PrinterByExactDeviceName) {
  catmodel::installPrinter("Office Laser", {"A4"});
  catmodel::installPrinter("PDFCreator", {"A4"});
  CATPrinter printer;
  EXPECT_EQ(APIPrintBaseInterfaces::getPrinter("PDFCreator", printer), S_OK);
  EXPECT_EQ(printer.GetDeviceName(), "PDFCreator");
  // Differs only in case, so nothing matches. The printer found just before must be replaced by
  // the invalid default.
  EXPECT_EQ(APIPrintBaseInterfaces::getPrinter("pdfcreator", printer), E_FAIL);
  EXPECT_FALSE(printer.IsValid());
}

TEST_F(APIPrintBaseInterfacesTest, DrawingFormatsBecomeThePrintersFormNames) {
  // The last argument is the default form, which the "Unknown" case expects back.
  catmodel::installPrinter("Microsoft Print to PDF",
                           {"Letter", "A3 ISO", "A4 ISO", "B4 (JIS)", "B5 (JIS)", "A2 ISO", "C ANSI"},
                           "Letter");
  // Offers both "A2 JIS" and "A2 ISO", so the "A2 JIS" case passes only if the format is
  // translated before the search. The default "A4" differs from "A4 ISO", which lets "a4 iso" show
  // that matching is case-sensitive and falls back to the default.
  catmodel::installPrinter("PDFCreator",
                           {"A4", "A0", "A1", "A2 ISO", "A3 ISO", "A4 ISO", "ISO B4", "ISO B5", "C5",
                            "ANSI C", "ANSI D", "ANSI E", "ANSI F", "JIS B4", "JIS B5", "A2 JIS"},
                           "A4");
  struct Case {
    const char *printer, *format, *form;
  } cases[] = {
      {"Microsoft Print to PDF", "A3 JIS", "A3 ISO"},
      {"Microsoft Print to PDF", "A4 ISO", "A4 ISO"},
      {"Microsoft Print to PDF", "B4 ISO", "B4 (JIS)"},
      {"Microsoft Print to PDF", "B5 JIS", "B5 (JIS)"},
      {"Microsoft Print to PDF", "A2 ISO", "A2 ISO"},   // used as it is
      {"Microsoft Print to PDF", "C ANSI", "C ANSI"},   // translated for PDFCreator only
      {"Microsoft Print to PDF", "Unknown", "Letter"},  // the default form stays
      {"PDFCreator", "A0 JIS", "A0"},
      {"PDFCreator", "A1 ISO", "A1"},
      {"PDFCreator", "A2 JIS", "A2 ISO"},
      {"PDFCreator", "A2 ISO", "A2 ISO"},
      {"PDFCreator", "A4 JIS", "A4 ISO"},
      {"PDFCreator", "B4 ISO", "ISO B4"},
      {"PDFCreator", "B5 ISO", "ISO B5"},
      {"PDFCreator", "C5 JIS", "C5"},
      {"PDFCreator", "D ANSI", "ANSI D"},
      {"PDFCreator", "F ANSI", "ANSI F"},
      {"PDFCreator", "B4 JIS", "JIS B4"},
      {"PDFCreator", "B5 JIS", "JIS B5"},
      {"PDFCreator", "a4 iso", "A4"},
  };
  for (const Case& c : cases) {
    // Names the printer and format in a failure message, since all cases share the same
    // assertions.
    SCOPED_TRACE(std::string(c.printer) + " " + c.format);
    CATPrinter printer;
    ASSERT_EQ(APIPrintBaseInterfaces::getPrinter(c.printer, printer), S_OK);
    CATPrintForm form;
    EXPECT_EQ(APIPrintBaseInterfaces::getPrintForm(c.format, printer, form), S_OK);
    EXPECT_EQ(form.GetName().ConvertToUTF8(), c.form);
  }
}

}  // namespace
