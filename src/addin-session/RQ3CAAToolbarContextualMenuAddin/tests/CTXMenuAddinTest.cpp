// The contextual menus of documents and of mechanical features as the host
// builds them on the user's right click, listed as trees.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CATCommandHeader.h"
#include "CATDictionary.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "CTXMenuMechFeatAddin.h"
#include "CTXMenuUtility.h"
#include "RQ3CAAToolbarContextualMenuAddin.h"
#include "RQ3HostTest.h"
#include "RQ3Installation.h"
#include "RQ3ToolbarEnvironment.h"
#include "TLBENVManager.h"

// Reaches the private switch through the friend declaration in the class. Setting it to -1 makes
// the next menu built read the environment again.
struct CTXMenuTestPeer {
  static void forgetSwitch() { CTXMenuMechFeatAddin::_display = -1; }
};

namespace {

using Lines = std::vector<std::string>;

using Environment = rq3test::ToolbarSwitches;

// Each test calls start() for an installation, a host and an open part, then compares the menu of
// a simulated right click, one line per node and two spaces of indent per level.
class CTXMenuAddinTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The library is registered under its name first, since the load on the next line looks it up
    // by that name.
    CATRegisterLibrary("RQ3CAAToolbarContextualMenuAddin", RQ3CAAToolbarContextualMenuAddinRegistration);
    ASSERT_TRUE(CATLoadRegisteredLibrary("RQ3CAAToolbarContextualMenuAddin"));
    // The switch is a static member and outlives a test, so a value cached by an earlier one must
    // not decide this one.
    CTXMenuTestPeer::forgetSwitch();
  }
  void TearDown() override {
    // The host goes first, while the installation it was started on still exists.
    cathost::removeHost();
    install_.reset();
    rq3test::forgetToolbarEnvironment();
    CTXMenuTestPeer::forgetSwitch();
    HostTest::TearDown();
  }
  // A new installation and host, and a part with a body in a window of its own.
  void start(const Environment& e, const std::string& name = "world") {
    // A test may call start() several times; the host of the previous round is removed before its
    // installation is replaced.
    cathost::removeHost();
    install_ = rq3test::toolbarInstallation(path(name + "/installation"), e);
    // These messages are the submenu's title and one short help, which a test below reads back as
    // a header title.
    install_->message("RQ3CAAToolbarHeader", "RQ3CAAToolbarHeader.CorCtxMenu", "Corvane")
        .message("RQ3CAAToolbarHeader", "RQ3CAAToolbarHeader.Mav2DisplayProperties.ShortHelp", "Properties")
        .build();
    // The host is built after the installation, whose environment and catalogue it is to find.
    cathost::HostBuilder().build();
    catmodel::SessionBuilder b(path(name + "/data"));
    auto& bracket = b.part("Bracket.CATPart");
    bracket.body("PartBody");
    b.build();
    part_ = b.document(bracket);
    // The feature menu takes its container from the current editor, so the part needs an open
    // window.
    window_ = catframe::openDocumentWindow(part_->StorageName().ConvertToUTF8());
    ASSERT_NE(window_, nullptr);
  }
  // Takes over the path elements: callers pass new ones, and each is released after the click.
  Lines rightClick(const std::vector<CATPathElement*>& selection) {
    Lines menu = catframe::userOpensContextualMenu(window_->GetEditor(), selection);
    for (CATPathElement* p : selection) p->Release();
    return menu;
  }
  Lines rightClickDocument(CATDocument* document) { return rightClick({new CATPathElement(document)}); }
  // The path leads to the body inside the part, so the menu of a feature is asked for and not that
  // of the document.
  Lines rightClickBody() { return rightClick({catmodel::pathTo(part_, "", "PartBody")}); }

  CATDocument* part_ = nullptr;
  CATFrmWindow* window_ = nullptr;
  std::unique_ptr<rq3test::Installation> install_;
};

const Lines kDocumentMenu = {"CATCtxMenuContainer", "  CorCtxMenuAddin",
                             "    command_RLD Mav2Read_linked_documents"};

TEST_F(CTXMenuAddinTest, OneSavedDocumentGetsTheReadingOfItsLinkedDocuments) {
  start({});
  EXPECT_EQ(rightClickDocument(part_), kDocumentMenu);
  // The menu is built once and shown again at the next click.
  EXPECT_EQ(rightClickDocument(part_), kDocumentMenu);
  // The entries' titles are the catalogue's short help.
  CATCommandHeader* header = nullptr;
  // This command is not in the document's menu, which shows that titles are set for the other
  // contextual headers too.
  ASSERT_EQ(CATAfrGetCommandHeader("Mav2DisplayProperties", header), S_OK);
  EXPECT_EQ(header->GetTitle().ConvertToUTF8(), "Properties");
}

// The single line "CATCtxMenu" is the host's own menu; an add-in's menu would start with
// "CATCtxMenuContainer".
TEST_F(CTXMenuAddinTest, OtherSelectionsKeepTheHostsMenu) {
  start({});
  CATDocument* fresh = nullptr;
  ASSERT_EQ(CATDocumentServices::New("CATPart", fresh), S_OK);
  // A new document has no file yet.
  EXPECT_EQ(rightClickDocument(fresh), Lines{"CATCtxMenu"});
  // Two objects selected.
  EXPECT_EQ(rightClick({new CATPathElement(part_), catmodel::pathTo(part_, "", "PartBody")}),
            Lines{"CATCtxMenu"});
  // A saved document whose file is gone.
  std::remove(part_->StorageName().ConvertToUTF8().c_str());
  // Only the file on disk was removed; the document is still open in the session.
  EXPECT_EQ(rightClickDocument(part_), Lines{"CATCtxMenu"});
}

