// The CATIA-side work space: its members, its binding to CATIA, its links and
// properties, and its dump.
#include "RQ3CAAVekWorkSpace.h"

#include <cstring>
#include <vector>

#include "CATDocument.h"
#include "CATIDrawing.h"
#include "CATIProduct.h"
#include "CATISheet.h"
#include "ENVManager.h"
#include "EnumLinkType.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPCATISheet.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPVekComponent.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "WinFormat.h"

// Binds a work space to its CATIA product, document, drawing and sheets, and keeps its description
// as named properties and typed links of the base component. The constructor fetches the shared
// managers from the session and allocates the collections. set_ActiveProduct() leads to
// set_ActiveDocument() and that to setFullPathName(), which derives names, type, modified flag and
// action status from the path. The active product and the sheets are held by reference count,
// while the session, managers, document and drawing are only borrowed. release() frees the
// collections, references and occurrences, and the destructor runs it too.
const CATUnicodeString RQ3CAAVekWorkSpace::_CteCLASS_NAME("RQ3CAAVekWorkSpace::");

namespace {

// clang-format off
const CATUnicodeString kFullPathName("fullPathName");
const CATUnicodeString kDocumentId("VekWORKSPACE_PROPERTY_ID_DOCUMENT");
const CATUnicodeString kItemId("VekWORKSPACE_PROPERTY_ID_ITEM");
const CATUnicodeString kShortFileName("ShortFileName");
const CATUnicodeString kPathName("PathName");
const CATUnicodeString kStripName("StripName");
const CATUnicodeString kModifiedFlag("Modified_Flag");
const CATUnicodeString kIsAnEAR("IsAnEAR");
const CATUnicodeString kNeedUpdate("NeedUpdate");
const CATUnicodeString kIsCompCatalog("IsCompCatalog");
const CATUnicodeString kCATIAOrder("CATIAOrder");
const CATUnicodeString kCATIAOrderChildIndex("CATIAOrder_child_index");
const CATUnicodeString kActivateShapes("ActivateShapes");
const CATUnicodeString kDefaultShapeForCache("DefaultShapeForCache");
const CATUnicodeString kAnalysisComputation("AnalysisComputation");
const CATUnicodeString kAnalysisResult("AnalysisResult");
const CATUnicodeString kFinalAnalysisResultsFiles("FinalAnalysisResultsFiles");
const CATUnicodeString kFinalAnalysisComputeFiles("FinalAnalysisComputeFiles");
const CATUnicodeString kCorSkipped("CorSkipped");
const CATUnicodeString kMapReferenceProduct("MAP_REFERENCE_PRODUCT");
const CATUnicodeString kMapReferenceCATIProduct("MAP_REFERENCE_CATIPRODUCT");
const CATUnicodeString kMapMMLNotTreated("MAP_MML_NOT_TREATED");
const CATUnicodeString kMapCATIProduct("MAP_CATIPRODUCT");
const CATUnicodeString kMapMMLAssy("MAP_MML_ASSY");
const CATUnicodeString kMapFlatteningLinks("FLATTENING_LINK_MAP");
const CATUnicodeString kProductTag("CATIProduct");
const char kSaveManagerOn[] = "SET SAVE MANAGET TO TRUE WSP %d";
// clang-format on

// The document types whose work space can be the one the user works on.
bool isModelDocumentType(const char* type) {
  // The comparison is case-sensitive, hence "catalog" in lower case beside the capitalised types;
  // a null type matches none.
  for (const char* candidate :
       {"CATPart", "CATProduct", "CATDrawing", "CATProcess", "CATAnalysis", "catalog"})
    if (type && std::strcmp(type, candidate) == 0) return true;
  return false;
}

// The map stores void pointers, so T must be the type the values were created with for the right
// destructor to run. The map keeps the dangling entries, and callers have to delete it right
// afterwards.
template <class T>
void deleteValues(TYPMapCATUnicodeStringPVoid* map) {
  if (!map) return;
  for (TYPMapCATUnicodeStringPVoidIterator it = map->beginIterator(); !it.end(); it.next())
    delete static_cast<T*>(it.getObject());
}

// Expects one reference per sheet. The caller's pointer is reset through the reference parameter,
// so a repeated call does nothing.
void releaseSheets(TYPVectorPCATISheet*& sheets) {
  if (!sheets) return;
  for (int i = 0; i < sheets->size(); ++i)
    if ((*sheets)[i]) (*sheets)[i]->Release();
  delete sheets;
  sheets = nullptr;
}

// The status only goes into the message; the save manager is switched on with 1 whatever the
// status is.
void setSaveManagerEnabled(RQ3CAAVekSession* session, int status) {
  rq3vek::journal()->writeMsg(kSaveManagerOn, status);
  if (session) session->setSaveManagerEnabled(1);
}

}  // namespace

