// Drawing parameters: a drawing has no product and so no user properties; its
// PDM attributes are knowledge parameters of its parameter sets.
#include "CATCkeGlobalFunctions.h"
#include "CATDocument.h"
#include "CATICkeFunctionFactory.h"
#include "CATICkeParameterSet.h"
#include "CATICkeParm.h"
#include "CATICkeParmFactory.h"
#include "CATIContainer.h"
#include "CATIDftDocumentServices.h"
#include "CATIDrawing.h"
#include "CATIParmPublisher.h"
#include "CATISpecObject.h"
#include "CATListOfPointers.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILString.h"
#include "WinError.h"

using rq3tools::journal;
using rq3tools::query;

namespace {

// The pointer belongs to the string passed in and lasts no longer than it, so use it within the
// same statement, as the log calls here do.
const char* text(const CATUnicodeString& s) { return s.CastToCharPtr(); }

// The text after the last backslash (the whole name without one).
CATUnicodeString shortNameOf(const CATUnicodeString& fullName) {
  // For "Drawing\Set\Mass" (16 characters) the backward search gives 11, so the result is the 4
  // characters from position 12, "Mass". A name ending in a backslash gives an empty text, which
  // setDrawingParameters tests for.
  const int cut = fullName.SearchSubString("\\", -1, CATUnicodeString::CATSearchModeBackward);
  return cut < 0 ? fullName : fullName.SubString(cut + 1, fullName.GetLengthInChar() - cut - 1);
}

// The lists hold raw pointers that own one reference per entry, which removing an entry does not
// give back. Each reference is therefore released first, and emptying the list afterwards makes a
// second call harmless. The lists count from 1.
void releaseAll(CATListPtrCATBaseUnknown& list) {
  for (int i = 1; i <= list.Size(); ++i)
    if (list[i]) list[i]->Release();
  list.RemoveAll();
}

// The drawing of a drawing document (counted), or null with the error reported.
CATIDrawing* drawingOf(const EMHOperation& op, CATDocument* document, int servicesCode, int drawingCode,
                       HRESULT* failedQuery = nullptr) {
  CATIDftDocumentServices* services = nullptr;
  // A null document takes the same way out as a failed query, so callers that have not tested the
  // document still get null and a report under servicesCode.
  const HRESULT rc =
      document ? document->QueryInterface(IID_CATIDftDocumentServices, reinterpret_cast<void**>(&services))
               : E_FAIL;
  if (FAILED(rc) || !services) {
    op.fail(servicesCode, "pi_dft_doc_services");
    // A query that succeeds but yields no pointer becomes E_FAIL, so the caller never receives a
    // success code for this failure. failedQuery is written nowhere else: when the services exist
    // but give no drawing, it keeps the value the caller put in.
    if (failedQuery) *failedQuery = FAILED(rc) ? rc : E_FAIL;
    return nullptr;
  }
  CATIDrawing* drawing = nullptr;
  services->GetDrawing(IID_CATIDrawing, reinterpret_cast<void**>(&drawing));
  // Released before the drawing is tested, so that both outcomes give the services back.
  services->Release();
  if (!drawing) op.fail(drawingCode, "pi_drawing");
  return drawing;
}

// The parameters of the drawing's sets, and the set of each when sets is given.
HRESULT listDrawingParameters(CATIDrawing* drawing, CATListPtrCATBaseUnknown& parameters,
                              CATListPtrCATBaseUnknown* sets) {
  // No drawing counts as a drawing without parameters: success, with the lists left as they are.
  // The same holds further down for a missing container or member list.
  if (!drawing) return S_OK;
  CATISpecObject* spec = nullptr;
  const HRESULT rc = drawing->QueryInterface(IID_CATISpecObject, reinterpret_cast<void**>(&spec));
  if (FAILED(rc) || !spec) return FAILED(rc) ? rc : E_FAIL;
  CATIContainer* container = spec->GetFeatContainer();
  spec->Release();
  if (!container) return S_OK;
  // The list is allocated by the call below and belongs to this function, which deletes it at the
  // end. The list that Parameters() returns for each set is treated the same way.
  CATListValCATBaseUnknown_var* members = nullptr;
  container->ListMembersHere(CATICkeParameterSet::ClassName(), members);
  container->Release();
  if (!members) return S_OK;
  for (int i = 1; i <= members->Size(); ++i) {
    CATICkeParameterSet_var set = (*members)[i];
    CATListValCATBaseUnknown_var* inSet = !!set ? set->Parameters() : nullptr;
    if (!inSet) continue;
    for (int j = 1; j <= inSet->Size(); ++j) {
      // The query returns a counted pointer. It goes into the list without a further AddRef, so
      // its reference passes to the caller, who gives it back with releaseAll. Members that are
      // not parameters are skipped.
      CATICkeParm* parameter = nullptr;
      CATBaseUnknown* member = (*inSet)[j];
      if (!member || FAILED(member->QueryInterface(IID_CATICkeParm, reinterpret_cast<void**>(&parameter))) ||
          !parameter)
        continue;
      parameters.Append(parameter);
      // Both lists grow together, so sets[i] is the set that holds parameters[i]. A set A with two
      // parameters and a set B with one give the sets A, A, B. The AddRef matches the one release
      // per entry in releaseAll; without it a set would be released more often than it was
      // counted.
      if (sets) {
        set->AddRef();
        sets->Append(set.get());
      }
    }
    delete inSet;
  }
  delete members;
  return S_OK;
}

}  // namespace

