/*
 * Sets up and steers the simulated product through the one shared ProductState. install resets
 * that state and registers the two classes; the setters then plant failures and answers that the
 * objects look up during calls, so they belong after install, which would wipe them.
 */
#include "PDFPrinterProduct.h"

#include "ComClassRegistry.h"
#include "Ghostscript.h"
#include "ProductObjects.h"
#include "objbase.h"

namespace pdfprinter {

void install(Mode mode) {
  ProductState& p = product();
  const int live = p.live;  // objects of an earlier installation still count themselves down
  p = ProductState();
  p.mode = mode;
  p.live = live;
  // On Windows the product serves its objects from its own process.
  com::registerClass(CLSID_JobQueue, CLSCTX_LOCAL_SERVER, createJobQueue);
  com::registerClass(CLSID_Input, CLSCTX_LOCAL_SERVER, createInput);
}

// The state stays, so calls and the live count can still be read afterwards.
void uninstall() {
  com::unregisterClass(CLSID_JobQueue);
  com::unregisterClass(CLSID_Input);
}

std::vector<std::string> calls() { return product().calls; }

void failCall(Object object, DISPID id, HRESULT result) { product().failingCalls[{object, id}] = result; }

void failCreation(Object object, HRESULT result) { product().failingCreations[object] = result; }

void refuseInterface(Object object) { product().refused.insert(object); }

void answerWait(bool jobsArrived) { product().waitAnswer = jobsArrived; }

int liveObjects() { return product().live; }

std::string onePagePrint(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '(' || c == ')' || c == '\\') escaped += '\\';
    escaped += c;
  }
  // The border starts at 36, 36 and measures 523 by 770, ending at 559, 806: 36 points from each
  // page edge.
  return "%!PS-Adobe-3.0\n"
         "%%BoundingBox: 0 0 595 842\n"
         "%%Pages: 1\n"
         "%%EndComments\n"
         "%%Page: 1 1\n"
         "<< /PageSize [595 842] >> setpagedevice\n"
         "2 setlinewidth 36 36 523 770 rectstroke\n"
         "/Helvetica findfont 24 scalefont setfont\n"
         "72 760 moveto (" +
         escaped +
         ") show\n"
         "showpage\n"
         "%%EOF\n";
}

// Gives -1 on failure and drops the error text.
int pageCount(const std::string& hostPath) {
  std::string error;
  return countPages({hostPath}, &error);
}

}  // namespace pdfprinter
