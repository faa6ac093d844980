// The world of the linked-document searches: the single-document world with
// the messages of the searches, the description file the save writes from
// the model they fill, and its comparison with golden files of
// tests/data/desc (the test's folder written "@DIR@", handles "@" + the
// component's UID + "@"; RQ3_WRITE_GOLDEN=1 writes them instead).
#pragma once

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "CATFrameStandIn.h"
#include "RQ3CAAVekNonAssemblyWorld.h"
#include "RQ3GoldenFiles.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "TYPVectorPVekLink.h"
#include "VekDMToXML.h"
#include "VekLink.h"
#include "WinFormat.h"

class RQ3CAAVekLinkedDocumentsWorld : public RQ3CAAVekNonAssemblyWorld {
 protected:
  void SetUp() override {
    RQ3CAAVekNonAssemblyWorld::SetUp();
    installation()
        .message(kDialogs, "11113", "Save the missing documents' links?")
        .message(kDialogs, "11114", "The links are kept anyway.")
        .message(kDialogs, "11157", "A drawing shows an object that is neither a part nor a product.")
        .build();
    for (const auto& setting :
         std::vector<std::pair<const char*, std::string>>{{"CATIA_ENV_FILE", "CATIA.V5R28.B28"},
                                                          {"CATIA_VERSION", "5"},
                                                          {"CATIA_RELEASE", "R28"},
                                                          {"CATIA_SERVICE_PACK", "SP6"},
                                                          {"CATIA_MANAGE_SCENES_ON_SAVE", "FALSE"}})
      ENVManagerTestPeer::text(setting.first, setting.second);
  }

  // The work space of a single document through the session's door, the
  // document shown in the current window (the one the user works on).
  RQ3CAAVekWorkSpace* build(catmodel::SessionBuilder& b, catmodel::DocumentSpec& spec, long& rc,
                            unsigned char compCatalog = 0) {
    catframe::openDocumentWindow(spec.filePath());
    RQ3CAAVekWorkSpace* ws = nullptr;
    rc = session()->createNonAssemblyWorkSpace(b.document(spec), ws, 0, compCatalog,
                                               CATListValCATUnicodeString());
    return ws;
  }
  // The same for a product's structure.
  RQ3CAAVekWorkSpace* buildAssembly(catmodel::SessionBuilder& b, catmodel::DocumentSpec& spec, long& rc) {
    catframe::openDocumentWindow(spec.filePath());
    RQ3CAAToolsCommon tools;
    CATIProduct* root = nullptr;
    tools.getActiveCATIProduct(b.document(spec), root);
    RQ3CAAVekWorkSpace* ws = nullptr;
    rc = session()->createAssemblyWorkSpace(root, ws, 0, 0);
    if (root) root->Release();
    return ws;
  }

  // A build of the document (or, with `assembly`, of the product's structure)
  // that succeeds: its work space, and the result 0.
  void built(catmodel::SessionBuilder& b, catmodel::DocumentSpec& spec, RQ3CAAVekWorkSpace*& ws,
             bool assembly = false) {
    long rc = -9;
    ws = assembly ? buildAssembly(b, spec, rc) : build(b, spec, rc);
    ASSERT_NE(ws, nullptr) << systemLog();
    EXPECT_EQ(rc, 0);
  }

