/*
 * Turns numbered catalogue entries into finished text and delivers it as a blocking box, a process
 * log entry, a status-bar message or lines in a file. A single message goes from catalogue lookup
 * through placeholder filling to the silent-mode check, and from there to the log or a box. Lists
 * take a longer way: lines gather in vectors held by one static map, created by the first append,
 * and showing or writing a list empties it. A question list may be shortened before it is shown.
 * The map and its vectors live until clean, after which an append starts afresh.
 */
#include "RQ3CAAIHMMessageDialog.h"

#include <cstdio>
#include <string>
#include <vector>

#include "APIApplicationFrame.h"
#include "CATApplication.h"
#include "CATApplicationFrame.h"
#include "CATDlgNotify.h"
#include "CATMsgCatalog.h"
#include "EMHManager.h"
#include "PROCManager.h"
#include "RQ3CAAUtilsOSWindows.h"
#include "TYPMapIntPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILLog.h"
#include "UTILPlaceholders.h"
#include "WinCRT.h"
#include "WinUser.h"

namespace {

// Box types.
enum { kInformation = 0, kWarning = 1, kError = 2, kQuestion = 3, kQuestionYesNoCancel = 4, kOKCancel = 5 };

// Doubles as the marker for a missing key: the getMessage overloads compare the looked-up text
// with it and leave the placeholders alone when the two are equal.
const char* const kDefaultMessage = "default message";
const char* const kListMapName = "MAP_LISTE_MESSAGE";
// The type name the lists are stored under.
const char* const kListTypeName = "TYPVectorCATUnicodeString";
const int kErrorCode = 11001;
// This list takes its title from entry 11315, which titleKey does not return for any command, so
// its title does not depend on the running command.
const int kListWithOwnTitle = 11114;
const int kTitleOfListWithOwnTitle = 11315;
const int kCutListLine = 11118;
const int kDefaultTitle = 11312;
// Lines of a cut list shown before the pointer to the process log.
const int kLinesShownOfCutList = 13;
// Together with the one pointer line added after them these make 12 lines, which is below the
// limit of 15, so showing the shortened list later does not cut it a second time.
const int kLinesKeptOfCutQuestion = 11;

// Heads the log entry that replaces or accompanies a box. The default branch serves the three
// question types alike; a silent caller still gets -2, not Yes, and has to act on that itself.
const char* heading(int type) {
  switch (type) {
    case kInformation:
      return "Info:";
    case kWarning:
      return "Warning:";
    case kError:
      return "Error:";
    default:
      return "Question (YES by default):";
  }
}

// Style for the host's own notify window. OK/Cancel has no case of its own and comes from the
// default branch, so a new box type needs a case here, in messageBoxFlags and, unless it is a
// question, in heading.
uint32_t notifyStyle(int type) {
  switch (type) {
    case kInformation:
      return CATDlgNfyInformation;
    case kWarning:
      return CATDlgNfyWarning;
    case kError:
      return CATDlgNfyError;
    case kQuestion:
      return CATDlgNfyQuestion | CATDlgNfyYesNo;
    case kQuestionYesNoCancel:
      return CATDlgNfyQuestion | CATDlgNfyYesNoCancel;
    default:
      return CATDlgNfyQuestion | CATDlgNfyOKCancel;
  }
}

// The same choice of icon and buttons as notifyStyle, in Windows flags for the batch-mode box.
// Keep the two switches in step, or a message would offer different buttons depending on the mode.
unsigned messageBoxFlags(int type) {
  switch (type) {
    case kInformation:
      return MB_ICONINFORMATION;
    case kWarning:
      return MB_ICONWARNING;
    case kError:
      return MB_ICONERROR;
    case kQuestion:
      return MB_ICONQUESTION | MB_YESNO;
    case kQuestionYesNoCancel:
      return MB_ICONQUESTION | MB_YESNOCANCEL;
    default:
      return MB_ICONQUESTION | MB_OKCANCEL;
  }
}

std::string decimal(int value) { return std::to_string(value); }

void fillPlaceholders(CATUnicodeString& text, const std::vector<CATUnicodeString>& arguments) {
  text = UTILPlaceholders::fill(text, arguments);
}

// Reads exactly count pointers, so count must not exceed the number of arguments really passed,
// and each must be a const char*. A null argument becomes an empty text instead of being skipped,
// which keeps the later placeholders on their numbers. The caller's va_list is used up afterwards
// and may only be ended.
std::vector<CATUnicodeString> collect(int count, va_list arguments) {
  std::vector<CATUnicodeString> out;
  for (int i = 0; i < count; ++i) {
    const char* argument = va_arg(arguments, const char*);
    out.push_back(CATUnicodeString(argument ? argument : ""));
  }
  return out;
}

// The catalogue gets no parameters (nullptr, 0), because placeholders are filled separately by
// fillPlaceholders. The key must not be null, since a std::string is built from it.
CATUnicodeString catalogText(const CATString& catalog, const std::string& key, const char* defaultText) {
  return CATMsgCatalog::BuildMessage(catalog, CATString(key), nullptr, 0, CATUnicodeString(defaultText));
}

// The catalogue text of a box or list line, its placeholders always filled.
CATUnicodeString filledText(const CATString& catalog, const char* key, int count, va_list arguments) {
  CATUnicodeString text = catalogText(catalog, key, kDefaultMessage);
  fillPlaceholders(text, collect(count, arguments));
  return text;
}

// A fixed table, not a formula: commands may share a title, as 51 and 64 both give 11309, and a
// command without a case gets 11312.
int titleKey(int command) {
  switch (command) {
    case 5:
      return 11301;
    case 6:
      return 11302;
    case 7:
      return 11303;
    case 9:
      return 11307;
    case 63:
      return 11308;
    case 51:
    case 64:
      return 11309;
    case 36:
      return 11310;
    case 12:
      return 11311;
    case 33:
      return 11313;
    case 32:
      return 11314;
    case 34:
      return 11316;
    case 60:
      return 11317;
    case 41:
      return 11318;
    case 19:
    case 54:
      return 11319;
    case 44:
    case 55:
      return 11320;
    case 1:
    case 79:
      return 11321;
    case 2:
    case 80:
      return 11322;
    case 3:
      return 11323;
    case 4:
      return 11324;
    case 10:
      return 11325;
    case 8:
      return 11326;
    case 13:
      return 11327;
    case 14:
      return 11328;
    case 37:
      return 11329;
    case 16:
      return 11330;
    case 58:
    case 82:
      return 11331;
    case 56:
      return 11332;
    case 57:
    case 81:
      return 11333;
    case 38:
      return 11334;
    case 50:
      return 11335;
    case 40:
      return 11336;
    case 49:
    case 90:
      return 11337;
    case 74:
      return 11342;
    case 85:
      return 11343;
    case 86:
      return 11344;
    case 94:
      return 11345;
    case 107:
      return 11346;
    case 45:
      return 11347;
    case 106:
      return 11348;
    case 61:
      return 11349;
    case 115:
      return 11350;
    default:
      return kDefaultTitle;
  }
}

// The process log's pointer line of a cut list.
CATUnicodeString cutListLine() {
  // The log file name is kept in a local because getMessage receives only a pointer into it; the
  // text must stay alive until the placeholder has been filled.
  CATUnicodeString logFile = UTILLog::getLogFileName();
  return RQ3CAAIHMMessageDialog::getMessage(kCutListLine, 1, logFile.CastToCharPtr());
}

}  // namespace

