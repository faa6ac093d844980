// The blocks that name other documents and carry PDM attribute lists: linked
// documents, secondary parts, mapping attributes, the instance mapping,
// analysis files, external files, the sheets of a drawing and the occurrences
// the PDM side skipped.
#include <utility>
#include <vector>

#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAAVekDocument.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPVekLink.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "VekDMToXML.h"
#include "VekDescModel.h"
#include "VekDescNames.h"
#include "VekDocument.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekRelativeOccurrence.h"
#include "WinError.h"

using namespace vekdesc;

namespace {

// Compared with GetLengthInChar, so it counts characters rather than bytes; a text of exactly 255
// characters is left whole.
const int kDescriptionLimit = 255;

// A null list and a list of size zero are treated alike. An empty list that is not null still has
// to be deleted by whoever holds it.
bool isEmpty(TYPVectorPVekLink* links) { return !links || links->size() == 0; }

// Adds the source's links to the list: in its place when the list has none.
void addLinks(TYPVectorPVekLink*& links, TYPVectorPVekLink* source) {
  // The source belongs to this function from here on: it either becomes the caller's list or is
  // merged and deleted. Callers must not use or delete it afterwards. A null source is accepted in
  // both branches.
  if (isEmpty(links)) {
    delete links;
    links = source;
    return;
  }
  VekDMToXML::merge(links, source);
  delete source;
}

// The attribute names the companion knows in lower case (compared as texts:
// their lengths first, no scan of a C string per name).
const CATUnicodeString& mappedName(const CATUnicodeString& name) {
  // The result refers either to this static table or to the argument itself, so the argument must
  // outlive the result. The comparison respects case: "Revision" becomes "revision", while a name
  // that is not in the first column comes back unchanged.
  static const CATUnicodeString known[][2] = {{"PartNumber", "partNumber"},
                                              {"Revision", "revision"},
                                              {"Definition", "definition"},
                                              {"Nomenclature", "nomenclature"},
                                              {"DescriptionRef", "description"}};
  for (const auto& pair : known)
    if (name == pair[0]) return pair[1];
  return name;
}

// 255 characters at most, without cutting an escape "@=@" or "#=#" in two.
CATUnicodeString cutDescription(const CATUnicodeString& value) {
  int cut = kDescriptionLimit;
  for (const char* escape : {"@=@", "#=#"}) {
    // An escape is three characters long, so it straddles the cut only when it starts at index 253
    // or 254. One starting at 252 ends at 254 and is kept whole. For a start at 253 the cut moves
    // back to 253, which drops the whole escape instead of leaving its first two characters.
    int at = value.SearchSubString(escape, kDescriptionLimit - 2);
    if (at == kDescriptionLimit - 2 || at == kDescriptionLimit - 1) {
      cut = at;
      break;
    }
  }
  return value.SubString(0, cut);
}

// The underscore is added even when there is no environment or its prefix is empty, so names built
// from this then start with "_", as in "_filePath".
CATUnicodeString oemPrefix() {
  ENVManager* env = ENVManager::getInstance();
  return (env ? env->getOemPrefix() : CATUnicodeString()) + "_";
}

// The first pair of the list named exactly so, appended to the target.
void appendPair(TYPVectorCATUnicodeString& target, TYPVectorCATUnicodeString* list,
                const CATUnicodeString& name) {
  // Names sit at even indexes with their value right behind. The i + 1 bound keeps a last name
  // without a value from being read as a pair. A null list or an absent name leaves the target as
  // it was.
  for (int i = 0; list && i + 1 < list->size(); i += 2)
    if ((*list)[i] == name) {
      target.push_back((*list)[i]);
      target.push_back((*list)[i + 1]);
      return;
    }
}

}  // namespace

// Copies link pointers, not links, so both lists refer to the same objects afterwards and the
// source list itself stays with the caller. The target is created when the first link is added; if
// nothing is added to a null target, it stays null.
void VekDMToXML::merge(TYPVectorPVekLink*& target, TYPVectorPVekLink* source) {
  for (int i = 0; source && i < source->size(); ++i) {
    VekLink* link = (*source)[i];
    VekComponent* secondary = link ? link->get_Secondary() : nullptr;
    // A link that leads to no secondary has no UID to compare and is left out of the target.
    if (!secondary) continue;
    bool present = false;
    for (int j = 0; target && j < target->size() && !present; ++j) {
      VekComponent* other = (*target)[j] ? (*target)[j]->get_Secondary() : nullptr;
      present = other && other->get_UID().Compare(secondary->get_UID()) != 0;
    }
    if (present) continue;
    if (!target) target = new TYPVectorPVekLink();
    target->push_back(link);
  }
}

