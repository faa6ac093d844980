// The world of a command-framework test: the command libraries' world
// (rq3test::CommandTest: a companion-client world with a host and its frame,
// runs begun and loaded as the command bases do, the model layer torn down
// around each test) with the messages of the framework's dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATEventLoop.h"
#include "CATHostStandIn.h"
#include "ENVManager.h"
#include "ENVManagerTestPeer.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAAToolsDesc.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3CommandTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "VekSession.h"
#include "WinPath.h"

class CMDTestWorld : public rq3test::CommandTest {
 protected:
  static constexpr const char* kDialogs = "RQ3CAAIHMMessageDialog";

  void prepareInstallation(rq3test::Installation& installation) override {
    installation.message(kDialogs, "11158", "Variable %1 is not defined")
        .message(kDialogs, "11161", "Key %1 is missing")
        .message(kDialogs, "11163", "These directories cannot be written:")
        .message(kDialogs, "11562", "Another command is still running.");
  }
  std::string temp(const std::string& name) const { return tempFile(name); }
};
