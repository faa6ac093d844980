// The link scanner's entry, the version block, the general scan and the drawing scan.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "LinksTestWorld.h"
#include "RQ3CAAToolsCommon.h"

using docbytes::Document;
using docbytes::linkTag;
using docbytes::partTag;

namespace {

// Most tests build small part, product and drawing files with docbytes::Document, write them to
// the CAD directory, scan one by name and compare the rows that come back. A row holds the linked
// file, the link type, the reference or publication and a flag that is 1 when the link's tag was
// matched in the linked part. Rows are compared as whole vectors, so their order and the absence
// of repeats are checked too. Linked files have to be written before the scan, because multi-model
// links are resolved by reading them. Three tests go beneath that and call getVersion,
// getMmlPublication, getMMLTag or searchLinks directly.
class RQ3CAAToolsLinksTest : public LinksTestWorld {};

// These are the type texts expected in the rows. "MML" is also a filter value, and the filters
// differ by case: "MMLAssy" lets multi-model links through while "MMLASSY" leaves them out, so the
// spelling in each scan call matters.
const char* const kContext = "MMLAssy_Context";
const char* const kRef = "MMLAssy_Ref";
const char* const kImport = "MMLAssy_ImportNotPub";
const char* const kMML = "MML";

}  // namespace

// The flag starts at 7, a value the scan is not expected to give, so the 0 checked afterwards
// shows that it is written even when the file is missing, empty or a directory.
TEST_F(RQ3CAAToolsLinksTest, FilesThatGiveNoLinks) {
  rq3test::writeFile(cad() + "/empty.CATPart", "");
  mkdir((cad() + "/folder.CATPart").c_str(), 0755);
  for (const char* name : {"missing.CATPart", "empty.CATPart", "folder.CATPart"}) {
    unsigned char incomplete = 7;
    EXPECT_EQ(scan(name, "MMLAssy", &incomplete), std::vector<LinkRow>()) << name;
    EXPECT_EQ(incomplete, 0) << name;
  }

  // A file of 2 GiB or more is refused with the position message (a sparse file: nothing is written).
  const std::string huge = cad() + "/huge.CATPart";
  rq3test::writeFile(huge, "");
  // 2147483648 is 2^31, one more than a signed 32-bit integer can hold. truncate does not create a
  // file, so the empty one has to be written first.
  ASSERT_EQ(::truncate(huge.c_str(), 2147483648ll), 0);
  EXPECT_EQ(scan("huge.CATPart"), std::vector<LinkRow>());
  // The empty result alone would not tell a refusal from a file that was read and held no links;
  // the journal entry with the full path does.
  EXPECT_NE(xmlJournal().find("Error while reading (ftell is failed) [" + win("huge.CATPart") +
                              "]. readBinaryFile return NULL."),
            std::string::npos);
}

// The result and the numbers have to be looked at together. A result of 0 does not mean that every
// number was found: without the whole block all three are 0 and the result is still 0, while a
// missing closing version tag gives version 0 with result 1.
TEST_F(RQ3CAAToolsLinksTest, VersionBlock) {
  struct Case {
    const char* what;
    Document document;
    int version, release, servicePack, result;
  } cases[] = {
      {"complete", Document::part(19), 5, 19, 3, 0},
      {"without /<Version>", Document::part(21).omitTag("/<Version>"), 0, 21, 3, 1},
      // The closing tag holds the opening one: found there, it encloses no number.
      {"without <Release>", Document::part(21).omitTag("<Release>"), 5, 0, 3, 0},
      {"without either release tag", Document::part(21).omitTag("<Release>").omitTag("/<Release>"), 5, 0, 3,
       1},
      {"without the block", Document::part(19).omit("CATSummaryInformation"), 0, 0, 0, 0},
      {"blanks and a sign", Document::part(0).versionTexts(" 5", "+18 ", "-2"), 5, 18, -2, 0},
  };
  for (Case& c : cases) {
    const std::string bytes = c.document.bytes();
    RQ3CAAToolsString data(bytes.data(), static_cast<int>(bytes.size()));
    // All three start at -1, so the zeros expected for absent tags show that getVersion sets its
    // outputs on those paths as well. The last case shows how number texts are read: " 5" gives 5,
    // "+18 " gives 18 and "-2" keeps its sign.
    int version = -1, release = -1, servicePack = -1;
    EXPECT_EQ(RQ3CAAToolsLinks::getVersion(&data, version, release, servicePack), c.result) << c.what;
    EXPECT_EQ(version, c.version) << c.what;
    EXPECT_EQ(release, c.release) << c.what;
    EXPECT_EQ(servicePack, c.servicePack) << c.what;
  }
}

