// Bodies of a part with their mass properties, the composites tree in
// creation order, and scenes of occurrences in the context of an item.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekGeoDatas.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekPliesGroup.h"
#include "RQ3CAAVekPly.h"
#include "RQ3CAAVekScene.h"
#include "RQ3CAAVekSequence.h"
#include "RQ3CAAVekStacking.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "RQ3TestSupport.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPRQ3CAAVekGeoDatas.h"
#include "TYPVectorPRQ3CAAVekPliesGroup.h"
#include "TYPVectorPRQ3CAAVekPly.h"
#include "TYPVectorPRQ3CAAVekScene.h"
#include "TYPVectorPRQ3CAAVekSequence.h"
#include "TYPVectorPRQ3CAAVekStacking.h"
#include "VekGeoDatas.h"
#include "VekPly.h"
#include "WinError.h"

namespace {

// Builds the trees that hang from a part or an item through the owners' create and add calls, then
// reads them back through the list getters. Each test starts from a root registered with the
// session, whose release destroys it together with its children. Repeated names are the main edge
// case: a second create call makes another object, but the lists do not show that object as a
// separate entry. Objects of the base classes can be added too, but are left out of the typed
// lists.
class RQ3CAAVekGeoCompositesTest : public RQ3CAAVekTestWorld {
 protected:
  // A registered part document; the session's release destroys it with its tree.
  static RQ3CAAVekDocument* part() {
    auto* d = new RQ3CAAVekDocument;
    d->set_UID("C:\\cad\\Panel.CATPart");
    d->setType(DOCUMENT_TYPE_CATPART);
    session()->addSessionDocument(d);
    return d;
  }
  // Works for the different vector types, as it needs only size() and an index. The UIDs come back
  // as std::string, so a list can be sorted and compared with literals.
  template <class Vector>
  static std::vector<std::string> uids(const Vector& v) {
    std::vector<std::string> out;
    for (int i = 0; i < v.size(); ++i) out.push_back(text(v[i]->get_UID()));
    return out;
  }
};

TEST_F(RQ3CAAVekGeoCompositesTest, BodiesKeepTheirMassTextsUnderLowerCaseNamesWhateverTheLocale) {
  // Stays in force until the test ends, so the calls below all run under it. The values are kept
  // as text: "1.5" and "0,25" both come back exactly as given.
  rq3test::ScopedCommaLocale comma;
  RQ3CAAVekDocument* d = part();
  RQ3CAAVekGeoDatas* body = nullptr;
  EXPECT_EQ(d->createBody("PartBody", body), S_OK);
  ASSERT_NE(body, nullptr);
  body->setMass("1.5");
  body->setCenterX("0,25");
  body->setInertiaZZ("3.0e-06");
  body->setMaterialOfBody("Steel");
  body->setIsMainBody(1);
  d->setGeoMass("2.5");
  CATUnicodeString value;
  body->getMass(value);
  EXPECT_EQ(text(value), "1.5");
  body->getCenterX(value);
  EXPECT_EQ(text(value), "0,25");
  // No call here sets "display_name", so createBody must have filled it.
  for (const char* name : {"mass", "centerX", "inertiaZZ", "material", "display_name"})
    EXPECT_FALSE(text(body->getStringProperty(name)).empty()) << name;
  // Property names are case-sensitive. A body keeps its mass under "mass", while the document
  // keeps its own under "MASS".
  EXPECT_EQ(text(body->getStringProperty("MASS")), "");
  EXPECT_EQ(text(d->getStringProperty("MASS")), "2.5");
  unsigned char main = 0;
  body->getIsMainBody(main);
  EXPECT_EQ(main, 1);

  // An empty name, a second body of a name, a base-class body.
  RQ3CAAVekGeoDatas* empty = nullptr;
  // An empty name is accepted: the body is made with an empty UID, and the journal notes it once.
  EXPECT_EQ(d->createBody("", empty), S_OK);
  EXPECT_EQ(text(empty->get_UID()), "");
  EXPECT_EQ(count(xmlJournal(), "body is empty"), 1);
  RQ3CAAVekGeoDatas* second = nullptr;
  d->createBody("PartBody", second);
  EXPECT_NE(second, body);
  // Added under a name already taken: not listed, still the document's.
  auto* sameName = new RQ3CAAVekGeoDatas();
  sameName->set_UID("PartBody");
  d->addBody(sameName);
  auto* base = new VekGeoDatas();
  base->set_UID("Base");
  d->addBody(base);
  TYPVectorPRQ3CAAVekGeoDatas bodies;
  d->getAllBodys(bodies);
  std::vector<std::string> got = uids(bodies);
  // Sorted because the test does not rely on the order of the bodies.
  std::sort(got.begin(), got.end());
  // Five bodies give two entries: the three called "PartBody" count once, the empty name is
  // listed, and the VekGeoDatas is left out.
  EXPECT_EQ(got, (std::vector<std::string>{"", "PartBody"}));
  // The variable still holds 1 from the first body, so a 0 shows that the getter writes its answer
  // even for a body never marked as main.
  second->getIsMainBody(main);
  EXPECT_EQ(main, 0);

  RQ3CAAVekGeoDatas orphan;
  // A body cannot be set up without its document: the call fails and logs the null input once.
  EXPECT_EQ(orphan.setFrameWorkParameters(nullptr, "x"), E_FAIL);
  EXPECT_EQ(count(systemLog(), record("RQ3CAAVekGeoDatas::SetFrameWorkParameters geodatas", 2001,
                                      "Null input : ip_document ")),
            1);
}

TEST_F(RQ3CAAVekGeoCompositesTest, TheCompositesTreeComesBackInCreationOrder) {
  RQ3CAAVekDocument* d = part();
  RQ3CAAVekStacking* stacking = nullptr;
  EXPECT_EQ(d->createStacking("Stacking.1", stacking), S_OK);
  RQ3CAAVekPliesGroup* group = nullptr;
  EXPECT_EQ(stacking->createPliesGroup("Group.1", group), S_OK);
  // Deliberately not alphabetical, so a list sorted by name would come back as A, B, C and fail
  // the check.
  for (const char* name : {"C", "A", "B"}) {
    RQ3CAAVekSequence* sequence = nullptr;
    EXPECT_EQ(group->createSequence(name, sequence), S_OK);
  }
  TYPVectorPRQ3CAAVekSequence sequences;
  group->getAllSequences(sequences);
  EXPECT_EQ(uids(sequences), (std::vector<std::string>{"C", "A", "B"}));

  RQ3CAAVekSequence* sequence = sequences[0];
  RQ3CAAVekPly* ply = nullptr;
  sequence->createPly("Ply.1", ply);
  ply->setMass("0.2");
  ply->setDirection("45");
  RQ3CAAVekPly* again = nullptr;
  sequence->createPly("Ply.1", again);
  EXPECT_NE(again, ply);
  auto* linked = new VekPly();
  linked->set_UID("Linked");
  sequence->addPly(linked);
  TYPVectorPRQ3CAAVekPly plies;
  sequence->getAllPlies(plies);
  // Two createPly calls for "Ply.1" give two entries, but both lead to the first ply; the second
  // object is not reached through the list. The linked VekPly is not listed either.
  ASSERT_EQ(plies.size(), 2);
  EXPECT_EQ(plies[0], ply);
  EXPECT_EQ(plies[1], ply);
  TYPMapCATUnicodeStringPVoid* raw = sequence->getLinkedPlies();
  ASSERT_NE(raw, nullptr);
  // A ply writes "Mass" with a capital, unlike the "mass" of a body, so the two spellings cannot
  // be interchanged.
  EXPECT_EQ(text(ply->getStringProperty("Mass")), "0.2");
  EXPECT_EQ(text(ply->getStringProperty("mass")), "");
  CATUnicodeString name;
  ply->getPlyName(name);
  EXPECT_EQ(text(name), "Ply.1");

  TYPVectorPRQ3CAAVekPliesGroup groups;
  stacking->getAllPliesGroups(groups);
  EXPECT_EQ(uids(groups), (std::vector<std::string>{"Group.1"}));
  RQ3CAAVekStacking* lone = nullptr;
  d->createStacking("Stacking.2", lone);
  // The vector still holds "Group.1" from the other stacking, so a size of 0 shows that the getter
  // empties it first.
  lone->getAllPliesGroups(groups);
  EXPECT_EQ(groups.size(), 0);
  auto* added = new RQ3CAAVekStacking();
  added->set_UID("Added");
  d->addStacking(added);
  TYPVectorPRQ3CAAVekStacking stackings;
  d->getAllStackings(stackings);
  std::vector<std::string> got = uids(stackings);
  // Sorted, so only the presence of the three stackings is checked here, not their order.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"Added", "Stacking.1", "Stacking.2"}));
  EXPECT_EQ(text(stacking->get_ClassName()), "RQ3CAAVekSTACKING_CLASSNAME");

  RQ3CAAVekPly orphan;
  // The same rule as for bodies: without its sequence a ply is refused, with one log record.
  EXPECT_EQ(orphan.setFrameWorkParameters(nullptr, "x"), E_FAIL);
  EXPECT_EQ(count(systemLog(),
                  record("RQ3CAAVekPly::SetFrameWorkParameters ply", 2001, "Null input : ip_sequence ")),
            1);
}

TEST_F(RQ3CAAVekGeoCompositesTest, AScenePointsToItsItemAndKeepsItsTexts) {
  auto* item = new RQ3CAAVekItem;
  item->set_UID("Top");
  session()->addSessionItem(item);
  auto* ws = new RQ3CAAVekWorkSpace;
  ws->set_UID("W");
  session()->addWorkSpace(ws);
  auto* o = new RQ3CAAVekAbsoluteOccurrence;
  o->set_UID("Bolt.1");
  // The occurrence is handed to the work space and the item to the session, so neither is deleted
  // by the test.
  ws->addWorkSpaceAbsolute(o);

  RQ3CAAVekScene* scene = nullptr;
  // One call attaches the scene on both sides: the occurrence lists it among its contexts and the
  // item among its scenes.
  EXPECT_EQ(item->createScene(o, "Exploded", scene), S_OK);
  ASSERT_NE(scene, nullptr);
  CATUnicodeString hidden;
  scene->getHideScene(hidden);
  // Until it is set, the hide flag is an empty text and not "FALSE".
  EXPECT_EQ(text(hidden), "");
  scene->setHideScene("TRUE");
  scene->getHideScene(hidden);
  EXPECT_EQ(text(hidden), "TRUE");
  RQ3CAAVekItem* context = nullptr;
  scene->getContextItem(context);
  EXPECT_EQ(context, item);
  TYPVectorPRQ3CAAVekScene scenes;
  o->getScenesContexts(scenes);
  EXPECT_EQ(uids(scenes), (std::vector<std::string>{"Exploded"}));
  // The vector already holds the scene from the occurrence, so a single entry shows that it is
  // refilled and not appended to.
  item->getScenes(scenes);
  EXPECT_EQ(uids(scenes), (std::vector<std::string>{"Exploded"}));
  // A second scene of that name for the occurrence is the item's to keep.
  RQ3CAAVekScene* twice = nullptr;
  item->createScene(o, "Exploded", twice);
  EXPECT_NE(twice, scene);

  RQ3CAAVekScene unattached;
  // The null item is refused before anything is written, so neither the UID nor "nameOfScene"
  // takes the name "S".
  EXPECT_EQ(unattached.setFrameWorkParameters(o, nullptr, "S"), E_FAIL);
  EXPECT_EQ(text(unattached.get_UID()), "");
  EXPECT_EQ(text(unattached.getStringProperty("nameOfScene")), "");
}

}  // namespace
