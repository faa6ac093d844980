// Design-table records of a document, the checksums of configurations (MD5 of
// a configuration's row), their recomputation for given sheets and
// configurations with the table file kept safe, and whether a side file
// carries design-table data already.
#include <algorithm>
#include <cstdio>
#include <string>

#include "CATDocument.h"
#include "CATICkeOleSheet.h"
#include "CATICkeSheet.h"
#include "CATIDesignTable.h"
#include "CATIDocRoots.h"
#include "CATIProduct.h"
#include "CATISpecObject.h"
#include "ENVManager.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAASideFileFormat.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "WinCRT.h"

using rq3tools::journal;
using rq3tools::query;

namespace {

// Marks a checksum that is still to be computed. calculateCheckSums writes it and, in an update,
// recomputes just the entries equal to it, so the text must match what earlier side files hold.
const CATUnicodeString kError("ERROR");
const CATUnicodeString kProductExtension(".CATProduct");
const CATUnicodeString kTextClass("CATUnicodeString");

// The digest is a heap array that belongs to the caller, so it is copied into the string and then
// released with delete[].
CATUnicodeString checksumOf(const CATUnicodeString& row) {
  char* digest = computeMD5(row.CastToCharPtr());
  CATUnicodeString text(digest);
  delete[] digest;
  return text;
}

// A decimal text; anything else counts as 0.
int decimal(const CATUnicodeString& text) {
  const std::string s = text.CastToCharPtr();
  size_t i = s.size() > 0 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
  // Covers both the empty text and a lone sign, which have no digit to convert.
  if (i == s.size()) return 0;
  for (size_t j = i; j < s.size(); ++j)
    if (s[j] < '0' || s[j] > '9') return 0;
  // Text made of digits can still be too large for an int. std::stoi throws then, and the result
  // is 0 as for any other unusable text. "+7" gives 7, "12a" gives 0.
  try {
    return std::stoi(s);
  } catch (...) {
    return 0;
  }
}

// The path to touch on disk for a table's file name.
CATUnicodeString physicalPathOf(const CATUnicodeString& fileName) {
  // Falls back to the name it was given, both when DLNames are not in use and when the translation
  // fails, so callers get a path to try in either case.
  ENVManager* env = ENVManager::getInstance();
  CATUnicodeString physical = fileName;
  if (env && env->getCATIAIsUsingDLName()) {
    if (FAILED(UTILDLName::getPhysicalPathFromDLName(fileName, physical))) {
      journal()->writeMsg("ERROR : getPhysicalPathFromDLName is failed.");
      physical = fileName;
    } else {
      journal()->writeMsg("DLName, new filepath = %s", physical.CastToCharPtr());
    }
  } else {
    journal()->writeMsg("Not a DLName, filepath = %s", physical.CastToCharPtr());
  }
  return physical;
}

// The two files hold the same bytes.
bool sameBytes(const CATUnicodeString& a, const CATUnicodeString& b) {
  FILE* fa = win_fopen(a.CastToCharPtr(), "rb");
  // The second file is opened only once the first is, so a failure on either side leaves nothing
  // to compare and the result is false.
  FILE* fb = fa ? win_fopen(b.CastToCharPtr(), "rb") : nullptr;
  bool same = fa && fb;
  while (same) {
    char ba[4096], bb[4096];
    const size_t na = std::fread(ba, 1, sizeof ba, fa);
    const size_t nb = std::fread(bb, 1, sizeof bb, fb);
    // The sizes are compared first, so std::equal stays within the bytes read into both buffers.
    // The error flags matter because a failed read also returns a short count and would otherwise
    // pass for the end of the file.
    same = na == nb && std::equal(ba, ba + na, bb) && !std::ferror(fa) && !std::ferror(fb);
    // Two files of 5000 bytes take three passes: 4096, 904, then 0 bytes, which ends the loop with
    // the result still true. Two empty files are equal on the first pass.
    if (na == 0) break;
  }
  if (fa) std::fclose(fa);
  if (fb) std::fclose(fb);
  return same;
}

// A name beside the file that no file has: "<file>.<n><suffix>".
CATUnicodeString freeNameBeside(const CATUnicodeString& file, const char* suffix) {
  // For "t.xls" and ".dtbak" it tries "t.xls.1.dtbak", then "t.xls.2.dtbak", and so on, so a copy
  // kept from an earlier run is not overwritten.
  for (int n = 1;; ++n) {
    CATUnicodeString number;
    number.BuildFromNum(n);
    const CATUnicodeString name = file + "." + number + suffix;
    if (!UTILFile::existingFile(name)) return name;
  }
}

// The host may write the table file while its sheets are switched and
// reloaded: a copy is made beside it first, checked byte for byte, and put back
// by rename at the end. Whatever fails, the user's file is never deleted: the
// copy stays, and is named in the journal, when it cannot be put back.
class TableFileBackup {
 public:
  // A non-null _copy means that a verified copy exists and that this object must dispose of it. A
  // file that does not exist leaves _copy null, and made() then returns false.
  explicit TableFileBackup(const CATUnicodeString& file) : _file(file) {
    if (!UTILFile::existingFile(file)) return;
    _copy = freeNameBeside(file, ".dtbak");
    // A copy that failed or differs from the file is worthless for restoring, so it is deleted and
    // forgotten at once.
    if (FAILED(UTILFile::copyFile(file, _copy)) || !sameBytes(file, _copy)) {
      UTILFile::deleteFile(_copy);
      _copy = CATUnicodeString();
    }
  }
  ~TableFileBackup() {
    // Reached with a copy still held only if restore() was not called. The table file is then left
    // as it stands and the copy is discarded.
    if (!_copy.IsNull()) UTILFile::deleteFile(_copy);
  }
  // Two objects holding the same _copy would both delete it, and the first to go would take the
  // other's backup away.
  TableFileBackup(const TableFileBackup&) = delete;
  TableFileBackup& operator=(const TableFileBackup&) = delete;

