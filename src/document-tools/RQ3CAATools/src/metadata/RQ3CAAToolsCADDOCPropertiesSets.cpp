// PDM attributes as parameters: the parameter sets of parts, products,
// analyses and processes, and the writers that fill them from attribute lists.
#include <string>

#include "CATDocument.h"
#include "CATIAlias.h"
#include "CATICkeParameterSet.h"
#include "CATICkeParm.h"
#include "CATICkeParmFactory.h"
#include "CATICkeRelationFactory.h"
#include "CATIContainer.h"
#include "CATILinkableObject.h"
#include "CATIParmPublisher.h"
#include "CATIPrtContainer.h"
#include "CATIRedrawEvent.h"
#include "CATISPPProcessContainer.h"
#include "CATISamAccess.h"
#include "CATISamAnalysisContainer.h"
#include "CATISamAnalysisManager.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "CATInit.h"
#include "ENVManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCADDOCPropertiesRules.h"
#include "RQ3CAAToolsOperation.h"
#include "RQ3CAAToolsProcessContainer.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILConversion.h"
#include "UTILLog.h"
#include "WinError.h"

using rq3tools::journal;
using rq3tools::query;

namespace {

// The pointer belongs to the string, so for a temporary it holds only until the end of the full
// expression, which suffices for a journal call.
const char* text(const CATUnicodeString& s) { return s.CastToCharPtr(); }

// A parameter's name as the readers give it: its name, else its other name.
CATUnicodeString readerName(CATICkeParm* parameter) {
  // The alias is asked for only when the name is empty, and if there is no alias either the result
  // stays empty.
  CATUnicodeString name = parameter->Name();
  if (name.IsNull()) {
    CATIAlias_var alias = query<CATIAlias>(parameter);
    if (!!alias) name = alias->GetAlias();
  }
  return name;
}

bool hasBackslash(const CATUnicodeString& name) { return name.SearchSubString("\\") >= 0; }

// The attribute lists come from the PDM's side and from callers: a name
// beyond the values or the types has nothing to write and is dropped, with
// a journal line; the others are written.
void dropNamesWithoutValue(CATListValCATUnicodeString& names, const CATListValCATUnicodeString& values,
                           const CATListValCATUnicodeString& types) {
  // The shorter of the two lists sets the limit. With five names, four values and three types it
  // is 3, so names four and five are journalled and cut off.
  const int complete = values.Size() < types.Size() ? values.Size() : types.Size();
  if (names.Size() <= complete) return;
  for (int i = complete + 1; i <= names.Size(); ++i)
    journal()->writeMsg("No value or type for the attribute %s: not written", text(names[i]));
  // Cut after the journal loop, which still needs the texts. From here on a position valid in
  // names is valid in values and types too, and the writers index all three without further tests.
  names.Size(complete);
}

// The environment's switch: create the missing set and parameters.
unsigned char createMissing() {
  // Without an environment nothing is created, and only parameters that exist already can be
  // written.
  ENVManager* env = ENVManager::getInstance();
  return env ? env->createPropsForMapping() : 0;
}

}  // namespace

// ---- Finding and making the set -----------------------------------------------------------

HRESULT RQ3CAAToolsCADDOCProperties::getParameterSet(CATISpecObject* feature, CATICkeParameterSet*& set) {
  // Tries up to three attributes of the feature in a fixed order and gives back the first
  // parameter set found. The set is counted and the caller releases it. Callers must test set and
  // not the code alone, since a search that finds nothing can still return S_OK.
  EMHOperation op(_CteCLASS_NAME, "getParameterSet");
  set = nullptr;
  if (!feature) return op.fail(9002, "ipi_spec_object", E_FAIL);
  CATISpecAttrAccess_var access = query<CATISpecAttrAccess>(feature);
  if (!access) return op.end(E_NOINTERFACE);
  CATISpecAttrKey* key = access->GetAttrKey(text(_CteATTR_FOR_LITERALS));
  // The second attribute is tried only if the first does not exist; a first attribute that exists
  // but holds no set leads straight to the user parameters.
  if (!key) key = access->GetAttrKey(text(_CteFTR_LIST));
  // A null key is allowed here: the search then returns E_FAIL with a null set, and the fallback
  // below follows.
  HRESULT rc = getParameterSetByAttributKey(key, access, set);
  if (key) key->Release();
  if (!set) {
    // The first key has been released by now, so the variable can be used again. The result of
    // this second search replaces the first one's.
    key = access->GetAttrKey(text(_CteUSER_PARAMETERS));
    rc = getParameterSetByAttributKey(key, access, set);
    if (key) key->Release();
  }
  return op.end(rc);
}

