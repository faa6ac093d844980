// One work space of the model seen from CATIA: the unit of work built from one
// CATIA document (a product with its structure, a part, a drawing, a process,
// an analysis, a catalog, a dummy part or a foreign file) and what it pulls
// in. Its PDM-facing state lives in named properties and typed links of the
// model, for the description-file writer; the CATIA pointers and the working
// containers of the builders are members.
//
// Created with new by an entry point of the model session, bound with
// set_ActiveProduct or set_ActiveDocument, registered in the session and
// destroyed by the session's release, never alone. It holds a reference on its
// root product and on each of its sheets; its document and drawing are
// borrowed. Its documents, file and item are the session's; its absolute
// occurrences are its own and go with it (a component's occurrence is its
// document's), and so is whatever its builders made that nothing else owns.
//
//   RQ3CAAVekWorkSpace* ws = new RQ3CAAVekWorkSpace;  // needs the model session
//   ws->set_ActiveProduct(root);                      // UID: the document's path
//   session->addWorkSpace(ws);
//   ws->createAssemblyInstance(root, child, ws, path, 1, occurrence, secondary);
#pragma once

#include <cstdint>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "TYPHash.h"
#include "UTILTextsByAddress.h"
#include "VekWorkSpace.h"
#include "WinTypes.h"

class CATDocument;
class CATIDrawing;
class CATIProduct;
class CATISpecObject;
class EMHOperation;
class ENVManager;
class RQ3CAACache;
class RQ3CAAToolsCommon;
class RQ3CAAToolsFatherRoot;
class RQ3CAAToolsIgnoreNodes;
class RQ3CAAToolsSwitchMgt;
class RQ3CAAVekAbsoluteOccurrence;
class RQ3CAAVekDocument;
class RQ3CAAVekFile;
class RQ3CAAVekItem;
class RQ3CAAVekSession;
class TYPMapCATUnicodeStringPVoid;
class TYPVectorCATUnicodeString;
class TYPVectorPCATISheet;
class TYPVectorPRQ3CAAVekAbsoluteOccurrence;
class TYPVectorPRQ3CAAVekDocument;
class TYPVectorPVekComponent;
class VekComponent;

namespace rq3vek {
struct DesignTableConfigurations;
struct DesignTableSearch;
struct DesignTableUse;
struct DrawingLinkSearch;
struct LinkedComponent;
struct MultiModelSearch;
struct PointedKind;
}  // namespace rq3vek

class RQ3CAAVekWorkSpace : public VekWorkSpace {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAVekWorkSpace::"

  // Takes the model session's managers (error 2003 "initClassVariables" when
  // it cannot); visible, not current.
  RQ3CAAVekWorkSpace();
  ~RQ3CAAVekWorkSpace();
  // Frees the members and destroys the absolute occurrences; 0.
  long release();

  // ---- Binding to CATIA (a null argument: error 2001, 0, nothing changed)
  // Holds the root product; its document and file path, item identity and
  // instance name (the part number).
  long set_ActiveProduct(CATIProduct* product);
  // The document's path (setFullPathName); current when it is the document
  // the user works on.
  long set_ActiveDocument(CATDocument* document);
  // Item identity and instance name: the strip name.
  long set_ActiveCatalog();
  long set_ActiveDrawing(CATIDrawing* drawing);
  // Takes the vector (and the reference of each sheet); one held before is
  // released and deleted. 0.
  long set_ActiveSheets(TYPVectorPCATISheet* sheets);
  // UID, path, names and type from the path, the side-file cache's modified
  // status and the action status of the running process.
  long setFullPathName(CATUnicodeString path);
  // The members, neither counted nor copied; 0.
  long get_ActiveProduct(CATIProduct*& product);
  long get_ActiveDocument(CATDocument*& document);
  long get_ActiveDrawing(CATIDrawing*& drawing);
  long get_ActiveSheets(TYPVectorPCATISheet*& sheets);
  long getSpecTreeSheets(TYPVectorPCATISheet*& sheets);

  // ---- Links
  long setWorkSpaceDefaultDocument(RQ3CAAVekDocument* document);
  // The first WSP_DOC document; null and E_FAIL when the work space has no
  // such link at all, null and 0 when it is empty.
  long getWorkSpaceDefaultDocument(RQ3CAAVekDocument*& document);
  long addWorkSpaceDocument(RQ3CAAVekDocument* document);
  // A new vector of the further documents (the caller deletes it); 0.
  long getWorkSpaceDocuments(TYPVectorPRQ3CAAVekDocument*& documents);
  // The default file of the default document; null and error 2003 when either
  // is missing.
  long getWorkSpaceFile(RQ3CAAVekFile*& file);
  // Records the product of a file (no count): the first one stays unless it is
  // a broken icon and this one is not. E_FAIL for a null product.
  long addCATIProduct(const CATUnicodeString& fileName, CATIProduct* product);
  long setWorkSpaceItem(RQ3CAAVekItem* item);
  // The first WSP_ITEM item; null and E_FAIL without such a link.
  long getWorkSpaceItem(RQ3CAAVekItem*& item);
  long addWorkSpaceAbsolute(RQ3CAAVekAbsoluteOccurrence* occurrence);
  // A new vector of every occurrence of the work space (the caller deletes it); 0.
  long getWorkSpaceAbsolutes(TYPVectorPRQ3CAAVekAbsoluteOccurrence*& occurrences);

