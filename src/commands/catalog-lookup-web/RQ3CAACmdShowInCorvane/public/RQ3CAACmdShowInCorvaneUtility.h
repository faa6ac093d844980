// The resolver of what the user points at to PDM items, for the three PDM
// lookup commands (show in the PDM client, display properties, impact
// analysis): the active document checked, then its own side file or each
// selected product's identity read, and the light model objects of the item
// made in the model session (RQ3CAAVekSession::createLightComponents), from
// which the worker writes "documents.txt". What could not be resolved goes to
// the run's message list 11222, which the worker shows.
//
//   RQ3CAACmdShowInCorvaneUtility utility;
//   CATDocument* document = nullptr;
//   if (!utility.isValidActiveDocument(document)) return E_FAIL;  // told already
//   utility.processActiveDocument(document);
//
// Reports go to the error catalogue with code 5301, whichever command runs it,
// under the context "RQ3CAACmdShowInCorvaneUtility::" and the operation. No
// data. Host user-interface thread only.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATDocument;
class CATIProduct;

class RQ3CAACmdShowInCorvaneUtility {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdShowInCorvaneUtility::"

  RQ3CAACmdShowInCorvaneUtility();
  RQ3CAACmdShowInCorvaneUtility(const RQ3CAACmdShowInCorvaneUtility& other);
  RQ3CAACmdShowInCorvaneUtility& operator=(const RQ3CAACmdShowInCorvaneUtility& other);
  virtual ~RQ3CAACmdShowInCorvaneUtility();

  // The active document (host's, not counted) when it may be looked up: not
  // while the web-client window is CATIA's active one (message 11138), and
  // only a part, drawing, process, analysis, product or catalog (else message
  // 20001). Else null and false; without active document the user was told
  // by the tools.
  unsigned char isValidActiveDocument(CATDocument*& document);
  // The item of the document's side file made in the model session: the
  // result of the making (0), or E_FAIL after the error list 11222 (message
  // 11120 with the path, 11141) was shown.
  long processActiveDocument(CATDocument* document);
  // The item of a selected product's identity (its own, or for a secondary
  // part without its own item revision the primary product's; of an item
  // revision "A B" the part "B" after the first blank), made in the model
  // session. What cannot be resolved adds 11178 and 11142 to list 11222 and
  // gives 0 as well: never fails.
  long processProduct(CATIProduct* product);
};
