// The plain tags of an answer element into the model: identities, file names
// and versions, PDM states, masks, flags and mapped attributes. Each update
// applies what it can and leaves the rest of the object as it was.
#include <cstring>
#include <string>

#include "ENVManager.h"
#include "EnumLinkType.h"
#include "PROCManager.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekDescModel.h"
#include "VekDescNames.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekRelativeOccurrence.h"
#include "VekSession.h"
#include "VekWorkSpace.h"
#include "VekXMLReading.h"
#include "VekXMLToDM.h"
#include "VekXMLToDMNames.h"
#include "WinError.h"

using namespace vekdesc;
using namespace vekread;

namespace {

// The tags of the full update, each with what it sets.
enum class Tag {
  InstanceName,
  OccCreatedFlag,
  OccUID,
  InstDescription,
  PartNumber,
  ParentItemRevUID,
  ItemID,
  ItemRevID,
  ItemRevUID,
  Nomenclature,
  UpdateFlag,
  CheckAction,
  DstUID,
  DstVersion,
  DateLastModification,
  OldFileName,
  FileName,
  FileVersion,
  Mask,
  SynchronizeFlag,
  Type,
  // tagOf answers this for an empty name and for a word that kWords does not list; the switches
  // below then leave the entry alone.
  Other
};

// One row of the table that tagOf and isAppliedTag both search. A new tag needs an enumerator, a
// row in kWords and a case in applyShared or in the switches of the updates; with the row alone,
// isAppliedTag accepts the word though no update sets anything from it.
struct Word {
  const char* text;
  size_t length;
  Tag tag;
};
// The text must be a string literal: sizeof then counts its letters and the closing zero, so
// "Mask" gives 5 - 1 = 4. With a pointer it would give the pointer's size instead.
#define VEK_WORD(text, tag) \
  { text, sizeof(text) - 1, tag }
// A length and a first letter tell nearly all of them apart before any compare.
const Word kWords[] = {
    VEK_WORD("InstanceName", Tag::InstanceName),
    VEK_WORD("Occ_CreatedFlag", Tag::OccCreatedFlag),
    VEK_WORD("Occ_UID", Tag::OccUID),
    VEK_WORD("Inst_Description", Tag::InstDescription),
    VEK_WORD("Part_Number", Tag::PartNumber),
    VEK_WORD("Parent_ItemRev_UID", Tag::ParentItemRevUID),
    VEK_WORD("Item_ID", Tag::ItemID),
    VEK_WORD("ItemRev_ID", Tag::ItemRevID),
    VEK_WORD("ItemRev_UID", Tag::ItemRevUID),
    VEK_WORD("Nomenclature", Tag::Nomenclature),
    VEK_WORD("Update_Flag", Tag::UpdateFlag),
    VEK_WORD("Check_Action", Tag::CheckAction),
    VEK_WORD("DST_UID", Tag::DstUID),
    VEK_WORD("DST_Version", Tag::DstVersion),
    VEK_WORD("Date_Last_Modification", Tag::DateLastModification),
    VEK_WORD("Old_File_Name", Tag::OldFileName),
    VEK_WORD("File_Name", Tag::FileName),
    VEK_WORD("File_Version", Tag::FileVersion),
    VEK_WORD("Mask", Tag::Mask),
    VEK_WORD("Synchronize_Flag", Tag::SynchronizeFlag),
    VEK_WORD("Type", Tag::Type),
};
#undef VEK_WORD

// Finds the tag by an exact, case-sensitive compare of bytes. The length is taken in bytes, not
// characters, because memcmp counts bytes.
Tag tagOf(const CATUnicodeString& name) {
  const size_t length = static_cast<size_t>(name.GetLengthInByte());
  // An empty name has no first letter to compare, so it leaves before text[0] is looked at.
  if (length == 0) return Tag::Other;
  const char* text = name.CastToCharPtr();
  // Part_Number, ItemRev_UID, Update_Flag and DST_Version are all 11 bytes long, but their first
  // letters differ, so memcmp runs on one of them at most.
  for (const Word& word : kWords)
    if (word.length == length && word.text[0] == text[0] && std::memcmp(word.text, text, length) == 0)
      return word.tag;
  return Tag::Other;
}

bool beginsWith(const CATUnicodeString& text, const CATUnicodeString& prefix) {
  const int length = prefix.GetLengthInChar();
  // The length is tested first, so SubString is not asked for more characters than the text has.
  return text.GetLengthInChar() >= length && text.SubString(0, length) == prefix;
}

// Callers test the result for null before they use it.
PROCManager* process() { return PROCManager::getInstance(); }

// "Update_Flag" is applied once to a document that several elements name.
void applyUpdateFlag(VekDocument* document, const CATUnicodeString& value) {
  // The first flag wins: if one element brings 1 and a later one brings 0 for the same document,
  // the mark set below makes the second return here and the document keeps 1.
  if (document->getBooleanProperty(kAlreadyTreated)) return;
  document->addIntegerProperty(kUpdateFlag, integerOf(value));
  document->addBooleanProperty(kAlreadyTreated, 1);
}

// The name is held twice, under one property on the file and another on the document. Both are
// written here so that they stay equal; a change to one alone would let them drift apart.
void applyFileName(VekFile* file, VekDocument* document, const CATUnicodeString& value) {
  file->addStringProperty(kFileName, value);
  document->addStringProperty(kShortFileName, value);
}

// Works as applyFileName does, for the earlier name: the file and the document each get a copy
// under their own property.
void applyOldFileName(VekFile* file, VekDocument* document, const CATUnicodeString& value) {
  file->addStringProperty(kOldFileName, value);
  document->addStringProperty(kDocOldFileName, value);
}

// The tags an element sets alike on the item, the document and the file of
// an occurrence, a work space or a document of its own; false for the others.
bool applyShared(Tag tag, VekItem* item, VekDocument* document, VekFile* file,
                 const CATUnicodeString& value) {
  // Part_Number and Type are left out on purpose of the result: updateProperty also keeps the old
  // part number, and updateDocumentOnly has its own test for Type, so each caller handles these
  // two itself.
  switch (tag) {
    case Tag::ItemID:
      item->addStringProperty(kItemID, value);
      return true;
    case Tag::ItemRevID:
      item->addStringProperty(kItemRevID, value);
      return true;
    case Tag::Nomenclature:
      item->addStringProperty(kNomenclature, value);
      return true;
    case Tag::UpdateFlag:
      applyUpdateFlag(document, value);
      return true;
    case Tag::DstUID:
      document->addStringProperty(kDstUID, value);
      return true;
    case Tag::DstVersion:
      document->addStringProperty(kDstVersion, value);
      return true;
    case Tag::DateLastModification:
      document->addStringProperty(kDateLastModification, value);
      return true;
    case Tag::OldFileName:
      applyOldFileName(file, document, value);
      return true;
    case Tag::FileName:
      applyFileName(file, document, value);
      return true;
    case Tag::FileVersion:
      file->addStringProperty(kFileVersion, value);
      return true;
    default:
      return false;
  }
}

// The class is tested before each cast because static_cast checks nothing at run time. A component
// of neither class gets E_FAIL and stays unchanged.
HRESULT updateMask(VekComponent* component, int mask) {
  if (component->instanceOf(_CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME))
    return static_cast<RQ3CAAVekAbsoluteOccurrence*>(component)->computeAndUpdateMaskProperty(mask);
  if (component->instanceOf(_CteRQ3CAAVekWORKSPACE_CLASSNAME))
    return static_cast<RQ3CAAVekWorkSpace*>(component)->computeAndUpdateMaskProperty(mask);
  return E_FAIL;
}

}  // namespace

