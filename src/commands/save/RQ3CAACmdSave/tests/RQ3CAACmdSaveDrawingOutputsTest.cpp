// The auxiliary files of a drawing in the staging folder: printed through the
// host's file printers (PostScript merged by the installation's PageJoiner) or
// exported by the host, under the companion's names only when they are plain
// names of that folder; an export the host did not write becomes an empty
// file that the user's list names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "APIDraftingInterfaces.h"
#include "CATIDrawing.h"
#include "CATISheet.h"
#include "CATModelStandIn.h"
#include "ENVManager.h"
#include "ENVManagerTestPeer.h"
#include "PDFPrinterProduct.h"
#include "RQ3CAAConstants.h"
#include "SaveOutputsTestWorld.h"
#include "TYPVectorPVekLink.h"
#include "WinProcessRecord.h"

// PageJoiner's time limit, shortened for a test.
struct RQ3CAACmdSaveUtilityTestPeer {
  static void pageJoinerWait(RQ3CAACmdSaveUtility& utility, DWORD milliseconds) {
    utility._pagejoiner_wait_ms = milliseconds;
  }
};

namespace {

using saveout::SaveOutputsTestWorld;

// Plan.CATDrawing of three A4 sheets, Front, Side and Top, the current one
// Side; PDFCreator is the host's only file printer; the installation holds the
// real PageJoiner; the staging folder's name holds blanks, a quote and an
// ampersand.
class SaveDrawingOutputsTest : public SaveOutputsTestWorld {
 protected:
  void prepareInstallation(rq3test::Installation& install) override {
    SaveOutputsTestWorld::prepareInstallation(install);
    install.errorCode(4110, "ER", "Auxiliary file missing : %1");
    install.errorCode(4111, "ER", "Wrong number of file names : %1");
  }
  void SetUp() override {
    SaveOutputsTestWorld::SetUp();
    ASSERT_EQ(ENVManagerTestPeer::text("KLIX_OS", _CteWIN32), S_OK);
    // One file of all sheets is printed unless detail sheets are saved too.
    ASSERT_EQ(ENVManagerTestPeer::flag("CATIA_dwg_save_aux_for_details_sheets", false), S_OK);
    _program = install().path("bin/WIN32/PageJoiner.exe");
    std::filesystem::create_directories(std::filesystem::path(_program).parent_path());
    std::filesystem::copy_file(RQ3_PAGEJOINER_PROGRAM, _program);
    catmodel::installPrinter("PDFCreator", {"A4 ISO", "A3 ISO"});

    catmodel::SessionBuilder b(cad());
    auto& plan = b.document("Plan.CATDrawing", "CATDrawing");
    for (const char* sheet : {"Front", "Side", "Top"}) plan.sheet(sheet).format("A4 ISO");
    plan.currentSheet("Side");
    b.build();
    _plan = b.document(plan);
    _drawing = modelDocument(_plan, "PLAN-UID", "Plan", DOCUMENT_TYPE_CATDRAWING);
    ASSERT_EQ(session()->createNonAssemblyWorkSpace(_plan, _workspace, 1, 0, CATListValCATUnicodeString()),
              0);
    for (const char* sheet : {"Front", "Side", "Top"}) _drawing->addSheetName(sheet);

    _stagingFolder = tempFile("O'Neil & Co plans");
    std::filesystem::create_directories(_stagingFolder);
    session()->setStagingPath((_stagingFolder + "/").c_str());
  }
  std::string staged(const std::string& name) const { return _stagingFolder + "/" + name; }
  std::vector<std::string> stagedFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_stagingFolder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // PageJoiner's runs.
  std::vector<win::processes::Start> joinerRuns() const {
    std::vector<win::processes::Start> runs;
    for (const auto& start : win::processes::started())
      if (start.applicationName.find("PageJoiner") != std::string::npos) runs.push_back(start);
    return runs;
  }
  // The program as the save names it, from the installation's folder.
  std::string programName() const {
    CATUnicodeString bin;
    ENVManager::getInstance()->getBinPath(bin);
    return std::string(bin.CastToCharPtr()) + "WIN32" + UTILFile::getPathSeparator().CastToCharPtr() +
           "PageJoiner.exe";
  }