// Collects the entries first and writes afterwards, because the list header needs the final count
// and the active document has to be moved to the front. The UUID lines are written when uuid is
// not zero.
void VekDMToXML::writeLinkedDocuments(VekComponent* component, VekDocument* document, unsigned char uuid) {
  if (!document) return note("writeLinkedDocuments", "no document");
  int type = typeOf(document);
  CATUnicodeString relation;
  // The relation depends on the document type, and for types 1 and 2 also on the
  // kLinkedDocsFromDatFile flag. The order of the tests matters: a type 1 document with the flag
  // takes kMmlLink and reaches kFlatteningLink through the extra query further down, while one
  // without the flag takes kFlatteningLink directly.
  if (type == 3)
    relation = kDwgLink;
  else if (type == 4)
    relation = kMfgLink;
  else if (type == 5)
    relation = kAnalysisLink;
  else if ((type == 1 || type == 2) && document->getBooleanProperty(kLinkedDocsFromDatFile))
    relation = kMmlLink;
  else if (type == 1)
    relation = kFlatteningLink;
  CATUnicodeString resolved =
      component ? component->getStringProperty(kResolvedContextId) : CATUnicodeString();
  if (relation.IsNull() && resolved.IsNull()) return;

  TYPVectorPVekLink* links =
      relation.IsNull() ? nullptr : document->getGRMItemLinksWhereUsedAsPrimary(relation);
  // addLinks takes over the list each query returns, so a single delete after the loop is enough
  // however many queries ran.
  if (type == 2) addLinks(links, document->getGRMItemLinksWhereUsedAsPrimary(kMmlAssyLink));
  if (type == 1 && relation == kMmlLink)
    addLinks(links, document->getGRMItemLinksWhereUsedAsPrimary(kFlatteningLink));

  struct Entry {
    CATUnicodeString uid;
    CATUnicodeString uuid;
  };
  std::vector<Entry> entries;
  int active = -1;
  for (int i = 0; links && i < links->size(); ++i) {
    VekComponent* item = (*links)[i] ? (*links)[i]->get_Secondary() : nullptr;
    // Items without a UID are dropped before the count is made, so the header matches the entries
    // that are written.
    if (!item || item->get_UID().IsNull()) continue;
    VekDocument* linked = itemDocument(static_cast<VekItem*>(item));
    // An item whose document cannot be found keeps its entry with an empty UUID. The UID and UUID
    // lines therefore stay paired for the other entries.
    entries.push_back({item->get_UID(), linked ? linked->getStringProperty(kCatiaUuid) : CATUnicodeString()});
    // The class test has to come before the static_cast. The stored index is that of the entry
    // just pushed, not i, because skipped links make the two differ. If several documents qualify,
    // the last one wins.
    if (linked && linked->instanceOf(_CteRQ3CAAVekDOCUMENT_CLASSNAME) &&
        static_cast<RQ3CAAVekDocument*>(linked)->isPointedDocOfActiveSheet())
      active = static_cast<int>(entries.size()) - 1;
  }
  // The entries hold their own texts, so the list is no longer needed.
  delete links;

  // The resolved context counts as one more element, but UUID lines are not counted: three entries
  // and a context give 4, even if three UUID lines are written too.
  int count = static_cast<int>(entries.size()) + (resolved.IsNull() ? 0 : 1);
  if (count == 0) return;
  // Without a document of the active sheet the first entry is taken, which leaves the original
  // order unchanged.
  if (active < 0 && !entries.empty()) active = 0;
  writeListHeader(kLinkedDocs, count);
  // The document the drawing's active sheet shows comes first.
  std::vector<int> order;
  // With three entries and active at 2, the order becomes 2, 0, 1: the others keep their relative
  // order.
  if (active >= 0) order.push_back(active);
  for (int i = 0; i < static_cast<int>(entries.size()); ++i)
    if (i != active) order.push_back(i);
  for (int i : order) {
    writeBalise(kAttribut, entries[i].uid, "", 0);
    if (uuid) writeBalise(kAttribut, entries[i].uuid, "", 1);
  }
  // The context comes after all the linked documents and has no UUID line.
  if (!resolved.IsNull()) writeBalise(kAttribut, resolved, "", 0);
  writeCloseBalise(kLinkedDocs);
}

