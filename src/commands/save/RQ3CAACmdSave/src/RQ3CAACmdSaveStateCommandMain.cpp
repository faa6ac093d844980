// The save state command: its graph, the companion's messages, the
// cross-highlight and the clean-up that every exit passes through.
#include "RQ3CAACmdSaveStateCommandMain.h"

#include <new>

#include "CATApplication.h"
#include "CATCSO.h"
#include "CATDialogAgent.h"
#include "CATDialogState.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATListOfCATUnicodeString.h"
#include "CATOtherDocumentAgent.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PITNotifSaveManagerClosed.h"
#include "PROCManager.h"
#include "RQ3CAACmdDCHInSaveManagerFactory.h"
#include "RQ3CAACmdFactory.h"
#include "RQ3CAACmdSaveMessages.h"
#include "RQ3CAACmdSaveStateCommandFactory.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "UTILTime.h"

// Runs a save as a CATIA dialog command that waits in the host's loop while the companion shows
// its Save Manager. Entering the initial state starts the save; afterwards the companion's
// notifications move the command between a navigable state, where selections are sent for
// cross-highlighting, and a locked one. Each notification arrives at an application callback,
// which hands it to a dialog agent, and the agent's output fires the transition. The closed
// notification leads to the final phases, while the stop agent ends the command from any of the
// three states. The destructor undoes everything, but only for the instance that was set up.
CATImplementClass(RQ3CAACmdSaveStateCommandMain, Implementation, RQ3CAACmdBaseStateCommand, CATNull);

const CATUnicodeString RQ3CAACmdSaveStateCommandMain::_CteCLASS_NAME("RQ3CAACmdSaveStateCommandMain::");
// Shared by all instances: the constructor that gets through sets it and the end of
// cleanSaveCommand clears it, so one save at most is set up at a time.
unsigned char RQ3CAACmdSaveStateCommandMain::_is_save_alive = 0;

namespace {

const CATDlgEngBehavior kCommandBehaviour = 0x20800000004000ULL;
const CATDlgEngBehavior kSelectionBehaviour = 0x200020A0042030ULL;
const CATDlgEngBehavior kNotificationBehaviour = 0x10;
const char* const kCloseCheckError = "CLOSE_CHECK_ERROR";
const char* const kCloseByCancel = "CLOSE_BY_CANCEL";
// The order must match the methods array in BuildGraph: entry i is subscribed with method i, and
// its callback is kept in _notification_cbs[i].
const char* const kNotifications[4] = {"PITNotifSaveManagerClosed", "PITNotifNavigateInCatia",
                                       "PITNotifLockCatia", "PITNotifDCHInSaveManagerDone"};
// How often the wait for the Save Manager looks whether the companion is still there.
const int kWatchMs = 3000;

CATCallbackManager* applicationCallbacks() {
  CATApplication* application = CATApplication::MainApplication();
  return application ? application->GetDefaultCallbackManager() : nullptr;
}

// Without a notification name the agent reacts to no message and gets its output only from an
// explicit Accept(), which is how the stop agent is used.
CATDialogAgent* notificationAgent(const char* name, const char* notification) {
  auto* agent = new CATDialogAgent(name, kNotificationBehaviour, CATCommandModeUndefined);
  if (notification) agent->AcceptOnNotify(nullptr, notification);
  return agent;
}

// Takes the pointer by reference so that the member itself becomes null; the destruction is
// delayed because the dialog engine may still be using the agent.
void dropAgent(CATDialogAgent*& agent) {
  if (agent) agent->RequestDelayedDestruction();
  agent = nullptr;
}

}  // namespace

