// The scripting object's frame: its registration and name, the log names, the
// journal records it writes for a script, the loaded documents' activation,
// the input checks and their codes, and the answer of what this build lacks.
#include "CATFrmEditor.h"
#include "CATFrmWindow.h"
#include "CATIAProduct.h"
#include "CATIProduct.h"
#include "CATPathElement.h"
#include "PROCManager.h"
#include "RQ3CAACATScriptOperation.h"
#include "RQ3CAACmdBaseCommand.h"
#include "SOCKManagerForProgressBar.h"
#include "ScriptFactoryTestWorld.h"
#include "UTILLog.h"

namespace {

class RQ3ECAACATScriptFactoryTest : public scripttest::ScriptFactoryTestWorld {
 protected:
  void SetUp() override {
    ScriptFactoryTestWorld::SetUp();
    if (HasFatalFailure()) return;
    session().product("Top.CATProduct").instance(session().part("Bracket.CATPart"), "Bracket.1");
    buildSession();
    _factory = factoryOf("Bracket.CATPart");
    ASSERT_NE(_factory, nullptr);
  }
  void TearDown() override {
    if (_factory) _factory->Release();
    ScriptFactoryTestWorld::TearDown();
  }
  // The automation object of Top's instance Bracket.1 (counted), as a script holds it.
  static CATIAProduct* bracketInstance() {
    CATIProduct* instance = catmodel::findProduct(document("Top.CATProduct"), "Bracket.1");
    void* p = nullptr;
    if (!instance || FAILED(instance->QueryInterface(IID_CATIAProduct, &p))) return nullptr;
    return static_cast<CATIAProduct*>(p);
  }
  RQ3IACAACATScriptFactory* _factory = nullptr;
};

TEST_F(RQ3ECAACATScriptFactoryTest, ThePartsCustomerFactoryIsTheScriptingObject) {
  CATBSTR name = nullptr;
  EXPECT_EQ(_factory->get_Name(name), S_OK);
  EXPECT_EQ(text(name), "CAACATScriptFactory");
  SysFreeString(name);
  CATBSTR other = bstr("Other");
  EXPECT_EQ(_factory->put_Name(other), E_NOTIMPL);
  CATBaseDispatch* item = nullptr;
  EXPECT_EQ(_factory->GetItem(other, item), E_NOTIMPL);
  EXPECT_EQ(item, nullptr);
  SysFreeString(other);
  // Its parent is the part; its application the host's.
  CATBaseDispatch* parent = nullptr;
  ASSERT_EQ(_factory->get_Parent(parent), S_OK);
  EXPECT_NE(dynamic_cast<CATIAPart*>(parent), nullptr);
  parent->Release();
  CATIAApplication* catia = nullptr;
  EXPECT_EQ(_factory->get_Application(catia), S_OK);
  EXPECT_NE(catia, nullptr);
  if (catia) catia->Release();
  // One object per part, whoever asks.
  RQ3IACAACATScriptFactory* again = factoryOf("Bracket.CATPart");
  EXPECT_EQ(again, _factory);
  if (again) again->Release();
}

TEST_F(RQ3ECAACATScriptFactoryTest, TheProcessLogNameOfACommand) {
  CATBSTR name = nullptr;
  EXPECT_EQ(_factory->getProcessLogFileName(5, name), S_OK);
  EXPECT_EQ(text(name), "SaveProcess.log");
  EXPECT_EQ(_factory->getProcessLogFileName(0, name), S_OK);
  EXPECT_EQ(text(name), "");
  SysFreeString(name);
  // The same late-bound, as a script calls it, and the capture around each call.
  CATVariant args[2] = {number(5), empty()};
  EXPECT_EQ(_factory->invoke(66, args, 2), S_OK);
  ASSERT_EQ(args[1].vt, VT_BSTR);
  EXPECT_EQ(text(args[1].bstrVal), "SaveProcess.log");
  for (CATVariant& v : args) VariantClear(&v);
  const std::vector<std::string> lines = capturedLines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], "66 before getProcessLogFileName(5, \"\")");
  EXPECT_EQ(lines[5], "66 after getProcessLogFileName(5, \"SaveProcess.log\") = 0x00000000");
}

