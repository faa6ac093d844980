// Secondary parts: parts that CATIA shows as child instances but the PDM keeps
// as secondaries of their parent's document. They get no occurrence: each
// becomes a document related to the parent's document, made once per session
// and refused when a second parent document claims it.
#include "CATBaseUnknown.h"
#include "CATDocument.h"
#include "CATIAProduct.h"
#include "CATIAProducts.h"
#include "CATIProduct.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekAssemblyBuild.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPVekLink.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "VekLink.h"

namespace {

const int kFailedModelChange = 2007;
const int kSecondaryPartRefused = 11152;
// Values of the modified status. A parent already at kModified or kNew keeps its status in the
// code below; any other may be set to kModified or kModifiedBySynchronisation.
const int kModified = 1;
const int kNew = 3;
const int kModifiedBySynchronisation = 5;

const CATUnicodeString kDisplayName("spfilenametodisplay");
const CATUnicodeString kShortFileName("ShortFileName");
const CATUnicodeString kPartNumber("Part_Number");
const CATUnicodeString kDstUid("DST_UID");
const CATUnicodeString kNamedRefUid("NamedRef_UID");
const CATUnicodeString kModifiedFlag("Modified_Flag");
const CATUnicodeString kIsSecondary("IsSecondary");
const CATUnicodeString kMask("Mask");
const CATUnicodeString kMaskModified("MaskModified");
const CATUnicodeString kNamedRefTag("<NamedRefUID>");
// Placed before the cleaned full name of an imported file, so a cleaned name X is shown as **\X.
const CATUnicodeString kImportedPrefix("**\\");

// The automation children of a product, one at a time.
class Children {
 public:
  // Leaves three states to tell apart: no automation interface, an interface without a collection,
  // and a collection with its count. firstLevelAnalysisForSP treats the first as a failure and the
  // second as no children.
  explicit Children(CATIProduct* parent) {
    void* out = nullptr;
    if (parent && SUCCEEDED(parent->QueryInterface(IID_CATIAProduct, &out)) && out) {
      auto* product = static_cast<CATIAProduct*>(out);
      _automation = true;
      product->get_Products(_products);
      // The product is needed only to get the collection, which holds its own reference until the
      // destructor releases it.
      product->Release();
    }
    if (_products) _products->get_Count(_count);
  }
  ~Children() {
    if (_products) _products->Release();
  }
  // A copy would share _products and release it a second time, so copying is ruled out.
  Children(const Children&) = delete;
  Children& operator=(const Children&) = delete;
  bool automation() const { return _automation; }
  bool collection() const { return _products != nullptr; }
  int count() const { return static_cast<int>(_count); }
  // The i-th child (1-based) as a CATIProduct (counted), null when none.
  CATIProduct* product(int i) {
    CATVariant index;
    VariantInit(&index);
    // Item takes a variant that may be a number or a name; this type marks lVal as a position.
    index.vt = VT_I4;
    index.lVal = i;
    CATIAProduct* child = nullptr;
    if (!_products || FAILED(_products->Item(index, child)) || !child) return nullptr;
    void* out = nullptr;
    HRESULT rc = child->QueryInterface(IID_CATIProduct, &out);
    // Released whether or not the query succeeded: a successful query gave the result its own
    // reference, which the caller must release.
    child->Release();
    return SUCCEEDED(rc) ? static_cast<CATIProduct*>(out) : nullptr;
  }

