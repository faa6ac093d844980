// The instance-property dialog: its start (a command run), its controls and
// what OK, Cancel and the type combo do.
#include "RQ3CAACmdCreateInstancePropertyMain.h"

#include <cstdio>
#include <new>
#include <string>

#include "CATDlgCombo.h"
#include "CATDlgEditor.h"
#include "CATDlgFrame.h"
#include "CATDlgLabel.h"
#include "CATIProduct.h"
#include "CATMsgCatalog.h"
#include "ENVManager.h"
#include "InstancePropertyOperation.h"
#include "PROCManager.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAACmdCreateInstanceProperty.h"
#include "RQ3CAACmdCreateInstancePropertyFactory.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAALocaleEnv.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsInstanceProperty.h"
#include "SOCKManagerForProgressBar.h"
#include "UTILTime.h"

using namespace rq3instprop;

// Runs the instance-property dialog from its start to its end. execute loads the configuration,
// lets the worker collect the selected instances and, only on success, builds and shows the
// controls. From then on the notifications drive it: a new type resets the inputs, OK checks the
// value and writes it on each instance the worker holds, and Cancel or the close box skips the
// writing. Both ways out meet in finish, which hides the dialog, asks for its destruction and
// releases the worker's process; the worker itself lives until the destructor.
CATImplementClass(RQ3CAACmdCreateInstancePropertyMain, Implementation, RQ3CAACmdBaseDialogCommand, CATNull);

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdCreateInstanceProperty, RQ3CAACmdCreateInstanceProperty_COMMANDS)

const CATUnicodeString RQ3CAACmdCreateInstancePropertyMain::_CteCLASS_NAME(
    "RQ3CAACmdCreateInstancePropertyMain::");

namespace {

const CATDlgStyle kDialogStyle = 38011392;

// The lines of the type combo, in order, and the type each one writes.
enum TypeLine { kInteger = 0, kReal = 1, kString = 2, kBoolean = 3 };
// Filled into the combo in this order, so a word's position must equal its TypeLine value;
// typeOfLine and checkValue rely on the line number alone, whatever the catalogue shows as text.
const char* const kTypeWords[] = {"Integer", "Real", "String", "Boolean"};
const char* const kBooleanWords[] = {"false", "true"};

// Translates a line number to the tool's type; a number outside the four lines gives
// PROPERTY_NONE.
RQ3CAAToolsInstanceProperty::EnumPropertyType typeOfLine(int line) {
  switch (line) {
    case kInteger:
      return RQ3CAAToolsInstanceProperty::PROPERTY_INTEGER;
    case kReal:
      return RQ3CAAToolsInstanceProperty::PROPERTY_REAL;
    case kString:
      return RQ3CAAToolsInstanceProperty::PROPERTY_STRING;
    case kBoolean:
      return RQ3CAAToolsInstanceProperty::PROPERTY_BOOLEAN;
    default:
      return RQ3CAAToolsInstanceProperty::PROPERTY_NONE;
  }
}

// A combo line's text: the word's in the catalogue "LiteralsNLS", the word itself by default.
CATUnicodeString literal(const char* word) {
  return CATMsgCatalog::BuildMessage("LiteralsNLS", word, nullptr, 0, CATUnicodeString(word));
}

// The whole text reads as one number of the format ("%d", "%le"), blanks before it allowed.
bool wholly(const std::string& text, const char* format) {
  // "%n" stores how many characters were read and does not count as a conversion, so a good scan
  // still returns 1. "12abc" read with "%d" returns 1 with used at 2, but the text has 5
  // characters and is refused.
  const std::string scan = std::string(format) + "%n";
  int used = -1;
  // sscanf writes through the pointer with the type the format names, so "%d" needs an int and
  // "%le" a double; the letter after the percent sign picks the branch.
  if (format[1] == 'd') {
    int number = 0;
    if (std::sscanf(text.c_str(), scan.c_str(), &number, &used) != 1) return false;
  } else {
    double number = 0;
    if (std::sscanf(text.c_str(), scan.c_str(), &number, &used) != 1) return false;
  }
  // Blanks after the number are not consumed, so "12 " gives 2 against a length of 3 and does not
  // pass.
  return used == static_cast<int>(text.size());
}

// Looks the name up among the properties the instance has now. The comparison is exact, and the
// CATIA list counts from 1, not 0.
bool propertyExists(CATIProduct* instance, const CATUnicodeString& name) {
  CATListValCATUnicodeString names, values;
  RQ3CAAToolsInstanceProperty::getAllKlixInstancePropertiesNamesAndValues(instance, names, values);
  for (int i = 1; i <= names.Size(); ++i)
    if (names[i] == name) return true;
  return false;
}

}  // namespace

