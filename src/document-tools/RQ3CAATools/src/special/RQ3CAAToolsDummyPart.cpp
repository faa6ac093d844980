/*
 * Decides whether a file is a dummy part: it must be empty on disk, and then its extension (during
 * an import or a spreadsheet creation) or the load type in its side file settles it. The
 * isADummyPart overloads turn a product into a file name, may look it up among the singleton's
 * known dummy files, and otherwise ask isAFileDummyPart, which adds its positive answers to that
 * list. The file-list and selection tests loop over these overloads and stop at the first hit.
 * While a FileTestsKept scope is open, disk facts and side-file lines are kept in the singleton;
 * closing the outermost scope drops them.
 */
#include "RQ3CAAToolsDummyPart.h"

#include "CATIProduct.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "UTILFile.h"
#include "WinError.h"

CATImplementClass(RQ3CAAToolsDummyPart, Implementation, CATBaseUnknown, CATnull);

const CATUnicodeString RQ3CAAToolsDummyPart::_CteCLASS_NAME("RQ3CAAToolsDummyPart::");

RQ3CAAToolsDummyPart* RQ3CAAToolsDummyPart::_singleton = nullptr;
int RQ3CAAToolsDummyPart::_kept_scopes = 0;
unsigned RQ3CAAToolsDummyPart::_kept_scope_id = 0;

namespace {

using rq3tools::journal;

const CATUnicodeString kLoadTypeTag("<LoadType>");
const CATUnicodeString kDummyPartValue("DummyPart");

// Types a file of an import may have as a dummy part before any side file exists.
bool isPartLikeExtension(const CATUnicodeString& fileName) {
  const CATUnicodeString extension = UTILFile::getExtension(fileName);
  for (const char* type : {"CATPart", "model", "CATShape", "jt"})
    if (extension.Compare(CATUnicodeString(type)) >= 1) return true;
  return false;
}

}  // namespace

RQ3CAAToolsDummyPart::RQ3CAAToolsDummyPart() {}

RQ3CAAToolsDummyPart::~RQ3CAAToolsDummyPart() {}

RQ3CAAToolsDummyPart* RQ3CAAToolsDummyPart::getInstance() {
  if (!_singleton) _singleton = new RQ3CAAToolsDummyPart;
  return _singleton;
}

long RQ3CAAToolsDummyPart::kill() {
  if (_singleton) {
    // The static pointer is cleared before the release, so code reached from Release cannot pick
    // up the object being given up. A later getInstance builds a new one whose list of known dummy
    // files starts empty.
    RQ3CAAToolsDummyPart* singleton = _singleton;
    _singleton = nullptr;
    singleton->Release();
  }
  return 0;
}

long RQ3CAAToolsDummyPart::initClassVariables() { return 0; }

long RQ3CAAToolsDummyPart::releaseClassVariables() { return 0; }

RQ3CAAToolsDummyPart::FileTestsKept::FileTestsKept() {
  // Only the outermost scope takes a new id; nested ones just raise the count. When the unsigned
  // id wraps round to 0 it is raised once more to 1, so 0 never marks an open scope.
  if (_kept_scopes++ == 0 && ++_kept_scope_id == 0) ++_kept_scope_id;
}

RQ3CAAToolsDummyPart::FileTestsKept::~FileTestsKept() {
  // The outermost scope forgets what RQ3CAAToolsCommon keeps while it still counts as open, and
  // the singleton's own caches once the count is 0.
  if (_kept_scopes == 1) {
    RQ3CAAToolsCommon::forgetKeptRoot();
    RQ3CAAToolsCommon::forgetKeptReferences();
    RQ3CAAToolsCommon::forgetKeptUuids();
  }
  if (--_kept_scopes == 0 && _singleton) {
    // This pointer and the address table lead into _kept_facts, so they go before the map is
    // cleared; left in place they would dangle into the next scope.
    _singleton->_last_kept_facts = nullptr;
    _singleton->_last_kept_name = CATUnicodeString();
    _singleton->_kept_facts_by_address.release();
    _singleton->_kept_facts.clear();
    _singleton->_kept_side_files.clear();
  }
}

// Null means nothing is kept for the path, or no scope is open; a side file kept with no lines
// gives an empty list instead. The pointer leads into the map, so it must not be used once the
// outermost scope has closed.
const CATListValCATUnicodeString* RQ3CAAToolsDummyPart::keptSideFile(const CATUnicodeString& path) {
  if (_kept_scopes == 0 || !_singleton) return nullptr;
  auto found = _singleton->_kept_side_files.find(path);
  return found == _singleton->_kept_side_files.end() ? nullptr : &found->second;
}

