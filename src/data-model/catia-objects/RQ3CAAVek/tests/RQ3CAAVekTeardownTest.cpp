// The model's one teardown: a model built with every kind of link and with
// objects that nobody registers is released with nothing left behind (the
// sanitizer build's leak check proves it) and nothing destroyed twice.
#include <gtest/gtest.h>

#include <string>

#include "RQ3CAADebugOptions.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekAbsoluteView.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekGeoDatas.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekPliesGroup.h"
#include "RQ3CAAVekPly.h"
#include "RQ3CAAVekScene.h"
#include "RQ3CAAVekSequence.h"
#include "RQ3CAAVekStacking.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "VekAbsoluteOccurrence.h"
#include "VekForm.h"
#include "VekGeoDatas.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekPly.h"

namespace {

class RQ3CAAVekTeardownTest : public RQ3CAAVekTestWorld {
 protected:
  static RQ3CAAVekDocument* document(const char* uid, EnumDocumentType type) {
    auto* d = new RQ3CAAVekDocument;
    d->set_UID(uid);
    d->setType(type);
    return d;
  }

  // A model as the builders leave it, with what the base classes make
  // without registering it.
  static void build(RQ3CAAVekSession* s) {
    auto* ws = new RQ3CAAVekWorkSpace;
    ws->set_UID("C:\\cad\\Top.CATProduct");
    s->addWorkSpace(ws);
    ws->linkAbsoluteOccurrence(new VekAbsoluteOccurrence("Occ-1", "Bolt.1", ws));
    ws->linkAbsoluteOccurrence(new VekAbsoluteOccurrence("Occ-2", "Bolt.2", ws));

    RQ3CAAVekDocument* top = document("C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT);
    s->addSessionDocument(top);
    ws->setWorkSpaceDefaultDocument(top);
    RQ3CAAVekFile* file = nullptr;
    top->createDefaultFile("C:\\cad\\Top.CATProduct", file, 0);
    s->addSessionFile(file);
    RQ3CAAVekForm* form = nullptr;
    top->createPublicationForm("Face.1", form);
    top->addCATIADocAttributesForm();
    top->addCATIADocAttributesForm();
    top->addDesignTable("sizes", "C:\\cad\\sizes.xls");                   // its document is not registered
    top->addAlternateShapeRepresentation("Light", "C:\\cad\\Light.cgr");  // nor this one
    top->linkComponentAbsoluteOccurrence(new VekAbsoluteOccurrence("Comp", "Housing", ws));

    RQ3CAAVekDocument* bolt = document("C:\\cad\\Bolt.CATPart", DOCUMENT_TYPE_CATPART);
    s->addSessionDocument(bolt);
    top->addGRMDocumentLink("CATIA_comp_catalog_link_type", bolt);  // one link, filed on both
    // A secondary part that its creator did not register, with a form of its own.
    RQ3CAAVekDocument* secondary = document("C:\\cad\\Second.CATPart", DOCUMENT_TYPE_CATPART);
    bolt->addGRMDocumentLink("CATIA_secondary_Link_type", secondary);
    secondary->createPublicationForm("Edge.1", form);

    auto* item = new VekItem("Top_A");
    s->addItem(item);
    item->addGRMDocumentLink("CATIA_analysis_Link_type", top);
    item->linkForm(new VekForm("catia_item_attributes"));
    s->addIssuedHandle("0x10", top);
  }
};

TEST_F(RQ3CAAVekTeardownTest, ABuiltModelIsReleasedWholeAndEachPieceOnce) {
  RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=true");
  RQ3CAAVekSession* s = session();
  build(s);
  EXPECT_EQ(s->getDocumentCount(), 2);
  EXPECT_EQ(s->release(), 0);
  EXPECT_EQ(s->getDocumentCount(), 0);
  EXPECT_EQ(s->getFileCount(), 0);
  EXPECT_EQ(s->getItemCount(), 0);
  EXPECT_EQ(s->getWorkSpaceCount(), 0);
  VekComponent* handle = nullptr;
  s->getIssuedHandle("0x10", handle);
  EXPECT_EQ(handle, nullptr);
  const std::string journal = xmlJournal();
  for (const char* line :
       {"delete element as document 1", "delete element as document 2", "delete element as file 1",
        "delete element as item 1", "delete element as workspace 1"})
    EXPECT_EQ(count(journal, line), 1) << line;
  EXPECT_EQ(count(journal, "delete element as document 3"), 0);
  EXPECT_EQ(count(journal, "number of wsp abs 2"), 1);

  // Built again in the same session, then destroyed with it.
  build(s);
  EXPECT_EQ(s->getDocumentCount(), 2);
  delete s;
  EXPECT_EQ(VekSession::_p_session_singleton, nullptr);
}

// An assembly built instance by instance, with what only its owners know of:
// relative occurrences, views and scenes (a second one of a name among them),
// bodies and a composites tree (twice a name, and added ones), two ignore
// nodes without UID, and an occurrence whose fill stopped after it was made
// its parent's child.
TEST_F(RQ3CAAVekTeardownTest, AnAssemblyModelWithEverythingItsOwnersHoldIsReleasedWhole) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart");
  auto& sub = b.product("Sub.CATProduct");
  sub.instance(bolt, "Bolt.1");
  sub.component("Frame", "Frame").instance(b.part("Pin.CATPart"), "Pin.1");
  auto& top = b.product("Top.CATProduct");
  top.instance(sub, "Sub.1");
  top.instance(sub, "Sub.2");  // its children's relative occurrences are made a second time
  top.instance(b.part("Nut.CATPart"), "Nut.1");
  b.build();
  saveCommand(5);
  RQ3CAAVekSession* s = session();
  RQ3CAAVekWorkSpace* ws = assembly(b.document(top));
  std::vector<RQ3CAAVekAbsoluteOccurrence*> made = walk(ws);
  ASSERT_EQ(made.size(), 9u);

