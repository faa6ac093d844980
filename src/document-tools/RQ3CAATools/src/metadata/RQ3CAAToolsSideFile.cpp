// The side file ".dat" that the PDM side keeps beside each document: where it
// is looked for, its name for the identity lookups, the foreign-file test
// built on it, and the mapping of CATIA's cgr cache files back to their
// documents.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CATIProduct.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAASideFileFormat.h"
#include "RQ3CAAToolsAssyConfig.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsExportAsReference.h"
#include "RQ3CAAToolsOperation.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "WinCRT.h"
#include "WinError.h"

using rq3tools::journal;
using namespace rq3sidefile;

namespace {

// An identity with this value counts as no identity at all in checkIdentity, so two of them are
// never taken for a match.
const CATUnicodeString kNoUUID("0_0_0_0");
const CATUnicodeString kLFC("LFC");
// Four characters once unescaped; extractFileNameFromCacheFileName removes exactly that number.
const char* const kLongPathPrefix = "\\\\?\\";
const int kCreateSpreadsheetCommand = 12;
const int kImportCommand = 9;

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// The length is tested first, so that SubString is never asked for more characters than the text
// has.
bool startsWith(const CATUnicodeString& text, const CATUnicodeString& prefix) {
  return text.GetLengthInChar() >= prefix.GetLengthInChar() &&
         text.SubString(0, prefix.GetLengthInChar()) == prefix;
}

// Debug mode, layout "2": the side file should have been written for this very document.
void checkIdentity(const CATUnicodeString& document, int documentType,
                   const CATUnicodeString& documentIdentity, const CATUnicodeString& sideFile,
                   const CATListValCATUnicodeString& lines) {
  // The check only writes to the journal: readDatTools returns the same lines and the same result
  // whatever is found here.
  const CATUnicodeString written = valueAfter(lines, kCatiaUUID);
  if (documentType == DOCUMENT_TYPE_NONE || documentIdentity.IsNull() || written.IsNull() ||
      documentIdentity == kNoUUID || written == kNoUUID) {
    journal()->writeMsg("Impossible to verify the conformity of the .dat relative to the document %s",
                        document.CastToCharPtr());
    return;
  }
  if (documentIdentity == written) return;
  journal()->writeMsg("The file %s does not match with the document %s in session", sideFile.CastToCharPtr(),
                      document.CastToCharPtr());
  journal()->writeMsg("CATIA UUID are different - from document : %s / from .dat %s",
                      documentIdentity.CastToCharPtr(), written.CastToCharPtr());
  // One identity being the beginning of the other, such as "12_34" and "12_345", points to a value
  // cut short rather than to another document's side file.
  if (startsWith(documentIdentity, written) || startsWith(written, documentIdentity))
    journal()->writeMsg("It seems to be a truncate issue");
}

// The directory of a cache file, below its cache root, turned back into the
// document's directory; false when that part does not decode.
bool documentDirectoryOf(const CATUnicodeString& rest, CATUnicodeString& directory) {
  // Three forms are told apart by how the part below the cache root begins: a drive number, the DL
  // name directory, or else a server name. For example "#2\Work\" gives "C:\Work\" and
  // "server\share\" gives "\\server\share\".
  const CATUnicodeString dlNames = _CteCATDLNAMES;
  if (rest.GetChar(0) == u'#') {
    // "#<n in hexadecimal>\...": the drive with the letter "A" + n.
    int separator = -1;
    for (int i = 1; i < rest.GetLengthInChar() && separator < 0; ++i)
      if (isSeparator(rest.GetChar(i))) separator = i;
    // Refuses both a missing separator (-1) and one directly after the "#" (1), which leaves no
    // digits to read.
    if (separator < 2) return false;
    const std::string hex = rest.SubString(1, separator - 1).CastToCharPtr();
    // strtol would also accept blanks, a sign or a "0x" prefix and stop quietly at the first bad
    // character, so the digits are checked beforehand.
    if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    const long n = std::strtol(hex.c_str(), nullptr, 16);
    // 25, written "19" in hexadecimal, is drive "Z"; a number too large for a long is returned as
    // the largest long and is refused here too.
    if (n > 25) return false;
    directory = CATUnicodeString(static_cast<char>('A' + n)) + ":" +
                rest.SubString(separator, rest.GetLengthInChar() - separator);
  } else if (startsWith(rest, dlNames) && isSeparator(rest.GetChar(dlNames.GetLengthInChar()))) {
    CATUnicodeString marker;
    marker.SetText16(u"\u0001\u0002\\");
    // The separator after the directory name is skipped as well, since the marker already ends
    // with one.
    const int skip = dlNames.GetLengthInChar() + 1;
    directory = marker + rest.SubString(skip, rest.GetLengthInChar() - skip);
  } else {
    directory = CATUnicodeString("\\\\") + rest;  // a network path
  }
  return true;
}

// The closing separator keeps startsWith from accepting a neighbouring directory whose name merely
// begins the same way, and makes what follows the root start directly with the coded part.
CATUnicodeString cacheRoot(const CATUnicodeString& cacheDirectory) {
  return joinedPath(cacheDirectory, _CteCGR) + UTILFile::getPathSeparator();
}

}  // namespace

