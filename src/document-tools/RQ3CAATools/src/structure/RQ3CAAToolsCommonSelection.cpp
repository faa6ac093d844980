// Selection and view: the products (and design tables) of the current
// selection, selection tests, a selection set holding a part's root, and the
// specification tree and the view following the selection.
#include <string>
#include <vector>

#include "CATApplicationFrame.h"
#include "CATCSO.h"
#include "CATCafCenterGraph.h"
#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATIAApplication.h"
#include "CATIDesignTable.h"
#include "CATIMechanicalFeature.h"
#include "CATIProduct.h"
#include "CATISpecObject.h"
#include "CATInit.h"
#include "CATListOfPointers.h"
#include "CATMetaClass.h"
#include "CATMsgCatalog.h"
#include "CATPathElement.h"
#include "CATSO.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "UTILFile.h"
#include "WinError.h"
#include "oleauto.h"

using rq3tools::journal;

namespace {

// Message numbers for showError: no usable object in the selection, and more than one.
const int kNothingSelected = 11133;
const int kSeveralSelected = 11134;

// The current editor's selection set; false without editor.
bool currentCSO(CATCSO*& cso) {
  cso = nullptr;
  CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor();
  if (!editor) return false;
  // The set may be null although the function returns true, so callers that need one test cso as
  // well.
  cso = editor->GetCSO();
  return true;
}

// The paths of the selection, in its order (borrowed).
std::vector<CATPathElement*> pathsOf(CATCSO* cso) {
  std::vector<CATPathElement*> paths;
  // Rewinds the set's own iteration; without it NextElement would go on from wherever the last
  // reader stopped.
  cso->InitElementList();
  for (CATBaseUnknown* element = cso->NextElement(); element; element = cso->NextElement())
    paths.push_back(dynamic_cast<CATPathElement*>(element));
  // An element that is not a path stays in the list as null, so the size still equals the number
  // of selected elements and the "more than one" tests hold. Callers have to check an entry before
  // using it.
  return paths;
}

// The product the path designates (counted), null when none.
CATIProduct* productOf(CATPathElement* path) {
  if (!path || path->GetSize() == 0) return nullptr;
  void* out = nullptr;
  // The last element of a path is the object actually picked, the ones before it are its parents.
  // If the pick is itself a product, the counted pointer from QueryInterface is the answer.
  CATBaseUnknown* last = (*path)[path->GetSize() - 1];
  if (last && SUCCEEDED(last->QueryInterface(IID_CATIProduct, &out)) && out)
    return static_cast<CATIProduct*>(out);
  // The pick is no product. The path is searched for one only when it runs through a mechanical
  // feature or through the root of a cgr or wrl document; for other picks the result is null, even
  // if a product stands further up the path.
  bool throughProduct = false;
  if (CATBaseUnknown* feature = path->FindElement(IID_CATIMechanicalFeature)) {
    // A feature or geometry inside a part.
    feature->Release();
    throughProduct = true;
  } else if (CATBaseUnknown* root = path->FindElement(IID_CATInit)) {
    // A visualisation-only component: the root of a cgr or wrl document.
    CATBaseUnknown* impl = root->GetImpl();
    throughProduct = impl && (impl->IsAKindOf("cgr") || impl->IsAKindOf("wrl"));
    root->Release();
  }
  if (!throughProduct) return nullptr;
  // The reference FindElement gives goes to the caller, who releases it. The two FindElement
  // results above served only as tests and were released on the spot.
  return dynamic_cast<CATIProduct*>(path->FindElement(IID_CATIProduct));
}

// Appends the product unless it is listed already (then it is released).
void addOnce(CATListPtrCATBaseUnknown& products, CATIProduct* product) {
  // Takes over the caller's reference: it ends up in the list or is released here. Identity is the
  // pointer, so two faces picked in one part whose paths lead to the same product object give one
  // entry. The list counts from 1.
  CATBaseUnknown* object = product;
  for (int i = 1; i <= products.Size(); ++i)
    if (products[i] == object) {
      product->Release();
      return;
    }
  products.Append(object);
}

}  // namespace

// S_OK means that there is an editor; cso can still be null.
HRESULT RQ3CAAToolsCommon::getCSO(CATCSO*& cso) { return currentCSO(cso) ? S_OK : E_FAIL; }

HRESULT RQ3CAAToolsCommon::getCSO(CATCSO** cso) { return cso ? getCSO(*cso) : E_INVALIDARG; }