// Unlike writeLinkedDocuments, this writes names taken from the UIDs and adds neither UUIDs nor a
// resolved context. Type 2 queries the document links, types 1 and 3 the item links; other types
// leave the vector empty and write nothing.
void VekDMToXML::writeLinkedDocumentsForSpreadSheet(VekDocument* document) {
  if (!document) return;
  std::vector<TYPVectorPVekLink*> lists;
  switch (typeOf(document)) {
    case 2:
      lists.push_back(document->getGRMDocumentLinksWhereUsedAsPrimary(kMmlLink));
      lists.push_back(document->getGRMDocumentLinksWhereUsedAsPrimary(kMmlAssyLink));
      break;
    case 3:
      lists.push_back(document->getGRMItemLinksWhereUsedAsPrimary(kDwgLink));
      break;
    case 1:
      lists.push_back(document->getGRMItemLinksWhereUsedAsPrimary(kFlatteningLink));
      break;
    default:
      break;
  }
  int count = 0;
  // The total has to be known before the header is written. For type 2 it spans both lists, so 2
  // and 1 links give a single block announced with 3.
  for (TYPVectorPVekLink* links : lists) count += links ? links->size() : 0;
  if (count > 0) {
    writeListHeader(kLinkedDocs, count);
    for (TYPVectorPVekLink* links : lists)
      for (int i = 0; links && i < links->size(); ++i) {
        VekComponent* secondary = (*links)[i] ? (*links)[i]->get_Secondary() : nullptr;
        if (!secondary) continue;
        CATUnicodeString name;
        CATUnicodeString extension;
        // The UID is split like a file name and the extension is discarded.
        UTILFile::getFileNameAndExtension(secondary->get_UID(), name, extension);
        writeBalise(kAttribut, name, "", 0);
      }
    writeCloseBalise(kLinkedDocs);
  }
  // Runs even when no block was written, since a query may have returned an empty list that still
  // has to be freed.
  for (TYPVectorPVekLink* links : lists) delete links;
}

void VekDMToXML::writeSecondariesAttributes(const CATUnicodeString& blockName,
                                            const CATUnicodeString& recordTag, VekDocument* document) {
  // The returned list is owned here and deleted on both ways out.
  TYPVectorPVekLink* links = document ? document->getLinkedSecondaries() : nullptr;
  if (isEmpty(links)) {
    delete links;
    return note("writeSecondariesAttributes", "no secondary");
  }
  PROCManager* process = PROCManager::getInstance();
  bool import = process && process->isCommandImport();
  // A link without its document stays counted.
  writeListHeader(blockName, links->size());
  for (int i = 0; i < links->size(); ++i) {
    VekComponent* secondary = (*links)[i] ? (*links)[i]->get_Secondary() : nullptr;
    if (!secondary) {
      note("writeSecondariesAttributes", "a secondary link without document");
      continue;
    }
    CATUnicodeString name = secondary->getStringProperty(kSpFileNameToDisplay);
    // Changes the local copy of the name; the property of the secondary keeps its backslashes.
    if (import) name.ReplaceAll("\\", "/");
    writeOpenBalise(recordTag);
    writeValue(name);
    // Holds the second position of the record, so the part number stays the third value.
    writeValue("");
    writeValue(secondary->getStringProperty(kPartNumber));
    writeValue(secondary->getStringProperty(kDstUID));
    writeValue(secondary->getStringProperty(kNamedRefUID));
    writeValue(secondary->getBooleanProperty(kModifiedFlag) ? "true" : "false");
    writeLine(std::to_string(secondary->getIntegerProperty(kMask)).c_str());
    writeCloseBalise(recordTag);
  }
  writeCloseBalise(blockName);
  delete links;
}

