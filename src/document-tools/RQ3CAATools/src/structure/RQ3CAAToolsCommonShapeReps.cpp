// Shape representations of products: the active one, their files, listing,
// adding and activating, replacing a representation's file, and the cgr tests.
#include <vector>

#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIAProduct.h"
#include "CATILinkableObject.h"
#include "CATIProductInSession.h"
#include "CATSession.h"
#include "CATSessionServices.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3ICAAEntryPoints.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "UTILString.h"

namespace {

using rq3tools::journal;

// The add functions register the file under this name and then activate it by the same name, so
// both steps must use this one constant.
const char kAddedShapeName[] = "Shape 1";

// UTILFile::isACATPart of a name alone, read in place on its 8-bit form: a
// listing asks it of every shape path. Only an ASCII letter or dot gives
// itself in that form, and letter case is the 0x20 bit of an ASCII letter.
bool namesACATPart(const CATUnicodeString& name) {
  static const char kEnd[] = ".catpart";
  const int length = static_cast<int>(sizeof kEnd) - 1;
  // For "Wing.CATPart" the length is 12 and the ending 8, so dot is 4 and the comparison starts at
  // ".CATPart". A name shorter than the ending gives a negative value and is refused before any
  // character is read.
  const int dot = name.GetLengthInChar() - length;
  if (dot < 0) return false;
  const char* end = name.CastToCharPtr() + dot;
  // The dot is compared exactly, outside the loop: setting the 0x20 bit would also turn the
  // character 0x0E into a dot. For letters the bit does what is wanted, 'C' (0x43) becoming 'c'
  // (0x63).
  if (end[0] != '.') return false;
  for (int i = 1; i < length; ++i)
    if ((end[i] | 0x20) != kEnd[i]) return false;
  return true;
}

// The caller frees the result with SysFreeString.
CATBSTR toBSTR(const CATUnicodeString& text) {
  std::vector<WCHAR> buffer(static_cast<size_t>(text.GetLengthInChar()) + 1);
  text.ConvertToWChar(buffer.data());
  return SysAllocString(buffer.data());
}

// Takes a BSTR the host returned (and frees it); false when there is none.
bool fromBSTR(CATBSTR text, CATUnicodeString& out) {
  // After true the text has been freed and must not be used again. Callers pass the pointer on
  // even when the host call failed, so that a string it returned all the same is not leaked.
  if (!text) return false;
  out.BuildFromWChar(text);
  SysFreeString(text);
  return true;
}

// The file of a representation as the host holds it (not cleaned).
HRESULT hostShapePath(CATIProduct* product, const CATUnicodeString& shapeName, CATUnicodeString& path) {
  // The path and the result code are independent: getShapePathName judges by the path, and
  // replaceShapeRepresentation uses the path alone.
  path = CATUnicodeString();
  CATIAProduct_var automation = CATBaseUnknown_var(product);
  if (!automation) return E_FAIL;
  CATBSTR name = toBSTR(shapeName);
  CATBSTR found = nullptr;
  HRESULT rc = automation->GetShapePathName(name, found);
  SysFreeString(name);
  CATUnicodeString text;
  if (fromBSTR(found, text)) path = text;
  return rc;
}

// The result is the type argument AddShapeRepresentation takes along with the file.
CATUnicodeString typeOf(const CATUnicodeString& file) {
  CATUnicodeString type;
  UTILFile::getDocumentRealTypeFromFileName(file, type);
  return type;
}

CATUnicodeString fileNameOf(const CATUnicodeString& path) {
  CATUnicodeString folder, name;
  UTILFile::splitPathAndFileName(path, folder, name);
  return name;
}

// Compares the pointer with the session's list without dereferencing it, so it can be asked about
// a document that may already have been closed.
bool stillLoaded(CATDocument* document) {
  CATSession* session = GetPtrSession();
  const CATListPtrCATDocument* documents = session ? session->ListDocuments() : nullptr;
  return documents && documents->Locate(document) > 0;
}

}  // namespace