// Pointers start as null so that release() can run even when initClassVariables() stops before
// allocating anything.
RQ3CAAVekWorkSpace::RQ3CAAVekWorkSpace()
    : _instance_counter(0),
      _p_active_product(nullptr),
      _p_active_document(nullptr),
      _p_active_drawing(nullptr),
      _p_cache_manager(nullptr),
      _p_session(nullptr),
      _p_tools(nullptr),
      _p_switch_manager(nullptr),
      _p_env_manager(nullptr),
      _p_reference_products(nullptr),
      _p_reference_catiproducts(nullptr),
      _p_modified_elements(nullptr),
      _p_mml_not_treated(nullptr),
      _p_active_sheets(nullptr),
      _p_catiproducts(nullptr),
      _p_secondary_part_documents(nullptr),
      _p_secondary_parts_handled(nullptr),
      _p_ignore_nodes_manager(nullptr),
      _p_foreign_shape_files(nullptr),
      _p_other_shape_files(nullptr),
      _p_mml_assy(nullptr),
      _p_spec_tree_sheets(nullptr),
      _p_flattening_links(nullptr),
      _p_unowned(nullptr) {
  set_ClassName(_CteRQ3CAAVekWORKSPACE_CLASSNAME);
  // A constructor has no return code, so a failure is only traced and the object exists without
  // its collections. This is why several methods test members such as _p_tools and _p_catiproducts
  // before using them.
  if (FAILED(initClassVariables()))
    EMHOperation(_CteCLASS_NAME, "RQ3CAAVekWorkSpace", EMHOperation::kUntraced)
        .fail(rq3vek::kFailedCall, "initClassVariables");
}

// Fetches the session and its managers first and allocates only once all are there, so a failure
// leaves no half-built set of collections.
long RQ3CAAVekWorkSpace::initClassVariables() {
  EMHOperation trace(_CteCLASS_NAME, "initClassVariables");
  RQ3CAAVekSession::getCATIASessionInstance(_p_session);
  if (!_p_session)
    return trace.fail(rq3vek::kFailedCall, "RQ3CAAVekSession::getCATIASessionInstance",
                      static_cast<long>(E_FAIL));
  // Ties the result of each fetch to the call name that the trace reports for it.
  struct Manager {
    bool missing;
    const char* call;
  };
  _p_session->get_CacheManager(_p_cache_manager);
  _p_session->get_SwitchManager(_p_switch_manager);
  _p_session->get_EnvManager(_p_env_manager);
  _p_session->getIgnoreNodesManager(_p_ignore_nodes_manager);
  // All four are fetched before the first test; the first missing one is reported and ends the
  // initialisation with E_FAIL.
  for (const Manager& m : {Manager{!_p_cache_manager, "RQ3CAAVekSession::get_CacheManager"},
                           Manager{!_p_switch_manager, "RQ3CAAVekSession::get_SwitchManager"},
                           Manager{!_p_env_manager, "RQ3CAAVekSession::get_EnvManager"},
                           Manager{!_p_ignore_nodes_manager, "RQ3CAAVekSession::getIgnoreNodesManager"}}) {
    if (!m.missing) continue;
    trace.fail(rq3vek::kFailedCall, m.call);
    return trace.end(static_cast<long>(E_FAIL));
  }
  _instance_counter = 0;
  _p_active_product = nullptr;
  _p_active_document = nullptr;
  _p_active_drawing = nullptr;
  _p_tools = new RQ3CAAToolsCommon();
  _p_active_sheets = new TYPVectorPCATISheet();
  _p_spec_tree_sheets = new TYPVectorPCATISheet();
  _p_modified_elements = new std::set<CATUnicodeString>();
  _p_secondary_part_documents = new TYPVectorCATUnicodeString();
  _p_secondary_parts_handled = new TYPVectorCATUnicodeString();
  _p_foreign_shape_files = new TYPVectorCATUnicodeString();
  _p_other_shape_files = new TYPVectorCATUnicodeString();
  // The maps hold untyped pointers, and release() shows what each owns: strings in
  // _p_reference_products, inner maps of string lists in _p_mml_not_treated, string vectors in
  // _p_mml_assy and maps in _p_flattening_links. For _p_reference_catiproducts and _p_catiproducts
  // only the map itself is freed. A change of value type has to be made in both places.
  _p_mml_not_treated = new TYPMapCATUnicodeStringPVoid(kMapMMLNotTreated);
  _p_reference_products = new TYPMapCATUnicodeStringPVoid(kMapReferenceProduct);
  _p_reference_catiproducts = new TYPMapCATUnicodeStringPVoid(kMapReferenceCATIProduct);
  _p_catiproducts = new TYPMapCATUnicodeStringPVoid(kMapCATIProduct);
  if (!_p_mml_assy) _p_mml_assy = new TYPMapCATUnicodeStringPVoid(kMapMMLAssy);
  _p_flattening_links = new TYPMapCATUnicodeStringPVoid(kMapFlatteningLinks);
  // A work space is visible until setVisibility() says otherwise.
  addBooleanProperty(_CteVekPROP_IS_VISIBLE, 1);
  return trace.end(0L);
}

