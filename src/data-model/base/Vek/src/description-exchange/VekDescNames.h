// The words of the description file: its tags, written letter for letter as
// the companion reads them, and the model properties its fields come from.
#pragma once

#include "CATUnicodeString.h"

namespace vekdesc {

// clang-format off
// Structure.
inline const CATUnicodeString kDeclaration("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>");
// Being inline, each word is one object for the whole program, however many files include this
// header. The words are built at start-up, so a static object that uses them during its own
// construction should be defined after this header is included.
inline const CATUnicodeString kDescFile("DESCFILE");
inline const CATUnicodeString kOptions("Options");
inline const CATUnicodeString kCATIAEnvironment("CATIAEnvironment");
inline const CATUnicodeString kSaveDesignTables("SaveDesignTables");
inline const CATUnicodeString kSingleFiles("Single_Files");
// In the absolute matrix block this tag holds the "File_Name" of the file behind the context, not
// a handle or an identifier.
inline const CATUnicodeString kContext("Context");
inline const CATUnicodeString kNBElements("NBElements");
inline const CATUnicodeString kItemInfo("Item_Info");
inline const CATUnicodeString kConfiguration("Configuration");
// The general entry tag of a list. Active shapes, default shapes and scene names all go out under
// it, so only the enclosing block tells what an entry is.
inline const CATUnicodeString kAttribut("Attribut");
inline const CATUnicodeString kUnknown("Unknown");

// Element fields (tag and, unless said, the property of the same name).
inline const CATUnicodeString kPointerAddress("POINTER_ADDRESS");
inline const CATUnicodeString kInstanceName("InstanceName");
inline const CATUnicodeString kOccUID("Occ_UID");
inline const CATUnicodeString kInstDescription("Inst_Description");
inline const CATUnicodeString kParentPartNumber("Parent_Part_Number");
inline const CATUnicodeString kParentInstanceName("Parent_Instance_Name");
inline const CATUnicodeString kParentDocName("Parent_Doc_Name");
inline const CATUnicodeString kParentDstUID("Parent_DST_UID");
inline const CATUnicodeString kParentItemRevUID("Parent_ItemRev_UID");
inline const CATUnicodeString kParentComp("Parent_Comp");
inline const CATUnicodeString kMatrix("Matrix");
inline const CATUnicodeString kMatrixAction("Matrix_Action");
inline const CATUnicodeString kPartNumber("Part_Number");
inline const CATUnicodeString kDstUID("DST_UID");
// This property is compared with kComp to recognise the components for which the shape blocks are
// not written.
inline const CATUnicodeString kType("Type");
inline const CATUnicodeString kItemRevUID("ItemRev_UID");
inline const CATUnicodeString kDstVersion("DST_Version");
inline const CATUnicodeString kDateLastModification("Date_Last_Modification");
inline const CATUnicodeString kNamedRefUID("NamedRef_UID");
inline const CATUnicodeString kOldModelName("Old_Model_Name");
inline const CATUnicodeString kBVRDate("BVR_Date");
inline const CATUnicodeString kNomenclature("Nomenclature");
// Besides being an element field, this property identifies a context in the visibility and
// absolute matrix blocks; a context whose file gives no name gets no visibility record.
inline const CATUnicodeString kFileName("File_Name");
inline const CATUnicodeString kOldFileName("Old_File_Name");
inline const CATUnicodeString kFileVersion("File_Version");
inline const CATUnicodeString kCheckAction("Check_Action");
inline const CATUnicodeString kMAJ("MAJ");
// Read in two ways: as an integer, where -1 makes writeComposites skip the part, and as a boolean
// on a shape document, where it becomes "true" or "false" in the shape record.
inline const CATUnicodeString kModifiedFlag("Modified_Flag");
inline const CATUnicodeString kDocUUID("Doc_UUID");
inline const CATUnicodeString kIsDocSelected("IsDocSelected");
inline const CATUnicodeString kMask("Mask");
inline const CATUnicodeString kError("ERROR");
inline const CATUnicodeString kNo("NO");

// Blocks.
inline const CATUnicodeString kScenes("Scenes");
inline const CATUnicodeString kScenesOverrides("ScenesOverrides");
inline const CATUnicodeString kSceneOverride("SceneOverride");
// The block holds one kVisible record per retained context, each with a file name followed by "1"
// or "0".
inline const CATUnicodeString kVisibleOverrides("VisibleOverrides");
inline const CATUnicodeString kVisible("Visible");
// The tag of the block. kAbsoluteMatrixProperty below has the same text but names the property the
// matrix is read from; use the one that fits the purpose, so that either text can change alone.
inline const CATUnicodeString kAbsoluteMatrix("AbsoluteMatrix");
inline const CATUnicodeString kElement("Element");
// Used both as the dynamic property to look up and as the tag written, as is
// kDefaultShapeForCache. Changing the text changes the lookup and the file together.
inline const CATUnicodeString kActivateShapes("ActivateShapes");
inline const CATUnicodeString kDefaultShapeForCache("DefaultShapeForCache");
inline const CATUnicodeString kShapes("Shapes");
inline const CATUnicodeString kSR("SR");
// The count in this block's header is the component's "totalComponent", not the number of names
// inside.
inline const CATUnicodeString kComponents("Components");
inline const CATUnicodeString kComponentName("ComponentName");
// The composites nest in the order of the next lines: PartComposites, Stacking, PliesGroup,
// Sequence, Ply. The first three levels inside the block put their name first, as an untagged
// value.
inline const CATUnicodeString kPartComposites("PartComposites");
inline const CATUnicodeString kStacking("Stacking");
inline const CATUnicodeString kPliesGroup("PliesGroup");
inline const CATUnicodeString kSequence("Sequence");
inline const CATUnicodeString kPly("Ply");
inline const CATUnicodeString kMaterial("Material");
// Holds three untagged values, X, Y and Z in that order; the inertia block below likewise relies
// on order alone.
inline const CATUnicodeString kCOGPosition("COGPosition");
inline const CATUnicodeString kInertia("Inertia");
inline const CATUnicodeString kDirection("Direction");
inline const CATUnicodeString kSurfacicMass("SurfacicMass");
// The text is plain "Mass"; only the constant's name says that it belongs to a ply.
inline const CATUnicodeString kPlyMass("Mass");
inline const CATUnicodeString kWetArea("WetArea");
inline const CATUnicodeString kLinkedDocs("LinkedDocs");
inline const CATUnicodeString kSecondaries("secondaries");
inline const CATUnicodeString kSecondary("secondary");
inline const CATUnicodeString kMappingAttribut("Mapping_Attribut");
inline const CATUnicodeString kMappingInst("Mapping_Inst");
inline const CATUnicodeString kAnalysisFiles("AnalysisFiles");
inline const CATUnicodeString kAnalysisResultsFiles("AnalysisResultsFiles");
inline const CATUnicodeString kAnalysisComputeFiles("AnalysisComputeFiles");
inline const CATUnicodeString kExternals("Externals");
inline const CATUnicodeString kSheets("Sheets");
inline const CATUnicodeString kActiveSheet("Active_Sheet");
inline const CATUnicodeString kCORSkippedOcc("CORSkippedOcc");
// These tags are in lower case, unlike most of the others. XML names are case-sensitive, so "doc"
// and "Doc" would be two different tags.
inline const CATUnicodeString kDoc("doc");
inline const CATUnicodeString kDocFileName("filename");
inline const CATUnicodeString kDocRevUID("revuid");
inline const CATUnicodeString kDocDstUID("dstuid");
inline const CATUnicodeString kDocNamedRefUID("namedrefuid");
// Design tables: the blocks of a using document, those of the table itself,
// and the fixed "File_Version" of its element.
inline const CATUnicodeString kDTFiles("DT_Files");
inline const CATUnicodeString kDTSheets("DT_Sheets");
inline const CATUnicodeString kDTCfgs("DT_Cfgs");
// Three similar words must be kept apart: this plural tag, the singular "DT_Map" on the next line,
// and the property "DTMap" further down, which has no underscore.
inline const CATUnicodeString kDTMaps("DT_Maps");
inline const CATUnicodeString kDTMap("DT_Map");
inline const CATUnicodeString kDTCfgCksums("DT_CfgCksums");
inline const CATUnicodeString kDesignTable("DesignTable");

// Model properties read by name.
inline const CATUnicodeString kIsBrokenIcon("IsBrokenIcon");
inline const CATUnicodeString kIsAnIgnoreNode("IsAnIgnoreNode");
inline const CATUnicodeString kIsVisible("IsVisible");
inline const CATUnicodeString kFileType("FileType");
inline const CATUnicodeString kIsCompCatalog("IsCompCatalog");
inline const CATUnicodeString kRelativeMatrix("RelativeMatrix");
inline const CATUnicodeString kCatiaUuid("catia_uuid");
// A property separate from "File_Version" above; the two have their own entries among the resolved
// field names as well.
inline const CATUnicodeString kDatFileVersion("Dat_File_Version");
inline const CATUnicodeString kIsAlreadyWritten("IsAlreadyWritten");
inline const CATUnicodeString kIsDummyPart("IsDummyPart");
inline const CATUnicodeString kCatalogComp("CatalogComp");
inline const CATUnicodeString kFullPathName("fullPathName");
inline const CATUnicodeString kShortFileName("ShortFileName");
inline const CATUnicodeString kAbsoluteFileName("AbsoluteFileName");
inline const CATUnicodeString kDocOldFileName("Doc_Old_File_Name");
inline const CATUnicodeString kSpFileNameToDisplay("spfilenametodisplay");
inline const CATUnicodeString kResolvedContextId("resolvedcontextid");
inline const CATUnicodeString kLinkedDocsFromDatFile("LinkedDocsFromDATFile");
inline const CATUnicodeString kPointedByActiveSheet("is_dw_active_sheet_pointed_doc");
inline const CATUnicodeString kCATIAMappingAttribut("CATIA_Mapping_Attribut");
inline const CATUnicodeString kOEMMappingAttribut("OEM_Mapping_Attribut");
inline const CATUnicodeString kMappingInstCATIA("Mapping_Inst_CATIA");
inline const CATUnicodeString kAnalysisResult("AnalysisResult");
inline const CATUnicodeString kAnalysisComputation("AnalysisComputation");
inline const CATUnicodeString kCorSkipped("CorSkipped");
// An integer. Zero or less suppresses the components block even when the document has linked
// occurrences.
inline const CATUnicodeString kTotalComponent("totalComponent");
// Set on an absolute occurrence; writeShape writes the name and shapes of only those occurrences
// that have it.
inline const CATUnicodeString kHasComponentShapeRep("HasComponentShapeRep");
// Found on the link to a shape document, not on the document itself, so it has to be read before
// following the link loses sight of it.
inline const CATUnicodeString kShapeRepName("ShapeRepName");
// A value of the "Type" property, not the name of a property.
inline const CATUnicodeString kComp("COMP");
inline const CATUnicodeString kCgr("Cgr");
inline const CATUnicodeString kDummyPart("DummyPart");
inline const CATUnicodeString kCompDummyPart("COMPDummyPart");
inline const CATUnicodeString kAbsoluteMatrixProperty("AbsoluteMatrix");
// Read from an absolute view, that is, for one context of an occurrence. It is fetched separately
// from "IsHideInContext", and the visibility overrides need both: neither is derived from the
// other there.
inline const CATUnicodeString kIsVisibleInContext("IsVisibleInContext");
inline const CATUnicodeString kIsHideInContext("IsHideInContext");
// Chooses the comparison for a visibility override: with it the view's hide flag is held against
// the outer view's visibility, without it against the outer view's hide flag.
inline const CATUnicodeString kHasParentComponent("HasParentComponent");
// Design tables: on the "catdesigntable" link of a use (integers "Sheet" and
// "Cfg", text "DTMap"), on the table (text arrays "Sheet", "Cfg", "CheckSum").
inline const CATUnicodeString kSheet("Sheet");
inline const CATUnicodeString kCfg("Cfg");
inline const CATUnicodeString kCheckSum("CheckSum");
inline const CATUnicodeString kDTMapProperty("DTMap");
inline const CATUnicodeString kDesignTableName("DesignTableName");
inline const CATUnicodeString kIsDesignTableVisible("IsDesignTableVisible");
inline const CATUnicodeString kIsCompCatalogSpecific("IsCompCatalogSpecific");

// Session options.
inline const CATUnicodeString kHasFlatteningWorkspace("HasFlatteningWorkspace");
inline const CATUnicodeString kDesignTableAsked("IsDesignTableManagedAsked");
inline const CATUnicodeString kDesignTableManaged("IsDesignTableManaged");
// A different text from kDesignTableAsked above, despite the similar name, so the two cannot be
// exchanged in a lookup.
inline const CATUnicodeString kDesignTableAskedName("CteVekSES_PROPERTY_IS_DESIGNTABLES_MANAGED_ASKED");
// Outside an import command this option must be on for the active shapes to be written.
inline const CATUnicodeString kReadActiveShapes("Read_ActiveShapes");

// Link relations of the linked documents.
inline const CATUnicodeString kDwgLink("COR_CATIAV5_DWGLINK");
inline const CATUnicodeString kMfgLink("CATIA_MFGLink_type");
inline const CATUnicodeString kAnalysisLink("CATIA_analysis_Link_type");
// This text is also the beginning of the next one, so a relation has to be compared whole; a test
// on the beginning would accept both.
inline const CATUnicodeString kMmlLink("COR_CATIAV5_MML");
inline const CATUnicodeString kMmlAssyLink("COR_CATIAV5_MMLASSY");
inline const CATUnicodeString kFlatteningLink("CATIA_flattening_link_type");
// A catalog's components.
inline const CATUnicodeString kCompCatalogLink("CATIA_comp_catalog_link_type");

// The file the status window's selection is read from.
inline const CATUnicodeString kStatusWindowFile("documentsOfStatusWindow.xml");
// clang-format on

// Error codes of the description-file exchange.
inline const int kMissingList = 2101;
inline const int kFailedCall = 2102;
inline const int kMissingObject = 2103;
inline const int kCountMismatch = 2104;

}  // namespace vekdesc
