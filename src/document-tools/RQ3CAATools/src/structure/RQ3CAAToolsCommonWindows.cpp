// Windows of the session: the active document, the documents and file names
// of the windows, activating a file's window, and the search of a file
// through the product structures the windows show.
#include <string>

#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATIAProduct.h"
#include "CATIAProducts.h"
#include "CATIProduct.h"
#include "CATSessionServices.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "UTILFile.h"
#include "UTILString.h"
#include "WinError.h"

using rq3tools::journal;

namespace {

// The dynamic list of the message shown when there is no active document.
const int kNoDocumentList = 11221;

// Texts equal but for letter case, or identical.
bool sameIgnoringCase(const CATUnicodeString& a, const CATUnicodeString& b) { return a.Compare(b) != 0; }

// The status of the split is not handed on, so callers judge the text itself:
// getDocumentAndNameFromWindow refuses a window whose file name comes back null.
CATUnicodeString fileNameOf(const CATUnicodeString& path) {
  CATUnicodeString directory, file;
  UTILFile::splitPathAndFileName(path, directory, file);
  return file;
}

// A null window, a window without an editor and an editor without a document all give null. No
// reference is taken here, so callers do not release the result.
CATDocument* documentOf(CATFrmWindow* window) {
  CATFrmEditor* editor = window ? window->GetEditor() : nullptr;
  return editor ? editor->GetDocument() : nullptr;
}

// The query adds a reference of its own for the result. The reference on the child stays with the
// caller, who therefore has two objects to release after a success.
CATIProduct* asProduct(CATIAProduct* child) {
  void* out = nullptr;
  if (!child || FAILED(child->QueryInterface(IID_CATIProduct, &out))) return nullptr;
  return static_cast<CATIProduct*>(out);
}

// The automation children of a product, one at a time (counted).
class AutomationChildren {
 public:
  // Only the collection is kept, so the product interface is released as soon as the collection
  // has been asked for. With a null parent or a refused query, _products stays null and the count
  // stays 0. A loop from 1 to count() then never reaches item(), which uses _products without
  // testing it.
  explicit AutomationChildren(CATIProduct* parent) {
    void* out = nullptr;
    if (parent && SUCCEEDED(parent->QueryInterface(IID_CATIAProduct, &out)) && out) {
      auto* product = static_cast<CATIAProduct*>(out);
      product->get_Products(_products);
      product->Release();
    }
    if (_products) _products->get_Count(_count);
  }
  // Releasing here covers the walks that leave early, such as the return in the middle of
  // getForeignFileInSession.
  ~AutomationChildren() {
    if (_products) _products->Release();
  }
  // Copying is barred because the destructor releases _products: two objects sharing the pointer
  // would release it twice for one reference.
  AutomationChildren(const AutomationChildren&) = delete;
  AutomationChildren& operator=(const AutomationChildren&) = delete;
  int count() const { return static_cast<int>(_count); }
  // The i-th child (1-based) as the automation object (counted), null when none.
  CATIAProduct* item(int i) {
    // The collection is indexed through a variant. A VT_I4 value owns no memory or object, so it
    // needs no VariantClear afterwards.
    CATVariant index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = i;
    CATIAProduct* child = nullptr;
    // The pointer is forced back to null on failure, so product() can rely on the null test alone.
    if (FAILED(_products->Item(index, child))) child = nullptr;
    return child;
  }
  // The i-th child as a product (counted). Null, reported under the walk's
  // trace, when it has no automation object (as `missing`) or is no product
  // (then the walk's result so far is reset).
  CATIProduct* product(int i, const EMHOperation& trace, const char* missing, HRESULT& rc) {
    CATIAProduct* automation = item(i);
    if (!automation) {
      trace.fail(9002, missing);
      return nullptr;
    }
    CATIProduct* child = asProduct(automation);
    // The automation object goes whether or not the conversion worked, since a converted child
    // holds its own reference.
    automation->Release();
    if (!child) {
      trace.fail(9002, "pi_child_as_cati_product");
      rc = S_OK;
    }
    return child;
  }

 private:
  // Counted, and null when the parent gave no collection.
  CATIAProducts* _products = nullptr;
  CATLONG _count = 0;
};

}  // namespace

// ---- The active document and the windows' documents ----------------------------------

HRESULT RQ3CAAToolsCommon::getActiveCATDocument(CATDocument** document, unsigned char inform) {
  // The null test has to come before the dereference that binds the reference taken by the other
  // overload.
  if (!document) return E_INVALIDARG;
  return getActiveCATDocument(*document, inform);
}

