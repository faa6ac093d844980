// The composites of the saved parts: stackings, plies groups, sequences and
// plies read into the model with each ply's material, mass properties and the
// two representation files exported beside the part; the files copied into
// the staging folder under the companion's names; "composites_desc.xml".
#include "APICATDocument.h"
#include "APICATISpecObject.h"
#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATIEditor.h"
#include "CATIIniInteractiveSession.h"
#include "CATIPartRequest.h"
#include "CATIPrtContainer.h"
#include "CATISpecObject.h"
#include "CATInit.h"
#include "CATSession.h"
#include "ENVManager.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAACmdSaveTargets.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsGeometryData.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekPliesGroup.h"
#include "RQ3CAAVekPly.h"
#include "RQ3CAAVekSequence.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekStacking.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekPliesGroup.h"
#include "TYPVectorPRQ3CAAVekPly.h"
#include "TYPVectorPRQ3CAAVekSequence.h"
#include "TYPVectorPRQ3CAAVekStacking.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "TYPVectorPVekDocument.h"
#include "UTILExchangeFile.h"
#include "UTILFile.h"
#include "UTILString.h"

using namespace rq3saveout;

namespace {

const char* const kViewContext = "MfDefault3DView";
const char* const kCompositesDesc = "composites_desc.xml";

// The text is taken by value, so the caller's copy keeps its case.
CATUnicodeString upper(CATUnicodeString text) {
  text.ToUpper();
  return text;
}

// "%Lg" for the PDM side: a point as decimal separator in any locale.
CATUnicodeString shortNumber(double value) { return UTILString::numberText(value, "%Lg"); }

// A null document or a null type name gives false, which spares the callers a test of their own.
bool isType(CATDocument* document, const char* type) {
  return document && document->IsA() && CATUnicodeString(document->IsA()) == type;
}

// The components of a type, or null when there are none (the list deleted).
CATListValCATISpecObject_var* componentsOf(CATISpecObject* feature, const char* type) {
  // A list that comes back belongs to the caller. Turning an empty one into null lets callers use
  // a single test for "nothing there", and their final delete works for both.
  CATListValCATISpecObject_var* list = APICATISpecObject::getListComponents(feature, type);
  if (list && list->Size() == 0) {
    delete list;
    list = nullptr;
  }
  return list;
}

void writeProperty(UTILExchangeFile& file, const char* name, const CATUnicodeString& value) {
  RQ3CAAToolsGeometryData::writeGeoBalise(file.stream(), name, value);
}

// A number that may be missing (a ply without mass properties): "0".
CATUnicodeString orZero(const CATUnicodeString& value) {
  // Only a null text is replaced; a "0.0" set while reading the part is written as it is.
  return value.IsNull() ? CATUnicodeString("0") : value;
}

// Writes one ply as nested elements. The centre, the inertia and the mass go through orZero, so a
// number is there even when none was measured; names, surface weight, direction and the two paths
// are written as they are stored, possibly empty.
void writePly(UTILExchangeFile& file, RQ3CAAVekPly* ply) {
  // All the ply getters used here share this signature, so one lambda can call any of them. Their
  // result code is not looked at: a getter that fills nothing yields a null text.
  typedef HRESULT (RQ3CAAVekPly::*Getter)(CATUnicodeString&);
  auto text = [ply](Getter getter) {
    CATUnicodeString value;
    (ply->*getter)(value);
    return value;
  };
  file.write("<Ply>\n");
  writeProperty(file, "name", text(&RQ3CAAVekPly::getPlyName));
  file.write("<Material>\n");
  writeProperty(file, "name", text(&RQ3CAAVekPly::getMaterialName));
  writeProperty(file, "weightpersurface", text(&RQ3CAAVekPly::getSurfacicMass));
  file.write("</Material>\n<COGPosition>\n");
  writeProperty(file, "centerX", orZero(text(&RQ3CAAVekPly::getCOGX)));
  writeProperty(file, "centerY", orZero(text(&RQ3CAAVekPly::getCOGY)));
  writeProperty(file, "centerZ", orZero(text(&RQ3CAAVekPly::getCOGZ)));
  file.write("</COGPosition>\n<Inertia>\n");
  writeProperty(file, "inertiaXX", orZero(text(&RQ3CAAVekPly::getInertiaXX)));
  writeProperty(file, "inertiaYY", orZero(text(&RQ3CAAVekPly::getInertiaYY)));
  writeProperty(file, "inertiaZZ", orZero(text(&RQ3CAAVekPly::getInertiaZZ)));
  writeProperty(file, "inertiaXY", orZero(text(&RQ3CAAVekPly::getInertiaXY)));
  writeProperty(file, "inertiaZX", orZero(text(&RQ3CAAVekPly::getInertiaZX)));
  writeProperty(file, "inertiaZY", orZero(text(&RQ3CAAVekPly::getInertiaZY)));
  file.write("</Inertia>\n");
  writeProperty(file, "Direction", text(&RQ3CAAVekPly::getDirection));
  writeProperty(file, "AerialMass", orZero(text(&RQ3CAAVekPly::getMass)));
  // The 2D representation is the DXF file and the 3D one the IGES file, with the paths found
  // beside the part, not the new names given for staging.
  writeProperty(file, "DXFFilename", text(&RQ3CAAVekPly::get2DRepresentationFilePath));
  writeProperty(file, "IGSFilename", text(&RQ3CAAVekPly::get3DRepresentationFilePath));
  file.write("</Ply>\n");
}

}  // namespace

