// The world of a description-file test: the core services the writer reports
// to and reads its options from (journal, error handler with the exchange's
// codes, configuration, process state), the CATIA-side model session whose
// table of issued handles the writer fills, a model built through the data
// model's own calls, and the comparison of a written file with a golden file
// of tests/data/desc, byte for byte.
//
// Handles change from run to run: before the comparison each value line of
// "POINTER_ADDRESS" is checked against the session's table (the text must be
// the "%p" of the component issued under it) and replaced by "@" + the
// component's UID + "@". With RQ3_WRITE_GOLDEN=1 in the environment the
// comparison writes the golden file instead (to review before committing).
//
// The model: items, documents with their default file and work spaces are
// registered in the session, whose release destroys them; occurrences,
// relative occurrences and views belong to the world, destroyed after it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ENVManager.h"
#include "ENVManagerTestPeer.h"
#include "EnumLinkType.h"
#include "PROCManager.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CoreServicesTest.h"
#include "RQ3GoldenFiles.h"
#include "RQ3Installation.h"
#include "TYPVectorCATUnicodeString.h"
#include "VekAbsoluteOccurrence.h"
#include "VekAbsoluteView.h"
#include "VekConstants.h"
#include "VekDMToXML.h"
#include "VekItem.h"
#include "VekRelativeOccurrence.h"
#include "VekWorkSpace.h"
#include "WinFormat.h"

// A work space that files its item itself, as the CATIA side's does.
class VekDescWorkSpace : public VekWorkSpace {
 public:
  void linkItem(VekItem* item) { addChildrenComponent(item, WSP_ITEM); }
};

class VekDescTestWorld : public rq3test::CoreServicesTest {
 protected:
  void SetUp() override {
    rq3test::CoreServicesTest::SetUp();
    _install = std::make_unique<rq3test::Installation>(dir());
    _install->errorCode(2101, "ER", "Missing list : %1")
        .errorCode(2102, "ER", "Failed call : %1")
        .errorCode(2103, "ER", "Missing object : %1")
        .errorCode(2104, "ER", "Element count mismatch%1")
        .build();
    startServices();
    setting("Klix_tmp_dir", _install->varValue("Klix_tmp_dir"));
    setting(ENVManager::_ENVCteCATIA_ENV_FILE, "CATIA.V5R28.B28");
    setting(ENVManager::_ENVCteCATIA_VERSION, "5");
    setting(ENVManager::_ENVCteCATIA_RELEASE, "R28");
    setting(ENVManager::_ENVCteCATIA_SERVICE_PACK, "SP6");
    setting(ENVManager::_ENVCteCATIA_MANAGE_SCENES_ON_SAVE, "FALSE");
    renewSession();
  }

  // A new model session (the one before is destroyed), with the design-table
  // question answered: saved.
  void renewSession() {
    VekSession::removeInstance();
    RQ3CAAVekSession::getCATIASessionInstance(_session);
    _session->setIsDesignTablesManagedOnImport(1);
  }

  void TearDown() override {
    // The session's release walks the occurrences: they go after it.
    VekSession::removeInstance();
    for (auto it = _owned.rbegin(); it != _owned.rend(); ++it) (*it)();
    _owned.clear();
    destroySingletons();
    _install.reset();
    rq3test::CoreServicesTest::TearDown();
  }

  // ---- The running request
  static void command(int id) {
    PROCManager* process = PROCManager::getInstance();
    process->setCommand(id);
    process->setProcessFromCommand(id);
  }
  static void save(int phase, int id = 5) {
    PROCManager* process = PROCManager::getInstance();
    process->setCommand(id);
    process->setProcessSaveFactory(false, 0);
    if (phase == 1) process->setAsPhasePhase1();
    if (phase == 2) process->setAsPhasePhase2();
  }
  static void setting(const CATUnicodeString& key, const std::string& value) {
    ENVManagerTestPeer::text(key, value);
  }
  static void setting(const char* key, const std::string& value) { setting(CATUnicodeString(key), value); }

