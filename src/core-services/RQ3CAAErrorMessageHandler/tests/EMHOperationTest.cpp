// The operation frame: the journal's begin and end records of an operation,
// its reports, and the options that fit them to an operation's journal.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EMHManager.h"
#include "EMHOperation.h"
#include "JNLManager.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CoreServicesTest.h"
#include "RQ3Installation.h"
#include "WinError.h"

namespace {

const CATUnicodeString kPrefix("RQ3CAAThing::");

// The records of the XML journal after its header, one a line.
std::vector<std::string> records(const std::string& xml) {
  std::vector<std::string> out;
  std::istringstream in(xml);
  std::string line;
  bool body = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (body) out.push_back(line);
    body = body || line == "</config>";
  }
  return out;
}

std::vector<std::string> function(const std::string& name, const std::vector<std::string>& inside) {
  std::vector<std::string> out{"<function id=\"" + name + "\">"};
  out.insert(out.end(), inside.begin(), inside.end());
  out.push_back("<info> exit function id=\"" + name + "\" </info>");
  out.push_back("</function>");
  return out;
}

class EMHOperationTest : public rq3test::CoreServicesTest {
 protected:
  void SetUp() override {
    CoreServicesTest::SetUp();
    _install = std::make_unique<rq3test::Installation>(dir());
    _install->errorCode(4501, "ER", "Missing %1").errorCode(4503, "ER", "A call failed").build();
    JNLManager::getInstance()->open(5, "YES", "win_b64", "1.0", "V5R28", false);
  }
  void TearDown() override {
    destroySingletons();
    _install.reset();
    CoreServicesTest::TearDown();
  }
  static std::vector<std::string> written() { return records(xmlJournal()); }
  static void debugMode(bool on) {
    RQ3CAADebugOptions::setDebugSettingsValue(on ? "DEBUG_MODE=true" : "DEBUG_MODE=false");
  }

 private:
  std::unique_ptr<rq3test::Installation> _install;
};

TEST_F(EMHOperationTest, TheEndRecordCarriesTheResultAndAnEarlyReturnEndsWithout) {
  auto run = [](bool early) -> HRESULT {
    EMHOperation op(kPrefix, "load");
    if (early) return E_FAIL;
    return op.end(static_cast<HRESULT>(7));
  };
  EXPECT_EQ(run(false), 7);
  EXPECT_EQ(run(true), E_FAIL);
  std::vector<std::string> expected = function("RQ3CAAThing::load", {"<return>failcode=7</return> "});
  const std::vector<std::string> early = function("RQ3CAAThing::load", {});
  expected.insert(expected.end(), early.begin(), early.end());
  EXPECT_EQ(written(), expected);
}

TEST_F(EMHOperationTest, OnlyTheFirstEndWritesAndNestedFramesCloseInOrder) {
  {
    EMHOperation outer(kPrefix, "outer", 0, "from the test");
    {
      EMHOperation inner(kPrefix, "inner");
      inner.end(0);
      inner.end(3);
      EXPECT_TRUE(inner.ended());
    }
    outer.end(1);
  }
  std::vector<std::string> expected{"<function id=\"RQ3CAAThing::outer\">", "<info> from the test </info>"};
  const std::vector<std::string> inner = function("RQ3CAAThing::inner", {"<return>failcode=0</return> "});
  expected.insert(expected.end(), inner.begin(), inner.end());
  expected.insert(expected.end(), {"<return>failcode=1</return> ",
                                   "<info> exit function id=\"RQ3CAAThing::outer\" </info>", "</function>"});
  EXPECT_EQ(written(), expected);
}

