/*
 * Checks the process-document lists on a simulated process with a repeated part, and the error
 * codes for a drawing and for a null document.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APIDMAPSInterfaces.h"
#include "CATDocument.h"
#include "CATModelStandIn.h"
#include "RQ3HostTest.h"

namespace {

// Turns a host list, which counts from 1, into plain strings that can be compared as a whole.
std::vector<std::string> textsOf(const CATListValCATUnicodeString& list) {
  std::vector<std::string> out;
  for (int i = 1; i <= list.Size(); ++i) out.push_back(list[i].ConvertToUTF8());
  return out;
}

class APIDMAPSInterfacesTest : public rq3test::HostTest {};

// Three instances, bolt, bracket and bolt again, give two documents in order of first appearance.
// The stale entry added beforehand must not be left in the result.
TEST_F(APIDMAPSInterfacesTest, ReferencesOfTheProcessProductsEachOnce) {
  catmodel::SessionBuilder builder(dir());
  auto& bolt = builder.part("Bolt.CATPart");
  auto& bracket = builder.part("Bracket.CATPart");
  auto& process = builder.document("Assembly.CATProcess");
  process.instance(bolt);
  process.instance(bracket);
  process.instance(bolt);
  builder.open(process);
  builder.build();

  CATListValCATUnicodeString storageNames;
  CATListPtrCATDocument documents;
  storageNames.Append("stale");
  EXPECT_EQ(APIDMAPSInterfaces::getPointedDocuments(builder.document(process), storageNames, documents),
            S_OK);
  EXPECT_EQ(textsOf(storageNames), (std::vector<std::string>{bolt.storageName(), bracket.storageName()}));
  ASSERT_EQ(documents.Size(), 2);
  EXPECT_EQ(documents[1], builder.document(bolt));
  EXPECT_EQ(documents[2], builder.document(bracket));
}

// A drawing has no process container, which gives E_FAIL, while a null document is told apart by
// E_INVALIDARG.
TEST_F(APIDMAPSInterfacesTest, ADocumentWithoutProcessContainerFails) {
  catmodel::SessionBuilder builder(dir());
  auto& drawing = builder.document("Bolt.CATDrawing");
  builder.build();
  CATListValCATUnicodeString storageNames;
  CATListPtrCATDocument documents;
  EXPECT_EQ(APIDMAPSInterfaces::getPointedDocuments(builder.document(drawing), storageNames, documents),
            E_FAIL);
  EXPECT_EQ(APIDMAPSInterfaces::getPointedDocuments(nullptr, storageNames, documents), E_INVALIDARG);
}

}  // namespace
