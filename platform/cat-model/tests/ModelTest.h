// Fixture of the model's tests: a fresh temporary folder, no session before and
// after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  // The display names of the documents that point at this one, in the answer's order.
  static std::vector<std::string> pointing(CATDocument* document) {
    std::vector<std::string> names;
    CATListPtrCATDocument list;
    EXPECT_EQ(document->IsPointedBy(list), S_OK);
    for (int i = 1; i <= list.Size(); ++i) names.push_back(text(list[i]->DisplayName()));
    return names;
  }
  // Queries an interface of a host object (counted: the caller releases it).
  template <class I>
  static I* query(CATBaseUnknown* object) {
    void* out = nullptr;
    if (!object || FAILED(object->QueryInterface(I::ClassId(), &out))) return nullptr;
    return static_cast<I*>(out);
  }
};