TEST_F(EMHOperationTest, TheOptionsFitTheRecordsToTheOperation) {
  struct Case {
    int options;
    bool debug;
    std::vector<std::string> records;
  };
  const std::vector<Case> cases = {
      {EMHOperation::kNoResult, false, function("RQ3CAAThing::op", {})},
      {EMHOperation::kReturnRecord, false,
       function("RQ3CAAThing::op", {"<return> 4 </return>", "<return>failcode=4</return> "})},
      {EMHOperation::kReturnRecord | EMHOperation::kNoResult, false,
       function("RQ3CAAThing::op", {"<return> 4 </return>"})},
      {EMHOperation::kUntraced, false, {}},
      {EMHOperation::kUntraced, true, {}},
      {EMHOperation::kQuiet, false, {}},
      {EMHOperation::kQuiet, true, function("RQ3CAAThing::op", {"<return>failcode=4</return> "})},
  };
  for (const Case& c : cases) {
    destroySingletons();
    JNLManager::getInstance()->open(5, "YES", "win_b64", "1.0", "V5R28", false);
    debugMode(c.debug);
    {
      EMHOperation op(kPrefix, "op", c.options);
      EXPECT_EQ(op.traced(), !c.records.empty());
      EXPECT_EQ(op.end(4), 4);
    }
    EXPECT_EQ(written(), c.records) << "options " << c.options << (c.debug ? " in debug mode" : "");
  }
}

// The frame keeps the operation's name: a caller's buffer may change or go
// before the frame ends, and a name of any length reaches the records whole.
TEST_F(EMHOperationTest, TheNameIsTheOperationsAsGivenWhateverItsBufferAndLength) {
  // Every length around the copy's steps, each character distinct so that a
  // misplaced byte shows.
  const std::string pattern = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_";
  std::vector<std::string> names = {"short", std::string(64, 'b'), std::string(200, 'c')};
  for (size_t length : {0, 1, 2, 3, 4, 6, 7, 8, 14, 15, 16, 30, 31, 32, 33, 62, 63})
    names.push_back(pattern.substr(0, length));
  std::vector<std::string> expected;
  for (const std::string& name : names) {
    std::string buffer = name;
    {
      EMHOperation op(kPrefix, buffer.c_str(), EMHOperation::kNoResult);
      buffer.assign(buffer.size(), 'x');
      EXPECT_EQ(op.context(), CATUnicodeString(("RQ3CAAThing::" + name).c_str())) << name.size();
    }
    const std::vector<std::string> frame = function("RQ3CAAThing::" + name, {});
    expected.insert(expected.end(), frame.begin(), frame.end());
  }
  EXPECT_EQ(written(), expected);
}

// A frame run again at the same place writes the records of its first run,
// whatever its result, for names of every length around the records' sizes.
TEST_F(EMHOperationTest, AFrameRunAgainWritesTheRecordsOfItsFirstRun) {
  const std::string pattern = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_";
  std::vector<std::string> expected;
  for (size_t length : {0, 1, 2, 17, 32, 33, 34, 35, 36, 37, 50, 63}) {
    const std::string name = pattern.substr(0, length);
    // -1: left without end.
    for (int result : {0, -1, 7, 0, -1, -2147467259, 0}) {
      {
        EMHOperation op(kPrefix, name.c_str());
        if (result != -1) op.end(result);
      }
      const std::vector<std::string> frame = function(
          "RQ3CAAThing::" + name,
          result == -1
              ? std::vector<std::string>{}
              : std::vector<std::string>{"<return>failcode=" + std::to_string(result) + "</return> "});
      expected.insert(expected.end(), frame.begin(), frame.end());
    }
  }
  EXPECT_EQ(written(), expected);
}

// More call sites than the journal keeps formed records for, run in turns:
// the sites that share a place, whichever the journal keeps, write their own
// records.
TEST_F(EMHOperationTest, CallSitesBeyondThoseKeptWriteTheirOwnRecords) {
  std::vector<CATUnicodeString> prefixes;
  for (int i = 0; i < 3000; ++i) prefixes.emplace_back(("Class" + std::to_string(i) + "::").c_str());
  auto name = [&](size_t i) { return std::string(prefixes[i].CastToCharPtr()) + "run"; };
  auto ended = [](int result) {  // -1: left without end
    return result == -1
               ? std::vector<std::string>{}
               : std::vector<std::string>{"<return>failcode=" + std::to_string(result) + "</return> "};
  };
  std::vector<std::string> expected;
  for (int turn = 0; turn < 3; ++turn) {
    for (size_t i = 0; i < prefixes.size(); i += 1 + turn) {
      // Each frame holds another one, whose site may take the place of its own.
      const size_t inner = (i * 7 + 1) % prefixes.size();
      const int result = static_cast<int>(i % 3) - 1;
      {
        EMHOperation op(prefixes[i], "run");
        { EMHOperation in(prefixes[inner], "run", EMHOperation::kNoResult); }
        if (result != -1) op.end(result);
      }
      std::vector<std::string> inside = function(name(inner), {});
      const std::vector<std::string> end = ended(result);
      inside.insert(inside.end(), end.begin(), end.end());
      const std::vector<std::string> frame = function(name(i), inside);
      expected.insert(expected.end(), frame.begin(), frame.end());
    }
  }
  EXPECT_EQ(written(), expected);
}

