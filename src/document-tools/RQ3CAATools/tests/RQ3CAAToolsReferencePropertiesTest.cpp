// Reference properties written by the save: part number, definition, revision,
// nomenclature and reference description, for CATIA documents and foreign
// files, through the Dflt variant (CATIA's product properties) and the PX1
// variant (the xPDM item, which the system's substitutes never give).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "ENVManager.h"
#include "KnowledgeTestWorld.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCADDOCPropertiesDflt.h"
#include "RQ3CAAToolsCADDOCPropertiesPX1.h"

namespace {

// Prefixes of the method names that errors() counts by; a test appends the method, as in kDflt +
// "updatePartNumber".
const std::string kDflt = "RQ3CAAToolsCADDOCPropertiesDflt::";
const std::string kPX1 = "RQ3CAAToolsCADDOCPropertiesPX1::";

//   Top.CATProduct: Bolt.1 (Bolt.CATPart with PDM properties), Nut.1 (Nut.CATPart, visualisation mode)
class RQ3CAAToolsReferencePropertiesTest : public KnowledgeTestWorld {
 protected:
  void SetUp() override {
    KnowledgeTestWorld::SetUp();
    buildSession();
  }
  // A new session of the same documents, as they were first written.
  void buildSession() {
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart");
    bolt.definition("old def").revision("A").nomenclature("old nom").descriptionRef("old desc");
    auto& top = b.product("Top.CATProduct");
    top.instance(bolt);
    top.instance(b.part("Nut.CATPart")).visualisation();
    // top_ is taken again after each build, and at() searches it on every call. A test that
    // rebuilds the session must therefore look its products up anew and not keep pointers from
    // before.
    b.open(top).build();
    top_ = b.document(top);
  }
  void TearDown() override {
    // The next test makes the variant its configuration asks for.
    if (made_) made_->Release();
    KnowledgeTestWorld::TearDown();
  }
  // The process's object of that variant, made anew.
  RQ3CAAToolsCADDOCProperties* variant(bool px1) {
    // The old object has to be let go before the flag changes, because getInstance() hands out the
    // existing object as long as there is one. The flag is then set before the next getInstance(),
    // so that the new object is made under it. The cast confirms the class, so a test cannot run
    // unnoticed against the other variant.
    if (made_) made_->Release();
    RQ3CAAToolsCADDOCProperties::getInstance()->Release();
    ENVManager::getInstance()->isPX1Available() = px1;
    made_ = RQ3CAAToolsCADDOCProperties::getInstance();
    EXPECT_EQ(dynamic_cast<RQ3CAAToolsCADDOCPropertiesPX1*>(made_) != nullptr, px1);
    return made_;
  }
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  CATIProduct* boltReference() { return at("Bolt.1")->GetReferenceProduct().get(); }
  // partNumber|definition|revision|nomenclature|descriptionRef of Bolt's reference.
  std::string properties() {
    // Reads back through the getters of the reference product, so a test sees what was really
    // stored and not just a return code. In a fresh session the text is "Bolt|old def|A|old
    // nom|old desc".
    CATIProduct* reference = boltReference();
    CATIPrdProperties_var p = CATBaseUnknown_var(reference);
    CATUnicodeString definition, revision, nomenclature, description;
    p->GetDefinition(definition);
    p->GetRevision(revision);
    p->GetNomenclature(nomenclature);
    p->GetDescriptionRef(description);
    return text(reference->GetPartNumber()) + "|" + text(definition) + "|" + text(revision) + "|" +
           text(nomenclature) + "|" + text(description);
  }

