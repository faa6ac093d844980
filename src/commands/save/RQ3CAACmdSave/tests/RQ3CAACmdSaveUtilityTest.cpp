// The save utility: one object per save, of the variant chosen at its
// creation, and the close of what the save opened at its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATSession.h"
#include "ENVManager.h"
#include "RQ3CAACmdSaveUtility.h"
#include "SaveTestWorld.h"

namespace {

using savetest::SaveTestWorld;

class RQ3CAACmdSaveUtilityTest : public SaveTestWorld {
 protected:
  void SetUp() override {
    SaveTestWorld::SetUp();
    startServices(5);
  }
  CATDocument* openFile(const std::string& name) {
    CATDocument* document = nullptr;
    EXPECT_TRUE(SUCCEEDED(CATDocumentServices::OpenDocument((cad() + "/" + name).c_str(), document)));
    return document;
  }
};

TEST_F(RQ3CAACmdSaveUtilityTest, OneObjectPerSaveOfTheVariantChosenAtItsCreation) {
  EXPECT_EQ(RQ3CAACmdSaveUtility::kill(), 0);  // none: nothing to do
  ENVManager::getInstance()->isPX1Available() = 1;
  RQ3CAACmdSaveUtility* first = RQ3CAACmdSaveUtility::getInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(dynamic_cast<RQ3CAACmdSaveUtilityPX1*>(first), nullptr);
  ENVManager::getInstance()->isPX1Available() = 0;
  EXPECT_EQ(RQ3CAACmdSaveUtility::getInstance(), first);  // not chosen again within the save
  EXPECT_EQ(RQ3CAACmdSaveUtility::kill(), 0);

  RQ3CAACmdSaveUtility* second = RQ3CAACmdSaveUtility::getInstance();
  EXPECT_NE(dynamic_cast<RQ3CAACmdSaveUtilityDflt*>(second), nullptr);
  delete second;  // any way it goes, the next save makes a new one
  RQ3CAACmdSaveUtility* third = RQ3CAACmdSaveUtility::getInstance();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(RQ3CAACmdSaveUtility::kill(), 0);
}

TEST_F(RQ3CAACmdSaveUtilityTest, TheEndOfASaveClosesOnlyWhatTheSaveOpenedAndNothingWithUnsavedChanges) {
  catmodel::SessionBuilder b(cad());
  b.part("Mine.CATPart");
  b.part("Edited.CATPart").modified();
  b.part("Pointed.CATPart");
  b.part("Touched.CATPart");
  b.build();
  // Two files the save will open itself.
  for (const char* name : {"Pointed.CATPart", "Touched.CATPart"}) {
    CATDocument* loaded = openFile(name);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(SUCCEEDED(CATDocumentServices::Remove(*loaded, 1)));
  }
  EXPECT_EQ(sessionDocuments(), (std::vector<std::string>{"Mine.CATPart", "Edited.CATPart modified"}));

  RQ3CAACmdSaveUtility* utility = RQ3CAACmdSaveUtility::getInstance();  // the save begins
  ASSERT_NE(utility, nullptr);
  ASSERT_NE(openFile("Pointed.CATPart"), nullptr);
  CATDocument* touched = openFile("Touched.CATPart");
  ASSERT_NE(touched, nullptr);
  touched->SetDirty();

  EXPECT_EQ(utility->removeAllDocumentsInSession(), 0);
  EXPECT_EQ(sessionDocuments(), (std::vector<std::string>{"Mine.CATPart", "Edited.CATPart modified",
                                                          "Touched.CATPart modified"}));
  RQ3CAACmdSaveUtility::kill();
}

}  // namespace
