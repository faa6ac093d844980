// Opening, saving and removing documents. These read and write real files in
// the stand-in's document format (docs/platform.md, "The CATIA model").
#pragma once

#include "CATBoolean.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATDocument;

class CATDocumentServices {
 public:
  // The loaded document whose storage name is exactly the given text; E_FAIL and
  // null when none.
  static HRESULT GetDocumentInSession(const CATUnicodeString& storageName, CATDocument*& document);
  // Opens a document file (a storage name: a path, or the DLName form) together
  // with the documents its structure uses. S_OK when opened, S_FALSE (1) when it
  // was loaded already (the loaded document is given), E_FAIL and null when the
  // file is missing or not a document of the stand-in.
  static HRESULT OpenDocument(const CATUnicodeString& storageName, CATDocument*& document,
                              CATBoolean browse = FALSE);
  // A new document of a type ("CATDrawing", "CATPart", ...) with no file yet:
  // its storage name is like "Drawing1.CATDrawing" and IsSaved is false.
  static HRESULT New(const char* type, CATDocument*& document);
  // Writes the document to its file; E_FAIL for a document that never had one.
  static HRESULT Save(CATDocument& document, int flag = 0);
  // With an empty format: writes the document to path, which becomes its storage
  // name; its identifier is renewed unless keepUuid. With another format ("wrl",
  // "cgr", "pdf", ...): writes an export file at path; the document is unchanged.
  // "stl" is a part's only: an ASCII STL of its stand-in geometry (E_FAIL for
  // another document).
  // E_FAIL when path belongs to another loaded document or cannot be written
  // (nothing changes then).
  static HRESULT SaveAs(CATDocument& document, const CATUnicodeString& path, const char* format = "",
                        CATBoolean keepUuid = FALSE);
  // Takes the document out of the session. S_OK when it left, S_FALSE (1) when it
  // stays because a document that stays uses it or an editor shows it, E_FAIL when
  // it is locked or not loaded. Documents only it used leave with it. The file
  // stays.
  static HRESULT Remove(CATDocument& document, int flag = 0);
};
