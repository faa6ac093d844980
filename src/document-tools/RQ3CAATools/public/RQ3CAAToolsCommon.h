// The tool object through which the libraries reach the CATIA session: its
// documents and windows, product structures, selection, shape representations,
// work modes, PDM metadata and document links. Callers construct one on the
// stack wherever they need an operation; it holds no data.
//
// The operations are grouped by theme below; each theme has its own source file
// (src/structure for documents and structure, src/metadata for PDM metadata,
// src/links for document links).
#pragma once

#include "CATBaseUnknown.h"
#include "CATICatalogChapter.h"
#include "CATICkeParm.h"
#include "CATIProduct.h"
#include "CATISpecObject.h"
#include "CATListOfCATDocument.h"
#include "CATListOfCATUnicodeString.h"
#include "CATRawCollint.h"
#include "CATUnicodeString.h"
#include "EnumDocumentType.h"
#include "EnumLoadedFor.h"
#include "EnumResultStatus.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPCATISheet.h"
#include "WinTypes.h"

class CATDocument;
class CATIADocument;
class CATICkeSheet;
class CATSO;
class CATIDesignTable;
class CATIParmPublisher;
class CATIDrawing;
class CATINavigateObject;
class CATListPtrCATBaseUnknown;
class CATIProduct;
class RQ3CAACache;
class RQ3CAAToolsString;
class RQ3CAAToolsSwitchMgt;
class TYPMapCATUnicodeStringPVoid;

// The root product of one father's document, kept by a caller that asks the
// described instance of each of that father's children in turn
// (RQ3CAAToolsCommon::getDescribedInstance): the document stays loaded while
// its children are walked, and its roots are those it was loaded with. Kept
// from the first child's look-up that found it; the others are then asked
// only below it. Counted until destroyed.
class RQ3CAAToolsFatherRoot {
 public:
  RQ3CAAToolsFatherRoot() = default;
  ~RQ3CAAToolsFatherRoot();
  RQ3CAAToolsFatherRoot(const RQ3CAAToolsFatherRoot&) = delete;
  RQ3CAAToolsFatherRoot& operator=(const RQ3CAAToolsFatherRoot&) = delete;

 private:
  friend class RQ3CAAToolsCommon;
  const CATBaseUnknown* _father = nullptr;  // the father's implementation
  CATIProduct* _root = nullptr;
  // A father found to be no component (getRelativeMatrixInParentContext).
  const CATBaseUnknown* _plain_father = nullptr;
};

class RQ3CAAToolsCommon : public CATBaseUnknown {
  CATDeclareClass;

 public:
  // Context of the journal and error records: "RQ3CAAToolsCommon::" + operation.
  static const CATUnicodeString _CteCLASS_NAME;

  RQ3CAAToolsCommon();
  virtual ~RQ3CAAToolsCommon();

  // ---- Documents in session and identity
  // Results are 0 or a failure code unless a type is given; booleans are 1 or 0.
  // Documents handed out are the host's (not counted); products given back
  // through an out-parameter are counted for the caller unless said otherwise.

  // The type of an upper-case extension ("CATPART" 2, ...), compared exactly; -1 when unknown.
  static EnumDocumentType getDocumentTypeFromExtension(const char* extension);
  // The type of a file name or path by its extension, upper-cased first; a name
  // without "." is taken whole as the extension.
  int returnDocumentType(const CATUnicodeString& fileName);
  // The document's late type is one of the 13 types the integration manages.
  unsigned char isDocumentInSessionManagedByKlix(CATDocument* document);

  // A loaded managed document by full path (ignoring case, DLName markers
  // removed) or, for a bare file name, by file name in any directory (the first
  // in session order).
  HRESULT getDocumentInSession(CATUnicodeString name, CATDocument*& document, unsigned char& found);
  // The document, or only its cgr cache file: found with a null document means
  // that just the cache file is loaded.
  HRESULT getDocumentInSessionAndCache(const CATUnicodeString& fullPath, CATDocument*& document,
                                       unsigned char& found);
  // The documents of a late type, or every managed document for an empty type; always 0.
  HRESULT getDocumentsInSession(CATListPtrCATDocument& documents, const CATUnicodeString& lateType);
  // A file on disk whose loaded document has unsaved changes.
  HRESULT isModifiedStatusInCATIA(CATUnicodeString fullPath, unsigned char& modified);
  // True unless the document reports itself saved; always 0.
  HRESULT isDocumentToBeSaved(CATDocument* document, unsigned char& toBeSaved);

  // The document of the product's reference and its storage name (the product
  // path when the reference is not loaded).
  HRESULT getDocumentFileName(CATIProduct* product, CATDocument*& document, CATUnicodeString& fileName);
  HRESULT getCATDocument(CATIProduct* product, CATDocument*& document);
  CATDocument* getCATDocument(CATIADocument* document);
  // As getCATDocument, switching a product without reference to design mode
  // first through the switcher (which restores it later).
  HRESULT getAndSwitchdocument(CATIProduct* product, RQ3CAAToolsSwitchMgt* switcher, CATDocument*& document);
  // The document's root product (counted); none with 0 for a document without roots.
  HRESULT getActiveCATIProduct(CATDocument* document, CATIProduct*& rootProduct);
  // The topmost product above the product (borrowed) and its document's name.
  HRESULT getRootCatiproduct(CATIProduct* product, CATIProduct*& root, CATUnicodeString& fileName);
  HRESULT getRootPart(CATDocument* document, CATISpecObject_var& part);
  HRESULT getDocumentNameFromMechanicalPartRoot(CATBaseUnknown* part, CATUnicodeString& fileName);
  HRESULT update(CATIProduct* product);

  // The document's UUID as text; "0_0_0_0" when there is none.
  HRESULT getDocUUID(CATDocument* document, CATUnicodeString& uuid);

  // Opens the file in a window of its own.
  HRESULT openDocument(const CATUnicodeString& fullPath, CATDocument*& document);
  // A new drawing with one sheet "Sheet.1", saved under the path (for a
  // document to load that is not on disk yet); only type 3 is accepted.
  HRESULT createTopLevelDynamicSeed(EnumDocumentType type, const CATUnicodeString& fullPath,
                                    CATDocument*& document);
  // pairs: file name, full path, file name, full path, ...; each file's part is
  // switched to design mode through the switcher. handled: every file name.
  HRESULT openInSessionPointingDocuments(CATListValCATUnicodeString pairs, RQ3CAAToolsSwitchMgt* switcher,
                                         CATListValCATUnicodeString& handled);

  // ---- Selection and view
  // The current selection is the current editor's CATCSO; its elements are
  // paths from a document's root down to the selected object. The product a
  // path designates: its last element when that is a product, else the path's
  // product when the path holds a feature of a part or a cgr/wrl document root.
  // Products handed out are counted for the caller (lists: once each).

