/*
 * Keeps, for each full file name, the PDM values read from the file's side file, a new, modified
 * or not modified status, and the open document. Documents enter through addDocument, which reads
 * the side file once, sorts its lines into tags and records the status; the getters then only look
 * in memory. A name that was never added reads as new and without values. The entries are owned
 * through one map and reached through further lookups that share the same pointers, so whatever
 * removes an entry must clear them all. Lists count from 1.
 */
#include "RQ3CAACache.h"

#include "CATDocument.h"
#include "CATIADocument.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAASideFileFormat.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsLinks.h"
#include "RQ3CAAToolsOperation.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPMapCATUnicodeStringPVoidIterator.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "UTILTime.h"
#include "WinError.h"

using namespace rq3sidefile;

namespace {

const CATUnicodeString kEntryClass("RQ3CAACacheFileEntry");
const CATUnicodeString kCatalogComp("CatalogComp");
const CATUnicodeString kMMLAssy("MMLAssy");
const CATUnicodeString kMML("MML");
const CATUnicodeString kUnresolved("UNRESOLVED");
const CATUnicodeString kCATProduct("CATProduct");
// A side file holds about twenty tags: room for all of them at once.
const size_t kTagsKept = 24;
// Under these two commands an unsaved document is not looked up in the staging directory.
const int kCreateSpreadsheetCommand = 12;
const int kImportCommand = 9;
// "The PDM identity of %1 cannot be read ..."
const int kMsgUnreadableSideFile = 11556;

JNLManager* journal() { return JNLManager::getInstance(); }

// The length is tested first, so the substring is never asked for more characters than the text
// has.
bool startsWith(const CATUnicodeString& text, const CATUnicodeString& prefix) {
  const int n = prefix.GetLengthInChar();
  return text.GetLengthInChar() >= n && text.SubString(0, n) == prefix;
}

// The text after the kind word and its one separator character.
CATUnicodeString filePartAfter(const CATUnicodeString& entry, const CATUnicodeString& kind) {
  // With the kind "MML", the entry "MML a.CATPart" skips 4 characters and gives "a.CATPart"; "MML"
  // alone gives an empty text.
  const int skip = kind.GetLengthInChar() + 1;
  const int length = entry.GetLengthInChar();
  return length > skip ? entry.SubString(skip, length - skip) : CATUnicodeString();
}

// A name of the side file completed to a full name: in the directory asked
// for, unless the cached file's own (other) directory holds it. A share or
// device location stays whole, never looked for on the disk, so that the
// searches still tell it for what it is.
CATUnicodeString completed(const CATUnicodeString& entry, const CATUnicodeString& fullFileName,
                           const CATUnicodeString& directory) {
  if (RQ3CAAToolsLinks::isNetworkOrDeviceLocation(entry)) return entry;
  CATUnicodeString own, file;
  UTILFile::splitPathAndFileName(fullFileName, own, file);
  // The file's own directory is tried only when it differs from the one asked for, and only a file
  // found there wins. The fallback is not checked, so the returned name may belong to no file.
  if (own != directory) {
    const CATUnicodeString beside = joinedPath(own, entry);
    if (UTILFile::existingFile(beside)) return beside;
  }
  return joinedPath(directory, entry);
}

// Each name completed to a full name, in place.
void completeAll(CATListValCATUnicodeString& names, const CATUnicodeString& fullFileName,
                 const CATUnicodeString& directory) {
  for (int i = 1; i <= names.Size(); ++i) names.Replace(i, completed(names[i], fullFileName, directory));
}

// The document's CATIA identifier for the identity check of the side file.
CATUnicodeString identityOf(RQ3CAAToolsCommon& tools, CATDocument* document) {
  CATUnicodeString identity;
  // The document may be null here. A failure is only journaled, and the reading goes on with an
  // empty identity.
  if (FAILED(rq3tools::identityForSideFileCheck(tools, document, identity))) {
    journal()->writeMsg("ERROR : getDocUUID is failed.");
    identity = CATUnicodeString();
  }
  return identity;
}

}  // namespace

// The first value stored under a tag stays.
RQ3CAACache::TagValue* RQ3CAACache::storeTag(TagValues* tags, const CATUnicodeString& tag) {
  if (tags->find(tag)) return nullptr;
  tags->values.emplace_back();
  TagValue& value = tags->values.back();
  value.tag = tag;
  return &value;
}

void RQ3CAACache::storeText(TagValues* tags, const CATUnicodeString& tag, const CATUnicodeString& text) {
  if (TagValue* value = storeTag(tags, tag)) value->text = text;
}

