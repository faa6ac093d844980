/*
 * Works on the sheets and views of a drawing: listing, naming, finding shown documents, checking
 * and updating generated views, and preparing print images and forms. Document-level calls go
 * through getDrawingSheets(), which gets the drawing root and lets listSheets() build the order,
 * and then walk the views with forEachView(). Interface pointers are counted by hand, so each
 * helper that returns one passes a reference to its caller. The print walk pairs each sheet's
 * image with forms for the installed printers.
 */
#include "APIDraftingInterfaces.h"

#include <functional>

#include "APIPrintBaseInterfaces.h"
#include "CATDocument.h"
#include "CATIADrawingView.h"
#include "CATIAlias.h"
#include "CATIDftDocumentServices.h"
#include "CATIDftFormat.h"
#include "CATIDftGenView.h"
#include "CATIDftSheet.h"
#include "CATIDftView.h"
#include "CATIDrawing.h"
#include "CATILinkableObject.h"
#include "CATIPrintableDrafting.h"
#include "CATISheet.h"
#include "CATISpecObject.h"
#include "CATIView.h"
#include "CATPrinter.h"
#include "CATSessionServices.h"

namespace {

const char kMicrosoftPrinter[] = "Microsoft Print to PDF";
const char kPDFCreatorPrinter[] = "PDFCreator";

// Null stands for a null object as well as for a missing interface, so callers need one check. A
// non-null result is counted and must be released.
template <class I>
I* query(CATBaseUnknown* object, const IID& iid) {
  I* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return nullptr;
  return out;
}

// Views of types 0 and 12 to 15 are not generated from a part or product.
bool isGeneratedType(int type) { return type != 0 && (type < 12 || type > 15); }

bool excludedDetail(CATISheet* sheet, bool withDetails) {
  if (withDetails) return false;
  // A sheet whose kind cannot be read leaves this false and therefore stays in the listing.
  bool detail = false;
  APIDraftingInterfaces::isDetailSheet(sheet, detail);
  return detail;
}

void releaseAll(TYPVectorPCATISheet& sheets) {
  for (int i = 0; i < sheets.size(); ++i)
    if (sheets[i]) sheets[i]->Release();
  // Clearing after the release keeps the same references from being released twice.
  sheets.clear();
}

// Calls fn on every view of every sheet; fn answers false to stop.
void forEachView(const TYPVectorPCATISheet& sheets, const std::function<bool(CATIView*)>& fn) {
  bool go = true;
  for (int i = 0; i < sheets.size() && go; ++i) {
    CATISheet* sheet = sheets[i];
    // The view list belongs to this function and is deleted below, even when fn stops the walk
    // early.
    CATListValCATBaseUnknown_var* views = sheet ? sheet->GetViewList() : nullptr;
    if (!views) continue;
    for (int j = 1; j <= views->Size() && go; ++j) {
      CATIView* view = query<CATIView>((*views)[j], IID_CATIView);
      if (!view) continue;
      go = fn(view);
      // fn only borrows the view; to keep it longer it would have to add a reference.
      view->Release();
    }
    delete views;
  }
}

// The specification of a view's generative view (counted), with the host's result.
HRESULT generativeSpec(CATIView* view, CATIDftGenView*& genView, CATISpecObject*& spec) {
  // On return either both pointers are set, and the caller releases both, or both are null.
  genView = nullptr;
  spec = nullptr;
  CATIDftView* dftView = nullptr;
  HRESULT hr = view->QueryInterface(IID_CATIDftView, reinterpret_cast<void**>(&dftView));
  if (FAILED(hr) || !dftView) return FAILED(hr) ? hr : E_FAIL;
  hr = dftView->GetGenView(genView);
  dftView->Release();
  if (FAILED(hr) || !genView) {
    genView = nullptr;
    return FAILED(hr) ? hr : E_FAIL;
  }
  hr = genView->GetSpec(spec);
  if (FAILED(hr) || !spec) {
    spec = nullptr;
    // The generative view was already obtained, so it has to be given back when its specification
    // is not available.
    genView->Release();
    genView = nullptr;
    return FAILED(hr) ? hr : E_FAIL;
  }
  return hr;
}

// Builds both sheet orders; every entry is counted.
HRESULT listSheets(CATIDrawing* drawing, bool withDetails, TYPVectorPCATISheet& ordered,
                   TYPVectorPCATISheet* listOrder, int* count, CATUnicodeString* currentName) {
  CATListValCATBaseUnknown_var* list = drawing->GetSheetList();
  CATISheet* current = nullptr;
  // The order starts with the current sheet, so a drawing without one gives a failure and no
  // sheets at all.
  HRESULT hr = APIDraftingInterfaces::getCurrentSheet(drawing, current);
  if (FAILED(hr)) {
    delete list;
    return hr;
  }
  if (currentName) APIDraftingInterfaces::getSheetName(current, *currentName);
  if (!excludedDetail(current, withDetails)) {
    // The vector gets its own reference; the one from getCurrentSheet is dropped at the end, after
    // the comparisons in the loop.
    current->AddRef();
    ordered.push_back(current);
  }
  // Taken from the unfiltered list, so it can be larger than the vectors when details are left
  // out.
  if (count) *count = list ? list->Size() : 0;
  for (int i = 1; list && i <= list->Size(); ++i) {
    CATISheet* sheet = query<CATISheet>((*list)[i], IID_CATISheet);
    if (!sheet) continue;
    if (!excludedDetail(sheet, withDetails)) {
      // The current sheet is already at the front. With sheets A, B, C and B current, ordered
      // becomes B, A, C while listOrder stays A, B, C.
      if (sheet != current) {
        sheet->AddRef();
        ordered.push_back(sheet);
      }
      if (listOrder) {
        sheet->AddRef();
        listOrder->push_back(sheet);
      }
    }
    // Gives back the reference from the query; those held by the vectors were added separately.
    sheet->Release();
  }
  current->Release();
  delete list;
  return S_OK;
}

// Adds one form for each installed printer. The list of a printer that is not installed stays
// empty, which the main-sheet step in getPrintInformationsForSheetsList relies on.
void appendForms(const CATUnicodeString& format, CATSheetOrientation orientation, const CATPrinter& pdf,
                 const CATPrinter& creator, CATListValCATPrintForm& pdfForms,
                 CATListValCATPrintForm& creatorForms) {
  const CATPrinter* printers[] = {&pdf, &creator};
  CATListValCATPrintForm* lists[] = {&pdfForms, &creatorForms};
  for (int i = 0; i < 2; ++i) {
    if (!printers[i]->IsValid()) continue;
    CATPrintForm form;
    APIPrintBaseInterfaces::getPrintForm(format, *printers[i], form);
    // The form's orientation is reduced to 0 or 1, with 0 for a sheet orientation of 0.
    form.SetOrientation(orientation != 0 ? 1 : 0);
    lists[i]->Append(form);
  }
}

}  // namespace

