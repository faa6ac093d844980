// Texts shared by every library of the integration.
//
// Each constant has internal linkage: every source file that includes this
// header gets its own instance, built before the library's other code runs.
// Look a constant up by its value; within a group a value has one identifier
// even where several callers use it for different purposes.
//
// Order matters only for _CteNULL_STRING, a copy of _CteEMPTY_STRING.
#pragma once

#include "CATUnicodeString.h"

// clang-format off

// ---------------------------------------------------------------------------
// Version of the integration
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteRQ3CAA_VERSION("Klix integration for CATIA V5 (Corvane) - version 1.0 - build 1");

// ---------------------------------------------------------------------------
// Document types
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteCATPART("CATPart");
// The order of these texts is not the numbering of EnumDocumentType: CATPart stands first here,
// yet DOCUMENT_TYPE_CATPART is 2 and DOCUMENT_TYPE_CATPRODUCT is 1. Going from text to number
// needs an explicit mapping, not a position in this list.
static const CATUnicodeString _CteCATPRODUCT("CATProduct");
// These texts are spelled exactly as CATIA writes its file extensions, without the dot.
// CATUnicodeString compares with case, so "CATDRAWING" does not equal this value.
static const CATUnicodeString _CteCATDRAWING("CATDrawing");
static const CATUnicodeString _CteCATANALYSIS("CATAnalysis");
static const CATUnicodeString _CteCATPROCESS("CATProcess");
// CATShape has no member in EnumDocumentType, so a document of this kind can be told apart by its
// text but not by that enumeration.
static const CATUnicodeString _CteCATSHAPE("CATShape");
// CATIA writes this extension and "model" in lower case, unlike the CAT... ones. Joining a base
// name, _CteDOT and this text gives for example "screws.catalog".
static const CATUnicodeString _CteCATALOG("catalog");
static const CATUnicodeString _CteMODEL("model");
// This text and "CATAnalysisResults" both begin with "CATAnalysis". Code that tells the three
// apart has to compare whole texts, or test the longer ones first, because a prefix test for
// _CteCATANALYSIS accepts them too.
static const CATUnicodeString _CteCATANALYSIS_COMPUTATIONS("CATAnalysisComputations");
static const CATUnicodeString _CteCATANALYSIS_RESULTS("CATAnalysisResults");
// "cgr", "jt" and "wrl" have no member in EnumDocumentType; they exist here as texts only.
static const CATUnicodeString _CteCGR("cgr");
static const CATUnicodeString _CteJT("jt");
static const CATUnicodeString _CteWRL("wrl");
static const CATUnicodeString _CteUNKNOWN_DOC_TYPE("UnknowDocType");

// ---------------------------------------------------------------------------
// Short document kind names
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteKIND_ANALYSIS("Analysis");
// A short kind name is the document type without its first three characters: "CATDrawing" without
// "CAT" gives "Drawing". The two forms never compare equal, so a value has to be checked against
// the group it came from.
static const CATUnicodeString _CteKIND_DRAWING("Drawing");
static const CATUnicodeString _CteKIND_PART("Part");
static const CATUnicodeString _CteKIND_PROCESS("Process");
static const CATUnicodeString _CteKIND_PRODUCT("Product");

// ---------------------------------------------------------------------------
// File extensions
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteEXT_BAT("bat");
// The texts from "bat" to "tif" carry no dot and fit an extension that has already been cut off a
// file name. The dotted forms further down are for appending to a name or searching in one.
static const CATUnicodeString _CteEXT_DAT("dat");
static const CATUnicodeString _CteEXT_TXT("txt");
// The upper-case twins of txt, xls, xlsx and xlsm are there for exact comparison with either
// spelling. A mixed form such as "Txt" equals neither of the two, so it matches only after its
// case has been changed.
static const CATUnicodeString _CteEXT_TXT_UPPER("TXT");
static const CATUnicodeString _CteEXT_XLS("xls");
static const CATUnicodeString _CteEXT_XLS_UPPER("XLS");
// "xls" is the beginning of both "xlsx" and "xlsm". A prefix or substring test for "xls" therefore
// accepts all three; only equality separates the formats, which also have different numbers in
// EnumDocumentType (10, 11 and 12).
static const CATUnicodeString _CteEXT_XLSX("xlsx");
static const CATUnicodeString _CteEXT_XLSX_UPPER("XLSX");
static const CATUnicodeString _CteEXT_XLSM("xlsm");
static const CATUnicodeString _CteEXT_XLSM_UPPER("XLSM");
// From here to "tif" the extensions have a lower-case form only, so an extension such as "DWG" has
// to be lowered before it is compared.
static const CATUnicodeString _CteEXT_DWG("dwg");
static const CATUnicodeString _CteEXT_DXF("dxf");
static const CATUnicodeString _CteEXT_EXE("exe");
static const CATUnicodeString _CteEXT_IGS("igs");
static const CATUnicodeString _CteEXT_JPG("jpg");
static const CATUnicodeString _CteEXT_PDF("pdf");
static const CATUnicodeString _CteEXT_PS("ps");
static const CATUnicodeString _CteEXT_TIF("tif");
// The dot is part of the value from here to the end of the group: "documents" plus ".txt" gives
// "documents.txt". Putting _CteDOT in front as well would give "documents..txt".
static const CATUnicodeString _CteDOT_BAT(".bat");
// The upper-case spelling matches only a name that has been upper-cased before the search.
// "Bolt.CATPart" does not contain this text, while its upper-case form "BOLT.CATPART" does.
static const CATUnicodeString _CteDOT_CATPART_UPPER(".CATPART");
static const CATUnicodeString _CteDOT_DAT(".dat");
// This extension and ".html" exist in the dotted form only; the list above has no bare counterpart
// for them.
static const CATUnicodeString _CteDOT_SH(".sh");
static const CATUnicodeString _CteDOT_TXT(".txt");
static const CATUnicodeString _CteDOT_HTML(".html");
// The capital K counts: in a comparison with case, ".klix" is a different text.
static const CATUnicodeString _CteDOT_KLIX(".Klix");

// ---------------------------------------------------------------------------
// Drawing output kinds
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteDRAWING_DWG("DRAWING_DWG");
// Each output kind is "DRAWING_" followed by the upper-case extension, so "dxf" has to be
// upper-cased before it can be joined into "DRAWING_DXF". There are kinds for dwg, dxf and pdf,
// but none for other extensions such as tif.
static const CATUnicodeString _CteDRAWING_DXF("DRAWING_DXF");
static const CATUnicodeString _CteDRAWING_PDF("DRAWING_PDF");

