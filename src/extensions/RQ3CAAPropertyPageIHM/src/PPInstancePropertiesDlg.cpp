// The instance property page: its layout, the values it shows and what a
// commit writes back.
#include "PPInstancePropertiesDlg.h"

#include <string>

#include "CATDlgCheckButton.h"
#include "CATDlgCombo.h"
#include "CATDlgEditor.h"
#include "CATDlgLabel.h"
#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATICkeInst.h"
#include "CATICkeParm.h"
#include "CATICkeType.h"
#include "CATIDocRoots.h"
#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "CATIRedrawEvent.h"
#include "CATMsgCatalog.h"
#include "RQ3CAAEntryPointsInstancePropertiesFrm.h"
#include "RQ3CAALocaleEnv.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsInstanceProperty.h"

CATImplementClass(PPInstancePropertiesDlg, Implementation, CATDlgFrame, CATNull);

namespace {

const CATDlgStyle kPageStyle = 0xc0001;
const CATDlgStyle kFrameStyle = 1;
const CATDlgStyle kLabelStyle = 0x100000;
const CATDlgStyle kDescriptionStyle = 0x80000;
const CATDlgStyle kBooleanStyle = 0x40000;
const int kVisibleWidth = 30;
const char* const kActivationState = "_ComponentActivationState";

CATUnicodeString message(const char* catalog, const char* key, const char* byDefault) {
  return CATMsgCatalog::BuildMessage(catalog, key, nullptr, 0, CATUnicodeString(byDefault));
}

enum class ValueKind { None, Text, Boolean };

// How the type's value is edited: in an editor, in the false/true combo, or not at all.
ValueKind kindOf(const CATUnicodeString& type) {
  // The comparison is exact; an empty name, as typeNameOf gives for a parameter without a type,
  // ends as None.
  if (type == "Real" || type == "Integer" || type == "String") return ValueKind::Text;
  if (type == "Boolean") return ValueKind::Boolean;
  return ValueKind::None;
}

CATUnicodeString typeNameOf(const CATICkeParm_var& parameter) {
  CATICkeType_var type = parameter->Type();
  return !!type ? type->Name() : CATUnicodeString();
}

CATUnicodeString fromUtf8(const std::string& text) {
  CATUnicodeString out;
  out.BuildFromUTF8(text.c_str(), text.size());
  return out;
}

// The name without its path: the last segment of the full name.
CATUnicodeString shortName(const CATICkeParm_var& parameter) {
  // The search runs on UTF-8 bytes, where a backslash can't be part of a longer character. With
  // "Part1\Length" the cut is at 5 and "Length" remains; a name without a backslash is kept whole.
  const std::string full = parameter->Name().ConvertToUTF8();
  const size_t cut = full.find_last_of('\\');
  return fromUtf8(cut == std::string::npos ? full : full.substr(cut + 1));
}

// The instance the page works on: the selected occurrence's instance in its father's reference.
CATIProduct_var instanceOf(CATListValCATBaseUnknown_var& selection) {
  // The list counts from 1, and only the first selected element is used; others are ignored.
  if (selection.Size() < 1) return CATIProduct_var();
  CATIProduct_var occurrence = selection[1];
  if (!occurrence) return CATIProduct_var();
  // A product without a father, such as the root of the tree, is no instance: the page then shows
  // empty fields and a commit writes nothing.
  CATIProduct_var father = occurrence->GetFatherProduct();
  if (!father) return CATIProduct_var();
  CATIProduct_var reference = father->GetReferenceProduct();
  if (!reference) return CATIProduct_var();
  return occurrence->FindInstance(reference);
}

}  // namespace

PPInstancePropertiesDlg::PPInstancePropertiesDlg(CATDialog* parent)
    : CATDlgFrame(parent, "PPInstancePropertiesDlg", kPageStyle) {}

PPInstancePropertiesDlg::~PPInstancePropertiesDlg() {
  _value_controls.clear();
  delete _p_properties;
  _p_properties = nullptr;
}

// Index 3, for example, asks the base class for its index 2; a negative index gives the page's own
// name, like 0.
CATString PPInstancePropertiesDlg::GetResourceFilename(int index) {
  return index <= 0 ? CATString("PPInstancePropertiesDlg") : CATDlgFrame::GetResourceFilename(index - 1);
}