// These text constants are built during static initialisation, so a static object in another
// source file must not show messages from its constructor: they might not exist yet.
const CATUnicodeString RQ3CAAIHMMessageDialog::_CteCLASS_NAME("RQ3CAAIHMMessageDialog::");
const CATString RQ3CAAIHMMessageDialog::_message_file("RQ3CAAIHMMessageDialog");
const CATString RQ3CAAIHMMessageDialog::_no_localization_file("RQ3CAAIHMNoLocalization");
const CATString RQ3CAAIHMMessageDialog::_status_message_file("RQ3CAAIHMMessageStatus");
const uint16_t RQ3CAAIHMMessageDialog::_CteDYNAMIC_MSG_MAX_LINE = 15;
// Null means that no line has been appended since the start or since the last clean. The lookups
// accept that state and treat it as a missing list.
TYPMapIntPVoid* RQ3CAAIHMMessageDialog::_p_liste_message = nullptr;

// ---------------------------------------------------------------- texts

CATUnicodeString RQ3CAAIHMMessageDialog::getMessage(const char* key, int count, va_list arguments) {
  CATUnicodeString text = catalogText(_message_file, key, kDefaultMessage);
  if (text != kDefaultMessage) fillPlaceholders(text, collect(count, arguments));
  return text;
}

