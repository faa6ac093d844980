// A command library's table: its creation functions, registration, headers and
// the host's entry for it, on a small table and on the script commands' table.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "CATCommandHeader.h"
#include "CATCommandStandIn.h"
#include "CATDictionary.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "CATStateCommand.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAACmdCATScript.h"
#include "RQ3CAACmdTable.h"
#include "RQ3HostTest.h"

namespace {

// A state command: the host activates it as soon as it is made.
class CMDTableState : public CATStateCommand {
 public:
  // Each new object enters itself in alive, which lets the fixture's TearDown reach state commands
  // that the host made and no test holds a pointer to.
  CMDTableState() : CATStateCommand("CMDTableState") {
    ++made;
    alive.push_back(this);
  }
  // Relies on the constructor having listed this object: erase on the end iterator, which find
  // returns for a missing entry, would be undefined.
  ~CMDTableState() override { alive.erase(std::find(alive.begin(), alive.end(), this)); }
  static int made;
  static std::vector<CMDTableState*> alive;
};
int CMDTableState::made = 0;
std::vector<CMDTableState*> CMDTableState::alive;

// No command: its caller runs and releases it.
class CMDTableObject : public CATBaseUnknown {
 public:
  CMDTableObject() { ++made; }
  static int made;
};
// SetUp does not reset this count, so the expected value of 1 holds only while a single object of
// this class is made in the whole process.
int CMDTableObject::made = 0;

}  // namespace

// Two plain commands of one class under two creation names, and a state command.
#define CMDTestLibrary_COMMANDS(X)                                  \
  X(RQ3CAACmdBaseCommand, CMDTablePlainA, "Mav2CMDTablePlainA", 41) \
  X(RQ3CAACmdBaseCommand, CMDTablePlainB, "", -1)                   \
  X(CMDTableState, CMDTableState, "Mav2CMDTableState", 42)

// The tests use what this pair provides for the list: CMDTestLibraryTable(),
// CMDTestLibraryRegistration and a creation function for each creation name, such as
// fctCreateCMDTablePlainB.
RQ3CAACMD_DECLARE_LIBRARY(CMDTestLibrary, CMDTestLibrary_COMMANDS);
RQ3CAACMD_DEFINE_LIBRARY(CMDTestLibrary, CMDTestLibrary_COMMANDS)

#define CMDTestObjects_COMMANDS(X) X(CMDTableObject, CMDTableObject, "", 43)

RQ3CAACMD_DECLARE_LIBRARY(CMDTestObjects, CMDTestObjects_COMMANDS);
RQ3CAACMD_DEFINE_LIBRARY(CMDTestObjects, CMDTestObjects_COMMANDS)

namespace {

class RQ3CAACmdTableTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    cathost::HostBuilder().build();
    // The counter is static and outlives a test; starting from zero makes the count a test reads
    // its own.
    CMDTableState::made = 0;
  }
  void TearDown() override {
    for (CATCommandHeader* header : _headers) header->Release();
    // Iterates over a copy, because each destructor erases its entry from alive and would
    // invalidate the iterators of a loop over the list itself.
    for (CMDTableState* command : std::vector<CMDTableState*>(CMDTableState::alive))
      command->RequestDelayedDestruction();
    // The destruction requested above is delayed, so the loop has to run while the host set up for
    // the test still exists; HostTest::TearDown comes after it.
    catloop::runUntilIdle();
    HostTest::TearDown();
  }
  std::vector<CATCommandHeader*> _headers;
};

TEST_F(RQ3CAACmdTableTest, TheRowsAsTheTableWritesThem) {
  const RQ3CAACmdTable& table = CMDTestLibraryTable();
  EXPECT_STREQ(table.library(), "CMDTestLibrary");
  EXPECT_EQ(table.registration(), &CMDTestLibraryRegistration);
  ASSERT_EQ(table.size(), 3);
  EXPECT_STREQ(table.row(0).className, "RQ3CAACmdBaseCommand");
  EXPECT_STREQ(table.row(1).creationName, "CMDTablePlainB");
  EXPECT_STREQ(table.row(1).headerId, "");
  EXPECT_EQ(table.row(2).commandId, 42);
  EXPECT_EQ(table.row(2).create, &fctCreateCMDTableState);
  // Compares addresses: a lookup must return the table's own row, not an equal copy.
  EXPECT_EQ(table.findCreation("CMDTablePlainB"), &table.row(1));
  EXPECT_EQ(table.findHeader("Mav2CMDTableState"), &table.row(2));
  // Row 1 has an empty header id, yet searching for an empty id must not return it: empty means
  // that the row has no header.
  EXPECT_EQ(table.findHeader(""), nullptr);
  // Lookup goes by creation name; the class name, shared here by rows 0 and 1, is no key.
  EXPECT_EQ(table.findCreation("RQ3CAACmdBaseCommand"), nullptr);
}