RQ3CAACmdSaveStateCommandMain::RQ3CAACmdSaveStateCommandMain(const CATString& commandName)
    : RQ3CAACmdBaseStateCommand(commandName, 0, CATCommandModeExclusive),
      _p_selection_agent(nullptr),
      _p_closed_agent(nullptr),
      _p_lock_agent(nullptr),
      _p_navigate_agent(nullptr),
      _p_highlight_done_agent(nullptr),
      _p_stop_agent(nullptr),
      _p_state_init(nullptr),
      _p_state_navigation(nullptr),
      _p_state_locking(nullptr),
      _p_save_state_factory(nullptr),
      _p_progress(nullptr),
      _lock_id(0),
      _highlight_busy(0),
      _highlight_pending(0),
      _p_editor(nullptr),
      _p_greyed(nullptr),
      _p_socket(nullptr),
      _window_deactivated_cb(0),
      _window_activated_cb(0),
      _set_up(0),
      _notification_cbs{0, 0, 0, 0} {
  // A save is alive, or another command's run: this one touches nothing and
  // ends (the base refused to begin a run and asked for the destruction).
  if (_is_save_alive || !ownsRun()) {
    RequestDelayedDestruction();
    return;
  }
  _is_save_alive = 1;
  // BuildGraph and the destructor test this flag, so a refused instance builds no graph and does
  // not clear the state of the save that is running.
  _set_up = 1;
  SetBehavior(kCommandBehaviour);
  _p_editor = GetEditor();
  // The reason handed to closeProgressBar during the clean-up, unless a cancel or a failure
  // replaces it with kCloseByCancel.
  _close_reason = kCloseCheckError;
  _command_name = commandName;
  _p_greyed = new TYPMapCATUnicodeStringPVoid("MAP_OF_DESABLED_CATIA_COMMANDS");
}

RQ3CAACmdSaveStateCommandMain::~RQ3CAACmdSaveStateCommandMain() {
  if (_set_up) cleanSaveCommand();
}

// Only notes who cancelled and asks for the destruction; the real clean-up follows in the
// destructor, where cleanSaveCommand compares the name kept here to decide whether to tell the
// user.
CATStatusChangeRC RQ3CAACmdSaveStateCommandMain::Cancel(CATCommand* canceller, CATNotification*) {
  if (canceller) _canceller_name = canceller->GetName();
  RequestDelayedDestruction();
  return CATStatusChangeRCCompleted;
}

