// The specification side of the model: features and their attributes and
// links, mass properties and materials, drawings, scenes, analyses, electrical
// products, product extensions and the removal of their containers, selection
// sets and printing.
#include <cstring>
#include <functional>

#include "CATAppliContServices.h"
#include "CATCSO.h"
#include "CATIABase.h"
#include "CATIACollection.h"
#include "CATIADocuments.h"
#include "CATIADrawingDocument.h"
#include "CATIADrawingSheet.h"
#include "CATIADrawingSheets.h"
#include "CATIAProduct.h"
#include "CATIAScene.h"
#include "CATIASceneProductData.h"
#include "CATICkeParm.h"
#include "CATIClientContainer.h"
#include "CATIContainer.h"
#include "CATIDftDocumentServices.h"
#include "CATIDftFormat.h"
#include "CATIDftSheetFormat.h"
#include "CATIDrawing.h"
#include "CATIElecAttrAccess.h"
#include "CATIInertia.h"
#include "CATILinkableObject.h"
#include "CATIMaterialFeature.h"
#include "CATIMaterialSupport.h"
#include "CATIMechanicalTool.h"
#include "CATINavigateObject.h"
#include "CATIOsmExtendable.h"
#include "CATIPartRequest.h"
#include "CATIPositionedMaterial.h"
#include "CATIPrintableDrafting.h"
#include "CATIPrtContainer.h"
#include "CATIPrtPart.h"
#include "CATISPPProcessContainer.h"
#include "CATISamAccess.h"
#include "CATISamAnalysisContainer.h"
#include "CATISamAnalysisManager.h"
#include "CATISamDocumentManager.h"
#include "CATISheet.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "CATIView.h"
#include "CATInit.h"
#include "CATOsmSUHandler.h"
#include "CATPathElement.h"
#include "CATPrintImage.h"
#include "CATPrinter.h"
#include "CATPrinterDevice.h"
#include "CATPrinterManager.h"
#include "CATScriptUtilities.h"
#include "LifeCycleObject.h"
#include "ModelTest.h"
#include "RQ3TestSupport.h"
#include "oaidl.h"

namespace {

// Each test writes documents into a folder through a `SessionBuilder`, builds a session, then
// reads or changes them through the interfaces that `query` answers and checks results, returned
// codes and reference counts. Interface pointers and returned lists are given back by hand, while
// attribute keys made through `key` are collected in the fixture and released in `TearDown`. A key
// therefore outlives the access it came from, and in some tests the session too. Several tests
// call `catmodel::reset()` midway, either to reopen from disk or to see how pointers still held
// then answer.
class SpecModelTest : public ModelTest {
 protected:
  // An attribute access of an object, its key (both counted, released by the fixture).
  CATISpecAttrKey* key(CATISpecAttrAccess* access, const char* name) {
    // A null access or an unknown name gives a null key that is not recorded, so the release loop
    // in `TearDown` meets only real keys. The same attribute asked for twice is recorded twice,
    // one count for each call.
    CATISpecAttrKey* k = access ? access->GetAttrKey(name) : nullptr;
    if (k) _keys.push_back(k);
    return k;
  }
  // The keys go before the base fixture is taken down. A test may already have called
  // `catmodel::reset()`, so releasing a key has to work without a session.
  void TearDown() override {
    for (CATISpecAttrKey* k : _keys) k->Release();
    ModelTest::TearDown();
  }
  // Holds one count for each entry, taken in `key` and given back in `TearDown`. A test must not
  // release a key it got through `key`, or the count would be given back twice.
  std::vector<CATISpecAttrKey*> _keys;
};

// Turns an automation string into UTF-8 without freeing it; the caller still owes the
// `SysFreeString`. The length comes from `SysStringLen`, not from a search for a terminator, and a
// null pointer gives an empty string.
std::string bstr(CATBSTR text) {
  CATUnicodeString s;
  if (text) s.SetText16(std::u16string(text, SysStringLen(text)));
  return s.ConvertToUTF8();
}

// Makes a link's raw storage comparable as text by showing each zero byte as '|'. The bytes of
// "a", zero, "b", zero become "a|b|", so a missing final terminator would show up as well.
std::string storage(const SEQUENCE(octet) & bytes) {
  std::string out;
  for (size_t i = 0; i < static_cast<size_t>(bytes.length()); ++i)
    out += bytes[i] ? static_cast<char>(bytes[i]) : '|';
  return out;
}

// Follows one link from its stored texts to the opened target, then drops the session under the
// access. The order matters: the checks that nothing is loaded must come before the call that
// opens the target.
TEST_F(SpecModelTest, LinksStoreTheirTextsAndResolveToTheLinkedObject) {
  catmodel::SessionBuilder b(dir());
  auto& skeleton = b.part("Skeleton.CATPart");
  auto& part = b.part("Bracket.CATPart");
  // The link takes its target document and, separately, the texts to store after it. Pad.1 points
  // to a part that exists on disk, while Pad.2 points to a path where no file is made.
  part.feature("Pad", "Pad.1").link("Support", skeleton, {"Skeleton"});
  part.feature("Pad", "Pad.2").link("Support", dir() + "/Gone.CATPart", {dir() + "/Gone.CATPart"});
  // Only the bracket is named for opening. The skeleton is written to disk but stays out of the
  // session, which is what lets the later calls show when it gets loaded.
  b.open(part).build();
  CATDocument* bracket = b.document(part);
  ASSERT_NE(bracket, nullptr);
  EXPECT_EQ(b.document(skeleton), nullptr);  // an unresolved link loads nothing

  auto* access = query<CATISpecAttrAccess>(catmodel::findFeature(bracket, "Pad.1"));
  ASSERT_NE(access, nullptr);
  CATISpecAttrKey* support = key(access, "Support");
  ASSERT_NE(support, nullptr);
  EXPECT_EQ(access->GetType(support), tk_external);
  SEQUENCE(octet) bytes;
  ASSERT_EQ(access->GetExternalLinkStorage(support, bytes), S_OK);
  // The storage holds the target's storage name first and then the given text, each closed by a
  // zero byte, hence two '|' signs.
  EXPECT_EQ(storage(bytes), skeleton.storageName() + "|Skeleton|");

  // With 4 the call answers null for a target that is not in the session; with 0 the next call
  // opens it. Swapping the two would leave the target already loaded and the null check would
  // fail.
  EXPECT_EQ(access->GetExternalObject(support, 4), nullptr);           // not loaded
  CATILinkableObject* linked = access->GetExternalObject(support, 0);  // opens it
  ASSERT_NE(linked, nullptr);
  CATDocument* target = b.document(skeleton);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(linked->GetDocument(), target);
  auto* spec = query<CATISpecObject>(linked);
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(text(spec->GetType()), "MechanicalPart");  // the part feature
  spec->Release();
  linked->Release();
  // Resolving the link also ties the documents together: the bracket now points to the target it
  // caused to be opened.
  EXPECT_TRUE(target->IsPointedBy(bracket));
  catmodel::reset();  // the session goes with the handle still held: it answers failures
  EXPECT_EQ(access->GetExternalObject(support, 0), nullptr);
  EXPECT_EQ(access->SetString(support, "x"), E_FAIL);
  access->Release();
}

// Covers the refusals: a target without a file, an attribute name that does not exist, and a write
// of the wrong type. Each is answered by null or E_FAIL and the access stays usable afterwards.
TEST_F(SpecModelTest, AMissingLinkTargetResolvesToNothingAndNamesOfAnotherKindAreRefused) {
  catmodel::SessionBuilder b(dir());
  auto& part = b.part("Bracket.CATPart");
  // The stored texts need not match the target path. The path is missing on disk and the texts are
  // simply "a" and "b", so reading the storage back proves that it does not depend on resolving
  // the link.
  part.feature("Pad", "Pad.1").link("Support", dir() + "/Gone.CATPart", {"a", "b"}).attribute("Depth", 2.5);
  b.build();
  auto* access = query<CATISpecAttrAccess>(catmodel::findFeature(b.document(part), "Pad.1"));
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->GetExternalObject(key(access, "Support"), 0), nullptr);
  SEQUENCE(octet) bytes;
  ASSERT_EQ(access->GetExternalLinkStorage(key(access, "Support"), bytes), S_OK);
  EXPECT_EQ(storage(bytes), "a|b|");
  EXPECT_EQ(access->GetAttrKey("NoSuch"), nullptr);
  // Depth was made from 2.5 and is a real number, so a string is refused. The write of 3.0 that
  // follows succeeds on the same attribute, which shows that the refusal is about the type and not
  // about write access.
  EXPECT_EQ(access->SetString(key(access, "Depth"), "x"), E_FAIL);
  EXPECT_EQ(access->SetDouble(key(access, "Depth"), 3.0), S_OK);
  EXPECT_DOUBLE_EQ(access->GetDouble(key(access, "Depth")), 3.0);
  EXPECT_TRUE(b.document(part)->IsDirty());
  access->Release();
}