TEST_F(RQ3CAACmdTableTest, TheRegistrationPutsEveryCreationFunctionIntoTheDictionary) {
  CMDTestLibraryTable().install();
  ASSERT_TRUE(CATLoadRegisteredLibrary("CMDTestLibrary"));
  EXPECT_EQ(CATDictionaryFindCreation("CMDTablePlainA"), &fctCreateCMDTablePlainA);
  // A library is loaded once in a process: its registration is called again by hand.
  for (const char* name : {"CMDTablePlainA", "CMDTablePlainB", "CMDTableState"})
    CATDictionaryAddCreation(name, nullptr);
  // The three entries were just overwritten with null, so the lookups below succeed only if this
  // call writes them again.
  CMDTestLibraryRegistration();
  EXPECT_EQ(CATDictionaryFindCreation("CMDTablePlainA"), &fctCreateCMDTablePlainA);
  EXPECT_EQ(CATDictionaryFindCreation("CMDTablePlainB"), &fctCreateCMDTablePlainB);
  EXPECT_EQ(CATDictionaryFindCreation("CMDTableState"), &fctCreateCMDTableState);
}

TEST_F(RQ3CAACmdTableTest, TheHeadersStartTheirCommandsWhichTheHostActivates) {
  CMDTestLibraryTable().install();
  _headers = CMDTestLibraryTable().makeHeaders();
  // Three rows give two headers, since CMDTablePlainB has an empty header id.
  ASSERT_EQ(_headers.size(), 2u);
  EXPECT_STREQ(_headers[0]->GetID().CastToCharPtr(), "Mav2CMDTablePlainA");
  EXPECT_STREQ(_headers[0]->GetLibraryName().CastToCharPtr(), "CMDTestLibrary");
  EXPECT_STREQ(_headers[0]->GetCommandClassName().CastToCharPtr(), "CMDTablePlainA");
  ASSERT_TRUE(catframe::userStarts("Mav2CMDTablePlainA"));
  ASSERT_TRUE(catframe::userStarts("Mav2CMDTableState"));
  catloop::runUntilIdle();
  // The plain command is named after its creation name and asked for its activation itself.
  EXPECT_EQ(catcommand::activations(), (std::vector<std::string>{"CMDTablePlainA", "CMDTableState"}));
  EXPECT_EQ(CMDTableState::made, 1);
}

TEST_F(RQ3CAACmdTableTest, AClassThatIsNoCommandIsMadeAsItIs) {
  CMDTestObjectsTable().install();
  ASSERT_TRUE(CATLoadRegisteredLibrary("CMDTestObjects"));
  CATCreationFunction create = CATDictionaryFindCreation("CMDTableObject");
  ASSERT_EQ(create, &fctCreateCMDTableObject);
  CATBaseUnknown* made = create(nullptr);
  ASSERT_NE(dynamic_cast<CMDTableObject*>(made), nullptr);
  EXPECT_EQ(CMDTableObject::made, 1);
  // Lets the loop handle whatever the creation might have posted, so that the empty activation
  // list below means something.
  catloop::runUntilIdle();
  EXPECT_TRUE(catcommand::activations().empty());
  // The object belongs to the caller of the creation function, and TearDown knows nothing of it.
  made->Release();
}

TEST_F(RQ3CAACmdTableTest, TheScriptCommandsTableNamesEachHeaderOnce) {
  const RQ3CAACmdTable& table = RQ3CAACmdCATScriptTable();
  EXPECT_STREQ(table.library(), "RQ3CAACmdCATScript");
  // The 30 commands that have a script, plus Corvane, which has none.
  EXPECT_EQ(table.size(), 31);
  std::set<std::string> headers, names;
  std::vector<std::string> withoutHeader;
  for (int i = 0; i < table.size(); ++i) {
    const RQ3CAACmdTableRow& row = table.row(i);
    EXPECT_STREQ(row.className, "RQ3CAACmdBaseCommandCATScript");
    EXPECT_EQ(row.commandId, -1);
    // insert reports false in second for a name already in the set, so a duplicate fails here and
    // is printed.
    EXPECT_TRUE(names.insert(row.creationName).second) << row.creationName;
    // Rows without a header are collected apart, as their equal empty ids would fail the
    // uniqueness check. For the others, rfind with position 0 matches only at the start, which
    // makes it a prefix test.
    if (!*row.headerId)
      withoutHeader.push_back(row.creationName);
    else
      EXPECT_TRUE(headers.insert(row.headerId).second && std::string(row.headerId).rfind("Mav2", 0) == 0)
          << row.headerId;
  }
  // Vectors compare in order, so moving one of these four rows past another in the table fails
  // here too.
  EXPECT_EQ(withoutHeader, (std::vector<std::string>{"Load", "PurgeStagingDir", "FinalLoad", "Corvane"}));
  // Wrapping the expected name in a string compares the characters; two plain char pointers would
  // compare addresses.
  EXPECT_EQ(table.findHeader("Mav2Check_Out_Selection_Ctx")->creationName, std::string("CTXMenuCmdCheckOut"));
}

}  // namespace
