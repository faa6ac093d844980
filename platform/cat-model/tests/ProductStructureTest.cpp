// Product structures: references and instances in context, placements,
// names, visibility and flexibility, the automation products collection.
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "CATIAProduct.h"
#include "CATIAProducts.h"
#include "CATIBlockMovable.h"
#include "CATILinkableObject.h"
#include "CATIMovable.h"
#include "CATIVisProperties.h"
#include "CATScriptUtilities.h"
#include "ModelTest.h"

namespace {

class ProductStructureTest : public ModelTest {
 protected:
  // Top
  //   Sub.1 (Sub.CATProduct, at x=100, flexible)
  //     Bolt.1 (at y=10), Bolt.2
  //     Frame.1 (a component of Sub, at z=5)
  //       Bolt.1 (at x=1)
  //   Bolt.1 (hidden), Bolt.2 (show attribute 3), Bolt.3 (show attribute 4)
  void SetUp() override {
    ModelTest::SetUp();
    catmodel::SessionBuilder b(dir());
    auto& bolt = b.part("Bolt.CATPart");
    auto& sub = b.product("Sub.CATProduct");
    sub.instance(bolt).translated(0, 10, 0);
    sub.instance(bolt);
    auto& frame = sub.newComponent("Frame");
    sub.instance(frame).translated(0, 0, 5);
    frame.instance(bolt).translated(1, 0, 0);
    auto& top = b.product("Top.CATProduct");
    top.instance(sub).translated(100, 0, 0).flexible();
    top.instance(bolt).hidden();
    top.instance(bolt).showAttribute(3);
    top.instance(bolt).showAttribute(4);
    b.build();
    top_ = b.document(top);
    sub_ = b.document(sub);
    bolt_ = b.document(bolt);
    ASSERT_NE(top_, nullptr);
  }
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  static CATDocument* documentOf(const CATIProduct_var& p) {
    auto* l = query<CATILinkableObject>(p.get());
    if (!l) return nullptr;
    CATDocument* d = l->GetDocument();
    l->Release();
    return d;
  }
  static double coefficient(CATIProduct* p, int i, CATIProduct* context = nullptr) {
    auto* m = query<CATIMovable>(p);
    CATIMovable* c = context ? query<CATIMovable>(context) : nullptr;
    CATMathTransformation t;
    HRESULT hr = context ? m->GetPosition(t, c) : m->GetAbsPosition(t);
    m->Release();
    if (c) c->Release();
    return SUCCEEDED(hr) ? t.GetCoefficient(i) : -999;
  }
  CATDocument* top_ = nullptr;
  CATDocument* sub_ = nullptr;
  CATDocument* bolt_ = nullptr;
};

TEST_F(ProductStructureTest, FathersClimbToTheRootTheProductWasReachedFrom) {
  CATIProduct* deep = at("Sub.1/Frame.1/Bolt.1");
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep, at("Sub.1/Frame.1/Bolt.1"));  // one object per path
  CATIProduct_var frame = deep->GetFatherProduct();
  EXPECT_EQ(name(frame), "Frame.1");
  CATIProduct_var sub = frame->GetFatherProduct();
  EXPECT_EQ(name(sub), "Sub.1");
  CATIProduct_var root = sub->GetFatherProduct();
  EXPECT_EQ(root.get(), catmodel::findProduct(top_, ""));
  EXPECT_EQ(root->GetFatherProduct(), NULL_var);
  EXPECT_TRUE(root->IsReference());
  EXPECT_FALSE(deep->IsReference());
  // The root's reference is the root itself; an instance's reference lives in its file.
  EXPECT_EQ(root->GetReferenceProduct().get(), root.get());
  EXPECT_EQ(documentOf(deep->GetReferenceProduct()), bolt_);
  // A component's reference lives in the document of its father's reference.
  EXPECT_EQ(documentOf(frame->GetReferenceProduct()), sub_);
  EXPECT_EQ(documentOf(sub->GetReferenceProduct()), sub_);
  EXPECT_EQ(text(frame->GetPartNumber()), "Frame");
}

