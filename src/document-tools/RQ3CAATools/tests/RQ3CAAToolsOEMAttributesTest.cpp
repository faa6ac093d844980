// OEM attributes of a file (its path inside or outside the import directory,
// its DLName, the mapped attributes and the reference description cut) and
// the attributes of a product read back out of CATIA, also from a document
// that is not loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CATIProduct.h"
#include "ENVManager.h"
#include "KnowledgeTestWorld.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAToolsCommon.h"

namespace {

// Error checks join this prefix to a method name, as in "RQ3CAAToolsCommon::retrieveGivenValue".
// The overload for a CATDocument logs under a longer name with a space after the colons, so that
// test builds its own.
const std::string kContext = "RQ3CAAToolsCommon::";
// Three characters: two control bytes and a backslash. A DLName path is this marker, the DLName, a
// backslash and the file name.
const char kDLMarker[] = "\x01\x02\\";

// Pairs "name=value" of a flat list.
std::vector<std::string> pairs(const CATListValCATUnicodeString& list) {
  // The CATIA list counts from 1, and names stand at the odd positions. With five entries the loop
  // gives the pairs (1,2) and (3,4); a last name without a value is dropped.
  std::vector<std::string> out;
  for (int i = 1; i + 1 <= list.Size(); i += 2)
    out.push_back(list[i].ConvertToUTF8() + "=" + list[i + 1].ConvertToUTF8());
  return out;
}

// Runs createOEMAttributes with the prefix "OEM" and compares the output as "name=value" strings.
// The environment settings are the input that varies from test to test, so a test that changes one
// does so just before the call it concerns.
class RQ3CAAToolsOEMAttributesTest : public KnowledgeTestWorld {
 protected:
  void SetUp() override {
    KnowledgeTestWorld::SetUp();
    ENVManagerTestPeer::text("CATIA_oem_prefix", "OEM");
    CATUnicodeString import = ENVManager::getInstance()->getImportPath();
    // The cases add their own "/sub/a.CATPart", or a "2" for the sibling folder, so the trailing
    // separator has to go. The value is kept from here on, even when a test later empties the
    // import directory setting.
    import_ = text(import).substr(0, text(import).size() - 1);  // without the separator
  }
  // Takes the attributes as a flat list of name, value, name, value. The output list is filled
  // with one pair beforehand, which proves that the method appends and does not clear; that pair
  // is removed again, so callers see only what was added.
  std::vector<std::string> oem(const std::string& path, const std::vector<std::string>& attributes,
                               const std::string& displayName = "") {
    CATListValCATUnicodeString output;
    output.Append("kept");
    output.Append("before");
    EXPECT_EQ(tools.createOEMAttributes(texts(attributes), unicode(path), unicode(displayName), output),
              S_OK);
    std::vector<std::string> got = pairs(output);
    EXPECT_EQ(got.front(), "kept=before");
    got.erase(got.begin());
    return got;
  }
  // With no attributes given, the file path is still written, and it is the first pair after the
  // one that was there before.
  std::string filePathOf(const std::string& path, const std::string& displayName) {
    const std::vector<std::string> got = oem(path, {}, displayName);
    return got.front();
  }

