// PDM attributes read back from analyses, drawings, processes and the
// electrical attributes of parts, as name and value pairs for the PDM side.
#include "CATDocument.h"
#include "CATICkeParm.h"
#include "CATIDftDocumentServices.h"
#include "CATIDrawing.h"
#include "CATIParmPublisher.h"
#include "CATIProduct.h"
#include "CATISPPProcessContainer.h"
#include "CATISamAccess.h"
#include "CATISamAnalysisContainer.h"
#include "CATISamAnalysisManager.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "CATInit.h"
#include "CATListOfPointers.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsLibraryLoader.h"
#include "RQ3CAAToolsOperation.h"
#include "RQ3CAAToolsProcessContainer.h"
#include "WinError.h"

using rq3tools::journal;
using rq3tools::query;

namespace {

// Whether a name entry (positions 1, 3, 5 ...) of the name and value list equals the name.
bool listed(const CATListValCATUnicodeString& list, const CATUnicodeString& name) {
  // Steps by two so that only names are compared; a value that happens to equal the name does not
  // count as a match.
  for (int i = 1; i <= list.Size(); i += 2)
    if (list[i] == name) return true;
  return false;
}

// Appends the pair unless the name is there; the identity attributes also go
// under the names the PDM side knows them by.
void readParameter(CATListValCATUnicodeString& list, const CATUnicodeString& name,
                   const CATUnicodeString& value) {
  // Left the attribute's own name, right the name it is repeated under. With an empty list,
  // _CteITEM_ID with value A100 gives four entries: _CteITEM_ID, A100, _CteDEFINITION, A100. If
  // _CteDEFINITION is listed already, its present value stays and only the first pair is added.
  static const CATUnicodeString* const kMapped[][2] = {{&_CteITEM_ID, &_CteDEFINITION},
                                                       {&_CteITEM_REV_ID, &_CteREVISION},
                                                       {&_CteITEM_REV_NAME, &_CteQOF_ITEM_REV_NAME}};
  // The first value read for a name wins; later parameters of the same name are dropped along with
  // their mapped name.
  if (listed(list, name)) return;
  list.Append(name);
  list.Append(value);
  for (const auto& mapped : kMapped)
    if (name == *mapped[0] && !listed(list, *mapped[1])) {
      list.Append(*mapped[1]);
      list.Append(value);
    }
}

// Gives each of the five names an empty value if it is missing, so a reader of the list finds them
// all. A name filled in here counts as listed, and readParameter will not give it a value
// afterwards.
void appendGuaranteedNames(CATListValCATUnicodeString& list) {
  for (const CATUnicodeString* name : {&_CteDEFINITION, &_CteREVISION, &_CteQOF_ITEM_REV_NAME,
                                       &_CteQOF_DATASET_UID, &_CteQOF_DATASET_LAST_VERSION})
    if (!listed(list, *name)) {
      list.Append(*name);
      list.Append(CATUnicodeString());
    }
}

}  // namespace

// Takes the shown text as default and replaces it with the joined values when the parameter
// carries a list of values. The parameter must not be null, as it is used at once.
CATUnicodeString RQ3CAAToolsCADDOCProperties::pdmValue(CATICkeParm* parameter, const CATUnicodeString& name) {
  const CATUnicodeString shown = parameter->Show();
  CATISpecAttrAccess_var access = query<CATISpecAttrAccess>(parameter);
  CATICkeType_var type = parameter->Type();
  // Without attribute access there is no key, and the shown text is returned.
  CATISpecAttrKey* key = !!access ? access->GetAttrKey(_CteLIST_OF_VALUES.CastToCharPtr()) : nullptr;
  CATUnicodeString joined;
  if (key && !!type && FAILED(getParamMultipleValues(access, key, name, type, shown, joined)))
    journal()->writeMsg("Multiple value but empty list\n");
  // GetAttrKey hands out a counted key, so it is released once the values have been read.
  if (key) key->Release();
  // An empty list leaves the parameter's own value.
  return joined.IsNull() ? shown : joined;
}