  // ---- Building the occurrences of an assembly
  // One child instance of parentProduct under parentComponent (the work space
  // or an occurrence): its occurrence (null when it gets none), with the
  // item, document and file of its document made once per document and the
  // relative occurrence under the parent's item. componentPath: the names of
  // the components between the nearest product with a document and the
  // child, extended for a component child. A failure ends the caller's walk.
  long createAssemblyInstance(CATIProduct* parentProduct, CATIProduct* child, VekComponent* parentComponent,
                              CATUnicodeString& componentPath, int level,
                              RQ3CAAVekAbsoluteOccurrence*& occurrence, unsigned char& secondaryPart);
  // An occurrence with a document of its own (or an ignore node), filled,
  // linked to the work space, made a pseudo foreign file when flexible in a
  // context, and numbered when the BOM order is managed; null on failure.
  long createAbsoluteOccurrence(VekComponent* parentComponent, CATIProduct* child, int index,
                                RQ3CAACache* cache, const CATUnicodeString& shortFileName,
                                const CATUnicodeString& fullFileName, unsigned char foreignFile,
                                unsigned char ignoreNode, const CATUnicodeString& componentPath, int level,
                                RQ3CAAVekDocument* sessionDocument, RQ3CAAVekAbsoluteOccurrence*& occurrence);
  // The occurrence of a CATIA component; null on failure.
  long createAbsoluteComponent(VekComponent* parentComponent, CATIProduct* child,
                               CATUnicodeString componentPath, CATUnicodeString componentName, int index,
                               RQ3CAAVekAbsoluteOccurrence*& occurrence);

  // ---- Properties: getters 0 with the value, setters 0
  long getWorkSpaceIndice(int* index);
  long setWorkSpaceIndice(int index);
  long getWorkSpaceType(int* type);
  long setWorkSpaceType(int type);
  long getWorkSpaceStripName(CATUnicodeString& name);
  long setWorkSpaceStripName(CATUnicodeString name);
  long getWorkSpaceDocumentID(CATUnicodeString& id);
  long setWorkSpaceDocumentID(CATUnicodeString id);
  long getWorkSpaceItemID(CATUnicodeString& id);
  long setWorkSpaceItemID(CATUnicodeString id);
  long setWorkSpaceInstanceName(CATUnicodeString name);
  long getFileName(CATUnicodeString& name);
  long setFileName(CATUnicodeString name);
  long getFullPathName(CATUnicodeString& path);
  long getPathName(CATUnicodeString& directory);
  long setPathName(CATUnicodeString directory);
  long getCATIAOrder(CATUnicodeString& order);
  long setCATIAOrder(CATUnicodeString order);
  long getCATIAOrderChildIndex(int& index);
  long setCATIAOrderChildIndex(int index);
  long getModifiedStatus(int* status);
  long setModifiedStatus(int status);
  long getActionStatus(int* status);
  // A status above 0 also switches the session's Save Manager on.
  long setActionStatus(int status);
  long getVisibility(unsigned char& visible);
  // Hiding a component-catalog work space changes nothing and returns 1.
  long setVisibility(unsigned char visible);
  long isAnEAR(unsigned char& ear);
  // Only ever sets true.
  long setAsEAR(unsigned char ear);
  long isAnIgnoreNode(unsigned char& ignore);
  // Only ever sets true.
  long setAsIgnoreNode(unsigned char ignore);
  unsigned char isUpdateNeeded();
  long setNeedUpdate(unsigned char need);
  // Name/value lists "ActivateShapes" and "DefaultShapeForCache": a name keeps
  // its value; the getters give the work space's own list, null when empty.
  long addActiveShape(CATUnicodeString name, CATUnicodeString value);
  long getActiveShapes(TYPVectorCATUnicodeString*& shapes);
  long addDefaultShape(CATUnicodeString name, CATUnicodeString value);
  long getDefaultShapes(TYPVectorCATUnicodeString*& shapes);
  // "AnalysisComputation" and "AnalysisResult": a name keeps its value.
  long addAnalysisComputationFile(CATUnicodeString name, CATUnicodeString value);
  long addAnalysisResultFile(CATUnicodeString name, CATUnicodeString value);
  // The answer's analysis files, "FinalAnalysisResultsFiles" and
  // "FinalAnalysisComputeFiles": pairs of an old full path and a new file
  // name; null when absent (the work space's list, not a copy); 0.
  long getAnalysisResultFile(TYPVectorCATUnicodeString*& files);
  long getAnalysisComputationFile(TYPVectorCATUnicodeString*& files);

  // ---- Builds, run by the session's entry points on a new work space
  // (HRESULT-style results; the session numbers and registers it).
  long createAssemblyWorkSpace(CATIProduct* root, unsigned char light);
  // The structure a light build deferred ("StructureCreated" 0).
  long createAssemblyWorkspaceStructure();
  long createNonAssemblyWorkSpace(CATDocument* document, unsigned char light,
                                  const CATListValCATUnicodeString& catalogPath);
  long createNonAssemblyWorkSpaceForDummyPart(const CATUnicodeString& path, CATIProduct* product,
                                              unsigned char foreign);
  long createNonAssemblyWorkSpaceForForeignFile(CATDocument* document, CATIProduct* product);