// Looks for a parameter set in one attribute, which may hold a single component or a list of them.
// Finding none is journalled but gives S_OK; E_FAIL is kept for a missing key or access.
HRESULT RQ3CAAToolsCADDOCProperties::getParameterSetByAttributKey(CATISpecAttrKey* key,
                                                                  CATISpecAttrAccess* access,
                                                                  CATICkeParameterSet*& set) {
  EMHOperation op(_CteCLASS_NAME, "getParameterSetByAttributKey");
  set = nullptr;
  if (!key || !access) return op.end(E_FAIL);
  journal()->writeMsg("\tGet attribut for %s ", text(key->GetName()));
  CATISpecObject_var taken;
  // An attribute without type, value or content is not read at all and ends as a search without
  // result.
  if (access->GetType(key) != 0 && access->TestAttributeValue(key) != 0 && access->GetListSize(key) != 0) {
    const int kind = access->GetType(key);
    if (kind == tk_specobject) {
      journal()->writeMsg("Manage component");
      CATISpecObject* component = access->GetSpecObject(key);
      // The type is compared before the handle takes the component, so a component of another type
      // leaves taken null.
      if (component && component->GetType() == _CtePARAMETER_SET) taken = component;
      // GetSpecObject returns a counted object. It is released whether or not it was taken, as the
      // handle keeps a reference of its own.
      if (component) component->Release();
    } else if (kind == tk_list && access->GetListType(key) == tk_specobject) {
      journal()->writeMsg("Manage list of component");
      const int size = access->GetListSize(key);
      // Stops at the first fitting entry, so with several parameter sets in the list their order
      // decides.
      for (int i = 1; i <= size && !taken; ++i) {
        CATISpecObject* component = access->GetSpecObject(key, i);
        // The set named ExternalParameterSet is passed over, and the search goes on to the next
        // one in the list.
        if (component && component->GetType() == _CtePARAMETER_SET &&
            component->GetName() != "ExternalParameterSet")
          taken = component;
        if (component) component->Release();
      }
    } else {
      journal()->writeMsg("This attribut type is not managed");
    }
  }
  if (!!taken) {
    void* out = nullptr;
    // QueryInterface adds the reference that is handed to the caller; the one held by taken goes
    // away at the end of the method.
    if (SUCCEEDED(taken->QueryInterface(IID_CATICkeParameterSet, &out)))
      set = static_cast<CATICkeParameterSet*>(out);
  }
  if (!set) journal()->writeMsg("No ParameterSet\n");
  return op.end(S_OK);
}

// Makes a set in the feature's container and attaches it to the feature. On success the caller
// gets a counted set to release; on failure set is null.
HRESULT RQ3CAAToolsCADDOCProperties::createParameterSet(CATISpecObject* feature, CATICkeParameterSet*& set) {
  EMHOperation op(_CteCLASS_NAME, "createParameterSet");
  set = nullptr;
  if (!feature) return op.fail(9002, "ipi_spec_object", E_FAIL);
  // The code that stands if no relation factory can be reached, as nothing below then changes it.
  HRESULT rc = E_NOINTERFACE;
  CATIParmPublisher_var publisher = query<CATIParmPublisher>(feature);
  CATIContainer_var container = !!publisher ? publisher->GetContainer() : CATIContainer_var();
  CATICkeRelationFactory_var factory = query<CATICkeRelationFactory>(container);
  if (!!factory) {
    CATISpecObject_var made = factory->CreateParameterSet("Parameters.1");
    if (!!made) {
      // The factory only creates the set in the container; appending it to the publisher is what
      // makes it the feature's own.
      rc = publisher->Append(made);
      void* out = nullptr;
      // The interface is asked for only after a successful append, so a set that could not be
      // attached is not handed out.
      if (SUCCEEDED(rc)) rc = made->QueryInterface(IID_CATICkeParameterSet, &out);
      if (SUCCEEDED(rc)) {
        set = static_cast<CATICkeParameterSet*>(out);
        journal()->writeMsg("Create ParameterSet \"%s\" append to feature %s in container %s\n",
                            text(made->GetName()), container->IsA(), feature->IsA());
      }
    } else {
      rc = E_FAIL;
    }
  }
  if (!set) journal()->writeMsg("Unable to create ParameterSet\n");
  return op.end(rc);
}

