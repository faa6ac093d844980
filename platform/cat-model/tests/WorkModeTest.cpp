// Work modes: a part in visualisation mode has only its cgr cache file loaded
// and no reference product; switching loads and unloads the part's document.
#include "CATErrorMacros.h"
#include "CATIAProduct.h"
#include "CATPrsWorkModeServices.h"
#include "ModelTest.h"

namespace {

// Each test gets a freshly built Top.CATProduct with two instances of one bracket part in
// visualisation, Bracket.1 and Bracket.2, and Bolt.1 in mode 3. Sharing the bracket lets a test
// tell the state of an instance from that of the part's document.
class WorkModeTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    catmodel::SessionBuilder b(dir());
    auto& bracket =
        b.part("Bracket.CATPart").root().shapeRep("Shape 1", "C:\\reps\\bracket.cgr", "cgr").document();
    auto& top = b.product("Top.CATProduct");
    top.instance(bracket).visualisation();
    top.instance(bracket).visualisation();
    top.instance(b.part("Bolt.CATPart"));
    b.build();
    top_ = b.document(top);
    // The paths are kept as strings because the builder is local to SetUp, while the tests look
    // documents up by file later.
    bracketFile_ = path("Bracket.CATPart");
    cgrFile_ = b.cgrCachePath(bracket);
  }
  CATIProduct* at(const std::string& p) { return catmodel::findProduct(top_, p); }
  // A failed GetWorkMode is folded into -1, so a test can check mode and failure with one
  // comparison.
  static int mode(CATIProduct* p) {
    int m = -1;
    return SUCCEEDED(CATPrsWorkModeServices::GetWorkMode(p, m)) ? m : -1;
  }
  static std::string master(CATIProduct* p) {
    auto* a = query<CATIAProduct>(p);
    CATIABase* rep = nullptr;
    std::string n = "<none>";
    if (SUCCEEDED(a->GetMasterShapeRepresentation(VARIANT_FALSE, rep))) {
      CATBSTR b = nullptr;
      rep->get_Name(b);
      CATUnicodeString s;
      // The characters are copied out before SysFreeString, after which b may not be read.
      s.SetText16(std::u16string(b));
      n = s.ConvertToUTF8();
      SysFreeString(b);
      rep->Release();
    }
    a->Release();
    return n;
  }
  CATDocument* top_ = nullptr;
  std::string bracketFile_, cgrFile_;
};

TEST_F(WorkModeTest, TheReferenceAppearsAndDisappearsAsTheModeSwitches) {
  CATIProduct* first = at("Bracket.1");
  EXPECT_EQ(mode(first), 0);
  EXPECT_EQ(first->GetReferenceProduct(), NULL_var);
  EXPECT_EQ(catmodel::findDocument(bracketFile_), nullptr);
  EXPECT_NE(catmodel::findDocument(cgrFile_), nullptr);
  EXPECT_EQ(master(first), "Bracket.CATPart.cgr");
  EXPECT_EQ(text(first->GetPartNumber()), "Bracket");  // as the product document knows it

  ASSERT_EQ(CATPrsWorkModeServices::SetWorkMode(first, 3), S_OK);
  EXPECT_EQ(mode(first), 3);
  ASSERT_NE(first->GetReferenceProduct(), NULL_var);
  EXPECT_NE(catmodel::findDocument(bracketFile_), nullptr);
  EXPECT_EQ(master(first), "Bracket.CATPart");
  // The part's document is loaded by now, yet Bracket.2 still reports no reference.
  EXPECT_EQ(at("Bracket.2")->GetReferenceProduct(), NULL_var);  // each instance has its own mode
  EXPECT_FALSE(top_->IsDirty());

  ASSERT_EQ(CATPrsWorkModeServices::SetWorkMode(first, 0), S_OK);
  EXPECT_EQ(first->GetReferenceProduct(), NULL_var);
  EXPECT_EQ(catmodel::findDocument(bracketFile_), nullptr);  // nothing else used it
  auto switches = catmodel::events("setWorkMode");
  ASSERT_EQ(switches.size(), 2u);
  EXPECT_EQ(switches[0].document, "Bracket.1");
  EXPECT_EQ(switches[0].format, "3");
}

TEST_F(WorkModeTest, ShapeNamesInVisualisationStartWithTheEmptyName) {
  CATIProduct* first = at("Bracket.1");
  CATListValCATUnicodeString* names = nullptr;
  ASSERT_EQ(first->GetAllShapesNames(names), S_OK);
  ASSERT_EQ(names->Size(), 2);
  // The list counts from 1, so the empty name is its first element.
  EXPECT_EQ(text((*names)[1]), "");
  EXPECT_EQ(text((*names)[2]), "Shape 1");
  // The caller owns the list, and the next call puts a new one in the same pointer.
  delete names;
  CATPrsWorkModeServices::SetWorkMode(first, 1);
  ASSERT_EQ(first->GetAllShapesNames(names), S_OK);
  EXPECT_EQ(text((*names)[1]), "Default");  // the part's own representation
  delete names;
}

TEST_F(WorkModeTest, ASwitchThatCannotLoadTheReferenceFailsAndChangesNothing) {
  // SetUp left the part unloaded, so its file is first needed by the switch and can be removed
  // beforehand.
  ASSERT_EQ(std::remove(bracketFile_.c_str()), 0);
  CATIProduct* first = at("Bracket.1");
  EXPECT_EQ(CATPrsWorkModeServices::SetWorkMode(first, 3), E_FAIL);
  EXPECT_EQ(mode(first), 0);
  EXPECT_EQ(CATPrsWorkModeServices::SetWorkMode(first, 4), E_FAIL);
  EXPECT_EQ(CATPrsWorkModeServices::SetWorkMode(nullptr, 1), E_FAIL);
}

TEST_F(WorkModeTest, AHostErrorCanBeThrownOnDemand) {
  CATIProduct* bolt = at("Bolt.1");
  catmodel::throwOnCall(bolt, "SetWorkMode", "Cannot switch");
  catmodel::failCall(at("Bracket.2"), "GetWorkMode", E_FAIL);
  std::string caught;
  CATTry { CATPrsWorkModeServices::SetWorkMode(bolt, 0); }
  CATCatch(CATError, error) {
    // The message is copied before Flush gives up the error object that holds it.
    caught = error->GetMessageText();
    Flush(error);
  }
  CATEndTry;
  EXPECT_EQ(caught, "Cannot switch");
  EXPECT_EQ(mode(bolt), 3);
  // This -1 comes from the failure set on GetWorkMode, not from a stored mode.
  EXPECT_EQ(mode(at("Bracket.2")), -1);
  // A switch that throws is still recorded, with E_FAIL as its result.
  EXPECT_EQ(catmodel::events("setWorkMode").back().result, E_FAIL);
}

}  // namespace
