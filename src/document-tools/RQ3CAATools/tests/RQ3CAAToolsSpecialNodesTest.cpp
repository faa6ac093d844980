// The nodes the PDM side treats specially: dummy parts (empty placeholder
// files), export-as-reference files and ignore nodes, and the key line written
// into an instance description.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsExportAsReference.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "ToolsTestWorld.h"
#include "WinError.h"

namespace {

// A side file in the tagged layout whose LoadType value is DummyPart. It makes a file a dummy part
// only together with a file size of zero, so tests combine it with empty and with filled files.
const char* const kDummySideFile =
    "<DatFileVersion>\n1\n</DatFileVersion>\n"
    "<ItemRevUID>\nQ1\n</ItemRevUID>\n<LoadType>\nDummyPart\n</LoadType>\n";

// Common ground for the tests below: files with their side files, the ignore node settings, and
// access to the dummy part object. That object and the environment configuration are shared by the
// whole process, so what a test leaves in them has to be cleared after it.
class RQ3CAAToolsSpecialNodesTest : public ToolsTestWorld {
 protected:
  // Both shared objects go before the base class takes down the environment they were made in.
  // Without this, files known as dummy parts and the prefix file of one test would reach the next.
  void TearDown() override {
    RQ3CAAToolsDummyPart::kill();
    RQ3CAAEnvConfig::removeInstance();
    ToolsTestWorld::TearDown();
  }
  // Asked for at each use instead of being stored, because some tests call kill() halfway and a
  // stored pointer would then be stale.
  static RQ3CAAToolsDummyPart* dummies() { return RQ3CAAToolsDummyPart::getInstance(); }
  // A file below cad() with its side file (none when side is null).
  std::string file(const std::string& name, const std::string& content, const char* side) {
    const std::string path = cad() + "/" + name;
    rq3test::writeFile(path, content);
    // A null side writes nothing, but it does not remove a side file that an earlier call left
    // beside the same path.
    if (side) rq3test::writeFile(path + ".dat", side);
    return path;
  }
  // The prefix file of the installation, and whether descriptions are managed.
  void ignoreNodeSettings(const std::string& prefixes, bool descriptions) {
    installation().envFile("IgnoreNodesIdentifiers.txt", prefixes).build();
    RQ3CAAEnvConfig::removeInstance();
    ASSERT_EQ(RQ3CAAEnvConfig::getInstance()->init(), S_OK);
    ENVManagerTestPeer::text(ENVManager::_ENVCteCATIA_IGNORENODE_INSTANCE_DESCRIPTION.CastToCharPtr(),
                             descriptions ? "TRUE" : "FALSE");
  }
  static std::string errorRecord(const std::string& context, int code, const std::string& text) {
    return record(context, code, text);
  }
};

// ---- Dummy parts ------------------------------------------------------------------

TEST_F(RQ3CAAToolsSpecialNodesTest, ADummyPartIsAnEmptyFileWhoseSideFileSaysSo) {
  // Two conditions must hold together: the file is empty, and the line after <LoadType> is exactly
  // DummyPart. The value is compared with its case, so dummypart does not count, and neither does
  // a tag with no value behind it.
  const struct {
    const char* name;
    const char* content;
    const char* side;
    bool dummy;
  } cases[] = {
      {"Dummy.CATPart", "", kDummySideFile, true},
      {"Full.CATPart", "geometry", kDummySideFile, false},
      {"Lower.CATPart", "", "<LoadType>\ndummypart\n", false},
      {"NoSide.CATPart", "", nullptr, false},
      {"NoValue.CATPart", "", "<LoadType>\n", false},
      {"Other.CATPart", "", "<LoadType>\nReference\n", false},
      // Any document type, as long as the PDM side says so.
      {"Dummy.CATProduct", "", kDummySideFile, true},
  };
  for (const auto& c : cases) {
    const std::string path = file(c.name, c.content, c.side);
    EXPECT_EQ(dummies()->isAFileDummyPart(unicode(path)), c.dummy ? 1 : 0) << c.name;
  }
  EXPECT_EQ(dummies()->isAFileDummyPart(unicode(cad() + "/Missing.CATPart")), 0);
  // The two records show how far each test got: a file that does not exist stops at its size,
  // while an empty one without a side file gets as far as reading the side file.
  EXPECT_EQ(count(xmlJournal(), "getFileSize returns failed for : " + cad() + "/Missing.CATPart"), 1);
  EXPECT_EQ(count(xmlJournal(), "readDatTools returns failed for : " + cad() + "/NoSide.CATPart"), 1);
  EXPECT_EQ(dummies()->isAFileDummyPart(""), 0);
  EXPECT_EQ(count(systemLog(), errorRecord("RQ3CAAToolsDummyPart::isAFileDummyPart", 9001,
                                           "Null input : i_full_file_name")),
            1);
}

TEST_F(RQ3CAAToolsSpecialNodesTest, DuringAnImportTheExtensionDecides) {
  for (int command : {9, 12}) {
    PROCManager::getInstance()->setCommand(command);
    // Each command starts with a new object, so nothing found under the previous command can
    // answer for it.
    RQ3CAAToolsDummyPart::kill();
    // Under these commands an empty file needs no side file: the extensions jt, CATPart, model and
    // CATShape are enough, whatever their case. The side file is not decisive either, since
    // Top.CATProduct declares itself a dummy part and still gets 0. Being empty remains a
    // condition, as Full.jt shows.
    EXPECT_EQ(dummies()->isAFileDummyPart(unicode(file("Shape.JT", "", nullptr))), 1) << command;
    EXPECT_EQ(dummies()->isAFileDummyPart(unicode(file("Bracket.catpart", "", nullptr))), 1) << command;
    EXPECT_EQ(dummies()->isAFileDummyPart(unicode(file("Cover.model", "", nullptr))), 1) << command;
    EXPECT_EQ(dummies()->isAFileDummyPart(unicode(file("Lid.CATShape", "", nullptr))), 1) << command;
    EXPECT_EQ(dummies()->isAFileDummyPart(unicode(file("Top.CATProduct", "", kDummySideFile))), 0) << command;
    EXPECT_EQ(dummies()->isAFileDummyPart(unicode(file("Full.jt", "x", nullptr))), 0) << command;
  }
}

TEST_F(RQ3CAAToolsSpecialNodesTest, FilesFoundToBeDummyPartsAreKnownUntilKill) {
  const std::string path = file("Dummy.CATPart", "", kDummySideFile);
  EXPECT_EQ(dummies()->isADummyPart(unicode(path)), 1);
  // The disk is not read again for a known file.
  rq3test::writeFile(path, "now with geometry");
  EXPECT_EQ(dummies()->isADummyPart(unicode(path)), 1);
  EXPECT_EQ(dummies()->isAFileDummyPart(unicode(path)), 0);
  // Only after the list is dropped does isADummyPart see the file as it now is. Code that changes
  // files on disk has to count on the old answer until then.
  RQ3CAAToolsDummyPart::kill();
  EXPECT_EQ(dummies()->isADummyPart(unicode(path)), 0);
  EXPECT_EQ(dummies()->isADummyPart(""), 0);
}

TEST_F(RQ3CAAToolsSpecialNodesTest, WhileFileTestsAreKeptTheDiskIsAskedOncePerFile) {
  const std::string dummy = file("Kept.CATPart", "", kDummySideFile);
  const std::string full = file("Full.CATPart", "geometry", kDummySideFile);
  const std::string missing = cad() + "/Missing.CATPart";
  {
    // While this guard lives, isAFileDummyPart, which otherwise goes to the disk, gives its first
    // answer for a file again. Both yes and no are kept.
    RQ3CAAToolsDummyPart::FileTestsKept outer;
    EXPECT_EQ(dummies()->isAFileDummyPart(unicode(dummy)), 1);
    EXPECT_EQ(dummies()->isAFileDummyPart(unicode(full)), 0);
    EXPECT_EQ(dummies()->isAFileDummyPart(unicode(missing)), 0);
    // The two files swap their roles: the empty one is filled and the filled one emptied. Any new
    // look at the disk would therefore reverse both answers, as it does once the outer guard has
    // ended.
    rq3test::writeFile(dummy, "now with geometry");
    rq3test::writeFile(full, "");
    {
      // A nested guard shares what the outer one has kept, and its end must not drop it. The two
      // checks after this block would otherwise see the swapped files.
      RQ3CAAToolsDummyPart::FileTestsKept inner;
      EXPECT_EQ(dummies()->isAFileDummyPart(unicode(dummy)), 1);
    }
    EXPECT_EQ(dummies()->isAFileDummyPart(unicode(dummy)), 1);
    EXPECT_EQ(dummies()->isAFileDummyPart(unicode(full)), 0);
    // A failed read is no answer to keep: each test journals it.
    EXPECT_EQ(dummies()->isAFileDummyPart(unicode(missing)), 0);
    // One record for each of the two tests of this file inside the guard. A kept failure would
    // have left a single one.
    EXPECT_EQ(count(xmlJournal(), "getFileSize returns failed for : " + missing), 2);
  }
  EXPECT_EQ(dummies()->isAFileDummyPart(unicode(dummy)), 0);
  EXPECT_EQ(dummies()->isAFileDummyPart(unicode(full)), 1);
}

//   Top.CATProduct
//     Bolt.1       Bolt.CATPart
//     Dummy.1      Dummy.CATPart: emptied on disk once loaded, with its side file
//     Broken.1     Broken.CATPart: an empty file from the start, no side file (cannot be loaded)
//     Sub.1        Sub.CATProduct
//     Cover.1      component holding Cover.model, an empty foreign file declared a dummy part
//     Visu.1       Visu.CATPart in visualisation mode
class RQ3CAAToolsDummyProductTest : public RQ3CAAToolsSpecialNodesTest {
 protected:
  void SetUp() override {
    RQ3CAAToolsSpecialNodesTest::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& top = b.product("Top.CATProduct");
    top.instance(b.part("Bolt.CATPart"));
    auto& dummy = b.part("Dummy.CATPart");
    top.instance(dummy);
    top.instance(b.product("Sub.CATProduct"));
    top.component("Cover").shapeRep("Default", cad() + "/Cover.model", "model");
    top.instance(b.part("Visu.CATPart")).visualisation();
    top.instance(b.part("Broken.CATPart"));
    // Replaces the content the builder would give the part, so that the file is already empty when
    // the session opens and the reference of Broken.1 cannot be loaded. Dummy.CATPart is emptied
    // only after the build, and so stays loaded.
    b.file("Broken.CATPart", "");
    b.file("Cover.model", "").file("Cover.model.dat", kDummySideFile);
    b.open(top).build();
    top_ = b.document(top);
    // The session keeps the document; the PDM side has made the file a placeholder.
    file("Dummy.CATPart", "", kDummySideFile);
  }
  // An empty path gives the root product itself, which several tests use for the active document.
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  CATDocument* top_ = nullptr;
};

TEST_F(RQ3CAAToolsDummyProductTest, TheDocumentOfAProductDecides) {
  ASSERT_NE(at("Dummy.1"), nullptr);
  // The second argument tells whether the list of known files may answer. With 0 the file of the
  // product's document is tested on the disk.
  EXPECT_EQ(dummies()->isADummyPart(at("Dummy.1"), 0), 1);
  EXPECT_EQ(dummies()->isADummyPart(at("Bolt.1"), 0), 0);
  // An assembly is none, but a foreign component's file may be one.
  EXPECT_EQ(dummies()->isADummyPart(at("Sub.1"), 0), 0);
  EXPECT_EQ(dummies()->isADummyPart(at(""), 0), 0);
  EXPECT_EQ(dummies()->isADummyPart(at("Cover.1"), 0), 1);
  EXPECT_EQ(dummies()->isADummyPart(static_cast<CATIProduct*>(nullptr), 1), 0);
}

TEST_F(RQ3CAAToolsDummyProductTest, TheKnownListAnswersOnlyWhenAsked) {
  ASSERT_EQ(dummies()->isADummyPart(at("Dummy.1"), 0), 1);
  // The file stays empty but its side file no longer calls it a dummy part. The known list,
  // allowed by the 1 in the next call, still says yes, while the test with 0 reads the new side
  // file and says no.
  rq3test::writeFile(cad() + "/Dummy.CATPart.dat", "<LoadType>\nReference\n");
  EXPECT_EQ(dummies()->isADummyPart(at("Dummy.1"), 1), 1);
  EXPECT_EQ(dummies()->isADummyPart(at("Dummy.1"), 0), 0);
}

TEST_F(RQ3CAAToolsDummyProductTest, ListsAndSelections) {
  // Preset to a value that is neither answer, so the expectations also prove that the output was
  // written. The return value reports success only, and the finding itself is in this variable.
  unsigned char found = 9;
  CATListValCATUnicodeString files;
  files.Append(unicode(cad() + "/Bolt.CATPart"));
  // A name without directory is looked for in the files directory and not beside the other files
  // of the list. It is not there, and that is neither a finding nor a failure of the whole call.
  files.Append("Bolt.CATPart");
  EXPECT_EQ(dummies()->listOfFilesContainsADummyPart(files, found), 0);
  EXPECT_EQ(found, 0);
  // A bare name is a file of the files directory.
  const std::string staged = win::hostPath(ENVManager::getInstance()->getFilesDirectory().CastToCharPtr());
  rq3test::writeFile(staged + "Staged.CATPart", "");
  rq3test::writeFile(staged + "Staged.CATPart.dat", kDummySideFile);
  files.Append("Staged.CATPart");
  EXPECT_EQ(dummies()->listOfFilesContainsADummyPart(files, found), 0);
  EXPECT_EQ(found, 1);

  CATListPtrCATBaseUnknown selection;
  // A document has no product interface. The entry is logged and passed over, the rest of the
  // selection is still tested and the call still succeeds.
  selection.Append(top_);  // not a product: skipped
  selection.Append(at("Bolt.1"));
  found = 9;
  EXPECT_EQ(dummies()->selectionContainsADummyPart(selection, found), 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(count(systemLog(), errorRecord("RQ3CAAToolsDummyPart::selectionContainsADummyPart", 9003,
                                           "Failed call : QueryInterface IID_CATIProduct")),
            1);
  selection.Append(at("Dummy.1"));
  EXPECT_EQ(dummies()->selectionContainsADummyPart(selection, found), 0);
  EXPECT_EQ(found, 1);
}

TEST_F(RQ3CAAToolsDummyProductTest, BrokenLinks) {
  RQ3CAAToolsCommon tools;
  RQ3CAAToolsSwitchMgt switcher(1);
  // A dummy part is answered before the switcher is even looked at.
  EXPECT_EQ(tools.isBrokenIcon(at("Dummy.1"), nullptr), 0);
  EXPECT_EQ(count(systemLog(), "ip_switcher"), 0);
  EXPECT_EQ(tools.isBrokenIcon(at("Bolt.1"), &switcher), 0);
  // A product without a reference product is the sign of a broken link, but not yet the proof:
  // Visu.1 has none either and is still not broken.
  ASSERT_FALSE(at("Broken.1")->GetReferenceProduct());
  EXPECT_EQ(tools.isBrokenIcon(at("Broken.1"), &switcher), 1);
  // A part in visualisation mode is looked at in default mode; the switcher puts it back.
  ASSERT_FALSE(at("Visu.1")->GetReferenceProduct());
  // The test switches the part to default mode, in which its reference can be loaded, and leaves
  // it there. The next lines show that the reference remains until restoreAll is called, so the
  // caller has to do that after its last test.
  EXPECT_EQ(tools.isBrokenIcon(at("Visu.1"), &switcher), 0);
  EXPECT_TRUE(!!at("Visu.1")->GetReferenceProduct());
  switcher.restoreAll(0);
  EXPECT_FALSE(at("Visu.1")->GetReferenceProduct());
  // Broken.1 is really broken, yet without a switcher the answer is 0. Unusable input is logged
  // and answered as "not broken".
  EXPECT_EQ(tools.isBrokenIcon(at("Broken.1"), nullptr), 0);
  EXPECT_EQ(tools.isBrokenIcon(nullptr, &switcher), 0);
  EXPECT_EQ(
      count(systemLog(), errorRecord("RQ3CAAToolsCommon::isBrokenIcon", 9001, "Null input : ip_switcher")),
      1);
  EXPECT_EQ(count(systemLog(),
                  errorRecord("RQ3CAAToolsCommon::isBrokenIcon", 9001, "Null input : ipi_the_product")),
            1);
}

// ---- Export as reference ---------------------------------------------------------------

//   Top.CATProduct
//     REF_Sub.1    REF_Sub.CATProduct: Washer.1
//     Frame.1      component: REF_Pin.1 (REF_Pin.CATPart)
class RQ3CAAToolsExportAsReferenceTest : public RQ3CAAToolsSpecialNodesTest {
 protected:
  void SetUp() override {
    RQ3CAAToolsSpecialNodesTest::SetUp();
    ENVManagerTestPeer::text(ENVManager::_ENVCteCATIA_REFERENCE_PREFIX.CastToCharPtr(), "REF_");
    catmodel::SessionBuilder b(cad());
    auto& sub = b.product("REF_Sub.CATProduct");
    sub.instance(b.part("Washer.CATPart"));
    auto& top = b.product("Top.CATProduct");
    top.instance(sub);
    top.component("Frame").instance(b.part("REF_Pin.CATPart"));
    b.build();
    top_ = b.document(top);
  }
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  CATDocument* top_ = nullptr;
};

TEST_F(RQ3CAAToolsExportAsReferenceTest, TheFileNameBeginsWithTheReferencePrefix) {
  RQ3CAAToolsExportAsReference ear;
  // The prefix must stand at the beginning of the file name, after the last separator, and in the
  // same case. A folder named REF_work or a name such as XREF_Bolt does not count.
  const struct {
    const char* name;
    bool reference;
  } cases[] = {{"C:\\work\\REF_Bolt.CATPart", true},
               {"REF_Bolt.CATPart", true},
               {"C:\\REF_work\\Bolt.CATPart", false},
               {"C:\\work\\ref_Bolt.CATPart", false},
               {"C:\\work\\XREF_Bolt.CATPart", false}};
  for (const auto& c : cases) {
    unsigned char answer = 9;
    EXPECT_EQ(ear.isAnExportAsReference(c.name, answer), 0) << c.name;
    EXPECT_EQ(answer, c.reference ? 1 : 0) << c.name;
  }
  // The operation's journal context has its leading blank.
  EXPECT_EQ(count(xmlJournal(), "<function id=\"RQ3CAAToolsExportAsReference:: isAnExportAsReference\">"), 5);
  // An unset prefix marks nothing.
  ENVManagerTestPeer::text(ENVManager::_ENVCteCATIA_REFERENCE_PREFIX.CastToCharPtr(), "");
  // A new object is needed to see the changed setting. An empty prefix would be the beginning of
  // every name, so it has to be treated as no prefix at all.
  RQ3CAAToolsExportAsReference unset;
  unsigned char answer = 9;
  EXPECT_EQ(unset.isAnExportAsReference("C:\\work\\REF_Bolt.CATPart", answer), 0);
  EXPECT_EQ(answer, 0);
}

// A build reads the settings once; a folder that cannot be made stays reported by every object.
TEST_F(RQ3CAAToolsExportAsReferenceTest, WhileSettingsAreKeptTheFirstObjectReadsThem) {
  // Each call makes its own object, so the number of calls is also the number of times the
  // settings are asked for. The counts of records below rest on this.
  auto marks = [](const char* name) {
    unsigned char answer = 9;
    RQ3CAAToolsExportAsReference().isAnExportAsReference(name, answer);
    return answer == 1;
  };
  // A plain file stands where the parent folder should be, so the reference directory below it
  // cannot be created and each attempt leaves an error record.
  rq3test::writeFile(cad() + "/blocked", "a file");
  const std::string blocked = cad() + "/blocked\\references";
  ENVManagerTestPeer::text(ENVManager::_ENVCteREFERENCE_DIR.CastToCharPtr(), blocked);
  const std::string record =
      "RQ3CAAEnvironment::getDirectory: 6005 - Error : Directory cannot be created : " + blocked;
  {
    const ENVManager::DirectoriesKept folders;
    const RQ3CAAToolsExportAsReference::SettingsKept outer;
    EXPECT_TRUE(marks("C:\\work\\REF_Bolt.CATPart"));
    // Changed while the settings are kept, so REF_ stays in force, also through the inner guard
    // and after its end. NEW_ counts only once the outer guard is gone.
    ENVManagerTestPeer::text(ENVManager::_ENVCteCATIA_REFERENCE_PREFIX.CastToCharPtr(), "NEW_");
    {
      const RQ3CAAToolsExportAsReference::SettingsKept inner;
      EXPECT_TRUE(marks("C:\\work\\REF_Bolt.CATPart"));
    }
    EXPECT_FALSE(marks("C:\\work\\NEW_Bolt.CATPart"));
    // Three objects were made under the guard and each left its record, although the settings were
    // read once. Keeping them must not hide a folder that cannot be made. The object made after
    // the guard adds the fourth.
    EXPECT_EQ(count(systemLog(), record), 3);
  }
  EXPECT_TRUE(marks("C:\\work\\NEW_Bolt.CATPart"));
  EXPECT_EQ(count(systemLog(), record), 4);
  EXPECT_EQ(count(xmlJournal(), "<function id=\"RQ3CAAToolsExportAsReference::initClassVariables\">"), 4);

  // A folder found is kept with the prefix.
  const std::string made = cad() + "/references";
  ENVManagerTestPeer::text(ENVManager::_ENVCteREFERENCE_DIR.CastToCharPtr(), made);
  const ENVManager::DirectoriesKept folders;
  const RQ3CAAToolsExportAsReference::SettingsKept kept;
  // The first object under the new guards creates the folder and keeps it together with the
  // prefix.
  EXPECT_TRUE(marks("C:\\work\\NEW_Bolt.CATPart"));
  ASSERT_TRUE(rq3test::fileExists(made));
  // This folder could not be created. As no record about it appears, the second object took the
  // kept folder and did not ask for the setting again.
  ENVManagerTestPeer::text(ENVManager::_ENVCteREFERENCE_DIR.CastToCharPtr(), cad() + "/blocked\\other");
  EXPECT_TRUE(marks("C:\\work\\NEW_Bolt.CATPart"));
  EXPECT_EQ(count(systemLog(), "Directory cannot be created : " + cad() + "/blocked\\other"), 0);
}

TEST_F(RQ3CAAToolsExportAsReferenceTest, OnlyAncestorsCount) {
  RQ3CAAToolsExportAsReference ear;
  unsigned char found = 9;
  // The walk begins at the father. For Washer.1 that is REF_Sub.1, whose file name carries the
  // prefix, so the call succeeds with 1.
  EXPECT_EQ(ear.hasAnEAR(at("REF_Sub.1/Washer.1"), found), 0);
  EXPECT_EQ(found, 1);
  // The product itself is not tested: the walk reaches the root and fails there.
  found = 9;
  // E_FAIL is here the ordinary way of saying that no ancestor was found, and a null product gives
  // the same code. Callers should therefore rely on the second argument, which is set to 0 when
  // the walk ends at the root.
  EXPECT_EQ(ear.hasAnEAR(at("REF_Sub.1"), found), E_FAIL);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(ear.hasAnEAR(at("Frame.1/REF_Pin.1"), found), E_FAIL);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(count(xmlJournal(), "the element is NOT a child of an EAR"), 2);
  EXPECT_EQ(ear.hasAnEAR(nullptr, found), E_FAIL);
  EXPECT_EQ(count(systemLog(),
                  errorRecord("RQ3CAAToolsExportAsReference::hasAnEAR", 9001, "Null input : ip_product")),
            1);
}

// ---- Ignore nodes ------------------------------------------------------------------

//   Top.CATProduct (P_Top)
//     Bolt.1           Bolt.CATPart, part number P_123
//     XP_123.1         Nut.CATPart, part number XP_123
//     X 1              Washer.CATPart, instance name with the blank of the prefix "X "
//     X1               Pin.CATPart
//     Keyed.1          Keyed.CATPart, description "IgnoreNode\nby hand"
//     Assy.1           Assy.CATProduct (P_Assy): Screw.1 (Screw.CATPart)
//     Frame.1          component: Rivet.1 (Rivet.CATPart)
//     P_Box.1          component P_Box
class RQ3CAAToolsIgnoreNodesTest : public RQ3CAAToolsSpecialNodesTest {
 protected:
  void SetUp() override {
    RQ3CAAToolsSpecialNodesTest::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& top = b.product("Top.CATProduct");
    top.partNumber("P_Top");
    top.instance(b.part("Bolt.CATPart").partNumber("P_123"), "Bolt.1");
    top.instance(b.part("Nut.CATPart").partNumber("XP_123"));
    top.instance(b.part("Washer.CATPart"), "X 1");
    top.instance(b.part("Pin.CATPart"), "X1");
    top.instance(b.part("Keyed.CATPart")).description("IgnoreNode\nby hand");
    auto& assy = b.product("Assy.CATProduct");
    assy.partNumber("P_Assy").instance(b.part("Screw.CATPart"));
    top.instance(assy, "Assy.1");
    top.component("Frame").instance(b.part("Rivet.CATPart"));
    top.component("P_Box");
    b.open(top).build();
    top_ = b.document(top);
  }
  CATIProduct* at(const std::string& path) {
    CATIProduct* product = catmodel::findProduct(top_, path);
    EXPECT_NE(product, nullptr) << path;
    return product;
  }
  // The answer of a new classifier, or -1 when the result was a failure.
  int ignored(const std::string& path, const std::string& fileName, int kind) {
    RQ3CAAToolsIgnoreNodes nodes;
    unsigned char answer = 9;
    const long rc =
        nodes.isAnIgnoreNode(path == "<null>" ? nullptr : at(path), fileName.c_str(), kind, answer);
    return FAILED(rc) ? -1 : answer;
  }
  CATDocument* top_ = nullptr;
};

TEST_F(RQ3CAAToolsIgnoreNodesTest, InstancesByPartNumberFileNameInstanceNameOrKey) {
  // Three lines for two prefixes: the blank line must not become an empty prefix, which would
  // match every name. The blank at the end of "X " belongs to the prefix, so "X 1" matches and
  // "X1" does not.
  ignoreNodeSettings("P_\n\nX \n", true);
  // The kind chooses which marks are looked at and in which words the finding is journalled. A
  // prefix counts only at the beginning, so XP_123 does not match P_. The same instance can differ
  // by kind: Bolt.1 is one by its part number as kind 0 but not as kind 2, and X 1 is one by its
  // instance name as kind 0 but not as kind 1.
  const struct {
    const char* path;
    const char* fileName;
    int kind;
    int answer;
    const char* why;
  } cases[] = {
      {"Bolt.1", "Bolt.CATPart", 0, 1, "the element is an ignore node (by PartNumber)"},
      {"XP_123.1", "Nut.CATPart", 0, 0, nullptr},
      {"XP_123.1", "P_Nut.CATPart", 0, 1, "the element is an ignore node (by File Name)"},
      {"X 1", "Washer.CATPart", 0, 1, "the element is an ignore node (by Instance Name)"},
      {"X1", "Pin.CATPart", 0, 0, nullptr},
      {"Keyed.1", "Keyed.CATPart", 0, 1, "the Component is an Ignore Node (by Instance Description)"},
      // Unknown kinds are instances.
      {"X 1", "Washer.CATPart", 7, 1, nullptr},
      // The active document: part number, then file name; never the instance name.
      {"", "Top.CATProduct", 1, 1, "the ActiveDocument is an Ignore Node (by PartNumber)"},
      {"X 1", "Washer.CATPart", 1, 0, nullptr},
      {"X1", "P_Pin.CATPart", 1, 1, "the ActiveDocument is an Ignore Node (by File Name)"},
      // A broken icon: the key or the instance name, never the part number.
      {"Bolt.1", "Bolt.CATPart", 2, 0, nullptr},
      {"X 1", "Washer.CATPart", 2, 1, "the BrokenIcon is an Ignore Node (by Instance Name)"},
      {"Keyed.1", "Keyed.CATPart", 2, 1, "the BrokenIcon is an Ignore Node (by Instance Description)"},
      // A component: the key, its part number or its instance name, no file name.
      {"P_Box.1", "", 3, 1, "the Component is an Ignore Node (by PartNumber)"},
      {"Frame.1", "P_Frame", 3, 0, nullptr},
      {"<null>", "", 0, -1, "ip_product is NULL. Exit."},
  };
  for (const auto& c : cases) {
    // The journal grows from case to case. Cutting off what was there before makes the counts
    // apply to this case only.
    const std::string before = xmlJournal();
    EXPECT_EQ(ignored(c.path, c.fileName, c.kind), c.answer) << c.path << " kind " << c.kind;
    const std::string added = xmlJournal().substr(before.size());
    if (c.why) {
      EXPECT_EQ(count(added, c.why), 1) << c.path << " kind " << c.kind;
    }
    if (c.answer == 0) {
      EXPECT_EQ(count(added, "the element is NOT an ignore node"), 1) << c.path;
    }
  }
}

TEST_F(RQ3CAAToolsIgnoreNodesTest, TheKeyCountsOnlyWhenDescriptionsAreManagedExceptForBrokenIcons) {
  // With descriptions not managed, the key in Keyed.1 is passed over for kinds 0 and 3, while kind
  // 2 still reads it. The prefix is not affected by this setting, as Bolt.1 shows.
  ignoreNodeSettings("P_\n", false);
  EXPECT_EQ(ignored("Keyed.1", "Keyed.CATPart", 0), 0);
  EXPECT_EQ(ignored("Keyed.1", "Keyed.CATPart", 3), 0);
  EXPECT_EQ(ignored("Keyed.1", "Keyed.CATPart", 2), 1);
  EXPECT_EQ(ignored("Bolt.1", "Bolt.CATPart", 0), 1);
  // Without prefixes only the key can tell.
  ignoreNodeSettings("\n\n", true);
  EXPECT_EQ(ignored("Bolt.1", "Bolt.CATPart", 0), 0);
  EXPECT_EQ(ignored("Keyed.1", "Keyed.CATPart", 0), 1);
  EXPECT_EQ(ignored("", "P_Top.CATProduct", 1), 0);
}

TEST_F(RQ3CAAToolsIgnoreNodesTest, NothingManagedAnswersFalseForEveryKind) {
  ignoreNodeSettings("\n", false);
  for (int kind : {0, 1, 2, 3}) EXPECT_EQ(ignored("Keyed.1", "P_Keyed.CATPart", kind), 0) << kind;
  // Without prefixes and managed descriptions the answer is given before the product is looked at,
  // so a null product is not a failure here, unlike in the table of cases above. The five records
  // are the four kinds and this call.
  EXPECT_EQ(ignored("<null>", "", 0), 0);
  EXPECT_EQ(count(xmlJournal(), "Ignore Nodes are not managed"), 5);
}

TEST_F(RQ3CAAToolsIgnoreNodesTest, APrefixFileThatCannotBeReadManagesNoPrefixes) {
  ignoreNodeSettings("P_\n", true);
  const std::string prefixes = installation().envDir() + "/IgnoreNodesIdentifiers.txt";
  // Removed after the configuration was initialised, so the path is still registered but leads to
  // no file. The classifier then works without prefixes and the key in the description goes on
  // counting.
  ASSERT_EQ(std::remove(prefixes.c_str()), 0);
  EXPECT_EQ(ignored("Bolt.1", "Bolt.CATPart", 0), 0);
  EXPECT_EQ(ignored("Keyed.1", "Keyed.CATPart", 0), 1);
  // The path as the installation's configuration names it.
  CATUnicodeString registered;
  RQ3CAAEnvConfig::getInstance()->getEnvFullFilename("IgnoreNodesIdentifiers.txt", registered);
  // Two records because each of the two calls made its own classifier, and each one tried to read
  // the file.
  EXPECT_EQ(count(xmlJournal(), "the ignore nodes prefix file " + text(registered) + " does not exist"), 2);
}

TEST_F(RQ3CAAToolsIgnoreNodesTest, AncestorsNearestFirst) {
  ignoreNodeSettings("P_\n", true);
  RQ3CAAToolsIgnoreNodes nodes;
  unsigned char found = 9;
  // The walk starts above the product: Screw.1 has no mark of its own, but its father has the part
  // number P_Assy. One match is enough, and the call then returns 0.
  EXPECT_EQ(nodes.hasAnIgnoreNode(at("Assy.1/Screw.1"), found), 0);
  EXPECT_EQ(found, 1);
  // P_Assy's father is the root, which is one too.
  EXPECT_EQ(nodes.hasAnIgnoreNode(at("Assy.1"), found), 0);
  EXPECT_EQ(found, 1);
  // The first classifier was made with the prefix P_. A second one is created for the new setting,
  // under which neither Frame.1 nor the root matches, so the walk ends at the root with E_FAIL and
  // 0.
  ignoreNodeSettings("X \n", true);
  RQ3CAAToolsIgnoreNodes others;
  EXPECT_EQ(others.hasAnIgnoreNode(at("Frame.1/Rivet.1"), found), E_FAIL);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(count(xmlJournal(), "the element is NOT a child of an ignore node"), 1);
  EXPECT_EQ(others.hasAnIgnoreNode(nullptr, found), E_FAIL);
}

// ---- The key line in instance descriptions ---------------------------------------------

TEST_F(RQ3CAAToolsSpecialNodesTest, DescriptionsGetTheKeyLine) {
  // The key has to open the first line. An older mark there (TAVO_ID_42, BrokenIcon,
  // SecondaryPart) is replaced and the text behind it stays, also on the same line. A description
  // that already begins with the key is left alone, even as IgnoreNodeXYZ. Any other text gets the
  // key as a new first line, and an empty one becomes the key without a line break.
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"", "IgnoreNode"},
      {"TAVO_ID_42", "IgnoreNode"},
      {"TAVO_ID_42\nmy notes\nmore", "IgnoreNode\nmy notes\nmore"},
      {"BrokenIcon and the rest\nx", "IgnoreNode and the rest\nx"},
      {"SecondaryPart\nnotes", "IgnoreNode\nnotes"},
      {"IgnoreNodeXYZ\nnotes", "IgnoreNodeXYZ\nnotes"},
      {"notes IgnoreNode", "IgnoreNode\nnotes IgnoreNode"},
      {"Context\nabc", "IgnoreNode\nContext\nabc"},
  };
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  int n = 0;
  for (const auto& c : cases)
    top.instance(b.part("C" + std::to_string(++n) + ".CATPart")).description(c.before);
  auto& sub = b.product("Sub.CATProduct");
  sub.instance(b.part("Deep.CATPart")).description("inner");
  top.instance(sub);
  b.open(top).build();
  CATDocument* document = b.document(top);

