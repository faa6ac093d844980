// The test's side of the application frame: opening windows as the user
// would, the user's actions on windows, and what the frame showed. The frame
// exists while a host with a frame runs (cathost::HostBuilder); removeHost()
// deletes its windows.
//
//   cathost::HostBuilder().build();
//   catmodel::SessionBuilder b(dir()); b.part("Bracket.CATPart"); b.build();
//   CATFrmWindow* w = catframe::openDocumentWindow(b.folder() + "/Bracket.CATPart");
//   catframe::userMaximizes(w);
#pragma once

#include <string>
#include <vector>

#include "CATCmdAccess.h"
#include "CATCmdWorkshop.h"
#include "CATDeskWindow.h"
#include "CATFrmEditor.h"
#include "CATFrmNavigGraphicWindow.h"
#include "CATFrmWindow.h"

class CATCommandHeader;
class CATDlgDialog;
class CATICatalogBrowser;
class CATPathElement;

namespace catframe {

// Opens the file through the session's interactive open (CATIIniInteractiveSession):
// the window its editor gets, current. Null when the file cannot be opened or
// there is no session or no frame.
CATFrmWindow* openDocumentWindow(const std::string& path);
// The file desk of the editor's document, as a window of that editor, current.
CATDeskWindow* openDeskWindow(CATFrmEditor* editor);

// The user's actions (see CATFrmWindow.h for what each one sends).
void userMaximizes(CATFrmWindow* window);
void userMinimizes(CATFrmWindow* window);
void userRestores(CATFrmWindow* window);
void userResizes(CATFrmWindow* window, int width, int height);
void userMoves(CATFrmWindow* window, int x, int y);
void userCloses(CATFrmWindow* window);
void userActivates(CATFrmWindow* window);

// The user moves the mouse to (x, y) on the screen, over the viewer: the
// cursor moves there and, when the viewer's feedback mode is on, the viewer
// tells what lies under the mouse (CATViewer.h): these paths, the nearest first
// (none: empty space), in this context (0 a plain move).
void userMovesMouse(CATViewer* viewer, int x, int y, const std::vector<CATPathElement*>& under,
                    int context = 0);
// The same over the specification tree of the window: the object's path
// becomes the only one of its editor's preselected set, and the tree's viewer
// tells one empty path.
void userMovesMouseOverTree(CATFrmNavigGraphicWindow* window, int x, int y, CATPathElement* object);
// The window's specification tree (CATNavigBox.h) as lines, one a node, depth
// first, indented by two blanks a level: its name, " [<icon>]" when it has an
// icon of its own, and " + <overlay file name> (<placement values>)" when an
// image lies over it.
std::vector<std::string> describeTree(CATFrmNavigGraphicWindow* window);
// The user activates a viewer of the window (a click in it): VIEWER_ACTIVATED
// on the layout's callback manager, with the viewer as publisher.
void userActivatesViewer(CATFrmWindow* window, CATViewer* viewer);

// The user's selection in the editor's window: the editor's current selection
// becomes these paths (counted by the set), and every active other-document
// agent takes those that fit its element types (CATOtherDocumentAgent.h).
void userSelects(CATFrmEditor* editor, const std::vector<CATPathElement*>& paths);
// The user clicks the object at the end of the first path with the right
// mouse button in the editor's window, these paths selected: they become the
// editor's selection (as userSelects), then the host builds the object's
// contextual menu: its own
// menu for it (an empty container "CATCtxMenu"), offered to the object's
// CATIContextualMenu when it answers one, then, for a product, handed to every
// CATICtxMenuProvider of the editor's document (CATIProviders.h) in order.
// The headers made meanwhile are the host's until it ends. The menu as
// describeAccess gives it; empty when there is none (or no frame).
std::vector<std::string> userOpensContextualMenu(CATFrmEditor* editor,
                                                 const std::vector<CATPathElement*>& selection);
// The user clicks the entry of a header: an available header is started
// (CATCommandHeader::StartCommand); false for an unknown or unavailable one.
bool userStarts(const std::string& headerId);

// ---- The Properties dialog (CATIEditProperties.h) ----
// The user opens the Properties of the editor's selection (its CSO): the
// host's dialog box "Properties", shown, a child of the main window, with a
// page for each editor that the editor manager's factories make
// (CATEditorFactory.h), in the order of their registration, that keeps objects
// of the selection: a frame named after the editor's class, titled with the
// editor's title, in which the editor builds its page, then shows the values.
// The user acts on it with catdialog:: (userClicksOK, userClicksApply,
// userClicksCancel, userClosesWindow). Null, nothing shown, for an empty
// selection, no page, or no frame. A dialog open before is cancelled first.
CATDlgDialog* userOpensProperties(CATFrmEditor* editor);
// The titles of the pages of the dialog open now, in order; empty when none is.
std::vector<std::string> propertiesPages();
// CATEditorFactory::IsAuthorized refuses the framework until the frame ends.
void refuseFramework(const std::string& framework);

// The layout's windows, in order.
std::vector<CATFrmWindow*> windows();

// ---- The catalog browser (CATICatalogBrowser.h) ----
// The catalog new browsers show at first (empty: none); until the frame ends.
void setDefaultCatalog(const std::string& path);
// The browser made last that is not closed (borrowed); null when none.
CATICatalogBrowser* catalogBrowser();
// How many browsers were made since the frame started.
int catalogBrowsersMade();
// The user's acts in the browser made last; false without one or, for the
// next three, for a file that is not a catalog or a name the current chapter
// does not describe (as a chapter, or as a component).
bool userOpensCatalog(const std::string& path);
bool userEntersChapter(const std::string& name);
bool userSelectsDescription(const std::string& name);
bool userClosesCatalogBrowser();
// What the browser made last shows, one line each: "catalog " and its path,
// "path " and the component path joined by "/", then each description of the
// current chapter, "  " its name, " (component)", " (chapter)" or
// " (keywords)", and " *" when selected. Empty without browser.
std::vector<std::string> describeCatalogBrowser();

// The workshop the frame shows: its name (empty for none), whether a factory
// made it (else it is the host's own, named after the document type), the
// default command started with it, and the workshop object a factory made.
struct Workshop {
  std::string name;
  bool fromFactory = false;
  std::string defaultCommand;
  CATCmdWorkshop* workshop = nullptr;
};
Workshop currentWorkshop();
// The names of the workshops shown, in order (each change of workshop).
std::vector<std::string> workshopsShown();

// The specification-tree centrings asked of CATCafCenterGraph, in order
// (mode "OnCSO" or "OnHSO"); cleared when the frame ends.
struct GraphCentring {
  CATFrmWindow* window = nullptr;
  std::string mode;
};
std::vector<GraphCentring> graphCentrings();

// How often the undo and redo stacks were emptied (CATAfrUndoRedo.h); 0 when the frame starts.
int undoRedoEmptyings();

// The starts of command headers, in order, since the host was built (kept
// after its end, whose hiding of the toolbars may start some, until the next
// build): the header's identifier, library and class, and the outcome:
// "started" (the command made), "library not installed" (the header's library
// is unknown to the host and no creation function of the class is
// registered), "class unknown" (the library has none for the class) or "no
// command" (the creation function made no command).
struct HeaderStart {
  std::string id;
  std::string library;
  std::string className;
  std::string outcome;
};
std::vector<HeaderStart> headerStarts();

// An access tree (CATCmdAccess.h) as lines, one a node, depth first, indented
// by two blanks a level: a container by its name (a menu bar as "menu bar "
// and its name, under its container, before the container's entries), a
// starter as its name, a blank and its header's identifier, a separator as its
// name and " (separator)".
std::vector<std::string> describeAccess(const CATCmdAccess* root);
// A header as one line: its identifier, library and class, and " (not shown)"
// when the host's lists of commands leave it out.
std::string describeHeader(const CATCommandHeader* header);

}  // namespace catframe
