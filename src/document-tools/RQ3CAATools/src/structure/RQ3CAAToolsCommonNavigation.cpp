// Walking product structures: fathers, instances in a context, components and
// their instance-name paths, placements, searches below a product, the
// configured reference product, hidden and flexible states, adding and
// removing components.
#include <vector>

#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIAProduct.h"
#include "CATIAProducts.h"
#include "CATIBlockMovable.h"
#include "CATIDocRoots.h"
#include "CATILinkableObject.h"
#include "CATIMovable.h"
#include "CATIVisProperties.h"
#include "CATMathTransformation.h"
#include "CATScriptUtilities.h"
#include "CATSessionServices.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDocument.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsOperation.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "UTILMatrix.h"

namespace {

using rq3tools::journal;
using rq3tools::LinkedReference;

// The object as a product (counted), or null.
CATIProduct* asProduct(CATBaseUnknown* object) {
  // A null object and a failed query give the same null, so callers make one test. The interface
  // query adds the count that the caller must release.
  CATIProduct* product = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&product))))
    return nullptr;
  return product;
}

// Accepts null, so that a result which may be missing can be handed over without a test of its
// own.
void release(CATBaseUnknown* object) {
  if (object) object->Release();
}

// The direct children as the host lists them by the interface name; a new list
// the caller deletes, or null without children.
CATListValCATBaseUnknown_var* childrenOf(CATIProduct* product) {
  // The count is asked first, so a null result stands for both a null product and one without
  // children. Callers walk the list from 1 to Size(), and each entry still has to be turned into a
  // product.
  if (!product || product->GetChildrenCount() <= 0) return nullptr;
  return product->GetChildren("CATIProduct");
}

// The document's first root as a product (counted); null when it has none.
CATIProduct* firstRoot(CATDocument* document, bool& hasRoots) {
  // hasRoots tells whether the document offers the roots interface, not whether the list holds
  // anything. A null result with hasRoots true therefore means an empty list or a first root that
  // is not a product; isDocumentInAssembly records an error just for that case.
  hasRoots = false;
  CATIDocRoots* roots = nullptr;
  if (!document || FAILED(document->QueryInterface(IID_CATIDocRoots, reinterpret_cast<void**>(&roots))) ||
      !roots)
    return nullptr;
  hasRoots = true;
  CATIProduct* root = nullptr;
  // The list belongs to this function and counts from 1. asProduct takes its own count on the
  // first entry before the list is deleted, so the returned root does not depend on the list.
  if (CATListValCATBaseUnknown_var* list = roots->GiveDocRoots()) {
    if (list->Size() >= 1) root = asProduct((*list)[1]);
    delete list;
  }
  roots->Release();
  return root;
}

// Without an environment manager the answer is false, and paths are then compared as they stand.
bool usesDLNames() {
  ENVManager* env = ENVManager::getInstance();
  return env && env->getCATIAIsUsingDLName();
}

// A path that cannot be resolved, or resolves to nothing, comes back unchanged, so callers can go
// on with the result without a further test.
CATUnicodeString physical(const CATUnicodeString& path) {
  CATUnicodeString result;
  if (FAILED(UTILDLName::getPhysicalPathFromDLName(path, result)) || result.IsNull()) return path;
  return result;
}

bool sameIgnoringCase(const CATUnicodeString& a, const CATUnicodeString& b) { return a.Compare(b) >= 1; }

// The matrix must have room for 12 doubles: the nine terms of the 3x3 part and the three of the
// translation.
void copyPlacement(const CATMathTransformation& placement, double* matrix) {
  placement.GetCoefficients(matrix, 12);
}

// The root product of the last father's document an instance look-up found,
// while the build's file tests are kept: a build asks it for each child, some
// four times over, and a document's roots are those it was loaded with. Both
// are counted while kept, so that no other document takes its place.
struct KeptRoot {
  // The value of RQ3CAAToolsDummyPart::keptScope() at the time of storing. Zero stands for an
  // empty record, and a later scope with another number no longer matches, so a root kept in one
  // scope is not used in the next.
  unsigned scope = 0;
  // A plain pointer counted by hand: AddRef when it is stored, Release in forgetKeptRoot. The root
  // beside it is a smart pointer and looks after its own count.
  CATDocument* document = nullptr;
  CATIProduct_var root;
};
KeptRoot& keptRoot() {
  // Allocated once and not deleted, so no destructor runs at process exit, when the objects it
  // refers to may already be gone.
  static auto* kept = new KeptRoot;
  return *kept;
}

}  // namespace

void RQ3CAAToolsCommon::forgetKeptRoot() {
  // The order matters. The document pointer is copied first because the assignment clears it; the
  // assignment also gives up the root, and the document is released last, so its count still holds
  // while the root goes. With an empty record nothing is released, so a repeated call does no
  // harm.
  KeptRoot& kept = keptRoot();
  CATDocument* document = kept.document;
  kept = KeptRoot();
  if (document) document->Release();
}

// ---- Fathers and instances ------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::getParent(CATIProduct* product, CATIProduct*& parent) {
  parent = nullptr;
  if (!product) return E_FAIL;
  // The smart pointer holds a count of its own that ends with this function. The query below takes
  // a second one, which is what the caller receives and must release. A product at the top of the
  // structure has no father and gives E_FAIL; the climbing loops in this class use that as their
  // end.
  CATIProduct_var father = product->GetFatherProduct();
  if (!father) return E_FAIL;
  HRESULT rc = father->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&parent));
  if (FAILED(rc) || !parent) {
    parent = nullptr;
    return E_FAIL;
  }
  return rc;
}

