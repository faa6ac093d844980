// The host's account of the add-in's error records: what its error handler
// wrote into the system log of a run, grouped by code with their count, the
// records the add-in writes where it found nothing (no failure) apart from
// those that mean something went wrong.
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

}  // namespace rq3host