// ---- Reading the parts -------------------------------------------------------------------

HRESULT RQ3CAACmdSaveUtility::getCompositesData(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  // Reads the composites of the modified parts into the model. Each part is found in loaded form,
  // given a window when its plies could not be measured without one, read, and its window closed
  // again. A failure on one part is recorded and the callback still returns true.
  OutputOperation trace("getCompositesData");
  if (!workspaces) {
    trace.fail(kNullArgument, "ip_workspaces");
    return trace.end(E_FAIL);
  }
  if (!_p_session || !_p_tools) {
    trace.fail(kNullObject, "_p_session");
    return trace.end(E_FAIL);
  }
  // This stays null without a CATIA session, which is why it is tested before Open.
  CATIIniInteractiveSession_var interactive;
  if (CATSession* host = CATSession::GetPtrSession()) interactive = CATBaseUnknown_var(host);

  HRESULT rc = S_OK;
  forEachModifiedDocument(trace, _p_session, workspaces, [&](RQ3CAAVekDocument* document) {
    CATUnicodeString fullPath;
    document->getFullPathName(fullPath);
    if (!UTILFile::isACATPart(fullPath)) return true;
    journal()->writeMsg("Saving geometry data for document %s", fullPath.CastToCharPtr());
    CATDocument* part = loadedDocument(trace, _p_tools, fullPath);
    if (!part) return true;
    // A ply measures only in a window: a part shown nowhere gets one for the read.
    CATFrmEditor* opened = nullptr;
    CATListPtrCATDocument visited;
    // The cheaper question comes first: the documents pointing at the part are explored only when
    // it has a ply.
    if (APICATDocument::hasPly(part) && needToOpenInItsOwnWindowToGetInertia(part, &visited)) {
      const CATUnicodeString storage = part->StorageName();
      if (interactive == NULL_var || FAILED(interactive->Open(storage.CastToCharPtr(), FALSE, &opened)) ||
          !opened) {
        // A failed Open is recorded and the part is read all the same, without a window. Resetting
        // the pointer keeps the Close below from running.
        opened = nullptr;
        trace.fail(kCallFailed, "CATIIniInteractiveSession::Open");
      } else {
        journal()->writeMsg("Open document %s in its own window", fullPath.CastToCharPtr());
      }
    }
    rc = retrieveCompositeDataFromCATPart(document, part, fullPath);
    if (FAILED(rc)) trace.fail(kCallFailed, "retrieveCompositeDataFromCATPart");
    // Only a window opened by this pass is closed; one that was already there is left to the user.
    if (opened && FAILED(interactive->Close(opened)))
      trace.fail(kCallFailed, "CATIIniInteractiveSession::Close");
    return true;
  });
  return trace.end(rc);
}

