// The design tables a component (the work space or one of its occurrences)
// uses: one document of type 7 per table file, holding the sheet,
// configuration and checksum of each configuration the PDM knows, and two
// links "catdesigntable" from the component's document to it, the relation
// carrying the sheet and configuration this component uses.
#include <cstdlib>

#include "CATDocument.h"
#include "CATRawCollint.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekLinkSearch.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "VekLink.h"

namespace {

const CATUnicodeString kShortFileName("ShortFileName");
const CATUnicodeString kFullPathName("fullPathName");
const CATUnicodeString kIsDesignTable("IsDesignTable");
const CATUnicodeString kCatalogComp("CatalogComp");
const CATUnicodeString kCheckAction("Check_Action");
const CATUnicodeString kPartNumber("PartNumber");
const CATUnicodeString kName("Name");
const CATUnicodeString kError("ERROR");
const CATUnicodeString kImportNames("importDTName");
const CATUnicodeString kImportIds("importDTID");
const CATUnicodeString kImportRevisionIds("importDTRevID");

// The two modified status values with which the component's side file is preferred even when
// mustReadFromCATIA asks for the host. With status 4 and fromHost 1, searchForDesignTable still
// reads the side file, as long as the file holds design table information.
const int kModifiedFromSideFile1 = 4;
const int kModifiedFromSideFile2 = 5;

const char* const kBadTriple =
    "ERROR : design_table_sheet, design_table_config or design_table_checksum is "
    "not correctly filled.";

// Text without leading digits gives 0, as atoi does, so an empty sheet or configuration compares
// equal to 0.
int number(const CATUnicodeString& text) { return std::atoi(text.CastToCharPtr()); }

CATUnicodeString decimal(int value) {
  CATUnicodeString text;
  text.BuildFromNum(value);
  return text;
}

// The position (from 1) of the pair among the parallel lists, 0 when absent.
int positionOf(const CATListValCATUnicodeString& sheets, const CATListValCATUnicodeString& configurations,
               int sheet, int configuration) {
  // The bound is the shorter of the two lists, so an entry without its partner cannot match. The
  // comparison is between numbers, not texts, and "01" therefore equals "1". With sheets {1, 2}
  // and configurations {3, 3}, the pair (2, 3) gives position 2.
  for (int i = 1; i <= sheets.Size() && i <= configurations.Size(); ++i)
    if (number(sheets[i]) == sheet && number(configurations[i]) == configuration) return i;
  return 0;
}

// "DTMap": each entry of the map, a line feed, its dataset UID and "!!!".
CATUnicodeString mapText(const CATUnicodeString& map, RQ3CAACache* cache) {
  // The map is split at each "!" and rebuilt entry by entry. "A!B" becomes A, a line feed, the
  // dataset UID of A, "!!!", then the same for B. Without a cache the UID part stays empty, but
  // the separators are still written.
  CATUnicodeString out, entry;
  const int length = map.GetLengthInChar();
  auto flush = [&]() {
    // Two "!" in a row, or one at either end, leave an empty entry that is dropped here, so "A!!B"
    // gives two entries and not three.
    if (entry.IsNull()) return;
    CATUnicodeString dataset;
    if (cache) cache->getDatasetUID(entry, dataset);
    out += entry + "\n" + dataset + "!!!";
    entry = CATUnicodeString();
  };
  for (int i = 0; i < length; ++i) {
    const CATUnicodeString c = map.SubString(i, 1);
    if (c == "!")
      flush();
    else
      entry += c;
  }
  // The last entry usually has no "!" after it and would be lost without this call. When the map
  // does end with "!", the entry is already empty and nothing is added.
  flush();
  return out;
}

}  // namespace

