/*
 * Turns a product's electrical attributes into a flat list of alternating key and value texts. The
 * exported function lists the names through the electrical interface and asks that interface for
 * each value as a knowledge parameter; when it gets none, it reads the specification attribute of
 * the same name. Both routes report with a bool whether they wrote a text, and key and value are
 * appended together only then, so the pairs stay aligned. The helpers above these routes bring
 * numbers and strings into one notation.
 */
#include "CATCkeGlobalFunctions.h"
#include "CATICkeInst.h"
#include "CATICkeMagnitude.h"
#include "CATICkeParm.h"
#include "CATICkeType.h"
#include "CATICkeUnit.h"
#include "CATIElecAttrAccess.h"
#include "CATIParmDictionary.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "RQ3CAAAPIOptElectricalInterfaces.h"
#include "RQ3CAALocaleEnv.h"
#include "UTILString.h"

namespace {

struct UnitOfAttribute {
  const char* attribute;
  const char* unit;
};

const UnitOfAttribute kUnits[] = {
    {"Elec_Length", "mm"},
    {"Elec_Barrel_Diameter", "mm"},
    {"Elec_Total_Tape_Length", "mm"},
    {"Elec_Equivalent_Thickness", "mm"},
    {"Elec_Offset", "mm"},
    {"Elec_Extra_Length", "mm"},
    {"Elec_LengthOUT", "mm"},
    {"Elec_Diameter", "mm"},
    {"Elec_Bend_Radius", "mm"},
    {"Elec_Slack", "mm"},
    {"Elec_Length_Tolerance_Apply", "mm"},
    {"Elec_True_Length", "mm"},
    {"Elec_Tape_Width", "mm"},
    {"Elec_Bend_Radius_Delta", "mm"},
    {"Elec_Total_Thickness", "mm"},
    {"Elec_Inner_Diameter", "mm"},
    {"Elec_Tape_Thickness", "mm"},
    {"Elec_Covering_Length", "mm"},
    {"Elec_Thickness", "mm"},
    {"Elec_Preferred_Length", "mm"},
    {"Elec_Taping_Angle", "deg"},
    {"Elec_Mass", "kg"},
    {"Elec_Line_Weight", "kg_m"},
};

// Compares whole names, so "Elec_Slack" finds "mm" while "Elec_Slack_Factor" finds nothing. Null
// tells renderAttribute to write the real as a plain number.
const char* unitOf(const CATUnicodeString& name) {
  for (const UnitOfAttribute& entry : kUnits)
    if (name == entry.attribute) return entry.unit;
  return nullptr;
}

// The PDM side reads numbers with a point whatever the locale writes.
void pointAsDecimalSeparator(CATUnicodeString& text) {
  char separator = RQ3CAALocaleEnv::getDecimalSeparatorSymbol();
  if (separator != '.') text.ReplaceAll(CATUnicodeString(separator), ".");
}

// Newlines are replaced first, then the control character U+001A: "W1", newline, "W2", U+001A ends
// as "W1@=@W2_".
void oneLine(CATUnicodeString& text) {
  UTILString::replaceNewLineForMappings(text);
  CATUnicodeString substitute;
  substitute.SetText16(std::u16string(1, u'\x1A'));
  text.ReplaceAll(substitute, "_");
}

// The %g format keeps six significant digits and drops trailing zeros. It may write the locale's
// separator, hence the conversion afterwards.
CATUnicodeString numberText(double value) {
  CATUnicodeString text;
  text.BuildFromNum(value, "%g");
  pointAsDecimalSeparator(text);
  return text;
}

CATUnicodeString integerText(int value) {
  CATUnicodeString text;
  text.BuildFromNum(value, "%d");
  return text;
}

// (A) A knowledge parameter.
bool renderParameter(CATICkeParm* parameter, CATUnicodeString& text) {
  CATIParmDictionary_var dictionary = CATCkeGlobalFunctions::GetParmDictionary();
  if (!parameter || !dictionary) return false;
  CATICkeType_var type = parameter->Type();
  CATICkeInst_var value = parameter->Value();
  if (!type || !value) return false;
  if (type == dictionary->GetStringType()) {
    text = value->AsString();
    oneLine(text);
    return true;
  }
  if (type == dictionary->GetBooleanType()) {
    text = value->AsBoolean() ? "1" : "0";
    return true;
  }
  if (type == dictionary->GetIntegerType()) {
    text = integerText(value->AsInteger());
    return true;
  }
  // Null when the type is no magnitude. A magnitude is shown with its unit, so a Length of 1.25
  // gives "1250mm"; the comparison with the plain real type comes after it.
  CATICkeMagnitude_var magnitude = type;
  if (magnitude) {
    text = parameter->Show();
    pointAsDecimalSeparator(text);
    return true;
  }
  if (type == dictionary->GetRealType()) {
    text = numberText(value->AsReal());
    return true;
  }
  // False for a type none of the branches knows; the caller then drops the whole pair.
  return false;
}

// A real of the unit table, written by the magnitude's current unit.
bool renderInUnit(double value, const char* symbol, CATUnicodeString& text) {
  CATIParmDictionary_var dictionary = CATCkeGlobalFunctions::GetParmDictionary();
  if (!dictionary) return false;
  CATICkeUnit_var unit = dictionary->FindUnit(symbol);
  if (!unit) return false;
  // The symbol only leads to the magnitude. The text is written in that magnitude's current unit,
  // which need not be the unit named in the table.
  CATICkeMagnitude_var magnitude = dictionary->MagnitudeOf(unit);
  if (!magnitude) return false;
  CATICkeUnit_var storage = magnitude->StorageUnit();
  CATICkeUnit_var current = magnitude->CurrentUnit();
  if (!storage || !current) return false;
  // The stored value passes through the storage unit before the current unit shows it: 0.004 for
  // "Elec_Diameter" becomes "4mm".
  text = current->Show(storage->Convert(value));
  pointAsDecimalSeparator(text);
  return true;
}

// (B) A specification attribute of the product.
bool renderAttribute(CATISpecAttrAccess* access, const CATUnicodeString& name, CATUnicodeString& text) {
  CATISpecAttrKey* key = access->GetAttrKey(name.CastToCharPtr());
  if (!key) return false;
  // The branches set this flag instead of returning, so that every path below reaches the release
  // of the key.
  bool rendered = false;
  if (access->TestAttributeValue(key) == 1) {
    switch (access->GetType(key)) {
      case tk_double: {
        double value = access->GetDouble(key);
        if (const char* unit = unitOf(name)) {
          rendered = renderInUnit(value, unit, text);
        } else {
          text = numberText(value);
          rendered = true;
        }
        break;
      }
      case tk_boolean:
        text = access->GetBoolean(key) ? "1" : "0";
        rendered = true;
        break;
      case tk_string:
        text = access->GetString(key);
        oneLine(text);
        rendered = true;
        break;
      case tk_specobject:
        if (CATISpecObject* feature = access->GetSpecObject(key, 1)) {
          CATICkeParm* parameter = nullptr;
          if (SUCCEEDED(feature->QueryInterface(IID_CATICkeParm, reinterpret_cast<void**>(&parameter))) &&
              parameter) {
            // A parameter without a value is left out. A set Length of 0.01 goes the same way as a
            // parameter from the electrical interface and gives "10mm".
            if (parameter->IsSet()) rendered = renderParameter(parameter, text);
            parameter->Release();
          }
          feature->Release();
        }
        break;
      case tk_integer:
        text = integerText(access->GetInteger(key));
        rendered = true;
        break;
      default:
        break;
    }
  }
  key->Release();
  return rendered;
}

}  // namespace

