// The host's catalog browser: its factory on the editors, the browser over
// the catalog documents' chapters and descriptions, and the user's acts in it.
#include <memory>

#include "CATApplicationFrame.h"
#include "CATDictionary.h"
#include "CATDlgDialog.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATEventLoop.h"
#include "CATFrmEditor.h"
#include "CATICatalog.h"
#include "CATICatalogBrowser.h"
#include "CATICatalogBrowserFactory.h"
#include "CATICatalogChapter.h"
#include "CATICatalogChapterFactory.h"
#include "CATICatalogDescription.h"
#include "CATIContainer.h"
#include "CATIDocId.h"
#include "CATNotification.h"
#include "CATOmbDocIdFinder.h"
#include "CATSessionServices.h"
#include "FrameImpl.h"

CATImplementInterface(CATICatalog, CATBaseUnknown);
CATImplementInterface(CATICatalogBrowser, CATBaseUnknown);
CATImplementInterface(CATICatalogBrowserFactory, CATBaseUnknown);

namespace {

enum { kComponent = 0, kChapter = 1 };

}  // namespace

static CATUnicodeString nameOf(CATICatalogDescription* description) {
  CATUnicodeString name;
  if (description) description->GetName(name);
  return name;
}

static int typeOf(CATICatalogDescription* description) {
  int type = -1;
  if (description) description->GetDescriptionType(type);
  return type;
}

// A snapshot of the path: a catalog object handed out earlier keeps its path when the browser
// opens another catalog.
class CATFrmShownCatalog : public CATICatalog {
  CATDeclareClass;

 public:
  explicit CATFrmShownCatalog(const CATUnicodeString& path) : _path(path) {}
  HRESULT GetCatalogPath(CATUnicodeString& path) override {
    path = _path;
    return S_OK;
  }

 private:
  CATUnicodeString _path;
};

class CATFrmCatalogBrowser;

struct Browsers {
  std::vector<CATFrmCatalogBrowser*> made;  // counted, in order
  std::string defaultCatalog;
  int count = 0;
};

static Browsers& browsers() {
  static Browsers* b = new Browsers;
  return *b;
}

// One browser over one catalog at a time. _dialog doubles as the open flag: null means closed, and
// no notification goes out from then on. _chapters is the way from the root to the chapter shown,
// and _selected, when set, is a component or keyword description of the last one.
class CATFrmCatalogBrowser : public CATICatalogBrowser {
  CATDeclareClass;

 public:
  explicit CATFrmCatalogBrowser(CATDialog* father)
      : _dialog(new CATDlgDialog(father, "CATCatalogBrowser")), _alive(std::make_shared<bool>(true)) {
    _dialog->SetVisibility(CATDlgHide);
    for (auto& n : _notifications) n = new CATNotification;
  }
  // CloseBrowser() hands the dialog to the loop; clearing *_alive tells a task posted by
  // OpenCatalog() that its raw this pointer is no longer valid.
  ~CATFrmCatalogBrowser() override {
    CloseBrowser();
    *_alive = false;
    for (auto& n : _notifications) n->Release();
  }

