// Publications and link tests of a save: the publications of the parts of two
// builder-made work spaces collected into the model (a part in both handled
// once); the save-order tests and resave marks of a product that a drawing
// shows and of parts joined by multi-model links.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
    for (auto* spec : {&one, &two}) {
      CATDocument* document = b.document(*spec);
      RQ3CAAToolsCommon tools;
      CATIProduct* root = nullptr;
      tools.getActiveCATIProduct(document, root);
      RQ3CAAVekWorkSpace* ws = nullptr;
      model()->setActiveCATDocument(document);
      EXPECT_EQ(model()->createAssemblyWorkSpace(root, ws, 0, 0), 0);
      if (root) root->Release();
      if (ws) list.push_back(ws);
    }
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

}  // namespace
