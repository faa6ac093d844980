// The property names of the CATIA-side occurrences, views, relative
// occurrences, items, scenes, bodies and composites, letter for letter as the
// description file carries them ("IsToBeSkippedBySaveSelectecLevel" included).
#pragma once

#include "CATUnicodeString.h"

namespace rq3vek {
namespace occurrence {

// clang-format off
inline const CATUnicodeString kInstanceName("InstanceName");
// Underscores and capitals differ from one name to the next: this one has an underscore where
// "InstanceName" above has none. A value stored under one spelling is not the property of the
// other, so copy the constant and never retype the text.
inline const CATUnicodeString kInstDescription("Inst_Description");
inline const CATUnicodeString kOccUid("Occ_UID");
// Two different parents are named in this header: this constant and kParentContextUid further
// down, which the absolute view reads and writes. Their texts share no prefix, so one cannot stand
// in for the other.
inline const CATUnicodeString kParentUid("VekABSOLUTEOCCURRENCE_PROPERTY_PARENT_UID");
inline const CATUnicodeString kPathOccUid("VekABSOLUTEOCCURRENCE_PROPERTY_PATH_OCC_UID");
inline const CATUnicodeString kPathInstanceName("VekABSOLUTEOCCURRENCE_PROPERTY_PATH_INSTANCE_NAME");
// Lower case throughout, unlike the two path names above; kResolvedContextId below is written the
// same way.
inline const CATUnicodeString kPathInstanceWithSep("catiapathinstancewithsep");
inline const CATUnicodeString kIndiceOfAbsolute("IndiceOfAbsolute");
inline const CATUnicodeString kParentComp("Parent_Comp");
inline const CATUnicodeString kIsComponent("IsComponent");
inline const CATUnicodeString kComponentName("ComponentName");
inline const CATUnicodeString kMatrixAction("Matrix_Action");
inline const CATUnicodeString kIsForeignFile("IsForeignFile");
inline const CATUnicodeString kIsPseudoForeignFile("IsPseudoForeignFile");
inline const CATUnicodeString kType("Type");
inline const CATUnicodeString kAbsoluteFullFileName("AbsoluteFullFileName");
inline const CATUnicodeString kAbsoluteFileName("AbsoluteFileName");
inline const CATUnicodeString kModifiedFlag("Modified_Flag");
inline const CATUnicodeString kCorSkipped("CorSkipped");
inline const CATUnicodeString kMaj("MAJ");
inline const CATUnicodeString kSaveManagerEnabling("SaveManagerEnabling");
inline const CATUnicodeString kResolvedContextId("resolvedcontextid");
// Differs from kBrokenIcon below only by the leading "Is"; the two constants are separate texts
// and are easily swapped.
inline const CATUnicodeString kIsBrokenIcon("IsBrokenIcon");
inline const CATUnicodeString kIsAnIgnoreNode("IsAnIgnoreNode");
inline const CATUnicodeString kIsSkippedBySaveSelectedLevel("IsToBeSkippedBySaveSelectecLevel");
inline const CATUnicodeString kOccCreatedFlag("Occ_CreatedFlag");
inline const CATUnicodeString kMask("Mask");
inline const CATUnicodeString kMaskModified("MaskModified");
inline const CATUnicodeString kCATIAOrder("CATIAOrder");
// Begins with the whole text of kCATIAOrder, so a search by prefix for "CATIAOrder" would meet
// both; compare the full name. The same holds for "Mask" and "MaskModified".
inline const CATUnicodeString kCATIAOrderChildIndex("CATIAOrder_child_index");
inline const CATUnicodeString kActivateShapes("ActivateShapes");
inline const CATUnicodeString kDefaultShapeForCache("DefaultShapeForCache");
inline const CATUnicodeString kDstUid("DST_UID");
inline const CATUnicodeString kForeignFileType("COMP");
inline const CATUnicodeString kCacheComponentType("Cgr");
inline const CATUnicodeString kBrokenIcon("BrokenIcon");
// Ends in an underscore, which belongs to the text.
inline const CATUnicodeString kTavoId("TAVO_ID_");

// Views and relative occurrences.
inline const CATUnicodeString kAbsoluteMatrix("AbsoluteMatrix");
// Stored by the absolute view as a boolean of its own, beside kIsVisibleInContext. Writing one
// leaves the other as it was, so a caller that wants the two to agree sets both.
inline const CATUnicodeString kIsHideInContext("IsHideInContext");
inline const CATUnicodeString kIsVisibleInContext("IsVisibleInContext");
inline const CATUnicodeString kHasParentComponent("HasParentComponent");
inline const CATUnicodeString kParentContextUid("ParentContextUid");
// The matrix of a relative occurrence; an absolute view keeps its matrix under kAbsoluteMatrix
// instead. Both go through the matrix property calls, not the string ones.
inline const CATUnicodeString kRelativeMatrix("RelativeMatrix");
inline const CATUnicodeString kMappingInstCor("Mapping_Inst_Cor");

// Items.
inline const CATUnicodeString kItemRevUid("ItemRev_UID");
inline const CATUnicodeString kPartNumber("Part_Number");
inline const CATUnicodeString kItemId("Item_ID");
inline const CATUnicodeString kItemRevId("ItemRev_ID");
inline const CATUnicodeString kItemRevName("ItemRev_Name");
inline const CATUnicodeString kNomenclature("Nomenclature");
inline const CATUnicodeString kCatalogComp("CatalogComp");
inline const CATUnicodeString kIsCompCatalogSpecific("IsCompCatalogSpecific");
inline const CATUnicodeString kIsDesignTable("IsDesignTable");

// Scenes.
inline const CATUnicodeString kNameOfScene("nameOfScene");
// Starts with a small letter, like "nameOfScene" above, while "IsHideInScene" below starts with a
// capital.
inline const CATUnicodeString kPositionInScene("positionInScene");
inline const CATUnicodeString kIsHideInScene("IsHideInScene");
// clang-format on

}  // namespace occurrence
}  // namespace rq3vek
