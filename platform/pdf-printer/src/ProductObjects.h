// The product's state and its automation classes (see PDFPrinterProduct.h).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PDFPrinterProduct.h"

namespace pdfprinter {

extern const CLSID CLSID_JobQueue;
extern const IID IID_JobQueue;
extern const CLSID CLSID_Input;
extern const IID IID_Input;

// The product runs one queue; its input objects add to it.
struct ProductState {
  Mode mode = Mode::Ghostscript;
  bool initialised = false;
  std::vector<std::vector<std::u16string>> jobs;  // each job: its print files, in page order
  std::vector<std::string> calls;
  std::map<std::pair<Object, DISPID>, HRESULT> failingCalls;
  std::map<Object, HRESULT> failingCreations;
  std::set<Object> refused;
  std::optional<bool> waitAnswer;
  int live = 0;
};

ProductState& product();

// Class factories of the registry.
HRESULT createJobQueue(REFIID iid, void** out);
HRESULT createInput(REFIID iid, void** out);

}  // namespace pdfprinter
