// The automation side of the model: a part's customer factory found by its
// alias, a part document's part, the late-bound call of a method with a
// script's variants, the capture around it, automation strings, and the script
// engine's registry by folder, program file and function.
#include <string>
#include <vector>

#include "CATAutomationCapture.h"
#include "CATAutomationDispatch.h"
#include "CATDictionary.h"
#include "CATIAFactory.h"
#include "CATIAPart.h"
#include "CATIAPartDocument.h"
#include "CATScriptUtilities.h"
#include "ModelTest.h"
#include "RQ3TestSupport.h"

// A customer factory of parts as a library of the system declares one.
class ITestGreeter : public virtual CATIAFactory {
  CATDeclareInterface;

 public:
  virtual HRESULT greet(const CATBSTR& who, CATLONG times, CATBSTR& answer) = 0;
};
CATImplementInterface(ITestGreeter, CATIAFactory);

class TestGreeter : public ITestGreeter {
  CATDeclareClass;

 public:
  HRESULT get_Name(CATBSTR& name) override {
    CATUnicodeString("Greeter").ConvertToBSTR(&name);
    return S_OK;
  }
  HRESULT get_Parent(CATBaseDispatch*& parent) override {
    parent = nullptr;
    return E_FAIL;
  }
  // What its TIE would do: the capture around the implementation.
  HRESULT greet(const CATBSTR& who, CATLONG times, CATBSTR& answer) override {
    return CATAutomationCaptured(
        "ITestGreeter", 1, "greet",
        [&]() -> HRESULT {
          CATUnicodeString name;
          name.BuildFromBSTR(who);
          if (name.IsNull()) return E_INVALIDARG;
          CATUnicodeString text;
          for (CATLONG i = 0; i < times; ++i) text += "Hello " + name + "! ";
          SysFreeString(answer);
          text.ConvertToBSTR(&answer);
          return S_OK;
        },
        who, times, answer);
  }
};
CATImplementClass(TestGreeter, DataExtension, CATBaseUnknown, MechanicalPart);

namespace {

CATBaseUnknown* makeGreeter() { return static_cast<ITestGreeter*>(new TestGreeter); }

class AutomationTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    CATDictionaryAdd("MechanicalPart", "ITestGreeter", "TestGreeter", &makeGreeter);
    CATDictionaryAddAlias("TestGreeter", "ITestGreeter");
  }
  void TearDown() override {
    CATDictionaryRemoveClass("TestGreeter");
    ModelTest::TearDown();
  }
  static CATBSTR bstr(const char* text) {
    CATBSTR out = nullptr;
    CATUnicodeString(text).ConvertToBSTR(&out);
    return out;
  }
  // The greeter of the part document, as a script reaches it (counted).
  ITestGreeter* greeterOf(CATDocument* document, const char* alias = "TestGreeter") {
    CATIAPartDocument* partDocument = query<CATIAPartDocument>(document);
    if (!partDocument) return nullptr;
    CATIAPart* part = nullptr;
    partDocument->get_Part(part);
    partDocument->Release();
    if (!part) return nullptr;
    CATIAFactory* factory = nullptr;
    CATBSTR name = bstr(alias);
    part->GetCustomerFactory(name, factory);
    SysFreeString(name);
    part->Release();
    ITestGreeter* greeter = query<ITestGreeter>(factory);
    if (factory) factory->Release();
    return greeter;
  }
};

TEST_F(AutomationTest, APartsCustomerFactoryIsFoundByItsAlias) {
  catmodel::SessionBuilder b(dir());
  auto& bracket = b.part("Bracket.CATPart");
  auto& top = b.product("Top.CATProduct");
  top.instance(bracket);
  b.build();
  ITestGreeter* greeter = greeterOf(b.document(bracket));
  ASSERT_NE(greeter, nullptr);
  CATBSTR name = nullptr;
  EXPECT_EQ(greeter->get_Name(name), S_OK);
  EXPECT_EQ(catautomation::text(name), "\"Greeter\"");
  SysFreeString(name);
  // The same extension each time: the part keeps it.
  ITestGreeter* again = greeterOf(b.document(bracket));
  EXPECT_EQ(again, greeter);
  if (again) again->Release();
  greeter->Release();
  // An unknown alias, or a product document, gives no factory.
  EXPECT_EQ(greeterOf(b.document(bracket), "NoSuchFactory"), nullptr);
  EXPECT_EQ(query<CATIAPartDocument>(b.document(top)), nullptr);
}

