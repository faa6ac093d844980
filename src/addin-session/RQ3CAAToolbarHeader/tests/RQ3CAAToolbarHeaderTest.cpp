// The system's command header and its vocabulary: availability, clones,
// resource files, the headers each add-in makes, and that every header of an
// installed command library names a class the library makes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CATCmdContainer.h"
#include "CATDictionary.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "RQ3CAACmdCATScript.h"
#include "RQ3CAACmdSave.h"
#include "RQ3CAAToolbarHeader.h"
#include "RQ3HostTest.h"
#include "TLBAccessTree.h"
#include "TLBHeaderTable.h"

namespace {

// Every test runs against a newly built host. Headers that a test makes go into a shared list,
// which is released before the host test's own clean-up.
class RQ3CAAToolbarHeaderTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    cathost::HostBuilder().build();
  }
  void TearDown() override {
    for (CATCommandHeader* h : made) h->Release();
    HostTest::TearDown();
  }
  // The headers listed since the host's own.
  static std::vector<CATCommandHeader*> listedSince(int count) {
    std::vector<CATCommandHeader*> out;
    for (int i = count + 1; i <= CATCommandHeader::GetHeaderCount(); ++i)
      out.push_back(CATCommandHeader::GetHeaderFromList(i));
    return out;
  }
  // The headers to release at the end. A test adds each one as soon as it has it, so that a
  // failing assertion later on does not leave it behind.
  std::vector<CATCommandHeader*> made;
};

TEST_F(RQ3CAAToolbarHeaderTest, AHeaderIsAvailableEverywhereAndItsCloneKeepsItsState) {
  rq3test::writeFile(path("texts/RQ3CAAToolbarHeader.CATNls"),
                     "RQ3CAAToolbarHeader.Mav2Save.Title = \"Save in the PDM\";\n");
  // The catalogue has to be written and its path set before the title is asked for.
  env().set("CATMsgCatalogPath", path("texts"));
  CATString argument("x");
  auto* save = new RQ3CAAToolbarHeader("Mav2Save", "RQ3CAACmdSave", "RQ3CAACmdSaveExisting", &argument);
  made.push_back(save);
  EXPECT_TRUE(save->IsAvailable());
  EXPECT_EQ(save->GetAvailabilityInContext(16), 1);
  EXPECT_EQ(save->GetAvailabilityInContext(8), 1);
  EXPECT_EQ(save->GetArgument(), &argument);
  EXPECT_EQ(save->GetResourceFile(0), CATString("RQ3CAAToolbarHeader"));
  EXPECT_EQ(save->GetResourceFile(1), CATString("CATCommandHeader")) << "the host's, one level up";
  EXPECT_EQ(save->GetFW(), CATString("External"));
  EXPECT_EQ(save->GetTitle(), "Save in the PDM");

  // The state is moved away from what the public constructor sets, in general and in context 8,
  // while context 16 stays at 1. A clone built from identifier, library and class alone would be
  // available everywhere and fail the checks below.
  save->BecomeUnavailable();
  save->SetAvailabilityInContext(8, 0);
  CATCommandHeader* clone = save->Clone();
  made.push_back(clone);
  ASSERT_NE(dynamic_cast<RQ3CAAToolbarHeader*>(clone), nullptr);
  EXPECT_FALSE(clone->IsAvailable());
  EXPECT_EQ(clone->GetAvailabilityInContext(16), 1);
  EXPECT_EQ(clone->GetAvailabilityInContext(8), 0);
  EXPECT_EQ(clone->GetID(), CATString("Mav2Save"));
  EXPECT_EQ(clone->GetLibraryName(), CATString("RQ3CAACmdSave"));
  EXPECT_EQ(clone->GetCommandClassName(), CATString("RQ3CAACmdSaveExisting"));
  CATCommandHeader* found = nullptr;
  // Original and clone carry the same identifier, so this lookup shows which of them it leads to.
  ASSERT_EQ(CATAfrGetCommandHeader("Mav2Save", found), S_OK);
  EXPECT_EQ(found, save) << "the clone is not the one the host finds";
}