HRESULT RQ3CAAToolsCommon::getInstanceInFirstProductParent(CATIProduct* product, CATIProduct*& instance) {
  // The father found here is needed just for the look-up, so it is released whatever the outcome.
  // The instance parameter is written on success alone: a caller that tests the pointer instead of
  // the return code must set it to null first.
  if (!product) return E_INVALIDARG;
  CATIProduct* father = nullptr;
  if (FAILED(getParent(product, father))) return E_FAIL;
  const HRESULT rc = getInstanceInFirstProductParent(product, father, instance);
  father->Release();
  return rc;
}

HRESULT RQ3CAAToolsCommon::getInstanceInFirstProductParent(CATIProduct* product, CATIProduct* father,
                                                           CATIProduct*& instance) {
  CATDocument* document = nullptr;
  HRESULT rc = getCATDocument(father, document);
  if (FAILED(rc) || !document) return E_FAIL;
  // FindInstance needs the root product of the father's document. The kept root serves when the
  // scope is active and both scope and document match; otherwise the root is looked up afresh and,
  // in an active scope, kept for the next child of the same father.
  KeptRoot& kept = keptRoot();
  const unsigned scope = RQ3CAAToolsDummyPart::keptScope();
  CATIProduct_var found;
  if (scope && kept.scope == scope && kept.document == document) {
    // The root look-up's records, as it writes them when it finds one.
    EMHOperation(RQ3CAAToolsCommon::_CteCLASS_NAME, "getActiveCATIProduct", EMHOperation::kNoResult)
        .end(S_OK);
    found = product->FindInstance(kept.root);
  } else {
    CATIProduct* root = nullptr;
    if (FAILED(getActiveCATIProduct(document, root)) || !root) return E_FAIL;
    // The smart pointer takes its own count, so the one returned by getActiveCATIProduct can be
    // given up at once. From here no path has to release the root by hand.
    const CATIProduct_var asked(root);
    root->Release();
    // Outside a scope nothing is kept, since nothing would match it later. Inside one, the former
    // record is given up before the new one is written, or its document would keep a count that
    // nobody releases.
    if (scope) {
      forgetKeptRoot();
      document->AddRef();
      kept.scope = scope;
      kept.document = document;
      kept.root = asked;
    }
    found = product->FindInstance(asked);
  }
  if (!found) return E_FAIL;
  // Already the product interface: counted once more rather than asked again.
  instance = found.get();
  instance->AddRef();
  return S_OK;
}

HRESULT RQ3CAAToolsCommon::getInstanceOfInContext(CATIProduct* startupFrom, CATIProduct* context,
                                                  CATIProduct*& instance) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getInstanceOfInContext", EMHOperation::kNoResult);
  // Failures are recorded on the operation but the return code stays S_OK. Callers must test the
  // instance for null, as getInstanceOfInRelativeContext and isDocumentInAssembly do; a test of
  // the return code alone would miss them.
  instance = nullptr;
  if (!startupFrom || !context) {
    op.fail(9001, "ipi_startup_from or ipi_context");
    return S_OK;
  }
  // The look-up is made against the reference product of the context, not against the context
  // instance handed in.
  CATIProduct_var reference = context->GetReferenceProduct();
  if (!reference) {
    op.fail(9002, "sp_reference_alternate_product");
    return S_OK;
  }
  CATIProduct_var found = startupFrom->FindInstance(reference);
  if (!found) {
    op.fail(9002, "sp_instance");
    return S_OK;
  }
  if (FAILED(found->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&instance))) || !instance) {
    instance = nullptr;
    op.fail(9002, "opi_instance");
  }
  return S_OK;
}

HRESULT RQ3CAAToolsCommon::getInstanceOfInRelativeContext(CATIProduct* product, CATIProduct*& instance) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getInstanceOfInRelativeContext",
                  EMHOperation::kNoResult);
  instance = nullptr;
  if (!product) {
    op.fail(9001, "ipi_startup_from");
    return E_FAIL;
  }
  CATIProduct* father = nullptr;
  if (FAILED(getParent(product, father))) {
    op.fail(9003, "getParent");
    return E_FAIL;
  }
  // The return code says nothing here, so the pointer is tested below. This method turns a missing
  // instance into E_FAIL, unlike the method it calls. The father serves as the context and is
  // released before that test, so both outcomes share one release.
  getInstanceOfInContext(product, father, instance);
  father->Release();
  if (!instance) {
    op.fail(9003, "getInstanceOfInContext");
    return E_FAIL;
  }
  return S_OK;
}

// ---- Components and names --------------------------------------------------------------

unsigned char RQ3CAAToolsCommon::isAComponent(CATIProduct* product, CATIProduct* parent,
                                              CATDocument*& document) {
  // For callers that need just the answer and the document. The path starts empty and is dropped
  // together with the name.
  CATUnicodeString path, instanceName;
  return isAComponent(product, parent, document, path, instanceName);
}

