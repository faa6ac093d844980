// The one place where the system talks to the user in words: localised
// messages, by number, shown as information, warning, error or question boxes,
// collected into numbered lists shown later as one box, or put into the host's
// status bar. Texts come from the host's message catalogues. When the system
// runs without a user (a silent import, the background load-update-save) no box
// is shown: the text goes to the process log and the show operations answer -2.
//
// Answers: 1 OK, 2 Cancel, 3 Yes, 4 No; 0 when no box could be shown (and for
// any other answer); -2 when the text went to the process log instead.
//
// Placeholder arguments are null-terminated 8-bit texts (const char*) given
// after the fixed arguments: "%1" takes the first, "%2" the second, ...
#pragma once

#include <cstdarg>
#include <cstdint>

#include "CATString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATDialog;
class TYPMapIntPVoid;

class RQ3CAAIHMMessageDialog {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAIHMMessageDialog::"

  // Catalogue of the boxes, the lists and the titles.
  static const CATString _message_file;
  // Catalogue that gives the current language code.
  static const CATString _no_localization_file;
  // Catalogue of status-bar messages.
  static const CATString _status_message_file;
  // The most lines a list shows in full.
  static const uint16_t _CteDYNAMIC_MSG_MAX_LINE;

  // ---- Boxes: argument count, message identifier, arguments ----
  static int showInformation(int count, int id, ...);
  static int showWarning(int count, int id, ...);
  static int showError(int count, int id, ...);
  static int showQuestion(int count, int id, ...);
  static int showQuestionYesNoCancel(int count, int id, ...);
  static int showOKCancel(int count, int id, ...);

  // ---- Texts ----
  // The catalogue text with its placeholders filled ("default message" when
  // the key is missing, left unfilled).
  static CATUnicodeString getMessage(int id, int count, ...);
  static CATUnicodeString getMessage(int id, CATUnicodeString* arguments, int count);
  // The box title of a command (0: the running command); always 0.
  static HRESULT getTitle(CATUnicodeString& title, int command);
  // The language code of the catalogues, "en" when it cannot be read; always 0.
  static HRESULT getCurrentLocalization(CATUnicodeString& language);
  // Puts the status-bar message of key into the host's status bar; always 0.
  static HRESULT updateCATIAStatusBarMessage(CATUnicodeString key);
  // A silent import or the background load-update-save.
  static bool isSilentMode();

  // ---- Dynamic lists: list identifier first ----
  // Appends the catalogue line unless an equal line is in the list.
  static void addDynamicLocalizedMessage(int count, int list, int id, ...);
  // Appends the catalogue line even when an equal one is there.
  static void addDynamicLocalizedMessageWithDuplicate(int count, int list, int id, ...);
  // Appends a ready line; with unique set, only when no equal line is there.
  static void addDynamicUnlocalizedMessage(int list, CATUnicodeString line, bool unique);
  // True when the list exists, also when it is empty.
  static bool hasDynamicMessage(int list);
  // True when the list holds lines (a list emptied by showing or removing it holds none).
  static bool hasDynamicMessageLines(int list);
  // Empties the list; the list stays.
  static void removeDynamicMessage(int list);
  // Show the list as one box (and empty it); with toLog, or when silent, the
  // lines go to the process log and the answer is -2; 0 for a missing list.
  static int showDynamicInformationMessage(int list, bool toLog);
  static int showDynamicWarningMessage(int list, bool toLog);
  static int showDynamicErrorMessage(int list, bool toLog);
  static int showDynamicQuestionMessage(int list, bool toLog);
  static int showDynamicQuestionYesNoCancelMessage(int list, bool toLog);
  // Cuts a list of more than 15 lines to 12 for a later question box (the whole
  // list goes to the process log); 0 for a missing list, else -1. The flag has
  // no effect.
  static int truncateDynamicQuestionMessage(int list, bool& truncated, bool flag);
  static int truncateDynamicQuestionMessage(int list, unsigned char& truncated, bool flag);
  // Appends the list's lines to a text file and empties the list; E_FAIL for a
  // missing list or a file that cannot be opened.
  static HRESULT writeDynamicMessageInFile(int list, const CATUnicodeString& path);
  // Deletes every list and the map; always 0.
  static HRESULT clean();

 private:
  RQ3CAAIHMMessageDialog() = delete;

  static int showMessage(int type, int count, const char* key, va_list arguments);
  static int showMessageBox(int type, const CATUnicodeString& message, const CATUnicodeString& title);
  static int showMessageBoxCAA(CATDialog* parent, uint32_t style, const CATUnicodeString& message,
                               const CATUnicodeString& title);
  static int showDynamicMessage(int list, int type, bool toLog);
  static int truncateDynamicLocalizedMessage(int list, int type, bool& truncated, bool flag);
  static CATUnicodeString getMessage(const char* key, int count, va_list arguments);
  static void addDynamicLocalizedMessageInternal(int list, int count, const char* key, va_list arguments,
                                                 bool allowDuplicate);

  static TYPMapIntPVoid* _p_liste_message;
};