namespace rq3vek {

// One design table a component uses.
struct DesignTableUse {
  // One entry read from the side file or from the host. The has flags tell an absent value from a
  // present one: an entry from the side file leaves both false, one from the host sets them when
  // the text is not null. Sheet and configuration together identify the use inside its table file.
  CATUnicodeString file, checksum, map, name;
  int sheet = 0, configuration = 0;
  bool hasChecksum = false, hasName = false;
};

// The three parallel lists of one design-table document.
struct DesignTableConfigurations {
  // Position i in the three lists describes one configuration, so entries must be added to all
  // three together, as add does. A list read from the cache may be shorter than the others, which
  // is why the readers check each size.
  CATListValCATUnicodeString sheets, configurations, checksums;
  void add(int sheet, int configuration, const CATUnicodeString& checksum) {
    sheets.Append(decimal(sheet));
    configurations.Append(decimal(configuration));
    checksums.Append(checksum);
  }
  // Looks at the sheet and configuration alone. A pair counts as present even when its checksum is
  // empty or marked as an error.
  bool has(const DesignTableUse& use) const {
    return positionOf(sheets, configurations, use.sheet, use.configuration) != 0;
  }
};

// The component a search runs on and the design tables it uses.
struct DesignTableSearch {
  // Filled in stages by searchForDesignTable: first the component and its host document, then the
  // names, owner and status by readDesignTableComponent, then managedHere and the uses. From there
  // on the helpers take it as const.
  VekComponent* component = nullptr;
  CATDocument* document = nullptr;  // its host document: design tables and checksums
  bool isOccurrence = false;
  CATUnicodeString fileName, fullPath;
  RQ3CAAVekDocument* owner = nullptr;  // the component's document, which the links leave
  unsigned char fromHost = 0;
  int modifiedFlag = 0;
  unsigned char managedHere = 0;  // the session's flag of the current process
  std::vector<DesignTableUse> uses;
  // Belongs to the whole search and not to one use: once set, each link made gets a map property,
  // even for a use whose own map is empty.
  bool hasMaps = false;
};

}  // namespace rq3vek

long RQ3CAAVekWorkSpace::searchForDesignTable(VekComponent* component,
                                              RQ3CAAVekAbsoluteOccurrence* occurrence,
                                              RQ3CAAVekDocument* document) {
  // The host document stays null when no document is given. The occurrence, when there is one,
  // takes precedence over the component.
  CATDocument* host = nullptr;
  if (document) document->getCATIADocument(host);
  return searchForDesignTable(occurrence ? static_cast<VekComponent*>(occurrence) : component, host);
}

// Reads the component, collects its design tables from the side file or from the host, decides
// whether the current process manages them, and then makes or reuses one document per table and
// links it. Without a session, cache manager, tools or component it ends with 0 and does nothing.
long RQ3CAAVekWorkSpace::searchForDesignTable(VekComponent* component, CATDocument* document) {
  EMHOperation trace(_CteCLASS_NAME, "searchForDesignTable");
  if (!_p_session || !_p_cache_manager || !_p_tools || !component) return trace.end(0L);
  rq3vek::DesignTableSearch s;
  s.component = component;
  s.document = document;
  // Whatever is not this work space itself is taken for an occurrence; readDesignTableComponent
  // then checks the exact type.
  s.isOccurrence = component != this;
  // The helper closes the trace both on a failure and when there is nothing to search, such as a
  // dummy part. The returned code cannot tell the second case from success, as both are 0, so
  // ended() is what must be tested.
  const long read = readDesignTableComponent(trace, s);
  if (trace.ended()) return read;

  // ---- The design tables it uses: from its side file or from the host
  s.managedHere = _p_session->isDesignTablesManagedOnCurrentProcess();
  // The side file is used when it holds design table information and either the status is 4 or 5
  // or the host need not be read. With fromHost 1 and status 1 the host is read; with fromHost 0
  // the side file is read whatever the status.
  const bool sideFileFlag =
      s.modifiedFlag == kModifiedFromSideFile1 || s.modifiedFlag == kModifiedFromSideFile2;
  if (_p_tools->isDesignTableInfoInDatFile(s.fullPath, document) && (sideFileFlag || !s.fromHost))
    readDesignTablesFromSideFile(s);
  else
    readDesignTablesFromHost(s);
  const int count = static_cast<int>(s.uses.size());
  rq3vek::journal()->writeMsg(" Number of Design Table found = %d", count);

  // Must come after the uses are read, because in a life cycle process the answer depends on how
  // many there are.
  const unsigned char managed = designTablesManaged(s);
  unsigned char catalogSequence = 0;
  _p_session->getCatalogLinksSequence(catalogSequence);
  if (!managed || count == 0) return trace.end(0L);
  // A failed table does not stop the loop. Each call receives the code of the one before and a
  // skipped table hands it back unchanged, so the result is the code of the last table that was
  // really searched.
  long rc = 0;
  for (const rq3vek::DesignTableUse& use : s.uses)
    rc = searchDesignTableUse(trace, s, use, catalogSequence, rc);
  return trace.end(rc);
}

