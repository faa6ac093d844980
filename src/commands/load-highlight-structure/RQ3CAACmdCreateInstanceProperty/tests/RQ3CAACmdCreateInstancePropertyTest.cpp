// The instance-property dialog: a typed property written on every instance
// selected when it started, a value that does not fit its type refused with
// the dialog left open, and a dialog cancelled or closed writing nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATDlgCombo.h"
#include "CATDlgEditor.h"
#include "CATDocument.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATFrmWindow.h"
#include "CATIContainer.h"
#include "CATIProduct.h"
#include "CATISpecObject.h"
#include "CATListOfCATUnicodeString.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "CompanionStandIn.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAACmdCreateInstanceProperty.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAAToolsInstanceProperty.h"
#include "RQ3CommandTest.h"
#include "RQ3Installation.h"
#include "RQ3Support.h"
#include "RQ3TestSupport.h"

namespace {

const char* const kDialogs = "RQ3CAAIHMMessageDialog";
const char* const kDialog = "RQ3CAACmdCreateInstancePropertyMain";
// These values are passed as line numbers to the type combo, so they must keep the order of its
// lines.
enum { kInteger, kReal, kString, kBoolean };

class RQ3CAACmdCreateInstancePropertyTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdCreateInstancePropertyTable(); }
  // Of the four type words only Integer gets a text in "LiteralsNLS"; the others show that a
  // missing entry falls back to the word itself.
  void prepareInstallation(rq3test::Installation& installation) override {
    installation.message(kDialogs, "11102", "The process is stopped")
        .message(kDialogs, "11161", "A setting is missing: %1")
        .message(kDialogs, "11149", "The selection holds no instance")
        .message(kDialogs, "20118", "Select the instances first")
        .message(kDialogs, "11536", "The value does not fit the type")
        .message(kDialogs, "11232", "The property could not be written:")
        .message(kDialogs, "11534", "%1 not created on %2")
        .message(kDialogs, "11535", "%1 not updated on %2")
        .message("LiteralsNLS", "Integer", "Whole number")
        .message(kDialog, "Title", "Instance property");
  }
  void SetUp() override {
    CommandTest::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so it has to be asked for
    // here before the session is used.
    if (HasFatalFailure()) return;
    answerBusyAndLock();
    // Three different parts, so that a test can select two instances and use the third to show
    // that the rest stays untouched.
    auto& top = session().product("Top.CATProduct");
    top.instance(session().part("Bracket.CATPart"), "Bracket.1");
    top.instance(session().part("Bolt.CATPart"), "Bolt.1");
    top.instance(session().part("Nut.CATPart"), "Nut.1");
    buildSession();
    window = open("Top.CATProduct");
    ASSERT_NE(window, nullptr);
  }
  CATDocument* top() const { return window->GetEditor()->GetDocument(); }
  void select(const std::vector<std::string>& instances) {
    std::vector<CATPathElement*> paths;
    for (const std::string& name : instances) {
      CATPathElement* path = catmodel::pathTo(top(), name);
      ASSERT_NE(path, nullptr) << name;
      paths.push_back(path);
    }
    catframe::userSelects(window->GetEditor(), paths);
    // Each path is released once it has been handed to the selection; the fixture keeps none of
    // them.
    for (CATPathElement* path : paths) path->Release();
  }
  // The dialog started and shown; null when it is not.
  CATDialog* startDialog() {
    // Null covers both a command that did not start and a dialog that exists but cannot be reached
    // by the user, so a test that expects no dialog can simply compare with null.
    if (!start("Mav2CreateInstanceProperty")) return nullptr;
    CATDialog* dialog = catdialog::find(kDialog);
    return dialog && catdialog::reachable(dialog) ? dialog : nullptr;
  }
  static CATDialog* control(CATDialog* dialog, const char* name) { return catdialog::find(name, dialog); }
  // The user fills the dialog in: the type first (which empties the editors), then the name and value.
  void fill(CATDialog* dialog, int type, const std::string& name, const std::string& value, int boolean = 1) {
    ASSERT_TRUE(catdialog::userChooses(control(dialog, "PropertyTypeCmb"), type));
    ASSERT_TRUE(catdialog::userTypes(control(dialog, "PropertyNameEdt"), name));
    // The value goes to the control that is visible for the type: a Boolean uses the line number
    // and ignores the text, the other types the reverse.
    if (type == kBoolean)
      ASSERT_TRUE(catdialog::userChooses(control(dialog, "BoolPropertyValueCmb"), boolean));
    else
      ASSERT_TRUE(catdialog::userTypes(control(dialog, "PropertyValueEdt"), value));
    catloop::runUntilIdle();
  }
  // "name=value" of the instance's properties, in order.
  std::vector<std::string> properties(const std::string& instance) {
    // Read from the model through the same call the dialog uses to tell whether a property exists;
    // the lists count from 1.
    CATListValCATUnicodeString names, values;
    RQ3CAAToolsInstanceProperty::getAllKlixInstancePropertiesNamesAndValues(
        catmodel::findProduct(top(), instance), names, values);
    std::vector<std::string> out;
    for (int i = 1; i <= names.Size(); ++i)
      out.push_back(std::string(names[i].CastToCharPtr()) + "=" + values[i].CastToCharPtr());
    return out;
  }
  // The type of each parameter of that name the document publishes.
  std::vector<std::string> typesOf(const std::string& name) {
    std::vector<std::string> types;
    // A published name matches when it ends with the name sought: for "Colour" only the last 6
    // characters are compared, so whatever stands in front does not matter. The length test comes
    // first because the subtraction would wrap around for a shorter name.
    for (const catmodel::ParameterRecord& p : catmodel::parameters(top()))
      if (p.name.size() >= name.size() && p.name.compare(p.name.size() - name.size(), name.size(), name) == 0)
        types.push_back(p.type);
    return types;
  }
  size_t count(const std::string& word) const {
    size_t n = 0;
    // The comparison adds 1 for a request with that word and 0 for any other.
    for (const companion::Request& r : companion().requests()) n += r.word == word;
    return n;
  }

  CATFrmWindow* window = nullptr;
};

