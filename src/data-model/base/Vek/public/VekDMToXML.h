// The writer of the description file "desc.xml": the model travels in it to
// the companion (save phases 1 and 2, import, background save, spreadsheets,
// life cycle, state details, status update, synchronisation of active shapes,
// and a plain list of documents for the requests that only name documents).
//
// The file looks like XML but is a line-oriented text of its own: every tag
// and every value stands alone on a line, there are no attributes, no
// indentation and no character references; the companion reads it line by
// line. It is written in text mode (CR LF line ends on Windows). A value is
// always one line: its line breaks are written "@=@" and its tabs "#=#", the
// escapes the companion reads in mapping values.
//
// The lines go to a file beside the path, through the writer's buffer a
// block at a time to the stream, and are flushed once at the end, the flush
// checked; only a file written whole is put in the path's place
// (UTILExchangeFile), so the companion never reads a cut description.
//
// A writer serves one request and lives for it:
//
//   VekDMToXML writer(path);   // opens the file beside the path
//   writer.execute(session);   // writes the whole file and puts it in place
//   if (!writer.isWritten())   // the request that hands it over is not sent
//
// Each element written for a model object carries that object's handle
// ("POINTER_ADDRESS", its address as "%p" prints it); the writer enters every
// handle into the model session's table of issued handles, through which the
// reader maps the companion's answer back to the same objects. The element
// count written after the options is exactly the number of elements the
// request writes; an element whose chain of model objects is incomplete is
// left out, and the difference is reported as error 2104 once the file is
// closed.
//
// A catalog work space (its "FileType" 8) is written in the catalog's order:
// the catalog, what it links (work spaces, catalog-specific documents and
// design tables, each under the document it hangs from), then the passive
// part and product work spaces and the visible design tables of their own.
// Design tables travel as elements of their own, and the element of a
// document that uses them lists them.
//
// The writer never changes the model, except for the document mark
// "IsAlreadyWritten" (the first element written for a document carries its
// modified flag and attributes; a catalog's file clears it first) and the
// description attributes cut to 255 characters. It runs on the host's
// user-interface thread only.
#pragma once

#include <cstddef>
#include <cstdio>
#include <map>
#include <vector>

#include "CATUnicodeString.h"
#include "WinTypes.h"

class TYPVectorCATUnicodeString;
class TYPVectorPRQ3CAAVekDocument;
class TYPVectorPVekItem;
class TYPVectorPVekLink;
class VekAbsoluteOccurrence;
class VekComponent;
class VekDocument;
class VekFile;
class VekItem;
class VekRelativeOccurrence;
class VekSession;
class VekWorkSpace;
class CATListValCATUnicodeString;
class RQ3CAAVekPly;
class UTILExchangeFile;

class VekDMToXML {
 public:
  // Opens the file beside the path for writing in text mode; the path itself
  // is untouched until the file is complete. When it cannot be opened, error
  // 2102 "fopen" is reported and every entry point writes nothing (those with
  // a result answer E_FAIL).
  explicit VekDMToXML(const char* path);
  // Closes the file when an entry point has not closed it (and puts it in
  // place when it was written whole).
  ~VekDMToXML();
  VekDMToXML(const VekDMToXML&) = delete;
  VekDMToXML& operator=(const VekDMToXML&) = delete;

  // The whole file for the session's work spaces, written for the running
  // command; the file is closed at the end.
  void execute(VekSession* session);
  // The status update of the documents (header, one element per document);
  // the file is closed at the end. E_FAIL for a document without parent
  // item (the elements before it are written, the file is closed) or when
  // the file could not be written.
  HRESULT execute(VekSession* session, TYPVectorPRQ3CAAVekDocument* documents);
  // The plain list of documents: one "doc" group per item, no header; the
  // file is closed at the end. 0 (E_FAIL only when the file could not be
  // written whole).
  HRESULT execute(TYPVectorPVekItem* items);
  // The catalog browser's list of documents: one "doc" group per file name
  // whose side file could be read (the others are journalled and left out),
  // no header. The file stays open until the writer is destroyed. The result
  // of the last side-file read, 0 for no name (E_FAIL when the file could
  // not be written).
  HRESULT writeDocumentsForCatalogBrowser(const CATListValCATUnicodeString& fileNames);