TEST_F(AutomationTest, AMethodIsCalledWithTheScriptsVariantsAndItsCallsAreCaptured) {
  catmodel::SessionBuilder b(dir());
  auto& bracket = b.part("Bracket.CATPart");
  b.build();
  ITestGreeter* greeter = greeterOf(b.document(bracket));
  ASSERT_NE(greeter, nullptr);
  std::vector<std::string> heard;
  catmodel::setAutomationCaptureHook([&](const CATAutomationCall& call) { heard.push_back(call.line()); });

  CATVariant args[3];
  CATScriptUtilities::BuildVariant(CATUnicodeString("Anna"), args[0]);
  VariantInit(&args[1]);  // a script's number: toward zero
  args[1].vt = VT_R8;
  args[1].dblVal = 2.9;
  VariantInit(&args[2]);
  EXPECT_EQ(CATAutomationInvoke(greeter, &ITestGreeter::greet, args, 3), S_OK);
  ASSERT_EQ(args[2].vt, VT_BSTR);
  CATUnicodeString answer;
  answer.BuildFromBSTR(args[2].bstrVal);
  EXPECT_EQ(text(answer), "Hello Anna! Hello Anna! ");
  // The wrong count, or a text for the number, and the method does not run.
  EXPECT_EQ(CATAutomationInvoke(greeter, &ITestGreeter::greet, args, 2), DISP_E_BADPARAMCOUNT);
  VariantClear(&args[1]);
  CATScriptUtilities::BuildVariant(CATUnicodeString("two"), args[1]);
  EXPECT_EQ(CATAutomationInvoke(greeter, &ITestGreeter::greet, args, 3), DISP_E_TYPEMISMATCH);
  for (CATVariant& v : args) VariantClear(&v);

  EXPECT_EQ(heard,
            (std::vector<std::string>{"greet(\"Anna\", 2, \"\")",
                                      "greet(\"Anna\", 2, \"Hello Anna! Hello Anna! \") = 0x00000000"}));
  const std::vector<CATAutomationCall> calls = catmodel::automationCalls("ITestGreeter", "greet");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, 1);
  EXPECT_FALSE(calls[0].after);
  EXPECT_TRUE(calls[1].after);
  greeter->Release();
}

TEST_F(AutomationTest, AutomationStringsKeepTheirTextAndANullOneIsEmpty) {
  CATUnicodeString text;
  text.BuildFromUTF8(std::string("Stückliste ∅"));
  CATBSTR b = nullptr;
  text.ConvertToBSTR(&b);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 12u);
  CATUnicodeString back("old");
  back.BuildFromBSTR(b);
  EXPECT_EQ(back, text);
  SysFreeString(b);
  back.BuildFromBSTR(nullptr);
  EXPECT_TRUE(back.IsNull());
}

TEST_F(AutomationTest, TheEngineRunsWhatIsRegisteredForTheFolderFileAndFunction) {
  rq3test::writeFile(path("one/Run.CATScript"), "");
  rq3test::writeFile(path("two/Run.CATScript"), "");
  std::vector<std::string> ran;
  auto body = [&](const std::string& what) {
    return [&ran, what](const catmodel::ScriptCall&, CATVariant&) {
      ran.push_back(what);
      return S_OK;
    };
  };
  // Registered with the other separator and a trailing one: the same folder.
  std::string one = path("one/");
  for (char& c : one)
    if (c == '/') c = '\\';
  catmodel::registerScript(one, "Run.CATScript", "CATMain", body("one CATMain"));
  catmodel::registerScript(path("one"), "Run.CATScript", "Other", body("one Other"));
  catmodel::registerScript("Run.CATScript", body("any"));
  catmodel::registerScript(path("three"), "Run.CATScript", "CATMain", body("three"));
  CATVariant result;
  VariantInit(&result);
  auto run = [&](const std::string& folder, const char* function) {
    return CATScriptUtilities::ExecuteScript(CATUnicodeString(path(folder).c_str()),
                                             catScriptLibraryTypeDirectory, "Run.CATScript", result,
                                             function);
  };
  EXPECT_EQ(run("one", "CATMain"), S_OK);
  EXPECT_EQ(run("one", "Other"), S_OK);
  EXPECT_EQ(run("two", "CATMain"), S_OK);
  // No file in the third folder: nothing runs.
  EXPECT_EQ(run("three", "CATMain"), E_FAIL);
  EXPECT_EQ(ran, (std::vector<std::string>{"one CATMain", "one Other", "any"}));
}

}  // namespace