  // The names the drawing's sheets carry in CATIA, in the tree's order.
  std::vector<std::string> sheetNamesInCATIA() const {
    TYPVectorPCATISheet* tree = nullptr;
    TYPVectorCATUnicodeString names;
    if (_workspace->getSpecTreeSheets(tree) < 0 || !tree ||
        FAILED(APIDraftingInterfaces::getSheetNames(*tree, names)))
      return {};
    std::vector<std::string> out;
    for (int i = 0; i < names.size(); ++i) out.push_back(names[i].CastToCharPtr());
    return out;
  }
  // The sheets of the prints made since the first `from`.
  static std::vector<std::string> printedSheets(size_t from) {
    std::vector<std::string> sheets;
    const auto all = catmodel::prints();
    for (size_t i = from; i < all.size(); ++i)
      for (const auto& sheet : all[i].sheets) sheets.push_back(sheet.substr(sheet.find('|') + 1));
    return sheets;
  }

  std::string _program, _stagingFolder;
  CATDocument* _plan = nullptr;
  RQ3CAAVekDocument* _drawing = nullptr;
  RQ3CAAVekWorkSpace* _workspace = nullptr;
};

TEST_F(SaveDrawingOutputsTest, AllSheetsInOnePdfArePrintedAsPostScriptAndJoinedByPageJoiner) {
  session()->setSaveAllSheetsInOneFileValue(1);
  auxiliary(_drawing, "pdf", "Plan.pdf");
  ASSERT_EQ(utility().saveDrawingAuxiliaryFiles(_drawing), S_OK);

  // One PostScript print per sheet, in the drawing's order.
  const std::string staging = _stagingFolder + "/";
  std::vector<std::string> printed;
  for (const auto& print : catmodel::prints()) {
    EXPECT_EQ(print.printer, "PDFCreator");
    ASSERT_EQ(print.sheets.size(), 1u);
    printed.push_back(print.file + " " + print.sheets[0].substr(print.sheets[0].find('|') + 1));
  }
  EXPECT_EQ(printed, (std::vector<std::string>{staging + "Plan.ps Front", staging + "Plan_2.ps Side",
                                               staging + "Plan_3.ps Top"}));
  // One run of the installation's PageJoiner with its arguments, each whole.
  const auto runs = joinerRuns();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].applicationName, programName());
  EXPECT_EQ(runs[0].arguments,
            (std::vector<std::string>{programName(), staging + "Plan.pdf", "3", staging + "Plan.ps",
                                      staging + "Plan_2.ps", staging + "Plan_3.ps"}));
  // One PDF of three pages; the prints are gone.
  EXPECT_EQ(pdfprinter::pageCount(staged("Plan.pdf")), 3);
  EXPECT_EQ(stagedFiles(), std::vector<std::string>{"Plan.pdf"});
}

// A drawing the PDM's answer asks nothing of: nothing printed, nothing made, and the save goes on.
TEST_F(SaveDrawingOutputsTest, ADrawingWithoutAuxiliariesMakesNothing) {
  for (const int oneFile : {0, 1}) {
    session()->setSaveAllSheetsInOneFileValue(oneFile);
    EXPECT_EQ(utility().saveDrawingAuxiliaryFiles(_drawing), S_OK) << oneFile;
  }
  EXPECT_TRUE(catmodel::prints().empty());
  EXPECT_TRUE(joinerRuns().empty());
  EXPECT_EQ(stagedFiles(), std::vector<std::string>{});
}

TEST_F(SaveDrawingOutputsTest, PageJoinerGetsPathsWithBlanksAndQuotesAsWholeArguments) {
  CATListValCATUnicodeString prints;
  const std::vector<std::string> files{"/tmp/a \"quoted\" name.ps", "/tmp/ends with \\\" & echo x.ps"};
  for (const auto& f : files) prints.Append(f.c_str());
  const std::string target = "/tmp/target \"x\" & del *.pdf";
  // It ran and ended, and failed: none of the files is there.
  EXPECT_EQ(utility().mergeOrConvertPostScriptFile(&prints, target.c_str()), E_FAIL);
  const auto runs = joinerRuns();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].applicationName, programName());
  EXPECT_EQ(runs[0].arguments, (std::vector<std::string>{programName(), target, "2", files[0], files[1]}));
  EXPECT_TRUE(runs[0].started);
}

