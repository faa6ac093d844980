// The simple fields of an element: each written from the model objects it is
// given; a field that needs an object it is not given writes nothing and
// leaves a journal line.
#include <string>

#include "RQ3CAAVekSession.h"
#include "TYPVectorCATUnicodeString.h"
#include "VekDMToXML.h"
#include "VekDescModel.h"
#include "VekDescNames.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekRelativeOccurrence.h"
#include "VekWorkSpace.h"
#include "WinError.h"
#include "WinFormat.h"

using namespace vekdesc;

namespace {

bool isBroken(VekComponent* component) { return component && component->getBooleanProperty(kIsBrokenIcon); }

bool missing(const void* object, const char* field) {
  if (object) return false;
  note(field, "no model object to write it from");
  return true;
}

// A work space of a catalog has no instance name.
bool isCatalogWorkSpace(VekComponent* component) {
  return component->isWorkSpace() &&
         (component->getIntegerProperty(kFileType) == 8 || component->getBooleanProperty(kIsCompCatalog));
}

}  // namespace

void VekDMToXML::writePointerAddress(VekComponent* component, VekSession* session) {
  if (missing(component, "writePointerAddress")) return;
  // The handle's text once, for the line and for the session.
  const std::string handle = win::pointerText(component);
  writeOpenBalise(kPointerAddress);
  writeLine(handle.c_str());
  writeCloseBalise(kPointerAddress);
  if (RQ3CAAVekSession* catia = catiaSession(session)) catia->addIssuedHandle(handle.c_str(), component);
}

void VekDMToXML::writeInstanceName(VekComponent* component) {
  if (missing(component, "writeInstanceName") || isCatalogWorkSpace(component)) return;
  writeBalise(kInstanceName, component->getStringProperty(kInstanceName), "", 0);
}

void VekDMToXML::writeOCCUID(VekComponent* component) {
  if (missing(component, "writeOCCUID")) return;
  writeBalise(kOccUID, component->getStringProperty(kOccUID), "", 0);
}

void VekDMToXML::writeInstanceDescription(VekComponent* component) {
  if (missing(component, "writeInstanceDescription")) return;
  writeBalise(kInstDescription, component->getStringProperty(kInstDescription), "", 0);
}

void VekDMToXML::writeParentPartNumber(VekItem* parentItem, unsigned char) {
  if (!parentItem) return;
  writeBalise(kParentPartNumber, parentItem->getStringProperty(kPartNumber), "", 0);
}

void VekDMToXML::writeParentInstanceName(VekComponent* parentComponent, unsigned char occurrence) {
  if (!occurrence || missing(parentComponent, "writeParentInstanceName")) return;
  writeBalise(kParentInstanceName, parentComponent->getStringProperty(kInstanceName), "", 0);
}

void VekDMToXML::writeParentDocName(VekFile* parentFile, unsigned char) {
  if (!parentFile) return;
  writeBalise(kParentDocName, parentFile->getStringProperty(kFileName), "", 0);
}

void VekDMToXML::writeParentDatasetUID(VekDocument* parentDocument, unsigned char occurrence) {
  if (!occurrence || missing(parentDocument, "writeParentDatasetUID")) return;
  writeBalise(kParentDstUID, parentDocument->getStringProperty(kDstUID), "", 0);
}

void VekDMToXML::writeParentItemRevUID(VekItem* parentItem) {
  if (!parentItem) return;
  writeBalise(kParentItemRevUID, parentItem->getStringProperty(kItemRevUID), "", 0);
}

void VekDMToXML::writeParentComp(VekComponent* component, unsigned char occurrence) {
  if (missing(component, "writeParentComp")) return;
  if (occurrence)
    writeBalise(kParentComp, component->getStringProperty(kParentComp), kNo, 1);
  else if (component->getIntegerProperty(kFileType) != 8)
    writeBalise(kParentComp, kNo, "", 1);
}

void VekDMToXML::writeRelativeMatrix(VekRelativeOccurrence* relativeOccurrence, unsigned char occurrence) {
  if (!occurrence || missing(relativeOccurrence, "writeRelativeMatrix")) return;
  // Always the line, empty without a matrix; the text holds no line break.
  char text[512];
  getMatrixString(relativeOccurrence->getMatrixProperty(kRelativeMatrix), text);
  writeOpenBalise(kMatrix);
  writeLine(text);
  writeCloseBalise(kMatrix);
}

void VekDMToXML::writeMatrixAction(VekComponent* component, unsigned char occurrence) {
  if (!occurrence || missing(component, "writeMatrixAction")) return;
  writeBalise(kMatrixAction, component->getIntegerProperty(kMatrixAction));
}

void VekDMToXML::writePartNumber(VekItem* item, VekComponent* component) {
  if (isBroken(component)) return writeBalise(kPartNumber, kError, "", 0);
  if (missing(item, "writePartNumber")) return;
  writeBalise(kPartNumber, item->getStringProperty(kPartNumber), "", 0);
}

void VekDMToXML::writeDatasetUID(VekDocument* document, VekComponent* component) {
  if (isBroken(component)) return writeBalise(kDstUID, kError, "", 0);
  if (missing(document, "writeDatasetUID")) return;
  writeBalise(kDstUID, document->getStringProperty(kDstUID), kError, 0);
}

