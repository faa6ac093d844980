/*
 * Exercises a component's two kinds of link through Node, a subclass that opens the protected
 * operations. Typed links sit under a type, a link name and a key taken from the target's UID, and
 * are looked up by key or position or through a map given out on request. Relation links are
 * VekLink objects filed by relation name at both ends, so one link can be reached from its primary
 * and from its secondary. Several tests fill a separate TYPMapCATUnicodeStringPVoid with the same
 * inserts and use it as the reference for acceptance and order. The last tests pin the text and
 * XML dumps built from the same data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnumLinkType.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPVekLink.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekModelFixture.h"

namespace {

// Opens the protected link operations that the subclasses build on.
class Node : public VekComponent {
 public:
  // Both values matter to the tests: the UID becomes the key of typed links and decides whether
  // two ends match, the class name is what the kind filters compare, and the XML ids join the two,
  // as in VekDOCUMENT_CLASSNAMEH for the UID H.
  Node(const char* className, const char* uid) {
    set_ClassName(className);
    set_UID(uid);
  }
  using VekComponent::addAbsolute;
  using VekComponent::addChildrenComponent;
  using VekComponent::addComponent;
  using VekComponent::addGRMLink;
  using VekComponent::addParentAbsolute;
  using VekComponent::addParentComponent;
  using VekComponent::get_LinksVersion;
  using VekComponent::getAllGRMLinks;
  using VekComponent::getChildrenComponent;
  using VekComponent::getComponent;
  using VekComponent::getComponents;
  using VekComponent::getGRMLinks;
  using VekComponent::getGRMLinksWhereUsedAsPrimary;
  using VekComponent::getGRMLinksWhereUsedAsSecondary;
  using VekComponent::getParentComponent;
  using VekComponent::hasGRMLinkWhereUsedAsSecondary;
};

const char* const kDoc = "VekDOCUMENT_CLASSNAME";
const char* const kItem = "VekITEM_CLASSNAME";
const char* const kAbs = "VekABSOLUTEOCCURRENCE_CLASSNAME";

// Deletes the vector it is given, though not the links in it, so pass it only a query result the
// caller owns, not a list read in place such as getGRMLinks with a name alone. Null and an empty
// vector both come back empty; where the difference matters, compare the raw result with nullptr
// first.
std::vector<VekLink*> linksOf(TYPVectorPVekLink* vector) {
  std::vector<VekLink*> out;
  for (int i = 0; vector && i < vector->size(); ++i) out.push_back((*vector)[i]);
  delete vector;
  return out;
}

class VekComponentTest : public VekModelTest {
 protected:
  // Makes a new object at every call, even for a UID already used. Tests rely on this to have
  // distinct targets with equal keys, told apart by pointer.
  Node* node(const char* className, const char* uid) { return own(new Node(className, uid)); }
};

}  // namespace

TEST_F(VekComponentTest, TypedLinksKeepTheFirstTargetOfAKey) {
  Node* holder = node(kDoc, "H");
  Node* target = node(kItem, "T");
  Node* sameUID = node(kItem, "T");
  // A type without links answers -1, not 0, and gives a null map, so callers must test for both
  // before they loop.
  EXPECT_EQ(-1, holder->getChildrenCount(WSP_DOC));
  EXPECT_EQ(nullptr, holder->getChildrenComponents(WSP_DOC));

  holder->addChildrenComponent(target, WSP_DOC);
  holder->addChildrenComponent(target, WSP_DOC);
  // Of the three adds one entry remains: the second repeats the object, the third brings another
  // object under the held key T. The pointer checks below prove that the first one stayed.
  holder->addChildrenComponent(sameUID, WSP_DOC);
  EXPECT_EQ(1, holder->getChildrenCount(WSP_DOC));
  EXPECT_EQ(target, holder->getChildrenComponent(WSP_DOC, "T"));
  EXPECT_EQ(target, holder->getChildrenComponent(WSP_DOC, 0));
  EXPECT_EQ(nullptr, holder->getChildrenComponent(WSP_DOC, 1));
  // Children and parents under one type are separate lists, so the child just linked does not make
  // the parent count leave -1.
  EXPECT_EQ(-1, holder->getParentsCount(WSP_DOC));

  // Found again by type and name; another name or type is another map.
  holder->addParentComponent(sameUID, WSP_DOC);
  holder->addComponent(target, REF, "catpart");
  EXPECT_EQ(sameUID, holder->getParentComponent(WSP_DOC, "T"));
  EXPECT_EQ(target, holder->getComponent(REF, "catpart", CATUnicodeString("T")));
  EXPECT_EQ(nullptr, holder->getComponent(REF, "catproduct", CATUnicodeString("T")));
  EXPECT_EQ(nullptr, holder->getComponent(ITM_DOC, "catpart", CATUnicodeString("T")));
  EXPECT_EQ((std::vector<std::string>{"T"}), keys(holder->getComponents(REF, "catpart")));
  // Asked for with the type alone, the map has one entry per link name, not per target. WSP_DOC
  // now holds the child and the parent names, hence 2 although each has a single target.
  EXPECT_EQ(2, holder->getComponents(WSP_DOC)->size());
  // With a position, this lookup walks the names of the type and disregards the name passed in.
  // Position 0 of REF is therefore the map of catpart itself, not the target T, and position 1 is
  // past the end.
  EXPECT_EQ(holder->getComponents(REF, "catpart"), holder->getComponent(REF, "ignored", 0));
  EXPECT_EQ(nullptr, holder->getComponent(REF, "ignored", 1));

  // The two-key child lookup needs the first key.
  EXPECT_EQ(target, holder->getChildrenComponent(WSP_DOC, "T", "T"));
  // T is held, but the first key X is not, and the lookup does not fall back on the second key.
  EXPECT_EQ(nullptr, holder->getChildrenComponent(WSP_DOC, "X", "T"));

  // The key is the UID at linking time.
  target->set_UID("T2");
  EXPECT_EQ(target, holder->getChildrenComponent(WSP_DOC, "T"));
  EXPECT_EQ(nullptr, holder->getChildrenComponent(WSP_DOC, "T2"));
}

TEST_F(VekComponentTest, ARepeatedKeyKeepsItsFirstTargetWhateverTheMapHolds) {
  // One key (kept in the component) and more (a table): a key held already,
  // by another target or the same, changes nothing; a new one is taken.
  for (int held : {1, 2, 5}) {
    // A new holder per round keeps the sizes apart: with held at 2 it starts empty and ends with
    // K0, K1 and N.
    Node* holder = node(kDoc, "H");
    std::vector<Node*> first;
    for (int i = 0; i < held; ++i) {
      first.push_back(node(kItem, ("K" + std::to_string(i)).c_str()));
      holder->addChildrenComponent(first.back(), WSP_DOC);
    }
    // Read after the filling, so that a later difference can come only from the adds below. The
    // version acts as the sign that a link was really taken.
    const unsigned long version = holder->get_LinksVersion();
    for (int i = 0; i < held; ++i) {
      // Tries both ways to repeat a key: a new object with the same UID, then the very object
      // already linked. For held at 2 that makes four refused adds, after which the version and
      // the count of 2 must be as before.
      holder->addChildrenComponent(node(kItem, ("K" + std::to_string(i)).c_str()), WSP_DOC);
      holder->addChildrenComponent(first[i], WSP_DOC);
    }
    EXPECT_EQ(version, holder->get_LinksVersion()) << held;
    EXPECT_EQ(held, holder->getChildrenCount(WSP_DOC)) << held;
    for (int i = 0; i < held; ++i)
      EXPECT_EQ(first[i],
                holder->getChildrenComponent(WSP_DOC, CATUnicodeString(("K" + std::to_string(i)).c_str())))
          << held << " " << i;
    // The counterpart to the refusals: a key not yet held must move the version and raise the
    // count by one, which shows that the version check above is not passing merely because the
    // version stands still.
    holder->addChildrenComponent(node(kItem, "N"), WSP_DOC);
    EXPECT_NE(version, holder->get_LinksVersion()) << held;
    EXPECT_EQ(held + 1, holder->getChildrenCount(WSP_DOC)) << held;
  }
}

TEST_F(VekComponentTest, ManyKeysAreTakenAndRefusedAsTheMapWouldAndComeInItsOrder) {
  // Two keys that differ only in letter case and hash alike: the map refuses
  // the second, as it refuses a key it holds.
  const char* const twin = "bbaAAbbaaaAAAbbaaAbb";
  const char* const otherTwin = "bbAaabbAAAaaabbAAabb";
  // Guards the premise of the test. If the two strings stopped colliding, the comparisons below
  // could still pass while the refusal of a merely similar key went untried.
  ASSERT_TRUE(TYPMapCATUnicodeStringPVoid::refusesBeside(twin, otherTwin));
  // Keys held (a few, more than a walk reads, many), each read before the
  // map is asked for, after, or with the map asked for halfway.
  enum Asked { kAtTheEnd, kFirst, kHalfway };
  for (int held : {2, 8, 9, 40})
    for (Asked asked : {kAtTheEnd, kFirst, kHalfway}) {
      Node* holder = node(kDoc, "H");
      // Reference map: it receives the same keys in the same order as the holder, because both
      // acceptance and iteration order depend on what came before.
      TYPMapCATUnicodeStringPVoid expected("m", 4);
      std::vector<std::string> uids;
      // Mixes the order without repeating a key, since 7 has no common factor with 2, 8, 9 or 40.
      // For 8 the keys come as K0, K7, K6, K5, K4, K3, K2, K1. A count divisible by 7 would give
      // K0 each time.
      for (int i = 0; i < held; ++i) uids.push_back("K" + std::to_string(i * 7 % held));
      // The first twin goes in early and the second after the other keys, followed by a plain
      // repeat of the first key. For held at 2 the sequence is K0, twin, K1, other twin, K0, and
      // the last two are to be refused.
      uids.insert(uids.begin() + 1, twin);
      uids.push_back(otherTwin);
      uids.push_back(uids[0]);
      // The result is dropped because the call is made for its effect: the type is asked for as a
      // map before it has a link, and the later adds must still behave the same.
      if (asked == kFirst) holder->getChildrenComponents(WSP_DOC);
      for (size_t i = 0; i < uids.size(); ++i) {
        if (asked == kHalfway && i == uids.size() / 2) holder->getChildrenComponents(WSP_DOC);
        Node* target = node(kItem, uids[i].c_str());
        const unsigned long version = holder->get_LinksVersion();
        // The insert reports whether the reference took the key. That answer is then compared with
        // whether the holder's version moved, so each add is judged alone and not just by the
        // final count.
        const bool taken = expected.insert(uids[i].c_str(), target, CATUnicodeString("t")) != 0;
        holder->addChildrenComponent(target, WSP_DOC);
        EXPECT_EQ(taken, version != holder->get_LinksVersion()) << held << " " << asked << " " << uids[i];
      }
      const std::string at = std::to_string(held) + " " + std::to_string(asked);
      EXPECT_EQ(expected.size(), holder->getChildrenCount(WSP_DOC)) << at;
      // Runs over the refused keys too. Every UID in the sequence had its own target, so equal
      // pointers mean that both sides kept the same object, not just an equal key.
      for (const std::string& uid : uids)
        EXPECT_EQ(expected.find(uid.c_str(), CATUnicodeString()),
                  holder->getChildrenComponent(WSP_DOC, uid.c_str()))
            << at << " " << uid;
      EXPECT_EQ(nullptr, holder->getChildrenComponent(WSP_DOC, "absent")) << at;
      // K0 is held, yet k0 must not be found: a lookup respects letter case, even though the map
      // may refuse a key for differing in case alone.
      EXPECT_EQ(nullptr, holder->getChildrenComponent(WSP_DOC, "k0")) << at;
      EXPECT_EQ(expected.beginObject(), holder->getChildrenComponent(WSP_DOC, 0)) << at;
      int position = 0;
      // Positions must follow the reference map's iteration order, not the order of linking. After
      // the loop the position equals the number of entries, so the next lookup must give null.
      for (TYPMapCATUnicodeStringPVoidIterator it = expected.beginIterator(); !it.end(); it.next())
        EXPECT_EQ(it.getObject(), holder->getChildrenComponent(WSP_DOC, position++)) << at << " " << position;
      EXPECT_EQ(nullptr, holder->getChildrenComponent(WSP_DOC, position)) << at;
      // Comes last on purpose: asking for the map earlier would mean that the kAtTheEnd rounds no
      // longer test lookups made before a map was requested.
      EXPECT_EQ(keys(&expected), keys(holder->getChildrenComponents(WSP_DOC))) << at;
    }
}

// A target whose UID changes after it was linked stays under the key it was
// linked by, and is linked by its new UID after: single, listed or mapped.
TEST_F(VekComponentTest, ATargetRenamedAfterItsLinkStaysUnderItsOldKey) {
  for (int held : {1, 3, 12}) {
    Node* holder = node(kDoc, "H");
    // The two holders part ways after the renaming: this one links the targets again under their
    // new UIDs, while the first holder keeps just the old keys.
    Node* other = node(kDoc, "O");
    std::vector<Node*> targets;
    for (int i = 0; i < held; ++i) {
      targets.push_back(node(kItem, ("T" + std::to_string(i)).c_str()));
      holder->addChildrenComponent(targets.back(), WSP_DOC);
      other->addChildrenComponent(targets.back(), WSP_DOC);  // its UID's hash now known
    }
    for (int i = 0; i < held; ++i)
      targets[static_cast<size_t>(i)]->set_UID(("R" + std::to_string(i)).c_str());
    Node* late = node(kItem, "late");
    holder->addChildrenComponent(late, WSP_DOC);  // the first key goes to a list or the map
    for (Node* target : targets) other->addChildrenComponent(target, WSP_DOC);
    const std::string at = std::to_string(held);
    // For held at 3 the holder has T0, T1, T2 and late, which makes 4. The other has T0 to T2 and
    // R0 to R2, which makes 6, with every target present under two keys. A holder that reread the
    // UIDs would get both counts or the lookups wrong.
    EXPECT_EQ(held + 1, holder->getChildrenCount(WSP_DOC)) << at;
    EXPECT_EQ(2 * held, other->getChildrenCount(WSP_DOC)) << at;
    for (int i = 0; i < held; ++i) {
      Node* target = targets[static_cast<size_t>(i)];
      EXPECT_EQ(target, holder->getChildrenComponent(WSP_DOC, ("T" + std::to_string(i)).c_str())) << at << i;
      EXPECT_EQ(nullptr, holder->getChildrenComponent(WSP_DOC, ("R" + std::to_string(i)).c_str())) << at << i;
      EXPECT_EQ(target, other->getChildrenComponent(WSP_DOC, ("R" + std::to_string(i)).c_str())) << at << i;
    }
    EXPECT_EQ(late, holder->getChildrenComponent(WSP_DOC, "late")) << at;
    // Asked for after the renaming, so the map has to be filled from the keys stored at linking
    // time and not from the targets' present UIDs.
    TYPMapCATUnicodeStringPVoid* map = holder->getChildrenComponents(WSP_DOC);
    ASSERT_NE(nullptr, map) << at;
    EXPECT_EQ(targets[0], map->find("T0", CATUnicodeString())) << at;
    holder->addChildrenComponent(targets[0], WSP_DOC);  // its new UID, into the map
    EXPECT_EQ(targets[0], holder->getChildrenComponent(WSP_DOC, "R0")) << at;
  }
}

TEST_F(VekComponentTest, MapsAskedForLateHoldTheirLinksInTableOrderAndFollowLaterOnes) {
  Node* holder = node(kDoc, "H");
  Node* target = node(kItem, "T");
  Node* other = node(kItem, "U");
  // Names given before the type is asked for as a whole come in the order a
  // map filled from the first would have (past eight names its buckets double).
  TYPMapCATUnicodeStringPVoid expected("m", 4);
  // Ten names, to go beyond the eight at which the buckets double. All lead to one target, since
  // it is the order of the names that is compared.
  for (const char* name : {"k", "b", "zz", "a", "q", "c", "m1", "m2", "x", "y"}) {
    holder->addComponent(target, REF, name);
    expected.insert(name, target, CATUnicodeString("t"));
  }
  EXPECT_EQ(target, holder->getFirstComponent(REF, "zz"));
  EXPECT_EQ(nullptr, holder->getFirstComponent(REF, "absent"));
  TYPMapCATUnicodeStringPVoid* names = holder->getComponents(REF);
  ASSERT_NE(nullptr, names);
  EXPECT_EQ(keys(&expected), keys(names));

  // A map once given out takes the links that follow.
  TYPMapCATUnicodeStringPVoid* keysOfB = holder->getComponents(REF, "b");
  EXPECT_EQ((std::vector<std::string>{"T"}), keys(keysOfB));
  holder->addComponent(other, REF, "b");
  // The same pointer must come back after a further link: a caller may keep the map, and it has to
  // be extended in place, not rebuilt.
  EXPECT_EQ(keysOfB, holder->getComponents(REF, "b"));
  EXPECT_EQ((std::vector<std::string>{"T", "U"}), keys(keysOfB));
  EXPECT_EQ(2, holder->getComponents(REF, "b")->size());
  holder->addComponent(other, REF, "new");
  EXPECT_EQ(names, holder->getComponents(REF));
  // The ten names plus new. Linking U under b before that added a key inside b's map but no name,
  // so it does not count here.
  EXPECT_EQ(11, names->size());
  EXPECT_NE(nullptr, names->find("new", CATUnicodeString()));
  EXPECT_EQ(other, holder->getFirstComponent(REF, "new"));

  // The dump lists the types in the order of a table by type of eight buckets.
  Node* dumped = node(kDoc, "D");
  // Added in the reverse of the expected order, so that a dump in order of linking would fail.
  dumped->addParentComponent(target, ITM_ABS);
  dumped->addChildrenComponent(target, WSP_ABS);
  std::string text = utf8(dumped->print(0));
  // Must come before the comparison: a missing ITM_ABS would give npos, the largest value, and the
  // less-than check would then pass without proving an order.
  ASSERT_NE(std::string::npos, text.find("ITM_ABS"));
  EXPECT_LT(text.find("WSP_ABS"), text.find("ITM_ABS"));
}

TEST_F(VekComponentTest, OccurrenceChildrenAreKeyedByUIDAndParentComp) {
  Node* parent = node(kAbs, "P");
  Node* plain = node(kAbs, "C");
  Node* inP1 = node(kAbs, "C");
  // The parent component is appended to the UID to form the key: C with P1 gives CP1, while the
  // plain C stays C. It has to be set before linking, when the key is formed.
  inP1->addStringProperty(_CteVekPROP_PARENT_COMP, "P1");
  Node* alsoInP1 = node(kAbs, "C");
  alsoInP1->addStringProperty(_CteVekPROP_PARENT_COMP, "P1");

  // Both directions are linked by hand, as a typed link is filed at one end only. The third child
  // forms CP1 again and is refused, which leaves two keys for three children.
  for (Node* child : {plain, inP1, alsoInP1}) {
    parent->addAbsolute(child, ABS_ABS, _CteLINKNAME_CHILD);
    child->addParentAbsolute(parent, ABS_ABS, _CteLINKNAME_PARENT);
  }
  std::vector<std::string> childKeys = keys(parent->getChildrenComponents(ABS_ABS));
  // Sorted because the map's order follows its table, and this test is about the keys alone.
  std::sort(childKeys.begin(), childKeys.end());
  EXPECT_EQ((std::vector<std::string>{"C", "CP1"}), childKeys);
  EXPECT_EQ(inP1, parent->getChildrenComponent(ABS_ABS, "CP1"));
  // The child files its parent under its own key.
  EXPECT_EQ((std::vector<std::string>{"CP1"}), keys(inP1->getParentComponents(ABS_ABS)));
  EXPECT_EQ(parent, inP1->getParentComponent(ABS_ABS, "CP1"));
}

TEST_F(VekComponentTest, RelationLinksAreReusedExceptForShapesAndDesignTables) {
  Node* document = node(kDoc, "D");
  Node* item = node(kItem, "I");
  VekLink* first = document->addGRMLink("CATIA_secondary_Link_type", item);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(GRM_LINK, first->get_Type());
  EXPECT_EQ(document, first->get_Primary());
  EXPECT_EQ(item, first->get_Secondary());
  // The same relation to the same item returns the existing link, so the lists at both ends stay
  // at one entry.
  EXPECT_EQ(first, document->addGRMLink("CATIA_secondary_Link_type", item));
  EXPECT_EQ(1, document->getGRMLinks("CATIA_secondary_Link_type")->size());
  EXPECT_EQ(1, item->getGRMLinks("CATIA_secondary_Link_type")->size());

  // These relations make a new link at every call, whatever the letter case of the name. The lists
  // themselves do tell case apart: catdesigntable and CatDesignTable each end with exactly their
  // own two links.
  for (const char* relation : {"catdesigntable", "CatDesignTable", "CATIA_componentShapeRep_Link_type",
                               "catia_alternateshaperep_link_type"}) {
    VekLink* a = document->addGRMLink(relation, item);
    VekLink* b = document->addGRMLink(relation, item);
    EXPECT_NE(a, b) << relation;
    EXPECT_EQ((std::vector<VekLink*>{a, b}),
              linksOf(document->getGRMLinksWhereUsedAsPrimary(CATUnicodeString(relation))))
        << relation;
    EXPECT_EQ(2, item->getGRMLinks(relation)->size()) << relation;
  }

  TYPVectorPVekLink all;
  document->getAllLinks(all);
  // One reused link plus two for each of the four relation names: 1 + 4 * 2 = 9.
  EXPECT_EQ(9, all.size());
  EXPECT_EQ(nullptr, document->getGRMLinks("none"));
}

TEST_F(VekComponentTest, RelationLinksFilteredByKind) {
  Node* document = node(kDoc, "D");
  Node* other = node(kDoc, "D2");
  Node* item = node(kItem, "I");
  Node* occurrence = node(kAbs, "O");
  VekLink* toItem = document->addGRMLink("rel", item);
  VekLink* fromOther = other->addGRMLink("rel", document);
  VekLink* toOccurrence = document->addGRMLink("rel", occurrence);
  document->addGRMLink("another", item);

  // Either test suffices: as the primary of kind class1, every link passes.
  EXPECT_EQ((std::vector<VekLink*>{toItem, fromOther, toOccurrence}),
            linksOf(document->getGRMLinks("rel", kDoc, kItem)));
  // No link has an item as its primary here, so the secondary test alone decides, and it lets
  // through just the link to the item.
  EXPECT_EQ((std::vector<VekLink*>{toItem}), linksOf(document->getGRMLinks("rel", kItem, kItem)));
  EXPECT_EQ(nullptr, document->getGRMLinks("none", kDoc, kItem));

  // Groups the filtered links by relation name. A name stays in the map even when no link of it
  // passes: another leads to an item, not an occurrence, so its vector is empty but the size is
  // still 2.
  TYPMapCATUnicodeStringPVoid* byName = document->getAllGRMLinks(kItem, kAbs);
  ASSERT_NE(nullptr, byName);
  EXPECT_EQ(2, byName->size());
  // The caller frees both levels. The vectors are fetched and deleted through linksOf first,
  // because once the map is deleted there is no way left to reach them.
  std::vector<VekLink*> rel = linksOf(static_cast<TYPVectorPVekLink*>(byName->find("rel", "")));
  std::vector<VekLink*> another = linksOf(static_cast<TYPVectorPVekLink*>(byName->find("another", "")));
  delete byName;
  EXPECT_EQ((std::vector<VekLink*>{toOccurrence}), rel);
  EXPECT_TRUE(another.empty());
  EXPECT_EQ(nullptr, node(kItem, "lonely")->getAllGRMLinks(kItem, kAbs));
}

TEST_F(VekComponentTest, WhereUsedComparesEndsByUID) {
  Node* document = node(kDoc, "D");
  Node* twin = node(kDoc, "D");  // another object with the same UID
  Node* other = node(kDoc, "X");
  Node* item = node(kItem, "I");
  VekLink* fromDocument = document->addGRMLink("rel", item);
  VekLink* fromOther = other->addGRMLink("rel", item);
  VekLink* toDocument = other->addGRMLink("back", document);

  EXPECT_EQ(fromDocument, document->getGRMLinksWhereUsedAsPrimary("rel", item));
  EXPECT_EQ(fromOther, item->getGRMLinksWhereUsedAsSecondary("rel", other));
  // The twin has no links of its own; it is accepted because its UID D equals that of the link's
  // primary.
  EXPECT_EQ(fromDocument, item->getGRMLinksWhereUsedAsSecondary("rel", twin));
  // The item is the secondary of this link, so asking for it as the primary finds nothing.
  EXPECT_EQ(nullptr, item->getGRMLinksWhereUsedAsPrimary("rel", document));
  EXPECT_EQ((std::vector<VekLink*>{fromDocument}), linksOf(document->getGRMLinksWhereUsedAsPrimary(item)));
  EXPECT_EQ((std::vector<VekLink*>{toDocument}), linksOf(document->getGRMLinksWhereUsedAsSecondary(other)));
  EXPECT_EQ((std::vector<VekLink*>{fromDocument}),
            linksOf(document->getGRMLinksWhereUsedAsPrimary(CATUnicodeString("rel"))));
  EXPECT_EQ((std::vector<VekLink*>{fromDocument, fromOther}),
            linksOf(item->getGRMLinksWhereUsedAsSecondary(CATUnicodeString("rel"))));
  // The kind here is that of the other end, the primary. Both primaries are documents, so both
  // links pass, and asking for kItem gives none although the item itself is of that kind.
  EXPECT_EQ((std::vector<VekLink*>{fromDocument, fromOther}),
            linksOf(item->getGRMLinksWhereUsedAsSecondary("rel", kDoc)));
  EXPECT_TRUE(linksOf(item->getGRMLinksWhereUsedAsSecondary("rel", kItem)).empty());
  EXPECT_EQ(1, item->hasGRMLinkWhereUsedAsSecondary("rel", kDoc));
  EXPECT_EQ(0, item->hasGRMLinkWhereUsedAsSecondary("rel", kItem));
  // The document is a secondary, but under the relation back, so the answer for rel is 0.
  EXPECT_EQ(0, document->hasGRMLinkWhereUsedAsSecondary("rel", kDoc));
  EXPECT_EQ(nullptr, item->getGRMLinksWhereUsedAsSecondary("none", kDoc));

  // Without any relation link the vector queries give empty vectors.
  Node* lonely = node(kItem, "L");
  EXPECT_TRUE(linksOf(lonely->getGRMLinksWhereUsedAsPrimary(item)).empty());
  EXPECT_TRUE(linksOf(lonely->getGRMLinksWhereUsedAsSecondary(CATUnicodeString("rel"))).empty());
}

TEST_F(VekComponentTest, WhereUsedAsPrimaryByKindSkipsRepeatedSecondaries) {
  Node* document = node(kDoc, "D");
  Node* other = node(kDoc, "X");
  Node* shared = node(kItem, "S");
  // One list holding a link from another component to S, then this one's to S.
  VekLink* foreign = new VekLink(GRM_LINK, "rel", other, shared);
  // The link made by hand is filed at each component separately. This puts into the document's
  // list a link of which it is neither end, which addGRMLink with a name and a target would not
  // do.
  document->addGRMLink(foreign);
  other->addGRMLink(foreign);
  shared->addGRMLink(foreign);
  // An existing link to the same secondary is not enough for reuse: its primary is another
  // component, so a new link is made.
  VekLink* own = document->addGRMLink("rel", shared);
  EXPECT_NE(foreign, own);
  // The foreign link comes first and marks S as met, though it is not returned itself since its
  // primary is X. The document's own link to S then counts as a repeat, and nothing is left.
  EXPECT_TRUE(linksOf(document->getGRMLinksWhereUsedAsPrimary("rel", "VekITEM_CLASSNAME")).empty());
  EXPECT_EQ(nullptr, document->getGRMLinksWhereUsedAsPrimary("none", "VekITEM_CLASSNAME"));
  // The design-table relation lists every link unfiltered.
  VekLink* dt1 = document->addGRMLink("catdesigntable", other);
  VekLink* dt2 = other->addGRMLink("catdesigntable", shared);
  document->addGRMLink(dt2);
  // Neither filter applies to this relation: the first link leads to a document, not an item, and
  // the second has another component as its primary, yet both are listed.
  EXPECT_EQ((std::vector<VekLink*>{dt1, dt2}),
            linksOf(document->getGRMLinksWhereUsedAsPrimary("catdesigntable", "VekITEM_CLASSNAME")));
}

TEST_F(VekComponentTest, WhereUsedAsPrimaryByKindSkipsRepeatsInShortAndLongLists) {
  // For 3 the list reads foreign, I0, I1, S, I2 and the result must be I0, I1, I2 in that order.
  // With 40 the same rule has to hold over a long list.
  for (int distinct : {3, 40}) {
    SCOPED_TRACE(distinct);
    const std::string prefix = "N" + std::to_string(distinct);
    Node* document = node(kDoc, (prefix + "D").c_str());
    Node* other = node(kDoc, (prefix + "X").c_str());
    Node* shared = node(kItem, (prefix + "S").c_str());
    // The list begins with another component's link to S: this one's to S is passed over.
    VekLink* foreign = new VekLink(GRM_LINK, "rel", other, shared);
    document->addGRMLink(foreign);
    other->addGRMLink(foreign);
    shared->addGRMLink(foreign);
    std::vector<VekLink*> expected;
    for (int i = 0; i < distinct; ++i) {
      expected.push_back(
          document->addGRMLink("rel", node(kItem, (prefix + "I" + std::to_string(i)).c_str())));
      // Placed in the middle and left out of the expected links, so that passing over it must
      // neither end the search nor disturb the order after it.
      if (i == 1) document->addGRMLink("rel", shared);
    }
    EXPECT_EQ(expected, linksOf(document->getGRMLinksWhereUsedAsPrimary("rel", "VekITEM_CLASSNAME")));
  }
}

TEST_F(VekComponentTest, ReleaseDropsLinksAndPropertiesButKeepsIdentity) {
  Node* holder = node(kDoc, "H");
  Node* target = node(kItem, "T");
  holder->addChildrenComponent(target, WSP_DOC);
  holder->addGRMLink("rel", target);
  holder->addStringProperty("p", "v");
  TYPVectorPVekLink links;
  holder->getAllLinks(links);
  // The typed link to the same target is not counted: getAllLinks gathers the VekLink objects
  // alone.
  ASSERT_EQ(1, links.size());
  VekLink* link = links[0];

  holder->release();
  // A second release on a component already emptied must change nothing more.
  holder->release();
  EXPECT_EQ(-1, holder->getChildrenCount(WSP_DOC));
  EXPECT_EQ(0, holder->getPropertiesCount());
  // The vector still has the link from the earlier call, so a size of 0 also shows that
  // getAllLinks clears what it is given before filling it.
  holder->getAllLinks(links);
  EXPECT_EQ(0, links.size());
  EXPECT_EQ(CATUnicodeString("H"), holder->get_UID());
  EXPECT_EQ(CATUnicodeString(kDoc), holder->get_ClassName());
  // The other end keeps its entry; the link object lives on.
  target->getAllLinks(links);
  EXPECT_EQ(1, links.size());
  EXPECT_EQ(link, links[0]);
  holder->addChildrenComponent(target, WSP_DOC);  // usable again
  EXPECT_EQ(1, holder->getChildrenCount(WSP_DOC));
}

TEST_F(VekComponentTest, DumpsInTextStyle) {
  Node* holder = node(kDoc, "H");
  Node* target = node(kItem, "T");
  // Without a property the dump says so in words instead of leaving the part out.
  EXPECT_EQ("H\n_p_property_set is NULL\n", utf8(holder->print(0)));
  holder->addIntegerProperty("n", 1);
  holder->addChildrenComponent(target, WSP_DOC);
  VekLink* link = holder->addGRMLink("rel", target);
  link->addBooleanProperty("flag", 1);
  std::string pad = std::string(39, ' ');
  // The order is the holder's properties, its relation links with their own properties beneath,
  // then the typed links, although the typed link was added before the relation. Names are padded
  // to 40 characters: n with 39 blanks, flag with 36.
  EXPECT_EQ(
      "H\n"
      "\tn" +
          pad +
          "\t|\t1\n"
          "\t---- GRM_LINK / rel ---> T\n"
          "\tflag" +
          std::string(36, ' ') +
          "\t|\tTRUE\n"
          "\t---- WSP_DOC / LINKNAME_CHILD ---> T\n",
      utf8(holder->print(0)));
  // A style number that is not known raises no error; the words are put out in place of the parts,
  // without line ends between them.
  EXPECT_EQ("unknown styleunknown styleunknown style", utf8(holder->print(3)));
}

TEST_F(VekComponentTest, DumpsInXmlStyle) {
  Node* holder = node(kDoc, "H");
  Node* target = node(kItem, "T");
  holder->addStringProperty("s", "v");
  // The type 27 has no name to print, so the dump gives the number itself, where WSP_DOC would be
  // spelled out.
  holder->addComponent(target, 27, "LINKNAME_PARENT");
  holder->addGRMLink("rel", target);
  std::string dump = utf8(holder->print(1));
  std::vector<std::string> lines;
  // Cuts the dump at its line ends. Text after the last line end would be dropped, so the count of
  // 7 covers complete lines.
  for (size_t start = 0, end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(dump.substr(start, end - start));
  ASSERT_EQ(7u, lines.size()) << dump;
  EXPECT_EQ("\t\t<Class Id=\"VekDOCUMENT_CLASSNAMEH\" Name=\"VekDOCUMENT_CLASSNAME::H\">", lines[0]);
  EXPECT_EQ("\t\t\t<ModelChildren>", lines[1]);
  // A find result of 0 means that the line begins with this text. The generated Id after it is not
  // compared, and the rest of the line is checked separately.
  EXPECT_EQ(0u, lines[2].find("\t\t\t\t<Attribute Id=\""));
  EXPECT_NE(std::string::npos, lines[2].find("\" InitialValue=\"v\" Name=\"s\"/>"));
  EXPECT_EQ("\t\t\t</ModelChildren>", lines[3]);
  EXPECT_EQ("\t\t</Class>", lines[4]);
  // The link, dumped from its primary: its Usage only.
  EXPECT_EQ(0u, lines[5].find("\t\t<Usage From=\"VekDOCUMENT_CLASSNAMEH\" Id=\""));
  EXPECT_NE(std::string::npos,
            lines[5].find("\" Name=\"GRM_LINK / rel\" To=\"VekDOCUMENT_CLASSNAMEHVekITEM_CLASSNAMET\" />"));
  EXPECT_EQ(0u, lines[6].find("\t\t<Usage From=\"VekDOCUMENT_CLASSNAMEH\" Id=\""));
  EXPECT_NE(std::string::npos, lines[6].find("\" Name=\"27 / LINKNAME_PARENT\" To=\"VekITEM_CLASSNAMET\" />"))
      << lines[6];

  // From the secondary's side the link itself is written first.
  std::string fromTarget = utf8(target->print(1));
  // The link's Id is the primary's id followed by the secondary's. The position is kept so that
  // the searches below start inside the link's part and cannot be met by the target's own lines.
  size_t linkClass =
      fromTarget.find("\t\t<Class Id=\"VekDOCUMENT_CLASSNAMEHVekITEM_CLASSNAMET\" Name=\"VekLINK::");
  ASSERT_NE(std::string::npos, linkClass) << fromTarget;
  size_t nameEnd = fromTarget.find("\">\n", linkClass);
  // The prefix VekLINK:: is 9 characters long, so this requires exactly two characters of name
  // after it without fixing what they are.
  EXPECT_EQ(2u, nameEnd - fromTarget.find("VekLINK::", linkClass) - 9);
  for (const char* attribute :
       {"\" InitialValue=\"GRM_LINK\" Name=\"_type\"/>", "\" InitialValue=\"rel\" Name=\"_name\"/>",
        "\" InitialValue=\"H\" Name=\"_p_primary\"/>", "\" InitialValue=\"T\" Name=\"_p_secondary\"/>"})
    EXPECT_NE(std::string::npos, fromTarget.find(attribute, linkClass)) << attribute;
  EXPECT_NE(std::string::npos, fromTarget.find("\t\t<Usage From=\"VekITEM_CLASSNAMET\" Id=\"", linkClass));
}
