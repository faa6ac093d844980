/*
 * Keeps dialogs as a tree in which a father owns its children, with a native window behind each
 * dialog. A request to size, show, attach or grid a child is stored in that child; the father's
 * layOut then computes the rectangles, place applies them, and a changed size goes on down through
 * the child's own layOut. Top-level windows, hidden children and children with neither attachment
 * nor grid constraints stay outside the father's layout. Visibility changes are told later, from
 * the event loop, under the guard of the shared _here flag.
 */
#include "CATDialog.h"

#include <algorithm>
#include <map>
#include <string>

#include "CATDlgWindow.h"
#include "CATEventLoop.h"
#include "CATMsgCatalog.h"
#include "CATNotification.h"
#include "LibLoaderApi.h"
#include "WinDesktop.h"
#include "WinUser.h"

CATImplementClass(CATDialog, Implementation, CATCommand, CATNull);

namespace catdialog {
namespace impl {

// The dialogs alive, in the order made (the test side finds them here).
std::vector<CATDialog*>& liveDialogs() {
  // Allocated once and not freed, so that a dialog destroyed while the program exits can still
  // take itself out of the list.
  static auto* dialogs = new std::vector<CATDialog*>;
  return *dialogs;
}

}  // namespace impl
}  // namespace catdialog

// The visibility notification, by class: a subscription by class name works too.
class CATDlgVisibilityNotification : public CATNotification {
  CATDeclareClass;
};
CATImplementClass(CATDlgVisibilityNotification, Implementation, CATNotification, CATNull);

CATDialog::CATDialog(CATDialog* father, const CATString& name, CATDlgStyle style)
    : CATCommand(father, name), _father(father), _style(style) {
  init("CATDialog", false);
}

CATDialog::CATDialog(CATDialog* father, const CATString& name, CATDlgStyle style, const char* windowClass,
                     bool topLevel)
    : CATCommand(father, name), _father(father), _style(style) {
  init(windowClass, topLevel);
}

// Shared by both constructors. The father must already have its window, since that window becomes
// the parent or the owner of this one.
void CATDialog::init(const char* windowClass, bool topLevel) {
  // Tasks posted to the loop hold a copy of this flag; the destructor sets it to false, so a task
  // that runs later knows not to touch the dialog.
  _here = std::make_shared<bool>(true);
  if (_father) _father->_children.push_back(this);
  win::desktop::WindowSpec spec;
  spec.className = windowClass;
  HWND fatherWindow = _father ? _father->GetWindowHandle() : nullptr;
  // A top-level window is owned by the father's window and starts hidden; any other is a child
  // window inside it and starts visible.
  if (topLevel) {
    spec.owner = fatherWindow;
    spec.style = 0;
  } else {
    spec.parent = fatherWindow;
    spec.style = WS_VISIBLE;
  }
  // Must agree with the WS_VISIBLE choice above, because SetVisibility compares with _visible and
  // does nothing when they are equal.
  _visible = !topLevel;
  _window = win::desktop::createWindow(spec);
  // The host's windows belong to the program's module.
  SetWindowLongPtrW(_window, GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(GetModuleHandleW(nullptr)));
  catdialog::impl::liveDialogs().push_back(this);
}

// Children go first, while this window still exists; each child's destructor takes it out of
// _children, which is what ends the loop.
CATDialog::~CATDialog() {
  *_here = false;
  std::vector<CATDialog*>& live = catdialog::impl::liveDialogs();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // Each dying child would otherwise ask this dialog to place its remaining siblings.
  _layingOut = true;  // no layout of what is going
  while (!_children.empty()) delete _children.back();
  // This dialog leaves the list before the father lays out, so the father does not place a
  // half-destroyed child. The window is still alive here, as placedByFather needs it.
  if (_father) {
    auto& siblings = _father->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    if (placedByFather()) _father->layOut();
  }
  if (_window) DestroyWindow(_window);
  if (_visibility) _visibility->Release();
}

// Index 0 is the dialog's own catalogue and higher ones those of its bases. An override answers
// for 0 and passes index - 1 down; the empty name ends the chain.
CATString CATDialog::GetResourceFilename(int index) {
  return index <= 0 ? CATString("CATDialog") : CATString();
}

CATNotification* CATDialog::GetVisibilityNotification() {
  if (!_visibility) _visibility = new CATDlgVisibilityNotification;
  return _visibility;
}

