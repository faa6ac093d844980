// The command bases: plain, one-operation, dialog and state commands, and the
// start and end of every command run.
#include "RQ3CAACmdBaseCommand.h"

#include "CATApplicationFrame.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdBaseCommandCAA.h"
#include "RQ3CAACmdBaseDialogCommand.h"
#include "RQ3CAACmdBaseStateCommand.h"
#include "RQ3CAAConstants.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "TYPBaseUnknown.h"
#include "UTILFile.h"

// ---- RQ3CAACmdBaseCommand -------------------------------------------------------------

CATImplementClass(RQ3CAACmdBaseCommand, Implementation, CATCommand, CATNull);

// Both are static, so the process has one run at a time, whichever command base began it. The
// holder is null for a run begun by init() alone and is the owning object's address for one begun
// by initHeld().
unsigned char RQ3CAACmdBaseCommand::_is_run_alive = 0;
const void* RQ3CAACmdBaseCommand::_p_run_holder = nullptr;

RQ3CAACmdBaseCommand::RQ3CAACmdBaseCommand() : CATCommand(nullptr, "RQ3CAACmdBaseCommand") {}

RQ3CAACmdBaseCommand::RQ3CAACmdBaseCommand(CATCommand* parent, const CATString& name)
    : CATCommand(parent, name) {}

RQ3CAACmdBaseCommand::~RQ3CAACmdBaseCommand() = default;

// The plain base does no work of its own here: whichever way it is called, it only asks to be
// destroyed.
CATStatusChangeRC RQ3CAACmdBaseCommand::Activate(CATCommand*, CATNotification*) {
  RequestDelayedDestruction();
  return CATStatusChangeRCCompleted;
}

CATStatusChangeRC RQ3CAACmdBaseCommand::Desactivate(CATCommand*, CATNotification*) {
  RequestDelayedDestruction();
  return CATStatusChangeRCCompleted;
}

CATStatusChangeRC RQ3CAACmdBaseCommand::Cancel(CATCommand*, CATNotification*) {
  RequestDelayedDestruction();
  return CATStatusChangeRCCompleted;
}

HRESULT RQ3CAACmdBaseCommand::init() {
  // A second run would replace the singletons the running one works with.
  if (_is_run_alive) return E_FAIL;
  // The old instances go before new ones are made, so no state of an earlier run reaches this one.
  PROCManager::destroyInstance();
  ENVManager::destroyInstance();
  PROCManager::createInstance();
  ENVManager::createInstance();
  _is_run_alive = 1;
  _p_run_holder = nullptr;
  return 0;
}

// The holder is recorded only when init() succeeds. A refused call thus leaves the holder of the
// run already alive as it was.
HRESULT RQ3CAACmdBaseCommand::initHeld(const void* holder) {
  const HRESULT rc = init();
  if (SUCCEEDED(rc)) _p_run_holder = holder;
  return rc;
}

// The result is 0 both when the run ended and when nothing was done, so a caller that must know
// asks isRunAlive().
HRESULT RQ3CAACmdBaseCommand::release(unsigned char keep) {
  // A held run: its holder still works with the run's singletons.
  if (!_is_run_alive || _p_run_holder) return 0;
  return endRun(keep);
}

// Ends a held run only for the object that began it. If dialog A holds the run, a call with B
// returns 0 and A's run goes on; a null holder never matches, so a run begun by plain init()
// cannot be ended here.
HRESULT RQ3CAACmdBaseCommand::releaseHeld(const void* holder, unsigned char keep) {
  if (!_is_run_alive || !holder || _p_run_holder != holder) return 0;
  return endRun(keep);
}

