/*
 * Takes a picture of a CATIA session and tells, in short sentences, how two such pictures differ.
 * observeCatia fills a CatiaState with documents, instance trees, parameters, links, selection,
 * windows and staging files; changesOf compares the one taken before a run with the one taken
 * after it. Documents are listed by their full storage name, but their instances, parameters and
 * links are keyed by file name alone. The browsers' pages are not in the picture: changesOf reads
 * them live, so it has to be called while the session is still as the second picture shows it.
 */
#include "HostObserve.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "CATApplicationFrame.h"
#include "CATCSO.h"
#include "CATDlgDocument.h"
#include "CATDocument.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATIContainer.h"
#include "CATIDocRoots.h"
#include "CATILinkableObject.h"
#include "CATIProduct.h"
#include "CATIProductInSession.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "CATPrsWorkModeServices.h"
#include "CATSequenceOctet.h"
#include "CATSession.h"
#include "CATSessionServices.h"
#include "MSKIMaskManager.h"
#include "RQ3CAAToolsInstanceProperty.h"
#include "WebView2StandIn.h"
#include "WinUser.h"

namespace rq3host {

namespace {

// Cuts at either kind of slash, so "C:\data\Rail.CATPart" and "data/Rail.CATPart" both give
// "Rail.CATPart".
std::string fileNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool isSeedPart(const std::string& storage) { return fileNameOf(storage) == "seedpart_CAA.CATPart"; }

// A document as the user finds it: its path below the folder CATIA runs in, "/" between folders.
std::string shownPath(std::string storage) {
  // Slashes are unified before the comparison; a path outside the current folder is returned
  // whole, with only its slashes changed.
  std::replace(storage.begin(), storage.end(), '\\', '/');
  std::error_code ec;
  // The closing slash keeps a sibling folder from matching: "/work/run2/a" does not start with
  // "/work/run/".
  const std::string here = std::filesystem::current_path(ec).string() + "/";
  if (!ec && storage.compare(0, here.size(), here) == 0) storage.erase(0, here.size());
  return storage;
}

std::string text(const CATUnicodeString& value) { return value.ConvertToUTF8(); }

// Gives an empty string for a null product or a failed call, so a caller cannot tell these from an
// empty name.
std::string instanceName(CATIProduct* product) {
  CATUnicodeString name;
  if (!product || FAILED(product->GetPrdInstanceName(name))) return std::string();
  return text(name);
}

CATIProduct_var rootProductOf(CATDocument* document) {
  CATIDocRoots_var roots = CATBaseUnknown_var(document);
  if (!roots) return CATIProduct_var();
  // The list is the caller's to delete, and CATIA lists count from 1, so the first root is at
  // index 1. The smart pointer holds its own reference, which lets the root outlive the list.
  CATListValCATBaseUnknown_var* list = roots->GiveDocRoots();
  CATIProduct_var root;
  if (list && list->Size() > 0) root = (*list)[1];
  delete list;
  return root;
}

// Reads each value on its own: where an interface is not supported or a guarded call fails, that
// field keeps its default and the rest are still filled. The product must not be null; walk and
// observeCatia check this before they call.
InstanceState stateOf(CATIProduct* product) {
  InstanceState state;
  MSKIMaskManager_var masks = CATBaseUnknown_var(GetPtrSession());
  if (!!masks) masks->getMask(product, &state.mask);
  CATIProductInSession_var inSession = CATBaseUnknown_var(product);
  CATUnicodeString shape;
  if (!!inSession && SUCCEEDED(inSession->GetActiveShapeName(shape))) state.activeShape = text(shape);
  state.partNumber = text(product->GetPartNumber());
  CATPrsWorkModeServices::GetWorkMode(product, state.workMode);
  // The file behind an instance is reached through its reference product, whose document is asked
  // for its storage name. Without a document the field stays empty, and instanceChanges then tells
  // no change of reference.
  CATILinkableObject_var linkable = CATBaseUnknown_var(product->GetReferenceProduct());
  CATDocument* reference = !!linkable ? linkable->GetDocument() : nullptr;
  if (reference) state.reference = fileNameOf(text(reference->StorageName()));
  // The instance properties the system keeps on a first-level instance.
  CATListValCATUnicodeString names, values;
  // Names and values are parallel lists counted from 1; the loop ends with the shorter one. The
  // result is a single string such as "A=1, B=2", so a change in one property makes the whole set
  // be told again.
  if (SUCCEEDED(
          RQ3CAAToolsInstanceProperty::getAllKlixInstancePropertiesNamesAndValues(product, names, values)))
    for (int i = 1; i <= names.Size() && i <= values.Size(); ++i)
      state.properties += (state.properties.empty() ? "" : ", ") + text(names[i]) + "=" + text(values[i]);
  return state;
}

// Goes depth first and stores each product under its instance path. The root has the empty path,
// its children bare names, and deeper ones names joined by slashes, as in "Frame.1/Rail.1".
// instanceChanges relies on this form to find an instance's father.
void walk(CATIProduct* product, const std::string& path, std::map<std::string, InstanceState>& into) {
  into[path] = stateOf(product);
  CATListValCATBaseUnknown_var* children = product->GetChildren("CATIProduct");
  for (int i = 1; children && i <= children->Size(); ++i) {
    CATIProduct_var child = (*children)[i];
    if (!child) continue;
    const std::string name = instanceName(child);
    walk(child, path.empty() ? name : path + "/" + name, into);
  }
  // GetChildren hands over a list that the caller has to delete, once at each level of the
  // recursion.
  delete children;
}

// The documents whose structure is told: those of the windows and those the run loaded.
std::vector<CATDocument*> shownDocuments(const std::vector<std::string>& storages) {
  // Collects from both sources, as a window can show a document the storages do not list, and a
  // loaded document need not have a window.
  std::vector<CATDocument*> documents;
  for (CATFrmWindow* window : catframe::windows())
    if (window->GetEditor() && window->GetEditor()->GetDocument())
      documents.push_back(window->GetEditor()->GetDocument());
  for (const std::string& storage : storages)
    if (CATDocument* d = catmodel::findDocument(storage)) documents.push_back(d);
  // A document found both ways is kept once, at its first place, so that it is not observed twice.
  std::vector<CATDocument*> unique;
  for (CATDocument* d : documents)
    if (std::find(unique.begin(), unique.end(), d) == unique.end()) unique.push_back(d);
  return unique;
}

// Compares the exact type name, so an object of a type derived from `type` does not match. Null
// gives false, which lets callers pass the result of a failed query straight in.
bool hasLateType(CATBaseUnknown* object, const char* type) {
  return object && object->IsA() && std::string(object->IsA()) == type;
}

// The document a multi-model link names: the first text of its storage.
std::string storedTarget(CATISpecAttrAccess* access, CATISpecAttrKey* key) {
  SEQUENCE(octet) storage;
  if (FAILED(access->GetExternalLinkStorage(key, storage))) return std::string();
  std::string first;
  // Stops at the first zero octet, which ends the first text, or at the end of the storage if
  // there is none.
  for (unsigned int i = 0; i < storage.length() && storage[i] != 0; ++i)
    first += static_cast<char>(storage[i]);
  return first;
}

// Returns the interface with the reference that QueryInterface added, so the caller must release
// it; null when the object is null or lacks the interface.
template <class I>
I* query(const CATBaseUnknown_var& object, const IID& iid) {
  I* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return nullptr;
  return out;
}

// The documents the multi-model links of a document name, read from its link
// container's repositories ("Context") without resolving them.
std::vector<std::string> multiModelLinksOf(CATDocument* document) {
  std::vector<std::string> named;
  CATIContainer* compound = document->GetCompoundContainer();
  CATListValCATBaseUnknown_var* containers = nullptr;
  if (compound) compound->ListMembersHere("CATIContainer", containers);
  // Only the listed members are needed from here on, so the compound container is released before
  // the loop.
  if (compound) compound->Release();
  for (int i = 1; containers && i <= containers->Size(); ++i) {
    CATIContainer* container = query<CATIContainer>((*containers)[i], IID_CATIContainer);
    CATListValCATBaseUnknown_var* features = nullptr;
    // For a container of another type `features` stays null, and the inner loop and the delete
    // below do nothing.
    if (hasLateType(container, "CATXDocLinkCont")) container->ListMembersHere("CATISpecObject", features);
    if (container) container->Release();
    for (int j = 1; features && j <= features->Size(); ++j) {
      CATISpecAttrAccess* access = query<CATISpecAttrAccess>((*features)[j], IID_CATISpecAttrAccess);
      // hasLateType is also the null check on `access`: GetAttrKey is reached only when the query
      // succeeded.
      CATISpecAttrKey* key =
          hasLateType(access, "CATXDLRepository") ? access->GetAttrKey("Context") : nullptr;
      const std::string target = key ? storedTarget(access, key) : std::string();
      // Key and interface are released once the target has been copied into a string, whether or
      // not a target was found.
      if (key) key->Release();
      if (access) access->Release();
      if (!target.empty()) named.push_back(shownPath(target));
    }
    delete features;
  }
  delete containers;
  return named;
}

// The instance path of a selected object: the names of its instances from
// below the root down to the product nearest it; "(the root)" for the root.
std::string selectedPath(CATPathElement* path) {
  CATBaseUnknown* found = path ? path->FindElement(IID_CATIProduct) : nullptr;
  CATIProduct_var product = CATBaseUnknown_var(found);
  // The smart pointer has taken its own reference by now, so the one that came with FindElement
  // can be given back.
  if (found) found->Release();
  if (!product) return "(no product)";
  std::string out;
  // Climbs from the selected product to its father and puts each name in front, so Rail.1 inside
  // Frame.1 becomes "Frame.1/Rail.1". The climb ends at a reference product, which has no instance
  // name to add; starting on one leaves `out` empty.
  for (CATIProduct_var p = product; !!p && !p->IsReference(); p = p->GetFatherProduct())
    out = instanceName(p) + (out.empty() ? "" : "/" + out);
  return out.empty() ? "(the root)" : out;
}

void observeSelection(CatiaState& state) {
  CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor();
  CATCSO* cso = editor ? editor->GetCSO() : nullptr;
  // Without an editor or its selection set, both selection fields stay empty, and changesOf
  // reports nothing selected.
  if (!cso) return;
  if (editor->GetDocument()) state.selectionDocument = fileNameOf(text(editor->GetDocument()->StorageName()));
  for (int i = 0; i < cso->GetSize(); ++i) state.selection.push_back(selectedPath((*cso)[i]));
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator = ", ") {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
  return out;
}

// The changes of one document's instances: added, removed, and what they show.
void instanceChanges(const std::string& document, const std::map<std::string, InstanceState>& before,
                     const std::map<std::string, InstanceState>& after, std::vector<std::string>& facts) {
  // Indexed by the work mode, 0 to 3; the range check further down keeps any other value from
  // reading past the table.
  static const char* const kModes[] = {"visualisation", "default", "BREP", "design"};
  std::vector<std::string> added, removed, masks, shapes, numbers, modes, references, properties;
  for (const auto& [path, state] : after) {
    const auto old = before.find(path);
    if (old == before.end()) {
      // An instance added with its father is told by its father.
      const size_t cut = path.rfind('/');
      // If "A.1" and "A.1/B.1" are both new, only "A.1" is told, as the father "A.1" is missing
      // from `before`. Had "A.1" been there already, "A.1/B.1" would be told by itself.
      const std::string father = cut == std::string::npos ? std::string() : path.substr(0, cut);
      if (cut == std::string::npos || before.count(father))
        added.push_back(path + (state.mask ? " (mask " + std::to_string(state.mask) + ")" : ""));
      // A new instance has no earlier state to compare with, so apart from its mask nothing more
      // is said of it.
      continue;
    }
    const std::string shown = path.empty() ? "the root" : path;
    if (old->second.mask != state.mask) masks.push_back(shown + " " + std::to_string(state.mask));
    if (old->second.activeShape != state.activeShape)
      shapes.push_back(shown + " " + (state.activeShape.empty() ? "none" : state.activeShape));
    // From here each kind of change gets its own list, so one instance can appear in several
    // sentences, each time with its new value only.
    if (old->second.partNumber != state.partNumber) numbers.push_back(shown + " " + state.partNumber);
    if (old->second.workMode != state.workMode && state.workMode >= 0 && state.workMode <= 3)
      modes.push_back(shown + " " + kModes[state.workMode]);
    if (old->second.reference != state.reference && !state.reference.empty())
      references.push_back(shown + " " + state.reference);
    if (old->second.properties != state.properties) properties.push_back(shown + " " + state.properties);
  }
  // Removed instances are told path by path: unlike with added ones, the children of a removed
  // father are named too.
  for (const auto& [path, state] : before)
    if (!after.count(path)) removed.push_back(path);
  // One sentence per kind of change, in a fixed order; a kind without changes adds none, so equal
  // trees leave `facts` as it was.
  if (!added.empty()) facts.push_back("added " + joined(added) + " in " + document);
  if (!removed.empty()) facts.push_back("removed " + joined(removed) + " from " + document);
  if (!masks.empty()) facts.push_back("masks in " + document + ": " + joined(masks));
  if (!shapes.empty()) facts.push_back("active shapes in " + document + ": " + joined(shapes));
  if (!numbers.empty()) facts.push_back("part numbers in " + document + ": " + joined(numbers));
  if (!modes.empty()) facts.push_back("work modes in " + document + ": " + joined(modes));
  if (!references.empty()) facts.push_back("references in " + document + ": " + joined(references));
  if (!properties.empty()) facts.push_back("instance properties in " + document + ": " + joined(properties));
}

void parameterChanges(const CatiaState& before, const CatiaState& after, std::vector<std::string>& facts) {
  for (const auto& [document, values] : after.parameters) {
    const auto old = before.parameters.find(document);
    if (old == before.parameters.end()) continue;  // a document opened by the run
    std::vector<std::string> changed;
    for (const auto& [name, value] : values) {
      const auto was = old->second.find(name);
      // Tells a parameter that is new or has another value, in the form "name = value". One that
      // is gone from `after` is not told, since only the later values are walked.
      if (was == old->second.end() || was->second != value) changed.push_back(name + " = " + value);
    }
    if (!changed.empty()) facts.push_back("parameters of " + document + ": " + joined(changed));
  }
}

// The multi-model links of a document open before and after that name other documents now.
void multiModelLinkChanges(const CatiaState& before, const CatiaState& after,
                           std::vector<std::string>& facts) {
  for (const auto& [document, links] : after.multiModelLinks) {
    const auto old = before.multiModelLinks.find(document);
    // The lists are compared in order, so the same links in another order count as a change. A
    // document whose links are all gone is not told.
    if (old != before.multiModelLinks.end() && old->second != links && !links.empty())
      facts.push_back("the multi-model links of " + document + " name " + joined(links));
  }
}

void documentChanges(const CatiaState& before, const CatiaState& after, std::vector<std::string>& facts) {
  std::vector<std::string> opened, closed;
  for (const std::string& d : after.documents) {
    if (std::find(before.documents.begin(), before.documents.end(), d) != before.documents.end()) continue;
    const std::string name = fileNameOf(d);
    // Documents are matched by full storage name, but the instances are keyed by file name, so the
    // lookup needs the short one.
    const auto shown = after.instances.find(name);
    int mask = 0;
    // The empty path is the root. The count check comes first because at() would throw for a
    // document whose tree has no such entry; a mask of 0 is left out of the text.
    if (shown != after.instances.end() && shown->second.count("")) mask = shown->second.at("").mask;
    opened.push_back(shownPath(d) + (mask ? " (mask " + std::to_string(mask) + ")" : ""));
  }
  for (const std::string& d : before.documents)
    if (std::find(after.documents.begin(), after.documents.end(), d) == after.documents.end())
      closed.push_back(shownPath(d));
  if (!opened.empty()) facts.push_back("opened " + joined(opened));
  if (!closed.empty()) facts.push_back("closed " + joined(closed));
}

void webChanges(const CatiaState& before, std::vector<std::string>& facts) {
  // Browsers are matched with the earlier picture by position, which needs the list to keep its
  // order and to grow at its end. With one browser before and two now, the first is checked for
  // having closed and the second is told as new.
  const std::vector<webview::Browser> browsers = webview::browsers();
  for (size_t i = 0; i < browsers.size(); ++i) {
    const bool known = i < before.browsersClosed.size();
    if (known) {
      if (!before.browsersClosed[i] && browsers[i].closed())
        facts.push_back("the web client's window was closed");
      continue;
    }
    const std::vector<std::string> pages = browsers[i].navigations();
    if (pages.empty()) continue;  // a browser made ready that shows nothing yet
    // Only the last page is told, however many the browser went through.
    std::string fact = "the web client showed " + pages.back();
    if (browsers[i].closed()) fact += ", then closed";
    facts.push_back(fact);
  }
}

void stagingChanges(const CatiaState& before, const CatiaState& after, std::vector<std::string>& facts) {
  std::vector<std::string> got, lost, changed;
  for (const auto& [name, state] : after.staging) {
    const auto old = before.staging.find(name);
    if (old == before.staging.end())
      got.push_back(name);
    else if (old->second != state)
      changed.push_back(name);
  }
  for (const auto& [name, state] : before.staging)
    if (!after.staging.count(name)) lost.push_back(name);
  if (!got.empty()) facts.push_back("new in the staging folder: " + joined(got));
  if (!changed.empty()) facts.push_back("rewritten in the staging folder: " + joined(changed));
  if (!lost.empty()) facts.push_back("removed from the staging folder: " + joined(lost));
}

}  // namespace

void observeStaging(CatiaState& state, const std::string& staging) {
  // Cleared first, so a state that is filled again keeps no files from an earlier look, even when
  // no folder is given.
  state.staging.clear();
  std::error_code ec;
  if (staging.empty()) return;
  // With the error code, a folder that is missing or cannot be opened gives an empty loop instead
  // of an exception. Files in subfolders are not looked at.
  for (const auto& entry : std::filesystem::directory_iterator(staging, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const auto time = entry.last_write_time(ec).time_since_epoch();
    state.staging[entry.path().filename().string()] = {
        entry.file_size(ec), std::chrono::duration_cast<std::chrono::nanoseconds>(time).count()};
  }
}

// Builds the picture that changesOf compares. It changes nothing in the session itself, and parts
// of the session that are absent, such as a frame, an editor or a root product, leave their fields
// empty or false.
CatiaState observeCatia(const std::string& staging) {
  CatiaState state;
  // The seed part is kept out of the list, so it is never told as opened or closed.
  for (const std::string& d : catmodel::documentsInSession())
    if (!isSeedPart(d)) state.documents.push_back(d);
  for (CATDocument* document : shownDocuments(state.documents)) {
    const std::string name = fileNameOf(text(document->StorageName()));
    CATIProduct_var root = rootProductOf(document);
    // The entry in `instances` is made only for a document with a root product; one without is
    // then passed over when instances are compared.
    if (!!root) walk(root, "", state.instances[name]);
    state.parameters[name];  // a document without parameters yet is known too
    // The publisher is part of the key, so two parameters of the same name from different
    // publishers do not overwrite each other.
    for (const catmodel::ParameterRecord& p : catmodel::parameters(document))
      state.parameters[name][p.publisher + "\\" + p.name] = p.shown;
    // Stored even when empty, so that links made later in a document known before are seen as a
    // change.
    state.multiModelLinks[name] = multiModelLinksOf(document);
  }
  observeSelection(state);
  state.foreground = GetForegroundWindow();
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  CATDlgDocument* main = frame ? frame->GetApplicationDocument() : nullptr;
  // False when there is no frame or main window, whatever window is in front.
  state.catiaInFront = main && state.foreground == main->GetWindowHandle();
  // rfind with position 0 tests for a prefix: only lines that begin with "catalog " or "path " are
  // kept, and a change in the browser's other lines goes untold.
  for (const std::string& line : catframe::describeCatalogBrowser())
    if (line.rfind("catalog ", 0) == 0 || line.rfind("path ", 0) == 0) state.catalogBrowser.push_back(line);
  // One flag per browser, in list order; webChanges uses the number of flags to tell old browsers
  // from new ones.
  for (const webview::Browser& b : webview::browsers()) state.browsersClosed.push_back(b.closed());
  observeStaging(state, staging);
  return state;
}

// Walks the later picture and looks each thing up in the earlier one; the order of the calls below
// is the order of the sentences. Two equal pictures yield no facts, apart from what webChanges
// finds in the live browsers.
std::vector<std::string> changesOf(const CatiaState& before, const CatiaState& after) {
  std::vector<std::string> facts;
  documentChanges(before, after, facts);
  for (const auto& [document, instances] : after.instances) {
    const auto old = before.instances.find(document);
    if (old != before.instances.end()) {
      instanceChanges(document, old->second, instances, facts);
      continue;
    }
    // A document the run opened: what its instances show beyond a plain open
    // (its root's mask is told with its opening).
    std::map<std::string, InstanceState> opened = instances;
    // Builds an earlier state to compare with from the later one. Paths, part numbers, work modes
    // and references stay equal and so are not told, while masks below the root, active shapes and
    // properties are reset and show up wherever they are set. A child A.1 with mask 2 gives "A.1
    // 2" in the masks sentence.
    for (auto& [path, state] : opened) {
      if (!path.empty()) state.mask = 0;
      state.activeShape.clear();
      state.properties.clear();
    }
    instanceChanges(document, opened, instances, facts);
  }
  parameterChanges(before, after, facts);
  multiModelLinkChanges(before, after, facts);
  // A selection that was only cleared is not told. The document is compared too, since the same
  // instance paths can be selected in another one.
  if (!after.selection.empty() &&
      (after.selection != before.selection || after.selectionDocument != before.selectionDocument))
    facts.push_back("selected " + joined(after.selection) + " in " + after.selectionDocument);
  // Told only when CATIA gained the foreground, not when it kept or lost it.
  if (after.catiaInFront && !before.catiaInFront) facts.push_back("CATIA's window came to the front");
  webChanges(before, facts);
  if (after.catalogBrowser != before.catalogBrowser && !after.catalogBrowser.empty())
    facts.push_back("the catalog browser shows " + joined(after.catalogBrowser, " | "));
  stagingChanges(before, after, facts);
  return facts;
}

}  // namespace rq3host
