// The check-in and check-out commands against the stand-in companion: the
// selection described with its action, the refused elements and their
// reasons shown, and after a check-out of a dummy part the installation's
// script loading the dummy parts the companion marked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CATCSO.h"
#include "CATFrmEditor.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "CompanionDescription.h"
#include "RQ3CAACmdLifeCycle.h"
#include "RQ3PdmStatesTest.h"
#include "RQ3TestSupport.h"

namespace {

using Words = std::vector<std::string>;
// Drives check-in and check-out from a selection and checks three traces: the words sent to the
// companion, the messages shown, and what the check-out script saw selected. The fixture prepares
// one part for each reason of refusal and replaces the script by a recorder. A test selects paths,
// starts a command by its header, then compares the exact sequence of words. The last test instead
// constructs the command objects directly.
const char kMessages[] = "RQ3CAAIHMMessageDialog";

// The current selection, as paths.
Words selected() {
  Words out;
  CATCSO* cso = CATFrmEditor::GetCurrentEditor() ? CATFrmEditor::GetCurrentEditor()->GetCSO() : nullptr;
  for (int i = 0; cso && i < cso->GetSize(); ++i) out.push_back(catmodel::describe((*cso)[i]));
  return out;
}

// The handle ("POINTER_ADDRESS") of the element of "desc.xml" that names the file.
std::string handleOf(const std::string& desc, const std::string& fileName) {
  // Searches back from the file name to the nearest opening of an item, then forward to its tag,
  // so the handle comes from the same item. The value stands on the line after the tag: for
  // "<POINTER_ADDRESS>\r\n1234\r\n" the cut gives "1234\r", and dropping the carriage return
  // leaves "1234". Any missing piece gives an empty string.
  const size_t name = desc.find(fileName);
  const size_t item = name == std::string::npos ? std::string::npos : desc.rfind("<Item_Info>", name);
  const size_t tag = item == std::string::npos ? std::string::npos : desc.find("<POINTER_ADDRESS>", item);
  if (tag == std::string::npos) return std::string();
  const size_t from = desc.find('\n', tag) + 1;
  std::string handle = desc.substr(from, desc.find('\n', from) - from);
  if (!handle.empty() && handle.back() == '\r') handle.pop_back();
  return handle;
}

// What the check-out script saw selected, each run.
std::vector<Words>& scriptSelections() {
  static std::vector<Words> runs;
  return runs;
}

// The fixture registers the messages under their numbers, so that the tests can look for readable
// texts. Bracket.1 comes from the base fixture; the parts added here are the ones a check-in
// refuses.
class RQ3CAACmdLifeCycleTest : public rq3test::PdmStatesTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdLifeCycleTable(); }
  void prepareInstallation(rq3test::Installation& install) override {
    PdmStatesTest::prepareInstallation(install);
    install.message(kMessages, "11139", "Check-in refused: %1")
        .message(kMessages, "11140", "Check-out refused: %1")
        .message(kMessages, "11141", "not a PDM document")
        .message(kMessages, "20321", "loaded for consultation")
        .message(kMessages, "20323", "a dummy part cannot be checked in")
        .message(kMessages, "11138", "This product cannot be handled")
        .message(kMessages, "11174", "None of these products can be handled")
        .program("CATScript_batch/Mav2CheckOutSubProcess.CATScript", "Sub CATMain()\r\nEnd Sub\r\n");
  }
  void SetUp() override {
    PdmStatesTest::SetUp();
    // The list is static and outlives a test, so runs recorded by an earlier one would be counted
    // again.
    scriptSelections().clear();
    catmodel::registerScript("Mav2CheckOutSubProcess.CATScript",
                             [](const catmodel::ScriptCall&, CATVariant&) {
                               // The selection is copied during the call, because the command
                               // restores the full one once the script has returned.
                               scriptSelections().push_back(selected());
                               return S_OK;
                             });
    // One part for each reason: Washer is loaded for consultation, Nut has no side file, and Dummy
    // is marked as a dummy part.
    catmodel::SessionBuilder& b = session();
    top().instance(
        b.part("Washer.CATPart").partNumber("WSH-1").sideFile(sideFile("IR-WSH", "<LoadType>\nconsult\n")),
        "Washer.1");
    top().instance(b.part("Nut.CATPart").partNumber("NUT-1"), "Nut.1");  // no side file: not in the PDM
    top().instance(
        b.part("Dummy.CATPart").partNumber("DUM-1").sideFile(sideFile("IR-DUM", "<LoadType>\nDummyPart\n")),
        "Dummy.1");
  }
  void buildWithDummy() {
    // The assembly is built first, so that the empty content is what remains on disk for the run.
    buildAssembly();
    // A dummy part is empty on disk.
    rq3test::writeFile(cad() + "/Dummy.CATPart", "");
  }
  // Gives the first description sent with a CheckCommand, or an empty string when none was sent,
  // which a test can use to prove that nothing went out.
  std::string sentCheck() const {
    const Words sent =
        const_cast<RQ3CAACmdLifeCycleTest*>(this)->states().descriptions(companion::PdmStates::kCheck);
    return sent.empty() ? std::string() : sent[0];
  }
};

