// The PDM identity of documents and product components: whether they came from
// the PDM (a side file naming an item revision), their identifiers, why they
// were loaded, the primary document of a secondary part, foreign files.
#include "CATDocument.h"
#include "CATIProduct.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAASideFileFormat.h"
#include "RQ3CAAToolsAssyConfig.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsExportAsReference.h"
#include "RQ3CAAToolsOperation.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "WinError.h"

using rq3tools::journal;
using namespace rq3sidefile;

namespace {

// Text that must open an instance description for isElementSecondaryPart to accept the product. It
// is compared as a prefix, so "SecondaryPart of X" matches and "My SecondaryPart" does not.
const CATUnicodeString kSecondaryPart("SecondaryPart");
// Subfolder of the staging directory that isACorElement tries second, when the process is a life
// cycle factory.
const CATUnicodeString kLFC("LFC");
const int kCreateSpreadsheetCommand = 12;
const int kImportCommand = 9;
// Negative, so FAILED() holds for it and the caller of preAnalysisForForeignFile sees a refusal.
const HRESULT kForeignFileRefused = -11171;
// Positive, so SUCCEEDED() holds for it. A caller that wants to tell this case from S_OK has to
// compare the value itself.
const HRESULT kNoSideFileForShape = 11175;

const char* flagText(unsigned char flag) { return flag ? "TRUE" : "FALSE"; }

// Position 0 is a match too, hence the >= 0: "/A.CATPart" has a separator. Both kinds of slash
// count.
bool hasSeparator(const CATUnicodeString& name) {
  return name.SearchSubString("\\") >= 0 || name.SearchSubString("/") >= 0;
}

// Part numbers typed in, the import and the spreadsheet creation keep
// documents that are not saved out of the staging directory.
bool stagingRefused(ENVManager* env) {
  // Without a PROCManager the command counts as 0, which matches neither refused command, so only
  // the environment tests decide.
  PROCManager* process = PROCManager::getInstance();
  const int command = process ? process->get_command() : 0;
  // A null environment is refused as well. isACorElement relies on this: it uses env without
  // another test once this function has returned false.
  return !env || env->get_catia_pn_manual_input() || command == kCreateSpreadsheetCommand ||
         command == kImportCommand;
}

// The physical path of a DLName form when CATIA uses DLName folders.
HRESULT physicalName(ENVManager* env, CATUnicodeString& name) {
  // Without DLName folders the name is already usable, so it stays untouched and the call
  // succeeds.
  if (!env || !env->getCATIAIsUsingDLName()) return S_OK;
  CATUnicodeString physical;
  HRESULT rc = UTILDLName::getPhysicalPathFromDLName(name, physical);
  // The name is replaced only on success. isValidProduct and getPrimaryDocument ignore the result
  // and carry on with the original name after a failure.
  if (SUCCEEDED(rc)) name = physical;
  return rc;
}

// A document not saved yet has its side file in the reference directory (an
// export-as-reference name) or in the files directory.
CATUnicodeString withWorkingDirectory(ENVManager* env, const CATUnicodeString& name) {
  // A separator means the name already carries its folder, and prefixing it again would give a
  // wrong path. An empty name stays empty, because isValidProduct tests for that afterwards.
  if (!env || name.IsNull() || hasSeparator(name)) return name;
  unsigned char reference = 0;
  RQ3CAAToolsExportAsReference().isAnExportAsReference(name, reference);
  // The directory and the name are joined without adding a separator, so the directory text has to
  // end with one.
  return (reference ? env->getReferencePath() : env->getFilesDirectory()) + name;
}

// The item revision of the side file beside the name, through the cache; empty without one.
CATUnicodeString itemRevisionOf(RQ3CAACache* cache, const CATUnicodeString& name) {
  CATUnicodeString itemRevUID;
  // The suffix goes after the whole name, extension included: "A.CATPart" is looked up as
  // "A.CATPart" followed by _CteDOT_DAT. Documents without that file are not added to the cache
  // here.
  if (UTILFile::existingFile(name + _CteDOT_DAT)) {
    // The document is registered before its fields are asked for, the same order as in the other
    // lookups. The cache is used without a test, so callers must rule out null first.
    cache->addDocument(name, nullptr);
    cache->getDataAtLine(name, kItemRevUID, itemRevUID);
  }
  // Empty has two meanings, no side file or a side file without an item revision. Callers that
  // need to tell them apart must test the file themselves.
  return itemRevUID;
}

// The file of the product's reference, or for a component with one shape
// representation that representation's file (else none). Failures carry the
// error reports of the identity lookup.
HRESULT productDocumentName(RQ3CAAToolsCommon& tools, EMHOperation& trace, CATIProduct* product,
                            bool component, CATUnicodeString& name) {
  name = CATUnicodeString();
  if (!component) {
    CATDocument* document = nullptr;
    HRESULT rc = tools.getDocumentFileName(product, document, name);
    if (FAILED(rc)) journal()->writeMsg("getDocumentFileName is failed.");
    return rc;
  }
  int shapes = 0;
  if (FAILED(tools.getNumberOfShapes(product, shapes))) {
    trace.fail(9003, "RQ3CAAToolsCommon::::getNumberOfShapes");
    return E_FAIL;
  }
  // Only a single shape names a file. With 0 shapes, or 2 and more, the name stays empty and the
  // result is S_OK; getCorvaneInformations then turns to the assembly configuration, while
  // isValidProduct answers 0.
  if (shapes == 1 && FAILED(tools.getMasterShapeRepresentationPathName(product, name))) {
    trace.fail(9003, "RQ3CAAToolsCommon::::getDefaultShapePathName");
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace

// ---- Identifiers ---------------------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::getCorvaneInformations(CATIProduct* product, RQ3CAACache* cache,
                                                  CATUnicodeString& itemRevUID, CATUnicodeString& datasetUID,
                                                  CATUnicodeString& namedRefUID, CATUnicodeString& fileName,
                                                  unsigned char& existsInCor) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getCorvaneInformations", EMHOperation::kNoResult);
  // The outputs are cleared before any test, so a call that fails early does not leave the caller
  // with values from a previous product.
  itemRevUID = datasetUID = namedRefUID = fileName = CATUnicodeString();
  existsInCor = 0;
  HRESULT rc = S_OK;
  if (!product) {
    trace.fail(9001, "ipi_product");
    rc = E_FAIL;
  }
  CATUnicodeString name;
  if (SUCCEEDED(rc)) rc = productDocumentName(*this, trace, product, isComponent(product) != 0, name);

  ENVManager* env = ENVManager::getInstance();
  // Success with an empty name is the component without exactly one shape. The flag is raised
  // again below when a file name exists but has no side file, so both cases share one fallback.
  bool fromAssemblyConfiguration = SUCCEEDED(rc) && name.IsNull();
  if (SUCCEEDED(rc) && !name.IsNull()) {
    rc = physicalName(env, name);
    if (FAILED(rc)) {
      trace.fail(9003, "RQ3CAAToolsCommon::getPhysicalPathFromDLName");
    } else {
      CATUnicodeString sideFile;
      // The side file is derived from the physical name, which is why the DLName conversion has to
      // come first.
      getDatFileFullFileName(name, sideFile);
      if (!UTILFile::existingFile(sideFile)) {
        fromAssemblyConfiguration = true;
      } else {
        // Set as soon as the side file is found, before the cache is tested. With a null cache the
        // caller therefore gets E_FAIL together with existsInCor = 1 and empty identifiers.
        existsInCor = 1;
        if (!cache) {
          rc = E_FAIL;
        } else {
          cache->addDocument(name, nullptr);
          cache->getDataAtLine(name, kItemRevUID, itemRevUID);
          cache->getDataAtLine(name, kDatasetUID, datasetUID);
          cache->getDataAtLine(name, kNamedRefUID, namedRefUID);
          // The file name is handed out only along with identifiers read from the side file. In
          // the fallback it is hasKlixAssyConfigProperty that receives it as an output.
          fileName = name;
        }
      }
    }
  }
  if (fromAssemblyConfiguration) {
    // The product is not null here: the flag is raised only while rc is a success, and a null
    // product has already made it E_FAIL. The properties are looked for on the reference, not on
    // the instance.
    CATIProduct_var reference = product->GetReferenceProduct();
    if (reference == NULL_var) {
      rc = E_FAIL;
    } else if (RQ3CAAToolsAssyConfig::hasKlixAssyConfigProperty(reference, itemRevUID, datasetUID,
                                                                namedRefUID, fileName)) {
      // When the reference has no such property, rc stays S_OK and existsInCor stays 0: a product
      // unknown to the PDM is a normal answer, not an error.
      existsInCor = 1;
    }
  }
  if (RQ3CAADebugOptions::getDebugModeValue())
    journal()->writeMsg(
        "%s : rc=[%d], o_itemrev_uid=[%s], o_dataset_uid=[%s], o_named_ref_uid=[%s], o_file_name=[%s], "
        "o_exist_in_cor=[%s]",
        trace.context().CastToCharPtr(), static_cast<int>(rc), itemRevUID.CastToCharPtr(),
        datasetUID.CastToCharPtr(), namedRefUID.CastToCharPtr(), fileName.CastToCharPtr(),
        flagText(existsInCor));
  return trace.end(rc);
}

// Does the side file lookup of getCorvaneInformations starting from a file name, without the
// fallback to the assembly configuration. A missing side file gives S_OK with existsInCor = 0; an
// empty name or a failed DLName conversion gives a failure.
HRESULT RQ3CAAToolsCommon::getCorvaneInformationsFromDatFile(const CATUnicodeString& fileName,
                                                             RQ3CAACache* cache, CATUnicodeString& itemRevUID,
                                                             CATUnicodeString& datasetUID,
                                                             CATUnicodeString& namedRefUID,
                                                             unsigned char& existsInCor) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getCorvaneInformationsFromDatFile",
                     EMHOperation::kNoResult);
  itemRevUID = datasetUID = namedRefUID = CATUnicodeString();
  existsInCor = 0;
  HRESULT rc = S_OK;
  CATUnicodeString name = fileName;
  if (name.IsNull()) {
    trace.fail(9001, "RQ3CAAToolsCommon::getPhysicalPathFromDLName");
    rc = E_FAIL;
  } else if (FAILED(rc = physicalName(ENVManager::getInstance(), name))) {
    trace.fail(9003, "RQ3CAAToolsCommon::getPhysicalPathFromDLName");
  } else {
    CATUnicodeString sideFile;
    getDatFileFullFileName(name, sideFile);
    if (UTILFile::existingFile(sideFile)) {
      // Raised before the cache test, so a null cache returns E_FAIL while still reporting that
      // the side file exists.
      existsInCor = 1;
      if (!cache) {
        rc = E_FAIL;
      } else {
        cache->addDocument(name, nullptr);
        cache->getDataAtLine(name, kItemRevUID, itemRevUID);
        cache->getDataAtLine(name, kDatasetUID, datasetUID);
        cache->getDataAtLine(name, kNamedRefUID, namedRefUID);
      }
    }
  }
  if (RQ3CAADebugOptions::getDebugModeValue())
    journal()->writeMsg(
        "%s : rc=[%d], o_itemrev_uid=[%s], o_dataset_uid=[%s], o_named_ref_uid=[%s], o_exist_in_cor=[%s]",
        trace.context().CastToCharPtr(), static_cast<int>(rc), itemRevUID.CastToCharPtr(),
        datasetUID.CastToCharPtr(), namedRefUID.CastToCharPtr(), flagText(existsInCor));
  return trace.end(rc);
}

