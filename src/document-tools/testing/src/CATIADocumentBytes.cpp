/*
 * Assembles synthetic CATIA document files in memory. Calls on a Document set options, append text
 * to named areas or add entries to a record list; bytes() then joins the areas in their fixed
 * order, with the property block near the end. The release given at creation decides which markers
 * are written and which area a tag goes to, with 17 as the main boundary. Within an area and in
 * the record list, the order of calls is the order in the file. The last part generates documents
 * that repeat one pattern until a requested size is reached.
 */
#include "CATIADocumentBytes.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace docbytes {

namespace {

const std::string kInputTagMarker("\xE8\xE0\x1C\x01\x83\x81\x80", 7);
const std::string kTagMarkerBefore17("\xE8\xC0\x1C\x01\x80", 5);
// The explicit length is needed because of the zero byte: without it the string would end after
// E8.
const std::string kImportMarker("\xE8\x00\x12\x01", 4);
// Keeps one publication of a linked part out of reach (164 bytes) of the next one.
const std::string kSpacer(200, 'x');

// Three bytes per character: the character, 3B, 01.
std::string three(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    out += c;
    out += '\x3B';
    out += '\x01';
  }
  return out;
}

// Throws rather than cutting the value to its low byte, which would write a wrong length. Paths
// may have up to 255 characters, but callers that pass size() + 1 are limited to 254.
char byteOf(size_t value) {
  if (value > 255) throw std::invalid_argument("a one-byte length above 255");
  return static_cast<char>(value);
}

// The fourth byte follows the release: 01 before 17, 36 for 17 and 18, 37 from 19 on.
std::string tagMarker(int release) {
  if (release < 17) return kTagMarkerBefore17;
  return std::string(release < 19 ? "\xE8\xC0\x1C\x36\x80" : "\xE8\xC0\x1C\x37\x80", 5);
}

// Differs from tagMarker() in the second byte, C8 instead of C0. It has no form for releases
// before 17, because publishes() returns earlier for those.
std::string shapeKeyMarker(int release) {
  return std::string(release < 19 ? "\xE8\xC8\x1C\x36\x80" : "\xE8\xC8\x1C\x37\x80", 5);
}

}  // namespace

std::string linkTag(int n) {
  if (n < 0 || n > 675) throw std::invalid_argument("tag number");
  // For example, 27 gives "B", "b" and two zero bytes. The character list keeps the zeros, which a
  // plain C string would lose.
  return std::string{static_cast<char>('A' + n / 26), static_cast<char>('a' + n % 26), '\0', '\0'};
}

std::string partTag(int n) {
  if (n < 0 || n > 675) throw std::invalid_argument("tag number");
  // The number is written twice so that the last 4 bytes alone stay distinct, as keyOf() needs: 27
  // gives "PtGBKybb" with the key "Kybb", while 1 gives "PtGAKyab" with the key "Kyab".
  return std::string("PtG") + static_cast<char>('A' + n / 26) + "Ky" + static_cast<char>('a' + n / 26) +
         static_cast<char>('a' + n % 26);
}

std::string threeBytes(const std::string& text) { return three(text); }

// A tag shorter than 4 bytes is returned whole.
std::string keyOf(const std::string& tag) { return tag.substr(tag.size() >= 4 ? tag.size() - 4 : 0); }