// Six releases in two byte orders make twelve rounds, and in each one part holds all four kinds of
// link. The expected rows are the same in every round, so a difference in layout between releases
// must not show in the result.
TEST_F(RQ3CAAToolsLinksTest, EveryLinkKindInEachReleaseFamily) {
  // Releases before 17, 17 and 18, 19 on; counts in both byte orders.
  for (int release : {12, 16, 17, 18, 19, 25}) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE("release " + std::to_string(release) + (bigEndian ? " big-endian" : " little-endian"));
      Document p1 = Document::part(release)
                        .storedAs("D:\\data\\p1.CATPart")
                        .context(win("asm.CATProduct"))
                        .externalReference("..!Product1!Part.1")
                        .importWithoutPublication(win("imported.CATPart"), partTag(1))
                        .multiModelLink(win("p2.CATPart"), "Pub1", linkTag(1));
      // Only the pointing part has its counts turned; the linked files keep the order they are
      // built with.
      if (bigEndian) p1.bigEndianCounts();
      write("p1.CATPart", p1);
      // p2 publishes Pub1 under linkTag(1), the tag that p1's multi-model link carries. That match
      // fills in the publication name and sets the flag to 1 in the last expected row.
      write("p2.CATPart", Document::part(release).publishes("Pub1", linkTag(1)));
      write("asm.CATProduct", Document::product(release));
      write("imported.CATPart", Document::part(release));

      // Each kind fills different columns: an external reference has no file, a context or an
      // import has no reference, and the flag is 1 for the matched multi-model link alone.
      const LinkRow context{win("asm.CATProduct"), kContext, "", 0};
      const LinkRow reference{"", kRef, "..!Product1!Part.1", 0};
      const LinkRow import{win("imported.CATPart"), kImport, "", 0};
      const LinkRow multiModel{win("p2.CATPart"), kMML, "Pub1", 1};
      const std::vector<LinkRow> all{context, reference, import, multiModel};
      EXPECT_EQ(scan("p1.CATPart", "MMLAssy"), all);
      EXPECT_EQ(scan("p1.CATPart", ""), all);
      // One spelling apart from the filter above, this one drops the multi-model row and keeps the
      // other three; "MML" below does the reverse.
      EXPECT_EQ(scan("p1.CATPart", "MMLASSY"), (std::vector<LinkRow>{context, reference, import}));
      unsigned char incomplete = 7;
      EXPECT_EQ(scan("p1.CATPart", "MML", &incomplete), std::vector<LinkRow>{multiModel});
      EXPECT_EQ(incomplete, 0);
    }
  }
}