  // The current editor's selection set (possibly none); E_FAIL without editor.
  HRESULT getCSO(class CATCSO*& cso);
  // The same through a pointer; E_INVALIDARG for a null one.
  HRESULT getCSO(class CATCSO** cso);
  HRESULT getSelectedProduct(class CATPathElement* path, CATIProduct*& product);
  // The product of the single selected object; messages 11133 / 11134 when
  // nothing or more than one object is selected.
  HRESULT getSelectedElement(CATIProduct*& product);
  // The single selected object (the last element of its path, not counted).
  HRESULT getSelectedObjectFromPathElement(CATBaseUnknown*& object);
  HRESULT getSelectedProducts(class CATListPtrCATBaseUnknown& products);
  // Products as above, and the source files of the selected design tables.
  HRESULT getSelectedProductsAndDesignTables(class CATListPtrCATBaseUnknown& products,
                                             CATListValCATUnicodeString& designTableFiles);
  // The file names (without directory) of the selected products, once each.
  HRESULT getAllDocNameFromSelection(CATListValCATUnicodeString& fileNames);
  // A selected product's document has exactly this file name.
  unsigned char isSelectedInCatia(CATUnicodeString fileName);
  // A document's root alone is selected. Empties the selection afterwards.
  unsigned char isCatiaDocumentSelected();
  // The last object of a selected path is of that class or derives from it.
  unsigned char isElementSelectedInProcessDocument(const char* className);
  // A new selection set (the caller's) holding the part's root feature.
  HRESULT createCATSOWithRootPart(const CATISpecObject_var& rootPart, class CATSO*& set);
  // Centres the window's specification tree (the current window's, static form) on the selection.
  HRESULT centerGraphOnSelection(class CATFrmWindow* window);
  static HRESULT centerGraphOnSelection();
  // Starts the host's command that reframes the view on the selection.
  HRESULT reframeOn();

  // ---- Windows of the session
  // A window's file name is the file-name part of its document's storage name;
  // a window whose document has none counts as a window without document.

  // The current editor's document; E_FAIL without editor. inform: tell the
  // user (message 11221 made of 11137 and 11507) when there is no document.
  HRESULT getActiveCATDocument(CATDocument*& document, unsigned char inform);
  // The same through a pointer; E_INVALIDARG for a null one.
  HRESULT getActiveCATDocument(CATDocument** document, unsigned char inform);
  static HRESULT getDocumentFromWindow(class CATFrmWindow* window, CATDocument*& document);
  static HRESULT getDocumentNameFromWindow(class CATFrmWindow* window, CATUnicodeString& fileName);
  static HRESULT getDocumentAndNameFromWindow(class CATFrmWindow* window, CATUnicodeString& fileName,
                                              CATDocument*& document);
  // Makes current the first window of that file (ignoring case); a full path never matches.
  static HRESULT activateWindowInCATIA(CATUnicodeString fileName);
  // The windows' file names, duplicates included.
  HRESULT getAllRootDocNameFromWindows(CATListValCATUnicodeString& fileNames);
  // The managed documents of the windows (of the filter's file name when not
  // empty); once each unless keepPerWindow.
  HRESULT getAllRootDocuments(CATUnicodeString filter, CATListPtrCATDocument& documents,
                              unsigned char keepPerWindow);
  unsigned char isADocumentWindowOpened();
  // The current window is the host's file desk; always 0.
  HRESULT desktopIsActiveWindow(unsigned char& isDesktop);
  // Finds the file (or the component that stands for it when it is a foreign
  // file of that part number) in the windows (only in rootDocument's when it is
  // set on entry). On success rootDocument is the window's document, document
  // that of the product found (borrowed), and the product is registered in the
  // switcher. Each window's document is locked while it is analysed.
  HRESULT analyzeWindowsInSession(CATUnicodeString fileName, CATUnicodeString partNumber,
                                  RQ3CAAToolsSwitchMgt* switcher, CATDocument*& document,
                                  unsigned char& found, CATDocument*& rootDocument, CATIProduct*& product);
  // The search in one root document; the product is counted for the caller.
  HRESULT analyzeSingleWindow(CATDocument* rootDocument, CATUnicodeString fileName,
                              CATUnicodeString partNumber, RQ3CAAToolsSwitchMgt* switcher,
                              CATIProduct*& product, unsigned char& found);
  // The first product below, depth first, whose document has that file name (ignoring case); counted.
  HRESULT getProductInSession(CATIProduct* parent, CATUnicodeString fileName, CATIProduct*& product,
                              unsigned char& found);
  // The first component below, depth first, of that part number whose default
  // representation is that file (exact comparisons); counted.
  HRESULT getForeignFileInSession(CATIProduct* parent, CATUnicodeString fileName, CATUnicodeString partNumber,
                                  RQ3CAAToolsSwitchMgt* switcher, CATIProduct*& product,
                                  unsigned char& found);

  // ---- Work modes
  // (RQ3CAAToolsWorkModeServices and the switcher RQ3CAAToolsSwitchMgt; the
  // operations above that switch take the caller's switcher.)

  // ---- Product-structure navigation
  // Placements are 12 doubles: the rotation's three axis vectors, then the
  // translation; the identity whenever no placement can be computed.
  // Instance-name paths join the instance names of nested components with "/",
  // a "/" inside a name written "%=%".

  // The product's father (counted); E_FAIL for a product without father.
  HRESULT getParent(CATIProduct* product, CATIProduct*& parent);
  // The product's instance below the root product of its father's document
  // (counted); E_INVALIDARG for a null product, E_FAIL when there is none.
  HRESULT getInstanceInFirstProductParent(CATIProduct* product, CATIProduct*& instance);
  // The same with the product's father (not null) already at hand. While the
  // file tests are kept (RQ3CAAToolsDummyPart::FileTestsKept), the root of the
  // last father's document found is kept with the same records.
  HRESULT getInstanceInFirstProductParent(CATIProduct* product, CATIProduct* father, CATIProduct*& instance);
  // Drops that root (the end of the outermost FileTestsKept does).
  static void forgetKeptRoot();
  // Drops the documents kept for the last references asked, and the
  // identifiers kept for the last documents (the same end does).
  static void forgetKeptReferences();
  static void forgetKeptUuids();
  // The startup product's instance below the context's reference (counted).
  // Always 0: a null instance tells that there is none.
  HRESULT getInstanceOfInContext(CATIProduct* startupFrom, CATIProduct* context, CATIProduct*& instance);
  // The product's instance in the context of its father (counted).
  HRESULT getInstanceOfInRelativeContext(CATIProduct* product, CATIProduct*& instance);

