// The CATIA-side model session: its life, its managers, the registry, the
// issued handles and the options. The teardown is in RQ3CAAVekSessionRelease.cpp,
// the dumps in RQ3CAAVekSessionPrint.cpp.
#include "RQ3CAAVekSession.h"

#include <map>
#include <string>
#include <utility>

#include "CATDocument.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSessionNames.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPMapIntPVoid.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "TYPVectorPVekComponent.h"
#include "TYPVectorPVekDocument.h"
#include "VekConstants.h"

using namespace rq3vek::session;

const CATUnicodeString RQ3CAAVekSession::_CteCLASS_NAME("RQ3CAAVekSession::");

// Set on the first call of getCATIASessionInstance and cleared again by the destructor, so a null
// here means the next call builds a new session.
RQ3CAAVekSession* RQ3CAAVekSession::_p_instance = nullptr;

// ---------------------------------------------------------------- the session of the operation

long RQ3CAAVekSession::getCATIASessionInstance(RQ3CAAVekSession*& session) {
  // The session is built on first demand. Later calls skip this block and hand back the same
  // pointer until that session is destroyed.
  if (!_p_instance) {
    // A plain session made before would be orphaned by the installation.
    if (_p_session_singleton) VekSession::removeInstance();
    _p_instance = new RQ3CAAVekSession();
    // The base receives the session together with the function that ends it, because the deletion
    // has to go through the CATIA-side type.
    setInstance(_p_instance, &RQ3CAAVekSession::destroyInstalled);
  }
  session = _p_instance;
  return 0;
}

// The cast relies on getCATIASessionInstance, which pairs this function with an object it has just
// made as an RQ3CAAVekSession. Pairing it with a plain VekSession would make the cast invalid.
void RQ3CAAVekSession::destroyInstalled(VekSession* session) {
  delete static_cast<RQ3CAAVekSession*>(session);
}

// Every pointer starts null, so the members have a defined value before initClassVariables fills
// them one after the other.
RQ3CAAVekSession::RQ3CAAVekSession()
    : _p_switch_manager(nullptr),
      _p_cache_manager(nullptr),
      _p_env_manager(nullptr),
      _p_ignore_nodes_manager(nullptr),
      _p_products_by_mask(nullptr),
      _is_there_drawing(0),
      _p_active_document(nullptr),
      _p_unregistered(nullptr) {
  set_ClassName(_CteRQ3CAAVekSESSION_CLASSNAME);
  initClassVariables();
}

// Allocates what the destructor later deletes. It overwrites the pointers without freeing earlier
// values, so a second call on the same session would leak the first set of managers, the map and
// the vector.
void RQ3CAAVekSession::initClassVariables() {
  // The environment manager is a shared singleton and not the session's property. That is why the
  // destructor deletes the other managers but leaves this one alone.
  _p_env_manager = ENVManager::getInstance();
  // Without an environment manager the switch manager is built with 1, as if switching to
  // visualization mode had been asked for.
  const unsigned char switching = _p_env_manager ? _p_env_manager->switchInVisuMode() : 1;
  _p_switch_manager = new RQ3CAAToolsSwitchMgt(switching);
  _p_cache_manager = new RQ3CAACache();
  _p_ignore_nodes_manager = new RQ3CAAToolsIgnoreNodes();
  _p_products_by_mask = new TYPMapIntPVoid(kProductsByMaskMap);
  _is_there_drawing = 0;
  // This option is on from the start, whereas the other options are not given a value here and
  // keep what an unset property reads.
  setOption(kManagePreAnalysisForForeignFile, 1);
  _p_active_document = nullptr;
  _p_unregistered = new TYPVectorPVekComponent();
}

// The order matters: release() runs first, while the managers, the product map and the list of
// unregistered components still exist. Each pointer is nulled after its delete, so nothing that
// runs later in the destruction finds a dangling one.
RQ3CAAVekSession::~RQ3CAAVekSession() {
  release();
  delete _p_unregistered;
  _p_unregistered = nullptr;
  delete _p_switch_manager;
  _p_switch_manager = nullptr;
  delete _p_cache_manager;
  _p_cache_manager = nullptr;
  delete _p_ignore_nodes_manager;
  _p_ignore_nodes_manager = nullptr;
  delete _p_products_by_mask;
  _p_products_by_mask = nullptr;
  _is_there_drawing = 0;
  // The test keeps the destruction of some other RQ3CAAVekSession from forgetting the installed
  // one. Without the reset, getCATIASessionInstance would go on returning a deleted object.
  if (_p_instance == this) _p_instance = nullptr;
  _selected_objects.RemoveAll();
}

