// PDM attributes as parameters: the process's object, the value rules, making
// and updating one parameter, lists of values and the units of a magnitude.
#include "RQ3CAAToolsCADDOCProperties.h"

#include "CATCke.h"
#include "CATICkeMagnitude.h"
#include "CATICkeParm.h"
#include "CATICkeParmFactory.h"
#include "CATICkeUnit.h"
#include "CATIParmPublisher.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "ENVManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAToolsCADDOCPropertiesDflt.h"
#include "RQ3CAAToolsCADDOCPropertiesPX1.h"
#include "RQ3CAAToolsCADDOCPropertiesRules.h"
#include "RQ3CAAToolsOperation.h"
#include "UTILString.h"
#include "WinError.h"

CATImplementClass(RQ3CAAToolsCADDOCProperties, Implementation, CATBaseUnknown, CATNull);

const CATUnicodeString RQ3CAAToolsCADDOCProperties::_CteCLASS_NAME("RQ3CAAToolsCADDOCProperties::");

RQ3CAAToolsCADDOCProperties* RQ3CAAToolsCADDOCProperties::_singleton = nullptr;

using rq3tools::journal;
using rq3tools::query;

namespace rq3tools {
namespace caddoc {

bool booleanValue(const CATUnicodeString& value) {
  CATUnicodeString upper = value;
  upper.ToUpper();
  return upper == "1" || upper == "TRUE" || upper.IsNull();
}

CATUnicodeString withLocaleSeparator(const CATUnicodeString& text) {
  CATUnicodeString out = text;
  const char separator = RQ3CAALocaleEnv::getDecimalSeparatorSymbol();
  if (separator != '.') out.ReplaceAll(".", CATUnicodeString(separator));
  return out;
}

bool readReal(const CATUnicodeString& text, double& value) {
  value = 0.0;
  return withLocaleSeparator(text).ConvertToNum(&value, "%le") == 1;
}

bool readInteger(const CATUnicodeString& text, int& value) {
  value = 0;
  return text.ConvertToNum(&value, "%d") == 1;
}

CATUnicodeString typeNameOf(CATICkeParm* parameter) {
  CATICkeType_var type = parameter ? parameter->Type() : CATICkeType_var();
  return !!type ? type->Name() : CATUnicodeString();
}

}  // namespace caddoc
}  // namespace rq3tools

using namespace rq3tools::caddoc;

namespace {

const char* text(const CATUnicodeString& s) { return s.CastToCharPtr(); }

// The elements of a list value as the type code reads them: integers ("i"),
// reals ("d") or texts, each once.
struct ValueList {
  CATListValCATUnicodeString texts;
  CATRawColldouble reals;
  CATRawCollint integers;

  // How many elements.
  int split(const CATUnicodeString& type, const CATUnicodeString& value) {
    if (type == "i") {
      UTILString::split(value, _CteLINE_BREAK_MARKER, integers);
      integers.RemoveDuplicates();
      return integers.Size();
    }
    if (type == "d") {
      UTILString::split(withLocaleSeparator(value), _CteLINE_BREAK_MARKER, reals);
      reals.RemoveDuplicates();
      return reals.Size();
    }
    UTILString::split(value, _CteLINE_BREAK_MARKER, texts);
    texts.RemoveDuplicates();
    return texts.Size();
  }

  // The elements kept as the parameter's "ListOfValues"; E_NOINTERFACE when it is no feature.
  HRESULT keepOn(CATICkeParm* parameter, const CATUnicodeString& type) const {
    CATISpecObject_var spec = query<CATISpecObject>(parameter);
    if (!spec) return E_NOINTERFACE;
    if (type == "i")
      RQ3CAAToolsCADDOCProperties::setAttributeOnCATISpecObject(spec, _CteLIST_OF_VALUES, integers);
    else if (type == "d")
      RQ3CAAToolsCADDOCProperties::setAttributeOnCATISpecObject(spec, _CteLIST_OF_VALUES, reals);
    else
      RQ3CAAToolsCADDOCProperties::setAttributeOnCATISpecObject(spec, _CteLIST_OF_VALUES, texts);
    return S_OK;
  }
};

}  // namespace