// ---------------------------------------------------------------------------
// Names of CATIA objects, containers, features, parameters and windows
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteASMPRODUCT("ASMPRODUCT");
// The names in this group are looked up by exact text, so case, underscores and blanks belong to
// the value. They are identifiers and not messages for the user, and translating or tidying one
// would make the lookup miss.
static const CATUnicodeString _CteMECHANICAL_PART("MechanicalPart");
static const CATUnicodeString _CteRELATION_SET("RelationSet");
static const CATUnicodeString _CteDRW_DRAWING("DrwDrawing");
// Three spellings of the design table name follow, and none equals another: one word in mixed
// case, one word in upper case, and two words in quotes. Choose by the source of the text that is
// compared.
static const CATUnicodeString _CteDESIGN_TABLE("DesignTable");
static const CATUnicodeString _CteDESIGN_TABLE_UPPER("DESIGNTABLE");
// The single quotes and the blank are part of the value, which is 14 characters long: 12 for the
// two words with their blank and 2 for the quotes. A name read without quotes does not match.
static const CATUnicodeString _CteDESIGN_TABLE_QUOTED("'Design Table'");
static const CATUnicodeString _CteSECONDARY_PART("SecondaryPart");
static const CATUnicodeString _CteCATIA_PART_PARAM("CATIAPartParam");
static const CATUnicodeString _CteCATIA_REF_PARAM("CATIARefParam");
// The leading underscore of this name and of "_FtrList" belongs to the value; dropping it gives
// another name.
static const CATUnicodeString _CteATTR_FOR_LITERALS("_AttrForLiterals");
static const CATUnicodeString _CteFTR_LIST("_FtrList");
static const CATUnicodeString _CteLIST_OF_VALUES("ListOfValues");
static const CATUnicodeString _CteUSER_PARAMETERS("UserParameters");
static const CATUnicodeString _CtePARAMETER_SET("ParameterSet");
static const CATUnicodeString _CteUSER_INSTANCE_PROPERTIES("UserInstanceProperties");
static const CATUnicodeString _CteKNOWLEDGEWARE("Knowledgeware");
static const CATUnicodeString _CteCAT_CTOR_PROXY_CONT("CATCtorProxyCont");
static const CATUnicodeString _CteCAT_XDL_REPOSITORY("CATXDLRepository");
static const CATUnicodeString _CteCAT_XDOC_LINK_CONT("CATXDocLinkCont");
// Unlike the other names that start with CAT here, this one is wholly in upper case, so it has to
// be compared in that form.
static const CATUnicodeString _CteCATDLNAMES("CATDLNAMES");
static const CATUnicodeString _CteCAT_DESK_WINDOW("CATDeskWindow");
static const CATUnicodeString _CteCAT_PRODUCT_SEARCH("CATProductSearch");
static const CATUnicodeString _CteCONTEXT("Context");
static const CATUnicodeString _CteINPUTS("Inputs");
static const CATUnicodeString _CtePUB_NAME("PubName");
static const CATUnicodeString _CteMF_DEFAULT_3D_VIEW("MfDefault3DView");
static const CATUnicodeString _CteELF_FEATURE_STORAGE_LINK("ELFFeatureStorageLink");
static const CATUnicodeString _CteNAME("Name");
// The value contains a blank and a number. It matches only that one name: "Shape 2" or "Shape 10"
// differs, although "Shape 10" does pass a prefix test.
static const CATUnicodeString _CteSHAPE_1("Shape 1");

// ---------------------------------------------------------------------------
// Link types and link state
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteANALYSIS_LINK("AnalysisLink");
// Link types are told apart by whole text. The first four end in "Link", while the MML family
// below does not, so a test on that ending does not recognise every link type.
static const CATUnicodeString _CteDWG_LINK("DWGLink");
static const CATUnicodeString _CteMFG_LINK("MFGLink");
static const CATUnicodeString _CteEHF_LINK("EHFLink");
// "MML" begins all the MML texts, and "MMLAssy" begins the three after it. With prefix tests the
// longest has to come first: "MMLAssy_Ref" also passes the tests for "MMLAssy" and "MML" and would
// be taken for the wrong type.
static const CATUnicodeString _CteMML("MML");
static const CATUnicodeString _CteMML_ASSY("MMLAssy");
// The three longer types are "MMLAssy", an underscore and a qualifier, so cutting at the first
// underscore gives back the common type: "MMLAssy_Context" becomes "MMLAssy".
static const CATUnicodeString _CteMML_ASSY_CONTEXT("MMLAssy_Context");
static const CATUnicodeString _CteMML_ASSY_IMPORT_NOT_PUB("MMLAssy_ImportNotPub");
static const CATUnicodeString _CteMML_ASSY_REF("MMLAssy_Ref");
// This is a state and not a type. It can stand where a link's state is compared, but it says
// nothing about which of the types above the link has.
static const CATUnicodeString _CteUNRESOLVED("UNRESOLVED");

