// Product search queries in the host's search language: built from file names,
// part numbers and design-table names, and run by the host's search engine
// into a selection set.
#include "CATCreateInstance.h"
#include "CATIIniSearchContext.h"
#include "CATIIniSearchCriterion.h"
#include "CATIIniSearchEngine.h"
#include "CATIIniSearchServices.h"
#include "CATSO.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "UTILFile.h"

using rq3tools::journal;

namespace {

// Turns lists of names into one query text and runs such a text. Both createQuery forms write
// criteria between a pair of parentheses, put kJoint between them, and pass each name through
// CorrectString of the search services first. executeQuery has the text decoded into a criterion,
// gives it to the engine together with a context, searches and takes the result. The host
// components are made anew for each call through created; what stays between calls is the fixed
// text of the criteria.
const CATUnicodeString kJoint(" +");
const CATUnicodeString kDesignTableCriterion("CATKnowledgeSearch.DesignTableType.Name=");

const CATUnicodeString& fileCriterion() {
  // Built at the first call and then kept, so the path separator is not asked for while static
  // objects are being initialised. The star and the separator stand for whatever directory
  // precedes the file name.
  static const CATUnicodeString text = CATUnicodeString("CATProductSearch") + "." + "Product" + "." +
                                       "DefaultRepSource" + "=" + "*" + UTILFile::getPathSeparator();
  return text;
}

const CATUnicodeString& partNumberCriterion() {
  static const CATUnicodeString text =
      CATUnicodeString("CATProductSearch") + "." + "Product" + "." + "PartNumber" + "=";
  return text;
}

// The file kinds that have no part number of their own to search for.
bool withoutPartNumber(const CATUnicodeString& file) {
  return UTILFile::isACATDrawing(file) || UTILFile::isACatalog(file) || UTILFile::isACATProcess(file) ||
         UTILFile::isACATAnalysis(file);
}

template <class I>
CATVarHandle<I> created(const char* component) {
  // CATCreateInstance hands over a counted pointer and the handle adds its own reference, so the
  // Release below leaves the handle as the owner. Failure gives a null handle, which the callers
  // must test.
  I* made = nullptr;
  if (FAILED(CATCreateInstance(component, I::ClassId(), reinterpret_cast<void**>(&made))) || !made)
    return CATVarHandle<I>();
  CATVarHandle<I> handle(made);
  made->Release();
  return handle;
}

}  // namespace

// Entry k of both lists describes one document, hence the size test. For a.CATPart and P1, if
// CorrectString changes neither, the text is a DefaultRepSource criterion ending in a.CATPart, the
// joint, and PartNumber=P1. Use query only after success: a failing CorrectString leaves it half
// written.
HRESULT RQ3CAAToolsCommon::createQuery(const CATListValCATUnicodeString* fileNames,
                                       const CATListValCATUnicodeString* partNumbers,
                                       CATUnicodeString& query) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "createQuery");
  query = CATUnicodeString();
  if (!fileNames || !partNumbers || fileNames->Size() != partNumbers->Size())
    return op.fail(9001, "ip_list_partnumber or ip_list_filename", E_FAIL);
  CATIIniSearchServices_var services = created<CATIIniSearchServices>("CATIniSearchServicesComponent");
  if (!services) {
    op.fail(9003, "CATCreateInstance");
    op.fail(9002, "p_ini_search_services");
    return op.end(E_FAIL);
  }
  query = "(";
  for (int k = 1; k <= fileNames->Size(); ++k) {
    if (k > 1) query += kJoint;
    const CATUnicodeString& file = (*fileNames)[k];
    const CATUnicodeString& partNumber = (*partNumbers)[k];
    const bool fileOnly = withoutPartNumber(file);
    CATUnicodeString corrected;
    if (!file.IsNull()) {
      if (FAILED(services->CorrectString(file, corrected))) return op.fail(9003, "CorrectString", E_FAIL);
      query += fileCriterion() + corrected;
      if (!fileOnly) query += kJoint;
    }
    // The part number is used when the file name is empty or is of a kind that has one. The empty
    // name is tested first, so the answer of withoutPartNumber for an empty text does not matter.
    if ((file.IsNull() || !fileOnly) && !partNumber.IsNull()) {
      if (FAILED(services->CorrectString(partNumber, corrected)))
        return op.fail(9003, "CorrectString", E_FAIL);
      query += partNumberCriterion() + corrected;
    }
  }
  query += ")";
  return op.end(S_OK);
}