// ---- The process's object --------------------------------------------------------------

RQ3CAAToolsCADDOCProperties::RQ3CAAToolsCADDOCProperties() {}

RQ3CAAToolsCADDOCProperties::~RQ3CAAToolsCADDOCProperties() {
  if (_singleton == this) _singleton = nullptr;
}

void RQ3CAAToolsCADDOCProperties::setSingleton(RQ3CAAToolsCADDOCProperties* instance) {
  if (!_singleton)
    _singleton = instance;
  else if (instance != _singleton)
    instance->Release();
}

RQ3CAAToolsCADDOCProperties* RQ3CAAToolsCADDOCProperties::getInstance() {
  if (_singleton) return _singleton;
  EMHOperation op(_CteCLASS_NAME, "getInstance");
  ENVManager* env = ENVManager::getInstance();
  if (env && env->isPX1Available())
    RQ3CAAToolsCADDOCPropertiesPX1::createInstance();
  else
    RQ3CAAToolsCADDOCPropertiesDflt::createInstance();
  op.end(_singleton ? S_OK : E_FAIL);
  return _singleton;
}

HRESULT RQ3CAAToolsCADDOCProperties::releaseClassVariables() { return S_OK; }

unsigned char RQ3CAAToolsCADDOCProperties::isMultipleValuesParameter(const CATUnicodeString& value) {
  return value.SearchSubString(_CteLINE_BREAK_MARKER) >= 0 ? 1 : 0;
}

// ---- Making a parameter ---------------------------------------------------------------

HRESULT RQ3CAAToolsCADDOCProperties::createParameter(CATICkeParmFactory* factory,
                                                     CATIParmPublisher* publisher, CATUnicodeString name,
                                                     CATUnicodeString value, CATUnicodeString type,
                                                     unsigned char readOnly, unsigned char userMode,
                                                     unsigned char rename) {
  EMHOperation op(_CteCLASS_NAME, "createParameter");
  if (!factory) return op.fail(9001, "ipi_param_factory", E_FAIL);
  if (!publisher) return op.fail(9001, "ipi_param_publisher", E_FAIL);
  HRESULT rc = S_OK;
  CATICkeParm_var parameter;
  if (!isMultipleValuesParameter(value)) {
    if (type == "i") {
      int number;
      if (readInteger(value, number)) parameter = factory->CreateInteger(name, number);
    } else if (type == "b") {
      parameter = factory->CreateBoolean(name, booleanValue(value) ? CATCke::True : CATCke::False);
    } else if (type == "d") {
      double number;
      if (readReal(value, number)) parameter = factory->CreateReal(name, number);
    } else {
      parameter = factory->CreateString(name, value);
    }
  } else {
    ValueList list;
    if (list.split(type, value) == 0) {
      journal()->writeMsg("Unable to split parameter [%s] with value [%s]\n", text(name), text(value));
      return op.end(E_FAIL);
    }
    if (type == "i")
      parameter = factory->CreateInteger(name, list.integers[1]);
    else if (type == "d")
      parameter = factory->CreateReal(name, list.reals[1]);
    else
      parameter = factory->CreateString(name, list.texts[1]);
    if (!!parameter) rc = list.keepOn(parameter, type);
  }
  if (!parameter) {
    journal()->writeMsg("Unable to create parameter [%s] with type [%s]\n", text(name), text(type));
    return op.end(E_FAIL);
  }
  if (userMode) {
    parameter->SetUserAccess(CATICkeParm::User);
    parameter->SetShownToUser(TRUE);
  }
  if (rename) parameter->Rename(name);
  if (readOnly) parameter->SetUserAccess(CATICkeParm::ReadOnly);
  // A parameter that could not be published is not made: say so.
  const HRESULT appended = publisher->Append(CATISpecObject_var(parameter));
  if (FAILED(appended)) {
    journal()->writeMsg("Unable to create parameter [%s] with type [%s]\n", text(name), text(type));
    return op.end(appended);
  }
  return op.end(rc);
}

