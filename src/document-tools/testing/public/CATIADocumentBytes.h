// Bytes of CATIA V5 document files for the tests of the link scanner. Real
// files cannot exist here, so a test says what a document holds and this
// lays it out at the offsets the scanner reads:
//
//   docbytes::Document p1 = docbytes::Document::part(19)
//       .storedAs("D:\\data\\p1.CATPart")
//       .multiModelLink(dir + "\\p2.CATPart", "Pub1", docbytes::linkTag(1));
//   docbytes::Document p2 = docbytes::Document::part(19).holdsTag(docbytes::linkTag(1));
//   rq3test::writeFile(path, p1.bytes());
//
// Layout, in file order (every word is present unless omitted):
//   [padding] "CATSummaryInformation" and the version block
//   "AppliCont" [after-container area: imports of 17 on, tags a linked part
//               of 17 on holds, its shape keys]
//     "_CntrName" [external references] "CATCatalogManager"
//     "CATPrdInputProxy" [imports before 17] "CATCatalogManager"
//   "_Shapes" [what a linked part publishes] "CATCatalogManager"
//     [tags of multi-model parts of 17 on] [inputs] "CATCatalogManager"
//   "CNEXTINFOS" [link tags of 17 on]
//   "MechanicalPartProperties" [link tags and tags of multi-model parts
//               before 17, keys of R11/R12 links] "DASSAULT-SYSTEMES"
//   "CATProxyDimensionParm" [dimension parameters] "DASSAULT-SYSTEMES"
//   "CATDocumentProperty" the property block "FINJPL"
//
// The property block: 12 bytes, the record count at +31, then the header
// (a 4-byte character count, 3B 01, its text) and the records (each a 4-byte
// count L, 3B 01, L characters, 39 bytes whose bytes 10 to 15 are not zero
// when the record names a document). Text there has three bytes per
// character: the character, 3B, 01. Counts are little-endian unless asked.
//
// Names and paths are given in the file's own encoding (UTF-8); the scanner
// reads them back as the host's 8-bit text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace docbytes {

// A 4-byte link tag (it holds two zero bytes, as the scanner expects) and an
// 8-byte record tag, distinct for each n (0 .. 675).
std::string linkTag(int n);
std::string partTag(int n);
// The last 4 bytes of a record tag: the key of an R11/R12 link.
std::string keyOf(const std::string& partTag);
// A Windows path for a Linux path ("/tmp/a" -> "\tmp\a").
std::string windowsPath(const std::string& path);
// Text as the property block stores it: three bytes per character (the
// character, 3B, 01).
std::string threeBytes(const std::string& text);

class Document {
 public:
  static Document part(int release);
  static Document product(int release);
  static Document drawing(int release);

  // ---- The file as a whole
  // The document's own path as its property block stores it.
  Document& storedAs(const std::string& path);
  Document& bigEndianCounts();
  // The version block as written: texts between the tags; a tag given as an
  // empty text in `omitTags` is left out ("<Version>", "/<Release>", ...).
  Document& versionTexts(const std::string& version, const std::string& release,
                         const std::string& servicePack);
  Document& omitTag(const std::string& tag);
  // Leaves a structural word out ("CATSummaryInformation", "AppliCont",
  // "_Shapes", "MechanicalPartProperties", "CATDocumentProperty", ...).
  Document& omit(const std::string& word);
  // Random bytes before everything (a large file whose links lie at its end).
  Document& padding(size_t bytes);

  // ---- Records of the property block (in the order given)
  Document& genericLocatePart(const std::string& path, bool namesDocument = true);
  // typeShift moves the record's type word that many characters away from
  // where the scanner expects it.
  Document& catiaPart(const std::string& path, const std::string& tag, bool namesDocument = true,
                      int typeShift = 0);
  Document& catiaProduct(const std::string& path, bool namesDocument = true);

