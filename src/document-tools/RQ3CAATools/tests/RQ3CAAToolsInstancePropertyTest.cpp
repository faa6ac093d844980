// Instance properties: the "_Klix" list of an instance's feature holding the
// "UserInstanceProperties" set, properties created, typed, updated and read
// back (in name order, and with a point whatever the locale), the instance
// feature's attributes, and the description rewritten from a mapped attribute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDocumentServices.h"
#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATSessionServices.h"
#include "KnowledgeTestWorld.h"
#include "RQ3CAAToolsInstanceProperty.h"
#include "RQ3Support.h"

namespace {

typedef RQ3CAAToolsInstanceProperty Props;

//   Top.CATProduct: Bolt.1 (attributes Weight, Count, Label, Ok, Parts), Bolt.2, Sub.1 (Sub.CATProduct:
//   Bolt.1)
class RQ3CAAToolsInstancePropertyTest : public KnowledgeTestWorld {
 protected:
  // Bolt.1 alone gets a description and attributes, and Bolt.2 stays bare, so tests can tell one
  // instance's data from the other's. Holder exists only to give the Parts list an element. The
  // documents are declared before they are instantiated, and top_ can be fetched only after
  // build().
  void SetUp() override {
    KnowledgeTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart");
    auto& sub = b.product("Sub.CATProduct");
    sub.instance(bolt);
    auto& top = b.product("Top.CATProduct");
    auto& body = top.feature("Plain", "Holder");
    top.instance(bolt)
        .description("TAVO_ID_X\nVUTR_ID_v\nuser")
        .attributes()
        .attribute("Weight", 1.5)
        .attribute("Count", 3)
        .attribute("Label", "x")
        .attribute("Ok", true)
        .list("Parts", {&body});
    top.instance(bolt);
    top.instance(sub);
    b.open(top).build();
    top_ = b.document(top);
  }
  // Paths are followed from the root product of top_. An empty path gives that root itself, which
  // the tests use as a product that is no instance.
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  // The flag is preset to 7, so a call that returns without writing it fails a check for 0 as well
  // as a check for 1.
  HRESULT create(CATIProduct* product, Props::EnumPropertyType type, const std::string& name,
                 const std::string& value, unsigned char createWhenEmpty, unsigned char& created) {
    created = 7;  // neither answer
    return Props::createKlixInstanceProperty(product, type, unicode(name), unicode(value), createWhenEmpty,
                                             created);
  }
  // "name=value" of the instance's properties in the set's order.
  std::vector<std::string> listed(CATIProduct* product, HRESULT expected = S_OK) {
    CATListValCATUnicodeString names, values;
    // A leftover entry shows up as a shifted pairing: if the call appended without clearing, one
    // property "CATIA Order" of value "10" would be listed as "stale=10".
    names.Append("stale");
    EXPECT_EQ(Props::getAllKlixInstancePropertiesNamesAndValues(product, names, values), expected);
    std::vector<std::string> out;
    // These lists count from 1. The loop stops at the shorter one, so names and values of
    // different lengths are never read past their end.
    for (int i = 1; i <= names.Size() && i <= values.Size(); ++i)
      out.push_back(text(names[i]) + "=" + text(values[i]));
    return out;
  }
  // The number of elements of the instance feature's "_Klix" list; -1 without it.
  int klixSize(CATIProduct* product) {
    // The list is read through the attribute interface rather than through Props, so the result
    // does not depend on the code under test.
    CATISpecAttrAccess_var access = CATBaseUnknown_var(product);
    CATISpecAttrKey* key = access->GetAttrKey("_Klix");
    if (!key) return -1;
    const int size = access->GetListSize(key);
    // The key belongs to the caller and must be released, but only after GetListSize has used it.
    key->Release();
    return size;
  }
  static std::string description(CATIProduct* product) {
    CATUnicodeString d;
    CATIPrdProperties_var(CATBaseUnknown_var(product))->GetDescriptionInst(d);
    return text(d);
  }