// This getter and the three after it lend the session's own pointer. The caller must not delete
// it, and it is not valid beyond the session's life.
long RQ3CAAVekSession::get_CacheManager(RQ3CAACache*& cache) {
  cache = _p_cache_manager;
  return 0;
}

long RQ3CAAVekSession::get_SwitchManager(RQ3CAAToolsSwitchMgt*& switcher) {
  switcher = _p_switch_manager;
  return 0;
}

long RQ3CAAVekSession::getIgnoreNodesManager(RQ3CAAToolsIgnoreNodes*& ignoreNodes) {
  ignoreNodes = _p_ignore_nodes_manager;
  return 0;
}

long RQ3CAAVekSession::get_EnvManager(ENVManager*& manager) {
  manager = _p_env_manager;
  return 0;
}

unsigned char RQ3CAAVekSession::get_is_there_drawing() { return _is_there_drawing; }

void RQ3CAAVekSession::set_is_there_drawing(unsigned char drawing) { _is_there_drawing = drawing; }

// Stores the bare pointer and takes no reference here, so the document must outlive its use or be
// replaced by another call. A null goes back to searching for the active document.
long RQ3CAAVekSession::setActiveCATDocument(CATDocument* document) {
  _p_active_document = document;
  return 0;
}

long RQ3CAAVekSession::getActiveCATDocument(CATDocument*& document, unsigned char warn) {
  EMHOperation trace(_CteCLASS_NAME, "getActiveCATDocument");
  // The stored document counts in batch mode alone. In an interactive run it is ignored even when
  // set, and the active document is looked up afresh on each call.
  if (_p_active_document && ENVManager::getInstance()->isExecutedInBatchMode()) {
    document = _p_active_document;
    return trace.end(0L);
  }
  RQ3CAAToolsCommon tools;
  CATDocument* found = nullptr;
  HRESULT rc = tools.getActiveCATDocument(found, warn);
  // A call that succeeds but finds no document is treated as a failure too. In both cases the
  // caller's document variable is left as it was, so the return code has to be tested before using
  // it.
  if (FAILED(rc) || !found)
    return trace.fail(rq3vek::kFailedCall, "RQ3CAAToolsCommon::getActiveCATDocument",
                      static_cast<long>(E_FAIL));
  document = found;
  return trace.end(0L);
}

// ---------------------------------------------------------------- issued handles

long RQ3CAAVekSession::addIssuedHandle(const CATUnicodeString& handle, VekComponent* component) {
  // The view is built from the length in bytes, not in characters, because it covers the char form
  // of the string. getIssuedHandle builds its key the same way, and the two must stay alike for a
  // handle to be found again.
  return addIssuedText(std::string_view(handle.CastToCharPtr(), handle.GetLengthInByte()), component);
}

long RQ3CAAVekSession::addIssuedText(std::string_view handle, VekComponent* component) {
  // A description written again issues the same handles for the same components.
  _issued_handles.put(handle, component);
  return 0;
}

long RQ3CAAVekSession::getIssuedHandle(const CATUnicodeString& handle, VekComponent*& component) {
  // An unknown handle does not show in the return code, which is 0 either way; the caller has to
  // look at the component.
  component = _issued_handles.find(std::string_view(handle.CastToCharPtr(), handle.GetLengthInByte()));
  return 0;
}

// ---------------------------------------------------------------- registry

long RQ3CAAVekSession::addSessionDocument(RQ3CAAVekDocument* document) {
  // A null document is accepted and ignored, as a null file or item is in the two methods below.
  if (!document) return 0;
  addDocument(document);
  // Registering a CATProduct switches on the save-assembly option for the whole session. Code that
  // must not have this effect calls addDocument directly, as createEmptyWorkSpace does.
  if (document->getType() == DOCUMENT_TYPE_CATPRODUCT) setOption(kSaveAssemblyCommand, 1);
  return 0;
}

long RQ3CAAVekSession::addSessionFile(RQ3CAAVekFile* file) {
  if (file) addFile(file);
  return 0;
}

long RQ3CAAVekSession::addSessionItem(RQ3CAAVekItem* item) {
  if (item) addItem(item);
  return 0;
}

long RQ3CAAVekSession::getSessionItem(CATUnicodeString uid, RQ3CAAVekItem*& item) {
  // The registry holds base components, so the result is narrowed by class name before it is
  // handed out as the CATIA-side type. The return code is 0 even when no item is found.
  item = rq3vek::exactly<RQ3CAAVekItem>(getItem(uid), _CteRQ3CAAVekITEM_CLASSNAME);
  return 0;
}