// Success means that a path was composed, not that the file exists. A name with a directory gets
// its side file beside it; a bare name is looked up among the references, then in the life cycle
// directory, then in the files directory.
HRESULT RQ3CAAToolsCommon::getDatFileFullFileName(const CATUnicodeString& fileName,
                                                  CATUnicodeString& sideFile) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDatFileFullFileName", EMHOperation::kNoResult);
  sideFile = fileName + _CteDOT_DAT;
  CATUnicodeString directory, name;
  UTILFile::splitPathAndFileName(fileName, directory, name);
  if (!directory.IsNull()) return trace.end(S_OK);
  ENVManager* env = ENVManager::getInstance();
  if (!env) return trace.fail(9002, "p_env", E_FAIL);
  unsigned char reference = 0;
  RQ3CAAToolsExportAsReference().isAnExportAsReference(fileName, reference);
  if (reference) {
    sideFile = env->getReferencePath() + fileName + _CteDOT_DAT;
    return trace.end(S_OK);
  }
  const CATUnicodeString files = env->getFilesDirectory();
  const CATUnicodeString lifeCycle = files + kLFC + UTILFile::getPathSeparator() + fileName + _CteDOT_DAT;
  // The life cycle copy wins only if it is really there; the fallback path is returned without a
  // test.
  sideFile = UTILFile::existingFile(lifeCycle) ? lifeCycle : files + fileName + _CteDOT_DAT;
  return trace.end(S_OK);
}

