// OEM attributes (how the PDM side names a file and its product attributes,
// under the configured OEM prefix) and the attributes of a product read back
// out of CATIA, also for a document that is not loaded.
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIAttributesDescription.h"
#include "CATICkeParameterSet.h"
#include "CATICkeParm.h"
#include "CATICkeType.h"
#include "CATIInstance.h"
#include "CATIParmPublisher.h"
#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "CATIPrtContainer.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "CATInit.h"
#include "ENVManager.h"
#include "EnumModifiedFlag.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDocument.h"
#include "RQ3CAAToolsOperation.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "UTILString.h"
#include "WinError.h"

using rq3tools::journal;
using rq3tools::query;

namespace {

const char* text(const CATUnicodeString& s) { return s.CastToCharPtr(); }

const CATUnicodeString kBackslash("\\");
// Stands in for an attribute that has no value at all, whereas the next constant stands in for a
// value that could not be turned into text. Both reach the caller as ordinary value text.
const CATUnicodeString kUndefined("** undefined **");
const CATUnicodeString kNotConverted("** failed to convert **");
// Used in two ways: as the limit cutDescription applies to a reference description, and as the
// length from which the functions below leave a value out of the log. The logging limit does not
// shorten the value returned.
const int kDescriptionLength = 255;

// Works on a copy, because ToUpper changes the string it is called on.
CATUnicodeString upper(const CATUnicodeString& s) {
  CATUnicodeString u = s;
  u.ToUpper();
  return u;
}

// A value for the PDM side on one line, Ctrl-Z (which ends a text file read on
// Windows) as "_".
CATUnicodeString escaped(CATUnicodeString value) {
  UTILString::replaceNewLineForMappings(value);
  value.ReplaceAll(CATUnicodeString('\x1a', 1), "_");
  return value;
}

// The file's path for the PDM side: below the import directory it is relative
// to it (a "\" in front unless it is the display name), elsewhere the full
// path. The directory holds the file only when the folder starts with it at a
// folder boundary: a sibling folder that merely begins with its name does not.
CATUnicodeString pathForPdm(const CATUnicodeString& folder, const CATUnicodeString& fileName,
                            const CATUnicodeString& importDirectory, const CATUnicodeString& displayName) {
  // Built from the folder as given; the upper-case copies serve the comparison alone, so the
  // returned path keeps its letter case.
  const CATUnicodeString full = folder + kBackslash + fileName;
  const int length = importDirectory.GetLengthInChar();
  const CATUnicodeString folderUpper = upper(folder);
  // With the directory "C:\imp" (6 characters), the folder "C:\imp\a" is inside because position 6
  // holds a backslash, whereas "C:\import" has an "o" there and is outside. An empty directory
  // holds nothing, so the full path is returned.
  const bool inside =
      length > 0 && folderUpper.GetLengthInChar() >= length &&
      folderUpper.SubString(0, length) == upper(importDirectory) &&
      (folderUpper.GetLengthInChar() == length || folderUpper.SubString(length, 1) == kBackslash ||
       folderUpper.SubString(length, 1) == "/");
  if (!inside) return full;
  // Skips the directory and the separator after it, which is why the directory must come without a
  // trailing one. For "C:\imp\a\x.CATPart" the text from position 7 is "a\x.CATPart"; a file
  // directly in the directory leaves its bare name.
  const int from = length + 1;
  CATUnicodeString relative = full.SubString(from, full.GetLengthInChar() - from);
  if (relative.Compare(displayName) == 0) relative = kBackslash + relative;
  return relative;
}

// The import directory without its trailing separator; the cut's result.
int importDirectory(CATUnicodeString& directory) {
  ENVManager* env = ENVManager::getInstance();
  const CATUnicodeString configured = env ? env->getImportPath() : CATUnicodeString();
  // The result of the cut is handed on because createOEMFilePathAttribute returns it as its own.
  return UTILString::getLeftString(configured, kBackslash, directory);
}

// The reference description cut to 255 characters, not inside an escape.
CATUnicodeString cutDescription(const CATUnicodeString& description) {
  if (description.GetLengthInChar() <= kDescriptionLength) return description;
  // Looks for a marker that starts at position 253 or 254, where a cut at 255 could split it. One
  // starting at 254 shortens the text to 254 characters, so that it ends before the marker. A hit
  // at 255 or later lies beyond the limit and is ignored.
  int cut = description.SearchSubString(_CteLINE_BREAK_MARKER, kDescriptionLength - 2);
  if (cut < 0 || cut >= kDescriptionLength)
    cut = description.SearchSubString(_CteTAB_MARKER, kDescriptionLength - 2);
  // With no marker near the limit the text is cut at exactly 255 characters, as for 300 characters
  // of plain text.
  if (cut < 0 || cut >= kDescriptionLength) cut = kDescriptionLength;
  return description.SubString(0, cut);
}

}  // namespace

