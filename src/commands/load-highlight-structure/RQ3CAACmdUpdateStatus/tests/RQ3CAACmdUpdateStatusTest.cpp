// Update status: only the documents whose side file exists are described to
// the companion, and the status masks of its answer end up on the products;
// a cancelled answer or a refused question changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATDictionary.h"
#include "CATDocument.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATFrmWindow.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "CompanionDescription.h"
#include "CompanionStandIn.h"
#include "RQ3CAACmdUpdateStatus.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CommandTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"

void RQ3CAAMaskImplRegistration();

namespace {

const char* const kDialogs = "RQ3CAAIHMMessageDialog";

//   Top.CATProduct
//     Bolt.1   Bolt.CATPart (known to the PDM: its side file exists)
//     Nut.1    Nut.CATPart (no side file)
class RQ3CAACmdUpdateStatusTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdUpdateStatusTable(); }
  // The numbers are those of kMsgStopped and kMsgNothingSelected, and the tests look for these
  // exact texts in wasShown.
  void prepareInstallation(rq3test::Installation& installation) override {
    installation.message(kDialogs, "11102", "The process is stopped")
        .message(kDialogs, "11146", "Update the whole product?");
  }
  void SetUp() override {
    CommandTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this test
    // the set-up would go on with a broken session.
    if (HasFatalFailure()) return;
    answerBusyAndLock();
    companion().on("UnlockSocketServerCommand").reply("unlocked");
    RQ3CAAMaskImplRegistration();
    for (const char* c : {"MSKEFeatExtAccess", "MSKEMaskManager", "MSKEProductMask"}) removeAtEnd(c);
    catmodel::defineStartup("MSKCatalog.CATfct", "MSK", "MSKExtensionLT", {{"mask", tk_integer}});
    auto& top = session().product("Top.CATProduct");
    top.instance(session().part("Bolt.CATPart").sideFile("<DatFileVersion>\n1\n</DatFileVersion>\n"),
                 "Bolt.1");
    top.instance(session().part("Nut.CATPart"), "Nut.1");
    buildSession();
    _window = open("Top.CATProduct");
    ASSERT_NE(_window, nullptr);
  }
  // The companion's answer: the result file, and every element of "desc.xml" given the mask.
  void answer(const std::string& results, const std::string& mask) {
    // Captured by value below, since the hook runs after this method has returned.
    const std::string description = tempFile("desc.xml");
    companion()
        .on("UpdateStatusCommand")
        .file("results", results)
        .hook([this, description, mask](const companion::Request&) {
          // Read before the masks are added, so _written shows what the command sent and not the
          // answer.
          _written = rq3test::readFile(description);
          companion::DescriptionAnswer answered(_written);
          for (const std::string& handle : answered.handles()) answered.value(handle, "Mask", mask);
          rq3test::writeFile(description, answered.text());
        })
        .reply(":ok");
  }
  int maskOf(const std::string& instance) const {
    // If the mask cannot be read and value is left alone, -99 cannot be mistaken for the 4 that
    // the tests send.
    int value = -99;
    RQ3CAAToolsMask::getMask(catmodel::findProduct(_window->GetEditor()->GetDocument(), instance), value);
    return value;
  }
  bool asked() const { return companionAsked("UpdateStatusCommand"); }

  CATFrmWindow* _window = nullptr;
  std::string _written;
};

TEST_F(RQ3CAACmdUpdateStatusTest, TheWholeProductsKnownDocumentsGetTheirStatusMasks) {
  answer(":ok\r\n", "4");
  // Any answer but kAnswerNo, which is 4, starts the full analysis, so 3 serves as consent. It has
  // to be queued before start, which shows the question.
  catdialog::queueNotifyAnswer(3);
  ASSERT_TRUE(start("Mav2UpdateStatus"));
  ASSERT_TRUE(asked());
  EXPECT_NE(_written.find("Bolt.CATPart"), std::string::npos);
  EXPECT_EQ(_written.find("Nut.CATPart"), std::string::npos);
  EXPECT_EQ(maskOf("Bolt.1"), 4);
  EXPECT_EQ(companionWords().back(), "UnlockSocketServerCommand");
}

TEST_F(RQ3CAACmdUpdateStatusTest, ACancelledAnswerAppliesNoMask) {
  answer(":cancel\r\n", "4");
  catdialog::queueNotifyAnswer(3);
  ASSERT_TRUE(start("Mav2UpdateStatus"));
  ASSERT_TRUE(asked());
  EXPECT_TRUE(wasShown("The process is stopped"));
  // The answer did hold mask 4 in the description, so another value here shows that the file was
  // not read back.
  EXPECT_NE(maskOf("Bolt.1"), 4);
}

TEST_F(RQ3CAACmdUpdateStatusTest, NoToTheQuestionAsksNothing) {
  answer(":ok\r\n", "4");
  catdialog::queueNotifyAnswer(4);
  // start succeeds even though the worker returns E_FAIL, because the command's run discards the
  // worker's result.
  ASSERT_TRUE(start("Mav2UpdateStatus"));
  EXPECT_TRUE(wasShown("Update the whole product?"));
  EXPECT_FALSE(asked());
  // A refusal must still give the lock back to the companion.
  EXPECT_EQ(companionWords().back(), "UnlockSocketServerCommand");
}

// cleanSelection ends with no files and 0 dummies out of 1 selected product, so it fails before
// the command is sent.
TEST_F(RQ3CAACmdUpdateStatusTest, ASelectedPartWithoutSideFileAsksNothing) {
  answer(":ok\r\n", "4");
  CATPathElement* path = catmodel::pathTo(_window->GetEditor()->GetDocument(), "Nut.1");
  catframe::userSelects(_window->GetEditor(), {path});
  path->Release();
  ASSERT_TRUE(start("Mav2UpdateStatus"));
  EXPECT_FALSE(asked());
}

// With a selection the question is not shown, so no dialog answer is queued.
TEST_F(RQ3CAACmdUpdateStatusTest, ASelectedKnownPartIsDescribedAlone) {
  answer(":ok\r\n", "4");
  CATPathElement* path = catmodel::pathTo(_window->GetEditor()->GetDocument(), "Bolt.1");
  catframe::userSelects(_window->GetEditor(), {path});
  path->Release();
  ASSERT_TRUE(start("Mav2UpdateStatus"));
  ASSERT_TRUE(asked());
  EXPECT_NE(_written.find("Bolt.CATPart"), std::string::npos);
  EXPECT_EQ(_written.find("Nut.CATPart"), std::string::npos);
  EXPECT_EQ(maskOf("Bolt.1"), 4);
}

}  // namespace
