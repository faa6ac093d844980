/*
 * Tells which exchange files in a temporary folder were written between two moments, and sums each
 * one up in a few words. A caller takes a first record of sizes and times with exchangeFiles, lets
 * the work run, then hands that record to exchangeFilesWritten, which takes a second one, compares
 * the two and reads the files that differ. The contents are read only at that later call, so the
 * files must still be in place then.
 */
#include "HostExchange.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace rq3host {

namespace {

// The order here is the order of the report, since the map in ExchangeFiles sorts by name instead.
const char* const kExchangeFiles[] = {"desc.xml", "documents.txt", "highlight_v01.txt",
                                      "CADFilesInSession.txt", "shape_search_tmp.stl"};

std::string fileNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The value line after each line `tag`, without its folder; with the value
// after `second` in the same block in brackets, when it has one.
std::vector<std::string> namedValues(const std::vector<std::string>& lines, const std::string& tag,
                                     const std::string& second = std::string(),
                                     const std::string& block = std::string()) {
  std::vector<std::string> names;
  // Stops one line early, so a tag on the last line, which has no value after it, is passed over.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] != tag) continue;
    std::string name = fileNameOf(lines[i + 1]);
    // Looks no further than the line `block`, so a value from the next entry is not taken for this
    // one. "<filename>", "C:/x/Rail.CATPart", "<revuid>", "IR-RAIL-A" gives "Rail.CATPart
    // (IR-RAIL-A)".
    for (size_t j = i + 2; !second.empty() && j + 1 < lines.size() && lines[j] != block; ++j)
      if (lines[j] == second) {
        name += " (" + lines[j + 1] + ")";
        break;
      }
    // Compared with the brackets included: one file with two different second values is named
    // twice.
    bool known = false;
    for (const std::string& n : names) known = known || n == name;
    if (!known && !name.empty()) names.push_back(name);
  }
  return names;
}

std::string naming(const std::string& file, const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return names.empty() ? file : file + " naming " + out;
}

std::string summary(const std::string& temp, const std::string& name, unsigned long long size) {
  const std::vector<std::string> lines = linesOf(temp + "/" + name);
  if (name == "desc.xml") return naming(name, namedValues(lines, "<File_Name>"));
  if (name == "documents.txt") return naming(name, namedValues(lines, "<filename>", "<revuid>", "</doc>"));
  if (name == "highlight_v01.txt") return naming(name, namedValues(lines, "<filename>"));
  if (name == "CADFilesInSession.txt") {
    size_t files = 0;
    for (const std::string& l : lines) files += l.empty() ? 0 : 1;
    return name + " listing " + std::to_string(files) + (files == 1 ? " file" : " files");
  }
  // What has no branch above is told by its size alone, without its contents.
  return name + " of " + std::to_string(size) + " bytes";
}

}  // namespace

std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Binary mode keeps the CR of a CRLF ending; left in place, it would make the exact comparison
    // with a tag fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

ExchangeFiles exchangeFiles(const std::string& temp) {
  ExchangeFiles files;
  for (const char* name : kExchangeFiles) {
    std::error_code ec;
    const std::filesystem::path path = temp + "/" + name;
    // A missing file gets no entry, so its first appearance later counts as written.
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    const auto time = std::filesystem::last_write_time(path, ec).time_since_epoch();
    files[name] = {std::filesystem::file_size(path, ec),
                   std::chrono::duration_cast<std::chrono::nanoseconds>(time).count()};
  }
  return files;
}

std::vector<std::string> exchangeFilesWritten(const std::string& temp, const ExchangeFiles& since) {
  std::vector<std::string> written;
  const ExchangeFiles now = exchangeFiles(temp);
  for (const char* name : kExchangeFiles) {
    const auto found = now.find(name);
    if (found == now.end()) continue;
    const auto old = since.find(name);
    // Size and time must both match for a file to count as untouched; a rewrite of equal length
    // shows by its time.
    if (old != since.end() && old->second == found->second) continue;
    written.push_back(summary(temp, name, found->second.first));
  }
  return written;
}

}  // namespace rq3host
