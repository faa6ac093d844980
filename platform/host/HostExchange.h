// The exchange files the add-in hands the PDM side with a request, in a few
// words: which documents "desc.xml", "documents.txt" and "highlight_v01.txt"
// name, how many files "CADFilesInSession.txt" lists, how large the shape
// search's STL file is.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace rq3host {

// The lines of a file, without their CR; none for a file that cannot be read.
std::vector<std::string> linesOf(const std::string& path);

// The exchange files of the temporary folder as they are now: name, then size and time.
typedef std::map<std::string, std::pair<unsigned long long, long long>> ExchangeFiles;
ExchangeFiles exchangeFiles(const std::string& temp);
// The exchange files written since `since`, each in a few words ("documents.txt
// naming Rail.CATPart (IR-RAIL-A)"), in a fixed order.
std::vector<std::string> exchangeFilesWritten(const std::string& temp, const ExchangeFiles& since);

}  // namespace rq3host
