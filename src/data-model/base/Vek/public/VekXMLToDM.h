// The reader of the description file "desc.xml": brings the companion's
// answer back into the model session that wrote it (VekDMToXML), or, for the
// final load, builds drawing work spaces on an empty session from a file the
// companion wrote from scratch.
//
// The file is read line by line, never parsed as XML: every tag and every
// value stands on a line of its own, and a line is compared whole and exactly.
// Lines are read whole, whatever their length. The block of each element
// ("Item_Info") is read into a map from tag to value; a list block is recorded
// by its position and read again from there once the element's plain tags have
// been applied (a mapping block from the lines kept when it was first read).
//
// An element names its model object by the handle the writer gave it
// ("POINTER_ADDRESS"). The handle is looked up in the model session's table of
// issued handles and nowhere else: a text the session did not issue names no
// object, and its element changes nothing. A number read from the file is
// never taken for an address.
//
// A reader serves one read:
//
//   VekXMLToDM reader(path);
//   reader.execute(session);       // or readOptions(session) in save phase 2
//   if (!reader.isRead())          // the answer could not be read: act on none of it
//
// Both entry points open the file's text-mode stream when they start, read
// it a block at a time into one buffer, and close it at their end. Whatever
// counts the file holds, every read stops at the end of the file or of its
// block.
// Runs on the host's user-interface thread only.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CATUnicodeString.h"
#include "WinTypes.h"

class RQ3CAAVekDocument;
class RQ3CAAVekWorkSpace;
class TYPMapCATUnicodeStringPVoid;
class TYPMapIntPVoid;
class TYPVectorCATUnicodeString;
class TYPVectorPVekAbsoluteOccurrence;
class TYPVectorPVekDocument;
class VekAbsoluteOccurrence;
class VekComponent;
class VekDocument;
class VekItem;
class VekRelativeOccurrence;
class VekSession;
class VekWorkSpace;
namespace vekread {
class AnswerText;
}

class VekXMLToDM {
 public:
  // Keeps a copy of the path; opens nothing.
  explicit VekXMLToDM(const char* path);
  // Closes the file when it is still open.
  ~VekXMLToDM();
  VekXMLToDM(const VekXMLToDM&) = delete;
  VekXMLToDM& operator=(const VekXMLToDM&) = delete;

  // The whole answer into the session (a CATIA-side session: its handles).
  void execute(VekSession* session);
  // Save phase 2: the options, then of each element the item identities and
  // the flags "Read_ActiveShapes", "Update_Flag", "Calcul_Flag", "ComputeGeo".
  void readOptions(VekSession* session);

  // The last entry point found a file it could read: it opened, its second
  // line was "<DESCFILE>", and every element its count announced was there
  // and closed before the end of the file (a count of 0 announces none).
  // False before any read. What was read is applied either way.
  bool isRead() const { return _read; }
  // How many elements of the last execute named an object of the session
  // (by its handle) and gave it a file name ("File_Name" not empty).
  int documentsNamed() const { return _named; }

 private:
  // ---- The file
  int openFile();
  int closeFile();
  bool readLine(std::string& line);
  // The line as a view: into the file's text, or into the kept lines.
  bool readView(std::string_view& line);
  // A line of the file itself; raw: the bytes it took, its line end included.
  bool readFileLine(std::string& line, size_t& raw);
  void seek(long long start);
  long long position();

  // What the element map takes of a tag line, alike in every element: its key
  // (the line without its brackets), its close tag line, and whether the map
  // records the tag's block by its position.
  struct TagLine {
    CATUnicodeString key;
    std::string close;
    bool list;
    bool handle;
    bool identity;
    // A tag the element's update looks up (or equal to one but for case).
    bool read;
    // A mapping block, whose lines the element keeps.
    bool mapping;
    // The tag line itself, and the kept tag line that followed it last:
    // elements of a kind list their tags in the same order.
    std::string line;
    TagLine* next = nullptr;
  };
  // The tag line, tried first against the one that followed the previous
  // (null: an element's first tag line).
  TagLine& tagLine(std::string_view line, TagLine* previous);