// ---------------------------------------------------------------------------
// Attribute and property keys
// ---------------------------------------------------------------------------
static const CATUnicodeString _CtePART_NUMBER("PartNumber");
// The three part number keys differ only in case, and in a lookup with case they are three
// separate keys. A value stored under "PartNumber" is not found under "partNumber" or
// "partnumber", so writer and reader must use the same constant.
static const CATUnicodeString _CtePART_NUMBER_CAMEL("partNumber");
static const CATUnicodeString _CtePART_NUMBER_LOWER("partnumber");
static const CATUnicodeString _CteDEFINITION("Definition");
// Definition, Revision, Nomenclature and Source each come as a capitalised and a lower-case key.
// The pairs are not interchangeable; keep to one form from storing to reading.
static const CATUnicodeString _CteDEFINITION_LOWER("definition");
static const CATUnicodeString _CteREVISION("Revision");
static const CATUnicodeString _CteREVISION_LOWER("revision");
static const CATUnicodeString _CteNOMENCLATURE("Nomenclature");
static const CATUnicodeString _CteNOMENCLATURE_LOWER("nomenclature");
static const CATUnicodeString _CteSOURCE("Source");
static const CATUnicodeString _CteSOURCE_LOWER("source");
// In a CATIA product structure the reference and the instance have separate descriptions. This key
// ends in "Ref" for the reference, and "DescriptionInst" below ends in "Inst" for the instance, so
// swapping them changes which object's text is meant.
static const CATUnicodeString _CteDESCRIPTION_REF("DescriptionRef");
static const CATUnicodeString _CteDESCRIPTION_REF_CAMEL("descriptionRef");
// The plain word has a lower-case form only, with no capitalised twin in this group. It equals
// neither "descriptionRef" nor "DescriptionRef".
static const CATUnicodeString _CteDESCRIPTION_LOWER("description");
static const CATUnicodeString _CteDESCRIPTION_INST("DescriptionInst");
// The leading underscore makes this a key of its own, distinct from "DescriptionInst". The same
// holds for "_InstanceName" and "InstanceName", so a map can hold both forms side by side with
// different values.
static const CATUnicodeString _CteUNDERSCORE_DESCRIPTION_INST("_DescriptionInst");
static const CATUnicodeString _CteINSTANCE_NAME("InstanceName");
static const CATUnicodeString _CteUNDERSCORE_INSTANCE_NAME("_InstanceName");
// This key exists with the underscore only, unlike the two instance keys above, which have both
// forms.
static const CATUnicodeString _CteCOMPONENT_ACTIVATION_STATE("_ComponentActivationState");
static const CATUnicodeString _CteNAMED_REF_UID("NamedRefUID");
// The item revision keys share the beginning "ItemRev" but do not follow one pattern: "ItemRevUID"
// and "ItemRevID" are written in one piece, while "ItemRev_Name" has an underscore. Take the
// constant instead of building the key from parts.
static const CATUnicodeString _CteITEM_REV_UID("ItemRevUID");
// "ItemID" and "ItemRevID" are different keys, and neither contains the other, since "Rev" stands
// in the middle. One names the item and the other its revision.
static const CATUnicodeString _CteITEM_ID("ItemID");
static const CATUnicodeString _CteITEM_REV_ID("ItemRevID");
static const CATUnicodeString _CteITEM_REV_NAME("ItemRev_Name");
static const CATUnicodeString _CteDATASET_UID("DatasetUID");
static const CATUnicodeString _CteDATASET_LAST_VERSION("DatasetLastVersion");
// This key cannot be made by putting "QOF_" before _CteDATASET_UID: that gives "QOF_DatasetUID",
// while the key ends in "Uid". A lookup with the joined text would find nothing.
static const CATUnicodeString _CteQOF_DATASET_UID("QOF_DatasetUid");
// Here the plain key with "QOF_" in front does give the same text, which the keys before and after
// it do not allow.
static const CATUnicodeString _CteQOF_DATASET_LAST_VERSION("QOF_DatasetLastVersion");
// The underscore of "ItemRev_Name" is missing here, so "QOF_" joined with _CteITEM_REV_NAME gives
// "QOF_ItemRev_Name", a different key.
static const CATUnicodeString _CteQOF_ITEM_REV_NAME("QOF_ItemRevName");
// The three UID keys of this family are "KlixAssyConfig" plus the plain key: with "ItemRevUID" the
// result is this text. A change to one of the plain keys would break that match.
static const CATUnicodeString _CteKLIX_ASSY_CONFIG_ITEM_REV_UID("KlixAssyConfigItemRevUID");
static const CATUnicodeString _CteKLIX_ASSY_CONFIG_DATASET_UID("KlixAssyConfigDatasetUID");
static const CATUnicodeString _CteKLIX_ASSY_CONFIG_NAMED_REF_UID("KlixAssyConfigNamedRefUID");
// The part after the prefix is "FileName" with two capitals, so it cannot be built from the plain
// key "filename" below.
static const CATUnicodeString _CteKLIX_ASSY_CONFIG_FILE_NAME("KlixAssyConfigFileName");
// The file keys mix styles: "filename" and "dlname" are all lower case, while "filePath" has a
// capital P. A lookup with "filepath" or "fileName" misses.
static const CATUnicodeString _CteFILENAME("filename");
static const CATUnicodeString _CteFILE_PATH("filePath");
static const CATUnicodeString _CteDLNAME("dlname");
static const CATUnicodeString _CteCATIA_TYPE_VALUE("catia_type_value");
static const CATUnicodeString _CteDEFAULT_REP_SOURCE("DefaultRepSource");
static const CATUnicodeString _CteDOC_ENV("DocEnv");
// This key and "UpperCase_Catia_File_Name" separate their words with underscores and share the
// ending "_Catia_File_Name". The different beginnings keep the original spelling of a name apart
// from its upper-case form.
static const CATUnicodeString _CteORIGINAL_CATIA_FILE_NAME("Original_Catia_File_Name");
static const CATUnicodeString _CteUPPER_CASE_CATIA_FILE_NAME("UpperCase_Catia_File_Name");
static const CATUnicodeString _CteBROKEN_ICON("BrokenIcon");
static const CATUnicodeString _CteIGNORE_NODE("IgnoreNode");
static const CATUnicodeString _CteCHECK_SUM("CheckSum");
static const CATUnicodeString _CteDT_MAP("DTMap");
static const CATUnicodeString _CteCFG("Cfg");
static const CATUnicodeString _CteSHEET("Sheet");
// The DB_ keys are wholly in upper case with underscores. They do not equal the CATIA property
// keys above: "DB_PART_NO" and "PartNumber" need an explicit mapping between them.
static const CATUnicodeString _CteDB_PART_NO("DB_PART_NO");
static const CATUnicodeString _CteDB_PART_DESC("DB_PART_DESC");
static const CATUnicodeString _CteDB_PART_NAME("DB_PART_NAME");
static const CATUnicodeString _CteDB_PART_REV("DB_PART_REV");
static const CATUnicodeString _CteDB_PART_TYPE("DB_PART_TYPE");
// The units key has no "PART" in it, so code that recognises this family by the beginning
// "DB_PART_" leaves it out; the beginning "DB_" covers it.
static const CATUnicodeString _CteDB_UNITS("DB_UNITS");
// The underscore at the end belongs to the prefix, so the text that follows is joined directly:
// with "7" the result is "TAVO_ID_7". Another separator would give "TAVO_ID__7".
static const CATUnicodeString _CteTAVO_ID_PREFIX("TAVO_ID_");
// Both ID prefixes are 8 characters long, so the text after either one starts at the ninth
// character.
static const CATUnicodeString _CteVUTR_ID_PREFIX("VUTR_ID_");
// The underscore at the start already separates: "Part" followed by this text gives "Part_Klix".
static const CATUnicodeString _CteUNDERSCORE_KLIX("_Klix");

// ---------------------------------------------------------------------------
// Source values
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteSOURCE_MADE("Made");
// The values of the "Source" property are capitalised words. They are compared as text, so
// "bought" or "BOUGHT" does not match without a change of case.
static const CATUnicodeString _CteSOURCE_BOUGHT("Bought");
// "Unknown" is a proper value of the property and not the absence of one; an empty text does not
// equal it.
static const CATUnicodeString _CteSOURCE_UNKNOWN("Unknown");

// ---------------------------------------------------------------------------
// Parameter type names
// ---------------------------------------------------------------------------
static const CATUnicodeString _CtePARAM_BOOLEAN("Boolean");
// These names describe a parameter's value type in words. The class-name tags near the end of the
// header use other words for similar types: "Integer" here against "int" there, and "Boolean"
// against "CATBoolean". A text from one group does not match in the other.
static const CATUnicodeString _CtePARAM_INTEGER("Integer");
static const CATUnicodeString _CtePARAM_REAL("Real");
static const CATUnicodeString _CtePARAM_STRING("String");

// ---------------------------------------------------------------------------
// One-letter codes
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteLETTER_A("a");
// The letters are lower case and compare with case, so "B" is not "b". The letter "a" occurs again
// as _CteMODE_APPEND; the texts are equal, but the code and the open mode have nothing to do with
// each other.
static const CATUnicodeString _CteLETTER_B("b");
static const CATUnicodeString _CteLETTER_D("d");
static const CATUnicodeString _CteLETTER_I("i");
static const CATUnicodeString _CteLETTER_S("s");
static const CATUnicodeString _CteLETTER_X("x");

// ---------------------------------------------------------------------------
// Status words and values
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteTRUE("TRUE");
// "TRUE" and "FALSE" are texts here and not the CATBoolean values of the same name. A flag has to
// be turned into one of them before it is written, and a text compared with them after it is read.
static const CATUnicodeString _CteFALSE("FALSE");
// "YES" and "NO" are a second pair for yes-or-no values. "YES" does not equal "TRUE", so a reader
// must know which pair the writer used.
static const CATUnicodeString _CteYES("YES");
static const CATUnicodeString _CteNO("NO");
static const CATUnicodeString _CteERROR("ERROR");
// The message words are upper case. They are complete words, so a line that merely begins with
// "WARNING" has to be searched or cut before it equals this text.
static const CATUnicodeString _CteWARNING("WARNING");
// "NONE" is a word that is written out, so an empty text does not equal it.
static const CATUnicodeString _CteNONE("NONE");
static const CATUnicodeString _CteQUESTION("QUESTION");
static const CATUnicodeString _CteBOTH("BOTH");
static const CATUnicodeString _CteCATALOG_COMP("CATALOG_COMP");
// The value is one word, although the identifier has an underscore: "ANALYSIS_COMPUTE" would not
// match. The same holds for "ANALYSISRESULT".
static const CATUnicodeString _CteANALYSIS_COMPUTE("ANALYSISCOMPUTE");
static const CATUnicodeString _CteANALYSIS_RESULT("ANALYSISRESULT");
// "COMP" is also the end of "CATALOG_COMP", and it stands inside "ANALYSISCOMPUTE" as well. A
// substring search for it finds all three, so compare the whole text.
static const CATUnicodeString _CteCOMP("COMP");
static const CATUnicodeString _CteOEM("OEM");
static const CATUnicodeString _CteSUP("SUP");
// This is also the base name of the file "References.CATProduct" further down; the two constants
// are separate texts and have to be changed together if they are to stay alike.
static const CATUnicodeString _CteREFERENCES("References");
// The four values are "IMCATIA" plus a short kind name: with _CteKIND_PART the result is
// "IMCATIAPart". Part, Product, Drawing and Analysis have such a value; Process has none.
static const CATUnicodeString _CteIM_CATIA_PART("IMCATIAPart");
static const CATUnicodeString _CteIM_CATIA_PRODUCT("IMCATIAProduct");
static const CATUnicodeString _CteIM_CATIA_DRAWING("IMCATIADrawing");
static const CATUnicodeString _CteIM_CATIA_ANALYSIS("IMCATIAAnalysis");
// The digits are texts, so they compare character by character and not as numbers. "0" and "000"
// are unequal, although both convert to zero.
static const CATUnicodeString _CteVALUE_0("0");
static const CATUnicodeString _CteVALUE_1("1");
static const CATUnicodeString _CteVALUE_2("2");
static const CATUnicodeString _CteVALUE_3("3");
static const CATUnicodeString _CteVALUE_000("000");
// Four zeros joined by underscores make one text of 7 characters; cutting at the underscores gives
// back "0" four times.
static const CATUnicodeString _CteVALUE_0_0_0_0("0_0_0_0");
static const CATUnicodeString _CteVALUE_FF("FF");
// The blank at the end is part of the value, which has three characters. Trimming either side of a
// comparison would make it fail, because "SR" is not "SR ".
static const CATUnicodeString _CteSR_BLANK("SR ");
// The name ends in an underscore and a number, so "Client_1" would be a different client text.
static const CATUnicodeString _CteCLIENT_0("Client_0");

