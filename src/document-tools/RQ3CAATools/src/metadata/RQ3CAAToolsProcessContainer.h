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

}  // namespace rq3tools
