/*
 * Checks the drawing helpers of APIDraftingInterfaces against a modelled CATIA session: sheet
 * order and names, pointed documents, view updates and print data. The fixture describes two parts
 * and one drawing. A test may still change that description or add a drawing, then builds the
 * session and passes the resulting document to the helpers. Results come back in host vectors and
 * lists, which the small functions at the top turn into string vectors so that one comparison
 * covers both content and order. Sheets and images are counted interfaces, so a test must release
 * them before it refills a vector or ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "APIDraftingInterfaces.h"
#include "CATDocument.h"
#include "CATIDrawing.h"
#include "CATISheet.h"
#include "CATModelStandIn.h"
#include "RQ3HostTest.h"

namespace {

// Sheets are read from index 0 and keep their reference count, so the caller still has to release
// them. The result of getSheetName is ignored: a failed read shows up as a wrong name in the
// comparison.
std::vector<std::string> namesOf(const TYPVectorPCATISheet& sheets) {
  std::vector<std::string> out;
  for (int i = 0; i < sheets.size(); ++i) {
    CATUnicodeString name;
    APIDraftingInterfaces::getSheetName(sheets[i], name);
    out.push_back(name.ConvertToUTF8());
  }
  return out;
}

// Gives back one reference per entry and then empties the vector, so the same variable can be
// filled again without keeping pointers that are no longer owned.
void release(TYPVectorPCATISheet& sheets) {
  for (int i = 0; i < sheets.size(); ++i) sheets[i]->Release();
  sheets.clear();
}

// CATIA lists count from 1 to Size() inclusive, unlike the sheet vectors, which start at 0.
// Entries are dereferenced unchecked, so the list must hold no null document.
std::vector<std::string> storageNamesOf(const CATListPtrCATDocument& list) {
  std::vector<std::string> out;
  for (int i = 1; i <= list.Size(); ++i) out.push_back(list[i]->StorageName().ConvertToUTF8());
  return out;
}

// Joins format name and orientation into one text, for example "A3 ISO/1", so a mismatch in either
// one fails the same comparison.
std::vector<std::string> formsOf(const CATListValCATPrintForm& forms) {
  std::vector<std::string> out;
  for (int i = 1; i <= forms.Size(); ++i)
    out.push_back(forms[i].GetName().ConvertToUTF8() + "/" + std::to_string(forms[i].GetOrientation()));
  return out;
}

// Consumes the list: each image is released after its sheet name is read, and the list is then
// emptied. A second call on the same list would return nothing, so compare the names in a single
// call.
std::vector<std::string> imagesOf(CATListPtrCATPrintImage& images) {
  std::vector<std::string> out;
  for (int i = 1; i <= images.Size(); ++i) {
    out.push_back(images[i]->GetSheetName().ConvertToUTF8());
    images[i]->Release();
  }
  images.RemoveAll();
  return out;
}

// A drawing of three sheets in tree order: "Sheet.1" (A3 ISO, landscape) with
// two views of the bolt and a main view, the detail sheet "Detail.1", and
// "Sheet.2" (A4 JIS, portrait) with an outdated view of the bracket and a
// locked outdated one of the bolt. Sheet.2 is current.
class DrawingTest : public rq3test::HostTest {
 protected:
  // Only describes the session; nothing is built yet. That leaves a test free to alter
  // drawingSpec, for example its current sheet, before it calls build().
  void SetUp() override {
    rq3test::HostTest::SetUp();
    builder = std::make_unique<catmodel::SessionBuilder>(dir());
    bolt = &builder->part("Bolt.CATPart");
    bracket = &builder->part("Bracket.CATPart");
    drawingSpec = &builder->document("Assembly.CATDrawing");
    auto& first = drawingSpec->sheet("Sheet.1").format("A3 ISO").orientation(1);
    first.view("Front view").shows(*bolt);
    first.view("Top view").shows(*bolt);
    // This view shows no part, so it adds nothing to the pointed documents.
    first.view("Main view").type(0);
    drawingSpec->sheet("Detail.1").detail().format("A4 ISO");
    auto& second = drawingSpec->sheet("Sheet.2").format("A4 JIS").orientation(0);
    second.view("Iso view").shows(*bracket).outdated();
    second.view("Locked view").shows(*bolt).outdated().locked();
    drawingSpec->currentSheet("Sheet.2");
    builder->open(*drawingSpec);
  }
  // Call it once the description is complete, since the returned document comes from the session
  // built here.
  CATDocument* build() {
    builder->build();
    return builder->document(*drawingSpec);
  }
  std::unique_ptr<catmodel::SessionBuilder> builder;
  // Plain pointers to specifications handed out by the builder: they are not deleted here and must
  // not be used after the builder is gone.
  catmodel::DocumentSpec *bolt = nullptr, *bracket = nullptr, *drawingSpec = nullptr;
};

TEST_F(DrawingTest, SheetsComeCurrentFirstThenInTreeOrder) {
  CATDocument* document = build();
  TYPVectorPCATISheet sheets;
  EXPECT_EQ(APIDraftingInterfaces::getDrawingSheets(document, false, sheets), S_OK);
  EXPECT_EQ(namesOf(sheets), (std::vector<std::string>{"Sheet.2", "Sheet.1"}));
  release(sheets);
  EXPECT_EQ(APIDraftingInterfaces::getDrawingSheets(document, true, sheets), S_OK);
  // Tree order is Sheet.1, Detail.1, Sheet.2. The current Sheet.2 moves to the front and the
  // others keep their relative order.
  EXPECT_EQ(namesOf(sheets), (std::vector<std::string>{"Sheet.2", "Sheet.1", "Detail.1"}));
  release(sheets);
  EXPECT_EQ(APIDraftingInterfaces::getDrawingSheets(nullptr, true, sheets), E_FAIL);
  // The vector was emptied just before, so this shows that the failed call added nothing.
  EXPECT_EQ(sheets.size(), 0);
}

TEST_F(DrawingTest, ACurrentDetailSheetIsNamedButNotListedWithoutDetails) {
  drawingSpec->currentSheet("Detail.1");
  CATDocument* document = build();
  CATIDrawing* drawing = nullptr;
  ASSERT_EQ(APIDraftingInterfaces::getCATIDrawing(document, drawing), S_OK);
  TYPVectorPCATISheet ordered, listOrder;
  int count = 0;
  CATUnicodeString currentName;
  EXPECT_EQ(APIDraftingInterfaces::getSheetsList(drawing, false, ordered, listOrder, count, currentName),
            S_OK);
  // The current sheet is filtered out here as a detail sheet, so nothing moves to the front and
  // both lists are in tree order.
  EXPECT_EQ(namesOf(ordered), (std::vector<std::string>{"Sheet.1", "Sheet.2"}));
  EXPECT_EQ(namesOf(listOrder), (std::vector<std::string>{"Sheet.1", "Sheet.2"}));
  // The count covers the detail sheet too: 3 sheets in the drawing although only 2 are listed.
  EXPECT_EQ(count, 3);
  EXPECT_EQ(currentName, "Detail.1");
  release(ordered);
  release(listOrder);

  EXPECT_EQ(APIDraftingInterfaces::getSheetsList(drawing, true, ordered, listOrder, count, currentName),
            S_OK);
  // With details included the two lists differ: the first puts the current Detail.1 in front, the
  // second stays in tree order.
  EXPECT_EQ(namesOf(ordered), (std::vector<std::string>{"Detail.1", "Sheet.1", "Sheet.2"}));
  EXPECT_EQ(namesOf(listOrder), (std::vector<std::string>{"Sheet.1", "Detail.1", "Sheet.2"}));
  release(ordered);
  release(listOrder);
  drawing->Release();
  EXPECT_EQ(APIDraftingInterfaces::getSheetsList(nullptr, true, ordered, listOrder, count, currentName),
            E_INVALIDARG);
}

TEST_F(DrawingTest, SheetNamesAreReadAndWrittenInOrder) {
  CATDocument* document = build();
  TYPVectorPCATISheet sheets;
  APIDraftingInterfaces::getDrawingSheets(document, true, sheets);
  TYPVectorCATUnicodeString names;
  names.push_back("Front");
  names.push_back("");
  names.push_back("Details");
  // The sheets are Sheet.2, Sheet.1 and Detail.1. The empty second name is refused and leaves
  // Sheet.1 as it was, yet the third name is still written: one bad entry sets the result but does
  // not stop the loop.
  EXPECT_EQ(APIDraftingInterfaces::setSheetNames(sheets, names), E_INVALIDARG);
  EXPECT_EQ(namesOf(sheets), (std::vector<std::string>{"Front", "Sheet.1", "Details"}));
  TYPVectorCATUnicodeString read;
  // If the names were appended to the old content, the size below would be 4 instead of 3.
  read.push_back("stale");
  EXPECT_EQ(APIDraftingInterfaces::getSheetNames(sheets, read), S_OK);
  ASSERT_EQ(read.size(), 3);
  EXPECT_EQ(read[1], "Sheet.1");
  EXPECT_EQ(APIDraftingInterfaces::setSheetName(nullptr, "x"), E_INVALIDARG);
  EXPECT_EQ(APIDraftingInterfaces::setSheetName(sheets[0], ""), E_INVALIDARG);

  // Outputs are preset to the opposite of the expected value, so a call that leaves them untouched
  // fails the test.
  bool detail = true;
  EXPECT_EQ(APIDraftingInterfaces::isDetailSheet(sheets[0], detail), S_OK);
  EXPECT_FALSE(detail);
  EXPECT_EQ(APIDraftingInterfaces::isDetailSheet(sheets[2], detail), S_OK);
  EXPECT_TRUE(detail);
  // A null sheet is no error here, unlike in setSheetName: it succeeds and answers false,
  // overwriting the true left by the previous call.
  EXPECT_EQ(APIDraftingInterfaces::isDetailSheet(nullptr, detail), S_OK);
  EXPECT_FALSE(detail);
  unsigned char detailByte = 0;
  EXPECT_EQ(APIDraftingInterfaces::isDetailSheet(sheets[2], detailByte), S_OK);
  EXPECT_EQ(detailByte, 1);
  EXPECT_EQ(APIDraftingInterfaces::isDetailSheet(sheets[0], detailByte), S_OK);
  EXPECT_EQ(detailByte, 0);

  // Making the second sheet current puts it first.
  CATIDrawing* drawing = nullptr;
  APIDraftingInterfaces::getCATIDrawing(document, drawing);
  // sheets[1] is still named Sheet.1, while sheets[0], the former Sheet.2, is now called "Front".
  // This explains the order expected below.
  EXPECT_EQ(APIDraftingInterfaces::modifyActiveSheetInDrawing(drawing, sheets[1]), S_OK);
  EXPECT_EQ(APIDraftingInterfaces::modifyActiveSheetInDrawing(drawing, nullptr), E_INVALIDARG);
  release(sheets);
  APIDraftingInterfaces::getDrawingSheets(document, false, sheets);
  EXPECT_EQ(namesOf(sheets), (std::vector<std::string>{"Sheet.1", "Front"}));
  release(sheets);
  drawing->Release();
}

TEST_F(DrawingTest, PointedDocumentsAreListedOnceAndLocked) {
  CATDocument* document = build();
  TYPVectorPCATISheet sheets;
  APIDraftingInterfaces::getDrawingSheets(document, true, sheets);
  CATListPtrCATDocument documents;
  // Four views show a part: the bracket once and the bolt three times, over two sheets. The list
  // must still hold two documents.
  EXPECT_EQ(APIDraftingInterfaces::getListOfPointedDocuments(&sheets, documents), S_OK);
  // Current sheet first: the bracket, then the bolt.
  EXPECT_EQ(storageNamesOf(documents),
            (std::vector<std::string>{bracket->storageName(), bolt->storageName()}));
  // One lock per document, not one per view, even though three views show the bolt.
  EXPECT_EQ(catmodel::lockCount(builder->document(*bolt)), 1);
  EXPECT_EQ(catmodel::lockCount(builder->document(*bracket)), 1);
  // Not cleared, not locked twice.
  EXPECT_EQ(APIDraftingInterfaces::getListOfPointedDocuments(&sheets, documents), S_OK);
  EXPECT_EQ(documents.Size(), 2);
  EXPECT_EQ(catmodel::lockCount(builder->document(*bolt)), 1);
  EXPECT_EQ(APIDraftingInterfaces::getListOfPointedDocuments(nullptr, documents), S_OK);
  release(sheets);
}

TEST_F(DrawingTest, UpdateRefreshesTheOutdatedUnlockedViews) {
  CATDocument* document = build();
  bool upToDate = true;
  APIDraftingInterfaces::isDrawingUpToDate(document, upToDate);
  EXPECT_FALSE(upToDate);
  unsigned char upToDateByte = 1;
  APIDraftingInterfaces::isDrawingUpToDate(document, upToDateByte);
  EXPECT_EQ(upToDateByte, 0);
  EXPECT_EQ(APIDraftingInterfaces::updateDrawing(document, false), S_OK);
  auto updates = catmodel::events("updateView");
  // Two views are outdated, but the locked one must be left alone, so a single update event is
  // expected.
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].document, "Iso view");
}

TEST_F(DrawingTest, ADrawingWithoutGeneratedViewsIsUpToDate) {
  auto& plain = builder->document("Plain.CATDrawing");
  // The two sheets hold only views of type 0 and 13, which must not count as generated views.
  plain.sheet("Sheet.1").view("Main view").type(0);
  plain.sheet("Sheet.2").view("Background view").type(13);
  builder->open(plain);
  builder->build();
  bool upToDate = false;
  EXPECT_EQ(APIDraftingInterfaces::isDrawingUpToDate(builder->document(plain), upToDate), S_OK);
  EXPECT_TRUE(upToDate);
  unsigned char upToDateByte = 0;
  EXPECT_EQ(APIDraftingInterfaces::isDrawingUpToDate(builder->document(plain), upToDateByte), S_OK);
  EXPECT_EQ(upToDateByte, 1);
}

TEST_F(DrawingTest, PrintDataOfEverySheetForBothPrinters) {
  catmodel::installPrinter("Microsoft Print to PDF", {"Letter", "A4 ISO", "A3 ISO"}, "Letter");
  catmodel::installPrinter("PDFCreator", {"A4", "A3 ISO", "A4 ISO"}, "A4");
  CATDocument* document = build();
  TYPVectorPCATISheet sheets;
  APIDraftingInterfaces::getDrawingSheets(document, false, sheets);  // Sheet.2, Sheet.1
  CATListPtrCATPrintImage images, mainImages;
  CATListValCATPrintForm pdf, creator, mainPdf, mainCreator;
  EXPECT_EQ(APIDraftingInterfaces::getPrintInformationsForSheetsList(sheets, sheets[1], images, pdf, creator,
                                                                     mainImages, mainPdf, mainCreator),
            S_OK);
  EXPECT_EQ(imagesOf(images), (std::vector<std::string>{"Sheet.2", "Sheet.1"}));
  // Sheet.2 is in "A4 JIS", which neither printer offers, and comes out as "A4 ISO". PDFCreator
  // lists "A4" first and as its default, yet "A4 ISO" is expected there as well.
  EXPECT_EQ(formsOf(pdf), (std::vector<std::string>{"A4 ISO/0", "A3 ISO/1"}));
  EXPECT_EQ(formsOf(creator), (std::vector<std::string>{"A4 ISO/0", "A3 ISO/1"}));
  // The main sheet first, then the others, all in the main sheet's format.
  EXPECT_EQ(imagesOf(mainImages), (std::vector<std::string>{"Sheet.1", "Sheet.2"}));
  // Only the format is taken from the main sheet. Sheet.2 takes over A3 ISO but keeps its own
  // orientation 0.
  EXPECT_EQ(formsOf(mainPdf), (std::vector<std::string>{"A3 ISO/1", "A3 ISO/0"}));
  EXPECT_EQ(formsOf(mainCreator), (std::vector<std::string>{"A3 ISO/1", "A3 ISO/0"}));
  release(sheets);
}

TEST_F(DrawingTest, PrintDataWithOnlyPDFCreator) {
  catmodel::installPrinter("PDFCreator", {"A4", "A3 ISO", "A4 ISO"}, "A4");
  CATDocument* document = build();
  TYPVectorPCATISheet sheets;
  APIDraftingInterfaces::getDrawingSheets(document, false, sheets);
  CATListPtrCATPrintImage images, mainImages;
  CATListValCATPrintForm pdf, creator, mainPdf, mainCreator;
  EXPECT_EQ(APIDraftingInterfaces::getPrintInformationsForSheetsList(sheets, nullptr, images, pdf, creator,
                                                                     mainImages, mainPdf, mainCreator),
            S_OK);
  EXPECT_EQ(imagesOf(images), (std::vector<std::string>{"Sheet.2", "Sheet.1"}));
  // Without a main sheet the three main lists stay empty, and without the Microsoft printer so
  // does its form list. Neither case is an error.
  EXPECT_TRUE(pdf.Size() == 0 && mainPdf.Size() == 0 && mainCreator.Size() == 0 && mainImages.Size() == 0);
  EXPECT_EQ(formsOf(creator), (std::vector<std::string>{"A4 ISO/0", "A3 ISO/1"}));
  release(sheets);
}

TEST_F(DrawingTest, PrintDataWithoutEitherPrinter) {
  catmodel::installPrinter("Office Laser", {"A4"});
  CATDocument* document = build();
  TYPVectorPCATISheet sheets;
  APIDraftingInterfaces::getDrawingSheets(document, false, sheets);
  CATListPtrCATPrintImage images, mainImages;
  CATListValCATPrintForm pdf, creator, mainPdf, mainCreator;
  // The result 1 is a positive HRESULT, so SUCCEEDED() is true for it. A caller must compare the
  // value itself to notice that no supported printer was found.
  EXPECT_EQ(APIDraftingInterfaces::getPrintInformationsForSheetsList(sheets, sheets[0], images, pdf, creator,
                                                                     mainImages, mainPdf, mainCreator),
            1);
  EXPECT_TRUE(images.Size() == 0 && mainImages.Size() == 0);
  release(sheets);
}

TEST_F(DrawingTest, PrintInformationsOfOneSheet) {
  CATDocument* document = build();
  TYPVectorPCATISheet sheets;
  APIDraftingInterfaces::getDrawingSheets(document, true, sheets);  // Sheet.2, Sheet.1, Detail.1
  CATPrintImage* image = nullptr;
  CATUnicodeString format;
  // 7 differs from the expected orientation, so the check below proves that the value was written.
  CATSheetOrientation orientation = 7;
  EXPECT_EQ(APIDraftingInterfaces::getPrintInformations(sheets[1], image, format, orientation), S_OK);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(format, "A3 ISO");
  EXPECT_EQ(orientation, 1);
  image->Release();
  catmodel::refuseInterface(sheets[0], "CATIPrintableDrafting");
  EXPECT_EQ(APIDraftingInterfaces::getPrintInformations(sheets[0], image, format, orientation), E_FAIL);
  // The variable still held the image released above, so this proves that the output is reset when
  // the call fails.
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(APIDraftingInterfaces::getPrintInformations(nullptr, image, format, orientation), E_INVALIDARG);
  release(sheets);
}

}  // namespace
