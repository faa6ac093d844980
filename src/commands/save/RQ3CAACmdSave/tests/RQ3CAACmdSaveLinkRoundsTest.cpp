// The rounds of the default variant's third pass over documents that point to
// one another through multi-model links: a document saved asks those that
// point to it from a later work space to be saved again, so that a document
// shared by work spaces of different order can lead the rounds back to where
// they began.
#include <gtest/gtest.h>

#include <string>

#include "CATModelStandIn.h"
#include "RQ3CAACmdSaveUtility.h"
#include "SaveLinksTestWorld.h"

namespace {

const savetest::Pdm kPdm{"ID", "A", "IR", "DS", "1"};

// Three work spaces in order, each with an assembly of its own; the part Y of
// the second and the part X of the third point to each other. X occurs in
// the first work space too when shared.
class RQ3CAACmdSaveLinkRoundsTest : public savetest::SaveLinksWorld {
 protected:
  void build(bool shared) {
    // The parts where the first pass wrote them: in staging.
    const std::string staging = tempFile("staging");
    catmodel::SessionBuilder b(staging);
    b.part("X.CATPart");
    b.part("Y.CATPart");
    b.part("Z.CATPart");  // alone in a work space of its own when a test files it
    b.build();
    model()->setStagingPath((staging + "/").c_str());
    // The item lists its occurrences by their UIDs: X's in the third work
    // space ("Front!X.1") comes before the one in the first ("Rear!X.1"), so
    // X counts as the third work space's.
    RQ3CAAVekWorkSpace* first = workSpace("Rear", 1);
    RQ3CAAVekWorkSpace* second = workSpace("Middle", 2);
    RQ3CAAVekWorkSpace* third = workSpace("Front", 3);
    document(first, "Rear.CATProduct", kPdm);
    document(second, "Middle.CATProduct", kPdm);
    document(third, "Front.CATProduct", kPdm);
    _x = document(third, "X.CATPart", kPdm);
    _y = document(second, "Y.CATPart", kPdm);
    if (shared) fileIn(first, _x);
    _x->addMMLItem(itemOf(_y));
    _y->addMMLItem(itemOf(_x));
  }
  HRESULT passThree() {
    auto* variant = dynamic_cast<RQ3CAACmdSaveUtilityDflt*>(utility());
    EXPECT_NE(variant, nullptr);
    return variant ? variant->saveCATIAFilesPhase3(&_workspaces) : E_FAIL;
  }
  static bool saved(RQ3CAAVekDocument* d) {
    unsigned char is = 0;
    d->getAsSaved(is);
    return is != 0;
  }
  int savesOf(const char* name) const { return count(xmlJournal(), std::string("to new file name ") + name); }

  RQ3CAAVekDocument* _x = nullptr;
  RQ3CAAVekDocument* _y = nullptr;
};

TEST_F(RQ3CAACmdSaveLinkRoundsTest, LinksBetweenTwoWorkSpacesEndInTheSecondRound) {
  build(false);
  EXPECT_EQ(passThree(), S_OK);
  EXPECT_TRUE(saved(_x));
  EXPECT_TRUE(saved(_y));
  // Y saved from the second work space asks X of the third again.
  EXPECT_EQ(savesOf("X.CATPart"), 2);
  EXPECT_EQ(savesOf("Y.CATPart"), 1);
}

// Each save of Y marks X again (from the third work space) and each save of X
// in the first marks Y again: the pass stops after as many rounds as it has
// documents to walk, and one more, and names what it could not save.
TEST_F(RQ3CAACmdSaveLinkRoundsTest, ADocumentSharedByEarlierAndLaterWorkSpacesEndsAtTheRoundLimit) {
  build(true);
  EXPECT_EQ(passThree(), E_FAIL);
  EXPECT_TRUE(saved(_x));
  EXPECT_FALSE(saved(_y));
  const std::string journal = xmlJournal();
  EXPECT_EQ(count(journal, "Document Y.CATPart is still not saved after 7 rounds"), 1) << journal;
  EXPECT_EQ(count(journal, "Document X.CATPart is still not saved"), 0);
  EXPECT_EQ(count(systemLog(), "saveCATIAFilesPhase3: 4103"), 1) << systemLog();
  // The first round holds both back; every later one saves each of them.
  EXPECT_EQ(savesOf("Y.CATPart"), 6) << journal;
}

// A pass that leaves nothing unsaved succeeds, also when the round limit
// came first: with nothing to save at all, and with a part alone in its work
// space that points to a part outside the save, saved in the last round.
TEST_F(RQ3CAACmdSaveLinkRoundsTest, APassThatLeavesNothingUnsavedSucceeds) {
  EXPECT_EQ(passThree(), S_OK);
  build(false);
  RQ3CAAVekWorkSpace* alone = workSpace("Alone", 4);
  RQ3CAAVekDocument* z = document(alone, "Z.CATPart", kPdm);
  z->addMMLItem(itemOf(_y));
  _workspaces.clear();
  _workspaces.push_back(alone);
  EXPECT_EQ(passThree(), S_OK);
  EXPECT_TRUE(saved(z));
  EXPECT_EQ(savesOf("Z.CATPart"), 1);
  EXPECT_EQ(count(systemLog(), "saveCATIAFilesPhase3"), 0) << systemLog();
  EXPECT_EQ(count(xmlJournal(), "is still not saved"), 0);
}

// The third pass leaves design tables, text files and products to the other
// passes whatever the case of their extension; a name that only looks like
// one goes on to be looked for in the session.
TEST_F(RQ3CAACmdSaveLinkRoundsTest, TablesTextsAndProductsAreLeftWhateverTheCaseOfTheirExtension) {
  const struct {
    const char* name;
    bool left;
  } cases[] = {
      {"Table.XLS", true},      {"Notes.Txt", true},      {"Book.xlsx", true},         {"Sheet.XlsM", true},
      {"Sub.catproduct", true}, {"Sub.CATProduct", true}, {"Part.CATPart.txt", true},  {"Old.xl", false},
      {"Macro.xlsb", false},    {"xls", false},           {"Table.xls.CATPart", false}};
  const std::string skip = "Skip document because this is a DT";
  int index = 10;
  for (const auto& c : cases) {
    RQ3CAAVekWorkSpace* ws = workSpace(std::string("Case") + c.name, index++);
    document(ws, c.name, kPdm);
    _workspaces.clear();
    _workspaces.push_back(ws);
    const int before = count(xmlJournal(), skip);
    passThree();
    // Once in each of the two rounds when left.
    EXPECT_EQ(count(xmlJournal(), skip) - before, c.left ? 2 : 0) << c.name;
  }
}

}  // namespace
