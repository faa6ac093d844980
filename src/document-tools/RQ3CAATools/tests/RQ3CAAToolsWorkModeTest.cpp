// Work modes and the switcher on a product whose parts are loaded in each mode.
#include <gtest/gtest.h>

#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "CATPrsWorkModeServices.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "ToolsTestWorld.h"
#include "WinError.h"

namespace {

// Builds one assembly with its children in different host modes and resolves them by instance
// name. The tests switch through the static services or through a switcher object, then compare
// the host's own answer with the journal and the system log. The host's numbers seen here are 0
// for visualisation, 1 for default, 2 for BREP and 3 for design, and they are not the values of
// EnumWorkMode.
class RQ3CAAToolsWorkModeTest : public ToolsTestWorld {
 protected:
  void SetUp() override {
    ToolsTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& top = b.product("Top.CATProduct");
    top.instance(b.part("Bracket.CATPart")).visualisation();  // Bracket.1
    top.instance(b.part("Bolt.CATPart")).workMode(1);         // Bolt.1, default
    top.instance(b.part("Nut.CATPart")).workMode(2);          // Nut.1, BREP
    top.instance(b.part("Pin.CATPart"));                      // Pin.1, design
    top.instance(b.product("Sub.CATProduct")).workMode(1);    // Sub.1
    top.instance(b.part("Odd.CATPart")).workMode(4);          // a host mode the system does not know
    // The two cache names serve the test that judges by file name. The first ends with .CGR in
    // capitals, and the second has the right ending but belongs to a .model file and not to a
    // part.
    top.instance(b.part("Upper.CATPart")).visualisation().cgrCache(cad() + "/cache/Upper.CATPart.CGR");
    top.instance(b.part("Bolt2.CATPart")).visualisation().cgrCache(cad() + "/cache/Bolt.model.cgr");
    b.build();
    top_ = b.document(top);
  }
  CATIProduct* at(const char* instance) { return catmodel::findProduct(top_, instance); }
  // Asks the host directly, without the services under test, so a wrong mapping there cannot hide
  // itself. A failed call gives -1, which is none of the host's modes.
  static int hostMode(CATIProduct* p) {
    int m = -1;
    return SUCCEEDED(CATPrsWorkModeServices::GetWorkMode(p, m)) ? m : -1;
  }
  // Joins the recorded switches as "document=mode " in their order, so an empty string means that
  // the host was not asked to switch at all.
  static std::string switches() {
    std::string s;
    for (const auto& e : catmodel::events("setWorkMode")) s += e.document + "=" + e.format + " ";
    return s;
  }
  // Builds the text of the expected record and counts nothing itself; the tests pass the result to
  // count() together with the system log.
  std::string errors(const char* operation, int code, const std::string& message) {
    return record(std::string("RQ3CAAToolsWorkModeServices::") + operation, code, message);
  }
  CATDocument* top_ = nullptr;
};

TEST_F(RQ3CAAToolsWorkModeTest, HostModesMapToTheSystemsModes) {
  const struct {
    const char* instance;
    EnumWorkMode mode;
  } cases[] = {{"Bracket.1", WORK_MODE_VISU},
               {"Bolt.1", WORK_MODE_DEFAULT},
               {"Nut.1", WORK_MODE_BREP},
               {"Pin.1", WORK_MODE_DESIGN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instance);
    // Set anew for each case so that a value left by the case before cannot pass for an answer.
    EnumWorkMode mode = WORK_MODE_NONE;
    EXPECT_EQ(RQ3CAAToolsWorkModeServices::getWorkModeCAA(at(c.instance), mode), S_OK);
    EXPECT_EQ(mode, c.mode);
  }
  // Starts from a valid mode, so that WORK_MODE_NONE afterwards proves the failing call cleared
  // it. The same is done before the null product.
  EnumWorkMode mode = WORK_MODE_DESIGN;
  EXPECT_EQ(RQ3CAAToolsWorkModeServices::getWorkModeCAA(at("Odd.1"), mode), E_FAIL);
  EXPECT_EQ(mode, WORK_MODE_NONE);
  // The record carries the host's number 4, the one given to Odd.1 in SetUp.
  EXPECT_EQ(count(systemLog(), errors("getWorkModeCAA", 9006, "Unknown work mode : 4")), 1);
  mode = WORK_MODE_DESIGN;
  EXPECT_EQ(RQ3CAAToolsWorkModeServices::getWorkModeCAA(nullptr, mode), E_FAIL);
  EXPECT_EQ(mode, WORK_MODE_NONE);
  EXPECT_EQ(count(systemLog(), errors("getWorkModeCAA", 9001, "Null input : ipi_catiproduct")), 1);
}

TEST_F(RQ3CAAToolsWorkModeTest, WithoutTheHostsAnswerTheCacheFileNameTells) {
  // Bracket.CATPart.cgr ends with ".cgr"; the ending is compared with its case; a
  // representation that is not a part's is no answer at all.
  const struct {
    const char* instance;
    HRESULT rc;
    // The value expected in the output, also for the failing case: Bolt2.1 returns E_FAIL and
    // still sets 0.
    unsigned char visual;
  } names[] = {{"Bracket.1", S_OK, 1}, {"Upper.1", S_OK, 0}, {"Bolt2.1", E_FAIL, 0}};
  for (const auto& c : names) {
    SCOPED_TRACE(c.instance);
    // 9 is neither of the two possible answers, so an output that was left unwritten would show.
    unsigned char visual = 9;
    EXPECT_EQ(RQ3CAAToolsWorkModeServices::isVisualWorkMode(at(c.instance), visual), c.rc);
    EXPECT_EQ(visual, c.visual);
  }

  // With GetWorkMode failing, getWorkMode has to fall back on the cache file name. A visual answer
  // is enough to return WORK_MODE_VISU.
  catmodel::failCall(at("Bracket.1"), "GetWorkMode");
  catmodel::failCall(at("Upper.1"), "GetWorkMode");
  EnumWorkMode mode = WORK_MODE_NONE;
  EXPECT_EQ(RQ3CAAToolsWorkModeServices::getWorkMode(at("Bracket.1"), mode), S_OK);
  EXPECT_EQ(mode, WORK_MODE_VISU);
  // For Upper.1 the name says "not visual", which does not tell which other mode it is. The mode
  // stays unknown and the call fails, but no record is written, because isVisualWorkMode itself
  // succeeded.
  EXPECT_EQ(RQ3CAAToolsWorkModeServices::getWorkMode(at("Upper.1"), mode), E_FAIL);
  EXPECT_EQ(mode, WORK_MODE_NONE);
  EXPECT_EQ(count(systemLog(), errors("getWorkMode", 9004, "Failed operation : isVisualWorkMode")), 0);

  // Now the fallback fails too, since the representation holding the file name cannot be reached.
  // Both methods write their own record, so the same message appears once under each name.
  catmodel::failCall(at("Bracket.1"), "GetMasterShapeRepresentation");
  EXPECT_EQ(RQ3CAAToolsWorkModeServices::getWorkMode(at("Bracket.1"), mode), E_FAIL);
  EXPECT_EQ(count(systemLog(), errors("isVisualWorkMode", 9004, "Failed operation : isVisualWorkMode")), 1);
  EXPECT_EQ(count(systemLog(), errors("getWorkMode", 9004, "Failed operation : isVisualWorkMode")), 1);
  EXPECT_EQ(RQ3CAAToolsWorkModeServices::getWorkMode(nullptr, mode), E_FAIL);
}

TEST_F(RQ3CAAToolsWorkModeTest, ASwitchIsReadBackOnce) {
  CATIProduct* bracket = at("Bracket.1");
  // A full switch: the host's mode goes from 0 to 3 and the reference product, not loaded in
  // visualisation, becomes available.
  EXPECT_EQ(RQ3CAAToolsWorkModeServices::setWorkMode(bracket, WORK_MODE_DESIGN), S_OK);
  EXPECT_EQ(hostMode(bracket), 3);
  EXPECT_NE(bracket->GetReferenceProduct(), NULL_var);
  // One switch writes two PERFX lines, one with the mode's name and one with nothing after the
  // words, so the second search text ends with the closing tag.
  EXPECT_EQ(count(xmlJournal(), "PERFX real switch DESIGN"), 1);
  EXPECT_EQ(count(xmlJournal(), "PERFX real switch </msg>"), 1);

  // The host accepts the switch but the part stays where it was.
  CATIProduct* pin = at("Pin.1");
  // Here the fault returns S_OK without switching. The call can fail only because the mode is read
  // back: it is still design where visualisation was asked for.
  catmodel::failCall(pin, "SetWorkMode", S_OK);
  EXPECT_EQ(RQ3CAAToolsWorkModeServices::setWorkMode(pin, WORK_MODE_VISU), E_FAIL);
  // The faults are cleared between the attempts so that each one meets a single kind of failure:
  // no effect, an exception, an error code.
  catmodel::clearFaults(pin);
  catmodel::throwOnCall(pin, "SetWorkMode", "cannot switch");
  EXPECT_EQ(RQ3CAAToolsWorkModeServices::setWorkMode(pin, WORK_MODE_VISU), E_FAIL);
  catmodel::clearFaults(pin);
  catmodel::failCall(pin, "SetWorkMode", E_FAIL);
  EXPECT_EQ(RQ3CAAToolsWorkModeServices::setWorkMode(pin, WORK_MODE_VISU), E_FAIL);
  // Three calls failed but two records are expected, so the ways of failing are not all reported
  // with this message.
  EXPECT_EQ(count(systemLog(), errors("setWorkMode", 9004, "Failed operation : SetWorkMode")), 2);
  EXPECT_EQ(hostMode(pin), 3);

  EXPECT_EQ(RQ3CAAToolsWorkModeServices::setWorkMode(at("Bolt.1"), WORK_MODE_NONE), E_FAIL);
  // 5 lies outside the modes the service accepts and is reported with its number. WORK_MODE_NONE
  // above is refused as well, as it is no mode to switch to.
  EXPECT_EQ(RQ3CAAToolsWorkModeServices::setWorkMode(at("Bolt.1"), static_cast<EnumWorkMode>(5)), E_FAIL);
  EXPECT_EQ(count(systemLog(), errors("setWorkMode", 9006, "Unknown work mode : 5")), 1);
  EXPECT_EQ(RQ3CAAToolsWorkModeServices::setWorkMode(nullptr, WORK_MODE_VISU), E_FAIL);
  EXPECT_EQ(hostMode(at("Bolt.1")), 1);
}

TEST_F(RQ3CAAToolsWorkModeTest, NothingIsSwitchedWhileCATIAsCacheIsOff) {
  // The setting belongs to the class and not to an object, so it holds for the static calls and
  // for the switcher alike.
  RQ3CAAToolsWorkModeServices::setCatiaCacheActivated(0);
  EXPECT_EQ(RQ3CAAToolsWorkModeServices::setWorkMode(at("Bracket.1"), WORK_MODE_DESIGN), S_FALSE);
  RQ3CAAToolsSwitchMgt switcher(1);
  EXPECT_EQ(switcher.setWorkMode(at("Bolt.1"), WORK_MODE_DESIGN, WORK_MODE_NONE, "", 1), S_FALSE);
  // The last argument 1 forces a switch when switching is disabled, but it does not get past the
  // cache setting. This method returns S_OK although nothing was switched, so its result cannot be
  // used to tell.
  EXPECT_EQ(switcher.switchDesign("Nut.CATPart", at("Nut.1"), 1), S_OK);
  EXPECT_EQ(switches(), "");
  // One line for each of the three attempts above: the service, setWorkMode of the switcher, and
  // switchDesign.
  EXPECT_EQ(count(xmlJournal(), "CATIA cache is not activated, switch is not allowed"), 3);
  CATIProduct* registered = nullptr;
  // A switch that did not take place registers nothing, which is also why restoreAll finds nothing
  // to do and returns S_FALSE.
  EXPECT_EQ(switcher.getCATIProduct("Bolt.CATPart", registered), E_FAIL);
  EXPECT_EQ(switcher.getCATIProduct("Nut.CATPart", registered), E_FAIL);
  EXPECT_EQ(switcher.restoreAll(0), S_FALSE);

  // Turned on again because the setting would outlive this test. The same switch of Bracket.1 then
  // succeeds, so the setting alone had stopped it.
  RQ3CAAToolsWorkModeServices::setCatiaCacheActivated(1);
  EXPECT_EQ(RQ3CAAToolsWorkModeServices::setWorkMode(at("Bracket.1"), WORK_MODE_DESIGN), S_OK);
}

TEST_F(RQ3CAAToolsWorkModeTest, RestoreAllPutsEverySwitchedPartBack) {
  RQ3CAAToolsSwitchMgt switcher(1);
  // Visualisation, then default, then design: registered once, with its first mode.
  CATIProduct* bracket = at("Bracket.1");
  // The mode to restore is the one found at this first switch. If the second switch replaced it,
  // Bracket would come back in default instead of visualisation.
  EXPECT_EQ(switcher.switchDefault("Bracket.CATPart", bracket, 0), S_OK);
  EXPECT_EQ(switcher.switchDesign("Bracket.CATPart", bracket, 0), S_OK);
  EXPECT_EQ(hostMode(bracket), 3);
  // Default, now design: restored through visualisation.
  EXPECT_EQ(switcher.switchDesign("Bolt.CATPart", nullptr, 0), E_FAIL);  // not registered yet
  EXPECT_EQ(switcher.switchDesign("Bolt.CATPart", at("Bolt.1"), 0), S_OK);
  // BREP, now design: left in design.
  EXPECT_EQ(switcher.switchDesign("Nut.CATPart", at("Nut.1"), 0), S_OK);
  // Design, now default: brought back to BREP, not further.
  EXPECT_EQ(switcher.setWorkMode(at("Pin.1"), WORK_MODE_DEFAULT, WORK_MODE_NONE, "", 0), S_OK);
  // A product's document is switched but never registered.
  EXPECT_EQ(switcher.setWorkMode(at("Sub.1"), WORK_MODE_DESIGN, WORK_MODE_NONE, "", 0), S_OK);
  EXPECT_EQ(hostMode(at("Sub.1")), 3);
  CATIProduct* registered = nullptr;
  EXPECT_EQ(switcher.getCATIProduct("Sub.CATProduct", registered), E_FAIL);
  EXPECT_EQ(switcher.getCATIProduct("Bracket.CATPart", registered), S_OK);
  EXPECT_EQ(registered, bracket);
  // Two switches, one registration. The 1 in the line is the system's value for visualisation, for
  // which the host uses 0.
  EXPECT_EQ(count(xmlJournal(), "Document Bracket.CATPart has been added, its original work mode is 1"), 1);

  EXPECT_EQ(switcher.restoreAll(0), S_OK);
  EXPECT_EQ(hostMode(bracket), 0);
  // Going back to visualisation also unloads the reference product, so the part is in the state
  // SetUp gave it.
  EXPECT_EQ(bracket->GetReferenceProduct(), NULL_var);
  EXPECT_EQ(hostMode(at("Bolt.1")), 1);
  EXPECT_EQ(hostMode(at("Nut.1")), 3);  // at least BREP: a part in design mode stays there
  // Pin.1 started in design (3) and ends in BREP (2): its restoring stops at the first mode that
  // is sufficient. The journal line below still calls it design.
  EXPECT_EQ(hostMode(at("Pin.1")), 2);
  EXPECT_EQ(hostMode(at("Sub.1")), 3);
  // Odd.1 was not switched in this test, so its unknown mode 4 is left alone.
  EXPECT_EQ(hostMode(at("Odd.1")), 4);
  EXPECT_EQ(count(xmlJournal(), "restoring Pin.CATPart in design"), 1);
  EXPECT_EQ(count(xmlJournal(), "restoring Bracket.CATPart in visu"), 1);
  EXPECT_EQ(count(xmlJournal(), "restoring Bolt.CATPart in default/visu"), 1);

  // Registrations stay: switched again, restored again.
  switcher.switchDesign("Bracket.CATPart", nullptr, 0);
  EXPECT_EQ(hostMode(bracket), 3);
  EXPECT_EQ(switcher.restore("Bracket.CATPart"), S_OK);
  EXPECT_EQ(hostMode(bracket), 0);
  // A name that is in no list gives S_FALSE, not an error, so callers may restore a file without
  // knowing whether it was switched.
  EXPECT_EQ(switcher.restore("Sub.CATProduct"), S_FALSE);  // in no list
  // Release drops the registrations. The same call with a null product now fails, and restoreAll
  // has nothing left and returns S_FALSE.
  switcher.release();
  EXPECT_EQ(switcher.switchDesign("Bracket.CATPart", nullptr, 0), E_FAIL);
  EXPECT_EQ(count(xmlJournal(), "Filename Bracket.CATPart not found"), 1);
  EXPECT_EQ(switcher.restoreAll(0), S_FALSE);
}

TEST_F(RQ3CAAToolsWorkModeTest, WithoutSwitchBackNothingReturnsToVisualisation) {
  // The argument 0 turns switching back off: parts are registered and switched as before, but
  // restoreAll leaves both of them in design and still returns S_OK.
  RQ3CAAToolsSwitchMgt switcher(0);
  EXPECT_EQ(switcher.switchDesign("Bracket.CATPart", at("Bracket.1"), 0), S_OK);
  EXPECT_EQ(switcher.switchDesign("Bolt.CATPart", at("Bolt.1"), 0), S_OK);
  EXPECT_EQ(switcher.restoreAll(0), S_OK);
  EXPECT_EQ(hostMode(at("Bracket.1")), 3);
  EXPECT_EQ(hostMode(at("Bolt.1")), 3);  // switchDefault only switches from visualisation
  // One line per part, for Bracket and for Bolt.
  EXPECT_EQ(count(xmlJournal(), "_b_switch_back = 0"), 2);
}

TEST_F(RQ3CAAToolsWorkModeTest, APartWithoutFileNameIsRegisteredUnderItsDocumentAfterTheSwitch) {
  RQ3CAAToolsSwitchMgt switcher(1);
  CATIProduct* bracket = at("Bracket.1");
  // No file name is given, so the switcher takes the name from the part's document. In
  // visualisation the reference is not loaded, which is why the name is taken after the switch.
  EXPECT_EQ(switcher.setWorkMode(bracket, WORK_MODE_DEFAULT, WORK_MODE_NONE, "", 0), S_OK);
  CATIProduct* registered = nullptr;
  EXPECT_EQ(switcher.getCATIProduct("Bracket.CATPart", registered), S_OK);
  EXPECT_EQ(registered, bracket);
  unsigned char inVisu = 0;
  // The host has the part in default mode by now. The answer 1 comes from the mode to be restored,
  // not from the current one.
  EXPECT_EQ(switcher.isInVisuMode("Bracket.CATPart", inVisu), S_OK);
  EXPECT_EQ(inVisu, 1);

  // A new name: restoring it restores the same product; the old name is forgotten.
  EXPECT_EQ(switcher.updateDocumentName("Bracket.CATPart", "Holder.CATPart"), S_OK);
  EXPECT_EQ(switcher.updateDocumentName("Missing.CATPart", "Other.CATPart"), S_FALSE);
  EXPECT_EQ(switcher.restore("Bracket.CATPart"), S_FALSE);
  // Still default: the restore under the old name had no effect on the part.
  EXPECT_EQ(hostMode(bracket), 1);
  EXPECT_EQ(switcher.restore("Holder.CATPart"), S_OK);
  EXPECT_EQ(hostMode(bracket), 0);
  EXPECT_EQ(switcher.getCATIProduct("Holder.CATPart", registered), S_OK);
  EXPECT_EQ(switcher.getCATIProduct("Bracket.CATPart", registered), E_FAIL);
}

TEST_F(RQ3CAAToolsWorkModeTest, VisualisationTestOfRegisteredFiles) {
  RQ3CAAToolsSwitchMgt switcher(1);
  switcher.switchDesign("Bolt.CATPart", at("Bolt.1"), 0);  // to restore: default; now design
  switcher.switchDesign("Nut.CATPart", at("Nut.1"), 0);    // to restore: BREP
  // Bolt counts as visual because default is its mode to restore, although it is in design now.
  // BREP does not count. The product's file succeeds with 0 without being registered, while
  // Pin.CATPart, a part that was never switched here, fails.
  const struct {
    const char* file;
    HRESULT rc;
    unsigned char inVisu;
  } cases[] = {{"Bolt.CATPart", S_OK, 1},
               {"Nut.CATPart", S_OK, 0},
               {"Top.CATProduct", S_OK, 0},
               {"Pin.CATPart", E_FAIL, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // 9 shows whether the output was written; the failing case for Pin.CATPart must set it to 0
    // too.
    unsigned char inVisu = 9;
    EXPECT_EQ(switcher.isInVisuMode(c.file, inVisu), c.rc);
    EXPECT_EQ(inVisu, c.inVisu);
  }
  EXPECT_EQ(count(xmlJournal(), "Filename Pin.CATPart not found for SwitchDefault"), 1);
}

TEST_F(RQ3CAAToolsWorkModeTest, DisabledSwitchingRunsOnlyForcedSwitches) {
  RQ3CAAToolsSwitchMgt switcher(1);
  switcher.setSwitchEnabled(0);
  EXPECT_EQ(switcher.isSwitchEnabled(), 0);
  // With switching disabled getDefaultRepName returns S_OK without touching its output, so the old
  // text must survive.
  CATUnicodeString name = "stale";
  EXPECT_EQ(switcher.getDefaultRepName(at("Bracket.1"), name), S_OK);
  EXPECT_EQ(text(name), "stale");
  // Not forced, so nothing reaches the host, and the S_OK returned does not mean that the part was
  // switched.
  EXPECT_EQ(switcher.switchDesign("Bolt.CATPart", at("Bolt.1"), 0), S_OK);
  EXPECT_EQ(switches(), "");
  EXPECT_EQ(count(xmlJournal(), "Switch desabled"), 1);

  // The last argument 1 forces the switch in spite of the disabled state. It also registers Bolt
  // with its default mode, which lets restoreAll bring it back at the end.
  EXPECT_EQ(switcher.switchDesign("Bolt.CATPart", at("Bolt.1"), 1), S_OK);
  EXPECT_EQ(hostMode(at("Bolt.1")), 3);
  // The file name is checked, not the product: Bolt.1 is a part, but with the name of a product
  // the call is refused.
  EXPECT_EQ(switcher.switchDesign("Top.CATProduct", at("Bolt.1"), 1), E_FAIL);
  EXPECT_EQ(count(xmlJournal(), "It is not a part"), 1);

  switcher.setSwitchEnabled(1);
  // Enabled again, the method needs more than visualisation to read the name, so it moves
  // Bracket.1 to default (1). That switch is registered too, and restoreAll returns the part to 0.
  EXPECT_EQ(switcher.getDefaultRepName(at("Bracket.1"), name), S_OK);
  EXPECT_EQ(text(name), "Default");
  EXPECT_EQ(hostMode(at("Bracket.1")), 1);
  EXPECT_EQ(switcher.restoreAll(0), S_OK);
  EXPECT_EQ(hostMode(at("Bracket.1")), 0);
  EXPECT_EQ(hostMode(at("Bolt.1")), 1);
}

}  // namespace
