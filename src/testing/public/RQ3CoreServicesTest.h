// Base fixture of the tests that run the core services and the companion
// clients. It owns their singletons' teardown: before and after each test it
// destroys the progress-bar client, the process state, the configuration
// manager, the companion client, the journal, the error handler, the message
// dialogs' state, the process log and the installation configuration, and puts
// every debug switch back off. At the end of a test it checks for leaks: every
// start of the socket library must have been released once, and no file or
// socket that the test opened may still be open.
//
// It is a HostTest: the host's windows, dialogs, browser and CATIA session
// start empty, and TEMP and TMP point into the test's own folder.
#pragma once

#include <string>
#include <vector>

#include "RQ3HostTest.h"

class ENVManager;

namespace rq3test {

class CoreServicesTest : public HostTest {
 protected:
  void SetUp() override;
  // A derived world releases what it holds first, then calls this.
  void TearDown() override;

  // Destroys every singleton named above (nothing happens for one that does not exist).
  static void destroySingletons();

  // What a command's start makes, in its order: the journal open at level
  // "YES" (in TEMP), the error handler, the configuration manager and the
  // process state with this command identifier (none set when negative).
  static ENVManager* startServices(int command = -1);

  // The journal's XML file and system log as written so far.
  static std::string xmlJournal();
  static std::string systemLog();
  // How many times `what` occurs in `text`.
  static int count(const std::string& text, const std::string& what);
  // How many records of the error handler with this code the system log holds ("<context>: <code> - ").
  // A bare number would also match the log's header (its memory figures and run name).
  static int errorRecords(int code);

 private:
  std::vector<std::string> _openAtStart;
};

}  // namespace rq3test