// A reference found twice is listed once, at its first place: the third one repeats the first, so
// four records give three rows. The last holds a two-byte UTF-8 character, which has to come
// through unchanged.
TEST_F(RQ3CAAToolsLinksTest, ExternalReferences) {
  write("p1.CATPart", Document::part(19)
                          .externalReference("..!Product1!Part.1")
                          .externalReference("..!Part2", false)
                          .externalReference("..!Product1!Part.1")
                          .externalReference("..!M\xC3\xBCller"));
  EXPECT_EQ(scan("p1.CATPart", "MMLASSY"), (std::vector<LinkRow>{{"", kRef, "..!Product1!Part.1", 0},
                                                                 {"", kRef, "..!Part2", 0},
                                                                 {"", kRef, "..!M\xC3\xBCller", 0}}));

  // Without a property block they are still read (to the end of the file); nothing else is.
  write("p2.CATPart", Document::part(19)
                          .omit("CATDocumentProperty")
                          .externalReference("..!Ref")
                          .context(win("asm.CATProduct"))
                          .importWithoutPublication(win("imported.CATPart"), partTag(1)));
  EXPECT_EQ(scan("p2.CATPart"), (std::vector<LinkRow>{{"", kRef, "..!Ref", 0}}));

  // A 4-byte count is the reference's length, "..!" included; a single byte is one more.
  const std::string countOf12 = std::string("\x00\x0C\x00\x00\x00", 5) + "..!123456789xyzw";
  // The byte 0x0C is 12, one more than the 11 characters of "..!abcdefgh", so "xyzw" is left out.
  // In the text above, 0C 00 00 00 is a 4-byte 12 and covers "..!123456789" exactly. The q bytes
  // keep the place before the single byte from holding zeros.
  const std::string byteOf12 = std::string("qqqq\x0C") + "..!abcdefghxyzw";
  write("p3.CATPart", Document::part(19).raw("references", countOf12 + byteOf12));
  EXPECT_EQ(scan("p3.CATPart"),
            (std::vector<LinkRow>{{"", kRef, "..!123456789", 0}, {"", kRef, "..!abcdefgh", 0}}));

  // A length below 1 ends the step there.
  write("p4.CATPart", Document::part(19)
                          .raw("references", std::string("\x00\x01\x00\x00\x00", 5) + "..!x")
                          .externalReference("..!Later"));
  // The count of 1 is smaller than the "..!" it is meant to include. Since the step ends there,
  // the well-formed "..!Later" behind it is not listed either.
  EXPECT_EQ(scan("p4.CATPart"), std::vector<LinkRow>());
}

// The part under test has two inputs, Pub1 and Pub2, and the linked file decides how many of them
// are matched. With no tag matched, the two links to one file shrink to a single row with an empty
// publication and flag 0.
TEST_F(RQ3CAAToolsLinksTest, CompletenessOfTheMultiModelLinks) {
  write("full.CATPart", Document::part(19).holdsTag(linkTag(1)).holdsTag(linkTag(2)));
  write("half.CATPart", Document::part(19).holdsTag(linkTag(1)));
  write("none.CATPart", Document::part(19));
  struct Case {
    const char* what;
    const char* linked;
    std::vector<LinkRow> links;
    int incomplete;
  } cases[] = {
      {"every input matched",
       "full.CATPart",
       {{win("full.CATPart"), kMML, "Pub1", 1}, {win("full.CATPart"), kMML, "Pub2", 1}},
       0},
      {"fewer links than inputs", "half.CATPart", {{win("half.CATPart"), kMML, "Pub1", 1}}, 1},
      {"a link without its tag", "none.CATPart", {{win("none.CATPart"), kMML, "", 0}}, 1},
  };
  for (const Case& c : cases) {
    // The pointing part is written anew for each case because the linked file's name is part of
    // its bytes; the three linked files stay as they are.
    write("p1.CATPart", Document::part(19)
                            .multiModelLink(win(c.linked), "Pub1", linkTag(1))
                            .multiModelLink(win(c.linked), "Pub2", linkTag(2)));
    unsigned char incomplete = 7;
    EXPECT_EQ(scan("p1.CATPart", "MML", &incomplete), c.links) << c.what;
    EXPECT_EQ(incomplete, c.incomplete) << c.what;
    // Only the multi-model filter tells.
    EXPECT_EQ(scan("p1.CATPart", "MMLAssy", &incomplete), c.links) << c.what;
    // The same variable is used again, so after the second and third case it goes from 1 back to
    // 0: a scan with another filter resets it rather than leaving it alone.
    EXPECT_EQ(incomplete, 0) << c.what;
  }
}

