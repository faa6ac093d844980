// The list blocks of an answer element, read again from the positions the
// element map recorded: auxiliary files, secondaries, alternate and component
// shape representations, active shapes, analysis and design-table files,
// external files and composite plies. A counted list ends with its block,
// whatever its count says; a record that matches no model object is read and
// ignored; a record shorter than the lines it uses is not applied.
#include <algorithm>
#include <string>

#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAToolsDesc.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekPliesGroup.h"
#include "RQ3CAAVekPly.h"
#include "RQ3CAAVekSequence.h"
#include "RQ3CAAVekStacking.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPMapIntPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekPliesGroup.h"
#include "TYPVectorPRQ3CAAVekPly.h"
#include "TYPVectorPRQ3CAAVekSequence.h"
#include "TYPVectorPRQ3CAAVekStacking.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekFile.h"
#include "TYPVectorPVekLink.h"
#include "UTILFile.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekDescModel.h"
#include "VekDescNames.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekLink.h"
#include "VekSession.h"
#include "VekWorkSpace.h"
#include "VekXMLReading.h"
#include "VekXMLToDM.h"
#include "VekXMLToDMNames.h"
#include "WinError.h"

using namespace vekdesc;
using namespace vekread;

namespace {

const CATUnicodeString kAuxiliaryRelation("CATIA_<dataSetType>_<auxiliaryDataSetType>_aux_Link_on_dataset");
// The maps keep untyped pointers, so the class of the stored object is named on insert and again
// on find. getValuesAndStoreForComponents and readComponentShapes have to name the same class for
// the same map.
const CATUnicodeString kVectorClass("TYPVectorCATUnicodeString");
const CATUnicodeString kMapClass("TYPMapCATUnicodeStringPVoid");

// Line n (from 1) of a record.
const CATUnicodeString& line(TYPVectorCATUnicodeString* record, int n) { return (*record)[n - 1]; }

// A null document or one of another class is simply not primary. The class test has to come before
// the cast, since isPrimaryDocument is called on the derived class.
bool isPrimary(VekDocument* document) {
  return document && document->instanceOf(_CteRQ3CAAVekDOCUMENT_CLASSNAME) &&
         static_cast<RQ3CAAVekDocument*>(document)->isPrimaryDocument();
}

// The new name and identity of a shape representation, on its link once.
void renameShape(VekLink* link, TYPVectorCATUnicodeString* record) {
  // The new file name goes on the link and the new identifier on the shape the link leads to.
  // Nothing here checks the size: callers hand over a record of at least four lines and test the
  // treated flag first, so that a later record does not overwrite an earlier one.
  link->addStringProperty(kShortFileName, line(record, 2));
  if (VekComponent* shape = link->get_Secondary()) shape->addStringProperty(kDstUID, line(record, 4));
  link->addBooleanProperty(kLinkAlreadyTreated, 1);
}

}  // namespace

// ---------------------------------------------------------------- auxiliary files

