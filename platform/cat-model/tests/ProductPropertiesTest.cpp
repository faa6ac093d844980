// Properties of products in the model: the reference's PDM properties, the
// instance's own attributes, the knowledge attributes a product offers with
// their values, the automation collection of user properties, and all of it
// kept by the document's file.
#include <string>
#include <vector>

#include "CATIAParameters.h"
#include "CATIAProduct.h"
#include "CATIAttributesDescription.h"
#include "CATICkeParm.h"
#include "CATICkeParmFactory.h"
#include "CATICkeRelationFactory.h"
#include "CATIContainer.h"
#include "CATIInstance.h"
#include "CATIParmPublisher.h"
#include "CATIPrdProperties.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "ModelTest.h"

namespace {

//   Top.CATProduct: Bolt.1, Bolt.2 (Bolt.CATPart with PDM properties and user properties), Sub.1
//   Sub.CATProduct: Bolt.1
class ProductPropertiesTest : public ModelTest {
 protected:
  // The base set-up runs first because the builder writes into the folder that dir() names. What
  // is built here is the starting state every test relies on, so a changed value or a changed
  // order shows up in the expected strings below.
  void SetUp() override {
    ModelTest::SetUp();
    catmodel::SessionBuilder b(dir());
    // The reference stays in use after more documents are added: sub and top both place bolt as an
    // instance, so one part stands behind Bolt.1, Bolt.2 and Sub.1/Bolt.1.
    auto& bolt = b.part("Bolt.CATPart");
    bolt.definition("Hex bolt").revision("B").nomenclature("M8").descriptionRef("two\nlines").source(2);
    bolt.property("Material", "Steel").property("Coated", true);
    // Declared with a type but no value, which attributes() prints as "Finish:String=-".
    bolt.root().unsetProperty("Finish", "String");
    bolt.root().attributes().attribute("Mass", 0.25).attribute("Grade", 8).unsetAttribute("Lot", tk_string);
    // The value is a feature, not a text or a number; it covers the case where AsString fails and
    // attributes() prints "?".
    bolt.root().attributes().attribute("Body", bolt.body("PartBody"));
    auto& sub = b.product("Sub.CATProduct");
    sub.instance(bolt);
    auto& top = b.product("Top.CATProduct");
    // Only the first instance gets "Order", so the tests can tell an instance's own attribute from
    // one shared through the reference.
    top.instance(bolt).attributes().attribute("Order", "10");
    top.instance(bolt);
    top.instance(sub);
    b.open(top).build();
    // Asked for after build(), and the starting point of each lookup in at().
    top_ = b.document(top);
  }
  // The path joins instance names with "/", as in "Sub.1/Bolt.1"; an empty path gives the root
  // product of top_.
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  // Joins the five PDM values with "|", so one comparison covers them all. A missing interface or
  // any failing getter gives "<failed>", which keeps a failure apart from properties that are
  // merely empty.
  static std::string pdm(CATIProduct* product) {
    CATIPrdProperties_var p = CATBaseUnknown_var(product);
    CATUnicodeString definition, revision, nomenclature, description;
    int source = -1;
    if (!p || FAILED(p->GetDefinition(definition)) || FAILED(p->GetRevision(revision)) ||
        FAILED(p->GetNomenclature(nomenclature)) || FAILED(p->GetDescriptionRef(description)) ||
        FAILED(p->GetSource(source)))
      return "<failed>";
    return text(definition) + "|" + text(revision) + "|" + text(nomenclature) + "|" + text(description) +
           "|" + std::to_string(source);
  }
  // name:type=value per attribute ("-" without value, "?" without text form).
  static std::vector<std::string> attributes(CATIProduct* product) {
    std::vector<std::string> out;
    CATIAttributesDescription_var description = CATBaseUnknown_var(product);
    CATIInstance_var instance = CATBaseUnknown_var(product);
    CATListValCATAttributeInfos infos;
    // Both interfaces are needed: the description lists names and types, the instance gives the
    // values. A failure yields a single "<failed>" entry rather than an empty list, which would
    // look like a product without attributes.
    if (!description || !instance || FAILED(description->List(&infos))) return {"<failed>"};
    for (int i = 1; i <= infos.Size(); ++i) {
      std::string line = text(infos[i].Name()) + ":" + text(infos[i].Type()->Name()) + "=";
      // A null result stands for an attribute without value. Anything else is counted and is
      // released once its text has been copied into the line.
      CATIValue* value = instance->GetValue(infos[i].Name());
      CATUnicodeString shown;
      line += !value ? "-" : SUCCEEDED(value->AsString(shown)) ? text(shown) : "?";
      if (value) value->Release();
      out.push_back(line);
    }
    return out;
  }
  static std::string attribute(CATIProduct* product, const char* name) {
    CATISpecAttrAccess_var access = CATBaseUnknown_var(product);
    CATISpecAttrKey* key = !!access ? access->GetAttrKey(name) : nullptr;
    if (!key) return "<none>";
    const std::string value = text(access->GetString(key));
    key->Release();
    return value;
  }