// ---- Side files of documents -------------------------------------------------------------

unsigned char RQ3CAAToolsCommon::isACorElement(CATDocument* document, CATUnicodeString fileName,
                                               CATUnicodeString& nameUsed) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "isACorElement", EMHOperation::kNoResult);
  nameUsed = CATUnicodeString();
  ENVManager* env = ENVManager::getInstance();
  // A null document counts as saved, so the given file name is then used as it stands and the
  // staging directory is not consulted.
  const bool notSaved = document && !document->IsSaved();
  CATUnicodeString candidate = fileName;
  if (notSaved) {
    if (stagingRefused(env)) {
      // Methods here that return a flag rather than an HRESULT close their trace with -1.
      trace.end(-1);
      return 0;
    }
    // An unsaved document is looked up under the staging directory: "A.CATPart" becomes that
    // directory joined with "A.CATPart". From here on env is known to be non-null, since
    // stagingRefused turns a null one away.
    candidate = joinedPath(env->getStagingDirectory(), fileName);
  }
  unsigned char found = UTILFile::existingFile(candidate + _CteDOT_DAT);
  PROCManager* process = PROCManager::getInstance();
  if (!found && notSaved && process && process->isProcessLifeCycleFactory()) {
    // Second try, for unsaved documents of a life cycle factory process only: the same name under
    // the LFC subfolder of the staging directory. The first place wins when both hold a side file.
    candidate = joinedPath(env->getStagingDirectory(), kLFC + UTILFile::getPathSeparator() + fileName);
    found = UTILFile::existingFile(candidate + _CteDOT_DAT);
  }
  // The caller receives the document path without the side file suffix, and learns from it which
  // folder matched. It stays empty when nothing was found.
  if (found) nameUsed = candidate;
  trace.end(-1);
  return found;
}

