/*
 * Represents a file identified by its name, with the extension kept as a property and the
 * documents using it recorded as parents.
 */
#include "VekFile.h"

#include "EnumLinkType.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekUtilities.h"

VekFile::VekFile() { set_ClassName(_CteVekFILE_CLASSNAME); }

VekFile::VekFile(CATUnicodeString fileName) {
  set_ClassName(_CteVekFILE_CLASSNAME);
  set_UID(fileName);
  addStringProperty(_CteVekPROP_FILE_VERSION, VekUtilities::getFileExtension(fileName));
}

VekFile::~VekFile() {}

void VekFile::linkDocument(VekDocument* document) { addParentComponent(document, FIL_DOC); }

VekDocument* VekFile::getLinkedDocument() {
  TYPMapCATUnicodeStringPVoid* documents = getParentComponents(FIL_DOC);
  if (!documents) return nullptr;
  TYPMapCATUnicodeStringPVoidIterator it = documents->beginIterator();
  // A shared file can have several parent documents; this returns whichever the map yields first.
  return it.end() ? nullptr : static_cast<VekDocument*>(it.getObject());
}