void PPInstancePropertiesDlg::Build() {
  // The page is one column of three rows: the component frame in 0, the added properties in 1 and
  // the customer frame in 2.
  for (int row = 0; row <= 2; ++row) SetGridRowResizable(row);
  SetGridColumnResizable(0);

  CATDlgFrame* component = new CATDlgFrame(this, "ComponentFrame", kFrameStyle);
  component->SetGridConstraints(0, 0, 1, 1, CATGRID_4SIDES);
  component->SetGridRowResizable(0);
  component->SetGridRowResizable(1);
  component->SetGridColumnResizable(0);

  _p_added_properties_frame = new CATDlgFrame(this, "InstAddedPropertiesFrame", kFrameStyle);
  _p_added_properties_frame->SetGridConstraints(1, 0, 1, 1, CATGRID_4SIDES);
  _p_added_properties_frame->SetGridRowResizable(0);
  _p_added_properties_frame->SetGridColumnResizable(0);
  // Stays hidden until buildAddedProperties runs, which happens only for an instance with at least
  // one property.
  _p_added_properties_frame->SetVisibility(CATDlgHide);

  _p_customer_frame = new RQ3CAAEntryPointsInstancePropertiesFrm(this);
  _p_customer_frame->SetGridConstraints(2, 0, 1, 1, CATGRID_4SIDES);

  CATDlgFrame* nameAndDescription = new CATDlgFrame(component, "InstNameAndDescFrame", kPageStyle);
  nameAndDescription->SetGridConstraints(0, 0, 1, 1, CATGRID_4SIDES);
  for (int i = 0; i <= 1; ++i) {
    nameAndDescription->SetGridRowResizable(i);
    nameAndDescription->SetGridColumnResizable(i);
  }

  _p_activation_button = new CATDlgCheckButton(component, "ComponentActivationStateCkeBtn");
  _p_activation_button->SetGridConstraints(1, 0, 1, 1, CATGRID_4SIDES);
  _p_activation_button->SetTitle(
      message("ProductModelNLS", "_ComponentActivationState", "Component Activation State"));
  _p_activation_button->SetSensitivity(CATDlgDisable);

  CATDlgLabel* nameLabel = new CATDlgLabel(nameAndDescription, "InstNameLabel", kLabelStyle);
  nameLabel->SetGridConstraints(0, 0, 1, 1, CATGRID_4SIDES);
  nameLabel->SetTitle(message("ProductModelNLS", "_InstanceName", "Instance Name") + " ");
  _p_name_editor = new CATDlgEditor(nameAndDescription, "InstNameEdt");
  _p_name_editor->SetGridConstraints(0, 1, 1, 1, CATGRID_4SIDES);
  _p_name_editor->SetVisibleTextWidth(kVisibleWidth);

  CATDlgLabel* descriptionLabel = new CATDlgLabel(nameAndDescription, "InstDescLabel", kLabelStyle);
  descriptionLabel->SetGridConstraints(1, 0, 1, 1, CATGRID_4SIDES);
  descriptionLabel->SetTitle(message("ProductModelNLS", "_DescriptionInst", "Component Description") + " ");
  _p_description_editor = new CATDlgEditor(nameAndDescription, "InstDescEdt", kDescriptionStyle);
  _p_description_editor->SetGridConstraints(1, 1, 1, 1, CATGRID_4SIDES);
  _p_description_editor->SetVisibleTextWidth(kVisibleWidth);

  CATDlgLabel* empty = new CATDlgLabel(_p_added_properties_frame, "EmptyLbl", kLabelStyle);
  empty->SetGridConstraints(0, 0, 1, 1, CATGRID_4SIDES);
  empty->SetTitle("");

  _p_customer_frame->Build();
}

void PPInstancePropertiesDlg::SetPropertyValue(CATListValCATBaseUnknown_var& selection,
                                               CATIEditProperties::ModeReadWrite mode) {
  // Build creates all the controls together, so the name editor stands for the rest: without it
  // there is nothing to fill.
  if (!_p_name_editor) return;
  // These three fields are cleared before anything is read, so an early return below can't leave
  // the previous selection's name, description or state in them.
  _p_name_editor->SetText("");
  _p_description_editor->SetText("");
  _p_activation_button->SetState(CATDlgUncheck);
  CATIProduct_var instance = instanceOf(selection);
  if (!instance) return;

  CATUnicodeString name;
  RQ3CAAToolsCommon tools;
  if (FAILED(tools.getPrdInstanceNameWithoutNewLines(instance, name))) return;
  _p_name_editor->SetText(name);
  CATIPrdProperties_var properties = instance;
  CATUnicodeString description;
  if (!properties || FAILED(properties->GetDescriptionInst(description))) return;
  _p_description_editor->SetText(description);

  // The box is checked only for an existing attribute whose text is exactly "1"; a failed read, a
  // missing attribute or any other text leaves it unchecked.
  unsigned char exists = 0;
  RQ3CAAToolsInstanceProperty::EnumPropertyType type = RQ3CAAToolsInstanceProperty::PROPERTY_NONE;
  CATUnicodeString state;
  if (SUCCEEDED(RQ3CAAToolsInstanceProperty::getAttribute(instance, kActivationState, exists, type, state)) &&
      exists && state == "1")
    _p_activation_button->SetState(CATDlgCheck);

  // The flag is set even when the list is null or empty, so the search is made only once in the
  // life of the page. The list must outlive this call, because showAddedValues and
  // writeAddedProperties go through it again.
  if (!_added_properties_built) {
    CATListValCATBaseUnknown_var* list = nullptr;
    RQ3CAAToolsInstanceProperty::getAllKlixInstancePropertiesOrderedByName(instance, list);
    _p_properties = list;
    if (_p_properties && _p_properties->Size() > 0) buildAddedProperties();
    _added_properties_built = true;
  }
  showAddedValues();
  _p_customer_frame->SetPropertyValue(selection, mode);
}

