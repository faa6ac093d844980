// The world of the tests of PDM attributes as knowledge parameters: the tools'
// world with a process log in the test's folder, and short ways to reach a
// document's factory, sets and parameters and to read them back as text.
#pragma once

#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATICkeParm.h"
#include "CATICkeParmFactory.h"
#include "CATIContainer.h"
#include "CATIParmPublisher.h"
#include "CATISpecObject.h"
#include "CATInit.h"
#include "CATModelStandIn.h"
#include "RQ3TestSupport.h"
#include "ToolsTestWorld.h"
#include "UTILLog.h"

class KnowledgeTestWorld : public ToolsTestWorld {
 protected:
  void SetUp() override {
    ToolsTestWorld::SetUp();
    UTILLog::initLogFileName(unicode(dir() + "/process.log"));
  }
  void TearDown() override {
    UTILLog::closeLogFile();
    ToolsTestWorld::TearDown();
  }

  static void createMissing(bool on) {
    ENVManagerTestPeer::text("CATIA_create_catia_properties_for_mapping", on ? "TRUE" : "FALSE");
  }
  std::string processLog() {
    UTILLog::closeLogFile();
    return rq3test::readFile(dir() + "/process.log");
  }

  // Parallel lists from one initialiser list each.
  static CATListValCATUnicodeString texts(const std::vector<std::string>& values) {
    CATListValCATUnicodeString list;
    for (const std::string& v : values) list.Append(unicode(v));
    return list;
  }
  static std::vector<std::string> strings(const CATListValCATUnicodeString& list) {
    std::vector<std::string> out;
    for (int i = 1; i <= list.Size(); ++i) out.push_back(text(list[i]));
    return out;
  }

  // Every parameter of the document as "<publisher>|<name>|<type>|<shown>",
  // then "|a<access>" when not read-write, "|locked", and "|" + each element
  // of its list of values.
  static std::vector<std::string> parameters(CATDocument* document) {
    std::vector<std::string> out;
    for (const catmodel::ParameterRecord& r : catmodel::parameters(document)) {
      std::string line = r.publisher + "|" + r.name + "|" + r.type + "|" + r.shown;
      if (r.access != CATICkeParm::ReadWrite) line += "|a" + std::to_string(r.access);
      if (r.locked) line += "|locked";
      for (const std::string& v : r.listOfValues) line += "|" + v;
      out.push_back(line);
    }
    return out;
  }

  static CATIContainer_var rootContainer(CATDocument* document) {
    auto* container = static_cast<CATIContainer*>(document->GetRootContainer("CATIContainer"));
    CATIContainer_var handle(container);
    if (container) container->Release();
    return handle;
  }
  static CATICkeParmFactory_var factoryOf(CATDocument* document) { return rootContainer(document); }
  // A feature (a parameter set, ...) of the document by name.
  static CATISpecObject_var feature(CATDocument* document, const std::string& name) {
    return CATISpecObject_var(CATBaseUnknown_var(catmodel::findFeature(document, name)));
  }
  static CATIParmPublisher_var publisherOf(CATDocument* document, const std::string& name) {
    return CATIParmPublisher_var(feature(document, name));
  }
  // The parameter a publisher publishes under that full name.
  static CATICkeParm_var parameter(CATIParmPublisher* publisher, const std::string& name) {
    CATListValCATISpecObject_var children;
    if (publisher) publisher->GetAllChildren("CATICkeParm", children);
    for (int i = 1; i <= children.Size(); ++i) {
      CATICkeParm_var p = children[i];
      if (!!p && text(p->Name()) == name) return p;
    }
    return CATICkeParm_var();
  }
  int redraws() { return static_cast<int>(catmodel::events("redraw").size()); }
  // The number of error records of the operation ("Class::operation") with
  // that code (9001 to 9004) and argument.
  int errors(const std::string& operation, int code, const std::string& argument) {
    static const char* const kTexts[] = {
        "Null input : ", "Null object : ", "Failed call : ", "Failed operation : "};
    if (code < 9001 || code > 9004) return -1;
    return count(systemLog(), record(operation, code, kTexts[code - 9001] + argument));
  }
};
