/*
 * Loads a line-oriented description file into a static table of maps, one per stored element, and
 * answers lookups on that table. readDescForLoad checks the header, takes the element count and
 * lets getAndStoreValues fill each map with heap-allocated texts under their keys. The search
 * methods then walk the table by index and compare those texts. The reading methods share the
 * position of one open file, so a start of 0 means reading on from the current place. Create the
 * instance before reading: its constructor empties the table, as do a new read and removeInstance.
 */
#include "RQ3CAAToolsDesc.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CATIProduct.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "RQ3CAAToolsCommon.h"
#include "UTILFile.h"
#include "WinCRT.h"

const CATUnicodeString RQ3CAAToolsDesc::_CteCLASS_NAME("RQ3CAAToolsDesc::");
RQ3CAAToolsDesc* RQ3CAAToolsDesc::_p_instance = nullptr;
// Static, so it can be filled by readDescForLoad while no instance exists. The maps and the texts
// in them belong to this table and are freed by deleteDescTab.
RQ3CAAToolsVector<TYPMapCATUnicodeStringPVoid*> RQ3CAAToolsDesc::_desc_tab;

namespace {

const int kEmptySlots = 100;
const CATUnicodeString kTextClass("CATUnicodeString");
const char* const kElementMapName = "p_list_balises";
// Children whose following line is stored as their value. The secondaries block is missing here
// because getAndStoreValues handles it apart; other names are passed over.
const char* const kValueKeys[] = {"Parent_ItemRev_UID", "File_Name", "ItemRev_UID", "Occ_UID", "Mask",
                                  "Load_Flag"};

// The element maps go with the table at process end.
struct TableRelease {
  // The object is defined after _desc_tab in the same source file, so it is destroyed before it
  // and the table is still alive when removeInstance walks it. Moving it above _desc_tab would
  // reverse that.
  ~TableRelease() { RQ3CAAToolsDesc::removeInstance(); }
} g_tableRelease;

JNLManager* journal() { return JNLManager::getInstance(); }

// A seek drops what the stream has read ahead: none to where it stands.
void seek(FILE* file, long long start) {
  // A start of 0 does not rewind: it leaves the stream where it is, and callers pass 0 to read on.
  if (start > 0 && ftello(file) != static_cast<off_t>(start))
    fseeko(file, static_cast<off_t>(start), SEEK_SET);
}

long long position(FILE* file) { return static_cast<long long>(ftello(file)); }

// One whole line; false when nothing was left to read.
bool readLine(FILE* file, std::string& line) { return UTILFile::readLine(file, line); }

// The file as a source of lines for the primitives.
struct FileLines {
  FILE* file;
  // The leading colons reach the free function; without them the member's own name would hide it.
  void seek(long long start) { ::seek(file, start); }
  bool readLine(std::string& line) { return ::readLine(file, line); }
  long long position() const { return ::position(file); }
};

bool equals(const std::string& line, const CATUnicodeString& text) {
  // The length is in bytes because the line holds 8-bit text, where bytes and characters need not
  // agree.
  const int length = text.GetLengthInByte();
  return line.size() == static_cast<size_t>(length) &&
         std::memcmp(line.data(), text.CastToCharPtr(), length) == 0;
}

CATUnicodeString textOf(const std::string& line) { return CATUnicodeString(line.data(), line.size()); }

std::string removeAll(std::string text, const std::string& what) {
  // The search resumes at the place of the erasure, so adjacent matches go too: "a<<b" becomes
  // "a<b", then "ab". The text to remove must not be empty, or the loop would never end.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    text.erase(at, what.size());
  return text;
}

// The decimal value of a count text; 0 when it holds none.
int countOf(const CATUnicodeString& text) {
  errno = 0;
  // Parsing stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives 0.
  // Values are then held within 0 and the largest int: "3000000000" gives 2147483647 and "-5"
  // gives 0.
  const long value = std::strtol(text.CastToCharPtr(), nullptr, 10);
  if (value > 2147483647L) return 2147483647;
  if (value < 0) return 0;
  return static_cast<int>(value);
}

// A null map or an absent key gives an empty text, which looks the same as a stored empty value;
// pass present where the difference matters, as searchRootInDesc does for File_Name.
CATUnicodeString valueOf(TYPMapCATUnicodeStringPVoid* map, const char* key, bool* present = nullptr) {
  auto* value = map ? static_cast<CATUnicodeString*>(map->find(key, CATUnicodeString())) : nullptr;
  if (present) *present = value != nullptr;
  return value ? *value : CATUnicodeString();
}

bool hasSeparator(const CATUnicodeString& path) {
  return path.SearchSubString("\\") >= 0 || path.SearchSubString("/") >= 0;
}

CATUnicodeString namePart(const CATUnicodeString& path) {
  CATUnicodeString folder, name;
  UTILFile::splitPathAndFileName(path, folder, name);
  return name;
}

}  // namespace

