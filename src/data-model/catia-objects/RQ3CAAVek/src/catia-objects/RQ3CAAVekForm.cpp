/*
 * Represents a form, above all a CATIA publication, as text properties and a link to the document
 * it belongs to. setFrameWorkParametersForPublication gives it its identity and type; the document
 * link, solid names and time stamp are added by separate calls and stay unset until then.
 */
#include "RQ3CAAVekForm.h"

#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekModel.h"
#include "VekConstants.h"

const CATUnicodeString RQ3CAAVekForm::_CteCLASS_NAME("RQ3CAAVekForm::");

namespace {

const CATUnicodeString kSolidNames("MLK");
const CATUnicodeString kTimeStamp("PublicationTimeStamp");

}  // namespace

RQ3CAAVekForm::RQ3CAAVekForm() { set_ClassName(_CteRQ3CAAVekFORM_CLASSNAME); }

RQ3CAAVekForm::~RQ3CAAVekForm() {}

HRESULT RQ3CAAVekForm::setFrameWorkParametersForPublication(CATUnicodeString name) {
  // The publication name serves as both UID and form name, so two publications with the same name
  // also have the same UID.
  set_UID(name);
  setFormType(_CteREF_CATPUBLICATION);
  setFormName(name);
  return S_OK;
}

HRESULT RQ3CAAVekForm::setPublicationDocument(RQ3CAAVekDocument* document) {
  linkDocument(document);
  return S_OK;
}

HRESULT RQ3CAAVekForm::getPublicationDocument(RQ3CAAVekDocument*& document) {
  // A linked document of another class comes back as null while the call still returns S_OK, so
  // callers must test the pointer.
  document = rq3vek::exactly<RQ3CAAVekDocument>(getLinkedDocument(), _CteRQ3CAAVekDOCUMENT_CLASSNAME);
  return S_OK;
}

HRESULT RQ3CAAVekForm::addSolidName(CATUnicodeString name, CATUnicodeString value) {
  // All solids share the one dynamic property, each as a name and value pair, and getSolidNames
  // returns that property's content.
  addDynamicProperty(kSolidNames, name, value, 0);
  return S_OK;
}

HRESULT RQ3CAAVekForm::getSolidNames(TYPVectorCATUnicodeString*& names) {
  names = getDynamicProperty(kSolidNames);
  return S_OK;
}

HRESULT RQ3CAAVekForm::getFormName(CATUnicodeString& name) {
  name = getStringProperty(_CteVekPROP_FORM_NAME);
  return S_OK;
}
HRESULT RQ3CAAVekForm::setFormName(CATUnicodeString name) {
  addStringProperty(_CteVekPROP_FORM_NAME, name);
  return S_OK;
}
HRESULT RQ3CAAVekForm::getFormType(CATUnicodeString& type) {
  type = getStringProperty(_CteVekPROP_FORM_TYPE);
  return S_OK;
}
HRESULT RQ3CAAVekForm::setFormType(CATUnicodeString type) {
  // Goes through the base class setter, while getFormType reads the form type property directly.
  VekForm::setFormType(type);
  return S_OK;
}
HRESULT RQ3CAAVekForm::getPublicationTimeStamp(CATUnicodeString& stamp) {
  stamp = getStringProperty(kTimeStamp);
  return S_OK;
}
HRESULT RQ3CAAVekForm::setPublicationTimeStamp(CATUnicodeString stamp) {
  addStringProperty(kTimeStamp, stamp);
  return S_OK;
}

CATUnicodeString RQ3CAAVekForm::print(int style) {
  CATUnicodeString text =
      rq3vek::dumpFrame(style, _CteCLASS_NAME, _CteCLASS_NAME + get_UID(), get_ClassName() + get_UID());
  if (style == 0 || style == 1) text += VekComponent::print(style);
  return text;
}
