// The frame's side of a running host: the layout, the windows editors get,
// the workshop shown, the host's headers, and the test's side (catframe::).
#include "CATAfrUndoRedo.h"
#include "CATApplicationFrame.h"
#include "CATCSO.h"
#include "CATCafCenterGraph.h"
#include "CATDictionary.h"
#include "CATDocument.h"
#include "CATExtIUIActivate.h"
#include "CATFrmNavigGraphicWindow.h"
#include "CATIGenericFactory.h"
#include "CATIUIActivate.h"
#include "CATIWorkshop.h"
#include "CATNavigBox.h"
#include "CATPSO.h"
#include "CATPathElement.h"
#include "CATSO.h"
#include "CATSession.h"
#include "CATVisViewerFeedbackEvent.h"
#include "FrameImpl.h"
#include "WinDesktop.h"

namespace catframe {
namespace impl {

// One state shared by all the frame's code, made on first use and not deleted, so it stays
// reachable during program exit.
FrameState& frame() {
  static FrameState* f = new FrameState;
  return *f;
}

namespace {

// Takes what follows the last slash or backslash: "C:\data\Part1.CATPart" gives "Part1.CATPart". A
// path without either is returned whole.
CATUnicodeString fileNameOf(const CATUnicodeString& path) {
  const std::u16string& t = path.GetText16();
  size_t cut = t.find_last_of(u"\\/");
  CATUnicodeString out;
  std::u16string name = cut == std::u16string::npos ? t : t.substr(cut + 1);
  out.BuildFromWChar(name.c_str());
  return out;
}

// Returns a vector of its own, so a caller may delete windows while walking it. Without a layout
// it is empty.
std::vector<CATFrmWindow*> windowsOf(CATFrmEditor* editor) {
  std::vector<CATFrmWindow*> out;
  if (!frame().layout) return out;
  CATListPtrCATFrmWindow all = frame().layout->GetWindowList();
  for (int i = 1; i <= all.Size(); ++i)
    if (all[i]->GetEditor() == editor) out.push_back(all[i]);
  return out;
}

// Reacts to what happens to editors by changing windows and the workshop. startFrame installs the
// single instance and endFrame removes it; the methods test the layout because a host may run
// without one.
class EditorFrame : public catmodel::EditorFrame {
 public:
  void editorOpened(CATFrmEditor* editor) override {
    CATFrmLayout* layout = frame().layout;
    if (!layout || !editor->GetDocument()) return;
    CATUnicodeString name = fileNameOf(editor->GetDocument()->StorageName());
    auto* window = new CATFrmNavigGraphicWindow(name.ConvertToUTF8(), editor);
    window->SetBaseName(name);
    // The window is made current before the workbench is asked for, so that call already finds it
    // in place.
    layout->SetCurrentWindow(window);
    activateWorkbench(editor->GetDocument());
  }
  void editorActivated(CATFrmEditor* editor) override {
    if (!frame().layout) return;
    if (CATFrmWindow* w = CATFrameAccess::lastActiveOf(frame().layout, editor))
      frame().layout->SetCurrentWindow(w);
  }
  // The windows go first, so whoever listens for EDITOR_CLOSE_ENDED is told after they were
  // deleted.
  void editorClosing(CATFrmEditor* editor) override {
    for (CATFrmWindow* w : windowsOf(editor)) w->DeleteWindow();
    if (frame().layout)
      frame().layout->GetCallbackManager()->DispatchCallbacks(CATFrmEditor::EDITOR_CLOSE_ENDED(), nullptr,
                                                              editor);
  }
  void activationChanged() override { refreshWorkshop(); }
  void redrawRequested(CATBaseUnknown* object) override {
    if (!frame().layout) return;
    CATListPtrCATFrmWindow all = frame().layout->GetWindowList();
    // Only windows with a navigation box repaint; others in the list are skipped by the cast.
    for (int i = 1; i <= all.Size(); ++i)
      if (auto* w = dynamic_cast<CATFrmNavigGraphicWindow*>(all[i])) w->GetNavigBox()->repaint(object);
  }
  int windowCount(const CATFrmEditor* editor) const override {
    // The cast is harmless to the editor: windowsOf only compares the pointer.
    return static_cast<int>(windowsOf(const_cast<CATFrmEditor*>(editor)).size());
  }
};

EditorFrame& editorFrame() {
  static EditorFrame* f = new EditorFrame;
  return *f;
}

// The factory that makes the workshop: one of the frame's code extensions.
CATIGenericFactory* factoryOf(const std::string& workshop) {
  for (const CATDictionaryEntry& entry : CATDictionaryEntriesOf("CATApplicationFrame")) {
    const CATMetaClass* iface = CATMetaClass::FindInterface(entry.interfaceName.c_str());
    if (!iface || !iface->IsAKindOf("CATIGenericFactory") || !entry.create) continue;
    CATBaseUnknown* extension = entry.create();
    if (!extension) continue;
    auto* factory = dynamic_cast<CATIGenericFactory*>(extension);
    if (factory && factory->IsFactoryOf(workshop.c_str())) return factory;
    extension->Release();
  }
  return nullptr;
}

// Replaces the workshop shown. The old one is released and the record reset first, so a missing or
// failing factory leaves name and command set, workshop empty and fromFactory unset.
void show(const std::string& name, const std::string& command) {
  FrameState& f = frame();
  if (f.shown.workshop) f.shown.workshop->Release();
  f.shown = Workshop();
  f.shown.name = name;
  f.shown.defaultCommand = command;
  // An empty name is recorded too, so the history also tells when no workshop was shown.
  f.history.push_back(name);
  if (name.empty()) return;
  CATIGenericFactory* factory = factoryOf(name);
  if (!factory) return;  // the host's own workshop
  void* made = nullptr;
  if (SUCCEEDED(factory->CreateObject("CATIWorkshop", &made)) && made) {
    auto* workshop = static_cast<CATIWorkshop*>(made);
    // Commands are created before the workshop, whose toolbars and menus can refer to them.
    workshop->CreateCommands();
    // The reference is kept until the next show or endFrame.
    f.shown.workshop = workshop->CreateWorkshop();
    f.shown.fromFactory = true;
    workshop->Release();
  }
  factory->Release();
}

}  // namespace

// Works out which workshop belongs to the current editor: the one named by the last object of the
// UI-active path, else the document's type. If that object names no workshop in a "CATPart"
// document, the name becomes "CATPart". Without an editor both strings stay empty.
void refreshWorkshop() {
  CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor();
  std::string name, command;
  if (editor) {
    CATPathElement* path = editor->GetUIActiveObject();
    if (path && path->GetSize() > 0) {
      CATIUIActivate* activate = nullptr;
      if (SUCCEEDED((*path)[path->GetSize() - 1]->QueryInterface(IID_CATIUIActivate,
                                                                 reinterpret_cast<void**>(&activate)))) {
        name = activate->GetWorkshop().str();
        command = activate->GetDefaultCommand().str();
        activate->Release();
      }
    }
    if (name.empty() && editor->GetDocument()) name = editor->GetDocument()->IsA();
  }
  FrameState& f = frame();
  // An unchanged pair stops here, so repeated activations neither rebuild the workshop nor add to
  // the history.
  if (name == f.shown.name && command == f.shown.defaultCommand) return;
  show(name, command);
}

// Prepares the shared state, and installs the editor frame last, when the headers, dictionary
// entries and layout are ready for its events.
void startFrame(CATDlgDocument* mainWindow, const std::vector<std::string>& ids) {
  FrameState& f = frame();
  // Cleared here and not at the end, because endFrame keeps the starts for reading afterwards.
  f.headerStarts.clear();
  for (const std::string& id : ids) f.hostHeaders.push_back(new CATCommandHeader(id.c_str()));
  // Product instances and part features activate by the host's default.
  for (const char* lateType : {"ASMPRODUCT", "MechanicalPart"})
    if (!CATDictionaryFind(lateType, "CATIUIActivate"))
      CATDictionaryAdd(lateType, "CATIUIActivate", "CATExtIUIActivate",
                       []() -> CATBaseUnknown* { return new CATExtIUIActivate; });
  // Without a main window there is no layout, and functions that need windows then return null,
  // empty or do nothing.
  if (mainWindow) f.layout = CATFrameAccess::newLayout();
  registerCatalogBrowserFactory();
  catmodel::setEditorFrame(&editorFrame());
}

// Undoes startFrame. Windows are deleted while the layout and the editor frame still exist, then
// the editor frame is taken off, and the layout and headers are released before the state is
// reset.
void endFrame() {
  FrameState& f = frame();
  endCatalogBrowsers();
  endProperties();
  if (f.layout) {
    CATListPtrCATFrmWindow all = f.layout->GetWindowList();
    for (int i = all.Size(); i >= 1; --i) all[i]->DeleteWindow();
  }
  catmodel::setEditorFrame(nullptr);
  CATFrmLayout* layout = f.layout;
  // Cleared before the Release, so code that runs while the layout is destroyed finds no layout
  // through frame().
  f.layout = nullptr;
  if (layout) layout->Release();
  if (f.shown.workshop) f.shown.workshop->Release();
  for (CATCommandHeader* h : f.hostHeaders) h->Release();
  for (CATCommandHeader* h : f.menuHeaders) h->Release();
  CATDictionaryRemoveClass("CATExtIUIActivate");
  // What was started up to the end (the frame's end hides toolbars) stays to be read.
  std::vector<HeaderStart> starts = std::move(f.headerStarts);
  // Resets the rest as well, including the history, the centrings and the emptying count.
  f = FrameState();
  f.headerStarts = std::move(starts);
}

}  // namespace impl

// ---- The test's side ----------------------------------------------------------------

using impl::frame;

// Opens the document through the session and returns the editor's last active window. The window
// is made by editorOpened, not here. Null means no session, no layout or a failed opening.
CATFrmWindow* openDocumentWindow(const std::string& path) {
  CATSession* session = CATSession::GetPtrSession();
  if (!session || !frame().layout) return nullptr;
  CATFrmEditor* editor = nullptr;
  if (FAILED(session->Open(path.c_str(), FALSE, &editor)) || !editor) return nullptr;
  return CATFrameAccess::lastActiveOf(frame().layout, editor);
}

CATDeskWindow* openDeskWindow(CATFrmEditor* editor) {
  if (!editor || !frame().layout) return nullptr;
  auto* desk = new CATDeskWindow("CATDeskWindow", editor);
  desk->SetBaseName("Desk");
  frame().layout->SetCurrentWindow(desk);
  return desk;
}

// Replaces the current selection, then offers the same paths to the waiting agents; the set is
// filled first so that they find it up to date.
void userSelects(CATFrmEditor* editor, const std::vector<CATPathElement*>& paths) {
  if (!editor) return;
  CATCSO* cso = editor->GetCSO();
  cso->Empty();
  for (CATPathElement* path : paths) cso->AddElement(path);
  impl::userSelected(paths);
}

// The cursor moves even if the viewer is null or has feedback off; only the event is left out
// then.
void userMovesMouse(CATViewer* viewer, int x, int y, const std::vector<CATPathElement*>& under, int context) {
  win::desktop::setCursorPos(x, y);
  if (!viewer || !viewer->GetFeedbackMode()) return;
  auto* paths = new CATSO;
  for (CATPathElement* path : under) paths->AddElement(path);
  auto* event = new CATVisViewerFeedbackEvent(viewer, paths, context);
  // Given up before the dispatch, which relies on the event holding the set itself.
  paths->Release();
  viewer->GetCallbackManager()->DispatchCallbacks(CATViewer::VIEWER_FEEDBACK_UPDATE(), event, viewer);
  event->Release();
}

// The object under the mouse goes into the editor's PSO, emptied first, so a null object leaves it
// empty. The viewer itself is told of an empty path.
void userMovesMouseOverTree(CATFrmNavigGraphicWindow* window, int x, int y, CATPathElement* object) {
  if (!window) return;
  if (CATFrmEditor* editor = window->GetEditor()) {
    editor->GetPSO()->Empty();
    if (object) editor->GetPSO()->AddElement(object);
  }
  auto* empty = new CATPathElement;
  userMovesMouse(window->GetNavigViewer(), x, y, {empty});
  empty->Release();
}

void userActivatesViewer(CATFrmWindow* window, CATViewer* viewer) {
  if (!window || !viewer || !frame().layout) return;
  frame().layout->GetCallbackManager()->DispatchCallbacks(CATFrmWindow::VIEWER_ACTIVATED(), nullptr, viewer);
}

// Gives false without starting anything if the header is unknown or unavailable. True means
// StartCommand was called, not that the command succeeded.
bool userStarts(const std::string& headerId) {
  CATCommandHeader* header = nullptr;
  if (FAILED(CATAfrGetCommandHeader(headerId.c_str(), header)) || !header || !header->IsAvailable())
    return false;
  header->StartCommand();
  return true;
}

// The notification goes out before the window changes, as in userMinimizes and userRestores, so
// receivers still see the earlier state.
void userMaximizes(CATFrmWindow* w) {
  w->SendNotification(w, w->GetMaximizeNotification());
  w->Maximize();
}

void userMinimizes(CATFrmWindow* w) {
  w->SendNotification(w, w->GetMinimizeNotification());
  w->Minimize();
}

void userRestores(CATFrmWindow* w) {
  w->SendNotification(w, w->GetRestoreNotification());
  w->Restore();
}

// Keeps the position: a window at 10, 20 sized 300 by 200 and resized to 640 by 480 stays at 10,
// 20. Here the notification follows the change, so receivers read the new size.
void userResizes(CATFrmWindow* w, int width, int height) {
  DRECT r;
  w->GetRectDimensionsEx(&r, 0);
  w->SetRectDimensionsEx(DRECT{r.x, r.y, width, height}, 0);
  w->SendNotification(w, w->GetWindowSizeNotification());
}

// Keeps the size and sends no notification of its own.
void userMoves(CATFrmWindow* w, int x, int y) {
  DRECT r;
  w->GetRectDimensionsEx(&r, 0);
  w->SetRectDimensionsEx(DRECT{x, y, r.dx, r.dy}, 0);
}

// Sent first, since the window is itself the sender and is deleted right after.
void userCloses(CATFrmWindow* w) {
  w->SendNotification(w, w->GetMDICloseNotification());
  w->DeleteWindow();
}

void userActivates(CATFrmWindow* w) {
  if (frame().layout) frame().layout->SetCurrentWindow(w);
}

// Copies the layout's list, which counts from 1, into a vector counting from 0.
std::vector<CATFrmWindow*> windows() {
  std::vector<CATFrmWindow*> out;
  if (!frame().layout) return out;
  CATListPtrCATFrmWindow all = frame().layout->GetWindowList();
  for (int i = 1; i <= all.Size(); ++i) out.push_back(all[i]);
  return out;
}

// Returned by value, so a later change of workshop does not alter the caller's record.
Workshop currentWorkshop() { return frame().shown; }

std::vector<std::string> workshopsShown() { return frame().history; }

std::vector<GraphCentring> graphCentrings() { return frame().centrings; }

int undoRedoEmptyings() { return frame().undoRedoEmptyings; }

}  // namespace catframe

// ---- The undo stacks ------------------------------------------------------------------

void CATAfrEmptyUndoRedoStacks() { ++catframe::impl::frame().undoRedoEmptyings; }

// ---- The specification tree's centring -------------------------------------------------

HRESULT CATCafCenterGraph::CenterGraph(CATFrmWindow* window, CenterMode mode) {
  // A null or deleted window is refused and leaves no record.
  if (!window || window->IsDeleted()) return E_FAIL;
  // The request is only recorded. A mode other than OnCSO is written down as "OnHSO".
  catframe::impl::frame().centrings.push_back(
      catframe::GraphCentring{window, mode == OnCSO ? "OnCSO" : "OnHSO"});
  return S_OK;
}