// Two parts differ on purpose: Bolt has mass properties and a material, Plate has neither. The
// Plate and Body.2 checks then show that the answers come from the part or body asked and not from
// a default.
TEST_F(SpecModelTest, APartAnswersItsMassPropertiesBodiesAndMaterial) {
  catmodel::SessionBuilder b(dir());
  catmodel::Inertia in;
  in.density = 7850;
  in.mass = 1.5;
  in.volume = 0.0002;
  in.wetArea = 0.03;
  in.centre = {0.01, 0.02, 0.03};
  // Nine values in a flat array with a different number at each diagonal place: index 0 holds 1,
  // index 4 holds 2 and index 8 holds 3. A shifted copy would therefore fail the check of
  // `matrix[4]`.
  in.matrix = {1, 0, 0, 0, 2, 0, 0, 0, 3};
  auto& bolt = b.part("Bolt.CATPart").inertia(in).material("Steel");
  // The material is set on the part and again on PartBody, while Body.2 gets none. Body.2 is the
  // case that tells whether a body takes over the part's material.
  bolt.body("PartBody").material("Steel");
  bolt.body("Body.2");
  auto& plate = b.part("Plate.CATPart");
  auto& top = b.product("Top.CATProduct");
  top.instance(bolt);
  top.instance(plate);
  b.build();
  CATIProduct* bolt1 = catmodel::findProduct(b.document(top), "Bolt.1");
  auto* inertia = query<CATIInertia>(bolt1);
  ASSERT_NE(inertia, nullptr);
  double mass = 0, centre[3], matrix[9], density = 0;
  // The last four outputs are passed as null because the caller does not want them; the call must
  // accept that and still fill the others.
  ASSERT_EQ(inertia->GetInertia(&density, &mass, centre, matrix, nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_DOUBLE_EQ(mass, 1.5);
  EXPECT_DOUBLE_EQ(density, 7850);
  EXPECT_DOUBLE_EQ(centre[2], 0.03);
  EXPECT_DOUBLE_EQ(matrix[4], 2);
  inertia->Release();
  // A part without mass properties does not offer the interface at all, so the caller sees a null
  // query and not a set of zeros.
  EXPECT_EQ(query<CATIInertia>(catmodel::findProduct(b.document(top), "Plate.1")), nullptr);

  CATDocument* boltDoc = b.document(bolt);
  auto* request = query<CATIPartRequest>(catmodel::findFeature(boltDoc, "Bolt"));
  ASSERT_NE(request, nullptr);
  CATBaseUnknown_var main;
  // The main body comes back in a handle that manages its own count, so only the interfaces
  // queried from it are released by hand.
  ASSERT_EQ(request->GetMainBody("MfDefault3DView", main), S_OK);
  auto* mainSpec = query<CATISpecObject>(main);
  ASSERT_NE(mainSpec, nullptr);
  EXPECT_EQ(text(mainSpec->GetName()), "PartBody");
  EXPECT_NE(query<CATIMechanicalTool>(mainSpec), nullptr);
  mainSpec->Release();  // (the tool interface too: one count of the same object)
  mainSpec->Release();
  CATListValCATBaseUnknown_var bodies;
  ASSERT_EQ(request->GetAllBodies("MfDefault3DView", bodies), S_OK);
  EXPECT_EQ(bodies.Size(), 2);
  request->Release();

  auto* support = query<CATIMaterialSupport>(catmodel::findFeature(boltDoc, "Bolt"));
  ASSERT_NE(support, nullptr);
  CATIPositionedMaterial* applied = nullptr;
  ASSERT_EQ(support->GetAppliedMaterial(applied), S_OK);
  CATIMaterialFeature* material = nullptr;
  ASSERT_EQ(applied->GetMaterialFeature(material), S_OK);
  auto* materialSpec = query<CATISpecObject>(material);
  EXPECT_EQ(text(materialSpec->GetName()), "Steel");
  materialSpec->Release();
  material->Release();
  applied->Release();
  support->Release();
  auto* bodySupport = query<CATIMaterialSupport>(catmodel::findFeature(boltDoc, "Body.2"));
  ASSERT_NE(bodySupport, nullptr);
  // The interface is there on a body without a material, but asking for the material fails. The
  // Steel of the part is not handed down to Body.2.
  EXPECT_EQ(bodySupport->GetAppliedMaterial(applied), E_FAIL);
  bodySupport->Release();
}

// Walks the tree below a part reached through its instance in an assembly and compares it as one
// string, so that both order and nesting are checked. It then checks which objects do not answer
// as a part and that features lead back up to the part feature.
TEST_F(SpecModelTest, APartsTreeIsNavigatedFromItsRootProduct) {
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  // Each `component` call returns the new component, so the sketch lands inside Pad.1 and not
  // beside it. Point.1 is added to the part itself and belongs to no body.
  bolt.body("PartBody").component("Pad", "Pad.1").component("Sketch", "Sketch.1");
  bolt.feature("GSMPoint", "Point.1");
  auto& top = b.product("Top.CATProduct");
  top.instance(bolt);
  b.build();

  // The part's products answer its part feature, which walks bodies, then the
  // container's other features, then components below them.
  CATIProduct* bolt1 = catmodel::findProduct(b.document(top), "Bolt.1");
  auto* part = query<CATIPrtPart>(bolt1);
  ASSERT_NE(part, nullptr);
  auto* navigation = query<CATINavigateObject>(part);
  ASSERT_NE(navigation, nullptr);
  // The walk needs a `std::function` captured by reference because the lambda calls itself. A
  // failed ASSERT inside returns from that one level only, so the outer levels carry on and the
  // final comparison also reports the damage.
  std::function<void(CATINavigateObject*, std::string&)> walk = [&](CATINavigateObject* at,
                                                                    std::string& out) {
    CATListValCATBaseUnknown_var* children = at->GetChildren();
    ASSERT_NE(children, nullptr);
    // These lists count from 1 to `Size()` inclusive; index 0 is not an element.
    for (int i = 1; i <= children->Size(); ++i) {
      auto* child = query<CATINavigateObject>((*children)[i]);
      ASSERT_NE(child, nullptr);
      CATListValCATUnicodeString* ids = child->GetIdentificators();
      ASSERT_NE(ids, nullptr);
      ASSERT_EQ(ids->Size(), 1);
      out += text((*ids)[1]) + " (";
      // The list of names belongs to the caller, as does the list of children deleted after the
      // loop. An early return from a failed ASSERT skips these deletes, which costs memory only in
      // a failing test.
      delete ids;
      walk(child, out);
      out += ") ";
      child->Release();
    }
    delete children;
  };
  std::string tree;
  walk(navigation, tree);
  // A leaf prints as its name, "(", nothing and ") ", so the sketch gives "Sketch.1 () ". Pad.1
  // wraps that as "Pad.1 (Sketch.1 () ) ", PartBody wraps Pad.1, and Point.1 follows at the top
  // level.
  EXPECT_EQ(tree, "PartBody (Pad.1 (Sketch.1 () ) ) Point.1 () ");
  navigation->Release();
  part->Release();

  // An empty path stands for the document's root product. It is a product without a part behind
  // it, so it does not answer as a part, and neither does a body.
  CATIProduct* topRoot = catmodel::findProduct(b.document(top), "");
  ASSERT_NE(topRoot, nullptr);
  EXPECT_EQ(query<CATIPrtPart>(topRoot), nullptr);
  EXPECT_EQ(query<CATIPrtPart>(catmodel::findFeature(b.document(bolt), "PartBody")), nullptr);

  // The part feature heads the tree: every feature's root; a feature is an
  // automation object named as it.
  for (const char* name : {"Sketch.1", "Point.1", "PartBody", "Bolt"}) {
    SCOPED_TRACE(name);
    auto* feature = query<CATISpecObject>(catmodel::findFeature(b.document(bolt), name));
    ASSERT_NE(feature, nullptr);
    // For "Bolt" the root is the feature itself, so the part feature answers its own name instead
    // of null. The returned root carries a count of its own that has to be released.
    CATISpecObject* root = feature->GetRootFather();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(text(root->GetName()), "Bolt");
    root->Release();
    auto* base = query<CATIABase>(feature);
    ASSERT_NE(base, nullptr);
    CATBSTR shown = nullptr;
    EXPECT_EQ(base->get_Name(shown), S_OK);
    CATUnicodeString shownText;
    shownText.BuildFromBSTR(shown);
    EXPECT_EQ(text(shownText), name);
    SysFreeString(shown);
    base->Release();
    feature->Release();
  }
}

// The sheets are made as Sheet.2, Sheet.1, Detail, and Sheet.1 is made current. Creation order,
// name order and the current sheet all differ, so no check can pass by mixing them up.
TEST_F(SpecModelTest, ADrawingListsItsSheetsInOrderWithFormatsViewsAndPrintImages) {
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  auto& drawing = b.document("Bolt.CATDrawing");
  drawing.sheet("Sheet.2").format("A3 ISO").orientation(1).view("Front view").shows(bolt);
  drawing.sheet("Sheet.1");
  drawing.sheet("Detail").detail();
  drawing.currentSheet("Sheet.1");
  b.build();
  CATDocument* d = b.document(drawing);
  ASSERT_NE(d, nullptr);
  ASSERT_NE(b.document(bolt), nullptr);  // the view keeps what it shows loaded
  EXPECT_TRUE(b.document(bolt)->IsPointedBy(d));
  auto* services = query<CATIDftDocumentServices>(d);
  ASSERT_NE(services, nullptr);
  CATIDrawing* root = nullptr;
  // The drawing is returned as an untyped pointer for the interface id given. The id and the
  // pointer type must match, because the cast hides any mismatch from the compiler.
  ASSERT_EQ(services->GetDrawing(IID_CATIDrawing, reinterpret_cast<void**>(&root)), S_OK);
  services->Release();
  CATListValCATBaseUnknown_var* sheets = root->GetSheetList();
  ASSERT_NE(sheets, nullptr);
  ASSERT_EQ(sheets->Size(), 3);
  std::vector<std::string> names;
  for (int i = 1; i <= sheets->Size(); ++i) {
    auto* spec = query<CATISpecObject>((*sheets)[i]);
    names.push_back(text(spec->GetName()));
    spec->Release();
  }
  // The list keeps the order in which the sheets were made. Sorted by name, Detail would come
  // first and Sheet.2 last.
  EXPECT_EQ(names, (std::vector<std::string>{"Sheet.2", "Sheet.1", "Detail"}));
  auto* format = query<CATIDftSheetFormat>((*sheets)[1]);
  ASSERT_NE(format, nullptr);
  CATIDftFormat* f = nullptr;
  ASSERT_EQ(format->GetDrawingFormat(f), S_OK);
  CATUnicodeString formatName;
  f->GetName(formatName);
  EXPECT_EQ(text(formatName), "A3 ISO");
  f->Release();
  format->Release();
  EXPECT_EQ(query<CATIDftSheetFormat>((*sheets)[2]), nullptr);  // no format
  auto* sheet = query<CATISheet>((*sheets)[1]);
  CATListValCATBaseUnknown_var* views = sheet->GetViewList();
  ASSERT_EQ(views->Size(), 1);
  auto* view = query<CATIView>((*views)[1]);
  // The object a view shows comes back with a count for the caller, released below, while the
  // document read from it is only compared and not released.
  CATBaseUnknown* shown = view->GetLinkedObject();
  ASSERT_NE(shown, nullptr);
  auto* linkable = query<CATILinkableObject>(shown);
  EXPECT_EQ(linkable->GetDocument(), b.document(bolt));
  linkable->Release();
  shown->Release();
  view->Release();
  delete views;
  sheet->Release();
  auto* printable = query<CATIPrintableDrafting>((*sheets)[1]);
  CATPrintImage* image = nullptr;
  ASSERT_EQ(printable->GetPrintImage(image), S_OK);
  // The print image takes its name and format from the sheet it was asked from, here the first in
  // the list and not the current one.
  EXPECT_EQ(text(image->GetSheetName()), "Sheet.2");
  EXPECT_EQ(text(image->GetFormatName()), "A3 ISO");
  image->Release();
  printable->Release();
  auto* current = query<CATISpecObject>(root->GetCurrentSheet());
  EXPECT_EQ(text(current->GetName()), "Sheet.1");
  current->Release();
  // The list is kept until here because the sheets queried above are read out of it by index.
  delete sheets;
  root->Release();
}

// Works through the automation interfaces only: it adds a drawing to an empty session, adds a
// sheet to it, and reads the paper settings back through the drafting interface of the same sheet.
TEST_F(SpecModelTest, AutomationMakesANewDrawingAndItsSheets) {
  catmodel::SessionBuilder b(dir());
  b.build();
  CATIADocuments* documents = CATModelDocumentsCollection();
  ASSERT_NE(documents, nullptr);
  CATBSTR type = SysAllocString(u"Drawing");
  CATIADocument* made = nullptr;
  ASSERT_EQ(documents->Add(type, made), S_OK);
  SysFreeString(type);
  documents->Release();
  // The second interface is queried before the first is released, so the new drawing is held
  // without a gap.
  auto* drawing = query<CATIADrawingDocument>(made);
  made->Release();
  ASSERT_NE(drawing, nullptr);
  CATIADrawingSheets* sheets = nullptr;
  ASSERT_EQ(drawing->get_Sheets(sheets), S_OK);
  // Starts at -1, a value no count can have, so that a call which leaves the variable alone is not
  // mistaken for a count of 0.
  CATLONG count = -1;
  sheets->get_Count(count);
  EXPECT_EQ(count, 0);
  CATBSTR sheetName = SysAllocString(u"Sheet.1");
  CATIADrawingSheet* sheet = nullptr;
  ASSERT_EQ(sheets->Add(sheetName, sheet), S_OK);
  SysFreeString(sheetName);
  EXPECT_EQ(sheet->put_PaperSize(catPaperA3), S_OK);
  EXPECT_EQ(sheet->put_Orientation(catPaperLandscape), S_OK);
  auto* format = query<CATIDftSheetFormat>(sheet);
  ASSERT_NE(format, nullptr);  // a known paper size gives the format
  CATSheetOrientation orientation = 0;
  format->GetSheetOrientation(orientation);
  // The orientation starts at 0 and landscape reads back as 1, so the check fails if either the
  // write or the read does nothing.
  EXPECT_EQ(orientation, 1);
  format->Release();
  sheet->Release();
  sheets->get_Count(count);
  EXPECT_EQ(count, 1);
  sheets->Release();
  drawing->Release();
}

// Saves a part and a drawing, opens each copy in a fresh session, saves it again and compares the
// two files byte for byte after the descriptor. Whatever the reader drops would be missing from
// the second file. The part is also checked by value, since a loss in the first save would be the
// same in both files.
TEST_F(SpecModelTest, TheSpecificationSurvivesSavingAndReopening) {
  catmodel::SessionBuilder b(dir());
  auto& other = b.part("Other.CATPart");
  auto& part = b.part("Bracket.CATPart");
  auto& pad =
      part.feature("Pad", "Pad.1").attribute("Depth", 2.5).attribute("Count", 3).attribute("On", true);
  pad.link("Support", other, {"x"}).outdated();
  auto& hole = pad.component("Hole", "Hole.1").attribute("Label", "h");
  // The list refers to two features at different depths, Pad.1 and its component Hole.1, so
  // references must survive for nested features as well as top ones.
  part.feature("Set", "Set.1").list("Members", {&pad, &hole}).parameter("Direction", "Angle", "0.5");
  part.body("PartBody");
  part.container("MSKContainer").feature("MSKStartup", "Startup", "MSKContainer").catalog("MSK.CATfct", "C1");
  auto& drawing = b.document("D.CATDrawing");
  drawing.sheet("S1").format("A4 ISO").view("V").shows(part);
  b.open(part).open(drawing).build();
  const std::string saved = dir() + "/Copy.CATPart";
  const std::string savedDrawing = dir() + "/Copy.CATDrawing";
  ASSERT_EQ(CATDocumentServices::SaveAs(*b.document(part), saved.c_str()), S_OK);
  ASSERT_EQ(CATDocumentServices::SaveAs(*b.document(drawing), savedDrawing.c_str()), S_OK);
  // Ends the first session before reading, so that what is checked next comes from the saved files
  // and not from documents still in memory.
  catmodel::reset();
  for (const std::string& file : {saved, savedDrawing}) {
    // A saved copy gets a new descriptor: compare what follows it.
    auto body = [](const std::string& bytes) { return bytes.substr(bytes.find("\r\n", bytes.find("uuid"))); };
    // The comparison starts at the line end after the first "uuid", which leaves the descriptor
    // out. A file without that word would make `substr` throw, since the position found would lie
    // past the end.
    const std::string first = body(rq3test::readFile(file));
    CATSession* s = nullptr;
    ASSERT_EQ(Create_Session("again", s), S_OK);
    CATDocument* reopened = nullptr;
    ASSERT_EQ(CATDocumentServices::OpenDocument(file.c_str(), reopened), S_OK) << file;
    ASSERT_EQ(CATDocumentServices::SaveAs(*reopened, (file + ".2").c_str()), S_OK);
    EXPECT_EQ(body(rq3test::readFile(file + ".2")), first);  // nothing lost on the way
    if (file == saved) {
      auto* set = query<CATISpecAttrAccess>(catmodel::findFeature(reopened, "Set.1"));
      ASSERT_NE(set, nullptr);
      EXPECT_EQ(set->GetListSize(key(set, "Members")), 2);
      CATISpecObject* parameter = set->GetSpecObject(key(set, "Direction"));
      auto* parm = query<CATICkeParm>(parameter);
      ASSERT_NE(parm, nullptr);
      // The angle is stored as "0.5" in radians and shown in degrees: 0.5 × 180 / π = 28.6478…
      EXPECT_EQ(text(parm->Show()), "28.64788975654116deg");
      parm->Release();
      parameter->Release();
      set->Release();
      CATIContainer* compound = reopened->GetCompoundContainer();
      CATListValCATBaseUnknown_var* members = nullptr;
      ASSERT_EQ(compound->ListMembersHere("CATIContainer", members), S_OK);
      EXPECT_EQ(members->Size(), 2);  // the root container and "MSKContainer"
      delete members;
      compound->Release();
    }
    // Each pass creates its own session, so this one must end before the next file is opened.
    catmodel::reset();
  }
}

// Reaches the scenes by name from the root product, enumerates them, and folds each into one line
// of text holding its type, products, visibility and position. The last comparison then checks the
// content and the order of the scenes together.
TEST_F(SpecModelTest, ScenesGiveTheirProductsPositionsAndHiddenStates) {
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  auto& top = b.product("Top.CATProduct");
  top.instance(bolt);
  top.instance(bolt);
  // Twelve numbers: nine for the axes, then 5, 6, 7 for the origin. The origin's first coordinate
  // is therefore at index 9, which is the one read back below.
  top.scene("Exploded").product("Bolt.1").at({1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7});
  top.scene("Partial", false).product("Bolt.2").hidden();
  b.build();
  CATIProduct* root = catmodel::findProduct(b.document(top), "");
  auto* automation = query<CATIABase>(root);
  CATBaseDispatch* item = nullptr;
  CATBSTR name = SysAllocString(u"ScenesCollection");
  ASSERT_EQ(automation->GetItem(name, item), S_OK);
  SysFreeString(name);
  automation->Release();
  auto* scenes = query<CATIACollection>(item);
  item->Release();
  CATLONG count = 0;
  ASSERT_EQ(scenes->get_Count(count), S_OK);
  EXPECT_EQ(count, 2);
  IUnknown* e = nullptr;
  ASSERT_EQ(scenes->get__NewEnum(e), S_OK);
  scenes->Release();
  IEnumVARIANT* walk = nullptr;
  ASSERT_EQ(e->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&walk)), S_OK);
  e->Release();
  auto* bolt1 = query<CATIAProduct>(catmodel::findProduct(b.document(top), "Bolt.1"));
  auto* bolt2 = query<CATIAProduct>(catmodel::findProduct(b.document(top), "Bolt.2"));
  std::vector<std::string> seen;
  VARIANT v;
  // The variant must be initialised before the first `Next`, because an uninitialised one could be
  // taken to hold something when it is cleared.
  VariantInit(&v);
  // `Next` answers something other than S_OK once no scene is left, which ends the loop without
  // knowing the count.
  while (walk->Next(1, &v, nullptr) == S_OK) {
    ASSERT_EQ(v.vt, VT_DISPATCH);
    CATIAScene* scene = nullptr;
    ASSERT_EQ(v.pdispVal->QueryInterface(IID_CATIAScene, reinterpret_cast<void**>(&scene)), S_OK);
    CATBSTR sceneName = nullptr;
    scene->get_Name(sceneName);
    CatSceneType type;
    scene->get_Type(type);
    CAT_VARIANT_BOOL in1 = VARIANT_FALSE, in2 = VARIANT_FALSE;
    scene->ExistsInScene(bolt1, in1);
    scene->ExistsInScene(bolt2, in2);
    std::string line = bstr(sceneName) + (type == catSceneFull ? " full" : " partial") + (in1 ? " 1" : "") +
                       (in2 ? " 2" : "");
    SysFreeString(sceneName);
    CATIASceneProductData* data = nullptr;
    // Each scene here knows one of the two bolts, so the data is asked for the one that exists in
    // it. The other one is asked further down and must fail, even in the full scene.
    if (SUCCEEDED(scene->GetSceneProductData(in1 ? bolt1 : bolt2, data))) {
      CAT_VARIANT_BOOL hidden = VARIANT_FALSE;
      data->get_Hidden(hidden);
      CATVariant values[12];
      for (CATVariant& x : values) VariantInit(&x);
      // The array is built from twelve empty variants only to give `GetPosition` room of the right
      // size; its values are replaced by the call.
      CATSafeArrayVariant* array = CATScriptUtilities::BuildSafeArrayVariant(values, 12);
      ASSERT_EQ(data->GetPosition(*array), S_OK);
      // The count is passed as the capacity of `values`, so it has to be set again here after
      // serving as the number of scenes.
      count = 12;
      CATScriptUtilities::ConvertSafeArrayVariant(array, values, count);
      // A value that is not a double becomes -1, which matches neither expected position, so a
      // wrong variant type shows up in the text.
      const double x = values[9].vt == VT_R8 ? values[9].dblVal : -1;
      line += hidden ? " hidden" : " shown";
      line += " x=" + std::to_string(static_cast<int>(x));
      SafeArrayDestroy(array);
      data->Release();
    }
    EXPECT_EQ(scene->GetSceneProductData(in1 ? bolt2 : bolt1, data), E_FAIL);
    seen.push_back(line);
    scene->Release();
    // Gives back the scene the variant holds and leaves it empty for the next round; without this
    // each pass would leak one count.
    VariantClear(&v);
  }
  walk->Release();
  bolt1->Release();
  bolt2->Release();
  // Exploded has Bolt.1 at x = 5 and shown. Partial has Bolt.2 hidden with no position given, so
  // it reads as x = 0.
  EXPECT_EQ(seen, (std::vector<std::string>{"Exploded full 1 shown x=5", "Partial partial 2 hidden x=0"}));
}