  // The file is in its place, whole: the last entry point wrote every line
  // and the file was put where the companion reads it. False before the file
  // is closed and after any failure, in which case whatever stood at the
  // path is left as it was.
  bool isWritten() const { return _written; }

  // Whether the document named by the work space (its "ShortFileName"), else
  // by the component's or the document's "fullPathName" (its file part), is
  // one of the names, compared exactly.
  bool isDocumentSelectedInStateDetailsUpdate(const CATListValCATUnicodeString& fileNames,
                                              VekWorkSpace* workSpace, VekComponent* component,
                                              VekDocument* document);

  // Appends to target each link of source whose secondary exists and whose
  // secondary's UID no link of target has already (case ignored). A null
  // target becomes a new vector (the caller deletes it) when a link is added.
  static void merge(TYPVectorPVekLink*& target, TYPVectorPVekLink* source);

  // The matrix text of a matrix property: its first 12 values, "%.16G" each,
  // one blank between, with "." as decimal point whatever the locale. A null
  // matrix gives the empty text. The buffer holds at least 512 characters.
  static void getMatrixString(const double* matrix, char* buffer);

 private:
  // ---- The walk
  void executeForNonCatalogWorkSpace(VekSession* session);
  // The visible design tables of the session, in its document map's order.
  int countDesignTables(VekSession* session);
  void writeDesignTables(VekSession* session, unsigned char marking);
  // Elements the walk of the work space writes (itself, then its occurrences
  // not hidden by an ignore node or, in the state details, a broken icon),
  // with the state-details secondaries that follow them.
  int getNumberOfObjectsInWsp(VekWorkSpace* workSpace, VekSession* session);
  int countOccurrences(VekAbsoluteOccurrence* occurrence, VekSession* session);
  int countSecondaryElements(VekComponent* component);
  // The first-level occurrences of the work space by index, found once for the count and the walk
  // of one run (the run changes no link).
  const std::vector<VekAbsoluteOccurrence*>& firstLevelOf(VekWorkSpace* workSpace);
  // The occurrences of the work space that the walk writes, in its order (each
  // before its children, children by index, none left out), found once for the
  // count and the walk of one run.
  const std::vector<VekAbsoluteOccurrence*>& walkOf(VekWorkSpace* workSpace);
  void writeHeader(int count, VekSession* session);
  void writeDesc(VekComponent* component, VekSession* session, VekDocument* catalogDocument,
                 unsigned char marking);
  void writeDescAssemblyAbsoluteOccurrences(VekWorkSpace* workSpace, VekSession* session,
                                            unsigned char marking);
  // The element of the running command for the object whose chain is found.
  void writeChosenElement(unsigned char occurrence, VekSession* session, VekComponent* component,
                          VekItem* item, VekDocument* document, VekFile* file,
                          VekRelativeOccurrence* relativeOccurrence, VekComponent* parentComponent,
                          VekItem* parentItem, VekDocument* parentDocument, VekFile* parentFile,
                          unsigned char marking);
  void collectOccurrences(VekAbsoluteOccurrence* occurrence, std::vector<VekAbsoluteOccurrence*>& walk);
  // Closes the root and the file, then compares the counts (error 2104 with
  // the operation as context).
  void closeFile(const char* operation = "closeFile");
  // Puts the file in its place when every line was written, else leaves the
  // place as it was; the stream is gone afterwards.
  void commitFile();

