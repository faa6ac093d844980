// The session: documents in load order, loading what they use, unloading what
// nothing keeps, and the services that open, save and remove documents.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "CATDLName.h"
#include "CATDocumentServices.h"
#include "CATLib.h"
#include "CATSessionServices.h"
#include "CATSettingRepository.h"
#include "ModelExports.h"
#include "ModelImpl.h"
#include "WinCRT.h"
#include "WinPath.h"

using catmodel::impl::Access;
using catmodel::impl::SessionData;

namespace catmodel {
namespace impl {

namespace {

// The session's index of its documents by storage name (below).
void index(CATDocument* document);
void unindex(CATDocument* document);

struct ModelState {
  CATSession* session = nullptr;
  std::vector<catmodel::Event> events;
  std::vector<std::string> dlNames;
  uint64_t nextRecordId = 1;
};

ModelState& state() {
  static ModelState* s = new ModelState;
  return *s;
}

const char kDLNameMarker[] = "\x01\x02\\";

// The documents a loaded document uses now: the documents of its instances'
// references, the cgr cache files of its instances in visualisation mode and
// the active representations of its instances.
void usedPaths(CATDocument* document, std::vector<CATUnicodeString>& paths) {
  for (CATAsmProduct* reference : Access::data(document).references) {
    ReferenceData* r = reference->ref();
    if (!r) continue;
    for (const auto& record : r->instances) {
      if (record->mode < 1) {
        if (!record->cgrPath.IsNull()) paths.push_back(record->cgrPath);
        continue;
      }
      if (!record->isComponent())
        paths.push_back(record->target ? record->target->StorageName() : record->targetPath);
      ReferenceData* used = referenceOf(*record);
      if (!used) continue;
      const CATUnicodeString& shape = record->activeShape.IsNull() ? used->defaultRep : record->activeShape;
      for (const Rep& rep : used->reps)
        if (rep.name == shape) paths.push_back(rep.cache.IsNull() ? rep.path : rep.cache);
    }
  }
  linkedPaths(document, paths);
}

// The session's documents by storage name, as findLoaded finds them (the
// first of a name), for the walks that look a document up for every instance
// of the session: one pass over the documents instead of one a look-up.
class LoadedIndex {
 public:
  LoadedIndex() {
    for (CATDocument* d : Access::data(session()).documents) add(d);
  }
  void add(CATDocument* d) {
    const CATUnicodeString& storage = Access::data(d).storage;
    if (!storage.IsNull()) _by.emplace(key(storage), d);
  }
  CATDocument* find(const CATUnicodeString& storage) const {
    if (storage.IsNull()) return nullptr;
    const auto found = _by.find(key(storage));
    return found == _by.end() ? nullptr : found->second;
  }

