// The property names of a CATIA-side document, written letter for letter as
// the description file carries them ("LisOfScenes" and "WETAERA" included).
#pragma once

#include "CATUnicodeString.h"

namespace rq3vek {
namespace document {

// clang-format off
inline const CATUnicodeString kPathName("PathName");
// As inline variables these constants are one object shared by every source file that includes the
// header, which takes C++17. They are built at run time, not at compile time, so they cannot serve
// in constant expressions.
inline const CATUnicodeString kShortFileName("ShortFileName");
// Compared with == against a child's whole path when a secondary part is looked up, so the stored
// value has to agree with that path character for character.
inline const CATUnicodeString kFullPathName("fullPathName");
inline const CATUnicodeString kFileExtension("FileExtension");
inline const CATUnicodeString kCatiaUuid("catia_uuid");
inline const CATUnicodeString kDatFileVersion("Dat_File_Version");
inline const CATUnicodeString kDateLastModification("Date_Last_Modification");
inline const CATUnicodeString kBVRDate("BVR_Date");
// A null value here keeps a modified shape representation from being reported as one to save.
inline const CATUnicodeString kDstUid("DST_UID");
inline const CATUnicodeString kDstVersion("DST_Version");
inline const CATUnicodeString kNamedRefUid("NamedRef_UID");
inline const CATUnicodeString kOldFileName("Doc_Old_File_Name");
inline const CATUnicodeString kTypeAuxiliary("TypeAuxiliary");
inline const CATUnicodeString kActiveSheet("dw_active_sheet_name");
inline const CATUnicodeString kDesignTableName("DesignTableName");
inline const CATUnicodeString kOldDesignTableName("OldDesignTableName");
inline const CATUnicodeString kMass("MASS");
inline const CATUnicodeString kVolume("VOLUME");
inline const CATUnicodeString kDensity("DENSITY");
inline const CATUnicodeString kWetArea("WETAERA");
inline const CATUnicodeString kMaterial("MATERIAL");
inline const CATUnicodeString kCenterX("CENTERX");
inline const CATUnicodeString kCenterY("CENTERY");
inline const CATUnicodeString kCenterZ("CENTERZ");
// Six inertia terms are named. The mixed ones are XY, ZX and ZY; there is no XZ or YZ constant, so
// code reading the matrix has to ask for ZX and ZY.
inline const CATUnicodeString kInertiaXX("INERTIAXX");
inline const CATUnicodeString kInertiaXY("INERTIAXY");
inline const CATUnicodeString kInertiaYY("INERTIAYY");
inline const CATUnicodeString kInertiaZX("INERTIAZX");
inline const CATUnicodeString kInertiaZY("INERTIAZY");
inline const CATUnicodeString kInertiaZZ("INERTIAZZ");
inline const CATUnicodeString kLevel("Level");
inline const CATUnicodeString kMaj("MAJ");
inline const CATUnicodeString kModifiedFlag("Modified_Flag");
inline const CATUnicodeString kUpdateFlag("Update_Flag");
inline const CATUnicodeString kSynchronizeFlag("Synchronize_Flag");
// Integer property. A negative value means that the table has no number yet; the numbers given
// start at 1.
inline const CATUnicodeString kIndiceDesignTable("indiceDesignTable");
// Integer property holding bits. The bit of value 2 can also be inherited from the parent product
// when masks are applied.
inline const CATUnicodeString kMask("Mask");
// When true, the document does not count as a primary document, even if it has a default item.
inline const CATUnicodeString kIsBrokenIcon("IsBrokenIcon");
inline const CATUnicodeString kLinkedDocsFromDatFile("LinkedDocsFromDATFile");
inline const CATUnicodeString kIsDummyPart("IsDummyPart");
inline const CATUnicodeString kIsSaved("IsSaved");
inline const CATUnicodeString kStandBy("standBy");
inline const CATUnicodeString kIsDesignTableVisible("IsDesignTableVisible");
inline const CATUnicodeString kSameSheetNames("DWGHasSameSheetNames");
inline const CATUnicodeString kHasGeoDatas("has_geo_datas");
inline const CATUnicodeString kPointedByActiveSheet("is_dw_active_sheet_pointed_doc");
// Boolean property. Unless the caller forces it, a mask is applied only where this is true, and it
// is reset to 0 once the pass over the secondary parts is over.
inline const CATUnicodeString kMaskModified("MaskModified");
inline const CATUnicodeString kMappingAttribut("Mapping_Attribut");
inline const CATUnicodeString kCATIAMappingAttribut("CATIA_Mapping_Attribut");
inline const CATUnicodeString kOEMMappingAttribut("OEM_Mapping_Attribut");
inline const CATUnicodeString kMissingLinkedDocs("ListOfMissingLinkedDoc");
inline const CATUnicodeString kUnresolvedLinkedDocs("unresolvedlinkeddoc");
inline const CATUnicodeString kScenes("LisOfScenes");
inline const CATUnicodeString kSheets("ListOfSheets");
inline const CATUnicodeString kGeoDescDataList("geodescdatalist");
inline const CATUnicodeString kExistingPublication("VekFRM_PROPERTY_EXISTING_PUBLICATION");

// Reference names of the files a document files.
inline const CATUnicodeString kSheetLink("sheet");
// The session's boolean: the user agreed to save documents locally.
inline const CATUnicodeString kSaveLocalAsked("SaveLocalAsked");
// clang-format on

}  // namespace document
}  // namespace rq3vek
