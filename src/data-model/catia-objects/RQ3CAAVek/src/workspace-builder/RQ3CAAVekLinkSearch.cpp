#include "RQ3CAAVekLinkSearch.h"

#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsLinks.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekSession.h"
#include "SOCKManagerForProgressBar.h"
#include "TYPVectorPVekDocument.h"
#include "UTILFile.h"
#include "VekComponent.h"
#include "VekConstants.h"

namespace rq3vek {

bool isRemoteLink(const CATUnicodeString& path) {
  return RQ3CAAToolsLinks::isNetworkOrDeviceLocation(path) != 0;
}

CATUnicodeString fileNameOf(const CATUnicodeString& path) {
  CATUnicodeString directory, fileName;
  UTILFile::splitPathAndFileName(path, directory, fileName);
  return fileName;
}

CATUnicodeString directoryOf(const CATUnicodeString& path) {
  CATUnicodeString directory, fileName;
  UTILFile::splitPathAndFileName(path, directory, fileName);
  return directory;
}

void recordOutsideLink(VekComponent* document, const CATUnicodeString& name, const CATUnicodeString& word) {
  if (document) document->addDynamicProperty(kMissingLinkedDocuments, name, word, 0);
}

void reportMissingLinks(const CATUnicodeString& pointing, bool withPair) {
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, kMissingLinksList, kMissingLinks,
                                                     pointing.CastToCharPtr());
  if (!withPair) return;
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kMissingLinksList, kMissingLinksSaveThem);
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kMissingLinksList, kMissingLinksAnyway);
}

void tellLinkCount(int count) {
  SOCKManagerForProgressBar::getInstance()->sendMessageToProgressBar(0, 0, count, "1");
}

void tellLinkStep() { SOCKManagerForProgressBar::getInstance()->sendMessageToProgressBar(0, 304, 0, "1"); }

bool linkStepsTold(bool drawing) {
  PROCManager* process = PROCManager::getInstance();
  return process->isCommandSave() || process->isCommandSaveAs() || process->isCommandSaveSelected() ||
         process->isCommandImport() || (drawing && process->isCommandBRR());
}

bool sameFile(const CATUnicodeString& a, const CATUnicodeString& b) {
  CATUnicodeString left = a, right = b;
  left.ReplaceAll("/", "\\");
  right.ReplaceAll("/", "\\");
  left.ToUpper();
  right.ToUpper();
  return left == right;
}

namespace {

// Whether two texts of one length may name the same file: a position where
// both characters are plain ASCII (not "?", which also stands for a character
// the 8-bit form lacks) must match but for case and the kind of separator;
// any other position is left to the full comparison.
bool mayNameSameFile(const CATUnicodeString& a, const CATUnicodeString& b) {
  const int length = a.GetLengthInChar();
  if (length != b.GetLengthInChar()) return false;
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a.CastToCharPtr());
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b.CastToCharPtr());
  auto folded = [](unsigned char c) -> unsigned char {
    if (c == '/') return '\\';
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
  };
  // From the end: paths of one folder differ in their file names.
  for (int i = length - 1; i >= 0; --i) {
    const unsigned char p = x[i], q = y[i];
    if (p >= 0x80 || q >= 0x80 || p == '?' || q == '?') continue;
    if (folded(p) != folded(q)) return false;
  }
  return true;
}

}  // namespace

RQ3CAAVekDocument* documentOfFile(RQ3CAAVekSession* session, const CATUnicodeString& path) {
  if (!session || path.IsNull()) return nullptr;
  // By UID, as given or with the other separator (the registry files a
  // document under its own path).
  CATUnicodeString slashed = path, backslashed = path;
  slashed.ReplaceAll("\\", "/");
  backslashed.ReplaceAll("/", "\\");
  const CATUnicodeString* keys[] = {&path, &slashed, &backslashed};
  for (const CATUnicodeString* key : keys)
    if (auto* found = exactly<RQ3CAAVekDocument>(session->getDocument(*key), _CteRQ3CAAVekDOCUMENT_CLASSNAME))
      return found;
  // Else by each document's own path, case and separators aside.
  CATUnicodeString wanted = backslashed;
  wanted.ToUpper();
  RQ3CAAVekDocument* found = nullptr;
  TYPVectorPVekDocument* all = nullptr;
  session->getAllDocuments(all);
  for (int i = 0; all && i < all->size() && !found; ++i) {
    auto* document = exactly<RQ3CAAVekDocument>((*all)[i], _CteRQ3CAAVekDOCUMENT_CLASSNAME);
    CATUnicodeString own;
    if (!document || FAILED(document->getFullPathName(own)) || own.IsNull()) continue;
    // Most documents differ from the path at a plain character: no copy made.
    if (!mayNameSameFile(own, path)) continue;
    own.ReplaceAll("/", "\\");
    own.ToUpper();
    if (own == wanted) found = document;
  }
  delete all;
  return found;
}

void completeImportIdentity(CATListValCATUnicodeString& attributes, const CATUnicodeString& id,
                            const CATUnicodeString& revision) {
  static const CATUnicodeString kDefinition("Definition"), kRevision("Revision");
  bool definition = false, revisionSeen = false;
  for (int i = 1; i + 1 <= attributes.Size(); i += 2) {
    if (attributes[i] == kDefinition) {
      definition = true;
      if (attributes[i + 1].IsNull()) attributes[i + 1] = id;
    } else if (attributes[i] == kRevision) {
      revisionSeen = true;
      if (attributes[i + 1].IsNull()) attributes[i + 1] = revision;
    }
  }
  if (!definition) {
    attributes.Append(kDefinition);
    attributes.Append(id);
  }
  if (!revisionSeen) {
    attributes.Append(kRevision);
    attributes.Append(revision);
  }
}

}  // namespace rq3vek