  // ---- The non-assembly builds and secondary parts
  // The item, document and file of the work space's own CATIA document, made
  // from its properties and registered in the session.
  long createWorkSpaceItem();
  // The same for a dummy part: no CATIA document, named by its full path.
  long createWorkSpaceItemForDummyPart();
  // A drawing's sheet names and one file per sheet, on its default document.
  long createWorkSpaceSheets();
  // The documents of the product's shape representations, linked to the owner
  // (a document or an absolute occurrence). hasShapes: there are some;
  // modified: one of them is modified or new.
  long getShapeRepresentations(CATIProduct* product, VekComponent* owner, CATUnicodeString extension,
                               unsigned char, unsigned char& hasShapes, unsigned char& modified);
  // Whether the file is a secondary part (listed, or told by its side file
  // and instance description); a new one is listed.
  long detectSecondaryPart(CATIProduct* product, CATUnicodeString fullFileName, unsigned char& secondaryPart);
  // A child recognised as a secondary part becomes a document of its parent's
  // document; secondaryPart tells that it did (the walk does not descend).
  // Without parent document: 0 and nothing made. E_FAIL (process stopped,
  // message 11152) when the part already belongs to another document.
  long attachSecondaryPart(CATIProduct* child, CATDocument* childDocument, CATUnicodeString fullFileName,
                           CATUnicodeString directory, CATUnicodeString shortFileName,
                           VekComponent* parentComponent, int level, unsigned char& secondaryPart);
  // Attaches the secondary parts among the product's children, and below
  // them, to the parent component's document.
  long firstLevelAnalysisForSP(CATIProduct* product, VekComponent* parentComponent);
  // The linked-document searches the builds start; 0 when nothing is found.
  long searchForDWGLinks();
  long searchForDWGLinkedDoc();
  long searchDWGLinksForSpreadSheet();
  long searchForMFGLink();
  long searchForAnalysisLink();
  long checkForMMLAssy(VekComponent* component);
  long getMMLFromCache(VekComponent* component);
  long searchForMML(VekComponent* component);
  long searchForCatalogLink(const CATListValCATUnicodeString& catalogPath);
  long searchForDesignTable(VekComponent* component, CATDocument* document);
  long createMissingMML();
  // A file name the multi-model search meets on import: the file in the
  // import directory, or beside the pointing file when that lies in it; the
  // name is left as it is when neither exists. E_FAIL for an empty name.
  long searchDocumentInImportDir(CATUnicodeString& name, CATUnicodeString pointingPath,
                                 CATUnicodeString importDirectory);

  // ---- The documents of the work space that point somewhere, per kind of
  // link ("DWGLink", "MFGLink", "AnalysisLink", "MML", "MMLAssy", "EHFLink"):
  // a new vector (the caller deletes it, not the documents), null when none. 0.
  long getPointingDocs(const CATUnicodeString& kind, TYPVectorPRQ3CAAVekDocument*& documents);
  // The same among the work space's CATIA documents as
  // getCATIAWorkSpaceDocuments gave them, for a caller that asks for several
  // kinds or walks them for other queries too.
  long getPointingDocs(const CATUnicodeString& kind, const TYPVectorPRQ3CAAVekDocument& catiaDocuments,
                       TYPVectorPRQ3CAAVekDocument*& documents);
  // Several kinds in one walk of those documents: lists[k] for kinds[k], as
  // the form above gives it (its journal lines too). 0.
  long getPointingDocs(const std::vector<CATUnicodeString>& kinds,
                       const TYPVectorPRQ3CAAVekDocument& catiaDocuments,
                       std::vector<TYPVectorPRQ3CAAVekDocument*>& lists);
  long getAllDocumentsPointingToDrawing(TYPVectorPRQ3CAAVekDocument*& documents);
  long getAllDocumentsPointingToProcess(TYPVectorPRQ3CAAVekDocument*& documents);
  long getAllDocumentsPointingToAnalysis(TYPVectorPRQ3CAAVekDocument*& documents);
  long getAllDocumentsPointingToMML(TYPVectorPRQ3CAAVekDocument*& documents);
  long getAllDocumentsPointingToMMLAssy(TYPVectorPRQ3CAAVekDocument*& documents);
  long getAllDocumentsPointingAtFlattening(TYPVectorPRQ3CAAVekDocument*& documents);
  // The documents with a publication form the host has (emptied first); the
  // second form among the CATIA documents getCATIAWorkSpaceDocuments gave.
  long getAllDocumentsPointingToPublications(TYPVectorPRQ3CAAVekDocument& documents);
  long getAllDocumentsPointingToPublications(const TYPVectorPRQ3CAAVekDocument& catiaDocuments,
                                             TYPVectorPRQ3CAAVekDocument& documents);

  // ---- The assembly build
  // Depth-first walk of the children of parentProduct into occurrences under
  // parentComponent; the component path holds the names of the components
  // between the nearest product with a document and the children.
  long createStructure(CATIProduct* parentProduct, VekComponent* parentComponent,
                       CATUnicodeString& componentPath, int level);
  // Before the walk: fills the side-file cache for the whole tree, refuses
  // documents loaded for consultation or life cycle (E_FAIL, list 11206) and
  // records which documents are modified or new; modifiedBelow tells whether
  // anything below the product is.
  long structurePreAnalysis(CATIProduct* product, unsigned char& modifiedBelow);
  // The shape representations of one product during the pre-analysis: into
  // the cache and the regular or foreign shape lists; -11170 and -11171 when
  // one stopped the process.
  long preAnalysisForShapeRepresentation(CATIProduct* product, CATIProduct* parent, unsigned char& changed,
                                         unsigned char& broken);
  // Further searches the assembly build starts; 0 when nothing is found.
  long searchForDesignTable(VekComponent* component, RQ3CAAVekAbsoluteOccurrence* occurrence,
                            RQ3CAAVekDocument* document);
  long createFlatteningWorkspaces();
  long updateMMLAssyLinks();

 private:
  // The searches for the documents linked to a child the build made or
  // refreshed (type: its document type).
  long searchLinkedDocuments(RQ3CAAVekAbsoluteOccurrence* occurrence, RQ3CAAVekDocument* document, int type);
  // Shape representations of a component changed by the synchronisation: its
  // parent (an occurrence or the work space) is marked modified by it.
  long markParentModifiedBySynch(VekComponent* parent);