// Goes down the chain from access to container to manager to document manager, releasing each step
// once the next is held. One link leads to a real part and the other to a path where no file is
// made.
TEST_F(SpecModelTest, AnAnalysisGivesItsLinkedDocumentsAndMissingOnesResolveToNothing) {
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  auto& analysis = b.document("Bolt.CATAnalysis");
  analysis.analysisLink("Link.1", bolt);
  analysis.analysisLink("Link.2", dir() + "/Results.CATAnalysisResults");
  b.build();
  CATDocument* a = b.document(analysis);
  ASSERT_NE(b.document(bolt), nullptr);
  auto* access = query<CATISamAccess>(a);
  ASSERT_NE(access, nullptr);
  CATISamAnalysisContainer* container = nullptr;
  ASSERT_EQ(access->GetSpecContainer(IID_CATISamAnalysisContainer, reinterpret_cast<void**>(&container)),
            S_OK);
  access->Release();
  CATISamAnalysisManager* manager = nullptr;
  ASSERT_EQ(container->GetAnalysisManager(manager), S_OK);
  container->Release();
  CATISamDocumentManager* documents = nullptr;
  ASSERT_EQ(manager->GetDocumentManager(documents), S_OK);
  manager->Release();
  CATListValCATBaseUnknown_var* links = nullptr;
  ASSERT_EQ(documents->GetDocumentList(links), S_OK);
  // Both links are listed, the broken one too. A caller learns that a target is missing only when
  // it asks for the document.
  ASSERT_EQ(links->Size(), 2);
  CATDocument* linked = nullptr;
  EXPECT_EQ(documents->GetDocument((*links)[1], linked), S_OK);
  EXPECT_EQ(linked, b.document(bolt));
  EXPECT_EQ(documents->GetDocument((*links)[2], linked), E_FAIL);
  // `linked` still held the bolt's document from the call before, so this shows that a failing
  // call clears its output and leaves no stale pointer behind.
  EXPECT_EQ(linked, nullptr);
  delete links;
  documents->Release();
  EXPECT_EQ(query<CATISamAccess>(b.document(bolt)), nullptr);
}