// One value line: a text; none or several: a list.
void RQ3CAACache::storeValues(TagValues* tags, const CATUnicodeString& tag,
                              const CATListValCATUnicodeString& values) {
  if (values.Size() == 1) {
    storeText(tags, tag, values[1]);
    return;
  }
  if (TagValue* value = storeTag(tags, tag)) {
    value->isList = true;
    value->list = values;
  }
}

RQ3CAACache::RQ3CAACache() : _p_map_cache(new TYPMapCATUnicodeStringPVoid("MAP_CACHE")) {}

RQ3CAACache::~RQ3CAACache() {
  // The map holds plain void pointers, so the entries must be deleted through release before the
  // map itself goes.
  release();
  delete _p_map_cache;
}

// Empties the cache but leaves it usable. Each entry is deleted once, through the owning map; its
// document is not released.
HRESULT RQ3CAACache::release() {
  for (TYPMapCATUnicodeStringPVoidIterator it = _p_map_cache->beginIterator(); !it.end(); it.next()) {
    auto* entry = static_cast<FileEntry*>(it.getObject());
    delete entry->tags;
    delete entry;
  }
  _p_map_cache->clear();
  // The remaining lookups still point to the deleted entries, so they are cleared in the same
  // call.
  _entries.clear();
  remember(CATUnicodeString(), nullptr);
  _held_names.release();
  return S_OK;
}

// Tries the last name asked for, then the held names, then the full table, and feeds a hit back to
// the quicker steps, because callers tend to ask several values of one file in a row. A miss
// returns null and is not remembered, so a name added later is found.
RQ3CAACache::FileEntry* RQ3CAACache::entryOf(const CATUnicodeString& fullFileName) {
  if (_p_last_entry && fullFileName == _last_name) return _p_last_entry;
  if (FileEntry* const* held = _held_names.find(fullFileName)) {
    remember(fullFileName, *held);
    return *held;
  }
  const auto found = _entries.find(fullFileName);
  if (found == _entries.end()) return nullptr;
  remember(fullFileName, found->second);
  _held_names.hold(fullFileName, found->second);
  return found->second;
}

// Finds or creates the entry. A new one goes into the owning map and the lookup table together; if
// the map refuses it, it is deleted and null returned, so callers must test the result.
RQ3CAACache::FileEntry* RQ3CAACache::entryFor(const CATUnicodeString& fullFileName) {
  if (FileEntry* entry = entryOf(fullFileName)) return entry;
  auto* entry = new FileEntry;
  if (_p_map_cache->insert(fullFileName, entry, kEntryClass)) {
    _entries.emplace(fullFileName, entry);
    remember(fullFileName, entry);
    _held_names.hold(fullFileName, entry);
    return entry;
  }
  delete entry;
  return nullptr;
}

// An empty name with a null entry forgets the last hit; entryOf tests the pointer first, so an
// empty name cannot match by accident.
void RQ3CAACache::remember(const CATUnicodeString& fullFileName, FileEntry* entry) {
  _last_name = fullFileName;
  _p_last_entry = entry;
}

// ---- Filling -------------------------------------------------------------------------

HRESULT RQ3CAACache::addDocument(const CATUnicodeString& fullFileName, CATDocument* document) {
  FileEntry* entry = entryOf(fullFileName);
  if (!entry || !entry->tags) {
    auto* tags = new TagValues;
    tags->values.reserve(kTagsKept);
    readDataInDATFile(fullFileName, tags, document);  // nothing read still makes an entry
    // Looked up again, because recordStatus may have created the entry during the reading, with a
    // status but no tags.
    entry = entryFor(fullFileName);
    // The tags change owner here: either the entry takes them or they are deleted at once.
    if (entry && !entry->tags)
      entry->tags = tags;
    else
      delete tags;
  }
  // The first document given for a name stays.
  if (document && entry && !entry->document) entry->document = document;
  return S_OK;
}

// Moves what is known under the old name to the new one without reading anything. An unknown old
// name is no error.
HRESULT RQ3CAACache::setNewFullFileName(const CATUnicodeString& oldName, const CATUnicodeString& newName) {
  if (oldName == newName) return S_OK;
  FileEntry* old = entryOf(oldName);
  if (!old) return S_OK;
  // The old entry leaves every lookup before the new name is looked up; it is deleted at the end,
  // and a remembered pointer to it would dangle.
  _p_map_cache->erase(oldName);
  _entries.erase(oldName);
  remember(CATUnicodeString(), nullptr);
  _held_names.forget();
  // Each part the new name has of its own stays; the old one belongs to nobody then.
  FileEntry* moved = entryFor(newName);
  // The tags are either handed over or deleted, also when no entry could be made for the new name.
  // If that name already has a status but no tags, it keeps its status and takes the old tags.
  if (moved && !moved->tags)
    moved->tags = old->tags;
  else
    delete old->tags;
  if (moved && !moved->hasStatus) {
    moved->hasStatus = old->hasStatus;
    moved->status = old->status;
  }
  if (moved && !moved->document) moved->document = old->document;
  delete old;
  return S_OK;
}