// ---- The active representation ------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::getActiveShapeRepresentation(CATIProduct* product, CATUnicodeString& shapeName) {
  // A product without an active shape is no error: the result is S_OK with an empty name, while
  // E_FAIL means that the question could not be answered.
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getActiveShapeRepresentation", EMHOperation::kNoResult);
  shapeName = CATUnicodeString();
  CATIProductInSession_var inSession = CATBaseUnknown_var(product);
  if (!inSession) {
    op.fail(9002, "p_catiproductinsession");
    return E_FAIL;
  }
  CATUnicodeString name;
  HRESULT rc = inSession->GetActiveShapeName(name);
  if (FAILED(rc)) {
    op.fail(9003, "GetActiveShapeName");
    return E_FAIL;
  }
  if (name.IsNull()) {
    journal()->writeMsg("Active shape is empty");
    return S_OK;
  }
  shapeName = name;
  return rc;
}

HRESULT RQ3CAAToolsCommon::setActiveShapeRepresentation(CATIProduct* product, CATUnicodeString shapeName) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "setActiveShapeRepresentation", EMHOperation::kNoResult);
  CATIProductInSession_var inSession = CATBaseUnknown_var(product);
  if (!inSession) {
    op.fail(9002, "p_catiproductinsession");
    return E_FAIL;
  }
  // The 0 is the value addShapeRepAndActivateInstance uses to switch one instance;
  // addShapeRepAndActivateAllInstances passes 1 to switch them all.
  HRESULT rc = inSession->SetActiveShapeRep(shapeName, 0);
  if (FAILED(rc)) {
    op.fail(9003, "SetActiveShapeRep");
    return E_FAIL;
  }
  return rc;
}

// ---- Counts and paths -------------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::getNumberOfShapes(CATIProduct* product, int& count) {
  count = 0;
  CATIAProduct_var automation = CATBaseUnknown_var(product);
  if (!automation) return E_FAIL;
  // The host counts in a short; the local takes its value before it is widened into the caller's
  // int, which stays 0 on failure.
  short n = 0;
  if (FAILED(automation->GetNumberOfShapes(n))) return E_FAIL;
  count = n;
  return S_OK;
}

HRESULT RQ3CAAToolsCommon::getShapePathName(CATIProduct* product, const CATUnicodeString& shapeName,
                                            CATUnicodeString& path) {
  path = CATUnicodeString();
  if (!product) return E_FAIL;
  CATUnicodeString hostPath;
  HRESULT rc = hostShapePath(product, shapeName, hostPath);
  // Cleaning is left out for an empty path. No path is a failure here even if the host reported
  // success.
  if (!hostPath.IsNull()) path = UTILString::getCleanedFullFilename(hostPath);
  return path.IsNull() ? E_FAIL : rc;
}

HRESULT RQ3CAAToolsCommon::getMasterShapeRepresentationPathName(CATIProduct* product,
                                                                CATUnicodeString& path) {
  path = CATUnicodeString();
  CATIAProduct_var automation = CATBaseUnknown_var(product);
  if (!automation) return E_FAIL;
  CATBSTR found = nullptr;
  HRESULT rc = automation->GetMasterShapeRepresentationPathName(found);
  CATUnicodeString text;
  // fromBSTR comes first in the condition because it also frees the host's string, which has to
  // happen even if the text turns out empty.
  if (fromBSTR(found, text) && !text.IsNull()) path = UTILString::getCleanedFullFilename(text);
  return path.IsNull() ? E_FAIL : rc;
}

HRESULT RQ3CAAToolsCommon::getDefaultShapePathName(CATIProduct* product, CATUnicodeString& path) {
  path = CATUnicodeString();
  if (!product) return E_FAIL;
  getMasterShapeRepresentationPathName(product, path);
  // Judges by the path alone: if the host gave one, the result is S_OK whatever code came with it.
  return path.IsNull() ? E_FAIL : S_OK;
}

