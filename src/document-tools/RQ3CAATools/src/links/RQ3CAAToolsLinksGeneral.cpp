// The steps of the general scan: property records, external references, the
// sorting of the parts located by CATIA, link tags, inputs, and the matching
// of the tags and inputs in each linked part.
//
// Inside the property block words are stored with three bytes per character
// (the character's byte first) and searched with stride 2; every count there
// is read in the byte order that the block's first count shows.
#include <vector>

#include "RQ3CAAConstants.h"
#include "RQ3CAAToolsLinks.h"
#include "RQ3CAAToolsLinksScan.h"

using namespace rq3links;

namespace {

// The number of bytes skipped after each character's byte. A word of n characters therefore covers
// 3n bytes: File at q ends before q + 12.
const unsigned int kThreeByte = 2;

// Region positions of one part: -1 where a marker is missing.
struct Regions {
  Pos start = kNone;
  Pos end = kNone;
  bool found() const { return start != kNone && end != kNone; }
};

// The regions of the general scan between the application container and the property block.
Regions multiModelRegion(const Bytes& bytes, int release, Pos a, Pos p, Pos m) {
  const Patterns& k = patterns();
  Regions region;
  if (release < 17) {
    region.start = m + 24;
    region.end = bytes.find(k.dassault, m + 24, p);
    return region;
  }
  const Pos shapes = bytes.find(k.shapes, a + k.appliCont.size(), p);
  if (release < 19) {
    const Pos catalog = bytes.find(k.catalogManager, shapes, p);
    // A missing mark must stay kNone: adding the size to it would give a position that looks valid
    // and would pass found().
    region.start = catalog == kNone ? kNone : catalog + k.catalogManager.size();
  } else {
    region.start = shapes;
  }
  region.end = m;
  return region;
}

// Gives the stretch where a tag marks an unpublished import: from behind the input proxy to the
// catalog manager before release 17, later from behind the application container to the shapes
// mark. Without the proxy both ends stay missing, and the caller then reports no such imports.
Regions importRegion(const Bytes& bytes, int release, Pos a, Pos p) {
  const Patterns& k = patterns();
  Regions region;
  if (release < 17) {
    const Pos proxy = bytes.find(k.inputProxy, a, p);
    if (proxy == kNone) return region;
    region.start = proxy + k.inputProxy.size();
    region.end = bytes.find(k.catalogManager, region.start, p);
  } else {
    region.start = a + k.appliCont.size();
    region.end = bytes.find(k.shapes, region.start, p);
  }
  return region;
}

// The length of a name or reference that stands at t, as the file gives it: a
// 4-byte count at t - 4 when the byte at t - 5 is 0, else the byte at t - 1.
int64_t storedLength(const Bytes& bytes, Pos t, int countAdjust, int byteAdjust) {
  // The adjustments let one reader serve callers that want the length itself or the distance to
  // the last byte. The single byte holds one more than the 4-byte count, so its adjustment is one
  // lower: a count of 12 with -1 and a byte of 13 with -2 both give 11.
  if (bytes.byte(t - 5) == 0)
    return static_cast<int64_t>(bytes.getInt(t - 4, 4, bytes.isLittleEndian(t - 4))) + countAdjust;
  return static_cast<int64_t>(bytes.byte(t - 1)) + byteAdjust;
}

bool hasTwoZeros(const RQ3CAAToolsString& tag) {
  // Written as i + 1 < size because size is unsigned: size - 1 would wrap around for an empty tag.
  for (unsigned int i = 0; i + 1 < tag.size(); ++i)
    if (tag[i] == 0 && tag[i + 1] == 0) return true;
  return false;
}

}  // namespace

