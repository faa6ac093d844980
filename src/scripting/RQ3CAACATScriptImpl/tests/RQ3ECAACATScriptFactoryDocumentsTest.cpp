// The scripting object's methods of documents, links and side files: what a
// script reads from a document's side file, the saves, the links and the
// documents in session.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATIADocument.h"
#include "CATIADocumentBytes.h"
#include "CATIAProduct.h"
#include "CATIProduct.h"
#include "CATISpecObject.h"
#include "CATModelStandIn.h"
#include "CATScriptUtilities.h"
#include "RQ3GoldenFiles.h"
#include "RQ3Support.h"
#include "ScriptFactoryTestWorld.h"

namespace {

// The texts of an array of strings; "<none>" for no array.
std::vector<std::string> textsOf(const CATSafeArrayVariant* array) {
  if (!array) return {"<none>"};
  CATLONG count = 0;
  // Two passes: with a null buffer the call only reports the number of elements, which sizes the
  // vector that the second call fills. The second pass is skipped for an empty array.
  CATScriptUtilities::ConvertSafeArrayVariant(array, static_cast<CATUnicodeString*>(nullptr), count);
  std::vector<CATUnicodeString> values(static_cast<size_t>(count));
  if (count > 0) CATScriptUtilities::ConvertSafeArrayVariant(array, values.data(), count);
  std::vector<std::string> out;
  for (const CATUnicodeString& v : values) out.push_back(v.ConvertToUTF8());
  return out;
}

// Numbers the texts from 1, one per line: "a" and an empty text give "1: a" and "2: ". The golden
// file thus shows empty elements and their positions too.
std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) out += std::to_string(i + 1) + ": " + texts[i] + "\n";
  return out;
}

// The side file of a PDM part: every section, a two-line configuration, and
// linked documents listed with "MML " and "MMLAssy ", one of them both ways.
const char* const kSideFile =
    "<DatFileVersion>\n2\n</DatFileVersion>\n"
    "<ItemRevUID>\nIR-0001\n</ItemRevUID>\n"
    "<DatasetUID>\nDS-42\n</DatasetUID>\n"
    "<NamedRefUID>\n</NamedRefUID>\n"
    "<LocalLastModDate>\n2026/12/01 10:00:00\n</LocalLastModDate>\n"
    "<LoadType>\nLatest\n</LoadType>\n"
    "<Configuration>\nRev A\nWorking\n</Configuration>\n"
    "<LinkedDocs>\n"
    "MML Skeleton.CATPart\n"
    "MMLAssy Context.CATProduct\n"
    "MML Context.CATProduct\n"
    "Drawing.CATDrawing\n"
    "MMLAssy Skeleton.CATPart\n"
    "</LinkedDocs>\n";

// Fixture for the document methods. A test first describes its session, which must hold
// Bracket.CATPart, then calls build(), then startServices(), and only then uses the scripting
// object. The fixture owns that object from build() until TearDown.
class RQ3ECAACATScriptFactoryDocumentsTest : public scripttest::ScriptFactoryTestWorld {
 protected:
  void TearDown() override {
    // Released before the base class takes its world down, since the object was had from a
    // document of that session. It is null when a test did not get as far as build().
    if (_factory) _factory->Release();
    ScriptFactoryTestWorld::TearDown();
  }
  // The session built, the scripting object of Bracket.CATPart had.
  void build() {
    // Parts and products must be described before this call, because the session is built from the
    // description here.
    buildSession();
    _factory = factoryOf("Bracket.CATPart");
    ASSERT_NE(_factory, nullptr);
  }
  // A side-file method's array for the document file.
  std::vector<std::string> read(HRESULT (RQ3IACAACATScriptFactory::*method)(const CATBSTR&,
                                                                            CATSafeArrayVariant*&),
                                const std::string& file, HRESULT& rc) {
    CATBSTR name = bstr(file);
    CATSafeArrayVariant* out = nullptr;
    rc = (_factory->*method)(name, out);
    SysFreeString(name);
    std::vector<std::string> texts = textsOf(out);
    if (out) SafeArrayDestroy(out);
    return texts;
  }
  RQ3IACAACATScriptFactory* _factory = nullptr;
};

