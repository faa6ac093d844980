// Documents in session: types, lookups, states, the documents behind products
// and objects, identity and opening.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "CATDLName.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATErrorMacros.h"
#include "CATFrmEditor.h"
#include "CATIADocument.h"
#include "CATIAPart.h"
#include "CATIDocRoots.h"
#include "CATIIniInteractiveSession.h"
#include "CATILinkableObject.h"
#include "CATIProduct.h"
#include "CATIPrtContainer.h"
#include "CATInit.h"
#include "CATSession.h"
#include "CATSessionServices.h"
#include "CATUuid.h"
#include "ENVManager.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDocument.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsOperation.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "WinError.h"
#include "WinFormat.h"

using rq3tools::journal;
using rq3tools::query;

namespace {

// Compared with a document's IsA() text exactly, letter case included, so "catalog" and "cgr" must
// stay in lower case. These are late type names, not the upper-case extensions of
// getDocumentTypeFromExtension.
const char* const kManagedTypes[] = {"CATPart",
                                     "CATProduct",
                                     "CATDrawing",
                                     "CATProcess",
                                     "CATAnalysis",
                                     "catalog",
                                     "wrl",
                                     "CATShape",
                                     "model",
                                     "cgr",
                                     "jt",
                                     "CATAnalysisResults",
                                     "CATAnalysisComputations"};

// The types whose document can be loaded as a cgr cache file only.
const char* const kCachedTypes[] = {"CATPart", "CATShape", "model", "jt"};

// Three characters long; getDocumentInSession compares exactly the first three characters of a
// name with it, so both must change together.
CATUnicodeString dlNameMarker() {
  CATUnicodeString marker;
  marker.SetText16(u"\u0001\u0002\\");
  return marker;
}

// Texts equal but for letter case, or identical.
bool sameIgnoringCase(const CATUnicodeString& a, const CATUnicodeString& b) { return a.Compare(b) != 0; }

bool catiaUsesDLNames() {
  ENVManager* env = ENVManager::getInstance();
  return env && env->getCATIAIsUsingDLName();
}

// The list is borrowed from the session and must not be deleted; it is null when there is no
// session, which callers test.
const CATListPtrCATDocument* sessionDocuments() {
  CATSession* session = CATSession::GetPtrSession();
  return session ? session->ListDocuments() : nullptr;
}

// Answers kept for the last objects asked while a build's file tests are kept
// and the journal writes, one place for each address. Each object is counted
// while kept, so that no other takes its address.
template <class Object, class Answer>
struct KeptByAddress {
  struct Entry {
    Object* object = nullptr;
    Answer answer{};
  };
  unsigned scope = 0;
  // The size is tied to the shift in placeOf, which yields an index from 0 to 15. Two objects that
  // land on the same index replace each other.
  Entry entries[16];

  // The scope answers are kept in now; 0 where none are.
  static unsigned currentScope() { return rq3tools::keepsLookUps() ? RQ3CAAToolsDummyPart::keptScope() : 0; }
  // The object's place in the scope, emptied first when the scope is another.
  Entry& placeOf(unsigned now, const void* object) {
    // Answers from an earlier scope are dropped, with their counts, before the first look-up of a
    // new one, so no answer crosses from one scope to the next.
    if (scope != now) {
      forget();
      scope = now;
    }
    // The address's high bits after a multiply: objects of one size lie at one stride.
    const std::uint64_t mixed = reinterpret_cast<std::uintptr_t>(object) * 0x9E3779B97F4A7C15ull;
    // Shifting 64 bits right by 60 leaves the top four, a number from 0 to 15. A larger table
    // needs a smaller shift.
    return entries[mixed >> 60];
  }
  // The new object is counted before the old one is released, so keeping the same object again
  // cannot drop its last count in between.
  static void keep(Entry& entry, Object* object, Answer answer) {
    object->AddRef();
    if (entry.object) entry.object->Release();
    entry.object = object;
    entry.answer = std::move(answer);
  }
  // Each entry is emptied before its object is released, so the table no longer names an object
  // whose destruction that release may start. Scope 0 makes the next placeOf start afresh.
  void forget() {
    for (Entry& entry : entries) {
      Object* held = entry.object;
      entry = Entry();
      if (held) held->Release();
    }
    scope = 0;
  }
};

// A build's records ask for a child's document, and its father's, several
// times over, and a reference stays in the document it was loaded in.
struct DocumentOfReference {
  // Not counted by the table, which counts the reference product used as key. Null with linkable
  // true means the reference gave a link but no document.
  CATDocument* document = nullptr;
  bool linkable = false;
};
using KeptReferences = KeptByAddress<CATIProduct, DocumentOfReference>;
// Allocated once and never deleted, so the table remains usable while other static objects are
// destroyed at exit. Its counts are given up through keep and forget, not by a destructor.
KeptReferences& keptReferences() {
  static auto* kept = new KeptReferences;
  return *kept;
}

}  // namespace