// Keeps _value_controls parallel to the property list: element i, counted from 1, has its control
// at index i - 1. The other two methods for added properties rely on this, so each turn of the
// loop must push exactly one entry.
void PPInstancePropertiesDlg::buildAddedProperties() {
  _p_added_properties_frame->SetVisibility(CATDlgShow);
  int row = 0;
  for (int i = 1; i <= _p_properties->Size(); ++i) {
    CATICkeParm_var parameter = (*_p_properties)[i];
    if (!parameter) {
      // The null entry keeps the two lists aligned, while row stays as it is so that the grid has
      // no gap. With three elements of which the second is null, the entries are control, null,
      // control, and the lines stand in rows 0 and 1.
      _value_controls.push_back(nullptr);
      continue;
    }
    const std::string base = "Property" + shortName(parameter).ConvertToUTF8();
    // The property's name is shown in a disabled editor, so it looks like a field but can't be
    // typed in.
    CATDlgEditor* label = new CATDlgEditor(_p_added_properties_frame, (base + "Lbl").c_str());
    label->SetGridConstraints(row, 0, 1, 1, CATGRID_4SIDES);
    label->SetText(shortName(parameter));
    label->SetSensitivity(CATDlgDisable);
    CATDialog* control = nullptr;
    switch (kindOf(typeNameOf(parameter))) {
      case ValueKind::Text: {
        CATDlgEditor* editor = new CATDlgEditor(_p_added_properties_frame, (base + "Edt").c_str());
        editor->SetVisibleTextWidth(kVisibleWidth);
        control = editor;
        break;
      }
      case ValueKind::Boolean: {
        CATDlgCombo* combo =
            new CATDlgCombo(_p_added_properties_frame, (base + "Cmb").c_str(), kBooleanStyle);
        combo->SetVisibleTextWidth(kVisibleWidth);
        // The order of the two lines carries the meaning: 0 is false and 1 is true.
        // showAddedValues selects by these positions and writeAddedProperties reads them back, so
        // the translated texts are never compared.
        combo->SetLine(message("LiteralsNLS", "false", "false"));
        combo->SetLine(message("LiteralsNLS", "true", "true"));
        combo->SetSelect(0);
        control = combo;
        break;
      }
      case ValueKind::None:
        break;
    }
    // A type of kind None has no control, but its name still takes a row and its null entry is
    // pushed.
    if (control) control->SetGridConstraints(row, 1, 1, 1, CATGRID_4SIDES);
    _value_controls.push_back(control);
    ++row;
  }
}

void PPInstancePropertiesDlg::showAddedValues() {
  if (!_p_properties) return;
  // The second bound keeps the index inside the vector, whatever the length of the property list.
  for (int i = 1; i <= _p_properties->Size() && i <= static_cast<int>(_value_controls.size()); ++i) {
    CATDialog* control = _value_controls[static_cast<size_t>(i - 1)];
    CATICkeParm_var parameter = (*_p_properties)[i];
    // A parameter without a value leaves its control untouched: on the first display that is an
    // empty editor, or "false" in the combo.
    if (!control || !parameter || !parameter->IsSet()) continue;
    CATICkeInst_var value = parameter->Value();
    if (!value) continue;
    // The class of the control already tells the kind chosen when the line was built, so the type
    // isn't looked up again.
    if (auto* editor = dynamic_cast<CATDlgEditor*>(control))
      editor->SetText(value->AsString());
    else if (auto* combo = dynamic_cast<CATDlgCombo*>(control))
      combo->SetSelect(value->AsBoolean() ? 1 : 0);
  }
}