unsigned char RQ3CAAToolsCommon::isAComponent(CATIProduct* product, CATIProduct* parent,
                                              CATDocument*& document, CATUnicodeString& path,
                                              CATUnicodeString& instanceName) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "isAComponent", EMHOperation::kNoResult);
  // A component is recognised by its storage: its document has the same storage name as the
  // document of its father. A part or subassembly with a file of its own has another name and
  // gives 0. On a result of 0, path and instanceName are left as the caller passed them.
  if (!product || !parent) return 0;
  CATDocument* parentDocument = nullptr;
  // Both branches find the two documents, the first through the look-ups kept by rq3tools, the
  // second through linked references made here. They share one rule: if either product has no
  // linkable reference, the answer is 0.
  if (rq3tools::keepsLookUps()) {
    bool hasReference = false, parentLinkable = false, linkable = false;
    parentDocument = documentOfReference(parent, hasReference, parentLinkable);
    // hasReference is overwritten by this second call and not read afterwards; the decision rests
    // on the two linkable flags.
    CATDocument* productDocument = documentOfReference(product, hasReference, linkable);
    if (!parentLinkable || !linkable) return 0;
    // A document given by the caller stands for the product's own.
    if (!document) document = productDocument;
  } else {
    const LinkedReference parentReference(parent);
    const LinkedReference productReference(product);
    if (!parentReference || !productReference) return 0;
    // The document is read as well as written, so a caller that wants the product's own must pass
    // null. A pointer left over from an earlier product would be compared instead.
    if (!document) document = productReference->GetDocument();
    parentDocument = parentReference->GetDocument();
  }
  if (!document || !parentDocument) return 0;
  if (document->StorageName() != parentDocument->StorageName()) return 0;

  CATUnicodeString name;
  getPrdInstanceNameWithoutNewLines(product, name);
  static const CATUnicodeString kSlash("/"), kSlashMark("%=%");
  // The slash separates the levels of the path, so one inside a name is replaced by a mark. With
  // path "Top" and name "Left/Right.1" the instance name becomes "Left%=%Right.1" and the path
  // "Top/Left%=%Right.1". An empty path takes the name alone, without a leading slash.
  name.ReplaceAll(kSlash, kSlashMark);
  instanceName = name;
  journal()->writeMsg("InstanceName = [%s]", name.CastToCharPtr());
  path = path.IsNull() ? name : path + kSlash + name;
  return 1;
}

unsigned char RQ3CAAToolsCommon::isComponent(CATIProduct* product) {
  CATIProduct* father = nullptr;
  // A product without a father is not a component. Loops that climb while this is true therefore
  // stop at the top of the structure at the latest.
  if (FAILED(getParent(product, father))) return 0;
  CATDocument* document = nullptr;
  CATUnicodeString path, name;
  const unsigned char component = isAComponent(product, father, document, path, name);
  father->Release();
  return component;
}

HRESULT RQ3CAAToolsCommon::getPrdInstanceNameWithoutNewLines(CATIProduct* product, CATUnicodeString& name) {
  // Cleared before anything can fail, so an error leaves an empty name and not the one of a former
  // call.
  name = CATUnicodeString();
  if (!product) return E_FAIL;
  CATUnicodeString hostName;
  HRESULT rc = product->GetPrdInstanceName(hostName);
  if (FAILED(rc)) return rc;
  static const CATUnicodeString kLineEnd("\r\n"), kNothing;
  // Just the pair of carriage return and line feed is removed, and nothing is put in its place:
  // "Plate\r\nLeft.1" becomes "PlateLeft.1". A line feed standing alone stays in the name.
  hostName.ReplaceAll(kLineEnd, kNothing);
  name = hostName;
  return rc;
}

CATUnicodeString RQ3CAAToolsCommon::getProductPath(CATIProduct_var product) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getProductPath", EMHOperation::kNoResult);
  CATUnicodeString path;
  // The return code is not looked at; an empty path is the sign that no file was found.
  getMasterShapeRepresentationPathName(product, path);
  if (path.IsNull())
    journal()->writeMsg("Path is empty");
  else
    journal()->writeMsg("Path is %s", path.CastToCharPtr());
  return path;
}

// ---- Placements ---------------------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::getAbsoluteMatrix(CATIProduct_var product, double* matrix) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getAbsoluteMatrix");
  if (!matrix) return op.end(E_FAIL);
  // Set before the first test that can fail for another reason than a null matrix, so a caller
  // that goes on after an error finds the initial matrix and not leftover numbers.
  UTILMatrix::initMatrix(matrix);
  if (!product) return op.end(E_FAIL);
  CATIMovable_var movable = product;
  if (!movable) return op.fail(9002, "pi_movable_on_alternate", E_FAIL);
  CATMathTransformation placement;
  HRESULT rc = movable->GetAbsPosition(placement);
  if (SUCCEEDED(rc)) copyPlacement(placement, matrix);
  return op.end(rc);
}

HRESULT RQ3CAAToolsCommon::getRelativeMatrix(CATIProduct* parent, CATIProduct* product, double* matrix) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getRelativeMatrix", EMHOperation::kNoResult);
  if (!matrix) return E_FAIL;
  UTILMatrix::initMatrix(matrix);
  // The placement is measured against the reference product of the parent. That reference serves
  // twice: to find the product's instance in it, and further down as the frame for GetPosition. A
  // null parent or product gives a null smart pointer and ends in the same error as a failed
  // look-up.
  CATIProduct_var reference = parent ? parent->GetReferenceProduct() : CATIProduct_var();
  if (!reference) {
    op.fail(9002, "GetReferenceProduct");
    journal()->writeMsg("GetReferenceProduct is NULL. Relative Matrix cannot be calculated");
    return E_FAIL;
  }
  CATIProduct_var instance = product ? product->FindInstance(reference) : CATIProduct_var();
  if (!instance) {
    op.fail(9002, "FindInstance");
    journal()->writeMsg("FindInstance is NULL. Relative Matrix cannot be calculated");
    return E_FAIL;
  }
  CATIMovable_var movable = instance;
  if (!movable) {
    op.fail(9002, "CATIMovable");
    journal()->writeMsg("CATIMovable failed or is NULL. Relative Matrix cannot be calculated");
    return E_FAIL;
  }
  CATIMovable_var frame = reference;
  CATMathTransformation placement;
  HRESULT rc = movable->GetPosition(placement, frame);
  if (FAILED(rc)) {
    // The identity stays: a placement that could not be read is not reported as one.
    journal()->writeMsg("GetPosition failed. Relative Matrix cannot be calculated");
    return rc;
  }
  copyPlacement(placement, matrix);
  return S_OK;
}

