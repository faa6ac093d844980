// The searches for the documents a work space's document points to. None of
// them looks anywhere yet: each finds nothing, says so in the journal and
// succeeds, so that a build goes on as for a document without links.
#include "CATDocument.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekWorkSpace.h"

namespace {

// The common body of all the searches below. It traces under the class name and the given search
// name, writes one journal line and ends with 0. A caller therefore cannot tell from the result
// that no search took place; only the journal shows it.
long nothingFound(const CATUnicodeString& prefix, const char* search) {
  EMHOperation trace(prefix, search, EMHOperation::kQuiet);
  rq3vek::journal()->writeMsg("%s: no linked documents searched", search);
  return trace.end(0L);
}

}  // namespace

long RQ3CAAVekWorkSpace::searchForDWGLinks() { return nothingFound(_CteCLASS_NAME, "searchForDWGLinks"); }

long RQ3CAAVekWorkSpace::searchForDWGLinkedDoc() {
  return nothingFound(_CteCLASS_NAME, "searchForDWGLinkedDoc");
}

long RQ3CAAVekWorkSpace::searchDWGLinksForSpreadSheet() {
  return nothingFound(_CteCLASS_NAME, "searchDWGLinksForSpreadSheet");
}

long RQ3CAAVekWorkSpace::searchForMFGLink() { return nothingFound(_CteCLASS_NAME, "searchForMFGLink"); }

long RQ3CAAVekWorkSpace::searchForAnalysisLink() {
  return nothingFound(_CteCLASS_NAME, "searchForAnalysisLink");
}

// The component is left unnamed because it is never read, so null is as good as any other value.
long RQ3CAAVekWorkSpace::checkForMMLAssy(VekComponent*) {
  return nothingFound(_CteCLASS_NAME, "checkForMMLAssy");
}

// A result of 0 does not mean that something was found in a cache: nothing is handed back.
long RQ3CAAVekWorkSpace::getMMLFromCache(VekComponent*) {
  return nothingFound(_CteCLASS_NAME, "getMMLFromCache");
}

long RQ3CAAVekWorkSpace::searchForMML(VekComponent*) { return nothingFound(_CteCLASS_NAME, "searchForMML"); }

long RQ3CAAVekWorkSpace::searchForCatalogLink(const CATListValCATUnicodeString&) {
  return nothingFound(_CteCLASS_NAME, "searchForCatalogLink");
}

// Shares its journal name with the overload below, so a journal line does not show which of the
// two ran.
long RQ3CAAVekWorkSpace::searchForDesignTable(VekComponent*, CATDocument*) {
  return nothingFound(_CteCLASS_NAME, "searchForDesignTable");
}

// Creates nothing, in spite of the successful result.
long RQ3CAAVekWorkSpace::createMissingMML() { return nothingFound(_CteCLASS_NAME, "createMissingMML"); }

long RQ3CAAVekWorkSpace::searchForDesignTable(VekComponent*, RQ3CAAVekAbsoluteOccurrence*,
                                              RQ3CAAVekDocument*) {
  return nothingFound(_CteCLASS_NAME, "searchForDesignTable");
}

// No work space is added, so callers must not count on new ones afterwards.
long RQ3CAAVekWorkSpace::createFlatteningWorkspaces() {
  return nothingFound(_CteCLASS_NAME, "createFlatteningWorkspaces");
}

// Leaves existing links as they are.
long RQ3CAAVekWorkSpace::updateMMLAssyLinks() { return nothingFound(_CteCLASS_NAME, "updateMMLAssyLinks"); }