  // Every at() call starts from this pointer, so a test that resets the model has to assign it
  // again before looking up a product.
  CATDocument* top_ = nullptr;
};

TEST_F(RQ3CAAToolsInstancePropertyTest, TheFirstPropertyMakesTheListAndTheSetTheNextOnesReuseThem) {
  unsigned char created;
  EXPECT_EQ(create(at("Bolt.1"), Props::PROPERTY_STRING, "CATIA Order", "10", 0, created), S_OK);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(create(at("Bolt.1"), Props::PROPERTY_INTEGER, "Position", "4", 0, created), S_OK);
  EXPECT_EQ(created, 1);
  // Two properties but one list element: the second property went into the set that the first call
  // made. A set made for each property would give 2.
  EXPECT_EQ(klixSize(at("Bolt.1")), 1);
  EXPECT_EQ(parameters(top_), (std::vector<std::string>{"UserInstanceProperties|CATIA Order|String|10",
                                                        "UserInstanceProperties|Position|Integer|4"}));
  // Each instance has its own.
  EXPECT_EQ(listed(at("Bolt.2")), std::vector<std::string>{});
  EXPECT_EQ(create(at("Bolt.2"), Props::PROPERTY_STRING, "CATIA Order", "20", 0, created), S_OK);
  // Both instances now own a property named "CATIA Order", and writing 20 on Bolt.2 must leave the
  // 10 of Bolt.1 alone.
  EXPECT_EQ(listed(at("Bolt.1")), (std::vector<std::string>{"CATIA Order=10", "Position=4"}));
  EXPECT_EQ(listed(at("Bolt.2")), std::vector<std::string>{"CATIA Order=20"});

  // An existing property is updated, not made again.
  EXPECT_EQ(create(at("Bolt.1"), Props::PROPERTY_STRING, "CATIA Order", "11", 0, created), S_OK);
  EXPECT_EQ(created, 0);
  // An empty value is accepted here although createWhenEmpty is 0, because that flag matters only
  // when the property does not exist yet. The text is emptied and the property stays in the list.
  EXPECT_EQ(create(at("Bolt.1"), Props::PROPERTY_STRING, "CATIA Order", "", 0, created), S_OK);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(listed(at("Bolt.1")), (std::vector<std::string>{"CATIA Order=", "Position=4"}));

  // Kept by the document's file.
  ASSERT_EQ(CATDocumentServices::Save(*top_), S_OK);
  // After the reset the document is opened again in another session, so the values read next have
  // to come from the saved file and not from memory.
  catmodel::reset();
  CATSession* session = nullptr;
  ASSERT_EQ(Create_Session("again", session), S_OK);
  ASSERT_EQ(CATDocumentServices::OpenDocument(unicode(cad() + "/Top.CATProduct"), top_), S_OK);
  EXPECT_EQ(listed(at("Bolt.1")), (std::vector<std::string>{"CATIA Order=", "Position=4"}));
}

TEST_F(RQ3CAAToolsInstancePropertyTest, NothingIsMadeForARefusedCallAndCreatedSaysSo) {
  unsigned char created;
  // Not a first-level instance: seen from the top, Sub.1/Bolt.1's father is an instance.
  for (CATIProduct* product : {at("Sub.1/Bolt.1"), at(""), static_cast<CATIProduct*>(nullptr)}) {
    // The value is filled and createWhenEmpty is 1, so the product alone can cause the refusal: a
    // deeper instance, the root product, then null.
    EXPECT_EQ(create(product, Props::PROPERTY_STRING, "CATIA Order", "10", 1, created), E_INVALIDARG);
    EXPECT_EQ(created, 0);
  }
  // -1 means that the list itself is absent, where 0 would mean that the refused call had left an
  // empty one behind.
  EXPECT_EQ(klixSize(at("Sub.1/Bolt.1")), -1);
  // An empty value is not enough to make the list, the set or the parameter.
  EXPECT_EQ(create(at("Bolt.1"), Props::PROPERTY_STRING, "CATIA Order", "", 0, created), E_FAIL);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(klixSize(at("Bolt.1")), -1);
  // This makes the list and the set, so the next refusal shows that an empty value also stops the
  // parameter when both already exist.
  EXPECT_EQ(create(at("Bolt.1"), Props::PROPERTY_STRING, "Position", "4", 0, created), S_OK);
  EXPECT_EQ(create(at("Bolt.1"), Props::PROPERTY_STRING, "CATIA Order", "", 0, created), E_FAIL);
  EXPECT_EQ(created, 0);
  // The same arguments as the refused call except createWhenEmpty, which is now 1: the property is
  // made with an empty text.
  EXPECT_EQ(create(at("Bolt.1"), Props::PROPERTY_STRING, "CATIA Order", "", 1, created), S_OK);
  EXPECT_EQ(created, 1);
  // A value its type cannot take: no parameter.
  EXPECT_EQ(create(at("Bolt.1"), Props::PROPERTY_INTEGER, "Count", "many", 0, created), E_FAIL);
  EXPECT_EQ(created, 0);
  // "Count" is missing, so the failed conversion left no half-made parameter. The order is that of
  // creation, not of the names.
  EXPECT_EQ(listed(at("Bolt.1")), (std::vector<std::string>{"Position=4", "CATIA Order="}));
  // Without the father's factories.
  catmodel::refuseInterface(at(""), "CATISpecObject");
  // Bolt.2 has no property yet, so this call would have to make everything, which needs the
  // father's interface refused just above.
  EXPECT_EQ(create(at("Bolt.2"), Props::PROPERTY_STRING, "CATIA Order", "1", 0, created), E_FAIL);
  EXPECT_EQ(created, 0);
}

// S_FALSE tells the caller that nothing was there to update, and it is no failure code. It is
// expected both without any list and with a set that lacks the name, while a product that is not a
// first-level instance gets E_INVALIDARG.
TEST_F(RQ3CAAToolsInstancePropertyTest, OnlyExistingPropertiesAreUpdated) {
  EXPECT_EQ(Props::updateKlixInstanceProperty(at("Bolt.1"), Props::PROPERTY_STRING, "CATIA Order", "10"),
            S_FALSE);
  unsigned char created;
  create(at("Bolt.1"), Props::PROPERTY_STRING, "CATIA Order", "10", 0, created);
  EXPECT_EQ(Props::updateKlixInstanceProperty(at("Bolt.1"), Props::PROPERTY_STRING, "Other", "1"), S_FALSE);
  EXPECT_EQ(Props::updateKlixInstanceProperty(at("Bolt.1"), Props::PROPERTY_STRING, "CATIA Order", "12"),
            S_OK);
  EXPECT_EQ(listed(at("Bolt.1")), std::vector<std::string>{"CATIA Order=12"});
  EXPECT_EQ(Props::updateKlixInstanceProperty(at("Sub.1/Bolt.1"), Props::PROPERTY_STRING, "CATIA Order", "1"),
            E_INVALIDARG);
}

TEST_F(RQ3CAAToolsInstancePropertyTest, PropertiesAreTypedAndReadBackWithAPointInNameOrder) {
  // A property is checked in two forms: as the parameter shows itself and as Props reads it back.
  // They differ for a boolean, which shows "true" but is read back as "1".
  struct Case {
    Props::EnumPropertyType type;
    const char* name;
    const char* value;
    const char* record;  // in parameters(): name|type|shown
    const char* listed;
  };
  // The names are deliberately out of alphabetical order, so creation order and name order cannot
  // be mistaken for each other. PROPERTY_NONE makes a String parameter.
  const std::vector<Case> cases = {
      {Props::PROPERTY_REAL, "ratio", "0.1", "ratio|Real|0.1", "ratio=0.1"},
      {Props::PROPERTY_INTEGER, "Steps", "7", "Steps|Integer|7", "Steps=7"},
      {Props::PROPERTY_BOOLEAN, "flag", "1", "flag|Boolean|true", "flag=1"},
      {Props::PROPERTY_STRING, "Note", "a b", "Note|String|a b", "Note=a b"},
      {Props::PROPERTY_NONE, "Free", "z", "Free|String|z", "Free=z"},
  };
  unsigned char created;
  std::vector<std::string> records, inOrder;
  for (const Case& c : cases) {
    EXPECT_EQ(create(at("Bolt.1"), c.type, c.name, c.value, 0, created), S_OK) << c.name;
    records.push_back(std::string("UserInstanceProperties|") + c.record);
    inOrder.push_back(c.listed);
  }
  EXPECT_EQ(parameters(top_), records);
  EXPECT_EQ(listed(at("Bolt.1")), inOrder);
  {
    // With a decimal comma in force, 0.1 must still be read back as "0.1" and not "0,1", and the
    // text "0.25" must still be parsed whole.
    rq3test::ScopedCommaLocale comma;
    // When no such locale could be set, these checks are skipped rather than failed.
    if (comma.active()) {
      EXPECT_EQ(listed(at("Bolt.1")), inOrder);
      EXPECT_EQ(Props::updateKlixInstanceProperty(at("Bolt.1"), Props::PROPERTY_REAL, "ratio", "0.25"), S_OK);
      // "ratio" was created first and an update does not move it, so it is still at the front.
      EXPECT_EQ(listed(at("Bolt.1")).front(), "ratio=0.25");
    }
  }

  CATListValCATBaseUnknown_var* ordered = nullptr;
  EXPECT_EQ(Props::getAllKlixInstancePropertiesOrderedByName(at("Bolt.1"), ordered), S_OK);
  ASSERT_NE(ordered, nullptr);
  std::vector<std::string> names;
  for (int i = 1; i <= ordered->Size(); ++i) names.push_back(text(CATICkeParm_var((*ordered)[i])->Name()));
  // The call hands the list over to its caller, who deletes it.
  delete ordered;
  // The comparison is by character code, so capitals come before small letters: "Steps" precedes
  // "flag". Ignoring case would give flag, Free, Note, ratio, Steps.
  EXPECT_EQ(names, (std::vector<std::string>{"Free", "Note", "Steps", "flag", "ratio"}));

  // An instance without properties has no list.
  EXPECT_EQ(Props::getAllKlixInstancePropertiesOrderedByName(at("Bolt.2"), ordered), S_OK);
  // The pointer still held the address of the list deleted above, so null here proves that the
  // call wrote it.
  EXPECT_EQ(ordered, nullptr);
  EXPECT_EQ(Props::getAllKlixInstanceProperties(at("Sub.1/Bolt.1"), ordered), E_INVALIDARG);
  EXPECT_EQ(listed(at("Sub.1/Bolt.1"), E_INVALIDARG), std::vector<std::string>{});
}

TEST_F(RQ3CAAToolsInstancePropertyTest, TheInstanceFeaturesAttributesAreReadAndWrittenByType) {
  struct Case {
    const char* name;
    unsigned char exists;
    Props::EnumPropertyType type;
    const char* value;
  };
  // The outputs start from values that most rows contradict (9, PROPERTY_STRING, "stale"), so an
  // output left unwritten is noticed. S_OK is expected even for a missing attribute; only exists
  // tells the difference.
  auto check = [&](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      unsigned char exists = 9;
      Props::EnumPropertyType type = Props::PROPERTY_STRING;
      CATUnicodeString value = "stale";
      EXPECT_EQ(Props::getAttribute(at("Bolt.1"), unicode(c.name), exists, type, value), S_OK) << c.name;
      EXPECT_EQ(exists, c.exists) << c.name;
      EXPECT_EQ(type, c.type) << c.name;
      EXPECT_EQ(text(value), c.value) << c.name;
    }
  };
  // Parts exists but is a list, so it has neither a property type nor a text. Missing gives the
  // same type and text and differs from it by exists being 0.
  check({{"Weight", 1, Props::PROPERTY_REAL, "1.5"},
         {"Count", 1, Props::PROPERTY_INTEGER, "3"},
         {"Label", 1, Props::PROPERTY_STRING, "x"},
         {"Ok", 1, Props::PROPERTY_BOOLEAN, "1"},
         {"Parts", 1, Props::PROPERTY_NONE, ""},
         {"Missing", 0, Props::PROPERTY_NONE, ""}});