// Same pairing of files and part numbers, with design tables added after them. Here an entry
// without a file name is skipped whole, so its part number is not searched for, unlike in the
// shorter form.
HRESULT RQ3CAAToolsCommon::createQuery(const CATListValCATUnicodeString* fileNames,
                                       const CATListValCATUnicodeString* partNumbers,
                                       const CATListValCATUnicodeString* designTableNames,
                                       CATUnicodeString& query) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "createQuery");
  const char* context = op.context().CastToCharPtr();
  query = CATUnicodeString();
  if (!fileNames || !partNumbers || !designTableNames || fileNames->Size() != partNumbers->Size()) {
    journal()->writeMsg("Error in %s:  ip_list_partnumber or ip_list_filename is null.", context);
    return op.end(E_FAIL);
  }
  CATIIniSearchServices_var services = created<CATIIniSearchServices>("CATIniSearchServicesComponent");
  if (!services) {
    journal()->writeMsg(
        "Error in %s:  Function call to DecodeStringToCriterion returned fail or Variable "
        "p_ini_search_services is NULL.",
        context);
    return op.end(E_FAIL);
  }
  query = "(";
  // Covers both loops: skipped leading entries cause no joint before the first criterion, and the
  // first design table gets one if a file was written before it.
  bool written = false;
  for (int k = 1; k <= fileNames->Size(); ++k) {
    const CATUnicodeString& file = (*fileNames)[k];
    // A design-table file gets no criterion here; it is searched for by the second loop if its
    // name is in designTableNames.
    if (file.IsNull() || isACatdesigntable(file, CATUnicodeString())) continue;
    if (written) query += kJoint;
    CATUnicodeString corrected;
    if (FAILED(services->CorrectString(file, corrected))) {
      journal()->writeMsg("Error in %s:  file name is empty.", context);
      return op.end(E_FAIL);
    }
    query += fileCriterion() + corrected;
    written = true;
    if (withoutPartNumber(file)) continue;
    query += kJoint;
    const CATUnicodeString& partNumber = (*partNumbers)[k];
    if (partNumber.IsNull()) continue;
    if (FAILED(services->CorrectString(partNumber, corrected))) {
      journal()->writeMsg("Error in %s:  partnumber is empty.", context);
      return op.end(E_FAIL);
    }
    query += partNumberCriterion() + corrected;
  }
  for (int k = 1; k <= designTableNames->Size(); ++k) {
    const CATUnicodeString& name = (*designTableNames)[k];
    if (name.IsNull()) continue;
    if (written) query += kJoint;
    CATUnicodeString corrected;
    if (FAILED(services->CorrectString(name, corrected))) {
      journal()->writeMsg("Error in %s:  design table name is empty.", context);
      return op.end(E_FAIL);
    }
    query += kDesignTableCriterion + corrected;
    written = true;
  }
  query += ")";
  return op.end(S_OK);
}

// On failure result is null, so a caller can rely on either S_OK with a set or a failure code
// without one.
HRESULT RQ3CAAToolsCommon::executeQuery(const CATUnicodeString& query, CATSO*& result) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "executeQuery");
  result = nullptr;
  if (query.IsNull()) return op.fail(9001, "i_query", E_FAIL);
  journal()->writeMsg("The i_query is %s", query.CastToCharPtr());
  CATIIniSearchEngine_var engine = created<CATIIniSearchEngine>("CATIniSearchEngineComponent");
  CATIIniSearchContext_var context = created<CATIIniSearchContext>("CATIniSearchContextComponent");
  CATIIniSearchServices_var services = created<CATIIniSearchServices>("CATIniSearchServicesComponent");
  if (!engine || !context || !services) return op.end(E_FAIL);

  CATIIniSearchCriterion* decoded = nullptr;
  if (FAILED(services->DecodeStringToCriterion(query, decoded, 0)) || !decoded) {
    // The corrected text goes to the journal to help explain the failure; it is not tried as a
    // second query.
    CATUnicodeString corrected;
    services->CorrectString(query, corrected);
    journal()->writeMsg("criterion_correct : %s", corrected.CastToCharPtr());
    return op.end(E_FAIL);
  }
  // The handle takes its own reference, so the one received from the decoding is given back right
  // away.
  CATIIniSearchCriterion_var criterion(decoded);
  decoded->Release();
  CATUnicodeString transformed;
  criterion->GetTransFormatQuery(transformed);
  journal()->writeMsg("GetTransFormatQuery : %s", transformed.CastToCharPtr());

  // Each step runs only if the one before succeeded, and the first failing code is returned. The
  // criterion and the context have to be set before Search, and the result is asked for after it.
  HRESULT rc = context->SetContext(nullptr, nullptr);
  if (SUCCEEDED(rc)) rc = engine->SetCriterion(criterion);
  if (SUCCEEDED(rc)) rc = engine->SetContext(context);
  if (SUCCEEDED(rc)) rc = engine->Search();
  if (FAILED(rc)) return op.end(rc);
  rc = engine->GetResult(result);
  // A success code without a set counts as a failure and becomes E_FAIL.
  if (FAILED(rc) || !result) {
    result = nullptr;
    return op.end(FAILED(rc) ? rc : E_FAIL);
  }
  return op.end(S_OK);
}