void RQ3CAAToolsDummyPart::keepSideFile(const CATUnicodeString& path,
                                        const CATListValCATUnicodeString& lines) {
  // Outside a scope nothing is stored, since no closing scope would clear it. Inside one, the
  // singleton is created if needed and earlier lines for the same path are replaced.
  if (_kept_scopes > 0) getInstance()->_kept_side_files[path] = lines;
}

// Tries the name of the previous call first, then the address table, then the map, which adds an
// entry for a name it has not seen. Repeated questions about one file thus skip both lookups. The
// reference is good until the outermost scope closes.
RQ3CAAToolsDummyPart::DiskFacts& RQ3CAAToolsDummyPart::keptFacts(const CATUnicodeString& fullFileName) {
  // A map's elements stay where they are while others are added.
  if (!_last_kept_facts || !(fullFileName == _last_kept_name)) {
    if (DiskFacts* const* held = _kept_facts_by_address.find(fullFileName)) {
      _last_kept_facts = *held;
    } else {
      _last_kept_facts = &_kept_facts[fullFileName];
      _kept_facts_by_address.hold(fullFileName, _last_kept_facts);
    }
    _last_kept_name = fullFileName;
  }
  return *_last_kept_facts;
}

unsigned char RQ3CAAToolsDummyPart::isAFileDummyPart(const CATUnicodeString& fullFileName) {
  EMHOperation op(_CteCLASS_NAME, "isAFileDummyPart", EMHOperation::kNoResult);
  if (fullFileName.IsNull()) {
    op.fail(9001, "i_full_file_name");
    return 0;
  }
  DiskFacts fresh;
  // Inside a scope the facts outlive the call, so a size already read is not asked for again;
  // outside, they are local and each call goes to the disk.
  DiskFacts& facts = _kept_scopes > 0 ? keptFacts(fullFileName) : fresh;
  if (&facts == &fresh || facts.size == DiskFacts::kSizeFailed) {
    // A failed size is asked again: it costs a journal line and tells nothing to keep.
    LONG size = 0;
    if (FAILED(UTILFile::getFileSize(fullFileName, size)))
      facts.size = DiskFacts::kSizeFailed;
    else
      facts.size = size == 0 ? DiskFacts::kEmpty : DiskFacts::kNotEmpty;
  }
  if (facts.size == DiskFacts::kSizeFailed) {
    journal()->writeMsg("getFileSize returns failed for : %s", fullFileName.CastToCharPtr());
    return 0;
  }
  // A dummy part is always an empty file.
  if (facts.size != DiskFacts::kEmpty) return 0;

  unsigned char dummy = 0;
  PROCManager* process = PROCManager::getInstance();
  // The command is asked on each call and the verdict by extension is not stored in facts, so it
  // cannot be mistaken later for one read from a side file.
  if (process && (process->isCommandImport() || process->isCommandCreateSpreadsheet())) {
    // The files of an import may have no side file yet.
    dummy = isPartLikeExtension(fullFileName) ? 1 : 0;
  } else {
    if (facts.side == DiskFacts::kSideUnknown) {
      RQ3CAAToolsCommon tools;
      CATListValCATUnicodeString lines;
      if (FAILED(tools.readDatTools(fullFileName, CATUnicodeString(), lines))) {
        facts.side = DiskFacts::kSideFailed;
      } else {
        const int tag = lines.Locate(kLoadTypeTag);
        facts.side = (tag > 0 && tag < lines.Size() && lines[tag + 1] == kDummyPartValue)
                         ? DiskFacts::kSideDummy
                         : DiskFacts::kSideOther;
      }
    }
    if (facts.side == DiskFacts::kSideFailed) {
      journal()->writeMsg("readDatTools returns failed for : %s", fullFileName.CastToCharPtr());
      // In kept facts a failure goes back to unknown, so the next call reads the side file again
      // instead of repeating the failure for the whole scope.
      if (&facts != &fresh) facts.side = DiskFacts::kSideUnknown;
      return 0;
    }
    dummy = facts.side == DiskFacts::kSideDummy ? 1 : 0;
  }
  // This list is not tied to the scopes: closing one leaves the name in place, and isADummyPart
  // can then answer without going back to the disk.
  if (dummy) _known_dummy_files.Append(fullFileName);
  return dummy;
}

unsigned char RQ3CAAToolsDummyPart::isADummyPart(const CATUnicodeString& fullFileName) {
  EMHOperation op(_CteCLASS_NAME, "isADummyPart", EMHOperation::kNoResult);
  if (fullFileName.IsNull()) {
    if (RQ3CAADebugOptions::getDebugModeValue()) journal()->writeMsg("i_full_file_name is empty");
    return 0;
  }
  if (_known_dummy_files.Locate(fullFileName) > 0) {
    journal()->writeMsg("Is a dummy part");
    return 1;
  }
  if (!isAFileDummyPart(fullFileName)) return 0;
  journal()->writeMsg("Is a dummy part");
  return 1;
}

