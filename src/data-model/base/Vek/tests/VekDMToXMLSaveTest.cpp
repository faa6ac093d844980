// The save's elements: phase 1 and phase 2 of an assembly, the marking of
// documents already written, and the work-space element.
#include <string>

#include "RQ3CAAVekPliesGroup.h"
#include "RQ3CAAVekPly.h"
#include "RQ3CAAVekScene.h"
#include "RQ3CAAVekSequence.h"
#include "RQ3CAAVekStacking.h"
#include "TYPVectorPVekLink.h"
#include "VekDescTestWorld.h"
#include "VekDocument.h"

namespace {

// The tests here share one pattern: build the model, choose the request with save(phase, command),
// then call written() and compare the text with a golden file or pick out single blocks. The model
// must be complete before written(), since that text is what gets checked.
class VekDMToXMLSaveTest : public VekDescTestWorld {
 protected:
  // Top (a product with its configuration) holds Bolt.1 and Bolt.2 of one
  // part, Sub.1 with Nut.1, and Gone.1 whose link is broken; the drawing of
  // Top shows it on its active sheet.
  struct Assembly {
    VekDescWorkSpace* top = nullptr;
    VekAbsoluteOccurrence* bolt1 = nullptr;
    // Kept as the RQ3CAA type that catiaOccurrence returns, because the phase 2 test hangs a scene
    // on it with addScene.
    RQ3CAAVekAbsoluteOccurrence* bolt2 = nullptr;
    VekAbsoluteOccurrence* nut = nullptr;
    RQ3CAAVekDocument* topDocument = nullptr;
    RQ3CAAVekDocument* boltDocument = nullptr;
    VekItem* topItem = nullptr;
    VekItem* subItem = nullptr;
  };

