// The error message handler of the whole system. Holds the installation's
// catalogue of numbered messages ("<KLIXV5_DIR>\messages\syslog\error_codes_catia.csv",
// lines "code;severity;message;") and turns a report into one journal line:
// errors go to the system log, informations and warnings to the XML journal.
//
//   EMHManager::getInstance()->writeMsg(_CteCLASS_NAME + "load", 6002, "ENVManager::load");
//
// The message's "%1", "%2", ... take the report's arguments. Every operation
// answers 0 or one of the codes below; callers ignore them and nothing is ever
// shown to the user. Host user-interface thread only.
#pragma once

#include <cstdio>

#include "CATUnicodeString.h"

class EMHMapElement;
class TYPMapIntPVoid;

class EMHManager {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "EMHManager::"

  // ---- Result codes (never entries of the catalogue)
  static constexpr int _CteERR_EMPTY_LINE = 3001;
  static constexpr int _CteERR_BAD_SEVERITY = 3004;
  static constexpr int _CteERR_NO_CATALOGUE = 3006;
  static constexpr int _CteERR_CODE_ALREADY_DEFINED = 3009;
  static constexpr int _CteERR_CODE_NOT_FOUND = 3010;
  static constexpr int _CteERR_UNABLE_TO_RETRIEVE = 3011;
  static constexpr int _CteERR_CHARACTER_NOT_FOUND = 3012;

  // ---- The catalogue file
  static const char* const _CteCATALOGUE_FOLDER;  // "messages\syslog\"
  static const char* const _CteCATALOGUE_NAME;    // "error_codes_catia.csv"

  // ---- Life cycle
  // The handler; the first call creates it and loads the catalogue.
  static EMHManager* getInstance();
  // Deletes the handler, then closes the journal when it was opened.
  static void removeInstance();
  static int get_nb_instance() { return _nb_instance; }
  ~EMHManager();

  // ---- Reporting
  // An empty argument means none.
  int writeMsg(CATUnicodeString context, int code, CATUnicodeString argument);
  // `count` arguments follow as const char* texts.
  int writeMsg(CATUnicodeString context, int code, int count, ...);
  int writeMsg(CATUnicodeString context, int code, CATUnicodeString* arguments, int count);
  int writeMsgStdCout(CATUnicodeString text);
  int writeMsgStdCout(CATUnicodeString context, int code);
  int writeMsgStdCout(CATUnicodeString context, int code, CATUnicodeString text);

  // ---- The catalogue
  int addElement(int code, EMHMapElement* element);
  // The text is the entry's print text ("Error : message").
  int getElement(int code, EMHMapElement*& element, CATUnicodeString& text);
  int getElement(int code, CATUnicodeString& text);
  // Every entry by code, as "code;" and its print text, one a line.
  int print(FILE* stream);
  // Every entry by code, one after the other.
  int print(CATUnicodeString* text);
  TYPMapIntPVoid* get_error_list() { return error_list; }

 private:
  EMHManager();
  EMHManager(const EMHManager&) = delete;
  EMHManager& operator=(const EMHManager&) = delete;

  int init();
  int readLine(FILE* stream, int* code, EMHMapElement*& element);
  void parseLine(CATUnicodeString line, CATUnicodeString& code, CATUnicodeString& severity,
                 CATUnicodeString& message);
  // The report's line with the arguments in place of their placeholders.
  int write(const CATUnicodeString& context, int code, const CATUnicodeString* arguments, int count,
            bool printKey);

  static EMHManager* _singleton;
  static int _nb_instance;

  TYPMapIntPVoid* error_list;
};