// Fills the names, the owner document, the host flag and the modified status, from the work
// space's own properties or from the occurrence and its item. A return of 0 with the trace still
// open means go on; in the other cases the trace has been ended and the caller must return the
// code.
long RQ3CAAVekWorkSpace::readDesignTableComponent(EMHOperation& trace, rq3vek::DesignTableSearch& s) {
  if (!s.isOccurrence) {
    s.fileName = getStringProperty(kShortFileName);
    s.fullPath = getStringProperty(kFullPathName);
    long rc = getWorkSpaceDefaultDocument(s.owner);
    // The owner is where the links start, so a successful code without a document counts as a
    // failure too and is turned into E_FAIL.
    if (rc < 0 || !s.owner)
      return trace.fail(rq3vek::kFailedCall, "getWorkSpaceDefaultDocument",
                        rc < 0 ? rc : static_cast<long>(E_FAIL));
    if ((rc = mustReadFromCATIA(s.fromHost)) < 0)
      return trace.fail(rq3vek::kFailedCall, "mustReadFromCATIA Fails", rc);
    getModifiedStatus(&s.modifiedFlag);
    return 0;
  }
  auto* occurrence =
      rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(s.component, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME);
  // A component of another type is no error: the search ends quietly with 0.
  if (!occurrence) return trace.end(0L);
  if (occurrence->isADummyPartInstance()) {
    rq3vek::journal()->writeMsg("not Design Table search for a dummy part");
    return trace.end(0L);
  }
  HRESULT rc = occurrence->getAbsoluteFileName(s.fileName);
  if (SUCCEEDED(rc)) rc = occurrence->getAbsoluteFullFileName(s.fullPath);
  if (FAILED(rc)) return trace.fail(rq3vek::kFailedCall, "getAbsoluteFileName", static_cast<long>(rc));
  RQ3CAAVekDocument* absolute = nullptr;
  if (FAILED(occurrence->getAbsoluteDocument(absolute)) || !absolute)
    rq3vek::journal()->writeMsg("getAbsoluteDocument is failed.");
  if (FAILED(rc = occurrence->mustReadFromCATIA(s.fromHost)))
    return trace.fail(rq3vek::kFailedCall, "mustReadFromCATIA Fails", static_cast<long>(rc));
  // The item is needed to reach the owner: for an occurrence the links leave the default document
  // of its absolute item.
  RQ3CAAVekItem* item = nullptr;
  if (FAILED(rc = occurrence->getAbsoluteItem(item)) || !item)
    return trace.fail(rq3vek::kFailedCall, "getAbsoluteItem Fails",
                      FAILED(rc) ? static_cast<long>(rc) : static_cast<long>(E_FAIL));
  if (FAILED(rc = item->getItemDefaultDocument(s.owner)) || !s.owner)
    return trace.fail(rq3vek::kFailedCall, "getItemDefaultDocument Fails",
                      FAILED(rc) ? static_cast<long>(rc) : static_cast<long>(E_FAIL));
  CATUnicodeString ownerName;
  if (FAILED(rc = s.owner->getFileName(ownerName)))
    return trace.fail(rq3vek::kFailedCall, "getFileName Fails", static_cast<long>(rc));
  if (FAILED(rc = occurrence->getModifiedStatus(&s.modifiedFlag)))
    return trace.fail(rq3vek::kFailedCall, "getModifiedStatus Fails", static_cast<long>(rc));
  return 0;
}

