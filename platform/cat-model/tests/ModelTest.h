// Fixture of the model's tests: a fresh temporary folder, no session before and
// after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "CATSessionServices.h"
#include "RQ3HostTest.h"

class ModelTest : public rq3test::HostTest {
 protected:
  static std::string text(const CATUnicodeString& s) { return s.ConvertToUTF8(); }
  static std::string name(CATIProduct* p) {
    CATUnicodeString n;
    if (!p || FAILED(p->GetPrdInstanceName(n))) return "<none>";
    return text(n);
  }
  // Queries an interface of a host object (counted: the caller releases it).
  template <class I>
  static I* query(CATBaseUnknown* object) {
    void* out = nullptr;
    if (!object || FAILED(object->QueryInterface(I::ClassId(), &out))) return nullptr;
    return static_cast<I*>(out);
  }
};
