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

// Checks how command headers are listed, found by identifier, titled, cloned and started. A start
// goes from the header to its library, whose registration function adds creation functions to the
// dictionary, and from there to the creation function that makes the command. The counters below
// record both ends of that path: how often the library registered, and the argument each creation
// of a command received. Commands activate only when the event loop runs, so tests run the loop
// before they look at activations.
int registrations = 0;
std::vector<std::string> made;

class Started : public CATCommand {
 public:
  explicit Started(const char* name) : CATCommand(nullptr, name) {}
  CATStatusChangeRC Activate(CATCommand*, CATNotification*) override {
    // Ends itself while being activated, so one run of the loop both activates the command and
    // leaves no active command behind.
    RequestDelayedDestruction();
    return CATStatusChangeRCCompleted;
  }
};

CATBaseUnknown* fctCreateHdrTestCommand(void* argument) {
  // The argument comes back as an untyped pointer and is cast to CATString, so a header of this
  // class may pass only a CATString or null. Null is recorded as "-".
  made.push_back(argument ? static_cast<CATString*>(argument)->str() : "-");
  auto* command = new Started("HdrTestCommand");
  // The command asks for its own activation here; it is carried out later, from the loop.
  command->RequestStatusChange(CATCommandMsgRequestActivation);
  return command;
}

// Creation succeeds but the object is no CATCommand, which gives the "no command" outcome,
// distinct from an unknown class.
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
    // One header belongs to the host from the start, so FileSave has position 1 and the first
    // header a test makes has position 2.
    cathost::HostBuilder().commandHeaders({"FileSave"}).build();
    // A library loads once per process: each test has its own.
    library = std::string("HdrTest") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    CATRegisterLibrary(library.c_str(), &registerLibrary);
  }
  void TearDown() override {
    // The fixture holds a reference to each header and gives it back before the host is torn down.
    for (CATCommandHeader* h : headers) h->Release();
    CATDictionaryRemoveClass("HdrTestCommand");
    CATDictionaryRemoveClass("HdrTestNothing");
    HostTest::TearDown();
  }
  // Keeps the header for TearDown even when the host does not list it, as happens with a repeated
  // identifier.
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
  // FileSave and the first Mav2Load make 2; the second Mav2Load adds nothing.
  ASSERT_EQ(CATCommandHeader::GetHeaderCount(0), 2);
  EXPECT_EQ(CATCommandHeader::GetHeaderFromList(1)->GetID(), CATString("FileSave"));
  EXPECT_EQ(CATCommandHeader::GetHeaderFromList(2), load);
  // Positions start at 1, so with two headers both 0 and 3 are out of range and give null.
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
  // Two ways to start the same header, by pointer and by identifier. Each makes a command with the
  // argument "1", but the library registers only at the first.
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
  // No header has this identifier, so the start fails without leaving a record: six attempts in
  // this test give the five entries compared below.
  EXPECT_EQ(CATAfrStartCommand("Mav2None"), E_FAIL);

  // A header of a library the host does not have starts nothing, and says why.
  headers.push_back(new CATCommandHeader("Mav2Missing", "HdrTestNotInstalled", "HdrTestMissingMain"));
  EXPECT_EQ(CATAfrStartCommand("Mav2Missing"), E_FAIL);
  std::vector<std::string> starts;
  for (const catframe::HeaderStart& s : catframe::headerStarts())
    starts.push_back(s.id + " " + s.library + " " + s.className + ": " + s.outcome);
  EXPECT_EQ(starts, (std::vector<std::string>{
                        "Mav2Load " + library + " HdrTestCommand: started",
                        "Mav2Load " + library + " HdrTestCommand: started",
                        "Mav2Nothing " + library + " HdrTestNothing: no command",
                        "Mav2Unknown " + library + " HdrTestUnknown: class unknown",
                        "Mav2Missing HdrTestNotInstalled HdrTestMissingMain: library not installed",
                    }));
}