TEST_F(SaveDrawingOutputsTest, WithoutPageJoinerThePrintFailsAndLeavesNoPostScript) {
  std::filesystem::remove(_program);
  session()->setSaveAllSheetsInOneFileValue(1);
  auxiliary(_drawing, "pdf", "Plan.pdf");
  EXPECT_EQ(utility().saveDrawingAuxiliaryFiles(_drawing), E_FAIL);
  EXPECT_EQ(catmodel::prints().size(), 3u);
  EXPECT_EQ(stagedFiles(), std::vector<std::string>{});
  // The drawing shows its current sheet again.
  CATISheet* current = nullptr;
  CATIDrawing* dft = nullptr;
  ASSERT_TRUE(SUCCEEDED(APIDraftingInterfaces::getCATIDrawing(_plan, dft)));
  ASSERT_TRUE(SUCCEEDED(APIDraftingInterfaces::getCurrentSheet(dft, current)));
  CATUnicodeString name;
  APIDraftingInterfaces::getSheetName(current, name);
  EXPECT_STREQ(name.CastToCharPtr(), "Side");
  current->Release();
  dft->Release();
}

// A PDF of all sheets that PageJoiner could not make: neither half a file nor
// the PDF of an earlier save stands under its name, no print is left, and the
// user's list names the file and its drawing.
TEST_F(SaveDrawingOutputsTest, APdfPageJoinerCouldNotMakeIsNamedToTheUserAndLeavesNothing) {
  const struct {
    const char* what;
    const char* program;  // PageJoiner's script; null: none installed
    const char* journalled;
  } cases[] = {
      {"missing", nullptr, "createProcess"},
      {"failing", "#!/bin/sh\nprintf '%%PDF-1.4 half' > \"$1\"\nexit 1\n", "PageJoiner exit code : 1"},
      {"killed by its time limit", "#!/bin/sh\nprintf '%%PDF-1.4 half' > \"$1\"\nexec sleep 30\n",
       "PageJoiner did not end within 300 ms: it is stopped"},
      {"ending well without a file", "#!/bin/sh\nexit 0\n", "PageJoiner exit code : 0"},
  };
  session()->setSaveAllSheetsInOneFileValue(1);
  auxiliary(_drawing, "pdf", "Plan.pdf");
  RQ3CAACmdSaveUtilityTestPeer::pageJoinerWait(utility(), 300);
  for (const auto& c : cases) {
    std::filesystem::remove(_program);
    if (c.program) {
      rq3test::writeFile(_program, c.program);
      std::filesystem::permissions(_program, std::filesystem::perms::owner_all);
    }
    rq3test::writeFile(staged("Plan.pdf"), "the PDF of an earlier save");
    RQ3CAAIHMMessageDialog::clean();
    EXPECT_EQ(utility().saveDrawingAuxiliaryFiles(_drawing), E_FAIL) << c.what;
    EXPECT_EQ(stagedFiles(), std::vector<std::string>{}) << c.what;
    EXPECT_EQ(dynamicList(11209), std::vector<std::string>{"The file Plan.pdf that the PDM asked for with "
                                                           "Plan.CATDrawing could not be made"})
        << c.what;
    EXPECT_NE(xmlJournal().find(c.journalled), std::string::npos) << c.what;
  }
}

TEST_F(SaveDrawingOutputsTest, PdfPerSheetIsTheHostsExportRenamedToEachName) {
  rq3test::writeFile(staged("DRAWING_PDF_Top.pdf"), "of an earlier save");
  auxiliary(_drawing, "pdf", "Front.pdf");
  auxiliary(_drawing, "pdf", "Side.pdf");
  auxiliary(_drawing, "pdf", "Top.pdf");
  ASSERT_EQ(utility().saveDrawingAuxiliaryFiles(_drawing), S_OK);
  EXPECT_EQ(stagedFiles(), (std::vector<std::string>{"Front.pdf", "Side.pdf", "Top.pdf"}));
  for (const char* name : {"Front.pdf", "Side.pdf", "Top.pdf"})
    EXPECT_EQ(pdfprinter::pageCount(staged(name)), 1);
  EXPECT_NE(rq3test::readFile(staged("Top.pdf")), "of an earlier save");
  EXPECT_TRUE(joinerRuns().empty());
}