  // ---- Line primitives
  void writeOpenBalise(const CATUnicodeString& tag);
  void writeCloseBalise(const CATUnicodeString& tag);
  void writeOpenBalise(const char* tag);
  void writeCloseBalise(const char* tag);
  // The tag line of the name (n bytes): "<name>", or "</name>" when closing.
  void writeTagLine(const char* name, size_t n, bool closing);
  // "<name>", the value line (t bytes), "</name>".
  void writeTagged(const char* name, const char* text, size_t t);
  // The same with the name's length n known.
  void writeTagged(const char* name, size_t n, const char* text, size_t t);
  // The length of the tag's 8-bit text (at bytes), measured once per tag.
  size_t tagLength(const CATUnicodeString& tag, const char* bytes);
  // Nothing when value and default are empty and force is false; otherwise
  // the tag, the value (or the default when the value is empty), the close tag.
  void writeBalise(const CATUnicodeString& tag, const CATUnicodeString& value,
                   const CATUnicodeString& defaultValue, unsigned char force);
  void writeBalise(const CATUnicodeString& tag, int value);
  void writeBalise(const CATUnicodeString& tag, const void* handle);
  void writeValue(const CATUnicodeString& value);
  // Mode 1 the document-type open tag, 2 its close tag ("Unknown" for a
  // component that is a broken icon).
  void writeBaliseFileType(VekDocument* document, int mode, VekComponent* component);
  // The open tag and the count of a counted list.
  void writeListHeader(const CATUnicodeString& block, int count);
  // One "doc" group of a plain document list (empty fields left out).
  void writeDocGroup(const CATUnicodeString& fileName, const CATUnicodeString& revUid,
                     const CATUnicodeString& dstUid, const CATUnicodeString& namedRefUid);
  // One line: the texts run together and the line end, into the writer's buffer.
  void writeLine(const char* text);
  void writeLine(const char* prefix, const char* text, const char* suffix);
  // The same with the lengths known.
  void writeLine(const char* prefix, size_t p, const char* text, size_t t, const char* suffix, size_t s);
  // Room for n bytes at the end of the writer's buffer, handed to the stream
  // first when they would not fit; null for more than the buffer holds (and
  // without a stream).
  char* room(size_t n);
  // Hands the buffered lines to the stream.
  void flushBuffer();

  // ---- Fields (a null object that a field needs writes nothing)
  void writePointerAddress(VekComponent* component, VekSession* session);
  void writeInstanceName(VekComponent* component);
  void writeOCCUID(VekComponent* component);
  void writeInstanceDescription(VekComponent* component);
  void writeParentPartNumber(VekItem* parentItem, unsigned char occurrence);
  void writeParentInstanceName(VekComponent* parentComponent, unsigned char occurrence);
  void writeParentDocName(VekFile* parentFile, unsigned char occurrence);
  void writeParentDatasetUID(VekDocument* parentDocument, unsigned char occurrence);
  void writeParentItemRevUID(VekItem* parentItem);
  void writeParentComp(VekComponent* component, unsigned char occurrence);
  void writeRelativeMatrix(VekRelativeOccurrence* relativeOccurrence, unsigned char occurrence);
  void writeMatrixAction(VekComponent* component, unsigned char occurrence);
  void writePartNumber(VekItem* item, VekComponent* component);
  void writeDatasetUID(VekDocument* document, VekComponent* component);
  void writeType(VekComponent* component, VekDocument* document);
  void writeItemRevUID(VekItem* item, VekComponent* component);
  void writeDatasetVersion(VekDocument* document);
  void writeDateLastModification(VekDocument* document);
  void writeNamedRefUID(VekDocument* document, VekComponent* component);
  void writeOldModelName(VekItem* item);
  void writeBVRDate(VekDocument* document);
  void writeNomenclature(VekItem* item);
  void writeFileName(VekFile* file, VekComponent* component);
  void writeOldFileName(VekFile* file);
  void writeFileVersion(VekFile* file);
  void writeCheckAction(VekComponent* component);
  void writeMAJ(VekComponent* component);
  void writeModifiedFlag(VekComponent* component);
  void writeDocUUID(VekDocument* document);
  void writeIsDocSelected(VekDocument* document);
  void writeMask(VekComponent* component);
  HRESULT writeConfiguration(VekWorkSpace* workSpace);
  // The value of "Type" (component type and catalog mark).
  CATUnicodeString componentType(VekComponent* component, VekDocument* document);

