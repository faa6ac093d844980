// The world of a link-scanner test: the document tools' world, generated
// document files below cad(), and the scanner's answers as plain rows.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "CATIADocumentBytes.h"
#include "CATListOfCATUnicodeString.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsLinks.h"
#include "RQ3TestSupport.h"
#include "ToolsTestWorld.h"

// One link as the tests compare it: file, type, reference, tag found.
struct LinkRow {
  std::string file, type, reference;
  int tagFound = 0;
  bool operator==(const LinkRow& o) const {
    return std::tie(file, type, reference, tagFound) == std::tie(o.file, o.type, o.reference, o.tagFound);
  }
};

inline std::ostream& operator<<(std::ostream& out, const LinkRow& r) {
  return out << "{" << r.file << ", " << r.type << ", " << r.reference << ", " << r.tagFound << "}";
}

class LinksTestWorld : public ToolsTestWorld {
 protected:
  // The Windows spelling of a file below cad(); the scanner reports such names.
  std::string win(const std::string& name) const { return docbytes::windowsPath(cad() + "/" + name); }
  // The files directory the callers pass: ends with a separator.
  CATUnicodeString filesDirectory() const {
    return CATUnicodeString((docbytes::windowsPath(cad()) + "\\").c_str());
  }

  void write(const std::string& name, const docbytes::Document& document) {
    rq3test::writeFile(cad() + "/" + name, document.bytes());
  }

  // searchLinks on the file below cad(); the lists checked to be parallel.
  std::vector<LinkRow> scan(const std::string& name, const std::string& linkType = "MMLAssy",
                            unsigned char* incomplete = nullptr) {
    double count = -1;
    CATListValCATUnicodeString files, types, references, reserved1, reserved2;
    RQ3CAAToolsVector<unsigned char> tags;
    unsigned char flag = 7;
    EXPECT_EQ(RQ3CAAToolsLinks::searchLinks(CATUnicodeString(win(name).c_str()),
                                            CATUnicodeString(linkType.c_str()), filesDirectory(), count,
                                            files, types, references, reserved1, reserved2, tags, flag),
              0);
    if (incomplete) *incomplete = flag;
    std::vector<LinkRow> rows;
    EXPECT_EQ(count, files.Size());
    EXPECT_EQ(types.Size(), files.Size());
    EXPECT_EQ(references.Size(), files.Size());
    EXPECT_EQ(reserved1.Size(), files.Size());
    EXPECT_EQ(reserved2.Size(), files.Size());
    EXPECT_EQ(tags.size(), files.Size());
    for (int i = 1; i <= files.Size() && i <= types.Size() && i <= references.Size() && i <= tags.size(); ++i)
      rows.push_back({text(files[i]), text(types[i]), text(references[i]), tags[i - 1]});
    return rows;
  }

  static std::vector<LinkRow> rows(const RQ3CAAToolsLinkVector& links) {
    std::vector<LinkRow> out;
    for (int i = 0; i < links.size(); ++i)
      out.push_back({text(links[i].get_linkedFileName()), text(links[i].get_type()),
                     text(links[i].get_reference()), links[i].get_link_tag_found()});
    return out;
  }

  static std::string bytesText(const RQ3CAAToolsString& s) {
    std::string out;
    for (unsigned int i = 0; i < s.size(); ++i) out += s[i];
    return out;
  }
  static std::vector<std::string> texts(const RQ3CAAToolsStringVector& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.size(); ++i) out.push_back(bytesText(list[i]));
    return out;
  }

  // The file below cad() in memory, for the scans that take data.
  RQ3CAAToolsString* load(const std::string& name) {
    RQ3CAAToolsCommon tools;
    return tools.readBinaryFile(CATUnicodeString(win(name).c_str()));
  }
  RQ3CAAToolsString pathBytes(const std::string& name) const {
    const std::string p = win(name);
    return RQ3CAAToolsString(p.data(), static_cast<int>(p.size()));
  }
};
