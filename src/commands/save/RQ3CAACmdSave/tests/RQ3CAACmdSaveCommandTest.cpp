// The save commands against the stand-in companion: a whole Save Manager
// session from the button to the end, what the companion hears and what is
// left in CATIA afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATSession.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3TestSupport.h"
#include "SaveTestWorld.h"

namespace {

using savetest::SaveTestWorld;

const char* const kPartSideFile =
    "<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\nIR-1\n<DatasetUID>\nDS-1\n<NamedRefUID>\nNR-1\n";

class RQ3CAACmdSaveCommandTest : public SaveTestWorld {
 protected:
  void SetUp() override {
    SaveTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    b.part("Bracket.CATPart").sideFile(kPartSideFile).modified();
    b.part("Loose.CATPart");
    b.build();
    open("Loose.CATPart");
    open("Bracket.CATPart");
  }
};

TEST_F(RQ3CAACmdSaveCommandTest, AFailedPhaseOneUnlocksWithItsLockAndClosesTheProgressByCancel) {
  // The plain save does not take a catalog: phase 1 stops before any build.
  catmodel::SessionBuilder b(cad());
  b.document("Screws.catalog", "catalog");
  b.build();
  open("Screws.catalog");
  const std::vector<std::string> before = sessionDocuments();
  startSave("Mav2Save");
  ASSERT_TRUE(waitForEnd());
  EXPECT_TRUE(wasShown("default message") || !shown().empty());
  EXPECT_EQ(requestWords(),
            (std::vector<std::string>{"LockSocketServerCommand", "UnlockSocketServerCommand"}));
  const std::string lock = paramOf("LockSocketServerCommand", "process_id");
  EXPECT_FALSE(lock.empty());
  EXPECT_EQ(paramOf("UnlockSocketServerCommand", "process_id"), lock);

  ASSERT_TRUE(manager().waitForProgress("CLOSE_BY_CANCEL"));
  EXPECT_EQ(manager().progress(), (std::vector<std::string>{"SET,initCATIAService", "3,301,19,1", "0,302,0,1",
                                                            "0,300,0,1", "CLOSE_BY_CANCEL"}));
  EXPECT_EQ(sessionDocuments(), before);
  EXPECT_FALSE(RQ3CAACmdSaveStateCommandMain::isSaveAlive());
  EXPECT_FALSE(rq3test::fileExists(tempFile("desc.xml")));
}

TEST_F(RQ3CAACmdSaveCommandTest, WithoutTempNothingReachesTheCompanion) {
  env().unset("TEMP");
  startSave("Mav2SaveAs");
  ASSERT_TRUE(waitForEnd());
  EXPECT_TRUE(wasShown("TEMP or TMP is missing"));
  EXPECT_TRUE(companion().requests().empty());
  EXPECT_TRUE(manager().progress().empty());
}

TEST_F(RQ3CAACmdSaveCommandTest, ASecondSaveLeavesTheRunningOneAlone) {
  catmodel::SessionBuilder b(cad());
  b.document("Screws.catalog", "catalog");
  b.build();
  open("Screws.catalog");
  // A save made and not yet activated: its run, process state and configuration are alive.
  new RQ3CAACmdSaveExisting;
  ASSERT_TRUE(RQ3CAACmdSaveStateCommandMain::isSaveAlive());
  PROCManager* process = PROCManager::getInstance();
  process->setCommand(5);
  ENVManager* environment = ENVManager::getInstance();

  ASSERT_TRUE(catframe::userStarts("Mav2SaveAs"));  // made at once, before the first one runs
  EXPECT_EQ(PROCManager::getInstance(), process);
  EXPECT_EQ(PROCManager::getInstance()->get_command(), 5);
  EXPECT_EQ(ENVManager::getInstance(), environment);

  // The first one runs as if nothing happened; the second never does.
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(requestWords(),
            (std::vector<std::string>{"LockSocketServerCommand", "UnlockSocketServerCommand"}));
  const std::vector<std::string> activated = catcommand::activations();
  EXPECT_EQ(std::count(activated.begin(), activated.end(), "Mav2Save"), 1);
  EXPECT_EQ(std::count(activated.begin(), activated.end(), "Mav2SaveAs"), 0);
  ASSERT_TRUE(manager().waitForProgress("CLOSE_BY_CANCEL"));
  EXPECT_EQ(manager().progress(), (std::vector<std::string>{"SET,initCATIAService", "3,301,19,1", "0,302,0,1",
                                                            "0,300,0,1", "CLOSE_BY_CANCEL"}));
  EXPECT_TRUE(catcommand::activeCommands().empty());
}

// The cache managed on save, and the host's local cache directory unknown:
// the cache directories cannot be made.
class RQ3CAACmdSaveCacheTest : public RQ3CAACmdSaveCommandTest {
 protected:
  bool cacheManaged() const override { return true; }
};

TEST_F(RQ3CAACmdSaveCacheTest, CacheDirectoriesThatCannotBeMadeStopTheSave) {
  startSave("Mav2SaveAs");
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(requestWords(),
            (std::vector<std::string>{"LockSocketServerCommand", "UnlockSocketServerCommand"}));
  // The resources ended there: no end of resources, no phase 1.
  ASSERT_TRUE(manager().waitForProgress("CLOSE_BY_CANCEL"));
  EXPECT_EQ(manager().progress(),
            (std::vector<std::string>{"SET,initCATIAService", "3,301,19,1", "0,302,0,1", "CLOSE_BY_CANCEL"}));
  EXPECT_FALSE(phaseOneRan());
  EXPECT_FALSE(rq3test::fileExists(tempFile("desc.xml")));
}

// New parts never saved, beside a part of the files folder.
class RQ3CAACmdSaveNewPartsTest : public SaveTestWorld {
 protected:
  void prepareInstallation(rq3test::Installation& install) override {
    SaveTestWorld::prepareInstallation(install);
    install.message(savetest::kDialogs, "11505", "Two documents have one file name.")
        .message(savetest::kDialogs, "11506", "See %1");
  }
  void SetUp() override {
    SaveTestWorld::SetUp();
    catmodel::SessionBuilder b(dir());
    b.part("cad/Bracket.CATPart").sideFile(kPartSideFile);
    b.part("work/files/Gear.CATPart");
    b.part("Fresh.CATPart").unsaved().modified();
    b.part("Gear.CATPart").unsaved().modified();
    b.build();
    open("Bracket.CATPart");
  }
};

TEST_F(RQ3CAACmdSaveNewPartsTest, ANewPartIsWrittenToTheFilesFolderUnlessAnotherDocumentHoldsItsName) {
  const std::string files = install().varValue("Klix_files_dir");
  ASSERT_EQ(files, dir() + "/work/files");
  const std::string other = rq3test::readFile(files + "/Gear.CATPart");
  startSave("Mav2SaveAs");
  ASSERT_TRUE(waitForEnd());
  EXPECT_TRUE(rq3test::fileExists(files + "/Fresh.CATPart"));
  EXPECT_EQ(rq3test::readFile(files + "/Gear.CATPart"), other);  // the other document's file untouched
  const std::string log = rq3test::readFile(tempFile("SaveProcess.log"));
  EXPECT_NE(log.find("Conflict file name between Gear and Gear : Gear.CATPart"), std::string::npos) << log;
  EXPECT_TRUE(wasShown("Two documents have one file name.")) << (shown().empty() ? "" : shown().front());
  EXPECT_TRUE(wasShown("SaveProcess.log"));
  EXPECT_EQ(manager().timesShown(), 0u);
  EXPECT_FALSE(phaseOneRan());
}

// The user's own files in the files folder, which no document of the session
// holds (an earlier part of the same name, its side file; a side file left
// alone): a new part of that name is not written over them, and the save
// stops as for two documents of one name.
TEST_F(RQ3CAACmdSaveNewPartsTest, ANewPartNeverWritesOverAFileOfTheFilesFolderThatNoDocumentHolds) {
  catmodel::SessionBuilder b(dir());
  b.part("cad/Bracket.CATPart").sideFile(kPartSideFile);
  b.part("Old.CATPart").unsaved().modified();
  b.part("Lone.CATPart").unsaved().modified();
  b.build();
  open("Bracket.CATPart");
  const std::string files = install().varValue("Klix_files_dir");
  const std::vector<std::pair<std::string, std::string>> users{
      {files + "/Old.CATPart", "CATModelDocument\t1\ntype\tCATPart\n"},
      {files + "/Old.CATPart.dat", kPartSideFile},
      {files + "/Lone.CATPart.dat", kPartSideFile}};
  for (const auto& [file, bytes] : users) rq3test::writeFile(file, bytes);

  startSave("Mav2SaveAs");
  ASSERT_TRUE(waitForEnd());
  for (const auto& [file, bytes] : users) EXPECT_EQ(rq3test::readFile(file), bytes) << file;
  EXPECT_FALSE(rq3test::fileExists(files + "/Lone.CATPart"));
  const std::string log = rq3test::readFile(tempFile("SaveProcess.log"));
  for (const char* name : {"Old", "Lone"})
    EXPECT_NE(log.find(std::string("Conflict file name between ") + name + " and "), std::string::npos)
        << log;
  EXPECT_NE(log.find(" : Lone.CATPart"), std::string::npos) << log;
  EXPECT_TRUE(wasShown("Two documents have one file name."));
  EXPECT_EQ(manager().timesShown(), 0u);
  EXPECT_FALSE(phaseOneRan());
  EXPECT_EQ(count(journalFiles(".syslog"), "pi_product_tmp"), 0)
      << "no other document, so no missing product";
}

}  // namespace