CATUnicodeString RQ3CAAIHMMessageDialog::getMessage(int id, int count, ...) {
  va_list arguments;
  va_start(arguments, count);
  // The temporary string behind c_str() lives until the end of this full statement, which covers
  // the whole nested call.
  CATUnicodeString text = getMessage(decimal(id).c_str(), count, arguments);
  va_end(arguments);
  return text;
}

CATUnicodeString RQ3CAAIHMMessageDialog::getMessage(int id, CATUnicodeString* arguments, int count) {
  CATUnicodeString text = catalogText(_message_file, decimal(id), kDefaultMessage);
  // A null array leaves the placeholders as they are, and a negative count is taken as 0 so that
  // the range never runs backwards.
  if (text != kDefaultMessage && arguments)
    fillPlaceholders(text, std::vector<CATUnicodeString>(arguments, arguments + (count > 0 ? count : 0)));
  return text;
}

HRESULT RQ3CAAIHMMessageDialog::getTitle(CATUnicodeString& title, int command) {
  // Zero stands for the running command. If that is 0 as well, titleKey falls through to the
  // default title.
  if (command == 0) command = PROCManager::getInstance()->get_command();
  title = catalogText(_message_file, decimal(titleKey(command)), "");
  return S_OK;
}

HRESULT RQ3CAAIHMMessageDialog::getCurrentLocalization(CATUnicodeString& language) {
  language = catalogText(_no_localization_file, "11401", "en");
  return S_OK;
}

// The key is used as catalogue text directly, not as a number. A missing application or frame is
// reported through EMHManager, with the name of the null pointer as argument, and the answer is
// still S_OK, so a caller cannot tell from it whether the message appeared.
HRESULT RQ3CAAIHMMessageDialog::updateCATIAStatusBarMessage(CATUnicodeString key) {
  const CATUnicodeString context = _CteCLASS_NAME + "updateCATIAStatusBarMessage";
  if (!CATApplication::MainApplication()) {
    EMHManager::getInstance()->writeMsg(context, kErrorCode, CATUnicodeString("p_application"));
    return S_OK;
  }
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  if (!frame) {
    EMHManager::getInstance()->writeMsg(context, kErrorCode, CATUnicodeString("p_frame"));
    return S_OK;
  }
  frame->SetMessage(
      catalogText(_status_message_file, key.CastToCharPtr(), "CATIA status bar message code not found"), 0);
  return S_OK;
}

bool RQ3CAAIHMMessageDialog::isSilentMode() {
  // The state is asked anew for each message, so a change of mode takes effect with the next one.
  PROCManager* state = PROCManager::getInstance();
  return state->isSilentImportProcess() || state->isCommandBRR();
}

// ---------------------------------------------------------------- boxes

int RQ3CAAIHMMessageDialog::showMessage(int type, int count, const char* key, va_list arguments) {
  // The text is completed before the mode is checked, so the log receives the same wording as the
  // box would show.
  CATUnicodeString text = filledText(_message_file, key, count, arguments);
  CATUnicodeString title;
  getTitle(title, 0);
  if (isSilentMode()) {
    UTILLog::writeInLogFile(text, CATUnicodeString(heading(type)));
    return -2;
  }
  return showMessageBox(type, text, title);
}