// The linked parts are tried in the order in which p1 names them, and that order decides who gets
// a tag. An unreadable file gives no row at all, whereas a readable one without a match still
// gives a row with flag 0.
TEST_F(RQ3CAAToolsLinksTest, EachLinkedPartIsReadForItsTags) {
  // p2 cannot be read, p3 holds no tag, p4 and p5 both hold the one tag.
  write("p3.CATPart", Document::part(19));
  write("p4.CATPart", Document::part(19).holdsTag(linkTag(1)));
  // p5 holds linkTag(1) under another publication name and comes from an older release than p1.
  // Its row stays empty because p4, named earlier, has already taken the tag; swapping the two in
  // p1 would change the result.
  write("p5.CATPart", Document::part(16).publishes("Other", linkTag(1)));
  write("p1.CATPart", Document::part(19)
                          .genericLocatePart(win("p2.CATPart"))
                          .genericLocatePart(win("p3.CATPart"))
                          .multiModelLink(win("p4.CATPart"), "Pub1", linkTag(1))
                          .genericLocatePart(win("p5.CATPart")));
  // A tag matched in one linked part is not matched again in a later one.
  EXPECT_EQ(scan("p1.CATPart", "MML"), (std::vector<LinkRow>{{win("p3.CATPart"), kMML, "", 0},
                                                             {win("p4.CATPart"), kMML, "Pub1", 1},
                                                             {win("p5.CATPart"), kMML, "", 0}}));
}

// A part tag ties the record that names a file to the place where that tag is used, and the place
// gives the link its type. p3 is named after p2 but listed before it, as imports come ahead of
// multi-model links; p4 gives no row because its tag is used nowhere.
TEST_F(RQ3CAAToolsLinksTest, PartsLocatedByCATIAAreSortedByWhereTheirTagStands) {
  for (int release : {16, 18, 19}) {
    SCOPED_TRACE("release " + std::to_string(release));
    write("p2.CATPart", Document::part(release).publishes("Pub1", linkTag(1)));
    write("p1.CATPart", Document::part(release)
                            .multiModelLinkByTag(win("p2.CATPart"), partTag(1), "Pub1", linkTag(1))
                            .importWithoutPublication(win("p3.CATPart"), partTag(2))
                            .catiaPart(win("p4.CATPart"), partTag(3)));  // its tag stands nowhere
    EXPECT_EQ(scan("p1.CATPart"), (std::vector<LinkRow>{{win("p3.CATPart"), kImport, "", 0},
                                                        {win("p2.CATPart"), kMML, "Pub1", 1}}));
  }
}

TEST_F(RQ3CAAToolsLinksTest, ManyPartsAreSortedAsAFewAre) {
  // Enough tags to be looked for all at once: the same parts, in the same order, once each.
  for (int release : {16, 19}) {
    SCOPED_TRACE("release " + std::to_string(release));
    write("p2.CATPart", Document::part(release).publishes("Pub1", linkTag(1)));
    Document p1 =
        Document::part(release).multiModelLinkByTag(win("p2.CATPart"), partTag(1), "Pub1", linkTag(1));
    // Six file names for twelve parts: every third part's tag stands nowhere.
    for (int k = 2; k < 14; ++k) {
      // k runs from 2 to 13 and k % 6 makes names repeat, so k = 2 and k = 8 both name i2.CATPart.
      const std::string file = win("i" + std::to_string(k % 6) + ".CATPart");
      if (k % 3 == 0)
        p1.catiaPart(file, partTag(k));
      else
        p1.importWithoutPublication(file, partTag(k));
    }
    // Leaving out k = 3, 6, 9 and 12, the imports are i2, i4, i5, i1, i2, i4, i5, i1. With repeats
    // dropped at their first place, i2, i4, i5 and i1 remain, and the multi-model part follows
    // although it was added first.
    const std::vector<LinkRow> expected{{win("i2.CATPart"), kImport, "", 0},
                                        {win("i4.CATPart"), kImport, "", 0},
                                        {win("i5.CATPart"), kImport, "", 0},
                                        {win("i1.CATPart"), kImport, "", 0},
                                        {win("p2.CATPart"), kMML, "Pub1", 1}};
    write("p1.CATPart", p1);
    EXPECT_EQ(scan("p1.CATPart"), expected);
  }
}

