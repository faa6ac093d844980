/*
 * Loads a semicolon-separated catalogue of error codes into a map and turns a code plus arguments
 * into a line for the journal. The first getInstance() constructs the handler, whose constructor
 * may open the journal, and then runs init(), which feeds the map through readLine(), parseLine()
 * and addElement(). The writeMsg() overloads end in write(), which looks the code up, fills the
 * placeholders and picks the journal call by severity; the writeMsgStdCout() overloads go to the
 * console alone. The map holds bare pointers that the handler owns, and removeInstance() closes
 * the shared journal as well.
 */
#include "EMHManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "EMHMapElement.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "TYPMapIntPVoid.h"
#include "UTILFile.h"
#include "UTILPlaceholders.h"
#include "WinCRT.h"

const CATUnicodeString EMHManager::_CteCLASS_NAME("EMHManager::");
const char* const EMHManager::_CteCATALOGUE_FOLDER = "messages\\syslog\\";
const char* const EMHManager::_CteCATALOGUE_NAME = "error_codes_catia.csv";

EMHManager* EMHManager::_singleton = nullptr;
int EMHManager::_nb_instance = 0;

namespace {

const char* const kTypeName = "EMHMapElement";

void printLine(const CATUnicodeString& text) { std::cout << text.CastToCharPtr() << std::endl; }

CATUnicodeString number(int value) {
  CATUnicodeString text;
  text.BuildFromNum(value);
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Life cycle

EMHManager::EMHManager() : error_list(nullptr) {
  // Known at once: whatever the start below reports finds this handler, not a second one.
  _singleton = this;
  ++_nb_instance;
  // Reports that come before any command opened its journal reach the system log.
  if (JNLManager::get_nb_instance() == 0)
    JNLManager::getInstance()->open(0, CATUnicodeString(), CATUnicodeString(), CATUnicodeString(),
                                    CATUnicodeString(), false);
  // Until here the map is null, which getElement(), addElement() and sortedCodes() allow for, so a
  // report raised while the journal opens just fails its lookup.
  error_list = new TYPMapIntPVoid("MAP_EMHMANAGER_ERROR_LIST");
}

// The map stores untyped pointers, so the elements are cast back and deleted here before the map
// itself goes.
EMHManager::~EMHManager() {
  if (error_list) {
    for (TYPMapIntPVoidIterator it = error_list->beginIterator(); !it.end(); it.next())
      delete static_cast<EMHMapElement*>(it.getObject());
    delete error_list;
    error_list = nullptr;
  }
  --_nb_instance;
  if (_singleton == this) _singleton = nullptr;
}

EMHManager* EMHManager::getInstance() {
  if (!_singleton) {
    EMHManager* handler = new EMHManager();
    int rc = handler->init();
    // A non-zero rc alone is no failed start: init() also returns the empty-line code when the
    // last read at the end of the file finds nothing. Only a map without entries is reported, and
    // even then the handler stays registered, so later calls do not try to load again.
    if (rc != 0 && handler->error_list->size() == 0)
      printLine("--- Error - Cannot start Error Message Handler... Aborting ! ---");
  }
  return _singleton;
}

// The pointer is cleared before the delete, so the destructor finds nothing left to reset. The
// instance count is checked first so that no journal is created just to be closed.
void EMHManager::removeInstance() {
  EMHManager* handler = _singleton;
  _singleton = nullptr;
  delete handler;
  if (JNLManager::get_nb_instance() != 0) JNLManager::getInstance()->close();
}

// ---------------------------------------------------------------------------
// Loading

int EMHManager::init() {
  ENVManager* env = ENVManager::createInstance();
  CATUnicodeString dir = env ? env->getKLIXV5Directory() : CATUnicodeString();
  // The null check also keeps the index of the last character below from becoming -1.
  if (dir.IsNull() || dir == "\\") return _CteERR_NO_CATALOGUE;

  CATUnicodeString path = dir;
  if (path.GetChar(path.GetLengthInChar() - 1) != u'\\') path += "\\";
  path += CATUnicodeString(_CteCATALOGUE_FOLDER) + _CteCATALOGUE_NAME;
  FILE* stream = win_fopen(path.CastToCharPtr(), "r");
  if (!stream) {
    printLine(_CteCLASS_NAME + "init" + " " + "Error - Error opening file" + " : " + path);
    return _CteERR_NO_CATALOGUE;
  }

  int rc = 0;
  // feof() turns true only after a read has met the end, so a last line without a line end is
  // still parsed and stored before the loop stops.
  while (!std::feof(stream)) {
    int code = 0;
    EMHMapElement* element = nullptr;
    rc = readLine(stream, &code, element);
    if (rc == _CteERR_EMPTY_LINE && !std::feof(stream)) continue;  // an empty line inside the file
    if (rc != 0) break;
    // A refused element still belongs to this loop. The first definition of a code wins, and a
    // duplicate does not stop the loading.
    if (addElement(code, element) != 0) delete element;
  }
  std::fclose(stream);
  return rc;
}

// A field counts only if a semicolon closes it. "4501;ER;First;" is cut at position 4 into "4501"
// and the 9 characters "ER;First;", and so on; "4504;WG;Unclosed" leaves the message null, and
// text after the third semicolon is ignored.
void EMHManager::parseLine(CATUnicodeString line, CATUnicodeString& code, CATUnicodeString& severity,
                           CATUnicodeString& message) {
  code = severity = message = CATUnicodeString();
  CATUnicodeString* fields[] = {&code, &severity, &message};
  for (CATUnicodeString* field : fields) {
    int pos = line.SearchSubString(";");
    if (pos < 0) return;
    *field = line.SubString(0, pos);
    line = line.SubString(pos + 1, line.GetLengthInChar() - pos - 1);
  }
}

// Returns 0 with a new element that the caller owns, or the empty-line code with a null one. A
// line such as ";;;" or one without a semicolon counts as empty too. A missing code becomes 0 and
// a missing severity "ER", while a missing message is only warned about.
int EMHManager::readLine(FILE* stream, int* code, EMHMapElement*& element) {
  element = nullptr;
  const CATUnicodeString context = _CteCLASS_NAME + "readLine" + " ";
  char buffer[512];
  UTILFile::readLine(buffer, stream);
  CATUnicodeString line(buffer);
  CATUnicodeString codeText, severity, message;
  if (!line.IsNull()) parseLine(line, codeText, severity, message);
  if (codeText.IsNull() && severity.IsNull() && message.IsNull()) {
    printLine(context + "Warning - Empty line");
    return _CteERR_EMPTY_LINE;
  }
  if (codeText.IsNull()) {
    codeText = "0";
    printLine(context + "Error - Error code unknown");
  }
  if (severity.IsNull()) {
    severity = "ER";
    printLine(context + "Warning - Severity unknown");
  }
  if (message.IsNull()) printLine(context + "Warning - Message unknown");
  if (code) *code = std::atoi(codeText.CastToCharPtr());
  element = new EMHMapElement(severity, message);
  return 0;
}

// ---------------------------------------------------------------------------
// The catalogue

int EMHManager::addElement(int code, EMHMapElement* element) {
  if (!error_list) return _CteERR_CODE_ALREADY_DEFINED;
  if (error_list->find(code, CATUnicodeString())) {
    printLine("Error - Error code already defined");
    printLine("cle=" + number(code));
    return _CteERR_CODE_ALREADY_DEFINED;
  }
  error_list->insert(code, element, kTypeName);
  return 0;
}

// A non-null element is the sign that the code was found. The result can be non-zero with an
// element set, when print() meets an unset severity, so callers that need the entry test the
// pointer.
int EMHManager::getElement(int code, EMHMapElement*& element, CATUnicodeString& text) {
  text = CATUnicodeString();
  element = error_list ? static_cast<EMHMapElement*>(error_list->find(code, CATUnicodeString())) : nullptr;
  if (!element) return _CteERR_CODE_NOT_FOUND;
  return element->print(text);
}

int EMHManager::getElement(int code, CATUnicodeString& text) {
  EMHMapElement* element = nullptr;
  return getElement(code, element, text);
}

namespace {
std::vector<int> sortedCodes(TYPMapIntPVoid* map) {
  std::vector<int> codes;
  if (!map) return codes;
  for (TYPMapIntPVoidIterator it = map->beginIterator(); !it.end(); it.next()) codes.push_back(it.getKey());
  std::sort(codes.begin(), codes.end());
  return codes;
}
}  // namespace

int EMHManager::print(FILE* stream) {
  if (!stream) return 0;
  for (int code : sortedCodes(error_list)) {
    CATUnicodeString text;
    getElement(code, text);
    std::fprintf(stream, "%d;%s\n", code, text.CastToCharPtr());
  }
  return 0;
}

// Unlike the stream version, this one puts nothing between entries and stops at the first entry
// that fails to print.
int EMHManager::print(CATUnicodeString* text) {
  if (!text) return 0;
  *text = CATUnicodeString();
  for (int code : sortedCodes(error_list)) {
    CATUnicodeString entry;
    int rc = getElement(code, entry);
    if (rc != 0) return rc;
    *text += number(code) + ";" + entry;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Reporting

int EMHManager::write(const CATUnicodeString& context, int code, const CATUnicodeString* arguments, int count,
                      bool printKey) {
  const CATUnicodeString where = _CteCLASS_NAME + "writeMsg" + " : ";
  EMHMapElement* element = nullptr;
  CATUnicodeString text;
  getElement(code, element, text);
  if (!element) {
    printLine(where + "Error - Unable to retrieve error");
    if (printKey) printLine("la cle : " + number(code));
    return _CteERR_UNABLE_TO_RETRIEVE;
  }

  JNLManager* journal = JNLManager::getInstance();
  int level = journal->get_journal_level();
  bool error = element->get_severity() == EMHMapElement::_CteSEVERITY_ERROR;
  // Outside this range of levels, warnings and information are dropped with a result of 0; errors
  // are written whatever the level.
  if ((level < JNLManager::_CteLEVEL_YES || level > JNLManager::_CteLEVEL_PERF_CSV) && !error) return 0;

  CATUnicodeString line = context + ": " + number(code) + " - " + text;
  int rc = 0;
  if (count > 0 && arguments) {
    std::vector<CATUnicodeString> args(arguments, arguments + count);
    std::vector<bool> used;
    line = UTILPlaceholders::fill(line, args, &used);
    // An argument without its placeholder still reaches the journal, after the text.
    for (int i = 1; i <= count; ++i) {
      // Placeholders count from %1 but the flags from index 0. With "%1 then %2" and the arguments
      // x, y, extra, the third flag is unset and the text ends as "x then y extra".
      if (used[static_cast<size_t>(i - 1)]) continue;
      printLine(where + "Warning - Character not found" + "char='%" + number(i) + "'");
      line += " " + args[static_cast<size_t>(i - 1)];
      rc = _CteERR_CHARACTER_NOT_FOUND;
    }
  }

  // The line goes in as an argument of "%s", so a percent sign left in it is not taken for a
  // format directive.
  if (error)
    journal->writeMsgSyslog("%s", line.CastToCharPtr());
  else
    journal->writeMsg("%s", line.CastToCharPtr());
  return rc;
}

// A null argument means no argument at all: a %1 in the message then stays as it is and no warning
// is printed.
int EMHManager::writeMsg(CATUnicodeString context, int code, CATUnicodeString argument) {
  if (argument.IsNull()) return write(context, code, nullptr, 0, false);
  return write(context, code, &argument, 1, false);
}

// The variable arguments must be count C strings, as va_arg reads each as const char*; a null one
// becomes an empty text.
int EMHManager::writeMsg(CATUnicodeString context, int code, int count, ...) {
  std::vector<CATUnicodeString> args;
  va_list list;
  va_start(list, count);
  for (int i = 0; i < count; ++i) {
    const char* a = va_arg(list, const char*);
    args.emplace_back(a ? a : "");
  }
  va_end(list);
  return write(context, code, args.empty() ? nullptr : args.data(), static_cast<int>(args.size()), false);
}

// The one overload that also prints the key when the code is unknown.
int EMHManager::writeMsg(CATUnicodeString context, int code, CATUnicodeString* arguments, int count) {
  return write(context, code, arguments, arguments ? count : 0, true);
}

int EMHManager::writeMsgStdCout(CATUnicodeString text) {
  printLine(text);
  return 0;
}

int EMHManager::writeMsgStdCout(CATUnicodeString context, int code) {
  CATUnicodeString text;
  EMHMapElement* element = nullptr;
  int rc = getElement(code, element, text);
  if (element) printLine(context + ": " + number(code) + " - " + text);
  return rc;
}

// The extra text is appended after a space; placeholders in the message are left unfilled.
int EMHManager::writeMsgStdCout(CATUnicodeString context, int code, CATUnicodeString extra) {
  CATUnicodeString text;
  EMHMapElement* element = nullptr;
  int rc = getElement(code, element, text);
  if (element) printLine(context + ": " + number(code) + " - " + text + " " + extra);
  return rc;
}