HRESULT RQ3CAAToolsCommon::getRelativeMatrixInParentContext(CATIProduct* product, double* matrix) {
  // Without a kept father the component test is made for the father on each call.
  return getRelativeMatrixInParentContext(product, matrix, nullptr);
}

HRESULT RQ3CAAToolsCommon::getRelativeMatrixInParentContext(CATIProduct* product, double* matrix,
                                                            RQ3CAAToolsFatherRoot* kept) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getRelativeMatrixInParentContext",
                  EMHOperation::kNoResult);
  if (!matrix) return E_FAIL;
  UTILMatrix::initMatrix(matrix);
  CATIProduct* ancestor = nullptr;
  if (FAILED(getParent(product, ancestor))) {
    op.fail(9003, "getParent");
    journal()->writeMsg("Relative Matrix cannot be calculated. Failed getParent.");
    return E_FAIL;
  }
  // Components have no document of their own: look through them.
  const bool plain = kept && kept->_plain_father && kept->_plain_father == ancestor->GetImpl();
  // Example: a part lies in component C, and C lies in assembly A. The father is C, which is a
  // component, so the climb goes on to A and the matrix is relative to A. When the father is the
  // one already known as plain, the loop and its document look-ups are skipped.
  bool looked = false;
  while (!plain && isComponent(ancestor)) {
    looked = true;
    CATIProduct* next = nullptr;
    if (FAILED(getParent(ancestor, next))) {
      op.fail(9003, "getParent");
      journal()->writeMsg("Relative Matrix cannot be calculated. Failed getParent.");
      journal()->writeMsg("Relative Matrix cannot be calculated. Parent not found.");
      ancestor->Release();
      return E_FAIL;
    }
    // The next father is obtained before the present one is released, because the climb starts
    // from it. One count is held at any time, and the error path above gives it up too.
    ancestor->Release();
    ancestor = next;
  }
  // Noted just when the direct father itself turned out not to be a component. After a climb the
  // ancestor is a higher product, while the test at the next call compares the direct father, so
  // nothing is noted then. GetImpl is compared because one object can be reached through several
  // interface pointers.
  if (kept && !plain && !looked) kept->_plain_father = ancestor->GetImpl();
  HRESULT rc = getRelativeMatrix(ancestor, product, matrix);
  ancestor->Release();
  if (FAILED(rc)) {
    op.fail(9003, "getRelativeMatrix");
    journal()->writeMsg("Relative Matrix was not calculated. Failed getRelativeMatrix.");
  }
  return rc;
}

// ---- Searches below a product ----------------------------------------------------------

HRESULT RQ3CAAToolsCommon::getNumberOfChildren(CATIProduct* product, int& count) {
  // The automation collection is asked, not GetChildrenCount. A product that does not offer it, or
  // a failed call, gives a count of 0 with S_OK, so callers cannot tell these from an empty
  // product.
  count = 0;
  CATIAProduct_var automation = CATBaseUnknown_var(product);
  if (!automation) return S_OK;
  CATIAProducts* products = nullptr;
  if (SUCCEEDED(automation->get_Products(products)) && products) {
    CATLONG n = 0;
    if (SUCCEEDED(products->get_Count(n))) count = static_cast<int>(n);
    products->Release();
  }
  return S_OK;
}

HRESULT RQ3CAAToolsCommon::findAllInstancesOfDocument(CATIProduct* root, const CATUnicodeString& fileName,
                                                      TYPVectorCATUnicodeString* descendInto,
                                                      CATListPtrCATIProduct& instances) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "findAllInstancesOfDocument");
  if (!root) return op.end(E_FAIL);
  CATListValCATBaseUnknown_var* children = childrenOf(root);
  if (!children) return op.end(S_OK);
  // A null list and an empty list both mean no restriction: the search then goes into each child
  // that does not match.
  const bool filter = descendInto && descendInto->size() > 0;
  HRESULT rc = S_OK;
  for (int i = 1; i <= children->Size(); ++i) {
    CATIProduct* child = asProduct((*children)[i]);
    if (!child) continue;
    CATDocument* document = nullptr;
    CATUnicodeString childFile;
    getDocumentFileName(child, document, childFile);
    // A match is not searched further, so instances nested below a matching product are not
    // reported. The early continue also skips the release at the end of the loop, which leaves the
    // count with the list.
    if (UTILFile::filesAreEqual(childFile, fileName)) {
      instances.Append(child);  // the caller's count
      continue;
    }
    // With a filter, the search goes below a child just when its file is in the list. Components
    // pass regardless, because they share the file of their father and a listed assembly would
    // otherwise be searched in part.
    if (isComponent(child) || !filter || descendInto->find(childFile) > 0)
      rc = findAllInstancesOfDocument(child, fileName, descendInto, instances);
    child->Release();
  }
  delete children;
  return op.end(rc);
}