// Null once the native window is gone, even if the dialog object lives on.
HWND CATDialog::GetWindowHandle() const { return IsWindow(_window) ? _window : nullptr; }

namespace {

POINT screenOrigin(HWND window) {
  RECT r;
  if (window && window != GetDesktopWindow() && GetWindowRect(window, &r)) return POINT{r.left, r.top};
  return POINT{0, 0};
}

}  // namespace

// Screen position of the origin that flag selects: the screen's corner for a nonzero flag or a
// dialog without father, else the corner of the father's window rectangle (not of its client
// area).
POINT CATDialog::originFor(int flag) const {
  if (flag || !_father) return POINT{0, 0};
  return screenOrigin(_father->GetWindowHandle());
}

bool CATDialog::placedByFather() const {
  // Only a child window: a top-level window owned by its father is free.
  return _father && _visible && (_attachment || _gridded) &&
         GetAncestor(_window, GA_PARENT) == _father->_window;
}

// Gives the rectangle as it is on screen now, which for a child in a layout can differ from the
// one asked for. All zeros when the window is gone.
void CATDialog::GetRectDimensionsEx(DRECT* rect, int flag) const {
  if (!rect) return;
  RECT r;
  if (!GetWindowRect(_window, &r)) {
    *rect = DRECT{0, 0, 0, 0};
    return;
  }
  POINT o = originFor(flag);
  *rect = DRECT{r.left - o.x, r.top - o.y, r.right - r.left, r.bottom - r.top};
}

// Goes through screen coordinates. With the father at (100, 50), flag 0 and a position of (10,
// 20), the screen point is (110, 70); a child window stores (10, 20) in _asked, a top-level window
// (110, 70).
void CATDialog::SetRectDimensionsEx(const DRECT& rect, int flag) {
  if (!IsWindow(_window)) return;
  POINT o = originFor(flag);
  // The native rectangle is relative to the parent window (the screen for a top-level window).
  POINT native = screenOrigin(GetAncestor(_window, GA_PARENT));
  // Kept even when the father decides the place: layOut reads the asked size for the tracks and
  // for sides that do not stretch.
  _asked = DRECT{o.x + rect.x - native.x, o.y + rect.y - native.y, rect.dx, rect.dy};
  if (placedByFather())
    _father->layOut();
  else
    place(_asked.x, _asked.y, _asked.dx, _asked.dy);
}

// The size is the same under either flag, so only the position is read by flag. The current size
// becomes the asked one.
void CATDialog::SetRectPositionEx(const DPOS& position, int flag) {
  DRECT r;
  GetRectDimensionsEx(&r, 1);
  SetRectDimensionsEx(DRECT{position.x, position.y, r.dx, r.dy}, flag);
}

void CATDialog::Refresh() { UpdateWindow(_window); }

void CATDialog::place(int x, int y, int dx, int dy) {
  RECT r = win::desktop::windowRect(_window);
  // An unchanged rectangle stops here, which keeps repeated layouts from moving windows and
  // running OnSizeChanged for nothing.
  if (r.left == x && r.top == y && r.right - r.left == dx && r.bottom - r.top == dy) return;
  bool resized = r.right - r.left != dx || r.bottom - r.top != dy;
  MoveWindow(_window, x, y, dx, dy, TRUE);
  // A mere move leaves the children where they are relative to this window. After a resize they
  // are placed first, so OnSizeChanged finds them in their new rectangles.
  if (!resized) return;
  layOut();
  OnSizeChanged();
}

void CATDialog::SetVisibility(CATULong visibility) {
  if (visibility != CATDlgShow && visibility != CATDlgHide) return;
  bool show = visibility == CATDlgShow;
  if (show == _visible) return;
  // Taken before _visible changes, since placedByFather depends on it: a child being hidden was
  // placed before, one being shown is placed after, and both need the father's layout redone.
  bool wasPlaced = placedByFather();
  _visible = show;
  ShowWindow(_window, show ? SW_SHOW : SW_HIDE);
  if (_father && (wasPlaced || placedByFather())) _father->layOut();
  // Nothing is posted unless someone has already asked for the notification object. The task
  // checks the flag first, as the dialog may be deleted before the loop runs.
  if (_visibility) {
    std::shared_ptr<bool> here = _here;
    catloop::post([this, here] {
      if (*here) SendNotification(this, _visibility);
    });
  }
}

