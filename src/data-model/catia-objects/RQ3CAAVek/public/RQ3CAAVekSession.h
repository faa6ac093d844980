// The CATIA-side model session: the registry of the data model for one
// operation that builds it (a save, a load, state details, life-cycle
// actions, spreadsheets, ...), the session-wide options, and the three
// services that the whole build shares: the side-file cache, the work-mode
// switcher and the ignore-node rules. It installs itself as the data model's
// session, so that VekSession::getInstance answers this object.
//
// Lives for one operation:
//
//   RQ3CAAVekSession* session = nullptr;
//   RQ3CAAVekSession::getCATIASessionInstance(session);  // created by the first call
//   ...                                                  // builders fill the model
//   session->release();                                  // optional: empties the model
//   delete session;                                      // the worker, at the end
//
// release() is the model's one teardown: it destroys every relation link once,
// then every registered document, file, item and work space as its own class
// (a work space destroys its occurrences, a CATIA-side document its forms and
// component occurrences), and what the registered documents reach without
// being registered (forms, files, design-table and shape documents). The
// options return to their never-set state; the cache, switcher and
// ignore-node manager stay, so the session can be filled again. The
// destructor runs release and then deletes the managers; until the next
// getCATIASessionInstance no code may ask the data model for its session.
// Destroy the session with delete (VekSession::removeInstance does the same).
//
// The session holds one reference on each product of the selected objects and
// of the products-by-mask lists; every other host pointer is borrowed. No
// virtual functions: the model is destroyed through exact classes.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "CATListOfCATUnicodeString.h"
#include "CATListOfPointers.h"
#include "CATUnicodeString.h"
#include "EnumDocumentType.h"
#include "RQ3CAAVekIssuedHandles.h"
#include "TYPHash.h"
#include "UTILTextsByAddress.h"
#include "VekSession.h"
#include "WinTypes.h"

class CATDocument;
class CATIProduct;
class ENVManager;
class RQ3CAACache;
class RQ3CAAToolsIgnoreNodes;
class RQ3CAAToolsSwitchMgt;
class RQ3CAAVekDocument;
class RQ3CAAVekFile;
class RQ3CAAVekItem;
class RQ3CAAVekWorkSpace;
class TYPMapCATUnicodeStringPVoid;
class TYPMapIntPVoid;
class TYPVectorPRQ3CAAVekDocument;
class TYPVectorPRQ3CAAVekWorkSpace;
class TYPVectorPVekComponent;
class TYPVectorPVekDocument;
class TYPVectorPVekLink;
class VekComponent;

class RQ3CAAVekSession : public VekSession {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAVekSession::"

  // ---- The session of the operation
  // Created and installed by the first call; always 0.
  static long getCATIASessionInstance(RQ3CAAVekSession*& session);
  // The same construction, neither installed nor remembered.
  RQ3CAAVekSession();
  ~RQ3CAAVekSession();

  // The session's own managers (no count); 0.
  long get_CacheManager(RQ3CAACache*& cache);
  long get_SwitchManager(RQ3CAAToolsSwitchMgt*& switcher);
  long getIgnoreNodesManager(RQ3CAAToolsIgnoreNodes*& ignoreNodes);
  // The configuration manager current when the session was made; 0.
  long get_EnvManager(ENVManager*& manager);

  unsigned char get_is_there_drawing();
  void set_is_there_drawing(unsigned char drawing);
  // The document a script designates for a batch run; 0.
  long setActiveCATDocument(CATDocument* document);
  // That document when the host runs in batch mode, else the current editor's
  // (the user is told when there is none and warn is set); E_FAIL (error 2003)
  // with the argument unchanged when there is none.
  long getActiveCATDocument(CATDocument*& document, unsigned char warn);

