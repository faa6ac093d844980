// The world of the single-document, dummy-part, foreign-file and
// secondary-part builds: the CATIA-side model's world, with the messages these
// builds show and a stand-in companion whose progress channel the builds talk
// to. Documents come with side files as the PDM side delivers them: unchanged
// since the delivery, changed after it, or new (no side file).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CompanionStandIn.h"
#include "RQ3CAAVekTestWorld.h"
#include "SOCKManagerForProgressBar.h"
#include "WinPath.h"

class RQ3CAAVekNonAssemblyWorld : public RQ3CAAVekTestWorld {
 protected:
  void SetUp() override {
    RQ3CAAVekTestWorld::SetUp();
    installation()
        .message(kDialogs, "11102", "The process was cancelled.")
        .message(kDialogs, "11152", "The secondary part %1 already belongs to another document.")
        .build();
    _companion = std::make_unique<companion::Companion>(installation().tempDir());
    ENVManagerTestPeer::text("Klix_socket_port", std::to_string(_companion->port()));
    // The boxes the builds show need the host's main window.
    host();
  }

  void TearDown() override {
    // The model, then the clients, then the companion they talk to, before
    // the leak check.
    VekSession::removeInstance();
    destroySingletons();
    _companion.reset();
    RQ3CAAVekTestWorld::TearDown();
  }

  // A side file as delivered, with more tagged values ("<Tag>\nvalue\n").
  static std::string sideFile(long long delivered, const std::string& more = "") {
    return deliveredAt(delivered) + more;
  }
  // Delivered and not changed since (status 0), or changed since (status 1).
  static catmodel::DocumentSpec& unchanged(catmodel::DocumentSpec& d, const std::string& more = "") {
    return d.lastWritten(kDelivered).sideFile(sideFile(kDelivered, more));
  }
  static catmodel::DocumentSpec& changed(catmodel::DocumentSpec& d, const std::string& more = "") {
    return d.lastWritten(kDelivered).sideFile(sideFile(kDelivered - 60, more));
  }

  companion::Companion& companion() { return *_companion; }
  // The step messages the progress window received ("a,b,c,text"), after
  // the greeting; waits for at least `atLeast` of them.
  std::vector<std::string> progressSteps(size_t atLeast = 0) {
    if (SOCKManagerForProgressBar::isInstantiated()) _companion->waitForRequests(atLeast + 1, 2000);
    std::vector<std::string> steps;
    for (const auto& r : _companion->requests())
      if (r.channel == companion::Channel::ProgressBar && r.payload != "SET,initCATIAService")
        steps.push_back(r.payload);
    return steps;
  }
  // The progress window answers a cancel: its answer waits on the connection
  // and the marker file announces it.
  void cancelInProgressWindow() {
    _companion->on("SET,initCATIAService").reply("cancel_process");
    rq3test::writeFile(win::hostPath(text(ENVManager::getInstance()->getTempDirectory()) + "cancel_process"),
                       "");
  }

  // The model's objects of a work space.
  static RQ3CAAVekDocument* documentOf(RQ3CAAVekWorkSpace* ws) {
    RQ3CAAVekDocument* d = nullptr;
    ws->getWorkSpaceDefaultDocument(d);
    return d;
  }
  static RQ3CAAVekItem* itemOf(RQ3CAAVekWorkSpace* ws) {
    RQ3CAAVekItem* i = nullptr;
    ws->getWorkSpaceItem(i);
    return i;
  }
  static RQ3CAAVekFile* fileOf(RQ3CAAVekWorkSpace* ws) {
    RQ3CAAVekFile* f = nullptr;
    ws->getWorkSpaceFile(f);
    return f;
  }
  static std::string textOf(VekComponent* c, const char* name) { return text(c->getStringProperty(name)); }
  static int numberOf(VekComponent* c, const char* name) { return c->getIntegerProperty(name); }
  static bool flagOf(VekComponent* c, const char* name) { return c->getBooleanProperty(name) != 0; }
  static int statusOf(RQ3CAAVekWorkSpace* ws) {
    int status = -9;
    ws->getModifiedStatus(&status);
    return status;
  }

 private:
  std::unique_ptr<companion::Companion> _companion;
};
