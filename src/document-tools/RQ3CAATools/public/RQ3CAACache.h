// The side files of one model session: for every document file an operation
// asked about, its parsed side file ".dat" (the PDM identity the PDM side wrote
// beside it), its modified status and the CATIA document it belongs to. Each
// side file is read once, by the first addDocument of its name; later changes
// on disk are seen only by a new cache.
//
// The CATIA-side model session creates one cache when it sets up its members,
// hands it out (get_CacheManager) to the model's fills and to the identity
// lookups of RQ3CAAToolsCommon, which take it as an argument, and deletes it
// with itself. Nobody else makes one:
//
//   RQ3CAACache* cache = new RQ3CAACache;        // the session's member
//   cache->addDocument(fullPath, document);     // before any getter for it
//   cache->getItemRevUID(fullPath, itemRev);
//   delete cache;                               // with the session
//
// Keys are file names exactly as given (no folding of case, separators or
// DLNames); the first entry of a name is never replaced. Tags are written with
// their angle brackets ("<ItemRevUID>"). Getters on a name that was never added
// give empty values (status: new) and, except where said, return 0.
#pragma once

#include <unordered_map>
#include <vector>

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "EnumModifiedFlag.h"
#include "TYPHash.h"
#include "UTILTextsByAddress.h"
#include "WinTypes.h"

class CATDocument;
class TYPMapCATUnicodeStringPVoid;

class RQ3CAACache {
 public:
  RQ3CAACache();
  // release(), then the maps.
  ~RQ3CAACache();
  RQ3CAACache(const RQ3CAACache&) = delete;
  RQ3CAACache& operator=(const RQ3CAACache&) = delete;

  // Frees every cached side file and status; the documents are not the
  // cache's and stay as they are. Always 0.
  HRESULT release();

  // ---- Filling
  // Reads the file's side file into a new entry unless the name has one (an
  // entry is made also when nothing could be read: status new). A document is
  // recorded under the name unless one is already. Always 0.
  HRESULT addDocument(const CATUnicodeString& fullFileName, CATDocument* document);
  // After a save under a new name: each entry of the old name moves to the new
  // one, unless the new name has its own, which stays (the old one is freed).
  HRESULT setNewFullFileName(const CATUnicodeString& oldName, const CATUnicodeString& newName);

  // ---- Modified status (new when none is recorded)
  HRESULT getModifiedStatus(const CATUnicodeString& fullFileName, EnumModifiedFlag& status);
  HRESULT getModifiedStatus(const CATUnicodeString& fullFileName, EnumModifiedFlag& status,
                            CATDocument*& document);
  HRESULT isModified(const CATUnicodeString& fullFileName, unsigned char& modified);
  HRESULT isNew(const CATUnicodeString& fullFileName, unsigned char& isNew);
  // Loaded and not modified (status 0).
  HRESULT isOpen(const CATUnicodeString& fullFileName, unsigned char& open);
  unsigned char isInCache(const CATUnicodeString& fullFileName);
  HRESULT fileHasCache(const CATUnicodeString& fullFileName, unsigned char* hasCache);

  // ---- Values of the side file
  // The text stored under the tag; empty (journalled) when the file has no
  // entry or the tag no single text (missing, or a list).
  HRESULT getDataAtLine(const CATUnicodeString& fullFileName, const CATUnicodeString& tag,
                        CATUnicodeString& value);
  // The first value; empty, with a journal line, when there is none.
  HRESULT getItemRevUID(const CATUnicodeString& fullFileName, CATUnicodeString& itemRevUID);
  HRESULT getDatasetUID(const CATUnicodeString& fullFileName, CATUnicodeString& datasetUID);
  // "<LocalLastModDate>" as stored: seconds since 1970 (UTC) at delivery.
  HRESULT getCacheLastModifiedDate(const CATUnicodeString& fullFileName, CATUnicodeString& date);
  // The first "<StructLastModDate>".
  HRESULT getBVRDate(const CATUnicodeString& fullFileName, CATUnicodeString& date);
  // Lists are emptied first.
  HRESULT getConfiguration(const CATUnicodeString& fullFileName, CATListValCATUnicodeString& values);
  HRESULT getSkippedOccList(const CATUnicodeString& fullFileName, CATListValCATUnicodeString& values);
  HRESULT getDesignTableSheets(const CATUnicodeString& fullFileName, CATListValCATUnicodeString& values);
  HRESULT getDesignTableConfigs(const CATUnicodeString& fullFileName, CATListValCATUnicodeString& values);
  HRESULT getDesignTableCksums(const CATUnicodeString& fullFileName, CATListValCATUnicodeString& values);
  // One text per "<DT_Map>" block: each of its lines preceded by "!!!".
  HRESULT getDesignTableMaps(const CATUnicodeString& fullFileName, CATListValCATUnicodeString& values);

