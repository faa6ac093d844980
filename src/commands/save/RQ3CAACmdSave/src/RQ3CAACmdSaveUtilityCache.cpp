// The visualisation files of a save: for every saved part and shape
// representation the CGR file CATIA already has in its cache, or a new one
// saved from the document, and the date of the staged file; then
// "cache_desc", three lines per dated document or representation.
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "ENVManager.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDocument.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekSession.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPVekLink.h"
#include "VekConstants.h"
#include "VekLink.h"

using namespace rq3saveout;

namespace {

// These two properties carry results from the save and retrieve methods to createCacheDesc. They
// sit on the document itself for parts and for foreign files handled as parts, and on the link for
// representations.
const CATUnicodeString kCacheFileName("CacheFileName");
const CATUnicodeString kModifiedDate("ModifiedDate");
const CATUnicodeString kOldFileName("Doc_Old_File_Name");
// A date in the form used here takes 19 characters with a four-digit year, so 20 bytes with its
// terminator. readLastModDateFile gets the buffer without its length, so this size has to stay
// large enough for what it writes.
const size_t kDateBytes = 30;

// The kinds of file that have a visualisation file.
enum class Kind { Part, Jt, Model, Shape, Other };

// Asked of every document of the session: the extension is taken once and
// compared, regardless of letter case, with words made once.
Kind kindOf(const CATUnicodeString& fileName) {
  static const CATUnicodeString kPart("CATPart"), kJt("jt"), kModel("model"), kShape("catshape");
  const CATUnicodeString extension = UTILFile::getExtension(fileName);
  if (extension.Compare(kPart)) return Kind::Part;
  if (extension.Compare(kJt)) return Kind::Jt;
  if (extension.Compare(kModel)) return Kind::Model;
  if (extension.Compare(kShape)) return Kind::Shape;
  // Both manageCacheFiles and createCacheDesc pass over documents of this kind, so a new file type
  // needs its own value here before either method handles it.
  return Kind::Other;
}

// The paths below are built by plain concatenation, so every directory must end in a separator
// first. "C:\tmp" gains one, while "C:\tmp\" and "C:/tmp/" come back unchanged.
CATUnicodeString withSeparator(const CATUnicodeString& directory) {
  const int length = directory.GetLengthInChar();
  // An empty directory stays empty: adding a separator would turn a relative path into one at the
  // root. The length test also has to come first, since GetChar would otherwise be asked for index
  // -1.
  if (length == 0 || directory.GetChar(length - 1) == u'\\' || directory.GetChar(length - 1) == u'/')
    return directory;
  return directory + UTILFile::getPathSeparator();
}

// The staged file's modification time, "%Y-%m-%d-%H.%M.%S"; empty when unreadable.
CATUnicodeString dateOf(const CATUnicodeString& path, bool utc) {
  char date[kDateBytes];
  // The buffer starts uninitialised and is read only after a zero return code.
  if (UTILFile::readLastModDateFile(path, utc, date) != 0) return CATUnicodeString();
  return CATUnicodeString(date);
}

// N "." D "." ending (a dated cache file name).
CATUnicodeString datedName(const CATUnicodeString& name, const CATUnicodeString& date, const char* ending) {
  return name + "." + date + "." + ending;
}

// A representation link's file name, without the staging directory when it
// holds it. The work-space builder keeps the name on the representation
// document (the link's secondary side), which is read when the link has none.
CATUnicodeString representationName(VekLink* link, const CATUnicodeString& staging) {
  // The link must not be null; the callers test it before they come here.
  CATUnicodeString name = link->getStringProperty(kShortFileName);
  if (name.IsNull() && link->get_Secondary()) name = link->get_Secondary()->getStringProperty(kShortFileName);
  // Callers put the staging directory in front of the result again, so a name that kept it would
  // give a path with the directory twice. With staging "C:\st\", the name "C:\st\a.jt" becomes
  // "a.jt".
  if (!staging.IsNull() && staging.GetLengthInChar() > 0 && name.SearchSubString(staging) >= 0)
    name.ReplaceAll(staging, "");
  return name;
}

// A registered document: the save's documents, and the plain documents the
// work-space builder makes for shape representations.
VekDocument* modelDocument(void* object) {
  // The session map hands out untyped pointers, so the class test decides whether an entry is
  // used. Callers skip the entry on null.
  auto* document = static_cast<VekDocument*>(object);
  return document && document->isAKindOf(_CteVekDOCUMENT_CLASSNAME) ? document : nullptr;
}

// The representation links in which the document is the representation.
TYPVectorPVekLink* alternateLinks(VekDocument* document) {
  // The caller owns the returned vector and has to delete it. Callers also check it for null,
  // unlike the result of componentLinks, which is at worst an empty vector.
  return document->getGRMDocumentLinksWhereUsedAsSecondary(_CteCATIA_alternateShapeRep_Link_type);
}
// Those of the component representations: links of an occurrence to it, in
// the order the document files them.
TYPVectorPVekLink* componentLinks(VekDocument* document) {
  TYPVectorPVekLink all;
  document->getAllLinks(all);
  // Allocated on the heap to match alternateLinks, so that both results can be freed in the same
  // way.
  auto* links = new TYPVectorPVekLink();
  for (int i = 0; i < all.size(); ++i) {
    VekLink* link = all[i];
    VekComponent* primary = link ? link->get_Primary() : nullptr;
    // getAllLinks is not limited to one link type or direction, so four things are tested: the
    // link type, a secondary side that exists, that this side is the document itself, and a
    // primary side that is an absolute occurrence. The null tests come before the calls that
    // depend on them.
    if (link && link->get_Name() == _CteCATIA_componentShapeRep_Link_type && link->get_Secondary() &&
        link->get_Secondary()->get_UID() == document->get_UID() && primary &&
        primary->isAKindOf(_CteVekABSOLUTEOCCURRENCE_CLASSNAME))
      links->push_back(link);
  }
  return links;
}

// The cache target of a document or representation file (see saveCacheFileForPart).
// Empty when a dated name was wanted and the staged file has no date, or when
// the name is not a plain file name of the staging folder.
CATUnicodeString cacheTarget(const CATUnicodeString& name, bool active, bool check, bool utc,
                             const CATUnicodeString& cacheDir, const CATUnicodeString& staging) {
  // The name is joined to directories below and used to find files to delete, so one that could
  // lead out of those folders is refused before any file is touched.
  if (!UTILFile::isPlainFileName(name)) {
    journal()->writeMsg("No cache file for [%s]: not a plain file name.", name.CastToCharPtr());
    return CATUnicodeString();
  }
  const CATUnicodeString staged = staging + name;
  // The choice has three outcomes. With the cache inactive, the target is the staged name plus
  // ".cgr" in the staging folder. With it active, the target is a dated name in the cache folder,
  // except when timestamps are not checked and an earlier cache file exists: then that file is
  // kept and the staging folder is used.
  bool dated = active;
  if (active) {
    CATListValCATUnicodeString earlier;
    UTILFile::getCGRFiles(cacheDir, name, earlier);
    // CATListValCATUnicodeString counts from 1, hence the loop bounds. Empty entries are skipped
    // because the path would then be the cache folder itself.
    if (check) {
      // The earlier cache files of this document go.
      for (int i = 1; i <= earlier.Size(); ++i)
        if (earlier[i].GetLengthInChar() > 0) UTILFile::deleteFile(cacheDir + earlier[i]);
    } else if (earlier.Size() > 0) {
      dated = false;
    }
  }
  if (!dated) return staging + name + ".cgr";
  // The date is that of the staged file, not of the moment of saving, which lets the retrieve
  // methods rebuild the same name later from the staged file and the same utc flag.
  const CATUnicodeString date = dateOf(staged, utc);
  if (date.IsNull()) return CATUnicodeString();
  return cacheDir + datedName(name, date, "cgr");
}

}  // namespace

