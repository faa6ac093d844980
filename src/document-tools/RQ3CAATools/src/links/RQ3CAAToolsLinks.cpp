// The scanner's entry, the version block, the frame of the general scan and
// the drawing scan.
#include "RQ3CAAToolsLinks.h"

#include "RQ3CAAConstants.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsLinksScan.h"
#include "RQ3CAAToolsOperation.h"

using namespace rq3links;

const CATUnicodeString RQ3CAAToolsLinks::_CteCLASS_NAME("RQ3CAAToolsLinks::");

namespace {

// Serves both as the scan a caller asks for and as the type written into the links of that scan.
const CATUnicodeString kDrawingScan("MMLDrawing");
const CATUnicodeString kOnlyMultiModel("MML");
const CATUnicodeString kOnlyAssembly("MMLASSY");

}  // namespace

// Reads the file once and runs either the drawing scan or the general scan on its bytes. The
// results go into parallel lists, one entry per link, which are appended to and not emptied. The
// return value is 0 in each case: a file that cannot be read shows only as a count of 0, just like
// a file without links.
int RQ3CAAToolsLinks::searchLinks(CATUnicodeString path, CATUnicodeString linkType,
                                  CATUnicodeString directory, double& count,
                                  CATListValCATUnicodeString& fileNames, CATListValCATUnicodeString& types,
                                  CATListValCATUnicodeString& references,
                                  CATListValCATUnicodeString& reserved1,
                                  CATListValCATUnicodeString& reserved2,
                                  RQ3CAAToolsVector<unsigned char>& tagFound, unsigned char& incomplete) {
  EMHOperation trace(_CteCLASS_NAME, "searchLinks", EMHOperation::kNoResult);
  count = 0;
  incomplete = 0;
  RQ3CAAToolsCommon tools;
  RQ3CAAToolsString* data = tools.readBinaryFile(path);
  if (data) {
    RQ3CAAToolsString documentPath = toBytes(path);
    // The drawing scan does not touch incomplete, which therefore stays 0 there.
    RQ3CAAToolsLinkVector links = linkType == kDrawingScan
                                      ? getMMLDrawingLinks(data, &documentPath, directory)
                                      : getLinks(data, linkType, &documentPath, directory, incomplete);
    count = links.size();
    for (int i = 0; i < links.size(); ++i) {
      fileNames.Append(links[i].get_linkedFileName());
      types.Append(links[i].get_type());
      references.Append(links[i].get_reference());
      // The two reserved lists get an empty text per link so that they stay as long as the others.
      reserved1.Append(CATUnicodeString());
      reserved2.Append(CATUnicodeString());
      tagFound.add(links[i].get_link_tag_found());
    }
    delete data;
  }
  trace.end(0);
  return 0;
}

// Reads the three numbers that stand between their opening and closing marks after the summary
// information. The result is 1 when at least one pair of marks is missing; without data or without
// the block it is 0 and the numbers stay 0.
int RQ3CAAToolsLinks::getVersion(RQ3CAAToolsString* data, int& version, int& release, int& servicePack) {
  version = release = servicePack = 0;
  if (!data) return 0;
  const Patterns& k = patterns();
  const Bytes bytes(*data);
  const Pos start = bytes.find(k.summaryInformation, 0);
  if (start == kNone) return 0;
  int result = 0;
  // Holds references to the caller's three numbers, so the loop below writes straight into the
  // output arguments.
  struct Pair {
    const Pattern& open;
    const Pattern& close;
    int& number;
  } pairs[] = {{k.versionOpen, k.versionClose, version},
               {k.releaseOpen, k.releaseClose, release},
               {k.servicePackOpen, k.servicePackClose, servicePack}};
  for (Pair& pair : pairs) {
    const Pos open = bytes.find(pair.open, start);
    const Pos close = bytes.find(pair.close, start);
    if (open == kNone || close == kNone) {
      // A missing pair leaves its own number at 0 and does not keep the others from being read.
      result = 1;
      continue;
    }
    // cut includes both of its end positions, so the number ends at close - 1, the byte before the
    // closing mark.
    RQ3CAAToolsString number = bytes.cut(open + pair.open.size(), close - 1);
    pair.number = Bytes::leadingNumber(number);
  }
  return result;
}