APIDraftingInterfaces::APIDraftingInterfaces() {}

APIDraftingInterfaces::~APIDraftingInterfaces() {}

HRESULT APIDraftingInterfaces::getCATIDrawing(CATDocument* document, CATIDrawing*& drawing) {
  drawing = nullptr;
  if (!document) return E_INVALIDARG;
  CATIDftDocumentServices* services = query<CATIDftDocumentServices>(document, IID_CATIDftDocumentServices);
  if (!services) return E_FAIL;
  HRESULT hr = services->GetDrawing(IID_CATIDrawing, reinterpret_cast<void**>(&drawing));
  services->Release();
  if (FAILED(hr) || !drawing) {
    // Reset so that a failing call does not hand back a pointer the caller might release.
    drawing = nullptr;
    return E_FAIL;
  }
  return S_OK;
}

HRESULT APIDraftingInterfaces::getCurrentSheet(CATIDrawing* drawing, CATISheet*& sheet) {
  sheet = nullptr;
  if (!drawing) return E_INVALIDARG;
  CATISheet_var current = drawing->GetCurrentSheet();
  if (!current) return E_FAIL;
  sheet = current;
  // The smart pointer gives up its reference when this function ends, so the caller's needs one of
  // its own.
  sheet->AddRef();
  return S_OK;
}

HRESULT APIDraftingInterfaces::getDrawingSheets(CATDocument* document, bool withDetails,
                                                TYPVectorPCATISheet& sheets) {
  // Clearing does not release, so a caller that reuses the vector must release its old entries
  // first.
  sheets.clear();
  CATIDrawing* drawing = nullptr;
  if (FAILED(getCATIDrawing(document, drawing))) return E_FAIL;
  HRESULT hr = listSheets(drawing, withDetails, sheets, nullptr, nullptr, nullptr);
  drawing->Release();
  return hr;
}