// Walks the records of the property block and sorts their file names by the words standing at
// fixed distances. A record at e holds a length L and then L characters from e + 6, three bytes
// each. catiaParts and partTags are filled as pairs, and later steps rely on the same index in
// both. Names are resolved against the stored path, the scanned file's path and the directory.
int RQ3CAAToolsLinks::getLinkedDocName(RQ3CAAToolsString* data, int blockPosition,
                                       RQ3CAAToolsString* documentPath, CATUnicodeString directory,
                                       RQ3CAAToolsStringVector& genericLocateParts,
                                       RQ3CAAToolsStringVector& contextProducts,
                                       RQ3CAAToolsStringVector& catiaParts,
                                       RQ3CAAToolsStringVector& partTags) {
  if (!data || blockPosition < 0) return 0;
  RQ3CAAToolsString noPath;
  if (!documentPath) documentPath = &noPath;
  const Patterns& k = patterns();
  const Bytes bytes(*data);
  const Pos P = blockPosition;
  const Pos pair = bytes.find(k.pair3B01, P + 19);
  if (pair == kNone) return 0;
  // The count n stands in the four bytes before the mark. Its byte order is worked out here once
  // and used for each later count of the block.
  const Pos p = pair - 4;
  const bool little = bytes.isLittleEndian(p);
  const Pos n = bytes.getInt(p, 4, little);

  // The document's own path as the block stores it.
  RQ3CAAToolsString storedPath;
  const Pos q = n > 0 ? bytes.find(k.file, p + 6, p + 6 + 3 * n, kThreeByte) : kNone;
  if (q != kNone) {
    // Steps over the four letters of File, one length character and the type that follows. For a
    // type of 7 characters r is q + 36, where the length of the path stands; the path itself
    // begins two characters later, at r + 6.
    const Pos r = q + 3 * (5 + static_cast<Pos>(bytes.byte(q + 12)));
    const Pos m = bytes.byte(r);
    if (m > 0) storedPath = fromUTF8(bytes.cut(r + 6, r + 6 + 3 * m - 1, kThreeByte));
  }

  const int32_t count = bytes.getInt(P + 31, 4, little);
  Pos e = p + 3 * (n > 0 ? n : 0) + 45;
  LinkResolver resolver(storedPath, documentPath, directory);
  // The count comes from the file and may be larger than the block, so the position is checked
  // against the end of the data as well.
  for (int32_t i = 0; i < count && e < bytes.size(); ++i) {
    const Pos L = bytes.getInt(e, 4, little);
    // A negative length cannot be a record: it would walk backwards.
    if (L < 0) break;
    const bool names = bytes.getInt(e + 3 * L + 16, 4, little) != 0;
    // The name runs to the end of the record's text: L characters from e + 6 end at e + 3L + 5.
    auto resolvedName = [&](Pos from) {
      return resolver.resolve(fromUTF8(bytes.cut(from, e + 3 * L + 5, kThreeByte)));
    };
    // The distances follow from three bytes per character. CATPart at e + 123 takes 21 bytes, and
    // two more characters stand before the name, which gives e + 150.
    if (bytes.standsAt(k.genericLocate, e + 27, kThreeByte)) {
      if (bytes.standsAt(k.file, e + 108, kThreeByte) && bytes.standsAt(k.catPart, e + 123, kThreeByte) &&
          names)
        genericLocateParts.add(resolvedName(e + 150));
    } else if (bytes.standsAt(k.catia, e + 75, kThreeByte) && bytes.standsAt(k.file, e + 132, kThreeByte)) {
      if (bytes.standsAt(k.catProduct, e + 147, kThreeByte) && names) {
        // CATProduct takes 30 bytes, so its name starts at 147 + 30 + 6 = 183; for CATPart below
        // it is 147 + 21 + 6 = 174.
        contextProducts.add(resolvedName(e + 183));
      } else if (bytes.standsAt(k.catPart, e + 147, kThreeByte) && names) {
        catiaParts.add(resolvedName(e + 174));
        // The tag is the 8 characters from e + 36 to e + 59. It is added right after its part so
        // that both vectors stay in step.
        partTags.add(bytes.cut(e + 36, e + 59, kThreeByte));
      }
    }
    // With L = 60 the next record starts 225 bytes on. Even an empty record moves e by 45, so the
    // walk cannot stand still.
    e += 45 + 3 * L;
  }
  return 0;
}

