// The companion's answer to a description file: values changed and tags
// added in the elements named by their handles, the rest kept line for line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CompanionDescription.h"
#include "CompanionStandIn.h"
#include "CompanionStates.h"
#include "CompanionTestClient.h"

namespace {

// Part_Number stands here both as an attribute's value inside Mapping_Attribut and as a tag of its
// own, and NBElements occurs at the top and inside the block. An edit that searched for plain text
// would hit the wrong one. The handles are A1 for the product and B2 for the part.
const std::string kWritten =
    "<?xml?>\r\n<DESCFILE>\r\n<Options>\r\n<SaveDesignTables>\r\n1\r\n</SaveDesignTables>\r\n</Options>\r\n"
    "<NBElements>\r\n2\r\n</NBElements>\r\n"
    "<CATProduct>\r\n<Item_Info>\r\n<POINTER_ADDRESS>\r\nA1\r\n</POINTER_ADDRESS>\r\n"
    "<Mapping_Attribut>\r\n<NBElements>\r\n2\r\n</NBElements>\r\n<Attribut>\r\nPart_Number\r\n</Attribut>\r\n"
    "<Attribut>\r\nP-1\r\n</Attribut>\r\n</Mapping_Attribut>\r\n"
    "<Part_Number>\r\nP-1\r\n</Part_Number>\r\n</Item_Info>\r\n</CATProduct>\r\n"
    "<CATPart>\r\n<Item_Info>\r\n<POINTER_ADDRESS>\r\nB2\r\n</POINTER_ADDRESS>\r\n</Item_Info>\r\n</"
    "CATPart>\r\n"
    "</DESCFILE>\r\n";

// Only the first occurrence is replaced, so callers pass enough of the neighbouring lines to make
// the place unique. A text that is not found fails the test but comes back unchanged, so the run
// goes on.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(CompanionDescriptionTest, AnswersTheElementsNamedByTheirHandles) {
  // Without edits the text comes back byte for byte, carriage returns included.
  EXPECT_EQ(companion::DescriptionAnswer(kWritten).text(), kWritten);
  EXPECT_EQ(companion::DescriptionAnswer(kWritten).handles(), (std::vector<std::string>{"A1", "B2"}));

  // One chain covers an option that exists and one that does not, a tag changed and a tag added, a
  // block added and a block replaced. The unknown handle at the end must leave no trace in the
  // text.
  companion::DescriptionAnswer answer(kWritten);
  answer.option("SaveDesignTables", "0")
      .option("MgtHideShow", "1")
      // The top-level tag changes, not the attribute's value of the same text.
      .value("A1", "Part_Number", "P-2")
      .value("B2", "Update_Flag", "3")
      .block("B2", "Externals", {"<NBElements>", "0", "</NBElements>"})
      .block("A1", "Mapping_Attribut", {"<NBElements>", "0", "</NBElements>"})
      .value("unknown", "Part_Number", "P-9");
  // The expected text is built from kWritten one edit at a time. SaveDesignTables goes from 1 to 0
  // in its place, and the new option lands just before the end of Options.
  std::string expected =
      replaced(kWritten, "1\r\n</SaveDesignTables>\r\n</Options>",
               "0\r\n</SaveDesignTables>\r\n<MgtHideShow>\r\n1\r\n</MgtHideShow>\r\n</Options>");
  // The opening tag in the pattern picks the element's own tag; the attribute value P-1 comes
  // earlier in the text and has to stay.
  expected = replaced(expected, "<Part_Number>\r\nP-1", "<Part_Number>\r\nP-2");
  // B2 has nothing after its handle, so the new tag and the new block follow it in the order of
  // the calls.
  expected = replaced(expected, "B2\r\n</POINTER_ADDRESS>\r\n",
                      "B2\r\n</POINTER_ADDRESS>\r\n<Update_Flag>\r\n3\r\n</Update_Flag>\r\n"
                      "<Externals>\r\n<NBElements>\r\n0\r\n</NBElements>\r\n</Externals>\r\n");
  // The block's own tags stay and just the lines between them are exchanged: the count of 2 and
  // both attributes give way to a count of 0.
  expected =
      replaced(expected,
               "2\r\n</NBElements>\r\n<Attribut>\r\nPart_Number\r\n</Attribut>\r\n<Attribut>\r\nP-1\r\n"
               "</Attribut>\r\n",
               "0\r\n</NBElements>\r\n");
  EXPECT_EQ(answer.text(), expected);
}