TEST_F(SaveDrawingOutputsTest, ANameThatLeavesTheStagingFolderIsRefusedAndOnlyItsOwnFileIsNotMade) {
  const std::string outside = tempFile("Plan.tif");
  rq3test::writeFile(outside, "the user's own file");
  auxiliary(_drawing, "tif", "..\\Plan.tif");
  auxiliary(_drawing, "tif", "Side.tif");
  auxiliary(_drawing, "tif", "Top.tif");
  EXPECT_EQ(utility().saveDrawingAuxiliaryFiles(_drawing), E_FAIL);  // one file is missing
  EXPECT_EQ(rq3test::readFile(outside), "the user's own file");
  EXPECT_FALSE(rq3test::fileExists(tempFile("..\\Plan.tif")));
  EXPECT_NE(xmlJournal().find("Auxiliary file name [..\\Plan.tif] is not a plain file name"),
            std::string::npos);
  // The other sheets keep their files; the user's list names the one refused
  // with its drawing, as it names a file that could not be made.
  EXPECT_EQ(stagedFiles(), (std::vector<std::string>{"Side.tif", "Top.tif"}));
  EXPECT_EQ(dynamicList(11209), std::vector<std::string>{"The file ..\\Plan.tif that the PDM asked for with "
                                                         "Plan.CATDrawing could not be made"});

  // Saved in other formats as a product or part is: refused alike, and the
  // user's list names each refused file.
  CATDocument* plan = _plan;
  auxiliary(_drawing, "stp", "C:\\Plan.stp");
  RQ3CAAIHMMessageDialog::clean();
  EXPECT_EQ(utility().saveProductAndPartAuxiliaryFiles(_drawing, plan), 0);
  EXPECT_EQ(dynamicList(11209),
            (std::vector<std::string>{
                "The file ..\\Plan.tif that the PDM asked for with Plan.CATDrawing could not be made",
                "The file C:\\Plan.stp that the PDM asked for with Plan.CATDrawing could not be made"}));
  EXPECT_FALSE(rq3test::fileExists(tempFile("Plan.stp")));
  EXPECT_EQ(rq3test::readFile(outside), "the user's own file");
}

// The host's export of the sheet whose name is refused does not stay behind.
TEST_F(SaveDrawingOutputsTest, ARefusedNameOfAnExportedSheetLeavesNoExportBehind) {
  auxiliary(_drawing, "pdf", "Front.pdf");
  auxiliary(_drawing, "pdf", "con.pdf");
  auxiliary(_drawing, "pdf", "Top.pdf");
  EXPECT_EQ(utility().saveDrawingAuxiliaryFiles(_drawing), E_FAIL);
  EXPECT_EQ(stagedFiles(), (std::vector<std::string>{"Front.pdf", "Top.pdf"}));
  EXPECT_EQ(dynamicList(11209), std::vector<std::string>{"The file con.pdf that the PDM asked for with "
                                                         "Plan.CATDrawing could not be made"});
}

// The one file of all sheets under a refused name: nothing printed, nothing made.
TEST_F(SaveDrawingOutputsTest, ARefusedNameOfTheFileOfAllSheetsMakesNothing) {
  session()->setSaveAllSheetsInOneFileValue(1);
  auxiliary(_drawing, "pdf", "..\\Plan.pdf");
  EXPECT_EQ(utility().saveDrawingAuxiliaryFiles(_drawing), E_FAIL);
  EXPECT_TRUE(catmodel::prints().empty());
  EXPECT_EQ(stagedFiles(), std::vector<std::string>{});
  EXPECT_FALSE(rq3test::fileExists(tempFile("Plan.pdf")));
  EXPECT_EQ(dynamicList(11209), std::vector<std::string>{"The file ..\\Plan.pdf that the PDM asked for with "
                                                         "Plan.CATDrawing could not be made"});
}