  bool made() const { return !_copy.IsNull(); }

  // The copy takes the file's place; the file as it was left goes.
  void restore() {
    if (!made()) return;
    // If the file has disappeared in the meantime, nothing has to be moved out of the way and the
    // copy can take its name directly.
    if (!UTILFile::existingFile(_file)) {
      if (SUCCEEDED(UTILFile::renameFile(_copy, _file))) _copy = CATUnicodeString();
    } else {
      // The current file is renamed aside, not deleted, until the copy is in place: "t.xls"
      // becomes "t.xls.1.dtold", "t.xls.1.dtbak" becomes "t.xls", and then the .dtold file goes.
      // If the second rename fails, the first is undone.
      const CATUnicodeString aside = freeNameBeside(_file, ".dtold");
      if (SUCCEEDED(UTILFile::renameFile(_file, aside))) {
        if (SUCCEEDED(UTILFile::renameFile(_copy, _file))) {
          _copy = CATUnicodeString();
          UTILFile::deleteFile(aside);
        } else {
          UTILFile::renameFile(aside, _file);
        }
      }
    }
    if (!_copy.IsNull()) {
      journal()->writeMsg("Cannot put back the design table file %s; its copy is %s", _file.CastToCharPtr(),
                          _copy.CastToCharPtr());
      // Clearing the name keeps the destructor from deleting the copy.
      _copy = CATUnicodeString();  // kept for the user
    }
  }

 private:
  CATUnicodeString _file, _copy;
};

// The part number -> file name map of an assembly; it owns its texts.
class PartNumberMap {
 public:
  PartNumberMap() : _map(new TYPMapCATUnicodeStringPVoid("p_map_partnumber_filename")) {}
  ~PartNumberMap() {
    // The map stores plain void pointers, so the texts must be deleted here through their real
    // type before the map itself goes.
    for (void* v = _map->beginObject(); v; v = _map->nextObject()) delete static_cast<CATUnicodeString*>(v);
    delete _map;
  }
  PartNumberMap(const PartNumberMap&) = delete;
  PartNumberMap& operator=(const PartNumberMap&) = delete;
  TYPMapCATUnicodeStringPVoid* map() const { return _map; }
  void add(const CATUnicodeString& partNumber, const CATUnicodeString& fileName) {
    // The first file name recorded for a part number stays. Further instances of the same part in
    // an assembly change nothing.
    if (_map->find(partNumber, CATUnicodeString())) return;
    auto* value = new CATUnicodeString(fileName);
    if (_map->insert(partNumber, value, kTextClass)) {
      journal()->writeMsg(" Insert (%s, %s) in the map", partNumber.CastToCharPtr(),
                          fileName.CastToCharPtr());
    } else {
      // The map did not take the text, so the destructor would not find it there and it has to be
      // freed here.
      delete value;
    }
  }