 private:
  bool _automation = false;
  CATIAProducts* _products = nullptr;
  CATLONG _count = 0;
};

// The document the parent's secondary parts belong to: the default document
// of the parent occurrence's item, or the work space's.
RQ3CAAVekDocument* parentDocumentOf(VekComponent* parent) {
  // Stays null when the parent is of neither class, or when its item or default document cannot be
  // found; callers must test for it.
  RQ3CAAVekDocument* document = nullptr;
  if (auto* occurrence =
          rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(parent, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME)) {
    RQ3CAAVekItem* item = nullptr;
    occurrence->getAbsoluteItem(item);
    if (item) item->getItemDefaultDocument(document);
  } else if (auto* ws = rq3vek::exactly<RQ3CAAVekWorkSpace>(parent, _CteRQ3CAAVekWORKSPACE_CLASSNAME)) {
    ws->getWorkSpaceDefaultDocument(document);
  }
  return document;
}

CATUnicodeString fileNameOf(VekComponent* document) {
  return document ? document->getStringProperty(kShortFileName) : CATUnicodeString();
}

// Shows the error and asks the whole process to stop. It returns true in every case, so a caller
// can join it to its condition with && and leave at once.
bool refuse(const CATUnicodeString& fullName) {
  RQ3CAAIHMMessageDialog::showError(1, kSecondaryPartRefused, fullName.CastToCharPtr());
  PROCManager::getInstance()->set_stop_process(true);
  return true;
}

}  // namespace

long RQ3CAAVekWorkSpace::detectSecondaryPart(CATIProduct* product, CATUnicodeString fullFileName,
                                             unsigned char& secondaryPart) {
  // For callers with no description at hand: one is built from the product alone, so both
  // overloads follow the same path.
  ChildDescription unread(nullptr, product);
  return detectSecondaryPart(product, fullFileName, unread, secondaryPart);
}

// Decides whether the file is a secondary part and remembers a yes by full file name. A no is not
// remembered, so the same file is examined again at its next instance.
long RQ3CAAVekWorkSpace::detectSecondaryPart(CATIProduct* product, CATUnicodeString fullFileName,
                                             ChildDescription& description, unsigned char& secondaryPart) {
  EMHOperation trace(_CteCLASS_NAME, "detectSecondaryPart");
  secondaryPart = 0;
  // The list is looked at first, so a file already found secondary is recognised without the cache
  // or the product, and the tools are not asked again.
  if (_p_secondary_part_documents && _p_secondary_part_documents->find(fullFileName)) {
    rq3vek::journal()->writeMsg("document %s already listed as secondary part", fullFileName.CastToCharPtr());
    secondaryPart = 1;
    return trace.end(0L);
  }
  if (!_p_cache_manager || !product)
    return trace.fail(rq3vek::kFailedCall, "RQ3CAACache::isNew", static_cast<long>(E_FAIL));
  // Both the new state and the item revision come from the side file through the cache and feed
  // the decision below; if either cannot be read, the call fails instead of guessing.
  unsigned char isNew = 0;
  HRESULT rc = _p_cache_manager->isNew(fullFileName, isNew);
  if (FAILED(rc)) return trace.fail(rq3vek::kFailedCall, "RQ3CAACache::isNew", static_cast<long>(rc));
  CATUnicodeString itemRevision;
  rc = _p_cache_manager->getItemRevUID(fullFileName, itemRevision);
  if (FAILED(rc)) return trace.fail(rq3vek::kFailedCall, "RQ3CAACache::getItemRevUID", static_cast<long>(rc));
  rc = _p_tools->isElementSecondaryPart(product, isNew, itemRevision, description.text(), secondaryPart);
  if (FAILED(rc))
    return trace.fail(rq3vek::kFailedCall, "RQ3CAAToolsCommon::isElementSecondaryPart",
                      static_cast<long>(rc));
  if (!secondaryPart) return trace.end(0L);
  if (_p_secondary_part_documents) _p_secondary_part_documents->push_back(fullFileName);
  rq3vek::journal()->writeMsg("Add %s in list of SP\n", fullFileName.CastToCharPtr());
  // A part loaded without its reference (visualisation) is switched to
  // default mode so that its document can be read.
  CATIProduct_var reference = product->GetReferenceProduct();
  if (reference == NULL_var && _p_switch_manager) {
    CATUnicodeString directory, shortName;
    UTILFile::splitPathAndFileName(fullFileName, directory, shortName);
    _p_switch_manager->switchDefault(shortName, product, 1);
  }
  return trace.end(0L);
}

