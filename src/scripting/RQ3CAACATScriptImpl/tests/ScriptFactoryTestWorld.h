// The world of the scripting object's tests: the command libraries' world
// (rq3test::CommandTest: an installation on a stand-in companion, a host with
// its frame, a CATIA session) whose error catalogue is the sample
// installation's, with the scripting library registered as the host loads it
// and the list of loaded documents emptied at the end. The scripting object
// is had as a script has it: from a part document, through its part's
// customer factory "CAACATScriptFactory".
//
//   session().part("Bracket.CATPart"); buildSession();
//   RQ3IACAACATScriptFactory* factory = factoryOf(document("Bracket.CATPart"));
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATApplicationFrame.h"
#include "CATAutomationCapture.h"
#include "CATDocument.h"
#include "CATIAApplication.h"
#include "CATIADocuments.h"
#include "CATIAFactory.h"
#include "CATIAPart.h"
#include "CATIAPartDocument.h"
#include "CATModelStandIn.h"
#include "CATScriptUtilities.h"
#include "CATSession.h"
#include "RQ3CommandTest.h"
#include "RQ3ECAACATScriptFactory.h"
#include "RQ3IACAACATScriptFactory.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"

namespace scripttest {

class ScriptFactoryTestWorld : public rq3test::CommandTest {
 protected:
  void prepareInstallation(rq3test::Installation& install) override {
    install.errorCatalog(
        rq3test::readFile(std::string(RQ3_SAMPLES) + "/installation/messages/syslog/error_codes_catia.csv"));
  }
  void SetUp() override {
    CommandTest::SetUp();
    if (HasFatalFailure()) return;
    // As the host does when it loads the library.
    RQ3CAACATScriptImplRegistration();
    removeAtEnd("RQ3ECAACATScriptFactory");
  }
  void TearDown() override {
    // The list's references go before the documents.
    RQ3ECAACATScriptFactory::emptyLoadedDocuments();
    CommandTest::TearDown();
  }

 public:
  // ---- What a script reaches (a script's body uses them too)
  // A document of the session by its display name (null when it is not loaded).
  static CATDocument* document(const std::string& name) {
    CATSession* session = CATSession::GetPtrSession();
    const CATListPtrCATDocument* all = session ? session->ListDocuments() : nullptr;
    for (int i = 1; all && i <= all->Size(); ++i)
      if (name == (*all)[i]->DisplayName().CastToCharPtr()) return (*all)[i];
    return nullptr;
  }
  // The host's application object, as a script's "CATIA" (counted).
  static CATIAApplication* application() {
    CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
    void* p = nullptr;
    if (!frame || FAILED(frame->QueryInterface(IID_CATIAApplication, &p))) return nullptr;
    return static_cast<CATIAApplication*>(p);
  }
  // A document's automation object by its name, through CATIA.Documents (counted).
  static CATIADocument* scriptDocument(const std::string& name) {
    CATIAApplication* catia = application();
    if (!catia) return nullptr;
    CATIADocuments* documents = nullptr;
    catia->get_Documents(documents);
    catia->Release();
    if (!documents) return nullptr;
    CATVariant index;
    CATScriptUtilities::BuildVariant(CATUnicodeString(name.c_str()), index);
    CATIADocument* found = nullptr;
    documents->Item(index, found);
    VariantClear(&index);
    documents->Release();
    return found;
  }
  // The scripting object of a part document: its Part's GetCustomerFactory
  // ("CAACATScriptFactory"), as the scripts of the installation ask for it (counted).
  static RQ3IACAACATScriptFactory* factoryOf(CATIADocument* partDocument) {
    void* p = nullptr;
    if (!partDocument || FAILED(partDocument->QueryInterface(IID_CATIAPartDocument, &p)) || !p)
      return nullptr;
    CATIAPartDocument* asPart = static_cast<CATIAPartDocument*>(p);
    CATIAPart* part = nullptr;
    asPart->get_Part(part);
    asPart->Release();
    if (!part) return nullptr;
    CATBSTR alias = nullptr;
    CATUnicodeString("CAACATScriptFactory").ConvertToBSTR(&alias);
    CATIAFactory* factory = nullptr;
    part->GetCustomerFactory(alias, factory);
    SysFreeString(alias);
    part->Release();
    if (!factory) return nullptr;
    p = nullptr;
    factory->QueryInterface(IID_RQ3IACAACATScriptFactory, &p);
    factory->Release();
    return static_cast<RQ3IACAACATScriptFactory*>(p);
  }
  static RQ3IACAACATScriptFactory* factoryOf(const std::string& partName) {
    CATIADocument* partDocument = scriptDocument(partName);
    RQ3IACAACATScriptFactory* factory = factoryOf(partDocument);
    if (partDocument) partDocument->Release();
    return factory;
  }

  // ---- Automation values
  static CATBSTR bstr(const std::string& text) {
    CATBSTR out = nullptr;
    CATUnicodeString(text.c_str()).ConvertToBSTR(&out);
    return out;
  }
  static std::string text(const CATBSTR& value) {
    CATUnicodeString t;
    t.BuildFromBSTR(value);
    return t.ConvertToUTF8();
  }
  static CATVariant number(double value) {
    CATVariant v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
  }
  static CATVariant textVariant(const std::string& value) {
    CATVariant v;
    CATScriptUtilities::BuildVariant(CATUnicodeString(value.c_str()), v);
    return v;
  }
  static CATVariant empty() {
    CATVariant v;
    VariantInit(&v);
    return v;
  }

  // The capture's lines of the scripting interface's calls, in order.
  static std::vector<std::string> capturedLines() {
    std::vector<std::string> out;
    for (const CATAutomationCall& call : catmodel::automationCalls())
      if (call.interfaceName == "RQ3IACAACATScriptFactory")
        out.push_back(std::to_string(call.method) + (call.after ? " after " : " before ") + call.line());
    return out;
  }
};

}  // namespace scripttest