// Gives back the counts on the kept references, which would otherwise last until the next look-up
// in another scope. Calling it in the middle of a scope is allowed: later look-ups fill the table
// again.
void RQ3CAAToolsCommon::forgetKeptReferences() { keptReferences().forget(); }

// Tells three cases apart: no reference (hasReference false), a reference that gives no link to a
// document (linkable false), and a linkable one, whose document may still be null. The product
// must not be null, as it is used without a test. The functions here that call this treat the
// returned document as borrowed and do not release it.
CATDocument* RQ3CAAToolsCommon::documentOfReference(CATIProduct* product, bool& hasReference,
                                                    bool& linkable) {
  const unsigned scope = KeptReferences::currentScope();
  if (!scope) {
    const rq3tools::LinkedReference reference(product);
    hasReference = reference.hasReference();
    linkable = !!reference;
    return linkable ? reference->GetDocument() : nullptr;
  }
  const CATIProduct_var reference = product->GetReferenceProduct();
  hasReference = !!reference;
  linkable = false;
  if (!hasReference) return nullptr;
  // The key is the reference, not the instance, so two instances of the same part share one
  // answer. The local handle keeps the reference alive until keep has counted it.
  KeptReferences::Entry& entry = keptReferences().placeOf(scope, reference.get());
  if (entry.object == reference.get()) {
    linkable = entry.answer.linkable;
    return entry.answer.document;
  }
  // QueryInterface adds a count, which is given back as soon as the document has been read.
  void* link = nullptr;
  CATDocument* document = nullptr;
  if (SUCCEEDED(reference->QueryInterface(IID_CATILinkableObject, &link)) && link) {
    linkable = true;
    document = static_cast<CATILinkableObject*>(link)->GetDocument();
    static_cast<CATILinkableObject*>(link)->Release();
  }
  // A reference without a link is kept too, with a null document, so the failed query is not
  // repeated within the scope.
  KeptReferences::keep(entry, reference.get(), DocumentOfReference{document, linkable});
  return document;
}

// ---- Document types ----------------------------------------------------------------

EnumDocumentType RQ3CAAToolsCommon::getDocumentTypeFromExtension(const char* extension) {
  // The comparison is exact, so the extension must come in upper case and without its dot, as
  // returnDocumentType passes it. "CATPart" would give DOCUMENT_TYPE_NONE.
  static const struct {
    const char* extension;
    EnumDocumentType type;
  } kTable[] = {{"CATPRODUCT", DOCUMENT_TYPE_CATPRODUCT},
                {"CATPART", DOCUMENT_TYPE_CATPART},
                {"CATDRAWING", DOCUMENT_TYPE_CATDRAWING},
                {"CATPROCESS", DOCUMENT_TYPE_CATPROCESS},
                {"CATANALYSIS", DOCUMENT_TYPE_CATANALYSIS},
                {"DESIGNTABLE", DOCUMENT_TYPE_DESIGNTABLE},
                {"CATALOG", DOCUMENT_TYPE_CATALOG},
                {"TXT", DOCUMENT_TYPE_TXT},
                {"XLS", DOCUMENT_TYPE_XLS},
                {"XLSX", DOCUMENT_TYPE_XLSX},
                {"XLSM", DOCUMENT_TYPE_XLSM}};
  if (!extension) return DOCUMENT_TYPE_NONE;
  for (const auto& entry : kTable)
    if (std::strcmp(extension, entry.extension) == 0) return entry.type;
  return DOCUMENT_TYPE_NONE;
}