HRESULT APIDraftingInterfaces::getSheetsList(CATIDrawing* drawing, bool withDetails,
                                             TYPVectorPCATISheet& ordered, TYPVectorPCATISheet& listOrder,
                                             int& count, CATUnicodeString& currentName) {
  ordered.clear();
  listOrder.clear();
  count = 0;
  currentName = CATUnicodeString();
  if (!drawing) return E_INVALIDARG;
  HRESULT hr = listSheets(drawing, withDetails, ordered, &listOrder, &count, &currentName);
  if (FAILED(hr)) {
    // On failure the caller gets two empty vectors and has nothing to release.
    releaseAll(ordered);
    releaseAll(listOrder);
  }
  return hr;
}

HRESULT APIDraftingInterfaces::isDetailSheet(CATISheet* sheet, unsigned char& detail) {
  bool flag = false;
  HRESULT hr = isDetailSheet(sheet, flag);
  // Set from the bool form even when the call fails, in which case it is 0.
  detail = flag ? 1 : 0;
  return hr;
}

HRESULT APIDraftingInterfaces::isDetailSheet(CATISheet* sheet, bool& detail) {
  detail = false;
  // A null sheet counts as not being a detail sheet and is no error, unlike in getSheetName.
  if (!sheet) return S_OK;
  CATIDftSheet* dftSheet = nullptr;
  HRESULT hr = sheet->QueryInterface(IID_CATIDftSheet, reinterpret_cast<void**>(&dftSheet));
  if (FAILED(hr) || !dftSheet) return FAILED(hr) ? hr : E_FAIL;
  detail = dftSheet->IsDetail() != FALSE;
  dftSheet->Release();
  return S_OK;
}

HRESULT APIDraftingInterfaces::getSheetName(CATISheet* sheet, CATUnicodeString& name) {
  name = CATUnicodeString();
  if (!sheet) return E_INVALIDARG;
  CATIAlias* alias = query<CATIAlias>(sheet, IID_CATIAlias);
  if (!alias) return E_FAIL;
  name = alias->GetAlias();
  alias->Release();
  return S_OK;
}

HRESULT APIDraftingInterfaces::getSheetNames(const TYPVectorPCATISheet& sheets,
                                             TYPVectorCATUnicodeString& names) {
  names.clear();
  HRESULT result = S_OK;
  for (int i = 0; i < sheets.size(); ++i) {
    CATUnicodeString name;
    HRESULT hr = getSheetName(sheets[i], name);
    if (FAILED(hr)) result = hr;
    // Added even after a failure, so that name i still belongs to sheet i.
    names.push_back(name);
  }
  return result;
}

HRESULT APIDraftingInterfaces::setSheetName(CATISheet* sheet, CATUnicodeString name) {
  if (!sheet || name.IsNull()) return E_INVALIDARG;
  CATIAlias* alias = query<CATIAlias>(sheet, IID_CATIAlias);
  if (!alias) return E_FAIL;
  alias->SetAlias(name);
  alias->Release();
  return S_OK;
}

HRESULT APIDraftingInterfaces::setSheetNames(const TYPVectorPCATISheet& sheets,
                                             const TYPVectorCATUnicodeString& names) {
  HRESULT result = S_OK;
  for (int i = 0; i < sheets.size(); ++i) {
    // A sheet without a matching name counts as an invalid argument, and the loop goes on. With
    // three sheets and two valid names, two sheets are renamed and the result is E_INVALIDARG.
    HRESULT hr = i < names.size() ? setSheetName(sheets[i], names[i]) : E_INVALIDARG;
    if (FAILED(hr)) result = hr;
  }
  return result;
}

HRESULT APIDraftingInterfaces::modifyActiveSheetInDrawing(CATIDrawing* drawing, CATISheet* sheet) {
  if (!drawing || !sheet) return E_INVALIDARG;
  CATISheet_var current = drawing->GetCurrentSheet();
  // Already the current sheet, so the host is not asked to switch.
  if (current && static_cast<CATISheet*>(current) == sheet) return S_OK;
  return drawing->SetCurrentSheet(CATISheet_var(sheet));
}

