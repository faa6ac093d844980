// Editors: the current editor, the UI-active object, activation and closing;
// the frame (cat-frame) follows them through catmodel::EditorFrame.
#include <vector>

#include "CATCSO.h"
#include "CATCommandStandIn.h"
#include "CATEventLoop.h"
#include "CATFrmEditor.h"
#include "CATHSO.h"
#include "CATPSO.h"
#include "CATPathElement.h"
#include "ModelImpl.h"

namespace {

// One pointer names the current editor and another the frame to notify; every editor shares both,
// and neither holds a reference. A change of the current editor, or of its UI-active object,
// reaches the frame through activationChanged, which does nothing while no frame is installed.
// Closing sets _closed first, and from then on the editor can't become current again.
CATFrmEditor* currentEditor = nullptr;
catmodel::EditorFrame* installedFrame = nullptr;

void activationChanged() {
  if (installedFrame) installedFrame->activationChanged();
}

}  // namespace

namespace catmodel {

void setEditorFrame(EditorFrame* frame) { installedFrame = frame; }

EditorFrame* editorFrame() { return installedFrame; }

}  // namespace catmodel

CATImplementClass(CATFrmEditor, Implementation, CATCommand, CATNull);

CATFrmEditor::CATFrmEditor() : CATCommand(nullptr, "CATFrmEditor") {}

CATFrmEditor::CATFrmEditor(CATDocument* document)
    : CATCommand(nullptr, "CATFrmEditor"), _document(document) {}

CATFrmEditor::~CATFrmEditor() {
  // Released without Close: its windows must not outlive it.
  if (!_closed && installedFrame) installedFrame->editorClosing(this);
  if (currentEditor == this) {
    currentEditor = nullptr;
    activationChanged();
  }
  if (_uiActive) _uiActive->Release();
  if (_cso) _cso->Release();
  if (_hso) _hso->Release();
  if (_pso) _pso->Release();
}

CATDocument* CATFrmEditor::GetDocument() const { return _document; }

CATFrmEditor* CATFrmEditor::GetCurrentEditor() { return currentEditor; }

CATCommand* CATFrmEditor::GetActiveCommand() const {
  static CATCommand* select = new CATCommand(nullptr, "Select");
  std::vector<CATCommand*> active = catcommand::activeCommands();
  return active.empty() ? select : active.back();
}

void CATFrmEditor::SetCurrentEditor(CATFrmEditor* editor) {
  if (editor && editor->_closed) return;
  if (currentEditor == editor) return;
  currentEditor = editor;
  activationChanged();
}

// The new path is referenced before the old one is released, so setting the same path again can't
// drop its last reference; null just clears it.
void CATFrmEditor::SetUIActiveObject(CATPathElement* path) {
  if (path) path->AddRef();
  if (_uiActive) _uiActive->Release();
  _uiActive = path;
  if (currentEditor == this) activationChanged();
}

// Unlike SetCurrentEditor, this notifies the frame even when the editor is already current.
void CATFrmEditor::Activate() {
  if (_closed) return;
  currentEditor = this;
  if (installedFrame) installedFrame->editorActivated(this);
  activationChanged();
}

void CATFrmEditor::Close() {
  if (_closed) return;
  end(false);
}

void CATFrmEditor::end(bool now) {
  // Set before the frame is called, so a Close made from inside editorClosing returns at once and
  // the destructor doesn't announce the closing again.
  _closed = true;
  if (currentEditor == this) currentEditor = nullptr;
  if (installedFrame) installedFrame->editorClosing(this);
  if (now) {
    Release();
    return;
  }
  // Cleared only after editorClosing, so the frame can still reach the document during that call.
  _document = nullptr;
  catmodel::impl::editorEnded(this);
  activationChanged();
  // The reference the session or the creator held goes from the loop.
  catloop::destroyLater(this);
}
