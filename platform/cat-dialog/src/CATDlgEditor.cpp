#include "CATDlgEditor.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "CATDlgToolBar.h"
#include "CATEventLoop.h"
#include "WinUser.h"

CATImplementClass(CATDlgEditor, Implementation, CATDialog, CATNull);
CATImplementClass(CATDlgToolBar, Implementation, CATDialog, CATNull);

// The selection-change notification, by class: a subscription by class name works too.
class CATDlgEditSelectionNotification : public CATNotification {
  CATDeclareClass;
};
CATImplementClass(CATDlgEditSelectionNotification, Implementation, CATNotification, CATNull);

CATDlgToolBar::CATDlgToolBar(CATDialog* father, const CATString& name, CATDlgStyle style)
    : CATDialog(father, name, style, "CATDlgToolBar", false) {}

CATDlgToolBar::~CATDlgToolBar() = default;

namespace {

// The editors by native window (the window's procedure finds its editor here).
std::map<HWND, CATDlgEditor*>& editors() {
  static auto* m = new std::map<HWND, CATDlgEditor*>;
  return *m;
}

// Tasks of the loop that must not outlive their editor.
std::map<CATDlgEditor*, std::vector<catloop::TaskId>>& pending() {
  static auto* m = new std::map<CATDlgEditor*, std::vector<catloop::TaskId>>;
  return *m;
}

}  // namespace

CATDlgEditor::CATDlgEditor(CATDialog* father, const CATString& name, CATDlgStyle style)
    : CATDialog(father, name, style, "Edit", false), _selection(new CATDlgEditSelectionNotification) {
  if (HWND window = GetWindowHandle()) {
    editors()[window] = this;
    _previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CATDlgEditor::editProc)));
  }
  tellSelection();  // realised
}

CATDlgEditor::~CATDlgEditor() {
  auto it = pending().find(this);
  if (it != pending().end()) {
    for (catloop::TaskId task : it->second) catloop::cancel(task);
    pending().erase(it);
  }
  for (auto e = editors().begin(); e != editors().end();) {
    if (e->second == this)
      e = editors().erase(e);
    else
      ++e;
  }
  _selection->Release();
}

void CATDlgEditor::tellSelection() {
  std::vector<catloop::TaskId>& tasks = pending()[this];
  auto id = std::make_shared<catloop::TaskId>(0);
  *id = catloop::post([this, id] {
    std::vector<catloop::TaskId>& mine = pending()[this];
    mine.erase(std::remove(mine.begin(), mine.end(), *id), mine.end());
    SendNotification(this, _selection);
  });
  tasks.push_back(*id);
}

void CATDlgEditor::SetText(const CATUnicodeString& text) {
  _settingOwnText = true;
  SetWindowTextW(GetWindowHandle(), text.GetText16().c_str());
  _settingOwnText = false;
}

CATUnicodeString CATDlgEditor::GetText() const {
  CATUnicodeString text;
  HWND window = GetWindowHandle();
  if (!window) return text;
  std::u16string buffer(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  const int n = GetWindowTextW(window, &buffer[0], static_cast<int>(buffer.size()));
  buffer.resize(static_cast<size_t>(n > 0 ? n : 0));
  text.SetText16(buffer);
  return text;
}

LRESULT CALLBACK CATDlgEditor::editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = editors().find(window);
  if (it == editors().end()) return DefWindowProcW(window, message, wParam, lParam);
  CATDlgEditor* editor = it->second;
  const LRESULT result = CallWindowProcW(editor->_previous, window, message, wParam, lParam);
  // Told while the text is delivered, as the edit control tells its change: a
  // later text queued behind this one must not replace it before it is read.
  if (message == WM_SETTEXT && !editor->_settingOwnText) editor->SendNotification(editor, editor->_selection);
  return result;
}