void VekXMLToDM::readAuxiliaries(VekComponent*, VekDocument* document, TYPMapCATUnicodeStringPVoid* map) {
  // The variable at is both start and result of every read, here and in the other counted lists:
  // each call begins where the previous one stopped. Reads must therefore stay in document order,
  // even for a record that is not used.
  int count = 0;
  long long at = 0;
  if (!document || !blockCount(map, kAuxiliaries, count, at)) return;
  for (int i = 0; i < count; ++i) {
    TYPVectorCATUnicodeString* lines = getBaliseValueListByName(at, kAttribut, at);
    const bool found = lines->size() > 0;
    // The values come in pairs of type and file name. The bound j + 1 drops an unpaired last
    // value: five values give two pairs.
    for (int j = 0; j + 1 < lines->size(); j += 2) {
      const CATUnicodeString& type = (*lines)[j];
      const CATUnicodeString& fileName = (*lines)[j + 1];
      // The same file named again is the document made for it before; a
      // document of another kind that happens to carry the name as its
      // identifier is not touched: the file gets a document of its own, which
      // its relation link holds (the registry keeps the other under the name).
      VekDocument* known = _p_session ? _p_session->getDocument(fileName) : nullptr;
      // A document counts as an auxiliary one when it yields a list of linked auxiliary files;
      // only then is it used again.
      VekDocument* auxiliary = known && known->getLinkedFiles(kAuxiliaryFile) ? known : nullptr;
      const bool made = !auxiliary;
      if (made) auxiliary = new VekDocument(fileName);
      VekFile* file = auxiliary->createFile(kAuxiliaryFile, fileName);
      document->addGRMDocumentLink(kAuxiliaryRelation, auxiliary);
      auxiliary->addStringProperty(kTypeAuxiliary, type);
      auxiliary->addStringProperty(kShortFileName, fileName);
      if (_p_session) {
        // A document is registered only when it is new and its name was free. When another
        // document already has the name, the new one stays out of the registry, while its file is
        // still added below.
        if (made && !known) _p_session->addDocument(auxiliary);
        _p_session->addFile(file);
      }
    }
    // The result of the size test is kept in found because the list is deleted before the loop
    // decides whether to go on.
    delete lines;
    if (!found) break;
  }
}

// ---------------------------------------------------------------- secondaries

void VekXMLToDM::readSecondariesAttributes(VekDocument* document, TYPMapCATUnicodeStringPVoid* map) {
  const char* const operation = "readSecondariesAttributes";
  begin(operation);
  int count = 0;
  long long at = 0;
  if (!document || !blockCount(map, kSecondaries, count, at)) {
    end(operation, S_OK);
    return;
  }
  for (int i = 0; i < count; ++i) {
    TYPVectorCATUnicodeString* record = getBaliseValueListByName(at, kSecondary, at);
    const bool found = record->size() > 0;
    // The links are fetched anew for each record that is not empty, and the vector is deleted at
    // the end of the pass. On an empty record the pointer stays null, which delete accepts.
    TYPVectorPVekLink* links = found ? document->getLinkedSecondaries() : nullptr;
    if (links && links->size() > 0) {
      JNLManager::getInstance()->writeMsg("number of data read from XML file = %d", record->size());
      if (record->size() >= 7) {
        journal("updating data for SP %s", line(record, 1));
        // Secondaries are compared by short file name, so the directory is split off the old path
        // and not used further.
        CATUnicodeString directory, fileName;
        if (FAILED(UTILFile::splitPathAndFileName(line(record, 1), directory, fileName)))
          journal("ERROR : splitPathAndFileName is failed.");
        for (int k = 0; k < links->size(); ++k) {
          VekLink* link = (*links)[k];
          VekComponent* secondary = link ? link->get_Secondary() : nullptr;
          if (!secondary) continue;
          journal("current Vek SP = %s", secondary->get_UID());
          // There is no break after a match: every link whose secondary has this short name and is
          // not yet treated takes the same record.
          if (secondary->getStringProperty(kShortFileName) != fileName) continue;
          journal("updating data with new file name %s", line(record, 2));
          journal("updating data with new part number %s", line(record, 4));
          // The first record applied to a link wins. If two records carry the same old file name,
          // the second finds the flag set and changes nothing, although its values have been
          // written to the journal.
          if (link->getBooleanProperty(kLinkAlreadyTreated)) continue;
          secondary->addStringProperty(kNewFileName, line(record, 2));
          secondary->addStringProperty(kPartNumber, line(record, 4));
          secondary->addBooleanProperty(kModifiedFlag, line(record, 6) == "1");
          link->addBooleanProperty(kLinkAlreadyTreated, 1);
          if (secondary->instanceOf(_CteRQ3CAAVekDOCUMENT_CLASSNAME))
            static_cast<RQ3CAAVekDocument*>(secondary)->updateMaskProperty(integerOf(line(record, 7)));
        }
      }
    }
    delete links;
    delete record;
    if (!found) break;
  }
  end(operation, S_OK);
}

