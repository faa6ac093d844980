// The host's other formats of a document (the exports of a drawing, sheet by
// sheet, and a part's STL), the space-analysis environment, and a document's
// editor with its windows.
#include "ModelExports.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATDocumentServices.h"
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

// The host's "Publish" setting "SaveInOneFile" (a short): 1 writes every sheet
// of a PDF export into the one file.
bool savesInOneFile() {
  CATSettingRepository* repository = CATSettingRepository::GetRepository("Publish");
  short value = 0;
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

namespace {

// A cube of the stand-in geometry: its centre and edge, in millimetres.
struct Cube {
  double centre[3];
  double edge;
};

Cube cubeOf(const InertiaData& inertia) {
  Cube cube{{inertia.centre[0] * 1000, inertia.centre[1] * 1000, inertia.centre[2] * 1000},
            std::cbrt(std::max(inertia.volume, 0.0)) * 1000};
  return cube;
}

// A number as STL writes it, whatever the C locale: "1.250000e+01".
std::string stlNumber(double value) {
  char buffer[64];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
  return std::string(buffer, r.ptr);
}

// The twelve triangles of the cube, each with its outward normal, turning
// counter-clockwise seen from outside.
std::string stlFacets(const Cube& cube) {
  // The normal's axis and sign, then the face's corners (bit 0: high x, bit 1:
  // high y, bit 2: high z) counter-clockwise seen from outside.
  static const int kFaces[6][6] = {{0, -1, 0, 4, 6, 2}, {0, 1, 1, 3, 7, 5},  {1, -1, 0, 1, 5, 4},
                                   {1, 1, 2, 6, 7, 3},  {2, -1, 0, 2, 3, 1}, {2, 1, 4, 5, 7, 6}};
  auto vertex = [&cube](int corner) {
    std::string line = "      vertex";
    for (int axis = 0; axis < 3; ++axis)
      line += " " + stlNumber(cube.centre[axis] + ((corner >> axis) & 1 ? 0.5 : -0.5) * cube.edge);
    return line + "\n";
  };
  std::string out;
  for (const int* face : kFaces) {
    std::string normal = "  facet normal";
    for (int axis = 0; axis < 3; ++axis) normal += " " + stlNumber(axis == face[0] ? face[1] : 0);
    const int triangles[2][3] = {{face[2], face[3], face[4]}, {face[2], face[4], face[5]}};
    for (const auto& triangle : triangles) {
      out += normal + "\n    outer loop\n";
      for (int corner : triangle) out += vertex(corner);
      out += "    endloop\n  endfacet\n";
    }
  }
  return out;
}

}  // namespace

bool exportPart(CATDocument& part, const CATUnicodeString& path, const std::string& type, HRESULT& result) {
  if (type != "stl") return false;
  result = E_FAIL;
  DocumentData& d = Access::data(&part);
  if (d.type != "CATPart" || !d.feature) return true;
  std::vector<Cube> cubes;
  for (CATModelFeature* body : bodiesOf(&part))
    if (body->hasInertia()) cubes.push_back(cubeOf(body->inertia()));
  if (cubes.empty() && d.feature->hasInertia()) cubes.push_back(cubeOf(d.feature->inertia()));
  const std::string name = utf8(d.feature->name());
  std::string text = "solid " + name + "\n";
  for (const Cube& cube : cubes)
    if (cube.edge > 0) text += stlFacets(cube);
  text += "endsolid " + name + "\n";
  if (writeTextFile(physicalPath(path), text)) result = S_OK;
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

HRESULT CATSession::SaveAs(CATFrmEditor* editor, const char* path, const char* format) {
  HRESULT hr;
  if (Faulted("SaveAs", hr)) return hr;
  std::vector<CATFrmEditor*>& editors = _d->editors;
  if (!editor || editor->IsClosed() || std::find(editors.begin(), editors.end(), editor) == editors.end() ||
      !editor->GetDocument() || !path)
    return E_FAIL;
  return CATDocumentServices::SaveAs(*editor->GetDocument(), CATUnicodeString(path), format ? format : "");
}
