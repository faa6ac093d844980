// The occurrences of an assembly built instance by instance as the structure
// walk builds them, with side files: UIDs, paths, identifiers and statuses,
// one item, document and file per document, relative occurrences with their
// matrices; then the rules of the fills, the status setters and the shape lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CATIProduct.h"
#include "RQ3CAACache.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekRelativeOccurrence.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPRQ3CAAVekRelativeOccurrence.h"
#include "WinError.h"

namespace {

// Checks how occurrences are made and filled, by building small assemblies with side files and
// reading back the properties, links and flags they end up with. Whole assemblies go through the
// structure walk. The narrower tests call single() to prepare one part with its work space and
// cache entry, then fill occurrences straight from that result. An occurrence made by filled() is
// handed to the work space, while one made by loose() stays in the fixture's own list, so that
// several can share a UID. TearDown empties that list before the base class takes the world down.
class RQ3CAAVekOccurrenceTest : public RQ3CAAVekTestWorld {
 protected:
  // A document delivered by the PDM side, changed since when modified.
  static catmodel::DocumentSpec& delivered(catmodel::DocumentSpec& document, bool modified = false) {
    // The status comes from comparing two times. With modified set, the side file's delivery time
    // is 60 less than the document's last write, so the document counts as changed since the
    // delivery; otherwise both are kDelivered and it counts as unchanged.
    return document.lastWritten(kDelivered).sideFile(deliveredAt(modified ? kDelivered - 60 : kDelivered));
  }
  static std::string textOf(VekComponent* c, const char* name) { return text(c->getStringProperty(name)); }
  static int numberOf(VekComponent* c, const char* name) { return c->getIntegerProperty(name); }
  static std::map<std::string, RQ3CAAVekAbsoluteOccurrence*> byUid(
      const std::vector<RQ3CAAVekAbsoluteOccurrence*>& made) {
    // If two occurrences had the same UID the later one would replace the earlier in the map, so a
    // test that cares about the number must check the vector's size first.
    std::map<std::string, RQ3CAAVekAbsoluteOccurrence*> out;
    for (RQ3CAAVekAbsoluteOccurrence* o : made) out[text(o->get_UID())] = o;
    return out;
  }
  static bool saveManager() {
    // Starts at 0, so a getter that wrote nothing would read as switched off.
    unsigned char enabled = 0;
    session()->getSaveManagerEnabled(enabled);
    return enabled != 0;
  }
  // One part under a one-level assembly, its occurrence filled directly.
  struct Single {
    RQ3CAAVekWorkSpace* ws;
    CATIProduct* product;
    std::string path;
  };
  // The builder is local and gone on return, yet the product and the work space are used by the
  // callers afterwards. Calling this twice in one test builds the same file names again, which is
  // why looping tests release the session between the calls.
  Single single(const std::string& instanceName, const std::string& description) {
    catmodel::SessionBuilder b(cad());
    auto& part = delivered(b.part("Part.CATPart"));
    auto& top = b.product("Top.CATProduct");
    top.instance(part, instanceName).description(description);
    b.build();
    RQ3CAAVekWorkSpace* ws = assembly(b.document(top));
    const std::string path = at("Part.CATPart");
    RQ3CAACache* cache = nullptr;
    session()->get_CacheManager(cache);
    // The fills are called without the walk here, so the document is registered by hand. The key
    // has to be the same path text that the fills later pass as s.path.
    cache->addDocument(path.c_str(), b.document(part));
    return {ws, catmodel::findProduct(b.document(top), instanceName), path};
  }
  static RQ3CAACache* cache() {
    RQ3CAACache* c = nullptr;
    session()->get_CacheManager(c);
    return c;
  }
  // An occurrence filled under the work space and kept by it.
  static RQ3CAAVekAbsoluteOccurrence* filled(const Single& s, HRESULT* rc = nullptr,
                                             const char* componentPath = "") {
    // The work space receives the occurrence even when the fill failed, so a caller that passes rc
    // to see a failure has nothing to clean up.
    auto* o = new RQ3CAAVekAbsoluteOccurrence;
    const HRESULT got = o->setFrameWorkParametersForAbsolute(s.ws, s.product, 1, cache(), "Part.CATPart",
                                                             s.path.c_str(), 0, componentPath, 1, nullptr);
    if (rc) *rc = got;
    s.ws->addWorkSpaceAbsolute(o);
    return o;
  }
  // The same, kept by the test: several occurrences of one UID.
  RQ3CAAVekAbsoluteOccurrence* loose(const Single& s, RQ3CAAVekDocument* sessionDocument = nullptr,
                                     HRESULT* rc = nullptr) {
    // Growing the vector moves the smart pointers, not the occurrences, so pointers returned by
    // earlier calls stay valid until TearDown.
    _loose.emplace_back(new RQ3CAAVekAbsoluteOccurrence);
    RQ3CAAVekAbsoluteOccurrence* o = _loose.back().get();
    // The 3 is the structure level, which the tests read back from sessionDocument to see whether
    // the fill wrote to it. filled() passes 1 and no session document.
    const HRESULT got = o->setFrameWorkParametersForAbsolute(s.ws, s.product, 1, cache(), "Part.CATPart",
                                                             s.path.c_str(), 0, "", 3, sessionDocument);
    if (rc) *rc = got;
    return o;
  }
  void TearDown() override {
    // Members of the fixture are destroyed only after TearDown has run, so without this line the
    // occurrences would still be alive during the base class's leak check.
    _loose.clear();
    RQ3CAAVekTestWorld::TearDown();
  }
  std::vector<std::unique_ptr<RQ3CAAVekAbsoluteOccurrence>> _loose;
};

//   Top.CATProduct
//     Sub.1     Sub.CATProduct (modified since delivered)       TAVO_ID_occ-s1
//       Bolt.1  Bolt.CATPart, at x 10                             TAVO_ID_occ-b1 CR LF user text
//       Bolt.2  Bolt.CATPart                                      a user line, then TAVO_ID_occ-b2
//       Frame   a component of Sub
//         Pin.1 Pin.CATPart, never delivered
//     Nut.1     Nut.CATPart                                       TAVO_ID_occ-n1 LF user text
TEST_F(RQ3CAAVekOccurrenceTest, AThreeLevelAssemblyGivesOneOccurrencePerInstanceAndOneItemPerDocument) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = delivered(b.part("Bolt.CATPart"));
  auto& pin = b.part("Pin.CATPart");
  auto& nut = delivered(b.part("Nut.CATPart"));
  auto& sub = delivered(b.product("Sub.CATProduct"), true);
  sub.instance(bolt, "Bolt.1").translated(10, 0, 0).description("TAVO_ID_occ-b1\r\nfixed with glue");
  sub.instance(bolt, "Bolt.2").description("a note\nTAVO_ID_occ-b2\nmore");
  sub.component("Frame", "Frame").instance(pin, "Pin.1");
  auto& top = delivered(b.product("Top.CATProduct"));
  top.instance(sub, "Sub.1").description("TAVO_ID_occ-s1");
  top.instance(nut, "Nut.1").description("TAVO_ID_occ-n1\nuser text");
  b.build();
  saveCommand(5);