// Creates agents, states and transitions first and subscribes to the application's notifications
// last, so each callback finds its agent in place. A transition whose target state is null ends
// the command.
void RQ3CAACmdSaveStateCommandMain::BuildGraph() {
  if (!_set_up) return;
  _p_selection_agent =
      new CATOtherDocumentAgent("SelectionAgent", "CATBasicMultiDocumentCommand", "CATDialogEngine");
  _p_selection_agent->SetBehavior(kSelectionBehaviour);
  _p_selection_agent->SetElementType("CATIProduct");
  for (const char* type :
       {"CATIPrtPart", "CATIDftDrawing", "CATIDesignTable", "CATICatalog", "CATICatalogBrowser",
        "CATIDeskItem", "CATISamAnalysisManager", "CATINavigateObjectPPR"})
    _p_selection_agent->AddElementType(type);
  _p_closed_agent = notificationAgent("SavemanagerClosedOnNotify", "PITNotifSaveManagerClosed");
  _p_navigate_agent = notificationAgent("NavigateInCatiaOnNotify", "PITNotifNavigateInCatia");
  _p_lock_agent = notificationAgent("NotifLockCatiaOnNotify", "PITNotifLockCatia");
  _p_highlight_done_agent = notificationAgent("DCHInSaveManagerDoneOnNotify", "PITNotifDCHInSaveManagerDone");
  _p_stop_agent = notificationAgent("StopCmdWithError", nullptr);

  _p_state_init = GetInitialState("stateInit");
  _p_state_navigation = AddDialogState("stateNavigationInCatia");
  _p_state_locking = AddDialogState("stateLockingCatia");
  for (CATDialogState* state : {_p_state_init, _p_state_navigation, _p_state_locking})
    state->SetPromptMessage(" ");
  // The save starts as the enter action of the first state, so the stop agent and its transition
  // already exist when a failed start needs them.
  _p_state_init->SetEnterAction(Action((ActionMethod)&RQ3CAACmdSaveStateCommandMain::initSaveCommand));
  _p_state_navigation->SetEnterAction(
      Action((ActionMethod)&RQ3CAACmdSaveStateCommandMain::enterNavigationState));
  _p_state_navigation->SetLeaveAction(
      Action((ActionMethod)&RQ3CAACmdSaveStateCommandMain::leaveNavigationState));

  // The stop agent also ends the waiting states: the companion may go away
  // while its Save Manager is shown, and then no message will ever end them.
  for (CATDialogAgent* agent : {_p_navigate_agent, _p_lock_agent, _p_closed_agent, _p_stop_agent})
    _p_state_init->AddDialogAgent(agent);
  for (CATDialogAgent* agent : {static_cast<CATDialogAgent*>(_p_selection_agent), _p_closed_agent,
                                _p_lock_agent, _p_highlight_done_agent, _p_stop_agent})
    _p_state_navigation->AddDialogAgent(agent);
  for (CATDialogAgent* agent : {_p_navigate_agent, _p_closed_agent, _p_stop_agent})
    _p_state_locking->AddDialogAgent(agent);

  CATDiaAction* toNavigation = Action((ActionMethod)&RQ3CAACmdSaveStateCommandMain::toNavigationInCatia);
  CATDiaAction* toLocking = Action((ActionMethod)&RQ3CAACmdSaveStateCommandMain::toLockingCatia);
  CATDiaAction* end = Action((ActionMethod)&RQ3CAACmdSaveStateCommandMain::endSaveCommand);
  AddTransition(_p_state_init, _p_state_navigation, IsOutputSetCondition(_p_navigate_agent), toNavigation);
  AddTransition(_p_state_init, _p_state_locking, IsOutputSetCondition(_p_lock_agent), toLocking);
  AddTransition(_p_state_init, nullptr, IsOutputSetCondition(_p_closed_agent), end);
  for (CATDialogState* state : {_p_state_init, _p_state_navigation, _p_state_locking})
    AddTransition(state, nullptr, IsOutputSetCondition(_p_stop_agent),
                  Action((ActionMethod)&RQ3CAACmdSaveStateCommandMain::endSaveCommand, nullptr, nullptr,
                         reinterpret_cast<void*>(static_cast<intptr_t>(E_FAIL))));
  // The navigation state returns to itself on a selection and on the companion's highlight answer,
  // so the user can go on selecting until a lock, closed or stop event leaves it.
  AddTransition(_p_state_navigation, _p_state_navigation, IsLastModifiedAgentCondition(_p_selection_agent),
                Action((ActionMethod)&RQ3CAACmdSaveStateCommandMain::onSelectionInCatia));
  AddTransition(_p_state_navigation, _p_state_navigation, IsOutputSetCondition(_p_highlight_done_agent),
                Action((ActionMethod)&RQ3CAACmdSaveStateCommandMain::onDCHInSaveManagerDone));
  AddTransition(_p_state_navigation, nullptr, IsOutputSetCondition(_p_closed_agent), end);
  AddTransition(_p_state_navigation, _p_state_locking, IsOutputSetCondition(_p_lock_agent), toLocking);
  AddTransition(_p_state_locking, _p_state_navigation, IsOutputSetCondition(_p_navigate_agent), toNavigation);
  AddTransition(_p_state_locking, nullptr, IsOutputSetCondition(_p_closed_agent), end);

  // The subscriptions belong to the application's callback manager and point to this command, so
  // removeSubscriptions must take them back before the command is gone.
  if (CATCallbackManager* callbacks = applicationCallbacks()) {
    const CATSubscriberMethod methods[4] = {
        (CATSubscriberMethod)&RQ3CAACmdSaveStateCommandMain::onNotifSaveManagerClosed,
        (CATSubscriberMethod)&RQ3CAACmdSaveStateCommandMain::onNotifNavigateInCatia,
        (CATSubscriberMethod)&RQ3CAACmdSaveStateCommandMain::onNotifLockCatia,
        (CATSubscriberMethod)&RQ3CAACmdSaveStateCommandMain::onNotifDCHInSaveManagerDone};
    for (int i = 0; i < 4; ++i)
      _notification_cbs[i] = callbacks->AddCallback(this, methods[i], kNotifications[i]);
  }
}

// ---- The start ------------------------------------------------------------------------