  CATDocument* top_ = nullptr;
};

TEST_F(ProductPropertiesTest, TheReferencesPdmPropertiesAreWrittenThroughAnyOfItsProducts) {
  EXPECT_EQ(pdm(at("Bolt.1")), "Hex bolt|B|M8|two\nlines|2");
  // Writes through the instance inside Sub.1, then reads through the part's own root product: both
  // reach the same reference.
  CATIPrdProperties_var properties = CATBaseUnknown_var(at("Sub.1/Bolt.1"));
  EXPECT_EQ(properties->SetRevision("C"), S_OK);
  EXPECT_EQ(properties->SetDescriptionRef(""), S_OK);
  CATDocument* part = catmodel::findDocument((dir() + "/Bolt.CATPart").c_str());
  EXPECT_EQ(pdm(catmodel::findProduct(part, "")), "Hex bolt|C|M8||2");
  // The root product of Top was given no PDM properties: four empty texts and source 0.
  EXPECT_EQ(pdm(at("")), "||||0");
  // The values belong to the part, so only its document is changed by the edit, not the assembly
  // it was reached through.
  EXPECT_TRUE(part->IsDirty());
  EXPECT_FALSE(top_->IsDirty());

  catmodel::failCall(at("Bolt.2"), "SetDefinition", E_ACCESSDENIED);
  EXPECT_EQ(CATIPrdProperties_var(CATBaseUnknown_var(at("Bolt.2")))->SetDefinition("x"), E_ACCESSDENIED);
  // Bolt.1 shares the reference with Bolt.2, so a refused "x" that had still been stored would
  // show here.
  EXPECT_EQ(pdm(at("Bolt.1")), "Hex bolt|C|M8||2");
}

TEST_F(ProductPropertiesTest, AnInstanceHasAttributesOfItsOwn) {
  EXPECT_EQ(attribute(at("Bolt.1"), "Order"), "10");
  EXPECT_EQ(attribute(at("Bolt.2"), "Order"), "<none>");
  EXPECT_EQ(attribute(at("Bolt.1"), "Mass"), "<none>");  // the reference's are not the instance's
  EXPECT_NE(attribute(at("Bolt.1")->GetReferenceProduct().get(), "Mass"), "<none>");

  CATISpecObject_var spec = CATBaseUnknown_var(at("Bolt.2"));
  CATISpecAttrKey* key = spec->AddAttribute("Order", tk_string);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(CATISpecAttrAccess_var(spec)->SetString(key, "20"), S_OK);
  key->Release();
  EXPECT_EQ(attribute(at("Bolt.2"), "Order"), "20");
  EXPECT_EQ(attribute(at("Bolt.1"), "Order"), "10");
  EXPECT_EQ(attribute(at("Sub.1/Bolt.1"), "Order"), "<none>");
}

TEST_F(ProductPropertiesTest, AProductOffersItsReferencesPropertiesAsKnowledgeAttributes) {
  // The vectors are compared in order: the six PDM properties, then the user properties, then the
  // attributes of the part's root, each group as SetUp() added it. Bolt.1's own "Order" is absent,
  // and source 2 reads as "Bought".
  const std::vector<std::string> expected{
      "PartNumber:String=Bolt", "Revision:String=B",    "Definition:String=Hex bolt",
      "Nomenclature:String=M8", "Source:Source=Bought", "DescriptionRef:String=two\nlines",
      "Material:String=Steel",  "Coated:Boolean=true",  "Finish:String=-",
      "Mass:Real=0.25",         "Grade:Integer=8",      "Lot:String=-",
      "Body:Feature=?"};
  EXPECT_EQ(attributes(at("Bolt.1")), expected);
  EXPECT_EQ(attributes(at("Sub.1/Bolt.1")), expected);
  CATIInstance_var instance = CATBaseUnknown_var(at("Bolt.1"));
  EXPECT_EQ(instance->GetValue("Unknown"), nullptr);
  catmodel::failCall(at("Bolt.1"), "List");
  EXPECT_EQ(attributes(at("Bolt.1")), std::vector<std::string>{"<failed>"});
}

TEST_F(ProductPropertiesTest, TheUserPropertiesCollectionGivesTheParameters) {
  auto* automation = query<CATIAProduct>(at("Bolt.2"));
  ASSERT_NE(automation, nullptr);
  CATIAParameters* parameters = nullptr;
  ASSERT_EQ(automation->get_UserRefProperties(parameters), S_OK);
  CATLONG count = 0;
  EXPECT_EQ(parameters->get_Count(count), S_OK);
  EXPECT_EQ(count, 3);
  std::vector<std::string> names;
  for (long i = 1; i <= count + 1; ++i) {
    CATVariant index;
    index.vt = VT_I4;
    index.lVal = i;
    CATBaseUnknown* item = nullptr;
    if (FAILED(parameters->Item(index, item))) {
      names.push_back("<none>");
      continue;
    }
    CATICkeParm_var parameter = CATBaseUnknown_var(item);
    item->Release();
    names.push_back(!!parameter ? text(parameter->Name()) : "<not a parameter>");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Bolt\\Properties\\Material", "Bolt\\Properties\\Coated",
                                             "Bolt\\Properties\\Finish", "<none>"}));
  // Released before the pointer is reused for the collection of the root product.
  parameters->Release();

  // A reference without user properties has an empty collection.
  auto* top = query<CATIAProduct>(at(""));
  ASSERT_EQ(top->get_UserRefProperties(parameters), S_OK);
  EXPECT_EQ(parameters->get_Count(count), S_OK);
  EXPECT_EQ(count, 0);
  parameters->Release();
  top->Release();
  automation->Release();
}