// Inputs and tags do not make a link by themselves. p2 holds linkTag(1) and p1 has both an input
// and a tag that fit it, but no record in p1 properly names p2, so there is nothing to attach them
// to.
TEST_F(RQ3CAAToolsLinksTest, RecordsThatNameNoDocumentGiveNoLink) {
  write("p2.CATPart", Document::part(19).holdsTag(linkTag(1)));
  write("p1.CATPart", Document::part(19)
                          .catiaProduct(win("asm.CATProduct"), false)
                          .catiaPart(win("p3.CATPart"), partTag(1), false)
                          .raw("afterContainer", partTag(1))
                          .genericLocatePart(win("p2.CATPart"), false)
                          .publicationInput("Pub1", linkTag(1))
                          .linkTagOnly(linkTag(1)));
  EXPECT_EQ(scan("p1.CATPart"), std::vector<LinkRow>());
}

TEST_F(RQ3CAAToolsLinksTest, InputsArePlacedByTheShapeKeysOfTheLinkedPart) {
  for (int release : {18, 19}) {
    SCOPED_TRACE("release " + std::to_string(release));
    // Three inputs for two tags: the linked part's shape keys decide which publication a tag is.
    write("p2.CATPart",
          Document::part(release).publishes("Pub2", linkTag(2), true).publishes("Pub1", linkTag(1), true));
    // p2 publishes Pub2 before Pub1 while p1 uses them the other way round, so rows that followed
    // the linked part's order would come out reversed. The geometry input repeats linkTag(2) and
    // must not add a third row.
    write("p1.CATPart", Document::part(release)
                            .multiModelLink(win("p2.CATPart"), "Pub1", linkTag(1))
                            .multiModelLink(win("p2.CATPart"), "Pub2", linkTag(2))
                            .geometryInput(linkTag(2)));
    EXPECT_EQ(scan("p1.CATPart", "MML"), (std::vector<LinkRow>{{win("p2.CATPart"), kMML, "Pub1", 1},
                                                               {win("p2.CATPart"), kMML, "Pub2", 1}}));
  }
  // Keys are read with the markers of the linked part's own release.
  write("p2.CATPart", Document::part(18)
                          .versionTexts("5", "19", "0")
                          .publishes("Pub2", linkTag(2), true)
                          .publishes("Pub1", linkTag(1), true));
  // p2 is laid out as release 18 but states 19, so the keys are looked for with the wrong markers
  // and none is found. Both links then fall together into one unmatched row. The p1 scanned here
  // is the one left by the last round of the loop, release 19.
  EXPECT_EQ(scan("p1.CATPart", "MML"), (std::vector<LinkRow>{{win("p2.CATPart"), kMML, "", 0}}));
}

// An empty publication does not mean that a link is unmatched. p3 holds linkTag(2) but no
// publication name for it, so its row has an empty reference and flag 1; the flag is what tells
// the two apart.
TEST_F(RQ3CAAToolsLinksTest, PublicationsOfLinkedPartsBefore17) {
  write("p2.CATPart", Document::part(16).publishesParameter("Length", linkTag(1)));
  write("p3.CATPart",
        Document::part(16).raw("multiModel", "FromExternalSpecification").raw("mechanical", linkTag(2)));
  write("p1.CATPart", Document::part(16)
                          .multiModelLink(win("p2.CATPart"), "Length", linkTag(1))
                          .multiModelLink(win("p3.CATPart"), "", linkTag(2)));
  EXPECT_EQ(scan("p1.CATPart", "MML"),
            (std::vector<LinkRow>{{win("p2.CATPart"), kMML, "Length", 1}, {win("p3.CATPart"), kMML, "", 1}}));
}

