// The simple fields of an element: each written from the model objects it is
// given; a field that needs an object it is not given writes nothing and
// leaves a journal line.
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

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

// The default of a field without one, made once rather than per field.
const CATUnicodeString kNone;

// A null component counts as not broken, so the field methods can be called without one and go on
// to write the real value.
bool isBroken(VekComponent* component) { return component && flagOf(component, fieldNames().brokenIcon); }

// Tests for null and, as a side effect, leaves the journal line under the given method name. Its
// place in a condition therefore matters: a test put before it with || can end the method without
// a journal line.
bool missing(const void* object, const char* field) {
  if (object) return false;
  note(field, "no model object to write it from");
  return true;
}

// A work space of a catalog has no instance name.
bool isCatalogWorkSpace(VekComponent* component) {
  // The component must not be null here, which is why writeInstanceName calls missing first.
  // Either the file type 8 or the catalog flag is enough, but only on a work space.
  return component->isWorkSpace() &&
         (integerOf(component, fieldNames().fileType) == 8 || flagOf(component, fieldNames().compCatalog));
}

}  // namespace

void VekDMToXML::writePointerAddress(VekComponent* component, VekSession* session) {
  if (missing(component, "writePointerAddress")) return;
  // The handle's text once, for the line and for the session.
  char handle[kHandleLength];
  // The text is passed on with its fixed length kHandleLength both times, so nothing here counts
  // on a terminating zero in the buffer.
  handleText(component, handle);
  const char* name = kPointerAddress.CastToCharPtr();
  writeTagged(name, tagLength(kPointerAddress, name), handle, kHandleLength);
  // Without such a session the line is still written, but the handle is not registered. The view
  // points into the local buffer, whose life ends with this method.
  if (RQ3CAAVekSession* catia = catiaSession(session))
    catia->addIssuedText(std::string_view(handle, kHandleLength), component);
}

void VekDMToXML::writeInstanceName(VekComponent* component) {
  if (missing(component, "writeInstanceName") || isCatalogWorkSpace(component)) return;
  writeBalise(kInstanceName, textOf(component, fieldNames().instanceName), kNone, 0);
}

void VekDMToXML::writeOCCUID(VekComponent* component) {
  if (missing(component, "writeOCCUID")) return;
  writeBalise(kOccUID, textOf(component, fieldNames().occUid), kNone, 0);
}

void VekDMToXML::writeInstanceDescription(VekComponent* component) {
  if (missing(component, "writeInstanceDescription")) return;
  writeBalise(kInstDescription, textOf(component, fieldNames().instDescription), kNone, 0);
}

// A null parent is passed over without a journal line, unlike in writeParentInstanceName. The
// unnamed flag plays no part in the result.
void VekDMToXML::writeParentPartNumber(VekItem* parentItem, unsigned char) {
  if (!parentItem) return;
  writeBalise(kParentPartNumber, textOf(parentItem, fieldNames().partNumber), kNone, 0);
}

void VekDMToXML::writeParentInstanceName(VekComponent* parentComponent, unsigned char occurrence) {
  // The occurrence flag is tested first, so a call that is not for an occurrence writes nothing
  // and leaves no journal line. Only an occurrence without its parent component is noted.
  if (!occurrence || missing(parentComponent, "writeParentInstanceName")) return;
  writeBalise(kParentInstanceName, textOf(parentComponent, fieldNames().instanceName), kNone, 0);
}

void VekDMToXML::writeParentDocName(VekFile* parentFile, unsigned char) {
  if (!parentFile) return;
  writeBalise(kParentDocName, textOf(parentFile, fieldNames().fileName), kNone, 0);
}

// Follows writeParentInstanceName: silent when not for an occurrence, noted when the document is
// missing.
void VekDMToXML::writeParentDatasetUID(VekDocument* parentDocument, unsigned char occurrence) {
  if (!occurrence || missing(parentDocument, "writeParentDatasetUID")) return;
  writeBalise(kParentDstUID, textOf(parentDocument, fieldNames().dstUid), kNone, 0);
}

void VekDMToXML::writeParentItemRevUID(VekItem* parentItem) {
  if (!parentItem) return;
  writeBalise(kParentItemRevUID, textOf(parentItem, fieldNames().itemRevUid), kNone, 0);
}

void VekDMToXML::writeParentComp(VekComponent* component, unsigned char occurrence) {
  if (missing(component, "writeParentComp")) return;
  // An occurrence gives its own value, with kNo as the default. Anything else gets a fixed kNo,
  // except a component of file type 8, which gets no line at all.
  if (occurrence)
    writeBalise(kParentComp, textOf(component, fieldNames().parentComp), kNo, 1);
  else if (integerOf(component, fieldNames().fileType) != 8)
    writeBalise(kParentComp, kNo, "", 1);
}

