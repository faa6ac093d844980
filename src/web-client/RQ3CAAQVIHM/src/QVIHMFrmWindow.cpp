/*
 * Hosts the tab frame inside a window of the host application and carries the window's geometry
 * from one session to the next. build applies the saved rectangle or maximised state, creates the
 * frame and then subscribes to the window's own notifications. Those handlers keep _maximized,
 * _minimized and the rectangle from before minimising up to date, and the destructor decides from
 * them what to save. The tab and message methods pass straight through to the frame, so they have
 * an effect only after build.
 */
#include "QVIHMFrmWindow.h"

#include <algorithm>
#include <string>

#include "APIDialog.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "QVCATSetting.h"
#include "QVDebugLogFile.h"
#include "QVIHMFrame.h"

CATImplementClass(QVIHMFrmWindow, Implementation, CATFrmWindow, CATNull);

const char QVIHMFrmWindow::_CteCLASS_NAME[] = "QVIHMFrmWindow::";

namespace {

const char kTitle[] = "Quill View";
const char kIcon[] = "I_20000_Mav2QVIcon";
const int kDefaultX = -1;
const int kDefaultY = -1;
const int kDefaultWidth = 760;
const int kDefaultHeight = 650;
const int kMinimumSize = 580;

QVDebugLogFile* log() { return QVDebugLogFile::getInstance(); }

std::string context(const char* operation) { return std::string(QVIHMFrmWindow::_CteCLASS_NAME) + operation; }

}  // namespace

QVIHMFrmWindow::QVIHMFrmWindow(const CATString& name, CATFrmEditor* editor)
    : CATFrmWindow(name, editor),
      _maximized(0),
      _minimized(0),
      _minimized_x(0),
      _minimized_y(0),
      _minimized_width(0),
      _minimized_height(0),
      _p_frame(nullptr),
      _p_settings(nullptr) {
  if (CATFrmEditor::GetCurrentEditor() != editor) CATFrmEditor::SetCurrentEditor(editor);
  _p_settings = new QVCATSetting;
}

QVIHMFrmWindow::~QVIHMFrmWindow() {
  DRECT rect{0, 0, 0, 0};
  // A minimised window no longer has its normal rectangle, so the copy taken by the minimise
  // handler is saved instead. For a maximised window the rectangle matters less, since build then
  // calls Maximize and does not apply it.
  if (_minimized && !_maximized) {
    log()->writeMsg("\tGet coords before minimize");
    rect = DRECT{_minimized_x, _minimized_y, _minimized_width, _minimized_height};
  } else {
    log()->writeMsg("\tGet current window coords");
    APIDialog::getRectDimensions(this, &rect, false);
  }
  // Height goes before width here, the reverse of DRECT: a rectangle at 100, 50 that is 760 wide
  // and 650 high is passed as (100, 50, 650, 760).
  if (_p_settings) _p_settings->setCATSetting(rect.x, rect.y, rect.dy, rect.dx, _maximized);
  delete _p_settings;
  _p_settings = nullptr;
  log()->writeMsg("\tafter setSetting (%d,%d) --- %dx%d, maximize %d", rect.x, rect.y, rect.dx, rect.dy,
                  static_cast<int>(_maximized));
  _p_frame = nullptr;
}

void QVIHMFrmWindow::build(const CATUnicodeString& toolbarAddress, const CATUnicodeString& addressBase,
                           const CATUnicodeString& tokenPrefix, const CATUnicodeString& activeToken,
                           const CATListValCATUnicodeString& tokens, HWND handle) {
  _maximized = 0;
  _minimized = 0;
  // These have to be set before the read, which leaves the value of a missing key alone; on a
  // first run all four defaults apply.
  int x = kDefaultX, y = kDefaultY, height = kDefaultHeight, width = kDefaultWidth;
  if (_p_settings) _p_settings->getCATSetting(x, y, height, width, _maximized);
  if (_maximized)
    Maximize();
  else
    APIDialog::setRectDimensions(this, DRECT{x, y, width, height}, false);

  SetBaseName(kTitle);
  SetIconName(kIcon);
  SetGridRowResizable(0, 1);
  SetGridColumnResizable(0, 1);

  CATDlgFrame* viewer = GetViewerFrame();
  // The frame is made as a child of the viewer frame and has to exist before it can be attached to
  // it.
  _p_frame = new QVIHMFrame(viewer);
  _p_frame->build(toolbarAddress, addressBase, tokenPrefix, activeToken, tokens, handle);
  viewer->Attach4Sides(_p_frame);
  _p_frame->SetGridConstraints(0, 0, 1, 1, CATGRID_4SIDES);

  // Subscribed last, so the sizing above runs before these handlers are in place. A saved 400 by
  // 300 is therefore applied as it is, and the minimum takes effect with the first size
  // notification handled.
  AddAnalyseNotificationCB(this, GetMaximizeNotification(),
                           (CATCommandMethod)&QVIHMFrmWindow::OnWebBrowserFwdMaximizeNotification, nullptr);
  AddAnalyseNotificationCB(this, GetMinimizeNotification(),
                           (CATCommandMethod)&QVIHMFrmWindow::OnWebBrowserFwdMinimizeNotification, nullptr);
  AddAnalyseNotificationCB(this, GetRestoreNotification(),
                           (CATCommandMethod)&QVIHMFrmWindow::OnWebBrowserFwdRestoreNotification, nullptr);
  AddAnalyseNotificationCB(this, GetMDICloseNotification(),
                           (CATCommandMethod)&QVIHMFrmWindow::OnWebBrowserFwdCloseNotification, nullptr);
  AddAnalyseNotificationCB(this, GetWindowSizeNotification(),
                           (CATCommandMethod)&QVIHMFrmWindow::OnWebBrowserFwdWindSizeNotification, nullptr);
}