// ---------------------------------------------------------------------------
// Other words
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteASSYCONFIG("assyconfig");
// The word of opposite meaning, "cancel_process", stands in the group of file names; neither text
// contains the other.
static const CATUnicodeString _CteCONTINUE_PROCESS("continue_process");
static const CATUnicodeString _CteEND_OF_SELECTED_LINES("end_of_selected_lines");
// Name and value form one text with no blanks around the equal sign. A line matches as a whole
// only when it is written the same way; "CATIA_UUID = CATIA" does not.
static const CATUnicodeString _CteCATIA_UUID_CATIA("CATIA_UUID=CATIA");
static const CATUnicodeString _CteQUILL_VIEW("Quill View");

// ---------------------------------------------------------------------------
// Platform words
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteWIN("WIN");
// "WIN" begins both "WIN32" and "WIN64". A prefix test for it accepts either platform, while an
// equality test accepts neither.
static const CATUnicodeString _CteWIN32("WIN32");
static const CATUnicodeString _CteWIN64("WIN64");
// CATIA names its platform folders this way: "intel_a" for 32-bit Windows and "win_b64" for 64-bit
// Windows. A path built with the wrong one points to the binaries of the other platform.
static const CATUnicodeString _CteINTEL_A("intel_a");
static const CATUnicodeString _CteWIN_B64("win_b64");

// ---------------------------------------------------------------------------
// File open modes
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteMODE_READ("r");
// In the Windows C library, reading in text mode turns each CR LF into a single LF and takes
// character 26 as the end of the file. The "b" switches both off, so the bytes arrive unchanged
// and file sizes and offsets agree with the disk.
static const CATUnicodeString _CteMODE_READ_BINARY("rb");
// Opening with this mode empties an existing file at once, before anything is written. Use "a"
// where earlier lines have to be kept.
static const CATUnicodeString _CteMODE_WRITE("w");
// This mode creates a missing file and writes at the end of an existing one.
static const CATUnicodeString _CteMODE_APPEND("a");

// ---------------------------------------------------------------------------
// File names
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteDESC_XML("desc.xml");
// Some names in this group have no extension, among them this one, "multilink_desc", "geo_desc"
// and "cache_desc". Where a file needs one, it has to be joined from a dotted constant: "results"
// plus ".dat" gives "results.dat".
static const CATUnicodeString _CteRESULTS("results");
static const CATUnicodeString _CteMULTILINK_DESC("multilink_desc");
static const CATUnicodeString _CteGEO_DESC("geo_desc");
// This name is complete with its extension, and it is not "geo_desc" plus ".xml": the word "data"
// stands in the middle. The two constants therefore name different files.
static const CATUnicodeString _CteGEO_DATA_DESC_XML("geo_data_desc.xml");
static const CATUnicodeString _CteCACHE_DESC("cache_desc");
static const CATUnicodeString _CteCOMPOSITES_DESC_XML("composites_desc.xml");
// The extension is included here, while the log table below uses the bare "catia_options" for the
// command of that name. The two are different file names even in the same folder.
static const CATUnicodeString _CteCATIA_OPTIONS_TXT("catia_options.txt");
static const CATUnicodeString _CtePORTAL_BAT("portal.bat");
static const CATUnicodeString _CteERROR_CODES_CATIA_CSV("error_codes_catia.csv");
static const CATUnicodeString _CteSTATEDETAILS_XML("statedetails.xml");
// The names are mixed case in places. Windows finds a file whatever the case, but a comparison of
// CATUnicodeString values does not overlook it, so compare with the constant and not with a
// retyped name.
static const CATUnicodeString _CteDOCUMENTS_OF_STATUS_WINDOW_XML("documentsOfStatusWindow.xml");
static const CATUnicodeString _CteDOCUMENTS_TXT("documents.txt");
// The "v01" is part of the file name. Writer and reader must change together if it is raised,
// because a reader that keeps the old name looks for another file.
static const CATUnicodeString _CteHIGHLIGHT_V01_TXT("highlight_v01.txt");
static const CATUnicodeString _CteOPEN_CAT_PRODUCTS("OpenCatProducts");
// This is a bare name without an extension, and so is "OpenCatProducts" before it; adding ".txt"
// would name another file.
static const CATUnicodeString _CteCANCEL_PROCESS("cancel_process");
static const CATUnicodeString _CteTEMOIN_TXT("temoin.txt");
static const CATUnicodeString _CteDATA_TXT("Data.txt");
static const CATUnicodeString _CteCAD_FILES_IN_SESSION_TXT("CADFilesInSession.txt");
static const CATUnicodeString _CteIGNORE_NODES_IDENTIFIERS_TXT("IgnoreNodesIdentifiers.txt");
// The file names in lower case with the beginning "klix_" already include ".xml", so nothing has
// to be appended.
static const CATUnicodeString _CteKLIX_VAR_ENV_XML("klix_var_env.xml");
static const CATUnicodeString _CteKLIX_PREFERENCES_XML("klix_preferences.xml");
static const CATUnicodeString _CteKLIX_SKIP_GHOST_LINKS_CHECK_XML("klix_skip_ghost_links_check.xml");
// "catia_env", "characters_list" and "client_env" carry no extension, in contrast to the xml names
// just above them.
static const CATUnicodeString _CteCATIA_ENV("catia_env");
static const CATUnicodeString _CteCHARACTERS_LIST("characters_list");
static const CATUnicodeString _CteCLIENT_ENV("client_env");
// The name ends in CATIA's own spelling of the extension. Joining "References", "." and
// "CATProduct" gives the same text.
static const CATUnicodeString _CteREFERENCES_CATPRODUCT("References.CATProduct");
// The extension is in mixed case, so a search for _CteDOT_CATPART_UPPER finds it only after the
// name has been upper-cased.
static const CATUnicodeString _CteSEEDPART_CAA_CATPART("seedpart_CAA.CATPart");
static const CATUnicodeString _CteSEEDPRODUCT_CAA_CATPRODUCT("seedproduct_CAA.CATProduct");
static const CATUnicodeString _CteSTART_KPRLESS_SERVER("StartKprlessServer");