RQ3CAAVekWorkSpace::~RQ3CAAVekWorkSpace() {
  // The session is borrowed, so only the pointer is dropped.
  _p_session = nullptr;
  release();
}

// Each pointer is set to null once freed, so the destructor can run this again after an explicit
// call. Afterwards the work space has no collections left, and getters such as get_ActiveSheets()
// return null.
long RQ3CAAVekWorkSpace::release() {
  delete _p_secondary_part_documents;
  _p_secondary_part_documents = nullptr;
  delete _p_secondary_parts_handled;
  _p_secondary_parts_handled = nullptr;

  // The values go before the map, since the map is the only way to reach them.
  deleteValues<CATUnicodeString>(_p_reference_products);
  delete _p_reference_products;
  _p_reference_products = nullptr;

  // Two levels deep: the string lists go first, then the inner map that held them, and the outer
  // map last.
  if (_p_mml_not_treated) {
    for (TYPMapCATUnicodeStringPVoidIterator it = _p_mml_not_treated->beginIterator(); !it.end(); it.next()) {
      auto* inner = static_cast<TYPMapCATUnicodeStringPVoid*>(it.getObject());
      deleteValues<CATListValCATUnicodeString>(inner);
      delete inner;
    }
    delete _p_mml_not_treated;
    _p_mml_not_treated = nullptr;
  }

  deleteValues<TYPVectorCATUnicodeString>(_p_mml_assy);
  delete _p_mml_assy;
  _p_mml_assy = nullptr;

  releaseSheets(_p_active_sheets);
  releaseSheets(_p_spec_tree_sheets);

  deleteValues<TYPMapCATUnicodeStringPVoid>(_p_flattening_links);
  delete _p_flattening_links;
  _p_flattening_links = nullptr;

  delete _p_modified_elements;
  _p_modified_elements = nullptr;
  delete _p_reference_catiproducts;
  _p_reference_catiproducts = nullptr;
  delete _p_tools;
  _p_tools = nullptr;
  // Its products are not released, because addCATIProduct() takes no reference when it files them.
  delete _p_catiproducts;
  _p_catiproducts = nullptr;

  if (_p_active_product) {
    // Gives back the reference taken in set_ActiveProduct(). After this the pointer is used only
    // as text for the message.
    ULONG count = _p_active_product->Release();
    if (rq3vek::debugMode())
      rq3vek::journal()->writeMsg("Release of %s, ref_count=%lu", win::pointerText(_p_active_product).c_str(),
                                  static_cast<unsigned long>(count));
    _p_active_product = nullptr;
  }

  // The occurrences are the work space's own, and so is what its builders
  // made that nothing else owns.
  std::vector<VekComponent*> occurrences;
  // The targets are gathered in a vector first, so the map is not being walked while its
  // occurrences are destroyed. With 3 linked and 2 unowned components, room for 5 is reserved.
  TYPMapCATUnicodeStringPVoid* linked = getLinkedAbsoluteOccurrences();
  occurrences.reserve(
      static_cast<size_t>((linked ? linked->size() : 0) + (_p_unowned ? _p_unowned->size() : 0)));
  if (linked)
    for (TYPMapCATUnicodeStringPVoidIterator it = linked->beginIterator(); !it.end(); it.next())
      if (auto* occurrence = static_cast<VekComponent*>(it.getObject())) occurrences.push_back(occurrence);
  // Logged before the unowned components join the vector, so the number covers the linked
  // occurrences alone.
  if (!occurrences.empty())
    rq3vek::journal()->writeMsg("number of wsp abs %d", static_cast<int>(occurrences.size()));
  rq3vek::collectTargets(_p_unowned, occurrences);
  rq3vek::destroyEach(occurrences);
  // A second release finds none to destroy again.
  removeComponents(WSP_ABS);
  // Only the vector goes here; the components it listed were destroyed above.
  delete _p_unowned;
  _p_unowned = nullptr;

  delete _p_foreign_shape_files;
  _p_foreign_shape_files = nullptr;
  delete _p_other_shape_files;
  _p_other_shape_files = nullptr;
  return 0;
}

// ---------------------------------------------------------------- binding to CATIA