// The extension is what follows the last dot: "a.CATPart" has length 9, start stops at 2 and the
// table is asked for "CATPART". A name without a dot is taken whole as the extension, so "CATPart"
// alone also gives the part type, while a name ending in a dot gives none.
int RQ3CAAToolsCommon::returnDocumentType(const CATUnicodeString& fileName) {
  // An extension of ASCII letters and digits, as every known one is, is read
  // in place: a character of the 8-bit form is ASCII only where the text's is,
  // and upper case keeps other characters out of ASCII.
  const char* text = fileName.CastToCharPtr();
  const int length = fileName.GetLengthInChar();
  int start = length;
  while (start > 0 && text[start - 1] != '.') --start;
  char upper[16];
  // At most 15 characters fit, leaving one place for the closing zero. Longer extensions take the
  // general route below, as do those with other characters.
  bool plain = length - start < static_cast<int>(sizeof upper);
  for (int i = 0; plain && i < length - start; ++i) {
    const char c = text[start + i];
    if (c >= 'a' && c <= 'z')
      upper[i] = static_cast<char>(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
      upper[i] = c;
    else
      plain = false;
  }
  if (plain) {
    upper[length - start] = '\0';
    return getDocumentTypeFromExtension(upper);
  }
  static const CATUnicodeString kDot(".");
  // The same rule as above on the text itself, with ToUpper handling characters the quick loop
  // does not. A negative position means there is no dot.
  const int dot = fileName.SearchSubString(kDot, -1, CATUnicodeString::CATSearchModeBackward);
  CATUnicodeString extension =
      dot < 0 ? fileName : fileName.SubString(dot + 1, fileName.GetLengthInChar() - dot - 1);
  extension.ToUpper();
  return getDocumentTypeFromExtension(extension.CastToCharPtr());
}

// Compares the document's own late type only, so a type derived from a listed one does not count
// unless it is listed too. A null document is recorded as an error and answered with 0.
unsigned char RQ3CAAToolsCommon::isDocumentInSessionManagedByKlix(CATDocument* document) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "isDocumentInSessionManagedByKlix",
                     EMHOperation::kNoResult);
  if (!document) {
    trace.fail(9001, "ip_cat_document");
    trace.end(-1);
    return 0;
  }
  const std::string lateType = document->IsA();
  unsigned char managed = 0;
  for (const char* type : kManagedTypes)
    if (lateType == type) managed = 1;
  trace.end(-1);
  return managed;
}

// ---- Finding loaded documents ------------------------------------------------------

HRESULT RQ3CAAToolsDocument::getDocumentInSession(const CATUnicodeString& name, CATDocument** document) {
  if (!document) return E_INVALIDARG;
  return getDocumentInSession(name, *document);
}

// Turns the name into the form used for storage names before asking the session. Drive paths,
// network paths and names already marked go through unchanged. With DL names on, a name that
// splits into directory PARTS and a file gets the marker in front, provided CATIA knows PARTS as a
// DL name. Whether a document was found shows in document, which is null otherwise.
HRESULT RQ3CAAToolsDocument::getDocumentInSession(const CATUnicodeString& name, CATDocument*& document) {
  document = nullptr;
  CATUnicodeString storageName = name;
  const CATUnicodeString marker = dlNameMarker();
  const bool driveLetter = name.GetChar(1) == u':' && name.GetChar(2) == u'\\';
  const bool network = name.GetChar(0) == u'\\' && name.GetChar(1) == u'\\';
  const bool marked = name.SubString(0, 3) == marker;
  if (!driveLetter && !network && !marked && catiaUsesDLNames()) {
    CATUnicodeString directory, file;
    // A DL name is a single word, so a directory that still contains a backslash is an ordinary
    // relative path and gets no marker.
    if (SUCCEEDED(UTILFile::splitPathAndFileName(name, directory, file)) && !directory.IsNull() &&
        directory.SearchSubString("\\") < 0) {
      CATUnicodeString path;
      // The path itself is not used; a successful, non-empty answer only proves that the DL name
      // exists.
      if (CATGetDLName(directory, path) == CATLibSuccess && !path.IsNull()) storageName = marker + name;
    }
  }
  return CATDocumentServices::GetDocumentInSession(storageName, document);
}