CATBoolean RQ3CAACmdSaveStateCommandMain::initSaveCommand(void*) {
  const HRESULT rc = startSave();
  JNLManager* journal = JNLManager::getInstance();
  if (SUCCEEDED(rc)) {
    journal->writeMsg("initSaveCommand is succeeded.");
    watchCompanion(true);
    return TRUE;
  }
  journal->writeMsg("initSaveCommand is failed. Stop command.");
  _close_reason = kCloseByCancel;
  if (_p_stop_agent) _p_stop_agent->Accept();
  return TRUE;
}

// Prepares what the first phase needs, in a fixed order: temporary folders, command number, lock
// number, environment, then the socket and the progress window. An early failure leaves the screen
// locked; cleanSaveCommand unlocks it for every exit.
HRESULT RQ3CAACmdSaveStateCommandMain::startSave() {
  // Its reports are those of initSaveCommand, whose step it is.
  const EMHOperation op(_CteCLASS_NAME, "initSaveCommand", EMHOperation::kUntraced);
  _p_save_state_factory = new (std::nothrow) RQ3CAACmdSaveStateCommandFactory;
  if (!_p_save_state_factory) {
    op.fail(4102, "_p_save_state_factory");
    return E_FAIL;
  }
  _p_save_state_factory->lockCATIAScreen();
  if (!RQ3CAAToolsCommon::checkTempDirectories()) return E_FAIL;

  int command = 0;
  if (FAILED(getCurrentCommand(command))) {
    op.fail(4103, "getCurrentCommand");
    return E_FAIL;
  }
  PROCManager::getInstance()->setCommand(command);
  long lock = 0;
  if (FAILED(UTILTime::getTimestamp(lock))) {
    RQ3CAAIHMMessageDialog::showInformation(0, 11102);
    return E_FAIL;
  }
  // Stored before the socket is fetched, so whenever the clean-up finds a socket it also has the
  // lock number to give to unlockServer.
  _lock_id = lock;
  ENVManager* environment = ENVManager::getInstance();
  if (FAILED(environment->load(command, _lock_id, 0))) {
    RQ3CAAIHMMessageDialog::showInformation(0, 11102);
    return E_FAIL;
  }
  // The port comes from the environment, so load must have succeeded before this.
  _p_socket = SOCKManager::getInstance(environment->getSocketPort());
  _p_progress = SOCKManagerForProgressBar::getInstance();
  if (_p_progress) _p_progress->sendMessageToProgressBar(3, 301, 19, "1");
  // A cancel made while the window was being opened ends the start here, before the worker exists
  // and phase 1 runs.
  if (_p_progress && _p_progress->isProcessCanceledByUser()) {
    RQ3CAAIHMMessageDialog::showInformation(0, 11102);
    RQ3CAAToolsCommon::createResultFile(":user_cancel");
    return E_FAIL;
  }
  if (_p_progress) _p_progress->sendMessageToProgressBar(0, 302, 0, "1");
  return _p_save_state_factory->initSaveProcess();
}

// ---- The companion while its Save Manager is shown -------------------------------------

// The save waits in the host's loop for a message of the Save Manager; a
// companion that went away will send none. A time-out of the loop looks at a
// slow pace, never waiting itself; a companion that is only slow is waited for.
void RQ3CAACmdSaveStateCommandMain::watchCompanion(bool on) {
  CATApplication* application = CATApplication::MainApplication();
  if (!application) return;
  application->RemoveTimeOut(kWatchMs, this);
  if (on && _p_socket) application->AddTimeOut(kWatchMs, this, nullptr, &onWatchCompanion);
}

void RQ3CAACmdSaveStateCommandMain::onWatchCompanion(CATCommand* client, int, void*) {
  auto* self = dynamic_cast<RQ3CAACmdSaveStateCommandMain*>(client);
  if (!self || !self->_p_socket) return;
  if (!self->_p_socket->isServerGone()) {
    self->watchCompanion(true);
    return;
  }
  // The time-out is not armed again on this path, so the loss is reported once.
  self->companionGone();
}

