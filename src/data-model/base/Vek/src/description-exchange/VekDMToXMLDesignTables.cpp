// Design tables: the element of a design table, one form per kind of request
// (its fields are columns of the element table, VekDMToXMLCommands.cpp), its
// own sheet, configuration and checksum lists, and the blocks that list the
// design tables a document uses, with the sheet, configuration and column
// map of each use.
#include <string>
#include <vector>

#include "PROCManager.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekLink.h"
#include "VekConstants.h"
#include "VekDMToXML.h"
#include "VekDescElement.h"
#include "VekDescModel.h"
#include "VekDescNames.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekSession.h"

using namespace vekdesc;

namespace vekdesc {

// Turns the current command, save phase or process state into the one kind of design table element
// to write. The tests run in order and the first match wins, so a save in phase 1 gives D1 before
// the import or life cycle state is looked at. A save in neither phase falls through to the later
// tests. Without a process manager, or with no match, the result is kNoKind, for which the count
// is 0 and no element is written.
Kind designTableKind() {
  PROCManager* process = PROCManager::getInstance();
  if (!process) return kNoKind;
  bool save = process->isCommandSave() || process->isCommandSaveAs() || process->isCommandSaveSelected();
  if (save && process->isPhasePhase1()) return D1;
  if (save && process->isPhasePhase2()) return D2;
  if (process->isCommandCreateSpreadsheet()) return DS;
  if (process->isCommandImport()) return DI;
  if (process->isProcessStateDetailsFactory()) return DD;
  if (process->isProcessLifeCycleFactory()) return DL;
  if (process->isProcessBRRSave()) return DB;
  return kNoKind;
}

}  // namespace vekdesc