namespace {

// The publisher's parameters of its own (no "\" in the full name), in order.
template <class Value>
void readPublished(const EMHOperation& op, CATIParmPublisher* publisher, CATListValCATUnicodeString& list,
                   Value value) {
  // GetAllChildren also brings in parameters below nested sets; the backslash test further down
  // takes these out again.
  CATListValCATISpecObject_var children;
  publisher->GetAllChildren("CATICkeParm", children);
  for (int i = 1; i <= children.Size(); ++i) {
    CATISpecObject_var feature = children[i];
    if (!feature) continue;
    CATICkeParm_var parameter = feature;
    // A child that does not answer as a parameter is reported and passed over, without changing
    // the result of the retrieval.
    if (!parameter) {
      op.fail(9002, "pi_param");
      continue;
    }
    const CATUnicodeString fullName = parameter->Name();
    // A name such as Set\Length belongs to something below the publisher and is skipped, while
    // plain Length is read.
    if (fullName.SearchSubString("\\") >= 0) continue;
    readParameter(list, fullName, value(parameter, fullName));
  }
}

}  // namespace

// Goes from the document to the specification container, on to the analysis manager, and reads the
// parameters the manager publishes. Pairs are added to what the list already holds.
HRESULT RQ3CAAToolsCADDOCProperties::retrieveAnalysisAttributes(CATDocument* document,
                                                                CATListValCATUnicodeString& list) {
  EMHOperation op(_CteCLASS_NAME, "retrieveAnalysisAttributes");
  CATISamAccess_var access = query<CATISamAccess>(document);
  CATISamAnalysisContainer* container = nullptr;
  HRESULT rc =
      !!access ? access->GetSpecContainer(IID_CATISamAnalysisContainer, reinterpret_cast<void**>(&container))
               : E_NOINTERFACE;
  // The pointer decides, not the code: a success without a container still has to come back as a
  // failure, hence E_FAIL.
  if (!container) return op.fail(9002, "pi_spec_container", FAILED(rc) ? rc : E_FAIL);
  CATISamAnalysisManager* manager = nullptr;
  rc = container->GetAnalysisManager(manager);
  container->Release();
  if (FAILED(rc) || !manager) return op.fail(9002, "sp_analysis_manager", FAILED(rc) ? rc : E_FAIL);
  CATIParmPublisher_var publisher = query<CATIParmPublisher>(manager);
  // The publisher handle holds its own reference, so the manager can be released before the
  // parameters are read.
  manager->Release();
  // A manager without publisher still gets the guaranteed names, together with the error code.
  if (!publisher) {
    op.fail(9002, "pi_set");
    rc = E_NOINTERFACE;
  } else {
    readPublished(op, publisher, list,
                  [](CATICkeParm* p, const CATUnicodeString& name) { return pdmValue(p, name); });
  }
  appendGuaranteedNames(list);
  return op.end(rc);
}

// Reads every process of the document into one list. As readParameter keeps the first value of a
// name, an earlier process takes precedence over a later one.
HRESULT RQ3CAAToolsCADDOCProperties::retrieveProcessAttributes(CATDocument* document,
                                                               CATListValCATUnicodeString& list) {
  EMHOperation op(_CteCLASS_NAME, "retrieveProcessAttributes");
  bool noContainer = false;
  CATListValCATBaseUnknown_var* processes = rq3tools::processListOf(document, op, noContainer);
  // noContainer tells a document without process container from other failures, and the caller
  // gets a different code for each.
  if (!processes) return op.end(noContainer ? E_NOINTERFACE : E_FAIL);
  HRESULT rc = S_OK;
  for (int i = 1; i <= processes->Size(); ++i) {
    // Assigning to the handle asks the process for the publisher interface and gives null if it
    // has none.
    CATIParmPublisher_var publisher = (*processes)[i];
    if (!publisher) {
      op.fail(9002, "pi_set");
      rc = E_NOINTERFACE;
      continue;
    }
    // The result is that of the last process: one with a publisher clears the error left by an
    // earlier one without.
    rc = S_OK;
    readPublished(op, publisher, list,
                  [](CATICkeParm* p, const CATUnicodeString& name) { return pdmValue(p, name); });
    appendGuaranteedNames(list);
  }
  // The list was allocated for this method, which has to delete it; its handles drop their
  // references with it.
  delete processes;
  return op.end(rc);
}