  // The lines of the element's mapping blocks, kept as they were read with
  // the position after each: the pairs are applied from them. While a replay
  // is allowed, a seek to a kept line reads on from the kept lines, and from
  // the file again past the block's last one.
  struct KeptLine {
    size_t offset;
    size_t length;
    long long end;
  };
  struct KeptBlock {
    long long start;
    size_t first;
    size_t last;
  };
  void forgetKeptLines();
  void keepLine(std::string_view line, size_t raw);
  bool readKeptLine(std::string_view& line);
  long long keptPosition() const;
  bool seekKept(long long start);
  // The value of the one-line tag at start, as RQ3CAAToolsDesc::getNodeValue
  // reads it, through the reader's own lines.
  bool nodeValue(long long start, const CATUnicodeString& tag, long long& end, CATUnicodeString& value);

  // ---- Header and elements
  // The header up to the count; the count (0 when the read ends here).
  int readHeader(VekSession* session, bool options);
  bool getOptions(VekSession* session, long long start, long long& end);
  // The lines up to the end tag line into the map: a tag to its value, a list
  // tag to the position of its block. With Tags::Read only the tags and lists
  // the element's update looks up go into the map, with Tags::Identities only
  // the tags save phase 2 looks up (each with those equal to one of them but
  // for letter case, which the map may refuse beside it); the others are read
  // past alike.
  enum class Tags { All, Read, Identities };
  bool getValuesAndStore(long long start, long long& end, TYPMapCATUnicodeStringPVoid* map,
                         const CATUnicodeString& endTag, Tags tags = Tags::All);
  // The first line of the next element into first, read from at (after: past
  // it); false, journalled, where the root's close tag or the end of the file
  // comes first ("read" of "count" elements read).
  bool nextElement(long long at, long long& after, int read, int count, CATUnicodeString& first);
  // The component the handle text was issued for, or null.
  VekComponent* resolve(VekSession* session, TYPMapCATUnicodeStringPVoid* map);
  // The occurrence the running read's session issued the handle for, or null.
  VekAbsoluteOccurrence* issuedOccurrence(const CATUnicodeString& handle);
  // Just past an element's handle (its open line ended at afterTag): asks
  // for the table slot of the next element's handle, looked for where the
  // step from the handle before puts it.
  void prefetchNextHandle(long long afterTag);

  // ---- Scanners
  // The tag among the siblings from the start: its value (further lines
  // joined with a line feed before and a blank after each).
  bool getBaliseValueByName(long long start, const CATUnicodeString& tag, long long& end,
                            CATUnicodeString& value);
  // The lines between the tag's lines, each an entry (a new vector, empty
  // when the tag is not there).
  TYPVectorCATUnicodeString* getBaliseValueListByName(long long start, const CATUnicodeString& tag,
                                                      long long& end);
  // The position after the tag's open line.
  bool getNodePosition(const CATUnicodeString& tag, long long start, long long& end);
  // The tag's value (its lines run together) before the stop line; E_FAIL
  // when the stop line or the end of the file comes first.
  HRESULT getTagValueByName(long long start, const CATUnicodeString& stop, const CATUnicodeString& tag,
                            long long& end, CATUnicodeString& value);

  // ---- Applying one element
  VekWorkSpace* createWorkspace(VekWorkSpace* workSpace, VekSession* session, int type,
                                TYPMapCATUnicodeStringPVoid* map);
  void createAbsoluteOccurrence(VekAbsoluteOccurrence* occurrence, VekSession* session, long long start,
                                long long& end, int type, TYPMapCATUnicodeStringPVoid* map);
  void createDocument(VekDocument* document, int type, TYPMapCATUnicodeStringPVoid* map);
  void createCompCatalogSpecificDocument(VekDocument* document, TYPMapCATUnicodeStringPVoid* map);
  void createDesignTableDocument(VekDocument* document, TYPMapCATUnicodeStringPVoid* map);

