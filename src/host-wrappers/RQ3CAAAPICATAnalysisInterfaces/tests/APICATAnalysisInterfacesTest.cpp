/*
 * Checks the linked-document lists on a simulated analysis with repeated and missing targets, and
 * the failures for a document that is no analysis and for null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APICATAnalysisInterfaces.h"
#include "CATDocument.h"
#include "CATModelStandIn.h"
#include "RQ3HostTest.h"

namespace {

// The host's lists count from 1, hence the loop bounds; the plain strings let a whole list be
// compared in one expectation.
std::vector<std::string> textsOf(const CATListValCATUnicodeString& list) {
  std::vector<std::string> out;
  for (int i = 1; i <= list.Size(); ++i) out.push_back(list[i].ConvertToUTF8());
  return out;
}

class APICATAnalysisInterfacesTest : public rq3test::HostTest {};

// Four links give two entries: the missing file is skipped, and the second link to the bolt is
// dropped together with its name, so "Mesh part" stays and "Mesh part again" does not appear.
TEST_F(APICATAnalysisInterfacesTest, LinkedDocumentsInParallelListsEachOnce) {
  catmodel::SessionBuilder builder(dir());
  auto& bolt = builder.part("Bolt.CATPart");
  auto& bracket = builder.part("Bracket.CATPart");
  auto& analysis = builder.document("Bolt.CATAnalysis");
  analysis.analysisLink("Mesh part", bolt);
  analysis.analysisLink("Missing part", dir() + "/Gone.CATPart");
  analysis.analysisLink("Support", bracket);
  analysis.analysisLink("Mesh part again", bolt);
  builder.open(analysis);
  builder.build();

  CATListValCATUnicodeString storageNames, names;
  CATListPtrCATDocument documents;
  // An entry left from before must be gone after the call.
  names.Append("stale");
  EXPECT_EQ(APICATAnalysisInterfaces::getPointedDocuments(builder.document(analysis), storageNames, names,
                                                          documents),
            S_OK);
  EXPECT_EQ(textsOf(storageNames), (std::vector<std::string>{bolt.storageName(), bracket.storageName()}));
  EXPECT_EQ(textsOf(names), (std::vector<std::string>{"Mesh part", "Support"}));
  ASSERT_EQ(documents.Size(), 2);
  EXPECT_EQ(documents[1], builder.document(bolt));
  EXPECT_EQ(documents[2], builder.document(bracket));
}

TEST_F(APICATAnalysisInterfacesTest, ADocumentThatIsNoAnalysisFails) {
  catmodel::SessionBuilder builder(dir());
  auto& part = builder.part("Bolt.CATPart");
  builder.build();
  CATListValCATUnicodeString storageNames, names;
  CATListPtrCATDocument documents;
  // The list has to be emptied even when the call fails.
  storageNames.Append("stale");
  EXPECT_EQ(
      APICATAnalysisInterfaces::getPointedDocuments(builder.document(part), storageNames, names, documents),
      E_FAIL);
  EXPECT_EQ(storageNames.Size(), 0);
  EXPECT_EQ(APICATAnalysisInterfaces::getPointedDocuments(nullptr, storageNames, names, documents),
            E_INVALIDARG);
}

}  // namespace
