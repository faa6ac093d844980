// The editor: what the host's application frame shows in its document windows.
// An editor shows a document (opened interactively, CATIIniInteractiveSession::Open)
// or, for a subclass made without one, something else (a web client, say).
//
// This is the model's side of the editor: its document, the current editor,
// its UI-active object (the path whose object decides the workshop the frame
// shows), and its selection sets: the current selection (GetCSO) and the
// highlighted set (GetHSO), the preselected set (GetPSO). Windows, layouts and workshops are the frame's
// (cat-frame: CATFrmWindow.h, CATFrmLayout.h); the frame follows the editors through catmodel::EditorFrame
// below, which it installs while a host runs.
//
// Lifetime: an editor is counted. The session holds the editors its
// interactive open made; an editor made by a caller (without document) is the
// caller's until Close, after which the host disposes of it (releases that
// reference from the event loop). Close deletes the editor's windows, takes it
// out of the session and lets the session unload its document when nothing
// else keeps it. An editor also closes when its last window is deleted.
#pragma once

#include "CATCommand.h"

class CATCSO;
class CATDocument;
class CATHSO;
class CATPSO;
class CATPathElement;

namespace catmodel {
namespace impl {
struct Access;
}  // namespace impl
}  // namespace catmodel

class CATFrmEditor : public CATCommand {
  CATDeclareClass;

 public:
  // An editor without document.
  CATFrmEditor();
  ~CATFrmEditor() override;

  // The edited document; null without one, and once it has left the session.
  CATDocument* GetDocument() const;

  // The editor of the current window (the active one); null when none.
  static CATFrmEditor* GetCurrentEditor();
  // Makes the editor current (null: none); the frame shows its workshop.
  static void SetCurrentEditor(CATFrmEditor* editor);

  // The UI-active object: the editor keeps (counts) the path; null clears it.
  void SetUIActiveObject(CATPathElement* path);
  // Borrowed; null when there is none.
  CATPathElement* GetUIActiveObject() const { return _uiActive; }

  // The command the host runs in the editor: the most recently activated
  // command the host holds active (CATCommandStandIn.h), else the host's
  // selection command, named "Select" (the host's; it lives to the end of the
  // process). Borrowed; the same for every editor.
  CATCommand* GetActiveCommand() const;

  // The editor's selection sets (the editor's, not counted); they live as long
  // as the editor and are empty at first.
  CATCSO* GetCSO();
  CATHSO* GetHSO();
  CATPSO* GetPSO();

  // Makes the editor current and its window the current window (the most
  // recently active of its windows), and shows the workshop of its UI-active object.
  virtual void Activate();
  // The host's activation of the editor as a command (CATCommand.h).
  using CATCommand::Activate;
  // The editor brought back through its window, as a click on it does: the
  // same as Activate here.
  void ActivateByWindow() { Activate(); }
  // Deletes the editor's windows and ends the editor (see above). Once only.
  virtual void Close();
  bool IsClosed() const { return _closed; }
  // The number of windows that show the editor (the frame's; 0 without a frame).
  int GetWindowCount() const;

 private:
  friend struct catmodel::impl::Access;
  explicit CATFrmEditor(CATDocument* document);
  // Ends the editor: immediately (the session ending) or from the loop.
  void end(bool now);
  CATDocument* _document = nullptr;     // the session's
  CATPathElement* _uiActive = nullptr;  // counted
  CATCSO* _cso = nullptr;               // owned
  CATHSO* _hso = nullptr;               // owned
  CATPSO* _pso = nullptr;               // owned
  bool _closed = false;
};

namespace catmodel {

// The application frame's side of the editors. The host frame (cat-frame)
// installs one while a host runs; without it editors have no windows.
class EditorFrame {
 public:
  virtual ~EditorFrame() = default;
  // CATIIniInteractiveSession::Open made the editor: it gets a window, made current.
  virtual void editorOpened(CATFrmEditor* editor) = 0;
  // Activate: the editor's window becomes current.
  virtual void editorActivated(CATFrmEditor* editor) = 0;
  // The editor closes: its windows are deleted.
  virtual void editorClosing(CATFrmEditor* editor) = 0;
  // The current editor, or the current editor's UI-active object, changed.
  virtual void activationChanged() = 0;
  // How many windows show the editor.
  virtual int windowCount(const CATFrmEditor* editor) const { return 0; }
};

void setEditorFrame(EditorFrame* frame);
EditorFrame* editorFrame();

}  // namespace catmodel