// ---- Listing --------------------------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::getShapeRepresentations(CATIProduct* product, CATUnicodeString fileName,
                                                   RQ3CAAToolsSwitchMgt* switcher,
                                                   CATListValCATUnicodeString*& shapeNames,
                                                   CATListValCATUnicodeString*& shapePaths) {
  // Appends to two lists that the caller has created; they run in parallel, entry i of one
  // belonging to entry i of the other. For a CATPart it lists the representations that are not
  // CATPart files, for anything else all with a valid path, the default one first. A part seen in
  // visualisation mode is switched to default mode for the reading and back afterwards.
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getShapeRepresentations", EMHOperation::kNoResult);
  if (!product) {
    op.fail(9001, " ipi_catiproduct");
    return S_OK;
  }
  if (!switcher) {
    op.fail(9001, "ip_switcher");
    return E_FAIL;
  }
  if (!shapeNames || !shapePaths) {
    op.fail(9001, "iop_shape_names or iop_shape_paths");
    return E_FAIL;
  }
  CATListValCATUnicodeString* names = nullptr;
  if (FAILED(product->GetAllShapesNames(names, 1)) || !names) {
    // The host may have allocated the list even if the call failed. From here on this function
    // owns it and deletes it on every way out.
    delete names;
    return S_OK;
  }
  const bool part = namesACATPart(fileName);
  bool switched = false;
  bool list = true;
  CATUnicodeString defaultName;
  if (part) {
    // A part with a single representation has nothing to list besides its own CATPart.
    if (names->Size() < 2) {
      delete names;
      return S_OK;
    }
    EnumWorkMode mode = WORK_MODE_NONE;
    if ((*names)[1].IsNull() && SUCCEEDED(RQ3CAAToolsWorkModeServices::getWorkMode(product, mode)) &&
        mode == WORK_MODE_VISU) {
      // Only the cgr is there in visualisation mode: the part's own names need default mode.
      if (SUCCEEDED(
              switcher->setWorkMode(product, WORK_MODE_DEFAULT, WORK_MODE_VISU, CATUnicodeString(), 0))) {
        // Remembered apart from list, because the mode has to be restored even when the second
        // reading of the names fails.
        switched = true;
        // The names read before the switch no longer apply. The pointer is cleared so that a
        // failing call cannot leave the deleted list to be deleted again at the end.
        delete names;
        names = nullptr;
        if (FAILED(product->GetAllShapesNames(names, 1)) || !names) list = false;
      }
    }
  } else {
    if (names->Size() < 1) {
      delete names;
      return S_OK;
    }
    // The default name serves to put that representation first. If it cannot be had, the listing
    // goes on and nothing is moved to the front.
    if (FAILED(switcher->getDefaultRepName(product, defaultName))) {
      op.fail(9003, "getDefaultRepName");
      defaultName = CATUnicodeString();
    }
  }

  HRESULT rc = S_OK;
  // list is tested first because names may be null when it is false.
  if (list && !(*names)[1].IsNull()) {
    CATIAProduct_var automation = CATBaseUnknown_var(product);
    if (!automation) {
      op.fail(9002, "pi_product");
    } else {
      CATUnicodeString defaultPath;
      for (int i = 1; i <= names->Size(); ++i) {
        const CATUnicodeString name = (*names)[i];
        CATUnicodeString path;
        rc = getShapePathName(product, name, path);
        if (path.IsNull()) continue;
        if (!UTILFile::isPathValid(path)) {
          journal()->writeMsg("The shape path is not correct : [%s]", path.CastToCharPtr());
          continue;
        }
        if (part) {
          journal()->writeMsg("shape rep name is %s", path.CastToCharPtr());
          journal()->writeMsg("compare to extension %s", "CATPart");
          // Drops the part's own geometry file, so a part with "Arm.CATPart" and "Arm.cgr" lists
          // the cgr only.
          if (namesACATPart(path)) continue;
          journal()->writeMsg("add shape rep in list since this is not default CATPart");
        } else if (name == defaultName) {
          // Held back and not appended, since its place is at the front. With shapes A, B, C and
          // default B, the loop appends A and C and the insertion below gives B, A, C.
          defaultPath = path;
          continue;
        }
        shapeNames->Append(name);
        shapePaths->Append(path);
      }
      // If the default representation had no path or an invalid one, the loop left defaultPath
      // empty and it is missing from the lists altogether.
      if (!part && !defaultName.IsNull() && !defaultPath.IsNull()) {
        shapeNames->InsertAt(1, defaultName);
        shapePaths->InsertAt(1, defaultPath);
      }
    }
  }
  delete names;
  // Undoes the switch made above, with the two modes exchanged. No return may be put between the
  // switch and this line, or the product would stay in default mode.
  if (switched) switcher->setWorkMode(product, WORK_MODE_VISU, WORK_MODE_DEFAULT, CATUnicodeString(), 0);
  return rc;
}

