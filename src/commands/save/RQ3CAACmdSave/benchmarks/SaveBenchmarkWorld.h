// The world of the save's benchmarks: a generated assembly of N instances
// over N / 10 documents on disk, loaded and shown in the host, with a save's
// configuration loaded (the companion locked) against the stand-in companion
// on loopback, which plays the Save Manager and the PDM side's answer.
//
// The assembly: Top holds N / 100 group products, each holding 99 part
// instances taken in turn from the part documents; every document has a side
// file that says it was delivered and not changed since. The save is a Save
// As, so the Save Manager is shown whatever changed.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "CATISpecAttrAccess.h"
#include "CATModelStandIn.h"
#include "CATSettingsStandIn.h"
#include "CompanionSaveManager.h"
#include "CompanionStandIn.h"
#include "ENVManager.h"
#include "MSKEMaskManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3ECAAEntryPoints.h"
#include "RQ3Installation.h"
#include "VekSession.h"

namespace savebench {

const long long kDelivered = 1709635327;
const int kPerGroup = 99;

inline std::string sideFile(int n) {
  return "<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\nIR-" + std::to_string(n) +
         "\n<LocalLastModDate>\n" + std::to_string(kDelivered) + "\n";
}
inline int groupsOf(int n) { return n / (kPerGroup + 1) > 0 ? n / (kPerGroup + 1) : 1; }
inline int partsOf(int n) { return n / 10 - groupsOf(n) - 1 > 0 ? n / 10 - groupsOf(n) - 1 : 1; }

// One generated assembly on disk, loaded and shown in the host, with a save's
// configuration loaded (the companion locked), made once per size.
class World {
 public:
  explicit World(int instances, companion::SaveManagerOptions options = companion::SaveManagerOptions()) {
    char root[] = "/tmp/rq3-save-benchmark-XXXXXX";
    _root = mkdtemp(root);
    mkdir((_root + "/tmp").c_str(), 0755);
    setenv("TEMP", (_root + "/tmp").c_str(), 1);
    setenv("TMP", (_root + "/tmp").c_str(), 1);
    _install = std::make_unique<rq3test::Installation>(_root);
    _companion = std::make_unique<companion::Companion>(_install->tempDir());
    // The check-in looks for the files in the installation's files folder.
    options.saveAnswer.stagingFolder = _install->filesDir();
    _manager = std::make_unique<companion::SaveManager>(*_companion, options);
    _install->var("Klix_socket_port", std::to_string(_companion->port()))
        .var("CATIA_cache_managed_on_save", "FALSE")
        .build();
    RQ3CAAEnvConfig::getInstance()->init();
    catsettings::setFolder(_root + "/settings");
    catsettings::Builder("DocEnv")
        .text("CurrentDocEnv", "CATFmuFolderDocEnv")
        .shortValue("CATFmuDLNameDocEnv", 0)
        .build();
    cathost::HostBuilder().build();
    RQ3CAAMaskImplRegistration();
    // The customer's entry points, which every document write goes through.
    RQ3CAAEntryPointsImplRegistration();
    catmodel::defineStartup("MSKCatalog.CATfct", "MSK", "MSKExtensionLT", {{"mask", tk_integer}});

    const int groups = groupsOf(instances), parts = partsOf(instances);
    catmodel::SessionBuilder b(_root + "/cad");
    std::vector<catmodel::DocumentSpec*> partSpecs;
    int id = 0;
    for (int p = 0; p < parts; ++p)
      partSpecs.push_back(
          &b.part("Part" + std::to_string(p) + ".CATPart").lastWritten(kDelivered).sideFile(sideFile(++id)));
    auto& top = b.product("Top.CATProduct").lastWritten(kDelivered).sideFile(sideFile(++id));
    int next = 0;
    for (int g = 0; g < groups; ++g) {
      auto& group = b.product("Group" + std::to_string(g) + ".CATProduct")
                        .lastWritten(kDelivered)
                        .sideFile(sideFile(++id));
      for (int i = 0; i < kPerGroup; ++i)
        group.instance(*partSpecs[static_cast<size_t>(next++ % parts)], "Inst." + std::to_string(i + 1))
            .translated(i, g, 0);
      top.instance(group, "Group." + std::to_string(g + 1));
    }
    b.build();
    catframe::openDocumentWindow(_root + "/cad/Top.CATProduct");
    catloop::runUntilIdle();

    // The start of a Save As: a run, its configuration and the companion's lock.
    RQ3CAACmdBaseCommand::init();
    PROCManager::getInstance()->setCommand(6);
    ENVManager::getInstance()->load(6, 1700000002, 0);
  }
  ~World() {
    RQ3CAACmdSaveUtility::kill();
    VekSession::removeInstance();
    RQ3CAAToolsDummyPart::kill();
    RQ3CAACmdBaseCommand::release(0);
    cathost::removeHost();
    catloop::runUntilIdle();
    catmodel::reset();
    _manager.reset();
    _companion.reset();
    _install.reset();
    std::system(("rm -rf '" + _root + "'").c_str());
  }
  std::string descPath() const { return _install->tempDir() + "/desc_reference.xml"; }
  std::string cad() const { return _root + "/cad"; }
  std::string root() const { return _root; }
  std::string staging() const { return _install->filesDir(); }
  companion::SaveManager& manager() const { return *_manager; }
  size_t saveManagersShown() const {
    size_t n = 0;
    for (const std::string& w : _manager->requestWords()) n += w == "SaveManagerCommand";
    return n;
  }

 private:
  std::string _root;
  std::unique_ptr<rq3test::Installation> _install;
  std::unique_ptr<companion::Companion> _companion;
  std::unique_ptr<companion::SaveManager> _manager;
};

}  // namespace savebench
