// The workers' design tables that the model does not hold yet.
#include "EMHOperation.h"
#include "RQ3CAACmdFactory.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "UTILFile.h"

// Builds the item, document and default file for a design table from attributes the caller already
// has, then registers all three in the session. The item comes first, because it creates the
// document, which in turn creates the file. The output document stays null unless every step
// succeeds.
HRESULT RQ3CAACmdFactory::createDesignTableDocument(const EMHOperation& op, int code,
                                                    const CATUnicodeString& fileName,
                                                    const CATListValCATUnicodeString& attributes,
                                                    RQ3CAAVekDocument*& document) {
  document = nullptr;
  if (!_p_session) {
    op.fail(code, "p_session");
    return E_FAIL;
  }
  CATUnicodeString directory, file, partNumber;
  UTILFile::splitPathAndFileName(fileName, directory, file);
  UTILFile::getFileNameWithoutExtension(file, partNumber);

  auto* item = new RQ3CAAVekItem;
  item->addBooleanProperty("IsDesignTable", 1);
  if (FAILED(item->setFrameWorkParameters(fileName, partNumber, attributes, 0, CATListValCATUnicodeString()))) {
    // Nothing is registered yet, so the item still belongs to this method and must be freed here.
    delete item;
    op.fail(code, "setFrameWorkParameters");
    return E_FAIL;
  }
  item->setItemPartNumber(partNumber);
  CATUnicodeString fullPath = fileName;
  RQ3CAAVekDocument* created = nullptr;
  if (FAILED(item->createDefaultDocument(0, fullPath, nullptr, attributes, CATListValCATUnicodeString(), created,
                                         0, directory)) ||
      !created) {
    delete item;
    op.fail(code, "createDefaultDocument");
    return E_FAIL;
  }
  RQ3CAAVekFile* defaultFile = nullptr;
  if (FAILED(created->createDefaultFile(fileName, defaultFile, 0)) || !defaultFile) {
    // The item is registered all the same, so the session's release destroys it and its document.
    _p_session->addSessionItem(item);
    _p_session->addSessionDocument(created);
    op.fail(code, "createDefaultFile");
    return E_FAIL;
  }
  // From here on the session owns the objects, so no later path may delete them.
  _p_session->addSessionItem(item);
  _p_session->addSessionDocument(created);
  _p_session->addSessionFile(defaultFile);
  // Assigned last: after a failed default file the caller gets null, although the item and
  // document are in the session.
  document = created;
  return S_OK;
}