// A process holds instances directly, without a product file of its own. The test reads them
// through the process container and through a path, and checks that a part has no such container.
TEST_F(SpecModelTest, AProcessListsTheProductsItWorksOn) {
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  auto& process = b.document("Assembly.CATProcess");
  process.instance(bolt);
  process.instance(b.product("Top.CATProduct"));
  b.build();
  CATDocument* p = b.document(process);
  ASSERT_NE(p, nullptr);
  auto* init = query<CATInit>(p);
  // The container is asked for by name and comes back as a base pointer. The cast relies on that
  // name being the right one for the type.
  auto* container = static_cast<CATISPPProcessContainer*>(init->GetRootContainer("CATISPPProcessContainer"));
  init->Release();
  ASSERT_NE(container, nullptr);
  CATListValCATBaseUnknown_var* products = container->GetAllProducts();
  ASSERT_NE(products, nullptr);
  ASSERT_EQ(products->Size(), 2);
  auto* first = query<CATIProduct>((*products)[1]);
  EXPECT_EQ(name(first), "Bolt.1");
  EXPECT_EQ(text(first->GetPartNumber()), "Bolt");
  first->Release();
  delete products;
  container->Release();
  CATPathElement* path = catmodel::pathTo(p, "Bolt.1");
  ASSERT_NE(path, nullptr);
  // The path has two elements, the process's own product list and then Bolt.1. Paths count from 0,
  // unlike the lists, which count from 1.
  ASSERT_EQ(path->GetSize(), 2);
  EXPECT_TRUE((*path)[0]->IsAKindOf("CATProductListPPR"));
  path->Release();
  auto* partInit = query<CATInit>(b.document(bolt));
  EXPECT_EQ(partInit->GetRootContainer("CATISPPProcessContainer"), nullptr);
  partInit->Release();
}

