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

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "VekWorkSpace.h"
#include "WinTypes.h"

class CATDocument;
class CATIDrawing;
class CATIProduct;
class ENVManager;
class RQ3CAACache;
class RQ3CAAToolsCommon;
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
  long addCATIProduct(CATUnicodeString fileName, CATIProduct* product);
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
                                RQ3CAACache* cache, CATUnicodeString shortFileName,
                                CATUnicodeString fullFileName, unsigned char foreignFile,
                                unsigned char ignoreNode, CATUnicodeString componentPath, int level,
                                RQ3CAAVekDocument* sessionDocument, RQ3CAAVekAbsoluteOccurrence*& occurrence);
  // The occurrence of a CATIA component; null on failure.
  long createAbsoluteComponent(VekComponent* parentComponent, CATIProduct* child,
                               CATUnicodeString componentPath, CATUnicodeString componentName, int index,
                               RQ3CAAVekAbsoluteOccurrence*& occurrence);
  // The side-file attributes and the attributes read from CATIA of a
  // document, by document type (flat name/value lists, appended to).
  long manageProperties(CATDocument* document, CATIProduct* product, CATUnicodeString fileName, int type,
                        CATListValCATUnicodeString& pdmAttributes,
                        CATListValCATUnicodeString& catiaAttributes);
  // Whether the product's default representation is one of the shape files
  // the pre-analysis found to be foreign files (shapePath: that file).
  long isAForeignFile(CATIProduct* product, unsigned char& isForeign, CATUnicodeString& shapePath);
  // Sets every pair of that name (with overwrite) or appends it; 0.
  long replacePropertyValue(CATListValCATUnicodeString& list, const CATUnicodeString& name,
                            const CATUnicodeString& value, unsigned char overwrite);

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

  // ---- Debug dump: style 0 text, style 1 XML-like lines, then the occurrences
  CATUnicodeString print(int style);
  CATUnicodeString printAbsOcc(int style);

 protected:
  // Appends each entry to "CorSkipped"; 0.
  long setSkippedOccList(CATListValCATUnicodeString list);

 private:
  RQ3CAAVekWorkSpace(const RQ3CAAVekWorkSpace&) = delete;
  RQ3CAAVekWorkSpace& operator=(const RQ3CAAVekWorkSpace&) = delete;

  long initClassVariables();
  long setSpecTreeSheets(TYPVectorPCATISheet* sheets);
  long manageStateDetailsProperties(CATDocument* document, CATIProduct* product, CATUnicodeString fileName,
                                    int type, CATListValCATUnicodeString& pdmAttributes,
                                    CATListValCATUnicodeString& catiaAttributes);
  // What the builders made that nothing else owns goes with the work space.
  void keepUnowned(VekComponent* component);

  int32_t _instance_counter;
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
  TYPVectorCATUnicodeString* _p_modified_elements;
  TYPMapCATUnicodeStringPVoid* _p_mml_not_treated;  // "MAP_MML_NOT_TREATED"
  TYPVectorPCATISheet* _p_active_sheets;
  TYPMapCATUnicodeStringPVoid* _p_catiproducts;  // "MAP_CATIPRODUCT"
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
