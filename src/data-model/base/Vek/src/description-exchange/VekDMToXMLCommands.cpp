// The elements of the other requests: import, background load-update-save,
// spreadsheets, life cycle, state details with their secondary parts, and
// the status update; and, for each request, those of a catalog-specific
// document and of a design table. What each kind writes, and in which order,
// is one table (the position of every field in every kind); what a field
// writes is one case, where the kinds that write it differently say so.
#include <algorithm>
#include <utility>
#include <vector>

#include "ENVManager.h"
#include "EnumLinkType.h"
#include "PROCManager.h"
#include "RQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPVekLink.h"
#include "UTILNumberedTable.h"
#include "VekAbsoluteOccurrence.h"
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
#include "VekWorkSpace.h"
#include "WinError.h"

using namespace vekdesc;

namespace {

// The order of these enumerators carries no meaning for the output, since the position tables
// decide it. A new field needs an enumerator here, a row in a position table and a case in
// writeElementField. Without the row no kind writes it.
enum class Field {
  TypeOpenTag,
  ItemInfoOpenTag,
  PointerAddress,
  InstanceName,
  OccUID,
  InstDescription,
  ParentPartNumber,
  ParentInstanceName,
  ParentDocName,
  ParentDstUID,
  ParentComp,
  ParentItemRevUID,
  // Stands for a group rather than one value. The main table gives the group a single place, and
  // writeElementField replaces it there with the fields of one of the two dat-version tables,
  // chosen per document.
  DatVersionFields,
  Matrix,
  Scenes,
  MatrixAction,
  PartNumber,
  DstUID,
  Type,
  // Placed either by the main table (IM, BR, SS, US, C1) or by the table for a dat version other
  // than "0", and no kind has it in both. A kind placed in both would write the value twice.
  ItemRevUID,
  // This field and DstVersion have rows only in the table for dat version "0", so a document with
  // another version gets neither. NamedRefUID is the opposite case.
  DateLastModification,
  DstVersion,
  NamedRefUID,
  OldModelName,
  BVRDate,
  Nomenclature,
  FileName,
  OldFileName,
  FileVersion,
  CheckAction,
  MAJ,
  ModifiedFlag,
  DocUUID,
  IsDocSelected,
  MappingAttributes,
  MappingInst,
  Sheets,
  AnalysisFiles,
  SkippedOcc,
  LinkedDocs,
  DesignTableBlocks,
  Shapes,
  ActivateShapes,
  DefaultShape,
  // This field and the two overrides after it are written only when the element describes an
  // absolute occurrence. For a work space or a document the position stays in the order but yields
  // nothing.
  AbsoluteMatrix,
  VisibleOverrides,
  ScenesOverrides,
  // A list inside the element itself, for IM, BR, LC and US. State details have no such place,
  // because there each secondary gets an element of its own of kind SX.
  Secondaries,
  Externals,
  DesignTableInfo,
  PartComposites,
  ItemInfoCloseTag,
  TypeCloseTag,
};

// The position of each field in each kind (the columns of Kind); 0: the kind
// has no such field.
// clang-format off
#define VEK_ELEMENT_ORDER(X)                                                               \
  /* field              IM  BR  SS  LC  SD  SX  US  C1  C2  CB  CS  CI  D1  D2  DB  DD  DL  DS  DI */ \
  X(TypeOpenTag,         1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1) \
  X(ItemInfoOpenTag,     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2) \
  X(PointerAddress,      3,  3,  0,  3,  3,  0,  3,  3,  3,  3,  0,  3,  3,  0,  3,  3,  0,  0,  3) \
  X(InstanceName,        4,  4,  3,  4,  4,  3,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(OccUID,              5,  5,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(InstDescription,     6,  6,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(ParentPartNumber,    7,  7,  4,  0,  0,  0,  0,  4,  0,  4,  3,  4,  4,  0,  0,  0,  0,  3,  4) \
  X(ParentInstanceName,  8,  8,  5,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(ParentDocName,       9,  9,  6,  0,  0,  0,  0,  5,  0,  5,  4,  5,  5,  0,  0,  0,  0,  4,  5) \
  X(ParentDstUID,       10, 10,  7,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(ParentComp,         11, 11,  8,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(ParentItemRevUID,   12, 12,  9,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(DatVersionFields,   18, 18, 10,  8,  8,  7,  0, 10,  0,  9,  8,  9,  9,  0,  6,  7,  5,  8,  9) \
  X(Matrix,             13, 13, 11,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(Scenes,             42,  0, 12,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(MatrixAction,       14, 14, 13,  5,  5,  4,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(PartNumber,         15, 15, 14,  6,  6,  5,  0,  6,  0,  6,  5,  6,  6,  0,  4,  4,  3,  5,  6) \
  X(DstUID,             16, 16, 15,  7,  7,  6,  6,  7,  0,  7,  6,  7,  7,  0,  5,  5,  4,  6,  7) \
  X(Type,               17, 17, 16, 10, 10, 14,  4,  8,  0,  8,  7,  8,  8,  0,  0,  6,  0,  7,  8) \
  X(ItemRevUID,         19, 19, 17,  0,  0,  0,  7,  9,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(OldModelName,       20, 20, 18,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(BVRDate,            21, 21,  0,  0, 12, 10,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(Nomenclature,       22, 22,  0,  0,  0,  0,  0, 11,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(FileName,           23, 23, 19,  9,  9,  8,  5, 12,  0, 10,  9, 10, 10,  0,  7,  8,  6,  9, 10) \
  X(OldFileName,        24, 24,  0,  0,  0,  0,  0, 13,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(FileVersion,        25, 25, 20, 11, 11,  9,  0, 14,  0, 11, 10, 11, 11,  0,  8,  9,  7, 10, 11) \
  X(CheckAction,        26, 26,  0, 12,  0,  0,  0,  0,  0, 12, 11, 12, 12,  0,  9, 10,  8, 11, 12) \
  X(MAJ,                27, 27, 21, 13, 13, 11,  0, 15,  0, 13, 12, 13, 13,  0, 10, 11,  9, 12, 13) \
  X(ModifiedFlag,       28, 28, 22,  0, 14, 12,  0, 16,  0, 14, 13, 14, 14,  0, 11, 12,  0, 13, 14) \
  X(DocUUID,            29, 29, 23,  0,  0,  0,  0, 17,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(IsDocSelected,       0,  0,  0,  0, 15,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 13,  0,  0,  0) \
  X(MappingAttributes,  30, 30, 24, 14, 16, 13,  0, 18,  0, 15, 14, 15, 15,  0, 12, 14,  0, 14, 15) \
  X(MappingInst,        31, 31,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(Sheets,             32, 32,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(AnalysisFiles,      33, 33,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(SkippedOcc,         34, 34,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(LinkedDocs,         35, 35, 25,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(DesignTableBlocks,  36, 36,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(Shapes,             37, 37,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(ActivateShapes,     38, 38,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(DefaultShape,       39, 39,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(AbsoluteMatrix,     40, 40,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(VisibleOverrides,   41,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(ScenesOverrides,    43,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(Secondaries,        44, 41,  0, 15,  0,  0,  8,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(Externals,          45,  0,  0,  0,  0,  0,  0,  0,  4,  0,  0, 16,  0,  3,  0,  0,  0,  0, 16) \
  X(DesignTableInfo,     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 16,  0, 13,  0,  0, 15, 17) \
  X(PartComposites,     46, 42,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0) \
  X(ItemInfoCloseTag,   47, 43, 26, 16, 17, 15,  9, 19,  5, 16, 15, 17, 17,  4, 14, 15, 10, 16, 18) \
  X(TypeCloseTag,       48, 44, 27, 17, 18, 16, 10, 20,  6, 17, 16, 18, 18,  5, 15, 16, 11, 17, 19)

// The dat-version fields (DatVersionFields above), in their order inside the
// group: when the document's dat version is exactly "0", and otherwise.
#define VEK_DAT_VERSION_ZERO_ORDER(X)                                                      \
  /* field              IM  BR  SS  LC  SD  SX  US  C1  C2  CB  CS  CI  D1  D2  DB  DD  DL  DS  DI */ \
  X(DateLastModification, 1, 2, 0,  0,  2,  1,  0,  2,  0,  2,  2,  2,  2,  0,  2,  2,  0,  2,  2) \
  X(DstVersion,          2,  1,  1,  1,  1,  0,  0,  1,  0,  1,  1,  1,  1,  0,  1,  1,  1,  1,  1)
// IM, BR, SS and C1 have no ItemRevUID here because the main table already places it for them.
// Order matters per kind: SD writes NamedRefUID and then ItemRevUID, LC the reverse. US, C2 and D2
// are zero throughout, matching their zero for DatVersionFields in the main table.
#define VEK_DAT_VERSION_OTHER_ORDER(X)                                                     \
  /* field              IM  BR  SS  LC  SD  SX  US  C1  C2  CB  CS  CI  D1  D2  DB  DD  DL  DS  DI */ \
  X(NamedRefUID,         1,  1,  1,  2,  1,  1,  0,  1,  0,  1,  1,  1,  1,  0,  1,  1,  1,  1,  1) \
  X(ItemRevUID,          0,  0,  0,  1,  2,  2,  0,  0,  0,  2,  2,  2,  2,  0,  2,  2,  2,  2,  2)
// clang-format on

struct Cell {
  Field field;
  // Indexed directly by Kind, so the columns of the tables must stay in the order of that
  // enumeration. A column inserted in one place only would shift the fields of the kinds after it.
  int position[kKinds];
};

// Turns one table row into a Cell: the first argument becomes the Field enumerator and the
// remaining numbers fill the position array. A row with more than kKinds numbers does not compile,
// while a shorter one would leave its last kinds at 0, that is, without the field.
#define VEK_CELL(field, ...) {Field::field, {__VA_ARGS__}},
constexpr Cell kElementOrder[] = {VEK_ELEMENT_ORDER(VEK_CELL)};
constexpr Cell kDatZeroOrder[] = {VEK_DAT_VERSION_ZERO_ORDER(VEK_CELL)};
constexpr Cell kDatOtherOrder[] = {VEK_DAT_VERSION_OTHER_ORDER(VEK_CELL)};
#undef VEK_CELL

// No position is taken twice in a kind.
template <size_t N>
constexpr bool eachKindDistinct(const Cell (&cells)[N]) {
  for (int kind = 0; kind < kKinds; ++kind) {
    // Gathers one kind's column across the rows. Fields a kind lacks leave repeated zeros in it
    // (C2 uses just six rows of the main table), so the assertion below relies on distinct
    // accepting a repeated 0.
    int column[N] = {};
    for (size_t i = 0; i < N; ++i) column[i] = cells[i].position[kind];
    if (!UTILNumbering::distinct(column)) return false;
  }
  return true;
}
// Checked while compiling because orderOf sorts by position alone and std::sort keeps no order
// between equal keys. Two fields sharing a position could come out either way round in the file.
static_assert(eachKindDistinct(kElementOrder) && eachKindDistinct(kDatZeroOrder) &&
                  eachKindDistinct(kDatOtherOrder),
              "a position is taken twice in an element kind");

// Turns one column into the list of fields to write. For C2 the main table holds 1, 2, 3, 4, 5 and
// 6 for TypeOpenTag, ItemInfoOpenTag, PointerAddress, Externals, ItemInfoCloseTag and
// TypeCloseTag, and exactly these come out, in that order. Rows with 0 are dropped before the
// sort.
template <size_t N>
std::vector<Field> orderOf(const Cell (&cells)[N], Kind kind) {
  std::vector<std::pair<int, Field>> placed;
  for (const Cell& cell : cells)
    if (cell.position[kind] > 0) placed.emplace_back(cell.position[kind], cell.field);
  std::sort(placed.begin(), placed.end(),
            [](const std::pair<int, Field>& a, const std::pair<int, Field>& b) { return a.first < b.first; });
  std::vector<Field> out;
  for (const auto& p : placed) out.push_back(p.second);
  return out;
}

// The three tables sorted ahead of time, one list per kind, so that writing an element is a plain
// walk through a list. A kind absent from a table has an empty list, which writes nothing.
struct Orders {
  std::vector<Field> main[kKinds], zero[kKinds], other[kKinds];
  Orders() {
    for (int k = 0; k < kKinds; ++k) {
      main[k] = orderOf(kElementOrder, static_cast<Kind>(k));
      zero[k] = orderOf(kDatZeroOrder, static_cast<Kind>(k));
      other[k] = orderOf(kDatOtherOrder, static_cast<Kind>(k));
    }
  }
};

const Orders& orders() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and the sorting happens once for all elements.
  static const Orders all;
  return all;
}

// A missing item counts as not being a catalog component, so callers need no null test of their
// own.
bool isCatalogComp(VekItem* item) { return item && item->getBooleanProperty(kCatalogComp); }

// The cast is unchecked: the flag must be set only when the component really is an absolute
// occurrence. With the flag at 0 the result is null, and the occurrence-only fields test for that.
VekAbsoluteOccurrence* asOccurrence(unsigned char occurrence, VekComponent* component) {
  return occurrence ? static_cast<VekAbsoluteOccurrence*>(component) : nullptr;
}

}  // namespace

// Decides the modified flag that IM and SS write, and whether the document has already appeared in
// this file. It has to run before writeElement, which reads modified, alreadyWritten, ownModified
// and marking from the sources.
void VekDMToXML::markDocument(ElementSources& s, unsigned char marking) {
  s.marking = marking;
  // Kept apart from the flag finally written: the mapping attributes later test the component's
  // own value, where -1 on a marked element means that no component is passed on.
  s.ownModified = s.component->getIntegerProperty(kModifiedFlag);
  // Without marking the component's flag is taken as it stands, even -1, and the document's
  // written mark is neither read nor set.
  if (!marking) {
    s.modified = s.ownModified;
    return;
  }
  // Read before the mark is set further down. In the other order even the first element of a
  // document would look like a repeat and get -1.
  s.alreadyWritten = s.document->getBooleanProperty(kIsAlreadyWritten) != 0;
  if (s.alreadyWritten) {
    s.modified = -1;
    return;
  }
  int flag = s.ownModified;
  // An own flag of -1 falls back to the work space of the same document. For example, an
  // occurrence with -1 whose document's work space has 1 is written with 1; without a session or
  // such a work space it stays -1.
  if (flag == -1 && s.session)
    if (VekWorkSpace* workSpace = s.session->getWorkSpace(s.document->get_UID()))
      flag = workSpace->getIntegerProperty(kModifiedFlag);
  // The mark lives on the document and outlasts this element, so the next marked element of the
  // same document gets -1. For a catalog, writeCatalogFile sets it back to 0 on the documents it
  // may write before the first element goes out.
  s.document->addBooleanProperty(kIsAlreadyWritten, 1);
  s.modified = flag;
}

// The opening and closing tags are fields in the table like the others, so nothing is added around
// this loop. Field is local to this source file, which is why the member functions take it as an
// int and cast it back.
void VekDMToXML::writeElement(int kind, ElementSources& s) {
  for (Field field : orders().main[kind]) writeElementField(kind, static_cast<int>(field), s);
}

// Replaces the fields whose value comes from the secondary or is specific to its element. True
// means the field is dealt with, even if nothing was written. False sends it to the common switch,
// which uses the primary's component and document, as for MAJ or BVRDate. The caller must have set
// s.secondary.
bool VekDMToXML::writeSecondaryField(int which, ElementSources& s) {
  switch (static_cast<Field>(which)) {
    case Field::InstanceName:
      // The instance name of a secondary is its part number, so InstanceName and PartNumber carry
      // the same value in this element.
      writeBalise(kInstanceName, s.secondary->getStringProperty(kPartNumber), "", 0);
      return true;
    case Field::PartNumber:
      writeBalise(kPartNumber, s.secondary->getStringProperty(kPartNumber), "", 0);
      return true;
    case Field::DstUID:
      writeBalise(kDstUID, s.secondary->getStringProperty(kDstUID), kError, 0);
      return true;
    case Field::Type: {
      // "CatalogComp" when the primary document's default item is a catalog component.
      VekItem* primaryItem = defaultItem(s.document);
      // A primary without a default item does not stop the element: the type is written empty and
      // the failure is kept in the sources for writeAllSecondariesForStateDetail to return.
      s.result = primaryItem ? S_OK : E_FAIL;
      writeBalise(kType, primaryItem && primaryItem->getBooleanProperty(kCatalogComp) ? "CatalogComp" : "",
                  "", 0);
      return true;
    }
    case Field::ItemRevUID:
      // The primary's item, without the broken-icon rule.
      if (s.item) writeBalise(kItemRevUID, s.item->getStringProperty(kItemRevUID), "", 0);
      return true;
    case Field::NamedRefUID:
      writeBalise(kNamedRefUID, s.secondary->getStringProperty(kNamedRefUID), "", 0);
      return true;
    case Field::FileName:
      // The display name here and the version in the next case are worked out by
      // writeAllSecondariesForStateDetail before the element starts; the secondary is not asked
      // again.
      writeBalise(kFileName, s.displayName, "", 0);
      return true;
    case Field::FileVersion:
      writeBalise(kFileVersion, s.version, "", 0);
      return true;
    case Field::ModifiedFlag:
      // The secondary document's boolean.
      writeBalise(kModifiedFlag, s.secondary->getBooleanProperty(kModifiedFlag) ? 1 : 0);
      return true;
    default:
      return false;
  }
}

// Used for elements that describe a document rather than a work space or occurrence: the document
// is passed both as component and as document, and the occurrence flag is 0. The document must not
// be null, while item, file and the parents may be, as in phase 2 of a save.
void VekDMToXML::writeDocumentElement(int kind, VekSession* session, VekItem* item, VekDocument* document,
                                      VekFile* file, VekItem* parentItem, VekFile* parentFile,
                                      unsigned char marking) {
  ElementSources s(0, session, document, item, document, file, nullptr, nullptr, parentItem, nullptr,
                   parentFile);
  // Unlike markDocument, this has no fallback to a work space: a document's own flag of -1 is
  // written as -1. The old mark is again read before the new one is set.
  if (marking) {
    s.alreadyWritten = document->getBooleanProperty(kIsAlreadyWritten) != 0;
    document->addBooleanProperty(kIsAlreadyWritten, 1);
  }
  // Only C1 and D1 write this value; the other document kinds with a modified flag read it from
  // the component. A document with flag 1 reached twice in C1 thus gives 1 the first time and -1
  // the second.
  s.modified = s.alreadyWritten ? -1 : document->getIntegerProperty(kModifiedFlag);
  writeElement(kind, s);
}

void VekDMToXML::writeMappingAttributesField(int kind, ElementSources& s) {
  // IM, BR: the document's list (a drawing's on import with two OEM attributes, a catalog
  // component's in the catalog form, once per document); SS: the OEM list, once per document;
  // LC, SD, SX: the CATIA list. A catalog-specific document: its list, once; a design table: its
  // accepted attributes, once in save phase 1, from the OEM list in BRR, spreadsheet and import.
  if (kind == C1 || kind == D1) {
    // A repeated document gets no mapping block at all in these two kinds, not an empty one.
    if (s.alreadyWritten) return;
    if (kind == C1) writeMappingAttributes(nullptr, s.document);
    if (kind == D1) writeDesignTableMappingAttribute(kMappingAttribut, kAttribut, s.document);
    return;
  }
  // Has to come before the next test, since DD also lies after C1 in Kind and would otherwise take
  // the OEM list.
  if (kind == DD) return writeDesignTableMappingAttribute(kMappingAttribut, kAttribut, s.document);
  // Relies on the order of Kind: everything after C1 that has this field and was not handled above
  // ends here, namely CB, CS and CI as well as DB, DS and DI. A kind added after C1 would follow
  // the same path.
  if (kind > C1) return writeDesignTableMappingAttribute(kOEMMappingAttribut, kAttribut, s.document);
  // Tested before the catalog component, so a drawing whose item is also a catalog component is
  // written in the drawing form.
  if (kind == IM && typeOf(s.document) == 3) {
    writeMappingAttributesForDrawingOnImport(s.component, s.document);
  } else if (kind == IM && isCatalogComp(s.item)) {
    // For a repeated document nothing is written here, and the branch still counts as taken, so
    // the general form below does not step in.
    if (!s.alreadyWritten)
      writeDynamicAttributesForImportCompCatalog(
          kMappingAttribut, kAttribut, s.marking && s.ownModified == -1 ? nullptr : s.component, s.document);
  } else if (kind == IM || kind == BR)
    writeMappingAttributes(s.component, s.document);
  else if (kind == SS && !s.alreadyWritten)
    writeOEMMappingAttributes(s.marking && s.ownModified == -1 ? nullptr : s.component, s.document);
  else if (kind != SS)
    writeCATIAMappingAttributes(s.component, s.document);
}

// Writes one field of one element. It calls itself for the dat-version group, and the sources are
// passed by reference so that a field can leave a result behind for the caller.
void VekDMToXML::writeElementField(int kind, int which, ElementSources& s) {
  // The secondary's version of a field must win over the common one, so it is tried first. This
  // also holds for fields reached through the dat-version group, such as NamedRefUID.
  if (kind == SX && writeSecondaryField(which, s)) return;
  VekAbsoluteOccurrence* absolute = asOccurrence(s.occurrence, s.component);
  switch (static_cast<Field>(which)) {
    case Field::TypeOpenTag:
      // The value 1 goes with the first position of each kind and 2 with the last. Both calls pass
      // the same document and component, so the closing tag is chosen from the same data as the
      // opening one.
      return writeBaliseFileType(s.document, 1, s.component);
    case Field::ItemInfoOpenTag:
      return writeOpenBalise(kItemInfo);
    case Field::PointerAddress: {
      // A design table's state details name it only when the CATIA tree shows PDM statuses.
      ENVManager* env = ENVManager::getInstance();
      if (kind == DD && !(env && env->isManageCatiaStatusInCatiaTree())) return;
      return writePointerAddress(s.component, s.session);
    }
    case Field::InstanceName:
      return writeInstanceName(s.component);
    case Field::OccUID:
      return writeOCCUID(s.component);
    case Field::InstDescription:
      return writeInstanceDescription(s.component);
    case Field::ParentPartNumber:
      return writeParentPartNumber(s.parentItem, s.occurrence);
    case Field::ParentInstanceName:
      return writeParentInstanceName(s.parentComponent, s.occurrence);
    case Field::ParentDocName:
      return writeParentDocName(s.parentFile, s.occurrence);
    case Field::ParentDstUID:
      return writeParentDatasetUID(s.parentDocument, s.occurrence);
    case Field::ParentComp:
      return writeParentComp(s.component, s.occurrence);
    case Field::ParentItemRevUID:
      return writeParentItemRevUID(s.parentItem);
    case Field::DatVersionFields: {
      // The version is tested once for the whole group. An SD document at "0" writes DstVersion
      // and then DateLastModification; at another value it writes NamedRefUID and then ItemRevUID.
      // Neither table contains the group itself, so the recursion goes one level deep.
      const bool zero = isDatVersionZero(s.document);
      for (Field field : zero ? orders().zero[kind] : orders().other[kind])
        writeElementField(kind, static_cast<int>(field), s);
      return;
    }
    case Field::Matrix:
      return writeRelativeMatrix(s.relativeOccurrence, s.occurrence);
    case Field::Scenes:
      return writeScenes(s.component, s.document);
    case Field::MatrixAction:
      return writeMatrixAction(s.component, s.occurrence);
    case Field::PartNumber:
      return writePartNumber(s.item, s.component);
    case Field::DstUID:
      return writeDatasetUID(s.document, s.component);
    case Field::Type:
      return writeType(s.component, s.document);
    case Field::ItemRevUID:
      return writeItemRevUID(s.item, s.component);
    case Field::DateLastModification:
      return writeDateLastModification(s.document);
    case Field::DstVersion:
      return writeDatasetVersion(s.document);
    case Field::NamedRefUID:
      return writeNamedRefUID(s.document, s.component);
    case Field::OldModelName:
      return writeOldModelName(s.item);
    case Field::BVRDate:
      return writeBVRDate(s.document);
    case Field::Nomenclature:
      return writeNomenclature(s.item);
    case Field::FileName:
      // US: the document may have no file (reported when its element began).
      if (kind == US && !s.file) return;
      return writeFileName(s.file, s.component);
    case Field::OldFileName:
      return writeOldFileName(s.file);
    case Field::FileVersion:
      // The design-table kinds are the last ones in Kind, from D1 on, and write a fixed word
      // instead of a version read from the file. A kind appended after them would do so too.
      if (kind >= D1) return writeBalise(kFileVersion, kDesignTable, "", 0);
      return writeFileVersion(s.file);
    case Field::CheckAction:
      return writeCheckAction(s.component);
    case Field::MAJ:
      if (kind == DD) return writeBalise(kMAJ, 2);
      return writeMAJ(s.component);
    case Field::ModifiedFlag:
      // IM, SS, C1 and D1: the marking rule's flag.
      if (kind == IM || kind == SS || kind == C1 || kind == D1) return writeBalise(kModifiedFlag, s.modified);
      // The kinds that arrive here ignore the marking: a document used several times repeats its
      // flag in each element.
      return writeModifiedFlag(s.component);
    case Field::DocUUID:
      return writeDocUUID(s.document);
    case Field::IsDocSelected: {
      // Only SD and DD have this field, and even for them it is left out when there is no process
      // manager or the process is not state details.
      PROCManager* process = PROCManager::getInstance();
      if (process && process->isProcessStateDetails()) writeIsDocSelected(s.document);
      return;
    }
    case Field::MappingAttributes:
      return writeMappingAttributesField(kind, s);
    case Field::MappingInst:
      return writeMappingInst(s.relativeOccurrence);
    case Field::Sheets:
      return writeSheetsForDrawing(s.document);
    case Field::AnalysisFiles:
      return writeAnalysisFiles(s.component);
    case Field::SkippedOcc:
      return writeSkippedOccList(s.component);
    case Field::LinkedDocs:
      if (kind == SS) return writeLinkedDocumentsForSpreadSheet(s.document);
      return writeLinkedDocuments(s.component, s.document, 0);
    case Field::DesignTableBlocks:
      return writeDesignTableBlocks(s.component, s.document);
    case Field::Shapes:
      return writeShape(s.document, s.component);
    case Field::ActivateShapes:
      return writeActiveShape(s.session, s.component);
    case Field::DefaultShape:
      return writeDefaultShape(s.component);
    case Field::AbsoluteMatrix:
      if (absolute) writeAbsoluteMatrix(absolute, s.occurrence);
      return;
    case Field::VisibleOverrides:
      if (absolute) writeVisibility(absolute);
      return;
    case Field::ScenesOverrides:
      if (absolute) writeScenesOverrides(absolute);
      return;
    case Field::Secondaries:
      return writeSecondariesAttributes(kSecondaries, kSecondary, s.document);
    case Field::Externals:
      return writeExternalFiles(s.document);
    case Field::DesignTableInfo:
      return writeDesignTableInfo(s.document);
    case Field::PartComposites:
      writeComposites(s.document, s.component);
      return;
    case Field::ItemInfoCloseTag:
      return writeCloseBalise(kItemInfo);
    case Field::TypeCloseTag:
      return writeBaliseFileType(s.document, 2, s.component);
  }
}

// With marking on, the first element of a document in the file carries its modified flag and later
// ones carry -1. The element is written either way, so repeated use of a document does not change
// the number of elements.
void VekDMToXML::writeDescForImport(unsigned char occurrence, VekSession* session, VekComponent* component,
                                    VekItem* item, VekDocument* document, VekFile* file,
                                    VekRelativeOccurrence* relativeOccurrence, VekComponent* parentComponent,
                                    VekItem* parentItem, VekDocument* parentDocument, VekFile* parentFile,
                                    unsigned char marking) {
  ElementSources s(occurrence, session, component, item, document, file, relativeOccurrence, parentComponent,
                   parentItem, parentDocument, parentFile);
  markDocument(s, marking);
  writeElement(IM, s);
}

// There is no marking step, so s.modified is not worked out. That is enough because the BR kind
// takes the flag from the component and writes its mapping attributes for each element.
void VekDMToXML::writeDescForBRR(unsigned char occurrence, VekSession* session, VekComponent* component,
                                 VekItem* item, VekDocument* document, VekFile* file,
                                 VekRelativeOccurrence* relativeOccurrence, VekComponent* parentComponent,
                                 VekItem* parentItem, VekDocument* parentDocument, VekFile* parentFile) {
  ElementSources s(occurrence, session, component, item, document, file, relativeOccurrence, parentComponent,
                   parentItem, parentDocument, parentFile);
  writeElement(BR, s);
}

void VekDMToXML::writeDescForCreateSpreadSheet(unsigned char occurrence, VekSession* session,
                                               VekComponent* component, VekItem* item, VekDocument* document,
                                               VekFile* file, VekRelativeOccurrence* relativeOccurrence,
                                               VekComponent* parentComponent, VekItem* parentItem,
                                               VekDocument* parentDocument, VekFile* parentFile,
                                               unsigned char marking) {
  ElementSources s(occurrence, session, component, item, document, file, relativeOccurrence, parentComponent,
                   parentItem, parentDocument, parentFile);
  // Besides the flag, this decides whether the OEM mapping attributes appear: a document already
  // written in this file gets its element without them.
  markDocument(s, marking);
  writeElement(SS, s);
}

// No parent or relative occurrence is passed, since the LC column has 0 for the parent fields and
// for Matrix. Giving LC one of those fields means extending this signature as well.
void VekDMToXML::writeDescForLifeCycle(unsigned char occurrence, VekSession* session, VekComponent* component,
                                       VekItem* item, VekDocument* document, VekFile* file) {
  ElementSources s(occurrence, session, component, item, document, file);
  writeElement(LC, s);
}

void VekDMToXML::writeDescForStateDetails(unsigned char occurrence, VekSession* session,
                                          VekComponent* component, VekItem* item, VekDocument* document,
                                          VekFile* file) {
  ElementSources s(occurrence, session, component, item, document, file);
  // The document's element is complete, closing tag included, before the secondaries follow as
  // elements beside it. Each of them counts towards the total in the header, which is written
  // first, so the counting of secondaries must change together with this writing.
  writeElement(SD, s);
  writeAllSecondariesForStateDetail(occurrence, session, component, item, document, file);
}

// Writes one SX element per linked secondary. The result depends only on the primary document's
// default item, so each secondary reports the same one; a document without secondaries gives S_OK.
HRESULT VekDMToXML::writeAllSecondariesForStateDetail(unsigned char occurrence, VekSession* session,
                                                      VekComponent* component, VekItem* item,
                                                      VekDocument* document, VekFile* file) {
  HRESULT rc = S_OK;
  // The list belongs to this method, which deletes it at the end; an early return added in the
  // loop would leak it. The secondaries themselves are not deleted here.
  TYPVectorPVekLink* links = document ? document->getLinkedSecondaries() : nullptr;
  for (int i = 0; links && i < links->size(); ++i) {
    VekComponent* secondary = (*links)[i] ? (*links)[i]->get_Secondary() : nullptr;
    if (!secondary) continue;
    // New sources for each secondary, so a display name, version or result from the previous one
    // cannot carry over. The primary's data is passed in for the fields that writeSecondaryField
    // leaves to the common switch.
    ElementSources s(occurrence, session, component, item, document, file);
    s.secondary = secondary;
    s.displayName = secondary->getStringProperty(kSpFileNameToDisplay);
    const int dot = s.displayName.SearchSubString(".");
    // The version is what follows the dot in the display name. For "abc.7" the dot is at 3 and the
    // length is 5, so one character from index 4 is taken: "7". A name without a dot leaves the
    // version empty.
    if (dot >= 0) s.version = s.displayName.SubString(dot + 1, s.displayName.GetLengthInChar() - dot - 1);
    writeElement(SX, s);
    rc = s.result;
  }
  delete links;
  return rc;
}

// Writes one US element per document, in the order of the list. Null entries are skipped, and a
// null or empty list succeeds without writing anything.
HRESULT VekDMToXML::writeDescForUpdateStatus(VekSession* session, TYPVectorPRQ3CAAVekDocument* documents) {
  for (int i = 0; documents && i < documents->size(); ++i) {
    VekDocument* document = (*documents)[i];
    if (!document) continue;
    // The element is opened only when it can be completed.
    VekItem* parentItem = first<VekItem>(document->getLinkedItems(_CteLINKNAME_PARENT));
    if (!parentItem) {
      note("writeDescForUpdateStatus", "the document has no parent item");
      // Ends the whole update, not just this document: elements written before it stay in the file
      // and the documents after it are not reached.
      return E_FAIL;
    }
    VekFile* file = documentFile(document);
    // A missing file is reported but does not stop the update. The element is still written,
    // without its file name, because the US kind skips that field when there is no file.
    if (!file) error("writeDescForUpdateStatus", kMissingObject, "p_file");
    // The document stands for the component; its parent item gives "ItemRev_UID".
    ElementSources s(0, session, document, parentItem, document, file);
    writeElement(US, s);
  }
  return S_OK;
}