  HRESULT GetDialog(CATDialog*& dialog) override {
    dialog = _dialog;
    return dialog ? S_OK : E_FAIL;
  }
  HRESULT GetCurrentCatalog(CATICatalog*& catalog) override {
    catalog = _path.IsNull() ? nullptr : new CATFrmShownCatalog(_path);
    return catalog ? S_OK : E_FAIL;
  }
  HRESULT GetCurrentCatalogPath(CATUnicodeString& path) override {
    path = _path;
    return path.IsNull() ? E_FAIL : S_OK;
  }
  HRESULT GetSelectedDescription(CATICatalogDescription*& description) override {
    description = _selected;
    if (!description) return E_FAIL;
    description->AddRef();
    return S_OK;
  }
  // Lists the chapter names from the root down, then the selected description: Root, Metric, M8.
  // The caller deletes the list; without a catalog it is null and the call fails.
  HRESULT GetCurrentCompPath(CATListValCATUnicodeString*& path) override {
    path = nullptr;
    if (_chapters.empty()) return E_FAIL;
    path = new CATListValCATUnicodeString;
    for (const CATICatalogChapter_var& c : _chapters) path->Append(c->GetChapterName());
    if (_selected) path->Append(nameOf(_selected));
    return S_OK;
  }
  // Walks path from the root, whose name must come first; lists count from 1, so the walk starts
  // at 2. It ends at the first name that is missing or isn't a chapter, and what was found is
  // kept: Root, Metric, Nope shows Metric with nothing selected and returns S_OK. The members
  // change only at the end, and no notification is sent.
  HRESULT SetCurrentCompPath(const CATListValCATUnicodeString& path) override {
    if (_chapters.empty() || path.Size() < 1 || path[1] != _chapters.front()->GetChapterName()) return E_FAIL;
    std::vector<CATICatalogChapter_var> chapters{_chapters.front()};
    CATICatalogDescription_var selected;
    for (int i = 2; i <= path.Size() && !selected; ++i) {
      CATICatalogDescription_var d = find(chapters.back(), path[i]);
      if (!d) break;
      if (typeOf(d) != kChapter) {
        selected = d;
      } else if (CATICatalogChapter* c = chapterOf(d)) {
        chapters.push_back(CATICatalogChapter_var(c));
        c->Release();
      } else {
        break;
      }
    }
    _chapters = chapters;
    _selected = selected;
    return S_OK;
  }
  // Opens the document and shows its root chapter. The members are written only after the checks,
  // so a failure (closed browser, null id, not a catalog, no root chapter) leaves the former
  // catalog shown.
  HRESULT OpenCatalog(CATIDocId* id) override {
    CATUnicodeString path;
    if (!_dialog || !id || FAILED(id->GetIdentifier(path))) return E_FAIL;
    CATDocument* document = nullptr;
    if (FAILED(CATDocumentServices::OpenDocument(path, document)) || !document) return E_FAIL;
    CATICatalogChapter_var root = rootChapterOf(document);
    if (std::string(document->IsA()) != "catalog" || !root) return E_FAIL;
    CATLockDocument(*document);
    _path = path;
    _chapters = {root};
    _selected = CATICatalogDescription_var();
    std::shared_ptr<bool> alive = _alive;
    // Sent from the loop rather than at once: CreateCatalogBrowser() opens the default catalog
    // before its caller has the browser, and this way the caller can still subscribe in time. The
    // copy of the flag outlives the browser, which may be gone when the task runs.
    catloop::post([this, alive] {
      if (*alive) changed();
    });
    return S_OK;
  }
  CATNotification* GetCloseNotification() override { return _dialog ? _notifications[0] : nullptr; }
  CATNotification* GetSelectDescriptionNotification() override {
    return _dialog ? _notifications[1] : nullptr;
  }
  CATNotification* GetChangeChapterNotification() override { return _dialog ? _notifications[2] : nullptr; }
  // A second call returns S_FALSE and changes nothing. The dialog is destroyed later from the
  // loop, because a callback of its own notification may be what calls this. No close notification
  // goes out here; closes() sends it. _path is kept.
  HRESULT CloseBrowser() override {
    if (!_dialog) return S_FALSE;
    _dialog->RequestDelayedDestruction();
    _dialog = nullptr;
    _chapters.clear();
    _selected = CATICatalogDescription_var();
    return S_OK;
  }

  // ---- The user ----
  bool entersChapter(const CATUnicodeString& name) {
    CATICatalogDescription_var d =
        _chapters.empty() ? CATICatalogDescription_var() : find(_chapters.back(), name);
    CATICatalogChapter* c = d && typeOf(d) == kChapter ? chapterOf(d) : nullptr;
    if (!c) return false;
    _chapters.push_back(CATICatalogChapter_var(c));
    c->Release();
    _selected = CATICatalogDescription_var();
    changed();
    return true;
  }
  // Accepts components and keywords, not chapters, from the current chapter. Choosing the same
  // description again sends the notification again.
  bool selects(const CATUnicodeString& name) {
    CATICatalogDescription_var d =
        _chapters.empty() ? CATICatalogDescription_var() : find(_chapters.back(), name);
    if (!d || typeOf(d) == kChapter) return false;
    _selected = d;
    send(_notifications[1]);
    return true;
  }
  void closes() {
    if (!_dialog) return;
    AddRef();  // the callbacks may release the browser
    // Sent before CloseBrowser(), since send() does nothing once _dialog is null. If a subscriber
    // closes the browser itself, the following call just returns S_FALSE.
    send(_notifications[0]);
    CloseBrowser();
    Release();
  }
  void changed() { send(_notifications[2]); }
  bool closed() const { return _dialog == nullptr; }