  // Whether the product's reference lives in the document of the parent's
  // reference (document: that of the product, found when null). For a
  // component the instance name (with "/" written "%=%") is given and added to
  // the path; otherwise both are left as they were.
  unsigned char isAComponent(CATIProduct* product, CATIProduct* parent, CATDocument*& document,
                             CATUnicodeString& path, CATUnicodeString& instanceName);
  // The same answer, for a caller that needs neither path nor name.
  unsigned char isAComponent(CATIProduct* product, CATIProduct* parent, CATDocument*& document);
  // isAComponent below the product's own father; false without father.
  unsigned char isComponent(CATIProduct* product);
  // The instance name with every CR LF pair removed.
  HRESULT getPrdInstanceNameWithoutNewLines(CATIProduct* product, CATUnicodeString& name);
  // The file of the product's master shape representation; empty when none.
  CATUnicodeString getProductPath(CATIProduct_var product);

  // The placement in the frame of the root the product was reached from.
  HRESULT getAbsoluteMatrix(CATIProduct_var product, double* matrix);
  // The placement of the product's instance in the frame of the parent's reference.
  HRESULT getRelativeMatrix(CATIProduct* parent, CATIProduct* product, double* matrix);
  // The placement in the reference of the nearest ancestor that is not a
  // component (components in between are looked through).
  HRESULT getRelativeMatrixInParentContext(CATIProduct* product, double* matrix);
  // The same for the children of one father in turn, where nothing is
  // journalled: whether the father is a component is asked once.
  HRESULT getRelativeMatrixInParentContext(CATIProduct* product, double* matrix, RQ3CAAToolsFatherRoot* kept);

  // The number of direct children (0 when unknown); always 0.
  HRESULT getNumberOfChildren(CATIProduct* product, int& count);
  // Appends (counted) the instances of the document below the root, depth
  // first. The search descends into components and, when descendInto holds
  // texts, only into the sub-assemblies whose files it lists (everywhere when
  // it is null or empty); an instance found is not searched further.
  HRESULT findAllInstancesOfDocument(CATIProduct* root, const CATUnicodeString& fileName,
                                     TYPVectorCATUnicodeString* descendInto,
                                     CATListPtrCATIProduct& instances);
  // The first component, depth first through components only, whose instance
  // name ("/" written "%=%") is exactly the name (counted; null when none).
  HRESULT searchComponentByInstName(CATIProduct* product, const CATUnicodeString& instanceName,
                                    CATIProduct*& component);
  // A direct child's document has exactly this full file name.
  unsigned char isFileInAssembly(CATIProduct* product, CATUnicodeString fileName);
  // Whether the document is the assembly file itself or instanced in it. The
  // assembly is opened and locked when it is not loaded, and then appended to
  // openedDocuments (the caller unlocks and removes it). fileName: the full
  // file name of the document's root. The two lists are not read.
  unsigned char isDocumentInAssembly(CATDocument* document, CATUnicodeString assemblyFile,
                                     CATListValCATUnicodeString list1, CATListValCATUnicodeString list2,
                                     CATUnicodeString& fileName, CATListPtrCATDocument& openedDocuments);

  // The product's reference has the configured reference product's part number.
  static unsigned char isReferencesProduct(CATIProduct* product);
  // An ancestor's part number is found in the configured reference product's text.
  unsigned char isUnderRefProduct(CATIProduct* product);

  // Flexibility as the host shows it on the instance; always 0.
  HRESULT getFlexibility(CATIProduct* product, unsigned char& flexible);
  // Show attributes 1 and 3 are hidden, 0 and 2 shown; the last host call's code.
  HRESULT findHideShowState(CATIProduct* product, unsigned char& hidden);
  // Climbs the component fathers of the product and tells whether there is one
  // and whether one of them is hidden (respectively flexible) as an instance in
  // the context. The walk ends at the first father that is not a component.
  HRESULT hasAParentComponentHideInContext(CATIProduct* product, CATIProduct_var context,
                                           unsigned char& hasComponentParent, unsigned char& hidden);
  HRESULT hasAParentComponentWithFlexibilityInContext(CATIProduct* product, CATIProduct_var context,
                                                      unsigned char& hasComponentParent,
                                                      unsigned char& flexible);
  // The instance description begins with "Context".
  HRESULT isInsertReplaceRBRContextProduct(CATIProduct* product, unsigned char& isContext);
  // The flag is true unless the work mode cannot be read (then 0).
  HRESULT isCATPartInVisuModeAnActivateNode(CATIProduct* product, unsigned char& flag);
  // ---- Broken links
  // The product has no reference even in default mode: a visualisation-mode
  // product is switched to default mode through the switcher first (which
  // restores it later). A dummy part is never broken.
  unsigned char isBrokenIcon(CATIProduct* product, RQ3CAAToolsSwitchMgt* switcher);
  // The same for a product whose document and file name the caller has from
  // getDocumentFileName (which succeeded), where the journal takes no records
  // of the look-up it would repeat.
  unsigned char isBrokenIcon(CATIProduct* product, RQ3CAAToolsSwitchMgt* switcher, CATDocument* document,
                             const CATUnicodeString& fullFileName);

  // Opens the file and adds an instance of its root product at the end of the
  // parent's children, named after its part number with the next free index.
  HRESULT addLinkInCATIA(CATIProduct* parent, CATUnicodeString fileName);
  // Removes the child from the parent; always 0.
  HRESULT cutLinkInCATIA(CATIProduct* parent, CATIProduct* child);

  // ---- Shape representations
  // Paths are the host's full file names cleaned by
  // UTILString::getCleanedFullFilename; an empty path comes with E_FAIL.

