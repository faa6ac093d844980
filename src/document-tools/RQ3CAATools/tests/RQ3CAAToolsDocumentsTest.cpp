// Documents in session: types, lookups by path, name, DLName and cgr cache
// file, states, the documents behind products, identity and opening.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CATDLName.h"
#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATIADocument.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "CATPrsWorkModeServices.h"
#include "CATSession.h"
#include "CATUuid.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDocument.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "ToolsTestWorld.h"
#include "WinError.h"

namespace {

// Prefix of a storage name that begins with a DLName instead of a folder: marker, DLName,
// backslash, file name. The DLName test below builds its expected names with it.
const char* const kDLMarker = "\x01\x02\\";

class RQ3CAAToolsDocumentsTest : public ToolsTestWorld {
 protected:
  // Builds the text of one error record, with the class prefix put before the operation. Tests
  // count this text in the system log, so a wrong operation, code or message gives a count of 0.
  std::string errors(const char* operation, int code, const std::string& message) {
    return record(std::string("RQ3CAAToolsCommon::") + operation, code, message);
  }
  static std::string upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
  }
  static std::string storage(CATDocument* d) { return d ? text(d->StorageName()) : "<none>"; }
  // The document found by getDocumentInSession, "<none>" when not found.
  std::string find(const std::string& name) {
    CATDocument* d = nullptr;
    // 9 is a value that the call should overwrite. If the flag were left untouched while the
    // document is null, the comparison of the two outputs below would fail.
    unsigned char found = 9;
    EXPECT_EQ(tools.getDocumentInSession(unicode(name), d, found), S_OK);
    EXPECT_EQ(found != 0, d != nullptr);
    return storage(d);
  }
  RQ3CAAToolsCommon tools;
};

