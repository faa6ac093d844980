// The files and the publication forms of a CATIA-side document.
#include "EnumLinkType.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekDocumentNames.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPRQ3CAAVekFile.h"
#include "TYPVectorPRQ3CAAVekForm.h"
#include "VekConstants.h"
#include "VekUtilities.h"

using namespace rq3vek::document;

// Makes a file, fills it and links it both ways: the document to the file through setDefaultFile,
// then the file back to the document. The type and the host document must already be set, since
// both are read here.
HRESULT RQ3CAAVekDocument::createDefaultFile(CATUnicodeString path, RQ3CAAVekFile*& file,
                                             unsigned char brokenIcon) {
  EMHOperation trace(_CteCLASS_NAME, "createDefaultFile");
  file = new RQ3CAAVekFile;
  file->setFrameWorkParameters(path, _p_catia_document, brokenIcon, 0);
  setDefaultFile(file);
  file->linkDocument(this);
  return trace.end(S_OK);
}

HRESULT RQ3CAAVekDocument::setDefaultFile(RQ3CAAVekFile* file) {
  // The link name is derived from the document type. getDefaultFile derives it again in the same
  // way, so a type changed in between makes it look under another name.
  linkFile(VekUtilities::getDocFilRefNameFromDocumentType(getType()), file);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getDefaultFile(RQ3CAAVekFile*& file) {
  // The output is cleared first, so a failed search never leaves an old pointer behind.
  file = nullptr;
  TYPMapCATUnicodeStringPVoid* files =
      getLinkedFiles(VekUtilities::getDocFilRefNameFromDocumentType(getType()));
  if (files) {
    TYPMapCATUnicodeStringPVoidIterator it = files->beginIterator();
    // Only the first entry of the map is considered. If it is not a file of the expected class,
    // exactly gives no file and the result is E_FAIL.
    if (!it.end())
      file = rq3vek::exactly<RQ3CAAVekFile>(static_cast<VekComponent*>(it.getObject()),
                                            _CteRQ3CAAVekFILE_CLASSNAME);
  }
  return file ? S_OK : E_FAIL;
}

// Fills the file with the broken-icon flag at 0 and files it under the design-table link. Unlike
// createDefaultFile, it does not link the file back to the document.
HRESULT RQ3CAAVekDocument::createDesignTableFile(CATUnicodeString path, RQ3CAAVekFile*& file) {
  EMHOperation trace(_CteCLASS_NAME, "CreateDesignTableFile");
  file = new RQ3CAAVekFile;
  file->setFrameWorkParameters(path, _p_catia_document, 0, 0);
  addDesignTableFile(file);
  // A design table's default file is filed under the same name and path, so
  // the map keeps that one and this file would be nobody's.
  keepUnfiled(file, getComponent(REF, _CteREF_CATDESIGNTABLE, file->get_UID()));
  return trace.end(S_OK);
}

HRESULT RQ3CAAVekDocument::addDesignTableFile(RQ3CAAVekFile* file) {
  // All design-table files share this one link name, which getDesignTableFiles reads back.
  return addFile(_CteREF_CATDESIGNTABLE, file);
}

HRESULT RQ3CAAVekDocument::getDesignTableFiles(TYPVectorPRQ3CAAVekFile*& files) {
  return getFiles(_CteREF_CATDESIGNTABLE, files);
}

// Sheets use the same two helpers as design tables and differ only in the link name.
HRESULT RQ3CAAVekDocument::addSheetFile(RQ3CAAVekFile* file) { return addFile(kSheetLink, file); }

HRESULT RQ3CAAVekDocument::getSheetFiles(TYPVectorPRQ3CAAVekFile*& files) {
  return getFiles(kSheetLink, files);
}

HRESULT RQ3CAAVekDocument::addFile(CATUnicodeString linkName, RQ3CAAVekFile* file) {
  // A null file is ignored and still reported as S_OK.
  if (file) linkFile(linkName, file);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getFiles(CATUnicodeString linkName, TYPVectorPRQ3CAAVekFile*& files) {
  // The vector is allocated before the links are looked up, so the caller receives one, possibly
  // empty, in each case. The caller has to free the vector but not the files in it.
  files = new TYPVectorPRQ3CAAVekFile();
  TYPMapCATUnicodeStringPVoid* linked = getLinkedFiles(linkName);
  if (!linked) return S_OK;
  // Design tables file their documents under the same name as their files.
  for (TYPMapCATUnicodeStringPVoidIterator it = linked->beginIterator(); !it.end(); it.next())
    if (auto* file = rq3vek::exactly<RQ3CAAVekFile>(static_cast<VekComponent*>(it.getObject()),
                                                    _CteRQ3CAAVekFILE_CLASSNAME))
      files->push_back(file);
  return S_OK;
}

// ---------------------------------------------------------------- publication forms

HRESULT RQ3CAAVekDocument::createPublicationForm(CATUnicodeString name, RQ3CAAVekForm*& form) {
  // Returns the existing form of that name when there is one, so repeated calls with the same name
  // do not pile up forms.
  EMHOperation trace(_CteCLASS_NAME, "createPublicationForm");
  getPublicationForm(name, form);
  // An existing form is returned as it is: its document link and its existing-publication mark are
  // not set again.
  if (form) return trace.end(S_OK);
  rq3vek::journal()->writeMsg("Creating new form with name [%s]", name.CastToCharPtr());
  form = new RQ3CAAVekForm;
  // The fill comes before linkForm, so the form is complete when it is filed.
  form->setFrameWorkParametersForPublication(name);
  linkForm(form);
  form->setPublicationDocument(this);
  form->addBooleanProperty(kExistingPublication, 1);
  return trace.end(S_OK);
}

// Finds a form by comparing its UID with the publication name. S_OK is returned with a null form
// when nothing matches, so callers test the pointer, as createPublicationForm does.
HRESULT RQ3CAAVekDocument::getPublicationForm(const CATUnicodeString& name, RQ3CAAVekForm*& form) {
  form = nullptr;
  TYPMapCATUnicodeStringPVoid* forms = getLinkedPublications();
  if (!forms) return S_OK;
  for (TYPMapCATUnicodeStringPVoidIterator it = forms->beginIterator(); !it.end() && !form; it.next()) {
    auto* candidate = static_cast<VekComponent*>(it.getObject());
    // A component with the right UID but another class leaves form null, and the loop goes on to
    // the next entry.
    if (candidate && candidate->get_UID() == name)
      form = rq3vek::exactly<RQ3CAAVekForm>(candidate, _CteRQ3CAAVekFORM_CLASSNAME);
  }
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getPublicationForms(TYPVectorPRQ3CAAVekForm& forms) {
  // The caller's vector is emptied first and then filled in map order with the forms of the exact
  // class. An empty result is not an error and is only journaled in debug mode.
  forms.clear();
  if (TYPMapCATUnicodeStringPVoid* linked = getLinkedPublications())
    for (TYPMapCATUnicodeStringPVoidIterator it = linked->beginIterator(); !it.end(); it.next())
      if (auto* form = rq3vek::exactly<RQ3CAAVekForm>(static_cast<VekComponent*>(it.getObject()),
                                                      _CteRQ3CAAVekFORM_CLASSNAME))
        forms.push_back(form);
  if (forms.size() == 0 && rq3vek::debugMode()) rq3vek::journal()->writeMsg("There is no publication form");
  return S_OK;
}

HRESULT RQ3CAAVekDocument::addPublicationForm(VekForm* form) {
  linkForm(form);
  return S_OK;
}
