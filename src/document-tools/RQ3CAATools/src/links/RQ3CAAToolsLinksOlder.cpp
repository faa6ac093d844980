// The scans with the layouts of older releases: the property block read with
// every 3B 01 pair removed, multi-model links through the generic-locate
// records with the input layout of R13 and through the tags of R11 and R12,
// publications found by their own markers. Patterns are built when a scan
// runs and searched plainly.
#include <string>
#include <unordered_set>
#include <vector>

#include "RQ3CAAConstants.h"
#include "RQ3CAAToolsLinks.h"
#include "RQ3CAAToolsLinksScan.h"

using namespace rq3links;

namespace {

// The plain patterns of these scans.
struct Words {
  RQ3CAAToolsString property = bytesOf("CATDocumentProperty"), endOfBlock = bytesOf("FINJPL");
  RQ3CAAToolsString pair = bytesOf(std::string("\x3B\x01", 2));
  RQ3CAAToolsString genericLocate = bytesOf("GenericLocate"), catia = bytesOf("CATIA"),
                    docId = bytesOf("DocId");
  RQ3CAAToolsString file = bytesOf("File"), catPart = bytesOf("CATPart"), catProduct = bytesOf("CATProduct");
  RQ3CAAToolsString partEnd = bytesOf(".CATPart"), productEnd = bytesOf(".CATProduct");
  RQ3CAAToolsString mechanical = bytesOf("MechanicalPartProperties"), dassault = bytesOf("DASSAULT-SYSTEMES");
  RQ3CAAToolsString inputProxy = bytesOf("CATPrdInputProxy"), catalog = bytesOf("CATCatalogManager");
  RQ3CAAToolsString cntrName = bytesOf("_CntrName"), shapes = bytesOf("_Shapes");
  RQ3CAAToolsString dimension = bytesOf("CATProxyDimensionParm");
  RQ3CAAToolsString inputToDoc = bytesOf("InputToDoc:Doc!");
  RQ3CAAToolsString publicationInput = bytesOf("InputToDoc:Doc!Publication:");
  RQ3CAAToolsString geometryInput = bytesOf("InputToDoc:Doc!Geometry:");
  RQ3CAAToolsString bang = bytesOf("!"), referenceStart = bytesOf("..!");
  RQ3CAAToolsString shapeGeometry = bytesOf("Shape!Geometry:"),
                    shapeParameters = bytesOf("Shape!Parameters:");
  RQ3CAAToolsString inputTag = bytesOf("\xE8\xE0\x1C\x01\x83\x81\x80");
  RQ3CAAToolsString r12Tag = bytesOf("\xE8\xC0\x1C\x01\x80");
  // A byte string that holds a zero is built with its length given, because conversion from a
  // plain literal would stop at the first zero: here one byte would be left instead of four.
  RQ3CAAToolsString importMarker = bytesOf(std::string("\xE8\x00\x12\x01", 4));
  RQ3CAAToolsString fe = bytesOf("\xFE"), lengthMarker = bytesOf(std::string("\xFE\x00", 2));
  RQ3CAAToolsString b80 = bytesOf("\x80");
  RQ3CAAToolsString sectionEnd = bytesOf(std::string("\x00\x00\xE8\x00\x12\x01", 6));
  RQ3CAAToolsString keyPrefix = bytesOf("\xD3\xB5"), zeros = bytesOf(std::string("\x00\x00", 2));
  RQ3CAAToolsString shapeConnector = bytesOf("ShapeConnector"), inputs = bytesOf("Inputs");
};

// Bytes [begin, end) of the data: from after the first x to before the first y after it.
struct Area {
  Pos begin = kNone;
  Pos end = kNone;
  // An empty area, where y follows x directly, also counts as found. Its last() is then one less
  // than begin, so code that needs at least one byte compares the two as well.
  bool found() const { return begin != kNone; }
  // The area's last byte, in the inclusive form that the searches and cuts here take as their
  // upper bound.
  Pos last() const { return end - 1; }
};

// y is looked for from the end of x, so the two cannot overlap. If either is absent both bounds
// stay kNone and found() is false. With x of 7 bytes at 100 and y at 150 the area is 107 to 149.
Area area(const Bytes& bytes, const RQ3CAAToolsString& x, const RQ3CAAToolsString& y) {
  Area out;
  const Pos a = bytes.findPlain(x, 0);
  if (a == kNone) return out;
  const Pos b = bytes.findPlain(y, a + x.size());
  if (b == kNone) return out;
  out.begin = a + x.size();
  out.end = b;
  return out;
}

// False for an area that was not found or is empty, so callers can pass the result of area()
// unchecked.
bool occursIn(const Bytes& bytes, const RQ3CAAToolsString& what, const Area& where) {
  return where.found() && where.begin <= where.last() &&
         bytes.findPlain(what, where.begin, where.last()) != kNone;
}

// The bounds of the property block in three-byte text: a, b and the first 3B 01 after a.
struct Block {
  Pos a = kNone, b = kNone, x = kNone;
};
// Fills the bounds and returns true only if the property word comes before the end word and a 3B
// 01 pair follows the property word. On false the fields may be partly set and must not be used.
bool blockBounds(const Bytes& bytes, const Words& w, Block& block) {
  block.a = bytes.findPlain(w.property, 0);
  block.b = bytes.findPlain(w.endOfBlock, block.a);
  if (block.a == kNone || block.b == kNone || block.a >= block.b) return false;
  // The search starts after the property word itself. Without a pair there is no three-byte text
  // to scan, so the block is refused.
  block.x = bytes.findPlain(w.pair, block.a + w.property.size());
  return block.x != kNone;
}

// The words a record of the cleaned block is read by, each the next one at or
// after the record's word: the records of a block are read in one pass.
struct RecordWords {
  // The scans ask at ascending positions, since c only grows and the shift stays the same through
  // a scan. That is what lets one forward pass over the block serve all its records.
  NextOccurrence docId, file, catPart, partEnd;
  RecordWords(const Bytes& t, const Words& w)
      : docId(t, w.docId), file(t, w.file), catPart(t, w.catPart), partEnd(t, w.partEnd) {}
};

// A part record of the cleaned block at c: its name. The record's words stand
// `shift` bytes further after a generic-locate record's word than after CATIA's.
bool partRecord(const Bytes& t, const Words& w, RecordWords& next, Pos c, Pos shift,
                RQ3CAAToolsString& name) {
  // The three words must come in the order DocId, File, CATPart, each no further on than its place
  // in the layout. With shift 8 the limits are c + 18, c + 27 and c + 32. A word that belongs to a
  // later record lies beyond its limit, so the record is rejected.
  const Pos d = next.docId.from(c), f = next.file.from(c), p = next.catPart.from(c);
  if (d == kNone || f == kNone || p == kNone || !(d < f && f < p) || d > c + shift + 10 ||
      f > c + shift + 19 || p > c + shift + 24)
    return false;
  // The file name starts 33 bytes after the record's word plus the shift and runs through the
  // first ".CATPart" from there, extension included. Four zero bytes 20 bytes after the start of
  // that extension rule the record out.
  const Pos x = next.partEnd.from(c + shift + 33);
  if (x == kNone || t.zero4(x + 20)) return false;
  name = t.cut(c + shift + 33, x + w.partEnd.size() - 1);
  return true;
}

// The records through CATIA of the property block in three-byte text whose
// document is of the kind (its word 72 bytes on): each record's start c and
// the end y of its file name, which starts `name` bytes on and whose end is
// not followed `zeros` bytes later by four zero bytes.
template <class Visit>
void catiaRecords(const Bytes& bytes, const Words& w, const Block& block, const RQ3CAAToolsString& kind,
                  const RQ3CAAToolsString& ending, Pos name, Pos zeros, Visit visit) {
  // Extension positions are also asked for in ascending order, because c grows and the name offset
  // is fixed for the scan.
  NextOccurrence ends(bytes, ending, block.b, 2);
  // In three-byte text one character takes three bytes, so stepping over the five letters of CATIA
  // takes 15.
  for (Pos c = bytes.findPlain(w.catia, block.x + 2, block.b, 2); c != kNone;
       c = bytes.findPlain(w.catia, c + 15, block.b, 2)) {
    // These are the distances of partRecord times three: 30, 57 and 72 bytes are 10, 19 and 24
    // characters. Here the words must stand exactly there, not merely before a limit.
    if (!bytes.standsAt(w.docId, c + 30, 2) || !bytes.standsAt(w.file, c + 57, 2) ||
        !bytes.standsAt(kind, c + 72, 2))
      continue;
    // y is the start of the extension, not its end, so a visitor adds the extension's own length
    // when it cuts the name.
    const Pos y = ends.from(c + name);
    if (y == kNone || bytes.zero4(y + zeros)) continue;
    visit(c, y);
  }
}

// The link at index takes the first name as its reference, a copy of it each other name.
void setReferences(RQ3CAAToolsLinkVector& links, int index, const RQ3CAAToolsStringVector& names) {
  // With no names the link stays as it is, with the reference it already had.
  if (names.size() == 0) return;
  // Taken by value before the loop, so that adding to the vector cannot disturb the source of the
  // copies.
  RQ3CAAToolsLink link = links[index];
  links[index].set_reference(toText(fromUTF8(names[0])));
  for (int n = 1; n < names.size(); ++n) {
    RQ3CAAToolsLink copy = link;
    copy.set_reference(toText(fromUTF8(names[n])));
    // Copies go to the end, so the indexes of the links already present do not move. If link 1 of
    // three gets the names A and B, it keeps A and a new link at index 3 carries B.
    links.add(copy);
  }
}

// Each of the links present, its file read (its name becoming the resolved
// path) and given the references that visit names there; a network or device
// path is passed over, kept as stored and never read (isNetworkOrDevicePath).
// The first file that cannot be read ends the update.
template <class Visit>
void updateEachLinkedFile(RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath,
                          const CATUnicodeString& directory, RQ3CAAToolsLinkVector& links, Visit visit) {
  // The count is fixed before the loop because setReferences appends copies to the same vector.
  // Those copies already have their path and reference and must not be read and expanded again.
  const int present = links.size();
  LinkResolver resolver(data, documentPath, directory);
  for (int i = 0; i < present; ++i) {
    const RQ3CAAToolsString path = resolver.resolve(toBytes(links[i].get_linkedFileName()));
    // This test has to stay ahead of the read, as it is what keeps such a path from being opened.
    // The link keeps its stored name and gets no references.
    if (isNetworkOrDevicePath(path)) continue;
    RQ3CAAToolsString* linkedData = readLinkedFile(path);
    // Links handled before this point keep their new path and references, and the later ones stay
    // as stored.
    if (!linkedData) return;
    // Set before the references are given out, so that the copies made by setReferences carry the
    // resolved path too.
    links[i].set_linkedFileName(toText(path));
    RQ3CAAToolsStringVector names;
    visit(i, linkedData, names);
    setReferences(links, i, names);
    // The data read belongs to this loop and ends here, so visit must not keep the pointer or
    // anything that points into it.
    delete linkedData;
  }
}

RQ3CAAToolsStringVector single(const RQ3CAAToolsString& value) {
  RQ3CAAToolsStringVector one;
  one.add(value);
  return one;
}

// The two kinds of publication a tag of the shapes area leads to: a geometry
// (copy with link, "Shape!Geometry:") or parameters (knowledge, "Shape!Parameters:").
enum class Publication { kGeometry, kParameters };

// The names of the publications of the tags, in tag order: each tag found in
// the shapes area (between "_Shapes" and "CATCatalogManager") and followed within
// 163 bytes by its kind's marker names the publication ended by the next 80.
// A geometry's name starts 5 bytes after the first "!" after the marker, inside
// the area; a parameter's 3 bytes after the last FE 00 before the tag.
void publicationsOfTags(RQ3CAAToolsString* linkedData, const RQ3CAAToolsStringVector& tags, Publication kind,
                        RQ3CAAToolsStringVector& names) {
  // Names are appended, and a tag without a publication leaves no gap. The result therefore need
  // not line up with the tags by index, and names already in the vector stay.
  if (!linkedData) return;
  const Words w;
  const Bytes bytes(*linkedData);
  const Area shapes = area(bytes, w.shapes, w.catalog);
  if (!shapes.found()) return;
  const Pos last = shapes.last();
  const RQ3CAAToolsString& marker = kind == Publication::kGeometry ? w.shapeGeometry : w.shapeParameters;
  for (int i = 0; i < tags.size(); ++i) {
    // Only the tag's first occurrence in the area is tried. An empty tag is skipped without a
    // search.
    const Pos p = tags[i].size() > 0 ? bytes.findPlain(tags[i], shapes.begin, last) : kNone;
    if (p == kNone) continue;
    // The bound is the last byte the marker may occupy, so its start may be up to 163 bytes after
    // the tag. For the 15 bytes of "Shape!Geometry:" that bound is p + 177.
    const Pos g = bytes.findPlain(marker, p, p + 163 + marker.size() - 1);
    // The window of 163 bytes can reach past the end of the area, so a marker that starts beyond
    // it is dropped here.
    if (g == kNone || g > last) continue;
    Pos start = kNone, end = kNone;
    if (kind == Publication::kGeometry) {
      const Pos mark = bytes.findPlain(w.bang, g + marker.size(), last);
      if (mark == kNone) continue;
      // With the "!" at 200 the name starts at 205. If the next 80 is at 212, bytes 205 to 211 are
      // the name.
      start = mark + 5;
      end = bytes.findPlain(w.b80, start, last);
    } else {
      // For parameters the name is looked up backwards from the tag. The marker found further on
      // only confirms the kind, and neither this search nor the one for the closing 80 is held to
      // the shapes area.
      const Pos k = bytes.findLastPlain(w.lengthMarker, p);
      if (k == kNone) continue;
      start = k + 3;
      end = bytes.findPlain(w.b80, start);
    }
    if (end == kNone) continue;
    names.add(bytes.cut(start, end - 1));
  }
}

}  // namespace

