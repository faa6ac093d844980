// Shape representations on builder-made sessions: the active one, paths,
// listing in the host's order, adding and activating, replacing a file with the
// customer hook, and the cgr questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDictionary.h"
#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "CATPrsWorkModeServices.h"
#include "CATScriptUtilities.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3ECAAEntryPoints.h"
#include "ToolsTestWorld.h"
#include "WinError.h"

namespace {

//   Top.CATProduct
//     Bolt.1 .. Bolt.3   Bolt.CATPart: its own "Default", "Light" (Light.cgr), "Heavy" (Heavy.CATPart)
//     Nut.1              Nut.CATPart in visualisation mode: "Default", "Light"
//     Housing.1          component: "Alt" (Alt.model), "Default" (Housing.cgr), the default one
//     Plain.1            component: "B" (Light.cgr), "A" (Alt.model), no default name
//     Bare.1             component without representation
//     Cover.1            component: "Default" (Cover.cgr), the default one
class RQ3CAAToolsShapeRepTest : public ToolsTestWorld {
 protected:
  // Each product of the tree stands for one situation the tests need, as drawn above. Several
  // tests later build on the same folder with another SessionBuilder to add or redefine documents,
  // so what is set here is only their starting point.
  void SetUp() override {
    ToolsTestWorld::SetUp();
    // The customer entry points answer on the session, as when the host loaded their library.
    RQ3CAAEntryPointsImplRegistration();
    catmodel::SessionBuilder b(cad());
    auto& light = b.cgr("Light.cgr");
    auto& alt = b.document("Alt.model");
    auto& bolt = b.part("Bolt.CATPart");
    // Heavy is itself a CATPart on purpose: it is the representation that a part's listing must
    // leave out, while Light must stay.
    bolt.shapeRep("Light", light).shapeRep("Heavy", b.part("Heavy.CATPart"));
    auto& nut = b.part("Nut.CATPart");
    nut.shapeRep("Light", light);
    b.part("Pin.CATPart");
    auto& top = b.product("Top.CATProduct");
    top.instance(bolt);
    top.instance(bolt);
    top.instance(bolt);
    top.instance(nut).visualisation();
    // Alt is added before Default so that the host's own order differs from the order the listing
    // must return.
    top.component("Housing")
        .shapeRep("Alt", alt)
        .shapeRep("Default", b.cgr("Housing.cgr"))
        .defaultRep("Default");
    top.component("Plain").shapeRep("B", light).shapeRep("A", alt);
    top.component("Bare");
    top.component("Cover").shapeRep("Default", b.cgr("Cover.cgr")).defaultRep("Default");
    // Belongs to no product here; its contents serve the hook test as a recognisable new file.
    b.cgr("Hooked.cgr");
    b.open(top).build();
    top_ = b.document(top);
    // New files go to a folder beside the session's documents, so a path tells at once whether a
    // representation still points to the old file or to the new one.
    mkdir((dir() + "/staging").c_str(), 0755);
  }
  void TearDown() override {
    // Back to the registration of the library, whatever a test removed.
    RQ3CAAEntryPointsImplRegistration();
    ToolsTestWorld::TearDown();
  }
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  CATUnicodeString file(const std::string& name) const {
    return CATUnicodeString((cad() + "/" + name).c_str());
  }
  std::string staging(const std::string& name) const { return dir() + "/staging/" + name; }
  std::string active(CATIProduct* product) {
    CATUnicodeString name;
    // The marker keeps a failed call apart from a successful one that returns an empty name, which
    // is the normal answer for an instance with no active representation.
    return SUCCEEDED(tools.getActiveShapeRepresentation(product, name)) ? text(name) : "<failed>";
  }
  std::string pathOf(CATIProduct* product, const char* shape) {
    CATUnicodeString path;
    return SUCCEEDED(tools.getShapePathName(product, shape, path)) ? text(path) : "<failed>";
  }
  // The listing as "name=path" entries, paths relative to cad().
  std::vector<std::string> listing(CATIProduct* product, const CATUnicodeString& fileName,
                                   RQ3CAAToolsSwitchMgt& switcher, HRESULT* rc = nullptr) {
    CATListValCATUnicodeString names, paths;
    CATListValCATUnicodeString* n = &names;
    CATListValCATUnicodeString* p = &paths;
    HRESULT result = tools.getShapeRepresentations(product, fileName, &switcher, n, p);
    if (rc) *rc = result;
    std::vector<std::string> out;
    // The two lists run in parallel, the path at position i belonging to the name at position i,
    // so they must have the same length before they are read together.
    EXPECT_EQ(names.Size(), paths.Size());
    for (int i = 1; i <= names.Size(); ++i) {
      std::string path = text(paths[i]);
      // Searching backwards from position 0 only finds the folder at the very start. For cad() +
      // "/Light.cgr" the folder and its slash are cut off, leaving "Light.cgr"; a path outside the
      // folder stays whole.
      if (path.rfind(cad() + "/", 0) == 0) path = path.substr(cad().size() + 1);
      out.push_back(text(names[i]) + "=" + path);
    }
    return out;
  }
  static int hostMode(CATIProduct* product) {
    // A failed query gives -1, so it cannot pass for the mode 0 that the tests expect.
    int mode = -1;
    return SUCCEEDED(CATPrsWorkModeServices::GetWorkMode(product, mode)) ? mode : -1;
  }
  // Builds the complete log record, so the tests count exact combinations of method, code and
  // message.
  static std::string err(const char* operation, int code, const std::string& message) {
    return record(std::string("RQ3CAAToolsCommon::") + operation, code, message);
  }
  void installHook(catmodel::ScriptBody body) {
    // The file only has to exist in the folder for custom scripts; its single quote carries no
    // behaviour. What the hook does comes from the body registered under the same file name, so
    // the two names must match.
    rq3test::writeFile(installation().dir() + "/custom_CATScript/EntryPointBeforeLocalSave.CATScript", "'");
    catmodel::registerScript("EntryPointBeforeLocalSave.CATScript", body);
  }

