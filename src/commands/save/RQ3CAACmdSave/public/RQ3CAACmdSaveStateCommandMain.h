// The state command of a save: started by the save buttons (Save, Save As,
// Save Selected), it lives as long as the companion shows its Save Manager.
// Its initial state starts the save (companion lock, progress window, the
// worker's resources and phase 1); then the companion's messages, raised as
// notifications by the inbound channel, make CATIA navigable or locked, and
// the closing of the Save Manager ends it. While CATIA is navigable each
// selection is passed to the Save Manager as a cross-highlight, one in flight
// and at most one pending. While the Save Manager is shown the command looks,
// every few seconds and without waiting, whether the companion is still
// there: one that went away ends the save as cancelled, the user told.
// Whatever the exit (Save Manager closed, a failed start, the companion
// gone, the host's cancel), the clean-up in the destructor gives back the
// command headers, unlocks the screen, releases the companion lock and closes
// the progress window.
//
// One save at a time: a save command made while another one is alive does
// nothing and ends, leaving the running save's process state, configuration,
// companion lock and progress window alone.
//
// Made by the host through the creation functions of RQ3CAACmdSave.h; host
// user-interface thread only.
#pragma once

#include "CATString.h"
#include "CATUnicodeString.h"
#include "RQ3CAACmdBaseStateCommand.h"

class CATFrmEditor;
class CATOtherDocumentAgent;
class CATDialogAgent;
class CATDialogState;
class CATNotification;
class RQ3CAACmdSaveStateCommandFactory;
class SOCKManager;
class SOCKManagerForProgressBar;
class TYPMapCATUnicodeStringPVoid;

class RQ3CAACmdSaveStateCommandMain : public RQ3CAACmdBaseStateCommand {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdSaveStateCommandMain::"

  explicit RQ3CAACmdSaveStateCommandMain(const CATString& commandName);
  ~RQ3CAACmdSaveStateCommandMain() override;

  // Keeps the canceller's name; the command ends (delayed destruction).
  CATStatusChangeRC Cancel(CATCommand* canceller, CATNotification* notification) override;
  void BuildGraph() override;
  // The command identifier of the save (5, 6 or 7).
  virtual HRESULT getCurrentCommand(int& commandId) = 0;

  // A save state command is set up and not yet cleaned up.
  static unsigned char isSaveAlive() { return _is_save_alive; }

 protected:
  // The graph's actions.
  CATBoolean initSaveCommand(void* data);
  CATBoolean toNavigationInCatia(void* data);
  CATBoolean toLockingCatia(void* data);
  CATBoolean enterNavigationState(void* data);
  CATBoolean leaveNavigationState(void* data);
  CATBoolean onSelectionInCatia(void* data);
  CATBoolean onDCHInSaveManagerDone(void* data);
  CATBoolean endSaveCommand(void* data);

  // The notifications of the inbound channel and the window events.
  void onNotifSaveManagerClosed(CATCallbackEvent event, void* publisher, CATNotification* notification,
                                CATSubscriberData data, CATCallback callback);
  void onNotifNavigateInCatia(CATCallbackEvent event, void* publisher, CATNotification* notification,
                              CATSubscriberData data, CATCallback callback);
  void onNotifLockCatia(CATCallbackEvent event, void* publisher, CATNotification* notification,
                        CATSubscriberData data, CATCallback callback);
  void onNotifDCHInSaveManagerDone(CATCallbackEvent event, void* publisher, CATNotification* notification,
                                   CATSubscriberData data, CATCallback callback);
  void onWindowActivated(CATCallbackEvent event, void* publisher, CATNotification* notification,
                         CATSubscriberData data, CATCallback callback);
  void onWindowDeactivated(CATCallbackEvent event, void* publisher, CATNotification* notification,
                           CATSubscriberData data, CATCallback callback);

 private:
  RQ3CAACmdSaveStateCommandMain(const RQ3CAACmdSaveStateCommandMain&) = delete;
  RQ3CAACmdSaveStateCommandMain& operator=(const RQ3CAACmdSaveStateCommandMain&) = delete;

  HRESULT startSave();
  // While the Save Manager is shown: whether the companion is still there,
  // looked at from the loop every few seconds; off stops looking.
  void watchCompanion(bool on);
  static void onWatchCompanion(CATCommand* client, int milliseconds, void* data);
  void companionGone();
  // Greys the headers of the current window; the save's own header stays
  // when that window's editor is the save's.
  void disableCatiaCommands(CATFrmEditor* current);
  void cleanSaveCommand();
  void removeSubscriptions();

  CATOtherDocumentAgent* _p_selection_agent;
  CATDialogAgent* _p_closed_agent;
  CATDialogAgent* _p_lock_agent;
  CATDialogAgent* _p_navigate_agent;
  CATDialogAgent* _p_highlight_done_agent;
  CATDialogAgent* _p_stop_agent;
  CATDialogState* _p_state_init;
  CATDialogState* _p_state_navigation;
  CATDialogState* _p_state_locking;
  RQ3CAACmdSaveStateCommandFactory* _p_save_state_factory;
  SOCKManagerForProgressBar* _p_progress;  // not owned
  long _lock_id;
  unsigned char _highlight_busy;
  unsigned char _highlight_pending;
  CATFrmEditor* _p_editor;
  CATUnicodeString _close_reason;
  CATString _command_name;
  TYPMapCATUnicodeStringPVoid* _p_greyed;
  SOCKManager* _p_socket;  // not owned
  CATString _canceller_name;
  CATCallback _window_deactivated_cb;
  CATCallback _window_activated_cb;
  // This command set the save up (the first one); a second one does nothing.
  unsigned char _set_up;
  // The notification subscriptions on the application's callback manager.
  CATCallback _notification_cbs[4];

  static unsigned char _is_save_alive;
};