// Turns the parallel lists the cache keeps for the component's path into uses. These uses carry no
// checksum and no name, so a pair that the table's own data lacks cannot be completed later from
// the use itself.
void RQ3CAAVekWorkSpace::readDesignTablesFromSideFile(rq3vek::DesignTableSearch& s) {
  const CATUnicodeString staging = _p_session->getStagingPath();
  rq3vek::journal()->writeMsg(" Read Design Table from Cache for %s, staging_path = %s",
                              s.fullPath.CastToCharPtr(), staging.CastToCharPtr());
  CATListValCATUnicodeString files, sheets, configurations, maps;
  _p_cache_manager->getDesignTableFiles(s.fullPath, staging, files);
  // Sheets, configurations and maps only describe the files.
  if (files.Size() == 0) return;
  _p_cache_manager->getDesignTableSheets(s.fullPath, sheets);
  _p_cache_manager->getDesignTableConfigs(s.fullPath, configurations);
  _p_cache_manager->getDesignTableMaps(s.fullPath, maps);
  s.hasMaps = maps.Size() > 0;
  // The file list sets the pace. A file without a sheet or configuration at its position is
  // journalled and dropped: with three files and two sheets, the third file gives no use. A
  // missing map is accepted.
  for (int i = 1; i <= files.Size(); ++i) {
    rq3vek::DesignTableUse use;
    use.file = files[i];
    use.sheet = i <= sheets.Size() ? number(sheets[i]) : 0;
    use.configuration = i <= configurations.Size() ? number(configurations[i]) : 0;
    if (s.hasMaps && i <= maps.Size()) use.map = maps[i];
    if (i > sheets.Size() || i > configurations.Size())
      rq3vek::journal()->writeMsg(
          "ERROR : design_table_sheet or design_table_config is not correctly filled.");
    else
      s.uses.push_back(use);
  }
}

// Asks the host document for the same data as the side file would give, plus checksums and names.
// Without a host document the lists stay empty and no use results. Unlike the side file case, a
// missing sheet or configuration becomes 0 and the use is kept.
void RQ3CAAVekWorkSpace::readDesignTablesFromHost(rq3vek::DesignTableSearch& s) {
  rq3vek::journal()->writeMsg(" Read Design Table from CATIA for %s ", s.fullPath.CastToCharPtr());
  CATListValCATUnicodeString files, shortNames, checksums, maps, names;
  CATRawCollint sheets, configurations;
  if (s.document)
    _p_tools->getDesignTableSheet(s.document, _p_switch_manager, s.managedHere, files, shortNames, sheets,
                                  configurations, checksums, maps, names);
  rq3vek::journal()->writeMsg(" CATIA found %d design tables on p_document %s ", files.Size(),
                              s.fullPath.CastToCharPtr());
  // One non-empty map is enough to set the flag for the whole component; a list of empty maps
  // leaves it false.
  for (int i = 1; i <= maps.Size(); ++i) s.hasMaps = s.hasMaps || !maps[i].IsNull();
  for (int i = 1; i <= files.Size(); ++i) {
    rq3vek::DesignTableUse use;
    use.file = files[i];
    use.sheet = i <= sheets.Size() ? sheets[i] : 0;
    use.configuration = i <= configurations.Size() ? configurations[i] : 0;
    // An empty checksum counts as none, so that the later steps report or recalculate it and do
    // not store an empty text as a valid value.
    use.hasChecksum = i <= checksums.Size() && !checksums[i].IsNull();
    if (use.hasChecksum) use.checksum = checksums[i];
    if (i <= maps.Size()) use.map = maps[i];
    use.hasName = i <= names.Size() && !names[i].IsNull();
    if (use.hasName) use.name = names[i];
    s.uses.push_back(use);
  }
}

// Outside a life cycle process the session answers, with a separate setting for the state details
// update. Inside one, a component with at least one table, a supported CATIA file type and, for an
// occurrence, a selection in CATIA gets the answer for that number of tables; otherwise the
// process flag applies.
unsigned char RQ3CAAVekWorkSpace::designTablesManaged(const rq3vek::DesignTableSearch& s) {
  PROCManager* process = PROCManager::getInstance();
  if (!process->isProcessLifeCycleFactory())
    return process->isProcessStateDetailsUpdate() ? _p_session->isDesignTablesManagedOnStateDetailsUpdate()
                                                  : s.managedHere;
  const CATUnicodeString& name = s.fileName;
  const bool cad = UTILFile::isACATPart(name) || UTILFile::isACATProduct(name) ||
                   UTILFile::isACATProcess(name) || UTILFile::isACATAnalysis(name) ||
                   UTILFile::isACATDrawing(name);
  // The work space itself is not asked for its selection; that condition concerns occurrences. The
  // number of uses passed below is therefore at least 1.
  const bool chosen = !s.uses.empty() && cad && (!s.isOccurrence || _p_tools->isSelectedInCatia(name));
  if (chosen) return _p_session->isDesignTablesManagedOnLifeCycleProcess(static_cast<int>(s.uses.size()));
  rq3vek::journal()->writeMsg("the attached document is not selected , do not manage design table");
  return s.managedHere;
}

