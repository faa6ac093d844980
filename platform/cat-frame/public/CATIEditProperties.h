// A page of the host's Properties dialog: the editor an editor factory makes
// (CATEditorFactory.h). The dialog asks each editor for the objects of the
// selection it edits; an editor that keeps some gets a page, which it builds
// under the page frame the dialog gives and fills with their values. The
// dialog's OK commits every page and closes them, Apply commits, Cancel and
// the close box cancel and close them (catframe::userOpensProperties).
#pragma once

#include "CATBaseUnknown.h"
#include "CATBoolean.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATUnicodeString.h"

class CATDialog;
class CATSO;

extern const IID IID_CATIEditProperties;

class CATIEditProperties : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Whether the user may change the values shown.
  enum ModeReadWrite { ReadWrite = 0, ReadOnly = 1 };

  // The objects of the selection (paths, CATSO.h) that the editor edits.
  virtual void ExtractFromSelection(CATListValCATBaseUnknown_var& objects, const CATSO* selection) = 0;
  // Builds the page under the dialog's page frame; the dialog owns what is made there.
  virtual void BuildEditor(CATDialog* page) = 0;
  // Shows the values of the objects kept.
  virtual void SetPropertyValue(CATListValCATBaseUnknown_var& objects, ModeReadWrite mode) = 0;
  virtual void CommitModification(CATListValCATBaseUnknown_var& objects) = 0;
  virtual void CancelModification(CATListValCATBaseUnknown_var& objects) = 0;
  // Whether the host repaints the dialog after a commit.
  virtual CATBoolean OKToRepaintOnCommit() = 0;
  // The dialog closes the page.
  virtual void CloseWindowFromEditor() = 0;
  // The title of the page's tab.
  virtual CATUnicodeString GetEditorTitle() = 0;
  // How many pages the editor fills.
  virtual int GetEditorSize() = 0;
  // What the host's undo of a commit goes through; null: the host's own undo.
  virtual CATBaseUnknown* GetUndoFromEditor() = 0;
};
CATDeclareHandler(CATIEditProperties, CATBaseUnknown);
