// The worker of the shape search: checks the active document and the
// selection, exports the selected part as STL and sends the request.
//
// The selection must be one path ending at or below a part: the product of a
// part's own document (not a component), or a part's root feature
// ("MechanicalPart") or anything below it; a dummy part is refused. What is
// wrong is told in the error list 11233 (20067 several paths; 11543 a dummy
// part; 20068 and 20011 no part).
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class CATFrmEditor;
class CATFrmWindow;
class CATIIniInteractiveSession;

class RQ3CAACmdShapeSearchFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;     // "RQ3CAACmdShapeSearchFactory::"
  static const CATUnicodeString _CteSTL_FILE_NAME;  // "shape_search_tmp.stl"

  RQ3CAACmdShapeSearchFactory();
  ~RQ3CAACmdShapeSearchFactory();

  // The process: S_OK once the request was sent; E_FAIL when a check refused
  // (the user was told), the user cancelled in the progress window (result
  // file ":user_cancel"; an export made is deleted) or the export failed.
  HRESULT startShapeSearchProcess(long lockId);
  // The active document exists and is a CATPart, CATProduct, CATProcess or
  // CATAnalysis; otherwise error 11542.
  unsigned char isValidActiveDocument();
  // See above; the part's file becomes the worker's file name.
  unsigned char isValidSelection();
  // The part's file saved as "stl" into the temporary directory, through the
  // editor of its window: the current one, a window of the part brought to
  // the front, or one opened for the export and closed again; the window that
  // was current is current again afterwards.
  HRESULT createSTLFile();

  const CATUnicodeString& fileName() const { return _file_name; }

 private:
  RQ3CAACmdShapeSearchFactory(const RQ3CAACmdShapeSearchFactory&) = delete;
  RQ3CAACmdShapeSearchFactory& operator=(const RQ3CAACmdShapeSearchFactory&) = delete;

  // The editor to export from (see createSTLFile); opened: made for the export.
  // Null, reported, when there is none.
  CATFrmEditor* exportEditor(CATIIniInteractiveSession* session, CATFrmWindow* former, unsigned char& opened);

  CATUnicodeString _file_name;  // the part to export
};
