// Where the save may write: another document of the session is found on a
// target by what the file is, so a second name of its file (an 8.3 short
// name, a link) does not let a document be written over another's file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "RQ3CAACmdSaveTargets.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "SaveTestWorld.h"

namespace {

using savetest::SaveTestWorld;

class RQ3CAACmdSaveTargetsTest : public SaveTestWorld {
 protected:
  void SetUp() override {
    SaveTestWorld::SetUp();
    session().part("PRT-100234_A.CATPart");
    session().part("Shaft.CATPart");
    buildSession();
    startServices(5);
    _part = openFile("PRT-100234_A.CATPart");
    _shaft = openFile("Shaft.CATPart");
  }
  CATDocument* openFile(const std::string& name) {
    CATDocument* document = nullptr;
    EXPECT_TRUE(SUCCEEDED(CATDocumentServices::OpenDocument(windows(name).c_str(), document)));
    return document;
  }
  // The Windows spelling of a file of cad().
  std::string windows(const std::string& name) const {
    std::string text = cad() + "/" + name;
    for (char& c : text)
      if (c == '/') c = '\\';
    return text;
  }
  CATDocument* _part = nullptr;
  CATDocument* _shaft = nullptr;
};

TEST_F(RQ3CAACmdSaveTargetsTest, AnotherDocumentIsFoundOnItsFileWhateverNameReachesIt) {
  ASSERT_NE(_part, nullptr);
  ASSERT_NE(_shaft, nullptr);
  // The short name Windows gives beside the long one: here a second name of the file.
  ASSERT_EQ(::link((cad() + "/PRT-100234_A.CATPart").c_str(), (cad() + "/PRT-10~1.CAT").c_str()), 0);
  rq3test::writeFile(cad() + "/Stray.CATPart", "a file of the user's");
  const struct {
    std::string target;
    CATDocument* self;
    CATDocument* holder;
  } cases[] = {
      {windows("PRT-10~1.CAT"), _shaft, _part},
      {windows("PRT-100234_A.CATPart"), _shaft, _part},
      {cad() + "/PRT-10~1.CAT", _shaft, _part},
      {windows("PRT-10~1.CAT"), _part, nullptr},  // its own file
      {windows("Stray.CATPart"), _shaft, nullptr},
      // No file there: told by the text, either separator and any case.
      {windows("shaft.catpart"), _part, _shaft},
      {windows("Missing.CATPart"), _part, nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(rq3save::openOn(c.target.c_str(), c.self), c.holder) << c.target;
}

// While a save keeps the names it found plain, each name is judged as
// without it, asked once or again, and every refused one is still listed.
TEST_F(RQ3CAACmdSaveTargetsTest, NamesKeptDuringASaveAreJudgedAsBefore) {
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"Shaft.CATPart", true},      {"..\\Shaft.CATPart", false},
      {"Shaft.CATPart.", false},    {"CON", false},
      {"sub/Shaft.CATPart", false}, {"PRT-100234_B.CATPart", true},
      {"Shaft.CATPart ", false},    {"Shaft.CATPart", true},
  };
  const rq3save::AcceptedNames kept;
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases)
      EXPECT_EQ(rq3save::acceptName(c.name, "Of"), c.plain) << c.name << ", round " << round;
  std::string refused;
  for (const auto& c : cases)
    if (!c.plain) refused += std::string("Of (") + c.name + ")\n";
  const std::string listed = tempFile("not-saved.txt");
  RQ3CAAIHMMessageDialog::writeDynamicMessageInFile(11216, listed.c_str());
  std::string text = rq3test::readFile(listed);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  EXPECT_EQ(text, refused);
  RQ3CAAIHMMessageDialog::clean();
}

}  // namespace
