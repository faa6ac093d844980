// Shape representations of products and the active one per instance.
#include "CATIAProduct.h"
#include "CATILinkableObject.h"
#include "CATIProductInSession.h"
#include "ModelTest.h"

namespace {

// Three instances share one bolt reference, so a change made for one instance can be told from a
// change made for all of them.
class ShapeRepTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    catmodel::SessionBuilder b(dir());
    auto& housing = b.cgr("Housing.cgr");
    auto& lid = b.document("Lid.model");
    auto& top = b.product("Top.CATProduct");
    // A cgr-represented component: a foreign file as its only representation.
    top.component("Housing").shapeRep("Default", housing).defaultRep("Default");
    // The representation is added to the part's root product; document() then leads back to the
    // document, which is what instance() is given below.
    auto& bolt = b.part("Bolt.CATPart").root().shapeRep("Light", lid).document();
    top.instance(bolt);
    top.instance(bolt);
    top.instance(bolt);
    b.build();
    top_ = b.document(top);
    // Kept as a name and not as a document pointer, because Lid.model enters and leaves the
    // session as representations are shown.
    lid_ = lid.storageName();
  }
  CATIProduct* at(const std::string& p) { return catmodel::findProduct(top_, p); }
  // An empty name is a valid answer, so a failed call gets a text of its own.
  static std::string active(CATIProduct* p) {
    auto* s = query<CATIProductInSession>(p);
    CATUnicodeString n;
    std::string out = SUCCEEDED(s->GetActiveShapeName(n)) ? text(n) : "<failed>";
    s->Release();
    return out;
  }
  // With all at 0 only the given instance changes; with 1 every instance of its reference does.
  static HRESULT activate(CATIProduct* p, const char* shape, int all) {
    auto* s = query<CATIProductInSession>(p);
    HRESULT hr = s->SetActiveShapeRep(shape, all);
    s->Release();
    return hr;
  }
  // Reads the path of the representation with the given name. On failure path is still null, which
  // SysFreeString accepts.
  static std::string pathOf(CATIProduct* p, const char* shape) {
    auto* a = query<CATIAProduct>(p);
    CATBSTR name = SysAllocString(CATUnicodeString(shape).GetText16().c_str());
    CATBSTR path = nullptr;
    std::string out = "<failed>";
    if (SUCCEEDED(a->GetShapePathName(name, path))) {
      CATUnicodeString s;
      s.SetText16(path);
      out = text(s);
    }
    SysFreeString(name);
    SysFreeString(path);
    a->Release();
    return out;
  }
  CATDocument* top_ = nullptr;
  std::string lid_;
};

TEST_F(ShapeRepTest, AComponentHasItsForeignFileAsItsOnlyRepresentation) {
  CATIProduct* housing = at("Housing.1");
  auto* a = query<CATIAProduct>(housing);
  short count = 0;
  ASSERT_EQ(a->GetNumberOfShapes(count), S_OK);
  EXPECT_EQ(count, 1);
  CATBSTR master = nullptr;
  a->GetMasterShapeRepresentationPathName(master);
  EXPECT_EQ(std::u16string(master), CATUnicodeString(path("Housing.cgr").c_str()).GetText16());
  SysFreeString(master);
  a->Release();
  CATUnicodeString name;
  ASSERT_EQ(housing->GetDefaultShapeName(name), S_OK);
  EXPECT_EQ(text(name), "Default");
  // The shown representation is loaded, and can be had as a linkable object.
  CATILinkableObject* rep = nullptr;
  ASSERT_EQ(housing->GetShapeRep(rep, "Default"), S_OK);
  EXPECT_STREQ(rep->GetDocument()->IsA(), "cgr");
  rep->Release();
}

TEST_F(ShapeRepTest, RepresentationsAreAddedRemovedAndRefusedByName) {
  CATIProduct* bolt = at("Bolt.1");
  // The fixture added only "Light"; "Default" is there without being added.
  EXPECT_EQ(pathOf(bolt, "Default"), path("Bolt.CATPart"));  // the part itself
  EXPECT_EQ(pathOf(bolt, "Light"), lid_);
  // The answer is 1 for added and 0 for refused, not an HRESULT, so SUCCEEDED would take both for
  // success.
  EXPECT_EQ(bolt->AddShapeRepresentation("cgr", "C:\\x\\b.cgr", "Shape 1"), 1);
  EXPECT_EQ(bolt->AddShapeRepresentation("cgr", "C:\\x\\c.cgr", "Shape 1"), 0);  // name in use
  EXPECT_EQ(bolt->AddShapeRepresentation("cgr", "", "Shape 2"), 0);
  // The name and path that follow would be accepted, so the 0 comes from the failure set here. It
  // is cleared before the next calls.
  catmodel::failCall(bolt, "AddShapeRepresentation");
  EXPECT_EQ(bolt->AddShapeRepresentation("cgr", "C:\\x\\d.cgr", "Shape 3"), 0);
  catmodel::clearFaults(bolt);
  // Added to the reference: every instance sees it.
  EXPECT_EQ(pathOf(at("Bolt.2"), "Shape 1"), "C:\\x\\b.cgr");
  CATILinkableObject* rep = nullptr;
  EXPECT_EQ(bolt->GetShapeRep(rep, "Shape 1"), E_FAIL);  // its file is not in the session
  EXPECT_EQ(bolt->RemoveShapeRep("Shape 1"), S_OK);
  // The first removal took the name away, so a second one finds nothing.
  EXPECT_EQ(bolt->RemoveShapeRep("Shape 1"), E_FAIL);
  EXPECT_EQ(pathOf(bolt, "Shape 1"), "<failed>");
  CATDocument* boltDocument = catmodel::findDocument(path("Bolt.CATPart"));
  // The representations belong to the reference, so changing them through an instance marks the
  // part's own document as changed.
  EXPECT_TRUE(boltDocument->IsDirty());
}

TEST_F(ShapeRepTest, ActivationIsForOneInstanceOrForAllInstancesOfTheReference) {
  EXPECT_EQ(catmodel::findDocument(lid_), nullptr);
  ASSERT_EQ(activate(at("Bolt.2"), "Light", 0), S_OK);
  // Nothing was activated for Bolt.1, so its name is empty even though Bolt.2 now shows "Light".
  EXPECT_EQ(active(at("Bolt.1")), "");
  EXPECT_EQ(active(at("Bolt.2")), "Light");
  EXPECT_NE(catmodel::findDocument(lid_), nullptr);  // the shown representation is loaded
  // Asked through Bolt.1 with 1, this also replaces the "Light" set for Bolt.2 alone.
  ASSERT_EQ(activate(at("Bolt.1"), "Default", 1), S_OK);
  for (const char* p : {"Bolt.1", "Bolt.2", "Bolt.3"}) EXPECT_EQ(active(at(p)), "Default") << p;
  EXPECT_EQ(catmodel::findDocument(lid_), nullptr);  // not shown any more
  EXPECT_EQ(activate(at("Bolt.1"), "Nothing", 1), E_FAIL);
  // Unlike an unknown name, an empty one is accepted and clears the instance's active
  // representation.
  ASSERT_EQ(activate(at("Bolt.3"), "", 0), S_OK);
  EXPECT_EQ(active(at("Bolt.3")), "");
}

}  // namespace