// ---- OEM attributes --------------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::createOEMAttributes(CATListValCATUnicodeString attributes,
                                               CATUnicodeString filePath, CATUnicodeString displayName,
                                               CATListValCATUnicodeString& output) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "createOEMAttributes");
  ENVManager* env = ENVManager::getInstance();
  PROCManager* process = PROCManager::getInstance();
  const CATUnicodeString prefix = (env ? env->getOemPrefix() : CATUnicodeString()) + "_";

  // The folder, the file name and the DLName of the file.
  CATUnicodeString folder, fileName, dlName, physicalFolder;
  // With DLNames in use the folder may be a logical name. dlName then keeps the logical folder and
  // physicalFolder the real one, and an empty dlName later means that the path itself has to carry
  // the folder.
  if (env && env->getCATIAIsUsingDLName()) {
    CATUnicodeString path = filePath;
    UTILDLName::cleanUpDLName(path);
    UTILFile::splitPathAndFileName(path, folder, fileName);
    CATUnicodeString resolved;
    // A folder that resolves is a DLName. One that does not is taken as a real folder, for which
    // the else branch may still look up a matching DLName.
    if (SUCCEEDED(UTILDLName::getDLName(folder, resolved)) && !resolved.IsNull()) {
      dlName = folder;
      physicalFolder = resolved;
    } else {
      journal()->writeMsg("Not a DLName : %s", text(folder));
      physicalFolder = folder;
      if (env->getCATIAIsDLNameCurrentDocEnv()) {
        CATUnicodeString found;
        // A folder without a DLName is reported but does not end the call: dlName stays empty and
        // the path is written as for an ordinary folder.
        if (FAILED(UTILDLName::reversePathToDLName(folder, found)))
          op.fail(9003, "CATSetDLName::CATGetDLNameList");
        else
          dlName = found;
      }
    }
  } else {
    UTILFile::splitPathAndFileName(filePath, folder, fileName);
    physicalFolder = folder;
  }

  // Both folders in their network and long forms.
  HRESULT rc = S_OK;
  // pathForPdm compares plain text, so the file's folder and the import directory must be written
  // in the same form. If one used a mapped drive letter and the other the network name, a file
  // below the directory would count as outside it.
  CATUnicodeString unc;
  // The folder is replaced only when the conversion succeeds; otherwise it keeps the form it had.
  if (SUCCEEDED(UTILFile::getRealPathFromMappedDrive(physicalFolder, unc))) physicalFolder = unc;
  UTILFile::getLongPath(physicalFolder);
  CATUnicodeString importDir = env ? env->getImportPath() : CATUnicodeString();
  const HRESULT converted = UTILFile::getRealPathFromMappedDrive(importDir, unc);
  // A failed conversion leaves both the directory and rc untouched, so it does not make the call
  // fail.
  if (SUCCEEDED(converted)) {
    importDir = unc;
    rc = converted;
  }
  UTILFile::getLongPath(importDir);
  CATUnicodeString cutImportDir;
  UTILString::getLeftString(importDir, kBackslash, cutImportDir);

  CATUnicodeString path = pathForPdm(physicalFolder, fileName, cutImportDir, displayName);
  // The slashes are turned after pathForPdm has run, because that function builds and compares
  // with backslashes.
  path.ReplaceAll(kBackslash, "/");
  const CATUnicodeString filePathName = prefix + _CteFILE_PATH;
  const CATUnicodeString dlNameName = prefix + _CteDLNAME;
  // With a DLName the folder travels in the second pair, so the first holds just the file name.
  // Without one, the first pair holds the whole path and the DLName is empty.
  const CATUnicodeString filePathValue = dlName.IsNull() ? path : fileName;
  output.Append(filePathName);
  output.Append(filePathValue);
  output.Append(dlNameName);
  output.Append(dlName);

  const bool import = process && process->isCommandImport();
  const bool erase = env && env->isCatiaEraseReadOnlyProperties();
  // Maps the attribute names used on the CATIA side to the ones written after the prefix. Names
  // not in the table keep their own spelling.
  static const struct {
    const CATUnicodeString* input;
    const char* output;
  } kRenamed[] = {{&_CtePART_NUMBER, "partNumber"}, {&_CteREVISION, "revision"},
                  {&_CteDEFINITION, "definition"},  {&_CteNOMENCLATURE, "nomenclature"},
                  {&_CteSOURCE, "Source"},          {&_CteDESCRIPTION_REF, "description"}};
  bool sourceGiven = false;
  // Names sit at odd positions and values at even ones. The bound i + 1 drops a last name that has
  // no value: of 5 entries, the pairs at 1 and 3 are read and the fifth is ignored.
  for (int i = 1; i + 1 <= attributes.Size(); i += 2) {
    const CATUnicodeString& name = attributes[i];
    CATUnicodeString value = attributes[i + 1];
    // These two names arrive with the prefix already on them, so they must be caught before the
    // prefix is added below. The pairs kept here come after the computed ones and do not replace
    // them.
    if (name == filePathName || name == dlNameName) {
      // The file's own pairs: renewed in an import that erases read-only
      // properties, kept in another import, dropped elsewhere.
      if (!import) continue;
      output.Append(name);
      output.Append(!erase ? value : name == filePathName ? filePathValue : dlName);
      continue;
    }
    // Starts from the plain prefixed name, which the table overrides on a match: with the prefix
    // "P_" the part number becomes "P_partNumber".
    CATUnicodeString renamed = prefix + name;
    for (const auto& r : kRenamed)
      if (name == *r.input) renamed = prefix + r.output;
    if (name == _CteSOURCE) sourceGiven = true;
    if (name == _CteDESCRIPTION_REF) value = cutDescription(value);
    output.Append(renamed);
    output.Append(value);
  }
  // The output thus contains a source entry even when the caller gave none.
  if (!sourceGiven) {
    output.Append(prefix + _CteSOURCE);
    output.Append(CATUnicodeString());
  }
  return op.end(rc);
}