void VekDMToXML::writeRelativeMatrix(VekRelativeOccurrence* relativeOccurrence, unsigned char occurrence) {
  if (!occurrence || missing(relativeOccurrence, "writeRelativeMatrix")) return;
  // Always the line, empty without a matrix; the text holds no line break.
  char text[512];
  // The length is taken with strlen below, so getMatrixString has to leave a zero-terminated text
  // within the 512 bytes, also when the occurrence has no matrix.
  getMatrixString(relativeOccurrence->getMatrixProperty(kRelativeMatrix), text);
  const char* name = kMatrix.CastToCharPtr();
  writeTagged(name, tagLength(kMatrix, name), text, std::strlen(text));
}

void VekDMToXML::writeMatrixAction(VekComponent* component, unsigned char occurrence) {
  if (!occurrence || missing(component, "writeMatrixAction")) return;
  writeBalise(kMatrixAction, integerOf(component, fieldNames().matrixAction));
}

void VekDMToXML::writePartNumber(VekItem* item, VekComponent* component) {
  // The broken test comes before the null test, so a broken component gives the line with kError
  // even when there is no item, and no journal line is left.
  if (isBroken(component)) return writeBalise(kPartNumber, kError, kNone, 0);
  if (missing(item, "writePartNumber")) return;
  writeBalise(kPartNumber, textOf(item, fieldNames().partNumber), kNone, 0);
}

void VekDMToXML::writeDatasetUID(VekDocument* document, VekComponent* component) {
  if (isBroken(component)) return writeBalise(kDstUID, kError, kNone, 0);
  if (missing(document, "writeDatasetUID")) return;
  // The default is kError here, where the part number and the item revision pass the empty kNone.
  writeBalise(kDstUID, textOf(document, fieldNames().dstUid), kError, 0);
}

void VekDMToXML::writeType(VekComponent* component, VekDocument* document) {
  // There is no null test because componentType accepts a null component or document and gives an
  // empty type when it finds nothing to report.
  writeBalise(kType, componentType(component, document), kNone, 0);
}

void VekDMToXML::writeItemRevUID(VekItem* item, VekComponent* component) {
  // Same order as in writePartNumber: the error value does not need the item, so it is written
  // before the item is tested.
  if (isBroken(component)) return writeBalise(kItemRevUID, kError, kNone, 0);
  if (missing(item, "writeItemRevUID")) return;
  writeBalise(kItemRevUID, textOf(item, fieldNames().itemRevUid), kNone, 0);
}

void VekDMToXML::writeDatasetVersion(VekDocument* document) {
  if (missing(document, "writeDatasetVersion")) return;
  writeBalise(kDstVersion, textOf(document, fieldNames().dstVersion), kNone, 0);
}

void VekDMToXML::writeDateLastModification(VekDocument* document) {
  if (missing(document, "writeDateLastModification")) return;
  writeBalise(kDateLastModification, textOf(document, fieldNames().dateLastModification), kNone, 0);
}

void VekDMToXML::writeNamedRefUID(VekDocument* document, VekComponent* component) {
  // A broken component gets no line at all here, rather than kError as in writeDatasetUID, and the
  // short circuit leaves no journal line for it either.
  if (isBroken(component) || missing(document, "writeNamedRefUID")) return;
  writeBalise(kNamedRefUID, textOf(document, fieldNames().namedRefUid), kNone, 0);
}

void VekDMToXML::writeOldModelName(VekItem* item) {
  if (missing(item, "writeOldModelName")) return;
  writeBalise(kOldModelName, textOf(item, fieldNames().oldModelName), kNone, 0);
}

void VekDMToXML::writeBVRDate(VekDocument* document) {
  if (missing(document, "writeBVRDate")) return;
  writeBalise(kBVRDate, textOf(document, fieldNames().bvrDate), kNone, 0);
}

void VekDMToXML::writeNomenclature(VekItem* item) {
  if (missing(item, "writeNomenclature")) return;
  writeBalise(kNomenclature, textOf(item, fieldNames().nomenclature), kNone, 0);
}

void VekDMToXML::writeFileName(VekFile* file, VekComponent* component) {
  // The file is tested before the broken state, the reverse of writePartNumber: with no file there
  // is no line, even for a broken component.
  if (missing(file, "writeFileName")) return;
  if (isBroken(component)) return writeBalise(kFileName, kError, kNone, 0);
  // In state details the name is the full path, in other requests the bare file name. Code that
  // reads the line back has to allow for both.
  writeBalise(kFileName, textOf(file, isStateDetails() ? fieldNames().fullPathName : fieldNames().fileName),
              "", 0);
}

