// A catalog work space in the description file: the catalog and what it
// links in the catalog's order, the passive work spaces and design tables
// that stand on their own, the occurrences of the state details (each file
// once), the element of a catalog-specific document, and the catalog
// browser's list of documents.
//
// The element count is what the file writes: every count below follows the
// rule of the writing it announces (the state-details update counts what the
// selection lets through), so that only an element left out for an
// incomplete model chain makes error 2104 appear.
#include <vector>

#include "CATListOfCATUnicodeString.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAToolsCommon.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPVekComponent.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekWorkSpace.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekDMToXML.h"
#include "VekDescElement.h"
#include "VekDescModel.h"
#include "VekDescNames.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekSession.h"
#include "VekWorkSpace.h"

using namespace vekdesc;

namespace vekdesc {

Kind catalogSpecificKind() {
  PROCManager* process = PROCManager::getInstance();
  if (!process) return kNoKind;
  if (process->isCommandSaveAs() && process->isPhasePhase1()) return C1;
  if (process->isCommandStateDetails() || process->isCommandStateDetailsUpdate()) return C1;
  if (process->isCommandSaveAs() && process->isPhasePhase2()) return C2;
  if (process->isCommandCreateSpreadsheet()) return CS;
  if (process->isCommandImport()) return CI;
  if (process->isCommandBRR()) return CB;
  return kNoKind;
}

}  // namespace vekdesc

namespace {

bool isUpdateOfStateDetails() {
  PROCManager* process = PROCManager::getInstance();
  return process && process->isCommandStateDetailsUpdate();
}

// A work space whose item another document links this way is written with
// the component that uses it.
bool isLinkedFromAnotherDocument(VekItem* item) {
  for (const CATUnicodeString* relation : {&kCompCatalogLink, &kDwgLink, &kAnalysisLink, &kMfgLink})
    if (item->hasGRMDocumentLinkWhereUsedAsSecondary(*relation)) return true;
  return false;
}

// The element of a document reached through the catalog is written by the
// running request (each counts once).
bool hasElement(VekDocument* document) {
  return (typeOf(document) == DOCUMENT_TYPE_DESIGNTABLE ? designTableKind() : catalogSpecificKind()) !=
         kNoKind;
}

}  // namespace

// ---------------------------------------------------------------- the file

void VekDMToXML::executeForCatalogWorkSpace(VekSession* session) {
  writeCatalogFile(session, nullptr, "executeForCatalogWorkSpace");
}

void VekDMToXML::executeForCatalogWorkSpaceForUpdateStateDetails(VekSession* session,
                                                                 const CATListValCATUnicodeString& selected) {
  writeCatalogFile(session, &selected, "executeForCatalogWorkSpaceForUpdateStateDetails");
}