// Part links come first, then the assembly's context links, then its import links without and with
// publication. The lists are joined as they are, with no comparison between them.
RQ3CAAToolsLinkVector RQ3CAAToolsLinks::getAllLinks(RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath,
                                                    CATUnicodeString directory) {
  RQ3CAAToolsLinkVector links = getMMLLinks(data, documentPath, directory);
  append(links, getMMLAssyLinks(data, documentPath, directory));
  return links;
}

RQ3CAAToolsLinkVector RQ3CAAToolsLinks::getMMLAssyLinks(RQ3CAAToolsString* data,
                                                        RQ3CAAToolsString* documentPath,
                                                        CATUnicodeString directory) {
  RQ3CAAToolsLinkVector links = getContextLinks(data, documentPath, directory);
  append(links, getImportLinks(data, documentPath, directory));
  return links;
}

RQ3CAAToolsLinkVector RQ3CAAToolsLinks::getImportLinks(RQ3CAAToolsString* data,
                                                       RQ3CAAToolsString* documentPath,
                                                       CATUnicodeString directory) {
  RQ3CAAToolsLinkVector links = getImportLinksWithoutPub(data, documentPath, directory);
  append(links, getImportLinksWithPub(data));
  return links;
}

// Takes the product records of the property block and lists a file once, however many records name
// it. The comparison is made on the resolved path, so differently stored names that resolve to one
// path give one link.
RQ3CAAToolsLinkVector RQ3CAAToolsLinks::getContextLinks(RQ3CAAToolsString* data,
                                                        RQ3CAAToolsString* documentPath,
                                                        CATUnicodeString directory) {
  RQ3CAAToolsLinkVector links;
  if (!data) return links;
  const Words w;
  const Bytes bytes(*data);
  Block block;
  if (!blockBounds(bytes, w, block)) return links;
  LinkResolver resolver(data, documentPath, directory);
  ListedTexts listed;
  catiaRecords(bytes, w, block, w.catProduct, w.productEnd, 108, 43, [&](Pos c, Pos y) {
    // The end is the last byte of ".CATProduct" in three-byte text: 11 characters take 33 bytes, y
    // to y + 32. The name starts 36 characters after CATIA, three more than for a part, as
    // CATProduct is three letters longer than CATPart.
    const CATUnicodeString file = toText(resolver.resolve(bytes.cut(c + 108, y + 32, 2)));
    if (listed.first(file)) links.add(RQ3CAAToolsLink(file, _CteMML_ASSY_CONTEXT, CATUnicodeString(), 0));
  });
  return links;
}

