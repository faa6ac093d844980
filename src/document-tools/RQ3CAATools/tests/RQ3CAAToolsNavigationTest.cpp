// Walking product structures built with the model's builder: fathers,
// instances in context, components and instance-name paths, placements,
// searches, hidden and flexible states, adding and removing components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "CATSessionServices.h"
#include "JNLManager.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "ToolsTestWorld.h"
#include "WinError.h"

namespace {

//   Top.CATProduct
//     Sub.1 (Sub.CATProduct, at x 10)       Bolt.1 (x 1), Housing.1 (component, z 3) > Bolt.1 (y 2)
//     Sub.2 (Sub.CATProduct, at x 20, flexible)
//     Frame.1 (component of Top)            Bolt.1, Inner.1 (component) > Pin.1
//     Bracket.1 (Bracket.CATPart, a quarter turn about z, at 5 6 7)
//   Other.CATProduct (not loaded)           Lone.1 (Lone.CATPart, loaded for itself)
class RQ3CAAToolsNavigationTest : public ToolsTestWorld {
 protected:
  // Sub is built once and placed twice, so Sub.1 and Sub.2 share the reference and document behind
  // them. Tests that expect a path starting with Sub rely on this.
  void SetUp() override {
    ToolsTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart");
    auto& pin = b.part("Pin.CATPart");
    auto& sub = b.product("Sub.CATProduct");
    sub.instance(bolt).translated(1, 0, 0);
    // The component is created apart from its instance so that the instance can be given a
    // placement of its own. Frame below is created and placed in one step because it needs none.
    auto& housing = sub.newComponent("Housing");
    sub.instance(housing).translated(0, 0, 3);
    housing.instance(bolt).translated(0, 2, 0);
    auto& top = b.product("Top.CATProduct");
    top.instance(sub, "Sub.1").translated(10, 0, 0);
    top.instance(sub, "Sub.2").translated(20, 0, 0).flexible();
    auto& frame = top.component("Frame");
    frame.instance(bolt);
    frame.component("Inner").instance(pin);
    // The twelve numbers are the x, y and z axes followed by the origin. The point (1, 0, 0) of
    // Bracket goes along its x axis (0, 1, 0) from (5, 6, 7) and lands at (5, 7, 7).
    top.instance(b.part("Bracket.CATPart")).at({0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7});
    auto& lone = b.part("Lone.CATPart");
    b.product("Other.CATProduct").instance(lone);
    b.open(top).open(lone).build();
    top_ = b.document(top);
    lone_ = b.document(lone);
  }
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  CATIProduct* root() { return at(""); }
  CATUnicodeString file(const std::string& name) const {
    return CATUnicodeString((cad() + "/" + name).c_str());
  }
  // The instance names from the root down to the product, "/" between them.
  static std::string pathOf(CATIProduct* product) {
    // The first name shows which document a product is seen from. The same bolt reads
    // Top/Sub.1/Bolt.1 from the assembly and Sub/Bolt.1 from the document of Sub.
    std::string path;
    CATIProduct_var current = product;
    // The walk ends at the root, whose father is a null handler. A null product gives an empty
    // path.
    while (!!current) {
      CATUnicodeString name;
      current->GetPrdInstanceName(name);
      // Names are put in front while climbing: Bolt.1, then Sub.1/Bolt.1, then Top/Sub.1/Bolt.1.
      path = path.empty() ? text(name) : text(name) + "/" + path;
      current = current->GetFatherProduct();
    }
    return path;
  }
  // The array must hold at least twelve values. As a vector it is compared exactly, without
  // tolerance, and printed in full when a test fails.
  static std::vector<double> matrix(const double* m) { return std::vector<double>(m, m + 12); }
  std::string errors() { return systemLog(); }
  static std::string err(const char* operation, int code, const std::string& message) {
    return record(std::string("RQ3CAAToolsCommon::") + operation, code, message);
  }

