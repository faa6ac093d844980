// The host's Properties dialog: the editors the factories of the editor
// manager make, one page each for the objects of the selection they keep, and
// OK, Apply and Cancel driving them (CATIEditProperties.h).
#include <set>
#include <string>
#include <vector>

#include "CATApplicationFrame.h"
#include "CATCSO.h"
#include "CATDictionary.h"
#include "CATDlgDialog.h"
#include "CATDlgFrame.h"
#include "CATEditor.h"
#include "CATEditorFactory.h"
#include "CATFrmEditor.h"
#include "FrameImpl.h"

// Runs the Properties dialog from the selection to the editors' commit or cancel.
// userOpensProperties gets one editor from each suitable factory and offers it to a new dialog,
// which keeps those that find objects to edit and builds a page for them. The buttons then drive
// the kept editors page by page. Two things are shared across the code: the one dialog shown and
// the set of refused frameworks, both reset by endProperties.
CATImplementInterface(CATIEditProperties, CATBaseUnknown);
CATImplementClass(CATEditor, Implementation, CATBaseUnknown, CATNull);
CATImplementClass(CATEditorFactory, CodeExtension, CATBaseUnknown, CATNull);

namespace {

// Made on first use and not destroyed at exit, so code running during shutdown can still ask.
std::set<std::string>& refused() {
  static std::set<std::string>* r = new std::set<std::string>;
  return *r;
}

// One page: its editor (counted), the frame it was built under and the objects it edits.
struct Page {
  CATIEditProperties* editor = nullptr;
  CATDlgFrame* frame = nullptr;
  CATListValCATBaseUnknown_var objects;
};

class CATFrmPropertiesDialog;
// The dialog open now, or null. It is set once a dialog has pages, and cleared on closing or
// destruction.
CATFrmPropertiesDialog* shown = nullptr;

class CATFrmPropertiesDialog : public CATDlgDialog {
 public:
  explicit CATFrmPropertiesDialog(CATDialog* father) : CATDlgDialog(father, "Properties") {
    SetGridColumnResizable(0);
    AddAnalyseNotificationCB(this, GetDiaOKNotification(), (CATCommandMethod)&CATFrmPropertiesDialog::onOK,
                             nullptr);
    AddAnalyseNotificationCB(this, GetDiaAPPLYNotification(),
                             (CATCommandMethod)&CATFrmPropertiesDialog::onApply, nullptr);
    AddAnalyseNotificationCB(this, GetDiaCANCELNotification(),
                             (CATCommandMethod)&CATFrmPropertiesDialog::onCancel, nullptr);
    // Closing the window by its frame counts as Cancel, so the editors still get
    // CancelModification.
    AddAnalyseNotificationCB(this, GetWindCloseNotification(),
                             (CATCommandMethod)&CATFrmPropertiesDialog::onCancel, nullptr);
  }
  ~CATFrmPropertiesDialog() override {
    // A closed dialog is destroyed later, when a newer one may already be shown; that one must
    // stay.
    if (shown == this) shown = nullptr;
    for (Page& page : _pages) page.editor->Release();
  }

  // A page for the editor when it keeps objects of the selection; the editor is the page's then.
  void offer(CATIEditProperties* editor, const CATSO* selection) {
    Page page;
    page.editor = editor;
    // The editor decides what it can edit; an empty list means it has no page here.
    editor->ExtractFromSelection(page.objects, selection);
    if (page.objects.Size() == 0) {
      // This editor does not enter _pages, so the destructor would not release it.
      editor->Release();
      return;
    }
    // Counts kept pages only, so a rejected editor leaves no gap: if the second of three is
    // rejected, the third gets row 1.
    const int row = static_cast<int>(_pages.size());
    page.frame = new CATDlgFrame(this, editor->GetMetaObject()->GetClassName(), CATDlgGridLayout);
    page.frame->SetGridConstraints(row, 0, 1, 1, CATGRID_4SIDES);
    page.frame->SetGridColumnResizable(0);
    page.frame->SetTitle(editor->GetEditorTitle());
    _pages.push_back(page);
    // push_back stored a copy, so the calls below work on the page that later commits and cancels
    // will use. The reference holds only until the next push_back.
    Page& kept = _pages.back();
    // The controls are built first, so that they exist when the values arrive.
    editor->BuildEditor(kept.frame);
    editor->SetPropertyValue(kept.objects, CATIEditProperties::ReadWrite);
  }
  bool empty() const { return _pages.empty(); }
  // As the user's Cancel.
  void cancel() {
    // Also stops a second CancelModification when Cancel and the window's closing both come in.
    if (_closed) return;
    for (Page& page : _pages) page.editor->CancelModification(page.objects);
    close();
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const Page& page : _pages) out.push_back(page.frame->GetTitle().ConvertToUTF8());
    return out;
  }