TEST_F(ProductStructureTest, ChildrenAreListedByInterfaceDirectAndAtAllLevels) {
  CATIProduct* root = at("");
  EXPECT_EQ(root->GetChildrenCount(), 4);
  CATListValCATBaseUnknown_var* direct = root->GetChildren("CATIProduct");
  ASSERT_EQ(direct->Size(), 4);
  EXPECT_EQ(name(CATIProduct_var((*direct)[1])), "Sub.1");
  delete direct;
  CATListValCATBaseUnknown_var* all = root->GetAllChildren("CATIProduct");
  std::vector<std::string> names;
  for (int i = 1; i <= all->Size(); ++i) names.push_back(name(CATIProduct_var((*all)[i])));
  delete all;
  EXPECT_EQ(names, (std::vector<std::string>{"Sub.1", "Bolt.1", "Bolt.2", "Frame.1", "Bolt.1", "Bolt.1",
                                             "Bolt.2", "Bolt.3"}));
  CATListValCATBaseUnknown_var* none = root->GetChildren("CATIDesignTable");
  EXPECT_EQ(none->Size(), 0);
  delete none;
}

TEST_F(ProductStructureTest, FindInstanceGivesTheInstanceSeenFromAContext) {
  CATIProduct* deep = at("Sub.1/Frame.1/Bolt.1");
  CATIProduct* subRoot = catmodel::findProduct(sub_, "");
  // The same instance seen from the root of the document that holds its father.
  CATIProduct_var inSub = deep->FindInstance(subRoot);
  ASSERT_NE(inSub, NULL_var);
  EXPECT_EQ(inSub.get(), catmodel::findProduct(sub_, "Frame.1/Bolt.1"));
  EXPECT_EQ(inSub->GetFatherProduct()->GetFatherProduct().get(), subRoot);
  // Seen from its own root, a product is itself.
  EXPECT_EQ(deep->FindInstance(at("")).get(), deep);
  // A reference: its first instance below the context, depth first.
  CATIProduct_var subReference = at("Sub.1")->GetReferenceProduct();
  EXPECT_EQ(subReference->FindInstance(at("")).get(), at("Sub.1"));
  CATIProduct_var boltReference = deep->GetReferenceProduct();
  EXPECT_EQ(boltReference->FindInstance(at("")).get(), at("Sub.1/Bolt.1"));
  // Nothing of Top is below Sub.
  EXPECT_EQ(at("Bolt.3")->FindInstance(subRoot), NULL_var);
  EXPECT_EQ(deep->FindInstance(NULL_var), NULL_var);
}

TEST_F(ProductStructureTest, FindInstanceAskedAgainAnswersForTheStructureAsItIsThen) {
  // Bolt.3 is made to lead to Sub, then back to Bolt: the same question, asked
  // twice after each change, follows it.
  CATIProduct_var held(at("Bolt.3"));
  CATIProduct* boltRoot = catmodel::findProduct(bolt_, "");
  CATIProduct* subRoot = catmodel::findProduct(sub_, "");
  ASSERT_EQ(at("")->ReplaceProduct(held, subRoot), S_OK);
  CATIProduct_var deep(at("Bolt.3/Frame.1/Bolt.1"));
  ASSERT_NE(deep, NULL_var);
  CATIProduct* inSub = catmodel::findProduct(sub_, "Frame.1/Bolt.1");
  struct Step {
    const char* change;
    CATIProduct* reference;  // where Bolt.3 leads (null: left as it is)
    CATIProduct* seenFromSub;
  };
  const Step steps[] = {{"first asked", nullptr, inSub},
                        {"Bolt.3 leads to Bolt", boltRoot, nullptr},
                        {"Bolt.3 leads to Sub again", subRoot, inSub}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    if (step.reference) {
      ASSERT_EQ(at("")->ReplaceProduct(held, step.reference), S_OK);
    }
    for (int ask = 0; ask < 2; ++ask) EXPECT_EQ(deep->FindInstance(subRoot).get(), step.seenFromSub);
  }
  // The record on the way goes: nothing is seen from Sub any longer.
  ASSERT_EQ(subRoot->RemoveProduct(catmodel::findProduct(sub_, "Frame.1")), S_OK);
  EXPECT_EQ(deep->FindInstance(subRoot), NULL_var);
}

