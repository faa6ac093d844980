/*
 * Turns the texts that the companion writes into a hidden editor into actions in the host. The
 * first selection change while the editor is shown hides it and records its window handle; later
 * ones hand the text to readMessage, which chooses by prefix between starting a command, gathering
 * page JSON and dispatching a control message. Page JSON arrives in chunks and is kept in one
 * buffer per target until a chunk ends with "<EOF>", when the whole goes to the panels dialog or
 * the QVManager. The pending target ties chunks without a prefix to the message they continue.
 */
#include "PITEditor.h"

#include "CATApplication.h"
#include "CATCallbackManager.h"
#include "CATCommandHeader.h"
#include "IWDialog.h"
#include "IWSettings.h"
#include "JNLManager.h"
#include "PITManager.h"
#include "PITNotifDCHInSaveManagerDone.h"
#include "PITNotifLockCatia.h"
#include "PITNotifNavigateInCatia.h"
#include "PITNotifSaveManagerClosed.h"
#include "QVDebugLogFile.h"
#include "QVManager.h"
#include "RQ3CAACmdDCHInCatiaFactory.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAUtilsOSWindows.h"
#include "UTILString.h"
#include "WinError.h"

CATImplementClass(PITEditor, Implementation, CATDlgEditor, CATNull);

namespace {

const char kCommandStart[] = "Mav2";
const char kMessage[] = "Msg2";
const char kPageChunk[] = "@QV2:to=";  // after "Msg2"
const char kTargetEnd[] = "::";
const char kLastChunk[] = "<EOF>";

const char kHosted[] = "QVHosted";
const char kHostedToolbar[] = "QVHostedToolbar";
const char kPanels[] = "QVPanels";

// The text before the first blank, and the rest after it (empty without blank).
void splitAtBlank(const CATUnicodeString& text, CATUnicodeString& first, CATUnicodeString& rest) {
  const int blank = text.SearchSubString(" ");
  if (blank < 0) {
    first = text;
    rest = CATUnicodeString();
    return;
  }
  first = text.SubString(0, blank);
  // Only the first blank divides: "Mav2Save a b" has it at 8, so the rest starts at 9 with 12 - 8
  // - 1 = 3 characters, "a b".
  rest = text.SubString(blank + 1, text.GetLengthInChar() - blank - 1);
}

// The length is tested first, so SubString is not asked for characters beyond the end of a short
// text.
bool startsWith(const CATUnicodeString& text, const char* prefix, int at = 0) {
  const CATUnicodeString p(prefix);
  return text.GetLengthInChar() >= at + p.GetLengthInChar() && text.SubString(at, p.GetLengthInChar()) == p;
}

// A command start the channel does not act on leaves one journal line: the
// companion is not told, so this is where an administrator finds why nothing ran.
// The argument stays out of it: it is the companion's and may be anything.
void ignoreCommand(const CATUnicodeString& id, const char* why) {
  JNLManager::getInstance()->writeMsgSyslogAnyTime("Inbound command %s ignored: %s", id.CastToCharPtr(), why);
}

void logMessage(const CATUnicodeString& text) {
  QVDebugLogFile::getInstance()->writeMsg("PIT msg=[%s]", text.CastToCharPtr());
}

// A notification of the inbound channel, dispatched at once to the subscribers
// of the host's application object, the application as sender.
HRESULT dispatchToApplication(CATNotification* notification) {
  CATApplication* application = CATApplication::MainApplication();
  HRESULT rc = E_FAIL;
  if (application) {
    application->GetDefaultCallbackManager()->DispatchCallbacks(notification, application);
    rc = S_OK;
  }
  // The reference is given back with or without an application, so callers pass a newly made
  // notification and must not touch it afterwards.
  notification->Release();
  return rc;
}

}  // namespace