HRESULT RQ3CAAToolsCommon::searchComponentByInstName(CATIProduct* product,
                                                     const CATUnicodeString& instanceName,
                                                     CATIProduct*& component) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "searchComponentByInstName", EMHOperation::kNoResult);
  // A search without a hit returns S_OK and a null component, so the pointer has to be tested as
  // well as the code. A component found carries a count for the caller.
  component = nullptr;
  if (!product) return E_FAIL;
  CATListValCATBaseUnknown_var* children = childrenOf(product);
  if (!children) return S_OK;
  HRESULT rc = S_OK;
  for (int i = 1; i <= children->Size() && !component; ++i) {
    CATIProduct* child = asProduct((*children)[i]);
    if (!child) {
      op.fail(9003, "QueryInterface");
      continue;
    }
    CATDocument* document = nullptr;
    CATUnicodeString path, name;
    // The document is null at each turn, so the child's own one is used. A child with a file of
    // its own is passed over together with all below it: the search stays inside the document of
    // the product it started from.
    if (isAComponent(child, product, document, path, name)) {
      // The name compared is the one isAComponent writes, without line ends and with slashes
      // replaced. To find "A/B.1" the caller must pass "A%=%B.1". The break keeps the child's
      // count for the caller.
      if (name == instanceName) {
        component = child;
        break;
      }
      CATIProduct* inner = nullptr;
      rc = searchComponentByInstName(child, instanceName, inner);
      if (FAILED(rc)) op.fail(9003, "searchComponentByInstName");
      // The inner result has its own count, so the child can be released below. A non-null result
      // also ends the loop, which makes this a depth-first search that returns the first hit.
      component = inner;
    }
    child->Release();
  }
  delete children;
  return rc;
}

unsigned char RQ3CAAToolsCommon::isFileInAssembly(CATIProduct* product, CATUnicodeString fileName) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "isFileInAssembly", EMHOperation::kNoResult);
  // Looks at the direct children alone, without going deeper, and compares file names exactly,
  // including case. childrenOf accepts a null product, which gives 0.
  CATListValCATBaseUnknown_var* children = childrenOf(product);
  if (!children) return 0;
  unsigned char found = 0;
  for (int i = 1; i <= children->Size() && !found; ++i) {
    CATIProduct* child = asProduct((*children)[i]);
    if (!child) continue;
    CATDocument* document = nullptr;
    CATUnicodeString childFile;
    getDocumentFileName(child, document, childFile);
    found = childFile == fileName ? 1 : 0;
    child->Release();
  }
  delete children;
  return found;
}

unsigned char RQ3CAAToolsCommon::isDocumentInAssembly(CATDocument* document, CATUnicodeString assemblyFile,
                                                      CATListValCATUnicodeString, CATListValCATUnicodeString,
                                                      CATUnicodeString& fileName,
                                                      CATListPtrCATDocument& openedDocuments) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "isDocumentInAssembly", EMHOperation::kNoResult);
  const bool dlNames = usesDLNames();
  // Both this path and the one of the document's root are brought to physical form when logical
  // names are in use; otherwise the same file could be written in two ways and not match.
  if (dlNames) assemblyFile = physical(assemblyFile);
  CATUnicodeString assemblyFolder, assemblyName;
  if (FAILED(UTILFile::splitPathAndFileName(assemblyFile, assemblyFolder, assemblyName))) {
    journal()->writeMsg("UTILFile::splitPathAndFileName failed : %s", assemblyFile.CastToCharPtr());
    return 0;
  }
  journal()->writeMsg("Check assembly %s", assemblyFile.CastToCharPtr());

  bool hasRoots = false;
  CATIProduct* root = firstRoot(document, hasRoots);
  if (!root) {
    // A document that does not offer roots at all is an ordinary 0. One that does, but yields no
    // product, is recorded as an error.
    if (hasRoots) op.fail(9002, "pi_product");
    return 0;
  }
  CATDocument* rootDocument = nullptr;
  getDocumentFileName(root, rootDocument, fileName);
  if (dlNames) fileName = physical(fileName);
  CATUnicodeString folder, name;
  if (FAILED(UTILFile::splitPathAndFileName(fileName, folder, name))) {
    journal()->writeMsg("UTILFile::splitPathAndFileName failed : %s", fileName.CastToCharPtr());
    root->Release();
    return 0;
  }
  UTILFile::getLongPath(folder);
  journal()->writeMsg("Check for %s", fileName.CastToCharPtr());
  // The document counts as being in the assembly when it is the assembly file itself. This is
  // settled before anything is opened. Folder and name must both match, so a file of the same name
  // in another folder goes on to the search below.
  if (sameIgnoringCase(name, assemblyName) && sameIgnoringCase(folder, assemblyFolder)) {
    journal()->writeMsg("Match!!!");
    root->Release();
    return 1;
  }
  journal()->writeMsg(" Not Match!!!");

  // The assembly document: the loaded one, or opened and locked for the caller.
  CATDocument* assembly = nullptr;
  // A document already in the session is used as it is and not reported. One opened here goes into
  // openedDocuments, and stays there on the later returns of 0 too, so the caller must deal with
  // that list whatever the answer is.
  RQ3CAAToolsDocument::getDocumentInSession(assemblyFile, assembly);
  if (!assembly) {
    if (FAILED(CATDocumentServices::OpenDocument(assemblyFile, assembly, FALSE)) || !assembly) {
      op.fail(9003, "CATDocumentServices::OpenDocument");
      root->Release();
      return 0;
    }
    if (FAILED(CATLockDocument(*assembly)))
      journal()->writeMsg("Cannot lock document %s", assembly->StorageName().CastToCharPtr());
    openedDocuments.Append(assembly);
  }
  CATIProduct* context = nullptr;
  {
    CATIDocRoots* roots = nullptr;
    if (FAILED(assembly->QueryInterface(IID_CATIDocRoots, reinterpret_cast<void**>(&roots))) || !roots) {
      op.fail(9002, "IID_CATIDocRoots");
      root->Release();
      return 0;
    }
    CATListValCATBaseUnknown_var* list = roots->GiveDocRoots();
    roots->Release();
    // The smart pointer takes its count before the list is deleted, so the root can still be
    // queried for the product interface afterwards.
    CATBaseUnknown_var first = list && list->Size() >= 1 ? (*list)[1] : CATBaseUnknown_var();
    delete list;
    if (!first) {
      op.fail(9002, "sp_assy_product");
      root->Release();
      return 0;
    }
    context = asProduct(first);
    if (!context) {
      op.fail(9002, "pi_context");
      root->Release();
      return 0;
    }
  }
  CATIProduct* instance = nullptr;
  // The return code is S_OK in any case, so the instance is tested below. Both roots are released
  // first, as the climb needs just the instance.
  getInstanceOfInContext(root, context, instance);
  root->Release();
  context->Release();
  if (!instance) {
    op.fail(9003, "getInstanceOfInContext");
    return 0;
  }
  unsigned char inAssembly = 0;
  CATIProduct* current = instance;
  // Climbs from the instance until a father's file is the assembly or no father is left. The test
  // is made on fathers, not on the instance itself. At each step the father is held before the
  // lower product is released, and the release after the loop gives up the last one.
  for (CATIProduct* father = nullptr; !inAssembly && SUCCEEDED(getParent(current, father));
       father = nullptr) {
    current->Release();
    current = father;
    CATDocument* fatherDocument = nullptr;
    CATUnicodeString fatherFile;
    getDocumentFileName(current, fatherDocument, fatherFile);
    inAssembly = sameIgnoringCase(fatherFile, assemblyFile) ? 1 : 0;
  }
  current->Release();
  return inAssembly;
}