// Reads the side file lines directly instead of going through the cache. A failed result means the
// lines could not be read; S_OK with exists = 0 means they were read but are unusable or name no
// item revision. preAnalysisForForeignFile depends on that difference.
HRESULT RQ3CAAToolsCommon::itemRevUIDExistsInDatFile(CATUnicodeString fileName, CATDocument* document,
                                                     unsigned char& exists) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "itemRevUIDExistsInDatFile", EMHOperation::kNoResult);
  exists = 0;
  CATUnicodeString identity;
  // A document without a readable identifier does not stop the lookup; the side file is then read
  // with an empty identity.
  if (FAILED(getDocUUID(document, identity))) {
    journal()->writeMsg("catia_doc_uuid sets to empty.");
    identity = CATUnicodeString();
  }
  CATListValCATUnicodeString lines;
  HRESULT rc = readDatTools(fileName, identity, lines);
  if (FAILED(rc)) {
    journal()->writeMsg("readDatTools returns failed for :  %s ", fileName.CastToCharPtr());
    return trace.end(rc);
  }
  // The order matters: the lines are searched for an item revision only once they have been found
  // readable for this file.
  exists = readable(lines, fileName) && namesAnItemRevision(lines);
  return trace.end(S_OK);
}

// Compares whole words, so "LFCCgr" is not taken for "LFC" and the order of the table does not
// matter. An empty or unlisted word gives LOADED_FOR_NONE, which the caller reports as 0.
EnumLoadedFor loadedForOfLoadType(const CATUnicodeString& loadType) {
  const struct {
    const char* word;
    EnumLoadedFor value;
  } kinds[] = {{"LFC", LOADED_FOR_LFC},
               {"consult", LOADED_FOR_CONSULT},
               {"LFCCgr", LOADED_FOR_LFC_CGR},
               {"consultCgr", LOADED_FOR_CONSULT_CGR},
               {"Cgr", LOADED_FOR_CGR}};
  for (const auto& kind : kinds)
    if (loadType == kind.word) return kind.value;
  return LOADED_FOR_NONE;
}