// The two attributes are listed alike but read differently: Elec_Length has a value of its own,
// while Elec_Ref is only named and its text lies in the product's specification attributes.
TEST_F(SpecModelTest, AnElectricalProductGivesItsAttributesValuedOrAsSpecificationAttributes) {
  catmodel::SessionBuilder b(dir());
  auto& harness = b.product("Harness.CATProduct");
  harness.root().electrical("Elec_Length", "Length", "1.25").electricalAttribute("Elec_Ref");
  harness.root().attributes().attribute("Elec_Ref", "W1");
  auto& plain = b.product("Plain.CATProduct");
  b.build();
  CATIProduct* root = catmodel::findProduct(b.document(harness), "");
  auto* elec = query<CATIElecAttrAccess>(root);
  ASSERT_NE(elec, nullptr);
  CATListValCATUnicodeString names;
  ASSERT_EQ(elec->ListAttributeNames(names), S_OK);
  ASSERT_EQ(names.Size(), 2);
  CATICkeParm_var value;
  ASSERT_EQ(elec->GetValue("Elec_Length", value), S_OK);
  // The value "1.25" is in metres and is shown in millimetres: 1.25 × 1000 = 1250.
  EXPECT_EQ(text(value->Show()), "1250mm");
  // A listed name is no promise of a value. On this failure the caller has to turn to the
  // specification attributes, as done below.
  EXPECT_EQ(elec->GetValue("Elec_Ref", value), E_FAIL);
  elec->Release();
  auto* access = query<CATISpecAttrAccess>(root);
  EXPECT_EQ(text(access->GetString(key(access, "Elec_Ref"))), "W1");
  access->Release();
  EXPECT_EQ(query<CATIElecAttrAccess>(catmodel::findProduct(b.document(plain), "")), nullptr);
}