// A part record becomes a link only if its key also occurs between the input proxy word and the
// catalog word. Unlike the context links these are not reduced to one per file, so two matching
// records of one file give two links.
RQ3CAAToolsLinkVector RQ3CAAToolsLinks::getImportLinksWithoutPub(RQ3CAAToolsString* data,
                                                                 RQ3CAAToolsString* documentPath,
                                                                 CATUnicodeString directory) {
  RQ3CAAToolsLinkVector links;
  if (!data) return links;
  const Words w;
  const Bytes bytes(*data);
  Block block;
  const Area proxy = area(bytes, w.inputProxy, w.catalog);
  if (!blockBounds(bytes, w, block) || !proxy.found()) return links;
  // The records first, then their keys looked for in the proxy area all at once.
  struct Record {
    Pos c, y;
  };
  std::vector<Record> records;
  std::vector<RQ3CAAToolsString> keys;
  catiaRecords(bytes, w, block, w.catPart, w.partEnd, 99, 34, [&](Pos c, Pos y) {
    records.push_back({c, y});
    // The key is the four characters that start nine before CATIA. In three-byte text that is c -
    // 27 to c - 16, twelve bytes of which four are kept. The proxy area holds the key as plain
    // bytes, so it has to be cut this way to match.
    keys.push_back(bytes.cut(c - 27, c - 16, 2));
  });
  // An empty proxy area has its last byte before its first, and the index's answers are then not
  // consulted.
  const bool searchable = proxy.begin <= proxy.last();
  const PatternIndex inProxy(bytes, proxy.begin, proxy.last(), keys);
  LinkResolver resolver(data, documentPath, directory);
  for (size_t i = 0; i < records.size(); ++i) {
    if (!searchable || !inProxy.occurs(keys[i])) continue;
    // y + 23 is the last byte of ".CATPart", eight characters of three bytes. Paths are resolved
    // only for records whose key was found.
    links.add(RQ3CAAToolsLink(toText(resolver.resolve(bytes.cut(records[i].c + 99, records[i].y + 23, 2))),
                              _CteMML_ASSY_IMPORT_NOT_PUB, CATUnicodeString(), 0));
  }
  return links;
}