// ---- Updating a parameter ---------------------------------------------------------------

HRESULT RQ3CAAToolsCADDOCProperties::updateParameter(CATICkeParm* parameter, CATUnicodeString name,
                                                     CATUnicodeString value, CATUnicodeString type) {
  EMHOperation op(_CteCLASS_NAME, "updateParameter");
  if (!parameter) return op.end(S_OK);
  HRESULT rc = S_OK;
  CATICkeType_var parameterType = parameter->Type();
  CATUnicodeString working = value;
  bool list = isMultipleValuesParameter(value) != 0;

  // A single value joins the list the parameter already has.
  if (!list) {
    CATISpecAttrAccess_var access = query<CATISpecAttrAccess>(parameter);
    CATISpecAttrKey* key = !!access ? access->GetAttrKey(text(_CteLIST_OF_VALUES)) : nullptr;
    if (key && !!parameterType) {
      CATUnicodeString joined;
      if (FAILED(getParamMultipleValues(access, key, name, parameterType, value, joined)))
        journal()->writeMsg("Multiple value but empty list\n");
      if (!joined.IsNull()) {
        working = value.IsNull() ? joined : value + _CteLINE_BREAK_MARKER + joined;
        list = true;
      }
    }
    if (key) key->Release();
  }

  if (!list) {
    if (type == "i") {
      int number;
      readInteger(value, number);
      parameter->Valuate(number);
    } else if (type == "b") {
      parameter->Valuate(booleanValue(value) ? CATCke::True : CATCke::False);
    } else if (type == "d") {
      journal()->writeMsg("Updating the Double property %s (%s)", text(name), text(typeNameOf(parameter)));
      CATICkeMagnitude_var magnitude = parameterType;
      if (!!parameterType && parameterType->IsPlainReal()) {
        double number;
        readReal(value, number);
        parameter->Valuate(number);
      } else if (!!magnitude) {
        CATICkeUnit_var unit = magnitude->CurrentUnit();
        const CATUnicodeString withUnit = value + (!!unit ? unit->Symbol() : CATUnicodeString());
        journal()->writeMsg("    value applied : %s", text(withUnit));
        parameter->ValuateFromString(withUnit);
      } else {
        op.fail(9002, "pi_magnitude");
        journal()->writeMsg("    value applied : %s (MKS unit)", text(value));
        parameter->Valuate(value);
      }
    } else {
      // The host reads the text as the parameter's type does; a text it refuses is no success.
      rc = parameter->Valuate(value);
    }
    return op.end(rc);
  }

  // A list replaces the parameter's list.
  ValueList elements;
  bool dimensioned = false;
  CATICkeMagnitude_var magnitude;
  if (type == "d") {
    journal()->writeMsg("Updating the Double property %s (%s)", text(name), text(typeNameOf(parameter)));
    dimensioned = !(!!parameterType && parameterType->IsPlainReal());
    if (dimensioned) magnitude = parameterType;
  }
  if (elements.split(type, working) == 0) {
    journal()->writeMsg("Unable to split parameter [%s] with value [%s]\n", text(name), text(working));
    return op.end(E_FAIL);
  }
  CATRawColldouble& reals = elements.reals;
  if (type == "i") {
    parameter->Valuate(elements.integers[1]);
  } else if (type == "d" && !dimensioned) {
    parameter->Valuate(reals[1]);
  } else if (type == "d") {
    CATUnicodeString first;
    getParamValueInStorageUnit(magnitude, reals[1], first);
    if (!!magnitude) {
      journal()->writeMsg("    value applied : %s", text(first));
      parameter->ValuateFromString(first);
    } else {
      parameter->Valuate(first);
    }
    // The list keeps storage-unit numbers.
    CATRawColldouble stored;
    for (int i = 1; i <= reals.Size(); ++i) {
      CATUnicodeString converted;
      getParamValueInStorageUnit(magnitude, reals[i], converted);
      double number;
      if (converted.ConvertToNum(&number, "%le") == 1) stored.Append(number);
    }
    reals = stored;
  } else {
    parameter->Valuate(elements.texts[1]);
  }
  return op.end(elements.keepOn(parameter, type));
}

