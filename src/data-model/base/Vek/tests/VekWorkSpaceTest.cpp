/*
 * Checks what a work space answers about a small model built in memory: its occurrences,
 * documents, items, configuration and text dump, and separately the static name and attribute
 * helpers. The fixture puts one work space into a session, and its helpers hang occurrences, items
 * and documents under it. The tests then query that tree and mostly compare UIDs. Vectors and maps
 * that a query builds for its caller are deleted by the test, while objects passed to own() are
 * never deleted here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATListOfCATUnicodeString.h"
#include "EnumLinkType.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPVekAbsoluteOccurrence.h"
#include "TYPVectorPVekDocument.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekModelFixture.h"
#include "VekUtilities.h"
#include "VekWorkSpace.h"

namespace {

// A null vector gives an empty list, so a comparison through this helper can't tell null from
// empty. Tests that care check the pointer or the size themselves.
template <class Vector>
std::vector<std::string> uids(Vector* vector) {
  std::vector<std::string> out;
  for (int i = 0; vector && i < vector->size(); ++i) out.push_back((*vector)[i]->get_UID().ConvertToUTF8());
  return out;
}

class VekWorkSpaceTest : public VekModelTest {
 protected:
  // The base set-up runs first because the lines after it already use the session.
  void SetUp() override {
    VekModelTest::SetUp();
    ws = own(new TestWorkSpace("root.CATProduct"));
    session->addWorkSpace(ws);
  }

  // An occurrence directly under the work space (or under a parent occurrence).
  VekAbsoluteOccurrence* occurrence(const char* name, int index, VekAbsoluteOccurrence* parent = nullptr) {
    // The cast gives both branches of the conditional a common pointer type. An occurrence pointer
    // and a work space pointer don't convert to each other.
    auto* o = own(new VekAbsoluteOccurrence("", name, parent ? static_cast<VekComponent*>(parent) : ws));
    // A negative index leaves the property out altogether, which is how a test gets an occurrence
    // without a position.
    if (index >= 0) o->addIntegerProperty(_CteVekPROP_INDICE_OF_ABSOLUTE, index);
    // Only a top-level occurrence is linked back to the work space, but nested ones are registered
    // with it too. The work space can therefore list four linked occurrences while its first level
    // has three.
    if (!parent) o->linkWorkSpace(ws);
    ws->linkAbsoluteOccurrence(o);
    return o;
  }

  // Gives the occurrence an item whose default document is that file.
  VekDocument* instantiate(VekAbsoluteOccurrence* o, const char* file) {
    // The temporary string lives until the end of the full expression, so the pointer from c_str()
    // stays valid while the item is constructed.
    auto* item = own(new VekItem(std::string("I-").append(file).c_str()));
    o->linkItem(item);
    return item->createDocument(_CteLINKNAME_CHILD, DOCUMENT_TYPE_CATPART, file);
  }

  TestWorkSpace* ws = nullptr;
};

}  // namespace

TEST_F(VekWorkSpaceTest, TheCurrentWorkSpaceIsFoundBySession) {
  // No call is made on the session between the two lookups: setting the flag on the work space is
  // enough for the session to find it.
  EXPECT_EQ(0, ws->isCurrentWorkspace());
  EXPECT_EQ(nullptr, session->getCurrentWorkSpace());
  ws->setCurrentWorkspace(1);
  EXPECT_EQ(ws, session->getCurrentWorkSpace());
}

TEST_F(VekWorkSpaceTest, FirstLevelIsOrderedByIndiceOfAbsolute) {
  // With no occurrence linked the result is null, not an empty vector, so callers have to check
  // it.
  EXPECT_EQ(nullptr, ws->getFirstLevelAbsoluteOccurrences());
  VekAbsoluteOccurrence* o1 = occurrence("O1", 2);
  occurrence("O2", 0);
  occurrence("O3", 1);
  occurrence("O4", 0, o1);
  TYPVectorPVekAbsoluteOccurrence* firstLevel = ws->getFirstLevelAbsoluteOccurrences();
  // The indices 2, 0 and 1 put O1 last. O4 also has index 0 but sits under O1, so it doesn't
  // appear.
  EXPECT_EQ((std::vector<std::string>{"O2", "O3", "O1"}), uids(firstLevel));
  delete firstLevel;
  EXPECT_EQ(4, ws->getLinkedAbsoluteOccurrences()->size());

  // Without an index, still once each.
  occurrence("N1", -1);
  occurrence("N2", -1);
  firstLevel = ws->getFirstLevelAbsoluteOccurrences();
  std::vector<std::string> order = uids(firstLevel);
  delete firstLevel;
  ASSERT_EQ(5u, order.size());
  // Occurrences without an index come before the indexed ones. Their order among themselves is
  // left open, so the two names are sorted before the comparison.
  std::vector<std::string> unindexed(order.begin(), order.begin() + 2);
  std::sort(unindexed.begin(), unindexed.end());
  EXPECT_EQ((std::vector<std::string>{"N1", "N2"}), unindexed);
  EXPECT_EQ((std::vector<std::string>{"O2", "O3", "O1"}),
            std::vector<std::string>(order.begin() + 2, order.end()));
}

TEST_F(VekWorkSpaceTest, OccurrencesAreFoundByUIDNotByKey) {
  VekAbsoluteOccurrence* plain = occurrence("X", 0);
  auto* component = own(new VekAbsoluteOccurrence("", "X", ws));
  component->addStringProperty(_CteVekPROP_PARENT_COMP, "Part1");
  ws->linkAbsoluteOccurrence(component);
  EXPECT_EQ(2, ws->getLinkedAbsoluteOccurrences()->size());
  VekAbsoluteOccurrence* found = ws->getAbsoluteOccurrence("X");
  // Two linked occurrences share the UID, and either one is an acceptable answer.
  EXPECT_TRUE(found == plain || found == component);
  EXPECT_EQ(nullptr, ws->getAbsoluteOccurrence("XPart1"));
  EXPECT_EQ(nullptr, ws->getAbsoluteOccurrence("none"));

  // A UID changed after linking is found under its new value.
  plain->set_UID("Renamed");
  EXPECT_EQ(plain, ws->getAbsoluteOccurrence("Renamed"));
  EXPECT_EQ(component, ws->getAbsoluteOccurrence("X"));
  // Linked after earlier lookups have run, so anything the lookup remembers has to take in later
  // additions.
  VekAbsoluteOccurrence* later = occurrence("Later", 1);
  EXPECT_EQ(later, ws->getAbsoluteOccurrence("Later"));
  // Releasing drops the links but not the occurrence, which is linked again below and found once
  // more.
  ws->release();
  EXPECT_EQ(nullptr, ws->getAbsoluteOccurrence("Later"));
  ws->linkAbsoluteOccurrence(later);
  EXPECT_EQ(later, ws->getAbsoluteOccurrence("Later"));
}

TEST_F(VekWorkSpaceTest, DocumentItemFileAndConfiguration) {
  EXPECT_EQ(nullptr, ws->getLinkedDocument());
  EXPECT_EQ(nullptr, ws->getFile());
  EXPECT_EQ(nullptr, ws->getItem());
  auto* item = own(new VekItem("I"));
  ws->linkItem(item);
  VekDocument* document =
      item->createDocument(_CteLINKNAME_CHILD, DOCUMENT_TYPE_CATPRODUCT, "root.CATProduct");
  ws->linkDocument(document);
  document->createFile("catpart", "wrong.CATPart");
  EXPECT_EQ(nullptr, ws->getFile());  // not under the product's reference name
  VekFile* file = document->createFile("catproduct", "root.CATProduct");
  EXPECT_EQ(document, ws->getLinkedDocument());
  EXPECT_EQ(item, ws->getItem());
  EXPECT_EQ(file, ws->getFile());

  EXPECT_EQ(CATUnicodeString("unknown"), ws->getDocFileLinkType());
  // The link type follows this property and not the linked document, which is a CATProduct.
  ws->addIntegerProperty(_CteVekPROP_DOCFILE_LINK, DOCUMENT_TYPE_CATDRAWING);
  EXPECT_EQ(CATUnicodeString("catdrawing"), ws->getDocFileLinkType());
  ws->addStringProperty(_CteVekPROP_ITEMDOC_LINK, "LINKNAME_CHILD");
  EXPECT_EQ(CATUnicodeString("LINKNAME_CHILD"), ws->getItemDocLinkType());

  // A non-null dummy address shows that the call itself resets the pointer to null when there is
  // no configuration. It must not be dereferenced before that.
  TYPVectorCATUnicodeString* configuration = reinterpret_cast<TYPVectorCATUnicodeString*>(1);
  EXPECT_EQ(0, ws->getConfiguration(configuration));
  EXPECT_EQ(nullptr, configuration);
  CATListValCATUnicodeString ab, c;
  ab.Append("A");
  ab.Append("B");
  c.Append("C");
  ws->setConfiguration(ab);
  // A second call appends instead of replacing: two values plus one make three, with C at index 2.
  ws->setConfiguration(c);
  ws->getConfiguration(configuration);
  ASSERT_NE(nullptr, configuration);
  ASSERT_EQ(3, configuration->size());
  EXPECT_EQ(CATUnicodeString("A"), (*configuration)[0]);
  EXPECT_EQ(CATUnicodeString("C"), (*configuration)[2]);
}

TEST_F(VekWorkSpaceTest, WorkSpaceDocumentsPreferResolvedOnesAndAddDesignTables) {
  auto* rootItem = own(new VekItem("I-root"));
  VekDocument* root =
      rootItem->createDocument(_CteLINKNAME_CHILD, DOCUMENT_TYPE_CATPRODUCT, "root.CATProduct");
  ws->linkDocument(root);
  VekAbsoluteOccurrence* o1 = occurrence("O1", 0);
  VekAbsoluteOccurrence* o2 = occurrence("O2", 1);
  occurrence("O3", 2);  // no item: passed over
  VekDocument* part = instantiate(o1, "part.CATPart");
  // A broken document of the same UID, met first or second.
  auto* brokenItem = own(new VekItem("I-broken"));
  auto* broken = own(new VekDocument("part.CATPart", DOCUMENT_TYPE_CATPART));
  broken->addBooleanProperty(_CteVekPROP_IS_BROKEN_ICON, 1);
  brokenItem->linkDocument(_CteLINKNAME_CHILD, broken);
  o2->linkItem(brokenItem);
  VekDocument* table = own(new VekDocument("t.xls", DOCUMENT_TYPE_DESIGNTABLE));
  part->addGRMDocumentLink("catdesigntable", table);
  VekDocument* rootTable = own(new VekDocument("r.xls", DOCUMENT_TYPE_DESIGNTABLE));
  root->addGRMDocumentLink("catdesigntable", rootTable);

  TYPMapCATUnicodeStringPVoid* documents = ws->getWorkspaceDocuments();
  std::vector<std::string> found = keys(documents);
  std::sort(found.begin(), found.end());
  // Five documents give four keys, because the broken one shares its UID with the part. Each
  // design table comes in through the document that links it.
  EXPECT_EQ((std::vector<std::string>{"part.CATPart", "r.xls", "root.CATProduct", "t.xls"}), found);
  EXPECT_EQ(part, documents->find("part.CATPart", ""));
  // Deleting the map leaves the documents alive; they are used again below.
  delete documents;

  // Documents pointing at forms by reference name, and at items by relation.
  part->linkDocument("catpublication", table);
  TYPVectorPVekDocument* pointing = nullptr;
  EXPECT_EQ(0, ws->getWorkSpaceDocumentsPointingFormsByLink("catpublication", pointing));
  EXPECT_EQ((std::vector<std::string>{"part.CATPart"}), uids(pointing));
  delete pointing;

  auto* linked = own(new VekItem("I-linked"));
  // Two items under one relation still list the pointing document once.
  auto* linked2 = own(new VekItem("I-linked2"));
  part->addGRMItemLink("MML", linked);
  part->addGRMItemLink("MML", linked2);
  rootTable->addGRMItemLink("other", linked);
  EXPECT_EQ(0, ws->getWorkSpacePointedItemsByLink("MML", pointing));
  EXPECT_EQ((std::vector<std::string>{"part.CATPart"}), uids(pointing));
  delete pointing;
  // An unknown relation gives an empty vector, not null, and the caller still deletes it.
  EXPECT_EQ(0, ws->getWorkSpacePointedItemsByLink("none", pointing));
  EXPECT_EQ(0, pointing->size());
  delete pointing;
}

TEST_F(VekWorkSpaceTest, TreeDumpIndentsEachLevel) {
  testing::internal::CaptureStdout();
  ws->describeComponents();
  EXPECT_EQ(" WORKSPACE\n     |    \n", testing::internal::GetCapturedStdout());
  VekAbsoluteOccurrence* a = occurrence("A", 0);
  VekAbsoluteOccurrence* b = occurrence("B", 0, a);
  occurrence("C", 0, b);
  occurrence("D", 1);
  testing::internal::CaptureStdout();
  ws->describeComponents();
  // Children follow their parent before the next sibling, so D comes after the whole branch of A.
  // Each level moves 12 columns right (5, 17, 29), and the label is the path from the first level
  // joined by "+++".
  EXPECT_EQ(
      " WORKSPACE\n"
      "     |    \n"
      "     |-----ABS [A]\n"
      "                 |-----ABS [A+++B]\n"
      "                             |-----ABS [A+++B+++C]\n"
      "     |-----ABS [D]\n",
      testing::internal::GetCapturedStdout());
}

TEST(VekUtilitiesTest, NamesExtensionsAndMappedAttributes) {
  const struct {
    int type;
    const char* name;
  } types[] = {{1, "WSP_ABS"},    {2, "WSP_DOC"},   {11, "ITM_DOC"},      {16, "REF"},
               {17, "ABS_ABS"},   {19, "GRM_LINK"}, {22, "WSP_ITEM"},     {23, "23"},
               {25, "ITM_SCENE"}, {27, "27"},       {28, "DOC_GEODATAS"}, {32, "SEQUENCE_PLY"},
               {0, "0"},          {33, "33"}};
  // Numbers without a name, such as 0, 23, 27 and 33, come back as their own digits.
  for (const auto& t : types)
    EXPECT_EQ(CATUnicodeString(t.name), VekUtilities::getLinkTypeName(t.type)) << t.type;

  const struct {
    EnumDocumentType type;
    const char* reference;
  } references[] = {{DOCUMENT_TYPE_CATPRODUCT, "catproduct"},
                    {DOCUMENT_TYPE_CATPART, "catpart"},
                    {DOCUMENT_TYPE_CATDRAWING, "catdrawing"},
                    {DOCUMENT_TYPE_CATPROCESS, "catprocess"},
                    {DOCUMENT_TYPE_CATANALYSIS, "catanalysis"},
                    {DOCUMENT_TYPE_DESIGNTABLE, "catdesigntable"},
                    {DOCUMENT_TYPE_CATALOG, "catalog"},
                    {DOCUMENT_TYPE_MODEL, "unknown"},
                    {DOCUMENT_TYPE_NONE, "unknown"}};
  for (const auto& r : references)
    EXPECT_EQ(CATUnicodeString(r.reference), VekUtilities::getDocFilRefNameFromDocumentType(r.type))
        << r.type;

  // The text after the last dot counts, with its case kept. No dot, or nothing after it, gives an
  // empty string.
  EXPECT_EQ(CATUnicodeString("CATPart"), VekUtilities::getFileExtension("a.b.CATPart"));
  EXPECT_EQ(CATUnicodeString(), VekUtilities::getFileExtension("name."));
  EXPECT_EQ(CATUnicodeString(), VekUtilities::getFileExtension("name"));

  VekDocument document("D");
  EXPECT_EQ(CATUnicodeString(), VekUtilities::getPropertyValueMappingAttributes(&document, "Name"));
  document.addDynamicProperty("CATIA_Mapping_Attribut", "Name", "PartName", 0);
  // An entry with an empty value must not disturb the lookup of its neighbour.
  document.addDynamicProperty("CATIA_Mapping_Attribut", "Last", "", 0);
  EXPECT_EQ(CATUnicodeString("PartName"), VekUtilities::getPropertyValueMappingAttributes(&document, "Name"));
  EXPECT_EQ(CATUnicodeString(), VekUtilities::getPropertyValueMappingAttributes(&document, "Other"));
  EXPECT_EQ(CATUnicodeString(), VekUtilities::getPropertyValueMappingAttributes(&document, ""));
  EXPECT_EQ(CATUnicodeString(), VekUtilities::getPropertyValueMappingAttributes(nullptr, "Name"));
}