// A name with a directory is first asked of the session directly and then compared with each
// managed document's storage name. A bare file name goes straight to the scan, where the first
// document with that file name wins, whatever its directory. The result is S_OK even when nothing
// matches, so callers must read found. The name is a copy because cleaning changes it.
HRESULT RQ3CAAToolsCommon::getDocumentInSession(CATUnicodeString name, CATDocument*& document,
                                                unsigned char& found) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDocumentInSession", EMHOperation::kNoResult);
  journal()->writeMsg("searching in session the document : %s", name.CastToCharPtr());
  document = nullptr;
  found = 0;
  CATUnicodeString directory, file;
  if (FAILED(UTILFile::splitPathAndFileName(name, directory, file))) trace.fail(9003, "splitPathAndFileName");
  const bool dlNames = catiaUsesDLNames();
  const bool byPath = !directory.IsNull();

  if (byPath) {
    // The name is cleaned before both searches, and the scan below cleans each storage name the
    // same way, so that the comparison sees one form on both sides.
    if (dlNames && FAILED(UTILDLName::cleanUpDLName(name))) trace.fail(9003, "cleanUpDLName");
    CATDocument* loaded = nullptr;
    if (SUCCEEDED(RQ3CAAToolsDocument::getDocumentInSession(name, loaded)) && loaded) {
      journal()->writeMsg("Document is found in session (with RQ3CAAToolsDocument::getDocumentInSession)");
      document = loaded;
      found = 1;
      return trace.end(S_OK);
    }
  }

  // The session's documents in their order: full paths and file names compared ignoring case.
  const CATListPtrCATDocument* documents = sessionDocuments();
  for (int i = 1; documents && i <= documents->Size() && !found; ++i) {
    CATDocument* candidate = (*documents)[i];
    // The type filter applies to this scan only; the direct look-up above returns a document of
    // whatever type it finds.
    if (!candidate || !isDocumentInSessionManagedByKlix(candidate)) continue;
    CATUnicodeString storage = candidate->StorageName();
    CATUnicodeString storageDirectory, storageFile;
    if (FAILED(UTILFile::splitPathAndFileName(storage, storageDirectory, storageFile)))
      trace.fail(9003, "splitPathAndFileName");
    if (byPath) {
      if (dlNames && FAILED(UTILDLName::cleanUpDLName(storage))) trace.fail(9003, "cleanUpDLName");
      if (sameIgnoringCase(storage, name)) {
        journal()->writeMsg("Document is found in session");
        found = 1;
      }
    } else if (sameIgnoringCase(storageFile, file)) {
      journal()->writeMsg("Document is found in session : %s", candidate->StorageName().CastToCharPtr());
      found = 1;
    }
    if (found) document = candidate;
  }
  return trace.end(S_OK);
}

// Looks for the document itself, then for a cgr cache file made from it. Only the first case fills
// document: when just the cache file is loaded, found is 1 and document stays null, so callers
// must test the pointer before using it. Types without a cache file, and paths without a
// directory, end with S_OK and found 0.
HRESULT RQ3CAAToolsCommon::getDocumentInSessionAndCache(const CATUnicodeString& fullPath,
                                                        CATDocument*& document, unsigned char& found) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDocumentInSessionAndCache",
                     EMHOperation::kNoResult);
  document = nullptr;
  found = 0;
  journal()->writeMsg("Searching in session the document : %s ...", fullPath.CastToCharPtr());
  const bool dlNames = catiaUsesDLNames();
  // The session is asked with fullPath, but cache files are compared by physical path, so both
  // forms are needed. If the conversion fails, the copy is set back to fullPath, since the call
  // may have changed it.
  CATUnicodeString physical = fullPath;
  if (dlNames && FAILED(UTILDLName::getPhysicalPathFromDLName(fullPath, physical))) {
    trace.fail(9003, "getPhysicalPathFromDLName");
    physical = fullPath;
  }

  CATDocument* loaded = nullptr;
  HRESULT rc = RQ3CAAToolsDocument::getDocumentInSession(fullPath, loaded);
  if (SUCCEEDED(rc) && loaded) {
    journal()->writeMsg("Document is found in session");
    document = loaded;
    found = 1;
    return trace.end(rc);
  }

  CATUnicodeString directory, file;
  if (FAILED(UTILFile::splitPathAndFileName(physical, directory, file)))
    return trace.fail(9003, "splitPathAndFileName", S_OK);
  if (directory.IsNull()) {
    journal()->writeMsg("Cache File Search is not supported for a Dynamic Seed Document");
    return trace.end(S_OK);
  }
  CATUnicodeString type;
  UTILFile::getDocumentRealTypeFromFileName(file, type);
  bool cached = false;
  // An exact comparison, letter case included, with the type word that the file name gives.
  for (const char* word : kCachedTypes) cached = cached || type == word;
  if (!cached) {
    journal()->writeMsg("Cache File Search is not supported for document of type : %s", type.CastToCharPtr());
    return trace.end(S_OK);
  }

  journal()->writeMsg("Searching Cache File in session ...");
  CATListPtrCATDocument cgrDocuments;
  if (FAILED(getDocumentsInSession(cgrDocuments, "cgr")))
    return trace.fail(9003, "RQ3CAAToolsCommon::getDocumentsInSession(...)", S_OK);
  for (int i = 1; i <= cgrDocuments.Size() && !found; ++i) {
    CATUnicodeString cacheFile = cgrDocuments[i]->StorageName();
    // Brings the cache file's own name to a physical path as well. If that fails, the name is used
    // as stored and the search goes on.
    if (dlNames) {
      CATUnicodeString cachePhysical;
      if (FAILED(UTILDLName::getPhysicalPathFromDLName(cacheFile, cachePhysical)))
        trace.fail(9003, "getPhysicalPathFromDLName");
      else
        cacheFile = cachePhysical;
    }
    CATUnicodeString cachedFile;
    // The cache file's name yields the path of the document it was made from. One that cannot be
    // decoded is skipped, so it does not hide a match further on.
    if (FAILED(extractFileNameFromCacheFileName(cacheFile, cachedFile))) {
      trace.fail(9003, "extractFileNameFromCacheFileName");
      continue;
    }
    if (sameIgnoringCase(cachedFile, physical)) {
      journal()->writeMsg("Cache file of document is found in session");
      found = 1;
    }
  }
  return trace.end(S_OK);
}