long RQ3CAAVekWorkSpace::set_ActiveProduct(CATIProduct* product) {
  EMHOperation trace(_CteCLASS_NAME, "set_ActiveProduct");
  // A null product is traced, returns 0 and leaves the current binding as it was.
  if (!product) return trace.fail(rq3vek::kNullArgument, "ipi_catiproduct", 0L);
  // Setting the same product again takes no second reference, which keeps the single Release() in
  // release() balanced. The product has to be stored before set_ActiveDocument() runs, because
  // setFullPathName() files _p_active_product under the document's file name.
  if (_p_active_product != product) {
    if (_p_active_product) _p_active_product->Release();
    _p_active_product = product;
    ULONG count = product->AddRef();
    if (rq3vek::debugMode())
      rq3vek::journal()->writeMsg("AddRef of %s, ref_count=%lu", win::pointerText(product).c_str(),
                                  static_cast<unsigned long>(count));
  }
  CATUnicodeString fileName;
  // Works on the member itself, and the document it holds afterwards is the one bound in the next
  // step.
  HRESULT rc = _p_tools ? _p_tools->getDocumentFileName(product, _p_active_document, fileName) : E_FAIL;
  if (FAILED(rc)) return trace.fail(rq3vek::kFailedCall, "getDocumentFileName", static_cast<long>(rc));
  long result = set_ActiveDocument(_p_active_document);
  if (result < 0) return trace.fail(rq3vek::kFailedCall, "set_ActiveDocument", result);
  // The part number serves as both item ID and instance name; set_ActiveCatalog() uses the strip
  // name for the same two.
  const CATUnicodeString partNumber = product->GetPartNumber();
  setWorkSpaceItemID(partNumber);
  setWorkSpaceInstanceName(partNumber);
  return trace.end(0L);
}

long RQ3CAAVekWorkSpace::set_ActiveDocument(CATDocument* document) {
  EMHOperation trace(_CteCLASS_NAME, "set_ActiveDocument");
  // As with a null product, the call is traced, returns 0 and changes nothing.
  if (!document) return trace.fail(rq3vek::kNullArgument, "ip_catdocument", 0L);
  // Stored before setFullPathName(), which passes this member to the cache manager. No reference
  // is taken.
  _p_active_document = document;
  long rc = setFullPathName(document->StorageName());
  if (rc < 0) return trace.fail(rq3vek::kFailedCall, "setFullPathName", rc);
  // Cleared first, so a work space bound to another document does not keep the flag from the
  // earlier one.
  setCurrentWorkspace(0);
  // The work space becomes current only if its type is one of the model types and its storage name
  // equals that of the active document. Names are compared, not pointers, so two objects for one
  // file still match.
  if (isModelDocumentType(document->IsA()) && _p_session) {
    CATDocument* active = nullptr;
    if (_p_session->getActiveCATDocument(active, 0) >= 0 && active &&
        active->StorageName() == document->StorageName())
      setCurrentWorkspace(1);
  }
  return trace.end(0L);
}

// Needs the strip name that setFullPathName() stores, so the document must be bound first. A file
// "Screws.catalog" gives "Screws" as item ID and instance name.
long RQ3CAAVekWorkSpace::set_ActiveCatalog() {
  CATUnicodeString stripName;
  getWorkSpaceStripName(stripName);
  setWorkSpaceItemID(stripName);
  long rc = setWorkSpaceInstanceName(stripName);
  if (rc < 0)
    EMHOperation(_CteCLASS_NAME, "set_ActiveCatalog", EMHOperation::kUntraced)
        .fail(rq3vek::kFailedCall, "setWorkSpaceInstanceName");
  return rc;
}

// Keeps the pointer without a reference, unlike set_ActiveProduct(), and release() does not touch
// it, so the drawing must be kept alive elsewhere.
long RQ3CAAVekWorkSpace::set_ActiveDrawing(CATIDrawing* drawing) {
  _p_active_drawing = drawing;
  return 0;
}

// Takes over the vector and one reference per sheet, and frees the previous vector in the same
// way. Passing the vector already held is allowed and frees nothing.
long RQ3CAAVekWorkSpace::set_ActiveSheets(TYPVectorPCATISheet* sheets) {
  if (_p_active_sheets != sheets) releaseSheets(_p_active_sheets);
  _p_active_sheets = sheets;
  return 0;
}

// Same ownership as set_ActiveSheets(). The two must not be given one vector, because release()
// frees each of them.
long RQ3CAAVekWorkSpace::setSpecTreeSheets(TYPVectorPCATISheet* sheets) {
  if (_p_spec_tree_sheets != sheets) releaseSheets(_p_spec_tree_sheets);
  _p_spec_tree_sheets = sheets;
  return 0;
}

