// What ties a document to other model objects: the named relations, the
// masks of its secondary parts in CATIA, the pointing document, design
// tables, component occurrences, the default item and the catalog tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CATIProduct.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekFile.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekLink.h"
#include "VekLink.h"
#include "WinError.h"

namespace {

// Ties documents to items, files, occurrences and other documents, and checks how each tie is read
// back, from both of its ends where that matters. The fixture makes documents and items by hand
// and registers them in the session, because several ties are resolved by a lookup there. Most
// getters hand out a new vector of links or documents that the test deletes, while the objects in
// it live on. A second fixture adds a CATIA structure with secondary parts, where masks kept on
// the documents are written to the instances.
class RQ3CAAVekDocumentRelationsTest : public RQ3CAAVekTestWorld {
 protected:
  static RQ3CAAVekDocument* document(const std::string& uid, EnumDocumentType type = DOCUMENT_TYPE_CATPART) {
    auto* d = new RQ3CAAVekDocument;
    d->set_UID(uid.c_str());
    d->setFullPathName(uid.c_str());
    d->setType(type);
    session()->addSessionDocument(d);
    return d;
  }
  static RQ3CAAVekItem* item(const char* uid) {
    auto* i = new RQ3CAAVekItem;
    i->set_UID(uid);
    session()->addSessionItem(i);
    return i;
  }
  // Gives -1 for a null vector and 0 for an empty one. The getters differ in this: without links
  // getDrawingItems sets null, while getMMLDocuments returns an empty vector that still has to be
  // deleted.
  static int size(TYPVectorPVekLink* links) { return links ? links->size() : -1; }
};

TEST_F(RQ3CAAVekDocumentRelationsTest, RelationsAreReusedForTheSameSecondaryExceptShapeRepresentations) {
  RQ3CAAVekDocument* drawing = document("C:\\cad\\Plan.CATDrawing", DOCUMENT_TYPE_CATDRAWING);
  RQ3CAAVekItem* bolt = item("Bolt");
  // An impossible address instead of null, so that the null expected after the call proves the
  // getter wrote it.
  TYPVectorPVekLink* links = reinterpret_cast<TYPVectorPVekLink*>(1);
  drawing->getDrawingItems(links);
  EXPECT_EQ(links, nullptr);
  drawing->addDrawingItem(bolt);
  drawing->addDrawingItem(bolt);
  drawing->getDrawingItems(links);
  EXPECT_EQ(size(links), 1);
  delete links;
  TYPVectorPVekLink* pointed = reinterpret_cast<TYPVectorPVekLink*>(1);
  // The relation name is matched with its case. DWGlink is unknown, so the call returns S_OK and
  // leaves the parameter as it was; a caller that did not set it to null first would go on with a
  // stray pointer.
  EXPECT_EQ(drawing->getPointedItems("DWGlink", pointed), S_OK);
  EXPECT_EQ(pointed, reinterpret_cast<TYPVectorPVekLink*>(1));
  drawing->getPointedItems("DWGLink", pointed);
  EXPECT_EQ(size(pointed), 1);
  delete pointed;
  // A known relation without links sets the parameter to null, unlike the unknown name above. This
  // also replaces the pointer to the vector just deleted.
  drawing->getPointedItems("MFGLink", pointed);
  EXPECT_EQ(pointed, nullptr);

  // A relation read from the secondary's side is not its primary's.
  RQ3CAAVekDocument* part = document("C:\\cad\\Bolt.CATPart");
  part->addMMLDocument(drawing);
  // The drawing is the secondary of this link and the part its primary. Asked from the drawing the
  // relation is empty, asked from the part it has one link.
  drawing->getMMLDocuments(links);
  EXPECT_EQ(size(links), 0);
  delete links;
  part->getMMLDocuments(links);
  EXPECT_EQ(size(links), 1);
  delete links;

  VekDocument* light = nullptr;
  VekDocument* again = nullptr;
  part->addAlternateShape("Light", "C:\\cad\\Light.cgr", light);
  // Same name and same path as before, yet a second document and a second link are made. Code that
  // adds a shape again must therefore look for an existing one itself.
  part->addAlternateShape("Light", "C:\\cad\\Light.cgr", again);
  EXPECT_NE(light, again);
  TYPVectorPVekLink* shapes = part->getLinkedAlternateShapeRepresentations();
  EXPECT_EQ(size(shapes), 2);
  delete shapes;
  // Starts as 1 so that the 0 below is known to be written by the call; later it is 0 before the
  // call that has to raise it.
  unsigned char toSave = 1;
  part->hasAlternateShapeRepresentationToSave(toSave);
  EXPECT_EQ(toSave, 0);
  // Changing one of the two shapes is enough for the part to report a shape to save. The flag is
  // set as a boolean property, which matters for the reading, as the component shape test shows.
  again->addBooleanProperty("Modified_Flag", 1);
  again->addStringProperty("DST_UID", "DS-1");
  part->hasAlternateShapeRepresentationToSave(toSave);
  EXPECT_EQ(toSave, 1);
}

TEST_F(RQ3CAAVekDocumentRelationsTest, ThePointingDocumentOfASecondaryPartAndOfAComponentShape) {
  RQ3CAAVekDocument* top = document("C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT);
  RQ3CAAVekDocument* secondary = nullptr;
  // The document is made by the call and comes back without a UID. The caller names it and then
  // registers it, in this order, since the session finds documents by their UID.
  EXPECT_EQ(top->addSecondaryPart(secondary), S_OK);
  secondary->set_UID("C:\\cad\\SP.CATPart");
  session()->addSessionDocument(secondary);
  EXPECT_EQ(secondary->getOneGRMPrimaryDocument(), top);
  EXPECT_EQ(top->getOneGRMPrimaryDocument(), nullptr);

  // Catalog flags from the default item, or from the pointing document's.
  RQ3CAAVekItem* topItem = item("Top");
  top->setDefaultItem(topItem);
  EXPECT_TRUE(top->isPrimaryDocument());
  EXPECT_FALSE(secondary->isPrimaryDocument());
  EXPECT_FALSE(secondary->isCatalogComp());
  // The flag is set on the item of Top alone. The secondary part has no default item, so its
  // answer comes from the item of the document that points to it, and it changes from false to
  // true without being touched.
  topItem->addBooleanProperty("CatalogComp", 1);
  EXPECT_TRUE(secondary->isCatalogComp());
  EXPECT_FALSE(secondary->isCompCatalogSpecific());

  // A component's shape representation points back to the component's document.
  catmodel::SessionBuilder b(cad());
  auto& product = b.product("Top.CATProduct");
  product.component("Housing", "Housing");
  b.build();
  auto* ws = new RQ3CAAVekWorkSpace;
  ws->set_UID("W");
  session()->addWorkSpace(ws);
  auto* component = new RQ3CAAVekAbsoluteOccurrence;
  component->setFrameWorkParametersForComponent(ws, catmodel::findProduct(b.document(product), "Housing"),
                                                "W", "Housing", 1);
  ws->addWorkSpaceAbsolute(component);
  // Registered under the storage name of the CATIA document that contains the component. This is
  // how the component's document is found for the shape; the Top.CATProduct made at the start of
  // the test has another path and is not the one expected.
  RQ3CAAVekDocument* hostTop = document(b.document(product)->StorageName().ConvertToUTF8());
  VekDocument* shape = nullptr;
  component->addComponentShape("Shape", "C:\\cad\\Housing.cgr", shape);
  auto* shapeDocument = new RQ3CAAVekDocument;
  shapeDocument->set_UID("C:\\cad\\Housing.model");
  session()->addSessionDocument(shapeDocument);
  // The name Shape joins this document to the representation added under the same name above. The
  // two paths differ, Housing.cgr and Housing.model, so the name is what matches.
  component->linkComponentShape("Shape", shapeDocument);
  EXPECT_EQ(shapeDocument->getOneGRMPrimaryDocument(), hostTop);
  TYPVectorPVekLink* pointing = nullptr;
  shapeDocument->getComponentShapeRepresentationPointedLinks(pointing);
  EXPECT_EQ(size(pointing), 1);
  delete pointing;
  unsigned char toSave = 1;
  component->hasComponentShapeRepresentationToSave(toSave);
  EXPECT_EQ(toSave, 0);
  shapeDocument->addIntegerProperty("Modified_Flag", 1);  // an integer flag reads as false
  shapeDocument->addStringProperty("DST_UID", "DS-2");
  component->hasComponentShapeRepresentationToSave(toSave);
  EXPECT_EQ(toSave, 0);
  // The same name again, now as a boolean. DST_UID is already there from the step before, so the
  // type of the flag alone turns the answer from 0 to 1.
  shapeDocument->addBooleanProperty("Modified_Flag", 1);
  component->hasComponentShapeRepresentationToSave(toSave);
  EXPECT_EQ(toSave, 1);
}

TEST_F(RQ3CAAVekDocumentRelationsTest, ADesignTableIsNumberedAmongTheDocumentsDesignTables) {
  RQ3CAAVekDocument* part = document("C:\\cad\\Bolt.CATPart");
  for (const char* name : {"C:\\cad\\a.xls", "C:\\cad\\b.xls", "C:\\cad\\c.xls"}) {
    auto* table = new RQ3CAAVekDocument;
    table->set_UID(name);
    table->setFullPathName(name);
    EXPECT_EQ(part->addDesignTableDocument(table), S_OK);
  }
  // A null table is accepted with S_OK and adds nothing: the count below stays at 3 and the
  // numbers have no gap.
  EXPECT_EQ(part->addDesignTableDocument(nullptr), S_OK);
  TYPVectorPRQ3CAAVekDocument* tables = nullptr;
  part->getDesignTableDocuments(tables);
  ASSERT_EQ(tables->size(), 3);
  std::vector<int> indexes;
  for (int i = 0; i < tables->size(); ++i) {
    // A value that is no possible number, so a table whose number was not written would show up as
    // -5 in the list.
    int value = -5;
    int* at = &value;
    (*tables)[i]->getDesignTableIndice(at);
    indexes.push_back(value);
    TYPVectorPRQ3CAAVekFile* files = nullptr;
    (*tables)[i]->getDesignTableFiles(files);
    EXPECT_EQ(files->size(), 1);
    delete files;
  }
  delete tables;
  // The numbers are compared as a set: they start at 1 and have no gap or duplicate, while the
  // order in which the getter returns the tables is left open.
  std::sort(indexes.begin(), indexes.end());
  EXPECT_EQ(indexes, (std::vector<int>{1, 2, 3}));
}

// The builder's design tables are typed: each still gets a number of its own
// among the part's tables, and keeps it when the part is met again (a second
// occurrence) or another part uses the table after it.
TEST_F(RQ3CAAVekDocumentRelationsTest, TypedDesignTablesKeepDistinctNumbers) {
  // Lists the UIDs in the order the document returns them. A null vector counts as no tables and
  // gives an empty list.
  const auto names = [](RQ3CAAVekDocument* owner) {
    std::vector<std::string> out;
    TYPVectorPVekDocument* tables = owner->getLinkedDesignTables();
    for (int i = 0; tables && i < tables->size(); ++i) out.push_back((*tables)[i]->get_UID().CastToCharPtr());
    delete tables;
    return out;
  };
  RQ3CAAVekDocument* part = document("C:\\cad\\Gear.CATPart");
  RQ3CAAVekDocument* other = document("C:\\cad\\Wheel.CATPart");
  RQ3CAAVekDocument* teeth = document("C:\\cad\\teeth.xls", DOCUMENT_TYPE_DESIGNTABLE);
  RQ3CAAVekDocument* holes = document("C:\\cad\\holes.xls", DOCUMENT_TYPE_DESIGNTABLE);
  part->addDesignTableDocument(teeth);
  part->addDesignTableDocument(holes);
  // Repeats a table the part already has. Neither this nor the use of holes.xls by the other part
  // may disturb the list, which stays teeth, holes without a duplicate.
  part->addDesignTableDocument(teeth);
  other->addDesignTableDocument(holes);
  EXPECT_EQ(names(part), (std::vector<std::string>{"C:\\cad\\teeth.xls", "C:\\cad\\holes.xls"}));
  EXPECT_EQ(names(other), std::vector<std::string>{"C:\\cad\\holes.xls"});
}

//   Top.CATProduct
//     SP1.1     SP1.CATPart                      a secondary part
//     Sub.1     Sub.CATProduct                   a secondary product
//       SP2.1   SP2.CATPart                      a secondary part in it
//     Frame     a component of Top
//       SP3.1   SP3.CATPart                      a secondary part below it
//     Bolt.1    Bolt.CATPart
//     Lost.1    Lost.CATPart                     a secondary part the model does not know
class RQ3CAAVekSecondaryMaskTest : public RQ3CAAVekDocumentRelationsTest {
 protected:
  void SetUp() override {
    RQ3CAAVekDocumentRelationsTest::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& top = b.product("Top.CATProduct");
    // The description marks an instance as a secondary part. SP2.1 below carries a second line
    // after the mark and still counts, while Bolt.1 has the word at the end of its text and does
    // not.
    top.instance(b.part("SP1.CATPart"), "SP1.1").description("SecondaryPart");
    auto& sub = b.product("Sub.CATProduct");
    sub.instance(b.part("SP2.CATPart"), "SP2.1").description("SecondaryPart\nuser");
    top.instance(sub, "Sub.1").description("SecondaryPart");
    top.component("Frame", "Frame").instance(b.part("SP3.CATPart"), "SP3.1").description("SecondaryPart");
    top.instance(b.part("Bolt.CATPart"), "Bolt.1").description("not a SecondaryPart");
    top.instance(b.part("Lost.CATPart"), "Lost.1").description("SecondaryPart");
    b.build();
    top_ = b.document(top);
    owner_ = document(at("Top.CATProduct"), DOCUMENT_TYPE_CATPRODUCT);
    // The four documents are tied directly to Top, SP2 included although it sits inside Sub.
    // Lost.CATPart is left out on purpose, so the walk meets a marked instance it has no document
    // for. Mask 1 and a cleared MaskModified are the common start.
    for (const char* file : {"SP1.CATPart", "Sub.CATProduct", "SP2.CATPart", "SP3.CATPart"}) {
      RQ3CAAVekDocument* secondary = nullptr;
      owner_->addSecondaryPart(secondary);
      secondary->set_UID(at(file).c_str());
      secondary->setFullPathName(at(file).c_str());
      secondary->addIntegerProperty("Mask", 1);
      secondary->addBooleanProperty("MaskModified", 0);
      session()->addSessionDocument(secondary);
      secondaries_[file] = secondary;
    }
  }
  // Reads the mask from the CATIA instance, not from the model's document, so it shows what was
  // really written. An instance not written to gives 0; -1 would mean that getMask set nothing.
  int mask(const char* path) {
    int value = -1;
    RQ3CAAToolsMask::getMask(catmodel::findProduct(top_, path), value);
    return value;
  }
  CATDocument* top_ = nullptr;
  RQ3CAAVekDocument* owner_ = nullptr;
  std::map<std::string, RQ3CAAVekDocument*> secondaries_;
};

TEST_F(RQ3CAAVekSecondaryMaskTest, ChangedSecondaryPartsGetTheirMaskWithTheParentsNotConfiguredBit) {
  saveCommand(5);
  secondaries_["SP1.CATPart"]->addBooleanProperty("MaskModified", 1);
  secondaries_["SP2.CATPart"]->addBooleanProperty("MaskModified", 1);
  // The walk goes on after Lost.1; the last child's failure is the result.
  EXPECT_EQ(owner_->applyMaskForSecondaries(catmodel::findProduct(top_, ""), 2 | 4, 0), E_FAIL);
  EXPECT_EQ(mask("SP1.1"), 3);
  EXPECT_EQ(mask("Sub.1"), 0);        // not changed, not forced
  // The walk enters Sub.1 although its own mask is unchanged and not written. The parent's bit 2
  // still arrives here, and Sub's own Mask of 1 does not hold it.
  EXPECT_EQ(mask("Sub.1/SP2.1"), 3);  // inside the secondary product
  EXPECT_EQ(mask("Frame/SP3.1"), 0);
  EXPECT_EQ(mask("Bolt.1"), 0);
  // The flag is cleared once the mask is written, so a second unforced walk would find nothing
  // changed.
  for (auto& entry : secondaries_)
    EXPECT_EQ(entry.second->getBooleanProperty("MaskModified"), 0) << entry.first;
  EXPECT_EQ(count(systemLog(), "Failed call : getSPMaskProperties"), 1);  // Lost.1

  // Forced, every secondary part is written; below a component too.
  owner_->applyMaskForSecondaries(catmodel::findProduct(top_, ""), 0, 1);
  EXPECT_EQ(mask("SP1.1"), 1);
  EXPECT_EQ(mask("Sub.1"), 1);
  EXPECT_EQ(mask("Frame/SP3.1"), 1);
  EXPECT_EQ(owner_->applyMaskForSecondaries(nullptr, 0, 1), E_FAIL);
}

TEST_F(RQ3CAAVekSecondaryMaskTest, ASecondaryPartSavedUnderANewNameIsFoundByItOutsideTheStatusProcesses) {
  RQ3CAAVekDocument* moved = secondaries_["SP1.CATPart"];
  // The full path name moves away from the place CATIA knows while the UID stays there. The mask
  // is still not found under command 34, so the match goes by the full path name and not by the
  // UID.
  moved->setFullPathName("C:\\staging\\SP1.CATPart");
  moved->addStringProperty("New_File_name", "SP1.CATPart");
  moved->addIntegerProperty("Mask", 8);
  struct Case {
    int command;
    int mask;
  };
  // Command 34 must run first: it leaves the mask at 0, whereas the 8 written under command 5
  // would stay on the instance and hide a missing match.
  for (const Case& c : {Case{34, 0}, Case{5, 8}}) {
    if (c.command == 5)
      saveCommand(5);
    else
      command(c.command);
    owner_->applyMaskForSecondaries(catmodel::findProduct(top_, ""), 0, 1);
    EXPECT_EQ(mask("SP1.1"), c.mask) << c.command;
  }
}

TEST_F(RQ3CAAVekDocumentRelationsTest, ComponentOccurrencesAndTheDefaultItem) {
  RQ3CAAVekDocument* top = document("C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT);
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* components = nullptr;
  // Without components the result is an empty vector and S_OK, with a line in the journal, so the
  // caller deletes the vector in this case too.
  EXPECT_EQ(top->getCATIAComponents(components), S_OK);
  EXPECT_EQ(components->size(), 0);
  delete components;
  EXPECT_EQ(count(xmlJournal(), "no catia component on absolute"), 1);
  auto* component = new RQ3CAAVekAbsoluteOccurrence;
  component->set_UID("Top/Housing");
  top->addCATIAComponent(component);  // the document destroys it
  top->getCATIAComponents(components);
  ASSERT_EQ(components->size(), 1);
  EXPECT_EQ((*components)[0], component);
  delete components;
  RQ3CAAVekItem* found = reinterpret_cast<RQ3CAAVekItem*>(1);
  // A document without default item fails and clears the parameter. The stray address it starts
  // with proves the clearing, on which code that tests the pointer and drops the return code
  // relies.
  EXPECT_EQ(top->getDefaultItem(found), E_FAIL);
  EXPECT_EQ(found, nullptr);
}

}  // namespace