 private:
  void commit() {
    bool repaint = false;
    for (Page& page : _pages) {
      page.editor->CommitModification(page.objects);
      // The editor is asked first in the expression: with repaint on the left, the editors after
      // the first yes would be skipped.
      repaint = page.editor->OKToRepaintOnCommit() || repaint;
    }
    if (repaint) Refresh();
  }
  void close() {
    if (_closed) return;
    // Set before the editors are told, so that one which closes or cancels the dialog from there
    // finds it done.
    _closed = true;
    for (Page& page : _pages) page.editor->CloseWindowFromEditor();
    SetVisibility(CATDlgHide);
    if (shown == this) shown = nullptr;
    // Deferred, because this usually runs inside one of the dialog's own notifications.
    RequestDelayedDestruction();
  }
  void onOK(CATCommand*, CATNotification*, CATCommandClientData) {
    if (_closed) return;
    commit();
    close();
  }
  void onApply(CATCommand*, CATNotification*, CATCommandClientData) {
    // Leaves the dialog open, so CommitModification can come several times for one page, and a
    // Cancel may still follow it.
    if (!_closed) commit();
  }
  void onCancel(CATCommand*, CATNotification*, CATCommandClientData) { cancel(); }

  std::vector<Page> _pages;
  bool _closed = false;
};

// The editor's name a factory class makes: its name without the ending "Factory".
std::string editorNameOf(const std::string& factoryClass) {
  // CATMyEditorFactory gives CATMyEditor. A name without the ending, or made of the ending alone,
  // gives an empty string, and makeEditors skips that entry.
  static const std::string ending = "Factory";
  if (factoryClass.size() <= ending.size() ||
      factoryClass.compare(factoryClass.size() - ending.size(), ending.size(), ending) != 0)
    return std::string();
  return factoryClass.substr(0, factoryClass.size() - ending.size());
}

// The editors of the editor manager's factories, in the order of their registration (counted).
std::vector<CATIEditProperties*> makeEditors() {
  std::vector<CATIEditProperties*> editors;
  for (const CATDictionaryEntry& entry : CATDictionaryEntriesOf("CATEditorManager")) {
    const CATMetaClass* iface = CATMetaClass::FindInterface(entry.interfaceName.c_str());
    const std::string name = editorNameOf(entry.extensionClass);
    // Other extensions may be registered on the same class; only entries whose interface is a
    // CATIGenericFactory and whose name yields an editor name are tried.
    if (!iface || !iface->IsAKindOf("CATIGenericFactory") || !entry.create || name.empty()) continue;
    CATBaseUnknown* extension = entry.create();
    if (!extension) continue;
    auto* factory = dynamic_cast<CATIGenericFactory*>(extension);
    void* made = nullptr;
    // made comes back as a void pointer, so the cast below is right only because
    // CATIEditProperties is the interface asked for.
    if (factory && factory->IsFactoryOf(name.c_str()) &&
        SUCCEEDED(factory->CreateObject("CATIEditProperties", &made)) && made)
      editors.push_back(static_cast<CATIEditProperties*>(made));
    // The factory is needed just for the call; the editor made has its own count, which offer
    // takes over.
    extension->Release();
  }
  return editors;
}

}  // namespace

CATEditor::CATEditor() = default;

CATEditor::~CATEditor() = default;

// An editor that does not override this makes the dialog refresh after each commit.
CATBoolean CATEditor::OKToRepaintOnCommit() { return TRUE; }

CATBaseUnknown* CATEditor::GetUndoFromEditor() { return nullptr; }

CATEditorFactory::CATEditorFactory() = default;

CATEditorFactory::~CATEditorFactory() = default;

// A framework is authorized unless refuseFramework named it. makeEditors does not ask this itself.
HRESULT CATEditorFactory::IsAuthorized(const CATString& framework) const {
  return refused().count(framework.str()) ? E_FAIL : S_OK;
}

namespace catframe {
namespace impl {

void endProperties() {
  // Goes straight to the destructor: the editors are released without CancelModification or
  // CloseWindowFromEditor.
  delete shown;
  shown = nullptr;
  refused().clear();
}

}  // namespace impl

CATDlgDialog* userOpensProperties(CATFrmEditor* editor) {
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  CATCSO* selection = editor ? editor->GetCSO() : nullptr;
  if (!frame || !frame->GetMainWindow() || !selection || selection->GetSize() == 0) return nullptr;
  // An open dialog is cancelled, not reused: changes not yet applied are dropped, and the new one
  // starts from the present selection.
  if (shown) shown->cancel();
  auto* dialog = new CATFrmPropertiesDialog(frame->GetMainWindow());
  for (CATIEditProperties* made : makeEditors()) dialog->offer(made, selection);
  // No editor kept any object. The dialog has not been shown and has no page to close, so it is
  // deleted at once.
  if (dialog->empty()) {
    delete dialog;
    return nullptr;
  }
  shown = dialog;
  dialog->SetVisibility(CATDlgShow);
  return dialog;
}

std::vector<std::string> propertiesPages() { return shown ? shown->titles() : std::vector<std::string>(); }

void refuseFramework(const std::string& framework) { refused().insert(framework); }

}  // namespace catframe