// Takes one extension through its whole life on Bolt.1: absent, added, added again, written, read
// through a second query, removed. The root product is asked in between to show that extensions
// belong to one instance.
TEST_F(SpecModelTest, ExtensionsOfAnInstanceAreAddedReadAndRemoved) {
  // The startup must be defined before it is instantiated or used for an extension; it gives the
  // extension its one attribute, the integer MaskValue.
  catmodel::defineStartup("MSKCatalog.CATfct", "MSKClient", "MSKExtensionLT", {{"MaskValue", tk_integer}});
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  auto& top = b.product("Top.CATProduct");
  top.instance(bolt);
  b.build();
  CATDocument* t = b.document(top);
  // The mask manager's way: a container with an instance of the startup, then extensions.
  CATIContainer* container = nullptr;
  ASSERT_EQ(CATCreateApplicativeContainer(reinterpret_cast<void**>(&container), t, "CATFeatCont",
                                          IID_CATIContainer, "", "MSKContainer"),
            S_OK);
  CATOsmSUHandler handler("MSKExtensionLT", "MSKClient", "MSKCatalog.CATfct");
  CATISpecObject_var startup;
  ASSERT_EQ(handler.Instanciate(startup, container, "MSKExtensionLT"), S_OK);
  CATOsmSUHandler wrongClient("MSKExtensionLT", "Other", "MSKCatalog.CATfct");
  CATISpecObject_var refused;
  // The startup and catalogue are the right ones and only the client differs, so the failure can
  // be put down to the client.
  EXPECT_EQ(wrongClient.Instanciate(refused, container, "x"), E_FAIL);
  container->Release();
  // The id is the startup and the catalogue, each in backquotes, joined by '@'. The same text
  // without the backquotes is refused further down.
  const char* id = "`MSKExtensionLT`@`MSKCatalog.CATfct`";
  auto* extendable = query<CATIOsmExtendable>(catmodel::findProduct(t, "Bolt.1"));
  ASSERT_NE(extendable, nullptr);
  CATISpecAttrAccess* mask = nullptr;
  EXPECT_EQ(extendable->QueryExtension(id, IID_CATISpecAttrAccess, reinterpret_cast<void**>(&mask)), E_FAIL);
  EXPECT_EQ(extendable->AddExtension("MSKExtensionLT@MSKCatalog.CATfct"), E_FAIL);  // malformed
  ASSERT_EQ(extendable->AddExtension(id), S_OK);
  // Adding twice is not an error: S_FALSE says that the extension was already there. A caller
  // testing with SUCCEEDED cannot tell the two answers apart.
  EXPECT_EQ(extendable->AddExtension(id), S_FALSE);
  ASSERT_EQ(extendable->QueryExtension(id, IID_CATISpecAttrAccess, reinterpret_cast<void**>(&mask)), S_OK);
  EXPECT_EQ(mask->SetInteger(key(mask, "MaskValue"), 7), S_OK);
  mask->Release();
  // The root's own extension is another one.
  auto* rootExtendable = query<CATIOsmExtendable>(catmodel::findProduct(t, ""));
  // The root has nothing to remove and answers S_FALSE. The query after it shows that Bolt.1 kept
  // its extension.
  EXPECT_EQ(rootExtendable->RemoveExtension(id), S_FALSE);
  rootExtendable->Release();
  ASSERT_EQ(extendable->QueryExtension(id, IID_CATISpecAttrAccess, reinterpret_cast<void**>(&mask)), S_OK);
  // The 7 was written through an interface that has since been released, so the value lives in the
  // extension and not in the interface object.
  EXPECT_EQ(mask->GetInteger(key(mask, "MaskValue")), 7);
  EXPECT_EQ(extendable->RemoveExtension(id), S_OK);
  // The interface is still counted and can be called after the removal, but it no longer reaches
  // an extension, so the write is refused.
  EXPECT_EQ(mask->SetInteger(key(mask, "MaskValue"), 8), E_FAIL);  // detached
  mask->Release();
  EXPECT_EQ(extendable->QueryExtension(id, IID_CATISpecAttrAccess, reinterpret_cast<void**>(&mask)), E_FAIL);
  extendable->Release();
}