// Answers true when neither the document nor a document above it is shown in a window. Take a part
// in product A, itself in product B: if only B has a window, B answers false, then A, then the
// part, and no window is opened.
bool RQ3CAACmdSaveUtility::needToOpenInItsOwnWindowToGetInertia(CATDocument* document,
                                                                CATListPtrCATDocument* visited) {
  if (!document) return false;
  CATListPtrCATDocument own;
  // A caller may pass null; the recursion then shares the list of this first call.
  if (!visited) visited = &own;
  // A document already in the list is either still being explored or has answered true, because a
  // false answer ends all the loops above it. Returning true here therefore decides nothing by
  // itself and lets cyclic references end.
  for (int i = 1; i <= visited->Size(); ++i)
    if ((*visited)[i] == document) return true;
  CATIEditor_var editor = CATBaseUnknown_var(document);
  CATFrmEditor* frame = editor == NULL_var ? nullptr : editor->GetEditor();
  // One window on the document itself is enough, so nothing above it is explored.
  if (frame && frame->GetWindowCount() >= 1) return false;
  // The document is entered before going up, otherwise two documents pointing at each other would
  // recurse without end.
  visited->Append(document);
  CATListPtrCATDocument pointing;
  // A pointing document is not necessarily an assembly that displays this one. A product counts
  // only when it is a true parent, while a process or an analysis counts because it points here.
  document->IsPointedBy(pointing);
  bool answer = true;
  for (int i = 1; i <= pointing.Size() && answer; ++i) {
    CATDocument* above = pointing[i];
    if ((isType(above, "CATProduct") && APICATDocument::isParentDocument(above, document)) ||
        isType(above, "CATProcess") || isType(above, "CATAnalysis"))
      answer = needToOpenInItsOwnWindowToGetInertia(above, visited);
  }
  return answer;
}