  // Gives the catalog, the path and one line per description of the current chapter, with a star
  // on the selected one: "path Root/Metric", then "  M8 (component) *".
  std::vector<std::string> describe() {
    std::vector<std::string> out;
    out.push_back("catalog " + _path.ConvertToUTF8());
    CATListValCATUnicodeString* path = nullptr;
    std::string joined;
    if (SUCCEEDED(GetCurrentCompPath(path)) && path)
      for (int i = 1; i <= path->Size(); ++i) joined += (i > 1 ? "/" : "") + (*path)[i].ConvertToUTF8();
    delete path;
    out.push_back("path " + joined);
    if (_chapters.empty()) return out;
    for (const CATICatalogDescription_var& d : descriptionsOf(_chapters.back())) {
      const int type = typeOf(d);
      std::string line = "  " + nameOf(d).ConvertToUTF8() +
                         (type == kComponent ? " (component)"
                          : type == kChapter ? " (chapter)"
                                             : " (keywords)");
      // Compares objects, not names, so of two descriptions with one name only the selected is
      // marked.
      if (_selected && d.get() == _selected.get()) line += " *";
      out.push_back(line);
    }
    return out;
  }

 private:
  void send(CATNotification* notification) {
    if (_dialog) _dialog->SendNotification(_dialog, notification);
  }
  // Null when the document has no such container, no chapter factory or no root chapter. Each
  // interface pointer obtained on the way is released; root holds a reference of its own.
  static CATICatalogChapter_var rootChapterOf(CATDocument* document) {
    auto* container = static_cast<CATIContainer*>(document->GetRootContainer("CATIContainer"));
    CATICatalogChapter_var root;
    CATICatalogChapterFactory* factory = nullptr;
    if (container &&
        SUCCEEDED(
            container->QueryInterface(IID_CATICatalogChapterFactory, reinterpret_cast<void**>(&factory))) &&
        factory) {
      CATICatalogChapter* chapter = nullptr;
      if (SUCCEEDED(factory->GetRootChapter(chapter)) && chapter) {
        root = chapter;
        chapter->Release();
      }
      factory->Release();
    }
    if (container) container->Release();
    return root;
  }
  // The list counts from 1 and is deleted here; elements without the description interface are
  // left out.
  static std::vector<CATICatalogDescription_var> descriptionsOf(const CATICatalogChapter_var& chapter) {
    std::vector<CATICatalogDescription_var> out;
    CATListValCATBaseUnknown_var* list = nullptr;
    if (!chapter || FAILED(chapter->ListDescriptions(list)) || !list) return out;
    for (int i = 1; i <= list->Size(); ++i) {
      CATICatalogDescription_var d = (*list)[i];
      if (d) out.push_back(d);
    }
    delete list;
    return out;
  }
  // An exact comparison; the first of several descriptions with the same name wins. The list is
  // read anew at each call.
  static CATICatalogDescription_var find(const CATICatalogChapter_var& chapter,
                                         const CATUnicodeString& name) {
    for (const CATICatalogDescription_var& d : descriptionsOf(chapter))
      if (nameOf(d) == name) return d;
    return CATICatalogDescription_var();
  }
  static CATICatalogChapter* chapterOf(CATICatalogDescription* description) {
    CATICatalogChapter* chapter = nullptr;
    if (FAILED(description->GetChapter(chapter))) return nullptr;
    return chapter;
  }

  CATDialog* _dialog;  // deleted from the loop when the browser closes
  CATUnicodeString _path;
  std::vector<CATICatalogChapter_var> _chapters;  // root first; empty without catalog
  CATICatalogDescription_var _selected;
  CATNotification* _notifications[3];  // close, select-description, change-chapter
  std::shared_ptr<bool> _alive;
};

class CATFrmCatalogBrowserFactory : public CATICatalogBrowserFactory {
  CATDeclareClass;

