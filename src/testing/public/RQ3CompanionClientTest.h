// The world of a test of a companion client: a CoreServicesTest with a built
// installation whose "Klix_socket_port" is a stand-in companion's (which
// writes its files into the installation's temporary folder), and the
// installation configuration read from it. A derived world changes the
// installation before it is built by overriding prepareInstallation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CompanionStandIn.h"
#include "RQ3CoreServicesTest.h"
#include "RQ3Installation.h"

namespace rq3test {

class CompanionClientTest : public CoreServicesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Called before build(), with the companion's port already set.
  virtual void prepareInstallation(Installation& installation) {}

  companion::Companion& companion() const { return *_companion; }
  Installation& install() const { return *_install; }
  int port() const { return _companion->port(); }
  // A file of the installation's temporary folder.
  std::string tempFile(const std::string& name) const { return _install->tempDir() + "/" + name; }
  // What the companion received on the page relay, in order.
  std::vector<std::string> relayed() const;

 private:
  std::unique_ptr<Installation> _install;
  std::unique_ptr<companion::Companion> _companion;
};

}  // namespace rq3test