// va_start has to stand in the variadic function itself, so each operation needs its own body,
// which this macro supplies. For example, showError(1, 11001, "x") calls showMessage with kError,
// 1, the key "11001" and the argument list.
#define RQ3_IHM_SHOW(Operation, Type)                                      \
  int RQ3CAAIHMMessageDialog::Operation(int count, int id, ...) {          \
    va_list arguments;                                                     \
    va_start(arguments, id);                                               \
    int answer = showMessage(Type, count, decimal(id).c_str(), arguments); \
    va_end(arguments);                                                     \
    return answer;                                                         \
  }

RQ3_IHM_SHOW(showInformation, kInformation)
RQ3_IHM_SHOW(showWarning, kWarning)
RQ3_IHM_SHOW(showError, kError)
RQ3_IHM_SHOW(showQuestion, kQuestion)
RQ3_IHM_SHOW(showQuestionYesNoCancel, kQuestionYesNoCancel)
RQ3_IHM_SHOW(showOKCancel, kOKCancel)

#undef RQ3_IHM_SHOW

int RQ3CAAIHMMessageDialog::showMessageBox(int type, const CATUnicodeString& message,
                                           const CATUnicodeString& title) {
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  // Here and below, 0 means that no window was found to own the box, so the user was not asked;
  // callers must not take it for a button.
  if (!frame) return 0;
  if (!APIApplicationFrame::isInBatchMode()) {
    CATDlgWindow* mainWindow = frame->GetMainWindow();
    if (!mainWindow) return 0;
    return showMessageBoxCAA(mainWindow, notifyStyle(type), message, title);
  }
  // Without a visible application the host's notify window would not show:
  // a system-modal Windows box on the application document window instead.
  CATDlgDocument* document = frame->GetApplicationDocument();
  HWND handle = document ? document->GetWindowHandle() : nullptr;
  if (!handle) return 0;
  return RQ3CAAUtilsOSWindows::showMessageBox(handle, message, title, messageBoxFlags(type) | MB_SYSTEMMODAL);
}

int RQ3CAAIHMMessageDialog::showMessageBoxCAA(CATDialog* parent, uint32_t style,
                                              const CATUnicodeString& message,
                                              const CATUnicodeString& title) {
  // The call blocks until the user answers. The answer is taken before Release, after which the
  // box must not be touched. The range test on the return value relies on the OK to No constants
  // being consecutive.
  CATDlgNotify* box = new CATDlgNotify(parent, CATString(""), style);
  int answer = box->DisplayBlocked(message, title);
  box->Release();
  // Only the four buttons count; callers test for them.
  return answer >= CATDlgNotifyOK && answer <= CATDlgNotifyNo ? answer : 0;
}

// ---------------------------------------------------------------- dynamic lists

namespace {

// Gives null both for a missing map and for a missing list. The cast from the stored void pointer
// is unchecked, so lists must be inserted under the same type name that is used here.
TYPVectorCATUnicodeString* findList(TYPMapIntPVoid* map, int list) {
  if (!map) return nullptr;
  return static_cast<TYPVectorCATUnicodeString*>(map->find(list, CATUnicodeString(kListTypeName)));
}

}  // namespace

void RQ3CAAIHMMessageDialog::addDynamicLocalizedMessageInternal(int list, int count, const char* key,
                                                                va_list arguments, bool allowDuplicate) {
  // Filling comes before the duplicate test, so one identifier with different arguments gives
  // different lines and both are kept.
  CATUnicodeString text = filledText(_message_file, key, count, arguments);
  // Lines are kept as the 8-bit text the lists have always held.
  addDynamicUnlocalizedMessage(list, CATUnicodeString(text.CastToCharPtr()), !allowDuplicate);
}

// The order is count, list, identifier, whereas the internal helper takes the list first. All
// three are plain int, so the compiler does not notice a swap.
void RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(int count, int list, int id, ...) {
  va_list arguments;
  va_start(arguments, id);
  addDynamicLocalizedMessageInternal(list, count, decimal(id).c_str(), arguments, false);
  va_end(arguments);
}

