// The words of the description file: its tags, written letter for letter as
// the companion reads them, and the model properties its fields come from.
#pragma once

#include "CATUnicodeString.h"

namespace vekdesc {

// clang-format off
// Structure.
static const CATUnicodeString kDeclaration("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>");
static const CATUnicodeString kDescFile("DESCFILE");
static const CATUnicodeString kOptions("Options");
static const CATUnicodeString kCATIAEnvironment("CATIAEnvironment");
static const CATUnicodeString kSaveDesignTables("SaveDesignTables");
static const CATUnicodeString kSingleFiles("Single_Files");
static const CATUnicodeString kContext("Context");
static const CATUnicodeString kNBElements("NBElements");
static const CATUnicodeString kItemInfo("Item_Info");
static const CATUnicodeString kConfiguration("Configuration");
static const CATUnicodeString kAttribut("Attribut");
static const CATUnicodeString kUnknown("Unknown");

// Element fields (tag and, unless said, the property of the same name).
static const CATUnicodeString kPointerAddress("POINTER_ADDRESS");
static const CATUnicodeString kInstanceName("InstanceName");
static const CATUnicodeString kOccUID("Occ_UID");
static const CATUnicodeString kInstDescription("Inst_Description");
static const CATUnicodeString kParentPartNumber("Parent_Part_Number");
static const CATUnicodeString kParentInstanceName("Parent_Instance_Name");
static const CATUnicodeString kParentDocName("Parent_Doc_Name");
static const CATUnicodeString kParentDstUID("Parent_DST_UID");
static const CATUnicodeString kParentItemRevUID("Parent_ItemRev_UID");
static const CATUnicodeString kParentComp("Parent_Comp");
static const CATUnicodeString kMatrix("Matrix");
static const CATUnicodeString kMatrixAction("Matrix_Action");
static const CATUnicodeString kPartNumber("Part_Number");
static const CATUnicodeString kDstUID("DST_UID");
static const CATUnicodeString kType("Type");
static const CATUnicodeString kItemRevUID("ItemRev_UID");
static const CATUnicodeString kDstVersion("DST_Version");
static const CATUnicodeString kDateLastModification("Date_Last_Modification");
static const CATUnicodeString kNamedRefUID("NamedRef_UID");
static const CATUnicodeString kOldModelName("Old_Model_Name");
static const CATUnicodeString kBVRDate("BVR_Date");
static const CATUnicodeString kNomenclature("Nomenclature");
static const CATUnicodeString kFileName("File_Name");
static const CATUnicodeString kOldFileName("Old_File_Name");
static const CATUnicodeString kFileVersion("File_Version");
static const CATUnicodeString kCheckAction("Check_Action");
static const CATUnicodeString kMAJ("MAJ");
static const CATUnicodeString kModifiedFlag("Modified_Flag");
static const CATUnicodeString kDocUUID("Doc_UUID");
static const CATUnicodeString kIsDocSelected("IsDocSelected");
static const CATUnicodeString kMask("Mask");
static const CATUnicodeString kError("ERROR");
static const CATUnicodeString kNo("NO");

// Blocks.
static const CATUnicodeString kScenes("Scenes");
static const CATUnicodeString kScenesOverrides("ScenesOverrides");
static const CATUnicodeString kSceneOverride("SceneOverride");
static const CATUnicodeString kVisibleOverrides("VisibleOverrides");
static const CATUnicodeString kVisible("Visible");
static const CATUnicodeString kAbsoluteMatrix("AbsoluteMatrix");
static const CATUnicodeString kElement("Element");
static const CATUnicodeString kActivateShapes("ActivateShapes");
static const CATUnicodeString kDefaultShapeForCache("DefaultShapeForCache");
static const CATUnicodeString kShapes("Shapes");
static const CATUnicodeString kSR("SR");
static const CATUnicodeString kComponents("Components");
static const CATUnicodeString kComponentName("ComponentName");
static const CATUnicodeString kPartComposites("PartComposites");
static const CATUnicodeString kStacking("Stacking");
static const CATUnicodeString kPliesGroup("PliesGroup");
static const CATUnicodeString kSequence("Sequence");
static const CATUnicodeString kPly("Ply");
static const CATUnicodeString kMaterial("Material");
static const CATUnicodeString kCOGPosition("COGPosition");
static const CATUnicodeString kInertia("Inertia");
static const CATUnicodeString kDirection("Direction");
static const CATUnicodeString kSurfacicMass("SurfacicMass");
static const CATUnicodeString kPlyMass("Mass");
static const CATUnicodeString kWetArea("WetArea");
static const CATUnicodeString kLinkedDocs("LinkedDocs");
static const CATUnicodeString kSecondaries("secondaries");
static const CATUnicodeString kSecondary("secondary");
static const CATUnicodeString kMappingAttribut("Mapping_Attribut");
static const CATUnicodeString kMappingInst("Mapping_Inst");
static const CATUnicodeString kAnalysisFiles("AnalysisFiles");
static const CATUnicodeString kAnalysisResultsFiles("AnalysisResultsFiles");
static const CATUnicodeString kAnalysisComputeFiles("AnalysisComputeFiles");
static const CATUnicodeString kExternals("Externals");
static const CATUnicodeString kSheets("Sheets");
static const CATUnicodeString kActiveSheet("Active_Sheet");
static const CATUnicodeString kCORSkippedOcc("CORSkippedOcc");
static const CATUnicodeString kDoc("doc");
static const CATUnicodeString kDocFileName("filename");
static const CATUnicodeString kDocRevUID("revuid");
static const CATUnicodeString kDocDstUID("dstuid");
static const CATUnicodeString kDocNamedRefUID("namedrefuid");
// Design tables: the blocks of a using document, those of the table itself,
// and the fixed "File_Version" of its element.
static const CATUnicodeString kDTFiles("DT_Files");
static const CATUnicodeString kDTSheets("DT_Sheets");
static const CATUnicodeString kDTCfgs("DT_Cfgs");
static const CATUnicodeString kDTMaps("DT_Maps");
static const CATUnicodeString kDTMap("DT_Map");
static const CATUnicodeString kDTCfgCksums("DT_CfgCksums");
static const CATUnicodeString kDesignTable("DesignTable");

// Model properties read by name.
static const CATUnicodeString kIsBrokenIcon("IsBrokenIcon");
static const CATUnicodeString kIsAnIgnoreNode("IsAnIgnoreNode");
static const CATUnicodeString kIsVisible("IsVisible");
static const CATUnicodeString kFileType("FileType");
static const CATUnicodeString kIsCompCatalog("IsCompCatalog");
static const CATUnicodeString kRelativeMatrix("RelativeMatrix");
static const CATUnicodeString kCatiaUuid("catia_uuid");
static const CATUnicodeString kDatFileVersion("Dat_File_Version");
static const CATUnicodeString kIsAlreadyWritten("IsAlreadyWritten");
static const CATUnicodeString kIsDummyPart("IsDummyPart");
static const CATUnicodeString kCatalogComp("CatalogComp");
static const CATUnicodeString kFullPathName("fullPathName");
static const CATUnicodeString kShortFileName("ShortFileName");
static const CATUnicodeString kAbsoluteFileName("AbsoluteFileName");
static const CATUnicodeString kDocOldFileName("Doc_Old_File_Name");
static const CATUnicodeString kSpFileNameToDisplay("spfilenametodisplay");
static const CATUnicodeString kResolvedContextId("resolvedcontextid");
static const CATUnicodeString kLinkedDocsFromDatFile("LinkedDocsFromDATFile");
static const CATUnicodeString kPointedByActiveSheet("is_dw_active_sheet_pointed_doc");
static const CATUnicodeString kCATIAMappingAttribut("CATIA_Mapping_Attribut");
static const CATUnicodeString kOEMMappingAttribut("OEM_Mapping_Attribut");
static const CATUnicodeString kMappingInstCATIA("Mapping_Inst_CATIA");
static const CATUnicodeString kAnalysisResult("AnalysisResult");
static const CATUnicodeString kAnalysisComputation("AnalysisComputation");
static const CATUnicodeString kCorSkipped("CorSkipped");
static const CATUnicodeString kTotalComponent("totalComponent");
static const CATUnicodeString kHasComponentShapeRep("HasComponentShapeRep");
static const CATUnicodeString kShapeRepName("ShapeRepName");
static const CATUnicodeString kComp("COMP");
static const CATUnicodeString kCgr("Cgr");
static const CATUnicodeString kDummyPart("DummyPart");
static const CATUnicodeString kCompDummyPart("COMPDummyPart");
static const CATUnicodeString kAbsoluteMatrixProperty("AbsoluteMatrix");
static const CATUnicodeString kIsVisibleInContext("IsVisibleInContext");
static const CATUnicodeString kIsHideInContext("IsHideInContext");
static const CATUnicodeString kHasParentComponent("HasParentComponent");
// Design tables: on the "catdesigntable" link of a use (integers "Sheet" and
// "Cfg", text "DTMap"), on the table (text arrays "Sheet", "Cfg", "CheckSum").
static const CATUnicodeString kDesignTableLink("catdesigntable");
static const CATUnicodeString kSheet("Sheet");
static const CATUnicodeString kCfg("Cfg");
static const CATUnicodeString kCheckSum("CheckSum");
static const CATUnicodeString kDTMapProperty("DTMap");
static const CATUnicodeString kDesignTableName("DesignTableName");
static const CATUnicodeString kIsDesignTableVisible("IsDesignTableVisible");
static const CATUnicodeString kIsCompCatalogSpecific("IsCompCatalogSpecific");

// Session options.
static const CATUnicodeString kHasFlatteningWorkspace("HasFlatteningWorkspace");
static const CATUnicodeString kDesignTableAsked("IsDesignTableManagedAsked");
static const CATUnicodeString kDesignTableManaged("IsDesignTableManaged");
static const CATUnicodeString kDesignTableAskedName("CteVekSES_PROPERTY_IS_DESIGNTABLES_MANAGED_ASKED");
static const CATUnicodeString kReadActiveShapes("Read_ActiveShapes");

// Link relations of the linked documents.
static const CATUnicodeString kDwgLink("COR_CATIAV5_DWGLINK");
static const CATUnicodeString kMfgLink("CATIA_MFGLink_type");
static const CATUnicodeString kAnalysisLink("CATIA_analysis_Link_type");
static const CATUnicodeString kMmlLink("COR_CATIAV5_MML");
static const CATUnicodeString kMmlAssyLink("COR_CATIAV5_MMLASSY");
static const CATUnicodeString kFlatteningLink("CATIA_flattening_link_type");
// A catalog's components.
static const CATUnicodeString kCompCatalogLink("CATIA_comp_catalog_link_type");

// The file the status window's selection is read from.
static const CATUnicodeString kStatusWindowFile("documentsOfStatusWindow.xml");
// clang-format on

// Error codes of the description-file exchange.
const int kMissingList = 2101;
const int kFailedCall = 2102;
const int kMissingObject = 2103;
const int kCountMismatch = 2104;

}  // namespace vekdesc
