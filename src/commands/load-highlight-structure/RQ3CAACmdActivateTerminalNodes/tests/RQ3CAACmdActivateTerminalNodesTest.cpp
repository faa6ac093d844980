// Activate terminal nodes: the configuration's components without shape get
// the files the companion puts into the reference directory as their active
// "Shape 1"; what is not a configuration, or an answer other than ":ok",
// changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATFrmWindow.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "CompanionStandIn.h"
#include "RQ3CAACmdActivateTerminalNodes.h"
#include "RQ3CommandTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"

namespace {

const char* const kDialogs = "RQ3CAAIHMMessageDialog";

class RQ3CAACmdActivateTerminalNodesTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdActivateTerminalNodesTable(); }
  void prepareInstallation(rq3test::Installation& installation) override {
    installation.message(kDialogs, "11102", "The process is stopped")
        .message(kDialogs, "11512", "The active document is not an assembly configuration")
        .message(kDialogs, "11515", "These nodes have no configuration")
        .message(kDialogs, "11518", "Nothing to activate");
  }
  void SetUp() override {
    CommandTest::SetUp();
    // A fatal failure inside the base set-up only ends that function, so it is asked for here
    // before the companion and the installation are used.
    if (HasFatalFailure()) return;
    answerBusyAndLock();
    companion().on("UnlockSocketServerCommand").reply("unlocked");
    _reference = install().varValue("Klix_reference_dir");
    std::filesystem::create_directories(_reference);
  }
  // A configuration: the root with its dataset, two components with their
  // identity and without shape, one component with neither.
  void buildConfiguration(bool configurationRoot = true) {
    auto& config = session().product("Config.CATProduct");
    auto& root = config.root();
    // Without this property the root has no dataset identity, which is how a test gets a product
    // that is no configuration.
    if (configurationRoot) root.property("KlixAssyConfigDatasetUID", "DS-ROOT");
    // For "Bolt" this gives the instance Bolt.1 with IR-Bolt, DS-Bolt, NR-Bolt and
    // Bolt_shape.CATPart, the texts the first test looks for in documents.txt.
    for (const char* name : {"Bolt", "Nut"})
      root.component(name, std::string(name) + ".1")
          .property("KlixAssyConfigItemRevUID", std::string("IR-") + name)
          .property("KlixAssyConfigDatasetUID", std::string("DS-") + name)
          .property("KlixAssyConfigNamedRefUID", std::string("NR-") + name)
          .property("KlixAssyConfigFileName", std::string(name) + "_shape.CATPart");
    root.component("Loose", "Loose.1");
    buildSession();
    _window = open("Config.CATProduct");
    ASSERT_NE(_window, nullptr);
  }
  // An empty instance name leads to the root itself. The path is released here once the selection
  // has been made.
  void selectRoot() {
    CATPathElement* path = catmodel::pathTo(_window->GetEditor()->GetDocument(), "");
    catframe::userSelects(_window->GetEditor(), {path});
    path->Release();
  }
  // The companion's answer: the result file, and the shape files in the reference directory.
  void answer(const std::string& results) {
    // A local copy, so that the hook holds the string by value and not the fixture; it runs later,
    // when the request arrives.
    const std::string folder = _reference;
    companion()
        .on("ActivateTerminalNodesCommand")
        .file("results", results)
        .hook([folder](const companion::Request&) {
          // The files appear only while the request is answered, so a run that never asks finds no
          // shape files to activate.
          for (const char* name : {"Bolt", "Nut"})
            rq3test::writeFile(folder + "/" + name + "_shape.CATPart", "");
        })
        .reply(":ok");
  }
  std::string activeShape(const std::string& instance) const {
    return activeShapeOf(_window->GetEditor()->GetDocument(), instance);
  }
  bool asked() const { return companionAsked("ActivateTerminalNodesCommand"); }

  CATFrmWindow* _window = nullptr;
  std::string _reference;
};

