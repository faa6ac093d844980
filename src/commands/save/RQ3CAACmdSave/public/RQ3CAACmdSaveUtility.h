// The save utility: one object for one save, carrying what the save does to
// CATIA's documents and to the model while the save worker runs its phases.
// Made by the first getInstance of a save, of the variant the configuration
// selects at that moment; every later getInstance of the save gives the same
// object; kill destroys it when the operation releases its model session:
//
//   RQ3CAACmdSaveUtility* utility = RQ3CAACmdSaveUtility::getInstance();
//   utility->verifySelection(selectionUsed, level);
//   ...
//   utility->removeMasksForWorkspaces(workspaces);  // before the documents are written
//   utility->removeAllDocumentsInSession();   // the documents the save opened
//   RQ3CAACmdSaveUtility::kill();
//
// At its creation it notes the documents of the CATIA session, so that the
// clean-up at the end closes only what the save opened itself. It holds the
// model session and the session's managers borrowed; it owns its tools object
// and the document-properties singleton (destroyed with it). Failures are
// reported with 4101 (null argument), 4102 (missing object) and 4103 (failed
// call). Host user-interface thread only.
#pragma once

#include <cstdio>
#include <utility>
#include <vector>

#include "CATBaseUnknown.h"
#include "CATIProduct.h"
#include "CATISamAnalysisModelFactory.h"
#include "CATISamDocumentManager.h"
#include "CATListOfCATDocument.h"
#include "CATListOfCATUnicodeString.h"
#include "CATPrintForm.h"
#include "CATPrintImage.h"
#include "CATPrinter.h"
#include "CATString.h"
#include "CATUnicodeString.h"
#include "EnumDocumentType.h"
#include "WinTypes.h"

class CATDocument;
class CATFrmLayout;
class CATICatalogChapter;
class CATIDesignTable;
class CATIDrawing;
class CATIProduct;
class CATISheet;
class CATListPtrCATFrmWindow;
class CATListPtrRQ3CAACATIxPDMItem;
class CATListValCATUnicodeString;
class EMHOperation;
class ENVManager;
class RQ3CAACache;
class RQ3CAAToolsCADDOCProperties;
class RQ3CAAToolsCommon;
class RQ3CAAToolsSwitchMgt;
class RQ3CAAVekAbsoluteOccurrence;
class RQ3CAAVekDocument;
class RQ3CAAVekGeoDatas;
class RQ3CAAVekItem;
class RQ3CAAVekPliesGroup;
class RQ3CAAVekPly;
class RQ3CAAVekRelativeOccurrence;
class RQ3CAAVekSession;
class RQ3CAAVekWorkSpace;
class TYPMapCATUnicodeStringPVoid;
class TYPVectorCATUnicodeString;
class TYPVectorInt;
class TYPVectorPCATISheet;
class TYPVectorPRQ3CAAVekDocument;
class TYPVectorPRQ3CAAVekWorkSpace;
class TYPVectorPVekLink;
class UTILExchangeFile;
class VekComponent;
class VekDocument;

// The depth of analysis of a selected product: 1 the first level, other values all levels.
typedef int EnumAnalysisLevel;

class RQ3CAACmdSaveUtility {
 public:
  static const CATUnicodeString _CteCLASS_NAME;             // "RQ3CAACmdSaveUtility::"
  static const CATUnicodeString _CteFILE_DOC_ENV;           // "File"
  static const CATUnicodeString _CtePAGEJOINER_EXE;         // "PageJoiner.exe"
  static const CATUnicodeString _CteELEC_PARAMETER_PREFIX;  // "CATIAElec_"

  // The save's object, made on the first call (PX1 variant when the
  // configuration says so, else the default one); null when it cannot be made.
  static RQ3CAACmdSaveUtility* getInstance();
  // Destroys the object when there is one; always 0.
  static HRESULT kill();

  RQ3CAACmdSaveUtility(const RQ3CAACmdSaveUtility& other) = default;
  RQ3CAACmdSaveUtility& operator=(const RQ3CAACmdSaveUtility& other) = default;
  virtual ~RQ3CAACmdSaveUtility();