// ---- Adding and activating --------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::addShapeRepAndActivateAllInstances(CATIProduct* product,
                                                              const CATUnicodeString& file) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "addShapeRepAndActivateAllInstances");
  if (!product) return op.end(E_FAIL);
  // A file that does not exist is not an error: nothing is added and the result is S_OK, so
  // success does not prove that a representation was added.
  if (!UTILFile::existingFile(file)) return op.end(S_OK);
  if (!product->AddShapeRepresentation(typeOf(file), file, kAddedShapeName))
    return op.fail(9003, "AddShapeRepresentation", E_FAIL);
  CATIProductInSession_var inSession = CATBaseUnknown_var(product);
  if (!inSession) return op.fail(9002, "pi_prod_in_session", E_FAIL);
  // The 1 extends the activation to all instances; compare the 0 used for a single one.
  HRESULT rc = inSession->SetActiveShapeRep(kAddedShapeName, 1);
  if (FAILED(rc)) return op.fail(9003, "SetActiveShapeRep", E_FAIL);
  return op.end(rc);
}

HRESULT RQ3CAAToolsCommon::addShapeRepAndActivateInstance(CATIProduct* instance,
                                                          const CATUnicodeString& file) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "addShapeRepAndActivateInstance");
  if (!instance) return op.end(E_FAIL);
  if (!UTILFile::existingFile(file)) return op.end(S_OK);
  // The representation is added to the reference, which the instances share, and not to the
  // instance. That makes it available to all of them, hence the two activations that follow.
  CATIProduct_var reference = instance->GetReferenceProduct();
  if (!reference) return op.end(E_FAIL);
  if (!reference->AddShapeRepresentation(typeOf(file), file, kAddedShapeName))
    return op.fail(9003, "AddShapeRepresentation", E_FAIL);
  // Every other instance goes on showing the default representation.
  CATIProductInSession_var referenceInSession = reference;
  if (!referenceInSession) return op.fail(9002, "pi_ref_prod_in_session", E_FAIL);
  // This wide setting comes before the one for the single instance, so that the instance's own
  // choice is the last to be made.
  if (FAILED(referenceInSession->SetActiveShapeRep(CATUnicodeString(), 1)))
    return op.fail(9003, "SetActiveShapeRep", E_FAIL);
  CATIProductInSession_var inSession = CATBaseUnknown_var(instance);
  if (!inSession) return op.fail(9002, "pi_prod_in_session", E_FAIL);
  HRESULT rc = inSession->SetActiveShapeRep(kAddedShapeName, 0);
  if (FAILED(rc)) return op.fail(9003, "SetActiveShapeRep", E_FAIL);
  return op.end(rc);
}

// ---- Replacing a representation's file ------------------------------------------------------