// Asks the set to redraw itself. The writers call it once after a whole batch of creations instead
// of after each parameter.
HRESULT RQ3CAAToolsCADDOCProperties::redrawParametersNode(CATICkeParameterSet* set) {
  EMHOperation op(_CteCLASS_NAME, "redrawParametersNode");
  CATIRedrawEvent_var redraw = query<CATIRedrawEvent>(set);
  if (!redraw) return op.end(E_FAIL);
  redraw->Redraw();
  return op.end(S_OK);
}

// ---- Reading a set ----------------------------------------------------------------------------

HRESULT RQ3CAAToolsCADDOCProperties::getListOfParameters(CATICkeParameterSet* set,
                                                         CATListValCATBaseUnknown_var*& parameters,
                                                         CATListValCATUnicodeString& names,
                                                         CATListValCATUnicodeString& values,
                                                         CATListValCATUnicodeString& types,
                                                         CATListValCATUnicodeString& locks) {
  // Fills four lists in step, so one position in names, values, types and locks describes the same
  // parameter. They are emptied first, even when the set is missing and the call fails.
  EMHOperation op(_CteCLASS_NAME, "getListOfParameters");
  names.RemoveAll();
  values.RemoveAll();
  types.RemoveAll();
  locks.RemoveAll();
  parameters = nullptr;
  if (!set) return op.fail(9002, "ip_parameter_set", E_FAIL);
  // The collection is handed on to the caller, who deletes it, as writeIntoSet does.
  parameters = set->Parameters();
  // A set without collection is no error: the lists stay empty and the call succeeds.
  if (!parameters) {
    journal()->writeMsg("no parameter collection\n");
    return op.end(S_OK);
  }
  if (parameters->Size() == 0) journal()->writeMsg("0 parameter\n");
  for (int i = 1; i <= parameters->Size(); ++i) {
    CATICkeParm_var parameter = (*parameters)[i];
    if (!parameter) continue;
    names.Append(readerName(parameter));
    values.Append(parameter->Show());
    types.Append(rq3tools::caddoc::typeNameOf(parameter));
    // Stored as text; writeIntoSet compares it with _CteFALSE to see whether a parameter may be
    // written.
    locks.Append(UTILConversion::booleanToString(parameter->IsLocked() != 0));
  }
  return op.end(S_OK);
}

// Adds one name and value pair for each parameter of the set behind what the list already holds.
// Names are not checked for duplicates, so a second call with the same prefix and set adds the
// pairs again.
HRESULT RQ3CAAToolsCADDOCProperties::appendAttributesWithParamsList(CATICkeParameterSet* set,
                                                                    CATUnicodeString prefix,
                                                                    CATListValCATUnicodeString& list) {
  EMHOperation op(_CteCLASS_NAME, "appendAttributesWithParamsList");
  if (!set) return op.fail(9002, "ip_parameter_set", E_FAIL);
  CATListValCATBaseUnknown_var* parameters = set->Parameters();
  if (!parameters) {
    journal()->writeMsg("no parameter collection\n");
    return op.end(S_OK);
  }
  if (parameters->Size() == 0) journal()->writeMsg("0 parameter\n");
  HRESULT rc = S_OK;
  for (int i = 1; i <= parameters->Size(); ++i) {
    CATICkeParm_var parameter = (*parameters)[i];
    if (!parameter) continue;
    const CATUnicodeString name = readerName(parameter);
    CATUnicodeString value;
    CATISpecAttrAccess_var access = query<CATISpecAttrAccess>(parameter);
    // Set anew for each parameter, so the result is the last one's. Without access the pair is
    // still added, with an empty value.
    rc = !!access ? S_OK : E_NOINTERFACE;
    if (!!access) {
      CATICkeType_var type = parameter->Type();
      CATISpecAttrKey* key = access->GetAttrKey(text(_CteLIST_OF_VALUES));
      CATUnicodeString joined;
      if (key && !!type && FAILED(getParamMultipleValues(access, key, name, type, parameter->Show(), joined)))
        journal()->writeMsg("Multiple value but empty list\n");
      // Joined values are taken as they are; the conversion of booleans below applies to a single
      // value only.
      if (key && !!type && !joined.IsNull()) {
        value = joined;
      } else {
        // An empty list leaves the parameter's own value.
        value = parameter->Show();
        // Booleans leave as _CteVALUE_1 or _CteVALUE_0 instead of the shown text: exactly "true"
        // gives the first, any other text the second.
        if (!!type && type->Name() == _CtePARAM_BOOLEAN) value = value == "true" ? _CteVALUE_1 : _CteVALUE_0;
      }
      if (key) key->Release();
    }
    // With prefix part and parameter mass the entry is named part.mass, which keeps the parameters
    // of different sets apart.
    list.Append(prefix + "." + name);
    list.Append(value);
  }
  delete parameters;
  return op.end(rc);
}