 public:
  // ---- Masks
  // Stores the mask the companion returned: as it is where the process does
  // not manage the savable status outside the save (and in a life cycle),
  // else keeping the current secondary-part bit, and only when it changes.
  // "MaskModified" tells that it still has to be written. 0.
  long computeAndUpdateMaskProperty(int mask);
  // Writes the work space's mask onto the product (its root when null); a
  // current mask of -1 is unknown. E_FAIL without product; setMask's failure.
  long applyMaskForWorkspace(CATIProduct* product, int currentMask);
  // Has the default document write the secondary-part masks below the product.
  long applyMaskForSecondaries(CATIProduct* product, int currentMask);
  // Writes the masks of the work space and of all its occurrences, then
  // settles the document: saved again with its file date put back, or its
  // date recorded as "Date_On_Disk".
  long applyMasksForAllAssembly();

  // ---- What the builds decide per document
  // The document's PDM attributes (from its side file) and CATIA attributes,
  // read where its type, the process and the side file say. Flat name/value
  // lists, appended to.
  long manageProperties(CATDocument* document, CATIProduct* product, CATUnicodeString fileName, int docType,
                        CATListValCATUnicodeString& pdmAttributes,
                        CATListValCATUnicodeString& catiaAttributes);
  // The same for the state-details processes: both lists emptied first, the
  // part number put into the PDM attributes.
  long manageStateDetailsProperties(CATDocument* document, CATIProduct* product, CATUnicodeString fileName,
                                    int docType, CATListValCATUnicodeString& pdmAttributes,
                                    CATListValCATUnicodeString& catiaAttributes);
  // True when "Modified_Flag" is above 0 (modified or new). 0.
  long mustReadFromCATIA(unsigned char& fromCATIA);
  // Whether the instance has as many children as its reference; a ghost link
  // puts message 11105 and the instance's name into list 11204. E_FAIL when
  // not conform (or without reference).
  long checkProductConformity(CATIProduct* instance, unsigned char& conform);
  // Marks a parent for the Save Manager: a work space with "MAJ" 0 gets 2, an
  // occurrence with a modified status (not -1) gets the action status 1, which
  // switches the Save Manager on. 0, or the failure of the status read.
  long addParentToSaveManager(VekComponent* parent);
  // Records a document found modified below the root (not where the process
  // analyses the structure itself); E_FAIL for an empty name.
  long addToModifiedElementsSet(CATUnicodeString fileName);
  // none: the file is not in the modified elements. 0.
  long hasNoChildrenModified(CATUnicodeString fileName, unsigned char& none);
  // The full file name of the reference-product child recorded for a parent. 0.
  long hasReferenceProduct(CATUnicodeString name, unsigned char& found, CATUnicodeString& value);
  // That child's product (not counted). 0.
  long hasReferenceCATIProduct(CATUnicodeString name, unsigned char& found, CATIProduct*& product);
  // Whether the product's default shape is one of the foreign shape files the
  // pre-analysis found; a shape that is both foreign and not, with a side
  // file, stops the process (message 11170).
  long isAForeignFile(CATIProduct* product, unsigned char& isForeign, CATUnicodeString& shapePath);

  // ---- Queries on the work space's documents, occurrences and products
  // New vectors (the caller deletes them, not the documents): every document
  // of the work space; those whose type is known. 0.
  long getAllWorkSpaceDocuments(TYPVectorPRQ3CAAVekDocument*& documents);
  long getCATIAWorkSpaceDocuments(TYPVectorPRQ3CAAVekDocument*& documents);
  // The second from what the first gave, for a caller that needs both.
  static long getCATIAWorkSpaceDocuments(const TYPVectorPRQ3CAAVekDocument& workspaceDocuments,
                                         TYPVectorPRQ3CAAVekDocument*& documents);
  // A new vector of the occurrences without parent occurrence, by ascending
  // "IndiceOfAbsolute" (empty when there are none). 0.
  long getFirstLevelAbsoluteOccurrences(TYPVectorPRQ3CAAVekAbsoluteOccurrence*& occurrences);
  using VekWorkSpace::getFirstLevelAbsoluteOccurrences;
  // The product recorded for a file, null when none (not counted). 0.
  long getCATIProduct(CATUnicodeString key, CATIProduct*& product);
  // The nearest parent of the instance that is neither a component nor a
  // secondary part (counted), null at the top. E_FAIL for a null instance.
  long getInstanceOfParentItem(CATIProduct* instance, CATIProduct*& parent);

  // What the builders made that the work space destroys with itself (the
  // session kept another of the same UID); null when none.
  const TYPVectorPVekComponent* getUnownedComponents() const { return _p_unowned; }

  // ---- Debug dump: style 0 text, style 1 XML-like lines, then the occurrences
  CATUnicodeString print(int style);
  CATUnicodeString printAbsOcc(int style);

 protected:
  // Appends each entry to "CorSkipped"; 0.
  long setSkippedOccList(CATListValCATUnicodeString list);
  // Sets or appends the pair in a flat name/value list; with overwrite every
  // pair of that name takes the value. 0.
  long replacePropertyValue(CATListValCATUnicodeString& list, CATUnicodeString name, CATUnicodeString value,
                            unsigned char overwrite);

 private:
  RQ3CAAVekWorkSpace(const RQ3CAAVekWorkSpace&) = delete;
  RQ3CAAVekWorkSpace& operator=(const RQ3CAAVekWorkSpace&) = delete;