  // ---- Elements
  void writeDescForSavePhase1(unsigned char occurrence, VekSession* session, VekComponent* component,
                              VekItem* item, VekDocument* document, VekFile* file,
                              VekRelativeOccurrence* relativeOccurrence, VekComponent* parentComponent,
                              VekItem* parentItem, VekDocument* parentDocument, VekFile* parentFile,
                              unsigned char marking);
  void writeDescForSavePhase2(unsigned char occurrence, VekSession* session, VekComponent* component,
                              VekItem* item, VekDocument* document, VekFile* file,
                              VekRelativeOccurrence* relativeOccurrence, VekComponent* parentComponent,
                              VekItem* parentItem, VekDocument* parentDocument, VekFile* parentFile);
  void writeDescForImport(unsigned char occurrence, VekSession* session, VekComponent* component,
                          VekItem* item, VekDocument* document, VekFile* file,
                          VekRelativeOccurrence* relativeOccurrence, VekComponent* parentComponent,
                          VekItem* parentItem, VekDocument* parentDocument, VekFile* parentFile,
                          unsigned char marking);
  void writeDescForBRR(unsigned char occurrence, VekSession* session, VekComponent* component, VekItem* item,
                       VekDocument* document, VekFile* file, VekRelativeOccurrence* relativeOccurrence,
                       VekComponent* parentComponent, VekItem* parentItem, VekDocument* parentDocument,
                       VekFile* parentFile);
  void writeDescForCreateSpreadSheet(unsigned char occurrence, VekSession* session, VekComponent* component,
                                     VekItem* item, VekDocument* document, VekFile* file,
                                     VekRelativeOccurrence* relativeOccurrence, VekComponent* parentComponent,
                                     VekItem* parentItem, VekDocument* parentDocument, VekFile* parentFile,
                                     unsigned char marking);
  void writeDescForLifeCycle(unsigned char occurrence, VekSession* session, VekComponent* component,
                             VekItem* item, VekDocument* document, VekFile* file);
  void writeDescForStateDetails(unsigned char occurrence, VekSession* session, VekComponent* component,
                                VekItem* item, VekDocument* document, VekFile* file);
  HRESULT writeAllSecondariesForStateDetail(unsigned char occurrence, VekSession* session,
                                            VekComponent* component, VekItem* item, VekDocument* document,
                                            VekFile* file);
  HRESULT writeDescForUpdateStatus(VekSession* session, TYPVectorPRQ3CAAVekDocument* documents);
  void writeRootDocForStateDetail();
  // The elements of the requests other than the save: the fields of the kind,
  // in the kind's order, written from the element's sources (the table of
  // VekDMToXMLCommands.cpp).
  struct ElementSources;
  void writeElement(int kind, ElementSources& sources);
  void writeElementField(int kind, int field, ElementSources& sources);
  // The fields a secondary-document element (SX) writes from the secondary and
  // the primary's default item instead: false for the others.
  bool writeSecondaryField(int field, ElementSources& sources);
  // The mapping attributes of an element, by its kind.
  void writeMappingAttributesField(int kind, ElementSources& sources);
  // The marking rule of the import and spreadsheet elements: the flag to
  // write, and whether the document was written already.
  void markDocument(ElementSources& sources, unsigned char marking);
  // The dat-version-dependent fields of the document.
  bool isDatVersionZero(VekDocument* document);

  // ---- Shapes, scenes, visibility, placements, composites
  void writeActiveShape(VekSession* session, VekComponent* component);
  void writeDefaultShape(VekComponent* component);
  void writeDescDynamicProperties(const CATUnicodeString& name, const CATUnicodeString& entryTag,
                                  unsigned char paired, VekComponent* component);
  void writeShape(VekDocument* document, VekComponent* component);
  void writeAlternateShapeRepresentations(VekDocument* document);
  void writeComponentShapeRepresentations(VekAbsoluteOccurrence* occurrence);
  void writeShapeRecords(TYPVectorPVekLink* links);
  void writeScenes(VekComponent* component, VekDocument* document);
  void writeScenesOverrides(VekAbsoluteOccurrence* occurrence);
  void writeVisibility(VekAbsoluteOccurrence* occurrence);
  void writeAbsoluteMatrix(VekAbsoluteOccurrence* occurrence, unsigned char occurrenceFlag);
  HRESULT writeComposites(VekDocument* document, VekComponent* component);
  void writePly(RQ3CAAVekPly* ply);