// These links carry a reference and an empty file name, because the area read here is searched for
// references alone. That is why no document path or directory is needed.
RQ3CAAToolsLinkVector RQ3CAAToolsLinks::getImportLinksWithPub(RQ3CAAToolsString* data) {
  RQ3CAAToolsLinkVector links;
  if (!data) return links;
  const Words w;
  const Bytes bytes(*data);
  const Area references = area(bytes, w.cntrName, w.catalog);
  if (!references.found()) return links;
  const Pos last = references.last();
  ListedTexts known;
  for (Pos marker = bytes.findPlain(w.importMarker, references.begin, last); marker != kNone;
       marker = bytes.findPlain(w.importMarker, marker + 4, last)) {
    // Several markers can lead to the same "..!" when none stands between them. The reference is
    // then read again for each marker, and the test on known texts keeps it to one link.
    const Pos r = bytes.findPlain(w.referenceStart, marker, last);
    if (r == kNone) continue;
    const Pos fe = bytes.findPlain(w.fe, r, last);
    // The reference keeps its leading "..!" and ends before the next FE, or with the last byte of
    // the area if no FE follows.
    const CATUnicodeString reference = toText(fromUTF8(bytes.cut(r, fe == kNone ? last : fe - 1)));
    if (known.first(reference))
      links.add(RQ3CAAToolsLink(CATUnicodeString(), _CteMML_ASSY_REF, reference, 0));
  }
  return links;
}