RQ3CAACmdCreateInstancePropertyMain::RQ3CAACmdCreateInstancePropertyMain(CATCommand*, const CATString& name)
    : RQ3CAACmdBaseDialogCommand(name, kDialogStyle) {}

// A start that failed in the worker also comes through here with _finished still 0, since execute
// only asks for destruction. After finish the flag is set, which keeps the process from being
// released twice.
RQ3CAACmdCreateInstancePropertyMain::~RQ3CAACmdCreateInstancePropertyMain() {
  // Ended otherwise (the host's cancel): the worker's process ends with it.
  if (!_finished && _p_factory) _p_factory->releaseProcess();
  delete _p_factory;
  _p_factory = nullptr;
}

// Index 0 is this dialog's own catalogue; the base class's list moves up by one, so index 1 here
// asks the base for its index 0.
CATString RQ3CAACmdCreateInstancePropertyMain::GetResourceFilename(int index) {
  return index <= 0 ? CATString("RQ3CAACmdCreateInstancePropertyMain")
                    : RQ3CAACmdBaseDialogCommand::GetResourceFilename(index - 1);
}

// The order matters: the configuration is loaded before the worker exists, the journal is closed
// before the dialog is shown, and the lock is looked at last, on success and failure alike. The
// dialog stays open after this method has returned.
HRESULT RQ3CAACmdCreateInstancePropertyMain::execute() {
  // The result 0 equals S_OK, so the caller sees no failure although no dialog appears.
  if (!RQ3CAAToolsCommon::checkTempDirectories()) {
    RequestDelayedDestruction();
    return 0;
  }
  PROCManager::getInstance()->setCommand(kCommandId);
  long lock = 0;
  HRESULT rc = S_OK;
  {
    // The journal opens with the configuration: what fails before is only reported.
    EMHOperation start(_CteCLASS_NAME, "execute", EMHOperation::kUntraced);
    // The timestamp serves as the run's lock identifier and is handed to the load, so without it
    // the start cannot go on.
    if (FAILED(UTILTime::getTimestamp(lock))) {
      RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
      rc = start.fail(kErrCallFailed, "UTILTime::getTimestamp", E_FAIL);
    } else if (FAILED(ENVManager::getInstance()->load(kCommandId, lock, 0))) {
      RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
      rc = start.fail(kErrCallFailed, "ENVManager::load", E_FAIL);
    }
  }
  if (SUCCEEDED(rc)) {
    // A second operation of the same name, opened only once the first one's block has ended and
    // the configuration is loaded; this one is traced.
    EMHOperation op(_CteCLASS_NAME, "execute");
    // The nothrow form gives null when memory is short, which is then reported like any other
    // failure instead of leaving this method as an exception.
    _p_factory = new (std::nothrow) RQ3CAACmdCreateInstancePropertyFactory;
    if (!_p_factory)
      rc = op.fail(kErrNullObject, "_p_factory", E_FAIL);
    else
      rc = _p_factory->startCreateInstancePropertyProcess(kCommandId);
    op.end(rc);
  }
  journal()->close();
  if (SUCCEEDED(rc)) {
    build();
    SetVisibility(CATDlgShow);
  } else {
    // Destruction is asked for, not done at once, because this method is still running on the
    // object.
    RequestDelayedDestruction();
  }
  SOCKManagerForProgressBar::removeInstance();
  // Only a lock the start-up took is given back: the process rules of this
  // command take none, and a failed start-up has given its own back.
  const long held = PROCManager::getInstance()->getLockIdentifier();
  if (held != 0) RQ3CAACmdBaseCommand::unlockCompanion(held);
  return rc;
}