  // ---- Catalog work spaces
  void executeForCatalogWorkSpace(VekSession* session);
  void executeForCatalogWorkSpaceForUpdateStateDetails(VekSession* session,
                                                       const CATListValCATUnicodeString& selected);
  // What both write; the selection is null outside the state-details update.
  void writeCatalogFile(VekSession* session, const CATListValCATUnicodeString* selection,
                        const char* operation);
  // Elements the catalog's file writes for one of its work spaces: itself
  // (in the state-details update when selected) with its state-details
  // secondaries, and, for a product, its occurrences as they are walked.
  int getNumberOfObjectsInWspForCatalog(VekWorkSpace* workSpace, unsigned char stateDetails,
                                        const CATListValCATUnicodeString& selected);
  int countOccurrencesCatalogSD(VekAbsoluteOccurrence* occurrence, CATListValCATUnicodeString& written,
                                const CATListValCATUnicodeString& selected);
  // The occurrences in the state details: each file once per work space, at
  // its first selected occurrence depth first.
  void writeDescAssemblyAbsoluteOccurrencesCatalogSD(VekWorkSpace* workSpace, VekSession* session,
                                                     unsigned char marking,
                                                     const CATListValCATUnicodeString& selected);
  void recurseOnAbsoluteOccurrenceCatalogSD(VekAbsoluteOccurrence* occurrence, VekSession* session,
                                            CATListValCATUnicodeString& written, unsigned char marking,
                                            const CATListValCATUnicodeString& selected);
  // A document reached through a catalog without a work space of its own.
  void writeDescCompCatalogSpecific(VekDocument* document, VekDocument* parentDocument,
                                    unsigned char marking);
  void writeDescCompCatalogSpecificForSavePhase1(VekItem* item, VekDocument* document, VekFile* file,
                                                 VekItem* parentItem, VekFile* parentFile,
                                                 unsigned char marking);
  void writeDescCompCatalogSpecificForSavePhase2(VekDocument* document);
  void writeDescCompCatalogSpecificForBrr(VekItem* item, VekDocument* document, VekFile* file,
                                          VekItem* parentItem, VekFile* parentFile, unsigned char marking);
  void writeDescCompCatalogSpecificForCreateSpreadSheet(VekItem* item, VekDocument* document, VekFile* file,
                                                        VekItem* parentItem, VekFile* parentFile,
                                                        unsigned char marking);
  void writeDescCompCatalogSpecificForImport(VekItem* item, VekDocument* document, VekFile* file,
                                             VekItem* parentItem, VekFile* parentFile, unsigned char marking);
  // An element of the kinds that stand for their document. With the marking
  // flag the document is marked written; met again, its first elements carry
  // neither its modified flag nor its attributes.
  void writeDocumentElement(int kind, VekSession* session, VekItem* item, VekDocument* document,
                            VekFile* file, VekItem* parentItem, VekFile* parentFile, unsigned char marking);

  // ---- Design tables
  void writeDescDesignTable(VekDocument* designTable, VekSession* session, VekDocument* parentDocument,
                            unsigned char marking);
  void writeDescDesignTableForSavePhase1(VekSession* session, VekDocument* designTable, VekItem* item,
                                         VekFile* file, VekItem* parentItem, VekFile* parentFile,
                                         unsigned char marking);
  void writeDescDesignTableForSavePhase2(VekSession* session, VekDocument* designTable, VekItem* item,
                                         VekFile* file);
  void writeDescDesignTableForBRR(VekSession* session, VekDocument* designTable, VekItem* item,
                                  VekFile* file);
  void writeDescDesignTableForStateDetails(VekSession* session, VekDocument* designTable, VekItem* item,
                                           VekFile* file);
  void writeDescDesignTableForLifeCycle(VekSession* session, VekDocument* designTable, VekItem* item,
                                        VekFile* file);
  void writeDescDesignTableForCreateSpreadSheet(VekSession* session, VekDocument* designTable, VekItem* item,
                                                VekFile* file, VekItem* parentItem, VekFile* parentFile);
  void writeDescDesignTableForImport(VekSession* session, VekDocument* designTable, VekItem* item,
                                     VekFile* file, VekItem* parentItem, VekFile* parentFile);
  // The blocks of a document that uses design tables (none for a component
  // whose "Type" is "COMP"), one entry per "catdesigntable" link.
  void writeDesignTableBlocks(VekComponent* component, VekDocument* document);
  void writeDescDesignTableFile(const CATUnicodeString& blockName, VekDocument* document);
  // One entry per use: the integer property of the link, or (none) the file
  // name of the design table.
  void writeDesignTableUses(const CATUnicodeString& blockName, VekDocument* document,
                            const CATUnicodeString* linkProperty);
  void writeDescDesignTableSheets(const CATUnicodeString& blockName, VekDocument* document);
  void writeDescDesignTableCfgs(const CATUnicodeString& blockName, VekDocument* document);
  // "DT_Maps" of a product, each link's map in a block of that name.
  void writeDescDesignTableMap(const CATUnicodeString& blockName, VekDocument* document);
  // The names of the design tables linked to the document (no element
  // writer calls it).
  void writeDescDesignTableName(const CATUnicodeString& blockName, VekDocument* document);
  // The design table's own sheet, configuration and checksum lists.
  void writeDesignTableInfo(VekDocument* designTable);
  // The pairs of the component's dynamic property whose names the PDM maps
  // for design tables and catalogs, as "Mapping_Attribut".
  void writeDesignTableMappingAttribute(const CATUnicodeString& propertyName,
                                        const CATUnicodeString& entryTag, VekComponent* component);