// Looks beside the document first, then, if the environment is initialised, in one other place
// that depends on the document type. On success the lines always hold a file version; when no side
// file is found or it can't be opened, they are left empty and E_FAIL is returned.
HRESULT RQ3CAAToolsCommon::readDatTools(CATUnicodeString fileName, const CATUnicodeString& documentIdentity,
                                        CATListValCATUnicodeString& lines) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "readDatTools", EMHOperation::kNoResult);
  lines.RemoveAll();
  ENVManager* env = ENVManager::getInstance();
  const bool initialised = env && env->isEnvInitilized();

  CATUnicodeString name = fileName;
  // The test on initialised comes first because env may be null. If the translation fails, the
  // search goes on with the name as given.
  if (!initialised || env->getCATIAIsUsingDLName()) {
    CATUnicodeString physical;
    if (FAILED(UTILDLName::getPhysicalPathFromDLName(fileName, physical)))
      journal()->writeMsg("ERROR : getPhysicalPathFromDLName is failed.");
    else
      name = physical;
  }
  // Kept apart from the candidate, so that the message for a missing file names the place beside
  // the document.
  const CATUnicodeString besideDocument = name + _CteDOT_DAT;
  CATUnicodeString candidate = besideDocument;
  const int documentType = returnDocumentType(name);

  bool found = UTILFile::existingFile(candidate);
  if (!found && initialised) {
    CATUnicodeString directory, file;
    UTILFile::splitPathAndFileName(name, directory, file);
    if (documentType != DOCUMENT_TYPE_NONE) {
      // A document not saved yet: its side file waits in the staging directory,
      // unless the staging directory already holds a file of that name.
      PROCManager* process = PROCManager::getInstance();
      // Without a process manager the command is 0, which is neither of the two excluded commands,
      // so the staging directory is still tried.
      const int command = process ? process->get_command() : 0;
      if (directory.IsNull() && !env->get_catia_pn_manual_input() && command != kCreateSpreadsheetCommand &&
          command != kImportCommand) {
        const CATUnicodeString staged = joinedPath(env->getStagingDirectory(), file);
        const CATUnicodeString stagedSideFile = staged + _CteDOT_DAT;
        if (UTILFile::existingFile(stagedSideFile) && !UTILFile::existingFile(staged)) {
          name = staged;
          candidate = stagedSideFile;
          found = true;
        }
      }
    } else {
      // For a file of no known document type only the bare name counts: any directory it came with
      // is dropped.
      const CATUnicodeString inFiles = env->getFilesDirectory() + file + _CteDOT_DAT;
      if (UTILFile::existingFile(inFiles)) {
        candidate = inFiles;
        found = true;
      }
    }
  }
  if (!found) {
    journal()->writeMsg(" file : %s does not exists  ", besideDocument.CastToCharPtr());
    return trace.end(E_FAIL);
  }

  // Lines already kept for this path spare opening the file again. They are kept as read, before
  // the default version is appended, so both branches must go through the version test below.
  if (const CATListValCATUnicodeString* kept = RQ3CAAToolsDummyPart::keptSideFile(candidate)) {
    lines = *kept;
  } else {
    FILE* stream = win_fopen(candidate.CastToCharPtr(), "r");
    if (!stream) {
      journal()->writeMsg("Failed to open %s ", candidate.CastToCharPtr());
      return trace.end(E_FAIL);
    }
    CATUnicodeString line;
    // ferror is needed beside feof: after a read error the end of file may never be reported, and
    // the loop would not end. As feof turns true only after a read has met the end, an empty file
    // still yields one line.
    while (!feof(stream) && !ferror(stream)) {
      UTILFile::readLine(stream, line);
      lines.Append(line);
    }
    fclose(stream);
    RQ3CAAToolsDummyPart::keepSideFile(candidate, lines);
  }

  // Locate counts from 1 and answers 0 when the line is absent.
  if (lines.Locate(kDatFileVersion) > 0) {
    if (valueAfter(lines, kDatFileVersion) == "2" && RQ3CAADebugOptions::getDebugModeValue())
      checkIdentity(fileName, documentType, documentIdentity, candidate, lines);
  } else {
    // A side file without a version is given version "0" in the same three-line form as a written
    // one, so callers can look it up without a special case.
    lines.Append(kDatFileVersion);
    lines.Append("0");
    lines.Append(kDatFileVersionEnd);
  }
  return trace.end(S_OK);
}

// Only a product with exactly one shape can be foreign. If its side file can be read, the content
// decides; otherwise the environment's option, the absence of children and the file extension do.
// Failures answer 0, the same as not foreign.
unsigned char RQ3CAAToolsCommon::isAForeignFile(CATIProduct* product) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "isAForeignFile", EMHOperation::kNoResult);
  unsigned char foreign = 0;
  int shapes = 0;
  if (!product || FAILED(getNumberOfShapes(product, shapes)) || shapes != 1) {
    trace.end(-1);
    return 0;
  }
  CATUnicodeString path;
  getMasterShapeRepresentationPathName(product, path);
  CATListValCATUnicodeString lines;
  if (SUCCEEDED(readDatTools(path, CATUnicodeString(), lines))) {
    foreign = readable(lines, path) && namesAnItemRevision(lines);
  } else {
    journal()->writeMsg("readDatTools returns failed for :  %s ", path.CastToCharPtr());
    ENVManager* env = ENVManager::getInstance();
    int children = 0;
    getNumberOfChildren(product, children);
    if (env && env->manageForeignFilesOnSave() && children == 0) {
      // The search runs backward to find the last dot: "a.b.CATPart" gives "CATPart". A path
      // without a dot stays not foreign.
      const int dot = path.SearchSubString(".", -1, CATUnicodeString::CATSearchModeBackward);
      if (dot >= 0) {
        CATUnicodeString extension = path.SubString(dot + 1, path.GetLengthInChar() - dot - 1);
        extension.ToLower();
        if (extension == _CteCGR) {
          // A cgr is foreign unless it shows a product loaded without a file of its own.
          CATIProduct_var reference = product->GetReferenceProduct();
          // These four are only there to satisfy the call; nothing reads them afterwards, just the
          // yes or no counts.
          CATUnicodeString itemRev, dataset, namedRef, file;
          foreign = reference != NULL_var && !RQ3CAAToolsAssyConfig::hasKlixAssyConfigProperty(
                                                 reference, itemRev, dataset, namedRef, file);
        } else {
          foreign = 1;
        }
      }
    }
  }
  trace.end(-1);
  return foreign;
}

