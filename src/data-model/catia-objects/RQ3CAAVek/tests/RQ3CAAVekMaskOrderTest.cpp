// What occurrences carry back into CATIA: the mask computed per process and
// written, the CATIA order numbered under the parent and valued by the
// customer hook (answering, failing or missing), and the PDM attributes the
// companion asks to write as instance properties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDictionary.h"
#include "CATIProduct.h"
#include "CATScriptUtilities.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsInstanceProperty.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekRelativeOccurrence.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "RQ3ECAAEntryPoints.h"
#include "RQ3TestSupport.h"
#include "TYPVectorCATUnicodeString.h"
#include "WinError.h"

namespace {

// Occurrences are built by hand over a small product, Top with the instances Bolt.1 and Nut.1, and
// every check reads back either the occurrence's own properties or the instance in the CATIA
// model. The mask tests first set the running command, because the same call gives different
// results under different commands. The order tests go through a script hook whose calls are
// recorded, so both the proposed number and the stored answer can be compared. Occurrences without
// a parent are numbered from the shared work space, the others from their parent.
const char kOrderScript[] = "EntryPointValuateCATIAOrderInstanceProperty.CATScript";

class RQ3CAAVekMaskOrderTest : public RQ3CAAVekTestWorld {
 protected:
  void SetUp() override {
    RQ3CAAVekTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& top = b.product("Top.CATProduct");
    top.instance(b.part("Bolt.CATPart"), "Bolt.1");
    top.instance(b.part("Nut.CATPart"), "Nut.1");
    b.build();
    top_ = b.document(top);
    ws_ = new RQ3CAAVekWorkSpace;
    ws_->set_UID("W");
    session()->addWorkSpace(ws_);
  }
  void TearDown() override {
    // Takes away the class that hook() makes available, so the next test starts without hooks. The
    // row "the session has no hooks" depends on that to get E_FAIL.
    CATDictionaryRemoveClass("RQ3ECAAEntryPoints");
    RQ3CAAVekTestWorld::TearDown();
  }
  // An occurrence of the work space holding a product of Top.
  RQ3CAAVekAbsoluteOccurrence* occurrence(const char* uid, const char* instance = "Bolt.1",
                                          RQ3CAAVekAbsoluteOccurrence* parent = nullptr) {
    auto* o = new RQ3CAAVekAbsoluteOccurrence;
    o->set_UID(uid);
    o->set_CATIAProduct(catmodel::findProduct(top_, instance));
    // A parent and its child are linked in both directions, and only an occurrence without a
    // parent is given the work space as its owner. Both kinds are still listed in the work space
    // below.
    if (parent) {
      o->addParentAbsolute(parent);
      parent->addChildAbsolute(o);
    } else {
      o->setWorkSpace(ws_);
    }
    ws_->addWorkSpaceAbsolute(o);
    return o;
  }
  // The customer hook of the installation, answering with the proposal or failing.
  void hook(bool installed, HRESULT answer = S_OK) {
    RQ3CAAEntryPointsImplRegistration();
    // Leaving here gives the state "entry points registered, script missing", which is a different
    // case from never calling hook() at all.
    if (!installed) return;
    rq3test::writeFile(installation().dir() + "/custom_CATScript/" + kOrderScript, "'");
    // The answer is captured by value because the function runs long after hook() has returned. A
    // failure leaves the result unset; otherwise the answer is "N" plus the first argument, so a
    // proposal "2.1" comes back as "N2.1" and a stored order shows whether it passed through the
    // hook.
    catmodel::registerScript(kOrderScript, [answer](const catmodel::ScriptCall& call, CATVariant& result) {
      if (FAILED(answer)) return answer;
      CATScriptUtilities::BuildVariant(CATUnicodeString(("N" + call.arguments.at(0)).c_str()), result);
      return HRESULT(S_OK);
    });
  }
  // The running command as its start sets it (the saves through their factory).
  static void run(int id) {
    if (id == 5 || id == 6)
      saveCommand(id);
    else
      command(id);
  }
  static std::string order(RQ3CAAVekAbsoluteOccurrence* o) {
    CATUnicodeString value;
    o->getCATIAOrder(value);
    return text(value);
  }
  static std::vector<std::string> proposals() {
    std::vector<std::string> out;
    for (const catmodel::ScriptCall& call : catmodel::scriptsRun()) out.push_back(call.arguments.at(0));
    return out;
  }
  // The instance is looked up by its present name, so after a rename the new name must be passed.
  std::vector<std::string> instanceProperties(const char* instance) {
    CATListValCATUnicodeString names, values;
    RQ3CAAToolsInstanceProperty::getAllKlixInstancePropertiesNamesAndValues(
        catmodel::findProduct(top_, instance), names, values);
    std::vector<std::string> out;
    // CATIA value lists count from 1 to Size() inclusive, unlike the vector being filled.
    for (int i = 1; i <= names.Size(); ++i) out.push_back(text(names[i]) + "=" + text(values[i]));
    return out;
  }
  CATDocument* top_ = nullptr;
  RQ3CAAVekWorkSpace* ws_ = nullptr;
};

// Under command 34 bit 2 comes from the stored mask and the rest from the given one: stored 2 with
// given 1 makes 3, while stored 0 with given 2 stays 0. Under command 5 the given value replaces
// the stored one, so 2 becomes 1.
TEST_F(RQ3CAAVekMaskOrderTest, TheNewMaskKeepsTheNotConfiguredBitWhereTheSavableStatusIsManaged) {
  struct Case {
    const char* what;
    int command;
    int stored;  // -1: none
    bool storedModified;
    int given, mask;
    bool modified;
  };
  const Case cases[] = {
      {"locked over not configured", 34, 2, false, 1, 3, true},
      {"the same value", 34, 3, false, 3, 3, false},
      {"not configured given, not read", 34, 0, false, 2, 0, false},
      {"none stored, none given", 34, -1, true, 0, 0, false},
      {"in a save, as given", 5, 2, false, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run(c.command);
    RQ3CAAVekAbsoluteOccurrence o;
    if (c.stored >= 0) o.addIntegerProperty("Mask", c.stored);
    // The flag is set beforehand so that the row starting with true shows it being cleared when
    // the mask does not change, not merely left alone.
    o.addBooleanProperty("MaskModified", c.storedModified);
    EXPECT_EQ(o.computeAndUpdateMaskProperty(c.given), S_OK);
    EXPECT_EQ(o.getIntegerProperty("Mask"), c.mask);
    EXPECT_EQ(o.getBooleanProperty("MaskModified"), c.modified);
  }
}

// The rows share one occurrence and one CATIA instance, so their order matters: inCATIA is what
// has been left there so far. The first row writes 3, which stays until the changed mask 8 is
// written, and 8 then survives the refused 11 and the command that writes nothing.
TEST_F(RQ3CAAVekMaskOrderTest, MasksAreWrittenIntoCATIAWhereTheProcessSaysSo) {
  struct Case {
    const char* what;
    int command;
    int mask;
    bool modified;
    HRESULT rc;
    int inCATIA;
  };
  const Case cases[] = {
      {"a save writes always", 5, 3, false, S_OK, 3},
      {"out of range in a save: no failure", 5, 12, false, S_OK, 3},
      {"a missing mask in a save", 6, -1, false, S_OK, 3},
      {"unchanged where the savable status is managed", 34, 8, false, S_OK, 3},
      {"changed there", 34, 8, true, S_OK, 8},
      {"out of range there", 34, 11, true, E_INVALIDARG, 8},
      {"another process", 9, 1, true, S_OK, 8},
  };
  RQ3CAAVekAbsoluteOccurrence* o = occurrence("Bolt.1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run(c.command);
    if (c.mask >= 0) o->addIntegerProperty("Mask", c.mask);
    o->addBooleanProperty("MaskModified", c.modified);
    if (c.mask < 0) {
      // The shared occurrence already holds a mask from the earlier rows, so a missing one needs a
      // fresh occurrence on the same instance.
      RQ3CAAVekAbsoluteOccurrence missing;
      missing.set_CATIAProduct(catmodel::findProduct(top_, "Bolt.1"));
      EXPECT_EQ(missing.applyMaskForAbsOcc(), c.rc);
    } else {
      EXPECT_EQ(o->applyMaskForAbsOcc(), c.rc);
    }
    int value = -1;
    RQ3CAAToolsMask::getMask(catmodel::findProduct(top_, "Bolt.1"), value);
    EXPECT_EQ(value, c.inCATIA);
  }
  // Two rows have a mask out of range, 12 in a save and 11 under command 34, yet the message is
  // logged once.
  EXPECT_EQ(count(systemLog(), "Failed call : RQ3CAAToolsMask::setMask"), 1);
  // Command 9 is still running, and its row above succeeded without writing. An occurrence with
  // neither product nor mask fails all the same.
  RQ3CAAVekAbsoluteOccurrence without;
  EXPECT_EQ(without.applyMaskForAbsOcc(), E_FAIL);
}

TEST_F(RQ3CAAVekMaskOrderTest, TheCATIAOrderNumbersChildrenAsTheyAreCreatedAndTheHookValuesIt) {
  hook(true);
  std::vector<RQ3CAAVekAbsoluteOccurrence*> top;
  for (const char* uid : {"A", "B", "C"}) {
    top.push_back(occurrence(uid));
    EXPECT_EQ(top.back()->valuateCATIAOrderInstanceProperty(), S_OK);
  }
  EXPECT_EQ(order(top[0]), "N1");
  EXPECT_EQ(order(top[2]), "N3");
  // Replaces the hook's "N2" by a plain "2", since the child's proposal is built from the parent's
  // stored order: "2" and the first child give "2.1".
  top[1]->setCATIAOrder("2");
  RQ3CAAVekAbsoluteOccurrence* child = occurrence("B!D", "Nut.1", top[1]);
  child->valuateCATIAOrderInstanceProperty();
  EXPECT_EQ(order(child), "N2.1");
  EXPECT_EQ(proposals(), (std::vector<std::string>{"1", "2", "3", "2.1"}));
  // An order once given stays.
  child->valuateCATIAOrderInstanceProperty();
  EXPECT_EQ(order(child), "N2.1");
  int counter = 0;
  top[1]->getCATIAOrderChildIndex(counter);
  // The parent's counter reads 2 after two calls on its single child, although the second call
  // left the child's order as it was.
  EXPECT_EQ(counter, 2);
}

TEST_F(RQ3CAAVekMaskOrderTest, WithoutAnAnswerNoOrderIsStoredButTheCounterAdvances) {
  struct Case {
    const char* what;
    bool registered, installed;
    HRESULT script, rc;
  };
  const Case cases[] = {
      {"the session has no hooks", false, false, S_OK, E_FAIL},
      {"the script is missing", true, false, S_OK, S_OK},
      {"the script fails", true, true, E_ACCESSDENIED, S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Registration lasts until TearDown, so the rows must go from no hooks to a missing script to
    // a failing one. Only the first returns an error; for the other two the empty order is the
    // only sign that no answer came.
    if (c.registered) hook(c.installed, c.script);
    RQ3CAAVekAbsoluteOccurrence* o = occurrence(c.what);
    EXPECT_EQ(o->valuateCATIAOrderInstanceProperty(), c.rc);
    EXPECT_EQ(order(o), "");
  }
  int counter = 0;
  ws_->getCATIAOrderChildIndex(counter);
  EXPECT_EQ(counter, 3);
}

// Without an order the call succeeds and creates no property. A second order overwrites the first,
// so the list still has one entry.
TEST_F(RQ3CAAVekMaskOrderTest, TheOrderBecomesTheInstancePropertyCATIAOrder) {
  RQ3CAAVekAbsoluteOccurrence* o = occurrence("Bolt.1");
  CATIProduct* instance = catmodel::findProduct(top_, "Bolt.1");
  EXPECT_EQ(o->setCATIAOrderInstanceProperty(instance), S_OK);
  EXPECT_TRUE(instanceProperties("Bolt.1").empty());
  o->setCATIAOrder("1.2");
  EXPECT_EQ(o->setCATIAOrderInstanceProperty(instance), S_OK);
  EXPECT_EQ(instanceProperties("Bolt.1"), (std::vector<std::string>{"CATIA Order=1.2"}));
  o->setCATIAOrder("1.3");
  EXPECT_EQ(o->setCATIAOrderInstanceProperty(instance), S_OK);
  EXPECT_EQ(instanceProperties("Bolt.1"), (std::vector<std::string>{"CATIA Order=1.3"}));
}

TEST_F(RQ3CAAVekMaskOrderTest, MappedAttributesBecomeInstancePropertiesOfTheInstanceInItsParent) {
  // Under a comma locale a plain C conversion of "1.5" stops at the point and yields 1, so the
  // expected Mass=1.5 would fail.
  rq3test::ScopedCommaLocale comma;
  RQ3CAAVekAbsoluteOccurrence* o = occurrence("Bolt.1");
  EXPECT_EQ(o->updateInstancePropertiesInRelativeContext(1), E_FAIL);  // no relative occurrence

  RQ3CAAVekItem* parentItem = new RQ3CAAVekItem;
  parentItem->set_UID("Top");
  session()->addSessionItem(parentItem);
  RQ3CAAVekRelativeOccurrence* relative = nullptr;
  // The mapped attributes are kept on this relative occurrence, the instance within its parent
  // item, and the absolute occurrence reaches them through it.
  parentItem->createRelativeOccurrence("occ", "Bolt.1", nullptr, relative);
  o->setRelativeOccurrence(relative);
  EXPECT_EQ(o->updateInstancePropertiesInRelativeContext(1), S_OK);  // nothing mapped
  const std::vector<std::string> pairs = {"i_Length",
                                          "12",
                                          "Length",
                                          "5",
                                          "d_Mass",
                                          "1.5",
                                          "x_Odd",
                                          "1",
                                          "b_Spare",
                                          "1",
                                          "s__ComponentActivationState",
                                          "off",
                                          "s__DescriptionInst",
                                          "first@=@second",
                                          "s__InstanceName",
                                          "Bolt.9"};
  // Names and values alternate, so the list must have an even length or the last pairs[i + 1]
  // would read past the end.
  for (size_t i = 0; i < pairs.size(); i += 2)
    relative->addDynamicProperty("Mapping_Inst_Cor", pairs[i].c_str(), pairs[i + 1].c_str(), 0);

  // Without create, only existing properties are written.
  o->updateInstancePropertiesInRelativeContext(0);
  EXPECT_TRUE(instanceProperties("Bolt.1").empty());
  // The prefix is dropped from the property name: i_Length gives Length=12, and the unprefixed
  // Length with 5 does not override it. x_Odd is left out, and the s__ entries do not appear as
  // properties. s__InstanceName renames the instance, which is why the lookups below ask for
  // Bolt.9.
  EXPECT_EQ(o->updateInstancePropertiesInRelativeContext(1), S_OK);
  // The real was read with the locale's separator: listed with a point.
  EXPECT_EQ(instanceProperties("Bolt.9"), (std::vector<std::string>{"Length=12", "Mass=1.5", "Spare=1"}));
  CATUnicodeString description;
  RQ3CAAToolsCommon tools;
  tools.getProductInstanceDescription(catmodel::findProduct(top_, "Bolt.9"), description);
  // The "@=@" within the mapped description stands for a line break and is turned into one on
  // writing.
  EXPECT_EQ(text(description), "first\nsecond");
}

}  // namespace