// ---- Parts and products -----------------------------------------------------------------------

HRESULT RQ3CAAToolsCADDOCProperties::writeIntoSet(const CATUnicodeString& ownerName, CATICkeParameterSet* set,
                                                  bool setIsNew, CATListValCATUnicodeString& names,
                                                  CATListValCATUnicodeString& values,
                                                  CATListValCATUnicodeString& types, unsigned char create) {
  // Has to come before the loop, which indexes values and types by the position in names.
  dropNamesWithoutValue(names, values, types);
  CATListValCATBaseUnknown_var* parameters = nullptr;
  // What the set held before the call. The loop decides between updating and creating from this,
  // and parameters it creates are not added.
  CATListValCATUnicodeString setNames, setValues, setTypes, setLocks;
  HRESULT rc = getListOfParameters(set, parameters, setNames, setValues, setTypes, setLocks);
  CATIParmPublisher_var publisher = query<CATIParmPublisher>(set);
  CATIContainer_var container = !!publisher ? publisher->GetContainer() : CATIContainer_var();
  // New parameters have to be made in the container the set lives in, so the factory is obtained
  // from there.
  CATICkeParmFactory_var factory = query<CATICkeParmFactory>(container);
  CATUnicodeString errors;
  bool redraw = false;
  for (int i = 1; i <= names.Size(); ++i) {
    // Locate gives the position counted from 1, or 0 when the name is not in the set.
    const int k = setNames.Locate(names[i]);
    if (k > 0) {
      bool written = false;
      // A locked parameter is not touched. It still gets a line in the error text, but rc keeps
      // the value it had.
      if (setLocks[k] == _CteFALSE && parameters && k <= parameters->Size()) {
        CATICkeParm_var parameter = (*parameters)[k];
        rc = updateParameter(parameter, names[i], values[i], types[i]);
        written = SUCCEEDED(rc);
      }
      // Failed updates are collected and go to the log in a single entry after the loop; a failed
      // creation shows only in rc.
      if (!written)
        errors += "unable to set the value to the " + names[i] + " parameter of " + ownerName + "\n";
    } else if (create) {
      rc = createParameter(factory, publisher, names[i], values[i], types[i], 0, 0, 0);
      // A redraw is asked for only if a parameter was added to a set that existed before; a set
      // made during this call does not ask for one here.
      if (SUCCEEDED(rc) && !setIsNew) redraw = true;
    }
  }
  if (!errors.IsNull()) UTILLog::writeInLogFile(errors, "Error:");
  if (redraw) redrawParametersNode(set);
  delete parameters;
  // The code of the last update or creation tried, or that of reading the set if there was none.
  // Success here does not mean that every name was written; the log tells which were not.
  return rc;
}