// The save ends as a cancelled one, by the road of a failed start: the
// command headers and the screen given back first, so that the user can work
// as soon as the message is read.
void RQ3CAACmdSaveStateCommandMain::companionGone() {
  JNLManager::getInstance()->writeMsg(
      "The companion is gone while its Save Manager was shown: the save is cancelled, nothing was saved "
      "into the PDM.");
  EMHOperation(_CteCLASS_NAME, "watchCompanion", EMHOperation::kUntraced).fail(4102, "companion");
  _close_reason = kCloseByCancel;
  if (_p_save_state_factory) {
    _p_save_state_factory->availableCatiaCommands(_p_greyed);
    _p_save_state_factory->unlockCATIAScreen();
  }
  RQ3CAAIHMMessageDialog::showError(0, rq3save::kMsgCompanionGone);
  // Each of the three states has a transition on this agent, so the command ends whichever one it
  // is waiting in.
  if (_p_stop_agent) _p_stop_agent->Accept();
}

// ---- Navigable and locked -------------------------------------------------------------

void RQ3CAACmdSaveStateCommandMain::disableCatiaCommands(CATFrmEditor* current) {
  if (!_p_save_state_factory || !_p_greyed) return;
  // The save's own header is kept only when the given editor is the one the save was started from;
  // for another editor, or for none, this is 0.
  const unsigned char keep = current && current == _p_editor ? 1 : 0;
  _p_save_state_factory->unavailableCatiaCommands(*_p_greyed, _command_name, keep);
}

CATBoolean RQ3CAACmdSaveStateCommandMain::toNavigationInCatia(void*) {
  disableCatiaCommands(CATFrmEditor::GetCurrentEditor());
  if (_p_save_state_factory) _p_save_state_factory->unlockCATIAScreen();
  // Clears the agent's output so that the next navigate message can fire again; the command may go
  // back and forth between navigation and locking several times.
  if (_p_navigate_agent) _p_navigate_agent->InitializeAcquisition();
  return TRUE;
}

// The counterpart of toNavigationInCatia: gives the greyed headers back before locking the whole
// screen, then makes the lock agent ready for the next lock message.
CATBoolean RQ3CAACmdSaveStateCommandMain::toLockingCatia(void*) {
  if (_p_save_state_factory) {
    _p_save_state_factory->availableCatiaCommands(_p_greyed);
    _p_save_state_factory->lockCATIAScreen();
  }
  if (_p_lock_agent) _p_lock_agent->InitializeAcquisition();
  return TRUE;
}

CATBoolean RQ3CAACmdSaveStateCommandMain::enterNavigationState(void*) {
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  CATCallbackManager* callbacks = layout ? layout->GetCallbackManager() : nullptr;
  if (!callbacks) return TRUE;
  // The zero tests here and below keep a second entry from subscribing twice, which would lose the
  // first callback's number and leave it impossible to remove.
  if (_window_deactivated_cb == 0)
    _window_deactivated_cb =
        callbacks->AddCallback(this, (CATSubscriberMethod)&RQ3CAACmdSaveStateCommandMain::onWindowDeactivated,
                               CATFrmWindow::WINDOW_DEACTIVATED());
  if (_window_activated_cb == 0)
    _window_activated_cb =
        callbacks->AddCallback(this, (CATSubscriberMethod)&RQ3CAACmdSaveStateCommandMain::onWindowActivated,
                               CATFrmWindow::WINDOW_ACTIVATED());
  return TRUE;
}

// Also called by removeSubscriptions, because the command can be destroyed while still in the
// navigation state. Both numbers are reset, so a second call removes nothing.
CATBoolean RQ3CAACmdSaveStateCommandMain::leaveNavigationState(void*) {
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  CATCallbackManager* callbacks = layout ? layout->GetCallbackManager() : nullptr;
  if (callbacks) {
    if (_window_deactivated_cb) callbacks->RemoveCallback(_window_deactivated_cb);
    if (_window_activated_cb) callbacks->RemoveCallback(_window_activated_cb);
  }
  _window_deactivated_cb = 0;
  _window_activated_cb = 0;
  return TRUE;
}

void RQ3CAACmdSaveStateCommandMain::onWindowDeactivated(CATCallbackEvent, void*, CATNotification*,
                                                        CATSubscriberData, CATCallback) {
  // A window change drops the wait for a highlight answer, so the next selection is sent at once
  // instead of being held as pending.
  _highlight_busy = 0;
  if (_p_save_state_factory) _p_save_state_factory->availableCatiaCommands(_p_greyed);
}