// Holds one count of the PITManager singleton, which the destructor gives back. The callback is
// registered last, when the text is empty and the manager is set.
PITEditor::PITEditor(CATDialog* toolbar) : CATDlgEditor(toolbar, "NEWPITEdit", 0), _p_manager(nullptr) {
  SetText("");
  _p_manager = PITManager::createInstance();
  AddAnalyseNotificationCB(this, GetEditSelectionChangeNotification(),
                           (CATCommandMethod)&PITEditor::textCallback, nullptr);
}

PITEditor::~PITEditor() {
  if (_p_manager) PITManager::destroyInstance();
  _p_manager = nullptr;
}

// The visibility serves as the state: shown means the handle is not recorded yet, hidden means
// that the text is a message. Without a window handle nothing changes, so a later notification can
// still do the recording. The text present at the recording is not read.
void PITEditor::textCallback(CATCommand*, CATNotification*, CATCommandClientData) {
  HWND window = GetWindowHandle();
  if (!window) return;
  if (GetVisibility() == CATDlgShow) {
    // The recording: from now on the companion can find the field.
    SetVisibility(CATDlgHide);
    if (_p_manager) {
      _p_manager->setWindowHandle(window);
      _p_manager->writeHandle();
    }
    return;
  }
  readMessage(GetText());
}

// The prefixes are tested before the pending target, so a command or control message may come
// between two chunks without ending the message being gathered. A text without a prefix counts as
// a chunk while a target is pending and is ignored otherwise.
void PITEditor::readMessage(const CATUnicodeString& text) {
  if (text.IsNull()) return;
  if (startsWith(text, kCommandStart)) {
    CATUnicodeString id, argument;
    splitAtBlank(text, id, argument);
    CATCommandHeader* header = nullptr;
    // The whole first word is the identifier, prefix included: "Mav2Save x" looks for the header
    // "Mav2Save".
    if (FAILED(CATAfrGetCommandHeader(CATString(id.CastToCharPtr()), header)) || !header) {
      ignoreCommand(id, "no command header has that identifier");
      return;
    }
    if (header->IsAvailable() != 1) {
      ignoreCommand(id, "its command header is not available");
      return;
    }
    // The text lives while the start runs: a command that needs it copies it when it is made.
    CATString text8(argument.CastToCharPtr());
    void* own = header->GetArgument();
    header->SetArgument(&text8);
    header->StartCommand();
    // The header's own argument again: the message's text is gone after this.
    header->SetArgument(own);
    return;
  }
  if (!startsWith(text, kMessage)) {
    if (_pending_target.IsNull()) return;
    logMessage(text);
    assembleChunk(_pending_target, text);
    return;
  }
  const int afterPrefix = CATUnicodeString(kMessage).GetLengthInChar();
  if (startsWith(text, kPageChunk, afterPrefix)) {
    logMessage(text);
    // In "Msg2@QV2:to=QVPanels::{}<EOF>" the target starts at 4 + 8 = 12, "::" is found at 20 and
    // the chunk starts at 22. The search begins at the target and takes the first "::", so later
    // ones in the JSON do no harm.
    const int from = afterPrefix + CATUnicodeString(kPageChunk).GetLengthInChar();
    const int end = text.SearchSubString(kTargetEnd, from);
    if (end <= from) return;  // no "::", or no target before it
    const CATUnicodeString target = text.SubString(from, end - from);
    const int chunkStart = end + CATUnicodeString(kTargetEnd).GetLengthInChar();
    assembleChunk(target, text.SubString(chunkStart, text.GetLengthInChar() - chunkStart));
    return;
  }
  CATUnicodeString name, argument;
  splitAtBlank(text, name, argument);
  // The name keeps its "Msg2", and the result is not used: the companion gets no answer on this
  // way.
  dispatchControl(CATString(name.CastToCharPtr()), CATString(argument.CastToCharPtr()));
}

// 4,194,304 characters for each target's buffer, counted without the "<EOF>" mark.
const int PITEditor::_CtePAGE_BUFFER_LIMIT = 4 * 1024 * 1024;

