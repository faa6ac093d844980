/*
 * Builds the web-client window and keeps the shared root object UI-active while its editor is in
 * use. CreateDefaultWindow stores the window it builds; Activate later reaches it only through
 * window(), which asks the host's layout whether it is still listed. Both go through
 * makeRootObjectUIActive, so the root object has to be in qvroot beforehand; otherwise that step
 * is skipped.
 */
#include "QVFrmEditor.h"

#include <string>

#include "CATCommandHeader.h"
#include "CATFrmLayout.h"
#include "CATPathElement.h"
#include "QVDebugLogFile.h"
#include "QVIHMFrmWindow.h"
#include "QVRootObjectHandle.h"

CATImplementClass(QVFrmEditor, Implementation, CATFrmEditor, CATNull);

namespace {

const char kContext[] = "QVFrmEditor::";
const char kWindowName[] = "MyQVIHMFrmWindow";
// The host's commands that make no sense for a browser window.
const char* const kWithdrawnHeaders[] = {"NewWindow", "FileSave", "FileSaveAs"};

QVDebugLogFile* log() { return QVDebugLogFile::getInstance(); }

std::string context(const char* operation) { return std::string(kContext) + operation; }

}  // namespace

QVFrmEditor::QVFrmEditor() : _p_window(nullptr) {
  log()->writeMsg("%s : %p", context("QVFrmEditor").c_str(), static_cast<void*>(this));
}

QVFrmEditor::~QVFrmEditor() {
  log()->writeMsg("%s : %p", context("~QVFrmEditor").c_str(), static_cast<void*>(this));
  _p_window = nullptr;
}

// The stored pointer is compared but not dereferenced here, because it may outlast the window. The
// host's lists count from 1.
QVIHMFrmWindow* QVFrmEditor::window() const {
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!_p_window || !layout) return nullptr;
  CATListPtrCATFrmWindow windows = layout->GetWindowList();
  for (int i = 1; i <= windows.Size(); ++i)
    if (windows[i] == _p_window) return _p_window;
  return nullptr;
}

void QVFrmEditor::makeRootObjectUIActive() {
  CATBaseUnknown* root = qvroot::get();
  if (!root) return;
  // The path is needed only for this call, so the reference held since new is given back right
  // after it.
  CATPathElement* path = new CATPathElement(root);
  SetUIActiveObject(path);
  path->Release();
}

CATFrmWindow* QVFrmEditor::CreateDefaultWindow(const CATUnicodeString& toolbarAddress,
                                               const CATUnicodeString& addressBase,
                                               const CATUnicodeString& tokenPrefix,
                                               const CATUnicodeString& activeToken,
                                               const CATListValCATUnicodeString& tokens, HWND handle) {
  const std::string name = context("CreateDefaultWindow");
  log()->writeMsg("Enter %s", name.c_str());
  _p_window = new QVIHMFrmWindow(kWindowName, this);
  _p_window->build(toolbarAddress, addressBase, tokenPrefix, activeToken, tokens, handle);
  makeRootObjectUIActive();
  for (const char* id : kWithdrawnHeaders) {
    // Reset for each name, so that a failed lookup cannot act on the previous header.
    CATCommandHeader* header = nullptr;
    if (SUCCEEDED(CATAfrGetCommandHeader(id, header)) && header) header->BecomeUnavailable();
  }
  _p_window->activateWindow();
  log()->writeMsg("Exit %s", name.c_str());
  return _p_window;
}

void QVFrmEditor::Activate() {
  const std::string name = context("Activate");
  log()->writeMsg("Enter %s", name.c_str());
  // The editor becomes current and gets its UI-active object before the base activation runs,
  // which therefore finds both in place.
  CATFrmEditor::SetCurrentEditor(this);
  makeRootObjectUIActive();
  CATFrmEditor::Activate();
  if (QVIHMFrmWindow* w = window())
    if (w->GetMDIState() == CATFrmMDIMaximized) w->Refresh();
  log()->writeMsg("Exit %s", name.c_str());
}
