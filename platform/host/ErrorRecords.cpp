/*
 * Turns the add-in's error log lines into an account for readers, and later reads such an account
 * back to shorten it. errorRecordsAccount groups equal lines under their codes, sorts out those
 * known to mean no failure and puts a heading and a verdict around them. ErrorRecordsTeller finds
 * the account again by the same constant texts, so wording and patterns must change together. Its
 * tell() needs the lines in order, as it remembers whether it is inside an account, and end()
 * belongs after the last one.
 */
#include "ErrorRecords.h"

#include <algorithm>
#include <map>
#include <regex>
#include <utility>

namespace rq3host {

namespace {

// The account's words, which its telling reads back.
const char* const kHeading = "The add-in's error handler recorded ";
const char* const kHeadingEnd = ", by code:";
const char* const kFailure = "Error reported by the add-in: ";
const char* const kWentWrong = "): something went wrong.";
const char* const kNoFailure = "Recorded by the add-in, no failure: ";
const char* const kNoneWrong = "None of the add-in's error records means that something went wrong.";
const char* const kSomeWrong = "Of the add-in's error records, ";

// A record the add-in writes where it only found none of something, or made
// a singleton at its first use: the run goes on as it should. Matched on the
// record's context, code and argument (the text after the message's last
// " : ").
struct NoFailure {
  const char* context;
  int code;
  const char* argument;
  const char* found;  // what the add-in found none of
};

// An entry applies only if all three fields match, so the same code and argument from another
// context still count as a failure. The found texts carry no full stop because tellCode adds it.
const NoFailure kNoFailures[] = {
    {"RQ3CAACmdSaveUtility::manageWorkspaceOnPhase2", 4103, "getCATIAComponents",
     "a work space's document has no component occurrences"},
    {"RQ3CAACmdSaveUtility::manageItemOnPhase2", 4103, "getAbsoluteOccurrences",
     "an item has no absolute occurrence"},
    {"RQ3CAACmdSaveUtility::manageAbsoluteOccurrenceOnPhase2", 4103, "getComponents",
     "an occurrence's document has no component occurrences"},
    {"RQ3CAACmdSaveUtility::manageAbsolutesOccurrences", 4103, "getAbsoluteOccurrences",
     "an item has no absolute occurrence"},
    {"RQ3CAACmdSaveUtility::manageGraphicalPropertiesForContext", 4103, "getFirstLevelAbsoluteOccurrences",
     "a work space has no occurrence under it"},
    {"RQ3CAACmdSaveUtility::instancePropertiesManagement", 4103, "getWorkSpaceAbsolutes",
     "a work space has no absolute occurrence"},
    {"RQ3CAACmdSaveUtility::setParentAsStandBy", 4103, "getAbsoluteOccurrences",
     "an item has no absolute occurrence"},
    // The ancestors' walk ends at the root with a failure when it found none.
    {"RQ3CAACmdSaveUtility::verifySelection", 4103, "hasAnEAR",
     "the selection lies below no export-as-reference"},
    {"PROCManager::getInstance", 6003, "PROCManager", "no process state yet: it was made at its first use"},
    {"ENVManager::getInstance", 6003, "ENVManager",
     "no configuration manager yet: it was made at its first use"},
};

// One distinct log line and how often it came. noFailure points into kNoFailures, or is null if
// the record counts as a failure.
struct Record {
  std::string text;
  int count = 0;
  const NoFailure* noFailure = nullptr;
};

// Takes what follows the last " : " as the argument, so a line ending in " : hasAnEAR" gives
// "hasAnEAR". Without a separator the argument is empty and matches no entry, which makes the
// record a failure.
const NoFailure* noFailureOf(const std::string& context, int code, const std::string& record) {
  const size_t last = record.rfind(" : ");
  const std::string argument = last == std::string::npos ? std::string() : record.substr(last + 3);
  for (const NoFailure& n : kNoFailures)
    if (context == n.context && code == n.code && argument == n.argument) return &n;
  return nullptr;
}

std::string count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The records of each code, in the order they first came.
typedef std::map<int, std::vector<Record>> ByCode;

ByCode recordsByCode(const std::vector<std::string>& lines, int& total) {
  // The context is the shortest text before a colon, a blank, a number and " - ". In
  // "ENVManager::getInstance: 6003 - " the double colon does not end it, as no blank and digits
  // follow.
  static const std::regex head(R"(^(.+?): (\d+) - )");
  ByCode byCode;
  total = 0;
  for (const std::string& line : lines) {
    std::smatch m;
    if (line.find(" - Error : ") == std::string::npos || !std::regex_search(line, m, head)) continue;
    const int code = std::stoi(m[2].str());
    std::vector<Record>& records = byCode[code];
    auto same = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.text == line; });
    if (same == records.end()) {
      // The count starts at 0 because the shared increment below counts the first occurrence too.
      records.push_back(Record{line, 0, noFailureOf(m[1].str(), code, line)});
      // push_back may move the records, so the iterator is taken afresh.
      same = records.end() - 1;
    }
    ++same->count;
    ++total;
  }
  return byCode;
}