// The list is emptied without releasing its entries, so pass one that owns no references. After
// the call the caller owns one reference per entry.
HRESULT RQ3CAAToolsCommon::getDrawingParameters(CATIDrawing* drawing, CATListPtrCATBaseUnknown& parameters) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDrawingParameters");
  parameters.RemoveAll();
  return op.end(listDrawingParameters(drawing, parameters, nullptr));
}

HRESULT RQ3CAAToolsCommon::getDrawingParametersAndParameterSets(CATIDrawing* drawing,
                                                                CATListPtrCATBaseUnknown& parameters,
                                                                CATListPtrCATBaseUnknown& sets) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDrawingParametersAndParameterSets");
  parameters.RemoveAll();
  sets.RemoveAll();
  return op.end(listDrawingParameters(drawing, parameters, &sets));
}

// Updates the parameters whose short name is in names and, where the configuration allows it,
// creates those not found. The three lists are read in parallel: names[i], values[i] and types[i]
// describe one parameter. From here on every way out has to release the drawing and, once listed,
// the parameters.
HRESULT RQ3CAAToolsCommon::setDrawingParameters(CATDocument* document, CATListValCATUnicodeString names,
                                                CATListValCATUnicodeString values,
                                                CATListValCATUnicodeString types) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "setDrawingParameters");
  if (!document) return op.fail(9001, "ipi_catdocument", E_FAIL);
  CATIDrawing* drawing = drawingOf(op, document, 9002, 9002);
  if (!drawing) return op.end(E_FAIL);
  CATIParmPublisher_var publisher = query<CATIParmPublisher>(drawing);
  if (!publisher) {
    drawing->Release();
    op.fail(9002, "pi_catiparmpublisher");
    return op.end(E_FAIL);
  }
  CATListPtrCATBaseUnknown parameters;
  if (FAILED(getDrawingParameters(drawing, parameters))) op.fail(9003, "getDrawingParameters");
  CATIContainer_var container = publisher->GetContainer();
  CATICkeParmFactory_var factory = query<CATICkeParmFactory>(container);
  // Both are tested together because the factory is queried from the container; the report then
  // tells which of the two was missing.
  if (!container || !factory) {
    releaseAll(parameters);
    drawing->Release();
    op.fail(9002, !container ? "sp_container" : "pi_ckeparmfactory");
    return op.end(E_FAIL);
  }
  ENVManager* env = ENVManager::getInstance();
  // Without an environment nothing is created, and the call merely updates parameters that exist.
  const unsigned char create = env ? env->createPropsForMapping() : 0;
  TYPVectorCATUnicodeString readOnlyNames;
  if (env) env->getReadOnlyPropertiesOnCreate(readOnlyNames);
  PROCManager* process = PROCManager::getInstance();
  const bool ignoreOem = process && process->ignoreOEMProperties();

  HRESULT rc = S_OK;
  // The set is asked for when the first parameter has to be created and is then reused, so a call
  // that just updates does not touch it. The flag is separate from the handle so that a null
  // answer is not asked for again.
  CATIParmPublisher_var currentSet;
  bool currentSetFetched = false;
  // Lists of unequal length stop at the shortest: reading past one would end the process.
  for (int i = 1; i <= names.Size() && i <= values.Size() && i <= types.Size(); ++i) {
    bool found = false;
    for (int j = 1; j <= parameters.Size() && !found; ++j) {
      CATICkeParm* parameter = dynamic_cast<CATICkeParm*>(parameters[j]);
      if (!parameter) continue;
      // Name() gives the path through the sets, while the caller passes bare names, so the last
      // part is what gets compared.
      const CATUnicodeString shortName = shortNameOf(parameter->Name());
      if (shortName.IsNull()) {
        op.fail(9003, "SearchSubString");
        continue;
      }
      if (shortName == names[i]) {
        rc = RQ3CAAToolsCADDOCProperties::updateParameter(parameter, names[i], values[i], types[i]);
        found = true;
      }
    }
    // The OEM exclusion applies to creation alone: a parameter that already exists has been
    // updated above, whatever its prefix.
    if (found || !create || (ignoreOem && UTILString::startsWith(names[i], _CteOEM, false))) continue;
    if (!currentSetFetched) {
      currentSetFetched = true;
      currentSet = CATCkeGlobalFunctions::GetFunctionFactory()->GetCurrentSet(
          CATICkeFunctionFactory::Parameter, publisher, TRUE);
    }
    // The list is searched by position, where 0 or less means the name is not listed. The
    // read-only flag is passed at creation; an update does not receive it.
    const unsigned char readOnly = readOnlyNames.find(names[i]) > 0 ? 1 : 0;
    rc = RQ3CAAToolsCADDOCProperties::createParameter(factory, currentSet, names[i], values[i], types[i],
                                                      readOnly, 1, 0);
  }
  releaseAll(parameters);
  drawing->Release();
  return op.end(rc);
}