  // ---- Handles of the description file ("POINTER_ADDRESS")
  // The component written under that exact text; a new entry replaces one. 0.
  long addIssuedHandle(const CATUnicodeString& handle, VekComponent* component);
  // The same for the writer, which has the text as bytes.
  long addIssuedText(std::string_view handle, VekComponent* component);
  // Fetches ahead the place of a text that the writer issues next. Changes nothing.
  void prefetchIssuedText(std::string_view handle) const { _issued_handles.prefetch(handle); }
  // Null when the text was not issued in this session. 0.
  long getIssuedHandle(const CATUnicodeString& handle, VekComponent*& component);

  // ---- Registry
  // Keyed by UID (an entry is kept); a CATProduct document also sets
  // "SaveAssemblyCommand". 0.
  long addSessionDocument(RQ3CAAVekDocument* document);
  long addSessionFile(RQ3CAAVekFile* file);
  long addSessionItem(RQ3CAAVekItem* item);
  // By UID, else by "fullPathName"; null when neither. 0.
  long getSessionDocument(const CATUnicodeString& key, RQ3CAAVekDocument*& document);
  // By UID only; null when absent. 0.
  long getSessionFile(CATUnicodeString uid, RQ3CAAVekFile*& file);
  long getSessionItem(CATUnicodeString uid, RQ3CAAVekItem*& item);
  // A new vector of every registered document (the caller deletes the vector). 0.
  long getAllDocuments(TYPVectorPVekDocument*& documents);
  // A new vector of the work spaces (only the visible ones with visibleOnly),
  // from the highest "WorkspaceIndex" to the lowest, one per index. 0.
  long getOrderedWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace*& workSpaces, unsigned char visibleOnly);

  // ---- Options: session properties, false (empty) until set; getters 0
  long getManagePreAnalysisForForeignFile(unsigned char& manage);
  long setManagePreAnalysisForForeignFile(const unsigned char& manage);
  long getCacheActivated(unsigned char& activated);
  // Also the process-wide permission to switch work modes.
  long setCacheActivated(unsigned char activated);
  long getCheckTimeStamp(unsigned char& check);
  long setCheckTimeStamp(unsigned char check);
  long getGMTTimeStamp(unsigned char& gmt);
  long setGMTTimeStamp(unsigned char gmt);
  long getCATIAUpperCaseValue(unsigned char& upperCase);
  long setCATIAUpperCaseValue(unsigned char upperCase);
  long getSaveAllSheetsInOneFileValue(unsigned char& oneFile);
  long setSaveAllSheetsInOneFileValue(unsigned char oneFile);
  long getPutCurrentImageAtBeginning(unsigned char& first);
  long setPutCurrentImageAtBeginning(unsigned char first);
  long getComputationClearing(unsigned char& clear);
  long setComputationClearing(unsigned char clear);
  // True whatever is stored while the running command is the BRR or the import.
  long getAsManageFlexibility(unsigned char& manage);
  long setAsManageFlexibility(unsigned char manage);
  long getAsManageHideShow(unsigned char& manage);
  long setAsManageHideShow(unsigned char manage);
  long getHasToManageCache(unsigned char& manage);
  long setHasToManageCache(unsigned char manage);
  long setAsReadActiveShapes(unsigned char read);
  long getSaveManagerEnabled(unsigned char& enabled);
  long setSaveManagerEnabled(unsigned char enabled);
  long getSaveLinkQuestion(unsigned char* asked);
  long setSaveLinkQuestion(unsigned char asked);
  long getSaveLinkAnswer(unsigned char* answer);
  long setSaveLinkAnswer(unsigned char answer);
  long getDrawLinksSequence(unsigned char& running);
  long setDrawLinksSequence(unsigned char running);
  long getCatalogLinksSequence(unsigned char& running);
  long setCatalogLinksSequence(unsigned char running);
  long getFlatteningLinksSequence(unsigned char& running);
  long setFlatteningLinksSequence(unsigned char running);
  long getMMLSequence(unsigned char& running);
  long setMMLSequence(unsigned char running);
  long getMMLLinksSequenceForPB(unsigned char& told);
  long setMMLLinksSequenceForPB(unsigned char told);
  unsigned char hasFlatteningWorkspace();
  long setHasFlatteningWorkspace(unsigned char has);
  long getSaveAssemblyCommand(unsigned char& assembly);
  long setSaveAssemblyCommand(unsigned char assembly);
  // The design-table question counts as answered with this answer.
  long setIsDesignTablesManagedOnImport(unsigned char managed);
  // "StagingPath", or the files directory when it is empty.
  CATUnicodeString getStagingPath();
  long setStagingPath(const CATUnicodeString& path);

  // ---- Work-space entry points
  // Each door gives back the work space that already stands for its starting
  // point (reused as it is, with its index), or builds a new one, numbers it
  // with the count of work spaces registered so far ("WorkspaceIndex": a work
  // space built inside another one's build gets the lower index) and
  // registers it. A failed build: error 2003 naming the builder, ws null (the
  // dummy-part door leaves the new one in ws), E_FAIL. A build the process
  // stopped: the builder's result and the new work space, neither numbered nor
  // registered. A work space the session did not register stays the
  // session's: release destroys it, callers never delete it.
  //
  // Reused when a registered work space's UID is the root document's file
  // name (without directory); compCatalog marks it "IsCompCatalog" and builds
  // a structure a light build deferred.
  long createAssemblyWorkSpace(CATIProduct* root, RQ3CAAVekWorkSpace*& ws, unsigned char light,
                               unsigned char compCatalog);
  // Reused when an ordered work space (visible ones only, unless compCatalog)
  // has the document's display name as "fullPathName".
  long createNonAssemblyWorkSpace(CATDocument* document, RQ3CAAVekWorkSpace*& ws, unsigned char light,
                                  unsigned char compCatalog, const CATListValCATUnicodeString& catalogPath);
  // Reused when a registered work space's UID is the path's file name.
  long createNonAssemblyWorkSpaceForDummyPart(const CATUnicodeString& path, CATIProduct* product,
                                              unsigned char foreign, RQ3CAAVekWorkSpace*& ws);
  // Reused as the non-assembly door, over the visible work spaces only.
  long createNonAssemblyWorkSpaceForForeignFile(CATDocument* document, CATIProduct* product,
                                                RQ3CAAVekWorkSpace*& ws);

  // Reused when registered under wsUid (nothing is made); otherwise a work
  // space, its item (both of UID wsUid), its document (docUid, of the type)
  // and the document's file (fileUid), made, linked and registered, without
  // "WorkspaceIndex". Used on load when the description file builds the
  // model. Always 0.
  long createEmptyWorkSpace(EnumDocumentType type, CATUnicodeString wsUid, CATUnicodeString docUid,
                            CATUnicodeString fileUid, RQ3CAAVekWorkSpace*& ws);

  // ---- Items, documents and files without a work space
  // A PDM dataset known only from its side file. An item revision UID the
  // session knows gives that item and nothing else; an empty one makes no
  // item. A path gives the session's document of the path (UID, then
  // "fullPathName") or a new one, and the file of the path (a file another
  // dataset holds stays that one's: journalled as a non-blocking conflict),
  // made its default file. Always 0; the item (or null) in item.
  long createLightComponents(const CATUnicodeString& path, const CATUnicodeString& itemRevUid,
                             const CATUnicodeString& datasetUid, const CATUnicodeString& namedRefUid,
                             RQ3CAAVekItem*& item);
  // A terminal node of the activate-terminal-nodes command: the light
  // components of its dataset, then the node held as an occurrence of the
  // item (asOccurrence, the item owns it), or a relation
  // "CATIA_reference_product" from the item's document to the item named by
  // reference's part number, holding the node's reference product. Error 2003
  // and 0 without item revision UID; E_FAIL without node or document.
  long createComponentsForActivateTerminalNodes(CATIProduct* node, CATIProduct* reference,
                                                const unsigned char& asOccurrence,
                                                const CATUnicodeString& itemRevUid,
                                                const CATUnicodeString& datasetUid,
                                                const CATUnicodeString& namedRefUid,
                                                const CATUnicodeString& path);
  // A component file of a catalog (document null when missing): the item of
  // the session's document of the path, or a new item ("CatalogComp"), its
  // default document (a broken icon when missing; a design table's sheets,
  // configurations and checksums from the side file) and file, registered.
  // E_FAIL when the known document has no item or a creation fails; the item
  // stays in item once made.
  long createComponentsForCompCatalogSpecific(const CATUnicodeString& path, CATDocument* document,
                                              unsigned char missing, RQ3CAAVekItem*& item);

  // ---- Product masks kept across a plain save
  // Records the product (one reference) under the mask it carried, once per
  // value. 0.
  long addPairMaskProduct(int mask, CATIProduct* product);
  // Writes the recorded masks back onto their products; a document these
  // writes left unsaved records its file date as "Date_On_Disk". Stops at the
  // first refused product. 0.
  long restoreMasksForProducts();
  // Writes the masks of the document's work space and of the work spaces of
  // all its instances; a document that was saved is saved again with its file
  // date put back. The result of the last step.
  long updateMasksForInstancesOfDocumentsToTreat(CATDocument* document);

  // ---- Documents to save and their order
  // A new vector (the caller deletes it) of the work space's documents to
  // write, deepest "Level" first, level 0 last. 0.
  long getModifiedCATIADocuments(RQ3CAAVekWorkSpace* ws, TYPVectorPRQ3CAAVekDocument*& documents);
  // The same from the work space's documents as getAllWorkSpaceDocuments gave
  // them, for a caller that walks them for other queries too.
  long getModifiedCATIADocuments(RQ3CAAVekWorkSpace* ws,
                                 const TYPVectorPRQ3CAAVekDocument& workspaceDocuments,
                                 TYPVectorPRQ3CAAVekDocument*& documents);
  // A new vector (the caller deletes it) of the work space's products and
  // parts that the companion released unchanged ("Update_Flag" 0,
  // "Check_Action" -3) and that still have a shape representation to save,
  // of their own or of a component; in save order. The result of the last
  // look at a document's components (0 when none ran).
  long getDocumentsWithModifiedShapeRepresentation(RQ3CAAVekWorkSpace* ws,
                                                   TYPVectorPRQ3CAAVekDocument*& documents);
  // The same from the work space's documents as getAllWorkSpaceDocuments gave them.
  long getDocumentsWithModifiedShapeRepresentation(RQ3CAAVekWorkSpace* ws,
                                                   const TYPVectorPRQ3CAAVekDocument& workspaceDocuments,
                                                   TYPVectorPRQ3CAAVekDocument*& documents);
  // Drops the product from the masks kept across the save when its file is
  // loaded and not modified; the cache lookup's result.
  long removeNotModifiedChildren(CATIProduct* product, CATUnicodeString fileName);
  // Registers a file name for the upper-case conflict check. 0.
  long setCATIAFileName(const CATUnicodeString& path);
  // With "Catia_Upper_Case", names becomes the registered names that collide
  // once upper-cased (the later one of each pair first); otherwise it is left
  // alone. The registered names are forgotten either way. 0.
  long getCATIAListOfConflictFileName(CATListValCATUnicodeString& names);
  // The CGR and shape cache directories of a directory (the catalog directory
  // has its own pair), computed, created and kept once per operation; a
  // directory that cannot be made comes back empty with message 11176 or
  // 11177 in list 11215. 0.
  long getCacheDirectories(const CATUnicodeString& directory, CATUnicodeString& cgrCache,
                           CATUnicodeString& shapeCache);

  // ---- Selected objects of a save-as of a selection
  // True only in that process, for a product of the list (identity). 0.
  long isCSO(CATIProduct* product, unsigned char& isSelected);
  // A copy of the list; no reference added. 0.
  long getListOfCSO(CATListPtrCATBaseUnknown& list);
  // The list becomes a copy of list and takes over the reference each entry
  // carries; the products of the list it replaces are released. 0.
  long setListOfCSO(CATListPtrCATBaseUnknown list);

  // ---- Design tables, decided once per operation
  unsigned char isDesignTablesManagedOnCurrentProcess();
  unsigned char isDesignTablesManagedOnLifeCycleProcess(int designTableCount);
  unsigned char isDesignTablesManagedOnStateDetailsUpdate();

  // ---- Teardown and dumps
  // Empties the model (see above); 0.
  long release();
  // Style 0 text, style 1 XML-like lines; any other style "unknown style".
  CATUnicodeString print(int style);
  CATUnicodeString printAll(int style);
  CATUnicodeString printDocuments(int style);
  CATUnicodeString printFiles(int style);
  CATUnicodeString printItems(int style);
  CATUnicodeString printWorkspaces(int style);
  // printAll(1) into "RQ3CAAVekSession_printAll_<suffix>.xml" of the
  // temporary directory (nothing when it cannot be written); 0.
  long printXml(CATUnicodeString suffix);

 private:
  RQ3CAAVekSession(const RQ3CAAVekSession&) = delete;
  RQ3CAAVekSession& operator=(const RQ3CAAVekSession&) = delete;

  friend struct RQ3CAAVekSessionTestPeer;

  static RQ3CAAVekSession* _p_instance;
  static void destroyInstalled(VekSession* session);

  void initClassVariables();
  // Every relation link of the registered components, each once; 0.
  long getAllLinks(TYPVectorPVekLink& links);
  long getOption(const CATUnicodeString& name, unsigned char& value);
  long setOption(const CATUnicodeString& name, unsigned char value);
  void deleteModel();
  CATUnicodeString printRegistered(TYPMapCATUnicodeStringPVoid* components, int style);
  // Moves every document of in into out, by descending "Level", equal levels
  // in their order; documents without a level last, in their order. 0.
  long orderList(TYPVectorPRQ3CAAVekDocument* in, TYPVectorPRQ3CAAVekDocument*& out);
  // The tail of the work-space doors after the builder ran (see above).
  long registerBuiltWorkSpace(RQ3CAAVekWorkSpace*& ws, long built, const CATUnicodeString& context,
                              const char* builder, bool keepOnFailure);
  // Keeps what a door made and the registry does not hold (a work space, an
  // item, a document, a file), for release to destroy.
  void keepUnregistered(VekComponent* component);
  // Registers what a door made; one the registry refuses (it holds another of
  // that UID) is kept for release.
  void registerMade(RQ3CAAVekItem* item);
  void registerMade(RQ3CAAVekDocument* document);
  void registerMade(RQ3CAAVekFile* file);
  // The second half of the terminal-node door: the node kept as an
  // occurrence of the item, or the document's link to the reference item.
  long storeProductForActivateTerminalNodes(CATIProduct* node, CATIProduct* reference, RQ3CAAVekItem* item,
                                            const unsigned char& asOccurrence);

  RQ3CAAToolsSwitchMgt* _p_switch_manager;
  RQ3CAACache* _p_cache_manager;
  ENVManager* _p_env_manager;
  CATListPtrCATBaseUnknown _selected_objects;
  RQ3CAAToolsIgnoreNodes* _p_ignore_nodes_manager;
  TYPMapIntPVoid* _p_products_by_mask;  // "MAP_NOT_MODIFIED_CATIPRODUCTS_MASKS"
  unsigned char _is_there_drawing;
  CATDocument* _p_active_document;
  // By exact text; as large as the model.
  RQ3CAAVekIssuedHandles _issued_handles;
  TYPVectorPVekComponent* _p_unregistered;
  // The paths whose names the conflict check holds, while it holds this many
  // names: a path registered again adds nothing to what the check finds.
  std::unordered_set<CATUnicodeString, TYPTextHash> _registered_paths;
  int _registered_count = 0;
  // Paths among them met again as the same shared text: the walks pass a
  // document's own name at each of its instances.
  UTILTextsByAddress<bool> _registered_texts;
};
