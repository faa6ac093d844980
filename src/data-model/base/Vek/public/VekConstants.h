// The texts of the data model: class names (its run-time types), link names
// and the names of the properties that the base classes read or write.
//
// Each constant has internal linkage, like the shared constant table.
#pragma once

#include "CATUnicodeString.h"

// clang-format off

// Class names set by the constructors.
static const CATUnicodeString _CteVekPROPERTYSET_CLASSNAME("VekPROPERTYSET_CLASSNAME");
// Other code recognises a component's class by this text, for instance when relation links are
// picked by the class names of their ends. Because each source file that includes the header
// builds its own copy of the constants, two uses must be compared by content, never by address.
// For the same reason, the initialiser of a static object in one source file cannot count on
// another file's copy being constructed yet.
static const CATUnicodeString _CteVekSESSION_CLASSNAME("VekSESSION_CLASSNAME");
static const CATUnicodeString _CteVekWORKSPACE_CLASSNAME("VekWORKSPACE_CLASSNAME");
static const CATUnicodeString _CteVekDOCUMENT_CLASSNAME("VekDOCUMENT_CLASSNAME");
static const CATUnicodeString _CteVekFILE_CLASSNAME("VekFILE_CLASSNAME");
static const CATUnicodeString _CteVekFORM_CLASSNAME("VekFORM_CLASSNAME");
static const CATUnicodeString _CteVekITEM_CLASSNAME("VekITEM_CLASSNAME");
// The class name is kept apart from links and properties: release() empties both but leaves this
// name and the UID, so a released occurrence still answers to its kind.
static const CATUnicodeString _CteVekABSOLUTEOCCURRENCE_CLASSNAME("VekABSOLUTEOCCURRENCE_CLASSNAME");
static const CATUnicodeString _CteVekRELATIVEOCCURRENCE_CLASSNAME("VekRELATIVEOCCURRENCE_CLASSNAME");
static const CATUnicodeString _CteVekABSOLUTEVIEW_CLASSNAME("VekABSOLUTEVIEW_CLASSNAME");
static const CATUnicodeString _CteVekSCENE_CLASSNAME("VekSCENE_CLASSNAME");
static const CATUnicodeString _CteVekGEODATAS_CLASSNAME("VekGEODATAS_CLASSNAME");
// This and the three class names that follow have no counterpart in the CATIA-side list below.
static const CATUnicodeString _CteVekSTACKING_CLASSNAME("VekSTACKING_CLASSNAME");
static const CATUnicodeString _CteVekPLIES_GROUP_CLASSNAME("VekPLIES_GROUP_CLASSNAME");
static const CATUnicodeString _CteVekSEQUENCE_CLASSNAME("VekSEQUENCE_CLASSNAME");
static const CATUnicodeString _CteVekPLY_CLASSNAME("VekPLY_CLASSNAME");

// The CATIA-side counterparts that the kind test accepts for a base name.
static const CATUnicodeString _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME("RQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME");
// The pairing is by text: this name is the base name with "RQ3CAA" in front, so a base class name
// and its counterpart have to be renamed together.
static const CATUnicodeString _CteRQ3CAAVekDOCUMENT_CLASSNAME("RQ3CAAVekDOCUMENT_CLASSNAME");
static const CATUnicodeString _CteRQ3CAAVekABSOLUTEVIEW_CLASSNAME("RQ3CAAVekABSOLUTEVIEW_CLASSNAME");
static const CATUnicodeString _CteRQ3CAAVekFILE_CLASSNAME("RQ3CAAVekFILE_CLASSNAME");
static const CATUnicodeString _CteRQ3CAAVekFORM_CLASSNAME("RQ3CAAVekFORM_CLASSNAME");
static const CATUnicodeString _CteRQ3CAAVekITEM_CLASSNAME("RQ3CAAVekITEM_CLASSNAME");
static const CATUnicodeString _CteRQ3CAAVekSESSION_CLASSNAME("RQ3CAAVekSESSION_CLASSNAME");
static const CATUnicodeString _CteRQ3CAAVekWORKSPACE_CLASSNAME("RQ3CAAVekWORKSPACE_CLASSNAME");
static const CATUnicodeString _CteRQ3CAAVekRELATIVEOCCURRENCE_CLASSNAME("RQ3CAAVekRELATIVEOCCURRENCE_CLASSNAME");
static const CATUnicodeString _CteRQ3CAAVekSCENE_CLASSNAME("RQ3CAAVekSCENE_CLASSNAME");
static const CATUnicodeString _CteRQ3CAAVekGEODATAS_CLASSNAME("RQ3CAAVekGEODATAS_CLASSNAME");