unsigned char RQ3CAAToolsCommon::isLoadedForLFCOrConsultOrAsCGR(CATUnicodeString fileName,
                                                                CATDocument* document,
                                                                EnumLoadedFor& loadedFor) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "isLoadedForLFCOrConsultOrAsCGR",
                     EMHOperation::kNoResult);
  loadedFor = LOADED_FOR_NONE;
  CATUnicodeString identity;
  if (FAILED(getDocUUID(document, identity))) {
    // The failure is recorded but not fatal: the side file is still read, with an empty identity.
    trace.fail(9003, "getDocUUID");
    identity = CATUnicodeString();
  }
  CATListValCATUnicodeString lines;
  if (FAILED(readDatTools(fileName, identity, lines))) {
    journal()->writeMsg("readDatTools returns failed for : %s", fileName.CastToCharPtr());
    trace.end(-1);
    return 0;
  }
  // Stays empty for lines that are not readable. Positional lines give the value at index 6; keyed
  // lines give the value after kLoadType, if the key is there. Locate counts from 1 and returns 0
  // when absent, hence the > 0.
  CATUnicodeString loadType;
  if (!readable(lines, fileName))
    loadType = CATUnicodeString();
  else if (isPositional(lines))
    loadType = positionalValue(lines, 6);
  else if (lines.Locate(kLoadType) > 0)
    loadType = valueAfter(lines, kLoadType);
  loadedFor = loadedForOfLoadType(loadType);
  trace.end(-1);
  return loadedFor != LOADED_FOR_NONE;
}