// A code's line, then its records: those that mean something went wrong first.
void tellCode(int code, const std::vector<Record>& records, std::vector<std::string>& out, int& failures) {
  int all = 0, failed = 0;
  for (const Record& r : records) {
    all += r.count;
    if (!r.noFailure) failed += r.count;
  }
  failures += failed;
  std::string line = "Code " + std::to_string(code) + ": " + count(all, "record", "records") + ", ";
  if (failed == all)
    line += all == 1 ? "that something went wrong." : "all that something went wrong.";
  else if (failed == 0)
    line += all == 1 ? "no failure." : "none a failure.";
  else
    line += std::to_string(failed) + " that something went wrong, " + std::to_string(all - failed) +
            " no failure.";
  out.push_back(line);
  for (const Record& r : records)
    if (!r.noFailure)
      out.push_back(kFailure + r.text + " (" + count(r.count, "record", "records") + kWentWrong);
  for (const Record& r : records)
    if (r.noFailure)
      out.push_back(kNoFailure + r.text + " (" + count(r.count, "record", "records") +
                    "): " + r.noFailure->found + ".");
}

}  // namespace

// Returns nothing at all, not even a heading, if no line is an error record. The codes come in
// rising order, as the map sorts them.
std::vector<std::string> errorRecordsAccount(const std::string& logName,
                                             const std::vector<std::string>& lines) {
  int total = 0;
  const ByCode byCode = recordsByCode(lines, total);
  std::vector<std::string> out;
  if (total == 0) return out;
  out.push_back(kHeading + count(total, "record", "records") + " in its system log " + logName + kHeadingEnd);
  int failures = 0;
  for (const auto& [code, records] : byCode) tellCode(code, records, out, failures);
  // This verdict is also the end mark by which tell() leaves the account, so it must stay the last
  // line.
  out.push_back(failures == 0 ? kNoneWrong
                              : kSomeWrong + std::to_string(failures) + (failures == 1 ? " means" : " mean") +
                                    " that something went wrong.");
  return out;
}

namespace {

bool startsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// The size is compared first, as the subtraction would wrap around for a text shorter than the
// end.
bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Also drops a carriage return at the end, so lines with CRLF endings compare equal to those
// without.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
}

}  // namespace

// Cuts at the first " -- "; a later one stays in the reason. Returns false and sets why if the
// separator or either side is missing; if both sides are empty, why names the reason.
bool expectedRecordOf(const std::string& line, ExpectedRecord& expected, std::string& why) {
  const size_t cut = line.find(" -- ");
  if (cut == std::string::npos) {
    why = "no \" -- \" between the record and the reason it is expected";
    return false;
  }
  expected = ExpectedRecord{trimmed(line.substr(0, cut)), trimmed(line.substr(cut + 4))};
  if (expected.record.empty()) why = "no record before \" -- \"";
  if (expected.reason.empty()) why = "no reason after the record";
  return !expected.record.empty() && !expected.reason.empty();
}

ErrorRecordsTeller::ErrorRecordsTeller(std::vector<ExpectedRecord> expected, std::string accountName)
    : _expected(std::move(expected)), _accountName(std::move(accountName)) {}

// Returns what to say in place of the line: the line itself, a shorter form, or nothing if it is
// to be left out. Outside an account each line but a heading passes unchanged.
std::vector<std::string> ErrorRecordsTeller::tell(const std::string& line) {
  // A record's line ends with its count and what it means.
  static const std::regex record(R"(^(.*) \((\d{1,9}) records?\): (.*)\.$)");
  static const std::regex code(R"(^Code \d+: \d+ records?, .*\.$)");
  if (!_inAccount) {
    _inAccount = startsWith(line, kHeading) && endsWith(line, kHeadingEnd);
    if (_inAccount) return {};
    return {line};
  }
  if (line == kNoneWrong || startsWith(line, kSomeWrong)) {
    _inAccount = false;
    return {};
  }
  if (std::regex_match(line, code)) return {};
  const bool failure = startsWith(line, kFailure), noFailure = startsWith(line, kNoFailure);
  std::smatch m;
  const std::string rest = failure     ? line.substr(std::string(kFailure).size())
                           : noFailure ? line.substr(std::string(kNoFailure).size())
                                       : std::string();
  if (!std::regex_match(rest, m, record)) return {line};  // not the account's: told as it is
  // The pattern allows at most nine digits, and 999,999,999 still fits an int.
  const int n = std::stoi(m[2].str());
  if (noFailure) {
    // Sums the records, not the lines: one line with "(3 records)" adds 3. end() reports the
    // total.
    _noFailures += n;
    return {};
  }
  const std::string counted = m[1].str() + " (" + count(n, "record", "records") + ")";
  // The expected text must equal the whole record; the first match wins and keeps it out of
  // _unexpected.
  for (const ExpectedRecord& e : _expected)
    if (e.record == m[1].str()) return {kFailure + counted + ", as the road expects: " + e.reason + "."};
  _unexpected.push_back(counted);
  return {line};
}

std::vector<std::string> ErrorRecordsTeller::end() const {
  if (_noFailures == 0) return {};
  return {"The add-in's error handler wrote " + count(_noFailures, "record that means", "records that mean") +
          " no failure (each one is told in " + _accountName + ")."};
}

}  // namespace rq3host