// The flag makes a second call harmless; without it the controls and their callbacks would be
// created twice.
void RQ3CAACmdCreateInstancePropertyMain::build() {
  if (_built) return;
  _built = 1;
  SetGridRowResizable(0);
  SetGridColumnResizable(0);
  CATDlgFrame* main = new CATDlgFrame(this, "MainFrame", CATDlgFraNoFrame | CATDlgGridLayout);
  main->SetGridConstraints(0, 0, 1, 1, CATGRID_4SIDES);
  for (int row = 0; row <= 3; ++row) main->SetGridRowResizable(row);
  main->SetGridColumnResizable(0);

  CATDlgLabel* nameAndValue = new CATDlgLabel(main, "EditNameAndValueLbl");
  nameAndValue->SetGridConstraints(0, 0, 1, 1, CATGRID_LEFT);
  CATDlgFrame* nameAndValueFrame =
      new CATDlgFrame(main, "EditNameAndValueSubFrm", CATDlgFraNoFrame | CATDlgFraNoTitle | CATDlgGridLayout);
  nameAndValueFrame->SetGridConstraints(1, 0, 1, 1, CATGRID_4SIDES);
  nameAndValueFrame->SetGridColumnResizable(2);

  _p_name_editor = new CATDlgEditor(nameAndValueFrame, "PropertyNameEdt");
  _p_name_editor->SetGridConstraints(0, 0, 1, 1, CATGRID_LEFT);
  CATDlgLabel* equal = new CATDlgLabel(nameAndValueFrame, "EqualLbl");
  equal->SetGridConstraints(0, 1, 1, 1, CATGRID_4SIDES);
  equal->SetTitle(" = ");
  // The value editor and the Boolean combo share this frame in neighbouring columns. One of them
  // is hidden at a time, so the value seems to have a single place.
  CATDlgFrame* valueFrame = new CATDlgFrame(nameAndValueFrame, "PropertyValueFrm",
                                            CATDlgFraNoFrame | CATDlgFraNoTitle | CATDlgGridLayout);
  valueFrame->SetGridConstraints(0, 2, 1, 1, CATGRID_4SIDES);

  _p_value_editor = new CATDlgEditor(valueFrame, "PropertyValueEdt");
  _p_value_editor->SetGridConstraints(0, 0, 1, 1, CATGRID_4SIDES);
  // The starting state matches the Integer line selected below: editor visible, Boolean combo
  // hidden and disabled. It has to be set by hand, because onTypeChosen has not run yet.
  _p_value_editor->SetVisibility(CATDlgShow);
  _p_value_editor->SetVisibleTextWidth(10);
  _p_boolean_combo = new CATDlgCombo(valueFrame, "BoolPropertyValueCmb", CATDlgCmbDropDown);
  _p_boolean_combo->SetGridConstraints(0, 1, 1, 1, CATGRID_4SIDES);
  for (const char* word : kBooleanWords) _p_boolean_combo->SetLine(literal(word));
  _p_boolean_combo->SetSelect(1);
  _p_boolean_combo->SetSensitivity(CATDlgDisable);
  _p_boolean_combo->SetVisibility(CATDlgHide);
  _p_boolean_combo->SetVisibleTextWidth(10);

  CATDlgLabel* empty = new CATDlgLabel(main, "EmptyLbl");
  empty->SetGridConstraints(2, 0, 1, 1, CATGRID_LEFT);
  empty->SetTitle("");
  CATDlgFrame* typeFrame =
      new CATDlgFrame(main, "PropertyTypeFrm", CATDlgFraNoFrame | CATDlgFraNoTitle | CATDlgGridLayout);
  typeFrame->SetGridConstraints(3, 0, 1, 1, CATGRID_4SIDES);
  CATDlgLabel* typeLabel = new CATDlgLabel(typeFrame, "PropertyTypeLbl");
  typeLabel->SetGridConstraints(1, 0, 1, 1, CATGRID_LEFT);
  _p_type_combo = new CATDlgCombo(typeFrame, "PropertyTypeCmb", CATDlgCmbDropDown);
  _p_type_combo->SetGridConstraints(1, 1, 1, 1, CATGRID_LEFT);
  for (const char* word : kTypeWords) _p_type_combo->SetLine(literal(word));
  // Selected before the callback is registered, so this first choice does not go through
  // onTypeChosen.
  _p_type_combo->SetSelect(kInteger);

  AddAnalyseNotificationCB(_p_type_combo, _p_type_combo->GetComboSelectNotification(),
                           (CATCommandMethod)&RQ3CAACmdCreateInstancePropertyMain::onTypeChosen, nullptr);
  AddAnalyseNotificationCB(this, GetDiaOKNotification(),
                           (CATCommandMethod)&RQ3CAACmdCreateInstancePropertyMain::onOK, nullptr);
  AddAnalyseNotificationCB(this, GetDiaCANCELNotification(),
                           (CATCommandMethod)&RQ3CAACmdCreateInstancePropertyMain::onCancel, nullptr);
  // The close box takes the same way as Cancel, so it too writes nothing and releases the process.
  AddAnalyseNotificationCB(this, GetWindCloseNotification(),
                           (CATCommandMethod)&RQ3CAACmdCreateInstancePropertyMain::onCancel, nullptr);
  RQ3CAACmdBaseDialogCommand::build();
}