long QVIHMFrmWindow::activateWindow() {
  SetVisibility(CATDlgShow);
  // Without a current layout the window is still made visible, and the result is 0 all the same.
  if (CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout()) layout->SetCurrentWindow(this);
  return 0;
}

long QVIHMFrmWindow::createTab(HWND handle, const CATUnicodeString& addressBase,
                               const CATUnicodeString& tokenPrefix, const CATUnicodeString& token,
                               unsigned char activate) {
  if (!_p_frame) return E_FAIL;
  return _p_frame->createTab(handle, addressBase, tokenPrefix, token, activate);
}

long QVIHMFrmWindow::activateTab(const CATUnicodeString& token) {
  if (!_p_frame) return E_FAIL;
  return _p_frame->activateTab(token);
}

long QVIHMFrmWindow::closeTab(const CATUnicodeString& token, const CATUnicodeString& nextToken,
                              unsigned char& last) {
  // Cleared before the frame check, so a caller that gets E_FAIL does not also see a leftover
  // request to close the window.
  last = 0;
  if (!_p_frame) return E_FAIL;
  return _p_frame->closeTab(token, nextToken, last);
}

void QVIHMFrmWindow::sendJsonMessage(const CATUnicodeString& target, const CATUnicodeString& text) {
  if (_p_frame) _p_frame->sendJsonMessage(target, text);
}

long QVIHMFrmWindow::setAreDefaultContextMenusEnabled(unsigned char enabled) {
  if (!_p_frame) return E_FAIL;
  return _p_frame->setAreDefaultContextMenusEnabled(enabled);
}

long QVIHMFrmWindow::openToolbarDevToolsWindow() {
  if (!_p_frame) return E_FAIL;
  return _p_frame->openToolbarDevToolsWindow();
}

CATFrmWindow* QVIHMFrmWindow::DuplicateWindow() {
  log()->writeMsg("%s", context("DuplicateWindow").c_str());
  return nullptr;
}

void QVIHMFrmWindow::DeleteWindow() {
  log()->writeMsg("%s Mandatory to call the parent destructor", context("DeleteWindow").c_str());
  CATFrmWindow::DeleteWindow();
}

void QVIHMFrmWindow::OnWebBrowserFwdMaximizeNotification(CATCommand*, CATNotification*, void*) {
  Maximize();
  _maximized = 1;
  // Clearing _minimized makes the destructor read the live rectangle again instead of the copied
  // one.
  _minimized = 0;
}

void QVIHMFrmWindow::OnWebBrowserFwdMinimizeNotification(CATCommand*, CATNotification*, void*) {
  DRECT rect{0, 0, 0, 0};
  // The rectangle has to be read before Minimize(), while the window still has its normal place
  // and size.
  APIDialog::getRectDimensions(this, &rect, false);
  _minimized_x = rect.x;
  _minimized_y = rect.y;
  _minimized_width = rect.dx;
  _minimized_height = rect.dy;
  // _maximized is left alone, so a window minimised from the maximised state and then destroyed is
  // saved as maximised.
  _minimized = 1;
  Minimize();
}

void QVIHMFrmWindow::OnWebBrowserFwdRestoreNotification(CATCommand*, CATNotification*, void*) {
  Restore();
  _maximized = 0;
  _minimized = 0;
}

// Logs and changes no state: the geometry is saved by the destructor, not on this notification.
void QVIHMFrmWindow::OnWebBrowserFwdCloseNotification(CATCommand*, CATNotification*, void*) {
  const std::string name = context("OnWebBrowserFwdCloseNotification");
  log()->writeMsg("Enter %s", name.c_str());
  log()->writeMsg("Exit %s", name.c_str());
}

void QVIHMFrmWindow::OnWebBrowserFwdWindSizeNotification(CATCommand*, CATNotification*, void*) {
  DRECT rect{0, 0, 0, 0};
  APIDialog::getRectDimensions(this, &rect, false);
  // Each side is raised on its own and the position is kept: 500 by 700 becomes 580 by 700. The
  // rectangle is set again even when nothing changed; clamping a clamped size gives the same size,
  // so a repeated notification settles on the same values.
  rect.dx = std::max(rect.dx, kMinimumSize);
  rect.dy = std::max(rect.dy, kMinimumSize);
  APIDialog::setRectDimensions(this, rect, false);
}