// Decides whether the component lets its attributes be written, then leaves the output to
// writeAttributePairs. A null component skips both state tests; writeDescForSavePhase1 relies on
// this to force the attributes out.
void VekDMToXML::writeDynamicAttributes(const CATUnicodeString& blockName, TYPVectorCATUnicodeString* list,
                                        const CATUnicodeString& entryTag, VekComponent* component,
                                        VekDocument*) {
  if (component) {
    if (flagOf(component, fieldNames().brokenIcon)) return note("writeDynamicAttributes", "broken icon");
    PROCManager* process = PROCManager::getInstance();
    bool lifeCycle = process && process->isProcessLifeCycleFactory();
    // A flag of -1 suppresses the block without a note, except in the life cycle factory process.
    if (integerOf(component, fieldNames().modifiedFlag) == -1 && !lifeCycle) return;
  }
  if (!list || list->size() == 0) return note("writeDynamicAttributes", "no attribute");
  // The model keeps the cut value.
  writeAttributePairs(blockName, list, entryTag);
}

void VekDMToXML::writeAttributePairs(const CATUnicodeString& blockName, TYPVectorCATUnicodeString* list,
                                     const CATUnicodeString& entryTag) {
  static const CATUnicodeString none;
  // The header counts names and values separately, so three pairs are announced as 6.
  writeListHeader(blockName, list->size());
  for (int i = 0; i + 1 < list->size(); i += 2) {
    const CATUnicodeString& name = mappedName((*list)[i]);
    // The test uses the name after mapping. "DescriptionRef" becomes plain "description", which
    // never equals the prefixed name because the prefix ends in an underscore, so its value is not
    // shortened.
    if ((*list)[i + 1].GetLengthInChar() > kDescriptionLimit && name == oemPrefix() + "description")
      (*list)[i + 1] = cutDescription((*list)[i + 1]);
    writeBalise(entryTag, name, none, 1);
    writeBalise(entryTag, (*list)[i + 1], none, 1);
  }
  writeCloseBalise(blockName);
}

void VekDMToXML::writeDynamicAttributesForImportCompCatalog(const CATUnicodeString& blockName,
                                                            const CATUnicodeString& entryTag,
                                                            VekComponent* component, VekDocument* document) {
  // Applies the same state tests as writeDynamicAttributes, but reads the properties straight from
  // the component and builds its own list.
  const char* operation = "writeDynamicAttributesForImportCatalog";
  if (component) {
    if (component->getBooleanProperty(kIsBrokenIcon))
      return note(operation, "does not manage dynamic attributes on broken icon");
    PROCManager* process = PROCManager::getInstance();
    bool lifeCycle = process && process->isProcessLifeCycleFactory();
    if (component->getIntegerProperty(kModifiedFlag) == -1 && !lifeCycle) return;
  }
  // The PDM takes a catalog component's attributes together with its OEM ones.
  TYPVectorCATUnicodeString list;
  // The OEM list decides: without it the mapping attributes are not taken either, and the method
  // ends with the note below. The lists are joined element by element, so the mapping list must
  // have an even size or the OEM names and values would change places.
  if (TYPVectorCATUnicodeString* oem =
          document ? document->getDynamicProperty(kOEMMappingAttribut) : nullptr) {
    if (TYPVectorCATUnicodeString* mapping = document->getDynamicProperty(kMappingAttribut))
      for (int i = 0; i < mapping->size(); ++i) list.push_back((*mapping)[i]);
    for (int i = 0; i < oem->size(); ++i) list.push_back((*oem)[i]);
  }
  if (list.size() == 0) return note(operation, "no dynamic attribute for mapping");
  // The list is a local copy, so a description shortened during writing does not reach the
  // document's properties.
  writeAttributePairs(blockName, &list, entryTag);
}

