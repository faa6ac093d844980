// The host's printers: installed by the tests, with their forms; printing
// writes real files (PostScript, or a PDF for "Microsoft Print to PDF") and is
// recorded.
#include <cstdio>

#include "CATPrintImage.h"
#include "CATPrinter.h"
#include "CATPrinterDevice.h"
#include "CATPrinterManager.h"
#include "ModelExports.h"
#include "ModelImpl.h"
#include "WinCRT.h"

namespace catmodel {
namespace impl {

// What is known of one printer. It is shared as const between the list of installed printers and
// the CATPrinter handles given out, so a handle stays usable after its printer is replaced or
// forgotten and keeps showing the data it was made with.
struct PrinterData {
  CATUnicodeString device;
  std::vector<CATUnicodeString> forms;
  CATUnicodeString defaultForm;
  static CATPrinter make(const std::shared_ptr<const PrinterData>& d) {
    CATPrinter p;
    p._d = d;
    return p;
  }
};

namespace {

struct PrintState {
  std::vector<std::shared_ptr<const PrinterData>> printers;
  std::vector<catmodel::PrintRecord> prints;
  int sessions = 0;
};

// Created on first use and never destroyed, so that code running during program exit can still
// reach it.
PrintState& printState() {
  static auto* s = new PrintState;
  return *s;
}

// Text for a PostScript string or a PDF literal: parentheses and backslashes escaped.
std::string literal(const CATUnicodeString& text) {
  std::string out;
  for (const char* p = text.CastToCharPtr(); *p; ++p) {
    // Without the backslash a parenthesis in a sheet name could end the string early: "A(1"
    // becomes "A\(1".
    if (*p == '(' || *p == ')' || *p == '\\') out += '\\';
    // A line break becomes a space because the text is also written into %% comment lines, where a
    // break would end the comment and leave the rest to be read as PostScript.
    out += (*p == '\r' || *p == '\n') ? ' ' : *p;
  }
  return out;
}

std::string postScript(const std::vector<CATPrintImage*>& images, const CATPrintParameters& parameters) {
  std::string out = "%!PS-Adobe-3.0\n%%Creator: CATIA\n%%Pages: " + std::to_string(images.size()) + "\n";
  out += "%%EndComments\n";
  int page = 0;
  for (CATPrintImage* image : images) {
    ++page;
    out += "%%Page: " + std::to_string(page) + " " + std::to_string(page) + "\n";
    out += "%%Document: " + literal(image->GetDocumentName()) + "\n";
    out += "%%Sheet: " + literal(image->GetSheetName()) + "\n";
    out += "/Helvetica findfont 12 scalefont setfont\n72 720 moveto (" + literal(image->GetSheetName()) +
           ") show\nshowpage\n";
  }
  out += "%%EOF\n";
  return out;
}

// Builds the file in memory, as the cross-reference table at the end needs the byte position of
// each object. An object's number is its place in the vector plus one, so the order of the
// push_back calls is the numbering.
std::string pdf(const std::vector<CATPrintImage*>& images) {
  // The objects: catalog 1, pages 2, font 3, then a page and its content per image.
  std::vector<std::string> objects;
  std::string kids;
  // For two images this gives "4 0 R 6 0 R ", the pages; their contents are objects 5 and 7.
  for (size_t i = 0; i < images.size(); ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(images.size()) + " >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (size_t i = 0; i < images.size(); ++i) {
    const std::string stream = "BT /F1 12 Tf 72 720 Td (" + literal(images[i]->GetSheetName()) + ") Tj ET";
    objects.push_back(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R "
        ">> >> /Contents " +
        std::to_string(5 + 2 * i) + " 0 R >>");
    // The length counts the stream's own bytes, without the line breaks that set it off from the
    // keywords.
    objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream +
                      "\nendstream");
  }
  std::string out = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, so it points at the object's number. The first is 9,
    // the length of the header line.
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = out.size();
  // One more than the objects, for the free entry 0 that heads the table: two images make seven
  // objects and a count of 8.
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t o : offsets) {
    char line[32];
    // Each entry must be exactly twenty bytes, which is why a space stands before the line break;
    // readers find entries by multiplying.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

// Writes the whole file or leaves none. Binary mode matters: translated line ends would shift the
// offsets in a PDF.
bool writeBinary(const std::string& path, const std::string& bytes) {
  FILE* f = win_fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The close comes first in the condition so that it also runs after a short write. Its result
  // counts, since buffered bytes may fail to reach the disk only then.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) win_remove(path.c_str());
  return ok;
}

}  // namespace

std::string pdfOfImages(const std::vector<CATPrintImage*>& images) { return pdf(images); }

bool writeBinaryFile(const std::string& path, const std::string& bytes) { return writeBinary(path, bytes); }

// The print records and the session count stay; clearPrintRecords clears those and leaves the
// printers.
void forgetPrinters() { printState().printers.clear(); }

void clearPrintRecords() {
  printState().prints.clear();
  printState().sessions = 0;
}

}  // namespace impl

void installPrinter(const std::string& deviceName, const std::vector<std::string>& forms,
                    const std::string& defaultForm) {
  auto d = std::make_shared<impl::PrinterData>();
  d->device = impl::fromUtf8(deviceName);
  for (const std::string& f : forms) d->forms.push_back(impl::fromUtf8(f));
  // With no default named the first form is taken; with no forms either it stays empty. A named
  // default is not checked against the forms.
  d->defaultForm = impl::fromUtf8(defaultForm.empty() && !forms.empty() ? forms.front() : defaultForm);
  auto& printers = impl::printState().printers;
  // A printer of the same device name is replaced in its place, so the indexes of the others do
  // not move.
  for (auto& p : printers)
    if (p->device == d->device) {
      p = d;
      return;
    }
  printers.push_back(d);
}

std::vector<PrintRecord> prints() { return impl::printState().prints; }

int printSessions() { return impl::printState().sessions; }

}  // namespace catmodel