// The prefix is the class's text up to its first zero, as a C text is, and
// escaped as any name; a frame that the journal's opening finds running
// measures it for its end record alone.
TEST_F(EMHOperationTest, ThePrefixIsItsTextUpToAZeroAndEscaped) {
  const struct {
    CATUnicodeString prefix;
    std::string begin, end;  // the name in the begin and in the end record
  } cases[] = {
      {CATUnicodeString("Plain::"), "Plain::run", "Plain::run"},
      {CATUnicodeString("AClassNameOfMoreThanSixteen::"), "AClassNameOfMoreThanSixteen::run",
       "AClassNameOfMoreThanSixteen::run"},
      {CATUnicodeString("Zero::\0Hidden::", 15), "Zero::run", "Zero::run"},
      {CATUnicodeString("\0", 1), "run", "run"},
      {CATUnicodeString("Z::\0<b>\"::", 10), "Z::run", "Z::run"},
      {CATUnicodeString("Mark<\"'>::"), "Mark&lt;&quot;&apos;&gt;::run", "Mark&lt;\"'&gt;::run"},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    { EMHOperation op(c.prefix, "run", EMHOperation::kNoResult); }
    expected.push_back("<function id=\"" + c.begin + "\">");
    expected.push_back("<info> exit function id=\"" + c.end + "\" </info>");
    expected.push_back("</function>");
  }
  EXPECT_EQ(written(), expected);

  // Begun where nothing was journalled, ended after the journal opened.
  destroySingletons();
  JNLManager::getInstance()->open(5, "NO", "win_b64", "1.0", "V5R28", false);
  expected.clear();
  {
    std::vector<std::unique_ptr<EMHOperation>> running;
    for (const auto& c : cases) running.push_back(std::make_unique<EMHOperation>(c.prefix, "run"));
    JNLManager::getInstance()->close();
    JNLManager::getInstance()->open(5, "YES", "win_b64", "1.0", "V5R28", false);
    for (auto it = running.rbegin(); it != running.rend(); ++it) (*it)->end(0);
  }
  for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) {
    expected.push_back("<return>failcode=0</return> ");
    expected.push_back("<info> exit function id=\"" + it->end + "\" </info>");
  }
  EXPECT_EQ(written(), expected);
}

// A frame's begin record is formed once for its prefix and name: a name of the
// same length where another was, a prefix changed in place, or a prefix where
// one that is gone was, each gets its own record.
TEST_F(EMHOperationTest, TheRecordsFollowThePrefixAndTheNameWhereverTheyLie) {
  std::vector<std::string> expected;
  auto ran = [&expected](const std::string& begin, const std::string& end) {
    expected.push_back("<function id=\"" + begin + "\">");
    expected.push_back("<info> exit function id=\"" + end + "\" </info>");
    expected.push_back("</function>");
  };
  // The frames copy the array to the same place on the stack, one by one.
  for (const char* name : {"first", "se<nd", "first", "se&nd", "first"}) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%s", name);
    { EMHOperation op(kPrefix, buffer, EMHOperation::kNoResult); }
  }
  ran("RQ3CAAThing::first", "RQ3CAAThing::first");
  ran("RQ3CAAThing::se&lt;nd", "RQ3CAAThing::se&lt;nd");
  ran("RQ3CAAThing::first", "RQ3CAAThing::first");
  ran("RQ3CAAThing::se&amp;nd", "RQ3CAAThing::se&amp;nd");
  ran("RQ3CAAThing::first", "RQ3CAAThing::first");

  CATUnicodeString changing("Case::");
  { EMHOperation op(changing, "run", EMHOperation::kNoResult); }
  changing.ToUpper();
  { EMHOperation op(changing, "run", EMHOperation::kNoResult); }
  changing = "Ca\"e::";
  { EMHOperation op(changing, "run", EMHOperation::kNoResult); }
  ran("Case::run", "Case::run");
  ran("CASE::run", "CASE::run");
  ran("Ca&quot;e::run", "Ca\"e::run");

  for (const char* text : {"Gone::", "G<ne::", "Gone::"}) {
    const CATUnicodeString prefix(text);
    EMHOperation op(prefix, "run", EMHOperation::kNoResult);
  }
  ran("Gone::run", "Gone::run");
  ran("G&lt;ne::run", "G&lt;ne::run");
  ran("Gone::run", "Gone::run");
  EXPECT_EQ(written(), expected);
}