// ---------------------------------------------------------------------------
// Folder names
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteFOLDER_ENV("env");
// The folder names have no separator at either end, except "Drawing\" below. A path needs
// _CteBACKSLASH before and after: "C:\tools", "\" and "kprless" give "C:\tools\kprless".
static const CATUnicodeString _CteFOLDER_KPRLESS("kprless");
static const CATUnicodeString _CteFOLDER_CUSTOM_CATSCRIPT("custom_CATScript");
// This one already ends in a backslash; the two in the source stand for one character, so the
// value is 8 characters long. A file name is joined directly, and a further separator would double
// it.
static const CATUnicodeString _CteFOLDER_DRAWING("Drawing\\");

// ---------------------------------------------------------------------------
// Script names
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteENTRY_POINT_BEFORE_SAVE_PROCESSES_SCRIPT("EntryPointBeforeSaveProcesses.CATScript");
// The scripts for before and after saving have names of their own, both complete with the
// extension ".CATScript". Only "Before" and "After" tell them apart, so mixing up the constants
// runs the hook at the wrong end of the save.
static const CATUnicodeString _CteENTRY_POINT_AFTER_SAVE_PROCESSES_SCRIPT("EntryPointAfterSaveProcesses.CATScript");
// The plural "EntryPoints" makes this a separate file. The names of the two save scripts begin
// with "EntryPoint" but not with "EntryPoints".
static const CATUnicodeString _CteENTRY_POINTS_SCRIPT("EntryPoints.CATScript");
// This text begins with a small "e" and has no ".CATScript", unlike its neighbours, so it is not a
// script file name as it stands.
static const CATUnicodeString _CteENTRY_POINT_AFTER_LOAD_PROCESSES("entryPointAfterLoadProcesses");
static const CATUnicodeString _CteCHECK_OUT_SUB_PROCESS_SCRIPT("Mav2CheckOutSubProcess.CATScript");

// ---------------------------------------------------------------------------
// Configuration keys
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteKLIX_TMP_DIR("Klix_tmp_dir");
// The configuration keys are compared with their capital K and lower-case rest. They are names of
// settings; the folder itself is the value found under the key.
static const CATUnicodeString _CteKLIX_ENV_DIR("Klix_env_dir");
static const CATUnicodeString _CteKLIX_CATALOG_DIR("Klix_catalog_dir");
static const CATUnicodeString _CteKLIX_DOC_DIR("Klix_doc_dir");
// The same name stands inside the two socket port tags of the XML group. If the key changes, both
// tags have to change with it, or the value is written under one name and looked for under
// another.
static const CATUnicodeString _CteKLIX_SOCKET_PORT("Klix_socket_port");
// This key does not follow the "Klix_..." pattern of the others, so code that selects settings by
// that beginning passes it over.
static const CATUnicodeString _CteMAV2_HOSTED_KLIX_URL("Mav2HostedKlix_Url");

// ---------------------------------------------------------------------------
// Environment variable names
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteENV_KLIXV5_DIR("KLIXV5_DIR");
// The name is given without percent signs, as a lookup through the C library's getenv expects.
// "%TEMP%" is the form that the command shell expands.
static const CATUnicodeString _CteENV_TEMP("TEMP");
// Windows sets COMPUTERNAME and USERNAME itself. They are ordinary variables that a process or a
// start script can override, so their values are not proof of the machine or the user.
static const CATUnicodeString _CteENV_COMPUTERNAME("COMPUTERNAME");
static const CATUnicodeString _CteENV_USERNAME("USERNAME");

// ---------------------------------------------------------------------------
// Words of the companion protocol, the progress window and the result file
// ---------------------------------------------------------------------------
static const CATUnicodeString _CtePARAM_SEPARATOR("__param__");
// The separator is two underscores, a word and two underscores. Parameters that contain single
// underscores, such as "part_7", therefore pass through a split on it unharmed.
static const CATUnicodeString _CteSAVE_MANAGER_COMMAND("SaveManagerCommand");
static const CATUnicodeString _CteCLOSE_KPRLESS_SERVER("CloseKPRLessServer");
// A message is this header with its command behind it. The header ends in "::", so nothing goes in
// between: with "CLOSE" the result is "msg@PB:from=CATIA::CLOSE".
static const CATUnicodeString _CtePROGRESS_BAR_HEADER("msg@PB:from=CATIA::");
// The comma separates the command word from its argument inside the one text. Splitting at the
// comma gives "SET" and "initCATIAService"; a blank after the comma would become part of the
// argument.
static const CATUnicodeString _CtePB_SET_INIT_CATIA_SERVICE("SET,initCATIAService");
// "CLOSE" begins the three longer close commands. Code that recognises commands by their beginning
// has to test "CLOSE_BY_CANCEL", "CLOSE_CHECK_ERROR" and "CLOSE_WITH_ERROR" first, or compare the
// whole command.
static const CATUnicodeString _CtePB_CLOSE("CLOSE");
static const CATUnicodeString _CtePB_CLOSE_BY_CANCEL("CLOSE_BY_CANCEL");
static const CATUnicodeString _CtePB_CLOSE_CHECK_ERROR("CLOSE_CHECK_ERROR");
static const CATUnicodeString _CtePB_CLOSE_WITH_ERROR("CLOSE_WITH_ERROR");
static const CATUnicodeString _CtePB_GET_NB_TASKS("GET_NB_TASKS");
// The colon belongs to the value and keeps the two results apart: ":user_cancel" contains
// "_cancel" but not ":cancel", so a search for this text does not find the other. Without the
// colon it would match both.
static const CATUnicodeString _CteRESULT_CANCEL(":cancel");
static const CATUnicodeString _CteRESULT_USER_CANCEL(":user_cancel");

// ---------------------------------------------------------------------------
// URL prefixes
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteHTTP_PREFIX("http://");
static const CATUnicodeString _CteHTTPS_PREFIX("https://");

// ---------------------------------------------------------------------------
// XML tags and fragments
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteXML_KLIX_PREFERENCES_BEGIN("<KLIX_PREFERENCES>");
// XML names are compared with case, so this closing tag must repeat the name in the opening tag
// exactly. The value lies between the end of the one and the start of the other.
static const CATUnicodeString _CteXML_KLIX_PREFERENCES_END("</KLIX_PREFERENCES>");
// The name between the angle brackets is the configuration key _CteKLIX_SOCKET_PORT, spelled the
// same way.
static const CATUnicodeString _CteXML_KLIX_SOCKET_PORT_BEGIN("<Klix_socket_port>");
static const CATUnicodeString _CteXML_KLIX_SOCKET_PORT_END("</Klix_socket_port>");
// There is no ready closing tag for this element. It can be put together from the next constant:
// "</", "client" and ">" give "</client>".
static const CATUnicodeString _CteXML_CLIENT_BEGIN("<client>");
static const CATUnicodeString _CteXML_END_TAG_OPEN("</");
// In XML content a "<" would open a tag, so it is written in this form: "a<b" becomes "a&lt;b".
// The semicolon ends the escape and belongs to it.
static const CATUnicodeString _CteXML_LT("&lt;");
static const CATUnicodeString _CteXML_GT("&gt;");
// The four pieces of a column tag: <Columnname="CATIA...  "width=...  "display=...  "/>
static const CATUnicodeString _CteXML_COLUMN_NAME_CATIA("<Columnname=\"CATIA");
// The first quote closes the value before it, and no quote is opened after the equal sign, so the
// value must bring its own opening quote. The name ending "Part", then this piece, then a quote
// and 80 give <Columnname="CATIAPart"width="80 so far.
static const CATUnicodeString _CteXML_COLUMN_WIDTH("\"width=");
// The pieces contain no blanks between the attributes, so as search texts they match only a line
// whose blanks have been removed.
static const CATUnicodeString _CteXML_COLUMN_DISPLAY("\"display=");
// The quote closes the display value and the rest ends the tag, so this piece always comes last.
static const CATUnicodeString _CteXML_COLUMN_END("\"/>");