// ---- Lists of values ------------------------------------------------------------------------

HRESULT RQ3CAAToolsCADDOCProperties::getParamMultipleValues(CATISpecAttrAccess* access, CATISpecAttrKey* key,
                                                            const CATUnicodeString& name,
                                                            CATICkeType_var type,
                                                            const CATUnicodeString& current,
                                                            CATUnicodeString& joined) {
  EMHOperation op(_CteCLASS_NAME, "getParamMultipleValues");
  joined = CATUnicodeString();
  if (!access || !key || !type) return op.end(S_OK);
  const CATUnicodeString typeName = type->Name();
  enum {
    Texts,
    Integers,
    Reals,
    Physical
  } branch = typeName == _CtePARAM_STRING    ? Texts
             : typeName == _CtePARAM_INTEGER ? Integers
             : typeName == _CtePARAM_REAL    ? Reals
                                             : Physical;
  static const char* const kEmpty[] = {
      "multiple String values but empty list", "multiple integer values but empty list",
      "multiple double values but empty list", "multiple physical values but empty list"};
  static const char* const kNone[] = {"Cannot get String values list", "Cannot get integer values list",
                                      "Cannot get double values list", "Cannot get physical values list"};
  if (access->GetListSize(key) < 1) {
    journal()->writeMsg("%s", kEmpty[branch]);
    return op.end(S_OK);
  }
  CATListValCATUnicodeString texts;
  CATRawCollint integers;
  CATRawColldouble reals;
  int size = 0;
  if (branch == Texts) {
    texts.Append(current);
    access->GetStringList(key, texts);
    size = texts.Size();
  } else if (branch == Integers) {
    int number;
    if (readInteger(current, number)) integers.Append(number);
    access->GetIntegerList(key, integers);
    size = integers.Size();
  } else {
    double number;
    if (readReal(current, number)) reals.Append(number);
    CATRawColldouble stored;
    access->GetDoubleList(key, stored);
    if (branch == Reals) {
      reals.Append(stored);
    } else {
      CATICkeMagnitude_var magnitude = type;
      for (int i = 1; i <= stored.Size(); ++i) {
        CATUnicodeString shown;
        getParamValueInCurrentUnit(magnitude, stored[i], shown);
        if (shown.IsNull())
          reals.Append(stored[i]);
        else if (shown.ConvertToNum(&number, "%le") == 1)
          reals.Append(number);
      }
    }
    size = reals.Size();
  }
  if (size == 0) {
    journal()->writeMsg("%s", kNone[branch]);
    return op.end(S_OK);
  }
  int rc = 0;
  if (branch == Texts) {
    journal()->writeMsg("multiple String values");
    texts.RemoveDuplicates();
    rc = UTILString::concat(texts, _CteLINE_BREAK_MARKER, joined);
  } else if (branch == Integers) {
    journal()->writeMsg("multiple integer values");
    integers.RemoveDuplicates();
    rc = UTILString::concat(integers, _CteLINE_BREAK_MARKER, joined);
  } else {
    journal()->writeMsg("multiple double values");
    reals.RemoveDuplicates();
    rc = UTILString::concat(reals, _CteLINE_BREAK_MARKER, joined);
  }
  if (rc != 0 || joined.IsNull()) journal()->writeMsg("Unable to concat values of parameter %s", text(name));
  return op.end(rc == 0 ? S_OK : E_FAIL);
}

// ---- Units -------------------------------------------------------------------------------------