// ---- Products and their primary documents ----------------------------------------------------

unsigned char RQ3CAAToolsCommon::isValidProduct(CATIProduct* product, RQ3CAACache* cache,
                                                CATUnicodeString& fileName) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "isValidProduct", EMHOperation::kNoResult);
  fileName = CATUnicodeString();
  if (!cache || !product) {
    trace.end(-1);
    return 0;
  }
  ENVManager* env = ENVManager::getInstance();
  const bool component = isComponent(product) != 0;
  CATUnicodeString name;
  // The result is not tested here; the check for an empty name below ends the method when no file
  // could be determined.
  productDocumentName(*this, trace, product, component, name);
  // Components are left out because their name comes from the path of a shape representation, not
  // from a document that may still be unsaved.
  if (!component) name = withWorkingDirectory(env, name);
  if (name.IsNull()) {
    trace.end(-1);
    return 0;
  }
  physicalName(env, name);  // a failure keeps the name

  if (!UTILFile::existingFile(name + _CteDOT_DAT))
    journal()->writeMsg("Document [%s] does not have .dat file", name.CastToCharPtr());
  // An item revision makes the product valid under its own file name. Otherwise a component is not
  // valid, and any other product still has a chance through its primary document.
  const CATUnicodeString itemRevUID = itemRevisionOf(cache, name);
  unsigned char valid = 0;
  if (!itemRevUID.IsNull()) {
    fileName = name;
    valid = 1;
  } else if (!component) {
    // The item revision passed to isElementSecondaryPart is empty, so the description prefix alone
    // decides whether the part is secondary. isNew only changes which reason is written to the
    // journal.
    unsigned char isNew = 0, secondary = 0;
    cache->isNew(name, isNew);
    isElementSecondaryPart(product, isNew, CATUnicodeString(), secondary);
    PROCManager* process = PROCManager::getInstance();
    if (secondary && process && process->isCommandCopyInQVHosted()) {
      // The secondary part stays invalid with an empty file name during this command, because the
      // search for its primary document is skipped.
      journal()->writeMsg("copy in QVHosted do not manage SecondaryPart");
    } else if (secondary) {
      CATUnicodeString primaryName;
      CATIProduct* primary = nullptr;
      if (SUCCEEDED(getPrimaryDocument(product, cache, primaryName, primary))) {
        // The caller gets the file of the primary document, not that of the product it asked
        // about.
        fileName = primaryName;
        valid = 1;
      }
      // getPrimaryDocument hands over a counted pointer. Only the name is needed here, so the
      // reference is given back at once.
      if (primary) primary->Release();
    }
  }
  trace.end(-1);
  return valid;
}