  CATDocument* top_ = nullptr;
  // Holds one reference, given back by TearDown or by the next call of variant().
  RQ3CAAToolsCADDOCProperties* made_ = nullptr;
};

TEST_F(RQ3CAAToolsReferencePropertiesTest, DfltWritesEachNameOfItsCallsColumn) {
  struct Case {
    bool foreign;
    std::vector<std::string> names, values;
    const char* expected;  // properties()
  };
  // Names and values pair up by position. In DescriptionRef the marker @=@ becomes a line feed and
  // #=# a tab, so "two@=@lines#=#tabbed" is read back as two lines with a tab in the second.
  // properties() does not show the source, so for that name the cases prove only that the call
  // still succeeds.
  const std::vector<Case> cases = {
      {false,
       {"partNumber", "definition", "revision", "nomenclature", "source", "DescriptionRef"},
       {"B-100", "Bolt M8", "C", "M8", "Made", "two@=@lines#=#tabbed"},
       "B-100|Bolt M8|C|M8|two\nlines\ttabbed"},
      // Other letter cases, the capitalised names and "Source" are not a document's.
      {false,
       {"PartNumber", "Definition", "Revision", "Nomenclature", "Source", "descriptionref"},
       {"x", "x", "x", "x", "x", "x"},
       "Bolt|old def|A|old nom|old desc"},
      // A foreign file gets no part number, and takes both letter cases.
      {true,
       {"partNumber", "source", "Source", "Definition", "revision", "Nomenclature", "DescriptionRef"},
       {"B-100", "x", "x", "Bolt M8", "C", "M8", "a@=@b"},
       "Bolt|Bolt M8|C|M8|a\nb"},
      {true, {"definition", "Revision", "nomenclature"}, {"D", "R", "N"}, "Bolt|D|R|N|old desc"},
  };
  RQ3CAAToolsCADDOCProperties* tools = variant(false);
  for (const Case& c : cases) {
    // Rebuilt for each case: values written by the previous one would otherwise remain, and an
    // ignored name could not be told from a written one by its old value.
    buildSession();
    CATListValCATUnicodeString names = texts(c.names), values = texts(c.values);
    const HRESULT rc = c.foreign ? tools->setReferencePropertiesForForeignFile(at("Bolt.1"), names, values)
                                 : tools->setReferenceProperties(at("Bolt.1"), names, values);
    EXPECT_EQ(rc, S_OK) << c.expected;
    EXPECT_EQ(properties(), c.expected);
  }
}

TEST_F(RQ3CAAToolsReferencePropertiesTest, DfltReportsOnlyTheFailuresOfItsLowerCaseNames) {
  RQ3CAAToolsCADDOCProperties* tools = variant(false);
  // Revision comes first in the list on purpose: it fails, definition succeeds after it, and the
  // call returns S_OK although revision stays "A". The failure shows only in the error record.
  catmodel::failCall(boltReference(), "SetRevision");
  CATListValCATUnicodeString names = texts({"revision", "definition"}), values = texts({"C", "D"});
  // A failure does not stop the others; the last property written gives the result.
  EXPECT_EQ(tools->setReferenceProperties(at("Bolt.1"), names, values), S_OK);
  EXPECT_EQ(properties(), "Bolt|D|A|old nom|old desc");
  EXPECT_EQ(errors(kDflt + "setReferenceProperties", 9003, "SetRevision"), 1);

  // The order is now reversed, so the failing property is the last and gives E_FAIL, while
  // definition has already become "E". The capitalised "Revision" leaves no error record; the
  // lower-case name further down leaves one.
  names = texts({"definition", "Revision"});
  values = texts({"E", "C"});
  EXPECT_EQ(tools->setReferencePropertiesForForeignFile(at("Bolt.1"), names, values), E_FAIL);
  EXPECT_EQ(properties(), "Bolt|E|A|old nom|old desc");
  EXPECT_EQ(errors(kDflt + "setReferencePropertiesForForeignFile", 9003, "SetRevision"), 0);
  // The values list keeps its two entries, of which the single name pairs with the first, "E".
  names = texts({"revision"});
  EXPECT_EQ(tools->setReferencePropertiesForForeignFile(at("Bolt.1"), names, values), E_FAIL);
  EXPECT_EQ(errors(kDflt + "setReferencePropertiesForForeignFile", 9003, "SetRevision"), 1);
}

TEST_F(RQ3CAAToolsReferencePropertiesTest, DfltWritesNothingWithoutAProductItsReferenceOrItsProperties) {
  RQ3CAAToolsCADDOCProperties* tools = variant(false);
  CATListValCATUnicodeString names = texts({"partNumber", "definition"}), values = texts({"B-100", "D"});
  struct Case {
    CATIProduct* product;
    int code;
    const char* argument;
  };
  // The fault sits on Bolt's reference, so Bolt.1 itself and the step to its reference still work
  // and only the last step, the interface, is refused.
  catmodel::refuseInterface(at("Bolt.1")->GetReferenceProduct().get(), "CATIPrdProperties");
  // The cases fail one step later each time: no product at all (9001), then Nut.1, whose reference
  // is not to be had in visualisation mode (9002), then a reference without the properties
  // interface (9002). Operation and argument together differ in every round, so each count must be
  // exactly 1.
  for (const Case& c :
       {Case{nullptr, 9001, "ipi_catiproduct"}, Case{at("Nut.1"), 9002, "sp_reference_product"},
        Case{at("Bolt.1"), 9002, "pi_cati_prd_properties"}}) {
    for (bool foreign : {false, true}) {
      const std::string operation =
          foreign ? "setReferencePropertiesForForeignFile" : "setReferenceProperties";
      const HRESULT rc = foreign ? tools->setReferencePropertiesForForeignFile(c.product, names, values)
                                 : tools->setReferenceProperties(c.product, names, values);
      EXPECT_EQ(rc, E_FAIL) << c.argument;
      EXPECT_EQ(errors(kDflt + operation, c.code, c.argument), 1) << c.argument;
    }
  }
  // The refusal is lifted first because properties() needs the same interface. The old part number
  // "Bolt" shows that partNumber was not written either, although it stands first in the list.
  catmodel::clearFaults(at("Bolt.1")->GetReferenceProduct().get());
  EXPECT_EQ(properties(), "Bolt|old def|A|old nom|old desc");
}

TEST_F(RQ3CAAToolsReferencePropertiesTest, DfltUpdatesThePartNumberOnlyWhenItDiffers) {
  RQ3CAAToolsCADDOCProperties* tools = variant(false);
  // The same number: the setter is not called (it would throw).
  catmodel::throwOnCall(at("Bolt.1"), "SetPartNumber", "not to be called");
  EXPECT_EQ(tools->updatePartNumber(at("Bolt.1"), "Bolt"), S_OK);
  catmodel::clearFaults(at("Bolt.1"));
  // The call is given the instance, and the new number is read on its reference.
  EXPECT_EQ(tools->updatePartNumber(at("Bolt.1"), "B-100"), S_OK);
  EXPECT_EQ(text(boltReference()->GetPartNumber()), "B-100");
  // A refused change is not the caller's failure.
  catmodel::failCall(at("Bolt.1"), "SetPartNumber");
  EXPECT_EQ(tools->updatePartNumber(at("Bolt.1"), "B-200"), S_OK);
  EXPECT_EQ(tools->updatePartNumber(nullptr, "B-300"), E_FAIL);
  EXPECT_EQ(errors(kDflt + "updatePartNumber", 9001, "ipi_cati_product"), 1);
}

TEST_F(RQ3CAAToolsReferencePropertiesTest, PX1FindsNoItemAndWritesNothing) {
  RQ3CAAToolsCADDOCProperties* tools = variant(true);
  CATListValCATUnicodeString names =
      texts({"partNumber", "definition", "source", "Source", "DescriptionRef"});
  CATListValCATUnicodeString values = texts({"B-100", "D", "Made", "Bought", "a@=@b"});
  EXPECT_EQ(tools->setReferenceProperties(at("Bolt.1"), names, values), E_FAIL);
  EXPECT_EQ(tools->setReferencePropertiesForForeignFile(at("Bolt.1"), names, values), E_FAIL);
  // Both entry points record the failure under setProductProperties, once per call and not once
  // per name: two calls with five names each give 2.
  EXPECT_EQ(errors(kPX1 + "setProductProperties", 9003, "RQ3CAACATxPDMTools::getPDMItem"), 2);
  // A missing item is the caller's failure here, unlike a refused change in the Dflt variant,
  // which still gives S_OK.
  EXPECT_EQ(tools->updatePartNumber(at("Bolt.1"), "B-100"), E_FAIL);
  EXPECT_EQ(errors(kPX1 + "updatePartNumber", 9003, "RQ3CAACATxPDMTools::getPDMItem"), 1);
  EXPECT_EQ(properties(), "Bolt|old def|A|old nom|old desc");
}

}  // namespace