HRESULT RQ3CAAToolsCommon::getActiveCATDocument(CATDocument*& document, unsigned char inform) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getActiveCATDocument", EMHOperation::kNoResult);
  document = nullptr;
  CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor();
  // The result tells whether there is an editor, not whether it has a document. An editor without
  // one gives S_OK with a null document, so callers test both.
  HRESULT rc = editor ? S_OK : E_FAIL;
  if (editor) document = editor->GetDocument();
  // The dialog appears only on request. Both texts have to be added to the list before the call
  // that shows it.
  if (!document && inform) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kNoDocumentList, 11137);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kNoDocumentList, 11507);
    RQ3CAAIHMMessageDialog::showDynamicInformationMessage(kNoDocumentList, false);
  }
  return trace.end(rc);
}

HRESULT RQ3CAAToolsCommon::getDocumentFromWindow(CATFrmWindow* window, CATDocument*& document) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDocumentFromWindow");
  // The output is overwritten in both outcomes, so after E_FAIL it holds null and not an earlier
  // document.
  document = documentOf(window);
  return trace.end(document ? S_OK : E_FAIL);
}

HRESULT RQ3CAAToolsCommon::getDocumentNameFromWindow(CATFrmWindow* window, CATUnicodeString& fileName) {
  CATDocument* document = nullptr;
  return getDocumentAndNameFromWindow(window, fileName, document);
}

HRESULT RQ3CAAToolsCommon::getDocumentAndNameFromWindow(CATFrmWindow* window, CATUnicodeString& fileName,
                                                        CATDocument*& document) {
  // Both outputs are reset first and filled only once the document and its file name are known. A
  // caller thus gets both with S_OK or neither with E_FAIL, even when the window does show a
  // document but its storage name yields no file name.
  fileName = "";
  document = nullptr;
  CATDocument* shown = documentOf(window);
  if (!shown) return E_FAIL;
  CATUnicodeString file = fileNameOf(shown->StorageName());
  if (file.IsNull()) return E_FAIL;
  fileName = file;
  document = shown;
  return S_OK;
}

HRESULT RQ3CAAToolsCommon::activateWindowInCATIA(CATUnicodeString fileName) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "activateWindowInCATIA", EMHOperation::kNoResult);
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout) return trace.fail(9001, "p_layout", E_FAIL);
  const CATListPtrCATFrmWindow windows = layout->GetWindowList(0);
  // The window lists count from 1. The first match ends the search, so of two windows on the same
  // file the earlier one in the list becomes current.
  for (int i = 1; i <= windows.Size(); ++i) {
    CATUnicodeString name;
    // A window with no named document is traced and passed over, so it does not keep later windows
    // from being tried.
    if (FAILED(getDocumentNameFromWindow(windows[i], name))) {
      trace.fail(9004, "getDocumentNameFromWindow");
      continue;
    }
    if (UTILFile::filesAreEqual(name, fileName)) {
      journal()->writeMsg("Activing [%s]", name.CastToCharPtr());
      layout->SetCurrentWindow(windows[i]);
      return trace.end(S_OK);
    }
  }
  // Reached when no window matched; the current window has not been changed.
  return trace.end(E_FAIL);
}

HRESULT RQ3CAAToolsCommon::getAllRootDocNameFromWindows(CATListValCATUnicodeString& fileNames) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getAllRootDocNameFromWindows",
                     EMHOperation::kNoResult);
  fileNames.RemoveAll();
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  // Having no layout is traced, yet passed on as S_OK with an empty list, unlike
  // activateWindowInCATIA, which gives E_FAIL.
  if (!layout) return trace.fail(9001, "p_layout", S_OK);
  const CATListPtrCATFrmWindow windows = layout->GetWindowList(2);
  for (int i = 1; i <= windows.Size(); ++i) {
    CATUnicodeString name;
    // Windows without a usable name are left out. Names are not compared with each other, so a
    // document shown in two windows is listed twice.
    if (SUCCEEDED(getDocumentNameFromWindow(windows[i], name))) fileNames.Append(name);
  }
  return trace.end(S_OK);
}

