/*
 * Checks the socket debug log through its public calls and through the text it leaves in
 * SocketV5.out. The fixture tests build an installation in a temporary folder, load the
 * configuration and set the debug mode, and then take the shared log with getInstance, write,
 * release it and read the file back. That order matters, because the log settles whether it writes
 * when it is made. The mask tests need none of this: they call the static masking functions on
 * literal text and compare the whole result.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "SOCKDebugLogFile.h"

namespace {

class SOCKDebugLogFileTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    rq3test::TempDirTest::SetUp();
    _install = std::make_unique<rq3test::Installation>(dir());
  }
  // Undoes SetUp in reverse. The debug mode and the configuration instance are process-wide, so a
  // later test in the same run would inherit them if they were left as they are.
  void TearDown() override {
    RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=false");
    RQ3CAAEnvConfig::removeInstance();
    _install.reset();
    rq3test::TempDirTest::TearDown();
  }

  // Has to run before the first getInstance of a test, since a log made with the debug mode off
  // stays silent even if the mode is switched on later. A failed ASSERT in here leaves this helper
  // but not the test that called it.
  void configure(bool debugMode) {
    _install->build();
    ASSERT_EQ(RQ3CAAEnvConfig::getInstance()->init(), S_OK);
    RQ3CAADebugOptions::setDebugSettingsValue(debugMode ? "DEBUG_MODE=true" : "DEBUG_MODE=false");
  }

  // writeMaskedMsg takes a va_list, so this wrapper turns ordinary arguments into one. The prefix
  // is fixed, and its seven characters show up in the expected texts and offsets below.
  static void write(SOCKDebugLogFile* log, const char* format, ...) {
    va_list args;
    va_start(args, format);
    log->writeMaskedMsg("[test] ", format, args);
    va_end(args);
  }

  std::string logPath() const { return _install->tempDir() + "/SocketV5.out"; }
  std::string logText() const { return rq3test::readFile(logPath()); }

  std::unique_ptr<rq3test::Installation> _install;
};

TEST_F(SOCKDebugLogFileTest, WritesIntoTheTemporaryDirectoryInDebugMode) {
  configure(true);
  SOCKDebugLogFile* log = SOCKDebugLogFile::getInstance();
  write(log, "socket port : %d", 5123);
  // Read before Release, so the line must reach the file while the log is still held. Comparing
  // the whole text also rules out a header or a second line.
  EXPECT_EQ(logText(), "[test] socket port : 5123\r\n");
  log->Release();
}

TEST_F(SOCKDebugLogFileTest, ALogMadeWithoutDebugModeStaysSilentForItsWholeLife) {
  configure(false);
  SOCKDebugLogFile* log = SOCKDebugLogFile::getInstance();
  // The mode changes after the log was made. As the first reference is still held, the second
  // getInstance returns the same silent object instead of a new one that would see the new mode.
  RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=true");
  write(log, "dropped");
  SOCKDebugLogFile* again = SOCKDebugLogFile::getInstance();
  EXPECT_EQ(again, log);
  write(again, "dropped too");
  EXPECT_FALSE(rq3test::fileExists(logPath()));
  again->Release();
  log->Release();
}

TEST_F(SOCKDebugLogFileTest, WithoutATemporaryDirectoryNothingIsWritten) {
  // configure() is not used because it builds the installation with the variable present and
  // insists that init succeeds. The debug mode is on here, which leaves the absent directory as
  // the reason for the silence.
  _install->removeVar("Klix_tmp_dir").build();
  RQ3CAAEnvConfig::getInstance()->init();
  RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=true");
  SOCKDebugLogFile* log = SOCKDebugLogFile::getInstance();
  write(log, "nowhere");
  EXPECT_FALSE(rq3test::fileExists(logPath()));
  log->Release();
}

TEST_F(SOCKDebugLogFileTest, TwoClientsShareOneLogThatLastsUntilBothReleasedIt) {
  configure(true);
  SOCKDebugLogFile* first = SOCKDebugLogFile::getInstance();
  SOCKDebugLogFile* second = SOCKDebugLogFile::getInstance();
  ASSERT_EQ(first, second);
  // Release returns the number of references left: 1 after the first client, 0 after the second.
  // The write in between goes through the remaining reference and must still reach the file.
  EXPECT_EQ(first->Release(), 1u);
  write(second, "still open");
  EXPECT_EQ(second->Release(), 0u);
  // A new log, made with debug mode off, has no file: the shared one is gone.
  RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=false");
  SOCKDebugLogFile* fresh = SOCKDebugLogFile::getInstance();
  write(fresh, "not written");
  fresh->Release();
  EXPECT_EQ(logText(), "[test] still open\r\n");
}

TEST_F(SOCKDebugLogFileTest, LogLinesNeverShowATokenInClear) {
  configure(true);
  SOCKDebugLogFile* log = SOCKDebugLogFile::getInstance();
  // The tokens arrive as arguments of %s, so masking has to work on the formatted text and not on
  // the format string.
  write(log, "\t sending message [%s]",
        "Msg@QV2:from=Catia::42:{\"op\":\"qvhClosing\",\"token\":\"SECRET-TOKEN-1\",\"data\":null}<EOF>");
  write(log, "\t ... receive answer [%s]",
        "qv_url=http://q__param__active_token=ACTIVE99__param__tokens=AAAA1111 BBBB2222");
  log->Release();
  const std::string text = logText();
  EXPECT_EQ(text.find("SECRET-TOKEN-1"), std::string::npos);
  EXPECT_EQ(text.find("ACTIVE99"), std::string::npos);
  EXPECT_EQ(text.find("1111"), std::string::npos);
  EXPECT_EQ(text.find("2222"), std::string::npos);
  // The token has 14 characters: four stay and ten become stars. In the parameter list each token
  // separated by a space is masked by itself, so AAAA1111 gives AAAA****.
  EXPECT_NE(text.find("\"token\":\"SECR**********\""), std::string::npos);
  EXPECT_NE(text.find("tokens=AAAA**** BBBB****"), std::string::npos);
  EXPECT_NE(text.find("qv_url=http://q"), std::string::npos);
}

TEST_F(SOCKDebugLogFileTest, ALineCutAtItsLengthKeepsItsTokensMasked) {
  configure(true);
  SOCKDebugLogFile* log = SOCKDebugLogFile::getInstance();
  // The token's value runs past the line's 1023 characters; the one after the cut is never shown.
  const std::string padding(980, 'p');
  // The value starts at offset 1007 of the written line: 7 for the prefix, 9 for the opening up to
  // the padding, 980 of padding and 11 up to the value's opening quote. Its 36 characters would
  // end at 1043, so the cut falls inside the token and its closing quote is never reached.
  const std::string text =
      "{\"data\":\"" + padding + "\",\"token\":\"SECRETSECRETSECRETSECRETSECRETSECRET\"}";
  write(log, "%s", text.c_str());
  write(log, "tokens=%s", (std::string(2000, 'q') + "TAIL").c_str());
  log->Release();
  const std::string written = logText();
  const size_t firstEnd = written.find("\r\n");
  ASSERT_NE(firstEnd, std::string::npos);
  // The limit of 1023 covers the prefix and the "(...)" that marks the cut, but not the line
  // ending. The marker therefore takes offsets 1018 to 1022, which leaves 11 characters of the
  // value: SECR and seven stars.
  EXPECT_EQ(firstEnd, 1023u);
  EXPECT_EQ(written.substr(1018, 5), "(...)");
  EXPECT_EQ(written.find("SECRETS"), std::string::npos);
  EXPECT_NE(written.find("\"token\":\"SECR***"), std::string::npos);
  EXPECT_NE(written.find("tokens=qqqq*****"), std::string::npos);
}

struct MaskCase {
  const char* text;
  const char* masked;
};

// A key counts when it ends in token or tokens, in either case: accessToken and active_token are
// masked, tokenizer and token_prefix are not. A value keeps its first four characters, or half its
// length rounded down when that is less, so "abc" becomes "a**". Escapes count as the characters
// they are written with: ab\"cdefgh is ten long and keeps ab\".
TEST(SOCKDebugLogFileMaskTest, MasksTheValuesOfTokenMembersAndParameters) {
  const MaskCase cases[] = {
      // JSON members of the pages and of the closing message
      {"{\"op\":\"x\",\"token\":\"abcdefghij\",\"data\":null}",
       "{\"op\":\"x\",\"token\":\"abcd******\",\"data\":null}"},
      {"{\"Token\" : \"abcdefghij\"}", "{\"Token\" : \"abcd******\"}"},
      {"{\"accessToken\":\"abcdefgh\",\"tokens\":[\"t1t2t3t4\", \"u1u2u3u4\"]}",
       "{\"accessToken\":\"abcd****\",\"tokens\":[\"t1t2****\", \"u1u2****\"]}"},
      {"{\"token\":\"ab\\\"cdefgh\"}", "{\"token\":\"ab\\\"******\"}"},
      {"{\"data\":\"{\\\"token\\\":\\\"abcdefgh\\\"}\"}", "{\"data\":\"{\\\"token\\\":\\\"abcd****\\\"}\"}"},
      {"{\"token\":null,\"tokenizer\":\"keep\"}", "{\"token\":null,\"tokenizer\":\"keep\"}"},
      // not quite JSON: a closing quote that opens the next member
      {"{\"token\":\"ab,\"token\":\"abcdefgh\"}", "{\"token\":\"a**\"token\":\"abcd****\"}"},
      // short tokens keep at most half of their characters
      {"{\"token\":\"abc\"}", "{\"token\":\"a**\"}"},
      {"{\"token\":\"a\"}", "{\"token\":\"*\"}"},
      {"{\"token\":\"\"}", "{\"token\":\"\"}"},
      // parameters of requests and replies
      {"active_token=abcdefgh__param__tokens=abcdefgh ijklmnop__param__token_prefix=keep",
       "active_token=abcd****__param__tokens=abcd**** ijkl****__param__token_prefix=keep"},
      {"Word__param__TOKENS=abcdefgh", "Word__param__TOKENS=abcd****"},
      {"[tokens=abcdefgh]", "[tokens=abcd****]"},
      {"page?token=abcdefgh&tab=2", "page?token=abcd****&tab=2"},
      // inside an escaped JSON string the closing quote keeps its backslash
      {"{\"data\":\"{\\\"url\\\":\\\"q?token=abcdefgh\\\"}\"}",
       "{\"data\":\"{\\\"url\\\":\\\"q?token=abcd****\\\"}\"}"},
      {"tokens=abcdefgh\\\\\"", "tokens=abcd******\""},  // an escaped backslash, then the quote
      // two backslashes escape each other: the quote after them opens a member
      {"x \\\\\"token\":\"abcdefgh\"", "x \\\\\"token\":\"abcd****\""},
      // nothing to mask
      {"LockSocketServerCommand__param__process_id=42", "LockSocketServerCommand__param__process_id=42"},
      {"client is connected", "client is connected"},
  };
  for (const MaskCase& c : cases) {
    // The cases share one assertion, so the input is attached to a failure to tell which one
    // broke.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SOCKDebugLogFile::maskTokens(c.text), c.masked);
  }
}

// These inputs are malformed or unusual on purpose. When it is unclear whether a string is a key
// or a value, the expected result masks it: in the first case the second "token" stands where a
// value belongs and becomes "to***", and the string after it is masked as well.
TEST(SOCKDebugLogFileMaskTest, MasksWhatFollowsATokenKeyWhateverTheStructureAroundIt) {
  const MaskCase cases[] = {
      // a member whose value is left out: the next key's value is the token's
      {"{\"token\": \"token\":\"abcdefghij\"}", "{\"token\": \"to***\":\"abcd******\"}"},
      {"{\"token\":\"abcdefgh\":\"ijklmnop\":\"qrstuvwx\"}",
       "{\"token\":\"abcd****\":\"ijkl****\":\"qrst****\"}"},
      {"{\"data\":\"{\\\"token\\\": \\\"token\\\":\\\"abcdefgh\\\"}\"}",
       "{\"data\":\"{\\\"token\\\": \\\"to***\\\":\\\"abcd****\\\"}\"}"},
      // the colon left out or doubled
      {"{\"token\" \"abcdefghij\"}", "{\"token\" \"abcd******\"}"},
      {"{\"token\":: \"abcdefghij\"}", "{\"token\":: \"abcd******\"}"},
      // values that are not strings
      {"{\"token\":abcdefghij}", "{\"token\":abcd******}"},
      {"{\"token\": 12345678, \"x\":1}", "{\"token\": 1234****, \"x\":1}"},
      {"{\"token\":'abcdefghij'}", "{\"token\":'abcd******'}"},
      {"{\"token\":{\"value\":\"abcdefghij\",\"n\":12345678}}",
       "{\"token\":{\"va***\":\"abcd******\",\"*\":1234****}}"},
      {"{\"tokens\":[abcdefgh, \"ijklmnop\", [\"qrstuvwx\"]], \"x\":\"keep\"}",
       "{\"tokens\":[abcd****, \"ijkl****\", [\"qrst****\"]], \"x\":\"keep\"}"},
      {"{\"data\":\"{\\\"tokens\\\":[\\\"abcdefgh\\\"]}\",\"x\":\"keep\"}",
       "{\"data\":\"{\\\"tokens\\\":[\\\"abcd****\\\"]}\",\"x\":\"keep\"}"},
      // keys written bare or in single quotes
      {"{token: \"abcdefghij\"}", "{token: \"abcd******\"}"},
      {"{'token':'abcdefghij'}", "{'token':'abcd******'}"},
      {"session token: abcdefghij", "session token: abcd******"},
      // what stays: JSON's literals, and a member after a complete one
      {"{\"token\":true,\"tokens\":[null, false]}", "{\"token\":true,\"tokens\":[null, false]}"},
      {"{\"token\":\"ab\" , \"x\":\"keep\"}", "{\"token\":\"a*\" , \"x\":\"keep\"}"},
      {"qv_url=http://q:8080/page", "qv_url=http://q:8080/page"},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string masked = SOCKDebugLogFile::maskTokens(c.text);
    EXPECT_EQ(masked, c.masked);
    // Masking twice must change nothing, because EdgeViewSocket masks a message before handing it
    // to writeMaskedMsg, which masks again. Stars count as part of the value, so abcd****** still
    // has ten characters and keeps the same four.
    EXPECT_EQ(SOCKDebugLogFile::maskTokens(masked), masked);
  }
}

// EdgeViewSocket::sendMessage depends on this: it masks the whole message once and then indexes
// the masked copy with offsets counted in the unmasked bytes. A change of length would make the
// logged remainder drift from what was sent.
TEST(SOCKDebugLogFileMaskTest, MaskingKeepsTheLengthSoThatASuffixMasksAlike) {
  const std::string line = "Msg@QV2:from=QVHosted::7:{\"token\":\"abcdefghijkl\"}<EOF>";
  const std::string masked = SOCKDebugLogFile::maskTokens(line);
  ASSERT_EQ(masked.size(), line.size());
  EXPECT_EQ(masked, "Msg@QV2:from=QVHosted::7:{\"token\":\"abcd********\"}<EOF>");
  // Eight bytes would normally keep four, but this value with bytes outside ASCII keeps none and
  // gives one star per byte.
  EXPECT_EQ(SOCKDebugLogFile::maskValue("\xE9t\xE9t\xE9t\xE9t"), "********");
}

}  // namespace
