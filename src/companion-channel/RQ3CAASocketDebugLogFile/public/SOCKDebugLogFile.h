// "SocketV5.out", the debug log shared by the three socket clients (companion
// requests, progress bar, web-page relay), in the installation's temporary
// directory. It has a file only when the debug mode was on when the log was
// created; otherwise every line is dropped for the log's whole life.
//
// Tokens of the web client never reach the file in clear: the clients pass
// every text that may carry one through maskTokens first.
#pragma once

#include <string>

#include "UTILAbstractDebugLogFile.h"

class SOCKDebugLogFile : public UTILAbstractDebugLogFile {
 public:
  // The shared log with one more reference (the first call creates it). Give
  // it back with Release; the last release deletes it and closes its file.
  static SOCKDebugLogFile* getInstance();

  ~SOCKDebugLogFile() override;

  // One line: the client's prefix and the formatted text, with its tokens
  // masked (maskTokens). Nothing without a file.
  void writeMaskedMsg(const char* prefix, const char* format, va_list args);
  // Whether lines reach a file: a client masks a text of its own only then.
  bool hasFile() const { return p_file != nullptr; }

  // The text with every token value masked, character for character (so that
  // the masked text has the same length and a suffix of the text masks as the
  // same suffix of the result): whatever follows a key "token", "tokens",
  // "active_token" (any name ending in "token" or "tokens", case ignored) in
  // JSON, well formed or not (a string, a bare word, all of an array or
  // object, and a value chained after it with ":"), also written bare
  // (token: value), and the request and reply parameters of such names
  // ("key=value" pieces separated by "__param__"). A value keeps its first
  // characters (at most 4, at most half of it, ASCII only); the others become
  // "*". JSON's null, true and false stay. One pass: the time grows with the
  // text's length only.
  static std::string maskTokens(const std::string& text);
  // A token value masked by the same rule.
  static std::string maskValue(const std::string& value);

 private:
  SOCKDebugLogFile();
  SOCKDebugLogFile(const SOCKDebugLogFile&) = delete;
  SOCKDebugLogFile& operator=(const SOCKDebugLogFile&) = delete;

  static SOCKDebugLogFile* _p_instance;
};