// Collects the references between the container name and the catalog manager, or the dassault mark
// when there is no catalog manager. The start pattern belongs to the reference, so the text is cut
// from the match itself and not from behind it.
int RQ3CAAToolsLinks::getExternalReference(RQ3CAAToolsString* data, int release, int from, int to,
                                           RQ3CAAToolsStringVector& references) {
  if (!data || from < 0) return 0;
  const Patterns& k = patterns();
  const Bytes bytes(*data);
  const Pos c = bytes.find(k.cntrName, from, to);
  if (c == kNone) return 0;
  const Pos s = c + k.cntrName.size();
  Pos z = bytes.find(k.catalogManager, s, to);
  if (z == kNone) z = bytes.find(k.dassault, s, to);
  if (z == kNone) return 0;
  OnceList found(references);
  for (Pos q = bytes.find(k.referenceStart, s, z); q != kNone;) {
    const int64_t length = storedLength(bytes, q, -1, -2);
    // The next search starts at q + length. A length below 1 would find the same place again, and
    // one that reaches z would read past the region, so both end the list.
    if (length < 1 || q + length >= z) break;
    found.add(fromUTF8(bytes.cut(q, q + length)));
    q = bytes.find(k.referenceStart, q + length, z);
  }
  return 0;
}

// Decides for each part located by CATIA what its tag makes of it: found in the multi-model region
// it goes to tagFoundParts, found only in the import region to unpublishedImports, found in
// neither it is dropped. Without the multi-model region nothing is sorted.
int RQ3CAAToolsLinks::sortImportUnpublished_and_MMLR12(RQ3CAAToolsString* data, int release, int from, int to,
                                                       RQ3CAAToolsStringVector& catiaParts,
                                                       RQ3CAAToolsStringVector& partTags,
                                                       RQ3CAAToolsStringVector& unpublishedImports,
                                                       RQ3CAAToolsStringVector& tagFoundParts) {
  if (!data || from < 0) return 0;
  const Patterns& k = patterns();
  const Bytes bytes(*data);
  Pos m = bytes.find(k.mechanicalPart, from, to);
  if (m == kNone) m = bytes.find(k.dassault, from, to);
  if (m == kNone) return 0;
  const Regions multiModel = multiModelRegion(bytes, release, from, to, m);
  if (!multiModel.found()) return 0;
  const Regions imports = importRegion(bytes, release, from, to);
  std::vector<RQ3CAAToolsString> tags;
  // Tag i belongs to part i. Stopping at the shorter vector keeps the index valid for both.
  for (int i = 0; i < partTags.size() && i < catiaParts.size(); ++i) tags.push_back(partTags[i]);
  // Every tag is looked for in both regions: one pass over each instead of one search per tag.
  const PatternIndex inMultiModel(bytes, multiModel.start, multiModel.end, tags);
  const PatternIndex inImports(bytes, imports.found() ? imports.start : kNone, imports.end, tags);
  OnceList tagFound(tagFoundParts), unpublished(unpublishedImports);
  for (size_t i = 0; i < tags.size(); ++i) {
    const RQ3CAAToolsString& part = catiaParts[static_cast<int>(i)];
    // The multi-model region is asked first and wins when the tag stands in both regions.
    if (inMultiModel.occurs(tags[i]))
      tagFound.add(part);
    else if (imports.found() && inImports.occurs(tags[i]))
      unpublished.add(part);
  }
  return 0;
}

