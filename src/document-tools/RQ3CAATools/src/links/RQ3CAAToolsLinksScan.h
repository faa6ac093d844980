// What the scans of the link scanner share: the constant patterns with their
// Boyer-Moore tables, bounded reads of a file in memory with 64-bit positions
// (so that no count read from a file can make a position wrap), and the
// conversions between host strings and byte strings.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "CATUnicodeString.h"
#include "RQ3CAAToolsBoyerMoore.h"
#include "RQ3CAAToolsLinks.h"
#include "RQ3CAAToolsString.h"

namespace rq3links {

// Positions: -1 is "none". As a range end, -1 is "to the end of the data".
typedef int64_t Pos;
inline const Pos kNone = -1;

// The patterns of the version block, of the general scan and of the property
// header, built once with their tables.
struct Patterns {
  Pattern summaryInformation{"CATSummaryInformation"};
  Pattern versionOpen{"<Version>"}, versionClose{"/<Version>"};
  Pattern releaseOpen{"<Release>"}, releaseClose{"/<Release>"};
  Pattern servicePackOpen{"<ServicePack>"}, servicePackClose{"/<ServicePack>"};
  Pattern documentProperty{"CATDocumentProperty"};
  Pattern pair3B01{std::string("\x3B\x01", 2)};
  Pattern endOfProperties{"FINJPL"};
  Pattern genericLocate{"GenericLocate"};
  Pattern catia{"CATIA"};
  Pattern docId{"DocId"};
  Pattern file{"File"};
  Pattern catPart{"CATPart"}, catProduct{"CATProduct"}, catDrawing{"CATDrawing"};
  Pattern appliCont{"AppliCont"};
  Pattern cntrName{"_CntrName"};
  Pattern catalogManager{"CATCatalogManager"};
  Pattern dassault{"DASSAULT-SYSTEMES"};
  Pattern referenceStart{"..!"};
  Pattern shapes{"_Shapes"};
  Pattern mechanicalPart{"MechanicalPartProperties"};
  Pattern cnextInfos{"CNEXTINFOS"};
  Pattern inputProxy{"CATPrdInputProxy"};
  Pattern inputToDoc{"InputToDoc:Doc!"};
  Pattern publicationInput{"InputToDoc:Doc!Publication:"};
  Pattern geometryInput{"InputToDoc:Doc!Geometry:"};
  Pattern bang{"!"};
  Pattern shapeGeometry{"Shape!Geometry:"}, shapeParameters{"Shape!Parameters:"};
  Pattern externalSpecification{"FromExternalSpecification"};
  Pattern tagBefore17{std::string("\xE8\xC0\x1C\x01\x80", 5)};
  Pattern tag17{std::string("\xE8\xC0\x1C\x36\x80", 5)};
  Pattern tag19{std::string("\xE8\xC0\x1C\x37\x80", 5)};
  Pattern shortKey17{std::string("\xE8\xC8\x1C\x36\x80", 5)};
  Pattern longKey17{std::string("\xE8\xE0\x1C\x36\x82\x81\x80", 7)};
  Pattern shortKey19{std::string("\xE8\xC8\x1C\x37\x80", 5)};
  Pattern longKey19{std::string("\xE8\xE0\x1C\x37\x82\x81\x80", 7)};
  Pattern lengthMarker{std::string("\xFE\x00", 2)};
  Pattern endOfStoredPath{"\x9F"};
  Pattern hash{"#"};
};
const Patterns& patterns();

// Bounded reads and searches over a byte string.
class Bytes {
 public:
  explicit Bytes(const RQ3CAAToolsString& data) : _data(data) {}
  Pos size() const { return _data.size(); }
  const RQ3CAAToolsString& data() const { return _data; }

  // The byte at a position; 0 outside the data.
  unsigned int byte(Pos at) const {
    return at < 0 || at >= size() ? 0u : static_cast<unsigned char>(_data[static_cast<unsigned int>(at)]);
  }
  // 1 to 4 bytes at at + k * (stride + 1) as one unsigned number (little-endian
  // when asked), 4 bytes with the top bit set negative; any other count 0.
  int32_t getInt(Pos at, unsigned int byteCount, bool littleEndian, unsigned int stride = 0) const;
  // The byte order of the 4-byte count at the position: true for little-endian.
  bool isLittleEndian(Pos at) const;
  // The number of the leading decimal text (blanks and a sign allowed; 0 when none).
  static int leadingNumber(const RQ3CAAToolsString& text);

  // Searches return kNone when from is kNone; a to of kNone is the end.
  Pos find(const Pattern& pattern, Pos from, Pos to = kNone, unsigned int stride = 0) const;
  // The right-most match ending at or before `end` and starting at or after `lowest`.
  Pos findLast(const Pattern& pattern, Pos end, Pos lowest, unsigned int stride = 0) const;
  Pos findPlain(const RQ3CAAToolsString& pattern, Pos from, Pos to = kNone, unsigned int stride = 0) const;
  Pos findLastPlain(const RQ3CAAToolsString& pattern, Pos end) const;
  // The pattern stands exactly at the position (stride-2 words: three bytes per character).
  bool standsAt(const Pattern& pattern, Pos at, unsigned int stride = 0) const;
  bool standsAt(const RQ3CAAToolsString& pattern, Pos at, unsigned int stride = 0) const;
  // The bytes from..to (inclusive, clamped to the data) at the step; empty when from is outside.
  RQ3CAAToolsString cut(Pos from, Pos to, unsigned int stride = 0) const;
  // The 4 bytes from the position are all 0 (outside the data counts as 0).
  bool zero4(Pos at) const;

