/*
 * Builds a document's contextual menu once, in the constructor, and offers it on each request
 * whose selection qualifies. The constructor hangs the submenu on the editor's container and keeps
 * that container in _Menu, which GetContextualMenu later hands out. The macro at the end stamps
 * out one class and one creation function per document type.
 */
#include "CTXMenuDocumentAddin.h"

#include <new>
#include <string>

#include "CATCSO.h"
#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATLib.h"
#include "CATPathElement.h"
#include "CTXMenuAccess.h"

CATImplementClass(CTXMenuDocumentAddin, DataExtension, CATBaseUnknown, CATNull);

namespace {

const TLBEntry kReadLinked = {"command_RLD", "Mav2Read_linked_documents"};
const char* const kDocumentTypes[] = {"CATPart", "CATDrawing", "CATProcess", "CATAnalysis", "CATProduct"};

}  // namespace

CTXMenuDocumentAddin::CTXMenuDocumentAddin() {
  CATCmdContainer* container = GetMenuContainer(CATFrmEditor::GetCurrentEditor());
  if (!container) return;
  _submenu = ctxmenu::newSubmenu();
  _read_linked = TLBNewStarter(kReadLinked);
  // Whichever of the two was made stays in its member for the destructor to release.
  if (!_submenu || !_read_linked) {
    container->Release();
    return;
  }
  ctxmenu::relinkChild(_submenu, _read_linked);
  // hangSubmenu gives one reference to the container, so this extra one is what the member keeps
  // until the destructor.
  _submenu->AddRef();
  ctxmenu::hangSubmenu(container, _submenu);
  if (_Menu) _Menu->Release();
  _Menu = container;
}

CTXMenuDocumentAddin::~CTXMenuDocumentAddin() {
  if (_read_linked) _read_linked->Release();
  if (_submenu) _submenu->Release();
}

bool CTXMenuDocumentAddin::selectionQualifies() {
  CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor();
  CATCSO* cso = editor ? editor->GetCSO() : nullptr;
  if (!cso || cso->GetSize() != 1 || !(*cso)[0]) return false;
  CATPathElement* path = (*cso)[0];
  // The last path element is the selected object itself: with three elements, index 2 is tested.
  // An empty path gives null and does not qualify.
  auto* document = dynamic_cast<CATDocument*>(path->GetSize() > 0 ? (*path)[path->GetSize() - 1] : nullptr);
  if (!document) return false;
  const CATUnicodeString type(document->IsA());
  bool known = false;
  // Compare is nonzero on a match here, the reverse of strcmp.
  for (const char* t : kDocumentTypes) known = known || type.Compare(CATUnicodeString(t)) != 0;
  // A document never saved has no file yet.
  return known && CATFileAccess(document->StorageName().ConvertToUTF8().c_str(), 0) == 0;
}

HRESULT CTXMenuDocumentAddin::GetContextualMenu(CATCmdContainer*& menu) {
  if (!selectionQualifies()) return S_OK;
  if (menu) menu->Release();
  menu = nullptr;
  if (!_submenu || !_Menu) return S_OK;
  // Puts the starter back as first entry if the link has changed; otherwise this does nothing.
  ctxmenu::relinkChild(_submenu, _read_linked);
  // The caller gets a reference of its own, so releasing the answered menu leaves _Menu valid.
  _Menu->AddRef();
  menu = _Menu;
  return S_OK;
}

// The closing static_assert takes the semicolon written after each use of the macro.
#define CTX_DEFINE_DOCUMENT_ADDIN(Class, LateType)                     \
  CATImplementClass(Class, DataExtension, CATBaseUnknown, LateType);   \
  Class::Class() = default;                                            \
  Class::~Class() = default;                                           \
  CATBaseUnknown* CreateTIECATIContextualMenu##Class() {               \
    return static_cast<CATIContextualMenu*>(new (std::nothrow) Class); \
  }                                                                    \
  static_assert(sizeof(Class) > 0, #Class " is a complete class")

CTX_DEFINE_DOCUMENT_ADDIN(CTXMenuCATAnalysisAddin, CATAnalysis);
CTX_DEFINE_DOCUMENT_ADDIN(CTXMenuCATDrawingAddin, CATDrawing);
CTX_DEFINE_DOCUMENT_ADDIN(CTXMenuCATPartAddin, CATPart);
CTX_DEFINE_DOCUMENT_ADDIN(CTXMenuCATProcessAddin, CATProcess);
CTX_DEFINE_DOCUMENT_ADDIN(CTXMenuCATProductAddin, CATProduct);