  // The registered work space whose "fullPathName" or UID is the path, or null.
  static RQ3CAAVekWorkSpace* workSpaceOf(const std::string& path) {
    TYPVectorPRQ3CAAVekWorkSpace* all = nullptr;
    session()->getOrderedWorkSpaces(all, 0);
    RQ3CAAVekWorkSpace* found = nullptr;
    for (int i = 0; all && i < all->size() && !found; ++i)
      if (text((*all)[i]->getStringProperty("fullPathName")) == path || text((*all)[i]->get_UID()) == path)
        found = (*all)[i];
    delete all;
    return found;
  }
  // The model document of a path, or null.
  static RQ3CAAVekDocument* sessionDocument(const std::string& path) {
    RQ3CAAVekDocument* document = nullptr;
    session()->getSessionDocument(path.c_str(), document);
    return document;
  }
  static bool visible(RQ3CAAVekWorkSpace* ws) {
    unsigned char shown = 0;
    ws->getVisibility(shown);
    return shown != 0;
  }
  // The UIDs of the secondaries of a document's links of a relation.
  static std::vector<std::string> secondaries(RQ3CAAVekDocument* document, const char* relation) {
    std::vector<std::string> out;
    TYPVectorPVekLink* links = document->getGRMItemLinks(relation);
    for (int i = 0; links && i < links->size(); ++i)
      out.push_back(text((*links)[i]->get_Secondary()->get_UID()));
    delete links;
    return out;
  }
  // The UIDs of the secondaries of a document's links of one kind.
  static std::vector<std::string> linkedUids(RQ3CAAVekDocument* document,
                                             HRESULT (RQ3CAAVekDocument::*get)(TYPVectorPVekLink*&)) {
    std::vector<std::string> out;
    TYPVectorPVekLink* links = nullptr;
    (document->*get)(links);
    for (int i = 0; links && i < links->size(); ++i)
      out.push_back(text((*links)[i]->get_Secondary()->get_UID()));
    delete links;
    return out;
  }
  // "name=value" of a name/value list.
  static std::vector<std::string> pairsOf(TYPVectorCATUnicodeString* list) {
    std::vector<std::string> out;
    for (int i = 0; list && i + 1 < list->size(); i += 2)
      out.push_back(text((*list)[i]) + "=" + text((*list)[i + 1]));
    return out;
  }
  static std::vector<std::string> missingLinks(RQ3CAAVekDocument* document) {
    return pairsOf(document->getDynamicProperty("ListOfMissingLinkedDoc"));
  }
  // ---- The description file
  std::string descPath() const { return dir() + "/desc.xml"; }
  // Writes the session's description file; its bytes.
  std::string written() {
    {
      VekDMToXML writer(descPath().c_str());
      writer.execute(session());
    }
    return rq3test::fileBytes(descPath());
  }
  // The text as the golden files hold it.
  std::string comparable(const std::string& text) const {
    std::string out = rq3test::withHandleNames(text, [](const std::string& handle) {
      VekComponent* component = nullptr;
      session()->getIssuedHandle(handle.c_str(), component);
      if (!component) return std::string();
      EXPECT_EQ(win::pointerText(component), handle);
      return component->get_UID().ConvertToUTF8();
    });
    std::string windowsFolder = dir();
    for (char& c : windowsFolder)
      if (c == '/') c = '\\';
    for (const std::string& folder : {dir(), windowsFolder})
      for (std::string::size_type at = out.find(folder); at != std::string::npos; at = out.find(folder, at))
        out.replace(at, folder.size(), "@DIR@");
    // Each build gives the documents new identifiers: numbered as they come.
    const std::regex uuid("[0-9a-f]{1,8}_[0-9a-f]{1,8}_[0-9a-f]{1,8}_[0-9a-f]{1,8}");
    std::map<std::string, int> numbers;
    std::string numbered;
    std::string::const_iterator from = out.begin();
    for (std::sregex_iterator it(out.begin(), out.end(), uuid), end; it != end; ++it) {
      const auto& match = *it;
      numbered.append(from, match[0].first);
      const int n = numbers.emplace(match.str(), static_cast<int>(numbers.size()) + 1).first->second;
      numbered += "@UUID-" + std::to_string(n) + "@";
      from = match[0].second;
    }
    numbered.append(from, out.cend());
    return numbered;
  }
  void expectGolden(const std::string& text, const std::string& name) const {
    rq3test::expectGolden(comparable(text), std::string(RQ3_TEST_DATA) + "/desc/" + name);
  }
  // The description the first phase of the save writes, against its golden file.
  void expectSavedDescription(const std::string& name) {
    PROCManager::getInstance()->setAsPhasePhase1();
    expectGolden(written(), name);
  }
};
