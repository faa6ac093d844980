// The documents of a work space that point somewhere through one kind of
// link, and those that offer publications: what the save's link file asks.
#include <vector>

#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekForm.h"
#include "TYPVectorPVekLink.h"

namespace {

// A reader hands back a list through its argument, and the code that called it deletes that list.
typedef HRESULT (RQ3CAAVekDocument::*LinkReader)(TYPVectorPVekLink*&);

// One member of the family: the item links it reads and its journal lines.
struct PointingKind {
  // Serves both as the name of the traced operation and as the one under which a failed walk is
  // reported.
  const char* operation;
  LinkReader reader;
  const char* found;  // "... found on document [%s]"
  const char* count;  // null: no count lines
};

const PointingKind kDrawing = {"getAllDocumentsPointingToDrawing", &RQ3CAAVekDocument::getDrawingItems,
                               "CATDrawing found on document [%s]", "Number of CATDrawing : %d"};
const PointingKind kProcess = {"getAllDocumentsPointingToProcess", &RQ3CAAVekDocument::getProcessItems,
                               "CATProcess found on document [%s]", "Number of CATProcess : %d"};
const PointingKind kAnalysis = {"getAllDocumentsPointingToAnalysis", &RQ3CAAVekDocument::getAnalysisItems,
                                "CATAnalysis found on document [%s]", "Number of CATAnalysis : %d"};
const PointingKind kMML = {"getAllDocumentsPointingToMML", &RQ3CAAVekDocument::getMMLItems,
                           "MML found on document [%s]", "Number of MML : %d"};
const PointingKind kMMLAssy = {"getAllDocumentsPointingToMMLAssy", &RQ3CAAVekDocument::getMMLAssyItems,
                               "MMLAssy found on document [%s]", "Number of MMLAssy : %d"};
// With no count text, neither the number of documents nor the total is written; the line for each
// document found still is.
const PointingKind kFlattening = {"getAllDocumentsPointingAtFlattening",
                                  &RQ3CAAVekDocument::getFlatteningItems, "Flattening found on document [%s]",
                                  nullptr};

// The documents of each kind among those given, in one walk of them (a
// document's links are read for all the kinds while it is at hand); each
// kind's journal lines and trace as if it had walked them alone.
void pointingDocuments(const std::vector<const PointingKind*>& kinds,
                       const TYPVectorPRQ3CAAVekDocument& typed,
                       std::vector<TYPVectorPRQ3CAAVekDocument*>& lists) {
  // The result matches kinds position by position, with null for an unknown kind or one without
  // documents. For example, three kinds of which the second is unknown and only the first is
  // found, on two documents, give a list of two, null, null. The caller owns the lists that are
  // not null.
  lists.assign(kinds.size(), nullptr);
  std::vector<TYPVectorPRQ3CAAVekDocument*> found(kinds.size());
  for (auto*& list : found) list = new TYPVectorPRQ3CAAVekDocument();
  for (int i = 0; i < typed.size(); ++i) {
    RQ3CAAVekDocument* document = typed[i];
    if (!document) continue;
    for (size_t k = 0; k < kinds.size(); ++k) {
      if (!kinds[k]) continue;
      // Reset for each reader, so a reader that sets nothing counts as no links and an earlier
      // list is not deleted twice.
      TYPVectorPVekLink* links = nullptr;
      (document->*kinds[k]->reader)(links);
      // A document enters a kind's list once, however many links of that kind it has, and the
      // lists keep the order of the documents given.
      if (links && links->size() > 0) found[k]->push_back(document);
      delete links;
    }
  }
  // Written after the walk, since the walk meets the kinds mixed together; this way the lines of
  // one kind stay in one block.
  for (size_t k = 0; k < kinds.size(); ++k) {
    const PointingKind* kind = kinds[k];
    if (kind) {
      EMHOperation trace(RQ3CAAVekWorkSpace::_CteCLASS_NAME, kind->operation, EMHOperation::kQuiet);
      if (kind->count) rq3vek::journal()->writeMsg("Number of documents : %d", typed.size());
      for (int d = 0; d < found[k]->size(); ++d)
        rq3vek::journal()->writeMsg(kind->found, (*found[k])[d]->get_UID().CastToCharPtr());
      if (kind->count) rq3vek::journal()->writeMsg(kind->count, found[k]->size());
      trace.end(0L);
    }
    // An empty list is deleted and reported as null, so callers need only test the pointer. The
    // lists made for unknown kinds are deleted here too.
    if (kind && found[k]->size() > 0)
      lists[k] = found[k];
    else
      delete found[k];
  }
}

long pointingDocuments(const PointingKind& kind, const TYPVectorPRQ3CAAVekDocument& typed,
                       TYPVectorPRQ3CAAVekDocument*& documents) {
  std::vector<TYPVectorPRQ3CAAVekDocument*> lists;
  pointingDocuments({&kind}, typed, lists);
  documents = lists[0];
  return 0L;
}

// The query on a walk of the work space's CATIA documents made for it alone
// (a walk that fails: 2003 under the operation, E_FAIL).
template <class Query>
long onCATIADocuments(RQ3CAAVekWorkSpace* ws, const char* operation, Query query) {
  // The walk's list lives only for the query. A null list counts as a failed walk even with a good
  // code, and a list filled before a failure is still deleted.
  TYPVectorPRQ3CAAVekDocument* typed = nullptr;
  if (ws->getCATIAWorkSpaceDocuments(typed) < 0 || !typed) {
    EMHOperation(RQ3CAAVekWorkSpace::_CteCLASS_NAME, operation, EMHOperation::kUntraced)
        .fail(rq3vek::kFailedCall, "getCATIAWorkSpaceDocuments");
    delete typed;
    return static_cast<long>(E_FAIL);
  }
  const long rc = query(*typed);
  // Only the list goes; the query's result still holds pointers to the documents that were in it.
  delete typed;
  return rc;
}

long pointingDocuments(RQ3CAAVekWorkSpace* ws, const PointingKind& kind,
                       TYPVectorPRQ3CAAVekDocument*& documents) {
  // Cleared first because the query does not run when the walk fails, and the caller must then
  // find null.
  documents = nullptr;
  return onCATIADocuments(ws, kind.operation, [&](const TYPVectorPRQ3CAAVekDocument& typed) {
    return pointingDocuments(kind, typed, documents);
  });
}

// The family member of a kind word, null for another word.
const PointingKind* kindOf(const CATUnicodeString& kind) {
  // The words are compared whole, and a word outside this table gives null, which the callers
  // treat as an empty result and not as an error.
  return kind == "DWGLink"        ? &kDrawing
         : kind == "MFGLink"      ? &kProcess
         : kind == "AnalysisLink" ? &kAnalysis
         : kind == "MML"          ? &kMML
         : kind == "MMLAssy"      ? &kMMLAssy
         : kind == "EHFLink"      ? &kFlattening
                                  : nullptr;
}

long pointingDocsOf(const PointingKind* member, long rc, TYPVectorPRQ3CAAVekDocument*& documents) {
  // An unknown kind, a failed walk and an empty result all end as 0 with no list. Callers of
  // getPointingDocs must therefore test the list, not the code, to know whether there is anything.
  if (member && rc >= 0 && documents) return rc;
  if (rq3vek::debugMode()) rq3vek::journal()->writeMsg("Pointing document list is empty.");
  return 0;
}

}  // namespace