// Link names (the second-level key of the typed links).
static const CATUnicodeString _CteLINKNAME_CHILD("LINKNAME_CHILD");
// A parent entry exists only if the child's side filed it, since links are one-sided; filing a
// child under its parent does not create it. getParentsCount gives -1, not 0, while the type has
// no map under this name.
static const CATUnicodeString _CteLINKNAME_PARENT("LINKNAME_PARENT");
// A link name selects a map only together with a link type. The same name under two types, such as
// ITM_DOC and DOC_ITM, leads to two separate key maps.
static const CATUnicodeString _CteLINKNAME_DEFINITION("LINKNAME_DEFINITION");
static const CATUnicodeString _CteLINKNAME_CONTEXT("LINKNAME_CONTEXT");
static const CATUnicodeString _CteLINKNAME_COMPONENT("LINKNAME_COMPONENT");
// This name and the next three follow link types 29 to 32 of EnumLinkType, one name for each step
// from document to stacking, plies group, sequence and ply.
static const CATUnicodeString _CteLINKNAME_DOC_STACKING("LINKNAME_DOC_STACKING");
// PLIESGROUP is one word here but PLIES_GROUP in the enum and in the class name, so the text
// cannot be derived from either of them.
static const CATUnicodeString _CteLINKNAME_STACKING_PLIESGROUP("LINKNAME_STACKING_PLIESGROUP");
static const CATUnicodeString _CteLINKNAME_PLIESGROUP_SEQUENCE("LINKNAME_PLIESGROUP_SEQUENCE");
static const CATUnicodeString _CteLINKNAME_SEQUENCE_PLY("LINKNAME_SEQUENCE_PLY");

// Reference names (REF) and relation names (relation links).
static const CATUnicodeString _CteREF_CATDESIGNTABLE("catdesigntable");
static const CATUnicodeString _CteREF_CATPUBLICATION("catpublication");
static const CATUnicodeString _CteREF_CATIA_DOC_ATTRIBUTES("catia_doc_attributes");
static const CATUnicodeString _CteREF_CATPRODUCT("catproduct");
static const CATUnicodeString _CteREF_CATPART("catpart");
static const CATUnicodeString _CteREF_CATDRAWING("catdrawing");
static const CATUnicodeString _CteREF_CATPROCESS("catprocess");
static const CATUnicodeString _CteREF_CATANALYSIS("catanalysis");
static const CATUnicodeString _CteREF_CATALOG("catalog");
static const CATUnicodeString _CteREF_UNKNOWN("unknown");
static const CATUnicodeString _CteCATIA_alternateShapeRep_Link_type("CATIA_alternateShapeRep_Link_type");
// A link of this relation is created anew on each request, even between the same two ends, whereas
// an ordinary relation returns the link already there. One occurrence can therefore hold several
// links to the same document, and callers must expect a vector of them.
static const CATUnicodeString _CteCATIA_componentShapeRep_Link_type("CATIA_componentShapeRep_Link_type");
static const CATUnicodeString _CteCATIA_secondary_Link_type("CATIA_secondary_Link_type");
static const CATUnicodeString _CteCATIA_comp_catalog_link_type("CATIA_comp_catalog_link_type");
static const CATUnicodeString _CteCOR_CATIAV5_DWGLINK("COR_CATIAV5_DWGLINK");
static const CATUnicodeString _CteCATIA_analysis_Link_type("CATIA_analysis_Link_type");
static const CATUnicodeString _CteCATIA_MFGLink_type("CATIA_MFGLink_type");

// Separator of identifier paths, instance-name paths and view signatures.
static const CATUnicodeString _CteVekPATH_SEPARATOR("+++");

