// UI activation, workshops and their factories, component instantiation and
// command headers.
#include <algorithm>

#include "CATCmdWorkshop.h"
#include "CATCommand.h"
#include "CATCommandHeader.h"
#include "CATDictionary.h"
#include "CATDocument.h"
#include "CATExtIUIActivate.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATICreateInstance.h"
#include "CATIGenericFactory.h"
#include "CATIWorkshop.h"
#include "CATInstantiateComponent.h"
#include "CATPathElement.h"
#include "CATWorkshopFactory.h"
#include "FrameImpl.h"

CATImplementInterface(CATIUIActivate, CATBaseUnknown);
CATImplementInterface(CATIWorkshop, CATBaseUnknown);
CATImplementInterface(CATIGenericFactory, CATBaseUnknown);
CATImplementInterface(CATICreateInstance, CATBaseUnknown);

// ---- UI activation ------------------------------------------------------------------

CATImplementClass(CATExtIUIActivate, DataExtension, CATBaseUnknown, CATNull);

CATExtIUIActivate::CATExtIUIActivate() = default;

CATExtIUIActivate::~CATExtIUIActivate() = default;

CATString CATExtIUIActivate::GetWorkshop() { return CATString(); }

CATString CATExtIUIActivate::GetDefaultCommand() { return CATString(); }

// The current editor is preferred when it shows the document; otherwise the windows of the current
// layout are searched in order and the first editor on that document is taken. Without such an
// editor nothing is activated and E_FAIL comes back.
HRESULT CATExtIUIActivate::UIActivate(CATDocument* document, CATPathElement* path) {
  if (!document || !path) return E_FAIL;
  CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor();
  if (!editor || editor->GetDocument() != document) {
    // A current editor on another document must be forgotten: the search below runs only while
    // editor is null, and the path must not become active in the wrong editor.
    editor = nullptr;
    if (CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout()) {
      CATListPtrCATFrmWindow windows = layout->GetWindowList();
      // The window list counts from 1, and a window may have no editor.
      for (int i = 1; i <= windows.Size() && !editor; ++i) {
        CATFrmEditor* e = windows[i]->GetEditor();
        if (e && e->GetDocument() == document) editor = e;
      }
    }
  }
  if (!editor) return E_FAIL;
  editor->SetUIActiveObject(path);
  return S_OK;
}

// ---- Workshops ----------------------------------------------------------------------

CATImplementClass(CATCmdWorkshop, Implementation, CATBaseUnknown, CATNull);

CATCmdWorkshop::CATCmdWorkshop(const CATString& name, int persistence)
    : _name(name), _persistence(persistence) {}

CATCmdWorkshop::~CATCmdWorkshop() = default;

CATImplementClass(CATWorkshopFactory, CodeExtension, CATBaseUnknown, CATNull);

CATWorkshopFactory::CATWorkshopFactory(const CATString& workshopName) : _name(workshopName) {}

CATWorkshopFactory::~CATWorkshopFactory() = default;

CATBoolean CATWorkshopFactory::IsFactoryOf(const CATString& name) { return name == _name ? 1 : 0; }

// ---- Component instantiation --------------------------------------------------------

HRESULT CATInstantiateComponent(const char* lateType, const IID& iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // The entry is found by the pair of class name and interface name; its create function makes the
  // extension that in turn makes the component.
  const CATDictionaryEntry* entry = CATDictionaryFind(lateType, "CATICreateInstance");
  if (!entry || !entry->create) return E_FAIL;
  CATBaseUnknown* extension = entry->create();
  if (!extension) return E_FAIL;
  // The extension arrives as a CATBaseUnknown, so the cast finds out whether it really creates
  // instances; if not, the result is E_FAIL and the extension is still released below.
  auto* factory = dynamic_cast<CATICreateInstance*>(extension);
  void* made = nullptr;
  HRESULT hr = factory ? factory->CreateInstance(&made) : E_FAIL;
  // The extension serves for a single call, so it is let go before the result is looked at; the
  // early returns below then need no release of their own.
  extension->Release();
  if (FAILED(hr)) return hr;
  if (!made) return E_FAIL;
  // A cast from void* adjusts no address, so CreateInstance must have stored a CATBaseUnknown
  // pointer, not one to another base.
  auto* instance = static_cast<CATBaseUnknown*>(made);
  hr = instance->QueryInterface(iid, object);
  // The reference from creation is dropped whatever the query answered: on success the caller
  // keeps the one QueryInterface gave, on failure the instance is not left behind.
  instance->Release();
  return hr;
}

