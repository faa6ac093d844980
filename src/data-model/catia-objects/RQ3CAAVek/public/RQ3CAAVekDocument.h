// One CATIA document (product, part, drawing, process, analysis, design table,
// catalog or foreign file) in the model of a save or a load. Besides the host
// document it is bound to (borrowed: not counted, dangling once the host
// closes the document), everything it knows lives in named properties and
// links of the model, which the description-file writer reads by name.
//
// Created with new by its creator (the item's default document, a secondary
// part, the session's entry points), filled once by setFrameWorkParameters,
// registered in the model session by its creator and destroyed by the
// session's release. It destroys with itself the forms it owns (its
// publications and document-attribute forms), its component occurrences, its
// bodies and its composites tree; its items, files and related documents are
// the session's.
//
//   RQ3CAAVekDocument* document = new RQ3CAAVekDocument;
//   CATUnicodeString path = storageName, newDirectory;
//   document->setFrameWorkParameters(0, path, catDocument, identity, attributes, 0, newDirectory);
//   session->addSessionDocument(document);
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "VekDocument.h"
#include "WinTypes.h"

class CATDocument;
class CATIProduct;
class RQ3CAAVekAbsoluteOccurrence;
class RQ3CAAVekFile;
class RQ3CAAVekForm;
class RQ3CAAVekGeoDatas;
class RQ3CAAVekItem;
class RQ3CAAVekSession;
class RQ3CAAVekStacking;
class TYPMapCATUnicodeStringPVoid;
class TYPVectorCATUnicodeString;
class TYPVectorPRQ3CAAVekAbsoluteOccurrence;
class TYPVectorPRQ3CAAVekDocument;
class TYPVectorPRQ3CAAVekFile;
class TYPVectorPRQ3CAAVekForm;
class TYPVectorPRQ3CAAVekGeoDatas;
class TYPVectorPRQ3CAAVekStacking;
class TYPVectorPVekComponent;
class TYPVectorPVekLink;
class VekForm;
class VekGeoDatas;
class VekStacking;

class RQ3CAAVekDocument : public VekDocument {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAVekDocument::"

  RQ3CAAVekDocument();
  ~RQ3CAAVekDocument();

  HRESULT setCATIADocument(CATDocument* document);
  HRESULT getCATIADocument(CATDocument*& document);

  // ---- Fill
  // Fills a new document from the host document and the side-file cache:
  // paths, host UUID, type, side-file dates, identity ("QOF_DatasetUid",
  // "QOF_DatasetLastVersion", "NamedRefUID" of identity), the mapping lists of
  // mapping (with "filename" and "PartNumber" forced), broken icon, design-table
  // status, dummy part. A modified part or drawing outside the staging and
  // catalog directories is first saved into the staging directory, after the
  // user agreed once per session; then fullPath comes back as its new storage
  // name and newDirectory as that directory. The first failing step's result;
  // a refused local save stops the process (stop flag) with E_FAIL.
  HRESULT setFrameWorkParameters(int level, CATUnicodeString& fullPath, CATDocument* document,
                                 const CATListValCATUnicodeString& identity,
                                 const CATListValCATUnicodeString& mapping, unsigned char brokenIcon,
                                 CATUnicodeString& newDirectory);
  // "catia_uuid" from the host document, else from the side file's
  // "<CatiaUUID>"; "0_0_0_0" when neither has one.
  HRESULT getDocUUID(CATDocument* document);

  // ---- Saving a modified document
  // Saves the document as <directory><its file name>; "PathName" becomes the
  // directory (no trailing separator) and, when the storage name changed,
  // "fullPathName" the new one and changed is set (never cleared). Refused
  // (E_FAIL) when another document of the model or of the host session already
  // has that storage name: that one is not replaced. 0 and nothing done when
  // the running process saves no documents.
  HRESULT saveAsModifiedDocumentInDir(CATDocument* document, const CATUnicodeString& directory,
                                      unsigned char& changed);
  // Saves the document in place when the running process saves documents.
  HRESULT saveModifiedDocument(CATDocument* document, RQ3CAAVekSession* session);