TEST_F(ProductStructureTest, AHeldProductFollowsEachChangeOfWhatItsInstanceLeadsTo) {
  // Asked before and after each change, through handles held across them; no
  // record goes, only where Bolt.3 leads.
  CATIProduct_var held(at("Bolt.3"));
  CATIProduct* boltRoot = catmodel::findProduct(bolt_, "");
  CATIProduct* subRoot = catmodel::findProduct(sub_, "");
  struct Step {
    CATIProduct* reference;
    int children;
  };
  const Step steps[] = {{subRoot, 3}, {boltRoot, 0}, {subRoot, 3}};
  EXPECT_EQ(held->GetReferenceProduct().get(), boltRoot);
  for (const Step& step : steps) {
    ASSERT_EQ(at("")->ReplaceProduct(held, step.reference), S_OK);
    EXPECT_EQ(held->GetReferenceProduct().get(), step.reference);
    EXPECT_EQ(held->GetChildrenCount(), step.children);
    CATIProduct_var child = step.children ? at("Bolt.3/Frame.1/Bolt.1") : nullptr;
    EXPECT_EQ(child != NULL_var && child->GetFatherProduct() != NULL_var, step.children > 0);
  }
  // A path through it that was found once stops holding when the instance leads elsewhere.
  CATIProduct_var deep(at("Bolt.3/Frame.1"));
  ASSERT_NE(deep->GetReferenceProduct(), NULL_var);
  ASSERT_EQ(at("")->ReplaceProduct(held, boltRoot), S_OK);
  EXPECT_EQ(deep->GetReferenceProduct(), NULL_var);
  EXPECT_EQ(deep->GetFatherProduct(), NULL_var);
  ASSERT_EQ(at("")->ReplaceProduct(held, subRoot), S_OK);
  EXPECT_EQ(deep->GetFatherProduct().get(), held.get());
}

TEST_F(ProductStructureTest, PlacementsComposeAlongThePathAndRelativeToAContext) {
  CATIProduct* deep = at("Sub.1/Frame.1/Bolt.1");
  // Absolute: Sub.1 at x=100, Frame.1 at z=5, Bolt.1 at x=1.
  EXPECT_EQ(coefficient(deep, 9), 101);
  EXPECT_EQ(coefficient(deep, 11), 5);
  EXPECT_EQ(coefficient(deep, 0), 1);
  // Relative to Sub's reference (looking through the component) and to Sub.1.
  CATIProduct_var subReference = at("Sub.1")->GetReferenceProduct();
  EXPECT_EQ(coefficient(deep, 9, subReference), 1);
  EXPECT_EQ(coefficient(deep, 11, subReference), 5);
  EXPECT_EQ(coefficient(deep, 9, at("Sub.1")), 1);
  EXPECT_EQ(coefficient(at("Sub.1/Bolt.1"), 10, at("Sub.1/Frame.1")),
            10);  // a sibling: through the root frame
  EXPECT_EQ(coefficient(at("Sub.1/Bolt.1"), 9, at("Sub.1/Frame.1")), 0);
  // A reference sits at the identity; a context that is not above fails.
  EXPECT_EQ(coefficient(at(""), 0), 1);
  EXPECT_EQ(coefficient(deep, 0, catmodel::findProduct(bolt_, "")), -999);
}

TEST_F(ProductStructureTest, InstanceNamesStayUniqueAmongSiblings) {
  CATIProduct* bolt2 = at("Bolt.2");
  EXPECT_EQ(bolt2->SetPrdInstanceName("Bolt.1"), E_FAIL);  // a sibling's name
  EXPECT_EQ(bolt2->SetPrdInstanceName(""), E_FAIL);
  EXPECT_EQ(bolt2->SetPrdInstanceName("Bolt.2"), S_OK);               // its own
  EXPECT_EQ(at("Sub.1/Bolt.2")->SetPrdInstanceName("Bolt.9"), S_OK);  // another father
  EXPECT_TRUE(sub_->IsDirty());
  EXPECT_FALSE(top_->IsDirty());
  EXPECT_EQ(name(at("Sub.1/Bolt.9")), "Bolt.9");

  // New components are named after the part number with the next free number.
  auto* automation = query<CATIAProduct>(at(""));
  CATIAProducts* products = nullptr;
  ASSERT_EQ(automation->get_Products(products), S_OK);
  CATVariant file;
  CATScriptUtilities::BuildVariant(CATUnicodeString(bolt_->StorageName()), file);
  CATSafeArrayVariant* files = CATScriptUtilities::BuildSafeArrayVariant(&file, 1);
  CATBSTR all = SysAllocString(u"All");
  ASSERT_EQ(products->AddComponentsFromFiles(*files, all), S_OK);
  SysFreeString(all);
  SafeArrayDestroy(files);
  VariantClear(&file);
  CATLONG count = 0;
  products->get_Count(count);
  EXPECT_EQ(count, 5);
  CATVariant index;
  CATScriptUtilities::BuildVariant(count, index);
  CATIAProduct* last = nullptr;
  ASSERT_EQ(products->Item(index, last), S_OK);
  CATBSTR lastName = nullptr;
  last->get_Name(lastName);
  EXPECT_EQ(std::u16string(lastName), u"Bolt.4");
  SysFreeString(lastName);
  last->Release();
  CATScriptUtilities::BuildVariant(CATLONG(6), index);
  EXPECT_EQ(products->Item(index, last), E_FAIL);
  products->Release();
  automation->Release();
  EXPECT_TRUE(top_->IsDirty());
}

