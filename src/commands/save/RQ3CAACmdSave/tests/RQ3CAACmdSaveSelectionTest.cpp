// The selection check before a save: what a save of the selection refuses,
// with its message, and that a refused save still gives the companion back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATPathElement.h"
#include "PROCManager.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3TestSupport.h"
#include "SaveTestWorld.h"

namespace {

using savetest::SaveTestWorld;

// Builds side file text in which each value stands on the line after its tag. The item revision
// also yields the other two ids: identity("IR-C", "consult") gives DS-IR-C, NR-IR-C and a LoadType
// of consult. With an empty loadType the LoadType tag is left out altogether.
std::string identity(const std::string& itemRev, const std::string& loadType = "") {
  return "<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\n" + itemRev + "\n<DatasetUID>\nDS-" +
         itemRev + "\n<NamedRefUID>\nNR-" + itemRev + "\n" +
         (loadType.empty() ? "" : "<LoadType>\n" + loadType + "\n");
}

class RQ3CAACmdSaveSelectionTest : public SaveTestWorld {
 protected:
  void prepareInstallation(rq3test::Installation& install) override {
    SaveTestWorld::prepareInstallation(install);
    // The case of Top.CATProduct with nothing selected expects this very text, so the two must
    // change together.
    install.message(savetest::kDialogs, "11133", "Select one object");
  }
  void SetUp() override {
    SaveTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    // Without a side file the part carries no PDM identity; Consulted.CATPart has one, but its
    // load type gets it refused with the same message.
    b.part("Loose.CATPart");
    b.part("Consulted.CATPart").sideFile(identity("IR-C", "consult"));
    b.document("Plan.CATDrawing", "CATDrawing").sheet("Sheet.1");
    b.document("Study.CATAnalysis", "CATAnalysis");
    // Top has an identity of its own, so its refusals depend on what is selected below it:
    // nothing, a part without a side file, or a component.
    auto& top = b.product("Top.CATProduct").sideFile(identity("IR-TOP"));
    top.instance(b.part("Foreign.CATPart"), "Foreign.1");
    top.component("Frame", "Frame.1");
    b.build();
  }
};

TEST_F(RQ3CAACmdSaveSelectionTest, EachRefusalShowsItsMessageAndGivesTheCompanionBack) {
  const struct {
    const char* active;
    const char* selected;  // instance path below the root; nullptr: nothing selected
    const char* message;
  } cases[] = {
      {"Loose.CATPart", nullptr, "The selection does not come from the PDM"},
      {"Consulted.CATPart", nullptr, "The selection does not come from the PDM"},
      {"Plan.CATDrawing", nullptr, "The selection does not come from the PDM"},
      {"Study.CATAnalysis", nullptr, "Documents of type CATAnalysis cannot be saved so"},
      {"Top.CATProduct", nullptr, "Select one object"},
      {"Top.CATProduct", "Foreign.1", "The selection does not come from the PDM"},
      {"Top.CATProduct", "Frame.1", "The selection cannot be saved alone"},
  };
  // The companion's record is not cleared between cases, so the expected unlocks grow by one each
  // time: 3 after the third case.
  int locks = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.active) + " / " + (c.selected ? c.selected : "nothing"));
    // Several cases expect the same text, so a message left from the case before would satisfy the
    // check.
    catdialog::reset();
    CATFrmWindow* window = open(c.active);
    ASSERT_NE(window, nullptr);
    if (c.selected) {
      CATDocument* document = window->GetEditor()->GetDocument();
      CATPathElement* path = catmodel::pathTo(document, c.selected);
      ASSERT_NE(path, nullptr);
      catframe::userSelects(window->GetEditor(), {path});
      path->Release();
    }
    startSave("Mav2SaveSelected");
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(wasShown(c.message)) << (shown().empty() ? "nothing shown" : shown().front());
    ++locks;
    // Both counts run over the requests of all cases so far; the Save Manager must not have been
    // asked for in any of them.
    int unlocks = 0, shownManager = 0;
    for (const auto& r : companion().requests()) {
      unlocks += r.word == "UnlockSocketServerCommand";
      shownManager += r.word == "SaveManagerCommand";
    }
    EXPECT_EQ(unlocks, locks);
    EXPECT_EQ(shownManager, 0);
    window->DeleteWindow();
    catloop::runUntilIdle();
  }
}

}  // namespace