  RQ3CAAVekWorkSpace* ws = assembly(b.document(top));
  const std::vector<RQ3CAAVekAbsoluteOccurrence*> made = walk(ws);
  // Six are the five instances plus the component Frame, which gets an occurrence although it has
  // no document of its own.
  ASSERT_EQ(made.size(), 6u);
  auto occurrences = byUid(made);

  // The last three numbers are the position in the walk, the modified status and the MAJ value.
  // Status 0 is unchanged, 1 changed since the delivery, 3 never delivered, and -1 marks a
  // document already treated through another occurrence.
  struct Expected {
    const char* uid;
    const char* occUid;
    const char* pathOccUid;
    const char* withSeparators;
    const char* parentComp;
    int index, modified, maj;
  };
  // The walk goes depth first: Frame takes position 4, so Pin.1 has 5 and Nut.1 has 6. Identifier
  // paths are joined without a separator, so occ-s1 and occ-b1 give occ-s1occ-b1. The component is
  // part of Pin.1's UID but is left out of its path with separators, Sub.1!Pin.1.
  const Expected expected[] = {
      {"Sub.1", "occ-s1", "occ-s1", "Sub.1", "", 1, 1, 1},
      {"Sub.1!Bolt.1", "occ-b1", "occ-s1occ-b1", "Sub.1!Bolt.1", "", 2, 0, 0},
      {"Sub.1!Bolt.2", "occ-b2", "occ-s1occ-b2", "Sub.1!Bolt.2", "", 3, -1, 0},
      {"Sub.1!Frame!Pin.1", "", "", "Sub.1!Pin.1", "Frame", 5, 3, 1},
      {"Nut.1", "occ-n1", "occ-n1", "Nut.1", "", 6, 0, 0},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.uid);
    // Has to come before the lookup below, because indexing the map with a missing key would
    // insert a null pointer and the next line would use it.
    ASSERT_TRUE(occurrences.count(e.uid));
    RQ3CAAVekAbsoluteOccurrence* o = occurrences[e.uid];
    EXPECT_EQ(textOf(o, "Occ_UID"), e.occUid);
    EXPECT_EQ(textOf(o, "VekABSOLUTEOCCURRENCE_PROPERTY_PATH_OCC_UID"), e.pathOccUid);
    EXPECT_EQ(textOf(o, "catiapathinstancewithsep"), e.withSeparators);
    EXPECT_EQ(textOf(o, "Parent_Comp"), e.parentComp);
    EXPECT_EQ(numberOf(o, "IndiceOfAbsolute"), e.index);
    EXPECT_EQ(numberOf(o, "Modified_Flag"), e.modified);
    EXPECT_EQ(numberOf(o, "MAJ"), e.maj);
    EXPECT_EQ(numberOf(o, "Matrix_Action"), 1);
  }
  // The component continues its parent's UID and lives in Sub's document.
  ASSERT_TRUE(occurrences.count("Sub.1/Frame"));
  // The component's own UID is joined to its parent with "/", whereas Pin.1 below it has "!" on
  // both sides of Frame. Both forms are looked up as plain text, so changing either separator
  // breaks the lookups.
  RQ3CAAVekAbsoluteOccurrence* frame = occurrences["Sub.1/Frame"];
  unsigned char component = 0;
  frame->isAComponent(component);
  EXPECT_EQ(component, 1);
  EXPECT_EQ(textOf(frame, "ComponentName"), "Frame");
  RQ3CAAVekDocument* subDocument = nullptr;
  occurrences["Sub.1"]->getAbsoluteDocument(subDocument);
  ASSERT_NE(subDocument, nullptr);
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* components = nullptr;
  // The getter hands over a new list that the caller deletes. Its elements are not the caller's:
  // frame is still used after the list is gone.
  subDocument->getCATIAComponents(components);
  ASSERT_EQ(components->size(), 1);
  EXPECT_EQ((*components)[0], frame);
  delete components;
  EXPECT_EQ(frame->getComponentParentDocument(), subDocument);

  // Parents, children and the work space.
  RQ3CAAVekAbsoluteOccurrence* parent = nullptr;
  occurrences["Sub.1!Bolt.1"]->getParentAbsolute(parent);
  EXPECT_EQ(parent, occurrences["Sub.1"]);
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* children = nullptr;
  occurrences["Sub.1"]->getChildrenAbsolutes(children);
  EXPECT_EQ(children->size(), 3);  // Bolt.1, Bolt.2 and Pin.1 (the component is its document's)
  delete children;
  RQ3CAAVekWorkSpace* workSpace = nullptr;
  occurrences["Nut.1"]->getWorkSpace(workSpace);
  EXPECT_EQ(workSpace, ws);

  // One item, document and file per document; both Bolts share the item, and
  // the document went through Bolt.1.
  EXPECT_EQ(session()->getItemCount(), 5);
  EXPECT_EQ(session()->getDocumentCount(), 5);
  EXPECT_EQ(session()->getFileCount(), 5);
  RQ3CAAVekItem* boltItem = nullptr;
  occurrences["Sub.1!Bolt.2"]->getAbsoluteItem(boltItem);
  ASSERT_NE(boltItem, nullptr);
  EXPECT_EQ(text(boltItem->get_UID()), "Bolt");
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* ofBolt = nullptr;
  boltItem->getAbsoluteOccurrences(ofBolt);
  EXPECT_EQ(ofBolt->size(), 2);
  delete ofBolt;
  RQ3CAAVekAbsoluteOccurrence* first = nullptr;
  EXPECT_EQ(boltItem->getFirstCreatedAbsoluteOccurrence(first), S_OK);
  EXPECT_EQ(first, occurrences["Sub.1!Bolt.1"]);
  unsigned char treated = 0;
  // This is the other face of the status -1 expected for Bolt.2: Bolt.1 came first in the walk and
  // treated the shared document.
  occurrences["Sub.1!Bolt.2"]->isAlreadyTreated(treated);
  EXPECT_EQ(treated, 1);
  EXPECT_TRUE(saveManager());

  // Relative occurrences under the parent's item, named by instance name.
  RQ3CAAVekItem* subItem = nullptr;
  occurrences["Sub.1"]->getAbsoluteItem(subItem);
  TYPVectorPRQ3CAAVekRelativeOccurrence* relatives = nullptr;
  subItem->getRelativeOccurrences(relatives);
  std::vector<std::string> names;
  for (int i = 0; i < relatives->size(); ++i) names.push_back(text((*relatives)[i]->get_UID()));
  delete relatives;
  // Sorted because the order in which the item lists its relative occurrences is not part of what
  // is checked.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Bolt.1", "Bolt.2", "Pin.1"}));
  RQ3CAAVekRelativeOccurrence* relative = nullptr;
  occurrences["Sub.1!Bolt.1"]->getRelativeOccurrence(relative);
  ASSERT_NE(relative, nullptr);
  EXPECT_EQ(text(relative->get_UID()), "Bolt.1");
  double* matrix = nullptr;
  relative->getRelativeMatrix(matrix);
  ASSERT_NE(matrix, nullptr);
  // Bolt.1 was moved by (10, 0, 0). Elements 9 and 10 hold the x and y of the translation, so they
  // read 10 and 0, and element 0 belongs to the rotation, which stays the identity.
  EXPECT_DOUBLE_EQ(matrix[0], 1);
  EXPECT_DOUBLE_EQ(matrix[9], 10);
  EXPECT_DOUBLE_EQ(matrix[10], 0);
  RQ3CAAVekItem* relativeItem = nullptr;
  relative->getItem(relativeItem);
  EXPECT_EQ(relativeItem, boltItem);
  RQ3CAAVekRelativeOccurrence* found = nullptr;
  // The last argument is the UID of the item the relative occurrence must point to. The instance
  // name alone is not enough: Bolt.1 with Nut finds nothing, and the earlier result in found is
  // overwritten with null.
  subItem->getRelativeOccurrence("Bolt.1", found, "Bolt");
  EXPECT_EQ(found, relative);
  subItem->getRelativeOccurrence("Bolt.1", found, "Nut");
  EXPECT_EQ(found, nullptr);
}