// Four runs of the command on one selection, one for each type. The properties add up, so each
// round also checks that the earlier ones are still there, unchanged and in order.
TEST_F(RQ3CAACmdCreateInstancePropertyTest, EachTypeIsWrittenOnEverySelectedInstance) {
  const struct {
    int type;
    const char* name;
    const char* typed;
    int boolean;
    const char* stored;
    const char* parameterType;
  } cases[] = {
      {kString, "Colour", "Blue steel", 0, "Blue steel", "String"},
      {kInteger, "Position", "12", 0, "12", "Integer"},
      {kReal, "Weight", "2.5", 0, "2.5", "Real"},
      {kBoolean, "Checked", "", 0, "0", "Boolean"},
  };
  // Selected once, before the loop: the later runs rely on the selection outliving the dialog.
  select({"Bracket.1", "Bolt.1"});
  std::vector<std::string> expected;
  size_t runs = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CATDialog* dialog = startDialog();
    ASSERT_NE(dialog, nullptr);
    ++runs;
    // The start asks for no lock (the process rules of the command): there is none to give back.
    EXPECT_EQ(count("LockSocketServerCommand"), 0u);
    EXPECT_EQ(count("UnlockSocketServerCommand"), 0u);
    fill(dialog, c.type, c.name, c.typed, c.boolean);
    ASSERT_TRUE(catdialog::userClicksOK(dialog));
    catloop::runUntilIdle();
    EXPECT_EQ(catdialog::find(kDialog), nullptr) << "OK ends the dialog";
    EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
    // After the third round the list is "Colour=Blue steel", "Position=12", "Weight=2.5", and both
    // selected instances must show exactly that.
    expected.push_back(std::string(c.name) + "=" + c.stored);
    EXPECT_EQ(properties("Bracket.1"), expected);
    EXPECT_EQ(properties("Bolt.1"), expected);
    // The type is expected twice, once for each of the two selected instances; a third entry would
    // mean the unselected one was written too.
    EXPECT_EQ(typesOf(c.name), (std::vector<std::string>{c.parameterType, c.parameterType}));
  }
  EXPECT_TRUE(properties("Nut.1").empty()) << "not selected";
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(shown().empty()) << shown().front();
  EXPECT_EQ(count("UnlockSocketServerCommand"), 0u) << "nothing is asked of the companion";
}