 private:
  TYPMapCATUnicodeStringPVoid* _map;
};

}  // namespace

// Joins the cells of one configuration, in the order of the associated parameter names and without
// a separator. Checksums are computed from this exact text, so a change in the order, the joining
// or the row offset makes stored checksums differ for unchanged tables. A null table gives an
// empty text.
CATUnicodeString RQ3CAAToolsCommon::getConfigurationValues(CATIDesignTable* table, int configuration) {
  CATUnicodeString row;
  if (!table) return row;
  CATListValCATUnicodeString names;
  table->GetAssociatedParameterNames(names);
  for (int i = 1; i <= names.Size(); ++i) {
    CATICkeParm_var parameter = table->GetParameterFromName(names[i]);
    const int column = table->GetColumnFromParameter(parameter);
    // Configurations are numbered from 1 and lie one row lower in the sheet: configuration 3 is
    // read from row 4.
    row += table->GetCell(configuration + 1, column);
  }
  return row;
}

// Turns the CATCke result of the reload into an HRESULT, so that callers can test it with FAILED.
// A null sheet is a failure.
HRESULT RQ3CAAToolsCommon::updateDesignTableCurrentSheet(CATICkeSheet* sheet) {
  if (!sheet) return E_FAIL;
  return sheet->Reload(0, 0) == CATCke::True ? S_OK : E_FAIL;
}

// Fills the record of one table. The checks that can fail come before the other outputs are set,
// so on failure only name has been touched, and it is empty.
HRESULT RQ3CAAToolsCommon::readDesignTableInformation(
    CATIDesignTable* table, const CATUnicodeString& rootPartNumber, TYPMapCATUnicodeStringPVoid* partNumbers,
    CATUnicodeString& fileName, CATUnicodeString& shortName, int& sheet, int& configuration,
    CATUnicodeString& checksum, CATUnicodeString& drivenProducts, CATUnicodeString& name) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "readDesignTableInformation");
  name = CATUnicodeString();
  if (!table) return op.end(E_FAIL);
  CATICkeSheet* tableSheet = nullptr;
  HRESULT rc = table->GetSheet(tableSheet);
  if (FAILED(rc) || !tableSheet) return op.end(FAILED(rc) ? rc : E_FAIL);
  // The handle takes its own reference, so the one that came with the raw pointer is given back
  // right away and no later return has to release it.
  CATICkeSheet_var sheetHandle(tableSheet);
  tableSheet->Release();
  CATUnicodeString full;
  rc = getDesignTableFullFilename(table, full);
  if (FAILED(rc) || full.IsNull()) return op.end(FAILED(rc) ? rc : E_FAIL);
  // Existence is tested on the physical path, while the record keeps the name as the table gives
  // it, which may be a DLName.
  if (!UTILFile::existingFile(physicalPathOf(full))) return op.end(E_FAIL);

  fileName = full;
  UTILFile::getFileNameWithoutExtension(full, shortName);
  drivenProducts = CATUnicodeString();
  if (!rootPartNumber.IsNull()) {
    CATListValCATUnicodeString associated;
    table->GetAssociatedParameterNames(associated);
    for (int i = 1; i <= associated.Size(); ++i) {
      CATICkeParm_var parameter = table->GetParameterFromName(associated[i]);
      if (!parameter) continue;
      const CATUnicodeString path = parameter->GetPathName();
      journal()->writeMsg(" Associated item retrieved in DesignTable : %s", path.CastToCharPtr());
      // The owner is the part of the path before the first backslash: "Wheel\Radius" gives cut 5
      // and owner "Wheel". A path without a backslash is taken whole as the owner.
      const int cut = path.SearchSubString("\\");
      const CATUnicodeString owner = cut < 0 ? path : path.SubString(0, cut);
      // Parameters of the root product itself name no driven component, and without a map no owner
      // can be turned into a file name.
      if (!partNumbers || owner == rootPartNumber) continue;
      auto* mapped = static_cast<CATUnicodeString*>(partNumbers->find(owner, CATUnicodeString()));
      if (!mapped) {
        journal()->writeMsg(" Part number %s is not in the map", owner.CastToCharPtr());
        continue;
      }
      // Each file name is preceded by "!!!", so two driven files read "!!!a.CATPart!!!b.CATPart".
      // The search before appending keeps a file from being repeated when several of its
      // parameters are in the table.
      const CATUnicodeString entry = CATUnicodeString("!!!") + *mapped;
      if (drivenProducts.SearchSubString(entry) < 0) drivenProducts += entry;
    }
  }
  // A file with a single sheet is recorded as sheet 1, the same number that calculateCheckSums
  // expects for it.
  sheet = 1;
  if (sheetHandle->IsMultiSheet()) {
    CATICkeOleSheet_var workbook = query<CATICkeOleSheet>(sheetHandle);
    if (!!workbook) sheet = workbook->GetActiveSheet();
  }
  configuration = table->GetCurrentConfiguration();
  CATBoolean fileChanged = FALSE, sheetChanged = FALSE;
  // The reload has to come before the cells are read, or the checksum would describe the values
  // loaded earlier and not those now in the table file.
  if (sheetHandle->NeedsReload(fileChanged, sheetChanged)) updateDesignTableCurrentSheet(sheetHandle);
  const CATUnicodeString row = getConfigurationValues(table, configuration);
  journal()->writeMsg(" String used to find CkSum : %s", row.CastToCharPtr());
  checksum = checksumOf(row);
  // A missing name does not spoil the record: it is left empty and the call still succeeds.
  if (FAILED(getDesignTableName(table, name))) {
    journal()->writeMsg("Cannot get design table name");
    name = CATUnicodeString();
  }
  return op.end(S_OK);
}