using catmodel::impl::printState;

// ---- CATPrinter, CATPrinterManager --------------------------------------------------------

CATUnicodeString CATPrinter::GetDeviceName() const { return _d ? _d->device : CATUnicodeString(); }

HRESULT CATPrinter::GetForms(CATListValCATPrintForm& forms) const {
  if (!_d) return E_FAIL;
  // Appended to what the list already holds; it is not emptied first.
  for (const CATUnicodeString& f : _d->forms) forms.Append(CATPrintForm(f));
  return S_OK;
}

HRESULT CATPrinter::GetDefaultForm(CATPrintForm& form) const {
  if (!_d) return E_FAIL;
  form = CATPrintForm(_d->defaultForm);
  return S_OK;
}

// Counts the sessions begun. End does not lower the number, so printSessions gives a total since
// the last clear, not the sessions now open.
void CATPrinterManager::Begin() { ++printState().sessions; }

void CATPrinterManager::End() {}

int CATPrinterManager::GetPrinterCount() { return static_cast<int>(printState().printers.size()); }

HRESULT CATPrinterManager::GetPrinter(int index, CATPrinter& printer) {
  // Emptied first, so that a wrong index leaves no earlier printer in the caller's variable.
  printer = CATPrinter();
  const auto& printers = printState().printers;
  // Indexes run from 0 to the count less one, unlike the CATIA lists, which start at 1.
  if (index < 0 || index >= static_cast<int>(printers.size())) return E_FAIL;
  printer = catmodel::impl::PrinterData::make(printers[static_cast<size_t>(index)]);
  return S_OK;
}

// ---- Images and printing ----------------------------------------------------------------

CATImplementClass(CATPrintImage, Implementation, CATBaseUnknown, CATNull);

CATPrintImage::CATPrintImage(const CATUnicodeString& document, const CATUnicodeString& sheet,
                             const CATUnicodeString& format, int orientation)
    : _document(document), _sheet(sheet), _format(format), _orientation(orientation) {}

CATPrintImage::~CATPrintImage() = default;

CATPrinterDevice::CATPrinterDevice(const CATPrinter& printer, const CATUnicodeString& file,
                                   int applicationProperties)
    : _printer(printer), _file(file), _applicationProperties(applicationProperties) {}

// Each call adds a record, also when nothing could be written, so that failed prints can be looked
// up as well. Null images are left out and do not appear among the recorded sheets.
HRESULT CATPrinterDevice::Print(const CATListPtrCATPrintImage& images, const CATPrintParameters& parameters) {
  std::vector<CATPrintImage*> list;
  for (int i = 1; i <= images.Size(); ++i)
    if (images[i]) list.push_back(images[i]);
  catmodel::PrintRecord r;
  r.printer = _printer.GetDeviceName().ConvertToUTF8();
  r.file = _file.ConvertToUTF8();
  r.form = parameters.GetCurrentForm().GetName().ConvertToUTF8();
  r.orientation = parameters.GetCurrentForm().GetOrientation();
  for (CATPrintImage* image : list)
    r.sheets.push_back(image->GetDocumentName().ConvertToUTF8() + "|" +
                       image->GetSheetName().ConvertToUTF8());
  // Failure is the starting value; only a file written in full turns it into S_OK. A printer that
  // is not valid, a list without images or an empty file name never gets as far as writing.
  r.result = E_FAIL;
  if (_printer.IsValid() && !list.empty() && !_file.IsNull()) {
    const bool toPdf = _printer.GetDeviceName() == "Microsoft Print to PDF";
    const std::string bytes =
        toPdf ? catmodel::impl::pdf(list) : catmodel::impl::postScript(list, parameters);
    if (catmodel::impl::writeBinary(_file.CastToCharPtr(), bytes)) r.result = S_OK;
  }
  // Recorded after the write, so the copy in the list carries the final result.
  printState().prints.push_back(r);
  return r.result;
}

// A null image gives an empty list, which the other Print records and answers with E_FAIL.
HRESULT CATPrinterDevice::Print(CATPrintImage* image, const CATPrintParameters& parameters) {
  CATListPtrCATPrintImage one;
  if (image) one.Append(image);
  return Print(one, parameters);
}