std::string windowsPath(const std::string& path) {
  std::string out = path;
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

Document::Document(const std::string& type, int release)
    : _type(type),
      _release(release),
      _storedPath("C:\\CATIA\\document." + type),
      _releaseText(std::to_string(release)) {}

Document Document::part(int release) { return Document("CATPart", release); }
Document Document::product(int release) { return Document("CATProduct", release); }
Document Document::drawing(int release) { return Document("CATDrawing", release); }

Document& Document::storedAs(const std::string& path) {
  _storedPath = path;
  return *this;
}

Document& Document::bigEndianCounts() {
  _bigEndian = true;
  return *this;
}

// Changes the written text only. Markers and areas still follow the release given at creation, so
// the two may disagree on purpose in a test.
Document& Document::versionTexts(const std::string& version, const std::string& release,
                                 const std::string& servicePack) {
  _version = version;
  _releaseText = release;
  _servicePack = servicePack;
  return *this;
}

Document& Document::omitTag(const std::string& tag) { return omit(tag); }

// Tags and structural words share one list and are matched exactly. A word that is written in
// several places, such as "CATCatalogManager", disappears from all of them, while the contents of
// the areas around it stay.
Document& Document::omit(const std::string& word) {
  _omitted.push_back(word);
  return *this;
}

Document& Document::padding(size_t bytes) {
  _padding = bytes;
  return *this;
}

bool Document::present(const std::string& word) const {
  return std::find(_omitted.begin(), _omitted.end(), word) == _omitted.end();
}

// Returns the area itself, so that raw() can append to it. An unknown name throws, so a misspelt
// area cannot pass unnoticed.
std::string& Document::area(const std::string& name) {
  if (name == "afterContainer") return _afterContainer;
  if (name == "references") return _references;
  if (name == "inputProxy") return _inputProxy;
  if (name == "shapes") return _shapes;
  if (name == "multiModel") return _multiModel;
  if (name == "inputs") return _inputs;
  if (name == "tags") return _tags;
  if (name == "mechanical") return _mechanical;
  if (name == "dimensions") return _dimensions;
  if (name == "properties") return _properties;
  if (name == "end") return _end;
  throw std::invalid_argument("no area " + name);
}

Document& Document::raw(const std::string& name, const std::string& bytes) {
  area(name) += bytes;
  return *this;
}

std::string Document::count(unsigned int value) const {
  std::string out(4, '\0');
  // For 258 the bytes are 02 01 00 00, or 00 00 01 02 when big-endian counts were asked for.
  for (int k = 0; k < 4; ++k) out[_bigEndian ? 3 - k : k] = static_cast<char>((value >> (8 * k)) & 0xFF);
  return out;
}

bool Document::addRecordOnce(Record::Kind kind, const std::string& path, const std::string& tag) {
  // Only the kind and the path are compared. A later call with another tag for the same path keeps
  // the first record and its tag.
  for (const Record& r : _records)
    if (r.kind == kind && r.path == path) return false;
  _records.push_back({kind, path, tag, true, 0});
  return true;
}

Document& Document::genericLocatePart(const std::string& path, bool namesDocument) {
  _records.push_back({Record::GenericLocate, path, std::string(), namesDocument, 0});
  return *this;
}

Document& Document::catiaPart(const std::string& path, const std::string& tag, bool namesDocument,
                              int typeShift) {
  // The size is fixed because the tag stands inside the record text: another length would move
  // "CATIA" and every word after it.
  if (tag.size() != 8) throw std::invalid_argument("a record tag has 8 bytes");
  _records.push_back({Record::CatiaPart, path, tag, namesDocument, typeShift});
  return *this;
}

Document& Document::catiaProduct(const std::string& path, bool namesDocument) {
  // A product takes no tag from the caller, so eight filler characters keep its words at the same
  // offsets as in a part record.
  _records.push_back({Record::CatiaProduct, path, std::string(8, 'x'), namesDocument, 0});
  return *this;
}

// Both forms put five bytes between the marker and the text: a zero and a 4-byte count, or four
// filler bytes and one length byte. The count is the plain length, the single byte is the length +
// 1, so "..!abc" gives 6 or 7.
Document& Document::externalReference(const std::string& reference, bool fourByteLength) {
  _references += kImportMarker;
  if (fourByteLength)
    _references += std::string(1, '\0') + count(static_cast<unsigned int>(reference.size()));
  else
    _references += std::string("xxxx") + byteOf(reference.size() + 1);
  _references += reference + "\xFE" + "xx";
  return *this;
}

Document& Document::importWithoutPublication(const std::string& path, const std::string& tag) {
  // Adds a record on each call, even for a path already listed. It also checks the tag size before
  // any area is changed.
  catiaPart(path, tag);
  (_release < 17 ? _inputProxy : _afterContainer) += tag + "xx";
  return *this;
}

// Before 17 the link tags share the mechanical-part area with the record tags and R11/R12 keys;
// from 17 on they have an area of their own.
Document& Document::linkTagOnly(const std::string& tag) {
  (_release < 17 ? _mechanical : _tags) += tagMarker(_release) + tag + "xx";
  return *this;
}

Document& Document::publicationInput(const std::string& name, const std::string& tag) {
  _inputs += "InputToDoc:Doc!Publication:" + name + "!" + kInputTagMarker + tag + "xx";
  return *this;
}

Document& Document::geometryInput(const std::string& tag) {
  _inputs += "InputToDoc:Doc!Geometry:" + kInputTagMarker + tag + "xx";
  return *this;
}

// Belongs to whichever input was added last, so call it directly after that input.
Document& Document::extraInputTag(const std::string& tag) {
  _inputs += kInputTagMarker + tag + "xx";
  return *this;
}

Document& Document::multiModelLink(const std::string& path, const std::string& publication,
                                   const std::string& tag) {
  // Several links to one path share a single record, but each still adds its own input and link
  // tag.
  addRecordOnce(Record::GenericLocate, path, std::string());
  if (publication.empty())
    geometryInput(tag);
  else
    publicationInput(publication, tag);
  return linkTagOnly(tag);
}

Document& Document::multiModelLinkByTag(const std::string& path, const std::string& recordTag,
                                        const std::string& publication, const std::string& tag) {
  if (recordTag.size() != 8) throw std::invalid_argument("a record tag has 8 bytes");
  // The record tag enters the area only together with a new record. A second link to the same path
  // adds just its input and link tag.
  if (addRecordOnce(Record::CatiaPart, path, recordTag))
    (_release < 17 ? _mechanical : _multiModel) += recordTag + "xx";
  if (publication.empty())
    geometryInput(tag);
  else
    publicationInput(publication, tag);
  return linkTagOnly(tag);
}

Document& Document::r12Link(const std::string& path, const std::string& recordTag, int keyCount) {
  catiaPart(path, recordTag);
  // A count of zero leaves the record without a key in the area.
  for (int i = 0; i < keyCount; ++i) _mechanical += keyOf(recordTag) + "xx";
  return *this;
}

Document& Document::r12Tag(const std::string& tag) {
  // Uses the marker from before 17 and the mechanical area whatever the release of the document
  // is.
  _mechanical += kTagMarkerBefore17 + tag + "xx";
  return *this;
}

// Before 17 the spacer keeps the shape marker of a following publication out of reach, so that
// this tag is not taken for a published one.
Document& Document::holdsTag(const std::string& tag) {
  if (_release < 17)
    _shapes += tag + kSpacer;
  else
    _afterContainer += tag + "xx";
  return *this;
}

// Before 17 the tag and the name stand together in the shapes; "Pub1" is written there as FE 00
// 05, the name and 80. From 17 on they go to two separate areas, and the name follows a zero byte
// and the count 4.
Document& Document::publishes(const std::string& name, const std::string& tag, bool keyed) {
  if (_release < 17) {
    // The tag, the shape marker within reach, then "!", one byte, FE 00, the length + 1 and the name.
    _shapes += tag + "Shape!Geometry:" + "!x" + std::string("\xFE\x00", 2) + byteOf(name.size() + 1) + name +
               "\x80" + kSpacer;
    return *this;
  }
  _afterContainer += (keyed ? shapeKeyMarker(_release) : std::string()) + tag + "xx";
  // The name 28 bytes after its shape marker, its length as a 4-byte count after a zero byte.
  _shapes += "Shape!Geometry:" + std::string(8, 'x') + std::string(1, '\0') +
             count(static_cast<unsigned int>(name.size())) + name + std::string(20, 'x');
  return *this;
}

// Takes no account of the release: the layout from before 17 is written in every case. The name
// precedes the tag here, and the shape marker follows one byte after it.
Document& Document::publishesParameter(const std::string& name, const std::string& tag) {
  _shapes += std::string("\xFE\x00", 2) + byteOf(name.size() + 1) + name + "\x80" + "xx" + tag + "x" +
             "Shape!Parameters:" + kSpacer;
  return *this;
}

Document& Document::holdsDimensionTag(const std::string& tag) {
  _dimensions += tag + "xx";
  return *this;
}

// The 7 bytes after the path are filled up to 9, because propertyBlock() gives the header's length
// in characters, as its size divided by 3. Without the filling, that division would drop the last
// byte.
std::string Document::header() const {
  const std::string text = std::string(7, 'x') + "GenericLocate" + "DocId" + std::string(9, 'x') + "File" +
                           byteOf(_type.size()) + _type + byteOf(_storedPath.size()) + "x" + _storedPath;
  // After the path: 9F, a byte, "#" and a 4-byte zero value; then whole characters.
  std::string out = three(text) + std::string("\x9F\x00#\x00\x00\x00\x00", 7);
  while (out.size() % 3) out += '\0';
  return out;
}

std::string Document::record(const Record& r) const {
  std::string text;
  const std::string tail = byteOf(r.path.size()) + std::string("x") + r.path;
  switch (r.kind) {
    case Record::GenericLocate:
      text = std::string(7, 'x') + "GenericLocate" + "DocId" + std::string(9, 'x') + "File" + '\x07' +
             "CATPart" + tail;
      break;
    case Record::CatiaPart:
    case Record::CatiaProduct: {
      const std::string type = r.kind == Record::CatiaPart ? "CATPart" : "CATProduct";
      // Counted in characters from "CATIA", "DocId" is at 10, "File" at 19 and the type word at 24
      // when typeShift is 0, which makes 30, 57 and 72 in bytes. typeShift must not be negative,
      // since it becomes a string length.
      text = std::string(10, 'x') + r.tag + std::string(5, 'x') + "CATIA" + std::string(5, 'x') + "DocId" +
             std::string(4, 'x') + "File" + std::string(static_cast<size_t>(r.typeShift), 'x') +
             byteOf(type.size()) + type + tail;
      break;
    }
  }
  // Bytes 10 to 15 become 1 to 6 when the record names a document and stay zero otherwise.
  std::string trailer(39, '\0');
  if (r.namesDocument)
    for (int i = 10; i < 16; ++i) trailer[i] = static_cast<char>(i - 9);
  // The count is in characters, a third of the bytes that the text takes up.
  return count(static_cast<unsigned int>(text.size())) + "\x3B\x01" + three(text) + trailer;
}

std::string Document::propertyBlock() const {
  const std::string head = header();
  // The word has 19 bytes, so the 12 zeros put the record count at +31. Only entries of _records
  // are counted, not what raw() adds to "properties".
  std::string out = word("CATDocumentProperty") + std::string(12, '\0') +
                    count(static_cast<unsigned int>(_records.size())) + std::string(4, '\0') +
                    count(static_cast<unsigned int>(head.size() / 3)) + "\x3B\x01" + head +
                    std::string(39, '\0');
  for (const Record& r : _records) out += record(r);
  return out + _properties + word("FINJPL");
}

std::string Document::bytes() const {
  std::string out(_padding, '\0');
  // The seed is fixed, so repeated calls return identical bytes. It must not be zero, because this
  // shift-and-xor generator would then yield zeros only.
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (size_t i = 0; i < _padding; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    out[i] = static_cast<char>(state >> 56);
  }
  out.reserve(_padding + 4096);
  // Omitting this word drops the whole version block, whereas omitting a single tag leaves its
  // text in place.
  if (present("CATSummaryInformation")) {
    out += "CATSummaryInformation" + std::string(2, '\0');
    out += word("<Version>") + _version + word("/<Version>");
    out += word("<Release>") + _releaseText + word("/<Release>");
    out += word("<ServicePack>") + _servicePack + word("/<ServicePack>");
  }
  out += word("AppliCont") + _afterContainer;
  out += word("_CntrName") + _references + word("CATCatalogManager");
  out += word("CATPrdInputProxy") + _inputProxy + word("CATCatalogManager");
  out += word("_Shapes") + _shapes + word("CATCatalogManager");
  // No word separates these two areas, so both lie in the same stretch between two
  // "CATCatalogManager" words.
  out += _multiModel + _inputs + word("CATCatalogManager");
  out += word("CNEXTINFOS") + _tags;
  out += word("MechanicalPartProperties") + _mechanical + word("DASSAULT-SYSTEMES");
  out += word("CATProxyDimensionParm") + _dimensions + word("DASSAULT-SYSTEMES");
  out += propertyBlock();
  return out + _end;
}

namespace {

// Holds whole units only and never exceeds size: "CATIA" with a size of 12 gives 10 bytes. The
// unit must not be empty, or the loop would not end.
std::string repeated(const std::string& unit, size_t size) {
  std::string out;
  out.reserve(size);
  while (out.size() + unit.size() <= size) out += unit;
  return out;
}

// Matches the default byte order of Document::count(), for areas that are built outside a
// Document.
std::string littleEndian(unsigned int value) {
  std::string out(4, '\0');
  for (int k = 0; k < 4; ++k) out[k] = static_cast<char>((value >> (8 * k)) & 0xFF);
  return out;
}

// A distinct text of letters for each number.
std::string letters(unsigned int n) {
  // The lowest digit comes first: 0 gives "a", 25 gives "z" and 26 gives "ab". The loop runs at
  // least once, so 0 is not an empty text.
  std::string out;
  do {
    out += static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n);
  return out;
}

// A record as the three-byte scans read it at c: "CATIA", "DocId" at c + 30,
// "File" at c + 57 and the type word at c + 72, its name never ended.
std::string recordWithoutNameEnd(const std::string& type) {
  // The plain "xxx" takes the three bytes of the length character before the type word, which
  // keeps that word at c + 72.
  return three("CATIA") + three("xxxxx") + three("DocId") + three("xxxx") + three("File") + "xxx" +
         three(type);
}

std::string distinctReferences(size_t size) {
  std::string references;
  for (unsigned int i = 0; references.size() < size; ++i) {
    const std::string reference = "..!" + letters(i);
    references += kImportMarker + std::string(1, '\0') +
                  littleEndian(static_cast<unsigned int>(reference.size())) + reference + "\xFE";
  }
  return references;
}

std::string distinctTags(const std::string& marker, size_t size) {
  std::string tags;
  // Adding 1 keeps zeros out of the first two bytes. The pairs are distinct for 62500 tags, which
  // is 562500 bytes with a 5-byte marker, and repeat after that.
  for (unsigned int i = 0; tags.size() < size; ++i)
    tags +=
        marker + static_cast<char>(1 + i % 250) + static_cast<char>(1 + i / 250 % 250) + std::string(2, '\0');
  return tags;
}

// Parts located by CATIA whose tags stand nowhere, and an area of half the size to look for them in.
Document partsAgainst(int release, const std::string& area, size_t size) {
  Document document = Document::part(release).raw(area, std::string(size / 2, 'y'));
  // bytes() builds the whole document anew, so the size is checked once per ten parts. Paths stay
  // distinct, while tags repeat after 676 because partTag() accepts no higher number.
  for (unsigned int i = 0; document.bytes().size() < size; i += 10)
    for (unsigned int k = i; k < i + 10; ++k)
      document.catiaPart("D:\\gone\\p" + letters(k) + ".CATPart", partTag(static_cast<int>(k % 676)));
  return document;
}

}  // namespace

std::vector<NamedDocument> repetitiveDocuments(size_t size) {
  // catiaPart() does not merge equal paths, so each call adds another record for the same file.
  Document sameFile = Document::drawing(19);
  for (int i = 0; sameFile.bytes().size() < size; i += 10)
    for (int k = i; k < i + 10; ++k) sameFile.catiaPart("D:\\gone\\same.CATPart", partTag(k % 676));
  // The repeated text comes on top of the normal frame, so these files are somewhat larger than
  // size. The two tag documents also hold one proper link, whose tag or key stands ahead of the
  // generated tags. The last three use areas where the builders put record tags for that release.
  return {
      {"drawing_repeating_catia", Document::drawing(19).raw("properties", repeated("CATIA", size))},
      {"block_repeating_generic_locate",
       Document::part(19).raw("properties", repeated("GenericLocate", size))},
      {"product_records_without_name_end",
       Document::part(19).raw("properties", repeated(recordWithoutNameEnd("CATProduct"), size))},
      {"part_records_without_name_end",
       Document::part(16).raw("properties", repeated(recordWithoutNameEnd("CATPart"), size))},
      {"records_naming_one_file", sameFile},
      {"distinct_references", Document::part(19).raw("references", distinctReferences(size))},
      {"distinct_link_tags", Document::part(19)
                                 .multiModelLink("p2.CATPart", "Pub1", linkTag(1))
                                 .raw("tags", distinctTags(tagMarker(19), size))},
      {"distinct_r12_tags", Document::part(12)
                                .r12Link("D:\\gone\\r12.CATPart", partTag(1), 1)
                                .raw("mechanical", distinctTags(kTagMarkerBefore17, size))},
      {"parts_against_mechanical_area", partsAgainst(16, "mechanical", size)},
      {"parts_against_multi_model_area", partsAgainst(19, "multiModel", size)},
      {"imports_against_proxy_area", partsAgainst(16, "inputProxy", size)},
  };
}

}  // namespace docbytes