// Tells whether a key is one of the words in kWords. The compare ignores case, so it accepts
// spellings that tagOf, which compares bytes, maps to Tag::Other.
bool vekread::isAppliedTag(const CATUnicodeString& key) {
  for (const Word& word : kWords)
    if (sameIgnoringCase(key, CATUnicodeString(word.text, word.length))) return true;
  return false;
}

// ---------------------------------------------------------------- the full update

void VekXMLToDM::updateProperty(VekComponent* component, TYPMapCATUnicodeStringPVoid* map) {
  // Every way out of this method passes this name and a result to end, matching the begin below; a
  // new early return has to do the same.
  const char* const operation = "updateProperty";
  begin(operation);
  if (!component) {
    end(operation, E_FAIL);
    return;
  }
  // A component of this type is passed over with S_OK, as there is nothing to update, unless it is
  // marked as a foreign file.
  if (component->getStringProperty(kType) == kComp) {
    journal("current VekComponent is a CATIA component");
    if (!component->getBooleanProperty(kIsForeignFile)) {
      journal("Component found is a Shape Representation. Update properties is not necessary. Skip.");
      end(operation, S_OK);
      return;
    }
    journal("current VekComponent is a foreign file");
  }

  // All three objects must be found before the first property is written, so a failure in the
  // lookups below leaves the model as it was. The loop can then use them without further null
  // tests.
  VekItem* item = nullptr;
  VekDocument* document = nullptr;
  VekFile* file = nullptr;
  // Only an absolute occurrence can set this; for a work space it stays false.
  bool broken = false;
  if (component->isAbsolute()) {
    auto* occurrence = static_cast<VekAbsoluteOccurrence*>(component);
    item = occurrence->getLinkedItem();
    document = itemDocument(item);
    file = documentFile(document);
    broken = occurrence->getBooleanProperty(kIsBrokenIcon);
    // The tests run from the item to the file, the order of the lookups, so the journal names the
    // first link that is missing rather than one that depends on it.
    const char* missing = !item       ? "unable to get absolute item"
                          : !document ? "unable to get absolute document"
                          : !file     ? "unable to get absolute file"
                                      : nullptr;
    if (missing) {
      journal(missing);
      end(operation, E_FAIL);
      return;
    }
  } else if (component->isWorkSpace()) {
    auto* workSpace = static_cast<VekWorkSpace*>(component);
    item = workSpace->getItem();
    document = workSpace->getLinkedDocument();
    file = workSpace->getFile();
    const char* missing = !item       ? "unable to get workspace item"
                          : !document ? "unable to get workspace document"
                          : !file     ? "unable to get workspace file"
                                      : nullptr;
    if (missing) {
      journal(missing);
      end(operation, E_FAIL);
      return;
    }
  } else {
    journal("current component is not a workspace neither an absolute");
    end(operation, E_FAIL);
    return;
  }

  const bool foreign = document->isAForeignFile();
  TYPMapCATUnicodeStringPVoid* components = document->getLinkedComponentAbsoluteOccurrences();
  // Cleared before the loop because the Type case only ever sets it to 1. An element without a
  // Type, or one whose Type is skipped, therefore leaves the item at 0.
  item->addBooleanProperty(kCatalogComp, 0);

  PROCManager* proc = process();
  ENVManager* env = ENVManager::getInstance();
  // A missing ENVManager counts as one that does not manage foreign files on save.
  const bool foreignNotSaved = foreign && !(env && env->manageForeignFilesOnSave());
  // Both cases limit the loop to the two occurrence tags, but they part afterwards: a foreign file
  // that is not saved stops after the loop, while a broken occurrence of another document goes on
  // to the mapped attributes and the other readers.
  const bool onlyOccurrence = foreignNotSaved || broken;
  const bool saving =
      proc && (proc->isCommandSave() || proc->isCommandSaveAs() || proc->isCommandSaveSelected());
  const bool icons = proc && proc->manageCATIAIcons();

  for (TYPMapCATUnicodeStringPVoidIterator it = map->beginIterator(); !it.end(); it.next()) {
    // The map holds untyped pointers, so the cast relies on each value being a CATUnicodeString.
    // An entry without a value is skipped.
    auto* value = static_cast<CATUnicodeString*>(it.getObject());
    if (!value) continue;
    const Tag tag = tagOf(it.getKey());
    // This must come before applyShared, which would otherwise write to the item, the document and
    // the file that are to be left alone here.
    if (onlyOccurrence && tag != Tag::OccUID && tag != Tag::OccCreatedFlag) continue;
    if (applyShared(tag, item, document, file, *value)) continue;
    switch (tag) {
      case Tag::InstanceName:
        component->addStringProperty(kInstanceName, *value);
        break;
      case Tag::OccCreatedFlag:
        component->addBooleanProperty(kOccCreatedFlag, flagOf(*value));
        break;
      case Tag::OccUID:
        if (foreign) journal("updating occ uid property for foreign file");
        component->addStringProperty(kOccUID, *value);
        break;
      case Tag::InstDescription:
        component->addStringProperty(kInstDescription, *value);
        break;
      case Tag::PartNumber: {
        // An element naming the item again with the number it holds keeps
        // the number from before the answer.
        const CATUnicodeString current = item->getStringProperty(kPartNumber);
        // With "A" held and "B" in the answer, the old number becomes "A" and the number "B". A
        // second element with "B" finds it equal and an old number present, so "A" stays. If the
        // first answer repeats "A", the old number is still empty and is set to "A". The old
        // number has to be written before the new one replaces it.
        if (*value != current || item->getStringProperty(kOldPartNumber).IsNull())
          item->addStringProperty(kOldPartNumber, current);
        item->addStringProperty(kPartNumber, *value);
        break;
      }
      case Tag::ParentItemRevUID:
        item->addStringProperty(kParentItemRevUID, *value);
        break;
      case Tag::ItemRevUID:
        item->addStringProperty(kItemRevUID, *value);
        break;
      // Taken during a save command only, and only while the document holds -1. Once another value
      // is stored, a later element naming the same document cannot replace it.
      case Tag::CheckAction:
        if (saving && document->getIntegerProperty(kCheckAction) == -1)
          document->addIntegerProperty(kCheckAction, integerOf(*value));
        break;
      case Tag::Mask:
        // The result is not looked at: a mask that cannot be set does not stop the other tags.
        if (icons) updateMask(component, integerOf(*value));
        break;
      case Tag::SynchronizeFlag:
        // Unlike Update_Flag, this is written each time, so the last element naming the document
        // decides.
        document->addIntegerProperty(kSynchronizeFlag, integerOf(*value));
        break;
      case Tag::Type:
        if (beginsWith(*value, kCatalogCompPrefix)) item->addBooleanProperty(kCatalogComp, 1);
        break;
      default:
        break;
    }
  }

  // The active work space decides where the operation stages its files.
  if (component->isWorkSpace() && static_cast<VekWorkSpace*>(component)->isCurrentWorkspace() && proc &&
      proc->isCatalogStagingManaged())
    if (RQ3CAAVekSession* catia = catiaSession(_p_session)) {
      // The class test guards the cast; an item of another class counts as not being a catalog
      // component and gets the ordinary files directory.
      const bool catalog =
          item->instanceOf(_CteRQ3CAAVekITEM_CLASSNAME) && static_cast<RQ3CAAVekItem*>(item)->isCatalogComp();
      if (env) catia->setStagingPath(catalog ? env->getCatalogPath() : env->getFilesDirectory());
    }

  // Tests foreignNotSaved and not onlyOccurrence, so that a broken occurrence still reaches the
  // readers below.
  if (foreignNotSaved) {
    journal("current object is a foreign file, stop here update of properties");
    end(operation, S_OK);
    return;
  }

  long long position = 0;
  // The result is not used: the readers that follow run even when the mapped attributes could not
  // be read.
  updateMappingAttributs(map, document, position);

  // A modified flag of -1 leaves the auxiliaries unread; readAndUpdateItemIdItemRevId passes over
  // such a component too.
  if (component->getIntegerProperty(kModifiedFlag) != -1) readAuxiliaries(component, document, map);
  readSecondariesAttributes(document, map);
  readAlternateShapes(document, map);
  if (proc && proc->isCommandSynchronizeActiveShapes()) readActiveShapes(component, map);
  readAnalysisFiles(component, map);
  readDesignTableFiles(document, map);
  readComponentShapes(components, map);
  end(operation, S_OK);
}