// Writes to the part feature of the document that holds the given feature, not to the feature
// itself. The lists are taken by value, so cutting surplus names does not change the caller's.
// needUpdate is set at the end and stays 0 on every early return.
HRESULT RQ3CAAToolsCADDOCProperties::setMechanicalPartParameters(
    CATUnicodeString ownerName, CATISpecObject* feature, CATListValCATUnicodeString names,
    CATListValCATUnicodeString values, CATListValCATUnicodeString types, unsigned char& needUpdate) {
  EMHOperation op(_CteCLASS_NAME, "setMechanicalPartParameters");
  needUpdate = 0;
  if (!feature) return op.fail(9002, "ipi_spec_obj_ref", E_FAIL);
  const unsigned char create = createMissing();
  // The part feature of the feature's document.
  CATILinkableObject_var linkable = query<CATILinkableObject>(feature);
  if (!linkable) return op.end(E_NOINTERFACE);
  CATDocument* document = linkable->GetDocument();
  CATInit_var init = query<CATInit>(document);
  if (!init) return op.end(E_NOINTERFACE);
  // The cast relies on the interface name passed in the call, so the two must be changed together.
  auto* root = static_cast<CATIPrtContainer*>(init->GetRootContainer("CATIPrtContainer"));
  if (!root) return op.end(E_NOINTERFACE);
  CATISpecObject_var part = root->GetPart();
  // The part has its own handle, so the counted root container is no longer needed.
  root->Release();
  if (!part) return op.end(E_FAIL);

  const HRESULT rc = writeIntoSetOf(
      op, ownerName, part, "getParameterSet returns a parameter_set collection for object MechanicalPart",
      names, values, types, create);
  // writeIntoSetOf ends op itself when there is no set to write to. Nothing was written then, and
  // whether the part is up to date is not asked.
  if (op.ended()) return rc;
  // The part is not updated here; the flag leaves the moment of the update to the caller.
  if (!part->IsUpToDate()) {
    needUpdate = 1;
    journal()->writeMsg("o_need_update is set to TRUE");
  }
  return op.end(rc);
}

// The counterpart for products: the set is looked for on the given feature itself, and there is no
// report on whether an update is needed.
HRESULT RQ3CAAToolsCADDOCProperties::setReferenceProductParameters(CATUnicodeString ownerName,
                                                                   CATISpecObject* feature,
                                                                   CATListValCATUnicodeString names,
                                                                   CATListValCATUnicodeString values,
                                                                   CATListValCATUnicodeString types) {
  EMHOperation op(_CteCLASS_NAME, "setReferenceProductParameters");
  if (!feature) return op.fail(9002, "ipi_spec_obj_ref", E_FAIL);
  const unsigned char create = createMissing();
  // A step that ended op has written its end record; end writes no second one.
  return op.end(writeIntoSetOf(op, ownerName, feature, "getParameterSet returns a parameter_set collection",
                               names, values, types, create));
}

// Finds the feature's set or, if create allows it, makes one, then has writeIntoSet fill it. When
// neither gives a set, op is ended here, which the caller can see from op.ended().
HRESULT RQ3CAAToolsCADDOCProperties::writeIntoSetOf(EMHOperation& op, const CATUnicodeString& ownerName,
                                                    CATISpecObject* feature, const char* found,
                                                    CATListValCATUnicodeString& names,
                                                    CATListValCATUnicodeString& values,
                                                    CATListValCATUnicodeString& types, unsigned char create) {
  CATICkeParameterSet* set = nullptr;
  HRESULT rc = getParameterSet(feature, set);
  bool setIsNew = false;
  if (set) {
    journal()->writeMsg("%s", found);
  } else if (create) {
    rc = createParameterSet(feature, set);
    // The pointer decides again: a success code without a set is turned into E_FAIL.
    if (!set) return op.fail(9003, "createParameterSet", FAILED(rc) ? rc : E_FAIL);
    setIsNew = true;
  } else {
    // No set and no leave to create one: nothing is written, and the code of the search is
    // returned. It is S_OK if the attribute existed without holding a set.
    return op.end(rc);
  }
  rc = writeIntoSet(ownerName, set, setIsNew, names, values, types, create);
  // Covers both origins, as the set found and the set created are each counted.
  set->Release();
  return rc;
}

// ---- Analyses and processes -----------------------------------------------------------------

