#include "RQ3CompanionClientTest.h"

#include "RQ3CAAEnvConfig.h"

namespace rq3test {

void CompanionClientTest::SetUp() {
  CoreServicesTest::SetUp();
  _install = std::make_unique<Installation>(dir());
  _companion = std::make_unique<companion::Companion>(_install->tempDir());
  _install->var("Klix_socket_port", std::to_string(_companion->port()));
  prepareInstallation(*_install);
  _install->build();
  // A failure here is fatal, so the test body is skipped, but TearDown still runs.
  ASSERT_EQ(RQ3CAAEnvConfig::getInstance()->init(), S_OK);
}

std::vector<std::string> CompanionClientTest::relayed() const {
  std::vector<std::string> out;
  for (const companion::Request& r : _companion->requests())
    if (r.channel == companion::Channel::Relay) out.push_back(r.payload);
  return out;
}

void CompanionClientTest::TearDown() {
  // The clients go before the companion they talk to, the companion before the leak check.
  destroySingletons();
  _companion.reset();
  _install.reset();
  CoreServicesTest::TearDown();
}

}  // namespace rq3test