  // The active representation's name (empty: the default one).
  HRESULT getActiveShapeRepresentation(CATIProduct* product, CATUnicodeString& shapeName);
  // Activates the representation for this instance only.
  HRESULT setActiveShapeRepresentation(CATIProduct* product, CATUnicodeString shapeName);
  HRESULT getNumberOfShapes(CATIProduct* product, int& count);
  HRESULT getShapePathName(CATIProduct* product, const CATUnicodeString& shapeName, CATUnicodeString& path);
  HRESULT getMasterShapeRepresentationPathName(CATIProduct* product, CATUnicodeString& path);
  HRESULT getDefaultShapePathName(CATIProduct* product, CATUnicodeString& path);
  // Appends to the caller's two lists the product's representations with their
  // paths, in the host's order: for a part (fileName a CATPart) those that are
  // not CATParts; otherwise the default representation first, then the others.
  // A visualisation-mode part is switched to default mode for the listing only.
  HRESULT getShapeRepresentations(CATIProduct* product, CATUnicodeString fileName,
                                  RQ3CAAToolsSwitchMgt* switcher, CATListValCATUnicodeString*& shapeNames,
                                  CATListValCATUnicodeString*& shapePaths);
  // Attaches the file to the product as "Shape 1" and activates it for all its
  // instances; 0 and nothing done when the file does not exist.
  HRESULT addShapeRepAndActivateAllInstances(CATIProduct* product, const CATUnicodeString& file);
  // Attaches the file to the instance's reference as "Shape 1" and activates it
  // for this instance only (the others show the default representation).
  HRESULT addShapeRepAndActivateInstance(CATIProduct* instance, const CATUnicodeString& file);
  // Moves the representation of that shape name from oldFile to newFile: with
  // copy the file is copied first (for a CATShape the customer hook before a
  // local save runs first and may write it). Fails, leaving the product as it
  // was, when newFile is not there or the host refuses the new attachment.
  HRESULT replaceShapeRepresentation(CATIProduct* product, CATUnicodeString shapeName,
                                     CATUnicodeString oldFile, CATUnicodeString newFile, unsigned char copy);
  // A foreign-file component whose default representation is a cgr (its path in cgrPath).
  unsigned char isCgrForeignFile(CATIProduct* product, RQ3CAAToolsSwitchMgt* switcher,
                                 CATUnicodeString& cgrPath);
  // inVisu: every loaded document named like the file (the file itself, or its
  // cgr cache file) is a cgr; true also when none is. Always 0.
  HRESULT isFileNameInVisu(CATUnicodeString fileName, unsigned char& inVisu);

  // ---- PDM metadata: result file
  // The companion's answer file "results" of the temporary directory: line 1
  // the status (":ok", ":cancel", ":user_cancel"), then the lines of the request.

  // Replaces the result file with one line holding the text, written whole
  // beside it first and then put in its place. E_FAIL without a configuration
  // manager, and with error 9003 (the failed call: "fopen", ...) when the
  // file cannot be written; the old file then stays as it was.
  static HRESULT createResultFile(CATUnicodeString text);
  // The status of line 1, compared exactly: ":ok" 0, ":cancel" and
  // ":user_cancel" 1, anything else (or no file) -1.
  EnumResultStatus getResultStatus();
  // The status and every further line (an empty last entry when the file ends
  // with a line end); E_FAIL when the file cannot be opened.
  HRESULT getResultInfo(EnumResultStatus& status, TYPVectorCATUnicodeString& lines);
  // The answer to a lock request: `ok` when line 1 is ":ok" and `qvHosted` when
  // line 2 then is "QV" (both ignoring case). E_FAIL when the file cannot be
  // opened or line 1 is empty; 0 with both false for any other line 1.
  HRESULT readResultFileAndGetClient(unsigned char& ok, unsigned char& qvHosted);
  // TEMP and TMP name existing directories; message 11181 names the first that does not.
  static unsigned char checkTempDirectories();

  // The CATIA session's identifier sent with every lock: made once per process.
  CATUnicodeString getCATIA_UUID();

  // ---- PDM metadata: exchange files of the temporary directory
  // The selection files of the companion ("<Context>", its line, "</Context>",
  // then "<selection>" blocks of "<partnumber>" and "<filename>" elements) give
  // two aligned lists, a block's k-th part number with its k-th file name
  // (empty when the block lacks one). They are deleted after reading unless
  // the process keeps them, the command is the state-details update or the
  // debug mode is on.

  // "highlight_v01.txt": three entries per block for the item-revision
  // highlight and the highlight from the web client, one when anyHighlight,
  // else refused (E_FAIL, nothing read). Its context lines may be left out.
  HRESULT readHighlightFile(bool anyHighlight, CATListValCATUnicodeString& contexts,
                            CATListValCATUnicodeString& partNumbers, CATListValCATUnicodeString& fileNames);
  // "documentsOfStatusWindow.xml": one entry per block; the context lines must be there.
  HRESULT readListOfElements(CATUnicodeString& context, CATListValCATUnicodeString& partNumbers,
                             CATListValCATUnicodeString& fileNames);
  // The elements of one block; E_FAIL for an element without its closing tag,
  // a block with neither part number nor file name, or a missing vector.
  HRESULT readSelectionBalise(const TYPVectorCATUnicodeString& lines, TYPVectorCATUnicodeString* partNumbers,
                              TYPVectorCATUnicodeString* fileNames);
  // "CADFilesInSession.txt": the file names of the managed documents in
  // session, one a line (the old file deleted first).
  HRESULT writeCADFilesInSessionFile();
  // The same from the windows of the layout, in order (the web-client window left out).
  HRESULT writeCADFilesInSessionFileForStateDetails();
  // The lines of "Data.txt" of the import directory, the text after the last
  // line end included.
  HRESULT readDataFile(CATListValCATUnicodeString& lines);
  // Asks the question of list 11230 and, on Yes, starts the installation's
  // "displayLogFile.bat" with the file as one argument, detached, without a
  // shell or inherited handles. The result of the program-directory lookup.
  HRESULT displayLogFile(const CATUnicodeString& fullFileName);
  // Show the companion's "backupList" / "catia_check_env.log" (through a
  // ".txt" copy) when there is one; always 0.
  HRESULT displayBackupListFile();
  HRESULT displayCatiaCheckEnvLogFile();
  // Opens the web-client window or brings it to the front; E_FAIL (message
  // 11548) without a hosted web client.
  HRESULT startQuillView();

  // ---- PDM metadata: side files, identity, properties, design tables

  // Every line of the document's side file ("<file>.dat", else in the staging
  // or files directory for a name without directory), with "<DatFileVersion>",
  // "0", "</DatFileVersion>" appended when the file has no version. E_FAIL when
  // there is no side file or it cannot be opened.
  HRESULT readDatTools(CATUnicodeString fileName, const CATUnicodeString& documentIdentity,
                       CATListValCATUnicodeString& lines);
  // The side file's name for the identity lookups, not tested for existence:
  // beside the document; for a name without directory, in the reference
  // directory (export-as-reference names) or in the files directory (its "LFC"
  // folder when the file is there).
  HRESULT getDatFileFullFileName(const CATUnicodeString& fileName, CATUnicodeString& sideFile);

  // ---- PDM metadata: identity of documents
  // A PDM document has a side file naming an item revision. The document name
  // of a product is its reference's file, or for a component with exactly one
  // shape representation that representation's file. Names are turned into
  // physical paths when CATIA uses DLName folders. Identities read through a
  // cache are read once per cache (the model session's, RQ3CAACache.h).

