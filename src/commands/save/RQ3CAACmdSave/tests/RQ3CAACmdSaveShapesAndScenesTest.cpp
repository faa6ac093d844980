// Shape representations saved into the staging folder under the names of the
// PDM side's answer, and the graphical properties of an assembly's
// occurrences in its context: their views (hidden, visible) and scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ENVManagerTestPeer.h"
#include "PROCManager.h"
#include "RQ3CAAToolsScenes.h"
#include "RQ3CAAVekAbsoluteView.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekScene.h"
#include "SaveWritesTestWorld.h"
#include "TYPVectorPRQ3CAAVekAbsoluteView.h"
#include "TYPVectorPRQ3CAAVekScene.h"
#include "TYPVectorPVekLink.h"
#include "VekLink.h"

namespace {

using savewrites::SaveWritesTestWorld;

std::string text(const CATUnicodeString& value) { return value.CastToCharPtr(); }

class SaveShapesTest : public SaveWritesTestWorld {};

// The product's light representation goes into staging under the answer's
// name, the product shows it from there, and the representation recorded as
// the product's default is its default again.
TEST_F(SaveShapesTest, AShapeRepresentationIsSavedIntoStagingAndMadeTheDefault) {
  catmodel::SessionBuilder b(cad());
  b.file("reps/Top_light.cgr", "light shape");
  auto& bolt = b.part("Bolt.CATPart");
  auto& top = b.product("Top.CATProduct");
  top.root().shapeRep("light", cad() + "/reps/Top_light.cgr", "cgr");
  top.instance(bolt, "Bolt.1");
  b.open(top).build();
  RQ3CAAVekWorkSpace* ws = assemblyWorkSpace(b.document(top));
  ASSERT_NE(ws, nullptr);
  ws->addDefaultShape("CATProduct", "light");  // what phase 2 recorded
  readAnswer("shape-representation.xml", {{"top", ws}});
  RQ3CAAVekDocument* document = nullptr;
  ws->getWorkSpaceDefaultDocument(document);

  CATIProduct* root = rootOf(b.document(top));
  EXPECT_GE(utility().manageWorkSpace(ws, document, root, "CATProduct"), 0);

  const std::string staged = staging() + "Top_light_A.cgr";
  ASSERT_TRUE(rq3test::fileExists(staged));
  EXPECT_EQ(rq3test::readFile(staged), "light shape");
  RQ3CAAToolsCommon tools;
  CATUnicodeString path, defaultName;
  tools.getShapePathName(root, "light", path);
  EXPECT_EQ(text(path), staged);
  EXPECT_EQ(root->GetDefaultShapeName(defaultName), S_OK);
  EXPECT_EQ(text(defaultName), "light");
}

// A name of the answer that leads out of the staging folder moves nothing:
// the product keeps showing its file, its default is made the default all
// the same, and the representation is on the list of what was not saved.
TEST_F(SaveShapesTest, ARepresentationNamedOutOfTheStagingFolderStaysWhereItIs) {
  catmodel::SessionBuilder b(cad());
  b.file("reps/Top_light.cgr", "light shape");
  auto& top = b.product("Top.CATProduct");
  top.root().shapeRep("light", cad() + "/reps/Top_light.cgr", "cgr");
  top.instance(b.part("Bolt.CATPart"), "Bolt.1");
  b.open(top).build();
  RQ3CAAVekWorkSpace* ws = assemblyWorkSpace(b.document(top));
  ASSERT_NE(ws, nullptr);
  ws->addDefaultShape("CATProduct", "light");
  readAnswer("shape-representation.xml", {{"top", ws}});
  RQ3CAAVekDocument* document = nullptr;
  ws->getWorkSpaceDefaultDocument(document);
  TYPVectorPVekLink* links = document->getLinkedAlternateShapeRepresentations();
  ASSERT_TRUE(links && links->size() == 1);
  (*links)[0]->addStringProperty("ShortFileName", "..\\Top_light_A.cgr");
  delete links;

  CATIProduct* root = rootOf(b.document(top));
  EXPECT_GE(utility().manageWorkSpace(ws, document, root, "CATProduct"), 0);
  EXPECT_FALSE(rq3test::fileExists(staging() + "../Top_light_A.cgr"));
  EXPECT_EQ(rq3test::readFile(cad() + "/reps/Top_light.cgr"), "light shape");
  RQ3CAAToolsCommon tools;
  CATUnicodeString path, defaultName;
  tools.getShapePathName(root, "light", path);
  EXPECT_EQ(text(path), cad() + "/reps/Top_light.cgr");
  EXPECT_EQ(root->GetDefaultShapeName(defaultName), S_OK);
  EXPECT_EQ(text(defaultName), "light");
  const std::vector<std::string> listed = dynamicList(11216);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_NE(listed[0].find("(..\\Top_light_A.cgr)"), std::string::npos) << listed[0];
}

// Top holds Sub.1 (Bolt.1, Bolt.2), Nut.1, hidden, and Drive.1 (Gear.1),
// hidden; its scene "Exploded" moves Bolt.1 and hides Bolt.2.
class SaveScenesTest : public SaveWritesTestWorld {
 protected:
  void SetUp() override {
    SaveWritesTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart");
    auto& nut = b.part("Nut.CATPart");
    auto& sub = b.product("Sub.CATProduct");
    sub.instance(bolt, "Bolt.1");
    sub.instance(bolt, "Bolt.2");
    auto& top = b.product("Top.CATProduct");
    top.instance(sub, "Sub.1");
    top.instance(nut, "Nut.1").hidden();
    auto& drive = b.product("Drive.CATProduct");
    drive.instance(b.part("Gear.CATPart"), "Gear.1");
    top.instance(drive, "Drive.1").hidden();
    auto& scene = top.scene("Exploded");
    scene.product("Sub.1");
    scene.product("Sub.1/Bolt.1").at({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 50});
    scene.product("Sub.1/Bolt.2").hidden();
    scene.product("Nut.1");
    b.open(top).build();
    _top = b.document(top);
    _ws = assemblyWorkSpace(_top);
    ASSERT_NE(_ws, nullptr);
    _ws->getWorkSpaceItem(_item);
    ASSERT_NE(_item, nullptr);
  }
  // "<hide> <visible>" of the occurrence's view in the assembly's context
  // (or in another item's, then followed by the view's context identifier).
  std::string view(const std::string& path, RQ3CAAVekItem* in = nullptr) const {
    TYPVectorPRQ3CAAVekAbsoluteView* views = nullptr;
    occurrence(_ws, path)->getAbsoluteContexts(views);
    std::string out = "none";
    for (int i = 0; views && i < views->size(); ++i) {
      RQ3CAAVekItem* context = nullptr;
      (*views)[i]->getContextItem(context);
      if (context != (in ? in : _item)) continue;
      unsigned char hidden = 9, visible = 9;
      (*views)[i]->getHide(hidden);
      (*views)[i]->getVisible(visible);
      out = std::to_string(hidden) + " " + std::to_string(visible);
      CATUnicodeString id;
      (*views)[i]->getParentContextUid(id);
      if (in) out += " " + text(id);
    }
    delete views;
    return out;
  }
  // "<scene>|<hidden>|<position>" of each scene of the occurrence.
  std::vector<std::string> scenes(const std::string& path) const {
    TYPVectorPRQ3CAAVekScene all;
    occurrence(_ws, path)->getScenesContexts(all);
    std::vector<std::string> out;
    for (int i = 0; i < all.size(); ++i) {
      CATUnicodeString name, hidden, position;
      all[i]->getNameScene(name);
      all[i]->getHideScene(hidden);
      all[i]->getMatrixScene(position);
      out.push_back(text(name) + "|" + text(hidden) + "|" + text(position));
    }
    return out;
  }

