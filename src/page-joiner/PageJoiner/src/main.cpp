// The process entry: Windows hands wmain its arguments in UTF-16; here they come in
// UTF-8 and are converted first.
#include <string>
#include <vector>

#include "PDFPrinterProduct.h"
#include "PageJoiner.h"
#include "WinCodePage.h"

int main(int argc, char* argv[]) {
  // On Windows the product's installer has registered its classes; the stand-in
  // product registers them with the process's COM runtime.
  pdfprinter::install();
  std::vector<std::u16string> args;
  for (int i = 0; i < argc; ++i) args.push_back(win::utf8ToUtf16(argv[i]));
  std::vector<WCHAR*> wide;
  for (std::u16string& a : args) wide.push_back(a.data());
  wide.push_back(nullptr);
  return PageJoinerMain(argc, wide.data());
}