RQ3CAAToolsDesc::RQ3CAAToolsDesc() { deleteDescTab(); }

RQ3CAAToolsDesc::~RQ3CAAToolsDesc() { deleteDescTab(); }

RQ3CAAToolsDesc* RQ3CAAToolsDesc::createInstance() {
  // Only the first call constructs, and constructing empties the table. Further calls leave the
  // entries as they are.
  if (!_p_instance) _p_instance = new RQ3CAAToolsDesc();
  return _p_instance;
}

RQ3CAAToolsDesc* RQ3CAAToolsDesc::getInstance() { return _p_instance; }

void RQ3CAAToolsDesc::removeInstance() {
  RQ3CAAToolsDesc* instance = _p_instance;
  // The pointer is cleared before the delete, so getInstance cannot return an object that is being
  // destroyed. The destructor empties the table; without an instance the table may still hold a
  // static read and is emptied directly.
  _p_instance = nullptr;
  if (instance)
    delete instance;
  else
    deleteDescTab();
}

void RQ3CAAToolsDesc::deleteDescTab() {
  for (int i = 0; i < _desc_tab.size(); ++i) {
    TYPMapCATUnicodeStringPVoid* map = _desc_tab[i];
    if (!map) continue;
    // The map holds untyped pointers, so the texts are deleted here through their real type before
    // the map goes. Anything inserted into these maps must therefore be a CATUnicodeString from
    // new.
    for (void* value = map->beginObject(); value; value = map->nextObject())
      delete static_cast<CATUnicodeString*>(value);
    delete map;
  }
  _desc_tab.reset(kEmptySlots);
}

void RQ3CAAToolsDesc::getDescTab(RQ3CAAToolsVector<TYPMapCATUnicodeStringPVoid*>& table) {
  // The caller gets the map pointers but not their ownership. They dangle once deleteDescTab has
  // run, for example through the next readDescForLoad.
  table = _desc_tab;
}

bool RQ3CAAToolsDesc::isTagLine(const std::string& line, const CATUnicodeString& name, bool closing) {
  const size_t length = static_cast<size_t>(name.GetLengthInByte());
  const size_t open = closing ? 2 : 1;
  return line.size() == length + open + 1 && line[0] == '<' && (!closing || line[1] == '/') &&
         line.back() == '>' && std::memcmp(line.data() + open, name.CastToCharPtr(), length) == 0;
}

unsigned char RQ3CAAToolsDesc::getNodeName(FILE* file, long long start, long long& position_,
                                           CATUnicodeString& name) {
  FileLines lines{file};
  std::string line;
  name = nodeNameIn(lines, start, position_, line);
  // The result is 1 whatever was read, so the end of the file cannot be told from it.
  // readDescForLoad relies on feof and on the search for the closing tag instead.
  return 1;
}

unsigned char RQ3CAAToolsDesc::getNodeValue(FILE* file, long long start, const CATUnicodeString& tagName,
                                            long long& position_, CATUnicodeString& value) {
  FileLines lines{file};
  std::string line;
  return nodeValueIn(lines, start, tagName, position_, value, line) ? 1 : 0;
}

unsigned char RQ3CAAToolsDesc::searchClosingNode(FILE* file, const CATUnicodeString& tagName, long long start,
                                                 long long& position_) {
  FileLines lines{file};
  std::string line;
  return closingNodeIn(lines, tagName, start, position_, line) ? 1 : 0;
}