// Collects the 4-byte tags behind the marker of the release. Before 17 they are looked for between
// the mechanical part and the dassault mark, later between the last cnextInfos mark before the
// mechanical part and the mechanical part itself.
int RQ3CAAToolsLinks::getMMLTag(RQ3CAAToolsString* data, int release, int from, int to,
                                RQ3CAAToolsStringVector& tags) {
  if (!data || from < 0) return 0;
  const Patterns& k = patterns();
  const Bytes bytes(*data);
  const Pos mechanical = bytes.find(k.mechanicalPart, from, to);
  if (mechanical == kNone) return 0;
  Regions region;
  const Pattern* marker;
  if (release < 17) {
    region.start = mechanical;
    region.end = bytes.find(k.dassault, mechanical, to);
    marker = &k.tagBefore17;
  } else {
    region.start = bytes.findLast(k.cnextInfos, mechanical - 1, from);
    region.end = mechanical;
    marker = release < 19 ? &k.tag17 : &k.tag19;
  }
  if (!region.found()) return 0;
  OnceList found(tags);
  for (Pos at = bytes.find(*marker, region.start, region.end); at != kNone;) {
    const Pos tagStart = at + marker->size();
    RQ3CAAToolsString tag = bytes.cut(tagStart, tagStart + 3);
    // Only a tag with two neighbouring zero bytes is kept; other bytes behind a marker are passed
    // over and the search goes on.
    if (hasTwoZeros(tag)) found.add(tag);
    at = bytes.find(*marker, tagStart + 3, region.end);
  }
  return 0;
}

// Merges two kinds of inputs in the order in which they stand in the file. A geometry input has no
// name and adds an empty text, so that each input keeps its place: publication A, a geometry and
// publication B give A, an empty text and B. matchFrom17 needs this order when it pairs inputs
// with tags by index.
int RQ3CAAToolsLinks::getMmlPublication(RQ3CAAToolsString* data, int release, int from, int to,
                                        RQ3CAAToolsStringVector& inputs) {
  if (!data || from < 0 || to < 0) return 0;
  const Patterns& k = patterns();
  const Bytes bytes(*data);
  const Pos s = bytes.find(k.inputToDoc, from, to);
  if (s == kNone) return 0;
  Pos publication = bytes.find(k.publicationInput, s, to);
  Pos geometry = bytes.find(k.geometryInput, s, to);
  while (publication != kNone || geometry != kNone) {
    if (geometry != kNone && (publication == kNone || geometry < publication)) {
      inputs.add(RQ3CAAToolsString());
      geometry = bytes.find(k.geometryInput, geometry + k.geometryInput.size(), to);
      continue;
    }
    const Pos name = publication + k.publicationInput.size();
    const Pos end = bytes.find(k.bang, name, to);
    // A publication name without its end mark ends the list: the rest cannot be read.
    if (end == kNone) break;
    inputs.add(bytes.cut(name, end - 1));
    // The search goes on from the last byte of the name, but not from before its start, which end
    // - 1 would be for an empty name.
    publication = bytes.find(k.publicationInput, end - 1 > name ? end - 1 : name, to);
  }
  return 0;
}

