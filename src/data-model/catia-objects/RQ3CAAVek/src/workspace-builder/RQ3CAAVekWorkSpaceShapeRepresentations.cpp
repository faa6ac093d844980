// The documents of a product's shape representations during a build: one
// document per representation file in the whole session (UID "SR " and the
// file's physical path), linked to the document or occurrence that shows it.
#include "CATDocument.h"
#include "CATILinkableObject.h"
#include "CATIProduct.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekAssemblyBuild.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "UTILLog.h"
#include "VekConstants.h"
#include "VekDocument.h"

namespace {

const CATUnicodeString kShortFileName("ShortFileName");
const CATUnicodeString kFullPathName("fullPathName");
const CATUnicodeString kDstUid("DST_UID");
const CATUnicodeString kNamedRefUid("NamedRef_UID");
const CATUnicodeString kModifiedFlag("Modified_Flag");
const CATUnicodeString kHasComponentShapeRep("HasComponentShapeRep");
// Not a property like the names above: the tag asked of the cache's data for a file to read its
// named reference's UID.
const CATUnicodeString kNamedRefTag("<NamedRefUID>");

// The path as the PDM side knows it: a DLName resolved, a mapped drive
// replaced by its share.
CATUnicodeString physicalPath(const CATUnicodeString& path, ENVManager* env) {
  CATUnicodeString physical = path;
  if (env && env->getCATIAIsUsingDLName() && FAILED(UTILDLName::getPhysicalPathFromDLName(path, physical))) {
    rq3vek::journal()->writeMsg("ERROR : getPhysicalPathFromDLName is failed.");
    // The failed call was given this variable to write to, so it is set back to the path as
    // received before the drive is looked at.
    physical = path;
  }
  CATUnicodeString share;
  // A path on no mapped drive, or one whose share comes back null, stays as the step above left
  // it.
  if (SUCCEEDED(UTILFile::getRealPathFromMappedDrive(physical, share)) && !share.IsNull()) physical = share;
  return physical;
}

// The representation's document: the loaded one, else the product's.
CATDocument* representationDocument(RQ3CAAToolsCommon* tools, CATIProduct* product,
                                    const CATUnicodeString& name, const CATUnicodeString& path,
                                    const EMHOperation& trace) {
  CATDocument* document = nullptr;
  unsigned char found = 0;
  // Only the pointer decides which way is taken; neither the call's result nor the found flag is
  // looked at.
  tools->getDocumentInSession(path, document, found);
  return document ? document : rq3vek::shapeRepresentationDocument(product, name, trace);
}

}  // namespace

// Asks the product for the representation of that name and returns the document behind it, or
// null, with the failure traced, when the product gives none. The product must not be null, as it
// is used without a test.
CATDocument* rq3vek::shapeRepresentationDocument(CATIProduct* product, const CATUnicodeString& name,
                                                 const EMHOperation& trace) {
  rq3vek::journal()->writeMsg("Document is not found in session");
  CATILinkableObject* representation = nullptr;
  if (FAILED(product->GetShapeRep(representation, name)) || !representation) {
    trace.fail(rq3vek::kFailedCall, "CATIProduct::GetShapeRep");
    return nullptr;
  }
  // The document is read before the release, because the representation may be gone after it.
  CATDocument* document = representation->GetDocument();
  representation->Release();
  return document;
}

