// Product metadata for the PDM side: the user properties of a reference (read,
// written, removed, their access changed), the source file of a design table.
#include <vector>

#include "CATIADesignTable.h"
#include "CATIAParameters.h"
#include "CATIAProduct.h"
#include "CATICkeParm.h"
#include "CATICkeParmFactory.h"
#include "CATICkeType.h"
#include "CATIContainer.h"
#include "CATIDesignTable.h"
#include "CATIParmPublisher.h"
#include "CATIPrdProperties.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILFile.h"
#include "UTILString.h"
#include "WinError.h"

using rq3tools::journal;
using rq3tools::query;

namespace {

// Reads, writes and deletes the user parameters attached to a product reference, changes their
// access, and finds the path behind a design table. The writing and deleting calls go through
// reachUserProperties, which fills a UserProperties with the publisher, its direct parameters and
// the factory; its destructor gives the publisher back on each way out. The reader takes the same
// parameters but does not ask for a missing publisher to be created. Parameters carry a full name
// with a path, so these calls work with its short last part, while changePropertyAccess goes
// through the automation interface and searches the full name.
const char* text(const CATUnicodeString& s) { return s.CastToCharPtr(); }

// What the writers of user properties need: the publisher (created when the
// reference has none), its parameters and the factory of its container.
struct UserProperties {
  CATIParmPublisher* publisher = nullptr;  // counted
  CATListValCATISpecObject_var parameters;
  CATICkeParmFactory_var factory;
  // Releases the one reference taken by reachUserProperties. Pass the struct by reference, as is
  // done there: a copy would release the same publisher twice.
  ~UserProperties() {
    if (publisher) publisher->Release();
  }
};

// False after reporting what is missing (codes[0] for the properties
// interface, codes[1] for the rest; arguments as the operation names them).
bool reachUserProperties(const EMHOperation& op, CATIProduct* product, const int codes[2],
                         const char* const arguments[4], UserProperties& out) {
  CATIPrdProperties_var properties = query<CATIPrdProperties>(product);
  if (!properties) {
    op.fail(codes[0], arguments[0]);
    return false;
  }
  if (FAILED(properties->GetUserProperties(out.publisher, 1)) || !out.publisher) {
    // Cleared after a failed call, so that the destructor of UserProperties does not release a
    // pointer that was not handed over.
    out.publisher = nullptr;
    op.fail(codes[1], arguments[1]);
    return false;
  }
  out.publisher->GetDirectChildren("CATICkeParm", out.parameters);
  // The factory comes from the publisher's own container, so parameters made with it belong to the
  // same container as the properties they join.
  CATIContainer_var container = out.publisher->GetContainer();
  if (!container) {
    op.fail(codes[1], arguments[2]);
    return false;
  }
  out.factory = query<CATICkeParmFactory>(container);
  if (!out.factory) {
    op.fail(codes[1], arguments[3]);
    return false;
  }
  return true;
}

}  // namespace

// Entry i of names belongs to entry i of values, since both are appended together after the last
// check. Parameters that are null, unset or whose name cannot be split are skipped with a journal
// line, and S_OK is returned even if none is left. E_FAIL comes with both lists empty.
HRESULT RQ3CAAToolsCommon::getUserProperties(CATIProduct* product, CATListValCATUnicodeString& names,
                                             CATListValCATUnicodeString& values) {
  EMHOperation traced(RQ3CAAToolsCommon::_CteCLASS_NAME, "getUserProperties", EMHOperation::kNoResult);
  names.RemoveAll();
  values.RemoveAll();
  CATIPrdProperties_var properties = CATBaseUnknown_var(product);
  if (!properties) return E_FAIL;
  CATIParmPublisher* publisher = nullptr;
  if (FAILED(properties->GetUserProperties(publisher, 0)) || !publisher) return E_FAIL;
  CATListValCATISpecObject_var parameters;
  publisher->GetDirectChildren("CATICkeParm", parameters);
  // The handles in the list keep the parameters, so the publisher can go before the loop and no
  // later exit has to release it.
  publisher->Release();

  for (int i = 1; i <= parameters.Size(); ++i) {
    CATICkeParm_var parameter = parameters[i];
    if (!parameter) {
      journal()->writeMsg("sp_cke_parm is NULL_var");
      continue;
    }
    CATUnicodeString path, name;
    if (FAILED(UTILFile::splitPathAndFileName(parameter->Name(), path, name))) {
      journal()->writeMsg("UTILFile::splitPathAndFileName is failed");
      continue;
    }
    if (!parameter->IsSet()) {
      journal()->writeMsg("This param is not set");
      continue;
    }
    CATUnicodeString value = parameter->Show();
    CATICkeType_var type = parameter->Type();
    // Compare gives 0 for different texts, so 1 or more is a match. A Boolean shown as true
    // becomes 1, and whatever else it shows becomes 0.
    if (!!type && type->Name().Compare("Boolean") >= 1) {
      value = value.Compare("true") >= 1 ? "1" : "0";
    } else {
      // One line for the exchange files; SUB would end a text file read on Windows.
      UTILString::replaceNewLineForMappings(value);
      value.ReplaceAll(CATUnicodeString('\x1a', 1), "_");
    }
    names.Append(name);
    values.Append(value);
  }
  return S_OK;
}