void VekDMToXML::writeCatalogFile(VekSession* session, const CATListValCATUnicodeString* selection,
                                  const char* operation) {
  const bool update = selection != nullptr;
  const CATListValCATUnicodeString nothing;
  const CATListValCATUnicodeString& selected = update ? *selection : nothing;
  const unsigned char marking = 1;
  const bool stateDetails = isStateDetails();
  auto chosen = [&](VekWorkSpace* workSpace, VekDocument* document) {
    return !update || isDocumentSelectedInStateDetailsUpdate(selected, workSpace, nullptr, document);
  };

  // The catalog and what it links, each with the document it hangs from.
  TYPVectorPVekComponent components;
  TYPVectorPVekDocument parents;
  if (VekWorkSpace* active = session->getCurrentWorkSpace())
    session->getOrderedLinkedComponents(active, nullptr, components, parents);

  // The passive part and product work spaces of their own (the update: the selected parts).
  std::vector<VekWorkSpace*> passive;
  TYPVectorPVekWorkSpace* ordered = nullptr;
  session->getOrderedPassiveWorkSpaces(ordered);
  for (int i = 0; ordered && i < ordered->size(); ++i) {
    VekWorkSpace* workSpace = (*ordered)[i];
    if (!workSpace) continue;
    const int type = workSpace->getIntegerProperty(kFileType);
    VekItem* item = workSpace->getItem();
    if ((type == DOCUMENT_TYPE_CATPART || (type == DOCUMENT_TYPE_CATPRODUCT && !update)) &&
        workSpace->getBooleanProperty(kIsVisible) && !workSpace->getBooleanProperty(kIsAnIgnoreNode) &&
        item && !isLinkedFromAnotherDocument(item) && chosen(workSpace, nullptr))
      passive.push_back(workSpace);
  }
  delete ordered;

  // The design tables of their own; every document is written afresh.
  std::vector<VekDocument*> tables;
  if (TYPMapCATUnicodeStringPVoid* documents = session->getDocuments())
    for (TYPMapCATUnicodeStringPVoidIterator it = documents->beginIterator(); !it.end(); it.next()) {
      auto* document = static_cast<VekDocument*>(it.getObject());
      VekItem* parent = document ? first<VekItem>(document->getLinkedItems(_CteLINKNAME_PARENT)) : nullptr;
      if (!parent || !chosen(nullptr, document)) continue;
      document->addBooleanProperty(kIsAlreadyWritten, 0);
      if (typeOf(document) == DOCUMENT_TYPE_DESIGNTABLE &&
          document->getBooleanProperty(kIsDesignTableVisible) &&
          !parent->getBooleanProperty(kIsCompCatalogSpecific))
        tables.push_back(document);
    }

  int count = 0;
  for (int i = 0; i < components.size(); ++i) {
    VekComponent* component = components[i];
    if (component->isWorkSpace())
      count +=
          getNumberOfObjectsInWspForCatalog(static_cast<VekWorkSpace*>(component), stateDetails, selected);
    else if (chosen(nullptr, static_cast<VekDocument*>(component)) &&
             hasElement(static_cast<VekDocument*>(component)))
      ++count;
  }
  // The update writes a passive work space without its occurrences.
  for (VekWorkSpace* workSpace : passive)
    count += update ? 1 + countSecondaryElements(workSpace) : getNumberOfObjectsInWsp(workSpace, session);
  if (designTableKind() != kNoKind) count += static_cast<int>(tables.size());
  writeHeader(count, session);

  for (int i = 0; i < components.size(); ++i) {
    VekComponent* component = components[i];
    VekDocument* parent = parents[i];
    if (component->isWorkSpace()) {
      auto* workSpace = static_cast<VekWorkSpace*>(component);
      if (chosen(workSpace, nullptr)) writeDesc(workSpace, session, parent, marking);
      if (workSpace->getIntegerProperty(kFileType) != DOCUMENT_TYPE_CATPRODUCT) continue;
      if (stateDetails)
        writeDescAssemblyAbsoluteOccurrencesCatalogSD(workSpace, session, marking, selected);
      else
        writeDescAssemblyAbsoluteOccurrences(workSpace, session, marking);
      continue;
    }
    auto* document = static_cast<VekDocument*>(component);
    if (!chosen(nullptr, document)) continue;
    if (typeOf(document) == DOCUMENT_TYPE_DESIGNTABLE)
      writeDescDesignTable(document, session, parent, marking);
    else
      writeDescCompCatalogSpecific(document, parent, marking);
  }
  for (VekWorkSpace* workSpace : passive) {
    writeDesc(workSpace, session, nullptr, marking);
    if (!update) writeDescAssemblyAbsoluteOccurrences(workSpace, session, marking);
  }
  for (VekDocument* table : tables) writeDescDesignTable(table, session, nullptr, marking);
  closeFile(operation);
}

// ---------------------------------------------------------------- counts