  EXPECT_EQ(Props::setAttribute(at("Bolt.1"), "Weight", Props::PROPERTY_REAL, "2.25"), S_OK);
  EXPECT_EQ(Props::setAttribute(at("Bolt.1"), "Count", Props::PROPERTY_INTEGER, "12"), S_OK);
  EXPECT_EQ(Props::setAttribute(at("Bolt.1"), "Label", Props::PROPERTY_STRING, "y"), S_OK);
  EXPECT_EQ(Props::setAttribute(at("Bolt.1"), "Ok", Props::PROPERTY_BOOLEAN, "true"), S_OK);
  // A write with PROPERTY_NONE answers S_OK but changes nothing: the check below still finds "y",
  // not "z".
  EXPECT_EQ(Props::setAttribute(at("Bolt.1"), "Label", Props::PROPERTY_NONE, "z"), S_OK);
  EXPECT_EQ(Props::setAttribute(at("Bolt.1"), "Missing", Props::PROPERTY_STRING, "z"), E_FAIL);
  check({{"Weight", 1, Props::PROPERTY_REAL, "2.25"},
         {"Count", 1, Props::PROPERTY_INTEGER, "12"},
         {"Label", 1, Props::PROPERTY_STRING, "y"},
         {"Ok", 1, Props::PROPERTY_BOOLEAN, "0"}});