HRESULT APIDraftingInterfaces::getListOfPointedDocuments(TYPVectorPCATISheet* sheets,
                                                         CATListPtrCATDocument& documents) {
  // Without sheets there is nothing to add, and the caller's list is left as it is.
  if (!sheets) return S_OK;
  forEachView(*sheets, [&](CATIView* view) {
    CATBaseUnknown* shown = view->GetLinkedObject();
    CATILinkableObject* linkable = query<CATILinkableObject>(shown, IID_CATILinkableObject);
    // The queried interface holds its own reference, so the shown object can go before it is used.
    if (shown) shown->Release();
    if (!linkable) return true;
    CATDocument* document = linkable->GetDocument();
    linkable->Release();
    // The list is not emptied at the start, so a document the caller already had in it is neither
    // added nor locked again.
    if (document && !documents.Locate(document)) {
      documents.Append(document);
      // Keeps it loaded while the caller works with it.
      CATLockDocument(*document);
    }
    return true;
  });
  return S_OK;
}

HRESULT APIDraftingInterfaces::isDrawingUpToDate(CATDocument* document, unsigned char& upToDate) {
  // The unsigned char form repeats the bool answer as 1 or 0, on failure too.
  bool flag = true;
  HRESULT hr = isDrawingUpToDate(document, flag);
  upToDate = flag ? 1 : 0;
  return hr;
}

HRESULT APIDraftingInterfaces::isDrawingUpToDate(CATDocument* document, bool& upToDate) {
  // Stays true for a drawing without generated views and also when the sheets cannot be listed, so
  // the result code must be read along with it.
  upToDate = true;
  TYPVectorPCATISheet sheets;
  // Detail sheets are included, so a generated view on one of them counts as well.
  HRESULT hr = getDrawingSheets(document, true, sheets);
  if (FAILED(hr)) return hr;
  forEachView(sheets, [&](CATIView* view) {
    if (!isGeneratedType(view->GetViewType())) return true;
    CATIDftGenView* genView = nullptr;
    CATISpecObject* spec = nullptr;
    hr = generativeSpec(view, genView, spec);
    if (SUCCEEDED(hr)) {
      // Only the value 1 counts as up to date; any other answer means out of date.
      upToDate = spec->IsUpToDate() == 1;
      spec->Release();
      genView->Release();
    }
    // One out-of-date view settles the answer, so the walk ends there.
    return upToDate;
  });
  releaseAll(sheets);
  return hr;
}

HRESULT APIDraftingInterfaces::updateDrawing(CATDocument* document, bool withDetails) {
  TYPVectorPCATISheet sheets;
  HRESULT hr = getDrawingSheets(document, withDetails, sheets);
  if (FAILED(hr)) return hr;
  bool updateFailed = false;
  forEachView(sheets, [&](CATIView* view) {
    CATBaseUnknown* shown = view->GetLinkedObject();
    // A view that shows no object is passed over. The object is needed only for this test and is
    // released at once.
    if (!shown) return true;
    shown->Release();
    if (!isGeneratedType(view->GetViewType())) return true;
    CATIDftGenView* genView = nullptr;
    CATISpecObject* spec = nullptr;
    hr = generativeSpec(view, genView, spec);
    if (FAILED(hr)) return true;
    bool outOfDate = spec->IsUpToDate() != 1;
    // The specification has served its purpose, while the generative view is kept for the update.
    spec->Release();
    if (outOfDate) {
      // Unlocked is the default, so a view without the automation interface is still updated.
      CAT_VARIANT_BOOL locked = VARIANT_FALSE;
      CATIADrawingView* automation = query<CATIADrawingView>(view, IID_CATIADrawingView);
      if (automation) {
        hr = automation->get_LockStatus(locked);
        automation->Release();
      }
      if (locked != VARIANT_TRUE) {
        hr = genView->Update();
        // Remembered separately because hr is overwritten by the next view; the walk goes on so
        // that one failure does not hold back the other updates.
        if (FAILED(hr)) updateFailed = true;
      }
    }
    genView->Release();
    return true;
  });
  releaseAll(sheets);
  return updateFailed ? E_FAIL : hr;
}