// Gives the file path value alone, without building the whole attribute list. Unlike
// createOEMAttributes it converts neither folder to its network or long form and leaves the
// backslashes in place.
HRESULT RQ3CAAToolsCommon::createOEMFilePathAttribute(CATUnicodeString filePath, CATUnicodeString displayName,
                                                      CATUnicodeString& filePathAttribute) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "createOEMFilePathAttribute");
  ENVManager* env = ENVManager::getInstance();
  CATUnicodeString folder, fileName;
  if (env && env->getCATIAIsUsingDLName()) {
    CATUnicodeString physical;
    if (FAILED(UTILDLName::getPhysicalPathFromDLName(filePath, physical)))
      journal()->writeMsg("Error : getPhysicalPathFromDLName is failed.");
    UTILFile::splitPathAndFileName(physical, folder, fileName);
    // As with a DLName in createOEMAttributes, the folder is left out and the file name is the
    // whole value.
    filePathAttribute = fileName;
    return op.end(S_OK);
  }
  UTILFile::splitPathAndFileName(filePath, folder, fileName);
  CATUnicodeString importDir;
  const int rc = importDirectory(importDir);
  filePathAttribute = pathForPdm(folder, fileName, importDir, displayName);
  return op.end(rc);
}

// ---- Attributes read back -------------------------------------------------------------