void CATDialog::SetSensitivity(CATULong sensitivity) {
  if (sensitivity == CATDlgEnable || sensitivity == CATDlgDisable) _sensitive = sensitivity == CATDlgEnable;
}

void CATDialog::SetTitle(const CATUnicodeString& title) {
  _title = title;
  _titled = true;
}

// A title set by SetTitle wins, even an empty one. Otherwise the text comes from the catalogue of
// the nearest enclosing CATDlgWindow: key "Title" for that window itself, "Name.Title" for a
// dialog called Name inside it.
CATUnicodeString CATDialog::GetTitle() const {
  if (_titled) return _title;
  // The window the dialog belongs to names the catalogue of its texts.
  CATDialog* window = const_cast<CATDialog*>(this);
  while (window && !dynamic_cast<CATDlgWindow*>(window)) window = window->_father;
  if (!window) return CATUnicodeString();
  const CATString catalog = window->GetResourceFilename(0);
  if (catalog.IsNull()) return CATUnicodeString();
  const std::string key = window == this ? std::string("Title") : GetName().str() + ".Title";
  return CATMsgCatalog::BuildMessage(catalog, key.c_str());
}

// ---- Layout ----

namespace {

// Grows the list with zeros up to index; flagOf reads any index outside the list as 0, so unset
// tracks are not resizable.
void setFlag(std::vector<int>& flags, int index, int value) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= flags.size()) flags.resize(static_cast<size_t>(index) + 1, 0);
  flags[static_cast<size_t>(index)] = value ? 1 : 0;
}

int flagOf(const std::vector<int>& flags, int index) {
  return index >= 0 && static_cast<size_t>(index) < flags.size() ? flags[static_cast<size_t>(index)] : 0;
}

// Sizes of the tracks (rows or columns): the largest asked by a child of one
// track, the room left shared by the resizable tracks. Returns the offsets (n + 1).
std::vector<int> tracks(const std::vector<int>& natural, const std::vector<int>& resizable, int room) {
  std::vector<int> size = natural;
  int used = 0;
  for (int s : size) used += s;
  std::vector<size_t> growing;
  for (size_t i = 0; i < size.size(); ++i)
    if (flagOf(resizable, static_cast<int>(i))) growing.push_back(i);
  // For sizes 20, 30, 10 with tracks 0 and 2 resizable and a room of 101, extra is 41 and share
  // 20. Track 0 becomes 40 and track 2 becomes 31, taking the odd unit, so the offsets are 0, 40,
  // 70, 101. When the room is too small nothing shrinks.
  int extra = room - used;
  if (extra > 0 && !growing.empty()) {
    int share = extra / static_cast<int>(growing.size());
    for (size_t g : growing) size[g] += share;
    size[growing.back()] += extra - share * static_cast<int>(growing.size());
  }
  std::vector<int> offsets(size.size() + 1, 0);
  for (size_t i = 0; i < size.size(); ++i) offsets[i + 1] = offsets[i] + size[i];
  return offsets;
}

// One axis of a child in its cell [start, end).
void justify(int start, int end, int asked, bool low, bool high, bool constant, int& pos, int& length) {
  // In a cell [10, 110) with 40 asked: both sides give position 10 and length 100, the high side
  // alone 70 and 40, anything else 10 and 40. constant turns off the stretching.
  if (low && high && !constant) {
    pos = start;
    length = end - start;
  } else if (high && !low) {
    length = asked;
    pos = end - asked;
  } else {
    length = asked;
    pos = start;
  }
}

}  // namespace

void CATDialog::SetGridRowResizable(int row, int resizable) {
  setFlag(_resizableRows, row, resizable);
  layOut();
}

void CATDialog::SetGridColumnResizable(int column, int resizable) {
  setFlag(_resizableColumns, column, resizable);
  layOut();
}

int CATDialog::IsGridRowResizable(int row) const { return flagOf(_resizableRows, row); }

int CATDialog::IsGridColumnResizable(int column) const { return flagOf(_resizableColumns, column); }

void CATDialog::SetAttachment(CATDialog* child, int sides) {
  if (!child || child->_father != this) return;
  // A nonzero attachment takes precedence over grid constraints in layOut; 0 hands the child back
  // to its grid cell if it has one.
  child->_attachment = sides & CATDlgAttach4Sides;
  layOut();
}

int CATDialog::GetAttachment(const CATDialog* child) const {
  return child && child->_father == this ? child->_attachment : 0;
}

