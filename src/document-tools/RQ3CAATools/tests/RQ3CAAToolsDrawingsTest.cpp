// Drawings and the assemblies they show: the drawings per assembly, the
// documents of no listed assembly reported, and everything opened or locked
// for the reading let go again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATDocument.h"
#include "CATHostStandIn.h"
#include "CATModelStandIn.h"
#include "CATSessionServices.h"
#include "RQ3CAAToolsCommon.h"
#include "ToolsTestWorld.h"

namespace {

//   A.CATProduct: Bolt.1        B.CATProduct: Nut.1
//   d1: Bolt   d2: Bolt, Nut   d3: Washer, Bolt   d4: Washer
class RQ3CAAToolsDrawingsTest : public ToolsTestWorld {
 protected:
  void SetUp() override {
    ToolsTestWorld::SetUp();
    installation()
        .message("RQ3CAAIHMMessageDialog", "11147", "The drawing %1 shows documents of no assembly:")
        .build();
    cathost::HostBuilder().build();
    builder_ = std::make_unique<catmodel::SessionBuilder>(cad());
    catmodel::SessionBuilder& b = *builder_;
    auto& bolt = b.part("Bolt.CATPart");
    auto& nut = b.part("Nut.CATPart");
    auto& washer = b.part("Washer.CATPart");
    b.product("A.CATProduct").instance(bolt);
    b.product("B.CATProduct").instance(nut);
    drawing("d1.CATDrawing", {&bolt});
    drawing("d2.CATDrawing", {&bolt, &nut});
    drawing("d3.CATDrawing", {&washer, &bolt});
    drawing("d4.CATDrawing", {&washer});
    // d5 shows no view: its external link points to the bolt.
    drawing("d5.CATDrawing", {});
    b.document("d5.CATDrawing").multiModelLink(bolt, {"Face"});
    other_ = &b.part("Other.CATPart");
    b.open(*other_);
  }
  void drawing(const std::string& name, const std::vector<catmodel::DocumentSpec*>& shown) {
    auto& sheet = builder_->document(name).sheet("Sheet.1");
    int n = 0;
    for (catmodel::DocumentSpec* d : shown) sheet.view("View." + std::to_string(++n)).shows(*d);
  }
  std::string path(const std::string& name) const { return cad() + "/" + name; }
  static CATListValCATUnicodeString files(const std::vector<std::string>& paths) {
    CATListValCATUnicodeString list;
    for (const std::string& p : paths) list.Append(unicode(p));
    return list;
  }
  static std::vector<std::string> strings(const CATListValCATUnicodeString& list) {
    std::vector<std::string> out;
    for (int i = 1; i <= list.Size(); ++i) out.push_back(text(list[i]));
    return out;
  }
  // Runs initListOfDrawings; the drawings per assembly.
  std::vector<std::string> run(const std::vector<std::string>& assemblies,
                               const std::vector<std::string>& drawings) {
    CATListValCATUnicodeString perAssembly;
    unsigned char cancelled = 2;
    EXPECT_EQ(tools.initListOfDrawings(files(assemblies), files(drawings), ";", 0, perAssembly, &cancelled),
              S_OK);
    EXPECT_EQ(cancelled, 0);
    return strings(perAssembly);
  }
  // Nothing is left loaded or locked but what was there before.
  void expectLetGo(const std::vector<std::string>& before) {
    EXPECT_EQ(catmodel::documentsInSession(), before);
    for (const std::string& d : catmodel::documentsInSession())
      EXPECT_EQ(catmodel::lockCount(catmodel::findDocument(d)), 0) << d;
  }
  std::vector<std::string> warnings() {
    std::vector<std::string> out;
    for (const catdialog::NotifyRecord& n : catdialog::notifies()) out.push_back(n.message);
    return out;
  }

  RQ3CAAToolsCommon tools;
  std::unique_ptr<catmodel::SessionBuilder> builder_;
  catmodel::DocumentSpec* other_ = nullptr;
};

TEST_F(RQ3CAAToolsDrawingsTest, EachAssemblyGetsTheDrawingsThatShowIt) {
  builder_->build();
  const std::vector<std::string> before = catmodel::documentsInSession();
  EXPECT_EQ(run({path("A.CATProduct"), path("B.CATProduct")},
                {path("d1.CATDrawing"), path("d2.CATDrawing"), path("d3.CATDrawing")}),
            (std::vector<std::string>{
                path("d1.CATDrawing") + ";" + path("d2.CATDrawing") + ";" + path("d3.CATDrawing"),
                path("d2.CATDrawing")}));
  expectLetGo(before);
  // d3 shows the washer, which no assembly uses, beside a bolt that one does.
  EXPECT_EQ(warnings(), std::vector<std::string>{"The drawing " + path("d3.CATDrawing") +
                                                 " shows documents of no assembly:\nWasher.CATPart\n"});
}

TEST_F(RQ3CAAToolsDrawingsTest, AMissingDocumentIsShownOnlyWhenTheWarningIsRelevant) {
  builder_->build();
  const std::vector<std::string> before = catmodel::documentsInSession();
  // Nothing of d4 is found anywhere and no listed file is a drawing: nothing to tell.
  EXPECT_EQ(run({path("A.CATProduct")}, {path("d4.CATDrawing")}), std::vector<std::string>{""});
  EXPECT_TRUE(warnings().empty());
  // A drawing among the assemblies makes it worth telling.
  EXPECT_EQ(run({path("A.CATProduct"), path("d1.CATDrawing")}, {path("d4.CATDrawing")}),
            (std::vector<std::string>{"", ""}));
  EXPECT_EQ(warnings().size(), 1u);
  // Without assemblies every document is missing.
  EXPECT_EQ(run({}, {path("d1.CATDrawing")}), std::vector<std::string>{});
  expectLetGo(before);
}

TEST_F(RQ3CAAToolsDrawingsTest, WhatWasLoadedOrLockedBeforeStaysSo) {
  builder_->open(builder_->document("d1.CATDrawing")).open(builder_->product("A.CATProduct"));
  builder_->build();
  CATDocument* bolt = catmodel::findDocument(path("Bolt.CATPart"));
  ASSERT_EQ(CATLockDocument(*bolt), S_OK);  // someone else's lock
  const std::vector<std::string> before = catmodel::documentsInSession();
  EXPECT_EQ(
      run({path("A.CATProduct"), path("Missing.CATProduct")},
          {path("d1.CATDrawing"), path("Missing.CATDrawing"), path("d2.CATDrawing"), path("d5.CATDrawing")}),
      (std::vector<std::string>{
          path("d1.CATDrawing") + ";" + path("d2.CATDrawing") + ";" + path("d5.CATDrawing"), ""}));
  EXPECT_EQ(catmodel::lockCount(bolt), 1);
  ASSERT_EQ(CATUnLockDocument(*bolt), S_OK);
  expectLetGo(before);
  EXPECT_EQ(count(systemLog(), record("RQ3CAAToolsCommon::initListOfDrawings", 9003,
                                      "Failed call : CATDocumentServices::OpenDocument")),
            1);
}

}  // namespace