  friend struct RQ3CAAVekWorkSpaceTestPeer;

  long initClassVariables();
  long setSpecTreeSheets(TYPVectorPCATISheet* sheets);

  // A product's document and file name as a step before found them
  // (getDocumentFileName), taken by the steps after it where nothing is
  // journalled instead of asking again.
  struct KnownDocument {
    CATDocument* document;
    CATUnicodeString fullName;
    // The root of its father's document, kept over the father's children.
    RQ3CAAToolsFatherRoot* fatherRoot = nullptr;
    // The instance name without its line breaks as the walk read it, and the read's result.
    const CATUnicodeString* instanceName = nullptr;
    HRESULT instanceNameRead = S_OK;
    // The father's document and file name as the walk found them (null: not known).
    CATDocument* fatherDocument = nullptr;
    const CATUnicodeString* fatherFullName = nullptr;
  };
  long createStructure(CATIProduct* parentProduct, VekComponent* parentComponent,
                       CATUnicodeString& componentPath, int level, const KnownDocument* parent);
  long createAssemblyInstance(CATIProduct* parentProduct, CATIProduct* child, VekComponent* parentComponent,
                              CATUnicodeString& componentPath, int level,
                              RQ3CAAVekAbsoluteOccurrence*& occurrence, unsigned char& secondaryPart,
                              const KnownDocument* known);

  // ---- The steps of createAssemblyInstance, on what it learns and makes of
  // one child. A step that ends the operation (trace.ended()) gives the
  // result createAssemblyInstance returns; the others give 0 or a result it keeps.
  struct InstanceBuild;
  // What the child is: a component, a foreign file, its document's names, its session document.
  long describeInstance(EMHOperation& trace, InstanceBuild& b, CATUnicodeString& componentPath);
  // A component child: its occurrence and shapes; always ends the operation.
  long createComponentInstance(EMHOperation& trace, InstanceBuild& b, CATUnicodeString& componentPath,
                               RQ3CAAVekAbsoluteOccurrence*& occurrence);
  // A document child: the conformity of a product and whether it is ignored.
  long checkDocumentInstance(EMHOperation& trace, InstanceBuild& b, int type, unsigned char& ignore);
  // The item of the child's document: the session document's, or made with the
  // document and file (createInstanceItem) or refreshed (refreshInstanceItem);
  // then the searches for the documents it links.
  long fillInstanceItem(EMHOperation& trace, InstanceBuild& b, int type, int level,
                        RQ3CAAVekAbsoluteOccurrence* occurrence);
  long createInstanceItem(EMHOperation& trace, InstanceBuild& b, int type, int level, bool dummy,
                          const CATUnicodeString& partNumber, CATListValCATUnicodeString& keys,
                          CATListValCATUnicodeString& values, unsigned char nowBroken,
                          RQ3CAAVekAbsoluteOccurrence* occurrence);
  long refreshInstanceItem(EMHOperation& trace, InstanceBuild& b, int level, bool refreshBroken,
                           const CATUnicodeString& partNumber, CATListValCATUnicodeString& keys,
                           CATListValCATUnicodeString& values, unsigned char nowBroken,
                           RQ3CAAVekAbsoluteOccurrence* occurrence);
  // ---- The steps of createNonAssemblyWorkSpace. A step that ends the
  // operation (trace.ended()) gives the result it returns; the others give 0.
  // The drawing and its sheets, in their order and in the tree's.
  long bindDrawingSheets(EMHOperation& trace, CATDocument* document, int& sheetCount,
                         CATUnicodeString& activeSheet);
  // The document, up to date, bound with its root product or as a catalog.
  long bindActiveDocument(EMHOperation& trace, CATDocument* document, int type);
  // The searches for the documents linked to a document of the type.
  long searchLinkedDocumentsOfKind(EMHOperation& trace, int type, bool saveLinks,
                                   const CATUnicodeString& fullPath,
                                   const CATListValCATUnicodeString& catalogPath);

  // ---- The steps of structurePreAnalysis for one child
  // What the pre-analysis of a parent found of a child, which the child's own
  // pre-analysis takes where nothing is journalled instead of asking again.
  struct PreAnalysedChild;
  // The child's instance description (and the instance it is read from),
  // read once for its steps where nothing is journalled.
  class ChildDescription;
  long createAbsoluteOccurrence(VekComponent* parentComponent, CATIProduct* child, int index,
                                RQ3CAACache* cache, const CATUnicodeString& shortFileName,
                                const CATUnicodeString& fullFileName, unsigned char foreignFile,
                                unsigned char ignoreNode, const CATUnicodeString& componentPath, int level,
                                RQ3CAAVekDocument* sessionDocument, RQ3CAAVekAbsoluteOccurrence*& occurrence,
                                ChildDescription* described);
  long structurePreAnalysis(CATIProduct* product, unsigned char& modifiedBelow,
                            const PreAnalysedChild* known);
  // A child loaded from the PDM for consultation, life cycle or as a cgr
  // only: put in the list of refused documents (11206). ownFile: the load
  // type read was that of the child's own file.
  // notComponent: the child is known to have a document of its own, so it is no cgr component.
  bool refusesLoadOf(CATIProduct* child, const CATUnicodeString& childFullName, CATDocument* childDocument,
                     bool notComponent, bool& ownFile);
  // An export as reference, an ignore node or a context node: not analysed.
  bool isPassedOverInPreAnalysis(CATIProduct* child, const CATUnicodeString& childFullName,
                                 const CATUnicodeString& childShortName, ChildDescription& description);
  long detectSecondaryPart(CATIProduct* product, CATUnicodeString fullFileName, ChildDescription& description,
                           unsigned char& secondaryPart);
  // The product's shape representations analysed (preAnalysisForShapeRepresentation):
  // changed and broken set when they are; false when one is refused, the process stopped.
  // productFullName: the product's own file name as the caller found it (null: asked here).
  bool analyseShapes(const EMHOperation& trace, CATIProduct* product, CATIProduct* parent,
                     const CATUnicodeString& documentName, bool& changed, bool& broken,
                     const CATUnicodeString* productFullName);
  long preAnalysisForShapeRepresentation(CATIProduct* product, CATIProduct* parent, unsigned char& changed,
                                         unsigned char& broken, const CATUnicodeString* productFullName);
  // The mask of an unchanged open product kept with the session (the icons of CATIA).
  void recordMask(const EMHOperation& trace, CATIProduct* product);