 private:
  // Either separator names the same folder, as in findLoaded.
  static std::string key(const CATUnicodeString& storage) {
    std::string k = storage.CastToCharPtr();
    std::replace(k.begin(), k.end(), '\\', '/');
    return k;
  }
  std::unordered_map<std::string, CATDocument*> _by;
};

void bindRecords() {
  SessionData& s = Access::data(session());
  const LoadedIndex loaded;
  for (CATDocument* d : s.documents)
    for (CATAsmProduct* reference : Access::data(d).references)
      if (ReferenceData* r = reference->ref())
        for (const auto& record : r->instances) {
          if (record->isComponent() || record->target) continue;
          record->target = loaded.find(record->targetPath);
          if (record->target) {
            ++bindingChanges();
            linksChanged(d);
          }
        }
}

// What each instance last saw of its reference, for when the reference is gone.
void refreshSnapshots() {
  SessionData& s = Access::data(session());
  for (CATDocument* d : s.documents)
    for (CATAsmProduct* reference : Access::data(d).references)
      if (ReferenceData* r = reference->ref())
        for (const auto& record : r->instances) {
          ReferenceData* used = referenceOf(*record);
          if (!used) continue;
          record->partNumber = used->partNumber;
          record->visuReps = used->reps;
          record->publications.clear();
          for (const auto& p : used->publications) record->publications.push_back(p.first);
        }
}

void unload(CATDocument* document) {
  SessionData& s = Access::data(session());
  auto it = std::find(s.documents.begin(), s.documents.end(), document);
  if (it == s.documents.end()) return;
  s.documents.erase(it);
  s.loaded.erase(document);
  unindex(document);
  forgetLinks(document);
  s.list.RemoveValue(document);
  Access::data(document).inSession = false;
  for (CATDocument* d : s.documents)
    for (CATAsmProduct* reference : Access::data(d).references)
      if (ReferenceData* r = reference->ref())
        for (const auto& record : r->instances)
          if (record->target == document) {
            record->target = nullptr;
            ++bindingChanges();
            linksChanged(d);
          }
  for (CATDocument* d : s.documents)
    forEachLink(d, [&](SpecLink& link) {
      if (link.bound != document) return;
      link.bound = nullptr;
      linksChanged(d);
    });
  for (CATFrmEditor* e : s.editors)
    if (e->GetDocument() == document) Access::detachEditor(e);
  Access::detach(document);
  document->Release();
}

// Unloads the documents that are neither opened for themselves, locked, edited,
// nor used by one that is kept.
void collect() {
  SessionData& s = Access::data(session());
  std::set<CATDocument*> kept;
  const LoadedIndex loaded;
  std::vector<CATDocument*> stack;
  for (CATDocument* d : s.documents) {
    DocumentData& data = Access::data(d);
    if (data.direct || data.locks > 0) stack.push_back(d);
  }
  for (CATFrmEditor* e : s.editors)
    if (e->GetDocument()) stack.push_back(e->GetDocument());
  while (!stack.empty()) {
    CATDocument* d = stack.back();
    stack.pop_back();
    if (!kept.insert(d).second) continue;
    std::vector<CATUnicodeString> paths;
    usedPaths(d, paths);
    for (const CATUnicodeString& p : paths)
      if (CATDocument* used = loaded.find(p))
        if (!kept.count(used)) stack.push_back(used);
  }
  std::vector<CATDocument*> gone;
  for (CATDocument* d : s.documents)
    if (!kept.count(d)) gone.push_back(d);
  for (auto it = gone.rbegin(); it != gone.rend(); ++it) unload(*it);
}

}  // namespace

CATSession* session() { return state().session; }

uint64_t newRecordId() { return state().nextRecordId++; }

void record(const catmodel::Event& event) { state().events.push_back(event); }

void markDirty(CATDocument* document) {
  if (document) Access::data(document).dirty = true;
}

namespace {

// Windows takes "/" and "\\" for the same separator: a path built with either names one file.
std::string storageKey(const CATUnicodeString& storage) {
  std::string key = storage.ConvertToUTF8();
  std::replace(key.begin(), key.end(), '\\', '/');
  return key;
}

// A name's documents stay in load order: the first is the one a look-up finds.
void index(CATDocument* document) {
  const CATUnicodeString& storage = Access::data(document).storage;
  if (storage.IsNull()) return;
  SessionData& s = Access::data(session());
  std::vector<CATDocument*>& named = s.byStorage[storageKey(storage)];
  named.push_back(document);
  if (named.size() < 2) return;
  const auto loadOrder = [&](CATDocument* d) { return std::find(s.documents.begin(), s.documents.end(), d); };
  std::stable_sort(named.begin(), named.end(),
                   [&](CATDocument* a, CATDocument* b) { return loadOrder(a) < loadOrder(b); });
}

void unindex(CATDocument* document) {
  const CATUnicodeString& storage = Access::data(document).storage;
  if (storage.IsNull()) return;
  SessionData& s = Access::data(session());
  const auto found = s.byStorage.find(storageKey(storage));
  if (found == s.byStorage.end()) return;
  std::vector<CATDocument*>& named = found->second;
  named.erase(std::remove(named.begin(), named.end(), document), named.end());
  if (named.empty()) s.byStorage.erase(found);
}

}  // namespace

void setStorage(CATDocument* document, const CATUnicodeString& storage) {
  DocumentData& d = Access::data(document);
  const bool indexed = session() && d.inSession;
  if (indexed) unindex(document);
  d.storage = storage;
  if (indexed) index(document);
}

std::vector<CATDocument*> documentsNamed(const CATUnicodeString& storage) {
  if (!session() || storage.IsNull()) return {};
  const SessionData& s = Access::data(session());
  const auto found = s.byStorage.find(storageKey(storage));
  return found == s.byStorage.end() ? std::vector<CATDocument*>() : found->second;
}

CATDocument* findLoaded(const CATUnicodeString& storage) {
  if (!session() || storage.IsNull()) return nullptr;
  const SessionData& s = Access::data(session());
  const auto found = s.byStorage.find(storageKey(storage));
  return found == s.byStorage.end() || found->second.empty() ? nullptr : found->second.front();
}

std::string physicalPath(const CATUnicodeString& storage) {
  CATUnicodeString marker(kDLNameMarker);
  if (storage.SubString(0, 3) != marker) return storage.CastToCharPtr();
  CATUnicodeString rest = storage.SubString(3, storage.GetLengthInChar() - 3);
  int cut = rest.SearchSubString("\\");
  if (cut <= 0) return std::string();
  CATUnicodeString folder;
  if (!CATLibSucceeded(CATGetDLName(rest.SubString(0, cut), folder))) return std::string();
  return std::string(folder.CastToCharPtr()) + "\\" +
         rest.SubString(cut + 1, rest.GetLengthInChar() - cut - 1).CastToCharPtr();
}

bool fileExists(const std::string& path) { return !path.empty() && CATFileAccess(path.c_str(), 0) == 0; }

bool readTextFile(const std::string& path, std::string& text) {
  FILE* f = win_fopen(path.c_str(), "r");
  if (!f) return false;
  text.clear();
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

namespace {

// The layer's text mode on disk: each line ends with CR LF. Room for the
// worst case (every byte a line end) is taken unfilled; runs go in whole.
// The bytes' count is returned.
size_t withCrLf(const std::string& text, std::unique_ptr<char[]>& out) {
  out.reset(new char[2 * text.size() + 1]);
  char* at = out.get();
  const char* run = text.data();
  const char* const end = run + text.size();
  for (const char* nl;
       (nl = static_cast<const char*>(std::memchr(run, '\n', static_cast<size_t>(end - run))));
       run = nl + 1) {
    std::memcpy(at, run, static_cast<size_t>(nl - run));
    at += nl - run;
    *at++ = '\r';
    *at++ = '\n';
  }
  std::memcpy(at, run, static_cast<size_t>(end - run));
  return static_cast<size_t>(at + (end - run) - out.get());
}

}  // namespace

bool writeTextFile(const std::string& path, const std::string& text) {
  // As the layer's text-mode fopen writes it, in one write. A failed write
  // leaves the old file as it was: a file there is replaced through a file
  // beside it; with none (a save into a new folder) the file is made in
  // place, and removed when the write fails.
  const std::string host = win::hostPath(path);
  if (win::diskFullAt(host)) {
    errno = ENOSPC;
    return false;
  }
  std::string beside;
  FILE* f = std::fopen(host.c_str(), "wbx");  // only where there is no file
  if (!f) {
    if (errno != EEXIST) return false;
    beside = host + ".rq3-writing";
    if (!(f = std::fopen(beside.c_str(), "wb"))) return false;
  }
  std::setvbuf(f, nullptr, _IONBF, 0);  // the text goes whole to the file: no buffer to fill first
  std::unique_ptr<char[]> bytes;
  const size_t size = withCrLf(text, bytes);
  bool ok = std::fwrite(bytes.get(), 1, size, f) == size;
  ok = std::fclose(f) == 0 && ok;
  if (ok && !beside.empty()) ok = std::rename(beside.c_str(), host.c_str()) == 0;
  if (!ok) ::remove((beside.empty() ? host : beside).c_str());
  return ok;
}

void addToSession(CATDocument* document) {
  SessionData& s = Access::data(session());
  s.documents.push_back(document);
  s.loaded.insert(document);
  index(document);
  s.list.Append(document);
  DocumentData& d = Access::data(document);
  d.inSession = true;
  d.loadOrder = s.nextLoadOrder++;
  linksChanged(document);
}

// Tools > Options, "Load referenced documents" (on unless the user turned it off).
static bool loadsReferencedDocuments() {
  CATSettingRepository* repository = CATSettingRepository::GetRepository("GeneralDocument");
  short value = 1;
  if (repository) repository->ReadSetting("LoadReferencedDocuments", &value, 1);
  return value != 0;
}

CATDocument* loadFile(const CATUnicodeString& storage, bool direct, std::string& reason) {
  if (!session()) {
    reason = "no session";
    return nullptr;
  }
  const std::string path = physicalPath(storage);
  std::string text;
  if (path.empty()) {
    reason = "unknown DLName";
    return nullptr;
  }
  if (!readTextFile(path, text)) {
    reason = "cannot read the file";
    return nullptr;
  }
  CATDocument* d = Access::newDocument("");
  DocumentData& data = Access::data(d);
  data.storage = storage;
  if (!readDocument(text, d, reason)) {
    Access::detach(d);
    d->Release();
    return nullptr;
  }
  data.saved = true;
  data.direct = direct;
  if (!loadsReferencedDocuments())
    for (CATModelSheet* sheet : data.sheets)
      for (CATModelView* view : sheet->views()) view->_deferred = true;
  completeDocument(d);
  addToSession(d);
  return d;
}

void sync() {
  if (!session()) return;
  SessionData& s = Access::data(session());
  for (bool loaded = true; loaded;) {
    loaded = false;
    bindRecords();
    LoadedIndex index;
    for (size_t i = 0; i < s.documents.size(); ++i) {
      std::vector<CATUnicodeString> paths;
      usedPaths(s.documents[i], paths);
      for (const CATUnicodeString& p : paths) {
        if (index.find(p) || !fileExists(physicalPath(p))) continue;
        std::string reason;
        if (CATDocument* d = loadFile(p, false, reason)) {
          index.add(d);
          loaded = true;
        }
      }
    }
  }
  refreshSnapshots();
  collect();
}

void forgetDLNameLater(const std::string& name) { state().dlNames.push_back(name); }

void destroySession() {
  ModelState& st = state();
  CATSession* s = st.session;
  if (!s) return;
  SessionData& data = Access::data(s);
  // Editors first: their windows go before the documents they show.
  std::vector<CATFrmEditor*> editors;
  editors.swap(data.editors);
  for (CATFrmEditor* e : editors) Access::endEditor(e);
  while (!data.documents.empty()) unload(data.documents.back());
  st.session = nullptr;
  s->Release();
}

void clearRecords() {
  state().events.clear();
  clearSelectionRecords();
  clearPrintRecords();
}

void editorEnded(CATFrmEditor* editor) {
  CATSession* s = session();
  if (!s) return;
  auto& editors = Access::data(s).editors;
  auto it = std::find(editors.begin(), editors.end(), editor);
  if (it == editors.end()) return;
  editors.erase(it);
  sync();
}

std::vector<catmodel::Event>& events() { return state().events; }

void installSession(CATSession* s) { state().session = s; }

void forgetDLNames() {
  for (const std::string& n : state().dlNames) CATDLNameTable::Remove(n.c_str());
  state().dlNames.clear();
}

}  // namespace impl
}  // namespace catmodel

using namespace catmodel::impl;

// ---- CATSession ------------------------------------------------------------------

CATImplementClass(CATSession, Implementation, CATBaseUnknown, CATSession);

CATSession::CATSession(const char* name) : _d(new SessionData) { _d->name = name ? name : ""; }

CATSession::~CATSession() { delete _d; }

CATSession* CATSession::GetPtrSession() { return session(); }

const char* CATSession::GetID() const { return _d->name.c_str(); }

const CATListPtrCATDocument* CATSession::ListDocuments() const {
  return _d->documents.empty() ? nullptr : &_d->list;
}

HRESULT CATSession::Open(const char* path, CATBoolean readOnly, CATFrmEditor** editor) {
  if (editor) *editor = nullptr;
  HRESULT hr;
  if (Faulted("Open", hr)) return hr;
  // The editor keeps what it opens: closing it lets the document go, unless
  // the document was opened for itself already.
  CATDocument* known = findLoaded(path ? path : "");
  const bool wasDirect = known && Access::data(known).direct;
  CATDocument* document = nullptr;
  hr = CATDocumentServices::OpenDocument(path ? path : "", document);
  if (FAILED(hr) || !document) return E_FAIL;
  Access::data(document).direct = wasDirect;
  CATFrmEditor* e = Access::newEditor(document);
  _d->editors.push_back(e);
  if (editor) *editor = e;
  if (catmodel::EditorFrame* frame = catmodel::editorFrame()) frame->editorOpened(e);
  return S_OK;
}

CATSession* GetPtrSession() { return session(); }

HRESULT Create_Session(const char* name, CATSession*& s) {
  if (session()) {
    s = session();
    return E_FAIL;
  }
  s = Access::newSession(name);
  installSession(s);
  return S_OK;
}

HRESULT Delete_Session(const char* name) {
  CATSession* s = session();
  if (!s || std::string(s->GetID()) != (name ? name : "")) return E_FAIL;
  destroySession();
  return S_OK;
}

HRESULT CATLockDocument(CATDocument& document) {
  ++Access::data(&document).locks;
  return S_OK;
}

HRESULT CATUnLockDocument(CATDocument& document) {
  DocumentData& d = Access::data(&document);
  if (d.locks <= 0) return E_FAIL;
  --d.locks;
  return S_OK;
}

// ---- CATDocumentServices -----------------------------------------------------------

namespace {

catmodel::Event event(const char* kind, const CATUnicodeString& document, const CATUnicodeString& path,
                      const std::string& format, HRESULT result) {
  return catmodel::Event{kind, utf8(document), utf8(path), format, result};
}

bool inSession(CATDocument& document) { return session() && Access::data(&document).inSession; }

}  // namespace

HRESULT CATDocumentServices::GetDocumentInSession(const CATUnicodeString& storageName,
                                                  CATDocument*& document) {
  document = findLoaded(storageName);
  return document ? S_OK : E_FAIL;
}

HRESULT CATDocumentServices::OpenDocument(const CATUnicodeString& storageName, CATDocument*& document,
                                          CATBoolean browse) {
  document = findLoaded(storageName);
  HRESULT hr;
  if (document) {
    Access::data(document).direct = true;
    hr = S_FALSE;
  } else {
    std::string reason;
    document = loadFile(storageName, true, reason);
    hr = document ? S_OK : E_FAIL;
    if (document) sync();
  }
  record(event("open", storageName, storageName, "", hr));
  return hr;
}

HRESULT CATDocumentServices::New(const char* type, CATDocument*& document) {
  document = nullptr;
  if (!session() || !type || !*type) return E_FAIL;
  const std::string t(type);
  std::string base(t);
  if (base.compare(0, 3, "CAT") == 0 && base.size() > 3) base = base.substr(3);
  CATUnicodeString name;
  std::string number;
  for (int n = 1;; ++n) {
    number = base + std::to_string(n);
    name = CATUnicodeString((number + "." + t).c_str());
    if (!findLoaded(name)) break;
  }
  std::string text =
      "CATModelDocument\t1\n" + formatLine({"type", t}) + formatLine({"uuid", uuidText(CATUuid())});
  if (t == "CATPart") text += formatLine({"feature", number});
  if (t == "CATPart" || t == "CATProduct") text += formatLine({"reference", "root", number});
  document = Access::newDocument("");
  DocumentData& d = Access::data(document);
  d.storage = name;
  std::string reason;
  readDocument(text, document, reason);
  d.direct = true;
  completeDocument(document);
  addToSession(document);
  return S_OK;
}

HRESULT CATDocumentServices::Save(CATDocument& document, int flag) {
  HRESULT hr = E_FAIL;
  DocumentData& d = Access::data(&document);
  if (inSession(document) && d.saved && writeTextFile(physicalPath(d.storage), writeDocument(&document))) {
    d.dirty = false;
    hr = S_OK;
  }
  record(event("save", d.storage, d.storage, "", hr));
  return hr;
}

HRESULT CATDocumentServices::SaveAs(CATDocument& document, const CATUnicodeString& path, const char* format,
                                    CATBoolean keepUuid) {
  DocumentData& d = Access::data(&document);
  const CATUnicodeString old = d.storage;
  const std::string type = format ? format : "";
  HRESULT hr = E_FAIL;
  CATDocument* other = findLoaded(path);
  if (Access::faulted(document, "SaveAs", hr)) {
    // As the test asked: a host that answers without writing, or fails.
  } else if (inSession(document) && !path.IsNull() && (!other || other == &document)) {
    if (!type.empty() && exportDrawing(document, path, type, hr)) {
      // A drawing's export, sheet by sheet.
    } else if (!type.empty() && exportPart(document, path, type, hr)) {
      // A part's geometry.
    } else if (!type.empty()) {
      // An export: a file of that type made from the document.
      std::string text =
          "CATModelDocument\t1\n" + formatLine({"type", type}) + formatLine({"source", utf8(old)});
      if (writeTextFile(physicalPath(path), text)) hr = S_OK;
    } else {
      const CATUuid previous = d.uuid;
      if (!keepUuid) d.uuid = CATUuid();
      if (writeTextFile(physicalPath(path), writeDocument(&document))) {
        setStorage(&document, path);
        d.saved = true;
        d.dirty = false;
        hr = S_OK;
        // The documents that use this one now point to the new file; the
        // index learns the new name once for each of them.
        const Repointing saved(&document, old, path);
        for (CATDocument* pointing : linkCandidates(&document, old))
          if (repointInstances(pointing, saved)) markDirty(pointing);
      } else {
        d.uuid = previous;
      }
    }
  }
  record(event("saveAs", old, path, type, hr));
  return hr;
}

HRESULT CATDocumentServices::Remove(CATDocument& document, int flag) {
  DocumentData& d = Access::data(&document);
  const CATUnicodeString name = d.storage;
  HRESULT hr = E_FAIL;
  if (inSession(document) && d.locks == 0) {
    d.direct = false;
    // A link resolved to the document does not keep it against its removal: it
    // is unresolved again (and resolves anew when the document comes back).
    for (CATDocument* other : Access::data(session()).documents)
      forEachLink(other, [&](SpecLink& link) {
        if (link.bound != &document) return;
        link.bound = nullptr;
        linksChanged(other);
      });
    sync();
    hr = findLoaded(name) == &document ? S_FALSE : S_OK;
  }
  record(event("remove", name, name, "", hr));
  return hr;
}
