// The save's two elements: phase 1, from which the companion builds its Save
// Manager, and phase 2 with what the save adds.
#include "VekAbsoluteOccurrence.h"
#include "VekDMToXML.h"
#include "VekDescModel.h"
#include "VekDescNames.h"
#include "VekDocument.h"
#include "VekItem.h"
#include "VekSession.h"
#include "VekWorkSpace.h"

using namespace vekdesc;

// Works out the modified flag and the document's written state first, because the element below
// uses both. With marking at zero the document is neither tested nor marked, so each call writes
// the component's own flag and the attributes.
void VekDMToXML::writeDescForSavePhase1(unsigned char occurrence, VekSession* session,
                                        VekComponent* component, VekItem* item, VekDocument* document,
                                        VekFile* file, VekRelativeOccurrence* relativeOccurrence,
                                        VekComponent* parentComponent, VekItem* parentItem,
                                        VekDocument* parentDocument, VekFile* parentFile,
                                        unsigned char marking) {
  const FieldNames& names = fieldNames();
  bool broken = flagOf(component, names.brokenIcon) != 0;
  int own = integerOf(component, names.modifiedFlag);
  int modified = own;
  bool alreadyWritten = false;
  // Only the first element written for a document carries its modified flag
  // and attributes.
  if (marking) {
    // Must be read before the property is set below, otherwise the first element would take itself
    // for a repeat.
    alreadyWritten = flagOf(document, names.alreadyWritten) != 0;
    if (!alreadyWritten && !broken) {
      // A component with -1 takes its flag from the document's workspace in the session or,
      // without one, from the first created occurrence of the item. If neither exists, -1 remains.
      if (own == -1) {
        VekWorkSpace* workSpace = session ? session->getWorkSpace(document->get_UID()) : nullptr;
        if (workSpace)
          modified = workSpace->getIntegerProperty(kModifiedFlag);
        else if (VekComponent* created = firstCreatedOccurrence(item))
          modified = created->getIntegerProperty(kModifiedFlag);
      }
      // Reached for unbroken components alone, so a broken one leaves the document unmarked and a
      // later element can still carry the flag and attributes.
      document->addBooleanProperty(kIsAlreadyWritten, 1);
    }
  }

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
  writeParentItemRevUID(parentItem);
  writeParentComp(component, occurrence);
  writeRelativeMatrix(relativeOccurrence, occurrence);
  writeMatrixAction(component, occurrence);
  writePartNumber(item, component);
  writeDatasetUID(document, component);
  writeType(component, document);
  writeItemRevUID(item, component);
  // Version "0" replaces the named reference UID with the dataset version and the last
  // modification date.
  if (isDatVersionZero(document)) {
    writeDatasetVersion(document);
    writeDateLastModification(document);
  } else {
    writeNamedRefUID(document, component);
  }
  writeOldModelName(item);
  writeBVRDate(document);
  writeNomenclature(item);
  writeFileName(file, component);
  writeOldFileName(file);
  if (!broken) writeFileVersion(file);
  writeCheckAction(component);
  writeMAJ(component);
  // If own is -1 and the workspace holds 2, the first marked element writes 2 and later ones for
  // the same document write -1.
  writeBalise(kModifiedFlag, alreadyWritten ? -1 : modified);
  writeDocUUID(document);
  writeScenes(component, document);
  if (!alreadyWritten) {
    // The first element of a document not yet treated carries its attributes
    // whatever the component's own state.
    bool unchecked = marking && !broken && own == -1;
    // Passing null makes writeDynamicAttributes skip its state tests; with the component, its -1
    // would suppress the block outside the life cycle factory process.
    writeMappingAttributes(unchecked ? nullptr : component, document);
  }
  writeSheetsForDrawing(document);
  writeAnalysisFiles(component);
  writeSkippedOccList(component);
  // The 1 asks for a UUID line behind each linked document's UID.
  writeLinkedDocuments(component, document, 1);
  writeDesignTableBlocks(component, document);
  writeSecondariesAttributes(kSecondaries, kSecondary, document);
  writeShape(document, component);
  writeMask(component);
  writeCloseBalise(kItemInfo);
  // Written after the item information is closed. The cast holds because isWorkSpace is tested
  // first.
  if (!occurrence && component->isWorkSpace()) writeConfiguration(static_cast<VekWorkSpace*>(component));
  writeBaliseFileType(document, 2, component);
}

void VekDMToXML::writeDescForSavePhase2(unsigned char occurrence, VekSession* session,
                                        VekComponent* component, VekItem*, VekDocument* document, VekFile*,
                                        VekRelativeOccurrence* relativeOccurrence, VekComponent*, VekItem*,
                                        VekDocument*, VekFile*) {
  // The cast has no check of its own, so the caller must pass an absolute occurrence whenever the
  // occurrence flag is set. Otherwise the pointer is null and the matrix, visibility, scene
  // overrides and instance mapping are left out.
  auto* absolute = occurrence ? static_cast<VekAbsoluteOccurrence*>(component) : nullptr;
  writeBaliseFileType(document, 1, component);
  writeOpenBalise(kItemInfo);
  writePointerAddress(component, session);
  writeActiveShape(session, component);
  writeDefaultShape(component);
  if (absolute) {
    writeAbsoluteMatrix(absolute, occurrence);
    writeVisibility(absolute);
  }
  writeExternalFiles(document);
  if (absolute) {
    writeScenesOverrides(absolute);
    writeMappingInst(relativeOccurrence);
  }
  writeComposites(document, component);
  writeCloseBalise(kItemInfo);
  writeBaliseFileType(document, 2, component);
}

bool VekDMToXML::isDatVersionZero(VekDocument* document) {
  // Compares text, so an empty version or "00" is not zero. A null document gives false, which
  // sends phase 1 to the named reference UID.
  return document && textOf(document, fieldNames().datFileVersion) == "0";
}