EnumDocumentType RQ3CAAToolsDesc::getDocumentTypeFromBalise(const CATUnicodeString& tag) {
  static const struct {
    const char* tag;
    EnumDocumentType type;
  } types[] = {{"CATProduct", DOCUMENT_TYPE_CATPRODUCT}, {"CATPart", DOCUMENT_TYPE_CATPART},
               {"CATDrawing", DOCUMENT_TYPE_CATDRAWING}, {"CATAnalysis", DOCUMENT_TYPE_CATANALYSIS},
               {"CATProcess", DOCUMENT_TYPE_CATPROCESS}, {"DesignTable", DOCUMENT_TYPE_DESIGNTABLE},
               {"xls", DOCUMENT_TYPE_DESIGNTABLE},       {"txt", DOCUMENT_TYPE_DESIGNTABLE},
               {"xlsx", DOCUMENT_TYPE_DESIGNTABLE},      {"xlsm", DOCUMENT_TYPE_DESIGNTABLE}};
  for (const auto& t : types)
    if (tag == t.tag) return t.type;
  // The comparison is exact, with case and blanks counting. readDescForLoad treats this result
  // like a product or a part, so an unknown element is still stored.
  return DOCUMENT_TYPE_NONE;
}

unsigned char RQ3CAAToolsDesc::getAndStoreValues(FILE* file, long long start, long long& position_,
                                                 TYPMapCATUnicodeStringPVoid*& elementMap,
                                                 const CATUnicodeString& closingTag) {
  // A map made here passes to the caller, who must put it in the table or free it.
  if (!elementMap) elementMap = new TYPMapCATUnicodeStringPVoid(kElementMapName);
  std::string line;
  seek(file, start);
  // The loop ends at the closing tag or at the end of the file. In the second case the map keeps
  // what was read so far, and the caller finds the cut when it looks for the element's own closing
  // tag.
  for (bool more = readLine(file, line); more && !equals(line, closingTag); more = readLine(file, line)) {
    const std::string child = removeAll(removeAll(line, "<"), ">");
    const long long noted = position(file);
    if (child == "secondaries") {
      CATUnicodeString secondaries;
      // The result is not needed: after a cut file the text still holds the secondaries that were
      // read whole. An empty list is stored as an empty text, so the key exists whenever the block
      // does.
      readSecondaryAttributes(file, noted, position_, secondaries);
      auto* value = new CATUnicodeString(secondaries);
      if (!elementMap->insert("secondaries", value, kTextClass)) delete value;
      searchClosingNode(file, "secondaries", 0, position_);
      continue;
    }
    for (const char* key : kValueKeys) {
      if (child != key) continue;
      std::string text;
      readLine(file, text);
      // The map takes the text over only if insert accepts it; otherwise it is deleted at once.
      auto* value = new CATUnicodeString(textOf(text));
      journal()->writeMsg("string_value1=[%s], value=[%s]", key, value->CastToCharPtr());
      // A key met again keeps its first value.
      if (!elementMap->insert(key, value, kTextClass)) delete value;
      // The search goes back to the value line, so a closing tag that directly follows the opening
      // one is still met.
      searchClosingNode(file, key, noted, position_);
      break;
    }
  }
  position_ = position(file);
  return 1;
}

HRESULT RQ3CAAToolsDesc::readSecondaryAttributes(FILE* file, long long start, long long& position_,
                                                 CATUnicodeString& secondaries) {
  secondaries = CATUnicodeString();
  CATUnicodeString count;
  // A block without a count is no error: the text stays empty and the caller reads on.
  if (!getNodeValue(file, start, "NBElements", position_, count)) return S_OK;
  const int n = countOf(count);
  journal()->writeMsg("nb_secondaries=%d", n);
  HRESULT rc = S_OK;
  std::string joined;
  for (int i = 0; i < n && rc == S_OK; ++i) {
    std::string line;
    std::string first, seventh;
    for (int k = 0; k < 9; ++k) {
      if (!readLine(file, line)) {
        // The count promised more than the file holds: what is whole is kept.
        journal()->writeMsg("Unexpected end of file in the secondaries: %d of %d read", i, n);
        rc = E_FAIL;
        break;
      }
      if (k == 1) first = line;
      if (k == 7) seventh = line;
    }
    if (rc != S_OK) break;
    // Reached only after nine lines, so a cut secondary adds nothing. Two secondaries give
    // "s0a!s0b!s1a!s1b", with the same separator inside a pair and between pairs.
    joined += (joined.empty() ? "" : "!") + first + "!" + seventh;
  }
  secondaries = CATUnicodeString(joined.c_str());
  journal()->writeMsg("o_secondaries_masks=[%s]", secondaries.CastToCharPtr());
  position_ = position(file);
  return rc;
}