TEST_F(RQ3CAAToolbarHeaderTest, EachAddInMakesItsHeadersInOrderTheHiddenOnesNotShown) {
  // The counts add up to 64, one for each row of the table. The map goes through its keys in the
  // order of the enumeration, which the checks of the first and last hidden header rely on.
  const std::map<TLBHeaderOwner, int> counts = {
      {TLBHeaderOwner::Utility, 29},    {TLBHeaderOwner::Load, 18},
      {TLBHeaderOwner::Menu, 4},        {TLBHeaderOwner::Save, 3},
      {TLBHeaderOwner::Import, 3},      {TLBHeaderOwner::ReplaceLoadAsCgr, 2},
      {TLBHeaderOwner::AddCATShape, 1}, {TLBHeaderOwner::ContextualMenus, 4},
  };
  for (const auto& [owner, count] : counts) {
    SCOPED_TRACE(static_cast<int>(owner));
    // The list already holds the host's headers and those of the owners handled before, so each
    // owner's share is measured from here.
    const int before = CATCommandHeader::GetHeaderCount();
    EXPECT_EQ(TLBCreateHeaders(owner), count);
    const std::vector<CATCommandHeader*> listed = listedSince(before);
    made.insert(made.end(), listed.begin(), listed.end());
    EXPECT_EQ(static_cast<int>(listed.size()), count);
    for (CATCommandHeader* h : listed) {
      EXPECT_EQ(h->GetID().str().compare(0, 4, "Mav2"), 0) << h->GetID().str();
      EXPECT_NE(dynamic_cast<RQ3CAAToolbarHeader*>(h), nullptr);
    }
  }
  // Sixteen of the utility add-in's and three of the load add-in's serve code that starts them.
  std::vector<std::string> hidden;
  // The headers were collected owner by owner in table order, so the first hidden one belongs to
  // the utility add-in and the last one to the load add-in.
  for (CATCommandHeader* h : made)
    if (h->GetVisibility() == 0) hidden.push_back(h->GetID().str());
  EXPECT_EQ(hidden.size(), 19u);
  EXPECT_EQ(hidden.front(), "Mav2DisconnectGateway");
  EXPECT_EQ(hidden.back(), "Mav2QVAddComponent");
}

// The libraries of the commands that exist make the classes their headers name.
TEST_F(RQ3CAAToolbarHeaderTest, EveryHeaderOfABuiltCommandLibraryNamesAClassItMakes) {
  // Both libraries are installed and loaded before the rows are checked, since the dictionary is
  // then asked for the creation function of each class.
  RQ3CAACmdCATScriptTable().install();
  RQ3CAACmdSaveTable().install();
  CATLoadRegisteredLibrary("RQ3CAACmdCATScript");
  CATLoadRegisteredLibrary("RQ3CAACmdSave");
  int checked = 0;
// Rows whose library is not registered are passed over. The total of 30, made of 27 script
// commands and 3 saves, keeps the test from succeeding because rows were skipped.
#define TLB_CHECK_ROW(owner, id, library, className, shown)                             \
  if (CATIsLibraryRegistered(library)) {                                                \
    ++checked;                                                                          \
    EXPECT_NE(CATDictionaryFindCreation(className), nullptr) << id << " " << className; \
  }
  TLB_COMMAND_HEADERS(TLB_CHECK_ROW)
#undef TLB_CHECK_ROW
  EXPECT_EQ(checked, 30) << "the script commands and the three saves";
}

TEST_F(RQ3CAAToolbarHeaderTest, AToolbarGetsItsEntriesInOrderItsTitleItsAnchorAndItsView) {
  rq3test::writeFile(path("texts/RQ3CAAToolbarHeader.CATNls"),
                     "RQ3CAAToolbarHeader.CorSave = \"PDM Save\";\n");
  env().set("CATMsgCatalogPath", path("texts"));
  // The title key is given in full, as it stands in the catalogue, while the anchor is the plain
  // name of another container.
  auto* toolbar = TLBMakeToolbar(new CATCmdContainer("CorSaveAddin"), "RQ3CAAToolbarHeader.CorSave",
                                 "CorImportAddin", {{"command1", "Mav2Save"}, {"command2", "Mav2SaveAs"}});
  EXPECT_EQ(catframe::describeAccess(toolbar),
            (std::vector<std::string>{"CorSaveAddin", "  command1 Mav2Save", "  command2 Mav2SaveAs"}));
  EXPECT_EQ(toolbar->GetChild()->GetPersistence(), 1);
  EXPECT_EQ(toolbar->GetTitle(), "PDM Save");
  EXPECT_EQ(toolbar->GetAnchorName(), CATString("CorImportAddin"));
  EXPECT_TRUE(toolbar->IsToolbar());
  EXPECT_EQ(toolbar->GetToolbarVisibility(), 1);
  EXPECT_EQ(toolbar->GetDockPosition(), 0);
  // Only the container is released; it took over the starters when they were chained.
  toolbar->Release();

  // The catalogue is still in place but lacks this key, and no anchor is given: both must come out
  // null, and the toolbar is made all the same.
  auto* plain = TLBMakeToolbar(new CATCmdContainer("CorAddCATShapeAddin"), "RQ3CAAToolbarHeader.Missing",
                               nullptr, {{"command1", "Mav2AddCATShape"}});
  EXPECT_TRUE(plain->GetAnchorName().IsNull());
  EXPECT_TRUE(plain->GetTitle().IsNull());
  plain->Release();
}

}  // namespace
