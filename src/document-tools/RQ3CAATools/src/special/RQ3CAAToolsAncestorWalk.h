// The walk up a product's fathers shared by the export-as-reference and the
// ignore-node ancestor tests: nearest father first, the product itself never
// tested, until the test finds one or a father query fails.
#pragma once

#include "CATDocument.h"
#include "CATIProduct.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "WinError.h"

namespace rq3tools {

// test(father, fatherFullFileName, found, stop) gives the step's result and
// sets stop when the walk must end there.
template <class Test>
long walkAncestors(const EMHOperation& op, CATIProduct* product, unsigned char& found, Test test) {
  found = 0;
  if (!product) {
    op.fail(9001, "ip_product");
    return E_FAIL;
  }
  RQ3CAAToolsCommon tools;
  CATIProduct* current = product;  // the caller's product is never released
  long rc = 0;
  while (!found) {
    CATIProduct* father = nullptr;
    rc = tools.getParent(current, father);
    if (current != product) current->Release();
    current = nullptr;
    if (FAILED(rc) || !father) {
      if (SUCCEEDED(rc)) rc = E_FAIL;
      break;
    }
    current = father;
    CATDocument* document = nullptr;
    CATUnicodeString fullFileName;
    if (FAILED(tools.getDocumentFileName(father, document, fullFileName))) {
      op.fail(9003, "getDocumentFileName");
      rc = E_FAIL;
      break;
    }
    bool stop = false;
    rc = test(father, fullFileName, found, stop);
    if (stop) break;
  }
  if (current && current != product) current->Release();
  return rc;
}

// The text begins with the prefix (the host's forward search finds it at 0).
inline bool beginsWith(const CATUnicodeString& text, const CATUnicodeString& prefix) {
  return text.SearchSubString(prefix, 0) == 0;
}

}  // namespace rq3tools