// Finds the side file and has its lines sorted into tags. A name with a directory, or one without
// a document, is read where it says; a bare name with a document goes through the staging
// directory. Each way out without a usable side file records the status as new.
HRESULT RQ3CAACache::readDataInDATFile(const CATUnicodeString& fullFileName, TagValues*& tags,
                                       CATDocument* document) {
  // The same two lists for every document: made once.
  static const CATListValCATUnicodeString positionalTags = [] {
    CATListValCATUnicodeString tags(9);
    // The order is the layout: the tag at place i receives positional value i. The local date must
    // stay eighth, since fillDatMapFromStringList reads value 8 as the date to compare.
    for (const CATUnicodeString* tag : {&kItemId, &kItemRevId, &kItemRevName, &kDatasetUID, &kDatasetVersion,
                                        &kLoadType, &kDatasetType, &kLocalLastModDate, &kDbLastModDate})
      tags.Append(*tag);
    return tags;
  }();
  static const CATListValCATUnicodeString taggedTags = [] {
    CATListValCATUnicodeString tags(5);
    // These are found by name, so the order does not matter to the reading, except that the local
    // date must stay fifth for the comparison in fillDatMapFromStringList.
    for (const CATUnicodeString* tag :
         {&kItemRevUID, &kDatasetUID, &kNamedRefUID, &kLoadType, &kLocalLastModDate})
      tags.Append(*tag);
    return tags;
  }();

  CATUnicodeString directory, fileName;
  UTILFile::splitPathAndFileName(fullFileName, directory, fileName);
  RQ3CAAToolsCommon tools;

  if (!directory.IsNull() || !document) {
    CATListValCATUnicodeString lines;
    const CATUnicodeString identity = identityOf(tools, document);
    // A side file that cannot be read means the document counts as new. The failure code reaches
    // addDocument, which still keeps the empty tags.
    if (FAILED(tools.readDatTools(fullFileName, identity, lines))) {
      journal()->writeMsg("Modified Status to New Case 1 for %s ", fullFileName.CastToCharPtr());
      recordStatus(fullFileName, MODIFIED_FLAG_NEW);
      return E_FAIL;
    }
    return fillDatMapFromStringList(directory, fileName, fullFileName, document, lines, positionalTags,
                                    taggedTags, tags);
  }

  // A document not saved yet: the side file of its name may wait in the staging directory.
  ENVManager* env = ENVManager::getInstance();
  PROCManager* process = PROCManager::getInstance();
  const int command = process ? process->get_command() : 0;
  // The staging directory is searched only when both managers exist, part numbers are not entered
  // by hand and neither excluded command runs.
  if (env && process && !env->get_catia_pn_manual_input() && command != kCreateSpreadsheetCommand &&
      command != kImportCommand) {
    CATUnicodeString staged = joinedPath(env->getStagingDirectory(), fullFileName);
    if (env->getCATIAIsUsingDLName()) {
      CATUnicodeString physical;
      // When the logical name cannot be resolved, the search goes on with the unresolved path.
      if (FAILED(UTILDLName::getPhysicalPathFromDLName(staged, physical)))
        journal()->writeMsg("ERROR : getPhysicalPathFromDLName is failed.");
      else
        staged = physical;
    }
    // Only a side file waiting without its document is used; when the file itself is already in
    // the staging directory, the side file is left alone.
    if (UTILFile::existingFile(staged + _CteDOT_DAT) && !UTILFile::existingFile(staged)) {
      CATListValCATUnicodeString lines;
      const CATUnicodeString identity = identityOf(tools, document);
      if (SUCCEEDED(tools.readDatTools(staged, identity, lines)))
        fillDatMapFromStringList(directory, fileName, fullFileName, document, lines, positionalTags,
                                 taggedTags, tags);
    }
  }
  // Takes effect only if the staged side file has recorded nothing, because recordStatus keeps the
  // first status.
  recordStatus(fullFileName, MODIFIED_FLAG_NEW);
  return S_OK;
}

