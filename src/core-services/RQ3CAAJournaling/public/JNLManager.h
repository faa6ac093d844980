// The trace journal of one command run: the nesting of the operations that ran,
// their messages, results and errors, and at the performance levels their
// times, memory and waits on the PDM side.
//
// Files, all in TEMP and named after the run ("klix_catia_<login>_<time>_<keyword>"):
//   level 0 "NO"        system log (".syslog") only
//   level 1 "YES"       XML journal (".xml") with every record, system log
//   level 2 "PERF"      timing trace (".pjl"), system log
//   level 3 "PERF_CSV"  XML journal with function, time and memory records,
//                       statistics table (".csv") at the close, system log
//
// Every operation answers 0 or one of the codes below; callers ignore them, a
// journal problem never stops a command. Host user-interface thread only.
//
//   usage: JNLManager::getInstance()->writeFunctionBegin(context, "");
//          ...
//          JNLManager::getInstance()->writeFunctionEnd(context, rc);
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "CATUnicodeString.h"

class JNLStackElement;
struct JNLRecordTags;
class TYPMapCATUnicodeStringPVoid;
class TYPVectorPJNLStackElement;

#if defined(__GNUC__)
#define JNL_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define JNL_PRINTF_FORMAT(fmt, args)
#endif

class JNLManager {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "JNLManager::"

  // ---- Result codes
  static constexpr int _CteERR_LEVEL_UNKNOWN = 1003;
  static constexpr int _CteERR_OPEN_FILE = 1005;
  static constexpr int _CteERR_FILE_NOT_OPEN = 1006;
  static constexpr int _CteERR_OPEN_SYSLOG = 1009;
  static constexpr int _CteERR_FILE_ALREADY_OPEN = 1010;
  static constexpr int _CteERR_EMPTY_STACK = 1012;
  static constexpr int _CteERR_INSERT_STAT = 1013;
  static constexpr int _CteERR_BAD_END = 1014;
  static constexpr int _CteERR_WRITE_STAT = 1016;
  static constexpr int _CteERR_CLOSE = 1018;
  static constexpr int _CteERR_EMPTY_STRING = 1020;
  static constexpr int _CteERR_CHARACTER_NOT_FOUND = 1021;
  static constexpr int _CteERR_NO_LOGIN = 1022;
  static constexpr int _CteERR_NO_MACHINE_NAME = 1023;

  // ---- Journal levels and their texts
  static constexpr int _CteLEVEL_NO = 0;
  static constexpr int _CteLEVEL_YES = 1;
  static constexpr int _CteLEVEL_PERF = 2;
  static constexpr int _CteLEVEL_PERF_CSV = 3;
  static const char* const _CteLEVEL_NO_TEXT;        // "NO"
  static const char* const _CteLEVEL_YES_TEXT;       // "YES"
  static const char* const _CteLEVEL_PERF_TEXT;      // "PERF"
  static const char* const _CteLEVEL_PERF_CSV_TEXT;  // "PERF_CSV"

  // ---- File names
  static const char* const _CteFILE_PREFIX;         // "klix_catia"
  static const char* const _CteEXT_XML;             // ".xml"
  static const char* const _CteEXT_SYSLOG;          // ".syslog"
  static const char* const _CteEXT_PJL;             // ".pjl"
  static const char* const _CteEXT_CSV;             // ".csv"
  static const char* const _separator;              // "\"
  static const char* const _default_dest_dir_path;  // "\temp\"

  // ---- Markers of the XML journal
  static const char* const _CteXML_DECLARATION;    // <?xml version="1.0" encoding="ISO-8859-1" ?>
  static const char* const _CteROOT_FLAG_IN;       // "<%s>"
  static const char* const _CteROOT_FLAG_OUT;      // "</%s>"
  static const char* const _CteCONFIG_FLAG_IN;     // "<config>"
  static const char* const _CteCONFIG_FLAG_OUT;    // "</config>"
  static const char* const _CteFUNCTION_FLAG_IN;   // <function id="%s">
  static const char* const _CteFUNCTION_FLAG_OUT;  // "</function>"
  static const char* const _CteINFO_FLAG_IN;       // "<info>"
  static const char* const _CteINFO_FLAG_OUT;      // "</info>"
  static const char* const _CteMSG_FLAG_IN;        // "<msg>"
  static const char* const _CteMSG_FLAG_OUT;       // "</msg>"
  static const char* const _CteERROR_FLAG_IN;      // "<error>"
  static const char* const _CteERROR_FLAG_OUT;     // "</error>"
  static const char* const _CteRETURN_FLAG_IN;     // "<return>"
  static const char* const _CteRETURN_FLAG_OUT;    // "</return>"
  static const char* const _CteSYSLOG_FLAG_IN;     // "<syslog>"
  static const char* const _CteSYSLOG_FLAG_OUT;    // "</syslog>"
  static const char* const _CteDBG_FLAG_IN;        // "<dbg>"
  static const char* const _CteDBG_FLAG_OUT;       // "</dbg>"
  static const char* const _CteTIME_FLAG_IN;       // "<time>"
  static const char* const _CteTIME_FLAG_OUT;      // "</time>"
  static const char* const _CteMEMORY_FLAG_IN;     // "<memory>"
  static const char* const _CteMEMORY_FLAG_OUT;    // "</memory>"
  static const char* const _CteFAILCODE;           // "failcode="
  static const char* const _CteEXIT_FUNCTION;      // exit function id="%s"
  static const char* const _CteSYSLOG_MARKER;      // "-------- %s --------"
  static const char* const _CteSYSLOG_ERROR;       // "Error: %s"