void RQ3CAACmdSaveStateCommandMain::onWindowActivated(CATCallbackEvent, void* publisher, CATNotification*,
                                                      CATSubscriberData, CATCallback) {
  _highlight_busy = 0;
  // The window being activated: its editor may become the current one only
  // after the event.
  auto* window = static_cast<CATFrmWindow*>(publisher);
  disableCatiaCommands(window ? window->GetEditor() : CATFrmEditor::GetCurrentEditor());
}

// ---- The cross-highlight --------------------------------------------------------------

CATBoolean RQ3CAACmdSaveStateCommandMain::onSelectionInCatia(void*) {
  RQ3CAACmdDCHInSaveManagerFactory highlight;
  CATSO* selected = _p_selection_agent ? _p_selection_agent->GetListOfValues() : nullptr;
  CATFrmEditor* current = CATFrmEditor::GetCurrentEditor();
  CATCSO* cso = current ? current->GetCSO() : nullptr;
  if (selected && cso) cso->AddSO(selected, 1);
  if (_highlight_busy) {
    _highlight_pending = 1;  // one pending at most: later selections only update the set
    return TRUE;
  }
  _highlight_busy = 1;
  if (highlight.DCHInSaveManager() < 0) _highlight_busy = 0;  // no answer will come
  // Empties the agent once its values have been used. The busy path above returns earlier, so
  // those values are still there when onDCHInSaveManagerDone replays the selection.
  if (_p_selection_agent) _p_selection_agent->InitializeValue();
  return TRUE;
}

CATBoolean RQ3CAACmdSaveStateCommandMain::onDCHInSaveManagerDone(void*) {
  _highlight_busy = 0;
  if (_p_highlight_done_agent) _p_highlight_done_agent->InitializeAcquisition();
  if (_highlight_pending) {
    // Cleared before the replay, so that a selection arriving while the new request is under way
    // can set it again.
    _highlight_pending = 0;
    onSelectionInCatia(nullptr);
  }
  return TRUE;
}

// ---- The companion's messages ---------------------------------------------------------

void RQ3CAACmdSaveStateCommandMain::onNotifNavigateInCatia(CATCallbackEvent, void*,
                                                           CATNotification* notification, CATSubscriberData,
                                                           CATCallback) {
  if (_p_navigate_agent) _p_navigate_agent->AnalyseNotification(nullptr, notification);
}

void RQ3CAACmdSaveStateCommandMain::onNotifLockCatia(CATCallbackEvent, void*, CATNotification* notification,
                                                     CATSubscriberData, CATCallback) {
  // Brings the window the save was started from to the front before the agent's output leads to
  // the locked state.
  if (_p_editor) _p_editor->ActivateByWindow();
  if (_p_lock_agent) _p_lock_agent->AnalyseNotification(nullptr, notification);
}

void RQ3CAACmdSaveStateCommandMain::onNotifDCHInSaveManagerDone(CATCallbackEvent, void*,
                                                                CATNotification* notification,
                                                                CATSubscriberData, CATCallback) {
  if (_p_highlight_done_agent) _p_highlight_done_agent->AnalyseNotification(nullptr, notification);
}

// Gives headers and screen back before the agent sees the notification, since the transition it
// fires goes on to the end of the save.
void RQ3CAACmdSaveStateCommandMain::onNotifSaveManagerClosed(CATCallbackEvent, void*,
                                                             CATNotification* notification, CATSubscriberData,
                                                             CATCallback) {
  if (_p_save_state_factory) {
    _p_save_state_factory->availableCatiaCommands(_p_greyed);
    _p_save_state_factory->unlockCATIAScreen();
    if (_p_editor && CATFrmEditor::GetCurrentEditor() != _p_editor) {
      _p_editor->ActivateByWindow();
      // Activating the window can run onWindowActivated while the navigation state is subscribed,
      // and that greys the commands again; this second call restores them.
      _p_save_state_factory->availableCatiaCommands(_p_greyed);
    }
  }
  if (_p_closed_agent) _p_closed_agent->AnalyseNotification(nullptr, notification);
}