// ---------------------------------------------------------------- shape representations

void VekXMLToDM::readAlternateShapes(VekDocument* document, TYPMapCATUnicodeStringPVoid* map) {
  int count = 0;
  long long at = 0;
  if (!document || !blockCount(map, kShapes, count, at)) return;
  for (int i = 0; i < count; ++i) {
    TYPVectorCATUnicodeString* record = getBaliseValueListByName(at, kSR, at);
    const bool found = record->size() > 0;
    TYPVectorPVekLink* links = found ? document->getLinkedAlternateShapeRepresentations() : nullptr;
    if (links && links->size() > 0 && record->size() >= 4) {
      journal("shape_name=[%s]", line(record, 3));
      for (int k = 0; k < links->size(); ++k) {
        VekLink* link = (*links)[k];
        // Shape names are compared without regard to case, unlike the file names of secondaries.
        // All links with the name are renamed, not just the first.
        if (!link || !sameIgnoringCase(link->getStringProperty(kShapeRepName), line(record, 3))) continue;
        journal("new_shape_file=[%s]", line(record, 2));
        journal("sr_dst_uid=[%s]", line(record, 4));
        if (!link->getBooleanProperty(kLinkAlreadyTreated)) renameShape(link, record);
      }
    }
    delete links;
    delete record;
    if (!found) break;
  }
}

// Works in two passes: getValuesAndStoreForComponents first turns the block into numbered entries,
// each a small map from one component name to one shape record, then each entry is matched against
// the occurrences by component name and shape name. The entries belong to this method, which frees
// them at the end whether or not they were applied.
void VekXMLToDM::readComponentShapes(TYPMapCATUnicodeStringPVoid* components,
                                     TYPMapCATUnicodeStringPVoid* map) {
  if (!has(map, kComponents)) return;
  TYPMapIntPVoid* entries = nullptr;
  long long at = 0;
  getValuesAndStoreForComponents(positionOf(map, kComponents), at, entries);
  for (int key = 0; entries && components && key < entries->size(); ++key) {
    auto* pair = static_cast<TYPMapCATUnicodeStringPVoid*>(entries->find(key, kMapClass));
    if (!pair) continue;
    TYPMapCATUnicodeStringPVoidIterator first = pair->beginIterator();
    // A small map can be empty, when the insertion of its record failed during the reading; it has
    // no first key to take.
    if (first.end()) continue;
    const CATUnicodeString name = first.getKey();
    auto* record = static_cast<TYPVectorCATUnicodeString*>(first.getObject());
    if (!record || record->size() < 4) continue;
    for (TYPMapCATUnicodeStringPVoidIterator it = components->beginIterator(); !it.end(); it.next()) {
      auto* occurrence = static_cast<VekAbsoluteOccurrence*>(it.getObject());
      // Several occurrences can share a component name, so the search goes on after a rename and
      // covers each of them, until it meets a link that is already treated.
      if (!occurrence || occurrence->getStringProperty(kComponentName) != name) continue;
      TYPVectorPVekLink* links = occurrence->getLinkedComponentShapeRepresentations();
      VekLink* match = nullptr;
      for (int k = 0; links && k < links->size() && !match; ++k)
        if ((*links)[k] && sameIgnoringCase((*links)[k]->getStringProperty(kShapeRepName), line(record, 3)))
          match = (*links)[k];
      // Only the vector is released here; the link found in it is still used below.
      delete links;
      if (!match) continue;
      // A link renamed before: the other occurrences are not looked at.
      if (match->getBooleanProperty(kLinkAlreadyTreated)) break;
      renameShape(match, record);
    }
  }
  // Freeing is a separate loop because the matching loop leaves entries early through continue.
  // Records go first, then the small map that held them, then the outer map.
  for (int key = 0; entries && key < entries->size(); ++key) {
    auto* pair = static_cast<TYPMapCATUnicodeStringPVoid*>(entries->find(key, kMapClass));
    if (!pair) continue;
    for (TYPMapCATUnicodeStringPVoidIterator it = pair->beginIterator(); !it.end(); it.next())
      delete static_cast<TYPVectorCATUnicodeString*>(it.getObject());
    delete pair;
  }
  delete entries;
}