// The files are handled first, because the decisions and the directory come from the two managers
// destroyed further down. A nonzero keep skips the deletions but still ends the run.
HRESULT RQ3CAACmdBaseCommand::endRun(unsigned char keep) {
  if (!keep) {
    ENVManager* environment = ENVManager::getInstance();
    PROCManager* process = PROCManager::getInstance();
    if (!environment->isDebugModeEnable() && !process->isProcessCatiaOptions()) {
      const CATUnicodeString temp = environment->getTempDirectory();
      // Without a temporary directory the names would be those of the current directory's files.
      if (!temp.IsNull()) {
        // For these two catalog commands the options file stays, while the products file below is
        // deleted all the same.
        if (!process->isCommandLoadAllDocumentsInCatalog() && !process->isCommandRefreshDocumentInCatalog())
          UTILFile::deleteFile(temp + _CteCATIA_OPTIONS_TXT);
        UTILFile::deleteFile(temp + _CteOPEN_CAT_PRODUCTS);
      }
    }
  }
  SOCKManagerForProgressBar::removeInstance();
  PROCManager::destroyInstance();
  ENVManager::destroyInstance();
  TYPBaseUnknown::printExistingInstancesInfo();
  // Cleared only after the teardown, so an init() reached from within it is still refused.
  _is_run_alive = 0;
  _p_run_holder = nullptr;
  return 0;
}

// The port comes from ENVManager, which endRun() destroys, so unlock before releasing the run.
// Port -1 or no companion instance counts as success, with nothing sent.
HRESULT RQ3CAACmdBaseCommand::unlockCompanion(long lockId) {
  const int port = ENVManager::getInstance()->getSocketPort();
  if (port == -1) return 0;
  SOCKManager* companion = SOCKManager::getInstance(port);
  return companion ? companion->unlockServer(lockId) : 0;
}

unsigned char RQ3CAACmdBaseCommand::isRunAlive() { return _is_run_alive; }

const void* RQ3CAACmdBaseCommand::runHolder() { return _is_run_alive ? _p_run_holder : nullptr; }

// ---- RQ3CAACmdBaseCommandCAA ----------------------------------------------------------

CATImplementClass(RQ3CAACmdBaseCommandCAA, Implementation, RQ3CAACmdBaseCommand, CATNull);

RQ3CAACmdBaseCommandCAA::RQ3CAACmdBaseCommandCAA()
    : RQ3CAACmdBaseCommand(nullptr, "RQ3CAACmdBaseCommandCAA") {}

RQ3CAACmdBaseCommandCAA::RQ3CAACmdBaseCommandCAA(CATCommand* parent, const CATString& name)
    : RQ3CAACmdBaseCommand(parent, name) {}

// Nothing is taken from the source: the copy gets no parent and the plain base's default name.
RQ3CAACmdBaseCommandCAA::RQ3CAACmdBaseCommandCAA(const RQ3CAACmdBaseCommandCAA&) : RQ3CAACmdBaseCommand() {}

RQ3CAACmdBaseCommandCAA& RQ3CAACmdBaseCommandCAA::operator=(const RQ3CAACmdBaseCommandCAA&) { return *this; }

RQ3CAACmdBaseCommandCAA::~RQ3CAACmdBaseCommandCAA() = default;

// The run begins and ends within this one call, so execute() must finish its work before it
// returns. Its result is dropped. When init() refuses because another run is alive, neither
// execute() nor release() is called, and that run is untouched.
CATStatusChangeRC RQ3CAACmdBaseCommandCAA::Activate(CATCommand*, CATNotification*) {
  if (SUCCEEDED(init())) {
    execute();
    release(0);
  }
  RequestDelayedDestruction();
  return CATStatusChangeRCCompleted;
}

HRESULT RQ3CAACmdBaseCommandCAA::execute() { return 0; }

// ---- RQ3CAACmdBaseDialogCommand -------------------------------------------------------

CATImplementClass(RQ3CAACmdBaseDialogCommand, Implementation, CATDlgDialog, CATNull);

namespace {

// Null when there is no application frame; the dialog is then made without a parent.
CATDialog* mainWindow() {
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  return frame ? frame->GetMainWindow() : nullptr;
}

}  // namespace

RQ3CAACmdBaseDialogCommand::RQ3CAACmdBaseDialogCommand()
    : CATDlgDialog(mainWindow(), "RQ3CAACmdBaseDialogCommand", 0), _not_built(1), _owns_run(0) {}

RQ3CAACmdBaseDialogCommand::RQ3CAACmdBaseDialogCommand(const CATString& name, CATDlgStyle style)
    : CATDlgDialog(mainWindow(), name, style), _not_built(1), _owns_run(0) {}

