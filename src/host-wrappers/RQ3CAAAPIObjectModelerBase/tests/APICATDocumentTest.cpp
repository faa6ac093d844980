/*
 * Tests the document operations of APICATDocument against a model session built for each test. A
 * test first describes documents, features and links through the builder, then calls build(), and
 * only after that looks up the live documents by their description. Two fixtures add ready-made
 * worlds, one for flattening links and one for multi-model links. The checks look at three things:
 * the returned code, the filled lists, and which documents are loaded or linked afterwards.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "APICATDocument.h"
#include "CATDocument.h"
#include "CATModelStandIn.h"
#include "RQ3HostTest.h"

namespace {

// Each name serves twice, as both arguments of container() and as the container a feature is
// placed in.
const char kElec[] = "CATElecBehaviourCont";
const char kXDoc[] = "CATXDocLinkCont";

// The host's lists count from 1, so the loop runs up to and including Size(). Plain strings make
// it possible to compare a whole list at once.
std::vector<std::string> namesOf(const CATListValCATUnicodeString& list) {
  std::vector<std::string> out;
  for (int i = 1; i <= list.Size(); ++i) out.push_back(list[i].ConvertToUTF8());
  return out;
}

// A null entry becomes "(null)", so an unexpected one shows up as a failed comparison instead of a
// crash.
std::vector<std::string> storageNamesOf(const CATListPtrCATDocument& list) {
  std::vector<std::string> out;
  for (int i = 1; i <= list.Size(); ++i)
    out.push_back(list[i] ? list[i]->StorageName().ConvertToUTF8() : "(null)");
  return out;
}

// Holds the builder and the helpers for describing linked documents. The helpers return references
// to descriptions, which a test goes on filling before it calls build().
class APICATDocumentTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    rq3test::HostTest::SetUp();
    builder = std::make_unique<catmodel::SessionBuilder>(dir());
  }
  // The attribute on the root is what isElectricalCATProduct looks for; a product made without
  // this helper serves as the counterexample.
  catmodel::DocumentSpec& harness(const std::string& file) {
    auto& doc = builder->product(file);
    doc.root().attributes().attribute("_Elec_Type", "Harness");
    return doc;
  }
  // A flattening link of the flattened document: a link manager ("CATSpecXMan")
  // standing for the feature that carries the link.
  catmodel::FeatureSpec& flatteningLink(catmodel::DocumentSpec& from, const std::string& name) {
    // The carrier is made first because the link manager names it as its result. The carrier is
    // returned, not the manager, since the caller puts the link on it.
    auto& carrier = from.feature("CATElecLinkCarrier", name + ".carrier", kElec);
    from.feature("CATSpecXMan", name, kElec).result(carrier);
    return carrier;
  }
  // An external (multi-model) link feature.
  catmodel::FeatureSpec& externalLink(catmodel::DocumentSpec& from, const std::string& name) {
    // The feature type matters: the drawing test adds a similar link under another type and
    // expects it to be passed over.
    return from.feature("CATXDLRepository", name, kXDoc);
  }

  // Made in SetUp, once the test's folder exists.
  std::unique_ptr<catmodel::SessionBuilder> builder;
};

// A flattened document pointing to a loaded harness (twice), an unloaded one
// whose file exists, and a file that does not exist.
class FlatteningTest : public APICATDocumentTest {
 protected:
  // After this the session holds Flat and Loaded, while OnDisk exists as a file only. The tests
  // depend on that difference.
  void SetUp() override {
    APICATDocumentTest::SetUp();
    auto& loaded = harness("Loaded.CATProduct");
    auto& onDisk = harness("OnDisk.CATProduct");
    flat = &builder->product("Flat.CATProduct");
    flat->container(kElec, kElec);
    flatteningLink(*flat, "Link.1").link("_Elec_Fmbd_Link", loaded);
    flatteningLink(*flat, "Link.2").link("_Elec_Fmbd_Link", loaded);
    flatteningLink(*flat, "Link.3").link("_Elec_Fmbd_Link", onDisk);
    missing = dir() + "/Missing.CATProduct";
    // No document is described for this target, so the link is given by its path.
    flatteningLink(*flat, "Link.4").link("_Elec_Fmbd_Link", missing, {"x.txt", missing});
    // OnDisk is built but not opened. The last assertion below confirms that it isn't loaded, as
    // otherwise the loading tests would prove nothing.
    builder->open(*flat).open(loaded);
    builder->build();
    document = builder->document(*flat);
    loadedPath = loaded.storageName();
    onDiskPath = onDisk.storageName();
    // A fatal failure in SetUp keeps the test body from running, so the tests may use document
    // without checking it.
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(catmodel::findDocument(onDiskPath), nullptr);
  }
  catmodel::DocumentSpec* flat = nullptr;
  CATDocument* document = nullptr;
  std::string loadedPath, onDiskPath, missing;
};

// Four links give two entries: Link.1 and Link.2 share a target and count once, Link.3 is listed
// with a null document, and Link.4 is left out because its file doesn't exist.
TEST_F(FlatteningTest, PointedDocsListEachProductOnceWithNullForTheUnloadedOne) {
  CATListValCATUnicodeString names;
  CATListPtrCATDocument documents;
  // An old entry shows that the call empties the list before filling it.
  names.Append("stale");
  EXPECT_EQ(APICATDocument::getFlatteningPointedDocs(document, names, documents), S_OK);
  EXPECT_EQ(namesOf(names), (std::vector<std::string>{loadedPath, onDiskPath}));
  ASSERT_EQ(documents.Size(), 2);
  // The two lists run in parallel: the document at a position belongs to the name at the same
  // position.
  EXPECT_EQ(documents[1], catmodel::findDocument(loadedPath));
  EXPECT_EQ(documents[2], nullptr);
  EXPECT_EQ(catmodel::findDocument(onDiskPath), nullptr) << "nothing is opened";
}

// The second argument decides about loading. With 0 only the target already in the session is
// returned; with 1 OnDisk is opened as well, and the missing file still doesn't turn the result
// into a failure.
TEST_F(FlatteningTest, ReLinkingLoadsTheStoredFilesOnlyWhenAsked) {
  CATListPtrCATDocument documents;
  EXPECT_EQ(APICATDocument::linkPointedFlatteningDocs(document, 0, documents), S_OK);
  EXPECT_EQ(storageNamesOf(documents), (std::vector<std::string>{loadedPath}));
  EXPECT_EQ(catmodel::findDocument(onDiskPath), nullptr);

  EXPECT_EQ(APICATDocument::linkPointedFlatteningDocs(document, 1, documents), S_OK);
  EXPECT_EQ(storageNamesOf(documents), (std::vector<std::string>{loadedPath, onDiskPath}));
  EXPECT_NE(catmodel::findDocument(onDiskPath), nullptr) << "the opened product stays loaded";
}

TEST_F(FlatteningTest, LoadAndLinkOneTargetByItsExactStoredPath) {
  // Resolves the links whose targets are loaded.
  CATListValCATUnicodeString names;
  CATListPtrCATDocument documents;
  APICATDocument::getFlatteningPointedDocs(document, names, documents);

  // Starts as a valid pointer, so the null check below proves that a failing call resets it.
  CATDocument* loaded = document;
  std::string upper = onDiskPath;
  // "OnDisk.CATProduct" has 17 characters, so the replacement starts 17 before the end and changes
  // just the six of "OnDisk". Folder and extension stay the same, which leaves letter case as the
  // only difference.
  upper.replace(upper.size() - std::string("OnDisk.CATProduct").size(), 6, "ONDISK");
  EXPECT_EQ(APICATDocument::loadAndLinkPointedFlatteningDoc(document, upper.c_str(), loaded), E_FAIL);
  EXPECT_EQ(loaded, nullptr);
  EXPECT_EQ(APICATDocument::loadAndLinkPointedFlatteningDoc(document, missing.c_str(), loaded), E_FAIL);
  // Linked already: nothing more to do.
  EXPECT_EQ(APICATDocument::loadAndLinkPointedFlatteningDoc(document, loadedPath.c_str(), loaded), E_FAIL);

  EXPECT_EQ(APICATDocument::loadAndLinkPointedFlatteningDoc(document, onDiskPath.c_str(), loaded), S_OK);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->StorageName().ConvertToUTF8(), onDiskPath);
  EXPECT_TRUE(loaded->IsPointedBy(document));
  // The call above resolved the link, so the same path now finds nothing left to link and fails,
  // as it did for the loaded target.
  EXPECT_EQ(APICATDocument::loadAndLinkPointedFlatteningDoc(document, onDiskPath.c_str(), loaded), E_FAIL);
}

// Shows how the three operations differ on bad input. Without the container all of them fail, and
// the listing call also empties both lists. For a null document the listing call succeeds while
// the linking call fails.
TEST_F(APICATDocumentTest, WithoutElectricalContainerTheFlatteningOperationsFail) {
  auto& plain = builder->product("Plain.CATProduct");
  builder->build();
  CATDocument* document = builder->document(plain);
  CATListValCATUnicodeString names;
  CATListPtrCATDocument documents;
  names.Append("stale");
  documents.Append(document);
  EXPECT_EQ(APICATDocument::getFlatteningPointedDocs(document, names, documents), E_FAIL);
  EXPECT_EQ(names.Size(), 0);
  EXPECT_EQ(documents.Size(), 0);
  EXPECT_EQ(APICATDocument::getFlatteningPointedDocs(nullptr, names, documents), S_OK);
  EXPECT_EQ(APICATDocument::linkPointedFlatteningDocs(document, 1, documents), E_FAIL);
  EXPECT_EQ(APICATDocument::linkPointedFlatteningDocs(nullptr, 1, documents), E_FAIL);
  CATDocument* loaded = nullptr;
  EXPECT_EQ(APICATDocument::loadAndLinkPointedFlatteningDoc(document, "x.CATProduct", loaded), E_FAIL);
}

TEST_F(APICATDocumentTest, ElectricalProductIsAProductWhoseRootHasTheElectricalType) {
  auto& electrical = harness("Harness.CATProduct");
  auto& plain = builder->product("Plain.CATProduct");
  auto& part = builder->part("Wire.CATPart");
  // The part has the same attribute as a harness, so the false result for it comes from the
  // document not being a product.
  part.partFeature().attribute("_Elec_Type", "Wire");
  builder->build();
  EXPECT_TRUE(APICATDocument::isElectricalCATProduct(builder->document(electrical)));
  EXPECT_FALSE(APICATDocument::isElectricalCATProduct(builder->document(plain)));
  EXPECT_FALSE(APICATDocument::isElectricalCATProduct(builder->document(part)));
  EXPECT_FALSE(APICATDocument::isElectricalCATProduct(nullptr));
}

// Five links give two documents: Rep.3 repeats the target of Rep.1, Rep.4 points to a file that
// doesn't exist, and the last feature has a different type. The order is that of the first link to
// each document.
TEST_F(APICATDocumentTest, DrawingExternalLinksGiveEachDocumentOnce) {
  auto& bolt = builder->part("Bolt.CATPart");
  auto& bracket = builder->part("Bracket.CATPart");
  auto& drawing = builder->document("Bolt.CATDrawing");
  drawing.container(kXDoc, kXDoc);
  externalLink(drawing, "Rep.1").link("Context", bolt);
  externalLink(drawing, "Rep.2").link("Context", bracket);
  externalLink(drawing, "Rep.3").link("Context", bolt);
  externalLink(drawing, "Rep.4").link("Context", dir() + "/Gone.CATPart", {dir() + "/Gone.CATPart"});
  drawing.feature("CATXDLOther", "Other", kXDoc).link("Context", builder->part("Other.CATPart"));
  auto& plain = builder->document("Plain.CATDrawing");
  builder->open(drawing).open(plain);
  builder->build();

  CATListPtrCATDocument documents;
  EXPECT_EQ(APICATDocument::getPointedDocumentsByExternalLinkForDWG(builder->document(drawing), documents),
            S_OK);
  EXPECT_EQ(storageNamesOf(documents), (std::vector<std::string>{bolt.storageName(), bracket.storageName()}));

  // The old entry must disappear although the plain drawing has no link container. That case
  // counts as success with an empty list, unlike in the flattening operations.
  documents.Append(builder->document(drawing));
  EXPECT_EQ(APICATDocument::getPointedDocumentsByExternalLinkForDWG(builder->document(plain), documents),
            S_OK);
  EXPECT_EQ(documents.Size(), 0);
}

// A document whose multi-model link points to a part of an old folder, and the
// same part loaded from the work folder: under a DLName (a storage name with
// backslashes only) or a plain folder of this file system (slashes).
class MultiModelLinkTest : public APICATDocumentTest {
 protected:
  // Each world in a folder of its own (base: the folder below the test's).
  void build(bool inDLName, const std::string& base = "world") {
    folder = dir() + "/" + base;
    std::filesystem::create_directories(folder);
    worlds.emplace_back(folder);
    // A deque leaves existing elements where they are when it grows, so references to an earlier
    // builder and its descriptions stay valid. All worlds live until the fixture is destroyed.
    catmodel::SessionBuilder& b = worlds.back();
    catmodel::DocumentSpec* moved = nullptr;
    if (inDLName) {
      b.dlName("DLWORK", "work");
      moved = &b.part("Bracket.CATPart").inDLName("DLWORK");
    } else {
      moved = &b.part("work/Bracket.CATPart");
    }
    auto& assembly = b.document("Assembly.CATDrawing");
    assembly.container(kXDoc, kXDoc);
    // The stored path shares only its file name with the moved part, so a new link has to come
    // from the given folder plus that name.
    std::string old = "C:\\old\\Bracket.CATPart";
    externalLink(assembly, "Rep.1").link("Context", old, {"notes.txt", old});
    b.open(assembly).open(*moved);
    b.build();
    document = b.document(assembly);
    target = b.document(*moved);
    // Both assertions set the starting point: the target is loaded but not yet linked, so a later
    // link can only come from the call under test.
    ASSERT_NE(target, nullptr);
    ASSERT_FALSE(target->IsPointedBy(document));
  }
  std::deque<catmodel::SessionBuilder> worlds;
  std::string folder;
  CATDocument* document = nullptr;
  CATDocument* target = nullptr;
};

TEST_F(MultiModelLinkTest, BackslashFolderWithOrWithoutTrailingSeparatorReLinks) {
  const std::string dlFolder = "\x01\x02\\DLWORK";
  int n = 0;
  for (const std::string& given : {dlFolder + "\\", dlFolder}) {
    SCOPED_TRACE(given);
    // The counter gives "world1" and "world2", so the second pass doesn't meet the files of the
    // first.
    build(true, "world" + std::to_string(++n));
    EXPECT_EQ(APICATDocument::linkPointedMMLDocs(document, given.c_str()), S_OK);
    EXPECT_TRUE(target->IsPointedBy(document));
    // Resolved now: a second run changes nothing and succeeds.
    EXPECT_EQ(APICATDocument::linkPointedMMLDocs(document, given.c_str()), S_OK);
    catmodel::reset();
  }
}

TEST_F(MultiModelLinkTest, SlashFolderWithOrWithoutTrailingSeparatorReLinks) {
  int n = 0;
  for (const char* sub : {"/work/", "/work"}) {
    SCOPED_TRACE(sub);
    build(false, "world" + std::to_string(++n));
    // The given folder is "/work/" in one pass and "/work" in the other, and both must lead to the
    // same part.
    std::string given = folder + sub;
    EXPECT_EQ(APICATDocument::linkPointedMMLDocs(document, given.c_str()), S_OK);
    EXPECT_TRUE(target->IsPointedBy(document));
    catmodel::reset();
  }
}

// Finding no matching file is no error: the call returns S_OK and the link stays unresolved. A
// null document is accepted in the same way.
TEST_F(MultiModelLinkTest, AFolderWithoutThatFileChangesNothing) {
  build(false);
  EXPECT_EQ(APICATDocument::linkPointedMMLDocs(document, (folder + "/elsewhere").c_str()), S_OK);
  EXPECT_FALSE(target->IsPointedBy(document));
  EXPECT_EQ(APICATDocument::linkPointedMMLDocs(nullptr, "C:\\work"), S_OK);
}

// The metal part has a plies group but no ply, so a group alone isn't enough. The assembly
// contains the composite part, yet the search doesn't go down into instances.
TEST_F(APICATDocumentTest, PliesAreLookedForInAPartOnly) {
  auto& composite = builder->part("Composite.CATPart");
  composite.feature("CATCompPly", "Ply.1");
  auto& metal = builder->part("Metal.CATPart");
  metal.feature("CATCompPliesGroup", "Group.1");
  auto& assembly = builder->product("Assembly.CATProduct");
  assembly.instance(composite);
  builder->open(assembly).open(metal);
  builder->build();
  EXPECT_TRUE(APICATDocument::hasPly(builder->document(composite)));
  EXPECT_FALSE(APICATDocument::hasPly(builder->document(metal)));
  EXPECT_FALSE(APICATDocument::hasPly(builder->document(assembly)));
  EXPECT_FALSE(APICATDocument::hasPly(nullptr));
}

// Top holds Sub and Bracket, and Sub holds Bolt. Bolt is therefore two levels below Top and must
// give false, as does a part asked about as parent.
TEST_F(APICATDocumentTest, ParentDocumentMeansADirectChild) {
  auto& bolt = builder->part("Bolt.CATPart");
  auto& bracket = builder->part("Bracket.CATPart");
  auto& sub = builder->product("Sub.CATProduct");
  sub.instance(bolt);
  auto& top = builder->product("Top.CATProduct");
  top.instance(sub);
  top.instance(bracket);
  builder->build();
  CATDocument* topDoc = builder->document(top);
  EXPECT_TRUE(APICATDocument::isParentDocument(topDoc, builder->document(bracket)));
  EXPECT_TRUE(APICATDocument::isParentDocument(topDoc, builder->document(sub)));
  EXPECT_FALSE(APICATDocument::isParentDocument(topDoc, builder->document(bolt)));
  EXPECT_FALSE(APICATDocument::isParentDocument(builder->document(bracket), builder->document(bolt)));
  EXPECT_FALSE(APICATDocument::isParentDocument(nullptr, builder->document(bolt)));
}

}  // namespace