// Reads the block line by line and allocates the result even when there is nothing in it; the
// caller owns the map, the small maps and the records. A component name stays current until the
// next one is read, so all shapes that follow it are stored under it.
bool VekXMLToDM::getValuesAndStoreForComponents(long long start, long long& end,
                                                TYPMapIntPVoid*& components) {
  components = new TYPMapIntPVoid("p_list_component", 64);
  const CATUnicodeString closing = CATUnicodeString("</") + kComponents + ">";
  seek(start);
  std::string text;
  CATUnicodeString name;
  int key = 0;
  while (readLine(text)) {
    const CATUnicodeString line(text.data(), text.size());
    if (line == closing) break;
    if (line == "<ComponentName>") {
      // The name stands alone on the line after its tag. The second read consumes the closing tag,
      // which would otherwise come back to the loop as a line of its own.
      readLine(text);
      name = CATUnicodeString(text.data(), text.size());
      readLine(text);
    } else if (line == "<Shapes>") {
      CATUnicodeString count;
      long long after = 0;
      if (!_p_file->nodeValue(0, kNBElements, after, count)) continue;
      for (int i = integerOf(count); i > 0; --i) {
        // The cursor after starts where the count was read and moves past one shape per call. An
        // empty record means that there are fewer shapes than announced and ends the list.
        TYPVectorCATUnicodeString* record = getBaliseValueListByName(after, kSR, after);
        if (record->size() == 0) {
          delete record;
          break;
        }
        // Each shape gets a map of its own, so one component name can occur several times. Two
        // shapes of component A become entries 0 and 1, both with the key A.
        auto* pair = new TYPMapCATUnicodeStringPVoid("p_sub_map", 1);
        if (!pair->insert(name, record, kVectorClass)) delete record;
        if (!components->insert(key++, pair, kMapClass)) delete pair;
      }
      // The rest of the shapes block; what follows it is read by the loop.
      _p_file->closingNode(kShapes, after, after);
    } else if (text.size() > 2 && text[0] == '<' && text[1] != '/' && text.find('>') != std::string::npos) {
      // Any other block (the count included) is passed over.
      long long after = 0;
      // The tag name lies between the first character and the bracket: for "<Abc>" the bracket is
      // at index 4, so three characters are taken from index 1. Going to the closing tag keeps the
      // lines inside that block from being taken for tags of this level.
      _p_file->closingNode(CATUnicodeString(text.data() + 1, text.find('>') - 1), 0, after);
    }
  }
  end = position();
  return true;
}

// ---------------------------------------------------------------- active shapes

void VekXMLToDM::readActiveShapes(VekComponent* component, TYPMapCATUnicodeStringPVoid* map) {
  JNLManager::getInstance()->writeMsg("ip_component->getIntegerProperty(CteVek_PROPERTY_MAJ)=%d",
                                      component->getIntegerProperty(kMAJ));
  int count = 0;
  long long at = 0;
  // Active shapes are taken over only for a component whose kMAJ property is 2; for any other
  // value the block is not even opened.
  if (component->getIntegerProperty(kMAJ) != 2 || !blockCount(map, kActivateShapes, count, at)) return;
  // The count covers keys and values separately, so it is halved: a count of 6 gives three pairs,
  // and the odd value of a count of 5 is left unread. If either half of a pair is missing, the
  // reading stops without storing that pair.
  for (int i = 0; i < count / 2; ++i) {
    CATUnicodeString key, value;
    if (!getBaliseValueByName(at, kAttribut, at, key) || !getBaliseValueByName(at, kAttribut, at, value))
      break;
    // The two classes have no common method used here, so each gets its own cast. For a component
    // of another class the pair is read and dropped.
    if (component->instanceOf(_CteRQ3CAAVekWORKSPACE_CLASSNAME))
      static_cast<RQ3CAAVekWorkSpace*>(component)->addActiveShape(key, value);
    else if (component->instanceOf(_CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME))
      static_cast<RQ3CAAVekAbsoluteOccurrence*>(component)->addActiveShape(key, value);
  }
}