TEST_F(RQ3ECAACATScriptFactoryTest, TheScriptsEndRecordHoldsItsCodeTowardZero) {
  startServices();
  CATBSTR name = bstr("MyScript::step");
  EXPECT_EQ(_factory->JNLWriteFunctionBegin(name), S_OK);
  EXPECT_EQ(_factory->JNLWriteFunctionEnd(name, 2.9), S_OK);
  SysFreeString(name);
  const std::string xml = xmlJournal();
  const size_t begin = xml.find("<function id=\"MyScript::step\">");
  ASSERT_NE(begin, std::string::npos);
  EXPECT_NE(xml.find("<return>failcode=2</return>", begin), std::string::npos);
}

TEST_F(RQ3ECAACATScriptFactoryTest, OnlyADocumentTheScriptAddedIsActivated) {
  CATIADocument* bracket = scriptDocument("Bracket.CATPart");
  ASSERT_NE(bracket, nullptr);
  CATIAProduct* product = bracketInstance();
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(_factory->activateInstance(nullptr, product), E_INVALIDARG);
  EXPECT_EQ(_factory->activateInstance(bracket, nullptr), E_INVALIDARG);
  // The document was never added: nothing happens.
  EXPECT_EQ(_factory->activateInstance(bracket, product), S_FALSE);
  product->Release();
  // Added twice, listed once.
  EXPECT_EQ(_factory->addLoadedDocument(bracket), S_OK);
  EXPECT_EQ(_factory->addLoadedDocument(bracket), S_OK);
  EXPECT_EQ(RQ3ECAACATScriptFactory::loadedDocumentCount(), 1);
  bracket->Release();
}

// The document a script added is activated once: the product becomes the
// UI-active object of its window and the entry is consumed.
TEST_F(RQ3ECAACATScriptFactoryTest, AnAddedDocumentsInstanceIsActivatedOnce) {
  startServices();
  CATFrmWindow* window = open("Top.CATProduct");
  ASSERT_NE(window, nullptr);
  CATIADocument* top = scriptDocument("Top.CATProduct");
  ASSERT_NE(top, nullptr);
  CATIAProduct* product = bracketInstance();
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(_factory->addLoadedDocument(top), S_OK);
  EXPECT_EQ(_factory->activateInstance(top, product), S_OK);
  CATPathElement* active = window->GetEditor()->GetUIActiveObject();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(catmodel::describe(active), "Top/Bracket.1");
  EXPECT_EQ(RQ3ECAACATScriptFactory::loadedDocumentCount(), 0);
  EXPECT_EQ(_factory->activateInstance(top, product), S_FALSE);
  EXPECT_EQ(count(xmlJournal(),
                  "ActivateInstance for " + document("Top.CATProduct")->StorageName().ConvertToUTF8()),
            1);

  // The list's references are given back by the command's release, once each.
  const ULONG held = top->AddRef() - 1;
  top->Release();
  EXPECT_EQ(_factory->addLoadedDocument(top), S_OK);
  EXPECT_EQ(_factory->releaseCommand(), S_OK);
  EXPECT_EQ(RQ3ECAACATScriptFactory::loadedDocumentCount(), 0);
  EXPECT_EQ(top->AddRef() - 1, held);
  top->Release();
  product->Release();
  top->Release();
}

// The frame a script builds piece by piece: the process log named after the
// command, the progress-bar client taken and given back, error records for the script.
TEST_F(RQ3ECAACATScriptFactoryTest, TheScriptsCommandFrame) {
  startServices();
  CATBSTR context = bstr("MyScript::check");
  CATSafeArrayVariant* none =
      CATScriptUtilities::BuildSafeArrayVariant(static_cast<CATUnicodeString*>(nullptr), 0);
  const CATUnicodeString two[] = {"a.CATPart", "b.CATPart"};
  CATSafeArrayVariant* names = CATScriptUtilities::BuildSafeArrayVariant(two, 2);
  EXPECT_EQ(_factory->EMHWriteMsg(context, 10006.7, *none), S_OK);
  EXPECT_EQ(_factory->EMHWriteMsg(context, 10005, *names), S_OK);
  SafeArrayDestroy(none);
  SafeArrayDestroy(names);
  SysFreeString(context);
  const std::string log = systemLog();
  EXPECT_EQ(count(log, "MyScript::check: 10006 - Error : Null input argument :"), 1) << log;
  EXPECT_EQ(count(log, "MyScript::check: 10005 - Error : Call failed : a.CATPart"), 1) << log;
  EXPECT_EQ(_factory->stopProcess(), S_OK);
  EXPECT_TRUE(PROCManager::getInstance()->get_stop_process());

  EXPECT_EQ(_factory->initCAARessources(13), S_OK);
  // In the temporary directory, whatever its separator.
  const std::string name = UTILLog::getLogFileName().ConvertToUTF8();
  const std::string temp = tempFile("");
  EXPECT_EQ(name.substr(0, temp.size() - 1), temp.substr(0, temp.size() - 1));
  EXPECT_EQ(name.substr(temp.size()), "Load_Update_Save.log");
  EXPECT_TRUE(SOCKManagerForProgressBar::isInstantiated());
  // The release closes the journal too.
  EXPECT_EQ(_factory->releaseCAARessources(), S_OK);
  EXPECT_FALSE(SOCKManagerForProgressBar::isInstantiated());
  // Without a progress window open, none is left either.
  EXPECT_EQ(_factory->releaseCAARessources(), S_OK);
  EXPECT_FALSE(SOCKManagerForProgressBar::isInstantiated());
}