// Lists the product's representations as pairs of name and path, then for each one finds or makes
// the shape document, links it to the owner and writes its file and cache properties. hasShapes
// tells that at least one was taken up, even if its link then failed; modified tells that at least
// one linked shape is new or changed.
long RQ3CAAVekWorkSpace::getShapeRepresentations(CATIProduct* product, VekComponent* owner,
                                                 CATUnicodeString extension, unsigned char,
                                                 unsigned char& hasShapes, unsigned char& modified) {
  EMHOperation trace(_CteCLASS_NAME, "getShapeRepresentations");
  hasShapes = 0;
  modified = 0;
  // These cases count as nothing to do: the result is 0 and both flags stay 0.
  if (!product || !owner || (extension != "CATPart" && extension != "CATProduct") ||
      RQ3CAAToolsDummyPart::getInstance()->isADummyPart(product, 1))
    return trace.end(0L);

  // Both lists belong to this method. They are deleted on the early failure and after the loop,
  // which is why the loop is left by break and not by return.
  CATListValCATUnicodeString* names = new CATListValCATUnicodeString();
  CATListValCATUnicodeString* paths = new CATListValCATUnicodeString();
  CATDocument* productDocument = nullptr;
  CATUnicodeString productFile;
  _p_tools->getDocumentFileName(product, productDocument, productFile);
  HRESULT listed = _p_tools->getShapeRepresentations(product, productFile, _p_switch_manager, names, paths);
  if (FAILED(listed)) {
    delete names;
    delete paths;
    trace.fail(rq3vek::kFailedCall, "RQ3CAAToolsCommon::getShapeRepresentations");
    return trace.end(static_cast<long>(E_FAIL));
  }

  PROCManager* process = PROCManager::getInstance();
  const bool import = process->isCommandImport();
  CATUnicodeString importDirectory;
  if (import && _p_env_manager)
    importDirectory = physicalPath(_p_env_manager->getImportPath(), _p_env_manager);
  // The directory and each path are compared in upper case, so a difference in case alone does not
  // make a file count as missing.
  importDirectory.ToUpper();
  auto* document = rq3vek::exactly<RQ3CAAVekDocument>(owner, _CteRQ3CAAVekDOCUMENT_CLASSNAME);
  auto* occurrence =
      rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(owner, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME);
  CATListValCATUnicodeString missing;
  long result = 0;
  // The lists count from 1 and are read in step; the shorter one ends the loop, so a name without
  // a path is not used.
  for (int i = 1; i <= names->Size() && i <= paths->Size() && result == 0; ++i) {
    const CATUnicodeString name = (*names)[i];
    const CATUnicodeString path = physicalPath((*paths)[i], _p_env_manager);
    if (import) {
      CATUnicodeString upper = path;
      upper.ToUpper();
      if (upper.SearchSubString(importDirectory) < 0) {
        rq3vek::journal()->writeMsg("Shape representation %s is not in import directory thus skipped\n",
                                    path.CastToCharPtr());
        missing.Append(path);
        continue;
      }
    }
    hasShapes = 1;
    const CATUnicodeString uid = "SR " + path;
    VekDocument* shape = _p_session ? _p_session->getDocument(uid) : nullptr;
    // Stays a failure when the owner is neither a document nor an occurrence; the representation
    // is then traced and passed over below.
    HRESULT linked = E_FAIL;
    if (!shape) {
      if (document)
        linked = document->addAlternateShape(name, uid, shape);
      else if (occurrence)
        linked = occurrence->addComponentShape(name, uid, shape);
      // Entered in the session only once linked, so that the next representation with the same
      // path finds it and takes one of the link branches instead of making a second document.
      if (SUCCEEDED(linked) && shape && _p_session) _p_session->addDocument(shape);
    } else if (document) {
      linked = document->linkAlternateShape(name, shape);
    } else if (occurrence) {
      linked = occurrence->linkComponentShape(name, shape);
    }
    if (FAILED(linked) || !shape) {
      trace.fail(rq3vek::kFailedCall, document ? "addAlternateShape" : "addComponentShape");
      // One representation that cannot be linked does not fail the call: the result stays 0 and
      // the next one is tried.
      continue;
    }
    if (occurrence) occurrence->addBooleanProperty(kHasComponentShapeRep, 1);

    // Outside an import the short name property holds the whole physical path. In an import it
    // holds what createOEMFilePathAttribute gives, and the whole path goes to its own property.
    CATUnicodeString shown = path;
    if (import) {
      CATUnicodeString directory, fileName;
      UTILFile::splitPathAndFileName(path, directory, fileName);
      if (FAILED(_p_tools->createOEMFilePathAttribute(path, fileName, shown))) {
        trace.fail(rq3vek::kFailedCall, "createOEMFilePathAttribute");
        result = E_FAIL;
        break;
      }
      shape->addStringProperty(kFullPathName, path);
    }
    shape->addStringProperty(kShortFileName, shown);

    CATUnicodeString datasetUid, namedRefUid;
    unsigned char isNew = 0, isModified = 0;
    // A file that does not exist is neither new nor modified and gets empty UIDs. A file a.CATPart
    // without a.CATPart.dat beside it is new, and the cache is not asked. With both files there,
    // the cache gives the UIDs and the two flags.
    if (UTILFile::existingFile(path)) {
      if (!UTILFile::existingFile(path + ".dat")) {
        isNew = 1;
      } else if (_p_cache_manager) {
        // The file has to be in the cache before the four questions that follow, so it is added
        // first when absent.
        if (!_p_cache_manager->isInCache(path))
          _p_cache_manager->addDocument(path, representationDocument(_p_tools, product, name, path, trace));
        _p_cache_manager->getDatasetUID(path, datasetUid);
        _p_cache_manager->getDataAtLine(path, kNamedRefTag, namedRefUid);
        _p_cache_manager->isModified(path, isModified);
        _p_cache_manager->isNew(path, isNew);
      }
    }
    const unsigned char toSetModified = isNew || isModified ? 1 : 0;
    // Only ever raised inside the loop, so one new or changed shape marks the whole call.
    if (toSetModified) modified = 1;
    if (rq3vek::debugMode())
      rq3vek::journal()->writeMsg(
          "sr_dataset_uid=[%s], sr_named_ref_uid=[%s], sr_is_new=%d, sr_is_modified=%d, "
          "sr_to_set_as_modified=%d",
          datasetUid.CastToCharPtr(), namedRefUid.CastToCharPtr(), isNew, isModified, toSetModified);
    shape->addStringProperty(kDstUid, datasetUid);
    shape->addStringProperty(kNamedRefUid, namedRefUid);
    shape->addBooleanProperty(kModifiedFlag, toSetModified);
  }
  delete names;
  delete paths;

  // Files left out of an import are no failure: they are listed in the log and the result stays as
  // the loop left it.
  if (import && missing.Size() > 0) {
    UTILLog::writeInLogFile("List of missing files:", 0);
    for (int i = 1; i <= missing.Size(); ++i) UTILLog::writeInLogFile(missing[i]);
    UTILLog::writeInLogFile("CONTINUE process.");
    UTILLog::closeLogFile();
  }
  // The frame's prefix and name, not its context: no join for the message.
  if (rq3vek::journal()->writesMessages())
    rq3vek::journal()->writeMsg("%s%s returned o_has_shape_rep = [%d]", trace.prefix().CastToCharPtr(),
                                trace.name(), hasShapes);
  return trace.end(result);
}
