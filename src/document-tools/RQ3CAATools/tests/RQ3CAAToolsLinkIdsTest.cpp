// The identifiers that the save gives multi-model assembly links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATModelStandIn.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "ToolsTestWorld.h"

namespace {

// The fixture opens one part whose two features are named after publications: the Pad already
// carries a LinkUuid and the Sketch has none. store() runs the operation under test, and stored()
// reads back what the root product then holds, so a test can compare the identifier returned with
// the one kept.
class RQ3CAAToolsLinkIdsTest : public ToolsTestWorld {
 protected:
  void SetUp() override {
    ToolsTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& part = b.part("p1.CATPart");
    part.body("PartBody").component("Pad", "Pad of ..!Product1!Pub1").attribute("LinkUuid", "U-FEATURE");
    part.feature("Sketch", "Sketch of ..!Product1!Pub2");
    b.build();
    _part = catmodel::findDocument(cad() + "/p1.CATPart");
    ASSERT_NE(_part, nullptr);
  }

  // The list the root product keeps under the reference; "<none>" without one.
  std::vector<std::string> stored(const std::string& reference) {
    RQ3CAAToolsCommon tools;
    CATIProduct* root = nullptr;
    EXPECT_EQ(tools.getActiveCATIProduct(_part, root), S_OK);
    auto access = rq3tools::query<CATISpecAttrAccess>(root);
    // The handler in access holds its own reference, so the one received with root can be given
    // back before access is used.
    if (root) root->Release();
    CATISpecAttrKey* key = access == NULL_var ? nullptr : access->GetAttrKey(reference.c_str());
    if (!key) return {"<none>"};
    CATListValCATUnicodeString texts;
    access->GetStringList(key, texts);
    key->Release();
    std::vector<std::string> out;
    for (int i = 1; i <= texts.Size(); ++i) out.push_back(text(texts[i]));
    return out;
  }

  std::string store(const std::string& reference, const std::string& linkFile,
                    CATDocument* document = nullptr) {
    RQ3CAAToolsCommon tools;
    // The preset text separates two outcomes: a call that empties the identifier returns "", and
    // one that never touches it returns "before".
    CATUnicodeString uuid("before");
    EXPECT_EQ(
        tools.storeUuidAndLnkFileName(document ? document : _part, reference.c_str(), linkFile.c_str(), uuid),
        0);
    return text(uuid);
  }

  CATDocument* _part = nullptr;
};

}  // namespace

TEST_F(RQ3CAAToolsLinkIdsTest, TheFirstIdentifierFoundStays) {
  // The feature identified by the reference has one.
  EXPECT_EQ(store("..!Product1!Pub1", "p2.CATPart"), "U-FEATURE");
  // The list holds the identifier first and the link file second.
  EXPECT_EQ(stored("..!Product1!Pub1"), (std::vector<std::string>{"U-FEATURE", "p2.CATPart"}));
  EXPECT_NE(xmlJournal().find("set uuid U-FEATURE and p2.CATPart with ..!Product1!Pub1"), std::string::npos);
  // Stored again with another file, it keeps the identifier the root product holds.
  EXPECT_EQ(store("..!Product1!Pub1", "p3.CATPart"), "U-FEATURE");
  // The file name was replaced in place: the list still has two entries, not three.
  EXPECT_EQ(stored("..!Product1!Pub1"), (std::vector<std::string>{"U-FEATURE", "p3.CATPart"}));

  // Without one, a new identifier is made once.
  const std::string made = store("..!Product1!Pub2", "p2.CATPart");
  // A new identifier cannot be known beforehand, so it is checked for being neither empty nor the
  // preset, and then for coming back unchanged from a second call.
  EXPECT_FALSE(made.empty());
  EXPECT_NE(made, "before");
  EXPECT_EQ(store("..!Product1!Pub2", "p2.CATPart"), made);
  EXPECT_EQ(stored("..!Product1!Pub2"), (std::vector<std::string>{made, "p2.CATPart"}));
}

TEST_F(RQ3CAAToolsLinkIdsTest, NothingIsStoredWithoutReferenceOrRootProduct) {
  // With an empty reference the identifier is cleared and no list is made, yet the call still
  // returns 0, as store() checks.
  EXPECT_EQ(store("", "p2.CATPart"), "");
  EXPECT_EQ(stored(""), std::vector<std::string>{"<none>"});

  catmodel::SessionBuilder b(cad());
  b.document("d.CATDrawing", "CATDrawing");
  b.build();
  CATDocument* drawing = catmodel::findDocument(cad() + "/d.CATDrawing");
  ASSERT_NE(drawing, nullptr);
  // The drawing has no root product to keep the list, so the call returns 0 and leaves the
  // identifier as it was.
  EXPECT_EQ(store("..!Product1!Pub1", "p2.CATPart", drawing), "before");
}

// A feature is found when its name contains the reference: "..!Product1" finds both and "Pub2"
// only the Sketch. An empty reference finds none, although every name contains the empty text.
TEST_F(RQ3CAAToolsLinkIdsTest, FeaturesIdentifiedByTheReference) {
  RQ3CAAToolsCommon tools;
  struct Case {
    const char* reference;
    std::vector<std::string> features;
  } cases[] = {
      {"..!Product1", {"Pad of ..!Product1!Pub1", "Sketch of ..!Product1!Pub2"}},  // the tree's order
      {"Pub2", {"Sketch of ..!Product1!Pub2"}},
      {"..!Other", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    CATListValCATISpecObject_var* found = tools.getRefSpecObject(_part, c.reference);
    // A search without a match gives an empty list and not null; in either case the caller deletes
    // it.
    ASSERT_NE(found, nullptr);
    std::vector<std::string> names;
    for (int i = 1; i <= found->Size(); ++i) names.push_back(text((*found)[i]->GetName()));
    delete found;
    EXPECT_EQ(names, c.features) << c.reference;
  }
}