// An export the host answers and does not write, or refuses: the expected
// file is there, empty, and the user's list names the format.
TEST_F(SaveDrawingOutputsTest, AnExportTheHostDidNotWriteBecomesAnEmptyFileTheUserIsToldOf) {
  struct Case {
    HRESULT hostAnswer;
    HRESULT result;
    std::vector<std::string> files;  // empty files in the staging folder
  };
  const Case cases[] = {
      {S_OK, S_OK, {"Front.tif", "Side.tif", "Top.tif"}},  // every sheet tried
      {E_FAIL, E_FAIL, {"Front.tif"}},                     // the first failure ends the type
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(_stagingFolder);
    std::filesystem::create_directories(_stagingFolder);
    RQ3CAAIHMMessageDialog::clean();
    catmodel::failCall(_plan, "SaveAs", c.hostAnswer);
    TYPVectorPVekLink* links = nullptr;
    _drawing->getAuxiliaryDocuments(links);
    if (!links || links->size() == 0)
      for (const char* name : {"Front.tif", "Side.tif", "Top.tif"}) auxiliary(_drawing, "tif", name);
    delete links;
    EXPECT_EQ(utility().saveDrawingAuxiliaryFiles(_drawing), c.result) << c.hostAnswer;
    EXPECT_EQ(stagedFiles(), c.files) << c.hostAnswer;
    for (const auto& name : c.files) EXPECT_EQ(rq3test::readFile(staged(name)), "") << name;
    EXPECT_EQ(dynamicList(11209),
              std::vector<std::string>{"The tif file of the CATDrawing could not be made"})
        << c.hostAnswer;
  }
}

// Sheets of one name in CATIA are printed under the model's unique names and
// carry their own again afterwards, also when the one file could not be made.
TEST_F(SaveDrawingOutputsTest, SameNamedSheetsArePrintedUnderTheModelsNamesAndGetTheirOwnBack) {
  TYPVectorPCATISheet* tree = nullptr;
  ASSERT_EQ(_workspace->getSpecTreeSheets(tree), 0);
  TYPVectorCATUnicodeString same;
  for (int i = 0; i < 3; ++i) same.push_back("Sheet");
  ASSERT_EQ(APIDraftingInterfaces::setSheetNames(*tree, same), S_OK);
  _drawing->setDrawingWithSameSheetNames();
  session()->setSaveAllSheetsInOneFileValue(1);
  auxiliary(_drawing, "pdf", "Plan.pdf");
  const struct {
    bool joiner;
    HRESULT result;
  } cases[] = {{true, S_OK}, {false, E_FAIL}};
  for (const auto& c : cases) {
    if (!c.joiner) std::filesystem::remove(_program);
    const size_t before = catmodel::prints().size();
    EXPECT_EQ(utility().saveDrawingAuxiliaryFiles(_drawing), c.result) << c.joiner;
    EXPECT_EQ(printedSheets(before), (std::vector<std::string>{"Front", "Side", "Top"})) << c.joiner;
    EXPECT_EQ(sheetNamesInCATIA(), (std::vector<std::string>{"Sheet", "Sheet", "Sheet"})) << c.joiner;
  }
}

// A type with another number of names than it needs: the one file of all
// sheets takes the first, a type made per sheet ("tif" is no vector format)
// makes nothing; each name without its file is reported.
TEST_F(SaveDrawingOutputsTest, ATypeWithTheWrongNumberOfNamesIsReportedAndItsMissingFilesToo) {
  session()->setSaveAllSheetsInOneFileValue(1);
  for (const char* name : {"Plan.pdf", "Other.pdf"}) auxiliary(_drawing, "pdf", name);
  for (const char* name : {"Front.tif", "Side.tif"}) auxiliary(_drawing, "tif", name);
  EXPECT_EQ(utility().saveDrawingAuxiliaryFiles(_drawing), E_FAIL);
  EXPECT_EQ(stagedFiles(), std::vector<std::string>{"Plan.pdf"});
  EXPECT_EQ(pdfprinter::pageCount(staged("Plan.pdf")), 3);
  const std::string log = systemLog();
  EXPECT_EQ(count(log, "RQ3CAACmdSaveUtility::saveDrawingAuxiliaryFiles: 4111"), 2) << log;
  EXPECT_EQ(count(log, "RQ3CAACmdSaveUtility::saveDrawingAuxiliaryFiles: 4110"), 3) << log;
  EXPECT_NE(xmlJournal().find("First file name would be used"), std::string::npos);
}

}  // namespace