TEST_F(RQ3ECAACATScriptFactoryDocumentsTest, TheSideFileReadsOfAPDMPart) {
  session().part("Bracket.CATPart").sideFile(kSideFile);
  build();
  // The side-file methods take the document's full file name, which is known only once the session
  // is built.
  const std::string file = document("Bracket.CATPart")->StorageName().ConvertToUTF8();
  startServices();
  HRESULT rc = E_FAIL;
  // The three reads are gathered into one text, each under its method's name, and compared with a
  // single golden file. rc is checked after each read because the next one overwrites it.
  std::string text = "readDatFile\n" + joined(read(&RQ3IACAACATScriptFactory::readDatFile, file, rc));
  EXPECT_EQ(rc, S_OK);
  text += "getMMLDocFromDat\n" + joined(read(&RQ3IACAACATScriptFactory::getMMLDocFromDat, file, rc));
  EXPECT_EQ(rc, S_OK);
  text += "getLinkedDocsFromDat\n" + joined(read(&RQ3IACAACATScriptFactory::getLinkedDocsFromDat, file, rc));
  EXPECT_EQ(rc, S_OK);
  rq3test::expectGolden(text, std::string(RQ3_TEST_DATA) + "/side-file-reads.txt");
  const std::string journal = xmlJournal();
  // The five listed lines name three documents. Skeleton and Context each stand under both "MML "
  // and "MMLAssy ", yet count once: 2 with the "MML " prefix, and 3 in all with the drawing.
  EXPECT_EQ(count(journal, "Number of MML pointed documents : 2"), 1) << journal;
  EXPECT_EQ(count(journal, "Number of pointed documents : 3"), 1) << journal;
}

TEST_F(RQ3ECAACATScriptFactoryDocumentsTest, ASideFileWithoutVersionOrLinkedDocuments) {
  // Lines 1 to 8 of an old side file hold the values by position.
  session().part("Bracket.CATPart").sideFile("L1\nL2\nL3\nL4\nL5\nL6\nL7\nL8\n");
  build();
  const std::string file = document("Bracket.CATPart")->StorageName().ConvertToUTF8();
  startServices();
  HRESULT rc = E_FAIL;
  EXPECT_EQ(read(&RQ3IACAACATScriptFactory::readDatFile, file, rc),
            (std::vector<std::string>{"", "L1", "L2", "L4", "", "L8", "L6", ""}));
  EXPECT_EQ(rc, S_OK);
  // A side file without linked documents is a success and gives one empty text, not an empty array
  // and not a null one.
  EXPECT_EQ(read(&RQ3IACAACATScriptFactory::getMMLDocFromDat, file, rc), std::vector<std::string>{""});
  EXPECT_EQ(rc, S_OK);
  // No side file, no name.
  EXPECT_EQ(read(&RQ3IACAACATScriptFactory::readDatFile, cad() + "/None.CATPart", rc),
            std::vector<std::string>{"<none>"});
  EXPECT_EQ(rc, E_FAIL);
  EXPECT_EQ(read(&RQ3IACAACATScriptFactory::getLinkedDocsFromDat, cad() + "/None.CATPart", rc),
            std::vector<std::string>{"<none>"});
  EXPECT_EQ(rc, E_FAIL);
  EXPECT_EQ(read(&RQ3IACAACATScriptFactory::readDatFile, "", rc), std::vector<std::string>{"<none>"});
  EXPECT_EQ(rc, E_FAIL);
  const std::string log = systemLog();
  const std::string c = "RQ3ECAACATScriptFactory::";
  // Each message must occur exactly once. The missing side file is reported under readDatTools by
  // getLinkedDocsFromDat; for readDatFile only the call without a name may log BuildFromBSTR, not
  // the one for None.CATPart.
  EXPECT_EQ(count(log, c + "getLinkedDocsFromDat: 10005 - Error : Call failed : readDatTools"), 1) << log;
  EXPECT_EQ(count(log, c + "readDatFile: 10005 - Error : Call failed : BuildFromBSTR"), 1) << log;
}

