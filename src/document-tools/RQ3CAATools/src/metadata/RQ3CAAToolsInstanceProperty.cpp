// Instance properties: the "UserInstanceProperties" set that an instance's
// feature holds in its list attribute "_Klix", and its parameters.
#include "RQ3CAAToolsInstanceProperty.h"

#include <cstdio>

#include "CATICkeInst.h"
#include "CATICkeParameterSet.h"
#include "CATICkeParm.h"
#include "CATICkeParmFactory.h"
#include "CATICkeRelationFactory.h"
#include "CATIContainer.h"
#include "CATIParmPublisher.h"
#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAALocaleEnv.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCADDOCPropertiesRules.h"
#include "RQ3CAAToolsOperation.h"
#include "UTILString.h"
#include "WinError.h"

// Declares the class to the CAA object modeler as an implementation based on CATBaseUnknown;
// CATNull means it extends no other component.
CATImplementClass(RQ3CAAToolsInstanceProperty, Implementation, CATBaseUnknown, CATNull);

using rq3tools::query;

RQ3CAAToolsInstanceProperty::RQ3CAAToolsInstanceProperty() {}

RQ3CAAToolsInstanceProperty::~RQ3CAAToolsInstanceProperty() {}

namespace {

// The father of a first-level instance (its own reference), or null.
CATIProduct_var firstLevelFather(CATIProduct* instance) {
  if (!instance) return CATIProduct_var();
  CATIProduct_var father = instance->GetFatherProduct();
  if (!father) return CATIProduct_var();
  CATIProduct_var reference = father->GetReferenceProduct();
  // The implementations are compared because two interface pointers to one object may differ. An
  // instance placed directly in a reference product passes; one reached through an instance of a
  // sub-assembly does not, as its father and the father's reference are different objects.
  if (!reference || reference->GetImpl() != father->GetImpl()) return CATIProduct_var();
  return father;
}

// A counted key, released with its holder.
struct Key {
  CATISpecAttrKey* key = nullptr;
  // Runs on each return path, which lets the methods below leave early without releasing the key
  // by hand. Copying a Key would release the same key twice.
  ~Key() {
    if (key) key->Release();
  }
};

}  // namespace

// The letter is the type code passed to createParameter and updateParameter. PROPERTY_STRING has
// no case of its own and falls under "s" with the remaining values.
CATUnicodeString RQ3CAAToolsInstanceProperty::propertyTypeToString(EnumPropertyType type) {
  switch (type) {
    case PROPERTY_REAL:
      return "d";
    case PROPERTY_INTEGER:
      return "i";
    case PROPERTY_BOOLEAN:
      return "b";
    default:
      return "s";
  }
}

// Returns a counted pointer that the caller must release, or null. A null access or key is
// accepted and gives null, so callers can pass on the key of a missing "_Klix" attribute untested.
CATICkeParameterSet* RQ3CAAToolsInstanceProperty::getUserInstancePropertiesParameterSet(
    CATISpecAttrAccess* access, CATISpecAttrKey* key) {
  if (!access || !key) return nullptr;
  CATICkeParameterSet* found = nullptr;
  const int size = access->GetListSize(key);
  for (int i = 1; i <= size; ++i) {
    CATISpecObject* element = access->GetSpecObject(key, i);
    if (!element) continue;
    if (CATUnicodeString(element->IsA()) == _CtePARAMETER_SET &&
        element->GetName() == _CteUSER_INSTANCE_PROPERTIES) {
      // When several match, the last one.
      CATICkeParameterSet* set = nullptr;
      if (SUCCEEDED(element->QueryInterface(IID_CATICkeParameterSet, reinterpret_cast<void**>(&set))) &&
          set) {
        // A later match replaces an earlier one, whose reference has to be given back first or it
        // would leak.
        if (found) found->Release();
        found = set;
      }
    }
    // Releases the list element on each turn; the set found through QueryInterface holds its own
    // reference and survives this.
    element->Release();
  }
  return found;
}