HRESULT RQ3CAAToolsDesc::readDescForLoad(const CATUnicodeString& fileName) {
  const CATUnicodeString context = _CteCLASS_NAME + "readDescForLoad";
  // Emptied before the file is opened, so after a failure to open no entries of an earlier read
  // remain.
  deleteDescTab();
  FILE* file = win_fopen(fileName.CastToCharPtr(), "r");
  if (!file) {
    EMHManager::getInstance()->writeMsg(context, 2202, "p_file");
    return E_FAIL;
  }
  std::string line;
  // The first line is read and dropped; the second must be the root tag exactly.
  readLine(file, line);
  readLine(file, line);
  if (line != "<DESCFILE>") {
    journal()->writeMsg("Error while reading desc.xml file %s. Balise DESC_FILE not found",
                        fileName.CastToCharPtr());
    std::fclose(file);
    return E_FAIL;
  }
  long long at = position(file);
  CATUnicodeString count;
  if (!getNodeValue(file, 0, "NBElements", at, count)) {
    journal()->writeMsg("Cannot read NBElements balise");
    std::fclose(file);
    return E_FAIL;
  }
  journal()->writeMsg("number_elements=[%s]", count.CastToCharPtr());
  // The options are skipped unread. Without their closing line this runs to the end of the file,
  // and a count above 0 then fails at the first element.
  while (readLine(file, line) && line != "</Options>") {
  }

  const int elements = countOf(count);
  HRESULT rc = S_OK;
  for (int i = 0; i < elements; ++i) {
    CATUnicodeString name;
    // feof turns true only after a read has met the end, so this may still be false when no
    // element is left; the closing-tag search below catches that case.
    const bool ended = std::feof(file) != 0;
    if (!ended) getNodeName(file, 0, at, name);
    const EnumDocumentType type = ended ? DOCUMENT_TYPE_NONE : getDocumentTypeFromBalise(name);
    if (!ended &&
        (type == DOCUMENT_TYPE_CATPRODUCT || type == DOCUMENT_TYPE_CATPART || type == DOCUMENT_TYPE_NONE)) {
      CATUnicodeString child;
      getNodeName(file, 0, at, child);
      // Item_Info has to be the first child. Otherwise the element gets no map, so table indices
      // count stored maps and not elements of the file.
      if (child == "Item_Info") {
        TYPMapCATUnicodeStringPVoid* map = new TYPMapCATUnicodeStringPVoid(kElementMapName);
        getAndStoreValues(file, 0, at, map, "</Item_Info>");
        _desc_tab.add(map);
      }
    }
    // A count beyond the elements in the file must not go on past its end.
    if (ended || !searchClosingNode(file, name, 0, at)) {
      journal()->writeMsg("Unexpected end of desc.xml file %s: %d of %d elements read",
                          fileName.CastToCharPtr(), i, elements);
      rc = E_FAIL;
      break;
    }
  }
  std::fclose(file);
  return rc;
}