// ---- The end --------------------------------------------------------------------------

CATBoolean RQ3CAACmdSaveStateCommandMain::endSaveCommand(void*) {
  // Stopped first, so that no tick reports a lost companion while the final phases are running.
  watchCompanion(false);
  CATNotification* last = GetLastNotification();
  if (last && last->IsAKindOf("PITNotifSaveManagerClosed")) {
    // A non-zero result means the user gave up in the Save Manager; with zero the final phases
    // run, and their failure also closes as a cancel.
    if (static_cast<PITNotifSaveManagerClosed*>(last)->getResult()) {
      _close_reason = kCloseByCancel;
      RQ3CAAIHMMessageDialog::showInformation(0, 11102);
    } else if (!_p_save_state_factory || FAILED(_p_save_state_factory->finalSaveProcess())) {
      _close_reason = kCloseByCancel;
    }
  }
  if (_p_closed_agent) _p_closed_agent->InitializeAcquisition();
  if (_p_stop_agent) _p_stop_agent->InitializeAcquisition();
  JNLManager::getInstance()->writeMsg("End of StateCommand.");
  return TRUE;
}

// Skips callbacks that were not added and zeroes the others, so it can run after a partial set-up.
// The window callbacks go through leaveNavigationState.
void RQ3CAACmdSaveStateCommandMain::removeSubscriptions() {
  if (CATCallbackManager* callbacks = applicationCallbacks())
    for (CATCallback& callback : _notification_cbs) {
      if (callback) callbacks->RemoveCallback(callback);
      callback = 0;
    }
  leaveNavigationState(nullptr);
}

// Undoes the set-up in an order that matters: the time-out and the callbacks go first, so nothing
// calls into a half-cleared command, and the worker goes after the progress window has been
// closed.
void RQ3CAACmdSaveStateCommandMain::cleanSaveCommand() {
  watchCompanion(false);
  removeSubscriptions();
  if (_p_greyed) {
    // Goes to RQ3CAACmdFactory directly, as the unlock below does, because _p_save_state_factory
    // is null when the start did not get as far as creating it.
    if (_p_greyed->size() > 0) RQ3CAACmdFactory::availableCatiaCommands(_p_greyed);
    // Lists of windows that are gone.
    for (void* list = _p_greyed->beginObject(); list; list = _p_greyed->nextObject())
      delete static_cast<CATListValCATUnicodeString*>(list);
    _p_greyed->clear();
    delete _p_greyed;
    _p_greyed = nullptr;
  }
  RQ3CAACmdFactory::unlockCATIAScreen();
  if (_p_selection_agent) _p_selection_agent->RequestDelayedDestruction();
  _p_selection_agent = nullptr;
  dropAgent(_p_closed_agent);
  dropAgent(_p_lock_agent);
  dropAgent(_p_navigate_agent);
  dropAgent(_p_highlight_done_agent);
  dropAgent(_p_stop_agent);
  // The states are only forgotten here, not deleted; the agents above are the ones this command
  // asks to destroy.
  _p_state_init = _p_state_navigation = _p_state_locking = nullptr;
  _p_editor = nullptr;
  if (_p_socket) _p_socket->unlockServer(_lock_id);
  // Only a cancel that came from this canceller shows the message here; the other cancel paths
  // have already told the user.
  if (_canceller_name == "CATCommandHeaderStopper") RQ3CAAIHMMessageDialog::showInformation(0, 11102);
  if (_p_progress) {
    _p_progress->closeProgressBar(_close_reason);
    SOCKManagerForProgressBar::removeInstance();
    _p_progress = nullptr;
  }
  if (_p_save_state_factory) {
    _p_save_state_factory->releaseSaveProcessResources();
    delete _p_save_state_factory;
    _p_save_state_factory = nullptr;
  }
  JNLManager::getInstance()->close();
  // Cleared after the worker and the shared windows are released, so a new save cannot be set up
  // while this one still holds them.
  _is_save_alive = 0;
  _highlight_busy = _highlight_pending = 0;
  _command_name = CATString();
  _canceller_name = CATString();
  _window_activated_cb = _window_deactivated_cb = 0;
}
