// The companion's answer to a description file: values changed and tags
// added in the elements named by their handles, the rest kept line for line.
#include <gtest/gtest.h>

#include <string>

#include "CompanionDescription.h"

namespace {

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

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(CompanionDescriptionTest, AnswersTheElementsNamedByTheirHandles) {
  EXPECT_EQ(companion::DescriptionAnswer(kWritten).text(), kWritten);
  EXPECT_EQ(companion::DescriptionAnswer(kWritten).handles(), (std::vector<std::string>{"A1", "B2"}));

  companion::DescriptionAnswer answer(kWritten);
  answer.option("SaveDesignTables", "0")
      .option("MgtHideShow", "1")
      // The top-level tag changes, not the attribute's value of the same text.
      .value("A1", "Part_Number", "P-2")
      .value("B2", "Update_Flag", "3")
      .block("B2", "Externals", {"<NBElements>", "0", "</NBElements>"})
      .block("A1", "Mapping_Attribut", {"<NBElements>", "0", "</NBElements>"})
      .value("unknown", "Part_Number", "P-9");
  std::string expected =
      replaced(kWritten, "1\r\n</SaveDesignTables>\r\n</Options>",
               "0\r\n</SaveDesignTables>\r\n<MgtHideShow>\r\n1\r\n</MgtHideShow>\r\n</Options>");
  expected = replaced(expected, "<Part_Number>\r\nP-1", "<Part_Number>\r\nP-2");
  expected = replaced(expected, "B2\r\n</POINTER_ADDRESS>\r\n",
                      "B2\r\n</POINTER_ADDRESS>\r\n<Update_Flag>\r\n3\r\n</Update_Flag>\r\n"
                      "<Externals>\r\n<NBElements>\r\n0\r\n</NBElements>\r\n</Externals>\r\n");
  expected =
      replaced(expected,
               "2\r\n</NBElements>\r\n<Attribut>\r\nPart_Number\r\n</Attribut>\r\n<Attribut>\r\nP-1\r\n"
               "</Attribut>\r\n",
               "0\r\n</NBElements>\r\n");
  EXPECT_EQ(answer.text(), expected);
}

}  // namespace
