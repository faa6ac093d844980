// The instance property page in the host's Properties dialog: which selection
// gets the page, what it shows of the instance, and what OK, Apply and Cancel
// write back to the instance in its father's reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATDictionary.h"
#include "CATDlgCheckButton.h"
#include "CATDlgCombo.h"
#include "CATDlgDialog.h"
#include "CATDlgEditor.h"
#include "CATDocument.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "PPInstancePropertiesEdtFactory.h"
#include "RQ3CAAToolsInstanceProperty.h"
#include "RQ3CoreServicesTest.h"
#include "RQ3Support.h"
#include "RQ3TestSupport.h"

namespace {

//   Top.CATProduct
//     Bolt.1  Bolt.CATPart  "Steel bolt", active "1", the PDM properties below
//     Nut.1   Nut.CATPart   active "TRUE", no PDM properties
//     Sub.1   Sub.CATProduct: Bolt.1 (PDM property Order "20")
class PPInstancePropertiesEdtTest : public rq3test::CoreServicesTest {
 protected:
  // A fatal failure in here makes GoogleTest skip the test body, so the tests can use top_ and
  // window_ without checking them.
  void SetUp() override {
    rq3test::CoreServicesTest::SetUp();
    // Registering only stores the function; loading runs it. Both come before the window is
    // opened, so the page's factory is in the dictionary by the time a test asks for the
    // Properties.
    CATRegisterLibrary("RQ3CAAPropertyPageImpl", RQ3CAAPropertyPageImplRegistration);
    ASSERT_TRUE(CATLoadRegisteredLibrary("RQ3CAAPropertyPageImpl"));
    catmodel::SessionBuilder b(dir() + "/cad");
    auto& bolt = b.part("Bolt.CATPart");
    auto& sub = b.product("Sub.CATProduct");
    // The property set belongs to the product that holds the instance, not to the part. Both
    // instances named Bolt.1 share Bolt.CATPart but have sets of their own, with Order "20" here
    // and "10" in Top, so a write to the wrong one shows.
    auto& subSet = sub.parameterSet("UserInstanceProperties");
    subSet.publish("Order", "String", "20");
    sub.instance(bolt).attributes().list("_Klix", {&subSet});
    auto& top = b.product("Top.CATProduct");
    auto& set = top.parameterSet("UserInstanceProperties");
    // Not in name order: the page sorts them.
    set.publish("Weight", "Real", "1.5");
    set.publish("Checked", "Boolean", "false");
    set.publish("Position", "Integer", "4");
    set.publish("Order", "String", "10");
    // A Length is a type the page lists by its label alone, with no field to edit; the tests
    // expect its value to come through each commit unchanged.
    set.publish("Gap", "Length", "0.005");
    top.instance(bolt)
        .description("Steel bolt")
        .attributes()
        .attribute("_ComponentActivationState", "1")
        .list("_Klix", {&set});
    // No "_Klix" list is given, which is what leaves this instance without added properties.
    top.instance(b.part("Nut.CATPart")).attributes().attribute("_ComponentActivationState", "TRUE");
    top.instance(sub);
    // The order matters from here: the documents must exist before top_ can be fetched, and the
    // window is opened from the storage name of top_.
    b.build();
    top_ = b.document(top);
    cathost::HostBuilder().build();
    window_ = catframe::openDocumentWindow(top_->StorageName().ConvertToUTF8());
    ASSERT_NE(window_, nullptr);
  }