void VekDMToXML::writeOldFileName(VekFile* file) {
  if (missing(file, "writeOldFileName")) return;
  writeBalise(kOldFileName, textOf(file, fieldNames().oldFileName), kNone, 0);
}

void VekDMToXML::writeFileVersion(VekFile* file) {
  if (missing(file, "writeFileVersion")) return;
  writeBalise(kFileVersion, textOf(file, fieldNames().fileVersion), kNone, 0);
}

void VekDMToXML::writeCheckAction(VekComponent* component) {
  if (missing(component, "writeCheckAction")) return;
  // The integer goes out as it is: this form of writeBalise takes no default, so 0 is passed like
  // any other number.
  writeBalise(kCheckAction, integerOf(component, fieldNames().checkAction));
}

void VekDMToXML::writeMAJ(VekComponent* component) {
  if (missing(component, "writeMAJ")) return;
  writeBalise(kMAJ, integerOf(component, fieldNames().maj));
}

void VekDMToXML::writeModifiedFlag(VekComponent* component) {
  if (missing(component, "writeModifiedFlag")) return;
  writeBalise(kModifiedFlag, integerOf(component, fieldNames().modifiedFlag));
}

void VekDMToXML::writeDocUUID(VekDocument* document) {
  if (missing(document, "writeDocUUID")) return;
  writeBalise(kDocUUID, textOf(document, fieldNames().catiaUuid), kNone, 0);
}

void VekDMToXML::writeIsDocSelected(VekDocument* document) {
  if (missing(document, "writeIsDocSelected")) return;
  // The same constant names both the property read and the line written, and the boolean is turned
  // into 1 or 0 so that the line carries a number.
  writeBalise(kIsDocSelected, document->getBooleanProperty(kIsDocSelected) ? 1 : 0);
}

void VekDMToXML::writeMask(VekComponent* component) {
  if (missing(component, "writeMask")) return;
  int mask = integerOf(component, fieldNames().mask);
  // The value -1 means no mask and gives no line, whereas 0 is a mask and is written.
  if (mask != -1) writeBalise(kMask, mask);
}

// Returns E_FAIL only for a null work space. A work space without a configuration is a normal
// case: nothing is written, not even an empty block, and the result is S_OK.
HRESULT VekDMToXML::writeConfiguration(VekWorkSpace* workSpace) {
  if (!workSpace) return E_FAIL;
  // Starts as null so that a call which sets nothing is read below as no configuration. The vector
  // is not deleted here.
  TYPVectorCATUnicodeString* configuration = nullptr;
  workSpace->getConfiguration(configuration);
  if (!configuration || configuration->size() == 0) return S_OK;
  writeOpenBalise(kConfiguration);
  for (int i = 0; i < configuration->size(); ++i) writeValue((*configuration)[i]);
  writeCloseBalise(kConfiguration);
  return S_OK;
}

// Builds the type text from three sources: the component's own type, the dummy part flag of the
// document and the catalog flag of the document's default item. An inconsistent or unknown type
// leaves a journal line and an empty part, but the catalog step still runs.
CATUnicodeString VekDMToXML::componentType(VekComponent* component, VekDocument* document) {
  const CATUnicodeString type = component ? textOf(component, fieldNames().type) : CATUnicodeString();
  bool dummy = document && flagOf(document, fieldNames().dummyPart);
  CATUnicodeString part;
  // A dummy part combines with no type, giving kDummyPart, or with kComp, giving kCompDummyPart. A
  // dummy part of type kCgr is noted as inconsistent.
  if (dummy) {
    if (type.IsNull())
      part = kDummyPart;
    else if (type == kComp)
      part = kCompDummyPart;
    else
      note("writeType", "the component type is inconsistent with a dummy part");
  } else if (type == kComp || type == kCgr) {
    // Without the dummy flag, just these two types are passed on unchanged. An empty type gives an
    // empty result without a journal line, as for a plain part.
    part = type;
  } else if (!type.IsNull()) {
    note("writeType", "invalid component type");
  }
  VekItem* item = defaultItem(document);
  if (!item || !flagOf(item, fieldNames().catalogComp)) return part;
  // The catalog word goes in front, with a space only when something follows it: a kCgr component
  // gives "CatalogComp " and then the kCgr text, an empty part gives "CatalogComp" alone.
  return part.IsNull() ? CATUnicodeString("CatalogComp") : "CatalogComp " + part;
}