// Copies the part's tree of stackings, plies groups, sequences and plies into the model, level by
// level, naming each object by its alias. A part without a part container or part feature ends
// with 0, as there is nothing to read. An object that cannot be created is journaled and skipped
// with all that lies under it.
HRESULT RQ3CAACmdSaveUtility::retrieveCompositeDataFromCATPart(RQ3CAAVekDocument* document, CATDocument* part,
                                                               CATUnicodeString fullPath) {
  OutputOperation trace("retrieveCompositeDataFromCATPart");
  if (!document || !part) {
    trace.fail(kNullArgument, "ip_document");
    return trace.end(E_FAIL);
  }
  CATInit_var init = CATBaseUnknown_var(part);
  auto* container =
      init == NULL_var ? nullptr : static_cast<CATIPrtContainer*>(init->GetRootContainer("CATIPrtContainer"));
  if (!container) return trace.end(0);
  CATISpecObject_var partFeature = container->GetPart();
  // The container reference can go now: the part feature is held by a smart pointer of its own.
  container->Release();
  if (partFeature == NULL_var) return trace.end(0);
  CATIPartRequest_var request = CATBaseUnknown_var(partFeature);
  if (request == NULL_var) {
    journal()->writeMsg("QueryInterface IID_CATIPartRequest failed");
    return trace.end(E_NOINTERFACE);
  }
  CATListValCATBaseUnknown_var bodies;
  HRESULT rc = request->GetAllBodies(kViewContext, bodies);
  // No return is needed here: with an empty list the loop below does nothing, and rc still carries
  // the result of the call.
  if (FAILED(rc) || bodies.Size() == 0) journal()->writeMsg("GetAllBodies failed");

  for (int b = 1; b <= bodies.Size(); ++b) {
    CATISpecObject_var body = bodies[b];
    if (body == NULL_var) {
      journal()->writeMsg("IID_CATISpecObject_var failed");
      continue;
    }
    // The type is compared in upper case, so its spelling does not matter. Bodies that are not
    // stackings are passed over.
    if (upper(body->GetType()) != "CATCOMPSTACKING") continue;
    RQ3CAAVekStacking* stacking = nullptr;
    rc = document->createStacking(APICATISpecObject::getMMAlias(body.get()), stacking);
    if (FAILED(rc) || !stacking) {
      journal()->writeMsg("createStacking failed");
      continue;
    }
    // The list is deleted at the end of this level. The same holds for the sequences and the
    // plies, so a new exit inside the loops must delete the lists open at that point.
    CATListValCATISpecObject_var* groups = componentsOf(body.get(), "CATCompPliesGroup");
    if (!groups) journal()->writeMsg("No list plies group");
    for (int g = 1; groups && g <= groups->Size(); ++g) {
      CATISpecObject* groupFeature = (*groups)[g].get();
      RQ3CAAVekPliesGroup* group = nullptr;
      rc = stacking->createPliesGroup(APICATISpecObject::getMMAlias(groupFeature), group);
      if (FAILED(rc) || !group) {
        journal()->writeMsg("createPliesGroup failed");
        continue;
      }
      CATListValCATISpecObject_var* sequences = componentsOf(groupFeature, "CATCompSequence");
      for (int s = 1; sequences && s <= sequences->Size(); ++s) {
        CATISpecObject* sequenceFeature = (*sequences)[s].get();
        RQ3CAAVekSequence* sequence = nullptr;
        rc = group->createSequence(APICATISpecObject::getMMAlias(sequenceFeature), sequence);
        // This skip comes before the list of plies is fetched, so no list of this level is left
        // behind.
        if (FAILED(rc) || !sequence) {
          journal()->writeMsg("createSequence failed");
          continue;
        }
        CATListValCATISpecObject_var* plies = componentsOf(sequenceFeature, "CATCompPly");
        if (!plies) journal()->writeMsg("p_list_ply is NULL");
        for (int p = 1; plies && p <= plies->Size(); ++p) {
          CATISpecObject* plyFeature = (*plies)[p].get();
          CATUnicodeString material, surfacicMass, alias;
          // The numbers start at "0.0", while material and surface mass start null. These are the
          // values stored for whatever the calls below do not fill in.
          CATUnicodeString direction("0.0"), mass("0.0"), x("0.0"), y("0.0"), z("0.0"), wetArea("0.0");
          CATUnicodeString xx("0.0"), yy("0.0"), zz("0.0"), xy("0.0"), zx("0.0"), zy("0.0");
          RQ3CAAVekPly* ply = nullptr;
          rc = sequence->createPly(APICATISpecObject::getMMAlias(plyFeature), ply);
          if (FAILED(rc)) journal()->writeMsg("createPly failed");
          // The null test decides, not rc: without a ply there is nothing to store the values in.
          if (!ply) continue;
          rc = APICATISpecObject::getInertia(plyFeature, mass, x, y, z, wetArea, xx, yy, zz, xy, zx, zy);
          // A ply that cannot be measured stays in the model, and its material and files are still
          // looked for.
          if (FAILED(rc)) trace.fail(kCallFailed, "APICATISpecObject::getInertia");
          if (CATISpecObject* compMaterial = APICATISpecObject::getCompMaterialSpec(plyFeature)) {
            CATISpecObject* name = APICATISpecObject::getMaterialNameSpecObject(compMaterial);
            CATISpecObject* weight = APICATISpecObject::getSurfacicMassSpecObject(compMaterial);
            // The material name and the surface mass are set together or not at all. The direction
            // needs only the name object, and the alias only the material.
            if (name && weight) {
              material = APICATISpecObject::getMaterialName(name);
              surfacicMass = shortNumber(APICATISpecObject::getSurfacicMass(weight));
            }
            if (name) direction = shortNumber(APICATISpecObject::getDirection(plyFeature));
            alias = APICATISpecObject::getMMAlias(compMaterial);
            ply->setMaterialMMLAlias(alias);
            // The three objects are released here, whichever of the inner ones were found.
            if (weight) weight->Release();
            if (name) name->Release();
            compMaterial->Release();
          }
          ply->setMaterialName(material);
          ply->setSurfacicMass(surfacicMass);
          ply->setDirection(direction);
          ply->setMass(mass);
          ply->setCOGX(x);
          ply->setCOGY(y);
          ply->setCOGZ(z);
          ply->setWetArea(wetArea);
          ply->setInertiaXX(xx);
          ply->setInertiaYY(yy);
          ply->setInertiaZZ(zz);
          ply->setInertiaXY(xy);
          ply->setInertiaZX(zx);
          ply->setInertiaZY(zy);
          // Must stay after the alias and the direction have been stored, because the search reads
          // both back from the ply to build the file names.
          if (FAILED(searchCompositeFiles(fullPath, group, ply)))
            journal()->writeMsg("searchCompositeFiles failed");
        }
        delete plies;
      }
      delete sequences;
    }
    delete groups;
  }
  return trace.end(rc);
}

