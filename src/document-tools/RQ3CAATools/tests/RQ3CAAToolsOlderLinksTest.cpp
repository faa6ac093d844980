// The scans with the layouts of older releases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinksTestWorld.h"

using docbytes::Document;
using docbytes::linkTag;
using docbytes::partTag;

namespace {

class RQ3CAAToolsOlderLinksTest : public LinksTestWorld {
 protected:
  std::vector<LinkRow> allLinks(const std::string& name) {
    RQ3CAAToolsString* data = load(name);
    EXPECT_NE(data, nullptr);
    RQ3CAAToolsString path = pathBytes(name);
    std::vector<LinkRow> out = rows(RQ3CAAToolsLinks::getAllLinks(data, &path, filesDirectory()));
    delete data;
    return out;
  }
  static RQ3CAAToolsString bytes(const std::string& s) {
    return RQ3CAAToolsString(s.data(), static_cast<int>(s.size()));
  }
};

}  // namespace

TEST_F(RQ3CAAToolsOlderLinksTest, AllLinksMultiModelFirstThenContextAndImports) {
  write("p2.CATPart", Document::part(12).publishes("Pub1", linkTag(1)));
  write("p3.CATPart", Document::part(12).publishes("Name1", linkTag(2)).publishes("Name2", linkTag(3)));
  write("p1.CATPart", Document::part(12)
                          .multiModelLink(win("p2.CATPart"), "Pub1", linkTag(1))
                          .r12Link(win("p3.CATPart"), partTag(3), 3)
                          .r12Tag(linkTag(2))
                          .r12Tag(linkTag(3))
                          .context(win("asm.CATProduct"))
                          .importWithoutPublication(win("p4.CATPart"), partTag(4))
                          .externalReference("..!Ref1"));
  // The document's own generic-locate record gives no link. Of the R11/R12
  // tags, the one the R13 inputs hold (tag 1) is not used: two names for the
  // other two, and one empty reference for the third occurrence of the key.
  EXPECT_EQ(allLinks("p1.CATPart"), (std::vector<LinkRow>{{win("p2.CATPart"), "MML", "Pub1", 0},
                                                          {win("p3.CATPart"), "MML", "Name1", 0},
                                                          {win("p3.CATPart"), "MML", "Name2", 0},
                                                          {win("p3.CATPart"), "MML", "", 0},
                                                          {win("asm.CATProduct"), "MMLAssy_Context", "", 0},
                                                          {win("p4.CATPart"), "MMLAssy_ImportNotPub", "", 0},
                                                          {"", "MMLAssy_Ref", "..!Ref1", 0}}));
}

TEST_F(RQ3CAAToolsOlderLinksTest, ManyRecordsAreReadAsAFewAre) {
  // Enough keys to be looked for all at once. Each linked part publishes two
  // names for the two R11/R12 tags; a link whose key stands three times gets
  // one empty reference more. The key "xxxx" stands twice, each time followed
  // by "xx": twelve x in a row hold three keys that do not overlap.
  // The first name goes to the link itself, the others to copies after all the links.
  Document p1 = Document::part(12).r12Tag(linkTag(1)).r12Tag(linkTag(2));
  std::vector<LinkRow> expected, copies;
  for (int k = 0; k < 9; ++k) {
    const std::string file = "r" + std::to_string(k) + ".CATPart";
    write(file, Document::part(12).publishes("N1", linkTag(1)).publishes("N2", linkTag(2)));
    const bool repeated = k == 4;
    const int keys = repeated ? 2 : 1 + k % 3;
    p1.r12Link(win(file), repeated ? "abcdxxxx" : partTag(k), keys);
    expected.push_back({win(file), "MML", "N1", 0});
    copies.push_back({win(file), "MML", "N2", 0});
    if (repeated || keys == 3) copies.push_back({win(file), "MML", "", 0});
  }
  expected.insert(expected.end(), copies.begin(), copies.end());
  p1.catiaPart(win("nowhere.CATPart"), partTag(20));  // its key stands nowhere
  for (int k = 0; k < 9; ++k) {
    const std::string file = win("i" + std::to_string(k) + ".CATPart");
    p1.importWithoutPublication(file, partTag(30 + k));
    expected.push_back({file, "MMLAssy_ImportNotPub", "", 0});
  }
  write("p1.CATPart", p1);
  EXPECT_EQ(allLinks("p1.CATPart"), expected);
}