  // ---- Files named by the side file, completed to full names: directory, a
  // separator and the name, or the cached file's own directory when that is
  // another one and holds the file. A name of a share or device location
  // (RQ3CAAToolsLinks::isNetworkOrDeviceLocation) is given as it stands.
  HRESULT getDesignTableFiles(const CATUnicodeString& fullFileName, const CATUnicodeString& directory,
                              CATListValCATUnicodeString& files);
  // Every "<LinkedDocs>" entry, whole.
  HRESULT getLinkedDoc(const CATUnicodeString& fullFileName, const CATUnicodeString& directory,
                       CATListValCATUnicodeString& files);
  // The entries "MMLAssy" + one character + file (the assembly contexts of
  // multi-model links), and "MML" + one character + file (the links).
  HRESULT getLinkedMMLAssyDoc(const CATUnicodeString& fullFileName, const CATUnicodeString& directory,
                              CATListValCATUnicodeString& files);
  HRESULT getLinkedMMLDoc(const CATUnicodeString& fullFileName, const CATUnicodeString& directory,
                          CATListValCATUnicodeString& files);
  // The file names of the "UNRESOLVED" entries, not completed.
  HRESULT getLinkedUnresolvedDoc(const CATUnicodeString& fullFileName, CATListValCATUnicodeString& files);
  HRESULT hasLinkedUnresolvedDoc(const CATUnicodeString& fullFileName, unsigned char& hasUnresolved);
  // The first assembly context that is a CATProduct (its file name, not completed).
  HRESULT getExistingMMLAssyContextDocName(const CATUnicodeString& fullFileName, CATUnicodeString& fileName);

  // ---- Kinds
  // "<LoadType>" is "CatalogComp".
  unsigned char isCatalogComp(const CATUnicodeString& fullFileName);
  // The side file has the sheets, configurations and checksums of a design table.
  unsigned char isDesignTable(const CATUnicodeString& fullFileName);
  // Appends name/value pairs (the list is not emptied): the PDM identity of the
  // side file, then "PartNumber" (item and revision "P100_A" from a positional
  // file, else the file name without folder and extension).
  HRESULT getAttributeList(const CATUnicodeString& fullFileName, CATListValCATUnicodeString& attributes);

  // ---- File times and cache file names
  // The file's last-write time now, in the form of "<LocalLastModDate>"; "-1"
  // when the file cannot be examined.
  HRESULT getLocalLastModifiedDate(const CATUnicodeString& fullFileName, CATUnicodeString& date);
  // A cgr file of CATIA's cache may carry the document's date between its name
  // and the extension: true when the name is longer than 24 characters and ends
  // with ".dddd-dd-dd-dd.dd.dd.cgr", each d a decimal digit (or "d"), case counting.
  static unsigned char cgrFileNameContainsLastModificationDateField(CATUnicodeString fileName);

 private:
  // The values of one side file: each tag once, with a text or a list. A
  // side file holds about twenty tags, looked for by a walk through them (a
  // tag given by the side file's own constants shares its text and matches
  // at once).
  struct TagValue {
    CATUnicodeString tag;
    bool isList = false;
    CATUnicodeString text;
    CATListValCATUnicodeString list;
  };
  struct TagValues {
    std::vector<TagValue> values;
    const TagValue* find(const CATUnicodeString& tag) const {
      for (const TagValue& value : values)
        if (value.tag == tag) return &value;
      return nullptr;
    }
  };