// Properties read or written by the base classes.
static const CATUnicodeString _CteVekPROP_PARENT_COMP("Parent_Comp");
// The same text is the tag that carries the occurrence UID in the companion's answer file, so its
// case and underscore matter.
static const CATUnicodeString _CteVekPROP_OCC_UID("Occ_UID");
// At 12 characters this is as long as "fullPathName", so with a path listener set, writing it
// passes the inline length test in propertyWritten and goes on to the full name check.
// "IsBrokenIcon", "ShapeRepName", "DocumentType", "File_Version" and "display_name" do the same.
static const CATUnicodeString _CteVekPROP_INSTANCE_NAME("InstanceName");
static const CATUnicodeString _CteVekPROP_PARENT_UID("VekABSOLUTEOCCURRENCE_PROPERTY_PARENT_UID");
static const CATUnicodeString _CteVekPROP_PATH_OCC_UID("VekABSOLUTEOCCURRENCE_PROPERTY_PATH_OCC_UID");
// With instance A at the top and B below it, the path of instance names is "A+++B". An
// occurrence's UID may be this path or the one of occurrence identifiers, depending on whether it
// has an instance name, so the two paths have property names of their own.
static const CATUnicodeString _CteVekPROP_PATH_INSTANCE_NAME("VekABSOLUTEOCCURRENCE_PROPERTY_PATH_INSTANCE_NAME");
static const CATUnicodeString _CteVekPROP_RELATIVE_UID("VekABSOLUTEOCCURRENCE_PROPERTY_RELATIVE_UID");
static const CATUnicodeString _CteVekPROP_IS_HIDE_IN_CONTEXT("IsHideInContext");
static const CATUnicodeString _CteVekPROP_INDICE_OF_ABSOLUTE("IndiceOfAbsolute");
static const CATUnicodeString _CteVekPROP_IS_BROKEN_ICON("IsBrokenIcon");
// The name is carried by the relation link and not by the document, which lets each link to a
// document have its own.
static const CATUnicodeString _CteVekPROP_SHAPE_REP_NAME("ShapeRepName");
static const CATUnicodeString _CteVekPROP_NAME_OF_SCENE("nameOfScene");
static const CATUnicodeString _CteVekPROP_DOCUMENT_TYPE("DocumentType");
static const CATUnicodeString _CteVekPROP_CALCUL_FLAG("Calcul_Flag");
static const CATUnicodeString _CteVekPROP_COMPUTE_GEO("ComputeGeo");
static const CATUnicodeString _CteVekPROP_IS_A_FOREIGN_FILE("IsAForeignFile");
static const CATUnicodeString _CteVekFOREIGN_FILE("FF");
static const CATUnicodeString _CteVekPROP_INDICE_DESIGN_TABLE("indiceDesignTable");
static const CATUnicodeString _CteVekPROP_OLD_DESIGN_TABLE_NAME("OldDesignTableName");
// The old and the current name are separate properties, so writing this one leaves
// "OldDesignTableName" as it was.
static const CATUnicodeString _CteVekPROP_DESIGN_TABLE_NAME("DesignTableName");
static const CATUnicodeString _CteVekPROP_FILE_VERSION("File_Version");
static const CATUnicodeString _CteVekPROP_FORM_TYPE("VekFORM_PROPERTY_TYPE_FORM");
// The prefix is VekFRM here but VekFORM in the form type above; the two texts share no common stem
// to build names from.
static const CATUnicodeString _CteVekPROP_FORM_NAME("VekFRM_PROPERTY_NAME");
static const CATUnicodeString _CteVekPROP_DISPLAY_NAME("display_name");
static const CATUnicodeString _CteVekPROP_STACKING_NAME("stacking_name");
static const CATUnicodeString _CteVekPROP_PLIES_GROUP_NAME("plies_group_name");
static const CATUnicodeString _CteVekPROP_SEQUENCE_NAME("sequence_name");
static const CATUnicodeString _CteVekPROP_PLY_NAME("ply_name");
static const CATUnicodeString _CteVekPROP_CONFIGURATION("Configuration");
static const CATUnicodeString _CteVekPROP_DOCFILE_LINK("VekWORKSPACE_PROPERTY_DOCFILE_LINK");
static const CATUnicodeString _CteVekPROP_ITEMDOC_LINK("VekWORKSPACE_PROPERTY_ITEMDOC_LINK");
// The spelling is part of the key: a lookup with "Attribute" would ask for a different property.
static const CATUnicodeString _CteVekPROP_MAPPING_ATTRIBUT("CATIA_Mapping_Attribut");
static const CATUnicodeString _CteVekPROP_WORKSPACE_INDEX("WorkspaceIndex");
static const CATUnicodeString _CteVekPROP_IS_VISIBLE("IsVisible");
static const CATUnicodeString _CteVekPROP_IS_AN_IGNORE_NODE("IsAnIgnoreNode");
static const CATUnicodeString _CteVekPROP_FILE_TYPE("FileType");
static const CATUnicodeString _CteVekPROP_DOC_OLD_FILE_NAME("Doc_Old_File_Name");
// This is a different key from "IsVisible", so setting one does not change the other.
static const CATUnicodeString _CteVekPROP_IS_DESIGN_TABLE_VISIBLE("IsDesignTableVisible");
static const CATUnicodeString _CteVekPROP_MAJ("MAJ");
static const CATUnicodeString _CteVekPROP_GEO_DESC_DOCUMENTS("geodescdocuments");

// clang-format on
