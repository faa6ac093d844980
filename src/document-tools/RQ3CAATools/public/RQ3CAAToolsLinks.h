// The link scanner: the links of a CATIA V5 document to other documents, read
// straight from the bytes of its file, without loading it. It writes nothing;
// it reads the scanned file and, for multi-model links, each linked file.
//
// searchLinks is the entry: "MMLDrawing" runs the drawing scan, any other type
// the general scan with that filter ("MML": multi-model links only;
// "MMLASSY": assembly links only; anything else, "MMLAssy" included: every
// kind). The general scan's steps and the older scan family (getAllLinks) are
// public too: the scripting interface calls some of them itself.
//
// Names of linked files are resolved before they are reported: a bare name in
// the given directory, a stored path that still exists as it is, else the
// linked file's name searched below the folder of the scanned file that its
// stored path corresponds to now (at most 260 steps). A name that is a network
// or device path ("\\host\share\...", "\\?\...", "\\.\...", "\??\...") is never
// tested or read, so scanning a file never reaches out over the network: it is
// reported as stored unless a copy is found below the scanned file's folder.
//
// All operations are static and keep no state between calls, except the step
// counter of the folder search. Every read is bounded by the data, whatever a
// count in the file says: a damaged file gives fewer or odd links, never a
// read outside the data. Positions are byte offsets; -1 is "not found", and a
// range end of -1 means "to the end of the data".
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "RQ3CAAToolsLink.h"
#include "RQ3CAAToolsString.h"
#include "RQ3CAAToolsVector.h"

typedef RQ3CAAToolsVector<RQ3CAAToolsString> RQ3CAAToolsStringVector;
typedef RQ3CAAToolsVector<RQ3CAAToolsLink> RQ3CAAToolsLinkVector;

class RQ3CAAToolsLinks {
 public:
  // Context of the journal records: "RQ3CAAToolsLinks::" + operation.
  static const CATUnicodeString _CteCLASS_NAME;
  // The folder search stops when its step counter reaches this.
  static const int _CteMAX_SEARCH_STEPS = 260;

  // Scans the file and appends one entry per link to each list (parallel:
  // entry i of each describes link i; the two reserved lists get empty
  // texts); count is set to the number of links. A missing, empty or
  // unreadable file gives no links. incomplete: see getLinks. Always 0.
  static int searchLinks(CATUnicodeString path, CATUnicodeString linkType, CATUnicodeString directory,
                         double& count, CATListValCATUnicodeString& fileNames,
                         CATListValCATUnicodeString& types, CATListValCATUnicodeString& references,
                         CATListValCATUnicodeString& reserved1, CATListValCATUnicodeString& reserved2,
                         RQ3CAAToolsVector<unsigned char>& tagFound, unsigned char& incomplete);

  // The general scan of a file in memory: context, external-reference,
  // import-not-published and multi-model links, in that order. With the
  // filter "MML", incomplete becomes 1 when the part lists more inputs than
  // there are multi-model links, or when one of them has no tag found.
  static RQ3CAAToolsLinkVector getLinks(RQ3CAAToolsString* data, CATUnicodeString linkType,
                                        RQ3CAAToolsString* documentPath, CATUnicodeString directory,
                                        unsigned char& incomplete);
  // The parts and products a drawing shows ("MMLDrawing"), each resolved file once.
  static RQ3CAAToolsLinkVector getMMLDrawingLinks(RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath,
                                                  CATUnicodeString directory);
  // The numbers of the version block (0 when absent). 0 when every number
  // found was read, 1 when the block is there but a tag pair is incomplete.
  static int getVersion(RQ3CAAToolsString* data, int& version, int& release, int& servicePack);

  // ---- The general scan's steps; from = the first "AppliCont", to = the
  // first "CATDocumentProperty". Results 0; lists are appended to.

  // The records of the property block at blockPosition: resolved names of the
  // parts located generically, of the context products and of the parts
  // located by CATIA (with their 8-byte tags).
  static int getLinkedDocName(RQ3CAAToolsString* data, int blockPosition, RQ3CAAToolsString* documentPath,
                              CATUnicodeString directory, RQ3CAAToolsStringVector& genericLocateParts,
                              RQ3CAAToolsStringVector& contextProducts, RQ3CAAToolsStringVector& catiaParts,
                              RQ3CAAToolsStringVector& partTags);
  static int getExternalReference(RQ3CAAToolsString* data, int release, int from, int to,
                                  RQ3CAAToolsStringVector& references);
  // Sorts the parts located by CATIA by where their tag stands: the
  // multi-model region (tag found) or the import region (imported, not published).
  static int sortImportUnpublished_and_MMLR12(RQ3CAAToolsString* data, int release, int from, int to,
                                              RQ3CAAToolsStringVector& catiaParts,
                                              RQ3CAAToolsStringVector& partTags,
                                              RQ3CAAToolsStringVector& unpublishedImports,
                                              RQ3CAAToolsStringVector& tagFoundParts);
  // The 4-byte link tags of the part, once each.
  static int getMMLTag(RQ3CAAToolsString* data, int release, int from, int to, RQ3CAAToolsStringVector& tags);
  // One entry per input in file order: the publication name, or empty for geometry.
  static int getMmlPublication(RQ3CAAToolsString* data, int release, int from, int to,
                               RQ3CAAToolsStringVector& inputs);
  // Reads each linked file and matches the tags and inputs in it ("MML" links).
  static int updateMMLLink(RQ3CAAToolsStringVector& linkedFiles, RQ3CAAToolsStringVector& tags,
                           RQ3CAAToolsStringVector& inputs, RQ3CAAToolsLinkVector& links);

