// One file on disk that belongs to a CATIA document of the model (its default
// file, a design-table file, a drawing-sheet file): path, name and the kind
// word the companion reads ("File_Version"). Its UID is the path it was filled
// with. Like every model class it keeps its state in named properties and has
// no virtual functions.
//
// A file lives as long as the model session that registers it: its creator
// registers it (RQ3CAAVekSession::addSessionFile) and the session's release
// destroys it; the document creations of RQ3CAAVekDocument do not register.
#pragma once

#include "CATUnicodeString.h"
#include "VekFile.h"
#include "WinTypes.h"

class CATDocument;

class RQ3CAAVekFile : public VekFile {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAVekFile::"

  RQ3CAAVekFile();
  ~RQ3CAAVekFile();

  // UID and "fullPathName" the path; "PathName" and "File_Name" its directory
  // and name (with nameOnly: no directory, the whole text as name, as for a
  // sheet); "File_Version" the document kind of the extension ("CATPart", ...,
  // "catalog", case ignored) or else the extension itself; "File_Name" "ERROR"
  // for the file of a broken icon. The document is not used. 0.
  HRESULT setFrameWorkParameters(CATUnicodeString path, CATDocument* document, unsigned char brokenIcon,
                                 unsigned char nameOnly);

  HRESULT getFileName(CATUnicodeString& name);
  HRESULT setFileName(CATUnicodeString name);
  HRESULT getFileVersion(CATUnicodeString& version);
  HRESULT setFileVersion(CATUnicodeString version);
  HRESULT getOriginalFileName(CATUnicodeString& name);
  HRESULT setOriginalFileName(CATUnicodeString name);
  HRESULT getFullPathName(CATUnicodeString& path);
  HRESULT setFullPathName(CATUnicodeString path);
  HRESULT getPathName(CATUnicodeString& directory);
  HRESULT setPathName(CATUnicodeString directory);

  // Style 0 text, style 1 XML-like lines; any other style "unknown style".
  CATUnicodeString print(int style);
};
