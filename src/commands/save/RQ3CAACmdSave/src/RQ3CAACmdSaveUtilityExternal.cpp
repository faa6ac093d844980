// External files of a save: files of configured extensions beside a
// document, found and added to the model in phase 2 and brought into the
// staging folder under their new names in phase 3.
#include <cstdlib>

#include "ENVManager.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAACmdSaveTargets.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekLink.h"
#include "VekDocument.h"
#include "VekLink.h"

using namespace rq3saveout;

namespace {

// The map stores plain void pointers; this tag accompanies its inserts and the lookup in
// searchAndAddExternalFiles. The casts back to TYPVectorPVekDocument are unchecked, so nothing but
// such vectors may go into the map.
const CATUnicodeString kVectorClass("TYPVectorPVekDocument");
// Stands in for the extension of a file that has none, or one of digits. Such files are picked up
// when the configured list contains this very word.
const CATUnicodeString kNoType("NOTYPE");
// manageConflictExternalFiles collects its lines under this message number and
// searchAndAddExternalFiles shows them under the same one; the two must agree.
const int kListConflicts = 11219;

// An extension of digits only counts as none: the host's integer conversion succeeds on it.
bool readsAsInteger(const CATUnicodeString& text) {
  int value = 0;
  return !text.IsNull() && text.ConvertToNum(&value) != 0;
}

// The comparison is exact, unlike that of base names in searchExternalFiles, which are put in
// upper case first. A null list contains nothing.
bool contains(TYPVectorCATUnicodeString* list, const CATUnicodeString& text) {
  for (int i = 0; list && i < list->size(); ++i)
    if ((*list)[i] == text) return true;
  return false;
}

// The map's vectors are not owned by it.
void deleteMap(TYPMapCATUnicodeStringPVoid* map) {
  if (!map) return;
  // The vectors go before the map, because the map holds the last pointers to them. The value is
  // cast first: deleting through a void pointer would run no destructor.
  for (void* o = map->beginObject(); o; o = map->nextObject()) delete static_cast<TYPVectorPVekDocument*>(o);
  delete map;
}

// Gives an empty path when the document has no CATIA counterpart, so a conflict line can still be
// built from the other claimants.
CATUnicodeString fullPathOf(VekDocument* document) {
  CATUnicodeString path;
  if (RQ3CAAVekDocument* d = catiaDocument(document)) d->getFullPathName(path);
  return path;
}

// Every document of the session (the caller deletes the list), or null, journalled.
TYPVectorPVekDocument* allDocuments(RQ3CAAVekSession* session) {
  if (!session) {
    journal()->writeMsg("ERROR : _p_session is NULL.");
    return nullptr;
  }
  TYPVectorPVekDocument* documents = nullptr;
  if (session->getAllDocuments(documents) < 0 || !documents) {
    delete documents;
    journal()->writeMsg("ERROR : List of documents is NULL.");
    return nullptr;
  }
  return documents;
}

}  // namespace

