/*
 * Exercises a session that registers documents, files, items and work spaces by class and UID, and
 * answers lookups by UID, property and full path. The tests build small models through the
 * fixture's session or through a derived session on the stack, change them step by step, and check
 * after each step that the lookups follow. Other tests cover the ordering of work spaces, the walk
 * along links, the text and XML dumps, and the installing and removing of the single shared
 * instance. The last one ends a child process with a model still alive, to check the teardown
 * order of statics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPVekComponent.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekItem.h"
#include "TYPVectorPVekWorkSpace.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekModelFixture.h"
#include "VekWorkSpace.h"

namespace {

// The CATIA side's seam: a derived session installed in place of the plain one.
class CATIASideSession : public VekSession {
 public:
  // The counter belongs to the caller and must outlive the session, because the destructor writes
  // to it.
  explicit CATIASideSession(int* destroyed) : _destroyed(destroyed) {
    set_ClassName("RQ3CAAVekSESSION_CLASSNAME");
  }
  ~CATIASideSession() { ++*_destroyed; }
  // Hands over the matching destroyer with the session, so that removeInstance() can delete it
  // without knowing the derived class.
  static void install(CATIASideSession* session) { setInstance(session, &destroy); }
  // Gives no destroyer: the caller keeps the ownership and deletes the session itself.
  static void installWithoutDestroyer(CATIASideSession* session) { setInstance(session); }
  // The cast back to the derived class makes the delete run this class's destructor, which is what
  // the counter records. It is valid only for a session that really is a CATIASideSession, which
  // the parameter type of install() ensures.
  static void destroy(VekSession* session) { delete static_cast<CATIASideSession*>(session); }
  using VekSession::removeAllComponents;
  using VekSession::removeComponent;
  using VekSession::removeComponents;

 private:
  int* _destroyed;
};

// Copies the UIDs in vector order. A null vector gives an empty result, and the strings are
// copies, so the caller may delete the vector before comparing them.
template <class Vector>
std::vector<std::string> uids(Vector* vector) {
  std::vector<std::string> out;
  for (int i = 0; vector && i < vector->size(); ++i) out.push_back((*vector)[i]->get_UID().ConvertToUTF8());
  return out;
}

// Adds builders for work spaces to the model fixture. They allocate the objects and register them
// in the fixture's session.
class VekSessionTest : public VekModelTest {
 protected:
  VekWorkSpace* workSpace(const char* uid, int index, bool current = false) {
    auto* ws = new VekWorkSpace();
    // The UID has to be set before addWorkSpace(), since the registry files a component under the
    // UID it has at registration.
    ws->set_UID(uid);
    ws->addIntegerProperty(_CteVekPROP_WORKSPACE_INDEX, index);
    ws->setCurrentWorkspace(current ? 1 : 0);
    session->addWorkSpace(ws);
    return ws;
  }

  // A visible work space of a document of that type, registered under the
  // document's UID, its item registered too.
  VekWorkSpace* documentWorkSpace(const char* file, EnumDocumentType type) {
    // The item's UID is the file name with a prefix, for example "I-c.catalog", so it differs from
    // the UID shared by the document and its work space.
    auto* item = new VekItem(std::string("I-").append(file).c_str());
    session->addItem(item);
    // Links item and document under the child link name, the same name itemOf() uses to come back
    // from the document to the item.
    VekDocument* document = item->createDocument(_CteLINKNAME_CHILD, type, file);
    auto* ws = new VekWorkSpace();
    ws->set_UID(file);
    ws->addBooleanProperty(_CteVekPROP_IS_VISIBLE, 1);
    ws->addIntegerProperty(_CteVekPROP_FILE_TYPE, type);
    ws->linkDocument(document);
    session->addWorkSpace(ws);
    return ws;
  }

  // Goes from the work space to its document and takes the first item linked to it as child. There
  // is no null check, so it suits only work spaces built by documentWorkSpace(), which have both a
  // document and an item.
  static VekItem* itemOf(VekWorkSpace* ws) {
    VekDocument* document = ws->getLinkedDocument();
    TYPMapCATUnicodeStringPVoid* items = document->getLinkedItems(_CteLINKNAME_CHILD);
    // The map holds untyped pointers, so the cast relies on this link leading to items.
    return static_cast<VekItem*>(items->beginIterator().getObject());
  }
};

}  // namespace

// Three components share the UID "D". The second document is not filed because its class already
// has that UID, while the file is kept because it belongs to another class.
TEST_F(VekSessionTest, RegistryFilesByKindThenUIDAndKeepsTheFirst) {
  auto* first = own(new VekDocument("D"));
  auto* second = own(new VekDocument("D"));
  auto* file = own(new VekFile("D"));
  session->addDocument(first);
  session->addDocument(second);
  session->addFile(file);
  EXPECT_EQ(first, session->getDocument("D"));
  EXPECT_EQ(1, session->getDocumentCount());
  EXPECT_EQ(file, session->getFile("D"));
  EXPECT_EQ(nullptr, session->getItem("D"));
  EXPECT_EQ(0, session->getItemCount());
  // A class with nothing registered has no map at all: the result is null, not an empty map, so
  // callers must test it before use.
  EXPECT_EQ(nullptr, session->getItems());
  EXPECT_EQ(first, session->getComponent("VekDOCUMENT_CLASSNAME", "D"));
  // Without a class name both the document and the file match, and the test leaves open which one
  // is returned.
  VekComponent* any = session->getComponent(CATUnicodeString("D"));
  EXPECT_TRUE(any == first || any == file);
  EXPECT_EQ(nullptr, session->getComponent(CATUnicodeString("none")));
  EXPECT_EQ(1, session->getDocuments()->size());

  // The UID at registration is the key for good.
  auto* unnamed = own(new VekDocument());
  session->addDocument(unnamed);
  unnamed->set_UID("late");
  EXPECT_EQ(unnamed, session->getDocument(""));
  EXPECT_EQ(nullptr, session->getDocument("late"));

  // The caller owns this vector and deletes it. It holds two documents, the first "D" and the
  // unnamed one; the second "D" was never filed.
  TYPVectorPVekDocument* all = session->getAllVekDocuments();
  EXPECT_EQ(2, all->size());
  delete all;
}

TEST_F(VekSessionTest, QueriesByPropertyAndMaj) {
  // With no item registered the query returns null. Once items exist but none qualifies, it
  // returns an empty vector that the caller still has to delete.
  EXPECT_EQ(nullptr, session->getItemsWithMajExisting());
  EXPECT_EQ(nullptr, session->getDocumentByOldName("old"));
  auto* a = own(new VekItem("A"));
  auto* b = own(new VekItem("B"));
  session->addItem(a);
  session->addItem(b);
  TYPVectorPVekItem* none = session->getItemsWithMajExisting();
  ASSERT_NE(nullptr, none);
  EXPECT_EQ(0, none->size());
  delete none;
  // The value of the property decides, not its mere presence: B with 2 is reported, A with 1 is
  // not.
  b->addIntegerProperty(_CteVekPROP_MAJ, 2);
  a->addIntegerProperty(_CteVekPROP_MAJ, 1);
  TYPVectorPVekItem* maj = session->getItemsWithMajExisting();
  EXPECT_EQ((std::vector<std::string>{"B"}), uids(maj));
  delete maj;

  auto* document = own(new VekDocument("D"));
  document->addStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME, "old.CATPart");
  document->addStringProperty("Part_Number", "PN-1");
  session->addDocument(document);
  EXPECT_EQ(document, session->getDocumentByOldName("old.CATPart"));
  // The old file name is compared with regard to case.
  EXPECT_EQ(nullptr, session->getDocumentByOldName("OLD.CATPart"));
  EXPECT_EQ(document, session->getDocumentByStringProperty("Part_Number", "PN-1"));
  EXPECT_EQ(nullptr, session->getDocumentByStringProperty("Part_Number", "PN-2"));
}

// The index by path follows the model: documents registered before and after
// its first use, a path written again or taken away, a document destroyed or
// removed from the registry, and the class asked for.
TEST_F(VekSessionTest, DocumentsByFullPathFollowRegistrationsAndPathChanges) {
  const CATUnicodeString any;
  // Declared before the session so that it is still alive when the session's destructor increments
  // it.
  int destroyed = 0;
  // A derived session is used because removeComponent() is made public there. It stays on the
  // stack and is not installed as the shared instance.
  CATIASideSession side(&destroyed);
  auto* early = own(new VekDocument("E"));
  early->addStringProperty("fullPathName", "C:\\cad\\Early.CATPart");
  side.addDocument(early);
  // This first lookup comes after one registration and before the others, so the later steps test
  // an index that is already in use.
  EXPECT_EQ(early, side.getDocumentByFullPath("C:\\cad\\Early.CATPart", any));
  EXPECT_EQ(nullptr, side.getDocumentByFullPath("C:\\cad\\early.catpart", any));

  // Registered before its path is written, and after the index was built.
  auto* late = own(new VekDocument("L"));
  side.addDocument(late);
  EXPECT_EQ(nullptr, side.getDocumentByFullPath("C:\\cad\\Late.CATPart", any));
  late->addStringProperty("fullPathName", "C:\\cad\\Late.CATPart");
  EXPECT_EQ(late, side.getDocumentByFullPath("C:\\cad\\Late.CATPart", any));

  // A new path replaces the old; a property of another type takes it away.
  early->addStringProperty("fullPathName", "C:\\cad\\Renamed.CATPart");
  EXPECT_EQ(nullptr, side.getDocumentByFullPath("C:\\cad\\Early.CATPart", any));
  EXPECT_EQ(early, side.getDocumentByFullPath("C:\\cad\\Renamed.CATPart", any));
  // An integer written under the same name replaces the string, so the document no longer has a
  // path to be found by. Writing the string again brings it back for the checks below.
  early->addIntegerProperty("fullPathName", 1);
  EXPECT_EQ(nullptr, side.getDocumentByFullPath("C:\\cad\\Renamed.CATPart", any));
  early->addStringProperty("fullPathName", "C:\\cad\\Renamed.CATPart");

  // Only registered documents, and only of the class asked for.
  auto* loose = own(new VekDocument("X"));
  loose->addStringProperty("fullPathName", "C:\\cad\\Loose.CATPart");
  EXPECT_EQ(nullptr, side.getDocumentByFullPath("C:\\cad\\Loose.CATPart", any));
  EXPECT_EQ(early, side.getDocumentByFullPath("C:\\cad\\Renamed.CATPart", _CteVekDOCUMENT_CLASSNAME));
  EXPECT_EQ(nullptr, side.getDocumentByFullPath("C:\\cad\\Renamed.CATPart", _CteVekFILE_CLASSNAME));

  // A document leaves with its removal or its destruction.
  side.removeComponent(_CteVekDOCUMENT_CLASSNAME, "L");
  EXPECT_EQ(nullptr, side.getDocumentByFullPath("C:\\cad\\Late.CATPart", any));
  // Not passed to own(), because the test deletes this document itself after removing it from the
  // registry.
  auto* gone = new VekDocument("G");
  gone->addStringProperty("fullPathName", "C:\\cad\\Gone.CATPart");
  side.addDocument(gone);
  EXPECT_EQ(gone, side.getDocumentByFullPath("C:\\cad\\Gone.CATPart", any));
  side.removeComponent(_CteVekDOCUMENT_CLASSNAME, "G");
  delete gone;
  // The allocator may reuse the address just freed for this document, so an index entry left over
  // from "G" could otherwise point at it.
  auto* again = own(new VekDocument("A"));
  side.addDocument(again);
  EXPECT_EQ(nullptr, side.getDocumentByFullPath("C:\\cad\\Gone.CATPart", any));
  EXPECT_EQ(early, side.getDocumentByFullPath("C:\\cad\\Renamed.CATPart", any));
}

TEST_F(VekSessionTest, WorkSpacesAreCreatedOnceAndOrderedByIndex) {
  // The UID is made of the three string arguments joined by "+++". The document type is not part
  // of it, so the next call, with another type and the same strings, returns the same work space.
  VekWorkSpace* created = session->createWorkSpace(DOCUMENT_TYPE_CATPART, "a.CATPart", "a.CATPart", "ITEM-1");
  EXPECT_EQ(CATUnicodeString("a.CATPart+++a.CATPart+++ITEM-1"), created->get_UID());
  EXPECT_EQ(created, session->createWorkSpace(DOCUMENT_TYPE_CATPRODUCT, "a.CATPart", "a.CATPart", "ITEM-1"));
  EXPECT_EQ(created, session->getWorkSpace("a.CATPart+++a.CATPart+++ITEM-1"));
  // The highest index in this test, which puts the created work space last in the ordered list.
  created->addIntegerProperty(_CteVekPROP_WORKSPACE_INDEX, 5);

  EXPECT_EQ(nullptr, session->getCurrentWorkSpace());
  workSpace("two", 2);
  workSpace("zero", 0);
  VekWorkSpace* current = workSpace("current", 1, true);
  workSpace("one", 1);
  workSpace("also-two", 2);
  EXPECT_EQ(current, session->getCurrentWorkSpace());
  // The created work space plus the five added above.
  EXPECT_EQ(6, session->getWorkSpaceCount());

  TYPVectorPVekWorkSpace* ordered = nullptr;
  // The vector is handed back through the reference parameter and is the caller's to delete. The
  // current work space is left out, and work spaces of equal index yield one entry: the five
  // passive ones have indexes 5, 2, 0, 1 and 2, which gives four entries in the order 0, 1, 2, 5.
  EXPECT_EQ(0, session->getOrderedPassiveWorkSpaces(ordered));
  std::vector<std::string> order = uids(ordered);
  delete ordered;
  ASSERT_EQ(4u, order.size());
  EXPECT_EQ("zero", order[0]);
  EXPECT_EQ("one", order[1]);
  EXPECT_TRUE(order[2] == "two" || order[2] == "also-two");  // one of the two of index 2
  EXPECT_EQ("a.CATPart+++a.CATPart+++ITEM-1", order[3]);

  // The unordered query keeps both work spaces of index 2, hence five here against four above.
  TYPVectorPVekWorkSpace* passive = session->getPassiveWorkSpaces();
  EXPECT_EQ(5, passive->size());
  delete passive;
}

// The catalog links to a drawing and a design table, the drawing to two parts and another design
// table. The hidden part and the design table without the visibility property must be missing from
// the result.
TEST_F(VekSessionTest, OrderedLinkedComponentsWalkCatalogDrawingPart) {
  VekWorkSpace* catalog = documentWorkSpace("c.catalog", DOCUMENT_TYPE_CATALOG);
  VekWorkSpace* drawing = documentWorkSpace("d.CATDrawing", DOCUMENT_TYPE_CATDRAWING);
  VekWorkSpace* part = documentWorkSpace("p.CATPart", DOCUMENT_TYPE_CATPART);
  VekWorkSpace* hidden = documentWorkSpace("h.CATPart", DOCUMENT_TYPE_CATPART);
  // Overrides the visible flag that documentWorkSpace() has set.
  hidden->addBooleanProperty(_CteVekPROP_IS_VISIBLE, 0);
  // The design tables have no work space of their own, so for them the visibility property on the
  // document decides.
  auto* tableItem = own(new VekItem("I-t"));
  VekDocument* table = tableItem->createDocument(_CteLINKNAME_CHILD, DOCUMENT_TYPE_DESIGNTABLE, "t.xls");
  auto* shownItem = own(new VekItem("I-s"));
  VekDocument* shown = shownItem->createDocument(_CteLINKNAME_CHILD, DOCUMENT_TYPE_DESIGNTABLE, "s.xls");
  shown->addBooleanProperty(_CteVekPROP_IS_DESIGN_TABLE_VISIBLE, 1);

  catalog->getLinkedDocument()->addGRMItemLink("CATIA_comp_catalog_link_type", itemOf(drawing));
  catalog->getLinkedDocument()->addGRMItemLink("CATIA_comp_catalog_link_type", tableItem);
  drawing->getLinkedDocument()->addGRMItemLink("COR_CATIAV5_DWGLINK", itemOf(part));
  drawing->getLinkedDocument()->addGRMItemLink("COR_CATIAV5_DWGLINK", itemOf(hidden));
  drawing->getLinkedDocument()->addGRMItemLink("COR_CATIAV5_DWGLINK", shownItem);

  auto* callers = own(new VekDocument("caller"));
  TYPVectorPVekComponent components;
  TYPVectorPVekDocument documents;
  // Fills two vectors of equal length. The caller's document stands beside the catalog and the
  // catalog's document beside the drawing, while the entries beside the part and the design table,
  // both reached through the drawing, are null.
  EXPECT_EQ(0, session->getOrderedLinkedComponents(catalog, callers, components, documents));
  EXPECT_EQ((std::vector<std::string>{"c.catalog", "d.CATDrawing", "p.CATPart", "s.xls"}), uids(&components));
  ASSERT_EQ(4, documents.size());
  EXPECT_EQ(callers, documents[0]);
  EXPECT_EQ(catalog->getLinkedDocument(), documents[1]);
  EXPECT_EQ(nullptr, documents[2]);
  EXPECT_EQ(nullptr, documents[3]);
  (void)table;

  TYPVectorPVekComponent none;
  TYPVectorPVekDocument noDocuments;
  // A null starting point is an error, whereas a hidden one succeeds and adds nothing.
  EXPECT_EQ(E_FAIL, session->getOrderedLinkedComponents(nullptr, callers, none, noDocuments));
  EXPECT_EQ(0, session->getOrderedLinkedComponents(hidden, callers, none, noDocuments));
  EXPECT_EQ(0, none.size());
  EXPECT_EQ(nullptr, session->getLinkedComponents(part, "COR_CATIAV5_DWGLINK"));
}

TEST_F(VekSessionTest, SessionPropertiesAndGeometryFlags) {
  // Starts at 1 so that the 0 checked below proves the call wrote to it.
  unsigned char flag = 1;
  EXPECT_EQ(0, session->getCalculGeometricStatus(flag));
  EXPECT_EQ(0, flag);
  session->setCalculGeometricStatus(1);
  session->getCalculGeometricStatus(flag);
  EXPECT_EQ(1, flag);
  EXPECT_EQ(nullptr, session->getGeoDescDocuments());
  session->setGeoDescDocuments("a.CATPart");
  // A second call adds to the list instead of replacing it, as the count of 2 shows.
  session->setGeoDescDocuments("b.CATPart");
  ASSERT_NE(nullptr, session->getGeoDescDocuments());
  EXPECT_EQ(2, session->getGeoDescDocuments()->size());
  EXPECT_EQ(0u, VekSession::hashCode(nullptr));
  EXPECT_EQ(0u, VekSession::hashCode(""));
  // Each step multiplies the hash so far by 31 and adds the next byte: 'a' is 97 and 'b' is 98, so
  // 97 * 31 + 98 = 3105.
  EXPECT_EQ(static_cast<uint32_t>('a') * 31u + static_cast<uint32_t>('b'), VekSession::hashCode("ab"));
  // Byte 0xE9 is 233 unsigned but 233 - 256 = -23 signed, which wraps to 4294967273 in 32 bits.
  // Reading the bytes as unsigned would change the hash of non-ASCII strings.
  EXPECT_EQ(static_cast<uint32_t>(-23), VekSession::hashCode("\xE9"));  // bytes are signed

  session->release();
  EXPECT_EQ(0, session->getPropertiesCount());
}

TEST_F(VekSessionTest, DumpsInBothStyles) {
  auto* document = own(new VekDocument("D", DOCUMENT_TYPE_CATPART));
  session->addDocument(document);
  session->addBooleanProperty("opt", 1);
  // The three letters of "opt" and the 37 spaces make a name column of 40 characters.
  EXPECT_EQ(
      "VekSESSION_CLASSNAME\n"
      "\topt" +
          std::string(37, ' ') +
          "\t|\tTRUE\n"
          "\t---- SESSION / VekDOCUMENT_CLASSNAME ---> D\n",
      utf8(session->print(0)));
  // The XML is checked in fragments that stop before the value of each Id, so the test does not
  // depend on those values.
  std::string xml = utf8(session->print(1));
  EXPECT_EQ(
      0u,
      xml.find(
          "\t\t<Class Id=\"VekSESSION_CLASSNAME\" Name=\"VekSESSION_CLASSNAME\">\n\t\t\t<ModelChildren>\n"));
  EXPECT_NE(std::string::npos,
            xml.find("\" InitialValue=\"TRUE\" Name=\"opt\"/>\n\t\t\t</ModelChildren>\n\t\t</Class>\n"));
  EXPECT_NE(std::string::npos, xml.find("\t\t<Usage From=\"VekSESSION_CLASSNAME\" Id=\""));
  // The target is the class name followed directly by the UID, here "VekDOCUMENT_CLASSNAME" and
  // "D".
  EXPECT_NE(std::string::npos,
            xml.find("\" Name=\"SESSION / VekDOCUMENT_CLASSNAME\" To=\"VekDOCUMENT_CLASSNAMED\" />\n"));
  EXPECT_EQ("unknown styleunknown style", utf8(session->print(2)));
  // With no properties and no components, only the line with the class name remains.
  VekSession empty;
  EXPECT_EQ("VekSESSION_CLASSNAME\n", utf8(empty.print(0)));
}

TEST_F(VekSessionTest, InstanceIsReplacedByTheCATIASideAndRemoved) {
  // getInstance() creates the session on demand and then keeps returning it until removeInstance()
  // resets the static pointer. After that, pointers obtained earlier must not be used.
  VekSession* plain = VekSession::getInstance();
  EXPECT_EQ(plain, VekSession::getInstance());
  EXPECT_EQ(plain, VekSession::_p_session_singleton);
  VekSession::removeInstance();
  EXPECT_EQ(nullptr, VekSession::_p_session_singleton);
  VekSession* fresh = VekSession::getInstance();
  EXPECT_EQ(0, fresh->getDocumentCount());
  EXPECT_EQ(CATUnicodeString("VekSESSION_CLASSNAME"), fresh->get_ClassName());
  VekSession::removeInstance();
  VekSession::removeInstance();  // nothing installed: nothing happens

  int destroyed = 0;
  auto* catia = new CATIASideSession(&destroyed);
  CATIASideSession::install(catia);
  EXPECT_EQ(catia, VekSession::getInstance());
  auto* document = own(new VekDocument("D"));
  catia->addDocument(document);
  EXPECT_EQ(document, VekSession::getInstance()->getDocument("D"));
  VekSession::removeInstance();  // destroyed as its own class
  EXPECT_EQ(1, destroyed);
  EXPECT_EQ(nullptr, VekSession::_p_session_singleton);

  // The owner destroying its session uninstalls it.
  auto* owned = new CATIASideSession(&destroyed);
  CATIASideSession::installWithoutDestroyer(owned);
  // Deleting the session must also clear the static pointer, or the next getInstance() would
  // return a destroyed object.
  delete owned;
  EXPECT_EQ(2, destroyed);
  EXPECT_EQ(nullptr, VekSession::_p_session_singleton);
  // The instances used so far are gone, so the fixture's member is set to a live one again.
  session = VekSession::getInstance();
}

// Lookups remember the class maps they found: a dropped class map must be
// forgotten with it, and a new one found.
TEST_F(VekSessionTest, ClassMapsDroppedAndFiledAgain) {
  int destroyed = 0;
  CATIASideSession side(&destroyed);
  auto* first = own(new VekDocument("D1"));
  auto* second = own(new VekDocument("D2"));
  auto* file = own(new VekFile());
  file->set_UID("F");
  side.addDocument(first);
  side.addFile(file);
  // These lookups come before the removal on purpose: only a class map that has already been found
  // can be remembered wrongly.
  ASSERT_EQ(first, side.getDocument("D1"));
  ASSERT_EQ(file, side.getFile("F"));
  // Drops the map of one class only; the file lookup below must go on working.
  side.removeComponents(_CteVekDOCUMENT_CLASSNAME);
  EXPECT_EQ(nullptr, side.getDocument("D1"));
  EXPECT_EQ(nullptr, side.getDocuments());
  EXPECT_EQ(file, side.getFile("F"));
  // Registering after the drop makes a new map for the class. The count of 1 below shows that D1
  // did not return with it.
  side.addDocument(second);
  EXPECT_EQ(second, side.getDocument("D2"));
  EXPECT_EQ(1, side.getDocumentCount());
  side.removeAllComponents();
  EXPECT_EQ(nullptr, side.getFile("F"));
  // The same object can be registered again, since dropping the maps did not delete it.
  side.addDocument(first);
  EXPECT_EQ(first, side.getDocument("D1"));
  // Releasing the session empties the registry too, and the session stays usable: the file is
  // registered again afterwards.
  side.release();
  EXPECT_EQ(nullptr, side.getDocument("D1"));
  side.addFile(file);
  EXPECT_EQ(file, side.getFile("F"));
}

// The lookup by path answers what a walk of the registry in its order would,
// whenever a path is written (before or after registration, many at once), a
// document released, or the registry let go of the documents.
TEST_F(VekSessionTest, DocumentByFullPathAnswersAsAWalkOfTheRegistry) {
  int destroyed = 0;
  CATIASideSession side(&destroyed);
  const CATUnicodeString kPath("fullPathName");
  // The registered documents of that path and class, in the registry's order.
  auto walk = [&](const CATUnicodeString& path, const CATUnicodeString& className) {
    std::vector<VekDocument*> found;
    TYPMapCATUnicodeStringPVoid* documents = side.getDocuments();
    // getDocuments() is null when no document is registered. The iterator is then
    // default-constructed, and the loop condition tests the map first so that end() is not called
    // on it.
    for (TYPMapCATUnicodeStringPVoidIterator it = documents ? documents->beginIterator()
                                                            : TYPMapCATUnicodeStringPVoidIterator();
         documents && !it.end(); it.next()) {
      auto* document = static_cast<VekDocument*>(it.getObject());
      if (document->getStringProperty(kPath) == path && document->instanceOf(className))
        found.push_back(document);
    }
    return found;
  };
  // One of a path: that one; several (one file registered twice): one of them.
  auto expectAsWalk = [&](const char* step) {
    for (const char* path : {"C:\\p1.CATPart", "C:\\p2.CATPart", "C:\\p3.CATPart", ""})
      for (const CATUnicodeString& className : {_CteVekDOCUMENT_CLASSNAME, CATUnicodeString("other")}) {
        const std::vector<VekDocument*> found = walk(path, className);
        VekDocument* answer = side.getDocumentByFullPath(path, className);
        if (found.size() <= 1)
          EXPECT_EQ(found.empty() ? nullptr : found[0], answer)
              << step << ": " << path << " " << className.CastToCharPtr();
        else
          EXPECT_NE(found.end(), std::find(found.begin(), found.end(), answer))
              << step << ": " << path << " " << className.CastToCharPtr();
      }
  };
  // Makes a document without registering it, so that each step chooses whether the path is written
  // before or after registration. A null path writes no property.
  auto document = [&](const char* uid, const char* path) {
    auto* made = own(new VekDocument(uid));
    if (path) made->addStringProperty(kPath, path);
    return made;
  };

  expectAsWalk("no documents");
  VekDocument* a = document("A", "C:\\p1.CATPart");
  VekDocument* b = document("B", "C:\\p2.CATPart");
  side.addDocument(a);
  side.addDocument(b);
  EXPECT_EQ(a, side.getDocumentByFullPath("C:\\p1.CATPart", _CteVekDOCUMENT_CLASSNAME));
  expectAsWalk("registered");
  a->addStringProperty(kPath, "C:\\p3.CATPart");
  expectAsWalk("a registered path written");
  // Together with b, 21 registered documents now share the path p2.
  for (int i = 0; i < 20; ++i) {
    VekDocument* same = document(("S" + std::to_string(i)).c_str(), nullptr);
    same->addStringProperty(kPath, "C:\\p2.CATPart");
    side.addDocument(same);
  }
  expectAsWalk("several of one path, in the registry's order");
  VekDocument* late = document("L", nullptr);
  side.addDocument(late);
  expectAsWalk("one without a path");
  late->addStringProperty(kPath, "C:\\p1.CATPart");
  expectAsWalk("its path written after registration");
  // These hundred documents are never registered, so their path p1 must not lead to any of them.
  // The next line also takes the path away from the only registered document that had it, which
  // leaves p1 without a match.
  for (int i = 0; i < 100; ++i) document(("U" + std::to_string(i)).c_str(), "C:\\p1.CATPart");
  late->addIntegerProperty(kPath, 1);
  expectAsWalk("more writes than the index follows one by one");
  // Whatever path the release leaves on the document, the walk reads it afresh and the lookup has
  // to agree.
  a->release();
  expectAsWalk("a released");
  side.removeComponents(_CteVekDOCUMENT_CLASSNAME);
  expectAsWalk("the documents let go");
  // b still carries p2, and it is now the only match where there were 21 before.
  side.addDocument(b);
  expectAsWalk("one registered again");
}

// A model held by a static object made before the first session: the process
// destroys it after the statics the sessions made for themselves.
struct StaticModel {
  std::vector<VekDocument*> documents;
  void build() {
    // Asked for here and not in a constructor, so the model is fully constructed before the
    // session is made. Statics are destroyed in reverse order of construction, so those the
    // session code creates from here on go before the model does.
    VekSession* session = VekSession::getInstance();
    for (int i = 0; i < 3; ++i) {
      auto* document = new VekDocument(("D" + std::to_string(i)).c_str());
      document->addStringProperty("fullPathName", ("C:\\cad\\D" + std::to_string(i) + ".CATPart").c_str());
      session->addDocument(document);
      documents.push_back(document);
    }
    // The result is not needed; the call puts the path index to use, so that the teardown also
    // covers it.
    session->getDocumentByFullPath("C:\\cad\\D0.CATPart", CATUnicodeString());
  }
  // Deletes the documents while they are still registered, then removes the session. Both steps
  // run during process exit, when statics created later than the model are already destroyed.
  ~StaticModel() {
    for (VekDocument* document : documents) delete document;
    VekSession::removeInstance();
  }
};

// The model's teardown does not hang on the order in which the process
// destroys its statics: a process that ends with a model alive ends cleanly.
TEST(VekSessionTeardownTest, AProcessEndingWithAModelAliveEndsCleanly) {
  // In this style the child process runs the test binary from the start instead of continuing from
  // a fork, so it does not inherit the statics that earlier tests have set up.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // std::exit() runs the destructors of static objects, which a local model would not need. A
  // crash in the model's destructor would end the child by a signal or with another code, and the
  // check for exit code 0 would fail.
  EXPECT_EXIT(
      {
        static StaticModel model;
        model.build();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