// ---- Reference product of the configuration --------------------------------------------

unsigned char RQ3CAAToolsCommon::isReferencesProduct(CATIProduct* product) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "isReferencesProduct", EMHOperation::kNoResult);
  // The part number is compared on the reference product, and it must equal the configured one
  // exactly. isUnderRefProduct uses a looser test.
  CATIProduct_var reference = product ? product->GetReferenceProduct() : CATIProduct_var();
  if (!reference) {
    journal()->writeMsg("Cannot get reference product");
    return 0;
  }
  ENVManager* env = ENVManager::getInstance();
  const CATUnicodeString configured = env ? env->getReferenceProduct() : CATUnicodeString();
  return reference->GetPartNumber() == configured ? 1 : 0;
}

unsigned char RQ3CAAToolsCommon::isUnderRefProduct(CATIProduct* product) {
  ENVManager* env = ENVManager::getInstance();
  const CATUnicodeString configured = env ? env->getReferenceProduct() : CATUnicodeString();
  CATIProduct* ancestor = nullptr;
  // The product itself is not tested, just its fathers up to the top. A product without a father
  // gives 0.
  if (FAILED(getParent(product, ancestor))) return 0;
  unsigned char under = 0;
  while (!under) {
    // The part number is searched inside the configured text, not the other way round, and a
    // position of 0 or more is a hit. With "A100 B200" configured, an ancestor "B200" is found at
    // position 5.
    under = configured.SearchSubString(ancestor->GetPartNumber(), 0) >= 0 ? 1 : 0;
    CATIProduct* next = nullptr;
    // Leaving here keeps the ancestor counted, whether by a hit or at the top, and the release
    // after the loop is right for both.
    if (under || FAILED(getParent(ancestor, next))) break;
    ancestor->Release();
    ancestor = next;
  }
  ancestor->Release();
  return under;
}

// ---- States of instances --------------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::getFlexibility(CATIProduct* product, unsigned char& flexible) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getFlexibility", EMHOperation::kNoResult);
  // A product that does not offer the interface is reported as not flexible with S_OK; just the
  // operation's record shows the difference.
  flexible = 0;
  CATIBlockMovable_var block = CATBaseUnknown_var(product);
  if (!block) {
    op.fail(9002, "pi_block_movable");
    return S_OK;
  }
  flexible = block->IsFlexible() ? 1 : 0;
  journal()->writeMsg(flexible ? "Product is flexible" : "Product is not flexible");
  return S_OK;
}

