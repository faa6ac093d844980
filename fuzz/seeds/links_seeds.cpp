// Writes the seed corpora of the link scanner's and the description reader's
// fuzz targets: generated document files (their links name the scanned file
// itself, so that its matching steps run too, and files of 64 KiB that repeat
// what the scans look for) and small load descriptions.
//
//   links_seeds <fuzz folder>
#include <cstdio>
#include <string>
#include <vector>

#include "CATIADocumentBytes.h"

using docbytes::Document;
using docbytes::linkTag;
using docbytes::partTag;

namespace {

// Binary mode keeps the bytes unchanged on Windows too, where text mode would turn each \n into
// \r\n. fopen creates the file but not its folder, so both corpus folders must exist beforehand.
void write(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    return;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Ends every line with CR LF, the last one included; an empty list gives an empty string.
std::string lines(const std::vector<std::string>& all) {
  std::string out;
  for (const std::string& line : all) out += line + "\r\n";
  return out;
}

// everyKind stores its document under this same file name; change both together, or its links no
// longer lead back to the file that holds them.
const char* const kSelf = "scanned.CATPart";

// Tags tie the pieces together: linkTag(1) joins the link to Pub1 with the publication of Pub1,
// and linkTag(2) joins the link made by part tag, which has an empty publication name, with the
// tag held at the end.
Document everyKind(int release) {
  return Document::part(release)
      .storedAs("D:\\data\\scanned.CATPart")
      .context("asm.CATProduct")
      .externalReference("..!Product1!Part.1")
      .externalReference("..!Short", false)
      .importWithoutPublication("imported.CATPart", partTag(1))
      .multiModelLink(kSelf, "Pub1", linkTag(1))
      .multiModelLinkByTag("D:\\data\\other.CATPart", partTag(2), "", linkTag(2))
      .publishes("Pub1", linkTag(1))
      .holdsTag(linkTag(2));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: links_seeds <fuzz folder>\n");
    return 2;
  }
  const std::string links = std::string(argv[1]) + "/corpus/search_links/";
  // One content under three releases, the middle one with big-endian counts, so that these seeds
  // differ in format and not in what they link to.
  write(links + "r19_every_kind", everyKind(19).bytes());
  write(links + "r18_every_kind_big_endian", everyKind(18).bigEndianCounts().bytes());
  write(links + "r16_every_kind", everyKind(16).bytes());
  // Publications come in the reverse order of the links, Pub2 before Pub1, so that matching by
  // position alone would pair the wrong ones. Only linkTag(2) is also a geometry input.
  write(links + "r19_shape_keys", Document::part(19)
                                      .multiModelLink(kSelf, "Pub1", linkTag(1))
                                      .multiModelLink(kSelf, "Pub2", linkTag(2))
                                      .geometryInput(linkTag(2))
                                      .publishes("Pub2", linkTag(2), true)
                                      .publishes("Pub1", linkTag(1), true)
                                      .bytes());
  write(links + "r16_parameters", Document::part(16)
                                      .multiModelLink(kSelf, "Length", linkTag(1))
                                      .publishesParameter("Length", linkTag(1))
                                      .bytes());
  // Each link tag appears twice, once where it is asked for and once where it is held: 1 in the
  // link and Pub1, 2 in r12Tag and Name1, 3 as extra input and dimension tag, 4 as geometry input
  // and raw mechanical bytes.
  write(links + "r12_older_scans", Document::part(12)
                                       .multiModelLink(kSelf, "Pub1", linkTag(1))
                                       .extraInputTag(linkTag(3))
                                       .geometryInput(linkTag(4))
                                       .r12Link(kSelf, partTag(3), 3)
                                       .r12Tag(linkTag(2))
                                       .publishes("Pub1", linkTag(1))
                                       .publishes("Name1", linkTag(2))
                                       .holdsDimensionTag(linkTag(3))
                                       .raw("mechanical", linkTag(4))
                                       .bytes());
  write(links + "drawing", Document::drawing(19)
                               .catiaPart(kSelf, partTag(1))
                               .catiaProduct("asm.CATProduct")
                               .catiaPart("D:\\data\\gone.CATPart", partTag(2), false)
                               .catiaPart("D:\\data\\shifted.CATPart", partTag(3), true, 1)
                               .bytes());
  // Takes the release 19 document and leaves one block out, so that a scan meets the same links
  // without it.
  write(links + "no_version_block", everyKind(19).omit("CATSummaryInformation").bytes());
  // What a scan looks for, repeated: each scan must stay linear in the file.
  for (const docbytes::NamedDocument& d : docbytes::repetitiveDocuments(64u << 10))
    write(links + d.name, d.document.bytes());

  const std::string desc = std::string(argv[1]) + "/corpus/read_desc_for_load/";
  // The 3 counts the elements appended below: product, part and drawing. It sits at index 3, which
  // the last seed relies on.
  const std::vector<std::string> head{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
                                      "<DESCFILE>",
                                      "<NBElements>",
                                      "3",
                                      "</NBElements>",
                                      "<Options>",
                                      "</Options>"};
  // ItemRev_UID R1 is the value the part below gives as its parent; the product's own parent field
  // holds ERROR instead of a UID.
  const std::vector<std::string> product{"<CATProduct>",
                                         "<Item_Info>",
                                         "<Parent_ItemRev_UID>",
                                         "ERROR",
                                         "</Parent_ItemRev_UID>",
                                         "<File_Name>",
                                         "asm.CATProduct",
                                         "</File_Name>",
                                         "<ItemRev_UID>",
                                         "R1",
                                         "</ItemRev_UID>",
                                         "<Occ_UID>",
                                         "O0",
                                         "</Occ_UID>",
                                         "</Item_Info>",
                                         "</CATProduct>"};
  // The inner count of 1 matches the single S block, which holds seven value lines.
  const std::vector<std::string> part{"<CATPart>",
                                      "<Item_Info>",
                                      "<Parent_ItemRev_UID>",
                                      "R1",
                                      "</Parent_ItemRev_UID>",
                                      "<Occ_UID>",
                                      "O1",
                                      "</Occ_UID>",
                                      "<Mask>",
                                      "2",
                                      "</Mask>",
                                      "<Load_Flag>",
                                      "1",
                                      "</Load_Flag>",
                                      "<secondaries>",
                                      "<NBElements>",
                                      "1",
                                      "</NBElements>",
                                      "<S>",
                                      "a",
                                      "x",
                                      "x",
                                      "x",
                                      "x",
                                      "x",
                                      "b",
                                      "</S>",
                                      "</secondaries>",
                                      "</Item_Info>",
                                      "</CATPart>"};
  const std::vector<std::string> drawing{"<CATDrawing>", "<Item_Info>", "</Item_Info>", "</CATDrawing>"};
  std::vector<std::string> all = head;
  for (const auto* e : {&product, &part, &drawing}) all.insert(all.end(), e->begin(), e->end());
  all.push_back("</DESCFILE>");
  write(desc + "load", lines(all));
  // Keeps 7 + 16 + 10 = 33 lines: the head, the product and the part up to its mask value 2, so
  // the text stops before the closing Mask tag with three elements still announced.
  std::vector<std::string> cut(all.begin(),
                               all.begin() + static_cast<long>(head.size() + product.size() + 10));
  write(desc + "truncated", lines(cut));
  std::vector<std::string> many = all;
  // Fits a signed 32-bit integer, whose maximum is 2147483647, so it is still a plain number while
  // only three elements follow.
  many[3] = "2000000000";
  write(desc + "count_above_elements", lines(many));
  return 0;
}