  // The product's item revision, dataset and named reference, its document name
  // and whether it exists in the PDM (a side file, or the assembly-configuration
  // properties of its reference when it has no side file). E_FAIL without a
  // cache when a side file is found.
  HRESULT getCorvaneInformations(CATIProduct* product, RQ3CAACache* cache, CATUnicodeString& itemRevUID,
                                 CATUnicodeString& datasetUID, CATUnicodeString& namedRefUID,
                                 CATUnicodeString& fileName, unsigned char& existsInCor);
  // The same for a file name; a missing side file is no failure.
  HRESULT getCorvaneInformationsFromDatFile(const CATUnicodeString& fileName, RQ3CAACache* cache,
                                            CATUnicodeString& itemRevUID, CATUnicodeString& datasetUID,
                                            CATUnicodeString& namedRefUID, unsigned char& existsInCor);
  // The file (or, for a document not saved yet, its name in the staging
  // directory, or its "LFC" folder during a life-cycle process) has a side
  // file; nameUsed: the name whose side file was found.
  unsigned char isACorElement(CATDocument* document, CATUnicodeString fileName, CATUnicodeString& nameUsed);
  // The side file names an item revision (positional: a first line; tagged: an
  // "<ItemRevUID>" line, whatever its value). Fails without side file.
  HRESULT itemRevUIDExistsInDatFile(CATUnicodeString fileName, CATDocument* document, unsigned char& exists);
  // The side file's load type is one of "LFC", "consult", "LFCCgr",
  // "consultCgr", "Cgr" (loadedFor 1 to 5); false, 0, for any other.
  unsigned char isLoadedForLFCOrConsultOrAsCGR(CATUnicodeString fileName, CATDocument* document,
                                               EnumLoadedFor& loadedFor);
  // The product has a PDM identity: its own side file's item revision, or, for
  // a secondary part, its primary document's. fileName: the document found.
  unsigned char isValidProduct(CATIProduct* product, RQ3CAACache* cache, CATUnicodeString& fileName);
  // The nearest father (components and secondary parts looked through) whose
  // side file names an item revision, counted for the caller, and its document name.
  HRESULT getPrimaryDocument(CATIProduct* product, RQ3CAACache* cache, CATUnicodeString& fileName,
                             CATIProduct*& primaryProduct);
  // The product stands for a file of the PDM (or, when foreign files are
  // managed on save, a non-CATIA file to become one) held as its only shape
  // representation.
  unsigned char isAForeignFile(CATIProduct* product);
  // Before a save of a product with shape representations: which of its shape
  // files is a PDM file, and whether the product is a foreign file. -11171
  // (after message 11188 or 11171) when such a file cannot be saved with it;
  // 11175 for a single file without side file.
  HRESULT preAnalysisForForeignFile(CATIProduct* product, CATListValCATUnicodeString* shapeFiles,
                                    unsigned char& foreign);
  // A part, drawing, process, analysis or product whose file exists.
  unsigned char isValidDocForRLD(CATDocument* document);
  // The instance description starts with "SecondaryPart" and, unless the side
  // file is missing, the item revision is empty.
  HRESULT isElementSecondaryPart(CATIProduct* product, unsigned char datFileMissing,
                                 CATUnicodeString itemRevUID, unsigned char& isSecondary);
  // The same with the instance description read already by the caller
  // (getInstanceDescription, which succeeded); null: read here.
  HRESULT isElementSecondaryPart(CATIProduct* product, unsigned char datFileMissing,
                                 CATUnicodeString itemRevUID, const CATUnicodeString* description,
                                 unsigned char& isSecondary);
  // A cgr file of CATIA's cache (local or release cache) mapped back to the
  // CATPart, CATShape, model or jt document it stands for; any other name is
  // given back unchanged.
  static HRESULT extractFileNameFromCacheFileName(CATUnicodeString cacheFileName, CATUnicodeString& fileName);

  // ---- PDM metadata: instance descriptions (src/metadata)
  // The first line of an instance description is the integration's: "TAVO_ID_"
  // and the PDM occurrence identifier (possibly after a "Context" marker, on
  // the same line or on a line of its own), a "VUTR_ID_" line (also second,
  // right after the identity), "BrokenIcon", "IgnoreNode" or "SecondaryPart".
  // Every other line is the user's and is kept.

  // The description of the product instance itself; E_FAIL without product,
  // properties or description.
  HRESULT getProductInstanceDescription(CATIProduct* product, CATUnicodeString& description);
  // The instance description as seen in the first product parent: the
  // product's own when its father is a reference, else that of its instance
  // below the root of its father's document. Empty with 0 for a product
  // without father; E_INVALIDARG for a null product.
  HRESULT getInstanceDescription(CATIProduct* product, CATUnicodeString& description);
  // The same description with the instance it is read from (counted), for a
  // caller that reads the instance too; inFirstParent: that instance is the
  // one getInstanceInFirstProductParent gives, not the product itself. A
  // failed read, or a product without father (S_FALSE), gives no instance.
  HRESULT getDescribedInstance(CATIProduct* product, CATIProduct*& instance, bool& inFirstParent,
                               CATUnicodeString& description);
  // The same through the kept root when the product's father is the one it
  // was kept for (null: as above).
  HRESULT getDescribedInstance(CATIProduct* product, CATIProduct*& instance, bool& inFirstParent,
                               CATUnicodeString& description, RQ3CAAToolsFatherRoot* kept);
  // Writes the description that getInstanceDescription reads (a product
  // without father: its instance below the root of its document).
  HRESULT setInstanceDescription(CATIProduct* product, const CATUnicodeString& description);
  // For each pair: "InstanceName" renames the instance; "DescriptionInst"
  // rewrites the product's description with the identity of the value (mapping
  // escapes decoded first; "BrokenIcon" marks a broken instance, an empty
  // value removes the key). With updateFlag the identity replaces the key
  // lines, and an instance below a component father has its description in
  // the component's reference cleaned of the integration's lines. Other names
  // are ignored. The last host call's result.
  HRESULT setInstanceProperties(CATIProduct* product, const CATListValCATUnicodeString& names,
                                const CATListValCATUnicodeString& values, unsigned char updateFlag);
  // Removes the integration's key lines, leaving the user's text; always 0.
  HRESULT cleanInstanceDescription(CATUnicodeString& description);
  // Cleans the description of the product's instance in its father's reference
  // (an empty description is left alone).
  HRESULT cleanDescriptionForRelativeOccUnderComponent(CATIProduct* product);
  // Makes "SecondaryPart" the first line of the product's own description,
  // once; an ignore node is left alone.
  HRESULT addSecondaryPartInInstanceDescription(CATIProduct* product);
  // Undoes the one-line transport of a value: "@=@" becomes a line feed, "#=#"
  // a tab; always 0.
  static HRESULT replaceCharsForMappings(CATUnicodeString& value);

  // ---- PDM metadata: user properties of a product's reference
  // Knowledge parameters published by the reference's user-property publisher;
  // a property's name is the last segment of its parameter's full name.