// Returns null for a target that has no buffer. Its chunks are then discarded, but it can still
// become the pending target, so that its continuations are recognised and swallowed too.
PITEditor::PageBuffer* PITEditor::bufferOf(const CATUnicodeString& target) {
  if (target == kHosted) return &_hosted_buffer;
  if (target == kHostedToolbar) return &_toolbar_buffer;
  if (target == kPanels) return &_panels_buffer;
  return nullptr;
}

CATUnicodeString PITEditor::gathered(const CATUnicodeString& target) {
  const PageBuffer* buffer = bufferOf(target);
  return buffer ? buffer->json : CATUnicodeString();
}

// Logs the length before emptying the buffer. The dropping flag is left to the caller, as one
// caller goes on discarding and the other is finished with the message.
void PITEditor::drop(const CATUnicodeString& target, PageBuffer& buffer, const char* why) {
  QVDebugLogFile::getInstance()->writeMsg("PIT message for [%s] dropped after %d characters: %s",
                                          target.CastToCharPtr(), buffer.json.GetLengthInChar(), why);
  buffer.json = CATUnicodeString();
}

// Adds one chunk to its target's buffer and, on the last one, delivers the message and clears the
// state. After a last chunk no target is pending, whether or not the message was delivered, so a
// text without a prefix means nothing until a new message begins.
void PITEditor::assembleChunk(const CATUnicodeString& target, const CATUnicodeString& chunk) {
  const CATUnicodeString end(kLastChunk);
  const int length = chunk.GetLengthInChar();
  // The length test keeps the start position from going below 0. A chunk that is just "<EOF>" ends
  // the message and adds nothing.
  const bool last = length >= end.GetLengthInChar() &&
                    chunk.SubString(length - end.GetLengthInChar(), end.GetLengthInChar()) == end;
  const CATUnicodeString json = last ? chunk.SubString(0, length - end.GetLengthInChar()) : chunk;
  PageBuffer* buffer = bufferOf(target);
  if (buffer && !buffer->dropping) {
    // Subtracting from the limit avoids a sum that could overflow. With 4,194,300 characters
    // gathered, a chunk of 4 still fits exactly, while one of 5 compares against 4,194,299 and
    // drops the message.
    if (buffer->json.GetLengthInChar() > _CtePAGE_BUFFER_LIMIT - json.GetLengthInChar()) {
      drop(target, *buffer, "the message is longer than a page buffer holds");
      // The flag stays set until the last chunk, so the remaining chunks are not taken for the
      // start of a new message.
      buffer->dropping = true;
    } else {
      buffer->json.Append(json);
    }
  }
  if (!last) {
    // The first unfinished target stays pending. Chunks with a prefix for another target go to
    // that target's buffer and do not change where texts without a prefix go.
    if (_pending_target.IsNull()) _pending_target = target;
    return;
  }
  if (buffer) {
    if (!buffer->dropping) {
      // The panels live in the IWDialog, the other two targets in the QVManager, which needs the
      // target's name to tell them apart. If the receiver does not exist, the message is lost,
      // since the buffer is emptied below in either case.
      if (buffer == &_panels_buffer) {
        if (IWDialog* dialog = IWDialog::getInstance()) dialog->sendJsonMessage(buffer->json);
      } else if (QVManager* manager = QVManager::getInstance()) {
        manager->sendJsonMessage(target, buffer->json);
      }
    }
    buffer->json = CATUnicodeString();
    buffer->dropping = false;
  }
  // The message still pending for another target can no longer be continued:
  // left in its buffer, it would be glued before that target's next message.
  if (!_pending_target.IsNull() && _pending_target != target) {
    if (PageBuffer* pending = bufferOf(_pending_target)) {
      // An oversized message has already been logged and emptied, so an empty buffer is not
      // reported a second time; its flag still has to be cleared.
      if (!pending->json.IsNull())
        drop(_pending_target, *pending, "the last chunk of another target came first");
      pending->dropping = false;
    }
  }
  _pending_target = CATUnicodeString();
}

