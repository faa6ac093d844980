// The blocks of an element: shapes, scenes, visibility and placements in
// context; linked documents, secondaries and attribute lists.
#include <string>

#include "RQ3CAAVekPliesGroup.h"
#include "RQ3CAAVekPly.h"
#include "RQ3CAAVekScene.h"
#include "RQ3CAAVekSequence.h"
#include "RQ3CAAVekStacking.h"
#include "TYPVectorCATUnicodeString.h"
#include "VekDescTestWorld.h"
#include "VekDocument.h"

namespace {

// Builds small product trees for the writer tests. Start with top(), part() or catiaPart(): each
// renews the session and sets up Top, which the other helpers need. Tests with a table of cases
// call one of them per round, so that nothing from the previous case remains in the model; take
// the returned pointers anew each time.
class VekDMToXMLBlocksTest : public VekDescTestWorld {
 protected:
  // A fresh session with the product Top and its work space.
  void top() {
    renewSession();
    _topItem = item("TOP", "TOP");
    _topDocument = document(_topItem, "C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT);
    _ws = workSpace(_topItem, _topDocument, 1, true);
  }
  // Top with the part Part.1, modified.
  VekAbsoluteOccurrence* part() {
    topAndPart();
    return modified(occurrence(_ws, "Part.1", _partItem, 1));
  }
  // The same with Part.1 a CATIA-side occurrence.
  RQ3CAAVekAbsoluteOccurrence* catiaPart() {
    topAndPart();
    return modified(catiaOccurrence(_ws, "Part.1", _partItem, 1));
  }
  // Stops short of placing the part, because part() and catiaPart() place it as two different
  // occurrence classes, and only the second can be given scenes.
  void topAndPart() {
    top();
    _partItem = item("PART", "PART");
    _partDocument = document(_partItem, "C:\\cad\\Part.CATPart", DOCUMENT_TYPE_CATPART);
  }
  template <class T>
  static T* modified(T* placed) {
    // Callers that need another state set the flag again after part(), with 0 or -1, in place of
    // this 1.
    placed->addIntegerProperty("Modified_Flag", 1);
    return placed;
  }
  // A CATIA component of Top's document (which destroys it), outside the walk.
  VekAbsoluteOccurrence* component(const char* name, bool shapes) {
    auto* component = new VekAbsoluteOccurrence("", name, _ws);
    component->addStringProperty("ComponentName", name);
    _topDocument->linkComponentAbsoluteOccurrence(component);
    // Leaves before the shape flag and the shape link are set, which gives a component that is
    // counted but not written out. With shapes, C2 gets the file C2_box.cgr.
    if (!shapes) return component;
    component->addBooleanProperty("HasComponentShapeRep", 1);
    // The session's release destroys the shape's document and link with it.
    component->addComponentShapeRepresentation("Box", (std::string(name) + "_box.cgr").c_str())
        ->addStringProperty("ShortFileName", (std::string(name) + "_box.cgr").c_str());
    return component;
  }
  // Each value becomes its own entry with a bar in front and none behind, so entries can be
  // chained and counted() adds the closing bar. The values B and y give
  // |<Attribut>|B|</Attribut>|<Attribut>|y|</Attribut>.
  static std::string attributes(const std::vector<std::string>& values) {
    std::string out;
    for (const std::string& v : values) out += "|<Attribut>|" + v + "|</Attribut>";
    return out;
  }
  // The number is passed in, not derived from the entries, because the blocks count differently: a
  // pair of name and shape counts as 2, while a drawing's linked document counts as 1 although it
  // fills two entries.
  static std::string counted(const std::string& tag, int n, const std::string& entries) {
    return "<" + tag + ">|<NBElements>|" + std::to_string(n) + "|</NBElements>" + entries + "|</" + tag + ">";
  }

  // top() sets the item, document and work space of Top; the two members for Part are set by
  // topAndPart() and are to be used only after part() or catiaPart().
  VekItem* _topItem = nullptr;
  VekItem* _partItem = nullptr;
  RQ3CAAVekDocument* _topDocument = nullptr;
  RQ3CAAVekDocument* _partDocument = nullptr;
  VekDescWorkSpace* _ws = nullptr;
};

TEST_F(VekDMToXMLBlocksTest, TheBlocksOfAPhaseOneElement) {
  top();
  setting(ENVManager::_ENVCteCATIA_MANAGE_SCENES_ON_SAVE, "TRUE");
  _topDocument->addSceneName("Exploded");
  _topDocument->addSceneName("Service");
  pairs(_ws, "AnalysisResult", {"C:\\results\\stress.CATAnalysisResults", "1"});
  pairs(_ws, "AnalysisComputation", {"C:\\results\\run.CATAnalysisComputations", "1"});
  _ws->addStringArrayProperty("CorSkipped", "Skipped.1");
  _ws->addStringArrayProperty("CorSkipped", "Skipped.2");
  _ws->addStringProperty("resolvedcontextid", "CONTEXT-1");
  // Matches the two components added below. The number is a property of its own and does not
  // follow from adding them.
  _ws->addIntegerProperty("totalComponent", 2);
  _ws->addIntegerProperty("Modified_Flag", 1);
  // A flattening link to a harness, an alternate shape, two components.
  VekItem* harness = item("HARNESS", "HARNESS");
  document(harness, "C:\\cad\\Harness.CATProduct", DOCUMENT_TYPE_CATPRODUCT)->setDocumentUUID("UUID-H");
  _topDocument->addGRMItemLink("CATIA_flattening_link_type", harness);
  VekDocument* light = _topDocument->addAlternateShapeRepresentation("Light", "C:\\cad\\Top_light.cgr");
  light->addStringProperty("ShortFileName", "Top_light.cgr");
  light->addStringProperty("DST_UID", "DST-LIGHT");
  light->addBooleanProperty("Modified_Flag", 1);
  // One component without and one with shapes, so that the golden text covers both.
  component("Comp1", false);
  component("Comp2", true);
  save(1, 6);
  // Compares the whole text, so a change to any block, to its order or to the data set above calls
  // for a new look at the golden file.
  expectGolden(written(), "blocks-phase1.xml");
}

TEST_F(VekDMToXMLBlocksTest, ActiveShapesAreWrittenWhereTheyDifferFromTheDefault) {
  struct Case {
    const char* what;
    int command;
    bool read;
    // Both lists are flat: a name followed by its shape, then the next name.
    std::vector<std::string> active, defaults;
    // Leaves the property out altogether. That is a case apart from a list without a match, since
    // it is expected to log an error.
    bool noDefaults;
    std::string block;
  };
  // In the first case A has x against X, which counts as equal, while B has y against z. Just B
  // and y are written, and the count is 2 because it counts values. A name missing from the
  // defaults, such as C, is not written either.
  const Case cases[] = {
      {"a case change is no difference",
       5,
       true,
       {"A", "x", "B", "y"},
       {"A", "X", "B", "z"},
       false,
       counted("ActivateShapes", 2, attributes({"B", "y"}))},
      {"all equal", 5, true, {"A", "x"}, {"A", "x"}, false, ""},
      {"a shape without default", 5, true, {"C", "x"}, {"A", "x"}, false, ""},
      {"not read outside the import", 5, false, {"A", "x"}, {"A", "y"}, false, ""},
      {"the import writes them regardless",
       9,
       false,
       {"A", "x"},
       {"A", "y"},
       false,
       counted("ActivateShapes", 2, attributes({"A", "x"}))},
      {"no default list", 5, true, {"A", "x"}, {}, true, ""},
  };
  for (const Case& c : cases) {
    VekAbsoluteOccurrence* placed = part();
    // Top gets equal active and default shapes, so it writes no block of its own and the block
    // found below can only be Part's.
    pairs(_ws, "ActivateShapes", {"Top.CATProduct", "Default"});
    pairs(_ws, "DefaultShapeForCache", {"Top.CATProduct", "Default"});
    session()->setAsReadActiveShapes(c.read);
    pairs(placed, "ActivateShapes", c.active);
    if (!c.noDefaults) pairs(placed, "DefaultShapeForCache", c.defaults);
    // The import, command 9, runs in phase 0 and the other cases in phase 2.
    save(c.command == 9 ? 0 : 2, c.command);
    // The log keeps growing over the cases, so the lines are counted before and after. The first
    // count has to stand between save() and written(), and written() must run before the second,
    // for the difference to be what the writing logged.
    const int errors = count(systemLog(), "p_vec_default_shape");
    EXPECT_EQ(block(written(), "ActivateShapes"), c.block) << c.what;
    EXPECT_EQ(count(systemLog(), "p_vec_default_shape") - errors, c.noDefaults ? 1 : 0) << c.what;
  }
}

TEST_F(VekDMToXMLBlocksTest, DefaultShapesAndComponentsCountWhatTheModelSays) {
  VekAbsoluteOccurrence* placed = part();
  pairs(placed, "DefaultShapeForCache", {"Part.CATPart", "Default", "Comp1", "Light"});
  save(2);
  // Two pairs give a count of 4, as the values are counted and not the pairs.
  EXPECT_EQ(block(written(), "DefaultShapeForCache"),
            counted("DefaultShapeForCache", 4, attributes({"Part.CATPart", "Default", "Comp1", "Light"})));

  // "totalComponent" counts the components, written or not.
  top();
  // Three components are announced, but only C2 has shapes, so the block says 3 and contains one
  // entry.
  _ws->addIntegerProperty("totalComponent", 3);
  component("C1", false);
  component("C2", true);
  component("C3", false);
  save(1);
  std::string components = block(written(), "Components");
  // 41 is the length of the expected text, so this compares the head of the block alone.
  EXPECT_EQ(components.substr(0, 41), "<Components>|<NBElements>|3|</NBElements>");
  EXPECT_EQ(count(components, "<ComponentName>"), 1);
  EXPECT_EQ(count(components, "|C2|"), 1);
  EXPECT_EQ(count(components, "<Shapes>"), 1);
  // A foreign-file component writes no shapes at all.
  _ws->addStringProperty("Type", "COMP");
  // written() is called again without a new save: it reads the model as it now stands, so the
  // added property is enough to empty the block.
  EXPECT_EQ(block(written(), "Components"), "");
}

// Leaf lies in Sub in Top; its view from Top (outermost) is hidden, its view
// from Sub shows it under a parent component.
TEST_F(VekDMToXMLBlocksTest, VisibilityAndPlacementsInContextFollowTheOutermostContextFirst) {
  struct Case {
    const char* what;
    int command;
    int level;
    std::string visibility;
    // Whether the placement matrix is expected. It is kept apart from the visibility because a
    // plain save writes the one without the other.
    bool placements;
  };
  const Case cases[] = {
      {"save-as", 6, 0,
       "<VisibleOverrides>|<NBElements>|2|</NBElements>|<Visible>|Top.CATProduct|0|</Visible>|"
       "<Visible>|Sub.CATProduct|1|</Visible>|</VisibleOverrides>",
       true},
      {"plain save: visibility not managed", 5, 0, "", true},
      {"save selected at the first level: neither", 7, 1, "", false},
  };
  for (const Case& c : cases) {
    top();
    // Set in every round, since top() has just renewed the session. Switching visibility on is not
    // sufficient by itself: the plain save still writes no visibility block.
    session()->setAsManageHideShow(1);
    session()->setAsManageFlexibility(1);
    VekItem* sub = item("SUB", "SUB");
    document(sub, "C:\\cad\\Sub.CATProduct", DOCUMENT_TYPE_CATPRODUCT);
    VekItem* leafItem = item("LEAF", "LEAF");
    document(leafItem, "C:\\cad\\Leaf.CATPart", DOCUMENT_TYPE_CATPART);
    VekAbsoluteOccurrence* leaf = occurrence(occurrence(_ws, "Sub.1", sub, 1), "Leaf.1", leafItem, 1);
    // The outermost view is hidden, which gives Top.CATProduct the value 0; the view from Sub
    // below is visible and not hidden, which gives Sub.CATProduct the value 1. Different values
    // make a mix-up of the two contexts show.
    VekAbsoluteView* fromTop = view(leaf, _topItem);
    fromTop->addBooleanProperty("IsVisibleInContext", 0);
    // This view alone gets a matrix, hence a single one in the output. Its last three numbers
    // differ, so a changed order would be noticed.
    matrix(fromTop, "AbsoluteMatrix", {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3});
    VekAbsoluteView* fromSub = view(leaf, sub);
    fromSub->addBooleanProperty("IsVisibleInContext", 1);
    fromSub->addBooleanProperty("HasParentComponent", 1);
    fromSub->addBooleanProperty("IsHideInContext", 0);
    // The process is set up step by step here because the cases also vary the save level, and
    // level 1 is what suppresses both blocks.
    PROCManager* process = PROCManager::getInstance();
    process->setCommand(c.command);
    process->setProcessSaveFactory(false, c.level);
    process->setAsPhasePhase2();
    std::string text = written();
    EXPECT_EQ(block(text, "VisibleOverrides"), c.visibility) << c.what;
    EXPECT_EQ(count(text, "<AbsoluteMatrix>"), c.placements ? 1 : 0) << c.what;
    if (c.placements) {
      EXPECT_EQ(count(block(text, "AbsoluteMatrix"),
                      "<Context>|Top.CATProduct|</Context>|<Matrix>|1 0 0 0 1 0 0 "
                      "0 1 1 2 3|</Matrix>"),
                1)
          << c.what;
    }
  }
}

// Part.1 in three scenes of Top; only "FALSE" and "TRUE" say whether it is
// shown there.
TEST_F(VekDMToXMLBlocksTest, SceneOverridesGiveThePositionAndWhetherShown) {
  struct Case {
    const char* what;
    int command;
    const char* managed;
    bool written;
  };
  const Case cases[] = {
      {"save-as", 6, "TRUE", true},
      {"scenes not saved", 6, "FALSE", false},
      {"save selected", 7, "TRUE", false},
  };
  for (const Case& c : cases) {
    RQ3CAAVekAbsoluteOccurrence* placed = catiaPart();
    // Name, hide flag and position. The output has the flag turned round: FALSE for hidden becomes
    // 1 for shown, and TRUE becomes 0. The lower-case false matches neither, so Review gets an
    // empty field.
    const char* scenes[][3] = {
        {"Exploded", "FALSE", "0 0 10"}, {"Service", "TRUE", "0 0 20"}, {"Review", "false", ""}};
    for (const auto& s : scenes) {
      auto* scene = new RQ3CAAVekScene;
      scene->set_UID(s[0]);
      scene->setNameScene(s[0]);
      scene->setHideScene(s[1]);
      scene->setMatrixScene(s[2]);
      placed->addScene(scene);
    }
    setting(ENVManager::_ENVCteCATIA_MANAGE_SCENES_ON_SAVE, c.managed);
    save(2, c.command);
    std::string overrides = block(written(), "ScenesOverrides");
    if (!c.written) {
      EXPECT_EQ(overrides, "") << c.what;
      continue;
    }
    const std::string header = "<ScenesOverrides>|<NBElements>|3|</NBElements>|";
    EXPECT_EQ(overrides.substr(0, header.size()), header) << c.what;
    // Looks for each record on its own, so the order of the scenes within the block is left open.
    for (const char* record :
         {"<SceneOverride>|Exploded|1|0 0 10|</SceneOverride>",
          "<SceneOverride>|Service|0|0 0 20|</SceneOverride>", "<SceneOverride>|Review|||</SceneOverride>"})
      EXPECT_EQ(count(overrides, record), 1) << record;
  }
  // A plain occurrence holds no scenes.
  part();
  setting(ENVManager::_ENVCteCATIA_MANAGE_SCENES_ON_SAVE, "TRUE");
  save(2, 6);
  // Uses the save-as with scenes switched on, the setup that did write them above, so the absence
  // comes from the kind of occurrence and not from the settings.
  EXPECT_EQ(count(written(), "<ScenesOverrides>"), 0);
}

// Stacking S holds the plies group G (sequence Q with the ply P) and the
// empty group E.
TEST_F(VekDMToXMLBlocksTest, CompositesFollowTheTreeOfThePart) {
  struct Case {
    const char* what;
    int modified;
    bool written;
  };
  // What stops the block is -1 alone: an unmodified part, with 0, writes its composites just like
  // a modified one.
  const Case cases[] = {{"modified", 1, true}, {"not modified", 0, true}, {"treated elsewhere", -1, false}};
  for (const Case& c : cases) {
    VekAbsoluteOccurrence* placed = part();
    // Takes the place of the 1 that part() has set, so it must come after that call.
    placed->addIntegerProperty("Modified_Flag", c.modified);
    RQ3CAAVekStacking* stacking = nullptr;
    _partDocument->createStacking("S", stacking);
    RQ3CAAVekPliesGroup* group = nullptr;
    RQ3CAAVekPliesGroup* empty = nullptr;
    stacking->createPliesGroup("G", group);
    // Left without a sequence to show that an empty group is still written, as a tag with its name
    // and nothing more.
    stacking->createPliesGroup("E", empty);
    RQ3CAAVekSequence* sequence = nullptr;
    group->createSequence("Q", sequence);
    RQ3CAAVekPly* ply = nullptr;
    sequence->createPly("P", ply);
    ply->set3DRepresentationFilePath("C:\\plies\\P.3dxml");
    ply->set2DRepresentationFilePath("C:\\plies\\P.dxf");
    ply->setMaterialName("Carbon");
    // Every number differs from the others so that swapped fields would be seen. The inertia is
    // written in the order XX, YY, ZZ, XY, ZX, ZY, which gives 11, 22, 33, 12, 31, 32.
    ply->setCOGX("1");
    ply->setCOGY("2");
    ply->setCOGZ("3");
    ply->setInertiaXX("11");
    ply->setInertiaYY("22");
    ply->setInertiaZZ("33");
    ply->setInertiaXY("12");
    ply->setInertiaZX("31");
    ply->setInertiaZY("32");
    ply->setDirection("45");
    ply->setSurfacicMass("0.2");
    ply->setMass("0.5");
    save(2);
    // The wetted-area tag is expected although no value was set for it: an unset field leaves an
    // empty place and does not drop its tag.
    EXPECT_EQ(block(written(), "PartComposites"),
              c.written ? "<PartComposites>|<Stacking>|S|<PliesGroup>|G|<Sequence>|Q|<Ply>|P|"
                          "C:\\plies\\P.3dxml|C:\\plies\\P.dxf|<Material>|Carbon|</Material>|"
                          "<COGPosition>|1|2|3|</COGPosition>|<Inertia>|11|22|33|12|31|32|</Inertia>|"
                          "<Direction>|45|</Direction>|<SurfacicMass>|0.2|</SurfacicMass>|<Mass>|0.5|</Mass>|"
                          "<WetArea>||</WetArea>|</Ply>|</Sequence>|</PliesGroup>|<PliesGroup>|E|"
                          "</PliesGroup>|</Stacking>|</PartComposites>"
                        : "")
        << c.what;
  }
}

TEST_F(VekDMToXMLBlocksTest, ExternalFilesLeaveALineForTheirNewName) {
  part();
  for (const char* name : {"notes.pdf", "spec.docx"}) {
    auto* external = new RQ3CAAVekDocument;
    external->set_UID((std::string("C:\\cad\\") + name).c_str());
    // The name written comes from this property, not from the UID, which carries the full path.
    external->addStringProperty("Doc_Old_File_Name", name);
    _partDocument->addExternalFileDocument(external);
  }
  save(2);
  std::string text = written();
  // The doubled bar after each name is the empty line meant for the new name. The count is 2, one
  // per file, not one per line.
  EXPECT_EQ(block(text, "Externals"),
            counted("Externals", 2, "|<Attribut>|notes.pdf||</Attribut>|<Attribut>|spec.docx||</Attribut>"));
  // Top has none.
  EXPECT_EQ(count(text, "<Externals>"), 1);
}

TEST_F(VekDMToXMLBlocksTest, LinkedDocumentsPutTheActiveSheetsDocumentFirst) {
  struct Case {
    const char* what;
    std::vector<bool> pointed;  // the drawing's links, by the active sheet
    std::string order;
  };
  // A document shown on the active sheet is put at the front as it is met, the others at the end.
  // With the first and third shown, the list grows from I1 to I1, I2 and then to I3, I1, I2, so
  // the later one leads.
  const Case cases[] = {
      {"the second is shown",
       {false, true, false},
       "|<Attribut>|I2|</Attribut>|<Attribut>|U2|</Attribut>"
       "|<Attribut>|I1|</Attribut>|<Attribut>|U1|</Attribut>"
       "|<Attribut>|I3|</Attribut>|<Attribut>||</Attribut>"},
      {"two shown: the later first",
       {true, false, true},
       "|<Attribut>|I3|</Attribut>|<Attribut>||</Attribut>"
       "|<Attribut>|I1|</Attribut>|<Attribut>|U1|</Attribut>"
       "|<Attribut>|I2|</Attribut>|<Attribut>|U2|</Attribut>"},
  };
  for (const Case& c : cases) {
    renewSession();
    VekItem* drawingItem = item("DWG", "DWG");
    RQ3CAAVekDocument* drawing = document(drawingItem, "C:\\cad\\D.CATDrawing", DOCUMENT_TYPE_CATDRAWING);
    workSpace(drawingItem, drawing, 1, true)->addIntegerProperty("Modified_Flag", 1);
    for (size_t i = 0; i < c.pointed.size(); ++i) {
      std::string n = std::to_string(i + 1);
      VekItem* linked = item("I" + n, "I" + n);
      RQ3CAAVekDocument* shown = document(linked, "C:\\cad\\P" + n + ".CATPart", DOCUMENT_TYPE_CATPART);
      // The third document gets no UUID, to show that its second entry is still written, but
      // empty. Without it the entries would no longer go in twos.
      if (i < 2) shown->setDocumentUUID(("U" + n).c_str());
      shown->setPointedDocOfActiveSheet(c.pointed[i]);
      drawing->addGRMItemLink("COR_CATIAV5_DWGLINK", linked);
    }
    save(1);
    // The count is 3 for three documents although six entries follow.
    EXPECT_EQ(block(written(), "LinkedDocs"), counted("LinkedDocs", 3, c.order)) << c.what;
  }
}

TEST_F(VekDMToXMLBlocksTest, LinkedDocumentsOfPartsAndProducts) {
  // A part: its multi-model assembly links, then the resolved context.
  VekAbsoluteOccurrence* placed = part();
  placed->addStringProperty("resolvedcontextid", "CTX");
  VekItem* assembly = item("ASSY", "ASSY");
  _partDocument->addGRMItemLink("COR_CATIAV5_MMLASSY", assembly);
  save(0, 13);
  // The assembly link comes before the resolved context, and the context counts as an element like
  // a link does.
  EXPECT_EQ(block(written(), "LinkedDocs"), counted("LinkedDocs", 2, attributes({"ASSY", "CTX"})));
  // Only the resolved context.
  part()->addStringProperty("resolvedcontextid", "CTX");
  EXPECT_EQ(block(written(), "LinkedDocs"), counted("LinkedDocs", 1, attributes({"CTX"})));
  // Neither.
  part();
  EXPECT_EQ(block(written(), "LinkedDocs"), "");

  // A product whose links come from its side file: the multi-model and the
  // flattening links name one item twice, in two cases.
  top();
  _ws->addIntegerProperty("Modified_Flag", 1);
  _topDocument->addBooleanProperty("LinkedDocsFromDATFile", 1);
  VekItem* harness = item("HARNESS", "HARNESS");
  VekItem* same = item("harness", "harness");
  VekItem* other = item("OTHER", "OTHER");
  _topDocument->addGRMItemLink("COR_CATIAV5_MML", harness);
  _topDocument->addGRMItemLink("CATIA_flattening_link_type", same);
  _topDocument->addGRMItemLink("CATIA_flattening_link_type", other);
  // HARNESS and harness are two items, but their names are compared without regard to case. The
  // first one met stays, in its own spelling, which leaves 2 entries for three links.
  EXPECT_EQ(block(written(), "LinkedDocs"), counted("LinkedDocs", 2, attributes({"HARNESS", "OTHER"})));
}

TEST_F(VekDMToXMLBlocksTest, TheSpreadsheetNamesLinkedDocumentsWithoutExtension) {
  part();
  VekDocument* context = new VekDocument("C:\\cad\\Context.CATProduct", DOCUMENT_TYPE_CATPRODUCT);
  session()->addDocument(context);
  VekDocument* bare = new VekDocument("NOEXTENSION", DOCUMENT_TYPE_CATPRODUCT);
  session()->addDocument(bare);
  _partDocument->addGRMDocumentLink("COR_CATIAV5_MML", context);
  _partDocument->addGRMDocumentLink("COR_CATIAV5_MMLASSY", bare);
  command(12);
  // The path loses .CATProduct and keeps its folders; a name without a dot is taken over whole.
  EXPECT_EQ(block(written(), "LinkedDocs"),
            counted("LinkedDocs", 2, attributes({"C:\\cad\\Context", "NOEXTENSION"})));
}

TEST_F(VekDMToXMLBlocksTest, TheDescriptionIsCutTo255CharactersWithoutSplittingAnEscape) {
  struct Case {
    const char* what;
    std::string name;
    std::string value;
    // Also the length up to which the test cuts its own value to get the expected text, which
    // works because shortening takes place at the end.
    size_t length;  // of the value written and kept
  };
  const std::string x(300, 'x');
  // An escape has three characters. After 254 letters, a cut at 255 would leave just its first
  // character, so the value ends at 254; after 253 letters it would leave two, so it ends at 253.
  // One that ends at 203 lies wholly inside and the cut stays at 255.
  const Case cases[] = {
      {"long", "ACME_description", x, 255},
      {"an escape across the limit", "ACME_description", x.substr(0, 254) + "@=@" + x, 254},
      {"a tab escape at the limit", "ACME_description", x.substr(0, 253) + "#=#" + x, 253},
      {"an escape before the limit", "ACME_description", x.substr(0, 200) + "@=@" + x, 255},
      {"the reference description is not cut", "DescriptionRef", x, 300},
      {"short", "ACME_description", "short", 5},
  };
  // The limit applies to the attribute whose name is made from this prefix, so the setting has to
  // agree with ACME_description in the cases.
  setting(ENVManager::_ENVCteOEM_PREFIX, "ACME");
  for (const Case& c : cases) {
    part();
    _partDocument->addMappingAttribute(c.name.c_str(), c.value.c_str());
    save(1);
    std::string attributesBlock = block(written(), "Mapping_Attribut", 1);
    // The bars on both sides make this an exact match: a value left too long would not be found by
    // its beginning.
    EXPECT_EQ(count(attributesBlock, "|" + c.value.substr(0, c.length) + "|"), 1) << c.what;
    // Writing shortens the value in the document as well, not just in the output. The property
    // holds the name at 0 and its value at 1.
    TYPVectorCATUnicodeString* kept = _partDocument->getDynamicProperty("Mapping_Attribut");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ((*kept)[1].GetLengthInChar(), static_cast<int>(c.length)) << c.what;
  }
}

TEST_F(VekDMToXMLBlocksTest, AttributesFollowTheComponentsState) {
  struct Case {
    const char* what;
    int command;
    bool broken;
    int modified;
    bool written;
  };
  // The same -1 gives opposite results: the save leaves the attributes to the occurrence already
  // treated, while command 63, the check-in, writes them.
  const Case cases[] = {
      {"a save of a modified part", 5, false, 1, true},
      {"a broken icon", 5, true, 1, false},
      {"a part treated through another occurrence", 5, false, -1, false},
      {"a check-in writes it all the same", 63, false, -1, true},
  };
  for (const Case& c : cases) {
    VekAbsoluteOccurrence* placed = part();
    placed->addBooleanProperty("IsBrokenIcon", c.broken);
    // Must follow part(), which has set the flag to 1.
    placed->addIntegerProperty("Modified_Flag", c.modified);
    _partDocument->addMappingAttribute("PartNumber", "PART");
    _partDocument->addCATIAMappingAttribute("s_Revision", "A");
    // Command 5 goes through save() with phase 1; the check-in is set with command() and is given
    // no phase here.
    if (c.command == 5)
      save(1);
    else
      command(c.command);
    std::string text = written();
    // Top was given no mapping attributes, so a single block can only come from the part.
    EXPECT_EQ(count(text, "<Mapping_Attribut>"), c.written ? 1 : 0) << c.what;
  }
}

}  // namespace
