// The world of a CATIA-side model test: the documents world
// (rq3test::DocumentsTest: the installation, the journal, the error handler,
// the configuration manager with its working folders and the process state,
// cad() for the builders) with the model's error codes and the local-save
// messages, switching allowed, the mask library registered and a visible host
// for the question boxes on demand. The model session a test makes is
// destroyed at its end, before the core services.
#pragma once

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATDictionary.h"
#include "CATDocument.h"
#include "CATHostStandIn.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATModelStandIn.h"
#include "CATUnicodeString.h"
#include "ENVManager.h"
#include "ENVManagerTestPeer.h"
#include "MSKEMaskManager.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "RQ3DocumentsTest.h"
#include "RQ3TestSupport.h"
#include "TYPVectorCATUnicodeString.h"

// 2024-03-05 10:42:07 UTC: when the PDM side delivered the documents.
inline constexpr long long kDelivered = 1709635327;
// The head of the side file of a document last written locally at the date.
inline std::string deliveredAt(long long date) {
  return "<DatFileVersion>\n1\n</DatFileVersion>\n<LocalLastModDate>\n" + std::to_string(date) + "\n";
}
// The side file of the item revision "IR", delivered and unchanged since unless
// `modified`, with more tagged values ("<Tag>\nvalue\n") after it.
inline std::string deliveredRevision(bool modified, const std::string& more = "") {
  return "<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\nIR\n<LocalLastModDate>\n" +
         std::to_string(modified ? kDelivered - 60 : kDelivered) + "\n" + more;
}

class RQ3CAAVekTestWorld : public rq3test::DocumentsTest {
 protected:
  static constexpr const char* kDialogs = "RQ3CAAIHMMessageDialog";

  void prepareInstallation(rq3test::Installation& install) override {
    install.errorCode(2001, "ER", "Null input : %1")
        .errorCode(2002, "ER", "Null object : %1")
        .errorCode(2003, "ER", "Failed call : %1")
        .errorCode(2005, "ER", "Wrong parent : %1")
        .errorCode(2006, "ER", "Own context : %1")
        .errorCode(2008, "ER", "No document : %1")
        .errorCode(2010, "WG", "Line breaks removed : %1")
        .message(kDialogs, "11124", "Save them into the staging directory?")
        .message(kDialogs, "11187", "Modified documents lie outside the staging directory.")
        .message(kDialogs, "11161", "The folder %1 does not exist.")
        .errorCode(2007, "ER", "Failed model change : %1")
        .message(kDialogs, "11105", "Ghost links found below:")
        .message(kDialogs, "11111", "Save the linked documents too?")
        .message(kDialogs, "11112", "Linked documents of %1 are missing.")
        .message(kDialogs, "11138", "No product to read.")
        .message(kDialogs, "11145", "Save the design tables with the life cycle?")
        .message(kDialogs, "11170", "The shape %1 is a foreign file and is not.")
        .message(kDialogs, "11176", "The cache folder %1 cannot be made.")
        .message(kDialogs, "11177", "The shape folder %1 cannot be made.")
        .message(kDialogs, "11198", "Save the design tables?")
        .message(kDialogs, "11544", "No local cache folder is set.");
  }

  void SetUp() override {
    rq3test::DocumentsTest::SetUp();
    RQ3CAAToolsWorkModeServices::setCatiaCacheActivated(1);
    // The mask library, as the host loads it: the saves read and write masks.
    RQ3CAAMaskImplRegistration();
    catmodel::defineStartup("MSKCatalog.CATfct", "MSK", "MSKExtensionLT", {{"mask", tk_integer}});
  }

  void TearDown() override {
    // The model before the services it reports to.
    VekSession::removeInstance();
    for (const char* c : {"MSKEFeatExtAccess", "MSKEMaskManager", "MSKEProductMask"})
      CATDictionaryRemoveClass(c);
    RQ3CAAToolsDummyPart::kill();
    RQ3CAAToolsWorkModeServices::setCatiaCacheActivated(1);
    rq3test::DocumentsTest::TearDown();
  }

  // The host with its main window (question boxes need one); `arguments` as
  // the host was started with.
  static void host(const std::vector<std::string>& arguments = {}) {
    cathost::HostBuilder().arguments(arguments).build();
  }

  // The running command and its process kind, as a command's start sets them.
  static void command(int id) {
    PROCManager* process = PROCManager::getInstance();
    process->setCommand(id);
    process->setProcessFromCommand(id);
  }
  static void saveCommand(int id, bool selection = false, int level = 0) {
    PROCManager* process = PROCManager::getInstance();
    process->setCommand(id);
    process->setProcessSaveFactory(selection, level);
  }