TEST_F(RQ3CAAVekOccurrenceTest, AnUnchangedFlexibleSubAssemblyIsTreatedLikeAForeignFile) {
  catmodel::SessionBuilder b(cad());
  auto& sub = delivered(b.product("Sub.CATProduct"));
  sub.instance(delivered(b.part("Bolt.CATPart")), "Bolt.1");
  auto& top = delivered(b.product("Top.CATProduct"));
  // Both instances use the same unchanged document and differ only in being flexible. Sub.1
  // becomes a pseudo foreign file with Matrix_Action 2 and Sub.2 keeps 1, so the mark belongs to
  // the occurrence and not to the document. The walk still goes below Sub.1 and treats its Bolt.1
  // normally.
  top.instance(sub, "Sub.1").flexible();
  top.instance(sub, "Sub.2");
  b.build();
  saveCommand(5);
  auto occurrences = byUid(walk(assembly(b.document(top))));
  struct Expected {
    const char* uid;
    bool pseudo;
    int matrixAction;
  };
  for (const Expected& e :
       {Expected{"Sub.1", true, 2}, Expected{"Sub.1!Bolt.1", false, 1}, Expected{"Sub.2", false, 1}}) {
    ASSERT_TRUE(occurrences.count(e.uid)) << e.uid;
    unsigned char pseudo = 0;
    occurrences[e.uid]->isAPseudoForeignFile(pseudo);
    EXPECT_EQ(pseudo, e.pseudo) << e.uid;
    EXPECT_EQ(numberOf(occurrences[e.uid], "Matrix_Action"), e.matrixAction) << e.uid;
  }
}

