/*
 * Describes a document's file as text properties: directory, file name, full path, kind word and
 * old name. setFrameWorkParameters fills all but the old name from one path, and the getters read
 * back what it or a later setter stored. The file's UID is the full path as given, not the file
 * name.
 */
#include "RQ3CAAVekFile.h"

#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "UTILFile.h"
#include "VekConstants.h"

const CATUnicodeString RQ3CAAVekFile::_CteCLASS_NAME("RQ3CAAVekFile::");

namespace {

const CATUnicodeString kPathName("PathName");
const CATUnicodeString kFileName("File_Name");
const CATUnicodeString kFullPathName("fullPathName");
const CATUnicodeString kOldFileName("Old_File_Name");
const CATUnicodeString kBrokenFileName("ERROR");

// The kind word of a file name: the document kind its extension names, tested
// in this order with case ignored, else the extension as it stands.
CATUnicodeString kindOf(const CATUnicodeString& name) {
  struct Kind {
    bool (*test)(const CATUnicodeString&, CATUnicodeString);
    const char* word;
  };
  static const Kind kinds[] = {
      {&UTILFile::isACATPart, "CATPart"},         {&UTILFile::isACATProduct, "CATProduct"},
      {&UTILFile::isACATDrawing, "CATDrawing"},   {&UTILFile::isACATProcess, "CATProcess"},
      {&UTILFile::isACATAnalysis, "CATAnalysis"}, {&UTILFile::isACatalog, "catalog"}};
  // The first match wins and gives the table's spelling, so wheel.catpart yields CATPart; a name
  // that matches no test keeps its extension's own letters.
  for (const Kind& kind : kinds)
    if (kind.test(name, CATUnicodeString())) return kind.word;
  return UTILFile::getExtension(name);
}

}  // namespace

RQ3CAAVekFile::RQ3CAAVekFile() { set_ClassName(_CteRQ3CAAVekFILE_CLASSNAME); }

RQ3CAAVekFile::~RQ3CAAVekFile() {}

HRESULT RQ3CAAVekFile::setFrameWorkParameters(CATUnicodeString path, CATDocument* /*document*/,
                                              unsigned char brokenIcon, unsigned char nameOnly) {
  EMHOperation trace(_CteCLASS_NAME, "setFrameWorkParameters");
  CATUnicodeString directory, name = path;
  // With nameOnly set, the path is already a bare name: Wheel.CATPart is kept whole as the file
  // name and the directory stays empty.
  if (!nameOnly) UTILFile::splitPathAndFileName(path, directory, name);
  set_UID(path);
  setPathName(directory);
  setFileName(name);
  if (FAILED(setFullPathName(path))) return trace.fail(rq3vek::kFailedCall, "setFullPathName", S_OK);
  setFileVersion(kindOf(name));
  // Comes after the real name has been stored, so that ERROR is what remains. The UID, full path
  // and kind still describe the real file.
  if (brokenIcon) setFileName(kBrokenFileName);
  return trace.end(S_OK);
}

HRESULT RQ3CAAVekFile::getFileName(CATUnicodeString& name) {
  name = getStringProperty(kFileName);
  return S_OK;
}
HRESULT RQ3CAAVekFile::setFileName(CATUnicodeString name) {
  addStringProperty(kFileName, name);
  return S_OK;
}
HRESULT RQ3CAAVekFile::getFileVersion(CATUnicodeString& version) {
  version = getStringProperty(_CteVekPROP_FILE_VERSION);
  return S_OK;
}
HRESULT RQ3CAAVekFile::setFileVersion(CATUnicodeString version) {
  // The version property carries the kind word from kindOf when setFrameWorkParameters fills it,
  // not a number.
  addStringProperty(_CteVekPROP_FILE_VERSION, version);
  return S_OK;
}
HRESULT RQ3CAAVekFile::getOriginalFileName(CATUnicodeString& name) {
  name = getStringProperty(kOldFileName);
  return S_OK;
}
HRESULT RQ3CAAVekFile::setOriginalFileName(CATUnicodeString name) {
  // Left to the caller: setFrameWorkParameters does not touch the old name, even for a broken
  // icon.
  addStringProperty(kOldFileName, name);
  return S_OK;
}
HRESULT RQ3CAAVekFile::getFullPathName(CATUnicodeString& path) {
  path = getStringProperty(kFullPathName);
  return S_OK;
}
HRESULT RQ3CAAVekFile::setFullPathName(CATUnicodeString path) {
  addStringProperty(kFullPathName, path);
  return S_OK;
}
HRESULT RQ3CAAVekFile::getPathName(CATUnicodeString& directory) {
  directory = getStringProperty(kPathName);
  return S_OK;
}
HRESULT RQ3CAAVekFile::setPathName(CATUnicodeString directory) {
  addStringProperty(kPathName, directory);
  return S_OK;
}

CATUnicodeString RQ3CAAVekFile::print(int style) {
  CATUnicodeString text =
      rq3vek::dumpFrame(style, _CteCLASS_NAME, _CteCLASS_NAME + get_UID(), get_ClassName() + get_UID());
  // Styles 0 and 1 add the base component's dump; other styles return the frame alone.
  if (style == 0 || style == 1) text += VekComponent::print(style);
  return text;
}