  RQ3CAAToolsCommon tools;
  CATDocument* top_ = nullptr;
  CATDocument* lone_ = nullptr;
};

// Nine axis coefficients come first and the origin last, the same order as in translation().
const std::vector<double> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

std::vector<double> translation(double x, double y, double z) { return {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z}; }

TEST_F(RQ3CAAToolsNavigationTest, FathersAndInstancesInContext) {
  CATIProduct* parent = nullptr;
  ASSERT_EQ(tools.getParent(at("Sub.1/Bolt.1"), parent), S_OK);
  EXPECT_EQ(pathOf(parent), "Top/Sub.1");
  // The product comes back with a reference that the caller has to release. The same holds for the
  // instance look-ups below.
  parent->Release();
  // The variable still holds the pointer just released. The failing call must overwrite it with
  // null so that the caller is not left with a stale one.
  EXPECT_EQ(tools.getParent(root(), parent), E_FAIL);
  EXPECT_EQ(parent, nullptr);

  // The instance seen from the document that holds the father.
  CATIProduct* instance = nullptr;
  ASSERT_EQ(tools.getInstanceInFirstProductParent(at("Sub.1/Bolt.1"), instance), S_OK);
  // The path starts at Sub and not at Top: the result is the instance inside the document of Sub,
  // not the one given.
  EXPECT_EQ(pathOf(instance), "Sub/Bolt.1");
  instance->Release();
  instance = nullptr;
  ASSERT_EQ(tools.getInstanceInFirstProductParent(at("Frame.1/Inner.1/Pin.1"), instance), S_OK);
  EXPECT_EQ(pathOf(instance), "Top/Frame.1/Inner.1/Pin.1");  // components live in Top
  instance->Release();
  EXPECT_EQ(tools.getInstanceInFirstProductParent(nullptr, instance), E_INVALIDARG);

  // A reference is found at its first instance below the context, depth first.
  CATIProduct* boltRoot = catmodel::findProduct(catmodel::findDocument(cad() + "/Bolt.CATPart"), "");
  ASSERT_NE(boltRoot, nullptr);
  EXPECT_EQ(tools.getInstanceOfInContext(boltRoot, root(), instance), S_OK);
  EXPECT_EQ(pathOf(instance), "Top/Sub.1/Bolt.1");
  instance->Release();
  // The context stands for its reference: Sub.2 gives the instance below Sub.
  EXPECT_EQ(tools.getInstanceOfInContext(at("Sub.2/Housing.1/Bolt.1"), at("Sub.2"), instance), S_OK);
  EXPECT_EQ(pathOf(instance), "Sub/Housing.1/Bolt.1");
  instance->Release();

  // In the context of the father: below the component's reference.
  ASSERT_EQ(tools.getInstanceOfInRelativeContext(at("Sub.1/Housing.1/Bolt.1"), instance), S_OK);
  EXPECT_EQ(pathOf(instance), "Housing/Bolt.1");
  instance->Release();
  EXPECT_EQ(tools.getInstanceOfInRelativeContext(root(), instance), E_FAIL);
  // The root has no father, so the look-up fails in its first step and the record names that inner
  // call.
  EXPECT_EQ(count(errors(), err("getInstanceOfInRelativeContext", 9003, "Failed call : getParent")), 1);
}

TEST_F(RQ3CAAToolsNavigationTest, WhileFileTestsAreKeptTheInstanceLookUpKeepsARootWithTheSameRecords) {
  // Fathers in Sub, then Top, then Sub again: each change of document asks its root anew.
  const struct {
    const char* product;
    const char* instance;
  } cases[] = {{"Sub.1/Bolt.1", "Sub/Bolt.1"},
               {"Sub.1/Housing.1", "Sub/Housing.1"},
               {"Bracket.1", "Top/Bracket.1"},
               {"Frame.1/Inner.1/Pin.1", "Top/Frame.1/Inner.1/Pin.1"},
               {"Sub.2/Bolt.1", "Sub/Bolt.1"}};
  JNLManager* journal = JNLManager::getInstance();
  // Returns just the journal text written during one run over the cases, so that a run with file
  // tests kept can be compared with one without.
  auto lookUps = [&]() -> std::string {
    // Waiting records are written out first. Otherwise records of earlier calls would land behind
    // the offset taken next and count as part of this run.
    journal->writeWaitingRecords();
    const size_t from = xmlJournal().size();
    // The fathers lie in Sub, Sub, Top, Top and Sub. The run thus meets both a document asked
    // twice in a row and a change in each direction.
    for (const auto& c : cases) {
      CATIProduct* father = nullptr;
      EXPECT_EQ(tools.getParent(at(c.product), father), S_OK) << c.product;
      // A failed expectation does not end the run, so a missing father is skipped here before it
      // could be released.
      if (!father) continue;
      CATIProduct* instance = nullptr;
      EXPECT_EQ(tools.getInstanceInFirstProductParent(at(c.product), father, instance), S_OK) << c.product;
      EXPECT_EQ(instance ? pathOf(instance) : "", c.instance) << c.product;
      if (instance) instance->Release();
      father->Release();
    }
    // The last records must be written out too before the journal is read, or the end of the run
    // would be cut off.
    journal->writeWaitingRecords();
    return xmlJournal().substr(from);
  };
  CATDocument* sub = catmodel::findDocument(cad() + "/Sub.CATProduct");
  ASSERT_NE(sub, nullptr);
  // AddRef returns the count with its own addition, so the figure is one above the real count.
  // That does no harm, as the figures are only compared with each other.
  auto counted = [](CATDocument* document) {
    const ULONG count = document->AddRef();
    document->Release();
    return count;
  };
  const ULONG subCount = counted(sub), topCount = counted(top_);
  const std::string asked = lookUps();
  // One call for each of the five cases. This pins down the plain behaviour before it serves as
  // the reference for the kept one.
  EXPECT_EQ(count(asked, "<function id=\"RQ3CAAToolsCommon::getActiveCATIProduct\">"), 5);
  {
    RQ3CAAToolsDummyPart::FileTestsKept build;
    // Keeping a root may save work but must not show in the journal, so the whole text has to
    // match and not just the answers.
    EXPECT_EQ(lookUps(), asked);
    // The last case has its father in Sub, so the document of Sub is the one held at this point,
    // with one extra reference.
    EXPECT_EQ(counted(sub), subCount + 1);  // the last father's document is kept
  }
  // The end of the scope lets both documents go.
  EXPECT_EQ(counted(sub), subCount);
  EXPECT_EQ(counted(top_), topCount);
}

TEST_F(RQ3CAAToolsNavigationTest, WhileFileTestsAreKeptDocumentLookUpsAnswerAndWriteAsAskedAndLetGo) {
  // Each product twice over, by turns, as a build asks: a part, an assembly
  // instance, components (no document of their own) and the root.
  const char* const products[] = {"Sub.1/Bolt.1",    "Sub.1",     "Sub.1/Housing.1", "Frame.1",
                                  "Frame.1/Inner.1", "Bracket.1", "Sub.2",           ""};
  JNLManager* journal = JNLManager::getInstance();
  // Answers and journal text are joined in one string, so a single comparison covers both what the
  // look-ups return and what they write.
  auto lookUps = [&]() -> std::string {
    journal->writeWaitingRecords();
    const size_t from = xmlJournal().size();
    std::string answers;
    // The second round asks again for what the first has already looked up, which is where a kept
    // answer could differ from a fresh one.
    for (int round = 0; round < 2; ++round)
      for (const char* path : products) {
        // The pointer starts from null for each product, so nothing found for the previous path
        // can leak into this one.
        CATDocument* document = nullptr;
        CATUnicodeString name, uuid;
        EXPECT_EQ(tools.getDocumentFileName(at(path), document, name), S_OK) << path;
        // The result is not checked here. The identifier goes into the compared text instead, so
        // any difference between the runs still shows.
        tools.getDocUUID(document, uuid);
        answers += std::string(path) + " " + name.CastToCharPtr() + " " + uuid.CastToCharPtr() + " " +
                   (tools.isComponent(at(path)) ? "component" : "-") + "\n";
      }
    journal->writeWaitingRecords();
    return answers + xmlJournal().substr(from);
  };
  auto counted = [](CATBaseUnknown* object) {
    const ULONG count = object->AddRef();
    object->Release();
    return count;
  };
  CATDocument* sub = catmodel::findDocument(cad() + "/Sub.CATProduct");
  ASSERT_NE(sub, nullptr);
  CATIProduct_var subReference = at("Sub.1")->GetReferenceProduct();
  ASSERT_TRUE(!!subReference);
  // Both documents and a reference product are counted, since a build might hold on to either kind
  // of object.
  const ULONG subCount = counted(sub), topCount = counted(top_), referenceCount = counted(subReference.get());
  const std::string asked = lookUps();
  // Guards the comparisons below: two runs that both returned nothing would also be equal.
  EXPECT_NE(asked.find("Sub.CATProduct"), std::string::npos);
  // The second build starts after the first has let go of what it kept, so it must fill its store
  // anew and still give the same text.
  for (int build = 0; build < 2; ++build) {
    RQ3CAAToolsDummyPart::FileTestsKept kept;
    EXPECT_EQ(lookUps(), asked) << build;
  }
  // The end of each build lets what it kept go.
  EXPECT_EQ(counted(sub), subCount);
  EXPECT_EQ(counted(top_), topCount);
  EXPECT_EQ(counted(subReference.get()), referenceCount);
}

TEST_F(RQ3CAAToolsNavigationTest, NoInstanceInAContextIsANullInstanceWithSuccess) {
  // A value that is not null and is never dereferenced. It shows that the call itself sets the
  // pointer to null.
  CATIProduct* instance = reinterpret_cast<CATIProduct*>(1);
  // Bracket is not used below Sub.
  EXPECT_EQ(tools.getInstanceOfInContext(at("Bracket.1"), at("Sub.1"), instance), S_OK);
  EXPECT_EQ(instance, nullptr);
  // Even a null product gives S_OK and only leaves a record. Callers must therefore test the
  // returned pointer, not the result code.
  EXPECT_EQ(tools.getInstanceOfInContext(nullptr, root(), instance), S_OK);
  EXPECT_EQ(instance, nullptr);
  const std::string log = errors();
  // The two causes stay apart in the log: 9002 when the search finds nothing, 9001 when an input
  // is null.
  EXPECT_EQ(count(log, err("getInstanceOfInContext", 9002, "Null object : sp_instance")), 1);
  EXPECT_EQ(count(log, err("getInstanceOfInContext", 9001, "Null input : ipi_startup_from or ipi_context")),
            1);
}

TEST_F(RQ3CAAToolsNavigationTest, ComponentsAndInstanceNamePaths) {
  EXPECT_TRUE(tools.isComponent(at("Frame.1")));
  EXPECT_TRUE(tools.isComponent(at("Sub.1/Housing.1")));
  EXPECT_TRUE(tools.isComponent(at("Frame.1/Inner.1")));
  // Sub.1 and the bolt have documents of their own, which is what sets them apart from the
  // components above.
  EXPECT_FALSE(tools.isComponent(at("Sub.1")));
  EXPECT_FALSE(tools.isComponent(at("Frame.1/Bolt.1")));
  EXPECT_FALSE(tools.isComponent(root()));

  CATDocument* document = nullptr;
  CATUnicodeString path = "Top", name;
  // The path is read and extended: the caller passes the father's path Top and gets Top/Frame.1
  // back. The document is null on the way in and filled by the call.
  EXPECT_TRUE(tools.isAComponent(at("Frame.1"), root(), document, path, name));
  EXPECT_EQ(text(path), "Top/Frame.1");
  EXPECT_EQ(text(name), "Frame.1");
  EXPECT_EQ(document, top_);  // the product's document, found for the caller

  // A "/" inside a name is written so that a path can always be split at "/".
  CATIProduct* inner = at("Frame.1/Inner.1");
  ASSERT_EQ(inner->SetPrdInstanceName("A/B.1"), S_OK);
  document = nullptr;
  // With an empty father path no separator is put in front, so the result is the bare name.
  path = "";
  EXPECT_TRUE(tools.isAComponent(inner, at("Frame.1"), document, path, name));
  EXPECT_EQ(text(path), "A%=%B.1");
  EXPECT_EQ(text(name), "A%=%B.1");

  // Not a component: path and name stay as they were.
  document = nullptr;
  path = "Top";
  // The marker texts show that a negative answer writes neither output.
  name = "kept";
  EXPECT_FALSE(tools.isAComponent(at("Sub.1"), root(), document, path, name));
  EXPECT_EQ(text(path), "Top");
  EXPECT_EQ(text(name), "kept");
  // A document given by the caller stands for the product's own.
  document = top_;
  // The same product was refused just above, when document was null. The answer depends on the
  // pointer passed in, so it has to be set back to null before asking about another product.
  EXPECT_TRUE(tools.isAComponent(at("Sub.1"), root(), document, path, name));
  // The short form gives the same answers.
  document = nullptr;
  EXPECT_TRUE(tools.isAComponent(at("Frame.1"), root(), document));
  EXPECT_EQ(document, top_);
  document = nullptr;
  EXPECT_FALSE(tools.isAComponent(at("Sub.1"), root(), document));
}

// A reference that is not linkable, the product's or its parent's, makes no
// component; the references keep their counts either way.
TEST_F(RQ3CAAToolsNavigationTest, AReferenceThatIsNotLinkableMakesNoComponent) {
  CATIProduct* frame = at("Frame.1");
  // The first round refuses the interface on the component's own reference, the second on that of
  // its parent, the root. Either one is enough to give a negative answer.
  for (CATIProduct* refusing : {frame, root()}) {
    CATIProduct_var reference = refusing->GetReferenceProduct();
    ASSERT_NE(reference, NULL_var);
    // Read while the handler holds its own reference, so the later readings compare like with
    // like.
    const ULONG count = reference->GetRefCount();
    catmodel::refuseInterface(reference, "CATILinkableObject");
    CATDocument* document = nullptr;
    CATUnicodeString path = "Top", name = "kept";
    EXPECT_FALSE(tools.isAComponent(frame, root(), document, path, name));
    EXPECT_EQ(document, nullptr);
    EXPECT_EQ(text(path), "Top");
    EXPECT_EQ(text(name), "kept");
    EXPECT_EQ(reference->GetRefCount(), count);
    // With the refusal lifted the same call succeeds, which shows that nothing else caused the
    // negative answer. The unchanged path Top is then extended as usual.
    catmodel::clearFaults(reference);
    EXPECT_TRUE(tools.isAComponent(frame, root(), document, path, name));
    EXPECT_EQ(text(path), "Top/Frame.1");
    // Checked after the success as well, since a reference taken and not given back could hide on
    // either path.
    EXPECT_EQ(reference->GetRefCount(), count);
  }
}

TEST_F(RQ3CAAToolsNavigationTest, InstanceNamesLoseOnlyTheirCarriageReturnLineFeedPairs) {
  CATIProduct* sub = at("Sub.1");
  ASSERT_EQ(sub->SetPrdInstanceName("Part\r\n1"), S_OK);
  CATUnicodeString name;
  EXPECT_EQ(tools.getPrdInstanceNameWithoutNewLines(sub, name), S_OK);
  EXPECT_EQ(text(name), "Part1");
  // Neither character has its partner next to it here, so both stay in the name.
  ASSERT_EQ(sub->SetPrdInstanceName("Part\n1\r"), S_OK);
  tools.getPrdInstanceNameWithoutNewLines(sub, name);
  EXPECT_EQ(text(name), "Part\n1\r");
  EXPECT_EQ(tools.getPrdInstanceNameWithoutNewLines(nullptr, name), E_FAIL);
  // The name still held the text of the previous call. The failing call empties it.
  EXPECT_TRUE(name.IsNull());
}

TEST_F(RQ3CAAToolsNavigationTest, PlacementsInTheRootAndInTheParentContext) {
  double m[12];
  EXPECT_EQ(tools.getAbsoluteMatrix(at("Sub.1/Bolt.1"), m), S_OK);
  // The offsets along the path add up: 10 from Sub.1 and 1 from the bolt give 11.
  EXPECT_EQ(matrix(m), translation(11, 0, 0));
  // The host's coefficient order: the three axes, then the origin.
  EXPECT_EQ(tools.getAbsoluteMatrix(at("Bracket.1"), m), S_OK);
  EXPECT_EQ(matrix(m), (std::vector<double>{0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7}));

  EXPECT_EQ(tools.getRelativeMatrixInParentContext(at("Sub.1"), m), S_OK);
  // The parent of Sub.1 is the root, so its own placement of 10 is the whole result.
  EXPECT_EQ(matrix(m), translation(10, 0, 0));
  EXPECT_EQ(tools.getRelativeMatrixInParentContext(at("Sub.2/Bolt.1"), m), S_OK);
  // The 20 of Sub.2 is left out, since the result is relative to that parent.
  EXPECT_EQ(matrix(m), translation(1, 0, 0));
  // The component Housing is looked through: the placement is Sub's.
  EXPECT_EQ(tools.getRelativeMatrixInParentContext(at("Sub.1/Housing.1/Bolt.1"), m), S_OK);
  // Housing adds 3 along z and the bolt 2 along y, while the 10 of Sub.1 is left out.
  EXPECT_EQ(matrix(m), translation(0, 2, 3));
  EXPECT_EQ(tools.getRelativeMatrix(root(), at("Sub.2/Housing.1/Bolt.1"), m), S_OK);
  // Measured from the root, the 20 of Sub.2 comes on top of the 2 and 3 inside it.
  EXPECT_EQ(matrix(m), translation(20, 2, 3));
}

TEST_F(RQ3CAAToolsNavigationTest, APlacementThatCannotBeComputedIsExactlyTheIdentity) {
  double m[12];
  // The array is spoiled before each call, otherwise the identity left by the previous failure
  // would satisfy the next check.
  auto garbage = [&] {
    for (double& d : m) d = 42;
  };
  garbage();
  EXPECT_EQ(tools.getRelativeMatrixInParentContext(root(), m), E_FAIL);
  EXPECT_EQ(matrix(m), kIdentity);
  garbage();
  EXPECT_EQ(tools.getRelativeMatrix(at("Sub.1"), at("Bracket.1"), m), E_FAIL);  // not below Sub
  EXPECT_EQ(matrix(m), kIdentity);
  garbage();
  EXPECT_EQ(tools.getAbsoluteMatrix(CATIProduct_var(), m), E_FAIL);
  EXPECT_EQ(matrix(m), kIdentity);
  // The two faults hit different steps: here the interface cannot be had at all, below it is there
  // but its call fails. A second product is used below because this one keeps refusing.
  catmodel::refuseInterface(at("Sub.1"), "CATIMovable");
  garbage();
  EXPECT_EQ(tools.getAbsoluteMatrix(at("Sub.1"), m), E_FAIL);
  EXPECT_EQ(matrix(m), kIdentity);
  catmodel::failCall(at("Sub.2"), "GetAbsPosition");
  garbage();
  EXPECT_EQ(tools.getAbsoluteMatrix(at("Sub.2"), m), E_FAIL);
  EXPECT_EQ(matrix(m), kIdentity);

  const std::string log = errors();
  EXPECT_EQ(count(log, err("getRelativeMatrixInParentContext", 9003, "Failed call : getParent")), 1);
  EXPECT_EQ(count(log, err("getRelativeMatrix", 9002, "Null object : FindInstance")), 1);
  // Three calls of getAbsoluteMatrix fail in this test, but this record is left just once.
  EXPECT_EQ(count(log, err("getAbsoluteMatrix", 9002, "Null object : pi_movable_on_alternate")), 1);
  EXPECT_NE(xmlJournal().find("FindInstance is NULL. Relative Matrix cannot be calculated"),
            std::string::npos);
}

TEST_F(RQ3CAAToolsNavigationTest, SearchesBelowAProduct) {
  int n = -1;
  EXPECT_EQ(tools.getNumberOfChildren(root(), n), S_OK);
  // Direct children only: Sub.1, Sub.2, Frame.1 and Bracket.1.
  EXPECT_EQ(n, 4);
  EXPECT_EQ(tools.getNumberOfChildren(at("Bracket.1"), n), S_OK);
  EXPECT_EQ(n, 0);

  auto instancesOfBolt = [&](TYPVectorCATUnicodeString* filter) {
    CATListPtrCATIProduct found;
    tools.findAllInstancesOfDocument(root(), file("Bolt.CATPart"), filter, found);
    std::vector<std::string> paths;
    // The list is numbered from 1 to Size(), unlike a standard vector.
    for (int i = 1; i <= found.Size(); ++i) {
      paths.push_back(pathOf(found[i]));
      // Each product found carries a reference for the caller, so it is released once its path has
      // been read.
      found[i]->Release();
    }
    return paths;
  };
  EXPECT_EQ(instancesOfBolt(nullptr),
            (std::vector<std::string>{"Top/Sub.1/Bolt.1", "Top/Sub.1/Housing.1/Bolt.1", "Top/Sub.2/Bolt.1",
                                      "Top/Sub.2/Housing.1/Bolt.1", "Top/Frame.1/Bolt.1"}));
  // A filter keeps the search out of sub-assemblies it does not list; components are always searched.
  TYPVectorCATUnicodeString filter;
  // This file does not occur below Top, so the filter is not empty yet lists neither Sub.1 nor
  // Sub.2, and both are skipped.
  filter.push_back(file("Other.CATProduct"));
  EXPECT_EQ(instancesOfBolt(&filter), (std::vector<std::string>{"Top/Frame.1/Bolt.1"}));
  filter.push_back(file("Sub.CATProduct"));
  // With Sub listed too, both of its instances are searched again: two bolts in each and one in
  // Frame make five.
  EXPECT_EQ(instancesOfBolt(&filter).size(), 5u);

  CATIProduct* component = nullptr;
  ASSERT_EQ(at("Frame.1/Inner.1")->SetPrdInstanceName("A/B.1"), S_OK);
  // The caller must pass the written form of the name, as isAComponent returns it. The product
  // itself keeps its slash, as the path below shows.
  EXPECT_EQ(tools.searchComponentByInstName(root(), "A%=%B.1", component), S_OK);
  EXPECT_EQ(pathOf(component), "Top/Frame.1/A/B.1");
  component->Release();
  EXPECT_EQ(tools.searchComponentByInstName(at("Sub.1"), "Housing.1", component), S_OK);
  EXPECT_EQ(pathOf(component), "Top/Sub.1/Housing.1");
  component->Release();
  EXPECT_EQ(tools.searchComponentByInstName(root(), "Housing.1", component), S_OK);  // below Sub.1
  // Finding nothing is a success with a null pointer. The variable held the product just released,
  // so the call has to clear it.
  EXPECT_EQ(component, nullptr);
  // The name is compared with regard to case, so the lower-case form finds nothing.
  EXPECT_EQ(tools.searchComponentByInstName(at("Sub.1"), "housing.1", component), S_OK);
  EXPECT_EQ(component, nullptr);
  // Children with documents of their own are never matched.
  EXPECT_EQ(tools.searchComponentByInstName(root(), "Sub.1", component), S_OK);
  EXPECT_EQ(component, nullptr);

  EXPECT_TRUE(tools.isFileInAssembly(root(), file("Bracket.CATPart")));
  // The file name is compared with regard to case here, unlike the assembly's file name in
  // isDocumentInAssembly.
  EXPECT_FALSE(tools.isFileInAssembly(root(), file("bracket.CATPart")));
  EXPECT_FALSE(tools.isFileInAssembly(root(), file("Bolt.CATPart")));  // grandchildren only
}

TEST_F(RQ3CAAToolsNavigationTest, ADocumentInsideAnAssembly) {
  CATListValCATUnicodeString unused;
  CATListPtrCATDocument opened;
  CATUnicodeString rootFile;
  // The assembly itself, written in other case: nothing is opened.
  CATUnicodeString upper = file("Top.CATProduct");
  upper.ToUpper();
  EXPECT_TRUE(tools.isDocumentInAssembly(top_, upper, unused, unused, rootFile, opened));
  // The file comes back in the document's own case, not in the upper case that was passed.
  EXPECT_EQ(rootFile, file("Top.CATProduct"));
  CATDocument* sub = catmodel::findDocument(cad() + "/Sub.CATProduct");
  EXPECT_TRUE(tools.isDocumentInAssembly(sub, file("Top.CATProduct"), unused, unused, rootFile, opened));
  // The name returned is that of the document asked about, not of the assembly it is searched in.
  EXPECT_EQ(rootFile, file("Sub.CATProduct"));
  EXPECT_EQ(opened.Size(), 0);

  // An assembly that is not loaded is opened and locked for the caller.
  EXPECT_FALSE(tools.isDocumentInAssembly(sub, file("Other.CATProduct"), unused, unused, rootFile, opened));
  // Stops the test when the list is empty, because the next check reads its first entry.
  ASSERT_EQ(opened.Size(), 1);
  CATDocument* other = catmodel::findDocument(cad() + "/Other.CATProduct");
  EXPECT_EQ(opened[1], other);
  EXPECT_EQ(catmodel::lockCount(other), 1);
  EXPECT_EQ(count(errors(), err("isDocumentInAssembly", 9003, "Failed call : getInstanceOfInContext")), 1);
  // Now loaded, it is used as it is.
  EXPECT_TRUE(tools.isDocumentInAssembly(lone_, file("Other.CATProduct"), unused, unused, rootFile, opened));
  // A second question about the same assembly adds neither an entry nor a lock, so the caller has
  // one lock to undo for each entry.
  EXPECT_EQ(opened.Size(), 1);
  EXPECT_EQ(catmodel::lockCount(other), 1);

  // The answer is false both when the document is not in the assembly and when the assembly cannot
  // be opened. Only the log tells the two apart.
  EXPECT_FALSE(tools.isDocumentInAssembly(sub, file("Missing.CATProduct"), unused, unused, rootFile, opened));
  EXPECT_EQ(
      count(errors(), err("isDocumentInAssembly", 9003, "Failed call : CATDocumentServices::OpenDocument")),
      1);
}

TEST_F(RQ3CAAToolsNavigationTest, HiddenStatesByShowAttribute) {
  // The values 1 and 3 count as hidden, 0 and 2 as shown. Anything unknown, here 4, is taken as
  // shown and still succeeds, but leaves a record.
  const struct {
    int show;
    unsigned char hidden;
    bool unknown;
  } cases[] = {{0, 0, false}, {1, 1, false}, {2, 0, false}, {3, 1, false}, {4, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.show);
    catmodel::SessionBuilder b(cad());
    b.product("Top.CATProduct").instance(b.part("Bolt.CATPart")).showAttribute(c.show);
    b.build();
    // The log grows over all the cases, so the number of records is taken before the call and
    // subtracted afterwards.
    const std::string before = errors();
    // Neither 0 nor 1, so an output that is never written fails the check.
    unsigned char hidden = 9;
    EXPECT_EQ(tools.findHideShowState(
                  catmodel::findProduct(b.document(b.product("Top.CATProduct")), "Bolt.1"), hidden),
              S_OK);
    EXPECT_EQ(hidden, c.hidden);
    const std::string unknown = err("findHideShowState", 9003, "Failed call : ERR: unknown state");
    EXPECT_EQ(count(errors(), unknown) - count(before, unknown), c.unknown ? 1 : 0);
  }
}

TEST_F(RQ3CAAToolsNavigationTest, HiddenStateThatCannotBeReadIsShown) {
  unsigned char hidden = 9;
  catmodel::refuseInterface(at("Frame.1"), "CATIVisProperties");
  EXPECT_TRUE(FAILED(tools.findHideShowState(at("Frame.1"), hidden)));
  // A failed reading must not hide anything: the output goes from 9 to 0 although the call reports
  // an error.
  EXPECT_EQ(hidden, 0);
  catmodel::failCall(at("Sub.1"), "GetShowAttr");
  EXPECT_EQ(tools.findHideShowState(at("Sub.1"), hidden), E_FAIL);
  EXPECT_EQ(count(errors(), err("findHideShowState", 9003, "Failed call : GetShowAttr")), 1);
}

TEST_F(RQ3CAAToolsNavigationTest, HiddenAndFlexibleComponentAncestorsInAContext) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart");
  auto& top = b.product("Top.CATProduct");
  auto& frame = top.newComponent("Frame");
  top.instance(frame).hidden().flexible();
  frame.component("Inner").instance(bolt);
  top.instance(b.product("Sub.CATProduct")).flexible();
  // Asking the builder for the same file name gives the product already described, so this bolt
  // ends up below the flexible Sub.1 placed one line above.
  b.product("Sub.CATProduct").instance(bolt);
  b.build();
  CATDocument* topDoc = b.document(top);
  CATIProduct* topRoot = catmodel::findProduct(topDoc, "");
  // The direct father Inner.1 is neither hidden nor flexible. Both flags come from Frame.1 one
  // level higher, so the search has to climb past the first component.
  CATIProduct* deep = catmodel::findProduct(topDoc, "Frame.1/Inner.1/Bolt.1");
  ASSERT_NE(deep, nullptr);

