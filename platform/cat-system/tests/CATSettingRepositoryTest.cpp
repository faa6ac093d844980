/*
 * Tests reading, writing and saving of typed settings held in named repositories. A Builder sets
 * up a repository in a temporary settings folder, GetRepository loads it, and the tests then work
 * through the returned pointer. What the loaded object holds and what has been saved are checked
 * apart, through current and saved. The catsettings functions share state across the whole
 * process, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include "CATSettingRepository.h"
#include "CATSettingsStandIn.h"
#include "RQ3TestSupport.h"

namespace {

class CATSettingRepositoryTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // This state is reached through free functions and outlives the fixture object. Resetting
    // before and after a test keeps its repositories from reaching the next one.
    catsettings::reset();
    catsettings::setFolder(path("settings"));
  }
  void TearDown() override {
    catsettings::reset();
    TempDirTest::TearDown();
  }
};

TEST_F(CATSettingRepositoryTest, AbsentRepositoryIsNullAndAPresentOneIsKeptForTheProcess) {
  EXPECT_EQ(CATSettingRepository::GetRepository("DocEnv"), nullptr);
  EXPECT_EQ(CATSettingRepository::GetRepository(nullptr), nullptr);
  // A name with a path step in it is answered like an absent repository, with null.
  EXPECT_EQ(CATSettingRepository::GetRepository("..\\DocEnv"), nullptr);

  catsettings::Builder("DocEnv").build();
  CATSettingRepository* repository = CATSettingRepository::GetRepository("DocEnv", 1);
  ASSERT_NE(repository, nullptr);
  EXPECT_STREQ(repository->GetName(), "DocEnv");
  EXPECT_EQ(CATSettingRepository::GetRepository("DocEnv"), repository);
  // A repository built without settings is still a repository: the pointer is valid and only the
  // question for a setting answers 0.
  EXPECT_EQ(repository->IsPresent("CurrentDocEnv", "CATString"), 0);

  // Changing the folder ends the keeping: the name that gave a pointer above now gives null.
  catsettings::setFolder("");
  EXPECT_EQ(CATSettingRepository::GetRepository("DocEnv"), nullptr);
}

TEST_F(CATSettingRepositoryTest, SettingsArePresentOnlyUnderTheirOwnType) {
  catsettings::Builder("Mixed")
      .chars("ComputationClearMode", {1})
      .shortValue("CATFmuDLNameDocEnv", 3)
      .intValue("TreeGraphOnly", 1)
      .unsignedInts("NbReleaseDir", {2})
      .text("CurrentDocEnv", "CATFmuDLNameDocEnv")
      .build();
  CATSettingRepository* r = CATSettingRepository::GetRepository("Mixed");
  ASSERT_NE(r, nullptr);
  struct Case {
    const char* name;
    const char* type;
  } cases[] = {{"ComputationClearMode", "char"},
               {"CATFmuDLNameDocEnv", "short"},
               {"TreeGraphOnly", "int"},
               {"NbReleaseDir", "unsigned int"},
               {"CurrentDocEnv", "CATString"}};
  const char* types[] = {"char", "short", "int", "unsigned int", "CATString"};
  // Of the 25 pairs only the five with a setting's own type may answer 1. Nothing is widened: the
  // short setting is not present as an int.
  for (const Case& c : cases)
    for (const char* type : types)
      EXPECT_EQ(r->IsPresent(c.name, type), std::string(type) == c.type ? 1 : 0) << c.name << " as " << type;

  char byte = 0;
  short small = 0;
  int number = 0;
  unsigned int count = 0;
  CATString text;
  // No type name is passed here; the pointer's type selects it. The answer is the number of values
  // read, which is 1 for a single value.
  EXPECT_EQ(r->ReadSetting("ComputationClearMode", &byte), 1);
  EXPECT_EQ(byte, 1);
  EXPECT_EQ(r->ReadSetting("CATFmuDLNameDocEnv", &small), 1);
  EXPECT_EQ(small, 3);
  EXPECT_EQ(r->ReadSetting("TreeGraphOnly", &number), 1);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(r->ReadSetting("NbReleaseDir", &count), 1);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(r->ReadSetting("CurrentDocEnv", &text), 1);
  EXPECT_EQ(text, CATString("CATFmuDLNameDocEnv"));

  // Another type, or no such setting: -1 and nothing touched.
  number = 77;
  // The setting exists but is a short holding 3, so reading it into an int fails. 77 differs from
  // all the stored numbers, so any write to the variable would show.
  EXPECT_EQ(r->ReadSetting("CATFmuDLNameDocEnv", &number), -1);
  EXPECT_EQ(r->ReadSetting("Missing", &number), -1);
  EXPECT_EQ(number, 77);
}

TEST_F(CATSettingRepositoryTest, ArraysReadAsManyValuesAsBothSidesHave) {
  catsettings::Builder("CATIAV5Cache")
      .unsignedInts("NbReleaseDir", {2})
      .texts("ReleaseCachePath", {"D:\\cache\\R27", "D:\\cache\\R28\twith tab"})
      .ints("Triple", {4, 5, 6})
      .build();
  CATSettingRepository* r = CATSettingRepository::GetRepository("CATIAV5Cache");
  ASSERT_NE(r, nullptr);

  CATString first("old"), second("old"), third("untouched");
  // Texts are read through an array of pointers to CATString, while numbers go into a plain array.
  // Two texts are stored and three asked for, so the answer is 2 and the third object keeps its
  // value.
  CATString* paths[3] = {&first, &second, &third};
  EXPECT_EQ(r->ReadSetting("ReleaseCachePath", paths, 3), 2);
  EXPECT_EQ(first, CATString("D:\\cache\\R27"));
  EXPECT_EQ(second, CATString("D:\\cache\\R28\twith tab"));
  EXPECT_EQ(third, CATString("untouched"));

  // The 9 guards the last place. Asking for 2 copies 4 and 5 and leaves values[2] at 0; asking for
  // 4 copies the three stored numbers and leaves the 9 alone.
  int values[4] = {0, 0, 0, 9};
  EXPECT_EQ(r->ReadSetting("Triple", values, 2), 2);
  EXPECT_EQ(values[0], 4);
  EXPECT_EQ(values[1], 5);
  EXPECT_EQ(values[2], 0);
  EXPECT_EQ(r->ReadSetting("Triple", values, 4), 3);
  EXPECT_EQ(values[2], 6);
  EXPECT_EQ(values[3], 9);
  // Asking for no values is no failure: the answer is 0, not -1.
  EXPECT_EQ(r->ReadSetting("Triple", values, 0), 0);
}

TEST_F(CATSettingRepositoryTest, WritesChangeTheLoadedRepositoryUntilItIsSaved) {
  catsettings::Builder("VisuCustomize").intValue("TreeGraphOnly", 1).build();
  CATSettingRepository* r = CATSettingRepository::GetRepository("VisuCustomize");
  ASSERT_NE(r, nullptr);

  int zero = 0;
  EXPECT_EQ(r->WriteSetting("TreeGraphOnly", &zero, 1, 0), 1);
  int back = -5;
  EXPECT_EQ(r->ReadSetting("TreeGraphOnly", &back), 1);
  EXPECT_EQ(back, 0);
  // The write has reached the loaded repository (0), while the saved value is still the old one
  // (1) until SaveRepository is called.
  EXPECT_EQ(catsettings::current("VisuCustomize", "TreeGraphOnly").numbers, std::vector<long long>{0});
  EXPECT_EQ(catsettings::saved("VisuCustomize", "TreeGraphOnly").numbers, std::vector<long long>{1});

  // A write may create a setting, or change its type.
  const int pin[] = {100, 120};
  EXPECT_EQ(r->WriteSetting("pin_xy", pin, 2, 0), 2);
  // Writing through a short pointer replaces the int setting of that name. The two are not kept
  // side by side, so the question for int answers 0 afterwards.
  const short flag = 1;
  EXPECT_EQ(r->WriteSetting("TreeGraphOnly", &flag, 1, 0), 1);
  EXPECT_EQ(r->IsPresent("TreeGraphOnly", "int"), 0);
  EXPECT_EQ(r->IsPresent("TreeGraphOnly", "short"), 1);
  // A write of no values is refused with -1, unlike a read of none, and must not create the
  // setting.
  EXPECT_EQ(r->WriteSetting("Nothing", pin, 0, 0), -1);
  // The backslash and the line break have to survive the way through the saved file; the last
  // check of this test compares them unchanged.
  const CATString dirs[] = {CATString("a\\b"), CATString("line\nbreak")};
  EXPECT_EQ(r->WriteSetting("Dirs", dirs, 2, 0), 2);

  EXPECT_EQ(r->SaveRepository(), S_OK);
  // Four writes succeeded before this, yet the count is 1: a write does not save by itself.
  EXPECT_EQ(catsettings::saveCount("VisuCustomize"), 1);

  // A reload reads the file again: everything saved is there.
  catsettings::reload();
  CATSettingRepository* again = CATSettingRepository::GetRepository("VisuCustomize");
  ASSERT_NE(again, nullptr);
  // The reload gives a new object, so the checks below go through again and no longer through r.
  EXPECT_NE(again, r);
  short readFlag = 0;
  EXPECT_EQ(again->ReadSetting("TreeGraphOnly", &readFlag), 1);
  EXPECT_EQ(readFlag, 1);
  int readPin[2] = {0, 0};
  EXPECT_EQ(again->ReadSetting("pin_xy", readPin, 2), 2);
  EXPECT_EQ(readPin[1], 120);
  catsettings::Setting saved = catsettings::saved("VisuCustomize", "Dirs");
  EXPECT_EQ(saved.type, "CATString");
  EXPECT_EQ(saved.texts, (std::vector<std::string>{"a\\b", "line\nbreak"}));
}

TEST_F(CATSettingRepositoryTest, UnreadableSettingsAndReadOnlyRepositories) {
  catsettings::Builder("DocEnv").intValue("La_case_de_kip", 2).unreadable("La_case_de_kip").build();
  CATSettingRepository* r = CATSettingRepository::GetRepository("DocEnv");
  ASSERT_NE(r, nullptr);
  int value = 0;
  EXPECT_EQ(r->IsPresent("La_case_de_kip", "int"), 1);
  // -2 tells a setting that is present but cannot be read from one that is missing or of another
  // type, which gives -1.
  EXPECT_EQ(r->ReadSetting("La_case_de_kip", &value), -2);

  catsettings::Builder("QuillView").intValue("pin_x_coord", 5).readOnly().build();
  CATSettingRepository* q = CATSettingRepository::GetRepository("QuillView", 1);
  ASSERT_NE(q, nullptr);
  int x = 9;
  // A read-only repository can still be fetched. The write fails and leaves the loaded value at 5,
  // so a refused change is not even visible in memory.
  EXPECT_EQ(q->WriteSetting("pin_x_coord", &x, 1, 0), -1);
  EXPECT_EQ(q->SaveRepository(), E_FAIL);
  EXPECT_EQ(catsettings::current("QuillView", "pin_x_coord").numbers, std::vector<long long>{5});
}

TEST_F(CATSettingRepositoryTest, RebuildingOrRemovingARepositoryIsSeenAtTheNextGet) {
  catsettings::Builder("DXF").intValue("ExportSheets", 1).build();
  ASSERT_NE(CATSettingRepository::GetRepository("DXF"), nullptr);
  catsettings::Builder("DXF").intValue("ExportSheets", 0).build();
  // -1 is neither the old value 1 nor the new 0, so the check shows that the read took place and
  // saw the rebuilt repository.
  int value = -1;
  EXPECT_EQ(CATSettingRepository::GetRepository("DXF")->ReadSetting("ExportSheets", &value), 1);
  EXPECT_EQ(value, 0);
  catsettings::removeRepository("DXF");
  EXPECT_EQ(CATSettingRepository::GetRepository("DXF"), nullptr);
  EXPECT_FALSE(catsettings::current("DXF", "ExportSheets").present);
}

}  // namespace