// Two layouts are read in turn, the generic-locate records and then the older records through
// CATIA. In both, the links are collected first and then completed from the linked files. A file
// can match both layouts, so an older link is added only if the result does not contain it yet.
RQ3CAAToolsLinkVector RQ3CAAToolsLinks::getMMLLinks(RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath,
                                                    CATUnicodeString directory) {
  RQ3CAAToolsLinkVector links;
  if (!data) return links;
  getLinkedDocForMMLLinks(data, links);
  if (links.size() > 0) {
    RQ3CAAToolsStringVector publications, tags, geometryTags;
    getPublicationAndTagForMMLLinks(data, publications, tags);
    // Tags of inputs without a publication are gathered only if some publication input gave an
    // entry. Otherwise both lists are empty and the update finds no references.
    if (publications.size() > 0) getTagWithoutPubForMMLLinks(data, geometryTags);
    updateLinkedDocForMMLLinks(data, documentPath, directory, publications, tags, geometryTags, links);
  }

  RQ3CAAToolsLinkVector older;
  RQ3CAAToolsVector<int> counts;
  CATIAV5R11R12_getLinkedDocForMMLLinks(data, older, counts);
  if (older.size() > 0) {
    RQ3CAAToolsStringVector tags;
    CATIAV5R11R12_getTagForMMLLinks(data, tags);
    if (tags.size() > 0) {
      // Every tag equal to one of the input sections' is left out.
      RQ3CAAToolsStringVector r13Tags;
      CATIAV5R11R12_getTagR13ForMMLLinks(data, r13Tags);
      std::unordered_set<std::string> r13;
      // keyOf turns the tag into a standard string so that it can be hashed, and the filter takes
      // one lookup per tag instead of a pass over the other list.
      for (int i = 0; i < r13Tags.size(); ++i) r13.insert(keyOf(r13Tags[i]));
      RQ3CAAToolsStringVector kept;
      for (int j = 0; j < tags.size(); ++j)
        if (r13.count(keyOf(tags[j])) == 0) kept.add(tags[j]);
      if (kept.size() != tags.size()) tags = kept;
    }
    // Has to run before the comparison below, so that the older links are compared with their
    // resolved path and reference, as the first list already is.
    CATIAV5R11R12_updateLinkedDocForMMLLinks(data, documentPath, directory, tags, counts, older);
    for (int i = 0; i < older.size(); ++i)
      if (!containsLink(links, older[i])) links.add(older[i]);
  }
  return links;
}

int RQ3CAAToolsLinks::getLinkedDocForMMLLinks(RQ3CAAToolsString* data, RQ3CAAToolsLinkVector& links) {
  if (!data) return 0;
  const Words w;
  RQ3CAAToolsString block;
  if (!cleanedPropertyBlock(Bytes(*data), block)) return 0;
  const Bytes t(block);
  // The first generic-locate record is the document itself.
  const Pos first = t.findPlain(w.genericLocate, 0);
  RecordWords next(t, w);
  // The step of 13 is the length of "GenericLocate". If there is no first record the loop does not
  // start.
  for (Pos c = first == kNone ? kNone : t.findPlain(w.genericLocate, first + 13); c != kNone;
       c = t.findPlain(w.genericLocate, c + 13)) {
    RQ3CAAToolsString name;
    // The shift of 8 is the difference in length between "GenericLocate" and "CATIA", 13 against
    // 5. The name then starts at c + 41.
    if (partRecord(t, w, next, c, 8, name))
      links.add(RQ3CAAToolsLink(toText(name), _CteMML, CATUnicodeString(), 0));
  }
  return 0;
}