HRESULT RQ3CAAToolsCADDOCProperties::writeTopLevelParameters(const char* operation, bool journalEach,
                                                             CATISpecObject* owner, CATBaseUnknown* searched,
                                                             CATICkeParmFactory* factory,
                                                             CATListValCATUnicodeString& names,
                                                             CATListValCATUnicodeString& values,
                                                             CATListValCATUnicodeString& types) {
  // Shared by analyses and processes. It finds or creates the container's parameter set, updates
  // the set's own parameters that are named in the call, then creates the names not met if the
  // environment allows it.
  dropNamesWithoutValue(names, values, types);
  // Takes the calling setter's name, so that failures in here are reported under the operation the
  // user started.
  const EMHOperation op(_CteCLASS_NAME, operation, EMHOperation::kUntraced);

  // The first member of the container that is a parameter set.
  CATIParmPublisher_var publisher;
  CATIContainer_var container = query<CATIContainer>(searched);
  CATListValCATBaseUnknown_var* members = nullptr;
  if (!!container) container->ListMembersHere(CATICkeParameterSet::ClassName(), members);
  if (members) {
    for (int i = 1; i <= members->Size() && !publisher; ++i) {
      CATBaseUnknown* member = (*members)[i];
      // IsA gives a character pointer, and the std::string makes this a comparison of texts
      // instead of addresses.
      if (member && std::string(member->IsA()) == text(_CtePARAMETER_SET))
        publisher = query<CATIParmPublisher>(member);
    }
    // The publisher found holds its own reference, so the list can go.
    delete members;
  }
  const unsigned char create = createMissing();
  // Null when no set was found; it is filled below if one is created, and is needed at the end for
  // the redraw.
  CATICkeParameterSet_var set = publisher;
  HRESULT rc = S_OK;
  if (!publisher && create) {
    CATICkeParameterSet* made = nullptr;
    rc = createParameterSet(owner, made);
    if (made) {
      // The owner is redrawn because it has gained a new set; the parameters added later are shown
      // by the redraw of the set.
      if (CATIRedrawEvent_var redraw = query<CATIRedrawEvent>(owner); !!redraw) redraw->Redraw();
      set = made;
      publisher = query<CATIParmPublisher>(made);
      // set and publisher have taken their own references before the creation's reference is given
      // back.
      made->Release();
    }
  }
  if (!publisher) {
    op.fail(9002, "pi_set");
    // With creation switched off rc is still S_OK at this point, so it becomes E_FAIL. A missing
    // set is thus a failure here, while for parts and products the search's code is returned.
    return FAILED(rc) ? rc : E_FAIL;
  }

  CATListValCATISpecObject_var children;
  publisher->GetDirectChildren("CATICkeParm", children);
  TYPVectorCATUnicodeString readOnlyNames;
  // The names that become read-only when created. Parameters that exist already are updated
  // without looking at this list.
  if (ENVManager* env = ENVManager::getInstance()) env->getReadOnlyPropertiesOnCreate(readOnlyNames);

  // Collects the names met in the set, so the creation below makes only those that are missing.
  CATListValCATUnicodeString present;
  for (int j = 1; j <= children.Size(); ++j) {
    CATICkeParm_var parameter = children[j];
    if (!parameter) {
      op.fail(9002, "pi_param");
      continue;
    }
    const CATUnicodeString fullName = parameter->Name();
    if (journalEach) journal()->writeMsg("\t %d = %s", j, text(fullName));
    // Left out of present as well: a name found only with a backslash in it does not keep the
    // plain name from being created.
    if (hasBackslash(fullName)) continue;
    if (journalEach) journal()->writeMsg("------ %d = %s", j, text(fullName));
    present.Append(fullName);
    // Locate gives the first position, so if a name comes twice in the call its first value is
    // written.
    const int k = names.Locate(fullName);
    if (k > 0) {
      if (journalEach) journal()->writeMsg("\t------------- To Update");
      rc = updateParameter(parameter, names[k], values[k], types[k]);
    }
  }
  if (create) {
    bool made = false;
    for (int i = 1; i <= names.Size(); ++i) {
      if (present.Locate(names[i])) continue;
      // A position above 0 means that the name is in the environment's list.
      const unsigned char readOnly = readOnlyNames.find(names[i]) > 0 ? 1 : 0;
      rc = createParameter(factory, publisher, names[i], values[i], types[i], readOnly, 0, 1);
      made = made || SUCCEEDED(rc);
    }
    // One redraw for all new parameters, and none if only existing ones were updated.
    if (made) redrawParametersNode(set);
  }
  // The code of the last update or creation, so a failure followed by a success is not seen in it.
  return rc;
}

