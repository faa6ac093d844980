// The generated assembly of the work-space benchmarks: Top holds N / 100
// group products, each holding 99 part instances taken in turn from the part
// documents (one document for ten instances, the top and the groups
// included); every document has a side file that says when it was delivered.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CATModelStandIn.h"
#include "ENVManager.h"
#include "MSKEMaskManager.h"
#include "PROCManager.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekSession.h"
#include "RQ3Installation.h"

namespace vekbench {

// 2024-03-05 10:42:07 UTC: when the PDM side delivered the documents.
const long long kDelivered = 1709635327;
const int kPerGroup = 99;

// A side file as delivered; modified: the document changed since.
inline std::string sideFile(bool modified = false) {
  return "<DatFileVersion>\n1\n</DatFileVersion>\n<LocalLastModDate>\n" +
         std::to_string(modified ? kDelivered - 60 : kDelivered) + "\n";
}

inline int groupsOf(int n) { return n / (kPerGroup + 1) > 0 ? n / (kPerGroup + 1) : 1; }
inline int partsOf(int n) { return n / 10 - groupsOf(n) - 1 > 0 ? n / 10 - groupsOf(n) - 1 : 1; }

// Top and its groups over the parts, for n instances; the top and the groups
// changed since delivered when productsModified. The top.
inline catmodel::DocumentSpec& groupedAssembly(catmodel::SessionBuilder& b, int n,
                                               const std::vector<catmodel::DocumentSpec*>& parts,
                                               bool productsModified) {
  auto& top = b.product("Top.CATProduct").lastWritten(kDelivered).sideFile(sideFile(productsModified));
  int next = 0;
  for (int g = 0; g < groupsOf(n); ++g) {
    auto& group = b.product("Group" + std::to_string(g) + ".CATProduct")
                      .lastWritten(kDelivered)
                      .sideFile(sideFile(productsModified));
    for (int i = 0; i < kPerGroup; ++i) {
      catmodel::DocumentSpec& part = *parts[static_cast<size_t>(next++) % parts.size()];
      group.instance(part, "Inst." + std::to_string(i + 1)).translated(i, g, 0);
    }
    top.instance(group, "Group." + std::to_string(g + 1));
  }
  return top;
}

// The folder of a generated world with its installation (the world fills and
// builds it), then the running save's configuration and process state and
// the masks the save writes (startSave); all of it gone with the world.
class SaveWorld {
 public:
  // folderTemplate: a mkdtemp template ("/tmp/...-XXXXXX").
  explicit SaveWorld(std::string folderTemplate) {
    _root = mkdtemp(&folderTemplate[0]);
    _install = std::make_unique<rq3test::Installation>(_root);
  }
  ~SaveWorld() {
    catmodel::reset();
    PROCManager::destroyInstance();
    ENVManager::destroyInstance();
    _install.reset();
    std::system(("rm -rf '" + _root + "'").c_str());
  }
  SaveWorld(const SaveWorld&) = delete;
  SaveWorld& operator=(const SaveWorld&) = delete;

 protected:
  rq3test::Installation& installation() { return *_install; }
  const std::string& root() const { return _root; }
  static PROCManager* startSave() {
    ENVManager::createInstance();
    PROCManager* process = PROCManager::createInstance();
    process->setCommand(5);
    process->setProcessSaveFactory(false, 0);
    RQ3CAAMaskImplRegistration();
    catmodel::defineStartup("MSKCatalog.CATfct", "MSK", "MSKExtensionLT", {{"mask", tk_integer}});
    return process;
  }

 private:
  std::string _root;
  std::unique_ptr<rq3test::Installation> _install;
};

// The model session of the CATIA side, made at its first use.
inline RQ3CAAVekSession* modelSession() {
  RQ3CAAVekSession* session = nullptr;
  RQ3CAAVekSession::getCATIASessionInstance(session);
  return session;
}

// The document's root product (counted: the caller releases it).
inline CATIProduct* rootProductOf(CATDocument* document) {
  RQ3CAAToolsCommon tools;
  CATIProduct* root = nullptr;
  tools.getActiveCATIProduct(document, root);
  return root;
}

// The one world of that key, made at its first use; the world of another key
// goes first (one host session at a time).
template <class World, class... Args>
World& onlyWorld(int key, Args... args) {
  static std::map<int, std::unique_ptr<World>> made;
  auto found = made.find(key);
  if (found != made.end()) return *found->second;
  made.clear();
  return *(made[key] = std::make_unique<World>(args...));
}

}  // namespace vekbench