// ---------------------------------------------------------------- analysis and design-table files

void VekXMLToDM::readAnalysisFiles(VekComponent* component, TYPMapCATUnicodeStringPVoid* map) {
  if (!has(map, kAnalysisFiles)) return;
  TYPVectorCATUnicodeString* results = nullptr;
  TYPVectorCATUnicodeString* computes = nullptr;
  long long at = 0;
  getValuesAndStoreAnalysisFiles(positionOf(map, kAnalysisFiles), at, results, computes);
  // A row of this table joins the new file names just read with the property that holds the
  // present files and the one that receives the result. It does not own the vector; both vectors
  // are deleted after the loop.
  struct List {
    TYPVectorCATUnicodeString* files;
    const CATUnicodeString& source;
    const CATUnicodeString& target;
  };
  const List lists[] = {{results, kAnalysisResult, kFinalAnalysisResultsFiles},
                        {computes, kAnalysisComputation, kFinalAnalysisComputeFiles}};
  for (const List& list : lists) {
    TYPVectorCATUnicodeString* pairs = component->getDynamicProperty(list.source);
    // Only a list that names each of the component's files once is applied.
    if (!list.files || list.files->size() == 0 || !pairs || pairs->size() / 2 != list.files->size()) continue;
    // Matching is by position. The source property is a flat list of pairs, so file i belongs to
    // the key at 2 * i: with six strings there are three files, and the third new name goes with
    // the string at index 4.
    for (int i = 0; i < list.files->size(); ++i)
      component->addDynamicProperty(list.target, (*pairs)[2 * i], (*list.files)[i], 0);
  }
  delete results;
  delete computes;
}

// Both vectors are allocated before anything is read, so they are valid but possibly empty on
// return, and the caller deletes them. File names are added in document order, on which the
// matching by position in readAnalysisFiles depends.
bool VekXMLToDM::getValuesAndStoreAnalysisFiles(long long start, long long& end,
                                                TYPVectorCATUnicodeString*& results,
                                                TYPVectorCATUnicodeString*& computes) {
  results = new TYPVectorCATUnicodeString;
  computes = new TYPVectorCATUnicodeString;
  const CATUnicodeString closing = CATUnicodeString("</") + kAnalysisFiles + ">";
  seek(start);
  std::string text;
  bool closed = false;
  bool more = true;
  // Each pass reads a count, that many inner blocks and then one line, which should be the closing
  // tag. If it is another line, a new pass begins; a failed read ends the loop, so a block without
  // its closing tag cannot keep it running.
  while (!closed && more) {
    CATUnicodeString count;
    long long after = 0;
    _p_file->nodeValue(0, kNBElements, after, count);
    for (int i = integerOf(count); i > 0 && more; --i) {
      more = readLine(text);
      const CATUnicodeString line(text.data(), text.size());
      const bool resultFiles = line == "<AnalysisResultsFiles>";
      // A line that opens neither kind of list still uses up one step of the count.
      if (!resultFiles && line != "<AnalysisComputeFiles>") continue;
      TYPVectorCATUnicodeString* files = resultFiles ? results : computes;
      CATUnicodeString files_count, value;
      if (_p_file->nodeValue(0, kNBElements, after, files_count))
        for (int k = integerOf(files_count); k > 0; --k) {
          if (!_p_file->nodeValue(0, kAttribut, after, value)) break;
          files->push_back(value);
        }
      // Moves past the closing tag of the inner list even if its count was too low, so that the
      // next line read belongs to the outer block again.
      _p_file->closingNode(resultFiles ? kOldAnalysisResultsFiles : kOldAnalysisComputeFiles, 0, after);
    }
    more = more && readLine(text);
    closed = text == closing.CastToCharPtr();
  }
  end = position();
  return true;
}