unsigned char RQ3CAAToolsDummyPart::isADummyPart(CATIProduct* product, unsigned char useKnownList) {
  CATDocument* document = nullptr;
  return isADummyPart(product, useKnownList, document);
}

unsigned char RQ3CAAToolsDummyPart::isADummyPart(CATIProduct* product, unsigned char useKnownList,
                                                 CATDocument*& document) {
  RQ3CAAToolsCommon tools;
  // Reset first, so a null product leaves the caller with a null document and not an old pointer.
  document = nullptr;
  CATUnicodeString fullFileName;
  if (!product || FAILED(tools.getDocumentFileName(product, document, fullFileName))) {
    journal()->writeMsg("getDocumentFileName is failed: goto EXIT_HERE.");
    return 0;
  }
  return isADummyPart(product, useKnownList, document, fullFileName);
}

unsigned char RQ3CAAToolsDummyPart::isADummyPart(CATIProduct* product, unsigned char useKnownList,
                                                 CATDocument*, const CATUnicodeString& fullFileName) {
  CATUnicodeString name = fullFileName;
  if (UTILFile::isACATProduct(fullFileName)) {
    // An assembly is no dummy part, but a foreign component it holds may be one.
    name = CATUnicodeString();
    RQ3CAAToolsCommon tools;
    // For any other assembly the name stays empty, which ends below with 0. A foreign component is
    // judged by the file of its master shape instead.
    if (tools.isComponent(product) && tools.isAForeignFile(product)) {
      if (FAILED(tools.getMasterShapeRepresentationPathName(product, name))) {
        EMHOperation(_CteCLASS_NAME, "isADummyPart", EMHOperation::kUntraced)
            .fail(9004, "RQ3CAAToolsCommon::getMasterShapeRepresentationPathName");
        return 0;
      }
    }
  }
  // With useKnownList at 0 the list is passed over and the file is tested afresh.
  if (useKnownList && !name.IsNull() && _known_dummy_files.Locate(name) > 0) {
    journal()->writeMsg("Is a dummy part");
    return 1;
  }
  if (name.IsNull()) return 0;
  if (!isAFileDummyPart(name)) return 0;
  journal()->writeMsg("Is a dummy part");
  return 1;
}

// The result is 0 whatever happens; the answer is in found. An entry that cannot be split is still
// tested as given, while a bare name without an ENVManager is skipped.
long RQ3CAAToolsDummyPart::listOfFilesContainsADummyPart(const CATListValCATUnicodeString& files,
                                                         unsigned char& found) {
  EMHOperation op(_CteCLASS_NAME, "listOfFilesContainsADummyPart", EMHOperation::kNoResult);
  found = 0;
  ENVManager* env = ENVManager::getInstance();
  if (!env) op.fail(9003, "ENVManager::getInstance(");
  for (int i = 1; i <= files.Size() && !found; ++i) {
    const CATUnicodeString& entry = files[i];
    CATUnicodeString directory, fileName, toTest = entry;
    if (FAILED(UTILFile::splitPathAndFileName(entry, directory, fileName))) {
      op.fail(9003, "splitPathAndFileName");
      journal()->writeMsg("file name may not contains path : %s", entry.CastToCharPtr());
    } else if (directory.IsNull()) {
      if (!env) {
        journal()->writeMsg("can't get path for file : %s", fileName.CastToCharPtr());
        continue;
      }
      // The two texts are joined as they are, with no separator added, so the directory must bring
      // its own.
      toTest = env->getFilesDirectory() + fileName;
    }
    if (isADummyPart(toTest)) found = 1;
  }
  return 0;
}

long RQ3CAAToolsDummyPart::selectionContainsADummyPart(const CATListPtrCATBaseUnknown& objects,
                                                       unsigned char& found) {
  EMHOperation op(_CteCLASS_NAME, "selectionContainsADummyPart", EMHOperation::kNoResult);
  found = 0;
  for (int i = 1; i <= objects.Size() && !found; ++i) {
    CATBaseUnknown* object = objects[i];
    CATIProduct* product = nullptr;
    // Objects that are no products are logged and skipped; they do not end the search.
    if (!object || FAILED(object->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&product))) ||
        !product) {
      op.fail(9003, "QueryInterface IID_CATIProduct");
      continue;
    }
    if (isADummyPart(product, 1)) found = 1;
    // QueryInterface handed over a reference. A hit ends the loop through its condition, not a
    // break, so this release is reached then too.
    product->Release();
  }
  return 0;
}