// The output starts as the cache name and is replaced only when the document's name can be worked
// out. S_OK therefore doesn't tell that a mapping took place: a caller who needs to know must
// compare the two names.
HRESULT RQ3CAAToolsCommon::extractFileNameFromCacheFileName(CATUnicodeString cacheFileName,
                                                            CATUnicodeString& fileName) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "extractFileNameFromCacheFileName",
                     EMHOperation::kNoResult);
  fileName = cacheFileName;
  // Compare gives 0 for strings that differ, the reverse of strcmp: a name without the cgr
  // extension leaves here unchanged.
  if (UTILFile::getExtension(cacheFileName).Compare(_CteCGR) == 0) return trace.end(S_OK);
  CATUnicodeString directory, file;
  if (FAILED(UTILFile::splitPathAndFileName(cacheFileName, directory, file)))
    return trace.fail(309, "splitPathAndFileName", E_FAIL);
  CATUnicodeString base;
  // Only the length of the date suffix matters, as the date itself varies. Without a date the
  // extension and its dot go: "Wheel.CATPart.cgr" becomes "Wheel.CATPart".
  if (RQ3CAACache::cgrFileNameContainsLastModificationDateField(file))
    base = file.SubString(0, file.GetLengthInChar() - _CteCGR_DATE_SUFFIX.GetLengthInChar());
  else
    base = file.SubString(0, file.GetLengthInChar() - 1 - _CteCGR.GetLengthInChar());
  const CATUnicodeString type = UTILFile::getExtension(base);
  // What remains must still end in a document extension, written exactly so; a plain "Wheel.cgr"
  // leaves "Wheel" and keeps its name.
  if (type != "CATPart" && type != "model" && type != "CATShape" && type != "jt") return trace.end(S_OK);
  if (directory.IsNull()) {
    fileName = base;
    return trace.end(S_OK);
  }
  // The cache directories are compared as plain text from the first character, so a directory with
  // the long path prefix would match only a root written with it too.
  if (startsWith(directory, kLongPathPrefix))
    directory = directory.SubString(4, directory.GetLengthInChar() - 4);

  ENVManager* env = ENVManager::getInstance();
  if (!env) return trace.end(S_OK);
  // The local cache first, then the release caches, in order.
  CATUnicodeString root;
  const CATUnicodeString local = env->getLocalCacheDirectory();
  if (!local.IsNull() && startsWith(directory, cacheRoot(local))) root = cacheRoot(local);
  if (root.IsNull()) {
    TYPVectorCATUnicodeString releases;
    HRESULT rc = env->getReleaseCacheDirectories(releases);
    // The error is passed on, with the output still holding the cache name.
    if (FAILED(rc)) return trace.end(rc);
    // The loop stops at the first match, so an earlier release cache takes precedence over a later
    // one.
    for (int i = 0; i < releases.size() && root.IsNull(); ++i)
      if (!releases[i].IsNull() && startsWith(directory, cacheRoot(releases[i])))
        root = cacheRoot(releases[i]);
  }
  if (root.IsNull()) return trace.end(S_OK);
  const CATUnicodeString rest =
      directory.SubString(root.GetLengthInChar(), directory.GetLengthInChar() - root.GetLengthInChar());
  CATUnicodeString documentDirectory;
  const bool mapped = documentDirectoryOf(rest, documentDirectory);
  // With the rest "#3\Parts\" and the base "Wheel.CATPart" the result is "D:\Parts\Wheel.CATPart".
  // A part that doesn't decode leaves the cache name in place, still with S_OK.
  if (mapped) fileName = joinedPath(documentDirectory, base);
  return trace.end(S_OK);
}