// Turns the lines into tags and derives the status in three steps: the single values of the
// layout, then the comparison with the delivery date, then the blocks between opening and closing
// tags. The blocks are stored even if the document's saved state could not be asked; the failure
// is then only returned.
HRESULT RQ3CAACache::fillDatMapFromStringList(const CATUnicodeString& directory, const CATUnicodeString&,
                                              const CATUnicodeString& fullFileName, CATDocument* document,
                                              const CATListValCATUnicodeString& lines,
                                              const CATListValCATUnicodeString& positionalTags,
                                              const CATListValCATUnicodeString& taggedTags,
                                              TagValues*& tags) {
  // Starts from nothing, since storeTag would otherwise keep values of an earlier reading.
  tags->values.clear();
  if (!readable(lines, fullFileName)) {
    // Its values, read anyway, would give the document a wrong PDM identity:
    // it counts as new, and the engineer is told which document it is.
    RQ3CAAIHMMessageDialog::showWarning(1, kMsgUnreadableSideFile, fullFileName.CastToCharPtr());
    recordStatus(fullFileName, MODIFIED_FLAG_NEW);
    return E_FAIL;
  }
  const CATUnicodeString layout = version(lines);
  CATUnicodeString localDate;
  if (layout == kPositionalVersion) {
    for (int i = 1; i <= positionalTags.Size(); ++i)
      storeText(tags, positionalTags[i], positionalValue(lines, i));
    localDate = positionalValue(lines, 8);
  } else {
    for (int i = 1; i <= taggedTags.Size(); ++i)
      storeText(tags, taggedTags[i], valueAfter(lines, taggedTags[i]));
    localDate = valueAfter(lines, taggedTags[5]);
  }
  // The layout is kept as a value of its own, because getAttributeList chooses its attributes by
  // it.
  storeText(tags, kDatFileVersion, layout);

  HRESULT rc = S_OK;
  const char* name = fullFileName.CastToCharPtr();
  // The comparison runs also without a delivery date: its lines go to the
  // journal, while the status recorded first (new) stays.
  if (localDate.IsNull()) {
    journal()->writeMsg("Modified Status to New Case 2 for %s ", name);
    recordStatus(fullFileName, MODIFIED_FLAG_NEW);
  }
  // A bare name has no file on disk whose time could be compared, so the document counts as
  // modified, unless the missing date has already made it new.
  if (directory.IsNull()) {
    journal()->writeMsg("Modified Status to Modified for %s (dynamic seed)", name);
    // Equal times say only that the file on disk is unchanged; an open document may still hold
    // changes in memory, so it is asked as well. Without a document, equal times are enough for
    // not modified.
    recordStatus(fullFileName, MODIFIED_FLAG_MODIFIED);
  } else if (UTILTime::compareFileTime(fullFileName, localDate.CastToCharPtr()) == 0) {
    bool unsaved = false;
    if (document) {
      CATIADocument* automation = nullptr;
      rc = document->QueryInterface(IID_CATIADocument, reinterpret_cast<void**>(&automation));
      if (SUCCEEDED(rc) && automation) {
        CAT_VARIANT_BOOL saved = VARIANT_TRUE;
        rc = automation->get_Saved(saved);
        unsaved = saved == VARIANT_FALSE;
        // QueryInterface added a reference, which is given back once the saved flag has been read.
        automation->Release();
      } else if (SUCCEEDED(rc)) {
        // Success with a null interface is turned into a failure, so that no status is derived
        // from a flag nobody read.
        rc = E_NOINTERFACE;
      }
    }
    if (FAILED(rc)) {
      // Whether the engineer changed it cannot be told: no status, the file reads as new.
    } else if (unsaved) {
      journal()->writeMsg("Modified Status to Modified Case 2 for %s ", name);
      recordStatus(fullFileName, MODIFIED_FLAG_MODIFIED);
    } else {
      journal()->writeMsg("Modified Status to Not Modified for %s ", name);
      recordStatus(fullFileName, MODIFIED_FLAG_NOT_MODIFIED);
    }
  } else {
    journal()->writeMsg("Modified Status to Modified Case 1 for %s ", name);
    recordStatus(fullFileName, MODIFIED_FLAG_MODIFIED);
  }

  for (const CATUnicodeString* tag : {&kConfiguration, &kLinkedDocs, &kDTFiles, &kDTSheets, &kDTCfgs,
                                      &kDTCfgCksums, &kStructLastModDate, &kCORSkippedOcc}) {
    // Locate gives a place counted from 1, and 0 when the tag is missing; a missing tag is not
    // stored at all.
    const int open = lines.Locate(*tag);
    if (open == 0) continue;
    const int close = lines.Locate(closingTag(*tag), open);
    CATListValCATUnicodeString values;
    for (int i = open + 1; close > 0 && i < close; ++i) values.Append(lines[i]);
    storeValues(tags, *tag, values);
  }

  const int open = lines.Locate(kDTMaps);
  const int close = open > 0 ? lines.Locate(closingTag(kDTMaps), open) : 0;
  // Unlike the blocks above, a maps section with nothing between its tags is not stored.
  if (open > 0 && close > open + 1) {
    const CATUnicodeString blockEnd = closingTag(kDTMap);
    CATListValCATUnicodeString blocks;
    CATUnicodeString block;
    bool inBlock = false;
    for (int i = open + 1; i < close; ++i) {
      const CATUnicodeString& line = lines[i];
      if (!inBlock) {
        if (line == kDTMap) {
          inBlock = true;
          block = CATUnicodeString();
        }
      } else if (line == blockEnd) {
        blocks.Append(block);
        inBlock = false;
      } else {
        // The lines of one map become a single text, each with the mark in front: "a" and "b" give
        // "!!!a!!!b". Lines outside a map are skipped, and a map without its closing tag is
        // dropped.
        block += "!!!";
        block += line;
      }
    }
    storeValues(tags, kDTMaps, blocks);
  }
  return rc;
}