// Two elements of one handle, the second inside a block of the first: the
// block's answer takes the second element away with the old lines, and the
// answer goes on with the elements left.
TEST(CompanionDescriptionTest, ABlockHoldingAnotherElementOfTheHandleReplacesItWhole) {
  // The text is cut around the Components block, so the expected result can be put together from
  // the same head and tail. It uses bare line feeds, which the added lines have to follow, where
  // the test above has carriage returns too.
  const std::string head =
      "<DESCFILE>\n<CATProduct>\n<Item_Info>\n<POINTER_ADDRESS>\nA1\n</POINTER_ADDRESS>\n";
  const std::string tail = "</Item_Info>\n</CATProduct>\n</DESCFILE>\n";
  const std::string written = head +
                              "<Components>\n<Item_Info>\n<POINTER_ADDRESS>\nA1\n</POINTER_ADDRESS>\n"
                              "</Item_Info>\n</Components>\n" +
                              tail;
  companion::DescriptionAnswer answer(written);
  ASSERT_EQ(answer.handles(), (std::vector<std::string>{"A1", "A1"}));
  // The block comes first, so by the time the value is set one element of A1 is left and Mask is
  // written once, after the block.
  answer.block("A1", "Components", {"<NBElements>", "0", "</NBElements>"}).value("A1", "Mask", "2");
  EXPECT_EQ(answer.text(), head + "<Components>\n<NBElements>\n0\n</NBElements>\n</Components>\n" +
                               "<Mask>\n2\n</Mask>\n" + tail);
  EXPECT_EQ(answer.handles(), std::vector<std::string>{"A1"});
}

}  // namespace

// The PDM states: each of the three requests finds "desc.xml" answered in
// place and the result file written before its reply; what was sent is kept.
TEST(CompanionStatesTest, AnswersTheDescriptionAndTheResultFileBeforeTheReply) {
  const std::string dir = ::testing::TempDir() + "/companion-states";
  // A folder left by an earlier run would bring old result files into the checks.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  companion::Companion c(dir);
  companion::PdmStates states(c);
  // Only CheckCommand is given an answer. Mask goes to both elements through the values, then the
  // edit adds Check_Action to B2 alone, which is why it follows Mask there.
  states.answer(companion::PdmStates::kCheck,
                {":cancel\r\n", {{"Mask", "2"}}, [](companion::DescriptionAnswer& a) {
                   a.value("B2", "Check_Action", "0");
                 }});
  // The first request has no answer set, so it shows the default: the result file says :ok and the
  // description stays as written. Its process_id is cut off the word it is recorded under.
  const struct {
    const char* request;
    const char* word;
    const char* results;
    std::string desc;
  } cases[] = {
      {"StateDetailsCommand__param__process_id=42", companion::PdmStates::kStateDetails, ":ok\r\n", kWritten},
      {"CheckCommand", companion::PdmStates::kCheck, ":cancel\r\n",
       replaced(replaced(kWritten, "</Item_Info>\r\n</CATProduct>",
                         "<Mask>\r\n2\r\n</Mask>\r\n</Item_Info>\r\n</CATProduct>"),
                "B2\r\n</POINTER_ADDRESS>\r\n</Item_Info>",
                "B2\r\n</POINTER_ADDRESS>\r\n<Mask>\r\n2\r\n</Mask>\r\n<Check_Action>\r\n0\r\n</"
                "Check_Action>\r\n</"
                "Item_Info>")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.word);
    // Each request needs the text afresh, because the answer before it was written over the same
    // file. The unnamed stream closes at the end of the statement, so the file is complete before
    // the request goes out.
    std::ofstream(dir + "/desc.xml", std::ios::binary) << kWritten;
    companiontest::Client client(c.port());
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.send(k.request));
    // The reply is the signal that both files are ready; they are read right after it with no
    // waiting.
    EXPECT_EQ(client.receive(), ":ok");
    std::string results, desc;
    ASSERT_TRUE(companion::readWholeFile(dir + "/results", results));
    ASSERT_TRUE(companion::readWholeFile(dir + "/desc.xml", desc));
    EXPECT_EQ(results, k.results);
    EXPECT_EQ(desc, k.desc);
    // The record holds the text as sent, not the answered one that now lies in desc.xml.
    EXPECT_EQ(states.descriptions(k.word), std::vector<std::string>{kWritten});
  }
  EXPECT_EQ(states.processIds(companion::PdmStates::kStateDetails), std::vector<std::string>{"42"});

  // A script's rule answers the same way.
  companion::Script script;
  std::string error;
  ASSERT_TRUE(
      companion::parseScript("on CreateAllSprdSheetCommand\n  file results :ok\\r\\n\n"
                             "  answer-desc Mask 1\n  reply :ok\n",
                             script, error))
      << error;
  // The rules PdmStates set in its constructor include one for this same word, so they are cleared
  // to leave the answer to the script.
  c.clearRules();
  companion::applyRules(c, script);
  std::ofstream(dir + "/desc.xml", std::ios::binary) << kWritten;
  companiontest::Client client(c.port());
  ASSERT_TRUE(client.send("CreateAllSprdSheetCommand"));
  EXPECT_EQ(client.receive(), ":ok");
  std::string desc;
  ASSERT_TRUE(companion::readWholeFile(dir + "/desc.xml", desc));
  // answer-desc names no handle, so Mask is expected in both A1 and B2.
  EXPECT_EQ(companion::DescriptionAnswer(desc).text(),
            companion::DescriptionAnswer(kWritten).value("A1", "Mask", "1").value("B2", "Mask", "1").text());
}