// Fills two lists that belong together by index: publications[k] goes with tags[k]. The area
// begins right after the first publication prefix, so u stands at the start of a name on every
// round.
int RQ3CAAToolsLinks::getPublicationAndTagForMMLLinks(RQ3CAAToolsString* data,
                                                      RQ3CAAToolsStringVector& publications,
                                                      RQ3CAAToolsStringVector& tags) {
  if (!data) return 0;
  const Words w;
  const Bytes bytes(*data);
  const Area inputs = area(bytes, w.publicationInput, w.catalog);
  if (!inputs.found()) return 0;
  const Pos last = inputs.last();
  for (Pos u = inputs.begin; u != kNone && u <= last;) {
    // An input ends before the next input of whatever kind, so a tag of a geometry input is not
    // taken for this publication.
    const Pos next = bytes.findPlain(w.inputToDoc, u, last);
    const Pos end = next == kNone ? last : next - 1;
    const Pos name = bytes.findPlain(w.bang, u, end);
    Pos marker = name == kNone ? kNone : bytes.findPlain(w.inputTag, name + 1, end);
    if (marker != kNone) {
      publications.add(bytes.cut(u, name - 1));
      // The tag is the four bytes after the seven of the marker: with the marker at 100 it is 107
      // to 110.
      tags.add(bytes.cut(marker + 7, marker + 10));
      for (marker = bytes.findPlain(w.inputTag, marker + 7, end); marker != kNone;
           marker = bytes.findPlain(w.inputTag, marker + 7, end)) {
        // A further tag in the same input gets an empty publication, which keeps the two lists in
        // step. The update takes the empty entry as a request to look the name up in the linked
        // file by the tag.
        publications.add(RQ3CAAToolsString());
        tags.add(bytes.cut(marker + 7, marker + 10));
      }
    }
    const Pos following = bytes.findPlain(w.publicationInput, u, last);
    u = following == kNone ? kNone : following + w.publicationInput.size();
  }
  return 0;
}

// A section runs from one geometry prefix to the next, whatever other inputs stand between, and
// gives at most one tag, its first.
int RQ3CAAToolsLinks::getTagWithoutPubForMMLLinks(RQ3CAAToolsString* data, RQ3CAAToolsStringVector& tags) {
  if (!data) return 0;
  const Words w;
  const Bytes bytes(*data);
  const Area inputs = area(bytes, w.geometryInput, w.catalog);
  if (!inputs.found()) return 0;
  const Pos last = inputs.last();
  for (Pos u = inputs.begin; u != kNone && u <= last;) {
    const Pos next = bytes.findPlain(w.geometryInput, u, last);
    const Pos marker = bytes.findPlain(w.inputTag, u, next == kNone ? last : next - 1);
    if (marker != kNone) tags.add(bytes.cut(marker + 7, marker + 10));
    u = next == kNone ? kNone : next + w.geometryInput.size();
  }
  return 0;
}

int RQ3CAAToolsLinks::updateLinkedDocForMMLLinks(RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath,
                                                 CATUnicodeString directory,
                                                 RQ3CAAToolsStringVector publications,
                                                 RQ3CAAToolsStringVector tags,
                                                 RQ3CAAToolsStringVector geometryTags,
                                                 RQ3CAAToolsLinkVector& links) {
  const Words w;
  // The lists cover the whole document and are not split by link, so every linked file that is
  // read is tested against all of them. Its content decides what belongs to it. An empty name also
  // counts: with the names A, B and an empty one, the link becomes three, the last with a blank
  // reference.
  updateEachLinkedFile(data, documentPath, directory, links,
                       [&](int, RQ3CAAToolsString* linkedData, RQ3CAAToolsStringVector& names) {
                         const Bytes linked(*linkedData);
                         const Area shapes = area(linked, w.shapes, w.catalog);
                         const Area dimensions = area(linked, w.dimension, w.dassault);
                         if (shapes.found()) {
                           for (int k = 0; k < publications.size(); ++k) {
                             const RQ3CAAToolsString tag = k < tags.size() ? tags[k] : RQ3CAAToolsString();
                             const bool tagInDimensions = occursIn(linked, tag, dimensions);
                             if (publications[k].size() > 0) {
                               // The text of the publication alone is not enough. Its tag must
                               // also occur in the shapes or the dimension area of the same file.
                               if (occursIn(linked, publications[k], shapes) &&
                                   (occursIn(linked, tag, shapes) || tagInDimensions))
                                 names.add(publications[k]);
                               continue;
                             }
                             RQ3CAAToolsStringVector found;
                             // A geometry is tried first and parameters only if that gives
                             // nothing. Just the first name found is used, so one entry adds at
                             // most one reference.
                             CATIAV5R11R12_getCCPPublicationForMMLLinks(linkedData, single(tag), found);
                             if (found.size() == 0)
                               CATIAV5R11R12_getKWEPublicationForMMLLinks(linkedData, single(tag), found);
                             if (found.size() > 0)
                               names.add(found[0]);
                             else if (tagInDimensions)
                               names.add(RQ3CAAToolsString());
                           }
                         }
                         // Done whether or not the shapes area was found, so a file without
                         // publications can still be recognised by its geometry tags.
                         const Area mechanical = area(linked, w.mechanical, w.dassault);
                         for (int g = 0; g < geometryTags.size(); ++g)
                           if (occursIn(linked, geometryTags[g], mechanical)) names.add(RQ3CAAToolsString());
                       });
  return 0;
}