// Handles one table file: finds or makes its document, gathers the configurations with their
// checksums in lists, then links it. Both branches fill the same lists, because
// showAndLinkDesignTable uses them to decide whether the component may be linked.
long RQ3CAAVekWorkSpace::searchDesignTableUse(EMHOperation& trace, const rq3vek::DesignTableSearch& s,
                                              const rq3vek::DesignTableUse& use,
                                              unsigned char catalogSequence, long rc) {
  const CATUnicodeString& file = use.file;
  rq3vek::journal()->writeMsg(" Traitement de la Design Table = %s", file.CastToCharPtr());
  if (rq3vek::isRemoteLink(file)) {
    rq3vek::journal()->writeMsg("Design table %s is a network or device location: not searched",
                                file.CastToCharPtr());
    return rc;
  }
  // The file is entered in the cache before the cache is asked about it on the next line. No host
  // document is at hand, hence the null.
  _p_cache_manager->addDocument(file, nullptr);
  const bool tableData = _p_cache_manager->isDesignTable(file) != 0;
  RQ3CAAVekDocument* table = nullptr;
  // A document already in the session is reused, so that several components using one table file
  // share a single document. The presence of the document decides, not the code.
  rc = _p_session->getSessionDocument(file, table);
  rq3vek::DesignTableConfigurations lists;
  if (table) {
    reuseDesignTableDocument(table, use, tableData, lists);
  } else {
    // False means that the needed checksums could not be obtained. The table then gets neither a
    // document nor a link, and the code of the session lookup is returned.
    if (!configurationsOfNewDesignTable(s, use, tableData, lists)) return rc;
    rc = createDesignTableDocument(trace, use, tableData, lists, catalogSequence, table);
    if (FAILED(rc) || !table) return rc;
  }
  showAndLinkDesignTable(s, use, table, lists);
  return rc;
}

// Completes a document the session already knows. It may have been made with another type, so it
// is first turned into a design table, and then the sheet and configuration of this use are added
// if the cached lists lack them.
void RQ3CAAVekWorkSpace::reuseDesignTableDocument(RQ3CAAVekDocument* table, const rq3vek::DesignTableUse& use,
                                                  bool tableData, rq3vek::DesignTableConfigurations& lists) {
  rq3vek::journal()->writeMsg(" Recuperation du document DesignTable dans les document existant");
  if (table->getType() != DOCUMENT_TYPE_DESIGNTABLE) {
    table->setType(DOCUMENT_TYPE_DESIGNTABLE);
    RQ3CAAVekItem* item = nullptr;
    table->getDefaultItem(item);
    if (item) item->addBooleanProperty(kIsDesignTable, 1);
  }
  if (tableData) readCachedConfigurations(use.file, lists, true);
  if (lists.has(use)) return;
  // Without a checksum the pair stays out of lists, and showAndLinkDesignTable will make no link
  // for it.
  if (!use.hasChecksum) {
    rq3vek::journal()->writeMsg(kBadTriple);
    return;
  }
  // The pair goes into the local lists and into the three arrays of the document. All three arrays
  // are extended together so that equal positions keep describing the same configuration.
  lists.add(use.sheet, use.configuration, use.checksum);
  table->addStringArrayProperty(_CteSHEET, decimal(use.sheet));
  table->addStringArrayProperty(_CteCFG, decimal(use.configuration));
  table->addStringArrayProperty(_CteCHECK_SUM, use.checksum);
}

void RQ3CAAVekWorkSpace::readCachedConfigurations(const CATUnicodeString& file,
                                                  rq3vek::DesignTableConfigurations& lists,
                                                  bool withChecksums) {
  _p_cache_manager->getDesignTableSheets(file, lists.sheets);
  _p_cache_manager->getDesignTableConfigs(file, lists.configurations);
  // Left out for a table whose checksums are about to be recalculated, so that the stored ones do
  // not mix with the new ones.
  if (withChecksums) _p_cache_manager->getDesignTableCksums(file, lists.checksums);
}