CATUnicodeString RQ3CAAToolsCommon::getValAttribute(CATISpecObject* feature, CATUnicodeString name) {
  CATISpecAttrAccess_var access = query<CATISpecAttrAccess>(feature);
  CATISpecAttrKey* key = !!access ? access->GetAttrKey(name.CastToCharPtr()) : nullptr;
  CATUnicodeString value;
  if (!key) return value;
  switch (access->GetType(key)) {
    case tk_string:
      value = access->GetString(key);
      break;
    case tk_integer:
      value.BuildFromNum(access->GetInteger(key), "%d");
      break;
    case tk_double:
      // "%g" keeps six significant digits, so 1234567 comes out as "1.23457e+06".
      value.BuildFromNum(access->GetDouble(key), "%g");
      break;
    case tk_boolean:
      value = access->GetBoolean(key) ? _CteVALUE_1 : _CteVALUE_0;
      break;
    default:
      break;
  }
  // Each case leaves the switch with break and not with return, so that the key is released on
  // every path.
  key->Release();
  return value;
}

namespace {

// The product's attribute descriptions and values, or false after reporting
// what is missing.
bool describedAttributes(const EMHOperation& op, CATIProduct* product, CATIInstance_var& instance,
                         CATListValCATAttributeInfos& infos) {
  if (!product) {
    op.fail(9001, "ipi_the_product");
    return false;
  }
  CATIAttributesDescription_var description = query<CATIAttributesDescription>(product);
  if (!description) {
    op.fail(9002, "pi_attr_desc");
    return false;
  }
  instance = query<CATIInstance>(product);
  if (!instance) {
    op.fail(9002, "pi_instance");
    return false;
  }
  if (FAILED(description->List(&infos))) {
    op.fail(9002, "attr_info_list");
    return false;
  }
  return true;
}

// The value text of an attribute; false when it has no value.
bool valueText(CATIInstance* instance, const CATUnicodeString& name, CATUnicodeString& text) {
  CATIValue* value = instance->GetValue(name);
  if (!value) return false;
  if (FAILED(value->AsString(text))) text = kNotConverted;
  value->Release();
  return true;
}

}  // namespace

HRESULT RQ3CAAToolsCommon::retrieveGivenValue(CATIProduct* product, CATUnicodeString name,
                                              CATUnicodeString& value) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "retrieveGivenValue");
  CATIInstance_var instance;
  CATListValCATAttributeInfos infos;
  if (!describedAttributes(op, product, instance, infos)) return op.end(E_FAIL);
  // The loop runs to the end, so if a name occurs twice the last one counts. If it does not occur,
  // value keeps what the caller put in and the result is still S_OK.
  for (int i = 1; i <= infos.Size(); ++i) {
    if (infos[i].Name() != name) continue;
    CATUnicodeString read;
    value = valueText(instance, name, read) ? read : kUndefined;
  }
  return op.end(S_OK);
}

