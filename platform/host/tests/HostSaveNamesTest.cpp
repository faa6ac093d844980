// The names in the PDM side's answer are used only as plain file names of the
// staging folder: each hostile form, given to documents and to external files,
// writes nothing outside that folder, leaves the user's files as they were,
// lists what was not saved and asks for no check-in. A folder at a target
// stops only its document; a file that no document holds is replaced, and the
// journal names it.
#include <glob.h>

#include <algorithm>

#include "HostProcessWorld.h"

namespace {

using hostprocess::checksums;
using hostprocess::HostProcessTest;

// The journal on; text files beside the parts and products are their external files.
const char* const kPreferences =
    "  preferences <?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\\r\\n<KLIX_PREFERENCES>\\r\\n"
    "<CATIA_journal_catia>YES</CATIA_journal_catia>\\r\\n"
    "<CATIA_part_external_types>txt</CATIA_part_external_types>\\r\\n"
    "<CATIA_prod_external_types>txt</CATIA_prod_external_types>\\r\\n</KLIX_PREFERENCES>\\r\\n\n";

// A document (or its external file) of the sample and the name the answer gives it.
struct Named {
  std::string document;
  std::string name;
};

class HostSaveNamesTest : public HostProcessTest {
 protected:
  void SetUp() override {
    HostProcessTest::SetUp();
    savesIntoStaging = true;  // the sound documents are written; each test checks the folder itself
    staging = run + "/work/files/";
  }

  // Each hostile form once, made distinct by its number: up and out with
  // either separator, an absolute path, a drive, a network share, a device,
  // a trailing dot.
  std::vector<std::string> hostileForms(const std::string& stem, const std::string& extension) const {
    const std::string file = stem + "." + extension;
    return {"../../../outside/1" + file,
            "..\\..\\..\\outside\\2" + file,
            dir() + "/outside/3" + file,
            "C:\\outside\\4" + file,
            "\\\\server\\share\\5" + file,
            "CON." + extension,
            "7" + file + "."};
  }
  // The user's own files where the names that can reach a folder here point:
  // out of the run folder, and in the staging folder under the names the
  // layer would write there.
  void placeUsersFiles(const std::vector<std::string>& forms) {
    const std::string outside = dir() + "/outside/";
    for (const std::string& at : {outside + forms[0].substr(17), outside + forms[1].substr(17), forms[2],
                                  staging + forms[5], staging + forms[6]})
      rq3test::writeFile(at, "the user's own file " + at);
  }

  // The scenario's Save Manager: the preferences, the answers, the user going on.
  void play(const std::string& answers) {
    scenario(std::string(kPreferences) + answers + "  navigate\n  close save\n");
  }
  // A name as the scenario writes it: its backslashes escaped.
  static std::string scripted(std::string name) {
    for (size_t at = name.find('\\'); at != std::string::npos; at = name.find('\\', at + 2))
      name.insert(at, "\\");
    return name;
  }

  // Every file of the test's folder but those of the folders the save works
  // in (staging, temporary, cache, profile, the companion's), with its checksum.
  std::map<std::string, uint64_t> outsideTheSave() const {
    std::map<std::string, uint64_t> files = checksums(dir());
    for (auto it = files.begin(); it != files.end();) {
      bool working = it->first == path("host.out") || it->first == path("gateway.out");
      for (const char* folder :
           {"/work/files/", "/temp/", "/cache/", "/catia-temp/", "/profile/", "/KlixV5/kprless/"})
        working = working || it->first.rfind(run + folder, 0) == 0;
      it = working ? files.erase(it) : std::next(it);
    }
    return files;
  }
  // The files written, changed or removed since `before`, by path.
  std::vector<std::string> changedSince(const std::map<std::string, uint64_t>& before) const {
    const std::map<std::string, uint64_t> after = outsideTheSave();
    std::vector<std::string> changed;
    for (const auto& [file, sum] : after)
      if (!before.count(file) || before.at(file) != sum) changed.push_back(file);
    for (const auto& [file, sum] : before)
      if (!after.count(file)) changed.push_back(file + " (removed)");
    return changed;
  }
  // Runs the save: nothing outside the staging folder changes, nor (with
  // inStaging) any file the user had in it.
  void saveLeavingTheUsersFilesAlone(bool inStaging) {
    const std::map<std::string, uint64_t> before = outsideTheSave(), stagedBefore = checksums(staging);
    EXPECT_EQ(runHost(save()), 0) << said;
    EXPECT_EQ(changedSince(before), std::vector<std::string>{}) << "outside the staging folder";
    if (!inStaging) return;
    const std::map<std::string, uint64_t> stagedAfter = checksums(staging);
    for (const auto& [file, sum] : stagedBefore)
      EXPECT_TRUE(stagedAfter.count(file) && stagedAfter.at(file) == sum) << file;
  }
  std::vector<std::string> staged() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(staging))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The save's journal in the temporary folder.
  std::string journal() const {
    glob_t found{};
    std::string text;
    if (glob((run + "/temp/klix_catia_root_*_save.xml").c_str(), 0, nullptr, &found) == 0)
      for (size_t i = 0; i < found.gl_pathc; ++i) text += rq3test::readFile(found.gl_pathv[i]);
    globfree(&found);
    return text;
  }