long RQ3CAAVekWorkSpace::setFullPathName(CATUnicodeString path) {
  EMHOperation trace(_CteCLASS_NAME, "setFullPathName");
  // Done before anything is stored, so the property, the UID, the document ID and the cache all
  // use the same cleaned path. The parameter is a copy, and the caller's string stays as it was.
  if (_p_env_manager && _p_env_manager->getCATIAIsUsingDLName()) UTILDLName::cleanUpDLName(path);
  addStringProperty(kFullPathName, path);
  set_UID(path);
  setWorkSpaceDocumentID(path);

  CATUnicodeString directory, fileName, stripName;
  // For a file name "Bolt.CATPart" the short name keeps the extension and the strip name is
  // "Bolt".
  UTILFile::splitPathAndFileName(path, directory, fileName);
  setFileName(fileName);
  setPathName(directory);
  UTILFile::getFileNameWithoutExtension(fileName, stripName);
  setWorkSpaceStripName(stripName);
  // The type comes from the file name alone; without the tools object it is DOCUMENT_TYPE_NONE.
  setWorkSpaceType(_p_tools ? _p_tools->returnDocumentType(fileName) : DOCUMENT_TYPE_NONE);

  // The document is registered before getModifiedStatus() asks the cache about the same path
  // further down.
  if (_p_cache_manager) _p_cache_manager->addDocument(path, _p_active_document);
  // The result is ignored: a work space without an active product gets E_FAIL here, and that is no
  // reason to stop.
  addCATIProduct(fileName, _p_active_product);

  EnumModifiedFlag status = MODIFIED_FLAG_NEW;
  HRESULT rc = _p_cache_manager ? _p_cache_manager->getModifiedStatus(path, status) : E_FAIL;
  // On this exit the names, IDs and type are already stored, while the modified flag and the
  // action status are not set by this call.
  if (FAILED(rc)) return trace.fail(rq3vek::kFailedCall, "getModifiedStatus", static_cast<long>(rc));
  setModifiedStatus(status);
  PROCManager* process = PROCManager::getInstance();
  // The running process outranks the modified flag: save as gives 1, save selected on all levels
  // 3, on the first level 4. Only without these does the flag decide, 2 for anything but not
  // modified and 0 otherwise. An unmodified document under save as therefore still gets 1.
  if (process->isCommandSaveAs()) {
    addIntegerProperty(_CteVekPROP_MAJ, 1);
    setSaveManagerEnabled(_p_session, 1);
  } else if (process->isProcessSaveSelectedAllLevel()) {
    addIntegerProperty(_CteVekPROP_MAJ, 3);
    setSaveManagerEnabled(_p_session, 3);
  } else if (process->isProcessSaveSelectedFirstLevel()) {
    // setActionStatus() also switches the save manager on for a status above 0, so the values 4
    // and 2 need no separate call.
    setActionStatus(4);
  } else if (status != MODIFIED_FLAG_NOT_MODIFIED) {
    setActionStatus(2);
  } else {
    addIntegerProperty(_CteVekPROP_MAJ, 0);
  }
  return trace.end(0L);
}

// Hands out the member without AddRef(), as do the four getters that follow. The caller must
// neither release nor delete what it gets, and a later setter or release() can make it invalid.
long RQ3CAAVekWorkSpace::get_ActiveProduct(CATIProduct*& product) {
  product = _p_active_product;
  return 0;
}

long RQ3CAAVekWorkSpace::get_ActiveDocument(CATDocument*& document) {
  document = _p_active_document;
  return 0;
}

long RQ3CAAVekWorkSpace::get_ActiveDrawing(CATIDrawing*& drawing) {
  drawing = _p_active_drawing;
  return 0;
}

long RQ3CAAVekWorkSpace::get_ActiveSheets(TYPVectorPCATISheet*& sheets) {
  sheets = _p_active_sheets;
  return 0;
}

long RQ3CAAVekWorkSpace::getSpecTreeSheets(TYPVectorPCATISheet*& sheets) {
  sheets = _p_spec_tree_sheets;
  return 0;
}

// ---------------------------------------------------------------- links

long RQ3CAAVekWorkSpace::setWorkSpaceDefaultDocument(RQ3CAAVekDocument* document) {
  addChildrenComponent(document, WSP_DOC);
  return 0;
}

// Returns E_FAIL when no link map exists, but 0 with a null document when the map is empty or its
// first entry is not exactly an RQ3CAAVekDocument. Callers have to test both the code and the
// pointer.
long RQ3CAAVekWorkSpace::getWorkSpaceDefaultDocument(RQ3CAAVekDocument*& document) {
  document = nullptr;
  TYPMapCATUnicodeStringPVoid* documents = getChildrenComponents(WSP_DOC);
  if (!documents) {
    rq3vek::journal()->writeMsg("no default p_document");
    return E_FAIL;
  }
  TYPMapCATUnicodeStringPVoidIterator it = documents->beginIterator();
  if (!it.end())
    document = rq3vek::exactly<RQ3CAAVekDocument>(static_cast<VekComponent*>(it.getObject()),
                                                  _CteRQ3CAAVekDOCUMENT_CLASSNAME);
  return 0;
}

// These links are kept apart from the default document, which getWorkSpaceDocuments() accordingly
// does not return.
long RQ3CAAVekWorkSpace::addWorkSpaceDocument(RQ3CAAVekDocument* document) {
  addChildrenComponent(document, WSP_ADDIN_DOC);
  return 0;
}