// Looks in the part's folder for the two representation files of a ply and stores their paths in
// it. The names are built, not read: group "G1", ply "P3", alias "M2" and direction "45" give
// "G1_P3_M2_45.igs" and "G1_P3_M2_45.dxf".
HRESULT RQ3CAACmdSaveUtility::searchCompositeFiles(CATUnicodeString fullPath, RQ3CAAVekPliesGroup* group,
                                                   RQ3CAAVekPly* ply) {
  OutputOperation trace("searchCompositeFiles");
  if (!group || !ply) {
    trace.fail(kNullArgument, "ip_ply");
    return trace.end(E_FAIL);
  }
  if (!UTILFile::existingFile(fullPath)) {
    journal()->writeMsg("The primary document [%s] does not exist.", fullPath.CastToCharPtr());
    return trace.end(E_FAIL);
  }
  CATUnicodeString directory, fileName;
  if (FAILED(UTILFile::splitPathAndFileName(fullPath, directory, fileName)))
    journal()->writeMsg("searchCompositeFiles : splitPathAndFileName is failed.");
  // A failed split is only journaled above; the missing folder is what ends the search, since
  // there would be nothing to list.
  if (directory.IsNull()) {
    journal()->writeMsg("The primary document [%s] does not have any path", fullPath.CastToCharPtr());
    return trace.end(E_FAIL);
  }
  CATListValCATUnicodeString files;
  HRESULT rc = UTILFile::getAllFilesInDir(directory, files);
  // With no files listed, the loop below finds nothing and both paths are set to null.
  if (FAILED(rc)) journal()->writeMsg("searchCompositeFiles : getAllFilesInDir is failed.");

  CATUnicodeString groupName, plyName, alias, direction;
  group->getPliesGroupName(groupName);
  ply->getPlyName(plyName);
  ply->getMaterialMMLAlias(alias);
  ply->getDirection(direction);
  const CATUnicodeString base = groupName + "_" + plyName + "_" + alias + "_" + direction;
  CATUnicodeString name3D = base + ".igs", name2D = base + ".dxf";
  // The exported names cannot hold characters that a file name forbids, so the names searched for
  // get the same kind of replacement before they are compared.
  UTILString::replaceForbiddenChar(name3D);
  UTILString::replaceForbiddenChar(name2D);
  // Both sides are compared in upper case, but the stored path keeps the spelling of the listed
  // file.
  const CATUnicodeString upper3D = upper(name3D), upper2D = upper(name2D);
  CATUnicodeString path3D, path2D;
  const CATUnicodeString separator = UTILFile::getPathSeparator();
  // The first match for each name is kept, and the loop ends early once both are found.
  for (int i = 1; i <= files.Size() && (path3D.IsNull() || path2D.IsNull()); ++i) {
    const CATUnicodeString listed = upper(files[i]);
    if (path3D.IsNull() && listed == upper3D)
      path3D = directory + separator + files[i];
    else if (path2D.IsNull() && listed == upper2D)
      path2D = directory + separator + files[i];
  }
  // A file that was not found is stored as a null path, which copyOrRenameCompositeFile later
  // takes as nothing to copy.
  ply->set3DRepresentationFilePath(path3D);
  ply->set2DRepresentationFilePath(path2D);
  return trace.end(rc);
}

// ---- The files in the staging folder -----------------------------------------------------