// Fills one container from two clients, lists it by client, removes a member and then the
// container itself. Each removal is checked by what is left, by the dirty flag and, at the end, by
// the saved file.
TEST_F(SpecModelTest, AnApplicativeContainerIsEmptiedByClientAndRemoved) {
  catmodel::defineStartup("MSKCatalog.CATfct", "MSKClient", "MSKExtensionLT", {{"MaskValue", tk_integer}});
  catmodel::defineStartup("Notes.CATfct", "Notes", "NoteLT", {});
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  bolt.body("PartBody");
  auto& top = b.product("Top.CATProduct");
  top.instance(bolt);
  b.build();
  CATDocument* t = b.document(top);
  CATIContainer* container = nullptr;
  ASSERT_EQ(CATCreateApplicativeContainer(reinterpret_cast<void**>(&container), t, "CATFeatCont",
                                          IID_CATIContainer, "", "MSKContainer"),
            S_OK);
  CATISpecObject_var startup, note;
  ASSERT_EQ(
      CATOsmSUHandler("MSKExtensionLT", "MSKClient", "MSKCatalog.CATfct").Instanciate(startup, container, ""),
      S_OK);
  ASSERT_EQ(CATOsmSUHandler("NoteLT", "Notes", "Notes.CATfct").Instanciate(note, container, "Note.1"), S_OK);
  const char* id = "`MSKExtensionLT`@`MSKCatalog.CATfct`";
  auto* extendable = query<CATIOsmExtendable>(catmodel::findProduct(t, "Bolt.1"));
  // No container is named here, yet the extension is counted below among the MSKClient members of
  // the container made above.
  ASSERT_EQ(extendable->AddExtension(id), S_OK);

  // The members of each client; the compound container has none.
  auto* client = query<CATIClientContainer>(container);
  ASSERT_NE(client, nullptr);
  // Gives -1 when the listing fails and 0 when it succeeds with no members. The test needs both: 0
  // for a client without members, -1 once the container is gone.
  auto listed = [client](const char* clientId, const IID& iid) {
    CATListValCATBaseUnknown_var* members = nullptr;
    if (FAILED(client->ListMembers(iid, clientId, members)) || !members) return -1;
    const int n = members->Size();
    delete members;
    return n;
  };
  EXPECT_EQ(listed("MSKClient", IID_CATISpecObject), 2);  // the startup and the product's extension
  EXPECT_EQ(listed("Notes", IID_CATISpecObject), 1);
  EXPECT_EQ(listed("Other", IID_CATISpecObject), 0);
  // The interface id filters as well as the client: the two MSKClient members are specification
  // objects, but neither is a product.
  EXPECT_EQ(listed("MSKClient", IID_CATIProduct), 0);
  CATIContainer* compound = t->GetCompoundContainer();
  EXPECT_EQ(query<CATIClientContainer>(compound), nullptr);
  EXPECT_EQ(query<LifeCycleObject>(compound), nullptr);
  compound->Release();

  // A member leaves through the container that holds it, once.
  CATISpecObject* extension = nullptr;
  ASSERT_EQ(extendable->QueryExtension(id, IID_CATISpecObject, reinterpret_cast<void**>(&extension)), S_OK);
  CATIContainer* holder = extension->GetFeatContainer();
  ASSERT_NE(holder, nullptr);
  // The flag is cleared first because the earlier additions may have set it; only then does a
  // dirty document prove that `Remove` did it.
  t->SetDirty(FALSE);
  EXPECT_EQ(holder->Remove(extension), S_OK);
  EXPECT_TRUE(t->IsDirty());
  EXPECT_EQ(holder->Remove(extension), E_FAIL);
  holder->Release();
  extension->Release();
  CATISpecObject* gone = nullptr;
  EXPECT_EQ(extendable->QueryExtension(id, IID_CATISpecObject, reinterpret_cast<void**>(&gone)), E_FAIL);
  extendable->Release();
  // Two members less the extension leaves the startup instance. The container had to notice a
  // removal made through `holder`.
  EXPECT_EQ(listed("MSKClient", IID_CATISpecObject), 1);
  // A feature of another container is not this one's to remove.
  CATBaseUnknown* body = catmodel::findFeature(b.document(bolt), "PartBody");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(container->Remove(body), E_FAIL);

  // Removed, the container leaves its document with what it still holds.
  auto* life = query<LifeCycleObject>(container);
  ASSERT_NE(life, nullptr);
  t->SetDirty(FALSE);
  // `remove()` takes the container out of the document but does not give back the caller's count,
  // so the release still follows.
  life->remove();
  life->Release();
  EXPECT_TRUE(t->IsDirty());
  CATIContainer* again = nullptr;
  // The container can no longer be found by name, although `container` and `client` are still held
  // here.
  EXPECT_EQ(
      CATGetApplicativeContainer(reinterpret_cast<void**>(&again), t, IID_CATIContainer, "MSKContainer"),
      E_FAIL);
  EXPECT_EQ(listed("Notes", IID_CATISpecObject), -1);  // detached
  client->Release();
  container->Release();
  // Saved and read again without it.
  const std::string saved = dir() + "/Saved.CATProduct";
  ASSERT_EQ(CATDocumentServices::SaveAs(*t, saved.c_str()), S_OK);
  // Searches the raw bytes for the container's name, which would also find a leftover reference to
  // it.
  EXPECT_EQ(rq3test::readFile(saved).find("MSKContainer"), std::string::npos);
}

// Adds, repeats, removes and empties a selection, then compares the recorded events. Only calls
// that change the set leave an event, so the list is shorter than the list of calls.
TEST_F(SpecModelTest, SelectionSetsRecordTheirChanges) {
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  bolt.body("PartBody");
  auto& top = b.product("Top.CATProduct");
  b.product("Sub.CATProduct").instance(bolt);
  // Asking the builder for Sub.CATProduct a second time gives the same product, so the instance
  // placed here already contains Bolt.1.
  top.instance(b.product("Sub.CATProduct"));
  b.build();
  CATPathElement* path = catmodel::pathTo(b.document(top), "Sub.1/Bolt.1", "PartBody");
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(catmodel::describe(path), "Top/Sub.1/Bolt.1/PartBody");
  EXPECT_EQ(catmodel::pathTo(b.document(top), "Sub.1/Nut.1"), nullptr);
  CATCSO cso;
  EXPECT_EQ(cso.AddElement(path, 1), S_OK);
  // A copy is another object with the same elements. It is refused as a duplicate and later
  // removes the original, so the set compares paths by content and not by address.
  CATPathElement same(*path);
  EXPECT_EQ(cso.AddElement(&same), S_FALSE);  // equal elements
  EXPECT_EQ(cso.RemoveElement(&same), S_OK);
  cso.AddElement(path);
  cso.Empty();
  // A whole set added: each path once, the set left as it was; also the set itself.
  CATSO picked;
  picked.AddElement(path);
  EXPECT_EQ(cso.AddSO(&picked, 1), S_OK);
  // Adding a set to itself must not loop or double its entries. The path is already there, so
  // nothing changes and no event is recorded.
  EXPECT_EQ(cso.AddSO(&cso, 1), S_OK);
  EXPECT_EQ(cso.AddSO(nullptr, 1), E_FAIL);
  EXPECT_EQ(cso.GetSize(), 1);
  EXPECT_EQ(picked.GetSize(), 1);
  path->Release();
  std::vector<std::string> seen;
  for (const catmodel::SelectionEvent& e : catmodel::selectionEvents())
    seen.push_back(e.set + " " + e.kind + " " + e.path + " " + std::to_string(e.flag));
  // Five events: add with flag 1, remove, add with the default flag 0, empty, and the add from
  // `picked` with flag 1. The empty event has no path, hence its two spaces. The duplicate add,
  // the set added to itself, the null set and the filling of `picked` leave none.
  EXPECT_EQ(seen, (std::vector<std::string>{"CSO add Top/Sub.1/Bolt.1/PartBody 1",
                                            "CSO remove Top/Sub.1/Bolt.1/PartBody 0",
                                            "CSO add Top/Sub.1/Bolt.1/PartBody 0", "CSO empty  0",
                                            "CSO add Top/Sub.1/Bolt.1/PartBody 1"}));
}