  // Without the attribute interface even a read fails with E_FAIL, unlike the read of a missing
  // attribute, which succeeded above.
  catmodel::refuseInterface(at("Bolt.1"), "CATISpecAttrAccess");
  unsigned char exists;
  Props::EnumPropertyType type;
  CATUnicodeString value;
  EXPECT_EQ(Props::getAttribute(at("Bolt.1"), "Weight", exists, type, value), E_FAIL);
  EXPECT_EQ(Props::setAttribute(at("Bolt.1"), "Weight", Props::PROPERTY_REAL, "1"), E_FAIL);
}

TEST_F(RQ3CAAToolsInstancePropertyTest, TheMappedDescriptionKeepsOnlyTheKeyLines) {
  struct Case {
    const char* before;
    const char* mapped;
    const char* after;
  };
  // Position matters as well as the key. VUTR_ID_v is kept after TAVO_ID_X, but TAVO_ID_X is
  // dropped after VUTR_ID_v, SecondaryPart or Context. Kept lines are joined with a plain "\n"
  // even when the old text had "\r\n", and an empty mapped text adds no line break after the last
  // kept one.
  const std::vector<Case> cases = {
      {"TAVO_ID_X\nVUTR_ID_v\nuser", "M", "TAVO_ID_X\nVUTR_ID_v\nM"},
      {"user\nmore", "M", "M"},
      {"TAVO_ID_X\r\nuser\r\n", "M", "TAVO_ID_X\nM"},
      {"VUTR_ID_v\nTAVO_ID_X", "M", "VUTR_ID_v\nM"},
      {"BrokenIcon\nuser", "", "BrokenIcon"},
      {"IgnoreNode", "two\nlines", "IgnoreNode\ntwo\nlines"},
      {"SecondaryPart\nTAVO_ID_X", "M", "M"},
      {"Context\nTAVO_ID_X", "M", "M"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    CATIPrdProperties_var(CATBaseUnknown_var(at("Bolt.1")))->SetDescriptionInst(unicode(c.before));
    EXPECT_EQ(Props::updateDescriptionInstMapping(at("Bolt.1"), unicode(c.mapped)), S_OK) << c.before;
    EXPECT_EQ(description(at("Bolt.1")), c.after) << c.before;
  }
  EXPECT_EQ(Props::updateDescriptionInstMapping(at("Sub.1/Bolt.1"), "M"), E_INVALIDARG);
  // The error of the failed read is passed on unchanged instead of being turned into E_FAIL.
  catmodel::failCall(at("Bolt.1"), "GetDescriptionInst", E_ACCESSDENIED);
  EXPECT_EQ(Props::updateDescriptionInstMapping(at("Bolt.1"), "M"), E_ACCESSDENIED);
}

}  // namespace
