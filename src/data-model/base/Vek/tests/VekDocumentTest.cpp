/*
 * Builds small models around a document and checks what each call files, links or returns: flags,
 * shared files, forms, publications, design tables, relation links, bodies and the composites
 * tree. Components go through own(), so the fixture destroys them once at the end, together with
 * those registered in the session and the links found on them. List-building queries hand back a
 * vector that the test deletes without touching its elements. Accessors such as
 * getLinkedPublications are read in place and not deleted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnumLinkType.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekFile.h"
#include "TYPVectorPVekForm.h"
#include "TYPVectorPVekItem.h"
#include "TYPVectorPVekLink.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekForm.h"
#include "VekGeoDatas.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekModelFixture.h"
#include "VekPliesGroup.h"
#include "VekPly.h"
#include "VekSequence.h"
#include "VekStacking.h"

namespace {

// Keeps the vector's order, so comparisons also check sequence. A null vector gives an empty list
// because the loop tests the pointer first. The vector stays the caller's to delete.
template <class Vector>
std::vector<std::string> uids(Vector* vector) {
  std::vector<std::string> out;
  for (int i = 0; vector && i < vector->size(); ++i) out.push_back((*vector)[i]->get_UID().ConvertToUTF8());
  return out;
}

using VekDocumentTest = VekModelTest;

}  // namespace

TEST_F(VekDocumentTest, TypeAndFlags) {
  auto* document = own(new VekDocument("D"));
  EXPECT_EQ(DOCUMENT_TYPE_NONE, document->getType());
  document->setType(DOCUMENT_TYPE_CATPART);
  EXPECT_EQ(DOCUMENT_TYPE_CATPART, document->getType());
  EXPECT_EQ(DOCUMENT_TYPE_NONE, own(new VekDocument())->getType());
  EXPECT_EQ(DOCUMENT_TYPE_CATALOG, own(new VekDocument("C", DOCUMENT_TYPE_CATALOG))->getType());

  // The answer comes from a string property compared with case: a missing property and "ff" both
  // give 0, and "FF" gives 1.
  EXPECT_EQ(0, document->isAForeignFile());
  document->addStringProperty(_CteVekPROP_IS_A_FOREIGN_FILE, "ff");
  EXPECT_EQ(0, document->isAForeignFile());
  document->addStringProperty(_CteVekPROP_IS_A_FOREIGN_FILE, "FF");
  EXPECT_EQ(1, document->isAForeignFile());

  // Starts at 1 so that reading 0 proves the getter wrote its argument.
  unsigned char flag = 1;
  document->getCalculGeometricStatus(flag);
  EXPECT_EQ(0, flag);
  document->setCalculGeometricStatus(1);
  document->getCalculGeometricStatus(flag);
  EXPECT_EQ(1, flag);
  // The flag still holds 1 from the previous read, so the 0 here shows that the two statuses are
  // stored separately.
  document->getComputeGeo(flag);
  EXPECT_EQ(0, flag);
  document->setComputeGeo(1);
  document->getComputeGeo(flag);
  EXPECT_EQ(1, flag);
}

TEST_F(VekDocumentTest, FilesAreSharedThroughTheSession) {
  auto* one = own(new VekDocument("one"));
  auto* two = own(new VekDocument("two"));
  // The second document asking for the same name receives the existing file. The session therefore
  // counts one file, and that file has both documents as parents under FIL_DOC.
  VekFile* file = one->createFile("catpart", "shared.v2.CATPart");
  EXPECT_EQ(file, two->createFile("catpart", "shared.v2.CATPart"));
  EXPECT_EQ(1, session->getFileCount());
  // The version is the text after the last dot: "shared.v2.CATPart" gives "CATPart", not
  // "v2.CATPart". A name without a dot, like README below, gives an empty text.
  EXPECT_EQ(CATUnicodeString("CATPart"), file->getStringProperty(_CteVekPROP_FILE_VERSION));
  // Sorted first, so the check does not depend on the map's iteration order. For the same reason
  // either owner is accepted from getLinkedDocument below.
  std::vector<std::string> owners = keys(file->getParentComponents(FIL_DOC));
  std::sort(owners.begin(), owners.end());
  EXPECT_EQ((std::vector<std::string>{"one", "two"}), owners);
  VekDocument* firstOwner = file->getLinkedDocument();
  EXPECT_TRUE(firstOwner == one || firstOwner == two);
  EXPECT_EQ(file, static_cast<VekFile*>(one->getLinkedFiles("catpart")->find("shared.v2.CATPart", "")));
  EXPECT_EQ(CATUnicodeString(), own(new VekFile("README"))->getStringProperty(_CteVekPROP_FILE_VERSION));

  // The kinds under REF, whatever their reference names.
  one->linkDocument("catia_doc", two);
  // The fixture collects documents, files, items and work spaces from the session, but not forms,
  // so a form has to be handed to own().
  VekForm* attributes = own(one->addCATIADocAttributesForm());
  TYPVectorPVekFile* files = one->getAllLinkedFiles();
  TYPVectorPVekDocument* documents = one->getAllLinkedDocuments();
  TYPVectorPVekForm* forms = one->getAllLinkedForms();
  EXPECT_EQ((std::vector<std::string>{"shared.v2.CATPart"}), uids(files));
  EXPECT_EQ((std::vector<std::string>{"two"}), uids(documents));
  EXPECT_EQ(1, forms->size());
  EXPECT_EQ(attributes, (*forms)[0]);
  delete files;
  delete documents;
  delete forms;
}

TEST_F(VekDocumentTest, FormsAndPublications) {
  auto* document = own(new VekDocument("D"));
  // Attribute forms are not looked up by name: two calls make two forms with different, non-empty
  // UIDs, and both stay linked to the document.
  VekForm* a1 = own(document->addCATIADocAttributesForm());
  VekForm* a2 = own(document->addCATIADocAttributesForm());
  EXPECT_NE(a1, a2);
  EXPECT_NE(a1->get_UID(), a2->get_UID());
  EXPECT_FALSE(a1->get_UID().IsNull());
  EXPECT_EQ(CATUnicodeString("catia_doc_attributes"), a1->getFormType());
  EXPECT_EQ(document, a1->getLinkedDocument());
  EXPECT_EQ(2, document->getLinkedCATIADocAttributesForms()->size());

  // A publication is identified by its name, so asking again for "Face.1" returns the same form
  // and the count ends at 2, not 3. The lookup is case-sensitive: "edge.2" finds nothing.
  VekForm* pub = own(document->addPublication("Face.1"));
  EXPECT_EQ(pub, document->addPublication("Face.1"));
  VekForm* other = own(document->addPublication("Edge.2"));
  EXPECT_NE(pub, other);
  EXPECT_EQ(2, document->getLinkedPublications()->size());
  EXPECT_EQ(other, document->getLinkedPublication("Edge.2"));
  EXPECT_EQ(nullptr, document->getLinkedPublication("edge.2"));
  EXPECT_EQ(CATUnicodeString("catpublication"), pub->getFormType());
  EXPECT_EQ(CATUnicodeString("Face.1"), pub->getStringProperty(_CteVekPROP_FORM_NAME));

  auto* item = own(new VekItem("I"));
  item->linkForm(pub);
  item->linkForm(a1);
  // Gathers the forms of both types, one publication and one attributes form, hence 2. Asking by
  // type below finds just the publication.
  TYPVectorPVekForm* forms = item->getAllLinkedForms();
  EXPECT_EQ(2, forms->size());
  delete forms;
  EXPECT_EQ(1, item->getLinkedForms("catpublication")->size());

  document->addGRMFormLink("rel", pub);
  TYPVectorPVekLink* links = document->getGRMFormLinks("rel");
  EXPECT_EQ(1, links->size());
  // Frees the vector but not its links. TearDown deletes those, collecting them in a set first so
  // that a link reached from several components is deleted once.
  delete links;
  EXPECT_NE(nullptr, pub->getGRMDocumentLinksWhereUsedAsSecondary("rel", document));
}

TEST_F(VekDocumentTest, DesignTablesAreNumberedInTheOrderAdded) {
  auto* document = own(new VekDocument("D"));
  // Without design tables the result is still an allocated, empty vector that must be deleted,
  // unlike getLinkedSecondaries, which returns null when there are none.
  TYPVectorPVekDocument* none = document->getLinkedDesignTables();
  EXPECT_EQ(0, none->size());
  delete none;
  std::vector<VekDocument*> tables;
  for (const char* file : {"t0.xls", "t1.xls", "t2.xls"})
    tables.push_back(own(document->addDesignTable("DT", file)));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(i, tables[i]->getIntegerProperty(_CteVekPROP_INDICE_DESIGN_TABLE));
    EXPECT_EQ(CATUnicodeString("DT"), tables[i]->getStringProperty(_CteVekPROP_DESIGN_TABLE_NAME));
    EXPECT_EQ(tables[i]->get_UID(), tables[i]->getStringProperty(_CteVekPROP_OLD_DESIGN_TABLE_NAME));
    EXPECT_EQ(DOCUMENT_TYPE_NONE, tables[i]->getType());
    // The table document is absent from the session, so own() is what gets it destroyed. Its file
    // is registered there, as the getFile check below shows.
    EXPECT_EQ(nullptr, session->getDocument(tables[i]->get_UID()));  // not registered
  }
  EXPECT_NE(nullptr, session->getFile("t1.xls"));
  EXPECT_EQ(1, tables[1]->getLinkedFiles("catdesigntable")->size());
  TYPVectorPVekDocument* listed = document->getLinkedDesignTables();
  EXPECT_EQ((std::vector<std::string>{"t0.xls", "t1.xls", "t2.xls"}), uids(listed));
  delete listed;

  // A file name already used: the new document is not filed.
  VekDocument* again = own(document->addDesignTable("DT", "t1.xls"));
  // The index is the number of tables already filed, 3 here, although this document does not join
  // them. The list keeps its three entries, and entry 1 is still the first "t1.xls" document.
  EXPECT_EQ(3, again->getIntegerProperty(_CteVekPROP_INDICE_DESIGN_TABLE));
  listed = document->getLinkedDesignTables();
  EXPECT_EQ(3, listed->size());
  EXPECT_EQ(tables[1], (*listed)[1]);
  delete listed;
}

TEST_F(VekDocumentTest, PointedItemsAndShapeRepresentations) {
  auto* document = own(new VekDocument("D"));
  auto* i1 = own(new VekItem("I1"));
  auto* i2 = own(new VekItem("I2"));
  TYPVectorPVekItem* items = nullptr;
  // With no link the call returns -1 but still allocates the vector, so the caller deletes it on
  // this path as well as on success.
  EXPECT_EQ(-1, document->getPointedItemsByLink("MML", items));
  ASSERT_NE(nullptr, items);
  EXPECT_EQ(0, items->size());
  delete items;
  // Adding the same item under the same link name returns the existing link, so I1 is listed once
  // in the result below.
  EXPECT_EQ(document->addGRMItemLink("MML", i1), document->addGRMItemLink("MML", i1));
  document->addGRMItemLink("MML", i2);
  EXPECT_EQ(0, document->getPointedItemsByLink("MML", items));
  EXPECT_EQ((std::vector<std::string>{"I1", "I2"}), uids(items));
  delete items;

  // The new document becomes the secondary of a link, and the representation name "Coarse" is read
  // from that link.
  VekDocument* alternate = own(document->addAlternateShapeRepresentation("Coarse", "d_coarse.cgr"));
  TYPVectorPVekLink* shapes = document->getLinkedAlternateShapeRepresentations();
  ASSERT_EQ(1, shapes->size());
  EXPECT_EQ(alternate, (*shapes)[0]->get_Secondary());
  EXPECT_EQ(CATUnicodeString("Coarse"), (*shapes)[0]->getStringProperty(_CteVekPROP_SHAPE_REP_NAME));
  delete shapes;
  EXPECT_EQ(nullptr, document->getLinkedSecondaries());
  auto* secondary = own(new VekDocument("S"));
  // getLinkedSecondaries finds links by this exact type name, so the text must match the one it
  // looks for.
  document->addGRMDocumentLink("CATIA_secondary_Link_type", secondary);
  TYPVectorPVekLink* secondaries = document->getLinkedSecondaries();
  EXPECT_EQ(1, secondaries->size());
  delete secondaries;
  EXPECT_NE(nullptr,
            secondary->getGRMDocumentLinksWhereUsedAsSecondary("CATIA_secondary_Link_type", document));
  // Without a primary document the query returns a vector of links, which the caller deletes.
  TYPVectorPVekLink* asSecondary =
      secondary->getGRMDocumentLinksWhereUsedAsSecondary(CATUnicodeString("CATIA_secondary_Link_type"));
  EXPECT_EQ(1, asSecondary->size());
  delete asSecondary;
}

TEST_F(VekDocumentTest, OccurrencesBodiesAndTheCompositesTree) {
  auto* document = own(new VekDocument("D"));
  auto* ws = own(new VekWorkSpace());
  // The document files the occurrence under its instance name, "Comp", not under the "id" given
  // first.
  auto* occurrence = own(new VekAbsoluteOccurrence("id", "Comp", ws));
  document->linkComponentAbsoluteOccurrence(occurrence);
  EXPECT_EQ((std::vector<std::string>{"Comp"}), keys(document->getLinkedComponentAbsoluteOccurrences()));

  // The constructor files the body in the document under its signature, "PartBody". The display
  // name is separate and is what getBody returns.
  auto* body = own(new VekGeoDatas(document, "PartBody"));
  body->addStringProperty(_CteVekPROP_DISPLAY_NAME, "Body 1");
  EXPECT_EQ(CATUnicodeString("PartBody"), body->getSignature());
  EXPECT_EQ(CATUnicodeString("Body 1"), body->getBody());
  EXPECT_EQ((std::vector<std::string>{"PartBody"}), keys(document->getLinkedBodys()));

  // Each composite takes its parent in the constructor and files itself there by name, so parents
  // must be built first.
  auto* stacking = own(new VekStacking(document, "Stacking.1"));
  auto* group = own(new VekPliesGroup(stacking, "Group.1"));
  auto* sequence = own(new VekSequence(group, "Sequence.1"));
  auto* ply = own(new VekPly(sequence, "Ply.1"));
  // Repeats a name within the same sequence. The first ply keeps the place, so the lookup below
  // finds ply and not twin, and the tree does not lead to twin.
  auto* twin = own(new VekPly(sequence, "Ply.1"));
  auto* ply2 = own(new VekPly(sequence, "Ply.2"));
  EXPECT_EQ(CATUnicodeString("Ply.1"), ply->getSignature());
  // The signature is set by the constructor, but getPly reads the name property and stays empty
  // until that is added.
  EXPECT_EQ(CATUnicodeString(), ply->getPly());
  ply->addStringProperty(_CteVekPROP_PLY_NAME, "Ply one");
  EXPECT_EQ(CATUnicodeString("Ply one"), ply->getPly());

  // The tree by name, from the document down; nothing points back up.
  auto child = [](VekComponent* parent, int type, const char* link, const char* name) {
    struct Open : VekComponent {
      using VekComponent::getComponent;
    };
    return static_cast<Open*>(parent)->getComponent(type, link, CATUnicodeString(name));
  };
  EXPECT_EQ(stacking, child(document, DOC_STACKING, "LINKNAME_DOC_STACKING", "Stacking.1"));
  EXPECT_EQ(group, child(stacking, STACKING_PLIES_GROUP, "LINKNAME_STACKING_PLIESGROUP", "Group.1"));
  EXPECT_EQ(sequence, child(group, PLIES_GROUP_SEQUENCE, "LINKNAME_PLIESGROUP_SEQUENCE", "Sequence.1"));
  EXPECT_EQ(ply, child(sequence, SEQUENCE_PLY, "LINKNAME_SEQUENCE_PLY", "Ply.1"));
  EXPECT_EQ(ply2, child(sequence, SEQUENCE_PLY, "LINKNAME_SEQUENCE_PLY", "Ply.2"));
  EXPECT_NE(twin, child(sequence, SEQUENCE_PLY, "LINKNAME_SEQUENCE_PLY", "Ply.1"));
  EXPECT_EQ(nullptr, ply->getParentComponents(SEQUENCE_PLY));
  // A relation type that was never used on a component counts as -1, not 0.
  EXPECT_EQ(-1, ply->getChildrenCount(SEQUENCE_PLY));
  EXPECT_EQ(CATUnicodeString("VekPLIES_GROUP_CLASSNAME"), group->get_ClassName());

  // A null parent is reported on standard output, one line per constructor. The expected text
  // follows the construction order, so reordering these statements breaks the comparison.
  testing::internal::CaptureStdout();
  auto* s = own(new VekStacking(nullptr, "x"));
  own(new VekPliesGroup(nullptr, "x"));
  own(new VekSequence(nullptr, "x"));
  own(new VekPly(nullptr, "x"));
  own(new VekGeoDatas(nullptr, "x"));
  EXPECT_EQ(
      "error: ip_document is NULL!\nerror: ip_staking is NULL!\nerror: ip_plies_group is NULL!\n"
      "error: ip_sequence is NULL!\nerror: doc is NULL!\n",
      testing::internal::GetCapturedStdout());
  // With a null parent the given name "x" is not kept as the signature.
  EXPECT_EQ(CATUnicodeString(), s->getSignature());
}