unsigned char RQ3CAAToolsDesc::searchOccurrenceInDesc(const CATUnicodeString& occurrenceId, int parentIndex,
                                                      int& index) {
  // Not found also gives index 0, a valid index, so callers must go by the return value.
  // searchRelativeOccurrenceInDesc gives -1 instead.
  index = 0;
  journal()->writeMsg("i_parent_indice=%d, i_occ_uid=[%s]", parentIndex, occurrenceId.CastToCharPtr());
  if (parentIndex < 0 || parentIndex >= _desc_tab.size()) return 0;
  const CATUnicodeString parentRevision = valueOf(_desc_tab[parentIndex], "ItemRev_UID");
  journal()->writeMsg("parent_item_rev_UID=[%s]", parentRevision.CastToCharPtr());
  // The parent's children are looked for after it, up to the next element with the parent's own
  // item revision. Children listed beyond that element belong to another occurrence and are not
  // found from this index.
  for (int i = parentIndex + 1; i < _desc_tab.size(); ++i) {
    TYPMapCATUnicodeStringPVoid* element = _desc_tab[i];
    if (valueOf(element, "Occ_UID") == occurrenceId &&
        valueOf(element, "Parent_ItemRev_UID") == parentRevision) {
      index = i;
      journal()->writeMsg("element found at indice %d", i);
      return 1;
    }
    // A new occurrence of the parent begins here.
    if (valueOf(element, "ItemRev_UID") == parentRevision) break;
  }
  return 0;
}

unsigned char RQ3CAAToolsDesc::searchRelativeOccurrenceInDesc(const CATUnicodeString& occurrenceId,
                                                              const CATUnicodeString& parentItemRevisionId,
                                                              int& index) {
  index = -1;
  // The whole table is searched and the first match wins, whichever occurrence of the parent it
  // stands under.
  for (int i = 0; i < _desc_tab.size(); ++i) {
    TYPMapCATUnicodeStringPVoid* element = _desc_tab[i];
    if (valueOf(element, "Occ_UID") == occurrenceId &&
        valueOf(element, "Parent_ItemRev_UID") == parentItemRevisionId) {
      index = i;
      journal()->writeMsg("Occurrence found at index %d", i);
      return 1;
    }
  }
  return 0;
}

HRESULT RQ3CAAToolsDesc::searchRootInDesc(CATIProduct* rootProduct, int& index) {
  index = -1;
  RQ3CAAToolsCommon tools;
  CATUnicodeString documentName;
  // A null root takes the other branch, where getDocumentFileName decides the result.
  if (rootProduct && tools.isComponent(rootProduct)) {
    const HRESULT rc = tools.getMasterShapeRepresentationPathName(rootProduct, documentName);
    if (FAILED(rc)) {
      EMHManager::getInstance()->writeMsg(_CteCLASS_NAME + "searchRootInDesc", 2204,
                                          "RQ3CAAToolsCommon::getMasterShapeRepresentationPathName");
      return rc;
    }
  } else {
    CATDocument* document = nullptr;
    const HRESULT rc = tools.getDocumentFileName(rootProduct, document, documentName);
    if (FAILED(rc)) {
      journal()->writeMsg("getDocumentFileName is failed: goto RELEASE.");
      return rc;
    }
  }
  journal()->writeMsg("document_full_name=%s", documentName.CastToCharPtr());
  const bool documentHasSeparator = hasSeparator(documentName);
  // When this is true a document name without a folder matches no element, and the index stays -1.
  const bool typedPartNumbers =
      !documentHasSeparator && ENVManager::getInstance()->get_catia_pn_manual_input();
  for (int i = 0; i < _desc_tab.size(); ++i) {
    TYPMapCATUnicodeStringPVoid* element = _desc_tab[i];
    bool hasFile = false;
    const CATUnicodeString file = valueOf(element, "File_Name", &hasFile);
    // The text "ERROR" in place of a parent revision marks a root candidate; one without a
    // File_Name is passed over.
    if (valueOf(element, "Parent_ItemRev_UID") != "ERROR" || !hasFile) continue;
    journal()->writeMsg("tmp_value=[%s]", file.CastToCharPtr());
    bool match;
    // A folder is dropped only when the other side has none. A document "/cad/asm.CATProduct"
    // matches "asm.CATProduct" but not "elsewhere/asm.CATProduct", since two full paths must be
    // equal.
    if (!documentHasSeparator)
      match = !typedPartNumbers &&
              (file == documentName || (hasSeparator(file) && namePart(file) == documentName));
    else
      match = file == documentName || (!hasSeparator(file) && file == namePart(documentName));
    if (match) {
      index = i;
      journal()->writeMsg("root found at indice %d", i);
      break;
    }
  }
  // No match is a success too, with index -1; a failure code means the document name could not be
  // had.
  return S_OK;
}