  // ---- Timing trace
  static const char* const _CtePJL_HEADER;    // "HD"
  static const char* const _CtePJL_ENTER;     // "EN"
  static const char* const _CtePJL_INFO;      // "IS"
  static const char* const _CtePJL_EXIT;      // "EX"
  static const char* const _CtePJL_REQUEST;   // "RQ"
  static const char* const _CtePJL_RESPONSE;  // "RS"
  static const char* const _CtePJL_TRAILER;   // "TR"
  static const char* const _CtePJL_PROGRAM;   // "CATIA"
  static const char* const _CtePJL_MEMORY;    // "memory"
  static const char* const _CteCORVANE_TIME;  // "CORVANE_TIME"

  // ---- Header labels
  static const char* const _CteUSER_NAME;         // "User Name : "
  static const char* const _CteMACHINE_NAME;      // "Machine Name : "
  static const char* const _CteNB_PROCESSORS;     // "# Processors : "
  static const char* const _CteMACHINE_TYPE;      // "Machine Type : "
  static const char* const _CteOS;                // "OS : "
  static const char* const _CteMEMORY_STRUCTURE;  // "Memory Structure (bytes long) : "
  static const char* const _CteTOTAL_PHYSICAL;    // "Total Physical Memory : "
  static const char* const _CteFREE_PHYSICAL;     // "Free Physical Memory : "
  static const char* const _CteTOTAL_VIRTUAL;     // "Total Virtual Memory : "
  static const char* const _CteFREE_VIRTUAL;      // "Free Virtual Memory : "
  static const char* const _CteKLIX_VERSION;      // "Klix Version : "
  static const char* const _CteCATIA_VERSION;     // "CATIA Version : "
  static const char* const _CteCATIA_LANGUAGE;    // "CATIA Language : "
  static const char* const _CteMB;                // "Mb"

  // ---- Life cycle
  // The journal, created on first use: level 0, no file open.
  // Inline: every operation frame asks for the journal and its level.
  static JNLManager* getInstance() { return _singleton ? _singleton : create(); }
  static void removeInstance();
  // The level of the journal getInstance answers, -1 while there is none: for
  // a caller that asks only the level at every step (an operation frame), one
  // read, without creating the journal where it is not needed.
  static constexpr const int* levelOfInstance() { return &_instance_level; }
  // The count of successful opens in the process.
  static int get_nb_instance();
  virtual ~JNLManager();

  // ---- Opening and closing
  // The level text is read upper-cased ("NO", "YES", "PERF", "PERF_CSV"; any other
  // text is level 0). The operating-system code, the product's and CATIA's
  // versions and the debug flag go into the files' header.
  int open(int command, CATUnicodeString level, CATUnicodeString os, CATUnicodeString version,
           CATUnicodeString catia_version, bool debug);
  // Closes every file (the statistics table is written at level 3) and destroys
  // the journal: the next getInstance starts afresh.
  int close();
  int get_journal_level() { return _journal_level; }