TEST_F(RQ3CAACmdCreateInstancePropertyTest, AValueThatDoesNotFitItsTypeIsRefusedAndTheDialogStays) {
  select({"Bracket.1", "Bolt.1"});
  CATDialog* dialog = startDialog();
  ASSERT_NE(dialog, nullptr);
  const struct {
    int type;
    // Two ways to fail for each type: "abc" and "two" give no number at all, while "12abc" and
    // "2.5 kg" begin with one but are read only for 2 of 5 and 3 of 6 characters.
    const char* typed;
  } refused[] = {{kInteger, "abc"}, {kInteger, "12abc"}, {kReal, "two"}, {kReal, "2.5 kg"}};
  size_t told = 0;
  for (const auto& r : refused) {
    SCOPED_TRACE(r.typed);
    fill(dialog, r.type, "Position", r.typed);
    ASSERT_TRUE(catdialog::userClicksOK(dialog));
    catloop::runUntilIdle();
    // Exactly one more message for each refusal, counted from the start of the test.
    ASSERT_EQ(shown().size(), ++told);
    EXPECT_EQ(shown().back(), "The value does not fit the type");
    EXPECT_TRUE(catdialog::reachable(dialog)) << "the dialog stays";
    EXPECT_TRUE(properties("Bracket.1").empty());
  }
  // The user mends the value.
  fill(dialog, kInteger, "Position", "12");
  ASSERT_TRUE(catdialog::userClicksOK(dialog));
  catloop::runUntilIdle();
  // The same dialog accepts the mended value, so a refusal must leave it unfinished and keep the
  // worker with its instances.
  EXPECT_EQ(properties("Bracket.1"), std::vector<std::string>{"Position=12"});
  EXPECT_EQ(properties("Bolt.1"), std::vector<std::string>{"Position=12"});
}

// Both ways out are tried with a valid value filled in, so it is the cancelling and not a refused
// value that keeps the property from being written. The second round also shows that the command
// can start again after a cancelled one.
TEST_F(RQ3CAACmdCreateInstancePropertyTest, ADialogCancelledOrClosedWritesNothing) {
  select({"Bracket.1", "Bolt.1"});
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    CATDialog* dialog = startDialog();
    ASSERT_NE(dialog, nullptr);
    fill(dialog, kString, "Colour", "Blue");
    if (closeBox)
      catdialog::userClosesWindow(static_cast<CATDlgWindow*>(dialog));
    else
      ASSERT_TRUE(catdialog::userClicksCancel(dialog));
    catloop::runUntilIdle();
    EXPECT_EQ(catdialog::find(kDialog), nullptr);
    // Checked besides the dialog's disappearance, because the run could outlive the window if the
    // worker's process were not released.
    EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
    EXPECT_TRUE(properties("Bracket.1").empty());
    EXPECT_TRUE(properties("Bolt.1").empty());
  }
  EXPECT_TRUE(shown().empty());
}

// Checks the inputs without writing anything: first the starting state, then the switch to Boolean
// and back to a type that is typed.
TEST_F(RQ3CAACmdCreateInstancePropertyTest, TheControlsFollowTheTypeChosen) {
  select({"Bracket.1"});
  CATDialog* dialog = startDialog();
  ASSERT_NE(dialog, nullptr);
  // The title comes from the dialog's own catalogue, so this also covers the name
  // GetResourceFilename gives at index 0.
  EXPECT_EQ(dialog->GetTitle(), "Instance property");
  auto* type = static_cast<CATDlgCombo*>(control(dialog, "PropertyTypeCmb"));
  auto* boolean = static_cast<CATDlgCombo*>(control(dialog, "BoolPropertyValueCmb"));
  CATDialog* value = control(dialog, "PropertyValueEdt");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(boolean, nullptr);
  std::vector<std::string> lines;
  for (int i = 0; i < type->GetLineCount(); ++i) {
    CATUnicodeString line;
    type->GetLine(line, i);
    lines.push_back(line.CastToCharPtr());
  }
  // The first line is the catalogue's text and the other three are the default words. The order is
  // as important as the texts, since the dialog works with line numbers.
  EXPECT_EQ(lines, (std::vector<std::string>{"Whole number", "Real", "String", "Boolean"}));
  EXPECT_EQ(type->GetSelect(), kInteger);
  EXPECT_TRUE(catdialog::reachable(value));
  EXPECT_FALSE(catdialog::reachable(boolean));

  auto* name = static_cast<CATDlgEditor*>(control(dialog, "PropertyNameEdt"));
  // Both editors are filled first, otherwise their being empty after the change of type would
  // prove nothing.
  ASSERT_TRUE(catdialog::userTypes(name, "Count"));
  ASSERT_TRUE(catdialog::userTypes(value, "5"));
  // Another type empties the name and the value and shows what takes the value.
  ASSERT_TRUE(catdialog::userChooses(type, kBoolean));
  EXPECT_EQ(name->GetText(), "");
  EXPECT_EQ(static_cast<CATDlgEditor*>(value)->GetText(), "");
  EXPECT_FALSE(catdialog::reachable(value));
  EXPECT_TRUE(catdialog::reachable(boolean));
  EXPECT_EQ(boolean->GetSelect(), 1);
  // Moved off its default on purpose, so that the next change of type has something to put back.
  ASSERT_TRUE(catdialog::userChooses(boolean, 0));
  // ... and puts the Boolean back on "true".
  ASSERT_TRUE(catdialog::userChooses(type, kReal));
  EXPECT_EQ(boolean->GetSelect(), 1);
  EXPECT_TRUE(catdialog::reachable(value));
  EXPECT_FALSE(catdialog::reachable(boolean));
  ASSERT_TRUE(catdialog::userClicksCancel(dialog));
  catloop::runUntilIdle();
}

