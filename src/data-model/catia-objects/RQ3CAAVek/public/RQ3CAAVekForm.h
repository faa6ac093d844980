// A form attached to a CATIA document of the model. The CATIA side uses it for
// publications: a "catpublication" form named after the publication, with the
// names of the published solids and the publication's time stamp. Its UID is
// its name.
//
// The document that creates a publication form (createPublicationForm) is its
// parent and destroys it with itself.
#pragma once

#include "CATUnicodeString.h"
#include "VekForm.h"
#include "WinTypes.h"

class RQ3CAAVekDocument;
class TYPVectorCATUnicodeString;

class RQ3CAAVekForm : public VekForm {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAVekForm::"

  RQ3CAAVekForm();
  ~RQ3CAAVekForm();

  // UID and "VekFRM_PROPERTY_NAME" the name, type "catpublication". 0.
  HRESULT setFrameWorkParametersForPublication(CATUnicodeString name);

  // The document as the form's parent (FRM_DOC); the first parent, or null. 0.
  HRESULT setPublicationDocument(RQ3CAAVekDocument* document);
  HRESULT getPublicationDocument(RQ3CAAVekDocument*& document);

  // Published solids ("MLK"): a name keeps its first value. The list is the
  // form's own, null when there is none. 0.
  HRESULT addSolidName(CATUnicodeString name, CATUnicodeString value);
  HRESULT getSolidNames(TYPVectorCATUnicodeString*& names);

  HRESULT getFormName(CATUnicodeString& name);
  HRESULT setFormName(CATUnicodeString name);
  using VekForm::getFormType;
  HRESULT getFormType(CATUnicodeString& type);
  HRESULT setFormType(CATUnicodeString type);
  HRESULT getPublicationTimeStamp(CATUnicodeString& stamp);
  HRESULT setPublicationTimeStamp(CATUnicodeString stamp);

  // Style 0 text, style 1 XML-like lines; any other style "unknown style".
  CATUnicodeString print(int style);
};