int VekDMToXML::getNumberOfObjectsInWspForCatalog(VekWorkSpace* workSpace, unsigned char stateDetails,
                                                  const CATListValCATUnicodeString& selected) {
  if (!workSpace || !workSpace->getBooleanProperty(kIsVisible) ||
      workSpace->getBooleanProperty(kIsAnIgnoreNode))
    return 0;
  int count = 0;
  if (!isUpdateOfStateDetails() ||
      isDocumentSelectedInStateDetailsUpdate(selected, workSpace, nullptr, nullptr))
    count += 1 + countSecondaryElements(workSpace);
  // Only a product's occurrences are written.
  if (workSpace->getIntegerProperty(kFileType) == DOCUMENT_TYPE_CATPRODUCT) {
    CATListValCATUnicodeString written;
    for (VekAbsoluteOccurrence* occurrence : firstLevel(workSpace))
      count += stateDetails ? countOccurrencesCatalogSD(occurrence, written, selected)
                            : countOccurrences(occurrence, _p_session);
  }
  JNLManager::getInstance()->writeMsg(" r_value = %d", count);
  return count;
}

namespace {

// The rule of the state-details walk for one occurrence: false when it is
// passed over with its subtree (its file written already, an ignore node, a
// hidden broken icon); chosen when it gets an element, its file then counted
// as written.
bool enterCatalogSD(VekAbsoluteOccurrence* occurrence, CATListValCATUnicodeString& written,
                    const CATListValCATUnicodeString& selected, bool& chosen) {
  chosen = false;
  const CATUnicodeString name = occurrence->getStringProperty(kAbsoluteFileName);
  if (written.Locate(name) > 0 || leftOut(occurrence)) return false;
  const bool named = selected.Locate(name) > 0;
  chosen = isUpdateOfStateDetails() ? named : selected.Size() == 0 || named;
  if (chosen) written.Append(name);
  return true;
}

}  // namespace

int VekDMToXML::countOccurrencesCatalogSD(VekAbsoluteOccurrence* occurrence,
                                          CATListValCATUnicodeString& written,
                                          const CATListValCATUnicodeString& selected) {
  bool chosen = false;
  if (!enterCatalogSD(occurrence, written, selected, chosen)) return 0;
  int count = chosen ? 1 + countSecondaryElements(occurrence) : 0;
  for (VekAbsoluteOccurrence* child : byIndex(occurrence->getLinkedChildAbsoluteOccurrences()))
    count += countOccurrencesCatalogSD(child, written, selected);
  return count;
}

// ---------------------------------------------------------------- the occurrences of the state details

void VekDMToXML::writeDescAssemblyAbsoluteOccurrencesCatalogSD(VekWorkSpace* workSpace, VekSession* session,
                                                               unsigned char marking,
                                                               const CATListValCATUnicodeString& selected) {
  if (!workSpace) return;
  CATListValCATUnicodeString written;
  for (VekAbsoluteOccurrence* occurrence : firstLevel(workSpace)) {
    bool chosen = false;
    if (!enterCatalogSD(occurrence, written, selected, chosen)) continue;
    if (chosen) writeDesc(occurrence, session, nullptr, marking);
    recurseOnAbsoluteOccurrenceCatalogSD(occurrence, session, written, marking, selected);
  }
}

void VekDMToXML::recurseOnAbsoluteOccurrenceCatalogSD(VekAbsoluteOccurrence* occurrence, VekSession* session,
                                                      CATListValCATUnicodeString& written,
                                                      unsigned char marking,
                                                      const CATListValCATUnicodeString& selected) {
  for (VekAbsoluteOccurrence* child : byIndex(occurrence->getLinkedChildAbsoluteOccurrences())) {
    bool chosen = false;
    if (!enterCatalogSD(child, written, selected, chosen)) continue;
    if (chosen) writeDesc(child, session, nullptr, marking);
    recurseOnAbsoluteOccurrenceCatalogSD(child, session, written, marking, selected);
  }
}

// ---------------------------------------------------------------- a catalog-specific document