TEST_F(ProductStructureTest, ProductsByPositionFollowEachChangeOfTheChildren) {
  // Bolt.3 made to lead to Sub and back (Sub.1 keeps Sub loaded).
  CATIProduct_var held(at("Bolt.3"));
  CATIProduct* boltRoot = catmodel::findProduct(bolt_, "");
  CATIProduct* subRoot = catmodel::findProduct(sub_, "");
  CATIProduct_var firstBolt(catmodel::findProduct(sub_, "Bolt.1"));
  auto* automation = query<CATIAProduct>(held.get());
  CATIAProducts* products = nullptr;
  ASSERT_EQ(automation->get_Products(products), S_OK);
  // The names at positions 1 to 3, "-" where there is none.
  auto names = [&] {
    std::u16string all;
    for (CATLONG i = 1; i <= 3; ++i) {
      CATVariant index;
      CATScriptUtilities::BuildVariant(i, index);
      CATIAProduct* item = nullptr;
      CATBSTR itemName = nullptr;
      if (FAILED(products->Item(index, item))) {
        all += u"-";
      } else {
        item->get_Name(itemName);
        all += itemName;
        SysFreeString(itemName);
        item->Release();
      }
      if (i < 3) all += u" ";
    }
    return all;
  };
  struct Step {
    const char* change;
    std::function<void()> make;
    const char16_t* names;
  };
  const Step steps[] = {
      {"as built", [] {}, u"- - -"},
      {"Bolt.3 leads to Sub", [&] { ASSERT_EQ(at("")->ReplaceProduct(held, subRoot), S_OK); },
       u"Bolt.1 Bolt.2 Frame.1"},
      {"Bolt.3 leads to Bolt", [&] { ASSERT_EQ(at("")->ReplaceProduct(held, boltRoot), S_OK); }, u"- - -"},
      {"Bolt.3 leads to Sub again", [&] { ASSERT_EQ(at("")->ReplaceProduct(held, subRoot), S_OK); },
       u"Bolt.1 Bolt.2 Frame.1"},
      {"Sub's first bolt removed", [&] { ASSERT_EQ(subRoot->RemoveProduct(firstBolt), S_OK); },
       u"Bolt.2 Frame.1 -"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    for (int ask = 0; ask < 2; ++ask) EXPECT_EQ(names(), std::u16string(step.names));
  }
  products->Release();
  automation->Release();
}

TEST_F(ProductStructureTest, ShowAttributesAndFlexibilityAreThoseOfTheInstances) {
  auto show = [&](const std::string& path) {
    auto* vis = query<CATIVisProperties>(at(path));
    CATVisPropertiesValues values;
    int attribute = -1;
    if (vis->IsGeomTypeDefined(CATVPGlobalType) == S_OK &&
        vis->GetPropertiesAtt(values, CATVPShow, CATVPGlobalType) == S_OK)
      values.GetShowAttr(attribute);
    vis->Release();
    return attribute;
  };
  EXPECT_EQ(show("Sub.1"), 0);
  EXPECT_EQ(show("Bolt.1"), 1);
  EXPECT_EQ(show("Bolt.2"), 3);
  EXPECT_EQ(show("Bolt.3"), 4);
  auto* vis = query<CATIVisProperties>(at("Bolt.1"));
  CATVisPropertiesValues values;
  EXPECT_EQ(vis->GetPropertiesAtt(values, 1, CATVPGlobalType), E_FAIL);  // only the show property is held
  catmodel::failCall(at("Bolt.1"), "GetShowAttr");
  ASSERT_EQ(vis->GetPropertiesAtt(values, CATVPShow, CATVPGlobalType), S_OK);
  CATShowAttribut attribute;
  EXPECT_EQ(values.GetShowAttr(attribute), E_FAIL);
  vis->Release();

  auto flexible = [&](const std::string& path) {
    auto* block = query<CATIBlockMovable>(at(path));
    bool f = block->IsFlexible();
    block->Release();
    return f;
  };
  EXPECT_TRUE(flexible("Sub.1"));
  EXPECT_FALSE(flexible("Sub.1/Frame.1"));
}

// An instance made rigid, flexible and placed again in its father's
// reference; a reference is no instance.
TEST_F(ProductStructureTest, AnInstanceIsMadeRigidAndPlaced) {
  auto* block = query<CATIBlockMovable>(at("Sub.1"));
  ASSERT_EQ(block->SetRigid(), S_OK);
  EXPECT_FALSE(block->IsFlexible());
  EXPECT_TRUE(top_->IsDirty());
  ASSERT_EQ(block->SetFlexible(), S_OK);
  EXPECT_TRUE(block->IsFlexible());
  block->Release();
  auto* root = query<CATIBlockMovable>(at(""));
  EXPECT_EQ(root->SetFlexible(), E_FAIL);
  root->Release();

  auto* bolt = query<CATIMovable>(at("Sub.1/Bolt.1"));
  auto* sub = query<CATIMovable>(at("Sub.1"));
  const double moved[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 3, 4, 5};
  ASSERT_EQ(bolt->SetPosition(CATMathTransformation(moved)), S_OK);
  EXPECT_TRUE(sub_->IsDirty());
  CATMathTransformation placed;
  ASSERT_EQ(bolt->GetPosition(placed, sub), S_OK);
  double numbers[12];
  placed.GetCoefficients(numbers);
  EXPECT_EQ(std::vector<double>(numbers, numbers + 12), std::vector<double>(moved, moved + 12));
  // In Top, Sub.1's placement comes first.
  ASSERT_EQ(bolt->GetAbsPosition(placed), S_OK);
  placed.GetCoefficients(numbers);
  EXPECT_EQ(numbers[9], 103);
  bolt->Release();
  sub->Release();
}

TEST_F(ProductStructureTest, RemovingAChildUnloadsWhatOnlyItUsed) {
  CATIProduct* sub = at("Sub.1");
  EXPECT_EQ(at("")->RemoveProduct(at("Sub.1/Bolt.1")), E_FAIL);  // not a direct child
  CATIProduct_var keep(sub);
  // A path through it, asked once while its records live.
  CATIProduct_var below(at("Sub.1/Bolt.1"));
  EXPECT_EQ(name(below), "Bolt.1");
  EXPECT_NE(below->GetReferenceProduct(), NULL_var);
  const std::string subFile = text(sub_->StorageName());
  ASSERT_EQ(at("")->RemoveProduct(sub), S_OK);
  EXPECT_EQ(at("Sub.1"), nullptr);
  EXPECT_EQ(catmodel::findDocument(subFile), nullptr);                     // only Sub.1 used it
  EXPECT_NE(catmodel::findDocument(text(bolt_->StorageName())), nullptr);  // Bolt.1 of Top still does
  // A handle kept on a product that left answers failures, safely.
  EXPECT_EQ(keep->GetFatherProduct(), NULL_var);
  EXPECT_EQ(name(keep), "<none>");
  EXPECT_EQ(keep->GetChildrenCount(), 0);
  EXPECT_EQ(name(below), "<none>");
  EXPECT_EQ(below->GetReferenceProduct(), NULL_var);
  EXPECT_EQ(below->GetFatherProduct(), NULL_var);
}

TEST_F(ProductStructureTest, AGhostLinkCountsChildrenTheReferenceNoLongerHas) {
  mkdir((dir() + "/ghost").c_str(), 0755);
  catmodel::SessionBuilder b(dir() + "/ghost");
  auto& sub = b.product("Sub.CATProduct");
  sub.instance(b.part("Nut.CATPart"));
  auto& top = b.product("Top.CATProduct");
  top.instance(sub).ghostChildren(2);
  b.build();
  CATIProduct* instance = catmodel::findProduct(b.document(top), "Sub.1");
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->GetChildrenCount(), 3);
  EXPECT_EQ(instance->GetReferenceProduct()->GetChildrenCount(), 1);
  CATListValCATBaseUnknown_var* children = instance->GetChildren("CATIProduct");
  EXPECT_EQ(children->Size(), 1);
  delete children;
  // The record keeps it through a save and a new session.
  CATDocument* topDocument = b.document(top);
  ASSERT_EQ(CATDocumentServices::Save(*topDocument), S_OK);
  const CATUnicodeString storage = topDocument->StorageName();
  catmodel::reset();
  CATSession* session = nullptr;
  ASSERT_EQ(Create_Session("again", session), S_OK);
  CATDocument* reopened = nullptr;
  ASSERT_EQ(CATDocumentServices::OpenDocument(storage, reopened), S_OK);
  CATIProduct* again = catmodel::findProduct(reopened, "Sub.1");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetChildrenCount(), 3);
}

}  // namespace