// Appends one entry per readable table to seven parallel lists, so the same position in each
// describes the same table. The document type decides how the tables are searched for, and for an
// assembly a part number map is built first so that driven files can be named.
HRESULT RQ3CAAToolsCommon::getDesignTableSheet(CATDocument* document, RQ3CAAToolsSwitchMgt* switcher,
                                               unsigned char force, CATListValCATUnicodeString& fileNames,
                                               CATListValCATUnicodeString& shortNames, CATRawCollint& sheets,
                                               CATRawCollint& configurations,
                                               CATListValCATUnicodeString& checksums,
                                               CATListValCATUnicodeString& drivenProducts,
                                               CATListValCATUnicodeString& names) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDesignTableSheet");
  if (!document) return op.end(E_FAIL);
  const CATUnicodeString storage = document->StorageName();
  const bool debug = RQ3CAADebugOptions::getDebugModeValue() != 0;
  CATListValCATISpecObject_var tables;
  HRESULT rc = S_OK;
  // Stays null for products and drawings, which therefore skip the early return below even when
  // they have no table.
  const char* none = nullptr;
  if (UTILFile::isACATAnalysis(storage)) {
    rc = getDesignTableInAnalysisDocument(document, tables);
    none = "There is no DesignTables in Analysis Document";
  } else if (UTILFile::isACATProcess(storage)) {
    rc = getDesignTableInProcessDocument(document, tables);
    none = "There is no DesignTables in Process Document";
  } else if (UTILFile::isACATPart(storage)) {
    rc = getDesignTableInPartDocument(document, switcher, force, tables);
    none = "There is no DesignTables in Part Document";
  } else if (UTILFile::isACATProduct(storage) || UTILFile::isACATDrawing(storage)) {
    getDesignTableList(document, switcher, force, tables);
  } else {
    return op.end(E_FAIL);
  }
  if (none && (FAILED(rc) || tables.Size() == 0)) {
    if (debug) journal()->writeMsg("%s", none);
    return op.end(rc);
  }

  CATUnicodeString rootPartNumber;
  PartNumberMap map;
  const bool assembly = UTILFile::isACATProduct(storage);
  if (assembly) {
    CATIDocRoots_var roots = query<CATIDocRoots>(document);
    CATListValCATBaseUnknown_var* list = !!roots ? roots->GiveDocRoots() : nullptr;
    // The root is taken into a handle before the list is deleted, so it stays valid afterwards.
    // The list belongs to the caller.
    CATIProduct_var root = list && list->Size() > 0 ? CATIProduct_var((*list)[1]) : CATIProduct_var();
    delete list;
    if (!root) return op.fail(9002, "psp_doc_roots", E_FAIL);
    rootPartNumber = root->GetPartNumber();
    // The map serves only to read tables, so without any table the walk over the children, and the
    // mode changes it brings, are skipped.
    if (tables.Size() > 0) {
      CATListValCATBaseUnknown_var* children = root->GetAllChildren("CATIProduct");
      for (int i = 1; children && i <= children->Size(); ++i) {
        CATIProduct_var product = (*children)[i];
        if (!product) continue;
        // A part in visualisation mode shows its cgr: it is a part all the same.
        EnumWorkMode mode = WORK_MODE_NONE;
        RQ3CAAToolsWorkModeServices::getWorkMode(product, mode);
        // The work mode is set before the part number and file name are read for the map. It goes
        // through the switcher when the caller supplies one and is set directly otherwise.
        if (returnDocumentType(getProductPath(product)) == DOCUMENT_TYPE_CATPART || mode == WORK_MODE_VISU) {
          if (switcher)
            switcher->setWorkMode(product, WORK_MODE_DEFAULT, WORK_MODE_NONE, CATUnicodeString(), 0);
          else
            RQ3CAAToolsWorkModeServices::setWorkMode(product, WORK_MODE_DEFAULT);
        }
        const CATUnicodeString partNumber = product->GetPartNumber();
        CATUnicodeString directory, file;
        UTILFile::splitPathAndFileName(getProductPath(product), directory, file);
        // A component without a file of its own gets a name made from its part number: "Frame"
        // becomes "Frame.CATProduct".
        if (file.IsNull()) file = partNumber + kProductExtension;
        map.add(partNumber, file);
      }
      delete children;
    }
  }

  journal()->writeMsg(" Nb design table found : %d", tables.Size());
  for (int i = 1; i <= tables.Size(); ++i) {
    CATIDesignTable_var table = tables[i];
    if (!table) {
      op.fail(9002, "p_dt");
      continue;
    }
    CATUnicodeString file, shortName, checksum, driven, name;
    int sheet = 1, configuration = 1;
    rc = readDesignTableInformation(table, rootPartNumber, assembly ? map.map() : nullptr, file, shortName,
                                    sheet, configuration, checksum, driven, name);
    // Skipping before the first Append keeps the seven lists aligned: a table that cannot be read
    // leaves no entry in any of them.
    if (FAILED(rc)) continue;
    fileNames.Append(file);
    shortNames.Append(shortName);
    sheets.Append(sheet);
    configurations.Append(configuration);
    checksums.Append(checksum);
    drivenProducts.Append(driven);
    names.Append(name);
  }
  journal()->writeMsg(" %d", static_cast<int>(rc));
  return op.end(rc);
}

