/*
 * Runs two model queries while the journal is open, then closes it and searches the XML it wrote
 * for their begin, end and message records. The path is taken from the journal before closing, and
 * the file is read after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "JNLManager.h"
#include "RQ3Installation.h"
#include "TYPVectorPVekComponent.h"
#include "TYPVectorPVekWorkSpace.h"
#include "VekAbsoluteOccurrence.h"
#include "VekModelFixture.h"
#include "WinPath.h"

namespace {

class VekJournalTest : public VekModelTest {
 protected:
  // Drops the journal singleton before building the installation, and TearDown drops it again
  // before releasing the installation, so no journal carries over between tests.
  void SetUp() override {
    VekModelTest::SetUp();
    JNLManager::removeInstance();
    _install = std::make_unique<rq3test::Installation>(dir());
    _install->build();
  }
  void TearDown() override {
    JNLManager::removeInstance();
    _install.reset();
    VekModelTest::TearDown();
  }
  std::unique_ptr<rq3test::Installation> _install;
};

}  // namespace

TEST_F(VekJournalTest, QueriesWriteTheirBeginAndEndRecords) {
  JNLManager* journal = JNLManager::getInstance();
  ASSERT_EQ(0, journal->open(5, "YES", "win_b64", "1.0", "V5R28", false));
  std::string xmlPath = journal->get_xml_file_path().CastToCharPtr();

  TYPVectorPVekWorkSpace* ordered = nullptr;
  session->getOrderedPassiveWorkSpaces(ordered);
  delete ordered;
  // Having no parent, it makes getAllParents log its orphan message, and the view list stays null.
  auto* orphan = own(new VekAbsoluteOccurrence());
  TYPVectorPVekComponent* views = nullptr;
  orphan->getAllAbsViews(views);
  EXPECT_EQ(nullptr, views);
  journal->close();

  std::string xml = rq3test::readFile(win::hostPath(xmlPath));
  // Searched as substrings, so the order is not checked here; the position comparison below covers
  // the nesting.
  for (const char* record :
       {"<function id=\"VekSession::getOrderedPassiveWorkSpaces\">",
        "<info> exit function id=\"VekSession::getOrderedPassiveWorkSpaces\" </info>",
        "<function id=\"VekAbsoluteOccurrence::getAllAbsViews\">",
        "<function id=\"VekAbsoluteOccurrence::getAllParents\">",
        "<msg> getAllParents error : orphan absolute occurence", "<return>failcode=0</return>"})
    EXPECT_NE(std::string::npos, xml.find(record)) << record << "\n" << xml;
  // getAllParents is nested in getAllAbsViews.
  EXPECT_LT(xml.find("id=\"VekAbsoluteOccurrence::getAllAbsViews\""),
            xml.find("id=\"VekAbsoluteOccurrence::getAllParents\""));
}
