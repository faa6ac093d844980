// A new top-level drawing for a document the load must show but that is not on
// disk yet.
#include <vector>

#include "CATApplicationFrame.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIAApplication.h"
#include "CATIADocument.h"
#include "CATIADocuments.h"
#include "CATIADrawingDocument.h"
#include "CATIADrawingSheet.h"
#include "CATIADrawingSheets.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "WinError.h"
#include "oleauto.h"

using rq3tools::journal;

namespace {

// The buffer is zero-filled and one element longer than the character count, so the text ends in a
// null for SysAllocString. The caller owns the result and frees it with SysFreeString.
CATBSTR toBSTR(const CATUnicodeString& text) {
  std::vector<WCHAR> buffer(static_cast<size_t>(text.GetLengthInChar()) + 1);
  text.ConvertToWChar(buffer.data());
  return SysAllocString(buffer.data());
}

// Accepts null, so the cleanup can run over pointers whose step was not reached.
template <class I>
void release(I*& object) {
  if (object) object->Release();
  object = nullptr;
}

}  // namespace

// Builds the drawing as a chain in which a good rc and a non-null pointer from one step let the
// next one run: application, documents, drawing, sheets, sheet. The first failure skips the rest
// and falls through to the common cleanup, with no early return in between. On failure document is
// null.
HRESULT RQ3CAAToolsCommon::createTopLevelDynamicSeed(EnumDocumentType type, const CATUnicodeString& fullPath,
                                                     CATDocument*& document) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "createTopLevelDynamicSeed", EMHOperation::kNoResult);
  document = nullptr;
  if (type != DOCUMENT_TYPE_CATDRAWING) {
    journal()->writeMsg("Not valid type of seed document");
    return trace.end(E_FAIL);
  }

  CATIAApplication* application = nullptr;
  CATIADocuments* documents = nullptr;
  CATIADocument* created = nullptr;
  CATIADrawingDocument* drawing = nullptr;
  CATIADrawingSheets* sheets = nullptr;
  CATIADrawingSheet* sheet = nullptr;
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  void* out = nullptr;
  HRESULT rc = frame ? frame->QueryInterface(IID_CATIAApplication, &out) : E_FAIL;
  if (SUCCEEDED(rc)) application = static_cast<CATIAApplication*>(out);
  if (application) rc = application->get_Documents(documents);
  if (SUCCEEDED(rc) && documents) {
    CATBSTR drawingType = toBSTR("Drawing");
    rc = documents->Add(drawingType, created);
    SysFreeString(drawingType);
  }
  if (SUCCEEDED(rc) && created) {
    out = nullptr;
    rc = created->QueryInterface(IID_CATIADrawingDocument, &out);
    if (SUCCEEDED(rc)) drawing = static_cast<CATIADrawingDocument*>(out);
  }
  if (SUCCEEDED(rc) && drawing) rc = drawing->put_Standard(catISO);
  if (SUCCEEDED(rc) && drawing) rc = drawing->get_Sheets(sheets);
  if (SUCCEEDED(rc) && sheets) {
    CATBSTR name = toBSTR("Sheet.1");
    rc = sheets->Add(name, sheet);
    SysFreeString(name);
  }
  if (SUCCEEDED(rc) && sheet) rc = sheet->put_PaperSize(catPaperA2);
  if (SUCCEEDED(rc) && sheet) rc = sheet->put_Scale(1.0);
  if (SUCCEEDED(rc) && sheet) rc = sheet->put_Orientation(catPaperLandscape);

  // The new document counts even when a later setting failed.
  CATDocument* seed = created ? getCATDocument(created) : nullptr;
  release(sheet);
  release(sheets);
  release(drawing);
  release(created);
  release(documents);
  release(application);

  // The test is on seed and not on rc: if put_Scale fails, say, the orientation is skipped but the
  // drawing is still saved and S_OK returned.
  if (!seed) return trace.fail(9009, fullPath, E_FAIL);
  if (FAILED(CATDocumentServices::SaveAs(*seed, fullPath, "", FALSE)))
    return trace.fail(9003, "CATDocumentServices::SaveAs", E_FAIL);
  // Set only after the save succeeded, so a caller that gets a document also has its file at
  // fullPath.
  document = seed;
  return trace.end(S_OK);
}