bool RQ3CAAVekWorkSpace::configurationsOfNewDesignTable(const rq3vek::DesignTableSearch& s,
                                                        const rq3vek::DesignTableUse& use, bool tableData,
                                                        rq3vek::DesignTableConfigurations& lists) {
  // Without cached data, the use at hand is all that is known about the table. If it has no
  // checksum the lists stay empty and the result is still true: the document is made without
  // configurations and the component is not linked to it.
  if (!tableData) {
    rq3vek::journal()->writeMsg(" DesignTable sans Infos dans .dat");
    if (use.hasChecksum)
      lists.add(use.sheet, use.configuration, use.checksum);
    else
      rq3vek::journal()->writeMsg(kBadTriple);
    return true;
  }
  // The answer of the cache chooses the source of the checksums: non-zero takes the stored ones
  // and recalculates if some are missing, zero recalculates them all.
  unsigned char open = 0;
  _p_cache_manager->isOpen(use.file, open);
  return open ? configurationsOfUnchangedTable(s, use, lists) : configurationsOfChangedTable(s, use, lists);
}

// Starts from the cached sheets, configurations and checksums and calculates only when a checksum
// is missing. With complete lists that contain the pair, or a pair bringing its own checksum, it
// returns without touching the table file.
bool RQ3CAAVekWorkSpace::configurationsOfUnchangedTable(const rq3vek::DesignTableSearch& s,
                                                        const rq3vek::DesignTableUse& use,
                                                        rq3vek::DesignTableConfigurations& lists) {
  rq3vek::journal()->writeMsg(" DesignTable Non modifée avec Infos dans .dat");
  readCachedConfigurations(use.file, lists, true);
  bool error = false;
  for (int i = 1; i <= lists.sheets.Size(); ++i) {
    // The list is extended before it is read, since the next line needs position i to exist. With
    // sheets {1, 2} and one checksum, position 2 is first appended empty, then marked as an error
    // below, which triggers the calculation.
    if (i > lists.checksums.Size()) lists.checksums.Append(CATUnicodeString());
    if (!lists.checksums[i].IsNull()) continue;
    rq3vek::journal()->writeMsg(" ERROR - Configuration %d : checksum cannot be retrieved in .dat file", i);
    lists.checksums[i] = kError;
    error = true;
  }
  // The loop above has not seen this pair, so its checksum is checked here. Without one it is
  // entered with the error marker, to be part of the calculation like the others.
  if (!lists.has(use)) {
    if (!use.hasChecksum) {
      rq3vek::journal()->writeMsg(" ERROR - Configuration %d : checksum cannot be retrieved in .dat file",
                                  use.configuration);
      error = true;
    }
    lists.add(use.sheet, use.configuration, use.hasChecksum ? use.checksum : kError);
  }
  if (!error) return true;
  unsigned char found = 0;
  // The calculation gets all the pairs, not just the marked ones. Its found flag decides whether
  // the table is made at all.
  _p_tools->calculateCheckSums(s.document, use.file, _p_switch_manager, s.managedHere, lists.sheets,
                               lists.configurations, lists.checksums, found);
  return found != 0;
}

// Recalculates the checksum of each configuration the cache knows and keeps the complete ones.
// Returns false when the calculation finds nothing, in which case lists is left empty.
bool RQ3CAAVekWorkSpace::configurationsOfChangedTable(const rq3vek::DesignTableSearch& s,
                                                      const rq3vek::DesignTableUse& use,
                                                      rq3vek::DesignTableConfigurations& lists) {
  rq3vek::journal()->writeMsg(" DesignTable modifée avec Infos dans .dat");
  rq3vek::DesignTableConfigurations cached;
  readCachedConfigurations(use.file, cached, false);
  unsigned char found = 0;
  _p_tools->calculateCheckSums(s.document, use.file, _p_switch_manager, s.managedHere, cached.sheets,
                               cached.configurations, cached.checksums, found);
  if (!found) return false;
  // Copies complete rows only, which keeps the three result lists equally long. With calculated
  // checksums {a, empty, c} the rows 1 and 3 remain and the second configuration disappears from
  // the new document.
  for (int i = 1; i <= cached.sheets.Size(); ++i) {
    if (i > cached.checksums.Size() || cached.checksums[i].IsNull() || i > cached.configurations.Size())
      continue;
    lists.sheets.Append(cached.sheets[i]);
    lists.configurations.Append(cached.configurations[i]);
    lists.checksums.Append(cached.checksums[i]);
  }
  // The test is on the cached pairs and not on the filtered ones, so a pair dropped above for want
  // of a checksum is not added back here.
  if (cached.has(use)) return true;
  if (use.hasChecksum)
    lists.add(use.sheet, use.configuration, use.checksum);
  else
    rq3vek::journal()->writeMsg(
        "ERROR : design_table_sheet, design_table_config or is not correctly filled.");
  return true;
}

