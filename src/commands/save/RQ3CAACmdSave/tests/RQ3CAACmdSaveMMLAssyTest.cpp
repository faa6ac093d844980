// Multi-model assembly links of a save: a part of a builder-made assembly
// whose file (bytes of the document-bytes generator) holds a context link, an
// import without publication and a reference into the context; the relations,
// the publication form with its solid name and link UUID that they become, and
// the "multilink_desc" they give.
#include <gtest/gtest.h>

#include <string>

#include "CATDocumentServices.h"
#include "CATIADocumentBytes.h"
#include "CATISpecObject.h"
#include "CATModelStandIn.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCommon.h"
#include "SaveLinksTestWorld.h"
#include "TYPVectorPRQ3CAAVekForm.h"
#include "TYPVectorPVekLink.h"
#include "VekConstants.h"
#include "VekLink.h"

namespace {

using docbytes::Document;

// Top.CATProduct
//   Sub.1       Sub.CATProduct
//     Pointing.1  Pointing.CATPart   designed in Top's context
//     Bolt.1      Bolt.CATPart
//   Plate.1     Plate.CATPart
class RQ3CAACmdSaveMMLAssyTest : public savetest::SaveLinksWorld {
 protected:
  std::string win(const std::string& name) const { return docbytes::windowsPath(cad() + "/" + name); }
  // The pointing part's links: the context, an import of Plate and a reference to Bolt.1's Pad.1.
  Document allThree() const {
    return Document::part(19)
        .context(win("Top.CATProduct"))
        .externalReference("..!Bolt.1!Pad.1")
        .importWithoutPublication(win("Plate.CATPart"), docbytes::partTag(1));
  }
  // The assembly built and opened, its work space built as the save builds it
  // (Plate.1 shown as a visualisation only when said).
  RQ3CAAVekWorkSpace* buildAssembly(const Document& pointing, bool plateVisualised = false) {
    catmodel::SessionBuilder b(cad());
    auto& part = b.part("Pointing.CATPart").hostBytes(pointing.bytes());
    auto& bolt = b.part("Bolt.CATPart");
    auto& plate = b.part("Plate.CATPart").hostBytes(Document::part(19).bytes());
    auto& sub = b.product("Sub.CATProduct");
    sub.instance(part, "Pointing.1");
    sub.instance(bolt, "Bolt.1");
    auto& top = b.product("Top.CATProduct");
    top.instance(sub, "Sub.1");
    auto& plateInstance = top.instance(plate, "Plate.1");
    if (plateVisualised) plateInstance.visualisation();
    b.open(top).build();
    _top = b.document(top);
    return assemblyWorkSpace(_top);
  }
  // The link UUID the pointing part already keeps for that instance path.
  void keepUuid(const std::string& instancePath, const std::string& uuid) {
    CATDocument* part = nullptr;
    ASSERT_TRUE(SUCCEEDED(CATDocumentServices::OpenDocument((cad() + "/Pointing.CATPart").c_str(), part)));
    RQ3CAAToolsCommon tools;
    CATIProduct* root = nullptr;
    tools.getActiveCATIProduct(part, root);
    ASSERT_NE(root, nullptr);
    CATListValCATUnicodeString value;
    value.Append(uuid.c_str());
    value.Append("Bolt.CATPart");
    CATISpecObject* spec = nullptr;
    ASSERT_TRUE(SUCCEEDED(root->QueryInterface(IID_CATISpecObject, reinterpret_cast<void**>(&spec))));
    RQ3CAAToolsCADDOCProperties::setAttributeOnCATISpecObject(spec, instancePath.c_str(), value);
    spec->Release();
    root->Release();
  }
  HRESULT manage(RQ3CAAVekWorkSpace* ws) {
    TYPVectorPRQ3CAAVekWorkSpace list;
    list.push_back(ws);
    return utility()->manageMMLAssy(&list);
  }
  static RQ3CAAVekDocument* named(const char* fileName) {
    return rq3saveout::catiaDocument(
        VekSession::getInstance()->getDocumentByStringProperty("ShortFileName", fileName));
  }
  // The names of the components a document's links of a relation reach, in order.
  template <class Getter>
  static std::vector<std::string> reached(RQ3CAAVekDocument* document, Getter getter) {
    std::vector<std::string> out;
    TYPVectorPVekLink* links = nullptr;
    (document->*getter)(links);
    for (int i = 0; links && i < links->size(); ++i) {
      VekComponent* c = (*links)[i]->get_Secondary();
      out.push_back(c ? c->getStringProperty("ShortFileName").CastToCharPtr() : "");
      if (out.back().empty() && c) out.back() = c->get_UID().CastToCharPtr();
    }
    delete links;
    return out;
  }
  // The PDM identity the side files give the documents and their items.
  static void identify(const char* fileName, const savetest::Pdm& pdm) {
    RQ3CAAVekDocument* document = named(fileName);
    ASSERT_NE(document, nullptr) << fileName;
    document->setDocumentUID(pdm.datasetUid);
    document->addStringProperty("Dat_File_Version", pdm.version);
    RQ3CAAVekItem* item = itemOf(document);
    ASSERT_NE(item, nullptr) << fileName;
    item->setItemID(pdm.itemId);
    item->setItemRevID(pdm.revision);
    item->setItemRevUID(pdm.revUid);
  }
  static std::vector<std::string> solidNames(RQ3CAAVekForm* form) {
    std::vector<std::string> out;
    TYPVectorCATUnicodeString* names = nullptr;
    form->getSolidNames(names);
    for (int i = 0; names && i < names->size(); ++i) out.push_back((*names)[i].CastToCharPtr());
    return out;
  }
  static RQ3CAAVekForm* formOf(RQ3CAAVekDocument* document, const std::string& name) {
    TYPVectorPRQ3CAAVekForm forms;
    document->getPublicationForms(forms);
    for (int i = 0; i < forms.size(); ++i) {
      CATUnicodeString formName;
      forms[i]->getFormName(formName);
      if (name == formName.CastToCharPtr()) return forms[i];
    }
    return nullptr;
  }
  CATDocument* _top = nullptr;
};

TEST_F(RQ3CAACmdSaveMMLAssyTest, TheThreeLinkTypesBecomeRelationsAFormAndItsUuid) {
  RQ3CAAVekWorkSpace* ws = buildAssembly(allThree());
  ASSERT_NE(ws, nullptr);
  keepUuid("..!Bolt.1", "0f1e2d3c-aaaa-bbbb-cccc-000000000001");
  // The reference climbs from Pointing.1 through Sub.1: it keeps no count of it.
  CATIProduct* sub = nullptr;
  ws->getCATIProduct("Sub.CATProduct", sub);
  ASSERT_NE(sub, nullptr);
  const ULONG held = sub->GetRefCount();
  EXPECT_EQ(manage(ws), S_OK);
  EXPECT_EQ(sub->GetRefCount(), held);

  RQ3CAAVekDocument* pointing = named("Pointing.CATPart");
  ASSERT_NE(pointing, nullptr);
  EXPECT_TRUE(ws->getBooleanProperty("HasMMLAssyLinks"));
  EXPECT_FALSE(ws->getBooleanProperty("NeedToSaveAllFilesOutOfStagingDirectory"));
  // The context and the import as documents; the reference through Bolt's publication.
  EXPECT_EQ(reached(pointing, &RQ3CAAVekDocument::getMMLAssyDocuments),
            (std::vector<std::string>{"Top.CATProduct", "Plate.CATPart"}));
  EXPECT_EQ(reached(pointing, &RQ3CAAVekDocument::getMMLAssyItems).size(), 3u);
  RQ3CAAVekForm* pad = formOf(named("Bolt.CATPart"), "Pad.1");
  ASSERT_NE(pad, nullptr);
  EXPECT_TRUE(pad->getBooleanProperty("VekFRM_PROPERTY_EXISTING_PUBLICATION"));
  EXPECT_EQ(solidNames(pad),
            (std::vector<std::string>{"Sub.1!Bolt.1", "0f1e2d3c-aaaa-bbbb-cccc-000000000001"}));
  TYPVectorPVekLink* forms = nullptr;
  pointing->getMMLAssyForms(forms);
  ASSERT_NE(forms, nullptr);
  ASSERT_EQ(forms->size(), 1);
  EXPECT_EQ((*forms)[0]->get_Secondary(), pad);
  delete forms;

  // What "multilink_desc" says of them (Bolt's side file names items by identifier).
  identify("Top.CATProduct", {"A-1", "A", "IR-TOP", "DS-TOP", "1"});
  identify("Pointing.CATPart", {"P-2", "B", "IR-PNT", "DS-PNT", "1"});
  identify("Plate.CATPart", {"P-3", "A", "IR-PLT", "DS-PLT", "1"});
  identify("Bolt.CATPart", {"P-4", "C", "IR-BLT", "DS-BLT", "0"});
  for (const char* key : {"CATIA_search_mmlassy_links_on_save", "CATIA_manage_publications_on_save"})
    setting(key, true);
  EXPECT_EQ(utility()->createMultiLinkDesc(), S_OK);
  expectGolden(sideFile("multilink_desc"), "multilink_mmlassy.txt");
}

TEST_F(RQ3CAACmdSaveMMLAssyTest, ALinkUuidIsMadeOnceAndKeptOnThePart) {
  RQ3CAAVekWorkSpace* ws = buildAssembly(allThree());
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(manage(ws), S_OK);
  RQ3CAAVekForm* pad = formOf(named("Bolt.CATPart"), "Pad.1");
  ASSERT_NE(pad, nullptr);
  const std::vector<std::string> first = solidNames(pad);
  ASSERT_EQ(first.size(), 2u);
  // Sixteen bytes in decimal.
  EXPECT_GE(first[1].size(), 16u) << first[1];
  EXPECT_EQ(first[1].find_first_not_of("0123456789"), std::string::npos) << first[1];
  // A second pass finds the same form and the UUID the part keeps; the solid name stays once.
  EXPECT_EQ(manage(ws), S_OK);
  EXPECT_EQ(solidNames(pad), first);
}

TEST_F(RQ3CAACmdSaveMMLAssyTest, APartWithOneLinkIsSkipped) {
  RQ3CAAVekWorkSpace* ws = buildAssembly(Document::part(19).context(win("Top.CATProduct")));
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(manage(ws), S_OK);
  EXPECT_FALSE(ws->getBooleanProperty("HasMMLAssyLinks"));
  EXPECT_TRUE(reached(named("Pointing.CATPart"), &RQ3CAAVekDocument::getMMLAssyItems).empty());
  EXPECT_EQ(count(xmlJournal(), "skip this pointing document"), 1);
}

TEST_F(RQ3CAACmdSaveMMLAssyTest, AnUnresolvedContextEndsThePartsLinks) {
  RQ3CAAVekWorkSpace* ws =
      buildAssembly(Document::part(19)
                        .context(win("Elsewhere.CATProduct"))
                        .externalReference("..!Bolt.1!Pad.1")
                        .importWithoutPublication(win("Plate.CATPart"), docbytes::partTag(1)));
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(manage(ws), S_OK);
  RQ3CAAVekDocument* pointing = named("Pointing.CATPart");
  EXPECT_TRUE(ws->getBooleanProperty("HasMMLAssyLinks"));
  EXPECT_TRUE(reached(pointing, &RQ3CAAVekDocument::getMMLAssyItems).empty());
  EXPECT_EQ(formOf(named("Bolt.CATPart"), "Pad.1"), nullptr);
  TYPVectorCATUnicodeString* unresolved = pointing->getDynamicProperty("unresolvedlinkeddoc");
  ASSERT_NE(unresolved, nullptr);
  ASSERT_EQ(unresolved->size(), 2);
  EXPECT_EQ(std::string((*unresolved)[0].CastToCharPtr()), "Elsewhere.CATProduct");
  EXPECT_EQ(std::string((*unresolved)[1].CastToCharPtr()), "UNRESOLVED");
  // A second pass does not list it again.
  EXPECT_EQ(manage(ws), S_OK);
  unresolved = pointing->getDynamicProperty("unresolvedlinkeddoc");
  ASSERT_NE(unresolved, nullptr);
  EXPECT_EQ(unresolved->size(), 2);
}

// Plate.1 is shown as a visualisation only: its product names its cgr file.
// A reference into it switches it to its default representation, and the
// link is made to the part's document and file.
TEST_F(RQ3CAACmdSaveMMLAssyTest, AReferenceIntoAVisualisedPartSwitchesItToItsDefaultRepresentation) {
  RQ3CAAVekWorkSpace* ws = buildAssembly(
      Document::part(19).context(win("Top.CATProduct")).externalReference("..!..!Plate.1!Pad.1"), true);
  ASSERT_NE(ws, nullptr);
  const size_t before = catmodel::events("setWorkMode").size();
  EXPECT_EQ(manage(ws), S_OK);
  const std::vector<catmodel::Event> switches = catmodel::events("setWorkMode");
  ASSERT_GT(switches.size(), before);
  EXPECT_EQ(switches[before].document, "Plate.1");
  EXPECT_EQ(switches[before].format, "1");  // the host's default mode
  RQ3CAAVekForm* pad = formOf(named("Plate.CATPart"), "Pad.1");
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(solidNames(pad).size(), 2u);
  EXPECT_EQ(reached(named("Pointing.CATPart"), &RQ3CAAVekDocument::getMMLAssyItems).size(), 2u);
  EXPECT_FALSE(ws->getBooleanProperty("NeedToSaveAllFilesOutOfStagingDirectory"));
}

TEST_F(RQ3CAACmdSaveMMLAssyTest, TheSaveSelectedCommandManagesNoLinks) {
  RQ3CAAVekWorkSpace* ws = buildAssembly(allThree());
  ASSERT_NE(ws, nullptr);
  PROCManager::getInstance()->setCommand(7);
  EXPECT_EQ(manage(ws), S_OK);
  EXPECT_FALSE(ws->getBooleanProperty("HasMMLAssyLinks"));
  EXPECT_EQ(count(xmlJournal(), "Does not manage MMLAssy links"), 1);
  EXPECT_EQ(utility()->manageMMLAssy(nullptr), E_FAIL);
}

}  // namespace