HRESULT RQ3CAAToolsCommon::findHideShowState(CATIProduct* product, unsigned char& hidden) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "findHideShowState", EMHOperation::kNoResult);
  // Stays 0 on each error path, so a caller that ignores the return code treats an unreadable
  // product as visible.
  hidden = 0;
  CATIVisProperties* properties = nullptr;
  // A null product is given E_FAIL here and joins the error path of a failed query. The line below
  // also covers a query that succeeds without a pointer.
  HRESULT rc = product ? product->QueryInterface(IID_CATIVisProperties, reinterpret_cast<void**>(&properties))
                       : E_FAIL;
  if (FAILED(rc) || !properties) {
    op.fail(9003, "QueryInterface IID_CATIVisProperties");
    return FAILED(rc) ? rc : E_FAIL;
  }
  rc = properties->IsGeomTypeDefined(CATVPGlobalType);
  if (FAILED(rc)) {
    op.fail(9003, "IsGeomTypeDefined");
    properties->Release();
    return rc;
  }
  CATVisPropertiesValues values;
  // The values are copied into a local object, so the interface can be released before the result
  // is tested, once for both outcomes.
  rc = properties->GetPropertiesAtt(values, CATVPShow, CATVPGlobalType);
  properties->Release();
  if (FAILED(rc)) {
    op.fail(9003, "GetPropertiesAtt");
    return rc;
  }
  CATShowAttribut show = CATShowAttr;
  rc = values.GetShowAttr(show);
  if (FAILED(rc)) {
    op.fail(9003, "GetShowAttr");
    return rc;
  }
  // States 1 and 3 count as hidden, 0 and 2 as visible. Another value is recorded as an error, but
  // the product is reported as visible and the return code stays a success.
  switch (show) {
    case 1:
    case 3:
      hidden = 1;
      break;
    case 0:
    case 2:
      break;
    default:
      op.fail(9003, "ERR: unknown state");
  }
  return rc;
}

namespace {

// The walk over the component fathers shared by the hidden and flexible tests:
// `state` reads the state of an ancestor's instance in the context.
template <class State>
HRESULT walkComponentFathers(RQ3CAAToolsCommon& tools, const EMHOperation& op, CATIProduct* product,
                             const CATIProduct_var& context, bool reportNoFather,
                             unsigned char& hasComponentParent, unsigned char& found, State state) {
  HRESULT rc = S_OK;
  CATIProduct* current = product;
  // The caller's product is counted once more so that the loop can release whatever it holds at
  // each step, the starting product included, without taking the caller's count.
  current->AddRef();
  for (;;) {
    CATIProduct* father = nullptr;
    rc = tools.getParent(current, father);
    // This is normally reached in the first round alone, for a product without a father. Further
    // up, a father that has none itself is not a component and has already ended the walk below
    // with S_OK.
    if (FAILED(rc) || !father) {
      if (reportNoFather) op.fail(9003, "getParent");
      rc = E_FAIL;
      break;
    }
    current->Release();
    current = father;
    // The first father with a document of its own ends the walk. hasComponentParent keeps what was
    // seen so far, so it is 1 as soon as the direct father is a component, whatever its state.
    if (!tools.isComponent(father)) break;
    hasComponentParent = 1;
    CATIProduct_var instance = father->FindInstance(context);
    // A father that has no instance in the context cannot be asked for its state. It is passed
    // over and the walk goes on, though it still counts as a component parent.
    if (!instance) {
      journal()->writeMsg("sp_instance_in_context_parent is null");
      continue;
    }
    unsigned char flag = 0;
    // A failed reading does not stop the walk: the next getParent replaces the code. It reaches
    // the caller just when the walk ends before another father is asked for. The first father with
    // the state set ends the search.
    rc = state(instance, flag);
    if (flag) {
      found = 1;
      break;
    }
  }
  current->Release();
  return rc;
}

}  // namespace

HRESULT RQ3CAAToolsCommon::hasAParentComponentHideInContext(CATIProduct* product, CATIProduct_var context,
                                                            unsigned char& hasComponentParent,
                                                            unsigned char& hidden) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "hasAParentComponentHideInContext",
                  EMHOperation::kNoResult);
  // Both results are set before the product is tested, so they are defined on each return. hidden
  // becomes 1 when one of the component fathers is hidden in the context, even if the product
  // itself is shown.
  hasComponentParent = 0;
  hidden = 0;
  if (!product) {
    op.fail(9001, "ip_product");
    return E_FAIL;
  }
  return walkComponentFathers(
      *this, op, product, context, true, hasComponentParent, hidden,
      [this](CATIProduct* instance, unsigned char& flag) { return findHideShowState(instance, flag); });
}

HRESULT RQ3CAAToolsCommon::hasAParentComponentWithFlexibilityInContext(CATIProduct* product,
                                                                       CATIProduct_var context,
                                                                       unsigned char& hasComponentParent,
                                                                       unsigned char& flexible) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "hasAParentComponentWithFlexibilityInContext",
                  EMHOperation::kNoResult);
  hasComponentParent = 0;
  flexible = 0;
  if (!product) {
    op.fail(9001, "ip_product");
    return E_FAIL;
  }
  // Passes false for the report: a product without a father still returns E_FAIL, but no error is
  // recorded on the operation, unlike in the hidden test.
  return walkComponentFathers(
      *this, op, product, context, false, hasComponentParent, flexible,
      [this](CATIProduct* instance, unsigned char& flag) { return getFlexibility(instance, flag); });
}

HRESULT RQ3CAAToolsCommon::isInsertReplaceRBRContextProduct(CATIProduct* product, unsigned char& isContext) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "isInsertReplaceRBRContextProduct",
                  EMHOperation::kNoResult);
  isContext = 0;
  CATUnicodeString description;
  HRESULT rc = getInstanceDescription(product, description);
  if (FAILED(rc)) {
    op.fail(9004, "RQ3CAAToolsCommon::getInstanceDescription");
    return rc;
  }
  // The description must begin with the word: "Context A" is found at 0 and gives 1, while "My
  // Context" is found at 3 and gives 0. A missing word gives a negative position and also 0.
  isContext = description.SearchSubString("Context", 0) == 0 ? 1 : 0;
  return rc;
}

