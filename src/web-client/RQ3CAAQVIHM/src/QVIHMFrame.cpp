/*
 * Keeps a toolbar browser above a stack of tab browsers and switches which tab is visible. build
 * makes the toolbar, then the tab area, then the tabs, because the tabs are children of that area.
 * The token map is the shared state through which showing, closing and message posting find a
 * page, while _p_visible_tab follows the page on display and has to be replaced or cleared before
 * that browser goes. Pages made by build are navigated from a creation callback, and _pending
 * holds their addresses until it runs.
 */
#include "QVIHMFrame.h"

#include <algorithm>
#include <string>

#include "CATNotification.h"
#include "EdgeBrowserWindow.h"
#include "QVDebugLogFile.h"
#include "SOCKDebugLogFile.h"
#include "TYPMapCATUnicodeStringPVoid.h"

CATImplementClass(QVIHMFrame, Implementation, CATDlgFrame, CATNull);

namespace {

const char kContext[] = "QVIHMFrame::";
const char kFrameName[] = "MyQVIHMFrame";
const char kMapName[] = "QVHostedTabsMap";
const char kEntryClass[] = "EdgeBrowserWindow";
const char kToolbarName[] = "QVFrameToolbar";
const char kTabPrefix[] = "QVFrameTabContent_";
const char kTabAreaName[] = "ActiveTabContentFrame";
const char kTargetTabs[] = "QVHosted";
const char kTargetToolbar[] = "QVHostedToolbar";
const char kSeparator[] = "::";
const CATDlgStyle kFrameStyle = 0x80001;
const CATDlgStyle kTabAreaStyle = 0x80000;
const int kToolbarWidth = 580;
const int kToolbarHeight = 64;

QVDebugLogFile* log() { return QVDebugLogFile::getInstance(); }

// A token is a credential: the log shows it masked, in a browser's name too.
std::string maskedToken(const CATUnicodeString& token) {
  return SOCKDebugLogFile::maskValue(token.CastToCharPtr());
}

const char* nameOf(const CATCommand* command) { return command ? command->GetName().CastToCharPtr() : ""; }

const char* classOf(const CATBaseUnknown* object) {
  return object ? object->GetMetaObject()->GetClassName() : "";
}

}  // namespace

// The map exists from construction, but the tab area waits for build; until then createTab returns
// E_FAIL, since a tab needs the area as its parent.
QVIHMFrame::QVIHMFrame(CATDialog* parent)
    : CATDlgFrame(parent, kFrameName, kFrameStyle),
      _p_toolbar(nullptr),
      _p_visible_tab(nullptr),
      _p_tabs_map(new TYPMapCATUnicodeStringPVoid(kMapName)),
      _p_tab_content_frm(nullptr) {
  SetFather(parent);
  CATDialog* father = GetFather();
  CATDialog* grandFather = father ? father->GetFather() : nullptr;
  log()->writeMsg("%s %s %p, father %s %p, grand father %s %p", kContext, nameOf(this),
                  static_cast<void*>(this), nameOf(father), static_cast<void*>(father), nameOf(grandFather),
                  static_cast<void*>(grandFather));
}

QVIHMFrame::~QVIHMFrame() {
  for (PendingNavigation* p : _pending) delete p;
  _pending.clear();
  _p_toolbar = nullptr;
  _p_visible_tab = nullptr;
  _p_tab_content_frm = nullptr;
  if (_p_tabs_map) _p_tabs_map->Release();
  _p_tabs_map = nullptr;
}

void QVIHMFrame::logBrowser(EdgeBrowserWindow* browser, const CATUnicodeString& loggedName) {
  CATDialog* father = browser->GetFather();
  CATDialog* grandFather = father ? father->GetFather() : nullptr;
  log()->writeMsg("WebBrowserWindow <%s> %s %p", classOf(browser), loggedName.CastToCharPtr(),
                  static_cast<void*>(browser));
  log()->writeMsg("\tparent <%s> %s, grand parent <%s> %s", classOf(father), nameOf(father),
                  classOf(grandFather), nameOf(grandFather));
}