HRESULT RQ3CAAToolsCommon::replaceShapeRepresentation(CATIProduct* product, CATUnicodeString shapeName,
                                                      CATUnicodeString oldFile, CATUnicodeString newFile,
                                                      unsigned char copy) {
  // Works in three stages: get newFile on disk, swap the representation to it under the same shape
  // name, then check which document the new representation really shows. Failures of the first
  // stage return before the product is touched. After a failed swap the old file is attached
  // again.
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "replaceShapeRepresentation", EMHOperation::kNoResult);
  journal()->writeMsg("Rename %s to %s", oldFile.CastToCharPtr(), newFile.CastToCharPtr());
  // Tested before the product, so equal names give S_OK even with a null product.
  if (oldFile == newFile) {
    journal()->writeMsg("No need to rename. Already renamed %s", newFile.CastToCharPtr());
    return S_OK;
  }
  if (!product) {
    op.fail(9001, "ipi_catiproduct");
    return E_FAIL;
  }
  // With DL names oldFile may be a logical name that file functions cannot open. The resolved path
  // is used for the copy alone; the entry point still gets oldFile as passed. If the resolution
  // fails, the copy is tried with oldFile itself.
  CATUnicodeString physicalOld = oldFile;
  ENVManager* env = ENVManager::getInstance();
  if (env && env->getCATIAIsUsingDLName()) {
    CATUnicodeString path;
    if (FAILED(UTILDLName::getPhysicalPathFromDLName(oldFile, path)) || path.IsNull())
      journal()->writeMsg("ERROR : getPhysicalPathFromDLName is failed.");
    else
      physicalOld = path;
  }
  const CATUnicodeString extension = UTILFile::getExtension(newFile);

  if (copy) {
    // A Compare result of 1 or more counts as equal here, below 1 as different.
    if (extension.Compare("CATShape") >= 1) {
      // An earlier target is removed before the entry point runs. A file found at newFile
      // afterwards is then the one the entry point made, and the copy below is skipped. A failed
      // deletion is recorded and does not stop the replacement.
      if (UTILFile::deleteFile(newFile) != S_OK) op.fail(9003, "UTILFile::deleteFile");
      CATSession* session = GetPtrSession();
      if (!session) {
        op.fail(9003, "GetPtrSession");
        return E_FAIL;
      }
      RQ3ICAAEntryPoints_var hooks = CATBaseUnknown_var(session);
      if (!hooks) {
        op.fail(9002, "pi_caa_entry_points");
      } else {
        journal()->writeMsg("Call function RQ3ICAAEntryPoints::entryPointBeforeLocalSave");
        if (FAILED(hooks->entryPointBeforeLocalSave(oldFile, newFile)))
          op.fail(9003, "entryPointBeforeLocalSave");
      }
    }
    // For types other than CATShape a file already at newFile is used as it stands and not
    // overwritten.
    if (UTILFile::existingFile(newFile)) {
      journal()->writeMsg("File %s exists, don't need to copy file", newFile.CastToCharPtr());
    } else {
      journal()->writeMsg("File %s doesn't exist, need to copy file", newFile.CastToCharPtr());
      if (UTILFile::copyFile(physicalOld, newFile) != S_OK) {
        // The representation keeps its old file: nothing may point at a file that is not there.
        op.fail(9003, "UTILFile::copyFile");
        return E_FAIL;
      }
    }
  }
  // Reached with or without copy. Without it the caller must have put the file there; checking
  // before RemoveShapeRep keeps the product's representation if it is missing.
  if (!UTILFile::existingFile(newFile)) {
    op.fail(9003, "UTILFile::existingFile");
    return E_FAIL;
  }

  journal()->writeMsg("Remove shape rep %s", shapeName.CastToCharPtr());
  CATUnicodeString previous;
  // Must be read before the removal, since the host looks the path up by the shape name. It is
  // kept uncleaned, as the host gave it, for putting it back.
  hostShapePath(product, shapeName, previous);
  if (FAILED(product->RemoveShapeRep(shapeName))) {
    op.fail(9003, "RemoveShapeRep");
    return E_FAIL;
  }
  if (!product->AddShapeRepresentation(extension, newFile, shapeName)) {
    // Put the old file back so that the product stays as it was.
    op.fail(9003, "AddShapeRepresentation");
    if (!previous.IsNull()) product->AddShapeRepresentation(typeOf(previous), previous, shapeName);
    return E_FAIL;
  }

  CATILinkableObject* representation = nullptr;
  HRESULT rc = product->GetShapeRep(representation, shapeName);
  if (FAILED(rc) || !representation) {
    if (representation) representation->Release();
    journal()->writeMsg("Can not access to new SR. It could happen if file is not in session : %s",
                        newFile.CastToCharPtr());
    // The swap itself is done at this point. Without access to the representation there is no
    // document to check, so this counts as success.
    return S_OK;
  }
  CATDocument* document = representation->GetDocument();
  HRESULT openRc = S_OK;
  if (document) {
    CATUnicodeString shown;
    // The storage name may be that of a cache file, so the name is converted before it is compared
    // with newFile.
    rc = extractFileNameFromCacheFileName(document->StorageName(), shown);
    if (SUCCEEDED(rc) && shown.Compare(newFile) < 1) {
      // The representation still shows another file: attach the new file's document itself.
      journal()->writeMsg("Need to rectify file of new SR : %s to %s", shown.CastToCharPtr(),
                          newFile.CastToCharPtr());
      CATDocument* opened = nullptr;
      openRc = CATDocumentServices::OpenDocument(newFile, opened, FALSE);
      if (FAILED(openRc) || !opened) {
        op.fail(9003, "CATDocumentServices::OpenDocument");
        rc = E_FAIL;
      } else {
        // The representation just added by path is removed, then added again from the opened
        // document, so that it is linked to that document and not to the one the host had picked.
        rc = product->RemoveShapeRep(shapeName);
        if (FAILED(rc)) {
          op.fail(9003, "RemoveShapeRep");
          rc = E_FAIL;
        } else if (!product->AddShapeRepresentation(static_cast<CATILinkableObject*>(opened), shapeName)) {
          op.fail(9003, "AddShapeRepresentation");
          // Falls back to attaching by path so that the shape name does not disappear from the
          // product; the caller still gets E_FAIL.
          product->AddShapeRepresentation(extension, newFile, shapeName);
          rc = E_FAIL;
        }
      }
    } else if (SUCCEEDED(rc)) {
      // Turns other success codes, such as S_FALSE, into a plain S_OK.
      rc = S_OK;
    }
    // Closes the document the representation showed at first. Removing the representation may
    // already have unloaded it, so stillLoaded must come before the dereference. A failed close is
    // logged and leaves rc as it is.
    if (openRc != S_FALSE && stillLoaded(document) && FAILED(CATDocumentServices::Remove(*document, 1)))
      journal()->writeMsg("Cannot close document %s", newFile.CastToCharPtr());
  }
  representation->Release();
  return rc;
}