// Makes the model refuse the write and checks what the user is told. The failure has to be
// arranged before OK is clicked; the start and the selection are not affected by it.
TEST_F(RQ3CAACmdCreateInstancePropertyTest, APropertyThatCannotBeWrittenIsToldForEachInstance) {
  // The instances' properties live in the container of the assembly's reference, which refuses new sets.
  CATISpecObject* root = nullptr;
  // The empty instance name asks for the root product of the assembly, not for one of its
  // instances.
  ASSERT_EQ(
      catmodel::findProduct(top(), "")->QueryInterface(IID_CATISpecObject, reinterpret_cast<void**>(&root)),
      S_OK);
  CATIContainer* container = root->GetFeatContainer();
  root->Release();
  ASSERT_NE(container, nullptr);
  catmodel::failCall(container, "CreateParameterSet");
  container->Release();

  select({"Bracket.1", "Bolt.1"});
  CATDialog* dialog = startDialog();
  ASSERT_NE(dialog, nullptr);
  fill(dialog, kString, "Colour", "Blue");
  ASSERT_TRUE(catdialog::userClicksOK(dialog));
  catloop::runUntilIdle();
  // One message holding a line for each instance, which shows that the second was tried after the
  // first had failed. The wording is "not created" because neither instance had the property
  // before the write.
  EXPECT_EQ(shown(),
            std::vector<std::string>{"Colour not created on Bracket.1\nColour not created on Bolt.1\n"});
  EXPECT_EQ(catdialog::find(kDialog), nullptr) << "the dialog ends all the same";
  EXPECT_TRUE(properties("Bracket.1").empty());
}

// The user types a point although the locale wants a comma. The dialog turns "2.5" into "2,5",
// which passes its check and is handed on; read back from the model, the value has the point
// again.
TEST_F(RQ3CAACmdCreateInstancePropertyTest, WithACommaLocaleARealIsHandedOnWithTheComma) {
  rq3test::ScopedCommaLocale comma;
  // The machine may lack such a locale; the test is then skipped, as it would only repeat the
  // ordinary case.
  if (!comma.active()) GTEST_SKIP() << "no comma locale";
  select({"Bracket.1"});
  CATDialog* dialog = startDialog();
  ASSERT_NE(dialog, nullptr);
  fill(dialog, kReal, "Weight", "2.5");
  ASSERT_TRUE(catdialog::userClicksOK(dialog));
  catloop::runUntilIdle();
  EXPECT_TRUE(shown().empty()) << shown().front();
  EXPECT_EQ(properties("Bracket.1"), std::vector<std::string>{"Weight=2.5"});
}

// A start that stops, at its check of the selection or in the start-up,
// unlocks no lock it never asked for: the companion gets no request at all.
TEST_F(RQ3CAACmdCreateInstancePropertyTest, AStartThatStopsShowsNoDialogAndUnlocksNothing) {
  // The case that breaks the installation comes last, because its removed setting is not put back
  // within the loop.
  const struct {
    const char* what;
    bool startUpFails;
    const char* told;
  } cases[] = {
      {"nothing selected", false, "Select the instances first"},
      {"the start-up fails", true, "The process is stopped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared in each round, so that the empty list of requests below speaks for this start alone.
    companion().clearRecord();
    if (c.startUpFails) {
      // A setting every command needs is missing: the start-up stops before the companion.
      select({"Bracket.1"});
      // The configuration object is dropped and initialised again so that it reads the changed
      // installation; one made earlier could still hold the removed setting.
      install().removeVar("Klix_files_dir").build();
      RQ3CAAEnvConfig::removeInstance();
      ASSERT_EQ(RQ3CAAEnvConfig::getInstance()->init(), S_OK);
    }
    // Messages pile up over the rounds, so the count before the start is kept. More than one new
    // message is allowed, but the last one must be the expected one.
    const size_t told = shown().size();
    EXPECT_EQ(startDialog(), nullptr);
    catloop::runUntilIdle();
    EXPECT_EQ(catdialog::find(kDialog), nullptr);
    ASSERT_GT(shown().size(), told);
    EXPECT_EQ(shown().back(), c.told);
    EXPECT_TRUE(companion().requests().empty()) << companion().requests().front().word;
    EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
  }
}

}  // namespace