HRESULT RQ3CAAToolsCommon::getAllRootDocuments(CATUnicodeString filter, CATListPtrCATDocument& documents,
                                               unsigned char keepPerWindow) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getAllRootDocuments");
  documents.RemoveAll();
  // An empty filter accepts each name; otherwise only documents whose file name matches it are
  // kept.
  const bool filtered = !UTILString::isEmpty(filter);
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout) return trace.end(S_OK);
  HRESULT rc = S_OK;
  const CATListPtrCATFrmWindow windows = layout->GetWindowList(0);
  for (int i = 1; i <= windows.Size(); ++i) {
    if (!windows[i]) continue;
    CATUnicodeString name;
    CATDocument* document = nullptr;
    // A failure here leaves the document null, so the window is dropped by the test below and the
    // loop goes on. The code stays in rc until another window overwrites it.
    rc = getDocumentAndNameFromWindow(windows[i], name, document);
    if (filtered && !sameIgnoringCase(name, filter)) continue;
    if (!document || !isDocumentInSessionManagedByKlix(document)) continue;
    // With keepPerWindow set, a document shown in two windows gives two entries; without it, the
    // second window finds the document already listed and adds nothing.
    if (!keepPerWindow && documents.Locate(document) > 0) continue;
    documents.Append(document);
    journal()->writeMsg("[%s] is a root document", name.CastToCharPtr());
  }
  // rc holds the outcome of the last window looked at, which must not spoil a list that has
  // entries. With an empty list it stands: a single window without a document gives E_FAIL, while
  // a single window ruled out by the filter gives S_OK.
  if (documents.Size() > 0) rc = S_OK;
  return trace.end(rc);
}

unsigned char RQ3CAAToolsCommon::isADocumentWindowOpened() {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "isADocumentWindowOpened");
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  HRESULT rc = E_FAIL;
  unsigned char opened = 0;
  if (layout) {
    const CATListPtrCATFrmWindow windows = layout->GetWindowList(0);
    // The loop stops at the first window whose document passes the managed test. The status
    // collected on the way goes to the trace only; the caller gets just the flag, 0 when there is
    // no layout.
    for (int i = 1; i <= windows.Size() && !opened; ++i) {
      CATDocument* document = nullptr;
      rc = getDocumentFromWindow(windows[i], document);
      if (SUCCEEDED(rc) && document && isDocumentInSessionManagedByKlix(document)) opened = 1;
    }
  }
  trace.end(rc);
  return opened;
}

HRESULT RQ3CAAToolsCommon::desktopIsActiveWindow(unsigned char& isDesktop) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "desktopIsActiveWindow", EMHOperation::kNoResult);
  isDesktop = 0;
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  CATFrmWindow* current = layout ? layout->GetCurrentWindow() : nullptr;
  // The class name is wrapped in a std::string so that the characters are compared and not two
  // pointers. Without a layout or current window the flag stays 0 and the result is still S_OK.
  if (current && std::string(current->IsA()) == "CATDeskWindow") isDesktop = 1;
  return trace.end(S_OK);
}

// ---- Searching a file through the windows ------------------------------------------------

