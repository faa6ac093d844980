// Command headers: the host's list, availability, and starting the command of
// a header through its library's creation function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCommand.h"
#include "CATCommandHeader.h"
#include "CATCommandStandIn.h"
#include "CATDictionary.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "RQ3HostTest.h"

namespace {

int registrations = 0;
std::vector<std::string> made;

class Started : public CATCommand {
 public:
  explicit Started(const char* name) : CATCommand(nullptr, name) {}
  CATStatusChangeRC Activate(CATCommand*, CATNotification*) override {
    RequestDelayedDestruction();
    return CATStatusChangeRCCompleted;
  }
};

CATBaseUnknown* fctCreateHdrTestCommand(void* argument) {
  made.push_back(argument ? static_cast<CATString*>(argument)->str() : "-");
  auto* command = new Started("HdrTestCommand");
  command->RequestStatusChange(CATCommandMsgRequestActivation);
  return command;
}

CATBaseUnknown* fctCreateHdrTestNothing(void*) { return new CATBaseUnknown; }

void registerLibrary() {
  ++registrations;
  CATDictionaryAddCreation("HdrTestCommand", &fctCreateHdrTestCommand);
  CATDictionaryAddCreation("HdrTestNothing", &fctCreateHdrTestNothing);
}

class CommandHeaderTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    registrations = 0;
    made.clear();
    cathost::HostBuilder().commandHeaders({"FileSave"}).build();
    // A library loads once per process: each test has its own.
    library = std::string("HdrTest") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    CATRegisterLibrary(library.c_str(), &registerLibrary);
  }
  void TearDown() override {
    for (CATCommandHeader* h : headers) h->Release();
    CATDictionaryRemoveClass("HdrTestCommand");
    CATDictionaryRemoveClass("HdrTestNothing");
    HostTest::TearDown();
  }
  CATCommandHeader* header(const char* id, const char* className, void* argument = nullptr) {
    headers.push_back(new CATCommandHeader(id, library.c_str(), className, argument));
    return headers.back();
  }
  std::vector<CATCommandHeader*> headers;
  std::string library;
};

TEST_F(CommandHeaderTest, TheHostListsItsHeadersInOrderAndFindsThemById) {
  CATCommandHeader* load = header("Mav2Load", "HdrTestCommand");
  header("Mav2Load", "HdrTestNothing");  // the identifier is taken: not listed
  ASSERT_EQ(CATCommandHeader::GetHeaderCount(0), 2);
  EXPECT_EQ(CATCommandHeader::GetHeaderFromList(1)->GetID(), CATString("FileSave"));
  EXPECT_EQ(CATCommandHeader::GetHeaderFromList(2), load);
  EXPECT_EQ(CATCommandHeader::GetHeaderFromList(0), nullptr);
  EXPECT_EQ(CATCommandHeader::GetHeaderFromList(3), nullptr);
  CATCommandHeader* found = nullptr;
  EXPECT_EQ(CATAfrGetCommandHeader("Mav2Load", found), S_OK);
  EXPECT_EQ(found, load);
  EXPECT_EQ(found->GetCommandClassName(), CATString("HdrTestCommand"));
}

TEST_F(CommandHeaderTest, StartingAHeaderLoadsItsLibraryOnceAndMakesItsCommand) {
  CATString argument("1");
  CATCommandHeader* load = header("Mav2Load", "HdrTestCommand", &argument);
  ASSERT_NE(load->StartCommand(), nullptr);
  EXPECT_EQ(CATAfrStartCommand("Mav2Load"), S_OK);
  EXPECT_EQ(registrations, 1);
  EXPECT_EQ(made, (std::vector<std::string>{"1", "1"}));
  catloop::runUntilIdle();
  EXPECT_EQ(catcommand::activations(), (std::vector<std::string>{"HdrTestCommand", "HdrTestCommand"}));
  EXPECT_TRUE(catcommand::activeCommands().empty());  // both ended themselves

  // Something that is no command is let go; an unknown class makes nothing.
  header("Mav2Nothing", "HdrTestNothing");
  header("Mav2Unknown", "HdrTestUnknown");
  EXPECT_EQ(CATAfrStartCommand("Mav2Nothing"), E_FAIL);
  EXPECT_EQ(CATAfrStartCommand("Mav2Unknown"), E_FAIL);
  EXPECT_EQ(CATAfrStartCommand("Mav2None"), E_FAIL);
}

TEST_F(CommandHeaderTest, TheUserStartsOnlyAnAvailableHeader) {
  CATCommandHeader* load = header("Mav2Load", "HdrTestCommand");
  load->BecomeUnavailable();
  EXPECT_FALSE(load->IsAvailable());
  EXPECT_FALSE(catframe::userStarts("Mav2Load"));
  EXPECT_FALSE(catframe::userStarts("Mav2None"));
  EXPECT_TRUE(made.empty());
  load->BecomeAvailable();
  EXPECT_TRUE(catframe::userStarts("Mav2Load"));
  EXPECT_EQ(made, std::vector<std::string>{"-"});
  catloop::runUntilIdle();
}

}  // namespace