// Allocates a vector even when there is nothing to list; the vector is the caller's, the documents
// are not. The base's getWorkspaceDocuments(), spelled with a small s and used by the session, is
// a different method that returns a map.
long RQ3CAAVekWorkSpace::getWorkSpaceDocuments(TYPVectorPRQ3CAAVekDocument*& documents) {
  documents = new TYPVectorPRQ3CAAVekDocument();
  if (TYPMapCATUnicodeStringPVoid* linked = getChildrenComponents(WSP_ADDIN_DOC))
    for (TYPMapCATUnicodeStringPVoidIterator it = linked->beginIterator(); !it.end(); it.next())
      if (auto* document = rq3vek::exactly<RQ3CAAVekDocument>(static_cast<VekComponent*>(it.getObject()),
                                                              _CteRQ3CAAVekDOCUMENT_CLASSNAME))
        documents->push_back(document);
  if (documents->size() == 0) rq3vek::journal()->writeMsg("no p_document");
  return 0;
}

long RQ3CAAVekWorkSpace::getWorkSpaceFile(RQ3CAAVekFile*& file) {
  EMHOperation trace(_CteCLASS_NAME, "getWorkSpaceFile");
  file = nullptr;
  RQ3CAAVekDocument* document = nullptr;
  long rc = getWorkSpaceDefaultDocument(document);
  // rc can be 0 here with a null document, so a caller must test file and not only the return
  // value.
  if (rc < 0 || !document) return trace.fail(rq3vek::kFailedCall, "getWorkSpaceDefaultDocument", rc);
  HRESULT found = document->getDefaultFile(file);
  if (FAILED(found) || !file) {
    // Reset because a failed getDefaultFile() may have left something in it.
    file = nullptr;
    trace.fail(rq3vek::kFailedCall, "getDefaultFile");
    return trace.end(static_cast<long>(found));
  }
  return trace.end(0L);
}

long RQ3CAAVekWorkSpace::setWorkSpaceItem(RQ3CAAVekItem* item) {
  addChildrenComponent(item, WSP_ITEM);
  return 0;
}

long RQ3CAAVekWorkSpace::getWorkSpaceItem(RQ3CAAVekItem*& item) {
  item = nullptr;
  // Tests only that a link exists; the item itself comes from getItem(). An item of another class
  // gives 0 with a null pointer.
  if (!getChildrenComponents(WSP_ITEM)) {
    rq3vek::journal()->writeMsg("no workspace p_item");
    return E_FAIL;
  }
  item = rq3vek::exactly<RQ3CAAVekItem>(getItem(), _CteRQ3CAAVekITEM_CLASSNAME);
  return 0;
}

// The work space becomes the owner: release() destroys the linked occurrences, so the caller must
// not delete them.
long RQ3CAAVekWorkSpace::addWorkSpaceAbsolute(RQ3CAAVekAbsoluteOccurrence* occurrence) {
  linkAbsoluteOccurrence(occurrence);
  return 0;
}

// The new vector is the caller's to delete, but the occurrences in it still belong to the work
// space.
long RQ3CAAVekWorkSpace::getWorkSpaceAbsolutes(TYPVectorPRQ3CAAVekAbsoluteOccurrence*& occurrences) {
  occurrences = new TYPVectorPRQ3CAAVekAbsoluteOccurrence();
  if (TYPMapCATUnicodeStringPVoid* linked = getLinkedAbsoluteOccurrences())
    for (TYPMapCATUnicodeStringPVoidIterator it = linked->beginIterator(); !it.end(); it.next())
      if (auto* occurrence = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(
              static_cast<VekComponent*>(it.getObject()), _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME))
        occurrences->push_back(occurrence);
  if (occurrences->size() == 0) rq3vek::journal()->writeMsg("no absolute occ");
  return 0;
}

// Hands the component over for release() to destroy along with the occurrences. It is meant for
// what no other object will destroy; the vector is created at the first use.
void RQ3CAAVekWorkSpace::keepUnowned(VekComponent* component) {
  if (!component) return;
  if (!_p_unowned) _p_unowned = new TYPVectorPVekComponent();
  _p_unowned->push_back(component);
}

// Keeps one product per file name. The first one stays unless its icon is broken and the new one's
// is not, so of two broken products the first remains. No reference is taken, and the products
// must outlive their entry in the map.
long RQ3CAAVekWorkSpace::addCATIProduct(const CATUnicodeString& fileName, CATIProduct* product) {
  if (!product || !_p_catiproducts) return E_FAIL;
  auto* known = static_cast<CATIProduct*>(_p_catiproducts->find(fileName, CATUnicodeString()));
  if (!known) {
    _p_catiproducts->insert(fileName, product, kProductTag);
  } else if (known != product && _p_tools) {
    // The set, when there is one, remembers products already found unbroken, which saves asking
    // isBrokenIcon() again for each further instance of the same file.
    if (_p_sound_products && _p_sound_products->count(known)) return 0;
    if (!_p_tools->isBrokenIcon(known, _p_switch_manager)) {
      if (_p_sound_products) _p_sound_products->insert(known);
    } else if (!_p_tools->isBrokenIcon(product, _p_switch_manager)) {
      // The old entry is erased first so that the file name is left with the new product alone.
      _p_catiproducts->erase(fileName);
      _p_catiproducts->insert(fileName, product, kProductTag);
    }
  }
  return 0;
}

