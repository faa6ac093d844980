// Synchronize active shapes: the "ActivateShapes" pairs of the companion's
// answer become the active shapes of the components they name; a pair that
// names nothing, or a shape whose file is gone, is told once at the end and
// does not stop the others; a document that is not a product asks nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATFrmWindow.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "CompanionDescription.h"
#include "CompanionStandIn.h"
#include "RQ3CAACmdSynchronizeActiveShapes.h"
#include "RQ3CommandTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"

namespace {

const char* const kDialogs = "RQ3CAAIHMMessageDialog";

//   Top.CATProduct (from the PDM: its side file exists)
//     Holder.1   a component of Top with the shapes "Light" (its default) and "Heavy"
class RQ3CAACmdSynchronizeActiveShapesTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdSynchronizeActiveShapesTable(); }
  void prepareInstallation(rq3test::Installation& installation) override {
    installation.message(kDialogs, "11102", "The process is stopped")
        .message(kDialogs, "11165", "Not every shape could be activated")
        .message(kDialogs, "11164", "The active document is not a product")
        .message(kDialogs, "11777", "The PDM refuses");
  }
  void SetUp() override {
    CommandTest::SetUp();
    if (HasFatalFailure()) return;
    answerBusyAndLock();
    companion().on("UnlockSocketServerCommand").reply("unlocked");
    auto& top = session().product("Top.CATProduct").sideFile("<DatFileVersion>\n1\n</DatFileVersion>\n");
    top.root()
        .component("Holder", "Holder.1")
        .shapeRep("Light", session().part("Light.CATPart"))
        .shapeRep("Heavy", session().part("Heavy.CATPart"))
        .defaultRep("Light");
    // The shapes' documents are loaded, as the host loads the representations it shows.
    session().open(top).open(session().part("Light.CATPart")).open(session().part("Heavy.CATPart"));
    buildSession();
    _window = open("Top.CATProduct");
    ASSERT_NE(_window, nullptr);
  }
  // The companion's answer: the result file, and the pairs on the work space's element.
  void answer(const std::string& results, const std::vector<std::string>& pairs) {
    const std::string description = tempFile("desc.xml");
    companion()
        .on("SynchronizeActiveShapesCommand")
        .file("results", results)
        .hook([description, pairs](const companion::Request&) {
          companion::DescriptionAnswer answered(rq3test::readFile(description));
          std::vector<std::string> lines = {"<NBElements>", std::to_string(pairs.size()), "</NBElements>"};
          for (const std::string& value : pairs)
            lines.insert(lines.end(), {"<Attribut>", value, "</Attribut>"});
          if (!answered.handles().empty()) answered.block(answered.handles()[0], "ActivateShapes", lines);
          rq3test::writeFile(description, answered.text());
        })
        .reply(":ok");
  }
  std::string activeShape(const std::string& instance) const {
    return activeShapeOf(_window->GetEditor()->GetDocument(), instance);
  }
  bool asked() const { return companionAsked("SynchronizeActiveShapesCommand"); }

  CATFrmWindow* _window = nullptr;
};

TEST_F(RQ3CAACmdSynchronizeActiveShapesTest, TheAnswersShapesBecomeActive) {
  answer(":ok\r\n", {"Holder.1", "Heavy"});
  ASSERT_TRUE(start("Mav2SynchronizeActiveShapes"));
  ASSERT_TRUE(asked());
  EXPECT_EQ(activeShape("Holder.1"), "Heavy");
  EXPECT_FALSE(wasShown("Not every shape could be activated")) << ::testing::PrintToString(shown());
  EXPECT_EQ(companionWords().back(), "UnlockSocketServerCommand");
}

TEST_F(RQ3CAACmdSynchronizeActiveShapesTest, APairNamingNoComponentIsToldAndTheOthersStillApply) {
  answer(":ok\r\n", {"Ghost.1", "Light", "Holder.1", "Heavy"});
  ASSERT_TRUE(start("Mav2SynchronizeActiveShapes"));
  EXPECT_EQ(activeShape("Holder.1"), "Heavy");
  EXPECT_TRUE(wasShown("Not every shape could be activated"));
}

TEST_F(RQ3CAACmdSynchronizeActiveShapesTest, AShapeWhoseFileIsGoneIsNotActivated) {
  std::filesystem::remove(cad() + "/Heavy.CATPart");
  answer(":ok\r\n", {"Holder.1", "Heavy"});
  ASSERT_TRUE(start("Mav2SynchronizeActiveShapes"));
  EXPECT_EQ(activeShape("Holder.1"), "");
  EXPECT_TRUE(wasShown("Not every shape could be activated"));
}

TEST_F(RQ3CAACmdSynchronizeActiveShapesTest, ACancelShowsTheCompanionsMessageThenStops) {
  answer(":cancel\r\n11777\r\n", {"Holder.1", "Heavy"});
  ASSERT_TRUE(start("Mav2SynchronizeActiveShapes"));
  EXPECT_EQ(shown(), (std::vector<std::string>{"The PDM refuses", "The process is stopped"}));
  EXPECT_EQ(activeShape("Holder.1"), "");
}

TEST_F(RQ3CAACmdSynchronizeActiveShapesTest, APartAsActiveDocumentAsksNothing) {
  closeWindows();
  ASSERT_NE(open("Light.CATPart"), nullptr);
  answer(":ok\r\n", {"Holder.1", "Heavy"});
  ASSERT_TRUE(start("Mav2SynchronizeActiveShapes"));
  EXPECT_FALSE(asked());
  EXPECT_TRUE(wasShown("The active document is not a product\nThe process is stopped"))
      << ::testing::PrintToString(shown());
  EXPECT_EQ(companionWords().back(), "UnlockSocketServerCommand");
}

}  // namespace