  // The save wrote what it could and stopped before the check-in: the user
  // saw each line of the list of documents not saved, the lock was released
  // once and the progress window closed as for a failed save.
  void expectStoppedBeforeTheCheckIn(const std::vector<std::string>& listed) {
    expectEndedAndGivenBack(std::chrono::milliseconds(30000));
    const std::vector<std::string> words = exchange();
    EXPECT_EQ(std::count(words.begin(), words.end(), "SaveAssemblyCommand"), 1) << said;
    EXPECT_EQ(std::count(words.begin(), words.end(), "SaveManagerSaveFilesCommand"), 0) << said;
    EXPECT_EQ(std::count(words.begin(), words.end(), "UnlockSocketServerCommand"), 1) << said;
    std::string lastProgress;
    for (const companion::Request& r : record())
      if (r.channel == companion::Channel::ProgressBar) lastProgress = r.word;
    EXPECT_EQ(lastProgress, "CLOSE_BY_CANCEL");
    EXPECT_EQ(rq3test::readFile(path("gateway.out")).find("the check-in found"), std::string::npos);
    expectSaid({"Dialog \"Save\": ", "These documents could not be saved into the staging directory:"});
    expectSaid(listed);
  }

  std::string staging;
};

// Seven documents of the assembly, each given one hostile form: none is
// written anywhere, each is listed and journalled, the sound ones are written.
TEST_F(HostSaveNamesTest, EachHostileNameOfADocumentIsRefusedAndNothingLeavesTheStagingFolder) {
  const std::vector<std::string> forms = hostileForms("doc", "CATPart");
  std::vector<Named> table = {{"Bracket.CATPart", forms[0]},
                              {"Shaft.CATPart", forms[1]},
                              {"Gear.CATPart", forms[2]},
                              {"Motor.CATPart", forms[3]},
                              {"Rail.CATPart", forms[4]},
                              {"Crossbar.CATPart", forms[5]},
                              {"Drive.CATProduct", "7doc.CATProduct."}};
  placeUsersFiles(forms);
  rq3test::writeFile(staging + "7doc.CATProduct.", "the user's own file");
  std::string answers;
  for (const Named& n : table)
    answers += "  answer " + n.document + " " + scripted(n.name) + " PRT-" + n.document + "\n";
  play(answers);
  saveLeavingTheUsersFilesAlone(true);
  // Only the two products under sound names joined the user's files there.
  EXPECT_EQ(staged(), (std::vector<std::string>{"7doc.CATPart.", "7doc.CATProduct.", "Assembly.CATProduct",
                                                "CON.CATPart", "Frame.CATProduct"}));
  std::vector<std::string> listed;
  const std::string journalled = journal();
  for (const Named& n : table) {
    listed.push_back(n.document + " (" + n.name + ")");
    EXPECT_NE(
        journalled.find("The name [" + n.name + "] given for " + n.document + " is not a plain file name"),
        std::string::npos)
        << n.name;
  }
  expectStoppedBeforeTheCheckIn(listed);
}