// ---------------------------------------------------------------- documents without work space

void VekXMLToDM::updatePropertyCompCatalogSpecific(VekDocument* document, TYPMapCATUnicodeStringPVoid* map) {
  updateDocumentOnly(document, map, false);
}

void VekXMLToDM::updatePropertyDT(VekDocument* document, TYPMapCATUnicodeStringPVoid* map) {
  updateDocumentOnly(document, map, true);
}

// The shared body of the two updates above. The designTable flag changes two things: how Type is
// matched, and whether the mapping pairs are read for a document that is not a foreign file.
void VekXMLToDM::updateDocumentOnly(VekDocument* document, TYPMapCATUnicodeStringPVoid* map,
                                    bool designTable) {
  VekItem* item = defaultItem(document);
  VekFile* file = documentFile(document);
  // Without an item or a file the update ends silently, before anything is written.
  if (!item || !file) return;
  item->addBooleanProperty(kCatalogComp, 0);
  for (TYPMapCATUnicodeStringPVoidIterator it = map->beginIterator(); !it.end(); it.next()) {
    auto* value = static_cast<CATUnicodeString*>(it.getObject());
    if (!value) continue;
    const Tag tag = tagOf(it.getKey());
    if (applyShared(tag, item, document, file, *value)) continue;
    switch (tag) {
      case Tag::PartNumber:
        // Here the number is simply replaced; the previous one is not kept as it is in
        // updateProperty.
        item->addStringProperty(kPartNumber, *value);
        break;
      // A value such as "CatalogCompX" marks the item in the catalog update but not in the design
      // table update.
      case Tag::Type:
        // A design table is a catalog component only by the exact word.
        if (designTable ? *value == kCatalogCompPrefix : beginsWith(*value, kCatalogCompPrefix))
          item->addBooleanProperty(kCatalogComp, 1);
        break;
      default:
        break;
    }
  }
  if (designTable || document->isAForeignFile()) readMappingPairs(document, map);
}