// Checks the mapping from file name to type number through tables. The number depends on the last
// extension alone, in any letter case; an unknown or absent extension gives -1.
TEST_F(RQ3CAAToolsDocumentsTest, DocumentTypesFromFileNames) {
  const struct {
    const char* name;
    int type;
  } cases[] = {{"a.b.CATDrawing", 3}, {"part.catpart", 2},
               {"CATProduct", 1},     {"readme", -1},
               {"x.stp", -1},         {"Sheet.xlsx", 11},
               {"C:\\w\\t.Txt", 9},   {"Table.designtable", 7},
               {"Cat.catalog", 8},    {"P.CATProcess", 4},
               {"A.CATAnalysis", 5},  {"M.xlsm", 12},
               {"S.xls", 10},         {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(tools.returnDocumentType(c.name), c.type) << c.name;
  // Letter case, digits, dots and separators, other characters, length.
  const struct {
    // A dot counts only in the file name itself: "d.v2\\p.CATPart" is a part, while "d.v2\\readme"
    // has no extension although its folder contains a dot. The extension must match as a whole, so
    // a trailing digit, a trailing space or a repeated "CATPart" gives -1.
    const char* name;
    int type;
  } more[] = {{"t.xLsX", 11},
              {"a.CATPart2", -1},
              {".CATPart", 2},
              {"a.", -1},
              {"d.v2\\p.CATPart", 2},
              {"d.v2\\readme", -1},
              {"a.CAT\xc4Part", -1},
              {"a.CATPart ", -1},
              {"a.CATPartCATPartCATPart", -1}};
  for (const auto& c : more) EXPECT_EQ(tools.returnDocumentType(c.name), c.type) << c.name;
  // Wide texts: the name's own characters do not matter, the extension's do.
  const struct {
    // The last name is split into two literals because a hex escape takes in every hex digit that
    // follows, and the C of "CATPart" is one. That name has no plain dot, so it has no extension
    // and gives -1.
    const char* utf8;
    int type;
  } wide[] = {{"\xc4\x81\xe2\x80\xa4.CATPart", 2},
              {"a.CAT\xc4\xb1Part", -1},
              {"a\xe2\x80\xa4"
               "CATPart",
               -1}};
  for (const auto& c : wide) {
    CATUnicodeString name;
    // The length passed is the number of bytes, not of characters, which differ for these names.
    name.BuildFromUTF8(c.utf8, std::strlen(c.utf8));
    EXPECT_EQ(tools.returnDocumentType(name), c.type) << c.utf8;
  }
  // This lookup does not fold letter case: "CATPART" is known and "CATPart" is not. A caller has
  // to convert the extension to upper case first, and null is accepted as no type.
  EXPECT_EQ(RQ3CAAToolsCommon::getDocumentTypeFromExtension("CATPart"), DOCUMENT_TYPE_NONE);
  EXPECT_EQ(RQ3CAAToolsCommon::getDocumentTypeFromExtension("CATPART"), DOCUMENT_TYPE_CATPART);
  EXPECT_EQ(RQ3CAAToolsCommon::getDocumentTypeFromExtension(nullptr), DOCUMENT_TYPE_NONE);
}

// Fills a session with one document of each managed type and two others, then checks which of them
// the listing returns. An empty type asks for all managed documents, while a given type is
// compared exactly.
TEST_F(RQ3CAAToolsDocumentsTest, OnlyTheThirteenLateTypesAreManaged) {
  catmodel::SessionBuilder b(cad());
  const char* managed[] = {"CATPart",
                           "CATProduct",
                           "CATDrawing",
                           "CATProcess",
                           "CATAnalysis",
                           "catalog",
                           "wrl",
                           "CATShape",
                           "model",
                           "cgr",
                           "jt",
                           "CATAnalysisResults",
                           "CATAnalysisComputations"};
  for (const char* type : managed) b.document(std::string("m_") + type, type);
  b.document("material", "CATMaterial");
  // Differs from the managed type "catalog" only in its first letter, which shows that the managed
  // types are compared with letter case.
  b.document("capital", "Catalog");
  b.build();
  CATListPtrCATDocument all;
  EXPECT_EQ(tools.getDocumentsInSession(all, ""), S_OK);
  ASSERT_EQ(all.Size(), 13);
  // CATIA lists count from 1 and the array from 0, hence the i - 1. The comparison also fixes the
  // order: documents come back in the order in which they were added to the session.
  for (int i = 1; i <= all.Size(); ++i) EXPECT_EQ(storage(all[i]), cad() + "/m_" + managed[i - 1]);
  EXPECT_FALSE(tools.isDocumentInSessionManagedByKlix(catmodel::findDocument(cad() + "/material")));
  EXPECT_FALSE(tools.isDocumentInSessionManagedByKlix(catmodel::findDocument(cad() + "/capital")));
  EXPECT_FALSE(tools.isDocumentInSessionManagedByKlix(nullptr));
  EXPECT_EQ(
      count(systemLog(), errors("isDocumentInSessionManagedByKlix", 9001, "Null input : ip_cat_document")),
      1);

  CATListPtrCATDocument some;
  // The null entry shows that the output list is emptied before it is filled: afterwards the size
  // is 1, not 2.
  some.Append(nullptr);
  EXPECT_EQ(tools.getDocumentsInSession(some, "cgr"), S_OK);
  ASSERT_EQ(some.Size(), 1);
  EXPECT_EQ(storage(some[1]), cad() + "/m_cgr");
  EXPECT_EQ(tools.getDocumentsInSession(some, "Catalog"), S_OK);
  EXPECT_EQ(some.Size(), 1);  // exact type, also when not managed
  EXPECT_EQ(tools.getDocumentsInSession(some, "CATpart"), S_OK);
  EXPECT_EQ(some.Size(), 0);
  EXPECT_EQ(count(xmlJournal(), "There is not valid document in session"), 1);
  // After the reset there is no session. The call still succeeds with an empty list, and only the
  // journal text tells this case from a session without a matching document.
  catmodel::reset();
  EXPECT_EQ(tools.getDocumentsInSession(some, ""), S_OK);
  EXPECT_EQ(count(xmlJournal(), "There is not document in session"), 1);
}

// Two managed documents share a file name in different folders, and a third of that name is not
// managed. A bare name therefore gives the first match, and a full path is needed to reach the
// others.
TEST_F(RQ3CAAToolsDocumentsTest, FoundByFullPathOrFileNameIgnoringCase) {
  catmodel::SessionBuilder b(cad());
  b.part("a/bracket.catpart");
  b.part("b/Bracket.CATPart");
  b.document("c/Bracket.CATPart", "CATMaterial");  // not managed
  b.build();
  EXPECT_EQ(find("Bracket.CATPart"), cad() + "/a/bracket.catpart");  // the first in session order
  EXPECT_EQ(find("BRACKET.CATPART"), cad() + "/a/bracket.catpart");
  EXPECT_EQ(find(upper(cad()) + "/B/BRACKET.CATPART"), cad() + "/b/Bracket.CATPart");
  // The host takes "/" and "\\" for one separator, as Windows does: its own lookup finds the document.
  EXPECT_EQ(find(cad() + "\\b\\Bracket.CATPart"), cad() + "/b/Bracket.CATPart");
  // A document that is not managed: only the host's exact lookup finds it.
  EXPECT_EQ(find(cad() + "/c/Bracket.CATPart"), cad() + "/c/Bracket.CATPart");
  EXPECT_EQ(find(upper(cad()) + "/C/BRACKET.CATPART"), "<none>");
  EXPECT_EQ(find("Other.CATPart"), "<none>");
  // The two records come from the path with backslashes and from the exact path of the unmanaged
  // document. The other hits are made by the walk over the managed documents, which ignores letter
  // case and does not write this text.
  EXPECT_EQ(
      count(xmlJournal(), "Document is found in session (with RQ3CAAToolsDocument::getDocumentInSession)"),
      2);
  catmodel::reset();
  EXPECT_EQ(find(cad() + "/a/bracket.catpart"), "<none>");  // no session at all
}

// With DLNames switched on, "PROJ\\Bracket.CATPart" has to be turned into the marked storage name
// before the host can find it. The test covers the static lookup in both its forms and then the
// member lookup, which adds the walk over the session.
TEST_F(RQ3CAAToolsDocumentsTest, ADLNameFolderIsLookedUpInItsStorageForm) {
  ENVManagerTestPeer::flag("CATIA_IS_USING_DLNAME", true);
  catmodel::SessionBuilder b(cad());
  b.dlName("PROJ", "proj");
  b.part("Bracket.CATPart").inDLName("PROJ");
  b.part("Plain.CATPart");
  b.build();
  const std::string stored = std::string(kDLMarker) + "PROJ\\Bracket.CATPart";
  ASSERT_NE(catmodel::findDocument(stored), nullptr);

  CATDocument* d = nullptr;
  EXPECT_EQ(RQ3CAAToolsDocument::getDocumentInSession("PROJ\\Bracket.CATPart", d), S_OK);
  EXPECT_EQ(storage(d), stored);
  // A name that already carries the marker is accepted as it is and must not get a second one.
  EXPECT_EQ(RQ3CAAToolsDocument::getDocumentInSession(stored.c_str(), d), S_OK);
  EXPECT_EQ(storage(d), stored);
  CATDocument* viaPointer = nullptr;
  EXPECT_EQ(RQ3CAAToolsDocument::getDocumentInSession("PROJ\\Bracket.CATPart", &viaPointer), S_OK);
  EXPECT_EQ(viaPointer, d);
  EXPECT_EQ(
      RQ3CAAToolsDocument::getDocumentInSession("PROJ\\Bracket.CATPart", static_cast<CATDocument**>(nullptr)),
      E_INVALIDARG);
  // None of these is a known DLName followed directly by a file name: a drive path, a network
  // path, an unknown DLName, a subfolder below the DLName and a bare name. They go to the host
  // unconverted, so the lookup fails and clears the document left by the previous call.
  const char* unchanged[] = {"C:\\PROJ\\Bracket.CATPart", "\\\\PROJ\\Bracket.CATPart",
                             "OTHER\\Bracket.CATPart", "PROJ\\sub\\Bracket.CATPart", "Bracket.CATPart"};
  for (const char* name : unchanged) {
    EXPECT_EQ(RQ3CAAToolsDocument::getDocumentInSession(name, d), E_FAIL) << name;
    EXPECT_EQ(d, nullptr);
  }
  EXPECT_EQ(find("PROJ\\bracket.catpart"), stored);  // the walk compares without the marker
  EXPECT_EQ(find(stored), stored);
  EXPECT_EQ(find("bracket.CATPart"), stored);
  EXPECT_EQ(find(cad() + "/Plain.CATPart"), cad() + "/Plain.CATPart");

  // The document is still in session under its marked name. With the flag off the short form is no
  // longer converted, and the walk does not match it either.
  ENVManagerTestPeer::flag("CATIA_IS_USING_DLNAME", false);
  EXPECT_EQ(RQ3CAAToolsDocument::getDocumentInSession("PROJ\\Bracket.CATPart", d), E_FAIL);
  EXPECT_EQ(find("PROJ\\Bracket.CATPart"), "<none>");
}

// Covers parts whose document is not in session because a product shows them from a cgr cache
// file. The lookup has to compare the path asked for with the cache file's path below the local
// cache folder.
class RQ3CAAToolsCacheLookupTest : public RQ3CAAToolsDocumentsTest {
 protected:
  void SetUp() override {
    RQ3CAAToolsDocumentsTest::SetUp();
    local_ = cad() + "\\CATCache";
    ENVManagerTestPeer::text("LocalCacheDirectoryPath", local_);
  }
  // A product showing the part only through a cgr cache file of that name.
  void build(const std::string& cacheFile) {
    catmodel::SessionBuilder b(cad());
    auto& top = b.product("Top.CATProduct");
    top.instance(b.part("Bracket.CATPart")).visualisation().cgrCache(cacheFile);
    top.instance(b.part("Loaded.CATPart"));
    b.build();
  }
  std::string lookup(const std::string& path) {
    CATDocument* d = nullptr;
    unsigned char found = 9;
    EXPECT_EQ(tools.getDocumentInSessionAndCache(unicode(path), d, found), S_OK);
    // Found without a document is a valid result and means that only the cache file is there.
    // Callers must therefore test the document pointer as well as the flag.
    if (!found) return d ? "document without found" : "not found";
    return d ? storage(d) : "cache file";
  }
  std::string local_;
};

TEST_F(RQ3CAAToolsCacheLookupTest, APartLoadedOnlyAsItsCacheFile) {
  // The cache path repeats the folder and file name of the part and adds a date field and ".cgr".
  // It matches C:\\work\\Bracket.CATPart in any letter case, but not the same path on drive D.
  build(local_ + "\\cgr\\#2\\work\\Bracket.CATPart.2024-03-05-10.42.07.cgr");
  EXPECT_EQ(lookup("C:\\work\\Bracket.CATPart"), "cache file");
  EXPECT_EQ(lookup("c:\\WORK\\bracket.catpart"), "cache file");
  EXPECT_EQ(lookup("D:\\work\\Bracket.CATPart"), "not found");
  EXPECT_EQ(lookup("C:\\work\\Bracket.CATDrawing"), "not found");
  EXPECT_EQ(lookup("Bracket.CATPart"), "not found");
  EXPECT_EQ(lookup(cad() + "/Loaded.CATPart"), cad() + "/Loaded.CATPart");
  const std::string journal = xmlJournal();
  // One record for each of the first two lookups, which differ only in letter case. The lookup of
  // Loaded adds none, since its document is found in session.
  EXPECT_EQ(count(journal, "Cache file of document is found in session"), 2);
  EXPECT_EQ(count(journal, "Cache File Search is not supported for document of type : CATDrawing"), 1);
  EXPECT_EQ(count(journal, "Cache File Search is not supported for a Dynamic Seed Document"), 1);
}

TEST_F(RQ3CAAToolsCacheLookupTest, CacheFilesWithoutDateFieldOnANetworkPath) {
  // For a network path the server and share names are the folders below "cgr". A drive path that
  // ends in the same share folder and file name must not match. The date field may be absent.
  build(local_ + "\\cgr\\server\\share\\Bracket.CATPart.cgr");
  EXPECT_EQ(lookup("\\\\server\\share\\Bracket.CATPart"), "cache file");
  EXPECT_EQ(lookup("C:\\share\\Bracket.CATPart"), "not found");
}

// Compares two ways of asking about changes. One takes a path and first needs a file on disk and
// an open document, the other takes the document itself, so the same document can get different
// answers.
TEST_F(RQ3CAAToolsDocumentsTest, ModifiedAndToBeSavedStates) {
  catmodel::SessionBuilder b(cad());
  auto& saved = b.part("Saved.CATPart");
  auto& changed = b.part("Changed.CATPart").modified();
  auto& blind = b.part("Blind.CATPart");
  b.part("NotLoaded.CATPart");
  auto& fresh = b.document("Drawing1.CATDrawing").unsaved().modified();
  b.open(saved).open(changed).open(blind).open(fresh).build();
  // Without this interface the state cannot be read. Both calls then report the document as
  // modified, so changes are not lost by taking it for unmodified.
  catmodel::refuseInterface(b.document(blind), "CATIADocument");

  // Failure is kept for a file that exists but whose document is not open. A name without a file
  // on disk succeeds with 0, even for the unsaved drawing, which has been modified.
  const struct {
    std::string path;
    HRESULT rc;
    unsigned char modified;
  } cases[] = {{cad() + "/Saved.CATPart", S_OK, 0},  {cad() + "/Changed.CATPart", S_OK, 1},
               {cad() + "/Blind.CATPart", S_OK, 1},  {cad() + "/NotLoaded.CATPart", E_FAIL, 0},
               {"Drawing1.CATDrawing", S_OK, 0},  // no file on disk
               {cad() + "/Missing.CATPart", S_OK, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    unsigned char modified = 9;
    EXPECT_EQ(tools.isModifiedStatusInCATIA(unicode(c.path), modified), c.rc);
    EXPECT_EQ(modified, c.modified);
  }

  unsigned char toBeSaved = 9;
  EXPECT_EQ(tools.isDocumentToBeSaved(b.document(saved), toBeSaved), S_OK);
  EXPECT_EQ(toBeSaved, 0);
  EXPECT_EQ(tools.isDocumentToBeSaved(b.document(changed), toBeSaved), S_OK);
  EXPECT_EQ(toBeSaved, 1);
  EXPECT_EQ(tools.isDocumentToBeSaved(b.document(blind), toBeSaved), S_OK);
  EXPECT_EQ(toBeSaved, 1);
  // The drawing that gave 0 when asked for by name gives 1 here, because this call starts from the
  // document and does not look for a file.
  EXPECT_EQ(tools.isDocumentToBeSaved(b.document(fresh), toBeSaved), S_OK);
  EXPECT_EQ(toBeSaved, 1);
}

// Builds Top with two branches: Sub.1 holding Bolt.1, both in design mode, and Bracket.1 in
// visualisation mode. The tests use Bolt for a product with a reference document and Bracket for
// one without.
class RQ3CAAToolsProductDocumentsTest : public RQ3CAAToolsDocumentsTest {
 protected:
  void SetUp() override {
    RQ3CAAToolsDocumentsTest::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart").featureName("BoltBody");
    auto& sub = b.product("Sub.CATProduct");
    sub.instance(bolt);  // Sub.1/Bolt.1
    auto& top = b.product("Top.CATProduct");
    top.instance(sub);
    top.instance(b.part("Bracket.CATPart")).visualisation();  // Bracket.1
    b.cgr("Lonely.cgr");
    b.document("Drawing.CATDrawing");
    b.build();
    top_ = b.document(top);
    bolt_ = catmodel::findDocument(cad() + "/Bolt.CATPart");
  }
  // Finds a product by its instance names, counted from Top and separated by "/". The empty path
  // gives the root product itself.
  CATIProduct* at(const char* path) { return catmodel::findProduct(top_, path); }
  CATDocument* top_ = nullptr;
  CATDocument* bolt_ = nullptr;
};

// Two calls answer the same question with different strictness. getDocumentFileName succeeds
// without a document and falls back on a name, while getCATDocument fails whenever it cannot
// deliver a document.
TEST_F(RQ3CAAToolsProductDocumentsTest, TheDocumentOfAProductsReference) {
  CATDocument* d = nullptr;
  CATUnicodeString name = "stale";
  EXPECT_EQ(tools.getDocumentFileName(at("Sub.1/Bolt.1"), d, name), S_OK);
  EXPECT_EQ(d, bolt_);
  EXPECT_EQ(text(name), cad() + "/Bolt.CATPart");
  EXPECT_EQ(tools.getCATDocument(at("Sub.1/Bolt.1"), d), S_OK);
  EXPECT_EQ(d, bolt_);

  // Visualisation mode: no reference; the name is the product's path (its cgr cache file).
  EXPECT_EQ(tools.getDocumentFileName(at("Bracket.1"), d, name), S_OK);
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(text(name), cad() + "/cache/cgr/Bracket.CATPart.cgr");
  EXPECT_EQ(tools.getCATDocument(at("Bracket.1"), d), E_FAIL);
  EXPECT_EQ(count(systemLog(), errors("getCATDocument", 9002, "Null object : sp_reference")), 1);

  EXPECT_EQ(tools.getDocumentFileName(nullptr, d, name), E_FAIL);
  EXPECT_EQ(text(name), "");
  EXPECT_EQ(count(xmlJournal(), "ipi_the_product is NULL"), 1);
  EXPECT_EQ(tools.getCATDocument(nullptr, d), E_FAIL);

  // A reference that is not linkable.
  CATIProduct_var reference = at("Sub.1/Bolt.1")->GetReferenceProduct();
  catmodel::refuseInterface(reference, "CATILinkableObject");
  // The document is preset to show the difference: getDocumentFileName succeeds without touching
  // it, so a caller could keep an older value, whereas getCATDocument sets it to null.
  d = bolt_;
  EXPECT_EQ(tools.getDocumentFileName(at("Sub.1/Bolt.1"), d, name), S_OK);
  EXPECT_EQ(d, bolt_);  // left as it was
  EXPECT_EQ(tools.getCATDocument(at("Sub.1/Bolt.1"), d), E_FAIL);
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(count(systemLog(), errors("getCATDocument", 9002, "Null object : pi_linkable_object")), 1);

  auto* automation = static_cast<CATIADocument*>(static_cast<CATDocument*>(bolt_));
  EXPECT_EQ(tools.getCATDocument(automation), bolt_);
  EXPECT_EQ(tools.getCATDocument(static_cast<CATIADocument*>(nullptr)), nullptr);
}

// Follows a part from visualisation to design mode and back. The switcher remembers what it
// changed, so its restore must come after the last use of the document it made available.
TEST_F(RQ3CAAToolsProductDocumentsTest, TheDocumentOfAVisualisationPartThroughTheSwitcher) {
  RQ3CAAToolsSwitchMgt switcher(1);
  CATDocument* d = nullptr;
  EXPECT_EQ(tools.getAndSwitchdocument(at("Bracket.1"), &switcher, d), S_OK);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(storage(d), cad() + "/Bracket.CATPart");
  int mode = -1;
  CATPrsWorkModeServices::GetWorkMode(at("Bracket.1"), mode);
  EXPECT_EQ(mode, 3);
  switcher.restoreAll(0);
  CATPrsWorkModeServices::GetWorkMode(at("Bracket.1"), mode);
  EXPECT_EQ(mode, 0);
  // Restoring the mode also takes the document out of the session, so the pointer obtained above
  // must not be used from here on.
  EXPECT_EQ(catmodel::findDocument(cad() + "/Bracket.CATPart"), nullptr);

  // A part whose file cannot be loaded keeps no reference.
  catmodel::failCall(at("Bracket.1"), "SetWorkMode");
  // A failed switch is not reported through the return code: the call gives S_OK with a null
  // document and an error record. Callers have to check the document.
  EXPECT_EQ(tools.getAndSwitchdocument(at("Bracket.1"), &switcher, d), S_OK);
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(count(systemLog(), errors("getAndSwitchdocument", 9002, "Null object : pi_reference")), 1);
  EXPECT_EQ(tools.getAndSwitchdocument(at("Bracket.1"), nullptr, d), E_FAIL);
  EXPECT_EQ(tools.getAndSwitchdocument(nullptr, &switcher, d), E_FAIL);
  EXPECT_EQ(count(systemLog(), errors("getAndSwitchdocument", 9001, "Null input : ip_switcher")), 1);
  EXPECT_EQ(count(systemLog(), errors("getAndSwitchdocument", 9001, "Null input : ipi_the_product")), 1);
  // A part in design mode needs no switch.
  EXPECT_EQ(tools.getAndSwitchdocument(at("Sub.1/Bolt.1"), &switcher, d), S_OK);
  EXPECT_EQ(d, bolt_);
}

// Checks the ways from a document to its root product, from an instance up to the topmost product,
// and from a part document to its part feature and back to the file name.
TEST_F(RQ3CAAToolsProductDocumentsTest, RootProductsAndTheRootPart) {
  CATIProduct* root = nullptr;
  EXPECT_EQ(tools.getActiveCATIProduct(bolt_, root), S_OK);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(text(root->GetPartNumber()), "Bolt");
  EXPECT_EQ(root->IsReference(), 1);
  // The root product comes with a reference that the caller owns and has to release.
  root->Release();
  EXPECT_EQ(tools.getActiveCATIProduct(catmodel::findDocument(cad() + "/Lonely.cgr"), root), S_OK);
  // A document without a root product is no error: the result is S_OK with a null product, so the
  // return code alone is not enough.
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(tools.getActiveCATIProduct(nullptr, root), E_FAIL);
  // The refusal stays in force for the rest of the test. getRootCatiproduct still reaches Top
  // below, since it starts from an instance and climbs through the fathers: Bolt.1, Sub.1, Top.
  catmodel::refuseInterface(top_, "CATIDocRoots");
  EXPECT_EQ(tools.getActiveCATIProduct(top_, root), E_FAIL);
  EXPECT_EQ(count(systemLog(), errors("getActiveCATIProduct", 9002, "Null object : pi_main_doc_roots")), 1);
  EXPECT_EQ(count(systemLog(), errors("getActiveCATIProduct", 9001, "Null input : ip_active_document")), 1);

  // The topmost product above an instance two levels deep.
  CATUnicodeString name;
  EXPECT_EQ(tools.getRootCatiproduct(at("Sub.1/Bolt.1"), root, name), S_OK);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(text(root->GetPartNumber()), "Top");
  EXPECT_EQ(root->GetFatherProduct(), NULL_var);
  EXPECT_EQ(text(name), cad() + "/Top.CATProduct");
  // The root product has no father to climb to, so the call fails and clears both the product and
  // the name left by the previous call.
  EXPECT_EQ(tools.getRootCatiproduct(catmodel::findProduct(top_, ""), root, name), E_FAIL);
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(text(name), "");

  CATISpecObject_var part;
  EXPECT_EQ(tools.getRootPart(bolt_, part), S_OK);
  ASSERT_NE(part, NULL_var);
  EXPECT_EQ(text(part->GetName()), "BoltBody");
  name = "stale";
  EXPECT_EQ(tools.getDocumentNameFromMechanicalPartRoot(part, name), S_OK);
  EXPECT_EQ(text(name), cad() + "/Bolt.CATPart");
  EXPECT_EQ(tools.getRootPart(catmodel::findDocument(cad() + "/Drawing.CATDrawing"), part), E_FAIL);
  EXPECT_EQ(count(xmlJournal(), "pi_prt_cont is NULL"), 1);
  EXPECT_EQ(tools.getRootPart(nullptr, part), E_FAIL);
  EXPECT_EQ(count(xmlJournal(), "ip_document is NULL"), 1);
  EXPECT_NE(tools.getDocumentNameFromMechanicalPartRoot(at("Sub.1"), name), S_OK);  // not a part feature
  EXPECT_EQ(text(name), "");
}

// An error thrown by the host during an update must not leave the call: it is caught, written to
// the journal and returned as E_FAIL. A null product has its own code, E_INVALIDARG.
TEST_F(RQ3CAAToolsProductDocumentsTest, AnUpdateThatRaisesAHostError) {
  EXPECT_EQ(tools.update(at("Sub.1")), S_OK);
  EXPECT_EQ(catmodel::events("update").size(), 1u);
  catmodel::throwOnCall(at("Sub.1"), "Update", "Cannot update Sub");
  EXPECT_EQ(tools.update(at("Sub.1")), E_FAIL);
  EXPECT_EQ(count(xmlJournal(), "Exception caught : Cannot update Sub"), 1);
  EXPECT_EQ(tools.update(nullptr), E_INVALIDARG);
  catmodel::refuseInterface(at("Sub.1"), "CATISpecObject");
  EXPECT_TRUE(FAILED(tools.update(at("Sub.1"))));
}

// The identifier is the text of the document's descriptor. When none can be read the text is
// "0_0_0_0", whatever the output held before.
TEST_F(RQ3CAAToolsDocumentsTest, DocumentIdentifiers) {
  catmodel::SessionBuilder b(cad());
  auto& part = b.part("Bolt.CATPart");
  auto& blank = b.part("Blank.CATPart").withoutDescriptor();
  b.build();
  CATUuid descriptor;
  ASSERT_EQ(b.document(part)->GetDocumentDescriptor(descriptor), S_OK);
  char expected[CATUuid::UUID_TEXT_SIZE];
  descriptor.UUID_to_chaine(expected);

  CATUnicodeString uuid;
  EXPECT_EQ(tools.getDocUUID(b.document(part), uuid), S_OK);
  EXPECT_EQ(text(uuid), expected);
  // Makes sure that the expected text is a real identifier; otherwise the comparison above could
  // pass with the fallback text.
  EXPECT_NE(text(uuid), "0_0_0_0");
  EXPECT_EQ(count(xmlJournal(), std::string("The CATIA UUID is : ") + expected + " "), 1);
  EXPECT_EQ(tools.getDocUUID(b.document(blank), uuid), E_FAIL);
  EXPECT_EQ(text(uuid), "0_0_0_0");
  EXPECT_EQ(count(systemLog(), errors("getDocUUID", 9003, "Failed call : GetDocumentDescriptor")), 1);
  uuid = "stale";
  // A null document succeeds with the fallback text, while a failed descriptor call returns E_FAIL
  // with the same text. A caller that needs a real identifier must look at the text too.
  EXPECT_EQ(tools.getDocUUID(nullptr, uuid), S_OK);
  EXPECT_EQ(text(uuid), "0_0_0_0");
}

TEST_F(RQ3CAAToolsDocumentsTest, OpeningInAWindowOfItsOwn) {
  catmodel::SessionBuilder b(cad());
  b.part("Bolt.CATPart");
  b.open(b.part("Other.CATPart")).build();
  CATDocument* d = nullptr;
  EXPECT_EQ(tools.openDocument(unicode(cad() + "/Bolt.CATPart"), d), S_OK);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(storage(d), cad() + "/Bolt.CATPart");
  ASSERT_EQ(catmodel::editors().size(), 1u);
  EXPECT_EQ(catmodel::editors()[0]->GetDocument(), d);
  EXPECT_EQ(count(xmlJournal(), "Document opened : " + cad() + "/Bolt.CATPart."), 1);

  // The output still holds Bolt from the call before, so this also shows that a failed opening
  // clears it.
  EXPECT_EQ(tools.openDocument(unicode(cad() + "/Missing.CATPart"), d), E_FAIL);
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(count(systemLog(), errors("openDocument", 9010, "Cannot open : " + cad() + "/Missing.CATPart")),
            1);

  // Without a session one is made (named as CATIA names its test session).
  catmodel::reset();
  // Debug mode is turned on after the reset and before the opening whose journal lines are checked
  // below.
  RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=true");
  EXPECT_EQ(tools.openDocument(unicode(cad() + "/Bolt.CATPart"), d), S_OK);
  ASSERT_NE(CATSession::GetPtrSession(), nullptr);
  EXPECT_STREQ(CATSession::GetPtrSession()->GetID(), "test session");
  EXPECT_EQ(count(xmlJournal(), "GetPtrSession returns NULL, create CATSession"), 1);
  EXPECT_EQ(count(xmlJournal(), "with id=[test session]"), 1);
}

// The input is one flat list of pairs, a document name followed by its full path. Each name is
// switched to design mode through the switcher, which must already know the document.
TEST_F(RQ3CAAToolsProductDocumentsTest, PointingDocumentsAreSwitchedToDesign) {
  RQ3CAAToolsSwitchMgt switcher(1);
  switcher.setWorkMode(at("Bracket.1"), WORK_MODE_DEFAULT, WORK_MODE_NONE, "", 0);  // registers Bracket
  CATListValCATUnicodeString pairs, handled;
  for (const char* t : {"Bracket.CATPart", "C:\\x\\Bracket.CATPart", "B.CATPart", "C:\\y\\B.CATPart"})
    pairs.Append(t);
  handled.Append("before");  // the output list is cleared first
  // One failure makes the whole call fail but does not undo or hide the rest: Bracket is in design
  // mode afterwards, and both names are in the output, including B, which could not be switched.
  EXPECT_EQ(tools.openInSessionPointingDocuments(pairs, &switcher, handled), E_FAIL);  // B is not registered
  ASSERT_EQ(handled.Size(), 2);
  EXPECT_EQ(text(handled[1]), "Bracket.CATPart");
  EXPECT_EQ(text(handled[2]), "B.CATPart");
  int mode = -1;
  CATPrsWorkModeServices::GetWorkMode(at("Bracket.1"), mode);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(count(xmlJournal(), "Unable to switch in design document B.CATPart"), 1);
  EXPECT_EQ(count(xmlJournal(), "Unable to switch in design document Bracket.CATPart"), 0);

  // Position 4 goes before position 3 because removing an entry moves the later ones down. What
  // remains is the complete pair for Bracket.
  pairs.RemovePosition(4);
  pairs.RemovePosition(3);
  EXPECT_EQ(tools.openInSessionPointingDocuments(pairs, &switcher, handled), S_OK);
  EXPECT_EQ(handled.Size(), 1);
  EXPECT_EQ(tools.openInSessionPointingDocuments(CATListValCATUnicodeString(), &switcher, handled), S_OK);
  EXPECT_EQ(handled.Size(), 0);
  handled.Append("before");
  // The output list is cleared even when the missing switcher makes the call fail, so no old names
  // remain in it.
  EXPECT_EQ(tools.openInSessionPointingDocuments(pairs, nullptr, handled), E_FAIL);
  EXPECT_EQ(handled.Size(), 0);
}

}  // namespace