// Makes the item of the table, then through it the document and file, and stores the
// configurations on the document. The identity attributes must be settled before the item is set
// up, since both the item and the document are built from them.
long RQ3CAAVekWorkSpace::createDesignTableDocument(EMHOperation& trace, const rq3vek::DesignTableUse& use,
                                                   bool tableData,
                                                   const rq3vek::DesignTableConfigurations& lists,
                                                   unsigned char catalogSequence, RQ3CAAVekDocument*& table) {
  PROCManager* process = PROCManager::getInstance();
  const CATUnicodeString& file = use.file;
  CATUnicodeString directory, tableName, partNumber;
  UTILFile::splitPathAndFileName(file, directory, tableName);
  UTILFile::getFileNameWithoutExtension(tableName, partNumber);
  CATListValCATUnicodeString attributes;
  _p_cache_manager->getAttributeList(file, attributes);
  // Applies to a file with a neighbour of the same full name plus ".dat", for which the cache has
  // no table data. The part number is cut at its last underscore: "Table_A_3" becomes "Table_A". A
  // name without an underscore is kept whole.
  if (!tableData && !rq3vek::isRemoteLink(file) && UTILFile::existingFile(file + ".dat")) {
    const int cut = partNumber.SearchSubString("_", -1, CATUnicodeString::CATSearchModeBackward);
    if (cut >= 0) partNumber = partNumber.SubString(0, cut);
    // The attribute list holds a name followed by its value, so the value to replace is at i + 1.
    // Stopping before the last position keeps that index inside the list.
    for (int i = 1; i < attributes.Size(); ++i)
      if (attributes[i] == kPartNumber) attributes[i + 1] = partNumber;
  }
  // The lookup uses the file name with its extension. A failure is reported and the table is still
  // created with the attributes it has.
  if (process->isCommandImport() && updateDesignTableIDAndRevIDOnImport(tableName, attributes) < 0)
    trace.fail(rq3vek::kFailedCall, "updateDesignTableIDAndRevIDOnImport");
  auto* item = new RQ3CAAVekItem();
  if (FAILED(item->setFrameWorkParameters(file, partNumber, attributes, 0, CATListValCATUnicodeString())))
    trace.fail(rq3vek::kFailedCall, "RQ3CAAVekItem::setFrameWorkParameters");
  item->setItemPartNumber(partNumber);
  item->addBooleanProperty(kIsDesignTable, 1);
  if (catalogSequence || _p_cache_manager->isCatalogComp(file)) item->addBooleanProperty(kCatalogComp, 1);
  registerMade(item);
  CATListValCATUnicodeString further;
  if (use.hasName) {
    further.Append(kName);
    further.Append(use.name);
  }
  CATUnicodeString documentPath = file;
  const long rc =
      item->createDefaultDocument(0, documentPath, nullptr, attributes, further, table, 0, directory);
  // The caller tests both the code and the document, so a missing document is enough to stop it,
  // even with a successful code.
  if (FAILED(rc) || !table) {
    trace.fail(rq3vek::kFailedCall, "createDefaultDocument");
    return rc;
  }
  RQ3CAAVekFile* tableFile = nullptr;
  table->createDefaultFile(file, tableFile, 0);
  // The sheets decide the number of entries. A missing configuration or checksum is stored as
  // empty text, so the three arrays stay equally long.
  for (int i = 1; i <= lists.sheets.Size(); ++i) {
    table->addStringArrayProperty(_CteSHEET, lists.sheets[i]);
    table->addStringArrayProperty(_CteCFG, i <= lists.configurations.Size() ? lists.configurations[i] : "");
    table->addStringArrayProperty(_CteCHECK_SUM, i <= lists.checksums.Size() ? lists.checksums[i] : "");
  }
  // Checkout and checkin both set action status 2 and differ in the check action, 0 against 1. In
  // other commands neither is set here.
  if (process->isProcessCheckout()) {
    table->addIntegerProperty(kCheckAction, 0);
    table->setActionStatus(2);
  } else if (process->isCommandCheckin()) {
    table->addIntegerProperty(kCheckAction, 1);
    table->setActionStatus(2);
  }
  registerMade(table);
  if (tableFile) registerMade(tableFile);
  return rc;
}