// Reads the block's lines as name and value in turn and adds each pair to the document. Pairs
// added before a failed read are kept.
void VekXMLToDM::readMappingPairs(VekDocument* document, TYPMapCATUnicodeStringPVoid* map) {
  int count = 0;
  long long at = 0;
  if (!blockCount(map, kMappingAttribut, count, at)) return;
  // The count covers names and values together, so 6 lines make 3 pairs, and with 5 the last line
  // is left unread.
  for (int i = 0; i < count / 2; ++i) {
    // The value is read from where the name's read left the position, so the two calls must keep
    // this order; if the name fails, the value is not tried.
    CATUnicodeString name, value;
    if (!getBaliseValueByName(at, kAttribut, at, name) || !getBaliseValueByName(at, kAttribut, at, value))
      break;
    document->addDynamicProperty(kMappingAttribut, name, value, 0);
  }
}

// ---------------------------------------------------------------- masks only

HRESULT VekXMLToDM::updateDocumentForMaskManagement(RQ3CAAVekWorkSpace* activeWorkSpace,
                                                    RQ3CAAVekDocument* activeDocument,
                                                    TYPMapCATUnicodeStringPVoid* map) {
  const char* const operation = "updateDocumentForMaskManagement";
  begin(operation);
  // An element without an address, an object or a mask is not an error: the method returns S_OK
  // and changes nothing.
  if (!has(map, kPointerAddress)) {
    journal("Cannot find balise POINTER_ADDRESS");
    return end(operation, S_OK);
  }
  VekComponent* object = resolve(_p_session, map);
  CATUnicodeString* maskText = entry(map, kMask);
  if (!object || !maskText) return end(operation, S_OK);
  const int mask = integerOf(*maskText);

  // Sets the mask on the work space and, only if that succeeds, reads the secondaries of its
  // document. A caller that has no document passes null and the work space's default one is used.
  auto maskWorkSpace = [&](RQ3CAAVekWorkSpace* workSpace, RQ3CAAVekDocument* document) -> HRESULT {
    const HRESULT rc = workSpace->computeAndUpdateMaskProperty(mask);
    if (FAILED(rc)) {
      failure(operation, kFailedCall, "computeAndUpdateMaskProperty");
      return rc;
    }
    // The outcome is judged by the pointer on the next line: with no default document the
    // secondaries are skipped and the mask's own result is still returned.
    if (!document) workSpace->getWorkSpaceDefaultDocument(document);
    if (document) readSecondariesAttributes(document, map);
    return rc;
  };

  // This stays the result for an object that is neither a work space nor a document, which is left
  // untouched.
  HRESULT rc = S_OK;
  if (object->get_ClassName() == _CteRQ3CAAVekWORKSPACE_CLASSNAME) {
    rc = maskWorkSpace(static_cast<RQ3CAAVekWorkSpace*>(object), nullptr);
  } else if (object->get_ClassName() == _CteRQ3CAAVekDOCUMENT_CLASSNAME) {
    auto* document = static_cast<RQ3CAAVekDocument*>(object);
    // The active document's mask goes through its work space, so this test has to come before
    // those that treat a document by itself.
    if (document == activeDocument && activeWorkSpace) {
      rc = maskWorkSpace(activeWorkSpace, document);
    } else if (document->getBooleanProperty(kIsSecondary)) {
      // A secondary document takes the mask directly, without going through an item, and no
      // secondaries are read for it.
      rc = document->updateMaskProperty(mask);
    } else {
      RQ3CAAVekItem* item = nullptr;
      rc = document->getDefaultItem(item);
      // A call that succeeds but gives no item is treated as a failure too, so the item can be
      // used in the next test.
      if (FAILED(rc) || !item) {
        failure(operation, kFailedCall, "getDefaultItem");
        rc = E_FAIL;
      } else if (FAILED(rc = item->computeAndUpdateMaskProperty(mask))) {
        failure(operation, kFailedCall, "computeAndUpdateMaskProperty");
      } else {
        readSecondariesAttributes(document, map);
      }
    }
  }
  return end(operation, rc);
}