// Climbs from father to father until one has an item revision. For C under B under A, where B is a
// secondary part and A has an item revision, it returns the file of A. A father with neither stops
// the climb with E_FAIL. On success the caller must release primaryProduct.
HRESULT RQ3CAAToolsCommon::getPrimaryDocument(CATIProduct* product, RQ3CAACache* cache,
                                              CATUnicodeString& fileName, CATIProduct*& primaryProduct) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "getPrimaryDocument", EMHOperation::kNoResult);
  fileName = CATUnicodeString();
  primaryProduct = nullptr;
  CATIProduct* father = nullptr;
  // Reaching the top of the tree without finding a primary document ends the recursion here, as a
  // failure.
  if (!product || FAILED(getParent(product, father)) || !father) return trace.end(E_FAIL);

  HRESULT rc = E_FAIL;
  // A component father has no document of its own, so it is passed over without needing a
  // description that marks it as secondary.
  if (isComponent(father)) {
    rc = getPrimaryDocument(father, cache, fileName, primaryProduct);
  } else {
    CATDocument* document = nullptr;
    CATUnicodeString name;
    rc = getDocumentFileName(father, document, name);
    // The cache is needed only for a father with a document, and itemRevisionOf would use it
    // untested.
    if (SUCCEEDED(rc) && !cache) rc = E_FAIL;
    if (SUCCEEDED(rc)) {
      ENVManager* env = ENVManager::getInstance();
      name = withWorkingDirectory(env, name);
      physicalName(env, name);
      const CATUnicodeString itemRevUID = itemRevisionOf(cache, name);
      unsigned char secondary = 0;
      if (!itemRevUID.IsNull()) {
        // Counted for the caller, who releases it.
        primaryProduct = father;
        // Clearing the local pointer keeps the release at the end from taking back the reference
        // just given to the caller.
        father = nullptr;
        fileName = name;
        rc = S_OK;
      } else if (SUCCEEDED(isElementSecondaryPart(father, 0, itemRevUID, secondary)) && secondary) {
        // itemRevUID is empty in this branch, so the father's description decides whether to look
        // further up.
        rc = getPrimaryDocument(father, cache, fileName, primaryProduct);
      } else {
        rc = E_FAIL;
      }
    }
  }
  if (father) father->Release();
  return trace.end(rc);
}

// Passes a null description pointer, which makes the longer overload read the description from the
// product itself.
HRESULT RQ3CAAToolsCommon::isElementSecondaryPart(CATIProduct* product, unsigned char datFileMissing,
                                                  CATUnicodeString itemRevUID, unsigned char& isSecondary) {
  return isElementSecondaryPart(product, datFileMissing, itemRevUID, nullptr, isSecondary);
}

// A product is secondary when its instance description starts with the prefix and it has no side
// file or no item revision. `read` lets a caller hand in a description it already holds; null
// means fetch it.
HRESULT RQ3CAAToolsCommon::isElementSecondaryPart(CATIProduct* product, unsigned char datFileMissing,
                                                  CATUnicodeString itemRevUID, const CATUnicodeString* read,
                                                  unsigned char& isSecondary) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "isElementSecondaryPart", EMHOperation::kNoResult);
  isSecondary = 0;
  CATUnicodeString description;
  HRESULT rc = S_OK;
  if (read)
    description = *read;
  else
    rc = getInstanceDescription(product, description);
  if (FAILED(rc)) return trace.fail(9003, "RQ3CAAToolsCommon::getInstanceDescription", rc);
  // The instance name is read for the message alone.
  if (journal()->writesMessages()) {
    CATUnicodeString instanceName;
    getPrdInstanceNameWithoutNewLines(product, instanceName);
    journal()->writeMsg("instance name is %s", instanceName.CastToCharPtr());
    journal()->writeMsg("instance description is %s", description.CastToCharPtr());
  }
  // The length is tested before SubString so that it is not asked for more characters than exist.
  // The prefix has 13, so a 9-character "Secondary" is turned down by the length alone.
  const int keyLength = kSecondaryPart.GetLengthInChar();
  if (description.GetLengthInChar() < keyLength || description.SubString(0, keyLength) != kSecondaryPart) {
    journal()->writeMsg("Product is not a secondary part: instance description does not contain %s",
                        kSecondaryPart.CastToCharPtr());
  } else if (datFileMissing) {
    // A missing side file settles the matter, whatever itemRevUID holds.
    isSecondary = 1;
    journal()->writeMsg("Product is a secondary part: .dat file does not exist");
  } else if (itemRevUID.IsNull()) {
    isSecondary = 1;
    journal()->writeMsg("Product is a secondary part: itemRevUID field is empty");
  } else {
    journal()->writeMsg("Product is not a secondary part: itemRevUID field is not empty");
  }
  return trace.end(rc);
}

