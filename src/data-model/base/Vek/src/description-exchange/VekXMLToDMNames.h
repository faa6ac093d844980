// The words only the companion's answer carries, and the model properties the
// reader sets from it (the writer's words are in VekDescNames.h).
#pragma once

#include "CATUnicodeString.h"

namespace vekdesc {

// clang-format off
// Tags the companion adds.
static const CATUnicodeString kItemID("Item_ID");
static const CATUnicodeString kItemRevID("ItemRev_ID");
static const CATUnicodeString kLoadFlag("Load_Flag");
static const CATUnicodeString kUpdateFlag("Update_Flag");
static const CATUnicodeString kCalculFlag("Calcul_Flag");
static const CATUnicodeString kComputeGeo("ComputeGeo");
static const CATUnicodeString kOccCreatedFlag("Occ_CreatedFlag");
static const CATUnicodeString kSynchronizeFlag("Synchronize_Flag");
static const CATUnicodeString kDesignTableFile("DesignTable_File");
static const CATUnicodeString kAuxiliaries("Auxiliaries");
static const CATUnicodeString kOldAnalysisResultsFiles("OldAnalysisResultsFiles");
static const CATUnicodeString kOldAnalysisComputeFiles("OldAnalysisComputeFiles");

// Properties the answer sets.
static const CATUnicodeString kOldPartNumber("Old_Part_Number");
static const CATUnicodeString kAlreadyTreated("Already_treated");
static const CATUnicodeString kLinkAlreadyTreated("LinkAlreadyTreated");
static const CATUnicodeString kNewFileName("New_File_name");
static const CATUnicodeString kTypeAuxiliary("TypeAuxiliary");
static const CATUnicodeString kAuxiliaryFile("auxiliary");
static const CATUnicodeString kFinalAnalysisResultsFiles("FinalAnalysisResultsFiles");
static const CATUnicodeString kFinalAnalysisComputeFiles("FinalAnalysisComputeFiles");
static const CATUnicodeString kMappingInstCor("Mapping_Inst_Cor");

// Properties the reader looks at.
static const CATUnicodeString kIsForeignFile("IsForeignFile");
static const CATUnicodeString kIsSecondary("IsSecondary");
static const CATUnicodeString kCatalogCompPrefix("CatalogComp");
// clang-format on

}  // namespace vekdesc