HRESULT RQ3CAAToolsCADDOCProperties::retrieveDrawingAttributes(CATDocument* document,
                                                               CATListValCATUnicodeString& list) {
  EMHOperation op(_CteCLASS_NAME, "retrieveDrawingAttributes");
  CATIDftDocumentServices_var services = query<CATIDftDocumentServices>(document);
  if (!services) return op.fail(9002, "pi_dft_doc_services", E_FAIL);
  CATIDrawing* drawing = nullptr;
  services->GetDrawing(IID_CATIDrawing, reinterpret_cast<void**>(&drawing));
  if (!drawing) return op.fail(9002, "pi_drawing", E_FAIL);
  RQ3CAAToolsCommon tools;
  CATListPtrCATBaseUnknown parameters;
  // The list holds counted pointers, which is why the release loop further down runs after a
  // failure too.
  HRESULT rc = tools.getDrawingParameters(drawing, parameters);
  drawing->Release();
  if (FAILED(rc)) {
    op.fail(9003, "getDrawingParameters");
  } else {
    for (int i = 1; i <= parameters.Size(); ++i) {
      // The cast takes no reference of its own, so parameter must not be released here; the loop
      // at the end does it for the list entry.
      auto* parameter = parameters[i] ? dynamic_cast<CATICkeParm*>(parameters[i]) : nullptr;
      if (!parameter) {
        op.fail(9002, "pi_param");
        continue;
      }
      const CATUnicodeString fullName = parameter->Name();
      // Drawings keep nested parameters and use the part after the last backslash. For Set\Title
      // the cut is at 3 and the length is 9, so five characters from position 4 give Title.
      const int cut = fullName.SearchSubString("\\", -1, CATUnicodeString::CATSearchModeBackward);
      const CATUnicodeString name =
          cut < 0 ? fullName : fullName.SubString(cut + 1, fullName.GetLengthInChar() - cut - 1);
      // Happens when the full name is empty or ends with a backslash, as nothing follows the cut;
      // such a parameter is left out.
      if (name.IsNull()) {
        op.fail(9003, "SearchSubString");
        continue;
      }
      readParameter(list, name, pdmValue(parameter, name));
    }
  }
  for (int i = 1; i <= parameters.Size(); ++i)
    if (parameters[i]) parameters[i]->Release();
  appendGuaranteedNames(list);
  return op.end(rc);
}

HRESULT RQ3CAAToolsCADDOCProperties::getElectricalParameters(CATDocument* document,
                                                             CATListValCATUnicodeString& list) {
  EMHOperation op(_CteCLASS_NAME, "getElectricalParameters");
  // Unlike the other readers this one starts from an empty list, so entries the caller had are
  // lost even when the document is refused.
  list.RemoveAll();
  if (!document || _CteCATPART != document->IsA()) return op.end(E_INVALIDARG);
  RQ3CAAToolsCommon tools;
  CATIProduct* root = nullptr;
  if (FAILED(tools.getActiveCATIProduct(document, root)) || !root) return op.end(E_FAIL);
  HRESULT rc = S_OK;
  // The reader comes from a library obtained at run time. Without it the call still succeeds and
  // the list stays empty.
  if (RQ3CAAElectricalParametersFuncPtr read = RQ3CAAToolsLibraryLoader::getElectricalParametersFuncPtr())
    rc = read(root, &list);
  root->Release();
  return op.end(rc);
}