// ---- Questions about cgr files -----------------------------------------------------------------

unsigned char RQ3CAAToolsCommon::isCgrForeignFile(CATIProduct* product, RQ3CAAToolsSwitchMgt* switcher,
                                                  CATUnicodeString& cgrPath) {
  // Answers 1 only for a component that is also a foreign file and whose default representation is
  // a cgr. cgrPath is filled in that case and empty in all others, including the failures.
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "isCgrForeignFile", EMHOperation::kNoResult);
  cgrPath = CATUnicodeString();
  if (!isComponent(product) || !isAForeignFile(product)) return 0;
  CATUnicodeString defaultName;
  if (!switcher) {
    op.fail(9001, "ip_switcher");
    return 0;
  }
  if (FAILED(switcher->getDefaultRepName(product, defaultName))) {
    op.fail(9003, "getDefaultRepName");
    return 0;
  }
  CATUnicodeString path;
  if (FAILED(getShapePathName(product, defaultName, path))) {
    op.fail(9003, "RQ3CAAToolsCommon::getShapePathName");
    return 0;
  }
  // Searches from the end, so that the last dot counts: in "body.v2.CGR" it is at 7 of 11
  // characters, SubString(8, 3) gives "CGR", and lower case makes it match.
  const int dot = path.SearchSubString(".", -1, CATUnicodeString::CATSearchModeBackward);
  if (dot < 0) return 0;
  CATUnicodeString extension = path.SubString(dot + 1, path.GetLengthInChar() - dot - 1);
  extension.ToLower();
  if (extension != "cgr") return 0;
  cgrPath = path;
  return 1;
}

HRESULT RQ3CAAToolsCommon::isFileNameInVisu(CATUnicodeString fileName, unsigned char& inVisu) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "isFileNameInVisu", EMHOperation::kNoResult);
  // The answer is 1 until a matching document that is not a cgr is found, so it is also 1 when no
  // loaded document matches or there is no session.
  inVisu = 1;
  journal()->writeMsg("input file name %s", fileName.CastToCharPtr());
  // A document of that file name, or one of its cgr cache files ("<name>.cgr",
  // "<name>.<date>.cgr"); other names that merely contain it are other files.
  const CATUnicodeString wanted = fileNameOf(fileName);
  // The closing dot belongs to the prefix: "Arm.CATPart" gives "Arm.CATPart.", which
  // "Arm.CATPart.cgr" starts with and "ForeArm.CATPart.cgr" does not.
  const CATUnicodeString cachePrefix = wanted + ".";
  CATSession* session = GetPtrSession();
  const CATListPtrCATDocument* documents = session ? session->ListDocuments() : nullptr;
  for (int i = 1; documents && i <= documents->Size(); ++i) {
    CATDocument* document = (*documents)[i];
    if (!document) continue;
    const CATUnicodeString storage = document->StorageName();
    journal()->writeMsg("-->%d: %s\n", i, storage.CastToCharPtr());
    const CATUnicodeString name = fileNameOf(storage);
    const bool cgr = UTILFile::getExtension(name).Compare("cgr") >= 1;
    // The length is tested before SubString so that the prefix is cut only from a name long enough
    // to hold it.
    const bool match = name == wanted || (cgr && name.GetLengthInChar() > cachePrefix.GetLengthInChar() &&
                                          name.SubString(0, cachePrefix.GetLengthInChar()) == cachePrefix);
    if (!match) continue;
    journal()->writeMsg("file name match with input file name");
    // A cgr match does not end the search, because the real document may come later in the list
    // and then decides the answer.
    if (!cgr) {
      journal()->writeMsg("file name does not contain cgr");
      inVisu = 0;
      break;
    }
  }
  return S_OK;
}
