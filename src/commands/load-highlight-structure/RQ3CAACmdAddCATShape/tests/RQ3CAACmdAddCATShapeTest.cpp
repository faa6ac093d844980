// Add CATShape: the companion's file gets the next number beside the
// product's CATShape files and becomes the instance's active shape; a name
// that leaves the files directory, an empty answer or a wrong selection adds
// nothing; the companion is unlocked in every case.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATFrmWindow.h"
#include "CATIProduct.h"
#include "CATListOfCATUnicodeString.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "CompanionStandIn.h"
#include "RQ3CAACmdAddCATShape.h"
#include "RQ3CommandTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"

namespace {

const char* const kDialogs = "RQ3CAAIHMMessageDialog";

class RQ3CAACmdAddCATShapeTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdAddCATShapeTable(); }
  void prepareInstallation(rq3test::Installation& installation) override {
    installation.message(kDialogs, "11102", "The process is stopped")
        .message(kDialogs, "11133", "Select a product")
        .message(kDialogs, "11134", "Select only one product");
  }
  void SetUp() override {
    CommandTest::SetUp();
    // The steps below need the companion and the installation of the base set-up, so they are left
    // out when that has failed.
    if (HasFatalFailure()) return;
    answerBusyAndLock();
    companion().on("UnlockSocketServerCommand").reply("unlocked");
    auto& part = session().part("part.CATPart");
    auto& top = session().product("Top.CATProduct");
    top.instance(part, "part.1");
    // A second instance is there so that a test can select more than one product.
    top.instance(session().part("other.CATPart"), "other.1");
    buildSession();
    _window = open("Top.CATProduct");
    ASSERT_NE(_window, nullptr);
    _files = install().varValue("Klix_files_dir");
    std::filesystem::create_directories(_files);
  }
  void select(const std::vector<std::string>& instances) {
    std::vector<CATPathElement*> paths;
    for (const std::string& name : instances)
      paths.push_back(catmodel::pathTo(_window->GetEditor()->GetDocument(), name));
    catframe::userSelects(_window->GetEditor(), paths);
    // The paths are needed only to make the selection; each is released once it has been made.
    for (CATPathElement* path : paths) path->Release();
  }
  // The companion's answer: the result file, and the delivered file in the files directory.
  void deliver(const std::string& results, const std::string& deliveredPath = "") {
    companion()
        .on("AddCATShapeCommand")
        .file("results", results)
        .hook([deliveredPath](const companion::Request&) {
          if (!deliveredPath.empty()) rq3test::writeFile(deliveredPath, "shape");
        })
        .reply(":ok");
  }
  CATIProduct* instance(const std::string& name) const {
    return catmodel::findProduct(_window->GetEditor()->GetDocument(), name);
  }
  std::vector<std::string> shapeNames(const std::string& name) const {
    std::vector<std::string> out;
    CATListValCATUnicodeString* names = nullptr;
    if (SUCCEEDED(instance(name)->GetAllShapesNames(names, 1)) && names)
      for (int i = 1; i <= names->Size(); ++i) out.push_back((*names)[i].CastToCharPtr());
    // The list is the caller's to delete, and the names were copied into strings before.
    delete names;
    return out;
  }
  std::string activeShape(const std::string& name) const {
    return activeShapeOf(_window->GetEditor()->GetDocument(), name);
  }
  bool exists(const std::string& path) const { return std::filesystem::exists(path); }

  CATFrmWindow* _window = nullptr;
  std::string _files;
};