// An import that fails reaches the script as S_OK with status 1, the process
// log closed: here no document is open in a window to import into.
TEST_F(RQ3ECAACATScriptFactoryTest, AFailedImportAnswersSuccessWithStatusOne) {
  startServices();
  CATBSTR log = bstr(tempFile("Import.log"));
  double status = 0;
  EXPECT_EQ(_factory->importAll(log, 1, status), S_OK);
  SysFreeString(log);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(PROCManager::getInstance()->get_command(), 9);
  EXPECT_EQ(UTILLog::getLogFileName().ConvertToUTF8(), tempFile("Import.log"));
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
}

// Each input check reports its code under the method's context and stops the method.
TEST_F(RQ3ECAACATScriptFactoryTest, EachInputCheckReportsItsCode) {
  startServices();
  using Op = RQ3CAACATScriptOperation;
  EXPECT_EQ(_factory->addLoadedDocument(nullptr), E_FAIL);
  EXPECT_EQ(RQ3ECAACATScriptFactory::loadedDocumentCount(), 0);
  {
    Op op("checks");
    EXPECT_FALSE(op.required(nullptr, "ip_product"));
    EXPECT_TRUE(op.required(this, "ip_product"));
    CATBSTR none = nullptr;
    EXPECT_FALSE(op.requiredText(none, "i_object_id"));
    EXPECT_FALSE(op.derived(nullptr, "p_doc"));
    CATDocument* bracket = document("Bracket.CATPart");
    ASSERT_NE(bracket, nullptr);
    // A part document is no product.
    EXPECT_EQ(op.query<CATIProduct>(bracket, "QueryInterface(IID_CATIProduct)"), nullptr);
    EXPECT_EQ(op.checked(E_FAIL, "CATDocumentServices::Save"), E_FAIL);
    EXPECT_EQ(op.checked(S_FALSE, "CATDocumentServices::Save"), S_FALSE);
    // The workers' creation and failure codes of the process methods.
    for (int code :
         {Op::kNoSaveWorker, Op::kNoStateDetailsWorker, Op::kStateDetailsFailed, Op::kNoSpreadsheetWorker})
      op.failWithoutArgument(code);
    op.fail(Op::kNoWorker, "Highlight");
  }
  const std::string log = systemLog();
  const std::string c = "RQ3ECAACATScriptFactory::";
  for (const std::string& line : {
           c + "addLoadedDocument: 10006 - Error : Null input argument : ipi_document",
           c + "checks: 10006 - Error : Null input argument : ip_product",
           c + "checks: 10006 - Error : Null input argument : i_object_id",
           c + "checks: 10008 - Error : Null object : p_doc",
           c + "checks: 10005 - Error : Call failed : QueryInterface(IID_CATIProduct)",
           c + "checks: 10005 - Error : Call failed : CATDocumentServices::Save",
           c + "checks: 10001 - Error : The save worker cannot be created",
           c + "checks: 10002 - Error : The state-details worker cannot be created",
           c + "checks: 10003 - Error : The state-details worker failed",
           c + "checks: 10004 - Error : The spreadsheet worker cannot be created",
           c + "checks: 10007 - Error : The worker cannot be created : Highlight",
       })
    EXPECT_EQ(count(log, line), 1) << line;
}

}  // namespace