void VekDMToXML::writeDescCompCatalogSpecific(VekDocument* document, VekDocument* parentDocument,
                                              unsigned char marking) {
  VekItem* item = defaultItem(document);
  VekFile* file = documentFile(document);
  if (!item || !file) return;
  VekItem* parentItem = defaultItem(parentDocument);
  VekFile* parentFile = documentFile(parentDocument);
  switch (catalogSpecificKind()) {
    case C1:
      return writeDescCompCatalogSpecificForSavePhase1(item, document, file, parentItem, parentFile, marking);
    case C2:
      return writeDescCompCatalogSpecificForSavePhase2(document);
    case CS:
      return writeDescCompCatalogSpecificForCreateSpreadSheet(item, document, file, parentItem, parentFile,
                                                              marking);
    case CI:
      return writeDescCompCatalogSpecificForImport(item, document, file, parentItem, parentFile, marking);
    case CB:
      return writeDescCompCatalogSpecificForBrr(item, document, file, parentItem, parentFile, marking);
    default:
      return;
  }
}

// Reached through a second parent, the document carries neither its flag nor its attributes.
void VekDMToXML::writeDescCompCatalogSpecificForSavePhase1(VekItem* item, VekDocument* document,
                                                           VekFile* file, VekItem* parentItem,
                                                           VekFile* parentFile, unsigned char marking) {
  writeDocumentElement(C1, _p_session, item, document, file, parentItem, parentFile, marking);
}

void VekDMToXML::writeDescCompCatalogSpecificForSavePhase2(VekDocument* document) {
  writeDocumentElement(C2, _p_session, nullptr, document, nullptr, nullptr, nullptr, 0);
}

// The other forms always carry the document's own flag and attributes; the mark is still set.
void VekDMToXML::writeDescCompCatalogSpecificForBrr(VekItem* item, VekDocument* document, VekFile* file,
                                                    VekItem* parentItem, VekFile* parentFile,
                                                    unsigned char marking) {
  writeDocumentElement(CB, _p_session, item, document, file, parentItem, parentFile, marking);
}

void VekDMToXML::writeDescCompCatalogSpecificForCreateSpreadSheet(VekItem* item, VekDocument* document,
                                                                  VekFile* file, VekItem* parentItem,
                                                                  VekFile* parentFile,
                                                                  unsigned char marking) {
  writeDocumentElement(CS, _p_session, item, document, file, parentItem, parentFile, marking);
}

void VekDMToXML::writeDescCompCatalogSpecificForImport(VekItem* item, VekDocument* document, VekFile* file,
                                                       VekItem* parentItem, VekFile* parentFile,
                                                       unsigned char marking) {
  writeDocumentElement(CI, _p_session, item, document, file, parentItem, parentFile, marking);
}

// ---------------------------------------------------------------- the catalog browser

HRESULT VekDMToXML::writeDocumentsForCatalogBrowser(const CATListValCATUnicodeString& fileNames) {
  if (!_p_file) return E_FAIL;
  HRESULT rc = S_OK;
  RQ3CAAToolsCommon tools;
  // The value on the line after the tag, empty without the tag.
  auto after = [](const CATListValCATUnicodeString& lines, const char* tag) {
    const int at = lines.Locate(tag);
    return at > 0 && at < lines.Size() ? lines[at + 1] : CATUnicodeString();
  };
  for (int i = 1; i <= fileNames.Size(); ++i) {
    CATListValCATUnicodeString lines;
    rc = tools.readDatTools(fileNames[i], CATUnicodeString(), lines);
    if (FAILED(rc)) {
      JNLManager::getInstance()->writeMsg("readDatTools returns failed for :  %s ",
                                          fileNames[i].CastToCharPtr());
      continue;
    }
    writeDocGroup(fileNames[i], after(lines, "<ItemRevUID>"), after(lines, "<DatasetUID>"),
                  after(lines, "<NamedRefUID>"));
  }
  return _write_failed ? E_FAIL : rc;
}
