// Linked file paths: a stored name becomes a file that exists now, found
// again after the documents were moved or copied.
#include <cstdlib>
#include <cstring>

#include "CATLib.h"
#include "PROCManager.h"
#include "RQ3CAAToolsLinks.h"
#include "RQ3CAAToolsLinksScan.h"
#include "UTILFile.h"

using namespace rq3links;

namespace {

// The process-wide step counter of the folder search; every resolution
// resets it before it searches.
int g_searchSteps = 0;

bool isSeparator(unsigned int c) { return c == '\\' || c == '/'; }

bool exists(const RQ3CAAToolsString& path) { return UTILFile::existingFile(toText(path)); }

RQ3CAAToolsString fileNameOf(const RQ3CAAToolsString& path) {
  CATUnicodeString folder, file;
  UTILFile::splitPathAndFileName(toText(path), folder, file);
  return toBytes(file);
}

// The path with its file-name part removed wherever it occurs; the trailing separator stays.
RQ3CAAToolsString folderOf(const RQ3CAAToolsString& path) {
  RQ3CAAToolsString folder(path);
  folder.replaceAll(fileNameOf(path), RQ3CAAToolsString());
  return folder;
}

RQ3CAAToolsString withoutTrailingSeparator(const RQ3CAAToolsString& path) {
  const Bytes bytes(path);
  if (path.size() > 0 && isSeparator(bytes.byte(path.size() - 1))) return bytes.cut(0, path.size() - 2);
  return path;
}

// Joins the two texts as they are. No separator is put between them here, so a folder passed as
// the first part has to bring its own.
RQ3CAAToolsString concatenated(const RQ3CAAToolsString& a, const RQ3CAAToolsString& b) {
  RQ3CAAToolsString* joined = new RQ3CAAToolsString(a);
  RQ3CAAToolsString::concat(joined, b);
  RQ3CAAToolsString out(*joined);
  delete joined;
  return out;
}

// The scanned document's own path as its first generic-locate record stores
// it; empty when the record cannot be read.
RQ3CAAToolsString storedPathOf(const RQ3CAAToolsString& data) {
  const Patterns& k = patterns();
  const Bytes bytes(data);
  // A failed search yields kNone, and a search started from kNone yields kNone again, so the steps
  // below can be chained and tested together.
  const Pos a = bytes.findPlain(k.documentProperty.text(), 0);
  const Pos b = bytes.findPlain(k.endOfProperties.text(), a);
  if (a == kNone || b == kNone || a >= b) return RQ3CAAToolsString();
  // 19 is the length of the word CATDocumentProperty, so the search starts just behind it.
  const Pos x = bytes.findPlain(k.pair3B01.text(), a + 19);
  if (x == kNone) return RQ3CAAToolsString();
  const Pos g1 = bytes.find(k.genericLocate, x + 2, b, 2);
  if (g1 == kNone) return RQ3CAAToolsString();
  // The 13 letters of GenericLocate take 39 bytes at three bytes each. The next such word, or the
  // end of the block, bounds the first record, so that DocId and File are not taken from a later
  // one.
  const Pos g2 = bytes.find(k.genericLocate, g1 + 39, b, 2);
  const Pos recordEnd = g2 == kNone ? b : g2;
  const Pos d = bytes.find(k.docId, g1, recordEnd, 2);
  const Pos f = bytes.find(k.file, d, recordEnd, 2);
  const Pos e = bytes.findPlain(k.endOfStoredPath.text(), f == kNone ? kNone : f + 36);
  // The hash sign and the four zero bytes behind it only confirm the record. The path itself is
  // cut without using their position.
  const Pos h = bytes.find(k.hash, e == kNone ? kNone : e - 1, kNone, 2);
  if (f == kNone || e == kNone || h == kNone || !bytes.zero4(h + 1)) return RQ3CAAToolsString();
  Pos t = bytes.find(k.catPart, f, f + 36, 2);
  unsigned int length = k.catPart.size();
  if (t == kNone) {
    // The range is 9 bytes longer than for CATPart because this word has three more letters, each
    // taking three bytes.
    t = bytes.find(k.catProduct, f, f + 45, 2);
    length = k.catProduct.size();
  }
  if (t == kNone) {
    t = bytes.find(k.catDrawing, f, f + 45, 2);
    length = k.catDrawing.size();
  }
  if (t == kNone) return RQ3CAAToolsString();
  // The path starts two characters behind the document type: for CATPart, with 7 letters, that is
  // 3 * (7 + 2) = 27 bytes after t. The step of 2 keeps one byte out of three.
  return bytes.cut(t + 3 * (static_cast<Pos>(length) + 2), e + 1, 2);
}

// The linked file's name searched below the folder of the document's current
// path that corresponds to the folder it shared with the stored path.
bool relocate(const RQ3CAAToolsString& name, const RQ3CAAToolsString& storedPath,
              const RQ3CAAToolsString& documentPath, bool storedInRecords, RQ3CAAToolsString& found) {
  const RQ3CAAToolsString file = fileNameOf(name);
  // Suppose the name is C:\old\lib\b.CATPart, the stored path C:\old\asm\a.CATProduct and the
  // current path D:\new\asm\a.CATProduct. The folders first differ at 7, the rest is
  // asm\a.CATProduct, found at 7 in the current path, and the search for b.CATPart runs below
  // D:\new.
  const int shared = folderOf(name).indexOfFirstDifferentChar(folderOf(storedPath));
  const Bytes document(documentPath);
  RQ3CAAToolsString base;
  bool documentFolder = shared <= 0;
  if (shared > 0) {
    RQ3CAAToolsString rest = Bytes(storedPath).cut(shared, storedPath.size());
    RQ3CAAToolsLinks::replaceSeparatorInString(rest);
    const Pos q = document.findPlain(rest, 0);
    // A missing tail gives -2 and a tail at the very start gives -1, so both count as having no
    // folder in front of them.
    Pos i = q == kNone ? -2 : q - 1;
    if (!storedInRecords) {
      // A tail that the current path does not hold gives no folder to search.
      if (i < 0) return false;
      if ((i > 3 && isSeparator(document.byte(i))) || (i <= 3 && document.byte(i) == '/')) --i;
      if (i < 0) return false;
      base = document.cut(0, i);
    } else if (i >= 2) {
      if (isSeparator(document.byte(i))) --i;
      base = document.cut(0, i);
    } else {
      // With a path from the property records, an unusable tail does not end the attempt as it
      // does above. The search falls back to the document's own folder.
      documentFolder = true;
    }
  }
  if (documentFolder) {
    base = folderOf(documentPath);
    if (storedInRecords) base = withoutTrailingSeparator(base);
  }
  char* fileText = file.get_string();
  char* baseText = base.get_string();
  // The counter is shared by all levels of the recursive search, so it has to be reset here,
  // before the first call, and not inside findFileInPath.
  g_searchSteps = 0;
  char* result = const_cast<char*>(RQ3CAAToolsLinks::findFileInPath(fileText, baseText));
  delete[] fileText;
  delete[] baseText;
  bool ok = false;
  if (result) {
    // The text is copied before the buffer is freed. The caller may use found only when true is
    // returned, since it is also filled when the file test fails.
    found = RQ3CAAToolsString(result, static_cast<int>(std::strlen(result)));
    ok = exists(found);
    std::free(result);
  }
  return ok;
}

}  // namespace