 private:
  const RQ3CAAToolsString& _data;
};

// Host strings cross as their 8-bit form, and back.
RQ3CAAToolsString toBytes(const CATUnicodeString& text);
CATUnicodeString toText(const RQ3CAAToolsString& bytes);
// Bytes read as UTF-8, given in the host string's 8-bit form.
RQ3CAAToolsString fromUTF8(const RQ3CAAToolsString& bytes);
RQ3CAAToolsString bytesOf(const std::string& text);

// The bytes as a key of the standard containers.
std::string keyOf(const RQ3CAAToolsString& bytes);

// A list that takes each value once. It remembers what it holds, so that
// adding stays as quick however long the list grows.
class OnceList {
 public:
  explicit OnceList(RQ3CAAToolsStringVector& list);
  // Appends the value unless the list holds an equal one; true when appended.
  bool add(const RQ3CAAToolsString& value);

 private:
  RQ3CAAToolsStringVector& _list;
  std::unordered_set<std::string> _held;
};

// The texts a scan has listed (files, references), to list each once.
class ListedTexts {
 public:
  // True the first time a name is given.
  bool first(const CATUnicodeString& fileName) { return _names.insert(fileName.ConvertToUTF8()).second; }

 private:
  std::unordered_set<std::string> _names;
};

// The first occurrence of a word at or after a position (Bytes::findPlain),
// for a scan whose positions only grow: an answer stays right for every later
// start up to it, so that each stretch of the bytes is searched once however
// many positions ask. One answer is kept for each position modulo the step.
class NextOccurrence {
 public:
  NextOccurrence(const Bytes& bytes, const RQ3CAAToolsString& word, Pos to = kNone, unsigned int stride = 0);
  Pos from(Pos at);

 private:
  const Bytes& _bytes;
  const RQ3CAAToolsString& _word;
  const Pos _to;
  const unsigned int _stride;
  std::vector<Pos> _start, _found;
};

// Where short patterns of one length (the keys and tags of records) occur
// inside from..to (to inclusive, kNone for the end), for a scan that asks
// about many of them: one pass over the range finds them all, at the
// positions the plain search gives. A few patterns, or patterns of another
// length, are searched plainly.
class PatternIndex {
 public:
  PatternIndex(const Bytes& bytes, Pos from, Pos to, const std::vector<RQ3CAAToolsString>& patterns);
  bool occurs(const RQ3CAAToolsString& pattern) const;
  // The occurrences that do not overlap, counted from the first.
  int count(const RQ3CAAToolsString& pattern) const;

 private:
  static bool packs(const RQ3CAAToolsString& pattern, unsigned int length);
  static uint64_t packed(const RQ3CAAToolsString& pattern);

  const Bytes& _bytes;
  const Pos _from, _to;
  unsigned int _length = 0;  // 0: every pattern searched plainly
  std::unordered_map<uint64_t, std::vector<Pos>> _positions;
};

bool containsLink(const RQ3CAAToolsLinkVector& links, const RQ3CAAToolsLink& link);
void append(RQ3CAAToolsLinkVector& to, const RQ3CAAToolsLinkVector& from);

// The linked names of one scanned document resolved to files that exist now
// (RQ3CAAToolsLinks::realLinkedDocPath, or realLinkedDocPath_2 with the path
// stored in the property records): the document's stored path is read once
// and each name is resolved once however many records give it.
class LinkResolver {
 public:
  // realLinkedDocPath: the stored path read from the data when a name needs it.
  LinkResolver(const RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath,
               const CATUnicodeString& directory);
  // realLinkedDocPath_2: the stored path of the property records.
  LinkResolver(const RQ3CAAToolsString& recordsPath, RQ3CAAToolsString* documentPath,
               const CATUnicodeString& directory);
  RQ3CAAToolsString resolve(const RQ3CAAToolsString& name);
  // One name, not remembered.
  RQ3CAAToolsString resolveOnce(const RQ3CAAToolsString& name);

 private:
  const RQ3CAAToolsString& dataStoredPath();

  const RQ3CAAToolsString* _data;
  const bool _inRecords;
  RQ3CAAToolsString _storedPath;  // the records' own, or the data's once read
  bool _storedPathRead;
  RQ3CAAToolsString* _documentPath;
  const CATUnicodeString _directory;
  std::unordered_map<std::string, RQ3CAAToolsString> _resolved;
};

// A path that makes the host reach out over the network or to a device: two
// separators first ("\\host\share", "\\?\", "\\.\", "//host") or "\??\".
bool isNetworkOrDevicePath(const RQ3CAAToolsString& path);

// A linked file read for matching, or none: names that are network or device
// paths are never read.
RQ3CAAToolsString* readLinkedFile(const RQ3CAAToolsString& path);

// The release of a file's version block (0 without one).
int releaseOf(const RQ3CAAToolsString& data);

// The property block, between "CATDocumentProperty" and "FINJPL", with every
// 3B 01 pair removed; false when the data has none.
bool cleanedPropertyBlock(const Bytes& bytes, RQ3CAAToolsString& block);

}  // namespace rq3links