// Works in two passes. The first gathers, under the path of each file found, the primary documents
// that claim it; the second settles files with several claimants and attaches the rest to their
// owner. Nothing enters the model until all documents are searched, since a later document may
// claim a file already found.
HRESULT RQ3CAACmdSaveUtility::searchAndAddExternalFiles() {
  OutputOperation op("searchAndAddExternalFiles");
  TYPVectorPVekDocument* documents = allDocuments(_p_session);
  if (!documents) return op.end(E_FAIL);
  auto* map = new TYPMapCATUnicodeStringPVoid("MAP_ALL_EXTERNAL_FILES");
  for (int i = 0; i < documents->size(); ++i) {
    RQ3CAAVekDocument* document = catiaDocument((*documents)[i]);
    if (!document || !document->isPrimaryDocument()) continue;
    const EnumDocumentType own = document->getType();
    // Two types are in play. This one selects the configured extensions and turns foreign files
    // and catalog-specific components into models; the real type still goes to
    // searchExternalFiles, where it decides whether names are compared.
    int type = own;
    if (own == DOCUMENT_TYPE_DESIGNTABLE)
      type = DOCUMENT_TYPE_DESIGNTABLE;
    else if (document->isAForeignFile() || document->isCompCatalogSpecific())
      type = DOCUMENT_TYPE_MODEL;
    TYPVectorCATUnicodeString extensions;
    _p_environment->getExternalFileExtensions(type, extensions);
    // With no extension configured nothing could match, so the folder is not read at all.
    if (extensions.size() == 0) continue;
    CATUnicodeString path;
    document->getFullPathName(path);
    journal()->writeMsg("Searching external file for [%s]", path.CastToCharPtr());
    TYPVectorCATUnicodeString found;
    // searchExternalFiles takes a reference to a pointer, which needs a named variable; the vector
    // itself stays local and is not to be deleted.
    TYPVectorCATUnicodeString* foundList = &found;
    // A document whose folder cannot be searched is left out with a warning; the others are still
    // handled and the result is not affected.
    if (FAILED(searchExternalFiles(path, &extensions, own, foundList))) {
      journal()->writeMsg("WARNING : searchExternalFiles is failed for %s.", path.CastToCharPtr());
      continue;
    }
    for (int f = 0; f < found.size(); ++f) {
      // Two documents finding the same path share one entry. If A.CATPart and A.CATProduct both
      // find A.pdf in their folder, the first creates the vector and the second is added to it,
      // which gives the two claimants that manageConflictExternalFiles looks for.
      auto* claimants = static_cast<TYPVectorPVekDocument*>(map->find(found[f], kVectorClass));
      if (!claimants) {
        claimants = new TYPVectorPVekDocument;
        map->insert(found[f], claimants, kVectorClass);
      }
      claimants->push_back(document);
      journal()->writeMsg("[%s] is added as externalFile for this primary document.",
                          found[f].CastToCharPtr());
    }
  }
  // Deletes the list alone: the documents are still reached through the claimants below.
  delete documents;
  journal()->writeMsg("size of p_map_all_external_files is %d ", map->size());
  HRESULT rc = 0;
  if (map->size() > 0) {
    // The map is passed by reference and replaced by a new one. The old map and its vectors are
    // deleted inside, so no pointer taken from them may be used after this call.
    rc = manageConflictExternalFiles(map);
    journal()->writeMsg("new size of p_map_all_external_files is %d ", map ? map->size() : 0);
    // Conflicts do not make the call fail. Their lines are shown together once all are known, and
    // the files without conflict are then added as usual.
    if (RQ3CAAIHMMessageDialog::hasDynamicMessageLines(kListConflicts))
      RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kListConflicts, true);
    if (SUCCEEDED(rc)) rc = addExternalFiles(map);
    if (FAILED(rc)) journal()->writeMsg("searchAndAddExternalFiles : addExternalFiles is failed.");
  }
  deleteMap(map);
  return op.end(rc);
}