void QVIHMFrame::build(const CATUnicodeString& toolbarAddress, const CATUnicodeString& addressBase,
                       const CATUnicodeString& tokenPrefix, const CATUnicodeString& activeToken,
                       const CATListValCATUnicodeString& tokens, HWND handle) {
  // Row 0 holds the toolbar at a fixed height, so extra height goes to the tab area in row 1; the
  // single column takes extra width.
  SetGridRowResizable(0, 0);
  SetGridRowResizable(1, 1);
  SetGridColumnResizable(0, 1);

  // A repeated build keeps the existing toolbar and tab area and just adds tabs for tokens that
  // have none.
  if (_p_toolbar) {
    log()->writeMsg("error toolbar already exists %p", static_cast<void*>(_p_toolbar));
  } else {
    log()->writeMsg("Create toolbar");
    _p_toolbar = new EdgeBrowserWindow(this, kToolbarName, handle, 0);
    logBrowser(_p_toolbar, kToolbarName);
    _p_toolbar->setUrl(toolbarAddress);
    _p_toolbar->build();
    _p_toolbar->SetRectDimensionsEx(DRECT{0, 0, kToolbarWidth, kToolbarHeight}, 0);
    // CATGRID_CST_HEIGHT goes with the fixed row 0: the toolbar follows the width of the window
    // but keeps its 64 units of height.
    _p_toolbar->SetGridConstraints(0, 0, 1, 1, CATGRID_4SIDES | CATGRID_CST_HEIGHT);
    navigateWhenCreated(_p_toolbar, toolbarAddress);
  }

  if (_p_tab_content_frm) {
    log()->writeMsg("error _p_tab_content_frm already exists");
  } else {
    log()->writeMsg("Create QV hosted tab content");
    _p_tab_content_frm = new CATDlgFrame(this, kTabAreaName, kTabAreaStyle);
    _p_tab_content_frm->SetGridConstraints(1, 0, 1, 1, CATGRID_4SIDES);
    _p_tab_content_frm->SetVisibility(CATDlgShow);
  }

  // The token list counts from 1, so tokens[1] below is the first token.
  for (int i = 1; i <= tokens.Size(); ++i) {
    const CATUnicodeString& token = tokens[i];
    // A second tab of the same token could never be reached again.
    if (findTab(token)) {
      log()->writeMsg("%s build : tab %s exists already", kContext, maskedToken(token).c_str());
      continue;
    }
    // Plain concatenation with no separator added: base "b/", prefix "t=" and token "A1" give
    // "b/t=A1".
    const CATUnicodeString address = addressBase + tokenPrefix + token;
    EdgeBrowserWindow* tab = newTab(handle, address, token);
    _p_tabs_map->insert(token, tab, kEntryClass);
    navigateWhenCreated(tab, address);
  }

  if (tokens.Size() > 0) {
    // An active token that has no tab is not replaced by the first one: findTab returns null and
    // the visible tab stays as it was.
    const CATUnicodeString shown = activeToken.IsNull() ? tokens[1] : activeToken;
    if (EdgeBrowserWindow* tab = findTab(shown)) showTab(tab);
  }

  const CATDlgGridConstraints grid = GetGridConstraints();
  log()->writeMsg("grid_constraint %d %d %d %d %d ", grid.row, grid.column, grid.rows, grid.columns,
                  static_cast<int>(grid.justification));
}

// Needs the tab area to exist. The page comes back hidden and known to nobody, so the caller has
// to put it in the map before findTab, showing or closing can reach it.
EdgeBrowserWindow* QVIHMFrame::newTab(HWND handle, const CATUnicodeString& address,
                                      const CATUnicodeString& token) {
  const CATUnicodeString name = CATUnicodeString(kTabPrefix) + token;
  // The browser's real name contains the full token, which is why logBrowser is handed a
  // separately built, masked name.
  auto* tab = new EdgeBrowserWindow(_p_tab_content_frm, name.CastToCharPtr(), handle, 0);
  logBrowser(tab, CATUnicodeString(kTabPrefix) + maskedToken(token).c_str());
  tab->setUrl(address);
  tab->build();
  tab->SetVisibility(CATDlgHide);
  return tab;
}

// One record serves both as the callback's data and as an entry of _pending, which owns it. It is
// freed by whichever comes first: the creation callback, dropPendingNavigation or the destructor.
void QVIHMFrame::navigateWhenCreated(EdgeBrowserWindow* browser, const CATUnicodeString& address) {
  auto* pending = new PendingNavigation{browser, address, 0};
  _pending.push_back(pending);
  pending->subscription =
      AddAnalyseNotificationCB(browser, browser->GetWindowsCreateNotification(),
                               (CATCommandMethod)&QVIHMFrame::OnWebBrowserCreateNotification, pending);
}

void QVIHMFrame::OnWebBrowserCreateNotification(CATCommand* sender, CATNotification*, void* data) {
  log()->writeMsg("%s", (std::string(kContext) + "OnWebBrowserCreateNotification").c_str());
  auto* pending = static_cast<PendingNavigation*>(data);
  // The pointer is looked up by value before it is dereferenced, so a record that has already left
  // the list is ignored.
  auto it = std::find(_pending.begin(), _pending.end(), pending);
  if (it == _pending.end()) return;
  _pending.erase(it);
  // Unsubscribing before navigating makes this a one-time step: a later creation notification does
  // not load the address again.
  RemoveAnalyseNotificationCB(pending->subscription);
  if (sender == pending->browser) pending->browser->navigate(pending->address);
  delete pending;
}

// Called before a tab is destroyed: a tab closed before its native window exists still has a
// record holding its pointer and a live subscription.
void QVIHMFrame::dropPendingNavigation(EdgeBrowserWindow* browser) {
  for (auto it = _pending.begin(); it != _pending.end();) {
    if ((*it)->browser != browser) {
      ++it;
      continue;
    }
    RemoveAnalyseNotificationCB((*it)->subscription);
    delete *it;
    // erase returns the following element, so the iterator advances by itself here and by ++ in
    // the other branch.
    it = _pending.erase(it);
  }
}

