/*
 * Narrows the host's selection to product instances and passes the later steps of the dialog on to
 * one page object. ExtractFromSelection decides what is edited without touching the page.
 * BuildEditor creates the page and stores its pointer, on which reading, committing, cancelling
 * and closing rely: before that call, or when the allocation fails, they do nothing.
 */
#include "PPInstancePropertiesEdt.h"

#include <new>

#include "CATIProduct.h"
#include "CATMsgCatalog.h"
#include "CATPathElement.h"
#include "CATSO.h"
#include "PPInstancePropertiesDlg.h"

CATImplementClass(PPInstancePropertiesEdt, Implementation, CATEditor, CATNull);

PPInstancePropertiesEdt::PPInstancePropertiesEdt() = default;

PPInstancePropertiesEdt::~PPInstancePropertiesEdt() = default;

void PPInstancePropertiesEdt::ExtractFromSelection(CATListValCATBaseUnknown_var& objects,
                                                   const CATSO* selection) {
  // Emptied first, so a null or empty selection gives an empty list and not the objects of an
  // earlier call.
  objects.RemoveAll();
  const int paths = selection ? selection->GetSize() : 0;
  for (int i = 0; i < paths; ++i) {
    CATPathElement* path = (*selection)[i];
    if (!path || path->GetSize() < 1) continue;
    // The last element of a path is the object picked: of Top, Sub.1, Bolt.1 (size 3) it is index
    // 2, Bolt.1. An object that is no product gives a null pointer here and is skipped below.
    CATIProduct_var product = CATBaseUnknown_var((*path)[path->GetSize() - 1]);
    // A root product has no father: only instances are edited.
    if (!!product && !!product->GetFatherProduct()) objects.Append(CATBaseUnknown_var(product));
  }
}

void PPInstancePropertiesEdt::BuildEditor(CATDialog* parent) {
  _p_dialog = new (std::nothrow) PPInstancePropertiesDlg(parent);
  if (_p_dialog) _p_dialog->Build();
}

void PPInstancePropertiesEdt::SetPropertyValue(CATListValCATBaseUnknown_var& selection, ModeReadWrite mode) {
  if (_p_dialog) _p_dialog->SetPropertyValue(selection, mode);
}

void PPInstancePropertiesEdt::CommitModification(CATListValCATBaseUnknown_var& selection) {
  if (_p_dialog) _p_dialog->CommitModification(selection);
}

void PPInstancePropertiesEdt::CancelModification(CATListValCATBaseUnknown_var& selection) {
  if (_p_dialog) _p_dialog->CancelModification(selection);
}

void PPInstancePropertiesEdt::CloseWindowFromEditor() {
  if (_p_dialog) _p_dialog->CloseWindowFromEditor();
}

CATUnicodeString PPInstancePropertiesEdt::GetEditorTitle() {
  return CATMsgCatalog::BuildMessage("PPInstancePropertiesDlg", "CorvaneInstancePropertiesPageTitle", nullptr,
                                     0, CATUnicodeString("Corvane Instance Properties"));
}

int PPInstancePropertiesEdt::GetEditorSize() { return 1; }

CATBaseUnknown* CreateTIECATIEditPropertiesPPInstancePropertiesEdt() {
  PPInstancePropertiesEdt* editor = new (std::nothrow) PPInstancePropertiesEdt;
  if (!editor) return nullptr;
  CATIEditProperties* made = editor;
  return made;
}