HRESULT RQ3CAAToolsCommon::retrieveObjectAttribute(const CATUnicodeString& fileName,
                                                   const CATUnicodeString& attributeName,
                                                   CATUnicodeString& value) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "retrieveObjectAttribute");
  // Emptied first because retrieveGivenValue leaves value alone when the attribute does not exist;
  // the caller then gets an empty text and not an old one.
  value = CATUnicodeString();
  CATDocument* document = nullptr;
  RQ3CAAToolsDocument::getDocumentInSession(fileName, document);
  // Remembers whether this call loaded the document. One that was already in the session is left
  // there at the end.
  bool opened = false;
  if (document) {
    journal()->writeMsg("Document [%s] is yet opened in session", text(fileName));
  } else {
    // Not loaded: opened for the time of the call. Only a failed open is an error.
    journal()->writeMsg("Document [%s] is not in session: it is opened for the retrieval", text(fileName));
    if (FAILED(CATDocumentServices::OpenDocument(fileName, document)) || !document)
      return op.fail(9003, "CATDocumentServices::OpenDocument", E_FAIL);
    opened = true;
  }
  HRESULT rc = S_OK;
  CATIProduct* root = nullptr;
  // A failure here sets rc and does not return, because a document opened above still has to be
  // removed.
  if (FAILED(getActiveCATIProduct(document, root)) || !root) {
    op.fail(9001, "pi_catiproduct");
    rc = E_FAIL;
  } else {
    rc = retrieveGivenValue(root, attributeName, value);
    if (FAILED(rc)) op.fail(9003, "RQ3CAAToolsCommon::retrieveGivenValue");
    // The root is given back before its document is removed from the session below.
    root->Release();
  }
  // Removed whatever happened; a failure of the retrieval stays the result.
  if (opened) {
    const HRESULT removed = CATDocumentServices::Remove(*document);
    if (FAILED(removed)) {
      op.fail(9003, "CATDocumentServices::Remove");
      if (SUCCEEDED(rc)) rc = removed;
    }
  }
  return op.end(rc);
}

