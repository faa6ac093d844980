/*
 * Plays a user against a dialog box full of controls and checks which actions get through, what
 * the box hears, and how combos, names and catalogue titles behave. Box subscribes to its own
 * controls and buttons, and its handlers append a line to the shared log, so one comparison checks
 * both content and order. The fixture builds a fresh box under a shown document, but leaves the
 * box itself hidden.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATDlgCheckButton.h"
#include "CATDlgCombo.h"
#include "CATDlgDialog.h"
#include "CATDlgDocument.h"
#include "CATDlgEditor.h"
#include "CATDlgFrame.h"
#include "CATDlgLabel.h"
#include "CATEventLoop.h"
#include "RQ3TestSupport.h"
#include "WinDesktop.h"

namespace {

std::vector<std::string> heard;

// A box with a name editor, a choice and a label, as the system's dialogs
// make them; its texts come from the catalogue "TestBox".
class Box : public CATDlgDialog {
 public:
  explicit Box(CATDialog* father) : CATDlgDialog(father, "Box") {
    frame = new CATDlgFrame(this, "Frame", CATDlgGridLayout);
    label = new CATDlgLabel(frame, "NameLbl");
    name = new CATDlgEditor(frame, "NameEdt");
    choice = new CATDlgCombo(frame, "ChoiceCmb", CATDlgCmbDropDown);
    choice->SetLine("one");
    choice->SetLine("two");
    choice->SetSelect(0);
    check = new CATDlgCheckButton(frame, "DoneCkeBtn");
    AddAnalyseNotificationCB(name, name->GetEditSelectionChangeNotification(),
                             (CATCommandMethod)&Box::heardText, nullptr);
    AddAnalyseNotificationCB(choice, choice->GetComboSelectNotification(),
                             (CATCommandMethod)&Box::heardChoice, nullptr);
    AddAnalyseNotificationCB(this, GetDiaOKNotification(), (CATCommandMethod)&Box::heardOK, nullptr);
    AddAnalyseNotificationCB(this, GetDiaCANCELNotification(), (CATCommandMethod)&Box::heardCancel, nullptr);
    AddAnalyseNotificationCB(this, GetDiaAPPLYNotification(), (CATCommandMethod)&Box::heardApply, nullptr);
  }
  CATString GetResourceFilename(int index) override {
    // Puts the box's own catalogue in front of the inherited ones by shifting the index: 0 gives
    // TestBox, 1 asks the base for 0, 2 asks it for 1.
    return index <= 0 ? CATString("TestBox") : CATDlgDialog::GetResourceFilename(index - 1);
  }
  void heardText(CATCommand*, CATNotification*, CATCommandClientData) {
    heard.push_back("text " + name->GetText().ConvertToUTF8());
  }
  void heardChoice(CATCommand*, CATNotification*, CATCommandClientData) {
    heard.push_back("choice " + std::to_string(choice->GetSelect()));
  }
  void heardOK(CATCommand*, CATNotification*, CATCommandClientData) { heard.push_back("OK"); }
  void heardCancel(CATCommand*, CATNotification*, CATCommandClientData) { heard.push_back("Cancel"); }
  void heardApply(CATCommand*, CATNotification*, CATCommandClientData) { heard.push_back("Apply"); }

  CATDlgFrame* frame;
  CATDlgLabel* label;
  CATDlgEditor* name;
  CATDlgCombo* choice;
  CATDlgCheckButton* check;
};

class CATDlgControlsTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    win::desktop::reset();
    // Bound before any dialog is made, because building dialogs posts tasks to the loop.
    catloop::bindToCurrentThread();
    heard.clear();
    main = new CATDlgDocument(nullptr, "CATIA");
    main->SetVisibility(CATDlgShow);
    box = new Box(main);
  }
  void TearDown() override {
    // Deletes the box along with the document. Tasks still queued then run with the dialogs gone,
    // before the loop is reset.
    main->Release();
    catloop::runUntilIdle();
    catloop::reset();
    TempDirTest::TearDown();
  }
  CATDlgDocument* main = nullptr;
  Box* box = nullptr;
};

TEST_F(CATDlgControlsTest, TheUserActsOnlyOnWhatIsShownAndSensitive) {
  // Runs what building the box posted and drops what was heard, so the log below holds only the
  // user's actions.
  catloop::runUntilIdle();
  heard.clear();
  // The box is hidden until shown.
  EXPECT_FALSE(catdialog::userClicksOK(box));
  EXPECT_FALSE(catdialog::userTypes(box->name, "Torque"));
  box->SetVisibility(CATDlgShow);

  EXPECT_TRUE(catdialog::userTypes(box->name, "Torque"));
  // Typed text is told from the loop, so it needs this turn. The choice and the button clicks
  // below have been heard by the time their calls return.
  catloop::runUntilIdle();
  EXPECT_EQ(box->name->GetText(), "Torque");
  EXPECT_TRUE(catdialog::userChooses(box->choice, 1));
  EXPECT_FALSE(catdialog::userChooses(box->choice, 2)) << "no such line";
  box->choice->SetSelect(0);  // the program's own choice tells nobody
  // Neither Cancel nor Apply closes the box by itself, or the OK after them would be refused.
  EXPECT_TRUE(catdialog::userClicksCancel(box));
  EXPECT_TRUE(catdialog::userClicksApply(box));
  EXPECT_TRUE(catdialog::userClicksOK(box));
  EXPECT_EQ(heard, (std::vector<std::string>{"text Torque", "choice 1", "Cancel", "Apply", "OK"}));
  EXPECT_EQ(box->check->GetState(), CATDlgUncheck);
  EXPECT_TRUE(catdialog::userClicksCheck(box->check));
  EXPECT_EQ(box->check->GetState(), CATDlgCheck);
  // Clicking toggles the button, while SetState sets it outright; the box starts the next part
  // unchecked.
  box->check->SetState(CATDlgUncheck);
  EXPECT_EQ(box->check->GetState(), CATDlgUncheck);

  // A disabled or hidden control, or one inside a hidden frame, is out of reach.
  box->name->SetSensitivity(CATDlgDisable);
  EXPECT_FALSE(catdialog::userTypes(box->name, "Other"));
  box->choice->SetVisibility(CATDlgHide);
  EXPECT_FALSE(catdialog::userChooses(box->choice, 1));
  box->check->SetSensitivity(CATDlgDisable);
  EXPECT_FALSE(catdialog::userClicksCheck(box->check));
  EXPECT_EQ(box->check->GetState(), CATDlgUncheck);
  // Enabled again so that only the hidden frame can be the reason for the refusal below.
  box->name->SetSensitivity(CATDlgEnable);
  box->frame->SetVisibility(CATDlgHide);
  EXPECT_FALSE(catdialog::userTypes(box->name, "Other"));
  EXPECT_EQ(box->name->GetText(), "Torque");
  // Controls are not what other actions need.
  EXPECT_FALSE(catdialog::userTypes(box->choice, "x"));
  EXPECT_FALSE(catdialog::userClicksOK(box->frame));
  EXPECT_FALSE(catdialog::userClicksApply(box->frame));
  EXPECT_FALSE(catdialog::userClicksCheck(box->name));
}

TEST_F(CATDlgControlsTest, CombosKeepTheirLinesAndTheSelection) {
  CATDlgCombo* combo = box->choice;
  EXPECT_EQ(combo->GetLineCount(), 2);
  combo->SetLine("zwei", 1);
  CATUnicodeString line;
  combo->GetLine(line, 1);
  EXPECT_EQ(line, "zwei");
  // A line outside the range empties the caller's string instead of leaving "zwei" in it.
  combo->GetLine(line, 5);
  EXPECT_TRUE(line.IsNull());
  // An index outside the range clears the selection: it was 0 from the constructor and becomes -1.
  combo->SetSelect(7);
  EXPECT_EQ(combo->GetSelect(), -1);
  // Selects a valid line first, so that the -1 after ClearLine comes from the clearing and not
  // from the call before.
  combo->SetSelect(1);
  combo->ClearLine();
  EXPECT_EQ(combo->GetLineCount(), 0);
  EXPECT_EQ(combo->GetSelect(), -1);
}

TEST_F(CATDlgControlsTest, DialogsAreFoundByNameAndTitledFromTheirWindowsCatalogue) {
  // "Title" alone names the box itself, and a control's key starts with its name; the frame
  // between them isn't part of the key. The box already exists here, so its titles are looked up
  // no earlier than this.
  rq3test::writeFile(path("texts/TestBox.CATNls"), "Title = \"The box\";\nNameLbl.Title = \"Name\";\n");
  env().set("CATMsgCatalogPath", path("texts"));
  EXPECT_EQ(catdialog::find("NameEdt"), box->name);
  EXPECT_EQ(catdialog::find("NameEdt", box->frame), box->name);
  EXPECT_EQ(catdialog::find("NameEdt", main), box->name);
  // The search goes downwards from the given dialog, so a frame doesn't find the box that contains
  // it.
  EXPECT_EQ(catdialog::find("Box", box->frame), nullptr);
  EXPECT_EQ(catdialog::find("Nothing"), nullptr);

  EXPECT_EQ(box->GetTitle(), "The box");
  EXPECT_EQ(box->label->GetTitle(), "Name");
  // The catalogue has no entry for the combo, so its title stays null.
  EXPECT_TRUE(box->choice->GetTitle().IsNull());
  // A title set by the program wins over the catalogue, and text that resembles catalogue syntax
  // is kept literally.
  box->label->SetTitle(" = ");
  EXPECT_EQ(box->label->GetTitle(), " = ");

  Box* second = new Box(main);
  EXPECT_EQ(catdialog::find("NameEdt"), second->name) << "the one made last";
  // Deleting the newer box takes its names out of the search, and the older editor is found again.
  delete second;
  EXPECT_EQ(catdialog::find("NameEdt"), box->name);
}

}  // namespace
