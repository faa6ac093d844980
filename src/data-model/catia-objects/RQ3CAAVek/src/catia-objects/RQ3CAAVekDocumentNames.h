// The property names of a CATIA-side document, written letter for letter as
// the description file carries them ("LisOfScenes" and "WETAERA" included).
#pragma once

#include "CATUnicodeString.h"

namespace rq3vek {
namespace document {

// clang-format off
static const CATUnicodeString kPathName("PathName");
static const CATUnicodeString kShortFileName("ShortFileName");
static const CATUnicodeString kFullPathName("fullPathName");
static const CATUnicodeString kFileExtension("FileExtension");
static const CATUnicodeString kCatiaUuid("catia_uuid");
static const CATUnicodeString kDatFileVersion("Dat_File_Version");
static const CATUnicodeString kDateLastModification("Date_Last_Modification");
static const CATUnicodeString kBVRDate("BVR_Date");
static const CATUnicodeString kDstUid("DST_UID");
static const CATUnicodeString kDstVersion("DST_Version");
static const CATUnicodeString kNamedRefUid("NamedRef_UID");
static const CATUnicodeString kOldFileName("Doc_Old_File_Name");
static const CATUnicodeString kTypeAuxiliary("TypeAuxiliary");
static const CATUnicodeString kActiveSheet("dw_active_sheet_name");
static const CATUnicodeString kDesignTableName("DesignTableName");
static const CATUnicodeString kOldDesignTableName("OldDesignTableName");
static const CATUnicodeString kMass("MASS");
static const CATUnicodeString kVolume("VOLUME");
static const CATUnicodeString kDensity("DENSITY");
static const CATUnicodeString kWetArea("WETAERA");
static const CATUnicodeString kMaterial("MATERIAL");
static const CATUnicodeString kCenterX("CENTERX");
static const CATUnicodeString kCenterY("CENTERY");
static const CATUnicodeString kCenterZ("CENTERZ");
static const CATUnicodeString kInertiaXX("INERTIAXX");
static const CATUnicodeString kInertiaXY("INERTIAXY");
static const CATUnicodeString kInertiaYY("INERTIAYY");
static const CATUnicodeString kInertiaZX("INERTIAZX");
static const CATUnicodeString kInertiaZY("INERTIAZY");
static const CATUnicodeString kInertiaZZ("INERTIAZZ");
static const CATUnicodeString kLevel("Level");
static const CATUnicodeString kMaj("MAJ");
static const CATUnicodeString kModifiedFlag("Modified_Flag");
static const CATUnicodeString kUpdateFlag("Update_Flag");
static const CATUnicodeString kSynchronizeFlag("Synchronize_Flag");
static const CATUnicodeString kIndiceDesignTable("indiceDesignTable");
static const CATUnicodeString kMask("Mask");
static const CATUnicodeString kIsBrokenIcon("IsBrokenIcon");
static const CATUnicodeString kLinkedDocsFromDatFile("LinkedDocsFromDATFile");
static const CATUnicodeString kIsDummyPart("IsDummyPart");
static const CATUnicodeString kIsSaved("IsSaved");
static const CATUnicodeString kStandBy("standBy");
static const CATUnicodeString kIsDesignTableVisible("IsDesignTableVisible");
static const CATUnicodeString kSameSheetNames("DWGHasSameSheetNames");
static const CATUnicodeString kHasGeoDatas("has_geo_datas");
static const CATUnicodeString kPointedByActiveSheet("is_dw_active_sheet_pointed_doc");
static const CATUnicodeString kMaskModified("MaskModified");
static const CATUnicodeString kMappingAttribut("Mapping_Attribut");
static const CATUnicodeString kCATIAMappingAttribut("CATIA_Mapping_Attribut");
static const CATUnicodeString kOEMMappingAttribut("OEM_Mapping_Attribut");
static const CATUnicodeString kMissingLinkedDocs("ListOfMissingLinkedDoc");
static const CATUnicodeString kUnresolvedLinkedDocs("unresolvedlinkeddoc");
static const CATUnicodeString kScenes("LisOfScenes");
static const CATUnicodeString kSheets("ListOfSheets");
static const CATUnicodeString kGeoDescDataList("geodescdatalist");
static const CATUnicodeString kExistingPublication("VekFRM_PROPERTY_EXISTING_PUBLICATION");

// Reference names of the files a document files.
static const CATUnicodeString kSheetLink("sheet");
// The session's boolean: the user agreed to save documents locally.
static const CATUnicodeString kSaveLocalAsked("SaveLocalAsked");
// clang-format on

}  // namespace document
}  // namespace rq3vek