// Walks the session's documents and picks one action for each from its kind, whether the session
// manages the cache, whether the cache is active and whether the document is in visualisation
// mode. The actions leave their results as properties, so this has to run before createCacheDesc
// for that method to find them.
HRESULT RQ3CAACmdSaveUtility::manageCacheFiles() {
  OutputOperation trace("manageCacheFiles");
  if (!_p_session || !_p_environment) return trace.end(E_FAIL);
  const bool foreignManaged = _p_environment->manageForeignFilesOnSave() != 0;
  unsigned char managed = 0, active = 0, check = 0, utc = 0;
  _p_session->getHasToManageCache(managed);
  const CATUnicodeString staging = withSeparator(_p_session->getStagingPath());
  CATUnicodeString cgrDir, shapeDir;
  // Directories and timestamp options are asked for only when the cache is managed. Otherwise they
  // stay empty or zero, and the branches below only read modification dates.
  if (managed) {
    if (FAILED(_p_session->getCacheDirectories(staging, cgrDir, shapeDir))) {
      trace.fail(kCallFailed, "getCacheDirectories");
      return trace.end(E_FAIL);
    }
    cgrDir = withSeparator(cgrDir);
    shapeDir = withSeparator(shapeDir);
    if (FAILED(_p_session->getCheckTimeStamp(check))) {
      trace.fail(kCallFailed, "getCheckTimeStamp");
      return trace.end(E_FAIL);
    }
    if (FAILED(_p_session->getGMTTimeStamp(utc))) {
      trace.fail(kCallFailed, "getGMTTimeStamp");
      return trace.end(E_FAIL);
    }
  }
  if (FAILED(_p_session->getCacheActivated(active))) {
    trace.fail(kCallFailed, "getCacheActivated");
    return trace.end(E_FAIL);
  }

  HRESULT rc = 0;
  // A failed step is recorded in the trace and the loop goes on with the next document. Each call
  // replaces rc, so the value given to trace.end is that of the last step run.
  auto step = [&](HRESULT result, const char* name) {
    rc = result;
    if (FAILED(result)) trace.fail(kCallFailed, name);
  };
  TYPMapCATUnicodeStringPVoid* documents = _p_session->getDocuments();
  for (void* object = documents ? documents->beginObject() : nullptr; object;
       object = documents->nextObject()) {
    VekDocument* document = modelDocument(object);
    if (!document) continue;
    const Kind kind = kindOf(document->getStringProperty(kShortFileName));
    if (kind == Kind::Other) continue;
    if (kind == Kind::Part) {
      // A part that was not saved gets no new properties here.
      if (!document->getBooleanProperty(kIsSaved)) continue;
      if (!managed) {
        step(retrieveLastModDateForPart(document, staging), "retrieveLastModDateForPart");
        continue;
      }
      // Stays 0 when there is no switch manager, so the part is then treated as fully loaded and
      // its CGR is saved from the open document. A part in visualisation mode takes the file
      // already in the cache instead.
      unsigned char inVisu = 0;
      if (_p_switch_manager)
        _p_switch_manager->isInVisuMode(document->getStringProperty(kOldFileName), inVisu);
      if (inVisu)
        step(retrieveCacheFileForPart(document, active, check, utc, cgrDir, staging),
             "retrieveCacheFileForPart");
      else
        step(saveCacheFileForPart(document, active, check, utc, cgrDir, staging), "saveCacheFileForPart");
      continue;
    }
    const bool shape = kind == Kind::Shape;
    unsigned char inVisu = 0;
    // Only shapes in a managed cache are asked about; for the other kinds the flag stays 0 and is
    // not what decides their branch.
    if (managed && shape && _p_tools)
      _p_tools->isFileNameInVisu(document->getStringProperty(kShortFileName), inVisu);
    // From here the results go on the representation links. With the cache active, a shape outside
    // visualisation mode is saved anew and other documents look up an existing file. With it
    // inactive, only jt documents are handled, from the shape directory.
    if (!document->isAForeignFile() || !foreignManaged) {
      // The document's representations.
      if (active) {
        if (!managed) {
          step(retrieveLastModDateForShape(document, staging), "retrieveLastModDateForShape");
        } else if (!shape || inVisu) {
          step(retrieveCacheFileForShapeRepresentation(document, active, check, utc, cgrDir, staging),
               "retrieveCacheFileForShapeRepresentation");
        } else {
          // This result goes to the trace but not into rc, which the component step right after it
          // sets. A failure on the alternate links therefore does not keep the component links
          // from being saved.
          if (FAILED(saveCacheFileForAltShapeRepresentation(document, active, check, utc, cgrDir, staging)))
            trace.fail(kCallFailed, "saveCacheFileForAltShapeRepresentation");
          step(saveCacheFileForCompShapeRepresentation(document, active, check, utc, cgrDir, staging),
               "saveCacheFileForCompShapeRepresentation");
        }
      } else if (kind == Kind::Jt) {
        if (managed)
          step(retrieveCacheFileForShapeRepresentation(document, active, check, utc, shapeDir, staging),
               "retrieveCacheFileForShapeRepresentation");
        else
          step(retrieveLastModDateForShape(document, staging), "retrieveLastModDateForShape");
      }
      continue;
    }
    // A foreign file: handled as a part, on the document itself.
    if (active) {
      if (!managed)
        step(retrieveLastModDateForPart(document, staging), "retrieveLastModDateForPart");
      else if (shape && !inVisu)
        step(saveCacheFileForPart(document, active, check, utc, cgrDir, staging), "saveCacheFileForPart");
      else
        step(retrieveCacheFileForPart(document, active, check, utc, cgrDir, staging),
             "retrieveCacheFileForPart");
    } else if (kind == Kind::Jt) {
      if (managed)
        step(retrieveCacheFileForPart(document, active, check, utc, shapeDir, staging),
             "retrieveCacheFileForPart");
      else
        step(retrieveLastModDateForPart(document, staging), "retrieveLastModDateForPart");
    }
  }
  return trace.end(rc);
}

