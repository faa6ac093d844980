// The library's creation functions and registration, the page commands and their run.
#include "RQ3CAACmdQVAction.h"

#include "RQ3CAACmdQVActionFactory.h"
#include "RQ3CAACmdRun.h"

// Takes its rows from the list that also declares the classes, so declarations and definitions
// cannot drift apart.
RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdQVAction, RQ3CAACmdQVAction_COMMANDS)

CATImplementClass(RQ3CAACmdQVActionCommand, Implementation, RQ3CAACmdBaseCommandCAA, CATNull);

const CATUnicodeString RQ3CAACmdQVActionCommand::_CteCLASS_NAME("RQ3CAACmdQVActionCommand::");

RQ3CAACmdQVActionCommand::RQ3CAACmdQVActionCommand(CATCommand* parent, const CATString& name)
    : RQ3CAACmdBaseCommandCAA(parent, name) {}

RQ3CAACmdQVActionCommand::~RQ3CAACmdQVActionCommand() = default;

// Shared by the page commands. The derived class supplies only the number; the rules are therefore
// built on each call instead of being a file constant.
HRESULT RQ3CAACmdQVActionCommand::execute() {
  int id = 0;
  const HRESULT rc = getCommandIdentifier(id);
  // No run has been built yet, so this failure goes straight back to the caller.
  if (FAILED(rc)) return rc;
  const RQ3CAACmdRun::Rules rules = {id,
                                     -1,
                                     RQ3CAACmdRun::kTellStartUp | RQ3CAACmdRun::kUntraced,
                                     RQ3CAACmdRun::kNeverUnlock,
                                     nullptr,
                                     0,
                                     0,
                                     "RQ3CAACmdQVActionFactory",
                                     nullptr};
  // The lambda captures id by value and ignores the lock identifier and the byte it is handed,
  // since the page requests take neither.
  return RQ3CAACmdRun(_CteCLASS_NAME, rules)
      .execute<RQ3CAACmdQVActionFactory>([id](RQ3CAACmdQVActionFactory& worker, long, unsigned char&) {
        return worker.startQVActionProcess(id);
      });
}

// Expands once for each row of the list. Name and Header are not used here but must stay, because
// a row passes four arguments. For the row with 110, getCommandIdentifier sets id to 110, execute
// puts it into the rules, and the worker then calls qvGoForwardOnePageCommand. A new row also
// needs its own test in startQVActionProcess.
#define RQ3CAACMDQVACTION_DEFINE_COMMAND_(Class, Name, Header, Command)                               \
  CATImplementClass(Class, Implementation, RQ3CAACmdQVActionCommand, CATNull);                        \
  Class::Class(CATCommand* parent, const CATString& name) : RQ3CAACmdQVActionCommand(parent, name) {} \
  Class::~Class() = default;                                                                          \
  HRESULT Class::getCommandIdentifier(int& id) {                                                      \
    id = Command;                                                                                     \
    return 0;                                                                                         \
  }
// The expansion ends without semicolon: left as it is to the end of the file.
// clang-format off
RQ3CAACmdQVAction_COMMANDS(RQ3CAACMDQVACTION_DEFINE_COMMAND_)
