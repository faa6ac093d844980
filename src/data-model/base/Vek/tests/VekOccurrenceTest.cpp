/*
 * Checks how absolute occurrences, the nodes of a product tree, derive their paths and view
 * signatures, and how they link to items, views, relative occurrences, scenes and documents. The
 * fixture builds one small tree before each test, and the tests start from it and add the objects
 * they need. Names are joined from the root down for an occurrence's UID, but from the occurrence
 * up to a context item for a view signature. Most relations are written one side at a time, so the
 * tests link both ends by hand and then read them back from each end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnumLinkType.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPVekComponent.h"
#include "TYPVectorPVekLink.h"
#include "VekAbsoluteOccurrence.h"
#include "VekAbsoluteView.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekModelFixture.h"
#include "VekRelativeOccurrence.h"
#include "VekScene.h"
#include "VekWorkSpace.h"

namespace {

// Keeps the vector's order, so tests can check the order of a walk and not just its members. A
// null vector gives an empty list, the same answer as an empty one.
std::vector<std::string> uids(TYPVectorPVekComponent* vector) {
  std::vector<std::string> out;
  for (int i = 0; vector && i < vector->size(); ++i) out.push_back((*vector)[i]->get_UID().ConvertToUTF8());
  return out;
}

// A work space (item W) holding A (item IA) > B (item IB) > C, linked as the
// builders link them.
class VekOccurrenceTest : public VekModelTest {
 protected:
  void SetUp() override {
    VekModelTest::SetUp();
    ws = own(new TestWorkSpace("WS"));
    w = own(new VekItem("W"));
    ws->linkItem(w);
    ia = own(new VekItem("IA"));
    ib = own(new VekItem("IB"));
    // Parents come first: each constructor builds its paths from the parent it receives, so B
    // needs A and C needs B.
    a = occurrence("idA", "A", ws, ia);
    b = occurrence("idB", "B", a, ib);
    // C has no item of its own, so a signature walk that starts below C stops there.
    c = occurrence("idC", "C", b, nullptr);
  }

  // Does the linking that the constructor leaves out. The constructor ties an occurrence to a
  // parent occurrence, but a work-space parent has to be linked here. The item is linked from both
  // sides because each side is read separately.
  VekAbsoluteOccurrence* occurrence(const char* id, const char* name, VekComponent* parent, VekItem* item) {
    auto* o = own(new VekAbsoluteOccurrence(id, name, parent));
    if (parent == ws) o->linkWorkSpace(ws);
    ws->linkAbsoluteOccurrence(o);
    if (item) {
      o->linkItem(item);
      item->linkAbsOcc(o);
    }
    return o;
  }

  std::string signature(VekAbsoluteOccurrence* o, VekItem* context, long* rc = nullptr) {
    // Starting from a non-empty text shows that a failed call empties it: the tests expect ""
    // along with E_FAIL, not "stale".
    CATUnicodeString text("stale");
    long result = o->buildAbsoluteViewSignature(context, text);
    if (rc) *rc = result;
    return text.ConvertToUTF8();
  }

  TestWorkSpace* ws = nullptr;
  VekItem *w = nullptr, *ia = nullptr, *ib = nullptr;
  VekAbsoluteOccurrence *a = nullptr, *b = nullptr, *c = nullptr;
};

}  // namespace

TEST_F(VekOccurrenceTest, IdentifyingConstructorBuildsPathsAndLinksTheParent) {
  EXPECT_EQ(CATUnicodeString("A+++B+++C"), c->get_UID());
  EXPECT_EQ(CATUnicodeString("idA+++idB+++idC"), c->getPathOccUIDS());
  EXPECT_EQ(CATUnicodeString("A+++B+++C"), c->getPathInstanceNames());
  EXPECT_EQ(CATUnicodeString("idC"), c->getOccUID());
  EXPECT_EQ(CATUnicodeString("C"), c->getInstanceName());
  EXPECT_EQ(CATUnicodeString("A+++B"), c->getStringProperty(_CteVekPROP_PARENT_UID));
  EXPECT_EQ(CATUnicodeString("A"), a->get_UID());
  EXPECT_EQ(CATUnicodeString("WS"), a->getStringProperty(_CteVekPROP_PARENT_UID));

  EXPECT_EQ(b, c->getLinkedParentAbsoluteOccurrence());
  EXPECT_EQ(c, b->getLinkedChildAbsoluteOccurrence(0));
  // The parent files a child under its full path UID, not under its instance name "C".
  EXPECT_EQ((std::vector<std::string>{"A+++B+++C"}), keys(b->getLinkedChildAbsoluteOccurrences()));
  EXPECT_EQ(nullptr, a->getLinkedParentAbsoluteOccurrence());
  EXPECT_EQ(ws, a->getLinkedWorkSpace());
  EXPECT_EQ(nullptr, c->getLinkedWorkSpace());  // a work-space parent is linked by the builder only
  EXPECT_EQ(ia, a->getLinkedItem());
  EXPECT_EQ(a, ia->getLinkedAbsOcc());

  // Without an instance name the identifier path is the UID.
  auto* byId = own(new VekAbsoluteOccurrence("idD", "", b));
  // The whole path switches to identifiers, not just the last piece: the result is not
  // "A+++B+++idD", although B's own UID is "A+++B".
  EXPECT_EQ(CATUnicodeString("idA+++idB+++idD"), byId->get_UID());
  auto* top = own(new VekAbsoluteOccurrence("idT", "", ws));
  EXPECT_EQ(CATUnicodeString("idT"), top->get_UID());

  // Both constructions happen inside the capture, so the expected text holds the two messages in
  // that order: null parent first, then a parent of the wrong kind.
  testing::internal::CaptureStdout();
  auto* orphan = own(new VekAbsoluteOccurrence("x", "y", nullptr));
  auto* wrong = own(new VekAbsoluteOccurrence("x", "y", ia));
  EXPECT_EQ(
      "Error : parent component of an absolute occurrence cannot be null\n"
      "Error : parent component is not wsp nore abs\n",
      testing::internal::GetCapturedStdout());
  // A refused parent still yields an object, with its class name set but with no UID and no
  // properties.
  for (VekAbsoluteOccurrence* empty : {orphan, wrong}) {
    EXPECT_EQ(CATUnicodeString(), empty->get_UID());
    EXPECT_EQ(0, empty->getPropertiesCount());
    EXPECT_EQ(CATUnicodeString("VekABSOLUTEOCCURRENCE_CLASSNAME"), empty->get_ClassName());
  }
  // An item answers -1 for this relation, which differs from a count of 0.
  EXPECT_EQ(-1, ia->getChildrenCount(ABS_ABS));
}

TEST_F(VekOccurrenceTest, ViewSignaturesRunUpToTheContextItem) {
  long rc = 0;
  // The walk adds each occurrence's name and ends at the first parent whose item is the context.
  // From C, parent B holds IB, so B is added; its parent A holds IA, so the text closes with IA.
  EXPECT_EQ("C+++B+++IA", signature(c, ia, &rc));
  EXPECT_EQ(0, rc);
  EXPECT_EQ("C+++IB", signature(c, ib));
  // W belongs to the work space, so the walk passes all three occurrences before it closes.
  EXPECT_EQ("C+++B+++A+++W", signature(c, w));
  EXPECT_EQ("A+++W", signature(a, w));
  auto* stranger = own(new VekItem("X"));
  // The walk reaches the root without meeting X, so the call fails instead of returning a partial
  // text.
  EXPECT_EQ("", signature(c, stranger, &rc));
  EXPECT_EQ(E_FAIL, rc);
  EXPECT_EQ("", signature(c, nullptr, &rc));
  EXPECT_EQ(E_FAIL, rc);

  // Component chains are walked from their last piece; empty pieces stay.
  c->addStringProperty(_CteVekPROP_PARENT_COMP, "P1/P2");
  // "P1/P2" is split at the slash and added backwards, between C's own name and the context.
  EXPECT_EQ("C+++P2+++P1+++IB", signature(c, ib));
  b->addStringProperty(_CteVekPROP_PARENT_COMP, "Q//R");
  // "Q//R" has the pieces Q, an empty one and R. Read backwards, the empty piece leaves two
  // separators side by side, hence the six plus signs between R and Q. C's own chain from the step
  // above is still in the text.
  EXPECT_EQ("C+++P2+++P1+++B+++R++++++Q+++IA", signature(c, ia));

  // A level without its item ends the walk.
  auto* bare = own(new VekAbsoluteOccurrence("idE", "E", c));
  // IA is higher up the tree, but the walk has to pass C, which has no item, and fails there.
  EXPECT_EQ("", signature(bare, ia, &rc));
  EXPECT_EQ(E_FAIL, rc);
}

TEST_F(VekOccurrenceTest, ParentsAreListedRootFirst) {
  TYPVectorPVekComponent* parents = nullptr;
  EXPECT_EQ(0, c->getAllParents(parents));
  // The occurrence itself is not in the list, and the work space counts as a parent. Each call
  // makes a new vector that the caller deletes.
  EXPECT_EQ((std::vector<std::string>{"WS", "A", "A+++B"}), uids(parents));
  delete parents;
  EXPECT_EQ(0, a->getAllParents(parents));
  EXPECT_EQ((std::vector<std::string>{"WS"}), uids(parents));
  delete parents;

  TYPMapCATUnicodeStringPVoid* ancestors = c->getAllParentComponents();
  std::vector<std::string> found = keys(ancestors);
  delete ancestors;
  // The map promises no useful order, so the keys are sorted before they are compared.
  std::sort(found.begin(), found.end());
  EXPECT_EQ((std::vector<std::string>{"A", "A+++B", "WS"}), found);

  auto* orphan = own(new VekAbsoluteOccurrence());
  // Without a parent this call still succeeds and gives an empty vector, whereas the map version
  // below also prints a message.
  EXPECT_EQ(0, orphan->getAllParents(parents));
  EXPECT_EQ(0, parents->size());
  delete parents;
  testing::internal::CaptureStdout();
  ancestors = orphan->getAllParentComponents();
  EXPECT_EQ("getAllParentComponents error : orphelan absolute occurence\n",
            testing::internal::GetCapturedStdout());
  EXPECT_EQ(0, ancestors->size());
  delete ancestors;
}

TEST_F(VekOccurrenceTest, ViewsAreFoundInTheContextsOfTheAncestors) {
  // C's views in the contexts IB, IA and W, filed by each item under the signature.
  std::vector<VekAbsoluteView*> views;
  for (VekItem* context : {ib, ia, w}) {
    auto* view = own(new VekAbsoluteView());
    // The UID is set before linking because the link calls receive only the view, while later
    // lookups go by its signature.
    view->set_UID(signature(c, context).c_str());
    view->linkItem(context);
    context->linkAbsoluteView(view);
    c->linkAbsoluteView(view);
    views.push_back(view);
  }
  EXPECT_EQ(views[0], ib->getLinkedAbsoluteViews("C+++IB"));
  EXPECT_EQ(views[1], c->getLinkedAbsoluteView("C+++B+++IA"));
  // A view can be found by its signature or by its context item; both ways lead to the same
  // object.
  EXPECT_EQ(views[2], c->getLinkedAbsoluteView(w));
  EXPECT_EQ(views[0], c->getLinkedAbsoluteView(ib));
  EXPECT_EQ(ia, views[1]->getContext());
  EXPECT_EQ(nullptr, c->getLinkedAbsoluteView(own(new VekItem("X"))));
  TYPMapCATUnicodeStringPVoid* all = c->getLinkedAbsoluteViews();
  EXPECT_EQ(3, all->size());
  delete all;
  // An occurrence without views gives null here, not an empty map.
  EXPECT_EQ(nullptr, b->getLinkedAbsoluteViews());

  TYPVectorPVekComponent* found = nullptr;
  EXPECT_EQ(0, c->getAllAbsViews(found));
  // The order follows the climb: the parent's item first, the work space's item last.
  EXPECT_EQ((std::vector<std::string>{"C+++IB", "C+++B+++IA", "C+++B+++A+++W"}), uids(found));
  delete found;
  // A top occurrence visits only its work space's item.
  EXPECT_EQ(0, a->getAllAbsViews(found));
  ASSERT_NE(nullptr, found);
  EXPECT_EQ(0, found->size());
  delete found;
  auto* orphan = own(new VekAbsoluteOccurrence());
  // The pointer is a marker that must not be dereferenced. It shows that the call itself writes
  // null for an occurrence without a parent, unlike the empty vector above.
  found = reinterpret_cast<TYPVectorPVekComponent*>(1);
  EXPECT_EQ(0, orphan->getAllAbsViews(found));
  EXPECT_EQ(nullptr, found);
}

TEST_F(VekOccurrenceTest, RelativeOccurrencesScenesAndShapeRepresentations) {
  auto* relative = own(new VekRelativeOccurrence("", "second"));
  // The first argument wins when it is not empty, otherwise the second is used; "first" with
  // "second" gives "first". With both empty a message is printed and the UID stays empty.
  EXPECT_EQ(CATUnicodeString("second"), relative->getOCCID());
  EXPECT_EQ(CATUnicodeString("first"), own(new VekRelativeOccurrence("first", "second"))->get_UID());
  testing::internal::CaptureStdout();
  EXPECT_EQ(CATUnicodeString(), own(new VekRelativeOccurrence("", ""))->get_UID());
  EXPECT_EQ("Erreur : relative UID cannot be defined\n", testing::internal::GetCapturedStdout());
  relative->setOCCID("occ-7");
  c->linkRelativeOccurrence(relative);
  relative->addAbsoluteOccurrence(c);
  relative->linkItem(ib);
  ib->linkRelativeOccurrence(relative);
  EXPECT_EQ(relative, c->getLinkedRelativeOccurrence());
  // Linking the relative occurrence also leaves its identifier on C as a property, so the
  // identifier is set before the link.
  EXPECT_EQ(CATUnicodeString("occ-7"), c->getStringProperty(_CteVekPROP_RELATIVE_UID));
  EXPECT_EQ(ib, relative->getLinkedItem());
  EXPECT_EQ(relative, ib->getLinkedRelativeOccurrence("occ-7"));
  EXPECT_EQ(relative, ib->getLinkedRelativeOccurrence("occ-7", "occ-7"));
  // A second argument that matches does not make up for a first one that is unknown.
  EXPECT_EQ(nullptr, ib->getLinkedRelativeOccurrence("x", "occ-7"));

  // No link calls follow: creating the scene already files it under "S1" with both the occurrence
  // and the context item.
  VekScene* scene = own(c->createScene(ia, "S1"));
  scene->addStringProperty(_CteVekPROP_NAME_OF_SCENE, "Exploded");
  EXPECT_EQ(CATUnicodeString("S1"), scene->getSignature());
  EXPECT_EQ(CATUnicodeString("Exploded"), scene->getScene());
  EXPECT_EQ(ia, scene->getContext());
  EXPECT_EQ(scene, c->getLinkedScene("S1"));
  EXPECT_EQ((std::vector<std::string>{"S1"}), keys(ia->getAllLinkedScenes()));
  EXPECT_EQ((std::vector<std::string>{"S1"}), keys(c->getLinkedScenes()));
  testing::internal::CaptureStdout();
  auto* detached = own(new VekScene(c, nullptr, "S2"));
  EXPECT_EQ("error: absolute occurrence and/or context p_item is NULL!\n",
            testing::internal::GetCapturedStdout());
  // With no context the scene exists but does not take "S2" as its UID.
  EXPECT_EQ(CATUnicodeString(), detached->get_UID());

  VekDocument* shape = own(c->addComponentShapeRepresentation("Light", "c_light.cgr"));
  EXPECT_EQ(CATUnicodeString("c_light.cgr"), shape->get_UID());
  EXPECT_EQ(-1, shape->getType());
  EXPECT_EQ(nullptr, session->getDocument("c_light.cgr"));  // not registered
  // Adding the representation already made one link, so this call gives a second one to the same
  // document.
  c->linkComponentShapeRepresentation("Light", shape);
  TYPVectorPVekLink* shapes = c->getLinkedComponentShapeRepresentations();
  ASSERT_NE(nullptr, shapes);
  ASSERT_EQ(2, shapes->size());  // this relation always makes a new link
  EXPECT_EQ(CATUnicodeString("Light"), (*shapes)[0]->getStringProperty(_CteVekPROP_SHAPE_REP_NAME));
  EXPECT_EQ(shape, (*shapes)[1]->get_Secondary());
  delete shapes;

  // Starting at 1 shows that reading an unset flag writes 0 and does not leave the variable
  // untouched.
  unsigned char hidden = 1;
  c->getHideInAnyContext(hidden);
  EXPECT_EQ(0, hidden);
  c->setHideInAnyContext(1);
  c->getHideInAnyContext(hidden);
  EXPECT_EQ(1, hidden);
}

TEST_F(VekOccurrenceTest, ItemsCreateAndShareTheirDocuments) {
  VekDocument* document = ia->createDocument("LINKNAME_CHILD", DOCUMENT_TYPE_CATPART, "a.CATPart");
  // The same document name returns the existing document: the type given here is ignored and the
  // count stays at 1. The new link name "other" is still recorded, beside the first one.
  EXPECT_EQ(document, ia->createDocument("other", DOCUMENT_TYPE_CATPRODUCT, "a.CATPart"));
  EXPECT_EQ(DOCUMENT_TYPE_CATPART, document->getType());
  EXPECT_EQ(document, session->getDocument("a.CATPart"));
  EXPECT_EQ(1, session->getDocumentCount());
  std::vector<std::string> names = keys(ia->getAllLinkedDocuments());
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"LINKNAME_CHILD", "other"}), names);
  EXPECT_EQ(document, static_cast<VekDocument*>(ia->getLinkedDocuments("other")->find("a.CATPart", "")));
  // Creating the document links both directions, so the item is also found from the document under
  // each link name.
  EXPECT_EQ(ia, static_cast<VekItem*>(document->getLinkedItems("LINKNAME_CHILD")->find("IA", "")));
  EXPECT_EQ(ia, static_cast<VekItem*>(document->getLinkedItems("other")->find("IA", "")));
  EXPECT_EQ((std::vector<std::string>{"A"}), keys(ia->getAllLinkedAbsOccs()));

  ia->addGRMDocumentLink("rel", document);
  TYPVectorPVekLink* links = ia->getGRMDocumentLinks("rel");
  EXPECT_EQ(1, links->size());
  delete links;
  // These links have a direction. The item is the primary of "rel", so it is not found as a
  // secondary there; "back" starts from the document and makes the item its secondary.
  EXPECT_EQ(0, ia->hasGRMDocumentLinkWhereUsedAsSecondary("rel"));
  document->addGRMItemLink("back", ia);
  EXPECT_EQ(1, ia->hasGRMDocumentLinkWhereUsedAsSecondary("back"));
  EXPECT_NE(nullptr, ia->getGRMDocumentLinksWhereUsedAsSecondary("back", document));
  EXPECT_NE(nullptr, ia->getGRMDocumentLinksWhereUsedAsPrimary("rel", document));
}
