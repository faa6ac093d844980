// What the web-client tests ask of the stand-in browser: the page a browser
// component of a window shows. A world derives from it beside its fixture, so
// that its tests call these by their short names.
#pragma once

#include <string>

#include "WebView2StandIn.h"

class CATDialog;

namespace rq3test {

struct BrowserPages {
  // A dialog of that name, the root or below it (depth first); null when none.
  static CATDialog* find(CATDialog* root, const std::string& name);
  // The page the component shows, the last opened that is not closed (not
  // valid when it has none).
  static webview::Browser pageOf(CATDialog* component);
  // The page the component of that name below the root shows.
  static webview::Browser page(CATDialog* root, const std::string& componentName) {
    return pageOf(find(root, componentName));
  }
};

}  // namespace rq3test