  // The user selects the product and opens the Properties; null when no dialog opens.
  CATDlgDialog* open(const std::string& path) {
    // An empty path stands for the root product itself, which the test of the root relies on.
    CATPathElement* selected = catmodel::pathTo(top_, path);
    EXPECT_NE(selected, nullptr) << path;
    if (!selected) return nullptr;
    catframe::userSelects(window_->GetEditor(), {selected});
    // The test gives back its own reference on the path once the selection is made.
    selected->Release();
    CATDlgDialog* dialog = catframe::userOpensProperties(window_->GetEditor());
    // Lets the pending events of the dialog run, so that callers see the page in its settled
    // state.
    catloop::runUntilIdle();
    return dialog;
  }
  // Searches below the page and not the whole dialog, so a control of the same name elsewhere is
  // not picked up.
  static CATDialog* control(const std::string& name) {
    return catdialog::find(name, catdialog::find("PPInstancePropertiesDlg"));
  }
  static void type(const std::string& name, const std::string& text) {
    // ASSERT_TRUE leaves this helper only: the test is marked as failed but goes on with its next
    // step.
    ASSERT_TRUE(catdialog::userTypes(control(name), text)) << name;
    catloop::runUntilIdle();
  }
  // The page's controls, depth first, indented by level: name, what it shows, and how.
  static std::vector<std::string> page() {
    std::vector<std::string> lines;
    describe(catdialog::find("PPInstancePropertiesDlg"), "", lines);
    return lines;
  }
  // Writes one line for the control, then calls itself for each child with two more spaces. The
  // kind is found by casts; a control that is no editor, combo or check button shows just its
  // name, title and state.
  static void describe(CATDialog* dialog, const std::string& indent, std::vector<std::string>& lines) {
    if (!dialog) return;
    std::string line = indent + dialog->GetName().str();
    if (auto* editor = dynamic_cast<CATDlgEditor*>(dialog)) {
      line += " \"" + editor->GetText().ConvertToUTF8() + "\"";
    } else if (auto* combo = dynamic_cast<CATDlgCombo*>(dialog)) {
      // The lines are joined by bars and the chosen one gets a star: "false" and "true" with index
      // 0 selected give " [*false|true]".
      for (int i = 0; i < combo->GetLineCount(); ++i) {
        CATUnicodeString text;
        combo->GetLine(text, i);
        line +=
            std::string(i == 0 ? " [" : "|") + (i == combo->GetSelect() ? "*" : "") + text.ConvertToUTF8();
      }
      line += "]";
    } else if (auto* check = dynamic_cast<CATDlgCheckButton*>(dialog)) {
      line += check->GetState() == CATDlgCheck ? " [x]" : " [ ]";
    }
    // Title and state are added only when they differ from the usual, so a plain visible and
    // enabled control ends after its name or value.
    if (!dialog->GetTitle().IsNull()) line += " '" + dialog->GetTitle().ConvertToUTF8() + "'";
    if (dialog->GetVisibility() != CATDlgShow) line += " (hidden)";
    if (dialog->GetSensitivity() != CATDlgEnable) line += " (insensitive)";
    lines.push_back(line);
    for (CATDialog* child : dialog->GetChildren()) describe(child, indent + "  ", lines);
  }

  CATIProduct* product(const std::string& path) const { return catmodel::findProduct(top_, path); }
  // "name=value" of the instance's PDM properties (booleans "1"/"0").
  std::vector<std::string> properties(const std::string& path) const { return properties(product(path)); }
  // Reads the values back through the tools class and not through the page, so the tests see what
  // is stored in the model. The result keeps the order of publication, unlike the page, which
  // sorts by name.
  static std::vector<std::string> properties(CATIProduct* instance) {
    CATListValCATUnicodeString names, values;
    RQ3CAAToolsInstanceProperty::getAllKlixInstancePropertiesNamesAndValues(instance, names, values);
    std::vector<std::string> out;
    // The host's value lists count from 1, hence the bounds.
    for (int i = 1; i <= names.Size(); ++i)
      out.push_back(names[i].ConvertToUTF8() + "=" + values[i].ConvertToUTF8());
    return out;
  }
  std::string description(const std::string& path) const {
    CATUnicodeString text;
    CATIPrdProperties_var(CATBaseUnknown_var(product(path)))->GetDescriptionInst(text);
    return text.ConvertToUTF8();
  }
  // Counts the redraw events so far; tests compare it before and after a step, since earlier steps
  // may have left some.
  static size_t redraws() { return catmodel::events("redraw").size(); }

