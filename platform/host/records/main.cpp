// The host's account as a user reads it, for tools/run.sh and tools/demo.sh:
// the add-in's error records that mean no failure counted in one line, those
// that mean a failure in full, and the verdict on them.
//
//   rq3-error-records [--expected FILE] [--account NAME] < ACCOUNT
//
// Reads the account (the host's output) on standard input and tells it line by
// line on standard output, as it comes. FILE holds the records a road expects,
// "<record> -- <reason>" one a line; NAME is where the whole account stays.
// Exits with 0 when no record means a failure the road does not expect, 1 when
// one does, 2 when its arguments or FILE cannot be used.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ErrorRecords.h"

namespace {

int refuse(const std::string& why) {
  std::cerr << "rq3-error-records: " << why << "\n";
  return 2;
}

int usage(const std::string& why) {
  refuse(why);
  std::cerr << "usage: rq3-error-records [--expected FILE] [--account NAME] < ACCOUNT\n";
  return 2;
}

void say(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::cout << line << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  std::string expectedFile, account = "the host's account";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--expected" || a == "--account") && i + 1 < argc)
      (a == "--expected" ? expectedFile : account) = argv[++i];
    else
      return usage(a == "--expected" || a == "--account" ? a + " needs a value" : "unknown argument " + a);
  }
  std::vector<rq3host::ExpectedRecord> expected;
  if (!expectedFile.empty()) {
    std::ifstream in(expectedFile);
    if (!in) return refuse("the expected records " + expectedFile + " cannot be read");
    for (std::string line; std::getline(in, line);) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      rq3host::ExpectedRecord record;
      std::string why;
      if (!rq3host::expectedRecordOf(line, record, why))
        return refuse("the expected record \"" + line + "\" is not valid: " + why);
      expected.push_back(record);
    }
  }
  rq3host::ErrorRecordsTeller teller(expected, account);
  for (std::string line; std::getline(std::cin, line);) say(teller.tell(line));
  say(teller.end());
  return teller.unexpected().empty() ? 0 : 1;
}