// Puts the inputs back to their starting state for the new type. The name is emptied along with
// the value, so a user who types the name first and then picks a type has to type it again.
// Sensitivity and visibility are switched together, so the hidden control is disabled as well.
void RQ3CAACmdCreateInstancePropertyMain::onTypeChosen(CATCommand*, CATNotification*, CATCommandClientData) {
  _p_name_editor->SetText("");
  _p_value_editor->SetText("");
  _p_boolean_combo->SetSelect(1);
  const bool boolean = _p_type_combo->GetSelect() == kBoolean;
  _p_value_editor->SetSensitivity(boolean ? CATDlgDisable : CATDlgEnable);
  _p_value_editor->SetVisibility(boolean ? CATDlgHide : CATDlgShow);
  _p_boolean_combo->SetSensitivity(boolean ? CATDlgEnable : CATDlgDisable);
  _p_boolean_combo->SetVisibility(boolean ? CATDlgShow : CATDlgHide);
}

// Produces the text to write as well as the verdict, so the caller must use the value given back
// here and not read the editor again. On refusal the value may already be filled.
bool RQ3CAACmdCreateInstancePropertyMain::checkValue(CATUnicodeString& value) const {
  const int line = _p_type_combo->GetSelect();
  if (line == kBoolean) {
    // A Boolean is handed on as "1" or "0", never as the combo's text, which depends on the
    // catalogue. It needs no check, as the user can only choose.
    value = _p_boolean_combo->GetSelect() == 1 ? "1" : "0";
    return true;
  }
  value = _p_value_editor->GetText();
  if (line == kReal) {
    // sscanf follows the locale's decimal separator. Where that is a comma, "2.5" would be read
    // only up to the point, 1 character of 3, and be refused; turned into "2,5" it is read whole.
    // The replacement goes one way: a comma typed where the separator is a point stays and fails
    // the check.
    const char separator = RQ3CAALocaleEnv::getDecimalSeparatorSymbol();
    if (separator != '.') {
      std::string text = value.CastToCharPtr();
      for (char& c : text)
        if (c == '.') c = separator;
      value = CATUnicodeString(text.c_str());
    }
  }
  // A number must be one number alone: "12abc" is no integer.
  if (value.IsNull() || line == kString) return true;
  // An empty text has passed before this point; the scan would refuse it, as sscanf converts
  // nothing from it.
  if (line == kInteger) return wholly(value.CastToCharPtr(), "%d");
  if (line == kReal) return wholly(value.CastToCharPtr(), "%le");
  return true;
}

// Tries every instance even when an earlier one failed, so part of the selection can end up with
// the property and part without; what was written is not taken back.
void RQ3CAACmdCreateInstancePropertyMain::writeProperty(const CATUnicodeString& name,
                                                        const CATUnicodeString& value) {
  EMHOperation op(_CteCLASS_NAME, "writeProperty");
  const RQ3CAAToolsInstanceProperty::EnumPropertyType type = typeOfLine(_p_type_combo->GetSelect());
  RQ3CAAToolsCommon tools;
  for (CATIProduct* instance : _p_factory->instances()) {
    // Whether it was being created or updated is known before the write: a
    // write that fails tells neither.
    const bool existed = propertyExists(instance, name);
    unsigned char created = 0;
    if (SUCCEEDED(
            RQ3CAAToolsInstanceProperty::createKlixInstanceProperty(instance, type, name, value, 1, created)))
      continue;
    CATUnicodeString instanceName;
    tools.getPrdInstanceNameWithoutNewLines(instance, instanceName);
    // Failures are only gathered here, one line for each instance, and shown together after the
    // loop. Two instances that fail give one message box with two lines, not two boxes.
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(2, kListWriteFailures,
                                                       existed ? kMsgNotUpdated : kMsgNotCreated,
                                                       name.CastToCharPtr(), instanceName.CastToCharPtr());
  }
  RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kListWriteFailures, false);
  op.end(0);
}

// The guard is needed because finish only asks for destruction: a notification that still arrives
// must not write the property a second time.
void RQ3CAACmdCreateInstancePropertyMain::onOK(CATCommand*, CATNotification*, CATCommandClientData) {
  if (_finished) return;
  const CATUnicodeString name = _p_name_editor->GetText();
  CATUnicodeString value;
  if (!checkValue(value)) {
    RQ3CAAIHMMessageDialog::showError(0, kMsgWrongValue);
    return;
  }
  // Writing comes before finish, which releases the worker's process. Failed writes do not keep
  // the dialog open; only a refused value does.
  if (_p_factory) writeProperty(name, value);
  finish();
}

void RQ3CAACmdCreateInstancePropertyMain::onCancel(CATCommand*, CATNotification*, CATCommandClientData) {
  if (!_finished) finish();
}

// The flag is set first, so onOK and onCancel do nothing from here on and the destructor leaves
// the process alone. The worker and its instances are kept until then.
void RQ3CAACmdCreateInstancePropertyMain::finish() {
  _finished = 1;
  SetVisibility(CATDlgHide);
  RequestDelayedDestruction();
  if (_p_factory) _p_factory->releaseProcess();
}