  // The values set up for Bolt.1 of Top, in order of publication and with the boolean false as
  // "0". Tests compare with it to show that nothing was written.
  const std::vector<std::string> kBoltProperties{"Weight=1.5", "Checked=0", "Position=4", "Order=10",
                                                 "Gap=0.005"};
  CATDocument* top_ = nullptr;
  CATFrmWindow* window_ = nullptr;
};

// Compares the whole page at once, so a missing, extra or misplaced control fails as well as a
// wrong value.
TEST_F(PPInstancePropertiesEdtTest, TheSelectedInstanceGetsAPageWithItsValues) {
  rq3test::writeFile(path("texts/ProductModelNLS.CATNls"), "_InstanceName = \"Name\";\n");
  rq3test::writeFile(path("texts/PPInstancePropertiesDlg.CATNls"),
                     "CorvaneInstancePropertiesPageTitle = \"PDM instance\";\n");
  // Set before the dialog opens, because the title and the labels are looked up in the catalogues
  // while the page is being built.
  env().set("CATMsgCatalogPath", path("texts"));
  CATDlgDialog* dialog = open("Bolt.1");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(catdialog::reachable(dialog));
  EXPECT_EQ(catframe::propertiesPages(), std::vector<std::string>{"PDM instance"});
  // The added properties come in name order, Checked to Weight, though they were published from
  // Weight to Gap. "Name " comes from the catalogue written above, while the description label has
  // no message there and shows its default.
  EXPECT_EQ(page(), (std::vector<std::string>{
                        "PPInstancePropertiesDlg",
                        "  ComponentFrame",
                        "    InstNameAndDescFrame",
                        "      InstNameLabel 'Name '",
                        "      InstNameEdt \"Bolt.1\"",
                        "      InstDescLabel 'Component Description '",
                        "      InstDescEdt \"Steel bolt\"",
                        "    ComponentActivationStateCkeBtn [x] 'Component Activation State' (insensitive)",
                        "  InstAddedPropertiesFrame",
                        "    EmptyLbl",
                        "    PropertyCheckedLbl \"Checked\" (insensitive)",
                        "    PropertyCheckedCmb [*false|true]",
                        "    PropertyGapLbl \"Gap\" (insensitive)",
                        "    PropertyOrderLbl \"Order\" (insensitive)",
                        "    PropertyOrderEdt \"10\"",
                        "    PropertyPositionLbl \"Position\" (insensitive)",
                        "    PropertyPositionEdt \"4\"",
                        "    PropertyWeightLbl \"Weight\" (insensitive)",
                        "    PropertyWeightEdt \"1.5\"",
                        "  RQ3CAAEntryPointsInstancePropertiesFrm",
                    }));
  // The activation state is shown only: the user cannot change it.
  EXPECT_FALSE(catdialog::userClicksCheck(control("ComponentActivationStateCkeBtn")));
}

// No catalogue is written here, so the page's title is the default text given in GetEditorTitle.
TEST_F(PPInstancePropertiesEdtTest, AnInstanceWithoutPdmPropertiesShowsNoAddedLinesAndOnlyOneIsActive) {
  ASSERT_NE(open("Nut.1"), nullptr);
  EXPECT_EQ(catframe::propertiesPages(), std::vector<std::string>{"Corvane Instance Properties"});
  const std::vector<std::string> lines = page();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  InstAddedPropertiesFrame (hidden)"), lines.end());
  // "TRUE" is no "1".
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "    ComponentActivationStateCkeBtn [ ] 'Component Activation State' (insensitive)"),
            lines.end());
}

// Two ways to end without a page: ExtractFromSelection leaves the root out because it has no
// father, and CreateObject fails once the framework is refused. The root comes first, while the
// licence is still granted, so that its case does not pass for the wrong reason.
TEST_F(PPInstancePropertiesEdtTest, ARootProductOrAnUnlicensedFactoryGivesNoPage) {
  EXPECT_EQ(open(""), nullptr) << "the root product is no instance";
  EXPECT_EQ(catdialog::find("Properties"), nullptr);
  catframe::refuseFramework("External");
  EXPECT_EQ(open("Bolt.1"), nullptr);
  EXPECT_EQ(catdialog::find("PPInstancePropertiesDlg"), nullptr);
}

// Changes each editable field in one go and then reads all of it back from the model under the new
// name.
TEST_F(PPInstancePropertiesEdtTest, OKWritesTheNameTheDescriptionAndTheTypedValues) {
  CATDlgDialog* dialog = open("Bolt.1");
  ASSERT_NE(dialog, nullptr);
  type("InstNameEdt", "Bolt.7");
  type("InstDescEdt", "Zinc bolt");
  type("PropertyOrderEdt", "11");
  type("PropertyPositionEdt", "5");
  type("PropertyWeightEdt", "2.25");
  ASSERT_TRUE(catdialog::userChooses(control("PropertyCheckedCmb"), 1));
  // Taken after the typing, so that only redraws caused by OK are counted.
  const size_t before = redraws();
  ASSERT_TRUE(catdialog::userClicksOK(dialog));
  catloop::runUntilIdle();
  EXPECT_EQ(catdialog::find("Properties"), nullptr) << "OK closes the dialog";
  // The old name must be gone: the instance is renamed in place, not copied.
  EXPECT_EQ(product("Bolt.1"), nullptr);
  ASSERT_NE(product("Bolt.7"), nullptr);
  EXPECT_EQ(description("Bolt.7"), "Zinc bolt");
  EXPECT_EQ(properties("Bolt.7"),
            (std::vector<std::string>{"Weight=2.25", "Checked=1", "Position=5", "Order=11", "Gap=0.005"}));
  unsigned char exists = 0;
  RQ3CAAToolsInstanceProperty::EnumPropertyType kind;
  CATUnicodeString state;
  RQ3CAAToolsInstanceProperty::getAttribute(product("Bolt.7"), "_ComponentActivationState", exists, kind,
                                            state);
  EXPECT_EQ(state, "1") << "the activation state is never written";
  EXPECT_EQ(redraws(), before + 1) << "the product is redrawn in the tree";
  EXPECT_TRUE(catdialog::notifies().empty());
}