  // ---- Attribute mapping lists: flat name, value, name, value...
  HRESULT addMappingAttribute(CATUnicodeString name, CATUnicodeString value);
  HRESULT addCATIAMappingAttribute(CATUnicodeString name, CATUnicodeString value);
  HRESULT addOEMMappingAttribute(CATUnicodeString name, CATUnicodeString value, unsigned char replace);
  // The document's own lists, null when absent.
  HRESULT getMappingAttributes(TYPVectorCATUnicodeString*& attributes);
  HRESULT getAllOEMMappingAttributes(TYPVectorCATUnicodeString*& attributes);
  // The value of "<OEM prefix>_<name>" in the OEM list, empty when none. 0.
  HRESULT getOEMMappingAttribute(const CATUnicodeString& name, CATUnicodeString& value);

  // ---- Mask and action status
  // "Mask" := mask and "MaskModified" := true: always in the life-cycle
  // process, elsewhere only when the mask changes (a missing mask reads 0). 0.
  HRESULT updateMaskProperty(int mask);
  // "MAJ"; status 1 also switches the session's Save Manager on. 0.
  HRESULT setActionStatus(int status);

  // ---- Files (not registered here: the creator registers them)
  // A new file of the path (broken icon as given), the default file, with this
  // document as its parent. 0.
  HRESULT createDefaultFile(CATUnicodeString path, RQ3CAAVekFile*& file, unsigned char brokenIcon);
  // The default file is filed under the file-reference name of the document's
  // current type ("catpart", ..., "unknown").
  HRESULT setDefaultFile(RQ3CAAVekFile* file);
  // Null and E_FAIL when none is filed under that name.
  HRESULT getDefaultFile(RQ3CAAVekFile*& file);
  // A new design-table file under "catdesigntable" (no parent link). 0.
  HRESULT createDesignTableFile(CATUnicodeString path, RQ3CAAVekFile*& file);
  HRESULT addDesignTableFile(RQ3CAAVekFile* file);
  HRESULT addSheetFile(RQ3CAAVekFile* file);
  // New vectors (the caller deletes them, not the files), empty when none.
  HRESULT getDesignTableFiles(TYPVectorPRQ3CAAVekFile*& files);
  HRESULT getSheetFiles(TYPVectorPRQ3CAAVekFile*& files);

  // ---- Publication forms (owned by this document)
  // The publication of that name, created (marked
  // "VekFRM_PROPERTY_EXISTING_PUBLICATION") when the document has none. 0.
  HRESULT createPublicationForm(CATUnicodeString name, RQ3CAAVekForm*& form);
  // Null when there is none. 0.
  HRESULT getPublicationForm(const CATUnicodeString& name, RQ3CAAVekForm*& form);
  // Empties the vector, then every publication form in link order. 0.
  HRESULT getPublicationForms(TYPVectorPRQ3CAAVekForm& forms);
  // Files a form under its type; a publication or document-attribute form
  // belongs to the document from then on (one document each). 0.
  HRESULT addPublicationForm(VekForm* form);

  // ---- Plain accessors: one property each; getters 0 with the value
  HRESULT getFileName(CATUnicodeString& name);
  HRESULT setFileName(CATUnicodeString name);
  HRESULT getFullPathName(CATUnicodeString& path);
  HRESULT setFullPathName(CATUnicodeString path);
  HRESULT getPathName(CATUnicodeString& directory);
  HRESULT setPathName(CATUnicodeString directory);
  HRESULT getFileExtension(CATUnicodeString& extension);
  HRESULT setFileExtension(CATUnicodeString extension);
  HRESULT getDocumentUID(CATUnicodeString& uid);
  HRESULT setDocumentUID(CATUnicodeString uid);
  HRESULT getDocumentUUID(CATUnicodeString& uuid);
  HRESULT setDocumentUUID(CATUnicodeString uuid);
  HRESULT getDocumentVersion(CATUnicodeString& version);
  HRESULT setDocumentVersion(CATUnicodeString version);
  HRESULT getNamedRefUID(CATUnicodeString& uid);
  HRESULT setNamedRefUID(CATUnicodeString uid);
  HRESULT getLastModifiedDate(CATUnicodeString& date);
  HRESULT setLastModifiedDate(CATUnicodeString date);
  HRESULT setBVRDate(CATUnicodeString date);
  HRESULT getOriginalDocumentName(CATUnicodeString& name);
  HRESULT setOriginalDocumentName(CATUnicodeString name);
  HRESULT getAuxiliaryType(CATUnicodeString& type);
  HRESULT setAuxiliaryType(CATUnicodeString type);
  CATUnicodeString getDWActiveSheet();
  HRESULT setDWActiveSheet(CATUnicodeString sheet);
  // The design-table values of a document whose "DocumentType" is -1; E_FAIL
  // and nothing read or written on any other (the old name reads always).
  HRESULT getDesignTableName(CATUnicodeString& name);
  HRESULT setDesignTableName(CATUnicodeString name);
  HRESULT getOldDesignTableFileName(CATUnicodeString& name);
  HRESULT setOldDesignTableFileName(CATUnicodeString name);
  HRESULT getDesignTableIndice(int*& index);  // written through the pointer
  HRESULT setDesignTableIndice(int index);

