// The world of the save's tests: the command libraries' world
// (rq3test::CommandTest: a companion-client world with a host and its frame,
// the save library installed from its table with its three headers, a CATIA
// session the test builds into cad(), the model layer torn down) whose
// companion plays a Save Manager session (CompanionSaveManager.h). The Save
// Manager's texts reach the add-in as the inbound channel delivers them: from
// the host loop, as the notifications the channel raises, or for "Mav2<header>"
// as the start of that header.
//
//   SetUp: build the session, open(...) its windows, then
//   startSave("Mav2SaveAs"); ASSERT_TRUE(manager().waitForSaveManager());
//   manager().close(true); ASSERT_TRUE(waitForEnd());
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CATApplication.h"
#include "CATCommandHeader.h"
#include "CATCommandStandIn.h"
#include "CATDialogStandIn.h"
#include "CATDocument.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATFrmWindow.h"
#include "CATHostStandIn.h"
#include "CATISpecAttrAccess.h"
#include "CATModelStandIn.h"
#include "CATSession.h"
#include "CATSettingsStandIn.h"
#include "CompanionSaveManager.h"
#include "MSKEMaskManager.h"
#include "PITNotifDCHInSaveManagerDone.h"
#include "PITNotifLockCatia.h"
#include "PITNotifNavigateInCatia.h"
#include "PITNotifSaveManagerClosed.h"
#include "RQ3CAACmdSave.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CommandTest.h"
#include "RQ3ECAAEntryPoints.h"
#include "RQ3Installation.h"