  // ---- The model
  RQ3CAAVekSession* session() const { return _session; }

  VekItem* item(const std::string& uid, const std::string& partNumber, const std::string& revisionUid = "") {
    auto* item = new VekItem(uid.c_str());
    item->addStringProperty("Part_Number", partNumber.c_str());
    if (!revisionUid.empty()) item->addStringProperty("ItemRev_UID", revisionUid.c_str());
    _session->addItem(item);
    return item;
  }

  // The item's default document, with its default file at the path.
  RQ3CAAVekDocument* document(VekItem* item, const std::string& path, EnumDocumentType type,
                              const std::string& dstUid = "") {
    auto* document = new RQ3CAAVekDocument;
    document->set_UID(path.c_str());
    document->setType(type);
    document->setFullPathName(path.c_str());
    if (!dstUid.empty()) document->setDocumentUID(dstUid.c_str());
    _session->addSessionDocument(document);
    RQ3CAAVekFile* file = nullptr;
    document->createDefaultFile(path.c_str(), file, 0);
    _session->addSessionFile(file);
    if (item) {
      item->linkDocument(_CteLINKNAME_CHILD, document);
      document->linkItem(_CteLINKNAME_PARENT, item);
    }
    return document;
  }

  VekDescWorkSpace* workSpace(VekItem* item, VekDocument* document, int index, bool current = false) {
    auto* workSpace = new VekDescWorkSpace;
    workSpace->set_UID(document ? document->get_UID()
                                : CATUnicodeString(("ws" + std::to_string(index)).c_str()));
    workSpace->addIntegerProperty("WorkspaceIndex", index);
    workSpace->addBooleanProperty("IsVisible", 1);
    if (item) {
      workSpace->linkItem(item);
      workSpace->addStringProperty("InstanceName", item->getStringProperty("Part_Number"));
    }
    if (document) {
      workSpace->linkDocument(document);
      workSpace->addIntegerProperty("FileType", document->getType());
    }
    workSpace->setCurrentWorkspace(current);
    _session->addWorkSpace(workSpace);
    return workSpace;
  }

  // An instance of the item under a work space or an occurrence, with its
  // relative occurrence; every level is also filed in the root work space.
  VekAbsoluteOccurrence* occurrence(VekComponent* parent, const std::string& instance, VekItem* item,
                                    int index) {
    return place(own(new VekAbsoluteOccurrence("", instance.c_str(), parent)), parent, instance, item, index);
  }
  // The same as a CATIA-side occurrence, which carries scenes.
  RQ3CAAVekAbsoluteOccurrence* catiaOccurrence(VekComponent* parent, const std::string& instance,
                                               VekItem* item, int index) {
    auto* occurrence = own(new RQ3CAAVekAbsoluteOccurrence);
    occurrence->set_UID(instance.c_str());
    occurrence->addStringProperty("InstanceName", instance.c_str());
    if (parent->isAbsolute()) {
      auto* above = static_cast<VekAbsoluteOccurrence*>(parent);
      occurrence->linkParentAbsoluteOccurrence(above);
      above->linkChildAbsoluteOccurrence(occurrence);
    }
    return place(occurrence, parent, instance, item, index);
  }

  template <class T>
  T* place(T* occurrence, VekComponent* parent, const std::string& instance, VekItem* item, int index) {
    occurrence->addIntegerProperty("IndiceOfAbsolute", index);
    if (item) {
      occurrence->linkItem(item);
      item->linkAbsOcc(occurrence);
    }
    auto* relative = own(new VekRelativeOccurrence("", instance.c_str()));
    occurrence->linkRelativeOccurrence(relative);
    if (VekWorkSpace* root = rootOf(parent)) {
      if (parent == root) occurrence->linkWorkSpace(root);
      root->linkAbsoluteOccurrence(occurrence);
    }
    return occurrence;
  }

