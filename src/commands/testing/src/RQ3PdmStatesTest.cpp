/*
 * Prepares a small assembly of two PDM documents and a companion that grants the lock, answers
 * state requests and unlocks. SetUp only describes the documents, so a test can still add to the
 * session before buildAssembly builds it and opens the window. The selection, product and mask
 * helpers then work on that open assembly, while the others write the files a companion would
 * leave or read what it received.
 */
#include "RQ3PdmStatesTest.h"

#include "CATCSO.h"
#include "CATFrmEditor.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "MSKEMaskManager.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3TestSupport.h"

namespace rq3test {

namespace {

// The preferences the companion writes with its lock: the journal, and the status icons.
const char kPreferences[] =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KLIX_PREFERENCES>\r\n"
    "<CATIA_journal_catia>YES</CATIA_journal_catia>\r\n"
    "<CATIA_manage_status_in_catia_tree>TRUE</CATIA_manage_status_in_catia_tree>\r\n"
    "</KLIX_PREFERENCES>\r\n";

}  // namespace

PdmStatesTest::PdmStatesTest() = default;

PdmStatesTest::~PdmStatesTest() = default;

void PdmStatesTest::SetUp() {
  CommandTest::SetUp();
  RQ3CAAMaskImplRegistration();
  // The mask classes just registered leave the dictionary again in tearDownModelLayer.
  for (const char* c : {"MSKEFeatExtAccess", "MSKEMaskManager", "MSKEProductMask"}) removeAtEnd(c);
  catmodel::defineStartup("MSKCatalog.CATfct", "MSK", "MSKExtensionLT", {{"mask", tk_integer}});
  companion().on("IsCorEngFreeCommand").reply("FREE");
  companion().on("TClassCheckCorEngBusy").reply("FREE");
  // Same handshake as answerBusyAndLock, but with the preferences that switch the status icons on.
  companion()
      .on("LockSocketServerCommand")
      .file("results", ":ok\r\n")
      .file("klix_preferences.xml", kPreferences)
      .reply("locked");
  companion().on("UnlockSocketServerCommand").reply("unlocked");
  _states = std::make_unique<companion::PdmStates>(companion());
  catmodel::SessionBuilder& b = session();
  // Points into the session builder, so it is valid only until the base drops the session.
  _top = &b.product("Top.CATProduct").partNumber("TOP-1");
  _top->instance(b.part("Bracket.CATPart").partNumber("BRK-100").sideFile(sideFile("IR-BRK")), "Bracket.1");
  _top->instance(b.part("Bolt.CATPart").partNumber("BLT-7").sideFile(sideFile("IR-BLT")), "Bolt.1");
}

void PdmStatesTest::TearDown() {
  // The states were built on the companion and go before the base tears it down.
  _states.reset();
  CommandTest::TearDown();
}

std::string PdmStatesTest::sideFile(const std::string& itemRevision, const std::string& more) {
  // sideFile("IR-BRK") gives version 1 and the ItemRevUID block; more is appended as it stands, so
  // it must bring its own tags and line ends.
  return "<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\n" + itemRevision + "\n" + more;
}

void PdmStatesTest::buildAssembly() {
  buildSession();
  ASSERT_NE(open("Top.CATProduct"), nullptr);
}

void PdmStatesTest::companionHoldsTheLock() const {
  // Writes what the lock reply would write, but without a request, so words() shows no lock.
  writeFile(tempFile("klix_preferences.xml"), kPreferences);
}

CATDocument* PdmStatesTest::topDocument() const {
  // session() is not const because it may create the builder; here SetUp has already done so.
  return const_cast<PdmStatesTest*>(this)->session().document(*_top);
}

CATIProduct* PdmStatesTest::product(const std::string& instancePath) const {
  return catmodel::findProduct(topDocument(), instancePath);
}

int PdmStatesTest::maskOf(CATIProduct* product) {
  int value = -99;
  // A null product skips the reading and gives -99.
  if (product) RQ3CAAToolsMask::getMask(product, value);
  return value;
}

void PdmStatesTest::select(const std::string& instancePath) const {
  CATPathElement* path = catmodel::pathTo(topDocument(), instancePath);
  // The selection belongs to the current editor, so a window must be open: call buildAssembly
  // first.
  CATCSO* cso = CATFrmEditor::GetCurrentEditor() ? CATFrmEditor::GetCurrentEditor()->GetCSO() : nullptr;
  ASSERT_NE(path, nullptr) << instancePath;
  ASSERT_NE(cso, nullptr);
  cso->AddElement(path);
  path->Release();
}

void PdmStatesTest::statusWindow(const std::string& root,
                                 const std::vector<std::pair<std::string, std::string>>& listed) const {
  // For the root Top.CATProduct and the pair BRK-100, Bracket.CATPart this writes one Context
  // block and one selection block; an empty list leaves the Context alone.
  std::string text = "<Context>\n" + root + "\n</Context>\n";
  for (const auto& [partNumber, fileName] : listed)
    text += "<selection>\n<partnumber>\n" + partNumber + "\n</partnumber>\n<filename>\n" + fileName +
            "\n</filename>\n</selection>\n";
  writeFile(tempFile("documentsOfStatusWindow.xml"), text);
}

companion::Request PdmStatesTest::request(const std::string& word) const {
  // Busy checks are not in this list, so asking for one gives the empty request.
  for (const companion::Request& r : companionRequests())
    if (r.word == word) return r;
  return companion::Request();
}

std::string PdmStatesTest::results() const {
  return fileExists(tempFile("results")) ? readFile(tempFile("results")) : std::string();
}

}  // namespace rq3test