HRESULT RQ3CAAToolsCommon::analyzeWindowsInSession(CATUnicodeString fileName, CATUnicodeString partNumber,
                                                   RQ3CAAToolsSwitchMgt* switcher, CATDocument*& document,
                                                   unsigned char& found, CATDocument*& rootDocument,
                                                   CATIProduct*& product) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "analyzeWindowsInSession", EMHOperation::kNoResult);
  found = 0;
  if (!switcher) return trace.fail(9002, "ip_switcher", E_FAIL);
  journal()->writeMsg("looking for document in session [%s]", fileName.CastToCharPtr());
  CATIProduct* foundProduct = nullptr;  // counted until the end
  HRESULT rc = S_OK;
  // A root document given by the caller limits the search to its structure. With none, the windows
  // are tried in order and the root of the first hit is handed back through the same parameter.
  if (rootDocument) {
    journal()->writeMsg("-->looking in CATIA windows identified by root document %s",
                        rootDocument->StorageName().CastToCharPtr());
    rc = analyzeSingleWindow(rootDocument, fileName, partNumber, switcher, foundProduct, found);
    if (FAILED(rc)) trace.fail(9003, "RQ3CAAToolsCommon::analyzeSingleWindow");
  } else {
    journal()->writeMsg("looking in all CATIA windows");
    CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
    if (!layout) return trace.fail(9003, "CATFrmLayout::GetCurrentLayout", E_FAIL);
    const CATListPtrCATFrmWindow windows = layout->GetWindowList(0);
    // A window that fails is traced and the next one is tried. rc is overwritten by each search,
    // so an earlier failure does not survive a later success.
    for (int i = 1; i <= windows.Size() && !found; ++i) {
      CATFrmEditor* editor = windows[i] ? windows[i]->GetEditor() : nullptr;
      if (!editor) continue;
      CATDocument* shown = editor->GetDocument();
      if (!shown) {
        trace.fail(9003, "GetDocument");
        continue;
      }
      // The analysis switches work modes, which may unload documents: the
      // window's document is held while it is searched, and only what was
      // locked here is unlocked again.
      const bool locked = SUCCEEDED(CATLockDocument(*shown));
      CATIProduct* candidate = nullptr;
      unsigned char here = 0;
      rc = analyzeSingleWindow(shown, fileName, partNumber, switcher, candidate, here);
      if (FAILED(rc)) trace.fail(9003, "RQ3CAAToolsCommon::analyzeSingleWindow");
      // On a hit the counted reference moves to foundProduct and is released at the end of the
      // method. A product returned without a hit is released at once, because the next turn starts
      // with a new candidate.
      if (here) {
        found = 1;
        foundProduct = candidate;
        rootDocument = shown;
      } else if (candidate) {
        candidate->Release();
      }
      if (locked) CATUnLockDocument(*shown);
    }
  }

  product = nullptr;
  if (found && foundProduct) {
    // Borrowed by the caller: the document that holds it keeps it.
    product = foundProduct;
    // The type of the file decides how its document is reached. A file of a known type is the
    // product's own document, asked for after the switch. For DOCUMENT_TYPE_NONE the path goes
    // through the default representation name and its shape path, and the document is looked up by
    // that path.
    if (returnDocumentType(fileName) != DOCUMENT_TYPE_NONE) {
      journal()->writeMsg("add file to switcher [%s]", fileName.CastToCharPtr());
      switcher->switchDefault(fileName, product, 0);
      document = nullptr;
      rc = getCATDocument(product, document);
      // A product without a reachable document is reported as not found and not as an error: found
      // is cleared, rc returns to S_OK, and the product is nulled at the end.
      if (FAILED(rc) || !document) {
        trace.fail(9003, "RQ3CAAToolsCommon::getCATDocument");
        found = 0;
        rc = S_OK;
      }
    } else {
      CATUnicodeString repName, shapePath;
      unsigned char loaded = 0;
      rc = switcher->getDefaultRepName(product, repName);
      if (FAILED(rc)) {
        trace.fail(9003, "getDefaultRepName");
      } else if (FAILED(rc = getShapePathName(product, repName, shapePath))) {
        trace.fail(9003, "RQ3CAAToolsCommon::getShapePathName");
      } else {
        rc = getDocumentInSession(shapePath, document, loaded);
        if (!loaded || !document) {
          journal()->writeMsg("Document is not found in session");
          // The second lookup has to stay between the two switches, as it is meant to run while
          // the product is in design mode. The switch to WORK_MODE_VISU follows whatever that
          // lookup gave.
          switcher->setWorkMode(product, WORK_MODE_DESIGN, WORK_MODE_NONE, CATUnicodeString(), 0);
          rc = getDocumentInSession(shapePath, document, loaded);
          switcher->setWorkMode(product, WORK_MODE_VISU, WORK_MODE_NONE, CATUnicodeString(), 0);
          if (!loaded || !document) trace.fail(9002, "RQ3CAAToolsCommon::getDocumentInSession");
        }
      }
    }
  }
  // This release must come after the last use of product, which is the same pointer without a
  // reference of its own.
  if (foundProduct) foundProduct->Release();
  if (!found) product = nullptr;
  return trace.end(rc);
}

HRESULT RQ3CAAToolsCommon::analyzeSingleWindow(CATDocument* rootDocument, CATUnicodeString fileName,
                                               CATUnicodeString partNumber, RQ3CAAToolsSwitchMgt* switcher,
                                               CATIProduct*& product, unsigned char& found) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "analyzeSingleWindow", EMHOperation::kNoResult);
  product = nullptr;
  found = 0;
  CATIProduct* root = nullptr;
  getActiveCATIProduct(rootDocument, root);
  // A document without a root product counts as not found, with S_OK, so the search through the
  // other windows carries on.
  if (!root) {
    journal()->writeMsg("Unable to get CATIProduct for %s", fileName.CastToCharPtr());
    return trace.end(S_OK);
  }
  CATDocument* document = nullptr;
  CATUnicodeString rootName, directory, file;
  getDocumentFileName(root, document, rootName);
  if (FAILED(UTILFile::splitPathAndFileName(rootName, directory, file)))
    trace.fail(9003, "UTILFile::splitPathAndFileName");
  journal()->writeMsg("-->document in session [%s]\n", rootName.CastToCharPtr());
  // The root is compared before its children. On a match its reference passes to the caller, which
  // is why this path returns without the Release at the end.
  if (sameIgnoringCase(file, fileName)) {
    found = 1;
    product = root;
    return trace.end(S_OK);
  }
  HRESULT rc = S_OK;
  // Files of no known type have no product document to compare, so they are sought by part number
  // and shape file; the others are sought by the file name of each child's document.
  if (returnDocumentType(fileName) == DOCUMENT_TYPE_NONE) {
    rc = getForeignFileInSession(root, fileName, partNumber, switcher, product, found);
    if (FAILED(rc)) trace.fail(9003, "RQ3CAAToolsCommon::getForeignFileInSession");
  } else {
    rc = getProductInSession(root, fileName, product, found);
    if (FAILED(rc)) trace.fail(9003, "RQ3CAAToolsCommon::getProductInSession");
  }
  root->Release();
  return trace.end(rc);
}

