// The test's side of the host: builds the running application with its frame
// (main window on a monitor, status bar with its panes, automation object,
// level information), changes it while a test runs, and tells what the host saw.
//
//   cathost::HostBuilder().onMonitor(m).arguments({"-batch"}).visible(false).build();
//
// One host exists at a time; building replaces it, removeHost() ends it (and
// forgets the commands the host held active, CATCommandStandIn.h).
//
// The host's event loop is catloop (CATEventLoop.h): build() binds it to the
// calling thread, removeHost() resets it (pending work dropped, delayed
// destructions carried out, the real clock back). A test that wants the manual
// clock turns it on after build().
#pragma once

#include <string>
#include <vector>

#include "CATApplication.h"
#include "CATApplicationFrame.h"
#include "CATCmdContainer.h"
#include "CATCommandHeader.h"
#include "CATNotification.h"
#include "WinTypes.h"

namespace cathost {

class HostBuilder {
 public:
  HostBuilder();
  // The host's arguments after the program.
  HostBuilder& arguments(const std::vector<std::string>& args);
  // The program's full path: argument 0 and the automation object's FullName.
  HostBuilder& program(const std::string& fullName);
  // What the automation object reports as Visible; a host that is not visible
  // (batch) has its main window hidden.
  HostBuilder& visible(bool visible);
  // The main window covers the monitor's work area.
  HostBuilder& onMonitor(HMONITOR monitor);
  // The main window's screen rectangle (default 0,0 - 1600,900).
  HostBuilder& mainWindowRect(const RECT& rect);
  // The class names of the status bar's native panes, in order (default
  // "Static", the message pane, and "Edit", the power-input field).
  HostBuilder& statusBarPanes(const std::vector<std::string>& classNames);
  // What CATGetCATIALevelInfo answers (default 5, 28, 2), or that it fails.
  HostBuilder& levelInfo(int version, int release, int servicePack);
  HostBuilder& withoutLevelInfo();
  // What the automation object's SystemConfiguration answers (default 5, 28, 2, "win_b64").
  HostBuilder& systemConfiguration(int version, int release, int servicePack, const std::string& os);
  // The frame does not answer CATIAApplication.
  HostBuilder& withoutApplicationObject();
  // The application runs without a frame (and so without layout or windows).
  HostBuilder& withoutFrame();
  // The host's own command headers (default "NewWindow", "FileSave", "FileSaveAs").
  HostBuilder& commandHeaders(const std::vector<std::string>& ids);
  // Replaces any host; returns the application.
  CATApplication* build();

 private:
  std::vector<std::string> _arguments;
  std::string _program;
  bool _visible = true;
  bool _hasMonitor = false;
  HMONITOR _monitor = nullptr;
  RECT _rect{0, 0, 1600, 900};
  std::vector<std::string> _panes{"Static", "Edit"};
  bool _levelInfo = true;
  int _level[3] = {5, 28, 2};
  int _configuration[3] = {5, 28, 2};
  std::string _os = "win_b64";
  bool _applicationObject = true;
  bool _frame = true;
  std::vector<std::string> _headers{"NewWindow", "FileSave", "FileSaveAs"};
};

// Deletes the frame's windows (their editors close), the frame (its main
// window's Delete event tells the add-ins) and the application, then releases
// the add-ins; the records are cleared.
void removeHost();

// The host's start, once its libraries are loaded: makes its general-workshop
// add-ins (CATIAfrGeneralWksAddin.h), asks each for its commands and toolbars,
// then is idle (the command selector tells its listeners from the loop,
// CATCommandSelector.h). Returns how many add-ins it made; they live until
// removeHost, and so do the headers they made and the trees they gave.
int startAddIns();
// The names of the classes of the add-ins made, in order.
std::vector<std::string> addIns();
// The command headers the add-in of that class made, in the order made
// (those not listed because their identifier was taken included); empty for
// an unknown class.
std::vector<CATCommandHeader*> addInHeaders(const std::string& addInClass);
// The access tree the add-in gave for its toolbars; null when it gave none.
CATCmdContainer* addInToolbars(const std::string& addInClass);
// A workbench change: the host hides every add-in's toolbar (a container with
// a toolbar view) and shows it again, in the add-ins' order. The frame's end
// (removeHost) hides them once more before the main window goes.
void changeWorkbench();

// The host reports an unhandled error: the event "CATUnhandledErrorNotif" is
// dispatched at once on the application's default callback manager, with the
// application as publisher and no notification.
void raiseUnhandledError();

// Raises the notification on the application's default callback manager from
// the event loop, after the work queued before it, with the application as
// publisher (as the add-in's inbound channel does); the notification is
// taken over and released after its dispatch.
void raiseNotification(CATNotification* notification);

// The user brings the host to the front: its main window becomes the
// foreground window and the application tells APPLICATION_ACTIVATED
// (CATInteractiveApplication.h).
void userActivatesApplication();
// The user turns to another window: it becomes the foreground window and,
// when it belongs to another thread than the host's (another program), the
// application tells APPLICATION_DEACTIVATED.
void userActivatesOtherWindow(HWND window);

// Changes while the host runs.
void setVisible(bool visible);
void setArguments(const std::vector<std::string>& args);
void setLevelInfoAvailable(bool available);

// What the host saw.
struct StatusMessage {
  std::string text;  // UTF-8
  int type;
};
std::vector<StatusMessage> statusMessages();
// The native panes of the status bar, in order.
std::vector<HWND> statusBarPanes();
int levelInfoCalls();
// The application's time-outs that have not fired yet, in the order they were added.
struct PendingTimeOut {
  int milliseconds;
  CATCommand* client;
  int64_t due;  // catloop::now() time
};
std::vector<PendingTimeOut> pendingTimeOuts();
// Calls of the automation object's operations (and of its system configuration's).
int applicationObjectCalls();
// The redraws asked of the application (CATApplication::UpdateDisplay).
int displayUpdates();
// The titles given to the automation object's StartCommand, in order (UTF-8).
std::vector<std::string> commandsStarted();
// The values given to the automation object's DisplayFileAlerts, in order.
std::vector<bool> fileAlertsSet();

}  // namespace cathost
