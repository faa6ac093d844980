// The elements of the other requests: import, background load-update-save,
// spreadsheets, life cycle, state details with their secondary parts, and
// the status update.
#include "EnumLinkType.h"
#include "PROCManager.h"
#include "RQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPVekLink.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekDMToXML.h"
#include "VekDescModel.h"
#include "VekDescNames.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekSession.h"
#include "VekWorkSpace.h"
#include "WinError.h"

using namespace vekdesc;

namespace {

VekAbsoluteOccurrence* asOccurrence(unsigned char occurrence, VekComponent* component) {
  return occurrence ? static_cast<VekAbsoluteOccurrence*>(component) : nullptr;
}

}  // namespace

int VekDMToXML::markDocument(VekSession* session, VekComponent* component, VekDocument* document,
                             bool& alreadyWritten) {
  alreadyWritten = document->getBooleanProperty(kIsAlreadyWritten) != 0;
  int flag = component->getIntegerProperty(kModifiedFlag);
  if (alreadyWritten) return flag;
  if (flag == -1 && session)
    if (VekWorkSpace* workSpace = session->getWorkSpace(document->get_UID()))
      flag = workSpace->getIntegerProperty(kModifiedFlag);
  document->addBooleanProperty(kIsAlreadyWritten, 1);
  return flag;
}

void VekDMToXML::writeDescForImport(unsigned char occurrence, VekSession* session, VekComponent* component,
                                    VekItem* item, VekDocument* document, VekFile* file,
                                    VekRelativeOccurrence* relativeOccurrence, VekComponent* parentComponent,
                                    VekItem* parentItem, VekDocument* parentDocument, VekFile* parentFile,
                                    unsigned char marking) {
  bool alreadyWritten = false;
  int marked = marking ? markDocument(session, component, document, alreadyWritten) : 0;
  int modified = alreadyWritten ? -1 : marking ? marked : component->getIntegerProperty(kModifiedFlag);
  VekAbsoluteOccurrence* absolute = asOccurrence(occurrence, component);

  writeBaliseFileType(document, 1, component);
  writeOpenBalise(kItemInfo);
  writePointerAddress(component, session);
  writeInstanceName(component);
  writeOCCUID(component);
  writeInstanceDescription(component);
  writeParentPartNumber(parentItem, occurrence);
  writeParentInstanceName(parentComponent, occurrence);
  writeParentDocName(parentFile, occurrence);
  writeParentDatasetUID(parentDocument, occurrence);
  writeParentComp(component, occurrence);
  writeParentItemRevUID(parentItem);
  writeRelativeMatrix(relativeOccurrence, occurrence);
  writeMatrixAction(component, occurrence);
  writePartNumber(item, component);
  writeDatasetUID(document, component);
  writeType(component, document);
  if (isDatVersionZero(document)) {
    writeDateLastModification(document);
    writeDatasetVersion(document);
  } else {
    writeNamedRefUID(document, component);
  }
  writeItemRevUID(item, component);
  writeOldModelName(item);
  writeBVRDate(document);
  writeNomenclature(item);
  writeFileName(file, component);
  writeOldFileName(file);
  writeFileVersion(file);
  writeCheckAction(component);
  writeMAJ(component);
  writeBalise(kModifiedFlag, modified);
  writeDocUUID(document);
  if (document->getType() == 3)
    writeMappingAttributesForDrawingOnImport(component, document);
  else
    writeMappingAttributes(component, document);
  writeMappingInst(relativeOccurrence);
  writeSheetsForDrawing(document);
  writeAnalysisFiles(component);
  writeSkippedOccList(component);
  writeLinkedDocuments(component, document, 0);
  writeShape(document, component);
  writeActiveShape(session, component);
  writeDefaultShape(component);
  if (absolute) {
    writeAbsoluteMatrix(absolute, occurrence);
    writeVisibility(absolute);
  }
  writeScenes(component, document);
  if (absolute) writeScenesOverrides(absolute);
  writeSecondariesAttributes(kSecondaries, kSecondary, document);
  writeExternalFiles(document);
  writeComposites(document, component);
  writeCloseBalise(kItemInfo);
  writeBaliseFileType(document, 2, component);
}