void VekXMLToDM::readDesignTableFiles(VekDocument* document, TYPMapCATUnicodeStringPVoid* map) {
  int count = 0;
  long long at = 0;
  if (!document || !blockCount(map, kDesignTableFile, count, at)) return;
  TYPVectorPVekDocument* tables = document->getLinkedDesignTables();
  for (int i = 0; i < count; ++i) {
    // Names and tables are matched by position: the first name goes to the first linked table, and
    // so on. A name beyond the last table is still read, then dropped.
    CATUnicodeString fileName;
    if (!getBaliseValueByName(at, kAttribut, at, fileName)) break;
    VekDocument* table = i < tables->size() ? (*tables)[i] : nullptr;
    if (!table) continue;
    table->addStringProperty(kShortFileName, fileName);
    TYPVectorPVekFile* files = table->getAllLinkedFiles();
    // The table keeps the name under kShortFileName, and the first of its files takes it under
    // kFileName; further files of the table stay as they are.
    if (files && files->size() > 0 && (*files)[0]) (*files)[0]->addStringProperty(kFileName, fileName);
    delete files;
  }
  delete tables;
}

// ---------------------------------------------------------------- external files

namespace {

// The external-file documents of the element's document (a new vector), or null.
TYPVectorPVekDocument* ownExternals(VekComponent* object) {
  // The element may be a workspace, an absolute occurrence or a document itself; each leads to its
  // document by another way. An object of any other kind, or null, leaves the pointer null.
  VekDocument* document = nullptr;
  if (object && object->isWorkSpace())
    document = static_cast<VekWorkSpace*>(object)->getLinkedDocument();
  else if (object && object->isAbsolute())
    document = itemDocument(static_cast<VekAbsoluteOccurrence*>(object)->getLinkedItem());
  else if (object && object->instanceOf(_CteRQ3CAAVekDOCUMENT_CLASSNAME))
    document = static_cast<VekDocument*>(object);
  // The external files are asked for through the derived class, so a document of another class
  // ends here with null, which externalFor accepts as a list with nothing in it.
  if (!document || !document->instanceOf(_CteRQ3CAAVekDOCUMENT_CLASSNAME)) return nullptr;
  TYPVectorPVekLink* links = nullptr;
  static_cast<RQ3CAAVekDocument*>(document)->getExternalFileDocuments(links);
  auto* externals = new TYPVectorPVekDocument;
  for (int i = 0; links && i < links->size(); ++i)
    if (VekComponent* external = (*links)[i] ? (*links)[i]->get_Secondary() : nullptr)
      if (external->instanceOf(_CteVekDOCUMENT_CLASSNAME) ||
          external->instanceOf(_CteRQ3CAAVekDOCUMENT_CLASSNAME))
        externals->push_back(static_cast<VekDocument*>(external));
  delete links;
  return externals;
}

}  // namespace

// Searches the element's own externals first and then all documents, so that when an old name
// occurs more than once the document attached to the element is preferred. Primary documents are
// passed over, and so are those already in _renamed_externals. The method only searches; the
// caller has to record the document it renames.
VekDocument* VekXMLToDM::externalFor(const CATUnicodeString& oldName, TYPVectorPVekDocument* own,
                                     TYPVectorPVekDocument* all) const {
  for (TYPVectorPVekDocument* documents : {own, all}) {
    for (int k = 0; documents && k < documents->size(); ++k) {
      VekDocument* document = (*documents)[k];
      if (!document || isPrimary(document) || document->getStringProperty(kDocOldFileName) != oldName)
        continue;
      if (std::find(_renamed_externals.begin(), _renamed_externals.end(), document) ==
          _renamed_externals.end())
        return document;
    }
  }
  return nullptr;
}