void RQ3CAAIHMMessageDialog::addDynamicLocalizedMessageWithDuplicate(int count, int list, int id, ...) {
  va_list arguments;
  va_start(arguments, id);
  addDynamicLocalizedMessageInternal(list, count, decimal(id).c_str(), arguments, true);
  va_end(arguments);
}

void RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(int list, CATUnicodeString line, bool unique) {
  if (!_p_liste_message) _p_liste_message = new TYPMapIntPVoid(CATUnicodeString(kListMapName));
  TYPVectorCATUnicodeString* lines = findList(_p_liste_message, list);
  if (!lines) {
    lines = new TYPVectorCATUnicodeString();
    lines->push_back(line);
    // The map takes the new vector only if the insert succeeds; otherwise it is deleted here and
    // the line is dropped without a report.
    if (!_p_liste_message->insert(list, lines, CATUnicodeString(kListTypeName))) delete lines;
    return;
  }
  if (unique)
    for (int i = 0; i < lines->size(); ++i)
      if ((*lines)[i] == line) return;
  lines->push_back(line);
}

bool RQ3CAAIHMMessageDialog::hasDynamicMessage(int list) {
  return findList(_p_liste_message, list) != nullptr;
}

bool RQ3CAAIHMMessageDialog::hasDynamicMessageLines(int list) {
  const TYPVectorCATUnicodeString* lines = findList(_p_liste_message, list);
  return lines && lines->size() > 0;
}

void RQ3CAAIHMMessageDialog::removeDynamicMessage(int list) {
  if (TYPVectorCATUnicodeString* lines = findList(_p_liste_message, list)) lines->clear();
}

int RQ3CAAIHMMessageDialog::showDynamicMessage(int list, int type, bool toLog) {
  TYPVectorCATUnicodeString* lines = findList(_p_liste_message, list);
  // A missing list ends here, but an existing empty one does not: it goes on with n = 0 and an
  // empty text. hasDynamicMessageLines tells the two apart beforehand.
  if (!lines) return 0;
  CATUnicodeString title;
  if (list == kListWithOwnTitle)
    title = catalogText(_message_file, decimal(kTitleOfListWithOwnTitle), "");
  else
    getTitle(title, 0);

  const int n = lines->size();
  // Exactly 15 lines are still shown in full. With 16 the box holds the first 13, then the dots
  // and the pointer to the log, 15 rows again if no line contains a break.
  const bool cut = n > _CteDYNAMIC_MSG_MAX_LINE;
  CATUnicodeString logText;
  for (int i = 0; i < n; ++i) logText += (*lines)[i] + "\n";
  CATUnicodeString boxText;
  if (cut) {
    for (int i = 0; i < kLinesShownOfCutList; ++i) boxText += (*lines)[i] + "\n";
    boxText += "...\n";
    boxText += cutListLine();
  } else {
    boxText = logText;
  }
  // Both texts are complete by now. Emptying the list before the box opens means that lines
  // appended while the box is up stay for the next showing. The list is also empty afterwards when
  // no box could be shown.
  lines->clear();

  const CATUnicodeString logHeading(heading(type));
  if (toLog || isSilentMode()) {
    // The log gets the full text, never the shortened one, whatever the length of the list.
    UTILLog::writeInLogFile(logText, logHeading);
    return -2;
  }
  // The box shows only the start of a long list: the log keeps all of it.
  if (cut) UTILLog::writeInLogFile(logText, logHeading);
  return showMessageBox(type, boxText, title);
}

int RQ3CAAIHMMessageDialog::showDynamicInformationMessage(int list, bool toLog) {
  return showDynamicMessage(list, kInformation, toLog);
}
int RQ3CAAIHMMessageDialog::showDynamicWarningMessage(int list, bool toLog) {
  return showDynamicMessage(list, kWarning, toLog);
}
int RQ3CAAIHMMessageDialog::showDynamicErrorMessage(int list, bool toLog) {
  return showDynamicMessage(list, kError, toLog);
}
int RQ3CAAIHMMessageDialog::showDynamicQuestionMessage(int list, bool toLog) {
  return showDynamicMessage(list, kQuestion, toLog);
}
int RQ3CAAIHMMessageDialog::showDynamicQuestionYesNoCancelMessage(int list, bool toLog) {
  return showDynamicMessage(list, kQuestionYesNoCancel, toLog);
}

