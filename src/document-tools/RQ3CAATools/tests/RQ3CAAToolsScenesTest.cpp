// The scenes of an assembly built with the model's builder: names, the flat
// scene data list with absolute positions and hidden flags, the ancestor tests
// on that list, and the position texts in any locale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "RQ3CAAToolsScenes.h"
#include "RQ3TestSupport.h"
#include "ToolsTestWorld.h"
#include "WinError.h"

namespace {

//   Top.CATProduct, scenes "Full" (full) and "Partial" (partial)
//     Sub.1 (Sub.CATProduct, at x 10)      > Bolt.1 (Bolt.CATPart, at x 1)
//     Frame.1 (component of Top)           > Pin.1 (Pin.CATPart)
//     Bracket.1 (Bracket.CATPart, at 0.25 0.00001 0)
//   Full:    Sub.1 a quarter turn about z at x 100; Sub.1/Bolt.1 at y 5, hidden;
//            Frame.1 hidden; Frame.1/Pin.1; Bracket.1 absent.
//   Partial: Bracket.1 (where its instance is); everything else absent.
class RQ3CAAToolsScenesTest : public ToolsTestWorld {
 protected:
  void SetUp() override {
    ToolsTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart");
    auto& sub = b.product("Sub.CATProduct");
    sub.instance(bolt).translated(1, 0, 0);
    auto& top = b.product("Top.CATProduct");
    top.instance(sub, "Sub.1").translated(10, 0, 0);
    top.component("Frame", "Frame.1").instance(b.part("Pin.CATPart"));
    top.instance(b.part("Bracket.CATPart")).translated(0.25, 0.00001, 0);
    auto& full = top.scene("Full", true);
    full.product("Sub.1").at({0, 1, 0, -1, 0, 0, 0, 0, 1, 100, 0, 0});
    full.product("Sub.1/Bolt.1").at({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0}).hidden();
    full.product("Frame.1").hidden();
    full.product("Frame.1/Pin.1");
    top.scene("Partial", false).product("Bracket.1");
    b.open(top).build();
    top_ = b.document(top);
    CATUnicodeString rootName;
    at("")->GetPrdInstanceName(rootName);
    root_ = text(rootName);
  }
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  // The instance path of a product of Top as the scenes write it.
  std::string path(const std::string& leafFirst) const { return leafFirst + "!" + root_; }
  static std::vector<std::string> texts(const CATListValCATUnicodeString& list) {
    std::vector<std::string> out;
    for (int i = 1; i <= list.Size(); ++i) out.push_back(text(list[i]));
    return out;
  }
  CATListValCATUnicodeString sceneData() {
    CATListValCATUnicodeString data;
    EXPECT_EQ(scenes.readScenesDataInAssy("Top.CATProduct", at(""), nullptr,
                                          CATListPtrCATMathTransformation(), 0, data),
              S_OK);
    return data;
  }
  std::string errors() { return systemLog(); }