namespace savetest {

inline const char* const kDialogs = "RQ3CAAIHMMessageDialog";

// The notification the inbound channel raises for a text of the Save Manager.
inline CATNotification* notificationFor(const std::string& text) {
  if (text == "Msg2DCH 1") return new PITNotifNavigateInCatia;
  if (text.rfind("Msg2DCH ", 0) == 0) return new PITNotifLockCatia;
  if (text == "Msg2DCHInSaveManagerDone") return new PITNotifDCHInSaveManagerDone;
  if (text.rfind("Msg2SaveManagerClosed", 0) == 0) {
    auto* closed = new PITNotifSaveManagerClosed;
    if (text == "Msg2SaveManagerClosed 1") closed->setResult(1);
    return closed;
  }
  return nullptr;
}

class SaveTestWorld : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdSaveTable(); }
  void prepareInstallation(rq3test::Installation& install) override {
    install.var("CATIA_cache_managed_on_save", cacheManaged() ? "TRUE" : "FALSE");
    install.message(kDialogs, "11102", "The save is cancelled")
        .message(kDialogs, "11103", "Nothing to save")
        .message(kDialogs, "11104", "Documents of type %1 cannot be saved so")
        .message(kDialogs, "11132", "The selection does not come from the PDM")
        .message(kDialogs, "11138", "The selection cannot be saved alone")
        .message(kDialogs, "11181", "TEMP or TMP is missing")
        .message(kDialogs, "11549", "The PDM side is gone")
        .message(kDialogs, "11550", "%1 cannot be written whole")
        .message(kDialogs, "11560", "The answer in %1 cannot be read: nothing was saved into the PDM")
        .message(kDialogs, "11562", "Another command is still running")
        .message("RQ3CAAIHMMessageStatus", "phase1_saving_component", "Saving the part")
        .message("RQ3CAAIHMMessageStatus", "phase1_saving_assembly", "Saving the assembly");
  }
  virtual bool cacheManaged() const { return false; }
  virtual companion::SaveManagerOptions managerOptions() { return companion::SaveManagerOptions(); }
  // Rules of the companion that come before the Save Manager's own.
  virtual void scriptCompanion(companion::Companion&) {}

  void SetUp() override {
    CommandTest::SetUp();
    if (HasFatalFailure()) return;
    scriptCompanion(companion());
    _manager.reset(new companion::SaveManager(companion(), managerOptions()));
    _manager->setInbound([](const std::string& text) {
      catloop::post([text] {
        if (text.rfind("Mav2", 0) == 0) {
          // A command start: the field starts the header, when it is available.
          CATCommandHeader* header = nullptr;
          const std::string id = text.substr(0, text.find(' '));
          if (SUCCEEDED(CATAfrGetCommandHeader(id.c_str(), header)) && header && header->IsAvailable())
            header->StartCommand();
        } else if (CATNotification* n = notificationFor(text)) {
          cathost::raiseNotification(n);
        }
      });
    });
    // Documents in folders, not under logical names.
    catsettings::Builder("DocEnv")
        .text("CurrentDocEnv", "CATFmuFolderDocEnv")
        .shortValue("CATFmuDLNameDocEnv", 0)
        .build();
    // The mask library, as the host loads it: the save reads and writes masks.
    RQ3CAAMaskImplRegistration();
    for (const char* c : {"MSKEFeatExtAccess", "MSKEMaskManager", "MSKEProductMask"}) removeAtEnd(c);
    // The customer's entry points, which every document write goes through.
    RQ3CAAEntryPointsImplRegistration();
    removeAtEnd("RQ3ECAAEntryPoints");
    catmodel::defineStartup("MSKCatalog.CATfct", "MSK", "MSKExtensionLT", {{"mask", tk_integer}});
    header("Mav2Other", "RQ3CAACmdSave", "RQ3CAACmdSaveExisting");
  }
  void TearDown() override {
    catloop::runUntilIdle();
    RQ3CAACmdSaveUtility::kill();
    // The host goes before the companion's Save Manager.
    tearDownCommandLayer();
    _manager.reset();
    CommandTest::TearDown();
  }

  companion::SaveManager& manager() const { return *_manager; }

  // The user clicks the save button; the host activates the command from its loop.
  void startSave(const std::string& header) {
    _shown_before = shownCount();
    ASSERT_TRUE(catframe::userStarts(header));
    catloop::runUntilIdle();
  }
  // The save has ended: no save state command alive any more.
  bool waitForEnd(int timeoutMs = 10000) {
    return catloop::runUntil([] { return !RQ3CAACmdSaveStateCommandMain::isSaveAlive(); }, timeoutMs) &&
           (catloop::runUntilIdle(), true);
  }
  // Runs the loop until the Save Manager was shown for the save started last.
  bool waitForSaveManager() {
    return catloop::runUntil([this] { return shownCount() > _shown_before; }) &&
           (catloop::runUntilIdle(), true);
  }
  size_t shownCount() const { return _manager->timesShown(); }
  // The request words without the busy checks the client makes first.
  std::vector<std::string> requestWords() const {
    std::vector<std::string> out;
    for (const std::string& w : manager().requestWords())
      if (w != "IsCorEngFreeCommand" && w != "TClassCheckCorEngBusy") out.push_back(w);
    return out;
  }
  std::string paramOf(const std::string& word, const std::string& key) const {
    for (const auto& r : companion().requests())
      if (r.word == word) return r.param(key);
    return "";
  }
  // The documents of the CATIA session, " modified" after those with unsaved changes.
  static std::vector<std::string> sessionDocuments() {
    std::vector<std::string> out;
    const CATListPtrCATDocument* documents = CATSession::GetPtrSession()->ListDocuments();
    for (int i = 1; i <= documents->Size(); ++i)
      out.push_back(std::string((*documents)[i]->DisplayName().CastToCharPtr()) +
                    ((*documents)[i]->IsDirty() ? " modified" : ""));
    return out;
  }
  // The file names the windows of the layout show, in order.
  static std::vector<std::string> windowNames() {
    std::vector<std::string> out;
    for (CATFrmWindow* window : catframe::windows()) {
      CATUnicodeString name;
      RQ3CAAToolsCommon::getDocumentNameFromWindow(window, name);
      out.push_back(name.CastToCharPtr());
    }
    return out;
  }
  // The loop runs what the companion delivered.
  bool settle(const std::function<bool()>& done) {
    return catloop::runUntil(done) && (catloop::runUntilIdle(), true);
  }

  // Phase 1 ran: it told the status bar what it saves.
  static bool phaseOneRan() {
    for (const auto& m : cathost::statusMessages())
      if (m.text == "Saving the part" || m.text == "Saving the assembly") return true;
    return false;
  }

 private:
  std::unique_ptr<companion::SaveManager> _manager;
  size_t _shown_before = 0;
};

}  // namespace savetest
