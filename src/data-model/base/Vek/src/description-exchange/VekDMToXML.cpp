// The description-file writer: the file, its line primitives, the header, the
// element count, the walk over work spaces and occurrences, and the choice of
// element for each model object.
#include "VekDMToXML.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "CATDocument.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "EnumLinkType.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekSession.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPVekAbsoluteOccurrence.h"
#include "TYPVectorPVekItem.h"
#include "TYPVectorPVekLink.h"
#include "TYPVectorPVekWorkSpace.h"
#include "UTILExchangeFile.h"
#include "UTILFile.h"
#include "UTILString.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekDescModel.h"
#include "VekDescNames.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekPropertyNames.h"
#include "VekRelativeOccurrence.h"
#include "VekSession.h"
#include "VekUtilities.h"
#include "VekWorkSpace.h"
#include "WinError.h"
#include "WinFormat.h"

namespace vekdesc {

namespace {
// Put before the operation's name in journal and error messages, as in "VekDMToXML::execute".
const CATUnicodeString kClassContext("VekDMToXML::");
}

// Each property name is resolved once to its interned pointer. Functions that run for every
// element, such as typeOf and isBroken, then read properties through fieldNames() without
// resolving the text again.
FieldNames::FieldNames()
    : brokenIcon(VekPropertyNames::intern(kIsBrokenIcon)),
      modifiedFlag(VekPropertyNames::intern(kModifiedFlag)),
      alreadyWritten(VekPropertyNames::intern(kIsAlreadyWritten)),
      instanceName(VekPropertyNames::intern(kInstanceName)),
      occUid(VekPropertyNames::intern(kOccUID)),
      instDescription(VekPropertyNames::intern(kInstDescription)),
      partNumber(VekPropertyNames::intern(kPartNumber)),
      parentComp(VekPropertyNames::intern(kParentComp)),
      matrixAction(VekPropertyNames::intern(kMatrixAction)),
      dstUid(VekPropertyNames::intern(kDstUID)),
      itemRevUid(VekPropertyNames::intern(kItemRevUID)),
      dstVersion(VekPropertyNames::intern(kDstVersion)),
      dateLastModification(VekPropertyNames::intern(kDateLastModification)),
      namedRefUid(VekPropertyNames::intern(kNamedRefUID)),
      oldModelName(VekPropertyNames::intern(kOldModelName)),
      bvrDate(VekPropertyNames::intern(kBVRDate)),
      nomenclature(VekPropertyNames::intern(kNomenclature)),
      fileName(VekPropertyNames::intern(kFileName)),
      fullPathName(VekPropertyNames::intern(kFullPathName)),
      oldFileName(VekPropertyNames::intern(kOldFileName)),
      fileVersion(VekPropertyNames::intern(kFileVersion)),
      checkAction(VekPropertyNames::intern(kCheckAction)),
      maj(VekPropertyNames::intern(kMAJ)),
      catiaUuid(VekPropertyNames::intern(kCatiaUuid)),
      mask(VekPropertyNames::intern(kMask)),
      type(VekPropertyNames::intern(kType)),
      dummyPart(VekPropertyNames::intern(kIsDummyPart)),
      catalogComp(VekPropertyNames::intern(kCatalogComp)),
      fileType(VekPropertyNames::intern(kFileType)),
      compCatalog(VekPropertyNames::intern(kIsCompCatalog)),
      datFileVersion(VekPropertyNames::intern(kDatFileVersion)),
      documentType(VekPropertyNames::intern(_CteVekPROP_DOCUMENT_TYPE)) {}

// The stored integer is cast as it is, so a value outside the enum can reach the callers.
// documentFile checks the range before it uses the type as an index.
EnumDocumentType typeOf(VekDocument* document) {
  return static_cast<EnumDocumentType>(integerOf(document, fieldNames().documentType));
}

// A null item gives a null document, and documentFile accepts null as well, so a chain can be
// followed to its end and checked once there.
VekDocument* itemDocument(VekItem* item) {
  return item ? static_cast<VekDocument*>(item->getFirstComponent(ITM_DOC, _CteLINKNAME_CHILD)) : nullptr;
}

VekItem* defaultItem(VekDocument* document) {
  return document ? static_cast<VekItem*>(document->getFirstComponent(DOC_ITM, _CteLINKNAME_PARENT))
                  : nullptr;
}

// Walks the occurrences above the item in map order and stops at the first whose modified flag is
// not -1. No item, no occurrences or none that qualifies gives null.
VekComponent* firstCreatedOccurrence(VekItem* item) {
  TYPMapCATUnicodeStringPVoid* occurrences = item ? item->getParentComponents(ITM_ABS) : nullptr;
  if (occurrences)
    for (TYPMapCATUnicodeStringPVoidIterator it = occurrences->beginIterator(); !it.end(); it.next())
      if (auto* occurrence = static_cast<VekComponent*>(it.getObject()))
        if (occurrence->getIntegerProperty(kModifiedFlag) != -1) return occurrence;
  return nullptr;
}

VekFile* documentFile(VekDocument* document) {
  if (!document) return nullptr;
  // The reference names of the types, made once (the element's chain asks
  // for them several times per element).
  static const CATUnicodeString names[] = {
      VekUtilities::getDocFilRefNameFromDocumentType(DOCUMENT_TYPE_CATPRODUCT),
      VekUtilities::getDocFilRefNameFromDocumentType(DOCUMENT_TYPE_CATPART),
      VekUtilities::getDocFilRefNameFromDocumentType(DOCUMENT_TYPE_CATDRAWING),
      VekUtilities::getDocFilRefNameFromDocumentType(DOCUMENT_TYPE_CATPROCESS),
      VekUtilities::getDocFilRefNameFromDocumentType(DOCUMENT_TYPE_CATANALYSIS),
      VekUtilities::getDocFilRefNameFromDocumentType(DOCUMENT_TYPE_MODEL),
      VekUtilities::getDocFilRefNameFromDocumentType(DOCUMENT_TYPE_DESIGNTABLE),
      VekUtilities::getDocFilRefNameFromDocumentType(DOCUMENT_TYPE_CATALOG)};
  const EnumDocumentType type = typeOf(document);
  // The array follows the enum's order from 1, so type 2 (CATPart) takes names[1]. A new type has
  // to be put at the same place in both. Types outside the range do not touch the array and have
  // their name looked up instead.
  if (type >= DOCUMENT_TYPE_CATPRODUCT && type <= DOCUMENT_TYPE_CATALOG)
    return static_cast<VekFile*>(document->getFirstComponent(REF, names[type - 1]));
  return static_cast<VekFile*>(
      document->getFirstComponent(REF, VekUtilities::getDocFilRefNameFromDocumentType(type)));
}

// The class name is tested first because static_cast checks nothing at run time. Callers get null
// for a session of another class and have to allow for it.
RQ3CAAVekSession* catiaSession(VekSession* session) {
  return session && session->instanceOf(_CteRQ3CAAVekSESSION_CLASSNAME)
             ? static_cast<RQ3CAAVekSession*>(session)
             : nullptr;
}

// Meant to be called with rising stages for one occurrence. At stage 3 the occurrence takes its
// step 3, the relative occurrence and the item step 2, the document step 1 and the file step 0.
void prefetchElement(VekAbsoluteOccurrence* occurrence, int stage) {
  // Each object's four stages (VekComponent::prefetchProperties), one object
  // of the chain a stage after the one that names it.
  const int last = 3;
  if (stage <= last) occurrence->prefetchProperties(stage);
  if (stage < 1) return;
  VekRelativeOccurrence* relative = occurrence->getLinkedRelativeOccurrence();
  VekItem* item = occurrence->getLinkedItem();
  if (relative && stage - 1 <= last) relative->prefetchProperties(stage - 1);
  if (item && stage - 1 <= last) item->prefetchProperties(stage - 1);
  if (stage < 2) return;
  VekDocument* document = itemDocument(item);
  if (document && stage - 2 <= last) document->prefetchProperties(stage - 2);
  if (stage < 3) return;
  if (VekFile* file = documentFile(document)) file->prefetchProperties(stage - 3);
}

// Gives the children sorted by their index property; a null map gives an empty list.
std::vector<VekAbsoluteOccurrence*> byIndex(TYPMapCATUnicodeStringPVoid* children) {
  // The name resolved once: the walks read it for every occurrence.
  static const VekPropertyName* const index = VekPropertyNames::intern(_CteVekPROP_INDICE_OF_ABSOLUTE);
  std::vector<std::pair<int, VekAbsoluteOccurrence*>> indexed;
  if (children)
    for (TYPMapCATUnicodeStringPVoidIterator it = children->beginIterator(); !it.end(); it.next())
      if (auto* child = static_cast<VekAbsoluteOccurrence*>(it.getObject())) {
        child->prefetchProperties(0);
        // The index is entered as 0 for now. Reading it here would touch each child's properties
        // one after the other, which the fetching passes below are there to avoid.
        indexed.emplace_back(0, child);
      }
  // The siblings' properties fetched together, not one after the other: each
  // is the walk's first touch of that occurrence.
  for (const auto& entry : indexed)
    if (const VekPropertySet* set = entry.second->getPropertySet()) set->prefetch(0);
  for (const auto& entry : indexed) entry.second->prefetchProperties(1);
  for (const auto& entry : indexed) entry.second->prefetchProperties(2);
  // The properties have been requested by now, so the real indexes replace the zeros before the
  // sort.
  for (auto& entry : indexed) entry.first = integerOf(entry.second, index);
  // Children with the same index keep their map order, which the stable sort guarantees.
  std::stable_sort(indexed.begin(), indexed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<VekAbsoluteOccurrence*> ordered;
  ordered.reserve(indexed.size());
  for (const auto& entry : indexed) ordered.push_back(entry.second);
  return ordered;
}

std::vector<VekAbsoluteOccurrence*> firstLevel(VekWorkSpace* workSpace) {
  // VekWorkSpace::getFirstLevelAbsoluteOccurrences's answer. The work space
  // files every occurrence of the model: the map's pairs, then the
  // occurrences, are fetched some ahead of their reading (the pairs by a cursor
  // of the table's own: the iterator's order, without reading a pair).
  static const VekPropertyName* const index = VekPropertyNames::intern(_CteVekPROP_INDICE_OF_ABSOLUTE);
  const size_t ahead = 16;
  std::vector<VekAbsoluteOccurrence*> all;
  if (TYPMapCATUnicodeStringPVoid* filed = workSpace->getLinkedAbsoluteOccurrences()) {
    all.reserve(static_cast<size_t>(filed->size()));
    CATHashTabTYPPairCATUnicodeStringPVoid* table = filed->get_map();
    int bucket = 1, position = 0;
    // Moves the table's cursor 16 pairs ahead of the iterator. The loop below then advances both
    // by one per turn, which keeps the distance. A prefetch is a hint and does not fault, so a
    // cursor that has reached the end does no harm.
    for (size_t i = 0; table && i < ahead; ++i) __builtin_prefetch(table->Next(&bucket, &position));
    for (TYPMapCATUnicodeStringPVoidIterator it = filed->beginIterator(); !it.end(); it.next()) {
      if (table) __builtin_prefetch(table->Next(&bucket, &position));
      if (auto* occurrence = static_cast<VekAbsoluteOccurrence*>(it.getObject())) all.push_back(occurrence);
    }
  }
  std::vector<std::pair<int, VekAbsoluteOccurrence*>> found;
  std::unordered_set<VekAbsoluteOccurrence*> seen;
  for (size_t i = 0; i < all.size(); ++i) {
    // The last 16 occurrences have nothing that far ahead of them, hence the bound.
    if (i + ahead < all.size()) all[i + ahead]->prefetchProperties(0);
    VekAbsoluteOccurrence* occurrence = all[i];
    // Occurrences with a parent are reached later through that parent. The set drops one that is
    // filed twice, which would otherwise be written twice with its whole subtree.
    if (occurrence->getLinkedParentAbsoluteOccurrence() || !seen.insert(occurrence).second) continue;
    found.emplace_back(integerOf(occurrence, index), occurrence);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<VekAbsoluteOccurrence*> occurrences;
  occurrences.reserve(found.size());
  for (const auto& entry : found) occurrences.push_back(entry.second);
  return occurrences;
}

// Decides whether an occurrence stays out of the description. The ignore flag is enough by itself,
// while the broken icon counts only if the process manager asks for such nodes to be hidden.
// collectOccurrences and countOccurrences stop at such an occurrence, so its children stay out as
// well.
bool leftOut(VekAbsoluteOccurrence* occurrence) {
  static const VekPropertyName* const ignoreNode = VekPropertyNames::intern(kIsAnIgnoreNode);
  if (flagOf(occurrence, ignoreNode)) return true;
  PROCManager* process = PROCManager::getInstance();
  return process && process->manageInvisibleBrokenIcon() && flagOf(occurrence, fieldNames().brokenIcon);
}

// Derives the kind of element from the current command and process on each call, without
// remembering it. The first test that holds wins, so the order matters: a save in phase 1 or 2 is
// settled before the other commands are looked at. A save in neither phase goes on to the later
// tests.
Element chooseElement() {
  PROCManager* process = PROCManager::getInstance();
  if (!process) return Element::None;
  bool save = process->isCommandSave() || process->isCommandSaveAs() || process->isCommandSaveSelected();
  if (save && process->isPhasePhase1()) return Element::SavePhase1;
  if (save && process->isPhasePhase2()) return Element::SavePhase2;
  if (process->isCommandCreateSpreadsheet()) return Element::SpreadSheet;
  if (process->isCommandImport()) return Element::Import;
  if (process->isProcessStateDetailsFactory()) return Element::StateDetails;
  if (process->isProcessLifeCycleFactory()) return Element::LifeCycle;
  if (process->isProcessBRRSave()) return Element::BRR;
  if (process->isCommandSynchronizeActiveShapes()) return Element::Synchronize;
  return Element::None;
}

bool isStateDetails() {
  PROCManager* process = PROCManager::getInstance();
  return process && process->isProcessStateDetailsFactory();
}

void note(const char* operation, const char* message) {
  JNLManager::getInstance()->writeMsg("%s%s: %s", kClassContext.CastToCharPtr(), operation, message);
}

void error(const char* operation, int code, const CATUnicodeString& argument) {
  EMHManager::getInstance()->writeMsg(kClassContext + operation, code, argument);
}

void handleText(const void* object, char* text) {
  static const char digits[] = "0123456789ABCDEF";
  uintptr_t value = reinterpret_cast<uintptr_t>(object);
  // Fills the text from its last character backwards, four bits per digit, with zeros in front: an
  // address 0x1A2B ends in "1A2B". No terminator is written, so the buffer needs exactly
  // kHandleLength characters and callers must pass that length along.
  for (size_t i = kHandleLength; i-- > 0; value >>= 4) text[i] = digits[value & 15];
}

// The result points either into value or into storage, so both have to stay alive and unchanged
// until the text has been written. The length is handed back so that the caller need not measure
// the text again.
const char* oneLine(const CATUnicodeString& value, std::string& storage, size_t& length) {
  const char* text = value.CastToCharPtr();
  // Up to the first break or the end: the length too when there is none.
  length = std::strcspn(text, "\r\n\t");
  // Most work is avoided here: a text without a break or tab is returned as it stands, with no
  // copy.
  if (!text[length]) return text;
  // The companion's escapes of mapping values; a lone carriage return breaks
  // the line for the companion too.
  CATUnicodeString escaped = value;
  UTILString::replaceNewLineForMappings(escaped);
  escaped.ReplaceAll("\r", "@=@");
  // The escaped string ends with this function, so its characters are copied into the caller's
  // storage before a pointer to them is returned.
  storage = escaped.CastToCharPtr();
  length = storage.size();
  return storage.c_str();
}

}  // namespace vekdesc

using namespace vekdesc;

namespace {

bool isBroken(VekComponent* component) { return component && flagOf(component, fieldNames().brokenIcon); }

// The stages of the walk's look-ahead. Each object of an element's chain is
// fetched in steps (fetchObject), the first at the stage where the link to it
// is found: the occurrence at 0, its relative occurrence and item at 1, the
// item's document at 2, and the document's file once the document's
// properties are there (its type names the link).
const int kWalkStages = 11;
// The document is found at stage 2 and has had its steps 0 to 3 by the end of stage 5. Its type
// property can therefore be read at stage 6 without waiting for memory.
const int kFileFound = 6;

// An occurrence ahead of the one written and what of its chain the stages so
// far found (each link looked up at its stage only).
struct Ahead {
  VekAbsoluteOccurrence* occurrence = nullptr;
  VekRelativeOccurrence* relative = nullptr;
  VekItem* item = nullptr;
  VekDocument* document = nullptr;
  VekFile* file = nullptr;
};

// The link the stage finds.
void findAhead(Ahead& chain, int stage) {
  // The occurrence must be set before stage 1, which follows its links. A missing item or document
  // needs no test, since the later look-ups pass null on. Stages without a link to find do
  // nothing.
  if (stage == 1) {
    chain.relative = chain.occurrence->getLinkedRelativeOccurrence();
    chain.item = chain.occurrence->getLinkedItem();
  } else if (stage == 2) {
    chain.document = itemDocument(chain.item);
  } else if (stage == kFileFound) {
    chain.file = documentFile(chain.document);
  }
}

// A step of fetching an object: its own lines, its property set, the set's
// list, its properties, the bytes of their texts; each step reads only what
// the one before fetched.
void fetchObject(const VekComponent* object, int step) {
  // A negative step means that the object's turn has not come yet, and a step above 4 that it is
  // done. fetchAhead can thus call this for each object of the chain at every stage.
  if (!object || step < 0 || step > 4) return;
  if (step == 0) return object->prefetchProperties(0);
  // Steps 1 to 4 become the property set's own steps 0 to 3.
  if (const VekPropertySet* set = object->getPropertySet()) set->prefetch(step - 1);
}

void fetchAhead(Ahead& chain, int stage) {
  // The link is looked up before the fetching, so an object found at this stage gets its step 0
  // right away.
  findAhead(chain, stage);
  fetchObject(chain.occurrence, stage);
  fetchObject(chain.relative, stage - 1);
  fetchObject(chain.item, stage - 1);
  fetchObject(chain.document, stage - 2);
  fetchObject(chain.file, stage - kFileFound);
}

// The parent of an occurrence's element (an occurrence, else the work space)
// with its item, document and file.
struct Parent {
  VekAbsoluteOccurrence* occurrence = nullptr;
  VekComponent* component = nullptr;
  VekItem* item = nullptr;
  VekDocument* document = nullptr;
  VekFile* file = nullptr;
};

// The parent found for the occurrence: kept when it is the parent already
// found (a sibling's).
void findParent(Parent& found, VekAbsoluteOccurrence* absolute) {
  VekAbsoluteOccurrence* parent = absolute->getLinkedParentAbsoluteOccurrence();
  // Siblings share their parent's chain. Occurrences directly under a work space have no parent
  // occurrence, so for them the chain is looked up each time.
  if (parent && parent == found.occurrence) return;
  // All other fields go back to null, so nothing of the former parent remains when a link of the
  // new one is missing.
  found = Parent{parent};
  VekWorkSpace* workSpace = parent ? nullptr : absolute->getLinkedWorkSpace();
  found.component = parent ? static_cast<VekComponent*>(parent) : workSpace;
  if (parent) {
    found.item = parent->getLinkedItem();
    found.document = itemDocument(found.item);
  } else if (workSpace) {
    // A work space has direct links to its item and its document, so the document is not reached
    // through the item as it is for an occurrence.
    found.item = workSpace->getItem();
    found.document = workSpace->getLinkedDocument();
  }
  found.file = documentFile(found.document);
}

// The document an element for the component is written under.
VekDocument* elementDocument(VekComponent* component) {
  // The kind is asked before each cast, because static_cast would accept a wrong one. Components
  // of other kinds have no document here and so no secondary elements.
  if (component->isAbsolute())
    return itemDocument(static_cast<VekAbsoluteOccurrence*>(component)->getLinkedItem());
  if (component->isWorkSpace()) return static_cast<VekWorkSpace*>(component)->getLinkedDocument();
  return nullptr;
}

const char* documentTypeTag(VekDocument* document, VekComponent* component) {
  // A broken component is tagged as unknown even when its document has a known type.
  if (isBroken(component) || !document) return "Unknown";
  switch (typeOf(document)) {
    case 1:
      return "CATProduct";
    case 2:
      return "CATPart";
    case 3:
      return "CATDrawing";
    case 4:
      return "CATProcess";
    case 5:
      return "CATAnalysis";
    case 6:
      return "CATModel";
    case 7:
      return "DesignTable";
    case 8:
      return "catalog";
    default:
      return "Unknown";
  }
}

// A value of at most ten binary places below 2^43 (a placement in halves,
// quarters, ... of a unit) has a finite decimal expansion: when its digits
// fit in 16 significant ones, "%.16G" prints them exactly, in fixed notation
// (the value lies between 2^-10 and 10^13). The end of the text, or null for
// any other value.
char* exactDecimal(double value, char* out) {
  // Multiplying by 2^10 makes a value with at most ten binary places whole: 2.5 becomes 2560,
  // which splits into 2 and the remainder 512.
  const double scaled = value * 1024.0;
  const double limit = 9007199254740992.0;  // 2^53
  // Written as a negated range so that NaN, for which each comparison is false, is turned away
  // too. The bounds also keep the cast to an integer below within range.
  if (!(scaled > -limit && scaled < limit)) return nullptr;
  const long long whole = static_cast<long long>(scaled);
  // A difference after the round trip means more than ten binary places. Zero is left to the
  // caller, which treats plain and negative zero apart.
  if (static_cast<double>(whole) != scaled || whole == 0) return nullptr;
  const unsigned long long magnitude =
      whole < 0 ? 0ULL - static_cast<unsigned long long>(whole) : static_cast<unsigned long long>(whole);
  const unsigned long long integer = magnitude >> 10;
  // n / 1024 is n * 5^10 / 10^10: ten decimal places.
  unsigned long long places = (magnitude & 1023) * 9765625ULL;
  char fraction[10];
  // Digits are filled from the last place back, which keeps the zeros in front. For 2.5 the
  // remainder 512 gives 5000000000, trimmed below to "5"; for 1.0625 the remainder 64 gives
  // 0625000000, trimmed to "0625".
  for (int i = 9; i >= 0; --i, places /= 10) fraction[i] = static_cast<char>('0' + places % 10);
  int length = 10;
  while (length > 0 && fraction[length - 1] == '0') --length;
  char digits[20];
  // std::to_chars writes no terminator, so the end pointer marks where the digits stop.
  const char* integerEnd = std::to_chars(digits, digits + sizeof digits, integer).ptr;
  int significant = length;
  if (integer) {
    significant += static_cast<int>(integerEnd - digits);
  } else {
    // With a whole part of 0, zeros right after the point are not significant: 0.0625 has the four
    // places "0625" but three significant digits.
    for (int i = 0; i < length && fraction[i] == '0'; ++i) --significant;
  }
  // Beyond 16 digits "%.16G" would round, which this exact text cannot imitate. 1234567 plus
  // 1/1024 needs 7 + 10 = 17 digits and goes back to the caller. Nothing has been written to out
  // up to here.
  if (significant > 16) return nullptr;
  if (whole < 0) *out++ = '-';
  for (const char* d = digits; d != integerEnd; ++d) *out++ = *d;
  if (length) {
    *out++ = '.';
    for (int i = 0; i < length; ++i) *out++ = fraction[i];
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- life

VekDMToXML::VekDMToXML(const char* path)
    : _p_file(nullptr),
      _p_path(path),
      _p_session(nullptr),
      _expected_count(0),
      _written_count(0),
      _write_failed(false),
      _p_out(nullptr),
      _written(false),
      _p_buffer(new char[kBufferSize]),
      _buffered(0) {
  // The companion reads the file once it is asked to: it gets there whole or not at all.
  if (path) _p_out = new UTILExchangeFile(CATUnicodeString(path));
  // Without a path or a stream the pointer stays null. The object can still be used: room then
  // gives no space and writeLine returns, so the lines are dropped.
  _p_file = _p_out ? _p_out->stream() : nullptr;
  if (!_p_file) error("VekDMToXML", kFailedCall, "fopen");
  // Every line goes through the writer's buffer first.
  if (_p_file) std::setvbuf(_p_file, nullptr, _IONBF, 0);
}

VekDMToXML::~VekDMToXML() {
  // Commits a file that no entry point has finished. After closeFile or commitFile the pointer is
  // null, so a file is not committed a second time. The exchange file is deleted after that, since
  // the commit still needs it.
  if (_p_file) commitFile();
  delete _p_out;
  _p_out = nullptr;
  delete[] _p_buffer;
}

// ---------------------------------------------------------------- entry points

void VekDMToXML::execute(VekSession* session) {
  _p_session = session;
  // Both caches are keyed by work space and reflect the model as it was when they were filled.
  // They are emptied before and after the export so that a later one does not read an old order.
  _first_levels.clear();
  _walks.clear();
  if (!session) {
    error("execute", kMissingObject, "ip_session");
  } else if (_p_file) {
    VekWorkSpace* active = session->getCurrentWorkSpace();
    PROCManager* process = PROCManager::getInstance();
    // Only the active work space decides here: if its file type is a catalog, the catalog routines
    // take over, with or without the user's selection.
    if (active && active->getIntegerProperty(kFileType) == DOCUMENT_TYPE_CATALOG) {
      if (process && process->isCommandStateDetailsUpdate()) {
        // The documents the user selected in the status window, by file name.
        CATUnicodeString context;
        CATListValCATUnicodeString partNumbers;
        CATListValCATUnicodeString fileNames;
        RQ3CAAToolsCommon tools;
        // A failed read is reported, but the export goes on with the names that were filled in.
        if (FAILED(tools.readListOfElements(context, partNumbers, fileNames)))
          error("execute", kFailedCall, "readListOfElements");
        executeForCatalogWorkSpaceForUpdateStateDetails(session, fileNames);
      } else {
        executeForCatalogWorkSpace(session);
      }
    } else {
      executeForNonCatalogWorkSpace(session);
    }
  }
  _first_levels.clear();
  _walks.clear();
  PROCManager* process = PROCManager::getInstance();
  // Reached on each path through this method, also without a session or a stream, so the status
  // window's list is removed once the update command has run.
  if (process && process->isCommandStateDetailsUpdate()) {
    ENVManager* env = ENVManager::getInstance();
    if (env) UTILFile::deleteFile(env->getTempDirectory() + kStatusWindowFile);
  }
}

HRESULT VekDMToXML::execute(VekSession* session, TYPVectorPRQ3CAAVekDocument* documents) {
  _p_session = session;
  if (!_p_file) return E_FAIL;
  // Announces one element per listed document, and none for a null list. closeFile compares this
  // number with the elements written.
  writeHeader(documents ? documents->size() : 0, session);
  HRESULT rc = S_OK;
  PROCManager* process = PROCManager::getInstance();
  if (process && process->isCommandUpdateStatus()) rc = writeDescForUpdateStatus(session, documents);
  bool failed = _write_failed;
  closeFile();
  return failed ? E_FAIL : rc;
}

HRESULT VekDMToXML::execute(TYPVectorPVekItem* items) {
  if (!_p_file) return E_FAIL;
  // Writes one group per item, with no header, count or closing root tag, which is why commitFile
  // is called below and not closeFile. A null list gives a file without groups, and null items are
  // skipped.
  for (int i = 0; items && i < items->size(); ++i) {
    VekItem* item = (*items)[i];
    if (!item) continue;
    // The document and the file may be missing. The item still gets its group, with empty strings
    // passed for what could not be found.
    VekDocument* document = itemDocument(item);
    VekFile* file = documentFile(document);
    writeDocGroup(file ? file->get_UID() : CATUnicodeString(), item->get_UID(),
                  document ? document->getStringProperty(kDstUID) : CATUnicodeString(),
                  document ? document->getStringProperty(kNamedRefUID) : CATUnicodeString());
  }
  // Put in its place now rather than at the writer's end, so that the caller
  // learns whether the companion may be asked to read the list.
  commitFile();
  if (_write_failed) error("execute", kFailedCall, _p_out ? _p_out->failure() : "fputs");
  return _write_failed ? E_FAIL : S_OK;
}

void VekDMToXML::writeDocGroup(const CATUnicodeString& fileName, const CATUnicodeString& revUid,
                               const CATUnicodeString& dstUid, const CATUnicodeString& namedRefUid) {
  writeOpenBalise(kDoc);
  writeBalise(kDocFileName, fileName, "", 0);
  writeBalise(kDocRevUID, revUid, "", 0);
  writeBalise(kDocDstUID, dstUid, "", 0);
  writeBalise(kDocNamedRefUID, namedRefUid, "", 0);
  writeCloseBalise(kDoc);
}

// ---------------------------------------------------------------- the walk

void VekDMToXML::executeForNonCatalogWorkSpace(VekSession* session) {
  VekWorkSpace* active = session->getCurrentWorkSpace();
  RQ3CAAVekSession* catia = catiaSession(session);
  // Stays 0 for a session of another class. The value is handed unchanged to each element of this
  // export.
  unsigned char marking = catia ? catia->hasFlatteningWorkspace() : 0;
  PROCManager* process = PROCManager::getInstance();
  bool synchronize = process && process->isCommandSynchronizeActiveShapes();

  // The passive work spaces written: the visible ones, by index.
  std::vector<VekWorkSpace*> passive;
  // A synchronization covers the active work space alone, so passive work spaces and design tables
  // are neither counted nor written.
  if (!synchronize) {
    TYPVectorPVekWorkSpace* ordered = nullptr;
    session->getOrderedPassiveWorkSpaces(ordered);
    for (int i = 0; ordered && i < ordered->size(); ++i) {
      VekWorkSpace* workSpace = (*ordered)[i];
      // The active work space is left out because it is counted and written separately; it would
      // appear twice otherwise.
      if (workSpace && workSpace != active && workSpace->getBooleanProperty(kIsVisible))
        passive.push_back(workSpace);
    }
    // The session hands over the vector, which is deleted here; the work spaces collected from it
    // remain in use below.
    delete ordered;
  }

  // The count is what the walk writes, so that the companion reads every
  // element; only an element whose model chain is incomplete makes it differ.
  int count = active ? getNumberOfObjectsInWsp(active, session) : 0;
  for (VekWorkSpace* workSpace : passive) count += getNumberOfObjectsInWsp(workSpace, session);
  if (!synchronize) count += countDesignTables(session);
  // The count stands in the header, ahead of the elements, so everything has to be counted before
  // the first element is written.
  writeHeader(count, session);

  if (active) {
    // A work space's own element comes first, followed by those of its occurrences, parents before
    // children.
    writeDesc(active, session, nullptr, marking);
    writeDescAssemblyAbsoluteOccurrences(active, session, marking);
  }
  for (VekWorkSpace* workSpace : passive) {
    writeDesc(workSpace, session, nullptr, marking);
    writeDescAssemblyAbsoluteOccurrences(workSpace, session, marking);
  }
  if (!synchronize) writeDesignTables(session, marking);
  closeFile();
}

// The sorted first level is computed on the first request and kept until execute clears the cache.
const std::vector<VekAbsoluteOccurrence*>& VekDMToXML::firstLevelOf(VekWorkSpace* workSpace) {
  auto found = _first_levels.find(workSpace);
  if (found == _first_levels.end()) found = _first_levels.emplace(workSpace, firstLevel(workSpace)).first;
  return found->second;
}

// Counting and writing both go over this list. The model is walked once per work space, and both
// see the same occurrences in the same order.
const std::vector<VekAbsoluteOccurrence*>& VekDMToXML::walkOf(VekWorkSpace* workSpace) {
  auto found = _walks.find(workSpace);
  if (found != _walks.end()) return found->second;
  std::vector<VekAbsoluteOccurrence*>& walk = _walks[workSpace];
  for (VekAbsoluteOccurrence* occurrence : firstLevelOf(workSpace)) collectOccurrences(occurrence, walk);
  return walk;
}

void VekDMToXML::collectOccurrences(VekAbsoluteOccurrence* occurrence,
                                    std::vector<VekAbsoluteOccurrence*>& walk) {
  // Returning here drops the occurrence together with its whole subtree.
  if (leftOut(occurrence)) return;
  // A parent goes in before its children, and each child's subtree before the next child. If A has
  // the children B and C, and B has D, the list reads A, B, D, C.
  walk.push_back(occurrence);
  for (VekAbsoluteOccurrence* child : byIndex(occurrence->getLinkedChildAbsoluteOccurrences()))
    collectOccurrences(child, walk);
}

int VekDMToXML::getNumberOfObjectsInWsp(VekWorkSpace* workSpace, VekSession*) {
  if (!workSpace) return 0;
  const std::vector<VekAbsoluteOccurrence*>& walk = walkOf(workSpace);
  // One for the work space itself, its secondary elements, and one per occurrence of the walk:
  // five occurrences without secondaries make 6.
  int count = 1 + countSecondaryElements(workSpace) + static_cast<int>(walk.size());
  // For other kinds of element countSecondaryElements gives 0, so the loop is spared.
  if (chooseElement() == Element::StateDetails)
    for (VekAbsoluteOccurrence* occurrence : walk) count += countSecondaryElements(occurrence);
  return count;
}

// Counts a subtree by recursion, without building a walk list. It applies the same leftOut rule as
// collectOccurrences, and the two have to stay in step for their numbers to agree.
int VekDMToXML::countOccurrences(VekAbsoluteOccurrence* occurrence, VekSession* session) {
  if (leftOut(occurrence)) return 0;
  int count = 1 + countSecondaryElements(occurrence);
  // A sum: the children in any order.
  if (TYPMapCATUnicodeStringPVoid* children = occurrence->getLinkedChildAbsoluteOccurrences())
    for (TYPMapCATUnicodeStringPVoidIterator it = children->beginIterator(); !it.end(); it.next())
      if (auto* child = static_cast<VekAbsoluteOccurrence*>(it.getObject()))
        count += countOccurrences(child, session);
  return count;
}

int VekDMToXML::countSecondaryElements(VekComponent* component) {
  // Secondary documents count as elements of their own in a state details description and in no
  // other.
  if (chooseElement() != Element::StateDetails) return 0;
  VekDocument* document = elementDocument(component);
  if (!document) return 0;
  TYPVectorPVekLink* links = document->getLinkedSecondaries();
  int count = 0;
  // A link without a secondary adds nothing. A missing vector gives 0 and can still be passed to
  // delete below.
  for (int i = 0; links && i < links->size(); ++i)
    if ((*links)[i] && (*links)[i]->get_Secondary()) ++count;
  delete links;
  return count;
}

void VekDMToXML::writeDescAssemblyAbsoluteOccurrences(VekWorkSpace* workSpace, VekSession* session,
                                                      unsigned char marking) {
  if (!workSpace) return;
  // While one element is written, what the next ones read is fetched, a stage
  // per element ahead: the walk jumps through memory. Each element ahead keeps
  // its chain, so that every link is looked up once on the way.
  const std::vector<VekAbsoluteOccurrence*>& walk = walkOf(workSpace);
  const size_t count = walk.size();
  const size_t stages = static_cast<size_t>(kWalkStages);
  // A ring with one slot more than there are stages: while element i is written, i to i + 11 are
  // in use, and twelve consecutive numbers have different remainders by 12. With fewer slots an
  // element ahead would overwrite the one being written.
  Ahead ahead[kWalkStages + 1];
  // The issued-handle table is as large as the model: its slot for an
  // element is fetched with the element's first stage.
  RQ3CAAVekSession* catia = catiaSession(session);
  // Siblings follow one another in the walk: their parent's chain is found once.
  Parent parent;
  for (size_t i = 0; i < count; ++i) {
    for (size_t stage = 0; stage < stages; ++stage) {
      // Stage 0 goes to the element 11 ahead and stage 10 to the next one. As i advances, each
      // element comes one stage further per turn and is ready when its own turn comes.
      const size_t next = i + stages - stage;
      // Near the end of the walk the far elements do not exist, but nearer ones may, so the loop
      // goes on.
      if (next >= count) continue;
      Ahead& chain = ahead[next % (stages + 1)];
      // The slot still holds an element already written, or nothing yet, so the chain is started
      // afresh.
      if (chain.occurrence != walk[next]) {
        // Met first at a later stage (the walk's first ones): the earlier
        // stages' look-ups first.
        chain = Ahead{walk[next]};
        for (size_t earlier = 0; earlier < stage; ++earlier) findAhead(chain, static_cast<int>(earlier));
      }
      fetchAhead(chain, static_cast<int>(stage));
      if (stage == 0 && catia) {
        char handle[kHandleLength];
        handleText(walk[next], handle);
        // The handle has no terminator, so its length is given with it.
        catia->prefetchIssuedText(std::string_view(handle, kHandleLength));
      }
    }
    Ahead& chain = ahead[i % (stages + 1)];
    // True for the first element of the walk, which no earlier turn could prepare. Each later one
    // was reached at stage 10 while the element before it was written. The links are looked up in
    // order here, because each builds on the one before.
    if (chain.occurrence != walk[i]) {
      chain = Ahead{walk[i]};
      for (int stage = 0; stage <= kFileFound; ++stage) findAhead(chain, stage);
    }
    VekAbsoluteOccurrence* occurrence = chain.occurrence;
    // Anything that is not an absolute occurrence takes the general route, which checks the kind
    // itself.
    if (!occurrence || !occurrence->isAbsolute()) {
      writeDesc(occurrence, session, nullptr, marking);
      continue;
    }
    findParent(parent, occurrence);
    // An incomplete chain writes no element; the count check reports it.
    if (!chain.item || !chain.document || !chain.file || !chain.relative || !parent.component ||
        !parent.item || !parent.document || !parent.file)
      continue;
    // The leading 1 marks an occurrence, as isAbsolute does in writeDesc. Both routes ask for the
    // same complete chain, so a change to the condition above belongs in writeDesc too.
    writeChosenElement(1, session, occurrence, chain.item, chain.document, chain.file, chain.relative,
                       parent.component, parent.item, parent.document, parent.file, marking);
  }
}

// Looks up everything an element needs for one component and passes it on. An occurrence must have
// its full chain and that of its parent, while a work space needs its item, document and file
// only.
void VekDMToXML::writeDesc(VekComponent* component, VekSession* session, VekDocument* catalogDocument,
                           unsigned char marking) {
  if (!component) return;
  unsigned char occurrence = component->isAbsolute();
  VekItem* item = nullptr;
  VekDocument* document = nullptr;
  VekFile* file = nullptr;
  VekRelativeOccurrence* relativeOccurrence = nullptr;
  VekComponent* parentComponent = nullptr;
  VekItem* parentItem = nullptr;
  VekDocument* parentDocument = nullptr;
  VekFile* parentFile = nullptr;
  if (occurrence) {
    auto* absolute = static_cast<VekAbsoluteOccurrence*>(component);
    item = absolute->getLinkedItem();
    document = itemDocument(item);
    file = documentFile(document);
    relativeOccurrence = absolute->getLinkedRelativeOccurrence();
    // Starts empty on each call, so nothing is shared between siblings as it is in the walk.
    Parent parent;
    findParent(parent, absolute);
    parentComponent = parent.component;
    parentItem = parent.item;
    parentDocument = parent.document;
    parentFile = parent.file;
    // An incomplete chain writes no element; the count check reports it.
    if (!item || !document || !file || !relativeOccurrence || !parentComponent || !parentItem ||
        !parentDocument || !parentFile)
      return;
  } else if (component->isWorkSpace()) {
    auto* workSpace = static_cast<VekWorkSpace*>(component);
    item = workSpace->getItem();
    document = workSpace->getLinkedDocument();
    file = workSpace->getFile();
    if (!item || !document || !file) return;
    PROCManager* process = PROCManager::getInstance();
    // Under a catalog, the catalog's item and file take the parent's place; the parent component
    // and document stay null. Without a catalog document all four stay null for a work space.
    if (catalogDocument && process && process->manageCatalog()) {
      parentItem = defaultItem(catalogDocument);
      parentFile = documentFile(catalogDocument);
    }
  } else {
    // Other kinds of component write nothing.
    return;
  }
  writeChosenElement(occurrence, session, component, item, document, file, relativeOccurrence,
                     parentComponent, parentItem, parentDocument, parentFile, marking);
}

void VekDMToXML::writeChosenElement(unsigned char occurrence, VekSession* session, VekComponent* component,
                                    VekItem* item, VekDocument* document, VekFile* file,
                                    VekRelativeOccurrence* relativeOccurrence, VekComponent* parentComponent,
                                    VekItem* parentItem, VekDocument* parentDocument, VekFile* parentFile,
                                    unsigned char marking) {
  // The kind is chosen anew for each element, so the command and phase must not change while a
  // description is being written.
  switch (chooseElement()) {
    case Element::SavePhase1:
      writeDescForSavePhase1(occurrence, session, component, item, document, file, relativeOccurrence,
                             parentComponent, parentItem, parentDocument, parentFile, marking);
      break;
    case Element::SavePhase2:
      // The second phase gets the component, its document and its relative occurrence; the item,
      // the file and the parent's chain are passed as null, so its writer must not rely on them.
      writeDescForSavePhase2(occurrence, session, component, nullptr, document, nullptr, relativeOccurrence,
                             nullptr, nullptr, nullptr, nullptr);
      break;
    case Element::SpreadSheet:
      writeDescForCreateSpreadSheet(occurrence, session, component, item, document, file, relativeOccurrence,
                                    parentComponent, parentItem, parentDocument, parentFile, marking);
      break;
    case Element::Import:
      writeDescForImport(occurrence, session, component, item, document, file, relativeOccurrence,
                         parentComponent, parentItem, parentDocument, parentFile, marking);
      break;
    case Element::StateDetails:
      writeDescForStateDetails(occurrence, session, component, item, document, file);
      break;
    case Element::LifeCycle:
      writeDescForLifeCycle(occurrence, session, component, item, document, file);
      break;
    case Element::BRR:
      writeDescForBRR(occurrence, session, component, item, document, file, relativeOccurrence,
                      parentComponent, parentItem, parentDocument, parentFile);
      break;
    case Element::Synchronize:
      // A synchronization uses the elements of the first save phase, with the marking forced to 0
      // whatever the session says.
      writeDescForSavePhase1(occurrence, session, component, item, document, file, relativeOccurrence,
                             parentComponent, parentItem, parentDocument, parentFile, 0);
      break;
    case Element::None:
      break;
  }
}

// ---------------------------------------------------------------- header and close

void VekDMToXML::writeHeader(int count, VekSession* session) {
  // The order is fixed by nesting: the root tag stays open for the elements and is closed by
  // closeFile, while the options block is opened and closed here.
  writeLine(kDeclaration.CastToCharPtr());
  writeOpenBalise(kDescFile);
  writeOpenBalise(kOptions);

  ENVManager* env = ENVManager::getInstance();
  writeOpenBalise(kCATIAEnvironment);
  writeValue(env ? env->getCatiaEnvironmentName() : CATUnicodeString());
  writeValue(env ? env->getCatiaFullVersion() : CATUnicodeString());
  writeCloseBalise(kCATIAEnvironment);

  // Design tables are saved unless the user was asked and said no.
  bool saveDesignTables = true;
  // Without a session, or if the question was not asked, the error is reported and the value stays
  // at yes.
  if (!session || !session->getBooleanProperty(kDesignTableAsked))
    error("writeHeader", kMissingObject, kDesignTableAskedName);
  else if (!session->getBooleanProperty(kDesignTableManaged))
    saveDesignTables = false;
  writeOpenBalise(kSaveDesignTables);
  writeValue(saveDesignTables ? "1" : "0");
  writeCloseBalise(kSaveDesignTables);

  PROCManager* process = PROCManager::getInstance();
  RQ3CAAVekSession* catia = catiaSession(session);
  unsigned char oneFile = 0;
  if (catia) catia->getSaveAllSheetsInOneFileValue(oneFile);
  // oneFile can be nonzero only if catia was not null above, so the last test may call through the
  // pointer without checking it again.
  if (oneFile && process && process->isPhasePhase1() && catia->get_is_there_drawing()) {
    writeOpenBalise(kSingleFiles);
    writeValue(env ? env->catiaVectorialExtensions() : CATUnicodeString());
    writeCloseBalise(kSingleFiles);
  }
  if (process && process->isProcessStateDetails()) writeRootDocForStateDetail();

  writeCloseBalise(kOptions);
  writeBalise(kNBElements, count);
  // Kept for closeFile, which compares it with the number of item elements opened.
  _expected_count = count;
}

void VekDMToXML::writeRootDocForStateDetail() {
  CATUnicodeString name;
  CATDocument* document = nullptr;
  RQ3CAAToolsCommon tools;
  // Without an active document the name stays empty, and the context block is written all the
  // same.
  if (SUCCEEDED(tools.getActiveCATDocument(document, 0)) && document) {
    CATUnicodeString directory;
    UTILFile::splitPathAndFileName(document->StorageName(), directory, name);
  }
  writeOpenBalise(kContext);
  writeValue(name);
  writeCloseBalise(kContext);
}

void VekDMToXML::closeFile(const char* operation) {
  // commitFile clears the pointer, so a second call returns here and does not write the root's end
  // tag again.
  if (!_p_file) return;
  // Has to come before the commit, which empties the buffer for the last time.
  writeCloseBalise(kDescFile);
  commitFile();
  if (_write_failed) error("closeFile", kFailedCall, _p_out ? _p_out->failure() : "fputs");
  // Compared after the commit: a difference is reported, but the file stays where it was put.
  if (_expected_count != _written_count) error(operation, kCountMismatch, CATUnicodeString());
}

void VekDMToXML::commitFile() {
  // The lines went through the buffers: one flush, checked, before the file
  // takes the path's place (no one reads it before).
  flushBuffer();
  // Some write errors show up only when the stream is flushed, so its result counts as well.
  if (_p_file && std::fflush(_p_file) != 0) _write_failed = true;
  // From here on room gives no space, so later lines are dropped, and the destructor does not
  // commit again.
  _p_file = nullptr;
  if (!_p_out) return;
  // The exchange file is told of a failed write before the commit, so that an incomplete text does
  // not take the path's place.
  if (_write_failed) _p_out->fail("fputs");
  _written = SUCCEEDED(_p_out->commit());
  // A failed commit sets the same flag as a failed line, so callers have one thing to check after
  // this.
  if (!_written) _write_failed = true;
}

// ---------------------------------------------------------------- line primitives

void VekDMToXML::writeLine(const char* text) { writeLine("", 0, text, std::strlen(text), "", 0); }

void VekDMToXML::writeLine(const char* prefix, const char* text, const char* suffix) {
  writeLine(prefix, std::strlen(prefix), text, std::strlen(text), suffix, std::strlen(suffix));
}

void VekDMToXML::writeLine(const char* prefix, size_t p, const char* text, size_t t, const char* suffix,
                           size_t s) {
  // One more than the three parts, for the line break.
  char* out = room(p + t + s + 1);
  // Null means that there is no stream, or that the line is longer than the whole buffer. In the
  // second case room has already emptied the buffer, so writing straight to the stream keeps the
  // lines in order. The four writes stop at the first failure.
  if (!out) {
    if (!_p_file) return;
    const bool written = fwrite_unlocked(prefix, 1, p, _p_file) == p &&
                         fwrite_unlocked(text, 1, t, _p_file) == t &&
                         fwrite_unlocked(suffix, 1, s, _p_file) == s && fputc_unlocked('\n', _p_file) != EOF;
    if (!written) _write_failed = true;
    return;
  }
  std::memcpy(out, prefix, p);
  std::memcpy(out + p, text, t);
  std::memcpy(out + p + t, suffix, s);
  out[p + t + s] = '\n';
}

// Reserves n bytes in the buffer and counts them as used at once, so the caller has to fill all of
// them before the next flush.
char* VekDMToXML::room(size_t n) {
  if (!_p_file) return nullptr;
  // The lines are put together in the writer's own buffer, which goes to the
  // stream a block at a time (this thread's alone: no lock).
  if (_buffered + n > kBufferSize) {
    // Flushed even when the request turns out too large below, because the earlier lines must
    // reach the stream before the caller writes past the buffer.
    flushBuffer();
    if (n > kBufferSize) return nullptr;
  }
  char* out = _p_buffer + _buffered;
  _buffered += n;
  return out;
}

void VekDMToXML::flushBuffer() {
  // A short write sets the flag, which nothing here clears again. The buffer is emptied either
  // way, so writing can go on and the failure is reported at the end.
  if (_buffered && _p_file && fwrite_unlocked(_p_buffer, 1, _buffered, _p_file) != _buffered)
    _write_failed = true;
  _buffered = 0;
}

void VekDMToXML::writeTagLine(const char* name, size_t n, bool closing) {
  const size_t open = closing ? 2 : 1;
  // Space for the opening characters, the name, ">" and the line break: "Doc" takes 3 + 1 + 2 = 6
  // bytes to open and 7 to close.
  char* out = room(n + open + 2);
  if (!out) return writeLine(closing ? "</" : "<", open, name, n, ">", 1);
  out[0] = '<';
  out[1] = '/';  // overwritten by the name when opening
  std::memcpy(out + open, name, n);
  out[open + n] = '>';
  out[open + n + 1] = '\n';
}

// Remembers the lengths of tags by the address of their text, since the same constants are written
// again and again.
size_t VekDMToXML::tagLength(const CATUnicodeString& tag, const char* bytes) {
  const auto address = reinterpret_cast<uintptr_t>(bytes);
  // The mask picks a slot inside the table, which requires kTagSlots to be a power of two. Each
  // slot holds one tag: a second tag falling on it replaces the first, which is then measured
  // again when it returns.
  TagLength& known = _tag_lengths[((address >> 4) ^ (address >> 12)) & (kTagSlots - 1)];
  if (known.bytes == bytes) return known.length;
  known.tag = tag;
  known.bytes = bytes;
  known.length = std::strlen(bytes);
  return known.length;
}

void VekDMToXML::writeTagged(const char* name, const char* text, size_t t) {
  writeTagged(name, std::strlen(name), text, t);
}

void VekDMToXML::writeTagged(const char* name, size_t n, const char* text, size_t t) {
  // "<name>", the value, "</name>": three lines in one go.
  char* out = room(2 * n + t + 8);
  if (!out) {
    // Too long for the buffer as one piece, or no stream: the same three lines go out one by one,
    // each finding its own way.
    writeTagLine(name, n, false);
    writeLine("", 0, text, t, "", 0);
    return writeTagLine(name, n, true);
  }
  out[0] = '<';
  std::memcpy(out + 1, name, n);
  out += n + 1;
  out[0] = '>';
  out[1] = '\n';
  std::memcpy(out + 2, text, t);
  out += t + 2;
  out[0] = '\n';
  out[1] = '<';
  out[2] = '/';
  std::memcpy(out + 3, name, n);
  out += n + 3;
  out[0] = '>';
  out[1] = '\n';
}

void VekDMToXML::writeOpenBalise(const char* tag) {
  // Opening an item element is what raises the count that closeFile checks. The closing tag leaves
  // it alone, so an element counts once.
  if (std::strcmp(tag, kItemInfo.CastToCharPtr()) == 0) ++_written_count;
  writeTagLine(tag, std::strlen(tag), false);
}

void VekDMToXML::writeOpenBalise(const CATUnicodeString& tag) {
  // The same count as in the overload for plain text, so it does not matter which of the two opens
  // the element.
  if (tag == kItemInfo) ++_written_count;
  const char* text = tag.CastToCharPtr();
  writeTagLine(text, tagLength(tag, text), false);
}

void VekDMToXML::writeCloseBalise(const char* tag) { writeTagLine(tag, std::strlen(tag), true); }

void VekDMToXML::writeCloseBalise(const CATUnicodeString& tag) {
  const char* text = tag.CastToCharPtr();
  writeTagLine(text, tagLength(tag, text), true);
}

void VekDMToXML::writeBalise(const CATUnicodeString& tag, const CATUnicodeString& value,
                             const CATUnicodeString& defaultValue, unsigned char force) {
  // An element without value and default is left out, unless force asks for it to be written with
  // an empty line.
  if (value.IsNull() && defaultValue.IsNull() && !force) return;
  if (tag == kItemInfo) ++_written_count;
  std::string storage;
  size_t length = 0;
  // The text may lie in storage, which therefore has to live until writeTagged has copied it.
  const char* text = oneLine(value.IsNull() ? defaultValue : value, storage, length);
  const char* name = tag.CastToCharPtr();
  writeTagged(name, tagLength(tag, name), text, length);
}

void VekDMToXML::writeBalise(const CATUnicodeString& tag, int value) {
  if (tag == kItemInfo) ++_written_count;
  char text[16];
  // Sixteen characters are enough for the longest int, "-2147483648" with 11. There is no
  // terminator, so the length comes from the end pointer.
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  const char* name = tag.CastToCharPtr();
  writeTagged(name, tagLength(tag, name), text, static_cast<size_t>(end - text));
}

void VekDMToXML::writeBalise(const CATUnicodeString& tag, const void* handle) {
  if (tag == kItemInfo) ++_written_count;
  const std::string text = win::pointerText(handle);
  writeTagged(tag.CastToCharPtr(), text.c_str(), std::strlen(text.c_str()));
}

// An empty value still gives a line. Blocks that list several values, such as the CATIA
// environment in writeHeader, thus keep each value at its place.
void VekDMToXML::writeValue(const CATUnicodeString& value) {
  std::string storage;
  size_t length = 0;
  const char* text = oneLine(value, storage, length);
  writeLine("", 0, text, length, "", 0);
}

void VekDMToXML::writeBaliseFileType(VekDocument* document, int mode, VekComponent* component) {
  // The tag is worked out on each call. The opening and the closing call need the same document,
  // component and broken flag, or their tags will not match. Modes other than 1 and 2 write
  // nothing.
  const char* tag = documentTypeTag(document, component);
  if (mode == 1)
    writeOpenBalise(tag);
  else if (mode == 2)
    writeCloseBalise(tag);
}

// The block is left open for the elements of the list, and the caller has to close it.
void VekDMToXML::writeListHeader(const CATUnicodeString& block, int count) {
  writeOpenBalise(block);
  writeBalise(kNBElements, count);
}

void VekDMToXML::getMatrixString(const double* matrix, char* buffer) {
  if (!buffer) return;
  // Set first, so that a missing matrix gives an empty string.
  buffer[0] = '\0';
  if (!matrix) return;
  // std::to_chars with 16 significant digits is "%.16G" in lower case and
  // ignores the locale (always a point); 12 values of at most 24 characters
  // and their blanks fit in the 512 the caller holds.
  // A whole number below 10^15 (the 0s and 1s of a rotation) is its digits.
  char* end = buffer;
  for (int i = 0; i < 12; ++i) {
    if (i) *end++ = ' ';
    const double value = matrix[i];
    // The range is tested before the cast, which would be undefined for larger values or NaN.
    // Negative zero is excluded because an integer would lose its sign.
    if (value > -1e15 && value < 1e15 && value == static_cast<double>(static_cast<long long>(value)) &&
        !(value == 0 && std::signbit(value))) {
      end = std::to_chars(end, buffer + 511, static_cast<long long>(value)).ptr;
      continue;
    }
    // Tried before the general conversion: it handles values such as 2.5 and gives null, without
    // having written anything, for the rest.
    if (char* exact = exactDecimal(value, end)) {
      end = exact;
      continue;
    }
    char* start = end;
    // Limited to 511 characters, which leaves one for the terminator.
    end = std::to_chars(end, buffer + 511, value, std::chars_format::general, 16).ptr;
    // Turns the exponent into upper case, as "%.16G" has it: "1e-05" becomes "1E-05".
    for (char* c = start; c != end; ++c)
      if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  }
  *end = '\0';
}

bool VekDMToXML::isDocumentSelectedInStateDetailsUpdate(const CATListValCATUnicodeString& fileNames,
                                                        VekWorkSpace* workSpace, VekComponent* component,
                                                        VekDocument* document) {
  CATUnicodeString name;
  CATUnicodeString directory;
  // The first object given decides, in the order work space, component, document. A work space has
  // its short file name at hand, while for the others the name is cut from the full path.
  if (workSpace)
    name = workSpace->getStringProperty(kShortFileName);
  else if (component)
    UTILFile::splitPathAndFileName(component->getStringProperty(kFullPathName), directory, name);
  else if (document)
    UTILFile::splitPathAndFileName(document->getStringProperty(kFullPathName), directory, name);
  // The list counts from 1. The names must be equal in full, and an empty list selects nothing.
  for (int i = 1; i <= fileNames.Size(); ++i)
    if (fileNames[i] == name) return true;
  return false;
}
