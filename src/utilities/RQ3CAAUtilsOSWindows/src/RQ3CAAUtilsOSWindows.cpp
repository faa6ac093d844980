/*
 * Turns Win32 results into HRESULTs or small codes and starts most work from a checked handle. The
 * main frame is looked up through the host's frame and document on each request, so no window
 * handle is kept. Only the Shcore handle and its flag persist between calls, and getDpi alone uses
 * them, going from frame to monitor to library to function.
 */
#include "RQ3CAAUtilsOSWindows.h"

#include <cstring>

#include "CATApplicationFrame.h"
#include "CATDlgDocument.h"
#include "LibLoaderApi.h"
#include "ProcessThreadsApi.h"
#include "ShellScalingApi.h"
#include "WinUser.h"

const CATUnicodeString RQ3CAAUtilsOSWindows::_CteCLASS_NAME = "RQ3CAAUtilsOSWindows::";
HMODULE RQ3CAAUtilsOSWindows::_p_shcore_module = nullptr;
// Kept apart from the handle, because a null handle alone could mean either not tried yet or
// failed.
bool RQ3CAAUtilsOSWindows::_shcore_module_initialized = false;

namespace {

// Null when the host has no frame, so callers must test the result.
CATDlgDocument* applicationDocument() {
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  return frame ? frame->GetApplicationDocument() : nullptr;
}

const unsigned kDefaultDpi = 96;

}  // namespace

HRESULT RQ3CAAUtilsOSWindows::getApplicationHandle(HWND& out) {
  out = nullptr;
  CATDlgDocument* document = applicationDocument();
  if (!document) return E_FAIL;
  out = document->GetWindowHandle();
  return out ? S_OK : E_FAIL;
}

HRESULT RQ3CAAUtilsOSWindows::getPowerInputHandle(HWND& out) {
  out = nullptr;
  CATDlgDocument* document = applicationDocument();
  CATDlgStatusBar* bar = document ? document->GetStatusBar() : nullptr;
  if (!bar) return E_FAIL;
  char className[1024];
  // Only direct children are visited, in their Z order; a field nested deeper is not found.
  for (HWND child = GetWindow(bar->GetWindowHandle(), GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    // The length test must come first, as className holds nothing usable when the call fails.
    // strcmp makes the match case-sensitive.
    if (GetClassNameA(child, className, sizeof className) > 0 && std::strcmp(className, "Edit") == 0) {
      out = child;
      return S_OK;
    }
  }
  return E_FAIL;
}

HRESULT RQ3CAAUtilsOSWindows::getDpi(unsigned* dpiX, unsigned* dpiY) {
  if (!dpiX || !dpiY) return E_INVALIDARG;
  *dpiX = kDefaultDpi;
  *dpiY = kDefaultDpi;
  HWND frame = nullptr;
  HMONITOR monitor = nullptr;
  // MONITOR_DEFAULTTONULL gives null for a frame off every monitor instead of the nearest one. The
  // load below is then skipped with its flag unset, so a later call can still try it.
  if (SUCCEEDED(getApplicationHandle(frame))) monitor = MonitorFromWindow(frame, MONITOR_DEFAULTTONULL);
  if (monitor && !_shcore_module_initialized) {
    _p_shcore_module = LoadLibraryW(u"Shcore.dll");
    _shcore_module_initialized = true;
  }
  if (!_p_shcore_module) return E_FAIL;
  auto getDpiForMonitor =
      reinterpret_cast<GetDpiForMonitorFunction>(GetProcAddress(_p_shcore_module, "GetDpiForMonitor"));
  if (!getDpiForMonitor) return E_FAIL;
  return getDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, dpiX, dpiY);
}

HMONITOR RQ3CAAUtilsOSWindows::monitorFromWindow(HWND window) {
  if (!window) return nullptr;
  return MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
}

RECT RQ3CAAUtilsOSWindows::monitorWorkAreaFromWindow(HWND window) {
  RECT area{0, 0, 0, 0};
  HMONITOR monitor = monitorFromWindow(window);
  if (!monitor) return area;
  MONITORINFO info;
  std::memset(&info, 0, sizeof info);
  // Windows requires the size to be set before the call and uses it to recognise the structure.
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info)) area = info.rcWork;
  return area;
}

int RQ3CAAUtilsOSWindows::showMessageBox(HWND owner, const CATUnicodeString& text,
                                         const CATUnicodeString& caption, unsigned type) {
  switch (MessageBoxW(owner, text.GetText16().c_str(), caption.GetText16().c_str(), type)) {
    case IDOK:
      return 1;
    case IDCANCEL:
      return 2;
    case IDYES:
      return 3;
    case IDNO:
      return 4;
    // This also covers the 0 that MessageBoxW returns when it fails.
    default:
      return 0;
  }
}

HRESULT RQ3CAAUtilsOSWindows::toFront(HWND window) {
  if (!window) return E_FAIL;
  HWND root = GetAncestor(window, GA_ROOT);
  if (!root) return E_FAIL;
  DWORD me = GetCurrentThreadId();
  DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  BOOL done;
  if (foregroundThread == me) {
    done = SetForegroundWindow(root);
  } else {
    // Windows lets a thread set the foreground only while its input is attached to the foreground's thread.
    if (!AttachThreadInput(me, foregroundThread, TRUE)) return E_FAIL;
    done = SetForegroundWindow(root);
    // Detaching happens whether or not the foreground was set; otherwise the two threads would go
    // on sharing their input state.
    AttachThreadInput(me, foregroundThread, FALSE);
  }
  return done ? S_OK : E_FAIL;
}

HRESULT RQ3CAAUtilsOSWindows::restoreWindow(HWND window) {
  if (!window) return E_FAIL;
  HWND root = GetAncestor(window, GA_ROOT);
  if (!root || IsZoomed(root)) return E_FAIL;
  // ShowWindow returns whether the window was visible before, not whether it worked. A hidden
  // window is therefore shown and still reported as E_FAIL.
  return ShowWindow(root, SW_RESTORE) ? S_OK : E_FAIL;
}

HRESULT RQ3CAAUtilsOSWindows::hideWindow(HWND window) {
  if (!window) return E_FAIL;
  return ShowWindow(window, SW_HIDE) ? S_OK : E_FAIL;
}

HRESULT RQ3CAAUtilsOSWindows::updateWindow(HWND window) {
  if (!window) return E_FAIL;
  return UpdateWindow(window) ? S_OK : E_FAIL;
}

HRESULT RQ3CAAUtilsOSWindows::replaceParent(HWND child, HWND parent, HWND target) {
  if (!parent) return E_FAIL;
  if (!child) return S_OK;
  HWND window = child;
  // Climbs until the next parent is the one asked for. For Leaf in Inner in Group in Frame, with
  // Frame as parent, it stops at Group, which takes everything below it along.
  for (HWND up = GetParent(window); up != parent; up = GetParent(window)) {
    if (!up) return S_OK;  // not under parent: nothing to move
    window = up;
  }
  HWND previous = SetParent(window, target);
  // SetParent returns the former parent. With a null target Windows makes the desktop the parent,
  // so the window does move although the result is E_FAIL.
  return target && previous == parent ? S_OK : E_FAIL;
}