// An empty lateType selects the managed types, and any other value must equal the document's late
// type exactly. The caller's list is emptied first, and the pointers put in it belong to the
// session. Finding nothing is not a failure: the list is then empty and the result S_OK.
HRESULT RQ3CAAToolsCommon::getDocumentsInSession(CATListPtrCATDocument& documents,
                                                 const CATUnicodeString& lateType) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDocumentsInSession", EMHOperation::kNoResult);
  documents.RemoveAll();
  if (lateType.IsNull())
    journal()->writeMsg("Retrieve only documents managed by Klix");
  else
    journal()->writeMsg("Retrieve only documents of type : %s", lateType.CastToCharPtr());
  const CATListPtrCATDocument* all = sessionDocuments();
  if (!all || all->Size() == 0) {
    journal()->writeMsg("There is not document in session");
    return trace.end(S_OK);
  }
  for (int i = 1; i <= all->Size(); ++i) {
    CATDocument* document = (*all)[i];
    if (!document) continue;
    const bool match =
        lateType.IsNull() ? isDocumentInSessionManagedByKlix(document) != 0 : lateType == document->IsA();
    if (match) documents.Append(document);
  }
  if (documents.Size() == 0) journal()->writeMsg("There is not valid document in session");
  return trace.end(S_OK);
}

// ---- Modified and to-be-saved states ----------------------------------------------

HRESULT RQ3CAAToolsCommon::isModifiedStatusInCATIA(CATUnicodeString fullPath, unsigned char& modified) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "isModifiedStatusInCATIA", EMHOperation::kNoResult);
  modified = 0;
  // Without a file on disk the answer is 0 and S_OK, even if a document of that name is loaded.
  if (!UTILFile::existingFile(fullPath)) return trace.end(S_OK);
  CATDocument* document = nullptr;
  HRESULT rc = RQ3CAAToolsDocument::getDocumentInSession(fullPath, document);
  if (!document) return trace.end(rc);
  if (SUCCEEDED(rc)) {
    auto automation = query<CATIADocument>(document);
    CAT_VARIANT_BOOL saved = VARIANT_FALSE;
    // A loaded document whose saved state cannot be read counts as modified, so doubt leads to a
    // save rather than to lost changes.
    if (automation == NULL_var || FAILED(automation->get_Saved(saved)) || saved == VARIANT_FALSE)
      modified = 1;
  }
  return trace.end(rc);
}

HRESULT RQ3CAAToolsCommon::isDocumentToBeSaved(CATDocument* document, unsigned char& toBeSaved) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "isDocumentToBeSaved", EMHOperation::kNoResult);
  // Starts at 1, so a null document or one whose saved state cannot be read is reported as to be
  // saved. The null case also returns E_INVALIDARG, the unreadable one S_OK.
  toBeSaved = 1;
  if (!document) return trace.end(E_INVALIDARG);
  auto automation = query<CATIADocument>(document);
  CAT_VARIANT_BOOL saved = VARIANT_FALSE;
  if (automation != NULL_var && SUCCEEDED(automation->get_Saved(saved))) toBeSaved = saved == VARIANT_FALSE;
  return trace.end(S_OK);
}

// ---- Documents of products and objects --------------------------------------------

HRESULT RQ3CAAToolsCommon::getDocumentFileName(CATIProduct* product, CATDocument*& document,
                                               CATUnicodeString& fileName) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDocumentFileName", EMHOperation::kNoResult);
  // The name comes from the document when the reference is linkable and from getProductPath
  // otherwise. For a null product or a reference that is not linkable, document keeps the value it
  // came in with, so callers must set it to null first, as getRootCatiproduct does. A linkable
  // reference without a document gives a null pointer and an empty name.
  fileName = CATUnicodeString();
  if (!product) {
    journal()->writeMsg("ipi_the_product is NULL");
    return trace.end(E_FAIL);
  }
  bool hasReference = false, linkable = false;
  CATDocument* found = documentOfReference(product, hasReference, linkable);
  if (!hasReference) {
    document = nullptr;
    fileName = getProductPath(product);
  } else if (!linkable) {
    fileName = getProductPath(product);
  } else {
    document = found;
    if (found) fileName = found->StorageName();
  }
  return trace.end(S_OK);
}