  // ---- Updating the model from the answer
  void updateProperty(VekComponent* component, TYPMapCATUnicodeStringPVoid* map);
  void updatePropertyCompCatalogSpecific(VekDocument* document, TYPMapCATUnicodeStringPVoid* map);
  void updatePropertyDT(VekDocument* document, TYPMapCATUnicodeStringPVoid* map);
  // The catalog-component and design-table updates differ in the "Type" rule
  // and in when mapped attributes are read.
  void updateDocumentOnly(VekDocument* document, TYPMapCATUnicodeStringPVoid* map, bool designTable);
  HRESULT updateDocumentForMaskManagement(RQ3CAAVekWorkSpace* activeWorkSpace,
                                          RQ3CAAVekDocument* activeDocument,
                                          TYPMapCATUnicodeStringPVoid* map);
  HRESULT updateMappingAttributs(TYPMapCATUnicodeStringPVoid* map, VekDocument* document,
                                 long long& position);
  HRESULT updateMappingInst(TYPMapCATUnicodeStringPVoid* map, VekRelativeOccurrence* relativeOccurrence,
                            long long& position);
  // The pairs of a mapping block into the dynamic property of the component.
  HRESULT updateMapping(const char* operation, TYPMapCATUnicodeStringPVoid* map,
                        const CATUnicodeString& block, VekComponent* component,
                        const CATUnicodeString& property, long long& position);
  HRESULT readAndUpdateItemIdItemRevId(VekComponent* component, VekItem* item,
                                       TYPMapCATUnicodeStringPVoid* map);
  // The pairs of "Mapping_Attribut" read with getBaliseValueByName (the
  // document-only updates).
  void readMappingPairs(VekDocument* document, TYPMapCATUnicodeStringPVoid* map);

  // ---- Lists of the answer
  void readAuxiliaries(VekComponent* component, VekDocument* document, TYPMapCATUnicodeStringPVoid* map);
  void readSecondariesAttributes(VekDocument* document, TYPMapCATUnicodeStringPVoid* map);
  void readAlternateShapes(VekDocument* document, TYPMapCATUnicodeStringPVoid* map);
  void readActiveShapes(VekComponent* component, TYPMapCATUnicodeStringPVoid* map);
  void readAnalysisFiles(VekComponent* component, TYPMapCATUnicodeStringPVoid* map);
  void readDesignTableFiles(VekDocument* document, TYPMapCATUnicodeStringPVoid* map);
  void readComponentShapes(TYPMapCATUnicodeStringPVoid* components, TYPMapCATUnicodeStringPVoid* map);
  HRESULT readAndUpdateExternalFiles(VekSession* session, TYPMapCATUnicodeStringPVoid* map);
  // The document that takes an "Externals" entry of the old name: one of the
  // element's own external files first, else any in the session; never one
  // that an earlier entry of the answer gave its new name. Null for none.
  VekDocument* externalFor(const CATUnicodeString& oldName, TYPVectorPVekDocument* own,
                           TYPVectorPVekDocument* all) const;
  HRESULT readAndUpdateCompositeFiles(VekSession* session, TYPMapCATUnicodeStringPVoid* map);
  bool getValuesAndStoreForComponents(long long start, long long& end, TYPMapIntPVoid*& components);
  bool getValuesAndStoreAnalysisFiles(long long start, long long& end, TYPVectorCATUnicodeString*& results,
                                      TYPVectorCATUnicodeString*& computes);
  // The count of the counted block recorded under the tag, and the position
  // after it; false when the map has no such block or its count cannot be read.
  bool blockCount(TYPMapCATUnicodeStringPVoid* map, const CATUnicodeString& tag, int& count, long long& end);

  // The file's stream and its block, held while an entry point runs.
  std::unique_ptr<vekread::AnswerText> _p_file;
  std::string _path;
  TYPVectorPVekAbsoluteOccurrence* _p_occurrences;
  // The session of the running entry point (not owned).
  VekSession* _p_session;
  std::string _line;
  // The tag lines met in this read (a bounded number of them).
  std::unordered_map<std::string, TagLine> _tag_lines;
  TagLine _unkept_tag_line;
  // The first tag line of the last element read.
  TagLine* _first_tag_line = nullptr;
  // What the element's handle named when it was read, for the element's
  // first resolve (fresh until then).
  CATUnicodeString _issued_text;
  VekComponent* _issued = nullptr;
  const void* _issued_session = nullptr;
  bool _issued_fresh = false;
  // Where the last handle's open line ended.
  long long _last_handle_at = 0;
  std::string _kept_text;
  std::vector<KeptLine> _kept_lines;
  std::vector<KeptBlock> _kept_blocks;
  bool _replay_allowed = false;
  // The block being read from its kept lines (null: the file), and its next line.
  const KeptBlock* _replay = nullptr;
  size_t _replay_at = 0;
  // The external files an "Externals" entry of this read renamed (compared only).
  std::vector<const VekDocument*> _renamed_externals;
  bool _read;
  int _named;
};
