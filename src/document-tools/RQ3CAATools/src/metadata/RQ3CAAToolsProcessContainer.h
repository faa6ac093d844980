// The process container of a process document, as the parameter, attribute and
// design-table operations reach it.
#pragma once

#include "CATDocument.h"
#include "CATISPPProcessContainer.h"
#include "CATInit.h"
#include "RQ3CAAToolsOperation.h"

namespace rq3tools {

// Counted: the caller releases it. Null, with the error reported under the
// operation's context ("pi_init_on_doc" or "pi_process_cont"), when the document
// has none; the caller chooses the code it answers then.
inline CATISPPProcessContainer* processContainerOf(CATDocument* document, const EMHOperation& op) {
  CATInit_var init = query<CATInit>(document);
  if (!init) {
    op.fail(9002, "pi_init_on_doc");
    return nullptr;
  }
  auto* container = static_cast<CATISPPProcessContainer*>(init->GetRootContainer("CATISPPProcessContainer"));
  if (!container) op.fail(9002, "pi_process_cont");
  return container;
}

// The processes of the document's container: a list the caller deletes. Null
// when the document has no container (noContainer set, reported as above) or
// no process (reported "p_process_list").
inline CATListValCATBaseUnknown_var* processListOf(CATDocument* document, const EMHOperation& op,
                                                   bool& noContainer) {
  CATISPPProcessContainer* container = processContainerOf(document, op);
  noContainer = !container;
  if (!container) return nullptr;
  CATListValCATBaseUnknown_var* processes = container->GetProcessList();
  container->Release();
  if (!processes || processes->Size() == 0) {
    delete processes;
    op.fail(9002, "p_process_list");
    return nullptr;
  }
  return processes;
}

}  // namespace rq3tools