TEST_F(RQ3CAACmdLifeCycleTest, ACheckInDescribesWhatItMayAndGivesTheReasonsForTheRest) {
  buildWithDummy();
  // Bracket.1 is selected twice, around the three refused parts; a single CheckCommand is still
  // expected.
  for (const char* path : {"Bracket.1", "Washer.1", "Nut.1", "Dummy.1", "Bracket.1"}) select(path);
  ASSERT_TRUE(start("Mav2Check_In_Selection"));

  EXPECT_EQ(words(), (Words{"LockSocketServerCommand", "CheckCommand", "UnlockSocketServerCommand"}))
      << systemLog();
  const std::string desc = sentCheck();
  EXPECT_NE(desc.find("Bracket.CATPart"), std::string::npos) << desc;
  for (const char* refused : {"Washer.CATPart", "Nut.CATPart", "Dummy.CATPart"})
    EXPECT_EQ(desc.find(refused), std::string::npos) << refused;
  // Check-in is action 1; the check-out test below expects 0 in the same place.
  EXPECT_NE(desc.find("<Check_Action>\r\n1\r\n"), std::string::npos) << desc;
  // The reasons, each after the line naming the element.
  ASSERT_FALSE(shown().empty());
  const std::string reasons = shown().back();
  for (const char* line :
       {"Check-in refused: Washer.CATPart", "loaded for consultation", "Check-in refused: Nut.CATPart",
        "not a PDM document", "Check-in refused: Dummy.CATPart", "a dummy part cannot be checked in"})
    EXPECT_NE(reasons.find(line), std::string::npos) << line << " in " << reasons;
  // Being present is not enough: the reason has to follow the element it explains.
  EXPECT_LT(reasons.find("Washer.CATPart"), reasons.find("loaded for consultation"));
  EXPECT_TRUE(scriptSelections().empty());
}

// With its only element refused, the command has nothing to describe, so CheckCommand is absent.
// The lock was already taken by then, and the unlock must still follow.
TEST_F(RQ3CAACmdLifeCycleTest, NothingToCheckInSendsNothingAndStillUnlocks) {
  buildWithDummy();
  select("Dummy.1");
  ASSERT_TRUE(start("Mav2Check_In_Selection"));
  EXPECT_EQ(words(), (Words{"LockSocketServerCommand", "UnlockSocketServerCommand"})) << systemLog();
  EXPECT_TRUE(wasShown("a dummy part cannot be checked in"));
}