TEST_F(RQ3CAAToolsOlderLinksTest, InputsWithSeveralTagsAndGeometryInputs) {
  write("p1.CATPart", Document::part(12)
                          .publicationInput("Pub1", linkTag(1))
                          .extraInputTag(linkTag(2))
                          .publicationInput("Pub2", linkTag(3))
                          .geometryInput(linkTag(4)));
  RQ3CAAToolsString* data = load("p1.CATPart");
  ASSERT_NE(data, nullptr);
  RQ3CAAToolsStringVector publications, tags, geometryTags, r13;
  RQ3CAAToolsLinks::getPublicationAndTagForMMLLinks(data, publications, tags);
  RQ3CAAToolsLinks::getTagWithoutPubForMMLLinks(data, geometryTags);
  RQ3CAAToolsLinks::CATIAV5R11R12_getTagR13ForMMLLinks(data, r13);
  delete data;
  // A second tag marker in one input is an empty publication with its tag.
  EXPECT_EQ(texts(publications), (std::vector<std::string>{"Pub1", "", "Pub2"}));
  EXPECT_EQ(texts(tags), (std::vector<std::string>{linkTag(1), linkTag(2), linkTag(3)}));
  EXPECT_EQ(texts(geometryTags), (std::vector<std::string>{linkTag(4)}));
  EXPECT_EQ(texts(r13), (std::vector<std::string>{linkTag(1), linkTag(2), linkTag(3), linkTag(4)}));
}

TEST_F(RQ3CAAToolsOlderLinksTest, LinkedDocumentsGiveTheirNames) {
  // p2: a parameter publication for the empty publication, the geometry tag in its
  // mechanical part; p3 cannot be read, which ends the step for it and p4.
  write("p2.CATPart", Document::part(12)
                          .publishes("Pub1", linkTag(1))
                          .publishesParameter("Length", linkTag(2))
                          .raw("mechanical", linkTag(3)));
  write("p4.CATPart", Document::part(12).publishes("Pub1", linkTag(1)));
  write("p1.CATPart", Document::part(12)
                          .genericLocatePart(win("p2.CATPart"))
                          .genericLocatePart(win("p3.CATPart"))
                          .genericLocatePart(win("p4.CATPart"))
                          .publicationInput("Pub1", linkTag(1))
                          .extraInputTag(linkTag(2))
                          .geometryInput(linkTag(3)));
  RQ3CAAToolsString* data = load("p1.CATPart");
  ASSERT_NE(data, nullptr);
  RQ3CAAToolsString path = pathBytes("p1.CATPart");
  EXPECT_EQ(rows(RQ3CAAToolsLinks::getMMLLinks(data, &path, filesDirectory())),
            (std::vector<LinkRow>{{win("p2.CATPart"), "MML", "Pub1", 0},
                                  {win("p3.CATPart"), "MML", "", 0},
                                  {win("p4.CATPart"), "MML", "", 0},
                                  {win("p2.CATPart"), "MML", "Length", 0},
                                  {win("p2.CATPart"), "MML", "", 0}}));
  delete data;
}

TEST_F(RQ3CAAToolsOlderLinksTest, KeysOfTheShapeConnector) {
  const std::string key("\x01\x02\x03\x04\x05", 5), other("\x11\x12\x13\x14\x15", 5);
  RQ3CAAToolsString data =
      bytes("xxKEY" + std::string("\xD3\xB5", 2) + key + "\xFE" + std::string("\x00\x00", 2) + other +
            "\xFE" + "CATCatalogManager" + std::string("\xD3\xB5", 2) + "late!" + "\xFE");
  RQ3CAAToolsStringVector keys = RQ3CAAToolsLinks::findKey(&data, bytes("KEY"));
  EXPECT_EQ(texts(keys), (std::vector<std::string>{key, other}));
  EXPECT_EQ(texts(RQ3CAAToolsLinks::findKey(&data, bytes("NOTHERE"))), std::vector<std::string>());

  const RQ3CAAToolsString connector = bytes("ShapeConnectorAAAA_CntrNameBBBBCATCatalogManagerCCCCInputs");
  struct Case {
    const char* key;
    int inFile;
  } cases[] = {{"AAAA", 1}, {"BBBB", 0}, {"CCCC", 1}, {"DDDD", 0}};
  for (const Case& c : cases) {
    RQ3CAAToolsStringVector one;
    one.add(bytes(c.key));
    EXPECT_EQ(RQ3CAAToolsLinks::isKeyInFile(connector, one), c.inFile) << c.key;
  }
  RQ3CAAToolsStringVector any;
  any.add(bytes("AAAA"));
  EXPECT_EQ(RQ3CAAToolsLinks::isKeyInFile(bytes("InputsShapeConnectorAAAA"), any), 0);
}