// The first status recorded for a name stays, which makes the order of the calls decide while a
// side file is read. It creates the entry if needed, so a status can exist without tags.
void RQ3CAACache::recordStatus(const CATUnicodeString& fullFileName, EnumModifiedFlag status) {
  FileEntry* entry = entryFor(fullFileName);
  if (!entry || entry->hasStatus) return;
  entry->hasStatus = true;
  entry->status = status;
}

// ---- Status --------------------------------------------------------------------------

HRESULT RQ3CAACache::getModifiedStatus(const CATUnicodeString& fullFileName, EnumModifiedFlag& status) {
  const FileEntry* entry = entryOf(fullFileName);
  // Both an unknown name and an entry without a status read as new, so the call never fails.
  status = entry && entry->hasStatus ? entry->status : MODIFIED_FLAG_NEW;
  return S_OK;
}

HRESULT RQ3CAACache::getModifiedStatus(const CATUnicodeString& fullFileName, EnumModifiedFlag& status,
                                       CATDocument*& document) {
  const FileEntry* entry = entryOf(fullFileName);
  status = entry && entry->hasStatus ? entry->status : MODIFIED_FLAG_NEW;
  // Null when the name is unknown or was added without a document.
  document = entry ? entry->document : nullptr;
  return S_OK;
}

HRESULT RQ3CAACache::isModified(const CATUnicodeString& fullFileName, unsigned char& modified) {
  EnumModifiedFlag status;
  getModifiedStatus(fullFileName, status);
  modified = status == MODIFIED_FLAG_MODIFIED;
  return S_OK;
}

HRESULT RQ3CAACache::isNew(const CATUnicodeString& fullFileName, unsigned char& isNew) {
  EnumModifiedFlag status;
  getModifiedStatus(fullFileName, status);
  isNew = status == MODIFIED_FLAG_NEW;
  return S_OK;
}

// True for the not modified status alone; a name that was never added reads as new and therefore
// not as open.
HRESULT RQ3CAACache::isOpen(const CATUnicodeString& fullFileName, unsigned char& open) {
  EnumModifiedFlag status;
  getModifiedStatus(fullFileName, status);
  open = status == MODIFIED_FLAG_NOT_MODIFIED;
  return S_OK;
}

unsigned char RQ3CAACache::isInCache(const CATUnicodeString& fullFileName) {
  const FileEntry* entry = entryOf(fullFileName);
  // An entry that only carries a status does not count. Tags count even when empty, as after a
  // side file that could not be read.
  return entry && entry->tags ? 1 : 0;
}

HRESULT RQ3CAACache::fileHasCache(const CATUnicodeString& fullFileName, unsigned char* hasCache) {
  // The output pointer may be null.
  if (hasCache) *hasCache = isInCache(fullFileName);
  return S_OK;
}

// ---- Values --------------------------------------------------------------------------

RQ3CAACache::TagValues* RQ3CAACache::tagsOf(const CATUnicodeString& fullFileName) {
  FileEntry* entry = entryOf(fullFileName);
  return entry ? entry->tags : nullptr;
}

const CATUnicodeString* RQ3CAACache::textOf(const TagValues& tags, const CATUnicodeString& tag) {
  const TagValue* value = tags.find(tag);
  // Null has two meanings here: the tag is missing, or it holds a list.
  return value && !value->isList ? &value->text : nullptr;
}

const CATUnicodeString* RQ3CAACache::textAt(const CATUnicodeString& fullFileName,
                                            const CATUnicodeString& tag) {
  FileEntry* entry = entryOf(fullFileName);
  return entry && entry->tags ? textOf(*entry->tags, tag) : nullptr;
}

// For tags with a single text. An unknown file, a missing tag and a list all give an empty value
// and a journal line, still with S_OK, so callers must test the value.
HRESULT RQ3CAACache::getDataAtLine(const CATUnicodeString& fullFileName, const CATUnicodeString& tag,
                                   CATUnicodeString& value) {
  value = CATUnicodeString();
  FileEntry* entry = entryOf(fullFileName);
  if (!entry || !entry->tags) {
    journal()->writeMsg("failed to get file name [%s]", fullFileName.CastToCharPtr());
    return S_OK;
  }
  const CATUnicodeString* text = textOf(*entry->tags, tag);
  if (text)
    value = *text;
  else
    journal()->writeMsg("failed to get line [%s]", tag.CastToCharPtr());
  return S_OK;
}

