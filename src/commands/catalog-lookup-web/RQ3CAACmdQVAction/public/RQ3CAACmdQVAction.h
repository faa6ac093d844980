// The page commands of the hosted web client, made by name: back one page
// (command 109), forward one page (110) and a refresh of the page (91). No
// header of the system names them; the host's dictionary gets their creation
// functions ("fctCreateRQ3CAACmdQVGoBackOnePage", ...), which whoever starts
// them calls by class name. The library registers them from its registration
// function, which the host runs when it loads "RQ3CAACmdQVAction":
//
//   RQ3CAACmdQVActionTable().install();
//   fctCreateRQ3CAACmdQVGoBackOnePage(nullptr);  // activated by the host
#pragma once

#include "RQ3CAACmdQVActionCommand.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdQVAction_COMMANDS(X) \
  X(RQ3CAACmdQVGoBackOnePage, RQ3CAACmdQVGoBackOnePage, "", 109) \
  X(RQ3CAACmdQVGoForwardOnePage, RQ3CAACmdQVGoForwardOnePage, "", 110) \
  X(RQ3CAACmdUpdateQV, RQ3CAACmdUpdateQV, "", 91)
// clang-format on

// A page command: its identifier is its row's.
#define RQ3CAACMDQVACTION_DECLARE_COMMAND_(Class, Name, Header, Command) \
  class Class : public RQ3CAACmdQVActionCommand {                        \
    CATDeclareClass;                                                     \
                                                                         \
   public:                                                               \
    Class(CATCommand* parent, const CATString& name);                    \
    ~Class() override;                                                   \
    HRESULT getCommandIdentifier(int& id) override; /* Command, 0 */     \
  };
// clang-format off
RQ3CAACmdQVAction_COMMANDS(RQ3CAACMDQVACTION_DECLARE_COMMAND_)
RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdQVAction, RQ3CAACmdQVAction_COMMANDS);
// clang-format on
