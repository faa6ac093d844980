// The save utility: one object per save, of the variant chosen at its
// creation, the masks taken off the changed products before they are
// written, and the close of what the save opened at its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATAppliContServices.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIContainer.h"
#include "CATIProduct.h"
#include "CATSession.h"
#include "ENVManager.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "SaveTestWorld.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"

namespace {

using savetest::SaveTestWorld;

class RQ3CAACmdSaveUtilityTest : public SaveTestWorld {
 protected:
  void SetUp() override {
    SaveTestWorld::SetUp();
    // The utility runs by hand, without the save command that would end the model session.
    mayLeave(kModelSession);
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

// Top.CATProduct: Sub.1 (Sub.CATProduct: Bolt.1), Kept.1 (Kept.CATProduct:
// Nut.1), Plain.1 (Plain.CATProduct: Pin.1); Bolt.1 and Nut.1 carry masks.
class RQ3CAACmdSaveMasksTest : public RQ3CAACmdSaveUtilityTest {
 protected:
  void SetUp() override {
    RQ3CAACmdSaveUtilityTest::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& top = b.product("Top.CATProduct");
    for (const char* name : {"Sub", "Kept", "Plain"}) {
      auto& product = b.product(std::string(name) + ".CATProduct");
      const char* part = name[0] == 'S' ? "Bolt" : name[0] == 'K' ? "Nut" : "Pin";
      product.instance(b.part(std::string(part) + ".CATPart"), std::string(part) + ".1");
      top.instance(product, std::string(name) + ".1");
    }
    b.build();
    _top = b.document(top);
    for (const char* path : {"Sub.1/Bolt.1", "Kept.1/Nut.1"})
      ASSERT_EQ(RQ3CAAToolsMask::setMask(at(path), 5, 1), 0);
    _utility = RQ3CAACmdSaveUtility::getInstance();
    ASSERT_NE(_utility, nullptr);
  }
  void TearDown() override {
    RQ3CAACmdSaveUtility::kill();
    RQ3CAACmdSaveUtilityTest::TearDown();
  }
  CATIProduct* at(const std::string& path) const { return catmodel::findProduct(_top, path); }
  static int maskOf(CATIProduct* p) {
    int value = -9;
    RQ3CAAToolsMask::getMask(p, value);
    return value;
  }
  static bool hasMaskContainer(CATDocument* document) {
    CATIContainer* container = nullptr;
    if (FAILED(CATGetApplicativeContainer(reinterpret_cast<void**>(&container), document, IID_CATIContainer,
                                          "MSKContainer")) ||
        !container)
      return false;
    container->Release();
    return true;
  }
  static CATDocument* loaded(const std::string& path) {
    CATDocument* document = nullptr;
    CATDocumentServices::GetDocumentInSession(path.c_str(), document);
    return document;
  }
  // A work space of the model whose documents are the named product
  // documents, with their "Update_Flag" and (unless -) their recorded product.
  struct Listed {
    const char* file;
    int update;
    const char* instance;  // "": none recorded
  };
  RQ3CAAVekWorkSpace* workSpace(const char* uid, const std::vector<Listed>& listed) {
    RQ3CAAVekSession* session = nullptr;
    RQ3CAAVekSession::getCATIASessionInstance(session);
    auto* ws = new RQ3CAAVekWorkSpace;
    ws->set_UID(uid);
    session->addWorkSpace(ws);
    RQ3CAAVekDocument* own = nullptr;
    for (const Listed& l : listed) {
      RQ3CAAVekDocument* document = nullptr;
      session->getSessionDocument(l.file, document);
      if (!document) {
        document = new RQ3CAAVekDocument;
        document->set_UID(l.file);
        document->setFileName(l.file);
        document->setUpdateStatus(l.update);
        session->addSessionDocument(document);
      }
      if (!own) {
        own = document;
        ws->setWorkSpaceDefaultDocument(own);
      } else {
        own->addGRMDocumentLink("catdesigntable", document);
      }
      if (*l.instance) ws->addCATIProduct(l.file, at(l.instance));
    }
    _workspaces.push_back(ws);
    return ws;
  }
  CATDocument* _top = nullptr;
  RQ3CAACmdSaveUtility* _utility = nullptr;
  TYPVectorPRQ3CAAVekWorkSpace _workspaces;
};

TEST_F(RQ3CAACmdSaveMasksTest, TheChangedProductsLoseTheirMasksAndTheirContainerOnce) {
  workSpace("first", {{"Sub.CATProduct", 1, "Sub.1"}, {"Kept.CATProduct", 0, "Kept.1"}});
  // Sub once more, and a changed product whose document holds no masks.
  workSpace("second", {{"Plain.CATProduct", 2, "Plain.1"}, {"Sub.CATProduct", 1, "Sub.1"}});
  EXPECT_EQ(_utility->removeMasksForWorkspaces(&_workspaces), S_OK);

  EXPECT_EQ(maskOf(at("Sub.1/Bolt.1")), 0);
  CATDocument* sub = loaded(cad() + "/Sub.CATProduct");
  ASSERT_NE(sub, nullptr);
  EXPECT_FALSE(hasMaskContainer(sub));
  EXPECT_EQ(count(xmlJournal(), "Remove applicative container on document [" + cad() + "/Sub.CATProduct]"),
            1);
  // The masks went first; the container's startup then left it.
  EXPECT_EQ(count(xmlJournal(), "Remove object [] from [MSKContainer]"), 1);
  // Unchanged by the companion: kept as it was.
  EXPECT_EQ(maskOf(at("Kept.1/Nut.1")), 5);
  EXPECT_TRUE(hasMaskContainer(loaded(cad() + "/Kept.CATProduct")));
  // Without container: a journal line, no error.
  EXPECT_EQ(count(xmlJournal(), "Cannot get applicative container [MSKContainer]"), 1);
  EXPECT_EQ(count(systemLog(), "RQ3CAACmdSaveUtility::removeMasksForWorkspaces: 4103"), 0);

  // The masks can be written again afterwards.
  EXPECT_EQ(RQ3CAAToolsMask::setMask(at("Sub.1/Bolt.1"), 3, 1), 0);
  EXPECT_EQ(maskOf(at("Sub.1/Bolt.1")), 3);
}

TEST_F(RQ3CAACmdSaveMasksTest, AProductTheWorkSpaceDidNotRecordIsReportedAndPassedOver) {
  workSpace("first", {{"Lost.CATProduct", 1, ""}, {"Sub.CATProduct", 1, "Sub.1"}});
  EXPECT_EQ(_utility->removeMasksForWorkspaces(&_workspaces), S_OK);
  EXPECT_EQ(count(systemLog(), "RQ3CAACmdSaveUtility::removeMasksForWorkspaces: 4103"), 1);
  EXPECT_EQ(maskOf(at("Sub.1/Bolt.1")), 0);
  EXPECT_EQ(_utility->removeMasksForWorkspaces(nullptr), S_OK);
  // No product: nothing to look in.
  EXPECT_EQ(_utility->removeApplicativeContainer(nullptr, "MSKContainer", "MSK"), E_FAIL);
}

}  // namespace