  // ---- Linked documents, secondaries, attribute lists
  void writeLinkedDocuments(VekComponent* component, VekDocument* document, unsigned char uuid);
  void writeLinkedDocumentsForSpreadSheet(VekDocument* document);
  void writeSecondariesAttributes(const CATUnicodeString& blockName, const CATUnicodeString& recordTag,
                                  VekDocument* document);
  void writeDynamicAttributes(const CATUnicodeString& blockName, TYPVectorCATUnicodeString* list,
                              const CATUnicodeString& entryTag, VekComponent* component,
                              VekDocument* document);
  // The block of the pairs (names mapped, an OEM description cut to 255
  // characters in the list itself), every entry written.
  void writeAttributePairs(const CATUnicodeString& blockName, TYPVectorCATUnicodeString* list,
                           const CATUnicodeString& entryTag);
  // The attributes of a catalog component on import: the document's mapping
  // list followed by its OEM list (none without an OEM list).
  void writeDynamicAttributesForImportCompCatalog(const CATUnicodeString& blockName,
                                                  const CATUnicodeString& entryTag, VekComponent* component,
                                                  VekDocument* document);
  HRESULT writeMappingAttributes(VekComponent* component, VekDocument* document);
  HRESULT writeCATIAMappingAttributes(VekComponent* component, VekDocument* document);
  HRESULT writeOEMMappingAttributes(VekComponent* component, VekDocument* document);
  HRESULT writeMappingAttributesForDrawingOnImport(VekComponent* component, VekDocument* document);
  void writeMappingInst(VekRelativeOccurrence* relativeOccurrence);
  void writeAnalysisFiles(VekComponent* component);
  void writeExternalFiles(VekDocument* document);
  void writeSheetsForDrawing(VekDocument* document);
  void writeSkippedOccList(VekComponent* component);

  friend struct VekDMToXMLTestPeer;

  FILE* _p_file;
  const char* _p_path;
  // The model session of the running entry point (not owned).
  VekSession* _p_session;
  int _expected_count;
  int _written_count;
  // A line could not be written (reported once, when the file is closed).
  bool _write_failed;
  // The file being written beside its place (owned); _p_file is its stream.
  UTILExchangeFile* _p_out;
  bool _written;
  std::map<VekWorkSpace*, std::vector<VekAbsoluteOccurrence*>> _first_levels;
  std::map<VekWorkSpace*, std::vector<VekAbsoluteOccurrence*>> _walks;
  // The lines not yet handed to the stream, which buffers nothing itself: a
  // block goes to the file in one write, its bytes copied once on the way.
  static const size_t kBufferSize = 1 << 16;
  char* _p_buffer;
  size_t _buffered;
  // The tags measured, by the address of their bytes: the writer's tags are a
  // few constants written over and over. Each holds its tag, so that the bytes
  // at that address stay its text.
  struct TagLength {
    CATUnicodeString tag;
    const char* bytes = nullptr;
    size_t length = 0;
  };
  static const size_t kTagSlots = 64;
  TagLength _tag_lengths[kTagSlots];
};