long RQ3CAAVekSession::getSessionDocument(const CATUnicodeString& key, RQ3CAAVekDocument*& document) {
  EMHOperation trace(_CteCLASS_NAME, "getSessionDocument");
  // The key may be a UID or a full path. The UID is tried first, and the path search runs when
  // that gives no document of the CATIA-side class.
  document = rq3vek::exactly<RQ3CAAVekDocument>(getDocument(key), _CteRQ3CAAVekDOCUMENT_CLASSNAME);
  if (document) {
    rq3vek::journal()->writeMsg("Document found in Vek session (using uid) : %s", key.CastToCharPtr());
    return trace.end(0L);
  }
  document = static_cast<RQ3CAAVekDocument*>(getDocumentByFullPath(key, _CteRQ3CAAVekDOCUMENT_CLASSNAME));
  rq3vek::journal()->writeMsg(
      document ? "Document found in Vek session : %s" : "Document not found in Vek session : %s",
      key.CastToCharPtr());
  return trace.end(0L);
}

long RQ3CAAVekSession::getSessionFile(CATUnicodeString uid, RQ3CAAVekFile*& file) {
  file = rq3vek::exactly<RQ3CAAVekFile>(getFile(uid), _CteRQ3CAAVekFILE_CLASSNAME);
  return 0;
}

// The vector comes straight from the base registry, and it may be null when the session has no
// documents, so callers test it before looping.
long RQ3CAAVekSession::getAllDocuments(TYPVectorPVekDocument*& documents) {
  documents = getAllVekDocuments();
  if (!documents) rq3vek::journal()->writeMsg("No documents found on session");
  return 0;
}

long RQ3CAAVekSession::getOrderedWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace*& workSpaces,
                                            unsigned char visibleOnly) {
  // The vector is new on each call and belongs to the caller, who deletes it; the work spaces in
  // it stay the session's. With an empty registry the caller still gets an empty vector, not null.
  workSpaces = new TYPVectorPRQ3CAAVekWorkSpace();
  TYPMapCATUnicodeStringPVoid* registered = getWorkSpaces();
  if (!registered || registered->size() == 0) {
    rq3vek::journal()->writeMsg("No workspace found on session");
    return 0;
  }
  // One work space per index, the first met in the registry; no index reads -1.
  std::map<int, RQ3CAAVekWorkSpace*> byIndex;
  for (TYPMapCATUnicodeStringPVoidIterator it = registered->beginIterator(); !it.end(); it.next()) {
    auto* workSpace = rq3vek::exactly<RQ3CAAVekWorkSpace>(static_cast<VekComponent*>(it.getObject()),
                                                          _CteRQ3CAAVekWORKSPACE_CLASSNAME);
    if (!workSpace || (visibleOnly && !workSpace->getBooleanProperty(_CteVekPROP_IS_VISIBLE))) continue;
    // insert leaves an existing key alone, which is what makes the first work space met win.
    // Assigning through the index operator would let the last one win.
    byIndex.insert({workSpace->getIntegerProperty(_CteVekPROP_WORKSPACE_INDEX), workSpace});
  }
  // Outer work spaces, registered later, come first.
  for (const auto& entry : byIndex) workSpaces->push_front(entry.second);
  return 0;
}

// ---------------------------------------------------------------- options

long RQ3CAAVekSession::getOption(const CATUnicodeString& name, unsigned char& value) {
  // Options are plain boolean properties of the session, so an option and a property of the same
  // name are one value.
  value = getBooleanProperty(name);
  return 0;
}

long RQ3CAAVekSession::setOption(const CATUnicodeString& name, unsigned char value) {
  addBooleanProperty(name, value);
  return 0;
}

// Expands to one getter and one setter per option, both bound to the same name constant. Options
// that do more than read and store a value are written out by hand below.
#define RQ3VEK_OPTION(getter, setter, name)                                              \
  long RQ3CAAVekSession::getter(unsigned char& value) { return getOption(name, value); } \
  long RQ3CAAVekSession::setter(unsigned char value) { return setOption(name, value); }