// Gives a view instead of a copy: the pointers lead into the cache and are valid only while the
// entry keeps its tags. False means that no tags are held for the file or that this tag is
// missing.
bool RQ3CAACache::valuesAt(const CATUnicodeString& fullFileName, const CATUnicodeString& tag,
                           Values& values) {
  values = Values();
  FileEntry* entry = entryOf(fullFileName);
  if (!entry || !entry->tags) return false;
  const TagValue* value = entry->tags->find(tag);
  if (!value) return false;
  if (value->isList)
    values.list = &value->list;
  else
    values.text = &value->text;
  return values.text || values.list;
}

HRESULT RQ3CAACache::getDataListAtLine(const CATUnicodeString& fullFileName, const CATUnicodeString& tag,
                                       CATListValCATUnicodeString& values) {
  values.RemoveAll();
  Values found;
  // E_FAIL marks a tag that was not stored, while a stored but empty text succeeds with an empty
  // list.
  if (!valuesAt(fullFileName, tag, found)) return E_FAIL;
  if (found.list)
    values = *found.list;
  else if (!found.text->IsNull())
    values.Append(*found.text);
  return S_OK;
}

// Serves text and list alike by taking the first value. The journal tells a missing tag from an
// empty one; the caller gets an empty value and S_OK for both.
HRESULT RQ3CAACache::firstValue(const CATUnicodeString& fullFileName, const CATUnicodeString& tag,
                                const char* what, CATUnicodeString& value) {
  value = CATUnicodeString();
  Values values;
  if (!valuesAt(fullFileName, tag, values))
    journal()->writeMsg("%s balise in cache file is NULL for file [%s]", what, fullFileName.CastToCharPtr());
  else if (values.size() == 0 || values[1].IsNull())
    journal()->writeMsg("%s balise in cache file is empty for file [%s]", what, fullFileName.CastToCharPtr());
  else
    value = values[1];
  return S_OK;
}

// Only the tagged layout stores this value; for a positional side file the result is empty.
HRESULT RQ3CAACache::getItemRevUID(const CATUnicodeString& fullFileName, CATUnicodeString& itemRevUID) {
  return firstValue(fullFileName, kItemRevUID, "ItemRevUID", itemRevUID);
}

// Both layouts store this value, so it does not depend on the version of the side file.
HRESULT RQ3CAACache::getDatasetUID(const CATUnicodeString& fullFileName, CATUnicodeString& datasetUID) {
  return firstValue(fullFileName, kDatasetUID, "DatasetUID", datasetUID);
}

HRESULT RQ3CAACache::getCacheLastModifiedDate(const CATUnicodeString& fullFileName, CATUnicodeString& date) {
  return getDataAtLine(fullFileName, kLocalLastModDate, date);
}

HRESULT RQ3CAACache::getBVRDate(const CATUnicodeString& fullFileName, CATUnicodeString& date) {
  Values values;
  valuesAt(fullFileName, kStructLastModDate, values);
  // The view was reset by valuesAt, so a missing tag gives an empty date, without a journal line.
  date = values.size() > 0 ? values[1] : CATUnicodeString();
  return S_OK;
}

// As in the list getters that follow, the E_FAIL of a missing tag is dropped: the caller gets S_OK
// and an empty list, and cannot tell a missing block from an empty one.
HRESULT RQ3CAACache::getConfiguration(const CATUnicodeString& fullFileName,
                                      CATListValCATUnicodeString& values) {
  getDataListAtLine(fullFileName, kConfiguration, values);
  return S_OK;
}

HRESULT RQ3CAACache::getSkippedOccList(const CATUnicodeString& fullFileName,
                                       CATListValCATUnicodeString& values) {
  getDataListAtLine(fullFileName, kCORSkippedOcc, values);
  return S_OK;
}

HRESULT RQ3CAACache::getDesignTableSheets(const CATUnicodeString& fullFileName,
                                          CATListValCATUnicodeString& values) {
  getDataListAtLine(fullFileName, kDTSheets, values);
  return S_OK;
}

HRESULT RQ3CAACache::getDesignTableConfigs(const CATUnicodeString& fullFileName,
                                           CATListValCATUnicodeString& values) {
  getDataListAtLine(fullFileName, kDTCfgs, values);
  return S_OK;
}

