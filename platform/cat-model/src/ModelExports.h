// What the host writes when a document is saved in another format (SaveAs
// with a format): the exports of a drawing, and the page writers that prints
// and PDF exports share.
#pragma once

#include <string>
#include <vector>

#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATDocument;
class CATPrintImage;

namespace catmodel {
namespace impl {

// A PDF of one page per image, each naming its sheet.
std::string pdfOfImages(const std::vector<CATPrintImage*>& images);
// The bytes written as they are (replacing the file); false when not all were.
bool writeBinaryFile(const std::string& path, const std::string& bytes);

// A drawing saved as "pdf", "dwg", "dxf" (every sheet, one file each when it has
// several; DWG and DXF only the current sheet when the host's DXF setting
// "ExportSheets" is 1) or "tif", "jpg" (the current sheet). True when the type is one of
// these, with result the outcome; false for any other type.
bool exportDrawing(CATDocument& drawing, const CATUnicodeString& path, const std::string& type,
                   HRESULT& result);
// A part saved as "stl": an ASCII STL of its stand-in geometry, one closed cube
// per body that has mass properties, of the body's volume and centred at its
// centre of gravity, in millimetres (the part feature's own mass properties
// when no body has any; no facet without any). True when the type is "stl",
// with result the outcome (E_FAIL, nothing written, for a document that is no
// part); false for any other type.
bool exportPart(CATDocument& part, const CATUnicodeString& path, const std::string& type, HRESULT& result);

}  // namespace impl
}  // namespace catmodel