int RQ3CAAIHMMessageDialog::truncateDynamicLocalizedMessage(int list, int type, bool& truncated,
                                                            bool /*flag*/) {
  // Rewrites the list in place without showing it. The truncated flag is only ever set to true, so
  // the caller must set it to false beforehand; a short or missing list leaves it untouched.
  TYPVectorCATUnicodeString* lines = findList(_p_liste_message, list);
  if (!lines) return 0;
  std::vector<CATUnicodeString> copy;
  for (int i = 0; i < lines->size(); ++i) copy.push_back((*lines)[i]);
  lines->clear();

  const int n = static_cast<int>(copy.size());
  if (n > _CteDYNAMIC_MSG_MAX_LINE) {
    truncated = true;
    const CATUnicodeString cr(static_cast<char>(13));
    CATUnicodeString logText;
    for (const CATUnicodeString& line : copy) logText += line + cr;
    // With 20 lines the first 11 stay, and a twelfth entry holds the dots and the log pointer,
    // separated by carriage returns. The log receives all 20, since the other 9 are gone from the
    // list after this.
    for (int i = 0; i < kLinesKeptOfCutQuestion; ++i) lines->push_back(copy[static_cast<size_t>(i)]);
    lines->push_back(CATUnicodeString("...") + cr + cutListLine() + cr);
    UTILLog::writeInLogFile(logText, CATUnicodeString(heading(type)));
  } else {
    for (const CATUnicodeString& line : copy) lines->push_back(line);
  }
  // The same answer for a cut and an uncut list; only the truncated flag tells which it was.
  return -1;
}

int RQ3CAAIHMMessageDialog::truncateDynamicQuestionMessage(int list, bool& truncated, bool flag) {
  return truncateDynamicLocalizedMessage(list, kQuestion, truncated, flag);
}

int RQ3CAAIHMMessageDialog::truncateDynamicQuestionMessage(int list, unsigned char& truncated, bool flag) {
  bool cut = false;
  // Being a bool, cut selects the other overload, so this does not call itself. Because it starts
  // as false, this variant sets truncated in every case, to 0 for a missing list.
  int rc = truncateDynamicQuestionMessage(list, cut, flag);
  truncated = cut ? 1 : 0;
  return rc;
}

HRESULT RQ3CAAIHMMessageDialog::writeDynamicMessageInFile(int list, const CATUnicodeString& path) {
  TYPVectorCATUnicodeString* lines = findList(_p_liste_message, list);
  if (!lines) return E_FAIL;
  // Append mode keeps what the file already holds. If opening fails, the function returns before
  // the list is emptied, so the lines remain for another attempt.
  FILE* file = win_fopen(path.CastToCharPtr(), "a");
  if (!file) return E_FAIL;
  for (int i = 0; i < lines->size(); ++i) {
    fputs((*lines)[i].CastToCharPtr(), file);
    fputs("\n", file);
  }
  lines->clear();
  fclose(file);
  return S_OK;
}

HRESULT RQ3CAAIHMMessageDialog::clean() {
  if (!_p_liste_message) return S_OK;
  // The map stores plain void pointers, so the vectors are deleted here through their real type,
  // which runs their destructors. The map is cleared next, so that it holds no dangling pointers
  // when it is deleted itself.
  for (void* object = _p_liste_message->beginObject(); object; object = _p_liste_message->nextObject())
    delete static_cast<TYPVectorCATUnicodeString*>(object);
  _p_liste_message->clear();
  delete _p_liste_message;
  // Without this reset the next append would use the deleted map. With it, a second clean returns
  // at once and a later append creates a new map.
  _p_liste_message = nullptr;
  return S_OK;
}