  static VekWorkSpace* rootOf(VekComponent* component) {
    while (component && component->isAbsolute()) {
      auto* occurrence = static_cast<VekAbsoluteOccurrence*>(component);
      VekAbsoluteOccurrence* parent = occurrence->getLinkedParentAbsoluteOccurrence();
      component = parent ? static_cast<VekComponent*>(parent) : occurrence->getLinkedWorkSpace();
    }
    return component && component->isWorkSpace() ? static_cast<VekWorkSpace*>(component) : nullptr;
  }

  // The occurrence's view in the context of an ancestor's item.
  VekAbsoluteView* view(VekAbsoluteOccurrence* occurrence, VekItem* context) {
    auto* view = own(new VekAbsoluteView);
    CATUnicodeString signature;
    occurrence->buildAbsoluteViewSignature(context, signature);
    view->set_UID(signature);
    view->linkItem(context);
    context->linkAbsoluteView(view);
    occurrence->linkAbsoluteView(view);
    return view;
  }

  // The world destroys it (as its exact class) after the session.
  template <class T>
  T* own(T* object) {
    _owned.push_back([object] { delete object; });
    return object;
  }

  static void matrix(VekComponent* component, const char* name, std::vector<double> values) {
    values.resize(16, 0.0);
    component->addMatrixProperty(name, values.data());
  }
  static void pairs(VekComponent* component, const char* name, const std::vector<std::string>& texts) {
    for (size_t i = 0; i + 1 < texts.size(); i += 2)
      component->addDynamicProperty(name, texts[i].c_str(), texts[i + 1].c_str(), 0);
  }

  // ---- Writing and comparing
  std::string descPath() const { return dir() + "/desc.xml"; }

  // Writes the session's file for the running request; its bytes.
  std::string written() {
    {
      VekDMToXML writer(descPath().c_str());
      writer.execute(_session);
    }
    return bytes(descPath());
  }

  static std::string bytes(const std::string& path) { return rq3test::fileBytes(path); }

  // The bytes with every handle replaced by the UID of its component (the
  // text must be the "%p" of the component issued under it).
  std::string withHandles(const std::string& text) const {
    return rq3test::withHandleNames(text, [this](const std::string& handle) {
      VekComponent* component = nullptr;
      _session->getIssuedHandle(handle.c_str(), component);
      if (!component) return std::string();
      EXPECT_EQ(win::pointerText(component), handle);
      return component->get_UID().ConvertToUTF8();
    });
  }

  // A request as its caller starts it: a save-family command with its phase
  // (0: none), or the command alone (phase -1); the golden file of its
  // description file.
  struct Request {
    int command;
    int phase;
    const char* golden;
  };
  // Writes the session's file for each request in turn and compares it with
  // its golden file; the count announced is the number of elements written,
  // and no count mismatch is reported. The texts, in order.
  std::vector<std::string> expectGoldenPerRequest(const std::vector<Request>& requests) {
    std::vector<std::string> texts;
    for (const Request& r : requests) {
      if (r.phase >= 0)
        save(r.phase, r.command);
      else
        command(r.command);
      texts.push_back(written());
      expectGolden(texts.back(), r.golden);
      EXPECT_EQ(block(texts.back(), "NBElements"),
                "<NBElements>|" + std::to_string(count(texts.back(), "<Item_Info>")) + "|</NBElements>")
          << r.golden;
      EXPECT_EQ(errorRecords(2104), 0) << r.golden;
    }
    return texts;
  }

  void expectGolden(const std::string& text, const std::string& name) const {
    rq3test::expectGolden(withHandles(text), std::string(RQ3_TEST_DATA) + "/desc/" + name);
  }

  static std::string block(const std::string& text, const std::string& tag, int occurrence = 1) {
    return rq3test::block(text, tag, occurrence);
  }

  std::string systemLog() const { return rq3test::CoreServicesTest::systemLog(); }

 private:
  std::unique_ptr<rq3test::Installation> _install;
  RQ3CAAVekSession* _session = nullptr;
  std::vector<std::function<void()>> _owned;
};