  unsigned char has = 0, hidden = 0, flexible = 0;
  EXPECT_EQ(tools.hasAParentComponentHideInContext(deep, topRoot, has, hidden), S_OK);
  EXPECT_EQ(has, 1);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(tools.hasAParentComponentWithFlexibilityInContext(deep, topRoot, has, flexible), S_OK);
  EXPECT_EQ(has, 1);
  EXPECT_EQ(flexible, 1);

  // The father Sub.1 is not a component: neither flag, however Sub.1 itself is set.
  CATIProduct* underSub = catmodel::findProduct(topDoc, "Sub.1/Bolt.1");
  EXPECT_EQ(tools.hasAParentComponentWithFlexibilityInContext(underSub, topRoot, has, flexible), S_OK);
  // Both outputs were 1 after the calls above, so the zeros show that they are written and not
  // just left alone.
  EXPECT_EQ(has, 0);
  EXPECT_EQ(flexible, 0);
  // Sub.1 really is flexible, so the zero above comes from its not being a component and not from
  // a missing setting.
  EXPECT_EQ(tools.getFlexibility(catmodel::findProduct(topDoc, "Sub.1"), flexible), S_OK);
  EXPECT_EQ(flexible, 1);

  // A root product has no father: only the hidden variant reports it.
  const std::string before = errors();
  EXPECT_EQ(tools.hasAParentComponentHideInContext(topRoot, topRoot, has, hidden), E_FAIL);
  EXPECT_EQ(tools.hasAParentComponentWithFlexibilityInContext(topRoot, topRoot, has, flexible), E_FAIL);
  // Only the text added since the snapshot is searched, so records left by the earlier calls
  // cannot disturb the counts.
  const std::string log = errors().substr(before.size());
  EXPECT_EQ(count(log, "hasAParentComponentHideInContext: 9003 - Error : Failed call : getParent"), 1);
  EXPECT_EQ(count(log, "hasAParentComponentWithFlexibilityInContext"), 0);