// Sub.1/Bolt.1 is held by the reference of Sub.CATProduct, so the result is looked up in that
// document and not through Top.
TEST_F(PPInstancePropertiesEdtTest, ApplyWritesToTheInstanceInItsFathersReference) {
  // A name that differs in case only is a new name; a real typed with a point
  // is read under the locale's separator.
  rq3test::ScopedCommaLocale comma;
  ASSERT_TRUE(comma.active());
  CATDlgDialog* dialog = open("Sub.1/Bolt.1");
  ASSERT_NE(dialog, nullptr);
  // Index 4 is the name field: the page, its two nested frames and the name label come before it.
  EXPECT_EQ(page()[4], "      InstNameEdt \"Bolt.1\"");
  type("InstNameEdt", "BOLT.1");
  type("PropertyOrderEdt", "21");
  ASSERT_TRUE(catdialog::userClicksApply(dialog));
  catloop::runUntilIdle();
  EXPECT_TRUE(catdialog::reachable(dialog)) << "Apply keeps the dialog open";
  CATDocument* sub = catmodel::findDocument(dir() + "/cad/Sub.CATProduct");
  ASSERT_NE(sub, nullptr);
  // The lookup by "BOLT.1" also proves that the change of case was stored.
  EXPECT_EQ(properties(catmodel::findProduct(sub, "BOLT.1")), std::vector<std::string>{"Order=21"});
  EXPECT_EQ(properties("Bolt.1"), kBoltProperties) << "another instance of the part";
  ASSERT_TRUE(catdialog::userClicksCancel(dialog));
  catloop::runUntilIdle();

  // The second half edits a real, which Sub.1/Bolt.1 does not have, so the dialog is opened anew
  // on Bolt.1 of Top.
  dialog = open("Bolt.1");
  ASSERT_NE(dialog, nullptr);
  type("PropertyWeightEdt", "2.5");
  ASSERT_TRUE(catdialog::userClicksApply(dialog));
  // With a comma as the separator, a plain locale-bound conversion would stop at the point and
  // give 2; the expected value is the full 2.5, written back with a point.
  EXPECT_EQ(properties("Bolt.1")[0], "Weight=2.5");
}

// A bad number must not hold up the rest of the commit: in each round Order takes the same text
// and has to change while the number stays.
TEST_F(PPInstancePropertiesEdtTest, AValueItsTypeCannotTakeIsRefusedAndTheOthersAreWritten) {
  CATDlgDialog* dialog = open("Bolt.1");
  ASSERT_NE(dialog, nullptr);
  // "12abc" is the telling case: a conversion that stops at the first bad character would store
  // 12, yet Position has to remain 4.
  const struct {
    const char* field;
    const char* typed;
  } refused[] = {
      {"PropertyPositionEdt", "abc"}, {"PropertyPositionEdt", "12abc"}, {"PropertyWeightEdt", "heavy"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.typed);
    // The same dialog serves all three rounds, since Apply leaves it open.
    type(r.field, r.typed);
    type("PropertyOrderEdt", r.typed);
    ASSERT_TRUE(catdialog::userClicksApply(dialog));
    catloop::runUntilIdle();
    // Text is any text; the number keeps its value; nothing is reported.
    EXPECT_EQ(properties("Bolt.1"), (std::vector<std::string>{"Weight=1.5", "Checked=0", "Position=4",
                                                              std::string("Order=") + r.typed, "Gap=0.005"}));
    EXPECT_TRUE(catdialog::notifies().empty());
    EXPECT_TRUE(catdialog::reachable(dialog));
  }
}

// Both ways out run on the same model, so the second round finds Bolt.1 under its old name only if
// the first one wrote nothing.
TEST_F(PPInstancePropertiesEdtTest, CancelOrTheCloseBoxWritesNothing) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    CATDlgDialog* dialog = open("Bolt.1");
    ASSERT_NE(dialog, nullptr);
    type("InstNameEdt", "Bolt.9");
    type("InstDescEdt", "Other");
    type("PropertyPositionEdt", "8");
    // An equal count afterwards shows that leaving the dialog does not even refresh the tree.
    const size_t before = redraws();
    if (closeBox)
      catdialog::userClosesWindow(dialog);
    else
      ASSERT_TRUE(catdialog::userClicksCancel(dialog));
    catloop::runUntilIdle();
    EXPECT_EQ(catdialog::find("Properties"), nullptr);
    EXPECT_NE(product("Bolt.1"), nullptr);
    EXPECT_EQ(description("Bolt.1"), "Steel bolt");
    EXPECT_EQ(properties("Bolt.1"), kBoltProperties);
    EXPECT_EQ(redraws(), before);
  }
}

}  // namespace