  // ---- Records
  // A failcode of -1 means none (no return record).
  int writeFunctionBegin(const char* name, const char* info = "");
  int writeFunctionEnd(const char* name, int failcode = -1);
  // The same records for the name the prefix and the operation make together
  // ("Class::" and "operation"), without joining them first.
  int writeOperationBegin(const char* prefix, const char* operation, const char* info);
  int writeOperationEnd(const char* prefix, const char* operation, int failcode);
  // The same, for the two records of one frame whose parts stay as they are
  // between them: the caller gives their lengths, and `plain` (-1 until then)
  // keeps what the first record found on looking for text to escape in them,
  // so that the other record does not look again. A length may count past a
  // zero in its part: the zero is text to escape, and the records then take
  // the part up to it, as a C text.
  // Inline: the begin record without info at level "YES", the case of nearly
  // every frame, goes straight to its writer.
  int writeOperationBegin(const char* prefix, size_t prefixSize, const char* operation, size_t operationSize,
                          const char* info, signed char& plain) {
    if (plain != 0 && _journal_level == _CteLEVEL_YES && _p_xml_file && (!info || !*info))
      return writeBareBegin(prefix, prefixSize, operation, operationSize, plain);
    return writeOtherBegin(prefix, prefixSize, operation, operationSize, info, plain);
  }
  // Inline: the end record of a name with nothing to escape, the case of nearly
  // every frame, goes straight to its writer.
  int writeOperationEnd(const char* prefix, size_t prefixSize, const char* operation, size_t operationSize,
                        int failcode, signed char& plain) {
    if (plain == 1 && _journal_level == _CteLEVEL_YES && _p_xml_file &&
        prefixSize + operationSize <= kPlainEndName)
      return writePlainEnd(prefix, prefixSize, operation, operationSize, failcode);
    return writeOtherEnd(prefix, prefixSize, operation, operationSize, failcode, plain);
  }
  // The same two records for an operation frame, whose prefix (a string that
  // outlives the frame) is measured here and whose `plain` is kept as above,
  // or 2 once the begin record was its call site's: the journal is asked (and
  // made) here, once per record, so that a frame's record is one call deep.
  static int beginFrame(const CATUnicodeString& prefix, const char* operation, size_t operationSize,
                        const char* info, signed char& plain);
  static int endFrame(const CATUnicodeString& prefix, const char* operation, size_t operationSize,
                      int failcode, signed char& plain);
  // Whether messages are written (level "YES"): a caller builds a message's
  // texts only then.
  bool writesMessages() const { return _journal_level == _CteLEVEL_YES && _p_xml_file; }
  int writeMsg(const char* format, ...) JNL_PRINTF_FORMAT(2, 3);
  int writeError(const char* format, ...) JNL_PRINTF_FORMAT(2, 3);
  int writeReturn(const char* format, ...) JNL_PRINTF_FORMAT(2, 3);
  int writeMsgSyslog(const char* format, ...) JNL_PRINTF_FORMAT(2, 3);
  // The same for a line that may come between command runs: with no journal
  // open, the system log is opened first at level 0 (as for the error handler's
  // first reports), and the next command's journal goes on in it.
  int writeMsgSyslogAnyTime(const char* format, ...) JNL_PRINTF_FORMAT(2, 3);
  int writeMsgDbg(CATUnicodeString body, CATUnicodeString title);
  int writeMsgDev(bool flag, const char* format, ...) JNL_PRINTF_FORMAT(3, 4);
  int writeMsgDev(const char* format, ...) JNL_PRINTF_FORMAT(2, 3);
  // The bounds of a wait on the PDM side.
  int writeCorvaneTimeBegin(const CATUnicodeString& text);
  int writeCorvaneTimeEnd();
  // Replaces "%1".."%<count>" in the text by the further arguments (const char*)
  // and prints it with a line end on standard output.
  static int writeMsgStdCout(CATUnicodeString text, int count, ...);

  // The begin, end, return and error records since the last message wait in
  // the journal until the next message, the close or the process's normal
  // end; this writes them into the XML journal's file, unflushed, as that end
  // does.
  void writeWaitingRecords();

  // ---- Paths of the files of the current run (empty before open)
  const CATUnicodeString& get_xml_file_path() const { return _xml_file_path; }
  const CATUnicodeString& get_syslog_file_path() const { return _syslog_file_path; }
  const CATUnicodeString& get_csv_file_path() const { return _csv_file_path; }
  const CATUnicodeString& get_pjl_file_path() const { return _pjl_file_path; }
  const CATUnicodeString& get_file_name() const { return _file_name; }

 protected:
  JNLManager();

 private:
  JNLManager(const JNLManager&) = delete;
  JNLManager& operator=(const JNLManager&) = delete;

  static JNLManager* create();
  void set_journal_level(int level);
  int setFileName(int command);
  int getHeader(const CATUnicodeString& os, const CATUnicodeString& version,
                const CATUnicodeString& catia_version, bool debug, CATUnicodeString& header);
  static int getMachineName(CATUnicodeString& name);
  static void getHardwareConfig(CATUnicodeString& text);
  static void getMemoryConfig(CATUnicodeString& text);
  int writeXmlHeader(const CATUnicodeString& header);
  int writeSyslogHeader(const CATUnicodeString& header);
  int writePJLHeader(const CATUnicodeString& os, const CATUnicodeString& version,
                     const CATUnicodeString& catia_version);
  int writePJLEnterFunction(const char* name, int memory);
  int writePJLExitFunction();
  int writePJLRequest(const CATUnicodeString& text);
  int writePJLResponse();
  int writePJLTrailerLine();
  int writeStat();