// Finds an existing cache file and never creates one. A miss is logged and returns 0 without
// setting either property, so a part without a cache file does not count as a failed step.
HRESULT RQ3CAACmdSaveUtility::retrieveCacheFileForPart(VekDocument* document, unsigned char,
                                                       unsigned char checkTimeStamp, unsigned char utc,
                                                       CATUnicodeString cacheDir,
                                                       CATUnicodeString stagingDir) {
  if (!document) return E_FAIL;
  const CATUnicodeString name = document->getStringProperty(kShortFileName);
  const CATUnicodeString staged = stagingDir + name;
  CATUnicodeString cacheFile;
  // With the timestamp check, only the file named after the staged file's current date will do, so
  // a cache file from an older state of the part is not taken. Without it, the first non-empty
  // entry for the name is used whatever its date.
  if (checkTimeStamp) {
    const CATUnicodeString date = dateOf(staged, utc != 0);
    if (date.IsNull()) return 0;
    cacheFile = cacheDir + datedName(name, date, "cgr");
    if (!UTILFile::existingFile(cacheFile)) {
      journal()->writeMsg("unable to find cache file %s", cacheFile.CastToCharPtr());
      return 0;
    }
  } else {
    CATListValCATUnicodeString entries;
    UTILFile::getCGRFiles(cacheDir, name, entries);
    if (entries.Size() == 0) {
      journal()->writeMsg("unable to find cache file in session for %s", name.CastToCharPtr());
      return 0;
    }
    for (int i = 1; i <= entries.Size() && cacheFile.IsNull(); ++i) {
      if (entries[i].GetLengthInChar() == 0)
        report("retrieveCacheFileForPart", kNullObject, "cgr_name");
      else
        cacheFile = cacheDir + entries[i];
    }
    if (cacheFile.IsNull()) return 0;
  }
  document->addStringProperty(kCacheFileName, cacheFile);
  // The recorded date is read in UTC whatever the utc flag says. That flag only affects the date
  // inside the cache file's name, so the two can differ for the same file.
  document->addStringProperty(kModifiedDate, dateOf(staged, true));
  return 0;
}