EdgeBrowserWindow* QVIHMFrame::findTab(const CATUnicodeString& token) const {
  if (!_p_tabs_map) return nullptr;
  // The map stores untyped pointers; the cast relies on entries being inserted with this same
  // class tag.
  return static_cast<EdgeBrowserWindow*>(_p_tabs_map->find(token, kEntryClass));
}

void QVIHMFrame::showTab(EdgeBrowserWindow* tab) {
  // The old page is hidden and detached first, because both pages are attached to the four sides
  // of the same area. This order keeps at most one tab visible and attached.
  if (_p_visible_tab) {
    _p_visible_tab->SetVisibility(CATDlgHide);
    _p_tab_content_frm->ResetAttachment(_p_visible_tab);
  }
  _p_tab_content_frm->Attach4Sides(tab);
  tab->SetVisibility(CATDlgShow);
  _p_visible_tab = tab;
}

long QVIHMFrame::activateTab(const CATUnicodeString& token) {
  EdgeBrowserWindow* tab = findTab(token);
  if (!tab) return E_FAIL;
  // 1 is not a failure code: FAILED(1) is false, so callers can tell "already shown" from both 0
  // and E_FAIL.
  if (tab == _p_visible_tab) return 1;
  showTab(tab);
  return 0;
}

long QVIHMFrame::createTab(HWND handle, const CATUnicodeString& addressBase,
                           const CATUnicodeString& tokenPrefix, const CATUnicodeString& token,
                           unsigned char activate) {
  if (_p_tabs_map->find(token, CATUnicodeString()) || !_p_tab_content_frm) return E_FAIL;
  EdgeBrowserWindow* tab = newTab(handle, addressBase + tokenPrefix + token, token);
  if (!_p_tabs_map->insert(token, tab, kEntryClass)) {
    // The map refuses keys that differ only in case and hash alike: no tab then.
    tab->RequestDelayedDestruction();
    return E_FAIL;
  }
  // The result is dropped: once the tab is in the map, creation counts as successful.
  if (activate) activateTab(token);
  return 0;
}

long QVIHMFrame::closeTab(const CATUnicodeString& token, const CATUnicodeString& nextToken,
                          unsigned char& last) {
  last = 0;
  long rc = 0;
  // The next tab is shown before the old one goes, so the area need not be empty in between. With
  // A visible, closeTab(A, B) shows B, then removes A, which is no longer the visible tab, and
  // returns 0. An unknown next token gives E_FAIL, yet the closing below still goes ahead.
  if (!nextToken.IsNull()) rc = activateTab(nextToken);
  EdgeBrowserWindow* tab = findTab(token);
  if (!tab) return rc;
  // Tested after the lookup, so the single entry must be this token's tab; an unknown token leaves
  // last at 0.
  if (_p_tabs_map->size() == 1) {
    last = 1;
    return rc;
  }
  // Out of the map first, so that no lookup can return a browser that is about to be destroyed.
  _p_tabs_map->erase(token);
  dropPendingNavigation(tab);
  if (tab == _p_visible_tab) {
    tab->SetVisibility(CATDlgHide);
    _p_tab_content_frm->ResetAttachment(tab);
    // Reached when no other tab took over. Without the reset, the next showTab would hide and
    // detach a destroyed browser.
    _p_visible_tab = nullptr;
  }
  tab->RequestDelayedDestruction();
  return rc;
}

void QVIHMFrame::sendJsonMessage(const CATUnicodeString& target, const CATUnicodeString& text) {
  if (target == kTargetTabs) {
    // This asks for some visible tab, not for the addressed one: the message may go to a hidden
    // page.
    if (!_p_visible_tab) return;
    const int at = text.SearchSubString(kSeparator);
    // Drops text without a separator as well as text that starts with one, where the token would
    // be empty.
    if (at <= 0) return;
    const CATUnicodeString token = text.SubString(0, at);
    // Skips the two characters of the separator: for "A1::{}" at is 2, the token is "A1", start is
    // 4 and the JSON is "{}".
    const int start = at + 2;
    const CATUnicodeString json = text.SubString(start, text.GetLengthInChar() - start);
    if (EdgeBrowserWindow* tab = findTab(token)) tab->sendJsonMessage(json);
    return;
  }
  if (target == kTargetToolbar) {
    if (_p_toolbar) _p_toolbar->sendJsonMessage(text);
  }
}

long QVIHMFrame::setAreDefaultContextMenusEnabled(unsigned char enabled) {
  long rc = 0;
  for (TYPMapCATUnicodeStringPVoidIterator it = _p_tabs_map->beginIterator(); !it.end(); it.next()) {
    auto* tab = static_cast<EdgeBrowserWindow*>(it.getObject());
    // A failure is remembered but does not end the loop, so the remaining tabs still get the
    // setting; with no tabs the result is 0.
    if (!tab || FAILED(tab->setAreDefaultContextMenusEnabled(enabled))) rc = E_FAIL;
  }
  return rc;
}

long QVIHMFrame::openToolbarDevToolsWindow() {
  if (!_p_toolbar) return E_FAIL;
  return _p_toolbar->openDevToolsWindow();
}
