// The host's account of the add-in's error records: what its error handler
// wrote into the system log of a run, grouped by code with their count, the
// records the add-in writes where it found nothing (no failure) apart from
// those that mean something went wrong; and that account as a user reads it,
// weighed against the records a road expects.
#pragma once

#include <string>
#include <vector>

namespace rq3host {

// The account of one system log (its file name and its lines), one line each:
// a heading, a line per code in increasing order with its count, then each
// record of that code once with its count. A record that means something went
// wrong is told as "Error reported by the add-in: " and the record; one the
// add-in writes where it found none tells what it found none of. The last
// line says how many records mean that something went wrong. Empty when the
// log holds no error record.
std::vector<std::string> errorRecordsAccount(const std::string& logName,
                                             const std::vector<std::string>& lines);

// A record that means a failure which a road's file names as expected, with
// the reason the add-in writes it there with the road's data.
struct ExpectedRecord {
  std::string record;  // as the error handler writes it
  std::string reason;
};

// An expected record as a road's file gives it: "<record> -- <reason>". False,
// with why, when the record or its reason is missing.
bool expectedRecordOf(const std::string& line, ExpectedRecord& expected, std::string& why);

// The host's account, line by line, as a user reads it: the lines of its
// error-record accounts that mean no failure are left out, and counted in one
// line at the end, which says where the whole list stays; a record that means
// a failure is told in full, one the road expects with its reason. Every other
// line is told as it is. Lives for one account.
class ErrorRecordsTeller {
 public:
  // `accountName`: where the whole account stays (a file the user can open).
  ErrorRecordsTeller(std::vector<ExpectedRecord> expected, std::string accountName);

  // The lines to tell for the account's next line (none, or one).
  std::vector<std::string> tell(const std::string& line);
  // The lines that end the account: the count of the records that mean no failure.
  std::vector<std::string> end() const;
  // The records that mean a failure and that the road does not expect, in the
  // order they came, each with its count.
  const std::vector<std::string>& unexpected() const { return _unexpected; }

 private:
  std::vector<ExpectedRecord> _expected;
  std::string _accountName;
  bool _inAccount = false;
  int _noFailures = 0;
  std::vector<std::string> _unexpected;
};

}  // namespace rq3host