HRESULT RQ3CAACache::getDesignTableCksums(const CATUnicodeString& fullFileName,
                                          CATListValCATUnicodeString& values) {
  getDataListAtLine(fullFileName, kDTCfgCksums, values);
  return S_OK;
}

// Each element is one whole map, its lines joined with "!!!" in front of each, so callers have to
// split it.
HRESULT RQ3CAACache::getDesignTableMaps(const CATUnicodeString& fullFileName,
                                        CATListValCATUnicodeString& values) {
  getDataListAtLine(fullFileName, kDTMaps, values);
  return S_OK;
}

// ---- Files named by the side file ------------------------------------------------------

HRESULT RQ3CAACache::getDesignTableFiles(const CATUnicodeString& fullFileName,
                                         const CATUnicodeString& directory,
                                         CATListValCATUnicodeString& files) {
  getDataListAtLine(fullFileName, kDTFiles, files);
  // The stored names stay as the side file gave them; only the caller's copy is completed, so
  // another directory may be asked for next time.
  completeAll(files, fullFileName, directory);
  return S_OK;
}

HRESULT RQ3CAACache::getLinkedDoc(const CATUnicodeString& fullFileName, const CATUnicodeString& directory,
                                  CATListValCATUnicodeString& files) {
  getDataListAtLine(fullFileName, kLinkedDocs, files);
  completeAll(files, fullFileName, directory);
  return S_OK;
}

// Picks the linked documents whose entry begins with the kind word and returns the rest of each
// entry, not yet completed to a full name. An unknown file gives an empty list.
void RQ3CAACache::linkedOfKind(const CATUnicodeString& fullFileName, const CATUnicodeString& kind,
                               bool notAssembly, CATListValCATUnicodeString& files) {
  Values entries;
  valuesAt(fullFileName, kLinkedDocs, entries);
  files.RemoveAll();
  for (int i = 1; i <= entries.size(); ++i) {
    const CATUnicodeString& entry = entries[i];
    // "MML" is also the beginning of "MMLAssy", so asking for the plain kind needs the second test
    // to leave the assembly entries out.
    if (!startsWith(entry, kind) || (notAssembly && entry.SearchSubString(kMMLAssy) >= 0)) continue;
    const CATUnicodeString file = filePartAfter(entry, kind);
    if (!file.IsNull()) files.Append(file);  // a kind word alone names no file
  }
}

HRESULT RQ3CAACache::getLinkedMMLAssyDoc(const CATUnicodeString& fullFileName,
                                         const CATUnicodeString& directory,
                                         CATListValCATUnicodeString& files) {
  linkedOfKind(fullFileName, kMMLAssy, false, files);
  completeAll(files, fullFileName, directory);
  return S_OK;
}

HRESULT RQ3CAACache::getLinkedMMLDoc(const CATUnicodeString& fullFileName, const CATUnicodeString& directory,
                                     CATListValCATUnicodeString& files) {
  linkedOfKind(fullFileName, kMML, true, files);
  completeAll(files, fullFileName, directory);
  return S_OK;
}

HRESULT RQ3CAACache::getLinkedUnresolvedDoc(const CATUnicodeString& fullFileName,
                                            CATListValCATUnicodeString& files) {
  // These names are returned as written, without a directory.
  linkedOfKind(fullFileName, kUnresolved, false, files);
  return S_OK;
}

HRESULT RQ3CAACache::hasLinkedUnresolvedDoc(const CATUnicodeString& fullFileName,
                                            unsigned char& hasUnresolved) {
  hasUnresolved = 0;
  Values entries;
  valuesAt(fullFileName, kLinkedDocs, entries);
  // Stops at the first hit. The kind word alone is enough here, while getLinkedUnresolvedDoc
  // leaves out an entry that names no file.
  for (int i = 1; i <= entries.size() && !hasUnresolved; ++i)
    hasUnresolved = startsWith(entries[i], kUnresolved);
  if (hasUnresolved) journal()->writeMsg("file [%s] has unresolved context", fullFileName.CastToCharPtr());
  return S_OK;
}

// Takes the first assembly context that passes the extension test, in the order of the side file.
// The name comes back without being completed or looked for on the disk, and stays empty when none
// passes.
HRESULT RQ3CAACache::getExistingMMLAssyContextDocName(const CATUnicodeString& fullFileName,
                                                      CATUnicodeString& fileName) {
  fileName = CATUnicodeString();
  CATListValCATUnicodeString contexts;
  linkedOfKind(fullFileName, kMMLAssy, false, contexts);
  for (int i = 1; i <= contexts.Size(); ++i) {
    if (UTILFile::getExtension(contexts[i]).Compare(kCATProduct) != 0) {
      fileName = contexts[i];
      break;
    }
  }
  return S_OK;
}

// ---- Kinds ---------------------------------------------------------------------------