TEST_F(RQ3CAACmdLifeCycleTest, ACheckOutOfADummyPartLoadsWhatTheCompanionMarkedAndRestoresTheSelection) {
  buildWithDummy();
  select("Bracket.1");
  select("Dummy.1");
  const std::string desc = tempFile("desc.xml");
  // The handle is looked up inside the callback because "desc.xml" is written by the run itself
  // and cannot be read beforehand. The answer then sets Load_Flag to 3 for the dummy part alone,
  // and this is what makes the script run for it.
  states().answer(companion::PdmStates::kCheck,
                  {":ok\r\n", {}, [desc](companion::DescriptionAnswer& answer) {
                     answer.value(handleOf(rq3test::readFile(desc), "Dummy.CATPart"), "Load_Flag", "3");
                   }});
  ASSERT_TRUE(start("Mav2Check_Out_Selection"));

  EXPECT_EQ(words(), (Words{"LockSocketServerCommand", "CheckCommand", "UnlockSocketServerCommand"}))
      << systemLog();
  EXPECT_NE(sentCheck().find("<Check_Action>\r\n0\r\n"), std::string::npos) << sentCheck();
  // The script saw only the dummy part; the selection is whole again after it.
  ASSERT_EQ(scriptSelections().size(), 1u) << systemLog();
  // Bracket.1 was selected too, but the companion did not mark it, so the script must not see it.
  EXPECT_EQ(scriptSelections()[0], Words{"TOP-1/Dummy.1"});
  Words after = selected();
  // Sorted because the test requires the same elements after the script, not the same order.
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, (Words{"TOP-1/Bracket.1", "TOP-1/Dummy.1"}));
}

TEST_F(RQ3CAACmdLifeCycleTest, ASelectionOfComponentsOnlyIsRefusedWithOneMessageForOneAnotherForMore) {
  // The components are added before the assembly is built, so that they are in the session when
  // the paths are selected.
  top().component("HSG-1", "Housing.1");
  top().component("CVR-1", "Cover.1");
  buildAssembly();
  const struct {
    std::vector<const char*> paths;
    const char* message;
  } cases[] = {
      {{"Housing.1"}, "This product cannot be handled"},
      {{"Housing.1", "Cover.1"}, "None of these products can be handled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Both cases use one session, so the first case's Housing.1 would otherwise still be selected
    // in the second.
    CATFrmEditor::GetCurrentEditor()->GetCSO()->Empty();
    for (const char* path : c.paths) select(path);
    ASSERT_TRUE(start("Mav2Check_Out_Selection"));
    EXPECT_TRUE(wasShown(c.message)) << systemLog();
    EXPECT_EQ(sentCheck(), std::string());
  }
  // The words add up over both runs: one lock and one unlock for each, with no CheckCommand
  // between them.
  EXPECT_EQ(words(), (Words{"LockSocketServerCommand", "UnlockSocketServerCommand", "LockSocketServerCommand",
                            "UnlockSocketServerCommand"}));
}

TEST_F(RQ3CAACmdLifeCycleTest, WhileOneLifeCycleCommandLivesAnotherIsMadeWithoutTheFirstsRequest) {
  EXPECT_FALSE(RQ3CAACmdLifeCycleMain::isOneAlive());
  {
    // Both commands live in this inner block, so they are destroyed before the last check, which
    // expects the flag to be down again. Each still returns its own identifier while the other
    // exists.
    RQ3CAACmdLifeCycleCO first(nullptr, "RQ3CAACmdLifeCycleCO");
    EXPECT_TRUE(RQ3CAACmdLifeCycleMain::isOneAlive());
    RQ3CAACmdLifeCycleCI second(nullptr, "RQ3CAACmdLifeCycleCI");
    int id = 0;
    EXPECT_EQ(first.getCurrentCommand(id), S_OK);
    EXPECT_EQ(id, 64);
    EXPECT_EQ(second.getCurrentCommand(id), S_OK);
    EXPECT_EQ(id, 63);
  }
  EXPECT_FALSE(RQ3CAACmdLifeCycleMain::isOneAlive());
}

}  // namespace