  // ---- The steps of createStructure for one child
  // The child is passed over: not a product of a supported feature type, no
  // file name, a context node of a synchronisation, or the reference product
  // (then recorded for its parent). Its file names otherwise.
  bool isChildLeftOut(EMHOperation& trace, CATIProduct* child, CATISpecObject* feature,
                      const CATUnicodeString& instanceName, const CATUnicodeString& parentShortName,
                      const CATUnicodeString& reference, CATDocument*& childDocument,
                      CATUnicodeString& childFullName, CATUnicodeString& childShortName);
  // Whether the walk descends below the child's occurrence: 1 yes, 0 no, -1
  // the child is passed over (a check failed). switcherOff: the work-mode
  // switch was turned off for the descent, to be turned on after it.
  long descentOf(EMHOperation& trace, CATIProduct* child, RQ3CAAVekAbsoluteOccurrence* occurrence,
                 const CATUnicodeString& childShortName, unsigned char component, unsigned char broken,
                 bool withScenes, bool& switcherOff);
  // A secondary part: attached with its children to the parent's document,
  // the parent marked selected when the part is. E_FAIL when it cannot be.
  long markSecondaryPart(EMHOperation& trace, CATIProduct* child, VekComponent* parentComponent);
  // A new or modified occurrence under a parent that is neither has its parents
  // opened (unless broken or analysed); E_FAIL when they cannot be.
  long openParentsIfNeeded(EMHOperation& trace, RQ3CAAVekAbsoluteOccurrence* occurrence,
                           VekComponent* parentComponent, unsigned char broken);
  // The walk below the child (a component's children under the parent
  // component, with the component path); the work-mode switch back on after
  // it. E_FAIL when the walk stops failed, 1 when the process stopped, 0 to go on.
  long descendInto(EMHOperation& trace, CATIProduct* child, VekComponent* parentComponent,
                   RQ3CAAVekAbsoluteOccurrence* occurrence, CATUnicodeString& componentPath, int level,
                   unsigned char component, bool switcherOff, const KnownDocument* known);
  // A synchronisation of the active shapes: the occurrence's action (and for
  // a component with shapes, its parent's "MAJ") by what it shows.
  void markActiveShapeAction(RQ3CAAVekAbsoluteOccurrence* occurrence, VekComponent* parentComponent,
                             const CATUnicodeString& childFullName, unsigned char component);
  // The occurrence under the item, and its relative occurrence under the parent's item.
  long linkRelativeOccurrence(EMHOperation& trace, InstanceBuild& b, RQ3CAAVekItem* parentItem,
                              RQ3CAAVekAbsoluteOccurrence* occurrence);
  // What the builders made that nothing else owns goes with the work space.
  void keepUnowned(VekComponent* component);

  // ---- The non-assembly builds and secondary parts: registering what they made
  // In the session; what the session does not take (it keeps another of that
  // UID) stays the work space's.
  void registerMade(RQ3CAAVekItem* item);
  void registerMade(RQ3CAAVekDocument* document);
  void registerMade(RQ3CAAVekFile* file);
  // A new secondary-part document of the parent's document, filled and
  // registered. changed: 0 unchanged, 1 modified, 2 new in the side-file cache.
  long newSecondaryPartDocument(CATIProduct* child, CATDocument* childDocument,
                                CATUnicodeString& fullFileName, CATUnicodeString directory,
                                CATUnicodeString shortFileName, unsigned char imported,
                                RQ3CAAVekDocument* parentDocument, int level, RQ3CAAVekDocument*& secondary,
                                unsigned char& changed);

  // Whether an imported file's directory is a DLName folder the host knows.
  long SPImportManagement(CATUnicodeString directory, unsigned char& inDLName);
  // Whether the file is among the secondary-part documents; the first time,
  // the instances of that document are marked in their descriptions.
  unsigned char isASecondaryPart(CATUnicodeString fileName, CATIProduct* product);
  // A linked document's file is missing or a dummy part on disk; a network
  // or device location counts as missing (it is never looked at).
  unsigned char isFileOfLinkedDocMissing(const CATUnicodeString& fileName);
  // Whether linked documents are saved too: asked once per operation
  // (question 11111; yes in silent mode). 0 or a lookup's failure.
  long manageLinkedDocumentQuestion(unsigned char& saveLinked, unsigned char drawing);
  // Puts the host's work modes back (force), or delays it where the process
  // or a catalog-link search wants them kept.
  long restoreAllWorkMode(unsigned char force);
  // Records the documents the product of the work space or of one of its
  // occurrences is flattened into, and the missing ones of its side file.
  long searchForFlatteningLinks(VekComponent* component);
  // On import, the drawing's PDM identifier and revision from the session
  // where the side file gives none.
  long updateDrawingIDAndRevIDOnImport(CATListValCATUnicodeString& attributes);
  // The same for a design-table file, from the import's lists of design
  // tables; E_FAIL (2001) when the import gave none.
  long updateDesignTableIDAndRevIDOnImport(const CATUnicodeString& fileName,
                                           CATListValCATUnicodeString& attributes);