  // Fills the tag values from the file's side file and records the status.
  HRESULT readDataInDATFile(const CATUnicodeString& fullFileName, TagValues*& tags, CATDocument* document);
  HRESULT fillDatMapFromStringList(const CATUnicodeString& directory, const CATUnicodeString& fileName,
                                   const CATUnicodeString& fullFileName, CATDocument* document,
                                   const CATListValCATUnicodeString& lines,
                                   const CATListValCATUnicodeString& positionalTags,
                                   const CATListValCATUnicodeString& taggedTags, TagValues*& tags);
  // Every value of the tag (a text gives one unless it is empty); E_FAIL when
  // the file has no entry or the tag no value.
  HRESULT getDataListAtLine(const CATUnicodeString& fullFileName, const CATUnicodeString& tag,
                            CATListValCATUnicodeString& values);
  // The same values where the map keeps them, for a caller that only reads
  // them: a text (one value unless empty) or a list; false as E_FAIL above.
  struct Values {
    const CATUnicodeString* text = nullptr;
    const CATListValCATUnicodeString* list = nullptr;
    int size() const { return text ? (text->IsNull() ? 0 : 1) : list ? list->Size() : 0; }
    const CATUnicodeString& operator[](int i) const { return text ? *text : (*list)[i]; }  // 1-based
  };
  bool valuesAt(const CATUnicodeString& fullFileName, const CATUnicodeString& tag, Values& values);
  HRESULT getLastModificationDateOnFile(const char* path, int* seconds);

  TagValues* tagsOf(const CATUnicodeString& fullFileName);
  static const CATUnicodeString* textOf(const TagValues& tags, const CATUnicodeString& tag);
  static TagValue* storeTag(TagValues* tags, const CATUnicodeString& tag);
  static void storeText(TagValues* tags, const CATUnicodeString& tag, const CATUnicodeString& text);
  static void storeValues(TagValues* tags, const CATUnicodeString& tag,
                          const CATListValCATUnicodeString& values);
  // The text under the tag, or null; nothing journalled.
  const CATUnicodeString* textAt(const CATUnicodeString& fullFileName, const CATUnicodeString& tag);
  // The first status of a file stays.
  void recordStatus(const CATUnicodeString& fullFileName, EnumModifiedFlag status);
  HRESULT firstValue(const CATUnicodeString& fullFileName, const CATUnicodeString& tag, const char* what,
                     CATUnicodeString& value);
  // The "<LinkedDocs>" entries of a kind: the file part after the kind word and
  // its separator character.
  void linkedOfKind(const CATUnicodeString& fullFileName, const CATUnicodeString& kind, bool notAssembly,
                    CATListValCATUnicodeString& files);

  // What the cache holds of one file, each part set once: its tag values, its
  // status and its document. They share one entry, as a fill asks for them
  // together, one file after the other.
  struct FileEntry {
    TagValues* tags = nullptr;
    bool hasStatus = false;
    EnumModifiedFlag status = MODIFIED_FLAG_NEW;
    CATDocument* document = nullptr;
  };
  FileEntry* entryOf(const CATUnicodeString& fullFileName);
  // The file's entry, made when it has none; null when the map refuses the name.
  FileEntry* entryFor(const CATUnicodeString& fullFileName);
  void remember(const CATUnicodeString& fullFileName, FileEntry* entry);

  TYPMapCATUnicodeStringPVoid* _p_map_cache;  // "MAP_CACHE": the entries by file
  // The same entries by their exact name: a build asks for the files of its
  // instances in turn, one lookup each (hashed on the whole name: names of
  // many folders may end alike).
  std::unordered_map<CATUnicodeString, FileEntry*, TYPTextHash> _entries;
  // The entry last found or made, by its exact name: a fill asks for one file
  // several times in a row. Forgotten when an entry leaves the map.
  CATUnicodeString _last_name;
  FileEntry* _p_last_entry = nullptr;
  // Entries found or made before, by the address of their name's characters:
  // a walk passes the same shared texts over and over. Forgotten with the last one.
  UTILTextsByAddress<FileEntry*> _held_names;
};
