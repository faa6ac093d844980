// The host's automation capture, on which its macro recording listens: the TIE
// of a dual interface tells it of every call a script makes, once before the
// implementation runs and once after, with the method's number in its
// interface and the arguments as they are at that moment (out arguments as the
// implementation left them, after). Nothing of the system takes part in it:
// the TIE does it (CATAutomationDispatch.h, CATAutomationCaptured).
//
// The stand-in keeps every call for the tests (catmodel::automationCalls,
// CATModelStandIn.h) and hands it to the hook a test or program sets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "WinTypes.h"

struct CATAutomationCall {
  std::string interfaceName;
  int method = 0;  // its number in the interface: 1, 2, ... in the interface's order
  std::string methodName;
  bool after = false;                  // false: before the implementation runs
  std::vector<std::string> arguments;  // each as text (CATAutomationDispatch.h, catautomation::text)
  HRESULT result = S_OK;               // after only: what the implementation answered
  // "<method>(<arguments>)" before; "<method>(<arguments>) = <result in hex>" after.
  std::string line() const;
};

// Tells the host of a call (the TIE calls it).
void CATAutomationCapture(const CATAutomationCall& call);

namespace catmodel {

// ---- Test side
// Every call captured since the last reset(), in order.
std::vector<CATAutomationCall> automationCalls();
// The calls of one method of an interface ("" for any interface).
std::vector<CATAutomationCall> automationCalls(const std::string& interfaceName, const std::string& method);
// A listener of every call as it is captured (null: none); reset() removes it.
void setAutomationCaptureHook(std::function<void(const CATAutomationCall&)> hook);

}  // namespace catmodel
