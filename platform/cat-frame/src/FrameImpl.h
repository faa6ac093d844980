// The application frame's state while a host runs: the layout, the host's
// command headers and the workshop shown.
#pragma once

#include <string>
#include <vector>

#include "CATCommandHeader.h"
#include "CATDlgDocument.h"
#include "CATFrameStandIn.h"
#include "CATFrmLayout.h"

class CATDocument;
class CATPathElement;

struct CATFrameAccess {
  static CATFrmLayout* newLayout() { return new CATFrmLayout; }
  static void add(CATFrmLayout* l, CATFrmWindow* w) { l->add(w); }
  static void remove(CATFrmLayout* l, CATFrmWindow* w) { l->remove(w); }
  // Without events: a window destroyed some other way than DeleteWindow.
  static void forget(CATFrmLayout* l, CATFrmWindow* w);
  static CATFrmWindow* lastActiveOf(CATFrmLayout* l, CATFrmEditor* e) { return l->lastActiveOf(e); }
};

namespace catframe {
namespace impl {

struct FrameState {
  CATFrmLayout* layout = nullptr;  // owned; null without a frame
  std::vector<CATCommandHeader*> hostHeaders;
  Workshop shown;
  std::vector<std::string> history;
  std::vector<GraphCentring> centrings;
  int undoRedoEmptyings = 0;
  int cascade = 0;
  std::vector<HeaderStart> headerStarts;
  // While the host asks an add-in for its commands: where the headers made go.
  std::vector<CATCommandHeader*>* collecting = nullptr;
  // The headers made while contextual menus were built: the host's until it ends.
  std::vector<CATCommandHeader*> menuHeaders;
};

FrameState& frame();

// The host starts and ends its frame's side (the main window is null without a frame).
void startFrame(CATDlgDocument* mainWindow, const std::vector<std::string>& headers);
void endFrame();

// The editors answer the catalog browser's factory; the browsers made close
// with the frame (CatalogBrowser.cpp).
void registerCatalogBrowserFactory();
void endCatalogBrowsers();

// The Properties dialog open goes, the refused frameworks are forgotten (PropertiesDialog.cpp).
void endProperties();

// Shows the workshop of the current editor's UI-active object.
void refreshWorkshop();

// A header made while an add-in makes its commands becomes the host's.
void collectHeader(CATCommandHeader* header);
// A header was started: how it went ("started", "library not installed",
// "class unknown", "no command").
void recordStart(CATCommandHeader* header, const char* outcome);

// A window opened on a product document: the root product is asked for its
// workbench (CATIAfrActivateWorkbench), which makes the extension that answers.
void activateWorkbench(CATDocument* document);

// The user's selection reaches the other-document agents.
void userSelected(const std::vector<CATPathElement*>& paths);

}  // namespace impl
}  // namespace catframe