HRESULT RQ3CAAToolsCommon::getProductInSession(CATIProduct* parent, CATUnicodeString fileName,
                                               CATIProduct*& product, unsigned char& found) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getProductInSession", EMHOperation::kNoResult);
  product = nullptr;
  found = 0;
  HRESULT rc = S_OK;
  AutomationChildren children(parent);
  // The walk goes depth first: with children A and B, where A contains C, the order is A, C, B. A
  // product without children has a count of 0, which ends the recursion with found at 0.
  for (int i = 1; i <= children.count() && !found; ++i) {
    CATIProduct* child = children.product(i, trace, "p_child_as_CATIA_product", rc);
    if (!child) continue;
    CATDocument* document = nullptr;
    CATUnicodeString childName;
    getDocumentFileName(child, document, childName);
    journal()->writeMsg("child file name [%s]\n", childName.CastToCharPtr());
    if (sameIgnoringCase(fileNameOf(childName), fileName)) {
      // The child's reference goes to the caller with the product, so the break has to skip the
      // Release below.
      product = child;
      found = 1;
      break;
    }
    // A product found deeper carries its own reference, so this child can be released even after a
    // hit. rc is replaced for each child searched, so a failure in one branch does not stop its
    // siblings.
    rc = getProductInSession(child, fileName, product, found);
    if (FAILED(rc)) trace.fail(9003, "RQ3CAAToolsCommon::getProductInSession");
    child->Release();
  }
  return trace.end(rc);
}

HRESULT RQ3CAAToolsCommon::getForeignFileInSession(CATIProduct* parent, CATUnicodeString fileName,
                                                   CATUnicodeString partNumber,
                                                   RQ3CAAToolsSwitchMgt* switcher, CATIProduct*& product,
                                                   unsigned char& found) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getForeignFileInSession", EMHOperation::kNoResult);
  product = nullptr;
  found = 0;
  HRESULT rc = S_OK;
  AutomationChildren children(parent);
  for (int i = 1; i <= children.count() && !found; ++i) {
    CATIProduct* child = children.product(i, trace, "pi_child_as_catia_product", rc);
    if (!child) continue;
    // Only a component with the wanted part number has its shape file examined; any other child is
    // just descended into.
    if (isComponent(child) && child->GetPartNumber() == partNumber) {
      CATUnicodeString repName, shapePath;
      // Without a switcher no representation name can be had, so the matching component is passed
      // over together with its subtree and the walk goes on with the next sibling.
      rc = switcher ? switcher->getDefaultRepName(child, repName) : E_FAIL;
      if (FAILED(rc)) {
        trace.fail(9003, "getDefaultRepName");
        child->Release();
        continue;
      }
      rc = getShapePathName(child, repName, shapePath);
      // Unlike a refused representation name, a refused shape path ends the walk of this level.
      // The calling level traces the failure and continues with its own next child.
      if (FAILED(rc)) {
        trace.fail(9003, "RQ3CAAToolsCommon::getShapePathName");
        child->Release();
        return trace.end(rc);
      }
      // File names are compared with == here, not with the helper that ignores letter case used
      // for product documents. A component with the right number but another file is still
      // searched below.
      if (fileNameOf(shapePath) == fileName) {
        product = child;
        found = 1;
        break;
      }
    }
    rc = getForeignFileInSession(child, fileName, partNumber, switcher, product, found);
    if (FAILED(rc)) trace.fail(9003, "RQ3CAAToolsCommon::getForeignFileInSession");
    child->Release();
  }
  return trace.end(rc);
}
