/*
 * Builds a display message from a catalogue entry, or from the caller's default text when no entry
 * is found. BuildMessage asks lookUp for the text of a key; lookUp walks the folders in the
 * CATMsgCatalogPath environment variable, takes the first catalogue file it can open and has parse
 * turn it into a map from key to text. The parameters then replace /p1, /p2 and so on in the
 * chosen text, the default text included. Nothing is cached, so a lookup that finds a file reads
 * and parses it again.
 */
#include "CATMsgCatalog.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "WinCodePage.h"

namespace {

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Parses "Key = "Text";" definitions; a malformed line is skipped up to its end.
std::map<std::string, std::string> parse(const std::string& text) {
  std::map<std::string, std::string> out;
  size_t i = 0, n = text.size();
  auto skipLine = [&] {
    while (i < n && text[i] != '\n') ++i;
  };
  while (i < n) {
    while (i < n && isBlank(text[i])) ++i;
    if (i >= n) break;
    if (text.compare(i, 2, "//") == 0) {
      skipLine();
      continue;
    }
    size_t k = i;
    while (i < n && !isBlank(text[i]) && text[i] != '=') ++i;
    std::string key = text.substr(k, i - k);
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (key.empty() || i >= n || text[i] != '=') {
      skipLine();
      continue;
    }
    ++i;
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= n || text[i] != '"') {
      skipLine();
      continue;
    }
    ++i;
    std::string value;
    bool closed = false;
    while (i < n) {
      char c = text[i++];
      if (c == '"') {
        closed = true;
        break;
      }
      if (c == '\\' && i < n) {
        char e = text[i++];
        value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        continue;
      }
      value += c;
    }
    // A text may span lines, so one without a closing quote has run to the end of the file; it is
    // dropped and the entries before it are kept.
    if (!closed) break;
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < n && text[i] == ';') ++i;
    // A key defined twice keeps its last text.
    out[key] = value;
  }
  return out;
}

bool lookUp(const std::string& catalog, const std::string& key, std::string& text) {
  const char* path = std::getenv("CATMsgCatalogPath");
  if (!path || catalog.empty()) return false;
  std::string folders(path);
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(';', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    // After the last folder this is size() + 1, which ends the loop.
    start = end + 1;
    if (folder.empty()) continue;
    std::string content;
    // The variable is the operating system's (UTF-8); the catalogue name is 8-bit text.
    for (char& c : folder)
      if (c == '\\') c = '/';
    if (!readFile(folder + "/" + win::cp1252ToUtf8(catalog) + ".CATNls", content)) continue;
    auto entries = parse(content);
    auto it = entries.find(key);
    // The first folder whose file can be read decides: a key absent there is not sought in later
    // folders.
    if (it == entries.end()) return false;
    text = it->second;
    return true;
  }
  return false;
}

}  // namespace

CATUnicodeString CATMsgCatalog::BuildMessage(const CATString& catalog, const CATString& key,
                                             const CATUnicodeString* parameters, int parameterCount,
                                             const CATUnicodeString& defaultText) {
  CATUnicodeString out = defaultText;
  std::string text;
  if (lookUp(catalog.str(), key.str(), text)) out.BuildFromUTF8(text);
  // Highest numbers first, so that /p1 does not eat the start of /p10.
  for (int i = parameterCount; parameters && i >= 1; --i) {
    CATUnicodeString placeholder;
    placeholder.BuildFromNum(i, "/p%d");
    out.ReplaceAll(placeholder, parameters[i - 1]);
  }
  return out;
}