// Updates the first parameter that has the exact short name; if there is none, a new one may be
// created. With 3 names, 3 values and 2 types, the loop stops after the second name.
HRESULT RQ3CAAToolsCommon::setUserProperties(CATIProduct* product, CATListValCATUnicodeString names,
                                             CATListValCATUnicodeString values,
                                             CATListValCATUnicodeString types) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "setUserProperties");
  if (!product) return op.fail(9001, "ipi_catiproduct", E_FAIL);
  static const int kCodes[2] = {9002, 9002};
  static const char* const kArguments[4] = {"pi_cati_prd_properties", "pi_catiparmpublisher", "sp_container",
                                            "pi_ckeparmfactory"};
  UserProperties user;
  if (!reachUserProperties(op, product, kCodes, kArguments, user)) return op.end(E_FAIL);
  ENVManager* env = ENVManager::getInstance();
  // Without an ENVManager nothing is created: existing parameters are still updated.
  const unsigned char createMissing = env ? env->createPropsForMapping() : 0;
  TYPVectorCATUnicodeString readOnlyNames;
  if (env) env->getReadOnlyPropertiesOnCreate(readOnlyNames);
  PROCManager* process = PROCManager::getInstance();
  const bool ignoreOem = process && process->ignoreOEMProperties();

  HRESULT rc = S_OK;
  // The three lists go together: a name without value or type is not written.
  for (int i = 1; i <= names.Size() && i <= values.Size() && i <= types.Size(); ++i) {
    journal()->writeMsg("looking for parameter name [%s]", text(names[i]));
    bool found = false;
    for (int j = 1; j <= user.parameters.Size() && !found; ++j) {
      CATICkeParm_var parameter = user.parameters[j];
      if (!parameter) continue;
      journal()->writeMsg("--> parameter name from CATIA [%s]", text(parameter->Name()));
      CATUnicodeString path, shortName;
      if (FAILED(UTILFile::splitPathAndFileName(parameter->Name(), path, shortName))) {
        journal()->writeMsg("setUserProperties : UTILFile::splitPathAndFileName is failed.");
        continue;
      }
      if (shortName != names[i]) continue;
      journal()->writeMsg("found");
      rc = RQ3CAAToolsCADDOCProperties::updateParameter(parameter, names[i], values[i], types[i]);
      found = true;
    }
    // The OEM prefix matters for creation alone: a parameter that already exists under such a name
    // has been updated above, even with ignoreOem set.
    if (found || !createMissing || (ignoreOem && UTILString::startsWith(names[i], _CteOEM, false))) continue;
    const unsigned char readOnly = readOnlyNames.find(names[i]) > 0 ? 1 : 0;
    rc = RQ3CAAToolsCADDOCProperties::createParameter(user.factory, user.publisher, names[i], values[i],
                                                      types[i], readOnly, 0, 0);
  }
  return op.end(rc);
}

namespace {

// Removes the user properties of those names: the first one only, or all of them.
void removeUserProperties(RQ3CAAToolsCommon& tools, const EMHOperation& op, CATIProduct* product,
                          const std::vector<CATUnicodeString>& removed, bool firstOnly) {
  static const int kCodes[2] = {9001, 9002};
  static const char* const kArguments[4] = {"pi_cati_prd_properties", "pi_catiparmpublisher", "spi_container",
                                            "pi_ckeparmfactory"};
  UserProperties user;
  // The callers are not told of this failure. It is reported through op, and they still return
  // S_OK.
  if (!reachUserProperties(op, product, kCodes, kArguments, user)) return;
  bool any = false;
  // The loop walks its own list, filled before it starts, so RemoveChild on the publisher does not
  // shift the indexes still to come.
  for (int i = 1; i <= user.parameters.Size(); ++i) {
    CATUnicodeString name;
    if (FAILED(tools.getNameProperty(CATICkeParm_var(user.parameters[i]), name))) continue;
    bool match = false;
    for (const CATUnicodeString& r : removed) match = match || name == r;
    if (!match) continue;
    user.publisher->RemoveChild(user.parameters[i]);
    any = true;
    // With firstOnly set, a second parameter with the same short name stays in place.
    if (firstOnly) {
      journal()->writeMsg("parameter removed [%s]", text(name));
      return;
    }
    journal()->writeMsg("QOF parameter removed [%s]", text(name));
  }
  if (firstOnly && !any && RQ3CAADebugOptions::getDebugModeValue())
    journal()->writeMsg("parameter to remove not found [%s]", text(removed.front()));
}

}  // namespace

// S_OK comes back whether or not a parameter was removed. The journal tells the difference, and in
// debug mode it also names a property that was not found.
HRESULT RQ3CAAToolsCommon::RemoveProperty(CATIProduct* product, CATUnicodeString name) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "RemoveProperty");
  removeUserProperties(*this, op, product, {name}, true);
  return op.end(S_OK);
}