// ---------------------------------------------------------------- properties

#define RQ3VEK_TEXT(getter, setter, name)                    \
  long RQ3CAAVekWorkSpace::getter(CATUnicodeString& value) { \
    value = getStringProperty(name);                         \
    return 0;                                                \
  }                                                          \
  long RQ3CAAVekWorkSpace::setter(CATUnicodeString value) {  \
    addStringProperty(name, value);                          \
    return 0;                                                \
  }

// The generated getter accepts a null pointer and then reads nothing; getter and setter both
// return 0 in every case.
#define RQ3VEK_NUMBER(getter, setter, name)       \
  long RQ3CAAVekWorkSpace::getter(int* value) {   \
    if (value) *value = getIntegerProperty(name); \
    return 0;                                     \
  }                                               \
  long RQ3CAAVekWorkSpace::setter(int value) {    \
    addIntegerProperty(name, value);              \
    return 0;                                     \
  }

// Each line defines a getter and a setter on one key, so the two cannot drift apart. A new
// property needs a line here and both declarations in the class.
RQ3VEK_TEXT(getWorkSpaceStripName, setWorkSpaceStripName, kStripName)
RQ3VEK_TEXT(getWorkSpaceDocumentID, setWorkSpaceDocumentID, kDocumentId)
RQ3VEK_TEXT(getWorkSpaceItemID, setWorkSpaceItemID, kItemId)
RQ3VEK_TEXT(getFileName, setFileName, kShortFileName)
RQ3VEK_TEXT(getPathName, setPathName, kPathName)
RQ3VEK_TEXT(getCATIAOrder, setCATIAOrder, kCATIAOrder)
RQ3VEK_NUMBER(getWorkSpaceIndice, setWorkSpaceIndice, _CteVekPROP_WORKSPACE_INDEX)
RQ3VEK_NUMBER(getWorkSpaceType, setWorkSpaceType, _CteVekPROP_FILE_TYPE)
RQ3VEK_NUMBER(getModifiedStatus, setModifiedStatus, kModifiedFlag)

#undef RQ3VEK_TEXT
#undef RQ3VEK_NUMBER

long RQ3CAAVekWorkSpace::setWorkSpaceInstanceName(CATUnicodeString name) {
  addStringProperty(_CteVekPROP_INSTANCE_NAME, name);
  return 0;
}

// The counterpart is setFullPathName(), not a plain setter: storing this property alone would
// leave the UID, names, type and status at the old path.
long RQ3CAAVekWorkSpace::getFullPathName(CATUnicodeString& path) {
  path = getStringProperty(kFullPathName);
  return 0;
}

long RQ3CAAVekWorkSpace::getCATIAOrderChildIndex(int& index) {
  index = getIntegerProperty(kCATIAOrderChildIndex);
  return 0;
}

long RQ3CAAVekWorkSpace::setCATIAOrderChildIndex(int index) {
  addIntegerProperty(kCATIAOrderChildIndex, index);
  return 0;
}

long RQ3CAAVekWorkSpace::getActionStatus(int* status) {
  if (status) *status = getIntegerProperty(_CteVekPROP_MAJ);
  return 0;
}

// Any status above 0 also switches the save manager on: 2 is stored, logged and followed by
// setSaveManagerEnabled(1). A status of 0 or less is only stored and does not switch it off again.
// On E_FAIL, from a missing session or a failed call, the status is stored all the same.
long RQ3CAAVekWorkSpace::setActionStatus(int status) {
  addIntegerProperty(_CteVekPROP_MAJ, status);
  if (status <= 0) return 0;
  rq3vek::journal()->writeMsg(kSaveManagerOn, status);
  return _p_session && _p_session->setSaveManagerEnabled(1) >= 0 ? 0 : E_FAIL;
}

long RQ3CAAVekWorkSpace::getVisibility(unsigned char& visible) {
  visible = getBooleanProperty(_CteVekPROP_IS_VISIBLE);
  return 0;
}

// A refused request returns 1 and leaves the property alone; a caller that tests only for negative
// codes does not notice it.
long RQ3CAAVekWorkSpace::setVisibility(unsigned char visible) {
  // A component catalog stays visible.
  if (!visible && getBooleanProperty(kIsCompCatalog)) return 1;
  addBooleanProperty(_CteVekPROP_IS_VISIBLE, visible);
  return 0;
}

long RQ3CAAVekWorkSpace::isAnEAR(unsigned char& ear) {
  ear = getBooleanProperty(kIsAnEAR);
  return 0;
}