  // ---- What a pointing document holds
  // A product of its assembly context.
  Document& context(const std::string& productPath) { return catiaProduct(productPath); }
  // An external reference (its text starts with "..!"), its length given as
  // a 4-byte count or as one byte before it.
  Document& externalReference(const std::string& reference, bool fourByteLength = true);
  // A part whose geometry it imports without publication.
  Document& importWithoutPublication(const std::string& path, const std::string& tag);
  // A multi-model link to a part located generically, through a publication
  // (empty: geometry taken directly) and with its link tag.
  Document& multiModelLink(const std::string& path, const std::string& publication, const std::string& tag);
  // A multi-model link to a part located by CATIA, found by its record tag.
  Document& multiModelLinkByTag(const std::string& path, const std::string& recordTag,
                                const std::string& publication, const std::string& tag);
  // Pieces of a multi-model link on their own.
  Document& linkTagOnly(const std::string& tag);
  Document& publicationInput(const std::string& name, const std::string& tag);
  Document& geometryInput(const std::string& tag);
  // A further tag marker inside the last input (older scans: an empty publication).
  Document& extraInputTag(const std::string& tag);
  // An R11/R12 link: a part located by CATIA whose key stands `keyCount`
  // times in the mechanical-part area, and the link tags there.
  Document& r12Link(const std::string& path, const std::string& recordTag, int keyCount);
  Document& r12Tag(const std::string& tag);

  // ---- What a linked part holds
  // The tag, without a name: between its container and its shapes from
  // release 17 on, in its shapes before.
  Document& holdsTag(const std::string& tag);
  // A publication of a shape with that tag. From 17 on (with `keyed`): the
  // tag is one of the shape keys and the name stands in the shapes with its
  // length; before 17: the tag, "Shape!Geometry:" and the name after it.
  Document& publishes(const std::string& name, const std::string& tag, bool keyed = false);
  // Before 17: a parameter publication ("Shape!Parameters:" after the tag,
  // the name before it).
  Document& publishesParameter(const std::string& name, const std::string& tag);
  // The tag in the dimension parameters.
  Document& holdsDimensionTag(const std::string& tag);

  // Raw bytes appended to an area (see the layout): "afterContainer",
  // "references", "inputProxy", "shapes", "multiModel", "inputs", "tags",
  // "mechanical", "dimensions", "properties" (after the records of the
  // property block), "end" (after "FINJPL").
  Document& raw(const std::string& area, const std::string& bytes);

  std::string bytes() const;

 private:
  struct Record {
    enum Kind { GenericLocate, CatiaPart, CatiaProduct } kind;
    std::string path;
    std::string tag;
    bool namesDocument;
    int typeShift;
  };
  Document(const std::string& type, int release);
  std::string& area(const std::string& name);
  bool present(const std::string& word) const;
  std::string word(const std::string& w) const { return present(w) ? w : std::string(); }
  std::string count(unsigned int value) const;
  std::string propertyBlock() const;
  std::string header() const;
  std::string record(const Record& r) const;
  bool addRecordOnce(Record::Kind kind, const std::string& path, const std::string& tag);

  std::string _type;  // "CATPart", "CATProduct", "CATDrawing"
  int _release;
  std::string _storedPath;
  bool _bigEndian = false;
  std::string _version = "5", _releaseText, _servicePack = "3";
  std::vector<std::string> _omitted;
  size_t _padding = 0;
  std::vector<Record> _records;
  std::string _afterContainer, _references, _inputProxy, _shapes, _multiModel, _inputs, _tags, _mechanical,
      _dimensions, _properties, _end;
};

// Documents of about `size` bytes, each repeating what one of the scans looks
// for: a property block of "CATIA" or "GenericLocate" words, records whose
// name never ends, records that all name one file, distinct references and
// tags, many parts whose tags are looked for in large areas. The inputs on
// which a scan that searches to the end of the file for each thing it finds
// takes long. Named for a file ("drawing_repeating_catia").
struct NamedDocument {
  std::string name;
  Document document;
};
std::vector<NamedDocument> repetitiveDocuments(size_t size);

}  // namespace docbytes
