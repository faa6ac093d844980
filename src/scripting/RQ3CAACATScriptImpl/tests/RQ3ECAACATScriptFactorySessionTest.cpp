// The scripting object's methods of the CATIA session: documents in session
// and in windows, whether a command should stop, the stored script objects,
// window handles as the companion reads them, the web client, the documents a
// catalog points to, and a script calling methods late-bound as the host's
// engine does, checked against the host's capture.
#include <regex>

#include "CATCSO.h"
#include "CATFrmEditor.h"
#include "CATPathElement.h"
#include "CATSettingsStandIn.h"
#include "CatalogBrowserManager.h"
#include "PITManager.h"
#include "QVManager.h"
#include "RQ3CAACATScriptOperation.h"
#include "ScriptFactoryTestWorld.h"
#include "WinDesktop.h"
#include "WinFormat.h"

namespace {

class RQ3ECAACATScriptFactorySessionTest : public scripttest::ScriptFactoryTestWorld {
 protected:
  // Only describes the documents. Each test calls build() itself, so it can add more to the
  // session first, as the catalog test does with its part and its catalog.
  void SetUp() override {
    ScriptFactoryTestWorld::SetUp();
    if (HasFatalFailure()) return;
    session().product("Top.CATProduct").instance(session().part("Bracket.CATPart"), "Bracket.1");
    session().document("Plan.CATDrawing");
  }
  // The managers are single instances that outlive a test, and some tests expect to start without
  // one, such as the web client test, which checks that none exists. They are therefore destroyed
  // here along with the settings. The factory is null when a test stopped before build().
  void TearDown() override {
    if (_factory) _factory->Release();
    QVManager::destroyInstance();
    CatalogBrowserManager::destroyInstance();
    PITManager::destroyInstance();
    catsettings::reset();
    ScriptFactoryTestWorld::TearDown();
  }
  // Must follow the description of the documents, because the factory is looked up in the finished
  // session through Bracket.CATPart.
  void build() {
    buildSession();
    _factory = factoryOf("Bracket.CATPart");
    ASSERT_NE(_factory, nullptr);
  }
  // The documents of a script's array, by display name ("-" for a null element); the array destroyed.
  static std::vector<std::string> names(CATSafeArrayVariant*& array) {
    std::vector<std::string> out;
    if (!array) return out;
    CATLONG size = 0;
    // Called twice: without a buffer it only reports the size, and the second call then fills a
    // vector of that size.
    CATScriptUtilities::ConvertSafeArrayVariant(array, static_cast<CATVariant*>(nullptr), size);
    std::vector<CATVariant> elements(static_cast<size_t>(size));
    CATScriptUtilities::ConvertSafeArrayVariant(array, elements.data(), size);
    for (CATVariant& e : elements) {
      CATBaseUnknown* object = nullptr;
      // Each conversion hands out a counted object, released below once its name is taken, and the
      // variant is cleared separately.
      CATScriptUtilities::ConvertVariant(e, object);
      CATDocument* d =
          object ? RQ3CAACATScriptOperation::document(dynamic_cast<CATIADocument*>(object)) : nullptr;
      out.push_back(d ? d->DisplayName().ConvertToUTF8() : "-");
      if (object) object->Release();
      VariantClear(&e);
    }
    // The array belongs to the caller, who passes it by reference; setting it to null here lets
    // the same variable go into the next call without pointing at freed memory.
    SafeArrayDestroy(array);
    array = nullptr;
    return out;
  }
  // Copies the text before the string is freed and sets the variable to null, so it can serve as
  // the output of the next call.
  static std::string taken(CATBSTR& value) {
    const std::string out = text(value);
    SysFreeString(value);
    value = nullptr;
    return out;
  }
  RQ3IACAACATScriptFactory* _factory = nullptr;
};

TEST_F(RQ3ECAACATScriptFactorySessionTest, DocumentsInSessionAndInWindows) {
  build();
  startServices();
  CATSafeArrayVariant* documents = nullptr;
  short n = -1;
  CATBSTR type = bstr("catalog");
  // No document of the type gives a null array, not an empty one, and still S_OK; a script has to
  // look at the count first.
  EXPECT_EQ(_factory->getDocumentsInSession(documents, type, n), S_OK);
  EXPECT_EQ(documents, nullptr);
  EXPECT_EQ(n, 0);
  SysFreeString(type);
  type = bstr("CATPart");
  // No window has been opened yet, so the part is found through the session alone.
  EXPECT_EQ(_factory->getDocumentsInSession(documents, type, n), S_OK);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(names(documents), std::vector<std::string>{"Bracket.CATPart"});
  SysFreeString(type);

  ASSERT_NE(open("Top.CATProduct"), nullptr);
  ASSERT_NE(open("Plan.CATDrawing"), nullptr);
  CATBSTR all = bstr("");
  // The roots come in the order in which their windows were opened. Bracket.CATPart is in the
  // session too but is missing here, as it is only an instance inside Top.
  EXPECT_EQ(_factory->getAllRootDocuments(all, 0, documents, n), S_OK);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(names(documents), (std::vector<std::string>{"Top.CATProduct", "Plan.CATDrawing"}));
  SysFreeString(all);

  // The name is matched against the windows' document names.
  CATBSTR fullName = bstr("Top.CATProduct");
  CATIADocument* top = nullptr;
  EXPECT_EQ(_factory->getDocumentInSessionByFullName(fullName, top), S_OK);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(RQ3CAACATScriptOperation::document(top), document("Top.CATProduct"));
  top->Release();
  SysFreeString(fullName);
  fullName = bstr("Other.CATProduct");
  // The output still holds the released document of the call before; a failed search must replace
  // it with null. It also writes the one journal line counted at the end.
  EXPECT_EQ(_factory->getDocumentInSessionByFullName(fullName, top), E_FAIL);
  EXPECT_EQ(top, nullptr);
  SysFreeString(fullName);

  // This method is given the full storage name, where the one above took the bare document name.
  CATBSTR file = bstr(document("Bracket.CATPart")->StorageName().ConvertToUTF8());
  CATIADocument* bracket = nullptr;
  CAT_VARIANT_BOOL found = 0;
  EXPECT_EQ(_factory->getDocumentInSessionAndCache(file, bracket, found), S_OK);
  EXPECT_EQ(found, 1);
  ASSERT_NE(bracket, nullptr);
  EXPECT_EQ(RQ3CAACATScriptOperation::document(bracket), document("Bracket.CATPart"));
  bracket->Release();
  SysFreeString(file);

  // Starts at 0 so that the 1 must come from the call; the two windows opened above are what it
  // finds.
  CAT_VARIANT_BOOL opened = 0;
  EXPECT_EQ(_factory->isADocumentWindowOpened(opened), S_OK);
  EXPECT_EQ(opened, 1);
  const std::string journal = xmlJournal();
  // At least one entry is asked for rather than an exact number, because getDocumentsInSession was
  // called twice and the others once.
  for (const char* method : {"getDocumentsInSession", "getAllRootDocuments", "getDocumentInSessionAndCache"})
    EXPECT_GE(count(journal, std::string("<function id=\"RQ3ECAACATScriptFactory::") + method + "\">"), 1)
        << method;
  EXPECT_EQ(count(journal, "RQ3ECAACATScriptFactory::getDocumentInSessionByFullName : op_document is NULL."),
            1);
}

TEST_F(RQ3ECAACATScriptFactorySessionTest, ACommandStopsUnlessADrawingIsTheWindowsRoot) {
  build();
  startServices();
  ASSERT_NE(open("Top.CATProduct"), nullptr);
  CATIADocument* bracket = scriptDocument("Bracket.CATPart");
  CATIADocument* top = scriptDocument("Top.CATProduct");
  ASSERT_NE(bracket, nullptr);
  ASSERT_NE(top, nullptr);
  CAT_VARIANT_BOOL stop = 0;
  // The only window shows a product, so the command stops for the part.
  EXPECT_EQ(_factory->isToStopCommand(bracket, stop), S_OK);
  EXPECT_EQ(stop, 1);
  ASSERT_NE(open("Plan.CATDrawing"), nullptr);
  // Same part, but the drawing's window was opened last, and now the command goes on. This is the
  // only call of the test that answers 0, which the journal count below confirms.
  EXPECT_EQ(_factory->isToStopCommand(bracket, stop), S_OK);
  EXPECT_EQ(stop, 0);
  // A root document itself.
  EXPECT_EQ(_factory->isToStopCommand(top, stop), S_OK);
  EXPECT_EQ(stop, 1);
  // A null document fails, and the flag stands at 1, so a script that overlooks the return code
  // stops rather than goes on.
  EXPECT_EQ(_factory->isToStopCommand(nullptr, stop), E_FAIL);
  EXPECT_EQ(stop, 1);
  EXPECT_EQ(count(xmlJournal(), "o_is_to_stop_command = 0"), 1);
  bracket->Release();
  top->Release();
}

TEST_F(RQ3ECAACATScriptFactorySessionTest, TheSelectedDocumentAndTheWindows) {
  build();
  startServices();
  CATFrmWindow* window = open("Top.CATProduct");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(open("Plan.CATDrawing"), nullptr);
  CATIADocument* selected = nullptr;
  // Nothing selected: the tools say so, the script is told.
  EXPECT_EQ(_factory->getSelectedDocumentForRLD(selected), E_FAIL);
  EXPECT_EQ(selected, nullptr);
  CATBSTR top = bstr("Top.CATProduct");
  // The drawing was opened last. The window of Top has to be brought back first, because the
  // selection below goes into the current editor and the path belongs to Top.
  EXPECT_EQ(_factory->activateWindowInCATIA(top), S_OK);
  SysFreeString(top);
  CATPathElement* bracket = catmodel::pathTo(document("Top.CATProduct"), "Bracket.1");
  ASSERT_NE(bracket, nullptr);
  // The path is selected in the editor's CSO, and the test gives back its own reference right
  // after.
  CATFrmEditor::GetCurrentEditor()->GetCSO()->AddElement(bracket);
  bracket->Release();
  // A saved part: its document.
  EXPECT_EQ(_factory->getSelectedDocumentForRLD(selected), S_OK);
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(RQ3CAACATScriptOperation::document(selected), document("Bracket.CATPart"));
  selected->Release();
  EXPECT_EQ(_factory->centerGraphOnSelection(), S_OK);
  // Starts at 1, so that the 0 has to be written by the call.
  CAT_VARIANT_BOOL flag = 1;
  EXPECT_EQ(_factory->isProductListSelected(flag), S_OK);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(_factory->desktopIsActiveWindow(flag), S_OK);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(count(systemLog(),
                  "RQ3ECAACATScriptFactory::getSelectedDocumentForRLD: 10005 - Error : Call failed : "
                  "RQ3CAAToolsCommon::getSelectedObjectFromPathElement(...)"),
            1);
}

TEST_F(RQ3ECAACATScriptFactorySessionTest, AStoredScriptObjectIsTakenBackOnce) {
  build();
  startServices();
  CATIADocument* bracket = scriptDocument("Bracket.CATPart");
  ASSERT_NE(bracket, nullptr);
  CATBSTR name = bstr("Bracket");
  // Number and name together make the key, so the same name under 8 finds nothing below.
  EXPECT_EQ(_factory->ENVCATIASessionBackupObject(7, name, bracket), S_OK);
  CATIABase* back = nullptr;
  // Another identifier is another key.
  EXPECT_EQ(_factory->ENVCATIASessionRecoverObject(8, name, back), S_OK);
  EXPECT_EQ(back, nullptr);
  EXPECT_EQ(_factory->ENVCATIASessionRecoverObject(7, name, back), S_OK);
  // Compared as CATIABase pointers, since the object comes back under that interface; the test
  // wants the very same object and not an equal one.
  EXPECT_EQ(back, static_cast<CATIABase*>(bracket));
  if (back) back->Release();
  // Set to null by hand so that the pointer just released is not passed on. The second recovery
  // finds nothing, as the first one took the entry out, and this too is S_OK.
  back = nullptr;
  EXPECT_EQ(_factory->ENVCATIASessionRecoverObject(7, name, back), S_OK);
  EXPECT_EQ(back, nullptr);
  SysFreeString(name);

  CATBSTR none = bstr("");
  // An object without a name cannot be stored, and recovering one fails as well, unlike an unknown
  // key, which gives S_OK and null.
  EXPECT_EQ(_factory->ENVCATIASessionBackupObject(7, none, bracket), E_FAIL);
  EXPECT_EQ(_factory->ENVCATIASessionRecoverObject(7, none, back), E_FAIL);
  SysFreeString(none);
  bracket->Release();
  const std::string log = systemLog();
  const std::string c = "RQ3ECAACATScriptFactory::";
  EXPECT_EQ(count(log, c + "ENVCATIASessionBackupObject: 10006 - Error : Null input argument : ip_object"),
            1);
  EXPECT_EQ(count(log, c + "ENVCATIASessionRecoverObject: 10006 - Error : Null input argument : i_object_id"),
            1);
}

TEST_F(RQ3ECAACATScriptFactorySessionTest, HandlesAreSixteenUpperCaseHexDigits) {
  build();
  startServices();
  // Sixteen digits are the eight bytes of a 64-bit pointer at two digits each, with leading zeros
  // kept, so the text has the same length for every handle.
  const std::regex handle("[0-9A-F]{16}");
  CATBSTR out = nullptr;
  // Before the inbound field exists: the null handle's text.
  EXPECT_EQ(_factory->getPowerInputKlixHandle(out), S_OK);
  EXPECT_EQ(taken(out), "0000000000000000");
  HWND field = win::desktop::createWindow({"Edit", "", nullptr, nullptr, 0});
  // createInstance also makes the manager when there is none; TearDown destroys it, so the handle
  // does not reach the next test.
  PITManager::createInstance()->setWindowHandle(field);
  EXPECT_EQ(_factory->getPowerInputKlixHandle(out), S_OK);
  const std::string klix = taken(out);
  EXPECT_TRUE(std::regex_match(klix, handle)) << klix;
  // The pattern alone would also accept the zeros from before, so the text is compared with the
  // handle of the window just made.
  EXPECT_EQ(klix, win::pointerText(field));

  // Only the form is checked for this handle, not which window it belongs to.
  EXPECT_EQ(_factory->getPowerInputHandle(out), S_OK);
  const std::string power = taken(out);
  EXPECT_TRUE(std::regex_match(power, handle)) << power;

  // Width and height have to become positive. Position is not checked, because a window may lie at
  // any coordinate, negative ones included.
  CATLONG x = -1, y = -1, width = -1, height = -1;
  EXPECT_EQ(_factory->getCATIAWindowProperties(out, x, y, width, height), S_OK);
  const std::string monitor = taken(out);
  EXPECT_TRUE(std::regex_match(monitor, handle)) << monitor;
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
  EXPECT_EQ(_factory->bringCATIAToFront(), S_OK);
}

TEST_F(RQ3ECAACATScriptFactorySessionTest, TheWebClientIsMadeWhenMissing) {
  build();
  startServices();
  CAT_VARIANT_BOOL active = 1;
  // Asking must not create the manager: the instance is still null afterwards, and only QVOpen
  // makes it.
  EXPECT_EQ(_factory->QVIsActiveWindow(active), S_OK);
  EXPECT_EQ(active, 0);
  EXPECT_EQ(QVManager::getInstance(), nullptr);
  // Without a companion client the manager opens no window (its own tests open one).
  EXPECT_EQ(_factory->QVOpen(), S_OK);
  EXPECT_NE(QVManager::getInstance(), nullptr);
  // The manager exists now, but without a window the answer stays 0, so the flag follows the
  // window and not the manager.
  EXPECT_EQ(_factory->QVIsActiveWindow(active), S_OK);
  EXPECT_EQ(active, 0);
}

TEST_F(RQ3ECAACATScriptFactorySessionTest, TheDocumentsACatalogPointsTo) {
  auto& bolt = session().part("Bolt.CATPart");
  auto& catalog = session().document("Parts.catalog");
  // Bolt is described by its document, Gone only by a path to a file that is never made. The two
  // cover an entry that can be loaded and one that cannot.
  catalog.chapter("Root").describes("Bolt", bolt).describes("Gone", path("cad/Gone.CATPart"));
  session().open(catalog).open(session().part("Bracket.CATPart"));
  build();
  startServices();
  CATIADocument* parts = scriptDocument("Parts.catalog");
  ASSERT_NE(parts, nullptr);
  CATSafeArrayVariant* documents = nullptr;
  CATSafeArrayVariant* linked = nullptr;
  // This local variable hides the fixture's count() function, which is why the calls at the end
  // are written with this->.
  short count = 0;
  EXPECT_EQ(_factory->getCatalogLinkedDoc(parts, documents, linked, count), S_OK);
  // Counts both entries, also the one whose document cannot be loaded.
  EXPECT_EQ(count, 2);
  CATListValCATUnicodeString list;
  ASSERT_NE(linked, nullptr);
  // The paths and the documents are parallel arrays: position 2 holds the path of Gone here and a
  // null element among the documents, shown as "-". Dropping the missing document would shift all
  // that follow it.
  RQ3CAACATScriptOperation::texts(*linked, list);
  ASSERT_EQ(list.Size(), 2);
  EXPECT_EQ(list[1].ConvertToUTF8(), document("Bolt.CATPart")->StorageName().ConvertToUTF8());
  EXPECT_EQ(list[2].ConvertToUTF8(), path("cad/Gone.CATPart"));
  SafeArrayDestroy(linked);
  // Destroyed directly, without a helper that resets the pointer, so it is set to null by hand
  // before the calls below reuse it; names() does this for the other array.
  linked = nullptr;
  EXPECT_EQ(names(documents), (std::vector<std::string>{"Bolt.CATPart", "-"}));
  parts->Release();

  // The catalog browser is made to show the catalog.
  const CATUnicodeString storage = document("Parts.catalog")->StorageName();
  CATBSTR file = bstr(storage.ConvertToUTF8());
  ASSERT_NE(open("Bracket.CATPart"), nullptr);
  EXPECT_EQ(_factory->openCatalogInBrowser(file), S_OK);
  SysFreeString(file);
  // The call itself has to make the browser manager. The file is then asked from the manager and
  // not from the scripting object, so the check is independent of the answer above.
  ASSERT_TRUE(CatalogBrowserManager::isInstantiated());
  CATUnicodeString shown;
  EXPECT_EQ(CatalogBrowserManager::getInstance()->getOpenedCatalogFile(shown), 0);
  EXPECT_EQ(shown.ConvertToUTF8(), storage.ConvertToUTF8());

  CATIADocument* bracket = scriptDocument("Bracket.CATPart");
  // A document of another type and a null one both fail, but each leaves its own line in the
  // journal, counted below. The outputs end as null and 0, not as the 2 of the first call.
  EXPECT_EQ(_factory->getCatalogLinkedDoc(bracket, documents, linked, count), E_FAIL);
  EXPECT_EQ(_factory->getCatalogLinkedDoc(nullptr, documents, linked, count), E_FAIL);
  EXPECT_EQ(documents, nullptr);
  EXPECT_EQ(count, 0);
  if (bracket) bracket->Release();
  const std::string journal = xmlJournal();
  // The journal's text is matched letter for letter, "catalgo" included.
  EXPECT_EQ(this->count(journal, "Active document is not a catalgo"), 1);
  EXPECT_EQ(this->count(journal, "Active document is NULL."), 1);
  EXPECT_EQ(this->count(journal, "<function id=\"RQ3ECAACATScriptFactory::openCatalogInBrowser\">"), 1);
}

// One late-bound call of the script, as the host's engine makes it.
HRESULT call(RQ3IACAACATScriptFactory* factory, int number, std::vector<CATVariant>& arguments) {
  return factory->invoke(number, arguments.data(), static_cast<unsigned int>(arguments.size()));
}

// A script of the installation asking the settings and the session through
// the scripting object:
//
//   Function CATMain()
//     Set factory = CATIA.Documents.Item("Bracket.CATPart").Part.GetCustomerFactory("CAACATScriptFactory")
//     factory.isCurrentDirDocLocatorFirst first
//     factory.getDocumentsInSession documents, "CATPart", count
//     CATMain = first + count
//   End Function
TEST_F(RQ3ECAACATScriptFactorySessionTest, AScriptCallsEachFamilyByNumber) {
  build();
  startServices();
  // The locators are stored before the script runs: the current folder is active and comes first,
  // which makes isCurrentDirDocLocatorFirst answer 0.
  catsettings::setFolder(path("settings"));
  catsettings::Builder("SymbolicLinks").text("DocLocators", "Locators;File_CurrentDir:1").build();
  const std::string scripts = dir() + "/scripts";
  // The file only has to exist with its first line; the work is done by the function registered
  // under the same folder, file and function name.
  rq3test::writeFile(scripts + "/AskSession.CATScript", "Function CATMain()\r\n");
  catmodel::registerScript(scripts, "AskSession.CATScript", "CATMain",
                           [](const catmodel::ScriptCall&, CATVariant& result) {
                             // The script fetches a factory of its own, as the script text above
                             // does, and releases it before it returns.
                             RQ3IACAACATScriptFactory* factory = factoryOf("Bracket.CATPart");
                             if (!factory) return E_FAIL;
                             std::vector<CATVariant> first = {number(-1)};
                             // The order is that of the method: the array to fill, the type to
                             // look for, the count to fill. The count starts as a number so that
                             // its type can be checked afterwards.
                             std::vector<CATVariant> inSession = {empty(), textVariant("CATPart"), number(0)};
                             HRESULT rc = call(factory, 7, first);
                             // The second call is skipped when the first one fails, and rc then
                             // carries the first failure out to ExecuteScript.
                             if (SUCCEEDED(rc)) rc = call(factory, 96, inSession);
                             factory->Release();
                             VariantInit(&result);
                             result.vt = VT_R8;
                             // The types are checked together with the values: an output of the
                             // wrong type adds 100, so the sum cannot be the expected 1 by chance.
                             result.dblVal = (first[0].vt == VT_R8 ? first[0].dblVal : 100) +
                                             (inSession[2].vt == VT_I2 ? inSession[2].iVal : 100);
                             // Cleared only after the numbers have been read; this frees the array
                             // of documents the second call gave.
                             for (auto* list : {&first, &inSession})
                               for (CATVariant& v : *list) VariantClear(&v);
                             return rc;
                           });
  CATVariant result = empty();
  ASSERT_EQ(
      CATScriptUtilities::ExecuteScript(CATUnicodeString(scripts.c_str()), catScriptLibraryTypeDirectory,
                                        "AskSession.CATScript", result, "CATMain", nullptr, 0),
      S_OK);
  ASSERT_EQ(result.vt, VT_R8);
  EXPECT_EQ(result.dblVal, 1.0);  // the current folder first (0), one part (1)
  VariantClear(&result);
  const std::vector<std::string> lines = capturedLines();
  // Two calls with a line before and after each. The lines before show the arguments as they went
  // in (-1, null and 0), those after show what the methods wrote, so both directions of the
  // late-bound call are checked.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "7 before isCurrentDirDocLocatorFirst(-1)");
  EXPECT_EQ(lines[1], "7 after isCurrentDirDocLocatorFirst(0) = 0x00000000");
  EXPECT_EQ(lines[2], "96 before getDocumentsInSession(null, \"CATPart\", 0)");
  EXPECT_EQ(lines[3],
            "96 after getDocumentsInSession({CATPart Bracket.CATPart}, \"CATPart\", 1) = 0x00000000");
}

}  // namespace