// Works one way: passing 0 leaves a flag that is already set. setAsIgnoreNode() behaves the same.
long RQ3CAAVekWorkSpace::setAsEAR(unsigned char ear) {
  if (ear) addBooleanProperty(kIsAnEAR, 1);
  return 0;
}

long RQ3CAAVekWorkSpace::isAnIgnoreNode(unsigned char& ignore) {
  ignore = getBooleanProperty(_CteVekPROP_IS_AN_IGNORE_NODE);
  return 0;
}

long RQ3CAAVekWorkSpace::setAsIgnoreNode(unsigned char ignore) {
  if (ignore) addBooleanProperty(_CteVekPROP_IS_AN_IGNORE_NODE, 1);
  return 0;
}

unsigned char RQ3CAAVekWorkSpace::isUpdateNeeded() { return getBooleanProperty(kNeedUpdate); }

// Stores 0 as well as 1, so unlike the two setters above it can clear the flag.
long RQ3CAAVekWorkSpace::setNeedUpdate(unsigned char need) {
  addBooleanProperty(kNeedUpdate, need);
  return 0;
}

long RQ3CAAVekWorkSpace::addActiveShape(CATUnicodeString name, CATUnicodeString value) {
  addDynamicProperty(kActivateShapes, name, value, 0);
  return 0;
}

long RQ3CAAVekWorkSpace::getActiveShapes(TYPVectorCATUnicodeString*& shapes) {
  shapes = getDynamicProperty(kActivateShapes);
  // An empty list is reported as null, so callers need a single test. The vector is not deleted
  // here, as it stays with the component.
  if (shapes && shapes->size() == 0) shapes = nullptr;
  return 0;
}

long RQ3CAAVekWorkSpace::addDefaultShape(CATUnicodeString name, CATUnicodeString value) {
  addDynamicProperty(kDefaultShapeForCache, name, value, 0);
  return 0;
}

// Passes on what the property holds, so unlike getActiveShapes() it can return an empty vector.
long RQ3CAAVekWorkSpace::getDefaultShapes(TYPVectorCATUnicodeString*& shapes) {
  shapes = getDynamicProperty(kDefaultShapeForCache);
  return 0;
}

long RQ3CAAVekWorkSpace::addAnalysisComputationFile(CATUnicodeString name, CATUnicodeString value) {
  addDynamicProperty(kAnalysisComputation, name, value, 0);
  return 0;
}

long RQ3CAAVekWorkSpace::addAnalysisResultFile(CATUnicodeString name, CATUnicodeString value) {
  addDynamicProperty(kAnalysisResult, name, value, 0);
  return 0;
}

// Reads the list of final files, a separate property from the one addAnalysisResultFile() adds to;
// the computation files are split in the same way.
long RQ3CAAVekWorkSpace::getAnalysisResultFile(TYPVectorCATUnicodeString*& files) {
  files = getDynamicProperty(kFinalAnalysisResultsFiles);
  return 0;
}

long RQ3CAAVekWorkSpace::getAnalysisComputationFile(TYPVectorCATUnicodeString*& files) {
  files = getDynamicProperty(kFinalAnalysisComputeFiles);
  return 0;
}

long RQ3CAAVekWorkSpace::setSkippedOccList(CATListValCATUnicodeString list) {
  // Positions in the CATIA list start at 1. The names are added to the property without clearing
  // it first.
  for (int i = 1; i <= list.Size(); ++i) addStringArrayProperty(kCorSkipped, list[i]);
  return 0;
}

// ---------------------------------------------------------------- dump

CATUnicodeString RQ3CAAVekWorkSpace::print(int style) {
  // The base's own dump is added for styles 0 and 1 only; other styles get the frame and then the
  // text of printAbsOcc().
  CATUnicodeString text =
      rq3vek::dumpFrame(style, _CteCLASS_NAME, _CteCLASS_NAME + get_UID(), get_ClassName() + get_UID());
  if (style == 0 || style == 1) text += VekComponent::print(style);
  return text + printAbsOcc(style);
}

// Style 0 puts a line break after each occurrence and style 1 joins them directly. Any other style
// writes "unknown style" once per occurrence, so 3 occurrences give it three times, and none gives
// an empty text.
CATUnicodeString RQ3CAAVekWorkSpace::printAbsOcc(int style) {
  CATUnicodeString text;
  TYPMapCATUnicodeStringPVoid* occurrences = getLinkedAbsoluteOccurrences();
  if (!occurrences) return text;
  for (TYPMapCATUnicodeStringPVoidIterator it = occurrences->beginIterator(); !it.end(); it.next()) {
    auto* occurrence = static_cast<VekComponent*>(it.getObject());
    if (style == 0)
      text += rq3vek::print(occurrence, style) + "\n";
    else if (style == 1)
      text += rq3vek::print(occurrence, style);
    else
      text += "unknown style";
  }
  return text;
}