// A subclass of the host's header, as the system's toolbars make theirs.
class NamedHeader : public CATCommandHeader {
 public:
  NamedHeader(const char* id, const char* library) : CATCommandHeader(id, library, "HdrTestCommand") {}
  // Copies through the private copy constructor, so the clone is a NamedHeader too and keeps the
  // overridden resource file. The caller owns the new object.
  CATCommandHeader* Clone() override { return new NamedHeader(*this); }
  // Level 0 is this class's own file and each higher level is passed to the base one lower: level
  // 1 here is level 0 of CATCommandHeader.
  CATString GetResourceFile(int level) override {
    return level == 0 ? CATString("HdrTestTexts") : CATCommandHeader::GetResourceFile(level - 1);
  }

 private:
  NamedHeader(const NamedHeader& other) = default;
};

TEST_F(CommandHeaderTest, AHeaderShowsItsTitleFromItsResourceFilesAndItsClonesKeepItsState) {
  rq3test::writeFile(path("texts/HdrTestTexts.CATNls"), "HdrTestTexts.Mav2Load.Title = \"Load\";\n");
  rq3test::writeFile(path("texts/CATCommandHeader.CATNls"), "CATCommandHeader.Mav2Save.Title = \"Save\";\n");
  env().set("CATMsgCatalogPath", path("texts"));
  auto* load = new NamedHeader("Mav2Load", library.c_str());
  auto* save = new NamedHeader("Mav2Save", library.c_str());
  auto* other = new NamedHeader("Mav2Other", library.c_str());
  headers.insert(headers.end(), {load, save, other});
  EXPECT_EQ(load->GetTitle(), "Load");
  EXPECT_EQ(save->GetTitle(), "Save") << "the host's resource file, one level up";
  // Neither resource file has a title for Mav2Other, so the identifier itself is shown.
  EXPECT_EQ(other->GetTitle(), "Mav2Other");
  other->SetTitle("Other");
  EXPECT_EQ(other->GetTitle(), "Other");

  // Availability, by context, and visibility go with the clone, which is not listed.
  EXPECT_EQ(load->GetAvailabilityInContext(16), 1) << "a context never set follows the header";
  // A value set for a context stands apart from the header's own availability. After
  // BecomeUnavailable, context 8 still answers 1, while context 16, never set, follows the header
  // from 1 to 0.
  load->SetAvailabilityInContext(8, 1);
  load->BecomeUnavailable();
  load->SetVisibility(0);
  // Counted before cloning, so the comparison below shows that the clone was not added.
  const int listed = CATCommandHeader::GetHeaderCount();
  CATCommandHeader* clone = load->Clone();
  headers.push_back(clone);
  EXPECT_NE(dynamic_cast<NamedHeader*>(clone), nullptr);
  EXPECT_EQ(CATCommandHeader::GetHeaderCount(), listed);
  EXPECT_FALSE(clone->IsAvailable());
  EXPECT_EQ(clone->GetAvailabilityInContext(8), 1);
  EXPECT_EQ(clone->GetAvailabilityInContext(16), 0);
  EXPECT_EQ(clone->GetVisibility(), 0);
  EXPECT_EQ(clone->GetTitle(), "Load");
  EXPECT_EQ(clone->GetCommandClassName(), CATString("HdrTestCommand"));

  // A header made unavailable from the start.
  headers.push_back(new CATCommandHeader("Mav2Greyed", library.c_str(), "HdrTestCommand", nullptr, 0));
  EXPECT_FALSE(headers.back()->IsAvailable());
}

TEST_F(CommandHeaderTest, TheUserStartsOnlyAnAvailableHeader) {
  CATCommandHeader* load = header("Mav2Load", "HdrTestCommand");
  load->BecomeUnavailable();
  EXPECT_FALSE(load->IsAvailable());
  // An unavailable header and an unknown identifier are refused alike, before any creation
  // function runs, so nothing is recorded in made.
  EXPECT_FALSE(catframe::userStarts("Mav2Load"));
  EXPECT_FALSE(catframe::userStarts("Mav2None"));
  EXPECT_TRUE(made.empty());
  load->BecomeAvailable();
  EXPECT_TRUE(catframe::userStarts("Mav2Load"));
  EXPECT_EQ(made, std::vector<std::string>{"-"});
  // Lets the started command activate and end itself before the fixture is torn down.
  catloop::runUntilIdle();
}

}  // namespace
