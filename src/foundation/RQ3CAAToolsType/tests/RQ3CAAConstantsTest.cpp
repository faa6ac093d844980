/*
 * Pins the values of the shared constants: the log file and keyword tables, which are both indexed
 * by command identifier, and the single texts. It also defines the function through which the
 * linkage test reaches this source file's copy of a constant.
 */
#include <gtest/gtest.h>

#include <string>

#include "RQ3CAAConstants.h"

// The copy of "desc.xml" that this source file has, for the test in another one.
const CATUnicodeString& descXmlOfConstantsTestUnit() { return _CteDESC_XML; }

namespace {

TEST(RQ3CAAConstantsTest, ProcessLogTableEntries) {
  EXPECT_EQ(CATUnicodeString("SaveProcess.log"), _CtePROCESS_LOG_FILES[5]);
  // Several commands share one log file, so the identifier is streamed to show which entry failed.
  for (int id : {1, 3, 4, 68, 69, 75, 76, 79})
    EXPECT_EQ(CATUnicodeString("LoadProcess.log"), _CtePROCESS_LOG_FILES[id]) << id;
  // These identifiers are gaps and must be null in both tables, so that the two stay aligned.
  for (int id : {83, 88, 89, 103, 104, 105, 109, 110, 112, 113, 117, 118, 119}) {
    EXPECT_TRUE(_CtePROCESS_LOG_FILES[id].IsNull()) << id;
    EXPECT_TRUE(_CteCOMMAND_KEYWORDS[id].IsNull()) << id;
  }
  EXPECT_EQ(CATUnicodeString("catia_options"), _CtePROCESS_LOG_FILES[87]);
  EXPECT_EQ(CATUnicodeString("StartQuillViewHosted.log"), _CtePROCESS_LOG_FILES[121]);
}

TEST(RQ3CAAConstantsTest, CommandKeywordTableEntries) {
  EXPECT_EQ(CATUnicodeString("init"), _CteCOMMAND_KEYWORDS[0]);
  EXPECT_EQ(CATUnicodeString("save"), _CteCOMMAND_KEYWORDS[5]);
  EXPECT_EQ(CATUnicodeString("saveselected"), _CteCOMMAND_KEYWORDS[7]);
  EXPECT_EQ(CATUnicodeString("start_quill_view_hosted"), _CteCOMMAND_KEYWORDS[121]);
  // With 122 identifiers the last valid index is 121, the entry checked just above.
  EXPECT_EQ(122, _CteNB_COMMAND_IDENTIFIERS);
  for (int id = 0; id < _CteNB_COMMAND_IDENTIFIERS; ++id) {
    // ToLower changes the text in place, so it works on a copy and the table entry stays as the
    // reference.
    CATUnicodeString lower = _CteCOMMAND_KEYWORDS[id];
    lower.ToLower();
    EXPECT_EQ(lower, _CteCOMMAND_KEYWORDS[id]) << id;
  }
}

// Constants made from a character must equal those made from a literal, and the control character
// must count as one character.
TEST(RQ3CAAConstantsTest, ConstantsBuiltFromACharacterEqualTheirLiteralTwins) {
  EXPECT_EQ(_CteLOWER_THAN, _CteLOWER_THAN_CHAR);
  EXPECT_EQ(_CteGREATER_THAN, _CteGREATER_THAN_CHAR);
  EXPECT_EQ(1, _CteSUB_CHAR.GetLengthInChar());
  // 26 is the ASCII code of the SUB control character.
  EXPECT_EQ(26, _CteSUB_CHAR.GetChar(0));
  EXPECT_TRUE(_CteNULL_STRING.IsNull());
  EXPECT_EQ(_CteEMPTY_STRING, _CteNULL_STRING);
}

TEST(RQ3CAAConstantsTest, TextsWithQuotesBackslashesAndControlCharacters) {
  // The std::string on the left makes these comparisons go by content; two plain char pointers
  // would be compared by address.
  EXPECT_EQ(std::string("<Columnname=\"CATIA"), _CteXML_COLUMN_NAME_CATIA.CastToCharPtr());
  EXPECT_EQ(std::string("\"width="), _CteXML_COLUMN_WIDTH.CastToCharPtr());
  EXPECT_EQ(std::string("\"display="), _CteXML_COLUMN_DISPLAY.CastToCharPtr());
  EXPECT_EQ(std::string("\"/>"), _CteXML_COLUMN_END.CastToCharPtr());
  EXPECT_EQ(std::string("[]<>|?\"*&"), _CteFORBIDDEN_CHARACTERS.CastToCharPtr());
  // Each backslash is doubled in source, so the lengths confirm that one and two characters really
  // arrive.
  EXPECT_EQ(1, _CteBACKSLASH.GetLengthInChar());
  EXPECT_EQ(2, _CteDOUBLE_BACKSLASH.GetLengthInChar());
  EXPECT_EQ(std::string("Drawing\\"), _CteFOLDER_DRAWING.CastToCharPtr());
  EXPECT_EQ(std::string("\r\n"), _CteCRLF.CastToCharPtr());
  EXPECT_EQ(std::string("SR "), _CteSR_BLANK.CastToCharPtr());
  EXPECT_EQ(std::string("@=@"), _CteLINE_BREAK_MARKER.CastToCharPtr());
  EXPECT_EQ(std::string("#=#"), _CteTAB_MARKER.CastToCharPtr());
}

}  // namespace