namespace rq3links {

// The data and the document path are kept as pointers and must outlive the resolver, while the
// directory is copied. The data may be null, which leaves the stored path empty.
LinkResolver::LinkResolver(const RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath,
                           const CATUnicodeString& directory)
    : _data(data),
      _inRecords(false),
      _storedPathRead(false),
      _documentPath(documentPath),
      _directory(directory) {}

// Marking the stored path as read keeps dataStoredPath from replacing it. The _inRecords flag also
// selects other rules in resolveOnce and relocate.
LinkResolver::LinkResolver(const RQ3CAAToolsString& recordsPath, RQ3CAAToolsString* documentPath,
                           const CATUnicodeString& directory)
    : _data(nullptr),
      _inRecords(true),
      _storedPath(recordsPath),
      _storedPathRead(true),
      _documentPath(documentPath),
      _directory(directory) {}

const RQ3CAAToolsString& LinkResolver::dataStoredPath() {
  // The flag, not an empty path, tells that the reading was done, so data without a readable
  // record is scanned once and not for every name.
  if (!_storedPathRead) {
    if (_data) _storedPath = storedPathOf(*_data);
    _storedPathRead = true;
  }
  return _storedPath;
}

RQ3CAAToolsString LinkResolver::resolve(const RQ3CAAToolsString& name) {
  // The key is the exact bytes of the name, so two spellings that differ in case are resolved
  // separately. A name that led to no file is remembered too, and a file that appears later goes
  // unnoticed while this resolver lives.
  const std::string key = keyOf(name);
  auto known = _resolved.find(key);
  if (known != _resolved.end()) return known->second;
  RQ3CAAToolsString path = resolveOnce(name);
  _resolved.emplace(key, path);
  return path;
}

// Tries the cheapest places first and the folder search last. When nothing is found the name comes
// back unchanged, so a caller that must know whether the file exists has to test the result.
RQ3CAAToolsString LinkResolver::resolveOnce(const RQ3CAAToolsString& name) {
  // Testing such a name would reach out over the network: only a copy below
  // the scanned document's own folder can stand for it.
  const bool remote = isNetworkOrDevicePath(name);
  // A bare name is looked up in the given directory and nowhere else; both outcomes return here,
  // so relocate receives names with a separator.
  if (RQ3CAAToolsLinks::isAFilename(name)) {
    RQ3CAAToolsString candidate = concatenated(toBytes(_directory), name);
    return exists(candidate) ? candidate : name;
  }
  RQ3CAAToolsString noPath;
  const RQ3CAAToolsString& document = _documentPath ? *_documentPath : noPath;
  if (_inRecords) {
    PROCManager* process = PROCManager::getInstance();
    // For these two commands a copy next to the document wins over the linked path, even if that
    // path exists, so this test must stay ahead of the next one.
    if (process && (process->isCommandImport() || process->isCommandCreateSpreadsheet())) {
      RQ3CAAToolsString candidate = concatenated(folderOf(document), fileNameOf(name));
      if (exists(candidate)) return candidate;
    }
  }
  if (!remote && exists(name)) return name;
  const RQ3CAAToolsString stored = _inRecords ? _storedPath : dataStoredPath();
  RQ3CAAToolsString found;
  if (relocate(name, stored, document, _inRecords, found)) return found;
  return name;
}

}  // namespace rq3links