HRESULT VekXMLToDM::readAndUpdateExternalFiles(VekSession* session, TYPMapCATUnicodeStringPVoid* map) {
  const char* const operation = "readAndUpdateExternalFiles";
  begin(operation);
  if (!has(map, kExternals)) {
    journal("There is no Externals balise.");
    return end(operation, S_OK);
  }
  int count = 0;
  long long at = 0;
  if (!session || !blockCount(map, kExternals, count, at)) return end(operation, S_OK);
  TYPVectorPVekDocument* own = ownExternals(resolve(session, map));
  TYPVectorPVekDocument* documents = session->getAllVekDocuments();
  for (int i = 0; i < count; ++i) {
    TYPVectorCATUnicodeString* record = getBaliseValueListByName(at, kAttribut, at);
    const bool found = record->size() > 0;
    // Every entry is looked for among all the documents, whatever their order;
    // two entries of one old name go to two documents.
    if (VekDocument* document =
            record->size() >= 2 ? externalFor(line(record, 1), own, documents) : nullptr) {
      document->addStringProperty(kNewFileName, line(record, 2));
      // Without this entry a second record with the same old name would find the same document
      // again. With two documents named A and two records for A, the first record takes one
      // document and the second the other.
      _renamed_externals.push_back(document);
      journal("New File name of [%s] is [%s].", line(record, 1), line(record, 2));
    }
    delete record;
    if (!found) break;
  }
  // Only the two vectors are released; the documents in them live on and may now be listed in
  // _renamed_externals.
  delete own;
  delete documents;
  return end(operation, S_OK);
}

// ---------------------------------------------------------------- composite plies

namespace {

// One level of the composites block: "<Level>", the name, the children, the
// close tag. The next node after the level's loop is handed back; the empty
// node when the matching has left the document.
struct CompositeReader {
  AnswerText* file;
  long long at = 0;
  bool updated = false;

  // Passing 0 as the start lets the reading go on from where it is, so each call gives the
  // following node. The order of calls to node and text must therefore match the order of the
  // lines in the block.
  CATUnicodeString node() { return file->nodeName(0, at); }
  CATUnicodeString text() {
    std::string line;
    file->readLine(line);
    return CATUnicodeString(line.data(), line.size());
  }
  // Returns false so that a level can report and give up in one statement. As each level above
  // reports too, one unknown ply name leaves a message for the sequence, the group and the
  // stacking.
  static bool missing(const CATUnicodeString& level) {
    journal("ERROR: </%s> is missing in Desc", level);
    return false;
  }

  // The first of the level's objects with the name, case ignored.
  template <class T, class Vector>
  static T* named(Vector& all, HRESULT (T::*nameOf)(CATUnicodeString&), const CATUnicodeString& name) {
    // An object that is null or whose name cannot be obtained is passed over and does not end the
    // search.
    for (int i = 0; i < all.size(); ++i) {
      CATUnicodeString candidate;
      if (all[i] && SUCCEEDED((all[i]->*nameOf)(candidate)) && sameIgnoringCase(candidate, name))
        return all[i];
    }
    return nullptr;
  }