// The silent variant for a path the caller already holds: no dialog and no journal entry. The
// product comes back counted.
HRESULT RQ3CAAToolsCommon::getSelectedProduct(CATPathElement* path, CATIProduct*& product) {
  product = nullptr;
  if (!path) return E_FAIL;
  product = productOf(path);
  return product ? S_OK : E_FAIL;
}

// Requires exactly one selected element and tells the user through a dialog when there are none or
// several. On S_OK the product is counted and the caller releases it; on failure it is null.
HRESULT RQ3CAAToolsCommon::getSelectedElement(CATIProduct*& product) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "GetSelectedElement", EMHOperation::kNoResult);
  product = nullptr;
  CATCSO* cso = nullptr;
  if (!currentCSO(cso)) return trace.fail(9002, "p_form_editor", E_FAIL);
  if (!cso) return trace.fail(9003, "GetCSO", E_FAIL);
  const std::vector<CATPathElement*> paths = pathsOf(cso);
  if (paths.empty()) {
    journal()->writeMsg("No object is selected. Stop process.");
    RQ3CAAIHMMessageDialog::showError(0, kNothingSelected);
    return trace.end(E_FAIL);
  }
  if (paths.size() > 1) {
    journal()->writeMsg("More than 1 object is selected. Stop process.");
    RQ3CAAIHMMessageDialog::showError(0, kSeveralSelected);
    return trace.end(E_FAIL);
  }
  if (!paths[0] || paths[0]->GetSize() == 0) return trace.fail(9003, "p_path_element->GetSize", E_FAIL);
  product = productOf(paths[0]);
  if (!product) {
    // Only records the error; the return follows after the dialog. The user sees the same message
    // as for an empty selection, since the pick leads to no product.
    trace.fail(9002, "opi_selected_catiproduct");
    RQ3CAAIHMMessageDialog::showError(0, kNothingSelected);
    return trace.end(E_FAIL);
  }
  return trace.end(S_OK);
}

// Returns the picked object itself, whatever its type, without adding a reference. S_OK does not
// promise an object: it stays null when the editor has no selection set or the path is empty, so
// the caller tests it.
HRESULT RQ3CAAToolsCommon::getSelectedObjectFromPathElement(CATBaseUnknown*& object) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getSelectedObjectFromPathElement",
                     EMHOperation::kNoResult);
  object = nullptr;
  CATCSO* cso = nullptr;
  if (!currentCSO(cso)) return trace.end(E_FAIL);
  if (!cso) return trace.end(S_OK);
  const std::vector<CATPathElement*> paths = pathsOf(cso);
  if (paths.empty()) {
    journal()->writeMsg("No object is selected. Stop process.");
    RQ3CAAIHMMessageDialog::showError(0, kNothingSelected);
    return trace.end(E_FAIL);
  }
  if (paths.size() > 1) {
    journal()->writeMsg("More than 1 object is selected. Stop process.");
    RQ3CAAIHMMessageDialog::showError(0, kSeveralSelected);
    return trace.end(E_FAIL);
  }
  if (paths[0] && paths[0]->GetSize() > 0) object = (*paths[0])[paths[0]->GetSize() - 1];
  return trace.end(S_OK);
}

// An empty selection, or one without products, gives S_OK and an empty list. Each entry holds a
// reference that the caller releases, as isSelectedInCatia does.
HRESULT RQ3CAAToolsCommon::getSelectedProducts(CATListPtrCATBaseUnknown& products) {
  products.RemoveAll();
  CATCSO* cso = nullptr;
  if (!currentCSO(cso) || !cso) return E_FAIL;
  for (CATPathElement* path : pathsOf(cso))
    if (CATIProduct* product = productOf(path)) addOnce(products, product);
  return S_OK;
}

HRESULT RQ3CAAToolsCommon::getSelectedProductsAndDesignTables(CATListPtrCATBaseUnknown& products,
                                                              CATListValCATUnicodeString& designTableFiles) {
  products.RemoveAll();
  designTableFiles.RemoveAll();
  CATCSO* cso = nullptr;
  if (!currentCSO(cso) || !cso) return E_FAIL;
  for (CATPathElement* path : pathsOf(cso)) {
    if (!path) continue;
    // The design table is looked for first because its path may also lead to a product; the
    // continue keeps one path from being entered in both lists.
    if (CATBaseUnknown* found = path->FindElement(IID_CATIDesignTable)) {
      auto* table = dynamic_cast<CATIDesignTable*>(found);
      CATUnicodeString file;
      getDesignTableFullFilename(table, file);
      // Locate gives 0 for an absent value, so a table selected twice is listed once.
      if (designTableFiles.Locate(file) == 0) designTableFiles.Append(file);
      found->Release();
      continue;
    }
    if (CATIProduct* product = productOf(path)) addOnce(products, product);
  }
  return S_OK;
}