namespace {

// The filter shared by countDesignTables and writeDesignTables, kept in one place so that both
// walk over the same tables. Null is tested first because the type and the property are read from
// the document.
bool isVisibleDesignTable(VekDocument* document) {
  return document && typeOf(document) == DOCUMENT_TYPE_DESIGNTABLE &&
         document->getBooleanProperty(kIsDesignTableVisible);
}

// The uses of design tables by the document (the document's own vector: every
// link of that name counts, so no filtered copy is needed), or null.
TYPVectorPVekLink* designTableLinks(VekDocument* document) {
  // An empty vector is turned into null, so callers have one test for "no uses" and write no block
  // at all in that case. The vector still belongs to the document and must not be deleted by a
  // caller.
  TYPVectorPVekLink* links = document ? document->getDesignTableLinks() : nullptr;
  return links && links->size() > 0 ? links : nullptr;
}

// The parts of a column map: each ended by a run of "!", empty ones dropped.
std::vector<std::string> mapParts(const CATUnicodeString& map) {
  // For example "a!!b!" gives "a" and "b": the second "!" finds an empty part and adds nothing. An
  // empty map gives an empty vector.
  std::vector<std::string> parts;
  std::string part;
  for (const char* c = map.CastToCharPtr(); *c; ++c) {
    if (*c != '!') {
      part += *c;
    } else if (!part.empty()) {
      // The part is cleared once stored, and that is also what makes the following "!" of a run
      // count for nothing.
      parts.push_back(part);
      part.clear();
    }
  }
  // Text after the last "!" has no end mark but is still a part, so "a!b" gives two parts just as
  // "a!b!" does.
  if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

// ---------------------------------------------------------------- in the session's walk

int VekDMToXML::countDesignTables(VekSession* session) {
  // A request with no kind of design table element counts none, in line with writeDescDesignTable,
  // which writes nothing for it. The kind follows the process state at the time of the call, so
  // counting and writing belong in the same command and phase.
  if (designTableKind() == kNoKind) return 0;
  int count = 0;
  if (TYPMapCATUnicodeStringPVoid* documents = session->getDocuments())
    for (TYPMapCATUnicodeStringPVoidIterator it = documents->beginIterator(); !it.end(); it.next())
      if (isVisibleDesignTable(static_cast<VekDocument*>(it.getObject()))) ++count;
  return count;
}

// Walks the session's documents with the same filter as countDesignTables. No parent is passed on,
// so tables written from here never name a parent item or file, whatever the request.
void VekDMToXML::writeDesignTables(VekSession* session, unsigned char marking) {
  if (TYPMapCATUnicodeStringPVoid* documents = session->getDocuments())
    for (TYPMapCATUnicodeStringPVoidIterator it = documents->beginIterator(); !it.end(); it.next()) {
      auto* document = static_cast<VekDocument*>(it.getObject());
      if (isVisibleDesignTable(document)) writeDescDesignTable(document, session, nullptr, marking);
    }
}

// ---------------------------------------------------------------- the element

void VekDMToXML::writeDescDesignTable(VekDocument* designTable, VekSession* session,
                                      VekDocument* parentDocument, unsigned char marking) {
  if (!designTable) return;
  // The element is built from a table, its item and its file together. The item is the first one
  // linked under the parent link name; if it or the file is missing, nothing is written.
  VekItem* item = first<VekItem>(designTable->getLinkedItems(_CteLINKNAME_PARENT));
  VekFile* file = documentFile(designTable);
  if (!item || !file) return;
  // Only the requests that place a design table under its parent name the parent.
  VekItem* parentItem = nullptr;
  VekFile* parentFile = nullptr;
  PROCManager* process = PROCManager::getInstance();
  // In the other requests both parent pointers stay null even when a parent document was given. A
  // plain save in phase 1, for instance, passes nulls on to the D1 form, while a save under
  // another name passes the parent's item and file.
  if (parentDocument && process &&
      (process->isCommandSaveAs() || process->isCommandCreateSpreadsheet() || process->isCommandImport())) {
    parentItem = defaultItem(parentDocument);
    parentFile = documentFile(parentDocument);
  }
  // Each kind takes only what its form uses: the parent goes to D1, DS and DI, and the marking
  // flag to D1 alone. A parent found for a save in phase 2 is therefore dropped. With kNoKind the
  // default case ends without writing.
  switch (designTableKind()) {
    case D1:
      return writeDescDesignTableForSavePhase1(session, designTable, item, file, parentItem, parentFile,
                                               marking);
    case D2:
      return writeDescDesignTableForSavePhase2(session, designTable, item, file);
    case DS:
      return writeDescDesignTableForCreateSpreadSheet(session, designTable, item, file, parentItem,
                                                      parentFile);
    case DI:
      return writeDescDesignTableForImport(session, designTable, item, file, parentItem, parentFile);
    case DD:
      return writeDescDesignTableForStateDetails(session, designTable, item, file);
    case DL:
      return writeDescDesignTableForLifeCycle(session, designTable, item, file);
    case DB:
      return writeDescDesignTableForBRR(session, designTable, item, file);
    default:
      return;
  }
}

// Met again with the marking flag, a table carries neither its flag nor its attributes.
void VekDMToXML::writeDescDesignTableForSavePhase1(VekSession* session, VekDocument* designTable,
                                                   VekItem* item, VekFile* file, VekItem* parentItem,
                                                   VekFile* parentFile, unsigned char marking) {
  // All the forms end in writeDocumentElement, and the kind passed first selects the columns of
  // the element table. This is the one design table form that hands on the caller's marking flag;
  // the others pass 0.
  writeDocumentElement(D1, session, item, designTable, file, parentItem, parentFile, marking);
}

void VekDMToXML::writeDescDesignTableForSavePhase2(VekSession* session, VekDocument* designTable,
                                                   VekItem* item, VekFile* file) {
  // The two nulls are the parent item and file: this form has no parent to name, and neither do
  // the BRR, state details and life cycle forms below.
  writeDocumentElement(D2, session, item, designTable, file, nullptr, nullptr, 0);
}

void VekDMToXML::writeDescDesignTableForBRR(VekSession* session, VekDocument* designTable, VekItem* item,
                                            VekFile* file) {
  writeDocumentElement(DB, session, item, designTable, file, nullptr, nullptr, 0);
}

void VekDMToXML::writeDescDesignTableForStateDetails(VekSession* session, VekDocument* designTable,
                                                     VekItem* item, VekFile* file) {
  writeDocumentElement(DD, session, item, designTable, file, nullptr, nullptr, 0);
}

void VekDMToXML::writeDescDesignTableForLifeCycle(VekSession* session, VekDocument* designTable,
                                                  VekItem* item, VekFile* file) {
  writeDocumentElement(DL, session, item, designTable, file, nullptr, nullptr, 0);
}

void VekDMToXML::writeDescDesignTableForCreateSpreadSheet(VekSession* session, VekDocument* designTable,
                                                          VekItem* item, VekFile* file, VekItem* parentItem,
                                                          VekFile* parentFile) {
  // The parent arguments may be null, as when the table is reached through writeDesignTables,
  // which gives no parent.
  writeDocumentElement(DS, session, item, designTable, file, parentItem, parentFile, 0);
}

void VekDMToXML::writeDescDesignTableForImport(VekSession* session, VekDocument* designTable, VekItem* item,
                                               VekFile* file, VekItem* parentItem, VekFile* parentFile) {
  writeDocumentElement(DI, session, item, designTable, file, parentItem, parentFile, 0);
}

// Writes the table's own three lists from its string array properties. They differ only in the
// property read and the block name written, so one loop over pairs of names serves them all. The
// pairs hold references to the name constants, not copies.
void VekDMToXML::writeDesignTableInfo(VekDocument* designTable) {
  if (!designTable) return;
  struct List {
    const CATUnicodeString& property;
    const CATUnicodeString& block;
  };
  // The configurations the PDM knows of the table, one position each.
  for (const List& list : {List{kSheet, kDTSheets}, List{kCfg, kDTCfgs}, List{kCheckSum, kDTCfgCksums}}) {
    TYPVectorCATUnicodeString* values = designTable->getStringArrayProperty(list.property);
    // A property that is absent leaves out its whole block, while one that is present but empty
    // still gives a header with size 0 and a closing line.
    if (!values) continue;
    writeListHeader(list.block, values->size());
    for (int i = 0; i < values->size(); ++i) writeBalise(kAttribut, (*values)[i], "", 0);
    writeCloseBalise(list.block);
  }
}

// ---------------------------------------------------------------- the blocks of a using document

void VekDMToXML::writeDesignTableBlocks(VekComponent* component, VekDocument* document) {
  // A component of type kComp gets none of the four blocks. A null component does not stop them:
  // the blocks are then written from the document alone.
  if (component && textOf(component, fieldNames().type) == kComp) return;
  writeDescDesignTableFile(kDTFiles, document);
  writeDescDesignTableSheets(kDTSheets, document);
  writeDescDesignTableCfgs(kDTCfgs, document);
  writeDescDesignTableMap(kDTMap, document);
}

void VekDMToXML::writeDescDesignTableFile(const CATUnicodeString& blockName, VekDocument* document) {
  // The null property asks writeDesignTableUses for the file names of the tables instead of a
  // number held by the link.
  writeDesignTableUses(blockName, document, nullptr);
}

void VekDMToXML::writeDescDesignTableSheets(const CATUnicodeString& blockName, VekDocument* document) {
  // The same property name is read in two ways: here as an integer on the link, for one use, and
  // in writeDesignTableInfo as a list of strings on the table itself.
  writeDesignTableUses(blockName, document, &kSheet);
}

void VekDMToXML::writeDescDesignTableCfgs(const CATUnicodeString& blockName, VekDocument* document) {
  writeDesignTableUses(blockName, document, &kCfg);
}

// The shared loop behind the file, sheet and configuration blocks. It goes through the document's
// links in their own order, so entry i of the sheet block and entry i of the configuration block
// describe the same use. A document with no uses gets no block.
void VekDMToXML::writeDesignTableUses(const CATUnicodeString& blockName, VekDocument* document,
                                      const CATUnicodeString* linkProperty) {
  TYPVectorPVekLink* links = designTableLinks(document);
  if (!links) return;
  writeListHeader(blockName, links->size());
  for (int i = 0; i < links->size(); ++i) {
    VekLink* link = (*links)[i];
    // The pointer also selects the mode: when set, the integer is read from the link and the table
    // at its other end is not looked up.
    if (linkProperty) {
      writeBalise(kAttribut, link->getIntegerProperty(*linkProperty));
      continue;
    }
    // The link's secondary end is the design table used. The cast relies on design table links
    // having a document at that end.
    VekComponent* table = link->get_Secondary();
    VekFile* file = table ? documentFile(static_cast<VekDocument*>(table)) : nullptr;
    if (file) writeBalise(kAttribut, file->getStringProperty(kFileName), "", 0);
  }
  writeCloseBalise(blockName);
}

void VekDMToXML::writeDescDesignTableMap(const CATUnicodeString& blockName, VekDocument* document) {
  // Column maps are written for CATProduct documents only; the type test comes before the links
  // are fetched.
  if (!document || typeOf(document) != DOCUMENT_TYPE_CATPRODUCT) return;
  TYPVectorPVekLink* links = designTableLinks(document);
  if (!links) return;
  // The maps are split first and written afterwards, because the outer header comes before them
  // and must be left out when no link has an entry.
  std::vector<std::vector<std::string>> maps;
  bool any = false;
  for (int i = 0; i < links->size(); ++i) {
    // One element is stored per link, even for an empty map, so a position in the vector remains
    // the position of the link.
    maps.push_back(mapParts((*links)[i]->getStringProperty(kDTMapProperty)));
    any = any || !maps.back().empty();
  }
  if (!any) return;
  // With the maps "" and "a\nu1!b\nu2!", the outer block announces 2 maps, the first inner block
  // has size 0 and the second has 2 entries. The empty block holds the place of the first use.
  writeListHeader(kDTMaps, static_cast<int>(maps.size()));
  for (const std::vector<std::string>& parts : maps) {
    writeListHeader(blockName, static_cast<int>(parts.size()));
    // A part is an entry and, on the next line, its dataset UID.
    for (const std::string& part : parts) {
      writeOpenBalise(kAttribut);
      // The part is cut at its line breaks and each piece becomes one value: "a\nu1" gives "a" and
      // then "u1".
      std::string::size_type at = 0;
      for (std::string::size_type end; (end = part.find('\n', at)) != std::string::npos; at = end + 1)
        writeValue(part.substr(at, end - at).c_str());
      // The last piece has no line break after it and is written here; a part without any line
      // break is written whole. The start is at most the length of the part, so substr stays in
      // range and gives an empty value after a final line break.
      writeValue(part.substr(at).c_str());
      writeCloseBalise(kAttribut);
    }
    writeCloseBalise(blockName);
  }
  writeCloseBalise(kDTMaps);
}

void VekDMToXML::writeDescDesignTableName(const CATUnicodeString& blockName, VekDocument* document) {
  // This vector is handed over to the caller, unlike the one from getDesignTableLinks, which
  // remains the document's.
  TYPVectorPVekDocument* tables = document ? document->getLinkedDesignTables() : nullptr;
  if (tables && tables->size() > 0) {
    writeListHeader(blockName, tables->size());
    for (int i = 0; i < tables->size(); ++i)
      writeBalise(kAttribut, (*tables)[i]->getStringProperty(kDesignTableName), "", 0);
    writeCloseBalise(blockName);
  }
  // Placed outside the test so that an empty vector is freed too; deleting null does nothing.
  delete tables;
}