  catmodel::refuseInterface(catmodel::findProduct(topDoc, "Frame.1"), "CATIBlockMovable");
  // Set to 1 so that the change to 0 is visible. The refused interface counts as not flexible: the
  // call succeeds and only the log mentions it.
  flexible = 1;
  EXPECT_EQ(tools.getFlexibility(catmodel::findProduct(topDoc, "Frame.1"), flexible), S_OK);
  EXPECT_EQ(flexible, 0);
  EXPECT_EQ(count(errors(), err("getFlexibility", 9002, "Null object : pi_block_movable")), 1);
}

TEST_F(RQ3CAAToolsNavigationTest, TheConfiguredReferenceProduct) {
  ENVManagerTestPeer::text("CATIA_reference_product_partnumber", "Sub");
  // This check looks at the product itself, while isUnderRefProduct looks at its ancestors. Sub.2
  // therefore passes the first and fails the second.
  EXPECT_TRUE(RQ3CAAToolsCommon::isReferencesProduct(at("Sub.2")));
  EXPECT_FALSE(RQ3CAAToolsCommon::isReferencesProduct(at("Sub.2/Bolt.1")));
  // The direct father is the component Housing.1, so the search has to go on to Sub.2 above it.
  EXPECT_TRUE(tools.isUnderRefProduct(at("Sub.2/Housing.1/Bolt.1")));
  EXPECT_FALSE(tools.isUnderRefProduct(at("Sub.2")));  // the product itself is not tested
  EXPECT_FALSE(tools.isUnderRefProduct(at("Frame.1/Bolt.1")));
  // The configured text contains the ancestor's part number.
  ENVManagerTestPeer::text("CATIA_reference_product_partnumber", "Top-Assembly");
  // Top is contained in Top-Assembly, so the root matches as an ancestor. A short part number can
  // therefore match a longer configured text.
  EXPECT_TRUE(tools.isUnderRefProduct(at("Frame.1/Bolt.1")));
  // The check on the product itself does not accept such a partial match: the root has the part
  // number Top, not Top-Assembly.
  EXPECT_FALSE(RQ3CAAToolsCommon::isReferencesProduct(root()));
}