HRESULT APIDraftingInterfaces::getPrintInformations(CATISheet* sheet, CATPrintImage*& image,
                                                    CATUnicodeString& format,
                                                    CATSheetOrientation& orientation) {
  image = nullptr;
  format = CATUnicodeString();
  orientation = CATSheetOrientationPortrait;
  if (!sheet) return E_INVALIDARG;
  HRESULT hr = S_OK;
  // A sheet without this interface keeps the empty format name and portrait, and can still be
  // printed.
  if (CATIDftSheetFormat* sheetFormat = query<CATIDftSheetFormat>(sheet, IID_CATIDftSheetFormat)) {
    CATIDftFormat* drawingFormat = nullptr;
    if (SUCCEEDED(sheetFormat->GetDrawingFormat(drawingFormat)) && drawingFormat) {
      drawingFormat->GetName(format);
      drawingFormat->Release();
    }
    // This failure is held back in hr until the image has been requested, and then decides the
    // result.
    if (FAILED(sheetFormat->GetSheetOrientation(orientation))) hr = E_FAIL;
    sheetFormat->Release();
  }
  CATIPrintableDrafting* printable = query<CATIPrintableDrafting>(sheet, IID_CATIPrintableDrafting);
  if (!printable) return E_FAIL;
  CATPrintImage* printImage = nullptr;
  HRESULT got = printable->GetPrintImage(printImage);
  printable->Release();
  if (FAILED(got) || !printImage) return E_FAIL;
  if (FAILED(hr)) {
    // A failing call must leave the caller's image null, so the image just obtained is given back
    // here.
    printImage->Release();
    return hr;
  }
  image = printImage;
  return hr;
}

HRESULT APIDraftingInterfaces::getPrintInformationsForSheetsList(
    const TYPVectorPCATISheet& sheets, CATISheet* main, CATListPtrCATPrintImage& images,
    CATListValCATPrintForm& pdfForms, CATListValCATPrintForm& creatorForms,
    CATListPtrCATPrintImage& mainImages, CATListValCATPrintForm& mainPdfForms,
    CATListValCATPrintForm& mainCreatorForms) {
  // These lists are emptied without releasing their images, so references from an earlier call are
  // the caller's to release beforehand.
  images.RemoveAll();
  pdfForms.RemoveAll();
  creatorForms.RemoveAll();
  mainImages.RemoveAll();
  mainPdfForms.RemoveAll();
  mainCreatorForms.RemoveAll();
  CATPrinter pdf, creator;
  APIPrintBaseInterfaces::getPrinter(kMicrosoftPrinter, pdf);
  APIPrintBaseInterfaces::getPrinter(kPDFCreatorPrinter, creator);
  // 1 is not a failure to FAILED(), so callers must test for it separately.
  if (!pdf.IsValid() && !creator.IsValid()) return 1;

  CATPrintImage* image = nullptr;
  CATUnicodeString format;
  CATSheetOrientation orientation = CATSheetOrientationPortrait;
  // Done before the loop so that entry 1 of each main list belongs to the main sheet; the loop
  // copies its forms from there.
  if (main) {
    HRESULT hr = getPrintInformations(main, image, format, orientation);
    if (FAILED(hr)) return hr;
    mainImages.Append(image);
    appendForms(format, orientation, pdf, creator, mainPdfForms, mainCreatorForms);
  }
  for (int i = 0; i < sheets.size(); ++i) {
    CATISheet* sheet = sheets[i];
    HRESULT hr = getPrintInformations(sheet, image, format, orientation);
    // The lists keep what earlier sheets added, so the caller still has those image references to
    // release.
    if (FAILED(hr)) return hr;
    images.Append(image);
    appendForms(format, orientation, pdf, creator, pdfForms, creatorForms);
    // The main sheet already leads the main lists. With sheets A, B, C and main B, images holds A,
    // B, C and mainImages holds B, A, C.
    if (main && sheet != main) {
      // The same image printed again with the main sheet's form.
      image->AddRef();
      mainImages.Append(image);
      int oriented = orientation != 0 ? 1 : 0;
      // Empty when this printer is not installed, and then there is no form to copy.
      if (mainPdfForms.Size() > 0) {
        CATPrintForm form = mainPdfForms[1];
        // Changes the copy, not entry 1: a landscape sheet beside a portrait main sheet gets the
        // main sheet's form turned to landscape.
        form.SetOrientation(oriented);
        mainPdfForms.Append(form);
      }
      // The same step for the second printer, so each main form list that is in use stays in step
      // with mainImages.
      if (mainCreatorForms.Size() > 0) {
        CATPrintForm form = mainCreatorForms[1];
        form.SetOrientation(oriented);
        mainCreatorForms.Append(form);
      }
    }
  }
  return S_OK;
}
