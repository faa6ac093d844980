// The world of the tests of what the save writes into CATIA and the staging
// folder besides the documents: the save outputs' world, a model session made
// by the work-space builder from a CATIA session the test builds, and the
// PDM side's answer given as a "desc.xml" file of tests/data/answers read
// into it by the reader of phase 3. In the answer files "@name@" stands for
// the handle of the model object the test names so:
//
//   CATDocument* top = ...b.build(); RQ3CAAVekWorkSpace* ws = assemblyWorkSpace(top);
//   readAnswer("reference-properties.xml", {{"bolt", occurrence(ws, "Bolt.1")}});
//   utility().updateReferenceProperties(...);
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "PROCManager.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "SaveOutputsTestWorld.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "VekXMLToDM.h"
#include "WinFormat.h"

namespace savewrites {

class SaveWritesTestWorld : public saveout::SaveOutputsTestWorld {
 protected:
  void SetUp() override {
    SaveOutputsTestWorld::SetUp();
    if (HasFatalFailure()) return;
    _staging = tempFile("staging") + "/";
    ASSERT_EQ(UTILFile::createDirectories(_staging.c_str()), S_OK);
  }
  // The staging folder of the save (with its separator), the session's from
  // the answer on.
  const std::string& staging() const { return _staging; }

  // The root product of a loaded document (the document keeps it).
  static CATIProduct* rootOf(CATDocument* document) {
    RQ3CAAToolsCommon tools;
    CATIProduct* root = nullptr;
    tools.getActiveCATIProduct(document, root);
    if (root) root->Release();
    return root;
  }
  // The work space of an assembly, as phase 1 builds it.
  RQ3CAAVekWorkSpace* assemblyWorkSpace(CATDocument* top) const {
    RQ3CAAVekWorkSpace* ws = nullptr;
    session()->setActiveCATDocument(top);
    EXPECT_EQ(session()->createAssemblyWorkSpace(rootOf(top), ws, 0, 0), 0);
    return ws;
  }
  // The occurrence of the work space whose instance path (from the root,
  // "Sub.1/Bolt.1") is given.
  static RQ3CAAVekAbsoluteOccurrence* occurrence(RQ3CAAVekWorkSpace* ws, const std::string& path) {
    TYPVectorPRQ3CAAVekAbsoluteOccurrence* all = nullptr;
    ws->getWorkSpaceAbsolutes(all);
    RQ3CAAVekAbsoluteOccurrence* found = nullptr;
    for (int i = 0; all && i < all->size() && !found; ++i) {
      CATIProduct* product = nullptr;
      (*all)[i]->get_CATIAProduct(product);
      if (product && instancePath(product) == path) found = (*all)[i];
    }
    delete all;
    EXPECT_NE(found, nullptr) << path;
    return found;
  }
  static RQ3CAAVekDocument* documentOf(RQ3CAAVekAbsoluteOccurrence* occurrence) {
    RQ3CAAVekDocument* document = nullptr;
    if (occurrence) occurrence->getAbsoluteDocument(document);
    return document;
  }

  // The answer file of tests/data/answers, its "@name@" replaced by the
  // handles of the objects, read into the model as phase 3 reads it.
  void readAnswer(const std::string& name, const std::map<std::string, VekComponent*>& objects) const {
    std::string text = rq3test::readFile(std::string(RQ3_TEST_DATA) + "/answers/" + name);
    ASSERT_FALSE(text.empty()) << name;
    for (const auto& object : objects) {
      const std::string handle = win::pointerText(object.second);
      session()->addIssuedHandle(handle.c_str(), object.second);
      const std::string placeholder = "@" + object.first + "@";
      for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
        text.replace(at, placeholder.size(), handle);
    }
    ASSERT_EQ(text.find("\r\n@"), std::string::npos) << "an object of the answer was not named";
    const std::string path = tempFile("desc.xml");
    rq3test::writeFile(path, text);
    PROCManager::getInstance()->setAsPhasePhase3();
    VekXMLToDM(path.c_str()).execute(session());
    session()->setStagingPath(_staging.c_str());
  }

 private:
  std::string _staging;
  static std::string instancePath(CATIProduct* product) {
    std::string path;
    for (CATIProduct_var p(product); p != NULL_var; p = p->GetFatherProduct()) {
      if (p->GetFatherProduct() == NULL_var) break;  // the root is no instance
      CATUnicodeString name;
      p->GetPrdInstanceName(name);
      path = std::string(name.CastToCharPtr()) + (path.empty() ? "" : "/" + path);
    }
    return path;
  }
};

}  // namespace savewrites