TEST_F(RQ3CAACmdAddCATShapeTest, TheDeliveredFileTakesTheNextNumberAndBecomesTheActiveShape) {
  struct Case {
    std::vector<std::string> present;
    const char* expected;
  };
  // The numbers of the product's base count whatever the case of the
  // extension; another base, another extension or no number do not.
  const Case cases[] = {
      {{"part_1.CATShape", "part_7.catshape", "other_9.CATShape", "part_12.CATPart", "part_x.CATShape"},
       "part_8.CATShape"},
      {{}, "part_1.CATShape"},
  };
  int round = 0;
  // In the first case only part_1 and part_7 count, the latter despite its lower-case extension,
  // so 7 is the highest and 8 comes next. The 12 belongs to a CATPart and the 9 to another base.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Emptied for each round; the part_8.CATShape made by the first would otherwise turn the
    // second round's expected 1 into a 9.
    std::filesystem::remove_all(_files);
    std::filesystem::create_directories(_files);
    for (const std::string& name : c.present) rq3test::writeFile(_files + "/" + name, "");
    // The name has no underscore, so it is skipped when the numbers are read and cannot influence
    // the result.
    const std::string delivered = "delivered" + std::to_string(++round) + ".CATShape";
    deliver(":ok\r\n" + delivered + "\r\n", _files + "/" + delivered);
    select({"part.1"});
    ASSERT_TRUE(start("Mav2AddCATShape"));

    EXPECT_FALSE(exists(_files + "/" + delivered));
    EXPECT_TRUE(exists(_files + "/" + c.expected));
    // A shape is named after its file without the extension: part_8.CATShape becomes "part_8".
    const std::string shape = std::string(c.expected).substr(0, std::string(c.expected).rfind('.'));
    const auto names = shapeNames("part.1");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), shape);
    EXPECT_EQ(activeShape("part.1"), shape);
    EXPECT_TRUE(shown().empty()) << ::testing::PrintToString(shown());
    const auto words = companionWords();
    // Guards the index below: with fewer than two words, size() - 2 would wrap round to a huge
    // unsigned value.
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[words.size() - 2], "AddCATShapeCommand");
    EXPECT_EQ(words.back(), "UnlockSocketServerCommand");
  }
}

TEST_F(RQ3CAACmdAddCATShapeTest, ANameThatLeavesTheFilesDirectoryIsRefused) {
  // The file the name points at exists: only its name keeps it from being moved.
  const std::string outside = std::filesystem::path(_files).parent_path().string() + "/x.CATShape";
  rq3test::writeFile(outside, "kept");
  // The names try both kinds of slash, a subfolder, a drive without any slash, and the parent
  // directory alone.
  for (const char* name : {"..\\x.CATShape", "../x.CATShape", "sub\\x.CATShape", "C:x.CATShape", ".."}) {
    SCOPED_TRACE(name);
    deliver(std::string(":ok\r\n") + name + "\r\n");
    select({"part.1"});
    ASSERT_TRUE(start("Mav2AddCATShape"));
    EXPECT_TRUE(wasShown("The process is stopped"));
    EXPECT_TRUE(exists(outside));
    EXPECT_FALSE(exists(_files + "/part_1.CATShape"));
    // One shape is there from the start, the part's own; a second would mean that the refused file
    // had been added.
    EXPECT_EQ(shapeNames("part.1").size(), 1u);
    EXPECT_EQ(companionWords().back(), "UnlockSocketServerCommand");
  }
}

TEST_F(RQ3CAACmdAddCATShapeTest, AnAnswerWithoutFileOrCancelledAddsNothing) {
  for (const char* results : {":ok\r\n", ":cancel\r\npart.CATShape\r\n", ":ok\r\nmissing.CATShape\r\n"}) {
    SCOPED_TRACE(results);
    // This file makes the cancelled answer meaningful: its name is usable and the file exists, so
    // only the status can stop it.
    rq3test::writeFile(_files + "/part.CATShape", "");
    deliver(results);
    select({"part.1"});
    ASSERT_TRUE(start("Mav2AddCATShape"));
    EXPECT_TRUE(wasShown("The process is stopped"));
    EXPECT_EQ(shapeNames("part.1").size(), 1u);
    EXPECT_FALSE(exists(_files + "/part_1.CATShape"));
  }
}

// The selection is refused before the companion is asked, so the scripted answer stays unused; the
// unlock is still sent.
TEST_F(RQ3CAACmdAddCATShapeTest, TwoSelectedProductsAreToldAndNothingIsAsked) {
  deliver(":ok\r\n");
  select({"part.1", "other.1"});
  ASSERT_TRUE(start("Mav2AddCATShape"));
  EXPECT_TRUE(wasShown("Select only one product"));
  EXPECT_FALSE(companionAsked("AddCATShapeCommand"));
  EXPECT_EQ(companionWords().back(), "UnlockSocketServerCommand");
}

}  // namespace