HRESULT RQ3CAAToolsCommon::getAllDocNameFromSelection(CATListValCATUnicodeString& fileNames) {
  fileNames.RemoveAll();
  CATCSO* cso = nullptr;
  if (!currentCSO(cso) || !cso) return E_FAIL;
  HRESULT rc = S_OK;
  for (CATPathElement* path : pathsOf(cso)) {
    CATIProduct* product = productOf(path);
    if (!product) continue;
    CATDocument* document = nullptr;
    CATUnicodeString name;
    rc = getDocumentFileName(product, document, name);
    if (FAILED(rc)) {
      if (RQ3CAADebugOptions::getDebugModeValue()) journal()->writeMsg("getDocumentFileName is failed");
      product->Release();
      continue;
    }
    // For a component the name of the document is replaced by the product's own path, so that the
    // list names the component and not the document it was found in.
    if (document && std::string(document->IsA()) == "CATProduct" && isComponent(product))
      name = getProductPath(product);
    if (!name.IsNull()) {
      CATUnicodeString directory, file;
      rc = UTILFile::splitPathAndFileName(name, directory, file);
      // Names are compared without their folder: two files of the same name in different folders
      // give one entry.
      if (fileNames.Locate(file) == 0) fileNames.Append(file);
    }
    product->Release();
  }
  return rc;
}

// Expects a bare file name, since it is compared with the name left after the folder is split off;
// a full path would not match.
unsigned char RQ3CAAToolsCommon::isSelectedInCatia(CATUnicodeString fileName) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "isSelectedInCatia", EMHOperation::kNoResult);
  CATListPtrCATBaseUnknown products;
  getSelectedProducts(products);
  if (products.Size() == 0) {
    journal()->writeMsg("No object is selected. Stop process.");
    trace.end(E_FAIL);
    return 0;
  }
  journal()->writeMsg("Number of selected objet(s) = %d", products.Size());
  unsigned char selected = 0;
  // The loop runs to the end even after a match, because every product in the list carries a
  // reference that has to be released.
  for (int i = 1; i <= products.Size(); ++i) {
    auto* product = dynamic_cast<CATIProduct*>(products[i]);
    if (!product) {
      trace.fail(9002, "pi_prod");
      continue;
    }
    CATDocument* document = nullptr;
    CATUnicodeString name, directory, file;
    if (FAILED(getDocumentFileName(product, document, name))) {
      journal()->writeMsg("getDocumentFileName is Failed. goto NEXT_ELEMENT");
    } else if (FAILED(UTILFile::splitPathAndFileName(name, directory, file))) {
      journal()->writeMsg("splitPathAndFileName is Failed. goto NEXT_ELEMENT");
    } else if (file == fileName) {
      selected = 1;
    }
    product->Release();
  }
  trace.end(S_OK);
  return selected;
}

// Clears the current selection as a side effect, so whatever else is needed from the selection
// must be read before this call.
unsigned char RQ3CAAToolsCommon::isCatiaDocumentSelected() {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "isCatiaDocumentSelected", EMHOperation::kNoResult);
  CATCSO* cso = nullptr;
  if (!currentCSO(cso) || !cso) {
    trace.end(E_FAIL);
    return 0;
  }
  unsigned char selected = 0;
  for (CATPathElement* path : pathsOf(cso)) {
    const int size = path ? path->GetSize() : 0;
    journal()->writeMsg("p_current_path_element->GetSize() is : %d", size);
    // A path of one element holds the root alone, which is how a pick of the document itself
    // shows; a pick inside it has a longer path.
    if (size == 1) {
      journal()->writeMsg("the CATIA document is selected");
      selected = 1;
    }
  }
  // Runs after the loop because the paths are borrowed from the set that is emptied here.
  cso->Empty(1);
  trace.end(S_OK);
  return selected;
}