// Stricter than getDocumentFileName: document is set to null at the start, and a missing reference
// or document is an E_FAIL with a record, so S_OK guarantees a document.
HRESULT RQ3CAAToolsCommon::getCATDocument(CATIProduct* product, CATDocument*& document) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getCATDocument", EMHOperation::kNoResult);
  document = nullptr;
  if (!product) return trace.fail(9001, "ipi_the_product", E_FAIL);
  bool hasReference = false, linkable = false;
  CATDocument* found = documentOfReference(product, hasReference, linkable);
  if (!hasReference) return trace.fail(9002, "sp_reference", E_FAIL);
  if (!found) return trace.fail(9002, "pi_linkable_object", E_FAIL);
  document = found;
  return trace.end(S_OK);
}

// Goes from the automation object to the document through its link interface. Null comes back both
// for a null argument and for an object without that interface.
CATDocument* RQ3CAAToolsCommon::getCATDocument(CATIADocument* document) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getCATDocument", EMHOperation::kNoResult);
  CATDocument* found = nullptr;
  if (document) {
    auto link = query<CATILinkableObject>(document);
    if (link != NULL_var) found = link->GetDocument();
  }
  trace.end(-1);
  return found;
}

HRESULT RQ3CAAToolsCommon::getAndSwitchdocument(CATIProduct* product, RQ3CAAToolsSwitchMgt* switcher,
                                                CATDocument*& document) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getAndSwitchdocument", EMHOperation::kNoResult);
  document = nullptr;
  if (!product) return trace.fail(9001, "ipi_the_product", E_FAIL);
  if (!switcher) return trace.fail(9001, "ip_switcher", E_FAIL);
  // A switch is tried only when the reference is missing, so a product already loaded keeps its
  // mode. The result of the switch is not read; the look-up below decides whether it helped.
  if (product->GetReferenceProduct() == NULL_var) {
    // Loaded in a light mode: the data is there only in design mode.
    EnumWorkMode mode = WORK_MODE_NONE;
    RQ3CAAToolsWorkModeServices::getWorkMode(product, mode);
    if (mode != WORK_MODE_DESIGN)
      switcher->setWorkMode(product, WORK_MODE_DESIGN, mode, CATUnicodeString(), 0);
  }
  bool hasReference = false, linkable = false;
  CATDocument* found = documentOfReference(product, hasReference, linkable);
  // Without a reference even after the switch, the result is S_OK with document null, so callers
  // must test the pointer as well as the result.
  if (!hasReference) return trace.fail(9002, "pi_reference", S_OK);
  if (!found) return trace.fail(9002, "pi_linkable_object", E_FAIL);
  document = found;
  return trace.end(S_OK);
}

// On success rootProduct carries the count QueryInterface added, and the caller must release it. A
// document without roots gives S_OK and a null product, while a first root that is not a product
// gives E_FAIL.
HRESULT RQ3CAAToolsCommon::getActiveCATIProduct(CATDocument* document, CATIProduct*& rootProduct) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getActiveCATIProduct", EMHOperation::kNoResult);
  rootProduct = nullptr;
  if (!document) return trace.fail(9001, "ip_active_document", E_FAIL);
  // Asked directly: a handle would count the document twice more on each call.
  CATIDocRoots* roots = nullptr;
  if (FAILED(document->QueryInterface(IID_CATIDocRoots, reinterpret_cast<void**>(&roots))) || !roots)
    return trace.fail(9002, "pi_main_doc_roots", E_FAIL);
  CATListValCATBaseUnknown_var* list = roots->GiveDocRoots();
  // The roots interface is needed just for this one call, so its count is given back before the
  // list is examined. The list itself belongs to this function and is deleted at the end.
  roots->Release();
  HRESULT rc = S_OK;
  if (list && list->Size() > 0) {
    CATBaseUnknown* first = (*list)[1];
    void* out = nullptr;
    if (!first || FAILED(first->QueryInterface(IID_CATIProduct, &out)) || !out) {
      trace.fail(9002, "opi_active_product");
      rc = E_FAIL;
    } else {
      rootProduct = static_cast<CATIProduct*>(out);
    }
  }
  delete list;
  return trace.end(rc);
}

