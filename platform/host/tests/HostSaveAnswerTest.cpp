// The save of the sample against a PDM side whose answer the save cannot act
// on, or after which the save cannot make what the check-in needs: the
// answer unreadable or naming no document of the save, a side file of phase 3
// that cannot be written, the drawing's PDF that PageJoiner cannot make. Each time
// the user is told, and nothing is checked in that the save did not make.
#include "HostProcessWorld.h"

namespace {

using hostprocess::HostProcessTest;

class HostSaveAnswerTest : public HostProcessTest {
 protected:
  // The companion answers "SaveAssemblyCommand" with these parts of a rule
  // instead of the Save Manager's answer; the user goes on in the Save Manager.
  void answerWith(const std::string& parts) {
    scenario("  navigate\n  close save\n", "on SaveAssemblyCommand\n" + parts + "  reply done\n");
  }
  // How often the companion received the word.
  int received(const std::string& word) const {
    int n = 0;
    for (const std::string& w : exchange()) n += w == word;
    return n;
  }
  std::string lastProgress() const {
    std::string last;
    for (const companion::Request& r : record())
      if (r.channel == companion::Channel::ProgressBar) last = r.word;
    return last;
  }
  // The save stopped before the check-in, gave the lock back once and closed
  // its progress as a failed save.
  void expectStoppedBeforeTheCheckIn() {
    expectEndedAndGivenBack(std::chrono::milliseconds(30000));
    EXPECT_EQ(received("SaveAssemblyCommand"), 1) << said;
    EXPECT_EQ(received("SaveManagerSaveFilesCommand"), 0) << said;
    EXPECT_EQ(received("UnlockSocketServerCommand"), 1) << said;
    EXPECT_EQ(lastProgress(), "CLOSE_BY_CANCEL");
    expectSaid({"The companion's lock was taken and released."});
  }
  // Where the text stands in what the host said (npos: nowhere).
  size_t saidAt(const std::string& text) const { return said.find(text); }
};

const char* const kHeader = "<?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?>\\r\\n<DESCFILE>\\r\\n";

// Every form of an answer the save cannot read, and one that names no
// document of the save: nothing is written for it, nothing is checked in.
TEST_F(HostSaveAnswerTest, AnAnswerThatCannotBeReadIsNeverCheckedIn) {
  const std::string ok = "  file results :ok\\r\\n\n";
  const struct {
    const char* what;
    std::string parts;  // of the companion's rule
    const char* file;   // the file the user is told of
  } cases[] = {
      {"cut half way",
       ok + "  file desc.xml " + kHeader +
           "<NBElements>\\r\\n14\\r\\n</NBElements>\\r\\n<CATProduct>\\r\\n<Item_Info>\\r\\n<File_Na\n",
       "desc.xml"},
      {"random bytes", ok + "  file desc.xml \\0\xff\xfe\x89PNG\\r\\n\x1a\x02<DESCFILE\x7f\n", "desc.xml"},
      {"empty", ok + "  file desc.xml\n", "desc.xml"},
      {"missing", ok + "  remove desc.xml\n", "desc.xml"},
      {"a folder in its place", ok + "  remove desc.xml\n  file desc.xml/in-the-way x\n", "desc.xml"},
      {"a results that is garbage", "  file results \x01\xfegarbage:ok\n", "results"},
      {"no document of the save named",
       ok + "  file desc.xml " + kHeader +
           "<NBElements>\\r\\n1\\r\\n</NBElements>\\r\\n<CATPart>\\r\\n<Item_Info>\\r\\n<POINTER_ADDRESS>"
           "\\r\\n00000000DEADBEEF\\r\\n</POINTER_ADDRESS>\\r\\n<File_Name>\\r\\nPRT-9_A.CATPart\\r\\n"
           "</File_Name>\\r\\n</Item_Info>\\r\\n</CATPart>\\r\\n</DESCFILE>\\r\\n\n",
       "desc.xml"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prepare("answer" + std::to_string(++n));
    answerWith(c.parts);
    EXPECT_EQ(runHost(save()), 0) << said;
    expectStoppedBeforeTheCheckIn();
    expectSaid({std::string("The answer of the PDM side (") + c.file +
                ") cannot be read: the save is stopped and nothing was saved into the PDM."});
    expectNotSaid({"Document written into the staging folder"});
  }
}

// A side file of the check-in cannot be written into the temporary folder (a
// folder stands under its name; a full disk fails it alike): the user is told
// as for the description, and the companion is not asked to check in without it.
TEST_F(HostSaveAnswerTest, ASideFileThatCannotBeWrittenInPhaseThreeStopsTheSaveBeforeTheCheckIn) {
  savesIntoStaging = true;  // the documents reach the staging folder before the side files
  std::filesystem::create_directories(temp("multilink_desc") + "/in-the-way");
  scenario("  navigate\n  close save\n");
  EXPECT_EQ(runHost(save()), 0) << said;
  expectStoppedBeforeTheCheckIn();
  expectSaid(
      {"The file multilink_desc for the PDM side cannot be written whole (the disk may be full): the "
       "save is stopped and nothing was sent to the PDM side."});
  EXPECT_TRUE(std::filesystem::is_directory(temp("multilink_desc") + "/in-the-way"));
  for (const char* file : {"multilink_desc.partial", "cache_desc", "geo_desc"})
    EXPECT_FALSE(rq3test::fileExists(temp(file))) << file;
}

// The drawing's PDF the PDM asks for cannot be made by PageJoiner: the user
// is told of it by name before the check-in, which finds no PDF, neither
// half of one nor the prints.
TEST_F(HostSaveAnswerTest, APdfPageJoinerCannotMakeIsNamedToTheUserBeforeTheCheckIn) {
  const struct {
    const char* what;
    const char* program;  // PageJoiner; null: none installed
  } cases[] = {
      {"missing", nullptr},
      {"failing", "#!/bin/sh\nprintf '%%PDF-1.4 half' > \"$1\"\nexit 1\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prepare("print" + std::to_string(++n));
    const std::string program = run + "/KlixV5/bin/WIN32/PageJoiner.exe";
    std::filesystem::remove(program);
    if (c.program) {
      rq3test::writeFile(program, c.program);
      std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    const std::string staging = run + "/work/files";
    savesIntoStaging = true;
    EXPECT_EQ(runHost({"--open", "Assembly.CATDrawing", "--open", "Assembly.CATProduct", "--printer",
                       "PDFCreator", "--run", "Mav2Save", "--answer", "1", "--answer", "1", "--settle",
                       "1000", "--limit", "40", "--staging", staging}),
              0)
        << said;
    const size_t told =
        saidAt("The file Assembly.pdf that the PDM asked for with Assembly.CATDrawing could not be made.");
    ASSERT_NE(told, std::string::npos) << said;
    EXPECT_LT(told, saidAt("Request to the companion: SaveManagerSaveFilesCommand")) << said;
    EXPECT_EQ(received("SaveManagerSaveFilesCommand"), 1);
    for (const auto& entry : std::filesystem::directory_iterator(staging)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find(".pdf"), std::string::npos) << name;
      EXPECT_EQ(name.find(".ps"), std::string::npos) << name;
    }
    const std::string companionSaid = rq3test::readFile(path("gateway.out"));
    EXPECT_NE(
        companionSaid.find("the check-in found in the staging folder: Assembly.CATProduct, Frame.CATProduct, "
                           "PRT-100234_A.CATPart, Drive.CATProduct, PRT-100235_A.CATPart, "
                           "Assembly.CATDrawing; missing: Assembly.pdf\n"),
        std::string::npos)
        << companionSaid;
  }
}

}  // namespace
