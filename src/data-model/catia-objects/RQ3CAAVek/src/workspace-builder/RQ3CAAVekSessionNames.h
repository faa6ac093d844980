// The names of the model session's options and maps. The options are also tag
// names of the description file's options block, which the reader stores
// under the same names.
#pragma once

#include "CATUnicodeString.h"

namespace rq3vek {
namespace session {

// clang-format off
inline const CATUnicodeString kManagePreAnalysisForForeignFile("managePreAnalysisForForeignFile");
// Being inline, each constant is one object shared by all sources that include this header, so
// adding a name needs no separate definition.
inline const CATUnicodeString kCache("Cache");
inline const CATUnicodeString kCheckTimeStamp("CheckTimeStamp");
inline const CATUnicodeString kGMTTimeStamp("GMTTimeStamp");
// The constant and its string are spelled differently here, and some strings use underscores while
// others do not. The string is what has to match the tag in the description file, so renaming the
// constant is harmless, but changing one letter of the string breaks the match.
inline const CATUnicodeString kCatiaUpperCase("Catia_Upper_Case");
inline const CATUnicodeString kSaveAllSheetsInOneFile("Save_All_Sheets_In_One_File");
inline const CATUnicodeString kPutCurrentImageAtBeginning("Put_Current_Image_At_Beginning");
inline const CATUnicodeString kComputationClearMode("Computation_Clear_Mode");
inline const CATUnicodeString kMgtFlexibility("MgtFlexibility");
inline const CATUnicodeString kMgtHideShow("MgtHideShow");
inline const CATUnicodeString kMgtCacheOnSave("MgtCacheOnSave");
inline const CATUnicodeString kReadActiveShapes("Read_ActiveShapes");
inline const CATUnicodeString kSaveManagerEnabled("SaveManagerEnabled");
inline const CATUnicodeString kSaveLinksQuestion("SaveLinksQuestion");
inline const CATUnicodeString kSaveLinksAnswer("SaveLinksAnswer");
inline const CATUnicodeString kIsDrawLinksSequence("IsDrawLinksSequence");
inline const CATUnicodeString kIsCatalogLinksSequence("IsCatalogLinksSequence");
inline const CATUnicodeString kIsFlatteningLinksSequence("IsFlatteningLinksSequence");
inline const CATUnicodeString kIsMMLSequence("IsMMLSequence");
inline const CATUnicodeString kIsMMLLinksSequenceForPB("IsMMLLinksSequenceForPB");
inline const CATUnicodeString kHasFlatteningWorkspace("HasFlatteningWorkspace");
inline const CATUnicodeString kSaveAssemblyCommand("SaveAssemblyCommand");
// The string of the next constant is the beginning of this one, so the two are told apart only by
// comparing whole names, never by prefix.
inline const CATUnicodeString kIsDesignTableManagedAsked("IsDesignTableManagedAsked");
inline const CATUnicodeString kIsDesignTableManaged("IsDesignTableManaged");
inline const CATUnicodeString kStagingPath("StagingPath");

inline const CATUnicodeString kFullPathName("fullPathName");
// This string shares little with its constant's name, so a text search for one will not find uses
// of the other.
inline const CATUnicodeString kProductsByMaskMap("MAP_NOT_MODIFIED_CATIPRODUCTS_MASKS");
// clang-format on

}  // namespace session
}  // namespace rq3vek