  RQ3CAAToolsCommon tools;
  std::string import_;
};

TEST_F(RQ3CAAToolsOEMAttributesTest, MappedAttributesTakeThePrefix) {
  // PartNumber and DescriptionRef get an OEM name of their own, while an unmapped name such as
  // Color keeps its spelling behind the prefix. Since no Source is given, an empty one is added at
  // the end.
  EXPECT_EQ(
      oem(cad() + "/Bolt.CATPart", {"PartNumber", "A", "DescriptionRef", "D", "Color", "red"}),
      (std::vector<std::string>{"OEM_filePath=" + cad() + "/Bolt.CATPart", "OEM_dlname=", "OEM_partNumber=A",
                                "OEM_description=D", "OEM_Color=red", "OEM_Source="}));
  // A given Source stays in its place and no empty one follows. The lower-case partNumber is not a
  // mapped name, yet gives the same OEM_partNumber as the mapped one would.
  EXPECT_EQ(oem(cad() + "/Bolt.CATPart",
                {"Revision", "B", "Definition", "Df", "Nomenclature", "N", "Source", "1", "partNumber", "p"}),
            (std::vector<std::string>{"OEM_filePath=" + cad() + "/Bolt.CATPart",
                                      "OEM_dlname=", "OEM_revision=B", "OEM_definition=Df",
                                      "OEM_nomenclature=N", "OEM_Source=1", "OEM_partNumber=p"}));
  // An empty prefix leaves the underscore standing, so the names begin with "_".
  ENVManagerTestPeer::text("CATIA_oem_prefix", "");
  EXPECT_EQ(oem(cad() + "/Bolt.CATPart", {"Color", "red"}),
            (std::vector<std::string>{"_filePath=" + cad() + "/Bolt.CATPart", "_dlname=", "_Color=red",
                                      "_Source="}));
}

TEST_F(RQ3CAAToolsOEMAttributesTest, TheFilePathIsRelativeToTheImportDirectory) {
  // Here oem is the value written by createOEMAttributes and shown the one from
  // createOEMFilePathAttribute; they differ in their separators.
  struct Case {
    std::string path, displayName, oem, shown;
  };
  // The leading separator goes only if the rest of the path is the display name itself, compared
  // without regard to case. "/a.CATPart" with "A.catpart" becomes "a.CATPart", but with "other" it
  // stays "/a.CATPart", and "/sub/a.CATPart" keeps its separator because of the subfolder.
  const std::vector<Case> cases = {
      {import_ + "/sub/a.CATPart", "a.CATPart", "/sub/a.CATPart", "\\sub\\a.CATPart"},
      {import_ + "/a.CATPart", "A.catpart", "a.CATPart", "a.CATPart"},
      {import_ + "/a.CATPart", "other", "/a.CATPart", "\\a.CATPart"},
      {cad() + "/b.CATPart", "b.CATPart", cad() + "/b.CATPart", cad() + "\\b.CATPart"},
      // A sibling folder whose name begins with the import directory's is outside it.
      {import_ + "2/c.CATPart", "c.CATPart", import_ + "2/c.CATPart", import_ + "2\\c.CATPart"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(filePathOf(c.path, c.displayName), "OEM_filePath=" + c.oem) << c.path;
    CATUnicodeString shown;
    EXPECT_EQ(tools.createOEMFilePathAttribute(unicode(c.path), unicode(c.displayName), shown), S_OK);
    EXPECT_EQ(text(shown), c.shown) << c.path;
  }
  // Without an import directory every file is outside it.
  ENVManagerTestPeer::text("Klix_import_dir", "");
  EXPECT_EQ(filePathOf(import_ + "/a.CATPart", "a.CATPart"), "OEM_filePath=" + import_ + "/a.CATPart");
}

TEST_F(RQ3CAAToolsOEMAttributesTest, TheDescriptionIsCutAt255WithoutSplittingAnEscape) {
  // Each description is a run of x with a three-character escape written over it at the given
  // positions; -1 means none. The kept field is the number of characters expected to remain.
  struct Case {
    int length, lineBreakAt, tabAt;
    size_t kept;
  };
  // The last position kept is 254. An escape at 253 covers 253 to 255 and would be split, so the
  // cut moves back to 253; one at 252 ends at 254 and stays whole, giving 255. An escape beginning
  // at 255 or later lies behind the cut and does not move it.
  const std::vector<Case> cases = {
      {300, 253, -1, 253}, {300, 254, -1, 254}, {300, 260, 253, 253}, {300, 252, -1, 255},
      {300, -1, -1, 255},  {255, 252, -1, 255}, {300, 255, 256, 255},
  };
  for (const Case& c : cases) {
    std::string description(static_cast<size_t>(c.length), 'x');
    // Three characters replace three, so the length stays as the case states it.
    if (c.lineBreakAt >= 0) description.replace(static_cast<size_t>(c.lineBreakAt), 3, "@=@");
    if (c.tabAt >= 0) description.replace(static_cast<size_t>(c.tabAt), 3, "#=#");
    const std::vector<std::string> got = oem(cad() + "/a.CATPart", {"DescriptionRef", description});
    // Index 2 is the description, behind the file path and the DLName.
    EXPECT_EQ(got[2], "OEM_description=" + description.substr(0, c.kept)) << c.lineBreakAt << "/" << c.tabAt;
  }
}

TEST_F(RQ3CAAToolsOEMAttributesTest, TheFilesOwnPairsAreRenewedOnlyDuringAnImport) {
  // The first two pairs already carry the prefix, as if read from a file that had been given OEM
  // attributes before.
  const std::vector<std::string> given{"OEM_filePath", "/old/a.CATPart", "OEM_dlname", "OLD", "Color", "red"};
  const std::string path = import_ + "/sub/a.CATPart";
  struct Case {
    int command;
    bool erase;
    std::vector<std::string> expected;
  };
  // With command 5 the old pairs are dropped. With command 9 they stay, so both names occur twice:
  // with their old values, or, if the erase setting is TRUE, with the new values in the old place.
  const std::vector<Case> cases = {
      {5, false, {"OEM_filePath=/sub/a.CATPart", "OEM_dlname=", "OEM_Color=red", "OEM_Source="}},
      {9,
       false,
       {"OEM_filePath=/sub/a.CATPart", "OEM_dlname=", "OEM_filePath=/old/a.CATPart", "OEM_dlname=OLD",
        "OEM_Color=red", "OEM_Source="}},
      {9,
       true,
       {"OEM_filePath=/sub/a.CATPart", "OEM_dlname=", "OEM_filePath=/sub/a.CATPart",
        "OEM_dlname=", "OEM_Color=red", "OEM_Source="}},
  };
  for (const Case& c : cases) {
    // Both the command and the erase setting are set for each case, so nothing carries over from
    // the case before.
    PROCManager::getInstance()->setCommand(c.command);
    ENVManagerTestPeer::text("CATIA_erase_readonly_oem_properties", c.erase ? "TRUE" : "FALSE");
    EXPECT_EQ(oem(path, given, "a.CATPart"), c.expected) << c.command << " " << c.erase;
  }
}

TEST_F(RQ3CAAToolsOEMAttributesTest, AFileOfADLNameFolderIsNamedByItsDLName) {
  ENVManagerTestPeer::flag("CATIA_IS_USING_DLNAME", true);
  catmodel::SessionBuilder b(cad());
  // The DLName PROJ stands for the folder "proj" below the CAD directory, so the same file can be
  // reached by the marker path and by its physical path.
  b.dlName("PROJ", "proj");
  b.part("Bracket.CATPart").inDLName("PROJ");
  b.build();
  EXPECT_EQ(oem(std::string(kDLMarker) + "PROJ\\Bracket.CATPart", {}),
            (std::vector<std::string>{"OEM_filePath=Bracket.CATPart", "OEM_dlname=PROJ", "OEM_Source="}));
  // A physical folder: its DLName is looked up only in the DLName document environment.
  ENVManagerTestPeer::flag("CATIA_IS_DLNAME_CURRENT_DOC_ENV", false);
  // The flag is off here, so the folder is not resolved although it belongs to PROJ. The journal
  // line below records that.
  EXPECT_EQ(oem(cad() + "/proj/Bracket.CATPart", {}).at(1), "OEM_dlname=");
  EXPECT_EQ(count(xmlJournal(), "Not a DLName : " + cad() + "/proj"), 1);
  ENVManagerTestPeer::flag("CATIA_IS_DLNAME_CURRENT_DOC_ENV", true);
  EXPECT_EQ(oem(cad() + "/proj/Bracket.CATPart", {}),
            (std::vector<std::string>{"OEM_filePath=Bracket.CATPart", "OEM_dlname=PROJ", "OEM_Source="}));
  // A folder that belongs to no DLName keeps its full path and an empty DLName, even with the
  // lookup turned on.
  EXPECT_EQ(oem(cad() + "/other/Bracket.CATPart", {}),
            (std::vector<std::string>{"OEM_filePath=" + cad() + "/other/Bracket.CATPart",
                                      "OEM_dlname=", "OEM_Source="}));

  CATUnicodeString shown;
  EXPECT_EQ(
      tools.createOEMFilePathAttribute(unicode(std::string(kDLMarker) + "PROJ\\Bracket.CATPart"), "x", shown),
      S_OK);
  EXPECT_EQ(text(shown), "Bracket.CATPart");
}

//   Bolt.CATPart: PDM properties, user properties, a reference set and a part set
//   Top.CATProduct: Bolt.1
class RQ3CAAToolsRetrievalTest : public KnowledgeTestWorld {
 protected:
  // Only Top is opened, which brings in Bolt through its instance. Plan and Loose exist but are
  // not in the session, which the test of documents not loaded depends on.
  void SetUp() override {
    KnowledgeTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart");
    // The description holds a line break and a control character; they are read back as "@=@" and
    // "_", giving "two@=@lines_". Source 2 is read as "Bought" when asked for alone and as "2" in
    // the lists.
    bolt.definition("Hex bolt").revision("B").nomenclature("M8").descriptionRef("two\nlines\x1a").source(2);
    // A user property named PartNumber must not replace the real part number, so its value
    // "denied" may not turn up in a result. The tab in Note is read back as "#=#".
    bolt.property("Material", "Steel")
        .property("Coated", true)
        .property("PartNumber", "denied")
        .property("Note", "a\tb");
    // Finish has no value and Body holds an object that has no text form. Both are read back as a
    // fixed message, not as an error.
    bolt.root().unsetProperty("Finish", "String");
    bolt.root().attributes().attribute("Body", bolt.body("PartBody"));
    // This set sits on the root product and gives CATIARefParam names; the one on the part feature
    // gives CATIAPartParam names.
    bolt.root().attributes().parameterSet("Parameters.1").publish("Mass", "Real", "2.5");
    bolt.partFeature().parameterSet("Part params").publish("Thread", "String", "M8x1.25");
    auto& top = b.product("Top.CATProduct");
    top.instance(bolt);
    b.document("Plan.CATDrawing");
    b.part("Loose.CATPart").revision("L1");
    b.open(top).build();
    top_ = b.document(top);
  }
  CATIProduct* at(const std::string& path) { return catmodel::findProduct(top_, path); }
  CATDocument* bolt() { return catmodel::findDocument(cad() + "/Bolt.CATPart"); }

  RQ3CAAToolsCommon tools;
  CATDocument* top_ = nullptr;
};

TEST_F(RQ3CAAToolsRetrievalTest, OneValueOfAProductsKnowledgeAttributes) {
  struct Case {
    const char* name;
    const char* value;
  };
  // The call succeeds in all these cases. An unknown name is no failure either, but leaves the
  // caller's value as it was, so callers cannot tell from the result whether the name was found.
  for (const Case& c : {Case{"Revision", "B"}, Case{"Source", "Bought"}, Case{"Coated", "true"},
                        Case{"Finish", "** undefined **"}, Case{"Body", "** failed to convert **"},
                        Case{"Unknown", "untouched"}}) {
    CATUnicodeString value = "untouched";
    EXPECT_EQ(tools.retrieveGivenValue(at("Bolt.1"), c.name, value), S_OK) << c.name;
    EXPECT_EQ(text(value), c.value) << c.name;
  }
  struct Failure {
    const char* argument;
    int code;
    CATIProduct* product;
    const char* refused;  // interface refused, or the operation failed
  };
  for (const Failure& f :
       {Failure{"ipi_the_product", 9001, nullptr, ""}, Failure{"attr_info_list", 9002, at("Bolt.1"), "List"},
        Failure{"pi_instance", 9002, at("Bolt.1"), "CATIInstance"},
        Failure{"pi_attr_desc", 9002, at("Bolt.1"), "CATIAttributesDescription"}}) {
    // "List" is an operation made to fail, while the other names are interfaces to be refused. The
    // null product needs no preparation.
    if (std::string(f.refused) == "List")
      catmodel::failCall(f.product, f.refused);
    else if (f.product)
      catmodel::refuseInterface(f.product, f.refused);
    CATUnicodeString value;
    EXPECT_EQ(tools.retrieveGivenValue(f.product, "Revision", value), E_FAIL) << f.argument;
    EXPECT_EQ(errors(kContext + "retrieveGivenValue", f.code, f.argument), 1) << f.argument;
  }
}

TEST_F(RQ3CAAToolsRetrievalTest, ADocumentNotLoadedIsOpenedForTheRetrievalOnly) {
  // Compared again after each retrieval that opens a document, to show that the session is left as
  // it was found.
  const std::vector<std::string> before = catmodel::documentsInSession();
  CATUnicodeString value;
  // Loaded already: read as it is.
  EXPECT_EQ(tools.retrieveObjectAttribute(unicode(cad() + "/Bolt.CATPart"), "Nomenclature", value), S_OK);
  EXPECT_EQ(text(value), "M8");
  EXPECT_EQ(count(xmlJournal(), "is yet opened in session"), 1);
  EXPECT_TRUE(catmodel::events("open").empty());

  // Not loaded: opened, read and removed; a document that opens is no error.
  EXPECT_EQ(tools.retrieveObjectAttribute(unicode(cad() + "/Loose.CATPart"), "Revision", value), S_OK);
  EXPECT_EQ(text(value), "L1");
  EXPECT_EQ(catmodel::events("open").size(), 1u);
  EXPECT_EQ(catmodel::events("remove").size(), 1u);
  EXPECT_EQ(catmodel::documentsInSession(), before);
  EXPECT_EQ(errors(kContext + "retrieveObjectAttribute", 9001, "p_MML_catdoc"), 0);

  // A document without product is removed too, and the failure stays the result.
  EXPECT_EQ(tools.retrieveObjectAttribute(unicode(cad() + "/Plan.CATDrawing"), "Revision", value), E_FAIL);
  EXPECT_EQ(errors(kContext + "retrieveObjectAttribute", 9001, "pi_catiproduct"), 1);
  EXPECT_EQ(catmodel::documentsInSession(), before);
  // A document that cannot be opened clears the value, so an old one is not mistaken for a result.
  // This differs from an unknown attribute in retrieveGivenValue, which leaves the value alone.
  value = "stale";
  EXPECT_EQ(tools.retrieveObjectAttribute(unicode(cad() + "/Missing.CATPart"), "Revision", value), E_FAIL);
  EXPECT_TRUE(value.IsNull());
  EXPECT_EQ(errors(kContext + "retrieveObjectAttribute", 9003, "CATDocumentServices::OpenDocument"), 1);
}

TEST_F(RQ3CAAToolsRetrievalTest, ADocumentsAttributesAreItsPropertiesParametersAndUserProperties) {
  // The order counts. Reading by document puts Definition before Revision, whereas reading by
  // product, tested below, gives Revision first.
  const std::vector<std::string> properties{"PartNumber=Bolt",
                                            "Definition=Hex bolt",
                                            "Revision=B",
                                            "Nomenclature=M8",
                                            "Source=2",
                                            "DescriptionRef=two@=@lines_",
                                            "CATIARefParam.Mass=2.5"};
  const std::vector<std::string> user{"Material=Steel", "Coated=1", "Note=a#=#b"};
  // As in the OEM tests, one pair stands in the list beforehand to show that results are appended.
  auto read = [&](RQ3CAACache* cache) {
    CATListValCATUnicodeString list;
    list.Append("kept");
    list.Append("before");
    EXPECT_EQ(tools.retrieveObjectAttributes(bolt(), cache, list), S_OK);
    std::vector<std::string> got = pairs(list);
    got.erase(got.begin());
    return got;
  };
  // Unmodified (no cache): the part's parameters are left out.
  std::vector<std::string> expected = properties;
  expected.insert(expected.end(), user.begin(), user.end());
  EXPECT_EQ(read(nullptr), expected);
  // Checked after a single read, since the count covers the whole journal.
  EXPECT_EQ(count(xmlJournal(), "PartNumber is denied in user properties and not set."), 1);
  // A document new to the cache, or the configuration, brings them in.
  expected = properties;
  // The part's parameters come between the reference parameters and the user properties, so the
  // expected list is built up again in that order.
  expected.push_back("CATIAPartParam.Thread=M8x1.25");
  expected.insert(expected.end(), user.begin(), user.end());
  RQ3CAACache cache;
  cache.addDocument(bolt()->StorageName(), bolt());
  EXPECT_EQ(read(&cache), expected);
  // The setting alone is enough: the read that follows passes no cache and still gets the part's
  // parameters.
  ENVManagerTestPeer::text("CATIA_manage_param_map_on_non_modified_items", "TRUE");
  EXPECT_EQ(read(nullptr), expected);

  CATListValCATUnicodeString list;
  EXPECT_EQ(tools.retrieveObjectAttributes(static_cast<CATDocument*>(nullptr), nullptr, list), E_FAIL);
  // The empty path stands for the document's own root product, the one the method asks for its
  // properties.
  catmodel::refuseInterface(catmodel::findProduct(bolt(), ""), "CATIPrdProperties");
  EXPECT_EQ(tools.retrieveObjectAttributes(bolt(), nullptr, list), E_FAIL);
  // A null document is logged under pi_catiproduct with code 9002, not as a null argument with
  // 9001 as in the overload for a product.
  const std::string op = kContext + " retrieveObjectAttributes CATDocument";
  EXPECT_EQ(errors(op, 9002, "pi_catiproduct"), 1);
  EXPECT_EQ(errors(op, 9002, "pi_cati_prd_properties"), 1);
  EXPECT_EQ(list.Size(), 0);
}

TEST_F(RQ3CAAToolsRetrievalTest, AProductWithoutReferenceParametersGivesItsKnowledgeAttributes) {
  // A component of no user property: its reference has no parameter set.
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Plain.CATProduct");
  top.component("Shell", "Shell");
  b.open(top).build();
  CATListValCATUnicodeString list;
  // The missing parameter set must not fail the call; the result simply has no CATIARefParam
  // names.
  EXPECT_EQ(tools.retrieveObjectAttributes(catmodel::findProduct(b.document(top), "Shell"), list), S_OK);
  const std::vector<std::string> got = pairs(list);
  EXPECT_NE(std::find(got.begin(), got.end(), "PartNumber=Shell"), got.end());
  for (const std::string& pair : got) EXPECT_EQ(pair.find("CATIARefParam"), std::string::npos) << pair;
}

TEST_F(RQ3CAAToolsRetrievalTest, AProductsAttributesAreItsKnowledgeAttributesAndReferenceParameters) {
  CATListValCATUnicodeString list;
  EXPECT_EQ(tools.retrieveObjectAttributes(at("Bolt.1"), list), S_OK);
  // Unlike the list read from the document, this one also holds Finish and Body with their
  // messages, as they are knowledge attributes of the product.
  EXPECT_EQ(pairs(list),
            (std::vector<std::string>{"PartNumber=Bolt", "Revision=B", "Definition=Hex bolt",
                                      "Nomenclature=M8", "Source=2", "DescriptionRef=two@=@lines_",
                                      "Material=Steel", "Coated=1", "Note=a#=#b", "Finish=** undefined **",
                                      "Body=** failed to convert **", "CATIARefParam.Mass=2.5"}));
  // The attribute's text "Bought" is turned back into its number for the list, and the journal
  // notes the conversion.
  EXPECT_EQ(count(xmlJournal(), "source value : Bought = 2"), 1);
  catmodel::refuseInterface(at("Bolt.1"), "CATIInstance");
  EXPECT_EQ(tools.retrieveObjectAttributes(at("Bolt.1"), list), E_FAIL);
  EXPECT_EQ(tools.retrieveObjectAttributes(static_cast<CATIProduct*>(nullptr), list), E_FAIL);
  EXPECT_EQ(errors(kContext + "retrieveObjectAttributes", 9002, "pi_instance"), 1);
  EXPECT_EQ(errors(kContext + "retrieveObjectAttributes", 9001, "ipi_the_product"), 1);
}

}  // namespace
