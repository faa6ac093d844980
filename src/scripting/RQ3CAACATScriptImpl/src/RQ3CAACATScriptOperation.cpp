/*
 * Opens the reporting context of one scripting method and converts between the automation types
 * and the types the rest of the code works with. The input checks answer whether the method may go
 * on, and report through the base frame's fail before they answer false. The conversions are
 * static and keep no state. Those that fill an automation output free what it held first, so the
 * caller must pass either null or a value it owns.
 */
#include "RQ3CAACATScriptOperation.h"

#include <cmath>
#include <limits>
#include <vector>

#include "CATDocument.h"
#include "CATIADocument.h"
#include "CATScriptUtilities.h"
#include "EMHManager.h"
#include "JNLManager.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3ECAACATScriptFactory.h"

namespace {

// The prefix of a bare context: the frame reads it for as long as it lives.
const CATUnicodeString kNoPrefix;

}  // namespace

// The two option bits of this class are taken out before the base sees them. Without kJournalled,
// kUntraced is added: options 0 reach the base as kUntraced alone, and kJournalled alone reaches
// it as 0.
RQ3CAACATScriptOperation::RQ3CAACATScriptOperation(const char* method, int options)
    : EMHOperation((options & kBareContext) ? kNoPrefix : RQ3ECAACATScriptFactory::_CteCLASS_NAME, method,
                   (options & kJournalled) ? (options & ~(kJournalled | kBareContext))
                                           : ((options & ~kBareContext) | kUntraced)) {}

bool RQ3CAACATScriptOperation::required(const void* object, const char* parameter) const {
  if (object) return true;
  fail(kNullInput, parameter);
  return false;
}

bool RQ3CAACATScriptOperation::requiredText(const CATBSTR& value, const char* parameter) const {
  if (!text(value).IsNull()) return true;
  fail(kNullInput, parameter);
  return false;
}

bool RQ3CAACATScriptOperation::derived(const void* object, const char* name) const {
  if (object) return true;
  fail(kNullObject, name);
  return false;
}

HRESULT RQ3CAACATScriptOperation::checked(HRESULT rc, const char* call) const {
  if (FAILED(rc)) fail(kCallFailed, call);
  return rc;
}

void RQ3CAACATScriptOperation::failWithoutArgument(int code) const {
  EMHManager::getInstance()->writeMsg(context(), code, 0);
}

CATUnicodeString RQ3CAACATScriptOperation::text(const CATBSTR& value) {
  CATUnicodeString out;
  out.BuildFromBSTR(value);
  return out;
}

void RQ3CAACATScriptOperation::setText(CATBSTR& out, const CATUnicodeString& value) {
  // Freeing a null string is allowed, so a first use needs no test.
  SysFreeString(out);
  out = nullptr;
  value.ConvertToBSTR(&out);
}

int RQ3CAACATScriptOperation::integer(double number) {
  // Toward zero, inside the type: a number out of range must not be undefined behaviour.
  const double t = std::trunc(number);
  // Written as a negated comparison so that NaN, for which each comparison is false, also ends
  // here and not in the cast. So -2.7 gives -2, and 1e300 gives the largest int.
  if (!(t >= std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (t > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(t);
}

bool RQ3CAACATScriptOperation::texts(const CATSafeArrayVariant& array, CATListValCATUnicodeString& list) {
  list.RemoveAll();
  CATLONG count = 0;
  // The null buffer asks only for the count, which then sizes the vector for the second call.
  if (FAILED(CATScriptUtilities::ConvertSafeArrayVariant(&array, static_cast<CATUnicodeString*>(nullptr),
                                                         count)))
    return false;
  std::vector<CATUnicodeString> values(static_cast<size_t>(count));
  if (count > 0 && FAILED(CATScriptUtilities::ConvertSafeArrayVariant(&array, values.data(), count)))
    return false;
  for (const CATUnicodeString& v : values) list.Append(v);
  return true;
}

void RQ3CAACATScriptOperation::setTexts(CATSafeArrayVariant*& out, const CATListValCATUnicodeString& list) {
  if (out) SafeArrayDestroy(out);
  std::vector<CATUnicodeString> values;
  for (int i = 1; i <= list.Size(); ++i) values.push_back(list[i]);
  out = CATScriptUtilities::BuildSafeArrayVariant(values.data(), static_cast<CATLONG>(values.size()));
}

void RQ3CAACATScriptOperation::setDocuments(CATSafeArrayVariant*& out,
                                            const CATListPtrCATDocument& documents) {
  if (out) SafeArrayDestroy(out);
  std::vector<CATIADocument*> objects;
  for (int i = 1; i <= documents.Size(); ++i) {
    void* p = nullptr;
    CATDocument* d = documents[i];
    // A null entry keeps its place, so that each array element still belongs to the document at
    // the same place in the list.
    objects.push_back(
        d && SUCCEEDED(d->QueryInterface(IID_CATIADocument, &p)) ? static_cast<CATIADocument*>(p) : nullptr);
  }
  std::vector<CATBaseDispatch*> dispatches(objects.begin(), objects.end());
  out = CATScriptUtilities::BuildSafeArrayVariant(dispatches.data(), static_cast<CATLONG>(dispatches.size()));
  // The array's elements hold references of their own.
  for (CATIADocument* o : objects)
    if (o) o->Release();
}

CATDocument* RQ3CAACATScriptOperation::document(CATIADocument* value) {
  if (!value) return nullptr;
  RQ3CAAToolsCommon tools;
  return tools.getCATDocument(value);
}
