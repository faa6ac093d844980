// The frame of one method of the scripting object, on top of the operation
// frame (EMHOperation): the context is "RQ3ECAACATScriptFactory::" and the
// method's name; a journalled method writes the begin record first and the
// end record last (end(rc), or -1 with kNoResult), the others only report
// under that context (kUntraced). On top of fail and end it holds the
// scripting object's input checks, each reported under the context and
// telling the method whether to go on, and the conversions of its automation
// types:
//
//   HRESULT RQ3ECAACATScriptFactory::getWorkMode(CATIAProduct* iProduct, short& oMode) {
//     RQ3CAACATScriptOperation op("getWorkMode");
//     oMode = 0;                                                     // outputs cleared first
//     if (!op.required(iProduct, "ip_product")) return E_FAIL;        // 10006
//     CATIProduct* product = op.query<CATIProduct>(iProduct, "QueryInterface(IID_CATIProduct)");
//     if (!product) return E_FAIL;                                   // 10005
//     ...
//   }
//
// Host user-interface thread only.
#pragma once

#include "CATAutomationTypes.h"
#include "CATBaseUnknown.h"
#include "CATListOfCATDocument.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "EMHOperation.h"

class CATDocument;
class CATIADocument;

class RQ3CAACATScriptOperation : public EMHOperation {
 public:
  // The codes of the scripting object (the installation's error catalogue).
  static const int kNoSaveWorker = 10001;          // the save worker cannot be created
  static const int kNoStateDetailsWorker = 10002;  // the state-details worker cannot be created
  static const int kStateDetailsFailed = 10003;    // the state-details worker failed
  static const int kNoSpreadsheetWorker = 10004;   // the spreadsheet worker cannot be created
  static const int kCallFailed = 10005;            // a call failed: the call's name
  static const int kNullInput = 10006;             // a required input null or empty: its name
  static const int kNoWorker = 10007;              // "Highlight", "StateDetails" or "CheckOut"
  static const int kNullObject = 10008;            // an object derived from the arguments: its name

  // Options as EMHOperation's; without kJournalled the frame is untraced.
  static const int kJournalled = 0x100;
  // The context is the bare method name, without the class's.
  static const int kBareContext = 0x200;
  explicit RQ3CAACATScriptOperation(const char* method, int options = 0);

  // ---- Input checks: false (after the report) when the method must stop
  // 10006 with the parameter's name for a null object or an empty text.
  bool required(const void* object, const char* parameter) const;
  bool requiredText(const CATBSTR& text, const char* parameter) const;
  // 10008 with the object's name when an object derived from the arguments is null.
  bool derived(const void* object, const char* name) const;
  // The object's interface I (counted), or null after the report 10005 with
  // the argument (the call's name, "QueryInterface" by default).
  template <class I>
  I* query(CATBaseUnknown* object, const char* argument = "QueryInterface") const {
    void* p = nullptr;
    if (!object || FAILED(object->QueryInterface(I::ClassId(), &p)) || !p) {
      fail(kCallFailed, argument);
      return nullptr;
    }
    return static_cast<I*>(p);
  }
  // A negative result of a service is reported 10005 with the call's name; the result.
  HRESULT checked(HRESULT rc, const char* call) const;
  // A report without argument (the error handler's form with a count of 0).
  void failWithoutArgument(int code) const;

  // ---- Conversions of the automation types
  static CATUnicodeString text(const CATBSTR& text);
  // The text as a new automation string; what out held before is freed.
  static void setText(CATBSTR& out, const CATUnicodeString& text);
  // A number used as an integer or a command identifier: toward zero.
  static int integer(double number);
  // Non-zero is true; out flags are 1 or 0.
  static bool flag(CAT_VARIANT_BOOL value) { return value != 0; }
  static CAT_VARIANT_BOOL flagOut(bool value) { return value ? 1 : 0; }
  // An array of strings as a list, in order (its count asked first); false
  // for an array that holds something else.
  static bool texts(const CATSafeArrayVariant& array, CATListValCATUnicodeString& list);
  // A new array of the list's texts, in list order; what out held before is destroyed.
  static void setTexts(CATSafeArrayVariant*& out, const CATListValCATUnicodeString& list);
  // A new array of the documents' automation objects, a null element for a
  // document that has none; what out held before is destroyed.
  static void setDocuments(CATSafeArrayVariant*& out, const CATListPtrCATDocument& documents);
  // The CATDocument of a document's automation object; null when there is none.
  static CATDocument* document(CATIADocument* document);
};