// Returns the first parameter with this name as a counted pointer for the caller to release. A
// null set gives null.
CATICkeParm* RQ3CAAToolsInstanceProperty::getParameter(CATICkeParameterSet* set,
                                                       const CATUnicodeString& name) {
  CATListValCATBaseUnknown_var* parameters = set ? set->Parameters() : nullptr;
  if (!parameters) return nullptr;
  CATICkeParm* found = nullptr;
  for (int i = 1; i <= parameters->Size() && !found; ++i) {
    CATICkeParm_var parameter = (*parameters)[i];
    if (!!parameter && parameter->Name() == name) {
      found = parameter.get();
      // The smart pointer and the list both let go of the parameter before the method returns, so
      // the result needs a reference of its own.
      found->AddRef();
    }
  }
  delete parameters;
  return found;
}

// Works down three levels, the "_Klix" attribute, the parameter set and the parameter, adding each
// one that is missing. An existing parameter is updated instead, and created then stays 0.
// Instances that are not first-level are refused with E_INVALIDARG.
HRESULT RQ3CAAToolsInstanceProperty::createKlixInstanceProperty(
    CATIProduct* instance, const EnumPropertyType& type, const CATUnicodeString& name,
    const CATUnicodeString& value, unsigned char createWhenEmpty, unsigned char& created) {
  // Created only once a parameter was made: a refused call makes nothing.
  created = 0;
  CATIProduct_var father = firstLevelFather(instance);
  if (!father) return E_INVALIDARG;
  CATISpecObject_var spec = query<CATISpecObject>(instance);
  CATISpecAttrAccess_var access = query<CATISpecAttrAccess>(instance);
  CATISpecObject_var fatherSpec = query<CATISpecObject>(father);
  if (!spec || !access || !fatherSpec) return E_FAIL;
  // Both factories come from the container of the father, so the new set and parameter are made
  // there.
  CATIContainer* container = fatherSpec->GetFeatContainer();
  CATICkeRelationFactory_var relations = query<CATICkeRelationFactory>(container);
  CATICkeParmFactory_var factory = query<CATICkeParmFactory>(container);
  if (container) container->Release();
  if (!relations || !factory) return E_FAIL;
  // Tested before each of the three creations, so a refused empty value leaves no empty attribute
  // or set behind. It does not stop an existing parameter from being updated to an empty value.
  const bool refuseEmpty = !createWhenEmpty && value.IsNull();
  const CATUnicodeString typeCode = propertyTypeToString(type);

  Key klix;
  klix.key = access->GetAttrKey(_CteUNDERSCORE_KLIX.CastToCharPtr());
  if (!klix.key) {
    if (refuseEmpty) return E_FAIL;
    // The key returned by AddAttribute is released at once and the attribute is asked for again,
    // so that klix holds a key obtained the same way in both cases.
    if (CATISpecAttrKey* added = spec->AddAttribute(_CteUNDERSCORE_KLIX, tk_list, tk_specobject))
      added->Release();
    klix.key = access->GetAttrKey(_CteUNDERSCORE_KLIX.CastToCharPtr());
    if (!klix.key) return E_FAIL;
  }
  CATICkeParameterSet* set = getUserInstancePropertiesParameterSet(access, klix.key);
  if (!set) {
    if (refuseEmpty) return E_FAIL;
    CATISpecObject_var made = relations->CreateParameterSet(_CteUSER_INSTANCE_PROPERTIES);
    if (!made || FAILED(access->SetSpecObject(klix.key, made))) return E_FAIL;
    // The new set is searched for again instead of being used directly. This confirms that it
    // really is in the list and yields a counted pointer like the one for an existing set.
    set = getUserInstancePropertiesParameterSet(access, klix.key);
    if (!set) return E_FAIL;
  }
  HRESULT rc;
  if (CATICkeParm* parameter = getParameter(set, name)) {
    // Reduces the result to S_OK or E_FAIL, so other success codes do not reach the caller.
    rc = SUCCEEDED(RQ3CAAToolsCADDOCProperties::updateParameter(parameter, name, value, typeCode)) ? S_OK
                                                                                                   : E_FAIL;
    parameter->Release();
  } else if (refuseEmpty) {
    rc = E_FAIL;
  } else {
    CATIParmPublisher_var publisher = query<CATIParmPublisher>(set);
    rc = RQ3CAAToolsCADDOCProperties::createParameter(factory, publisher, name, value, typeCode, 0, 0, 1);
    created = SUCCEEDED(rc) ? 1 : 0;
  }
  set->Release();
  return rc;
}

