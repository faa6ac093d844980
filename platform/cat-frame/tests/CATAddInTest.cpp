// The host's start: its general-workshop add-ins, its first idle moment, the
// unhandled-error event and the main window's deletion at its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATApplication.h"
#include "CATApplicationFrame.h"
#include "CATCallbackManager.h"
#include "CATCmdContainer.h"
#include "CATCmdSeparator.h"
#include "CATCmdStarter.h"
#include "CATCommandHeader.h"
#include "CATCommandSelector.h"
#include "CATDictionary.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "CATIAfrGeneralWksAddin.h"
#include "RQ3HostTest.h"

// One log shared by the add-ins, the toolbar and the callbacks below, so a test can compare the
// order of events across all of them.
static std::vector<std::string> happened;

// Logs the calls the host makes on it and gives no toolbar, which also covers an add-in whose
// CreateToolbars returns null.
class TestAddIn : public CATIAfrGeneralWksAddin {
  CATDeclareClass;

 public:
  ~TestAddIn() override { happened.push_back("add-in released"); }
  void CreateCommands() override { happened.push_back("commands"); }
  CATCmdContainer* CreateToolbars() override {
    happened.push_back("toolbars");
    return nullptr;
  }
};

CATImplementClass(TestAddIn, DataExtension, CATBaseUnknown, TestAddInAdn);

// A toolbar that tells when the host hides or shows it.
class TestToolbar : public CATCmdContainer {
 public:
  TestToolbar() : CATCmdContainer("TestToolbar") {}
  ~TestToolbar() override { happened.push_back("toolbar released"); }
  void Show() override {
    happened.push_back("shown");
    CATCmdContainer::Show();
  }
  // The argument goes into the log, so Hide(1) reads "hidden 1" and a test sees how the host hid
  // the toolbar.
  void Hide(unsigned int hide) override {
    happened.push_back("hidden " + std::to_string(hide));
    CATCmdContainer::Hide(hide);
  }
};

// An add-in with two headers, a toolbar of two entries and a separator, and a
// menu bar of one menu.
class TestToolbarAddIn : public CATIAfrGeneralWksAddin {
  CATDeclareClass;

 public:
  void CreateCommands() override {
    // The pointers are not kept: a header lists itself in its constructor, and the second test
    // expects the host to hold these headers and end them.
    new CATCommandHeader("Mav2Load", "TestLibrary", "TestLoad");
    new CATCommandHeader("FileSave", "TestLibrary", "TestSave");  // taken by the host: not listed
  }
  CATCmdContainer* CreateToolbars() override {
    auto* toolbar = new TestToolbar;
    auto* load = new CATCmdStarter("command1");
    load->SetCommand("Mav2Load");
    auto* separator = new CATCmdSeparator("separator1");
    auto* save = new CATCmdStarter("command2");
    save->SetCommand("FileSave");
    // The container is given its first child alone; the others hang on it through SetNext, in the
    // order command1, separator1, command2.
    toolbar->SetChild(load);
    load->SetNext(separator);
    separator->SetNext(save);
    toolbar->AddToolbarView(1, 0);
    auto* bar = new CATCmdContainer("TestMenuBar");
    auto* menu = new CATCmdContainer("TestMenu");
    auto* entry = new CATCmdStarter("p_command1");
    entry->SetCommand("Mav2Load");
    menu->SetChild(entry);
    bar->SetChild(menu);
    // The menu bar hangs on the toolbar, so the one pointer returned reaches the whole tree.
    toolbar->SetMenuBar(bar);
    return toolbar;
  }
};

CATImplementClass(TestToolbarAddIn, Implementation, CATBaseUnknown, CATnull);

namespace {

// Logs the event name alone, so the same function serves for the idle, error and deletion events.
void record(CATCallbackEvent event, void*, CATNotification*, CATSubscriberData, CATCallback) {
  happened.push_back(event);
}

class CATAddInTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    happened.clear();
    // Registered for every test of the fixture, so a test that adds its own add-in has two. "made"
    // is logged before the constructor runs, which puts creation ahead of the calls the host
    // makes.
    CATDictionaryAdd("TestAddInAdn", "CATIAfrGeneralWksAddin", "TestAddIn", []() -> CATBaseUnknown* {
      happened.push_back("made");
      return new TestAddIn;
    });
  }
  void TearDown() override {
    // The dictionary is not tied to one host, so an entry left in it would be started by the next
    // test too. The second class is registered by one test only.
    CATDictionaryRemoveClass("TestAddIn");
    CATDictionaryRemoveClass("TestToolbarAddIn");
    HostTest::TearDown();
  }
};