unsigned char RQ3CAACache::isCatalogComp(const CATUnicodeString& fullFileName) {
  // Both layouts store the load type; an unknown file or a missing value counts as no.
  const CATUnicodeString* loadType = textAt(fullFileName, kLoadType);
  return loadType && *loadType == kCatalogComp ? 1 : 0;
}

unsigned char RQ3CAACache::isDesignTable(const CATUnicodeString& fullFileName) {
  const TagValues* tags = tagsOf(fullFileName);
  if (!tags) {
    journal()->writeMsg("failed to get file name [%s]", fullFileName.CastToCharPtr());
    return 0;
  }
  // Presence decides, not content: a block stored as an empty list counts too, but all three must
  // be there.
  return tags->find(kDTSheets) && tags->find(kDTCfgs) && tags->find(kDTCfgCksums) ? 1 : 0;
}

// Appends names and values in turn, so the list must be read in pairs. It is not emptied first;
// what the caller put in stays in front.
HRESULT RQ3CAACache::getAttributeList(const CATUnicodeString& fullFileName,
                                      CATListValCATUnicodeString& attributes) {
  auto text = [&](const CATUnicodeString& tag) {
    const CATUnicodeString* value = textAt(fullFileName, tag);
    return value ? *value : CATUnicodeString();
  };
  auto add = [&](const CATUnicodeString& name, const CATUnicodeString& value) {
    // An empty value drops its name as well, which keeps the pairs intact.
    if (value.IsNull()) return;
    attributes.Append(name);
    attributes.Append(value);
  };
  CATUnicodeString partNumber;
  if (text(kDatFileVersion) == kPositionalVersion) {
    const CATUnicodeString item = text(kItemId), revision = text(kItemRevId);
    add(_CteDEFINITION, item);
    add(_CteREVISION, revision);
    add(_CteQOF_ITEM_REV_NAME, text(kItemRevName));
    add(_CteQOF_DATASET_UID, text(kDatasetUID));
    add(_CteQOF_DATASET_LAST_VERSION, text(kDatasetVersion));
    // The item and the revision "A" of "000123" give "000123_A". If either is missing, the part
    // number is taken from the file name below.
    if (!item.IsNull() && !revision.IsNull()) partNumber = item + "_" + revision;
  } else {
    add(_CteITEM_REV_UID, text(kItemRevUID));
    add(_CteQOF_DATASET_UID, text(kDatasetUID));
    add(_CteNAMED_REF_UID, text(kNamedRefUID));
  }
  // Also reached for each tagged side file and for a file not in the cache: "bracket.CATPart" then
  // gives "bracket". The part number pair is added in every case.
  if (partNumber.IsNull()) {
    CATUnicodeString directory, fileName;
    UTILFile::splitPathAndFileName(fullFileName, directory, fileName);
    UTILFile::getFileNameWithoutExtension(fileName, partNumber);
  }
  attributes.Append(_CtePART_NUMBER);
  attributes.Append(partNumber);
  return S_OK;
}

// ---- File times and cache file names ---------------------------------------------------

HRESULT RQ3CAACache::getLastModificationDateOnFile(const char* path, int* seconds) {
  if (seconds) *seconds = UTILFile::getLastModificationDateOnFile(path);
  return S_OK;
}

// Asks the disk, not the cache, unlike getCacheLastModifiedDate. The date is the number of seconds
// written as decimal text.
HRESULT RQ3CAACache::getLocalLastModifiedDate(const CATUnicodeString& fullFileName, CATUnicodeString& date) {
  int seconds = -1;
  getLastModificationDateOnFile(fullFileName.CastToCharPtr(), &seconds);
  date.BuildFromNum(seconds, "%d");
  return S_OK;
}

// Compares the end of the name with the suffix pattern, character by character. With a pattern
// such as "_dd", "x_07" passes and "x_0a" does not.
unsigned char RQ3CAACache::cgrFileNameContainsLastModificationDateField(CATUnicodeString fileName) {
  const CATUnicodeString& pattern = _CteCGR_DATE_SUFFIX;
  const int size = pattern.GetLengthInChar();
  const int length = fileName.GetLengthInChar();
  // Something must stand in front of the suffix: a name as long as the pattern or shorter is
  // refused, which also keeps the index below from going negative.
  if (length <= size) return 0;
  for (int i = 0; i < size; ++i) {
    const char16_t wanted = pattern.GetChar(i);
    const char16_t c = fileName.GetChar(length - size + i);
    // A "d" in the pattern accepts a digit or the letter "d" itself, so a name still carrying the
    // unfilled pattern passes too; every other character must match exactly.
    if (wanted == u'd' ? !((c >= u'0' && c <= u'9') || c == u'd') : c != wanted) return 0;
  }
  return 1;
}