HRESULT RQ3CAACmdSaveUtility::saveCacheFileForPart(VekDocument* document, unsigned char cacheActive,
                                                   unsigned char checkTimeStamp, unsigned char utc,
                                                   CATUnicodeString cacheDir, CATUnicodeString stagingDir) {
  if (!document) return E_FAIL;
  const CATUnicodeString name = document->getStringProperty(kShortFileName);
  const CATUnicodeString staged = stagingDir + name;
  CATDocument* open = nullptr;
  // The document has to be open in the CATIA session under its staged path, as the CGR is produced
  // from it. The lookup comes before cacheTarget because that call may delete earlier cache files,
  // which a failed lookup should leave in place.
  if (FAILED(RQ3CAAToolsDocument::getDocumentInSession(staged, open)) || !open) {
    report("saveCacheFileForPart", kCallFailed, "RQ3CAAToolsDocument::getDocumentInSession");
    return E_FAIL;
  }
  const CATUnicodeString target = cacheTarget(name, cacheActive, checkTimeStamp, utc, cacheDir, stagingDir);
  // No target means no cache file for this part, which counts as success here; saveRepresentations
  // treats the same case as a failure.
  if (target.IsNull()) return 0;
  if (FAILED(CATDocumentServices::SaveAs(*open, target, "cgr"))) {
    report("saveCacheFileForPart", kCallFailed, "SaveAs");
    return E_FAIL;
  }
  // Set only after SaveAs has succeeded, so the property does not name a file that was not
  // written.
  document->addStringProperty(kCacheFileName, target);
  document->addStringProperty(kModifiedDate, dateOf(staged, true));
  return 0;
}