  // Both phase tests start from this model, so a changed value here can alter two golden files. By
  // the walk's order, depth first by sibling index, the elements are Top, Bolt.1, Bolt.2, Sub.1,
  // Nut.1, Gone.1 and then the drawing, seven in all.
  Assembly assembly() {
    Assembly a;
    a.topItem = item("TOP-1", "TOP-1", "REV-TOP");
    a.topItem->addStringProperty("Nomenclature", "Assembly");
    RQ3CAAVekDocument* top =
        document(a.topItem, "C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT, "DST-TOP");
    top->setNamedRefUID("NR-TOP");
    top->addStringProperty("Dat_File_Version", "1");
    top->setDocumentUUID("UUID-TOP");
    top->addMappingAttribute("PartNumber", "TOP-1");
    top->addMappingAttribute("Definition", "Top assembly");
    a.topDocument = top;
    // The last argument makes this the active work space; the drawing's work space below is
    // created without it. Note that a.top is the work space, while the local top is its document.
    a.top = workSpace(a.topItem, top, 1, true);
    a.top->addIntegerProperty("Modified_Flag", 1);
    a.top->addIntegerProperty("MAJ", 2);
    a.top->addIntegerProperty("Check_Action", 0);
    a.top->addIntegerProperty("Mask", 0);
    CATListValCATUnicodeString configuration;
    configuration.Append("Configuration A");
    a.top->setConfiguration(configuration);

    VekItem* bolt = item("BOLT-7", "BOLT-7", "REV-BOLT");
    a.boltDocument = document(bolt, "C:\\cad\\Bolt.CATPart", DOCUMENT_TYPE_CATPART, "DST-BOLT");
    // Version "0", with a dataset version and a date beside it, sets the bolt apart from the
    // documents that have "1".
    a.boltDocument->addStringProperty("Dat_File_Version", "0");
    a.boltDocument->setDocumentVersion("A.1");
    a.boltDocument->setLastModifiedDate("1709635327");
    a.boltDocument->addMappingAttribute("PartNumber", "BOLT-7");
    // The last argument is the index among siblings, which fixes the place in the file. Both bolts
    // use the same item, so one document is met twice in a single walk.
    a.bolt1 = occurrence(a.top, "Bolt.1", bolt, 1);
    a.bolt1->addIntegerProperty("Modified_Flag", 0);
    a.bolt1->addIntegerProperty("MAJ", 0);
    a.bolt1->addIntegerProperty("Matrix_Action", 1);
    a.bolt1->addStringProperty("Occ_UID", "OCC-B1");
    // Nine values of an identity rotation, then the shift: 10.5 along the first axis. The matrix
    // belongs to the relative occurrence, not to the absolute one.
    matrix(a.bolt1->getLinkedRelativeOccurrence(), "RelativeMatrix", {1, 0, 0, 0, 1, 0, 0, 0, 1, 10.5, 0, 0});
    a.bolt2 = catiaOccurrence(a.top, "Bolt.2", bolt, 2);
    a.bolt2->addIntegerProperty("Modified_Flag", 1);
    a.bolt2->addIntegerProperty("Matrix_Action", 1);

    a.subItem = item("SUB", "SUB", "REV-SUB");
    document(a.subItem, "C:\\cad\\Sub.CATProduct", DOCUMENT_TYPE_CATPRODUCT, "DST-SUB")
        ->addStringProperty("Dat_File_Version", "1");
    VekAbsoluteOccurrence* sub = occurrence(a.top, "Sub.1", a.subItem, 3);
    sub->addIntegerProperty("Modified_Flag", 0);
    sub->addStringProperty("Parent_Comp", "Comp1/Comp2");
    VekItem* nut = item("NUT", "NUT");
    document(nut, "C:\\cad\\Nut.CATPart", DOCUMENT_TYPE_CATPART)->addStringProperty("Dat_File_Version", "1");
    // Placed under the occurrence Sub.1 rather than the work space, so its index starts again at 1
    // within that parent.
    a.nut = occurrence(sub, "Nut.1", nut, 1);
    a.nut->addIntegerProperty("Modified_Flag", 3);
    a.nut->addIntegerProperty("Mask", 4);

    VekItem* gone = item("GONE", "GONE", "REV-GONE");
    document(gone, "C:\\cad\\Gone.CATPart", DOCUMENT_TYPE_CATPART, "DST-GONE")->setNamedRefUID("NR-GONE");
    VekAbsoluteOccurrence* broken = occurrence(a.top, "Gone.1", gone, 4);
    // In a save a broken icon still gets an element, written as an unknown document, so it counts
    // towards the announced number.
    broken->addBooleanProperty("IsBrokenIcon", 1);
    broken->addIntegerProperty("Modified_Flag", 0);

    // The UID needs its suffix because the drawing shares the part number TOP-1 with the product,
    // whose item already has the UID TOP-1.
    VekItem* drawingItem = item("TOP-1_CATDrawing", "TOP-1", "REV-DWG");
    RQ3CAAVekDocument* drawing =
        document(drawingItem, "C:\\cad\\Top.CATDrawing", DOCUMENT_TYPE_CATDRAWING, "DST-DWG");
    drawing->addStringProperty("Dat_File_Version", "1");
    drawing->addSheetName("Sheet.1");
    drawing->addSheetName("Detail");
    drawing->setDWActiveSheet("Sheet.1");
    drawing->addGRMItemLink("COR_CATIAV5_DWGLINK", a.topItem);
    top->setPointedDocOfActiveSheet(1);
    workSpace(drawingItem, drawing, 2)->addIntegerProperty("Modified_Flag", 1);
    return a;
  }
};

// The second check complements the golden file: a 2104 record would mean that the announced
// element count differs from what was written.
TEST_F(VekDMToXMLSaveTest, PhaseOneOfAnAssembly) {
  assembly();
  save(1);
  expectGolden(written(), "save-phase1-assembly.xml");
  EXPECT_EQ(count(systemLog(), "VekDMToXML::closeFile: 2104"), 0);
}

// Adds the optional data to the shared model before writing: shapes, flexibility, visibility, a
// scene, composites and an external file, all covered by one golden file.
TEST_F(VekDMToXMLSaveTest, PhaseTwoOfAnAssembly) {
  Assembly a = assembly();
  session()->setAsReadActiveShapes(1);
  session()->setAsManageFlexibility(1);
  session()->setAsManageHideShow(1);
  setting(ENVManager::_ENVCteCATIA_OCCMAPP_CORPROPERTIES, "Material");
  // The list is flat and alternates name and value: Bolt.CATPart is paired with Light.
  pairs(a.bolt1, "ActivateShapes", {"Bolt.CATPart", "Light"});
  pairs(a.bolt1, "DefaultShapeForCache", {"Bolt.CATPart", "Default"});
  pairs(a.bolt1->getLinkedRelativeOccurrence(), "Mapping_Inst_CATIA", {"s_Material", "Steel"});
  // Nut.1 seen from Top, where it is hidden.
  VekAbsoluteView* inTop = view(a.nut, a.topItem);
  // The hidden state is set on the view from Top, not on Nut.1 itself. The matrix below is a
  // quarter turn about the third axis with a shift of 5, 6, 7.
  inTop->addBooleanProperty("IsVisibleInContext", 0);
  matrix(inTop, "AbsoluteMatrix", {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7});
  // Bolt.2 in the scene Exploded of Top, shown there.
  setting(ENVManager::_ENVCteCATIA_MANAGE_SCENES_ON_SAVE, "TRUE");
  // Unlike the other placements, the scene takes its matrix as finished text, here a shift of 40
  // along the second axis.
  auto* exploded = new RQ3CAAVekScene;
  exploded->set_UID("Exploded");
  exploded->setNameScene("Exploded");
  exploded->setHideScene("FALSE");
  exploded->setMatrixScene("1 0 0 0 1 0 0 0 1 0 40 0");
  a.bolt2->addScene(exploded);
  // The bolt is a composites part; Top carries a note as external file.
  RQ3CAAVekStacking* stacking = nullptr;
  // Each create call fills the pointer that the next one is called on, so the order from stacking
  // down to ply is fixed.
  a.boltDocument->createStacking("Stacking.1", stacking);
  RQ3CAAVekPliesGroup* group = nullptr;
  stacking->createPliesGroup("PliesGroup.1", group);
  RQ3CAAVekSequence* sequence = nullptr;
  group->createSequence("Sequence.1", sequence);
  RQ3CAAVekPly* ply = nullptr;
  sequence->createPly("Ply.1", ply);
  ply->setMaterialName("Carbon");
  ply->setDirection("45");
  ply->setMass("0.12");
  auto* note = new RQ3CAAVekDocument;
  note->set_UID("C:\\cad\\Top_notes.pdf");
  note->addStringProperty("Doc_Old_File_Name", "Top_notes.pdf");
  a.topDocument->addExternalFileDocument(note);
  // A save-as: the visibility in context and the scenes are managed.
  save(2, 6);
  expectGolden(written(), "save-phase2-assembly.xml");
  EXPECT_EQ(count(systemLog(), "VekDMToXML::closeFile: 2104"), 0);
}

// With a flattening work space in the session only the first element of a
// document carries its modified flag and attributes.
TEST_F(VekDMToXMLSaveTest, OnlyTheFirstElementOfADocumentCarriesItsFlagAndAttributesWhenMarking) {
  // The flags are what the model holds for Part.1 and Part.2; the two texts are what their
  // elements must show.
  struct Case {
    const char* what;
    bool marking;
    int firstFlag, secondFlag;
    int workSpaceFlag;  // of a work space registered under the part's document, -2 for none
    const char* firstWritten;
    const char* secondWritten;
    bool attributesTwice;
  };
  // With marking, the second element reads -1 whatever its own flag is. In the third case Part.1
  // holds -1 and no work space is registered, so Part.2's 5 appears on the first element and -1 on
  // the second.
  const Case cases[] = {
      {"marking", true, 1, 0, -2, "1", "-1", false},
      {"a document treated elsewhere takes its work space's flag", true, -1, 0, 2, "2", "-1", false},
      {"a document treated elsewhere takes the first created occurrence's flag", true, -1, 5, -2, "5", "-1",
       false},
      {"no marking", false, 1, 0, -2, "1", "0", true},
  };
  for (const Case& c : cases) {
    // The written mark stays on the document, so each case needs a new session and a newly built
    // model.
    renewSession();
    VekItem* top = item("TOP", "TOP");
    VekDescWorkSpace* ws =
        workSpace(top, document(top, "C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT), 1, true);
    VekItem* part = item("PART", "PART");
    RQ3CAAVekDocument* partDocument = document(part, "C:\\cad\\Part.CATPart", DOCUMENT_TYPE_CATPART);
    partDocument->addMappingAttribute("PartNumber", "PART");
    VekAbsoluteOccurrence* first = occurrence(ws, "Part.1", part, 1);
    first->addIntegerProperty("Modified_Flag", c.firstFlag);
    occurrence(ws, "Part.2", part, 2)->addIntegerProperty("Modified_Flag", c.secondFlag);
    // The value -2 stands for no work space because -1 is itself a flag used in these cases.
    if (c.workSpaceFlag != -2) {
      auto* elsewhere = new VekDescWorkSpace;
      // Sharing the document's UID is what ties this work space to the part.
      elsewhere->set_UID(partDocument->get_UID());
      elsewhere->addIntegerProperty("Modified_Flag", c.workSpaceFlag);
      // Being invisible and not active, it gets no element, so the flag positions checked below do
      // not shift.
      elsewhere->addBooleanProperty("IsVisible", 0);
      session()->addWorkSpace(elsewhere);
    }
    session()->setHasFlatteningWorkspace(c.marking);
    save(1);
    std::string text = written();
    // Counting starts at 2 because the first Modified_Flag belongs to Top's own element.
    EXPECT_EQ(block(text, "Modified_Flag", 2),
              std::string("<Modified_Flag>|") + c.firstWritten + "|</Modified_Flag>")
        << c.what;
    EXPECT_EQ(block(text, "Modified_Flag", 3),
              std::string("<Modified_Flag>|") + c.secondWritten + "|</Modified_Flag>")
        << c.what;
    // Only the part's document has mapping attributes, so the count shows directly whether the
    // second element repeated them.
    EXPECT_EQ(count(text, "<Mapping_Attribut>"), c.attributesTwice ? 2 : 1) << c.what;
    EXPECT_EQ(partDocument->getBooleanProperty("IsAlreadyWritten"), c.marking) << c.what;
  }
}

TEST_F(VekDMToXMLSaveTest, ABrokenIconIsNotMarkedAndKeepsItsOwnFlag) {
  VekItem* top = item("TOP", "TOP");
  VekDescWorkSpace* ws =
      workSpace(top, document(top, "C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT), 1, true);
  VekItem* part = item("PART", "PART");
  RQ3CAAVekDocument* partDocument = document(part, "C:\\cad\\Part.CATPart", DOCUMENT_TYPE_CATPART);
  // The broken icon must come first by index: only then does the test show that it leaves the mark
  // for Part.2.
  VekAbsoluteOccurrence* broken = occurrence(ws, "Part.1", part, 1);
  broken->addBooleanProperty("IsBrokenIcon", 1);
  broken->addIntegerProperty("Modified_Flag", 0);
  occurrence(ws, "Part.2", part, 2)->addIntegerProperty("Modified_Flag", 1);
  session()->setHasFlatteningWorkspace(1);
  save(1);
  std::string text = written();
  EXPECT_EQ(block(text, "Modified_Flag", 2), "<Modified_Flag>|0|</Modified_Flag>");
  // Had the broken icon marked the document, this element would read -1 instead of its own 1.
  EXPECT_EQ(block(text, "Modified_Flag", 3), "<Modified_Flag>|1|</Modified_Flag>");
  // The mark is set in the end, by the element of Part.2.
  EXPECT_TRUE(partDocument->getBooleanProperty("IsAlreadyWritten"));
}

}  // namespace