// Changes an existing parameter and creates nothing. A missing attribute, set or parameter gives
// S_FALSE, which passes SUCCEEDED(), so callers must compare the value to notice that nothing was
// written.
HRESULT RQ3CAAToolsInstanceProperty::updateKlixInstanceProperty(CATIProduct* instance,
                                                                const EnumPropertyType& type,
                                                                const CATUnicodeString& name,
                                                                const CATUnicodeString& value) {
  if (!firstLevelFather(instance)) return E_INVALIDARG;
  CATISpecAttrAccess_var access = query<CATISpecAttrAccess>(instance);
  if (!access) return E_FAIL;
  Key klix;
  klix.key = access->GetAttrKey(_CteUNDERSCORE_KLIX.CastToCharPtr());
  CATICkeParameterSet* set = getUserInstancePropertiesParameterSet(access, klix.key);
  CATICkeParm* parameter = getParameter(set, name);
  // The set can go before the parameter is used, because getParameter returned a reference of its
  // own.
  if (set) set->Release();
  if (!parameter) return S_FALSE;
  const HRESULT rc =
      RQ3CAAToolsCADDOCProperties::updateParameter(parameter, name, value, propertyTypeToString(type));
  parameter->Release();
  return SUCCEEDED(rc) ? S_OK : E_FAIL;
}

// On success the caller owns the list and must delete it. An instance without the property set
// gives S_OK and a null list, so the pointer has to be tested as well as the result.
HRESULT RQ3CAAToolsInstanceProperty::getAllKlixInstanceProperties(CATIProduct* instance,
                                                                  CATListValCATBaseUnknown_var*& parameters) {
  parameters = nullptr;
  if (!firstLevelFather(instance)) return E_INVALIDARG;
  CATISpecAttrAccess_var access = query<CATISpecAttrAccess>(instance);
  if (!access) return E_FAIL;
  Key klix;
  klix.key = access->GetAttrKey(_CteUNDERSCORE_KLIX.CastToCharPtr());
  CATICkeParameterSet* set = getUserInstancePropertiesParameterSet(access, klix.key);
  if (!set) return S_OK;
  parameters = set->Parameters();
  set->Release();
  return S_OK;
}

namespace {

// Null entries first; then by name; parameters without a name among
// themselves by their value text.
int byName(CATBaseUnknown_var* a, CATBaseUnknown_var* b) {
  CATICkeParm_var pa = *a, pb = *b;
  // Two null entries are equal and a single one sorts first, which also keeps the calls below from
  // going through a null pointer.
  if (!pa || !pb) return !pa && !pb ? 0 : !pa ? -1 : 1;
  CATUnicodeString na = pa->Name(), nb = pb->Name();
  // Only when both names are empty do the value texts decide. If one name is empty, it is compared
  // as empty text with the other name.
  if (na.IsNull() && nb.IsNull()) {
    na = pa->Show();
    nb = pb->Show();
  }
  return na == nb ? 0 : na < nb ? -1 : 1;
}

}  // namespace

HRESULT RQ3CAAToolsInstanceProperty::getAllKlixInstancePropertiesOrderedByName(
    CATIProduct* instance, CATListValCATBaseUnknown_var*& parameters) {
  const HRESULT rc = getAllKlixInstanceProperties(instance, parameters);
  // Sorts the list in place and skips a null one. Ownership stays as in
  // getAllKlixInstanceProperties: the caller deletes the list.
  if (parameters) parameters->QuickSort(byName);
  return rc;
}