// Works in two ways. With an empty checksum list it appends one result per sheet entry. With a
// filled one it updates, recomputing just the entries marked "ERROR". It returns S_OK even when
// nothing could be computed: found tells whether the table exists, and the marks tell what is left
// to do.
HRESULT RQ3CAAToolsCommon::calculateCheckSums(CATDocument* document, const CATUnicodeString& fullFileName,
                                              RQ3CAAToolsSwitchMgt* switcher, unsigned char force,
                                              CATListValCATUnicodeString& sheets,
                                              CATListValCATUnicodeString& configurations,
                                              CATListValCATUnicodeString& checksums, unsigned char& found) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "calculateCheckSums");
  found = 0;
  // Has to be read before the list is padded or appended to, since both change the size it depends
  // on.
  const bool update = checksums.Size() > 0;
  journal()->writeMsg("Checksums of %s%s", fullFileName.CastToCharPtr(), update ? " Update..." : "");
  CATIDesignTable* foundTable = nullptr;
  if (!getDesignTable(document, fullFileName, switcher, force, foundTable) || !foundTable)
    return op.end(S_OK);
  CATIDesignTable_var table(foundTable);
  foundTable->Release();
  found = 1;

  // The lists come from the side file and may be shorter than the sheets: a
  // checksum missing from an update's list is one to compute, so that the
  // three lists end aligned; an entry without configuration is left to
  // compute again.
  if (update && checksums.Size() < sheets.Size()) {
    // With three sheets and one checksum, the list becomes that checksum followed by two "ERROR"
    // marks, and the loop below computes entries 2 and 3.
    journal()->writeMsg(" %d sheets but %d checksums: the missing ones are computed", sheets.Size(),
                        checksums.Size());
    while (checksums.Size() < sheets.Size()) checksums.Append(kError);
  }
  if (configurations.Size() < sheets.Size())
    journal()->writeMsg(" %d sheets but %d configurations: the entries without one are left to compute",
                        sheets.Size(), configurations.Size());

  // Entries that cannot be computed now stay to be computed again.
  auto leaveToRecompute = [&]() {
    // An update needs nothing here, because its pending entries already carry the mark. Otherwise
    // the list is filled up to one mark per sheet.
    if (!update)
      while (checksums.Size() < sheets.Size()) checksums.Append(kError);
  };
  CATICkeSheet* sheetPointer = nullptr;
  if (FAILED(table->GetSheet(sheetPointer)) || !sheetPointer) {
    op.fail(9002, "pi_sheet");
    leaveToRecompute();
    return op.end(S_OK);
  }
  CATICkeSheet_var sheet(sheetPointer);
  sheetPointer->Release();
  const bool workbook = sheet->IsMultiSheet() != 0;

  CATUnicodeString tableFile;
  getDesignTableFullFilename(table, tableFile);
  // Must come before the first reload or sheet switch, so that the copy holds the file as the user
  // left it.
  TableFileBackup backup(physicalPathOf(tableFile));
  // Without a verified copy no sheet is touched at all, and the entries are left for a later call.
  if (!backup.made()) {
    op.fail(9003, "UTILFile::copyFile");
    journal()->writeMsg("No checked copy of %s: its checksums are left to compute",
                        tableFile.CastToCharPtr());
    leaveToRecompute();
    return op.end(S_OK);
  }

  CATICkeOleSheet_var pages;
  int rememberedSheet = 1;
  if (workbook) {
    pages = query<CATICkeOleSheet>(sheet);
    if (!pages) {
      journal()->writeMsg("ERROR piSheet");
      leaveToRecompute();
      backup.restore();
      return op.end(S_OK);
    }
    rememberedSheet = pages->GetActiveSheet();
  }
  // Remembered before the reload, as the active sheet is above, so that the state found on entry
  // is what gets put back at the end.
  const int rememberedConfiguration = table->GetCurrentConfiguration();
  CATBoolean fileChanged = FALSE, sheetChanged = FALSE;
  if (sheet->NeedsReload(fileChanged, sheetChanged)) updateDesignTableCurrentSheet(sheet);

  bool switched = false;
  // The step is not in the loop header because a removal moves the next entry into position k.
  // With sheets 1, 5, 2 and no sheet 5, removing position 2 brings sheet 2 there, and it must be
  // looked at next. When not updating, checksums holds k - 1 entries at the start of each pass.
  for (int k = 1; k <= sheets.Size();) {
    const int sheetNumber = decimal(sheets[k]);
    if (k > configurations.Size()) {
      if (!update) checksums.Append(kError);
      ++k;
      continue;
    }
    const int configuration = decimal(configurations[k]);
    // Any text other than the mark counts as final, including the empty checksum that a first
    // computation gives to a missing sheet.
    if (update && checksums[k] != kError) {
      journal()->writeMsg(" CkSum of config %d : No need to update", configuration);
      ++k;
      continue;
    }
    bool missing = false;
    if (workbook) {
      // Entries that follow each other on the same sheet cost a single switch and reload. After a
      // switch the reload is needed so that the cells read below are those of the new sheet. The
      // flag is set before the attempt, so even a failed switch leads to going back at the end.
      if (sheetNumber != pages->GetActiveSheet()) {
        // A sheet that cannot be made active does not exist either.
        switched = true;
        missing = FAILED(pages->SetActiveSheet(sheetNumber)) || FAILED(updateDesignTableCurrentSheet(sheet));
      }
      if (missing && update) {
        journal()->writeMsg(" Sheet %d does not exist: its entry is removed", sheetNumber);
        // The entry must go from all three lists at once to keep them aligned. Position k exists
        // in configurations because of the size check above, and in checksums because of the
        // padding.
        sheets.RemovePosition(k);
        configurations.RemovePosition(k);
        checksums.RemovePosition(k);
        continue;
      }
    } else {
      // A file with one sheet has just sheet 1. Text that is not a number reads as 0 and so counts
      // as missing too.
      missing = sheetNumber != 1;
    }
    if (missing) {
      journal()->writeMsg(" Sheet %d does not exist", sheetNumber);
      // Keeps the lists aligned with an empty checksum. In an update on a file with a single
      // sheet, the entry keeps its mark instead.
      if (!update) checksums.Append(CATUnicodeString());
      ++k;
      continue;
    }
    const CATUnicodeString row = getConfigurationValues(table, configuration);
    journal()->writeMsg(" String used to find CkSum : %s", row.CastToCharPtr());
    if (update)
      checksums.Replace(k, checksumOf(row));
    else
      checksums.Append(checksumOf(row));
    ++k;
  }

  // The sheet comes first, with its reload, then the configuration, and the file last: putting the
  // copy back earlier would let these steps write to the restored file.
  if (workbook && switched) {
    pages->SetActiveSheet(rememberedSheet);
    updateDesignTableCurrentSheet(sheet);
  }
  if (table->GetCurrentConfiguration() != rememberedConfiguration)
    table->SetCurrentConfiguration(rememberedConfiguration);
  backup.restore();
  return op.end(S_OK);
}