namespace {

// One operation on the two kinds of representation link.
HRESULT saveRepresentations(std::unique_ptr<TYPVectorPVekLink> links, const char* none, const char* operation,
                            bool active, bool check, bool utc, const CATUnicodeString& cacheDir,
                            const CATUnicodeString& staging) {
  // Having no representation of this kind is normal and returns success, with the caller's message
  // in the journal.
  if (!links || links->size() == 0) {
    journal()->writeMsg("%s", none);
    return 0;
  }
  for (int i = 0; i < links->size(); ++i) {
    VekLink* link = (*links)[i];
    if (!link) continue;
    const CATUnicodeString name = representationName(link, staging);
    CATDocument* open = nullptr;
    if (FAILED(RQ3CAAToolsDocument::getDocumentInSession(staging + name, open)) || !open) {
      report(operation, kCallFailed, "RQ3CAAToolsDocument::getDocumentInSession");
      return E_FAIL;
    }
    const CATUnicodeString target = cacheTarget(name, active, check, utc, cacheDir, staging);
    if (target.IsNull()) return E_FAIL;
    if (FAILED(CATDocumentServices::SaveAs(*open, target, "cgr"))) {
      report(operation, kCallFailed, "SaveAs");
      return E_FAIL;
    }
    link->addStringProperty(kCacheFileName, target);
    link->addStringProperty(kModifiedDate, dateOf(staging + name, true));
  }
  return 0;
}

}  // namespace

HRESULT RQ3CAACmdSaveUtility::saveCacheFileForAltShapeRepresentation(
    VekDocument* document, unsigned char cacheActive, unsigned char checkTimeStamp, unsigned char utc,
    CATUnicodeString cacheDir, CATUnicodeString stagingDir) {
  if (!document) return E_FAIL;
  return saveRepresentations(
      std::unique_ptr<TYPVectorPVekLink>(alternateLinks(document)), "no alternate shape representation found",
      "saveCacheFileForAltShapeRepresentation", cacheActive, checkTimeStamp, utc, cacheDir, stagingDir);
}

HRESULT RQ3CAACmdSaveUtility::saveCacheFileForCompShapeRepresentation(
    VekDocument* document, unsigned char cacheActive, unsigned char checkTimeStamp, unsigned char utc,
    CATUnicodeString cacheDir, CATUnicodeString stagingDir) {
  if (!document) return E_FAIL;
  return saveRepresentations(
      std::unique_ptr<TYPVectorPVekLink>(componentLinks(document)), "no component shape representation found",
      "saveCacheFileForCompShapeRepresentation", cacheActive, checkTimeStamp, utc, cacheDir, stagingDir);
}