HRESULT RQ3CAAToolsInstanceProperty::getAllKlixInstancePropertiesNamesAndValues(
    CATIProduct* instance, CATListValCATUnicodeString& names, CATListValCATUnicodeString& values) {
  names.RemoveAll();
  values.RemoveAll();
  CATListValCATBaseUnknown_var* parameters = nullptr;
  HRESULT rc = getAllKlixInstanceProperties(instance, parameters);
  // A null list means either a failure or no properties; rc tells which, and both output lists are
  // empty.
  if (!parameters) return rc;
  const char separator = RQ3CAALocaleEnv::getDecimalSeparatorSymbol();
  for (int i = 1; i <= parameters->Size(); ++i) {
    CATBaseUnknown* entry = (*parameters)[i];
    CATICkeParm* parameter = nullptr;
    const HRESULT queried =
        entry ? entry->QueryInterface(IID_CATICkeParm, reinterpret_cast<void**>(&parameter)) : E_NOINTERFACE;
    if (FAILED(queried) || !parameter) {
      // The bad entry is left out of both lists and the loop goes on, but its error is kept. The
      // call can therefore fail and still deliver the other properties.
      rc = FAILED(queried) ? queried : E_FAIL;
      continue;
    }
    CATICkeInst_var inst = parameter->Value();
    const CATUnicodeString typeName = rq3tools::caddoc::typeNameOf(parameter);
    CATUnicodeString value;
    if (!inst) {
      // A parameter without a value gives an empty text.
    } else if (typeName == _CtePARAM_BOOLEAN) {
      value = inst->AsBoolean() ? "1" : "0";
    } else if (typeName == _CtePARAM_REAL) {
      char buffer[64];
      // Up to 16 significant digits without trailing zeros: 2.5 gives "2.5" and 0.00001 gives
      // "1E-05".
      std::snprintf(buffer, sizeof buffer, "%.16G", inst->AsReal());
      value = buffer;
      // snprintf writes the decimal separator of the current locale. Replacing it makes the text
      // independent of the locale: "2,5" becomes "2.5".
      if (separator != '.') value.ReplaceAll(CATUnicodeString(separator), ".");
    } else {
      value = inst->AsString();
    }
    // Name and value are appended together, so the same index in both lists refers to the same
    // parameter.
    names.Append(parameter->Name());
    values.Append(value);
    parameter->Release();
  }
  delete parameters;
  return rc;
}

// Reads an attribute of the instance's own feature, not a parameter of the "_Klix" set, and has no
// first-level condition. A missing attribute is S_OK with exists = 0.
HRESULT RQ3CAAToolsInstanceProperty::getAttribute(CATIProduct* instance, const CATUnicodeString& name,
                                                  unsigned char& exists, EnumPropertyType& type,
                                                  CATUnicodeString& value) {
  exists = 0;
  type = PROPERTY_NONE;
  value = CATUnicodeString();
  CATISpecAttrAccess_var access = query<CATISpecAttrAccess>(instance);
  if (!access) return E_FAIL;
  Key attribute;
  attribute.key = access->GetAttrKey(name.CastToCharPtr());
  if (!attribute.key) return S_OK;
  exists = 1;
  switch (access->GetType(attribute.key)) {
    case tk_double:
      type = PROPERTY_REAL;
      // %g keeps six significant digits, so 1234.5678 is returned as "1234.57".
      value.BuildFromNum(access->GetDouble(attribute.key), "%g");
      break;
    case tk_integer:
      type = PROPERTY_INTEGER;
      value.BuildFromNum(access->GetInteger(attribute.key), "%d");
      break;
    case tk_string:
      type = PROPERTY_STRING;
      value = access->GetString(attribute.key);
      break;
    case tk_boolean:
      type = PROPERTY_BOOLEAN;
      value = access->GetBoolean(attribute.key) ? "1" : "0";
      break;
    // An attribute of another kind is reported as existing, with PROPERTY_NONE and an empty value.
    default:
      break;
  }
  return S_OK;
}