RQ3VEK_OPTION(getCheckTimeStamp, setCheckTimeStamp, kCheckTimeStamp)
RQ3VEK_OPTION(getGMTTimeStamp, setGMTTimeStamp, kGMTTimeStamp)
RQ3VEK_OPTION(getCATIAUpperCaseValue, setCATIAUpperCaseValue, kCatiaUpperCase)
RQ3VEK_OPTION(getSaveAllSheetsInOneFileValue, setSaveAllSheetsInOneFileValue, kSaveAllSheetsInOneFile)
RQ3VEK_OPTION(getPutCurrentImageAtBeginning, setPutCurrentImageAtBeginning, kPutCurrentImageAtBeginning)
RQ3VEK_OPTION(getComputationClearing, setComputationClearing, kComputationClearMode)
RQ3VEK_OPTION(getAsManageHideShow, setAsManageHideShow, kMgtHideShow)
RQ3VEK_OPTION(getHasToManageCache, setHasToManageCache, kMgtCacheOnSave)
RQ3VEK_OPTION(getSaveManagerEnabled, setSaveManagerEnabled, kSaveManagerEnabled)
RQ3VEK_OPTION(getDrawLinksSequence, setDrawLinksSequence, kIsDrawLinksSequence)
RQ3VEK_OPTION(getCatalogLinksSequence, setCatalogLinksSequence, kIsCatalogLinksSequence)
RQ3VEK_OPTION(getFlatteningLinksSequence, setFlatteningLinksSequence, kIsFlatteningLinksSequence)
RQ3VEK_OPTION(getMMLSequence, setMMLSequence, kIsMMLSequence)
RQ3VEK_OPTION(getMMLLinksSequenceForPB, setMMLLinksSequenceForPB, kIsMMLLinksSequenceForPB)
RQ3VEK_OPTION(getSaveAssemblyCommand, setSaveAssemblyCommand, kSaveAssemblyCommand)

#undef RQ3VEK_OPTION

long RQ3CAAVekSession::getManagePreAnalysisForForeignFile(unsigned char& manage) {
  return getOption(kManagePreAnalysisForForeignFile, manage);
}

long RQ3CAAVekSession::setManagePreAnalysisForForeignFile(const unsigned char& manage) {
  return setOption(kManagePreAnalysisForForeignFile, manage);
}

long RQ3CAAVekSession::getCacheActivated(unsigned char& activated) { return getOption(kCache, activated); }

long RQ3CAAVekSession::setCacheActivated(unsigned char activated) {
  // The new state goes to the CATIA work mode as well as to the session. Setting the option
  // through setOption alone would let the two drift apart.
  RQ3CAAToolsWorkModeServices::setCatiaCacheActivated(activated);
  return setOption(kCache, activated);
}

long RQ3CAAVekSession::getAsManageFlexibility(unsigned char& manage) {
  getOption(kMgtFlexibility, manage);
  PROCManager* process = PROCManager::getInstance();
  // During a BRR or import command the answer is 1 whatever is stored. The stored option is not
  // changed, so it counts again once another command runs.
  if (process->isCommandBRR() || process->isCommandImport()) manage = 1;
  return 0;
}

long RQ3CAAVekSession::setAsManageFlexibility(unsigned char manage) {
  return setOption(kMgtFlexibility, manage);
}

long RQ3CAAVekSession::setAsReadActiveShapes(unsigned char read) {
  return setOption(kReadActiveShapes, read);
}

long RQ3CAAVekSession::getSaveLinkQuestion(unsigned char* asked) {
  // A null pointer is allowed and means the caller does not want the value.
  if (asked) *asked = getBooleanProperty(kSaveLinksQuestion);
  return 0;
}

long RQ3CAAVekSession::setSaveLinkQuestion(unsigned char asked) {
  return setOption(kSaveLinksQuestion, asked);
}

long RQ3CAAVekSession::getSaveLinkAnswer(unsigned char* answer) {
  if (answer) *answer = getBooleanProperty(kSaveLinksAnswer);
  return 0;
}

long RQ3CAAVekSession::setSaveLinkAnswer(unsigned char answer) { return setOption(kSaveLinksAnswer, answer); }

unsigned char RQ3CAAVekSession::hasFlatteningWorkspace() {
  return getBooleanProperty(kHasFlatteningWorkspace);
}

long RQ3CAAVekSession::setHasFlatteningWorkspace(unsigned char has) {
  return setOption(kHasFlatteningWorkspace, has);
}

long RQ3CAAVekSession::setIsDesignTablesManagedOnImport(unsigned char managed) {
  // Marks the question as already settled, so isDesignTablesManagedOnCurrentProcess returns the
  // value stored on the next line without asking or deciding by itself. Both properties have to be
  // set together.
  setOption(kIsDesignTableManagedAsked, 1);
  return setOption(kIsDesignTableManaged, managed);
}

CATUnicodeString RQ3CAAVekSession::getStagingPath() {
  CATUnicodeString path = getStringProperty(kStagingPath);
  // The fallback is worked out on each call and not stored, so a later setStagingPath still takes
  // effect, and setting an empty path brings the default back.
  if (path.IsNull()) path = ENVManager::getInstance()->getFilesDirectory();
  return path;
}

long RQ3CAAVekSession::setStagingPath(const CATUnicodeString& path) {
  addStringProperty(kStagingPath, path);
  return 0;
}
