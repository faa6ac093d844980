// What the steps of an assembly build share: the user's cancel in the progress
// window and the messages that tell the window how far the build is.
#pragma once

#include "CATAutomationTypes.h"
#include "CATIAProduct.h"
#include "CATIAProducts.h"
#include "CATIProduct.h"
#include "CATISpecObject.h"
#include "EMHOperation.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekWorkSpace.h"
#include "SOCKManagerForProgressBar.h"

class CATDocument;
class RQ3CAAVekSession;

namespace rq3vek {

// Cuts the last segment of a component path: the text from its last "/" on
// (all of it when it has none), again while the "/" cut was preceded by
// another. Beyond 1000 cuts: error 2009 ("num") under the context, E_FAIL.
long cutComponentSegment(CATUnicodeString& path, const CATUnicodeString& context);

// Whether the design tables of the work space (or of one of its occurrences)
// are searched in the running command.
bool searchesDesignTables(RQ3CAAVekWorkSpace* ws, RQ3CAAVekSession* session);

// The document of the product's shape representation of that name, for one
// the CATIA session does not hold (journalled): the product's, null (reported
// under the context) when it has none.
CATDocument* shapeRepresentationDocument(CATIProduct* product, const CATUnicodeString& name,
                                         const EMHOperation& trace);

inline const int kCancelledByUser = 11102;

// The user cancelled through the progress window (which sets the stop flag):
// told, and the companion's result file says so.
inline bool cancelledByUser() {
  if (!SOCKManagerForProgressBar::getInstance()->isProcessCanceledByUser()) return false;
  RQ3CAAIHMMessageDialog::showInformation(0, kCancelledByUser);
  RQ3CAAToolsCommon::createResultFile(":user_cancel");
  return true;
}

// The commands whose progress window follows the structure build.
inline bool buildShowsProgress() {
  PROCManager* process = PROCManager::getInstance();
  return process->isCommandSave() || process->isCommandSaveAs() || process->isCommandSaveSelected() ||
         process->isCommandImport() || process->isCommandBRR();
}

// The children of a product through its automation interface, in the
// product's own order; item(i) gives the i-th (1-based) as CATIProduct and
// CATISpecObject, both counted for the caller.
class Children {
 public:
  // hasProduct: the product answered its automation interface; the count is
  // 0 when it has no child collection.
  explicit Children(CATIProduct* product) {
    if (!product || FAILED(product->QueryInterface(IID_CATIAProduct, reinterpret_cast<void**>(&_product))))
      _product = nullptr;
    if (_product && (FAILED(_product->get_Products(_products)) || !_products)) _products = nullptr;
    CATLONG count = 0;
    if (_products && SUCCEEDED(_products->get_Count(count))) _count = static_cast<int>(count);
  }
  ~Children() {
    if (_products) _products->Release();
    if (_product) _product->Release();
  }
  Children(const Children&) = delete;
  Children& operator=(const Children&) = delete;

  bool hasProduct() const { return _product != nullptr; }
  bool hasCollection() const { return _products != nullptr; }
  int count() const { return _count; }
  // false when the item is missing.
  bool item(int index, CATIProduct*& child, CATISpecObject*& feature) const {
    child = nullptr;
    feature = nullptr;
    CATVariant at;
    VariantInit(&at);
    at.vt = VT_I4;
    at.lVal = index;
    CATIAProduct* automation = nullptr;
    if (!_products || FAILED(_products->Item(at, automation)) || !automation) return false;
    if (FAILED(automation->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&child))))
      child = nullptr;
    if (FAILED(automation->QueryInterface(IID_CATISpecObject, reinterpret_cast<void**>(&feature))))
      feature = nullptr;
    automation->Release();
    return true;
  }

 private:
  CATIAProduct* _product = nullptr;
  CATIAProducts* _products = nullptr;
  int _count = 0;
};

}  // namespace rq3vek

// ---- The pre-analysis of one child

struct RQ3CAAVekWorkSpace::PreAnalysedChild {
  CATDocument* document;
  CATUnicodeString fullName;
  // Its own file's load type was read, and not refused.
  bool loadAccepted;
  bool brokenIcon;
  CATUnicodeString shortName;  // the file name without its folder
};

class RQ3CAAVekWorkSpace::ChildDescription {
 public:
  // Read at most once, and only where the journal would not show the reads.
  // fatherRoot: kept over the father's children (null: none kept).
  ChildDescription(RQ3CAAToolsCommon* tools, CATIProduct* child, RQ3CAAToolsFatherRoot* fatherRoot = nullptr)
      : _tools(tools), _child(child), _father_root(fatherRoot), _once(!EMHOperation::journalWrites()) {}
  ~ChildDescription() {
    if (_instance) _instance->Release();
  }
  ChildDescription(const ChildDescription&) = delete;
  ChildDescription& operator=(const ChildDescription&) = delete;

  // The description getInstanceDescription gives, or null: the step reads it
  // itself (a failed read is read again, so that it is reported as the step
  // reports it).
  const CATUnicodeString* text() {
    read();
    return _found ? &_text : nullptr;
  }
  // The instance the description was read from when it is the one
  // getInstanceInFirstProductParent gives (not counted for the caller); else null.
  CATIProduct* instanceInFirstParent() {
    read();
    return _found && _inFirstParent ? _instance : nullptr;
  }

 private:
  void read() {
    if (_read || !_once || !_tools) return;
    _read = true;
    const HRESULT rc = _tools->getDescribedInstance(_child, _instance, _inFirstParent, _text, _father_root);
    // Without father the description is empty, as getInstanceDescription gives it.
    _found = rc == S_OK || rc == S_FALSE;
  }

  RQ3CAAToolsCommon* _tools;
  CATIProduct* _child;
  RQ3CAAToolsFatherRoot* _father_root;
  const bool _once;
  bool _read = false, _found = false, _inFirstParent = false;
  CATIProduct* _instance = nullptr;
  CATUnicodeString _text;
};