  // Shared by the record operations.
  int pushElement(const char* name, const char* info, bool corvane);
  // The longest name whose exit text ("exit function id=\"name\"") is not cut
  // where a formatted text ends (1023 characters).
  static constexpr size_t kPlainEndName = 1023 - 19;
  int writeBareBegin(const char* prefix, size_t prefixSize, const char* operation, size_t operationSize,
                     signed char& plain);
  int writeOtherBegin(const char* prefix, size_t prefixSize, const char* operation, size_t operationSize,
                      const char* info, signed char& plain);
  int writePlainEnd(const char* prefix, size_t prefixSize, const char* operation, size_t operationSize,
                    int failcode);
  // The bodies of writeBareBegin and writePlainEnd, which the frames' records
  // take in place, one call deep.
  struct InPlace;
  int writeOtherEnd(const char* prefix, size_t prefixSize, const char* operation, size_t operationSize,
                    int failcode, signed char& plain);
  // The begin records of the frames' call sites, formed once: a frame whose
  // prefix string and name are those of a site copies its record whole.
  struct FrameSite;
  // A frame's `plain` once its begin record was its site's.
  static constexpr signed char kAtSite = 2;
  static int beginSite(const CATUnicodeString& prefix, const char* operation, size_t operationSize,
                       const char* info, signed char& plain);
  // The same for an end record that its site does not hold.
  static int endSite(const CATUnicodeString& prefix, const char* operation, size_t operationSize,
                     int failcode, signed char& plain);
  // A text between the two tags of a kind of record, escaped.
  int writeXmlText(const JNLRecordTags& tags, const char* text, size_t textSize, bool flush);
  // The same for a text formatted from the arguments, where the level writes
  // messages (an empty one left out when asked): formats of plain conversions
  // in place, others by the C library.
  struct Formatting;
  int writeXmlPrinted(const JNLRecordTags& tags, bool skipEmpty, bool flush, const char* format,
                      va_list args);
  static constexpr int kFormatAgain = -1;
  int writeSyslogLine(const CATUnicodeString& line);
  int writeSyslogLine(const char* line);
  // Writes the record formatted in _record (with its CR LF line ends) in one
  // piece, and flushes the file when asked. The XML journal is flushed after
  // each message and syslog copy, the system log after every line: the begin,
  // end, return and error records in between reach the disk with the next
  // message, the close or the process's normal end, so a host that stops
  // abruptly loses at most those.
  void writeRecord(FILE* file, bool flush);
  void writeRecord(FILE* file, const char* bytes, size_t size, bool flush);
  // The XML journal's records wait in _xml_room until a message, a syslog copy
  // or a debug block flushes them, all in one write of the file (opened
  // unbuffered), or until kXmlPending bytes wait. holdXml adds a text that
  // has the files' line ends already.
  void holdXml(const std::string& text);
  // Inline: every record ends with it, and nearly always writes nothing.
  void commitXml(bool flush) {
    if (flush || _xml_length >= kXmlPending) writeXmlPending();
  }
  void writeXmlPending();
  // The same, answering 0: the last step of a record, taken as a jump.
  int writeHeld();
  static const size_t kXmlPending = 32768;
  // The name of the levels that keep a stack, joined in _name when in two parts.
  const char* wholeName(const char* prefix, const char* name);
  int vwriteMsgDev(bool flag, const char* format, va_list args);

  static JNLManager* _singleton;
  static int _instance_level;
  static int _nb_instance;

  int _journal_level;
  TYPVectorPJNLStackElement* _p_stack;
  TYPMapCATUnicodeStringPVoid* _p_stat_list;
  CATUnicodeString _temp_dir;
  CATUnicodeString _xml_file_path;
  CATUnicodeString _file_name;
  CATUnicodeString _login_name;
  CATUnicodeString _syslog_file_path;
  CATUnicodeString _csv_file_path;
  CATUnicodeString _pjl_file_path;
  FILE* _p_xml_file;
  // Its descriptor, taken once at the open: every flushed batch goes to it.
  int _xml_fd;
  FILE* _p_syslog_file;
  FILE* _p_csv_file;
  FILE* _p_pjl_file;
  // <function> elements of the XML journal not closed yet.
  int _xml_open_functions;
  // The record being formatted; its room stays for the next one.
  std::string _record;
  std::string _name;
  // The XML journal's records not written yet: the first _xml_length bytes of
  // room kept from one record to the next.
  std::string _xml_room;
  size_t _xml_length;
  // Made with the XML journal's file.
  FrameSite* _frame_sites;
};
