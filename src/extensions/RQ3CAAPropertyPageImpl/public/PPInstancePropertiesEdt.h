// The editor of the instance property page in the host's Properties dialog:
// it keeps the selected product instances (a product with a father product;
// root products and other objects are not edited), builds the page
// (PPInstancePropertiesDlg) and forwards the dialog's steps to it. The host's
// dialog owns the page; the editor never deletes it.
#pragma once

#include "CATEditor.h"

class PPInstancePropertiesDlg;

class PPInstancePropertiesEdt : public CATEditor {
  CATDeclareClass;

 public:
  PPInstancePropertiesEdt();
  ~PPInstancePropertiesEdt() override;

  void ExtractFromSelection(CATListValCATBaseUnknown_var& objects, const CATSO* selection) override;
  void BuildEditor(CATDialog* parent) override;
  void SetPropertyValue(CATListValCATBaseUnknown_var& selection, ModeReadWrite mode) override;
  void CommitModification(CATListValCATBaseUnknown_var& selection) override;
  void CancelModification(CATListValCATBaseUnknown_var& selection) override;
  void CloseWindowFromEditor() override;
  // The message "CorvaneInstancePropertiesPageTitle" of the catalogue
  // "PPInstancePropertiesDlg", "Corvane Instance Properties" by default.
  CATUnicodeString GetEditorTitle() override;
  // 1.
  int GetEditorSize() override;

 private:
  PPInstancePropertiesEdt(const PPInstancePropertiesEdt&) = delete;
  PPInstancePropertiesEdt& operator=(const PPInstancePropertiesEdt&) = delete;

  PPInstancePropertiesDlg* _p_dialog = nullptr;  // the host's dialog owns it
};

// The host's creation function of the pair (CATIEditProperties, PPInstancePropertiesEdt).
CATBaseUnknown* CreateTIECATIEditPropertiesPPInstancePropertiesEdt();