// ---------------------------------------------------------------------------
// Separators, brackets and punctuation
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteAMPERSAND("&");
// In file searches on Windows a star is a wildcard. It is also one of the characters in
// _CteFORBIDDEN_CHARACTERS, so it cannot be part of an accepted name.
static const CATUnicodeString _CteSTAR("*");
static const CATUnicodeString _CteCARET("^");
static const CATUnicodeString _CteSHARP("#");
// Brackets of every shape come as an opening and a closing constant. Code that cuts out the text
// between them has to look for the closing one after the position of the opening one.
static const CATUnicodeString _CteOPEN_PARENTHESIS("(");
static const CATUnicodeString _CteCLOSE_PARENTHESIS(")");
static const CATUnicodeString _CteOPEN_BRACKET("[");
static const CATUnicodeString _CteCLOSE_BRACKET("]");
static const CATUnicodeString _CteOPEN_BRACE("{");
static const CATUnicodeString _CteCLOSE_BRACE("}");
static const CATUnicodeString _CteDOLLAR("$");
static const CATUnicodeString _CtePERCENT("%");
static const CATUnicodeString _CteCOMMA(",");
static const CATUnicodeString _CteSEMICOLON(";");
static const CATUnicodeString _CteCOLON(":");
// A file name can hold several dots, so the extension starts after the last one: in
// "frame.v2.CATPart" the first dot would give "v2.CATPart" and the last gives "CATPart".
static const CATUnicodeString _CteDOT(".");
// The longer runs of dots contain the shorter ones. Search for "..." before ".." and for ".."
// before ".", or the shorter text consumes part of the longer one.
static const CATUnicodeString _CteDOUBLE_DOT("..");
static const CATUnicodeString _CteTRIPLE_DOT("...");
static const CATUnicodeString _CteEXCLAMATION("!");
// One, two and three exclamation marks are separate texts, and each is contained in the next
// longer one. A split on "!" cuts "a!!b" into "a", an empty piece and "b".
static const CATUnicodeString _CteDOUBLE_EXCLAMATION("!!");
static const CATUnicodeString _CteTRIPLE_EXCLAMATION("!!!");
// This text and "!.." are mirror images, with the same three characters in opposite order. They
// are easily swapped, and neither equals the other.
static const CATUnicodeString _CteDOUBLE_DOT_EXCLAMATION("..!");
static const CATUnicodeString _CteEXCLAMATION_DOUBLE_DOT("!..");
static const CATUnicodeString _CtePLUS("+");
// Splitting on the single "+" would also break up this marker, so text that uses it has to be
// searched for the three characters first.
static const CATUnicodeString _CteTRIPLE_PLUS("+++");
static const CATUnicodeString _CteMINUS("-");
static const CATUnicodeString _CteEQUAL("=");
static const CATUnicodeString _CteQUESTION_MARK("?");
// The pipe is among the forbidden name characters, so it can separate accepted names without
// occurring inside one.
static const CATUnicodeString _CtePIPE("|");
// Windows paths use the backslash below and URLs use this one. A path has to be converted before
// it is joined to a URL.
static const CATUnicodeString _CteSLASH("/");
static const CATUnicodeString _CteUNDERSCORE("_");
static const CATUnicodeString _CteLOWER_THAN("<");
// Built from a char and not from a literal string, but the result is the same one-character text
// as _CteLOWER_THAN, and the two compare equal. The same holds for the greater-than pair.
static const CATUnicodeString _CteLOWER_THAN_CHAR('<');
static const CATUnicodeString _CteGREATER_THAN(">");
static const CATUnicodeString _CteGREATER_THAN_CHAR('>');
// The source needs two backslashes to write one, so the value is a single character.
static const CATUnicodeString _CteBACKSLASH("\\");
// Four backslashes in the source are two in the value, which is how a Windows network path begins.
// It also serves to find a doubled separator within a path.
static const CATUnicodeString _CteDOUBLE_BACKSLASH("\\\\");
// The value has two characters, a colon and a backslash. In a path with a drive letter it starts
// at the second character: "C" followed by this text gives "C:\".
static const CATUnicodeString _CteCOLON_BACKSLASH(":\\");
static const CATUnicodeString _CteDOUBLE_QUOTE("\"");
// This is the ordinary blank only. A tab is a separate character with its own constant, so
// removing blanks leaves tabs in place.
static const CATUnicodeString _CteBLANK(" ");
static const CATUnicodeString _CteTAB("\t");
// Windows text files end a line with both characters, CR and then LF. Splitting such a text at the
// LF alone leaves a CR at the end of every line, which makes a later comparison fail.
static const CATUnicodeString _CteLINE_FEED("\n");
static const CATUnicodeString _CteCARRIAGE_RETURN("\r");
// Replace this pair before the single characters. If LF is replaced first, "a\r\nb" keeps a stray
// CR, and if both are replaced one by one, a single line break turns into two markers.
static const CATUnicodeString _CteCRLF("\r\n");
// Character code 26 (Ctrl-Z, the old end-of-file mark of text files).
static const CATUnicodeString _CteSUB_CHAR(static_cast<char>(26));

// ---------------------------------------------------------------------------
// Escapes and replacement markers
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteESCAPED_BLANK("%20");
// A percent escape is "%" and the character's code as two hexadecimal digits: "#" has the code 23
// in hexadecimal. In a URL a bare "#" would start the fragment and cut off the rest of the
// address.
static const CATUnicodeString _CteESCAPED_SHARP("%23");
// The code of "^" is 94, which is 5E in hexadecimal. The digits are upper case here, so a search
// for "%5e" needs a form of its own.
static const CATUnicodeString _CteESCAPED_CARET("%5E");
// The marker takes the place of a slash: "a/b" becomes "a%=%b". It is no percent escape, since "="
// is not a hexadecimal digit, so a URL decoder does not turn it back into a slash.
static const CATUnicodeString _CteSLASH_MARKER("%=%");
// The marker contains the character it replaces, so the replacement may run only once over a text.
// "a&b" becomes "a&=&b", and a second run would make "a&=&=&=&b", which a single replacement back
// no longer restores.
static const CATUnicodeString _CteAMPERSAND_MARKER("&=&");
// A line break and a tab inside a text stored on one line.
static const CATUnicodeString _CteLINE_BREAK_MARKER("@=@");
// A tab becomes this text, so that "a", a tab and "b" are stored as "a#=#b". If "#" is escaped
// afterwards, the marker turns into "%23=%23"; reading then has to undo the escape first and the
// marker second.
static const CATUnicodeString _CteTAB_MARKER("#=#");
// The characters the text utilities refuse in names: [ ] < > | ? " * &
static const CATUnicodeString _CteFORBIDDEN_CHARACTERS("[]<>|?\"*&");