namespace {

// The value shown in the magnitude's other unit: from the storage unit into
// the current one, or back. Without magnitude, the number itself (MKS).
HRESULT showInUnit(EMHOperation& op, const char* argument, CATICkeMagnitude* magnitude, double value,
                   bool toStorage, CATUnicodeString& shown) {
  shown = CATUnicodeString();
  if (!magnitude) {
    op.fail(9002, argument);
    shown.BuildFromNum(value, "%g");
    journal()->writeMsg("    value applied : %s (MKS unit)", text(shown));
    return op.end(S_OK);
  }
  CATICkeUnit_var current = magnitude->CurrentUnit();
  CATICkeUnit_var storage = magnitude->StorageUnit();
  if (!!current && !!storage)
    shown = toStorage ? storage->Show(current->Convert(value)) : current->Show(storage->Convert(value));
  if (toStorage) journal()->writeMsg("    value applied : %s", text(shown));
  return op.end(S_OK);
}

}  // namespace

HRESULT RQ3CAAToolsCADDOCProperties::getParamValueInCurrentUnit(CATICkeMagnitude* magnitude,
                                                                const double& value,
                                                                CATUnicodeString& shown) {
  EMHOperation op(_CteCLASS_NAME, "getParamValueInCurrentUnit");
  return showInUnit(op, "pi_magnitude", magnitude, value, false, shown);
}

HRESULT RQ3CAAToolsCADDOCProperties::getParamValueInStorageUnit(CATICkeMagnitude* magnitude,
                                                                const double& value,
                                                                CATUnicodeString& shown) {
  EMHOperation op(_CteCLASS_NAME, "getParamValueInStorageUnit");
  return showInUnit(op, "ipi_magnitude", magnitude, value, true, shown);
}

// ---- List attributes ----------------------------------------------------------------------------

namespace {

// The list attribute of the feature, added when missing (a counted key), or null.
CATISpecAttrKey* listKey(const EMHOperation& op, CATISpecObject* feature, CATISpecAttrAccess_var& access,
                         const CATUnicodeString& key, int element) {
  if (!feature) {
    op.fail(9002, "ipi_spec_object");
    return nullptr;
  }
  access = query<CATISpecAttrAccess>(feature);
  if (!access) return nullptr;
  journal()->writeMsg("get spec attr access successfull");
  CATISpecAttrKey* found = access->GetAttrKey(text(key));
  if (!found) {
    journal()->writeMsg("key %s not found", text(key));
    if (CATISpecAttrKey* added = feature->AddAttribute(key, tk_list, element)) {
      journal()->writeMsg("key %s successfully added", text(key));
      added->Release();
      found = access->GetAttrKey(text(key));
    }
  }
  if (found) journal()->writeMsg("key update");
  return found;
}

// The feature's list attribute of that name takes the values (the access's setter of their kind).
template <class Values>
void setListAttribute(CATISpecObject* feature, const CATUnicodeString& key, int element, const Values& values,
                      HRESULT (CATISpecAttrAccess::*set)(CATISpecAttrKey*, const Values&)) {
  EMHOperation op(RQ3CAAToolsCADDOCProperties::_CteCLASS_NAME, "setAttributeOnCATISpecObject",
                  EMHOperation::kNoResult);
  CATISpecAttrAccess_var access;
  if (CATISpecAttrKey* k = listKey(op, feature, access, key, element)) {
    (access.get()->*set)(k, values);
    k->Release();
  }
  op.end(S_OK);
}

}  // namespace

void RQ3CAAToolsCADDOCProperties::setAttributeOnCATISpecObject(CATISpecObject* feature, CATUnicodeString key,
                                                               CATListValCATUnicodeString values) {
  setListAttribute(feature, key, tk_string, values, &CATISpecAttrAccess::SetStringList);
}

void RQ3CAAToolsCADDOCProperties::setAttributeOnCATISpecObject(CATISpecObject* feature, CATUnicodeString key,
                                                               CATRawColldouble values) {
  setListAttribute(feature, key, tk_double, values, &CATISpecAttrAccess::SetDoubleList);
}

void RQ3CAAToolsCADDOCProperties::setAttributeOnCATISpecObject(CATISpecObject* feature, CATUnicodeString key,
                                                               CATRawCollint values) {
  setListAttribute(feature, key, tk_integer, values, &CATISpecAttrAccess::SetIntegerList);
}