extern "C" LONG RQ3CAAAPIOptGetElectricalparameters(CATIProduct* object, CATListValCATUnicodeString* pairs) {
  // Cleared before the checks, so a failing call also leaves an empty list and no entries from an
  // earlier one.
  if (pairs) pairs->RemoveAll();
  if (!object || !pairs) return E_FAIL;
  // Both pointers start as null because the results of the two queries are not looked at; the
  // pointers alone decide below.
  CATIElecAttrAccess* electrical = nullptr;
  CATISpecAttrAccess* spec = nullptr;
  object->QueryInterface(IID_CATIElecAttrAccess, reinterpret_cast<void**>(&electrical));
  object->QueryInterface(IID_CATISpecAttrAccess, reinterpret_cast<void**>(&spec));
  if (!electrical || !spec) {
    if (electrical) electrical->Release();
    if (spec) spec->Release();
    return E_FAIL;
  }
  CATListValCATUnicodeString names;
  // A failure here does not end the call: whatever names were filled in are still rendered, and
  // the result is returned at the end.
  HRESULT hr = electrical->ListAttributeNames(names);
  for (int i = 1; i <= names.Size(); ++i) {
    const CATUnicodeString& name = names[i];
    CATUnicodeString text;
    CATICkeParm_var value;
    // The specification attribute is read only when there is no parameter at all. A parameter that
    // is present but cannot be rendered is skipped, not looked up a second time.
    bool rendered = SUCCEEDED(electrical->GetValue(name, value)) && value ? renderParameter(value, text)
                                                                          : renderAttribute(spec, name, text);
    if (!rendered) continue;
    pairs->Append(CATUnicodeString("CATIA") + name);
    pairs->Append(text);
  }
  electrical->Release();
  spec->Release();
  return hr;
}