TEST_F(RQ3CAAToolsLinksTest, InputsAndTagsOfThePointingPart) {
  // The lengths are given because a literal with zero bytes would otherwise be cut at the first
  // one: kept would lose its last two bytes, the very ones that make it count as a tag.
  const std::string ignored("\x12\x34\x56\x78", 4), kept("\x12\x34\x00\x00", 4);
  write("p1.CATPart", Document::part(19)
                          .publicationInput("A", linkTag(1))
                          .geometryInput(linkTag(2))
                          .publicationInput("B", linkTag(3))
                          .linkTagOnly(linkTag(1))
                          .linkTagOnly(ignored)
                          .linkTagOnly(linkTag(1))
                          .linkTagOnly(kept));
  RQ3CAAToolsString* data = load("p1.CATPart");
  ASSERT_NE(data, nullptr);
  // Both scans below work on a range that the caller provides, here from the application
  // container's marker to the property block. The 9 and 19 in these searches are the lengths of
  // the marker texts; the 19 passed to the scans is the release.
  const int from = data->indexOf(RQ3CAAToolsString("AppliCont", 9), 0, 0xFFFFFFFFu, 0);
  const int to = data->indexOf(RQ3CAAToolsString("CATDocumentProperty", 19), 0, 0xFFFFFFFFu, 0);
  RQ3CAAToolsStringVector inputs, tags;
  RQ3CAAToolsLinks::getMmlPublication(data, 19, from, to, inputs);
  RQ3CAAToolsLinks::getMMLTag(data, 19, from, to, tags);
  // The test owns what load returned and frees it after the last scan that reads it.
  delete data;
  // A geometry input has no publication name but keeps its place as an empty text, so the list
  // still has one entry for each input, in file order.
  EXPECT_EQ(texts(inputs), (std::vector<std::string>{"A", "", "B"}));
  // A tag without two zero bytes in a row is ignored; one found twice is listed once.
  EXPECT_EQ(texts(tags), (std::vector<std::string>{linkTag(1), kept}));
}

TEST_F(RQ3CAAToolsLinksTest, DrawingScan) {
  write("p1.CATPart", Document::part(19));
  write("p5.CATPart", Document::part(19));
  write("sheet.CATDrawing",
        Document::drawing(19)
            .catiaPart(win("p1.CATPart"), partTag(1))
            .catiaProduct(win("asm.CATProduct"))
            .catiaPart(win("p1.CATPart"), partTag(2))           // the same file again
            .catiaPart(win("p3.CATPart"), partTag(3), false)    // names no document
            .catiaPart(win("p4.CATPart"), partTag(4), true, 1)  // its type word is misplaced
            .genericLocatePart(win("p6.CATPart"))
            .catiaPart("p5.CATPart", partTag(5)));  // a bare name, found in the files directory
  const char* const kDrawing = "MMLDrawing";
  // asm.CATProduct is not written by this test and still has a row, so a drawing's link does not
  // depend on the file being there. The generic locate record for p6 gives none, and the bare name
  // p5.CATPart comes back with its full path.
  EXPECT_EQ(scan("sheet.CATDrawing", kDrawing),
            (std::vector<LinkRow>{{win("p1.CATPart"), kDrawing, "", 0},
                                  {win("asm.CATProduct"), kDrawing, "", 0},
                                  {win("p5.CATPart"), kDrawing, "", 0}}));
  // Without the end of the property block there is nothing to read.
  write("open.CATDrawing", Document::drawing(19).omit("FINJPL").catiaPart(win("p1.CATPart"), partTag(1)));
  EXPECT_EQ(scan("open.CATDrawing", kDrawing), std::vector<LinkRow>());
}