// Adds a secondary document to parentDocument, fills its properties and registers it. fullFileName
// goes in and out: the caller must use the value it holds afterwards. changed is 0 for an
// unchanged file, 1 for a modified one and 2 for a new one. secondary is set only on success.
long RQ3CAAVekWorkSpace::newSecondaryPartDocument(CATIProduct* child, CATDocument* childDocument,
                                                  CATUnicodeString& fullFileName, CATUnicodeString directory,
                                                  CATUnicodeString shortFileName, unsigned char imported,
                                                  RQ3CAAVekDocument* parentDocument, int level,
                                                  RQ3CAAVekDocument*& secondary, unsigned char& changed) {
  EMHOperation trace(_CteCLASS_NAME, "newSecondaryPartDocument", EMHOperation::kQuiet);
  secondary = nullptr;
  changed = 0;
  RQ3CAAVekDocument* made = nullptr;
  if (FAILED(parentDocument->addSecondaryPart(made)) || !made)
    return trace.fail(kFailedModelChange, "addSecondaryPart", static_cast<long>(E_FAIL));
  // Kept because the next call receives fullFileName and may change it; the old name is needed to
  // find the entries to replace.
  const CATUnicodeString before = fullFileName;
  CATUnicodeString newDirectory = directory;
  made->setFrameWorkParameters(level, fullFileName, childDocument, CATListValCATUnicodeString(),
                               CATListValCATUnicodeString(), 0, newDirectory);
  // detectSecondaryPart looks parts up by full name, so with the old name left in the list the
  // renamed file would be taken as unknown and examined again.
  if (fullFileName != before) {
    // Saved under a new name: the lists follow it.
    if (_p_secondary_part_documents)
      _p_secondary_part_documents->replaceFirstOccurrence(before, fullFileName);
    if (_p_secondary_parts_handled) _p_secondary_parts_handled->replaceFirstOccurrence(before, fullFileName);
  }

  PROCManager* process = PROCManager::getInstance();
  // Outside an import the short file name is shown. In an import, a file not marked imported may
  // get another name from the tools, and an imported one shows its prefixed full name.
  CATUnicodeString shown = shortFileName;
  if (process->isCommandImport()) {
    if (!imported) {
      _p_tools->createOEMFilePathAttribute(fullFileName, shortFileName, shown);
    } else {
      CATUnicodeString clean = fullFileName;
      UTILDLName::cleanUpDLName(clean);
      shown = kImportedPrefix + clean;
    }
  }
  CATUnicodeString datasetUid, namedRefUid;
  unsigned char isModified = 0, isNew = 0;
  if (_p_cache_manager) {
    // Read once per session: a side file not read yet would count as new.
    _p_cache_manager->addDocument(fullFileName, childDocument);
    _p_cache_manager->getDatasetUID(fullFileName, datasetUid);
    _p_cache_manager->getDataAtLine(fullFileName, kNamedRefTag, namedRefUid);
    _p_cache_manager->isModified(fullFileName, isModified);
    _p_cache_manager->isNew(fullFileName, isNew);
  }
  // Stays 0 when the command does not manage icons, and is written to the document either way.
  int mask = 0;
  if (process->manageCATIAIcons()) {
    if (RQ3CAAToolsMask::getMask(child, mask) < 0) {
      // The document is the parent's already: the session destroys it.
      registerMade(made);
      trace.fail(kFailedModelChange, "RQ3CAAToolsMask::getMask");
      return trace.end(static_cast<long>(E_FAIL));
    }
    // Clears the bit of value 2 and keeps the others: 7 becomes 5, and 4 stays 4.
    mask &= ~2;
  }
  made->addStringProperty(kDisplayName, shown);
  made->addStringProperty(kShortFileName, shortFileName);
  made->addStringProperty(kPartNumber, child->GetPartNumber());
  made->addStringProperty(kDstUid, datasetUid);
  made->addStringProperty(kNamedRefUid, namedRefUid);
  // A new file counts as modified here; changed, below, still tells the two apart.
  made->addBooleanProperty(kModifiedFlag, isModified || isNew ? 1 : 0);
  made->addBooleanProperty(kIsSecondary, 1);
  made->addIntegerProperty(kMask, mask);
  made->addBooleanProperty(kMaskModified, 0);
  registerMade(made);
  rq3vek::journal()->writeMsg("add SP document %s in Vek session", fullFileName.CastToCharPtr());
  secondary = made;
  // Modified wins over new, so a file that is both gives 1. attachSecondaryPart uses the
  // difference to choose the parent's status.
  changed = isModified ? 1 : isNew ? 2 : 0;
  return trace.end(0L);
}