  // ---- The scans of older releases (no caller in the system): the property
  // block read with every 3B 01 pair removed, and plain searches.

  // getMMLLinks, then getMMLAssyLinks.
  static RQ3CAAToolsLinkVector getAllLinks(RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath,
                                           CATUnicodeString directory);
  static RQ3CAAToolsLinkVector getMMLLinks(RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath,
                                           CATUnicodeString directory);
  // getContextLinks, then getImportLinks.
  static RQ3CAAToolsLinkVector getMMLAssyLinks(RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath,
                                               CATUnicodeString directory);
  static RQ3CAAToolsLinkVector getContextLinks(RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath,
                                               CATUnicodeString directory);
  // getImportLinksWithoutPub, then getImportLinksWithPub.
  static RQ3CAAToolsLinkVector getImportLinks(RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath,
                                              CATUnicodeString directory);
  static RQ3CAAToolsLinkVector getImportLinksWithoutPub(RQ3CAAToolsString* data,
                                                        RQ3CAAToolsString* documentPath,
                                                        CATUnicodeString directory);
  static RQ3CAAToolsLinkVector getImportLinksWithPub(RQ3CAAToolsString* data);

  static int getLinkedDocForMMLLinks(RQ3CAAToolsString* data, RQ3CAAToolsLinkVector& links);
  static int getPublicationAndTagForMMLLinks(RQ3CAAToolsString* data, RQ3CAAToolsStringVector& publications,
                                             RQ3CAAToolsStringVector& tags);
  static int getTagWithoutPubForMMLLinks(RQ3CAAToolsString* data, RQ3CAAToolsStringVector& tags);
  static int updateLinkedDocForMMLLinks(RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath,
                                        CATUnicodeString directory, RQ3CAAToolsStringVector publications,
                                        RQ3CAAToolsStringVector tags, RQ3CAAToolsStringVector geometryTags,
                                        RQ3CAAToolsLinkVector& links);
  static int CATIAV5R11R12_getLinkedDocForMMLLinks(RQ3CAAToolsString* data, RQ3CAAToolsLinkVector& links,
                                                   RQ3CAAToolsVector<int>& counts);
  static int CATIAV5R11R12_getTagForMMLLinks(RQ3CAAToolsString* data, RQ3CAAToolsStringVector& tags);
  // The tags of the publication and geometry inputs together.
  static int CATIAV5R11R12_getTagR13ForMMLLinks(RQ3CAAToolsString* data, RQ3CAAToolsStringVector& tags);
  static int CATIAV5R11R12_updateLinkedDocForMMLLinks(
      RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath, CATUnicodeString directory,
      RQ3CAAToolsStringVector tags, RQ3CAAToolsVector<int> counts, RQ3CAAToolsLinkVector& links);
  // Publication names that a linked document gives its shapes near each tag.
  static int CATIAV5R11R12_getCCPPublicationForMMLLinks(RQ3CAAToolsString* linkedData,
                                                        RQ3CAAToolsStringVector tags,
                                                        RQ3CAAToolsStringVector& names);
  static int CATIAV5R11R12_getKWEPublicationForMMLLinks(RQ3CAAToolsString* linkedData,
                                                        RQ3CAAToolsStringVector tags,
                                                        RQ3CAAToolsStringVector& names);
  // The 5-byte keys that follow the key's first occurrence.
  static RQ3CAAToolsStringVector findKey(RQ3CAAToolsString* data, const RQ3CAAToolsString& key);
  // 1 when one of the keys stands in the shape-connector section outside its
  // external-reference part; else 0.
  static int isKeyInFile(const RQ3CAAToolsString& data, RQ3CAAToolsStringVector& keys);

  // ---- Linked file paths (results: new strings that the caller deletes)

  // For the drawing scan and the older scans: the scanned file's own stored
  // path is read from data.
  static RQ3CAAToolsString* realLinkedDocPath(RQ3CAAToolsString* data, RQ3CAAToolsString* documentPath,
                                              RQ3CAAToolsString* name, CATUnicodeString directory);
  // For the property records of the general scan: the stored path is given.
  static RQ3CAAToolsString* realLinkedDocPath_2(RQ3CAAToolsString* storedPath,
                                                RQ3CAAToolsString* documentPath, RQ3CAAToolsString* name,
                                                CATUnicodeString directory);
  // Depth first below the directory, within the steps left of the
  // process-wide counter (the resolutions reset it before each search; it
  // grows by one per entry read and per folder left, and stops at 260);
  // entries whose names begin with "." are never entered. The path found
  // (malloc, released with free by the caller), or null.
  static const char* findFileInPath(const char* fileName, const char* directory);
  // 1 when the text holds neither "\" nor "/" (an empty text too).
  static unsigned char isAFilename(const RQ3CAAToolsString& text);
  // 1 for a name that makes the host reach out over the network or to a
  // device: two separators first ("\\host\share", "\\?\", "\\.\", "//host")
  // or "\??\". Such a name may be recorded, never opened nor tested.
  static unsigned char isNetworkOrDeviceLocation(const CATUnicodeString& path);
  // Every "/" becomes "\"; 0.
  static int replaceSeparatorInString(RQ3CAAToolsString& text);
};