// Filters the property down to accepted names, and writes the block under kMappingAttribut
// whichever property was read. The component's broken icon and modified flag play no part here.
void VekDMToXML::writeDesignTableMappingAttribute(const CATUnicodeString& propertyName,
                                                  const CATUnicodeString& entryTag, VekComponent* component) {
  TYPVectorCATUnicodeString* list = component ? component->getDynamicProperty(propertyName) : nullptr;
  if (!list) return;
  // The names the PDM maps for a design table or a catalog document.
  const CATUnicodeString prefix = oemPrefix();
  const CATUnicodeString accepted[] = {
      "filename",          "Name",         prefix + "filePath", prefix + "dlname", prefix + "partNumber",
      prefix + "filename", prefix + "Name"};
  std::vector<std::pair<CATUnicodeString, CATUnicodeString>> kept;
  for (int i = 0; i + 1 < list->size(); i += 2) {
    const CATUnicodeString& name = (*list)[i];
    // Handled apart from the accepted names because it is also renamed to start in lower case.
    if (name == "PartNumber") {
      kept.emplace_back("partNumber", (*list)[i + 1]);
      continue;
    }
    for (const CATUnicodeString& known : accepted)
      if (name == known) {
        kept.emplace_back(name, (*list)[i + 1]);
        break;
      }
  }
  if (kept.empty()) return;
  // Both halves of a pair count, so three kept pairs give 6. Filtering into a separate vector
  // first is what makes this number available before the lines are written.
  writeListHeader(kMappingAttribut, static_cast<int>(2 * kept.size()));
  for (const auto& pair : kept) {
    writeBalise(entryTag, pair.first, "", 0);
    writeBalise(entryTag, pair.second, "", 1);
  }
  writeCloseBalise(kMappingAttribut);
}

// This and the next two methods differ in the property they read; all three write under the
// kMappingAttribut block name and return S_OK even when nothing is written.
HRESULT VekDMToXML::writeMappingAttributes(VekComponent* component, VekDocument* document) {
  if (!document) return S_OK;
  if (TYPVectorCATUnicodeString* list = document->getDynamicProperty(kMappingAttribut))
    writeDynamicAttributes(kMappingAttribut, list, kAttribut, component, document);
  return S_OK;
}

HRESULT VekDMToXML::writeCATIAMappingAttributes(VekComponent* component, VekDocument* document) {
  if (!document) return S_OK;
  if (TYPVectorCATUnicodeString* list = document->getDynamicProperty(kCATIAMappingAttribut))
    writeDynamicAttributes(kMappingAttribut, list, kAttribut, component, document);
  return S_OK;
}

HRESULT VekDMToXML::writeOEMMappingAttributes(VekComponent* component, VekDocument* document) {
  if (!document) return S_OK;
  if (TYPVectorCATUnicodeString* list = document->getDynamicProperty(kOEMMappingAttribut))
    writeDynamicAttributes(kMappingAttribut, list, kAttribut, component, document);
  return S_OK;
}

HRESULT VekDMToXML::writeMappingAttributesForDrawingOnImport(VekComponent* component, VekDocument* document) {
  TYPVectorCATUnicodeString* list = document ? document->getDynamicProperty(kMappingAttribut) : nullptr;
  if (!list) return S_OK;
  TYPVectorCATUnicodeString copy;
  // Works on a copy so that the added OEM pairs, and a description shortened while writing, stay
  // out of the document's own list.
  copy = *list;
  if (TYPVectorCATUnicodeString* oem = document->getDynamicProperty(kOEMMappingAttribut)) {
    CATUnicodeString prefix = oemPrefix();
    // Just these two OEM pairs are taken over, each if present, and they follow the document's own
    // attributes.
    appendPair(copy, oem, prefix + "filePath");
    appendPair(copy, oem, prefix + "dlname");
  }
  writeDynamicAttributes(kMappingAttribut, &copy, kAttribut, component, document);
  return S_OK;
}

// Depends on an environment setting: without an environment, or with the setting off, nothing is
// written. Names and values go out as stored, without the renaming and shortening of
// writeAttributePairs.
void VekDMToXML::writeMappingInst(VekRelativeOccurrence* relativeOccurrence) {
  if (!relativeOccurrence) return;
  ENVManager* env = ENVManager::getInstance();
  if (!env || !env->manageOccmappCorproperties()) return;
  TYPVectorCATUnicodeString* list = relativeOccurrence->getDynamicProperty(kMappingInstCATIA);
  if (!list || list->size() == 0) return;
  writeListHeader(kMappingInst, list->size());
  for (int i = 0; i + 1 < list->size(); i += 2) {
    writeBalise(kAttribut, (*list)[i], "", 1);
    writeBalise(kAttribut, (*list)[i + 1], "", 1);
  }
  writeCloseBalise(kMappingInst);
}