// Decides on the visibility of the table, then ties the component's document to it. The
// configuration the component uses goes on the link and not on the table, because components
// sharing the table may use different ones.
void RQ3CAAVekWorkSpace::showAndLinkDesignTable(const rq3vek::DesignTableSearch& s,
                                                const rq3vek::DesignTableUse& use, RQ3CAAVekDocument* table,
                                                const rq3vek::DesignTableConfigurations& lists) {
  unsigned char answer = 0, mmlSequence = 0, drawingSequence = 0;
  _p_session->getSaveLinkAnswer(&answer);
  _p_session->getMMLSequence(mmlSequence);
  _p_session->getDrawLinksSequence(drawingSequence);
  // The table is not made visible when linked documents are in sequence and the save answer is no,
  // nor when drawing links are in sequence and the process does not manage them. With mmlSequence
  // 1 and answer 0 the visibility is left as it was.
  if (!(mmlSequence && !answer) && (!drawingSequence || PROCManager::getInstance()->manageDWGLinkedDoc()))
    table->setDesignTableVisibility(1);
  // A link names a sheet and configuration that the table document must hold. When the pair could
  // not be completed with a checksum, there is nothing to point to and no link is made.
  if (!lists.has(use)) return;
  VekLink* link = s.owner->addGRMDocumentLink(_CteREF_CATDESIGNTABLE, table);
  s.owner->addDesignTableDocument(table);
  if (!link) return;
  link->addIntegerProperty(_CteSHEET, use.sheet);
  link->addIntegerProperty(_CteCFG, use.configuration);
  if (s.hasMaps) link->addStringProperty(_CteDT_MAP, mapText(use.map, _p_cache_manager));
}

// Looks the table up in three parallel lists of the session and passes the ID and revision ID
// found there on to the attributes. Outside an import, or when the name is not listed, it returns
// 0 and leaves the attributes alone; when a list is missing it returns E_FAIL, which the caller
// reports.
long RQ3CAAVekWorkSpace::updateDesignTableIDAndRevIDOnImport(const CATUnicodeString& fileName,
                                                             CATListValCATUnicodeString& attributes) {
  EMHOperation trace(_CteCLASS_NAME, "updateDesignTableIDAndRevIDOnImport");
  if (!PROCManager::getInstance()->isCommandImport()) {
    rq3vek::journal()->writeMsg("Not in import process. Skip function");
    return trace.end(0L);
  }
  TYPVectorCATUnicodeString* names = _p_session ? _p_session->getStringArrayProperty(kImportNames) : nullptr;
  TYPVectorCATUnicodeString* ids = _p_session ? _p_session->getStringArrayProperty(kImportIds) : nullptr;
  TYPVectorCATUnicodeString* revisions =
      _p_session ? _p_session->getStringArrayProperty(kImportRevisionIds) : nullptr;
  if (!names || !ids || !revisions)
    return trace.fail(rq3vek::kNullArgument, "DT lists from session", static_cast<long>(E_FAIL));
  rq3vek::journal()->writeMsg("looking for dt %s", fileName.CastToCharPtr());
  int at = -1;
  // The first exact match wins and ends the loop; a later duplicate name is not considered.
  for (int i = 0; i < names->size() && at < 0; ++i)
    if ((*names)[i] == fileName) at = i;
  if (at < 0) {
    rq3vek::journal()->writeMsg("DT name %s not found in provided list", fileName.CastToCharPtr());
    return trace.end(0L);
  }
  // The ID lists may be shorter than the list of names. A table found at index 2 with only two IDs
  // gets an empty ID, and the index is not read beyond the end.
  const CATUnicodeString id = at < ids->size() ? (*ids)[at] : CATUnicodeString();
  const CATUnicodeString revision = at < revisions->size() ? (*revisions)[at] : CATUnicodeString();
  rq3vek::journal()->writeMsg("dt id %s", id.CastToCharPtr());
  rq3vek::journal()->writeMsg("dt rev id%s", revision.CastToCharPtr());
  rq3vek::completeImportIdentity(attributes, id, revision);
  return trace.end(0L);
}