TEST_F(RQ3CAACmdActivateTerminalNodesTest, TheConfigurationsTerminalNodesGetTheirShapes) {
  buildConfiguration();
  answer(":ok\r\n");
  selectRoot();
  ASSERT_TRUE(start("Mav2ActivateTerminalNodes"));

  ASSERT_TRUE(asked());
  EXPECT_EQ(activeShape("Bolt.1"), "Shape 1");
  EXPECT_EQ(activeShape("Nut.1"), "Shape 1");
  EXPECT_EQ(activeShape("Loose.1"), "");
  // The list the companion read: one element per light item, with its identity.
  const std::string documents = rq3test::readFile(tempFile("documents.txt"));
  // Bolt is checked with its full identity, Nut only by its file name, which is enough to show
  // that both components are listed.
  for (const char* text : {"Bolt_shape.CATPart", "IR-Bolt", "DS-Bolt", "NR-Bolt", "Nut_shape.CATPart"})
    EXPECT_NE(documents.find(text), std::string::npos) << text;
  EXPECT_EQ(documents.find("Loose"), std::string::npos);
  EXPECT_EQ(companionWords().back(), "UnlockSocketServerCommand");
  // The bar is closed with this word after a successful run too, since execute has one closing
  // call for success, failure and cancel.
  bool closedByCancel = false;
  for (const companion::Request& r : companion().requests()) closedByCancel |= r.word == "CLOSE_BY_CANCEL";
  EXPECT_TRUE(closedByCancel);
}

TEST_F(RQ3CAACmdActivateTerminalNodesTest, AnAnswerOtherThanOkChangesNothing) {
  buildConfiguration();
  // The hook still writes both shape files, so the empty active shapes below come from the status
  // line and not from missing files.
  answer(":cancel\r\n");
  selectRoot();
  ASSERT_TRUE(start("Mav2ActivateTerminalNodes"));
  ASSERT_TRUE(asked());
  EXPECT_TRUE(wasShown("The process is stopped"));
  EXPECT_EQ(activeShape("Bolt.1"), "");
  EXPECT_EQ(activeShape("Nut.1"), "");
}

TEST_F(RQ3CAACmdActivateTerminalNodesTest, AProductThatIsNoConfigurationIsToldAndNothingIsAsked) {
  buildConfiguration(false);
  // An answer stands ready although none should be fetched; the missing request is thus the
  // command's own decision.
  answer(":ok\r\n");
  selectRoot();
  ASSERT_TRUE(start("Mav2ActivateTerminalNodes"));
  EXPECT_TRUE(wasShown("The active document is not an assembly configuration"));
  EXPECT_FALSE(asked());
  // The refusal comes after the lock was taken, so the unlock must still be the last word.
  EXPECT_EQ(companionWords().back(), "UnlockSocketServerCommand");
}

TEST_F(RQ3CAACmdActivateTerminalNodesTest, AComponentWithOneShapeGetsItActivatedWithoutARequest) {
  auto& root = session().product("Config.CATProduct").root();
  root.property("KlixAssyConfigDatasetUID", "DS-ROOT");
  // Loose has neither identity nor shape. It is here to give a reason for a warning, which the
  // activation of Holder keeps from being shown.
  root.component("Loose", "Loose.1");
  // A component with one representation and none active gets it without a request.
  session().part("Single.CATPart");
  root.component("Holder", "Holder.1")
      .property("KlixAssyConfigItemRevUID", "IR-Holder")
      .shapeRep("Only", session().part("Single.CATPart"));
  buildSession();
  _window = open("Config.CATProduct");
  ASSERT_NE(_window, nullptr);
  // Written beforehand so that its survival can be checked; the next test starts with the same
  // file and expects it to be deleted.
  rq3test::writeFile(tempFile("documents.txt"), "stale");
  selectRoot();
  ASSERT_TRUE(start("Mav2ActivateTerminalNodes"));
  EXPECT_FALSE(asked());
  EXPECT_EQ(activeShape("Holder.1"), "Only");
  // Something was activated directly: the warnings go to the log only, the list stays.
  EXPECT_FALSE(wasShown("Nothing to activate"));
  EXPECT_TRUE(std::filesystem::exists(tempFile("documents.txt")));
}

TEST_F(RQ3CAACmdActivateTerminalNodesTest, NothingToActivateIsToldAndAStaleListIsDeleted) {
  auto& root = session().product("Config.CATProduct").root();
  root.property("KlixAssyConfigDatasetUID", "DS-ROOT");
  // The only component can be neither activated directly nor asked for, so nothing at all is left
  // to do.
  root.component("Loose", "Loose.1");
  buildSession();
  _window = open("Config.CATProduct");
  ASSERT_NE(_window, nullptr);
  rq3test::writeFile(tempFile("documents.txt"), "stale");
  selectRoot();
  ASSERT_TRUE(start("Mav2ActivateTerminalNodes"));
  EXPECT_FALSE(asked());
  // The title and the names of the nodes concerned arrive as one message, joined by a line break.
  EXPECT_TRUE(wasShown("These nodes have no configuration\nLoose")) << ::testing::PrintToString(shown());
  EXPECT_TRUE(wasShown("Nothing to activate"));
  EXPECT_FALSE(std::filesystem::exists(tempFile("documents.txt")));
}

}  // namespace
