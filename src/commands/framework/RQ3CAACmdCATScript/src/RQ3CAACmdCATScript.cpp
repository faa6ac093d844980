#include "RQ3CAACmdCATScript.h"

#include <new>

#include "CATDictionary.h"
#include "RQ3CAACmdBaseCommandCATScript.h"

// The names of the script table, and "Corvane", which has no script.
// clang-format off
#define RQ3_SCRIPT_COMMANDS(X) \
  X(BrowseMML) \
  X(CreateAllSpreadSheets) \
  X(CTXMenuCmdCheckOut) \
  X(RQ3CAAToolbarCmdHighlightInCor) \
  X(RQ3CAAToolbarCmdReplaceByRevision) \
  X(ImportAllAssemblies) \
  X(Insert) \
  X(Load_merge_SelectedLevel) \
  X(Load_merge_Target) \
  X(Load_merge) \
  X(Load) \
  X(PurgeStagingDir) \
  X(Read_linked_documents) \
  X(Refresh) \
  X(Replace) \
  X(ReplaceLoadAsCgr) \
  X(Update_TitleBlock) \
  X(PasteFromQVHosted) \
  X(FinalLoad) \
  X(FinalLoadMerge) \
  X(FinalInsert) \
  X(FinalReplace) \
  X(Mav2HighlightItemRevision) \
  X(Mav2HighlightInCatia) \
  X(Mav2HighlightSelected) \
  X(Mav2MultiProcCheckOutSD) \
  X(Mav2MultiProcRefreshSD) \
  X(Mav2MultiProcReplaceByRevisionSD) \
  X(Mav2MultiProcHighlightParentSD) \
  X(QVAddComponent) \
  X(Corvane)
// clang-format on

namespace {

// A script command of that name, whose activation the host is asked for; null
// when it cannot be allocated.
CATBaseUnknown* create(const char* name) {
  auto* command = new (std::nothrow) RQ3CAACmdBaseCommandCATScript(nullptr, name);
  if (command) command->RequestStatusChange(CATCommandMsgRequestActivation);
  return command;
}

}  // namespace

#define RQ3_DEFINE_CREATION(Name) \
  CATBaseUnknown* fctCreate##Name(void*) { return create(#Name); }
RQ3_SCRIPT_COMMANDS(RQ3_DEFINE_CREATION)

void RQ3CAACmdCATScriptRegistration() {
#define RQ3_REGISTER_CREATION(Name) CATDictionaryAddCreation(#Name, &fctCreate##Name);
  RQ3_SCRIPT_COMMANDS(RQ3_REGISTER_CREATION)
}