  // Mass properties, stored exactly as given.
  HRESULT getGeoMass(CATUnicodeString& value);
  HRESULT setGeoMass(CATUnicodeString value);
  HRESULT getGeoVolume(CATUnicodeString& value);
  HRESULT setGeoVolume(CATUnicodeString value);
  HRESULT getGeoDensity(CATUnicodeString& value);
  HRESULT setGeoDensity(CATUnicodeString value);
  HRESULT getGeoWetArea(CATUnicodeString& value);
  HRESULT setGeoWetArea(CATUnicodeString value);
  HRESULT getGeoMaterial(CATUnicodeString& value);
  HRESULT setGeoMaterial(CATUnicodeString value);
  HRESULT getCenterX(CATUnicodeString& value);
  HRESULT setCenterX(CATUnicodeString value);
  HRESULT getCenterY(CATUnicodeString& value);
  HRESULT setCenterY(CATUnicodeString value);
  HRESULT getCenterZ(CATUnicodeString& value);
  HRESULT setCenterZ(CATUnicodeString value);
  HRESULT getGeoInertiaXX(CATUnicodeString& value);
  HRESULT setGeoInertiaXX(CATUnicodeString value);
  HRESULT getGeoInertiaXY(CATUnicodeString& value);
  HRESULT setGeoInertiaXY(CATUnicodeString value);
  HRESULT getGeoInertiaYY(CATUnicodeString& value);
  HRESULT setGeoInertiaYY(CATUnicodeString value);
  HRESULT getGeoInertiaZX(CATUnicodeString& value);
  HRESULT setGeoInertiaZX(CATUnicodeString value);
  HRESULT getGeoInertiaZY(CATUnicodeString& value);
  HRESULT setGeoInertiaZY(CATUnicodeString value);
  HRESULT getGeoInertiaZZ(CATUnicodeString& value);
  HRESULT setGeoInertiaZZ(CATUnicodeString value);

  HRESULT getDocumentStructureLevel(int* level);
  HRESULT setDocumentStructureLevel(int level);
  HRESULT getUpdateStatus(int& status);
  HRESULT setUpdateStatus(int status);
  HRESULT getSynchronizeFlag(int& flag);

  HRESULT isABrokenIcon(unsigned char& broken);
  HRESULT setAsBrokenIcon(unsigned char broken);
  HRESULT isACacheDocument(unsigned char& cached);
  HRESULT setAsCacheDocument(unsigned char cached);
  bool isADummyPart();
  HRESULT setAsDummyPart();
  HRESULT getAsSaved(unsigned char& saved);
  HRESULT setAsSaved(unsigned char saved);
  HRESULT getAsStandBy(unsigned char& standBy);
  HRESULT setAsStandBy(unsigned char standBy);
  HRESULT getDesignTableVisibility(unsigned char& visible);
  HRESULT setDesignTableVisibility(unsigned char visible);
  bool isDrawingWithSameSheetNames();
  HRESULT setDrawingWithSameSheetNames();
  HRESULT getHasGeoDatas(unsigned char& has);
  HRESULT setHasGeoDatas(unsigned char has);
  bool isPointedDocOfActiveSheet();
  HRESULT setPointedDocOfActiveSheet(unsigned char pointed);