// ---------------------------------------------------------------------------
// Class-name tags recorded with objects in the keyed maps
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteTYPE_CATUnicodeString("CATUnicodeString");
// A map whose values are untyped pointers cannot tell what an entry points to, so the class name
// is recorded as text beside it. The tag has to name the class under which the object was stored,
// because a cast to another class is undefined behaviour.
static const CATUnicodeString _CteTYPE_CATValListCATUnicodeString("CATValListCATUnicodeString");
static const CATUnicodeString _CteTYPE_CATListPtrCATBaseUnknown("CATListPtrCATBaseUnknown");
// The tag keeps the full type name, so it is not equal to the parameter type name "Boolean".
static const CATUnicodeString _CteTYPE_CATBoolean("CATBoolean");
static const CATUnicodeString _CteTYPE_CATDocument("CATDocument");
static const CATUnicodeString _CteTYPE_CATIABase("CATIABase");
static const CATUnicodeString _CteTYPE_CATIProduct("CATIProduct");
// "char" and "int" are built-in types and not classes; an object recorded under them has no
// destructor to run and no base class to query.
static const CATUnicodeString _CteTYPE_char("char");
static const CATUnicodeString _CteTYPE_int("int");
static const CATUnicodeString _CteTYPE_EdgeBrowserWindow("EdgeBrowserWindow");
static const CATUnicodeString _CteTYPE_JNLStackElement("JNLStackElement");
// The two maps have tags of their own, so a map can itself be an entry of a keyed map. The key
// type is part of the name: the text-keyed and the integer-keyed map are different classes and
// must not be cast into each other.
static const CATUnicodeString _CteTYPE_TYPMapCATUnicodeStringPVoid("TYPMapCATUnicodeStringPVoid");
static const CATUnicodeString _CteTYPE_TYPMapIntPVoid("TYPMapIntPVoid");
static const CATUnicodeString _CteTYPE_TYPVectorCATUnicodeString("TYPVectorCATUnicodeString");
// The vector tags name the element type as well. Two vectors with different elements are unrelated
// classes, even where both hold pointers.
static const CATUnicodeString _CteTYPE_TYPVectorPVekDocument("TYPVectorPVekDocument");
static const CATUnicodeString _CteTYPE_TYPVectorPVekLink("TYPVectorPVekLink");
// This text ends in "VekDocument", which is also a tag. A search for the shorter one finds both,
// so tags have to be compared as a whole.
static const CATUnicodeString _CteTYPE_RQ3CAAVekDocument("RQ3CAAVekDocument");
static const CATUnicodeString _CteTYPE_VekAbsoluteOccurrence("VekAbsoluteOccurrence");
static const CATUnicodeString _CteTYPE_VekComponent("VekComponent");
static const CATUnicodeString _CteTYPE_VekDocument("VekDocument");
static const CATUnicodeString _CteTYPE_VekProperty("VekProperty");

// ---------------------------------------------------------------------------
// Formats
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteTIME_FORMAT("%Y %m %d %H:%M:%S");
// The hours, minutes and seconds are joined by dots because Windows does not allow a colon in a
// file name: 14:07:09 becomes 14.07.09. The formatted text is 19 characters long, and a change to
// this format also requires a change to the suffix pattern below.
static const CATUnicodeString _CteTIME_FORMAT_FOR_FILE_NAME("%Y-%m-%d-%H.%M.%S");
// A cgr cache file name ends with the date in the file-name format, then ".cgr".
static const CATUnicodeString _CteCGR_DATE_SUFFIX(".dddd-dd-dd-dd.dd.dd.cgr");

// ---------------------------------------------------------------------------
// Empty texts
// ---------------------------------------------------------------------------
static const CATUnicodeString _CteEMPTY_STRING("");
// Objects at file level are built in the order of their definitions within a source file. Placed
// above _CteEMPTY_STRING, this line would copy an object whose constructor has not run yet.
static const CATUnicodeString _CteNULL_STRING(_CteEMPTY_STRING);

// ---------------------------------------------------------------------------
// Command tables, indexed by command identifier (0 to 121)
// ---------------------------------------------------------------------------
static const int _CteNB_COMMAND_IDENTIFIERS = 122;

// The lower-case keyword of each command; empty for unused identifiers.
static const CATUnicodeString _CteCOMMAND_KEYWORDS[_CteNB_COMMAND_IDENTIFIERS] = {
    "init",                         //   0
    "load",                         //   1
    "loadmerge",                    //   2
    "loadmergeselectedlevel",       //   3
    "loadmergetarget",              //   4
    "save",                         //   5
    "saveas",                       //   6
    "saveselected",                 //   7
    "startcor",                     //   8
    "import",                       //   9
    "export",                       //  10
    "exportspreadsheet",            //  11
    "importspreadsheet",            //  12
    "lus",                          //  13
    "readlinkeddocuments",          //  14
    "removelinks",                  //  15
    "updatettb",                    //  16
    "cico",                         //  17
    "selectcoelements",             //  18
    "refresh",                      //  19
    "checklink",                    //  20
    "calculateabs",                 //  21
    "calculateassy",                //  22
    "catia2jt",                     //  23
    "catia2jt",                     //  24
    "notqofprocess",                //  25
    "updateoemform",                //  26
    "volumesearch",                 //  27
    "loadforcompare",               //  28
    "silentexport",                 //  29
    "saveas",                       //  30
    "revise",                       //  31
    "addcatshape",                  //  32
    "synchronizeactiveshapes",      //  33
    "updatestatus",                 //  34
    "clientinit",                   //  35
    "statedetails",                 //  36
    "updatestatedetails",           //  37
    "bmml",                         //  38
    "qofaboutpanel",                //  39
    "replaceloadascgr",             //  40
    "spreadsheeteditor",            //  41
    "createdatasetcatpart",         //  42
    "createdatasetcatproduct",      //  43
    "replacebyrevision",            //  44
    "exportasreference",            //  45
    "replaceloadascgr",             //  46
    "cicocor",                      //  47
    "load",                         //  48
    "highlightincatia",             //  49
    "highlightincor",               //  50
    "checkoutsd",                   //  51
    "highlightselectedsd",          //  52
    "highlightparentsd",            //  53
    "refreshsd",                    //  54
    "replacebyrevisionsd",          //  55
    "purge",                        //  56
    "insert",                       //  57
    "replace",                      //  58
    "highlightparent",              //  59
    "documentation",                //  60
    "updatespreadsheetstatus",      //  61
    "updateseeddocument",           //  62
    "cico",                         //  63
    "cico",                         //  64
    "loginkprless",                 //  65
    "disconnectgateway",            //  66
    "usersettings",                 //  67
    "loadforconsulting",            //  68
    "loadasreference",              //  69
    "silentcreateexportsprdsheet",  //  70
    "silentimport",                 //  71
    "silentlus",                    //  72
    "customprocess",                //  73
    "showincorvane",                //  74
    "loadfromlauncher",             //  75
    "defaultloadfromlauncher",      //  76
    "loadwithoptionpanel",          //  77
    "displayloader",                //  78
    "finalload",                    //  79
    "finalloadmerge",               //  80
    "finalinsert",                  //  81
    "finalreplace",                 //  82
    "",                             //  83
    "displayloadmanager",           //  84
    "copy",                         //  85
    "paste",                        //  86
    "catia_options",                //  87
    "",                             //  88
    "",                             //  89
    "highlightincatia",             //  90
    "updateqv",                     //  91
    "showincorvane",                //  92
    "openklixloader",               //  93
    "activateterminalnodes",        //  94
    "saveassyconfig",               //  95
    "saveassyconfig",               //  96
    "saveassyconfig",               //  97
    "impactanalysis",               //  98
    "displayproperties",            //  99
    "loadalldocumentsincatalog",    // 100
    "refreshdocumentincatalog",     // 101
    "exporttodirectory",            // 102
    "",                             // 103
    "",                             // 104
    "",                             // 105
    "catalogbrowser",               // 106
    "createinstanceproperty",       // 107
    "highlightincatia",             // 108
    "",                             // 109
    "",                             // 110
    "openstructureincorvane",       // 111
    "",                             // 112
    "",                             // 113
    "connecttoklix",                // 114
    "shapesearch",                  // 115
    "reloadcatalogbrowser",         // 116
    "",                             // 117
    "",                             // 118
    "",                             // 119
    "qvaddcomponentdispatcher",     // 120
    "start_quill_view_hosted",      // 121
};