RQ3CAACmdBaseDialogCommand::~RQ3CAACmdBaseDialogCommand() {
  _not_built = 0;
  // A held run lasts as long as the dialog object, not just while its window is visible.
  if (_owns_run) RQ3CAACmdBaseCommand::releaseHeld(this, 0);
}

CATStatusChangeRC RQ3CAACmdBaseDialogCommand::Activate(CATCommand*, CATNotification*) {
  // On a second activation initHeld() would fail against the dialog's own run, and the branch
  // below would then ask for its destruction.
  if (_owns_run) return CATStatusChangeRCCompleted;
  if (SUCCEEDED(RQ3CAACmdBaseCommand::initHeld(this))) {
    _owns_run = 1;
    execute();
  } else {
    RequestDelayedDestruction();
  }
  return CATStatusChangeRCCompleted;
}

// Only hides the window: the run stays held, so other commands' init() still fails.
CATStatusChangeRC RQ3CAACmdBaseDialogCommand::Desactivate(CATCommand*, CATNotification*) {
  SetVisibility(CATDlgHide);
  return CATStatusChangeRCCompleted;
}

// The run is not released here but in the destructor, once the delayed destruction takes place.
CATStatusChangeRC RQ3CAACmdBaseDialogCommand::Cancel(CATCommand*, CATNotification*) {
  SetVisibility(CATDlgHide);
  RequestDelayedDestruction();
  return CATStatusChangeRCCompleted;
}

HRESULT RQ3CAACmdBaseDialogCommand::execute() {
  build();
  SetVisibility(CATDlgShow);
  return 0;
}

void RQ3CAACmdBaseDialogCommand::build() { _not_built = 0; }

// ---- RQ3CAACmdBaseStateCommand --------------------------------------------------------

CATImplementClass(RQ3CAACmdBaseStateCommand, Implementation, CATStateCommand, CATNull);

// The run is taken during construction, before any activation. A constructor cannot return a
// failure, so a refused command asks for its own destruction, and with _owns_run at 0 its
// destructor leaves the other run alone.
RQ3CAACmdBaseStateCommand::RQ3CAACmdBaseStateCommand()
    : CATStateCommand("RQ3CAACmdBaseStateCommand", 0, CATCommandModeExclusive),
      _owns_run(SUCCEEDED(RQ3CAACmdBaseCommand::initHeld(this)) ? 1 : 0) {
  if (!_owns_run) RequestDelayedDestruction();
}

RQ3CAACmdBaseStateCommand::RQ3CAACmdBaseStateCommand(const CATString& name, CATDlgEngBehavior behaviour,
                                                     CATCommandMode mode)
    : CATStateCommand(name, behaviour, mode),
      _owns_run(SUCCEEDED(RQ3CAACmdBaseCommand::initHeld(this)) ? 1 : 0) {
  if (!_owns_run) RequestDelayedDestruction();
}

// The run is held under the original's address, so the copy starts without one and its destruction
// does not end the original's.
RQ3CAACmdBaseStateCommand::RQ3CAACmdBaseStateCommand(const RQ3CAACmdBaseStateCommand& other)
    : CATStateCommand(other.GetName(), other.GetBehavior(), other.GetMode()), _owns_run(0) {}

RQ3CAACmdBaseStateCommand::~RQ3CAACmdBaseStateCommand() {
  if (_owns_run) RQ3CAACmdBaseCommand::releaseHeld(this, 0);
  RequestDelayedDestruction();
}

// Begins no run, since the constructor has already taken it.
CATStatusChangeRC RQ3CAACmdBaseStateCommand::Activate(CATCommand* fromClient, CATNotification* notification) {
  return CATCommand::Activate(fromClient, notification);
}

CATStatusChangeRC RQ3CAACmdBaseStateCommand::Cancel(CATCommand*, CATNotification*) {
  RequestDelayedDestruction();
  return CATStatusChangeRCCompleted;
}

void RQ3CAACmdBaseStateCommand::BuildGraph() {}
