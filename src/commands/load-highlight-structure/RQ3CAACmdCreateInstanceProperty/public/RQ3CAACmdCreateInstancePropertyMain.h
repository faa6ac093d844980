// The instance-property dialog (command identifier 107): the user types a
// property name, chooses its type (Integer, Real, String, Boolean) and types
// its value (chooses "true" or "false" for a Boolean); OK writes it as an
// instance property of the system (RQ3CAAToolsInstanceProperty) on every
// product instance selected when the dialog started.
//
// Its start is a command run: the configuration loaded (the process rules of
// the command ask for no lock), the selection read, and the unlock of the
// run's lock identifier sent; the dialog is shown only when that succeeded,
// and nothing more is asked of the companion.
// Error 11536 refuses a value that does not fit the type (the dialog stays);
// a property that cannot be written is told in the list 11232 (11534 while
// creating it, 11535 while updating it, with the property's and the
// instance's names). OK, Cancel and the window's close box end the dialog.
//
// Controls (names are the keys of its catalogue
// "RQ3CAACmdCreateInstancePropertyMain"): the editors "PropertyNameEdt" and
// "PropertyValueEdt", the combos "PropertyTypeCmb" (lines Integer, Real,
// String, Boolean) and "BoolPropertyValueCmb" (false, true), shown in place
// of the value editor for a Boolean; the combo lines come from the catalogue
// "LiteralsNLS".
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdBaseDialogCommand.h"

class CATDlgCombo;
class CATDlgEditor;
class RQ3CAACmdCreateInstancePropertyFactory;

class RQ3CAACmdCreateInstancePropertyMain : public RQ3CAACmdBaseDialogCommand {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdCreateInstancePropertyMain::"

  RQ3CAACmdCreateInstancePropertyMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdCreateInstancePropertyMain() override;

  // "RQ3CAACmdCreateInstancePropertyMain" at 0, then CATDlgDialog's.
  CATString GetResourceFilename(int index) override;

  // The start (see above): the result of the run; 0, nothing done, without
  // the temporary directories.
  HRESULT execute() override;
  // The controls, once.
  void build() override;

 private:
  RQ3CAACmdCreateInstancePropertyMain(const RQ3CAACmdCreateInstancePropertyMain&) = delete;
  RQ3CAACmdCreateInstancePropertyMain& operator=(const RQ3CAACmdCreateInstancePropertyMain&) = delete;

  void onTypeChosen(CATCommand* sender, CATNotification* notification, CATCommandClientData data);
  void onOK(CATCommand* sender, CATNotification* notification, CATCommandClientData data);
  void onCancel(CATCommand* sender, CATNotification* notification, CATCommandClientData data);
  // Hides the dialog, asks for its destruction and ends the worker's process.
  void finish();
  // The value editor's text fits the type chosen (an empty text always does);
  // value: the text to write.
  bool checkValue(CATUnicodeString& value) const;
  // Writes the property on the worker's instances; the failures go to the list 11232.
  void writeProperty(const CATUnicodeString& name, const CATUnicodeString& value);

  CATDlgCombo* _p_type_combo = nullptr;
  CATDlgEditor* _p_name_editor = nullptr;
  CATDlgEditor* _p_value_editor = nullptr;
  CATDlgCombo* _p_boolean_combo = nullptr;
  RQ3CAACmdCreateInstancePropertyFactory* _p_factory = nullptr;  // owned
  unsigned char _built = 0;
  unsigned char _finished = 0;
};