// Each link has its entry in counts at the same index: how often the record's key occurs in the
// mechanical-part area. The later update uses it as the least number of references for that file.
int RQ3CAAToolsLinks::CATIAV5R11R12_getLinkedDocForMMLLinks(RQ3CAAToolsString* data,
                                                            RQ3CAAToolsLinkVector& links,
                                                            RQ3CAAToolsVector<int>& counts) {
  if (!data) return 0;
  const Words w;
  const Bytes bytes(*data);
  const Area mechanical = area(bytes, w.mechanical, w.dassault);
  RQ3CAAToolsString block;
  if (!mechanical.found() || !cleanedPropertyBlock(bytes, block)) return 0;
  const Bytes t(block);
  // The records first, then their keys looked for in the mechanical-part area all at once.
  std::vector<RQ3CAAToolsString> names, keys;
  RecordWords next(t, w);
  for (Pos c = t.findPlain(w.catia, 0); c != kNone; c = t.findPlain(w.catia, c + 5)) {
    RQ3CAAToolsString name;
    // The shift is 0 because the distances in partRecord are counted from CATIA.
    if (!partRecord(t, w, next, c, 0, name)) continue;
    names.push_back(name);
    // The four bytes from c - 9 to c - 6, the same key that the three-byte scan cuts from c - 27
    // to c - 16.
    keys.push_back(t.cut(c - 9, c - 6));
  }
  const bool searchable = mechanical.begin <= mechanical.last();
  const PatternIndex inMechanical(bytes, mechanical.begin, mechanical.last(), keys);
  for (size_t i = 0; i < names.size(); ++i) {
    // A record whose key is not found enters neither list, which keeps links and counts aligned.
    if (!searchable || !inMechanical.occurs(keys[i])) continue;
    links.add(RQ3CAAToolsLink(toText(names[i]), _CteMML, CATUnicodeString(), 0));
    counts.add(inMechanical.count(keys[i]));
  }
  return 0;
}

int RQ3CAAToolsLinks::CATIAV5R11R12_getTagForMMLLinks(RQ3CAAToolsString* data,
                                                      RQ3CAAToolsStringVector& tags) {
  if (!data) return 0;
  const Words w;
  const Bytes bytes(*data);
  const Area mechanical = area(bytes, w.mechanical, w.dassault);
  if (!mechanical.found()) return 0;
  // Tags are the four bytes after the five of the marker. Repeated tags are kept, in the order
  // they stand.
  for (Pos at = bytes.findPlain(w.r12Tag, mechanical.begin, mechanical.last()); at != kNone;
       at = bytes.findPlain(w.r12Tag, at + w.r12Tag.size(), mechanical.last()))
    tags.add(bytes.cut(at + 5, at + 8));
  return 0;
}

// Gathers the tags of both input kinds in one list, as each call appends to it. The publications
// are needed only for the call and are dropped.
int RQ3CAAToolsLinks::CATIAV5R11R12_getTagR13ForMMLLinks(RQ3CAAToolsString* data,
                                                         RQ3CAAToolsStringVector& tags) {
  RQ3CAAToolsStringVector publications;
  getPublicationAndTagForMMLLinks(data, publications, tags);
  getTagWithoutPubForMMLLinks(data, tags);
  return 0;
}