  RQ3CAAToolsIgnoreNodes nodes;
  RQ3CAAToolsCommon tools;
  n = 0;
  for (const auto& c : cases) {
    const std::string name = "C" + std::to_string(++n) + ".1";
    CATIProduct* product = catmodel::findProduct(document, name);
    ASSERT_NE(product, nullptr) << name;
    EXPECT_EQ(nodes.updateInstanceDescription(product), 0);
    CATUnicodeString description;
    EXPECT_EQ(tools.getInstanceDescription(product, description), S_OK);
    EXPECT_EQ(text(description), c.after) << c.before;
  }
  // Below a sub-assembly the instance of the sub-assembly's document gets it.
  CATIProduct* deep = catmodel::findProduct(document, "Sub.1/Deep.1");
  EXPECT_EQ(nodes.updateInstanceDescription(deep), 0);
  CATUnicodeString description;
  tools.getInstanceDescription(deep, description);
  EXPECT_EQ(text(description), "IgnoreNode\ninner");

  // Failures change nothing and still answer 0.
  const std::string context = "RQ3CAAToolsIgnoreNodes::updateDescriptionInstance";
  // Eight cases and Deep.1, each journalled once. The count is taken before the failing calls
  // below, which would add to it.
  EXPECT_EQ(count(xmlJournal(), "<function id=\"" + context + "\">"), 9);
  EXPECT_EQ(nodes.updateInstanceDescription(nullptr), 0);
  EXPECT_EQ(count(systemLog(), errorRecord(context, 9001, "Null input : ip_catiproduct")), 1);
  // The root is no instance in a parent, so there is no description to write. That is logged and
  // the call still returns 0, which means a caller cannot learn of a failure from the result.
  EXPECT_EQ(nodes.updateInstanceDescription(catmodel::findProduct(document, "")), 0);
  EXPECT_EQ(count(systemLog(), errorRecord(context, 9003, "Failed call : getInstanceInFirstProductParent")),
            1);
  CATIProduct* first = catmodel::findProduct(document, "C8.1");
  // C8.1 got its key line in the loop above. The record expected below shows that the description
  // is set again even so, and that a failure of that call is caught.
  catmodel::failCall(first, "SetDescriptionInst");
  EXPECT_EQ(nodes.updateInstanceDescription(first), 0);
  EXPECT_EQ(count(systemLog(), errorRecord(context, 9001, "Null input : SetDescriptionInst")), 1);
  // The fault is taken away before the description is read, so that the last check sees the real
  // state of the instance.
  catmodel::clearFaults(first);
  tools.getInstanceDescription(first, description);
  EXPECT_EQ(text(description), "IgnoreNode\nContext\nabc");
}

}  // namespace