TEST_F(ProductPropertiesTest, PropertiesAndInstanceAttributesSurviveSavingAndReopening) {
  // An instance attribute holding a parameter set of the father's document, with a parameter.
  CATISpecObject_var spec = CATBaseUnknown_var(at("Bolt.2"));
  // The container comes from the root product, so the parameter set is created in Top's document,
  // the same one that holds the instance Bolt.2.
  CATIContainer* container = CATISpecObject_var(CATBaseUnknown_var(at("")))->GetFeatContainer();
  ASSERT_NE(container, nullptr);
  CATICkeRelationFactory_var relations = CATBaseUnknown_var(container);
  container->Release();
  CATISpecObject_var set = relations->CreateParameterSet("UserInstanceProperties");
  CATICkeParmFactory_var factory = relations;
  CATICkeParm_var parameter = factory->CreateString("Colour", "red");
  ASSERT_EQ(CATIParmPublisher_var(set)->Append(CATISpecObject_var(parameter)), S_OK);
  CATISpecAttrKey* key = spec->AddAttribute("_Klix", tk_list, tk_specobject);
  ASSERT_EQ(CATISpecAttrAccess_var(spec)->SetSpecObject(key, set), S_OK);
  key->Release();
  // This change lands in Bolt.CATPart while "_Klix" lands in Top.CATProduct, so both documents
  // have to be saved below.
  CATIPrdProperties_var(CATBaseUnknown_var(at("Bolt.1")))->SetNomenclature("M10");

  CATDocument* part = catmodel::findDocument((dir() + "/Bolt.CATPart").c_str());
  ASSERT_EQ(CATDocumentServices::Save(*part), S_OK);
  ASSERT_EQ(CATDocumentServices::Save(*top_), S_OK);
  catmodel::reset();
  CATSession* session = nullptr;
  ASSERT_EQ(Create_Session("again", session), S_OK);
  // Refills top_, so at() now finds products read back from the files.
  ASSERT_EQ(CATDocumentServices::OpenDocument((dir() + "/Top.CATProduct").c_str(), top_), S_OK);
  EXPECT_EQ(pdm(at("Bolt.1")), "Hex bolt|B|M10|two\nlines|2");
  EXPECT_EQ(attribute(at("Bolt.1"), "Order"), "10");
  CATISpecAttrAccess_var access = CATBaseUnknown_var(at("Bolt.2"));
  key = access->GetAttrKey("_Klix");
  ASSERT_NE(key, nullptr);
  // The attribute was added as a list, hence the index, which counts from 1.
  CATISpecObject* held = access->GetSpecObject(key, 1);
  key->Release();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(text(held->GetName()), "UserInstanceProperties");
  CATListValCATISpecObject_var children;
  CATIParmPublisher_var(CATBaseUnknown_var(held))->GetDirectChildren("CATICkeParm", children);
  held->Release();
  // Must stop the test on a wrong size, since children[1] is read next.
  ASSERT_EQ(children.Size(), 1);
  EXPECT_EQ(text(CATICkeParm_var(children[1])->Show()), "red");
}

}  // namespace