// Climbs from father to father until there is none. For C under B under A, top becomes B and then
// A, and A is returned. Asked for A itself, which has no father, the function returns E_FAIL with
// a null root, so callers must treat a product that is already the root separately.
HRESULT RQ3CAAToolsCommon::getRootCatiproduct(CATIProduct* product, CATIProduct*& root,
                                              CATUnicodeString& fileName) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getRootCatiproduct", EMHOperation::kNoResult);
  root = nullptr;
  fileName = "";
  if (!product) return trace.end(E_FAIL);
  CATIProduct_var top;
  CATIProduct_var father = product->GetFatherProduct();
  while (father != NULL_var) {
    top = father;
    father = top->GetFatherProduct();
  }
  if (top == NULL_var) return trace.end(E_FAIL);
  // Borrowed: the host keeps its products for as long as their document is loaded.
  root = top.get();
  CATDocument* document = nullptr;
  getDocumentFileName(root, document, fileName);
  return trace.end(S_OK);
}

HRESULT RQ3CAAToolsCommon::getRootPart(CATDocument* document, CATISpecObject_var& part) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getRootPart", EMHOperation::kNoResult);
  part = NULL_var;
  if (!document) {
    journal()->writeMsg("ip_document is NULL");
    return trace.end(E_FAIL);
  }
  auto init = query<CATInit>(document);
  if (init == NULL_var) {
    journal()->writeMsg("pi_init is NULL");
    return trace.end(E_FAIL);
  }
  // The container is asked for by interface name, which is what makes the static cast valid; the
  // name and the cast type must change together. The pointer is counted and is released once the
  // part is held by its handle.
  auto* container = static_cast<CATIPrtContainer*>(init->GetRootContainer("CATIPrtContainer"));
  if (!container) {
    journal()->writeMsg("pi_prt_cont is NULL");
    return trace.end(E_FAIL);
  }
  part = container->GetPart();
  container->Release();
  return trace.end(part == NULL_var ? E_FAIL : S_OK);
}

// Reaches the document from the part through automation: the CATIAPart interface, its parent, then
// the implementation behind that parent. If the parent is not a document, fileName stays empty
// although the result is a success.
HRESULT RQ3CAAToolsCommon::getDocumentNameFromMechanicalPartRoot(CATBaseUnknown* part,
                                                                 CATUnicodeString& fileName) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDocumentNameFromMechanicalPartRoot",
                     EMHOperation::kNoResult);
  fileName = "";
  if (!part) return trace.end(E_INVALIDARG);
  CATIAPart* automation = nullptr;
  HRESULT rc = part->QueryInterface(IID_CATIAPart, reinterpret_cast<void**>(&automation));
  if (FAILED(rc) || !automation) return trace.end(FAILED(rc) ? rc : E_FAIL);
  CATBaseDispatch* parent = nullptr;
  rc = automation->get_Parent(parent);
  automation->Release();
  if (SUCCEEDED(rc) && parent) {
    // The implementation is used without a count of its own, so the parent is released only after
    // the name has been read.
    CATBaseUnknown* impl = parent->GetImpl();
    if (impl && impl->IsAKindOf("CATDocument"))
      if (auto* document = dynamic_cast<CATDocument*>(impl)) fileName = document->StorageName();
  }
  // Released outside the success test, so a parent returned along with a failing code is given
  // back too.
  if (parent) parent->Release();
  return trace.end(rc);
}

HRESULT RQ3CAAToolsCommon::update(CATIProduct* product) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "update", EMHOperation::kNoResult);
  if (!product) return trace.end(E_INVALIDARG);
  CATISpecObject* spec = nullptr;
  HRESULT rc = product->QueryInterface(IID_CATISpecObject, reinterpret_cast<void**>(&spec));
  if (FAILED(rc) || !spec) return trace.end(FAILED(rc) ? rc : E_FAIL);
  // A CATError raised by the update is written to the journal, flushed and turned into E_FAIL, so
  // the caller sees a plain result.
  CATTry { rc = spec->Update(nullptr); }
  CATCatch(CATError, error) {
    journal()->writeMsg("Exception caught : %s\n", error->GetMessageText());
    Flush(error);
    rc = E_FAIL;
  }
  // Other exceptions go on to the caller. The rethrow skips the release after CATEndTry, so the
  // count must be given back here as well.
  CATCatchOthers {
    spec->Release();
    CATRethrow;
  }
  CATEndTry;
  spec->Release();
  return trace.end(rc);
}

// ---- Identity -----------------------------------------------------------------------

namespace {

// The identifiers of the last documents asked: the journal asks a document's
// own again for its side file's checks, and a document keeps its identifier.
using KeptUuids = KeptByAddress<CATDocument, CATUnicodeString>;
// Built like the table of references and likewise never deleted, but keyed by the document itself,
// which therefore stays counted while its identifier is kept.
KeptUuids& keptUuids() {
  static auto* kept = new KeptUuids;
  return *kept;
}

}  // namespace