HRESULT RQ3CAACmdSaveUtility::saveCompositeFiles() {
  // Works from the model alone, with no CATIA document involved: it relies on the paths that
  // searchCompositeFiles stored and on the new file names already set on the plies. Both files of
  // each ply are then passed to copyOrRenameCompositeFile.
  OutputOperation trace("saveCompositeFiles");
  if (!_p_session) {
    journal()->writeMsg("ERROR : _p_session is NULL.");
    return trace.end(E_FAIL);
  }
  const CATUnicodeString staging = _p_session->getStagingPath();
  TYPVectorPVekDocument* documents = nullptr;
  if (_p_session->getAllDocuments(documents) < 0 || !documents) {
    journal()->writeMsg("ERROR : List of documents is NULL.");
    // Deleted here as well, since the call may fail after the list was made.
    delete documents;
    return trace.end(E_FAIL);
  }
  HRESULT rc = S_OK;
  for (int d = 0; d < documents->size(); ++d) {
    auto* document = catiaDocument((*documents)[d]);
    // Stackings are looked for on primary documents; the other components of the session are
    // passed over.
    if (!document || !document->isPrimaryDocument()) continue;
    TYPVectorPRQ3CAAVekStacking stackings;
    rc = document->getAllStackings(stackings);
    for (int s = 0; s < stackings.size(); ++s) {
      TYPVectorPRQ3CAAVekPliesGroup groups;
      rc = stackings[s]->getAllPliesGroups(groups);
      for (int g = 0; g < groups.size(); ++g) {
        TYPVectorPRQ3CAAVekSequence sequences;
        rc = groups[g]->getAllSequences(sequences);
        for (int q = 0; q < sequences.size(); ++q) {
          TYPVectorPRQ3CAAVekPly plies;
          rc = sequences[q]->getAllPlies(plies);
          for (int p = 0; p < plies.size(); ++p) {
            // Both texts are filled first for the 3D file, used, and then filled again for the 2D
            // file.
            CATUnicodeString oldPath, newName;
            plies[p]->get3DRepresentationFilePath(oldPath);
            plies[p]->get3DRepresentationNewFileName(newName);
            copyOrRenameCompositeFile(oldPath, staging, newName);
            plies[p]->get2DRepresentationFilePath(oldPath);
            plies[p]->get2DRepresentationNewFileName(newName);
            copyOrRenameCompositeFile(oldPath, staging, newName);
          }
        }
      }
    }
  }
  delete documents;
  return trace.end(rc);
}

// Copies one representation file into staging under its new name; the file beside the part stays
// where it is. stagingDirectory is expected to end with a separator, as the comparison below adds
// one to the old folder.
void RQ3CAACmdSaveUtility::copyOrRenameCompositeFile(CATUnicodeString oldPath,
                                                     CATUnicodeString stagingDirectory,
                                                     CATUnicodeString newFileName) {
  // Nothing found beside the part, or no name from the companion: nothing to copy.
  if (oldPath.IsNull() || newFileName.IsNull()) return;
  // The name comes from the companion's answer: it may only name a file of
  // the staging folder itself.
  const CATUnicodeString target = rq3save::targetIn(stagingDirectory, newFileName, oldPath);
  // A refused name is reported and the other files of the save go on.
  if (target.IsNull()) {
    report("copyOrRenameCompositeFile", kCallFailed, newFileName);
    return;
  }
  CATUnicodeString directory, oldName;
  UTILFile::splitPathAndFileName(oldPath, directory, oldName);
  // The folder is compared without case and the name exactly. With staging "C:\tmp\", the file
  // "c:\TMP\a.igs" and the new name "a.igs" need no copy, while the new name "b.igs" does.
  if (upper(directory + UTILFile::getPathSeparator()) == upper(stagingDirectory) && oldName == newFileName)
    return;
  if (SUCCEEDED(UTILFile::copyFile(oldPath, target)))
    journal()->writeMsg("File [%s] is copied in [%s]", oldPath.CastToCharPtr(), target.CastToCharPtr());
}

// ---- "composites_desc.xml" ---------------------------------------------------------------

