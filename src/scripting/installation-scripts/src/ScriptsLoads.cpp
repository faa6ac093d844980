// The sample installation's load scripts: the documents the PDM side has
// delivered (each element of "desc.xml" in the temporary folder) opened,
// merged into a product, inserted, put in place of an instance, or their PDM
// attributes taken, each under the command identifier of its header.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "CATIADocument.h"
#include "CATIAProduct.h"
#include "CATIAProducts.h"
#include "CATScriptUtilities.h"
#include "CATUnicodeString.h"
#include "RQ3IACAACATScriptFactory.h"
#include "ScriptRun.h"
#include "Scripts.h"
#include "WinPath.h"
#include "oleauto.h"

namespace rq3scripts {

namespace {

bool hasFolder(const std::string& path) { return path.find_first_of("/\\") != std::string::npos; }

// The delivered documents of the description, in its order: each element's
// "File_Name", "Mask" and "Part_Number"; the "Target" of its options.
struct Delivery {
  struct Document {
    std::string file, partNumber;
    int mask = 0;
  };
  std::vector<Document> documents;
  std::string target;
};

Delivery deliveryOf(const std::vector<std::string>& description) {
  Delivery delivery;
  bool inElement = false;
  for (size_t i = 0; i < description.size(); ++i) {
    const std::string& line = description[i];
    const std::string value = i + 1 < description.size() ? description[i + 1] : std::string();
    if (line == "<Item_Info>") {
      inElement = true;
      delivery.documents.push_back(Delivery::Document());
    } else if (line == "</Item_Info>") {
      inElement = false;
    } else if (line == "<Target>") {
      delivery.target = value;
    } else if (inElement && line == "<File_Name>" && value != "ERROR") {
      delivery.documents.back().file = value;
    } else if (inElement && line == "<Part_Number>") {
      delivery.documents.back().partNumber = value;
    } else if (inElement && line == "<Mask>") {
      delivery.documents.back().mask = std::atoi(value.c_str());
    }
  }
  std::vector<Delivery::Document> named;
  for (const Delivery::Document& d : delivery.documents)
    if (!d.file.empty()) named.push_back(d);
  delivery.documents = named;
  return delivery;
}

// One run of a load script: the delivery the PDM side described read, then the work.
template <class Work>
HRESULT loadRun(const catmodel::ScriptCall& call, short command, Work work) {
  return resourcesRun(call, command, [&](ScriptRun& run) {
    const std::string temporary = run.varEnv("Klix_tmp_dir");
    bool read = false;
    const std::vector<std::string> description = linesOf(temporary + "/desc.xml", read);
    if (!read) {
      run.journal("No description of the documents to load in " + temporary);
      return E_FAIL;
    }
    return work(run, deliveryOf(description));
  });
}

std::string pathOf(const ScriptRun& run, const std::string& file) {
  return hasFolder(file) ? file : run.varEnv("Klix_files_dir") + "/" + file;
}

// Each delivered document opened, counted among the loaded ones, and given the mask the PDM side names.
HRESULT openDelivered(ScriptRun& run, const Delivery& delivery) {
  HRESULT rc = S_OK;
  for (const Delivery::Document& d : delivery.documents) {
    const std::string path = pathOf(run, d.file);
    CATIADocument* document = run.open(path);
    if (!document) {
      run.journal("Cannot open the document " + path);
      rc = E_FAIL;
      continue;
    }
    run.factory()->addLoadedDocument(document);
    CATIAProduct* root = d.mask > 0 ? ScriptRun::rootProduct(document) : nullptr;
    if (root) {
      run.factory()->setMaskValue(root, static_cast<short>(d.mask), 1, 0);
      root->Release();
    }
    document->Release();
    run.journal("Document " + path + " loaded");
  }
  return rc;
}

// The delivered documents added as components of the product (product.Products.AddComponentsFromFiles).
HRESULT addDelivered(ScriptRun& run, const Delivery& delivery, CATIAProduct* product) {
  if (!product || delivery.documents.empty()) {
    run.journal(product ? "No document to add" : "No product to add the documents to");
    return E_FAIL;
  }
  std::vector<CATUnicodeString> files;
  for (const Delivery::Document& d : delivery.documents) {
    CATUnicodeString path;
    path.BuildFromUTF8(pathOf(run, d.file));
    files.push_back(path);
  }
  CATSafeArrayVariant* list =
      CATScriptUtilities::BuildSafeArrayVariant(files.data(), static_cast<CATLONG>(files.size()));
  CATIAProducts* children = nullptr;
  HRESULT rc = list ? product->get_Products(children) : E_FAIL;
  CATBSTR all = bstr("All");
  if (SUCCEEDED(rc) && children) rc = children->AddComponentsFromFiles(*list, all);
  SysFreeString(all);
  if (children) children->Release();
  if (list) SafeArrayDestroy(list);
  run.journal(SUCCEEDED(rc) ? "Documents added" : "The documents cannot be added");
  return rc;
}

// The first product the user has selected (counted); the others released.
CATIAProduct* firstSelected(const ScriptRun& run) {
  std::vector<CATIAProduct*> selected = run.selectedProducts();
  for (size_t i = 1; i < selected.size(); ++i) selected[i]->Release();
  return selected.empty() ? nullptr : selected.front();
}

CATIAProduct* activeRoot(const ScriptRun& run) {
  CATIADocument* active = run.activeDocument();
  CATIAProduct* root = ScriptRun::rootProduct(active);
  if (active) active->Release();
  return root;
}

// The child of the product of that instance name (counted), null when none.
CATIAProduct* childNamed(CATIAProduct* product, const std::string& name) {
  CATIAProducts* children = nullptr;
  if (!product || FAILED(product->get_Products(children)) || !children) return nullptr;
  CATVariant index;
  VariantInit(&index);
  index.vt = VT_BSTR;
  index.bstrVal = bstr(name);
  CATIAProduct* child = nullptr;
  if (FAILED(children->Item(index, child))) child = nullptr;
  VariantClear(&index);
  children->Release();
  return child;
}

// Where a merge adds the documents, and with what it does it.
enum class Into { ActiveRoot, Selected, SelectedLevel, Target };

HRESULT mergeDelivered(ScriptRun& run, const Delivery& delivery, Into into) {
  CATIAProduct* product = nullptr;
  if (into == Into::ActiveRoot) product = activeRoot(run);
  if (into == Into::Selected) product = firstSelected(run);
  if (into == Into::SelectedLevel) {
    // The level of the selection: the father of the selected instance.
    CATIAProduct* selected = firstSelected(run);
    CATBaseDispatch* father = nullptr;
    if (selected && SUCCEEDED(selected->get_Parent(father)) && father) {
      void* p = nullptr;
      if (SUCCEEDED(father->QueryInterface(IID_CATIAProduct, &p))) product = static_cast<CATIAProduct*>(p);
      father->Release();
    }
    if (selected) selected->Release();
  }
  if (into == Into::Target) {
    CATIAProduct* root = activeRoot(run);
    product = delivery.target.empty() ? nullptr : childNamed(root, delivery.target);
    if (root) root->Release();
  }
  const HRESULT rc = addDelivered(run, delivery, product);
  if (product) product->Release();
  return rc;
}

// The selected instance takes the first delivered document as its reference.
HRESULT replaceSelected(ScriptRun& run, const Delivery& delivery) {
  CATIAProduct* selected = firstSelected(run);
  const bool replaced = selected && !delivery.documents.empty() &&
                        run.replaceComponent(selected, pathOf(run, delivery.documents.front().file));
  if (selected) selected->Release();
  run.journal(replaced ? "Instance replaced" : "Nothing selected to replace, or nothing delivered");
  return replaced ? S_OK : E_FAIL;
}

// The documents open in CATIA take the part numbers the PDM side names for them.
HRESULT refreshOpen(ScriptRun& run, const Delivery& delivery) {
  HRESULT rc = delivery.documents.empty() ? E_FAIL : S_OK;
  for (const Delivery::Document& d : delivery.documents) {
    CATIADocument* document = run.openDocument(d.file);
    CATIAProduct* root = ScriptRun::rootProduct(document);
    CATBSTR number = bstr(d.partNumber);
    const HRESULT set =
        root && !d.partNumber.empty() ? run.factory()->setPartNumberCAA(root, number) : E_FAIL;
    SysFreeString(number);
    if (FAILED(set)) rc = set;
    run.journal((SUCCEEDED(set) ? "Refreshed " : "Cannot refresh ") + d.file);
    if (root) root->Release();
    if (document) document->Release();
  }
  return rc;
}

// The selected instances shown by their CGR: visualisation mode.
HRESULT selectedAsCgr(ScriptRun& run) {
  const short kVisualisation = 3;  // the scripting object's code of the visualisation mode
  std::vector<CATIAProduct*> selected = run.selectedProducts();
  HRESULT rc = selected.empty() ? E_FAIL : S_OK;
  for (CATIAProduct* product : selected) {
    const HRESULT set = run.factory()->setWorkMode(product, kVisualisation);
    if (FAILED(set)) rc = set;
    product->Release();
  }
  run.journal(SUCCEEDED(rc) ? "Selected instances loaded as CGR" : "Nothing selected to load as CGR");
  return rc;
}

// The documents the selected document (or the active one) links to, loaded.
HRESULT readLinked(ScriptRun& run) {
  CATIADocument* active = run.activeDocument();
  CATIADocument* document = nullptr;
  run.factory()->getSelectedDocumentForRLD(document);
  if (!document) document = active, active = nullptr;
  if (active) active->Release();
  const HRESULT rc = document ? run.factory()->loadAllDrawingLinks(document) : E_FAIL;
  if (document) document->Release();
  return rc;
}

// The documents the active document's multi-model links point to, as its side
// file lists them, read from its own folder (where the PDM side delivered them
// with it), and its links pointed to them there.
HRESULT browseMultiModelLinks(ScriptRun& run) {
  CATIADocument* active = run.activeDocument();
  CATBSTR full = nullptr;
  if (!active || FAILED(active->get_FullName(full))) {
    run.journal("No document whose multi-model links to browse");
    SysFreeString(full);
    if (active) active->Release();
    return E_FAIL;
  }
  const std::string path = text(full);
  const size_t cut = path.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? std::string(".") : path.substr(0, cut);
  CATSafeArrayVariant* listed = nullptr;
  HRESULT rc = run.factory()->getMMLDocFromDat(full, listed);
  SysFreeString(full);
  CATLONG count = 0;
  std::vector<CATUnicodeString> names;
  if (SUCCEEDED(rc) && listed &&
      SUCCEEDED(CATScriptUtilities::ConvertSafeArrayVariant(listed, static_cast<CATUnicodeString*>(nullptr),
                                                            count))) {
    names.resize(static_cast<size_t>(count));
    CATScriptUtilities::ConvertSafeArrayVariant(listed, names.data(), count);
  }
  if (listed) SafeArrayDestroy(listed);
  int read = 0;
  for (const CATUnicodeString& name : names) {
    if (name.IsNull()) continue;  // the list opens with an empty text
    const std::string pointed = folder + "/" + name.ConvertToUTF8();
    CATIADocument* document = ScriptRun::read(pointed);
    run.journal((document ? "Read " : "Cannot read ") + pointed);
    if (!document) {
      rc = E_FAIL;
      continue;
    }
    ++read;
    document->Release();
  }
  if (SUCCEEDED(rc) && read == 0) {
    run.journal("No multi-model link to browse");
    rc = E_FAIL;
  }
  CATBSTR into = bstr(folder + "/");
  if (SUCCEEDED(rc)) rc = run.factory()->linkPointedMMLDocsInSession(active, into);
  SysFreeString(into);
  active->Release();
  return rc;
}

// A chain of the PDM side's status window: what it lists selected in CATIA
// under the chain's command, the chain's work on the selection, then the
// listed documents' states refreshed in the status window.
// The highlight of a replace takes the list away once read: the list is kept
// for the states, written back before they are asked for.
HRESULT statusWindowChain(ScriptRun& run, short command, HRESULT (*work)(ScriptRun&, const Delivery&)) {
  const std::string temporary = run.varEnv("Klix_tmp_dir");
  bool read = false;
  const Delivery delivery = deliveryOf(linesOf(temporary + "/desc.xml", read));
  const std::string list = temporary + "/documentsOfStatusWindow.xml";
  const std::vector<std::string> listed = linesOf(list, read);
  HRESULT rc = run.factory()->startHighlightFactory();
  if (SUCCEEDED(rc)) rc = work(run, delivery);
  if (FAILED(rc)) return rc;
  std::ofstream again(win::hostPath(list), std::ios::binary | std::ios::trunc);
  for (const std::string& line : listed) again << line << "\n";
  again.close();
  CATBSTR name = nullptr;
  run.factory()->getProcessLogFileName(command, name);
  CATBSTR log = bstr(temporary + "/" + text(name));
  rc = run.factory()->updateStatusWindow(log, statusWindowProcess(run));
  SysFreeString(log);
  SysFreeString(name);
  return rc;
}

}  // namespace

void registerLoadScripts() {
  struct Entry {
    const char* file;
    short command;
    HRESULT (*work)(ScriptRun&, const Delivery&);
  };
  static const Entry entries[] = {
      {"Load.CATScript", 1, [](ScriptRun& r, const Delivery& d) { return openDelivered(r, d); }},
      {"Mav2FinalLoad.CATScript", 79, [](ScriptRun& r, const Delivery& d) { return openDelivered(r, d); }},
      {"Load_merge.CATScript", 2,
       [](ScriptRun& r, const Delivery& d) { return mergeDelivered(r, d, Into::ActiveRoot); }},
      {"Load_merge_SelectedLevel.CATScript", 3,
       [](ScriptRun& r, const Delivery& d) { return mergeDelivered(r, d, Into::SelectedLevel); }},
      {"Load_merge_Target.CATScript", 4,
       [](ScriptRun& r, const Delivery& d) { return mergeDelivered(r, d, Into::Target); }},
      {"Insert.CATScript", 57,
       [](ScriptRun& r, const Delivery& d) { return mergeDelivered(r, d, Into::Selected); }},
      {"Replace.CATScript", 58, [](ScriptRun& r, const Delivery& d) { return replaceSelected(r, d); }},
      {"Mav2ReplaceByRevision.CATScript", 44,
       [](ScriptRun& r, const Delivery& d) { return replaceSelected(r, d); }},
      {"Refresh.CATScript", 19, [](ScriptRun& r, const Delivery& d) { return refreshOpen(r, d); }},
      {"Mav2FinalLoadMerge.CATScript", 80,
       [](ScriptRun& r, const Delivery& d) { return mergeDelivered(r, d, Into::ActiveRoot); }},
      {"Mav2FinalInsert.CATScript", 81,
       [](ScriptRun& r, const Delivery& d) { return mergeDelivered(r, d, Into::Selected); }},
      {"Mav2FinalReplace.CATScript", 82,
       [](ScriptRun& r, const Delivery& d) { return replaceSelected(r, d); }},
      {"Mav2QVAddComponent.CATScript", 120,
       [](ScriptRun& r, const Delivery& d) { return mergeDelivered(r, d, Into::ActiveRoot); }},
  };
  for (const Entry& e : entries)
    catmodel::registerScript(e.file, [e](const catmodel::ScriptCall& call, CATVariant&) {
      return loadRun(call, e.command, e.work);
    });
  // The status window's chains that refresh, or replace by their revision, what it lists.
  catmodel::registerScript(
      "Mav2MultiProcRefreshSD.CATScript", [](const catmodel::ScriptCall& call, CATVariant&) {
        return journalRun(call, 54, [](ScriptRun& run) { return statusWindowChain(run, 54, &refreshOpen); });
      });
  catmodel::registerScript("Mav2MultiProcReplaceByRevisionSD.CATScript", [](const catmodel::ScriptCall& call,
                                                                            CATVariant&) {
    return journalRun(call, 55, [](ScriptRun& run) { return statusWindowChain(run, 55, &replaceSelected); });
  });
  // The two that read no delivery.
  catmodel::registerScript("Mav2ReplaceLoadAsCgr.CATScript",
                           [](const catmodel::ScriptCall& call, CATVariant&) {
                             return resourcesRun(call, 40, [](ScriptRun& run) { return selectedAsCgr(run); });
                           });
  catmodel::registerScript("BrowseMML.CATScript", [](const catmodel::ScriptCall& call, CATVariant&) {
    return resourcesRun(call, 38, [](ScriptRun& run) { return browseMultiModelLinks(run); });
  });
  catmodel::registerScript("Read_linked_documents.CATScript",
                           [](const catmodel::ScriptCall& call, CATVariant&) {
                             return resourcesRun(call, 14, [](ScriptRun& run) { return readLinked(run); });
                           });
}

}  // namespace rq3scripts
