// A drawing saved in another format: the host's export files, one per sheet
// named after it, or the current sheet, or every sheet in one PDF, as the
// host's settings say; a fault makes the host answer without writing.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CATSettingsStandIn.h"
#include "ModelTest.h"
#include "RQ3TestSupport.h"

namespace {

// The fixture builds a drawing of two sheets and an empty output folder; the tests save the
// drawing there in several formats and compare the names of the files that appear. Settings kept
// in a folder of the test decide between one file and one per sheet, so they have to be in place
// before SaveAs is called. An export leaves the drawing with its own storage name, which lets one
// document serve all the cases.
class DrawingExportsTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    catsettings::setFolder(path("settings"));
    std::filesystem::create_directories(path("out"));
    catmodel::SessionBuilder b(dir());
    auto& plan = b.document("Plan.CATDrawing", "CATDrawing");
    plan.sheet("Front view").format("A4 ISO");
    // The dot and the hash show which characters a format replaces in file names. This second
    // sheet is made current below, so that "current" cannot be mistaken for "first".
    plan.sheet("Side.2#b").format("A3 ISO");
    plan.currentSheet("Side.2#b");
    b.build();
    _plan = b.document(plan);
  }
  std::vector<std::string> written() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path("out")))
      names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order; sorting makes the result comparable with the
    // expected lists, which are written in sorted order.
    std::sort(names.begin(), names.end());
    return names;
  }
  static int pages(const std::string& pdf) {
    int n = 0;
    // The space after "Page" keeps the page tree's "/Type /Pages" out of the count.
    for (size_t at = pdf.find("/Type /Page "); at != std::string::npos; at = pdf.find("/Type /Page ", at + 1))
      ++n;
    return n;
  }
  CATDocument* _plan = nullptr;
};

TEST_F(DrawingExportsTest, EachFormatWritesTheFilesTheHostsSettingsSay) {
  struct Case {
    const char* what;
    const char* type;
    const char* repository;  // a setting of value 1, or none
    const char* setting;
    std::vector<std::string> files;
  };
  // With one file per sheet, the sheet's name is added to the target's: "Side.2#b" becomes
  // "Side_2#b" for pdf, but "Side_2_b" for dwg. A single file keeps the target's name as it is.
  const Case cases[] = {
      {"pdf, every sheet",
       "pdf",
       nullptr,
       nullptr,
       {"DRAWING_PDF_Front_view.pdf", "DRAWING_PDF_Side_2#b.pdf"}},
      {"pdf in one file", "pdf", "Publish", "SaveInOneFile", {"DRAWING_PDF.pdf"}},
      {"dwg, every sheet",
       "dwg",
       nullptr,
       nullptr,
       {"DRAWING_PDF_Front_view.dwg", "DRAWING_PDF_Side_2_b.dwg"}},
      {"dxf, the current sheet", "dxf", "DXF", "ExportSheets", {"DRAWING_PDF.dxf"}},
      {"tif, the current sheet", "tif", nullptr, nullptr, {"DRAWING_PDF.tif"}},
  };
  for (const Case& c : cases) {
    // Files and settings of the previous case would change the result of this one, so both are
    // cleared first.
    std::filesystem::remove_all(path("out"));
    std::filesystem::create_directories(path("out"));
    catsettings::removeRepository("Publish");
    catsettings::removeRepository("DXF");
    // "SaveInOneFile" is a short, "ExportSheets" an int.
    if (c.repository && std::string(c.repository) == "Publish")
      catsettings::Builder(c.repository).shortValue(c.setting, 1).build();
    else if (c.repository)
      catsettings::Builder(c.repository).intValue(c.setting, 1).build();
    const std::string target = path("out/DRAWING_PDF." + std::string(c.type));
    ASSERT_EQ(CATDocumentServices::SaveAs(*_plan, target.c_str(), c.type), S_OK) << c.what;
    EXPECT_EQ(written(), c.files) << c.what;
    EXPECT_EQ(text(_plan->StorageName()), path("Plan.CATDrawing")) << c.what;  // unchanged
  }
  // The PDFs are pages of the sheets.
  catsettings::Builder("Publish").shortValue("SaveInOneFile", 1).build();
  ASSERT_EQ(CATDocumentServices::SaveAs(*_plan, path("out/All.pdf").c_str(), "pdf"), S_OK);
  const std::string all = rq3test::readFile(path("out/All.pdf"));
  EXPECT_EQ(all.rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_EQ(pages(all), 2);
  // Inside the PDF the sheet's name is shown unaltered; only file names have characters replaced.
  EXPECT_NE(all.find("(Side.2#b) Tj"), std::string::npos);
  // The other formats name the sheet they hold.
  ASSERT_EQ(CATDocumentServices::SaveAs(*_plan, path("out/Current.jpg").c_str(), "jpg"), S_OK);
  EXPECT_NE(rq3test::readFile(path("out/Current.jpg")).find("sheet\tSide.2#b\tA3 ISO"), std::string::npos);
}

TEST_F(DrawingExportsTest, AFaultMakesTheHostAnswerWithoutWriting) {
  // The planned answer replaces the save even when it is S_OK, so success alone does not prove
  // that a file exists. The folder is checked after both calls for that reason.
  catmodel::failCall(_plan, "SaveAs", S_OK);
  EXPECT_EQ(CATDocumentServices::SaveAs(*_plan, path("out/Plan.tif").c_str(), "tif"), S_OK);
  catmodel::failCall(_plan, "SaveAs", E_FAIL);
  EXPECT_EQ(CATDocumentServices::SaveAs(*_plan, path("out/Plan.pdf").c_str(), "pdf"), E_FAIL);
  EXPECT_EQ(written(), std::vector<std::string>{});
}

}  // namespace