// Removes every parameter bearing one of the three names in a single pass, duplicates included; if
// there are none, nothing is journalled.
HRESULT RQ3CAAToolsCommon::removeQOFProperties(CATIProduct* product) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "removeQOFProperties");
  removeUserProperties(*this, op, product,
                       {_CteQOF_DATASET_UID, _CteQOF_DATASET_LAST_VERSION, _CteQOF_ITEM_REV_NAME}, false);
  return op.end(S_OK);
}

// Walks the automation collection until the access of one parameter whose full name contains the
// given text has been set. Mode is 0 for ReadOnly, 1 for ReadWrite and 2 for User. If no name
// fits, nothing changes and the result is S_OK.
HRESULT RQ3CAAToolsCommon::changePropertyAccess(CATIProduct* product, CATUnicodeString name, int mode) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "changePropertyAccess");
  journal()->writeMsg("try to set access mode to %d for propertie = %s", mode, text(name));
  if (!product) return op.fail(9001, "ipi_product", S_OK);
  CATIAProduct_var automation = query<CATIAProduct>(product);
  if (!automation) return op.fail(9001, "pi_catia_prod", E_FAIL);
  CATIAParameters* parameters = nullptr;
  if (FAILED(automation->get_UserRefProperties(parameters)) || !parameters) {
    journal()->writeMsg("pi_catia_parameters = null");
    return op.end(E_FAIL);
  }
  CATLONG count = 0;
  parameters->get_Count(count);
  HRESULT rc = S_OK;
  bool changed = false;
  for (CATLONG i = 1; i <= count && !changed; ++i) {
    CATVariant index;
    index.vt = VT_I4;
    index.lVal = i;
    CATBaseUnknown* item = nullptr;
    if (FAILED(parameters->Item(index, item)) || !item) continue;
    CATICkeParm_var parameter = query<CATICkeParm>(item);
    // The handle has its own reference, so the one given by Item is dropped at once, also when the
    // item turns out to be no CATICkeParm.
    item->Release();
    if (!parameter) continue;
    const CATUnicodeString fullName = parameter->Name();
    if (fullName.SearchSubString(name) < 0) {
      journal()->writeMsg(" propertie not found yet");
      continue;
    }
    // Mode is the index of the row, and the range test below is written for three rows: change the
    // order, the number of rows and the test together.
    static const struct {
      int access;
      const char* word;
    } kModes[] = {{CATICkeParm::ReadOnly, "ReadOnly"},
                  {CATICkeParm::ReadWrite, "ReadWrite"},
                  {CATICkeParm::User, "User"}};
    if (mode < 0 || mode > 2) {
      op.fail(9004, "user_access_mode is unknown");
      continue;
    }
    rc = parameter->SetUserAccess(kModes[mode].access);
    journal()->writeMsg("change user access mode to %s for parameter %s", kModes[mode].word, text(fullName));
    changed = true;
  }
  // The loop has no return of its own, so each pass through it ends here. A return added inside
  // would leave the collection unreleased.
  parameters->Release();
  return op.end(rc);
}

// Keeps what follows the last backslash, or the whole name if there is none. For Part1\Size the
// cut is 5 and the length 10, so SubString(6, 4) gives Size.
HRESULT RQ3CAAToolsCommon::getNameProperty(CATICkeParm_var parameter, CATUnicodeString& name) {
  EMHOperation traced(RQ3CAAToolsCommon::_CteCLASS_NAME, "getNameProperty");
  name = CATUnicodeString();
  if (!parameter) return traced.end(E_FAIL);
  const CATUnicodeString fullName = parameter->Name();
  const int cut = fullName.SearchSubString("\\", -1, CATUnicodeString::CATSearchModeBackward);
  name = cut < 0 ? fullName : fullName.SubString(cut + 1, fullName.GetLengthInChar() - cut - 1);
  if (RQ3CAADebugOptions::getDebugModeValue())
    journal()->writeMsg("Property name of [%s] is [%s]", fullName.CastToCharPtr(), name.CastToCharPtr());
  return traced.end(S_OK);
}

// The name is emptied first, so a failure never leaves an old path in it. S_OK with an empty name
// is possible: get_FilePath succeeded but gave a null path.
HRESULT RQ3CAAToolsCommon::getDesignTableFullFilename(CATIDesignTable* table, CATUnicodeString& fileName) {
  fileName = CATUnicodeString();
  if (!table) return E_FAIL;
  CATIADesignTable* automation = nullptr;
  HRESULT rc = table->QueryInterface(IID_CATIADesignTable, reinterpret_cast<void**>(&automation));
  if (FAILED(rc) || !automation) return FAILED(rc) ? rc : E_FAIL;
  CATBSTR path = nullptr;
  rc = automation->get_FilePath(path);
  automation->Release();
  if (SUCCEEDED(rc) && path) fileName.BuildFromWChar(path);
  // Freed after success and failure alike; SysFreeString accepts null.
  SysFreeString(path);
  return FAILED(rc) ? rc : S_OK;
}