// The external files beside seven documents, each given one hostile form,
// are not brought into staging; the one with a sound name is.
TEST_F(HostSaveNamesTest, EachHostileNameOfAnExternalFileIsRefusedAndTheSoundOneIsCopied) {
  const std::vector<std::string> forms = hostileForms("notes", "txt");
  std::vector<Named> table = {{"Bracket", forms[0]}, {"Shaft", forms[1]},       {"Gear", forms[2]},
                              {"Motor", forms[3]},   {"Rail", forms[4]},        {"Crossbar", forms[5]},
                              {"Drive", forms[6]},   {"Frame", "FRM_notes.txt"}};
  placeUsersFiles(forms);
  std::string answers =
      "  answer Bracket.CATPart PRT-100234_A.CATPart PRT-100234\n"
      "  answer Shaft.CATPart PRT-100235_A.CATPart PRT-100235\n";
  for (const Named& n : table) {
    const std::string document =
        n.document + (n.document == "Drive" || n.document == "Frame" ? ".CATProduct" : ".CATPart");
    rq3test::writeFile(run + "/samples/assembly/" + n.document + ".txt", "notes of " + n.document);
    answers += "  block " + document +
               " Externals <NBElements>\\n1\\n</NBElements>\\n<Attribut>\\nsamples/assembly\\\\" +
               n.document + ".txt\\n" + scripted(n.name) + "\\n</Attribut>\n";
  }
  play(answers);
  saveLeavingTheUsersFilesAlone(true);
  EXPECT_EQ(rq3test::readFile(staging + "FRM_notes.txt"), "notes of Frame");
  // The documents, the sound external file and the user's own files: nothing else.
  EXPECT_EQ(staged(), (std::vector<std::string>{
                          "7notes.txt.", "Assembly.CATProduct", "CON.txt", "Crossbar.CATPart",
                          "Drive.CATProduct", "FRM_notes.txt", "Frame.CATProduct", "Gear.CATPart",
                          "Motor.CATPart", "PRT-100234_A.CATPart", "PRT-100235_A.CATPart", "Rail.CATPart"}));
  std::vector<std::string> listed;
  const std::string journalled = journal();
  for (size_t i = 0; i + 1 < table.size(); ++i) {
    listed.push_back("samples/assembly\\" + table[i].document + ".txt (" + table[i].name + ")");
    EXPECT_NE(journalled.find("The name [" + table[i].name + "] given for "), std::string::npos)
        << table[i].name;
  }
  expectStoppedBeforeTheCheckIn(listed);
}

// A folder of the user's where a document goes: that document is not saved
// and the folder is left as it was, nothing renamed aside. A file that no
// document of the session holds is replaced, and the journal names it; one
// that another document of the save holds is not written over.
TEST_F(HostSaveNamesTest, AFolderAtATargetStopsItsDocumentAndAStrayFileIsReplaced) {
  rq3test::writeFile(staging + "PRT-100234_A.CATPart/notes.txt", "the user's own folder");
  rq3test::writeFile(staging + "PRT-100235_A.CATPart", "a stray copy of the user's");
  play(
      "  answer Bracket.CATPart PRT-100234_A.CATPart PRT-100234\n"
      "  answer Shaft.CATPart PRT-100235_A.CATPart PRT-100235\n"
      "  answer Gear.CATPart TWIN.CATPart PRT-TWIN\n"
      "  answer Motor.CATPart TWIN.CATPart PRT-TWIN\n");
  saveLeavingTheUsersFilesAlone(false);
  EXPECT_EQ(rq3test::readFile(staging + "PRT-100234_A.CATPart/notes.txt"), "the user's own folder");
  EXPECT_EQ(checksums(staging + "PRT-100234_A.CATPart").size(), 1u);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir()))
    EXPECT_EQ(entry.path().string().find(".rq3-previous"), std::string::npos) << entry.path();
  // The stray file now holds the part saved under that name.
  EXPECT_NE(rq3test::readFile(staging + "PRT-100235_A.CATPart"), "a stray copy of the user's");
  const std::vector<std::string> names = staged();
  EXPECT_EQ(std::count(names.begin(), names.end(), "TWIN.CATPart"), 1);
  const std::string journalled = journal();
  for (const std::string& line : {"A folder stands at " + staging.substr(0, staging.size() - 1) +
                                      "\\PRT-100234_A.CATPart: Bracket.CATPart is not written there.",
                                  "Replacing the file " + staging.substr(0, staging.size() - 1) +
                                      "\\PRT-100235_A.CATPart, which no document of the session holds.",
                                  std::string("TWIN.CATPart of the session: it is not written over.")})
    EXPECT_NE(journalled.find(line), std::string::npos) << line;
  expectStoppedBeforeTheCheckIn({"files\\PRT-100234_A.CATPart", "files\\TWIN.CATPart"});
}

}  // namespace