// Makes the part's document on first meeting; later it checks that the same parent document claims
// it. A return of 0 does not mean the part was attached: with no parent document, or when the
// document could not be made, the code is 0 and secondaryPart stays 0, so callers must read the
// flag.
long RQ3CAAVekWorkSpace::attachSecondaryPart(CATIProduct* child, CATDocument* childDocument,
                                             CATUnicodeString fullFileName, CATUnicodeString directory,
                                             CATUnicodeString shortFileName, VekComponent* parentComponent,
                                             int level, unsigned char& secondaryPart) {
  EMHOperation trace(_CteCLASS_NAME, "attachSecondaryPart");
  secondaryPart = 0;
  if (!child || !parentComponent)
    return trace.fail(rq3vek::kNullArgument, "ip_child / ip_parent_component", static_cast<long>(E_FAIL));
  rq3vek::journal()->writeMsg("file %s is a SP", fullFileName.CastToCharPtr());
  unsigned char imported = 0;
  // Comes before the document is made because imported decides the name it will show.
  long rc = SPImportManagement(directory, imported);
  if (rc < 0) return trace.fail(kFailedModelChange, "SPImportManagement", rc);
  RQ3CAAVekDocument* parentDocument = parentDocumentOf(parentComponent);
  if (!parentDocument) return trace.end(0L);

  RQ3CAAVekDocument* known = nullptr;
  // This lookup by full file name is what keeps it to one document per session; a hit leads to the
  // ownership check instead.
  if (_p_session) _p_session->getSessionDocument(fullFileName, known);
  if (!known) {
    RQ3CAAVekDocument* made = nullptr;
    unsigned char changed = 0;
    if (newSecondaryPartDocument(child, childDocument, fullFileName, directory, shortFileName, imported,
                                 parentDocument, level, made, changed) < 0)
      return trace.end(0L);
    // An unchanged file leaves the parent's status and the save manager as they are.
    if (changed) {
      const bool isNew = changed == 2;
      PROCManager* process = PROCManager::getInstance();
      if (!process->manageStructureAnalysis()) {
        // The parent is registered for saving because the secondary has no occurrence of its own
        // to be saved through. Structure analysis leaves the save manager alone.
        addParentToSaveManager(parentComponent);
        if (_p_session) _p_session->setSaveManagerEnabled(1);
      }
      if (auto* occurrence = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(
              parentComponent, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME)) {
        int status = 0;
        occurrence->getModifiedStatus(&status);
        // A new secondary makes the parent modified, while a modified one makes it only modified
        // by synchronisation. A parent already modified or new is not set again, so its status is
        // never weakened.
        if (status != kModified && status != kNew &&
            FAILED(occurrence->setAbsolutesModifiedStatus(isNew ? kModified : kModifiedBySynchronisation)))
          trace.fail(kFailedModelChange, "setAbsolutesModifiedStatus");
        int action = 0;
        occurrence->getActionStatus(&action);
        // Read again because the call above may have changed it, and the next test needs the
        // present value.
        occurrence->getModifiedStatus(&status);
        // A modified file always gets through. A new one does only if the parent is now kModified
        // and its action is neither 1 nor 2: status 1 with action 0 passes, status 1 with action 2
        // does not.
        if (((action != 1 && action != 2) && status == kModified) || !isNew) {
          if (FAILED(occurrence->forceParentsToOpenIfNeeded()))
            trace.fail(rq3vek::kFailedCall, "forceParentsToOpenIfNeeded");
        }
      } else if (auto* ws =
                     rq3vek::exactly<RQ3CAAVekWorkSpace>(parentComponent, _CteRQ3CAAVekWORKSPACE_CLASSNAME)) {
        // The work space follows the same status rule as an occurrence but has no parents above it
        // to open.
        int status = 0;
        ws->getModifiedStatus(&status);
        if (status != kModified && status != kNew)
          ws->setModifiedStatus(isNew ? kModified : kModifiedBySynchronisation);
      }
    }
    secondaryPart = 1;
    return trace.end(0L);
  }

  // Met before: it must belong to this parent's document.
  TYPVectorPVekLink* links = known->getGRMDocumentLinksWhereUsedAsSecondary(_CteCATIA_secondary_Link_type);
  // A null vector counts as no links, which leads to the catalogue check below.
  const int count = links ? links->size() : 0;
  bool otherParent = false;
  for (int i = 0; i < count && !otherParent; ++i) {
    VekLink* link = (*links)[i];
    // Parents are compared by short file name and not by pointer, so two document objects of the
    // same file count as one parent. The first different name settles it.
    if (link && fileNameOf(link->get_Primary()) != fileNameOf(parentDocument)) otherParent = true;
  }
  delete links;
  // The document is in the session but is nobody's secondary yet. It is refused if catalogues
  // point at its item; otherwise it is accepted without a new link or an entry in the instance
  // description.
  if (count == 0) {
    RQ3CAAVekItem* item = nullptr;
    known->getDefaultItem(item);
    TYPVectorPVekLink* catalogs = nullptr;
    if (item) item->getPointingCatalogDocuments(catalogs);
    const bool pointedByCatalogs = catalogs && catalogs->size() > 0;
    delete catalogs;
    if (pointedByCatalogs && refuse(fullFileName)) return trace.end(static_cast<long>(E_FAIL));
    secondaryPart = 1;
    return trace.end(0L);
  }
  // On refusal secondaryPart is still 0, the call fails and the process has been asked to stop.
  if (otherParent && refuse(fullFileName)) return trace.end(static_cast<long>(E_FAIL));
  CATIProduct* parent = nullptr;
  if (SUCCEEDED(_p_tools->getParent(child, parent)) && parent) {
    CATIProduct_var reference = parent->GetReferenceProduct();
    // The child is looked up in the parent's reference product, and the description is written on
    // the instance found there. Failing to find or describe it does not undo the attachment.
    CATIProduct_var instance = reference != NULL_var ? child->FindInstance(reference) : CATIProduct_var();
    if (instance != NULL_var && FAILED(_p_tools->addSecondaryPartInInstanceDescription(instance)))
      trace.fail(rq3vek::kFailedCall, "addSecondaryPartInInstanceDescription");
    // getParent gave a counted pointer, which must be released by hand; the _var handles release
    // theirs themselves.
    parent->Release();
  }
  secondaryPart = 1;
  return trace.end(0L);
}