void VekDMToXML::writeDescForBRR(unsigned char occurrence, VekSession* session, VekComponent* component,
                                 VekItem* item, VekDocument* document, VekFile* file,
                                 VekRelativeOccurrence* relativeOccurrence, VekComponent* parentComponent,
                                 VekItem* parentItem, VekDocument* parentDocument, VekFile* parentFile) {
  VekAbsoluteOccurrence* absolute = asOccurrence(occurrence, component);
  writeBaliseFileType(document, 1, component);
  writeOpenBalise(kItemInfo);
  writePointerAddress(component, session);
  writeInstanceName(component);
  writeOCCUID(component);
  writeInstanceDescription(component);
  writeParentPartNumber(parentItem, occurrence);
  writeParentInstanceName(parentComponent, occurrence);
  writeParentDocName(parentFile, occurrence);
  writeParentDatasetUID(parentDocument, occurrence);
  writeParentComp(component, occurrence);
  writeParentItemRevUID(parentItem);
  writeRelativeMatrix(relativeOccurrence, occurrence);
  writeMatrixAction(component, occurrence);
  writePartNumber(item, component);
  writeDatasetUID(document, component);
  writeType(component, document);
  if (isDatVersionZero(document)) {
    writeDatasetVersion(document);
    writeDateLastModification(document);
  } else {
    writeNamedRefUID(document, component);
  }
  writeItemRevUID(item, component);
  writeOldModelName(item);
  writeBVRDate(document);
  writeNomenclature(item);
  writeFileName(file, component);
  writeOldFileName(file);
  writeFileVersion(file);
  writeCheckAction(component);
  writeMAJ(component);
  writeModifiedFlag(component);
  writeDocUUID(document);
  writeMappingAttributes(component, document);
  writeMappingInst(relativeOccurrence);
  writeSheetsForDrawing(document);
  writeAnalysisFiles(component);
  writeSkippedOccList(component);
  writeLinkedDocuments(component, document, 0);
  writeShape(document, component);
  writeActiveShape(session, component);
  writeDefaultShape(component);
  if (absolute) writeAbsoluteMatrix(absolute, occurrence);
  writeSecondariesAttributes(kSecondaries, kSecondary, document);
  writeComposites(document, component);
  writeCloseBalise(kItemInfo);
  writeBaliseFileType(document, 2, component);
}

void VekDMToXML::writeDescForCreateSpreadSheet(unsigned char occurrence, VekSession* session,
                                               VekComponent* component, VekItem* item, VekDocument* document,
                                               VekFile* file, VekRelativeOccurrence* relativeOccurrence,
                                               VekComponent* parentComponent, VekItem* parentItem,
                                               VekDocument* parentDocument, VekFile* parentFile,
                                               unsigned char marking) {
  int own = component->getIntegerProperty(kModifiedFlag);
  bool alreadyWritten = false;
  int marked = marking ? markDocument(session, component, document, alreadyWritten) : 0;
  int modified = alreadyWritten ? -1 : marking ? marked : own;

  writeBaliseFileType(document, 1, component);
  writeOpenBalise(kItemInfo);
  writeInstanceName(component);
  writeParentPartNumber(parentItem, occurrence);
  writeParentInstanceName(parentComponent, occurrence);
  writeParentDocName(parentFile, occurrence);
  writeParentDatasetUID(parentDocument, occurrence);
  writeParentComp(component, occurrence);
  writeParentItemRevUID(parentItem);
  if (isDatVersionZero(document))
    writeDatasetVersion(document);
  else
    writeNamedRefUID(document, component);
  writeRelativeMatrix(relativeOccurrence, occurrence);
  writeScenes(component, document);
  writeMatrixAction(component, occurrence);
  writePartNumber(item, component);
  writeDatasetUID(document, component);
  writeType(component, document);
  writeItemRevUID(item, component);
  writeOldModelName(item);
  writeFileName(file, component);
  writeFileVersion(file);
  writeMAJ(component);
  writeBalise(kModifiedFlag, modified);
  writeDocUUID(document);
  if (!alreadyWritten) writeOEMMappingAttributes(marking && own == -1 ? nullptr : component, document);
  writeLinkedDocumentsForSpreadSheet(document);
  writeCloseBalise(kItemInfo);
  writeBaliseFileType(document, 2, component);
}

void VekDMToXML::writeDescForLifeCycle(unsigned char occurrence, VekSession* session, VekComponent* component,
                                       VekItem* item, VekDocument* document, VekFile* file) {
  writeBaliseFileType(document, 1, component);
  writeOpenBalise(kItemInfo);
  writePointerAddress(component, session);
  writeInstanceName(component);
  writeMatrixAction(component, occurrence);
  writePartNumber(item, component);
  writeDatasetUID(document, component);
  if (isDatVersionZero(document)) {
    writeDatasetVersion(document);
  } else {
    writeItemRevUID(item, component);
    writeNamedRefUID(document, component);
  }
  writeFileName(file, component);
  writeType(component, document);
  writeFileVersion(file);
  writeCheckAction(component);
  writeMAJ(component);
  writeCATIAMappingAttributes(component, document);
  writeSecondariesAttributes(kSecondaries, kSecondary, document);
  writeCloseBalise(kItemInfo);
  writeBaliseFileType(document, 2, component);
}