// Compares whole names, so "Msg2DCH" does not catch "Msg2DCHInCATIA". A name that matches nothing
// ends in S_OK, as do most messages whose receiver does not exist.
HRESULT PITEditor::dispatchControl(const CATString& name, const CATString& argument) {
  if (name.IsNull()) return E_FAIL;
  if (name == "Msg2CATIAToFront") {
    HWND application = nullptr;
    if (FAILED(RQ3CAAUtilsOSWindows::getApplicationHandle(application)) || !application) return E_FAIL;
    return RQ3CAAUtilsOSWindows::toFront(application);
  }
  if (name == "Msg2SaveManagerClosed") {
    auto* closed = new PITNotifSaveManagerClosed;
    if (argument == "1") closed->setResult(1);  // cancelled
    return dispatchToApplication(closed);
  }
  if (name == "Msg2DCH") {
    // Exactly "1" asks for navigation; another argument, or none, sends the lock notification.
    if (argument == "1") return dispatchToApplication(new PITNotifNavigateInCatia);
    return dispatchToApplication(new PITNotifLockCatia);
  }
  if (name == "Msg2DCHInSaveManagerDone") return dispatchToApplication(new PITNotifDCHInSaveManagerDone);
  if (name == "Msg2DCHInCATIA") {
    RQ3CAACmdDCHInCatiaFactory::DCHInCatia();
    return S_OK;
  }
  if (name == "Msg2DebugOptions") {
    if (argument.IsNull()) return S_OK;
    RQ3CAADebugOptions::setDebugSettingsValue(argument);
    // The value is read back after the settings are stored, so the manager and the dialog both
    // follow what the options now hold.
    const unsigned char menus = RQ3CAADebugOptions::getDebugQVHostedCtxMenuValue();
    if (QVManager* manager = QVManager::getInstance()) manager->setAreDefaultContextMenusEnabled(menus);
    if (IWDialog* dialog = IWDialog::getInstance()) dialog->setAreDefaultContextMenusEnabled(menus != 0);
    return S_OK;
  }
  if (name == "Msg2CloseShowInformation") {
    if (IWSettings* settings = IWSettings::getInstance()) settings->closeShowInformation();
    return S_OK;
  }
  const CATUnicodeString text(argument.CastToCharPtr());
  if (name == "Msg2AddNewQVhTab") {
    CATListValCATUnicodeString parts;
    // The list counts from 1: "tab7 1" gives parts[1] "tab7" and parts[2] "1". The size is tested
    // before the second part is read, and a flag other than "1" or "0" is refused before the
    // manager is asked for.
    if (UTILString::split(text, " ", parts) < 0 || parts.Size() < 2 || parts[1].IsNull() ||
        (parts[2] != "1" && parts[2] != "0"))
      return E_INVALIDARG;
    QVManager* manager = QVManager::getInstance();
    return manager ? manager->createTab(parts[1], parts[2] == "1" ? 1 : 0) : S_OK;
  }
  if (name == "Msg2ActivateQVhTab") {
    QVManager* manager = QVManager::getInstance();
    return manager ? manager->activateTab(text) : S_OK;
  }
  if (name == "Msg2CloseQVhTab") {
    CATListValCATUnicodeString parts;
    if (UTILString::split(text, " ", parts) < 0 || parts.Size() < 1 || parts[1].IsNull()) return E_INVALIDARG;
    // The second word is optional: "tab7 tab3" passes "tab3" along, while "tab7" alone passes an
    // empty text.
    const CATUnicodeString next = parts.Size() >= 2 ? parts[2] : CATUnicodeString();
    QVManager* manager = QVManager::getInstance();
    return manager ? manager->closeTab(parts[1], next) : S_OK;
  }
  if (name == "Msg2ShowQvToolbarDevTools") {
    QVManager* manager = QVManager::getInstance();
    // Here a missing manager is a failure, unlike in the tab messages above.
    return manager ? manager->openToolbarDevToolsWindow() : E_FAIL;
  }
  return S_OK;
}