TEST_F(RQ3CAAToolsNavigationTest, ContextInstancesAndVisualisationNodes) {
  unsigned char flag = 0;
  const struct {
    const char* description;
    unsigned char context;
  } cases[] = {
      {"Context", 1}, {"Context TAVO_ID_12\nnote", 1}, {" Context", 0}, {"note\nContext", 0}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    // Building the handler from the product asks it for this interface. The description belongs to
    // the instance Sub.1, not to its reference.
    CATIPrdProperties_var properties = CATBaseUnknown_var(at("Sub.1"));
    properties->SetDescriptionInst(c.description);
    EXPECT_EQ(tools.isInsertReplaceRBRContextProduct(at("Sub.1"), flag), S_OK);
    // The text has to begin with the word itself. Whatever follows is ignored, while a leading
    // blank or an earlier line makes the answer 0. The call succeeds in each of these cases.
    EXPECT_EQ(flag, c.context);
  }
  EXPECT_EQ(tools.isInsertReplaceRBRContextProduct(nullptr, flag), E_INVALIDARG);
  EXPECT_EQ(count(errors(), err("isInsertReplaceRBRContextProduct", 9004,
                                "Failed operation : RQ3CAAToolsCommon::getInstanceDescription")),
            1);

  EXPECT_EQ(tools.isCATPartInVisuModeAnActivateNode(at("Bracket.1"), flag), S_OK);
  EXPECT_EQ(flag, 1);
  // A null product is not an error here: the flag goes back from 1 to 0 and the call succeeds,
  // unlike the check above.
  EXPECT_EQ(tools.isCATPartInVisuModeAnActivateNode(nullptr, flag), S_OK);
  EXPECT_EQ(flag, 0);
}