namespace {

// The matching of the tags in one linked part of a release below 17.
void matchBefore17(const Bytes& linked, const RQ3CAAToolsString& file, RQ3CAAToolsStringVector& tags,
                   std::vector<bool>& matched, bool& fileMatched, RQ3CAAToolsLinkVector& links) {
  const Patterns& k = patterns();
  const Pos m = linked.find(k.mechanicalPart, 0);
  const Pos s = m == kNone ? linked.find(k.shapes, 0) : linked.find(k.shapes, 0, m - 1);
  const Pos c = s == kNone ? kNone : linked.find(k.catalogManager, s + 7, m);
  const Pos f =
      m == kNone ? linked.find(k.externalSpecification, 0) : linked.find(k.externalSpecification, 0, m - 1);
  const Pos d = m == kNone ? kNone : linked.find(k.dassault, m + 24);
  for (int j = 0; j < tags.size(); ++j) {
    if (matched[j]) continue;
    bool found = false;
    RQ3CAAToolsString name;
    const Pos t = s == kNone ? kNone : linked.findPlain(tags[j], s + 7, c);
    if (t != kNone) {
      found = true;
      const Pos t2 = t + tags[j].size();
      Pos key = kNone;
      // The marker within 164 bytes behind the tag tells where the name is: after a geometry
      // marker it follows, with a parameters marker it stands before the tag. With neither, the
      // link is made with an empty reference.
      const Pos geometry = linked.find(k.shapeGeometry, t2, t2 + 164);
      if (geometry != kNone) {
        key = linked.find(k.lengthMarker, geometry + k.shapeGeometry.size(), c);
      } else if (linked.find(k.shapeParameters, t2, t2 + 164) != kNone) {
        key = linked.findLast(k.lengthMarker, t, 0);
      }
      if (key != kNone) {
        // The length byte counts one more than the name has. With b = 6 the bytes key + 3 to key +
        // 7 are cut, which are five characters.
        const Pos b = linked.byte(key + 2);
        name = fromUTF8(linked.cut(key + 3, key + b + 1));
      }
    } else if (f != kNone && linked.findPlain(tags[j], f, d) != kNone) {
      found = true;
    }
    if (!found) continue;
    RQ3CAAToolsLink link(toText(file), _CteMML, toText(name), 1);
    // Two tags can lead to the same link. It is listed once, but both tags count as matched.
    if (!containsLink(links, link)) links.add(link);
    matched[j] = true;
    fileMatched = true;
  }
}

// The index of the shape key that an input at t belongs to, from the shape
// markers around it.
int shapeKeyIndex(const Bytes& linked, Pos s, Pos c, Pos t) {
  const Patterns& k = patterns();
  const Pos gB = linked.findLast(k.shapeGeometry, t, s);
  const Pos pB = linked.findLast(k.shapeParameters, t, s);
  const Pos gA = linked.find(k.shapeGeometry, t, c);
  const Pos pA = linked.find(k.shapeParameters, t, c);
  int index = 0;
  if (gB == kNone && pB == kNone) {
    index = 0;
  } else if (gA == kNone && pA == kNone) {
    index = -1;
  } else if (gB != kNone && (pB == kNone || pB < gB)) {
    const bool geometryAfter = gA != kNone && (pA == kNone || pA > gA);
    if (geometryAfter)
      index = -1;
    else
      index = t == gB + 28 ? -1 : 0;
  }
  // One more for every shape marker between s and t, walking back from the later one.
  Pos g = gB, p = pB;
  while (g != kNone || p != kNone) {
    ++index;
    // The later of the two markers is counted and replaced by the one before it of its kind, until
    // both kinds are used up. The test against s stops the walk at the start of the region.
    if (g != kNone && (p == kNone || g > p))
      g = g - 1 < s ? kNone : linked.findLast(k.shapeGeometry, g - 1, s);
    else
      p = p - 1 < s ? kNone : linked.findLast(k.shapeParameters, p - 1, s);
  }
  return index;
}

// The matching of the tags in one linked part of release 17 or later.
void matchFrom17(const Bytes& linked, int release, const RQ3CAAToolsString& file,
                 RQ3CAAToolsStringVector& tags, RQ3CAAToolsStringVector& inputs, std::vector<bool>& matched,
                 bool& fileMatched, RQ3CAAToolsLinkVector& links) {
  const Patterns& k = patterns();
  const Pos a = linked.find(k.appliCont, 0);
  const Pos s = linked.find(k.shapes, a);
  const Pos c = linked.find(k.catalogManager, s);
  const Pos m = linked.find(k.mechanicalPart, s);
  auto mark = [&](int j, const RQ3CAAToolsString& reference) {
    links.add(RQ3CAAToolsLink(toText(file), _CteMML, toText(fromUTF8(reference)), 1));
    matched[j] = true;
    fileMatched = true;
  };

  if (tags.size() == inputs.size()) {
    for (int j = 0; j < tags.size(); ++j)
      if (!matched[j] &&
          (linked.findPlain(tags[j], a, s) != kNone || linked.findPlain(tags[j], s, m) != kNone))
        mark(j, inputs[j]);
    return;
  }

  const Pattern& shortKey = release < 19 ? k.shortKey17 : k.shortKey19;
  const Pattern& longKey = release < 19 ? k.longKey17 : k.longKey19;
  RQ3CAAToolsStringVector keys;
  Pos nextShort = linked.find(shortKey, a, s), nextLong = linked.find(longKey, a, s);
  // Merges the short and long markers in file order, because shapeKeyIndex counts shapes in that
  // order and its result is used as an index into keys.
  while (nextShort != kNone || nextLong != kNone) {
    const bool shortFirst = nextShort != kNone && (nextLong == kNone || nextShort < nextLong);
    const Pattern& marker = shortFirst ? shortKey : longKey;
    // Refers to the position of whichever marker was taken, so only that one moves on and the
    // other waits for its turn.
    Pos& at = shortFirst ? nextShort : nextLong;
    const Pos keyStart = at + marker.size();
    keys.add(linked.cut(keyStart, keyStart + 3));
    at = linked.find(marker, keyStart + 3, s);
  }

  for (int input = 0; input < inputs.size(); ++input) {
    const RQ3CAAToolsString& name = inputs[input];
    // Geometry inputs were stored as empty texts and have no name to look for.
    if (name.size() == 0) continue;
    const Pos t = linked.findPlain(name, s, c);
    // The stored length must be that of the name; otherwise the match is only a piece of a longer
    // text.
    if (t == kNone || storedLength(linked, t, 0, -1) != static_cast<int64_t>(name.size())) continue;
    const int index = shapeKeyIndex(linked, s, c, t);
    if (index < 0 || index >= keys.size()) continue;
    for (int j = 0; j < tags.size(); ++j) {
      if (!(tags[j] == keys[index])) continue;
      if (!matched[j]) mark(j, name);
      break;
    }
  }
  for (int j = 0; j < tags.size(); ++j) {
    if (matched[j] || linked.findPlain(tags[j], s, m) == kNone) continue;
    RQ3CAAToolsLink link(toText(file), _CteMML, CATUnicodeString(), 1);
    if (!containsLink(links, link)) links.add(link);
    matched[j] = true;
    fileMatched = true;
  }
}

}  // namespace