// Looks in the document's own folder for files with a listed extension and the same base name,
// ignoring case. For Wheel.CATPart and the extension pdf, wheel.pdf is taken and Wheel2.pdf is
// not. A CATPROCESS document takes files of the listed extensions whatever their name.
HRESULT RQ3CAACmdSaveUtility::searchExternalFiles(CATUnicodeString documentPath,
                                                  TYPVectorCATUnicodeString* extensions,
                                                  EnumDocumentType type, TYPVectorCATUnicodeString*& found) {
  OutputOperation op("searchExternalFiles");
  if (!found) return op.fail(kNullArgument, "iop_found", E_FAIL);
  // Emptied before the checks that follow, so a later failure cannot leave results of an earlier
  // call in the caller's vector.
  found->clear();
  if (!UTILFile::existingFile(documentPath)) {
    journal()->writeMsg("The primary document [%s] does not exist.", documentPath.CastToCharPtr());
    return op.end(E_FAIL);
  }
  CATUnicodeString directory, fileName;
  HRESULT rc = UTILFile::splitPathAndFileName(documentPath, directory, fileName);
  if (FAILED(rc)) {
    journal()->writeMsg("searchExternalFiles : splitPathAndFileName is failed.");
    return op.end(rc);
  }
  // A bare file name gives no folder to list.
  if (directory.IsNull()) {
    journal()->writeMsg("The primary document [%s] does not have any path", documentPath.CastToCharPtr());
    return op.end(E_FAIL);
  }
  const CATUnicodeString documentExtension = UTILFile::getExtension(fileName);
  CATUnicodeString baseName = fileName;
  // The extra 1 removes the dot. Wheel.CATPart has 13 characters and its extension 7, so the first
  // 13 - 7 - 1 = 5 are kept: Wheel.
  if (!documentExtension.IsNull())
    baseName = fileName.SubString(0, fileName.GetLengthInChar() - documentExtension.GetLengthInChar() - 1);
  CATListValCATUnicodeString files;
  if (FAILED(rc = UTILFile::getAllFilesInDir(directory, files))) {
    journal()->writeMsg("searchExternalFiles : getAllFilesInDir is failed.");
    return op.end(rc);
  }
  CATUnicodeString upperBase = baseName;
  upperBase.ToUpper();
  const CATUnicodeString separator = UTILFile::getPathSeparator();
  // The separator is added only if the folder does not end with one already. The resulting path is
  // the key of the caller's map, where a doubled separator would make another key of the same
  // file.
  const CATUnicodeString prefix =
      directory.GetLengthInChar() > 0 && directory.SubString(directory.GetLengthInChar() - 1, 1) == separator
          ? directory
          : directory + separator;
  // This host list counts from 1 to Size(), while the TYPVector classes count from 0.
  for (int i = 1; i <= files.Size(); ++i) {
    const CATUnicodeString& file = files[i];
    CATUnicodeString extension = UTILFile::getExtension(file), name = file;
    // Without a usable extension the name stays whole. Wheel.3 is looked up as NOTYPE and compared
    // as WHEEL.3, so it does not match the base name WHEEL, whereas a file named just Wheel does.
    if (extension.IsNull() || readsAsInteger(extension))
      extension = kNoType;
    else
      name = file.SubString(0, file.GetLengthInChar() - extension.GetLengthInChar() - 1);
    if (!contains(extensions, extension)) continue;
    if (type != DOCUMENT_TYPE_CATPROCESS) {
      name.ToUpper();
      if (name != upperBase) continue;
    }
    found->push_back(prefix + file);
    if (type != DOCUMENT_TYPE_CATPROCESS)
      journal()->writeMsg("[%s] is added to vect.", (prefix + file).CastToCharPtr());
  }
  return op.end(0);
}

// Leaves at most one claimant for each file. A sole claimant keeps it; among several, a CATPROCESS
// document wins if it is the only one of that type. A part and a process thus give the file to the
// process, while two parts, or two processes, lose it and a message line is added.
HRESULT RQ3CAACmdSaveUtility::manageConflictExternalFiles(TYPMapCATUnicodeStringPVoid*& map) {
  OutputOperation op("manageConflictExternalFiles");
  if (!map) {
    journal()->writeMsg("ERROR : iop_map_externalFiles est NULL.");
    return op.end(E_FAIL);
  }
  auto* kept = new TYPMapCATUnicodeStringPVoid("MAP_FILES");
  for (void* o = map->beginObject(); o; o = map->nextObject()) {
    const CATUnicodeString file = map->getCurrentKey();
    auto* claimants = static_cast<TYPVectorPVekDocument*>(o);
    if (claimants->size() == 1) {
      // A fresh vector is needed because deleteMap below destroys those of the old map.
      auto* one = new TYPVectorPVekDocument;
      one->push_back((*claimants)[0]);
      kept->insert(file, one, kVectorClass);
      continue;
    }
    // Holds the last process met, so it is meaningful only when the count ends at exactly 1.
    VekDocument* process = nullptr;
    int processes = 0;
    for (int i = 0; i < claimants->size(); ++i)
      if ((*claimants)[i] && (*claimants)[i]->getType() == DOCUMENT_TYPE_CATPROCESS) {
        process = (*claimants)[i];
        ++processes;
      }
    if (processes == 1) {
      auto* alone = new TYPVectorPVekDocument;
      alone->push_back(process);
      kept->insert(file, alone, kVectorClass);
      continue;
    }
    // The file is not put into the kept map, so addExternalFiles never sees it; this line is what
    // remains of it.
    CATUnicodeString line = "Unable to manage " + file + " as external file of several documents: ";
    for (int i = 0; i < claimants->size(); ++i) line = line + fullPathOf((*claimants)[i]) + "," + " ";
    RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(kListConflicts, line, true);
    journal()->writeMsg("%s", line.CastToCharPtr());
  }
  // The old map may go only now that the loop over it is finished; the caller's pointer then moves
  // to the kept map.
  deleteMap(map);
  map = kept;
  return op.end(0);
}