HRESULT RQ3CAAToolsCommon::isCATPartInVisuModeAnActivateNode(CATIProduct* product, unsigned char& flag) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "isCATPartInVisuModeAnActivateNode",
                  EMHOperation::kNoResult);
  // The flag tells whether the work mode could be read; which mode it is plays no part. A failed
  // reading gives flag 0 and S_OK, so the failure is seen in the flag alone.
  flag = 1;
  EnumWorkMode mode = WORK_MODE_NONE;
  HRESULT rc = RQ3CAAToolsWorkModeServices::getWorkModeCAA(product, mode);
  if (FAILED(rc)) {
    flag = 0;
    return S_OK;
  }
  return rc;
}

// ---- Editing the structure ----------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::addLinkInCATIA(CATIProduct* parent, CATUnicodeString fileName) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "addLinkInCATIA", EMHOperation::kNoResult);
  CATDocument* document = nullptr;
  if (FAILED(CATDocumentServices::OpenDocument(fileName, document, FALSE)) || !document) {
    op.fail(9003, "OpenDocument");
    return E_FAIL;
  }
  // The document is opened to learn the full file name of its root product, which is what the
  // automation call below receives in place of the name passed in. The root is released as soon as
  // that name is read.
  CATIProduct* root = nullptr;
  if (FAILED(getActiveCATIProduct(document, root)) || !root) {
    op.fail(9003, "getActiveCATIProduct");
    return E_FAIL;
  }
  CATDocument* rootDocument = nullptr;
  CATUnicodeString fullName;
  getDocumentFileName(root, rootDocument, fullName);
  root->Release();

  CATIAProduct_var automation = CATBaseUnknown_var(parent);
  CATIAProducts* products = nullptr;
  // A null parent also ends here, as it gives no automation interface. The calls on parent further
  // down rely on this.
  if (!automation || FAILED(automation->get_Products(products)) || !products) {
    op.fail(9002, "pi_products");
    return E_FAIL;
  }
  // Taken before the insertion, since a successful return code alone does not prove that a child
  // was added. The two counts are compared afterwards.
  const int before = parent->GetChildrenCount();
  CATVariant file;
  CATScriptUtilities::BuildVariant(fullName, file);
  CATSafeArrayVariant* files = CATScriptUtilities::BuildSafeArrayVariant(&file, 1);
  VariantClear(&file);
  CATBSTR method = SysAllocString(u"All");
  HRESULT rc = files ? products->AddComponentsFromFiles(*files, method) : E_FAIL;
  SysFreeString(method);
  if (files) SafeArrayDestroy(files);
  const int count = parent->GetChildrenCount();
  // Without a new child the last one is another instance: it must keep its name.
  if (FAILED(rc) || count <= before) {
    op.fail(9003, "AddComponentsFromFiles");
    products->Release();
    return E_FAIL;
  }
  CATVariant index;
  VariantInit(&index);
  index.vt = VT_I4;
  // The new child is taken to be the last one, and the collection counts from 1, so its index
  // equals the new count: with 4 children before and 5 after, item 5 is fetched.
  index.lVal = count;
  CATIAProduct* added = nullptr;
  products->Item(index, added);
  products->Release();
  // The result of Item is not tested by itself: a null goes through asProduct and release unharmed
  // and ends in the error below. The automation pointer is given up once the product interface is
  // held.
  CATIProduct* child = asProduct(added);
  release(added);
  if (!child) {
    op.fail(9003, "SetPrdInstanceName");
    return E_FAIL;
  }

  // The instance takes the first index that no other child of the parent uses.
  const CATUnicodeString partNumber = child->GetPartNumber();
  std::vector<CATUnicodeString> siblings;
  if (CATListValCATBaseUnknown_var* children = childrenOf(parent)) {
    for (int i = 1; i <= children->Size(); ++i) {
      CATIProduct* sibling = asProduct((*children)[i]);
      if (!sibling) continue;
      CATUnicodeString siblingName;
      // The new child is left out by comparing implementations, as the list may give another
      // interface pointer for it. Otherwise the name it got at insertion would count as taken and
      // push it to a higher index.
      if (sibling->GetImpl() != child->GetImpl() && SUCCEEDED(sibling->GetPrdInstanceName(siblingName)))
        siblings.push_back(siblingName);
      sibling->Release();
    }
    delete children;
  }
  CATUnicodeString name;
  // The loop has no upper bound but ends, because the list of siblings is finite: with n names at
  // most n + 1 tries are needed. For part number "Bolt" and siblings "Bolt.1" and "Bolt.3", the
  // result is "Bolt.2", so gaps are filled first.
  for (int k = 1;; ++k) {
    CATUnicodeString number;
    number.BuildFromNum(k);
    name = partNumber + "." + number;
    bool used = false;
    for (const CATUnicodeString& s : siblings) used = used || s == name;
    if (!used) break;
  }
  // By now the component is in the structure. If the renaming fails, E_FAIL is returned and the
  // component stays under the name it got at insertion.
  rc = child->SetPrdInstanceName(name);
  child->Release();
  if (FAILED(rc)) {
    op.fail(9003, "SetPrdInstanceName");
    return E_FAIL;
  }
  return rc;
}

HRESULT RQ3CAAToolsCommon::cutLinkInCATIA(CATIProduct* parent, CATIProduct* child) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "cutLinkInCATIA", EMHOperation::kNoResult);
  // A null parent or child makes this a call without effect. The return code is S_OK in any case,
  // so it does not tell whether something was removed.
  if (parent && child) parent->RemoveProduct(CATIProduct_var(child));
  return S_OK;
}
