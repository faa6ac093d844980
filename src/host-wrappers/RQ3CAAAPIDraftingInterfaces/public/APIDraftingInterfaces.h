// Static helpers over the host's drafting framework: the sheets of a drawing in
// a fixed order (the current sheet first, then the drawing's list order),
// sheet names, the documents the views show, the up-to-date state and update
// of the generated views, and the print image and forms of each sheet for the
// two PDF printers of the save outputs. Pointer outputs are emptied first.
#pragma once

#include "CATIDftSheetFormat.h"
#include "CATListOfCATDocument.h"
#include "CATPrintForm.h"
#include "CATPrintImage.h"
#include "CATUnicodeString.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPCATISheet.h"
#include "WinTypes.h"

class CATDocument;
class CATIDrawing;
class CATISheet;

class APIDraftingInterfaces {
 public:
  APIDraftingInterfaces();
  ~APIDraftingInterfaces();

  // The drawing root (counted); E_INVALIDARG for a null document, E_FAIL when it has none.
  static HRESULT getCATIDrawing(CATDocument* document, CATIDrawing*& drawing);
  // The current sheet (counted); E_INVALIDARG for a null drawing, E_FAIL when none.
  static HRESULT getCurrentSheet(CATIDrawing* drawing, CATISheet*& sheet);
  // The sheets, current first, detail sheets only when asked; each entry
  // carries one reference for the caller to release.
  static HRESULT getDrawingSheets(CATDocument* document, bool withDetails, TYPVectorPCATISheet& sheets);
  // ordered as getDrawingSheets; listOrder the same sheets in the drawing's
  // order; count the number of sheets of the drawing (details included);
  // currentName the current sheet's name. Every entry of both vectors carries
  // one reference for the caller to release.
  static HRESULT getSheetsList(CATIDrawing* drawing, bool withDetails, TYPVectorPCATISheet& ordered,
                               TYPVectorPCATISheet& listOrder, int& count, CATUnicodeString& currentName);
  static HRESULT isDetailSheet(CATISheet* sheet, bool& detail);
  static HRESULT isDetailSheet(CATISheet* sheet, unsigned char& detail);
  static HRESULT getSheetName(CATISheet* sheet, CATUnicodeString& name);
  // One name per sheet (empty when unreadable); the last failure met, 0 when none.
  static HRESULT getSheetNames(const TYPVectorPCATISheet& sheets, TYPVectorCATUnicodeString& names);
  // E_INVALIDARG for a null sheet or an empty name.
  static HRESULT setSheetName(CATISheet* sheet, CATUnicodeString name);
  // Sheet i takes name i; null sheets and empty (or missing) names are
  // skipped. The last failure met, 0 when none.
  static HRESULT setSheetNames(const TYPVectorPCATISheet& sheets, const TYPVectorCATUnicodeString& names);
  static HRESULT modifyActiveSheetInDrawing(CATIDrawing* drawing, CATISheet* sheet);
  // Appends the documents the views of the sheets show, each once, and locks
  // each one appended (the caller unlocks them). Never negative.
  static HRESULT getListOfPointedDocuments(TYPVectorPCATISheet* sheets, CATListPtrCATDocument& documents);
  // Whether every generated view is up to date; the last host result.
  static HRESULT isDrawingUpToDate(CATDocument* document, bool& upToDate);
  static HRESULT isDrawingUpToDate(CATDocument* document, unsigned char& upToDate);
  // Updates the generated, unlocked views that are out of date; E_FAIL when an
  // update failed.
  static HRESULT updateDrawing(CATDocument* document, bool withDetails);
  // The sheet's print image (counted: the caller releases it), its format's
  // name and orientation (portrait when it has no format). On failure the
  // image is null.
  static HRESULT getPrintInformations(CATISheet* sheet, CATPrintImage*& image, CATUnicodeString& format,
                                      CATSheetOrientation& orientation);
  // For each sheet in order: its image, and for each of "Microsoft Print to
  // PDF" (pdfForms) and "PDFCreator" (creatorForms) that is installed, the
  // form of its format oriented like the sheet. With a main sheet, the main
  // lists hold the main sheet first and then every other sheet, all with the
  // main sheet's form oriented like each sheet. Every image entry of both image
  // lists carries one reference for the caller to release. 1 when neither
  // printer is installed; a sheet's failure ends the walk with its result.
  static HRESULT getPrintInformationsForSheetsList(const TYPVectorPCATISheet& sheets, CATISheet* main,
                                                   CATListPtrCATPrintImage& images,
                                                   CATListValCATPrintForm& pdfForms,
                                                   CATListValCATPrintForm& creatorForms,
                                                   CATListPtrCATPrintImage& mainImages,
                                                   CATListValCATPrintForm& mainPdfForms,
                                                   CATListValCATPrintForm& mainCreatorForms);
};
