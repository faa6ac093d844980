// The names of the model session's options and maps. The options are also tag
// names of the description file's options block, which the reader stores
// under the same names.
#pragma once

#include "CATUnicodeString.h"

namespace rq3vek {
namespace session {

// clang-format off
static const CATUnicodeString kManagePreAnalysisForForeignFile("managePreAnalysisForForeignFile");
static const CATUnicodeString kCache("Cache");
static const CATUnicodeString kCheckTimeStamp("CheckTimeStamp");
static const CATUnicodeString kGMTTimeStamp("GMTTimeStamp");
static const CATUnicodeString kCatiaUpperCase("Catia_Upper_Case");
static const CATUnicodeString kSaveAllSheetsInOneFile("Save_All_Sheets_In_One_File");
static const CATUnicodeString kPutCurrentImageAtBeginning("Put_Current_Image_At_Beginning");
static const CATUnicodeString kComputationClearMode("Computation_Clear_Mode");
static const CATUnicodeString kMgtFlexibility("MgtFlexibility");
static const CATUnicodeString kMgtHideShow("MgtHideShow");
static const CATUnicodeString kMgtCacheOnSave("MgtCacheOnSave");
static const CATUnicodeString kReadActiveShapes("Read_ActiveShapes");
static const CATUnicodeString kSaveManagerEnabled("SaveManagerEnabled");
static const CATUnicodeString kSaveLinksQuestion("SaveLinksQuestion");
static const CATUnicodeString kSaveLinksAnswer("SaveLinksAnswer");
static const CATUnicodeString kIsDrawLinksSequence("IsDrawLinksSequence");
static const CATUnicodeString kIsCatalogLinksSequence("IsCatalogLinksSequence");
static const CATUnicodeString kIsFlatteningLinksSequence("IsFlatteningLinksSequence");
static const CATUnicodeString kIsMMLSequence("IsMMLSequence");
static const CATUnicodeString kIsMMLLinksSequenceForPB("IsMMLLinksSequenceForPB");
static const CATUnicodeString kHasFlatteningWorkspace("HasFlatteningWorkspace");
static const CATUnicodeString kSaveAssemblyCommand("SaveAssemblyCommand");
static const CATUnicodeString kIsDesignTableManagedAsked("IsDesignTableManagedAsked");
static const CATUnicodeString kIsDesignTableManaged("IsDesignTableManaged");
static const CATUnicodeString kStagingPath("StagingPath");

static const CATUnicodeString kFullPathName("fullPathName");
static const CATUnicodeString kProductsByMaskMap("MAP_NOT_MODIFIED_CATIPRODUCTS_MASKS");
static const CATUnicodeString kIssuedHandlesMap("MAP_ISSUED_HANDLES");
// clang-format on

}  // namespace session
}  // namespace rq3vek