  // ---- The steps of searchForDesignTable. A step that ends the operation
  // (trace.ended()) gives the result it returns.
  // The component's names, document, source flag and modified flag.
  long readDesignTableComponent(EMHOperation& trace, rq3vek::DesignTableSearch& s);
  // The design tables it uses, as its side file or the host lists them.
  void readDesignTablesFromSideFile(rq3vek::DesignTableSearch& s);
  void readDesignTablesFromHost(rq3vek::DesignTableSearch& s);
  // Whether the running process manages them (a life cycle may ask the user).
  unsigned char designTablesManaged(const rq3vek::DesignTableSearch& s);
  // One design table: its document found or made, shown and linked; the
  // result of its last call, rc when it made none.
  long searchDesignTableUse(EMHOperation& trace, const rq3vek::DesignTableSearch& s,
                            const rq3vek::DesignTableUse& use, unsigned char catalogSequence, long rc);
  // A document the model holds already takes the component's configuration
  // unless the table's side file lists it.
  void reuseDesignTableDocument(RQ3CAAVekDocument* table, const rq3vek::DesignTableUse& use, bool tableData,
                                rq3vek::DesignTableConfigurations& lists);
  // The configurations the table's side file lists (its checksums too when asked).
  void readCachedConfigurations(const CATUnicodeString& file, rq3vek::DesignTableConfigurations& lists,
                                bool withChecksums);
  // The configurations of a new document: without side-file data, of a table
  // loaded unchanged, of a changed one. false when the checksums cannot be
  // computed: the table is passed over.
  bool configurationsOfNewDesignTable(const rq3vek::DesignTableSearch& s, const rq3vek::DesignTableUse& use,
                                      bool tableData, rq3vek::DesignTableConfigurations& lists);
  bool configurationsOfUnchangedTable(const rq3vek::DesignTableSearch& s, const rq3vek::DesignTableUse& use,
                                      rq3vek::DesignTableConfigurations& lists);
  bool configurationsOfChangedTable(const rq3vek::DesignTableSearch& s, const rq3vek::DesignTableUse& use,
                                    rq3vek::DesignTableConfigurations& lists);
  // The new document of type 7 with its item and file, registered; the
  // result of createDefaultDocument.
  long createDesignTableDocument(EMHOperation& trace, const rq3vek::DesignTableUse& use, bool tableData,
                                 const rq3vek::DesignTableConfigurations& lists,
                                 unsigned char catalogSequence, RQ3CAAVekDocument*& table);
  // Visible as the sequences say, and linked from the component's document
  // when its configuration is among the lists.
  void showAndLinkDesignTable(const rq3vek::DesignTableSearch& s, const rq3vek::DesignTableUse& use,
                              RQ3CAAVekDocument* table, const rq3vek::DesignTableConfigurations& lists);
  // The documents the drawing's views and external links show (storage
  // names, each once) and the first one shown on the active sheet.
  long getMMLDrawingLink(CATListValCATUnicodeString& links, CATUnicodeString& activeSheetDocument);
  // ---- The steps of searchForDWGLinkedDoc. A step that ends the operation
  // (trace.ended()) gives the result it returns.
  // The side file's links the drawing no longer shows whose files are
  // missing join the links, told missing once.
  void addMissingRecordedLinks(rq3vek::DrawingLinkSearch& d, const CATListValCATUnicodeString& recorded,
                               bool keepOnly);
  // The linked-documents question where there is anything to ask; a yes
  // while a linked document is in a scene view is refused (E_FAIL).
  long askDrawingLinkQuestion(EMHOperation& trace, rq3vek::DrawingLinkSearch& d);
  // One linked document: its work space (workSpaceOfDrawingLink) joined to
  // the drawing, the drawing marked by its change, and the revision of the
  // active sheet's document (isOfActiveSheet) taken.
  void linkDrawingDocument(EMHOperation& trace, rq3vek::DrawingLinkSearch& d, const CATUnicodeString& link);
  RQ3CAAVekWorkSpace* workSpaceOfDrawingLink(EMHOperation& trace, const CATUnicodeString& link,
                                             unsigned char answer);
  bool isOfActiveSheet(rq3vek::DrawingLinkSearch& d, RQ3CAAVekItem* linkedItem);
  // The process and analysis searches.
  long searchPointedDocuments(const rq3vek::PointedKind& kind);
  // What a multi-model search needs of its component: 1 to go on, 0 when
  // there is nothing to search, a failure below 0.
  long readLinkedComponent(const EMHOperation& trace, VekComponent* component, bool skipDummy,
                           rq3vek::LinkedComponent& read);