// Makes documents for the secondary parts among the product's children, then goes down into each
// of them with the same parentComponent. Trouble with one child is journalled and the next is
// tried, whereas a missing parent document, a failed session lookup or a document that cannot be
// made ends the loop. All of these still return 0.
long RQ3CAAVekWorkSpace::firstLevelAnalysisForSP(CATIProduct* product, VekComponent* parentComponent) {
  EMHOperation trace(_CteCLASS_NAME, "firstLevelAnalysisForSP");
  Children children(product);
  if (!children.automation())
    return trace.fail(rq3vek::kNullObject, "CATIAProduct", static_cast<long>(E_FAIL));
  if (!children.collection() || children.count() == 0) {
    rq3vek::journal()->writeMsg("No children");
    return trace.end(0L);
  }
  rq3vek::journal()->writeMsg("There is (are) %d child (children) found on current product %s",
                              children.count(), product->GetPartNumber().CastToCharPtr());
  PROCManager* process = PROCManager::getInstance();
  for (int i = 1; i <= children.count(); ++i) {
    CATIProduct* child = children.product(i);
    if (!child) {
      trace.fail(rq3vek::kNullObject, "CATIProduct");
      continue;
    }
    // The child's reference, released however the turn ends.
    struct Held {
      CATIProduct* p;
      ~Held() { p->Release(); }
    } held{child};
    CATDocument* document = nullptr;
    CATUnicodeString fullName, directory, shortName;
    if (FAILED(_p_tools->getDocumentFileName(child, document, fullName)) ||
        FAILED(UTILFile::splitPathAndFileName(fullName, directory, shortName))) {
      trace.fail(rq3vek::kFailedCall, "getDocumentFileName");
      continue;
    }

    unsigned char secondary = 0;
    if (process->manageSPAnalysisFirstLevel()) {
      // Must come before detectSecondaryPart, which asks the cache whether the file is new: a side
      // file not read yet would count as new.
      if (_p_cache_manager) _p_cache_manager->addDocument(fullName, document);
      addCATIProduct(shortName, child);
      if (detectSecondaryPart(child, fullName, secondary) < 0) {
        trace.fail(kFailedModelChange, "detectSecondaryPart");
        continue;
      }
    } else {
      secondary = isASecondaryPart(fullName, child);
    }
    // A child skipped here is not entered either, so the recursion passes only through secondary
    // parts and never looks below an ordinary child.
    if (!secondary || _p_tools->isBrokenIcon(child, _p_switch_manager)) continue;

    rq3vek::journal()->writeMsg("file %s is a SP", fullName.CastToCharPtr());
    unsigned char imported = 0;
    if (SPImportManagement(directory, imported) < 0) {
      trace.fail(kFailedModelChange, "SPImportManagement");
      continue;
    }
    RQ3CAAVekDocument* parentDocument = parentDocumentOf(parentComponent);
    if (!parentDocument) {
      if (rq3vek::debugMode()) rq3vek::journal()->writeMsg("p_parent_document is NULL");
      // The parent component is the same for all the children, so the next ones would find no
      // document either.
      break;
    }
    RQ3CAAVekDocument* known = nullptr;
    if (!_p_session || _p_session->getSessionDocument(fullName, known) < 0) {
      trace.fail(rq3vek::kNoDefaultDocument, "getSessionDocument");
      break;
    }
    // A file already in the session is not checked for another parent, as attachSecondaryPart
    // does; the walk goes straight on to its children.
    if (!known) {
      RQ3CAAVekDocument* made = nullptr;
      unsigned char changed = 0;
      // The level is 1 at every depth, since all these documents hang directly from the same
      // parent document.
      if (newSecondaryPartDocument(child, document, fullName, directory, shortName, imported, parentDocument,
                                   1, made, changed) < 0)
        break;
      if (changed) {
        if (!process->manageStructureAnalysis()) {
          addParentToSaveManager(parentComponent);
          if (_p_session) _p_session->setSaveManagerEnabled(1);
        }
        int status = 0;
        HRESULT set = S_OK;
        if (auto* occurrence = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(
                parentComponent, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME)) {
          occurrence->getModifiedStatus(&status);
          // Unlike attachSecondaryPart, a new file and a modified one both give the parent the
          // synchronisation status here, and no parents are forced open.
          if (status != kModified && status != kNew) {
            rq3vek::journal()->writeMsg("set parent abs as mod by synch");
            set = occurrence->setAbsolutesModifiedStatus(kModifiedBySynchronisation);
          }
        } else if (auto* ws = rq3vek::exactly<RQ3CAAVekWorkSpace>(parentComponent,
                                                                  _CteRQ3CAAVekWORKSPACE_CLASSNAME)) {
          ws->getModifiedStatus(&status);
          if (status != kModified && status != kNew) {
            rq3vek::journal()->writeMsg("set parent wsp as mod by synch");
            // The work space returns a long and the occurrence an HRESULT; the conversion lets one
            // test below serve both.
            set = ws->setModifiedStatus(kModifiedBySynchronisation) < 0 ? E_FAIL : S_OK;
          }
        }
        if (FAILED(set)) trace.fail(kFailedModelChange, "set parent as selected");
      }
    }
    // Passing parentComponent on unchanged flattens the tree: if product A holds secondary B,
    // which holds secondary C, both B and C become secondaries of A's document. A failure below B
    // does not stop B's siblings.
    if (firstLevelAnalysisForSP(child, parentComponent) < 0)
      trace.fail(kFailedModelChange, "firstLevelAnalysisForSP");
  }
  return trace.end(0L);
}
