// The line-level reading of the description file ("desc.xml"), written one
// tag or value per line, and a reader of load descriptions of its own.
//
// The primitives are static; the description-file reader of the data model
// walks a file with them. Each takes a starting position and seeks to it only
// when it is greater than 0 (0: go on from the current position), and gives
// back the position after the last line it read. Lines are read whole, of
// any length, with UTILFile::readLine (line ends removed) and compared whole
// and exactly. Every loop over lines ends at the end of the file, whatever a
// count in the file says.
//
// readDescForLoad fills a process-wide table with one map per element of a
// load description (keys "Parent_ItemRev_UID", "File_Name", "ItemRev_UID",
// "Occ_UID", "Mask", "Load_Flag", "secondaries"; each value a new
// CATUnicodeString that the table owns), 0-based in file order. The table
// lives from library load to process end; the singleton, created by
// createInstance and deleted by removeInstance, answers the lookups in it.
#pragma once

#include <cstdio>
#include <string>

#include "CATUnicodeString.h"
#include "EnumDocumentType.h"
#include "RQ3CAAToolsVector.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "WinTypes.h"

class CATIProduct;

class RQ3CAAToolsDesc {
 public:
  // Context of the journal and error records: "RQ3CAAToolsDesc::" + operation.
  static const CATUnicodeString _CteCLASS_NAME;
  static RQ3CAAToolsDesc* _p_instance;
  static RQ3CAAToolsVector<TYPMapCATUnicodeStringPVoid*> _desc_tab;

  // ---- Line primitives
  // The line is the tag line of the name, exactly: "<name>", or "</name>"
  // when closing (the name as its 8-bit text).
  static bool isTagLine(const std::string& line, const CATUnicodeString& name, bool closing);
  // One line with every "</", then every "<", then every ">" removed; true.
  static unsigned char getNodeName(FILE* file, long long start, long long& position, CATUnicodeString& name);
  // "<name>", the value, "</name>": true when both tag lines match; the value
  // is untouched when the first does not.
  static unsigned char getNodeValue(FILE* file, long long start, const CATUnicodeString& tagName,
                                    long long& position, CATUnicodeString& value);
  // Reads lines up to and including "</name>"; false when the file ends first.
  static unsigned char searchClosingNode(FILE* file, const CATUnicodeString& tagName, long long start,
                                         long long& position);
  // The same three over any source of lines with seek(start) (as above),
  // readLine(std::string&) and position(): the answer's reader holds its text
  // in memory. `line` is the caller's buffer, kept from one call to the next.
  template <class Lines>
  static CATUnicodeString nodeNameIn(Lines& lines, long long start, long long& position, std::string& line) {
    lines.seek(start);
    lines.readLine(line);
    position = lines.position();
    for (const char* what : {"</", "<", ">"}) {
      const size_t length = std::char_traits<char>::length(what);
      for (size_t at = line.find(what); at != std::string::npos; at = line.find(what, at))
        line.erase(at, length);
    }
    return CATUnicodeString(line.data(), line.size());
  }
  template <class Lines>
  static bool nodeValueIn(Lines& lines, long long start, const CATUnicodeString& tagName, long long& position,
                          CATUnicodeString& value, std::string& line) {
    lines.seek(start);
    lines.readLine(line);
    bool found = false;
    if (isTagLine(line, tagName, false)) {
      lines.readLine(line);
      value = CATUnicodeString(line.data(), line.size());
      lines.readLine(line);
      found = isTagLine(line, tagName, true);
    }
    position = lines.position();
    return found;
  }
  template <class Lines>
  static bool closingNodeIn(Lines& lines, const CATUnicodeString& tagName, long long start,
                            long long& position, std::string& line) {
    lines.seek(start);
    bool found = false;
    while (!found && lines.readLine(line)) found = isTagLine(line, tagName, true);
    position = lines.position();
    return found;
  }
  // "CATProduct" 1, "CATPart" 2, "CATDrawing" 3, "CATAnalysis" 5, "CATProcess" 4,
  // "DesignTable", "xls", "txt", "xlsx", "xlsm" 7 (exactly); anything else -1.
  static EnumDocumentType getDocumentTypeFromBalise(const CATUnicodeString& tag);
  // The children of one element, up to the closing tag line, into the map
  // (created when null); true.
  static unsigned char getAndStoreValues(FILE* file, long long start, long long& position,
                                         TYPMapCATUnicodeStringPVoid*& elementMap,
                                         const CATUnicodeString& closingTag);
  // A secondaries block: of each secondary (nine lines) the second and the
  // eighth line, all joined with "!". 0; E_FAIL when the file ends inside it.
  static HRESULT readSecondaryAttributes(FILE* file, long long start, long long& position,
                                         CATUnicodeString& secondaries);

  // Empties the table and fills it from the load description. E_FAIL for a
  // file that cannot be opened (error 2202), that lacks "<DESCFILE>" as its
  // second line or its "NBElements", or that ends before its elements do (the
  // table then holds the elements read).
  static HRESULT readDescForLoad(const CATUnicodeString& fileName);

  // ---- Singleton and table
  // The instance, made on the first call with an empty table.
  static RQ3CAAToolsDesc* createInstance();
  static RQ3CAAToolsDesc* getInstance();
  // Empties the table and deletes the instance, when there is one.
  static void removeInstance();
  // The caller's vector takes the table's count, capacity and map pointers
  // (the maps stay the table's).
  static void getDescTab(RQ3CAAToolsVector<TYPMapCATUnicodeStringPVoid*>& table);

  // ---- Lookups in the table
  // The element after the parent's index with that occurrence identifier
  // under the parent's item revision, before the parent's item revision
  // begins again. index: 0 unless found.
  unsigned char searchOccurrenceInDesc(const CATUnicodeString& occurrenceId, int parentIndex, int& index);
  // The first element with that occurrence identifier under that parent item revision; index -1 unless found.
  unsigned char searchRelativeOccurrenceInDesc(const CATUnicodeString& occurrenceId,
                                               const CATUnicodeString& parentItemRevisionId, int& index);
  // The root element ("Parent_ItemRev_UID" "ERROR") whose file is the root
  // product's document; index -1 unless found. The failure of getting the
  // document's name, else 0.
  HRESULT searchRootInDesc(CATIProduct* rootProduct, int& index);

 private:
  RQ3CAAToolsDesc();
  ~RQ3CAAToolsDesc();
  // Deletes every element map with its values and leaves 100 empty slots.
  static void deleteDescTab();
};