 public:
  // Two references exist on success: the caller's, from new, and the list's, from AddRef(). The
  // default catalog is opened unless the style forbids it or none is set; a failure to open it
  // doesn't fail the creation, and the browser just starts empty. Without a main window there is
  // no browser.
  HRESULT CreateCatalogBrowser(CATICatalogBrowser*& browser, CATDlgStyle style, int, int) override {
    browser = nullptr;
    CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
    if (!frame || !frame->GetMainWindow()) return E_FAIL;
    auto* made = new CATFrmCatalogBrowser(frame->GetMainWindow());
    made->AddRef();
    browsers().made.push_back(made);
    ++browsers().count;
    const std::string& initial = browsers().defaultCatalog;
    CATIDocId* id = nullptr;
    if (!(style & CATCatalogBrowserNoDefaultCatalog) && !initial.empty() &&
        SUCCEEDED(CATOmbDocIdFinder::RecoverDocId("File", initial.c_str(), "catalog", id))) {
      made->OpenCatalog(id);
      id->Release();
    }
    browser = made;
    return S_OK;
  }
};

// The newest browser still open, borrowed; when it closes, the newest of the other open ones takes
// over.
static CATFrmCatalogBrowser* lastBrowser() {
  for (auto it = browsers().made.rbegin(); it != browsers().made.rend(); ++it)
    if (!(*it)->closed()) return *it;
  return nullptr;
}

CATImplementClass(CATFrmShownCatalog, Implementation, CATBaseUnknown, CATNull);
CATImplementClass(CATFrmCatalogBrowser, Implementation, CATBaseUnknown, CATNull);
CATImplementClass(CATFrmCatalogBrowserFactory, DataExtension, CATBaseUnknown, CATNull);

namespace catframe {
namespace impl {

void registerCatalogBrowserFactory() {
  if (!CATDictionaryFind("CATFrmEditor", "CATICatalogBrowserFactory"))
    CATDictionaryAdd("CATFrmEditor", "CATICatalogBrowserFactory", "CATFrmCatalogBrowserFactory",
                     []() -> CATBaseUnknown* { return new CATFrmCatalogBrowserFactory; });
}

void endCatalogBrowsers() {
  Browsers& b = browsers();
  for (CATFrmCatalogBrowser* browser : b.made) {
    // Closed explicitly, as a caller may still hold the browser and Release() would then not
    // destroy it.
    browser->CloseBrowser();
    browser->Release();
  }
  // Also forgets the default catalog and sets the count back to 0. With the class removed from the
  // dictionary, registerCatalogBrowserFactory() can add it again.
  b = Browsers();
  CATDictionaryRemoveClass("CATFrmCatalogBrowserFactory");
}

}  // namespace impl

void setDefaultCatalog(const std::string& path) { browsers().defaultCatalog = path; }

CATICatalogBrowser* catalogBrowser() { return lastBrowser(); }

int catalogBrowsersMade() { return browsers().count; }

bool userOpensCatalog(const std::string& path) {
  CATFrmCatalogBrowser* browser = lastBrowser();
  CATIDocId* id = nullptr;
  if (!browser || FAILED(CATOmbDocIdFinder::RecoverDocId("File", path.c_str(), "catalog", id))) return false;
  const HRESULT rc = browser->OpenCatalog(id);
  id->Release();
  if (FAILED(rc)) return false;
  // Runs the task posted by OpenCatalog(), so subscribers have had the change of chapter when this
  // returns.
  catloop::runUntilIdle();
  return true;
}

bool userEntersChapter(const std::string& name) {
  CATFrmCatalogBrowser* browser = lastBrowser();
  return browser && browser->entersChapter(name.c_str());
}

bool userSelectsDescription(const std::string& name) {
  CATFrmCatalogBrowser* browser = lastBrowser();
  return browser && browser->selects(name.c_str());
}

bool userClosesCatalogBrowser() {
  CATFrmCatalogBrowser* browser = lastBrowser();
  if (!browser) return false;
  browser->closes();
  return true;
}

std::vector<std::string> describeCatalogBrowser() {
  CATFrmCatalogBrowser* browser = lastBrowser();
  return browser ? browser->describe() : std::vector<std::string>();
}

}  // namespace catframe