// Walks the work space for this one kind. The overloads below take documents already collected,
// which spares a walk when several kinds are asked in turn.
long RQ3CAAVekWorkSpace::getPointingDocs(const CATUnicodeString& kind,
                                         TYPVectorPRQ3CAAVekDocument*& documents) {
  documents = nullptr;
  const PointingKind* member = kindOf(kind);
  return pointingDocsOf(member, member ? pointingDocuments(this, *member, documents) : 0, documents);
}

long RQ3CAAVekWorkSpace::getPointingDocs(const CATUnicodeString& kind,
                                         const TYPVectorPRQ3CAAVekDocument& catiaDocuments,
                                         TYPVectorPRQ3CAAVekDocument*& documents) {
  documents = nullptr;
  const PointingKind* member = kindOf(kind);
  return pointingDocsOf(member, member ? pointingDocuments(*member, catiaDocuments, documents) : 0,
                        documents);
}

long RQ3CAAVekWorkSpace::getPointingDocs(const std::vector<CATUnicodeString>& kinds,
                                         const TYPVectorPRQ3CAAVekDocument& catiaDocuments,
                                         std::vector<TYPVectorPRQ3CAAVekDocument*>& lists) {
  std::vector<const PointingKind*> members;
  // Unknown words are kept as null members, so each position in lists still answers the same
  // position in kinds.
  for (const CATUnicodeString& kind : kinds) members.push_back(kindOf(kind));
  pointingDocuments(members, catiaDocuments, lists);
  // Called only for its debug line on empty lists; the code it returns is not used.
  for (size_t k = 0; k < lists.size(); ++k) pointingDocsOf(members[k], 0, lists[k]);
  return 0;
}