unsigned char RQ3CAAToolsCommon::isDesignTableInfoInDatFile(const CATUnicodeString& fullFileName,
                                                            CATDocument* document) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "isDesignTableInfoInDatFile");
  CATUnicodeString identity;
  // A document without an identity is not refused here: the side file is still read, with an empty
  // identity.
  if (FAILED(rq3tools::identityForSideFileCheck(*this, document, identity))) {
    op.fail(9003, "getDocUUID");
    identity = CATUnicodeString();
  }
  // The returns below go through this, so the journal and the operation record the same answer as
  // the caller gets.
  auto answer = [&](bool value) {
    journal()->writeMsg("%s", value ? "TRUE" : "FALSE");
    op.end(value ? 1 : 0);
    return static_cast<unsigned char>(value ? 1 : 0);
  };
  CATListValCATUnicodeString lines;
  if (FAILED(readDatTools(fullFileName, identity, lines))) {
    journal()->writeMsg("readDatTools returns failed for :  %s ", fullFileName.CastToCharPtr());
    return answer(false);
  }
  if (!rq3sidefile::readable(lines, fullFileName)) return answer(false);
  const bool positional = rq3sidefile::isPositional(lines);
  // A positional file must have a non-empty first line, and its size is checked before that line
  // is read. A file of the other kind must contain the revision key; Locate gives 0 when it is
  // absent.
  if (positional ? lines.Size() == 0 || lines[1].IsNull() : lines.Locate(rq3sidefile::kItemRevUID) == 0)
    return answer(false);
  const bool files = lines.Locate(rq3sidefile::kDTFiles) != 0;
  const bool configurationsThere = lines.Locate(rq3sidefile::kDTCfgs) != 0;
  const CATUnicodeString extension = UTILFile::getExtension(fullFileName);
  // For an extension other than these five document types, the presence of the configurations
  // entry alone decides.
  if (!UTILFile::isACATPart(fullFileName, extension) && !UTILFile::isACATProduct(fullFileName, extension) &&
      !UTILFile::isACATDrawing(fullFileName, extension) &&
      !UTILFile::isACATAnalysis(fullFileName, extension) && !UTILFile::isACATProcess(fullFileName, extension))
    return answer(configurationsThere);
  if (positional) return answer(files && configurationsThere);
  // In the layout that is not positional, a file with no table files entry is answered with TRUE.
  // FALSE is left for one that lists table files but has no configurations.
  return answer(!files || configurationsThere);
}