  // false: the matching has left the document (an unknown name, or a level
  // whose close tag was not there).
  bool plies(RQ3CAAVekSequence* sequence, CATUnicodeString& next) {
    TYPVectorPRQ3CAAVekPly all;
    sequence->getAllPlies(all);
    while (next == kPly) {
      RQ3CAAVekPly* ply = named<RQ3CAAVekPly>(all, &RQ3CAAVekPly::getPlyName, text());
      if (!ply) return false;
      // These two lines are read whether or not they hold a name, the 3D one first. An empty line
      // leaves that representation unchanged but still has to be consumed, or the closing tag
      // would be looked for in the wrong place.
      const CATUnicodeString threeD = text();
      const CATUnicodeString twoD = text();
      if (!threeD.IsNull()) ply->set3DRepresentationNewFileName(threeD);
      if (!twoD.IsNull()) ply->set2DRepresentationNewFileName(twoD);
      // Set even if both names were empty: a matched ply is enough to tell
      // readAndUpdateCompositeFiles that this is the right document.
      updated = true;
      if (node() != kPly) return missing(kPly);
      // After a closed ply comes either another ply, which keeps the loop going, or the closing
      // node of the sequence, which is handed back through next for the caller to check.
      next = node();
    }
    return true;
  }
  bool sequences(RQ3CAAVekPliesGroup* group, CATUnicodeString& next) {
    TYPVectorPRQ3CAAVekSequence all;
    group->getAllSequences(all);
    while (next == kSequence) {
      RQ3CAAVekSequence* sequence =
          named<RQ3CAAVekSequence>(all, &RQ3CAAVekSequence::getSequenceName, text());
      if (!sequence) return false;
      // For a sequence without plies this is already its closing node: plies then returns true at
      // once with next unchanged, and the test below accepts it.
      next = node();
      if (!plies(sequence, next) || next != kSequence) return missing(kSequence);
      next = node();
    }
    return true;
  }
  bool groups(RQ3CAAVekStacking* stacking, CATUnicodeString& next) {
    TYPVectorPRQ3CAAVekPliesGroup all;
    stacking->getAllPliesGroups(all);
    while (next == kPliesGroup) {
      RQ3CAAVekPliesGroup* group =
          named<RQ3CAAVekPliesGroup>(all, &RQ3CAAVekPliesGroup::getPliesGroupName, text());
      if (!group) return false;
      // The same protocol as one level down: next holds the first child or the closing node of the
      // group, and sequences moves it on to the node that has to close the group.
      next = node();
      if (!sequences(group, next) || next != kPliesGroup) return missing(kPliesGroup);
      next = node();
    }
    return true;
  }
  // From the block's start; true when the reading went through the whole block.
  bool stackings(RQ3CAAVekDocument* document, long long start) {
    TYPVectorPRQ3CAAVekStacking all;
    document->getAllStackings(all);
    // Every attempt starts again from the beginning of the block, since an earlier document may
    // have left the reading anywhere inside it.
    CATUnicodeString next = file->nodeName(start, at);
    while (next == kStacking) {
      RQ3CAAVekStacking* stacking =
          named<RQ3CAAVekStacking>(all, &RQ3CAAVekStacking::getStackingName, text());
      if (!stacking) return false;
      next = node();
      if (!groups(stacking, next) || next != kStacking) {
        missing(kStacking);
        return false;
      }
      next = node();
    }
    // An empty block gives true as well, because its closing node comes first and the loop does
    // not run.
    return next == kPartComposites;
  }
};

}  // namespace

// The block does not say which document it belongs to, so the primary documents are tried in turn
// until names match. An unknown name before any ply was matched lets the next document be tried;
// after a matched ply the search stops, even if the rest of the block could not be followed.
HRESULT VekXMLToDM::readAndUpdateCompositeFiles(VekSession* session, TYPMapCATUnicodeStringPVoid* map) {
  const char* const operation = "readAndUpdateCompositeFiles";
  begin(operation);
  if (!session || !has(map, kPartComposites)) return end(operation, S_OK);
  const long long start = positionOf(map, kPartComposites);
  TYPVectorPVekDocument* documents = session->getAllVekDocuments();
  // The reader only borrows the file, and one reader serves all documents, so its updated flag
  // carries over from one attempt to the loop condition.
  CompositeReader composites{_p_file.get()};
  bool through = false;
  // The next document only while no ply was updated and no reading went
  // through the whole block.
  for (int i = 0; documents && i < documents->size() && !composites.updated && !through; ++i) {
    VekDocument* document = (*documents)[i];
    // The primary test also makes the cast valid, as it is true only for objects of that class.
    if (isPrimary(document)) through = composites.stackings(static_cast<RQ3CAAVekDocument*>(document), start);
  }
  delete documents;
  return end(operation, S_OK);
}