void VekDMToXML::writeType(VekComponent* component, VekDocument* document) {
  writeBalise(kType, componentType(component, document), "", 0);
}

void VekDMToXML::writeItemRevUID(VekItem* item, VekComponent* component) {
  if (isBroken(component)) return writeBalise(kItemRevUID, kError, "", 0);
  if (missing(item, "writeItemRevUID")) return;
  writeBalise(kItemRevUID, item->getStringProperty(kItemRevUID), "", 0);
}

void VekDMToXML::writeDatasetVersion(VekDocument* document) {
  if (missing(document, "writeDatasetVersion")) return;
  writeBalise(kDstVersion, document->getStringProperty(kDstVersion), "", 0);
}

void VekDMToXML::writeDateLastModification(VekDocument* document) {
  if (missing(document, "writeDateLastModification")) return;
  writeBalise(kDateLastModification, document->getStringProperty(kDateLastModification), "", 0);
}

void VekDMToXML::writeNamedRefUID(VekDocument* document, VekComponent* component) {
  if (isBroken(component) || missing(document, "writeNamedRefUID")) return;
  writeBalise(kNamedRefUID, document->getStringProperty(kNamedRefUID), "", 0);
}

void VekDMToXML::writeOldModelName(VekItem* item) {
  if (missing(item, "writeOldModelName")) return;
  writeBalise(kOldModelName, item->getStringProperty(kOldModelName), "", 0);
}

void VekDMToXML::writeBVRDate(VekDocument* document) {
  if (missing(document, "writeBVRDate")) return;
  writeBalise(kBVRDate, document->getStringProperty(kBVRDate), "", 0);
}

void VekDMToXML::writeNomenclature(VekItem* item) {
  if (missing(item, "writeNomenclature")) return;
  writeBalise(kNomenclature, item->getStringProperty(kNomenclature), "", 0);
}

void VekDMToXML::writeFileName(VekFile* file, VekComponent* component) {
  if (missing(file, "writeFileName")) return;
  if (isBroken(component)) return writeBalise(kFileName, kError, "", 0);
  writeBalise(kFileName, file->getStringProperty(isStateDetails() ? kFullPathName : kFileName), "", 0);
}

void VekDMToXML::writeOldFileName(VekFile* file) {
  if (missing(file, "writeOldFileName")) return;
  writeBalise(kOldFileName, file->getStringProperty(kOldFileName), "", 0);
}

void VekDMToXML::writeFileVersion(VekFile* file) {
  if (missing(file, "writeFileVersion")) return;
  writeBalise(kFileVersion, file->getStringProperty(kFileVersion), "", 0);
}

void VekDMToXML::writeCheckAction(VekComponent* component) {
  if (missing(component, "writeCheckAction")) return;
  writeBalise(kCheckAction, component->getIntegerProperty(kCheckAction));
}

void VekDMToXML::writeMAJ(VekComponent* component) {
  if (missing(component, "writeMAJ")) return;
  writeBalise(kMAJ, component->getIntegerProperty(kMAJ));
}

void VekDMToXML::writeModifiedFlag(VekComponent* component) {
  if (missing(component, "writeModifiedFlag")) return;
  writeBalise(kModifiedFlag, component->getIntegerProperty(kModifiedFlag));
}

void VekDMToXML::writeDocUUID(VekDocument* document) {
  if (missing(document, "writeDocUUID")) return;
  writeBalise(kDocUUID, document->getStringProperty(kCatiaUuid), "", 0);
}

void VekDMToXML::writeIsDocSelected(VekDocument* document) {
  if (missing(document, "writeIsDocSelected")) return;
  writeBalise(kIsDocSelected, document->getBooleanProperty(kIsDocSelected) ? 1 : 0);
}

void VekDMToXML::writeMask(VekComponent* component) {
  if (missing(component, "writeMask")) return;
  int mask = component->getIntegerProperty(kMask);
  if (mask != -1) writeBalise(kMask, mask);
}

HRESULT VekDMToXML::writeConfiguration(VekWorkSpace* workSpace) {
  if (!workSpace) return E_FAIL;
  TYPVectorCATUnicodeString* configuration = nullptr;
  workSpace->getConfiguration(configuration);
  if (!configuration || configuration->size() == 0) return S_OK;
  writeOpenBalise(kConfiguration);
  for (int i = 0; i < configuration->size(); ++i) writeValue((*configuration)[i]);
  writeCloseBalise(kConfiguration);
  return S_OK;
}

CATUnicodeString VekDMToXML::componentType(VekComponent* component, VekDocument* document) {
  CATUnicodeString type = component ? component->getStringProperty(kType) : CATUnicodeString();
  bool dummy = document && document->getBooleanProperty(kIsDummyPart);
  CATUnicodeString part;
  if (dummy) {
    if (type.IsNull())
      part = kDummyPart;
    else if (type == kComp)
      part = kCompDummyPart;
    else
      note("writeType", "the component type is inconsistent with a dummy part");
  } else if (type == kComp || type == kCgr) {
    part = type;
  } else if (!type.IsNull()) {
    note("writeType", "invalid component type");
  }
  VekItem* item = defaultItem(document);
  if (!item || !item->getBooleanProperty(kCatalogComp)) return part;
  return part.IsNull() ? CATUnicodeString("CatalogComp") : "CatalogComp " + part;
}
