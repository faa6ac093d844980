// What the linked-document searches of a work space share: the kind words,
// the record of the links that stay outside the save ("ListOfMissingLinkedDoc"),
// the messages for missing files and the progress window's steps.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class RQ3CAAVekDocument;
class RQ3CAAVekSession;
class VekComponent;

namespace rq3vek {

// The words of "ListOfMissingLinkedDoc", one per kind of link.
static const CATUnicodeString kDrawingLinkWord("DWGLink");
static const CATUnicodeString kProcessLinkWord("MFGLink");
static const CATUnicodeString kAnalysisLinkWord("AnalysisLink");
static const CATUnicodeString kMultiModelLinkWord("MML");
static const CATUnicodeString kMultiModelAssemblyLinkWord("MMLAssy");
static const CATUnicodeString kFlatteningLinkWord("EHFLink");

static const CATUnicodeString kMissingLinkedDocuments("ListOfMissingLinkedDoc");
static const CATUnicodeString kCheckedMMLAssy("CheckedMMLAssy");

const int kMissingLinksList = 11201;
const int kMissingLinks = 11112;
const int kMissingLinksSaveThem = 11113;
const int kMissingLinksAnyway = 11114;

// A name of a network or device location: such a link is recorded, but
// neither opened nor looked for on disk (that would reach out over the network).
bool isRemoteLink(const CATUnicodeString& path);

// The file part of a path (the whole text without a separator).
CATUnicodeString fileNameOf(const CATUnicodeString& path);
// The directory part; empty for a bare file name.
CATUnicodeString directoryOf(const CATUnicodeString& path);

// Records the link on the pointing document; a name keeps its first kind.
void recordOutsideLink(VekComponent* document, const CATUnicodeString& name, const CATUnicodeString& word);

// Message 11112 with the pointing file into list 11201; with the pair,
// messages 11113 and 11114 after it (the multi-model searches).
void reportMissingLinks(const CATUnicodeString& pointing, bool withPair);

// The progress window: the number of linked documents, and one step per
// document handled.
void tellLinkCount(int count);
void tellLinkStep();
// The commands whose searches tell the progress window each step (the
// drawing searches also for the background save).
bool linkStepsTold(bool drawing);

// Whether the paths name the same file: the same text but for case and the
// kind of separator (the file system ignores both).
bool sameFile(const CATUnicodeString& a, const CATUnicodeString& b);

// The model document of a file: by UID, as given or with either separator,
// else the first whose "fullPathName" names the same file (see sameFile);
// null when none.
RQ3CAAVekDocument* documentOfFile(RQ3CAAVekSession* session, const CATUnicodeString& path);

// An imported file's PDM identity: an empty "Definition" or "Revision" of
// the name/value pairs takes the import's value, a missing one is appended
// ("Definition" first).
void completeImportIdentity(CATListValCATUnicodeString& attributes, const CATUnicodeString& id,
                            const CATUnicodeString& revision);

}  // namespace rq3vek
