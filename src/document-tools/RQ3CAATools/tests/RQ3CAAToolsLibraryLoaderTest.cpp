// The electrical attributes of a part, read by the optional wrapper library
// that the loader loads once per process: each case runs in a process of its
// own, with the host's library or the wrapper made absent or incomplete.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATModelStandIn.h"
#include "KnowledgeTestWorld.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsLibraryLoader.h"
#include "WinDesktop.h"

namespace {

// The fixture runs its scenarios in child processes, because a load result is kept for the life of
// a process and would otherwise leak into the next case. A child arranges which modules can be
// loaded, does its calls, prints one line to stderr and exits; the parent matches that line.
class RQ3CAAToolsLibraryLoaderTest : public KnowledgeTestWorld {
 protected:
  void SetUp() override {
    // In this style the child starts the test program afresh instead of only forking, so it
    // inherits no loader state from the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    KnowledgeTestWorld::SetUp();
  }

  // Reads the attributes of a wire twice and tells what happened, then ends the process.
  void readTwiceAndReport() {
    catmodel::SessionBuilder b(cad());
    auto& wire = b.part("Wire.CATPart");
    // The stored 0.5 is expected back as "500mm", under the name "CATIAElec_Length".
    wire.root().electrical("Elec_Length", "Length", "0.5");
    b.build();
    std::string outcome;
    // The second read shows whether the first result is reused: a second load attempt would raise
    // a count below to 2.
    for (int i = 0; i < 2; ++i) {
      CATListValCATUnicodeString list;
      const HRESULT rc = RQ3CAAToolsCADDOCProperties::getElectricalParameters(b.document(wire), list);
      outcome += "rc=" + std::to_string(rc) + " [";
      for (const std::string& s : strings(list)) outcome += s + ";";
      outcome += "] ";
    }
    outcome +=
        "host=" + std::to_string(win::desktop::loadLibraryCalls("CATElectricalInterfaces")) +
        " wrapper=" + std::to_string(win::desktop::loadLibraryCalls("RQ3CAAAPIOptElectricalInterfaces"));
    // The host's library by its name; ours by its full path, beside this program.
    char program[PATH_MAX] = {};
    // readlink adds no terminating zero and returns -1 on failure, hence the space kept in the
    // buffer and the test of n below.
    const ssize_t n = readlink("/proc/self/exe", program, sizeof program - 1);
    std::string folder(program, n > 0 ? static_cast<size_t>(n) : 0);
    folder = folder.substr(0, folder.rfind('/'));
    for (const std::string& request : win::desktop::loadLibraryRequests()) {
      if (request == "CATElectricalInterfaces.dll")
        outcome += " host by name";
      else if (request == folder + "\\RQ3CAAAPIOptElectricalInterfaces.dll")
        outcome += " wrapper beside";
      else
        outcome += " other " + request;
    }
    std::fprintf(stderr, "outcome: %s.\n", outcome.c_str());
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers and need not flush streams, so the explicit flush
    // must come first.
    std::_Exit(0);
  }
};

TEST_F(RQ3CAAToolsLibraryLoaderTest, TheWrapperIsUsedOnlyWhenTheHostsLibraryAndItsFunctionAreThere) {
  struct Case {
    const char* what;
    // Run inside the child, before the model is built and the loader is first used.
    std::function<void()> arrange;
    const char* outcome;
  };
  // The outcomes are regular expressions, hence the escaped brackets. The closing "\\." matches
  // the final point, so an unexpected further request breaks the match. A refused load still
  // counts as a call: without the wrapper, wrapper is 1.
  const std::vector<Case> cases = {
      {"both there", [] {},
       "rc=0 \\[CATIAElec_Length;500mm;\\] rc=0 \\[CATIAElec_Length;500mm;\\] host=1 wrapper=1 host by name "
       "wrapper beside\\."},
      {"no host library", [] { win::desktop::refuseModule("CATElectricalInterfaces.dll"); },
       "rc=0 \\[\\] rc=0 \\[\\] host=1 wrapper=0 host by name\\."},
      {"no wrapper", [] { win::desktop::refuseModule("RQ3CAAAPIOptElectricalInterfaces"); },
       "rc=0 \\[\\] rc=0 \\[\\] host=1 wrapper=1 host by name wrapper beside\\."},
      {"a wrapper without the function",
       [] {
         // The module itself still loads; only the lookup of its function fails, and the list
         // stays empty.
         win::desktop::hideModuleFunction("RQ3CAAAPIOptElectricalInterfaces",
                                          "RQ3CAAAPIOptGetElectricalparameters");
       },
       "rc=0 \\[\\] rc=0 \\[\\] host=1 wrapper=1 host by name wrapper beside\\."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          c.arrange();
          readTwiceAndReport();
        },
        ::testing::ExitedWithCode(0), std::string("outcome: ") + c.outcome);
  }
}

TEST_F(RQ3CAAToolsLibraryLoaderTest, EachOutcomeIsKeptForTheProcess) {
  // The three numbers are: absent at first, still absent once loading is allowed again, and a
  // single load call in all.
  EXPECT_EXIT(
      {
        win::desktop::refuseModule("CATElectricalInterfaces.dll");
        const bool absent = RQ3CAAToolsLibraryLoader::getElectricalInterfacesModule() == nullptr;
        win::desktop::refuseModule("CATElectricalInterfaces.dll", false);
        // Not tried again, though it could be loaded now.
        const bool stillAbsent = RQ3CAAToolsLibraryLoader::getElectricalInterfacesModule() == nullptr &&
                                 RQ3CAAToolsLibraryLoader::getElectricalParametersFuncPtr() == nullptr;
        std::fprintf(stderr, "outcome: %d %d %d\n", absent, stillAbsent,
                     win::desktop::loadLibraryCalls("CATElectricalInterfaces"));
        std::fflush(stderr);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "outcome: 1 1 1");
}

}  // namespace
