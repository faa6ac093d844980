// The property names of the CATIA-side occurrences, views, relative
// occurrences, items, scenes, bodies and composites, letter for letter as the
// description file carries them ("IsToBeSkippedBySaveSelectecLevel" included).
#pragma once

#include "CATUnicodeString.h"

namespace rq3vek {
namespace occurrence {

// clang-format off
static const CATUnicodeString kInstanceName("InstanceName");
static const CATUnicodeString kInstDescription("Inst_Description");
static const CATUnicodeString kOccUid("Occ_UID");
static const CATUnicodeString kParentUid("VekABSOLUTEOCCURRENCE_PROPERTY_PARENT_UID");
static const CATUnicodeString kPathOccUid("VekABSOLUTEOCCURRENCE_PROPERTY_PATH_OCC_UID");
static const CATUnicodeString kPathInstanceName("VekABSOLUTEOCCURRENCE_PROPERTY_PATH_INSTANCE_NAME");
static const CATUnicodeString kPathInstanceWithSep("catiapathinstancewithsep");
static const CATUnicodeString kIndiceOfAbsolute("IndiceOfAbsolute");
static const CATUnicodeString kParentComp("Parent_Comp");
static const CATUnicodeString kIsComponent("IsComponent");
static const CATUnicodeString kComponentName("ComponentName");
static const CATUnicodeString kMatrixAction("Matrix_Action");
static const CATUnicodeString kIsForeignFile("IsForeignFile");
static const CATUnicodeString kIsPseudoForeignFile("IsPseudoForeignFile");
static const CATUnicodeString kType("Type");
static const CATUnicodeString kAbsoluteFullFileName("AbsoluteFullFileName");
static const CATUnicodeString kAbsoluteFileName("AbsoluteFileName");
static const CATUnicodeString kModifiedFlag("Modified_Flag");
static const CATUnicodeString kCorSkipped("CorSkipped");
static const CATUnicodeString kMaj("MAJ");
static const CATUnicodeString kSaveManagerEnabling("SaveManagerEnabling");
static const CATUnicodeString kResolvedContextId("resolvedcontextid");
static const CATUnicodeString kIsBrokenIcon("IsBrokenIcon");
static const CATUnicodeString kIsAnIgnoreNode("IsAnIgnoreNode");
static const CATUnicodeString kIsSkippedBySaveSelectedLevel("IsToBeSkippedBySaveSelectecLevel");
static const CATUnicodeString kOccCreatedFlag("Occ_CreatedFlag");
static const CATUnicodeString kMask("Mask");
static const CATUnicodeString kMaskModified("MaskModified");
static const CATUnicodeString kCATIAOrder("CATIAOrder");
static const CATUnicodeString kCATIAOrderChildIndex("CATIAOrder_child_index");
static const CATUnicodeString kActivateShapes("ActivateShapes");
static const CATUnicodeString kDefaultShapeForCache("DefaultShapeForCache");
static const CATUnicodeString kDstUid("DST_UID");
static const CATUnicodeString kForeignFileType("COMP");
static const CATUnicodeString kCacheComponentType("Cgr");
static const CATUnicodeString kBrokenIcon("BrokenIcon");
static const CATUnicodeString kTavoId("TAVO_ID_");

// Views and relative occurrences.
static const CATUnicodeString kAbsoluteMatrix("AbsoluteMatrix");
static const CATUnicodeString kIsHideInContext("IsHideInContext");
static const CATUnicodeString kIsVisibleInContext("IsVisibleInContext");
static const CATUnicodeString kHasParentComponent("HasParentComponent");
static const CATUnicodeString kParentContextUid("ParentContextUid");
static const CATUnicodeString kRelativeMatrix("RelativeMatrix");
static const CATUnicodeString kMappingInstCor("Mapping_Inst_Cor");

// Items.
static const CATUnicodeString kItemRevUid("ItemRev_UID");
static const CATUnicodeString kPartNumber("Part_Number");
static const CATUnicodeString kItemId("Item_ID");
static const CATUnicodeString kItemRevId("ItemRev_ID");
static const CATUnicodeString kItemRevName("ItemRev_Name");
static const CATUnicodeString kNomenclature("Nomenclature");
static const CATUnicodeString kCatalogComp("CatalogComp");
static const CATUnicodeString kIsCompCatalogSpecific("IsCompCatalogSpecific");
static const CATUnicodeString kIsDesignTable("IsDesignTable");

// Scenes.
static const CATUnicodeString kNameOfScene("nameOfScene");
static const CATUnicodeString kPositionInScene("positionInScene");
static const CATUnicodeString kIsHideInScene("IsHideInScene");
// clang-format on

}  // namespace occurrence
}  // namespace rq3vek
