// The instance property page: the frame that the instance page's editor
// builds in the host's Properties dialog. It shows and edits the name and the
// description of the selected product instance and its PDM instance
// properties (the knowledge parameters the instance keeps, one line each:
// "Real", "Integer" and "String" in an editor, "Boolean" in a false/true
// combo, any other type by its name only), shows its activation state, and
// embeds the customer frame (RQ3CAAEntryPointsInstancePropertiesFrm).
//
// The page works on the instance in its father's reference, so a change
// applies to that instance wherever the reference is used. The lines of the
// added properties are made once, from the first instance shown. Nothing is
// reported to the user: a step that fails ends the operation where it is.
#pragma once

#include <vector>

#include "CATDlgFrame.h"
#include "CATIEditProperties.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATString.h"
#include "WinTypes.h"

class CATDlgCheckButton;
class CATDlgEditor;
class CATIProduct;
class RQ3CAAEntryPointsInstancePropertiesFrm;

class PPInstancePropertiesDlg : public CATDlgFrame {
  CATDeclareClass;

 public:
  // A frame "PPInstancePropertiesDlg" of the dialog that the host gives.
  explicit PPInstancePropertiesDlg(CATDialog* parent);
  // Empties the list of value controls (their frame owns them) and deletes the property list.
  ~PPInstancePropertiesDlg() override;

  // The name, description and activation lines, the hidden frame of the
  // added properties and the customer frame (built last).
  void Build();
  // Shows the values of the instance behind the selection (empty fields when there is none).
  void SetPropertyValue(CATListValCATBaseUnknown_var& selection, CATIEditProperties::ModeReadWrite mode);
  // Writes the name, the description and the added properties back (never the
  // activation state), then redraws the product in the specification tree.
  void CommitModification(CATListValCATBaseUnknown_var& selection);
  void CancelModification(CATListValCATBaseUnknown_var& selection);
  void CloseWindowFromEditor();
  // "PPInstancePropertiesDlg" at index 0, then the host's defaults shifted by one.
  CATString GetResourceFilename(int index) override;

 private:
  PPInstancePropertiesDlg(const PPInstancePropertiesDlg&) = delete;
  PPInstancePropertiesDlg& operator=(const PPInstancePropertiesDlg&) = delete;

  void buildAddedProperties();
  void showAddedValues();
  HRESULT writeAddedProperties();
  HRESULT redrawProduct(CATIProduct* instance);

  CATDlgEditor* _p_name_editor = nullptr;
  CATDlgEditor* _p_description_editor = nullptr;
  CATDlgCheckButton* _p_activation_button = nullptr;
  CATDlgFrame* _p_added_properties_frame = nullptr;
  RQ3CAAEntryPointsInstancePropertiesFrm* _p_customer_frame = nullptr;
  // One entry per element of the property list (null: no value control).
  std::vector<CATDialog*> _value_controls;
  CATListValCATBaseUnknown_var* _p_properties = nullptr;  // owned
  bool _added_properties_built = false;
};
