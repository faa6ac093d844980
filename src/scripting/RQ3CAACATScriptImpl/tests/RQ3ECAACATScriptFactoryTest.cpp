// The scripting object's frame: its registration and name, the log names, the
// journal records it writes for a script, the loaded documents' activation,
// the input checks and their codes, and the answer of what this build lacks.
#include "CATIAProduct.h"
#include "CATIProduct.h"
#include "RQ3CAACATScriptOperation.h"
#include "ScriptFactoryTestWorld.h"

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
  void* p = nullptr;
  CATIProduct* instance = catmodel::findProduct(document("Top.CATProduct"), "Bracket.1");
  ASSERT_NE(instance, nullptr);
  ASSERT_EQ(instance->QueryInterface(IID_CATIAProduct, &p), S_OK);
  CATIAProduct* product = static_cast<CATIAProduct*>(p);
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
    op.failWithoutArgument(Op::kNoSaveWorker);
    op.failWithoutArgument(Op::kStateDetailsFailed);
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
           c + "checks: 10003 - Error : The state-details worker failed",
       })
    EXPECT_EQ(count(log, line), 1) << line;
}

}  // namespace