  RQ3CAAToolsCommon tools;
  CATDocument* top_ = nullptr;
};

TEST_F(RQ3CAAToolsShapeRepTest, TheActiveRepresentationOfAnInstance) {
  EXPECT_EQ(active(at("Bolt.1")), "");
  // No active representation is a success with an empty name, noted in the journal and not in the
  // error log.
  EXPECT_NE(xmlJournal().find("Active shape is empty"), std::string::npos);
  EXPECT_EQ(tools.setActiveShapeRepresentation(at("Bolt.2"), "Light"), S_OK);
  EXPECT_EQ(active(at("Bolt.2")), "Light");
  EXPECT_EQ(active(at("Bolt.1")), "");  // for this instance only
  // Activating an unknown name fails and leaves the earlier choice in place, as the next line
  // checks.
  EXPECT_EQ(tools.setActiveShapeRepresentation(at("Bolt.2"), "Unknown"), E_FAIL);
  EXPECT_EQ(active(at("Bolt.2")), "Light");

  // Bolt.3 and Bolt.1 fail at different points: the first has no interface to ask, the second has
  // it but the call fails. The log tells them apart as codes 9002 and 9003.
  catmodel::refuseInterface(at("Bolt.3"), "CATIProductInSession");
  // A leftover value shows that a failure clears the name, so a caller cannot take an old one for
  // the answer.
  CATUnicodeString name = "stale";
  EXPECT_EQ(tools.getActiveShapeRepresentation(at("Bolt.3"), name), E_FAIL);
  EXPECT_TRUE(name.IsNull());
  catmodel::failCall(at("Bolt.1"), "GetActiveShapeName");
  EXPECT_EQ(tools.getActiveShapeRepresentation(at("Bolt.1"), name), E_FAIL);
  const std::string log = systemLog();
  EXPECT_EQ(count(log, err("setActiveShapeRepresentation", 9003, "Failed call : SetActiveShapeRep")), 1);
  EXPECT_EQ(count(log, err("getActiveShapeRepresentation", 9002, "Null object : p_catiproductinsession")), 1);
  EXPECT_EQ(count(log, err("getActiveShapeRepresentation", 9003, "Failed call : GetActiveShapeName")), 1);
}

TEST_F(RQ3CAAToolsShapeRepTest, CountsAndPaths) {
  int shapes = -1;
  EXPECT_EQ(tools.getNumberOfShapes(at("Bolt.1"), shapes), S_OK);
  // The part's own Default plus Light and Heavy make three. Unlike the listing, the count includes
  // representations that are CATParts.
  EXPECT_EQ(shapes, 3);
  EXPECT_EQ(tools.getNumberOfShapes(at("Bare.1"), shapes), S_OK);
  // Having no representation is a valid answer of 0; only a null product makes the call fail.
  EXPECT_EQ(shapes, 0);
  EXPECT_EQ(tools.getNumberOfShapes(nullptr, shapes), E_FAIL);

  EXPECT_EQ(pathOf(at("Bolt.1"), "Light"), cad() + "/Light.cgr");
  EXPECT_EQ(pathOf(at("Bolt.1"), "None"), "<failed>");
  CATUnicodeString path;
  EXPECT_EQ(tools.getMasterShapeRepresentationPathName(at("Bolt.1"), path), S_OK);
  EXPECT_EQ(text(path), cad() + "/Bolt.CATPart");
  EXPECT_EQ(tools.getDefaultShapePathName(at("Housing.1"), path), S_OK);
  EXPECT_EQ(text(path), cad() + "/Housing.cgr");
  // For a component the product path is that of its default representation; without one, as for
  // Bare.1 below, it is empty.
  EXPECT_EQ(text(tools.getProductPath(at("Housing.1"))), cad() + "/Housing.cgr");
  // No master representation: an empty path is a failure even when the host succeeds.
  EXPECT_EQ(tools.getMasterShapeRepresentationPathName(at("Bare.1"), path), E_FAIL);
  EXPECT_TRUE(path.IsNull());
  EXPECT_EQ(tools.getDefaultShapePathName(at("Bare.1"), path), E_FAIL);
  EXPECT_TRUE(tools.getProductPath(at("Bare.1")).IsNull());
  EXPECT_NE(xmlJournal().find("Path is empty"), std::string::npos);
}

TEST_F(RQ3CAAToolsShapeRepTest, APartListsItsRepresentationsThatAreNotCATParts) {
  RQ3CAAToolsSwitchMgt switcher(1);
  // Of the three representations, Default is Bolt.CATPart and Heavy is Heavy.CATPart, so only
  // Light is left.
  EXPECT_EQ(listing(at("Bolt.1"), "Bolt.CATPart", switcher), (std::vector<std::string>{"Light=Light.cgr"}));
  // Only its own representation: nothing.
  catmodel::SessionBuilder b(cad());
  b.product("Solo.CATProduct").instance(b.part("Pin.CATPart"));
  b.build();
  CATIProduct* pin = catmodel::findProduct(catmodel::findDocument(cad() + "/Solo.CATProduct"), "Pin.1");
  EXPECT_TRUE(listing(pin, "Pin.CATPart", switcher).empty());
}

// A file is listed as a part whatever the letter case of its extension: only
// the representations that are not CATParts.
TEST_F(RQ3CAAToolsShapeRepTest, APartIsKnownByItsExtensionInAnyLetterCase) {
  RQ3CAAToolsSwitchMgt switcher(1);
  // The last name is nothing but the extension and still counts as a part.
  for (const char* name : {"Bolt.CATPart", "Bolt.catpart", "BOLT.CatPART", ".CATPart"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(listing(at("Bolt.1"), name, switcher), (std::vector<std::string>{"Light=Light.cgr"}));
  }
  CATUnicodeString wide;
  // The name holds a character outside any single-byte Latin set, so the extension must also be
  // recognised in a name that needs UTF-16.
  wide.SetText16(u"Bolt\u4E00.CatPart");
  EXPECT_EQ(listing(at("Bolt.1"), wide, switcher), (std::vector<std::string>{"Light=Light.cgr"}));
  // Near misses are listed as any other file is.
  const std::vector<std::string> other = listing(at("Bolt.1"), "Bolt.CATProduct", switcher);
  // The part listing and the general one must differ here. If they were equal, the loop below
  // could not show which of the two a near miss received.
  ASSERT_NE(other, (std::vector<std::string>{"Light=Light.cgr"}));
  // The names miss by one letter too many or too few, by a missing dot, or by one wrong character.
  // The byte E1 differs from the letter a (61) only in its top bit, so a comparison that drops
  // that bit would wrongly accept it.
  for (const char* name :
       {"Bolt.CATParts", "Bolt_CATPart", "Bolt.CATPar", "CATPart", "Bolt.CATP\xE1rt", "Bolt.CAT@art"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(listing(at("Bolt.1"), name, switcher), other);
  }
}

TEST_F(RQ3CAAToolsShapeRepTest, AVisualisationPartIsSwitchedForTheListingOnly) {
  RQ3CAAToolsSwitchMgt switcher(1);
  CATIProduct* nut = at("Nut.1");
  // The part must start in mode 0; otherwise the check after the listing would not prove that the
  // mode was restored.
  ASSERT_EQ(hostMode(nut), 0);
  EXPECT_EQ(listing(nut, "Nut.CATPart", switcher), (std::vector<std::string>{"Light=Light.cgr"}));
  EXPECT_EQ(hostMode(nut), 0);
  std::vector<std::string> switches;
  for (const auto& e : catmodel::events("setWorkMode")) switches.push_back(e.document + "=" + e.format);
  // Exactly two switches are expected, to mode 1 for reading and back to 0. The final mode alone
  // would not show whether a switch had taken place.
  EXPECT_EQ(switches, (std::vector<std::string>{"Nut.1=1", "Nut.1=0"}));
  // The switcher keeps the part with visualisation as the mode to restore.
  CATIProduct* registered = nullptr;
  EXPECT_EQ(switcher.getCATIProduct("Nut.CATPart", registered), S_OK);
  unsigned char inVisu = 0;
  switcher.isInVisuMode("Nut.CATPart", inVisu);
  EXPECT_EQ(inVisu, 1);
}

// Given a file name that is not a part, the listing keeps every kind of representation and only
// moves the default one to the front.
TEST_F(RQ3CAAToolsShapeRepTest, AProductListsItsDefaultRepresentationFirst) {
  RQ3CAAToolsSwitchMgt switcher(1);
  // The host lists Default last; the listing puts it first.
  EXPECT_EQ(listing(at("Housing.1"), "Top.CATProduct", switcher),
            (std::vector<std::string>{"Default=Housing.cgr", "Alt=Alt.model"}));
  // Without a default name nothing is put in front: the host's order.
  EXPECT_EQ(listing(at("Plain.1"), "Top.CATProduct", switcher),
            (std::vector<std::string>{"B=Light.cgr", "A=Alt.model"}));
  EXPECT_TRUE(listing(at("Bare.1"), "Top.CATProduct", switcher).empty());
}

TEST_F(RQ3CAAToolsShapeRepTest, AnInvalidRepresentationPathIsNotListed) {
  catmodel::SessionBuilder b(cad());
  // The component gets one representation whose path contains a drive twice and one that is valid.
  // The bad one must be skipped and reported in the journal without losing the one after it.
  b.product("Top.CATProduct")
      .component("Broken")
      .shapeRep("Bad", "C:\\a\\C:\\b.cgr", "cgr")
      .shapeRep("Good", b.cgr("Light.cgr"));
  b.build();
  RQ3CAAToolsSwitchMgt switcher(1);
  CATIProduct* broken = catmodel::findProduct(b.document(b.product("Top.CATProduct")), "Broken.1");
  EXPECT_EQ(listing(broken, "Top.CATProduct", switcher), (std::vector<std::string>{"Good=Light.cgr"}));
  EXPECT_NE(xmlJournal().find("The shape path is not correct : [C:\\a\\C:\\b.cgr]"), std::string::npos);
}

// The return code does not tell the whole story: a null product and a product without the needed
// interface both give S_OK with nothing listed, and only the log shows the problem. A null
// switcher does fail.
TEST_F(RQ3CAAToolsShapeRepTest, ListingErrors) {
  RQ3CAAToolsSwitchMgt switcher(1);
  CATListValCATUnicodeString names, paths;
  CATListValCATUnicodeString* n = &names;
  CATListValCATUnicodeString* p = &paths;
  EXPECT_EQ(tools.getShapeRepresentations(nullptr, "Bolt.CATPart", &switcher, n, p), S_OK);
  EXPECT_EQ(tools.getShapeRepresentations(at("Bolt.1"), "Bolt.CATPart", nullptr, n, p), E_FAIL);
  catmodel::refuseInterface(at("Housing.1"), "CATIAProduct");
  EXPECT_EQ(tools.getShapeRepresentations(at("Housing.1"), "Top.CATProduct", &switcher, n, p), S_OK);
  EXPECT_EQ(names.Size(), 0);
  const std::string log = systemLog();
  // The two spaces after the colon are part of the logged text, and the record is matched exactly.
  EXPECT_EQ(count(log, err("getShapeRepresentations", 9001, "Null input :  ipi_catiproduct")), 1);
  EXPECT_EQ(count(log, err("getShapeRepresentations", 9001, "Null input : ip_switcher")), 1);
  EXPECT_EQ(count(log, err("getShapeRepresentations", 9002, "Null object : pi_product")), 1);
}

TEST_F(RQ3CAAToolsShapeRepTest, AddingARepresentationForOneInstanceOrForAll) {
  // Copying an existing cgr gives the new file valid contents under a name the session does not
  // know yet.
  rq3test::writeFile(staging("Simple.cgr"), rq3test::readFile(cad() + "/Light.cgr"));
  EXPECT_EQ(tools.addShapeRepAndActivateInstance(at("Bolt.2"), staging("Simple.cgr").c_str()), S_OK);
  EXPECT_EQ(active(at("Bolt.1")), "");
  EXPECT_EQ(active(at("Bolt.2")), "Shape 1");
  EXPECT_EQ(active(at("Bolt.3")), "");
  // The path is found through Bolt.3 although the shape was added through Bolt.2: the
  // representation belongs to the part that the instances share, while the activation above
  // concerns Bolt.2 alone.
  EXPECT_EQ(pathOf(at("Bolt.3"), "Shape 1"), staging("Simple.cgr"));

  rq3test::writeFile(staging("Plain.model"), rq3test::readFile(cad() + "/Alt.model"));
  EXPECT_EQ(tools.addShapeRepAndActivateAllInstances(at("Plain.1"), staging("Plain.model").c_str()), S_OK);
  EXPECT_EQ(active(at("Plain.1")), "Shape 1");

  // A file that is not there: nothing is done.
  EXPECT_EQ(tools.addShapeRepAndActivateAllInstances(at("Bare.1"), staging("None.cgr").c_str()), S_OK);
  // Starting from -1 shows that the 0 was really written by the call. The missing file returned
  // S_OK, so the count is what proves that nothing was added.
  int shapes = -1;
  tools.getNumberOfShapes(at("Bare.1"), shapes);
  EXPECT_EQ(shapes, 0);
  // "Shape 1" is taken already.
  EXPECT_EQ(tools.addShapeRepAndActivateAllInstances(at("Plain.1"), staging("Simple.cgr").c_str()), E_FAIL);
  // The name clash is detected when the shape is added, so the log has one failed
  // AddShapeRepresentation; the missing file before it left no such record.
  EXPECT_EQ(count(systemLog(),
                  err("addShapeRepAndActivateAllInstances", 9003, "Failed call : AddShapeRepresentation")),
            1);
}

TEST_F(RQ3CAAToolsShapeRepTest, ReplacingTheFileOfARepresentation) {
  const std::string newFile = staging("Cover.cgr");
  // The last argument allows the old file to be copied when the new one does not exist, which is
  // the case here. The representation is then moved to the copy, and the original stays readable
  // for the comparison below.
  EXPECT_EQ(tools.replaceShapeRepresentation(at("Cover.1"), "Default", file("Cover.cgr"), newFile.c_str(), 1),
            S_OK);
  EXPECT_EQ(pathOf(at("Cover.1"), "Default"), newFile);
  EXPECT_EQ(rq3test::readFile(newFile), rq3test::readFile(cad() + "/Cover.cgr"));
  EXPECT_NE(catmodel::findDocument(newFile), nullptr);  // what the instance shows now
  EXPECT_NE(xmlJournal().find("doesn't exist, need to copy file"), std::string::npos);

  // Equal files: only the journal line.
  EXPECT_EQ(tools.replaceShapeRepresentation(at("Cover.1"), "Default", newFile.c_str(), newFile.c_str(), 1),
            S_OK);
  EXPECT_NE(xmlJournal().find("No need to rename. Already renamed"), std::string::npos);
  EXPECT_TRUE(catmodel::scriptsRun().empty());  // the hook is for CATShape files only
}

TEST_F(RQ3CAAToolsShapeRepTest, ACATShapeGoesThroughTheCustomerHookFirst) {
  // Builds Cover again with a CATShape file as its representation, because the cgr that SetUp gave
  // it would never reach the hook.
  catmodel::SessionBuilder b(cad());
  auto& shape = b.document("Cover.CATShape");
  b.product("Top.CATProduct").component("Cover").shapeRep("Default", shape).defaultRep("Default");
  b.cgr("Hooked.cgr");
  b.build();
  CATIProduct* cover = catmodel::findProduct(b.document(b.product("Top.CATProduct")), "Cover.1");
  const std::string newFile = staging("Cover.CATShape");
  const std::string hooked = rq3test::readFile(cad() + "/Hooked.cgr");

  // The hook writes the new file itself: no copy of the old one.
  installHook([&](const catmodel::ScriptCall& call, CATVariant&) {
    // The hook receives the old path first and the new one second, as the recorded arguments below
    // confirm, so it writes to the second.
    rq3test::writeFile(call.arguments.at(1), hooked);
    return S_OK;
  });
  // A file already at the target shows whose contents win: "stale" must give way to what the hook
  // writes.
  rq3test::writeFile(newFile, "stale");
  EXPECT_EQ(
      tools.replaceShapeRepresentation(cover, "Default", shape.storageName().c_str(), newFile.c_str(), 1),
      S_OK);
  ASSERT_EQ(catmodel::scriptsRun().size(), 1u);
  EXPECT_EQ(catmodel::scriptsRun()[0].arguments, (std::vector<std::string>{shape.storageName(), newFile}));
  // The contents are those of Hooked.cgr and not of the old CATShape, so no copy was made over the
  // hook's result.
  EXPECT_EQ(rq3test::readFile(newFile), hooked);
  EXPECT_EQ(pathOf(cover, "Default"), newFile);

  // A hook that writes nothing: the stale file is deleted and the old one copied.
  const std::string second = staging("Second.CATShape");
  rq3test::writeFile(second, "stale");
  installHook([](const catmodel::ScriptCall&, CATVariant&) { return S_OK; });
  EXPECT_EQ(tools.replaceShapeRepresentation(cover, "Default", newFile.c_str(), second.c_str(), 1), S_OK);
  // The old file of this step is the one the first hook wrote, so a correct copy again holds the
  // contents of Hooked.cgr.
  EXPECT_EQ(rq3test::readFile(second), hooked);
  EXPECT_EQ(pathOf(cover, "Default"), second);

  // No hook installed (and then no interface at all): reported, the copy goes on.
  installHook([](const catmodel::ScriptCall&, CATVariant&) { return HRESULT(E_FAIL); });
  const std::string third = staging("Third.CATShape");
  // The hook now returns a failure, but the replacement still succeeds through the plain copy. The
  // failure only shows in the log counted at the end.
  EXPECT_EQ(tools.replaceShapeRepresentation(cover, "Default", second.c_str(), third.c_str(), 1), S_OK);
  // With the class out of the dictionary the entry point interface cannot be obtained at all.
  // TearDown registers it again, so later tests are not affected.
  CATDictionaryRemoveClass("RQ3ECAAEntryPoints");
  catmodel::SessionBuilder again(cad());
  again.product("Top.CATProduct").component("Cover").shapeRep("Default", again.document("Cover.CATShape"));
  again.build();
  CATIProduct* fresh = catmodel::findProduct(again.document(again.product("Top.CATProduct")), "Cover.1");
  const std::string fourth = staging("Fourth.CATShape");
  EXPECT_EQ(tools.replaceShapeRepresentation(fresh, "Default", file("Cover.CATShape"), fourth.c_str(), 1),
            S_OK);
  EXPECT_EQ(pathOf(fresh, "Default"), fourth);
  const std::string log = systemLog();
  // One record per cause: the hook that returned a failure for the third file, and the missing
  // interface for the fourth.
  EXPECT_EQ(count(log, err("replaceShapeRepresentation", 9003, "Failed call : entryPointBeforeLocalSave")),
            1);
  EXPECT_EQ(count(log, err("replaceShapeRepresentation", 9002, "Null object : pi_caa_entry_points")), 1);
}

// The new file must be in place before the old representation is touched. Each case fails to get
// that file for another reason, and the product must keep its path and its single representation.
TEST_F(RQ3CAAToolsShapeRepTest, AReplacementThatCannotHaveItsFileLeavesTheProductUnchanged) {
  const std::string before = pathOf(at("Cover.1"), "Default");
  int shapes = 0;
  struct Case {
    const char* what;
    CATUnicodeString oldFile;
    std::string newFile;
    unsigned char copy;
    std::string record;
  } cases[] = {
      {"the old file is missing", file("Missing.cgr"), staging("A.cgr"), 1,
       err("replaceShapeRepresentation", 9003, "Failed call : UTILFile::copyFile")},
      {"no copy asked and no new file", file("Cover.cgr"), staging("B.cgr"), 0,
       err("replaceShapeRepresentation", 9003, "Failed call : UTILFile::existingFile")},
      {"the target folder is missing", file("Cover.cgr"), dir() + "/none/C.cgr", 1,
       err("replaceShapeRepresentation", 9003, "Failed call : UTILFile::copyFile")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first and third cases expect the same record, so the log is taken before each call and
    // only the increase is counted.
    const std::string log = systemLog();
    EXPECT_EQ(
        tools.replaceShapeRepresentation(at("Cover.1"), "Default", c.oldFile, c.newFile.c_str(), c.copy),
        E_FAIL);
    EXPECT_EQ(pathOf(at("Cover.1"), "Default"), before);
    tools.getNumberOfShapes(at("Cover.1"), shapes);
    EXPECT_EQ(shapes, 1);
    // A failed replacement must not leave a file behind at the new path either.
    EXPECT_FALSE(rq3test::fileExists(c.newFile));
    EXPECT_EQ(count(systemLog(), c.record) - count(log, c.record), 1);
  }
  // An unknown shape name: nothing to remove.
  EXPECT_EQ(tools.replaceShapeRepresentation(at("Cover.1"), "Other", file("Cover.cgr"),
                                             staging("D.cgr").c_str(), 1),
            E_FAIL);
  EXPECT_EQ(pathOf(at("Cover.1"), "Default"), before);
  // Here the old file exists and can be copied, so the failure comes one step later, when the
  // named representation is to be removed.
  EXPECT_EQ(count(systemLog(), err("replaceShapeRepresentation", 9003, "Failed call : RemoveShapeRep")), 1);
}

TEST_F(RQ3CAAToolsShapeRepTest, ACgrForeignFileComponent) {
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  const std::string side = "<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\nIR1\n</ItemRevUID>\n";
  // The extension is in capitals, so the first check also shows that letter case does not matter.
  top.component("Upper").shapeRep("Default", b.cgr("x.CGR").sideFile(side)).defaultRep("Default");
  // This component has the same side file and is also built as a cgr, but its name ends in .bak.
  // The refusal therefore rests on the file name.
  top.component("Backup")
      .shapeRep("Default", b.document("y.cgr.bak", "cgr").sideFile(side))
      .defaultRep("Default");
  top.instance(b.part("Bolt.CATPart"));
  b.build();
  CATDocument* topDoc = b.document(top);
  RQ3CAAToolsSwitchMgt switcher(1);
  // The leftover text must be replaced by the path on success; on the refusal that follows, the
  // path from the first call must be cleared.
  CATUnicodeString cgr = "stale";
  EXPECT_TRUE(tools.isCgrForeignFile(catmodel::findProduct(topDoc, "Upper.1"), &switcher, cgr));
  EXPECT_EQ(text(cgr), cad() + "/x.CGR");
  EXPECT_FALSE(tools.isCgrForeignFile(catmodel::findProduct(topDoc, "Backup.1"), &switcher, cgr));
  EXPECT_TRUE(cgr.IsNull());
  EXPECT_FALSE(
      tools.isCgrForeignFile(catmodel::findProduct(topDoc, "Bolt.1"), &switcher, cgr));  // not a component
}

TEST_F(RQ3CAAToolsShapeRepTest, AFileLoadedOnlyAsACgr) {
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  auto& bracket = b.part("Bracket.CATPart");
  top.instance(bracket).visualisation();
  // Nut differs from Bracket in having a cached cgr whose name begins with the part's file name;
  // the answer must be the same for both.
  top.instance(b.part("Nut.CATPart"))
      .visualisation()
      .cgrCache(cad() + "/cache/cgr/Nut.CATPart.2024-03-05-10.42.07.cgr");
  top.instance(b.part("xBracket.CATPart"));  // merely contains the name
  b.build();
  auto inVisu = [&](const char* name) {
    // The value 9 is neither of the two answers, so a flag that was never written cannot pass a
    // check.
    unsigned char flag = 9;
    EXPECT_EQ(tools.isFileNameInVisu(name, flag), S_OK);
    return flag;
  };
  // xBracket.CATPart is loaded as a part and ends in this very name. Matching on the ending alone
  // would find it and answer 0, so the names must be compared whole.
  EXPECT_EQ(inVisu("Bracket.CATPart"), 1);
  EXPECT_EQ(inVisu("Nut.CATPart"), 1);
  EXPECT_EQ(inVisu("Other.CATPart"), 1);  // nothing of that name
  EXPECT_EQ(inVisu("xBracket.CATPart"), 0);
  EXPECT_EQ(inVisu("Top.CATProduct"), 0);
  // Once the part itself is loaded it is no longer shown only as a cgr.
  CATIProduct* instance = catmodel::findProduct(b.document(top), "Bracket.1");
  // Mode 3 loads the part behind the instance, which turns the answer for the same name from 1 to
  // 0.
  ASSERT_EQ(CATPrsWorkModeServices::SetWorkMode(instance, 3), S_OK);
  EXPECT_EQ(inVisu("Bracket.CATPart"), 0);
  // A full path with a backslash before the file name gives the same 0. If the folder were not cut
  // off, nothing would match and the answer would be 1, as for Other.CATPart.
  EXPECT_EQ(inVisu((cad() + "\\Bracket.CATPart").c_str()), 0);
}

}  // namespace