  RQ3CAAToolsScenes scenes;
  CATDocument* top_ = nullptr;
  std::string root_;
};

TEST_F(RQ3CAAToolsScenesTest, NamesComeInTheOrderOfTheScenesCollection) {
  CATListValCATUnicodeString names;
  names.Append("stale");
  scenes.readScenesNamesInAssy(at(""), names);
  EXPECT_EQ(texts(names), (std::vector<std::string>{"Full", "Partial"}));
}

TEST_F(RQ3CAAToolsScenesTest, DataListsEveryProductDepthFirstWithAbsolutePositionsAndHiddenFlags) {
  const std::vector<std::string> data = texts(sceneData());
  const std::string identity = "1 0 0 0 1 0 0 0 1 ";
  const std::vector<std::string> expected = {
      "<CATProduct>", "Top",
      // At the top level the absolute position is the product's own in the scene.
      path("Sub.1"), "Full", "0 1 0 -1 0 0 0 0 1 100 0 0", "FALSE", path("Sub.1"), "Partial", "", "",
      // One level down: the father's absolute position composed with the child's (y 5 turned to -x).
      path("Bolt.1!Sub.1"), "Full", "0 1 0 -1 0 0 0 0 1 95 0 0", "TRUE", path("Bolt.1!Sub.1"), "Partial", "",
      "",
      // A component's children are read from the assembly's own document.
      path("Frame.1"), "Full", identity + "0 0 0", "TRUE", path("Frame.1"), "Partial", "", "",
      path("Pin.1!Frame.1"), "Full", identity + "0 0 0", "FALSE", path("Pin.1!Frame.1"), "Partial", "", "",
      // Absent from a full scene means hidden; a partial scene keeps the instance's placement.
      path("Bracket.1"), "Full", "", "TRUE", path("Bracket.1"), "Partial", identity + "0.25 1E-05 0", "FALSE",
      "</CATProduct>"};
  EXPECT_EQ(data, expected);
}

TEST_F(RQ3CAAToolsScenesTest, PositionTextsUseAPointInALocaleWithADecimalComma) {
  rq3test::ScopedCommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale that writes 1,1 can be had here";
  const std::vector<std::string> data = texts(sceneData());
  ASSERT_GE(data.size(), 4u);
  EXPECT_EQ(data[data.size() - 3], "1 0 0 0 1 0 0 0 1 0.25 1E-05 0");
  char buffer[288];
  double position[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1.5, -2.125, 0.00001};
  scenes.getMatrixString(position, buffer);
  EXPECT_STREQ(buffer, "1 0 0 0 1 0 0 0 1 1.5 -2.125 1E-05");
  scenes.getMatrixString(nullptr, buffer);
  EXPECT_STREQ(buffer, "");
}

TEST_F(RQ3CAAToolsScenesTest, AssemblyWithoutScenesOrWithoutScenesCollection) {
  catmodel::SessionBuilder b(cad());
  auto& plain = b.product("Plain.CATProduct");
  plain.instance(b.part("Bolt.CATPart"));
  b.build();
  CATIProduct* root = catmodel::findProduct(b.document(plain), "");
  CATListValCATUnicodeString data;
  scenes.readScenesDataInAssy("Plain.CATProduct", root, nullptr, CATListPtrCATMathTransformation(), 0, data);
  EXPECT_EQ(texts(data), (std::vector<std::string>{"<CATProduct>", "Plain", "</CATProduct>"}));

  catmodel::failCall(root, "GetItem");
  data.Append("stale");
  scenes.readScenesDataInAssy("Plain.CATProduct", root, nullptr, CATListPtrCATMathTransformation(), 0, data);
  EXPECT_EQ(data.Size(), 0);
  const std::string log = errors();
  EXPECT_NE(log.find(record("RQ3CAAToolsScenes::getAllScenesOnRoot", 9001, "Null input : p_base_dispatch")),
            std::string::npos)
      << log;
  EXPECT_NE(
      log.find(record("RQ3CAAToolsScenes::readScenesDataInAssy", 9001, "Null input : list_scenes_enum")),
      std::string::npos)
      << log;
}

TEST_F(RQ3CAAToolsScenesTest, AncestorsHiddenInASceneByTheirOwnRecordsOnly) {
  const CATListValCATUnicodeString data = sceneData();
  CATUnicodeString other, component;
  // Sub.1 is not hidden in "Full"; the hidden record of its child does not touch it.
  EXPECT_EQ(scenes.hasParentHideInScene(at("Sub.1"), data, "Full", other, component), E_FAIL);
  EXPECT_EQ(text(other), "FALSE");
  EXPECT_EQ(text(component), "FALSE");
  // The hidden component Frame.1 hides Pin.1; the walk ends at the root (E_FAIL).
  scenes.hasParentHideInScene(at("Frame.1/Pin.1"), data, "Full", other, component);
  EXPECT_EQ(text(other), "FALSE");
  EXPECT_EQ(text(component), "TRUE");
  scenes.hasParentHideInScene(at("Frame.1/Pin.1"), data, "Partial", other, component);
  EXPECT_EQ(text(component), "FALSE");

  CATUnicodeString hidden;
  EXPECT_EQ(scenes.hasParentComponentHideInScene(at("Frame.1/Pin.1"), data, "Full", hidden), S_OK);
  EXPECT_EQ(text(hidden), "TRUE");
  // Sub.1 is no component: the walk stops at it.
  EXPECT_EQ(scenes.hasParentComponentHideInScene(at("Sub.1/Bolt.1"), data, "Full", hidden), S_OK);
  EXPECT_EQ(text(hidden), "FALSE");
  EXPECT_EQ(scenes.hasParentHideInScene(nullptr, data, "Full", other, component), E_FAIL);
}

TEST_F(RQ3CAAToolsScenesTest, InstancePathsAndComponentAncestors) {
  CATUnicodeString p;
  unsigned char component = 1;
  scenes.getParentsWithComponents(at("Sub.1/Bolt.1"), p, component);
  EXPECT_EQ(text(p), path("Bolt.1!Sub.1"));
  EXPECT_EQ(component, 0);
  scenes.getParentsWithComponents(at("Frame.1/Pin.1"), p, component);
  EXPECT_EQ(text(p), path("Pin.1!Frame.1"));
  EXPECT_EQ(component, 1);
}

TEST_F(RQ3CAAToolsScenesTest, PositionComposition) {
  double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  double turned[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 4, 5, 6};
  double result[12];
  scenes.multiplyPositionMatrix(identity, turned, result);
  EXPECT_EQ(std::vector<double>(result, result + 12), std::vector<double>(turned, turned + 12));
  scenes.multiplyPositionMatrix(turned, identity, result);
  EXPECT_EQ(std::vector<double>(result, result + 12), std::vector<double>(turned, turned + 12));
  double shift[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3};
  EXPECT_EQ(scenes.multiplyPositionMatrix(shift, shift, shift), 0);
  EXPECT_EQ(std::vector<double>(shift, shift + 12),
            (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 4, 6}));
  // b expressed in the frame of a: the translation of b is turned by a.
  double move[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0};
  scenes.multiplyPositionMatrix(turned, move, result);
  EXPECT_EQ(std::vector<double>(result + 9, result + 12), (std::vector<double>{4, 6, 6}));
}

}  // namespace