namespace {

// Accepts a null vector and skips null entries, so the result is null only when there is no usable
// link.
VekLink* firstLink(const TYPVectorPVekLink* links) {
  for (int i = 0; links && i < links->size(); ++i)
    if ((*links)[i]) return (*links)[i];
  return nullptr;
}

// The document's first alternate and first component representation link
// (either may be null), in that order.
class FirstRepresentations {
 public:
  // Owns both vectors for as long as the object lives, so callers of links() have nothing to free.
  explicit FirstRepresentations(VekDocument* document)
      : _alternate(alternateLinks(document)), _component(componentLinks(document)) {}
  std::array<VekLink*, 2> links() const { return {firstLink(_alternate.get()), firstLink(_component.get())}; }

 private:
  std::unique_ptr<TYPVectorPVekLink> _alternate, _component;
};

}  // namespace

HRESULT RQ3CAACmdSaveUtility::retrieveCacheFileForShapeRepresentation(
    VekDocument* document, unsigned char cacheActive, unsigned char checkTimeStamp, unsigned char utc,
    CATUnicodeString cacheDir, CATUnicodeString stagingDir) {
  if (!document) return E_FAIL;
  const FirstRepresentations first(document);
  // Stays 0 when the document has no representation, and otherwise ends as the result of the last
  // link tried. If the alternate link fails and the component link succeeds, the method returns 0
  // and only the component link has the properties.
  HRESULT rc = 0;
  for (VekLink* link : first.links()) {
    if (!link) continue;
    CATUnicodeString cacheFile;
    // Starts as an empty string, so it can be passed on as text even if the call leaves it
    // untouched.
    char date[kDateBytes] = "";
    rc = getCacheFileForShapeRepresentation(representationName(link, stagingDir), cacheActive, checkTimeStamp,
                                            utc, cacheDir, stagingDir, cacheFile, date);
    if (FAILED(rc)) continue;
    link->addStringProperty(kCacheFileName, cacheFile);
    link->addStringProperty(kModifiedDate, date);
  }
  return rc;
}

HRESULT RQ3CAACmdSaveUtility::getCacheFileForShapeRepresentation(CATUnicodeString name,
                                                                 unsigned char cacheActive, unsigned char,
                                                                 unsigned char utc, CATUnicodeString cacheDir,
                                                                 CATUnicodeString stagingDir,
                                                                 CATUnicodeString& cacheFile, char* date) {
  const CATUnicodeString staged = stagingDir + name;
  // cacheActive decides two things together: an active cache holds "cgr" files dated according to
  // the utc flag, an inactive one "CATShape" files dated without UTC. The name always contains the
  // date, so the timestamp option plays no part here.
  const CATUnicodeString stamp = dateOf(staged, cacheActive && utc);
  if (stamp.IsNull()) return E_FAIL;
  // The output is filled before the existence test, so callers may use it only when the method
  // succeeds.
  cacheFile = cacheDir + datedName(name, stamp, cacheActive ? "cgr" : "CATShape");
  if (!UTILFile::existingFile(cacheFile)) {
    journal()->writeMsg("unable to find cache file %s", cacheFile.CastToCharPtr());
    return E_FAIL;
  }
  // A second read, because the reported date is in UTC while the one in the file name may not be.
  // The caller's buffer must hold kDateBytes; null means the date is not wanted.
  if (date) UTILFile::readLastModDateFile(staged, true, date);
  return 0;
}

HRESULT RQ3CAACmdSaveUtility::retrieveLastModDateForPart(VekDocument* document, CATUnicodeString stagingDir) {
  if (!document) return E_FAIL;
  char date[kDateBytes];
  // Only the date is recorded, and kCacheFileName is left alone. An unreadable file is logged and
  // still returns 0, so it does not fail the step.
  const int rc =
      UTILFile::readLastModDateFile(stagingDir + document->getStringProperty(kShortFileName), true, date);
  if (rc != 0) {
    journal()->writeMsg("readLastModDateFile failcode = %d", rc);
    return 0;
  }
  document->addStringProperty(kModifiedDate, date);
  return 0;
}

