// The Save Manager side of the utility: the eligibility of the active
// document, the highlighted objects, those that may be shown, and the
// exchange file.
#include <cstring>

#include "APIApplicationFrame.h"
#include "CATDocument.h"
#include "CATHSO.h"
#include "CATIDesignTable.h"
#include "CATILinkableObject.h"
#include "CATIProduct.h"
#include "CATPathElement.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "EnumLoadedFor.h"
#include "JNLManager.h"
#include "RQ3CAACmdHighlightUtility.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsExportAsReference.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAVekSession.h"
#include "UTILExchangeFile.h"
#include "UTILFile.h"

namespace {

const int kErrNullInput = 4501;
const int kErrCallFailed = 4503;

CATUnicodeString fileNameOf(const CATUnicodeString& path) {
  CATUnicodeString directory, name;
  UTILFile::splitPathAndFileName(path, directory, name);
  return name;
}

// The documents whose Save Manager entries are products of their structure.
bool isStructureDocument(CATDocument* document) {
  const CATUnicodeString storage = document->StorageName();
  return UTILFile::isACATProduct(storage, "") || UTILFile::isACATPart(storage, "") ||
         UTILFile::isACATProcess(storage, "") || UTILFile::isACATAnalysis(storage, "");
}

// Gives null for a null object or an interface it does not have. A non-null result carries a
// reference that the caller must release or hand on.
template <class T>
T* query(CATBaseUnknown* object, const IID& iid) {
  T* out = nullptr;
  if (object && SUCCEEDED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return out;
  return nullptr;
}

// The products of a list hold one reference each.
void appendOnce(CATListPtrCATBaseUnknown& products, CATIProduct* product) {
  if (!product) return;
  if (products.Locate(product)) {
    // The list already holds its reference to this product, so the one handed in is surplus.
    // Callers therefore pass their reference over and must not release the product afterwards,
    // whether or not it was added.
    product->Release();
    return;
  }
  products.Append(product);
}

// Names carry no references, so here an empty or repeated name is simply dropped.
void appendOnce(CATListValCATUnicodeString& names, const CATUnicodeString& name) {
  if (!name.IsNull() && !names.Locate(name)) names.Append(name);
}

// Null when there is no session or it yields no manager; callers must test for it.
RQ3CAAToolsIgnoreNodes* ignoreNodesManager() {
  RQ3CAAVekSession* session = nullptr;
  RQ3CAAVekSession::getCATIASessionInstance(session);
  RQ3CAAToolsIgnoreNodes* manager = nullptr;
  if (session) session->getIgnoreNodesManager(manager);
  return manager;
}

void writeBlock(UTILExchangeFile& file, const CATUnicodeString& name) {
  file.printf("<selection>\n<filename>\n%s\n</filename>\n</selection>\n", name.CastToCharPtr());
}

}  // namespace

// Decides by the exact, case-sensitive type name, so "catalog" matches but "Catalog" would not. A
// null document or a null type name gives false.
bool RQ3CAACmdHighlightUtility::isDocumentInSessionManagedByDCHInSM(CATDocument* document) {
  const EMHOperation op(_CteCLASS_NAME, "isDocumentInSessionManagedByDCHInSM", EMHOperation::kUntraced);
  if (!document) {
    op.fail(kErrNullInput, "ip_cat_document");
    return false;
  }
  static const char* const kTypes[] = {
      "CATPart",     "CATProduct", "CATDrawing",         "CATProcess",
      "CATAnalysis", "catalog",    "CATAnalysisResults", "CATAnalysisComputations"};
  const char* type = document->IsA();
  for (const char* t : kTypes)
    if (type && std::strcmp(type, t) == 0) return true;
  return false;
}

// The return code tells whether the checks could be made, and eligible tells their outcome: an
// ignored product gives a success code with eligible false. Since eligible is cleared first, each
// early return means not eligible unless the type check has set it. A product must pass three
// checks in turn: not an ignored node, not loaded in one of the excluded ways, not an export as
// reference.
HRESULT RQ3CAACmdHighlightUtility::analyseActiveDocument(CATDocument* document, bool& eligible) {
  const EMHOperation op(_CteCLASS_NAME, "analyseActiveDocument", EMHOperation::kUntraced);
  eligible = false;
  if (!document) {
    op.fail(kErrNullInput, "ip_cat_document");
    return E_FAIL;
  }
  const CATUnicodeString storage = document->StorageName();
  // Only a CATProduct goes through the checks on its root below; for other documents the type
  // alone decides.
  if (!UTILFile::isACATProduct(storage, "")) {
    eligible = isDocumentInSessionManagedByDCHInSM(document);
    return 0;
  }
  CATIProduct* root = nullptr;
  HRESULT rc = _p_tools->getActiveCATIProduct(document, root);
  // A success code that comes with a null root is turned into E_FAIL, so the caller never takes it
  // for a completed check.
  if (FAILED(rc) || !root) return FAILED(rc) ? rc : E_FAIL;
  // Stays 0 when there is no manager, and the document then goes on to the remaining checks.
  unsigned char ignored = 0;
  if (RQ3CAAToolsIgnoreNodes* manager = ignoreNodesManager())
    rc = manager->isAnIgnoreNode(root, fileNameOf(storage), 1, ignored);
  // Released before the result is looked at, so that none of the returns below has to do it.
  root->Release();
  if (FAILED(rc) || ignored) return rc;
  EnumLoadedFor loadedFor{};
  if (_p_tools->isLoadedForLFCOrConsultOrAsCGR(storage, document, loadedFor)) return rc;
  unsigned char reference = 0;
  rc = RQ3CAAToolsExportAsReference().isAnExportAsReference(storage, reference);
  eligible = SUCCEEDED(rc) && !reference;
  return rc;
}

// Sorts the highlighted objects into two lists: products, for objects that lead to a CATIProduct,
// and plain file names, for those known only by their document. The product list is emptied first,
// while names are added to what the caller passes in. Each product in the list holds a reference.
// An element that fails is passed over and the walk goes on.
HRESULT RQ3CAACmdHighlightUtility::getSelectedHSO(CATListPtrCATBaseUnknown& products,
                                                  CATListValCATUnicodeString& fileNames) {
  products.RemoveAll();
  CATHSO* hso = nullptr;
  if (FAILED(APIApplicationFrame::getHSO(hso)) || !hso) return E_FAIL;
  HRESULT rc = 0;
  for (int i = 0; i < hso->GetSize(); ++i) {
    CATPathElement* path = (*hso)[i];
    // An empty path gives a null object and so a null type, which the test below skips.
    CATBaseUnknown* object = path && path->GetSize() > 0 ? (*path)[path->GetSize() - 1] : nullptr;
    const char* type = object ? object->IsA() : nullptr;
    if (!type) continue;
    const CATUnicodeString kind(type);
    if (kind == "ASMPRODUCT") {
      CATIProduct* product = query<CATIProduct>(object, IID_CATIProduct);
      rc = product ? 0 : E_FAIL;
      appendOnce(products, product);
    } else if (kind == "DesignTable") {
      // The object found on the path and the interface queried from it are separate references, so
      // each is released on its own.
      CATBaseUnknown* found = path->FindElement(IID_CATIDesignTable);
      CATIDesignTable* table = query<CATIDesignTable>(found, IID_CATIDesignTable);
      if (found) found->Release();
      CATUnicodeString file;
      rc = table ? _p_tools->getDesignTableFullFilename(table, file) : E_FAIL;
      if (table) table->Release();
      if (SUCCEEDED(rc)) appendOnce(fileNames, fileNameOf(file));
    } else if (kind == "MechanicalPart" || kind == "RelationSet" || kind == "cgr") {
      CATILinkableObject* linkable = query<CATILinkableObject>(object, IID_CATILinkableObject);
      CATDocument* document = linkable ? linkable->GetDocument() : nullptr;
      if (linkable) linkable->Release();
      if (!document) {
        rc = E_FAIL;
        continue;
      }
      // A cgr is listed by file name, which is extracted from its cache file name; a part or
      // relation set is listed through the root product of its document.
      if (kind == "cgr") {
        CATUnicodeString file;
        rc = RQ3CAAToolsCommon::extractFileNameFromCacheFileName(document->StorageName(), file);
        if (SUCCEEDED(rc)) appendOnce(fileNames, fileNameOf(file));
      } else {
        CATIProduct* root = nullptr;
        rc = _p_tools->getActiveCATIProduct(document, root);
        // The root's reference passes to the list; a null root after a failed call is ignored
        // there.
        appendOnce(products, root);
      }
    } else if (kind == "AnalysisManager" || kind == "CATPPRNavObject" || kind == "CATProcessListPPR" ||
               kind == "PhysicalActivity") {
      // These kinds are represented by the active document, so several of them highlighted
      // together still give one name.
      CATDocument* active = nullptr;
      if (FAILED(_p_tools->getActiveCATDocument(active, 0)) || !active) {
        rc = E_FAIL;
        continue;
      }
      CATUnicodeString file;
      rc = RQ3CAAToolsCommon::extractFileNameFromCacheFileName(active->StorageName(), file);
      if (SUCCEEDED(rc)) appendOnce(fileNames, fileNameOf(file));
    }
  }
  return rc;
}

// Keeps the products that may be shown, dropping those that are, or hold, an export as reference
// or an ignored node. The kept list borrows its pointers without adding references, so it must not
// be used after the references in products are released.
HRESULT RQ3CAACmdHighlightUtility::validateSelectionForDCH(const CATListPtrCATBaseUnknown& products,
                                                           CATListPtrCATBaseUnknown& kept, int& count) {
  RQ3CAAToolsExportAsReference references;
  RQ3CAAToolsIgnoreNodes* ignoreNodes = ignoreNodesManager();
  for (int i = 1; i <= products.Size(); ++i) {
    auto* product = dynamic_cast<CATIProduct*>(products[i]);
    if (!product) continue;
    CATDocument* document = nullptr;
    CATUnicodeString fullName;
    _p_tools->getDocumentFileName(product, document, fullName);
    unsigned char reference = 0, holdsReference = 0;
    references.isAnExportAsReference(fullName, reference);
    references.hasAnEAR(product, holdsReference);
    // The manager is needed for the two checks that follow; without it no product is kept.
    if (reference || holdsReference || !ignoreNodes) continue;
    unsigned char ignored = 0, holdsIgnored = 0;
    ignoreNodes->isAnIgnoreNode(product, fileNameOf(fullName), 0, ignored);
    ignoreNodes->hasAnIgnoreNode(product, holdsIgnored);
    if (ignored || holdsIgnored) continue;
    // A component is kept only if it has at least one shape: an empty Frame.1 gives 0 and is left
    // out. Other products skip this test.
    if (_p_tools->isComponent(product)) {
      int shapes = 0;
      _p_tools->getNumberOfShapes(product, shapes);
      if (shapes <= 0) continue;
    }
    kept.Append(product);
  }
  // Counts the whole list, including entries the caller had in it before the call.
  count = kept.Size();
  return 0;
}

// Writes one block per kept product and per file name. With a null document, or with both counts
// at zero, no block is written but the file is still committed, so an empty file replaces the
// selection left by an earlier run.
HRESULT RQ3CAACmdHighlightUtility::writeHighlightFile(CATDocument* document,
                                                      const CATListPtrCATBaseUnknown& kept, int count,
                                                      const CATListValCATUnicodeString& fileNames,
                                                      int nameCount) {
  const EMHOperation op(_CteCLASS_NAME, "writeHighlightFile", EMHOperation::kUntraced);
  const CATUnicodeString temp = ENVManager::getInstance()->getTempDirectory();
  // Without a temporary directory the path stays empty instead of becoming the constant on its
  // own.
  UTILExchangeFile file(temp.IsNull() ? temp : temp + _CteHIGHLIGHT_V01_TXT);
  if (file.failed()) {
    JNLManager::getInstance()->writeMsg("Can not create or open highlight.txt file");
    return E_FAIL;
  }
  HRESULT rc = 0;
  if (document && (count > 0 || nameCount > 0)) {
    // A structure document is described by its products and names. Another document, such as
    // Plan.CATDrawing, is written as a single block with its own name, whatever the lists hold.
    if (isStructureDocument(document)) {
      for (int i = 1; i <= kept.Size(); ++i) {
        CATIProduct* product = query<CATIProduct>(kept[i], IID_CATIProduct);
        if (!product) {
          op.fail(kErrCallFailed, "pi_prod");
          continue;
        }
        CATUnicodeString path;
        // For a foreign file the name comes from its master shape representation, not from the
        // document that holds the product.
        if (_p_tools->isAForeignFile(product)) {
          rc = _p_tools->getMasterShapeRepresentationPathName(product, path);
        } else {
          CATDocument* owner = nullptr;
          rc = _p_tools->getDocumentFileName(product, owner, path);
        }
        product->Release();
        // A product whose path could not be found gets no block, and the loop goes on with the
        // next.
        if (SUCCEEDED(rc)) writeBlock(file, fileNameOf(path));
      }
      for (int i = 1; i <= fileNames.Size(); ++i) writeBlock(file, fileNames[i]);
    } else {
      writeBlock(file, fileNameOf(document->StorageName()));
    }
  }
  // The block writes above are not checked one by one, so a full disk shows up here. The caller
  // must see this failure, or the companion would be told of a selection that was cut short.
  if (FAILED(file.commit())) {
    JNLManager::getInstance()->writeMsg("highlight_v01.txt cannot be written whole (%s)", file.failure());
    return E_FAIL;
  }
  return rc;
}