TEST_F(RQ3CAAToolsNavigationTest, AddingAComponentTakesTheNextFreeIndex) {
  // Top is described anew with a gap in its numbering, replacing the structure from SetUp for this
  // test.
  catmodel::SessionBuilder b(cad());
  auto& bracket = b.part("Bracket.CATPart");
  auto& top = b.product("Top.CATProduct");
  top.instance(bracket);  // Bracket.1
  top.instance(bracket, "Bracket.2");
  top.instance(bracket, "Bracket.4");
  // The file name differs but the part number is the same, so the new instance must be named after
  // the part number and share the count with the real brackets.
  b.part("Spare.CATPart").partNumber("Bracket");
  b.open(top).build();
  CATIProduct* topRoot = catmodel::findProduct(b.document(top), "");

  // With 1, 2 and 4 taken, the three additions have to use 3, 5 and 6. The gap is filled first,
  // and 4 is passed over.
  EXPECT_EQ(tools.addLinkInCATIA(topRoot, file("Bracket.CATPart")), S_OK);
  EXPECT_EQ(tools.addLinkInCATIA(topRoot, file("Bracket.CATPart")), S_OK);
  // Another file whose part is also numbered Bracket shares the names.
  EXPECT_EQ(tools.addLinkInCATIA(topRoot, file("Spare.CATPart")), S_OK);
  std::vector<std::string> names;
  for (CATIProduct* p : {catmodel::findProduct(b.document(top), "Bracket.1"),
                         catmodel::findProduct(b.document(top), "Bracket.2"),
                         catmodel::findProduct(b.document(top), "Bracket.3"),
                         catmodel::findProduct(b.document(top), "Bracket.4"),
                         catmodel::findProduct(b.document(top), "Bracket.5"),
                         catmodel::findProduct(b.document(top), "Bracket.6")})
    names.push_back(p ? pathOf(p) : "<none>");
  EXPECT_EQ(names, (std::vector<std::string>{"Top/Bracket.1", "Top/Bracket.2", "Top/Bracket.3",
                                             "Top/Bracket.4", "Top/Bracket.5", "Top/Bracket.6"}));
  // Three instances from the builder and three added ones. This also rules out an extra instance
  // under another name.
  EXPECT_EQ(topRoot->GetChildrenCount(), 6);
  EXPECT_TRUE(catmodel::findDocument(cad() + "/Spare.CATPart") != nullptr);

  EXPECT_EQ(tools.addLinkInCATIA(topRoot, file("Missing.CATPart")), E_FAIL);
  EXPECT_EQ(count(errors(), err("addLinkInCATIA", 9003, "Failed call : OpenDocument")), 1);
  // A file that cannot be opened leaves the assembly as it was, with no half-added child.
  EXPECT_EQ(topRoot->GetChildrenCount(), 6);

  EXPECT_EQ(tools.cutLinkInCATIA(topRoot, catmodel::findProduct(b.document(top), "Bracket.3")), S_OK);
  EXPECT_EQ(topRoot->GetChildrenCount(), 5);
  EXPECT_EQ(catmodel::findProduct(b.document(top), "Bracket.3"), nullptr);
}

}  // namespace
