// The world of the links and caches of a save: the save's world (a host, a
// CATIA session the test builds into cad(), the save command's services) with
// the save utility and its model session, and the model objects a save's work
// spaces hold: items with their PDM identity and their documents, filed in
// work spaces as the work-space builder files them. Golden files are in
// tests/data/links (RQ3_WRITE_GOLDEN=1 writes them).
#pragma once

#include <string>
#include <vector>

#include "CATIProduct.h"
#include "ENVManager.h"
#include "ENVManagerTestPeer.h"
#include "EnumDocumentType.h"
#include "PROCManager.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "RQ3GoldenFiles.h"
#include "SaveTestWorld.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "UTILFile.h"

namespace savetest {

// The PDM identity of a document and its item ("Dat_File_Version" "0": the
// side file of the version that names items by identifiers).
struct Pdm {
  const char* itemId;
  const char* revision;
  const char* revUid;
  const char* datasetUid;
  const char* version;
};

// The save utility of a running save (command 5), on its model session.
class SaveLinksWorld : public SaveTestWorld {
 protected:
  void SetUp() override {
    SaveTestWorld::SetUp();
    startServices(5);
    // Where the companion reads the save's side files.
    std::string temp = tempFile("");
    temp.pop_back();
    ENVManagerTestPeer::text("Klix_tmp_dir", temp);
    _utility = RQ3CAACmdSaveUtility::getInstance();
    ASSERT_NE(_utility, nullptr);
    RQ3CAAVekSession::getCATIASessionInstance(_session);
    ASSERT_NE(_session, nullptr);
  }
  void TearDown() override {
    RQ3CAACmdSaveUtility::kill();
    VekSession::removeInstance();  // the test's model session, which no worker released
    _session = nullptr;
    SaveTestWorld::TearDown();
  }

  RQ3CAACmdSaveUtility* utility() const { return _utility; }
  // The work space the save builds of an opened product document; its root
  // product, counted, in root when asked for.
  RQ3CAAVekWorkSpace* assemblyWorkSpace(CATDocument* document, CATIProduct** rootOut = nullptr) {
    RQ3CAAToolsCommon tools;
    CATIProduct* root = nullptr;
    tools.getActiveCATIProduct(document, root);
    RQ3CAAVekWorkSpace* ws = nullptr;
    _session->setActiveCATDocument(document);
    EXPECT_EQ(_session->createAssemblyWorkSpace(root, ws, 0, 0), 0);
    if (rootOut)
      *rootOut = root;
    else if (root)
      root->Release();
    return ws;
  }
  RQ3CAAVekSession* model() const { return _session; }
  static void setting(const char* key, bool on) { ENVManagerTestPeer::text(key, on ? "TRUE" : "FALSE"); }