  // ---- Written by the variants ----
  virtual HRESULT saveSecondaryParts(RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document) = 0;
  virtual HRESULT saveAnalysisFiles(RQ3CAAVekWorkSpace* analysisWorkspace) = 0;
  virtual HRESULT saveCATIAFilesInWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces) = 0;
  // Whether the variant can write the documents on this installation. A
  // refusal is reported and queued in the save's list of documents not saved
  // (11216): saveCATIAFiles then writes nothing and phase 3 ends before the
  // check-in.
  virtual HRESULT checkDocumentWriter() { return S_OK; }

  // ---- The selection check ----
  // Whether the command may go on with what the user selected, and how deep
  // a selected assembly is analysed; both outputs start at 0. A refusal shows
  // its message and answers E_FAIL.
  HRESULT verifySelection(unsigned char& selectionUsed, EnumAnalysisLevel& level);
  // The CATIA document of a model document: mode 1 where the save writes it
  // (staging path), mode 0 where it was loaded from; a part not in session is
  // opened (opened set). The result of the last call.
  HRESULT getDocumentFromMode(unsigned char mode, RQ3CAAVekDocument* document, CATDocument*& catiaDocument,
                              unsigned char& opened);
  // Queues the catalog staging conflicts of every item; always 0.
  HRESULT checkCatalogStagingConflict();
  // Decides whether every drawing of the session is saved too.
  void manageToSaveAllDrawingsInSession();
  // A window of the current layout shows a document of one of the names (it
  // is made current for a moment, then the former current window again).
  bool isWindowOpenedForDocument(CATUnicodeString fileName, CATUnicodeString oldFileName);

  // ==== Links and caches of a save: "multilink_desc", the multi-model
  // assembly links, the CGR cache files and "cache_desc", the publications
  // and the link tests of the save passes. Results are 0 or negative unless
  // said otherwise; failures are reported under "RQ3CAACmdSaveUtility::
  // <operation>" (4101 null argument, 4102 missing object, 4103 failed call,
  // 4105 a side file not written) and none of them stops the save by itself.

  // The side files of the temporary folder that this save could not put in
  // place whole (their file names, in the order tried): phase 3 does not ask
  // for the check-in without them.
  const CATListValCATUnicodeString& sideFilesNotWritten() const { return _side_files_not_written; }

  // ---- "multilink_desc" (phase 3): "%T", "%N", then the link records of the
  // visible work spaces, the lowest "WorkspaceIndex" first. E_FAIL when the
  // file cannot be written whole (an earlier one is removed then) or the work
  // spaces cannot be had.
  HRESULT createMultiLinkDesc();

  // ---- Multi-model assembly links (phase 2): the links a saved part's file
  // holds become relations, publication forms and link UUIDs of the model.
  // The status of the last step; E_FAIL for a null list.
  HRESULT manageMMLAssy(TYPVectorPRQ3CAAVekWorkSpace* workspaces);

  // ---- CGR cache files (end of phase 3's saving) and "cache_desc"
  // Finds, makes or only dates the visualisation file of every saved part and
  // shape representation ("CacheFileName", "ModifiedDate"); the last step's result.
  HRESULT manageCacheFiles();
  // Three lines per dated document or representation link; E_FAIL when the
  // file cannot be written whole.
  HRESULT createCacheDesc();

  // ---- Publications (phase 2) and the tests of the save passes
  // The publications of the parts and products of the work spaces become
  // forms of their documents; E_FAIL for a null list or a work space without
  // documents.
  HRESULT getPublicationsForWorkspaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  // Each sets the flag when its query succeeds: the document has a link of
  // that relation (hasFlatteningLinks of a null document: false and 0).
  HRESULT hasDWGLinks(RQ3CAAVekDocument* document, unsigned char& has);
  HRESULT hasMFGLinks(RQ3CAAVekDocument* document, unsigned char& has);
  HRESULT hasAnalysisLinks(RQ3CAAVekDocument* document, unsigned char& has);
  HRESULT hasFlatteningLinks(RQ3CAAVekDocument* document, unsigned char& has);
  HRESULT hasMMLLinks(RQ3CAAVekDocument* document, unsigned char& has);
  HRESULT hasMMLAssyLinks(RQ3CAAVekDocument* document, unsigned char& has);
  HRESULT hasDesignTableLinks(RQ3CAAVekDocument* document, unsigned char& has);
  HRESULT isDocumentPointedByMMLAssyLink(RQ3CAAVekDocument* document, unsigned char& pointed);
  // The default document of an item the document reaches through such links
  // is not saved yet.
  HRESULT hasUnsavedMMLLinks(RQ3CAAVekDocument* document, unsigned char& has);
  HRESULT hasUnsavedMMLAssyLinks(RQ3CAAVekDocument* document, unsigned char& has);
  // Resave marks once the document was saved: the drawings that show it / the
  // multi-model documents of a later work space that use it are marked not
  // saved; true when one was.
  bool setAlreadySavedPointingDWGLinkToResave(RQ3CAAVekDocument* document);
  bool setAlreadySavedPointingMMLLinkToResave(RQ3CAAVekDocument* document, RQ3CAAVekWorkSpace* workspace);
  // Switches the documents that use the document through multi-model links to
  // design mode and appends their file names; E_FAIL without default item.
  HRESULT openInSessionPointingDocuments(RQ3CAAVekDocument* document, CATListValCATUnicodeString& fileNames);
  // Makes the windows of the assemblies the drawing shows current in turn
  // (the last stays); E_FAIL when the drawing shows no item.
  HRESULT activateLinkedAssembliesForDrawing(RQ3CAAVekDocument* drawing, CATFrmLayout* layout,
                                             CATListPtrCATFrmWindow* windows, int windowCount,
                                             unsigned char& found);
  // Closes the editors of the assemblies the drawing shows that the save
  // opened for a drawing ("DocWindowWasOpen" false); an assembly it did not
  // open, or that no window shows any more, is left as it is.
  HRESULT closeDrawingLinkedAssembly(RQ3CAAVekDocument* drawing);

 protected:
  // ---- "multilink_desc": the records of one work space, and one link record.
  // documents: what the caller already has of the work space, so that its
  // writers share one walk of it (null: read anew): its documents that point
  // through the kind (getPointingDocs) for writeLink, its CATIA documents
  // (getCATIAWorkSpaceDocuments) for writePublicationLink, its documents to
  // save (getModifiedCATIADocuments) for the three others, with their default
  // items in that order when the caller read them.
  HRESULT writeExistingLinkedDocLink(RQ3CAAVekWorkSpace* workspace, FILE* file,
                                     const TYPVectorPRQ3CAAVekDocument* documents = nullptr,
                                     const std::vector<RQ3CAAVekItem*>* items = nullptr);
  HRESULT writeLink(RQ3CAAVekWorkSpace* workspace, FILE* file, CATUnicodeString kind,
                    const TYPVectorPRQ3CAAVekDocument* documents = nullptr);
  HRESULT writePublicationLink(RQ3CAAVekWorkSpace* workspace, FILE* file,
                               const TYPVectorPRQ3CAAVekDocument* documents = nullptr);
  HRESULT writeMissingLinkedDocLink(RQ3CAAVekWorkSpace* workspace, FILE* file,
                                    const TYPVectorPRQ3CAAVekDocument* documents = nullptr,
                                    const std::vector<RQ3CAAVekItem*>* items = nullptr);
  HRESULT writeUnresolvedLinkedDocLink(RQ3CAAVekWorkSpace* workspace, FILE* file,
                                       const TYPVectorPRQ3CAAVekDocument* documents = nullptr,
                                       const std::vector<RQ3CAAVekItem*>* items = nullptr);
  // solidNames and uuids: several values separated by line feeds. Always 0.
  HRESULT writeSingleMultiLink(FILE* file, RQ3CAAVekDocument* pointingDocument, RQ3CAAVekItem* pointingItem,
                               RQ3CAAVekItem* pointedItem, RQ3CAAVekDocument* pointedDocument,
                               CATUnicodeString publication, CATUnicodeString solidNames,
                               CATUnicodeString uuids, CATUnicodeString kind);

  // ---- Multi-model assembly links, one link type each
  // stop: handle no further link of this part; context: the context document
  // of the model, null when it is not in the save.
  HRESULT manageMMLAssyContext(CATUnicodeString linkedFile, RQ3CAAVekDocument* pointing,
                               RQ3CAAVekWorkSpace* workspace, unsigned char& stop,
                               RQ3CAAVekDocument*& context);
  HRESULT manageMMLAssyImportNotPub(CATUnicodeString linkedFile, RQ3CAAVekDocument* pointing,
                                    RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument*& pointed);
  HRESULT manageMMLAssyRef(CATUnicodeString contextFile, CATUnicodeString linkedFile,
                           CATUnicodeString pointingFileName, RQ3CAAVekDocument* pointing,
                           RQ3CAAVekWorkSpace* workspace, CATUnicodeString reference,
                           RQ3CAAVekDocument*& pointed);
  // The instance a reference's path reaches from the pointing part's
  // occurrences: its product (counted) and model component; solidName is
  // extended with the path from the context down to it.
  HRESULT manageMMLAssyRefOccurrences(CATUnicodeString contextFile, RQ3CAAVekWorkSpace* workspace,
                                      CATUnicodeString pointingFileName, CATUnicodeString instancePath,
                                      CATUnicodeString& solidName, CATIProduct*& product,
                                      VekComponent*& component);
  HRESULT createMMLAssyNoPubLink(RQ3CAAVekItem* pointedItem, RQ3CAAVekDocument* pointed,
                                 RQ3CAAVekDocument* pointing);
  HRESULT createMMLAssyWithPubLink(RQ3CAAVekWorkSpace* workspace, RQ3CAAVekItem* pointedItem,
                                   RQ3CAAVekDocument* pointed, RQ3CAAVekDocument* pointing,
                                   CATUnicodeString pointedFullFileName, CATUnicodeString pointingFileName,
                                   CATUnicodeString instancePath, CATUnicodeString solidName,
                                   CATUnicodeString referenceName);
  // Always 0.
  HRESULT rollUpParentInstancePath(CATIProduct* product, RQ3CAAVekAbsoluteOccurrence* occurrence,
                                   CATUnicodeString& path, RQ3CAAVekAbsoluteOccurrence*& context,
                                   unsigned char& contextIsWorkSpace, unsigned char& noSuchParent);
  HRESULT updateInstancePathUpToContext(RQ3CAAVekAbsoluteOccurrence* occurrence, CATUnicodeString contextFile,
                                        CATUnicodeString& path);
  // product: counted for the caller.
  HRESULT getProductTopDownTree(CATIProduct* root, VekComponent* component, CATUnicodeString path,
                                CATIProduct*& product, RQ3CAAVekAbsoluteOccurrence*& occurrence,
                                CATUnicodeString& builtPath, unsigned char& found);
  HRESULT searchAsAbsoluteInVek(VekComponent* component, CATUnicodeString name,
                                RQ3CAAVekAbsoluteOccurrence*& occurrence, CATIProduct*& product,
                                unsigned char& found);
  HRESULT searchAsComponentInVek(VekComponent* component, CATUnicodeString name, CATIProduct*& product,
                                 unsigned char& found);
  // child: counted for the caller.
  HRESULT searchInstanceInCATIA(CATIProduct* parent, CATUnicodeString name, CATIProduct*& child,
                                unsigned char& found, unsigned char& isComponent);

  // ---- CGR cache files: a part's or representation's visualisation file
  HRESULT retrieveCacheFileForPart(VekDocument* document, unsigned char cacheActive,
                                   unsigned char checkTimeStamp, unsigned char utc, CATUnicodeString cacheDir,
                                   CATUnicodeString stagingDir);
  HRESULT saveCacheFileForPart(VekDocument* document, unsigned char cacheActive, unsigned char checkTimeStamp,
                               unsigned char utc, CATUnicodeString cacheDir, CATUnicodeString stagingDir);
  HRESULT retrieveCacheFileForShapeRepresentation(VekDocument* document, unsigned char cacheActive,
                                                  unsigned char checkTimeStamp, unsigned char utc,
                                                  CATUnicodeString cacheDir, CATUnicodeString stagingDir);
  HRESULT saveCacheFileForAltShapeRepresentation(VekDocument* document, unsigned char cacheActive,
                                                 unsigned char checkTimeStamp, unsigned char utc,
                                                 CATUnicodeString cacheDir, CATUnicodeString stagingDir);
  HRESULT saveCacheFileForCompShapeRepresentation(VekDocument* document, unsigned char cacheActive,
                                                  unsigned char checkTimeStamp, unsigned char utc,
                                                  CATUnicodeString cacheDir, CATUnicodeString stagingDir);
  HRESULT retrieveLastModDateForPart(VekDocument* document, CATUnicodeString stagingDir);
  HRESULT retrieveLastModDateForShape(VekDocument* document, CATUnicodeString stagingDir);
  // 0 when the cache file exists; date: the UTC date of the staged file (30 bytes).
  HRESULT getCacheFileForShapeRepresentation(CATUnicodeString name, unsigned char cacheActive,
                                             unsigned char checkTimeStamp, unsigned char utc,
                                             CATUnicodeString cacheDir, CATUnicodeString stagingDir,
                                             CATUnicodeString& cacheFile, char* date);
  // Always 0.
  HRESULT writeInCacheDesc(FILE* file, CATUnicodeString name, CATUnicodeString cacheFile,
                           CATUnicodeString date);

  // ---- Publications of one document (CATPart and CATProduct)
  HRESULT getPublications(CATIProduct* product, RQ3CAAVekDocument* document, CATUnicodeString extension);

 public:
  // ---- The CATIA session after a save ----
  // Closes the managed documents that the save opened (not in the session
  // when the utility was made) and that have no unsaved change; a document
  // whose close fails stays open. Always 0.
  HRESULT removeAllDocumentsInSession();
  // Before the documents are written: the masks of every product document the
  // companion changed ("Update_Flag" not 0) and their container "MSKContainer"
  // are removed, once per file name over all the work spaces. Failures are
  // reported (4103) and passed over; the result of the last container removal.
  HRESULT removeMasksForWorkspaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  // Empties the applicative container of that name in the document of the
  // product's reference (the members made for identifier, then the others)
  // and removes it. S_OK when the product has no reference or the document no
  // such container.
  HRESULT removeApplicativeContainer(CATIProduct* product, const CATUnicodeString& containerName,
                                     const CATUnicodeString& identifier);

  // ==== Side files of a save: geometry data, composites, drawing auxiliary
  // files and prints. Results are 0 or negative unless said otherwise; the
  // failures are reported under "RQ3CAACmdSaveUtility::<operation>" (4101
  // null argument, 4102 missing object, 4103 failed call, 4105 a file the host
  // did not write, 4106 no sheet, 4107 no sheet names, 4109 not in session,
  // 4110 auxiliary file missing, 4111 wrong number of file names).

  // ---- Geometry data and mass properties
  // Phase 2: the data list and the bodies of every modified CATPart of the
  // work spaces (walked from the last); E_FAIL only for a null vector or an
  // unreadable main-body option file, otherwise not negative.
  HRESULT saveGeometryData(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  // Whether this run computes geometry data (the switches and the command).
  bool isGeometryDataManaged();
  // One part: its "geodescdatalist" (full path, 13 mass-property texts with
  // the material at position 11) and its bodies; negative when its product
  // or shape could not be reached.
  HRESULT retrieveGeometryDataFromCATPart(RQ3CAAVekDocument* document, CATDocument* part,
                                          CATUnicodeString fullPath, bool mainBodyOnly);
  // The bodies: "part", then with the IMM switch the main body and the others;
  // the main body alone with mainBodyOnly. Nothing unless saveMassProperties.
  HRESULT calculateGeoDataMassProperties(RQ3CAAVekDocument* document, bool saveMassProperties,
                                         bool mainBodyOnly, CATIProduct* product, CATDocument* part);
  // One body's material and mass properties; E_FAIL when the host's inertia
  // call failed (the texts are "0" then).
  HRESULT getGeoDataMassProperties(RQ3CAAVekGeoDatas* body, CATBaseUnknown_var hostBody);
  // Phase 3: "geo_desc" and "geo_data_desc.xml" of the temporary folder.
  HRESULT createGeoDesc();
  HRESULT createGeoDataDesc();

  // ---- Composites
  // Phase 2: the stackings, plies groups, sequences and plies of every
  // modified CATPart, a part in no window opened in one for the measure.
  HRESULT getCompositesData(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  // Neither the part nor a product, process or analysis above it is shown in
  // a window.
  bool needToOpenInItsOwnWindowToGetInertia(CATDocument* document, CATListPtrCATDocument* visited);
  HRESULT retrieveCompositeDataFromCATPart(RQ3CAAVekDocument* document, CATDocument* part,
                                           CATUnicodeString fullPath);
  // The ply's "<group>_<ply>_<material alias>_<direction>.igs" and ".dxf" beside the part.
  HRESULT searchCompositeFiles(CATUnicodeString fullPath, RQ3CAAVekPliesGroup* group, RQ3CAAVekPly* ply);
  // Phase 3: each ply's files copied into the staging folder under the names
  // the companion chose (plain file names only).
  HRESULT saveCompositeFiles();
  void copyOrRenameCompositeFile(CATUnicodeString oldPath, CATUnicodeString stagingDirectory,
                                 CATUnicodeString newFileName);
  // Phase 3: "composites_desc.xml" of the temporary folder (removed again when
  // no part had stackings).
  HRESULT createCompositesDesc();

  // ---- Auxiliary files of a document in the staging folder
  // Before a drawing is saved: its prints and exports, per sheet or in one
  // file, under the file names of its auxiliary documents; E_FAIL when one is
  // missing afterwards. A missing export leaves an empty file under its name
  // and a line in the user's list 11209.
  HRESULT saveDrawingAuxiliaryFiles(RQ3CAAVekDocument* drawing);
  // A product's or part's other formats; always 0.
  HRESULT saveProductAndPartAuxiliaryFiles(RQ3CAAVekDocument* document, CATDocument* catDocument);
  // A new map "MAP_AUX_FILES_BY_TYPE": auxiliary type to a new list of file names.
  HRESULT getAuxiliaryFilesByType(TYPVectorPVekLink* links, TYPMapCATUnicodeStringPVoid** outMap);
  HRESULT createAuxiliaryFilesForEachSheet(CATDocument* drawing, CATIDrawing* dftDrawing,
                                           CATUnicodeString type, CATUnicodeString stagingDirectory,
                                           TYPVectorPCATISheet* sheets, CATListPtrCATPrintImage* images,
                                           CATListValCATPrintForm* forms,
                                           CATListValCATUnicodeString* fileNames);
  HRESULT createPDFAuxiliaryFilesForEachSheet(CATDocument* drawing, CATListPtrCATPrintImage* images,
                                              CATListValCATPrintForm* forms,
                                              CATUnicodeString stagingDirectory, int nbSheets,
                                              TYPVectorCATUnicodeString* sheetNames,
                                              CATListValCATUnicodeString* fileNames);
  HRESULT createDWGAuxiliaryFilesForEachSheet(CATDocument* drawing, CATIDrawing* dftDrawing,
                                              CATUnicodeString stagingDirectory, bool exportAllSheets,
                                              int nbSheets, TYPVectorPCATISheet* sheets,
                                              TYPVectorCATUnicodeString* sheetNames,
                                              CATListValCATUnicodeString* fileNames);
  HRESULT createDXFAuxiliaryFilesForEachSheet(CATDocument* drawing, CATIDrawing* dftDrawing,
                                              CATUnicodeString stagingDirectory, bool exportAllSheets,
                                              int nbSheets, TYPVectorPCATISheet* sheets,
                                              TYPVectorCATUnicodeString* sheetNames,
                                              CATListValCATUnicodeString* fileNames);
  HRESULT createOneAuxiliaryFileForAllSheets(CATDocument* drawing, CATIDrawing* dftDrawing,
                                             CATISheet* mainSheet, CATListPtrCATPrintImage* images,
                                             CATListValCATPrintForm* forms, CATUnicodeString stagingDirectory,
                                             CATUnicodeString type, CATUnicodeString filePath);
  // The current sheet, or the first active one when the current sheet is a
  // detail sheet and detail sheets are not saved; 0.
  HRESULT getMainSheetForMultisheetAuxiliaryFile(CATISheet* currentSheet, CATISheet* firstActiveSheet,
                                                 CATISheet** mainSheet);
  // The host's export "DRAWING_PDF[_sheet].pdf" (or DWG, DXF) moved to the target.
  HRESULT renameAuxiliaryFiles(CATUnicodeString stagingDirectory, CATUnicodeString type,
                               CATUnicodeString sheetName, CATUnicodeString targetPath);
  HRESULT deleteDrawingAuxiliaryFiles(CATUnicodeString type, CATUnicodeString stagingDirectory,
                                      CATIDrawing* dftDrawing);

  // ---- Prints of a drawing's sheets
  // "Microsoft Print to PDF" for "pdf" when installed, else "PDFCreator";
  // "tif" (and "ps", "jpg" unless pdfAndTifOnly) through "PDFCreator".
  HRESULT getPrinterFromAuxType(const char* type, bool pdfAndTifOnly, CATPrinter& printer);
  HRESULT print(CATPrinter* printer, CATListPtrCATPrintImage* images, CATListValCATPrintForm* forms,
                CATUnicodeString stagingDirectory, CATUnicodeString type, bool merge,
                CATUnicodeString targetPath);
  HRESULT printWithMicrosoftPrintToPDF(CATPrinter* printer, CATListPtrCATPrintImage* images,
                                       CATPrintForm* form, CATUnicodeString targetPath);
  // Each image into "<staging><base>[_i].ps", then PageJoiner into the target;
  // the PostScript files are removed in every case.
  HRESULT printWithPDFCreator(CATPrinter* printer, CATListPtrCATPrintImage* images,
                              CATListValCATPrintForm* forms, CATUnicodeString stagingDirectory,
                              CATUnicodeString type, bool merge, CATUnicodeString targetPath);
  // PageJoiner of the installation's own folder (bin\<os>\PageJoiner.exe),
  // started with an argument vector (target, count, files) and waited for at
  // most _CtePAGEJOINER_WAIT_MS; E_FAIL when it could not start, did not
  // end in time (it is ended then) or ended with an exit code other than 0.
  HRESULT mergeOrConvertPostScriptFile(CATListValCATUnicodeString* postScriptFiles,
                                       CATUnicodeString targetPath);
  static const DWORD _CtePAGEJOINER_WAIT_MS;  // ten minutes

  // ==== Phase 2: what only the open CATIA session knows, recorded in the
  // model for the second "desc.xml" (nothing is written into CATIA). Each is
  // 0 or E_FAIL; a failing step is reported and the walk goes on.
  // The root's active and default shape representations, the graphical
  // properties of a product's context and the default representations of
  // its CATIA components.
  long manageWorkspaceOnPhase2(RQ3CAAVekWorkSpace* ip_wsp);
  // The same for the item's occurrences; "needSwitchDefaultMode" on a part
  // occurrence whose active representation is held by another kind of file.
  long manageItemOnPhase2(RQ3CAAVekItem* ip_item);

  // ==== Phase 3: the CATIA documents written into the staging folder
  // The whole step: external files, composites, design tables, catalog
  // files, the variant's passes, the work modes and shape representations
  // back as they were, the cache files (whose result it gives).
  HRESULT saveCATIAFiles();
  // One document into staging under the file name the PDM side gave it. A
  // copy already there (the document's own, or a file no document holds) is
  // moved aside first and removed only once the new one is complete; a failed
  // write puts it back and queues the target in 11216. savedUnderNewPath is
  // set only when the document now lives at its new path. E_FAIL, with the
  // document in 11216 and nothing written, when the name is not a plain file
  // name, a folder stands at the target or another document of the session
  // is open on it, or the customer hooks cannot be reached; 0 otherwise.
  HRESULT saveDocument(RQ3CAAVekDocument* document, CATDocument*& catiaDocument,
                       unsigned char& savedUnderNewPath);
  // Save As in the "File" document environment; the documents that point to
  // it are marked modified, whatever the result.
  HRESULT saveAsCAA(CATDocument& document, const CATUnicodeString& path);
  // The staging copy of a document saved under a new name, and its side
  // file, deleted when its side file names the same revision of the same item
  // (a null item: the document's default item).
  HRESULT deleteOldFile(CATUnicodeString oldFullPath, RQ3CAAVekDocument* document, RQ3CAAVekItem* item);
  // The instance made to show the document saved under its new name; 0 when
  // the instance has no father.
  HRESULT replaceProduct(CATDocument* newDocument, CATIProduct* oldInstance);
  // A result or computation file of an analysis copied to its new path and
  // linked again ("ELFFeatureStorageLink") under that name.
  HRESULT replaceAnalysisLinkedDoc(CATISamDocumentManager_var documentManager,
                                   CATISamAnalysisModelFactory_var modelFactory, CATString type,
                                   CATUnicodeString oldPath, CATUnicodeString newPath,
                                   CATUnicodeString linkName);
  // The reference products of the work spaces marked "NeedUpdate" updated,
  // from the last; E_FAIL at the first failure.
  HRESULT updateWorkspaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  // Save As and Save through the host's automation, the file alerts off.
  HRESULT saveAsCATScript(CATDocument* document, const CATUnicodeString& path);
  HRESULT saveCATScript(CATDocument* document);
  // The switch manager told the new file names of the modified documents.
  HRESULT updateCATIADocumentFileName(TYPVectorPRQ3CAAVekWorkSpace* workspaces);

  // ---- External files: files of configured extensions beside a document
  // Phase 2: found beside the primary documents and added to the model (a
  // file several documents claim is left out and listed in 11219).
  HRESULT searchAndAddExternalFiles();
  // found: the caller's list, emptied first; "NOTYPE" stands for no or a numeric extension.
  HRESULT searchExternalFiles(CATUnicodeString documentPath, TYPVectorCATUnicodeString* extensions,
                              EnumDocumentType type, TYPVectorCATUnicodeString*& found);
  // Replaces the map by one without conflicts.
  HRESULT manageConflictExternalFiles(TYPMapCATUnicodeStringPVoid*& map);
  HRESULT addExternalFiles(TYPMapCATUnicodeStringPVoid* map);
  // Phase 3: copied into staging, or renamed there (never over an existing
  // file); a new name that is not a plain file name is refused (11216).
  HRESULT saveExternalFiles();

  // ==== Active shape representations: recorded in phase 2 on the work
  // spaces and occurrences ("ActivateShapes", "DefaultShapeForCache"), made
  // active again once the documents are written. 0 or E_FAIL; nothing here
  // stops the save.
  long getActiveShapeRepresentation(CATIProduct* product, VekComponent* component, CATUnicodeString key,
                                    unsigned char workspaceRoot);
  long getDefaultShapeRepresentation(CATIProduct* product, VekComponent* component, CATUnicodeString key,
                                     unsigned char workspaceRoot);
  long getComponentChildrenActiveShape(CATIProduct* ipi_catiproduct, VekComponent* component);
  long setActiveShapeRepresentation(CATIProduct* product, VekComponent* component, CATUnicodeString key,
                                    unsigned char unused = 0);
  long setDefaultShapeRepresentation(CATIProduct* product, VekComponent* component, CATUnicodeString key);
  long activateAllShapeRepresentations(TYPVectorPRQ3CAAVekWorkSpace* ip_list_wsp);
  long activateAllCompShapeRepresentations(VekComponent* parent, RQ3CAAVekDocument* document);
  // Once per work space (visible, not restored yet), without the defaults.
  long restoreActiveShapes(RQ3CAAVekWorkSpace* ip_workspace);
  long restoreActiveShapesForComp(VekComponent* parent, RQ3CAAVekDocument* document);
  // A snapshot of every instance below the product (state 0 unknown, 1 none
  // active, 2 the default, 3 another with its name), and its re-application
  // (refused whole when the instances changed).
  long getActiveShapeRepForAllInstancesUnderProduct(CATIProduct* ipi_catiproduct, TYPVectorInt& states,
                                                    TYPVectorCATUnicodeString& names);
  long setActiveShapeRepForAllInstancesUnderProduct(CATIProduct* ipi_catiproduct, TYPVectorInt& states,
                                                    TYPVectorCATUnicodeString& names);

  // ==== What the save writes into CATIA and the staging folder besides the
  // documents (phase 3, after the PDM side's answer is in the model): shape
  // representations, graphical properties and scenes, properties and
  // parameters, catalog components and design tables. Failures are reported
  // under "RQ3CAACmdSaveUtility::<operation>" (4101 null argument, 4102
  // missing object, 4103 failed call) and stop only the object at hand.
  // Attribute names that carry the configured OEM prefix are left to the OEM
  // attributes; an empty prefix matches no name.

  // ---- Shape representations
  // The representation files of a product or part (component 0: its alternate
  // representations; 1: a component's) copied or moved into staging under the
  // answer's names and attached again; the default representation recorded
  // for the context (parent: an absolute occurrence or a work space) made the
  // default again (SetDefaultRep).
  long saveShapeRepresentations(CATIProduct* product, VekComponent* owner, unsigned char component,
                                VekComponent* parent, CATUnicodeString extension);
  // A work space's own product or part: its representations, its secondary
  // parts and its components' representations (other documents: 0).
  long manageWorkSpace(RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document,
                       CATIProduct* referenceProduct, CATUnicodeString extension);
  // A document saved as an item's occurrence: its reference properties,
  // representations and secondary parts, then per occurrence its foreign
  // file and its components' representations (only the foreign file with
  // foreignFilesOnly).
  long manageAbsolutesOccurrences(CATIProduct* referenceProduct, CATDocument* catDocument,
                                  RQ3CAAVekWorkSpace* workspace, RQ3CAAVekItem* item,
                                  unsigned char foreignFilesOnly);
  // The representations of the components of released documents of the work space.
  long saveShapeRepresentationsUnderReleasedDocuments(RQ3CAAVekWorkSpace* workspace);
  // The CATShape documents of the session saved where they are.
  long saveModifiedCATShapes();
  // A foreign file's representation pointed at its new place in staging.
  HRESULT saveForeignFile(CATIProduct* product, RQ3CAAVekDocument* document);

  // ---- Graphical properties and scenes in a context
  // Flexibility, hide/show, scenes and the answer's mapping of the context's
  // absolute occurrences (each switched on by its flag), walked down from the
  // context product.
  long manageGraphicalPropertiesForContext(
      unsigned char flexibility, unsigned char hideShow, unsigned char scenes, unsigned char mapping,
      RQ3CAAVekItem* contextItem, CATIProduct_var contextProduct, RQ3CAAVekWorkSpace* workspace,
      RQ3CAAVekAbsoluteOccurrence* parentOccurrence, unsigned char parentVisible, CATUnicodeString contextId,
      CATListValCATUnicodeString scenesData, unsigned char parentFlexible);
  // The occurrence's absolute views as scenes of the context product.
  long setAllScenesForAbsOcc(RQ3CAAVekItem* contextItem, RQ3CAAVekAbsoluteOccurrence* occurrence,
                             CATIProduct* product, CATListValCATUnicodeString scenesData);

  // ---- Instance and reference properties
  // The answer's attributes of the document's item into the reference's
  // properties, user properties and parameters ("CATIARefParam",
  // "CATIAPartParam"), the "QOF_*" properties removed; needUpdate set when the
  // work space must be updated.
  long updateReferenceProperties(CATIProduct* rootProduct, CATUnicodeString extension,
                                 RQ3CAAVekDocument* document, unsigned char& needUpdate);
  // The instance properties and descriptions of every work space's occurrences.
  long instancePropertiesManagement(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  long updateInstancePropertiesInFirstProductContext(RQ3CAAVekWorkSpace* workspace,
                                                     RQ3CAAVekAbsoluteOccurrence* occurrence);
  long updateInstanceProperties(CATIProduct* instance, RQ3CAAVekAbsoluteOccurrence* occurrence,
                                RQ3CAAVekDocument* document, unsigned char rewrite);
  long storeRelativeInstancePropertiesValues(RQ3CAAVekRelativeOccurrence* relative, CATIProduct* instance);
  // The products above the item's occurrences are held back (stand-by).
  long setParentAsStandBy(RQ3CAAVekItem* item);

  // ---- Drawing, process and analysis parameters
  long updateDrawingParameters(CATDocument* drawing, RQ3CAAVekItem* item, RQ3CAAVekDocument* document);
  long updateProcessAndAnalysisParameters(CATDocument* catDocument, RQ3CAAVekDocument* document);

  // ---- Catalog components and design tables
  // The catalog-specific files of the catalog work spaces into the catalog
  // folder (catalog staging managed) or the staging folder; 11161 when the
  // catalog folder is missing. 1: already saved, or nothing to copy.
  HRESULT saveCompCatalogSpecificFiles(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  HRESULT saveCompCatalogSpecificFile(RQ3CAAVekDocument* document);
  // The catalog's descriptions of such files pointed at their new files
  // (SetObjectName), each chapter of the catalog once.
  HRESULT updateCompCatalogSpecificFileName(CATDocument* catalog);
  HRESULT updateCompCatalogSpecificFileNameUnderChapter(CATDocument* catalog, CATICatalogChapter* chapter,
                                                        CATListValCATUnicodeString& visitedChapters);
  // Save As of a catalog: the components' side files beside their staging
  // copies, dated as the cache says; ends at the first failure.
  HRESULT copyDatFilesForCatalogComp(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  // The modified design-table documents copied into staging and marked saved.
  HRESULT saveCATIAFilesDesignTables(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  // The document's design tables pointed at the staging copies of their
  // files; a table that no design-table link of the model matches keeps its file.
  HRESULT updateAllDesignTableFileName(CATDocument* catiaDocument, RQ3CAAVekDocument* document);
  // A product's design table whose driven part numbers changed: its cycle
  // check off, the driven parts back in their work modes.
  HRESULT updateDesignTableParameterName(RQ3CAAVekDocument* document, int linkIndex,
                                         CATIDesignTable* designTable);

 protected:
  RQ3CAACmdSaveUtility();
  // Phase 2, below a work space or an item.
  long manageAbsoluteOccurrenceOnPhase2(RQ3CAAVekAbsoluteOccurrence* ip_abs, CATUnicodeString extension);
  long manageComponentOnPhase2(VekComponent* parent, RQ3CAAVekAbsoluteOccurrence* ip_component,
                               CATUnicodeString extension);

  // Session, switch manager, tools, configuration manager, cache manager,
  // document properties, in that order; the first failure stops (4103) and is returned.
  HRESULT initClassVariables();
  // Deletes the tools and the document properties; 0.
  HRESULT releaseClassVariables();

  // The data of one document into CATIA, as both variants' first pass brings
  // it before the document is written: an occurrence's, or by kind the work
  // space's own document's. kNextDocument after a reported failure; kStopPass
  // when the work space has no item.
  enum DataIntoCATIA { kGoOn, kNextDocument, kStopPass };
  DataIntoCATIA dataIntoCATIA(EMHOperation& op, RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document,
                              CATDocument* catDocument, CATIProduct* product,
                              const CATUnicodeString& extension);

  // The assemblies a drawing shows, for both variants' openDrawingLinkedAssembly:
  // a window already shows it ("DocWindowWasOpen" set, with its journal line,
  // unless the save opened that window for a drawing), or the save opened the
  // CATIA document in a window of its own for a drawing.
  void windowAlreadyOpen(RQ3CAAVekDocument* assembly, const CATUnicodeString& fileName);
  void openedForDrawing(RQ3CAAVekDocument* assembly, CATDocument* shown);

  RQ3CAAVekSession* _p_session;                    // not owned
  RQ3CAAToolsSwitchMgt* _p_switch_manager;         // the session's
  RQ3CAAToolsCommon* _p_tools;                     // owned
  ENVManager* _p_environment;                      // not owned
  RQ3CAACache* _p_cache_manager;                   // the session's
  RQ3CAAToolsCADDOCProperties* _p_doc_properties;  // owned (the singleton)
  // The documents of the CATIA session when the save began (borrowed, compared only).
  std::vector<const CATDocument*> _documents_at_start;
  // The assemblies opened for drawings and the CATIA documents their windows
  // show (compared only), until closeDrawingLinkedAssembly closes them.
  std::vector<std::pair<const RQ3CAAVekDocument*, const CATDocument*>> _opened_for_drawings;

  // Puts a side file of the save in place. When it cannot be written whole,
  // the file of an earlier save is removed too, so that the companion never
  // reads values, links or dates that are not this save's; the failure is
  // reported (4105) and the name noted (sideFilesNotWritten). The commit's result.
  HRESULT commitSideFile(UTILExchangeFile& file, const char* operation);

 private:
  friend struct RQ3CAACmdSaveUtilityTestPeer;
  static RQ3CAACmdSaveUtility* _singleton;
  CATListValCATUnicodeString _side_files_not_written;
  DWORD _pagejoiner_wait_ms = _CtePAGEJOINER_WAIT_MS;
};

// The default variant: the documents written into staging in passes that
// follow the links between them (parts, products, the others in rounds,
// products held back, secondary documents).
class RQ3CAACmdSaveUtilityDflt : public RQ3CAACmdSaveUtility {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdSaveUtilityDflt::"

  ~RQ3CAACmdSaveUtilityDflt() override;
  // The modified secondary parts of the product not saved yet, under their
  // new names and part numbers (a part in visualisation or default mode in
  // BREP mode for its save, then back).
  HRESULT saveSecondaryParts(RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document) override;
  // The analysis's result and computation files saved and linked again under their new names.
  HRESULT saveAnalysisFiles(RQ3CAAVekWorkSpace* analysisWorkspace) override;
  // Progress 307, the four passes (308 after each of the first three) and the
  // secondary pass; E_FAIL when one failed (each runs all the same).
  HRESULT saveCATIAFilesInWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces) override;

  // ---- The passes, each over the work spaces from the last
  // A journal of the multi-model assembly links; saves nothing.
  HRESULT saveCATIAFilesInStagingToManageMMLAssyLinks(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  // Data into CATIA for every document, then the parts saved.
  HRESULT saveCATIAFilesPhase1(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  HRESULT saveCATPartDocumentsOnPhase1(TYPVectorPRQ3CAAVekWorkSpace* workspaces,
                                       CATListPtrCATDocument* opened);
  // The products.
  HRESULT saveCATIAFilesPhase2(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  // The other documents, in rounds while a saved document asks another to be
  // saved again; at most one round more than there are documents, the
  // documents still unsaved then reported (4103) and the pass failed (none
  // left unsaved, an empty list included: 0).
  HRESULT saveCATIAFilesPhase3(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  // The products held back in pass 2.
  HRESULT saveCATIAFilesPhase4(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  // The modified secondary documents of the products that are not parts.
  HRESULT manageSecondaryPartPhase2(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  HRESULT saveSecondaryPartPhase2(RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document);
  // The assemblies a drawing shows that the model holds no CATIA document of,
  // opened in windows of their own from staging (already shown: their shapes
  // restored). E_FAIL without the host's interactive session.
  HRESULT openDrawingLinkedAssembly(RQ3CAAVekDocument* document);

 private:
  friend class RQ3CAACmdSaveUtility;
  RQ3CAACmdSaveUtilityDflt() = default;
  // One document of a pass: saved, the instance replaced (Save Selected),
  // the old copy deleted, the auxiliary files (withAuxiliaries). False when
  // saveDocument failed.
  bool saveOne(const EMHOperation& trace, RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document,
               CATDocument*& catDocument, RQ3CAAVekItem* item, CATIProduct* instance, bool withAuxiliaries);
};

// The variant used when the host's PDM-exchange interfaces are configured:
// the host's session service writes the documents into staging and renames
// those whose name changed, as pairs collected while they are prepared.
class RQ3CAACmdSaveUtilityPX1 : public RQ3CAACmdSaveUtility {
 public:
  ~RQ3CAACmdSaveUtilityPX1() override;
  // While the host's PDM-exchange services are the substitutes (no
  // implementation), nothing can be written: the message 11557 is queued in
  // the save's list 11216, which ends the save before the check-in, and the
  // result is E_FAIL.
  HRESULT checkDocumentWriter() override;
  // Progress 307, the documents prepared (manageAllWorkSpaces), progress 308,
  // the session saved (saveDocumentsInSession); E_FAIL when one failed (both
  // run). Refused as checkDocumentWriter refuses.
  HRESULT saveCATIAFilesInWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces) override;
  // The modified secondary parts of the document not saved yet: renamed in
  // the model to their new names, their part numbers written into CATIA, a
  // rename pair recorded when the name changes, marked saved.
  HRESULT saveSecondaryParts(RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document) override;
  // The analysis work space's result and computation files whose name the
  // PDM side changed, recorded as rename pairs; always 0.
  HRESULT saveAnalysisFiles(RQ3CAAVekWorkSpace* analysisWorkspace) override;
  // Every work space from the last: its modified documents brought into
  // CATIA (properties, parameters, representations, drawings updated), a new
  // document whose PDM name is its CATIA name written into staging, a new
  // product or part renamed given its initial name on its PDM item, the
  // auxiliary files; then the work spaces that need it updated. E_FAIL for a
  // null list, a work space without item or a product without PDM item.
  HRESULT manageAllWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  // The host's session saved into staging with the rename pairs, then the
  // documents it wrote marked saved under their new paths, and the
  // assemblies opened for drawings closed again. When the items to rename or
  // save cannot be had, no session save happens: E_FAIL.
  HRESULT saveDocumentsInSession();
  // The session's PDM items to rename (with their documents and new names)
  // and to save; a staging file in the way of a new name is deleted first.
  // E_FAIL without items, or when such a file cannot be deleted.
  HRESULT getDocumentsInSessionToRenameOrSave(const CATUnicodeString& staging,
                                              CATListPtrRQ3CAACATIxPDMItem& itemsToSave,
                                              TYPVectorPRQ3CAAVekDocument& documentsToSave,
                                              CATListPtrRQ3CAACATIxPDMItem& itemsToRename,
                                              TYPVectorPRQ3CAAVekDocument& documentsToRename,
                                              CATListValCATUnicodeString& newNames);
  // The rename pairs: a file name in CATIA and the name to save it under.
  const CATListValCATUnicodeString& oldNames() const { return _old_names; }
  const CATListValCATUnicodeString& newNames() const { return _new_names; }
  // The assemblies the drawing shows opened in windows of their own (one
  // already shown is marked "DocWindowWasOpen"), their active shapes
  // restored. E_FAIL without the host's interactive session.
  HRESULT openDrawingLinkedAssembly(RQ3CAAVekDocument* drawing);
  // The host reports an implementation of its PDM exchange.
  static bool isPDMExchangeInstalled();

 private:
  friend class RQ3CAACmdSaveUtility;
  RQ3CAACmdSaveUtilityPX1() = default;
  // Step of manageAllWorkSpaces for one modified document.
  DataIntoCATIA prepareDocument(EMHOperation& op, RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* own,
                                RQ3CAAVekDocument* document, const CATUnicodeString& staging);
  CATListValCATUnicodeString _old_names;
  CATListValCATUnicodeString _new_names;
};
