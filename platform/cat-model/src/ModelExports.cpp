// The host's other formats of a document (the exports of a drawing, sheet by
// sheet), the space-analysis environment, and a document's editor with its
// windows.
#include "ModelExports.h"

#include <algorithm>
#include <vector>

#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATIEditor.h"
#include "CATISpaEnvironment.h"
#include "CATPrintImage.h"
#include "CATSession.h"
#include "CATSettingRepository.h"
#include "ModelImpl.h"
#include "ModelSpec.h"

CATImplementInterface(CATISpaEnvironment, CATBaseUnknown);
CATImplementInterface(CATIEditor, CATBaseUnknown);

namespace catmodel {
namespace impl {

namespace {

// The sheet's name as the host writes it into an export's file name.
CATUnicodeString exportedSheetName(const CATUnicodeString& sheet, const std::string& type) {
  std::string forbidden = ". <>:|?\"\\/*";
  if (type == "dwg" || type == "dxf") forbidden += '#';
  std::u16string text = sheet.GetText16();
  for (char16_t& c : text)
    if (c < 128 && forbidden.find(static_cast<char>(c)) != std::string::npos) c = u'_';
  CATUnicodeString out;
  out.SetText16(text);
  return out;
}

// The path without its extension (the text from the last "." of the file name on).
CATUnicodeString withoutExtension(const CATUnicodeString& path) {
  const std::string text = path.CastToCharPtr();
  const size_t slash = text.find_last_of("\\/");
  const size_t dot = text.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return CATUnicodeString(text.substr(0, dot).c_str());
}

// One sheet as the export writes it: a page of a PDF, or the stand-in's
// document text of that type holding the sheet.
bool writeSheet(CATDocument& drawing, CATModelSheet* sheet, const CATUnicodeString& path,
                const std::string& type) {
  if (type == "pdf") {
    CATPrintImage* image =
        new CATPrintImage(drawing.StorageName(), sheet->name(), sheet->_format, sheet->_orientation);
    const bool ok = writeBinaryFile(physicalPath(path), pdfOfImages({image}));
    image->Release();
    return ok;
  }
  const std::string text =
      "CATModelDocument\t1\n" + formatLine({"type", type}) +
      formatLine({"source", utf8(drawing.StorageName())}) +
      formatLine({"sheet", utf8(sheet->name()), utf8(sheet->_format), std::to_string(sheet->_orientation),
                  sheet->_detail ? "1" : "0", std::to_string(sheet->_paperSize), numberText(sheet->_scale)});
  return writeTextFile(physicalPath(path), text);
}

// The host's DXF export setting "ExportSheets" (repository "DXF"): 1 exports
// the current sheet only, for DWG and DXF alike.
bool exportsCurrentSheetOnly() {
  CATSettingRepository* repository = CATSettingRepository::GetRepository("DXF");
  int value = 0;
  return repository && repository->ReadSetting("ExportSheets", &value, 1) == 1 && value == 1;
}

// The host's "Publish" setting "SaveInOneFile": 1 writes every sheet of a PDF
// export into the one file.
bool savesInOneFile() {
  CATSettingRepository* repository = CATSettingRepository::GetRepository("Publish");
  int value = 0;
  return repository && repository->ReadSetting("SaveInOneFile", &value, 1) == 1 && value == 1;
}

}  // namespace

bool exportDrawing(CATDocument& drawing, const CATUnicodeString& path, const std::string& type,
                   HRESULT& result) {
  const bool vector = type == "pdf" || type == "dwg" || type == "dxf";
  if (!vector && type != "tif" && type != "jpg") return false;
  const bool everySheet = type == "pdf" || (vector && !exportsCurrentSheetOnly());
  DocumentData& d = Access::data(&drawing);
  result = E_FAIL;
  if (d.type != "CATDrawing" || d.sheets.empty()) return true;
  if (type == "pdf" && d.sheets.size() > 1 && savesInOneFile()) {
    std::vector<CATPrintImage*> images;
    for (CATModelSheet* sheet : d.sheets)
      images.push_back(
          new CATPrintImage(drawing.StorageName(), sheet->name(), sheet->_format, sheet->_orientation));
    if (writeBinaryFile(physicalPath(path), pdfOfImages(images))) result = S_OK;
    for (CATPrintImage* image : images) image->Release();
    return true;
  }
  if (!everySheet || d.sheets.size() == 1) {
    CATModelSheet* sheet = everySheet || !d.currentSheet ? d.sheets.front() : d.currentSheet;
    if (writeSheet(drawing, sheet, path, type)) result = S_OK;
    return true;
  }
  // Several sheets: one file each, named after the sheet.
  const CATUnicodeString base = withoutExtension(path);
  result = S_OK;
  for (CATModelSheet* sheet : d.sheets)
    if (!writeSheet(drawing, sheet, base + "_" + exportedSheetName(sheet->name(), type) + "." + type.c_str(),
                    type))
      result = E_FAIL;
  return true;
}

}  // namespace impl
}  // namespace catmodel

using catmodel::impl::Access;

HRESULT CATDocument::Init() {
  HRESULT hr;
  if (Faulted("Init", hr)) return hr;
  return _d->inSession ? S_OK : E_FAIL;
}

CATFrmEditor* CATDocument::GetEditor() {
  if (Faulted("GetEditor") || !_d->inSession || !catmodel::impl::session()) return nullptr;
  for (CATFrmEditor* editor : Access::data(catmodel::impl::session()).editors)
    if (editor && !editor->IsClosed() && editor->GetDocument() == this) return editor;
  return nullptr;
}

int CATFrmEditor::GetWindowCount() const {
  catmodel::EditorFrame* frame = catmodel::editorFrame();
  return frame && !_closed ? frame->windowCount(this) : 0;
}

HRESULT CATSession::Close(CATFrmEditor* editor) {
  HRESULT hr;
  if (Faulted("Close", hr)) return hr;
  std::vector<CATFrmEditor*>& editors = _d->editors;
  if (!editor || editor->IsClosed() || std::find(editors.begin(), editors.end(), editor) == editors.end())
    return E_FAIL;
  editor->Close();
  return S_OK;
}