// Until this runs or a look-up comes in another scope, up to sixteen documents keep an extra count
// from the table.
void RQ3CAAToolsCommon::forgetKeptUuids() { keptUuids().forget(); }

// The output starts as "0_0_0_0" and keeps that text for a null document, which returns S_OK, and
// when the descriptor cannot be read, which returns E_FAIL. The text therefore has to be checked
// even on success.
HRESULT RQ3CAAToolsCommon::getDocUUID(CATDocument* document, CATUnicodeString& uuid) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDocUUID", EMHOperation::kNoResult);
  static const CATUnicodeString kNoUuid("0_0_0_0");
  uuid = kNoUuid;
  if (!document) return trace.end(S_OK);
  journal()->writeMsg("Extracting CATIA UUID from document %s", document->StorageName().CastToCharPtr());
  const unsigned scope = KeptUuids::currentScope();
  // A null place means that nothing is kept now; the identifier is then read from the document
  // each time.
  KeptUuids::Entry* place = scope ? &keptUuids().placeOf(scope, document) : nullptr;
  if (place && place->object == document) {
    uuid = place->answer;
  } else {
    CATUuid descriptor;
    if (FAILED(document->GetDocumentDescriptor(descriptor)))
      return trace.fail(9003, "GetDocumentDescriptor", E_FAIL);
    char text[CATUuid::UUID_TEXT_SIZE] = {0};
    descriptor.UUID_to_chaine(text);
    uuid = text;
    // Reached only after a successful read, so a failure is not remembered and the next call tries
    // again.
    if (place) KeptUuids::keep(*place, document, uuid);
  }
  journal()->writeMsg("The CATIA UUID is : %s ", uuid.CastToCharPtr());
  return trace.end(S_OK);
}

// ---- Opening ------------------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::openDocument(const CATUnicodeString& fullPath, CATDocument*& document) {
  // Opens the file through the interactive session, which gives an editor, and takes the document
  // from that editor. Each step that fails leaves document null, so the single test near the end
  // covers a missing session, a missing interface, a failed opening and an editor without a
  // document.
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "openDocument", EMHOperation::kNoResult);
  document = nullptr;
  const bool debug = RQ3CAADebugOptions::getDebugModeValue() != 0;
  CATSession* session = CATSession::GetPtrSession();
  if (!session) {
    if (debug) journal()->writeMsg("GetPtrSession returns NULL, create CATSession");
    // The session created here is not deleted by this function and becomes the one it goes on
    // with. Creation may still leave the pointer null, hence the second test below.
    Create_Session("test session", session);
  }
  if (session) {
    if (debug)
      journal()->writeMsg("p_cat_session=%s with id=[%s]", win::pointerText(session).c_str(),
                          session->GetID());
    auto interactive = query<CATIIniInteractiveSession>(session);
    CATFrmEditor* editor = nullptr;
    if (interactive != NULL_var && SUCCEEDED(interactive->Open(fullPath.CastToCharPtr(), FALSE, &editor)) &&
        editor)
      document = editor->GetDocument();
  }
  if (!document) return trace.fail(9010, fullPath, E_FAIL);
  journal()->writeMsg("Document opened : %s.", document->StorageName().CastToCharPtr());
  return trace.end(S_OK);
}

// Switches each listed document to design mode and goes on after a failure, so one bad file does
// not stop the rest. With five texts, the loop runs for positions 1 and 3 and ignores the fifth.
HRESULT RQ3CAAToolsCommon::openInSessionPointingDocuments(CATListValCATUnicodeString pairs,
                                                          RQ3CAAToolsSwitchMgt* switcher,
                                                          CATListValCATUnicodeString& handled) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "openInSessionPointingDocuments",
                     EMHOperation::kNoResult);
  HRESULT rc = S_OK;
  handled.RemoveAll();
  if (!switcher) return trace.fail(9001, "ip_switcher", E_FAIL);
  // Pairs: a file name, then the document's full path; an odd last text has no path.
  for (int i = 1; i + 1 <= pairs.Size(); i += 2) {
    CATUnicodeString directory, file;
    // The file to switch is taken from the full path, the second text of the pair, because
    // switchDesign is given a file name without its directory.
    UTILFile::splitPathAndFileName(pairs[i + 1], directory, file);
    rc = switcher->switchDesign(file, nullptr, 0);
    if (FAILED(rc)) journal()->writeMsg("Unable to switch in design document %s", file.CastToCharPtr());
    // Added whether or not the switch succeeded, so handled lists the files tried, not those now
    // in design mode.
    handled.Append(file);
  }
  return trace.end(rc);
}
