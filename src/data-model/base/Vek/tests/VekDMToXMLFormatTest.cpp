// The description file's physical form: the header and its options, the line
// forms and value rules, the matrix text, the element count and its check,
// and a path that cannot be written.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "RQ3Support.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPVekItem.h"
#include "VekDescTestWorld.h"
#include "WinError.h"

namespace {

class VekDMToXMLFormatTest : public VekDescTestWorld {};

TEST_F(VekDMToXMLFormatTest, TheEmptyModelsFileHasTheHeaderAndACountOfZero) {
  save(1);
  expectGolden(written(), "empty-model.xml");
  EXPECT_EQ(count(systemLog(), "VekDMToXML::closeFile: 2104"), 0);
}

TEST_F(VekDMToXMLFormatTest, TheOptionsFollowTheSessionTheProcessAndTheEditor) {
  struct Case {
    const char* what;
    int command;
    int phase;  // save phase, 0 for another request
    bool asked, managed, oneFile, drawing;
    const char* options;  // between "<Options>" and "</Options>", after the environment
    bool designTableError;
  };
  const char* saved = "<SaveDesignTables>|1|</SaveDesignTables>";
  const Case cases[] = {
      {"question not asked", 5, 1, false, false, false, false, saved, true},
      {"design tables refused", 5, 1, true, false, false, false, "<SaveDesignTables>|0|</SaveDesignTables>",
       false},
      {"sheets in one file with a drawing", 5, 1, true, true, true, true,
       "<SaveDesignTables>|1|</SaveDesignTables>|<Single_Files>|CGM,HPGL2,PostScript,PDF,Raster,SVG|</"
       "Single_Files>",
       false},
      {"sheets in one file in phase 2", 5, 2, true, true, true, true, saved, false},
      {"sheets in one file without drawing", 5, 1, true, true, true, false, saved, false},
      {"state details without editor", 36, 0, true, true, false, false,
       "<SaveDesignTables>|1|</SaveDesignTables>|<Context>||</Context>", false},
  };
  for (const Case& c : cases) {
    VekSession::removeInstance();
    RQ3CAAVekSession* s = nullptr;
    RQ3CAAVekSession::getCATIASessionInstance(s);
    if (c.asked) s->setIsDesignTablesManagedOnImport(c.managed);
    s->setSaveAllSheetsInOneFileValue(c.oneFile);
    s->set_is_there_drawing(c.drawing);
    if (c.phase)
      save(c.phase, c.command);
    else
      command(c.command);
    const int errorsBefore = errorRecords(2103);
    {
      VekDMToXML writer(descPath().c_str());
      writer.execute(s);
    }
    std::string options = block(bytes(descPath()), "Options");
    EXPECT_EQ(options,
              std::string("<Options>|<CATIAEnvironment>|CATIA.V5R28.B28|5R28SP6|</CATIAEnvironment>|") +
                  c.options + "|</Options>")
        << c.what;
    EXPECT_EQ(count(systemLog(), "CteVekSES_PROPERTY_IS_DESIGNTABLES_MANAGED_ASKED") > 0 &&
                  errorRecords(2103) > errorsBefore,
              c.designTableError)
        << c.what;
  }
}

TEST_F(VekDMToXMLFormatTest, AMatrixIsItsTwelveFirstValuesWithPointsWhateverTheLocale) {
  struct Case {
    std::vector<double> values;
    const char* text;
  };
  const Case cases[] = {
      {{1, 0, 0, 0, 1, 0, 0, 0, 1, 10.5, 0, 0, 7, 7, 7, 7}, "1 0 0 0 1 0 0 0 1 10.5 0 0"},
      {{0.1, -2.25, 1.5e20, 123456789012345678.0, 1, 1, 1, 1, 1, 1, 1, -0.5},
       "0.1 -2.25 1.5E+20 1.234567890123457E+17 1 1 1 1 1 1 1 -0.5"},
      {{1.0 / 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "0.3333333333333333 0 0 0 0 0 0 0 0 0 0 0"},
  };
  rq3test::ScopedCommaLocale comma;
  for (const Case& c : cases) {
    char text[512] = "x";
    VekDMToXML::getMatrixString(c.values.data(), text);
    EXPECT_STREQ(text, c.text);
  }
  char text[512] = "x";
  VekDMToXML::getMatrixString(nullptr, text);
  EXPECT_STREQ(text, "");
}

// Each value reads as "%.16G" prints it in the C locale: placements in binary
// fractions (the short path), their neighbours one unit of the last place away,
// and values that need rounding.
TEST_F(VekDMToXMLFormatTest, AMatrixValueIsWhatTheSixteenDigitFormatPrints) {
  std::vector<double> values = {0.5,
                                -0.125,
                                10.5,
                                -2.25,
                                1.0 / 1024,
                                -1.0 / 1024,
                                1.0 / 2048,
                                0.0001,
                                1e-5,
                                8796093022207.5,
                                8796093022208.5,
                                123456789012.0009765625,
                                999999999999.9990234375,
                                4503599627370495.5,
                                0.3,
                                -7.1,
                                1e300,
                                -1e-300};
  std::mt19937_64 random(73);
  for (int i = 0; i < 2000; ++i) {
    const double dyadic = static_cast<double>(static_cast<long long>(random() % (1LL << 54)) - (1LL << 53)) /
                          static_cast<double>(1LL << (random() % 12));
    values.push_back(dyadic);
    values.push_back(std::nextafter(dyadic, 0.0));
    values.push_back(std::ldexp(static_cast<double>(random() % 100000), -static_cast<int>(random() % 11)));
  }
  for (size_t at = 0; at + 12 <= values.size(); at += 12) {
    char text[512];
    VekDMToXML::getMatrixString(values.data() + at, text);
    std::string expected;
    for (size_t i = at; i < at + 12; ++i) {
      char one[64];
      std::snprintf(one, sizeof one, "%.16G", values[i]);
      expected += (i > at ? " " : "") + std::string(one);
    }
    EXPECT_EQ(text, expected);
  }
}

// Line breaks and tabs inside a value would break the line structure the
// companion reads: they travel as the mapping escapes. Markup characters are
// written as they are.
TEST_F(VekDMToXMLFormatTest, AValueWithALineBreakStaysOnOneLine) {
  save(1);
  VekItem* top = item("TOP-1", "TOP-1");
  VekDescWorkSpace* ws =
      workSpace(top, document(top, "C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT), 1, true);
  ws->addStringProperty("InstanceName", "first line\r\nsecond\nthird\rfourth\tcolumn");
  ws->addStringProperty("Occ_UID", "<a & b>");
  expectGolden(written(), "value-line-break.xml");
}

// An element whose chain of model objects is incomplete is left out; the
// count says what should have been written, and the difference is reported.
TEST_F(VekDMToXMLFormatTest, AnIncompleteElementIsLeftOutAndTheCountCheckReportsIt) {
  save(1);
  VekItem* top = item("TOP-1", "TOP-1");
  VekItem* bolt = item("BOLT", "BOLT");
  document(bolt, "C:\\cad\\Bolt.CATPart", DOCUMENT_TYPE_CATPART);
  VekDescWorkSpace* ws =
      workSpace(top, document(top, "C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT), 1, true);
  occurrence(ws, "Bolt.1", bolt, 1);
  // No relative occurrence: the instance cannot be placed.
  VekAbsoluteOccurrence* unplaced = own(new VekAbsoluteOccurrence("", "Bolt.2", ws));
  unplaced->linkItem(bolt);
  unplaced->linkWorkSpace(ws);
  unplaced->addIntegerProperty("IndiceOfAbsolute", 2);
  ws->linkAbsoluteOccurrence(unplaced);
  std::string text = written();
  expectGolden(text, "count-mismatch.xml");
  EXPECT_EQ(count(systemLog(), "VekDMToXML::closeFile: 2104"), 1) << systemLog();
}

TEST_F(VekDMToXMLFormatTest, APathThatCannotBeWrittenIsReportedAndWritesNothing) {
  save(1);
  const std::string path = dir() + "/missing/folder/desc.xml";
  VekDMToXML writer(path.c_str());
  writer.execute(session());
  TYPVectorPRQ3CAAVekDocument documents;
  EXPECT_EQ(writer.execute(session(), &documents), E_FAIL);
  TYPVectorPVekItem items;
  EXPECT_EQ(writer.execute(&items), E_FAIL);
  EXPECT_EQ(count(systemLog(), "VekDMToXML::VekDMToXML: 2102"), 1) << systemLog();
  EXPECT_FALSE(rq3test::fileExists(path));
}

// A description that cannot be written whole never takes the place of the
// file the companion reads: what stood there stays, and the writer says so.
TEST_F(VekDMToXMLFormatTest, ADescriptionWrittenInPartLeavesItsPlaceAsItWas) {
  save(1);
  const std::string whole = written();
  {
    VekDMToXML writer(descPath().c_str());
    writer.execute(session());
    EXPECT_TRUE(writer.isWritten());
  }
  EXPECT_EQ(bytes(descPath()), whole) << "the same bytes as before";

  rq3test::writeFile(descPath(), "the companion's last answer\r\n");
  {
    rq3test::ScopedFileSizeLimit full(whole.size() / 2);
    VekDMToXML writer(descPath().c_str());
    writer.execute(session());
    EXPECT_FALSE(writer.isWritten());
  }
  EXPECT_EQ(bytes(descPath()), "the companion's last answer\r\n");

  std::filesystem::remove(descPath());
  std::filesystem::create_directories(descPath());
  VekDMToXML writer(descPath().c_str());
  writer.execute(session());
  EXPECT_FALSE(writer.isWritten());
  EXPECT_TRUE(std::filesystem::is_directory(descPath()));
  EXPECT_FALSE(rq3test::fileExists(descPath() + ".partial"));
  EXPECT_EQ(count(systemLog(), "VekDMToXML::closeFile: 2102 - Error : Failed call : MoveFileExA"), 1)
      << systemLog();
}

}  // namespace