// Creates a document for each file, attaches it to its owner and adds it to the session. It
// expects the map left by manageConflictExternalFiles; an entry without exactly one claimant is
// journalled and passed over.
HRESULT RQ3CAACmdSaveUtility::addExternalFiles(TYPMapCATUnicodeStringPVoid* map) {
  OutputOperation op("addExternalFiles");
  if (!map) {
    journal()->writeMsg("ERROR : ip_map_externalFiles est NULL.");
    return op.end(E_FAIL);
  }
  HRESULT rc = 0;
  for (void* o = map->beginObject(); o; o = map->nextObject()) {
    auto* claimants = static_cast<TYPVectorPVekDocument*>(o);
    if (claimants->size() != 1) {
      journal()->writeMsg("ERROR : conflit");
      continue;
    }
    RQ3CAAVekDocument* owner = catiaDocument((*claimants)[0]);
    if (!owner) continue;
    const CATUnicodeString file = map->getCurrentKey();
    auto* external = new VekDocument(file, DOCUMENT_TYPE_NONE);
    rc = owner->addExternalFileDocument(external);
    // Keeps the full original path with the document. saveExternalFiles reads this property in
    // phase 3 to know which file to copy or rename.
    external->addStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME, file);
    _p_session->addDocument(external);
  }
  return op.end(rc);
}

// Follows the links from primary documents to the external documents made by addExternalFiles. A
// file outside the staging folder is copied there, one already inside is renamed if its name
// changes, and one inside under the right name is left alone.
HRESULT RQ3CAACmdSaveUtility::saveExternalFiles() {
  OutputOperation op("saveExternalFiles");
  TYPVectorPVekDocument* documents = allDocuments(_p_session);
  if (!documents) return op.end(E_FAIL);
  const CATUnicodeString staging = _p_session->getStagingPath();
  CATUnicodeString upperStaging = staging;
  upperStaging.ToUpper();
  HRESULT rc = 0;
  for (int i = 0; i < documents->size(); ++i) {
    RQ3CAAVekDocument* document = catiaDocument((*documents)[i]);
    if (!document || !document->isPrimaryDocument()) continue;
    TYPVectorPVekLink* links = nullptr;
    document->getExternalFileDocuments(links);
    if (!links || links->size() == 0) {
      // The list of links is released here on the early way out and after the loop otherwise.
      delete links;
      journal()->writeMsg(
          "saveExternalFiles : There is no External Files attached at this primary document.");
      continue;
    }
    for (int l = 0; l < links->size(); ++l) {
      VekComponent* external = (*links)[l] ? (*links)[l]->get_Secondary() : nullptr;
      if (!external) continue;
      const CATUnicodeString oldPath = external->getStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME);
      const CATUnicodeString newName = external->getStringProperty("New_File_name");
      if (newName.IsNull()) continue;  // the PDM side gave it no name: nothing to bring
      const CATUnicodeString target = rq3save::targetIn(staging, newName, oldPath);
      if (target.IsNull()) continue;
      CATUnicodeString directory, fileName;
      if (FAILED(UTILFile::splitPathAndFileName(oldPath, directory, fileName))) continue;
      // Both folders are compared as upper-case text. This side ends with a separator, so the
      // staging path must end with one too for a file already in staging to be recognised.
      directory = directory + UTILFile::getPathSeparator();
      CATUnicodeString upperDirectory = directory;
      upperDirectory.ToUpper();
      // The original outside staging is copied, not moved, and so stays where the user has it.
      // Inside staging a rename is enough.
      if (upperDirectory != upperStaging) {
        if (SUCCEEDED(UTILFile::copyFile(oldPath, target)))
          journal()->writeMsg("File [%s] is copied in [%s]", oldPath.CastToCharPtr(), target.CastToCharPtr());
      } else if (fileName != newName) {
        // The platform's rename never replaces a file that is there already.
        if (FAILED(rc = UTILFile::renameFile(oldPath, target)))
          op.fail(kCallFailed, "rename");
        else
          journal()->writeMsg("File [%s] is renamed in [%s]", oldPath.CastToCharPtr(),
                              target.CastToCharPtr());
      }
    }
    delete links;
  }
  delete documents;
  return op.end(rc);
}
