// A small well-formedness check for the journal's XML: one root element, tags
// that nest and match, quoted attributes, no raw "<" or stray "&" in text or
// attribute values, only the predefined or numeric entities, no control
// character that XML 1.0 forbids. Enough for what
// the journal writes; not a validating parser.
#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace xmlcheck {

inline bool nameChar(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':' || c >= 0xC0;
}

inline bool nameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == ':' || c >= 0xC0; }

// The characters XML 1.0 forbids in a document, raw or as references.
inline bool forbiddenControl(unsigned long c) {
  return c == 0 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r');
}

// An entity reference starting at text[i] == '&'; i moves past its ';'.
inline bool entity(const std::string& text, size_t& i) {
  size_t end = text.find(';', i);
  if (end == std::string::npos) return false;
  std::string name = text.substr(i + 1, end - i - 1);
  bool ok = name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
  if (!ok && name.size() > 1 && name[0] == '#') {
    ok = true;
    size_t k = 1;
    bool hex = name[1] == 'x';
    if (hex) ++k;
    if (k >= name.size()) ok = false;
    for (size_t d = k; ok && d < name.size(); ++d)
      ok = hex ? std::isxdigit(static_cast<unsigned char>(name[d]))
               : std::isdigit(static_cast<unsigned char>(name[d]));
    // A reference may not name a character that a document may not hold.
    if (ok && name.size() - k < 8) ok = !forbiddenControl(std::stoul(name.substr(k), nullptr, hex ? 16 : 10));
  }
  if (ok) i = end + 1;
  return ok;
}

// Empty when well-formed, otherwise what is wrong and where.
inline std::string problem(const std::string& doc) {
  auto at = [&](size_t i, const std::string& what) { return what + " at byte " + std::to_string(i); };
  size_t i = 0;
  if (doc.compare(0, 5, "<?xml") == 0) {
    i = doc.find("?>");
    if (i == std::string::npos) return "unterminated declaration";
    i += 2;
  }
  std::vector<std::string> open;
  bool rootSeen = false;
  for (size_t k = 0; k < doc.size(); ++k)
    if (forbiddenControl(static_cast<unsigned char>(doc[k]))) return at(k, "forbidden control character");
  while (i < doc.size()) {
    unsigned char c = static_cast<unsigned char>(doc[i]);
    if (c == '<') {
      if (doc.compare(i, 4, "<!--") == 0) {
        size_t end = doc.find("-->", i + 4);
        if (end == std::string::npos) return at(i, "unterminated comment");
        i = end + 3;
        continue;
      }
      if (doc.compare(i, 2, "<?") == 0 || doc.compare(i, 2, "<!") == 0) return at(i, "unexpected markup");
      bool closing = doc.compare(i, 2, "</") == 0;
      i += closing ? 2 : 1;
      size_t start = i;
      if (i >= doc.size() || !nameStart(static_cast<unsigned char>(doc[i]))) return at(i, "bad tag name");
      while (i < doc.size() && nameChar(static_cast<unsigned char>(doc[i]))) ++i;
      std::string name = doc.substr(start, i - start);
      if (closing) {
        while (i < doc.size() && std::isspace(static_cast<unsigned char>(doc[i]))) ++i;
        if (i >= doc.size() || doc[i] != '>') return at(i, "bad end tag");
        if (open.empty() || open.back() != name) return at(i, "end tag </" + name + "> does not match");
        open.pop_back();
        ++i;
        continue;
      }
      if (open.empty() && rootSeen) return at(i, "second root element <" + name + ">");
      // Attributes.
      for (;;) {
        size_t spaces = i;
        while (i < doc.size() && std::isspace(static_cast<unsigned char>(doc[i]))) ++i;
        if (i >= doc.size()) return at(i, "unterminated tag");
        if (doc[i] == '>' || doc.compare(i, 2, "/>") == 0) break;
        if (i == spaces) return at(i, "attribute without blank before it");
        size_t aStart = i;
        if (!nameStart(static_cast<unsigned char>(doc[i]))) return at(i, "bad attribute name");
        while (i < doc.size() && nameChar(static_cast<unsigned char>(doc[i]))) ++i;
        if (aStart == i || i >= doc.size() || doc[i] != '=') return at(i, "attribute without value");
        ++i;
        if (i >= doc.size() || (doc[i] != '"' && doc[i] != '\'')) return at(i, "unquoted attribute");
        char quote = doc[i++];
        while (i < doc.size() && doc[i] != quote) {
          if (doc[i] == '<') return at(i, "'<' in attribute");
          if (doc[i] == '&') {
            if (!entity(doc, i)) return at(i, "bad entity in attribute");
          } else {
            ++i;
          }
        }
        if (i >= doc.size()) return at(i, "unterminated attribute");
        ++i;
      }
      rootSeen = true;
      if (doc[i] == '/') {
        i += 2;
      } else {
        open.push_back(name);
        ++i;
      }
      continue;
    }
    if (open.empty() && !std::isspace(c)) return at(i, "text outside the root element");
    if (c == '&') {
      if (!entity(doc, i)) return at(i, "bad entity in text");
      continue;
    }
    ++i;
  }
  if (!open.empty()) return "element <" + open.back() + "> not closed";
  if (!rootSeen) return "no root element";
  return std::string();
}

}  // namespace xmlcheck