void VekDMToXML::writeAnalysisFiles(VekComponent* component) {
  if (!component) return;
  struct Files {
    const CATUnicodeString& block;
    TYPVectorCATUnicodeString* list;
  };
  const Files files[] = {{kAnalysisResultsFiles, component->getDynamicProperty(kAnalysisResult)},
                         {kAnalysisComputeFiles, component->getDynamicProperty(kAnalysisComputation)}};
  int lists = 0;
  // The outer header counts the lists that have content, so it is 1 or 2 and not the number of
  // files. The loop below must skip empty lists by the same test to agree with it.
  for (const Files& f : files) lists += f.list && f.list->size() > 0 ? 1 : 0;
  if (lists == 0) return;
  writeListHeader(kAnalysisFiles, lists);
  for (const Files& f : files) {
    if (!f.list || f.list->size() == 0) continue;
    // The list holds pairs but one line is written for each, hence the half: six elements give a
    // header of 3.
    writeListHeader(f.block, f.list->size() / 2);
    for (int i = 0; i + 1 < f.list->size(); i += 2) {
      CATUnicodeString directory;
      CATUnicodeString name;
      // The first element of a pair is a path, of which the file name alone is written; the second
      // element is not used.
      UTILFile::splitPathAndFileName((*f.list)[i], directory, name);
      writeBalise(kAttribut, name, "", 0);
    }
    writeCloseBalise(f.block);
  }
  writeCloseBalise(kAnalysisFiles);
}

void VekDMToXML::writeExternalFiles(VekDocument* document) {
  TYPVectorPVekLink* links = nullptr;
  // The cast needs the class test before it. For a document of another class links stays null and
  // ends in the empty case below.
  if (document && document->instanceOf(_CteRQ3CAAVekDOCUMENT_CLASSNAME))
    static_cast<RQ3CAAVekDocument*>(document)->getExternalFileDocuments(links);
  if (isEmpty(links)) {
    delete links;
    return note("writeExternalFiles", "no external file");
  }
  // A link without its document stays counted; the companion writes the new
  // file name on the empty line.
  writeListHeader(kExternals, links->size());
  for (int i = 0; i < links->size(); ++i) {
    VekComponent* external = (*links)[i] ? (*links)[i]->get_Secondary() : nullptr;
    if (!external) {
      note("writeExternalFiles", "an external-file link without document");
      continue;
    }
    writeOpenBalise(kAttribut);
    writeValue(external->getStringProperty(kDocOldFileName));
    writeValue("");
    writeCloseBalise(kAttribut);
  }
  writeCloseBalise(kExternals);
  delete links;
}

void VekDMToXML::writeSheetsForDrawing(VekDocument* document) {
  // The sheet queries exist on the derived class, so both the type and the class are checked
  // before the cast.
  if (!document || typeOf(document) != 3 || !document->instanceOf(_CteRQ3CAAVekDOCUMENT_CLASSNAME)) return;
  auto* drawing = static_cast<RQ3CAAVekDocument*>(document);
  TYPVectorCATUnicodeString* sheets = nullptr;
  drawing->getSheetsNames(sheets);
  if (!sheets) return;
  writeOpenBalise(kSheets);
  writeBalise(kActiveSheet, drawing->getDWActiveSheet(), "", 0);
  // The count is written as its own element between the active sheet and the names. An empty list
  // that is not null still produces the block, with a count of 0.
  writeBalise(kNBElements, sheets->size());
  for (int i = 0; i < sheets->size(); ++i) writeBalise(kAttribut, (*sheets)[i], "", 0);
  writeCloseBalise(kSheets);
}

void VekDMToXML::writeSkippedOccList(VekComponent* component) {
  TYPVectorCATUnicodeString* skipped = component ? component->getStringArrayProperty(kCorSkipped) : nullptr;
  // No block at all is written for a missing or empty list, rather than one with a count of 0.
  if (!skipped || skipped->size() == 0) return;
  writeListHeader(kCORSkippedOcc, skipped->size());
  for (int i = 0; i < skipped->size(); ++i) writeBalise(kAttribut, (*skipped)[i], "", 0);
  writeCloseBalise(kCORSkippedOcc);
}