  // Name/value lists written by others; the document's own, null when absent.
  HRESULT getListOfUnlinkedDocument(TYPVectorCATUnicodeString*& list);
  HRESULT getListOfUnresolvedDocument(TYPVectorCATUnicodeString*& list);
  // Text arrays, appended to; the document's own, null when absent.
  HRESULT addSceneName(CATUnicodeString name);
  HRESULT getScenesNames(TYPVectorCATUnicodeString*& names);
  // At least one scene name.
  bool hasScene();
  HRESULT addSheetName(CATUnicodeString name);
  HRESULT getSheetsNames(TYPVectorCATUnicodeString*& names);
  // A copy replaces the stored list; the getter gives the document's own, or null.
  void setGeoDescDataList(CATListValCATUnicodeString lines);
  CATListValCATUnicodeString* getGeoDescDataList();

  // ---- Bodies (geometry data of the part's bodies), the document's own
  // A new body of that name, linked under its name (handed out also when a
  // second one of a name is not linked; it stays the document's).
  HRESULT createBody(CATUnicodeString name, RQ3CAAVekGeoDatas*& body);
  // Links a body under its UID; it belongs to the document from then on. 0.
  HRESULT addBody(VekGeoDatas* body);
  // Empties the vector, then every CATIA-side body in link order. 0.
  HRESULT getAllBodys(TYPVectorPRQ3CAAVekGeoDatas& bodies);

  // ---- Composites tree, the document's own
  // A new stacking of that name (handed out also when not linked). 0.
  HRESULT createStacking(CATUnicodeString name, RQ3CAAVekStacking*& stacking);
  // Links a stacking; it belongs to the document from then on. 0.
  HRESULT addStacking(VekStacking* stacking);
  // Empties the vector, then every CATIA-side stacking in link order. 0.
  HRESULT getAllStackings(TYPVectorPRQ3CAAVekStacking& stackings);
  // The own link map of the stackings, or null.
  TYPMapCATUnicodeStringPVoid* getLinkedStackings();

  // ---- Relations with this document as primary (a link is reused for the
  // same secondary). The readers give a new vector of the links of that
  // relation whose secondary is an item, a document or a form (a secondary
  // repeated is given once), or null when the document has no such link.
  HRESULT addDrawingItem(RQ3CAAVekItem* item);
  HRESULT addProcessItem(RQ3CAAVekItem* item);
  HRESULT addAnalysisItem(RQ3CAAVekItem* item);
  HRESULT addFlatteningItem(RQ3CAAVekItem* item);
  HRESULT addCatalogItem(RQ3CAAVekItem* item);
  HRESULT addMMLItem(RQ3CAAVekItem* item);
  HRESULT addMMLAssyItem(RQ3CAAVekItem* item);
  HRESULT addMMLDocument(RQ3CAAVekDocument* document);
  HRESULT addMMLAssyDocument(RQ3CAAVekDocument* document);
  HRESULT addAuxiliaryDocument(RQ3CAAVekDocument* document);
  HRESULT addExternalFileDocument(VekDocument* document);
  HRESULT addMMLForm(RQ3CAAVekForm* form);
  HRESULT addMMLAssyForm(RQ3CAAVekForm* form);
  HRESULT getDrawingItems(TYPVectorPVekLink*& links);
  HRESULT getProcessItems(TYPVectorPVekLink*& links);
  HRESULT getAnalysisItems(TYPVectorPVekLink*& links);
  HRESULT getFlatteningItems(TYPVectorPVekLink*& links);
  HRESULT getCatalogItems(TYPVectorPVekLink*& links);
  HRESULT getMMLItems(TYPVectorPVekLink*& links);
  HRESULT getMMLAssyItems(TYPVectorPVekLink*& links);
  HRESULT getMMLDocuments(TYPVectorPVekLink*& links);
  HRESULT getMMLAssyDocuments(TYPVectorPVekLink*& links);
  HRESULT getAuxiliaryDocuments(TYPVectorPVekLink*& links);
  HRESULT getExternalFileDocuments(TYPVectorPVekLink*& links);
  HRESULT getMMLForms(TYPVectorPVekLink*& links);
  HRESULT getMMLAssyForms(TYPVectorPVekLink*& links);
  // The item links of the relation a word names ("DWGLink", "AnalysisLink",
  // "MFGLink", "EHFLink"); any other word leaves links as it was. 0.
  HRESULT getPointedItems(const CATUnicodeString& word, TYPVectorPVekLink*& links);