// Each call finds two links. The lists grow from call to call, while count is set anew.
TEST_F(RQ3CAAToolsLinksTest, SearchLinksAppendsToTheCallersLists) {
  write("p1.CATPart", Document::part(19).context(win("asm.CATProduct")).externalReference("..!Ref"));
  double count = 0;
  CATListValCATUnicodeString files, types, references, reserved1, reserved2;
  files.Append("earlier");
  RQ3CAAToolsVector<unsigned char> tags;
  unsigned char incomplete = 0;
  const CATUnicodeString path(win("p1.CATPart").c_str());
  for (int call = 0; call < 2; ++call)
    RQ3CAAToolsLinks::searchLinks(path, "MMLAssy", filesDirectory(), count, files, types, references,
                                  reserved1, reserved2, tags, incomplete);
  EXPECT_EQ(count, 2);  // this call's links
  // One earlier entry and two links from each of two calls make 5. The other lists had no earlier
  // entry and hold 4, so the same link stands one place further on in files: the second call's
  // context is files[4] but types[3].
  ASSERT_EQ(files.Size(), 5);
  EXPECT_EQ(text(files[1]), "earlier");
  EXPECT_EQ(text(files[4]), win("asm.CATProduct"));
  EXPECT_EQ(types.Size(), 4);
  EXPECT_EQ(text(types[3]), kContext);
  EXPECT_EQ(text(references[4]), "..!Ref");
  EXPECT_EQ(reserved1.Size(), 4);
  EXPECT_EQ(tags.size(), 4);
  const std::string journal = xmlJournal();
  EXPECT_NE(journal.find("RQ3CAAToolsLinks::searchLinks"), std::string::npos);
}

// One well-formed part is damaged in a single place for each case while p2 stays intact, so lost
// links can come from that damage alone.
TEST_F(RQ3CAAToolsLinksTest, CountsInTheFileNeitherHangTheScanNorReadOutsideIt) {
  write("p2.CATPart", Document::part(19).holdsTag(linkTag(1)));
  const std::string good = Document::part(19)
                               .context(win("asm.CATProduct"))
                               .multiModelLink(win("p2.CATPart"), "Pub1", linkTag(1))
                               .bytes();
  const size_t block = good.find("CATDocumentProperty");
  ASSERT_NE(block, std::string::npos);
  // As many bytes are replaced as are put in, so the length of the file and the offsets worked out
  // below hold for every patched copy.
  auto patched = [&](size_t at, const std::string& bytes) {
    std::string out = good;
    out.replace(at, bytes.size(), bytes);
    return out;
  };
  const size_t header = block + 39;  // the header's character count
  // The offset depends on the header's count: with 10 characters it is header + 6 + 30 + 39, that
  // is header + 75. Only the lowest byte of the count is read, which is enough below 256, and the
  // cast keeps a byte of 0x80 or more from turning negative.
  const size_t firstRecord = header + 6 + 3 * static_cast<unsigned char>(good[header]) + 39;
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<LinkRow> links;
  } cases[] = {
      {"a record count far beyond the records",
       patched(block + 31, std::string("\xFF\xFF\xFF\x7F", 4)),
       {{win("asm.CATProduct"), kContext, "", 0}, {win("p2.CATPart"), kMML, "Pub1", 1}}},
      {"a header count far beyond the file", patched(header, std::string("\xF0\xFF\xFF\x7F", 4)), {}},
      {"a record length far beyond the file", patched(firstRecord, std::string("\xF0\xFF\xFF\x0F", 4)), {}},
      {"a negative record length", patched(firstRecord, std::string("\xF0\xFF\xFF\xFF", 4)), {}},
      {"the file cut inside its records", good.substr(0, firstRecord + 20), {}},
  };
  // The patches are little-endian: FF FF FF 7F is 2147483647, F0 FF FF 0F is 268435440 and F0 FF
  // FF FF is -16, a length that would lead backwards. A record count that is too large still gives
  // both links, as the records before the end are sound; a wrong header count or record length
  // gives none.
  for (const Case& c : cases) {
    rq3test::writeFile(cad() + "/p1.CATPart", c.bytes);
    EXPECT_EQ(scan("p1.CATPart"), c.links) << c.what;
  }
}
