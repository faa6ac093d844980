/*
 * Finds a dialog by name in a dialog tree and matches it to a browser page through the page's
 * parent window.
 */
#include "RQ3BrowserPages.h"

#include "CATDialog.h"
#include "WinUser.h"

namespace rq3test {

CATDialog* BrowserPages::find(CATDialog* root, const std::string& name) {
  if (!root) return nullptr;
  if (name == root->GetName().CastToCharPtr()) return root;
  for (CATDialog* child : root->GetChildren())
    if (CATDialog* d = find(child, name)) return d;
  return nullptr;
}

webview::Browser BrowserPages::pageOf(CATDialog* component) {
  webview::Browser found;
  if (!component) return found;
  // No break on a match: with several open pages under one window, the last in the list wins.
  for (const webview::Browser& b : webview::browsers())
    if (!b.closed() && GetParent(b.parentWindow()) == component->GetWindowHandle()) found = b;
  return found;
}

}  // namespace rq3test