// The process log file of each command, appended to the temporary directory;
// empty when the command writes no process log of its own.
static const CATUnicodeString _CtePROCESS_LOG_FILES[_CteNB_COMMAND_IDENTIFIERS] = {
    "",                                                //   0 init
    "LoadProcess.log",                                 //   1 load
    "LoadMergeProcess.log",                            //   2 loadmerge
    "LoadProcess.log",                                 //   3 loadmergeselectedlevel
    "LoadProcess.log",                                 //   4 loadmergetarget
    "SaveProcess.log",                                 //   5 save
    "SaveProcess.log",                                 //   6 saveas
    "SaveProcess.log",                                 //   7 saveselected
    "StartCORProcess.log",                             //   8 startcor
    "ImportProcess.log",                               //   9 import
    "ExportProcess.log",                               //  10 export
    "CreateSpreadsheetExport.log",                     //  11 exportspreadsheet
    "CreateSpreadsheetImport.log",                     //  12 importspreadsheet
    "Load_Update_Save.log",                            //  13 lus
    "Read_linked_documentsProcess.log",                //  14 readlinkeddocuments
    "",                                                //  15 removelinks
    "UpdateTTBProcess.log",                            //  16 updatettb
    "",                                                //  17 cico
    "",                                                //  18 selectcoelements
    "RefreshProcess.log",                              //  19 refresh
    "",                                                //  20 checklink
    "",                                                //  21 calculateabs
    "",                                                //  22 calculateassy
    "",                                                //  23 catia2jt
    "",                                                //  24 catia2jt
    "",                                                //  25 notqofprocess
    "",                                                //  26 updateoemform
    "",                                                //  27 volumesearch
    "",                                                //  28 loadforcompare
    "SilencedExport.log",                              //  29 silentexport
    "",                                                //  30 saveas
    "",                                                //  31 revise
    "",                                                //  32 addcatshape
    "",                                                //  33 synchronizeactiveshapes
    "",                                                //  34 updatestatus
    "",                                                //  35 clientinit
    "",                                                //  36 statedetails
    "UpdateSDProcess.log",                             //  37 updatestatedetails
    "BrowseMMLProcess.log",                            //  38 bmml
    "AboutIntegrationProcess.log",                     //  39 qofaboutpanel
    "ReplaceLoadAsCgrProcess.log",                     //  40 replaceloadascgr
    "",                                                //  41 spreadsheeteditor
    "",                                                //  42 createdatasetcatpart
    "",                                                //  43 createdatasetcatproduct
    "ReplaceByRevisionProcess.log",                    //  44 replacebyrevision
    "ExportAsReferenceProcess.log",                    //  45 exportasreference
    "",                                                //  46 replaceloadascgr
    "",                                                //  47 cicocor
    "",                                                //  48 load
    "HighlightInCatiaProcess.log",                     //  49 highlightincatia
    "HighlightInCorProcess.log",                       //  50 highlightincor
    "CiCoSDProcess.log",                               //  51 checkoutsd
    "HighlightSelectedSDProcess.log",                  //  52 highlightselectedsd
    "HighlightParentSDProcess.log",                    //  53 highlightparentsd
    "RefreshSDProcess.log",                            //  54 refreshsd
    "ReplaceByRevisionSDProcess.log",                  //  55 replacebyrevisionsd
    "PurgeStagingDir.log",                             //  56 purge
    "InsertProcess.log",                               //  57 insert
    "ReplaceProcess.log",                              //  58 replace
    "",                                                //  59 highlightparent
    "",                                                //  60 documentation
    "CreateSpreadsheetExport.log",                     //  61 updatespreadsheetstatus
    "",                                                //  62 updateseeddocument
    "",                                                //  63 cico
    "",                                                //  64 cico
    "DoLoginAction.log",                               //  65 loginkprless
    "",                                                //  66 disconnectgateway
    "UserSettingsProcess.log",                         //  67 usersettings
    "LoadProcess.log",                                 //  68 loadforconsulting
    "LoadProcess.log",                                 //  69 loadasreference
    "silentcreateexportsprdsheet.log",                 //  70 silentcreateexportsprdsheet
    "silentimport.log",                                //  71 silentimport
    "silentlus.log",                                   //  72 silentlus
    "customprocess.log",                               //  73 customprocess
    "ShowInCorvaneProcess.log",                        //  74 showincorvane
    "LoadProcess.log",                                 //  75 loadfromlauncher
    "LoadProcess.log",                                 //  76 defaultloadfromlauncher
    "LoadWithOptionPanelProcess.log",                  //  77 loadwithoptionpanel
    "loader_display.log",                              //  78 displayloader
    "LoadProcess.log",                                 //  79 finalload
    "LoadMergeProcess.log",                            //  80 finalloadmerge
    "InsertProcess.log",                               //  81 finalinsert
    "ReplaceProcess.log",                              //  82 finalreplace
    "",                                                //  83
    "",                                                //  84 displayloadmanager
    "CopyProcess.log",                                 //  85 copy
    "PasteProcess.log",                                //  86 paste
    "catia_options",                                   //  87 catia_options
    "",                                                //  88
    "",                                                //  89
    "HighlightInCatiaProcess.log",                     //  90 highlightincatia
    "",                                                //  91 updateqv
    "ShowInCorvaneProcess.log",                        //  92 showincorvane
    "OpenKLIXLoader.log",                              //  93 openklixloader
    "Mav2ActivateTerminalNodesProcess.log",            //  94 activateterminalnodes
    "Mav2SaveAssemblyConfigurationProcess.log",        //  95 saveassyconfig
    "DoSaveAssemblyConfigurationProcess.log",          //  96 saveassyconfig
    "DoSilentSaveAssemblyConfigurationProcess.log",    //  97 saveassyconfig
    "Mav2ImpactAnalysisProcess.log",                   //  98 impactanalysis
    "Mav2DisplayPropertiesProcess.log",                //  99 displayproperties
    "LoadAllDocumentsInCatalogProcess.log",            // 100 loadalldocumentsincatalog
    "RefreshDocumentInCatalogProcess.log",             // 101 refreshdocumentincatalog
    "ExportToDirectory.log",                           // 102 exporttodirectory
    "",                                                // 103
    "",                                                // 104
    "",                                                // 105
    "Mav2CatalogBrowser.log",                          // 106 catalogbrowser
    "Mav2CreateInstancePropertyProcess.log",           // 107 createinstanceproperty
    "HighlightInCatiaProcess.log",                     // 108 highlightincatia
    "",                                                // 109
    "",                                                // 110
    "",                                                // 111 openstructureincorvane
    "",                                                // 112
    "",                                                // 113
    "",                                                // 114 connecttoklix
    "",                                                // 115 shapesearch
    "",                                                // 116 reloadcatalogbrowser
    "",                                                // 117
    "",                                                // 118
    "",                                                // 119
    "QVAddComponentDispatcherProcess.log",             // 120 qvaddcomponentdispatcher
    "StartQuillViewHosted.log",                        // 121 start_quill_view_hosted
};

// clang-format on