  // ---- Design tables
  // Files the design table under "catdesigntable", numbers it (whatever its
  // type: one past the highest number among the document's other tables; a
  // table numbered already keeps its number) and creates its file; reports
  // failures and always returns 0.
  HRESULT addDesignTableDocument(RQ3CAAVekDocument* designTable);
  // A new vector of the CATIA-side design-table documents, in link order. 0.
  HRESULT getDesignTableDocuments(TYPVectorPRQ3CAAVekDocument*& documents);

  // ---- Secondary parts
  // A new empty document related as a secondary part (the caller fills and
  // registers it). 0.
  HRESULT addSecondaryPart(RQ3CAAVekDocument*& secondary);
  // Sets the masks of the secondary parts among the children of parent (and
  // below components and secondary products): their own mask with the
  // parent's not-configured bit, when they changed or force is set; then
  // every secondary part reads not modified. E_FAIL for a null parent.
  HRESULT applyMaskForSecondaries(CATIProduct* parent, int parentMaskBits, unsigned char force);

  // ---- Shape representations
  // A new base document (the caller registers it) related with a new link.
  HRESULT addAlternateShape(CATUnicodeString shapeRepName, CATUnicodeString uid, VekDocument*& shapeDocument);
  HRESULT linkAlternateShape(CATUnicodeString shapeRepName, VekDocument* shapeDocument);
  // Links where this document is the representation, of a document / of a
  // component occurrence (new vectors, or null).
  HRESULT getAlternateShapeRepresentationPointedLinks(TYPVectorPVekLink*& links);
  HRESULT getComponentShapeRepresentationPointedLinks(TYPVectorPVekLink*& links);
  // An alternate representation modified and known to the PDM. 0.
  HRESULT hasAlternateShapeRepresentationToSave(unsigned char& result);

  // ---- Component occurrences and the default item
  // The document destroys the component occurrences filed with it.
  HRESULT addCATIAComponent(RQ3CAAVekAbsoluteOccurrence* occurrence);
  // A new vector of the component occurrences in link order. 0.
  HRESULT getCATIAComponents(TYPVectorPRQ3CAAVekAbsoluteOccurrence*& occurrences);
  HRESULT setDefaultItem(RQ3CAAVekItem* item);
  // Null and E_FAIL without one.
  HRESULT getDefaultItem(RQ3CAAVekItem*& item);
  // Not a broken icon, and a default item.
  bool isPrimaryDocument();

  // ---- Catalog tests and the pointing document
  bool isCatalogComp();
  bool isCompCatalogSpecific();
  // The primary of the first relation that has this document as secondary,
  // as a document (an occurrence's or work space's document for those); null.
  RQ3CAAVekDocument* getOneGRMPrimaryDocument();

  // ---- Debug dump: style 0 text, style 1 XML-like lines, then the dumps of
  // its forms and component occurrences.
  CATUnicodeString print(int style);
  CATUnicodeString printForms(int style);
  CATUnicodeString printCATIAComponents(int style);

 private:
  HRESULT getDatFileVersion(CATUnicodeString& version);
  HRESULT setDatFileVersion(CATUnicodeString version);
  HRESULT addFile(CATUnicodeString linkName, RQ3CAAVekFile* file);
  // Always a new vector, empty when nothing is filed under the name. 0.
  HRESULT getFiles(CATUnicodeString linkName, TYPVectorPRQ3CAAVekFile*& files);
  // Step 8 of the fill: the local save into the staging directory.
  HRESULT saveLocally(CATDocument* document, CATUnicodeString& fullPath, CATUnicodeString& newDirectory);
  HRESULT applyMaskForSecondariesUnderComponent(CATIProduct* product, TYPVectorPVekLink* links,
                                                int parentMaskBits, unsigned char force);
  HRESULT getSPMaskProperties(TYPVectorPVekLink* links, CATUnicodeString file, int* mask,
                              unsigned char& maskModified);
  // The mask walk over the children of one product.
  HRESULT applyMaskToChildren(CATIProduct* product, TYPVectorPVekLink* links, int parentMaskBits,
                              unsigned char force, const CATUnicodeString& context);
  // A body, stacking or design-table file this document made but could not
  // file stays its own.
  void keepUnfiled(VekComponent* made, VekComponent* filed);

  CATDocument* _p_catia_document;
  TYPVectorPVekComponent* _p_unfiled;
};