  // A registered work space of that index (visible unless said).
  RQ3CAAVekWorkSpace* workSpace(const std::string& uid, int index, bool visible = true, int type = 1) {
    auto* ws = new RQ3CAAVekWorkSpace;
    ws->set_UID(uid.c_str());
    ws->setWorkSpaceIndice(index);
    ws->setWorkSpaceType(type);
    ws->setVisibility(visible ? 1 : 0);
    _session->addWorkSpace(ws);
    _workspaces.push_back(ws);
    return ws;
  }
  // A document to save (Update_Flag 1) with its item, filed in the work space
  // when one is given (the first as its own document, the others through an
  // occurrence of their item); its full path is cad()/fileName, its UID "cad/" and the name.
  RQ3CAAVekDocument* document(RQ3CAAVekWorkSpace* ws, const std::string& fileName, const Pdm& pdm) {
    auto* item = new RQ3CAAVekItem;
    item->set_UID(("item:" + fileName).c_str());
    item->setItemID(pdm.itemId);
    item->setItemRevID(pdm.revision);
    item->setItemRevUID(pdm.revUid);
    _session->addSessionItem(item);
    auto* d = new RQ3CAAVekDocument;
    const std::string full = cad() + "/" + fileName;
    // The UID does not hold the test's folder: the model's maps keep their order from run to run.
    d->set_UID(("cad/" + fileName).c_str());
    d->setFileName(fileName.c_str());
    d->setFullPathName(full.c_str());
    d->setPathName(cad().c_str());
    d->setOriginalDocumentName(fileName.c_str());
    const CATUnicodeString extension = UTILFile::getExtension(fileName.c_str());
    d->setFileExtension(extension);
    d->setType(typeOf(extension));
    d->setDocumentUID(pdm.datasetUid);
    d->addStringProperty("Dat_File_Version", pdm.version);
    d->setUpdateStatus(1);
    d->setDefaultItem(item);
    item->setItemDefaultDocument(d);
    _session->addSessionDocument(d);
    if (ws) {
      RQ3CAAVekDocument* first = nullptr;
      if (ws->getWorkSpaceDefaultDocument(first) < 0 || !first) {
        ws->setWorkSpaceDefaultDocument(d);
        ws->setWorkSpaceDocumentID(d->get_UID());
      } else {
        fileIn(ws, d);
      }
    }
    return d;
  }
  // The document filed in a work space as the builder files a component: an
  // occurrence of its item, known to the item and the work space.
  static void fileIn(RQ3CAAVekWorkSpace* ws, RQ3CAAVekDocument* d) {
    CATUnicodeString fileName;
    d->getFileName(fileName);
    const std::string file = fileName.CastToCharPtr();
    const std::string name = file.substr(0, file.find('.')) + ".1";
    auto* occurrence = new RQ3CAAVekAbsoluteOccurrence;
    occurrence->set_UID((std::string(ws->get_UID().CastToCharPtr()) + "!" + name).c_str());
    occurrence->setAbsoluteItem(itemOf(d));
    itemOf(d)->addAbsoluteOccurrence(occurrence);
    occurrence->setWorkSpace(ws);
    ws->addWorkSpaceAbsolute(occurrence);  // the model's teardown releases it
  }
  static RQ3CAAVekItem* itemOf(RQ3CAAVekDocument* d) {
    RQ3CAAVekItem* item = nullptr;
    d->getDefaultItem(item);
    return item;
  }
  // A publication form of the document, existing or not, with its time stamp.
  static RQ3CAAVekForm* publication(RQ3CAAVekDocument* d, const char* name, bool existing,
                                    const char* stamp) {
    RQ3CAAVekForm* form = nullptr;
    d->createPublicationForm(name, form);
    form->addBooleanProperty("VekFRM_PROPERTY_EXISTING_PUBLICATION", existing ? 1 : 0);
    if (*stamp) form->setPublicationTimeStamp(stamp);
    return form;
  }

  // A side file of the save in the temporary directory, as the companion reads it.
  std::string sideFile(const char* name) const { return rq3test::readFile(tempFile(name)); }
  static void expectGolden(const std::string& text, const std::string& name) {
    rq3test::expectGolden(text, std::string(RQ3_TEST_DATA) + "/links/" + name);
  }
  // The error records of the utility's operation with that code.
  int errors(const std::string& operation, int code) const {
    return count(systemLog(), "RQ3CAACmdSaveUtility::" + operation + ": " + std::to_string(code));
  }

  TYPVectorPRQ3CAAVekWorkSpace _workspaces;

 private:
  static EnumDocumentType typeOf(const CATUnicodeString& extension) {
    const std::string e = extension.CastToCharPtr();
    if (e == "CATProduct") return DOCUMENT_TYPE_CATPRODUCT;
    if (e == "CATPart") return DOCUMENT_TYPE_CATPART;
    if (e == "CATDrawing") return DOCUMENT_TYPE_CATDRAWING;
    if (e == "CATProcess") return DOCUMENT_TYPE_CATPROCESS;
    if (e == "CATAnalysis") return DOCUMENT_TYPE_CATANALYSIS;
    if (e == "catalog") return DOCUMENT_TYPE_CATALOG;
    return DOCUMENT_TYPE_MODEL;
  }
  RQ3CAACmdSaveUtility* _utility = nullptr;
  RQ3CAAVekSession* _session = nullptr;
};

}  // namespace savetest