int RQ3CAAToolsLinks::CATIAV5R11R12_updateLinkedDocForMMLLinks(
    RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath, CATUnicodeString directory,
    RQ3CAAToolsStringVector tags, RQ3CAAToolsVector<int> counts, RQ3CAAToolsLinkVector& links) {
  updateEachLinkedFile(data, documentPath, directory, links,
                       [&](int i, RQ3CAAToolsString* linkedData, RQ3CAAToolsStringVector& names) {
                         // Both calls append to the same list, so the geometry names come before
                         // the parameter names, and the first of them becomes the reference of the
                         // link itself.
                         CATIAV5R11R12_getCCPPublicationForMMLLinks(linkedData, tags, names);
                         CATIAV5R11R12_getKWEPublicationForMMLLinks(linkedData, tags, names);
                         const int count = i < counts.size() ? counts[i] : 0;
                         // Uses of the file that no publication accounts for become blank
                         // references. With a count of 3 and one name found, two are added and the
                         // file ends up with three links. The difference is taken once, before the
                         // list grows. More names than the count are left as they are.
                         for (int extra = count - names.size(); extra > 0; --extra)
                           names.add(RQ3CAAToolsString());
                       });
  return 0;
}

int RQ3CAAToolsLinks::CATIAV5R11R12_getCCPPublicationForMMLLinks(RQ3CAAToolsString* linkedData,
                                                                 RQ3CAAToolsStringVector tags,
                                                                 RQ3CAAToolsStringVector& names) {
  publicationsOfTags(linkedData, tags, Publication::kGeometry, names);
  return 0;
}

int RQ3CAAToolsLinks::CATIAV5R11R12_getKWEPublicationForMMLLinks(RQ3CAAToolsString* linkedData,
                                                                 RQ3CAAToolsStringVector tags,
                                                                 RQ3CAAToolsStringVector& names) {
  publicationsOfTags(linkedData, tags, Publication::kParameters, names);
  return 0;
}

// Collects the five-byte keys in the section that follows the first occurrence of the given key.
// The result is empty if there is no data, the key is empty or it does not occur.
RQ3CAAToolsStringVector RQ3CAAToolsLinks::findKey(RQ3CAAToolsString* data, const RQ3CAAToolsString& key) {
  RQ3CAAToolsStringVector keys;
  if (!data || key.size() == 0) return keys;
  const Words w;
  const Bytes bytes(*data);
  const Pos s = bytes.findPlain(key, 0);
  if (s == kNone) return keys;
  const Pos from = s + key.size();
  Pos e = bytes.findPlain(w.sectionEnd, from);
  // The catalog word is the second choice for the end of the section, and after it the end of the
  // data.
  if (e == kNone) e = bytes.findPlain(w.catalog, from);
  const RQ3CAAToolsString section = bytes.cut(from, e == kNone ? bytes.size() - 1 : e - 1);
  const Bytes in(section);
  // Two passes, so all keys after D3 B5 come before those after two zero bytes, whatever their
  // order in the section.
  for (const RQ3CAAToolsString* prefix : {&w.keyPrefix, &w.zeros}) {
    for (Pos q = in.findPlain(*prefix, 0); q != kNone; q = in.findPlain(*prefix, q + 2)) {
      // The first FE from the prefix on must be exactly 7 bytes further: two of prefix, five of
      // key. With the prefix at 10 the key is 12 to 16 and FE stands at 17. An earlier FE rejects
      // the place, so a key cannot contain that byte.
      if (in.findPlain(w.fe, q) == q + 7) keys.add(in.cut(q + 2, q + 6));
    }
  }
  return keys;
}

// Returns 1 as soon as one key is found between ShapeConnector and Inputs but outside the stretch
// from "_CntrName" through the catalog word. Just the first occurrence of a key is judged.
int RQ3CAAToolsLinks::isKeyInFile(const RQ3CAAToolsString& data, RQ3CAAToolsStringVector& keys) {
  const Words w;
  const Bytes bytes(data);
  const Pos s = bytes.findPlain(w.shapeConnector, 0);
  const Pos i = s == kNone ? kNone : bytes.findPlain(w.inputs, s + 1);
  if (s == kNone || i == kNone || s >= i) return 0;
  const RQ3CAAToolsString section = bytes.cut(s + w.shapeConnector.size(), i - 1);
  const Bytes in(section);
  // Without "_CntrName" n becomes the size of the section, so every occurrence lies before it and
  // counts.
  Pos n = in.findPlain(w.cntrName, 0);
  if (n == kNone) n = in.size();
  const Pos m = in.findPlain(w.catalog, n);
  // 17 is the length of "CATCatalogManager", which makes upper the first byte after it. With n at
  // 40 and the word at 100, upper is 117: a key at 30 or 117 counts, one at 60 does not.
  const Pos upper = (m == kNone ? -1 : m) + 17;
  for (int k = 0; k < keys.size(); ++k) {
    const Pos first = in.findPlain(keys[k], 0);
    if (first != kNone && (first < n || first >= upper)) return 1;
  }
  return 0;
}