// Builds the expected feature menu: the head that depends on the environment, the fixed entries,
// and the two optional ones around Show In Cor. The head lines come without indent and get four
// spaces here.
Lines featureMenu(const Lines& head, bool showInformation, bool shapeSearch) {
  Lines out = {"CATCtxMenuContainer", "  CorCtxMenuAddin"};
  for (const std::string& line : head) out.push_back("    " + line);
  for (const char* line :
       {"command_RLD Mav2Read_linked_documents", "separator3 (separator)", "command_replace Mav2Replace",
        "command_RBR Mav2ReplaceByRevision", "separator4 (separator)", "command_CI Mav2Check_In_Selection",
        "command_CO Mav2Check_Out_Selection_Ctx", "command_SD Mav2DetailedStates",
        "command_highlight_in_Cor Mav2HighlightInCor"})
    out.push_back(std::string("    ") + line);
  if (showInformation) out.push_back("    command_show_info Mav2ShowInformation");
  out.push_back("    command_show_in_Cor Mav2ShowInCorvane");
  if (shapeSearch) out.push_back("    command_shape_search Mav2ShapeSearch");
  return out;
}

// Runs the same click under five environments; only the head of the menu and its optional entries
// may differ.
TEST_F(CTXMenuAddinTest, TheFeatureMenuFollowsTheEnvironment) {
  // Shared by two cases: alone for the loader, and followed by the copy entry and separator2 when
  // everything is on.
  const Lines loaderHead = {"command_display_properties Mav2DisplayProperties",
                            "command_impact_analysis Mav2ImpactAnalysis", "separator1 (separator)"};
  struct Case {
    const char* what;
    Environment env;
    Lines head;
    bool shapeSearch;
  };
  // The flags of a case are given in the order of the switches' fields, and those left out keep
  // their defaults. The fourth case turns the browser off while the menu flag stays on, so the
  // head must remain empty.
  const Case cases[] = {
      {"nothing", {}, {}, false},
      {"the loader", {true}, loaderHead, false},
      {"the web-client menu",
       {false, true, true},
       {"command_copy_qv Mav2CopyInQVHosted", "separator1 (separator)"},
       false},
      {"the web-client menu without the browser", {false, false, true, true}, {}, false},
      {"everything",
       {true, true, true, true, false, true},
       {loaderHead[0], loaderHead[1], loaderHead[2], "command_copy_qv Mav2CopyInQVHosted",
        "separator2 (separator)"},
       true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own folder, "case1" to "case5", and a new part, so its menu is built anew
    // and not reused from the case before.
    start(c.env, "case" + std::to_string(++n));
    EXPECT_EQ(rightClickBody(), featureMenu(c.head, c.env.showInformation, c.shapeSearch));
  }
}

TEST_F(CTXMenuAddinTest, ShowInformationFollowsItsSettingAtEachClick) {
  // Only the sixth flag, showInformation, is on.
  start({false, false, false, false, false, true});
  EXPECT_EQ(rightClickBody(), featureMenu({}, true, false));
  // The host and the part stay the same, so the second and third clicks get the tree already
  // built, with its links changed. Going from shown to hidden and back checks both the leaving out
  // and the linking in.
  TLBENVManager::setShowInformationVisibility(false);
  EXPECT_EQ(rightClickBody(), featureMenu({}, false, false));
  TLBENVManager::setShowInformationVisibility(true);
  EXPECT_EQ(rightClickBody(), featureMenu({}, true, false));
}

TEST_F(CTXMenuAddinTest, TheSwitchInAnyLetterCaseTurnsTheFeatureMenuOffButNotTheDocuments) {
  // Set before the first click, because the switch is read when the first feature menu is built
  // and then kept.
  env().set("KLIX_DISPLAY_CONTEXTUAL_MENU", "false");
  // The loader is on, yet the document's menu is still expected with its single entry.
  start({true});
  EXPECT_EQ(rightClickBody(), Lines{"CATCtxMenu"});
  EXPECT_EQ(rightClickDocument(part_), kDocumentMenu);
}

// Calls the function directly; it reads the variable at each call, so the cached switch plays no
// part and needs no reset between cases.
TEST_F(CTXMenuAddinTest, TheSwitchIsOffOnlyForFalse) {
  struct Case {
    const char* value;  // null: not set
    bool display;
  };
  // Not set and set to an empty text are separate cases, and both are expected to display the
  // menu.
  const Case cases[] = {{nullptr, true},  {"", true},  {"FALSE", false},
                        {"fAlSe", false}, {"0", true}, {"no", true}};
  for (const Case& c : cases) {
    if (c.value)
      env().set("KLIX_DISPLAY_CONTEXTUAL_MENU", c.value);
    else
      env().unset("KLIX_DISPLAY_CONTEXTUAL_MENU");
    // Streaming a null char pointer is not allowed, so the message puts a text in its place.
    EXPECT_EQ(CTXMenuUtility::displayContextualMenu(), c.display) << (c.value ? c.value : "(not set)");
  }
}

}  // namespace