// Reads each linked part and lets the matching for that part's own release assign the tags and
// inputs. The files are taken in order and share matched, so a tag goes to the first file that
// contains it.
int RQ3CAAToolsLinks::updateMMLLink(RQ3CAAToolsStringVector& linkedFiles, RQ3CAAToolsStringVector& tags,
                                    RQ3CAAToolsStringVector& inputs, RQ3CAAToolsLinkVector& links) {
  std::vector<bool> matched(static_cast<size_t>(tags.size()), false);
  for (int i = 0; i < linkedFiles.size(); ++i) {
    const RQ3CAAToolsString& file = linkedFiles[i];
    RQ3CAAToolsString* data = nullptr;
    // A network or device path is not read: data stays null, and the file still gets a link
    // without the tag flag below. A local file that cannot be read gets no link.
    if (!isNetworkOrDevicePath(file)) {
      data = readLinkedFile(file);
      if (!data) continue;
    }
    bool fileMatched = false;
    if (data) {
      const Bytes linked(*data);
      const int release = releaseOf(*data);
      if (release < 17)
        matchBefore17(linked, file, tags, matched, fileMatched, links);
      else
        matchFrom17(linked, release, file, tags, inputs, matched, fileMatched, links);
    }
    if (!fileMatched) {
      // The flag 0 marks a linked file in which no open tag was found; getLinks turns it into an
      // incomplete result for the type MML.
      RQ3CAAToolsLink link(toText(file), _CteMML, CATUnicodeString(), 0);
      if (!containsLink(links, link)) links.add(link);
    }
    // linked was built on these bytes, so they are freed only after the matching is done.
    delete data;
  }
  return 0;
}