void CATDialog::SetGridConstraints(int row, int column, int rows, int columns, CATULong justification) {
  SetGridConstraints(CATDlgGridConstraints{row, column, rows, columns, justification});
}

void CATDialog::SetGridConstraints(const CATDlgGridConstraints& constraints) {
  _grid = constraints;
  _gridded = true;
  if (_father) _father->layOut();
}

CATDlgGridConstraints CATDialog::GetGridConstraints() const {
  return _gridded ? _grid : CATDlgGridConstraints{0, 0, 0, 0, 0};
}

void CATDialog::layOut() {
  // Placing a child can run code that asks for this layout again; the flag turns such a nested
  // call into nothing.
  if (_layingOut || !IsWindow(_window)) return;
  _layingOut = true;
  RECT client{0, 0, 0, 0};
  GetClientRect(_window, &client);
  const int width = client.right, height = client.bottom;

  // First pass: find how many tracks the gridded children need and the natural size of each.
  std::vector<int> rowSizes, columnSizes;
  for (CATDialog* c : _children) {
    if (!c->placedByFather() || c->_attachment) continue;
    const CATDlgGridConstraints& g = c->_grid;
    // A span below 1 counts as 1. A child at row 1 spanning 2 rows has lastRow 2, so at least
    // three rows exist.
    int lastRow = g.row + std::max(1, g.rows) - 1, lastColumn = g.column + std::max(1, g.columns) - 1;
    if (g.row < 0 || g.column < 0) continue;
    if (rowSizes.size() <= static_cast<size_t>(lastRow)) rowSizes.resize(static_cast<size_t>(lastRow) + 1, 0);
    if (columnSizes.size() <= static_cast<size_t>(lastColumn))
      columnSizes.resize(static_cast<size_t>(lastColumn) + 1, 0);
    // A child over several rows creates them but does not enlarge them, since its height belongs
    // to no single row.
    if (std::max(1, g.rows) == 1) rowSizes[g.row] = std::max(rowSizes[g.row], c->_asked.dy);
    if (std::max(1, g.columns) == 1) columnSizes[g.column] = std::max(columnSizes[g.column], c->_asked.dx);
  }
  std::vector<int> rowAt = tracks(rowSizes, _resizableRows, height);
  std::vector<int> columnAt = tracks(columnSizes, _resizableColumns, width);

  // Children placed below may change this very list (a size change runs code).
  std::vector<CATDialog*> children = _children;
  for (CATDialog* c : children) {
    // The copy may hold a child that has since been deleted, so membership is checked before the
    // pointer is used; one hidden meanwhile is skipped too.
    if (std::find(_children.begin(), _children.end(), c) == _children.end() || !c->placedByFather()) continue;
    int x, y, dx, dy;
    if (c->_attachment) {
      const int a = c->_attachment;
      justify(0, width, c->_asked.dx, a & CATDlgAttachLeft, a & CATDlgAttachRight, false, x, dx);
      justify(0, height, c->_asked.dy, a & CATDlgAttachTop, a & CATDlgAttachBottom, false, y, dy);
      // With neither side attached on an axis, justify would put the child at 0; the asked
      // position is kept instead.
      if (!(a & (CATDlgAttachLeft | CATDlgAttachRight))) x = c->_asked.x;
      if (!(a & (CATDlgAttachTop | CATDlgAttachBottom))) y = c->_asked.y;
    } else {
      const CATDlgGridConstraints& g = c->_grid;
      if (g.row < 0 || g.column < 0) continue;
      // r1 and c1 are one past the last track. The offsets have one entry more than the tracks, so
      // they are valid indexes even for a child in the last track.
      const int r0 = g.row, r1 = g.row + std::max(1, g.rows);
      const int c0 = g.column, c1 = g.column + std::max(1, g.columns);
      const CATULong j = g.justification;
      justify(columnAt[static_cast<size_t>(c0)], columnAt[static_cast<size_t>(c1)], c->_asked.dx,
              j & CATGRID_LEFT, j & CATGRID_RIGHT, j & CATGRID_CST_WIDTH, x, dx);
      justify(rowAt[static_cast<size_t>(r0)], rowAt[static_cast<size_t>(r1)], c->_asked.dy, j & CATGRID_TOP,
              j & CATGRID_BOTTOM, j & CATGRID_CST_HEIGHT, y, dy);
    }
    c->place(x, y, std::max(0, dx), std::max(0, dy));
  }
  _layingOut = false;
}