// A literal is read where it is, whatever its length; a filled array of the
// caller is a buffer, copied as any other text.
TEST_F(EMHOperationTest, ALiteralOfAnyLengthIsTheNameAndAnArrayIsCopied) {
  const std::string longName =
      "anOperationWhoseNameIsLongerThanTheRoomAFrameKeepsForTheNamesItCopiesThemselves";
  {
    EMHOperation op(kPrefix,
                    "anOperationWhoseNameIsLongerThanTheRoomAFrameKeepsForTheNamesItCopiesThemselves",
                    EMHOperation::kNoResult);
    EXPECT_EQ(op.context(), CATUnicodeString(("RQ3CAAThing::" + longName).c_str()));
  }
  {
    char buffer[16] = "filled";
    EMHOperation op(kPrefix, buffer, EMHOperation::kNoResult);
    std::snprintf(buffer, sizeof buffer, "changed");
    EXPECT_EQ(op.context(), CATUnicodeString("RQ3CAAThing::filled"));
  }
  std::vector<std::string> expected = function("RQ3CAAThing::" + longName, {});
  const std::vector<std::string> copied = function("RQ3CAAThing::filled", {});
  expected.insert(expected.end(), copied.begin(), copied.end());
  EXPECT_EQ(written(), expected);
}

TEST_F(EMHOperationTest, AFailureIsReportedUnderTheContextAndCanEndTheOperation) {
  HRESULT rc = S_OK;
  {
    EMHOperation op(kPrefix, "check", EMHOperation::kUntraced);
    op.fail(4503);
    rc = op.fail(4501, "p_document", E_FAIL);
    EXPECT_TRUE(op.ended());
    EXPECT_EQ(op.context(), CATUnicodeString("RQ3CAAThing::check"));
  }
  EXPECT_EQ(rc, E_FAIL);
  const std::string log = systemLog();
  EXPECT_EQ(count(log, "RQ3CAAThing::check: 4503 - Error : A call failed"), 1) << log;
  EXPECT_EQ(count(log, "RQ3CAAThing::check: 4501 - Error : Missing p_document"), 1) << log;
  EXPECT_EQ(written(), (std::vector<std::string>{
                           "<syslog> RQ3CAAThing::check: 4503 - Error : A call failed </syslog>",
                           "<syslog> RQ3CAAThing::check: 4501 - Error : Missing p_document </syslog>"}));
}

// The frame of a family of operations is a thin layer: its checks are a report
// and an end with the family's result.
const CATUnicodeString kScriptPrefix("RQ3ECAAScript::");

class CheckedCall : public EMHOperation {
 public:
  explicit CheckedCall(const char* method) : EMHOperation(kScriptPrefix, method) {}
  template <class T>
  bool missing(const T* input, const char* name) {
    if (input) return false;
    fail(4501, name, E_FAIL);
    return true;
  }
};

TEST_F(EMHOperationTest, ADerivedFrameEndsOnItsOwnChecks) {
  auto call = [](const int* input) -> HRESULT {
    CheckedCall op("getValue");
    if (op.missing(input, "ip_value")) return E_FAIL;
    return op.end(S_OK);
  };
  const int value = 1;
  EXPECT_EQ(call(&value), S_OK);
  EXPECT_EQ(call(nullptr), E_FAIL);
  std::vector<std::string> expected = function("RQ3ECAAScript::getValue", {"<return>failcode=0</return> "});
  const std::vector<std::string> failed =
      function("RQ3ECAAScript::getValue",
               {"<syslog> RQ3ECAAScript::getValue: 4501 - Error : Missing ip_value </syslog>",
                "<return>failcode=" + std::to_string(static_cast<int>(E_FAIL)) + "</return> "});
  expected.insert(expected.end(), failed.begin(), failed.end());
  EXPECT_EQ(written(), expected);
}

}  // namespace