HRESULT RQ3CAAToolsCommon::retrieveObjectAttributes(CATDocument* document, RQ3CAACache* cache,
                                                    CATListValCATUnicodeString& attributes) {
  EMHOperation op(_CteCLASS_NAME, " retrieveObjectAttributes CATDocument");
  CATIProduct* root = nullptr;
  if (FAILED(getActiveCATIProduct(document, root)) || !root) return op.fail(9002, "pi_catiproduct", E_FAIL);
  // The handle takes its own reference, so the raw one can be released at once and the returns
  // that follow need no cleanup.
  CATIProduct_var product(root);
  root->Release();
  CATIPrdProperties_var properties = query<CATIPrdProperties>(product);
  if (!properties) return op.fail(9002, "pi_cati_prd_properties", E_FAIL);

  // The product properties, in this order.
  auto append = [&](const CATUnicodeString& name, const CATUnicodeString& value) {
    journal()->writeMsg("%s value [%s]", text(name), text(value));
    attributes.Append(name);
    attributes.Append(value);
  };
  append(_CtePART_NUMBER, product->GetPartNumber());
  // The three getters share one signature, so a table of member pointers lets a single loop read
  // them and handle their failures alike.
  typedef HRESULT (CATIPrdProperties::*Getter)(CATUnicodeString&);
  static const struct {
    const CATUnicodeString* name;
    Getter get;
  } kTexts[] = {{&_CteDEFINITION, &CATIPrdProperties::GetDefinition},
                {&_CteREVISION, &CATIPrdProperties::GetRevision},
                {&_CteNOMENCLATURE, &CATIPrdProperties::GetNomenclature}};
  for (const auto& t : kTexts) {
    CATUnicodeString value;
    if (SUCCEEDED(((*properties).*(t.get))(value)))
      append(*t.name, value);
    else
      journal()->writeMsg("unable to get this property");
  }
  int source = 0;
  if (SUCCEEDED(properties->GetSource(source))) {
    CATUnicodeString digit;
    // A source outside 0 to 2 is written as "0": 2 gives "2", 5 gives "0".
    digit.BuildFromNum(source >= 0 && source <= 2 ? source : 0);
    append(_CteSOURCE, digit);
  } else {
    journal()->writeMsg("unable to get this property");
  }
  CATUnicodeString description;
  if (SUCCEEDED(properties->GetDescriptionRef(description)))
    append(_CteDESCRIPTION_REF, escaped(description));
  else
    journal()->writeMsg("unable to get this property");

  // The parameters of the reference and, when they matter, of the part.
  HRESULT rc = S_OK;
  RQ3CAAToolsCADDOCProperties* tools = RQ3CAAToolsCADDOCProperties::getInstance();
  CATISpecObject_var reference = query<CATISpecObject>(product->GetReferenceProduct());
  // Without a reference product no parameters are read, neither the reference's nor the part's.
  // The call goes on with the user properties and the result stays S_OK.
  if (!reference) {
    journal()->writeMsg("Need to switch to default mode to get parameters.\n");
  } else if (tools) {
    CATICkeParameterSet* set = nullptr;
    tools->getParameterSet(reference, set);
    // The set decides, not the result of the call: a reference without one adds nothing.
    if (set) {
      tools->appendAttributesWithParamsList(set, _CteCATIA_REF_PARAM, attributes);
      set->Release();
    }
    // Starts as not modified, so without a cache the environment setting alone decides whether the
    // part's parameters are read.
    EnumModifiedFlag status = MODIFIED_FLAG_NOT_MODIFIED;
    if (cache) cache->getModifiedStatus(document->StorageName(), status);
    ENVManager* env = ENVManager::getInstance();
    const bool wanted =
        status != MODIFIED_FLAG_NOT_MODIFIED || (env && env->isManageParamsOnNonModifiedItems());
    // The part's parameters exist in a part document only, so the document type is checked before
    // its root container is requested.
    if (wanted && CATUnicodeString(document->IsA()) == _CteCATPART) {
      CATInit_var init = query<CATInit>(document);
      auto* container =
          !!init ? static_cast<CATIPrtContainer*>(init->GetRootContainer("CATIPrtContainer")) : nullptr;
      CATISpecObject_var part = container ? container->GetPart() : CATISpecObject_var();
      // The container is released once the part has been taken from it; the part is held by its
      // own handle.
      if (container) container->Release();
      if (!part) {
        op.fail(9002, "sp_container");
        // A missing part makes the final result a failure, but the user properties are still
        // collected below.
        rc = E_FAIL;
      } else {
        tools->getParameterSet(part, set);
        if (set) {
          tools->appendAttributesWithParamsList(set, _CteCATIA_PART_PARAM, attributes);
          set->Release();
        }
      }
    }
  }

  // The user properties (the publisher is not made for this).
  CATIParmPublisher* publisher = nullptr;
  if (SUCCEEDED(properties->GetUserProperties(publisher, 0)) && publisher) {
    CATListValCATISpecObject_var parameters;
    publisher->GetDirectChildren("CATICkeParm", parameters);
    publisher->Release();
    for (int i = 1; i <= parameters.Size(); ++i) {
      CATICkeParm_var parameter = parameters[i];
      if (!parameter) continue;
      CATUnicodeString path, name;
      // The parameter's name is a path separated by backslashes, so the file splitter serves to
      // get its last part, the name passed on.
      if (FAILED(UTILFile::splitPathAndFileName(parameter->Name(), path, name))) {
        journal()->writeMsg("UTILFile::splitPathAndFileName is failed.");
        continue;
      }
      // The part number is the product's, never a user property's.
      if (name == _CtePART_NUMBER) {
        journal()->writeMsg("%s is denied in user properties and not set.", text(name));
        continue;
      }
      const CATUnicodeString shown = parameter->Show();
      journal()->writeMsg("path name [%s] show [%s]", text(parameter->Name()), text(shown));
      // Parameters without a value are left out here, whereas the overload for a product lists
      // such attributes with kUndefined.
      if (!parameter->IsSet()) {
        journal()->writeMsg("    ** this param is not set **");
        continue;
      }
      CATICkeType_var type = parameter->Type();
      const CATUnicodeString typeName = !!type ? type->Name() : CATUnicodeString();
      // Booleans become the two constants for 1 and 0. Other values are escaped, since their text
      // can contain line breaks.
      const CATUnicodeString value = typeName == _CtePARAM_BOOLEAN
                                         ? (shown.Compare("true") >= 1 ? _CteVALUE_1 : _CteVALUE_0)
                                         : escaped(shown);
      if (value.GetLengthInChar() < kDescriptionLength)
        journal()->writeMsg("type [%s] name [%s] value [%s]", text(typeName), text(name), text(value));
      attributes.Append(name);
      attributes.Append(value);
    }
  }
  return op.end(rc);
}