TEST_F(CATAddInTest, TheHostMakesItsAddInsThenIsIdle) {
  // The add-in is already registered here, so the zero comes from the lack of a host.
  EXPECT_EQ(cathost::startAddIns(), 0) << "no host";
  cathost::HostBuilder().build();
  CATCallbackManager* selector = CATCommandSelector::GetCommandSelectorInstance()->GetCallbackManager();
  const CATCallback idle = selector->AddCallback(&record, CATCommandSelector::NoMoreActivatedCATCommand());
  CATApplication* app = CATApplication::MainApplication();
  const CATCallback error = app->GetDefaultCallbackManager()->AddCallback(&record, "CATUnhandledErrorNotif");
  CATCallbackManager* main = CATApplicationFrame::GetFrame()->GetApplicationDocument()->GetCallbackManager();
  // This subscription is not removed later as the other two are: it has to be there when the host
  // goes, to log the main window's deletion.
  main->AddCallback(&record, CATCommand::Delete());

  EXPECT_EQ(cathost::startAddIns(), 1);
  EXPECT_EQ(cathost::addIns(), std::vector<std::string>{"TestAddIn"});
  // The whole log is compared before the loop has run: the add-in is made and asked for its
  // commands and toolbars within startAddIns, and the idle event is not there yet.
  EXPECT_EQ(happened, (std::vector<std::string>{"made", "commands", "toolbars"}));
  catloop::runUntilIdle();
  EXPECT_EQ(happened.back(), CATCommandSelector::NoMoreActivatedCATCommand()) << "the first idle moment";

  happened.clear();
  cathost::raiseUnhandledError();
  EXPECT_EQ(happened, std::vector<std::string>{"CATUnhandledErrorNotif"});

  // With the idle and error callbacks gone, the log of the host's end holds just the deletion and
  // the add-in's release.
  selector->RemoveCallback(idle);
  app->GetDefaultCallbackManager()->RemoveCallback(error);
  happened.clear();
  cathost::removeHost();
  EXPECT_EQ(happened, (std::vector<std::string>{CATCommand::Delete(), "add-in released"}))
      << "the main window goes before the add-ins";
}

// The headers an add-in makes and the tree it gives are the host's until it
// ends; a workbench change hides and shows the toolbars, the frame's end hides them.
TEST_F(CATAddInTest, TheHostKeepsTheHeadersAndToolbarsOfItsAddIns) {
  CATDictionaryAdd("TestToolbarAddIn", "CATIAfrGeneralWksAddin", "TestToolbarAddIn",
                   []() -> CATBaseUnknown* { return new TestToolbarAddIn; });
  cathost::HostBuilder().build();
  // Two add-ins: TestAddIn from SetUp and the one registered above.
  EXPECT_EQ(cathost::startAddIns(), 2);
  EXPECT_TRUE(cathost::addInHeaders("TestAddIn").empty());
  EXPECT_EQ(cathost::addInToolbars("TestAddIn"), nullptr);
  std::vector<std::string> ids;
  for (CATCommandHeader* h : cathost::addInHeaders("TestToolbarAddIn")) ids.push_back(h->GetID().str());
  // Both headers belong to the add-in in the order it made them, although "FileSave" does not get
  // into the list searched by id.
  EXPECT_EQ(ids, (std::vector<std::string>{"Mav2Load", "FileSave"}));
  CATCommandHeader* load = nullptr;
  ASSERT_EQ(CATAfrGetCommandHeader("Mav2Load", load), S_OK);
  // The same pointer shows that the id leads to the add-in's own header and not to an earlier one
  // of that name.
  EXPECT_EQ(load, cathost::addInHeaders("TestToolbarAddIn")[0]);

  CATCmdContainer* toolbar = cathost::addInToolbars("TestToolbarAddIn");
  ASSERT_NE(toolbar, nullptr);
  EXPECT_TRUE(toolbar->IsToolbar());
  EXPECT_EQ(toolbar->GetToolbarVisibility(), 1);
  // The menu bar comes before the toolbar's own entries, two spaces deeper for each level, and a
  // starter is followed by the id of its command.
  EXPECT_EQ(catframe::describeAccess(toolbar),
            (std::vector<std::string>{"TestToolbar", "  menu bar TestMenuBar", "    TestMenu",
                                      "      p_command1 Mav2Load", "  command1 Mav2Load",
                                      "  separator1 (separator)", "  command2 FileSave"}));

  happened.clear();
  cathost::changeWorkbench();
  EXPECT_EQ(happened, (std::vector<std::string>{"hidden 1", "shown"}));
  EXPECT_FALSE(toolbar->IsHidden());
  happened.clear();
  cathost::removeHost();
  // The single "add-in released" is TestAddIn's, as TestToolbarAddIn logs nothing when it ends.
  // The toolbar is hidden first and destroyed last.
  EXPECT_EQ(happened, (std::vector<std::string>{"hidden 1", "add-in released", "toolbar released"}));
  // The failed lookup also sets load to null, so the pointer to the destroyed header is not kept.
  EXPECT_EQ(CATAfrGetCommandHeader("Mav2Load", load), E_FAIL) << "the add-in's headers went with the host";
}

}  // namespace