  RQ3CAAVekItem* topItem = nullptr;
  ws->getWorkSpaceItem(topItem);
  RQ3CAAVekItem* subItem = nullptr;
  made[0]->getAbsoluteItem(subItem);
  for (RQ3CAAVekAbsoluteOccurrence* o : made) {
    RQ3CAAVekAbsoluteView* view = nullptr;
    subItem->createAbsoluteView(o, view);  // Sub.1's and Sub.2's Bolt.1 share a signature
    RQ3CAAVekScene* scene = nullptr;
    topItem->createScene(o, "Exploded", scene);
    topItem->createScene(o, "Exploded", scene);
  }

  RQ3CAAVekDocument* part = nullptr;
  made[1]->getAbsoluteDocument(part);
  ASSERT_NE(part, nullptr);
  RQ3CAAVekGeoDatas* body = nullptr;
  part->createBody("PartBody", body);
  part->createBody("PartBody", body);
  part->addBody(new VekGeoDatas());
  RQ3CAAVekStacking* stacking = nullptr;
  part->createStacking("S", stacking);
  part->createStacking("S", stacking);
  RQ3CAAVekPliesGroup* group = nullptr;
  stacking->createPliesGroup("G", group);
  RQ3CAAVekSequence* sequence = nullptr;
  group->createSequence("Q", sequence);
  RQ3CAAVekPly* ply = nullptr;
  sequence->createPly("P", ply);
  sequence->createPly("P", ply);
  sequence->addPly(new VekPly());
  RQ3CAAVekDocument* secondary = nullptr;
  part->addSecondaryPart(secondary);  // reached through its relation only

  CATUnicodeString empty;
  CATIProduct* root = nullptr;
  ws->get_ActiveProduct(root);
  for (int i = 0; i < 2; ++i) {
    RQ3CAAVekAbsoluteOccurrence* node = nullptr;
    ws->createAbsoluteOccurrence(ws, catmodel::findProduct(b.document(top), "Nut.1"), 9, nullptr,
                                 "Nut.CATPart", "Nut.CATPart", 0, 1, empty, 1, nullptr, node);
    EXPECT_NE(node, nullptr);
  }
  // Without the side-file cache the fill stops after linking the child.
  RQ3CAAVekAbsoluteOccurrence* stopped = nullptr;
  EXPECT_LT(ws->createAbsoluteOccurrence(made[0], catmodel::findProduct(b.document(top), "Sub.1/Bolt.1"), 10,
                                         nullptr, "Bolt.CATPart", at("Bolt.CATPart").c_str(), 0, 0, "Other",
                                         2, nullptr, stopped),
            0);
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* children = nullptr;
  made[0]->getChildrenAbsolutes(children);
  EXPECT_EQ(children->size(), 3);  // Bolt.1, Pin.1 and the stopped one
  delete children;
  EXPECT_EQ(stopped, nullptr);

  EXPECT_EQ(s->release(), 0);
  EXPECT_EQ(s->getDocumentCount(), 0);
  EXPECT_EQ(s->getItemCount(), 0);
  EXPECT_EQ(s->getWorkSpaceCount(), 0);
}

TEST_F(RQ3CAAVekTeardownTest, AWorkSpaceReleasedBeforeTheSessionDestroysItsOccurrencesOnce) {
  RQ3CAAVekSession* s = session();
  auto* ws = new RQ3CAAVekWorkSpace;
  ws->set_UID("W");
  s->addWorkSpace(ws);
  ws->linkAbsoluteOccurrence(new VekAbsoluteOccurrence("Occ-1", "Bolt.1", ws));
  EXPECT_EQ(ws->release(), 0);
  EXPECT_EQ(ws->getLinkedAbsoluteOccurrences(), nullptr);
  EXPECT_EQ(ws->release(), 0);
  s->release();
  EXPECT_EQ(s->getWorkSpaceCount(), 0);
}

}  // namespace