// The caller owns the returned string, which is empty and not null when no name is given. The
// resolver lives for this one call, so nothing is remembered between calls.
RQ3CAAToolsString* RQ3CAAToolsLinks::realLinkedDocPath(RQ3CAAToolsString* data,
                                                       RQ3CAAToolsString* documentPath,
                                                       RQ3CAAToolsString* name, CATUnicodeString directory) {
  if (!name) return new RQ3CAAToolsString();
  return new RQ3CAAToolsString(LinkResolver(data, documentPath, directory).resolveOnce(*name));
}

RQ3CAAToolsString* RQ3CAAToolsLinks::realLinkedDocPath_2(RQ3CAAToolsString* storedPath,
                                                         RQ3CAAToolsString* documentPath,
                                                         RQ3CAAToolsString* name,
                                                         CATUnicodeString directory) {
  if (!name) return new RQ3CAAToolsString();
  const RQ3CAAToolsString none;
  return new RQ3CAAToolsString(
      LinkResolver(storedPath ? *storedPath : none, documentPath, directory).resolveOnce(*name));
}

// Searches depth first: CATFindPath is asked for this folder, then each entry is searched in turn
// until one gives a result. The result passes up through all levels unchanged, and the outermost
// caller releases it with free.
const char* RQ3CAAToolsLinks::findFileInPath(const char* fileName, const char* directory) {
  if (!fileName || !directory) return nullptr;
  char* found = CATFindPath(fileName, directory);
  CATDirectory folder;
  const bool opened = CATLibSucceeded(CATOpenDirectory(directory, &folder));
  bool readFailed = false;
  int endOfDirectory = 0;
  for (;;) {
    // Once the limit is reached the counter stays there, so every outer level also stops at its
    // next check. Each level still closes its folder and hands back what it has found.
    if (g_searchSteps >= _CteMAX_SEARCH_STEPS) {
      ++g_searchSteps;
      break;
    }
    ++g_searchSteps;
    if (found || !opened || readFailed || endOfDirectory) break;
    CATDirectoryEntry entry;
    entry.name[0] = 0;
    readFailed = !CATLibSucceeded(CATReadDirectory(&folder, &entry, &endOfDirectory));
    // The empty entry at the end is not a folder to enter: it would be this one again.
    if (!readFailed && !endOfDirectory && entry.name[0] != 0 && entry.name[0] != '.') {
      CATUnicodeString path;
      CATMakePath(CATUnicodeString(directory), CATUnicodeString(entry.name), path);
      // Entries are not tested for being folders. One that cannot be opened costs a CATFindPath
      // call and one step, then its loop ends.
      found = const_cast<char*>(findFileInPath(fileName, path.CastToCharPtr()));
    }
  }
  if (opened) CATCloseDirectory(&folder);
  return found;
}

// A text such as C:part holds neither separator and therefore counts as a bare name.
unsigned char RQ3CAAToolsLinks::isAFilename(const RQ3CAAToolsString& text) {
  const Bytes bytes(text);
  return bytes.findPlain(bytesOf("\\"), 0) == kNone && bytes.findPlain(bytesOf("/"), 0) == kNone ? 1 : 0;
}

unsigned char RQ3CAAToolsLinks::isNetworkOrDeviceLocation(const CATUnicodeString& path) {
  return rq3links::isNetworkOrDevicePath(toBytes(path)) ? 1 : 0;
}

int RQ3CAAToolsLinks::replaceSeparatorInString(RQ3CAAToolsString& text) {
  text.replaceAll(bytesOf("/"), bytesOf("\\"));
  return 0;
}