void PPInstancePropertiesDlg::CommitModification(CATListValCATBaseUnknown_var& selection) {
  if (!_p_name_editor) return;
  CATIProduct_var instance = instanceOf(selection);
  if (!instance) return;
  CATUnicodeString current;
  RQ3CAAToolsCommon tools;
  // Reads the name in the same form that SetPropertyValue displayed, without line breaks.
  // Comparing with the raw name would make a name that holds line breaks look edited, and the
  // commit would overwrite it.
  tools.getPrdInstanceNameWithoutNewLines(instance, current);
  // Compared exactly: a change of case alone is a new name.
  const CATUnicodeString name = _p_name_editor->GetText();
  if (name != current) instance->SetPrdInstanceName(name);

  CATIPrdProperties_var properties = instance;
  if (!properties) return;
  CATUnicodeString description;
  properties->GetDescriptionInst(description);
  const CATUnicodeString typed = _p_description_editor->GetText();
  // Written only when the text differs from the stored one, so an untouched description isn't set
  // again.
  if (typed != description) properties->SetDescriptionInst(typed);

  // The redraw comes after both writes, so that the node is repainted from the final values.
  writeAddedProperties();
  _p_customer_frame->CommitModification(selection);
  redrawProduct(instance);
}

HRESULT PPInstancePropertiesDlg::writeAddedProperties() {
  HRESULT rc = S_OK;
  if (!_p_properties) return rc;
  const char separator = RQ3CAALocaleEnv::getDecimalSeparatorSymbol();
  for (int i = 1; i <= _p_properties->Size() && i <= static_cast<int>(_value_controls.size()); ++i) {
    CATDialog* control = _value_controls[static_cast<size_t>(i - 1)];
    CATICkeParm_var parameter = (*_p_properties)[i];
    if (!control || !parameter) continue;
    const CATUnicodeString type = typeNameOf(parameter);
    CATUnicodeString value;
    if (auto* combo = dynamic_cast<CATDlgCombo*>(control)) {
      value = combo->GetSelect() == 1 ? "1" : "0";
    } else if (auto* editor = dynamic_cast<CATDlgEditor*>(control)) {
      value = editor->GetText();
      // Gives a real number the decimal separator of the locale: with a comma as separator, "2.5"
      // becomes "2,5", and a typed "2,5" passes unchanged. Replacing single bytes is correct in
      // UTF-8, since "." never occurs inside a longer character. String values keep their dots.
      if (type == "Real" && separator != '.') {
        std::string text = value.ConvertToUTF8();
        for (char& c : text)
          if (c == '.') c = separator;
        value = fromUtf8(text);
      }
    }
    // The type names are no type codes of the update: the host reads the text as the type does.
    rc = RQ3CAAToolsCADDOCProperties::updateParameter(parameter, shortName(parameter), value, type);
  }
  return rc;
}

// The instance belongs to its father's reference, whereas the node to repaint belongs to the tree
// of the current editor's document. The method therefore takes the first root of that document and
// looks for the instance's occurrence under it.
HRESULT PPInstancePropertiesDlg::redrawProduct(CATIProduct* instance) {
  CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor();
  CATDocument* document = editor ? editor->GetDocument() : nullptr;
  // Without a current editor the document is null, so roots is null as well and the test below
  // ends with E_FAIL.
  CATIDocRoots_var roots = CATBaseUnknown_var(document);
  if (!instance || !roots) return E_FAIL;
  CATListValCATBaseUnknown_var* list = roots->GiveDocRoots();
  CATIProduct_var root = list && list->Size() > 0 ? CATIProduct_var((*list)[1]) : CATIProduct_var();
  // The list is the caller's to delete; root is a handler with its own reference, so it stays
  // valid afterwards.
  delete list;
  if (!root) return E_FAIL;
  CATIProduct_var occurrence = instance->FindInstance(root);
  CATIRedrawEvent_var redraw = occurrence;
  // Also covers an instance that isn't found under this root, since a null occurrence gives a null
  // handler.
  if (!redraw) return E_FAIL;
  redraw->Redraw();
  return S_OK;
}

void PPInstancePropertiesDlg::CancelModification(CATListValCATBaseUnknown_var& selection) {
  // The page writes to the instance only on commit, so it has nothing of its own to undo. The
  // frame is null until Build has run.
  if (_p_customer_frame) _p_customer_frame->CancelModification(selection);
}

void PPInstancePropertiesDlg::CloseWindowFromEditor() {
  // Closing is only passed on to the customer frame; the page's own list and controls are left to
  // the destructor.
  if (_p_customer_frame) _p_customer_frame->CloseWindowFromEditor();
}