// Works from the product's attribute descriptions, not from single property getters as the
// overload for a document does. Neither the part's own parameters nor the user properties
// publisher are read here.
HRESULT RQ3CAAToolsCommon::retrieveObjectAttributes(CATIProduct* product,
                                                    CATListValCATUnicodeString& attributes) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "retrieveObjectAttributes");
  CATIInstance_var instance;
  CATListValCATAttributeInfos infos;
  if (!describedAttributes(op, product, instance, infos)) return op.end(E_FAIL);
  // The source is displayed as text, while the attribute list carries a digit; this table
  // translates one into the other.
  static const struct {
    const CATUnicodeString* shown;
    const char* digit;
  } kSources[] = {{&_CteSOURCE_UNKNOWN, "0"}, {&_CteSOURCE_MADE, "1"}, {&_CteSOURCE_BOUGHT, "2"}};
  for (int i = 1; i <= infos.Size(); ++i) {
    const CATUnicodeString name = infos[i].Name();
    // An attribute may come without a type. Its type name is then empty, which keeps it out of the
    // source handling below.
    const CATUnicodeString typeName = !!infos[i].Type() ? infos[i].Type()->Name() : CATUnicodeString();
    CATUnicodeString value;
    if (!valueText(instance, name, value)) {
      // The pair is still appended, so every described attribute shows up in the list even when it
      // has no value.
      value = kUndefined;
    } else {
      value = escaped(value);
      if (value.GetLengthInChar() < kDescriptionLength)
        journal()->writeMsg("type %s value %s", text(typeName), text(value));
      if (typeName.Compare(_CtePARAM_BOOLEAN) >= 1)
        value = value.Compare("true") >= 1 ? _CteVALUE_1 : _CteVALUE_0;
      if (typeName == _CteSOURCE) {
        // Preset to "0", so a text that matches none of the three known ones gives the same digit
        // as an unknown source; the log tells the two cases apart.
        CATUnicodeString digit = "0";
        bool known = false;
        for (const auto& s : kSources)
          if (value == *s.shown) {
            journal()->writeMsg("source value : %s = %s", text(*s.shown), s.digit);
            digit = s.digit;
            known = true;
          }
        if (!known) journal()->writeMsg("source value : default value = 0");
        value = digit;
      }
    }
    attributes.Append(name);
    attributes.Append(value);
  }
  HRESULT rc = S_OK;
  CATISpecObject_var reference = query<CATISpecObject>(product->GetReferenceProduct());
  RQ3CAAToolsCADDOCProperties* tools = RQ3CAAToolsCADDOCProperties::getInstance();
  if (!!reference && tools) {
    CATICkeParameterSet* set = nullptr;
    tools->getParameterSet(reference, set);
    // A reference without parameters has none to add: that is no failure.
    if (set) {
      // Here the result of adding the parameters becomes the result of the call; the overload for
      // a document does not keep it.
      rc = tools->appendAttributesWithParamsList(set, _CteCATIA_REF_PARAM, attributes);
      set->Release();
    }
  }
  return op.end(rc);
}