// The save for an export saves the documents that point to the exported one
// again (marked modified first); one that was never saved is left alone.
TEST_F(RQ3ECAACATScriptFactoryDocumentsTest, TheSaveForAnExportSavesThePointingDocuments) {
  // Two products point to the exported part: Top, which has a file, and Draft, which was never
  // saved. Both are opened, so that the save has to choose between them.
  auto& bracket = session().part("Bracket.CATPart");
  session().product("Top.CATProduct").instance(bracket);
  auto& draft = session().product("Draft.CATProduct").unsaved();
  draft.instance(bracket);
  session().open(draft).open(session().product("Top.CATProduct"));
  build();
  startServices();
  CATIADocument* part = scriptDocument("Bracket.CATPart");
  ASSERT_NE(part, nullptr);
  CATBSTR path = bstr(cad() + "/export/Bracket.CATPart");
  // The target folder is made beforehand; the test is about which documents are saved, not about
  // creating folders.
  std::filesystem::create_directories(cad() + "/export");
  EXPECT_EQ(_factory->saveAsForExport(part, path), S_OK);
  SysFreeString(path);
  part->Release();
  std::vector<std::string> saved;
  for (const catmodel::Event& e : catmodel::events())
    if (e.kind == "save" || e.kind == "saveAs") saved.push_back(e.kind + " " + e.document);
  // Exactly two saves, in order: the part under its new name, then Top. A save of Draft would make
  // it three.
  ASSERT_EQ(saved.size(), 2u);
  // Only the kind of the first event is compared, the seven characters of "saveAs "; its document
  // name is left open.
  EXPECT_EQ(saved[0].substr(0, 7), "saveAs ");
  EXPECT_EQ(saved[1], "save " + document("Top.CATProduct")->StorageName().ConvertToUTF8());
  // The pointing document is marked modified before its save, so a clean state here shows that the
  // save really went through.
  EXPECT_FALSE(document("Top.CATProduct")->IsDirty());
}

TEST_F(RQ3ECAACATScriptFactoryDocumentsTest, TheLinksOfAFileThatCannotBeReadLeaveTheArraysAlone) {
  session().part("Bracket.CATPart");
  build();
  startServices();
  CATBSTR file = bstr(cad() + "/Missing.CATPart"), kind = bstr("MMLDrawing"), folder = bstr("");
  // The arrays go in filled, so that the test can see whether the method replaces them.
  const CATUnicodeString kept[] = {"kept"};
  CATSafeArrayVariant* arrays[5];
  for (CATSafeArrayVariant*& a : arrays) a = CATScriptUtilities::BuildSafeArrayVariant(kept, 1);
  CATSafeArrayVariant* before[5];
  // Keeps the original pointers. The method takes the arrays by reference, and comparing addresses
  // afterwards shows that none was exchanged.
  std::copy(arrays, arrays + 5, before);
  // A start value other than 0, so that the 0 expected below must have been written by the method.
  double count = 7;
  EXPECT_EQ(_factory->getLinksFromFile(file, kind, folder, count, arrays[0], arrays[1], arrays[2], arrays[3],
                                       arrays[4]),
            S_OK);
  EXPECT_EQ(count, 0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(arrays[i], before[i]);
    // The arrays were left alone, so they are still the test's own to destroy.
    SafeArrayDestroy(arrays[i]);
  }
  for (CATBSTR b : {file, kind, folder}) SysFreeString(b);
  // No drawing given: nothing read, status 0.
  CATSafeArrayVariant* none =
      CATScriptUtilities::BuildSafeArrayVariant(static_cast<CATUnicodeString*>(nullptr), 0);
  CATBSTR separator = bstr(";");
  CATSafeArrayVariant* result = nullptr;
  // Again a start value that differs from the expected 0, to prove that the status is written.
  double status = 5;
  // The same empty array serves as both input lists. No result array is made, so there is none to
  // destroy.
  EXPECT_EQ(_factory->readDrawings(*none, *none, separator, 0, result, status), S_OK);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(result, nullptr);
  SysFreeString(separator);
  SafeArrayDestroy(none);
}