  // The user properties that have a value, in publication order: names and
  // value texts ("1"/"0" for booleans; line breaks and tabs written "@=@" and
  // "#=#", Ctrl-Z as "_"). E_FAIL, lists empty, without product, properties or
  // publisher.
  HRESULT getUserProperties(CATIProduct* product, CATListValCATUnicodeString& names,
                            CATListValCATUnicodeString& values);
  // Writes the attributes (type codes "s", "i", "b", "d") into the properties of
  // those names (exact match); a missing one is created when the configuration
  // creates properties for the mapping (read-only when configured so; an "OEM"
  // name not while the command leaves OEM properties alone). The last update's
  // or creation's result; 0 for no names.
  HRESULT setUserProperties(CATIProduct* product, CATListValCATUnicodeString names,
                            CATListValCATUnicodeString values, CATListValCATUnicodeString types);
  // Removes the first property of that name; always 0.
  HRESULT RemoveProperty(CATIProduct* product, CATUnicodeString name);
  // Removes every "QOF_DatasetUid", "QOF_DatasetLastVersion" and
  // "QOF_ItemRevName" property; always 0.
  HRESULT removeQOFProperties(CATIProduct* product);
  // Gives the first property whose full name holds the name the access mode 0
  // read-only, 1 read-write or 2 user.
  HRESULT changePropertyAccess(CATIProduct* product, CATUnicodeString name, int mode);
  // The short name of a parameter: the text after the last "\" of its full
  // name. E_FAIL, name empty, for a null parameter.
  HRESULT getNameProperty(CATICkeParm_var parameter, CATUnicodeString& name);

  // ---- PDM metadata: OEM attributes and attributes read back (src/metadata)
  // Attribute lists are flat: name, value, name, value ... Values read back
  // from CATIA give booleans as "1"/"0", line breaks and tabs as "@=@" and
  // "#=#", and the product source as "0" unknown, "1" made, "2" bought.

  // Appends the OEM pairs of a file (names with the configured OEM prefix and
  // "_"): its file path ("/" separators, relative to the import directory when
  // the file lies in it; the bare file name for a file of a DLName folder), its
  // DLName, then the document's mapped attributes (the reference description
  // cut to 255 characters without splitting an escape) and the source (empty
  // when not given). Never a failure.
  HRESULT createOEMAttributes(CATListValCATUnicodeString attributes, CATUnicodeString filePath,
                              CATUnicodeString displayName, CATListValCATUnicodeString& output);
  // The file-path text shown for an imported file (backslash separators): the file
  // name alone for a DLName path, else as createOEMAttributes makes it.
  HRESULT createOEMFilePathAttribute(CATUnicodeString filePath, CATUnicodeString displayName,
                                     CATUnicodeString& filePathAttribute);
  // The value text of the feature's attribute of that name; empty when none.
  CATUnicodeString getValAttribute(CATISpecObject* feature, CATUnicodeString name);
  // The text of one knowledge attribute of the product ("** undefined **"
  // without a value, "** failed to convert **" without a text form); a name the
  // product does not have leaves the value as it was.
  HRESULT retrieveGivenValue(CATIProduct* product, CATUnicodeString name, CATUnicodeString& value);
  // The same for the root product of a document file; a document that is not
  // loaded is opened for the time of the call and removed again.
  HRESULT retrieveObjectAttribute(const CATUnicodeString& fileName, const CATUnicodeString& attributeName,
                                  CATUnicodeString& value);
  // Appends the document's product properties, the parameters of its root
  // reference ("CATIARefParam.<name>") and, for a part that is modified or
  // when the configuration says so, of its part ("CATIAPartParam.<name>"),
  // then its user properties ("PartNumber" left out). Without a cache the
  // document counts as unmodified.
  HRESULT retrieveObjectAttributes(CATDocument* document, RQ3CAACache* cache,
                                   CATListValCATUnicodeString& attributes);
  // Appends the product's knowledge attributes and its reference's parameters.
  HRESULT retrieveObjectAttributes(CATIProduct* product, CATListValCATUnicodeString& attributes);
  // ---- PDM metadata: design tables (src/metadata)
  // A design table drives knowledge parameters from a table file; each row
  // after the headings is a configuration. Where a document keeps its tables
  // depends on its kind (taken from its storage name's extension): a part's
  // are the relations of its root product's publisher, a product's or a
  // drawing's the members of its root container, an analysis's and each
  // process's are inside the named sets their publisher publishes directly.
  // Lists of tables are appended to in the order of the search. The switcher
  // (may be null) switches a part's root product to design mode for the search
  // and back; force lets it switch when switching is disabled.

  // The document's tables, appended; always 0. A search that fails is
  // reported, a document without tables is not.
  HRESULT getDesignTableList(CATDocument* document, RQ3CAAToolsSwitchMgt* switcher, unsigned char force,
                             CATListValCATISpecObject_var& tables);
  HRESULT getDesignTableInPartDocument(CATDocument* document, RQ3CAAToolsSwitchMgt* switcher,
                                       unsigned char force, CATListValCATISpecObject_var& tables);
  HRESULT getDesignTableInAnalysisDocument(CATDocument* document, CATListValCATISpecObject_var& tables);
  HRESULT getDesignTableInProcessDocument(CATDocument* document, CATListValCATISpecObject_var& tables);
  // The tables inside the publisher's named direct children (emptied first).
  HRESULT getDirectDesignTablesChildren(CATIParmPublisher* publisher, CATListValCATISpecObject_var& tables);
  // The first table whose full file name is that one, ignoring case (counted for the caller).
  unsigned char getDesignTable(CATDocument* document, const CATUnicodeString& fullFileName,
                               RQ3CAAToolsSwitchMgt* switcher, unsigned char force, CATIDesignTable*& table);
  // The full path of the design table's source file (empty when unreadable).
  HRESULT getDesignTableFullFilename(CATIDesignTable* table, CATUnicodeString& fileName);
  // The table's knowledge name; the name of its automation view.
  HRESULT getDesignTableName(CATIDesignTable* table, CATUnicodeString& name);
  HRESULT getDesignTableNameProperty(CATIDesignTable* table, CATUnicodeString& name);
  // For an assembly: its file and root product first, then each product below
  // of a file not listed yet (counted for the caller, who releases each one),
  // and, when manageDesignTables, the table files of the products' documents
  // (the assembly's own are not listed). For another document only its table files.
  HRESULT getAllProductsAndDesignTablesNames(CATDocument* document, RQ3CAAToolsSwitchMgt* switcher,
                                             unsigned char manageDesignTables,
                                             CATListValCATUnicodeString& designTableFiles,
                                             CATListPtrCATIProduct& products,
                                             CATListValCATUnicodeString& productFiles);
  // The extension (taken from the name when empty) is exactly "txt", "xls", "xlsx" or "xlsm".
  unsigned char isACatdesigntable(const CATUnicodeString& fileName, CATUnicodeString extension);

