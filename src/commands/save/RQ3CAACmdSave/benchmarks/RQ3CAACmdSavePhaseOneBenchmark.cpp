// Phase 1 of a save of a generated assembly of N instances over N / 10
// documents, against the stand-in companion on loopback (the resources, the
// build of the model, "desc.xml", "catia_options.txt" and "SaveManagerCommand"),
// against writing the same model's "desc.xml" alone. The ratio is the price of
// everything phase 1 does besides writing its description.
//
// The assembly: Top holds N / 100 group products, each holding 99 part
// instances taken in turn from the part documents; every document has a side
// file that says it was delivered and not changed since. The save is a Save
// As, so the Save Manager is shown whatever changed.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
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
#include "JNLManager.h"
#include "MSKEMaskManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAACmdSaveFactory.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAVekSession.h"
#include "RQ3Installation.h"
#include "VekDMToXML.h"
#include "VekSession.h"

namespace {

const long long kDelivered = 1709635327;
const int kPerGroup = 99;

std::string sideFile(int n) {
  return "<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\nIR-" + std::to_string(n) +
         "\n<LocalLastModDate>\n" + std::to_string(kDelivered) + "\n";
}
int groupsOf(int n) { return n / (kPerGroup + 1) > 0 ? n / (kPerGroup + 1) : 1; }
int partsOf(int n) { return n / 10 - groupsOf(n) - 1 > 0 ? n / 10 - groupsOf(n) - 1 : 1; }

// One generated assembly on disk, loaded and shown in the host, with a save's
// configuration loaded (the companion locked), made once per size.
class World {
 public:
  explicit World(int instances) {
    char root[] = "/tmp/rq3-save-benchmark-XXXXXX";
    _root = mkdtemp(root);
    mkdir((_root + "/tmp").c_str(), 0755);
    setenv("TEMP", (_root + "/tmp").c_str(), 1);
    setenv("TMP", (_root + "/tmp").c_str(), 1);
    _install = std::make_unique<rq3test::Installation>(_root);
    _companion = std::make_unique<companion::Companion>(_install->tempDir());
    _manager = std::make_unique<companion::SaveManager>(*_companion);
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

World& world(int instances) {
  static std::map<int, std::unique_ptr<World>> made;
  std::unique_ptr<World>& w = made[instances];
  if (!w) {
    made.clear();  // one host session at a time
    made[instances] = std::make_unique<World>(instances);
    return *made[instances];
  }
  return *w;
}

// Resources and phase 1, timed; the release is not.
void BM_SavePhaseOne(benchmark::State& state) {
  World& w = world(static_cast<int>(state.range(0)));
  const size_t before = w.saveManagersShown();
  int failed = 0;
  for (auto _ : state) {
    PROCManager::getInstance()->setCommand(6);
    auto* worker = new RQ3CAACmdSaveFactory;
    if (FAILED(worker->initSaveProcessResources()) || FAILED(worker->saveProcessPhase1())) ++failed;
    state.PauseTiming();
    worker->releaseSaveProcessResources();
    delete worker;
    state.ResumeTiming();
  }
  if (failed) state.SkipWithError("phase 1 failed");
  state.counters["shown"] = static_cast<double>(w.saveManagersShown() - before);
  state.counters["instances"] = static_cast<double>(state.range(0));
}

// The same model, built once by phase 1; only its "desc.xml" written, timed.
void BM_WriteDescriptionAlone(benchmark::State& state) {
  World& w = world(static_cast<int>(state.range(0)));
  PROCManager::getInstance()->setCommand(6);
  auto* worker = new RQ3CAACmdSaveFactory;
  if (FAILED(worker->initSaveProcessResources()) || FAILED(worker->saveProcessPhase1())) {
    state.SkipWithError("phase 1 failed");
  } else {
    RQ3CAAVekSession* session = nullptr;
    RQ3CAAVekSession::getCATIASessionInstance(session);
    for (auto _ : state) {
      VekDMToXML writer(w.descPath().c_str());
      writer.execute(session);
    }
  }
  worker->releaseSaveProcessResources();
  delete worker;
  state.counters["instances"] = static_cast<double>(state.range(0));
}

// One size after the other, so that each assembly is made once.
BENCHMARK(BM_SavePhaseOne)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteDescriptionAlone)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SavePhaseOne)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteDescriptionAlone)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
