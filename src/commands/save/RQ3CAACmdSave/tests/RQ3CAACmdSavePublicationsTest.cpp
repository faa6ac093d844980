// Publications and link tests of a save: the publications of the parts of two
// builder-made work spaces collected into the model (a part in both handled
// once); the save-order tests and resave marks of a product that a drawing
// shows and of parts joined by multi-model links.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CATFrameStandIn.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATListOfCATFrmWindow.h"
#include "CATModelStandIn.h"
#include "RQ3CAAToolsCommon.h"
#include "SaveLinksTestWorld.h"
#include "TYPVectorPRQ3CAAVekForm.h"
#include "VekConstants.h"
#include "VekSession.h"

namespace {

using savetest::Pdm;

class RQ3CAACmdSavePublicationsTest : public savetest::SaveLinksWorld {
 protected:
  // One.CATProduct: Bolt.1 (Bolt.CATPart publishes Face, time stamped, and Part)
  // Two.CATProduct: Bolt.1, Nut.1 (Nut.CATPart publishes Thread)
  void buildTwoWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace& list) {
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart");
    auto& pad = bolt.feature("Pad", "Pad.1").timeStamp(1709635327);
    bolt.root().publication("Face", pad).publication("Part", bolt.partFeature());
    auto& nut = b.part("Nut.CATPart");
    nut.root().publication("Thread", nut.feature("Pocket", "Pocket.1"));
    auto& one = b.product("One.CATProduct");
    one.instance(bolt, "Bolt.1");
    auto& two = b.product("Two.CATProduct");
    two.instance(bolt, "Bolt.1");
    two.instance(nut, "Nut.1");
    b.open(one).open(two).build();
    for (auto* spec : {&one, &two})
      if (RQ3CAAVekWorkSpace* ws = assemblyWorkSpace(b.document(*spec))) list.push_back(ws);
  }
  // Top.CATProduct: Sub.1 (Sub.CATProduct) > Bolt.1 (Bolt.CATPart), and
  // Plan.CATDrawing; with side, Side.CATProduct: Bolt.1 too, whose document
  // is given back. Built in cad().
  CATDocument* buildDrawingWorld(bool side) {
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart");
    auto& sub = b.product("Sub.CATProduct");
    sub.instance(bolt, "Bolt.1");
    b.product("Top.CATProduct").instance(sub, "Sub.1");
    auto* sideSpec = side ? &b.product("Side.CATProduct") : nullptr;
    if (sideSpec) sideSpec->instance(bolt, "Bolt.1");
    b.document("Plan.CATDrawing", "CATDrawing");
    b.build();
    return sideSpec ? b.document(*sideSpec) : nullptr;
  }
  static RQ3CAAVekDocument* named(const char* fileName) {
    VekDocument* d = VekSession::getInstance()->getDocumentByStringProperty("ShortFileName", fileName);
    return d && d->instanceOf(_CteRQ3CAAVekDOCUMENT_CLASSNAME) ? static_cast<RQ3CAAVekDocument*>(d) : nullptr;
  }
  // "name existing stamp" of each publication form of the document.
  static std::vector<std::string> forms(RQ3CAAVekDocument* document) {
    std::vector<std::string> out;
    TYPVectorPRQ3CAAVekForm all;
    if (document) document->getPublicationForms(all);
    for (int i = 0; i < all.size(); ++i) {
      CATUnicodeString name;
      all[i]->getFormName(name);
      out.push_back(
          std::string(name.CastToCharPtr()) + " " +
          (all[i]->getBooleanProperty("VekFRM_PROPERTY_EXISTING_PUBLICATION") ? "existing" : "gone") + " [" +
          all[i]->getStringProperty("PublicationTimeStamp").CastToCharPtr() + "]");
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(RQ3CAACmdSavePublicationsTest, ThePublicationsOfTwoWorkSpaces) {
  setting("CATIA_read_publication_timestamps", true);
  TYPVectorPRQ3CAAVekWorkSpace list;
  buildTwoWorkSpaces(list);
  ASSERT_EQ(list.size(), 2);
  // A form the part no longer publishes.
  RQ3CAAVekForm* gone = nullptr;
  ASSERT_NE(named("Bolt.CATPart"), nullptr);
  named("Bolt.CATPart")->createPublicationForm("Edge", gone);
  gone->addBooleanProperty("VekFRM_PROPERTY_EXISTING_PUBLICATION", 1);

  EXPECT_EQ(utility()->getPublicationsForWorkspaces(&list), S_OK);
  const std::vector<std::string> bolt = forms(named("Bolt.CATPart"));
  ASSERT_EQ(bolt.size(), 3u);
  EXPECT_EQ(bolt[0], "Edge gone []");
  EXPECT_EQ(bolt[1].rfind("Face existing [", 0), 0u) << bolt[1];
  EXPECT_NE(bolt[1], "Face existing []");
  EXPECT_EQ(bolt[2].rfind("Part existing", 0), 0u) << bolt[2];
  EXPECT_EQ(forms(named("Nut.CATPart")).size(), 1u);
  EXPECT_EQ(forms(named("Nut.CATPart"))[0].rfind("Thread existing", 0), 0u);
  // Bolt, in both work spaces, is handled once.
  // One, Bolt, Two, Nut
  EXPECT_EQ(count(xmlJournal(), "<function id=\"RQ3CAACmdSaveUtility::getPublications\">"), 4);

  EXPECT_EQ(utility()->getPublicationsForWorkspaces(nullptr), E_FAIL);
}

TEST_F(RQ3CAACmdSavePublicationsTest, OnlyThePointedPublicationsAreKeptWhenSaidSo) {
  setting("CATIA_save_only_pointed_publications", true);
  TYPVectorPRQ3CAAVekWorkSpace list;
  buildTwoWorkSpaces(list);
  ASSERT_EQ(list.size(), 2);
  RQ3CAAVekForm* face = nullptr;
  named("Bolt.CATPart")->createPublicationForm("Face", face);
  EXPECT_EQ(utility()->getPublicationsForWorkspaces(&list), S_OK);
  EXPECT_EQ(forms(named("Bolt.CATPart")), (std::vector<std::string>{"Face existing []"}));
  EXPECT_TRUE(forms(named("Nut.CATPart")).empty());
}

// A drawing shows the product Top; Bolt uses Bracket's geometry; both are in
// the order the save passes test.
TEST_F(RQ3CAACmdSavePublicationsTest, TheSaveOrderOfAProductThatADrawingShows) {
  RQ3CAAVekWorkSpace* assembly = workSpace("Top", 1);
  RQ3CAAVekDocument* top = document(assembly, "Top.CATProduct", {"A-1", "A", "IR-T", "DS-T", "1"});
  RQ3CAAVekDocument* bolt = document(assembly, "Bolt.CATPart", {"P-1", "A", "IR-B", "DS-B", "1"});
  RQ3CAAVekWorkSpace* brackets = workSpace("Bracket", 2);
  RQ3CAAVekDocument* bracket = document(brackets, "Bracket.CATPart", {"P-2", "A", "IR-K", "DS-K", "1"});
  RQ3CAAVekWorkSpace* plans = workSpace("Plan", 3);
  RQ3CAAVekDocument* drawing = document(plans, "Plan.CATDrawing", {"D-1", "A", "IR-D", "DS-D", "1"});
  drawing->addDrawingItem(itemOf(top));
  bolt->addMMLItem(itemOf(bracket));
  bolt->addMMLDocument(bracket);

  unsigned char has = 9;
  EXPECT_EQ(utility()->hasDWGLinks(drawing, has), S_OK);
  EXPECT_EQ(has, 1);
  EXPECT_EQ(utility()->hasDWGLinks(top, has), S_OK);
  EXPECT_EQ(has, 0);
  EXPECT_EQ(utility()->hasMMLLinks(bolt, has), S_OK);
  EXPECT_EQ(has, 1);
  EXPECT_EQ(utility()->hasMFGLinks(drawing, has), S_OK);
  EXPECT_EQ(has, 0);
  // Bracket is not saved yet: Bolt waits for a later pass.
  EXPECT_EQ(utility()->hasUnsavedMMLLinks(bolt, has), S_OK);
  EXPECT_EQ(has, 1);
  bracket->setAsSaved(1);
  EXPECT_EQ(utility()->hasUnsavedMMLLinks(bolt, has), S_OK);
  EXPECT_EQ(has, 0);

  // The drawing was saved before Top: saving Top marks it to be saved again.
  drawing->setAsSaved(1);
  EXPECT_TRUE(utility()->setAlreadySavedPointingDWGLinkToResave(top));
  unsigned char saved = 1;
  drawing->getAsSaved(saved);
  EXPECT_EQ(saved, 0);
  EXPECT_FALSE(utility()->setAlreadySavedPointingDWGLinkToResave(bolt));
}

// The assemblies a drawing shows, in windows. The CATIA session:
//   Top.CATProduct   Sub.1 (Sub.CATProduct) > Bolt.1 (Bolt.CATPart)
//   Plan.CATDrawing
// opened in windows in the order Plan, Top, Bolt, Sub; the model's documents
// of the four, the drawing showing Top, Bolt and Sub.
class RQ3CAACmdSaveDrawingWindowsTest : public RQ3CAACmdSavePublicationsTest {
 protected:
  void SetUp() override {
    RQ3CAACmdSavePublicationsTest::SetUp();
    if (HasFatalFailure()) return;
    buildDrawingWorld(false);
    RQ3CAAVekWorkSpace* ws = workSpace("Plan", 1);
    for (const char* name : {"Plan.CATDrawing", "Top.CATProduct", "Bolt.CATPart", "Sub.CATProduct"}) {
      CATFrmWindow* window = open(name);
      ASSERT_NE(window, nullptr) << name;
      _windows.push_back(window);
      RQ3CAAVekDocument* model = document(ws, name, {"I", "A", "IR", "DS", "1"});
      model->setCATIADocument(window->GetEditor()->GetDocument());
      _documents.push_back(model);
    }
    for (int i = 1; i <= 3; ++i) drawing()->addDrawingItem(itemOf(_documents[i]));
  }
  RQ3CAAVekDocument* drawing() const { return _documents[0]; }
  static CATFrmWindow* current() { return CATFrmLayout::GetCurrentLayout()->GetCurrentWindow(); }
  std::vector<CATFrmWindow*> _windows;
  std::vector<RQ3CAAVekDocument*> _documents;  // Plan, Top, Bolt, Sub
};

TEST_F(RQ3CAACmdSaveDrawingWindowsTest, TheAssembliesADrawingShowsAreMadeCurrentInTurn) {
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  ASSERT_NE(layout, nullptr);
  CATListPtrCATFrmWindow windows = layout->GetWindowList();
  ASSERT_EQ(windows.Size(), 4);
  const struct {
    int count;    // of the windows looked through
    int current;  // the window current afterwards (index in open order)
  } cases[] = {{4, 3}, {3, 1}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    catframe::userActivates(_windows[0]);
    unsigned char found = 9;
    EXPECT_EQ(utility()->activateLinkedAssembliesForDrawing(drawing(), layout, &windows, c.count, found),
              S_OK);
    EXPECT_EQ(found, c.current > 0 ? 1 : 0);
    EXPECT_EQ(current(), _windows[c.current]);
  }
  // A drawing that shows nothing.
  unsigned char found = 9;
  EXPECT_EQ(utility()->activateLinkedAssembliesForDrawing(_documents[2], layout, &windows, 4, found), E_FAIL);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(count(xmlJournal(), "There is no assemblies linked to current drawing"), 1);
}

// A drawing's assemblies opened for its update and closed after its save.
// The CATIA session (the files in staging):
//   Top.CATProduct    Sub.1 (Sub.CATProduct) > Bolt.1 (Bolt.CATPart)
//   Side.CATProduct   Bolt.1
//   Plan.CATDrawing
// Plan and Sub in windows of the engineer's; the drawing shows Top (loaded
// as far as the model knows of none), Sub, Side (loaded, in no window) and Bolt.
class RQ3CAACmdSaveDrawingAssembliesTest : public RQ3CAACmdSavePublicationsTest {
 protected:
  void SetUp() override {
    RQ3CAACmdSavePublicationsTest::SetUp();
    if (HasFatalFailure()) return;
    CATDocument* side = buildDrawingWorld(true);
    model()->setStagingPath((cad() + "/").c_str());
    RQ3CAAVekWorkSpace* ws = workSpace("Plan", 1);
    for (const char* name :
         {"Plan.CATDrawing", "Top.CATProduct", "Sub.CATProduct", "Side.CATProduct", "Bolt.CATPart"})
      _documents.push_back(document(ws, name, {"I", "A", "IR", "DS", "1"}));
    for (int i = 1; i < 5; ++i) _documents[0]->addDrawingItem(itemOf(_documents[i]));
    for (int i : {0, 2}) {
      CATFrmWindow* window = open(i == 0 ? "Plan.CATDrawing" : "Sub.CATProduct");
      ASSERT_NE(window, nullptr);
      _documents[i]->setCATIADocument(window->GetEditor()->GetDocument());
    }
    _documents[3]->setCATIADocument(side);
    ASSERT_EQ(windowNames(), (std::vector<std::string>{"Plan.CATDrawing", "Sub.CATProduct"}));
  }
  RQ3CAACmdSaveUtilityDflt* dflt() const { return dynamic_cast<RQ3CAACmdSaveUtilityDflt*>(utility()); }
  std::vector<RQ3CAAVekDocument*> _documents;  // Plan, Top, Sub, Side, Bolt
};

// Only Top, which the model had not loaded, gets a window of the save; Sub
// was shown before the save, Side is loaded: both stay as they were, and
// nothing without a window is asked to close.
TEST_F(RQ3CAACmdSaveDrawingAssembliesTest, OnlyTheAssembliesOpenedForTheDrawingAreClosed) {
  ASSERT_NE(dflt(), nullptr);
  EXPECT_EQ(dflt()->openDrawingLinkedAssembly(_documents[0]), S_OK);
  EXPECT_EQ(windowNames(), (std::vector<std::string>{"Plan.CATDrawing", "Sub.CATProduct", "Top.CATProduct"}));
  EXPECT_TRUE(_documents[2]->getBooleanProperty("DocWindowWasOpen"));
  EXPECT_FALSE(_documents[3]->getBooleanProperty("DocWindowWasOpen"));
  EXPECT_EQ(count(xmlJournal(), "Drawing pointed document is not an assembly. Skip."), 1);

  EXPECT_EQ(utility()->closeDrawingLinkedAssembly(_documents[0]), S_OK);
  EXPECT_EQ(windowNames(), (std::vector<std::string>{"Plan.CATDrawing", "Sub.CATProduct"}));
  EXPECT_EQ(utility()->closeDrawingLinkedAssembly(_documents[0]), S_OK);
  EXPECT_EQ(windowNames().size(), 2u);
  EXPECT_EQ(errors("closeDrawingLinkedAssembly", 4103), 0) << systemLog();
  EXPECT_EQ(count(systemLog(), "openDrawingLinkedAssembly"), 0) << systemLog();
  // A drawing that shows nothing.
  EXPECT_EQ(utility()->closeDrawingLinkedAssembly(_documents[4]), S_OK);
}

TEST_F(RQ3CAACmdSavePublicationsTest, TheDocumentsThatUseADocumentAreOpenedOnceEach) {
  RQ3CAAVekWorkSpace* ws = workSpace("Top", 1);
  RQ3CAAVekDocument* bracket = document(ws, "Bracket.CATPart", {"P-1", "A", "IR-K", "DS-K", "1"});
  RQ3CAAVekDocument* bolt = document(ws, "Bolt.CATPart", {"P-2", "A", "IR-B", "DS-B", "1"});
  RQ3CAAVekDocument* nut = document(ws, "Nut.CATPart", {"P-3", "A", "IR-N", "DS-N", "1"});
  // Bolt and Nut use Bracket's geometry; a copy of Nut under its old file name is met once.
  RQ3CAAVekDocument* copy = document(ws, "NutCopy.CATPart", {"P-4", "A", "IR-C", "DS-C", "1"});
  copy->setOriginalDocumentName("Nut.CATPart");
  for (RQ3CAAVekDocument* user : {bolt, nut, copy}) user->addMMLItem(itemOf(bracket));

  CATListValCATUnicodeString names;
  names.Append("Earlier.CATPart");
  EXPECT_EQ(utility()->openInSessionPointingDocuments(bracket, names), S_OK);
  ASSERT_EQ(names.Size(), 3);
  EXPECT_EQ(std::string(names[2].CastToCharPtr()), "Bolt.CATPart");
  EXPECT_EQ(std::string(names[3].CastToCharPtr()), "Nut.CATPart");

  // Nothing uses Nut; a document without item cannot be asked.
  EXPECT_EQ(utility()->openInSessionPointingDocuments(nut, names), S_OK);
  EXPECT_EQ(names.Size(), 3);
  EXPECT_EQ(count(xmlJournal(), "There is no pointing MML nore MML assy links. Exit function"), 1);
  RQ3CAAVekDocument* loose = new RQ3CAAVekDocument;
  loose->set_UID("cad/Loose.CATPart");
  model()->addSessionDocument(loose);
  EXPECT_EQ(utility()->openInSessionPointingDocuments(loose, names), E_FAIL);
}

}  // namespace