  CATDocument* _top = nullptr;
  RQ3CAAVekWorkSpace* _ws = nullptr;
  RQ3CAAVekItem* _item = nullptr;
};

TEST_F(SaveScenesTest, EachOccurrenceGetsItsViewAndItsScenesInTheAssemblysContext) {
  CATIProduct* root = rootOf(_top);
  RQ3CAAToolsScenes tools;
  CATListValCATUnicodeString data;
  tools.readScenesDataInAssy("Top", root, nullptr, CATListPtrCATMathTransformation(), 0, data);
  ASSERT_GT(data.Size(), 0);
  EXPECT_GE(utility().manageGraphicalPropertiesForContext(0, 1, 1, 0, _item, CATIProduct_var(root), _ws,
                                                          nullptr, 1, "CTX-TOP", data, 0),
            0);

  const std::string identity = "1 0 0 0 1 0 0 0 1 0 0 0";
  const struct {
    const char* path;
    std::string view;  // hidden, visible
    std::vector<std::string> scenes;
  } cases[] = {
      {"Sub.1", "0 1", {"Exploded|FALSE|" + identity}},
      {"Sub.1/Bolt.1", "0 1", {"Exploded|FALSE|1 0 0 0 1 0 0 0 1 0 0 50"}},
      {"Sub.1/Bolt.2", "0 1", {"Exploded|TRUE|" + identity}},
      {"Nut.1", "1 0", {"Exploded|FALSE|" + identity}},
      // Not hidden itself, but not seen below its hidden product.
      {"Drive.1/Gear.1", "0 0", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(view(c.path), c.view) << c.path;
    EXPECT_EQ(scenes(c.path), c.scenes) << c.path;
  }
}

// Phase 2 gathers the assembly's context as its switches say: the save and
// its settings decide on hide/show and scenes, and with every switch off
// nothing is gathered.
struct ContextCase {
  const char* name;
  int command;      // 5 the plain save (no hide/show), 6 Save As
  bool hideShow;    // the session's option
  bool scenes;      // the configuration's
  const char* nut;  // Nut.1's view
  bool boltScene;   // Sub.1/Bolt.2 gets its scene
};

class SaveContextSwitchesTest : public SaveScenesTest, public ::testing::WithParamInterface<ContextCase> {};

TEST_P(SaveContextSwitchesTest, TheWorkSpacesContextIsGatheredAsItsSwitchesSay) {
  const ContextCase& c = GetParam();
  PROCManager::getInstance()->setCommand(c.command);
  PROCManager::getInstance()->setProcessSaveFactory(false, 0);
  session()->setAsManageHideShow(c.hideShow ? 1 : 0);
  ENVManagerTestPeer::text("CATIA_manage_scenes_on_save", c.scenes ? "TRUE" : "FALSE");
  RQ3CAAVekDocument* top = nullptr;
  _ws->getWorkSpaceDefaultDocument(top);
  ASSERT_NE(top, nullptr);
  top->addSceneName("Exploded");  // as phase 1 lists the assembly's scenes

  EXPECT_GE(utility().manageWorkspaceOnPhase2(_ws), 0);

  EXPECT_EQ(view("Nut.1"), c.nut);
  const std::vector<std::string> bolt = scenes("Sub.1/Bolt.2");
  if (c.boltScene) {
    EXPECT_EQ(bolt, std::vector<std::string>{"Exploded|TRUE|1 0 0 0 1 0 0 0 1 0 0 0"});
  } else {
    EXPECT_TRUE(bolt.empty());
  }
  const bool nothing = std::string(c.nut) == "none" && !c.boltScene;
  EXPECT_EQ(count(xmlJournal(), "No need to manage Flexibility / Visibility(Hide/Show) / Scene in context"),
            nothing ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, SaveContextSwitchesTest,
                         ::testing::Values(ContextCase{"SaveAsWithBoth", 6, true, true, "1 0", true},
                                           ContextCase{"SaveAsHideShowOnly", 6, true, false, "1 0", false},
                                           ContextCase{"PlainSaveHasNoHideShow", 5, true, true, "none", true},
                                           ContextCase{"AllOff", 5, true, false, "none", false}),
                         [](const ::testing::TestParamInfo<ContextCase>& info) {
                           return std::string(info.param.name);
                         });

// An item's context is its first occurrence's sub-assembly, named by the part
// number of the product that holds it; scenes are no item's.
TEST_F(SaveScenesTest, AnItemsContextIsItsSubAssemblyNamedByItsParentsPartNumber) {
  PROCManager::getInstance()->setCommand(6);
  PROCManager::getInstance()->setProcessSaveFactory(false, 0);
  session()->setAsManageHideShow(1);
  ENVManagerTestPeer::text("CATIA_manage_scenes_on_save", "TRUE");
  RQ3CAAVekItem* drive = nullptr;
  occurrence(_ws, "Drive.1")->getAbsoluteItem(drive);
  ASSERT_NE(drive, nullptr);

  EXPECT_GE(utility().manageItemOnPhase2(drive), 0);

  const std::string partNumber = text(rootOf(_top)->GetPartNumber());
  EXPECT_EQ(view("Drive.1/Gear.1", drive), "0 1 " + partNumber);
  EXPECT_TRUE(scenes("Drive.1/Gear.1").empty());
}

}  // namespace