// ---------------------------------------------------------------- mapped attributes and identities

HRESULT VekXMLToDM::updateMappingAttributs(TYPMapCATUnicodeStringPVoid* map, VekDocument* document,
                                           long long& position) {
  const char* const operation = "updateMappingAttributs";
  begin(operation);
  // When both arguments are null, the list is the one reported.
  if (!map || !document) {
    failure(operation, kMissingObject, !map ? "ip_liste" : "ip_document");
    return end(operation, E_FAIL);
  }
  return end(operation,
             updateMapping(operation, map, kMappingAttribut, document, kMappingAttribut, position));
}

// The pairs are read from the kMappingInst block but stored under kMappingInstCor, whereas
// updateMappingAttributs uses one name for both.
HRESULT VekXMLToDM::updateMappingInst(TYPMapCATUnicodeStringPVoid* map,
                                      VekRelativeOccurrence* relativeOccurrence, long long& position) {
  if (!map || !relativeOccurrence) {
    failure("updateMappingInst", kMissingObject, !map ? "ip_liste" : "ip_rel_occ");
    return E_FAIL;
  }
  return updateMapping("updateMappingInst", map, kMappingInst, relativeOccurrence, kMappingInstCor, position);
}

// Reads up to count / 2 name and value pairs of the block and adds each complete one to the
// component. A pair that cannot be read ends the loop but not the call: the pairs before it stay
// and the result is still S_OK.
HRESULT VekXMLToDM::updateMapping(const char* operation, TYPMapCATUnicodeStringPVoid* map,
                                  const CATUnicodeString& block, VekComponent* component,
                                  const CATUnicodeString& property, long long& position) {
  // The block's lines were kept when the element was read.
  struct Replay {
    // These refer to the reader's own members, so the destructor resets them however the method is
    // left, and a later read does not replay this block.
    bool& allowed;
    const KeptBlock*& replay;
    ~Replay() {
      allowed = false;
      replay = nullptr;
    }
  } replay{_replay_allowed, _replay};
  // Switched on only once the guard exists, so each return below switches it off again.
  _replay_allowed = true;
  int count = 0;
  long long at = 0;
  // Without the block the caller's position is left unchanged.
  if (!blockCount(map, block, count, at)) return S_OK;
  // The closing tag bounds both reads, so a short block does not take its missing lines from the
  // element that follows.
  const CATUnicodeString stop = CATUnicodeString("</") + block + ">";
  for (int i = 0; i < count / 2; ++i) {
    CATUnicodeString name, value;
    // Kept to notice a read that reports success without moving, which also means that no name was
    // found.
    const long long before = at;
    // A failed read met the block's end: no further pair can be in it.
    if (FAILED(getTagValueByName(at, stop, kAttribut, at, name)) || at == before) {
      failure(operation, kFailedCall, "getTagValueByName (name)");
      break;
    }
    // If the name moves the position from 100 to 130 and the value's read leaves it at 130, the
    // pair is dropped and the loop ends.
    const long long afterName = at;
    if (FAILED(getTagValueByName(at, stop, kAttribut, at, value))) {
      failure(operation, kFailedCall, "getTagValueByName (value)");
      break;
    }
    // A value the block's end cut short leaves the position where it was:
    // the pair is incomplete and nothing follows it.
    if (at == afterName) break;
    if (property == kMappingAttribut) journal("Mapping Attribut: [%s] = [%s]", name, value);
    component->addDynamicProperty(property, name, value, 0);
  }
  // Set after an early end of the loop as well, so the caller gets the point that the reading
  // reached.
  position = at;
  return S_OK;
}

HRESULT VekXMLToDM::readAndUpdateItemIdItemRevId(VekComponent* component, VekItem* item,
                                                 TYPMapCATUnicodeStringPVoid* map) {
  const char* const operation = "readAndUpdateItemIdItemRevId";
  begin(operation);
  if (!component || !item) return end(operation, E_FAIL);
  // A component with this flag value keeps its identities, and that counts as success.
  if (component->getIntegerProperty(kModifiedFlag) == -1) return end(operation, S_OK);
  CATUnicodeString* itemId = entry(map, kItemID);
  if (!itemId) {
    journal("p_item_id is NULL");
    return end(operation, E_FAIL);
  }
  // Written before the revision is looked up: if the revision is missing, the method returns
  // E_FAIL with the new item identity already in place.
  item->addStringProperty(kItemID, *itemId);
  CATUnicodeString* revisionId = entry(map, kItemRevID);
  if (!revisionId) {
    journal("p_itemrev_id is NULL");
    return end(operation, E_FAIL);
  }
  item->addStringProperty(kItemRevID, *revisionId);
  return end(operation, S_OK);
}