TEST_F(RQ3CAAVekOccurrenceTest, TheOccurrenceIdentifierIsTheRestOfTheMarkersLine) {
  struct Case {
    const char* description;
    const char* occUid;
  };
  // Text before the marker is skipped, whether on the same line or an earlier one. The identifier
  // ends before CR LF as well as before a lone LF, so the second line never gets into it.
  const Case cases[] = {
      {"no marker here", ""},
      {"TAVO_ID_abc", "abc"},
      {"some text TAVO_ID_abc\r\nanother line", "abc"},
      // The system writes its line with a line feed alone: nothing is cut off.
      {"TAVO_ID_abc\nanother line", "abc"},
      {"first\nTAVO_ID_abc\r\nlast", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Single s = single("Part.1", c.description);
    RQ3CAAVekAbsoluteOccurrence* o = filled(s);
    EXPECT_EQ(textOf(o, "Occ_UID"), c.occUid);
    // Without an identifier there is no path of identifiers at all.
    EXPECT_EQ(
        o->getPropertiesCount() > 0 && !textOf(o, "VekABSOLUTEOCCURRENCE_PROPERTY_PATH_OCC_UID").empty(),
        *c.occUid != 0);
    // The next case builds the same part and assembly names again, so the model of this one is
    // dropped first. Nothing from s or o is read after this point.
    session()->release();
  }
}

TEST_F(RQ3CAAVekOccurrenceTest, UidsFollowTheParentAndTheComponentPath) {
  Single s = single("Part.1", "");
  RQ3CAAVekAbsoluteOccurrence* top = filled(s);
  EXPECT_EQ(text(top->get_UID()), "Part.1");
  // At the top level the component path comes first and "!" joins it to the instance name. The "/"
  // between Comp1 and Comp2 is kept as it is, since here it separates two components.
  RQ3CAAVekAbsoluteOccurrence* inPath = filled(s, nullptr, "Comp1/Comp2");
  EXPECT_EQ(text(inPath->get_UID()), "Comp1/Comp2!Part.1");

  // Under an occurrence: its UID, the component path and the instance name.
  auto* parent = new RQ3CAAVekAbsoluteOccurrence;
  // The parent is never filled; a UID is all that the child needs from it to build its own.
  parent->set_UID("Root!A.1");
  s.ws->addWorkSpaceAbsolute(parent);
  auto* child = new RQ3CAAVekAbsoluteOccurrence;
  EXPECT_EQ(child->setFrameWorkParametersForAbsolute(parent, s.product, 2, cache(), "Part.CATPart",
                                                     s.path.c_str(), 0, "Comp1/Comp2", 2, nullptr),
            S_OK);
  EXPECT_EQ(text(child->get_UID()), "Root!A.1!Comp1/Comp2!Part.1");
  RQ3CAAVekAbsoluteOccurrence* above = nullptr;
  child->getParentAbsolute(above);
  EXPECT_EQ(above, parent);
  s.ws->addWorkSpaceAbsolute(child);

  // A component's UID continues the prefix; "/" in its name is escaped.
  auto* component = new RQ3CAAVekAbsoluteOccurrence;
  // A directory of its own, because single() has already built a Top.CATProduct in the usual one.
  catmodel::SessionBuilder b(cad() + "/other");
  auto& top2 = b.product("Top.CATProduct");
  top2.component("Housing", "a/b");
  b.build();
  CATListValCATBaseUnknown_var* children = catmodel::findProduct(b.document(top2), "")->GetChildren();
  ASSERT_EQ(children->Size(), 1);
  // CATIA lists count from 1. The handler keeps its own reference to the component, so the list
  // can be deleted before housing is used.
  CATIProduct_var housing = (*children)[1];
  delete children;
  EXPECT_EQ(component->setFrameWorkParametersForComponent(nullptr, housing, "Root!A.1", "Comp/x", 4), S_OK);
  // The prefix is followed by "/" and the instance name a/b, whose own slash becomes %=%. Left
  // unescaped, it would read as two component levels, a and b. The name passed in, Comp/x, is
  // escaped the same way.
  EXPECT_EQ(text(component->get_UID()), "Root!A.1/a%=%b");
  EXPECT_EQ(textOf(component, "ComponentName"), "Comp%=%x");
  EXPECT_EQ(textOf(component, "InstanceName"), "");
  s.ws->addWorkSpaceAbsolute(component);
}

// Under an occurrence the UID continues the parent's UID and the path with
// separators the parent's path, whether the two are the same text or not.
TEST_F(RQ3CAAVekOccurrenceTest, UnderAnOccurrenceTheUidAndThePathContinueTheirOwnParentTexts) {
  Single s = single("Part.1", "");
  struct Case {
    const char* parentUid;
    const char* parentPath;  // null: the parent has none
    const char* componentPath;
    const char* uid;
    const char* path;
  };
  // In the second case the parent's UID contains a component that its path lacks, so the child's
  // two texts differ in the same place. In the third the component path enters the UID but not the
  // path. In the last there is no parent path, and the child's is the bare instance name without a
  // leading "!".
  const Case cases[] = {
      {"Root!A.1", "Root!A.1", "", "Root!A.1!Part.1", "Root!A.1!Part.1"},
      {"Root!Comp!A.2", "Root!A.2", "", "Root!Comp!A.2!Part.1", "Root!A.2!Part.1"},
      {"Root!A.3", "Root!A.3", "C1/C2", "Root!A.3!C1/C2!Part.1", "Root!A.3!Part.1"},
      {"Root!A.4", nullptr, "", "Root!A.4!Part.1", "Part.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parentUid + std::string(" / ") + (c.parentPath ? c.parentPath : "none") + " / " +
                 c.componentPath);
    auto* parent = new RQ3CAAVekAbsoluteOccurrence;
    parent->set_UID(c.parentUid);
    if (c.parentPath) parent->addStringProperty("catiapathinstancewithsep", c.parentPath);
    s.ws->addWorkSpaceAbsolute(parent);
    auto* child = new RQ3CAAVekAbsoluteOccurrence;
    EXPECT_EQ(child->setFrameWorkParametersForAbsolute(parent, s.product, 2, cache(), "Part.CATPart",
                                                       s.path.c_str(), 0, c.componentPath, 2, nullptr),
              S_OK);
    s.ws->addWorkSpaceAbsolute(child);
    EXPECT_EQ(text(child->get_UID()), c.uid);
    EXPECT_EQ(textOf(child, "catiapathinstancewithsep"), c.path);
    // The parent keeps its own texts.
    EXPECT_EQ(text(parent->get_UID()), c.parentUid);
    // A property that was never added reads as empty text, so this also shows that the fill did
    // not give the parent a path.
    EXPECT_EQ(textOf(parent, "catiapathinstancewithsep"), c.parentPath ? c.parentPath : "");
  }
}

TEST_F(RQ3CAAVekOccurrenceTest, WrongInputsOfTheFills) {
  Single s = single("Part.1", "");
  // A parent of another class: reported after the product was stored.
  auto* o = new RQ3CAAVekAbsoluteOccurrence;
  RQ3CAAVekItem item;
  EXPECT_EQ(o->setFrameWorkParametersForAbsolute(&item, s.product, 1, cache(), "Part.CATPart", s.path.c_str(),
                                                 0, "", 1, nullptr),
            E_FAIL);
  CATIProduct* held = nullptr;
  o->get_CATIAProduct(held);
  EXPECT_EQ(held, s.product);
  EXPECT_EQ(o->setFrameWorkParametersForAbsolute(s.ws, nullptr, 1, cache(), "", "", 0, "", 1, nullptr),
            E_FAIL);
  EXPECT_EQ(o->setFrameWorkParametersForIgnoreNode(nullptr, "", ""), E_FAIL);
  // Kept by the work space in spite of the failed fills, like the occurrences that filled() makes.
  s.ws->addWorkSpaceAbsolute(o);
  // Read once after all three failing calls, so a count of 1 also shows that the other calls did
  // not write the same text.
  const std::string log = systemLog();
  EXPECT_EQ(count(log, record("RQ3CAAVekAbsoluteOccurrence::setFrameWorkParametersForAbsolute", 2005, "")),
            1);
  EXPECT_EQ(count(log, "ipi_catiproduct or ip_parent_component"), 1);
}

TEST_F(RQ3CAAVekOccurrenceTest, AnInstanceNameWithLineBreaksIsStoredWithoutThem) {
  Single s = single("Bolt\r\n.1", "");
  RQ3CAAVekAbsoluteOccurrence* o = filled(s);
  EXPECT_EQ(textOf(o, "InstanceName"), "Bolt.1");
  // The UID is built from the cleaned name: CR and LF are both dropped from the name given above,
  // and what stood on either side is joined to Bolt.1.
  EXPECT_EQ(text(o->get_UID()), "Bolt.1");
  EXPECT_EQ(count(xmlJournal(), "2010 - Warning : Line breaks removed : Bolt"), 1);
}

TEST_F(RQ3CAAVekOccurrenceTest, TheInstancePathReadsFromTheRootDown) {
  catmodel::SessionBuilder b(cad());
  auto& sub = b.product("Sub.CATProduct");
  sub.instance(b.part("Leaf.CATPart"), "Leaf");
  auto& root = b.product("Root.CATProduct").partNumber("Root");
  root.instance(sub, "Sub");
  b.build();
  // The path consists of the root's name, then Sub and Leaf, joined with "!". A null product gives
  // empty text.
  EXPECT_EQ(text(RQ3CAAVekAbsoluteOccurrence::buildUID(catmodel::findProduct(b.document(root), "Sub/Leaf"))),
            "Root!Sub!Leaf");
  EXPECT_EQ(text(RQ3CAAVekAbsoluteOccurrence::buildUID(nullptr)), "");
}

TEST_F(RQ3CAAVekOccurrenceTest, ModifiedStatusesOfAnItemsOccurrences) {
  RQ3CAAVekItem* item = new RQ3CAAVekItem;
  item->set_UID("I");
  session()->addSessionItem(item);
  auto* ws = new RQ3CAAVekWorkSpace;
  ws->set_UID("W");
  session()->addWorkSpace(ws);
  std::vector<RQ3CAAVekAbsoluteOccurrence*> occurrences;
  for (int status : {0, 1, 3, -1}) {
    auto* o = new RQ3CAAVekAbsoluteOccurrence;
    o->set_UID(("O" + std::to_string(status)).c_str());
    o->setModifiedStatus(status);
    // The link is set in both directions. The status setter is called on one occurrence and
    // reaches the others through the item, so an occurrence missing from the item's list would be
    // left out.
    o->setAbsoluteItem(item);
    item->addAbsoluteOccurrence(o);
    ws->addWorkSpaceAbsolute(o);
    occurrences.push_back(o);
  }
  auto statuses = [&] {
    std::vector<int> out;
    for (auto* o : occurrences) out.push_back(o->getIntegerProperty("Modified_Flag"));
    return out;
  };
  // Status 1 replaces 0 but leaves 3 and -1 alone: 0, 1, 3, -1 becomes 1, 1, 3, -1. The second
  // call starts from that result, and status 2 also replaces the 3. The already treated occurrence
  // keeps -1 both times.
  EXPECT_EQ(occurrences[0]->setAbsolutesModifiedStatus(1), S_OK);
  EXPECT_EQ(statuses(), (std::vector<int>{1, 1, 3, -1}));
  occurrences[0]->setAbsolutesModifiedStatus(2);
  EXPECT_EQ(statuses(), (std::vector<int>{2, 2, 2, -1}));
}

TEST_F(RQ3CAAVekOccurrenceTest, BrokenIconsAndIgnoreNodesGiveTheSaveManagerFlagBack) {
  saveCommand(5);
  Single s = single("Part.1", "BrokenIcon\nuser");
  // The flag before the occurrence switched it on is given back.
  session()->setSaveManagerEnabled(0);
  RQ3CAAVekAbsoluteOccurrence* o = loose(s);
  o->setActionStatus(1);
  EXPECT_TRUE(saveManager());
  o->setAsBrokenIcon(1);
  EXPECT_FALSE(saveManager());
  EXPECT_EQ(numberOf(o, "MAJ"), 0);
  EXPECT_EQ(numberOf(o, "Modified_Flag"), 0);
  EXPECT_EQ(numberOf(o, "Matrix_Action"), 0);
  EXPECT_EQ(textOf(o, "Occ_UID"), "BrokenIcon");

  // An ignore node gives it back too, unless the process forces the save manager.
  struct Case {
    int command;
    bool selection;
    bool after;
  };
  // Both cases start with the flag off and have setActionStatus switch it on. With command 5 the
  // ignore node puts it back to off; with command 7 and a selection it stays on.
  for (const Case& c : {Case{5, false, false}, Case{7, true, true}}) {
    saveCommand(c.command, c.selection);
    session()->setSaveManagerEnabled(0);
    RQ3CAAVekAbsoluteOccurrence* node = loose(s);
    node->setActionStatus(1);
    node->setAsIgnoreNode(1);
    EXPECT_EQ(saveManager(), c.after) << c.command;
    unsigned char ignore = 0;
    node->isAnIgnoreNode(ignore);
    EXPECT_EQ(ignore, 1);
    EXPECT_EQ(numberOf(node, "MAJ"), 0);
  }
}

TEST_F(RQ3CAAVekOccurrenceTest, TheSaveOfTheSelectedFirstLevelSkipsUnchangedProducts) {
  struct Case {
    bool sideFile;
    int modified, maj;
    bool skipped;
  };
  int n = 0;
  // Sub with a side file was written 60 after its delivery, so it has status 1, yet it gets MAJ 0
  // and is skipped. Without a side file it has status 3, gets MAJ 1 and is not skipped.
  for (const Case& c : {Case{true, 1, 0, true}, Case{false, 3, 1, false}}) {
    catmodel::SessionBuilder b(cad() + "/" + std::to_string(++n));
    auto& sub = b.product("Sub.CATProduct").lastWritten(kDelivered);
    if (c.sideFile) sub.sideFile(deliveredAt(kDelivered - 60));
    sub.instance(b.part("Bolt.CATPart"));
    auto& top = b.product("Top.CATProduct");
    top.instance(sub, "Sub.1");
    b.build();
    saveCommand(7, false, 1);
    RQ3CAAVekWorkSpace* ws = assembly(b.document(top));
    CATIProduct* product = catmodel::findProduct(b.document(top), "Sub.1");
    CATUnicodeString path;
    RQ3CAAVekAbsoluteOccurrence* o = nullptr;
    unsigned char secondary = 0;
    // Runs the step for one instance directly instead of the whole walk. Any HRESULT of 0 or more
    // is a success, so codes other than S_OK pass too.
    ASSERT_GE(ws->createAssemblyInstance(catmodel::findProduct(b.document(top), ""), product, ws, path, 1, o,
                                         secondary),
              0);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(numberOf(o, "Modified_Flag"), c.modified);
    EXPECT_EQ(numberOf(o, "MAJ"), c.maj);
    EXPECT_EQ(o->isToBeSkippedBySaveSelectecLevel(), c.skipped);
    session()->release();
  }
}

// An unchanged part linked to a context it could not resolve is saved when
// the work space's document is one of its unresolved contexts, whichever.
TEST_F(RQ3CAAVekOccurrenceTest, AnUnresolvedContextIsLookedForAmongEveryName) {
  saveCommand(5);
  struct Case {
    const char* unresolved;
    bool resolved;
  };
  // The second case puts the matching name last and in another case, so a search that stopped at
  // the first name or compared exactly would fail it.
  const Case cases[] = {
      {"UNRESOLVED:Top.CATProduct\n", true},
      {"UNRESOLVED:Other.CATProduct\nUNRESOLVED:top.CATProduct\n", true},  // case ignored
      {"UNRESOLVED:Other.CATProduct\n", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unresolved);
    catmodel::SessionBuilder b(cad() + "/" + std::to_string(++n));
    auto& part = b.part("Part.CATPart").lastWritten(kDelivered);
    // The delivery time equals the last write, so the part itself counts as unchanged and a MAJ
    // other than 0 can only come from the linked documents.
    part.sideFile(deliveredAt(kDelivered) + "<LinkedDocs>\n" + c.unresolved + "</LinkedDocs>\n");
    auto& top = b.product("Top.CATProduct");
    top.instance(part, "Part.1");
    b.build();
    RQ3CAAVekWorkSpace* ws = assembly(b.document(top));
    const CATUnicodeString path = b.document(part)->StorageName();
    cache()->addDocument(path, b.document(part));
    RQ3CAAVekAbsoluteOccurrence* o =
        filled({ws, catmodel::findProduct(b.document(top), "Part.1"), text(path)});
    EXPECT_EQ(numberOf(o, "Modified_Flag"), 0);
    EXPECT_EQ(textOf(o, "resolvedcontextid"), c.resolved ? "Top" : "");
    // A resolved context gives MAJ 2, not the 1 seen for new and changed documents, while
    // Modified_Flag stays 0. The context is stored as Top, without the extension.
    EXPECT_EQ(numberOf(o, "MAJ"), c.resolved ? 2 : 0);
    session()->release();
  }
}

TEST_F(RQ3CAAVekOccurrenceTest, ABrokenSessionDocumentWhoseFileExistsDoesNotMarkTheOccurrenceTreated) {
  saveCommand(5);
  Single s = single("Part.1", "");
  struct Case {
    bool broken;
    int modified;
  };
  // The file exists in both cases. For the broken document the fill works out the status from the
  // file, 0 for unchanged, and the level does not become the 3 that was passed. For the sound one
  // the occurrence is marked treated with -1 and the level is written.
  for (const Case& c : {Case{true, 0}, Case{false, -1}}) {
    RQ3CAAVekDocument document;
    document.setFullPathName(s.path.c_str());
    document.setAsBrokenIcon(c.broken);
    HRESULT rc = E_FAIL;
    RQ3CAAVekAbsoluteOccurrence* o = loose(s, &document, &rc);
    EXPECT_EQ(rc, S_OK);
    EXPECT_EQ(numberOf(o, "Modified_Flag"), c.modified) << c.broken;
    int level = 0;
    document.getDocumentStructureLevel(&level);
    EXPECT_EQ(level, c.broken ? -1 : 3);
  }
}

// Treated or not, an occurrence holds the same properties in the same order:
// only the modified status differs.
TEST_F(RQ3CAAVekOccurrenceTest, ATreatedOccurrenceHoldsItsPropertiesInTheOrderOfAnUntreatedOne) {
  saveCommand(5);
  Single s = single("Part.1", "");
  auto names = [](VekComponent* o) {
    std::vector<std::string> out;
    for (int i = 0; i < o->getPropertiesCount(); ++i) out.push_back(text(o->getPropertyNameByIndex(i)));
    return out;
  };
  RQ3CAAVekAbsoluteOccurrence* untreated = loose(s);
  EnumModifiedFlag status = MODIFIED_FLAG_NEW;
  cache()->getModifiedStatus(s.path.c_str(), status);
  // -1 is the mark of a treated occurrence. If the real status were the same, the comparisons
  // below could not tell treated from untreated.
  ASSERT_NE(static_cast<int>(status), -1);
  EXPECT_EQ(numberOf(untreated, "Modified_Flag"), static_cast<int>(status));
  struct Case {
    bool broken;
    int modified;
  };
  for (const Case& c : {Case{false, -1}, Case{true, static_cast<int>(status)}}) {
    SCOPED_TRACE(c.broken);
    RQ3CAAVekDocument document;
    document.setFullPathName(s.path.c_str());
    document.setAsBrokenIcon(c.broken);
    RQ3CAAVekAbsoluteOccurrence* o = loose(s, &document);
    EXPECT_EQ(numberOf(o, "Modified_Flag"), c.modified);
    // Compares names and their positions, not values, so a property that is added later or left
    // out on one of the two routes shows up here.
    EXPECT_EQ(names(o), names(untreated));
  }
}

// The path of a document matters only when it is broken: one whose file is
// gone is treated, and its occurrence broken too.
TEST_F(RQ3CAAVekOccurrenceTest, ABrokenSessionDocumentWhoseFileIsGoneBreaksTheOccurrence) {
  saveCommand(5);
  Single s = single("Part.1", "");
  struct Case {
    bool broken;
    int modified;
    unsigned char brokenOccurrence;
  };
  // The broken document marks the occurrence as broken, which leaves Modified_Flag at 0 and not at
  // -1. The sound one is treated as usual although its path leads nowhere. The level becomes 3 in
  // both cases, unlike for a broken document whose file exists.
  for (const Case& c : {Case{true, 0, 1}, Case{false, -1, 0}}) {
    RQ3CAAVekDocument document;
    document.setFullPathName((cad() + "/Gone.CATPart").c_str());
    document.setAsBrokenIcon(c.broken);
    HRESULT rc = E_FAIL;
    RQ3CAAVekAbsoluteOccurrence* o = loose(s, &document, &rc);
    EXPECT_EQ(rc, S_OK);
    EXPECT_EQ(numberOf(o, "Modified_Flag"), c.modified) << c.broken;
    EXPECT_EQ(numberOf(o, "MAJ"), 0) << c.broken;
    int level = 0;
    document.getDocumentStructureLevel(&level);
    EXPECT_EQ(level, 3) << c.broken;
    // Neither 0 nor 1, so the comparison passes only if the getter really wrote a value.
    unsigned char broken = 9;
    o->isABrokenIcon(broken);
    EXPECT_EQ(broken, c.brokenOccurrence) << c.broken;
  }
}

TEST_F(RQ3CAAVekOccurrenceTest, ShapeListsKeepTheFirstNameOfAFile) {
  RQ3CAAVekAbsoluteOccurrence o;
  // A non-null start value that is not read through: it shows that the getter itself sets the
  // pointer to null when there are no shapes.
  TYPVectorCATUnicodeString* shapes = reinterpret_cast<TYPVectorCATUnicodeString*>(1);
  o.getActiveShapes(shapes);
  EXPECT_EQ(shapes, nullptr);
  o.addActiveShape("Bolt.CATPart", "Light");
  o.addActiveShape("Bolt.CATPart", "Heavy");
  o.getActiveShapes(shapes);
  // The list is flat, a file name followed by its shape name. Heavy is dropped because
  // Bolt.CATPart already has Light.
  EXPECT_EQ(texts(shapes), (std::vector<std::string>{"Bolt.CATPart", "Light"}));
  // Active and default shapes are kept apart, so the default list is still null after the active
  // one was filled.
  o.getDefaultShapes(shapes);
  EXPECT_EQ(shapes, nullptr);
  o.addDefaultShape("Nut.CATPart", "Cache");
  o.getDefaultShapes(shapes);
  EXPECT_EQ(texts(shapes), (std::vector<std::string>{"Nut.CATPart", "Cache"}));
}

}  // namespace
