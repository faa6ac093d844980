// The process log: one text file per process run of a command (save, load,
// purge, ...), into which the command and the libraries below it write headed
// messages, warnings and errors; the command then asks whether an error was
// written. Process-wide state: the command names the file, the first headed or
// levelled write opens it (in append mode), and the command closes it at its end.
#pragma once

#include <cstdio>

#include "CATUnicodeString.h"

class UTILLog {
 public:
  // The level of a message; any other value is a plain message.
  enum EnumLogLevelMessage { LOG_MESSAGE = 0, LOG_WARNING = 1, LOG_ERROR = 2 };

  UTILLog() {}
  ~UTILLog() {}

  // Sets the file's full path and clears the error flag; an open file stays
  // open and keeps receiving the messages. Returns 0.
  static int initLogFileName(const CATUnicodeString& name);
  static CATUnicodeString getLogFileName();
  // Opens the file unless it is open: 0, 502 when no name is set, 501 when the
  // file cannot be opened.
  static int openLogFile();
  // An empty line, the heading (such as "Error:") and the message. Opens the
  // file when needed and returns the result of the opening (nothing written on failure).
  static int writeInLogFile(const CATUnicodeString& message, const CATUnicodeString& heading);
  // An empty line, the level's prefix ("Error   : ", "Warning : " or nothing) and
  // the message; an error sets the error flag. Opens the file as above. The level
  // is an int so that a plain 0 can never be taken for a heading.
  static int writeInLogFile(const CATUnicodeString& message, int level);
  // The message as one line, only when the file is already open; returns 0.
  static int writeInLogFile(const CATUnicodeString& message);
  // Whether an error was written since the name was set or the file closed.
  static bool isErrorMessageInLogFile();
  // Closes the file when open and clears the error flag; returns 0.
  static int closeLogFile();

 private:
  static FILE* _VarLOG_FILE;
  static CATUnicodeString _VarLOG_FILE_NAME;
  static bool _is_error_message_in_log_file;
};