  // ---- Design tables: records and checksums (src/metadata)
  // A record of a table: its full file name (as the table holds it, a DLName
  // form when CATIA uses them), that name without extension, its sheet (the
  // active sheet of a workbook, else 1), its current configuration, the
  // checksum of that configuration's row, the products other than the root
  // that it drives ("!!!" and each one's file name) and its name. A checksum is
  // the MD5 of the row's cell texts run together, in the local 8-bit code page,
  // as 32 lower-case hexadecimal digits.

  // The cell texts of the configuration's row, in the order of the table's parameters.
  CATUnicodeString getConfigurationValues(CATIDesignTable* table, int configuration);
  // Reloads the sheet from its file: 0, or E_FAIL when there is no sheet or the reload fails.
  HRESULT updateDesignTableCurrentSheet(CATICkeSheet* sheet);
  // partNumbers: part number -> file name (CATUnicodeString*), may be null;
  // driven products are only read with a root part number. E_FAIL, no field
  // filled, for a table whose file is not on disk.
  HRESULT readDesignTableInformation(CATIDesignTable* table, const CATUnicodeString& rootPartNumber,
                                     TYPMapCATUnicodeStringPVoid* partNumbers, CATUnicodeString& fileName,
                                     CATUnicodeString& shortName, int& sheet, int& configuration,
                                     CATUnicodeString& checksum, CATUnicodeString& drivenProducts,
                                     CATUnicodeString& name);
  // The records of the document's tables as seven aligned lists (appended to).
  // For an assembly the parts below are switched to default mode to be read
  // (through the switcher when given). The result of the last table read, or
  // of the search when none was.
  HRESULT getDesignTableSheet(CATDocument* document, RQ3CAAToolsSwitchMgt* switcher, unsigned char force,
                              CATListValCATUnicodeString& fileNames, CATListValCATUnicodeString& shortNames,
                              CATRawCollint& sheets, CATRawCollint& configurations,
                              CATListValCATUnicodeString& checksums,
                              CATListValCATUnicodeString& drivenProducts, CATListValCATUnicodeString& names);
  // Checksums of the table of that file for the aligned sheets and
  // configurations (decimal texts): appended (first pass, an empty checksum
  // list) or put in place of each "ERROR" (update pass). An entry whose sheet
  // does not exist gets an empty checksum, or leaves the lists in the update
  // pass of a workbook. The table's active sheet and configuration are put
  // back. The table file is backed up beside itself before anything may touch
  // it and is put back at the end; when no backup can be made nothing touches
  // it and the entries to compute get "ERROR". Lists shorter than the sheets
  // are missing values: an update's missing checksums are computed, an entry
  // without configuration is not ("ERROR" in a first pass). found: the table
  // exists. Always 0.
  HRESULT calculateCheckSums(CATDocument* document, const CATUnicodeString& fullFileName,
                             RQ3CAAToolsSwitchMgt* switcher, unsigned char force,
                             CATListValCATUnicodeString& sheets, CATListValCATUnicodeString& configurations,
                             CATListValCATUnicodeString& checksums, unsigned char& found);
  // The document's side file already carries design-table data.
  unsigned char isDesignTableInfoInDatFile(const CATUnicodeString& fullFileName, CATDocument* document);

  // ---- PDM metadata: product search queries (src/metadata)
  // Queries of the host's search language (CATIIniSearchServices.h): criteria
  // in parentheses joined with " +"; each value passes through the search
  // services' correction first. A file criterion matches the products whose
  // default representation file ends with the file name; a drawing, catalog,
  // process or analysis file has no part-number criterion.

  // For each position of the two equal-length lists: the file criterion, then
  // (for the other kinds, or without file) the part-number criterion; E_FAIL
  // (message 9001) for missing lists or lists of different lengths. The query
  // is emptied first and holds what was built when a correction fails.
  HRESULT createQuery(const CATListValCATUnicodeString* fileNames,
                      const CATListValCATUnicodeString* partNumbers, CATUnicodeString& query);
  // The same without the files that are design-table sources, then a
  // criterion for each design-table name that is not empty.
  HRESULT createQuery(const CATListValCATUnicodeString* fileNames,
                      const CATListValCATUnicodeString* partNumbers,
                      const CATListValCATUnicodeString* designTableNames, CATUnicodeString& query);
  // Runs the query in the current editor's document (else in every document
  // opened for itself): a new selection set for the caller, or null and E_FAIL
  // when the query is empty or unreadable or nothing matched.
  HRESULT executeQuery(const CATUnicodeString& query, CATSO*& result);

  // ---- Document links: drawings, catalogs, publications (src/links)
  // What loaded documents point to, read through the host's interfaces.
  // Documents listed are the host's (not counted); name and document lists
  // returned together are aligned, the names unique.