// ---- Command headers ----------------------------------------------------------------

namespace {

std::vector<CATCommandHeader*>& headers() {
  // The vector is never deleted, so a header destroyed while the program's statics go down can
  // still take itself off the list.
  static std::vector<CATCommandHeader*>* h = new std::vector<CATCommandHeader*>;
  return *h;
}

}  // namespace

CATImplementClass(CATCommandHeader, Implementation, CATEventSubscriber, CATNull);

CATCommandHeader::CATCommandHeader(const CATString& id) : _id(id) { listAndCollect(); }

CATCommandHeader::CATCommandHeader(const CATString& id, const CATString& library, const CATString& className,
                                   void* argument, int state)
    : _id(id), _library(library), _className(className), _argument(argument), _available(state != 0) {
  listAndCollect();
}

// The first header of an id wins: a later one with the same id is not listed and so cannot be
// found by id, but it is still handed to collectHeader. It does not move up when the first is
// destroyed.
void CATCommandHeader::listAndCollect() {
  CATCommandHeader* known = nullptr;
  if (FAILED(CATAfrGetCommandHeader(_id, known))) headers().push_back(this);
  catframe::impl::collectHeader(this);
}

CATCommand* CATCommandHeader::StartCommand() {
  // A creation function registered without its library still serves.
  const bool installed = _library.IsNull() || CATLoadRegisteredLibrary(_library.CastToCharPtr());
  // The lookup is made even when the library did not load; that failure just chooses the reason
  // recorded if no creation function is found.
  CATCreationFunction create = CATDictionaryFindCreation(_className.CastToCharPtr());
  if (!create) {
    catframe::impl::recordStart(this, installed ? "class unknown" : "library not installed");
    return nullptr;
  }
  CATBaseUnknown* made = create(_argument);
  auto* command = dynamic_cast<CATCommand*>(made);
  // An object that is not a command is released here, as the caller gets null and could not do it.
  if (!command && made) made->Release();
  catframe::impl::recordStart(this, command ? "started" : "no command");
  return command;
}

int CATCommandHeader::GetHeaderCount(int) { return static_cast<int>(headers().size()); }

// Indexes run from 1 to the count: 1 gives headers()[0], while 0 or count + 1 gives null.
CATCommandHeader* CATCommandHeader::GetHeaderFromList(int index) {
  if (index < 1 || index > GetHeaderCount()) return nullptr;
  return headers()[static_cast<size_t>(index - 1)];
}

CATCommandHeader::~CATCommandHeader() {
  auto& h = headers();
  // A header that was never listed, as a second one of the same id, leaves the list as it is;
  // removing a listed one moves the later indexes down by one.
  h.erase(std::remove(h.begin(), h.end(), this), h.end());
}

HRESULT CATAfrGetCommandHeader(const CATString& id, CATCommandHeader*& header) {
  header = nullptr;
  for (CATCommandHeader* h : headers())
    if (h->GetID() == id) {
      header = h;
      return S_OK;
    }
  return E_FAIL;
}

HRESULT CATAfrStartCommand(const CATString& id) {
  CATCommandHeader* header = nullptr;
  if (FAILED(CATAfrGetCommandHeader(id, header)) || !header) return E_FAIL;
  // The command itself is not handed back; S_OK says that StartCommand returned one.
  return header->StartCommand() ? S_OK : E_FAIL;
}