HRESULT RQ3CAACmdSaveUtility::createCompositesDesc() {
  // Writes the composites tree of the modified documents from the model to a file in the temporary
  // folder. It needs the stackings, plies and file paths to be in the model already, so the
  // reading of the parts has to come first.
  OutputOperation trace("createCompositesDesc");
  if (!_p_session || !_p_environment) {
    trace.fail(kNullObject, "_p_session");
    return trace.end(E_FAIL);
  }
  UTILExchangeFile file(_p_environment->getTempDirectory() + kCompositesDesc);
  if (file.failed()) {
    trace.fail(kNullObject, "p_comps_desc");
    commitSideFile(file, "createCompositesDesc");
    return trace.end(E_FAIL);
  }
  // The root element is opened before it is known whether a part has composites; the flag any
  // decides at the end whether the file is kept.
  file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<COMPS>\n");
  HRESULT rc = S_OK;
  bool any = false;
  TYPVectorPRQ3CAAVekWorkSpace* workspaces = nullptr;
  if (_p_session->getOrderedWorkSpaces(workspaces, 1) < 0 || !workspaces) {
    trace.fail(kCallFailed, "getOrderedWorkSpaces");
    rc = E_FAIL;
  }
  forEachModifiedDocument(
      trace, _p_session, workspaces,
      [&](RQ3CAAVekDocument* document) {
        RQ3CAAVekItem* item = nullptr;
        rc = document->getDefaultItem(item);
        if (FAILED(rc) || !item) {
          trace.fail(kNullObject, "p_item");
          // A call that succeeds without giving an item is turned into a failure, so that rc does
          // not report success for it.
          if (SUCCEEDED(rc)) rc = E_FAIL;
          return true;
        }
        CATUnicodeString fullPath, uid, partNumber;
        document->getFullPathName(fullPath);
        item->getItemRevUID(uid);
        item->getItemPartNumber(partNumber);
        TYPVectorPRQ3CAAVekStacking stackings;
        rc = document->getAllStackings(stackings);
        // This test stands before the first tag of the part, so a document without stackings
        // leaves nothing in the file.
        if (stackings.size() == 0) return true;
        any = true;
        file.write("<COMP>\n<part>\n");
        writeProperty(file, "file_name", fullPath);
        writeProperty(file, "item_rev_uid", uid);
        writeProperty(file, "part_number", partNumber);
        file.write("</part>\n<PartComposites>\n");
        for (int s = 0; s < stackings.size(); ++s) {
          // One text serves for stacking, group and sequence names. That works because each name
          // is written out before the next level overwrites it.
          CATUnicodeString name;
          stackings[s]->getStackingName(name);
          file.write("<Stacking>\n");
          writeProperty(file, "name", name);
          TYPVectorPRQ3CAAVekPliesGroup groups;
          rc = stackings[s]->getAllPliesGroups(groups);
          for (int g = 0; g < groups.size(); ++g) {
            groups[g]->getPliesGroupName(name);
            file.write("<PliesGroup>\n");
            writeProperty(file, "name", name);
            TYPVectorPRQ3CAAVekSequence sequences;
            rc = groups[g]->getAllSequences(sequences);
            for (int q = 0; q < sequences.size(); ++q) {
              sequences[q]->getSequenceName(name);
              file.write("<Sequence>\n");
              writeProperty(file, "name", name);
              TYPVectorPRQ3CAAVekPly plies;
              rc = sequences[q]->getAllPlies(plies);
              // The ply element is complete in itself; the enclosing tags are closed by the loops
              // in reverse order of opening.
              for (int p = 0; p < plies.size(); ++p) writePly(file, plies[p]);
              file.write("</Sequence>\n");
            }
            file.write("</PliesGroup>\n");
          }
          file.write("</Stacking>\n");
        }
        file.write("</PartComposites>\n</COMP>\n");
        return true;
      },
      &rc);
  delete workspaces;
  // The root is closed before the file is either committed or discarded.
  file.write("</COMPS>\n");
  if (!any) {
    // No composites part in the save: no file for the companion.
    file.discard();
    // A file of the same name left by an earlier save would otherwise still be found in the
    // temporary folder and describe other parts.
    if (UTILFile::existingFile(file.path())) UTILFile::deleteFile(file.path());
    return trace.end(rc);
  }
  // The file counts as written only once the commit has succeeded; a failure here returns E_FAIL
  // whatever rc held.
  if (FAILED(commitSideFile(file, "createCompositesDesc"))) {
    journal()->writeMsg("Cannot close %s file", kCompositesDesc);
    return trace.end(E_FAIL);
  }
  return trace.end(rc);
}