  // One name per sheet for its auxiliary files: the sheet's name, or, when an
  // earlier sheet took it, the name, "_" and the first free number from 1 to
  // 999 (suffixed then set). E_FAIL (9001) without sheets, (9008) when no
  // number is free.
  HRESULT computeSheetNameAsAuxiliary(TYPVectorPCATISheet* sheets, TYPVectorCATUnicodeString& names,
                                      unsigned char& suffixed);
  // Before a save: a drawing (type 3) is updated when the preferences of the
  // command ask for it; a part (type 2) that is not up to date is added to the
  // question list 11208 when checking parts is asked for. 0, E_FAIL for a null document.
  HRESULT documentIsUpToDate(CATDocument* document, int type);
  // Appends the documents that the chapter's descriptions point to (and those
  // of its sub-chapters of the same catalog, each visited once): a document
  // named by a description whose object cannot be had is opened to look for it
  // and removed again when it is not there; it is then listed without document.
  // Always 0.
  HRESULT getCatalogLinkedDoc(CATDocument* catalog, CATICatalogChapter* chapter,
                              CATListPtrCATDocument& documents, CATListValCATUnicodeString& names,
                              CATListValCATICatalogChapter_var& visited);
  // The multi-model links of a loaded part: for each input of each link, the
  // context document's storage name and the input's publication name (emptied
  // first). A context that is not loaded is loaded for the reading and
  // removed again. E_FAIL for another kind of file, a part not in session or
  // one without link container.
  HRESULT getMMLLinksForPart(const CATUnicodeString& fullFileName, CATListValCATUnicodeString& contexts,
                             CATListValCATUnicodeString& publications);
  // Appends the product's publication names and, with timeStamps, the time of
  // each published feature as local "%Y %m %d %H:%M:%S" ("ERROR" when there
  // is no feature; a part in visualisation mode is switched to design mode
  // through the switcher to reach it). E_FAIL without publisher, S_FALSE
  // (1) when there is no publication.
  HRESULT getPublications(RQ3CAAToolsSwitchMgt* switcher, CATIProduct* product, unsigned char timeStamps,
                          CATListValCATUnicodeString& names, CATListValCATUnicodeString& stamps);
  // Resolves every link of the drawing's features, loading what they point to.
  HRESULT loadAllDrawingLinks(CATDocument* drawing);
  // For each drawing (opened and locked when it is not loaded yet): its
  // documents, which assemblies use them (perAssembly: one entry per assembly,
  // the names of the drawings that show it joined by the separator) and the
  // missing ones reported (manageListOfMissingAssyPerDrawing). What was opened
  // is unlocked and closed again, also after the user cancelled.
  HRESULT initListOfDrawings(const CATListValCATUnicodeString& assemblies,
                             const CATListValCATUnicodeString& drawings, const CATUnicodeString& separator,
                             unsigned char detailSheets, CATListValCATUnicodeString& perAssembly,
                             unsigned char* cancelled);
  // knownIn / knownOut: document full name + assembly file, seen in / not in
  // that assembly. The documents found in no assembly are shown in warning
  // 11211 (11147 and the drawing's name first) when the warning is relevant.
  // Assemblies opened for the check are appended to openedDocuments. Always 0.
  HRESULT manageListOfMissingAssyPerDrawing(
      const CATUnicodeString& drawingName, const CATListPtrCATDocument& pointedDocuments,
      const CATListValCATUnicodeString& assemblies, const CATUnicodeString& separator,
      CATListValCATUnicodeString& knownIn, CATListValCATUnicodeString& knownOut,
      CATListValCATUnicodeString& perAssembly, CATListPtrCATDocument& openedDocuments);
  // A product among the files is shown in a window of the scene-view
  // background (10, 100, 100)/255; fileName: its file name.
  unsigned char isDrawingLinkedDocumentInSceneView(const CATListValCATUnicodeString& fileNames,
                                                   CATUnicodeString& fileName);
  unsigned char isThereAnyDrawingInSession();

  // ---- Drawing parameters (src/metadata)
  // The PDM attributes of a drawing live in its knowledge parameters: those of
  // every parameter set of the drawing's container, set after set.

  // The drawing's parameters (each entry counted for the caller); 0 and an
  // empty list for a null drawing.
  HRESULT getDrawingParameters(CATIDrawing* drawing, CATListPtrCATBaseUnknown& parameters);
  // The same, with the set of each parameter at the same position (counted too).
  HRESULT getDrawingParametersAndParameterSets(CATIDrawing* drawing, CATListPtrCATBaseUnknown& parameters,
                                               CATListPtrCATBaseUnknown& sets);
  // Writes the attributes (type codes "s", "i", "b", "d") into the parameters of
  // those short names, the first found; a missing one is created in the
  // drawing's current set as a user parameter when the configuration creates
  // properties for the mapping (read-only when configured so; an "OEM" name not
  // while the command leaves OEM properties alone). 0 for no names.
  HRESULT setDrawingParameters(CATDocument* document, CATListValCATUnicodeString names,
                               CATListValCATUnicodeString values, CATListValCATUnicodeString types);
  // Removes the first parameter of that short name from its set; always 0.
  HRESULT removeDrawingParameter(CATDocument* document, CATUnicodeString name);
  // Gives the first parameter whose full name holds the name the access mode
  // 0 read-only, 1 read-write or 2 user.
  HRESULT changeDrawingParameterAccess(CATDocument* document, CATUnicodeString name, int mode);

  // ---- Document links: the bytes of document files
  // (the link scanner itself is RQ3CAAToolsLinks)

  // The whole file in memory, in one read (a new string for the caller), or
  // null when it is missing, empty, unreadable or of 2 GiB or more.
  RQ3CAAToolsString* readBinaryFile(CATUnicodeString path);
  // 1 to 4 bytes at position + k * (stride + 1) as one unsigned number (byte 0
  // least significant when littleEndian is not 0); a 4-byte value with its top
  // bit set is negative; a byte past the data reads as 0; 1 byte: the byte at
  // the position; any other count gives 0.
  int getInt(RQ3CAAToolsString* data, unsigned int position, unsigned int byteCount,
             unsigned int littleEndian, unsigned int stride);
  // The byte order of the 4-byte count at the position: 1 little-endian, 0 big-endian.
  unsigned int isLittleEndian(RQ3CAAToolsString* data, int position);
  // The value of the text's leading decimal number (blanks and a sign
  // allowed, 0 when there is none) in value, and 0; -1 for a null text.
  int stringToInt(RQ3CAAToolsString* text, int* value);

  // ---- Document links: the identifier of a multi-model link
  // The part's root product keeps, as an attribute named by the reference,
  // the list (UUID, link file name). The UUID is the one kept there, else the
  // "LinkUuid" of a feature of the part identified by the reference, else a
  // new one; it is stored again with the file name. An empty reference
  // empties uuid and stores nothing; a document without such a root product
  // stores nothing and leaves uuid as it was. Always 0.
  long storeUuidAndLnkFileName(CATDocument* document, CATUnicodeString reference,
                               CATUnicodeString linkFileName, CATUnicodeString& uuid);
  // A new list (the caller deletes it) of the features below the part of the
  // document's root product with an identifier that holds the reference,
  // once per such identifier, walking the part's tree; empty for an empty reference.
  CATListValCATISpecObject_var* getRefSpecObject(CATDocument* document, CATUnicodeString reference);

 private:
  // The document of the product's reference as a linkable object gives it (null
  // without one); kept for the last references while a build's records ask.
  static CATDocument* documentOfReference(CATIProduct* product, bool& hasReference, bool& linkable);
  // The broken-link test, with the file name known (null: asked).
  unsigned char brokenIconTest(CATIProduct* product, RQ3CAAToolsSwitchMgt* switcher, CATDocument* known,
                               const CATUnicodeString* fullFileName);
  void getListSpecObjects(CATINavigateObject* object, CATListValCATISpecObject_var* list,
                          CATUnicodeString text);
  // The new description for the identity value (see setInstanceProperties); always 0.
  HRESULT processInstanceDescription(CATUnicodeString value, CATUnicodeString& description,
                                     unsigned char updateFlag);
};

// The MD5 digest (RFC 1321) of the bytes of a zero-terminated string (the zero
// not included) as 32 lower-case hexadecimal digits: a new buffer of 33
// characters (the caller deletes it with delete[]).
char* computeMD5(const char* text);