  // ---- The steps of searchForMML. A step that ends the operation
  // (trace.ended()) gives the result it returns.
  // The links of the part's file and of the part as loaded (mergeLoadedLinks,
  // when the answer is yes and the file holds the link marker), the question
  // asked first.
  void readPartLinks(EMHOperation& trace, rq3vek::MultiModelSearch& m);
  void mergeLoadedLinks(rq3vek::MultiModelSearch& m);
  // The side file's links: one the part holds is there already, one an
  // import names by its file-path attribute takes the cached path
  // (matchesImportedLink), one whose file is missing is added.
  void mergeCachedLinks(EMHOperation& trace, rq3vek::MultiModelSearch& m);
  bool matchesImportedLink(EMHOperation& trace, rq3vek::MultiModelSearch& m, const CATUnicodeString& link);
  // Missing files told; linked parts modified in the host saved first
  // (saveLinkedPart, E_FAIL without catalog folder). 1 when one was saved.
  long checkLinkedFiles(EMHOperation& trace, rq3vek::MultiModelSearch& m);
  long saveLinkedPart(EMHOperation& trace, const rq3vek::MultiModelSearch& m, const CATUnicodeString& link);
  // The relations to the pointed documents the model holds
  // (linkPointedMultiModelDocument), the others recorded for createMissingMML;
  // the result of the last call.
  long linkMultiModelDocuments(EMHOperation& trace, const rq3vek::MultiModelSearch& m);
  long linkPointedMultiModelDocument(EMHOperation& trace, RQ3CAAVekDocument* pointing,
                                     RQ3CAAVekDocument* pointed, const CATUnicodeString& publication,
                                     long rc);
  void recordMultiModelNotTreated(const CATUnicodeString& pointingName, const CATUnicodeString& link,
                                  const CATUnicodeString& publication);
  // ---- The steps of createMissingMML for one pointed path: each
  // publication's relation made to the pointed document, found or made
  // (pointedMMLDocument: an empty work space when linked documents are not
  // saved, else the document opened and built). A step's false stops the
  // path; rc is the result of the last call.
  long linkMissingMML(EMHOperation& trace, RQ3CAAVekDocument* pointing, const CATUnicodeString& path,
                      const CATListValCATUnicodeString& publications, unsigned char answer, long rc);
  bool pointedMMLDocument(EMHOperation& trace, RQ3CAAVekDocument* pointing, const CATUnicodeString& path,
                          unsigned char answer, RQ3CAAVekDocument*& pointed, long& rc);
  bool emptyMissingMMLDocument(RQ3CAAVekDocument* pointing, const CATUnicodeString& path,
                               RQ3CAAVekDocument*& pointed, long& rc);
  bool openMissingMMLDocument(EMHOperation& trace, RQ3CAAVekDocument* pointing, const CATUnicodeString& path,
                              RQ3CAAVekDocument*& pointed, long& rc);

  // ENVManager::isManageBomOrder, kept over a structure build.
  bool manageBomOrder();
  // UTILFile::splitPathAndFileName, each full name's answer kept: the walks
  // split a document's name at each step that meets it, and the instances
  // take their documents in turn.
  HRESULT splitFullName(const CATUnicodeString& fullName, CATUnicodeString& directory,
                        CATUnicodeString& shortName);
  struct SplitName {
    CATUnicodeString directory, shortName;
    mutable int type = kTypeNotAsked;  // returnDocumentType of shortName, asked once
    static constexpr int kTypeNotAsked = -1000;
  };
  // returnDocumentType of a short name splitFullName gave last, kept with the split.
  int documentTypeOfShortName(const CATUnicodeString& shortName);
  std::unordered_map<CATUnicodeString, SplitName, TYPTextHash> _splits;
  // The last answer, asked again at once by the next step.
  const std::pair<const CATUnicodeString, SplitName>* _last_split = nullptr;
  // The answers by the address of a caller's text, which is held.
  using SplitAnswer = const std::pair<const CATUnicodeString, SplitName>*;
  UTILTextsByAddress<SplitAnswer> _split_texts;

  int32_t _instance_counter;
  // The BOM order setting while a structure is built, asked at its first
  // occurrence (nothing changes the configuration during a build): -1 not
  // asked yet, -2 no build under way (asked each time).
  int8_t _kept_bom_order = -2;
  CATIProduct* _p_active_product;
  CATDocument* _p_active_document;
  CATIDrawing* _p_active_drawing;
  RQ3CAACache* _p_cache_manager;
  RQ3CAAVekSession* _p_session;
  RQ3CAAToolsCommon* _p_tools;
  RQ3CAAToolsSwitchMgt* _p_switch_manager;
  ENVManager* _p_env_manager;
  TYPMapCATUnicodeStringPVoid* _p_reference_products;      // "MAP_REFERENCE_PRODUCT"
  TYPMapCATUnicodeStringPVoid* _p_reference_catiproducts;  // "MAP_REFERENCE_CATIPRODUCT"
  std::set<CATUnicodeString>* _p_modified_elements;        // short names, looked up for every instance
  TYPMapCATUnicodeStringPVoid* _p_mml_not_treated;         // "MAP_MML_NOT_TREATED"
  TYPVectorPCATISheet* _p_active_sheets;
  TYPMapCATUnicodeStringPVoid* _p_catiproducts;  // "MAP_CATIPRODUCT"
  // While a pre-analysis runs where nothing is journalled: the products of
  // that map found with their reference, not asked again (null otherwise).
  std::unordered_set<const CATIProduct*>* _p_sound_products = nullptr;
  TYPVectorCATUnicodeString* _p_secondary_part_documents;
  TYPVectorCATUnicodeString* _p_secondary_parts_handled;
  RQ3CAAToolsIgnoreNodes* _p_ignore_nodes_manager;
  TYPVectorCATUnicodeString* _p_foreign_shape_files;
  TYPVectorCATUnicodeString* _p_other_shape_files;
  TYPMapCATUnicodeStringPVoid* _p_mml_assy;  // "MAP_MML_ASSY"
  TYPVectorPCATISheet* _p_spec_tree_sheets;
  TYPMapCATUnicodeStringPVoid* _p_flattening_links;  // "FLATTENING_LINK_MAP"
  TYPVectorPVekComponent* _p_unowned;
};