// Runs in steps that feed each other. The property block gives the candidate file names, the
// region before it decides which parts located by CATIA are multi-model links or unpublished
// imports, and the linked parts are then read to match tags and inputs. The type MML keeps only
// multi-model links, MMLASSY only assembly links, and any other type keeps both.
RQ3CAAToolsLinkVector RQ3CAAToolsLinks::getLinks(RQ3CAAToolsString* data, CATUnicodeString linkType,
                                                 RQ3CAAToolsString* documentPath, CATUnicodeString directory,
                                                 unsigned char& incomplete) {
  incomplete = 0;
  RQ3CAAToolsLinkVector links;
  if (!data) return links;
  RQ3CAAToolsString noPath;
  if (!documentPath) documentPath = &noPath;
  const Patterns& k = patterns();
  const Bytes bytes(*data);
  const int release = releaseOf(*data);
  const Pos appliCont = bytes.find(k.appliCont, 0);
  const Pos block = bytes.find(k.documentProperty, 0);
  // A missing marker is passed on as a negative position; the steps test from for this and then
  // add nothing.
  const int from = static_cast<int>(appliCont);
  const int to = static_cast<int>(block);
  const bool multiModelOnly = linkType == kOnlyMultiModel;
  const bool assemblyOnly = linkType == kOnlyAssembly;

  RQ3CAAToolsStringVector genericLocateParts, contextProducts, catiaParts, partTags;
  if (block != kNone)
    getLinkedDocName(data, to, documentPath, directory, genericLocateParts, contextProducts, catiaParts,
                     partTags);

  if (!multiModelOnly) {
    for (int i = 0; i < contextProducts.size(); ++i)
      links.add(RQ3CAAToolsLink(toText(contextProducts[i]), _CteMML_ASSY_CONTEXT, CATUnicodeString(), 0));
    RQ3CAAToolsStringVector references;
    getExternalReference(data, release, from, to, references);
    for (int i = 0; i < references.size(); ++i)
      links.add(RQ3CAAToolsLink(CATUnicodeString(), _CteMML_ASSY_REF, toText(references[i]), 0));
  }

  RQ3CAAToolsStringVector unpublishedImports, tagFoundParts;
  // The sorting runs even when only multi-model links are wanted, because tagFoundParts feeds the
  // matching below; just the unpublished imports are held back.
  if (catiaParts.size() > 0 && partTags.size() > 0) {
    sortImportUnpublished_and_MMLR12(data, release, from, to, catiaParts, partTags, unpublishedImports,
                                     tagFoundParts);
    if (!multiModelOnly)
      for (int i = 0; i < unpublishedImports.size(); ++i)
        links.add(RQ3CAAToolsLink(toText(unpublishedImports[i]), _CteMML_ASSY_IMPORT_NOT_PUB,
                                  CATUnicodeString(), 0));
  }

  if (!assemblyOnly && genericLocateParts.size() + tagFoundParts.size() > 0) {
    // This is a reference, not a copy: the parts whose tag was found are added to
    // genericLocateParts itself, behind the ones already there.
    RQ3CAAToolsStringVector& linkedFiles = genericLocateParts;
    OnceList linked(linkedFiles);
    for (int i = 0; i < tagFoundParts.size(); ++i) linked.add(tagFoundParts[i]);
    RQ3CAAToolsStringVector tags, inputs;
    RQ3CAAToolsLinkVector multiModel;
    getMMLTag(data, release, from, to, tags);
    getMmlPublication(data, release, from, to, inputs);
    updateMMLLink(linkedFiles, tags, inputs, multiModel);
    if (multiModelOnly) {
      // Three inputs but only two links, for example, mean that an input could not be assigned. A
      // link without its tag flag also makes the result incomplete. Both are judged only for the
      // type MML.
      if (inputs.size() > multiModel.size()) incomplete = 1;
      for (int i = 0; i < multiModel.size(); ++i)
        if (!multiModel[i].get_link_tag_found()) incomplete = 1;
    }
    append(links, multiModel);
  }
  return links;
}

// Finds records by the distance between their words. From CATIA at c, DocId must start by c + 10,
// File by c + 19, and the document type exactly at c + 24. The file name follows the type after
// two more bytes, hence c + 33 for CATPart with its 7 letters and c + 36 for CATProduct with its
// 10.
RQ3CAAToolsLinkVector RQ3CAAToolsLinks::getMMLDrawingLinks(RQ3CAAToolsString* data,
                                                           RQ3CAAToolsString* documentPath,
                                                           CATUnicodeString directory) {
  RQ3CAAToolsLinkVector links;
  if (!data) return links;
  RQ3CAAToolsString noPath;
  if (!documentPath) documentPath = &noPath;
  RQ3CAAToolsString cleaned;
  if (!cleanedPropertyBlock(Bytes(*data), cleaned)) return links;
  const Bytes text(cleaned);

  const RQ3CAAToolsString catia = bytesOf("CATIA"), docId = bytesOf("DocId"), file = bytesOf("File"),
                          product = bytesOf("CATProduct"), part = bytesOf("CATPart"),
                          partEnd = bytesOf(".CATPart"), productEnd = bytesOf(".CATProduct");
  // Each record asks for the next of these words: a block repeating "CATIA" is still read once.
  NextOccurrence docIds(text, docId), files(text, file), products(text, product), parts(text, part),
      partEnds(text, partEnd), productEnds(text, productEnd);
  LinkResolver resolver(data, documentPath, directory);
  ListedTexts listed;
  for (Pos c = text.findPlain(catia, 0); c != kNone; c = text.findPlain(catia, c + 5)) {
    const Pos d = docIds.from(c), f = files.from(c);
    const Pos r = products.from(c), t = parts.from(c);
    // File must come after DocId and before at least one of the two types. A type that does not
    // occur has a negative position, so it can never satisfy this by itself.
    if (d == kNone || f == kNone || (r == kNone && t == kNone) || d >= f || (f >= t && f >= r) ||
        d > c + 10 || f > c + 19)
      continue;
    RQ3CAAToolsString name;
    if (t == c + 24) {
      const Pos x = partEnds.from(c + 33);
      // A record with four zero bytes at this distance behind its name is left out. For a product
      // the distance is 23, as its extension is three letters longer.
      if (x == kNone || text.zero4(x + 20)) continue;
      // With c = 100 and .CATPart at x = 138, bytes 133 to 145 are cut: five letters of name and
      // the eight of the extension.
      name = text.cut(c + 33, x + 7);
    } else if (r == c + 24) {
      const Pos x = productEnds.from(c + 36);
      if (x == kNone || text.zero4(x + 23)) continue;
      name = text.cut(c + 36, x + 10);
    } else {
      continue;
    }
    const CATUnicodeString fileName = toText(resolver.resolve(name));
    // The check uses the resolved name, so two records that resolve to the same file give one
    // link.
    if (listed.first(fileName)) links.add(RQ3CAAToolsLink(fileName, kDrawingScan, CATUnicodeString(), 0));
  }
  return links;
}