// One matching element is enough. IsAKindOf also accepts classes derived from className; a null
// className matches nothing. Leaving the loop early is fine here, as no reference is held.
unsigned char RQ3CAAToolsCommon::isElementSelectedInProcessDocument(const char* className) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "isElementSelectedInProcessDocument",
                     EMHOperation::kNoResult);
  CATCSO* cso = nullptr;
  if (!currentCSO(cso) || !cso) {
    trace.fail(9003, "getCSO");
    trace.end(E_FAIL);
    return 0;
  }
  unsigned char selected = 0;
  for (CATPathElement* path : pathsOf(cso)) {
    if (!path || path->GetSize() == 0) {
      trace.fail(9001, "p_path_element");
      continue;
    }
    CATBaseUnknown* object = (*path)[path->GetSize() - 1];
    const CATMetaClass* meta = object ? object->GetMetaObject() : nullptr;
    if (className && meta && meta->IsAKindOf(className)) {
      selected = 1;
      break;
    }
  }
  trace.end(S_OK);
  return selected;
}

// On S_OK the caller owns the set and releases it; on failure set is null and the new object has
// already been released here.
HRESULT RQ3CAAToolsCommon::createCATSOWithRootPart(const CATISpecObject_var& rootPart, CATSO*& set) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "createCATSOWithRootPart", EMHOperation::kNoResult);
  set = nullptr;
  if (rootPart == NULL_var) {
    journal()->writeMsg("isp_root_part is NULL_var");
    return trace.end(E_FAIL);
  }
  CATSO* created = new CATSO;
  CATBaseUnknown* part = rootPart->GetImpl();
  if (!part) {
    journal()->writeMsg("p_root_part is NULL");
    created->Release();
    return trace.end(E_FAIL);
  }
  CATPathElement* path = new CATPathElement(part);
  HRESULT rc = created->AddElement(path, 1);
  // Drops the local reference whether or not AddElement succeeded.
  path->Release();
  if (SUCCEEDED(rc))
    set = created;
  else
    created->Release();
  return trace.end(rc);
}

// For a caller that already has the window; the overload without argument looks up the current
// one. CenterGraph reports no result, so S_OK only says that the call was made.
HRESULT RQ3CAAToolsCommon::centerGraphOnSelection(CATFrmWindow* window) {
  EMHOperation op(_CteCLASS_NAME, "centerGraphOnSelection", EMHOperation::kQuiet);
  HRESULT rc = S_OK;
  if (!window) {
    journal()->writeMsg("ip_active_window is NULL.");
    rc = E_FAIL;
  } else {
    CATCafCenterGraph::CenterGraph(window, CATCafCenterGraph::OnCSO);
  }
  return op.end(rc);
}

HRESULT RQ3CAAToolsCommon::centerGraphOnSelection() {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "centerGraphOnSelection", EMHOperation::kNoResult);
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout) return trace.fail(9001, "p_layout", E_FAIL);
  CATFrmWindow* window = layout->GetCurrentWindow();
  if (!window) {
    trace.fail(9003, "GetCurrentWindow");
    trace.fail(9002, "p_active_window");
    return trace.end(E_FAIL);
  }
  CATCafCenterGraph::CenterGraph(window, CATCafCenterGraph::OnCSO);
  return trace.end(S_OK);
}

// Starts the host's own reframe command by its title. StartCommand knows commands by the title
// shown to the user, which changes with the session language, so it is read from the message
// catalog and not written here.
HRESULT RQ3CAAToolsCommon::reframeOn() {
  EMHOperation op(_CteCLASS_NAME, "reframeOn", EMHOperation::kQuiet);
  const CATUnicodeString title =
      CATMsgCatalog::BuildMessage("CATFrmCmdHeader", "CATFrmCmdHeader.ReframeOnHSO.Title", nullptr, 0, "");
  HRESULT rc = S_OK;
  // Without a title there is no command to start, and the result is S_OK with the view unchanged.
  if (!title.IsNull()) {
    CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
    void* out = nullptr;
    rc = frame ? frame->QueryInterface(IID_CATIAApplication, &out) : E_FAIL;
    if (SUCCEEDED(rc) && out) {
      auto* application = static_cast<CATIAApplication*>(out);
      std::vector<WCHAR> text(static_cast<size_t>(title.GetLengthInChar()) + 1);
      title.ConvertToWChar(text.data());
      CATBSTR command = SysAllocString(text.data());
      // S_OK from here on says that the command was handed over; what StartCommand returns is not
      // looked at.
      application->StartCommand(command);
      SysFreeString(command);
      application->Release();
    } else if (SUCCEEDED(rc)) {
      rc = E_FAIL;
    }
  }
  return op.end(rc);
}