HRESULT RQ3CAAToolsCommon::removeDrawingParameter(CATDocument* document, CATUnicodeString name) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "removeDrawingParameter");
  CATIDrawing* drawing = drawingOf(op, document, 9001, 9002);
  // A document without a drawing has nothing to remove, so the call succeeds although drawingOf
  // has reported the reason.
  if (!drawing) return op.end(S_OK);
  CATListPtrCATBaseUnknown parameters, sets;
  // The set of each parameter is needed as well, because the removal goes through the publisher of
  // the set that holds it.
  getDrawingParametersAndParameterSets(drawing, parameters, sets);
  bool removed = false;
  // The loop ends at the first parameter whose short name equals name; later ones with the same
  // name stay.
  for (int i = 1; i <= parameters.Size() && !removed; ++i) {
    CATUnicodeString shortName;
    if (FAILED(getNameProperty(CATICkeParm_var(dynamic_cast<CATICkeParm*>(parameters[i])), shortName)))
      continue;
    if (shortName != name) continue;
    CATIParmPublisher_var publisher = query<CATIParmPublisher>(sets[i]);
    if (!!publisher) publisher->RemoveChild(CATISpecObject_var(CATBaseUnknown_var(parameters[i])));
    journal()->writeMsg("parameter removed [%s]", text(name));
    removed = true;
  }
  // A name that is not found is no failure: it is logged in debug mode and the result stays S_OK.
  if (!removed && RQ3CAADebugOptions::getDebugModeValue())
    journal()->writeMsg("parameter to remove not found [%s]", text(name));
  // The references are held until the removal is done, so the pointers in both lists stay valid
  // throughout the loop.
  releaseAll(parameters);
  releaseAll(sets);
  drawing->Release();
  return op.end(S_OK);
}

HRESULT RQ3CAAToolsCommon::changeDrawingParameterAccess(CATDocument* document, CATUnicodeString name,
                                                        int mode) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "changeDrawingParameterAccess");
  journal()->writeMsg("try to set access mode to %d for propertie = %s", mode, text(name));
  if (!document) return op.fail(9001, "ip_catdocument", S_OK);
  // Stays S_OK unless the query for the drawing services fails, when drawingOf writes the code of
  // that query. A document that has the services but no drawing thus ends with S_OK.
  HRESULT notADrawing = S_OK;
  CATIDrawing* drawing = drawingOf(op, document, 9001, 9001, &notADrawing);
  if (!drawing) return op.end(notADrawing);
  CATListPtrCATBaseUnknown parameters;
  const HRESULT rc = getDrawingParameters(drawing, parameters);
  bool changed = false;
  for (int i = 1; i <= parameters.Size() && !changed; ++i) {
    auto* parameter = dynamic_cast<CATICkeParm*>(parameters[i]);
    if (!parameter) continue;
    const CATUnicodeString fullName = parameter->Name();
    // The name is looked for anywhere in the full name, so a partial path such as "Set\Mass" can
    // be passed as well as "Mass". The first parameter that contains it is changed and ends the
    // loop.
    if (fullName.SearchSubString(name) < 0) {
      journal()->writeMsg(" parameter not found yet");
      continue;
    }
    switch (mode) {
      case 0:
        parameter->SetUserAccess(CATICkeParm::ReadOnly);
        journal()->writeMsg("change user access mode to ReadOnly for parameter %s", text(fullName));
        changed = true;
        break;
      case 1:
        parameter->SetUserAccess(CATICkeParm::ReadWrite);
        journal()->writeMsg("change user access mode to ReadWrite for parameter %s", text(fullName));
        changed = true;
        break;
      case 2:
        parameter->SetUserAccess(CATICkeParm::User);
        journal()->writeMsg("change user access mode to User for parameter %s", text(fullName));
        changed = true;
        break;
      default:
        // An unknown mode leaves changed false, so the loop goes on and reports again for each
        // further parameter that matches.
        op.fail(9004, "user_access_mode");
        break;
    }
  }
  releaseAll(parameters);
  drawing->Release();
  return op.end(rc);
}