// A drawing's links read from its file: one per shown part, and two arrays
// of empty texts.
TEST_F(RQ3ECAACATScriptFactoryDocumentsTest, TheLinksOfADrawingFile) {
  session().part("Bracket.CATPart");
  build();
  // The path is put in Windows form because it is stored inside the drawing as the link and
  // compared with the result in the same form.
  const std::string part = docbytes::windowsPath(cad() + "/p1.CATPart");
  // The linked part is written too, so the link in the drawing leads to an existing file. Neither
  // file is opened in the session: the links come from the bytes on disk.
  rq3test::writeFile(cad() + "/p1.CATPart", docbytes::Document::part(19).bytes());
  rq3test::writeFile(cad() + "/sheet.CATDrawing",
                     docbytes::Document::drawing(19).catiaPart(part, docbytes::partTag(1)).bytes());
  CATBSTR file = bstr(docbytes::windowsPath(cad() + "/sheet.CATDrawing")), kind = bstr("MMLDrawing"),
          folder = bstr("");
  // Unlike in the test before, the arrays start as null: the method makes them, and the test
  // destroys them below.
  CATSafeArrayVariant* arrays[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  double count = 0;
  EXPECT_EQ(_factory->getLinksFromFile(file, kind, folder, count, arrays[0], arrays[1], arrays[2], arrays[3],
                                       arrays[4]),
            S_OK);
  for (CATBSTR b : {file, kind, folder}) SysFreeString(b);
  EXPECT_EQ(count, 1);
  // One link means one element in each array: the first holds the linked file, the second the kind
  // asked for, and the rest an empty text.
  const std::vector<std::vector<std::string>> expected = {{part}, {"MMLDrawing"}, {""}, {""}, {""}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(textsOf(arrays[i]), expected[static_cast<size_t>(i)]) << i;
    if (arrays[i]) SafeArrayDestroy(arrays[i]);
  }
}

// The object's document and the link identity the root product keeps for it,
// else the object's own; the file of a product's reference.
TEST_F(RQ3ECAACATScriptFactoryDocumentsTest, TheLinkInfoOfAnObjectAndTheFileOfAProduct) {
  auto& bracket = session().part("Bracket.CATPart");
  // The link identity is set on the part's own feature only. The instance under Top gets none, so
  // the expected values come from the second choice, the object's own.
  bracket.partFeature().attribute("LinkUuid", "U-1").attribute("LinkedDocName", "Skeleton.CATPart");
  session().product("Top.CATProduct").instance(bracket, "Bracket.1");
  build();
  startServices();
  CATBaseUnknown* part = catmodel::findFeature(document("Bracket.CATPart"), "Bracket");
  ASSERT_NE(part, nullptr);
  void* p = nullptr;
  // QueryInterface adds a reference, which the test gives back with Release after the call.
  ASSERT_EQ(part->QueryInterface(IID_CATIABase, &p), S_OK);
  CATIABase* object = static_cast<CATIABase*>(p);
  CATSafeArrayVariant *files = nullptr, *uuids = nullptr, *names = nullptr;
  EXPECT_EQ(_factory->getLinkInfo(object, files, uuids, names), S_OK);
  object->Release();
  EXPECT_EQ(textsOf(files), std::vector<std::string>{"Bracket.CATPart"});
  EXPECT_EQ(textsOf(uuids), std::vector<std::string>{"U-1"});
  EXPECT_EQ(textsOf(names), std::vector<std::string>{"Skeleton.CATPart"});
  // Something that is no linkable object: one empty text each.
  EXPECT_EQ(_factory->getLinkInfo(nullptr, files, uuids, names), S_OK);
  // A null object is accepted with S_OK, and the earlier "U-1" must be gone, so the output is
  // written afresh and not left from the call before.
  EXPECT_EQ(textsOf(uuids), std::vector<std::string>{""});
  for (CATSafeArrayVariant* a : {files, uuids, names}) SafeArrayDestroy(a);

  CATIProduct* instance = catmodel::findProduct(document("Top.CATProduct"), "Bracket.1");
  ASSERT_NE(instance, nullptr);
  ASSERT_EQ(instance->QueryInterface(IID_CATIAProduct, &p), S_OK);
  CATIAProduct* product = static_cast<CATIAProduct*>(p);
  CATSafeArrayVariant* file = nullptr;
  EXPECT_EQ(_factory->getFileNameBrokenIcon(product, file), S_OK);
  // The file is given by its bare name, without its folder, although the call was made on the
  // instance and not on the part document.
  EXPECT_EQ(textsOf(file), std::vector<std::string>{"Bracket.CATPart"});
  SafeArrayDestroy(file);
  product->Release();
}

// A part with a proxy container; a document removed from the session, and
// one that is not there.
TEST_F(RQ3ECAACATScriptFactoryDocumentsTest, PartsAndDocumentsInSession) {
  // Only the first part gets the container; Plain.CATPart serves as the counterexample, and later
  // as the document to remove.
  auto& proxied = session().part("Bracket.CATPart").container("Proxies", "CATCtorProxyCont");
  session().open(proxied).open(session().part("Plain.CATPart"));
  build();
  startServices();
  CAT_VARIANT_BOOL has = 0;
  CATIADocument* bracket = scriptDocument("Bracket.CATPart");
  EXPECT_EQ(_factory->hasCtorProxyContainer(bracket, has), S_OK);
  EXPECT_EQ(has, 1);
  bracket->Release();
  CATIADocument* other = scriptDocument("Plain.CATPart");
  EXPECT_EQ(_factory->hasCtorProxyContainer(other, has), S_OK);
  // The flag still holds 1 from the first part, so 0 shows that the method writes it for a part
  // without the container too.
  EXPECT_EQ(has, 0);
  other->Release();

  // The name is taken while the document is still in the session, since the document cannot be
  // asked for it after the removal.
  CATBSTR file = bstr(document("Plain.CATPart")->StorageName().ConvertToUTF8());
  EXPECT_EQ(_factory->removeDocumentFromSession(file), S_OK);
  EXPECT_EQ(document("Plain.CATPart"), nullptr);
  // Removing the same file a second time finds no document and is still a success.
  EXPECT_EQ(_factory->removeDocumentFromSession(file), S_OK);
  SysFreeString(file);
}

// One method of the family late-bound, as a script calls it, and the capture around it.
TEST_F(RQ3ECAACATScriptFactoryDocumentsTest, AScriptReadsTheSideFileByNumber) {
  session().part("Bracket.CATPart").sideFile(kSideFile);
  build();
  const std::string file = document("Bracket.CATPart")->StorageName().ConvertToUTF8();
  startServices();
  // The first argument is the file name; the second is empty and takes the method's result.
  CATVariant args[2] = {textVariant(file), empty()};
  EXPECT_EQ(_factory->invoke(26, args, 2), S_OK);
  // Both variants are cleared, the second because it may now own the returned array.
  for (CATVariant& v : args) VariantClear(&v);
  const std::vector<std::string> lines = capturedLines();
  // One call leaves exactly two captured lines, one before and one after it. Both begin with the
  // method's number, 26, which ties the number to getMMLDocFromDat.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 27), "26 before getMMLDocFromDat(");
  EXPECT_EQ(lines[1].substr(0, 26), "26 after getMMLDocFromDat(");
  // The line written after the call must also show the returned texts and the code, here S_OK as
  // eight hexadecimal digits.
  EXPECT_NE(lines[1].find("Skeleton.CATPart"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(") = 0x00000000"), std::string::npos) << lines[1];
}

}  // namespace
