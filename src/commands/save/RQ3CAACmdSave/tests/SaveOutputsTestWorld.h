// The world of the tests of the save's side files: the save's world with the
// configuration a test asks for, a running save command (5), and the model
// session a test fills with the modified documents of its CATIA session.
//
//   catmodel::SessionBuilder b(cad()); ... b.build();
//   RQ3CAAVekDocument* part = modelDocument(b.document(spec), "UID-1", "PN-1");
//   TYPVectorPRQ3CAAVekWorkSpace spaces; spaces.push_back(workSpace(part));
//   utility().saveGeometryData(&spaces);
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "CATDocument.h"
#include "ENVManagerTestPeer.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "SaveTestWorld.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "VekDocument.h"

namespace saveout {

class SaveOutputsTestWorld : public savetest::SaveTestWorld {
 protected:
  // The configuration keys of the test (set before the installation is built).
  virtual std::vector<std::pair<std::string, std::string>> settings() const { return {}; }

  void prepareInstallation(rq3test::Installation& install) override {
    SaveTestWorld::prepareInstallation(install);
    install.message(savetest::kDialogs, "11107", "The %1 file of the %2 could not be made");
    install.message(savetest::kDialogs, "11561",
                    "The file %1 that the PDM asked for with %2 could not be made");
    for (const auto& s : settings()) install.var(s.first, s.second);
  }
  void SetUp() override {
    SaveTestWorld::SetUp();
    startServices(5);
    ASSERT_EQ(ENVManagerTestPeer::readVariables(), S_OK);  // the installation's folders and switches
    RQ3CAAVekSession::getCATIASessionInstance(_session);
    ASSERT_NE(_session, nullptr);
  }
  void TearDown() override {
    RQ3CAACmdSaveUtility::kill();
    RQ3CAAIHMMessageDialog::clean();
    VekSession::removeInstance();  // the test's model session, which no worker released
    _session = nullptr;
    SaveTestWorld::TearDown();
  }

  RQ3CAACmdSaveUtility& utility() const { return *RQ3CAACmdSaveUtility::getInstance(); }
  RQ3CAAVekSession* session() const { return _session; }

  // A modified document of the model for a loaded CATIA document, with its
  // default item (revision UID, part number; none for an empty UID),
  // registered in the session.
  RQ3CAAVekDocument* modelDocument(CATDocument* document, const std::string& uid,
                                   const std::string& partNumber,
                                   EnumDocumentType type = DOCUMENT_TYPE_CATPART) const {
    auto* model = new RQ3CAAVekDocument;
    const CATUnicodeString storage = document->StorageName();
    CATUnicodeString folder, name;
    UTILFile::splitPathAndFileName(storage, folder, name);
    model->set_UID(storage);
    model->setType(type);
    model->setUpdateStatus(1);
    model->setFullPathName(storage);
    model->setFileName(name);
    model->setOriginalDocumentName(name);
    model->setCATIADocument(document);
    _session->addSessionDocument(model);
    if (uid.empty()) return model;
    auto* item = new RQ3CAAVekItem;
    item->set_UID(uid.c_str());
    item->setItemRevUID(uid.c_str());
    item->setItemPartNumber(partNumber.c_str());
    _session->addSessionItem(item);
    model->setDefaultItem(item);
    return model;
  }
  // A visible work space of the document, registered.
  RQ3CAAVekWorkSpace* workSpace(RQ3CAAVekDocument* document, int index = 1) const {
    auto* workspace = new RQ3CAAVekWorkSpace;
    workspace->set_UID(document->get_UID());
    workspace->setVisibility(1);
    workspace->setWorkSpaceIndice(index);
    _session->addWorkSpace(workspace);
    workspace->setWorkSpaceDefaultDocument(document);
    return workspace;
  }
  // An auxiliary document of the type and file name, linked to the document as
  // the companion's answer makes it: a plain model document of its own, with
  // the type and the file name as its texts.
  VekDocument* auxiliary(RQ3CAAVekDocument* document, const std::string& type,
                         const std::string& fileName) const {
    auto* aux = new VekDocument((std::string(document->get_UID().CastToCharPtr()) + "|" + fileName).c_str());
    aux->addStringProperty("TypeAuxiliary", type.c_str());
    aux->addStringProperty("ShortFileName", fileName.c_str());
    _session->addDocument(aux);
    document->addGRMDocumentLink("CATIA_<dataSetType>_<auxiliaryDataSetType>_aux_Link_on_dataset", aux);
    return aux;
  }

  // The lines of the user's dynamic list (the list is emptied).
  std::vector<std::string> dynamicList(int list) const {
    const std::string file = tempFile("dynamic-list.txt");
    std::remove(file.c_str());
    RQ3CAAIHMMessageDialog::writeDynamicMessageInFile(list, file.c_str());
    std::vector<std::string> lines;
    std::string text = rq3test::fileExists(file) ? rq3test::readFile(file) : "";
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
      start = end + 1;
    }
    return lines;
  }
  // The three lines of a property as the side files write it (CR LF).
  static std::string property(const std::string& name, const std::string& value) {
    return "<property name=\"" + name + "\">\r\n<value>" + value + "</value>\r\n</property>\r\n";
  }

 private:
  RQ3CAAVekSession* _session = nullptr;
};

}  // namespace saveout