HRESULT RQ3CAACmdSaveUtility::retrieveLastModDateForShape(VekDocument* document,
                                                          CATUnicodeString stagingDir) {
  if (!document) return E_FAIL;
  const FirstRepresentations first(document);
  // At most one link gets a date. The alternate representation comes first and the component one
  // is tried only when the alternate is absent or its file cannot be read.
  // retrieveCacheFileForShapeRepresentation, by contrast, handles both.
  bool dated = false;
  for (VekLink* link : first.links()) {
    if (!link || dated) continue;
    char date[kDateBytes];
    const int rc =
        UTILFile::readLastModDateFile(stagingDir + representationName(link, stagingDir), true, date);
    if (rc != 0) {
      journal()->writeMsg("readLastModDateFile failcode = %d", rc);
      continue;
    }
    link->addStringProperty(kModifiedDate, date);
    dated = true;
  }
  return 0;
}

HRESULT RQ3CAACmdSaveUtility::createCacheDesc() {
  OutputOperation trace("createCacheDesc");
  if (!_p_environment || !_p_session) {
    trace.fail(kCallFailed, "ENVManager::getTempDirectory");
    return trace.end(E_FAIL);
  }
  UTILExchangeFile file(_p_environment->getTempDirectory() + "cache_desc");
  if (file.failed()) {
    commitSideFile(file, "createCacheDesc");
    return trace.end(E_FAIL);
  }
  const bool foreignManaged = _p_environment->manageForeignFilesOnSave() != 0;
  const CATUnicodeString staging = withSeparator(_p_session->getStagingPath());
  FILE* stream = file.stream();
  // A non-empty date is what marks a link as handled by manageCacheFiles; links without one are
  // left out.
  auto dated = [](VekLink* link) {
    return link && link->getStringProperty(kModifiedDate).GetLengthInChar() > 0;
  };
  TYPMapCATUnicodeStringPVoid* documents = _p_session->getDocuments();
  for (void* object = documents ? documents->beginObject() : nullptr; object;
       object = documents->nextObject()) {
    VekDocument* document = modelDocument(object);
    if (!document) continue;
    const CATUnicodeString name = document->getStringProperty(kShortFileName);
    const Kind kind = kindOf(name);
    // A part has its own record. Other kinds have one only as a foreign file under foreign file
    // management, because manageCacheFiles then puts the properties on the document and not on its
    // links.
    const bool ownRecord =
        kind == Kind::Part || (kind != Kind::Other && document->isAForeignFile() && foreignManaged);
    if (kind != Kind::Part && kind != Kind::Other) {
      // Writes at most two records per document: the first dated alternate link, then the first
      // dated component link. If the second of three alternate links is the first with a date, it
      // is written and the third is not looked at.
      for (bool alternate : {true, false}) {
        TYPVectorPVekLink* links = alternate ? alternateLinks(document) : componentLinks(document);
        for (int i = 0; links && i < links->size(); ++i) {
          VekLink* link = (*links)[i];
          if (!dated(link)) continue;
          writeInCacheDesc(stream, representationName(link, staging), link->getStringProperty(kCacheFileName),
                           link->getStringProperty(kModifiedDate));
          // Leaves only the inner loop, so the vector is still deleted below and the component
          // links still get their turn.
          break;
        }
        delete links;
      }
    }
    if (!ownRecord) continue;
    const CATUnicodeString date = document->getStringProperty(kModifiedDate);
    if (date.GetLengthInChar() > 0)
      writeInCacheDesc(stream, name, document->getStringProperty(kCacheFileName), date);
  }
  if (FAILED(commitSideFile(file, "createCacheDesc"))) return trace.end(E_FAIL);
  return trace.end(0);
}

HRESULT RQ3CAACmdSaveUtility::writeInCacheDesc(FILE* file, CATUnicodeString name, CATUnicodeString cacheFile,
                                               CATUnicodeString date) {
  // The order of name, cache file and date is fixed. An empty text still gives its newline, so a
  // record without a cache file keeps three lines and the following records stay aligned.
  if (!file) return 0;
  for (const CATUnicodeString* text : {&name, &cacheFile, &date}) {
    const char* bytes = text->CastToCharPtr();
    // The text is written as raw bytes and not as a format string, so a percent sign in a file
    // name comes out unchanged.
    std::fwrite(bytes, 1, std::strlen(bytes), file);
    std::fputc('\n', file);
  }
  return 0;
}