// ---- Foreign files -------------------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::preAnalysisForForeignFile(CATIProduct* product,
                                                     CATListValCATUnicodeString* shapeFiles,
                                                     unsigned char& foreign) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "preAnalysisForForeignFile", EMHOperation::kNoResult);
  foreign = 0;
  if (!product) return trace.fail(9001, "ipi_catiproduct", E_FAIL);
  CATDocument* document = nullptr;
  HRESULT rc = getCATDocument(product, document);
  if (FAILED(rc)) return trace.fail(9003, "RQ3CAAToolsCommon::getCATDocument", rc);
  // A null list is treated like an empty one: the loop does not run and the product ends up not
  // foreign.
  const int count = shapeFiles ? shapeFiles->Size() : 0;
  int children = 0;
  getNumberOfChildren(product, children);

  rc = S_OK;
  CATUnicodeString found;
  bool withoutSideFile = false;
  // The list counts from 1. The search stops at the first shape file whose side file names an item
  // revision, since one is enough to choose the outcome.
  for (int i = 1; i <= count && found.IsNull(); ++i) {
    unsigned char exists = 0;
    rc = itemRevUIDExistsInDatFile((*shapeFiles)[i], document, exists);
    if (FAILED(rc)) {
      trace.fail(9002, "itemRevUIDExistsInDatFile");
      withoutSideFile = true;
      // For a single shape the failure is replaced by the positive code, so the method can still
      // go on and mark the product foreign. With several shapes the failure itself is kept.
      if (count == 1) rc = kNoSideFileForShape;
    } else if (exists) {
      found = (*shapeFiles)[i];
    }
  }
  if (!found.IsNull()) {
    // One shape known to the PDM and no children is the accepted case: the product is foreign
    // whatever manageForeignFilesOnSave says.
    if (count == 1 && children == 0) {
      foreign = 1;
      return trace.end(rc);
    }
    // Two reasons to refuse, each with its own message: a single shape under a product with
    // children gives 11188, and several shapes with at least one known to the PDM give 11171. Both
    // return kForeignFileRefused after the dialog.
    if (count == 1) {
      journal()->writeMsg("ERROR : %s has one(more) child(children).The save process cannot be continued.",
                          found.CastToCharPtr());
      RQ3CAAIHMMessageDialog::showError(1, 11188, found.CastToCharPtr());
    } else {
      RQ3CAAIHMMessageDialog::showError(1, 11171, found.CastToCharPtr());
    }
    return trace.end(kForeignFileRefused);
  }
  if (count == 1 && !withoutSideFile) return trace.end(rc);  // a PDM side file without item revision
  ENVManager* env = ENVManager::getInstance();
  // Reached when no shape has an item revision. A single shape without a side file becomes foreign
  // only if the environment manages foreign files on save and the product has no children; rc is
  // still kNoSideFileForShape then.
  if (env && env->manageForeignFilesOnSave() && children == 0 && count == 1) foreign = 1;
  return trace.end(rc);
}

unsigned char RQ3CAAToolsCommon::isValidDocForRLD(CATDocument* document) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "isValidDocForRLD", EMHOperation::kNoResult);
  unsigned char valid = 0;
  if (document) {
    const CATUnicodeString type = document->IsA();
    bool managed = false;
    for (const char* t : {"CATPart", "CATDrawing", "CATProcess", "CATAnalysis", "CATProduct"})
      managed = managed || type.Compare(t) != 0;
    // A DLName storage name is looked for in its folder.
    CATUnicodeString file;
    UTILDLName::getPhysicalPathFromDLName(document->StorageName(), file);
    // Both the type test and the presence of the file on disk must hold. A null document skips
    // this block and gives 0.
    valid = managed && UTILFile::existingFile(file);
  }
  trace.end(-1);
  return valid;
}