void VekDMToXML::writeDescForStateDetails(unsigned char occurrence, VekSession* session,
                                          VekComponent* component, VekItem* item, VekDocument* document,
                                          VekFile* file) {
  writeBaliseFileType(document, 1, component);
  writeOpenBalise(kItemInfo);
  writePointerAddress(component, session);
  writeInstanceName(component);
  writeMatrixAction(component, occurrence);
  writePartNumber(item, component);
  writeDatasetUID(document, component);
  if (isDatVersionZero(document)) {
    writeDatasetVersion(document);
    writeDateLastModification(document);
  } else {
    writeNamedRefUID(document, component);
    writeItemRevUID(item, component);
  }
  writeFileName(file, component);
  writeType(component, document);
  writeFileVersion(file);
  writeBVRDate(document);
  writeMAJ(component);
  writeModifiedFlag(component);
  PROCManager* process = PROCManager::getInstance();
  if (process && process->isProcessStateDetails()) writeIsDocSelected(document);
  writeCATIAMappingAttributes(component, document);
  writeCloseBalise(kItemInfo);
  writeBaliseFileType(document, 2, component);
  writeAllSecondariesForStateDetail(occurrence, session, component, item, document, file);
}

HRESULT VekDMToXML::writeAllSecondariesForStateDetail(unsigned char occurrence, VekSession*,
                                                      VekComponent* component, VekItem* item,
                                                      VekDocument* document, VekFile*) {
  HRESULT rc = S_OK;
  TYPVectorPVekLink* links = document ? document->getLinkedSecondaries() : nullptr;
  for (int i = 0; links && i < links->size(); ++i) {
    VekComponent* secondary = (*links)[i] ? (*links)[i]->get_Secondary() : nullptr;
    if (!secondary) continue;
    CATUnicodeString displayName = secondary->getStringProperty(kSpFileNameToDisplay);
    CATUnicodeString version;
    int dot = displayName.SearchSubString(".");
    if (dot >= 0) version = displayName.SubString(dot + 1, displayName.GetLengthInChar() - dot - 1);

    writeBaliseFileType(document, 1, component);
    writeOpenBalise(kItemInfo);
    writeBalise(kInstanceName, secondary->getStringProperty(kPartNumber), "", 0);
    writeMatrixAction(component, occurrence);
    writeBalise(kPartNumber, secondary->getStringProperty(kPartNumber), "", 0);
    writeBalise(kDstUID, secondary->getStringProperty(kDstUID), kError, 0);
    if (isDatVersionZero(document)) {
      writeBalise(kDateLastModification, document->getStringProperty(kDateLastModification), "", 0);
    } else {
      writeBalise(kNamedRefUID, secondary->getStringProperty(kNamedRefUID), "", 0);
      if (item) writeBalise(kItemRevUID, item->getStringProperty(kItemRevUID), "", 0);
    }
    writeBalise(kFileName, displayName, "", 0);
    writeBalise(kFileVersion, version, "", 0);
    writeBalise(kBVRDate, document->getStringProperty(kBVRDate), "", 0);
    writeMAJ(component);
    writeBalise(kModifiedFlag, secondary->getBooleanProperty(kModifiedFlag) ? 1 : 0);
    writeCATIAMappingAttributes(component, document);
    VekItem* primaryItem = defaultItem(document);
    rc = primaryItem ? S_OK : E_FAIL;
    writeBalise(kType, primaryItem && primaryItem->getBooleanProperty(kCatalogComp) ? "CatalogComp" : "", "",
                0);
    writeCloseBalise(kItemInfo);
    writeBaliseFileType(document, 2, component);
  }
  delete links;
  return rc;
}

HRESULT VekDMToXML::writeDescForUpdateStatus(VekSession* session, TYPVectorPRQ3CAAVekDocument* documents) {
  for (int i = 0; documents && i < documents->size(); ++i) {
    VekDocument* document = (*documents)[i];
    if (!document) continue;
    // The element is opened only when it can be completed.
    VekItem* parentItem = first<VekItem>(document->getLinkedItems(_CteLINKNAME_PARENT));
    if (!parentItem) {
      note("writeDescForUpdateStatus", "the document has no parent item");
      return E_FAIL;
    }
    writeBaliseFileType(document, 1, document);
    writeOpenBalise(kItemInfo);
    VekFile* file = documentFile(document);
    if (!file) error("writeDescForUpdateStatus", kMissingObject, "p_file");
    writePointerAddress(document, session);
    writeType(document, document);
    if (file) writeFileName(file, document);
    writeDatasetUID(document, document);
    writeItemRevUID(parentItem, document);
    writeSecondariesAttributes(kSecondaries, kSecondary, document);
    writeCloseBalise(kItemInfo);
    writeBaliseFileType(document, 2, document);
  }
  return S_OK;
}