// This method and the five after it pass on the E_FAIL of a failed walk, which getPointingDocs
// turns into 0. With a good walk and no such document, the result is 0 and a null list.
long RQ3CAAVekWorkSpace::getAllDocumentsPointingToDrawing(TYPVectorPRQ3CAAVekDocument*& documents) {
  return pointingDocuments(this, kDrawing, documents);
}
long RQ3CAAVekWorkSpace::getAllDocumentsPointingToProcess(TYPVectorPRQ3CAAVekDocument*& documents) {
  return pointingDocuments(this, kProcess, documents);
}
long RQ3CAAVekWorkSpace::getAllDocumentsPointingToAnalysis(TYPVectorPRQ3CAAVekDocument*& documents) {
  return pointingDocuments(this, kAnalysis, documents);
}
long RQ3CAAVekWorkSpace::getAllDocumentsPointingToMML(TYPVectorPRQ3CAAVekDocument*& documents) {
  return pointingDocuments(this, kMML, documents);
}
long RQ3CAAVekWorkSpace::getAllDocumentsPointingToMMLAssy(TYPVectorPRQ3CAAVekDocument*& documents) {
  return pointingDocuments(this, kMMLAssy, documents);
}
long RQ3CAAVekWorkSpace::getAllDocumentsPointingAtFlattening(TYPVectorPRQ3CAAVekDocument*& documents) {
  return pointingDocuments(this, kFlattening, documents);
}

// Fills a vector that the caller owns, instead of handing over a new one, and clears it first so
// that a failed walk leaves it empty.
long RQ3CAAVekWorkSpace::getAllDocumentsPointingToPublications(TYPVectorPRQ3CAAVekDocument& documents) {
  documents.clear();
  return onCATIADocuments(this, "getAllDocumentsPointingToPublications",
                          [&](const TYPVectorPRQ3CAAVekDocument& typed) {
                            return getAllDocumentsPointingToPublications(typed, documents);
                          });
}

// Publications are not link items, so they are found through each document's forms and not through
// the table of kinds; nothing is written to the journal for them here.
long RQ3CAAVekWorkSpace::getAllDocumentsPointingToPublications(
    const TYPVectorPRQ3CAAVekDocument& catiaDocuments, TYPVectorPRQ3CAAVekDocument& documents) {
  documents.clear();
  long rc = 0;
  for (int i = 0; i < catiaDocuments.size(); ++i) {
    RQ3CAAVekDocument* document = catiaDocuments[i];
    if (!document) continue;
    TYPVectorPRQ3CAAVekForm forms;
    rc = document->getPublicationForms(forms);
    for (int f = 0; f < forms.size(); ++f)
      if (forms[f] && forms[f]->getBooleanProperty("VekFRM_PROPERTY_EXISTING_PUBLICATION")) {
        documents.push_back(document);
        // One existing publication is enough: if the second of three forms has it, the third is
        // not looked at and the document is listed once.
        break;
      }
  }
  return rc;
}