// Prints two sheets to a file and once more to a folder that does not exist, then checks the bytes
// written and the records of both attempts.
TEST_F(SpecModelTest, PrintingWritesTheFileAndIsRecorded) {
  catmodel::installPrinter("PostScript Printer", {"A4", "A3"});
  catmodel::installPrinter("Microsoft Print to PDF", {"Letter", "A4"}, "A4");
  catmodel::SessionBuilder b(dir());
  auto& drawing = b.document("D.CATDrawing");
  drawing.sheet("Sheet.1");
  drawing.sheet("Sheet.2");
  b.build();
  CATPrinterManager::Begin();
  ASSERT_EQ(CATPrinterManager::GetPrinterCount(), 2);
  CATPrinter pdf;
  // Printers count from 0 in the order they were installed, so 1 is the PDF printer and 2 is
  // already past the end.
  ASSERT_EQ(CATPrinterManager::GetPrinter(1, pdf), S_OK);
  CATPrintForm form;
  ASSERT_EQ(pdf.GetDefaultForm(form), S_OK);
  // Letter comes first in the printer's list, so the A4 answer comes from the default named at
  // installation and not from the first form.
  EXPECT_EQ(text(form.GetName()), "A4");
  CATPrinter none;
  EXPECT_EQ(CATPrinterManager::GetPrinter(2, none), E_FAIL);
  auto* d = query<CATIDftDocumentServices>(b.document(drawing));
  CATIDrawing* root = nullptr;
  d->GetDrawing(IID_CATIDrawing, reinterpret_cast<void**>(&root));
  d->Release();
  CATListValCATBaseUnknown_var* sheets = root->GetSheetList();
  CATListPtrCATPrintImage images;
  for (int i = 1; i <= sheets->Size(); ++i) {
    auto* printable = query<CATIPrintableDrafting>((*sheets)[i]);
    CATPrintImage* image = nullptr;
    printable->GetPrintImage(image);
    // The list holds plain pointers, and each image keeps the count it was returned with. They
    // stay usable after the drawing is released and must be released one by one after printing.
    images.Append(image);
    printable->Release();
  }
  delete sheets;
  root->Release();
  const std::string out = dir() + "/D.pdf";
  CATPrinterDevice device(pdf, out.c_str());
  CATPrintParameters parameters;
  parameters.SetCurrentForm(CATPrintForm("A4", 1));
  ASSERT_EQ(device.Print(images, parameters), S_OK);
  CATPrinterDevice nowhere(pdf, (dir() + "/no/such/folder/D.pdf").c_str());
  // The same images and parameters printed well just before, so the failure comes from the path
  // alone.
  EXPECT_EQ(nowhere.Print(images, parameters), E_FAIL);
  for (int i = 1; i <= images.Size(); ++i) images[i]->Release();
  CATPrinterManager::End();
  const std::string bytes = rq3test::readFile(out);
  EXPECT_EQ(bytes.compare(0, 8, "%PDF-1.4"), 0);
  // In PDF, "(text) Tj" draws a text. Finding it for the second sheet shows that the printing went
  // past the first one; it also relies on the page content being written uncompressed.
  EXPECT_NE(bytes.find("(Sheet.2) Tj"), std::string::npos);
  std::vector<catmodel::PrintRecord> prints = catmodel::prints();
  // The failed print is recorded too, with its result, so a record alone does not mean that a file
  // was written.
  ASSERT_EQ(prints.size(), 2u);
  EXPECT_EQ(prints[0].printer, "Microsoft Print to PDF");
  EXPECT_EQ(prints[0].form, "A4");
  EXPECT_EQ(prints[0].orientation, 1);
  EXPECT_EQ(prints[0].sheets.size(), 2u);
  EXPECT_EQ(prints[1].result, E_FAIL);
  // Both prints ran between one `Begin` and one `End`, so they count as a single session.
  EXPECT_EQ(catmodel::printSessions(), 1);
}

// Collects one pointer of each kind while the session lives, ends the session, and calls them
// again. Each must answer in its own way without reaching for what is gone: by E_FAIL, by null, by
// an empty list or by a count of 0.
TEST_F(SpecModelTest, HandlesHeldPastTheSessionAnswerFailures) {
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  bolt.body("PartBody").material("Steel");
  auto& top = b.product("Top.CATProduct");
  top.instance(bolt);
  top.scene("S").product("Bolt.1");
  auto& drawing = b.document("D.CATDrawing");
  drawing.sheet("Sheet.1").format("A4 ISO").view("V").shows(bolt);
  b.build();
  auto* body = query<CATIMaterialSupport>(catmodel::findFeature(b.document(bolt), "PartBody"));
  CATIPositionedMaterial* material = nullptr;
  ASSERT_EQ(body->GetAppliedMaterial(material), S_OK);
  auto* services = query<CATIDftDocumentServices>(b.document(drawing));
  CATIDrawing* root = nullptr;
  services->GetDrawing(IID_CATIDrawing, reinterpret_cast<void**>(&root));
  services->Release();
  CATListValCATBaseUnknown_var* sheets = root->GetSheetList();
  auto* sheet = query<CATISheet>((*sheets)[1]);
  delete sheets;
  CATListValCATBaseUnknown_var* views = sheet->GetViewList();
  auto* view = query<CATIView>((*views)[1]);
  delete views;
  auto* automation = query<CATIABase>(catmodel::findProduct(b.document(top), ""));
  CATBaseDispatch* item = nullptr;
  CATBSTR name = SysAllocString(u"ScenesCollection");
  ASSERT_EQ(automation->GetItem(name, item), S_OK);
  SysFreeString(name);
  auto* scenes = query<CATIACollection>(item);
  item->Release();
  CATIContainer* compound = b.document(top)->GetCompoundContainer();

  catmodel::reset();
  CATIMaterialFeature* feature = nullptr;
  EXPECT_EQ(material->GetMaterialFeature(feature), E_FAIL);
  material->Release();
  // `material` was released on the line before and still holds the old address. The failing call
  // has to overwrite it with null, which the next line checks.
  EXPECT_EQ(body->GetAppliedMaterial(material), E_FAIL);
  EXPECT_EQ(material, nullptr);
  CATListValCATBaseUnknown_var* gone = root->GetSheetList();
  // After the session the sheet list is empty but not null, so a caller can loop over it without a
  // check; it still has to be deleted.
  EXPECT_EQ(gone->Size(), 0);
  delete gone;
  EXPECT_EQ(view->GetLinkedObject(), nullptr);
  CATListValCATBaseUnknown_var* left = sheet->GetViewList();
  EXPECT_EQ(left->Size(), 0);
  delete left;
  CATLONG count = -1;
  // The collection succeeds with 0 members where others fail. Starting from -1 shows that the 0
  // was really written.
  EXPECT_EQ(scenes->get_Count(count), S_OK);
  EXPECT_EQ(count, 0);
  CATListValCATBaseUnknown_var* members = nullptr;
  EXPECT_EQ(compound->ListMembersHere("CATIContainer", members), E_FAIL);
  // The pointers own their counts even without a session, so they are released here as usual; this
  // also checks that the last release works after a reset.
  for (CATBaseUnknown* o :
       std::vector<CATBaseUnknown*>{body, root, sheet, view, automation, scenes, compound})
    o->Release();
}

}  // namespace