// Writes only to an attribute that already exists; a missing one gives E_FAIL and is not added.
// The type passed in selects the setter.
HRESULT RQ3CAAToolsInstanceProperty::setAttribute(CATIProduct* instance, const CATUnicodeString& name,
                                                  const EnumPropertyType& type,
                                                  const CATUnicodeString& value) {
  CATISpecAttrAccess_var access = query<CATISpecAttrAccess>(instance);
  if (!access) return E_FAIL;
  Key attribute;
  attribute.key = access->GetAttrKey(name.CastToCharPtr());
  if (!attribute.key) return E_FAIL;
  switch (type) {
    case PROPERTY_REAL: {
      double number;
      rq3tools::caddoc::readReal(value, number);
      access->SetDouble(attribute.key, number);
      break;
    }
    case PROPERTY_INTEGER: {
      int number;
      rq3tools::caddoc::readInteger(value, number);
      access->SetInteger(attribute.key, number);
      break;
    }
    case PROPERTY_STRING:
      access->SetString(attribute.key, value);
      break;
    case PROPERTY_BOOLEAN:
      // Only the exact text "1" gives TRUE, the same text getAttribute returns for a true value.
      // "0", "true" and an empty value all give FALSE.
      access->SetBoolean(attribute.key, value == "1" ? TRUE : FALSE);
      break;
    // Any other type writes nothing and still ends in S_OK.
    default:
      break;
  }
  return S_OK;
}

// Rebuilds the instance description from its recognised leading lines, at most two, followed by
// the mapped text. All other old lines are dropped, so repeated calls replace the mapped text
// instead of piling it up.
HRESULT RQ3CAAToolsInstanceProperty::updateDescriptionInstMapping(CATIProduct* instance,
                                                                  const CATUnicodeString& mappedText) {
  if (!firstLevelFather(instance)) return E_INVALIDARG;
  CATIPrdProperties_var properties = query<CATIPrdProperties>(instance);
  if (!properties) return E_INVALIDARG;
  CATUnicodeString description;
  HRESULT rc = properties->GetDescriptionInst(description);
  if (FAILED(rc)) return rc;
  CATListValCATUnicodeString lines;
  UTILString::split(description, "\n", lines);
  for (int i = 1; i <= lines.Size(); ++i) {
    const int n = lines[i].GetLengthInChar();
    // Splitting at "\n" leaves a "\r" at the end of lines that came with "\r\n". It is removed so
    // that the exact comparisons with _CteBROKEN_ICON and _CteIGNORE_NODE can match. The n > 0
    // test protects empty lines.
    if (n > 0 && lines[i].SubString(n - 1, 1) == "\r") lines[i] = lines[i].SubString(0, n - 1);
  }
  CATUnicodeString kept;
  if (lines.Size() >= 1) {
    const CATUnicodeString& first = lines[1];
    if (UTILString::startsWith(first, _CteTAVO_ID_PREFIX, false)) {
      kept = first;
      // The second line is kept only behind a first line with the _CteTAVO_ID_PREFIX, and only if
      // it has the _CteVUTR_ID_PREFIX itself.
      if (lines.Size() >= 2 && UTILString::startsWith(lines[2], _CteVUTR_ID_PREFIX, false))
        kept = kept + "\n" + lines[2];
    } else if (UTILString::startsWith(first, _CteVUTR_ID_PREFIX, false) || first == _CteBROKEN_ICON ||
               first == _CteIGNORE_NODE) {
      kept = first;
    }
  }
  // The line break is added only when there is something on both sides. With kept "X" and mapped
  // text "Y" the result is "X\nY"; with nothing kept it is "Y"; with no mapped text only the kept
  // lines remain, possibly none.
  if (!mappedText.IsNull()) kept = kept.IsNull() ? mappedText : kept + "\n" + mappedText;
  return properties->SetDescriptionInst(kept);
}
