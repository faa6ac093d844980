// The world of the tests of CATIA documents and of the model built on them: a
// CoreServicesTest with an installation (its error codes and messages added by
// the derived world's prepareInstallation before it is written), the core
// services started (startServices), DLNames off, the working folders of the
// variable file in the configuration, and cad(), the folder the session
// builders write their documents into. The derived world puts back what it
// changed (CATIA's cache switch, a model session) before TearDown.
#pragma once

#include <memory>
#include <string>

#include "RQ3CoreServicesTest.h"
#include "RQ3Installation.h"

class CATUnicodeString;

namespace rq3test {

class DocumentsTest : public CoreServicesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Called before the installation is written.
  virtual void prepareInstallation(Installation& installation) {}

  std::string cad() const { return dir() + "/cad"; }
  Installation& installation() { return *_install; }

  // An error record as the system log shows it.
  static std::string record(const std::string& context, int code, const std::string& what);
  static std::string text(const CATUnicodeString& s);

 private:
  std::unique_ptr<Installation> _install;
};

}  // namespace rq3test