  static RQ3CAAVekSession* session() {
    RQ3CAAVekSession* s = nullptr;
    RQ3CAAVekSession::getCATIASessionInstance(s);
    return s;
  }
  // A work space of the session, registered under a name of its own; the
  // session's release destroys it.
  RQ3CAAVekWorkSpace* workSpace() {
    auto* ws = new RQ3CAAVekWorkSpace;
    ws->set_UID(("ws-" + std::to_string(++_made)).c_str());
    session()->addWorkSpace(ws);
    return ws;
  }

  // The work space of an assembly as its builder starts one: bound to the
  // root product, with the root's item, document and file registered and the
  // work space registered as the first one.
  static RQ3CAAVekWorkSpace* assembly(CATDocument* document) {
    RQ3CAAToolsCommon tools;
    CATIProduct* root = nullptr;
    tools.getActiveCATIProduct(document, root);
    auto* ws = new RQ3CAAVekWorkSpace;
    ws->set_ActiveProduct(root);
    session()->addWorkSpace(ws);
    ws->setWorkSpaceIndice(0);
    CATUnicodeString path = document->StorageName(), directory;
    auto* item = new RQ3CAAVekItem;
    item->setFrameWorkParameters(path, root->GetPartNumber(), CATListValCATUnicodeString(), 0,
                                 CATListValCATUnicodeString());
    session()->addSessionItem(item);
    ws->setWorkSpaceItem(item);
    RQ3CAAVekDocument* rootDocument = nullptr;
    item->createDefaultDocument(0, path, document, CATListValCATUnicodeString(), CATListValCATUnicodeString(),
                                rootDocument, 0, directory);
    session()->addSessionDocument(rootDocument);
    ws->setWorkSpaceDefaultDocument(rootDocument);
    RQ3CAAVekFile* file = nullptr;
    rootDocument->createDefaultFile(path, file, 0);
    session()->addSessionFile(file);
    root->Release();
    return ws;
  }
  // Every instance below the product made as the structure walk makes them:
  // depth first, a component's children under the same parent component with
  // the component path extended, an ignore node not descended into. The
  // occurrences made, in that order.
  static std::vector<RQ3CAAVekAbsoluteOccurrence*> walk(RQ3CAAVekWorkSpace* ws) {
    std::vector<RQ3CAAVekAbsoluteOccurrence*> made;
    CATIProduct* root = nullptr;
    ws->get_ActiveProduct(root);
    CATUnicodeString path;
    walk(ws, root, ws, path, 1, made);
    return made;
  }
  static void walk(RQ3CAAVekWorkSpace* ws, CATIProduct* product, VekComponent* parent, CATUnicodeString& path,
                   int level, std::vector<RQ3CAAVekAbsoluteOccurrence*>& made) {
    CATListValCATBaseUnknown_var* children = product->GetChildren();
    for (int i = 1; children && i <= children->Size(); ++i) {
      CATIProduct_var child = (*children)[i];
      const CATUnicodeString before = path;
      RQ3CAAVekAbsoluteOccurrence* occurrence = nullptr;
      unsigned char secondary = 0;
      ASSERT_GE(ws->createAssemblyInstance(product, child, parent, path, level, occurrence, secondary), 0);
      if (!occurrence) continue;
      made.push_back(occurrence);
      unsigned char component = 0, ignore = 0;
      occurrence->isAComponent(component);
      occurrence->isAnIgnoreNode(ignore);
      if (ignore) {
      } else if (component) {
        walk(ws, child, parent, path, level + 1, made);
      } else {
        CATUnicodeString below;
        walk(ws, child, occurrence, below, level + 1, made);
      }
      path = before;
    }
    delete children;
  }

  std::string at(const std::string& name) const { return cad() + "/" + name; }
  // The staging directory, as the configuration gives it (with its separator).
  static std::string staging() { return text(ENVManager::getInstance()->getFilesDirectory()); }
  static std::vector<std::string> texts(const TYPVectorCATUnicodeString* v) {
    std::vector<std::string> out;
    for (int i = 0; v && i < v->size(); ++i) out.push_back(text((*v)[i]));
    return out;
  }
  static CATListValCATUnicodeString list(const std::vector<std::string>& values) {
    CATListValCATUnicodeString out;
    for (const std::string& v : values) out.Append(CATUnicodeString(v.c_str()));
    return out;
  }
  // The lines of a dynamic message list, as a dialog would show them.
  std::vector<std::string> dynamicList(int list) const {
    const std::string path = dir() + "/dynamic-" + std::to_string(list) + ".txt";
    std::vector<std::string> lines;
    std::remove(path.c_str());
    if (FAILED(RQ3CAAIHMMessageDialog::writeDynamicMessageInFile(list, path.c_str()))) return lines;
    std::string line;
    std::istringstream in(rq3test::readFile(path));
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }
  // The message boxes shown whose text holds the words.
  static int shown(const std::string& words) {
    int n = 0;
    for (const auto& box : catdialog::notifies())
      if (box.message.find(words) != std::string::npos) ++n;
    return n;
  }

 private:
  int _made = 0;  // the work spaces made by workSpace()
};