// Collects what the shared writer needs: the analysis manager as owner of the set, and the
// specification container both to search in and to get the parameter factory from. Each missing
// piece ends the call before anything is written.
HRESULT RQ3CAAToolsCADDOCProperties::setAnalysisParameters(CATDocument* document,
                                                           CATListValCATUnicodeString names,
                                                           CATListValCATUnicodeString values,
                                                           CATListValCATUnicodeString types) {
  EMHOperation op(_CteCLASS_NAME, "setAnalysisParameters");
  if (!document) {
    journal()->writeMsg("setAnalysisParameters :: ip_catdocument is NULL.");
    return op.end(E_FAIL);
  }
  CATISamAccess_var access = query<CATISamAccess>(document);
  CATIContainer* container = nullptr;
  if (!!access) access->GetSpecContainer(IID_CATIContainer, reinterpret_cast<void**>(&container));
  if (!container) return op.fail(9002, "pi_spec_container", E_FAIL);
  CATIContainer_var specContainer(container);
  // The handle above has taken its own reference, so the one from GetSpecContainer is given back
  // at once.
  container->Release();
  CATISamAnalysisContainer_var analysis = query<CATISamAnalysisContainer>(specContainer);
  CATISamAnalysisManager* manager = nullptr;
  HRESULT rc = !!analysis ? analysis->GetAnalysisManager(manager) : E_NOINTERFACE;
  if (FAILED(rc) || !manager) return op.fail(9002, "sp_analysis_manager", E_FAIL);
  CATISpecObject_var owner = query<CATISpecObject>(manager);
  // Released before the test of owner, so that the failure return below it does not leave the
  // manager counted.
  manager->Release();
  if (!owner) return op.fail(9002, "pi_spec_object", E_FAIL);
  CATICkeParmFactory_var factory = query<CATICkeParmFactory>(specContainer);
  if (!factory) return op.fail(9002, "p_param_factory", E_FAIL);
  // The true flag has each parameter of the set journalled, which the process setter does not ask
  // for.
  rc = writeTopLevelParameters("setAnalysisParameters", true, owner, specContainer, factory, names, values,
                               types);
  return op.end(rc);
}

// Writes to the first process of the document: with three processes the second and third are not
// touched. The factory comes from the process container, while the set is looked for in the
// container of the process feature.
HRESULT RQ3CAAToolsCADDOCProperties::setProcessParameters(CATDocument* document,
                                                          CATListValCATUnicodeString names,
                                                          CATListValCATUnicodeString values,
                                                          CATListValCATUnicodeString types) {
  EMHOperation op(_CteCLASS_NAME, "setProcessParameters");
  if (!document) {
    op.fail(9001, "ip_catdocument");
    journal()->writeMsg("setProcessParameters :: ip_document est null.");
    return op.end(E_FAIL);
  }
  CATISPPProcessContainer* processes = rq3tools::processContainerOf(document, op);
  if (!processes) return op.end(E_FAIL);
  CATICkeParmFactory_var factory = query<CATICkeParmFactory>(processes);
  CATListValCATBaseUnknown_var* list = processes->GetProcessList();
  // Factory and list have both been fetched by now, so the container can be released before either
  // is tested.
  processes->Release();
  if (!factory) {
    // The list belongs to this method and must be deleted on this early return as well; deleting
    // null does no harm.
    delete list;
    op.fail(9002, "p_param_factory");
    return op.end(E_FAIL);
  }
  // Copied into a handle before the list is deleted, which keeps the process alive. A null or
  // empty list gives a null handle and ends in the failure below.
  CATBaseUnknown_var first = list && list->Size() > 0 ? (*list)[1] : CATBaseUnknown_var();
  delete list;
  if (!first) return op.fail(9002, "p_process_list", E_FAIL);
  CATISpecObject_var owner = query<CATISpecObject>(first);
  if (!owner) return op.fail(9002, "pi_spec_object", E_FAIL);
  CATIContainer* container = owner->GetFeatContainer();
  // The handle takes its own reference before the counted container is released; it stays null if
  // the process has no container.
  CATIContainer_var searched(container);
  if (container) container->Release();
  const HRESULT rc =
      writeTopLevelParameters("setProcessParameters", false, owner, searched, factory, names, values, types);
  return op.end(rc);
}
